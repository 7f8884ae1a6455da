/*
 * Exercises the direct-sale service, and the treasury, session and history services around it,
 * against a real database. Each test builds its products and sales through the fixture, calls the
 * service, then compares what the service returned or refused with what SQL finds in the stored
 * rows, so a right message over wrong data still fails. Races run through helpers that give each
 * workstation its own connection, and one test sends a connection through a relay that cuts it
 * around COMMIT. Expected amounts are written as exact text, so the number of decimals a column
 * stores is part of the check.
 */
#include "catalogue/services/service_produits.h"
#include "sales/services/service_historique_ventes.h"
#include "sales/services/service_ventes_directes.h"
#include "treasury/services/service_paiements.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include "sales/outils_test_ventes.h"
#include "support/relais_coupure.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

// Holds one service on the shared connection, plus shortcuts to create a sale, fill it and read
// its status. Tests that change rights call connecterAvec on the same service object, which then
// answers with the new rights: they are read at each call, not kept from construction.
class VentesDirectesTest : public TestAvecBase {
protected:
    // The parent's SetUp runs first because vider works through base(). Emptying the tables before
    // each test is what lets tests expect fixed values such as number VD00000001 or a count over a
    // whole table.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        vider(base());
    }
    ServiceVentesDirectes service{base()};
    // Returns the id of a sale still waiting for validation. The date is fixed so that lists can
    // be compared with it, and an empty client name leaves the sale without a client.
    qint64 vente(const QString& client = QString()) { return service.creerVenteDirecte({}, client, {}, "2026-03-05"); }
    // Adds one unit per call. Repeated calls for the same product raise the quantity of its single
    // line rather than adding lines, and a refusal on any pass is not caught here.
    void ajouter(qint64 v, qint64 p, int fois = 1)
    {
        for (int i = 0; i < fois; ++i)
            service.ajouterProduit(v, p);
    }
    QString statut(qint64 v) { return valeur(base(), "SELECT statut FROM ventes WHERE id = :v", {{"v", v}}); }
};

// A product deleted on one workstation while another adds it to a desk sale: either the deletion or the line is
// refused, never a line left naming a product that is gone.
TEST_F(VentesDirectesTest, ProduitSupprimePendantUnAjout)
{
    // Deleting a product needs a right that the sales rights do not bring; without it the deletion
    // would be refused for that reason and the race would prove nothing.
    connecterAvec(droitsVentes + QStringList{QStringLiteral("products.delete")});
    // Which workstation wins depends on timing, so the race is replayed twenty times, each round
    // from empty tables.
    for (int tour = 0; tour < 20; ++tour) {
        // Lines go before the products they name, in the order a reference between the two tables
        // needs.
        base().executer("DELETE FROM ventedetails");
        base().executer("DELETE FROM produits");
        const qint64 v = vente();
        const qint64 p = produit(base(), "Pagne", 1180, 1000, 10);
        // Each participant gets its own connection and its index, which picks its role. The
        // returned texts are only used to explain a failure, since either side may be the one
        // refused.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceProduits(b).supprimerProduit(p);
            else
                ServiceVentesDirectes(b).ajouterProduit(v, p);
        });
        const bool supprime = valeur(base(), "SELECT COUNT(*) FROM produits WHERE id = :p", {{"p", p}}) == "0";
        const bool ajoute = valeur(base(), "SELECT COUNT(*) FROM ventedetails WHERE produit_id = :p", {{"p", p}}) == "1";
        // The two flags must differ. Both true would be a line naming a deleted product, both
        // false would mean that each side was refused although one of them had to win.
        EXPECT_NE(supprime, ajoute) << "tour " << tour << " : " << r.join(u'|').toStdString();
    }
}

// A line's VAT comes from its product's rate as at every till, never from the stored tax-free price: 0 is exempt,
// no rate the default rate (18 %); a price changed on the line keeps that rate.
TEST_F(VentesDirectesTest, TvaDeLaLigneSelonLeTauxDuProduit)
{
    struct Cas {
        const char* libelle;
        QVariant tva;
        double ht;          // as stored, whatever the rate
        QString ajoutee;    // prixVenteHT|valeurTVA of one unit
        QString modifiee;   // of two units at 2 360
    };
    // In each row the stored tax-free price disagrees with the rate, so a computation that used it
    // would show. At 9 %, 1180 / 1.09 gives 1082.57 and the tax of 97.43 is kept as 97; two units
    // at 2360 give 2165.14 each and 389.72 of tax, kept as 390.
    const Cas cas[] = {{"Exonere", 0, 1000, "1180.00|0.00", "2360.00|0.00"},
                       {"Sans taux", QVariant(), 1180, "1000.00|180.00", "2000.00|720.00"},
                       {"Dix-huit", 18, 0, "1000.00|180.00", "2000.00|720.00"},
                       {"Neuf", 9, 1180, "1082.57|97.00", "2165.14|390.00"}};
    for (const Cas& c : cas) {
        const qint64 p = produit(base(), QString::fromUtf8(c.libelle), 1180, c.ht, 10);
        // The rate is set after the insertion so that an empty QVariant can be bound as NULL,
        // which is a different case from a rate of 0.
        base().executer("UPDATE produits SET tva = :t WHERE id = :p", {{"t", c.tva}, {"p", p}});
        const qint64 v = vente();
        ajouter(v, p);
        // The two columns do not have the same scope: prixVenteHT is for one unit while valeurTVA
        // is for the whole line. Two units at 2360 with 18 % therefore read 2000.00 and 720.00,
        // that is 2 × 360.
        const QString ligne = "SELECT CONCAT(ROUND(prixVenteHT, 2), '|', ROUND(valeurTVA, 2)) FROM ventedetails WHERE vente_id = :v";
        EXPECT_EQ(valeur(base(), ligne, {{"v", v}}), c.ajoutee) << c.libelle;
        const qint64 id = lireEntier(valeur(base(), "SELECT id FROM ventedetails WHERE vente_id = :v", {{"v", v}}));
        // The discount is left at its default, so the expected amounts depend only on quantity,
        // price and rate.
        ModificationLigneVente m;
        m.quantite = 2;
        m.prix = 2360;
        service.modifierLignes(v, {{id, m}});
        EXPECT_EQ(valeur(base(), ligne, {{"v", v}}), c.modifiee) << c.libelle;
    }
}

