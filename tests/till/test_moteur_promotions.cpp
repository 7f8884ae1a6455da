/*
 * Runs promotions through the cart service and checks what ends up in the sale, its lines and its
 * application rows. A test inserts promotions, changes the cart with scanner() or quantite(), and
 * reads totals back by SQL; the cart change itself sets off the pass that re-prices lines, adds
 * reduction lines and gives free units. Besides the arithmetic, the tests cover filters, promo
 * codes, refused writes and promotions changed or deleted during a sale. Rows stay between the
 * steps of a test, so expected totals build on each other until the tables are cleared.
 */
#include "till/services/moteur_promotions.h"
#include "till/services/service_panier_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"
#include "till/outils_test_vente.h"

#include <QThread>
#include <functional>

using namespace caisse_test;

namespace {

// Each test starts with no promotions and two products in different categories, so a category
// promotion re-prices one and leaves the other at its normal price.
class MoteurPromotionsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        base().executer(QStringLiteral("DELETE FROM promotion_applications"));
        base().executer(QStringLiteral("DELETE FROM promotions"));
        connecterAvec(droitsVente);
        insererProduit(base(), {QStringLiteral("A"), 1000, 100, 18, 1, 5});
        insererProduit(base(), {QStringLiteral("B"), 500, 100, 18, 1, 6});
    }
    void TearDown() override { deconnecter(); }
    // Inserts a permanent promotion, with colonnes and valeurs spliced in as further SQL text in
    // matching order; left empty, they add nothing to the statement. The static counter runs on
    // across tests, so no number comes up twice in a run.
    qint64 promotion(const QString& type, const QString& colonnes = {}, const QString& valeurs = {})
    {
        static int n = 0;
        return inserer(base(),
                       QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente%1) "
                                      "VALUES (:n, 'Promo', :t, 1%2)")
                           .arg(colonnes.isEmpty() ? QString() : QStringLiteral(", ") + colonnes,
                                valeurs.isEmpty() ? QString() : QStringLiteral(", ") + valeurs),
                       {{"n", QStringLiteral("PRM%1").arg(++n)}, {"t", type}});
    }
    // One call to the cart per unit, each with its own promotion pass. Scanning a product already
    // in the cart raises the quantity of its line instead of adding a line.
    void scanner(const QString& code, int fois = 1)
    {
        for (int i = 0; i < fois; ++i)
            panier.ajouterProduit(std::nullopt, code, {}, std::nullopt, std::nullopt, std::nullopt);
    }
    // Reads without a filter, so it is meant for a ventes table with a single row; where past
    // sales are added, the test selects by statut instead.
    QString total() { return valeur(base(), QStringLiteral("SELECT totalVente FROM ventes")); }
    QString n(const QString& sql) { return valeur(base(), sql); }

    // Leaves out free lines, which can carry the same product as a bought line. quantite() takes a
    // result of 0 as a sign that the product has to be scanned first.
    qint64 ligne(const QString& code)
    {
        return lireEntier(n(QStringLiteral("SELECT d.id FROM ventedetailtemps d JOIN produits p ON p.id = d.produit_id WHERE "
                                           "p.codebarre = '%1' AND d.promotion_offerte = 0")
                                .arg(code)));
    }
    // A new product goes through two passes: the scan at one unit, then the change to q. The id is
    // read again after the scan because the line did not exist before.
    void quantite(const QString& code, double q)
    {
        if (ligne(code) == 0)
            scanner(code);
        panier.modifierQuantite(ligne(code), q);
    }
    // prix is SQL text so that NULL can be given as well as an amount. The row is built by a
    // SELECT on the product code: an unknown code inserts nothing and raises no error.
    void entree(qint64 promotion, const QString& code, int requise, const QString& prix = QStringLiteral("NULL"),
                const QString& role = QStringLiteral("principal"))
    {
        base().executer(QStringLiteral("INSERT INTO promotion_produits (promotion_id, produit_id, quantite_requise, prix_special, "
                                       "type_produit) SELECT :p, id, :q, %1, :r FROM produits WHERE codebarre = :c")
                            .arg(prix),
                        {{"p", promotion}, {"q", requise}, {"r", role}, {"c", code}});
    }
    void condition(qint64 promotion, const QString& type, double valeur, const QString& produit = {}, double q = 0)
    {
        base().executer(QStringLiteral("INSERT INTO promotion_conditions (promotion_id, condition_type, condition_value, produit_id, "
                                       "quantite) VALUES (:p, :t, :v, (SELECT id FROM produits WHERE codebarre = :c), :q)"),
                        {{"p", promotion}, {"t", type}, {"v", valeur}, {"c", produit}, {"q", q}});
    }
    // Empties promotions and cart between the cases of one test. Products are kept with their
    // changes, such as a stock set by an UPDATE.
    void repartir()
    {
        base().executer(QStringLiteral("DELETE FROM promotion_produits"));
        base().executer(QStringLiteral("DELETE FROM promotion_conditions"));
        base().executer(QStringLiteral("DELETE FROM promotions"));
        base().executer(QStringLiteral("DELETE FROM promotion_applications"));
        base().executer(QStringLiteral("DELETE FROM ventedetailtemps"));
        base().executer(QStringLiteral("DELETE FROM ventes"));
    }
    // Gives the free line as code and quantity, such as Bx2, or an empty text if nothing was
    // given. Adding 0e0 turns the value into a floating number, which prints without trailing
    // zeros; the queries below use it the same way.
    QString offert() { const QString o = n("SELECT CONCAT(p.codebarre, 'x', d.quantiteVendue + 0e0) FROM ventedetailtemps d JOIN produits p "
                                "ON p.id = d.produit_id WHERE d.promotion_offerte = 1"); return o == QLatin1String("<aucune>") ? QString() : o; }

    // Kept for the whole test, so whatever it remembers between scans is put to the test when
    // promotion rows change under it.
    ServicePanierCaisse panier{base()};
};

