/*
 * Checks sale contexts, the surcharges attached to them and the prices a product has in each
 * context, through the service and then in the tables. The fixture starts from an empty catalogue
 * with one category and one product; contexts are created by label and found again by label to get
 * their ids. Surcharges, price rules, sale lines and users can all name a context, so several
 * tests check when a deletion is refused and what it takes with it. Others run the same write from
 * several workstations at once, or during a deletion, and expect no duplicate and no orphan row.
 */
#include "catalogue/services/service_contextes_vente.h"

#include "catalogue/outils_test_catalogue.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"

#include <functional>

namespace {

class ContextesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCatalogue(base());
        connecterAvec(droitsCatalogue);
        categorie = creerCategorieTest(base());
        // The barcode is given because the product search is later tested on its first digits.
        produit = creerProduitTest(base(), QStringLiteral("Coca"), categorie, QStringLiteral("5449000000996"));
    }
    void TearDown() override { deconnecter(); }
    // Returns the first context with exactly this label. When none matches it gives a
    // default-constructed one and does not fail, so a wrong label shows up only in the checks that
    // follow.
    ContexteVente parLibelle(const QString& l)
    {
        for (const ContexteVente& c : service.listerContextes())
            if (c.libelle == l)
                return c;
        return {};
    }
    ServiceContextesVente service{base()};
    QString categorie;
    qint64 produit = 0;
};

TEST_F(ContextesTest, CodesOrdresEtControles)
{
    // Letters are lowered and lose their accents, a run of other characters becomes one
    // underscore, and none is left at either end: " (" gives a single "_" and the final ") " gives
    // nothing. When no letter or digit remains, the code falls back to "contexte".
    EXPECT_EQ(genererCodeContexte("Sur place"), "sur_place");
    EXPECT_EQ(genererCodeContexte("À emporter"), "a_emporter");
    EXPECT_EQ(genererCodeContexte("  Livraison (zone 2) "), "livraison_zone_2");
    EXPECT_EQ(genererCodeContexte("***"), "contexte");
    // An empty order means one more than the highest: the first context gets 1, the second asks
    // for 4, and the third gets 5, not 3. The repeated label is allowed; only the code takes a
    // suffix.
    service.creerContexte("Sur place", std::nullopt, "");
    service.creerContexte("Sur place", QStringLiteral("  "), "4");
    service.creerContexte("Sur place", std::nullopt, "");
    const QList<ContexteVente> l = service.listerContextes();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l.at(0).code, "sur_place");
    EXPECT_EQ(l.at(0).ordre, 1);
    EXPECT_EQ(l.at(1).code, "sur_place-2");
    // A description made of spaces is stored as no description.
    EXPECT_FALSE(l.at(1).description.has_value());
    EXPECT_EQ(l.at(2).code, "sur_place-3");
    EXPECT_EQ(l.at(2).ordre, 5);
    // Renaming leaves the code as it was created, so "Salle" still answers to "sur_place", and an
    // empty order on edit keeps the current one instead of computing a new one.
    service.modifierContexte(l.at(0).id, "Salle", std::nullopt, "");
    EXPECT_EQ(parLibelle("Salle").code, "sur_place");
    EXPECT_EQ(parLibelle("Salle").ordre, 1);
    struct Cas { QString libelle, description, ordre, attendu; };
    // Each limit is tried on both sides: 101 and 100 characters for the label, 1001 and 1000 for
    // the description. The order arrives as text, so "2.5" must be refused and not rounded, while
    // "0" is valid.
    const Cas cas[] = {{" ", "", "", "Le libellé est obligatoire."},
                       {QString(101, u'x'), "", "", "Le libellé ne peut pas dépasser 100 caractères."},
                       {QString(100, u'x'), QString(1001, u'd'), "", "La description ne peut pas dépasser 1000 caractères."},
                       {"A", "", "-1", "L'ordre doit être un entier positif ou nul."},
                       {"A", "", "2.5", "L'ordre doit être un entier positif ou nul."},
                       {"A", QString(1000, u'd'), "0", ""}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.creerContexte(c.libelle, c.description, c.ordre); }), c.attendu);
    // Three "Sur place" and the one accepted row "A" make 4; the edit is not a creation and
    // refused calls are not logged.
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM audit_logs WHERE module = 'contextes_vente' AND action = 'creation'")
                  .first().texte(u"n"), "4");
}

