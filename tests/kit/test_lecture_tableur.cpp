/*
 * Checks how an import file becomes rows of text and then records keyed by normalised headers, for
 * CSV and for XLSX. Workbooks are built in memory: row markup is wrapped into a sheet, zipped with
 * optional shared strings, then handed to the reader, with small limits where a refusal is wanted.
 * Refusals are compared by their exact message, so a change of wording fails here too. Many cases
 * come in pairs, one input just within a limit and one just past it.
 */
#include "kit/documents/archive_zip.h"
#include "kit/documents/classeur_xlsx.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/documents/tableau_export.h"

#include "core/donnees/erreur_metier.h"
#include "support/base_test.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The shared strings entry is added only when its text is not empty, so a workbook can also be
// built without that part. The sheet is named sheet1.xml by default, the name that annoncerTaille
// is later given to find its headers.
QByteArray classeur(const QString& feuille, const QString& partages = {}, const QString& nomFeuille = u8("xl/worksheets/sheet1.xml"))
{
    EcritureZip zip;
    if (!partages.isEmpty())
        zip.ajouter(u8("xl/sharedStrings.xml"), partages.toUtf8());
    zip.ajouter(nomFeuille, feuille.toUtf8());
    return zip.terminer();
}

QString feuille(const QString& lignes)
{
    return u8("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>") + lignes
        + u8("</sheetData></worksheet>");
}

// Returns a null string when nothing was thrown, so a missing refusal fails the comparison.
// Another exception gets a prefix, which keeps it from passing for a business error with the same
// text.
QString messageErreur(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ErreurMetier& e) {
        return e.message();
    } catch (const std::exception& e) {
        return u8("autre : ") + QString::fromUtf8(e.what());
    }
    return {};
}

// Writes `taille` into the uncompressed-size fields of the entry `nom`, in its
// local header and in the central directory: the entry then claims that size.
void annoncerTaille(QByteArray& zip, const QByteArray& nom, quint32 taille)
{
    // Zip fields are little-endian, low byte first: 200 is written as C8 00 00 00. The four bytes
    // are overwritten in place, so no other offset in the archive moves.
    auto ecrire32 = [&](qsizetype position) {
        for (int i = 0; i < 4; ++i)
            zip[position + i] = char((taille >> (8 * i)) & 0xFF);
    };
    // In a local header the uncompressed size is at byte 22 and the name starts at byte 30.
    // Comparing the name leaves the other entries alone.
    for (qsizetype p = zip.indexOf("PK\x03\x04"); p >= 0; p = zip.indexOf("PK\x03\x04", p + 4))
        if (zip.mid(p + 30, nom.size()) == nom)
            ecrire32(p + 22);
    // The central directory entry has more fields before them: the size is at byte 24 and the name
    // at byte 46. Both copies are changed so that they agree.
    for (qsizetype p = zip.indexOf("PK\x01\x02"); p >= 0; p = zip.indexOf("PK\x01\x02", p + 4))
        if (zip.mid(p + 46, nom.size()) == nom)
            ecrire32(p + 24);
}

} // namespace

TEST(CsvDetecte, Separateur)
{
    // The most frequent separator wins. Here semicolons and commas are equally frequent and the
    // semicolon is kept; in the next sample two commas beat one semicolon, so "c;d" stays one
    // cell.
    EXPECT_EQ(lireCsvDetecte("code;libelle,prix\n1;a,b\n"), (QList<QStringList>{{u8("code"), u8("libelle,prix")}, {u8("1"), u8("a,b")}}));
    EXPECT_EQ(lireCsvDetecte("a,b,c;d\n").first(), (QStringList{u8("a"), u8("b"), u8("c;d")}));
    EXPECT_EQ(lireCsvDetecte("a\tb\tc,d\n").first(), (QStringList{u8("a"), u8("b"), u8("c,d")}));
    EXPECT_EQ(lireCsvDetecte("a\tb,c\n").first(), (QStringList{u8("a"), u8("b,c")}));  // a tie keeps the tab
}