// Each kind on its own, on a fresh cart: A costs 1000 (category 5), B 500 (category 6), both at 18 % VAT.
TEST_F(MoteurPromotionsTest, ChaqueSorteDePromotion)
{
    // preparer inserts the case's promotions once the tables are empty; panier lists product codes
    // and quantities in the order they are added; offert has the form returned by the fixture's
    // offert().
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        QList<std::pair<QString, double>> panier;
        QString total;
        QString offert;
    };
    // Three units of A for 2500 as a lot, where they cost 3000 one by one. The promotion is
    // created when the case runs, not when the table is built, because repartir() would delete it.
    const auto lot = [&](const char* type) {
        return [this, type] { entree(promotion(QString::fromLatin1(type)), QStringLiteral("A"), 3, QStringLiteral("2500")); };
    };
    const QList<Cas> cas{
        // 2 lots of 3 at 2500 and 1 at 1000.
        {"quantite_prix_fixe", lot("quantite_prix_fixe"), {{"A", 7}}, "6000.00", {}},
        {"quantite_prix_fixe sous le lot", lot("quantite_prix_fixe"), {{"A", 2}}, "2000.00", {}},
        {"lot_prix_fixe sous le lot", lot("lot_prix_fixe"), {{"A", 2}}, "2000.00", {}},
        // No special price: no reduction, never one unit's price for the whole lot.
        {"quantite_prix_fixe sans prix special",
         [this] { entree(promotion(QStringLiteral("quantite_prix_fixe")), QStringLiteral("A"), 3, QStringLiteral("NULL")); },
         {{"A", 7}}, "7000.00", {}},
        {"quantite_prix_special",
         [&] { promotion(QStringLiteral("quantite_prix_special"), QStringLiteral("quantite_cible, prix_special_cible"), QStringLiteral("2, 1500")); },
         {{"A", 5}, {"B", 1}}, "4500.00", {}},
        {"categorie_montant jamais negatif",
         [&] { promotion(QStringLiteral("categorie_montant"), QStringLiteral("categorie_id, valeur_reduction"), QStringLiteral("5, 3000")); },
         {{"A", 2}, {"B", 1}}, "500.00", {}},
        {"categorie avec produits ignore la categorie",
         [&] {
             // Once products are listed, they alone are re-priced: A stays at 1000 and the two B
             // go to 450 each, 1000 + 900 = 1900.
             entree(promotion(QStringLiteral("categorie_pourcentage"), QStringLiteral("categorie_id, valeur_reduction"), QStringLiteral("5, 10")),
                    QStringLiteral("B"), 1);
         },
         {{"A", 1}, {"B", 2}}, "1900.00", {}},
        {"achat_x_offert_y",
         [&] {
             // Five A contain two full groups of 2, so two B are given and the fifth A earns
             // nothing. The free line adds nothing to the 5000.
             promotion(QStringLiteral("achat_x_offert_y"), QStringLiteral("quantite_requise, quantite_offerte, produit_offert_id"),
                       QStringLiteral("2, 1, (SELECT id FROM produits WHERE codebarre = 'B')"));
         },
         {{"A", 5}}, "5000.00", "Bx2"},
        {"produit_achete_offert",
         [&] {
             // Two roles on one promotion: 3 of the main product earn 1 of the offered one, so 7 A
             // hold 2 full groups and give 2 B.
             const qint64 p = promotion(QStringLiteral("produit_achete_offert"));
             entree(p, QStringLiteral("A"), 3);
             entree(p, QStringLiteral("B"), 1, QStringLiteral("NULL"), QStringLiteral("offert"));
         },
         {{"A", 7}}, "7000.00", "Bx2"},
        {"seuil_montant_reduction plafonnee",
         [&] {
             // 10 % of 25000 is 2500, held at the maximum of 1500: 25000 - 1500 = 23500.
             promotion(QStringLiteral("seuil_montant_reduction"), QStringLiteral("seuil_montant, type_reduction, valeur_reduction, valeur_reduction_max"),
                       QStringLiteral("20000, 'pourcentage', 10, 1500"));
         },
         {{"A", 25}}, "23500.00", {}},
        {"seuil_montant_reduction sous le seuil",
         [&] {
             // 19.999 units come to 19999, one below the threshold; fractional quantities count in
             // the amount.
             promotion(QStringLiteral("seuil_montant_reduction"), QStringLiteral("seuil_montant, type_reduction, valeur_reduction"),
                       QStringLiteral("20000, 'pourcentage', 10"));
         },
         {{"A", 19.999}}, "19999.00", {}},
        {"montant_atteint_reduction toujours un montant",
         [&] {
             // This kind reads the value as an amount whatever type_reduction says: 2000 - 10 =
             // 1990, where 10 % would give 1800.
             promotion(QStringLiteral("montant_atteint_reduction"), QStringLiteral("seuil_montant, type_reduction, valeur_reduction"),
                       QStringLiteral("1000, 'pourcentage', 10"));
         },
         {{"A", 2}}, "1990.00", {}},
        {"seuil_quantite_reduction",
         [&] {
             // Units are counted over the whole cart: 2 A and 3 B make exactly 5, and reaching the
             // threshold is enough. 3500 less 10 % is 3150.
             promotion(QStringLiteral("seuil_quantite_reduction"), QStringLiteral("seuil_quantite, type_reduction, valeur_reduction"),
                       QStringLiteral("5, 'pourcentage', 10"));
         },
         {{"A", 2}, {"B", 3}}, "3150.00", {}},
        {"seuil_quantite_reduction sous le seuil",
         [&] {
             promotion(QStringLiteral("seuil_quantite_reduction"), QStringLiteral("seuil_quantite, type_reduction, valeur_reduction"),
                       QStringLiteral("5, 'pourcentage', 10"));
         },
         {{"A", 2}, {"B", 2}}, "3000.00", {}},
        {"client_fidele sans client",
         [&] { promotion(QStringLiteral("client_fidele"), QStringLiteral("type_reduction, valeur_reduction"), QStringLiteral("'fixe', 100")); },
         {{"A", 1}}, "1000.00", {}},
        {"combinaison_articles atteinte",
         [&] {
             const qint64 p = promotion(QStringLiteral("combinaison_articles"), QStringLiteral("type_reduction, valeur_reduction"),
                                        QStringLiteral("'fixe', 300"));
             condition(p, QStringLiteral("combinaison"), 0, QStringLiteral("A"), 2);
             condition(p, QStringLiteral("combinaison"), 0, QStringLiteral("B"), 1);
         },
         {{"A", 2}, {"B", 1}}, "2200.00", {}},
        {"combinaison_articles manquante",
         [&] {
             const qint64 p = promotion(QStringLiteral("combinaison_articles"), QStringLiteral("type_reduction, valeur_reduction"),
                                        QStringLiteral("'fixe', 300"));
             // Both conditions have to be met: with one A short, the B alone earns nothing and the
             // total stays 1500.
             condition(p, QStringLiteral("combinaison"), 0, QStringLiteral("A"), 2);
             condition(p, QStringLiteral("combinaison"), 0, QStringLiteral("B"), 1);
         },
         {{"A", 1}, {"B", 1}}, "1500.00", {}},
        {"sorte inconnue", [&] { promotion(QStringLiteral("inconnue"), QStringLiteral("valeur_reduction"), QStringLiteral("10")); },
         {{"A", 1}}, "1000.00", {}},
    };
    for (const Cas& c : cas) {
        repartir();
        c.preparer();
        // Quantities are set one product after the other, so passes run on half-filled carts
        // first; the result must depend on the final cart alone.
        for (const auto& [code, q] : c.panier)
            quantite(code, q);
        EXPECT_EQ(total(), c.total) << c.nom;
        EXPECT_EQ(offert(), c.offert) << c.nom;
        // The lines, reductions included, must add up to the total stored on the sale.
        EXPECT_EQ(n("SELECT ROUND(SUM(totalGeneral), 2) FROM ventedetailtemps"), c.total) << c.nom;
    }
}

