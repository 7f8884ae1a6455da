// What the sales triggers keep, kept without them (a cluster): after each
// transaction that changes sales and notes them, the day totals, product-day
// lines and last sale days equal what the sales give, whatever the change and
// however many workstations race.
#include "admin/services/service_schema.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "support/base_test.h"
#include "till/services/totaux_jours_ventes.h"
#include "support/suivi_produits_jours.h"

#include <QJsonArray>
#include <functional>
#include <optional>

namespace {

// Fixture for totals kept by tenirCumulsVentes alone. SetUp removes the triggers and empties the
// tables; the helpers lignes, ecrire and vente each write and note the sale in one transaction;
// verifier then recomputes every figure from ventes and ventedetails and compares it with the
// stored rows. The comparisons cover whole tables, so a row left by another test would break them.
class TotauxJoursVentesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // Trigger names are read from the schema, so the list need not be kept here. With a
        // trigger still in place, matching totals would not prove that tenirCumulsVentes had kept
        // them. The drop also comes before the deletes below, which therefore fire nothing.
        for (const Ligne& l : base().requete(QStringLiteral("SELECT TRIGGER_NAME AS t FROM information_schema.TRIGGERS "
                                                             "WHERE EVENT_OBJECT_SCHEMA = DATABASE() AND EVENT_OBJECT_TABLE IN ('ventes', 'ventedetails')")))
            base().executer(QStringLiteral("DROP TRIGGER `") + l.texte(u"t") + u'`');
        // Lines go before their sales, and the kept totals go with them, so that both sides of
        // each comparison start from nothing.
        for (const char* t : {"ventedetails", "ventes", "ventes_totaux_jours_noeuds", "ventes_totaux_vendeurs_noeuds", "ventes_totaux_parts",
                              "ventes_marges_jours_noeuds", "ventes_produits_parts", "ventes_produits_jours_noeuds", "produits_dernieres_ventes_noeuds"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        base().executer(QStringLiteral("DELETE FROM produits WHERE libelle LIKE 'Part %'"));
        // The list is static and outlives each test: without the clear, indexes 0 to 2 would still
        // give the ids of products just deleted.
        produits_.clear();
        for (int i = 1; i <= 3; ++i)
            produits_ << base().transaction([&](ConnexionTransaction& cx) {
                return cx.executer(QStringLiteral("INSERT INTO produits (libelle) VALUES (:l)"), {{"l", QStringLiteral("Part %1").arg(i)}}).dernierIdInsere;
            });
        // One undated row per product. The last-day check joins products to this table on one side
        // and lists every product on the other, so a product without a row here would be missing
        // from one side.
        base().executer(QStringLiteral("INSERT INTO produits_dernieres_ventes_noeuds (produit_id, noeud, jour) SELECT id, 0, NULL FROM produits"));
        // Built afresh for each test, once the tables are empty and the products exist; the
        // optional lets that wait until here.
        suivi_.emplace(base());
    }
    // Lines of a sale (product 0: a line without one), its note in the same transaction; a margin rate below one unit is null.
    static void lignes(qint64 v, const QList<std::pair<qint64, double>>& l)
    {
        // Every amount follows from the quantity, so a line can be recognised by it: 2 gives
        // margin 6, total 501 and rate 2.5; 0.25 gives margin 0.75 and a null rate. Later steps
        // pick lines by quantity for that reason.
        base().transaction([&](ConnexionTransaction& cx) {
            for (const auto& [produit, quantite] : l)
                cx.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, marge, totalGeneral, tauxMarge) "
                                           "VALUES (:v, NULLIF(:p, 0), :q, :q * 3, :q * 250.5, IF(:q < 1, NULL, :q * 1.25))"),
                            {{"v", v}, {"p", produit}, {"q", quantite}});
            tenirCumulsVentes(cx, {v});
        });
    }

    // One transaction: `sql` on the sale, then the sale noted.
    static void ecrire(qint64 v, const QString& sql, BaseDonnees& b = base())
    {
        b.transaction([&](ConnexionTransaction& cx) {
            cx.executer(sql, {{"v", v}});
            // Noted after the statement and before the commit: the note sees the new state, and a
            // rollback undoes both. The statement must use :v, the sale being noted, whether it
            // writes to ventes or to its lines.
            tenirCumulsVentes(cx, {v});
        });
    }
    // `tva` empty: a sale whose VAT is null.
    static qint64 vente(const QString& statut, const QString& date, const QString& total, const QString& tva = QStringLiteral("0"))
    {
        // An empty date or VAT is bound as null, not as an empty text. The total is passed as
        // text, so a value such as 0.01 does not go through a double. The sale is noted whatever
        // its status, even when it does not count yet.
        return base().transaction([&](ConnexionTransaction& cx) {
            const qint64 v = cx.executer(QStringLiteral("INSERT INTO ventes (statut, dateValidation, totalVente, tva) VALUES (:s, :d, :t, :tva)"),
                                         {{"s", statut}, {"d", date.isEmpty() ? QVariant() : QVariant(date)}, {"t", total},
                                          {"tva", tva.isEmpty() ? QVariant() : QVariant(tva)}})
                                 .dernierIdInsere;
            tenirCumulsVentes(cx, {v});
            return v;
        });
    }
    static QString lire(const QString& sql)
    {
        // Reads exactly three columns, which is why shorter queries pad with a 0. Null and empty
        // text come out alike, and rows are joined in the order received, so queries returning
        // several rows need an ORDER BY.
        QStringList r;
        for (const Ligne& l : base().requete(sql))
            r << l.valeurA(0).value_or(QString()) + u'|' + l.valeurA(1).value_or(QString()) + u'|' + l.valeurA(2).value_or(QString());
        return r.join(u' ');
    }
    static inline QList<qint64> produits_;
    std::optional<SuiviProduitsJours> suivi_;
    // Two columns of each row, as text.
    static QString lireVerrouille(ConnexionTransaction& cx, const QString& sql)
    {
        // Runs on the caller's transaction and not on base(), so the row locks of a FOR UPDATE
        // belong to that transaction and last until it ends.
        QStringList r;
        for (const Ligne& l : cx.executer(sql).lignes)
            r << l.valeurA(0).value_or(QString()) + u'=' + l.valeurA(1).value_or(QString());
        return r.join(u' ');
    }
    // On a cluster a day's rows of several nodes may sum to nothing (a line counted on one, removed on another).
    void verifier(const std::string& etape, bool sansEcriture = false)
    {
        // The rule for a sale that counts: valid, not deleted and dated. It needs the alias v; the
        // queries on ventes alone below repeat it without the alias and must change with it.
        const QString comptee = QStringLiteral("v.statut = 'valide' AND v.deleted_at IS NULL AND v.dateValidation IS NOT NULL");
        // The flag goes to this check alone; the comparisons below run either way. The steps that
        // set it change no line, and neither the day nor the validity of a sale.
        suivi_->verifier(etape, sansEcriture);
        // Each node has its own row per product, hence the MAX. A product without a counted sale
        // gives null on both sides, read as empty.
        EXPECT_EQ(lire(QStringLiteral("SELECT p.id, MAX(x.jour), 0 FROM produits p JOIN produits_dernieres_ventes_noeuds x ON x.produit_id = p.id "
                                      "GROUP BY p.id ORDER BY p.id")),
                  lire(QStringLiteral("SELECT p.id, (SELECT MAX(DATE(v.dateValidation)) FROM ventedetails d JOIN ventes v ON v.id = d.vente_id "
                                      "WHERE d.produit_id = p.id AND ")
                       + comptee + QStringLiteral("), 0 FROM produits p ORDER BY p.id")))
            << etape;
        // Rows are summed over the nodes, and a null VAT counts as 0. After the second step below,
        // 5 March holds 1500 + 200.25 = 1700.25, VAT 228.81, for 2 sales. The HAVING drops a day
        // only when all three sums are zero, so an amount left behind with no sale still shows.
        EXPECT_EQ(lire(QStringLiteral("SELECT jour, CONCAT(SUM(montant), ' ', SUM(tva)), SUM(nombre) FROM ventes_totaux_jours_noeuds GROUP BY jour "
                                      "HAVING SUM(nombre) <> 0 OR SUM(montant) <> 0 OR SUM(tva) <> 0 ORDER BY jour")),
                  lire(QStringLiteral("SELECT DATE(dateValidation), CONCAT(SUM(totalVente), ' ', SUM(COALESCE(tva, 0))), COUNT(*) FROM ventes "
                                      "WHERE statut = 'valide' AND deleted_at IS NULL AND dateValidation IS NOT NULL GROUP BY 1 ORDER BY 1")))
            << etape;
        // Margins belong to the day whether or not the line has a product; null margins are left
        // out. Real margins can also cancel out, so both sides drop days whose sum is zero.
        EXPECT_EQ(lire(QStringLiteral("SELECT jour, SUM(marge), 0 FROM ventes_marges_jours_noeuds GROUP BY jour HAVING SUM(marge) <> 0 ORDER BY jour")),
                  lire(QStringLiteral("SELECT DATE(v.dateValidation), SUM(d.marge), 0 FROM ventes v JOIN ventedetails d ON d.vente_id = v.id WHERE ")
                       + comptee + QStringLiteral(" AND d.marge IS NOT NULL GROUP BY 1 HAVING SUM(d.marge) <> 0 ORDER BY 1")))
            << etape;
        // The key is day, seller and payment mode. A sale without a seller goes under 0, and one
        // without a mode prints as '-', which the table marks with sans_mode.
        EXPECT_EQ(lire(QStringLiteral("SELECT CONCAT(jour, ' ', vendeur, ' ', IF(sans_mode, '-', mode)), SUM(montant), SUM(nombre) "
                                      "FROM ventes_totaux_vendeurs_noeuds GROUP BY jour, vendeur, mode, sans_mode "
                                      "HAVING SUM(nombre) <> 0 OR SUM(montant) <> 0 ORDER BY 1")),
                  lire(QStringLiteral("SELECT CONCAT(DATE(dateValidation), ' ', COALESCE(user_id, 0), ' ', COALESCE(modePaiement, '-')), "
                                      "SUM(totalVente), COUNT(*) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL "
                                      "AND dateValidation IS NOT NULL GROUP BY 1 ORDER BY 1")))
            << etape;
    }
};

