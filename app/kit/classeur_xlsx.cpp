/*
 * Reads the first worksheet of a zipped workbook into rows of text, using regular expressions
 * rather than an XML parser. Shared strings are loaded first, because the cells refer to them by
 * index. Each cell is then placed by the column letters of its reference, with gaps filled by
 * empty texts. Decompressed bytes and resulting cells are both counted against the caller's
 * limits, and going over either one raises an ErreurMetier.
 */
#include "kit/classeur_xlsx.h"

#include "core/erreur_metier.h"
#include "kit/archive_zip.h"
#include "kit/lecture_tableur.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Excel's last column is XFD (16384).
constexpr qsizetype colonnesMax = 16384;

QString taille(qint64 octets)
{
    // Whole division rounds down: 1572864 bytes read as "1 Mo".
    if (octets >= 1024 * 1024)
        return QStringLiteral("%1 Mo").arg(octets / (1024 * 1024));
    return QStringLiteral("%1 octets").arg(octets);
}

// `point` lets the dot cross line breaks, which element contents may hold.
QRegularExpression motif(const char* texte, bool point)
{
    QRegularExpression re(QString::fromLatin1(texte),
                          point ? QRegularExpression::DotMatchesEverythingOption : QRegularExpression::NoPatternOption);
    re.optimize();
    return re;
}

// Element patterns are lazy so that each match stops at its own closing tag. The "/>" branch in
// row and c matters: without it, an empty cell such as <c r="A1"/> would run on to the next cell's
// </c> and swallow its value. For c, group 1 is the attributes and group 2 the content.
struct Motifs {
    QRegularExpression si = motif(R"re(<si\b[^>]*>(.*?)</si>)re", true);
    QRegularExpression t = motif(R"re(<t\b[^>]*>(.*?)</t>)re", true);
    QRegularExpression row = motif(R"re(<row\b[^>]*?(?:/>|>(.*?)</row>))re", true);
    QRegularExpression c = motif(R"re(<c\b([^>]*?)(?:/>|>(.*?)</c>))re", true);
    QRegularExpression v = motif(R"re(<v>(.*?)</v>)re", true);
    QRegularExpression ref = motif(R"re(\br="([A-Z]+)\d+")re", false);
    QRegularExpression type = motif(R"re(\bt="([^"]*)")re", false);
};

const Motifs& motifs()
{
    static const Motifs m;
    return m;
}

// Texts of every <t> inside, joined without separator, entities decoded.
QString textesJoints(QStringView contenu)
{
    QString texte;
    auto it = motifs().t.globalMatch(contenu);
    while (it.hasNext())
        texte += it.next().capturedView(1);
    return decoderEntitesXml(texte);
}

// Letters are digits in base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28, hence index 27. Testing
// the limit at each letter also keeps a very long reference from overflowing n.
qsizetype indexColonne(QStringView lettres)
{
    qsizetype n = 0;
    for (const QChar c : lettres) {
        n = n * 26 + (c.unicode() - u'A' + 1);
        if (n > colonnesMax)
            throw ErreurMetier(QStringLiteral("Fichier Excel illisible : colonne « %1 » hors limites.").arg(lettres.toString()));
    }
    return n - 1;
}

} // namespace

QList<QStringList> lireClasseurXlsx(const QByteArray& octets, const LimitesXlsx& limites)
{
    const Motifs& m = motifs();
    const LectureZip archive(octets, QStringLiteral("Fichier Excel illisible."));
    const QString tropPartie =
        QStringLiteral("Fichier Excel refusé : une partie du classeur dépasse %1 une fois décompressée.").arg(taille(limites.parPartie));
    const QString tropTotal =
        QStringLiteral("Fichier Excel refusé : le classeur dépasse %1 une fois décompressé.").arg(taille(limites.total));
    qint64 lus = 0;
    // The total is shared by all parts read, so each read may use the smaller of the part limit
    // and what is left. With the default limits, after 150 MB read, 150 MB remain, less than the
    // 200 MB per part, and a refusal then names the total.
    auto lirePartie = [&](const QString& nom) {
        const qint64 reste = limites.total - lus;
        const bool parTotal = reste < limites.parPartie;
        const QByteArray contenu = archive.lire(nom, parTotal ? reste : limites.parPartie, parTotal ? tropTotal : tropPartie);
        lus += contenu.size();
        return QString::fromUtf8(contenu);
    };

    QStringList partages;
    if (archive.contient(QStringLiteral("xl/sharedStrings.xml"))) {
        const QString texte = lirePartie(QStringLiteral("xl/sharedStrings.xml"));
        auto it = m.si.globalMatch(texte);
        while (it.hasNext())
            partages.append(textesJoints(it.next().capturedView(1)));
    }

    QString feuille = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!archive.contient(feuille)) {
        QStringList feuilles;
        for (const QString& nom : archive.noms())
            if (estFeuilleXlsx(nom))
                feuilles.append(nom);
        if (feuilles.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune feuille trouvée dans le fichier Excel."));
        // The order is that of text, so "sheet10.xml" comes before "sheet2.xml".
        std::sort(feuilles.begin(), feuilles.end());
        feuille = feuilles.first();
    }
    const QString texte = lirePartie(feuille);

    QList<QStringList> lignes;
    qint64 cellules = 0;
    auto itLignes = m.row.globalMatch(texte);
    while (itLignes.hasNext()) {
        const QRegularExpressionMatch mLigne = itLignes.next();
        const QStringView contenuLigne = mLigne.capturedView(1);
        QStringList ligne;
        auto itCellules = m.c.globalMatch(contenuLigne);
        while (itCellules.hasNext()) {
            const QRegularExpressionMatch mCellule = itCellules.next();
            const QStringView attributs = mCellule.capturedView(1);
            const QStringView contenu = mCellule.capturedView(2);
            const QStringView lettres = m.ref.match(attributs).capturedView(1);
            const QStringView type = m.type.match(attributs).capturedView(1);

            QString valeur;
            if (type == u"inlineStr") {
                valeur = textesJoints(contenu);
            } else {
                const QStringView v = m.v.match(contenu).capturedView(1);
                if (type == u"s") {
                    bool ok = false;
                    const qlonglong n = v.toLongLong(&ok);
                    // An index that is not a number or lies outside the shared strings leaves the
                    // cell empty instead of failing.
                    if (ok && n >= 0 && n < partages.size())
                        valeur = partages.at(qsizetype(n));
                } else {
                    valeur = decoderEntitesXml(v.toString());
                }
            }

            // A cell without a reference goes right after the previous one.
            const qsizetype index = lettres.isEmpty() ? ligne.size() : indexColonne(lettres);
            if (index >= ligne.size()) {
                // Counted before the row is padded, so a far column is refused before its memory
                // is taken. A cell in column E (index 4) of a row holding 2 cells adds 3.
                cellules += index + 1 - ligne.size();
                if (cellules > limites.cellules)
                    throw ErreurMetier(QStringLiteral("Fichier Excel refusé : plus de %L1 cellules.").arg(limites.cellules));
            }
            while (ligne.size() < index)
                ligne.append(QString());
            // A column that is already filled, by a repeated or out-of-order reference, takes the
            // latest value.
            if (index == ligne.size())
                ligne.append(valeur);
            else
                ligne[index] = valeur;
        }
        // A row without cells is kept as an empty list.
        lignes.append(ligne);
    }
    return lignes;
}
