/*
 * Exercises the life of supplier delivery notes against a real database: creation, line entry,
 * validation, cancellation and deletion. A test typically makes a supplier and products with the
 * fixture's helpers, drives the service through bons(), then reads the tables back with raw SQL,
 * so what is checked is what was stored and not only what was returned. Refusals are compared by
 * their exact French message or its beginning, an empty string meaning the call went through. The
 * concurrent tests build a separate service on the connection handed to each workstation, and
 * accept any winner as long as stock, movements and totals agree afterwards.
 */
#include "stock/base_stock_test.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"
#include "support/montants_hostiles.h"

#include <thread>

namespace {

class BonsLivraisonTest : public BaseStockTest {};

// Each case seeds at most one note, then reads the code given to the next: the number after the
// prefix grows by one, keeps four digits at least and widens when needed (BL9999 gives BL10000). A
// code that does not fit the pattern, such as XX, counts for nothing and numbering starts at
// BL0001.
TEST_F(BonsLivraisonTest, CodesSuiventLePlusGrandNumeroEtNeReviennentJamais)
{
    const qint64 f = fournisseur();
    const QList<QPair<QString, QString>> cas{{"", "BL0001"}, {"BL0099", "BL0100"}, {"BL9999", "BL10000"}, {"XX", "BL0001"}};
    for (const auto& [dernier, attendu] : cas) {
        // Notes and counters are both emptied, otherwise the number reached by the previous case
        // would carry over into this one.
        base().executer("DELETE FROM bonlivraisons");
        base().executer("DELETE FROM compteurs_achats");
        if (!dernier.isEmpty())
            inserer("INSERT INTO bonlivraisons (numbl, codeBL, fournisseur_id, statut) VALUES ('ancien', :c, :f, 'valide')",
                    {{"c", dernier}, {"f", f}});
        // The number is typed with spaces around it; the next query finds it as N-1, which shows
        // it is trimmed before being stored.
        EXPECT_EQ(bons().creer(std::nullopt, {}, aujourdhui(), f, "  N-1  "), "Facture (BL) créée.");
        EXPECT_EQ(texte("SELECT codeBL FROM bonlivraisons WHERE numbl = 'N-1'"), attendu) << dernier.toStdString();
    }
    // A deleted note's code is not given again.
    const qint64 dernier = lireEntier(texte("SELECT id FROM bonlivraisons WHERE numbl = 'N-1'"));
    // The last case left N-1 with BL0001. Once it is deleted no note carries a BL number, yet N-2
    // must get BL0002: the next code cannot come from the remaining notes alone.
    bons().supprimer(dernier);
    bons().creer(std::nullopt, {}, aujourdhui(), f, "N-2");
    EXPECT_EQ(texte("SELECT codeBL FROM bonlivraisons WHERE numbl = 'N-2'"), "BL0002");

    // Eight workstations at once: eight distinct codes.
    const QStringList r = course(8, [&](BaseDonnees& b, int i) {
        // Each workstation uses its own note number, so the duplicate check stays out of the way
        // and only the code allocation is contended.
        ServiceBonsLivraison(b).creer(std::nullopt, {}, aujourdhui(), f, QStringLiteral("P-%1").arg(i));
    });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'|').toStdString();
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT codeBL) FROM bonlivraisons WHERE numbl LIKE 'P-%'"), "8");
}

