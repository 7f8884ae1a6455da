#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/code_libelle.h"
#include "settings/formater_quantite.h"

#include <QList>
#include <QString>
#include <optional>

struct ParametresFidelite {
    bool actif = false;
    QString modeGain = QStringLiteral("fixe"); // "fixe" or "proportionnel"
    qint64 pointsFixeParVente = 0;
    double montantParPoint = 0;
};

struct PalierFidelite {
    qint64 id = 0;
    QString libelle;
    qint64 seuilPoints = 0;
    QString typeRecompense;
    std::optional<double> valeur;
    std::optional<qint64> produitOffertId;
    std::optional<QString> produit; // the offered product's label
    bool actif = true;

    static PalierFidelite depuisLigne(const Ligne& l);
};

// Reward codes with their labels: reduction_pourcentage, reduction_fixe, tombola, produit_offert.
const QList<CodeLibelle>& libellesRecompenses();
// The reward as listed: "Réduction de 5 %", "Produit offert : …", …
QString decrireRecompense(const PalierFidelite& palier);

struct MouvementPointsFidelite {
    QString date; // "AAAA-MM-JJ HH:MM"
    QString ticket;
    QString type; // 'gain' or 'reprise_annulation'
    qint64 points = 0;
    qint64 pointsApres = 0;
};

struct RecompenseClient {
    QString libelle;
    QString typeRecompense;
    std::optional<double> valeur;
    bool disponible = false;
    QString dateObtention;
    std::optional<QString> dateUtilisation;
};

struct FideliteClient {
    QString nom;
    QString codeClient;
    qint64 solde = 0;
    QList<MouvementPointsFidelite> mouvements;
    QList<RecompenseClient> recompenses;
};

// A tier's value as shown on a reward: "" when none, "10" when whole, else "12.50".
QString formaterValeurRecompense(std::optional<double> valeur);
// "Remise — réduction de 10 %", "Tombola — éligibilité tombola", …
QString libelleRecompense(const RecompenseClient& r);

// The loyalty programme's settings and reward tiers. Changes need the rights
// fidelite.parametres (settings) and fidelite.paliers.create / .edit / .delete (tiers).
class ServiceFidelite {
public:
    explicit ServiceFidelite(BaseDonnees& base) : base_(base) {}

    // The row with the smallest id; created (off, fixe, 10, 1000) when the table is empty.
    ParametresFidelite chargerParametres();
    // → "Paramètres de fidélité enregistrés."; the other mode's value stays as stored.
    QString enregistrerParametres(bool actif, const QString& modeGain, std::optional<double> montantParPoint,
                                  std::optional<qint64> pointsFixeParVente);
    // By threshold, then id.
    QList<PalierFidelite> listerPaliers();
    // → "Palier créé."; the value is kept only for the two discount types, the product only for produit_offert.
    QString creerPalier(const QString& libelle, std::optional<qint64> seuil, const QString& type,
                        std::optional<double> valeur, std::optional<qint64> produitId, bool actif);
    // → "Palier modifié."
    QString modifierPalier(qint64 id, const QString& libelle, std::optional<qint64> seuil, const QString& type,
                           std::optional<double> valeur, std::optional<qint64> produitId, bool actif);
    // → "Palier supprimé."
    QString supprimerPalier(qint64 id);
    // A customer's balance, points history (newest first) and rewards; needs fidelite.view.
    FideliteClient chargerFideliteClient(qint64 clientId);
    static void verifierPalier(const QString& libelle, std::optional<qint64> seuil, const QString& type,
                               std::optional<double> valeur);

private:
    void verifierProduit(ConnexionTransaction& cx, std::optional<qint64> produitId);
    BaseDonnees& base_;
};