// The desk's validation whose connection is cut around its COMMIT says what was recorded: dropped before the server,
// or still on its way when the desk reads back (delivered after), the sale still waits and is validated once later;
// committed, it is reported validated, with its number and its posting's failure.
TEST_F(VentesDirectesTest, ValidationDontLaReponseSePerd)
{
    connecterAvec(droitsVentes);
    const qint64 p = produit(base(), "Pagne", 1180, 1000, 10);
    // Only the second connection passes through the relay. base() stays direct, so the state can
    // still be read while the other connection is cut.
    RelaisCoupure relais(parametresBase());
    BaseDonnees b;
    b.connecter(relais.parametres());
    ServiceVentesDirectes parRelais(b);
    const qint64 v = vente();
    ajouter(v, p);
    // First case: the cut comes before the COMMIT reaches the server, so nothing is recorded and
    // the same sale can be validated again below.
    relais.armer(RelaisCoupure::Coupure::avantEnvoi);
    const QString refuse = refus([&] { parRelais.validerVenteDirecte(v, false, "Espece", {}, 2000); });
    EXPECT_TRUE(refuse.contains(QStringLiteral("n'a pas été validée, elle est toujours en attente"))) << refuse.toStdString();
    EXPECT_NE(statut(v), QStringLiteral("valide"));

    relais.armer(RelaisCoupure::Coupure::retenue);
    const QString retenue = refus([&] { parRelais.validerVenteDirecte(v, false, "Espece", {}, 2000); });
    // The held COMMIT must have reached the server before the status is read. Checking earlier
    // would pass simply because nothing had arrived yet, whatever its late delivery did.
    ASSERT_TRUE(relais.attendreRetenueLivree());
    EXPECT_TRUE(retenue.contains(QStringLiteral("n'a pas été validée, elle est toujours en attente"))) << retenue.toStdString();
    EXPECT_NE(statut(v), QStringLiteral("valide"));

    // With no accounting year left the posting has nowhere to go, so the third validation must
    // succeed for the sale and still report an accounting error.
    base().executer(QStringLiteral("DELETE FROM exercices_comptables"));
    // The callback polls through the direct connection until the commit is visible, for at most
    // 200 × 50 ms, so ten seconds. The bound keeps a commit that never lands from blocking the
    // test.
    relais.armer(RelaisCoupure::Coupure::apresEnvoi, [&] {
        for (int i = 0; i < 200 && statut(v) != QLatin1String("valide"); ++i)
            QThread::msleep(50);
    });
    const ResultatValidationDirecte r = parRelais.validerVenteDirecte(v, false, "Espece", {}, 2000);
    EXPECT_EQ(r.vente.id, v);
    // The number is read from the database, not from the result, because the result was rebuilt
    // after the reply was lost and has to match what was really stored.
    const QString numero = valeur(base(), "SELECT numvente FROM ventes WHERE id = :v", {{"v", v}});
    EXPECT_EQ(r.vente.numvente, numero);
    ASSERT_EQ(r.avertissements.size(), 1);
    EXPECT_TRUE(r.avertissements.first().contains(numero)) << r.avertissements.first().toStdString();
    EXPECT_EQ(statut(v), QStringLiteral("valide"));
    ASSERT_TRUE(r.erreurComptable);
    // The sale was created without a comment, so the marker stands at the very start; a sale that
    // has one keeps it in front, separated by a bar.
    EXPECT_EQ(valeur(base(), "SELECT commentaire FROM ventes WHERE id = :v", {{"v", v}}),
              QStringLiteral("[COMPTA_ERREUR] ") + *r.erreurComptable);
    // Adding 0e0 turns the decimal 9.000 into a floating value that prints as 9. Three attempts
    // took one unit in all, 10 - 1 = 9, so the two failed ones left no stock movement behind.
    EXPECT_EQ(valeur(base(), "SELECT quantitestock + 0e0 FROM produits WHERE id = :p", {{"p", p}}), "9");
    // Confirms that each of the three attempts really met its cut; otherwise the checks above
    // could pass on an undisturbed connection.
    EXPECT_EQ(relais.coupures(), 3);
}

// Creation refuses bad input before it writes anything: after three refusals the first accepted
// sale still gets number 1 and the client table holds only that sale's client.
TEST_F(VentesDirectesTest, CreationNumerosClientRapideEtDate)
{
    EXPECT_EQ(refus([&] { service.creerVenteDirecte({}, {}, {}, "2024-02-30"); }),
              "La date de la vente est invalide (AAAA-MM-JJ).");
    // 256 characters is one more than the limit, so this checks the boundary itself.
    EXPECT_EQ(refus([&] { service.creerVenteDirecte({}, QString(256, u'a'), {}, "2024-02-03"); }),
              "Le nom du client est trop long (255 caractères maximum).");
    EXPECT_EQ(refus([&] { service.creerVenteDirecte(999, {}, {}, "2024-02-03"); }), "Ce client est introuvable.");
    const qint64 a = vente("Awa Koné");
    EXPECT_EQ(valeur(base(), "SELECT numvente FROM ventes WHERE id = :v", {{"v", a}}), "VD00000001");
    // The query has no condition, so it relies on there being a single client row. REGEXP yields 1
    // when the generated code has the expected shape, hence the last figure.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(typeClient, ' ', statut, ' ', codeClient REGEXP '^CLT-[A-Z0-9]{4}$') FROM clients"),
              "particulier ac 1");
    // The name is trimmed and compared without regard to case, accented letters included, so the
    // existing client is reused instead of a second one being created.
    const qint64 b = vente("  AWA KONÉ ");
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM clients"), "1");
    EXPECT_EQ(valeur(base(), "SELECT client_id FROM ventes WHERE id = :v", {{"v", b}}),
              valeur(base(), "SELECT client_id FROM ventes WHERE id = :v", {{"v", a}}));
    // A name made only of spaces counts as no name. The helper shows an SQL NULL as the text
    // <null>, which keeps it apart from an empty string.
    const qint64 c = vente("   ");
    EXPECT_EQ(valeur(base(), "SELECT client_id FROM ventes WHERE id = :v", {{"v", c}}), "<null>");
    // A deleted sale's number is never given again.
    base().executer("UPDATE ventes SET numvente = 'VD00000041', deleted_at = NOW() WHERE id = :v", {{"v", c}});
    // With the counter back at 0 the next number can only come from the sales themselves. The
    // highest one, 41, belongs to a deleted sale and still counts, which gives 42.
    base().executer("UPDATE compteurs_documents SET valeur = 0 WHERE cle = 'VD'");
    EXPECT_EQ(valeur(base(), "SELECT numvente FROM ventes WHERE id = :v", {{"v", vente()}}), "VD00000042");
    // A sale created while no session is open belongs to day 0 and to no session, and to store 1.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(statut, '|', journee_id, '|', COALESCE(session_id, 'null'), '|', magasin_id) FROM ventes "
                             "WHERE id = :v", {{"v", a}}),
              "en attente|0|null|1");
}

// Checks the pure amount computation, without any sale. In the first case 847 × 3 less 10 % is
// 2286.9, rounded to 2287; the total with tax is 2700, the tax is the difference 413, and the
// margin is 2287 less a cost of 1500, so 787.
TEST_F(VentesDirectesTest, MontantsDeLigne)
{
    struct Cas {
        double c, h, t, q, r, ht, ttc, tva, marge, taux;
    };
    // The second case has a cost of 0: the margin is still 847 but its rate is 0 instead of a
    // division by zero. The third rounds 2.5 up to 3 and sells below cost, so margin and rate are
    // negative: 3 - 100 = -97, and -97 % of 100.
    for (const Cas& k : {Cas{500, 847, 1000, 3, 10, 2287, 2700, 413, 787, 787.0 / 1500 * 100},
                         Cas{0, 847, 1000, 1, 0, 847, 1000, 153, 847, 0}, Cas{100, 5, 5, 1, 50, 3, 3, 0, -97, -97}}) {
        const MontantsLigne m = ServiceVentesDirectes::calculerLigne(k.c, k.h, k.t, k.q, k.r);
        EXPECT_DOUBLE_EQ(m.totalHt, k.ht);
        EXPECT_DOUBLE_EQ(m.totalTtc, k.ttc);
        EXPECT_DOUBLE_EQ(m.tva, k.tva);
        EXPECT_DOUBLE_EQ(m.marge, k.marge);
        // The rate comes from a division and is compared with a tolerance; the amounts are whole
        // numbers and must match.
        EXPECT_NEAR(m.tauxMarge, k.taux, 1e-9);
    }
}