TEST_F(MoteurPromotionsTest, LotsDetailsOffertsLimitesEtPartTva)
{
    // The lot line: its unit price is the lot total over the quantity; details keep their order.
    entree(promotion(QStringLiteral("quantite_prix_fixe")), QStringLiteral("A"), 3, QStringLiteral("2500"));
    quantite(QStringLiteral("A"), 7);
    EXPECT_EQ(n("SELECT CONCAT(ROUND(prixUnitaire, 4), '|', promotion_prix_fixe) FROM ventedetailtemps"), "857.1429|1");
    // Compared as exact text: key order counts, and so does the form of the numbers, 7.0 for a
    // quantity but 3 for a lot size. The unit price is 6000 / 7 with 15 significant digits, and
    // reduction_totale is 7000 - 6000.
    EXPECT_EQ(n("SELECT details FROM promotion_applications"),
              "{\"modifications\":[{\"produit\":\"Article A\",\"produit_id\":" + n("SELECT id FROM produits WHERE codebarre = 'A'")
                  + ",\"quantite_totale\":7.0,\"quantite_requise\":3,\"nombre_lots\":2,\"reste\":1,"
                    "\"prix_normal_unitaire\":1000.0,\"prix_special_lot\":2500.0,\"prix_effectif_unitaire\":857.142857142857,"
                    "\"reduction_totale\":1000.0}]}");
    EXPECT_EQ(n("SELECT montant_reduction + 0e0 FROM promotion_applications"), "1000");
    // Back under the lot size: normal price, marks gone.
    quantite(QStringLiteral("A"), 2);
    EXPECT_EQ(n("SELECT CONCAT(prixUnitaire + 0e0, '|', promotion_prix_fixe, '|', promotion_id IS NULL) FROM ventedetailtemps"),
              "1000|0|1");

    // Free units are limited by the stock of the given product, counting those already given.
    repartir();
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 3 WHERE codebarre = 'B'"));
    promotion(QStringLiteral("achat_x_offert_y"), QStringLiteral("quantite_requise, quantite_offerte, produit_offert_id"),
              QStringLiteral("2, 1, (SELECT id FROM produits WHERE codebarre = 'B')"));
    promotion(QStringLiteral("achat_x_offert_y"), QStringLiteral("quantite_requise, quantite_offerte, produit_offert_id"),
              QStringLiteral("1, 1, (SELECT id FROM produits WHERE codebarre = 'B')"));
    // For 4 A the first promotion asks for 2 B and the second for 4. With 3 in stock they give 2 +
    // 1, so both have an application row.
    quantite(QStringLiteral("A"), 4);
    EXPECT_EQ(offert(), "Bx3");
    EXPECT_EQ(n("SELECT COUNT(*) FROM promotion_applications"), "2");

    // A reduction carries the average VAT share of the ordinary lines.
    repartir();
    promotion(QStringLiteral("montant_atteint_reduction"), QStringLiteral("seuil_montant, valeur_reduction"), QStringLiteral("100, 1180"));
    // 11.8 units come to 11800, of which 10000 without VAT. The 1180 off splits into 1000 + 180,
    // and the sale keeps 9000 + 1620 = 10620.
    quantite(QStringLiteral("A"), 11.8);
    EXPECT_EQ(n("SELECT CONCAT(ROUND(totalGeneral, 2), '|', ROUND(prixVenteHT, 2), '|', ROUND(valeurTVA, 2)) FROM ventedetailtemps "
                "WHERE promotion_reduction = 1"),
              "-1180.00|-1000.00|-180.00");
    EXPECT_EQ(n("SELECT CONCAT(ROUND(totalVente, 2), '|', ROUND(montantHT, 2), '|', ROUND(tva, 2)) FROM ventes"),
              "10620.00|9000.00|1620.00");
}

