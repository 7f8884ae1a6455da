/*
 * Runs the payment, advance, invoice and ledger code against a real database and compares what it
 * leaves there, read back as short strings. Ledger functions are called directly in a transaction
 * with hand-picked reference ids, while rents, deposits and advances go through `locations`, which
 * also produces receipts, commissions and postings. State builds up inside a test, so the ids,
 * document numbers and counts expected late in it depend on the calls before them. The closing
 * tests run the service from several workstations at once and check that sums, numbers and
 * refusals still agree.
 */
#include "realestate/base_loyers_test.h"
#include "support/montants_hostiles.h"
#include "realestate/services/comptabilisation_immo.h"
#include "realestate/services/service_factures_immo.h"

#include <QProcess>
#include <QTemporaryDir>
#include <thread>

namespace {

class PaiementsTest : public BaseLoyersTest {
protected:
    // Runs `f` in its own transaction and hands back whatever `f` returned, so a caller can test
    // whether something was posted. The accounting context is loaded again on each call, which is
    // how a setting changed between two calls reaches the next posting.
    template <class F> static auto poster(F&& f)
    {
        return base().transaction([&](ConnexionTransaction& cx) {
            const ContexteComptable ctx = chargerContexteComptable(cx);
            return f(ctx, cx);
        });
    }
    // Joins status and paid amount, as in "partielle 50000.00", so one comparison catches a status
    // that no longer matches the money.
    static QString statutEcheance(qint64 id)
    {
        return texte("SELECT CONCAT(statut, ' ', montant_paye) FROM im_echeances_loyer WHERE id = :i", {{"i", id}});
    }
};

// Posts without creating payments or commissions: the ids 41, 9, 5 and so on are plain references
// under which the lines are found again. A repeated reference writes nothing, so a new case needs
// an id not yet used for its type.
TEST_F(PaiementsTest, Comptabilisations)
{
    // Rent of 100 000 in cash at 10 %, then the owner's payout by transfer.
    EXPECT_TRUE(poster([](auto& ctx, auto& cx) { return comptabiliserEncaissementImmo(ctx, cx, "2025-03-05", "especes", 41, "paiement", 100000, utilisateurActuel()); }));
    // Lines come back as account, side and amount, in the order they were written, so the order of
    // the list matters too.
    EXPECT_EQ(lignes("ImPaiement", 41), (QStringList{"530000 debit 100000.00", "706000 credit 100000.00"}));
    EXPECT_EQ(texte("SELECT libelle FROM ecritures_comptables LIMIT 1"), "Encaissement Immobilier #41 (paiement)");
    // The rent of 100 000 leaves 706000 and is split: 10 000 of commission to 706100 and 90 000
    // owed to the owner on 467100. The two credits must add up to the debit.
    poster([](auto& ctx, auto& cx) { return comptabiliserCommissionImmo(ctx, cx, 9, "2025-03-05", 41, utilisateurActuel(), 10000, 100000, 90000); });
    EXPECT_EQ(lignes("ImCommission", 9), (QStringList{"706000 debit 100000.00", "706100 credit 10000.00", "467100 credit 90000.00"}));
    // Paying out 90 000 debits 467100 by what the commission credited to it, which brings the
    // owner's account back to zero.
    poster([](auto& ctx, auto& cx) { return comptabiliserReversementImmo(ctx, cx, "2025-03-31", "virement", 3, 5, 90000, utilisateurActuel()); });
    EXPECT_EQ(lignes("ImReversementProprietaire", 5), (QStringList{"467100 debit 90000.00", "512000 credit 90000.00"}));
    // A second call writes nothing.
    EXPECT_FALSE(poster([](auto& ctx, auto& cx) { return comptabiliserEncaissementImmo(ctx, cx, "2025-03-05", "especes", 41, "paiement", 100000, utilisateurActuel()); }));
    EXPECT_FALSE(poster([](auto& ctx, auto& cx) { return comptabiliserReversementImmo(ctx, cx, "2025-03-31", "virement", 3, 5, 90000, utilisateurActuel()); }));

    // Every mode but cash goes to the bank; a kind that is not received, or 0, writes nothing.
    qint64 id = 100;
    for (const char* mode : {"carte", "cheque", "mobile_money", "virement"}) {
        // The increment comes before the call, so the ids run from 101 to 104 and the check below
        // reads the id just posted.
        poster([&](auto& ctx, auto& cx) { return comptabiliserEncaissementImmo(ctx, cx, "2025-03-05", mode, ++id, "caution", 500, utilisateurActuel()); });
        EXPECT_EQ(lignes("ImPaiement", id), (QStringList{"512000 debit 500.00", "165000 credit 500.00"})) << mode;
    }
    // An advance is not yet rent, so it is credited to 419000 rather than 706000. Id 200 stays
    // clear of the ids used by the loop.
    poster([&](auto& ctx, auto& cx) { return comptabiliserEncaissementImmo(ctx, cx, "2025-03-05", "especes", 200, "avance", 700, utilisateurActuel()); });
    EXPECT_EQ(lignes("ImPaiement", 200), (QStringList{"530000 debit 700.00", "419000 credit 700.00"}));
    // The three cases can share id 300 because none of them writes a line under it.
    for (const auto& [nature, montant] : QList<QPair<QString, double>>{{"remboursement", 10}, {"avoir", 10}, {"paiement", 0}})
        EXPECT_FALSE(poster([&](auto& ctx, auto& cx) { return comptabiliserEncaissementImmo(ctx, cx, "2025-03-05", "especes", 300, nature, montant, utilisateurActuel()); }));

    // Settings "" and "0" fall back; a set one is used.
    parametreComptable("compte_caisse", "0");
    parametreComptable("compte_loyers", "");
    parametreComptable("compte_banque", "521000");
    // The account has to be in the chart before the bank setting points to it. IGNORE leaves a row
    // that already exists as it is.
    base().executer("INSERT IGNORE INTO plans_comptables (numero_compte, classe, libelle, nature, categorie, is_actif, created_at, "
                    "updated_at) VALUES ('521000', '5', 'Banque 2', 'actif', 'tresorerie', 1, NOW(), NOW())");
    // Cash was set to "0" and rent to "", so this posting falls back to 530000 and 706000. The
    // card payment that follows uses the configured 521000.
    poster([](auto& ctx, auto& cx) { return comptabiliserEncaissementImmo(ctx, cx, "2025-03-05", "especes", 301, "acompte", 10, utilisateurActuel()); });
    poster([](auto& ctx, auto& cx) { return comptabiliserEncaissementImmo(ctx, cx, "2025-03-05", "carte", 302, "acompte", 10, utilisateurActuel()); });
    EXPECT_EQ(lignes("ImPaiement", 301), (QStringList{"530000 debit 10.00", "706000 credit 10.00"}));
    EXPECT_EQ(lignes("ImPaiement", 302), (QStringList{"521000 debit 10.00", "706000 credit 10.00"}));
    // Clears the bank setting again, since the card refund further down expects the default
    // 512000.
    parametreComptable("compte_banque", "");

    // Commission at rate 0, and with nothing for the owner: two lines each.
    poster([](auto& ctx, auto& cx) { return comptabiliserCommissionImmo(ctx, cx, 10, "2025-03-05", 42, utilisateurActuel(), 0, 5000, 5000); });
    // Here the commission takes the whole 5000, so the owner's part is 0 and its line is left out
    // instead of being written with a zero amount.
    poster([](auto& ctx, auto& cx) { return comptabiliserCommissionImmo(ctx, cx, 11, "2025-03-05", 43, utilisateurActuel(), 5000, 5000, 0); });
    EXPECT_EQ(lignes("ImCommission", 10), (QStringList{"706000 debit 5000.00", "467100 credit 5000.00"}));
    EXPECT_EQ(lignes("ImCommission", 11), (QStringList{"706000 debit 5000.00", "706100 credit 5000.00"}));

    // Refunds round each part; below a cent nothing is written.
    poster([](auto& ctx, auto& cx) { return comptabiliserRemboursementImmo(ctx, cx, "2025-03-05", "especes", 400, utilisateurActuel(), 150.006, 0); });
    // 150.006 becomes 150.01 on both sides. The second part, 0, adds no lines.
    EXPECT_EQ(lignes("ImPaiement", 400), (QStringList{"165000 debit 150.01", "530000 credit 150.01"}));
    // 0.004 rounds to 0.00, so the test for an empty amount has to look at the rounded value.
    EXPECT_FALSE(poster([](auto& ctx, auto& cx) { return comptabiliserRemboursementImmo(ctx, cx, "2025-03-05", "especes", 401, utilisateurActuel(), 0.004, 0); }));
    // The two parts, 20 and 30, are each balanced by their own credit to 512000 rather than by one
    // credit of 50, yet they share a single piece number.
    const auto piece = poster([](auto& ctx, auto& cx) { return comptabiliserRemboursementImmo(ctx, cx, "2025-03-05", "carte", 402, utilisateurActuel(), 20, 30); });
    EXPECT_EQ(lignes("ImPaiement", 402),
              (QStringList{"165000 debit 20.00", "512000 credit 20.00", "706000 debit 30.00", "512000 credit 30.00"}));
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT numero_piece) FROM ecritures_comptables WHERE reference_id = 402"), "1");
    ASSERT_TRUE(piece);