TEST_F(VentesDirectesTest, AjoutsStockEtAvertissement)
{
    const qint64 v = vente();
    const qint64 riz = produit(base(), "Riz", 1000, 847, 10, 500);
    ajouter(v, riz, 3);
    // Three additions make one line of quantity 3. Here prixVenteTTC carries the total of the
    // line, 3000, not the price of one unit.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(COUNT(*), '|', SUM(quantiteVendue), '|', SUM(prixVenteTTC), '|', SUM(totalGeneral), '|', "
                             "SUM(valeurTVA)) FROM ventedetails WHERE vente_id = :v", {{"v", v}}),
              "1|3.000|3000.0000|3000.00|459.0000");
    // The totals on the sale follow each addition: 2541 without tax and 459 of tax make 3000.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(totalVente, '|', montantHT, '|', tva) FROM ventes WHERE id = :v", {{"v", v}}),
              "3000.00|2541.00|459.00");

    const qint64 huile = produit(base(), "Huile", 2000, 1700, 2);
    ajouter(v, huile, 2);
    // Adding does not take stock, so 2 are still available. What is compared is the quantity
    // already on the line plus the new unit, 2 + 1 = 3.
    EXPECT_EQ(refus([&] { service.ajouterProduit(v, huile); }), "Stock insuffisant pour 'Huile' (disponible : 2, demandé : 3).");
    const qint64 sel = produit(base(), "Sel", 100, 85, 4);
    // The warning counts what would remain after this sale, 4 - 1 = 3, while the product's stock
    // itself has not moved yet.
    EXPECT_EQ(service.ajouterProduit(v, sel).avertissement.value_or(""), "Stock faible pour 'Sel' : il restera 3.");
    EXPECT_EQ(service.ajouterProduit(v, sel).message, "Quantité de 'Sel' mise à jour : 2.");
    // Inserted by SQL to give the product a discount of 150 %. The discount set on the product is
    // carried to the line, so it is checked at the addition and not only when a line is edited.
    const qint64 remiseFausse = inserer(base(), "INSERT INTO produits (libelle, prixdeventettc, quantitestock, reduction, statut) "
                                                "VALUES ('Bizarre', 10, 10, 150, 'ac')");
    EXPECT_EQ(refus([&] { service.ajouterProduit(v, remiseFausse); }), "La remise doit être comprise entre 0 et 100 %.");
    EXPECT_EQ(refus([&] { service.ajouterProduit(v, 99999); }), "Produit introuvable");
}

TEST_F(VentesDirectesTest, ServiceSansGestionDeStockVenduCommeALaCaisse)
{
    // A delivery with no stock, not managed: added, raised and validated; a managed product with none is still refused.
    // Its stock is neither taken nor given back, with no movement, while the managed product beside it moves.
    const qint64 livraison = produit(base(), "Livraison à domicile", 1000, 847, 0);
    // This switch belongs to the product. It differs from the store's gestionStock, under which
    // sales still move the stock and may take it below zero.
    base().executer("UPDATE produits SET gestion_stock = 0 WHERE id = :p", {{"p", livraison}});
    const qint64 riz = produit(base(), "Riz", 1180, 1000, 5, 600);
    const qint64 v = vente();
    ajouter(v, livraison);
    // A second unit on a stock of 0 gives neither a refusal nor a low-stock warning.
    EXPECT_EQ(service.ajouterProduit(v, livraison).avertissement.value_or(""), "");
    ajouter(v, riz);
    const qint64 ligne = lireEntier(valeur(base(), "SELECT id FROM ventedetails WHERE produit_id = :p", {{"p", livraison}}));
    // The refusal helper returns an empty text when nothing was refused, so comparing with an
    // empty string means that the call went through.
    EXPECT_EQ(refus([&] { service.modifierLignes(v, {{ligne, {3, 1000, 0}}}); }), "");
    EXPECT_EQ(refus([&] { service.validerVenteDirecte(v, true, "Credit", {}, 0); }), "");
    EXPECT_EQ(statut(v), "valide");
    // Packs both stocks and the movements into one text. Each movement starts with 1 when it
    // concerns the managed product and 0 otherwise, so a movement of the delivery would show up as
    // a 0 entry.
    const auto stocks = [&] {
        return valeur(base(), "SELECT CONCAT((SELECT quantitestock FROM produits WHERE id = :l), '|', (SELECT quantitestock FROM "
                              "produits WHERE id = :r), '|', (SELECT COALESCE(GROUP_CONCAT(CONCAT(produit_id = :r, ':', quantiteMouv) "
                              "ORDER BY id), '') FROM mouvements))",
                      {{"l", livraison}, {"r", riz}});
    };
    EXPECT_EQ(stocks(), "0.000|4.000|1:-1.000");
    // Cancelling writes an opposite movement and keeps the first one: the history then reads -1
    // followed by +1, and the stock goes from 4 back to 5.
    service.annulerVenteDirecte(v);
    EXPECT_EQ(stocks(), "0.000|5.000|1:-1.000,1:1.000");
    const qint64 gere = produit(base(), "Huile", 2000, 1700, 0);
    EXPECT_EQ(refus([&] { service.ajouterProduit(vente(), gere); }), "Stock insuffisant pour 'Huile' (disponible : 0, demandé : 1).");
}

