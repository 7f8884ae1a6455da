/*
 * Helpers around files: deletion, generated and cleaned names, relative paths, French dates,
 * opening and free space. They are independent, except that fichierImageLocal resolves its path
 * through cheminSousDossier and then remembers whether the file exists. Failures are told in
 * different ways: supprimerFichier throws, the two path functions return nullopt, ouvrirDocument
 * returns false and espaceLibreDisque -1.
 */
#include "kit/fichiers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QUrl>
#include <chrono>
#include <stdexcept>

void supprimerFichier(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.remove())
        throw std::runtime_error(QStringLiteral("Suppression impossible de « %1 » : %2")
                                     .arg(QDir::toNativeSeparators(chemin), fichier.errorString()).toStdString());
}

QString nomFichierUnique()
{
    // Digits only, so the result can serve as a file name as it is. The random part, below 2^30,
    // makes a clash unlikely between two calls in the same microsecond.
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    return QString::number(qint64(micro)) + QString::number(QRandomGenerator::global()->bounded(1 << 30));
}

namespace {

// A part made of dots and blanks only, with two dots or more, climbs on
// Windows ("..", "...", ".. ").
bool remonte(QStringView partie)
{
    int points = 0;
    for (const QChar c : partie) {
        if (c == u'.')
            ++points;
        else if (c != u' ')
            return false;
    }
    return points >= 2;
}

} // namespace

std::optional<QString> cheminSousDossier(const QString& racine, const QString& relatif)
{
    if (racine.isEmpty() || relatif.isEmpty())
        return std::nullopt;
    QString chemin = relatif;
    chemin.replace(u'\\', u'/');
    // Backslashes are slashes by now, so one test covers both forms of a rooted path. A colon is
    // refused anywhere, which excludes drive prefixes such as C:x.
    if (chemin.startsWith(u'/') || chemin.contains(u':') || QDir::isAbsolutePath(chemin))
        return std::nullopt;
    // Empty and "." parts are dropped, so a/.//b.png keeps a and b.png; a/../b.png is refused
    // rather than simplified.
    QStringList parties;
    for (const QStringView partie : QStringView(chemin).split(u'/', Qt::SkipEmptyParts)) {
        if (remonte(partie))
            return std::nullopt;
        if (partie != u".")
            parties.append(partie.toString());
    }
    if (parties.isEmpty())
        return std::nullopt;
    const QString base = QDir::cleanPath(QDir(racine).absolutePath());
    const QString absolu = QDir::cleanPath(base + u'/' + parties.join(u'/'));
    // The prefix must end with a slash: without it /data2/x would pass for a path under /data. A
    // root such as / already has one.
    if (!absolu.startsWith(base.endsWith(u'/') ? base : base + u'/'))
        return std::nullopt;
    return absolu;
}

std::optional<QString> fichierImageLocal(const QString& relatif, const QString& racine)
{
    const QString chemin = relatif.trimmed();
    if (chemin.isEmpty() || chemin.contains(QLatin1String("..")))
        return std::nullopt;
    const std::optional<QString> absolu = cheminSousDossier(racine, chemin);
    if (!absolu)
        return std::nullopt;

    // The first answer for a path, found or not, is kept for the life of the process. The mutex
    // guards the shared hash and stays held during the disk test.
    static QMutex verrou;
    static QHash<QString, bool> existe;
    QMutexLocker garde(&verrou);
    auto it = existe.constFind(*absolu);
    if (it == existe.constEnd())
        it = existe.insert(*absolu, QFileInfo(*absolu).isFile());
    if (!it.value())
        return std::nullopt;
    return absolu;
}

QString formaterDateFr(const QString& date, bool avecHeure)
{
    if (date.size() < 10)
        return {};
    // Characters are taken by position and not checked: 2024-03-05 14:30:00 gives 05/03/2024,
    // followed by 14:30 with avecHeure.
    QString texte = date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4);
    if (avecHeure && date.size() >= 16)
        texte += u' ' + date.mid(11, 5);
    return texte;
}

QString formaterDateFr(const std::optional<QString>& date, bool avecHeure)
{
    return date ? formaterDateFr(*date, avecHeure) : QString();
}

QString assainirNomFichier(const QString& nom)
{
    QString resultat;
    resultat.reserve(nom.size());
    for (const QChar c : nom) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"<>:\"/\\|?*").contains(c))
            resultat.append(u'_');
        else
            resultat.append(c);
    }
    resultat = resultat.trimmed();
    while (resultat.endsWith(u'.') || resultat.endsWith(u' '))
        resultat.chop(1);
    // The limit is 200 UTF-16 units, or 199 when the cut would split a surrogate pair.
    if (resultat.size() > 200)
        resultat.truncate(resultat.at(199).isHighSurrogate() ? 199 : 200);
    // Windows reserves device names whatever their case or extension, so the part before the first
    // dot is compared: con.txt becomes _con.txt.
    const QString souche = resultat.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList reserves{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    const bool port = souche.size() == 4 && (souche.startsWith(QLatin1String("COM")) || souche.startsWith(QLatin1String("LPT")))
        && souche.at(3) >= u'0' && souche.at(3) <= u'9';
    if (reserves.contains(souche) || port)
        resultat.prepend(u'_');
    // A lone "_" is what remains of a name such as "?", and is treated like an empty one.
    if (resultat.isEmpty() || resultat == QLatin1String("_"))
        return QStringLiteral("fichier");
    return resultat;
}

bool ouvrirDocument(const QString& chemin)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

qint64 espaceLibreDisque(const QString& chemin)
{
    const QStorageInfo volume(chemin);
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}