TEST_F(ContextesTest, SurchargesEtSuppression)
{
    service.creerContexte("Terrasse", std::nullopt, "");
    const qint64 c = parLibelle("Terrasse").id;
    // The numeric id of the sub-family, which surcharges use, as opposed to the text code kept by
    // the fixture.
    const qint64 cat = service.listerSousFamilles().first().id;
    struct Cas { QString cible; std::optional<qint64> cat; QList<qint64> produits; QString type, valeur, libelle, attendu; };
    // The last three rows are accepted. A percentage stops at 1000, so "1000,5" is refused, while
    // a fixed amount of 250000 passes. Values are typed the French way: a comma for decimals and a
    // space between thousands, so "1 500,5" reads as 1500.5. One row passes a category with the
    // target "tous", another the same product twice, to see what is kept.
    const Cas cas[] = {{"aucun", {}, {}, "fixe", "1", "", "La cible est invalide."},
                       {"categorie", {}, {}, "fixe", "1", "", "Sélectionnez la sous-famille concernée."},
                       {"categorie", 99999, {}, "fixe", "1", "", "La sous-famille est introuvable."},
                       {"produits", {}, {}, "fixe", "1", "", "Sélectionnez au moins un produit."},
                       {"tous", {}, {}, "autre", "1", "", "Le type de valeur est invalide."},
                       {"tous", {}, {}, "fixe", "abc", "", "La valeur doit être un nombre positif ou nul."},
                       {"tous", {}, {}, "fixe", "-1", "", "La valeur doit être un nombre positif ou nul."},
                       {"tous", {}, {}, "pourcentage", "1000,5", "", "Un pourcentage ne peut pas dépasser 1000."},
                       {"tous", {}, {}, "fixe", "1", QString(256, u'x'), "Le libellé ne peut pas dépasser 255 caractères."},
                       {"tous", cat, {}, "pourcentage", "1000", QString(255, u'x'), ""},
                       {"produits", {}, {produit, produit}, "fixe", "1 500,5", "", ""},
                       {"categorie", cat, {}, "fixe", "250000", "Sodas", ""}};
    // The fields of Cas are not in the order of the arguments: the label comes second in the call
    // but next to last in the table.
    for (const Cas& x : cas)
        EXPECT_EQ(refus([&] { service.creerSurcharge(c, x.libelle, x.cible, x.cat, x.produits, x.type, x.valeur); }), x.attendu)
            << x.cible.toStdString() << " " << x.valeur.toStdString();
    EXPECT_EQ(refus([&] { service.creerSurcharge(99999, {}, "tous", {}, {}, "fixe", "1"); }), "Le contexte de vente est introuvable.");
    // Listed in reverse order of creation: the category surcharge first, the product one second,
    // the "tous" one last. The doubled product leaves one link, and the category given with "tous"
    // is dropped. This copy also keeps the ids used after the rows are gone.
    QList<SurchargeContexte> s = service.listerSurcharges(c);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s.at(0).libelleCategorie, "Boissons");
    EXPECT_EQ(s.at(1).produitIds, QList<qint64>{produit});
    EXPECT_EQ(s.at(1).valeur, 1500.5);
    EXPECT_FALSE(s.at(2).categorieId.has_value());
    // Target changed to "tous": the product links go.
    service.modifierSurcharge(s.at(1).id, {}, "tous", {}, {}, "fixe", "2");
    EXPECT_TRUE(service.listerSurcharges(c).at(1).produitIds.isEmpty());
    service.basculerSurcharge(s.at(1).id);
    EXPECT_FALSE(service.listerSurcharges(c).at(1).actif);
    service.supprimerSurcharge(s.at(1).id);
    // Removed meanwhile: every change says so.
    EXPECT_EQ(refus([&] { service.modifierSurcharge(s.at(1).id, {}, "tous", {}, {}, "fixe", "2"); }), "Surcharge introuvable.");
    EXPECT_EQ(refus([&] { service.basculerSurcharge(s.at(1).id); }), "Surcharge introuvable.");
    EXPECT_EQ(refus([&] { service.supprimerSurcharge(s.at(1).id); }), "Surcharge introuvable.");

    // A context used by an inactive price rule stays; an unused one goes with its surcharges.
    service.enregistrerPrixContextes(produit, {{c, "600"}});
    base().executer("UPDATE regles_prix SET actif = 0");
    EXPECT_EQ(refus([&] { service.supprimerContexte(c); }),
              "Ce contexte est déjà utilisé (règle de prix ou vente) : désactivez-le au lieu de le supprimer.");
    base().executer("DELETE FROM regles_prix");
    // The earlier change to "tous" removed the product links, so without this surcharge the link
    // table would already be empty and the count below would prove nothing about it.
    service.creerSurcharge(c, {}, "produits", {}, {produit}, "fixe", "1");
    service.supprimerContexte(c);
    EXPECT_EQ(base().requete("SELECT (SELECT COUNT(*) FROM surcharges_contexte_vente) + (SELECT COUNT(*) FROM "
                             "surcharge_contexte_vente_produit) AS n").first().texte(u"n"), "0");
    EXPECT_EQ(refus([&] { service.supprimerContexte(c); }), "Contexte introuvable.");
    EXPECT_EQ(refus([&] { service.basculerContexte(c); }), "Contexte introuvable.");
    EXPECT_EQ(refus([&] { service.modifierContexte(c, "X", {}, ""); }), "Contexte introuvable.");
}