// Invalid input is refused with a message and leaves no row. Uniqueness of a note number is then
// narrowed down: it holds for one supplier within one year.
TEST_F(BonsLivraisonTest, CreationRefuseLesSaisiesInvalidesEtLesDoublons)
{
    const qint64 f = fournisseur();
    // The limits are probed one step beyond: 101 characters for the number, 1001 for the comment.
    // 2024-02-30 has the right shape but is no calendar day, so the date must be really parsed,
    // not just matched.
    const QList<QPair<std::function<void()>, QString>> cas{
        {[&] { bons().creer(std::nullopt, {}, aujourdhui(), f, "   "); }, "Le numéro de BL est obligatoire."},
        {[&] { bons().creer(std::nullopt, {}, aujourdhui(), f, QString(101, u'x')); }, "Le numéro de BL est trop long."},
        {[&] { bons().creer(std::nullopt, {}, "", f, "A"); }, "La date du BL est obligatoire."},
        {[&] { bons().creer(std::nullopt, {}, "2024-02-30", f, "A"); }, "La date du BL n'est pas valide."},
        {[&] { bons().creer(std::nullopt, QString(1001, u'c'), aujourdhui(), f, "A"); }, "Le commentaire est trop long."},
        {[&] { bons().creer(std::nullopt, {}, aujourdhui(), 999999, "A"); }, "Fournisseur introuvable."},
        {[&] { bons().creer(999999, {}, aujourdhui(), f, "A"); }, "Commande introuvable."},
    };
    for (const auto& [action, message] : cas)
        EXPECT_EQ(refus(action), message);
    // Counted once after all the refusals: a single one that wrote before failing would show here.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM bonlivraisons"), "0");

    // The same awkward text goes in as number and as comment, and the query below counts the rows
    // where both came back equal. The order id 0 is accepted here while 999999 was refused: zero
    // stands for no order.
    for (const QString& hostile : textesHostiles().mid(0, 4))
        bons().creer(0, hostile, aujourdhui(), f, hostile);
    EXPECT_EQ(texte("SELECT COUNT(*) FROM bonlivraisons WHERE numbl = commentaire"), "4");
    EXPECT_EQ(refus([&] { bons().creer(std::nullopt, {}, aujourdhui(), f, textesHostiles().first()); }),
              "Ce numéro de BL existe déjà pour ce fournisseur.");
    // The same number is free again for another supplier; the empty string means nothing was
    // refused.
    EXPECT_EQ(refus([&] { bons().creer(std::nullopt, {}, aujourdhui(), fournisseur("Autre"), textesHostiles().first()); }), "");
    // A note dated 1 June of last year does not block the same number for the same supplier today.
    bons().creer(std::nullopt, {}, QStringLiteral("%1-06-01").arg(annee() - 1), f, "ANCIEN");
    EXPECT_EQ(refus([&] { bons().creer(std::nullopt, {}, aujourdhui(), f, "ANCIEN"); }), "");

    // With nobody logged in, an otherwise valid creation is refused for lack of rights.
    deconnecter();
    EXPECT_EQ(refus([&] { bons().creer(std::nullopt, {}, aujourdhui(), f, "Z"); }), refusDroit);
}

// The product keeps the exact average; a cancelled note gives the earlier one
// back. Each movement names its store by id as well as by code.
TEST_F(BonsLivraisonTest, CoutMoyenNonArrondiEtMouvementsDuMagasin)
{
    const qint64 societe = inserer("INSERT INTO societes (code) VALUES ('SOCX')");
    const qint64 magasin = inserer("INSERT INTO magasins (societe_id, codeMagasin, NomMagasin) VALUES (:s, 'MAGX', 'Plateau')",
                                   {{"s", societe}});
    const qint64 f = fournisseur();
    const qint64 p = produit(0, 0);
    const auto cmup = [&] { return texte("SELECT cmup FROM produits WHERE id = :p", {{"p", p}}); };
    // 3 at 10.00 and 3 at 10.01 make 60.03 over 6, so 10.005; 6 more at 10.00 make 120.03 over 12,
    // so 10.0025. Cancelling the second note takes out 30.03 and leaves 90 over 9, exactly 10. A
    // cost rounded to cents along the way would not come back to 10.
    bonValide(f, {{p, 3, 10.00}});
    const qint64 b2 = bonValide(f, {{p, 3, 10.01}});
    EXPECT_EQ(cmup(), "10.0050000000");
    bonValide(f, {{p, 6, 10.00}});
    EXPECT_EQ(cmup(), "10.0025000000");
    bons().annuler(b2);
    EXPECT_EQ(cmup(), "10.0000000000");
    // Three receipts and one cancellation make four movements; the SUM counts those carrying both
    // the id and the code of the store, so 4/4 means none lacks either.
    EXPECT_EQ(texte("SELECT CONCAT(COUNT(*), '/', SUM(magasin_id = :m AND code_magasin = 'MAGX')) FROM mouvements WHERE produit_id = :p",
                    {{"p", p}, {"m", magasin}}),
              "4/4");
    // The store goes first because it refers to the company.
    base().executer("DELETE FROM magasins WHERE id = :m", {{"m", magasin}});
    base().executer("DELETE FROM societes WHERE id = :s", {{"s", societe}});
}

