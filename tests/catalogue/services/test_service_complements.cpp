/*
 * Checks complement groups and their complements against a live database: results and refusals are
 * compared with their French texts, then the tables are read back with plain SQL. The first
 * fixture empties the catalogue, connects a user with the catalogue rights and creates two
 * products; tests write through the service and list again to see the effect. Sales are imitated
 * by inserting rows directly, which turns a deletion into a switch-off. A second fixture feeds
 * hostile texts to four services. The last tests write while the product or group they name is
 * being deleted, on a database object handed over by the helper.
 */
#include "catalogue/services/service_complements.h"
#include "catalogue/services/service_etiquettes.h"
#include "catalogue/services/service_referentiels_produit.h"

#include "catalogue/outils_test_catalogue.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"

namespace {

class ComplementsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCatalogue(base());
        // Only complement_id matters here, as it marks a complement as sold. IF NOT EXISTS keeps a
        // table that is already there, so its rows have to be removed separately: a leftover row
        // could make a deletion answer with a switch-off.
        base().executer("CREATE TABLE IF NOT EXISTS vente_detail_complements (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, "
                        "complement_id BIGINT UNSIGNED)");
        base().executer("DELETE FROM vente_detail_complements");
        connecterAvec(droitsCatalogue);
        const QString c = creerCategorieTest(base());
        burger = creerProduitTest(base(), QStringLiteral("Burger"), c);
        frites = creerProduitTest(base(), QStringLiteral("Frites"), c);
    }
    void TearDown() override { deconnecter(); }
    // Lists again at each call, so it shows the current state, while a copy taken earlier keeps
    // its old values. The index must exist, since at() does not accept one out of range.
    GroupeComplements groupe(int i = 0) { return service.listerGroupes(burger).at(i); }
    // Built with the fixture object, so before SetUp runs; the products below get their ids only
    // in SetUp.
    ServiceComplements service{base()};
    qint64 burger = 0, frites = 0;
};

TEST_F(ComplementsTest, GroupesEtControles)
{
    struct Cas { QString libelle; qint64 min; std::optional<qint64> max; QString attendu; };
    // The last two rows are the accepted ones. The 255 x's between two spaces make 257 characters,
    // so passing proves that the label is trimmed before it is measured; 256 x's without spaces
    // are refused. An empty maximum means no limit, whereas -1 is refused like a negative minimum.
    const Cas cas[] = {{"  ", 0, {}, "Le libellé du groupe est obligatoire."},
                       {QString(256, u'x'), 0, {}, "Le libellé est trop long (255 caractères maximum)."},
                       {"Sauces", -1, {}, "Les minimum et maximum de sélection ne peuvent pas être négatifs."},
                       {"Sauces", 0, -1, "Les minimum et maximum de sélection ne peuvent pas être négatifs."},
                       {QStringLiteral(" %1 ").arg(QString(255, u'x')), 2, 1, ""},
                       {" Sauces ", 0, {}, ""}};
    // refus gives the refusal's text, or an empty string when the call went through, so one table
    // holds both outcomes.
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.creerGroupe(burger, c.libelle, c.min, c.max, true, false, 0); }), c.attendu);
    EXPECT_EQ(refus([&] { service.creerGroupe(99999, "G", 0, {}, false, false, 0); }), "Produit introuvable.");
    // Index 1 is "Sauces": refused rows wrote nothing, and the two accepted groups share order 0
    // and are listed as created.
    const GroupeComplements g = groupe(1);
    EXPECT_EQ(g.libelle, "Sauces");
    EXPECT_FALSE(g.maxSelection.has_value());
    EXPECT_TRUE(g.obligatoire);
    // Order 2 puts the group after the one with order 0, hence last() below. The copy g still
    // holds the old label, and the deletion accepts it all the same.
    EXPECT_EQ(service.modifierGroupe(g, "Sauces froides", 1, 3, false, true, 2), "Groupe de compléments modifié.");
    EXPECT_EQ(service.listerGroupes(burger).last().maxSelection, 3);
    EXPECT_EQ(service.supprimerGroupe(g), "Groupe de compléments supprimé.");
    // Removed meanwhile: no silent success.
    EXPECT_EQ(refus([&] { service.modifierGroupe(g, "X", 0, {}, false, false, 0); }), "Groupe introuvable.");
    EXPECT_EQ(refus([&] { service.supprimerGroupe(g); }), "Groupe introuvable.");
    // Two creations, one edit and one deletion make 4; refused calls leave no entry. The four
    // backslashes become two in the C++ string and one once SQL has read its own escapes.
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM audit_logs WHERE module = 'moteur_prix' AND auditable_type = "
                             "'App\\\\Models\\\\GroupeComplement'").first().texte(u"n"), "4");
    // This right alone does not allow a group to be created, though the same call passes with the
    // full catalogue rights.
    connecterAvec({QStringLiteral("products.complements")});
    EXPECT_EQ(refus([&] { service.creerGroupe(burger, "G", 0, {}, false, false, 0); }), refusDroit);
}

