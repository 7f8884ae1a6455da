/*
 * Writes a table as a landscape Word document: a bold title, an optional subtitle, then a bordered
 * table with a bold header row. The main part is streamed to a temporary file, and the archive
 * picks it up by name beside the two small parts that declare it and link to it.
 */
#include "kit/documents/archive_zip.h"
#include "kit/documents/flux_utf8.h"
#include "kit/documents/paquet_openxml.h"
#include "kit/documents/tableau_export.h"

#include <QDir>
#include <QTemporaryFile>
#include <stdexcept>

namespace {

void celluleDocx(SortieUtf8& f, const QString& texte, bool entete)
{
    // Word expects at least one paragraph in a table cell, so an empty text still gets one. The
    // "preserve" attribute keeps leading and trailing spaces.
    f << "<w:tc><w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/></w:tcPr><w:p><w:r>";
    if (entete)
        f << "<w:rPr><w:b/></w:rPr>";
    f << "<w:t xml:space=\"preserve\">" << echapperXml(texte) << "</w:t></w:r></w:p></w:tc>";
}

void ecrireDocument(SortieUtf8& f, const TableauExport& tableau)
{
    f << declarationXml
      << "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
         "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr><w:t xml:space=\"preserve\">"
      << echapperXml(tableau.titre) << "</w:t></w:r></w:p>";
    if (!tableau.sousTitre.isEmpty())
        f << "<w:p><w:r><w:t xml:space=\"preserve\">" << echapperXml(tableau.sousTitre) << "</w:t></w:r></w:p>";
    f << "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:tblBorders>"
         "<w:top w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>"
         "<w:left w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>"
         "<w:bottom w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>"
         "<w:right w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>"
         "<w:insideH w:val=\"single\" w:sz=\"4\" w:color=\"CCCCCC\"/>"
         "<w:insideV w:val=\"single\" w:sz=\"4\" w:color=\"CCCCCC\"/>"
         "</w:tblBorders></w:tblPr>";
    // The table grid is required by the format: equal shares of the text
    // width of an A4 landscape page with the default margins of 1440.
    qsizetype colonnes = tableau.entetes.size();
    // A row may hold more values than there are headers, so the longest one sets the number of
    // grid columns.
    for (const QVariantList& ligne : tableau.lignes)
        colonnes = std::max(colonnes, ligne.size());
    f << "<w:tblGrid>";
    // In twentieths of a point, rounded down: 3 columns share 16838 - 2880 = 13958, so 4652 each.
    // The test avoids dividing by zero for a table without columns.
    const QString largeur = QString::number(colonnes > 0 ? (16838 - 2 * 1440) / colonnes : 0);
    for (qsizetype n = 0; n < colonnes; ++n)
        f << u"<w:gridCol w:w=\"" << largeur << u"\"/>";
    f << "</w:tblGrid>";

    f << "<w:tr>";
    for (const QString& entete : tableau.entetes)
        celluleDocx(f, entete, true);
    f << "</w:tr>";
    for (const QVariantList& ligne : tableau.lignes) {
        f << "<w:tr>";
        // A row shorter than the grid gets only its own cells, without padding.
        for (const QVariant& valeur : ligne)
            celluleDocx(f, texteCellule(valeur), false);
        f << "</w:tr>";
    }
    f << "</w:tbl><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr></w:body></w:document>";
    f.vider();
}

} // namespace

void ecrireDocxTableau(const TableauExport& tableau, QIODevice& sortie)
{
    // Kept in a variable until the function ends, because the archive reads the file only in
    // `terminer`.
    const auto document = ecrirePartieTemporaire(QStringLiteral("corvelle-document-XXXXXX.xml"),
                                                 [&](SortieUtf8& f) { ecrireDocument(f, tableau); });

    EcritureZip zip;
    // The part name has a leading slash in the content types but none as an archive entry; both
    // mean the same part.
    zip.ajouter(QStringLiteral("[Content_Types].xml"),
                typesContenuOpenXml({{QStringLiteral("/word/document.xml"),
                                      QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")}})
                    .toUtf8());
    zip.ajouter(QStringLiteral("_rels/.rels"), lienPrincipalOpenXml(QStringLiteral("word/document.xml")).toUtf8());
    zip.ajouterFichier(QStringLiteral("word/document.xml"), document->fileName());
    zip.terminer(sortie);
}
