/*
 * Holds the plain records and the service interface for promotions: a form record with its product
 * and condition lines, a page of list rows, and a class working on one database object. The same
 * SaisiePromotion type comes out of loading and goes into validation, conflict search, creation
 * and modification, so a form needs one record for the whole cycle.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QPair>
#include <QVariantMap>
#include <functional>
#include <optional>

struct ProduitPromotion {
    qint64 produitId = 0;
    std::optional<QString> libelle;
    qint64 quantiteRequise = 1;
    // Optional, so that having no special price stays distinct from a special price of 0.
    std::optional<double> prixSpecial;
    QString typeProduit = QStringLiteral("principal");
};

struct ConditionPromotion {
    QString type;
    double valeur = 0;
    QString operation = QStringLiteral(">=");
    std::optional<qint64> produitId;
    std::optional<qint64> quantite;
};

// The editing record of the promotion form: what is typed stays text until validation.
struct SaisiePromotion {
    // Empty in a freshly built record, so a new entry never carries a made-up id such as 0.
    std::optional<qint64> id;
    QString titre;
    QString typePromotion = QStringLiteral("seuil_montant_reduction");
    QString description;
    QString codePromo;
    QString dateDebut;
    QString dateFin;
    // A fresh record is permanent, which agrees with its empty start and end dates.
    bool estPermanente = true;
    QString jourSemaine;
    QString moisAnnee;
    QString heureDebut;
    QString heureFin;
    std::optional<qint64> categorieId;
    QString achatsMin;
    QString periodeFidelite = QStringLiteral("tout");
    QString modeFidelite = QStringLiteral("seuil");
    QString seuilMontant;
    QString seuilQuantite;
    QString typeReduction = QStringLiteral("pourcentage");
    QString valeurReduction = QStringLiteral("0");
    QString valeurReductionMax;
    std::optional<qint64> produitOffertId;
    QString quantiteOfferte;
    QString quantiteRequise;
    QString quantiteCible;
    QString prixSpecialCible;
    QString statut = QStringLiteral("actif");
    QList<ProduitPromotion> produits;
    QList<ConditionPromotion> conditions;
};

// One row of the promotions list.
struct LignePromotion {
    qint64 id = 0;
    QString numpromotion;
    QString titre;
    QString typePromotion;
    QString statut;
    std::optional<QString> codePromo;
    QString periode;
    QString reduction;
    qint64 nombreApplications = 0;
    double montantReductions = 0;
};

struct PagePromotions {
    QList<LignePromotion> lignes;
    qint64 total = 0;
};

struct ConflitPromotion {
    QString titre;
    QString numpromotion;
};

// The thirteen types, key and label, in the order the form offers them.
const QList<QPair<QString, QString>>& libellesTypesPromotion();

// The integer of a whole text (sign, digits, blanks around, 0x hexadecimal); nothing otherwise.
std::optional<qint64> lireEntierFacultatif(const std::optional<QString>& texte);
// Each period comes with its own permanent flag, so a permanent one can be compared with a dated
// one.
bool periodesSeChevauchent(const QString& debutA, const QString& finA, bool permanenteA, const QString& debutB,
                           const QString& finB, bool permanenteB);

class ServicePromotions {
public:
    // Keeps a reference and no ownership: the database object must outlive the service.
    explicit ServicePromotions(BaseDonnees& base) : base_(base) {}

    // With no page given, page 0 is asked for. An absent search or type is distinct from an empty
    // text.
    PagePromotions listerPage(const QString& statut, int taillePage, int page = 0,
                              const std::optional<QString>& recherche = std::nullopt,
                              const std::optional<QString>& type = std::nullopt);
    QVariantMap lireStatistiques(qint64 id);
    void supprimer(qint64 id);
    QList<QPair<qint64, QString>> listerCategoriesActives();
    SaisiePromotion chargerSaisie(qint64 id);
    QVariantMap validerSaisie(const SaisiePromotion& s);
    std::optional<ConflitPromotion> chercherConflitPeriode(const SaisiePromotion& s, std::optional<qint64> exclure = std::nullopt);
    QString creer(const SaisiePromotion& s);
    void modifier(const SaisiePromotion& s);
    QString basculerStatut(qint64 id);
    int marquerExpirees();
    QList<QPair<qint64, QString>> rechercherProduits(const QString& texte);

    // Static, so a field can be read without a service or a database. The label travels with the
    // text, and the optional result leaves room for a field that holds no number.
    static std::optional<qint64> lireEntierChamp(const QString& texte, const QString& libelle, bool obligatoire = false,
                                                 qint64 min = 0);
    static std::optional<double> lireDecimalChamp(const QString& texte, const QString& libelle, bool obligatoire = false);

    // Reads on the pool or on a transaction's connection.
    using Requete = std::function<Lignes(const QString&, const QVariantMap&)>;

private:
    // Receives its reader as an argument, so one set of rules can serve a read on the pool and a
    // read inside an open transaction.
    QVariantMap valider(const SaisiePromotion& s, const Requete& req);
    std::optional<ConflitPromotion> conflit(const SaisiePromotion& s, std::optional<qint64> exclure, const Requete& req);
    // Has no access to base_, so its writes have to go through the connection of the caller's
    // transaction.
    static void ecrireLignes(ConnexionTransaction& cx, qint64 id, const SaisiePromotion& s);

    BaseDonnees& base_;
};
