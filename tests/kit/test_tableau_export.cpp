/*
 * Checks the table exports (CSV, XML, XLSX, DOCX, PDF), from the text of one cell up to the file
 * saved on disk. Most tests start from one shared sample table, call a generator and judge the
 * bytes it returns: by exact comparison for CSV and XML, by unzipping and parsing for the two
 * Office formats, and by running command-line tools on the PDF. The saving tests write into
 * temporary folders that disappear with the test. One of them redirects the download folder
 * through an environment variable, which is shared by the whole process and so has to be put back.
 */
#include "kit/documents/archive_zip.h"
#include "kit/documents/classeur_xlsx.h"
#include "kit/documents/tableau_export.h"

#include "core/donnees/erreur_metier.h"
#include "support/base_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QRegularExpression>
#include <QUrl>
#include <future>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// With the parenthesis, u8("x") is a call to this function; u8"x" would be the language's own
// literal prefix. The explicit decoding gives a QString with the right accents from UTF-8 bytes.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Several tests fix exact bytes, cell references, row counts or column widths taken from this
// table, so a change to any value here has to be carried over to them.
TableauExport tableauVentes()
{
    TableauExport t;
    t.titre = u8("Ventes du jour — Café & Thé");
    t.sousTitre = u8("Période : 01/03/2026 au 05/03/2026");
    t.entetes = {u8("Désignation"), u8("Qté"), u8("Prix"), u8("Remarque")};
    // "=SOMME(A1)", "a;b" and "-remise" are texts, while -4 and -12.5 are numbers. The CSV test
    // relies on the difference: the minus of "-remise" gets an apostrophe, that of the two numbers
    // does not.
    t.lignes = {
        {u8("Crème brûlée"), 3, 15.0, u8("=SOMME(A1)")},
        {u8("Thé à la menthe \"fort\""), 12, 2.5, u8("a;b")},
        {u8("Jus <pressé>"), qlonglong(-4), -12.5, u8("-remise")},
    };
    return t;
}

// The code keeps its -1 when the program could not be started, so a check for 0 fails then too.
struct Sortie {
    int code = -1;
    QString texte;
};

// Runs a program to its end and joins its two output streams, so that a failed check can print
// what the tool said. They are not interleaved by time: the standard output comes first, then the
// errors.
Sortie lancer(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForStarted(10000))
        return {};
    // The exit code has a meaning only once the process has ended, hence the wait, of two minutes
    // at most, before it is read.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())};
}

// Opens the archive afresh for each call, so a test can take one part out of the raw bytes without
// holding a reader.
QByteArray lireEntree(const QByteArray& zip, const QString& nom)
{
    LectureZip archive(zip, QStringLiteral("illisible"));
    return archive.lire(nom, 1 << 28, QStringLiteral("trop"));
}

// Every part of the archive must be well-formed XML.
void verifierXmlBienForme(const QByteArray& zip)
{
    LectureZip archive(zip, QStringLiteral("illisible"));
    // This works because the generated archives hold nothing but XML, the .rels parts included. A
    // picture or another binary part would fail here and need an exception.
    for (const QString& nom : archive.noms()) {
        QXmlStreamReader xml(archive.lire(nom, 1 << 28, QStringLiteral("trop")));
        // On malformed input the reader stores its error and reports atEnd(), so the loop ends in
        // both cases and the error is looked at afterwards.
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << nom.toStdString() << ": " << xml.errorString().toStdString();
    }
}

} // namespace

TEST(TexteCellule, NombresEtTextes)
{
    // A whole double loses its decimal part here, 15.0 giving "15", whereas the workbook cell for
    // the same value reads "15.0".
    EXPECT_EQ(texteCellule(15.0), u8("15"));
    EXPECT_EQ(texteCellule(12.5), u8("12.5"));
    EXPECT_EQ(texteCellule(-0.1), u8("-0.1"));
    EXPECT_EQ(texteCellule(42), u8("42"));
    EXPECT_EQ(texteCellule(qlonglong(-7)), u8("-7"));
    EXPECT_EQ(texteCellule(u8("  texte ")), u8("  texte "));
    // An invalid variant gives an empty text, not "0".
    EXPECT_EQ(texteCellule(QVariant()), QString());
    // Only the presence of an exponent is fixed, so the way its digits are written (1e-9 or 1e-09)
    // stays free.
    EXPECT_TRUE(texteCellule(1e-9).contains(u'e'));
}