TEST(CsvDetecte, MarqueEtFinsDeLigneWindows)
{
    // The literal is cut after \xBF because a hexadecimal escape takes every hex digit that
    // follows: the C of "Code" would otherwise become part of it.
    const QList<QStringList> lignes = lireCsvDetecte("\xEF\xBB\xBF" "Code;Libell\xC3\xA9\r\nA1;Caf\xC3\xA9\r\n");
    EXPECT_EQ(lignes, (QList<QStringList>{{u8("Code"), u8("Libellé")}, {u8("A1"), u8("Café")}}));
}

TEST(CsvDetecte, GuillemetsEtLignesVides)
{
    // Inside quotes a doubled quote stands for one and a separator is plain text, so "a;""b""" is
    // read as a;"b". The next case shows that a line end within quotes does not end the row
    // either.
    EXPECT_EQ(lireCsvDetecte("x;\"a;\"\"b\"\"\"\n").first(), (QStringList{u8("x"), u8("a;\"b\"")}));
    EXPECT_EQ(lireCsvDetecte("\"deux\nlignes\";z").first(), (QStringList{u8("deux\nlignes"), u8("z")}));
    // Blank lines are kept here, as rows of one cell, and the space is not trimmed. analyserCsv
    // differs: it drops such rows.
    EXPECT_EQ(lireCsvDetecte("\n \n"), (QList<QStringList>{{QString()}, {u8(" ")}}));
    EXPECT_EQ(lireCsvDetecte("a;b"), (QList<QStringList>{{u8("a"), u8("b")}}));  // no final line end
    EXPECT_EQ(lireCsvDetecte("a;\n"), (QList<QStringList>{{u8("a"), QString()}}));
}