TEST_F(MoteurPromotionsTest, ComplementsGardesEtFideliteParPalier)
{
    // A re-priced line keeps its complements' supplement in its total.
    const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle) SELECT id, 'Sauces' FROM "
                                                    "produits WHERE codebarre = 'A'"));
    const qint64 c = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) VALUES "
                                                    "(:g, 'Piment', 150)"),
                             {{"g", g}});
    promotion(QStringLiteral("categorie_pourcentage"), QStringLiteral("categorie_id, valeur_reduction"), QStringLiteral("5, 10"));
    panier.ajouterProduit(std::nullopt, QStringLiteral("A"), {c}, std::nullopt, std::nullopt, std::nullopt);
    // Only the product price is reduced, 900 + 150; 10 % off the supplement as well would give
    // 1035.
    EXPECT_EQ(total(), "1050.00");
    panier.modifierQuantite(ligne(QStringLiteral("A")), 2);
    // The supplement counts once for the line, not per unit: 2 x 900 + 150 = 1950.
    EXPECT_EQ(total(), "1950.00");

    // Every third purchase of the customer in the period gets the reduction.
    repartir();
    base().executer(QStringLiteral("INSERT INTO clients (id, nom) VALUES (9, 'Awa')"));
    promotion(QStringLiteral("client_atteint_reduction"),
              QStringLiteral("client_fidele_achats_min, mode_fidelite, periode_fidelite, type_reduction, valeur_reduction"),
              QStringLiteral("3, 'palier', 'mois', 'fixe', 100"));
    // The sale in progress counts as the next purchase: after 2 past sales it is the 3rd and gets
    // 100 off, after 3 it is the 4th and gets nothing, after 5 it is the 6th and gets it again.
    for (const auto& [anterieures, applique] : {std::pair{2, true}, {3, false}, {5, true}}) {
        base().executer(QStringLiteral("DELETE FROM ventes WHERE statut = 'valide'"));
        for (int i = 0; i < anterieures; ++i)
            base().executer(QStringLiteral("INSERT INTO ventes (numvente, user_id, type_caisse, statut, client_id, created_at) VALUES "
                                           "(CONCAT('VCX', :i), 7, 'caisse', 'valide', 9, NOW())"),
                            {{"i", i}});
        base().executer(QStringLiteral("DELETE FROM ventedetailtemps"));
        base().executer(QStringLiteral("DELETE FROM ventes WHERE statut = 'encours'"));
        scanner(QStringLiteral("A"));
        // The customer chosen at the till is on the sale when the next pass runs.
        base().executer(QStringLiteral("UPDATE ventes SET client_id = 9 WHERE statut = 'encours'"));
        // The quantity stays at 1; the call serves to run a pass now that the sale has its
        // customer.
        panier.modifierQuantite(ligne(QStringLiteral("A")), 1);
        EXPECT_EQ(n("SELECT totalVente FROM ventes WHERE statut = 'encours'"), applique ? "900.00" : "1000.00") << anterieures;
    }
}