    // Sales: credit debits the customers' account.
    poster([](auto& ctx, auto& cx) { return comptabiliserVenteImmo(ctx, cx, "2025-03-05", "ImVenteBien", "credit", "App\\Models\\ImVenteBien", 800, utilisateurActuel(), 1); });
    // The reference type is stored with its backslashes, so the lookup has to pass exactly the
    // same string as the posting.
    EXPECT_EQ(lignes("App\\Models\\ImVenteBien", 1), (QStringList{"411000 debit 800.00", "775000 credit 800.00"}));
}

// Follows one lease at 100 000 with an owner at 10 % through a part payment, an overpayment, a
// payment without instalment and a closed month.
TEST_F(PaiementsTest, EncaissementDeLoyer)
{
    const qint64 p = proprietaire(10);
    const qint64 l = location(100000, p);
    const qint64 e3 = echeance(l, 3);
    // Fixes the due date so that the rent receipt's text, which prints it as 05/03/2025, can be
    // compared literally.
    base().executer("UPDATE im_echeances_loyer SET date_echeance = '2025-03-05' WHERE id = :i", {{"i", e3}});
    locations.encaisserEcheance(l, e3, "especes", std::nullopt, 50000);
    EXPECT_EQ(statutEcheance(e3), "partielle 50000.00");
    // Removes the ledger lines and the commission of the first payment, so the queries below that
    // expect a single commission find the second one. Invoices are kept, which is why the next
    // receipt is numbered 0002.
    base().executer("DELETE FROM ecritures_comptables");
    base().executer("DELETE FROM im_commissions");
    // The spaces around the mode are trimmed and a blank reference is stored as NULL. The 60 000
    // exceeds the 50 000 still due and is accepted: the instalment then shows 110 000 paid.
    const auto [message, recu] = locations.encaisserEcheance(l, e3, " especes ", "  ", 60000);
    EXPECT_EQ(message, "Paiement encaissé, reçu généré.");
    EXPECT_EQ(statutEcheance(e3), "payee 110000.00");
    EXPECT_EQ(texte("SELECT CONCAT(type, ' ', montant_ttc, ' ', numero) FROM im_factures WHERE id = :i", {{"i", recu}}),
              "recu 60000.00 REC-" + aujourdhui.toString("yyyyMMdd") + "-0002");
    // The rent receipt is for the rent of 100 000, neither the last payment of 60 000 nor the 110
    // 000 received. This query expects one such document, issued once the instalment was fully
    // paid.
    EXPECT_EQ(texte("SELECT CONCAT(f.statut, ' ', f.montant_ttc, ' ', l.libelle) FROM im_factures f JOIN im_facture_lignes l ON "
                    "l.facture_id = f.id WHERE f.type = 'quittance'"),
              "payee 100000.00 Quittance de loyer - échéance n°3 (05/03/2025)");
    // GROUP_CONCAT skips NULL, so COALESCE is needed to show that both payments lack a reference.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(COALESCE(reference, 'NULL')) FROM im_paiements"), "NULL,NULL");
    const qint64 paiement = lireEntier(texte("SELECT MAX(id) FROM im_paiements"));
    EXPECT_EQ(lignes("ImPaiement", paiement), (QStringList{"530000 debit 60000.00", "706000 credit 60000.00"}));
    const qint64 commission = lireEntier(texte("SELECT id FROM im_commissions"));
    // The commission is worked out on the payment, not on the rent: 10 % of 60 000 is 6 000,
    // leaving 54 000.
    EXPECT_EQ(lignes("ImCommission", commission), (QStringList{"706000 debit 60000.00", "706100 credit 6000.00", "467100 credit 54000.00"}));
    EXPECT_EQ(texte("SELECT score_solvabilite FROM im_clients_profils"), "100");

    // A paid instalment takes no further payment.
    EXPECT_EQ(refus([&] { locations.encaisserEcheance(l, e3, "especes", std::nullopt, 10); }), "Cette échéance est déjà payée.");
    // Commission rounding; a payment without instalment changes none and gives no rent receipt.
    locations.encaisserEcheance(l, std::nullopt, "virement", "VIR-1", 123456.78);
    // 10 % of 123 456.78 is 12 345.678, rounded to 12 345.68. The net is the payment less the
    // rounded commission, 111 111.10, so both parts add up to the cent.
    EXPECT_EQ(texte("SELECT CONCAT(montant_commission, ' ', montant_net) FROM im_commissions ORDER BY id DESC LIMIT 1"),
              "12345.68 111111.10");
    // Three receipts, for 50 000, 60 000 and 123 456.78, and one rent receipt.
    EXPECT_EQ(compter("im_factures"), 4);
    // Owner without rate, or property without owner: no commission.
    const qint64 sansTaux = location(1000, proprietaire(std::nullopt));
    locations.encaisserEcheance(sansTaux, std::nullopt, "especes", std::nullopt, 10);
    locations.encaisserEcheance(location(1000), std::nullopt, "especes", std::nullopt, 10);
    // The two commissions are those of the 60 000 and the 123 456.78; the one for the 50 000 was
    // deleted above.
    EXPECT_EQ(compter("im_commissions"), 2);

    // A closed month keeps the payment and adds the note.
    base().executer("INSERT INTO clotures_mensuelles (exercice_id, mois, annee, is_cloture, created_at, updated_at) VALUES (:e, :m, :a, "
                    "1, NOW(), NOW())",
                    {{"e", exercice}, {"m", aujourdhui.month()}, {"a", aujourdhui.year()}});
    // The current month has just been closed, so the posting is refused. That refusal must not
    // undo the deposit: it is appended to the message and the payment row stays.
    EXPECT_EQ(locations.encaisserCaution(l, "cheque", std::nullopt, 100000),
              "Caution encaissée. (comptabilisation non effectuée : Impossible de créer une écriture : le mois comptable est clôturé.)");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_paiements WHERE type = 'caution'"), "1");
    // This lease has an owner with a rate, so two postings fail, the payment's and the
    // commission's, and each adds its own note. The receipt is still created.
    const auto [m2, r2] = locations.encaisserEcheance(l, echeance(l, 4), "especes", std::nullopt, 100);
    EXPECT_EQ(m2, "Paiement encaissé, reçu généré. (comptabilisation non effectuée : Impossible de créer une écriture : le mois "
                  "comptable est clôturé.) (commission non comptabilisée : Impossible de créer une écriture : le mois comptable est "
                  "clôturé.)");
    EXPECT_GT(r2, 0);
}

