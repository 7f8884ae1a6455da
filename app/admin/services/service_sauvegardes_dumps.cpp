// Writing a dump, and the scheduler's tick: a dump then the retention purge.

#include "admin/services/service_sauvegardes.h"

#include "admin/dossier_prive.h"
#include "admin/fichier_options_mysql.h"
#include "admin/services/service_sauvegardes_fichiers.h"
#include "admin/services/service_sauvegardes_outils.h"
#include "admin/services/service_sauvegardes_poste.h"
#include "core/donnees/outils_service.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace {

// Creates the dump file before the program runs, so that two dumps started in
// the same second (the screen and the scheduler, or two workstations sharing a
// folder) never write into one file: the later one takes a "_N" suffix.
QString reserverFichierSauvegarde(const QString& dossier, const QDateTime& debut)
{
    const QString base = nomFichierSauvegarde(debut).chopped(4);
    for (int n = 0; n < 100; ++n) {
        const QString nom = n == 0 ? base + QStringLiteral(".sql") : QStringLiteral("%1_%2.sql").arg(base).arg(n);
        QFile f(cheminDansDossier(dossier, nom));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, droitsProprietaire)) {
            f.close();
            return nom;
        }
        if (!f.exists())
            throw std::runtime_error(("Création impossible de " + cheminNatif(f.fileName()) + " : " + f.errorString()).toStdString());
    }
    throw std::runtime_error(("Trop de sauvegardes portent le nom " + base + ".").toStdString());
}

// Removes the reserved dump file unless the run ends with a whole dump, so that a failed or interrupted dump
// leaves nothing under a backup's name.
struct NettoyageFichierInacheve {
    QString chemin;
    bool garder = false;
    ~NettoyageFichierInacheve()
    {
        if (!garder && QFileInfo(chemin).isFile())
            QFile::remove(chemin);
    }
};

} // namespace

ResultatSauvegarde ServiceSauvegardes::sauvegarder(const SuiviSauvegarde& suivi) const
{
    if (const auto refus = refusSansDroit(droitGestionSauvegardes))
        return echecSauvegarde(*refus);
    return executerSauvegarde(Etape::sauvegarde, suivi);
}

ResultatSauvegarde ServiceSauvegardes::executerSauvegarde(Etape etape, const SuiviSauvegarde& suivi) const
{
    try {
        const OutilsPoste outils = outilsDuPoste(lire());
        if (!outils.refus.isEmpty())
            return echecSauvegarde(outils.refus);
        const QString& programme = outils.programme;
        const QString& dossier = outils.dossier;
        if (const QString refus = preparerDossierPrive(dossier); !refus.isEmpty())
            return echecSauvegarde(refus);
        if (const QString refus = messageEspaceInsuffisant(dossier, lireEspaceLibre(dossier)); !refus.isEmpty())
            return echecSauvegarde(refus);

        const QString nom = reserverFichierSauvegarde(dossier, QDateTime::currentDateTime());
        const QString chemin = cheminDansDossier(dossier, nom);
        NettoyageFichierInacheve nettoyage{chemin};
        const std::optional<ParametresConnexion> connexion = base_.parametres();
        FichierOptionsMysql options = ecrireFichierOptionsMysql(base_);

        QProcess proc;
        proc.setProgram(programme);
        proc.setArguments({options.argument(), QStringLiteral("--protocol=TCP"), QStringLiteral("--single-transaction"),
                           QStringLiteral("--routines"), QStringLiteral("--triggers"), QStringLiteral("--skip-events"),
                           QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("--skip-lock-tables"),
                           QStringLiteral("--quick"), QStringLiteral("--result-file=") + cheminNatif(chemin),
                           // The barrier of a restore under way is never part of a dump.
                           QStringLiteral("--ignore-table=%1.barriere_restauration").arg(connexion ? connexion->database : QString()),
                           connexion ? connexion->database : QString()});
        proc.setStandardInputFile(QProcess::nullDevice());
        proc.start(QIODevice::ReadOnly);
        if (!proc.waitForStarted(-1))
            throw std::runtime_error(lancerEchec(proc).toStdString());
        signalerProgression(suivi, etape, 0, -1);
        while (!proc.waitForFinished(250)) {
            if (proc.state() == QProcess::NotRunning)
                break;
            signalerProgression(suivi, etape, QFileInfo(chemin).size(), -1);
        }
        options.supprimer();

        const int code = codeSortie(proc);
        if (code != 0)
            return echecSauvegarde(QStringLiteral("Erreur mysqldump (code : %1)\n").arg(code)
                         + QString::fromLocal8Bit(proc.readAllStandardOutput())
                         + QString::fromLocal8Bit(proc.readAllStandardError()));
        const QFileInfo fichier(chemin);
        if (!fichier.exists())
            return echecSauvegarde(QStringLiteral("Le fichier de backup n'a pas été créé : ") + cheminNatif(chemin));
        if (fichier.size() == 0)
            return echecSauvegarde(QStringLiteral("Le fichier de backup est vide. Vérifiez MySQL et les identifiants."));
        if (!dumpTermine(chemin))
            return echecSauvegarde(QStringLiteral("Sauvegarde incomplète : le dump s'est arrêté avant sa fin (ligne « -- Dump "
                                                  "completed » absente) ; le fichier a été supprimé."));
        // The program may have replaced the file: owner-only again, then fingerprinted.
        QFile::setPermissions(chemin, droitsProprietaire);
        ecrireEmpreinte(chemin);
        nettoyage.garder = true;
        signalerProgression(suivi, etape, fichier.size(), -1);

        // A safety dump runs behind the restore's barrier, which stops this write too; the restore rewrites the row anyway.
        if (etape != Etape::sauvegardeSecurite)
            base_.executer(QStringLiteral("UPDATE backup_settings SET dernier_export_at = NOW(), updated_at = NOW() WHERE id = 1"));
        ResultatSauvegarde r;
        r.succes = true;
        r.message = QStringLiteral("Backup effectué avec succès.");
        r.fichier = nom;
        return r;
    } catch (...) {
        return echecSauvegarde(QStringLiteral("Exception : ") + texteBrutErreur(std::current_exception()));
    }
}

std::optional<QString> ServiceSauvegardes::sauvegardeAutomatique(const std::function<bool(const ParametresSauvegarde&)>& due,
                                                                 const std::function<ResultatSauvegarde()>& dump) const
{
    supprimerFichiersOptionsAbandonnes();
    if (const std::optional<QString> interrompue = restaurationInterrompue())
        return interrompue;
    // A workstation that never saved the backup settings takes no automatic dump.
    if (!lireConfigurationPoste())
        return std::nullopt;
    const std::optional<ParametresSauvegarde> p = lire();
    if (!p || !due(*p))
        return std::nullopt;
    const ResultatSauvegarde r = dump ? dump() : executerSauvegarde(Etape::sauvegarde, {});
    if (!r.succes)
        return QStringLiteral("Sauvegarde automatique échouée : ") + r.message;
    purger();
    return std::nullopt;
}
