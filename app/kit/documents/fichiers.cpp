/*
 * Turns stored or typed text into usable file paths and names, rewrites date texts, and deletes,
 * opens and measures files. Pictures pass through cheminSousDossier, which confines a path to its
 * root, before their existence is looked up. File names are cut by debutEnOctets and share the
 * device name test with the paths. The one state kept between calls is the existence table in
 * fichierImageLocal, held under a mutex.
 */
#include "kit/documents/fichiers.h"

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
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    // The random part separates two names drawn in the same microsecond. Its length varies and
    // nothing divides the two numbers, so the time cannot be cut back out by position.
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
    // A lone "." does not climb and is dropped later by cheminSousDossier. "a.." never gets here,
    // since its letter already returned false.
    return points >= 2;
}

// Windows opens a device for these names, whatever the extension.
bool estNomDePeripherique(const QString& nom)
{
    // Only the text before the first dot counts, without its blanks: "nul.tar.gz" gives "NUL" and
    // "con .txt" gives "CON".
    const QString souche = nom.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList reserves{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (reserves.contains(souche))
        return true;
    // Exactly one character must follow COM or LPT, so "COM1" goes on to the digit test while
    // "COM10" and "COM" are ordinary names.
    if (souche.size() != 4 || !(souche.startsWith(QLatin1String("COM")) || souche.startsWith(QLatin1String("LPT"))))
        return false;
    const QChar chiffre = souche.at(3);
    return (chiffre >= u'0' && chiffre <= u'9') || chiffre == u'\u00B9' || chiffre == u'\u00B2' || chiffre == u'\u00B3';
}

} // namespace

QString debutEnOctets(const QString& texte, qsizetype octets)
{
    qsizetype total = 0;
    qsizetype i = 0;
    while (i < texte.size()) {
        // A surrogate pair is read as one character of 4 bytes and 2 QChars, which keeps the cut
        // from falling between its halves. With "aéb" and a limit of 2, "a" makes 1, "é" would
        // make 3, and the result is "a".
        const char32_t c = texte.at(i).isHighSurrogate() && i + 1 < texte.size() ? QChar::surrogateToUcs4(texte.at(i), texte.at(i + 1))
                                                                                  : texte.at(i).unicode();
        const int taille = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (total + taille > octets)
            break;
        total += taille;
        i += c >= 0x10000 ? 2 : 1;
    }
    return texte.left(i);
}

std::optional<QString> cheminSousDossier(const QString& racine, const QString& relatif)
{
    if (racine.isEmpty() || relatif.isEmpty())
        return std::nullopt;
    QString chemin = relatif;
    // Done before the checks, so that they and the split have a single separator to deal with.
    chemin.replace(u'\\', u'/');
    if (chemin.startsWith(u'/') || chemin.contains(u':') || chemin.contains(QChar(0)) || QDir::isAbsolutePath(chemin))
        return std::nullopt;
    QStringList parties;
    for (const QStringView partie : QStringView(chemin).split(u'/', Qt::SkipEmptyParts)) {
        if (remonte(partie) || estNomDePeripherique(partie.toString()))
            return std::nullopt;
        if (partie != u".")
            parties.append(partie.toString());
    }
    // A path such as "./" names the root itself, which is not a file under it.
    if (parties.isEmpty())
        return std::nullopt;
    const QString base = QDir::cleanPath(QDir(racine).absolutePath());
    const QString absolu = QDir::cleanPath(base + u'/' + parties.join(u'/'));
    // The slash added to the base matters: without it "/data/files2/a" would pass as being under
    // "/data/files". A base that already ends with one is a root such as "C:/".
    if (!absolu.startsWith(base.endsWith(u'/') ? base : base + u'/'))
        return std::nullopt;
    return absolu;
}

std::optional<QString> fichierImageLocal(const QString& relatif, const QString& racine)
{
    const QString chemin = relatif.trimmed();
    // Stricter than cheminSousDossier, which would accept "a..b.png": here two dots in a row are
    // refused wherever they stand.
    if (chemin.isEmpty() || chemin.contains(QLatin1String("..")))
        return std::nullopt;
    const std::optional<QString> absolu = cheminSousDossier(racine, chemin);
    if (!absolu)
        return std::nullopt;

    static QMutex verrou;
    static QHash<QString, bool> existe;
    // Held until the return, because an insertion by another thread could move the entries while
    // the iterator is being read. A missing file is remembered just as a found one is.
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
    // Takes the day at 8, the month at 5 and the year at 0; the characters between them are not
    // looked at, so a "T" before the time works as well as a blank.
    QString texte = date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4);
    if (avecHeure && date.size() >= 16)
        texte += u' ' + date.mid(11, 5);
    return texte;
}

QString formaterDateFr(const std::optional<QString>& date, bool avecHeure)
{
    return date ? formaterDateFr(*date, avecHeure) : QString();
}

QString formaterDateJjMmAaaa(const QString& date)
{
    const QStringList parties = date.split(u'-');
    if (parties.size() != 3)
        return date;
    return parties[2] + u'/' + parties[1] + u'/' + parties[0];
}

namespace {

// Marks that reorder what is shown (a name "facture\u202Efdp.exe" shows as
// "factureexe.pdf").
bool estControleBidi(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString sansPointsNiBlancsFinaux(QString texte)
{
    while (texte.endsWith(u'.') || texte.endsWith(u' '))
        texte.chop(1);
    return texte;
}

} // namespace

QString assainirNomFichier(const QString& nom)
{
    QString resultat;
    resultat.reserve(nom.size());
    // Going by code point keeps a surrogate pair whole instead of testing its halves separately.
    for (const char32_t c : nom.toUcs4()) {
        if (estControleBidi(c))
            continue;
        // The test below 0x80 comes before QChar(c), which holds 16 bits only. "a/b:c" becomes
        // "a_b_c".
        if (c < 0x20 || c == 0x7F || (c < 0x80 && QStringView(u"<>:\"/\\|?*").contains(QChar(c))))
            resultat.append(u'_');
        else
            resultat.append(QString::fromUcs4(&c, 1));
    }
    resultat = sansPointsNiBlancsFinaux(resultat.trimmed());
    // 255 bytes at most, the extension kept when it is a short one.
    if (resultat.toUtf8().size() > octetsNomFichierMax) {
        const qsizetype point = resultat.lastIndexOf(u'.');
        // The extension counts with its dot, 16 QChars at most. A dot in first place starts no
        // extension, so the name ".abc" is all stem.
        const QString extension = point > 0 && resultat.size() - point <= 16 ? resultat.mid(point) : QString();
        const QString souche = resultat.left(resultat.size() - extension.size());
        // Only the stem is shortened: 300 letters and ".pdf" keep 251 letters plus 4 bytes, 255 in
        // all. Dots or blanks bared by the cut are dropped before the extension goes back on.
        resultat = sansPointsNiBlancsFinaux(debutEnOctets(souche, octetsNomFichierMax - extension.toUtf8().size())) + extension;
    }
    if (estNomDePeripherique(resultat))
        resultat.prepend(u'_');
    // A lone "_" is what a single forbidden character such as "?" leaves, and says no more than an
    // empty name.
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
    // Keeps an unknown volume apart from a full one, which gives 0.
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}