TEST(CsvDetecte, HorsUtf8LuEnWindows1252)
{
    // The bytes 80, 9C, 93 and 94 tell Windows-1252 from Latin-1, where they are control
    // characters: here they must give €, œ and the curly quotes.
    const QList<QStringList> lignes = lireCsvDetecte("D\xE9signation;Prix\r\nCaf\xE9 cr\xE8me;1\x80\r\n\x9C" "uf;\x93oui\x94\r\n");
    EXPECT_EQ(lignes, (QList<QStringList>{{u8("Désignation"), u8("Prix")}, {u8("Café crème"), u8("1€")}, {u8("œuf"), u8("“oui”")}}));
    // One bad sequence, even a cut one at the very end, makes the whole file Windows-1252.
    EXPECT_EQ(lireCsvDetecte("Caf\xC3\xA9;Caf\xE9").first(), (QStringList{u8("CafÃ©"), u8("Café")}));
    EXPECT_EQ(lireCsvDetecte("a;Caf\xC3").first(), (QStringList{u8("a"), u8("CafÃ")}));
    // Windows-1252 gives no character to the byte 81; it comes through as U+0081 rather than being
    // lost or refused.
    EXPECT_EQ(lireCsvDetecte("a\x81;\xFF").first(), (QStringList{u8("a") + QChar(0x81), u8("ÿ")}));
    // The fallback also has to work through the import path: the header must be decoded before its
    // accent can be removed to give the key "designation".
    const QList<EnregistrementImport> r = lireFichierImport("D\xE9signation;Prix\nCaf\xE9;1\n", u8("produits.csv"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value(u8("designation")), u8("Café"));
}

TEST(CsvDetecte, NombreDeCellulesBorne)
{
    const QString refus = u8("Fichier refusé : plus de %L1 cellules.").arg(cellulesMaxImport);
    // n separators give n + 1 cells; empty lines count as cells too.
    EXPECT_EQ(lireCsvDetecte(QByteArray(cellulesMaxImport - 1, ';')).first().size(), cellulesMaxImport);
    EXPECT_EQ(messageErreur([] { lireCsvDetecte(QByteArray(cellulesMaxImport, ';')); }), refus);
    // Each line end closes a row of one empty cell, so this reaches one cell more than the limit
    // without a single separator.
    EXPECT_EQ(messageErreur([] { lireCsvDetecte(QByteArray(cellulesMaxImport + 1, '\n')); }), refus);
    // analyserCsv would drop this blank row in the end, yet its cells still count while they are
    // being read.
    EXPECT_EQ(messageErreur([] { analyserCsv(QString(cellulesMaxImport, u';')); }), refus);
}

TEST(AnalyserCsv, VirguleEtLignesBlanches)
{
    // A row goes when all its cells are blank, even if it has separators, as ";;" does. In the
    // next case two commas against one semicolon choose the comma, and the byte order mark does
    // not end up in the first cell.
    EXPECT_TRUE(analyserCsv(u8("\n  \n;;\n")).isEmpty());
    EXPECT_EQ(analyserCsv(u8("\xEF\xBB\xBF" "a,b;c,d\n\n1,2;3,4")),
              (QList<QStringList>{{u8("a"), u8("b;c"), u8("d")}, {u8("1"), u8("2;3"), u8("4")}}));
    EXPECT_EQ(analyserCsv(u8("a;b,c\n")).first(), (QStringList{u8("a"), u8("b,c")}));
}

TEST(EcrireCsv, GuillemetsSansFinDeLigne)
{
    const QList<QStringList> lignes{{u8("a;b"), u8("dit \"oui\""), u8("x")}, {u8("deux\nlignes"), QString()}};
    const QString texte = ecrireCsv(lignes);
    // Quotes are put only around cells that need them, for a separator, a quote or a line end. The
    // final semicolon is the empty last cell, and no line end follows it.
    EXPECT_EQ(texte, u8("\"a;b\";\"dit \"\"oui\"\"\";x\n\"deux\nlignes\";"));
    EXPECT_EQ(analyserCsv(texte), (QList<QStringList>{{u8("a;b"), u8("dit \"oui\""), u8("x")}, {u8("deux\nlignes"), QString()}}));
}

TEST(NormaliserEntete, Cas)
{
    // Accents and case go, spaces and hyphens become underscores, and what would stand at either
    // end is dropped. "Code-barres*" and " code barres " thus give the same key, while "***" gives
    // an empty name.
    const QList<QPair<QString, QString>> cas{
        {u8("Prix de vente TTC"), u8("prix_de_vente_ttc")}, {u8("codebarre*"), u8("codebarre")},
        {u8("Quantité en stock"), u8("quantite_en_stock")}, {u8("Code-barres*"), u8("code_barres")},
        {u8(" code barres "), u8("code_barres")},           {u8("ÑÝÅ ôÿ"), u8("nya_oy")},
        {u8("***"), QString()},
    };
    for (const auto& [entete, attendu] : cas)
        EXPECT_EQ(normaliserEntete(entete), attendu) << entete.toStdString();
}

TEST(DecoderEntitesXml, UnSeulNiveau)
{
    // The text is decoded in a single pass: "&amp;amp;" becomes "&amp;" and that result is not
    // decoded again. A second pass would turn data that merely looks like an entity into something
    // else.
    EXPECT_EQ(decoderEntitesXml(u8("&amp;amp;")), u8("&amp;"));
    EXPECT_EQ(decoderEntitesXml(u8("&amp;lt;")), u8("&lt;"));
    EXPECT_EQ(decoderEntitesXml(u8("&amp;#10;")), u8("&#10;"));
    EXPECT_EQ(decoderEntitesXml(u8("&lt;a&gt; &quot;&apos; &#233;&#xE9;&#XE9;")), u8("<a> \"' ééé"));
    // U+1F600 lies beyond the 16-bit range, so a QString holds it as two units; this checks that
    // the surrogate pair is built.
    EXPECT_EQ(decoderEntitesXml(u8("un&#10;deux&#x1F600;")), u8("un\ndeux") + QString::fromUcs4(U"\U0001F600", 1));
    // What is no entity stays as written.
    EXPECT_EQ(decoderEntitesXml(u8("A & B; &#xD800; &#0; &#; &#x; &#+12; &nbsp; &#12a; &#00000000065; &")),
              u8("A & B; &#xD800; &#0; &#; &#x; &#+12; &nbsp; &#12a; &#00000000065; &"));
    EXPECT_TRUE(estFeuilleXlsx(u8("xl/worksheets/sheet12.xml")));
    EXPECT_FALSE(estFeuilleXlsx(u8("xl/worksheets/_rels/sheet1.xml.rels")));
    const QRegularExpressionMatch m = QRegularExpression(u8("<v>(.*?)</v>")).match(u8("<v>42</v>"));
    EXPECT_EQ(premierGroupe(m), u8("42"));
}

TEST(FichierImport, EnregistrementsCsv)
{
    // "Prix" and "prix" normalise to the same key and the first column wins, so 10 is kept and 99
    // dropped. The "x" stands under an empty header and is ignored, and the row of blanks gives no
    // record.
    const QByteArray csv = "Code-barres*;Prix;prix;D\xC3\xA9signation;\n"
                           "123; 10 ;99;Caf\xC3\xA9;x\n"
                           " ; ;;\n"
                           "456\n";
    const QList<EnregistrementImport> r = lireFichierImport(csv, u8("produits.csv"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0], (EnregistrementImport{{u8("code_barres"), u8("123")}, {u8("prix"), u8("10")}, {u8("designation"), u8("Café")}}));
    // The short row still has every key, with an empty value for each cell it lacks.
    EXPECT_EQ(r[1], (EnregistrementImport{{u8("code_barres"), u8("456")}, {u8("prix"), QString()}, {u8("designation"), QString()}}));
    EXPECT_TRUE(lireFichierImport(QByteArray(), u8("vide.txt")).isEmpty());
}

TEST(FichierImport, ClasseurEcritParLExport)
{
    // Round trip from the exporter to the reader. "0001" is written as text and keeps its zeros,
    // the numbers come back as plain digits with a point, and the spaces around "Thé" are trimmed.
    // The upper-case extension must be recognised too.
    TableauExport modele;
    modele.titre = u8("Modèle produits");
    modele.entetes = {u8("Code-barres*"), u8("Désignation"), u8("Prix de vente")};
    modele.lignes = {{u8("0001"), u8("Crème"), 1500}, {u8("0002"), u8("  Thé  "), 2.5}};
    const QList<EnregistrementImport> r = lireFichierImport(genererXlsxTableau(modele), u8("PRODUITS.XLSX"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].value(u8("code_barres")), u8("0001"));
    EXPECT_EQ(r[0].value(u8("prix_de_vente")), u8("1500"));
    EXPECT_EQ(r[1].value(u8("designation")), u8("Thé"));
    EXPECT_EQ(r[1].value(u8("prix_de_vente")), u8("2.5"));
}

TEST(FichierImport, TypeEtTaille)
{
    // The file name decides the format: the same bytes would be a valid CSV, but ".xls" and a name
    // without extension are refused.
    EXPECT_EQ(messageErreur([] { lireFichierImport("a;b", u8("produits.xls")); }), u8("Format accepté : Excel (.xlsx) ou CSV."));
    EXPECT_EQ(messageErreur([] { lireLignesTableur("a;b", u8("produits")); }), u8("Format accepté : Excel (.xlsx) ou CSV."));
    // The limit itself passes (these bytes are no workbook), one byte more is refused.
    QByteArray octets(tailleMaxFichierImport, ' ');
    EXPECT_EQ(messageErreur([&] { lireLignesTableur(octets, u8("gros.xlsx")); }), u8("Aucune feuille trouvée dans le fichier Excel."));
    octets.append(' ');
    EXPECT_EQ(messageErreur([&] { lireFichierImport(octets, u8("gros.csv")); }), u8("Fichier trop volumineux (100 Mo maximum)."));
}

TEST(ClasseurXlsx, PlacementDesCellules)
{
    // Five items, numbered from 0: "zéro", "riche texte" joined from its two runs, a text with one
    // level of entities left, an empty one and "quatre". Row 2 below asks for index 7 and for "x",
    // which match no item and give empty cells.
    const QString partages = u8("<sst><si><t>zéro</t></si><si><r><t>riche </t></r><r><t xml:space=\"preserve\">texte</t></r></si>"
                                "<si><t>a &amp;amp; b</t></si><si><t/></si><si><t>quatre</t></si></sst>");
    const QString lignes = u8(
        "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"D1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"2\"><c t=\"s\"><v>2</v></c><c><v>2.5</v></c><c t=\"s\"><v>7</v></c><c t=\"s\"><v>x</v></c></row>"
        "<row r=\"3\"/>"
        "<row r=\"5\"><c r=\"A5\" t=\"b\"><v>1</v></c><c r=\"B5\" s=\"3\"><v>45292</v></c><c r=\"C5\" t=\"inlineStr\"><is><t>en ligne</t></is></c>"
        "<c r=\"b5\"><v>bas</v></c><c r=\"B5\"><v>remplace</v></c><c r=\"E5\" t=\"str\"><f>A1</f><v>calc</v></c><c r=\"F5\"/></row>");
    const QList<QStringList> r = lireClasseurXlsx(classeur(feuille(lignes), partages));
    // Rows follow one another as written: the jump from r="3" to r="5" adds no row 4, while the
    // empty row 3 keeps its place.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0], (QStringList{QString(), u8("zéro"), QString(), u8("riche texte")}));
    EXPECT_EQ(r[1], (QStringList{u8("a &amp; b"), u8("2.5"), QString(), QString()}));
    EXPECT_TRUE(r[2].isEmpty());
    // Trace of the last row: 45292 goes to B and is then replaced by the second B5. The lower-case
    // "b5" is not taken as a reference, so "bas" follows C5 into column D.
    EXPECT_EQ(r[3], (QStringList{u8("1"), u8("remplace"), u8("en ligne"), u8("bas"), u8("calc"), QString()}));
}

TEST(ClasseurXlsx, TextesVidesEtReferencesNumeriques)
{
    // Empty items keep their place; phonetic runs are no part of the text.
    const QString partages = u8("<sst><si><t>a</t></si><si/><si><t/></si><si><r><t/></r><r><t>b</t></r></si>"
                                "<si><t>ligne&#10;deux &#xE9;&#233;</t></si><si><t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh></si>"
                                "<si><t><![CDATA[<x> & y]]></t></si></sst>");
    QString cellules;
    // One cell for each shared item, in order. If an empty item were skipped, the later indexes
    // would shift and cell 1 would show "b".
    for (int i = 0; i < 7; ++i)
        cellules += u8("<c t=\"s\"><v>%1</v></c>").arg(i);
    const QString lignes = u8("<row>") + cellules + u8("</row><row><c t=\"inlineStr\"><is><t>en&#10;ligne</t></is></c><c><v>&#49;2</v></c></row>");
    const QList<QStringList> r = lireClasseurXlsx(classeur(feuille(lignes), partages));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0], (QStringList{u8("a"), QString(), QString(), u8("b"), u8("ligne\ndeux éé"), u8("漢字"), u8("<x> & y")}));
    EXPECT_EQ(r[1], (QStringList{u8("en\nligne"), u8("12")}));
}