TEST_F(ContextesTest, PrixParContexte)
{
    service.creerContexte("Salle", std::nullopt, "");
    service.creerContexte("Livraison", std::nullopt, "");
    service.creerContexte("Fermé", std::nullopt, "");
    const qint64 salle = parLibelle("Salle").id, livraison = parLibelle("Livraison").id, ferme = parLibelle("Fermé").id;
    service.basculerContexte(ferme);
    // One bad price refuses the whole save: "1" for the other context is valid, yet no price is
    // stored.
    EXPECT_EQ(refus([&] { service.enregistrerPrixContextes(produit, {{salle, "12a"}, {livraison, "1"}}); }),
              "Le prix doit être un nombre positif ou nul.");
    EXPECT_TRUE(service.prixParContexte(produit).isEmpty());
    // "0" is a real price and is returned as such. The 9 given for the switched-off context does
    // not come back, hence two prices and not three.
    service.enregistrerPrixContextes(produit, {{salle, "1 500,5"}, {livraison, "0"}, {ferme, "9"}});
    QMap<qint64, double> p = service.prixParContexte(produit);
    EXPECT_EQ(p.size(), 2);
    EXPECT_EQ(p.value(salle), 1500.5);
    EXPECT_EQ(p.value(livraison), 0);
    // A rule switched off outside the price screen must not hide a newly typed price: after the
    // save, 700 is active. The empty text clears the other context, which then leaves the map
    // instead of showing 0.
    base().executer("UPDATE regles_prix SET actif = 0 WHERE contexte_vente_id = :c", {{"c", salle}});
    service.enregistrerPrixContextes(produit, {{salle, "700"}, {livraison, ""}});
    p = service.prixParContexte(produit);
    EXPECT_EQ(p, (QMap<qint64, double>{{salle, 700}}));
    EXPECT_EQ(base().requete("SELECT actif FROM regles_prix").first().texte(u"actif"), "1");
    // The product is checked even when there is no price to save.
    EXPECT_EQ(refus([&] { service.enregistrerPrixContextes(99999, {}); }), "Produit introuvable.");
    const Ligne a = base().requete("SELECT * FROM audit_logs WHERE action = 'prix_contexte_enregistres' ORDER BY id DESC LIMIT 1").first();
    EXPECT_EQ(a.texte(u"module"), "moteur_prix");
    // The log keeps the price as the text that was typed, under a key made of the context's id.
    EXPECT_TRUE(a.texte(u"donnees_apres").contains(QStringLiteral("\"contexte_%1\":\"700\"").arg(salle)));
    connecterAvec({QStringLiteral("products.view")});
    EXPECT_EQ(refus([&] { service.enregistrerPrixContextes(produit, {}); }), refusDroit);
}