TEST(EchapperXml, QuatreCaracteresEtCaracteresInterdits)
{
    // The apostrophe stays as it is: XML needs it escaped only inside attributes delimited by
    // apostrophes, and the export writes its title between double quotes.
    EXPECT_EQ(echapperXml(u8("a&b<c>d\"e'f")), u8("a&amp;b&lt;c&gt;d&quot;e'f"));
    // Controls other than TAB, LF, CR, the two non-characters and lone surrogates are dropped.
    QString brut = u8("x\ty\nz\r");
    brut += QChar(0x01);
    brut += QChar(0x1F);
    brut += QChar(0xFFFE);
    brut += QChar(0xFFFF);
    // The "k" added between the two lone halves matters: side by side, D800 and DC00 would form a
    // valid pair and would no longer test the removal.
    brut += QChar(0xD800);  // lone high
    brut += u8("k");
    brut += QChar(0xDC00);  // lone low
    // In UTF-16 this character is D83D DE00, two QChars. A filter that judged each QChar alone
    // would drop both halves.
    brut += QString::fromUcs4(U"\U0001F600");  // a real pair stays
    EXPECT_EQ(echapperXml(brut), u8("x\ty\nz\rk") + QString::fromUcs4(U"\U0001F600"));
    // What is kept parses back.
    QXmlStreamReader xml(QStringLiteral("<a>%1</a>").arg(echapperXml(brut)));
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError());
}

TEST(NomFichierExport, Souches)
{
    // Accents are stripped, letters lowered, a run of other characters becomes one underscore, and
    // underscores at the ends go: "__Stock / Dépôt 2__" gives "stock_depot_2". When nothing is
    // left, as with "?!* — ..." or an empty title, the stem is "export", so the file still has a
    // name.
    const QList<QPair<QString, QString>> cas = {
        {u8("Liste des employés (Actifs)"), u8("liste_des_employes_actifs")},
        {u8("Ventes du jour"), u8("ventes_du_jour")},
        {u8("ÉTAT Çà Où"), u8("etat_ca_ou")},
        {u8("?!* — ..."), u8("export")},
        {QString(), u8("export")},
        {u8("__Stock / Dépôt 2__"), u8("stock_depot_2")},
    };
    for (const auto& [titre, attendu] : cas)
        EXPECT_EQ(nomFichierExport(titre), attendu) << titre.toStdString();
}

TEST(NomBaliseXml, Entetes)
{
    // Unlike the file stem, a tag name does not turn é into e: the letter becomes an underscore,
    // which is trimmed at the end. "Désignation" gives "d_signation" but "Qté" gives "qt".
    EXPECT_EQ(nomBaliseXml(u8("Désignation")), u8("d_signation"));
    EXPECT_EQ(nomBaliseXml(u8("Qté")), u8("qt"));
    // An XML name may not begin with a digit, hence the "c_" in front. An empty header gets the
    // prefix alone, since a tag needs some name.
    EXPECT_EQ(nomBaliseXml(u8("2e trimestre")), u8("c_2e_trimestre"));
    EXPECT_EQ(nomBaliseXml(QString()), u8("c_"));
}

// Two protections are combined. A text starting with =, +, -, @, TAB or CR gets an apostrophe, so
// that a spreadsheet does not take it for a formula; then a cell holding a separator, a quote or a
// line break is put in quotes. The order shows in "=a;b", where the apostrophe ends up inside the
// quotes.
TEST(CelluleCsv, GardeFormulesEtGuillemets)
{
    // A text that is a plain number with a decimal point escapes the apostrophe: "+5" and "-12.5"
    // pass unchanged. "-12,5" does not count as one, so it gets the apostrophe, and the quotes as
    // well because of its comma.
    const QList<QPair<QVariant, QString>> cas = {
        {u8("=SOMME(A1)"), u8("'=SOMME(A1)")},
        {u8("-remise"), u8("'-remise")},
        {u8("+225 07 00 00 00"), u8("'+225 07 00 00 00")},
        {u8("@cmd"), u8("'@cmd")},
        {u8("-12,5"), u8("\"'-12,5\"")},
        {u8("+5"), u8("+5")},
        {u8("-12.5"), u8("-12.5")},
        {u8("1e5"), u8("1e5")},
        {-12.5, u8("-12.5")},
        {u8("\tcmd"), u8("\"'\tcmd\"")},
        {u8("\r=1"), u8("\"'\r=1\"")},
        {u8("a;b"), u8("\"a;b\"")},
        {u8("dit \"oui\""), u8("\"dit \"\"oui\"\"\"")},
        {u8("deux\nlignes"), u8("\"deux\nlignes\"")},
        {u8("=a;b"), u8("\"'=a;b\"")},
        // A formula after a separator of another reader stays inside its cell.
        {u8("a,=1+1"), u8("\"a,=1+1\"")},
        {u8("a\t@cmd"), u8("\"a\t@cmd\"")},
        {u8("x\n=1"), u8("\"x\n=1\"")},
        {u8("1,5"), u8("\"1,5\"")},
    };
    for (const auto& [valeur, attendu] : cas)
        EXPECT_EQ(celluleCsv(valeur), attendu) << valeur.toString().toStdString();
}

