// The day totals, the product-day lines and each product's last sale day that
// the sales triggers keep must always equal what the sales themselves give.
#include "core/donnees/lecture_valeurs.h"
#include "support/base_test.h"
#include "support/suivi_produits_jours.h"

#include <functional>
#include <optional>

namespace {

// The tests write `ventes` and `ventedetails` with plain SQL, so the kept tables change only
// through the database itself. Those tables may hold several rows for one day or product, which is
// why they are read with SUM or MAX and never row by row.
class CumulsVentesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // Lines and sales go first and the kept tables after them, so that whatever the first two
        // deletes write there is removed too.
        for (const char* t : {"ventedetails", "ventes", "ventes_totaux_jours_noeuds", "ventes_produits_jours_noeuds"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        base().executer(QStringLiteral("DELETE FROM produits WHERE libelle LIKE 'Cumul %'"));
        for (int i = 1; i <= 3; ++i)
            base().executer(QStringLiteral("INSERT INTO produits (libelle) VALUES (:l)"), {{"l", QStringLiteral("Cumul %1").arg(i)}});
        // Ascending ids, so that index 0, 1 and 2 are the products "Cumul 1", "Cumul 2" and "Cumul
        // 3".
        for (const Ligne& l : base().requete(QStringLiteral("SELECT id FROM produits WHERE libelle LIKE 'Cumul %' ORDER BY id")))
            produits_ << lireEntier(l.valeur(u"id"));
        suivi_.emplace(base());
    }

    // No `tva`: a sale whose VAT is null.
    qint64 vente(const QString& statut, const QString& date, double total, std::optional<double> tva = 0.0)
    {
        // An empty `date` is stored as NULL, which keeps the sale out of the totals whatever its
        // status. The new id is read back as the highest one, which holds as long as nothing else
        // inserts sales meanwhile.
        base().executer(QStringLiteral("INSERT INTO ventes (statut, dateValidation, totalVente, tva) VALUES (:s, :d, :t, :tva)"),
                        {{"s", statut}, {"d", date.isEmpty() ? QVariant() : QVariant(date)}, {"t", total},
                         {"tva", tva ? QVariant(*tva) : QVariant()}});
        return lireEntier(base().requete(QStringLiteral("SELECT MAX(id) AS id FROM ventes")).first().valeur(u"id"));
    }
    // Its amount, margin and margin rate follow the quantity; the rate is null below one unit.
    qint64 ligne(qint64 venteId, std::optional<qint64> produit, double quantite)
    {
        // A quantity of 2 gives an amount of 240.5, a margin of 4 and a rate of 3. Without a
        // product the line belongs to the sale but to no product's last sale day.
        base().executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge, tauxMarge) "
                                       "VALUES (:v, :p, :q, :q * 120.25, :q * 2, IF(:q < 1, NULL, :q * 1.5))"),
                        {{"v", venteId}, {"p", produit ? QVariant(*produit) : QVariant()}, {"q", quantite}});
        return lireEntier(base().requete(QStringLiteral("SELECT MAX(id) AS id FROM ventedetails")).first().valeur(u"id"));
    }

    // One string per row, its fields joined by '|', with NULL spelled out so that it differs from
    // an empty value or a zero. Rows are compared by position, so a query returning several needs
    // an ORDER BY.
    static QStringList lire(const QString& sql)
    {
        QStringList r;
        for (const Ligne& l : base().requete(sql)) {
            QStringList champs;
            for (int i = 0; i < l.taille(); ++i)
                champs << l.valeurA(i).value_or(QStringLiteral("NULL"));
            r << champs.join(u'|');
        }
        return r;
    }

    // Each kept figure against the sales, as text.
    void verifierCumuls(const std::string& etape, bool sansEcriture = false)
    {
        // The product-day lines are left to `suivi_`; the queries below compare the day totals and
        // the last sale days.
        suivi_->verifier(etape, sansEcriture);
        // The one definition of a counted sale, used by both recomputed sides: validated, not
        // soft-deleted and dated.
        const QString comptee = QStringLiteral("v.statut = 'valide' AND v.deleted_at IS NULL AND v.dateValidation IS NOT NULL");
        // A day whose sales have all left may keep rows that add up to zero, while the recomputed
        // side has no row for it; HAVING drops such days. A day with a counted sale has a count of
        // at least 1 and stays. A null VAT counts as 0.
        EXPECT_EQ(lire(QStringLiteral("SELECT jour, SUM(montant), SUM(tva), SUM(nombre) FROM ventes_totaux_jours_noeuds GROUP BY jour "
                                      "HAVING SUM(nombre) <> 0 OR SUM(montant) <> 0 OR SUM(tva) <> 0 ORDER BY jour")),
                  lire(QStringLiteral("SELECT DATE(v.dateValidation), SUM(v.totalVente), SUM(COALESCE(v.tva, 0)), COUNT(*) FROM ventes v WHERE ") + comptee
                       + QStringLiteral(" GROUP BY DATE(v.dateValidation) ORDER BY 1")))
            << etape;
        // Every product has its row, NULL while it has no counted sale.
        EXPECT_EQ(lire(QStringLiteral("SELECT p.id, MAX(x.jour) FROM produits p JOIN produits_dernieres_ventes_noeuds x ON x.produit_id = p.id "
                                      "GROUP BY p.id ORDER BY p.id")),
                  lire(QStringLiteral("SELECT p.id, (SELECT MAX(DATE(v.dateValidation)) FROM ventedetails d JOIN ventes v ON v.id = d.vente_id "
                                      "WHERE d.produit_id = p.id AND ")
                       + comptee + QStringLiteral(") FROM produits p ORDER BY p.id")))
            << etape;
    }

    QList<qint64> produits_;
    // Optional because it needs the open database, so it can only be built in SetUp.
    std::optional<SuiviProduitsJours> suivi_;
};

