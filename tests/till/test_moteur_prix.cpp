/*
 * Checks price resolution against database rows: which price rule wins, which context surcharge
 * applies when no rule does, what a sale unit changes, and the text behind the resolution hash.
 * The fixture inserts one product at 1000; tests add rows through regle() or plain SQL, then ask a
 * new MoteurPrix for the outcome. Rows build up inside a test, so an expectation depends on the
 * inserts and deletes before it.
 */
#include "till/services/moteur_prix.h"

#include "till/outils_test_vente.h"

#include <QCryptographicHash>

using namespace caisse_test;

namespace {

class MoteurPrixTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        produit = insererProduit(base(), {QStringLiteral("P1"), 1000, 10, 18, 1, 5});
    }
    // Column names and values are spliced into the SQL as text, so both lists must have the same
    // order and length. A test can thus pass expressions such as NOW(), which a bound value could
    // not carry. Returns the new rule's id, to compare with reglePrixId.
    qint64 regle(const QString& colonnes, const QString& valeurs)
    {
        return inserer(base(), QStringLiteral("INSERT INTO regles_prix (produit_id, %1) VALUES (:p, %2)").arg(colonnes, valeurs),
                       {{"p", produit}});
    }
    // Builds a new engine for each call, so rows changed between two calls can't be hidden by
    // state held in an earlier engine object.
    ResolutionPrix resoudre(std::optional<qint64> cat, std::optional<qint64> ctx, std::optional<qint64> mag,
                            std::optional<qint64> unite, double q = 1)
    {
        return MoteurPrix(requeteViaBaseDonnees(base())).resoudre(produit, cat, ctx, mag, unite, q);
    }
    qint64 produit = 0;
};

// Eight arguments give eight separators: an absent value leaves its place empty but keeps its bar,
// so values can't shift from one field to another. 1500.0 is written 1500 while 1500.5 keeps its
// decimal; another number format would give another hash.
TEST(HashResolution, TexteDesChamps)
{
    // 12|3|2|7||1500|1||
    EXPECT_EQ(calculerHashResolution(12, 3, 2, 7, std::nullopt, 1500.0, 1, std::nullopt),
              QStringLiteral("%1").arg(QString::fromLatin1(
                  QCryptographicHash::hash("12|3|2|7||1500|1||", QCryptographicHash::Sha256).toHex())));
    EXPECT_EQ(calculerHashResolution(1, {}, {}, {}, {}, 1500.5, {}, {}),
              QString::fromLatin1(QCryptographicHash::hash("1|||||1500.5|||", QCryptographicHash::Sha256).toHex()));
}

TEST_F(MoteurPrixTest, ReglesParDimensionsPrioriteEtQuantite)
{
    const qint64 ctx = 4;
    const qint64 general = regle(QStringLiteral("prix"), QStringLiteral("900"));
    const qint64 contexte = regle(QStringLiteral("prix, contexte_vente_id"), QStringLiteral("950, 4"));
    const qint64 prioritaire = regle(QStringLiteral("prix, priorite"), QStringLiteral("880, 5"));
    // At quantity 10 this rule and the 880 one both match at priority 5, and this one is expected;
    // at quantity 1 it is out of reach.
    const qint64 volume = regle(QStringLiteral("prix, quantite_min, priorite"), QStringLiteral("800, 10, 5"));
    // The rules that must not match have prices of their own, 1 to 5, so a wrong pick shows which
    // filter let it through.
    regle(QStringLiteral("prix, actif"), QStringLiteral("1, 0"));
    // In the bin: a context price cleared after a sale named it.
    regle(QStringLiteral("prix, contexte_vente_id, priorite, deleted_at"), QStringLiteral("5, 4, 9, NOW()"));
    regle(QStringLiteral("prix, date_fin"), QStringLiteral("2, CURDATE() - INTERVAL 1 DAY"));
    regle(QStringLiteral("prix, date_debut"), QStringLiteral("3, CURDATE() + INTERVAL 1 DAY"));
    regle(QStringLiteral("prix, magasin_id"), QStringLiteral("4, 99"));
    // Context outranks priority: for context 4 the 950 rule, given no priority, beats those at
    // priority 5, even at quantity 12. Context 7 has no rule of its own and falls back to 880. The
    // general rule at 900 matches all five cases and wins none.
    const struct {
        std::optional<qint64> ctx;
        double q;
        qint64 regle;
        double prix;
    } cas[] = {{std::nullopt, 1, prioritaire, 880}, {ctx, 1, contexte, 950}, {std::nullopt, 10, volume, 800},
               {ctx, 12, contexte, 950}, {7, 1, prioritaire, 880}};
    for (const auto& c : cas) {
        const ResolutionPrix r = resoudre(std::nullopt, c.ctx, 1, std::nullopt, c.q);
        EXPECT_EQ(r.reglePrixId, c.regle) << c.q;
        EXPECT_DOUBLE_EQ(r.prix, c.prix);
        EXPECT_FALSE(r.surchargeContexteId);
    }
    (void)general;
    // A store rule never matches a resolution without a store.
    base().executer(QStringLiteral("DELETE FROM regles_prix WHERE magasin_id IS NULL"));
    EXPECT_FALSE(resoudre(std::nullopt, std::nullopt, std::nullopt, std::nullopt).reglePrixId);
    EXPECT_DOUBLE_EQ(resoudre(std::nullopt, std::nullopt, 99, std::nullopt).prix, 4);
}

