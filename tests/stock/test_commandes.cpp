/*
 * Runs the ordering service against the test database, from the quantity proposed for a product
 * short of stock to an order's validation, delivery and deletion. The second test is one long
 * chain: the order, its line and its note are passed from step to step, and each status checked
 * depends on the calls before it. Refusals are compared by their exact message, and what was
 * written is read back in SQL. The last test races validation or deletion against additions to the
 * same order and checks the state left behind.
 */
#include "stock/base_stock_test.h"

namespace {

class CommandesTest : public BaseStockTest {};

TEST_F(CommandesTest, QuantitesACommanderDuStockCritique)
{
    // The expected quantity is the threshold less the stock, rounded up and never under 1. So 10 -
    // 2.5 = 7.5 gives 8, 0 - (-4) gives 4, while 10 - 10 = 0 and 10 - 12 = -2 both give 1, as do
    // two NULLs.
    const QList<std::tuple<std::optional<QString>, std::optional<QString>, qint64>> cas{
        {"3", "10", 7}, {"10", "10", 1}, {"2.5", "10", 8}, {"-4", "0", 4}, {std::nullopt, std::nullopt, 1}, {"12", "10", 1}};
    for (const auto& [stock, seuil, attendu] : cas)
        EXPECT_EQ(quantiteACommander(stock, seuil), attendu) << stock.value_or("NULL").toStdString();

    // One product for each side of the rule: 'a' sits exactly on its threshold and counts as
    // critical, 'b' has no threshold but nothing in stock and counts too, 'c' has no threshold and
    // 11 in stock and doesn't, and 'd' is below its threshold but is left out by its status.
    base().executer("INSERT INTO produits (libelle, statut, quantitestock, quantitealerte) VALUES ('a', 'ac', 10, 10), "
                    "('b', 'ac', 0, NULL), ('c', 'ac', 11, NULL), ('d', 'desc', 0, 5)");
    QStringList critiques;
    for (const ProduitCommandable& p : commandes().listerProduitsCommandables(true))
        critiques << p.libelle;
    EXPECT_EQ(critiques, QStringList({"a", "b"}));

    const qint64 f = fournisseur();
    const qint64 a = lireEntier(texte("SELECT id FROM produits WHERE libelle = 'a'"));
    // The same product given twice makes one line, hence "1 produit(s)" in the message.
    const auto [id, message] = commandes().creerCommandeStockCritique(f, {a, a});
    EXPECT_EQ(message, QStringLiteral("Commande CMD%1 créée avec 1 produit(s).").arg(id));
    // The valid product comes first in this list, so an order could have been started before
    // 999999 is found missing. The count of 1 below shows that the refusal leaves no partial
    // order.
    EXPECT_EQ(refus([&] { commandes().creerCommandeStockCritique(f, {a, 999999}); }), "Produit introuvable (n° 999999).");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM commandes"), "1");
}

// The queries on commandes without a WHERE rely on the refused cases writing nothing and on the
// first order being alone in its table; once the second order exists, they name it by id.
TEST_F(CommandesTest, CycleDeLaCommandeJusquAuBonDeLivraison)
{
    // The comment's limit applies to the text as typed: 1000 letters and a space make 1001
    // characters and are refused, although trimming would bring them back to 1000. The accepted
    // order further down has 998 letters and two spaces, exactly 1000.
    const QList<QPair<std::function<void()>, QString>> cas{
        {[] { commandes().creerCommande({}, " ", fournisseur()); }, "La date de commande est obligatoire."},
        {[] { commandes().creerCommande({}, "2024-02-30", fournisseur()); }, "La date de commande n'est pas valide."},
        {[] { commandes().creerCommande({}, "2024-02-01", std::nullopt); }, "Le fournisseur est obligatoire."},
        {[] { commandes().creerCommande(QString(1000, u'c') + " ", "2024-02-01", fournisseur()); },
         "Le commentaire est trop long (1000 caractères maximum)."},
        {[] { commandes().creerCommande({}, "2024-02-01", 999999); }, "Le fournisseur sélectionné est invalide."},
    };
    for (const auto& [action, message] : cas)
        EXPECT_EQ(refus(action), message);

    const qint64 f = fournisseur();
    // Prices with decimals show where rounding happens. Three units give 3 × 100.4 = 301.2, kept
    // as 301, and 3 × 118.5 = 355.5, kept as 356, while the unit price is stored as 100: the
    // totals come from the exact price, not from the rounded one.
    const qint64 p = produit(0, 0, "Lait", 100.4, 118.5);
    const auto [c, message] = commandes().creerCommande(" " + QString(998, u'c') + " ", "2024-02-01", f);
    EXPECT_EQ(message, QStringLiteral("Commande CMD%1 créée.").arg(c));
    commandes().ajouterProduit(c, p, 3);
    EXPECT_EQ(texte("SELECT CONCAT(puAchatHT, '/', totalHT, '/', totalTTC) FROM commande_details"), "100/301/356");
    // Adding a product the order already holds raises its line from 3 to 4 instead of making a
    // second one.
    commandes().ajouterProduit(c, p, 1);
    const LigneCommande l = commandes().listerLignes(c).first();
    EXPECT_EQ(l.quantite, 4);
    // Changing a quantity works from rounded unit prices: 3 × 100 = 300 and 3 × 119 = 357, not the
    // 301 and 356 that the same 3 units gave when they were added.
    EXPECT_EQ(commandes().changerQuantiteLigne(l, 3), "Quantité mise à jour.");
    EXPECT_EQ(texte("SELECT CONCAT(totalHT, '/', totalTTC) FROM commande_details"), "300/357");
    EXPECT_EQ(refus([&] { commandes().ajouterProduit(c, p, 0); }), "La quantité doit être un entier supérieur ou égal à 1.");
    EXPECT_EQ(commandes().validerCommande(c), "Commande validée.");
    // The last digit is the result of the date comparison: validation replaces the 2024-02-01
    // entered above with the current date. The text reads as "valide", "300/357", then 1 for true.
    EXPECT_EQ(texte("SELECT CONCAT(statut, totaCommandeHT, '/', totaCommandeTTC, dateCommande = CURDATE()) FROM commandes"),
              "valide300/3571");
    // The line was read before validation, so the refusals can't come from that copy and must rest
    // on the order's state in the database. A second validation is refused like a change.
    for (const auto& action : QList<std::function<void()>>{[&] { commandes().ajouterProduit(c, p, 1); },
                                                             [&] { commandes().changerQuantiteLigne(l, 2); },
                                                             [&] { commandes().retirerLigne(l); },
                                                             [&] { commandes().validerCommande(c); }})
        EXPECT_EQ(refus(action), "Cette commande est déjà validée : elle ne peut plus être modifiée.");
    ASSERT_EQ(bons().listerCommandesValidees().size(), 1);

    // Two workstations make a note of one order: one note.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
        ServiceBonsLivraison(bd).creer(c, {}, aujourdhui(), f, "F-CMD");
        return QString();
    });
    // Either workstation may win, so the results are sorted: the winner's empty string comes
    // first.
    r.sort();
    EXPECT_EQ(r, QStringList({"", "Cette commande n'est pas disponible pour un bon de livraison."}));
    EXPECT_EQ(texte("SELECT statut FROM commandes"), "encoursbl");
    const qint64 b = lireEntier(texte("SELECT id FROM bonlivraisons"));
    // The note copies the ordered quantity and total to its purchase line, but leaves the
    // delivered quantity NULL until the lines are recorded.
    EXPECT_EQ(texte("SELECT CONCAT(ROUND(quantiteCommandee), '/', ROUND(totalHT), '/', COALESCE(quantiteLivree, 'NULL')) FROM achats"),
              "3/300/NULL");
    // The delivered quantity must be recorded before the note is validated. With 3 delivered of 3
    // ordered the order becomes "livree", and cancelling the note takes it back to "valide".
    const LigneBonLivraison lb = bons().listerLignes(b).first();
    bons().enregistrerLignes(b, {{lb.id, 3, 100, {}, "2030-01-01"}});
    bons().valider(b);
    EXPECT_EQ(texte("SELECT statut FROM commandes"), "livree");
    bons().annuler(b);
    EXPECT_EQ(texte("SELECT statut FROM commandes"), "valide");
    // The cancelled note still counts as a reference and blocks the deletion.
    EXPECT_EQ(refus([&] { commandes().supprimerCommande(c); }),
              "Suppression impossible : 1 bon(s) de livraison existent déjà pour cette commande.");

    // Deleting a note in progress recomputes its order.
    const auto [c2, m2] = commandes().creerCommande({}, "2024-02-01", f);
    commandes().ajouterProduit(c2, p, 1);
    commandes().validerCommande(c2);
    bons().creer(c2, {}, aujourdhui(), f, "F-2");
    bons().supprimer(lireEntier(texte("SELECT id FROM bonlivraisons WHERE numbl = 'F-2'")));
    EXPECT_EQ(texte("SELECT statut FROM commandes WHERE id = :c", {{"c", c2}}), "valide");
    // A purchase that names the order keeps it; its own lines go with it.
    base().executer("INSERT INTO achats (commande_id) VALUES (:c)", {{"c", c2}});
    // The note is gone by now, so the purchase inserted by hand falls under the message for other
    // records, not the one for delivery notes.
    EXPECT_EQ(refus([&] { commandes().supprimerCommande(c2); }), "Suppression impossible : 1 autre(s) enregistrement(s) y font référence.");
    base().executer("DELETE FROM achats WHERE commande_id = :c", {{"c", c2}});
    EXPECT_EQ(commandes().supprimerCommande(c2), "Commande supprimée.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM commande_details WHERE commande_id = :c", {{"c", c2}}), "0");
}