// Follows one product through two receipts and their cancellation, then the cases where the
// weighted average does not apply: a stock below zero and a line of zero units.
TEST_F(BonsLivraisonTest, ValidationEtAnnulationSuiventLeCoutMoyen)
{
    const qint64 f = fournisseur();
    const qint64 p = produit(0, 0);
    const qint64 b1 = bonValide(f, {{p, 10, 500}});
    EXPECT_EQ(stock(p), "10 @ 500");
    const qint64 b2 = bonValide(f, {{p, 10, 600}});
    // 10 at 500 and 10 at 600 are worth 11000 for 20 units, hence 550. Cancelling the second note
    // removes 6000 and leaves 5000 for 10, back to 500.
    EXPECT_EQ(stock(p), "20 @ 550");
    // Each receipt records the stock before and after it and the cost it resulted in, so the
    // second one shows 550 and not its purchase price of 600.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(ROUND(quantiteAvant), '>', ROUND(quantiteApres), '@', ROUND(cmup)) ORDER BY id) "
                    "FROM mouvements WHERE produit_id = :p AND typeMouvement = 'ES_bl/facture'",
                    {{"p", p}}),
              "0>10@500,10>20@550");
    EXPECT_EQ(bons().annuler(b2).message, QStringLiteral("Bon de livraison %1 annulé avec succès")
                                                 .arg(texte("SELECT numbl FROM bonlivraisons WHERE id = :b", {{"b", b2}})));
    EXPECT_EQ(stock(p), "10 @ 500");
    // Cancelling adds a movement of -10 ending at 10 instead of erasing the receipt, so the
    // history stays complete.
    EXPECT_EQ(texte("SELECT CONCAT(ROUND(quantiteMouv), '/', ROUND(quantiteApres)) FROM mouvements WHERE typeMouvement = "
                    "'Annulation BL'"),
              "-10/10");
    bons().annuler(b1);
    EXPECT_EQ(stock(p), "0 @ 0");
    // Cancelled is a final state: the note can be neither cancelled twice, nor validated again,
    // nor given new lines.
    EXPECT_EQ(refus([&] { bons().annuler(b1); }), "Ce bon de livraison est déjà annulé");
    EXPECT_EQ(refus([&] { bons().valider(b1); }), "Ce bon de livraison est annulé.");
    EXPECT_EQ(refus([&] { bons().ajouterLigne(b1, "2030-01-01", p, 1); }), "Ce bon de livraison est annulé.");

    // A negative stock grows without moving the cost.
    const qint64 n = produit(-5, 400, "Huile");
    // Receiving 3 on a stock of -5 gives -2, and the cost stays at 400 although the note's price
    // is 600.
    bonValide(f, {{n, 3, 600}});
    EXPECT_EQ(stock(n), "-2 @ 400");

    // A zero-quantity line becomes an empty batch, without movement.
    const qint64 z = produit(4, 100, "Sel");
    const qint64 bz = bonValide(f, {{z, 0, 100}});
    EXPECT_EQ(stock(z), "4 @ 100");
    EXPECT_EQ(texte("SELECT CONCAT(statut, ROUND(quantiteReste)) FROM achats WHERE bonlivraison_id = :b", {{"b", bz}}), "valide0");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM mouvements WHERE produit_id = :p", {{"p", z}}), "0");
}