// Runs a list of steps on the same three sales and checks all totals after each one, under the
// step's name. Each step starts from what the previous ones left, so moving or removing one
// changes what the later ones test.
TEST_F(TotauxJoursVentesTest, ChaqueEcritureNoteeGardeLesCumulsExacts)
{
    const qint64 a = produits_[0], b = produits_[1], c = produits_[2];
    // Captured by reference and filled in by the first two steps; the later ones read the ids when
    // they run, not when the list is built.
    qint64 v1 = 0, v2 = 0, v3 = 0;
    struct Etape {
        const char* nom;
        std::function<void()> faire;
        bool sansEcriture = false;
    };
    const std::vector<Etape> etapes{
        {"cart with lines, then validated", [&] {
             // The cart and its lines are noted while nothing counts. The validation then touches
             // the sale's row alone, yet must bring in all three lines, with a margin of 6 + 4.5 +
             // 0.75 = 11.25.
             v1 = vente(QStringLiteral("encours"), {}, QStringLiteral("1500"), QStringLiteral("228.81"));
             lignes(v1, {{a, 2}, {b, 1.5}, {a, 0.25}});
             ecrire(v1, QStringLiteral("UPDATE ventes SET statut = 'valide', dateValidation = '2026-03-05 08:12:00' WHERE id = :v"));
         }},
        {"valid sales written whole, lines after", [&] {
             // Here the sale counts before its lines exist. One second before midnight still
             // belongs to 5 March, and v3, dated January, must not pull the last sale day of c
             // back from March.
             v2 = vente(QStringLiteral("valide"), QStringLiteral("2026-03-05 23:59:59"), QStringLiteral("200.25"), QString());
             lignes(v2, {{a, 1}, {c, 4}});
             v3 = vente(QStringLiteral("valide"), QStringLiteral("2026-01-10 10:00:00"), QStringLiteral("0.01"));
             lignes(v3, {{c, 1}});
         }},
        {"a line removed from a valid sale", [&] {
             // This was c's one line in March, so its last sale day must fall back to 10 January,
             // the day of v3.
             ecrire(v2, QStringLiteral("DELETE FROM ventedetails WHERE vente_id = :v AND quantiteVendue = 4"));
         }},
        {"noted with nothing counted changed", [&] { ecrire(v1, QStringLiteral("UPDATE ventes SET commentaire = 'x' WHERE id = :v")); }, true},
        {"VAT alone changed, and set where it was null", [&] {
             // Both sales are on 5 March, so its VAT becomes 30.55 + 12.5 = 43.05 while amount and
             // count stay put.
             ecrire(v1, QStringLiteral("UPDATE ventes SET tva = 30.55 WHERE id = :v"));
             ecrire(v2, QStringLiteral("UPDATE ventes SET tva = 12.5 WHERE id = :v"));
         }, true},
        {"total and day of a valid sale", [&] {
             ecrire(v1, QStringLiteral("UPDATE ventes SET totalVente = 1750.5 WHERE id = :v"));
             // The sale leaves 5 March with its amount, VAT, margin and product lines, and
             // midnight exactly belongs to 7 March. The old day keeps v1 alone, at 1750.5.
             ecrire(v2, QStringLiteral("UPDATE ventes SET dateValidation = '2026-03-07 00:00:00' WHERE id = :v"));
         }},
        {"margins of a valid sale's lines, a line without a product", [&] {
             ecrire(v2, QStringLiteral("UPDATE ventedetails SET marge = 1.5 WHERE vente_id = :v"));
             // The line has no product but its margin counts: 7 March goes to 1.5 - 2.25 = -0.75.
             ecrire(v2, QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, marge) VALUES (:v, NULL, 1, -2.25)"));
             ecrire(v1, QStringLiteral("UPDATE ventedetails SET marge = NULL WHERE vente_id = :v AND quantiteVendue = 0.25"));
         }},
        {"a line's amount and margin rate changed on a valid sale", [&] {
             ecrire(v1, QStringLiteral("UPDATE ventedetails SET totalGeneral = totalGeneral + 10.25 WHERE vente_id = :v AND quantiteVendue = 2"));
             // Matches the 0.25 line, the one lignes wrote with a null rate; the next statement
             // goes the other way, from a rate to null.
             ecrire(v1, QStringLiteral("UPDATE ventedetails SET tauxMarge = 7.5 WHERE vente_id = :v AND tauxMarge IS NULL"));
             ecrire(v2, QStringLiteral("UPDATE ventedetails SET tauxMarge = NULL WHERE vente_id = :v AND produit_id IS NOT NULL"));
         }},
        {"a second line of a product added, then removed", [&] {
             // The sale now has two lines of a. Removing the second must leave the sale counted
             // for a through the first.
             lignes(v2, {{a, 2}, {0, 3}});
             verifier("second line added");
             ecrire(v2, QStringLiteral("DELETE FROM ventedetails WHERE vente_id = :v AND quantiteVendue IN (2, 3)"));
         }},
        {"lines moved from one product to another, and to none", [&] {
             // The sale still holds a through its line of 2, and now holds b twice. The next
             // update takes both lines of b at once, leaving b without any counted sale and so
             // without a last day.
             ecrire(v1, QStringLiteral("UPDATE ventedetails SET produit_id = %1 WHERE vente_id = :v AND quantiteVendue = 0.25").arg(b));
             verifier("one of two lines moved");
             ecrire(v1, QStringLiteral("UPDATE ventedetails SET produit_id = %1 WHERE vente_id = :v AND produit_id = %2").arg(c).arg(b));
             verifier("both lines of a product moved at once");
             // Product a leaves v1 but keeps 7 March as its last day, through v2.
             ecrire(v1, QStringLiteral("UPDATE ventedetails SET produit_id = NULL WHERE vente_id = :v AND produit_id = %1").arg(a));
         }},
        {"seller and payment mode of a valid sale", [&] {
             // The check comes after all three updates, so the rows of the passing 'Credit' must
             // have gone back to zero; v1 ends under seller 7 without a mode.
             ecrire(v1, QStringLiteral("UPDATE ventes SET user_id = 7, modePaiement = 'Credit' WHERE id = :v"));
             ecrire(v2, QStringLiteral("UPDATE ventes SET modePaiement = 'Espece' WHERE id = :v"));
             ecrire(v1, QStringLiteral("UPDATE ventes SET modePaiement = NULL WHERE id = :v"));
         }, true},
        {"cancelled", [&] { ecrire(v2, QStringLiteral("UPDATE ventes SET statut = 'vente annulée' WHERE id = :v")); }},
        {"deleted then restored", [&] {
             ecrire(v3, QStringLiteral("UPDATE ventes SET deleted_at = NOW() WHERE id = :v"));
             verifier("deleted");
             ecrire(v3, QStringLiteral("UPDATE ventes SET deleted_at = NULL WHERE id = :v"));
         }},
        {"validation date taken away", [&] { ecrire(v3, QStringLiteral("UPDATE ventes SET dateValidation = NULL WHERE id = :v")); }},
        {"valid sale removed with its lines", [&] {
             base().transaction([&](ConnexionTransaction& cx) {
                 cx.executer(QStringLiteral("DELETE FROM ventedetails WHERE vente_id = :v"), {{"v", v1}});
                 cx.executer(QStringLiteral("DELETE FROM ventes WHERE id = :v"), {{"v", v1}});
                 // The sale and its lines are gone when the id is noted, so what to take back has
                 // to come from what was kept when the sale was counted.
                 tenirCumulsVentes(cx, {v1});
             });
         }},
    };
    for (const Etape& e : etapes) {
        e.faire();
        verifier(e.nom, e.sansEcriture);
    }
    // A transaction rolled back leaves nothing of what it noted.
    const qint64 v4 = vente(QStringLiteral("valide"), QStringLiteral("2026-03-08 09:00:00"), QStringLiteral("99.99"));
    // The update and its note both succeed before the missing table makes the transaction throw.
    // Had the note been written outside the transaction, 8 March would show 5 instead of 99.99.
    EXPECT_THROW(base().transaction([&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("UPDATE ventes SET totalVente = 5 WHERE id = :v"), {{"v", v4}});
        tenirCumulsVentes(cx, {v4});
        cx.executer(QStringLiteral("INSERT INTO table_absente VALUES (1)"));
    }),
                 ErreurBaseDonnees);
    verifier("rolled back");
    // Nothing counted left.
    ecrire(v4, QStringLiteral("UPDATE ventes SET statut = 'annulee' WHERE id = :v"));
    // By now v1 is removed, v2 and v4 are cancelled and v3 has no date, so no sale may still be
    // marked as counted.
    EXPECT_EQ(lire(QStringLiteral("SELECT COUNT(*), 0, 0 FROM ventes_totaux_parts WHERE compte = 1")), QStringLiteral("0|0|0"));
    // Stricter than verifier, which sums over the nodes: here each single row must be back at
    // zero.
    EXPECT_EQ(lire(QStringLiteral("SELECT COUNT(*), 0, 0 FROM ventes_totaux_jours_noeuds "
                                  "WHERE montant <> 0 OR nombre <> 0")),
              QStringLiteral("0|0|0"));
}