TEST(ExportCsv, OctetsExacts)
{
    // The first three bytes are the UTF-8 byte order mark, by which Excel recognises the encoding.
    // Lines end in CR LF, the last one included. The literal is cut before "e;3" because a hex
    // escape takes in all the hex digits that follow: without the cut, the e of "brûlée" would
    // become part of \xA9.
    const QByteArray attendu =
        "\xEF\xBB\xBF"
        "D\xC3\xA9signation;Qt\xC3\xA9;Prix;Remarque\r\n"
        "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e;3;15;'=SOMME(A1)\r\n"
        "\"Th\xC3\xA9 \xC3\xA0 la menthe \"\"fort\"\"\";12;2.5;\"a;b\"\r\n"
        "Jus <press\xC3\xA9>;-4;-12.5;'-remise\r\n";
    EXPECT_EQ(genererCsvTableau(tableauVentes()), attendu);
}

TEST(ExportXml, OctetsExacts)
{
    TableauExport t = tableauVentes();
    // Two uneven rows: a short one gives only the elements it has, and in a long one the fifth
    // value is dropped, as there is no fifth header to name its tag. The workbook export treats a
    // long row differently and throws.
    t.lignes.append(QVariantList{u8("court")});
    t.lignes.append(QVariantList{u8("long"), 1, 2, 3, u8("ignorée")});
    // The subtitle has no place in this format: only the title is written, as an attribute.
    const QByteArray attendu = u8(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tableau titre=\"Ventes du jour — Café &amp; Thé\">\n"
        "  <ligne><d_signation>Crème brûlée</d_signation><qt>3</qt><prix>15</prix><remarque>=SOMME(A1)</remarque></ligne>\n"
        "  <ligne><d_signation>Thé à la menthe &quot;fort&quot;</d_signation><qt>12</qt><prix>2.5</prix><remarque>a;b</remarque></ligne>\n"
        "  <ligne><d_signation>Jus &lt;pressé&gt;</d_signation><qt>-4</qt><prix>-12.5</prix><remarque>-remise</remarque></ligne>\n"
        "  <ligne><d_signation>court</d_signation></ligne>\n"
        "  <ligne><d_signation>long</d_signation><qt>1</qt><prix>2</prix><remarque>3</remarque></ligne>\n"
        "</tableau>\n").toUtf8();
    const QByteArray xml = genererXmlTableau(t);
    EXPECT_EQ(xml, attendu);
    QXmlStreamReader lecteur(xml);
    while (!lecteur.atEnd())
        lecteur.readNext();
    EXPECT_FALSE(lecteur.hasError());
}