// Takes one note from its first line to its cancellation, checking the amounts at each step and
// the accounting entry at the end.
TEST_F(BonsLivraisonTest, LignesTotauxEtEcritureAchat)
{
    const qint64 f = fournisseur();
    const qint64 a = produit(0, 0, "A", 1000, 0, 18);
    const qint64 b = produit(0, 0, "B", 0, 0, 0);
    const qint64 bon = bonEnCours(f, {});
    // The line takes its price and rate from the product: 1000 before tax at 18 % is 1180 a unit,
    // so 2 units carry 360 of VAT and total 2360.
    EXPECT_EQ(bons().ajouterLigne(bon, "2030-01-01", a, 2), "Article ajouté au BL.");
    EXPECT_EQ(texte("SELECT CONCAT(ROUND(puAchatTTC), '/', ROUND(valeurTVA), '/', ROUND(totalTTC)) FROM achats WHERE produit_id = :p",
                    {{"p", a}}),
              "1180/360/2360");
    // Adding a product already on the note raises its line to 3 units and VAT to 540 instead of
    // creating a second line. The expiry date first given is kept, the new one is ignored.
    EXPECT_EQ(bons().ajouterLigne(bon, "2031-05-05", a, 1), "Quantité mise à jour pour ce produit.");
    EXPECT_EQ(texte("SELECT CONCAT(ROUND(quantiteLivree), '/', datePeremption, '/', ROUND(valeurTVA)) FROM achats WHERE produit_id = :p",
                    {{"p", a}}),
              "3/2030-01-01/540");
    bons().ajouterLigne(bon, "2030-01-01", b, 1);
    const QList<LigneBonLivraison> lignes = bons().listerLignes(bon);
    // Fatal on purpose: the lines are indexed just below, which is invalid if fewer than two came
    // back.
    ASSERT_EQ(lignes.size(), 2);
    const QList<QPair<QList<SaisieLigneBonLivraison>, QString>> refus_{
        {{}, "Aucune donnée valide à mettre à jour."},
        {{{lignes[0].id, -1, 10, {}, "2030-01-01"}}, "La quantité ne peut pas être négative."},
        {{{lignes[0].id, 1, -10, {}, "2030-01-01"}}, "Le prix d'achat ne peut pas être négatif."},
        {{{lignes[0].id, 1, 10, {}, ""}}, "Date de péremption invalide."},
        {{{lignes[0].id, 1, 10, {}, "2030-02-30"}}, "Date de péremption invalide."},
    };
    for (const auto& [saisies, message] : refus_)
        EXPECT_EQ(refus([&] { bons().enregistrerLignes(bon, saisies); }), message);
    // A line id is accepted only through the note it belongs to, so saving cannot reach into
    // another note.
    const qint64 autre = bonEnCours(f, {{b, 1, 1}});
    EXPECT_EQ(refus([&] { bons().enregistrerLignes(autre, {{lignes[0].id, 1, 10, {}, "2030-01-01"}}); }),
              QStringLiteral("L'article %1 n'appartient pas à ce BL.").arg(lignes[0].id));

    // 1000 × 1.18 + 54.5: the note's TTC 1234.5 is written 1235; the VAT follows the totals.
    bons().enregistrerLignes(bon, {{lignes[0].id, 1, 1000, {}, "2030-01-01"}, {lignes[1].id, 1, 54.5, {}, "2030-01-01 08:00"}});
    // Only the first product is taxed: 18 % of 1000 is 180, the second being at rate 0. The amount
    // before tax, 1054.5, is written 1055, and 1055 + 180 gives the 1235 expected for the note, so
    // the rounded figures still add up.
    EXPECT_EQ(texte("SELECT ROUND(SUM(valeurTVA)) FROM achats WHERE bonlivraison_id = :b", {{"b", bon}}), "180");
    const ResultatBonLivraison r = bons().valider(bon);
    EXPECT_EQ(r.message, "BL validé avec succès.");
    EXPECT_FALSE(r.avertissement.has_value());
    EXPECT_EQ(texte("SELECT CONCAT(statut, ' ', ROUND(montantHT), ' ', ROUND(montantTTC)) FROM bonlivraisons WHERE id = :b",
                    {{"b", bon}}),
              "valide 1055 1235");
    EXPECT_FALSE(lignesDocument("Achat", bon).isEmpty());
    // Once validated the note is frozen: no second validation, no line removed, no deletion.
    // Cancelling is the way back.
    EXPECT_EQ(refus([&] { bons().valider(bon); }), "Ce BL est déjà validé.");
    EXPECT_EQ(refus([&] { bons().supprimerLigne(lignes[0].id); }), "Impossible de supprimer un article d'un BL validé.");
    EXPECT_EQ(refus([&] { bons().supprimer(bon); }), "Impossible de supprimer un BL validé.");

    // The cancellation reverses the entry.
    bons().annuler(bon);
    // After the cancellation the document holds the original lines and their reversals, so the
    // reversals must be exactly half of them: one for each original line.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables WHERE libelle LIKE 'Annulation BL %'"),
              QString::number(lignesDocument("Achat", bon).size() / 2));
}

