/*
 * Renders a kitchen ticket to PDF bytes and reads them back through Qt's PDF module, so the checks
 * bear on the page count, width and text that a reader gets. One ticket object is reused in
 * sequence: first an addition for a table, then, once fields are reset, a takeaway cancellation,
 * and last a number that holds a path, for the file name.
 */
#include "restaurant/services/ticket_cuisine_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <gtest/gtest.h>

namespace {

QString texte(const QByteArray& pdf, QSizeF* taille = nullptr, int* pages = nullptr)
{
    // Declared before the document so that it is destroyed after it: the document keeps reading
    // from this device once loaded.
    QBuffer b;
    b.setData(pdf);
    b.open(QIODevice::ReadOnly);
    QPdfDocument d;
    d.load(&b);
    if (pages)
        *pages = d.pageCount();
    if (taille)
        *taille = d.pagePointSize(0);
    return d.getAllText(0).text();
}

TEST(TicketCuisinePdf, SurPlaceAEmporterLotEtAnnulation)
{
    TicketCuisine t;
    t.numero = QStringLiteral("VR00000042");
    t.heure = QStringLiteral("12:05");
    t.lignes = {{QStringLiteral("Garba"), 2}, {QStringLiteral("Alloco poulet braisé avec une sauce très longue à couper"), 1}};
    t.numeroTable = QStringLiteral("5");
    t.nomTable = QStringLiteral("Terrasse");
    t.numeroLot = 3;
    QSizeF taille;
    int pages = 0;
    const QByteArray pdf = genererTicketCuisinePdf(t);
    // Kept for a look with pdfinfo and pdftoppm when captures are asked for.
    if (const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES"); !dossier.isEmpty()) {
        QFile f(dossier + QStringLiteral("/ticket_cuisine.pdf"));
        if (f.open(QIODevice::WriteOnly))
            f.write(pdf);
    }
    const QString sur = texte(pdf, &taille, &pages);
    EXPECT_EQ(pages, 1);
    // 80 mm of paper: 80 / 25.4 × 72 = 226.77 points.
    EXPECT_NEAR(taille.width(), 226.77, 0.5); // the reader rounds to whole points
    for (const char* attendu : {"TICKET CUISINE", "SUR PLACE", "TABLE : 5 — TERRASSE", "AJOUT — LOT N°3", "2x", "GARBA", "N° VR00000042"})
        EXPECT_TRUE(sur.contains(QString::fromUtf8(attendu))) << attendu << " dans " << sur.toStdString();

    // The table's name stays set, so the absence of "TABLE :" below depends on the missing number
    // alone.
    t.numeroTable.reset();
    t.numeroLot.reset();
    t.annulation = true;
    const QString emporter = texte(genererTicketCuisinePdf(t));
    for (const char* attendu : {"TICKET ANNULATION CUISINE", "À EMPORTER", "ARTICLE ANNULÉ", "Ne plus préparer cet article"})
        EXPECT_TRUE(emporter.contains(QString::fromUtf8(attendu))) << attendu;
    EXPECT_FALSE(emporter.contains(QStringLiteral("TABLE :")));
    EXPECT_FALSE(emporter.contains(QStringLiteral("AJOUT")));
    EXPECT_EQ(nomFichierTicketCuisine(t), "ticket-cuisine-VR00000042.pdf");
    // Both dots and the slash become dashes: three of them after the prefix's own dash make four.
    t.numero = QStringLiteral("../42");
    EXPECT_EQ(nomFichierTicketCuisine(t), "ticket-cuisine----42.pdf");
}

} // namespace