TEST(ExportXlsx, StructureCellulesEtStyles)
{
    TableauExport t = tableauVentes();
    t.titre = u8("Inventaire détaillé du dépôt central — mars 2026");  // more than 31 characters
    const QByteArray zip = genererXlsxTableau(t);
    verifierXmlBienForme(zip);

    LectureZip archive(zip, QStringLiteral("illisible"));
    // Comparing lists checks the order and rules out any additional part. There is no shared
    // strings part, since the texts stand inside the cells themselves.
    EXPECT_EQ(archive.noms(), (QStringList{u8("[Content_Types].xml"), u8("_rels/.rels"), u8("xl/workbook.xml"),
                                           u8("xl/_rels/workbook.xml.rels"), u8("xl/styles.xml"), u8("xl/worksheets/sheet1.xml")}));

    QXmlStreamReader classeur(lireEntree(zip, u8("xl/workbook.xml")));
    QString nomFeuille;
    while (!classeur.atEnd()) {
        classeur.readNext();
        if (classeur.isStartElement() && classeur.name() == u"sheet")
            nomFeuille = classeur.attributes().value(QLatin1String("name")).toString();
    }
    // Excel allows 31 characters in a sheet name, so this title is cut to "Inventaire détaillé du
    // dépôt ce".
    EXPECT_EQ(nomFeuille, t.titre.left(31));

    // aV tells a cell with a v element, used here for numbers, from one with inline text in a t
    // element. The text is filled from either.
    struct Cellule {
        QString type, style, texte;
        bool aV = false;
    };
    QMap<QString, Cellule> cellules;
    QMap<QString, QString> largeurs;
    bool fige = false;
    QXmlStreamReader feuille(lireEntree(zip, u8("xl/worksheets/sheet1.xml")));
    // The reference sits on the c element only, so it is remembered here for the v or t child that
    // follows in document order.
    QString courante;
    while (!feuille.atEnd()) {
        feuille.readNext();
        if (feuille.isStartElement()) {
            const auto a = feuille.attributes();
            // ySplit 1 together with A2 as first scrolling cell freezes exactly the header row.
            // One attribute without the others does not count.
            if (feuille.name() == u"pane")
                fige = a.value(QLatin1String("state")) == u"frozen" && a.value(QLatin1String("ySplit")) == u"1" && a.value(QLatin1String("topLeftCell")) == u"A2";
            else if (feuille.name() == u"col")
                largeurs[a.value(QLatin1String("min")).toString()] = a.value(QLatin1String("width")).toString();
            else if (feuille.name() == u"c") {
                courante = a.value(QLatin1String("r")).toString();
                cellules[courante] = {a.value(QLatin1String("t")).toString(), a.value(QLatin1String("s")).toString(), {}, false};
            } else if (feuille.name() == u"v") {
                cellules[courante].aV = true;
                cellules[courante].texte = feuille.readElementText();
            } else if (feuille.name() == u"t") {
                cellules[courante].texte = feuille.readElementText();
            }
        }
    }
    // A parse error ends the loop early and leaves the maps incomplete, so the test stops here
    // instead of failing cell by cell.
    ASSERT_FALSE(feuille.hasError());
    EXPECT_TRUE(fige);
    EXPECT_EQ(cellules[u8("A1")].texte, u8("Désignation"));
    EXPECT_EQ(cellules[u8("A1")].style, u8("1"));
    EXPECT_EQ(cellules[u8("A1")].type, u8("inlineStr"));
    EXPECT_EQ(cellules[u8("A2")].texte, u8("Crème brûlée"));
    EXPECT_EQ(cellules[u8("A2")].style, u8("0"));
    EXPECT_EQ(cellules[u8("C2")].texte, u8("15.0"));
    EXPECT_TRUE(cellules[u8("C2")].aV);
    // In a sheet, a cell without a t attribute is a number, which is what lets Excel calculate
    // with it. Text cells carry "inlineStr" instead.
    EXPECT_TRUE(cellules[u8("C2")].type.isEmpty());
    EXPECT_TRUE(cellules[u8("C2")].style.isEmpty());
    EXPECT_EQ(cellules[u8("B4")].texte, u8("-4"));
    EXPECT_EQ(cellules[u8("A3")].texte, u8("Thé à la menthe \"fort\""));
    EXPECT_EQ(cellules[u8("A4")].texte, u8("Jus <pressé>"));
    EXPECT_EQ(cellules[u8("D2")].texte, u8("=SOMME(A1)"));  // a text cell, never a formula
    // Widths: the longest text of the column + 3; 15.0 counts four characters.
    EXPECT_EQ(largeurs[u8("1")], QString::number(u8("Thé à la menthe \"fort\"").size() + 3));
    // "Prix" and "15.0" have four characters and "2.5" three, so "-12.5" decides: 5 + 3 = 8. In
    // column 1 the longest text has 22 characters, which gives 25.
    EXPECT_EQ(largeurs[u8("3")], u8("8"));  // "-12.5" has five
    const QString styles = QString::fromUtf8(lireEntree(zip, u8("xl/styles.xml")));
    EXPECT_TRUE(styles.contains(u8("FF1E3C72")));
    EXPECT_TRUE(styles.contains(u8("<alignment horizontal=\"center\"/>")));
}

TEST(ExportXlsx, RelitCeQuIlEcrit)
{
    TableauExport t = tableauVentes();
    // XML 1.0 does not allow U+0007, even escaped. The writer drops it, and "bip" comes back
    // alone; if it were kept, the sheet could not be parsed.
    QString controle = u8("bip");
    controle += QChar(0x07);
    // 1e21 lies beyond the range of 64-bit integers. The text "&amp; déjà" must return letter for
    // letter, which needs one escape on writing and exactly one unescape on reading.
    t.lignes.append(QVariantList{controle, 0, 1e21, u8("&amp; déjà")});
    const QList<QStringList> lignes = lireClasseurXlsx(genererXlsxTableau(t));
    // The header row, the three sample rows and the one just added.
    ASSERT_EQ(lignes.size(), 5);
    EXPECT_EQ(lignes[0], (QStringList{u8("Désignation"), u8("Qté"), u8("Prix"), u8("Remarque")}));
    EXPECT_EQ(lignes[1], (QStringList{u8("Crème brûlée"), u8("3"), u8("15.0"), u8("=SOMME(A1)")}));
    EXPECT_EQ(lignes[2], (QStringList{u8("Thé à la menthe \"fort\""), u8("12"), u8("2.5"), u8("a;b")}));
    EXPECT_EQ(lignes[3], (QStringList{u8("Jus <pressé>"), u8("-4"), u8("-12.5"), u8("-remise")}));
    EXPECT_EQ(lignes[4][0], u8("bip"));
    EXPECT_EQ(lignes[4][3], u8("&amp; déjà"));
    // Compared as a number, because the notation chosen for so large a value is left open.
    EXPECT_EQ(lignes[4][2].toDouble(), 1e21);
}

