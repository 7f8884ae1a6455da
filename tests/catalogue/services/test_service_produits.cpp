/*
 * Drives the product service and its helpers against a real test database, from barcode generation
 * to stored images, and reads the results back with plain SQL. The fixture empties the catalogue,
 * connects a user with the catalogue rights and creates one category, whose code the forms use.
 * Most checks go through refus, which returns the refusal text, or an empty string when the call
 * passes. Several tests run two writers at once to check that numbers, barcodes and categories
 * stay consistent whichever finishes first. The category tests reuse the same fixture. Tests that
 * change rights do so last, because the session stays changed until the test ends.
 */
#include "catalogue/services/service_produits.h"

#include "catalogue/outils_test_catalogue.h"
#include "core/donnees/dossier_fichiers.h"
#include "support/montants_hostiles.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

class ProduitsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCatalogue(base());
        connecterAvec(droitsCatalogue);
        // The helper returns the category's code, such as L0001, not its id; the product forms
        // name their category by this code.
        categorie = creerCategorieTest(base());
    }
    void TearDown() override { deconnecter(); }
    // Reads one value of one product as text. The argument is pasted into the SQL, since a column
    // name cannot be a bound parameter; this also lets a test pass a whole expression, such as a
    // CONCAT of two columns. Pass only text written in the test itself.
    QString colonne(qint64 id, const char* c)
    {
        return base().requete(QStringLiteral("SELECT %1 AS v FROM produits WHERE id = :i").arg(QString::fromLatin1(c)),
                              {{"i", id}})
            .first()
            .texte(u"v");
    }
    ServiceProduits service{base()};
    QString categorie;
};

// A generated code is the digit 2, the number padded to 11 digits, and the EAN-13 check digit. For
// 1234 the twelve digits 200000001234, weighted 1, 3, 1, 3 and so on, add up to 2 + 1 + 6 + 3 + 12
// = 24, so the check digit is 6.
TEST_F(ProduitsTest, Ean13)
{
    EXPECT_EQ(genererEan13(0), "2000000000008");
    EXPECT_EQ(genererEan13(1234), "2000000012346");
    // An 11-digit number fills the whole middle part, so no padding is left.
    EXPECT_EQ(genererEan13(89999999999), "2899999999994");
    EXPECT_EQ(genererEan13(42), "2000000000428");
    // 100042 is 42 + 100000, the step a product takes when the code drawn from its id is already
    // in use.
    EXPECT_EQ(genererEan13(100042), "2000001000427");
}

TEST_F(ProduitsTest, ControlesDeSaisie)
{
    // Starts from a valid form, lets f spoil it, and returns the refusal. The form is rebuilt on
    // each call, so one check cannot affect the next.
    auto avec = [&](auto f) {
        SaisieProduit s = saisieTest(QStringLiteral("Riz"), categorie);
        f(s);
        return refus([&] { service.creerProduit(s); });
    };
    EXPECT_EQ(avec([](SaisieProduit& s) { s.libelle = QStringLiteral("   "); }), "Le libellé est obligatoire.");
    // The limit counts characters, not bytes: é takes two bytes in UTF-8, and the message still
    // speaks of 255 characters.
    EXPECT_EQ(avec([](SaisieProduit& s) { s.libelle = QString(256, u'é'); }), "Le libellé est trop long (255 caractères maximum).");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.codeBarre = QString(101, u'1'); }),
              "Le code-barres est trop long (100 caractères maximum).");
    // The type is matched with its case: "plat" is refused here, while "Plat" is accepted further
    // down.
    EXPECT_EQ(avec([](SaisieProduit& s) { s.typeProduit = QStringLiteral("plat"); }), "Type de produit invalide.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.codeCategorie.clear(); }), "La catégorie est obligatoire.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.prixAchatHt.reset(); }), "Le prix d'achat HT est obligatoire.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.prixAchatTtc.reset(); }), "Le prix d'achat TTC est obligatoire.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.tva = -1; }), "La TVA ne peut pas être négatif.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.prixVenteTtc = -0.5; }), "Le prix de vente TTC ne peut pas être négatif.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.quantiteAlerte = -2; }), "La quantité d'alerte ne peut pas être négatif.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.tempsPreparation = 601; }),
              "Le temps de préparation doit être compris entre 0 et 600 minutes.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.codeCategorie = QStringLiteral("L9999"); }), "Code catégorie invalide.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.familleUnite = QStringLiteral("Poids"); }),
              "Le type de mesure sélectionné est invalide.");
    EXPECT_EQ(avec([](SaisieProduit& s) { s.unite = QStringLiteral("kg"); }), "L'unité de mesure sélectionnée est invalide.");
    // A dish needs no purchase price; its cmup stays null and its movement carries 0.
    EXPECT_EQ(avec([](SaisieProduit& s) {
                  s.typeProduit = QStringLiteral("Plat");
                  s.prixAchatHt.reset();
                  s.prixAchatTtc.reset();
                  s.quantiteInitiale = 1;
              }),
              "");
    // The calls before the dish were all refused, so the dish is the only product and first() can
    // only be its row. The alias is needed because both tables have a cmup column.
    const Ligne m = base().requete(QStringLiteral("SELECT p.cmup, m.cmup AS mcmup FROM produits p JOIN mouvements m ON m.produit_id = p.id")).first();
    EXPECT_TRUE(m.estNul(u"cmup"));
    EXPECT_EQ(lireDecimal(m.valeur(u"mcmup")), 0);
    // The rights are dropped inside the lambda, just before the call. The session keeps no rights
    // afterwards, so this check must stay last.
    EXPECT_TRUE(refus([&] { connecterAvec({}); service.creerProduit(saisieTest("X", categorie)); }) == refusDroit);
}