TEST_F(MoteurPromotionsTest, CodePromo)
{
    const qint64 code = promotion(QStringLiteral("montant_atteint_reduction"), QStringLiteral("code_promo, seuil_montant, valeur_reduction"),
                                  QStringLiteral("'NOEL25', 100, 5000"));
    promotion(QStringLiteral("categorie_pourcentage"), QStringLiteral("categorie_id, valeur_reduction"), QStringLiteral("6, 10"));
    promotion(QStringLiteral("montant_atteint_reduction"), QStringLiteral("code_promo, seuil_montant, valeur_reduction, statut"),
              QStringLiteral("'VIEUX', 100, 10, 'inactif'"));
    // EXPECT_THROW checks the type alone, so the inner catch looks at the message and throws the
    // exception on.
    EXPECT_THROW(
        {
            try {
                panier.appliquerCodePromo(QStringLiteral("NOEL25"));
            } catch (const ErreurMetier& e) {
                EXPECT_EQ(e.message(), "Aucune vente en cours");
                throw;
            }
        },
        ErreurMetier);
    quantite(QStringLiteral("A"), 2);
    quantite(QStringLiteral("B"), 2);
    // Automatic pass: the coded promotion applies too, capped with the category reduction at 0.
    EXPECT_EQ(n("SELECT COUNT(*) FROM promotion_applications"), "2");
    // 2 A at 1000 and 2 B at 450 make 2900, and the 5000 off is cut to that amount.
    EXPECT_EQ(total(), "0.00");
    // Takes the number of applications and the total before and after the call, so a refusal has
    // to leave both as they were. Reaching ADD_FAILURE means the code was accepted.
    const auto refuse = [&](const QString& c, const QString& message) {
        const QString avant = n("SELECT CONCAT(COUNT(*), '|', (SELECT totalVente FROM ventes)) FROM promotion_applications");
        try {
            panier.appliquerCodePromo(c);
            ADD_FAILURE() << c.toStdString();
        } catch (const ErreurMetier& e) {
            EXPECT_EQ(e.message(), message) << c.toStdString();
        }
        EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', (SELECT totalVente FROM ventes)) FROM promotion_applications"), avant)
            << c.toStdString();
    };
    refuse(QStringLiteral("  "), QStringLiteral("Veuillez saisir un code promo"));
    refuse(QStringLiteral("VIEUX"), QStringLiteral("Code promo invalide ou expiré"));
    refuse(QStringLiteral("RIEN"), QStringLiteral("Code promo invalide ou expiré"));

    // Typed in lower case with blanks: the coded promotion alone, capped so the sale is 0.
    EXPECT_EQ(panier.appliquerCodePromo(QStringLiteral(" noel25 ")), "Promotion 'Promo' appliquée avec succès !");
    EXPECT_EQ(n("SELECT GROUP_CONCAT(promotion_id) FROM promotion_applications"), QString::number(code));
    // The category reduction is undone when the code is applied: the B are back at 500, no line is
    // marked as re-priced, and the code takes off the whole 3000.
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemps WHERE promotion_prix_fixe = 1"), "0");
    EXPECT_EQ(total(), "0.00");
    EXPECT_EQ(n("SELECT code_promo_utilise FROM promotion_applications"), "NOEL25");

    // Not eligible on this cart: refused, the cart as it was.
    base().executer(QStringLiteral("UPDATE promotions SET seuil_montant = 99999 WHERE id = :i"), {{"i", code}});
    refuse(QStringLiteral("noel25"), QStringLiteral("Cette promotion ne peut pas être appliquée à ce panier"));
    // The row from the earlier success is still there: a code refused for its threshold does not
    // cost the cart the promotion it had.
    EXPECT_EQ(n("SELECT GROUP_CONCAT(promotion_id) FROM promotion_applications"), QString::number(code));
    // The next cart change brings the automatic promotions back.
    quantite(QStringLiteral("B"), 3);
    // The coded promotion is now below its threshold of 99999 and drops out, while B is at 450
    // again: 2000 + 3 x 450 = 3350.
    EXPECT_EQ(total(), "3350.00");
}


TEST_F(MoteurPromotionsTest, CategorieEtSeuilsSeCumulentEtSontPlafonnes)
{
    promotion(QStringLiteral("categorie_pourcentage"), QStringLiteral("categorie_id, valeur_reduction"),
              QStringLiteral("5, 10"));
    promotion(QStringLiteral("seuil_montant_reduction"),
              QStringLiteral("seuil_montant, type_reduction, valeur_reduction, valeur_reduction_max"),
              QStringLiteral("1500, 'pourcentage', 50, 200"));
    scanner(QStringLiteral("A"));
    // A re-priced 900; its line is out of the threshold base, so no reduction yet.
    EXPECT_EQ(total(), "900.00");
    EXPECT_EQ(n("SELECT CONCAT(prixUnitaire + 0e0, '|', prix_original + 0e0, '|', promotion_prix_fixe) FROM ventedetailtemps"),
              "900|1000|1");
    // Half of the B line's 1500 is 750, cut to 200, so the sale is 900 + 1500 - 200 = 2200.
    scanner(QStringLiteral("B"), 3);
    // B lines 1500 reach the threshold: 50 % capped at 200.
    EXPECT_EQ(total(), "2200.00");
    EXPECT_EQ(n("SELECT COUNT(*) FROM promotion_applications"), "2");
    // Dropping a unit re-runs the pass: below the threshold, the reduction goes.
    const qint64 ligneB = lireEntier(n("SELECT id FROM ventedetailtemps WHERE prixUnitaire = 500"));
    panier.modifierQuantite(ligneB, 2);
    // B is down to 1000, and A's 900 does not count towards the 1500: 900 + 1000 = 1900 with no
    // reduction.
    EXPECT_EQ(total(), "1900.00");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemps WHERE promotion_reduction = 1"), "0");

    // A fixed amount larger than the cart is capped so the sale never goes below zero.
    base().executer(QStringLiteral("DELETE FROM promotions"));
    // The threshold comes from a condition row here, not from the promotion's seuil_montant
    // column.
    const qint64 p = promotion(QStringLiteral("montant_atteint_reduction"), QStringLiteral("valeur_reduction"),
                               QStringLiteral("5000"));
    base().executer(QStringLiteral("INSERT INTO promotion_conditions (promotion_id, condition_type, condition_value) "
                                   "VALUES (:p, 'seuil_montant', 100)"),
                    {{"p", p}});
    // Without the category promotion A goes back to 1000; with 3 B the cart is 2500, and the 5000
    // is cut to 2500.
    panier.modifierQuantite(ligneB, 3);
    EXPECT_EQ(total(), "0.00");
    EXPECT_EQ(n("SELECT CONCAT(prixUnitaire + 0e0) FROM ventedetailtemps WHERE prixUnitaire = 1000"), "1000");
}

