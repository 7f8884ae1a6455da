/*
 * Feeds small CSV files, built in memory, to the product import and checks both the report it
 * returns and the rows it leaves in the database. The fixture empties the catalogue, opens a
 * session with the catalogue rights and creates two categories, so product and movement numbers
 * can be predicted. The csv helper supplies the header, importer runs the import, and the tests
 * then read the products and movements back with plain SQL. The cases cover cell reading,
 * duplicates, refusals, tax-free prices, capped reports, a large file and numbering across two
 * imports.
 */
#include "catalogue/services/service_import.h"

#include "catalogue/outils_test_catalogue.h"
#include "core/donnees/numero_document.h"

namespace {

class ImportTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the next lines already work on base().
        TestAvecBase::SetUp();
        viderCatalogue(base());
        connecterAvec(droitsCatalogue);
        creerCategorieTest(base(), QStringLiteral("Boissons fraîches"));
        creerCategorieTest(base(), QStringLiteral("Epicerie"));
    }
    void TearDown() override { deconnecter(); }
    static QByteArray csv(const QStringList& lignes)
    {
        return (QStringLiteral("codebarre*;libelle*;categorie;quantitestock;prixachatht;quantiteseuil;quantitealerte\n")
                + lignes.join(u'\n'))
            .toUtf8();
    }
    // Builds a new service for the call, so nothing carries over from one import to the next
    // inside the service object. The name matters: its extension decides whether the format is
    // accepted.
    BilanImportProduits importer(const QByteArray& octets) { return ServiceImport(base()).importerProduits(octets, "p.csv"); }
    ServiceImport service{base()};
};

TEST_F(ImportTest, LecteursDeCellules)
{
    // Spreadsheet notation is expanded and the fraction dropped: 6.1234567890123E+12 is
    // 6123456789012.3, which gives 13 digits.
    EXPECT_EQ(normaliserCodeBarreImport("6.1234567890123E+12"), "6123456789012");
    EXPECT_EQ(normaliserCodeBarreImport(" 123-456 "), "123456");
    EXPECT_EQ(lireNombreImport("12,5 F"), 12.5);
    // Text that holds no number reads as 0, like an empty cell, and is not an error by itself.
    EXPECT_EQ(lireNombreImport("abc"), 0);
    EXPECT_EQ(lireNombreImport(""), 0);
    EXPECT_EQ(cleReferenceImport("Boissons_Fraîches"), "boissonsfraiches");
}

TEST_F(ImportTest, FichierCorrect)
{
    // This row serves twice: its barcode 111 makes a later row a duplicate, and its number L0042
    // fixes where the imported numbers start.
    base().executer("INSERT INTO produits (libelle, codebarre, numproduit) VALUES ('Ancien', '111', 'L0042')");
    const BilanImportProduits b = importer(csv({
        "222;Eau 1,5L;boissons;12,7;300.4;abc;",   // 12 in stock, a movement of 12
        "333;Riz;Epicerie;0.5;;;",                 // 0 in stock, no movement
        "444;Sucre;Inconnue;-3;;;",                // stock -3, no movement
        "111;Doublon;;;;;",                        // barcode exists
        "222;Encore;;;;;",                         // barcode earlier in the file
        "555;   ;;;;;",                            // no label
        ";Sans code;;;;;",                         // skipped, counted nowhere
        "6.66E+2;Exposant;;1;;;"}));
    // Rows 222, 333, 444 and 666 go in. An unknown category does not stop 444: the product is kept
    // and the name is reported.
    EXPECT_EQ(b.importes, 4);
    EXPECT_EQ(b.ignores, 2);
    EXPECT_EQ(b.mouvementsCrees, 2);
    EXPECT_EQ(b.lignesSansLibelle, 1);
    EXPECT_TRUE(b.erreurs.isEmpty()) << b.erreurs.join(" | ").toStdString();
    EXPECT_EQ(b.categoriesInconnues, QStringList{"Inconnue"});
    // The list mixes both kinds of duplicate: 111 was in the table, 222 came earlier in the same
    // file.
    EXPECT_EQ(b.codesExistants, QStringList({"111", "222"}));
    // Only the start is compared, because what follows "en" is not fixed by the test.
    EXPECT_TRUE(b.message().startsWith("Import terminé : 4 produit(s) importé(s), 2 ignoré(s), 2 mouvement(s) de stock créé(s) en "));
    EXPECT_EQ(b.details(), QStringList({"Catégories non trouvées : Inconnue", "Codes-barres déjà existants : 111, 222",
                                        "1 ligne(s) ignorée(s) : libellé vide"}));
    const Ligne eau = base().requete("SELECT p.*, c.libelleCategorie FROM produits p LEFT JOIN categories c ON c.id = p.categorie_id "
                                     "WHERE codebarre = '222'").first();
    EXPECT_EQ(eau.texte(u"numproduit"), "L0043");
    // The cell held "boissons": a part of the label, in another case, is enough to find the
    // category.
    EXPECT_EQ(eau.texte(u"libelleCategorie"), "Boissons fraîches");
    // 12,7 is cut to 12, not rounded to 13.
    EXPECT_EQ(lireDecimal(eau.valeur(u"quantitestock")), 12);
    // The threshold cell "abc" and the empty alert cell end up as the defaults 5 and 2, not as 0.
    EXPECT_EQ(lireDecimal(eau.valeur(u"quantiteseuil")), 5);
    EXPECT_EQ(lireDecimal(eau.valeur(u"quantitealerte")), 2);
    EXPECT_EQ(eau.texte(u"famille_unite"), "Quantité");
    EXPECT_EQ(eau.texte(u"unite"), "PCS");
    EXPECT_EQ(lireDecimal(base().requete("SELECT quantitestock FROM produits WHERE codebarre = '444'").first().valeur(u"quantitestock")), -3);
    const Lignes m = base().requete("SELECT m.numero, m.quantiteMouv, m.cmup, p.codebarre FROM mouvements m JOIN produits p "
                                    "ON p.id = m.produit_id ORDER BY m.numero");
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m.at(0).texte(u"numero"), "MVT00000001");
    EXPECT_EQ(m.at(0).texte(u"codebarre"), "222");
    // The purchase price 300.4 becomes a whole cost of 300 on the movement.
    EXPECT_EQ(lireDecimal(m.at(0).valeur(u"cmup")), 300);
    EXPECT_EQ(m.at(1).texte(u"numero"), "MVT00000002");
    // Movement 2 belongs to 666, because 333 with stock 0 and 444 with stock -3 took no movement
    // number.
    EXPECT_EQ(m.at(1).texte(u"codebarre"), "666");
    // A later product created by hand follows the imported numbers.
    const qint64 id = creerProduitTest(base(), "Après", base().requete("SELECT codeCategorie FROM categories LIMIT 1").first().texte(u"codeCategorie"));
    // Four imported products used L0043 to L0046, so the next is L0047; the skipped rows used up
    // no number.
    EXPECT_EQ(base().requete("SELECT numproduit FROM produits WHERE id = :i", {{"i", id}}).first().texte(u"numproduit"), "L0047");
}

