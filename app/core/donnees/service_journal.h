#pragma once

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QList>
#include <QString>
#include <optional>

class ValeurJson;

// The session journal: one session_journaux row per login on this workstation.
// Opens the row of a new login of account `compteConnecte` (called by the login
// itself, before any session exists) and returns its id (0 when it could not be
// written), then runs the automatic purge when it is on. Never fails.
// `microsecondes`: the login's moment (since 1970, UTC) for its session id; now when none.
qint64 ouvrirJournalSession(BaseDonnees& base, qint64 compteConnecte, std::optional<qint64> microsecondes = std::nullopt);
// Closes the row opened by that login, when it is still open. Never fails.
void fermerJournalSession(BaseDonnees& base, qint64 idJournal);

struct ReglagesJournalSession {
    bool purgeAutomatique = false;
    int purgeApresJours = 0;
};

// One audit row as the viewer shows it.
struct EntreeAudit {
    QString date;
    QString module;
    QString action;
    QString sujet;
    QString utilisateur;
    QString motif;
    QString avant;
    QString apres;
};

struct ResultatRechercheAudit {
    QList<EntreeAudit> entrees; // newest first
    QStringList modules;
    QStringList actions;
    QList<PaireIdLibelle> utilisateurs; // id and name, sorted by name
};

struct FiltresAudit {
    QString module{}; // empty: no condition
    QString action{};
    std::optional<qint64> idUtilisateur{};
    QString premierJour{}; // AAAA-MM-JJ
    QString dernierJour{};
    int limite = 1000;
};

struct EntreeJournalSession {
    QString utilisateur;
    QString connecteA;
    std::optional<QString> deconnecteA;
    std::optional<qint64> dureeSecondes;
};

// The data of the audit-log viewer and of the session-journal screen. Every
// search, purge and settings change checks the right audit.view of the
// logged-in user itself.
class ServiceJournal {
public:
    explicit ServiceJournal(BaseDonnees& base) : base_(base) {}

    ResultatRechercheAudit rechercherAudit(const FiltresAudit& filtres = {});
    // The logins of every account, or of account `compteId` only.
    QList<EntreeJournalSession> rechercherSessions(const QString& premierJour = {}, const QString& dernierJour = {},
                                                   std::optional<qint64> compteId = std::nullopt);
    // Creates the settings row with the column defaults on first use.
    ReglagesJournalSession lireReglages();
    QString enregistrerReglages(bool purgeAutomatique, std::optional<qint64> jours);
    QString purgerJournalSession();
    QString viderJournalSession();

private:
    BaseDonnees& base_;
};

// The values of an audit row: one "key : value" line per member of a JSON
// object, in the object's order; any other JSON value as its text; a text
// that is not JSON unchanged.
QString formaterValeursAudit(const std::optional<QString>& json);
// "key : value", the value in its plain text form.
QString formaterCleValeur(const QString& cle, const ValeurJson& valeur);
// The model name taken from auditable_type, " #" and auditable_id; empty without a model name.
QString libelleSujetAudit(const Ligne& ligne);
