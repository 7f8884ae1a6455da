/*
 * Covers the choice of complements at three levels: the validation run inside a transaction, the
 * rule message computed for the dialog, and the cart's add and scan, which must refuse or store a
 * choice accordingly. The fixture's `produit` is shared by the helpers: groups hang on it unless
 * another product is given, and `verifier` validates against it. Refusals are compared by their
 * exact text, and accepted choices are checked through the rows left in `ventedetailtemps` and its
 * complements table. The last test runs the add against a deletion of the chosen complement.
 */
#include "till/services/complements_caisse.h"
#include "till/services/service_panier_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"
#include "till/outils_test_vente.h"

using namespace caisse_test;

namespace {

class ComplementsCaisseTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        connecterAvec(droitsVente);
        produit = insererProduit(base(), {QStringLiteral("A"), 1000, 100});
    }
    void TearDown() override { deconnecter(); }
    // `regles` is pasted into the SQL as the last five column values, so its order is fixed:
    // minimum, maximum, mandatory, single choice, rank. "2, 3, 0, 0, 2" is an optional group
    // taking 2 to 3 choices, ranked second. `pour` left at 0 means the fixture's product.
    qint64 groupe(const QString& libelle, const QString& regles, qint64 pour = 0)
    {
        return inserer(base(),
                       QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle, min_selection, max_selection, obligatoire, "
                                      "choix_unique, ordre) VALUES (:p, :l, %1)")
                           .arg(regles),
                       {{"p", pour ? pour : produit}, {"l", libelle}});
    }
    qint64 complement(qint64 g, const QString& libelle, double prix = 100, bool actif = true)
    {
        return inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement, actif) VALUES "
                                              "(:g, :l, :p, :a)"),
                       {{"g", g}, {"l", libelle}, {"p", prix}, {"a", actif}});
    }
    // Gives the refusal's text, or an empty string when the choice is accepted. `r` is filled only
    // on acceptance, and an exception other than `ErreurMetier` goes through and fails the test.
    QString verifier(const QList<qint64>& ids, QList<ComplementChoisi>* r = nullptr)
    {
        try {
            const auto c = base().transaction([&](ConnexionTransaction& cx) { return validerChoixComplements(cx, produit, ids); });
            if (r)
                *r = c;
            return {};
        } catch (const ErreurMetier& e) {
            return e.message();
        }
    }
    qint64 produit = 0;
};

TEST_F(ComplementsCaisseTest, ReglesDesGroupes)
{
    // A mandatory group whose complements are all off is skipped.
    complement(groupe(QStringLiteral("Vide"), QStringLiteral("0, NULL, 1, 0, 0")), QStringLiteral("Off"), 0, false);
    // Mandatory with a minimum of 0: the mandatory flag alone must demand one choice, and the
    // single-choice flag must cap it at one although the maximum is NULL.
    const qint64 sauces = groupe(QStringLiteral("Sauces"), QStringLiteral("0, NULL, 1, 1, 1"));
    const qint64 piment = complement(sauces, QStringLiteral("Piment"));
    const qint64 mayo = complement(sauces, QStringLiteral("Mayo"), 0);
    const qint64 garnitures = groupe(QStringLiteral("Garnitures"), QStringLiteral("2, 3, 0, 0, 2"));
    QList<qint64> g;
    for (const char* l : {"Riz", "Frites", "Alloco", "Attiéké"})
        g << complement(garnitures, QString::fromUtf8(l));
    // Hangs on product B, so its id exists but is not a valid choice for A.
    const qint64 autre = complement(groupe(QStringLiteral("Autre"), QStringLiteral("0, NULL, 0, 0, 0"),
                                           insererProduit(base(), {QStringLiteral("B")})),
                                    QStringLiteral("Ailleurs"));

    // Each refused case but the first breaks one group only, so the message can come from that
    // rule alone. With no choice at all both groups fail, and the validation reports Sauces, the
    // first in rank. In the fifth case the repeated id and B's complement leave a single garnish,
    // below the minimum of 2.
    const struct {
        QList<qint64> ids;
        QString message;
    } cas[] = {
        {{}, "Le groupe « Sauces » est obligatoire : choisissez au moins un complément."},
        {{piment, mayo, g[0], g[1]}, "Le groupe « Sauces » n'accepte qu'un seul choix."},
        {{piment, g[0]}, "Le groupe « Garnitures » demande au moins 2 choix."},
        {{piment, g[0], g[1], g[2], g[3]}, "Le groupe « Garnitures » accepte au plus 3 choix."},
        // Another product's complement is dropped, a repeated id counts once.
        {{piment, g[0], g[0], autre}, "Le groupe « Garnitures » demande au moins 2 choix."},
        {{g[1], piment, g[0], piment}, {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(verifier(c.ids), c.message) << c.message.toStdString();
    QList<ComplementChoisi> r;
    // The ids are given out of order on purpose: Piment must come first and Frites last, whatever
    // order the caller used.
    verifier({g[1], piment, g[0]}, &r);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].libelle, "Piment");
    EXPECT_EQ(r[2].libelle, "Frites");

    // The dialog's message: the last failing rule of the last failing group.
    const ComplementsProduit cp = trouverComplementsParCodeBarre(base(), QStringLiteral(" A "));
    EXPECT_EQ(cp.produitId, produit);
    // Sauces and Garnitures only: the group whose complements are all off is not offered, and the
    // spaces around the code did not prevent the match.
    ASSERT_EQ(cp.groupes.size(), 2);
    EXPECT_EQ(messageReglesComplements(cp.groupes, {}), "Le groupe « Garnitures » demande au moins 2 choix.");
    EXPECT_EQ(messageReglesComplements(cp.groupes, {g[0], g[1]}), "Le groupe « Sauces » est obligatoire.");
    EXPECT_EQ(messageReglesComplements(cp.groupes, {piment, g[0], g[1]}), QString());

    // The add refuses a choice that breaks a rule and keeps nothing of it.
    ServicePanierCaisse panier(base());
    EXPECT_THROW(panier.ajouterProduit(std::nullopt, QStringLiteral("A"), {g[0]}, std::nullopt, std::nullopt, std::nullopt),
                 ErreurMetier);
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM ventedetailtemps")), "0");
    panier.ajouterProduit(std::nullopt, QStringLiteral("A"), {piment, g[0], g[1]}, std::nullopt, std::nullopt, std::nullopt);
    // 1000 for the product plus three complements at the default 100 each.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT totalGeneral + 0e0 FROM ventedetailtemps")), "1300");
    // Each chosen complement on the new line, in ascending id.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT GROUP_CONCAT(c.libelle_fige ORDER BY c.id) FROM ventedetailtemp_complements c JOIN "
                                            "ventedetailtemps d ON d.id = c.ventedetailtemp_id")),
              "Piment,Riz,Frites");
}