// The tax-free sale price stored is the TTC price's part at the rate the tills sell at: an empty rate is the default
// rate (18 %), 0 is exempt, whatever HT the form held.
TEST_F(ProduitsTest, PrixHtSelonLeTaux)
{
    // One sale price case: the rate typed, the two prices typed, and the rate and tax-free price
    // expected in the table, joined by a slash.
    struct Cas {
        const char* libelle;
        std::optional<double> tva;
        double ht, ttc;
        QString attendu; // tva/prixdeventeht
    };
    // The typed HT disagrees with the expected one in all three cases, which shows that it is not
    // what gets stored: 1180 / 1.18 = 1000, 1180 untaxed stays 1180, 1090 / 1.09 = 1000.
    const Cas cas[] = {{"Sans taux", std::nullopt, 1180, 1180, "<null>/1000.00"},
                       {"Exonere", 0.0, 1000, 1180, "0.00/1180.00"},
                       {"Neuf", 9.0, 1090, 1090, "9.00/1000.00"}};
    for (const Cas& c : cas) {
        SaisieProduit s = saisieTest(QString::fromUtf8(c.libelle), categorie);
        s.tva = c.tva;
        s.prixVenteHt = c.ht;
        s.prixVenteTtc = c.ttc;
        service.creerProduit(s);
        // creerProduit returns a message and not an id, so the product is found again by its
        // label.
        const qint64 id = lireEntier(base().requete("SELECT id FROM produits WHERE libelle = :l", {{"l", s.libelle}}).first().texte(u"id"));
        EXPECT_EQ(colonne(id, "CONCAT(COALESCE(tva, '<null>'), '/', prixdeventeht)"), c.attendu) << c.libelle;
        // A change of rate alone moves it too.
        s.tva = 18;
        service.modifierProduit(id, s);
        // The TTC price stays and the HT is worked out again at 18 %: 1180 gives 1000.00, and 1090
        // gives 923.73.
        EXPECT_EQ(colonne(id, "prixdeventeht"), QString::number(c.ttc / 1.18, 'f', 2)) << c.libelle;
    }
}

// Every number of the form, typed beyond what its column holds or below 0, is refused by its
// name, and neither a product nor a stock movement is written.
TEST_F(ProduitsTest, NombresHorsBornes)
{
    // Sums up both tables in one text, the product count and the movement count, such as "0/0", so
    // a single comparison at the end covers all the refused calls.
    auto empreinte = [&] {
        return base().requete(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM produits), '/', (SELECT COUNT(*) FROM mouvements)) AS e"))
            .first()
            .texte(u"e");
    };
    const QString avant = empreinte();
    // Pairs the name that the refusal must carry with the way to put a value in that field. Adding
    // a numeric field to the form calls for one more entry here.
    struct Champ { const char* libelle; std::function<void(SaisieProduit&, double)> mettre; };
    const Champ champs[] = {{"Le prix d'achat HT", [](SaisieProduit& s, double v) { s.prixAchatHt = v; }},
                            {"Le prix d'achat TTC", [](SaisieProduit& s, double v) { s.prixAchatTtc = v; }},
                            {"La TVA", [](SaisieProduit& s, double v) { s.tva = v; }},
                            {"Le prix de vente HT", [](SaisieProduit& s, double v) { s.prixVenteHt = v; }},
                            {"Le prix de vente TTC", [](SaisieProduit& s, double v) { s.prixVenteTtc = v; }},
                            {"Le prix surplus", [](SaisieProduit& s, double v) { s.prixSurplus = v; }},
                            {"La réduction", [](SaisieProduit& s, double v) { s.reduction = v; }},
                            {"Le seuil", [](SaisieProduit& s, double v) { s.quantiteSeuil = v; }},
                            {"La quantité d'alerte", [](SaisieProduit& s, double v) { s.quantiteAlerte = v; }},
                            {"La quantité initiale", [](SaisieProduit& s, double v) { s.quantiteInitiale = v; }}};
    for (const Champ& c : champs)
        for (const MontantHostile& h : montantsHostiles) {
            // A new form for each pair of field and amount, so that a single field is wrong and
            // the name in the refusal can only come from it.
            SaisieProduit s = saisieTest(QStringLiteral("Riz"), categorie);
            c.mettre(s, h.valeur);
            EXPECT_TRUE(estRefusMontant(refus([&] { service.creerProduit(s); }), QString::fromUtf8(c.libelle))) << c.libelle << " " << h.texte;
        }
    SaisieProduit s = saisieTest(QStringLiteral("Riz"), categorie);
    // An ordinary negative initial quantity has a sentence of its own, ending in "négative", so it
    // is compared in full here.
    s.quantiteInitiale = -5;
    EXPECT_EQ(refus([&] { service.creerProduit(s); }), "La quantité initiale ne peut pas être négative.");
    EXPECT_EQ(empreinte(), avant);
}