// An order validated or deleted while products are added to it (on other
// nodes of a cluster): a validated order counts every line it holds and holds
// none still open; a deleted one leaves no line behind.
TEST_F(CommandesTest, CommandeValideeOuSupprimeePendantDesAjouts)
{
    const qint64 f = fournisseur();
    const QList<qint64> produits{produit(0, 0, "Riz"), produit(0, 0, "Sucre"), produit(0, 0, "Huile")};
    // Even rounds validate the order and odd ones delete it, so each race is run twice.
    for (int tour = 0; tour < 4; ++tour) {
        const bool valider = tour % 2 == 0;
        const qint64 c = commandes().creerCommande({}, "2024-02-01", f).first;
        commandes().ajouterProduit(c, produits.first(), 1);
        // Workstation 0 validates or deletes while 1 and 2 add a product each. The two products
        // differ, so the additions never meet on one line and compete only with workstation 0.
        const QStringList r = course(3, [&](BaseDonnees& bd, int i) {
            ServiceCommandes s(bd);
            if (i > 0)
                s.ajouterProduit(c, produits.at(i), 2);
            else if (valider)
                s.validerCommande(c);
            else
                s.supprimerCommande(c);
        });
        for (const QString& e : r)
            EXPECT_TRUE(e.isEmpty() || e == "Cette commande est déjà validée : elle ne peut plus être modifiée." || e == "Commande introuvable.")
                << e.toStdString();
        // The first result is that of workstation 0: an addition may lose the race, the validation
        // or deletion may not.
        EXPECT_TRUE(r.first().isEmpty()) << r.first().toStdString();
        const QVariantMap p{{"c", c}};
        if (valider) {
            // Gives "1/0" when the order's total equals the sum of its lines and no line has
            // another status than 'valide'. An addition that slipped in after the total was
            // computed would break one or the other.
            EXPECT_EQ(texte("SELECT CONCAT(totaCommandeHT = (SELECT SUM(totalHT) FROM commande_details WHERE commande_id = :c), '/', "
                            "(SELECT COUNT(*) FROM commande_details WHERE commande_id = :c AND statut <> 'valide')) FROM commandes "
                            "WHERE id = :c", p),
                      "1/0")
                << "tour " << tour << " : " << r.join(" | ").toStdString();
        } else {
            EXPECT_EQ(texte("SELECT COUNT(*) FROM commande_details WHERE commande_id = :c", p), "0")
                << "tour " << tour << " : " << r.join(" | ").toStdString();
        }
    }
}

} // namespace
