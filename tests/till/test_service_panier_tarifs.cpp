/*
 * Drives the till basket service against a real database and reads the stored rows back with SQL,
 * so the tests check what is persisted as well as what is returned. The fixture resets the sale
 * tables and inserts product A at 1000; a test then adds a line, changes its price through a
 * negotiation, price rule or sale context, and compares the row as one '|'-joined string. Steps
 * within a test build on each other: later checks depend on the quantity, price and flags left by
 * earlier calls. Refusals are checked by their exact French text or by the field they name.
 */
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "support/montants_hostiles.h"
#include "till/outils_test_vente.h"

using namespace caisse_test;

namespace {

// Common starting state for the tests: a logged-in user with negotiation rights, no promotion or
// sale context, and one known product. The helpers wrap the two things the tests repeat most,
// finding the current line and catching a business refusal.
class PanierTarifsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // The base class goes first because the statements below already use the connection.
        TestAvecBase::SetUp();
        viderVentes(base());
        base().executer(QStringLiteral("DELETE FROM promotions"));
        base().executer(QStringLiteral("DELETE FROM contextes_vente"));
        base().executer(QStringLiteral("DELETE FROM audit_logs"));
        // Users 7 and 8 are inserted with fixed ids, so rows left by an earlier test must go first
        // or the insert would hit a duplicate key.
        base().executer(QStringLiteral("DELETE FROM users WHERE id IN (7, 8)"));
        base().executer(QStringLiteral("INSERT INTO users (id, name, email, password, statut) VALUES (7, 'Kouassi', 'k@x', 'x', 'ac'), "
                                       "(8, 'Awa', 'a@x', 'x', 'ac')"));
        // Both negotiation modes need rights beyond the ordinary sale rights, hence the two
        // additions.
        connecterAvec(droitsVente + QStringList{QStringLiteral("ventes.negociation_unitaire"), QStringLiteral("ventes.negociation_total")});
        insererProduit(base(), {QStringLiteral("A"), 1000, 100, 18, 1, 5});
    }
    void TearDown() override { deconnecter(); }
    QString n(const QString& sql) { return valeur(base(), sql); }
    // Looks the line id up at each call instead of keeping it, because emptying the sales and
    // adding A again creates a new line. It expects a single line for A.
    qint64 ligneA()
    {
        return lireEntier(n(QStringLiteral("SELECT d.id FROM ventedetailtemps d JOIN produits p ON p.id = d.produit_id "
                                           "WHERE p.codebarre = 'A'")));
    }
    // Turns a business refusal into its message. An empty result means the call was accepted, so
    // comparing with the expected text then fails; any other exception type passes through and
    // fails the test.
    QString refus(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const ErreurMetier& e) {
            return e.message();
        }
        return {};
    }
    // Adds A by bar code. A line added this way starts at quantity 1, which is why tests needing
    // more call modifierQuantite afterwards.
    void ajouter(const QList<qint64>& complements = {}, std::optional<qint64> ctx = std::nullopt)
    {
        panier.ajouterProduit(std::nullopt, QStringLiteral("A"), complements, ctx, std::nullopt, std::nullopt);
    }

    // Built with the fixture object, before SetUp runs, so base() has to be usable by then.
    // GoogleTest creates a new fixture, and so a new service, for each test.
    ServicePanierCaisse panier{base()};
};