TEST(ClasseurXlsx, XmlRefuse)
{
    const QString illisible = u8("Fichier Excel illisible.");
    // No document type (its entities could expand without end), no broken XML.
    const QString dtd = u8("<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaa\">]>") + feuille(u8("<row><c><v>&a;</v></c></row>"));
    // The document is refused for its DOCTYPE alone, although the entity is small and harmless to
    // expand.
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(classeur(dtd)); }), illisible);
    EXPECT_EQ(messageErreur([] { lireClasseurXlsx(classeur(feuille(u8("<row><c><v>1</c></row>")))); }), illisible);
}

TEST(ClasseurXlsx, CeQuIlConstruitEstBorne)
{
    LimitesXlsx limites;
    limites.texte = 1000;
    // 997 characters pass a limit of 1000 while 999 are refused below, so the limit covers a
    // little more than the text itself.
    const QString long1000 = QString(1000 - 3, u'x');
    // The bytes between two tags are counted: "<t>" ends just before them.
    EXPECT_EQ(lireClasseurXlsx(classeur(feuille(u8("<row><c t=\"s\"><v>0</v></c></row>")), u8("<sst><si><t>") + long1000 + u8("</t></si></sst>")), limites)
                  .first().first().size(), 997);
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(classeur(feuille(u8("<row/>")), u8("<sst><si><t>") + long1000 + u8("xx</t></si></sst>")), limites); }),
              u8("Fichier Excel refusé : un texte du classeur dépasse 1000 octets."));

    limites = LimitesXlsx{};
    limites.caracteres = 10;
    // 6 + 5 = 11 characters against a limit of 10: the count runs over the whole sheet, not cell
    // by cell. The next case reaches 11 with shared strings that no cell uses.
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(classeur(feuille(u8("<row><c><v>123456</v></c><c><v>12345</v></c></row>"))), limites); }),
              u8("Fichier Excel refusé : plus de %L1 caractères de texte.").arg(10));
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(classeur(feuille(u8("<row/>")), u8("<sst><si><t>123456</t></si><si><t>12345</t></si></sst>")), limites); }),
              u8("Fichier Excel refusé : plus de %L1 caractères de texte.").arg(10));

    // Shared strings, rows and cells all count as cells.
    limites = LimitesXlsx{};
    limites.cellules = 10;
    const QString refus = u8("Fichier Excel refusé : plus de %L1 cellules.").arg(10);
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(classeur(feuille(u8("<row/>")), u8("<sst>") + u8("<si/>").repeated(11) + u8("</sst>")), limites); }), refus);
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(classeur(feuille(u8("<row/>").repeated(11))), limites); }), refus);
    EXPECT_EQ(lireClasseurXlsx(classeur(feuille(u8("<row/>").repeated(10))), limites).size(), 10);
    // Ten rows of one cell pass, so a row and its first cell count once, not twice. Below, six
    // rows of two cells make 12 and are refused.
    EXPECT_EQ(lireClasseurXlsx(classeur(feuille(u8("<row><c><v>1</v></c></row>").repeated(10))), limites).size(), 10);
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(classeur(feuille(u8("<row><c><v>1</v></c><c><v>2</v></c></row>").repeated(6))), limites); }), refus);
}