TEST_F(ImportTest, RefusEtLimites)
{
    EXPECT_EQ(refus([&] { importer(csv({})); }), "Le fichier ne contient aucune ligne de données.");
    // 100 Mo is 100 x 1024 x 1024 = 104857600 bytes, so this is the smallest size refused.
    EXPECT_EQ(refus([&] { service.importerProduits(QByteArray(104857601, 'a'), "p.csv"); }),
              "Fichier trop volumineux (100 Mo maximum).");
    EXPECT_EQ(refus([&] { service.importerProduits("a", "p.pdf"); }), "Format accepté : Excel (.xlsx) ou CSV.");
    // This replaces the session opened in SetUp, so it has to stay after the checks that need the
    // full rights.
    connecterAvec({QStringLiteral("products.view")});
    EXPECT_EQ(refus([&] { importer(csv({"1;A;;;;;"})); }), refusDroit);
}

// A number beyond its column refuses its row in French, naming the row and the column, before any conversion.
TEST_F(ImportTest, NombreHorsLimitesRefuseLaLigne)
{
    // Three rows overflow one column each: stock, purchase price, then threshold. 9.3e18 lies just
    // past the largest signed 64-bit integer, about 9.22e18.
    const BilanImportProduits b = importer(csv({"501;Stock;;1e300;;;", "502;Prix;;1;9.3e18;;", "503;Seuil;;1;;-9.3e18;",
                                                "504;Bon;;2;150;;"}));
    // An assertion that stops the test, because the loop below reads three entries by index.
    ASSERT_EQ(b.erreurs.size(), 3) << b.erreurs.join(u'\n').toStdString();
    const QStringList attendus{"Ligne 2 : La quantité en stock dépasse la valeur maximale autorisée (",
                               "Ligne 3 : Le prix d'achat HT dépasse la valeur maximale autorisée (",
                               "Ligne 4 : Le seuil de stock est en dessous de la valeur minimale autorisée ("};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(b.erreurs.at(i).startsWith(attendus.at(i))) << b.erreurs.at(i).toStdString();
    EXPECT_EQ(b.importes, 1);
    EXPECT_EQ(base().requete("SELECT GROUP_CONCAT(codebarre) AS c FROM produits").first().texte(u"c"), "504");
    // Rows 502 and 503 had a stock of 1, yet only 504 leaves a movement: a refused row writes
    // nothing.
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM mouvements").first().texte(u"n"), "1");
}