// Sales already there when the services start keeping the totals: the
// rebuild the schema synchronisation runs on a cluster, then writes.
TEST_F(TotauxJoursVentesTest, ReconstructionPuisEcritures)
{
    // Written without a note, so the totals know nothing of these sales. Two of the four count,
    // both on 1 February: 30.5 in all, VAT 1.53. The others are cancelled or undated.
    base().executer(QStringLiteral("INSERT INTO ventes (statut, dateValidation, totalVente, tva) VALUES ('valide', '2026-02-01 10:00:00', 10, 1.53), "
                                   "('valide', '2026-02-01 11:00:00', 20.5, NULL), ('annulee', '2026-02-01 12:00:00', 7, 1), ('valide', NULL, 3, 0.46)"));
    // Ids grow within one INSERT, so the lowest is the sale of 10.
    const qint64 premiere = lireEntier(base().requete(QStringLiteral("SELECT MIN(id) AS v FROM ventes")).first().valeur(u"v"));
    base().executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue) VALUES (:v, :p, 2), (:v, :q, 1)"),
                    {{"v", premiere}, {"p", produits_[0]}, {"q", produits_[1]}});
    // The statements are read from the reference schema, not copied here, so a change to them is
    // tested as well. Those starting with UPDATE are passed over.
    for (const QJsonValue& r : lireSchemaReference().value(QLatin1String("recalculs")).toArray())
        if (!r.toString().startsWith(QLatin1String("UPDATE")))
            base().executer(r.toString());
    verifier("rebuilt");
    // Shows that a note can carry on from rebuilt data: the day must drop to 20.5 for one sale,
    // and both products lose their last sale day.
    ecrire(premiere, QStringLiteral("UPDATE ventes SET statut = 'vente annulée' WHERE id = :v"));
    verifier("cancelled after the rebuild");
}

