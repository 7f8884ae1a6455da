/*
 * Declares the plain structs that carry sale contexts, surcharges, sub-families and found
 * products, and the service that reads and writes them. The service keeps nothing but a reference
 * to the database, so two calls share no state through the object. The numbers a user types
 * (ordre, valeur, the prices to save) come in as text, while the structs and maps handed back hold
 * typed values.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QMap>
#include <optional>

struct ContexteVente {
    qint64 id = 0;
    QString code;
    QString libelle;
    std::optional<QString> description;
    bool actif = false;
    qint64 ordre = 0;
};

// A default-built surcharge is inactive, targets "tous", and has a "fixe" value of 0 with no
// category and no products.
struct SurchargeContexte {
    qint64 id = 0;
    std::optional<QString> libelle;
    QString typeCible = QStringLiteral("tous");
    std::optional<qint64> categorieId;
    std::optional<QString> libelleCategorie;
    QString typeValeur = QStringLiteral("fixe");
    double valeur = 0;
    bool actif = false;
    QList<qint64> produitIds;
};

struct ProduitTrouve {
    qint64 id = 0;
    QString libelle;
    double prix = 0;
};

struct SousFamille {
    qint64 id = 0;
    QString libelle;
};

// "Sur place" gives "sur_place"; punctuation only gives "contexte".
QString genererCodeContexte(const QString& libelle);

// Sale contexts, their surcharges and the per-context prices of products.
class ServiceContextesVente {
public:
    explicit ServiceContextesVente(BaseDonnees& base) : base_(base) {}

    QList<ContexteVente> listerContextes();
    QList<SurchargeContexte> listerSurcharges(qint64 contexteId);
    QList<SousFamille> listerSousFamilles();
    QList<ProduitTrouve> chercherProduits(const QString& recherche);

    // Static, so the input can be checked without a service or a database at hand.
    static void validerContexte(const QString& libelle, const std::optional<QString>& description, const QString& ordre);
    void creerContexte(const QString& libelle, const std::optional<QString>& description, const QString& ordre);
    void modifierContexte(qint64 id, const QString& libelle, const std::optional<QString>& description, const QString& ordre);
    bool basculerContexte(qint64 id);
    void supprimerContexte(qint64 id);

    // Takes the caller's open transaction, unlike validerContexte, so it can only be called from
    // inside one.
    void validerSurcharge(ConnexionTransaction& cx, qint64 contexteId, const QString& cible, std::optional<qint64> categorieId,
                          const QList<qint64>& produitIds, const QString& typeValeur, const QString& valeur,
                          const std::optional<QString>& libelle);
    void creerSurcharge(qint64 contexteId, const std::optional<QString>& libelle, const QString& cible,
                        std::optional<qint64> categorieId, const QList<qint64>& produitIds, const QString& typeValeur,
                        const QString& valeur);
    void modifierSurcharge(qint64 surchargeId, const std::optional<QString>& libelle, const QString& cible,
                           std::optional<qint64> categorieId, const QList<qint64>& produitIds, const QString& typeValeur,
                           const QString& valeur);
    void basculerSurcharge(qint64 surchargeId);
    void supprimerSurcharge(qint64 surchargeId);

    // The map read holds numbers and the one saved holds text, so a result needs converting before
    // it goes back to enregistrerPrixContextes.
    QMap<qint64, double> prixParContexte(qint64 produitId);
    void enregistrerPrixContextes(qint64 produitId, const QMap<qint64, QString>& prix);

private:
    // Not owned: the database object has to outlive the service.
    BaseDonnees& base_;
};