// A product's rate is read as at the tills: 0 is exempt, no rate takes the default rate (18), on adding a line and
// on saving the typed prices alike.
TEST_F(BonsLivraisonTest, TvaDesLignesAuTauxDuProduit)
{
    const qint64 f = fournisseur();
    const qint64 exonere = produit(0, 0, "Exonéré", 1000, 1000, 0);
    const qint64 normal = produit(0, 0, "Normal", 1000, 1180, 18);
    const qint64 sansTaux = produit(0, 0, "Sans taux", 1000, 1180, 18);
    // The rate is blanked afterwards by SQL, to tell a missing rate from a rate of 0. Treating
    // both alike would either tax the exempt product or exempt this one.
    base().executer("UPDATE produits SET tva = NULL WHERE id = :p", {{"p", sansTaux}});
    const qint64 bon = bonEnCours(f, {});
    for (const qint64 p : {exonere, normal, sansTaux})
        bons().ajouterLigne(bon, "2030-01-01", p, 1);
    const auto tva = [&](qint64 p) {
        return texte("SELECT ROUND(valeurTVA) FROM achats WHERE bonlivraison_id = :b AND produit_id = :p", {{"b", bon}, {"p", p}});
    };
    const QList<QPair<qint64, QString>> attendu{{exonere, "0"}, {normal, "180"}, {sansTaux, "180"}};
    for (const auto& [p, v] : attendu)
        EXPECT_EQ(tva(p), v) << "ajout, produit " << p;
    QList<SaisieLigneBonLivraison> saisies;
    // Every line is retyped as 2 units at 1000, so the VAT doubles to 360 where the rate is 18 and
    // stays at 0 for the exempt product, whatever the order in which the lines are listed.
    for (const LigneBonLivraison& l : bons().listerLignes(bon))
        saisies.append({l.id, 2, 1000, std::nullopt, QStringLiteral("2030-01-01")});
    bons().enregistrerLignes(bon, saisies);
    const QList<QPair<qint64, QString>> attenduSaisi{{exonere, "0"}, {normal, "360"}, {sansTaux, "360"}};
    for (const auto& [p, v] : attenduSaisi)
        EXPECT_EQ(tva(p), v) << "saisie, produit " << p;
}

// Each case validates a fresh note of 10 units, creates one obstacle to its cancellation, then
// checks that the refusal changed neither the stock, nor the number of movements, nor the note's
// status.
TEST_F(BonsLivraisonTest, AnnulationRefuseeSansRienEcrire)
{
    const qint64 f = fournisseur();
    // One obstacle: its label in failure output, the change that sets it up, and the start of the
    // expected message. The ids are passed as arguments because the product and the note are made
    // anew for each case.
    struct Cas {
        const char* nom;
        std::function<void(qint64 bon, qint64 p)> preparer;
        QString debutMessage;
    };
    const QList<Cas> cas{
        {"vendu", [](qint64, qint64 p) {
             // Dated a minute ahead so that the sale clearly falls after the receipt being
             // cancelled.
             inserer("INSERT INTO mouvements (produit_id, typeMouvement, quantiteMouv, created_at) VALUES (:p, 'vente', -1, "
                     "NOW() + INTERVAL 1 MINUTE)",
                     {{"p", p}});
         },
         "Impossible d'annuler le bon de livraison F-"},
        {"stock court", [](qint64, qint64 p) { base().executer("UPDATE produits SET quantitestock = 4 WHERE id = :p", {{"p", p}}); },
         "Stock insuffisant pour annuler : Riz 5 kg (stock: 4, à retirer: 10); "},
        {"historique", [](qint64, qint64 p) {
             // The 12 units now in stock cover the 10 to take back, so the simple stock check
             // passes. But without the receipt, the loss of 8 comes before the later delivery of
             // 10, and the stock would have been negative in between.
             inserer("INSERT INTO mouvements (produit_id, typeMouvement, quantiteMouv, created_at) VALUES (:p, 'demarque', -8, "
                     "NOW() + INTERVAL 1 MINUTE), (:p, 'ES_bl/facture', 10, NOW() + INTERVAL 2 MINUTE)",
                     {{"p", p}});
             base().executer("UPDATE produits SET quantitestock = 12 WHERE id = :p", {{"p", p}});
         },
         "Impossible d'annuler le BL : le stock du produit \"Riz 5 kg\" serait devenu négatif le "},
        {"réglé", [](qint64 b, qint64) { base().executer("UPDATE bonlivraisons SET montant_paye = 100 WHERE id = :b", {{"b", b}}); },
         "Impossible d'annuler un BL déjà réglé : annulez d'abord ses règlements."},
    };
    for (const Cas& c : cas) {
        // The counts below cover the whole table, so movements of the previous case are cleared
        // first.
        base().executer("DELETE FROM mouvements");
        const qint64 p = produit();
        const qint64 b = bonValide(f, {{p, 10, 500}});
        c.preparer(b, p);
        // Taken after the obstacle is in place, so that the obstacle's own writes are not mistaken
        // for those of the refused cancellation.
        const QString avant = stock(p) + texte("SELECT COUNT(*) FROM mouvements");
        // Only the beginning is compared, since some messages go on with a note number or a date
        // that changes from run to run.
        EXPECT_TRUE(refus([&] { bons().annuler(b); }).startsWith(c.debutMessage)) << c.nom;
        EXPECT_EQ(stock(p) + texte("SELECT COUNT(*) FROM mouvements"), avant) << c.nom;
        EXPECT_EQ(texte("SELECT statut FROM bonlivraisons WHERE id = :b", {{"b", b}}), "valide") << c.nom;
    }
}

