/*
 * Checks what a markdown does to the product's stock, its dated batches, the movement log and the
 * ledger, then how movements and expiring batches are listed. Stock and batches are set up
 * separately and may disagree, which several tests use: a withdrawal is bounded by the stock and
 * then spread over the batches, earliest expiry first. Races between two workstations check that
 * the same goods aren't taken out twice.
 */
#include "stock/base_stock_test.h"
#include "stock/services/lots_peremption.h"
#include "stock/services/service_demarques.h"
#include "stock/services/service_mouvements_stock.h"

#include <thread>

namespace {

class DemarquesTest : public BaseStockTest {
protected:
    // Puts every test in the same state: markdown rights added to the usual stock rights, no
    // markdown or batch consumption left over, stock keeping on and stock posting enabled. The
    // exact counts and the number DEM00000001 expected below need the empty tables.
    void SetUp() override
    {
        BaseStockTest::SetUp();
        connecterAvec(droitsStock + QStringList{"demarque.view", "demarque.create"});
        base().executer("DELETE FROM demarques");
        base().executer("DELETE FROM consommations_lots_peremption");
        // With stock keeping on, a markdown larger than the stock is refused; one test sets it to
        // 0 to see the other behaviour.
        base().executer("UPDATE magasins SET gestionStock = 1");
        definirParametre("compta_auto_stock", "1");
    }
    static ServiceDemarques demarques() { return ServiceDemarques(base()); }
    // A validated batch of `q` expiring on `date`.
    static qint64 lot(qint64 p, double q, const QString& date)
    {
        // Delivered and remaining quantities start equal, so the batch is untouched. The product's
        // own stock isn't raised: a test that needs both sets both.
        return inserer("INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste, quantiteLivree) VALUES (:p, 'valide', :d, "
                       ":q, :q)",
                       {{"p", p}, {"d", date}, {"q", q}});
    }
    // Lists what remains in the product's batches by expiry date, not by order of creation: 4
    // expiring in 2031 and then 5 expiring in 2030 read "5,4".
    static QString restes(qint64 p)
    {
        return texte("SELECT GROUP_CONCAT(ROUND(quantiteReste) ORDER BY datePeremption) FROM achats WHERE produit_id = :p", {{"p", p}});
    }
};

TEST_F(DemarquesTest, DemarqueBaisseLeStockLesLotsEtPoste)
{
    // There are 10 in stock but 9 in batches, so one unit belongs to no batch.
    const qint64 p = produit(10, 250, "Yaourt");
    lot(p, 4, "2031-01-01");
    lot(p, 5, "2030-01-01");
    // The reason must match its stored spelling: "Perime" passes, the accented "Périmé" does not.
    // Asking for 11 out of 10 is one unit too many.
    const QList<QPair<std::function<void()>, QString>> cas{
        {[&] { demarques().enregistrerDemarque("Perime", p, 0); }, "La quantité à retirer doit être au moins 1."},
        {[&] { demarques().enregistrerDemarque("Périmé", p, 1); }, "Veuillez sélectionner un motif."},
        {[&] { demarques().enregistrerDemarque("Perime", 999999, 1); }, "Produit introuvable."},
        {[&] { demarques().enregistrerDemarque("Perime", p, 11); },
         "La quantité en stock ne peut être inférieure à la quantité à démarquer."},
    };
    for (const auto& [action, message] : cas)
        EXPECT_EQ(refus(action), message);
    EXPECT_EQ(texte("SELECT COUNT(*) FROM demarques"), "0");

    // The account holds exactly the markdown's value, 6 × 250 = 1500, so the entry is posted in
    // full.
    stockComptable(1500);
    const ResultatDemarque r = demarques().enregistrerDemarque("Perime", p, 6);
    EXPECT_EQ(r.message, "Démarque enregistrée avec succès.");
    EXPECT_FALSE(r.erreurComptable.has_value());
    // The quantity falls from 10 to 4 and the unit cost stays at 250.
    EXPECT_EQ(stock(p), "4 @ 250");
    // The 2030 batch gives its 5 units first, then the 2031 batch gives 1 of its 4. Two
    // consumption rows, 5 then 1, keep track of the split.
    EXPECT_EQ(restes(p), "0,3");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(type, ROUND(quantite)) ORDER BY id) FROM consommations_lots_peremption"),
              "ajustement_demarque5,ajustement_demarque1");
    EXPECT_EQ(texte("SELECT CONCAT(numero, ' ', quantiteDemarque) FROM demarques"), "DEM00000001 6");
    EXPECT_EQ(texte("SELECT CONCAT(typeMouvement, ROUND(quantiteAvant), '/', ROUND(quantiteMouv), '/', ROUND(quantiteApres)) FROM "
                    "mouvements"),
              "Demarque10/-6/4");
    const qint64 d = lireEntier(texte("SELECT id FROM demarques"));
    EXPECT_EQ(lignesDocument("Demarque", d), QStringList({"603000 debit 1500.00", "310000 credit 1500.00"}));
    EXPECT_EQ(texte("SELECT CONCAT(e.libelle, '|', j.code) FROM ecritures_comptables e JOIN journaux j ON j.id = e.journal_id WHERE e.reference_type = 'Demarque' LIMIT 1"),
              "Démarque Yaourt (Perime)|STK");
    // Posting the same markdown again reports no error and adds nothing: the document keeps its
    // two lines.
    EXPECT_FALSE(demarques().comptabiliserDemarque(d, utilisateurActuel()).has_value());
    EXPECT_EQ(lignesDocument("Demarque", d).size(), 2);

    // A store without stock keeping: 5 from 4 leaves 0 and takes the 3 left in batches.
    base().executer("INSERT INTO magasins (codeMagasin, NomMagasin, gestionStock) SELECT 'MAG001', 'Mag', 0 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM magasins)");
    // The insert just before adds a store only if the table is empty, so that this update has a
    // row to change.
    base().executer("UPDATE magasins SET gestionStock = 0");
    demarques().enregistrerDemarque("Casse", p, 5);
    EXPECT_EQ(stock(p), "0 @ 250");
    EXPECT_EQ(restes(p), "0,0");
    // CMUP 0: no entry, no warning.
    const qint64 gratuit = produit(3, 0, "Gratuit");
    EXPECT_FALSE(demarques().enregistrerDemarque("Vol", gratuit, 1).erreurComptable.has_value());
    // The three are the 6 expired, the 5 broken and the 1 stolen; the refused attempts left no
    // row.
    EXPECT_EQ(demarques().listerDemarques().size(), 3);
}