// An edit is applied as a whole or not at all: after a run of refused edits the quantities are
// still the ones first added.
TEST_F(VentesDirectesTest, ModificationsRefuseesEnBloc)
{
    const qint64 v = vente();
    const qint64 a = produit(base(), "A", 1000, 847, 2);
    const qint64 b = produit(base(), "B", 1000, 847, 1);
    ajouter(v, a);
    ajouter(v, b);
    const QList<qint64> lignes{lireEntier(valeur(base(), "SELECT id FROM ventedetails WHERE produit_id = :p", {{"p", a}})),
                               lireEntier(valeur(base(), "SELECT id FROM ventedetails WHERE produit_id = :p", {{"p", b}}))};
    EXPECT_EQ(refus([&] { service.modifierLignes(v, {}); }), "Aucune donnée reçue pour la mise à jour.");
    // The three values in braces are quantity, price and discount, keyed by the id of the line.
    EXPECT_EQ(refus([&] { service.modifierLignes(v, {{lignes[0], {0, 1000, 0}}}); }), "La quantité doit être d'au moins 1.");
    EXPECT_EQ(refus([&] { service.modifierLignes(v, {{lignes[0], {1, 1000, 101}}}); }),
              "La remise doit être comprise entre 0 et 100 %.");
    EXPECT_EQ(refus([&] { service.modifierLignes(v, {{lignes[0], {1, -1, 0}}}); }), "Le prix ne peut pas être négatif.");
    // Ten million millions is the first whole price above the limit named in the message.
    EXPECT_EQ(refus([&] { service.modifierLignes(v, {{lignes[0], {1, 10000000000000, 0}}}); }),
              "Le prix dépasse la valeur maximale autorisée (9999999999999,99).");
    // The refusal lists each line that lacks stock, one per row of the message, so the seller can
    // correct them together.
    EXPECT_EQ(refus([&] { service.modifierLignes(v, {{lignes[0], {5, 1000, 0}}, {lignes[1], {4, 1000, 0}}}); }),
              "Stock insuffisant pour 'A' (disponible : 2, demandé : 5).\nStock insuffisant pour 'B' (disponible : 1, demandé : 4).");
    const qint64 autre = vente();
    // The line exists, but in the other sale. The sale's id limits which lines an edit may reach,
    // so a line id alone is not enough.
    EXPECT_EQ(refus([&] { service.modifierLignes(autre, {{lignes[0], {1, 1000, 0}}}); }), "Article introuvable dans cette vente.");
    // One unit of each product, 1 + 1 = 2, as before the refusals.
    EXPECT_EQ(valeur(base(), "SELECT SUM(quantiteVendue) FROM ventedetails WHERE vente_id = :v", {{"v", v}}), "2.000");
    // A new price keeps the product's rate: its tax-free part follows it; the line total carries the tax.
    service.modifierLignes(v, {{lignes[0], {2, 1200, 10}}});
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(prixVenteTTC, '|', totalGeneral, '|', valeurTVA) FROM ventedetails WHERE id = :l",
                     {{"l", lignes[0]}}),
              "2160.0000|2160.00|329.0000");
    EXPECT_EQ(service.retirerLigne(lignes[1]), "'B' retiré de la vente.");
    EXPECT_EQ(service.retirerLigne(lignes[0]), "'A' retiré de la vente.");
    // Removing the last line brings the totals back to zero but keeps the sale open; only its
    // validation is then refused.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(totalVente, '|', montantHT, '|', tva) FROM ventes WHERE id = :v", {{"v", v}}), "0.00|0.00|0.00");
    EXPECT_EQ(refus([&] { service.validerVenteDirecte(v, false, "Espece", {}, 0); }),
              "Impossible de valider une vente sans article.");
}

// A line taken out of an open sale takes its complements with it; a lot consumption that names it keeps it.
TEST_F(VentesDirectesTest, LigneRetireeSelonCeQuiLaNomme)
{
    const qint64 v = vente();
    const qint64 a = produit(base(), "A", 1000, 847, 2);
    const qint64 b = produit(base(), "B", 1000, 847, 2);
    ajouter(v, a);
    ajouter(v, b);
    const auto ligneDe = [&](qint64 p) {
        return lireEntier(valeur(base(), "SELECT id FROM ventedetails WHERE produit_id = :p", {{"p", p}}));
    };
    const qint64 consommee = ligneDe(a), garnie = ligneDe(b);
    base().executer("INSERT INTO consommations_lots_peremption (achat_id, vente_detail_id, quantite) VALUES (1, :l, 1)",
                    {{"l", consommee}});
    base().executer("INSERT INTO vente_detail_complements (vente_detail_id, libelle_fige) VALUES (:l, 'Sauce')", {{"l", garnie}});
    // Each case gives the line, the expected refusal and what remains afterwards, as the count of
    // the line itself and the count of rows that name it.
    const std::tuple<qint64, QString, QString> cas[] = {
        {consommee, "Suppression impossible : 1 autre(s) enregistrement(s) y font référence.", "1|1"},
        {garnie, "", "0|0"},
    };
    for (const auto& [ligne, attendu, reste] : cas) {
        EXPECT_EQ(refus([&] { service.retirerLigne(ligne); }), attendu) << ligne;
        // The two counts after the bar are added together. 1|1 means that the refusal removed
        // nothing, 0|0 that the line and its complement went together.
        EXPECT_EQ(valeur(base(), "SELECT CONCAT((SELECT COUNT(*) FROM ventedetails WHERE id = :l), '|', (SELECT COUNT(*) FROM "
                                 "consommations_lots_peremption WHERE vente_detail_id = :l) + (SELECT COUNT(*) FROM "
                                 "vente_detail_complements WHERE vente_detail_id = :l))",
                         {{"l", ligne}}),
                  reste)
            << ligne;
    }
    // The refused removal leaves this row in place, so the test deletes it itself.
    base().executer("DELETE FROM consommations_lots_peremption");
}

TEST_F(VentesDirectesTest, StatutsDePaiement)
{
    struct Cas {
        bool credit;
        QList<LignePaiement> electronique;
        double espece;
        QString attendu; // statut_paiement|montant_paye, or the refusal
    };
    // 4000 by card and 6000 in cash settle the 10000. 9999.9995 is accepted as enough, yet marked
    // partial although the stored amount rounds to 10000.00. Cash listed among the electronic
    // payments is not added to the cash given, so 5000 and 5000 count as 5000.
    const QList<Cas> cas{
        {false, {{"Carte", 4000}}, 6000, "paye|10000.00"},
        {false, {}, 9999.9995, "partiel|10000.00"},
        {false, {}, 9000, "Paiement insuffisant : 9000 FCFA reçus pour un total de 10000 FCFA."},
        {false, {{"Espèces", 5000}}, 5000, "Paiement insuffisant : 5000 FCFA reçus pour un total de 10000 FCFA."},
        {true, {}, 0, "credit|0.00"},
        {false, {}, -1, "Le montant ne peut pas être négatif."},
    };
    const qint64 p = produit(base(), "Pagne", 10000, 8475, 100, 6000);
    for (const Cas& k : cas) {
        const qint64 v = vente();
        ajouter(v, p);
        const QString r = refus([&] {
            service.validerVenteDirecte(v, k.credit, k.credit ? "Credit" : "Espece", k.electronique, k.espece);
        });
        // One text covers both outcomes: the stored status and amount when the validation passed,
        // the refusal otherwise.
        EXPECT_EQ(r.isEmpty() ? valeur(base(), "SELECT CONCAT(statut_paiement, '|', montant_paye) FROM ventes WHERE id = :v", {{"v", v}})
                              : r,
                  k.attendu);
        // A refused payment leaves the sale waiting, so it can be paid again.
        EXPECT_EQ(statut(v), r.isEmpty() ? "valide" : "en attente");
    }
    // Only the first case ends as paid, so the query finds a single sale. The stored detail lists
    // the card part alone; the cash part is not in it.
    EXPECT_EQ(valeur(base(), "SELECT details_paiement FROM ventes WHERE statut_paiement = 'paye'"),
              R"({"paiements":[{"moyen":"Carte","montant":4000.0}]})");
}

