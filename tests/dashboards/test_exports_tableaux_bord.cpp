/*
 * Seeds a small stock, builds the table exports from it, then reads the generated files back to
 * check that titles, headers and values survive. Each TableauExport is first compared in memory,
 * then rendered to PDF and XLSX, and for the batches and the decision table also to DOCX. PDFs go
 * through external command-line tools, while spreadsheets and DOCX files are parsed in process.
 * The stock alerts are loaded once, after the inserts, and feed both stock exports; the decision
 * table comes from a screen that must finish loading first.
 */
#include "dashboards/ecrans/ecran_tableau_bord.h"
#include "dashboards/ecrans/ecran_tableau_decisionnel.h"

#include "dashboards/outils_test_tableaux_bord.h"
#include "kit/documents/archive_zip.h"
#include "kit/documents/lecture_tableur.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Runs a program to its end and returns its standard output only. If it does not start within 10
// seconds, the result is empty and *code keeps the caller's value.
QString lancer(const QString& programme, const QStringList& arguments, int* code = nullptr)
{
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForStarted(10000))
        return {};
    p.waitForFinished(120000);
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text, after qpdf --check; empty when the tools are missing.
QString textePdf(const QByteArray& pdf, const QTemporaryDir& dossier, const QString& nom)
{
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    // Closing flushes the bytes to disk before another process opens the file by path.
    f.close();
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    // Starting from -1 makes the check below fail if qpdf cannot be started, since lancer then
    // leaves the code untouched.
    int code = -1;
    lancer(QStringLiteral("qpdf"), {QStringLiteral("--check"), chemin}, &code);
    EXPECT_EQ(code, 0);
    // The "-" argument sends the extracted text to standard output, which is what lancer captures.
    return lancer(QStringLiteral("pdftotext"), {chemin, QStringLiteral("-")});
}

// Returns the raw XML of the document body, tags included, so callers can only search it for
// substrings.
QString texteDocx(const QByteArray& docx)
{
    LectureZip archive(docx, QStringLiteral("illisible"));
    return QString::fromUtf8(archive.lire(QStringLiteral("word/document.xml"), 1 << 26, QStringLiteral("trop")));
}

class ExportsTableauxBordTest : public BaseTableauxBordTest {};

TEST_F(ExportsTableauxBordTest, StockCritiqueLotsEtDecisionnelRelus)
{
    const QDate j = QDate::currentDate();
    produit(QStringLiteral("Lait caillé"), 1.5, 4, QStringLiteral("ac"), 200);
    // Stock 20 is well above the threshold 2, so this product stays out of the critical list and
    // appears only through its expired batch.
    const qint64 p = produit(QStringLiteral("Yaourt"), 20, 2);
    // No delivery reference is given, which is why the export shows "-" in that column.
    inserer(QStringLiteral("INSERT INTO achats (produit_id, datePeremption, quantiteReste, statut) VALUES (:p, :d, 3.25, 'valide')"),
            {{"p", p}, {"d", j.addDays(-3).toString(Qt::ISODate)}});
    const AlertesStock a = ServiceTableauBord(base()).chargerAlertesStock();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());

    const TableauExport critiques = exportProduitsCritiques(a);
    // Fatal on purpose: first() below needs a row to exist.
    ASSERT_EQ(critiques.lignes.size(), 1);
    EXPECT_EQ(critiques.titre, "Stock critique");
    EXPECT_EQ(critiques.entetes, (QStringList{"Produit", "Stock", "Seuil", "Valeur", "Statut"}));
    // The value is stock times unit price: 1.5 x 200 = 300.
    EXPECT_EQ(critiques.lignes.first(), (QVariantList{QStringLiteral("Lait caillé"), 1.5, 4.0, 300.0, QStringLiteral("Critique")}));
    const QList<QStringList> xlsx = lireLignesTableur(genererXlsxTableau(critiques), QStringLiteral("critiques.xlsx"));
    ASSERT_GE(xlsx.size(), 2);
    EXPECT_TRUE(xlsx.first().contains(QStringLiteral("Produit")));
    EXPECT_TRUE(xlsx.last().contains(QStringLiteral("Lait caillé")));
    // On a row, contains compares whole cells, so the number must read back as exactly "1.5".
    EXPECT_TRUE(xlsx.last().contains(QStringLiteral("1.5")));
    EXPECT_TRUE(textePdf(genererPdfTableau(critiques), dossier, QStringLiteral("c.pdf")).contains(QStringLiteral("Lait caillé")) ||
                QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());

    const TableauExport lots = exportLotsPeremption(a);
    ASSERT_EQ(lots.lignes.size(), 1);
    EXPECT_EQ(lots.titre, "Produits proches de la péremption");
    EXPECT_EQ(lots.entetes, (QStringList{"Produit", "Référence BL", "Quantité restante", "Date de péremption", "Échéance"}));
    EXPECT_EQ(lots.lignes.first(), (QVariantList{QStringLiteral("Yaourt"), QStringLiteral("-"), 3.25, j.addDays(-3).toString(Qt::ISODate),
                                                 QStringLiteral("Périmé depuis 3 j")}));
    const QString pdfLots = textePdf(genererPdfTableau(lots), dossier, QStringLiteral("l.pdf"));
    // The text is empty when the PDF tools are not installed, and the content checks are then
    // skipped.
    if (!pdfLots.isEmpty()) {
        EXPECT_TRUE(pdfLots.contains(QStringLiteral("Périmé depuis 3 j")));
        EXPECT_TRUE(pdfLots.contains(QStringLiteral("Référence BL")));
    }
    const QList<QStringList> xlsxLots = lireLignesTableur(genererXlsxTableau(lots), QStringLiteral("lots.xlsx"));
    ASSERT_GE(xlsxLots.size(), 2);
    EXPECT_TRUE(xlsxLots.last().contains(QStringLiteral("3.25")));
    EXPECT_TRUE(xlsxLots.last().contains(QStringLiteral("Périmé depuis 3 j")));
    const QString docx = texteDocx(genererDocxTableau(lots));
    EXPECT_TRUE(docx.contains(QStringLiteral("Yaourt")));
    EXPECT_TRUE(docx.contains(QStringLiteral("3.25")));

    EcranTableauDecisionnel e(nullptr, base());
    QSignalSpy spy(&e, &EcranTableauDecisionnel::charge);
    // The spy only sees signals emitted after its creation, and wait runs the event loop until the
    // screen reports its data loaded, for up to 20 seconds. Exporting comes after this.
    ASSERT_TRUE(spy.wait(20000));
    const TableauExport dec = e.exporterTableauDecisionnel();
    ASSERT_EQ(dec.lignes.size(), 23);
    const QString pdf = textePdf(genererPdfTableau(dec), dossier, QStringLiteral("d.pdf"));
    if (!pdf.isEmpty()) {
        EXPECT_TRUE(pdf.contains(QStringLiteral("Tableau de bord décisionnel")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("Taux d'achèvement des tâches (%)")));
    }
    const QList<QStringList> feuille = lireLignesTableur(genererXlsxTableau(dec), QStringLiteral("d.xlsx"));
    // One header row plus the 23 data rows checked above.
    EXPECT_EQ(feuille.size(), 24);
    EXPECT_TRUE(texteDocx(genererDocxTableau(dec)).contains(QStringLiteral("Tâches en retard")));
}

} // namespace
