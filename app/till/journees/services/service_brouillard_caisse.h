#pragma once

#include "core/donnees/base_donnees.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// What went through a session's drawer, in the base currency.
struct SyntheseCaisseSession {
    double fondOuverture = 0;
    double ventesEspeces = 0;
    double ventesElectroniques = 0;
    double ventesCredit = 0;
    double chiffreAffaires = 0;
    double creancesEspeces = 0;
    double creancesAutres = 0;
    double fournisseursEspeces = 0;
    double fournisseursAutres = 0;
    double versements = 0;
    // Cash handed back for sales and customers' payments of closed sessions, cancelled since.
    double remboursements = 0;
    // Cash suppliers gave back for their cancelled payments of closed sessions.
    double retoursFournisseurs = 0;
    double encaissementsEspeces = 0;
    double decaissementsEspeces = 0;
    double soldeTheorique = 0;
    std::optional<double> soldeDeclare;
    std::optional<double> ecart;
    bool estFermee = false;
};

struct SessionBrouillard {
    qint64 id = 0;
    std::optional<QString> numero;
    std::optional<QString> statut;
    std::optional<QString> vendeur;
    QString typeCaisse;
    std::optional<QString> ouverture;
    std::optional<QString> fermeture;
    std::optional<QString> motifEcart;
    SyntheseCaisseSession synthese;
};

using MontantsParMode = QList<QPair<QString, double>>;

struct MouvementCaisse {
    std::optional<QString> date;
    QString type; // vente, encaissement_client, paiement_fournisseur, versement, remboursement
    QString sens; // encaissement or decaissement
    QString reference;
    QString libelle;
    QString tiers;
    QString utilisateur;
    QString mode;
    MontantsParMode modes; // the stored modes and their amounts, for the screens
    double montant = 0;
    double montantEspeces = 0;
    double solde = 0;
    std::optional<qint64> sessionId;
    // A closed session's sale or payment cancelled after its closing, and the number of the session that paid its
    // cash back (none when it took no cash).
    bool annuleeApresCloture = false;
    std::optional<QString> sessionRemboursement;
};

struct RepartitionMode {
    QString mode;
    double montant = 0;
    qint64 nombre = 0;
};

struct TotauxSessions {
    double chiffreAffaires = 0;
    double encaissementsEspeces = 0;
    double decaissementsEspeces = 0;
    qint64 nombreEcartsNonJustifies = 0;
};

struct PageSessions {
    TotauxSessions totaux; // of the page's sessions only
    QList<SessionBrouillard> sessions;
    qint64 total = 0;
};

inline constexpr int taillePageSessions = 20;

// Closed, a gap away from 0 by more than 0.009, and no reason recorded.
bool ecartNonJustifie(const SessionBrouillard& session);

struct IndicateursPeriode {
    double soldeSessionsOuvertes = 0;
    double chiffreAffaires = 0;
    double totalEncaissements = 0;
    double totalDecaissements = 0;
    qint64 clientsServis = 0;
    qint64 tickets = 0;
    qint64 remboursements = 0;
    qint64 annulations = 0;
    qint64 ecartsNonJustifies = 0;
    double ecartsTotal = 0;
    qint64 sessionsOuvertes = 0;
    QList<RepartitionMode> repartition;
};

struct AlerteControle {
    QString niveau; // danger, warning, info
    QString message;
};

struct SyntheseControle {
    QStringList lignes;
    QList<AlerteControle> alertes;
};

struct ChiffresCaissier {
    QString nom;
    double chiffreAffaires = 0;
    qint64 ventes = 0;
    double ticketMoyen = 0;
    qint64 annulations = 0;
    qint64 remboursements = 0;
    qint64 sessions = 0;
    double ecartTotal = 0;
    double tauxErreur = 0; // percent, one decimal
};

// A sale's amounts by payment mode: its details_paiement list, else its mode and total.
MontantsParMode lirePaiementsVente(const Ligne& vente);
QString libelleModesVente(const MontantsParMode& modes);
// What a sale took in by mode, adding up to its total: its cash net of change under "Espece" (as the X ticket counts
// it), its other recorded lines up to the rest, what they leave under the sale's mode.
MontantsParMode paiementsNetsVente(const Ligne& vente);
// The sales' net amounts by mode (paiementsNetsVente), largest first.
QList<RepartitionMode> repartirParMode(const Lignes& ventes);
// Whole units, blanks between thousands, no currency: "-1 500".
QString formaterMontantEntier(double montant);

// The cash book's reads of the till sessions, and the gap justification.
class ServiceBrouillardCaisse {
public:
    explicit ServiceBrouillardCaisse(BaseDonnees& base) : base_(base) {}
    BaseDonnees& base() const { return base_; }

    SyntheseCaisseSession syntheseSession(qint64 sessionId);
    // (declared amount, gap) after the latest approved closing correction.
    std::optional<QPair<double, double>> declarationCorrigee(qint64 sessionId);
    SessionBrouillard lireSession(qint64 sessionId);
    // Sessions opened between the two days, newest first, 20 per page.
    PageSessions listerSessions(const QDate& debut, const QDate& fin, int page, const std::optional<QString>& statut,
                                const std::optional<QString>& typeCaisse);
    QList<MouvementCaisse> mouvementsSession(qint64 sessionId);
    QList<RepartitionMode> repartitionVentesSession(qint64 sessionId);
    // Sales, customer receipts, supplier payments, deposits and refunds of the days,
    // newest first; empty texts and nones filter nothing. A tiers leaves the
    // deposits out; the till type applies to sales only.
    QList<MouvementCaisse> rechercherOperations(const QDate& debut, const QDate& fin, const QString& modeExact,
                                                const QString& reference, const QString& tiers,
                                                const std::optional<QString>& typeCaisse, const std::optional<QString>& operation,
                                                std::optional<qint64> utilisateur);
    // Figures of the period from 00:00:00 of `debut` to 23:59:59 of `fin`.
    IndicateursPeriode indicateursPeriode(const QDate& debut, const QDate& fin, const std::optional<QString>& typeCaisse);
    SyntheseControle syntheseControle(const QDate& debut, const QDate& fin);
    QList<ChiffresCaissier> chiffresCaissiers(const QDate& debut, const QDate& fin, const std::optional<QString>& typeCaisse);
    QList<AlerteControle> detecterAnomalies(const QDate& debut, const QDate& fin);
    QString deviseMagasin();
    QString nomOuNumeroUtilisateur(qint64 id);
    // Right caisse.brouillard.gerer; the logged-in user is the author.
    QString justifierEcart(qint64 sessionId, const QString& motif);

private:
    BaseDonnees& base_;
};
