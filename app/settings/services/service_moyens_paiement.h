#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct MoyenPaiement {
    qint64 id = 0;
    QString nom;
    QString code;
    std::optional<QString> codeFne;
    std::optional<QString> icone;
    bool actif = false;
    qint64 ordre = 0;

    static MoyenPaiement depuisLigne(const Ligne& l);
};

// "cash", "card", "check", "mobile-money", "transfer", "deferred".
const QStringList& codesFne();

// Lower case, accents folded, every run of other characters than a-z and 0-9
// turned into "-", "-" removed at both ends: "Carte bancaire" → "carte-bancaire".
QString genererCodeMoyen(const QString& nom);

// The payment means of `moyens_paiement`. Changes need the right comptabilite.config.
class ServiceMoyensPaiement {
public:
    explicit ServiceMoyensPaiement(BaseDonnees& base) : base_(base) {}

    // By order, then name.
    QList<MoyenPaiement> lister();
    // → "Moyen de paiement ajouté."; the code is made from the name, with
    // "-2", "-3"… when taken, also when another workstation takes it meanwhile.
    QString creer(const std::optional<QString>& codeFne, const QString& icone, const QString& nom,
                  std::optional<qint64> ordre);
    // → "Moyen de paiement « … » mis à jour."; the code stays.
    QString modifier(const MoyenPaiement& moyen, const std::optional<QString>& codeFne, const QString& icone,
                     const QString& nom, std::optional<qint64> ordre);
    // Writes the opposite of the shown flag → "Moyen « … » activé." / "… » désactivé."
    QString basculerActif(const MoyenPaiement& moyen);
    // Refused when a sale has used it → "Moyen de paiement supprimé."
    QString supprimer(const MoyenPaiement& moyen);
    // Whether a sale's payment details name the means (by name or capitalised code).
    bool estUtiliseDansVentes(const MoyenPaiement& moyen);
    static void verifierChamps(const QString& nom, const QString& icone, std::optional<qint64> ordre,
                               const std::optional<QString>& codeFne);

private:
    bool nomUtilise(const QStringList& noms);
    BaseDonnees& base_;
};