TEST_F(PanierTarifsTest, NegociationUnitaireEtTotale)
{
    // No sale is open yet, so this also pins the order of the checks: the type is looked at before
    // the sale. The next call has a valid type and gets as far as the missing sale.
    EXPECT_EQ(refus([&] { panier.negocierPrix(1, QStringLiteral("autre"), 10); }), "Type de négociation inconnu.");
    EXPECT_EQ(refus([&] { panier.negocierPrix(1, QStringLiteral("unitaire"), 10); }), "Aucune vente en cours");
    ajouter();
    panier.modifierQuantite(ligneA(), 3);
    EXPECT_EQ(refus([&] { panier.negocierPrix(ligneA(), QStringLiteral("unitaire"), 0); }), "Le prix doit être supérieur à 0");
    EXPECT_EQ(panier.negocierPrix(ligneA(), QStringLiteral("unitaire"), 900), "Prix unitaire négocié avec succès");
    // Adding 0e0 turns a DECIMAL into a double, so 900.00 reads as 900 whatever the column's
    // scale. CONCAT gives NULL if one part is NULL, so a missing value fails the comparison too.
    const QString colonnes = QStringLiteral("SELECT CONCAT(prixUnitaire + 0e0, '|', totalGeneral + 0e0, '|', remise_negociee + 0e0, '|', "
                                            "remise + 0e0, '|', prix_original + 0e0, '|', est_negocie) FROM ventedetailtemps");
    // For 3 units: 3 x 900 = 2700, the unit discount is 1000 - 900 = 100 and the line discount 3 x
    // 100 = 300.
    EXPECT_EQ(n(colonnes), "900|2700|100|300|1000|1");
    // A second negotiation starts again from the price before the first.
    panier.negocierPrix(ligneA(), QStringLiteral("unitaire"), 950);
    // The discount is 1000 - 950 = 50 per unit, 150 for the line. Starting from the negotiated 900
    // would have made it negative.
    EXPECT_EQ(n(colonnes), "950|2850|50|150|1000|1");
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(totalVente + 0e0, '|', remise + 0e0) FROM ventes")), "2850|150");
    // Huge prices are capped; a price above the reference gives a negative discount.
    panier.negocierPrix(ligneA(), QStringLiteral("unitaire"), 123456789);
    EXPECT_EQ(n(QStringLiteral("SELECT prixUnitaire + 0e0 FROM ventedetailtemps")), "99999999.99");

    // The total mode keeps the complements' supplement out of the unit price.
    viderVentes(base());
    // A is inserted again after the reset, and the group below is created by selecting from
    // produits without a filter, so it relies on A being the only product.
    insererProduit(base(), {QStringLiteral("A"), 1000, 100, 18, 1, 5});
    const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle) SELECT id, 'S' FROM produits"));
    const qint64 c = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) VALUES (:g, 'P', 600)"),
                             {{"g", g}});
    ajouter({c});
    panier.modifierQuantite(ligneA(), 3);
    // A total equal to the supplement is refused too, since it would leave nothing for the product
    // itself.
    EXPECT_EQ(refus([&] { panier.negocierPrix(ligneA(), QStringLiteral("total"), 600); }),
              "Le total négocié doit dépasser le supplément des compléments (600).");
    EXPECT_EQ(panier.negocierPrix(ligneA(), QStringLiteral("total"), 3000), "Prix total négocié avec succès");
    // The supplement counts once for the whole line: (3000 - 600) / 3 = 800 per unit.
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(prixUnitaire + 0e0, '|', totalGeneral + 0e0, '|', type_negociation) FROM ventedetailtemps")),
              "800|3000|total");

    // Half a unit stays half a unit: 0.5 at 900 is 450.
    base().executer(QStringLiteral("DELETE FROM ventedetailtemp_complements"));
    panier.modifierQuantite(ligneA(), 0.5);
    panier.negocierPrix(ligneA(), QStringLiteral("unitaire"), 900);
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(quantiteVendue + 0e0, '|', totalGeneral + 0e0) FROM ventedetailtemps")), "0.5|450");
    // The promotion engine leaves the negotiated price alone.
    inserer(base(), QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, categorie_id, "
                                   "valeur_reduction) VALUES ('P1', 'P', 'categorie_pourcentage', 1, 5, 10)"));
    // The quantity change makes the service price the line again. A 10 % cut on 1000 also comes to
    // 900, so the price alone proves little and the promotion flag is checked with it.
    panier.modifierQuantite(ligneA(), 2);
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(prixUnitaire + 0e0, '|', promotion_prix_fixe) FROM ventedetailtemps")), "900|0");
    // A line a promotion re-priced cannot be negotiated.
    base().executer(QStringLiteral("UPDATE ventedetailtemps SET promotion_prix_fixe = 1"));
    // The flag was set directly in the table, so the refusal follows the line's stored state, even
    // though this line had already been negotiated.
    EXPECT_EQ(refus([&] { panier.negocierPrix(ligneA(), QStringLiteral("unitaire"), 800); }),
              "Impossible de négocier un produit en promotion");
}