TEST_F(ProduitsTest, NumerosJamaisRedonnes)
{
    const qint64 a = creerProduitTest(base(), QStringLiteral("A"), categorie);
    EXPECT_EQ(colonne(a, "numproduit"), "L0001");
    EXPECT_EQ(colonne(a, "statut"), "ac");
    EXPECT_EQ(colonne(a, "code_societe"), "SOC001");
    const qint64 b = creerProduitTest(base(), QStringLiteral("B"), categorie);
    // The deletion passes because B was created without an initial quantity and so has no stock
    // movement.
    EXPECT_EQ(service.supprimerProduit(b), "Produit supprimé avec succès.");
    // The number of a deleted product is never given again.
    const qint64 c = creerProduitTest(base(), QStringLiteral("C"), categorie);
    // A took L0001 and the deleted B took L0002. Counting the remaining rows, or taking their
    // highest number, would have given L0002 again.
    EXPECT_EQ(colonne(c, "numproduit"), "L0003");
    // Numeric order, not text order: after L9999 comes L10000, then L10001.
    base().executer(QStringLiteral("UPDATE produits SET numproduit = 'L9999' WHERE id = :i"), {{"i", c}});
    base().executer(QStringLiteral("INSERT INTO produits (libelle, numproduit) VALUES ('Z', 'L10000')"));
    // As text, 'L9999' sorts above 'L10000', so a text maximum would lead to L10000 a second time.
    // Only a numeric comparison reaches L10001.
    const qint64 d = creerProduitTest(base(), QStringLiteral("D"), categorie);
    EXPECT_EQ(colonne(d, "numproduit"), "L10001");
}

TEST_F(ProduitsTest, StockInitialEtSuppression)
{
    SaisieProduit s = saisieTest(QStringLiteral("Huile"), categorie);
    // A quantity entered by hand keeps its fraction, 2.5, unlike the import, which cuts 12,7 to
    // 12.
    s.quantiteInitiale = 2.5;
    s.prixAchatHt = 300.5;
    s.codeBarre = QStringLiteral("  ");
    EXPECT_EQ(service.creerProduit(s), "Produit ajouté avec succès.");
    const qint64 id = lireEntier(base().requete(QStringLiteral("SELECT id FROM produits")).first().valeur(u"id"));
    // Blanks are no barcode: the product gets a generated one.
    EXPECT_EQ(colonne(id, "codebarre"), genererEan13(id));
    const Ligne m = base().requete(QStringLiteral("SELECT * FROM mouvements")).first();
    EXPECT_EQ(m.texte(u"numero"), "MVT00000001");
    EXPECT_EQ(m.texte(u"typeMouvement"), "stock initial");
    EXPECT_EQ(m.texte(u"code_magasin"), "MAG001");
    EXPECT_EQ(lireDecimal(m.valeur(u"quantiteAvant")), 0);
    EXPECT_EQ(lireDecimal(m.valeur(u"quantiteApres")), 2.5);
    // The purchase price 300.5 is stored as a whole cost of 301.
    EXPECT_EQ(lireDecimal(m.valeur(u"cmup")), 301);
    EXPECT_EQ(m.texte(u"identifiantObjet"), QString::number(id));
    // The initial stock counts as a movement like any other, so a product created with a quantity
    // cannot be deleted afterwards.
    EXPECT_EQ(refus([&] { service.supprimerProduit(id); }), "Impossible de supprimer ce produit : 1 mouvement(s) de stock.");
    // Without an initial quantity, no movement.
    const qint64 sans = creerProduitTest(base(), QStringLiteral("Sel"), categorie);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM mouvements")).first().texte(u"n"), "1");
    EXPECT_EQ(lireDecimal(colonne(sans, "quantitestock")), 0);
    EXPECT_EQ(refus([&] { service.supprimerProduit(999999); }), "Produit introuvable.");
}

TEST_F(ProduitsTest, DoublonsModificationEtStatut)
{
    const qint64 id = creerProduitTest(base(), QStringLiteral("Lait"), categorie, QStringLiteral("2000000000008"));
    const QString doublon = QStringLiteral("Ce produit existe déjà (même libellé ou même code-barres).");
    // The same label without any barcode is already a duplicate; the next line has a new label
    // with a used barcode. Both give the same sentence.
    EXPECT_EQ(refus([&] { creerProduitTest(base(), QStringLiteral("Lait"), categorie); }), doublon);
    EXPECT_EQ(refus([&] { creerProduitTest(base(), QStringLiteral("Autre"), categorie, QStringLiteral("2000000000008")); }), doublon);
    // A modification onto another product's barcode meets the unique index.
    const qint64 autre = creerProduitTest(base(), QStringLiteral("Beurre"), categorie);
    SaisieProduit s = saisieTest(QStringLiteral("Beurre doux"), categorie);
    s.codeBarre = QStringLiteral("2000000000008");
    EXPECT_EQ(refus([&] { service.modifierProduit(autre, s); }), doublon);
    // With the barcode removed the same form passes, so the refusal above came from the barcode
    // and not from the new label.
    s.codeBarre.reset();
    EXPECT_EQ(service.modifierProduit(autre, s), "Produit modifié avec succès.");
    EXPECT_EQ(colonne(autre, "libelle"), "Beurre doux");
    // The author of the change is the connected user, whose id is 7; SessionVerrouillee locks this
    // same user.
    EXPECT_EQ(colonne(autre, "modificateur"), "7");
    EXPECT_EQ(refus([&] { service.modifierProduit(424242, s); }), "Produit introuvable.");

    // The switch does not take 'AC' for the active value, so the first call activates the product
    // and the second one deactivates it, leaving 'inactif'.
    base().executer(QStringLiteral("UPDATE produits SET statut = 'AC' WHERE id = :i"), {{"i", id}});
    EXPECT_EQ(service.basculerStatut(id), "Produit 'Lait' activé.");
    EXPECT_EQ(service.basculerStatut(id), "Produit 'Lait' désactivé.");
    EXPECT_EQ(colonne(id, "statut"), "inactif");
    EXPECT_EQ(refus([&] { service.basculerStatut(424242); }), "Produit introuvable.");
}