// Two races on one product: the same note validated twice at once, then a validation against a
// sale. Stock must move once for each operation, and the movements must form an unbroken chain.
TEST_F(BonsLivraisonTest, DeuxPostesValidentUnBonUneSeuleFoisEtNumerotentLesMouvementsALaSuite)
{
    const qint64 f = fournisseur();
    const qint64 p = produit(5, 100);
    const qint64 b = bonEnCours(f, {{p, 10, 100}});
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
        ServiceBonsLivraison(bd).valider(b);
        return QString();
    });
    // Either workstation may win; sorting puts the empty result of the winner first, so the
    // comparison does not depend on which one it was.
    r.sort();
    EXPECT_EQ(r, QStringList({"", "Ce BL est déjà validé."}));
    EXPECT_EQ(stock(p), "15 @ 100");

    // A till writer on the same product between: each movement starts where the previous one ended.
    const qint64 b2 = bonEnCours(f, {{p, 3, 100}});
    const QStringList r2 = course(2, [&](BaseDonnees& bd, int i) {
        if (i == 1) {
            ServiceBonsLivraison(bd).valider(b2);
            return;
        }
        // Replayed as the till's own writes are, when the other node's validation wins the certification.
        transactionRejouable(bd, [&](ConnexionTransaction& cx) {
            // The read locks the product row, and it sits inside the replayed block so that each
            // attempt starts from the current stock rather than from a value read before a
            // rollback.
            const double s =
                lireDecimal(cx.executer("SELECT quantitestock FROM produits WHERE id = :p FOR UPDATE", {{"p", p}}).lignes.first().valeur(u"quantitestock"));
            // Holds the row lock long enough for the validation to arrive in the meantime; without
            // the pause the two would often just run one after the other.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cx.executer("UPDATE produits SET quantitestock = :n WHERE id = :p", {{"n", s - 2}, {"p", p}});
            cx.executer("INSERT INTO mouvements (produit_id, typeMouvement, quantiteAvant, quantiteMouv, quantiteApres, created_at) "
                        "VALUES (:p, 'vente', :a, -2, :n, NOW())",
                        {{"p", p}, {"a", s}, {"n", s - 2}});
        });
    });
    EXPECT_EQ(succesCourse(r2), 2) << r2.join(u'|').toStdString();
    const Lignes m = base().requete("SELECT quantiteAvant, quantiteApres FROM mouvements WHERE produit_id = :p ORDER BY id", {{"p", p}});
    // Read in id order, each movement must begin at the quantity the previous one left: 5 to 15,
    // then either 15 to 18 to 16 or 15 to 13 to 16. Both orders end at 16.
    for (int i = 1; i < m.size(); ++i)
        EXPECT_EQ(lireDecimal(m[i].valeur(u"quantiteAvant")), lireDecimal(m[i - 1].valeur(u"quantiteApres")));
    EXPECT_EQ(stock(p), "16 @ 100");
}

