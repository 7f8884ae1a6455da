/*
 * Exercises product labels from the displayed price to the printed bars: price rules, saved
 * settings, barcode generation and the PDF documents. Database tests go through ServiceEtiquettes,
 * some with a second connection that competes for the same product or code. The PDF test builds
 * its products in memory, renders them and reads the result back with outside tools. There,
 * modulesZint gives the expected bar widths and modulesLus those found in the image, both as
 * alternating runs of bar and space.
 */
#include "catalogue/services/etiquettes_pdf.h"

#include "catalogue/outils_test_catalogue.h"
#include "core/valeurs/arrondi.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <thread>
#include <zint.h>

#include <thread>

namespace {

// Each test starts with an empty catalogue, a session holding droitsCatalogue and one category
// whose code is in categorie.
class EtiquettesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCatalogue(base());
        connecterAvec(droitsCatalogue);
        categorie = creerCategorieTest(base());
    }
    void TearDown() override { deconnecter(); }
    // Initialised when the fixture is constructed, before SetUp runs, so base() must already
    // return a usable reference at that point.
    ServiceEtiquettes service{base()};
    QString categorie;
};

TEST_F(EtiquettesTest, PrixAffiches)
{
    ProduitEtiquette p;
    p.prixVenteTtc = 1000;
    p.reduction = 10;
    // 1000 less 10 % is 900, and the full price becomes the struck one.
    EXPECT_EQ(prixEtiquette(p).prix, 900);
    EXPECT_EQ(prixEtiquette(p).prixBarre, 1000);
    // A struck price of 0 counts as none set: the reduction still applies.
    p.reglages.prixBarre = 0;
    EXPECT_EQ(prixEtiquette(p).prix, 900);
    // A struck price set by hand replaces the reduction: the product is shown at its full 1000,
    // beside 1500.5, and the 10 % is not taken off.
    p.reglages.prixBarre = 1500.5;
    EXPECT_EQ(prixEtiquette(p).prix, 1000);
    EXPECT_EQ(prixEtiquette(p).prixBarre, 1500.5);
    // With neither a struck price nor a reduction there is nothing to strike, so the value is
    // absent rather than equal to the price.
    p.reglages.prixBarre.reset();
    p.reduction = 0;
    EXPECT_FALSE(prixEtiquette(p).prixBarre.has_value());
    // Rounds to a whole number before grouping by thousands: 12500.6 becomes 12501.
    EXPECT_EQ(formaterEntierGroupe(12500.6), "12 501");
    EXPECT_EQ(formaterEntierGroupe(-1234), "-1 234");
    EXPECT_EQ(formaterEntierGroupe(999), "999");
    // A negative value that rounds to zero must lose its sign: "0", not "-0".
    EXPECT_EQ(formaterEntierGroupe(-0.4), "0");
}