// One sale's lines written through one node, then changed and removed through others: a node's row may have its
// lines and quantity back at zero with an amount, a margin rate or a sale still to count, and keeps them.
TEST_F(TotauxJoursVentesTest, LignesReprisesParUnAutreNoeud)
{
    const qint64 v = vente(QStringLiteral("valide"), QStringLiteral("2026-05-10 10:00:00"), QStringLiteral("60"));
    // Each entry gives the node that writes and its statement. Node 1 raises the amount of node
    // 0's line from 10 to 25.5, a change of 15.5 with no line or quantity of its own. Node 0 then
    // moves that line, leaving the first product with quantity 2 and amount 4. Node 1 next takes
    // the product off both lines, and node 2 cancels the sale.
    const std::vector<std::pair<int, QString>> etapes{
        {0, QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge, tauxMarge) "
                           "VALUES (:v, %1, 1, 10, 2, 0.5)").arg(produits_[0])},
        {1, QStringLiteral("UPDATE ventedetails SET totalGeneral = 25.5, marge = 1, tauxMarge = 2 WHERE vente_id = :v")},
        {2, QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral) VALUES (:v, %1, 2, 4)").arg(produits_[0])},
        {0, QStringLiteral("UPDATE ventedetails SET produit_id = %1 WHERE vente_id = :v AND quantiteVendue = 1").arg(produits_[1])},
        {1, QStringLiteral("UPDATE ventedetails SET produit_id = NULL, tauxMarge = NULL WHERE vente_id = :v")},
        {2, QStringLiteral("UPDATE ventes SET statut = 'annulee' WHERE id = :v")},
    };
    for (const auto& [noeud, sql] : etapes) {
        const ParametresConnexion p = parametresNoeud(noeud);
        // The node must have received the previous step before it writes, or it would count from
        // an older state. The second wait does the same for the node that verifier reads.
        attendreNoeudAJour(p);
        BaseDonnees bd;
        bd.connecter(p);
        ecrire(v, sql, bd);
        bd.deconnecter();
        attendreNoeudAJour(parametresBase());
        verifier(sql.toStdString());
    }
}