// A seller's session holds a till sale paid cash and three desk sales, one paid cash (with change), one by mobile
// money and one by card and cash: the X ticket's turnover is its cash plus its other modes, its cash line the cash counted.
TEST_F(VentesDirectesTest, TicketXDUneSessionAuxDeuxGuichets)
{
    connecterAvec(droitsVentes + caisse_test::droitsVente + caisse_test::droitsCaisse);
    // The session is opened for user 7 with 500 already in the drawer. That amount is not
    // turnover, but it is part of the cash expected at closing.
    base().executer("INSERT INTO sessionventes (numero, vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, "
                    "montantTrouveCaisse, created_at) VALUES ('SES1', '7', 7, 'Ouvert', 'confirmer', 'caisse', 500, NOW())");
    const qint64 session = valeur(base(), "SELECT id FROM sessionventes").toLongLong();
    caisse_test::insererProduit(base(), {"RIZ", 2360, 10});
    ServicePanierCaisse(base()).ajouterProduit(std::nullopt, "RIZ", {}, std::nullopt, std::nullopt, std::nullopt);
    ServiceValidationVenteCaisse(base()).validerVente(std::nullopt, "3000", "Espece", {});
    const qint64 p = produit(base(), "Pagne", 1180, 1000, 10);
    const qint64 comptant = vente();
    ajouter(comptant, p);
    service.validerVenteDirecte(comptant, false, "Espece", {}, 2000);
    const qint64 mobile = vente();
    ajouter(mobile, p);
    service.validerVenteDirecte(mobile, false, "Electronique", {{"Orange Money", 1180}}, 0);
    // Cash and card: 590 by card, 1 000 handed over, 410 given back.
    const qint64 mixte = vente();
    ajouter(mixte, p);
    service.validerVenteDirecte(mixte, false, "Espece", {{"Carte", 590}}, 1000);
    // espece holds the cash handed over and monnaie the change, so the cash kept is their
    // difference: 2000 - 820 = 1180 for the first sale and 1000 - 410 = 590 for the mixed one.
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(CONCAT(session_id = :s, '|', espece, '|', monnaie) ORDER BY id) FROM ventes "
                             "WHERE typeVente = 'directe'",
                     {{"s", session}}),
              "1|2000.00|820.00,1|0.00|0.00,1|1000.00|410.00");

    ServiceJournees journees(base());
    // The counted amount is the opening 500, then 2360 and 1180 from the two sales paid wholly in
    // cash, then the 590 of the mixed sale: 4630, hence a difference of 0.
    const RapportFermetureSession r = *ServiceSessionsCaisse(base(), journees).fermerSession(session, 500 + 3540 + 590).rapport;
    // 2360 at the till and three desk sales of 1180 make 5900. It splits into 4130 of net cash and
    // 1770 of other modes, the mobile 1180 plus the card 590.
    EXPECT_DOUBLE_EQ(r.chiffreAffaires, 5900);
    EXPECT_DOUBLE_EQ(r.especesNettes, 4130);
    EXPECT_DOUBLE_EQ(r.ventesHorsEspeces, 1770);
    EXPECT_DOUBLE_EQ(r.especesAttendues, 4630);
    EXPECT_DOUBLE_EQ(r.ecart, 0);
    QStringList modes;
    for (const auto& [mode, total] : r.totauxParMode)
        modes << mode + u' ' + QString::number(total);
    EXPECT_EQ(modes.join(", "), "Electronique 1770, Espece 4130") << "the card part of the mixed desk sale is not cash";
}

// Runs the same oversold sale under both values of the store's switch: with stock management it is
// refused, without it the stock goes negative but is still tracked.
TEST_F(VentesDirectesTest, StockAValidationSelonLeSwitch)
{
    for (const bool gestion : {true, false}) {
        // The second pass needs a fresh start, since its queries on movements are not limited to
        // one sale.
        vider(base());
        base().executer("UPDATE magasins SET gestionStock = :g", {{"g", gestion ? 1 : 0}});
        const qint64 p = produit(base(), "Savon", 500, 420, 5, 300);
        const qint64 v = vente();
        ajouter(v, p, 3);
        // A second line of the same product (e.g. an offered item): their sum counts.
        base().executer("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, prixUnitaire, prixVenteTTC, totalGeneral, "
                        "valeurTVA, promotion_offerte) VALUES (:v, :p, 3, 0, 0, 0, 0, 1)",
                        {{"v", v}, {"p", p}});
        const QString r = refus([&] { service.validerVenteDirecte(v, true, "Credit", {}, 0); });
        if (gestion) {
            // Neither line exceeds the stock of 5 by itself; only their sum, 3 + 3 = 6, does.
            // Checking line by line would let this sale through.
            EXPECT_EQ(r, "Stock insuffisant pour 'Savon' (disponible : 5, demandé : 6).");
            EXPECT_EQ(valeur(base(), "SELECT quantitestock FROM produits WHERE id = :p", {{"p", p}}), "5.000");
        } else {
            EXPECT_EQ(r, "");
            EXPECT_EQ(valeur(base(), "SELECT quantitestock FROM produits WHERE id = :p", {{"p", p}}), "-1.000");
            // Each line writes its own movement and starts from where the previous one ended, 5 to
            // 2, then 2 to -1. Only the offered line carries a reference.
            EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(CONCAT(quantiteAvant, '>', quantiteApres, ':', COALESCE(reference, '-')) "
                                     "ORDER BY id) FROM mouvements WHERE typeMouvement = 'Vente directe'"),
                      "5.000>2.000:-,2.000>-1.000:Article offert (promotion)");
            // Each movement names its store by id as well as by code.
            EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM mouvements m JOIN magasins g ON g.id = m.magasin_id "
                                     "AND g.codeMagasin = m.code_magasin WHERE m.typeMouvement = 'Vente directe'"),
                      "2");
        }
    }
}

TEST_F(VentesDirectesTest, AvertissementsEtCompta)
{
    const qint64 p = produit(base(), "Lait", 1000, 847, 7, 500);
    const qint64 v = service.creerVenteDirecte({}, {}, "Livraison", "2026-03-05");
    ajouter(v, p, 2);
    base().executer("UPDATE configurations_comptables SET valeur = '1' WHERE cle = 'compta_auto_vente'");
    base().executer("UPDATE configurations_comptables SET valeur = '999' WHERE cle = 'compte_caisse'");
    const ResultatValidationDirecte r = service.validerVenteDirecte(v, false, "Espece", {}, 2000);
    // The warning applies at the threshold and not only below it: 7 - 2 = 5 for a threshold of 5.
    EXPECT_EQ(r.avertissements, QStringList{"Stock faible pour 'Lait' : il reste 5 (seuil 5)."});
    // A failed posting does not undo the validation; its error is returned and appended to the
    // sale's own comment after a bar.
    EXPECT_EQ(statut(v), "valide");
    if (r.erreurComptable) {
        EXPECT_EQ(valeur(base(), "SELECT commentaire FROM ventes WHERE id = :v", {{"v", v}}),
                  "Livraison | [COMPTA_ERREUR] " + *r.erreurComptable);
    }
}