// The steps form one story: each starts from the rows the previous one left, so they cannot be
// reordered or run alone. Checks inside a step catch an error that its second half would undo.
TEST_F(CumulsVentesTest, ChaqueEcritureGardeLesCumulsExacts)
{
    const qint64 a = produits_[0], b = produits_[1], c = produits_[2];
    // Set by the early steps and read by the later ones through the captures by reference.
    qint64 v1 = 0, v2 = 0, v3 = 0, l1 = 0, l2 = 0;
    const auto x = [&](const char* sql, QVariantMap p = {}) { base().executer(QString::fromUtf8(sql), p); };
    struct Etape {
        const char* nom;
        std::function<void()> faire;
        bool sansEcriture = false;
    };
    const std::vector<Etape> etapes{
        {"sale in progress with lines", [&] {
             // Neither validated nor dated, so these three lines must count nowhere until the next
             // step.
             v1 = vente(QStringLiteral("encours"), {}, 1500, 228.81);
             l1 = ligne(v1, a, 2);
             ligne(v1, b, 1.5);
             ligne(v1, std::nullopt, 1);
         }},
        {"validated", [&] { x("UPDATE ventes SET statut = 'valide', dateValidation = '2026-03-05 08:12:00' WHERE id = :v", {{"v", v1}}); }},
        {"valid sale written whole, lines after", [&] {
             // The last second of v1's day: 2026-03-05 now holds two sales, 1500 + 200.25 =
             // 1700.25, and the null VAT adds nothing to 228.81.
             v2 = vente(QStringLiteral("valide"), QStringLiteral("2026-03-05 23:59:59"), 200.25, std::nullopt);
             l2 = ligne(v2, a, 1);
             ligne(v2, c, 4);
         }},
        {"line quantity, product and sale changed", [&] {
             // Each statement changes one key or figure: l1's quantity goes from 2 to 5 with its
             // amount untouched, l2 passes from product a to b, then from v2 to v3, which is on
             // another day.
             x("UPDATE ventedetails SET quantiteVendue = 5 WHERE id = :l", {{"l", l1}});
             x("UPDATE ventedetails SET produit_id = :p WHERE id = :l", {{"p", b}, {"l", l2}});
             v3 = vente(QStringLiteral("valide"), QStringLiteral("2026-01-10 10:00:00"), 80);
             x("UPDATE ventedetails SET vente_id = :v WHERE id = :l", {{"v", v3}, {"l", l2}});
         }},
        {"line updated without a counted change", [&] { x("UPDATE ventedetails SET statut = 'valide', prixUnitaire = 3 WHERE vente_id = :v", {{"v", v1}}); },
         true},
        {"a line's amount, margin and margin rate changed on a valid sale", [&] {
             x("UPDATE ventedetails SET totalGeneral = totalGeneral + 10.25 WHERE id = :l", {{"l", l1}});
             x("UPDATE ventedetails SET tauxMarge = 7.5 WHERE vente_id = :v AND tauxMarge IS NULL", {{"v", v1}});
             // The line without a product loses its margin and rate, so the sums also meet NULL in
             // these columns.
             x("UPDATE ventedetails SET marge = NULL, tauxMarge = NULL WHERE vente_id = :v AND produit_id IS NULL", {{"v", v1}});
         }},
        {"a second line of a product added, then removed", [&] {
             const qint64 l = ligne(v1, a, 3);
             verifierCumuls("second line added");
             x("DELETE FROM ventedetails WHERE id = :l", {{"l", l}});
         }},
        {"two lines of a product in one statement, then removed in one", [&] {
             // Both lines of c arrive in one statement, so the second must add to what the first
             // has just written.
             x("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral) VALUES (:v, :p, 1, 10), (:v, :p, 2, 20), (:v, NULL, 1, 5)",
               {{"v", v1}, {"p", c}});
             verifierCumuls("added");
             // No other line of v1 has one of these three amounts, so only the lines just inserted
             // go.
             x("DELETE FROM ventedetails WHERE vente_id = :v AND totalGeneral IN (5, 10, 20)", {{"v", v1}});
         }},
        {"lines moved from one product to another, and to none", [&] {
             const qint64 l = ligne(v1, b, 2);
             verifierCumuls("second line of a product");
             // Both lines of b, of 1.5 and 2 units, move to c; the next update takes the one of 2
             // to a, where l1 already counts 5.
             x("UPDATE ventedetails SET produit_id = :p WHERE vente_id = :v AND produit_id = :b", {{"p", c}, {"v", v1}, {"b", b}});
             verifierCumuls("both lines of a product moved at once");
             x("UPDATE ventedetails SET produit_id = :p WHERE id = :l", {{"p", a}, {"l", l}});
             verifierCumuls("one of two lines moved");
             x("UPDATE ventedetails SET produit_id = NULL WHERE id = :l", {{"l", l}});
         }},
        {"total and day of a valid sale changed", [&] {
             x("UPDATE ventes SET totalVente = 1750.5 WHERE id = :v", {{"v", v1}});
             // Midnight exactly: the sale must fall on the 7th. Product c, also sold on the 5th
             // through v1, now has the 7th as its last day.
             x("UPDATE ventes SET dateValidation = '2026-03-07 00:00:00' WHERE id = :v", {{"v", v2}});
         }},
        {"VAT alone changed, and set where it was null", [&] {
             // Flagged `sansEcriture` although the day totals do change: the flag is handed to
             // `suivi_` alone.
             x("UPDATE ventes SET tva = 30.55 WHERE id = :v", {{"v", v1}});
             x("UPDATE ventes SET tva = 12.5 WHERE id = :v", {{"v", v2}});
         }, true},
        {"time changed within the day", [&] { x("UPDATE ventes SET dateValidation = '2026-03-07 18:00:00' WHERE id = :v", {{"v", v2}}); }, true},
        {"cancelled", [&] { x("UPDATE ventes SET statut = 'vente annulée' WHERE id = :v", {{"v", v2}}); }},
        {"deleted then restored", [&] {
             // v3 holds the only counted line of b, so b's last sale day must become NULL, then
             // return to 2026-01-10.
             x("UPDATE ventes SET deleted_at = NOW() WHERE id = :v", {{"v", v3}});
             verifierCumuls("deleted");
             x("UPDATE ventes SET deleted_at = NULL WHERE id = :v", {{"v", v3}});
         }},
        {"line removed", [&] { x("DELETE FROM ventedetails WHERE id = :l", {{"l", l1}}); }},
        {"valid sale removed before its lines", [&] {
             // With the sale gone first, its figures must leave at that point, and deleting the
             // lines afterwards must not take them off twice.
             x("DELETE FROM ventes WHERE id = :v", {{"v", v3}});
             x("DELETE FROM ventedetails WHERE vente_id = :v", {{"v", v3}});
         }},
        {"valid sale removed after its lines", [&] {
             // The opposite order: the lines take the product figures with them, while the day
             // total holds until the sale itself goes.
             x("DELETE FROM ventedetails WHERE vente_id = :v", {{"v", v1}});
             x("DELETE FROM ventes WHERE id = :v", {{"v", v1}});
         }},
    };
    for (const Etape& e : etapes) {
        e.faire();
        verifierCumuls(e.nom, e.sansEcriture);
    }
    // Nothing counted is left: every kept row is gone or zero.
    EXPECT_TRUE(lire(QStringLiteral("SELECT * FROM ventes_produits_jours_noeuds")).isEmpty());
    // The rows themselves stay, one or more per product, with a NULL day.
    EXPECT_EQ(lire(QStringLiteral("SELECT COUNT(*) FROM produits_dernieres_ventes_noeuds WHERE jour IS NOT NULL")), QStringList{QStringLiteral("0")});
}

