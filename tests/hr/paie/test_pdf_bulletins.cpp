/*
 * Renders payslip documents with genererPdfBulletins and checks them from outside, through
 * command-line PDF tools, instead of inspecting the bytes. The fixture builds payslip data in
 * memory, writes each rendered document to a temporary file and hands it to qpdf, pdfinfo or
 * pdftotext, whose exit code or text carries the verdict. The test covers a group of signed and
 * unsigned payslips, an unsigned preview, French output under an English interface, and bad image
 * data.
 */
#include "hr/paie/pdf_bulletins.h"

#include "core/langue/langue_interface.h"
#include "hr/paie/outils_test_paie.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class PdfBulletinsTest : public TestAvecBase {
protected:
    // Runs a poppler or qpdf tool on the document; its standard output.
    QString outil(const QString& programme, QStringList arguments, const QByteArray& pdf, int* code = nullptr)
    {
        // One file name serves every call: WriteOnly truncates it, so a call replaces the previous
        // document.
        const QString chemin = dossier.filePath(QStringLiteral("b.pdf"));
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(pdf);
        // Closing flushes the buffered bytes, so the tool started next reads the whole document.
        f.close();
        QProcess p;
        arguments << chemin;
        // Without "-", pdftotext writes a .txt file beside the PDF and its standard output stays
        // empty.
        if (programme == u"pdftotext")
            arguments << QStringLiteral("-");
        p.start(QStandardPaths::findExecutable(programme), arguments);
        p.waitForFinished(30000);
        if (code)
            *code = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QByteArray png(const QColor& c)
    {
        QImage i(60, 30, QImage::Format_RGB32);
        i.fill(c);
        QByteArray o;
        QBuffer b(&o);
        b.open(QIODevice::WriteOnly);
        i.save(&b, "PNG");
        return o;
    }
    BulletinAImprimer bulletin(const QString& nom, double net, bool signe)
    {
        // The totals are set by hand and need not add up. Their fractions exercise rounding to
        // whole units: 12000.4 prints as 12 000, 1500.5 as 1 501 and 150000.6 as 150 001.
        BulletinAImprimer b;
        b.resume.employe = nom;
        b.resume.periode = QStringLiteral("2024-02");
        b.resume.statut = QStringLiteral("valide");
        b.resume.salaireBrut = 200000;
        b.resume.montantIts = 12000.4;
        b.resume.netAPayer = net;
        // Selecting constants gives rows of the same type as stored lines. The third has a sens
        // that is neither gain nor retenue, and the test expects it to stay out of the text.
        b.lignes = base().requete(QStringLiteral("SELECT 'gain' AS sens, 'Prime de rendement' AS libelle, '10000' AS montant UNION ALL "
                                                 "SELECT 'retenue', 'Cantine', '1500.5' UNION ALL SELECT 'autre', 'Ligne cachée', '1'"));
        b.signe = signe;
        return b;
    }
    QTemporaryDir dossier;
};

TEST_F(PdfBulletinsTest, GroupeSigneEtApercu)
{
    const EnteteSociete entete{QStringLiteral("Société Test"), QStringLiteral("Rue 12, Abidjan"), QStringLiteral("+225 01"), {}};
    const QByteArray pdf = genererPdfBulletins({bulletin("Koffi Awa", 150000.6, true), bulletin("Yao Jean", 1, false), bulletin("Bamba Ali", 2, false)},
                                               entete, png(Qt::red), QStringLiteral("Mme Directrice"), png(Qt::blue));
    int code = -1;
    outil(QStringLiteral("qpdf"), {QStringLiteral("--check")}, pdf, &code);
    EXPECT_EQ(code, 0);
    // The newline in the pattern ends the number, so 3 cannot match the start of 30.
    EXPECT_TRUE(outil(QStringLiteral("pdfinfo"), {}, pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    const QString texte = outil(QStringLiteral("pdftotext"), {}, pdf);
    for (const char* t : {"BULLETIN DE PAIE", "Période : février 2024", "NET À PAYER", "150 001", "Société Test", "Rue 12, Abidjan", "Statut : Validé",
                          "Prime de rendement", "10 000", "1 501", "12 000", "Mme Directrice", "SALARIÉ"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(texte.contains(QStringLiteral("Ligne cachée")));
    // The name of the signatory appears once: only the first payslip is signed.
    EXPECT_EQ(texte.count(QStringLiteral("Mme Directrice")), 1);

    // The self-service preview: unsigned, no stamp, no name.
    const QByteArray apercu = genererPdfBulletins({bulletin("Koffi Awa", 150000.6, false)}, entete, std::nullopt, std::nullopt, std::nullopt);
    const QString t2 = outil(QStringLiteral("pdftotext"), {}, apercu);
    EXPECT_FALSE(t2.contains(QStringLiteral("Signature")));
    EXPECT_TRUE(outil(QStringLiteral("pdfinfo"), {}, apercu).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // Printed in French in an English interface too, the month with the rest.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    const QString anglais = outil(QStringLiteral("pdftotext"), {}, genererPdfBulletins({bulletin("Koffi Awa", 1, false)}, entete, {}, {}, {}));
    // The language lives in a singleton shared by the whole test process, so French is put back
    // before the expectations run.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    EXPECT_TRUE(anglais.contains(QStringLiteral("Période : février 2024"))) << anglais.toStdString();
    EXPECT_FALSE(anglais.contains(QStringLiteral("February")));
    // A stamp that is not an image fails the document.
    EXPECT_THROW(genererPdfBulletins({bulletin("X", 1, false)}, entete, QByteArray("pas une image"), std::nullopt, std::nullopt), std::exception);
}

} // namespace
