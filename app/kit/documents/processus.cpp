/*
 * Finds an external program, runs it to its end and returns its exit code and both outputs.
 * executerProcessus blocks the calling thread throughout and resolves the program through
 * trouverProgramme first. Failing to find, start or finish in time raises ErreurMetier, while a
 * non-zero exit code is left to the caller.
 */
#include "kit/documents/processus.h"

#include "core/donnees/erreur_metier.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool estExecutable(const QString& chemin)
{
    const QFileInfo info(chemin);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString trouverProgramme(const QString& nom, const QString& cheminConfigure)
{
    // A configured path is binding: when it is wrong the call fails rather than falling back to a
    // search by name.
    if (!cheminConfigure.trimmed().isEmpty()) {
        const QString chemin = QDir::cleanPath(cheminConfigure.trimmed());
        if (!estExecutable(chemin))
            throw ErreurMetier(QStringLiteral("Programme introuvable : %1").arg(QDir::toNativeSeparators(chemin)));
        return QFileInfo(chemin).absoluteFilePath();
    }
    const QString trouve = QStandardPaths::findExecutable(nom);
    if (trouve.isEmpty())
        throw ErreurMetier(QStringLiteral("Programme introuvable : %1").arg(nom));
    return trouve;
}

ResultatProcessus executerProcessus(const QString& programme, const QStringList& arguments, int delaiMs,
                                    const QByteArray& entree)
{
    // A name with a separator is passed as its own configured path, which avoids the search in
    // PATH.
    const bool chemin = programme.contains(u'/') || programme.contains(u'\\');
    const QString executable = chemin ? trouverProgramme(programme, programme) : trouverProgramme(programme);

    QProcess processus;
    processus.setProgram(executable);
    processus.setArguments(arguments);
    processus.start(entree.isEmpty() ? QIODevice::ReadOnly : QIODevice::ReadWrite);
    if (!processus.waitForStarted())
        throw ErreurMetier(QStringLiteral("Impossible de lancer %1 : %2").arg(programme, processus.errorString()));
    if (!entree.isEmpty()) {
        processus.write(entree);
        // Signals the end of the input; a program that reads until then would otherwise wait until
        // the delay runs out.
        processus.closeWriteChannel();
    }
    // waitForFinished also returns false for a process that has already ended, so the state tells
    // a real timeout apart.
    if (!processus.waitForFinished(delaiMs) && processus.state() != QProcess::NotRunning) {
        processus.kill();
        // kill does not wait, so this gives the process up to 5 seconds to go before the object is
        // destroyed.
        processus.waitForFinished(5000);
        throw ErreurMetier(QStringLiteral("%1 ne répond pas : arrêté après %2 s.").arg(programme).arg(delaiMs / 1000.0));
    }
    ResultatProcessus resultat;
    // After a crash exitCode means nothing, hence -1.
    resultat.codeSortie = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    resultat.sortie = QString::fromLocal8Bit(processus.readAllStandardOutput());
    resultat.erreur = QString::fromLocal8Bit(processus.readAllStandardError());
    return resultat;
}
