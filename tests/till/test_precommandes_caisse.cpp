/*
 * Drives the till cart's pre-order path against the test database: creating a pre-order reserves
 * stock, recovering it by code opens a sale, and an overdue one gives its stock back. The tests
 * call the cart service, then read the tables with SQL, so the database is the state they share. A
 * settings row has to be written before a creation can succeed, because the set-up leaves none.
 * The last test needs no database and checks how stored article JSON is parsed.
 */
#include "till/services/precommandes_caisse.h"
#include "till/services/service_panier_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/outils_test_vente.h"

using namespace caisse_test;

namespace {

// Fixture with one product at price 1000, stock 10 and rate 18; the expected stocks and amounts in
// the tests derive from these figures.
class PrecommandesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        base().executer(QStringLiteral("DELETE FROM precommandes"));
        base().executer(QStringLiteral("DELETE FROM promotions"));
        base().executer(QStringLiteral("DELETE FROM magasin_parametres_precommande"));
        connecterAvec(droitsVente + QStringList{QStringLiteral("caisse.precommande.gerer")});
        insererProduit(base(), {QStringLiteral("A"), 1000, 10, 18, 1});
    }
    void TearDown() override { deconnecter(); }
    // Replaces the settings row of store 1. Only the mode is bound; the other arguments are pasted
    // in as SQL text, so callers pass NULL, a bare number, or a literal with its own quotes such
    // as '["standard"]'.
    void parametres(const QString& mode, const QString& caisses = QStringLiteral("NULL"), const QString& longueur = QStringLiteral("4"),
                    const QString& expiration = QStringLiteral("NULL"))
    {
        base().executer(QStringLiteral("DELETE FROM magasin_parametres_precommande"));
        base().executer(QStringLiteral("INSERT INTO magasin_parametres_precommande (magasin_id, activee, mode_stock, longueur_code, "
                                       "expiration_minutes, caisses_concernees) VALUES (1, 1, :m, %1, %2, %3)")
                            .arg(longueur, expiration, caisses),
                        {{"m", mode}});
    }
    QString n(const QString& sql) { return valeur(base(), sql); }
    // Returns the business error's message, or an empty string when f succeeds, so comparing with
    // a message also fails if nothing was refused. Other exceptions pass through.
    QString refus(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const ErreurMetier& e) {
            return e.message();
        }
        return {};
    }
    // The line id is read without a WHERE clause, so this expects the cart table to hold just the
    // line added here.
    void panierDe(double q)
    {
        panier.ajouterProduit(std::nullopt, QStringLiteral("A"), {}, std::nullopt, std::nullopt, std::nullopt);
        panier.modifierQuantite(lireEntier(n(QStringLiteral("SELECT id FROM ventedetailtemps"))), q);
    }
    // Built with the fixture object, hence before SetUp logs the user in.
    ServicePanierCaisse panier{base()};
};

TEST_F(PrecommandesTest, CreationReservationRecuperation)
{
    panierDe(2);
    // No settings row: disabled, and the cart stays.
    EXPECT_EQ(refus([&] { panier.creerPrecommande(); }), "Précommande désactivée pour cette caisse / ce magasin.");
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ventedetailtemps")), "1");
    parametres(QStringLiteral("reservation_creation"), QStringLiteral("NULL"), QStringLiteral("6"));
    const auto [code, total] = panier.creerPrecommande();
    EXPECT_EQ(code.size(), 6);
    EXPECT_EQ(total, 2000);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ventes")), "0");
    // Adding 0e0 turns the decimal into a double, so the text is "8" whatever the column's scale.
    // Stock: 10 - 2 = 8.
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(quantitestock + 0e0) FROM produits")), "8");
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(typeMouvement, '|', quantiteMouv + 0e0) FROM mouvements")), "Reservation precommande|-2");
    // Exact text comparison: key order and the ".0" of whole numbers are part of what is checked.
    EXPECT_EQ(n(QStringLiteral("SELECT donnees_articles FROM precommandes")),
              "[{\"produit_id\":" + n(QStringLiteral("SELECT id FROM produits"))
                  + ",\"libelle\":\"Article A\",\"quantite\":2.0,\"prix_unitaire\":1000.0,\"prix_total\":2000.0}]");

    // A code belongs to its till type: the resto till does not find it, while the cart's own
    // lookup does.
    EXPECT_FALSE(ServicePrecommandesCaisse(base()).trouverParCode(code, QStringLiteral("resto")));
    ASSERT_TRUE(panier.articlesPrecommande(code));
    // The leading space checks that blanks before a typed code are tolerated.
    const qint64 vente = panier.recupererPrecommande(QStringLiteral(" ") + code);
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(statut, '|', vente_id = %1) FROM precommandes").arg(vente)), "recuperee|1");
    // Recovery releases the reservation: 8 + 2 = 10.
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(quantitestock + 0e0) FROM produits")), "10");
    // Net amount: 2000 / 1.18 = 1694.92.
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(ROUND(totalVente, 2), '|', ROUND(montantHT, 2), '|', numvente REGEXP '^VC[0-9]{8}$') "
                               "FROM ventes")),
              "2000.00|1694.92|1");
    // The code is already used, yet the open sale is what gets reported: that check comes first.
    EXPECT_EQ(refus([&] { panier.recupererPrecommande(code); }), "Vous avez déjà une vente non validée");
    // Clearing the open sale lets the next call reach the check on the code itself.
    base().executer(QStringLiteral("DELETE FROM ventedetailtemps"));
    base().executer(QStringLiteral("DELETE FROM ventes"));
    EXPECT_EQ(refus([&] { panier.recupererPrecommande(code); }), "Précommande introuvable");
    const UtilisateurActuel vendeur = utilisateurActuel();
    // Calls the status change directly, bypassing the lookup, to show that it refuses a recovered
    // pre-order by itself.
    EXPECT_EQ(refus([&] {
                  base().transaction([&](ConnexionTransaction& cx) {
                      ServicePrecommandesCaisse::marquerRecuperee(cx, lireEntier(n(QStringLiteral("SELECT id FROM precommandes"))), 1,
                                                                  vendeur);
                  });
              }),
              "Cette précommande a déjà été récupérée, a expiré ou a été annulée.");
}