// One base rule per product and context: two workstations saving its first price at once, on a cluster's two nodes too,
// leave one rule (a second one would outlive the next edit or clearing of the price).
// The same label created by eight workstations at once: eight contexts, each with its own suffix.
TEST_F(ContextesTest, MemeLibelleCreeParHuitPostes)
{
    // course runs the lambda once per workstation, each with its own database object, and returns
    // one text per run, empty when it went through. Eight empty strings therefore mean that no
    // workstation was refused because of the others.
    const QStringList r = course(8, [&](BaseDonnees& b, int) { ServiceContextesVente(b).creerContexte("Terrasse", std::nullopt, ""); });
    EXPECT_EQ(r, QStringList(8)) << r.join(u'|').toStdString();
    QStringList codes;
    for (const ContexteVente& c : service.listerContextes())
        codes << c.code;
    // Which workstation gets which suffix depends on the race, so codes are compared as a sorted
    // list. Sorting is by text, which matches the numbers only up to one digit: "-10" would come
    // before "-2".
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"terrasse", "terrasse-2", "terrasse-3", "terrasse-4", "terrasse-5", "terrasse-6", "terrasse-7",
                                  "terrasse-8"}));
}

TEST_F(ContextesTest, PremierPrixEnregistreParDeuxPostes)
{
    service.creerContexte("Salle", std::nullopt, "");
    const qint64 salle = parLibelle("Salle").id, p = produit;
    // The race is run four times, as a single round could pass by luck of timing. The rules are
    // removed each time so that both workstations are always saving a first price.
    for (int tour = 0; tour < 4; ++tour) {
        base().executer("DELETE FROM regles_prix");
        // The prices differ so that the surviving rule shows a value that one of the two really
        // sent.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            ServiceContextesVente(b).enregistrerPrixContextes(p, {{salle, i == 0 ? QStringLiteral("600") : QStringLiteral("700")}});
        });
        EXPECT_EQ(r, QStringList({QString(), QString()})) << r.join(u'|').toStdString();
        const Lignes regles = base().requete("SELECT prix FROM regles_prix WHERE produit_id = :p AND contexte_vente_id = :c",
                                             {{"p", p}, {"c", salle}});
        ASSERT_EQ(regles.size(), 1) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // Either workstation may win. Only the start is compared, because the price read as text
        // may carry decimals.
        EXPECT_TRUE(regles.first().texte(u"prix").startsWith(u"600") || regles.first().texte(u"prix").startsWith(u"700"))
            << regles.first().texte(u"prix").toStdString();
    }
}

TEST_F(ContextesTest, TextesHostiles)
{
    for (const QString& t : textesHostiles()) {
        // The same text serves as label and description. The label's limit of 100 is lower than
        // the description's 1000, so a text that is too long is refused for its label.
        const QString r = refus([&] { service.creerContexte(t, t, ""); });
        if (t.trimmed().size() > 100) {
            EXPECT_EQ(r, "Le libellé ne peut pas dépasser 100 caractères.");
            continue;
        }
        ASSERT_EQ(r, "");
        EXPECT_EQ(parLibelle(t.trimmed()).description, t.trimmed());
    }
    // "%" must be searched as a plain character: taken as an SQL wildcard it would match the
    // fixture's product. The second search finds that product by the start of its barcode.
    EXPECT_EQ(service.chercherProduits("%").size(), 0);
    EXPECT_EQ(service.chercherProduits("5449").size(), 1);
}

