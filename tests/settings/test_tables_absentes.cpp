/*
 * Checks that the loyalty and tax services keep working on a database without the `produits`
 * table. The fixture drops that table, empties the tiers and the rates, and connects a user
 * holding the rights both services ask for. The single test then creates, lists and deletes
 * through each service. Its last step hides the tiers table to show that the tolerance does not
 * extend to it.
 */
#include "settings/services/service_fidelite.h"
#include "settings/services/service_societe.h"

#include "settings/outils_test_reglages.h"

namespace {

// Before the catalogue module exists the database has no `produits` table:
// the checks and lists that read it see no products instead of failing.
class TablesAbsentesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("DROP TABLE IF EXISTS produits"));
        base().executer(QStringLiteral("DELETE FROM paliers_fidelite"));
        base().executer(QStringLiteral("DELETE FROM tvas"));
        connecterAvec({QStringLiteral("fidelite.paliers.view"), QStringLiteral("fidelite.paliers.create"),
                       QStringLiteral("tva.view"), QStringLiteral("tva.create"), QStringLiteral("tva.delete")});
    }
    void TearDown() override { deconnecter(); }
};

TEST_F(TablesAbsentesTest, FideliteEtSuppressionTvaSansTableProduits)
{
    ServiceFidelite fidelite(base());
    fidelite.creerPalier(QStringLiteral("Bronze"), 100, QStringLiteral("reduction_pourcentage"), 5, {}, true);
    // Product 1 cannot be found without its table, so the answer is the ordinary refusal. Nothing
    // is stored: the list read next holds only "Bronze".
    EXPECT_EQ(refus([&] { fidelite.creerPalier(QStringLiteral("Or"), 500, QStringLiteral("produit_offert"), {}, 1, true); }),
              QStringLiteral("Produit introuvable."));
    const QList<PalierFidelite> paliers = fidelite.listerPaliers();
    ASSERT_EQ(paliers.size(), 1);
    EXPECT_EQ(paliers.first().libelle, "Bronze");
    EXPECT_FALSE(paliers.first().produit.has_value());

    ServiceSociete societe(base());
    societe.ajouterTva(QStringLiteral("18"));
    const QList<TauxTaxe> taux = societe.listerTva();
    ASSERT_EQ(taux.size(), 1);
    EXPECT_EQ(societe.supprimerTva(taux.first()), QStringLiteral("Taux de TVA supprimé."));
    EXPECT_TRUE(societe.listerTva().isEmpty());

    // Any other failure still shows: a missing tiers table is not "no tiers".
    base().executer(QStringLiteral("RENAME TABLE paliers_fidelite TO paliers_fidelite_cache"));
    EXPECT_THROW(fidelite.listerPaliers(), ErreurBaseDonnees);
    // EXPECT_THROW does not end the test when it fails, so the table gets its name back either
    // way.
    base().executer(QStringLiteral("RENAME TABLE paliers_fidelite_cache TO paliers_fidelite"));
}

} // namespace