TEST_F(ComplementsTest, ComplementsEtVentes)
{
    service.creerGroupe(burger, "Accompagnement", 0, 1, false, true, 0);
    const qint64 g = groupe().id;
    struct Cas { QString libelle; double sup; std::optional<qint64> lie; double q; QString attendu; };
    // The group belongs to the burger, so linking the burger is the self-reference case, while the
    // fries are a valid link. 0.001 is the smallest quantity accepted and 0 is refused. The two
    // accepted rows become complements 0 and 1 of the group.
    const Cas cas[] = {{" ", 0, {}, 1, "Le libellé du complément est obligatoire."},
                       {"Frites", -1, {}, 1, "Le supplément de prix ne peut pas être négatif."},
                       {"Frites", 0, {}, 0, "La quantité consommée doit être d'au moins 0,001."},
                       {"Frites", 0, 99999, 1, "Le produit lié est introuvable."},
                       {"Frites", 0, burger, 1,
                        "Un complément ne peut pas être lié au produit auquel il appartient (auto-référence interdite)."},
                       {"Frites", 0, frites, 0.001, ""},
                       {"Salade", 250, {}, 1, ""}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.creerComplement(g, c.libelle, c.sup, c.lie, true, c.q, 0); }), c.attendu) << c.attendu.toStdString();
    EXPECT_EQ(refus([&] { service.creerComplement(99999, "X", 0, {}, false, 1, 0); }), "Groupe introuvable.");
    GroupeComplements gr = groupe();
    ASSERT_EQ(gr.complements.size(), 2);
    EXPECT_EQ(gr.complements.first().libelleProduitLie, "Frites");
    const Complement salade = gr.complements.at(1);
    // The self-link is checked on edit too; otherwise a complement created without a link could
    // gain one to its own product later.
    EXPECT_EQ(refus([&] { service.modifierComplement(salade, "Salade", 0, burger, false, 1, 0); }),
              "Un complément ne peut pas être lié au produit auquel il appartient (auto-référence interdite).");
    EXPECT_EQ(service.modifierComplement(salade, "Salade verte", 300, {}, false, 1, 1), "Complément modifié.");

    // Sold once: the group and all its complements are switched off, nothing deleted.
    base().executer("INSERT INTO vente_detail_complements (complement_id) VALUES (:c)", {{"c", salade.id}});
    // A sold complement gives no refusal: the call returns normally, and only its text tells a
    // switch-off from a real deletion.
    EXPECT_EQ(service.supprimerComplement(salade), "Ce complément a déjà servi dans une vente : il est désactivé et non supprimé.");
    EXPECT_EQ(service.supprimerGroupe(groupe()), "Ce groupe a déjà servi dans une vente : il est désactivé et non supprimé.");
    gr = groupe();
    EXPECT_FALSE(gr.actif);
    EXPECT_EQ(gr.complements.size(), 2);
    // This is "Frites", which was never sold: one sold sibling is enough to keep the whole group
    // and switch every complement off.
    EXPECT_FALSE(gr.complements.first().actif);
    // With true as second argument the list leaves out inactive groups; without it, as in
    // groupe(), they are still returned.
    EXPECT_TRUE(service.listerGroupes(burger, true).isEmpty());
    base().executer("DELETE FROM vente_detail_complements");
    // Guards are cleared first so that the count of 1 below can come only from the deletion that
    // follows.
    base().executer("DELETE FROM gardes WHERE portee = 'complements'");
    EXPECT_EQ(service.supprimerComplement(gr.complements.first()), "Complément supprimé.");
    // Behind its guard, which a line naming it meets.
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM gardes WHERE portee = 'complements' AND cle = :i", {{"i", gr.complements.first().id}})
                  .first()
                  .texte(u"n"),
              "1");
    EXPECT_EQ(refus([&] { service.supprimerComplement(gr.complements.first()); }), "Complément introuvable.");
    EXPECT_EQ(refus([&] { service.modifierComplement(gr.complements.first(), "X", 0, {}, false, 1, 0); }), "Complément introuvable.");
    // Of the two products, the burger is left out as the owner, which leaves the fries.
    EXPECT_EQ(service.listerProduitsLiables(burger).size(), 1);
}

} // namespace

namespace {

// Hostile texts in the other catalogue records: stored exactly (trimmed) or refused in French.
class TextesHostilesCatalogueTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCatalogue(base());
        connecterAvec(droitsCatalogue);
    }
    void TearDown() override { deconnecter(); }
};