TEST_F(ProduitsTest, PageRechercheEtComptes)
{
    // Articles 0 to 99 are active. The last 20 carry " INACTIF", with a leading space and
    // capitals, to show that the counts and the filter look past both.
    for (int i = 0; i < 120; ++i)
        base().executer(QStringLiteral("INSERT INTO produits (libelle, statut, categorie_id, codebarre) VALUES (:l, :s, "
                                       "(SELECT id FROM categories LIMIT 1), :c)"),
                        {{"l", QStringLiteral("Article %1").arg(i, 3, 10, QChar(u'0'))},
                         {"s", i < 100 ? QStringLiteral("ac") : QStringLiteral(" INACTIF")},
                         {"c", QString::number(1000 + i)}});
    base().executer(QStringLiteral("INSERT INTO produits (libelle, statut) VALUES ('Remise 50%', 'ac'), ('Remise 500', 'ac'), "
                                   "('a_b', 'ac'), ('axb', 'ac'), ('sans statut', NULL)"));
    PageProduits p = service.pageProduits(std::nullopt, 0, QString(), QStringLiteral("ac"), 50);
    // 100 articles plus the four active rows inserted by hand. With the 20 inactive ones and the
    // row without a status, the total over all is 125.
    EXPECT_EQ(p.total, 104);
    EXPECT_EQ(p.produits.size(), 50);
    EXPECT_EQ(p.actifs, 104);
    EXPECT_EQ(p.inactifs, 20);
    // The filter lists what its count counts: a NULL status is in neither.
    EXPECT_EQ(service.pageProduits(std::nullopt, 0, QString(), QStringLiteral("inactif"), 50).total, p.inactifs);
    EXPECT_EQ(service.pageProduits(std::nullopt, 0, QString(), QStringLiteral("tous"), 50).total, 125);
    // Pages count from 0, so page 9 would start at row 450 of 104. A page past the end is empty,
    // not an error.
    EXPECT_TRUE(service.pageProduits(std::nullopt, 9, QString(), QStringLiteral("ac"), 50).produits.isEmpty());
    // "%" and "_" typed by the user are searched for themselves.
    p = service.pageProduits(std::nullopt, 0, QStringLiteral("50%"), QStringLiteral("tous"), 50);
    // If "%" were left as a wildcard, "Remise 500" would match as well and the size would be 2. In
    // the same way "a_b" would also find "axb".
    ASSERT_EQ(p.produits.size(), 1);
    EXPECT_EQ(p.produits.first().libelle, "Remise 50%");
    EXPECT_EQ(service.pageProduits(std::nullopt, 0, QStringLiteral("a_b"), QStringLiteral("tous"), 50).total, 1);
    // The search reads barcodes too: 1005 is the barcode of "Article 005" and appears in no label.
    EXPECT_EQ(service.pageProduits(std::nullopt, 0, QStringLiteral("1005"), QStringLiteral("tous"), 50).total, 1);
    // No label or barcode contains "boissons", so these 120 rows are found through the label of
    // their category.
    EXPECT_EQ(service.pageProduits(QStringLiteral("Boissons"), 0, QStringLiteral("boissons"), QStringLiteral("tous"), 50).total, 120);
    EXPECT_EQ(service.pageProduits(QStringLiteral("Autre"), 0, QString(), QStringLiteral("tous"), 50).total, 0);
    const Produit premier = service.pageProduits(std::nullopt, 0, QString(), QStringLiteral("ac"), 50).produits.first();
    EXPECT_EQ(premier.libelle, "a_b");
    // The row was inserted without this setting, so stock management is on unless a product says
    // otherwise.
    EXPECT_TRUE(premier.gestionStock);
}