// A TTC price and a rate, without an HT column: the tax-free price follows from them, as every till sells it;
// an empty rate is no rate (the default, 18 %), 0 stays exempt.
TEST_F(ImportTest, PrixHtDepuisLeTtcEtLeTaux)
{
    // Worked values: 1180 / 1.18 = 1000, 1180 at rate 0 stays 1180, and 1090 / 1.09 = 1000.
    const QByteArray fichier = QByteArrayLiteral("codebarre*;libelle*;tva;prixdeventettc\n"
                                                 "601;Dix-huit;18;1180\n602;Exonere;0;1180\n603;Sans taux;;1180\n604;Neuf;9;1090");
    EXPECT_EQ(importer(fichier).importes, 4);
    // COALESCE is needed for product 603: its rate is NULL, CONCAT would then be NULL, and
    // GROUP_CONCAT would leave the product out.
    EXPECT_EQ(base().requete("SELECT GROUP_CONCAT(CONCAT(codebarre, ':', COALESCE(tva, '-'), '/', prixdeventeht) ORDER BY codebarre) "
                             "AS c FROM produits")
                  .first()
                  .texte(u"c"),
              "601:18.00/1000.00,602:0.00/1180.00,603:-/1000.00,604:9.00/1000.00");
}

TEST_F(ImportTest, VingtCinqCodesExistantsEtErreursDeLigne)
{
    QStringList l;
    for (int i = 0; i < 25; ++i) {
        base().executer("INSERT INTO produits (libelle, codebarre) VALUES (:l, :c)", {{"l", QString("E%1").arg(i)}, {"c", QString::number(900 + i)}});
        l << QString("%1;X%1;;;;;").arg(900 + i);
    }
    // Twelve rows whose label is too long fail one by one; nothing of them stays.
    for (int i = 0; i < 12; ++i)
        l << QString("%1;%2;;5;;;").arg(700 + i).arg(QString(300, u'x'));
    // A good row after the twelve failures shows that the import carries on past them.
    l << "800;Bon;;3;;;";
    const BilanImportProduits b = importer(csv(l));
    EXPECT_EQ(b.ignores, 25);
    // The counter covers all 25 duplicates while the list of codes stops at 20; the "..." checked
    // below marks the cut.
    EXPECT_EQ(b.codesExistants.size(), 20);
    EXPECT_TRUE(b.details().contains(b.details().first()));
    EXPECT_TRUE(b.details().first().endsWith("..."));
    EXPECT_EQ(b.erreurs.size(), 12);
    // The report object keeps 12 errors, but its details show 10 of them.
    EXPECT_EQ(b.details().filter(QRegularExpression("^Erreur : ")).size(), 10);
    EXPECT_EQ(b.importes, 1);
    EXPECT_EQ(b.mouvementsCrees, 1);
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM mouvements").first().texte(u"n"), "1");
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM produits WHERE codebarre LIKE '7%'").first().texte(u"n"), "0");
}

TEST_F(ImportTest, DixMilleLignes)
{
    QStringList l;
    for (int i = 0; i < 10000; ++i)
        l << QString("%1;Produit %1;Epicerie;%2;100;;").arg(3000000 + i).arg(i % 3);
    const BilanImportProduits b = importer(csv(l));
    EXPECT_EQ(b.importes, 10000);
    // Stocks run 0, 1, 2, 0 and so on. The 3334 multiples of 3 below 10000 have stock 0 and no
    // movement, which leaves 6666.
    EXPECT_EQ(b.mouvementsCrees, 6666);
    EXPECT_TRUE(b.erreurs.isEmpty());
    EXPECT_EQ(base().requete("SELECT COUNT(DISTINCT numproduit) AS n FROM produits").first().texte(u"n"), "10000");
    // MAX compares text here; the zero-padded numbers make that the same as numeric order.
    EXPECT_EQ(base().requete("SELECT MAX(numero) AS n FROM mouvements").first().texte(u"n"), "MVT00006666");
}

// The movement numbers of an import come from the store's counter: the next import, or any movement, follows them.
TEST_F(ImportTest, DeuxImportsSuccessifs)
{
    for (int tour = 0; tour < 2; ++tour) {
        QStringList l;
        for (int i = 0; i < 3; ++i)
            l << QString("%1;Produit %1;Epicerie;%2;100;;").arg(4000000 + tour * 10 + i).arg(i + 1);
        const BilanImportProduits b = importer(csv(l));
        EXPECT_EQ(b.importes, 3) << tour;
        EXPECT_EQ(b.mouvementsCrees, 3) << tour;
        EXPECT_TRUE(b.erreurs.isEmpty()) << b.erreurs.join(" | ").toStdString();
    }
    EXPECT_EQ(base().requete("SELECT GROUP_CONCAT(numero ORDER BY numero) AS n FROM mouvements").first().texte(u"n"),
              "MVT00000001,MVT00000002,MVT00000003,MVT00000004,MVT00000005,MVT00000006");
    // Draws a number directly, as another kind of movement would, to show that the import moved
    // the shared counter itself and not just its own rows.
    const QString suivant = base().transaction([](ConnexionTransaction& cx) {
        return numeroDocument(cx, lireCodesSocieteMagasin(cx).codeMagasin, "MVT", "mouvements");
    });
    EXPECT_EQ(suivant, "MVT00000007");
}

} // namespace