TEST_F(TextesHostilesCatalogueTest, CategoriesFamillesGroupesEtiquettes)
{
    ServiceProduits produits(base());
    ServiceReferentielsProduit referentiels(base());
    ServiceComplements complements(base());
    ServiceEtiquettes etiquettes(base());
    const QString code = creerCategorieTest(base(), "Base");
    const qint64 produit = creerProduitTest(base(), "Burger", code);
    int n = 0;
    for (const QString& t : textesHostiles()) {
        // Length is taken after trimming, in UTF-16 units as QString counts them, so a character
        // outside the basic plane counts as two.
        const bool long_ = t.trimmed().size() > 255;
        const QString c = refus([&] { produits.ajouterCategorie(t, std::nullopt); });
        EXPECT_EQ(c, long_ ? "Le libellé est trop long (255 caractères maximum)." : "") << t.toStdString();
        if (!long_) {
            EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM categories WHERE libelleCategorie = :l", {{"l", t.trimmed()}}).first().texte(u"n"), "1");
        }
        // Called without refus because no refusal is expected, even for a text over 255
        // characters, which must then be found whole in the table.
        EXPECT_EQ(referentiels.ajouterFamille(t), "Famille ajoutée avec succès.");
        EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM familles WHERE libelle = :l", {{"l", t.trimmed()}}).first().texte(u"n"), "1");
        // The counter rises even when the group is refused, so orders may have gaps but never
        // repeat.
        const QString g = refus([&] { complements.creerGroupe(produit, t, 0, std::nullopt, false, false, ++n); });
        EXPECT_EQ(g, long_ ? "Le libellé est trop long (255 caractères maximum)." : "");
        const QString e = refus([&] { etiquettes.enregistrerReglages(produit, {true, false, std::nullopt, t}); });
        // Unlike the labels, this limit applies to the raw text: 29 letters with two spaces make
        // 31 and are refused, although only 29 would be stored.
        if (t.size() > 30)
            EXPECT_EQ(e, "Le texte complémentaire est trop long (30 caractères maximum).");
        else {
            EXPECT_EQ(e, "");
            EXPECT_EQ(etiquettes.listerProduits("Burger").first().reglages.texteComplementaire, t.trimmed());
        }
    }
}

// A group or a complement naming a product whose deletion is under way: the write waits for it and is refused, and
// writes nothing.
TEST_F(ComplementsTest, ProduitSupprimePendantLEcriture)
{
    service.creerGroupe(burger, "Accompagnement", 0, 1, false, true, 0);
    const qint64 g = groupe().id;
    struct Cas {
        const char* nom;
        // Receives the database object to write with. The cases build a new service on it, since
        // the fixture's own service is tied to base().
        std::function<void(BaseDonnees&, qint64)> ecrire;
        QString attendu;
        QString ecrits; // :p is the product
    };
    const Cas cas[] = {
        {"groupe", [](BaseDonnees& b, qint64 p) { ServiceComplements(b).creerGroupe(p, "Sauces", 0, {}, false, false, 0); },
         "Produit introuvable.", "SELECT COUNT(*) AS n FROM groupes_complements WHERE produit_id = :p"},
        {"complément", [&](BaseDonnees& b, qint64 p) { ServiceComplements(b).creerComplement(g, "Frites", 0, p, false, 1, 0); },
         "Le produit lié est introuvable.", "SELECT COUNT(*) AS n FROM complements WHERE produit_lie_id = :p"},
    };
    const QString categorie = creerCategorieTest(base(), QStringLiteral("Partants"));
    for (const Cas& c : cas) {
        // A new product for each case, as the previous one was the target of a deletion.
        const qint64 p = creerProduitTest(base(), QStringLiteral("Partant %1").arg(QString::fromUtf8(c.nom)), categorie);
        const QString r = ecritureDuranteSuppressionDe(
            parametresBase(),
            {QStringLiteral("produits"), p, Suppression::Definitive,
             {QStringLiteral("produits_dernieres_ventes_noeuds.produit_id")}},
            [&](BaseDonnees& b) { c.ecrire(b, p); });
        EXPECT_EQ(r, c.attendu) << c.nom;
        // The refusal text alone would not show that no row was left behind, so the table is
        // counted by the product's id.
        EXPECT_EQ(base().requete(c.ecrits, {{"p", p}}).first().texte(u"n"), "0") << c.nom;
    }
}

// A complement added to a group whose deletion is under way: the add waits for it, is refused and writes nothing.
TEST_F(ComplementsTest, GroupeSupprimePendantLAjout)
{
    service.creerGroupe(burger, "Accompagnement", 0, 1, false, true, 0);
    const qint64 g = groupe().id;
    const QString r = ecritureDuranteSuppressionDe(parametresBase(), {QStringLiteral("groupes_complements"), g}, [&](BaseDonnees& b) {
        // No product is linked, so the refusal can only concern the group.
        ServiceComplements(b).creerComplement(g, "Frites", 0, std::nullopt, false, 1, 0);
    });
    EXPECT_EQ(r, "Groupe introuvable.");
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM complements WHERE groupe_complement_id = :g", {{"g", g}}).first().texte(u"n"), "0");
}

} // namespace