TEST(FichierImport, EnregistrementsBornes)
{
    // 2 001 header columns and 1 000 rows of one cell each: a small file whose
    // records would hold two million cells and more.
    QByteArray csv;
    for (int i = 0; i <= 2000; ++i)
        csv += "col" + QByteArray::number(i) + ';';
    csv += '\n';
    // As written the file has 2 002 + 1 000 = 3 002 cells. It is the records, each with all 2 001
    // named columns, that go past the limit.
    for (int i = 0; i < 1000; ++i)
        csv += QByteArray::number(i) + '\n';
    EXPECT_EQ(messageErreur([&] { lireFichierImport(csv, u8("large.csv")); }),
              u8("Fichier refusé : plus de %L1 cellules.").arg(cellulesMaxImport));
    // Blank rows and nameless columns do not count.
    QByteArray etroit = "a;;b\n";
    // Every pass adds one filled row and one blank one, so 2 000 rows give 1 000 records.
    for (int i = 0; i < 1000; ++i)
        etroit += QByteArray::number(i) + "\n;\n";
    EXPECT_EQ(lireFichierImport(etroit, u8("etroit.csv")).size(), 1000);
}

TEST(ClasseurXlsx, ChoixDeLaFeuille)
{
    EcritureZip zip;
    // sheet10 is chosen although sheet2 was added first and has the lower number. The result
    // agrees with comparing names as text, where "1" comes before "2".
    zip.ajouter(u8("xl/worksheets/sheet2.xml"), feuille(u8("<row><c><v>deux</v></c></row>")).toUtf8());
    zip.ajouter(u8("xl/worksheets/sheet10.xml"), feuille(u8("<row><c><v>dix</v></c></row>")).toUtf8());
    EXPECT_EQ(lireClasseurXlsx(zip.terminer()), (QList<QStringList>{{u8("dix")}}));

    EcritureZip sansFeuille;
    sansFeuille.ajouter(u8("xl/workbook.xml"), "<workbook/>");
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(sansFeuille.terminer()); }), u8("Aucune feuille trouvée dans le fichier Excel."));
}

