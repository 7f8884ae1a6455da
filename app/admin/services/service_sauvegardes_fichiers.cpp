// The dump files: names, fingerprints, free space and sizes; the folder's list and the retention purge.

#include "admin/services/service_sauvegardes_fichiers.h"

#include "admin/services/service_sauvegardes_outils.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Names the dump files, measures the room left for them and keeps a SHA-256 beside a dump, in a
// file named after it with ".sha256" added. A ".sql" file counts as a backup only when its last
// line is the one mysqldump ends with; the list and the purge share that test, so they agree on
// what a backup is. Both get their folder through dossierDuPoste and return an empty list when it
// refuses. ecrireEmpreinte has to run on a finished dump, since the restore compares the value
// lireEmpreinte returns with the file's content.
QString cheminEmpreinte(const QString& cheminDump) { return cheminDump + QStringLiteral(".sha256"); }

// This workstation's folder of dumps; none without settings, when the database names another folder, or when it
// does not exist.
std::optional<QDir> dossierDesSauvegardes(const std::optional<ParametresSauvegarde>& p)
{
    if (!p)
        return std::nullopt;
    QString refus;
    const QDir dossier(dossierDuPoste(p, refus));
    if (!refus.isEmpty() || !dossier.exists())
        return std::nullopt;
    return dossier;
}

} // namespace

bool dumpTermine(QFile& dump)
{
    constexpr qint64 tailleFin = 4096;
    const qint64 taille = dump.size();
    // Only the last 4096 bytes are read, however large the dump: a file of 10000 bytes is read
    // from 5904, one of 300 bytes from 0.
    if (!dump.seek(qMax<qint64>(0, taille - tailleFin)))
        return false;
    const QByteArray fin = dump.read(tailleFin).trimmed();
    // trimmed() has taken the final line breaks away, so what follows the last remaining one is
    // the closing line. With no line break left, lastIndexOf gives -1 and the whole text is taken.
    const QByteArray derniere = fin.mid(fin.lastIndexOf('\n') + 1);
    return derniere.startsWith("-- Dump completed");
}

bool dumpTermine(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) && dumpTermine(f);
}

QString nomFichierSauvegarde(const QDateTime& debut)
{
    const QDate d = debut.date();
    const QTime t = debut.time();
    // Two digits each, 5 giving "05", so that names sort in time order; the list and the purge
    // fall back on the name when two files have the same modification time.
    auto deux = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("backup_") + QString::number(d.year()) + u'-' + deux(d.month()) + u'-' + deux(d.day()) + u'_'
        + deux(t.hour()) + u'-' + deux(t.minute()) + u'-' + deux(t.second()) + QStringLiteral(".sql");
}

std::optional<qint64> lireEspaceLibre(const QString& dossier)
{
    try {
        QStorageInfo info(dossier);
        if (!info.isValid() || !info.isReady())
            return std::nullopt;
        const qint64 libres = info.bytesAvailable();
        if (libres < 0)
            return std::nullopt;
        return libres;
    } catch (...) {
        return std::nullopt;
    }
}

QString messageEspaceInsuffisant(const QString& dossier, std::optional<qint64> libres)
{
    // An unknown free space refuses nothing, and a volume with exactly the minimum passes.
    if (!libres || *libres >= ServiceSauvegardes::espaceLibreMinimum)
        return {};
    return QStringLiteral("Espace disque insuffisant sur ") + dossier + QStringLiteral(" : ") + formaterTaille(*libres)
        + QStringLiteral(" libres (minimum requis : ") + formaterTaille(ServiceSauvegardes::espaceLibreMinimum)
        + QStringLiteral(").");
}

QString formaterTaille(qint64 octets)
{
    static const char* const unites[] = {"o", "Ko", "Mo", "Go", "To"};
    double v = double(octets);
    int i = 0;
    // 1234567 is divided twice, to about 1.177, and gives "1.18 Mo" once rounded to two decimals.
    // The bound on i stops at the last unit, so larger sizes stay in "To".
    while (v >= 1024 && i < 4) {
        v /= 1024;
        ++i;
    }
    v = std::round(v * 100) / 100;
    QString t = QString::number(v, 'f', QLocale::FloatingPointShortest);
    if (!t.contains(u'.'))
        t += QStringLiteral(".0");
    return t + u' ' + QLatin1String(unites[i]);
}

QString empreinteFichier(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    // addData reads the file to its end in pieces and returns false on a read error, so the hash
    // of a part is never returned as the file's.
    if (!h.addData(&f))
        return {};
    return QString::fromLatin1(h.result().toHex());
}