TEST_F(PanierTarifsTest, ActualisationEtContexteDeVente)
{
    // The rule sets A at 900 against a catalogue price of 1000, so the line starts from a price
    // that can change without touching the product.
    const qint64 regle = inserer(base(), QStringLiteral("INSERT INTO regles_prix (produit_id, prix) SELECT id, 900 FROM produits"));
    ajouter();
    panier.modifierQuantite(ligneA(), 2);
    // The rule still gives 900, so no line counts as changed. After it moves to 950 the result is
    // 1, and a further run gives 0 because the new price has been stored.
    EXPECT_EQ(panier.actualiserTarifs(), 0);
    base().executer(QStringLiteral("UPDATE regles_prix SET prix = 950 WHERE id = :i"), {{"i", regle}});
    EXPECT_EQ(panier.actualiserTarifs(), 1);
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(prixUnitaire + 0e0, '|', totalGeneral + 0e0) FROM ventedetailtemps")), "950|1900");
    // JSON_EXTRACT keeps the quotes around JSON strings, so the bare 900 and 950 also show that
    // the prices are logged as numbers.
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(action, '|', JSON_EXTRACT(donnees_avant, '$.prixUnitaire'), '|', "
                               "JSON_EXTRACT(donnees_apres, '$.prixUnitaire')) FROM audit_logs")),
              "prix_actualise_apres_changement_tarif|900|950");
    EXPECT_EQ(panier.actualiserTarifs(), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT totalVente + 0e0 FROM ventes")), "1900");

    // A context with a 10 % surcharge re-prices the line; none takes the catalogue price back.
    base().executer(QStringLiteral("DELETE FROM regles_prix"));
    const qint64 ctx = inserer(base(), QStringLiteral("INSERT INTO contextes_vente (code, libelle) VALUES ('EMP', 'Emporter')"));
    inserer(base(), QStringLiteral("INSERT INTO surcharges_contexte_vente (contexte_vente_id, type_cible, type_valeur, valeur) VALUES "
                                   "(:c, 'tous', 'pourcentage', 10)"),
            {{"c", ctx}});
    EXPECT_EQ(panier.changerContexteVente(ctx, true), "Contexte de vente modifié.");
    // With the rule deleted, the surcharge applies to the catalogue price: 1000 + 10 % = 1100, and
    // 2 x 1100 = 2200.
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(prixUnitaire + 0e0, '|', totalGeneral + 0e0, '|', contexte_vente_id = %1, '|', "
                               "surcharge_contexte_appliquee_id IS NOT NULL) FROM ventedetailtemps")
                    .arg(ctx)),
              "1100|2200|1|1");
    EXPECT_EQ(panier.lireContexteVente(), ctx);
    const DefautsCaisseUtilisateur d = panier.lireDefautsCaisse();
    EXPECT_TRUE(d.contexteEpingle);
    EXPECT_EQ(d.contexteVenteId, ctx);
    // Without a pin argument only the open sale changes: the line loses its context, while the
    // user's default still holds ctx, as checked below.
    panier.changerContexteVente(std::nullopt, std::nullopt);
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(prixUnitaire + 0e0, '|', hash_resolution IS NULL, '|', contexte_vente_id IS NULL) "
                               "FROM ventedetailtemps")),
              "1000|1|1");
    EXPECT_EQ(panier.lireDefautsCaisse().contexteVenteId, ctx);
    // Unpinning keeps the stored id.
    panier.garderDefautCaisse(false, true, std::nullopt);
    EXPECT_FALSE(panier.lireDefautsCaisse().contexteEpingle);
    EXPECT_EQ(panier.lireDefautsCaisse().contexteVenteId, ctx);
    ASSERT_EQ(panier.listerContextesVente().size(), 1);
    EXPECT_EQ(panier.listerContextesVente().first().libelle, "Emporter");

    // The server goes on the open sale; with the pin it becomes the default.
    EXPECT_EQ(panier.changerServeur(true, 8), "Serveur de la vente modifié.");
    EXPECT_EQ(panier.lireServeurVente(), 8);
    EXPECT_EQ(panier.lireDefautsCaisse().serveurId, 8);
    // Awa (8) is expected ahead of Kouassi (7), so the list does not follow the ids.
    EXPECT_EQ(panier.listerUtilisateursActifs().first().libelle, "Awa");
}