// Over ids spread wide, a search's first pages are read in slices: each page and the count are those of one ordered
// read, labels that differ only by case or accent and ties on the label included.
TEST_F(ProduitsTest, RechercheSurUneGrandeTableParTranches)
{
    QStringList valeurs;
    for (int i = 0; i < 400; ++i) {
        // 37 and 130 share no factor, so n repeats only after 130 rows. Rows 0 and 130 both get 0,
        // one as "SAVON é 0" and the other as "savon e 0": labels that tie in the sort and leave
        // the id to decide.
        const int n = (i * 37) % 130;
        const QString libelle = i % 3 == 0 ? QStringLiteral("SAVON é %1").arg(n) : QStringLiteral("savon e %1").arg(n);
        // Ids go up in steps of 131, from 1 to 52270, which spreads 400 rows over a wide range.
        // One row in seven is inactive and must stay out of the pages.
        valeurs << QStringLiteral("(%1, '%2', '%3', 'C%1')").arg(1 + i * 131).arg(libelle, i % 7 == 0 ? QStringLiteral("inactif")
                                                                                                         : QStringLiteral("ac"));
    }
    base().executer(QStringLiteral("INSERT INTO produits (id, libelle, statut, codebarre) VALUES ") + valeurs.join(u','));
    const auto valeur = [this](const QString& sql) { return base().requete(sql).first().valeurA(0).value_or(QString()); };
    // The expected count comes from one plain query, without the service's slices.
    const qint64 attendu = lireEntier(valeur( QStringLiteral("SELECT COUNT(*) FROM produits WHERE statut = 'ac' AND libelle LIKE '%savon%'")));
    // Of 400 rows, 58 are inactive, which leaves 342. Passing 300 also proves that LIKE ignores
    // case here, since the lower-case labels alone would stay below it.
    ASSERT_GT(attendu, 300);
    // With 342 rows and 50 to a page, page 6 is the last and holds 42 rows; 7 and 25 lie past the
    // end.
    for (const int page : {0, 1, 3, 6, 7, 25}) {
        SCOPED_TRACE(page);
        const PageProduits p = service.pageProduits(std::nullopt, page, QStringLiteral("Savon"), QStringLiteral("ac"), 50);
        EXPECT_EQ(p.total, attendu);
        QStringList ids;
        for (const Produit& produit : p.produits)
            ids << QString::number(produit.id);
        // The order is given twice: inside, to choose the page, and in GROUP_CONCAT, because rows
        // from a subquery have no guaranteed order. COALESCE turns the NULL of an empty page into
        // the empty text that join gives.
        EXPECT_EQ(ids.join(u','), valeur(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(id ORDER BY libelle, id), '') FROM (SELECT id, "
                                                                "libelle FROM produits WHERE statut = 'ac' AND libelle LIKE '%savon%' "
                                                                "ORDER BY libelle, id LIMIT 50 OFFSET %1) x")
                                                     .arg(page * 50)));
    }
    EXPECT_EQ(service.pageProduits(std::nullopt, 0, QStringLiteral("absent"), QStringLiteral("ac"), 50).total, 0);
}

TEST_F(ProduitsTest, TextesHostilesStockesTelsQuels)
{
    int n = 0;
    for (const QString& t : textesHostiles()) {
        SaisieProduit s = saisieTest(t, categorie);
        // The counter keeps the barcodes apart even when two texts start alike, and the cut at 50
        // characters keeps them under the limit of 100.
        s.codeBarre = QString::number(++n) + t.left(50);
        const QString r = refus([&] { service.creerProduit(s); });
        // The limit applies to the trimmed label, so a text that is too long only because of its
        // outer blanks is still accepted.
        if (t.trimmed().size() > 255) {
            EXPECT_EQ(r, "Le libellé est trop long (255 caractères maximum).");
            continue;
        }
        ASSERT_EQ(r, "") << t.toStdString();
        const Lignes l = base().requete(QStringLiteral("SELECT libelle, codebarre FROM produits WHERE codebarre = :c"),
                                        {{"c", *s.codeBarre}});
        ASSERT_EQ(l.size(), 1);
        // Apart from the outer blanks, the text must come back unchanged.
        EXPECT_EQ(l.first().texte(u"libelle"), t.trimmed());
    }
}

TEST_F(ProduitsTest, DeuxPostesCreentEnMemeTemps)
{
    for (int tour = 0; tour < 5; ++tour) {
        const QStringList r = courseDeuxPostes(parametresBase(), [&, tour](BaseDonnees& b) {
            // Being static, the counter is shared by both writers and goes on from one round to
            // the next. The labels therefore never collide, and a refusal can only come from the
            // barcode.
            static std::atomic<int> k{0};
            SaisieProduit s = saisieTest(QStringLiteral("Course %1-%2").arg(tour).arg(++k), categorie);
            s.codeBarre = ServiceProduits(b).genererCodeBarre();
            ServiceProduits(b).creerProduit(s);
            return QString();
        });
        // Two barcodes drawn in the same millisecond are the same: one of the two is refused, never doubled.
        for (const QString& e : r)
            EXPECT_TRUE(e.isEmpty() || e == "Ce produit existe déjà (même libellé ou même code-barres).") << e.toStdString();
    }
    const Lignes l = base().requete(QStringLiteral("SELECT numproduit, codebarre FROM produits"));
    QSet<QString> numeros, codes;
    for (const Ligne& x : l) {
        numeros.insert(x.texte(u"numproduit"));
        codes.insert(x.texte(u"codebarre"));
    }
    // At least one of the two creations must succeed in each of the five rounds. The set sizes
    // below then show that no number or barcode occurs twice.
    EXPECT_GE(l.size(), 5);
    EXPECT_EQ(numeros.size(), l.size());
    EXPECT_EQ(codes.size(), l.size());
}

TEST_F(ProduitsTest, CodeBarreLibre)
{
    const QString c = service.genererCodeBarre();
    EXPECT_EQ(c.size(), 13);
    // Takes out the 11 digits between the leading 2 and the check digit and builds the code again:
    // the same result means the prefix and the check digit are right.
    EXPECT_EQ(genererEan13(c.mid(1, 11).toLongLong()), c);
}