TEST_F(VentesDirectesTest, AnnulationRemetStockAuCoutMoyen)
{
    const qint64 p = produit(base(), "Tissu", 1000, 847, 10, 600);
    // The average cost is set to 500, apart from the 600 given at the product's creation, so that
    // the cancellation shows at which cost the units come back.
    base().executer("UPDATE produits SET cmup = 500 WHERE id = :p", {{"p", p}});
    const qint64 v = vente();
    ajouter(v, p, 2);
    EXPECT_EQ(refus([&] { service.annulerVenteDirecte(v); }),
              "Seule une vente validée peut être annulée ; supprimez plutôt une vente non validée.");
    service.validerVenteDirecte(v, false, "Espece", {}, 2000);
    EXPECT_EQ(valeur(base(), "SELECT quantitestock FROM produits WHERE id = :p", {{"p", p}}), "8.000");
    EXPECT_EQ(refus([&] { service.ajouterProduit(v, p); }), "Impossible d'ajouter des produits à une vente déjà validée.");
    EXPECT_EQ(refus([&] { service.supprimerVenteDirecte(v); }), "Impossible de supprimer une vente validée.");
    const QString r = service.annulerVenteDirecte(v);
    EXPECT_TRUE(r.startsWith("Vente VD00000001 annulée")) << r.toStdString();
    // The two returned units come back at 600 and are averaged with the eight left at 500: (8 ×
    // 500 + 2 × 600) / 10 = 520.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(quantitestock, '|', ROUND(cmup, 2)) FROM produits WHERE id = :p", {{"p", p}}), "10.000|520.00");
    // Cancelling also clears the validation date, and the lines take the cancelled status with the
    // sale.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(statut, '|', COALESCE(dateValidation, 'null')) FROM ventes WHERE id = :v", {{"v", v}}),
              "annuler|null");
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(DISTINCT statut) FROM ventedetails WHERE vente_id = :v", {{"v", v}}), "annuler");
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(quantiteMouv, '|', cmup) FROM mouvements WHERE typeMouvement = 'Annulation vente directe'"),
              "2.000|520.00");
    EXPECT_EQ(refus([&] { service.annulerVenteDirecte(v); }), "Cette vente est déjà annulée.");
}

// A credit sale with valid payments is not cancelled under them, from the desk or the sales list: the refusal names
// them; once they are cancelled the sale is. 411000 and the treasury's receivables say the same all along.
TEST_F(VentesDirectesTest, VenteACreditRegleeNonAnnuleeSousSesReglements)
{
    connecterAvec(droitsVentes + QStringList{"ventes.encaisser_credit", "tresorerie.view"});
    base().executer("DELETE FROM paiements_clients");
    base().executer("UPDATE configurations_comptables SET valeur = '1' WHERE cle = 'compta_auto_vente'");
    base().executer("UPDATE configurations_comptables SET valeur = '530000' WHERE cle = 'compte_caisse'");
    // An open year covering today, so that the sales and payments are posted.
    base().executer("DELETE FROM clotures_mensuelles");
    base().executer("DELETE FROM exercices_comptables");
    base().executer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) VALUES ('Exercice', "
                    "MAKEDATE(YEAR(CURDATE()), 1), LAST_DAY(MAKEDATE(YEAR(CURDATE()), 1) + INTERVAL 11 MONTH), 0, NOW())");
    // The subquery must return one row, which holds because the years were emptied just before and
    // a single one inserted.
    base().executer("UPDATE configurations_comptables SET valeur = (SELECT id FROM exercices_comptables) WHERE cle = 'exercice_encours_id'");
    // Sales and payments are dated today so that they fall within the year opened above.
    const QString jour = QDate::currentDate().toString(Qt::ISODate);
    const qint64 client = inserer(base(), "INSERT INTO clients (nom, telephone, created_at) VALUES ('Kouamé', '0102', NOW())");
    const qint64 p = produit(base(), "Pagne", 1180, 1000, 50);
    ServicePaiements paiements(base());
    ServiceHistoriqueVentes historique(base());
    const auto venteACredit = [&](int quantite) {
        const qint64 v = service.creerVenteDirecte(client, {}, {}, jour);
        ajouter(v, p, quantite);
        service.validerVenteDirecte(v, true, "Credit", {}, 0);
        return v;
    };
    // Puts the balance of the customer account, debits less credits over valid entries, beside the
    // receivables the treasury computes. Both are printed with two decimals so that a single text
    // comparison checks each figure and their agreement.
    const auto accord = [&] {
        const double livre = lireDecimal(valeur(base(), "SELECT COALESCE(SUM(IF(e.sens = 'debit', e.montant, -e.montant)), 0) FROM "
                                                        "ecritures_comptables e JOIN plans_comptables c ON c.id = e.plan_comptable_id "
                                                        "WHERE c.numero_compte = '411000' AND e.is_valide = 1 AND e.deleted_at IS NULL"));
        return QStringLiteral("%1|%2").arg(livre, 0, 'f', 2).arg(paiements.chargerSynthese().creances, 0, 'f', 2);
    };
    // The codes are in order of id with the same separator as in the refusal, since the message is
    // compared word for word.
    const auto codesReglements = [&](qint64 v) {
        return valeur(base(), "SELECT GROUP_CONCAT(code ORDER BY id SEPARATOR ', ') FROM paiements_clients WHERE vente_id = :v AND "
                              "statut = 'valide'", {{"v", v}});
    };
    const auto annulerReglements = [&](qint64 v) {
        for (const Ligne& r : base().requete("SELECT id FROM paiements_clients WHERE vente_id = :v AND statut = 'valide'", {{"v", v}}))
            paiements.annulerPaiementClient(lireEntier(r.valeur(u"id")));
    };
    // Both ways to cancel share one signature, so the same scenario runs on each. Every pass ends
    // with nothing owed, which lets the next one start again from 3540.
    const std::function<QString(qint64)> annulations[] = {[&](qint64 v) { return service.annulerVenteDirecte(v); },
                                                          [&](qint64 v) { return historique.annulerVente(v).message; }};
    for (const auto& annuler : annulations) {
        const qint64 a = venteACredit(1), b = venteACredit(2);
        ASSERT_EQ(accord(), "3540.00|3540.00");
        // 1 500 spread oldest first: 1 180 on the first sale, 320 on the second.
        paiements.reglerClientGlobal(client, {jour, "espece", "1500", std::nullopt});
        paiements.reglerVente(b, {jour, "espece", "500", std::nullopt});
        // One comma between the codes means two payments: the 320 share of the global payment and
        // the 500 paid directly.
        EXPECT_EQ(codesReglements(b).count(u','), 1) << "two payments on the second sale";
        for (const qint64 v : {a, b}) {
            EXPECT_EQ(refus([&] { annuler(v); }), "Annulez d'abord les règlements de cette vente. " + codesReglements(v));
            EXPECT_EQ(statut(v), "valide");
        }
        // 3540 less 1500 and 500 leaves 1540. The refused cancellations changed neither figure.
        EXPECT_EQ(accord(), "1540.00|1540.00");
        // Cancelling the 320 and the 500 brings the debt on the second sale back to 2360, and
        // cancelling the sale then removes it. The first sale is fully paid, so nothing is owed in
        // between.
        annulerReglements(b);
        EXPECT_EQ(refus([&] { annuler(b); }), "");
        EXPECT_EQ(accord(), "0.00|0.00");
        annulerReglements(a);
        EXPECT_EQ(refus([&] { annuler(a); }), "");
        EXPECT_EQ(accord(), "0.00|0.00");
    }
    // A payment recorded while the sale is cancelled: one of them wins, and the books agree whichever.
    const qint64 v = venteACredit(1);
    const QStringList r = course(2, [&](BaseDonnees& bd, int i) {
        if (i == 0)
            ServicePaiements(bd).reglerVente(v, {jour, "espece", "500", std::nullopt});
        else
            ServiceVentesDirectes(bd).annulerVenteDirecte(v);
    });
    const bool annulee = statut(v) == u"annuler";
    const QString reglees = valeur(base(), "SELECT COUNT(*) FROM paiements_clients WHERE vente_id = :v AND statut = 'valide'", {{"v", v}});
    // Exactly one outcome is allowed: a cancelled sale without a valid payment, or a valid sale
    // with its payment. The refusals are shown if both or neither took place.
    EXPECT_NE(annulee, reglees == u"1") << r.join(u'|').toStdString();
    // If the payment won, 1180 - 500 = 680 is still owed, in the books and in the treasury alike.
    EXPECT_EQ(accord(), annulee ? "0.00|0.00" : "680.00|680.00");
}