// First the refusals, then one advance spent to the last cent over two instalments, then the
// effect of payments on invoice status.
TEST_F(PaiementsTest, ControlesEtAvances)
{
    const qint64 l = location();
    // Exactly 100 characters, the longest reference accepted: one more is refused in the table
    // below, while the advance that follows takes it as it is.
    const QString r100(100, u'r');
    // The calls are stored and run later by the loop. They also pin the order of checks: no
    // payment exists yet, but assigning advance 1 complains of the instalment, the amount or the
    // notes, so these are looked at before the advance is. Likewise 0.009 is refused although it
    // would round to 0.01, so the minimum applies to the amount as typed.
    const QList<QPair<std::function<void()>, QString>> cas{
        {[&] { locations.verserAvance(l, "Especes", std::nullopt, 10); }, "Mode de paiement invalide."},
        {[&] { locations.verserAvance(l, "especes", std::nullopt, 0.009); }, "Le montant doit être supérieur ou égal à 0,01."},
        {[&] { locations.verserAvance(l, "especes", std::nullopt, -1); }, "Le montant doit être supérieur ou égal à 0,01."},
        {[&] { locations.verserAvance(l, "especes", r100 + "x", 10); }, "La référence est trop longue (100 caractères maximum)."},
        {[&] { locations.verserAvance(l + 99, "especes", std::nullopt, 10); }, "Location introuvable."},
        {[&] { locations.encaisserEcheance(l, echeance(l, 1) + 9999, "especes", std::nullopt, 10); },
         "Échéance introuvable pour cette location."},
        {[&] { locations.affecterAvance(l, 1, std::nullopt, std::nullopt, 10); }, "L'échéance est requise."},
        {[&] { locations.affecterAvance(l, 1, 1, std::nullopt, 0); }, "Le montant affecté doit être positif."},
        {[&] { locations.affecterAvance(l, 1, 1, QString(256, u'n'), 1); }, "Les notes sont trop longues (255 caractères maximum)."},
        {[&] { locations.facturerLocation(l, "devis", std::nullopt, 10); }, "Le type de document est invalide."},
        {[&] { locations.facturerLocation(l, "facture", std::nullopt, std::nullopt); }, "Montant requis si aucune échéance n'est sélectionnée."},
    };
    for (const auto& [f, m] : cas)
        EXPECT_EQ(refus(f), m);
    EXPECT_EQ(compter("im_paiements"), 0);

    // A half cent is rounded up: 1000.005 is stored as 1000.01, and the balances below count from
    // that figure.
    EXPECT_EQ(locations.verserAvance(l, " especes ", r100, 1000.005), "Avance enregistrée.");
    // Works without a filter because this advance is the sole payment so far; it has to be read
    // before the deposit below is taken.
    const qint64 avance = lireEntier(texte("SELECT id FROM im_paiements"));
    EXPECT_EQ(texte("SELECT CONCAT(mode, ' ', montant) FROM im_paiements"), "especes 1000.01");
    const qint64 e1 = echeance(l, 1), e2 = echeance(l, 2);
    // Takes a deposit and returns its id, the highest so far, to show that a payment of another
    // type cannot be assigned as an advance.
    const qint64 caution = [&] { locations.encaisserCaution(l, "especes", std::nullopt, 5); return lireEntier(texte("SELECT MAX(id) FROM im_paiements")); }();
    EXPECT_EQ(refus([&] { locations.affecterAvance(l, caution, e1, std::nullopt, 1); }), "Ce paiement n'est pas une avance.");
    // The instalment belongs to `l`, so asking through a newly created lease must fail even though
    // the advance and the instalment both exist.
    EXPECT_EQ(refus([&] { locations.affecterAvance(location(), avance, e1, std::nullopt, 1); }), "Échéance introuvable pour cette location.");
    EXPECT_EQ(locations.affecterAvance(l, avance, e1, QString(255, u'n'), 400.01), "Avance affectée à l'échéance.");
    // 1000.01 less 400.01 leaves 600.00: 601 is refused here, and exactly 600 passes just after,
    // so the limit is inclusive.
    EXPECT_EQ(refus([&] { locations.affecterAvance(l, avance, e2, std::nullopt, 601); }),
              "Le montant affecté dépasse le solde disponible de l'avance.");
    locations.affecterAvance(l, avance, e2, std::nullopt, 600);
    const DetailLocation d = locations.chargerDetail(l);
    // The amount used is the sum of the assignments, 400.01 and 600, which equals the whole
    // advance. The deposit of 5 is reported apart from it.
    EXPECT_EQ(d.paiements.first()[u"utilise"], "1000.01");
    EXPECT_DOUBLE_EQ(d.cautionEncaissee, 5);
    EXPECT_EQ(statutEcheance(e1), "partielle 400.01");

    // An invoice of one instalment counts its payments and advances; deposits never pay.
    const qint64 f1 = locations.facturerLocation(l, "facture", e1, 999);
    // The 999 passed in is ignored when an instalment is given: the invoice takes the rent of 100
    // 000. The 400.01 already assigned does not settle it, so it starts as issued.
    EXPECT_EQ(texte("SELECT CONCAT(montant_ttc, ' ', statut) FROM im_factures WHERE id = :i", {{"i", f1}}), "100000.00 emise");
    // 99 599.99 and the 400.01 from the advance make exactly 100 000, which turns the invoice to
    // paid. Without the advance it would fall short.
    locations.encaisserEcheance(l, e1, "especes", std::nullopt, 99599.99);
    EXPECT_EQ(texte("SELECT statut FROM im_factures WHERE id = :i", {{"i", f1}}), "payee");
    const qint64 f2 = locations.facturerLocation(l, "facture", std::nullopt, 200000);
    // The deposit of 500 000 is well above the 200 000 invoiced, so the invoice would read as paid
    // if deposits were counted. The rent payments and the advance together stay far below that
    // total.
    locations.encaisserCaution(l, "especes", std::nullopt, 500000);
    locations.encaisserEcheance(l, echeance(l, 5), "especes", std::nullopt, 1);
    EXPECT_EQ(texte("SELECT statut FROM im_factures WHERE id = :i", {{"i", f2}}), "emise");
    // The advance has nothing left either, but the message speaks of the instalment: its status is
    // checked before the balance.
    EXPECT_EQ(refus([&] { locations.affecterAvance(l, avance, e1, std::nullopt, 0.01); }), "Cette échéance est déjà payée.");
}