// A product saved without a barcode gets one drawn from its id, so that the till finds it; a typed one is kept, and a
// code another product carries is passed over.
TEST_F(ProduitsTest, EnregistreSansCodeBarreEnRecoitUn)
{
    const qint64 tape = creerProduitTest(base(), QStringLiteral("Savon"), categorie, QStringLiteral("12345"));
    EXPECT_EQ(colonne(tape, "codebarre"), "12345");
    const qint64 vrac = creerProduitTest(base(), QStringLiteral("Huile locale"), categorie);
    EXPECT_EQ(colonne(vrac, "codebarre"), genererEan13(vrac));

    // Saved again with the barcode emptied: a new one, the next when another product carries the first; typed: that one.
    SaisieProduit s = saisieTest(QStringLiteral("Savon"), categorie);
    // One way of saving again: what was typed, whether another product already holds the code
    // drawn from the id, and the barcode expected.
    struct Cas {
        std::optional<QString> saisi;
        bool premierPris;
        QString attendu;
    };
    // The order matters: the product "Pris", added in the third case, stays in the table, so the
    // cases that need the first code free must run before it.
    for (const Cas& c : {Cas{std::nullopt, false, genererEan13(tape)}, Cas{QStringLiteral("  "), false, genererEan13(tape)},
                         Cas{std::nullopt, true, genererEan13(tape + 100000)}, Cas{QStringLiteral("999"), true, QStringLiteral("999")}}) {
        SCOPED_TRACE(c.saisi.value_or(QStringLiteral("<rien>")).toStdString());
        // Resets the barcode to a value that no case expects, so a result left by the previous
        // case cannot pass for a new one.
        base().executer(QStringLiteral("UPDATE produits SET codebarre = '1' WHERE id = :i"), {{"i", tape}});
        if (c.premierPris)
            base().executer(QStringLiteral("INSERT IGNORE INTO produits (libelle, codebarre) VALUES ('Pris', :c)"), {{"c", genererEan13(tape)}});
        s.codeBarre = c.saisi;
        EXPECT_EQ(service.modifierProduit(tape, s), "Produit modifié avec succès.");
        EXPECT_EQ(colonne(tape, "codebarre"), c.attendu);
    }
}

TEST_F(ProduitsTest, ImagesDeProduits)
{
    QTemporaryDir dossier;
    // Points the file storage at the temporary folder for this test. The last line of the test
    // clears the setting again, because the folder is deleted when the test ends.
    definirReglageDossierFichiers(dossier.path());
    // Writes the bytes under the given name in the temporary folder and returns the full path, so
    // a test can set the extension and the content separately.
    auto fichier = [&](const QString& nom, QByteArray octets) {
        const QString chemin = QDir(dossier.path()).filePath(nom);
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(octets);
        return chemin;
    };
    // Only the leading signature is real; the rest is filler. It is enough here because the image
    // check accepts the file on these first bytes.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x');
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(100, 'x');
    const QString r = enregistrerImageProduit(fichier(QStringLiteral("photo.jpg"), png), QStringLiteral("Été 2024!"));
    EXPECT_TRUE(r.startsWith("uploads/produits/")) << r.toStdString();
    // The stored extension follows the content: a PNG named photo.jpg is saved as .png. The label
    // is reduced to plain characters, so "Été 2024!" leaves "t-2024".
    EXPECT_TRUE(r.endsWith("_t-2024.png")) << r.toStdString();
    // The returned path is relative to the files folder and has to be joined to it before the file
    // can be opened.
    EXPECT_TRUE(QFile::exists(QDir(dossier.path()).filePath(r)));
    // The same second and name: a second file, the first kept.
    const QString r2 = enregistrerImageProduit(fichier(QStringLiteral("photo.jpg"), png), QStringLiteral("Été 2024!"));
    EXPECT_NE(r2, r);
    // A label with no usable character falls back to "produit". The extension is accepted in
    // capitals and stored as .jpg.
    EXPECT_TRUE(enregistrerImageProduit(fichier(QStringLiteral("p.JPEG"), jpeg), QStringLiteral("!!!")).endsWith("_produit.jpg"));
    // The content is a valid PNG here, so the refusal comes from the file name alone.
    EXPECT_EQ(refus([&] { enregistrerImageProduit(fichier(QStringLiteral("p.gif"), png), "x"); }),
              "L'image doit être au format jpg, jpeg ou png.");
    EXPECT_EQ(refus([&] { enregistrerImageProduit(QDir(dossier.path()).filePath("absent.png"), "x"); }), "Fichier introuvable.");
    EXPECT_EQ(refus([&] { enregistrerImageProduit(fichier(QStringLiteral("t.png"), QByteArray(50, 'x')), "x"); }),
              "Ce fichier n'est pas une image valide.");
    // 2097152 bytes is 2 x 1024 x 1024, filler and signature together, and is still accepted; the
    // next call has one byte more and is refused.
    EXPECT_EQ(refus([&] { enregistrerImageProduit(fichier(QStringLiteral("g.png"), png + QByteArray(2097152 - png.size(), 'x')), "x"); }), "");
    EXPECT_EQ(refus([&] { enregistrerImageProduit(fichier(QStringLiteral("h.png"), png + QByteArray(2097153 - png.size(), 'x')), "x"); }),
              "L'image ne doit pas dépasser 2 Mo.");
    definirReglageDossierFichiers(std::nullopt);
}