TEST_F(VentesDirectesTest, PrecommandeEtSuppression)
{
    const qint64 v = vente();
    EXPECT_EQ(refus([&] { service.attribuerCodePrecommande(v); }), "Les précommandes sont désactivées pour la vente directe.");
    // Turns pre-orders on for store 1 with codes of three characters, for the direct-sale desk
    // named in the list.
    base().executer("INSERT INTO magasin_parametres_precommande (magasin_id, activee, longueur_code, caisses_concernees) "
                    "VALUES (1, 1, 3, '[\"directe\"]')");
    EXPECT_EQ(refus([&] { service.attribuerCodePrecommande(v); }), "Impossible de créer une précommande vide");
    ajouter(v, produit(base(), "Café", 500, 420, 50));
    const QString code = service.attribuerCodePrecommande(v);
    EXPECT_TRUE(QRegularExpression("^[0-9]{3}$").match(code).hasMatch()) << code.toStdString();
    EXPECT_NE(code, "000");
    // Asking again returns the code already given, so a repeated request does not make an earlier
    // code useless.
    EXPECT_EQ(service.attribuerCodePrecommande(v), code);
    EXPECT_EQ(refus([&] { service.recupererPrecommande("  "); }), "Le code de précommande est requis.");
    EXPECT_EQ(refus([&] { service.recupererPrecommande("x'1"); }), "Précommande introuvable");
    // Looking a code up ignores the spaces around it and leaves it in use; retrieving the
    // pre-order, on the next line, uses it up, so the same lookup then finds nothing.
    EXPECT_EQ(service.trouverParCodePrecommande(" " + code + " ").id, v);
    EXPECT_EQ(service.recupererPrecommande(code), v);
    EXPECT_EQ(refus([&] { service.trouverParCodePrecommande(code); }), "Précommande introuvable");
    service.supprimerVenteDirecte(v);
    EXPECT_EQ(refus([&] { service.chargerVenteDirecte(v); }), "Vente directe introuvable");
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM ventedetails WHERE vente_id = :v", {{"v", v}}), "0");
}

TEST_F(VentesDirectesTest, ListeEtDroits)
{
    // Odd indexes from 1 to 21 get the client, so 11 of the 23 sales carry the name.
    for (int i = 0; i < 23; ++i)
        vente(i % 2 ? "Yao" : QString());
    // Pages are counted from 0 and hold 20 sales. The 11 matches fit on page 0, so page 1 is empty
    // while the total still counts all of them.
    PageVentesDirectes page = service.listerVentesDirectes(1, "yao", "en attente");
    EXPECT_EQ(page.total, 11);
    EXPECT_EQ(page.lignes.size(), 0);
    page = service.listerVentesDirectes(0, "", "tout");
    EXPECT_EQ(page.total, 23);
    EXPECT_EQ(page.lignes.size(), 20);
    EXPECT_EQ(page.lignes.first().date, "2026-03-05");
    EXPECT_EQ(service.listerVentesDirectes(0, "%", "valide").total, 0);
    // From here the user may only look. The sale ids come from the page loaded before the change,
    // and each write must be refused for lack of rights.
    connecterAvec({"ventedirecte.view"});
    EXPECT_EQ(refus([&] { vente(); }), refusDroit);
    EXPECT_EQ(refus([&] { service.validerVenteDirecte(page.lignes.first().id, true, "Credit", {}, 0); }), refusDroit);
    EXPECT_EQ(refus([&] { service.attribuerCodePrecommande(page.lignes.first().id); }), refusDroit);
}