TEST(ExportXlsx, RefuseUneLigneTropLongueAvantDEcrire)
{
    TableauExport t = tableauVentes();
    // Five values under four headers.
    t.lignes.append(QVariantList{1, 2, 3, 4, 5});
    EXPECT_THROW(ecrireXlsx(t.titre, t.entetes, t.lignes), std::out_of_range);

    QTemporaryDir dossier;
    EXPECT_THROW(enregistrerExport(t, FormatExport::excel, dossier.path()), std::out_of_range);
    // The same error has to pass through the saving function and leave the folder empty, hidden
    // files included, so that a failed export leaves no partial file.
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ExportXlsx, NomDeFeuilleAccepteParExcel)
{
    // Excel refuses / [ ] and ? in a sheet name. Each is replaced by its own underscore, without
    // merging: the final "]?" gives two.
    const QByteArray zip = ecrireXlsx(u8("Ventes 01/03 [brouillon]?"), {u8("A")}, {{1}});
    const QString classeur = QString::fromUtf8(lireEntree(zip, u8("xl/workbook.xml")));
    EXPECT_TRUE(classeur.contains(u8("name=\"Ventes 01_03 _brouillon__\""))) << classeur.toStdString();
}

TEST(ExportDocx, StructureEtTextes)
{
    const QByteArray zip = genererDocxTableau(tableauVentes());
    verifierXmlBienForme(zip);
    LectureZip archive(zip, QStringLiteral("illisible"));
    EXPECT_EQ(archive.noms(), (QStringList{u8("[Content_Types].xml"), u8("_rels/.rels"), u8("word/document.xml")}));

    // name() returns the local name, so "t" matches w:t, whereas the attributes are looked up with
    // their prefix, as in "w:orient".
    QXmlStreamReader doc(lireEntree(zip, u8("word/document.xml")));
    QStringList textes;
    QStringList gras;
    // Bold belongs to one run: r resets the flag, b sets it, and the t that follows reads it. This
    // relies on the run properties standing before the text.
    bool runGras = false;
    // Landscape needs both the orient attribute and a width already swapped. Widths are in
    // twentieths of a point, and 16838 / 1440 is 11.69 inches, the long side of A4.
    bool paysage = false;
    int lignesTableau = 0;
    while (!doc.atEnd()) {
        doc.readNext();
        if (!doc.isStartElement())
            continue;
        if (doc.name() == u"r")
            runGras = false;
        else if (doc.name() == u"b")
            runGras = true;
        else if (doc.name() == u"tr")
            ++lignesTableau;
        else if (doc.name() == u"pgSz")
            paysage = doc.attributes().value(QLatin1String("w:orient")) == u"landscape" && doc.attributes().value(QLatin1String("w:w")) == u"16838";
        else if (doc.name() == u"t") {
            const QString t = doc.readElementText();
            textes.append(t);
            if (runGras)
                gras.append(t);
        }
    }
    ASSERT_FALSE(doc.hasError());
    EXPECT_TRUE(paysage);
    // One header row and the three rows of the sample.
    EXPECT_EQ(lignesTableau, 4);
    ASSERT_GE(textes.size(), 6);
    EXPECT_EQ(textes[0], u8("Ventes du jour — Café & Thé"));
    EXPECT_EQ(textes[1], u8("Période : 01/03/2026 au 05/03/2026"));
    EXPECT_EQ(textes.mid(2, 4), (QStringList{u8("Désignation"), u8("Qté"), u8("Prix"), u8("Remarque")}));
    // The complete list also shows that neither the subtitle nor a data cell is bold.
    EXPECT_EQ(gras, (QStringList{u8("Ventes du jour — Café & Thé"), u8("Désignation"), u8("Qté"), u8("Prix"), u8("Remarque")}));
    EXPECT_TRUE(textes.contains(u8("15")));
    EXPECT_TRUE(textes.contains(u8("Thé à la menthe \"fort\"")));

    TableauExport sansSousTitre = tableauVentes();
    sansSousTitre.sousTitre.clear();
    const QString document = QString::fromUtf8(lireEntree(genererDocxTableau(sansSousTitre), u8("word/document.xml")));
    EXPECT_FALSE(document.contains(u8("Période")));
    // That makes 17, so a missing subtitle leaves no empty paragraph in its place. The closing
    // bracket in the search keeps <w:pPr> out of the count.
    EXPECT_EQ(document.count(u8("<w:p>")), 1 + 4 * 4);  // the title, then one paragraph per cell
}