// A scan adds at once unless the product asks for a choice first; then nothing is written.
TEST_F(ComplementsCaisseTest, UnScanSansChoixAjouteSinonNeTouchePasAuPanier)
{
    // Two active units, neither the default, so the scan cannot pick one by itself.
    const qint64 unites = insererProduit(base(), {QStringLiteral("U"), 500, 100});
    for (const char* l : {"Pièce", "Carton"})
        inserer(base(), QStringLiteral("INSERT INTO unites_vente (produit_id, libelle, coefficient_vers_stock, est_defaut, actif) "
                                       "VALUES (:p, :l, 1, 0, 1)"),
                {{"p", unites}, {"l", QString::fromUtf8(l)}});
    // Even a fully optional group makes the first scan of A stop for a choice.
    complement(groupe(QStringLiteral("Sauces"), QStringLiteral("0, NULL, 0, 0, 0")), QStringLiteral("Piment"));
    // A group whose complements are all off asks nothing.
    complement(groupe(QStringLiteral("Vide"), QStringLiteral("0, NULL, 1, 0, 0"), insererProduit(base(), {QStringLiteral("V"), 700, 100})),
               QStringLiteral("Off"), 0, false);
    insererProduit(base(), {QStringLiteral("S"), 300, 100});
    ServicePanierCaisse panier(base());
    const auto scanner = [&](const char* code) {
        return panier.ajouterSiSansChoix(std::nullopt, QString::fromLatin1(code), std::nullopt, std::nullopt).has_value();
    };
    const auto lignes = [&] { return valeur(base(), QStringLiteral("SELECT COUNT(*) FROM ventedetailtemps")); };
    EXPECT_FALSE(scanner("A"));
    EXPECT_FALSE(scanner("U"));
    // Not even a sale header may remain from the two scans that stopped for a choice.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM ventes")), "0");
    EXPECT_TRUE(scanner("S"));
    EXPECT_TRUE(scanner("V"));
    EXPECT_EQ(lignes(), "2");
    // In the cart already, complements are not asked again; several units always are.
    panier.ajouterProduit(std::nullopt, QStringLiteral("A"), {}, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(scanner("A"));
    // The scan joined the existing line instead of opening a second one: 1 + 1 = 2.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT d.quantiteVendue + 0e0 FROM ventedetailtemps d JOIN produits p ON p.id = "
                                            "d.produit_id WHERE p.codebarre = 'A'")),
              "2");
    EXPECT_FALSE(scanner("U"));
    EXPECT_EQ(lignes(), "3");
    // An unknown code throws, so an empty result can only mean that a choice is needed.
    EXPECT_THROW(scanner("INCONNU"), ErreurMetier);
}

// A chosen complement deleted while the till adds it: dropped as an inactive one is (the group's rules then apply),
// never stored on a line once it is gone.
TEST_F(ComplementsCaisseTest, ComplementSupprimePendantLAjout)
{
    const struct {
        const char* regles;
        QString attendu;
    } cas[] = {
        {"0, NULL, 0, 0, 0", {}},
        {"0, NULL, 1, 0, 0", "Le groupe « Sauces » est obligatoire : choisissez au moins un complément."},
    };
    // Each round makes a new product A and points `produit` at it, because `groupe` attaches to
    // that member.
    for (const auto& c : cas) {
        viderVentes(base());
        produit = insererProduit(base(), {QStringLiteral("A"), 1000, 100});
        const qint64 g = groupe(QStringLiteral("Sauces"), QString::fromLatin1(c.regles));
        const qint64 piment = complement(g, QStringLiteral("Piment"));
        // Mayo stays available after Piment is deleted. Without it the mandatory group would have
        // nothing left to offer and, like one whose complements are all off, would be skipped
        // instead of refusing the add.
        complement(g, QStringLiteral("Mayo"));
        const QString r = ecritureDuranteSuppressionDe(
            parametresBase(), {QStringLiteral("complements"), piment},
            [&](BaseDonnees& b) {
                ServicePanierCaisse(b).ajouterProduit(std::nullopt, QStringLiteral("A"), {piment}, std::nullopt, std::nullopt,
                                                      std::nullopt);
            });
        EXPECT_EQ(r, c.attendu) << c.regles;
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM ventedetailtemp_complements")), "0") << c.regles;
        // The optional group keeps the line at 1000, without Piment's 100. The mandatory one
        // leaves no line: GROUP_CONCAT over no rows is NULL, which is turned into '-'.
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COALESCE(GROUP_CONCAT(totalGeneral + 0e0), '-') FROM ventedetailtemps")),
                  c.attendu.isEmpty() ? "1000" : "-")
            << c.regles;
    }
}

} // namespace
