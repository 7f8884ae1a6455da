#pragma once

#include "core/base_donnees.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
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
class ServiceSauvegardes {
public:
    static constexpr qint64 espaceLibreMinimum = 524288000;

    explicit ServiceSauvegardes(BaseDonnees& base) : base_(base) {}
    BaseDonnees& base() const { return base_; }

    // None when the settings row does not exist; database errors propagate.
    std::optional<ParametresSauvegarde> lireParametres() const;

    // Writes a dump into the storage folder. `suivi` receives the size of the
    // file as it grows.
    ResultatSauvegarde sauvegarder(const SuiviSauvegarde& suivi = {}) const;

    // Checks and saves the settings; returns "Configuration des sauvegardes
    // enregistrée.". Refusals throw ErreurMetier.
    QString enregistrerParametres(bool automatique, const QString& cheminMysqldump, const QString& cheminStockage,
                                  const QString& heureDebut, int intervalleMinutes,
                                  std::optional<int> retentionJours, const QString& fuseauHoraire,
                                  qint64 utilisateurId) const;

    // Full path of mysqldump (or mariadb-dump) found on this workstation, or none.
    static std::optional<QString> localiserMysqldump();

    // Dumps of the storage folder, newest first.
    QList<FichierSauvegarde> listerSauvegardes() const;

    // Deletes the dumps older than the retention, always keeping the three
    // newest non-empty ones; returns the names deleted, in order.
    QStringList purgerAnciennes() const;

    // Replaces the database content with the dump `nomFichier` of the storage
    // folder, after a safety dump of the current state. Only errors reading
    // the settings or testing the files propagate.
    ResultatSauvegarde restaurer(const QString& nomFichier, qint64 utilisateurId,
                                 const SuiviSauvegarde& suivi = {}) const;

private:
    ResultatSauvegarde executerSauvegarde(ProgressionSauvegarde::Etape etape, const SuiviSauvegarde& suivi) const;

    BaseDonnees& base_;
};

// Install paths tried first by localiserMysqldump (Windows only; empty elsewhere).
QStringList cheminsMysqldumpConnus();

// The storage folder used when none is set: "C:\BackupCorvelle" on Windows,
// BackupCorvelle in the home folder elsewhere.
QString dossierSauvegardeParDefaut();

enum class OutilMysql { dump, client };
// Empty when `chemin` names an existing executable file of the tool
// (mysqldump or mariadb-dump; mysql or mariadb; with or without ".exe");
// otherwise the French refusal.
QString verifierOutilMysql(const QString& chemin, OutilMysql outil);
// The client beside the dump program (mysql or mariadb in the same folder);
// the first candidate's path when none exists.
QString cheminClientMysql(const QString& cheminDump);

// "backup_2025-03-05_14-07-09.sql" for a dump started at that local time.
QString nomFichierSauvegarde(const QDateTime& debut);

// Free bytes of the volume holding `dossier`, or none when unreadable.
std::optional<qint64> lireEspaceLibre(const QString& dossier);
// The refusal when `libres` is known and below the minimum; else empty.
QString messageEspaceInsuffisant(const QString& dossier, std::optional<qint64> libres);

// 1536 → "1.5 Ko", 524288000 → "500.0 Mo", 1023 → "1023.0 o".
QString formaterTaille(qint64 octets);