TEST(ExportPdf, ValideEtTexteLisible)
{
    QTemporaryDir dossier;
    TableauExport t = tableauVentes();
    // Ninety rows with wrapping text force a second page, without which the repeated header and
    // the page numbers could not be checked.
    for (int i = 0; i < 90; ++i)
        t.lignes.append(QVariantList{u8("Article numéro %1 avec un libellé assez long pour passer à la ligne dans sa colonne").arg(i),
                                     i, i * 1.25, u8("ligne %1").arg(i)});
    const QString chemin = QDir(dossier.path()).filePath(u8("ventes.pdf"));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    ecrirePdfTableau(t, fichier);
    // The tools below are other processes and read the file from disk, so the buffered bytes have
    // to be written out first.
    fichier.close();

    // qpdf --check exits with 0 only when it has neither errors nor warnings to report.
    const Sortie controle = lancer(u8("qpdf"), {u8("--check"), chemin});
    EXPECT_EQ(controle.code, 0) << controle.texte.toStdString();
    const Sortie pages = lancer(u8("qpdf"), {u8("--show-npages"), chemin});
    // toInt() gives 0 for a text that is not a number, so a tool that did not run makes the next
    // check fail.
    const int nombre = pages.texte.trimmed().toInt();
    EXPECT_GE(nombre, 2);

    // The final "-" sends the text to standard output, where lancer() collects it. The -layout
    // option keeps the page's physical arrangement.
    const Sortie premiere = lancer(u8("pdftotext"), {u8("-f"), u8("1"), u8("-l"), u8("1"), u8("-layout"), chemin, u8("-")});
    ASSERT_EQ(premiere.code, 0);
    for (const QString& attendu : {u8("Ventes du jour — Café & Thé"), u8("Période : 01/03/2026 au 05/03/2026"),
                                   u8("Désignation"), u8("Crème brûlée"), u8("=SOMME(A1)"), u8("-12.5")})
        EXPECT_TRUE(premiere.texte.contains(attendu)) << attendu.toStdString() << "\n" << premiere.texte.toStdString();
    EXPECT_FALSE(premiere.texte.contains(u8("15.0")));
    // The footer "1 / n" (the extraction may drop the narrow blanks).
    EXPECT_TRUE(premiere.texte.contains(QRegularExpression(u8("\\b1 ?/ ?%1\\b").arg(nombre))));

    // The header row and the title come back on the last page.
    const QString derniere = QString::number(nombre);
    const Sortie fin = lancer(u8("pdftotext"), {u8("-f"), derniere, u8("-l"), derniere, chemin, u8("-")});
    EXPECT_TRUE(fin.texte.contains(u8("Désignation")));
    EXPECT_TRUE(fin.texte.contains(u8("Remarque")));
    EXPECT_TRUE(fin.texte.contains(QRegularExpression(u8("\\b%1 ?/ ?%1\\b").arg(nombre))));
    // The index runs from 0 to 89, so this is the last row and belongs on the last page.
    EXPECT_TRUE(fin.texte.contains(u8("ligne 89")));

    // Fonts are embedded (Roboto from the assets).
    const Sortie polices = lancer(u8("pdffonts"), {chemin});
    // The font check is optional: if pdffonts is absent or fails, it is passed over, unlike the
    // qpdf and pdftotext checks above.
    if (polices.code == 0) {
        EXPECT_TRUE(polices.texte.contains(u8("Roboto"))) << polices.texte.toStdString();
    }
}