TEST_F(EtiquettesTest, ReglagesEtCodes)
{
    const qint64 id = creerProduitTest(base(), QStringLiteral("Savon"), categorie);
    QList<ProduitEtiquette> l = service.listerProduits("");
    ASSERT_EQ(l.size(), 1);
    // No settings were saved yet, so these are the defaults of a new product.
    EXPECT_TRUE(l.first().reglages.afficherCodeBarre);
    EXPECT_FALSE(l.first().reglages.prixBarre.has_value());
    EXPECT_EQ(refus([&] { service.enregistrerReglages(id, {true, true, -1, {}}); }), "Le prix barré ne peut pas être négatif.");
    // The length is measured before trimming: 30 letters and one trailing space make 31 characters
    // and are refused.
    EXPECT_EQ(refus([&] { service.enregistrerReglages(id, {true, true, {}, QString(30, u'x') + u' '}); }),
              "Le texte complémentaire est trop long (30 caractères maximum).");
    EXPECT_EQ(refus([&] { service.enregistrerReglages(999999, {}); }), "Produit introuvable.");
    // Saved twice to show that the second save replaces the first: the count below stays at one
    // row per product.
    service.enregistrerReglages(id, {false, true, 1500.5, QStringLiteral("   ")});
    service.enregistrerReglages(id, {false, true, 1500.5, QStringLiteral(" Promo ")});
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM etiquettes_produits").first().texte(u"n"), "1");
    l = service.listerProduits("Sav");
    EXPECT_FALSE(l.first().reglages.afficherCodeBarre);
    EXPECT_EQ(l.first().reglages.prixBarre, 1500.5);
    EXPECT_EQ(l.first().reglages.texteComplementaire, "Promo");
    // A text made of spaces is stored as no text, which also clears the "Promo" saved before.
    service.enregistrerReglages(id, {true, false, {}, QStringLiteral("  ")});
    EXPECT_FALSE(service.listerProduits("").first().reglages.texteComplementaire.has_value());

    // Barcodes: the first free candidate; never one another product carries.
    base().executer("UPDATE produits SET codebarre = '  ' WHERE id = :i", {{"i", id}});
    // Takes the product's first candidate, genererEan13(id), so generation must move on to the
    // next, built from id + 100000. The product's own code, two spaces, counts as no barcode.
    base().executer("INSERT INTO produits (libelle, codebarre) VALUES ('Pris', :c)", {{"c", genererEan13(id)}});
    EXPECT_EQ(service.genererCodeBarres(id), QStringLiteral("Code-barres généré : ") + genererEan13(id + 100000));
    EXPECT_EQ(refus([&] { service.genererCodeBarres(id); }),
              "Ce produit possède déjà un code-barres : il ne peut pas être remplacé ici.");
    const qint64 autre = creerProduitTest(base(), QStringLiteral("Éponge"), categorie);
    base().executer("UPDATE produits SET codebarre = NULL WHERE id = :i", {{"i", autre}}); // as an older product without one
    // Occupies the ten candidates from autre to autre + 900000 in steps of 100000. Generation then
    // gives up with a message instead of searching on.
    for (int k = 0; k < 10; ++k)
        base().executer("INSERT INTO produits (libelle, codebarre) VALUES ('x', :c)", {{"c", genererEan13(autre + k * 100000)}});
    EXPECT_EQ(refus([&] { service.genererCodeBarres(autre); }), "Aucun code-barres libre n'a été trouvé pour ce produit.");
    EXPECT_EQ(refus([&] { service.genererCodeBarres(999999); }), "Produit introuvable.");

    // Sets the ten filler products aside, so the search below finds just Savon, now with a
    // generated code, and Pris; Éponge still has no barcode.
    base().executer("UPDATE produits SET statut = 'inactif' WHERE libelle = 'x'");
    EXPECT_EQ(service.listerProduits("20000").size(), 2);  // by barcode; inactive ones left out
    // The percent sign is searched for as a plain character; taken as an SQL wildcard it would
    // list every active product.
    EXPECT_TRUE(service.listerProduits("%").isEmpty());
    // The code another workstation writes and commits first is drawn again.
    const qint64 suivant = creerProduitTest(base(), QStringLiteral("Lessive concurrente"), categorie);
    base().executer("UPDATE produits SET codebarre = NULL WHERE id = :i", {{"i", suivant}}); // as an older product without one
    // Two further connections: one keeps its transaction open while the other generates. On a
    // single connection the two could not compete.
    BaseDonnees autrePoste, poste;
    autrePoste.connecter(parametresBase());
    poste.connecter(parametresBase());
    QString genere;
    std::thread t;
    autrePoste.transaction([&](ConnexionTransaction& cx) {
        cx.executer("INSERT INTO produits (libelle, codebarre) VALUES ('Concurrent', :c)", {{"c", genererEan13(suivant)}});
        // Started inside the transaction, while the inserted code is still uncommitted. An
        // exception leaving a std::thread would end the whole program, so its message is kept in
        // genere instead.
        t = std::thread([&] {
            try {
                genere = ServiceEtiquettes(poste).genererCodeBarres(suivant);
            } catch (const std::exception& e) {
                genere = QString::fromUtf8(e.what());
            }
        });
        // Gives the thread time to reach the contested code before the lambda returns and the
        // insert is committed.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    // Joined after the transaction: waiting inside it could block both sides, the thread on the
    // uncommitted code and the transaction on the thread. It also makes genere ready to read.
    t.join();
    EXPECT_EQ(genere, QStringLiteral("Code-barres généré : ") + genererEan13(suivant + 100000));
}

// Another workstation holds the place of the new code in the barcode index,
// then waits for the product: the generation is the deadlock's victim, is
// replayed once the other one is done, and the user gets the code.
TEST_F(EtiquettesTest, GenerationVictimeDUnInterblocageRejouee)
{
    const qint64 id = creerProduitTest(base(), QStringLiteral("Savon"), categorie);
    base().executer("UPDATE produits SET codebarre = NULL WHERE id = :i", {{"i", id}});
    // Created before the race, since CREATE TABLE commits any open transaction on its connection.
    base().executer("CREATE TABLE IF NOT EXISTS essai_poids (id INT AUTO_INCREMENT PRIMARY KEY, n INT)");
    QString resultat;
    const QStringList r = course(2, [&](BaseDonnees& b, int i) {
        if (i == 1) {
            // Lets the other participant take its lock on the code first. It asks for the product
            // some 450 ms after that lock, about 300 ms into the generation.
            QThread::msleep(150);
            resultat = ServiceEtiquettes(b).genererCodeBarres(id);
            return;
        }
        // A connection of its own, driven by raw statements, keeps one transaction open across the
        // pauses.
        ConnexionUnique autre(*b.parametres());
        // At this level, FOR UPDATE on a code that does not exist yet locks the gap where it would
        // go. Under READ COMMITTED nothing would hold back the insert of that code, and no
        // deadlock would form.
        autre.executer("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ");
        autre.executer("START TRANSACTION");
        // Heavier than the generation, so that the server picks the generation as the victim.
        autre.executer("INSERT INTO essai_poids (n) SELECT seq FROM seq_1_to_50");
        autre.executer("SELECT id FROM produits WHERE codebarre = :c FOR UPDATE", {{"c", genererEan13(id)}});
        QThread::msleep(450);
        autre.executer("SELECT id FROM produits WHERE id = :i FOR UPDATE", {{"i", id}});
        QThread::msleep(100);
        // The code was locked but never inserted, so after the rollback the replay still gets the
        // first candidate, without the 100000 step.
        autre.executer("ROLLBACK");
    });
    // On a cluster the other workstation's lock is a local one: the generation's write aborts it instead.
    EXPECT_EQ(r.at(1), QString()) << r.join(u'|').toStdString();
    if (nombreNoeuds() == 1) {
        EXPECT_EQ(r.at(0), QString());
    }
    EXPECT_EQ(resultat, QStringLiteral("Code-barres généré : ") + genererEan13(id));
}

// Module widths of zint's own Code 128 symbol for `texte`.
QList<int> modulesZint(const QString& texte)
{
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_CODE128;
    s->show_hrt = 0;
    const QByteArray d = texte.toUtf8();
    ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(d.constData()), int(d.size()));
    // Fills s->vector with the bars as rectangles, in drawing units; dividing by the size of one
    // module turns them back into whole modules.
    ZBarcode_Buffer_Vector(s, 0);
    QList<int> r;
    double fin = 0;
    const double module = s->vector->width / s->width;
    for (const zint_vector_rect* x = s->vector->rectangles; x; x = x->next) {
        // The space before a bar is the distance from the end of the previous one. With a module
        // of 2, bars at 0 (width 4) and 6 (width 2) give 2, 1, 1. The first bar has no space
        // before it, so the list starts and ends with a bar.
        if (!r.isEmpty())
            r << int(std::lround((x->x - fin) / module));
        r << int(std::lround(x->width / module));
        fin = x->x + x->width;
    }
    // Frees the rectangles as well, so nothing but the copied widths may be used afterwards.
    ZBarcode_Delete(s);
    return r;
}

// Runs of black and white read back from the rendered page: among the rows
// crossing many bars, the run count most rows share is the symbol's (text rows vary).
QList<int> modulesLus(const QImage& image)
{
    QMap<int, QList<int>> parNombre;
    QMap<int, int> frequence;
    for (int y = 0; y < image.height(); ++y) {
        QList<int> runs;
        int x = 0;
        // A grey level above 80 counts as white. Skipping the left margin makes the first run a
        // bar, as in modulesZint; the search from the right drops the other margin.
        while (x < image.width() && qGray(image.pixel(x, y)) > 80)
            ++x;
        int dernierNoir = x;
        for (int fin = image.width() - 1; fin > x; --fin)
            if (qGray(image.pixel(fin, y)) <= 80) {
                dernierNoir = fin;
                break;
            }
        bool noir = true;
        int longueur = 0;
        for (; x <= dernierNoir; ++x) {
            const bool n = qGray(image.pixel(x, y)) <= 80;
            if (n == noir) {
                ++longueur;
            } else {
                runs << longueur;
                longueur = 1;
                noir = n;
            }
        }
        runs << longueur;
        // Rows with fewer than 20 runs cannot be the symbol and are ignored. For each run count,
        // the last row seen supplies the widths.
        if (runs.size() >= 20) {
            ++frequence[runs.size()];
            parNombre[runs.size()] = runs;
        }
    }
    int meilleur = 0;
    // On a tie the smaller run count wins, as QMap iterates in ascending order and the comparison
    // is strict. If no row qualified, the result is an empty list.
    for (auto it = frequence.begin(); it != frequence.end(); ++it)
        if (it.value() > frequence.value(meilleur))
            meilleur = it.key();
    return parNombre.value(meilleur);
}

// A product deleted while its label settings are saved: the settings or the deletion is refused, never settings naming a
// product that is gone.
TEST_F(EtiquettesTest, ReglagesDUnProduitSupprime)
{
    // Either side may win a round, so the race is repeated. Each round has its own label because
    // creerProduitTest finds the product by it.
    for (int tour = 0; tour < 30; ++tour) {
        const qint64 id = creerProduitTest(base(), QStringLiteral("Savon %1").arg(tour), categorie);
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceProduits(b).supprimerProduit(id);
            else
                ServiceEtiquettes(b).enregistrerReglages(id, {true, false, {}, QStringLiteral("Promo")});
        });
        // The final state of the table tells who won; the checks then follow from it. Product
        // gone: no settings row, and the save was refused. Product kept: one settings row, and it
        // is this row that blocked the deletion.
        const bool supprime = base().requete("SELECT id FROM produits WHERE id = :i", {{"i", id}}).isEmpty();
        EXPECT_EQ(base().requete("SELECT produit_id FROM etiquettes_produits WHERE produit_id = :i", {{"i", id}}).size(), supprime ? 0 : 1)
            << "tour " << tour << " : " << r.join(u'|').toStdString();
        EXPECT_EQ(r.at(supprime ? 1 : 0), supprime ? QStringLiteral("Produit introuvable.")
                                                   : QStringLiteral("Impossible de supprimer ce produit : 1 autre(s) enregistrement(s) lié(s)."))
            << "tour " << tour;
    }
}

