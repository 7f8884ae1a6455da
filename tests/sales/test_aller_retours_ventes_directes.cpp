// Messages sent by one validation of the sales desk, counted in the server's general log, and what it leaves.
#include "sales/services/service_ventes_directes.h"

#include "sales/outils_test_ventes.h"

#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

// Runs validations against a database with an open financial year, automatic posting of sales and
// an open session for user 7. The first test bounds the number of messages one validation sends;
// the second compares everything a validation leaves with an expected text, case by case.
class AllerRetoursVentesDirectesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        vider(base());
        caisse_test::ouvrirSeulExerciceCourant(base());
        // Both tests read ecritures_comptables after a validation, so posting has to be switched
        // on here.
        base().executer("UPDATE configurations_comptables SET valeur = '1' WHERE cle = 'compta_auto_vente'");
        // The seller's open session: its guard is written by every validation.
        base().executer("INSERT INTO sessionventes (numero, vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, "
                        "montantTrouveCaisse, created_at) VALUES ('S7', '7', 7, 'Ouvert', 'confirmer', 'caisse', 0, NOW())");
    }
    // Builds a sale ready for validation and returns its id. A product is added once per unit, and
    // repeated additions gather on one line: the first test adds eight units of five products and
    // finds five lines.
    static qint64 vente(BaseDonnees& b, const QList<std::pair<qint64, int>>& lignes, std::optional<qint64> client = std::nullopt)
    {
        ServiceVentesDirectes s(b);
        const qint64 v = s.creerVenteDirecte(client, {}, {}, "2026-03-05");
        for (const auto& [p, fois] : lignes)
            for (int i = 0; i < fois; ++i)
                s.ajouterProduit(v, p);
        return v;
    }
};

// The log holds one entry per message: START TRANSACTION, a savepoint and the COMMIT travel with a statement.
TEST_F(AllerRetoursVentesDirectesTest, ValidationDeCinqLignesEnPeuDeMessages)
{
    QList<qint64> produits;
    for (int i = 0; i < 10; ++i)
        produits << produit(base(), QStringLiteral("P%1").arg(i), 1180, 1000, 50, 600);
    // Set by the first lambda and read by the second, hence the captures by reference.
    qint64 v = 0;
    // The first lambda prepares and the second is the one measured: creating the sales and adding
    // their lines would by themselves exceed the limit of four.
    const QStringList validation = requetesEnvoyees(
        [&](BaseDonnees& b) {
            // A first sale, so that the counters and guards exist; then five lines.
            ServiceVentesDirectes(b).validerVenteDirecte(vente(b, {{produits[9], 1}}), false, "Espece", {}, 5000);
            // Eight units at 1180 make 9440, which the 20000 handed over covers.
            v = vente(b, {{produits[0], 1}, {produits[1], 2}, {produits[2], 1}, {produits[3], 1}, {produits[4], 3}});
        },
        [&](BaseDonnees& b) {
            const ResultatValidationDirecte r = ServiceVentesDirectes(b).validerVenteDirecte(v, false, "Espece", {}, 20000);
            EXPECT_EQ(r.vente.statut, "valide");
            EXPECT_EQ(r.vente.lignes.size(), 5);
            EXPECT_FALSE(r.erreurComptable) << r.erreurComptable.value_or("").toStdString();
        });
    // Four on a Galera node too: the day totals' writes go with the COMMIT.
    EXPECT_LE(validation.size(), 4) << validation.join(u'\n').toStdString();
    // Adding 0e0 turns a decimal into a floating number, so 50.00 prints as 50. The numbers start
    // at MVT00000002 because the first sale took the one before, and two units of the second
    // product give 50>48 in a single movement.
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(CONCAT(numero, ':', quantiteAvant + 0e0, '>', quantiteApres + 0e0) ORDER BY id) "
                             "FROM mouvements WHERE identifiantObjet = (SELECT numvente FROM ventes WHERE id = :v)",
                     {{"v", v}}),
              "MVT00000002:50>49,MVT00000003:50>48,MVT00000004:50>49,MVT00000005:50>49,MVT00000006:50>47");
    // One debit for the total with tax and two credits, for the amount without tax and the tax.
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM ecritures_comptables WHERE reference_type = 'Vente' AND reference_id = :v", {{"v", v}}),
              "3");
}