// A note validated while seven workstations, on every node of a cluster, add and change its lines: a valid note
// holds only validated lines, each received as the stock got it, and its total is theirs.
TEST_F(BonsLivraisonTest, HuitPostesModifientUnBonPendantSaValidation)
{
    const qint64 f = fournisseur();
    QList<qint64> produits;
    // The products start with no stock, which is what lets the last check equate their total stock
    // with the units received by valid notes.
    for (int i = 0; i < 4; ++i)
        produits << produit(0, 100, QStringLiteral("Article %1").arg(i));
    // The interleaving is left to chance, so the race is run twelve times, each on a new note.
    for (int tour = 0; tour < 12; ++tour) {
        const qint64 b = bonEnCours(f, {{produits[0], 5, 100}});
        const qint64 ligne = lireEntier(texte("SELECT id FROM achats WHERE bonlivraison_id = :b", {{"b", b}}));
        // Workstation 0 validates, the odd ones add 2 units of a product, the even ones retype the
        // first line to 9 units. The index 1 + i % 3 stays within products 1 to 3, so additions do
        // not touch that first line; 1 and 7 both pick product 2 and also compete with each other.
        const QStringList r = course(8, [&](BaseDonnees& bd, int i) {
            ServiceBonsLivraison s(bd);
            if (i == 0)
                s.valider(b);
            else if (i % 2 == 1)
                s.ajouterLigne(b, "2030-01-01", produits[1 + i % 3], 2);
            else
                s.enregistrerLignes(b, {{ligne, 9, 100, std::nullopt, QStringLiteral("2030-01-01")}});
        });
        const QString erreurs = QStringLiteral("tour %1\n").arg(tour) + r.join(u'\n');
        // The validation itself may lose the race; a note still open promises nothing about its
        // lines, so the round is skipped.
        if (texte("SELECT statut FROM bonlivraisons WHERE id = :b", {{"b", b}}) != "valide")
            continue;
        // Counts lines slipped in without being validated, and lines whose quantity was changed
        // after the stock had received them.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM achats WHERE bonlivraison_id = :b AND (statut <> 'valide' OR quantiteReste <> "
                        "quantiteLivree)",
                        {{"b", b}}),
                  "0")
            << erreurs.toStdString();
        // MySQL returns 1 for a true comparison: the note's amount must equal the rounded sum of
        // its lines as they are now, not as they were when the validation began.
        EXPECT_EQ(texte("SELECT b.montantHT = ROUND((SELECT SUM(totalHT) FROM achats WHERE bonlivraison_id = b.id)) FROM bonlivraisons b "
                        "WHERE b.id = :b",
                        {{"b", b}}),
                  "1")
            << erreurs.toStdString();
    }
    // Every unit the valid notes received is in stock.
    EXPECT_EQ(texte("SELECT (SELECT COALESCE(SUM(a.quantiteLivree), 0) FROM achats a JOIN bonlivraisons b ON b.id = "
                    "a.bonlivraison_id WHERE b.statut = 'valide') = (SELECT SUM(quantitestock) FROM produits WHERE libelle LIKE 'Article %')"),
              "1");
}

// Amounts and quantities too extreme for their columns must be refused with a message naming the
// field, both when saving a line and when adding one.
TEST_F(BonsLivraisonTest, PrixEtQuantitesQuAucuneColonneNeTient)
{
    const qint64 f = fournisseur();
    const qint64 a = produit(0, 0, "A", 1000, 0, 18);
    const qint64 bon = bonEnCours(f, {{a, 1, 1000}});
    const qint64 ligne = bons().listerLignes(bon).first().id;
    for (const MontantHostile& h : montantsHostiles) {
        const QString prix = refus([&] { bons().enregistrerLignes(bon, {{ligne, 1, h.valeur, {}, "2030-01-01"}}); });
        EXPECT_TRUE(estRefusMontant(prix, "Le prix d'achat")) << h.texte << " : " << prix.toStdString();
    }
    // A quantity is an integer: the largest the column does not hold.
    const QString quantite = refus([&] { bons().enregistrerLignes(bon, {{ligne, qint64(1e17), 10, {}, "2030-01-01"}}); });
    EXPECT_TRUE(estRefusMontant(quantite, "La quantité")) << quantite.toStdString();
    const QString ajout = refus([&] { bons().ajouterLigne(bon, "2030-01-01", a, qint64(1e17)); });
    EXPECT_TRUE(estRefusMontant(ajout, "La quantité livrée")) << ajout.toStdString();
    // After all these refusals the line still has its original price: no attempt was stored
    // clipped or in part.
    EXPECT_EQ(texte("SELECT ROUND(puAchatHT) FROM achats WHERE id = :i", {{"i", ligne}}), "1000");
}