void ecrireEmpreinte(const QString& cheminDump)
{
    const QString empreinte = empreinteFichier(cheminDump);
    // Tested before the old fingerprint is removed: a dump that cannot be read leaves it in place.
    if (empreinte.isEmpty())
        throw std::runtime_error(("Lecture impossible de " + cheminNatif(cheminDump)).toStdString());
    const QString chemin = cheminEmpreinte(cheminDump);
    // NewOnly refuses a file that exists, and the owner-only rights are applied when the file is
    // created, so an earlier fingerprint has to go first.
    QFile::remove(chemin);
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, droitsProprietaire))
        throw std::runtime_error(("Création impossible de " + cheminNatif(chemin) + " : " + f.errorString()).toStdString());
    const QByteArray ligne = empreinte.toLatin1() + "  " + QFileInfo(cheminDump).fileName().toUtf8() + '\n';
    // Written bytes may still sit in QFile's buffer, so a full disk may show only at flush().
    if (f.write(ligne) != ligne.size() || !f.flush())
        throw std::runtime_error(("Écriture impossible de " + cheminNatif(chemin) + " : " + f.errorString()).toStdString());
}

QString lireEmpreinte(const QString& cheminDump)
{
    QFile f(cheminEmpreinte(cheminDump));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only the 64 hex digits are used; the file name after them is not compared. A shorter file or
    // another character gives an empty text, and restaurer then asks for the fingerprint to be
    // confirmed.
    const QByteArray debut = f.read(64).toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const QString texte = QString::fromLatin1(debut);
    return hex.match(texte).hasMatch() ? texte : QString();
}

QList<FichierSauvegarde> ServiceSauvegardes::listerSauvegardes() const
{
    exigerDroit(droitLectureSauvegardes);
    const std::optional<QDir> dossier = dossierDesSauvegardes(lire());
    if (!dossier)
        return {};
    QList<FichierSauvegarde> liste;
    // A file cut short (a dump that failed, or one still being written) is no backup.
    for (const QFileInfo& f : dossier->entryInfoList(QDir::Files)) {
        if (f.fileName().toLower().endsWith(QLatin1String(".sql")) && dumpTermine(f.absoluteFilePath()))
            liste.append({f.fileName(), f.size(), f.lastModified()});
    }
    std::stable_sort(liste.begin(), liste.end(), [](const FichierSauvegarde& a, const FichierSauvegarde& b) {
        return a.modifieLe != b.modifieLe ? a.modifieLe > b.modifieLe : a.nom > b.nom;
    });
    return liste;
}

QStringList ServiceSauvegardes::purgerAnciennes() const
{
    // purger checks no right itself, so this check has to come before it.
    exigerDroit(droitGestionSauvegardes);
    return purger();
}

QStringList ServiceSauvegardes::purger() const
{
    const std::optional<ParametresSauvegarde> p = lire();
    // Only this workstation's own folder is ever purged.
    const std::optional<QDir> dossier = dossierDesSauvegardes(p);
    if (!dossier)
        return {};
    // p holds a value here, because dossierDesSauvegardes returns no folder without one. The days
    // are widened to 64 bits before the product: in 32 bits, 24856 days would already overflow. A
    // retention of 7 days gives 604800 seconds before now.
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-qint64(p->retentionJours) * 86400);

    QStringList supprimes;
    auto supprimer = [&](const QFileInfo& f) {
        QFile fichier(f.absoluteFilePath());
        // The dump goes before its fingerprint, so a dump that cannot be deleted keeps it. The
        // exception ends the purge, and the files deleted before it stay deleted.
        if (!fichier.remove())
            throw ErreurMetier(QStringLiteral("Suppression impossible de ") + f.fileName() + QStringLiteral(" : ")
                               + fichier.errorString());
        QFile::remove(cheminEmpreinte(f.absoluteFilePath()));
        supprimes.append(f.fileName());
    };
    QFileInfoList candidats;
    for (const QFileInfo& f : dossier->entryInfoList(QDir::Files)) {
        // suffix() is what follows the last dot, so "x.sql.sha256" gives "sha256" and is passed
        // over here, as are the restore's lock and marker files.
        const QString extension = f.suffix().toLower();
        if (extension == QLatin1String("log")) {
            if (f.lastModified() < limite)
                supprimer(f);
        } else if (extension == QLatin1String("sql")) {
            // A dump cut short is no backup: it never counts among the three kept.
            if (dumpTermine(f.absoluteFilePath()))
                candidats.append(f);
            else if (f.lastModified() < limite)
                supprimer(f);
        }
    }
    std::stable_sort(candidats.begin(), candidats.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() != b.lastModified() ? a.lastModified() < b.lastModified() : a.fileName() < b.fileName();
    });
    for (qsizetype i = 0; i < candidats.size(); ++i) {
        // Candidates run from oldest to newest, so the first one recent enough ends the loop:
        // those after it are no older. With five complete dumps all past the limit, i = 0 and 1
        // are deleted and i = 2 stops, as three remain.
        if (candidats.size() - i <= 3 || !(candidats[i].lastModified() < limite))
            break;
        supprimer(candidats[i]);
    }
    return supprimes;
}
