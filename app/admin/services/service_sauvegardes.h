#pragma once

#include "core/donnees/base_donnees.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The row id 1 of backup_settings as read.
struct ParametresSauvegarde {
    std::optional<QString> cheminStockage;
    std::optional<QString> cheminMysqldump;
    bool automatique = false;
    int intervalleMinutes = 0;
    QString heureDebut = QStringLiteral("08:00:00");
    QString fuseauHoraire = QStringLiteral("UTC");
    int retentionJours = 30;
    std::optional<QDateTime> dernierExport; // local date-time of the last successful dump
};

// Outcome of a dump or a restore; `message` is shown to the user unchanged.
struct ResultatSauvegarde {
    bool succes = false;
    QString message;
    std::optional<QString> fichier;            // name (no folder) of the dump written
    std::optional<QString> sauvegardeSecurite; // name of the safety dump taken before a restore
    // A restore refused because the dump does not match the fingerprint
    // taken with it (or has none): the SHA-256 of the file as it is now, to
    // hand back to restaurer once the user confirmed.
    std::optional<QString> empreinteAConfirmer;
    QStringList tablesSupprimees; // tables and views of the database that the restored dump did not hold
    QStringList tablesConservees; // tables the dump does not name, kept because they could be its own
};

// One dump of the storage folder.
struct FichierSauvegarde {
    QString nom;
    qint64 taille = 0;
    QDateTime modifieLe;
};

// Progress of a long run, reported on the thread doing the work.
struct ProgressionSauvegarde {
    enum class Etape {
        sauvegarde,         // dump being written
        sauvegardeSecurite, // dump of the current state before a restore
        restauration,       // dump being sent to the client
    };
    Etape etape = Etape::sauvegarde;
    qint64 octets = 0;  // bytes written to the dump file, or sent to the client
    qint64 total = -1;  // size of the file being restored; -1 while dumping
};
using SuiviSauvegarde = std::function<void(const ProgressionSauvegarde&)>;

// Database dumps and restores through mysqldump / mysql (or mariadb-dump /
// mariadb) of this workstation, and the company-wide backup settings. Calls
// block: screens run them through executerAsync. Dumps and restores never
// throw: their outcome is a ResultatSauvegarde.
//
// The program run and the folder written are this workstation's own
// (lireConfigurationPoste, else the program found on its PATH and the default
// folder): a program path or folder read from the shared database that is not
// that one is refused, never run nor written. Dumps are owner-only files in an
// owner-only folder, each with a "<nom>.sha256" fingerprint beside it.
// Rights of the logged-in user: settings.view or system.sync to read,
// system.sync for everything else; the scheduler's run asks none.
class ServiceSauvegardes {
public:
    static constexpr qint64 espaceLibreMinimum = 524288000;

    explicit ServiceSauvegardes(BaseDonnees& base) : base_(base) {}
    BaseDonnees& base() const { return base_; }

    // Right settings.view or system.sync. None when the settings row does not
    // exist; database errors propagate.
    std::optional<ParametresSauvegarde> lireParametres() const;

    // Writes a dump into the storage folder. `suivi` receives the size of the
    // file as it grows. A dump that fails or stops before its end leaves no file.
    ResultatSauvegarde sauvegarder(const SuiviSauvegarde& suivi = {}) const;

    // Checks and saves the settings, and makes the program and the folder
    // this workstation's own; returns "Configuration des sauvegardes
    // enregistrée.". Refusals throw ErreurMetier. The audit names the session's user.
    QString enregistrerParametres(bool automatique, const QString& cheminMysqldump, const QString& cheminStockage,
                                  const QString& heureDebut, int intervalleMinutes,
                                  std::optional<int> retentionJours, const QString& fuseauHoraire) const;

    // Full path of mysqldump (or mariadb-dump) found on this workstation, or none.
    static std::optional<QString> localiserMysqldump();

    // Right settings.view or system.sync. Whole dumps of the storage folder (ending with their
    // "-- Dump completed" line), newest first.
    QList<FichierSauvegarde> listerSauvegardes() const;

    // Deletes the dumps older than the retention, always keeping the three
    // newest whole ones (a dump cut short counts for none); returns the names
    // deleted, in order.
    QStringList purgerAnciennes() const;

    // Replaces the database content with the dump `nomFichier` of the storage
    // folder, after a safety dump of the current state. A file that is not a
    // whole dump of this program (no end line, or not creating the tables
    // every database of the suite has) is refused before anything. The dump
    // must match the fingerprint taken with it; otherwise nothing is done and
    // the result carries empreinteAConfirmer, which the caller hands back as
    // `empreinteConfirmee` once the user accepted that very content. Success
    // means the database holds every table, view, trigger and routine the
    // dump created; only then are the tables the dump does not hold dropped
    // and named. On a failure the safety dump is put back, and the message
    // says whether it was. Every statement of the file, and of the safety
    // dump, is checked first (AnalyseurDump): one that reaches outside the
    // database is refused before anything. The client gets the checked text
    // without its DEFINER clauses, in its binary mode (no client command is
    // read from the dump) and, when it knows it, its sandbox mode. One restore
    // at a time on a workstation. Its state (this workstation, the safety dump)
    // is committed in barriere_restauration before anything is touched, and
    // every writer is refused while it is set; it is cleared once the database
    // is whole, as the file or as it was. One that a crash cuts short is put
    // back from its safety dump by the next sauvegardeAutomatique of this
    // workstation. A successful restore also lifts the state another
    // workstation's cut-short restore left. Only errors reading the settings or
    // testing the files propagate. The audit names the session's user.
    ResultatSauvegarde restaurer(const QString& nomFichier, const SuiviSauvegarde& suivi = {},
                                 const QString& empreinteConfirmee = {}) const;

    // The scheduler's tick, whoever is logged in: first a restore of this
    // workstation that a crash cut short is put back from its safety dump, and
    // told once, naming it; then, on a workstation whose backups were configured here, when
    // `due` says so from the settings, a dump (`dump` in tests, else the real
    // one) then the retention purge. None when nothing was due or all went
    // well, else the message to show.
    std::optional<QString> sauvegardeAutomatique(const std::function<bool(const ParametresSauvegarde&)>& due,
                                                 const std::function<ResultatSauvegarde()>& dump = {}) const;

private:
    std::optional<ParametresSauvegarde> lire() const;
    // A restore of this workstation whose process ended before its outcome was known: its safety dump put back and
    // its state cleared, and the notice of it, once; none otherwise. A failed put-back keeps the state (and is tried
    // again at the next tick).
    std::optional<QString> restaurationInterrompue() const;
    ResultatSauvegarde executerSauvegarde(ProgressionSauvegarde::Etape etape, const SuiviSauvegarde& suivi) const;
    // The other workstations' writes stopped for a restore, its state (`jeton`) kept in the database: the connection
    // that holds them stopped until it is dropped, or null and why not in `refus` (`verrouPris`: once the lock was
    // taken, the state may have been written). `proprietaire` false: the state of a restore cut short was kept.
    std::unique_ptr<ConnexionUnique> arreterEcritures(const QString& jeton, bool& proprietaire, bool& verrouPris,
                                                      QString& refus) const;
    QStringList purger() const;

    BaseDonnees& base_;
};
