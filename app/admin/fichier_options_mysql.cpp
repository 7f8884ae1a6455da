#include "admin/fichier_options_mysql.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <stdexcept>

namespace {

const QRegularExpression& motifNom()
{
    static const QRegularExpression re(QStringLiteral("^corvelle_\\d+\\.cnf$"));
    return re;
}

std::unique_ptr<QLockFile> verrouDe(const QString& chemin)
{
    auto v = std::make_unique<QLockFile>(chemin + QStringLiteral(".lock"));
    v->setStaleLockTime(0); // held for the whole run of a dump: only a dead process's lock is stale
    return v;
}

} // namespace

void supprimerFichiersOptionsAbandonnes(const QString& dossier)
{
    const QFileInfoList fichiers = QDir(dossier).entryInfoList({QStringLiteral("corvelle_*.cnf")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : fichiers) {
        if (!motifNom().match(f.fileName()).hasMatch())
            continue;
        const std::unique_ptr<QLockFile> verrou = verrouDe(f.absoluteFilePath());
        if (verrou->tryLock(0))
            QFile::remove(f.absoluteFilePath());
    }
}

namespace {

QByteArray valeurOption(const QString& v)
{
    QString e;
    e.reserve(v.size() + 2);
    for (const QChar c : v) {
        switch (c.unicode()) {
        case '\\': e += QLatin1String("\\\\"); break;
        case '"': e += QLatin1String("\\\""); break;
        case '\n': e += QLatin1String("\\n"); break;
        case '\r': e += QLatin1String("\\r"); break;
        case '\t': e += QLatin1String("\\t"); break;
        default: e += c;
        }
    }
    return '"' + e.toUtf8() + '"';
}

// The dump and client programs verify the server as the program does: a
// pinned fingerprint alone cannot be given to them, so they then rely on the
// certificate chain and refuse an unverifiable server.
QByteArray optionsTls(const ParametresConnexion& p)
{
    if (!p.secure)
        return {};
    QByteArray o("ssl\nssl-verify-server-cert\n");
    if (!p.fichierCa.isEmpty())
        o += "ssl-ca=" + valeurOption(QDir::toNativeSeparators(p.fichierCa)) + '\n';
    return o;
}

} // namespace

FichierOptionsMysql& FichierOptionsMysql::operator=(FichierOptionsMysql&& autre) noexcept
{
    if (this != &autre) {
        supprimer();
        chemin_ = std::exchange(autre.chemin_, QString());
        verrou_ = std::move(autre.verrou_);
    }
    return *this;
}

QString FichierOptionsMysql::argument() const
{
    return QStringLiteral("--defaults-extra-file=") + QDir::toNativeSeparators(chemin_);
}

void FichierOptionsMysql::supprimer() noexcept
{
    if (chemin_.isEmpty())
        return;
    try {
        QFile::remove(chemin_);
        verrou_.reset();
    } catch (...) {
    }
    chemin_.clear();
}

QByteArray contenuFichierOptionsMysql(const ParametresConnexion& p)
{
    return QByteArray("[client]\n")
        + "user=" + valeurOption(p.user) + '\n'
        + "password=" + valeurOption(p.password) + '\n'
        + "host=" + valeurOption(p.host) + '\n'
        + "port=" + QByteArray::number(p.port) + '\n'
        + optionsTls(p);
}

FichierOptionsMysql ecrireFichierOptionsMysql(const ParametresConnexion& p, const QString& dossier)
{
    supprimerFichiersOptionsAbandonnes(dossier);
    const QByteArray contenu = contenuFichierOptionsMysql(p);
    QString derniereErreur;
    for (int essai = 0; essai < 20; ++essai) {
        const QString chemin = QDir(dossier).filePath(
            QStringLiteral("corvelle_%1.cnf").arg(QRandomGenerator::system()->generate()));
        // The lock first: a file without a live lock is a crash's leftover to any other process.
        std::unique_ptr<QLockFile> verrou = verrouDe(chemin);
        if (!verrou->tryLock(0))
            continue;
        QFile f(chemin);
        // Created with owner-only rights, never opened over an existing file.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            derniereErreur = f.errorString();
            if (QFileInfo::exists(chemin))
                continue;
            break;
        }
        FichierOptionsMysql fichier(chemin, std::move(verrou));
        const bool ecrit = f.write(contenu) == contenu.size() && f.flush();
        derniereErreur = f.errorString();
        f.close();
        if (!ecrit)
            break; // `fichier` removes what was written
        return fichier;
    }
    throw std::runtime_error(("Écriture du fichier d'options MySQL impossible : " + derniereErreur).toStdString());
}

FichierOptionsMysql ecrireFichierOptionsMysql(const BaseDonnees& base)
{
    const std::optional<ParametresConnexion> p = base.parametres();
    if (!p)
        throw ErreurMetier(QStringLiteral("Base de données non connectée."));
    return ecrireFichierOptionsMysql(*p);
}