// A note that a supplier payment names is kept with its lines; one that nothing names goes with them.
TEST_F(BonsLivraisonTest, SuppressionDUnBonQuUnPaiementNomme)
{
    const qint64 f = fournisseur();
    const qint64 paye = bonEnCours(f, {{produit(), 2, 1000}});
    const qint64 libre = bonEnCours(f, {{produit(0, 0, QStringLiteral("Huile")), 1, 500}});
    inserer("INSERT INTO paiements_fournisseurs (bonlivraison_id, fournisseur_id, montant) VALUES (:b, :f, 100)", {{"b", paye}, {"f", f}});
    EXPECT_EQ(refus([&] { bons().supprimer(paye); }), "Impossible de supprimer ce BL : des paiements fournisseurs y sont rattachés.");
    // The refused deletion must not have removed the lines before noticing the payment.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM achats WHERE bonlivraison_id = :b", {{"b", paye}}), "1");
    EXPECT_EQ(bons().supprimer(libre), "Facture supprimée.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM achats WHERE bonlivraison_id = :b", {{"b", libre}}), "0");
    EXPECT_EQ(refus([&] { bons().supprimer(libre); }), "Bon de livraison introuvable.");
    base().executer("DELETE FROM paiements_fournisseurs WHERE bonlivraison_id = :b", {{"b", paye}});
}

// A delivery note naming a supplier, or a line naming a product, whose deletion is under way: the write waits for it
// and is refused, and writes nothing.
TEST_F(BonsLivraisonTest, ReferenceSupprimeePendantLEcriture)
{
    const qint64 f = fournisseur();
    // Created before the race so that the product case has an open note to write to; only the
    // product disappears.
    const qint64 bon = bonEnCours(f, {});
    // One kind of reference: the table and record being deleted, the write that names it, the
    // refusal expected, and the query proving that nothing was written.
    struct Cas {
        const char* table;
        std::function<qint64()> creer;
        std::function<void(BaseDonnees&, qint64)> ecrire;
        QString attendu;
        QString ecrits; // :i is the record
        QStringList accompagnants;
    };
    const Cas cas[] = {
        {"fournisseurs", [] { return fournisseur(QStringLiteral("Partant")); },
         [](BaseDonnees& b, qint64 id) { ServiceBonsLivraison(b).creer(std::nullopt, {}, aujourdhui(), id, QStringLiteral("P-1")); },
         "Fournisseur introuvable.", "SELECT COUNT(*) FROM bonlivraisons WHERE fournisseur_id = :i", {}},
        {"produits", [] { return produit(0, 0, QStringLiteral("Partant")); },
         [&](BaseDonnees& b, qint64 id) { ServiceBonsLivraison(b).ajouterLigne(bon, QStringLiteral("2030-01-01"), id, 2); },
         "Produit non trouvé.", "SELECT COUNT(*) FROM achats WHERE produit_id = :i",
         {QStringLiteral("produits_dernieres_ventes_noeuds.produit_id")}},
    };
    for (const Cas& c : cas) {
        const qint64 id = c.creer();
        // Runs the write while the record's deletion is in progress and returns the message the
        // write ended with.
        const QString r = ecritureDuranteSuppressionDe(
            parametresBase(), {QString::fromLatin1(c.table), id, Suppression::Definitive, c.accompagnants},
            [&](BaseDonnees& b) { c.ecrire(b, id); });
        EXPECT_EQ(r, c.attendu) << c.table;
        EXPECT_EQ(texte(c.ecrits, {{"i", id}}), "0") << c.table;
    }
}

} // namespace