// A product switched on or off while its deletion is under way: the switch waits for it and says the product is gone.
TEST_F(ProduitsTest, StatutPendantLaSuppression)
{
    const qint64 id = creerProduitTest(base(), QStringLiteral("Parti"), categorie);
    // The switch is made through the connection handed to the lambda, not through the fixture's
    // service, so it meets the deletion as a separate writer.
    const QString r = ecritureDuranteSuppressionDe(
        parametresBase(),
        {QStringLiteral("produits"), id, Suppression::Definitive,
         {QStringLiteral("produits_dernieres_ventes_noeuds.produit_id")}},
        [&](BaseDonnees& b) { ServiceProduits(b).basculerStatut(id); });
    // The same answer as for an id that never existed: the switch must look at the product again
    // after the wait and not report a status for a row that is gone.
    EXPECT_EQ(r, "Produit introuvable.");
}

// Keeps the whole product fixture and only groups the category tests under their own name, so the
// category L0001 already exists when each of them starts.
class CategoriesTest : public ProduitsTest {};

TEST_F(CategoriesTest, CodesEtRegles)
{
    ServiceProduits& s = service;
    EXPECT_EQ(categorie, "L0001");
    EXPECT_EQ(base().requete("SELECT statut FROM categories").first().texte(u"statut"), "ac");
    // The label is trimmed before it is compared, so outer blanks do not make a new category.
    EXPECT_EQ(refus([&] { s.ajouterCategorie(QStringLiteral(" Boissons "), std::nullopt); }), "Cette catégorie existe déjà.");
    EXPECT_EQ(refus([&] { s.ajouterCategorie(QStringLiteral("  "), std::nullopt); }), "Le libellé est obligatoire.");
    EXPECT_EQ(creerCategorieTest(base(), QStringLiteral("Épicerie")), "L0002");
    const qint64 id2 = lireEntier(base().requete("SELECT id FROM categories WHERE codeCategorie = 'L0002'").first().valeur(u"id"));
    EXPECT_EQ(s.supprimerCategorie(id2), "Catégorie supprimée.");
    // A deleted category's code is not given again; its label is free.
    EXPECT_EQ(creerCategorieTest(base(), QStringLiteral("Épicerie")), "L0003");
    // The deleted row is still in the table with its deletion date, but deleting or changing it
    // again treats it as absent.
    EXPECT_EQ(refus([&] { s.supprimerCategorie(id2); }), "Catégorie introuvable.");
    EXPECT_EQ(refus([&] { s.modifierCategorie(id2, "X", std::nullopt); }), "Catégorie introuvable.");
    const qint64 id1 = s.listerCategories().first().id;
    creerProduitTest(base(), QStringLiteral("Eau"), categorie);
    EXPECT_EQ(refus([&] { s.supprimerCategorie(id1); }), "Impossible de supprimer cette catégorie : des produits y sont rattachés.");
    // Saving a category under its own label is not a duplicate of itself.
    EXPECT_EQ(s.modifierCategorie(id1, QStringLiteral("Boissons"), std::nullopt), "Catégorie mise à jour.");
    base().executer("INSERT INTO familles (libelle) VALUES ('Liquides')");
    const qint64 fam = s.listerFamillesChoix().first().id;
    s.modifierCategorie(id1, QStringLiteral("Boissons"), fam);
    // The family is removed behind the category's back. The category keeps the id and must still
    // be listed, with no family label, so a reader of this list has to handle an id without a
    // label.
    base().executer("DELETE FROM familles");
    const Categorie c = s.listerCategories().first();
    EXPECT_EQ(c.familleId, fam);
    EXPECT_FALSE(c.familleLibelle.has_value());
    // This right alone allows neither changing nor deleting a category. The check stays last
    // because it replaces the session.
    connecterAvec({QStringLiteral("products.categories")});
    EXPECT_EQ(refus([&] { s.modifierCategorie(id1, "Y", std::nullopt); }), refusDroit);
    EXPECT_EQ(refus([&] { s.supprimerCategorie(id1); }), refusDroit);
}

