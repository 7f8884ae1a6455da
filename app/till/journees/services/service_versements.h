#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"
#include "treasury/services/service_depenses.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// One listed deposit.
struct VersementResume {
    qint64 id = 0;
    QString numero;
    QString dateVersement;
    std::optional<QString> nomVendeur;
    qint64 montant = 0;
    std::optional<QString> guichet;
    std::optional<QString> coffre;
    QString nomCreateur;
    bool credite = false; // its treasury movement exists
};

struct PageVersements {
    qint64 total = 0;
    QList<VersementResume> lignes;
};

inline constexpr int taillePageVersements = 30;

// A counter or a safe that may receive a deposit, by its name only.
struct ReceveurVersement {
    qint64 id = 0;
    QString nom;
    bool estCoffre = false;
};

struct ReceveursVersement {
    QList<ReceveurVersement> guichets; // open, by name
    QList<ReceveurVersement> coffres;  // active, by name
    std::optional<ReceveurVersement> propre; // the logged-in user's own, preselected
};

// Cash that sellers hand over to a safe or a counter: recorded, then credited
// once to the receiving holder with its treasury movement.
class ServiceVersements {
public:
    explicit ServiceVersements(BaseDonnees& base) : base_(base) {}

    // Right versements.view: deposits dated between du and au (both set, AAAA-MM-JJ), newest first, 30 per page.
    PageVersements lister(const QString& du, const QString& au, int page);
    // Right versements.view: active users but the SupperAdmin profile, by name.
    QList<QPair<qint64, QString>> listerVendeurs();
    // Right versements.create: the holders the form offers, without their balances.
    ReceveursVersement listerReceveurs();
    // Right versements.create; the logged-in user records it.
    ResultatOperation enregistrer(std::optional<qint64> coffreId, const QString& dateTexte, std::optional<qint64> guichetId,
                                  const QString& montantTexte, std::optional<qint64> vendeurId);
    // Right versements.create: credits a deposit whose credit failed; never twice.
    ResultatOperation crediter(qint64 versementId);

private:
    // The credit in its own transaction; the refusal's text, or none when credited.
    std::optional<QString> crediterCaisseVersement(qint64 versementId, const UtilisateurActuel& auteur);
    BaseDonnees& base_;
};