// Goods bought on a delivery note went to the purchases: a markdown, as a count's loss, takes out of the stock
// account no more than it holds in the year, so that it never reads a credit; the expired batches' withdrawal too.
TEST_F(DemarquesTest, DemarqueLimiteeAuStockComptabilise)
{
    struct Cas {
        // Amount put in the stock account before the markdown; 0 leaves the account without an
        // entry.
        double tenu;
        bool lotPerime;
        QStringList lignes;
    };
    // Breaking 5 glasses at 600 is worth 3000. With 1000 held only 1000 is posted, with 9000 the
    // full 3000, with 0 nothing at all. The expired batch of 10 is worth 6000 and is cut to 1000
    // in the same way.
    const Cas cas[] = {
        {0, false, {}},
        {1000, false, {"603000 debit 1000.00", "310000 credit 1000.00"}},
        {9000, false, {"603000 debit 3000.00", "310000 credit 3000.00"}},
        {0, true, {}},
        {1000, true, {"603000 debit 1000.00", "310000 credit 1000.00"}},
    };
    const qint64 f = fournisseur();
    for (const Cas& c : cas) {
        SCOPED_TRACE(QStringLiteral("%1 tenus, lot périmé %2").arg(c.tenu).arg(c.lotPerime).toStdString());
        // Entries from the previous round would add to the balance and change the limit, so each
        // round starts with an empty ledger.
        base().executer("DELETE FROM ecritures_comptables");
        if (c.tenu > 0)
            stockComptable(c.tenu);
        const qint64 p = produit(0, 0, "Verre");
        bonValide(f, {{p, 10, 600}});
        // The amounts expected below rest on this stock and cost, so the test stops here if the
        // note gave others.
        ASSERT_EQ(stock(p), "10 @ 600");
        if (c.lotPerime)
            demarques().demarquerLotsPerimes({lireEntier(texte("SELECT id FROM achats WHERE produit_id = :p", {{"p", p}}))});
        else
            EXPECT_FALSE(demarques().enregistrerDemarque("Casse", p, 5).erreurComptable.has_value());
        // Earlier rounds leave their markdowns in place; the highest id is the one just made.
        const qint64 d = lireEntier(texte("SELECT MAX(id) FROM demarques"));
        EXPECT_EQ(lignesDocument("Demarque", d), c.lignes);
        // Debits less credits on account 310000: the balance may reach 0, as when 1000 is held and
        // 1000 taken out, but not go under.
        EXPECT_GE(texte("SELECT COALESCE(SUM(IF(e.sens = 'debit', e.montant, -e.montant)), 0) FROM ecritures_comptables e JOIN "
                        "plans_comptables p ON p.id = e.plan_comptable_id WHERE p.numero_compte = '310000'")
                      .toDouble(),
                  0);
    }
}