// A context whose surcharge targets another product: the line gets no resolution, so a later catalogue change is
// not a tariff change at checkout; storing a resolution leaves the line's updated_at alone.
TEST_F(PanierTarifsTest, SansRegleNiUniteNiSurchargeLaLigneNAPasDeResolution)
{
    const qint64 autre = insererProduit(base(), {QStringLiteral("B"), 500, 10});
    const qint64 ctx = inserer(base(), QStringLiteral("INSERT INTO contextes_vente (code, libelle) VALUES ('EMP', 'Emporter')"));
    const qint64 sur = inserer(base(), QStringLiteral("INSERT INTO surcharges_contexte_vente (contexte_vente_id, type_cible, "
                                                      "type_valeur, valeur) VALUES (:c, 'produits', 'fixe', 100)"),
                               {{"c", ctx}});
    base().executer(QStringLiteral("INSERT INTO surcharge_contexte_vente_produit (surcharge_contexte_vente_id, produit_id) "
                                   "VALUES (:s, :p)"),
                    {{"s", sur}, {"p", autre}});
    // The context is set, but its surcharge covers B only, so A keeps 1000.
    ajouter({}, ctx);
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(prixUnitaire + 0e0, '|', hash_resolution IS NULL) FROM ventedetailtemps")), "1000|1");
    base().executer(QStringLiteral("UPDATE produits SET prixdeventettc = 1200 WHERE codebarre = 'A'"));
    // The payment of 1000 matches the price on the line, not the new catalogue price of 1200, and
    // the sale is still validated.
    ServiceValidationVenteCaisse(base()).validerVente(std::nullopt, QStringLiteral("1000"), QStringLiteral("Espece"), {});
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(statut, '|', totalVente + 0e0) FROM ventes")), "valide|1000");

    panier.ajouterProduit(std::nullopt, QStringLiteral("B"), {}, ctx, std::nullopt, std::nullopt);
    // Read without a filter, so it relies on B's line being the only one once the first sale is
    // validated.
    const qint64 ligne = lireEntier(n(QStringLiteral("SELECT id FROM ventedetailtemps")));
    // A fixed past date makes any automatic refresh of updated_at visible in the final check.
    base().executer(QStringLiteral("UPDATE ventedetailtemps SET updated_at = '2026-01-02 03:04:05'"));
    // The price is resolved and stored on the same transaction connection. ASSERT_TRUE needs a
    // function returning void and leaves only this lambda, which is enough to keep an empty result
    // from being dereferenced.
    base().transaction([&](ConnexionTransaction& cx) {
        const auto r = MoteurPrix(requeteSurConnexion(cx)).resoudreSiParametre(autre, std::nullopt, ctx, 1, std::nullopt, 1);
        ASSERT_TRUE(r);
        ServicePanierCaisse::enregistrerResolutionLigne(cx, ligne, *r);
    });
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(updated_at, '|', hash_resolution IS NOT NULL) FROM ventedetailtemps")),
              "2026-01-02 03:04:05|1");
}

// A quantity no column holds, or a line total beyond its column, is refused
// at its field in French; the line keeps its quantity.
TEST_F(PanierTarifsTest, QuantiteHorsDesBornes)
{
    ajouter();
    // Each value is tried on the same line, which stays usable because a refusal changes nothing.
    // The text of the value is printed on failure to tell which one got through.
    for (const MontantHostile& m : montantsHostiles) {
        const QString r = refus([&] { panier.modifierQuantite(ligneA(), m.valeur); });
        EXPECT_TRUE(estRefusMontant(r, QStringLiteral("La quantité"))) << m.texte << " : " << r.toStdString();
    }
    // Stock is raised above 5e8 so that the line total is the limit reached: 5e8 x 1000 = 5e11.
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 999999999"));
    const QString r = refus([&] { panier.modifierQuantite(ligneA(), 5e8); });
    EXPECT_TRUE(estRefusMontant(r, QStringLiteral("Le total de la ligne"))) << r.toStdString();
    // Still the initial quantity of 1 after all the refused changes.
    EXPECT_EQ(n(QStringLiteral("SELECT quantiteVendue + 0e0 FROM ventedetailtemps")), "1");
}

} // namespace
