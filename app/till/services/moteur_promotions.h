#pragma once

// Re-applies the active promotions to a sale's open lines, on the caller's transaction.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"
#include "catalogue/services/tva_ligne.h"

#include <QHash>
#include <QList>
#include <QString>
#include <limits>
#include <optional>

struct ResultatCodePromo {
    QString message;
    bool succes = false;
    double montant = 0;
};

class MoteurPromotions {
public:
    // tableLignes: "ventedetailtemps" or "caisse_resto_temps". `vendeur`: the seller a service's gate returned.
    MoteurPromotions(ConnexionTransaction& cx, const UtilisateurActuel& vendeur,
                     const QString& tableLignes = QStringLiteral("ventedetailtemps"));

    // The number of promotions applied. Runs under a savepoint: any failure is
    // undone there and the caller's cart change goes on. With totaux the sale's
    // totals are written in every case (by the pass, or after its undoing).
    // With valider too, the caller sends nothing after: the totals carry the COMMIT.
    // `avant`: the caller's writes that need no answer, sent with the pass's first read (their failure is the caller's).
    int appliquer(qint64 venteId, bool totaux = false, bool valider = false,
                  const QList<std::pair<QString, QVariantMap>>& avant = {});
    // The caller's write of one product line, applied to the lines as read before it.
    struct LigneEcrite {
        qint64 id = 0; // 0: the line the caller's last INSERT adds
        std::optional<qint64> produitId;
        std::optional<qint64> categorieId;
        double quantite = 0;
        std::optional<double> prixUnitaire; // as read when none
        std::optional<double> prixVenteHT;  // as read when none
        double totalSansSupplement = 0;     // the line's complements are added to it
        double supplement = 0;              // a new line's complements, inserted with it
        // The price rule and surcharge the write leaves on the line; as read when resolutionEcrite is false.
        bool resolutionEcrite = false;
        std::optional<qint64> regleId;
        std::optional<qint64> surchargeId;
        const Ligne* produit = nullptr; // the product's row, for a new line
    };
    // The sale's open lines as the pass reads them, the sale's id being the SQL expression `vente`: read by the caller
    // after the sale's lock, before its write.
    QString requeteLignesVente(const QString& vente) const { return requeteLignes(0, vente); }
    // appliquer(venteId, true, true, ecritures) without reading the lines again: the pass runs on `lues` with `ecrite`
    // applied, and `ecritures` go first in the one message that carries its writes, the totals and the COMMIT.
    // None, with nothing sent, when `lues` are not the sale's lines holding `ecrite`'s: appliquer is to be called.
    std::optional<int> appliquerSurLignesLues(qint64 venteId, const Lignes& lues,
                                              const QList<std::pair<QString, QVariantMap>>& ecritures, const LigneEcrite& ecrite);
    // Reads that the message carrying the COMMIT (valider) sends after the totals, inside the transaction: they see
    // the sale as committed. Their results come back in lus() once it has gone.
    void lireAvantValidation(const QList<std::pair<QString, QVariantMap>>& lectures) { lecturesFinales_ = lectures; }
    const QList<ResultatRequete>& lus() const { return lus_; }
    // Makes the promotion of that code the only one of the sale; errors go to the caller,
    // whose transaction is to roll back when succes is false.
    ResultatCodePromo appliquerCode(qint64 venteId, const QString& code);
    // The sale's totals from its open lines, in one statement.
    static void ecrireTotauxVente(ConnexionTransaction& cx, qint64 venteId,
                                  const QString& tableLignes = QStringLiteral("ventedetailtemps"));