// Eight workstations switch the same sales between valid and cancelled and
// change their totals at once: each change counted once. Two only note the
// sales, writing nothing of their own: what they count is read under the
// sales' lock, never as it stood before another's commit. Each transaction is
// replayed as the services' are: on a cluster, writers on different nodes
// conflict at certification.
TEST_F(TotauxJoursVentesTest, HuitPostesSurLesMemesVentes)
{
    const qint64 a = vente(QStringLiteral("valide"), QStringLiteral("2026-04-01 10:00:00"), QStringLiteral("100"));
    const qint64 b = vente(QStringLiteral("valide"), QStringLiteral("2026-04-02 10:00:00"), QStringLiteral("200"));
    lignes(a, {{produits_[0], 1}, {produits_[1], 2}});
    lignes(b, {{produits_[1], 3}});
    const QStringList r = course(8, [&](BaseDonnees& bd, int poste) {
        for (int k = 0; k < 10; ++k)
            transactionRejouable(bd, [&](ConnexionTransaction& cx) {
                // Workstations 3 and 7. They pass the ids as b then a, against the id order of the
                // updates, so the outcome must not depend on the caller's order.
                if (poste % 4 == 3) {
                    tenirCumulsVentes(cx, {b, a});
                    // What it wrote is what the sales are, both read locked until its COMMIT.
                    const QString ventes = lireVerrouille(cx, QStringLiteral(
                        "SELECT id, IF(statut = 'valide', CONCAT(DATE(dateValidation), ' ', totalVente), '-') FROM ventes "
                        "WHERE id IN (%1, %2) ORDER BY id FOR UPDATE").arg(a).arg(b));
                    // Locking reads give the latest committed rows, not an earlier snapshot. An
                    // uncounted sale prints as '-' on both sides, so the two texts can be compared
                    // directly.
                    const QString parts = lireVerrouille(cx, QStringLiteral(
                        "SELECT vente_id, IF(compte, CONCAT(jour, ' ', montant), '-') FROM ventes_totaux_parts "
                        "WHERE vente_id IN (%1, %2) ORDER BY vente_id FOR UPDATE").arg(a).arg(b));
                    if (ventes != parts)
                        throw std::runtime_error(("parts " + parts + " pour les ventes " + ventes).toStdString());
                    // Leaves this transaction, which then commits; the loop goes on to its next
                    // round.
                    return;
                }
                // Both sales in each transaction, in id order as the services lock them.
                cx.executer(QStringLiteral("UPDATE ventes SET statut = IF(statut = 'valide', 'annulee', 'valide'), "
                                           "totalVente = totalVente + :p, tva = tva + :p / 100 WHERE id IN (:a, :b) ORDER BY id"),
                            {{"p", poste + 1}, {"a", a}, {"b", b}});
                // Workstations 1 and 5, since 3 and 7 have already returned: twenty moves in all,
                // taking a from 1 to 21 April, through the day of b.
                if (poste % 2)
                    cx.executer(QStringLiteral("UPDATE ventes SET dateValidation = dateValidation + INTERVAL 1 DAY WHERE id = :a"), {{"a", a}});
                // Lines of one product and lines without one, on one sale from several nodes: each sale counted once.
                if (poste % 3 == 0)
                    cx.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, tauxMarge) "
                                               "VALUES (:b, :p, 1, 12.5, 0.75), (:b, NULL, 1, :p2, NULL)"),
                                {{"b", b}, {"p", produits_[2]}, {"p2", poste + 0.25}});
                // The ORDER BY makes it the same line each time. It goes from the first product to
                // the second, then to none and back; comparing a null product is not true, so the
                // IF then restores the product.
                if (poste % 4 == 1)
                    cx.executer(QStringLiteral("UPDATE ventedetails SET totalGeneral = totalGeneral + 1, produit_id = IF(produit_id = :p, NULL, :p) "
                                               "WHERE vente_id = :a ORDER BY id LIMIT 1"),
                                {{"a", a}, {"p", produits_[1]}});
                // Comes after all the writes above, so a single note covers whatever mix of them
                // this workstation made.
                tenirCumulsVentes(cx, {b, a});
            });
        // And sales of its own, each with a line, noted together.
        transactionRejouable(bd, [&](ConnexionTransaction& cx) {
            // Declared inside the transaction's function: a replay starts with an empty list,
            // where one declared outside would keep the ids of the attempt rolled back.
            QList<qint64> miennes;
            for (int k = 0; k < 3; ++k) {
                // All workstations add to the same current day and the same three products, so new
                // sales compete for the shared totals too.
                miennes << cx.executer(QStringLiteral("INSERT INTO ventes (statut, dateValidation, totalVente) VALUES ('valide', NOW(), 5)")).dernierIdInsere;
                cx.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue) VALUES (:v, :p, 1)"),
                            {{"v", miennes.last()}, {"p", produits_[k]}});
            }
            tenirCumulsVentes(cx, miennes);
        });
    });
    // Checked first with the workstations' own messages, since totals that agree would not show
    // that one of them had stopped early.
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
    verifier("after the race");
}

} // namespace
