/*
 * Declares the data shapes and the service through which the property register is read and edited.
 * Callers fill a Saisie struct and pass it by const reference to a write method, while the row's
 * id travels beside the struct and not in it. Reads come back as Ligne and Lignes rows, as a
 * DetailBien for one property, or as id and label pairs for drop-downs. All methods share the one
 * database reference held by the service.
 */
#pragma once

// Property register: properties, rooms, cities, countries and stay tariffs.

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QString>
#include <optional>

// An optional left empty means no value was given, which stays distinct from 0; text fields have
// no such state and use an empty string instead.
struct SaisieBien {
    QString code{};
    QString nom{};
    std::optional<qint64> typeBienId{};
    QString statut{};
    std::optional<qint64> categorieId{};
    QString adresse{};
    std::optional<qint64> villeId{};
    std::optional<qint64> paysId{};
    std::optional<qint64> nombrePieces{};
    std::optional<double> surfaceM2{};
    QString etage{};
    QString description{};
    std::optional<qint64> proprietaireId{};
};

// bienId is a plain integer because a room belongs to a property; it starts at 0, so the caller
// has to set it.
struct SaisieChambre {
    qint64 bienId = 0;
    QString numero{};
    qint64 capacite = 0;
    QString statut{};
    std::optional<qint64> categorieId{};
    QString etage{};
    std::optional<double> prixDefaut{};
};

// The three ids are independent optionals, so a tariff can name a property, a room, a category or
// none of them. A new tariff is active unless the caller clears actif.
struct SaisieTarif {
    QString typeTarif{};
    double montant = 0;
    std::optional<qint64> bienId{};
    std::optional<qint64> chambreId{};
    std::optional<qint64> categorieId{};
    std::optional<QString> libelle{};
    std::optional<qint64> unitesIncluses{};
    std::optional<QString> categorieClient{};
    std::optional<qint64> priorite{};
    std::optional<QString> dateDebut{};
    std::optional<QString> dateFin{};
    bool actif = true;
};

struct DetailBien {
    Ligne bien;
    Lignes chambres;
    Lignes tarifs;
};

// Writes need immobilier.biens.manage; deletions that or immobilier.biens.supprimer.
class ServiceBiensImmo {
public:
    // Keeps a reference and does not own the database, so the object passed in must outlive the
    // service.
    explicit ServiceBiensImmo(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    Lignes listerBiens(const QString& recherche, const std::optional<QString>& statut);
    DetailBien chargerDetailBien(qint64 id);
    qint64 creerBien(const SaisieBien& s);
    QString modifierBien(qint64 id, const SaisieBien& s);
    QString supprimerBien(qint64 id);
    QString enregistrerChambre(const SaisieChambre& s, std::optional<qint64> id);
    QString supprimerChambre(qint64 id);
    QString terminerNettoyage(qint64 id);
    QString ajouterPays(const QString& code, const QString& nom);
    QString ajouterVille(const QString& code, const QString& libelle, std::optional<qint64> paysId);

    Lignes listerTarifs();
    QString enregistrerTarif(const SaisieTarif& s, std::optional<qint64> id);
    QString supprimerTarif(qint64 id);

    QList<PaireIdLibelle> optionsTypesBien();
    QList<PaireIdLibelle> optionsCategoriesBien();
    QList<PaireIdLibelle> optionsVilles();
    QList<PaireIdLibelle> optionsPays();
    QList<PaireIdLibelle> optionsClients();
    QList<PaireIdLibelle> optionsBiens();
    QList<PaireIdLibelle> optionsChambres();
    // The label of one row, for a drop-down whose current choice is not among its options.
    std::optional<QString> libelleClient(qint64 id);

    // The properties page's own right, as the page catalogue opens it.
    static inline const QString droitLecture = QStringLiteral("immobilier.biens.view");
    static inline const QString droitGerer = QStringLiteral("immobilier.biens.manage");
    // Two rights joined by a bar in one string: holding either is enough, so whoever manages
    // properties can also delete them.
    static inline const QString droitSupprimer = QStringLiteral("immobilier.biens.manage|immobilier.biens.supprimer");

private:
    void controlerBien(const SaisieBien& s, std::optional<qint64> id);
    void controlerChambre(const SaisieChambre& s);
    BaseDonnees& base_;
};