TEST_F(MoteurPromotionsTest, JoursHeuresEtCategorieClient)
{
    // MySQL's DAYOFWEEK runs from 1 for Sunday to 7 for Saturday; taking 1 off gives 0 to 6, as
    // jour_semaine expects.
    const QString jour = n("SELECT DAYOFWEEK(NOW()) - 1");
    // The next day, with Saturday's 6 wrapping round to 0.
    const QString autreJour = QString::number((lireEntier(jour) + 1) % 7);
    // Each row adds its own filter to the same 10 % promotion. Sunday may be written 0 or 7, so
    // the third row expects a match when run on a Sunday and otherwise uses 9, which is no day.
    // The window from 00:00 to 00:00:00 has no length, and a customer category rules out a sale
    // without a customer.
    const struct {
        QString colonnes;
        QString valeurs;
        bool applique;
    } cas[] = {
        {QStringLiteral("jour_semaine"), u'\'' + jour + u'\'', true},
        {QStringLiteral("jour_semaine"), u'\'' + autreJour + u'\'', false},
        {QStringLiteral("jour_semaine"), jour == QLatin1String("0") ? QStringLiteral("'7'") : QStringLiteral("'9'"),
         jour == QLatin1String("0")},
        {QStringLiteral("jour_semaine"), QStringLiteral("'all'"), true},
        {QStringLiteral("heure_debut, heure_fin"), QStringLiteral("'00:00', '23:59:59'"), true},
        {QStringLiteral("heure_debut, heure_fin"), QStringLiteral("'00:00', '00:00:00'"), false},
        {QStringLiteral("categorie_client_id"), QStringLiteral("3"), false},
        {QStringLiteral("est_permanente, date_debut, date_fin"), QStringLiteral("0, NOW() - INTERVAL 1 HOUR, NOW() + INTERVAL 1 HOUR"), true},
        {QStringLiteral("est_permanente, date_fin"), QStringLiteral("0, CURDATE() - INTERVAL 1 DAY"), false},
        {QStringLiteral("statut"), QStringLiteral("'inactif'"), false},
    };
    for (const auto& c : cas) {
        base().executer(QStringLiteral("DELETE FROM promotions"));
        base().executer(QStringLiteral("DELETE FROM ventedetailtemps"));
        base().executer(QStringLiteral("DELETE FROM ventes"));
        const QString colonnes = QStringLiteral("categorie_id, valeur_reduction, ") + c.colonnes;
        const QString valeurs = QStringLiteral("5, 10, ") + c.valeurs;
        // est_permanente is given once: the case's own value replaces the default 1.
        if (c.colonnes.startsWith(QLatin1String("est_permanente"))) {
            inserer(base(),
                    QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, %1) VALUES ('X', 'P', "
                                   "'categorie_pourcentage', %2)")
                        .arg(colonnes, valeurs));
        } else {
            promotion(QStringLiteral("categorie_pourcentage"), colonnes, valeurs);
        }
        scanner(QStringLiteral("A"));
        EXPECT_EQ(total(), c.applique ? "900.00" : "1000.00") << c.colonnes.toStdString() << " " << c.valeurs.toStdString();
    }
}

// A pass that fails after its first writes goes back to where it started: the scan stays, at its own price,
// with no reduction line, and the sale's totals follow its lines.
TEST_F(MoteurPromotionsTest, PasseEnEchecDefaiteSansPerdreLAjout)
{
    promotion(QStringLiteral("categorie_pourcentage"), QStringLiteral("categorie_id, valeur_reduction"), QStringLiteral("5, 10"));
    promotion(QStringLiteral("seuil_montant_reduction"), QStringLiteral("seuil_montant, type_reduction, valeur_reduction"),
              QStringLiteral("100, 'fixe', 50"));
    // The trigger refuses application rows and nothing else, so the scanned line goes through and
    // the failure falls inside the promotion pass.
    base().executer(QStringLiteral("CREATE TRIGGER essai_refus_application BEFORE INSERT ON promotion_applications FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'"));
    scanner(QStringLiteral("A"), 2);
    scanner(QStringLiteral("B"));
    // A trigger belongs to the table and outlives its rows; left in place, it would make the last
    // scan's pass fail too.
    base().executer(QStringLiteral("DROP TRIGGER essai_refus_application"));
    EXPECT_EQ(n("SELECT GROUP_CONCAT(CONCAT(quantiteVendue + 0e0, 'x', prixUnitaire + 0e0, '=', totalGeneral + 0e0, '/', "
                "promotion_prix_fixe) ORDER BY id) FROM ventedetailtemps"),
              "2x1000=2000/0,1x500=500/0");
    // 2500 / 1.18 = 2118.64: the total without VAT follows the unreduced lines as well.
    EXPECT_EQ(n("SELECT CONCAT(totalVente + 0e0, '|', ROUND(montantHT, 2) + 0e0) FROM ventes"), "2500|2118.64");
    EXPECT_EQ(n("SELECT COUNT(*) FROM promotion_applications"), "0");
    // Once the writes go through again, the next pass applies both.
    scanner(QStringLiteral("B"));
    // A is at 900 and the threshold takes 50 off: 1800 + 1000 - 50 = 2750.
    EXPECT_EQ(total(), "2750.00");
}

