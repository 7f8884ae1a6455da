#pragma once

// Checkout of the seller's open sale: price and payment checks, then one
// transaction that writes the sold lines, the payment, lots, points, posting and stock.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <functional>
#include <QString>
#include <optional>
#include <stdexcept>

struct LignePaiement {
    QString moyen;
    double montant = 0;
};

struct PrixModifie {
    QString libelle;
    double prixAffiche = 0;
    double nouveauPrix = 0;
};

// Some line's tariff changed since it went into the cart.
class ErreurPrixModifies : public std::runtime_error {
public:
    explicit ErreurPrixModifies(QList<PrixModifie> lignes);
    QString message() const;
    QList<PrixModifie> lignes;
};

struct ResultatValidation {
    qint64 venteId = 0;
    std::optional<QString> erreurComptable;
};

struct OptionsValidation {
    QString typeCaisse = QStringLiteral("caisse");
    bool conserverPrix = false;
    double remise = 0;
    QString tableLignes = QStringLiteral("ventedetailtemps");
};

// What one call works out and hands to its transactions.
struct ContexteValidation {
    qint64 venteId = 0;
    std::optional<qint64> clientId;
    QString mode;
    QList<LignePaiement> paiements;
    const UtilisateurActuel* vendeur = nullptr; // the seller validerVente's gate returned
    QString typeCaisse;
    QString tableLignes;
    QString tableComplements;
    QString colonneLien;
    double remise = 0;
    double totalNet = 0;
    double montantEspece = 0;
    double monnaie = 0;
    double montantPaye = 0;
    QString montantTexte;
    std::optional<qint64> deviseId;
    QString symbole;
    // The store's code as read before the transaction: the lines' numbers are drawn with the transaction's first reads.
    QString codeMagasin;
};

struct EtatCaisse;

class ServiceValidationVenteCaisse {
public:
    explicit ServiceValidationVenteCaisse(BaseDonnees& base) : base_(base) {}

    // The logged-in seller's cart. With `etat`, the till screen's state (lireEtatCaisse) after the sale, read in the
    // message that carries its COMMIT; left empty when that message did not answer it (the caller reads it then).
    ResultatValidation validerVente(std::optional<qint64> clientId, const QString& montantSaisi, const QString& mode,
                                    const QList<LignePaiement>& paiements, const OptionsValidation& options = {},
                                    std::optional<EtatCaisse>* etat = nullptr);

    // lignes: the sale's product lines (quantiteVendue, coef_ligne and the product's columns); gestionMagasin: the store's
    // stock switch.
    static QList<QString> verifierStockAvantValidation(ConnexionTransaction& cx, const Lignes& lignes, bool gestionMagasin);
    static ResultatValidation enregistrerValidationVente(ConnexionTransaction& cx, const ContexteValidation& c);
    // The rate of a row's `taux` column (the setting's value), 18 when absent or not a number.
    static double tauxTvaDefaut(const Ligne& l);
    // The JSON of ventes.details_paiement; empty for no payment line.
    static QString detailsPaiement(const QList<LignePaiement>& paiements);

private:
    BaseDonnees& base_;
};

// Savepoint runners of the side effects that never stop a sale: a failure is undone and dropped.
void dansPointSauvegarde(ConnexionTransaction& cx, const char* nom, const std::function<void()>& f);
// f calls poser() before its first write: only then is the savepoint set; a failure goes back to it and is dropped.
void dansPointSauvegardeAuBesoin(ConnexionTransaction& cx, const char* nom,
                                 const std::function<void(const std::function<void()>& poser)>& f);
// `lignes`: the sale's ventedetails rows in id order when the caller holds them; avantEcriture runs before the first write.
void consommerLotsFefoVente(ConnexionTransaction& cx, qint64 venteId, const Lignes* lignes = nullptr,
                            const std::function<void()>& avantEcriture = {});
int calculerPointsFidelite(const QString& mode, qint64 pointsFixes, double montantParPoint, double totalVente);
void crediterPointsFideliteVente(ConnexionTransaction& cx, qint64 venteId);