// Tries amounts the columns cannot hold through the three ways of taking money; they must end in a
// readable refusal about the amount.
TEST_F(PaiementsTest, MontantsQuAucuneColonneNeTient)
{
    const qint64 l = location();
    for (const MontantHostile& h : montantsHostiles) {
        // The lambdas hold `h` by reference, so they are built and run within the same turn of the
        // loop.
        const std::function<void()> paiements[] = {
            [&] { locations.encaisserEcheance(l, echeance(l, 1), "especes", std::nullopt, h.valeur); },
            [&] { locations.verserAvance(l, "especes", std::nullopt, h.valeur); },
            [&] { locations.encaisserCaution(l, "especes", std::nullopt, h.valeur); },
        };
        for (const auto& payer : paiements) {
            const QString r = refus(payer);
            EXPECT_TRUE(estRefusMontant(r, "Le montant")) << h.texte << " : " << r.toStdString();
        }
    }
    // None of the refused calls may leave a payment row behind.
    EXPECT_EQ(compter("im_paiements"), 0);
}

// Covers the split between net and tax, the numbering of documents and the status of an invoice
// tied to a reservation.
TEST_F(PaiementsTest, Factures)
{
    const qint64 c = client();
    // creerFacture needs an open transaction, hence this wrapper. The invoice has one line for the
    // full amount, and its id is returned.
    auto creer = [&](double ttc, const QString& type = "recu") {
        return base().transaction([&](ConnexionTransaction& cx) { return ServiceFacturesImmo::creerFacture(cx, c, {{"x", ttc}}, type, ttc); });
    };
    auto split = [&](qint64 id) { return texte("SELECT CONCAT(montant_ht, ' ', montant_tva) FROM im_factures WHERE id = :i", {{"i", id}}); };
    // The amount includes tax and is divided back: 118 000 / 1.18 gives 100 000 net and 18 000 of
    // tax, before this test adds a rate of its own.
    EXPECT_EQ(split(creer(118000)), "100000.00 18000.00");
    // 100 / 1.18 is 84.745..., rounded to 84.75, and the tax is the remaining 15.25, so the two
    // still make 100.
    EXPECT_EQ(split(creer(100)), "84.75 15.25");
    // An inactive rate whose label is not a number must not disturb the calculation.
    inserer("INSERT INTO tvas (libelle, actif) VALUES ('abc', 0)");
    inserer("INSERT INTO tvas (libelle, actif) VALUES ('18', 1)");
    EXPECT_EQ(split(creer(118000)), "100000.00 18000.00");
    base().executer("DELETE FROM tvas");
    // A rate of 0 is a real rate: it gives no tax and must not be mistaken for a missing one,
    // which would bring back 18 %.
    inserer("INSERT INTO tvas (libelle, actif) VALUES ('0', 1)");
    EXPECT_EQ(split(creer(118000)), "118000.00 0.00");

    // Numbering per type and day, past numbers taken by another path.
    const QString jour = aujourdhui.toString("yyyyMMdd");
    // The four receipts created above for the tax split took the numbers 0001 to 0004.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(numero ORDER BY id) FROM im_factures"),
              QStringList({"REC-" + jour + "-0001", "REC-" + jour + "-0002", "REC-" + jour + "-0003", "REC-" + jour + "-0004"}).join(','));
    base().executer("DELETE FROM im_factures");
    // The counter is kept apart from the invoices, so both are cleared to start the numbering
    // again.
    base().executer("DELETE FROM im_compteurs_factures");
    inserer("INSERT INTO im_factures (numero, type, date_emission, created_at) VALUES (:n, 'recu', CURDATE(), NOW())", {{"n", "REC-" + jour + "-0001"}});
    // These rows do not go through the counter and leave a gap at 0002. The next receipt has to be
    // 0004, past the highest number present; filling the gap or starting from the counter alone
    // could run into 0003.
    inserer("INSERT INTO im_factures (numero, type, date_emission, created_at) VALUES (:n, 'recu', CURDATE(), NOW())", {{"n", "REC-" + jour + "-0003"}});
    EXPECT_EQ(texte("SELECT numero FROM im_factures WHERE id = :i", {{"i", creer(1)}}), "REC-" + jour + "-0004");
    // Another type has its own series, starting at 0001 on the same day. An unknown type falls
    // back to the FAC prefix.
    EXPECT_EQ(texte("SELECT numero FROM im_factures WHERE id = :i", {{"i", creer(1, "note_debit")}}), "NDB-" + jour + "-0001");
    EXPECT_EQ(texte("SELECT numero FROM im_factures WHERE id = :i", {{"i", creer(1, "autre")}}), "FAC-" + jour + "-0001");

    // A reservation's invoice: paid counts payments and deposits on account, less refunds beyond the deposit.
    const qint64 r = inserer("INSERT INTO im_reservations (client_id, bien_id, date_arrivee_prevue, date_depart_prevue) VALUES (1, 1, NOW(), NOW())");
    const qint64 f = base().transaction([&](ConnexionTransaction& cx) {
        return ServiceFacturesImmo::creerFacture(cx, c, {{"Séjour", 50000}}, "facture", 50000, {.reservationId = r});
    });
    // Writes the payment row directly, then recomputes the linked invoices in the same transaction
    // so that the update sees the new row. Returns the invoice's resulting status.
    auto payer = [&](const QString& type, double m) {
        base().transaction([&](ConnexionTransaction& cx) {
            cx.executer("INSERT INTO im_paiements (payable_type, payable_id, type, mode, montant, date_paiement, statut) VALUES "
                        "(:t, :r, :ty, 'especes', :m, NOW(), 'valide')",
                        {{"t", typeReservationImmo}, {"r", r}, {"ty", type}, {"m", m}});
            actualiserStatutFacturesLiees(cx, "reservation", r);
        });
        return texte("SELECT statut FROM im_factures WHERE id = :i", {{"i", f}});
    };
    // The deposit on account and the payment make 55 000 against an invoice of 50 000; the
    // security deposit of 100 000 adds nothing to that.
    payer("acompte", 30000);
    payer("paiement", 25000);
    payer("caution", 100000);
    EXPECT_EQ(payer("remboursement", 10000), "payee") << "the deposit goes back first";
    // Refunds now total 105 000. The first 100 000 return the security deposit and the other 5 000
    // reduce the 55 000 to 50 000, just enough to stay paid.
    EXPECT_EQ(payer("remboursement", 95000), "payee") << "5 000 of rent given back, 50 000 left";
    // One more unit given back leaves 49 999, so a paid invoice can return to issued.
    EXPECT_EQ(payer("avoir", 1), "emise");

    const auto [ligne, lignesFacture] = ServiceFacturesImmo(base()).chargerFacture(f);
    EXPECT_EQ(ligne[u"cnom"], "Aya Koffi");
    EXPECT_EQ(lignesFacture.size(), 1);
    EXPECT_EQ(refus([&] { ServiceFacturesImmo(base()).chargerFacture(f + 999); }), "Facture introuvable.");
    // Finds the reservation's invoice, which the credit of 1 returned to issued. The document of
    // type "autre" is not counted, although its number starts with FAC.
    EXPECT_EQ(ServiceFacturesImmo(base()).listerFactures("emise", "facture").size(), 1);
    // A missing filter and an empty one both mean no restriction: two rows inserted by hand, three
    // made by `creer` and the reservation's invoice.
    EXPECT_EQ(ServiceFacturesImmo(base()).listerFactures(std::nullopt, "").size(), 6);
}