// What names a context or a surcharge keeps it: a till's default context, a sale line, a cart line that applied it.
// Refused with the text of each deletion; nothing goes.
TEST_F(ContextesTest, CeQuiLesNommeLesGarde)
{
    service.creerContexte("Terrasse", std::nullopt, "");
    const qint64 c = parLibelle("Terrasse").id;
    service.creerSurcharge(c, {}, "tous", {}, {}, "fixe", "1");
    const qint64 surcharge = service.listerSurcharges(c).first().id;
    const QString nomme = "Suppression impossible : 1 autre(s) enregistrement(s) y font référence.";
    const QString utilise = "Ce contexte est déjà utilisé (règle de prix ou vente) : désactivez-le au lieu de le supprimer.";
    // Each case inserts one row that names the record, then tries to delete that record. The text
    // differs with what names it: a sold line gives the context's own message, a user's default
    // context the general one with its count.
    struct Cas {
        const char* nom;
        const char* insertion; // :i is the record
        std::function<void()> supprimer;
        QString attendu;
    };
    const Cas cas[] = {
        {"surcharge appliquée à une ligne en cours",
         "INSERT INTO ventedetailtemps (vente_id, surcharge_contexte_appliquee_id) VALUES (1, :i)",
         [&] { service.supprimerSurcharge(surcharge); }, nomme},
        {"contexte d'une ligne vendue", "INSERT INTO ventedetails (vente_id, contexte_vente_id) VALUES (1, :i)",
         [&] { service.supprimerContexte(c); }, utilise},
        {"contexte par défaut d'un caissier", "INSERT INTO users (name, caisse_contexte_vente_defaut_id) VALUES ('Caissier', :i)",
         [&] { service.supprimerContexte(c); }, nomme},
    };
    // Read with the same index as the cases, so a case added or moved above needs its id and its
    // table at the same place here.
    const qint64 ids[] = {surcharge, c, c};
    const QString tables[] = {"surcharges_contexte_vente", "contextes_vente", "contextes_vente"};
    for (std::size_t k = 0; k < std::size(cas); ++k) {
        const Cas& x = cas[k];
        base().executer(QString::fromUtf8(x.insertion), {{"i", ids[k]}});
        EXPECT_EQ(refus(x.supprimer), x.attendu) << x.nom;
        // Each case must leave only its own reference: with the sold line still there, the user's
        // case could get the sale message instead. Users are removed by name so that other
        // accounts stay.
        base().executer("DELETE FROM ventedetails");
        base().executer("DELETE FROM ventedetailtemps");
        base().executer("DELETE FROM users WHERE name = 'Caissier'");
        EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE id = :i").arg(tables[k]), {{"i", ids[k]}}).first().texte(u"n"),
                  "1")
            << x.nom;
        // The surcharge goes once nothing names it.
        if (k == 0)
            service.supprimerSurcharge(surcharge);
    }
}

