/*
 * Produces Office Open XML workbooks in two ways. One streams a single sheet to a temporary file,
 * then zips it with the small fixed parts onto a device. The other builds a workbook of several
 * sheets in memory as pairs of part name and content, and returns them without zipping. Both write
 * texts inline in their cells, so neither needs a shared string part. Within a package, the part
 * names, relationship ids and style positions must agree from one part to another.
 */
#include "kit/documents/archive_zip.h"
#include "kit/documents/flux_utf8.h"
#include "kit/documents/paquet_openxml.h"
#include "kit/documents/tableau_export.h"

#include <QBuffer>
#include <QDir>
#include <QLocale>
#include <QTemporaryFile>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

// A decimal as a number cell holds it: 15.0 stays "15.0".
QString texteDecimalClasseur(double d)
{
    // Whole values are written digit by digit below 1e21. The qint64 route stops at 9.2e18, just
    // under the type's limit of about 9.22e18, because converting a larger double would be
    // undefined.
    if (d == std::trunc(d) && std::fabs(d) < 1e21)
        return (std::fabs(d) < 9.2e18 ? QString::number(qint64(d)) : QString::number(d, 'f', 0)) + QLatin1String(".0");
    // The shortest digits that read back as the same double: 0.1 gives "0.1", and 1e21 gives
    // "1e+21".
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Used both to estimate column widths and to write the cells, so the two agree. NaN and infinities
// take the text of texteCellule(), and ecrireFeuille() stores them as text cells.
QString texteClasseur(const QVariant& valeur)
{
    if (estDecimalCellule(valeur))
        return std::isfinite(valeur.toDouble()) ? texteDecimalClasseur(valeur.toDouble()) : texteCellule(valeur);
    return valeur.toString();
}

// Excel refuses a sheet named with []:*?/\ or wrapped in apostrophes.
QString nomFeuilleValide(const QString& nom)
{
    QString resultat = nom;
    for (QChar& c : resultat) {
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u'_';
    }
    // Leading apostrophes go before the cut to 31 characters, so they do not use up its length.
    while (resultat.startsWith(u'\''))
        resultat.remove(0, 1);
    qsizetype fin = 31;
    // If the 31st unit opens a surrogate pair, the cut moves to 30 instead of splitting the
    // character.
    if (resultat.size() > fin && resultat.at(fin - 1).isHighSurrogate())
        --fin;
    resultat.truncate(fin);
    // Done after the cut, which may itself leave an apostrophe at the end.
    while (resultat.endsWith(u'\''))
        resultat.chop(1);
    // A name that is blank once escaped is replaced, because a sheet needs a visible name.
    if (echapperXml(resultat).trimmed().isEmpty())
        resultat = QStringLiteral("Feuille1");
    return resultat;
}

// Goes through the rows twice: the column widths have to be known first, since <cols> comes before
// <sheetData> in the sheet. The length check belongs to the first pass, so a bad row throws before
// anything is written to f.
void ecrireFeuille(SortieUtf8& f, const QStringList& entetes, const QList<QVariantList>& lignes)
{
    const qsizetype colonnes = entetes.size();
    QList<qsizetype> largeurs;
    for (const QString& entete : entetes)
        largeurs.append(entete.size());
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QVariantList& ligne = lignes.at(i);
        // Shorter rows are accepted and simply end early. A longer one would index past largeurs
        // and lettres, which have one entry per header.
        if (ligne.size() > colonnes)
            throw std::out_of_range(QStringLiteral("Ligne %1 : %2 cellules pour %3 colonnes.")
                                        .arg(i + 1).arg(ligne.size()).arg(colonnes).toStdString());
        for (qsizetype n = 0; n < ligne.size(); ++n)
            largeurs[n] = std::max(largeurs[n], texteClasseur(ligne.at(n)).size());
    }
    // Computed once for all rows; entry n holds the letters of column n + 1.
    QStringList lettres;
    for (qsizetype n = 1; n <= colonnes; ++n)
        lettres.append(lettresColonne(int(n)));

    // The pane freezes the header row, so scrolling starts at row 2.
    f << declarationXml
      << "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetViews><sheetView workbookViewId=\"0\">"
         "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
         "</sheetView></sheetViews>";
    // The schema requires at least one <col> inside <cols>, so the element is left out for a table
    // without columns.
    if (colonnes > 0) {
        f << "<cols>";
        for (qsizetype n = 0; n < colonnes; ++n) {
            const QString numero = QString::number(n + 1);
            // The width is the longest text's length plus 3: 12 characters give 15.
            f << u"<col min=\"" << numero << u"\" max=\"" << numero << u"\" width=\"" << QString::number(largeurs.at(n) + 3)
              << u"\" customWidth=\"1\"/>";
        }
        f << "</cols>";
    }
    f << "<sheetData><row r=\"1\" ht=\"22\" customHeight=\"1\">";
    for (qsizetype n = 0; n < colonnes; ++n)
        f << u"<c r=\"" << lettres.at(n) << u"1\" t=\"inlineStr\" s=\"1\"><is><t xml:space=\"preserve\">"
          << echapperXml(entetes.at(n)) << u"</t></is></c>";
    f << "</row>";
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        // Row 1 holds the headers and sheet rows count from 1, so index 0 becomes row 2.
        const QString numeroLigne = QString::number(i + 2);
        f << u"<row r=\"" << numeroLigne << u"\">";
        const QVariantList& ligne = lignes.at(i);
        for (qsizetype n = 0; n < ligne.size(); ++n) {
            const QVariant& valeur = ligne.at(n);
            // Only integers and finite decimals become number cells. They carry no style attribute
            // and so take style 0.
            const bool nombre = estEntierCellule(valeur) || (estDecimalCellule(valeur) && std::isfinite(valeur.toDouble()));
            if (nombre)
                f << u"<c r=\"" << lettres.at(n) << numeroLigne << u"\"><v>" << texteClasseur(valeur) << u"</v></c>";
            else
                f << u"<c r=\"" << lettres.at(n) << numeroLigne << u"\" t=\"inlineStr\" s=\"0\"><is><t xml:space=\"preserve\">"
                  << echapperXml(texteClasseur(valeur)) << u"</t></is></c>";
        }
        f << "</row>";
    }
    f << "</sheetData></worksheet>";
    f.vider();
}

} // namespace