TEST_F(DemarquesTest, ConsommationArrondieEtDeuxPostesAuDelaDuStock)
{
    const qint64 p = produit(10, 100);
    lot(p, 10, "2030-01-01");
    // The last two arguments are the new stock and the old one, and their difference, rounded to a
    // whole unit, is what leaves the batches. Only the first call takes anything, so 10 - 3 leaves
    // 7 and one consumption row.
    base().transaction([&](ConnexionTransaction& cx) {
        consommerLotsAjustement(cx, 1, p, "Inventaire", 7.5, 10);  // 2.5 → 3
        consommerLotsAjustement(cx, 2, p, "Inventaire", 9.6, 10);  // 0.4 → 0
        consommerLotsAjustement(cx, 3, p, "Vente", 0, 10);         // not an adjustment
        consommerLotsAjustement(cx, 4, p, "Demarque", 12, 10);     // an increase
    });
    EXPECT_EQ(restes(p), "7");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(type, ROUND(quantite))) FROM consommations_lots_peremption"), "ajustement_inventaire3");

    // Two workstations write off 6 of 10: one is refused, the stock never goes below 0.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceDemarques(b).enregistrerDemarque("Casse", p, 6);
        return QString();
    });
    r.sort();
    EXPECT_EQ(r, QStringList({"", "La quantité en stock ne peut être inférieure à la quantité à démarquer."}));
    EXPECT_EQ(stock(p), "4 @ 100");
}

TEST_F(DemarquesTest, JournalDesMouvements)
{
    // Replaces the rights given by SetUp with the single one needed to read the movements.
    connecterAvec({"stocks.mouvements"});
    const qint64 p = produit(0, 0, "Pain");
    // Without a first name, the user must be shown by the last name alone.
    base().executer("UPDATE users SET prenom = NULL WHERE id = 7");
    const QDate j = QDate(2026, 3, 10);
    // The rows surround the day asked for: 'a' at its first second and 'b' and 'c' at its last are
    // kept, 'd' at the next midnight is out, and 'e' is out because it is deleted. 'f' points to a
    // product and a user that don't exist, yet stays in the list with empty names.
    base().executer("INSERT INTO mouvements (produit_id, user_id, typeMouvement, quantiteAvant, quantiteMouv, quantiteApres, created_at, "
                    "deleted_at) VALUES (:p, 7, 'a', 0, 12, 12, '2026-03-10 00:00:00', NULL), (:p, 7, 'b', 12, 2.5, 14.5, "
                    "'2026-03-10 23:59:59', NULL), (:p, 7, 'c', 0, 1, 1, '2026-03-10 23:59:59', NULL), (:p, NULL, 'd', 0, 1, 1, "
                    "'2026-03-11 00:00:00', NULL), (:p, 7, 'e', 0, 1, 1, '2026-03-10 12:00:00', NOW()), (999999, NULL, 'f', 0, 1, 1, "
                    "'2026-03-10 13:00:00', NULL)",
                    {{"p", p}});
    ServiceMouvementsStock s(base());
    const PageMouvements tout = s.listerMouvements(j, j, 0, std::nullopt, 50);
    QStringList types;
    for (const MouvementStock& m : tout.mouvements)
        types << m.typeMouvement;
    // Latest first; 'b' and 'c' share the same second, and the one inserted later comes first.
    EXPECT_EQ(types, QStringList({"c", "b", "f", "a"}));
    EXPECT_EQ(tout.total, 4);
    EXPECT_EQ(tout.mouvements.first().utilisateur, "Kouassi");
    EXPECT_EQ(tout.mouvements[2].produit, "");
    EXPECT_EQ(tout.mouvements[2].utilisateur, "");
    // Pages count from 0. The filter on the product drops 'f' and leaves c, b, a, so with 2 per
    // page the second page holds only 'a', while the total still counts all 3.
    const PageMouvements page = s.listerMouvements(j, j, 1, p, 2);
    EXPECT_EQ(page.total, 3);
    ASSERT_EQ(page.mouvements.size(), 1);
    EXPECT_EQ(page.mouvements.first().typeMouvement, "a");
    // A page past the end is empty, not an error.
    EXPECT_EQ(s.listerMouvements(j, j, 5, p, 2).mouvements.size(), 0);
    // Whole quantities are written without decimals, others with three.
    for (const auto& [q, t] : QList<QPair<double, QString>>{{12.0, "12"}, {-3, "-3"}, {2.5, "2.500"}, {-0.125, "-0.125"}})
        EXPECT_EQ(formaterQuantiteMouvement(q), t);
}

} // namespace