// A refused write of the scanned line fails the scan, sent alone or with the pass's writes: nothing of it stays,
// and the cart is as before.
TEST_F(MoteurPromotionsTest, LigneRefuseeEchoueAvecOuSansPasse)
{
    struct Cas {
        const char* declencheur;
        const char* code;
        bool promotions;
    };
    // The cart already holds A, so scanning B inserts a line and scanning A raises a quantity;
    // each path needs its own trigger. The IF conditions let the pass's own writes by: a reduction
    // line has promotion_reduction set, and re-pricing leaves the quantity alone.
    const Cas cas[] = {
        {"BEFORE INSERT ON ventedetailtemps FOR EACH ROW IF NEW.promotion_reduction = 0 THEN SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'refus'; END IF", "B", false},
        {"BEFORE INSERT ON ventedetailtemps FOR EACH ROW IF NEW.promotion_reduction = 0 THEN SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'refus'; END IF", "B", true},
        {"BEFORE UPDATE ON ventedetailtemps FOR EACH ROW IF NEW.quantiteVendue > OLD.quantiteVendue THEN SIGNAL SQLSTATE "
         "'45000' SET MESSAGE_TEXT = 'refus'; END IF", "A", false},
        {"BEFORE UPDATE ON ventedetailtemps FOR EACH ROW IF NEW.quantiteVendue > OLD.quantiteVendue THEN SIGNAL SQLSTATE "
         "'45000' SET MESSAGE_TEXT = 'refus'; END IF", "A", true},
    };
    for (const Cas& c : cas) {
        repartir();
        // With them, the pass re-prices the scanned line and writes its reduction: it has writes of its own.
        if (c.promotions) {
            for (const QString& categorie : {QStringLiteral("5"), QStringLiteral("6")})
                promotion(QStringLiteral("categorie_pourcentage"), QStringLiteral("categorie_id, valeur_reduction"),
                          categorie + QStringLiteral(", 10"));
            promotion(QStringLiteral("seuil_montant_reduction"), QStringLiteral("seuil_montant, type_reduction, valeur_reduction"),
                      QStringLiteral("100, 'fixe', 50"));
        }
        // This scan runs before the trigger exists and gives the cart that must survive the
        // refusal.
        scanner(QStringLiteral("A"));
        // One text holds the sale total, the lines in order and the number of applications, so a
        // single comparison covers all three tables.
        const QString avant = n("SELECT CONCAT(totalVente + 0e0, '|', (SELECT GROUP_CONCAT(CONCAT(quantiteVendue + 0e0, 'x', "
                                "totalGeneral + 0e0) ORDER BY id) FROM ventedetailtemps), '|', (SELECT COUNT(*) FROM "
                                "promotion_applications)) FROM ventes");
        base().executer(QStringLiteral("CREATE TRIGGER essai_refus_ligne ") + QLatin1String(c.declencheur));
        // Does not stop the test if nothing is thrown, so the DROP below still runs; the next case
        // creates a trigger of the same name.
        EXPECT_ANY_THROW(scanner(QLatin1String(c.code))) << c.code << c.promotions;
        base().executer(QStringLiteral("DROP TRIGGER essai_refus_ligne"));
        EXPECT_EQ(n("SELECT CONCAT(totalVente + 0e0, '|', (SELECT GROUP_CONCAT(CONCAT(quantiteVendue + 0e0, 'x', "
                    "totalGeneral + 0e0) ORDER BY id) FROM ventedetailtemps), '|', (SELECT COUNT(*) FROM "
                    "promotion_applications)) FROM ventes"),
                  avant)
            << c.code << c.promotions;
    }
}