TEST_F(MoteurPrixTest, SurchargesDeContexteEtUnites)
{
    const qint64 ctx = 3;
    const qint64 tous = inserer(base(), QStringLiteral("INSERT INTO surcharges_contexte_vente (contexte_vente_id, type_cible, "
                                                       "type_valeur, valeur) VALUES (3, 'tous', 'fixe', 100)"));
    EXPECT_EQ(resoudre(std::nullopt, ctx, 1, std::nullopt).surchargeContexteId, tous);
    EXPECT_DOUBLE_EQ(resoudre(std::nullopt, ctx, 1, std::nullopt).prix, 1100);
    const qint64 cat = inserer(base(), QStringLiteral("INSERT INTO surcharges_contexte_vente (contexte_vente_id, type_cible, "
                                                      "categorie_id, type_valeur, valeur) VALUES (3, 'categorie', 5, "
                                                      "'pourcentage', 12.34)"));
    // Both surcharges match now, and the category one replaces the general one instead of adding
    // to it: 1000 x 1.1234 = 1123.4, where a sum would give 1223.4.
    ResolutionPrix r = resoudre(std::nullopt, ctx, 1, std::nullopt);
    EXPECT_EQ(r.surchargeContexteId, cat);
    EXPECT_DOUBLE_EQ(r.prix, 1123.4);
    const qint64 prod = inserer(base(), QStringLiteral("INSERT INTO surcharges_contexte_vente (contexte_vente_id, type_cible, "
                                                       "type_valeur, valeur) VALUES (3, 'produits', 'pourcentage', 50)"));
    base().executer(QStringLiteral("INSERT INTO surcharge_contexte_vente_produit (surcharge_contexte_vente_id, produit_id) "
                                   "VALUES (:s, :p)"),
                    {{"s", prod}, {"p", produit}});
    EXPECT_DOUBLE_EQ(resoudre(std::nullopt, ctx, 1, std::nullopt).prix, 1500);
    // No context, no surcharge; a rule wins over any surcharge.
    EXPECT_DOUBLE_EQ(resoudre(std::nullopt, std::nullopt, 1, std::nullopt).prix, 1000);
    regle(QStringLiteral("prix"), QStringLiteral("700"));
    r = resoudre(std::nullopt, ctx, 1, std::nullopt);
    EXPECT_DOUBLE_EQ(r.prix, 700);
    EXPECT_FALSE(r.surchargeContexteId);
    // The 700 rule has to go, or it would hide the catalogue price of 1000 in the unit checks.
    base().executer(QStringLiteral("DELETE FROM regles_prix"));

    // The unit alone never changes the price; an inactive or foreign unit gives none.
    const qint64 carton = insererUnite(base(), produit, 12, false);
    const qint64 inactive = insererUnite(base(), produit, 6, true, false);
    r = resoudre(std::nullopt, std::nullopt, 1, carton);
    EXPECT_EQ(r.uniteVenteId, carton);
    EXPECT_DOUBLE_EQ(r.coefficient, 12);
    EXPECT_DOUBLE_EQ(r.prix, 1000);
    r = resoudre(std::nullopt, std::nullopt, 1, inactive);
    EXPECT_FALSE(r.uniteVenteId);
    EXPECT_DOUBLE_EQ(r.coefficient, 1);
    EXPECT_FALSE(resoudre(std::nullopt, std::nullopt, 1, std::nullopt).uniteVenteId); // no active default
    // The rule's price is for the whole carton: 10000 comes back as it is, not multiplied by the
    // coefficient 12.
    regle(QStringLiteral("prix, unite_vente_id"), QString::number(10000) + u',' + QString::number(carton));
    EXPECT_DOUBLE_EQ(resoudre(std::nullopt, std::nullopt, 1, carton).prix, 10000);

    // The hash follows the price: a catalogue change without rule changes it.
    base().executer(QStringLiteral("DELETE FROM regles_prix"));
    const QString avant = resoudre(std::nullopt, std::nullopt, 1, std::nullopt).hashResolution;
    EXPECT_EQ(avant, resoudre(std::nullopt, std::nullopt, 1, std::nullopt).hashResolution);
    base().executer(QStringLiteral("UPDATE produits SET prixdeventettc = 1001"));
    EXPECT_NE(avant, resoudre(std::nullopt, std::nullopt, 1, std::nullopt).hashResolution);

    const MoteurPrix m(requeteViaBaseDonnees(base()));
    const qint64 autre = insererProduit(base(), {QStringLiteral("P2")});
    // With the rules gone, nothing sets a price for P2 outside a context, so the result is empty.
    // In context 3 the surcharge on all products is still in the table and gives one.
    EXPECT_FALSE(m.resoudreSiParametre(autre, std::nullopt, std::nullopt, 1, std::nullopt, 1));
    EXPECT_TRUE(m.resoudreSiParametre(autre, std::nullopt, ctx, 1, std::nullopt, 1));
    EXPECT_THROW(m.resoudre(999999, std::nullopt, std::nullopt, 1, std::nullopt, 1), std::runtime_error);
}

} // namespace