TEST_F(EtiquettesTest, DocumentsPdf)
{
    QTemporaryDir dossier;
    // The file is closed when f goes out of scope, so its content is on disk before another
    // program opens the returned path.
    auto ecrire = [&](const QString& nom, const QByteArray& octets) {
        const QString chemin = QDir(dossier.path()).filePath(nom);
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(octets);
        return chemin;
    };
    // pdftotext, qpdf and pdftoppm must be installed and on the PATH for this test.
    auto texte = [](const QString& chemin) {
        QProcess p;
        p.start("pdftotext", {"-layout", chemin, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    auto qpdf = [](const QString& chemin) {
        QProcess p;
        p.start("qpdf", {"--check", chemin});
        p.waitForFinished(30000);
        return p.exitCode();
    };
    QList<ProduitEtiquette> produits;
    for (int i = 0; i < 22; ++i) {
        ProduitEtiquette p;
        p.id = i + 1;
        p.libelle = QStringLiteral("Produit n°%1 très long libellé qui déborde sur plusieurs lignes de l'étiquette jusqu'à être coupé au bout de quatre lignes sans fin").arg(i + 1);
        p.codeBarre = genererEan13(i + 1);
        p.prixVenteTtc = 12500.6;
        // The first product has a short name that fits on a label, so it can be searched for
        // whole; the long names of the others exercise wrapping and cutting.
        if (i == 0) {
            p.libelle = QStringLiteral("Savon « Karité »");
            p.reduction = 10;
            p.reglages.afficherPrixBarre = true;
            p.reglages.texteComplementaire = QStringLiteral("PROMO");
        }
        produits << p;
    }
    const QString a4 = ecrire("a4.pdf", genererPdfEtiquettesA4(produits, "FCFA"));
    EXPECT_EQ(qpdf(a4), 0);
    const QString t = texte(a4);
    EXPECT_TRUE(t.contains("Savon « Karité »")) << t.left(500).toStdString();
    // 12500.6 × 0.9 = 11250.54, rounded to 11 251.
    EXPECT_TRUE(t.contains("11 251 FCFA"));   // 12500.6 less 10 %
    EXPECT_TRUE(t.contains("12 501 FCFA"));   // struck price and the others
    EXPECT_TRUE(t.contains("PROMO"));
    // The last product's code proves that the second page is filled too.
    EXPECT_TRUE(t.contains(genererEan13(22)));
    // pdftotext ends each page with a form feed, so their count is the page count.
    EXPECT_EQ(t.count(u'\f'), 2);             // 22 labels: two pages

    ProduitEtiquette seul = produits.first();
    seul.codeBarre = QStringLiteral("2000000000428");
    const QString rouleau = ecrire("rouleau.pdf", genererPdfEtiquettesRouleau({seul}, "FCFA"));
    EXPECT_EQ(qpdf(rouleau), 0);
    EXPECT_TRUE(texte(rouleau).contains("2000000000428"));
    QProcess r;
    // At 1200 dots per inch even a narrow bar covers several pixels and can be measured. With
    // -singlefile the image is named rouleau.png, without a page number.
    r.start("pdftoppm", {"-r", "1200", "-gray", "-png", "-singlefile", rouleau, QDir(dossier.path()).filePath("rouleau")});
    r.waitForFinished(60000);
    const QImage image(QDir(dossier.path()).filePath("rouleau.png"));
    // Setting this variable to an existing folder keeps both PDFs for viewing, as the temporary
    // folder is deleted at the end. QFile::copy does not overwrite, so remove earlier copies
    // first.
    if (!qEnvironmentVariableIsEmpty("CORVELLE_GARDER_PDF")) {
        QFile::copy(a4, qEnvironmentVariable("CORVELLE_GARDER_PDF") + "/a4.pdf");
        QFile::copy(rouleau, qEnvironmentVariable("CORVELLE_GARDER_PDF") + "/rouleau.pdf");
    }
    ASSERT_FALSE(image.isNull());
    // 50 mm gives about 2362 pixels and 30 mm about 1417; 8 pixels of tolerance absorb rounding of
    // the page size.
    EXPECT_NEAR(image.width(), 50 / 25.4 * 1200, 8);   // 50 mm wide, not rotated
    EXPECT_NEAR(image.height(), 30 / 25.4 * 1200, 8);
    // The bars drawn are zint's own symbol for the product's barcode.
    const QList<int> attendu = modulesZint(seul.codeBarre);
    // Reads the right half of the label alone, where the bars are expected, so text on the left
    // adds no runs. Moving the symbol in the layout means changing this crop.
    const QList<int> lu = modulesLus(image.copy(image.width() / 2, 0, image.width() / 2, image.height()));
    // Must stop here on a mismatch, as the loop below uses the same index in both lists.
    ASSERT_EQ(lu.size(), attendu.size());
    int total = 0, modules = 0;
    for (int v : lu)
        total += v;
    for (int v : attendu)
        modules += v;
    // The module size is measured, not assumed: total pixels over total modules. If 1100 pixels
    // cover 110 modules, one is 10 pixels and a run of 21 rounds to 2. The test thus checks
    // proportions and tolerates less than half a module of error per run.
    const double largeurModule = double(total) / modules;
    for (qsizetype i = 0; i < lu.size(); ++i)
        EXPECT_EQ(int(std::lround(lu.at(i) / largeurModule)), attendu.at(i)) << "barre " << i;
}

} // namespace