// Column letters for a number that starts at 1. There is no letter for zero, hence the numero - 1
// at each step: 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1 gives "A", so "AB". 26 gives "Z", and
// zero or a negative number gives an empty text.
QString lettresColonne(int numero)
{
    QString lettres;
    while (numero > 0) {
        const int reste = (numero - 1) % 26;
        lettres.prepend(QChar(u'A' + reste));
        numero = (numero - 1) / 26;
    }
    return lettres;
}

// sortie is touched only by the final terminer(), so a row with too many cells throws
// std::out_of_range before the output receives anything.
void ecrireXlsx(const QString& nomFeuille, const QStringList& entetes, const QList<QVariantList>& lignes, QIODevice& sortie)
{
    // The sheet, the only large part, goes through a temporary file.
    const auto feuille = ecrirePartieTemporaire(QStringLiteral("corvelle-feuille-XXXXXX.xml"),
                                                [&](SortieUtf8& f) { ecrireFeuille(f, entetes, lignes); });

    const QString dec = QString::fromLatin1(declarationXml);
    EcritureZip zip;
    // The names declared here start with a slash but must otherwise equal the names the parts get
    // in the archive.
    zip.ajouter(QStringLiteral("[Content_Types].xml"),
                typesContenuOpenXml(
                    {{QStringLiteral("/xl/workbook.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")},
                     {QStringLiteral("/xl/worksheets/sheet1.xml"),
                      QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml")},
                     {QStringLiteral("/xl/styles.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml")}})
                    .toUtf8());
    zip.ajouter(QStringLiteral("_rels/.rels"), lienPrincipalOpenXml(QStringLiteral("xl/workbook.xml")).toUtf8());
    zip.ajouter(QStringLiteral("xl/workbook.xml"),
                (dec + QStringLiteral(
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                     "<sheets><sheet name=\"%1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
                           .arg(echapperXml(nomFeuilleValide(nomFeuille)))).toUtf8());
    // rId1 is the id the <sheet> element in workbook.xml points to, so both must change together.
    // The styles are found through their relationship type.
    zip.ajouter(QStringLiteral("xl/_rels/workbook.xml.rels"),
                (dec + QStringLiteral(
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                     "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                     "</Relationships>")).toUtf8());
    // Cells point to cellXfs by position: 0 is plain, 1 is the centred, bold white header on a
    // blue fill. The first two fills are the ones the format reserves, so the header's own fill
    // has index 2. Inserting an entry before an existing one would shift these numbers.
    zip.ajouter(QStringLiteral("xl/styles.xml"),
                (dec + QStringLiteral(
                     "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                     "<fonts count=\"2\">"
                     "<font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
                     "<font><b/><sz val=\"11\"/><color rgb=\"FFFFFFFF\"/><name val=\"Calibri\"/></font>"
                     "</fonts>"
                     "<fills count=\"3\">"
                     "<fill><patternFill patternType=\"none\"/></fill>"
                     "<fill><patternFill patternType=\"gray125\"/></fill>"
                     "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF1E3C72\"/><bgColor indexed=\"64\"/></patternFill></fill>"
                     "</fills>"
                     "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                     "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                     "<cellXfs count=\"2\">"
                     "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                     "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" applyAlignment=\"1\">"
                     "<alignment horizontal=\"center\"/></xf>"
                     "</cellXfs>"
                     "</styleSheet>")).toUtf8());
    // The archive is given only a file name. feuille stays in scope until the function ends, so
    // the temporary file still exists when terminer() runs.
    zip.ajouterFichier(QStringLiteral("xl/worksheets/sheet1.xml"), feuille->fileName());
    zip.terminer(sortie);
}

// Same workbook in memory: the buffer writes directly into octets, and an exception from the other
// overload passes through.
QByteArray ecrireXlsx(const QString& nomFeuille, const QStringList& entetes, const QList<QVariantList>& lignes)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    ecrireXlsx(nomFeuille, entetes, lignes, tampon);
    return octets;
}

// The title serves as sheet name when none is given; either one then goes through
// nomFeuilleValide().
void ecrireXlsxTableau(const TableauExport& tableau, QIODevice& sortie)
{
    ecrireXlsx(tableau.nomFeuille.isEmpty() ? tableau.titre : tableau.nomFeuille, tableau.entetes, tableau.lignes, sortie);
}

// Makes a name unique among those in utilises and records it there, so one set must serve all the
// sheets of a workbook. Names are compared in lower case because Excel ignores case between sheet
// names. Two sheets titled "Ventes" become "Ventes" and "Ventes 2".
QString nomFeuilleUnique(const QString& titre, QSet<QString>& utilises)
{
    QString base = titre;
    for (QChar& c : base)
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u' ';
    base.truncate(31);
    QString candidat = base;
    for (int n = 2; utilises.contains(candidat.toLower()); ++n) {
        const QString suffixe = u' ' + QString::number(n);
        // The base is shortened, not the suffix, to stay within 31 characters: a base of 31 with "
        // 2" keeps its first 29. The suffix stays intact, so each new n gives a new candidate.
        candidat = base.size() + suffixe.size() <= 31 ? base + suffixe : base.left(std::max<qsizetype>(0, 31 - suffixe.size())) + suffixe;
    }
    utilises.insert(candidat.toLower());
    return candidat;
}

// Writes a number without an exponent, using the shortest digits that read back as the same
// double: 1e-7 gives "0.0000001". Zero of either sign, NaN and infinities give "0".
QString texteNombreExact(double x)
{
    if (x == 0.0 || !std::isfinite(x))
        return QStringLiteral("0");
    // Large enough for any finite double in fixed notation: the largest has 309 digits, and the
    // smallest need fewer than 350 characters. That is why the error code of to_chars() is not
    // consulted.
    char tampon[400];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::fixed);
    return QString::fromLatin1(tampon, r.ptr - tampon);
}

// One loop over the sheets extends the content types, the workbook and its relationships together,
// so the three lists stay in step. Each sheet's own XML is collected apart and added at the end.
QList<QPair<QString, QString>> partiesClasseurXlsx(const QList<FeuilleXlsx>& feuilles)
{
    const QString dec = QString::fromLatin1(declarationXml);
    const int n = int(feuilles.size());
    QSet<QString> utilises;
    QList<QPair<QString, QString>> types{
        {QStringLiteral("/xl/workbook.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")},
        {QStringLiteral("/xl/styles.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml")}};
    QString classeur = dec
                       + QStringLiteral("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>");
    QString liens = dec + QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    QList<QPair<QString, QString>> parties;
    // i starts at 1 because it serves as sheetId, as relationship number and in the part name; a
    // sheet's three references match through it.
    for (int i = 1; i <= n; ++i) {
        const FeuilleXlsx& feuille = feuilles.at(i - 1);
        types.append({QStringLiteral("/xl/worksheets/sheet%1.xml").arg(i),
                      QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml")});
        classeur += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(echapperXml(nomFeuilleUnique(feuille.titre, utilises))).arg(i);
        liens += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                                "Target=\"worksheets/sheet%1.xml\"/>")
                     .arg(i);
        QString f = dec + QStringLiteral("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
        // Widths come from the caller as they are, and without them the sheet has no <cols>.
        if (!feuille.largeurs.isEmpty()) {
            f += QStringLiteral("<cols>");
            for (int c = 0; c < feuille.largeurs.size(); ++c)
                f += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>").arg(c + 1).arg(feuille.largeurs.at(c));
            f += QStringLiteral("</cols>");
        }
        f += QStringLiteral("<sheetData>");
        for (int r = 0; r < feuille.lignes.size(); ++r) {
            // Unlike the single-sheet path, no header row is added: the first row given is row 1
            // and gets its look from the style of its cells.
            const QString nr = QString::number(r + 1);
            f += QStringLiteral("<row r=\"%1\">").arg(nr);
            const QList<CelluleXlsx>& cellules = feuille.lignes.at(r);
            for (int c = 0; c < cellules.size(); ++c) {
                const CelluleXlsx& x = cellules.at(c);
                const QString ref = lettresColonne(c + 1) + nr;
                // The style goes out as given and must be a position in the cellXfs list below, 0
                // to 4. The escaped text is appended after the last arg(), so a "%1" typed in a
                // cell is not taken for a placeholder.
                if (estDecimalCellule(x.valeur) || estEntierCellule(x.valeur))
                    f += QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>").arg(ref).arg(x.style).arg(texteNombreExact(x.valeur.toDouble()));
                else
                    f += QStringLiteral("<c r=\"%1\" t=\"inlineStr\" s=\"%2\"><is><t xml:space=\"preserve\">").arg(ref).arg(x.style)
                         + echapperXml(x.valeur.toString()) + QStringLiteral("</t></is></c>");
            }
            f += QStringLiteral("</row>");
        }
        f += QStringLiteral("</sheetData></worksheet>");
        parties.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i), f});
    }
    classeur += QStringLiteral("</sheets></workbook>");
    // Sheets use rId1 to rIdn, so the styles take the next number: with two sheets, rId3.
    liens += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                            "Target=\"styles.xml\"/></Relationships>")
                 .arg(n + 1);
    // Positions in cellXfs, which CelluleXlsx styles refer to: 0 plain, 1 bold white on a solid
    // fill, 2 bold, 3 a number with format 3, the built-in thousands format without decimals, and
    // 4 the same in bold.
    const QString styles = dec + QStringLiteral(
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"3\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
        "<font><b/><sz val=\"11\"/><color rgb=\"FFFFFFFF\"/><name val=\"Calibri\"/></font>"
        "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
        "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF2B5D62\"/><bgColor indexed=\"64\"/></patternFill></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"5\">"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\"/>"
        "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
        "<xf numFmtId=\"3\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"3\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\"/>"
        "</cellXfs></styleSheet>");
    // The fixed parts come first, then the sheets in the order given. The names carry no leading
    // slash, unlike those in the content types.
    QList<QPair<QString, QString>> tout{
        {QStringLiteral("[Content_Types].xml"), typesContenuOpenXml(types)},
        {QStringLiteral("_rels/.rels"), lienPrincipalOpenXml(QStringLiteral("xl/workbook.xml"))},
        {QStringLiteral("xl/workbook.xml"), classeur},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), liens},
        {QStringLiteral("xl/styles.xml"), styles}};
    tout << parties;
    return tout;
}