// A product's price in a context cleared after a sale: the field empties, the till prices the product without it, and
// the rule the sold line names stays in the bin; a new price is a new rule. The context, still named by it, is not
// deleted.
TEST_F(ContextesTest, PrixEffaceApresUneVenteGardeLaRegleDeLaLigne)
{
    service.creerContexte("Terrasse", std::nullopt, "");
    const qint64 c = parLibelle("Terrasse").id;
    service.enregistrerPrixContextes(produit, {{c, "600"}});
    // The id is read before the price is cleared, to follow this very rule afterwards.
    const qint64 regle = lireEntier(base().requete("SELECT id FROM regles_prix").first().valeur(u"id"));
    base().executer("INSERT INTO ventedetails (vente_id, regle_prix_appliquee_id) VALUES (1, :i)", {{"i", regle}});
    service.enregistrerPrixContextes(produit, {{c, ""}});
    EXPECT_TRUE(service.prixParContexte(produit).isEmpty());
    // Clearing the price marks the rule as deleted but keeps its row, so the id in the sold line
    // still leads to a rule.
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM regles_prix WHERE id = :i AND deleted_at IS NOT NULL", {{"i", regle}}).first().texte(u"n"), "1");
    service.enregistrerPrixContextes(produit, {{c, "650"}});
    EXPECT_EQ(service.prixParContexte(produit).value(c), 650);
    // The count has no filter on deleted_at: one rule in the bin and one new rule at 650 make 2.
    // Reusing the old row would give 1 and change the rule that the sold line points to.
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM regles_prix").first().texte(u"n"), "2");
    EXPECT_EQ(refus([&] { service.supprimerContexte(c); }),
              "Ce contexte est déjà utilisé (règle de prix ou vente) : désactivez-le au lieu de le supprimer.");
    // Removes the sale line so that it does not reach the tests that run after this one.
    base().executer("DELETE FROM ventedetails");
}

// A surcharge written while the context or the surcharge it names is being deleted: the write waits for the deletion,
// is refused and writes nothing.
TEST_F(ContextesTest, SurchargeEcriteDurantLaSuppressionDeCeQuElleNomme)
{
    service.creerContexte("Terrasse", std::nullopt, "");
    // A second context holds the surcharge of the second case, so deleting the first context in
    // the first case does not touch it.
    service.creerContexte("Salle", std::nullopt, "");
    const qint64 terrasse = parLibelle("Terrasse").id, salle = parLibelle("Salle").id;
    service.creerSurcharge(salle, {}, "tous", {}, {}, "fixe", "1");
    const qint64 surcharge = service.listerSurcharges(salle).first().id;
    struct Cas {
        const char* nom;
        SuppressionTenue tenue;
        std::function<void(ServiceContextesVente&)> ecrire;
        QString attendu;
    };
    // Both writes name a product, so a write that got through would leave a row in the link table.
    // The surcharge of the second case starts with the target "tous" and has no link of its own.
    const Cas cas[] = {
        {"surcharge créée dans un contexte supprimé",
         {"contextes_vente", terrasse, Suppression::Definitive, {"surcharges_contexte_vente.contexte_vente_id"}},
         [&](ServiceContextesVente& s) { s.creerSurcharge(terrasse, {}, "produits", {}, {produit}, "fixe", "1"); },
         "Le contexte de vente est introuvable."},
        {"produits liés à une surcharge supprimée",
         {"surcharges_contexte_vente", surcharge, Suppression::Definitive, {"surcharge_contexte_vente_produit.surcharge_contexte_vente_id"}},
         [&](ServiceContextesVente& s) { s.modifierSurcharge(surcharge, {}, "produits", {}, {produit}, "fixe", "1"); },
         "Surcharge introuvable."},
    };
    for (const Cas& c : cas) {
        const QString r = ecritureDuranteSuppressionDe(parametresBase(), c.tenue, [&](BaseDonnees& b) {
            ServiceContextesVente s(b);
            c.ecrire(s);
        });
        EXPECT_EQ(r, c.attendu) << c.nom;
        // One sum serves both cases: surcharges of the deleted context plus all product links. A
        // first write that got through would give 2, the surcharge and its link, and a second one
        // 1. The surcharge of "Salle" is not counted, as it is in another context.
        EXPECT_EQ(base().requete("SELECT (SELECT COUNT(*) FROM surcharges_contexte_vente WHERE contexte_vente_id = :t) + (SELECT COUNT(*) "
                                 "FROM surcharge_contexte_vente_produit) AS n",
                                 {{"t", terrasse}})
                      .first()
                      .texte(u"n"),
                  "0")
            << c.nom;
    }
}

} // namespace
