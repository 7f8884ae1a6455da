/*
 * Follows a pre-order from the cart to its pickup: an open order becomes a code and an amount,
 * leaves the table and the cart, then comes back as a takeaway sale for whoever types the code.
 * Accounts 7 and 8 both have an open till session, so one can create and the other pick up.
 * Pre-orders need a settings row, which activer() writes and the fixture leaves out. The last test
 * has two workstations claim the same code at once.
 */
#include "core/donnees/lecture_valeurs.h"
#include "restaurant/outils_test_caisse_resto.h"

using namespace resto_test;

namespace {

class TestPrecommandesResto : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        preparerCaisseResto(base());
        base().executer(QStringLiteral("DELETE FROM precommandes"));
        // Without a settings row pre-orders are disabled, which is the first refusal that
        // AllerRetour expects.
        base().executer(QStringLiteral("DELETE FROM magasin_parametres_precommande"));
        ouvrirSession(base(), 7);
        ouvrirSession(base(), 8);
        connecterAvec({QStringLiteral("restaurants.caisse"), QStringLiteral("caisse.precommande.gerer")});
        coca = produit(base(), QStringLiteral("Coca"), 500, 10);
        t5 = table(base(), QStringLiteral("5"));
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    // A null list of tills restricts nothing: AllerRetour is refused with ["standard"] and
    // accepted once the column is NULL.
    void activer(const QString& mode = QStringLiteral("validation_paiement"), const QVariant& caisses = QVariant())
    {
        base().executer(QStringLiteral("INSERT INTO magasin_parametres_precommande (magasin_id, activee, mode_stock, affichage_auto, "
                                       "longueur_code, caisses_concernees) VALUES (1, 1, :m, 1, 5, :c)"),
                        {{"m", mode}, {"c", caisses}});
    }
    QString v(const QString& sql) { return valeur(base(), sql); }
    ServiceCaisseResto s{base()};
    qint64 coca = 0, t5 = 0;
};

TEST_F(TestPrecommandesResto, AllerRetour)
{
    // Three Coca at 500 make the 1500 expected. In this stock mode creation takes them from the
    // stock, 10 to 7, and pickup puts them back.
    s.ajouterProduit(coca, t5, [] {
        OptionsAjoutResto o;
        o.quantite = 3;
        return o;
    }());
    EXPECT_EQ(refus([&] { s.creerPrecommande(); }), "Précommande désactivée pour cette caisse / ce magasin.");
    activer(QStringLiteral("reservation_creation"), QStringLiteral("[\"standard\"]"));
    EXPECT_EQ(refus([&] { s.creerPrecommande(); }), "Précommande désactivée pour cette caisse / ce magasin.");
    base().executer(QStringLiteral("UPDATE magasin_parametres_precommande SET caisses_concernees = NULL"));
    const auto [code, montant] = s.creerPrecommande();
    EXPECT_EQ(code.size(), 5);
    EXPECT_EQ(montant, 1500);
    EXPECT_EQ(v(QStringLiteral("SELECT IF(deleted_at IS NULL, 'vivante', 'retiree') FROM ventes")), "retiree");
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants")), "libre");
    // Adding 0e0 turns the decimal into a floating value, so it reads "7" without trailing zeros.
    EXPECT_EQ(v(QStringLiteral("SELECT quantitestock + 0e0 FROM produits")), "7");
    EXPECT_EQ(s.commandeCourante().id, 0);
    EXPECT_EQ(refus([&] { s.creerPrecommande(); }), "Aucune vente en cours");

    EXPECT_EQ(s.articlesPrecommande(QStringLiteral("0")), std::nullopt);
    // The blank before the code is ignored.
    const auto articles = s.articlesPrecommande(QStringLiteral(" ") + code);
    ASSERT_TRUE(articles);
    EXPECT_EQ(articles->first().libelle, "Coca");
    EXPECT_EQ(refus([&] { s.recupererPrecommande(QStringLiteral("  ")); }), "Le code de précommande est requis.");
    // The guard logs account 8 in until the lambda returns, so the new sale belongs to 8.
    const qint64 vente = [&] {
        const PosteConnecte poste(8);
        return s.recupererPrecommande(code);
    }();
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(typeVente, '|', totalVente, '|', couverts, '|', user_id) FROM ventes WHERE id = %1")
                    .arg(vente)),
              "emporter|1500.00|1|8");
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', vente_id) FROM precommandes")), QStringLiteral("recuperee|%1").arg(vente));
    EXPECT_EQ(v(QStringLiteral("SELECT quantitestock + 0e0 FROM produits")), "10");
    const CommandeResto c = [&] {
        const PosteConnecte poste(8);
        return s.commandeCourante();
    }();
    ASSERT_EQ(c.lignes.size(), 1);
    EXPECT_EQ(c.lignes.first().quantite, 3);
    // Account 7 has no open sale here, so the used code is what gets refused; once 7 has one, that
    // refusal comes first.
    EXPECT_EQ(refus([&] { s.recupererPrecommande(code); }), "Précommande introuvable");
    s.ajouterProduit(coca, std::nullopt);
    EXPECT_EQ(refus([&] { s.recupererPrecommande(code); }), "Vous avez déjà une vente non validée");
    connecterAvec({QStringLiteral("restaurants.caisse")});
    EXPECT_EQ(refus([&] { s.creerPrecommande(); }), refusDroit);
}

TEST_F(TestPrecommandesResto, DeuxRecuperationsDuMemeCode)
{
    activer();
    s.ajouterProduit(coca, std::nullopt);
    const QString code = s.creerPrecommande().first;
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        // The counter is shared by both threads, hence atomic: 1 gives account 7, 2 gives account
        // 8.
        static std::atomic<int> n{0};
        const PosteConnecte poste(++n % 2 ? 7 : 8);
        ServiceCaisseResto(b).recupererPrecommande(code);
        return QString();
    });
    EXPECT_TRUE(r.contains(QString())) << r.join(u'|').toStdString();
    // An empty text is a success. The loser must add no second sale.
    EXPECT_EQ(r.count(QString()), 1) << r.join(u'|').toStdString();
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE deleted_at IS NULL")), "1");
}

} // namespace