// The promotions kept between the scans of a sale: every change made meanwhile, by direct SQL or from another
// workstation, within the same second, counts at the next scan; so does a promotion whose start comes meanwhile.
TEST_F(MoteurPromotionsTest, PromotionsChangeesPendantLaVente)
{
    const qint64 p = promotion(QStringLiteral("categorie_pourcentage"), QStringLiteral("categorie_id, valeur_reduction"),
                               QStringLiteral("5, 10"));
    // A second connection stands for another workstation: its changes do not pass through base(),
    // the connection the cart uses.
    BaseDonnees autrePoste;
    autrePoste.connecter(parametresBase());
    scanner(QStringLiteral("A"));
    ASSERT_EQ(total(), "900.00");
    struct Cas {
        const char* changement;
        const char* scan;
        const char* total;
        bool ailleurs = false;
    };
    // The cart grows by one unit per row and the steps build on each other. Row 1: 800 + 500 =
    // 1300. Row 2: the list names B alone, 2 x 1000 + 400 = 2400. Row 3: without the list the
    // category counts again, 2 x 800 + 2 x 500 = 2600. Row 4: expired, 3000 + 1000 = 4000. Row 5:
    // 3000 + 1500 - 50 = 4450.
    const Cas cas[] = {
        {"UPDATE promotions SET valeur_reduction = 20 WHERE id = %1", "B", "1300.00"},
        {"INSERT INTO promotion_produits (promotion_id, produit_id, quantite_requise) SELECT %1, id, 1 FROM produits WHERE "
         "codebarre = 'B'", "A", "2400.00", true},
        {"DELETE FROM promotion_produits WHERE promotion_id = %1", "B", "2600.00"},
        {"UPDATE promotions SET est_permanente = 0, date_fin = NOW() - INTERVAL 1 SECOND WHERE id = %1", "A", "4000.00", true},
        {"INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, seuil_montant, type_reduction, "
         "valeur_reduction) VALUES ('PRM-SEUIL', 'Seuil', 'seuil_montant_reduction', 1, 100, 'fixe', 50)", "B", "4450.00", true},
        {"INSERT INTO promotion_conditions (promotion_id, condition_type, condition_value) SELECT id, 'seuil_montant', 10000 "
         "FROM promotions WHERE numpromotion = 'PRM-SEUIL'", "A", "5500.00"},
        {"DELETE FROM promotion_conditions", "B", "5950.00", true},
        {"DELETE FROM promotions WHERE numpromotion = 'PRM-SEUIL'", "A", "7000.00"},
        {"UPDATE promotions SET deleted_at = NULL, est_permanente = 1 WHERE id = %1", "B", "6500.00", true},
        {"UPDATE promotions SET deleted_at = NOW() WHERE id = %1", "A", "8500.00"},
    };
    // The last five rows: 5500 is below the condition's 10000, although the column still says 100;
    // without the condition, 6000 - 50 = 5950; with that promotion gone, 7000; made permanent, the
    // first one applies in spite of its past end date, 5 x 800 + 5 x 500 = 6500; deleted_at takes
    // it out, 6000 + 2500 = 8500.
    for (const Cas& c : cas) {
        (c.ailleurs ? autrePoste : base()).executer(QString::fromLatin1(c.changement).arg(p));
        scanner(QString::fromLatin1(c.scan));
        EXPECT_EQ(total(), c.total) << c.changement;
    }
    // Starting in three seconds, with no change to any row: not yet, then from its start on.
    autrePoste.executer(QStringLiteral("UPDATE promotions SET deleted_at = NULL, est_permanente = 0, date_fin = NULL, date_debut = "
                                       "NOW() + INTERVAL 3 SECOND WHERE id = %1")
                            .arg(p));
    // No promotion row changes between this scan and the next, so remembered promotions refreshed
    // on row changes alone would miss the start. Here 6 x 1000 + 6 x 500 = 9000, then 6 x 800 + 7
    // x 500 = 8300.
    scanner(QStringLiteral("B"));
    EXPECT_EQ(total(), "9000.00");
    // Waits on the database clock, the one that set date_debut, so a different clock on the
    // machine running the test does no harm.
    while (n(QStringLiteral("SELECT NOW() >= date_debut FROM promotions WHERE id = %1").arg(p)) != QLatin1String("1"))
        QThread::msleep(100);
    scanner(QStringLiteral("B"));
    EXPECT_EQ(total(), "8300.00");
}

// A promotion deleted while a scan applies it, re-pricing the new line or adding a reduction line: the scan is replayed
// without it, and no line nor application row of the cart names a promotion that is gone.
TEST_F(MoteurPromotionsTest, PromotionSupprimeePendantLeScan)
{
    // Two ways a promotion can leave its id in the cart: on a re-priced line and on a reduction
    // line.
    const struct {
        const char* type;
        const char* colonnes;
        const char* valeurs;
    } cas[] = {
        {"categorie_pourcentage", "categorie_id, valeur_reduction", "5, 10"},
        {"seuil_montant_reduction", "seuil_montant, type_reduction, valeur_reduction", "100, 'fixe', 50"},
    };
    for (const auto& c : cas) {
        repartir();
        const qint64 p = promotion(QString::fromLatin1(c.type), QString::fromLatin1(c.colonnes), QString::fromLatin1(c.valeurs));
        const QString r = ecritureDuranteSuppressionDe(
            parametresBase(),
            {QStringLiteral("promotions"), p, Suppression::DouceDateSeule,
             {QStringLiteral("promotion_conditions.promotion_id"), QStringLiteral("promotion_produits.promotion_id"),
              QStringLiteral("ventedetails.promotion_id")}},
            [&](BaseDonnees& b) {
                // The scan uses the connection handed to it and a cart service of its own, so the
                // fixture's panier plays no part.
                ServicePanierCaisse(b).ajouterProduit(std::nullopt, QStringLiteral("A"), {}, std::nullopt, std::nullopt, std::nullopt);
            });
        EXPECT_EQ(r, QString()) << c.type;
        EXPECT_EQ(n(QStringLiteral("SELECT (SELECT COUNT(*) FROM ventedetailtemps WHERE promotion_id = %1) + (SELECT COUNT(*) FROM "
                                   "promotion_applications WHERE promotion_id = %1)")
                        .arg(p)),
                  "0")
            << c.type;
        EXPECT_EQ(total(), "1000.00") << c.type;
        // Shows that the deletion went through; had the promotion stayed, the total would be 900
        // or 950.
        EXPECT_EQ(n(QStringLiteral("SELECT deleted_at IS NOT NULL FROM promotions WHERE id = %1").arg(p)), "1") << c.type;
    }
}

} // namespace