TEST(ClasseurXlsx, FichiersQuiNeSontPasDesClasseurs)
{
    // Bytes that are no zip archive get the same message as an archive without a sheet.
    EXPECT_EQ(messageErreur([] { lireClasseurXlsx(QByteArray()); }), u8("Aucune feuille trouvée dans le fichier Excel."));
    EXPECT_EQ(messageErreur([] { lireClasseurXlsx("code;prix\n1;2\n"); }), u8("Aucune feuille trouvée dans le fichier Excel."));
    // An end record whose directory points nowhere.
    QByteArray casse = classeur(feuille(u8("<row><c><v>1</v></c></row>")));
    // The end record closes the archive, hence the search from the end. Its bytes 16 to 19 hold
    // the offset of the central directory, and 7F in all four points far beyond these few bytes.
    const qsizetype fin = casse.lastIndexOf("PK\x05\x06");
    ASSERT_GE(fin, 0);
    for (int i = 0; i < 4; ++i)
        casse[fin + 16 + i] = char(0x7F);
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(casse); }), u8("Fichier Excel illisible."));
}

TEST(ClasseurXlsx, BombesDeDecompression)
{
    // A part that really expands past the limit.
    const QString grosse = feuille(u8("<row><c><v>1</v></c></row>") + QString(3 * 1024 * 1024, u' '));
    const QByteArray bombe = classeur(grosse);
    // Makes sure the file itself is small, so that the refusal comes from what it expands to.
    EXPECT_LT(bombe.size(), 64 * 1024);
    LimitesXlsx limites;
    limites.parPartie = 1024 * 1024;
    limites.total = 10 * 1024 * 1024;
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(bombe, limites); }),
              u8("Fichier Excel refusé : une partie du classeur dépasse 1 Mo une fois décompressée."));

    // The same part claiming to be small is stopped at the limit all the same.
    QByteArray menteuse = bombe;
    annoncerTaille(menteuse, "xl/worksheets/sheet1.xml", 200);
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(menteuse, limites); }),
              u8("Fichier Excel refusé : une partie du classeur dépasse 1 Mo une fois décompressée."));

    // With the usual limits, a part claiming 4 Go is refused before decompressing.
    QByteArray annonce = classeur(feuille(u8("<row><c><v>1</v></c></row>")));
    annoncerTaille(annonce, "xl/worksheets/sheet1.xml", 0xF0000000u);
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(annonce); }),
              u8("Fichier Excel refusé : une partie du classeur dépasse 200 Mo une fois décompressée."));

    // Parts within their own limit but too large together.
    const QString partages = u8("<sst><si><t>a</t></si>") + QString(700 * 1024, u' ') + u8("</sst>");
    // Each part is about 700 Ko, under the 1 Mo still set for one part. Together they make about 1
    // 400 Ko: over a total of 1 Mo, under one of 2 Mo.
    const QString feuilleMoyenne = feuille(u8("<row><c t=\"s\"><v>0</v></c></row>") + QString(700 * 1024, u' '));
    limites.total = 1024 * 1024;
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(classeur(feuilleMoyenne, partages), limites); }),
              u8("Fichier Excel refusé : le classeur dépasse 1 Mo une fois décompressé."));
    limites.total = 2 * 1024 * 1024;
    EXPECT_EQ(lireClasseurXlsx(classeur(feuilleMoyenne, partages), limites), (QList<QStringList>{{u8("a")}}));
}