// Several sales of one product on one day, then the latest day cancelled:
// the last sale day goes back to the day before, not to nothing.
TEST_F(CumulsVentesTest, DerniereVenteReculeQuandLeDernierJourEstAnnule)
{
    const qint64 a = produits_[0];
    const qint64 ancienne = vente(QStringLiteral("valide"), QStringLiteral("2026-02-01 09:00:00"), 10);
    ligne(ancienne, a, 1);
    QList<qint64> recentes;
    for (int i = 0; i < 3; ++i) {
        // The three sales fall at 10:00, 11:00 and 12:00 of the same day.
        recentes << vente(QStringLiteral("valide"), QStringLiteral("2026-02-20 1%1:00:00").arg(i), 10);
        ligne(recentes.last(), a, 1);
    }
    const auto derniere = [&] { return lire(QStringLiteral("SELECT MAX(jour) FROM produits_dernieres_ventes_noeuds WHERE produit_id = %1").arg(a)); };
    EXPECT_EQ(derniere(), QStringList{QStringLiteral("2026-02-20")});
    // Two sales still count on the 20th, so cancelling one must not move the day back.
    base().executer(QStringLiteral("UPDATE ventes SET statut = 'annulee' WHERE id = :v"), {{"v", recentes[0]}});
    EXPECT_EQ(derniere(), QStringList{QStringLiteral("2026-02-20")});
    // The last two leave in one statement: while the first row is handled the other may still
    // count, and only after both must the day fall back to 2026-02-01.
    base().executer(QStringLiteral("UPDATE ventes SET statut = 'annulee' WHERE id IN (:a, :b)"), {{"a", recentes[1]}, {"b", recentes[2]}});
    EXPECT_EQ(derniere(), QStringList{QStringLiteral("2026-02-01")});
    verifierCumuls("after cancellations");
}

} // namespace
