/*
 * Gives callers plain value types for kitchen batches and one service, ServicePreparations, that
 * works through a BaseDonnees held by reference. Dishes and components are designated by id when a
 * batch is created, and the later operations take the batch's own id. A header for other code to
 * include: apart from the constructor, the functions are only declared here.
 */
#pragma once

// Kitchen batches of a dish or menu: creation, validation (components out,
// prepared stock in), closing (prepared stock written off) and cancellation.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

// The optional members keep "no value" apart from zero: quantiteVendue at 0 is a figure, an empty
// one is none.
struct Preparation {
    qint64 id = 0;
    QString plat;
    QString designation;
    qint64 quantiteAPreparer = 0;
    QString statut = QStringLiteral("encours");
    QString date;
    QString createurNom;
    std::optional<qint64> quantiteVendue;
    std::optional<qint64> quantiteNonVendue;
    std::optional<double> coutTotal;
    std::optional<QString> commentaire;
    std::optional<qint64> tempsPreparationMinutes;
    std::optional<QString> validateurNom;

    static Preparation depuisLigne(const Ligne& l);
};

// Test the optional quantities before reading them; only quantiteUnitaire is sure to hold a
// number.
struct ComposantPreparation {
    qint64 produitId = 0;
    QString libelle;
    double quantiteUnitaire = 0;
    std::optional<double> quantiteTotale;
    std::optional<double> stockAvant;
    std::optional<double> stockApres;
    std::optional<double> stock;
};

struct QuantiteComposant {
    qint64 produitId = 0;
    double quantiteUnitaire = 0;
};

struct PlatPreparable {
    qint64 id = 0;
    QString libelle;
    std::optional<qint64> tempsPreparationMinutes;
    QString type;
};

struct ProduitComposant {
    qint64 id = 0;
    QString libelle;
    double stock = 0;
};

struct ListePreparations {
    QList<Preparation> preparations;
    QList<QPair<qint64, QString>> produits;
    // QMap walks its keys in sorted order, so a display order for the statuses has to come from
    // elsewhere.
    QMap<QString, qint64> comptesParStatut;
};

struct FichePreparation {
    Preparation preparation;
    QList<ComposantPreparation> composants;
};

// "En cours", "Validée", "Clôturée", "Annulée"; any other status as stored.
QString libelleStatutPreparation(const QString& statut);
// Shortest decimal form with a point; a whole number keeps ".0".
QString decimalCourt(double v);

class ServicePreparations {
public:
    // The database is referenced, not copied: it must outlive the service.
    explicit ServicePreparations(BaseDonnees& base) : base_(base) {}

    ListePreparations listerPreparations(std::optional<qint64> produitId, const std::optional<QString>& statut);
    QList<PlatPreparable> listerPlatsEtMenus();
    QList<ProduitComposant> listerComposantsDisponibles();
    QList<ComposantPreparation> chargerComposition(qint64 produitId);
    qint64 creerPreparation(qint64 produitId, qint64 quantite, std::optional<qint64> tempsMinutes, const QString& commentaire,
                            const QList<QuantiteComposant>& composants);
    FichePreparation chargerPreparation(qint64 id);
    QString validerPreparation(qint64 id);
    // Either quantity may be left out, and std::nullopt is not the same argument as 0.
    QString cloturerPreparation(qint64 id, std::optional<qint64> vendue, std::optional<qint64> nonVendue);
    // A closed batch needs resto.preparation.annuler_cloturee, read here.
    QString annulerPreparation(qint64 id);
    QString supprimerPreparation(qint64 id);

    // Static, and handed the caller's transaction, so it needs no service instance. The three
    // doubles run after, before, movement: swapping two of them still compiles.
    static void enregistrerMouvementPreparation(ConnexionTransaction& cx, const QString& codeMagasin, const QString& codeSociete,
                                                const QString& cmup, qint64 preparationId, qint64 produitId, double apres,
                                                double avant, double mouv, const QString& type, const UtilisateurActuel& auteur);

private:
    BaseDonnees& base_;
};