// What names a category when it goes to the bin: what still works with it keeps it; a validated sale's line and a
// stock count are history.
TEST_F(CategoriesTest, SuppressionSelonCeQuiLaNomme)
{
    // One row that refers to the category, and the refusal expected. An empty text means that the
    // deletion must go through in spite of the row.
    struct Cas {
        const char* ligne;
        const char* attendu;
    };
    const Cas cas[] = {
        {"INSERT INTO promotions (numpromotion, titre, type_promotion, categorie_id) VALUES ('PRCAT', 'P', 'categorie_pourcentage', :c)",
         "Impossible de supprimer cette catégorie : 1 promotion(s)."},
        {"INSERT INTO surcharges_contexte_vente (contexte_vente_id, categorie_id) VALUES (987654, :c)",
         "Impossible de supprimer cette catégorie : 1 règle(s) de contexte de vente."},
        {"INSERT INTO ventedetailtemps (vente_id, categorie_id) VALUES (987654, :c)",
         "Impossible de supprimer cette catégorie : 1 vente(s) en cours."},
        {"INSERT INTO caisse_resto_temps (vente_id, categorie_id) VALUES (987654, :c)",
         "Impossible de supprimer cette catégorie : 1 vente(s) en cours."},
        {"INSERT INTO ventedetails (vente_id, categorie_id) VALUES (987654, :c)", ""},
        {"INSERT INTO inventaires (numero, categorie_id) VALUES ('INVCAT', :c)", ""},
    };
    int n = 0;
    for (const Cas& c : cas) {
        // A new category for each case, with a numbered label, since some cases delete theirs and
        // the others must start without references.
        const QString code = creerCategorieTest(base(), QStringLiteral("Nommée %1").arg(++n));
        const qint64 id = lireEntier(base().requete("SELECT id FROM categories WHERE codeCategorie = :c", {{"c", code}}).first().valeur(u"id"));
        base().executer(QString::fromUtf8(c.ligne), {{"c", id}});
        EXPECT_EQ(refus([&] { service.supprimerCategorie(id); }), QString::fromUtf8(c.attendu)) << c.ligne;
        // Checks the table as well as the message: a first character other than the terminating
        // zero means a refusal was expected, and the category must then still be undeleted.
        EXPECT_EQ(base().requete("SELECT deleted_at IS NULL AS v FROM categories WHERE id = :i", {{"i", id}}).first().texte(u"v"),
                  *c.attendu ? "1" : "0")
            << c.ligne;
        // All the cleanups run after each case, whichever row was added. The fixed keys in the
        // inserts, such as 987654, are what lets these lines find them.
        base().executer("DELETE FROM promotions WHERE numpromotion = 'PRCAT'");
        base().executer("DELETE FROM surcharges_contexte_vente WHERE contexte_vente_id = 987654");
        base().executer("DELETE FROM inventaires WHERE numero = 'INVCAT'");
        for (const char* t : {"ventedetailtemps", "caisse_resto_temps", "ventedetails"})
            base().executer(QStringLiteral("DELETE FROM %1 WHERE vente_id = 987654").arg(QString::fromLatin1(t)));
    }
}

// A category going to the bin while a product is created in it: the product or the deletion is refused, never a
// product in a deleted category.
TEST_F(CategoriesTest, SupprimeePendantQuUnProduitLaPrend)
{
    for (int tour = 0; tour < 6; ++tour) {
        const QString code = creerCategorieTest(base(), QStringLiteral("Course %1").arg(tour));
        const qint64 id = lireEntier(base().requete("SELECT id FROM categories WHERE codeCategorie = :c", {{"c", code}}).first().valeur(u"id"));
        // Writer 0 deletes the category while writer 1 creates a product in it; the results keep
        // this order, which the last check relies on.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceProduits(b).supprimerCategorie(id);
            else
                ServiceProduits(b).creerProduit(saisieTest(QStringLiteral("Produit %1").arg(tour), code));
        });
        // Either writer may win, so the outcome is read from the table first and the expected
        // values follow from it.
        const bool supprimee = base().requete("SELECT deleted_at IS NOT NULL AS v FROM categories WHERE id = :i", {{"i", id}}).first().texte(u"v") == "1";
        // A deleted category must hold no product, and a kept one exactly the product just
        // created. Both succeeding, or both failing, would break one of the two.
        EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM produits WHERE categorie_id = :i", {{"i", id}}).first().texte(u"n"),
                  supprimee ? "0" : "1")
            << "tour " << tour << " : " << r.join(u'|').toStdString();
        // The loser is the one with a message: the creation when the category was deleted, the
        // deletion when the product came first.
        EXPECT_EQ(r.at(supprimee ? 1 : 0), supprimee ? QStringLiteral("Code catégorie invalide.")
                                                     : QStringLiteral("Impossible de supprimer cette catégorie : des produits y sont rattachés."))
            << "tour " << tour;
    }
}

TEST_F(CategoriesTest, DeuxPostesNeDonnentPasLeMemeCode)
{
    const QStringList r = courseDeuxPostes(parametresBase(), [](BaseDonnees& b) {
        // Shared by both writers, so they add "Rayon 1" and "Rayon 2" and cannot be refused for
        // the same label; only the code is contested.
        static std::atomic<int> k{0};
        ServiceProduits(b).ajouterCategorie(QStringLiteral("Rayon %1").arg(++k), std::nullopt);
        return QString();
    });
    EXPECT_EQ(r, QStringList({"", ""}));
    const Lignes l = base().requete("SELECT codeCategorie FROM categories ORDER BY codeCategorie");
    // The fixture's category holds L0001, so the two new ones must take L0002 and L0003, without a
    // gap or a repeat.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l.at(1).texte(u"codeCategorie"), "L0002");
    EXPECT_EQ(l.at(2).texte(u"codeCategorie"), "L0003");
}

TEST_F(ProduitsTest, SessionVerrouillee)
{
    // User 7 is the connected one. The second half of the statement covers a row that already
    // exists, where a plain insert would fail.
    base().executer("INSERT INTO users (id, name, email, password, verrouillage_actif) VALUES (7, 'K', 'k@x', '', 1) "
                    "ON DUPLICATE KEY UPDATE verrouillage_actif = 1");
    EXPECT_EQ(refus([&] { creerProduitTest(base(), QStringLiteral("Verrou"), categorie); }),
              "Session verrouillée : action bloquée. Déverrouillez-la d'abord.");
    // The lock is stored in the users table and not in the session, so disconnecting would not
    // lift it.
    base().executer("UPDATE users SET verrouillage_actif = 0 WHERE id = 7");
}

} // namespace
