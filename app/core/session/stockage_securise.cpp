/*
 * Keeps key-value texts either in memory or in the user's keyring, with a JSON file as fallback.
 * Keyring calls are asynchronous jobs run to their end in a local event loop, then sorted into
 * four outcomes that decide between answering, throwing and falling back. Once the keyring is
 * found not to answer, the store stays on the file for the rest of its life. One mutex covers the
 * whole of each operation, so the read-change-write of the file is not interleaved by other
 * threads using the same object.
 */
#include "core/session/stockage_securise.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <qt6keychain/keychain.h>
#include <stdexcept>

std::optional<QString> StockageMemoire::lire(const QString& cle)
{
    QMutexLocker l(&mutex_);
    auto it = valeurs_.constFind(cle);
    if (it == valeurs_.constEnd())
        return std::nullopt;
    return *it;
}

void StockageMemoire::ecrire(const QString& cle, const QString& valeur)
{
    QMutexLocker l(&mutex_);
    valeurs_.insert(cle, valeur);
}

void StockageMemoire::supprimer(const QString& cle)
{
    QMutexLocker l(&mutex_);
    valeurs_.remove(cle);
}

namespace {

// `absent` is a normal answer (no such key), `sansTrousseau` moves the store to the file, and
// `erreur` is thrown to the caller without changing store.
enum class Issue { ok, absent, sansTrousseau, erreur };

struct Reponse {
    Issue issue = Issue::erreur;
    QString valeur;
    QString message;
};

// A refused access counts as no keyring, so the value goes to the file instead of failing. On
// Windows OtherError reaches the default and is thrown.
Issue classer(QKeychain::Error e)
{
    switch (e) {
    case QKeychain::NoError: return Issue::ok;
    case QKeychain::EntryNotFound: return Issue::absent;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied: return Issue::sansTrousseau;
#ifndef Q_OS_WIN
    // Without a session bus or keyring daemon the Secret Service reports a
    // generic error: the keyring does not answer.
    case QKeychain::OtherError: return Issue::sansTrousseau;
#endif
    default: return Issue::erreur;
    }
}

// Runs one keychain job to its end on the calling thread.
template <class Job> Reponse executer(Job* job)
{
    // The job must survive its `finished` signal, since its error and text are read after the
    // loop; it is deleted by hand below.
    job->setAutoDelete(false);
    QEventLoop boucle;
    QObject::connect(job, &QKeychain::Job::finished, &boucle, &QEventLoop::quit);
    job->start();
    boucle.exec();
    Reponse r;
    r.issue = classer(job->error());
    r.message = job->errorString();
    // Only the read job yields a text; for the write and delete jobs `valeur` stays empty.
    if constexpr (std::is_same_v<Job, QKeychain::ReadPasswordJob>)
        r.valeur = job->textData();
    delete job;
    return r;
}

// The folder of the fallback file, opened by its owner only (0700) whatever
// the umask, and tightened when it already exists.
void creerDossierProprietaire(const QString& dossier)
{
    constexpr QFile::Permissions proprietaire = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFileInfo info(dossier);
    if (!info.isDir()) {
        QDir().mkpath(info.absolutePath());
        // A failed mkdir is accepted when the folder exists by now, for example because another
        // process made it in between.
        if (!QDir().mkdir(dossier, proprietaire) && !QFileInfo(dossier).isDir())
            throw std::runtime_error("Création impossible : " + dossier.toStdString());
    }
#ifndef Q_OS_WIN
    if (!QFile::setPermissions(dossier, proprietaire))
        throw std::runtime_error("Droits impossibles à poser : " + dossier.toStdString());
#endif
}

} // namespace

StockageTrousseau::StockageTrousseau(QString service) : service_(std::move(service)) {}

bool StockageTrousseau::enRepli() const
{
    QMutexLocker l(&mutex_);
    return repli_;
}

QString StockageTrousseau::cheminFichierRepli()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Corvelle/stockage_poste.json"));
}

// A file that is missing or cannot be opened gives an empty table, so a first write starts from
// nothing.
QHash<QString, QString> StockageTrousseau::lireFichier() const
{
    QHash<QString, QString> v;
    QFile f(cheminFichierRepli());
    if (!f.open(QIODevice::ReadOnly))
        return v;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        v.insert(it.key(), it.value().toString());
    return v;
}

void StockageTrousseau::ecrireFichier(const QHash<QString, QString>& valeurs) const
{
    const QString chemin = cheminFichierRepli();
    creerDossierProprietaire(QFileInfo(chemin).absolutePath());
    QJsonObject o;
    for (auto it = valeurs.begin(); it != valeurs.end(); ++it)
        o.insert(it.key(), it.value());
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed write
    // leaves the previous values in place.
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("Écriture impossible : " + chemin.toStdString());
    // Set before the content is written, so the values do not sit in a file with wider rights even
    // for a moment.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    if (!f.commit())
        throw std::runtime_error("Écriture impossible : " + chemin.toStdString());
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Asks the keyring first, then the file. The file is also read when the keyring answers but lacks
// the key, because the value may have been written there while no keyring answered; that case does
// not set `repli_`.
std::optional<QString> StockageTrousseau::lire(const QString& cle)
{
    QMutexLocker l(&mutex_);
    if (!repli_) {
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setKey(cle);
        const Reponse r = executer(job);
        if (r.issue == Issue::ok)
            return r.valeur;
        if (r.issue == Issue::erreur)
            throw std::runtime_error(r.message.toStdString());
        // With no fallback file there is nowhere else to look.
        if (r.issue == Issue::absent && !QFile::exists(cheminFichierRepli()))
            return std::nullopt;
        if (r.issue == Issue::sansTrousseau)
            repli_ = true;
    }
    const auto v = lireFichier();
    auto it = v.constFind(cle);
    if (it == v.constEnd())
        return std::nullopt;
    return *it;
}

// Writes to one place only: the keyring, or the file when no keyring answers. A real error is
// thrown and the file is not tried.
void StockageTrousseau::ecrire(const QString& cle, const QString& valeur)
{
    QMutexLocker l(&mutex_);
    if (!repli_) {
        auto* job = new QKeychain::WritePasswordJob(service_);
        job->setKey(cle);
        job->setTextData(valeur);
        const Reponse r = executer(job);
        if (r.issue == Issue::ok)
            return;
        if (r.issue != Issue::sansTrousseau)
            throw std::runtime_error(r.message.toStdString());
        repli_ = true;
    }
    // The whole file is rewritten, so the other keys have to be read first and kept.
    auto v = lireFichier();
    v.insert(cle, valeur);
    ecrireFichier(v);
}

// Removes the key from the keyring and also from the file: a copy left there would come back
// through `lire`, which turns to the file when the keyring has no such key.
void StockageTrousseau::supprimer(const QString& cle)
{
    QMutexLocker l(&mutex_);
    if (!repli_) {
        auto* job = new QKeychain::DeletePasswordJob(service_);
        job->setKey(cle);
        const Reponse r = executer(job);
        if (r.issue == Issue::erreur)
            throw std::runtime_error(r.message.toStdString());
        if (r.issue == Issue::sansTrousseau)
            repli_ = true;
    }
    auto v = lireFichier();
    // The file is rewritten only when it held the key, so a removal does not create it.
    if (v.remove(cle))
        ecrireFichier(v);
}