// No text is lost: a row taller than a page goes on over the next pages, a
// long title and subtitle wrap.
TEST(ExportPdf, LigneTropHauteEtTitreLong)
{
    TableauExport t;
    QStringList mots;
    for (int i = 1; i <= 40; ++i)
        mots.append(u8("titre%1").arg(i));
    t.titre = mots.join(u' ');
    // Same words under another stem, so that title and subtitle can be told apart in the extracted
    // text: titre1 becomes sous1.
    t.sousTitre = mots.join(u' ').replace(u8("titre"), u8("sous"));
    t.entetes = {u8("Code"), u8("Note"), u8("Prix")};
    QStringList lignes;
    // 150 lines in a single cell cannot fit on one page, so the row has to be split. Numbering
    // them makes a lost, repeated or misplaced line visible.
    for (int i = 1; i <= 150; ++i)
        lignes.append(u8("note%1").arg(i));
    t.lignes = {{u8("avant"), u8("court"), 1}, {u8("long"), lignes.join(u'\n'), 2}, {u8("apres"), u8("dernier"), 3}};

    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath(u8("haut.pdf"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(genererPdfTableau(t));
    f.close();
    const int pages = lancer(u8("qpdf"), {u8("--show-npages"), chemin}).texte.trimmed().toInt();
    EXPECT_GE(pages, 3);
    const Sortie texte = lancer(u8("pdftotext"), {chemin, u8("-")});
    ASSERT_EQ(texte.code, 0);
    // Every line of the tall cell once, in order; the rows around it too.
    static const QRegularExpression note(u8("\\bnote(\\d+)\\b"));
    QList<int> vues;
    for (auto it = note.globalMatch(texte.texte); it.hasNext();)
        vues.append(it.next().captured(1).toInt());
    // The list starts as 150 zeros and is filled with 1 to 150. One comparison then covers the
    // count, the order and the absence of duplicates.
    QList<int> attendues(150);
    std::iota(attendues.begin(), attendues.end(), 1);
    EXPECT_EQ(vues, attendues) << texte.texte.toStdString();
    for (const QString& mot : {u8("avant"), u8("apres"), u8("dernier")})
        EXPECT_TRUE(texte.texte.contains(mot)) << mot.toStdString();
    // The title and subtitle on every page, whole.
    const Sortie derniere = lancer(u8("pdftotext"), {u8("-f"), QString::number(pages), u8("-l"), QString::number(pages), chemin, u8("-")});
    // The blank after titre1 and sous1 keeps titre10 to titre19 and their counterparts from
    // matching. Finding the first and the last word shows that the wrapped text was not cut.
    for (const QString& mot : {u8("titre1 "), u8("titre40"), u8("sous1 "), u8("sous40")})
        EXPECT_TRUE(derniere.texte.contains(mot)) << mot.toStdString() << "\n" << derniere.texte.toStdString();
}

TEST(ExportPdf, SansSousTitreNiLigneVide)
{
    TableauExport t = tableauVentes();
    t.sousTitre.clear();
    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath(u8("t.pdf"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(genererPdfTableau(t));
    f.close();
    const Sortie texte = lancer(u8("pdftotext"), {chemin, u8("-")});
    EXPECT_EQ(texte.code, 0);
    EXPECT_FALSE(texte.texte.contains(u8("Période")));
    // The three sample rows fit on one page, so the footer reads "1 / 1", with or without its
    // blanks.
    EXPECT_TRUE(texte.texte.contains(QRegularExpression(u8("\\b1 ?/ ?1\\b"))));
}

// std::launch::async forces a separate thread, where the default policy could run the lambda on
// the calling one. get() waits for the result and rethrows here whatever the generator threw.
TEST(ExportPdf, SurUnFilDeTravail)
{
    // Screens write exports off the UI thread.
    const QByteArray octets = std::async(std::launch::async, [] { return genererPdfTableau(tableauVentes()); }).get();
    EXPECT_TRUE(octets.startsWith("%PDF-"));
    EXPECT_GT(octets.size(), 1000);
}

TEST(EnregistrementExport, NomHorodateSansEcraser)
{
    QTemporaryDir dossier;
    const TableauExport t = tableauVentes();
    const QString premier = enregistrerExport(t, FormatExport::csv, dossier.path());
    // Two exports in a row mostly fall within the same second, so the stamp alone cannot keep
    // their names apart.
    const QString second = enregistrerExport(t, FormatExport::csv, dossier.path());
    EXPECT_NE(premier, second);
    const QString nom = QFileInfo(premier).fileName();
    EXPECT_TRUE(QRegularExpression(u8("^ventes_du_jour_cafe_the_\\d{4}-\\d{2}-\\d{2}_\\d{6}\\.csv$")).match(nom).hasMatch())
        << nom.toStdString();
    const QString nomSecond = QFileInfo(second).fileName();
    // If the clock moves to the next second between the two calls, the stamps differ and no suffix
    // is due. The "_2" is therefore expected only for equal stems, size() - 4 leaving out ".csv".
    if (nomSecond.left(nom.size() - 4) == nom.left(nom.size() - 4)) {
        EXPECT_EQ(nomSecond, nom.left(nom.size() - 4) + u8("_2.csv"));
    }
    QFile a(premier), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The first file is read back as well, to show that the second export did not overwrite it.
    EXPECT_EQ(a.readAll(), genererCsvTableau(t));
    EXPECT_EQ(b.readAll(), genererCsvTableau(t));
    // Nothing else is left behind (no temporary file).
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A long title is cut before the stamp, and a second copy's "_2" still fits in 255 bytes.
TEST(EnregistrementExport, NomLongDansLaLimite)
{
    QTemporaryDir dossier;
    TableauExport t = tableauVentes();
    // 300 letters exceed the 255 bytes that common file systems allow for a name, even before the
    // stamp and extension are added.
    t.titre = QString(300, u'x');
    const QString premier = QFileInfo(enregistrerExport(t, FormatExport::csv, dossier.path())).fileName();
    EXPECT_LE(premier.toUtf8().size(), 255);
    EXPECT_TRUE(QRegularExpression(u8("^x+_\\d{4}-\\d{2}-\\d{2}_\\d{6}\\.csv$")).match(premier).hasMatch()) << premier.toStdString();

    // A name already at the limit, multi-byte letters included, twice.
    const QString nom = QString(125, QChar(0x00E9)) + u8(".pdf");
    ASSERT_EQ(nom.toUtf8().size(), 254);
    const auto ecrire = [](QIODevice& d) { d.write("x"); };
    const QString a = QFileInfo(enregistrerFichierNeuf(dossier.path(), nom, ecrire)).fileName();
    const QString b = QFileInfo(enregistrerFichierNeuf(dossier.path(), nom, ecrire)).fileName();
    EXPECT_EQ(a, nom);
    EXPECT_LE(b.toUtf8().size(), 255);
    EXPECT_TRUE(b.endsWith(u8("_2.pdf"))) << b.toStdString();
    // "_2.pdf" takes 6 of the 255 bytes and leaves 249. That is room for 124 letters (248 bytes)
    // and half of another, so a cut made purely by bytes would split an é.
    EXPECT_EQ(b, QString(124, QChar(0x00E9)) + u8("_2.pdf")); // cut between two letters
}

TEST(EnregistrementExport, DossierDesTelechargements)
{
    QTemporaryDir racine;
    // Neither level of this path exists yet, and its accents also test the UTF-8 passage through
    // the variable.
    const QString dossier = QDir(racine.path()).filePath(u8("Téléchargements/sous"));
    const QByteArray avant = qgetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", dossier.toUtf8());
    EXPECT_EQ(dossierTelechargements(), dossier);
    TableauExport t = tableauVentes();
    // No letter or digit remains of this title, hence the "export_" expected below.
    t.titre = u8("!!!");
    const QString chemin = exporterTableau(t, FormatExport::pdf);
    // Put back before the checks. An empty former value is then removed altogether, because
    // qputenv would otherwise leave the variable defined but empty.
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", avant);
    if (avant.isEmpty())
        qunsetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");
    EXPECT_EQ(QFileInfo(chemin).absolutePath(), dossier);
    EXPECT_TRUE(QFileInfo(chemin).fileName().startsWith(u8("export_")));
    EXPECT_TRUE(QFileInfo(chemin).fileName().endsWith(u8(".pdf")));
}

TEST(EnregistrementExport, TableauVideRefuse)
{
    QTemporaryDir dossier;
    TableauExport t = tableauVentes();
    t.lignes.clear();
    // A try block rather than EXPECT_THROW, because the message shown to the user is checked too.
    // FAIL() is reached only if the empty table was accepted.
    try {
        exporterTableau(t, FormatExport::csv, dossier.path());
        FAIL() << "aucune erreur";
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), u8("Aucune donnée à exporter."));
    }
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(EnregistrementExport, ChaqueFormat)
{
    QTemporaryDir dossier;
    // Going through formatsExport() brings any format added to that list under this test without a
    // change here.
    for (FormatExport format : formatsExport()) {
        const QString chemin = enregistrerExport(tableauVentes(), format, dossier.path());
        EXPECT_TRUE(chemin.endsWith(u'.' + extensionFormatExport(format)));
        EXPECT_GT(QFileInfo(chemin).size(), 100);
    }
    EXPECT_EQ(libelleFormatExport(FormatExport::excel), u8("Excel (.xlsx)"));
    EXPECT_EQ(libelleFormatExport(FormatExport::word), u8("Word (.docx)"));
}

// Opening the files in LibreOffice, when it is installed.
TEST(ExportBureautique, ConversionLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(u8("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice absent du PATH : conversion LibreOffice non vérifiée";
    QTemporaryDir dossier;
    const QDir d(dossier.path());
    // LibreOffice runs one instance per profile. With a profile of its own, the conversion does
    // not depend on a window the user already has open.
    const QString profil = QUrl::fromLocalFile(d.filePath(u8("profil"))).toString();
    // The file is closed when f is destroyed on return, so its content is complete on disk before
    // soffice reads it.
    auto ecrire = [&](const QString& nom, const QByteArray& octets) {
        QFile f(d.filePath(nom));
        f.open(QIODevice::WriteOnly);
        f.write(octets);
        return f.fileName();
    };
    const QString xlsx = ecrire(u8("classeur.xlsx"), genererXlsxTableau(tableauVentes()));
    const QString docx = ecrire(u8("document.docx"), genererDocxTableau(tableauVentes()));
    const QString sortie = d.filePath(u8("sortie"));
    // In the filter options, 59 is the semicolon, 34 the double quote and 76 LibreOffice's number
    // for UTF-8, which the decoding below relies on.
    Sortie r = lancer(soffice, {u8("-env:UserInstallation=") + profil, u8("--headless"), u8("--convert-to"),
                                u8("csv:Text - txt - csv (StarCalc):59,34,76"), u8("--outdir"), sortie, xlsx});
    ASSERT_EQ(r.code, 0) << r.texte.toStdString();
    QFile csv(QDir(sortie).filePath(u8("classeur.csv")));
    // An exit code of 0 does not prove that a file was written, so opening the result is a check
    // of its own.
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << r.texte.toStdString();
    const QString texteCsv = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(texteCsv.contains(u8("Crème brûlée"))) << texteCsv.toStdString();
    EXPECT_TRUE(texteCsv.contains(u8("Désignation")));

    r = lancer(soffice, {u8("-env:UserInstallation=") + profil, u8("--headless"), u8("--convert-to"),
                         u8("txt:Text (encoded):UTF8"), u8("--outdir"), sortie, docx});
    ASSERT_EQ(r.code, 0) << r.texte.toStdString();
    QFile txt(QDir(sortie).filePath(u8("document.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly)) << r.texte.toStdString();
    const QString texteDoc = QString::fromUtf8(txt.readAll());
    EXPECT_TRUE(texteDoc.contains(u8("Ventes du jour — Café & Thé"))) << texteDoc.toStdString();
    EXPECT_TRUE(texteDoc.contains(u8("Thé à la menthe \"fort\"")));
}
