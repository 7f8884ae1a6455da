/*
 * Reads loyalty cards from the database, renders them to PDF and inspects the result with
 * command-line tools: page counts, text, band colours and the QR code. The database checks come
 * first, because the rest is skipped where pdfinfo is not installed. Files live in a temporary
 * directory that goes away with the test.
 */
#include "sales/services/cartes_fidelite.h"

#include "sales/outils_test_ventes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

// Returns what the tool printed, waiting at most 30 seconds. A tool that cannot start gives an
// empty text, so the caller's check fails instead of the helper.
QString outil(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(programme), arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class CartesFideliteTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        vider(base());
    }
};

TEST_F(CartesFideliteTest, LectureEtPages)
{
    // A back text made of spaces counts as none: the default thanks are looked for on the back
    // further down.
    base().executer("UPDATE societes SET nom = 'Boutique Plateau', carte_fidelite_verso_texte = '   '");
    QList<qint64> ids;
    // Customer 0 has no code and customer 1 is a company; the eleventh card is the one that needs
    // a second page.
    for (int i = 0; i < 11; ++i)
        ids << inserer(base(), "INSERT INTO clients (nom, codeClient, typeClient) VALUES (:n, :c, :t)",
                       {{"n", QStringLiteral("Client %1").arg(i, 2, 10, QChar(u'0'))},
                        {"c", i == 0 ? QVariant() : QVariant(QStringLiteral("CLT-%1").arg(i, 4, 10, QChar(u'0')))},
                        {"t", i == 1 ? "entreprise" : "particulier"}});
    const CartesFidelite c = lireCartesFidelite(base(), ids);
    ASSERT_EQ(c.cartes.size(), 11);
    EXPECT_EQ(c.cartes.first().code, QString::number(ids.first())); // no code: the id
    EXPECT_EQ(c.societe.nom, "Boutique Plateau");
    // The right to view customers is not enough to read their cards. The cards read above stay in
    // memory for the rendering.
    connecterAvec({"clients.view"});
    EXPECT_EQ(refus([&] { lireCartesFidelite(base(), ids); }), refusDroit);

    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dossier;
    auto ecrire = [&](const QString& nom, const QByteArray& pdf) {
        const QString chemin = QDir(dossier.path()).filePath(nom);
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(pdf);
        return chemin;
    };
    const QString sansVerso = ecrire("sans.pdf", genererPdfCartesFidelite(c.cartes, c.societe, false));
    EXPECT_TRUE(outil("pdfinfo", {sansVerso}).contains(QRegularExpression("Pages:\\s+2\\n")));
    // Three cards and their backs still fit on one page.
    const QString avecVerso = ecrire("avec.pdf", genererPdfCartesFidelite(c.cartes.mid(0, 3), c.societe, true));
    EXPECT_TRUE(outil("pdfinfo", {avecVerso}).contains(QRegularExpression("Pages:\\s+1\\n")));
    EXPECT_TRUE(outil("pdftotext", {avecVerso, "-"}).contains(QString::fromUtf8("Merci de votre")));

    // The second card is a company's: its band is amber; its QR reads back as its code.
    outil("pdftoppm", {"-r", "150", "-png", "-f", "1", "-l", "1", sansVerso, QDir(dossier.path()).filePath("page")});
    const QImage page(QDir(dossier.path()).filePath("page-1.png"));
    ASSERT_FALSE(page.isNull());
    // Pixels per point at the 150 dpi asked of pdftoppm: about 2.083.
    const double k = 150.0 / 72.0;
    // Across: a 14 point margin, one card of 85.6 mm (242.65 points), a gap of 8, then 40 points
    // into the second card. That is 304.65 points, or pixel 634; down, 19 points give pixel 39.
    const QColor bandeEntreprise = page.pixelColor(int((14 + 85.6 * 72 / 25.4 + 8 + 40) * k), int((14 + 5) * k));
    const QColor bandeParticulier = page.pixelColor(int((14 + 40) * k), int((14 + 5) * k));
    EXPECT_GT(bandeEntreprise.red(), 200);
    EXPECT_LT(bandeEntreprise.blue(), 80);
    EXPECT_GT(bandeParticulier.blue(), 200);
    if (!QStandardPaths::findExecutable("zbarimg").isEmpty()) {
        // CLT-0001 is the second customer's code, as the first has none.
        EXPECT_TRUE(outil("zbarimg", {"-q", QDir(dossier.path()).filePath("page-1.png")}).contains("QR-Code:CLT-0001"));
    }
}

} // namespace