TEST_F(PrecommandesTest, ExpirationEtCodesUniques)
{
    // A code length of 0 is not usable and falls back to 4.
    parametres(QStringLiteral("reservation_creation"), QStringLiteral("'[\"standard\"]'"), QStringLiteral("0"), QStringLiteral("30"));
    panierDe(3);
    const QString code = panier.creerPrecommande().first;
    EXPECT_EQ(code.size(), 4);
    // TIMESTAMPDIFF drops partial minutes, so 30 minutes reads as 29 once a second has passed.
    EXPECT_EQ(n(QStringLiteral("SELECT TIMESTAMPDIFF(MINUTE, NOW(), expire_a) BETWEEN 29 AND 30 FROM precommandes")), "1");
    // Overdue: the next lookup expires it and gives its stock back, as user 0.
    base().executer(QStringLiteral("UPDATE precommandes SET expire_a = NOW() - INTERVAL 1 MINUTE"));
    EXPECT_FALSE(panier.articlesPrecommande(code));
    EXPECT_EQ(n(QStringLiteral("SELECT statut FROM precommandes")), "expiree");
    // The positive filter skips the reservation's own -3 movement.
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(quantiteMouv + 0e0, '|', user_id) FROM mouvements WHERE quantiteMouv > 0")), "3|0");
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(quantitestock + 0e0) FROM produits")), "10");

    // A pending code cannot be stored twice for a store; an expired one can.
    const auto inserer = [&](const QString& statut) {
        base().executer(QStringLiteral("INSERT INTO precommandes (code, magasin_id, statut, type_caisse) VALUES (:c, 1, :s, 'standard')"),
                        {{"c", code}, {"s", statut}});
    };
    inserer(QStringLiteral("en_attente"));
    EXPECT_THROW(inserer(QStringLiteral("en_attente")), ErreurBaseDonnees);
    // Accepted beside the pending row with the same code, so uniqueness binds pending rows alone.
    inserer(QStringLiteral("recuperee"));

    // Until the standard till is in the list, it is refused.
    parametres(QStringLiteral("validation_paiement"), QStringLiteral("'[\"resto\"]'"));
    panierDe(1);
    // A till left out of the list gets the same message as a store without settings.
    EXPECT_EQ(refus([&] { panier.creerPrecommande(); }), "Précommande désactivée pour cette caisse / ce magasin.");
}

// A stored product id no id can be (non-finite, beyond 64 bits) names no product.
TEST(ArticlesPrecommande, IdentifiantsHorsDesBornes)
{
    // The first three are finite doubles outside the qint64 range; 9.3e18 is just above the
    // maximum of about 9.22e18. Converting such a double to an integer is undefined in C++, so the
    // range has to be tested first.
    const QList<ArticlePrecommande> a = articlesPrecommandeDepuisJson(
        QStringLiteral(R"([{"produit_id": 1e300}, {"produit_id": -1e19}, {"produit_id": 9.3e18}, {"produit_id": 12}])"));
    // Articles with an unusable id stay in the list, without a product.
    ASSERT_EQ(a.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[i].produitId, std::nullopt) << i;
    EXPECT_EQ(a[3].produitId, std::optional<qint64>(12));
}

} // namespace