TEST_F(VentesDirectesTest, RechercheProduitsParLibelleOuCodeDansLOrdreDesLibelles)
{
    // Inserted from 70 down to 1, so the order of ids is the reverse of the order of labels and a
    // list sorted by id would fail.
    for (int i = 70; i >= 1; --i)
        inserer(base(), "INSERT INTO produits (libelle, codebarre, prixdeventettc, quantitestock, statut) VALUES (:l, :c, 500, 4, 'ac')",
                {{"l", QStringLiteral("Savon %1").arg(i, 2, 10, QLatin1Char('0'))}, {"c", QStringLiteral("61%1").arg(i, 4, 10, QLatin1Char('0'))}});
    // Its label does not contain the searched word but its code does, and É sorts with E, ahead of
    // the other labels.
    inserer(base(), "INSERT INTO produits (libelle, codebarre, prixdeventettc, quantitestock, statut) VALUES ('Éponge', 'XK-savon', 300, 2, 'ac')");
    inserer(base(), "INSERT INTO produits (libelle, codebarre, prixdeventettc, quantitestock, statut) VALUES ('Savon retiré', 'Z1', 1, 1, 'in')");
    auto libelles = [&](const QString& texte) {
        QStringList r;
        for (const ProduitVenteDirecte& p : service.rechercherProduits(texte))
            r << p.libelle;
        return r;
    };
    const QStringList tous = libelles(QString());
    // 71 products are active and the list stops at 60: Éponge, then Savon 01 to 59. The inactive
    // product is not counted.
    ASSERT_EQ(tous.size(), 60);
    EXPECT_EQ(tous.first(), "Éponge");
    EXPECT_EQ(tous.last(), "Savon 59");
    const struct {
        const char* texte;
        QStringList attendu;
    } cas[] = {
        {"  AVON 0", {"Savon 01", "Savon 02", "Savon 03", "Savon 04", "Savon 05", "Savon 06", "Savon 07", "Savon 08", "Savon 09"}},
        {"610069", {"Savon 69"}},
        {"retiré", {}},
        {"70", {"Savon 70"}},
        {"'", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(libelles(QString::fromUtf8(c.texte)), c.attendu) << c.texte;
    // 71 match: the first 60 by label, "Éponge" by its code.
    const QStringList savons = libelles("sAvOn");
    ASSERT_EQ(savons.size(), 60);
    EXPECT_EQ(savons.first(), "Éponge");
    EXPECT_EQ(savons.at(1), "Savon 01");
    const ProduitVenteDirecte p = service.rechercherProduits("Savon 07").first();
    EXPECT_EQ(p.prixTtc, 500);
    EXPECT_EQ(p.stock, 4);
}

TEST_F(VentesDirectesTest, TextesHostilesStockesTels)
{
    for (const QString& t : textesHostiles()) {
        // The name is cut to the 255 characters that creation accepts, while the comment receives
        // the full text.
        const QString nom = t.left(255);
        const qint64 v = service.creerVenteDirecte({}, nom, t, "2026-03-05");
        // The comment is stored without its outer spaces but otherwise unchanged, hence the
        // comparison with the trimmed text.
        EXPECT_EQ(valeur(base(), "SELECT commentaire FROM ventes WHERE id = :v", {{"v", v}}), t.trimmed());
        EXPECT_EQ(valeur(base(), "SELECT c.nom FROM ventes v JOIN clients c ON c.id = v.client_id WHERE v.id = :v", {{"v", v}}), nom);
    }
}

TEST_F(VentesDirectesTest, DeuxPostesValidentPuisAnnulentLaMemeVente)
{
    const qint64 p = produit(base(), "Sucre", 1000, 847, 10, 500);
    const qint64 v = vente();
    ajouter(v, p, 2);
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        // The comma drops the validation's result and returns an empty text, because the helper
        // expects a text from each desk.
        return ServiceVentesDirectes(b).validerVenteDirecte(v, false, "Espece", {}, 2000), QString();
    });
    // Either desk may win, so the answers are sorted before they are compared; the winner's empty
    // text comes first.
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Cette vente est déjà validée."}));
    // The winner appears as an empty text although the cancellation returns a message: the list
    // holds the refusals, not the returned values.
    r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) { return ServiceVentesDirectes(b).annulerVenteDirecte(v); });
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Cette vente est déjà annulée."}));
    // Two units went out once and came back once, so the stock is 10 again with one movement for
    // each direction.
    EXPECT_EQ(valeur(base(), "SELECT quantitestock FROM produits WHERE id = :p", {{"p", p}}), "10.000");
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM mouvements"), "2");
}

// The seller's session closed while seven desks validate direct sales made in
// it: the closing counts one state of the session's sales, its turnover and its
// totals by payment mode and by category agree. The closing starts once some
// sales are validated; the session's many earlier sales keep it busy a while.
TEST_F(VentesDirectesTest, FermetureDeSessionPendantLesValidations)
{
    connecterAvec(droitsVentes + QStringList{"session.close"});
    QList<qint64> produits;
    // Each desk sells its own product, so desks do not wait for one another on the same stock row,
    // and the stock is far larger than the units sold.
    for (int i = 0; i < 7; ++i)
        produits << produit(base(), QStringLiteral("Article %1").arg(i), 1000, 847, 1000000, 500);
    for (int tour = 0; tour < 4; ++tour) {
        const qint64 s = inserer(base(), "INSERT INTO sessionventes (vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, "
                                         "montantTrouveCaisse, created_at) VALUES ('7', 7, 'Ouvert', 'confirmer', 'caisse', 0, NOW())");
        // seq_1_to_3000 is MariaDB's built-in sequence table, so one statement creates 3000 sales
        // of 10, each numbered after the session to stay distinct between rounds.
        base().executer("INSERT INTO ventes (numvente, statut, user_id, session_id, type_caisse, totalVente, modePaiement, espece, "
                        "monnaie, created_at) SELECT CONCAT('S', :s, '-', seq), 'valide', 7, :s, 'caisse', 10, 'Espece', 10, 0, NOW() "
                        "FROM seq_1_to_3000",
                        {{"s", s}});
        base().executer("INSERT INTO ventedetails (vente_id, session_id, quantiteVendue, prixUnitaire, totalGeneral) SELECT id, :s, 1, "
                        "10, 10 FROM ventes WHERE session_id = :s",
                        {{"s", s}});
        // Entry 0 stays empty because participant 0 closes the session; desks 1 to 7 each receive
        // eight sales, prepared before the race.
        QList<QList<qint64>> aValider(8);
        for (int i = 1; i < 8; ++i)
            for (int k = 0; k < 8; ++k) {
                aValider[i] << vente();
                ajouter(aValider[i].last(), produits[i - 1]);
            }
        std::atomic<int> validees{0}, postesFinis{0};
        std::optional<RapportFermetureSession> rapport;
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            if (i == 0) {
                // The closing waits for seven validations, or for the seven desks to have
                // finished. Without the second condition, desks that were refused too early would
                // leave it waiting for ever.
                while (validees < 7 && postesFinis < 7)
                    std::this_thread::yield();
                ServiceJournees j(b);
                rapport = ServiceSessionsCaisse(b, j).fermerSession(s, 0).rapport;
                return;
            }
            // Its destructor counts the desk as finished even when a validation throws, which the
            // wait above depends on.
            struct Fin {
                std::atomic<int>& n;
                ~Fin() { ++n; }
            } fin{postesFinis};
            ServiceVentesDirectes d(b);
            for (const qint64 v : aValider[i]) {
                d.validerVenteDirecte(v, false, "Espece", {}, 1000);
                ++validees;
            }
        });
        // Eight empty texts: neither the closing nor any validation was refused.
        EXPECT_EQ(r, QStringList(8)) << r.join(u'\n').toStdString();
        ASSERT_TRUE(rapport);
        double parMode = 0, parCategorie = 0;
        for (const auto& [mode, total] : rapport->totauxParMode)
            parMode += total;
        for (const auto& [categorie, total] : rapport->totauxParCategorie)
            parCategorie += total;
        // The turnover depends on how many validations the closing saw, so it is not compared with
        // a fixed figure, only with the sums of its own breakdowns. The amounts are whole, so the
        // sums are exact.
        EXPECT_EQ(parMode, rapport->chiffreAffaires) << "tour " << tour;
        EXPECT_EQ(parCategorie, rapport->chiffreAffaires) << "tour " << tour;
        // The figure stored on the session must be the one reported, not a later recount.
        EXPECT_EQ(decimal(base(), "SELECT chiffreAffaire FROM sessionventes WHERE id = :s", {{"s", s}}), rapport->chiffreAffaires);
        // 7 × 8 = 56: each desk sale ends up validated and tied to this session, although the
        // closing may start after only seven of them.
        EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM ventes WHERE typeVente = 'directe' AND statut = 'valide' AND session_id = :s",
                         {{"s", s}}),
                  "56");
    }
}

} // namespace
