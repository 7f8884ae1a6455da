/*
 * Checks the printed QR codes by reading them back: the PDF is written to a temporary folder, then
 * outside programs validate it, extract its text, count its pages and decode its codes. The
 * addresses decoded are compared with those the service builds for the same tables. Server
 * addresses are tested apart, first cleaned or refused, then extended with the path of each kind
 * of link.
 */
#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/qr_tables.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace resto_test;

namespace {

// Waits up to 60 s and returns standard output alone, read as UTF-8. A program that cannot start
// gives an empty text.
QString lancer(const QString& programme, const QStringList& arguments, int* code = nullptr)
{
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(60000);
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every address that zbarimg decodes on the pages rendered at 150 dpi.
QStringList codesLus(const QString& pdf, const QString& dossier)
{
    // The pages land in the folder as images, and each page image found there is decoded, so a
    // folder must serve for one PDF only.
    lancer(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), pdf,
                                        QDir(dossier).filePath(QStringLiteral("page"))});
    QStringList codes;
    for (const QString& png : QDir(dossier).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        codes << lancer(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), QDir(dossier).filePath(png)})
                     .split(u'\n', Qt::SkipEmptyParts);
    // Codes come in the order of decoding, so both sides are sorted; duplicates stay and would
    // break the equality.
    codes.sort();
    return codes;
}

TEST(AdresseServeur, NormaliseeOuRefusee)
{
    // Outer blanks and trailing slashes go, while a path such as /app stays.
    EXPECT_EQ(normaliserAdresseServeur(QStringLiteral("  http://192.168.1.20:8000/// ")).value_or("-"), "http://192.168.1.20:8000");
    EXPECT_EQ(normaliserAdresseServeur(QStringLiteral("https://resto.example/app")).value_or("-"), "https://resto.example/app");
    // Refused for a missing or foreign scheme, an empty host, an empty text or a blank in the
    // host.
    for (const char* refusee : {"192.168.1.20:8000", "ftp://hote", "http://", "https:///x", "", "http:// espace"})
        EXPECT_FALSE(normaliserAdresseServeur(QString::fromUtf8(refusee))) << refusee;
    EXPECT_EQ(urlCommandeTable("http://h", "J"), "http://h/commande-table/J/connexion");
    EXPECT_EQ(urlScanTable("http://h", "J"), "http://h/commande-client/scan/J");
    EXPECT_EQ(urlCommandeUnique("http://h"), "http://h/commande-table/connexion");
}

TEST(FeuilleQr, PdfValideCodesLisiblesEtCartesSurPlusieursPages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg ou pdftoppm absent";
    QTemporaryDir dossier;
    QList<TableQr> tables;
    // Only table 1 has a name and only table 2 a zone. The token is 43 characters long before the
    // cut to 40, which keeps the two digits that make it unique.
    for (int i = 1; i <= 13; ++i)
        tables << TableQr{i, QString::number(i), i == 1 ? std::optional<QString>(QStringLiteral("Terrasse")) : std::nullopt,
                          i == 2 ? std::optional<QString>(QStringLiteral("Jardin")) : std::nullopt,
                          QStringLiteral("jeton%1abcdefghijklmnopqrstuvwxyzABCDEFGHIJ").arg(i, 2, 10, QChar(u'0')).left(40)};
    const QString base = QStringLiteral("http://192.168.1.20:8000");
    const QString chemin = dossier.filePath(QStringLiteral("qr-tables.pdf"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(construirePdfQrTables(base, tables, false));
    f.close();
    int code = -1;
    lancer(QStringLiteral("qpdf"), {QStringLiteral("--check"), chemin}, &code);
    EXPECT_EQ(code, 0);
    const QString texte = lancer(QStringLiteral("pdftotext"), {chemin, QStringLiteral("-")});
    EXPECT_TRUE(texte.contains(QStringLiteral("Table 1 — Terrasse")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Jardin")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Table 13")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Ouvrir la session")));
    const QString info = lancer(QStringLiteral("pdfinfo"), {chemin});
    // Thirteen cards must spread over exactly two pages.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")).match(info).hasMatch()) << info.toStdString();
    // Set to a path, this variable keeps the PDF for a look by eye; the copy does not replace a
    // file already there.
    if (qEnvironmentVariableIsSet("CORVELLE_GARDER_PDF"))
        QFile::copy(chemin, qEnvironmentVariable("CORVELLE_GARDER_PDF"));
    QStringList attendus;
    // Each card carries two codes, so 26 addresses are expected.
    for (const TableQr& t : tables)
        attendus << urlCommandeTable(base, t.jeton) << urlScanTable(base, t.jeton);
    attendus.sort();
    EXPECT_EQ(codesLus(chemin, dossier.path()), attendus);

    QTemporaryDir dossierUnique;
    const QString cheminUnique = dossierUnique.filePath(QStringLiteral("qr-unique.pdf"));
    QFile u(cheminUnique);
    ASSERT_TRUE(u.open(QIODevice::WriteOnly));
    // In this mode the 13 tables still give one single code, without a token.
    u.write(construirePdfQrTables(base, tables, true));
    u.close();
    EXPECT_EQ(codesLus(cheminUnique, dossierUnique.path()), QStringList{urlCommandeUnique(base)});
    EXPECT_TRUE(lancer(QStringLiteral("pdftotext"), {cheminUnique, QStringLiteral("-")}).contains("Scannez pour commander"));
}

} // namespace