// What one validation leaves, whatever the road it takes: the stock, its movements, the lots, the points and the
// posting, or the refusal and nothing written.
TEST_F(AllerRetoursVentesDirectesTest, CeQueLaisseUneValidation)
{
    // One road through the validation: what is sold, to whom, with which cash account, and the
    // nine lines of text expected afterwards. The cases share one customer whose points are not
    // reset, so their order matters.
    struct Cas {
        const char* nom;
        QList<std::pair<int, int>> lignes; // product (index below), times added
        bool client = false;
        const char* compteCaisse = "530000";
        QString attendu;
    };
    // Each: the refusal, the posting's failure, the sale, the stocks, the movements (kind, product, before > after,
    // quantity, cost, reference, day and session null), the lots left, the lots taken, the points, the entries.
    const QList<Cas> cas{
        {"géré", {{0, 2}}, false, "530000",
         "\n-\nvalide|-\n8,4,30,2\nVente directe:Géré:10>8:-2:0:-:00\n30,3\n<null>\n2\n"
         "debit:2360.00,credit:2000.00,credit:360.00"},
        {"non géré", {{1, 2}}, false, "530000",
         "\n-\nvalide|-\n10,4,30,2\n<null>\n30,3\n<null>\n2\n"
         "debit:1180.00,credit:1000.00,credit:180.00"},
        {"lots", {{2, 5}}, false, "530000",
         "\n-\nvalide|-\n10,4,25,2\nVente directe:Daté:30>25:-5:0:-:00\n28,0\n3,2\n2\n"
         "debit:11800.00,credit:10000.00,credit:1800.00"},
        {"mêlés", {{0, 1}, {1, 1}, {2, 1}}, true, "530000",
         "\n-\nvalide|-\n7,4,29,2\nVente directe:Géré:10>9:-1:0:-:00,Vente directe:Daté:30>29:-1:0:-:00,"
         "Vente directe:Géré:9>8:-1:0:Article offert (promotion):00,"
         "Vente directe:Géré:8>7:-1:0:Article offert - Deux pour un:00\n30,2\n1\n15\n"
         "debit:4130.00,credit:3500.00,credit:630.00"},
        {"fidélité", {{0, 1}}, true, "530000",
         "\n-\nvalide|-\n9,4,30,2\nVente directe:Géré:10>9:-1:0:-:00\n30,3\n<null>\n18\n"
         "debit:1180.00,credit:1000.00,credit:180.00"},
        {"compta refusée", {{0, 1}}, false, "999",
         "\nCompte non trouvé : 999\nvalide|[COMPTA_ERREUR] Compte non trouvé : 999\n9,4,30,2\n"
         "Vente directe:Géré:10>9:-1:0:-:00\n30,3\n<null>\n18\n<null>"},
        {"refus", {{3, 3}}, false, "530000",
         "Stock insuffisant pour 'Rare' (disponible : 2, demandé : 3).\n-\nen attente|-\n10,4,30,2\n<null>\n30,3\n"
         "<null>\n18\n<null>"},
    };
    // One point per 300 spent, rounded down. The mixed sale of 1180 + 590 + 2360 = 4130 earns 13
    // and takes the customer from 2 to 15; the next case spends 1180, earns 3 and reaches 18.
    // Cases without a customer leave the balance as they found it.
    base().executer("INSERT INTO parametres_fidelite (actif, mode_gain, montant_par_point) VALUES (1, 'proportionnel', 300)");
    base().executer("INSERT INTO clients (id, nom, points_fidelite) VALUES (4, 'Yao', 2)");
    const qint64 promotion = inserer(base(), "INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente) "
                                             "VALUES ('PRM1', 'Deux pour un', 'quantite_prix_special', 1)");
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        // Products, lots and movements are rebuilt for each case, so the stocks start from the
        // same figures and the lists read below hold one case's rows. Sales and entries stay,
        // which is why their queries filter on the sale's id.
        base().executer("DELETE FROM mouvements");
        base().executer("DELETE FROM produits");
        base().executer("DELETE FROM achats");
        base().executer("DELETE FROM consommations_lots_peremption");
        // Written on each turn, so the unknown account 999 of one case does not reach the next.
        // With it the posting fails while the sale stays valid: the stock has moved, the error is
        // in the sale's comment and no entry exists.
        base().executer("UPDATE configurations_comptables SET valeur = :c WHERE cle = 'compte_caisse'", {{"c", k.compteCaisse}});
        // A braced list is evaluated from left to right, so the ids rise in this order and ORDER
        // BY id gives the stocks as Géré, Libre, Daté, Rare.
        const QList<qint64> p{produit(base(), "Géré", 1180, 1000, 10, 600), produit(base(), "Libre", 590, 500, 4, 300),
                              produit(base(), "Daté", 2360, 2000, 30, 1500), produit(base(), "Rare", 1180, 1000, 3, 600)};
        // Stock is not managed for this product: selling two leaves its quantity at 4 and writes
        // no movement, though the sale is posted.
        base().executer("UPDATE produits SET gestion_stock = 0, cmup = 250 WHERE id = :p", {{"p", p[1]}});
        // The lot that expires last is inserted first, so taking lots by id would show. Five units
        // empty the lot of 3 that expires in 5 days, then take 2 from the other: "28,0" is left
        // and "3,2" was taken.
        base().executer("INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste) VALUES "
                        "(:p, 'valide', CURDATE() + INTERVAL 60 DAY, 30), (:p, 'valide', CURDATE() + INTERVAL 5 DAY, 3)",
                        {{"p", p[2]}});
        QList<std::pair<qint64, int>> lignes;
        for (const auto& [i, fois] : k.lignes)
            lignes << std::pair{p[i], fois};
        // The lines are added while "Rare" still has 3 in stock; the drop to 2 comes afterwards,
        // so the refusal arises at validation and not when adding.
        const qint64 v = vente(base(), lignes, k.client ? std::optional<qint64>(4) : std::nullopt);
        // Sold out since its lines were added.
        base().executer("UPDATE produits SET quantitestock = 2 WHERE id = :p", {{"p", p[3]}});
        // Offered lines of the first product, as promotions leave them: one names its promotion.
        if (QString::fromUtf8(k.nom) == u"mêlés")
            base().executer("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, prixUnitaire, prixVenteTTC, totalGeneral, "
                            "valeurTVA, promotion_offerte, promotion_id) VALUES (:v, :p, 1, 0, 0, 0, 0, 1, NULL), "
                            "(:v, :p, 1, 0, 0, 0, 0, 1, :promo)",
                            {{"v", v}, {"p", p[0]}, {"promo", promotion}});
        // Stays empty when the validation is refused, since the assignment is then skipped; the
        // record shows "-" and the refusal stands on its own line.
        std::optional<QString> erreur;
        const QString refuse = refus([&] {
            erreur = ServiceVentesDirectes(base()).validerVenteDirecte(v, false, "Espece", {}, 50000).erreurComptable;
        });
        // Joined in the order of the expected text. A refusal leaves the sale "en attente", with
        // no movement, lot taken or entry. The two digits that end a movement are its IS NULL
        // flags: "00" means that both the day and the session are filled in.
        const QString releve =
            QStringList{
                refuse,
                erreur.value_or("-"),
                valeur(base(), "SELECT CONCAT(statut, '|', COALESCE(commentaire, '-')) FROM ventes WHERE id = :v", {{"v", v}}),
                valeur(base(), "SELECT GROUP_CONCAT(quantitestock + 0e0 ORDER BY id) FROM produits"),
                valeur(base(), "SELECT GROUP_CONCAT(CONCAT(typeMouvement, ':', p.libelle, ':', quantiteAvant + 0e0, '>', "
                               "quantiteApres + 0e0, ':', quantiteMouv + 0e0, ':', COALESCE(m.cmup + 0e0, '-'), ':', "
                               "COALESCE(m.reference, '-'), ':', m.journee_id IS NULL, m.session_id IS NULL) ORDER BY m.id) "
                               "FROM mouvements m JOIN produits p ON p.id = m.produit_id"),
                valeur(base(), "SELECT GROUP_CONCAT(quantiteReste + 0e0 ORDER BY id) FROM achats"),
                valeur(base(), "SELECT GROUP_CONCAT(quantite + 0e0 ORDER BY id) FROM consommations_lots_peremption"),
                valeur(base(), "SELECT CONCAT(points_fidelite + 0e0) FROM clients WHERE id = 4"),
                valeur(base(), "SELECT GROUP_CONCAT(CONCAT(sens, ':', montant) ORDER BY id) FROM ecritures_comptables "
                               "WHERE reference_type = 'Vente' AND reference_id = :v",
                       {{"v", v}}),
            }
                .join(u'\n');
        EXPECT_EQ(releve.toStdString(), k.attendu.toStdString());
    }
}

} // namespace
