/*
 * Keeps one process-wide setting behind a mutex, so that one thread can replace it while another
 * resolves the folder from it.
 */
#include "core/donnees/dossier_fichiers.h"

#include <QDir>
#include <QMutex>

namespace {
QMutex verrou;
std::optional<QString> reglage;
} // namespace

std::optional<QString> reglageDossierFichiers()
{
    QMutexLocker l(&verrou);
    return reglage;
}

void definirReglageDossierFichiers(const std::optional<QString>& dossier)
{
    QMutexLocker l(&verrou);
    reglage = dossier;
}

QString dossierFichiers()
{
    // Works on a copy taken under the lock, so a change made meanwhile cannot alter r between test
    // and return.
    const auto r = reglageDossierFichiers();
    if (r && !r->isEmpty())
        return *r;
    return dossierDocumentsParDefaut();
}

QString dossierDocumentsParDefaut()
{
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty())
        base = dossierCourant();
    return QDir(base).filePath(QStringLiteral("Corvelle/documents"));
}

QString dossierCourant() { return QDir::currentPath(); }