namespace {

// Inherits the markdown tests' rights, settings and batch helpers.
class PeremptionsTest : public DemarquesTest {};

TEST_F(PeremptionsTest, ListeEtRetraitDesLotsPerimes)
{
    const qint64 f = fournisseur();
    const qint64 p = produit(4, 100, "Lait");
    const qint64 bon = inserer("INSERT INTO bonlivraisons (codeBL, fournisseur_id, statut) VALUES ('BL0042', :f, 'valide')", {{"f", f}});
    // Dates are counted from today, as the list sorts batches by the days they have left.
    auto dans = [](int j) { return QDate::currentDate().addDays(j).toString(Qt::ISODate); };
    const qint64 vieux = lot(p, 1, dans(-3));
    const qint64 demain = lot(p, 10, dans(1));
    // Ties tomorrow's batch to a delivery note, from which the list takes the note's code and the
    // supplier's name.
    base().executer("UPDATE achats SET bonlivraison_id = :b WHERE id = :a", {{"b", bon}, {"a", demain}});
    lot(p, 2, dans(0));
    lot(p, 2, dans(31));
    auto ids = [&](const QString& filtre) {
        QStringList r;
        for (const LotPerime& l : demarques().listerLotsPerimes(filtre))
            r << QString::number(l.id) + u' ' + texteEcheance(l.jours);
        return r;
    };
    // The batch due in 31 days is too far off to be listed. One due today isn't expired yet: it
    // counts among the two "bientot", with tomorrow's.
    EXPECT_EQ(ids("tous").size(), 3);
    EXPECT_EQ(ids("expire"), QStringList({QStringLiteral("%1 Périmé depuis 3 j").arg(vieux)}));
    EXPECT_EQ(ids("bientot").size(), 2);
    EXPECT_TRUE(ids("bientot").contains(QStringLiteral("%1 Dans 1 j").arg(demain)));
    // Tomorrow's batch is last because the list runs from the nearest expiry to the furthest.
    const LotPerime l = demarques().listerLotsPerimes("bientot").last();
    EXPECT_EQ(l.codeBL + l.fournisseur, "BL0042Sodeci");

    EXPECT_EQ(refus([&] { demarques().demarquerLotsPerimes({}); }), "Sélectionnez au moins un produit.");
    // 10 units selected, stock 4: written off for 4, the oldest batch consumed first.
    EXPECT_EQ(demarques().demarquerLotsPerimes({demain}), "1 produit a été démarqué et retiré du stock (motif : Périmé).");
    EXPECT_EQ(stock(p), "0 @ 100");
    // The 4 units taken are 1 from the batch expired 3 days ago, 2 from today's and 1 from
    // tomorrow's 10, which leaves 9. The selected batch fixes the product and the quantity asked
    // for, not which batch is consumed.
    EXPECT_EQ(restes(p), "0,0,9,2");
    // The selected batch still has 9 units, but the product's stock is 0 and the other id doesn't
    // exist. With nothing written off, the call fails instead of reporting 0 products.
    EXPECT_EQ(refus([&] { demarques().demarquerLotsPerimes({demain, 999999}); }), "Aucune démarque n'a pu être enregistrée.");
}

TEST_F(PeremptionsTest, StockAZeroEtDeuxRetraitsDuMemeLot)
{
    const qint64 p = produit(0, 100);
    const qint64 a = lot(p, 5, "2020-01-01");
    // The batch says 5 remain but the stock is 0, so there is nothing to write off.
    EXPECT_EQ(refus([&] { demarques().demarquerLotsPerimes({a}); }), "Aucune démarque n'a pu être enregistrée.");
    // With 8 in stock a second withdrawal of the same 5 units would not be stopped by the stock
    // alone. Only one may count: 8 - 5 leaves 3, with a single markdown.
    base().executer("UPDATE produits SET quantitestock = 8 WHERE id = :p", {{"p", p}});
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) { return ServiceDemarques(b).demarquerLotsPerimes({a}); });
    EXPECT_EQ(stock(p), "3 @ 100");
    EXPECT_EQ(restes(p), "0");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM demarques"), "1");
    r.sort();
    EXPECT_TRUE(r.first().isEmpty());
}

} // namespace
