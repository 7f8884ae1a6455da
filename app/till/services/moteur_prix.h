#pragma once

// Unit price of a product in one sale situation: sale unit, price rules and
// sale-context surcharges over the catalogue price.

#include "core/donnees/base_donnees.h"

#include <QString>
#include <functional>
#include <QHash>
#include <QSet>
#include <optional>

using FonctionRequete = std::function<Lignes(const QString&, const QVariantMap&)>;

// Reads on the transaction's own connection (its uncommitted rows included).
FonctionRequete requeteSurConnexion(ConnexionTransaction& cx);
// Reads through the pool, outside any transaction.
FonctionRequete requeteViaBaseDonnees(BaseDonnees& base);

struct ResolutionPrix {
    std::optional<qint64> uniteVenteId;
    double coefficient = 1;
    std::optional<qint64> contexteVenteId;
    std::optional<qint64> categorieTarifaireClientId;
    std::optional<qint64> reglePrixId;
    std::optional<qint64> surchargeContexteId;
    double prix = 0;
    QString hashResolution;
};

QString calculerHashResolution(qint64 produitId, std::optional<qint64> uniteVenteId, std::optional<qint64> contexteVenteId,
                               std::optional<qint64> reglePrixId, std::optional<qint64> surchargeContexteId, double prix,
                               std::optional<qint64> magasinId, std::optional<qint64> categorieTarifaireClientId);

// Reads only; never writes nor locks. One engine per transaction or checkout.
class MoteurPrix {
public:
    explicit MoteurPrix(FonctionRequete requete) : requete(std::move(requete)) {}
    // On the transaction's connection; resoudre then reads the unit, the rules and the surcharges in one message.
    explicit MoteurPrix(ConnexionTransaction& cx);

    // produit: the product's row when the caller holds it (id, prixdeventettc, categorie_id).
    ResolutionPrix resoudre(qint64 produitId, std::optional<qint64> categorieTarifaireClientId,
                            std::optional<qint64> contexteVenteId, std::optional<qint64> magasinId,
                            std::optional<qint64> uniteVenteId, double quantite, const Ligne* produit = nullptr) const;
    // Null when the product has no rule, no active unit and the context no surcharge.
    std::optional<ResolutionPrix> resoudreSiParametre(qint64 produitId, std::optional<qint64> categorieTarifaireClientId,
                                                      std::optional<qint64> contexteVenteId,
                                                      std::optional<qint64> magasinId,
                                                      std::optional<qint64> uniteVenteId, double quantite) const;
    bool compterParametres(qint64 produitId, std::optional<qint64> contexteVenteId) const;
    // compterParametres as columns of a caller's statement where `produit` names the product's id
    // (parameter :mp_c, the context); parametresLus answers it from that statement's row.
    // contexte: the context's SQL expression, :mp_c by default.
    static QString colonnesParametres(const QString& produit, const QString& contexte = QStringLiteral(":mp_c"));
    static bool parametresLus(const Ligne& l);
    // resoudre, null when nothing applied (the line keeps the catalogue price).
    std::optional<ResolutionPrix> resoudreSiApplique(qint64 produitId, std::optional<qint64> categorieTarifaireClientId,
                                                     std::optional<qint64> contexteVenteId, std::optional<qint64> magasinId,
                                                     std::optional<qint64> uniteVenteId, double quantite,
                                                     const Ligne* produit = nullptr) const;
    std::optional<Ligne> uniteVente(qint64 produitId, std::optional<qint64> uniteVenteId) const;
    std::optional<Ligne> regleApplicable(qint64 produitId, std::optional<qint64> uniteVenteId,
                                         std::optional<qint64> contexteVenteId, std::optional<qint64> magasinId,
                                         std::optional<qint64> categorieTarifaireClientId, double quantite) const;
    std::optional<Ligne> surchargeContexte(qint64 produitId, std::optional<qint64> categorieId,
                                           std::optional<qint64> contexteVenteId) const;
    // The units and the rules valid today for `quantite` of these products, in two reads; uniteVente and
    // regleApplicable answer from them for these products and that quantity.
    void precharger(const QList<qint64>& produits, const QList<qint64>& unites, double quantite);
    // precharger's two reads for the products and units the SQL lists `produits` and `unites` give (subqueries or
    // ids), to send with other statements; prechargerDepuis takes their answers for the products `ids`.
    static QList<std::pair<QString, QVariantMap>> requetesPrecharge(const QString& produits, const QString& unites, double quantite);
    void prechargerDepuis(const QList<qint64>& ids, const Lignes& unites, const Lignes& regles, double quantite);

    FonctionRequete requete;

private:
    std::optional<Ligne> uniteVenteLue(qint64 produitId, std::optional<qint64> uniteVenteId) const;
    static std::pair<QString, QVariantMap> requeteUnite(qint64 produitId, std::optional<qint64> uniteVenteId);
    static std::pair<QString, QVariantMap> requeteRegles(qint64 produitId, double quantite);
    static std::pair<QString, QVariantMap> requeteSurcharges(qint64 produitId, std::optional<qint64> categorieId, qint64 contexteVenteId);
    static std::optional<Ligne> choisirRegle(const Lignes& candidats, std::optional<qint64> uniteVenteId,
                                             std::optional<qint64> contexteVenteId, std::optional<qint64> magasinId,
                                             std::optional<qint64> categorieTarifaireClientId);
    static std::optional<Ligne> choisirSurcharge(const Lignes& l);
    std::function<QList<ResultatRequete>(const QList<std::pair<QString, QVariantMap>>&)> lot_;
    struct Precharge {
        double quantite = 0;
        QSet<qint64> produits;
        QHash<qint64, Ligne> unites;         // by id
        QHash<qint64, Ligne> unitesDefaut;   // by product: the first active default unit
        QHash<qint64, Lignes> regles;        // by product
    };
    std::optional<Precharge> precharge_;
};