TEST(ClasseurXlsx, ColonnesLointaines)
{
    // Column letters are digits in base 26 counted from A = 1: XFD is 24 × 676 + 6 × 26 + 4 = 16
    // 384, the last column, and XFE is one too far.
    EXPECT_EQ(messageErreur([] { lireClasseurXlsx(classeur(feuille(u8("<row><c r=\"XFE1\"><v>1</v></c></row>")))); }),
              u8("Fichier Excel illisible : colonne « XFE » hors limites."));
    EXPECT_EQ(lireClasseurXlsx(classeur(feuille(u8("<row><c r=\"XFD1\"><v>1</v></c></row>")))).first().size(), 16384);
    // Many rows each reaching the last column.
    QString lignes;
    // The empty cells before XFD count although they are not in the file: six rows make 98 304
    // cells and the seventh passes 100 000.
    for (int i = 0; i < 50; ++i)
        lignes += u8("<row><c r=\"XFD1\"><v>1</v></c></row>");
    LimitesXlsx limites;
    limites.cellules = 100000;
    EXPECT_EQ(messageErreur([&] { lireClasseurXlsx(classeur(feuille(lignes)), limites); }),
              u8("Fichier Excel refusé : plus de %L1 cellules.").arg(100000));
}

TEST(FichierChoisi, AdressesLocalesSeulement)
{
    const QString local = QDir(QDir::tempPath()).filePath(u8("produits.csv"));
    EXPECT_EQ(cheminFichierChoisi(QUrl::fromLocalFile(local)), local);
    EXPECT_FALSE(cheminFichierChoisi(QUrl(u8("https://exemple.test/produits.csv"))).has_value());
    EXPECT_FALSE(cheminFichierChoisi(QUrl()).has_value());
}
