/*
 * Builds quotes in memory, turns them into PDF with construirePdfDevis and has outside tools read
 * the files back. The exit code of qpdf tells whether the structure holds, and the text drawn from
 * the pages is searched for the expected values. No database is involved.
 */
#include "sales/services/document_devis.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

DetailDevis devis(int lignes, const QString& statut = QStringLiteral("valide"))
{
    DetailDevis d;
    d.numero = QStringLiteral("DEV-000007");
    d.statut = statut;
    d.entete.dateDevis = QStringLiteral("2026-03-05");
    d.client = QStringLiteral("Client occasionnel");
    d.devise = QStringLiteral("FCFA");
    d.montantHt = 1046.24;
    d.valeurTva = 188.32;
    d.montantTtc = 1234.56;
    for (int i = 0; i < lignes; ++i)
        d.lignes << LigneDevis{i + 1, QStringLiteral("Article %1").arg(i), i == 0 ? 2.5 : 2, 1234.56, 18, i == 1 ? -1500 : 1234.56};
    return d;
}

// Runs a poppler or qpdf tool on the PDF; its standard output.
QString outil(const QString& programme, const QStringList& arguments, int* code = nullptr)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(programme), arguments);
    p.waitForFinished(30000);
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The file is closed when f goes out of scope, so a tool sees it complete. The path is valid only
// while dossier lives.
QString ecrire(const QTemporaryDir& dossier, const QByteArray& pdf, const QString& nom)
{
    const QString chemin = QDir(dossier.path()).filePath(nom);
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    return chemin;
}

TEST(DocumentDevis, LuParDeVraisLecteurs)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("qpdf").isEmpty())
        GTEST_SKIP() << "poppler-utils or qpdf missing";
    QTemporaryDir dossier;
    EnteteSociete societe;
    societe.nom = QStringLiteral("Boutique Plateau");
    const QString court = ecrire(dossier, construirePdfDevis(devis(2), societe), "court.pdf");
    int code = -1;
    outil("qpdf", {"--check", court}, &code);
    EXPECT_EQ(code, 0);
    const QString texte = outil("pdftotext", {"-layout", court, "-"});
    // Amounts are rounded to whole units and grouped by thousands: 1234.56 prints as "1 235".
    for (const char* attendu : {"DEVIS PROFORMA", "1 235", "-1 500", "Client occasionnel", "05/03/2026", "2.5"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu;
    EXPECT_FALSE(texte.contains(QString::fromUtf8("ANNULÉ")));

    const QString annule = ecrire(dossier, construirePdfDevis(devis(0, "annule"), societe), "annule.pdf");
    EXPECT_TRUE(outil("pdftotext", {annule, "-"}).contains(QString::fromUtf8("ANNULÉ")));

    const QString long_ = ecrire(dossier, construirePdfDevis(devis(120), societe), "long.pdf");
    outil("qpdf", {"--check", long_}, &code);
    EXPECT_EQ(code, 0);
    // Reads the number after "Pages:"; if it is missing, toInt gives 0 and the check fails.
    EXPECT_GT(outil("pdfinfo", {long_}).section("Pages:", 1).trimmed().section('\n', 0, 0).toInt(), 1);
    // The column heading is printed once, not again on each page.
    EXPECT_EQ(outil("pdftotext", {long_, "-"}).count(QString::fromUtf8("Désignation")), 1);
    EXPECT_EQ(nomFichierDevis(devis(0)), "devis-DEV-000007.pdf");
}

} // namespace
