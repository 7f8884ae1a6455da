#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class ServiceJournees;

// The French label of a stored day or session status ("Fermer" is shown "Fermé").
QString libelleStatutCaisse(const QString& statut);
// A sales day's stored status as shown: "Ouverte", "Fermée" (French).
QString libelleStatutJournee(const QString& statut);
// The French label of a till kind: "caisse" → "Standard", "resto" → "Resto",
// "mobile" → "Mobile"; another kind as stored.
QString libelleTypeCaisse(const QString& type);

// The user's open confirmed session of the standard till.
struct SessionCaisse {
    qint64 id = 0;
    std::optional<QString> numero;
    qint64 fondCaisse = 0;
    bool verrouillee = false;

    static SessionCaisse depuisLigne(const Ligne& l);
};

struct ResultatOuvertureSession {
    QString message;
    std::optional<QString> avertissement;
};

// Ordered label → amount pairs.
using TotauxOrdonnes = QList<QPair<QString, double>>;

// The X ticket of a closed session; unrounded amounts.
struct RapportFermetureSession {
    qint64 sessionId = 0;
    std::optional<QString> numero;
    QString vendeur;
    QString ouverture;
    QString fermeture;
    qint64 nombreVentes = 0;
    TotauxOrdonnes totauxParCategorie;
    TotauxOrdonnes totauxParMode;
    double chiffreAffaires = 0;
    double especesNettes = 0;
    double ventesHorsEspeces = 0; // credit sales included
    double ventesCredit = 0;
    qint64 fondCaisse = 0;
    // The session's other cash movements, counted in the expected cash as the cash book counts them.
    double creancesEspeces = 0;
    double fournisseursEspeces = 0;
    double versements = 0;
    // Cash handed back for sales and customers' payments of closed sessions, cancelled since.
    double remboursements = 0;
    // Cash a supplier gave back for a payment of a closed session, cancelled since.
    double retoursFournisseurs = 0;
    double especesAttendues = 0;
    double montantDeclare = 0;
    double ecart = 0;
};

struct ResultatFermetureSession {
    bool sansVente = false;
    QString message;
    // None exactly when sansVente, also set when a closing whose answer was lost was found recorded (no ticket then).
    std::optional<RapportFermetureSession> rapport;
};

// Counted cash above this is refused.
inline constexpr double montantCompteMaximum = 1000000000.0;

// One open session per seller and till type ('caisse' or 'resto'), attached
// to the open sales day (created when none is open).
class ServiceSessionsCaisse {
public:
    ServiceSessionsCaisse(BaseDonnees& base, ServiceJournees& journees) : base_(base), journees_(journees) {}

    // The logged-in user's session, right session.open ('caisse') or restaurants.caisse ('resto').
    ResultatOuvertureSession ouvrirSession(qint64 fondCaisse, const QString& typeCaisse = QStringLiteral("caisse"));
    // Right session.close ('caisse') or restaurants.caisse ('resto').
    ResultatFermetureSession fermerSession(qint64 sessionId, double montantCompte);
    // The logged-in user's open session of the standard till.
    std::optional<SessionCaisse> sessionOuverte();
    // sessionOuverte's statement for the seller a gate returned, to send with others.
    static std::pair<QString, QVariantMap> requeteSessionOuverte(const UtilisateurActuel& vendeur);

private:
    // fermerSession's transaction, its lost COMMIT not yet resolved.
    // `fermeture`: the closing time its last attempt wrote, to know this closing when read back.
    ResultatFermetureSession fermerSessionUneFois(const UtilisateurActuel& acteur, qint64 sessionId, double montantCompte,
                                                  QString& fermeture);
    BaseDonnees& base_;
    ServiceJournees& journees_;
};

// A session's figures in one statement (parameter :s), one rule for its closing and the cash book: a (the sales'
// cash net of change; a cash sale that recorded no cash took its total), b (turnover), c (credit sales), n (sales),
// d / e (customers' receipts in cash / otherwise), f / g (suppliers paid in cash / otherwise), h (deposits),
// r (cash handed back for sales and customers' payments of closed sessions, cancelled since), k (cash suppliers gave
// back for their cancelled payments of closed sessions). A closed session's sales and payments cancelled after its
// closing still count in it, as its closing counted them.
QString requeteChiffresSession();
// The cash the drawer should hold: the float, plus a, d and k, less f, h and r of that row.
double especesAttenduesSession(double fond, const Ligne& chiffres);
// Whether that row has any cash movement (a sale's cash, a receipt, a payment, a deposit, a refund).
bool mouvementsEspecesSession(const Ligne& chiffres);

// Holds the session of sale `venteId` (when it has one) until the commit, as a
// validation does: a closing waits for this change of its sales and counts
// it, or this change waits for the closing. Run before the sale is locked;
// returns the session.
std::optional<qint64> tenirSessionDeLaVente(ConnexionTransaction& cx, qint64 venteId);
// The session's guard, which its closing writes too: on a cluster a closing on
// another node conflicts with this change of the session's sales (the share
// lock holds it on one node only). Written just before the sale changes, so
// that two changes of one session's sales on two nodes overlap less.
void ecrireGardeSessionDeLaVente(ConnexionTransaction& cx, std::optional<qint64> sessionId);
// A sale being cancelled whose session `sessionVente` is closed is marked as cancelled after its closing and hands
// its cash back from the acting user's open session of the sale's till type, which counts it (refused when there is
// none). Holds that session against its closing and writes its guard; run with the sale locked, before it changes.
void rembourserDepuisSessionOuverte(ConnexionTransaction& cx, const UtilisateurActuel& acteur, qint64 venteId,
                                    std::optional<qint64> sessionVente);

// Run first by the till's transactions (the core's check).
#include "core/session/verrou_session.h"