// Needs qpdf, pdftotext and pdfinfo on the machine: the PDF is checked for structure, then its
// text is extracted and searched.
TEST_F(PaiementsTest, Pdf)
{
    // Accents, guillemets and an apostrophe in the name check that the text can be extracted from
    // the PDF unchanged.
    const qint64 c = client("Aya « l'aînée »");
    const qint64 l = location(1234567.5, std::nullopt, c);
    base().executer("UPDATE im_echeances_loyer SET date_echeance = '2025-03-05' WHERE id = :i", {{"i", echeance(l, 3)}});
    // Paying the whole rent in one go produces both documents read below, the receipt and the rent
    // receipt.
    locations.encaisserEcheance(l, echeance(l, 3), "especes", std::nullopt, 1234567.5);
    // The directory is deleted when this object goes out of scope, so it must outlive the pdfinfo
    // call at the end, which reads note.pdf again.
    QTemporaryDir dossier;
    auto verifier = [&](qint64 id, const QString& nom) {
        const auto [f, lignesF] = ServiceFacturesImmo(base()).chargerFacture(id);
        const QString chemin = dossier.filePath(nom + ".pdf");
        QFile fichier(chemin);
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(construirePdfFactureImmo(f, lignesF, chargerEnteteSociete(base())));
        // Closing flushes the bytes to disk; qpdf and pdftotext open the file from their own
        // processes and could otherwise see part of it.
        fichier.close();
        EXPECT_EQ(QProcess::execute("qpdf", {"--check", chemin}), 0) << nom.toStdString();
        QProcess p;
        // The final "-" sends the text to standard output instead of a file, and it is read back
        // as UTF-8.
        p.start("pdftotext", {"-layout", chemin, "-"});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString quittance = verifier(lireEntier(texte("SELECT id FROM im_factures WHERE type = 'quittance'")), "quittance");
    // 1 234 567.5 is printed without decimals, rounded to 1 234 568, with spaces between the
    // thousands.
    for (const char* attendu : {"QUITTANCE", "QUI-", "Aya « l'aînée »", "Quittance de loyer - échéance n°3 (05/03/2025)", "1 234 568",
                                "Total TTC", "Ma société"})
        EXPECT_TRUE(quittance.contains(QString::fromUtf8(attendu))) << attendu << quittance.toStdString();
    EXPECT_TRUE(verifier(lireEntier(texte("SELECT id FROM im_factures WHERE type = 'recu'")), "recu").contains("REÇU"));

    // A debit note of 60 lines, one negative, runs onto a second page.
    QList<LigneFactureImmo> lignes60;
    // The first line is -2500 and the other 59 are 100 each. The total of -2500 is passed
    // separately and is not the sum of the lines, which would be 3400.
    for (int i = 0; i < 60; ++i)
        lignes60.append({QStringLiteral("Ligne %1").arg(i + 1), i == 0 ? -2500.0 : 100.0});
    const qint64 note = base().transaction([&](ConnexionTransaction& cx) {
        return ServiceFacturesImmo::creerFacture(cx, std::nullopt, lignes60, "note_debit", -2500);
    });
    const QString texteNote = verifier(note, "note");
    EXPECT_TRUE(texteNote.contains("NOTE DE DÉBIT"));
    EXPECT_TRUE(texteNote.contains("-2 500"));
    EXPECT_TRUE(texteNote.contains("—"));
    QProcess info;
    info.start("pdfinfo", {dossier.filePath("note.pdf")});
    info.waitForFinished();
    // pdfinfo pads its labels with a varying number of spaces, hence the pattern instead of a
    // fixed string.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2")));
}

// Ten payments succeed in this test, two on the shared instalment and eight on separate leases.
// They account for the ten receipts and, at two ledger lines a payment, the twenty lines counted
// at the end.
TEST_F(PaiementsTest, Courses)
{
    const qint64 l = location(100000, proprietaire(10));
    const qint64 e = echeance(l, 2);
    // Two rents on one instalment from two workstations: the amounts add up.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        // The service is built on the workstation's own connection `b`; sharing `locations` would
        // put both payments on one connection and there would be no race. An empty string reports
        // success.
        ServiceLocations(b).encaisserEcheance(l, e, "especes", std::nullopt, 30000);
        return QString();
    });
    EXPECT_EQ(r, QStringList({"", ""}));
    // 30 000 twice gives 60 000. If both had added to the same starting amount, one payment would
    // be lost and 30 000 would show.
    EXPECT_EQ(statutEcheance(e), "partielle 60000.00");
    // Paid by another workstation while this one waited: refused.
    const QString refuse = refusApresEcritureConcurrente(parametresBase(),
                                                         QStringLiteral("UPDATE im_echeances_loyer SET statut = 'payee', montant_paye = "
                                                                        "100000 WHERE id = %1").arg(e),
                                                         [&](BaseDonnees& b) { ServiceLocations(b).encaisserEcheance(l, e, "especes", std::nullopt, 40000); });
    // With 60 000 paid, 40 000 would have been accepted before the other workstation's write. The
    // refusal shows that the status is read after the wait, not before it.
    EXPECT_EQ(refuse, "Cette échéance est déjà payée.");
    // Eight receipts at once on eight leases: distinct numbers.
    QList<qint64> baux;
    for (int i = 0; i < 8; ++i)
        baux << location(1000);
    // `baux` is filled before the race and merely read during it, one lease per workstation, so
    // the shared numbering is what they compete for.
    const QStringList erreurs = course(8, [&](BaseDonnees& b, int i) {
        ServiceLocations(b).encaisserEcheance(baux[i], echeance(baux[i], 1), "especes", std::nullopt, 1000);
    });
    EXPECT_EQ(erreurs, QStringList(8));
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT numero) FROM im_factures WHERE type = 'recu'"), "10");
    // The eight full payments of 1000 give one rent receipt each. The first lease gets none, since
    // its instalment was set to paid by a plain UPDATE.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_factures WHERE type = 'quittance'"), "8");
    // Each payment posted once.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables WHERE reference_type = 'ImPaiement'"), "20");
}