    struct Entree {
        qint64 produitId = 0;
        qint64 quantiteRequise = 1;
        std::optional<double> prixSpecial;
        QString role;
    };
    struct Condition {
        QString type;
        QString valeur;
        std::optional<QString> produitId;
        QString quantite;
    };
    struct Promotion {
        Ligne ligne;
        QList<Entree> produits;
        QList<Condition> conditions;
    };
    struct LignePromo {
        qint64 id = 0;
        std::optional<qint64> produitId;
        std::optional<qint64> categorieId{};
        double quantite = 0;
        double prixUnitaire = 0;
        double prixVenteHT = 0;
        double totalGeneral = 0;
        double supplement = 0; // complements, counted in totalGeneral
        std::optional<double> prixOriginal{};
        // As stored: written back at the end of the run only when it changed.
        double prixUnitaireLu = 0;
        double prixVenteHTLu = 0;
        double totalGeneralLu = 0;
        bool prixFixeLu = false;
        std::optional<qint64> promotionIdLu{};
        std::optional<double> prixOriginalLu{};
        bool estNegocie = false;
        bool offerte = false;
        bool reduction = false;
        bool prixFixe = false;
        std::optional<qint64> regleId{};
        std::optional<qint64> surchargeId{};
        std::optional<qint64> promotionId{};
        // The price of the line's rule and its surcharge as read with it; none when gone (or outside the cart).
        std::optional<QString> prixRegle{};
        QString typeSurcharge{};
        std::optional<QString> valeurSurcharge{};
        // Reduction and free lines as stored, to write only what a run changes.
        std::optional<double> prixVenteTTCLu{};
        std::optional<double> valeurTVALu{};
        std::optional<qint64> utilisateurLu{};
        bool estOrdinaire() const { return !offerte && !reduction && !prixFixe; }
    };
    struct Resultat {
        double montant = 0;
        QString details; // JSON
    };

private:
    int appliquerToutes(qint64 venteId);
    // Every open line of the sale, its products and those the promotions kept for it give, in one read.
    QList<LignePromo> chargerLignes(qint64 venteId);
    QString requeteLignes(qint64 venteId, const QString& vente = QStringLiteral(":v")) const;
    std::optional<Lignes> lignesLues_; // that read, already made with the caller's writes
    std::optional<LigneEcrite> ligneEcrite_; // or made before them, with this write still to apply
    void appliquerLigneEcrite(QList<LignePromo>& lignes, const LigneEcrite& e);
    // A new line's id until its INSERT has run: above every stored one, as its own will be.
    static constexpr qint64 ligneAInserer = std::numeric_limits<qint64>::max();
    // The promotions in force on the clock read with the lines: kept for the sale while the promotion tables'
    // marker read with its lines stays the same, else read again.
    QList<Promotion> promotionsActives(qint64 venteId);
    QList<Promotion> chargerPromotionsActives(QString* marqueur);
    std::optional<Resultat> appliquerPromotion(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes);
    bool estEligible(const Promotion& p, qint64 venteId, const QList<LignePromo>& lignes);
    // None when the sale has no line at all; else its product lines, back at their resolved price (in memory).
    std::optional<QList<LignePromo>> retirerPromotions(const QList<LignePromo>& toutes, const QList<Promotion>& promotions = {});
    // The run's lines, reduction and free lines and application rows, where they differ from what is stored.
    void ecrirePasse(qint64 venteId, const QList<LignePromo>& lignes);
    void plafonnerReductions(qint64 venteId, const QList<LignePromo>& lignes);
    void recalculerTotauxVente(qint64 venteId);
    static QString sqlTotauxVente(const QString& tableLignes);
    bool dansPasse_ = false;       // inside appliquer: writes go under the savepoint
    bool pointPose_ = false;       // the savepoint is set
    bool totauxDifferes_ = false;  // the pass asked for the totals, written after it
    bool valider_ = false;         // the totals are the transaction's last statement
    // With valider_, the pass's writes, sent with the totals and the COMMIT.
    QList<std::pair<QString, QVariantMap>> ecrituresDifferees_;
    bool appelantDiffere_ = false;    // the caller's writes come first there
    qsizetype ecrituresAppelant_ = 0; // how many
    bool envoiTente_ = false;         // that message has gone
    QList<std::pair<QString, QVariantMap>> lecturesFinales_; // sent last there, before the COMMIT
    QList<ResultatRequete> lus_;
    void enregistrerApplication(const Promotion& p, qint64 venteId, const Resultat& r);

    std::optional<Resultat> appliquerPrixLot(const Promotion& p, QList<LignePromo>& lignes, bool reinitialiser);
    std::optional<Resultat> appliquerQuantitePrixSpecial(const Promotion& p, QList<LignePromo>& lignes);
    std::optional<Resultat> appliquerCategorie(const Promotion& p, QList<LignePromo>& lignes, bool enPourcentage);
    std::optional<Resultat> appliquerProduitAcheteOffert(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes);
    std::optional<Resultat> appliquerAchatXOffertY(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes);
    std::optional<Resultat> appliquerReductionGlobale(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes);

    const Ligne* lireProduit(std::optional<qint64> id);
    void prechargerProduits(const QList<LignePromo>& lignes);
    double tauxTva(const Ligne* produit);
    double prixHorsTaxe(const Ligne* produit, double prix) { return prixHorsTaxeLigne(prix, tauxTva(produit)); }
    void appliquerPrixLigne(LignePromo& l, const Ligne* produit, double prixUnitaire, double totalSansSupplement,
                            std::optional<double> prixAvant = std::nullopt, bool prixFixe = false,
                            std::optional<qint64> promotionId = std::nullopt);
    void ecrireLigneReduction(const Promotion& p, qint64 venteId, const QList<LignePromo>& lignes, double montant);
    double ajouterLigneOfferte(const Promotion& p, qint64 venteId, const Ligne& produit, double quantite);
    QList<Ligne> executer(const QString& sql, const QVariantMap& p = {});

    ConnexionTransaction& cx_;
    qint64 utilisateurId_;
    QString table_;
    QHash<qint64, Ligne> cacheProduits_;
    std::optional<double> tauxDefaut_;
    std::optional<Ligne> horloge_;
    std::optional<bool> gestionMagasin_;
    // Reduction and free lines this run adds, written at its end.
    struct LigneNouvelle {
        qint64 venteId = 0;
        std::optional<qint64> produitId;
        std::optional<qint64> categorieId;
        double quantite = 0;
        double montant = 0; // unit price and total
        double ht = 0;
        double tva = 0;
        bool reduction = false; // else a free line
        qint64 promotionId = 0;
    };
    QList<LigneNouvelle> nouvelles_;
    // The sale's reduction and free lines and application rows as read with its lines, in id order.
    QList<LignePromo> anciennes_;
    struct ApplicationLue {
        qint64 id = 0;
        qint64 promotionId = 0;
        std::optional<qint64> utilisateurId;
        double montant = 0;
        std::optional<QString> code;
        QString empreinteDetails; // MD5 of the details, in hex
    };
    QList<ApplicationLue> applicationsLues_;
    QString marqueurPromotions_; // the promotion tables' marker read with the lines
    // Lines this run adds (their index in nouvelles_): free units per product (index, quantity), reductions (index, amount, HT, VAT).
    QHash<qint64, std::pair<qint64, double>> lignesOffertes_;
    struct Reduction {
        qint64 id = 0;
        double montant = 0;
        double ht = 0;
        double tva = 0;
    };
    QHash<qint64, Reduction> reductions_;
    struct Application {
        qint64 promotionId = 0;
        QVariant code;
        Resultat resultat;
    };
    QList<Application> applications_;
};