// A lease terminated while seven workstations take money on it: a payment
// comes before the termination, its deposit refunded, or is refused.
TEST_F(PaiementsTest, PaiementsPendantLaResiliation)
{
    const QString refusee = QStringLiteral("Cette location est terminée : aucun paiement ne peut plus y être enregistré.");
    // The interleaving differs from one run to the next, so ten rounds on new leases give more
    // orders a chance to occur.
    for (int tour = 0; tour < 10; ++tour) {
        const qint64 l = location(1000);
        // Taken before the race so that the termination has a deposit to refund in every round;
        // the two queries below rely on that refund row.
        locations.encaisserCaution(l, "especes", std::nullopt, 1000);
        // Workstation 0 terminates the lease; 1, 4 and 7 take deposits, 2 and 5 advances, 3 and 6
        // payments without instalment.
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            ServiceLocations s(b);
            if (i == 0)
                s.resilierLocation(l, "Départ", std::nullopt, std::nullopt);
            else if (i % 3 == 1)
                s.encaisserCaution(l, "especes", std::nullopt, 10000);
            else if (i % 3 == 2)
                s.verserAvance(l, "especes", std::nullopt, 500);
            else
                s.encaisserEcheance(l, std::nullopt, "especes", std::nullopt, 700);
        });
        // The termination itself must succeed whatever the payments do; the seven others may
        // succeed or get the one expected refusal.
        EXPECT_EQ(r.first(), QString()) << r.join(u'\n').toStdString();
        for (const QString& e : r.mid(1))
            EXPECT_TRUE(e.isEmpty() || e == refusee) << e.toStdString();
        const QVariantMap p{{"l", l}};
        // Deposits accepted before the termination must be in its refund: with two of the 10 000
        // in time, 21 000 received and 21 000 returned. One slipping in unnoticed would break the
        // equality.
        EXPECT_EQ(texte("SELECT SUM(IF(type = 'caution', montant, 0)) = SUM(IF(type = 'remboursement', montant, 0)) FROM im_paiements "
                        "WHERE payable_id = :l",
                        p),
                  "1")
            << "tour " << tour;
        // Ids grow in order of insertion, so a payment with a higher id than the refund was
        // written after the termination. The subquery must yield a single row, hence one refund
        // per lease.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM im_paiements WHERE payable_id = :l AND type <> 'remboursement' AND id > (SELECT id FROM "
                        "im_paiements WHERE payable_id = :l AND type = 'remboursement')",
                        p),
                  "0")
            << "tour " << tour;
    }
    // The same rule without a race, so that the three ways of paying are certain to arrive after
    // the termination.
    const qint64 l = location(1000);
    locations.resilierLocation(l, "Départ", std::nullopt, std::nullopt);
    for (const auto& payer : std::initializer_list<std::function<void()>>{
             [&] { locations.encaisserCaution(l, "especes", std::nullopt, 10); },
             [&] { locations.verserAvance(l, "especes", std::nullopt, 10); },
             [&] { locations.encaisserEcheance(l, echeance(l, 1), "especes", std::nullopt, 10); }})
        EXPECT_EQ(refus(payer), refusee);
}

// One advance of 100 000 asked whole for eight instalments at once: one
// assignment takes it, the others find no balance left.
TEST_F(PaiementsTest, UneAvanceAffecteeParHuitPostes)
{
    const QString epuisee = QStringLiteral("Le montant affecté dépasse le solde disponible de l'avance.");
    for (int tour = 0; tour < 6; ++tour) {
        // The rent equals the advance, so an instalment could absorb it whole and the balance of
        // the advance is what limits the assignments.
        const qint64 l = location(100000);
        locations.verserAvance(l, "especes", std::nullopt, 100000);
        const qint64 avance = lireEntier(texte("SELECT id FROM im_paiements WHERE payable_id = :l AND type = 'avance'", {{"l", l}}));
        // The eight instalments are looked up beforehand so that the race covers the assignment
        // alone.
        QList<qint64> echeances;
        for (int i = 0; i < 8; ++i)
            echeances << echeance(l, i + 1);
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            ServiceLocations(b).affecterAvance(l, avance, echeances[i], std::nullopt, 100000);
        });
        EXPECT_EQ(succesCourse(r), 1) << "tour " << tour << "\n" << r.join(u'\n').toStdString();
        for (const QString& e : r)
            EXPECT_TRUE(e.isEmpty() || e == epuisee) << e.toStdString();
        // Reading the assignments and then the instalments shows that the same 100 000 was
        // recorded once on both sides.
        EXPECT_EQ(texte("SELECT SUM(montant) FROM im_avance_utilisations WHERE paiement_id = :a", {{"a", avance}}), "100000.00")
            << "tour " << tour;
        EXPECT_EQ(texte("SELECT SUM(montant_paye) FROM im_echeances_loyer WHERE location_id = :l", {{"l", l}}), "100000.00")
            << "tour " << tour;
    }
}

} // namespace
