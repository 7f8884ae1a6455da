/*
 * Follows a VAT return from draft to declared to paid and checks the stored row and the ledger at
 * each step. Declaring settles the VAT accounts under the reference LiquidationTva, and paying
 * clears the amount owed under DeclarationTva. The amounts proposed for a period come from ledger
 * lines, which poster writes directly, or from sales and purchases when nothing is posted.
 * Balances are debit minus credit, so a sum owed on 444000 appears as a negative figure. The last
 * tests check that a period is settled once, even with eight workers declaring it together.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/services/service_declarations_tva.h"

namespace {

class DeclarationsTvaTest : public BaseComptableTest {
protected:
    // One service serves the whole test, including after connecterAvec changes the rights: these
    // are checked at each call, not when the service is built.
    ServiceDeclarationsTva s{base()};
    void SetUp() override
    {
        BaseComptableTest::SetUp();
        // Emptying the table makes the first number of a test 0001 and lets the tests count rows
        // without a filter. It comes after the base class has done its own preparation.
        base().executer("DELETE FROM declarations_tva");
        connecterAvec({"tva.view", "tva.create", "tva.edit"});
    }
    // The service hands back the number of a draft, while declaring and paying take its id; this
    // makes the link between them.
    qint64 idDe(const QString& numero)
    {
        return lireEntier(texte("SELECT id FROM declarations_tva WHERE numero_declaration = :n", {{"n", numero}}));
    }
    // The amounts are texts, as typed on screen, because reading them is part of what is tested.
    // An empty cr means no earlier credit.
    QString creer(const QString& c = "100", const QString& d = "30", const QString& cr = "", const QString& debut = "2026-01-01",
                  const QString& fin = "2026-01-31")
    {
        return s.creerBrouillon(c, d, cr, debut, fin, "");
    }
    QString an() const { return QString::number(annee()); }
    // Puts one line straight into the ledger, without a counterpart and past the checks of the
    // services. The account is found by the SELECT, so an unknown number inserts nothing and
    // raises no error: an account used by a test must already be in the chart. No reference id is
    // set, which keeps these lines apart from those of a return.
    void poster(const QString& compte, const QString& sens, double montant, const QString& date, bool supprimee = false)
    {
        base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, "
                        "montant, exercice_id, reference_type, deleted_at) SELECT 1, 'VE-T', :d, id, :s, :m, :e, 'Vente', :x FROM "
                        "plans_comptables WHERE numero_compte = :c",
                        {{"d", date}, {"s", sens}, {"m", montant}, {"e", idExercice}, {"c", compte},
                         {"x", supprimee ? QVariant("2020-01-01") : QVariant()}});
    }
    // Debits count as positive and credits as negative, both end dates are included and deleted
    // lines are left out. With no line at all, COALESCE gives 0 instead of NULL.
    QString soldePeriode(const QString& compte, const QString& debut, const QString& fin)
    {
        return texte("SELECT COALESCE(SUM(IF(e.sens = 'debit', e.montant, -e.montant)), 0) FROM ecritures_comptables e JOIN "
                     "plans_comptables c ON c.id = e.plan_comptable_id WHERE c.numero_compte = :c AND e.date_ecriture BETWEEN :d "
                     "AND :f AND e.deleted_at IS NULL",
                     {{"c", compte}, {"d", debut}, {"f", fin}});
    }
};

TEST_F(DeclarationsTvaTest, MontantsEtPeriode)
{
    struct Cas {
        QString c, d, cr, debut, fin, message;
    };
    // 30 February has the right form but does not exist, and a period of a single day is refused
    // because the end must come after the start. A blank collected VAT is an error, although a
    // blank earlier credit is read as zero further down.
    const QList<Cas> cas{
        {"1", "1", "", "2024-02-30", "2024-03-31", "Période invalide (AAAA-MM-JJ)."},
        {"1", "1", "", "2024-03-01", "2024-03-01", "La fin de période doit être postérieure au début."},
        {"  ", "1", "", "2024-03-01", "2024-03-31", "La TVA collectée doit être un nombre."},
        {"1", "abc", "", "2024-03-01", "2024-03-31", "La TVA déductible doit être un nombre."},
        {"1", "-2", "", "2024-03-01", "2024-03-31", "La TVA déductible ne peut pas être négatif."},
        {"1", "1", "x", "2024-03-01", "2024-03-31", "Le crédit de TVA antérieur doit être un nombre."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { s.creerBrouillon(c.c, c.d, c.cr, c.debut, c.fin, ""); }), c.message) << c.message.toStdString();
    // A refused draft leaves no row behind, so the next one still gets the number 0001.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM declarations_tva"), "0");

    const QString n = creer("100", "30", "80");
    EXPECT_EQ(n, "TVA-" + an() + "-0001");
    // 100 - 30 gives 70 to pay for the period; the earlier credit of 80 then brings the net to
    // -10. The two figures are stored separately and the net may be negative.
    EXPECT_EQ(texte("SELECT CONCAT(tva_a_payer, '|', tva_nette, '|', statut, '|', exercice_id) FROM declarations_tva"),
              QStringLiteral("70.00|-10.00|brouillon|%1").arg(idExercice));
    const qint64 id = idDe(n);
    s.declarer(id);
    EXPECT_EQ(refus([&] { s.declarer(id); }), "Cette déclaration ne peut pas être déclarée.");
    // The return has been declared, so its status would allow a payment. It is the net of -10 that
    // prevents it.
    EXPECT_EQ(refus([&] { s.payer(id, "virement"); }),
              "La TVA nette est nulle ou négative (crédit de TVA) : il n'y a rien à payer.");
    EXPECT_EQ(refus([&] { s.declarer(99999); }), "Déclaration introuvable.");

    // Thousands may be separated by a space and decimals by a comma. The spaces around the note
    // are removed.
    const QString n2 = s.creerBrouillon("1 234,56", "0", "  ", "2026-02-01", "2026-02-28", " note ");
    EXPECT_EQ(texte("SELECT CONCAT(tva_collectee, '|', credit_tva_anterieur, '|', notes) FROM declarations_tva WHERE "
                    "numero_declaration = :n",
                    {{"n", n2}}),
              "1234.56|0.00|note");
    // Returns the rows of the page and the total for the filter. The first return has been
    // declared, which leaves one draft; an empty status brings back both.
    const auto [page, total] = s.listerPage("brouillon", 0);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(page.first().numero, n2);
    EXPECT_EQ(s.listerPage("", 0).second, 2);

    // With the right to view alone, neither creating nor declaring is possible.
    connecterAvec({"tva.view"});
    EXPECT_EQ(refus([&] { creer(); }), refusDroit);
    EXPECT_EQ(refus([&] { s.declarer(idDe(n2)); }), refusDroit);
}

TEST_F(DeclarationsTvaTest, NumerotationEtPeriodeCalculee)
{
    // The sequence does not restart with the year: after 0007 under 2020 comes 0008 under the
    // current one.
    base().executer("INSERT INTO declarations_tva (periode_debut, periode_fin, numero_declaration, statut) VALUES ('2020-01-01', "
                    "'2020-01-31', 'TVA-2020-0007', 'paye')");
    EXPECT_EQ(creer(), "TVA-" + an() + "-0008");
    // The last number is compared as a number: 9999 is followed by 10000, then by 10001, although
    // "9999" is the greater text.
    base().executer("INSERT INTO declarations_tva (periode_debut, periode_fin, numero_declaration, statut) VALUES ('2020-01-01', "
                    "'2020-01-31', 'TVA-2021-9999', 'paye')");
    EXPECT_EQ(creer(), "TVA-" + an() + "-10000");
    EXPECT_EQ(creer(), "TVA-" + an() + "-10001");

    // Collected VAT of the sales, else of their lines; deductible of the purchases, else of the delivery notes.
    EXPECT_EQ(refus([&] { s.calculerPeriode("2026-01-01", "2026-13-01"); }), "Période invalide (AAAA-MM-JJ).");
    const QString j = aujourdhui();
    // The sale is inserted but not posted. The ledger has nothing for the day, so the figures come
    // from the documents themselves. A period of one day, refused for a draft, is accepted here.
    const qint64 vente = insererVente("Especes", 118, 100, 18, j);
    EXPECT_EQ(s.calculerPeriode(j, j), std::make_pair(18.0, 0.0));
    // Without a VAT on the sale, the 9 of its detail line is used. The delivery note brings 59 -
    // 50 = 9 on the deductible side.
    base().executer("UPDATE ventes SET tva = NULL");
    inserer("INSERT INTO ventedetails (vente_id, statut, valeurTVA, dateValidation) VALUES (:v, 'valide', 9, :d)",
            {{"v", vente}, {"d", j + " 09:00:00"}});
    inserer("INSERT INTO bonlivraisons (statut, dateValidation, montantTTC, montantHT) VALUES ('valide', :d, 59, 50)",
            {{"d", j + " 09:00:00"}});
    EXPECT_EQ(s.calculerPeriode(j, j), std::make_pair(9.0, 9.0));
    // A purchase takes the place of the delivery notes instead of adding to them: the result is 4,
    // not 13. Being recorded at 23:00, it also shows that the last day counts up to its end.
    inserer("INSERT INTO achats (valeurTVA, statut, created_at) VALUES (4, 'valide', :d)", {{"d", j + " 23:00:00"}});
    EXPECT_EQ(s.calculerPeriode(j, j), std::make_pair(9.0, 4.0));
}

TEST_F(DeclarationsTvaTest, PaiementEtLignes)
{
    // The amounts to pay are 100 - 30 - 20 = 50 here and 50 - 10 = 40 for the next one.
    const qint64 banque = idDe(creer("100", "30", "20"));
    const qint64 caisse = idDe(creer("50", "10", "", "2026-02-01", "2026-02-28"));
    // A draft cannot be paid directly; it has to be declared first.
    EXPECT_EQ(refus([&] { s.payer(banque, "virement"); }), "Cette déclaration ne peut pas être marquée comme payée.");
    s.declarer(banque);
    s.declarer(caisse);
    const QString p = s.payer(banque, "virement");
    EXPECT_TRUE(p.startsWith("CA-")) << p.toStdString();
    EXPECT_EQ(lignesDocument("DeclarationTva", banque), (QStringList{"444000 debit 50.00", "512000 credit 50.00"}));
    // The two lines do not share one number: the debit has p and the credit has p followed by
    // "-C". Code that looks up the payment by number must expect both.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(numero_piece ORDER BY id) FROM ecritures_comptables WHERE reference_id = :i AND "
                    "reference_type = 'DeclarationTva'",
                    {{"i", banque}}),
              p + "," + p + "-C");
    EXPECT_EQ(texte("SELECT CONCAT(statut, '|', mode_paiement, '|', date_paiement) FROM declarations_tva WHERE id = :i",
                    {{"i", banque}}),
              "paye|virement|" + aujourdhui());
    // Here "especes" credits the cash account, where a transfer credits the bank.
    s.payer(caisse, "especes");
    EXPECT_EQ(lignesDocument("DeclarationTva", caisse), (QStringList{"444000 debit 40.00", "530000 credit 40.00"}));
    EXPECT_EQ(refus([&] { s.payer(caisse, "especes"); }), "Cette déclaration ne peut pas être marquée comme payée.");

    // A failed posting leaves the return declared.
    const qint64 trois = idDe(creer("10", "0", "", "2026-03-01", "2026-03-31"));
    s.declarer(trois);
    // The account is looked up while the payment is being posted. The refusal must undo the change
    // of status too, or the return would be marked as paid with nothing in the ledger.
    definirParametre("tva_compte_a_decaisser", "999999");
    EXPECT_EQ(refus([&] { s.payer(trois, "virement"); }), "Compte non trouvé : 999999");
    EXPECT_EQ(texte("SELECT statut FROM declarations_tva WHERE id = :i", {{"i", trois}}), "declare");
    EXPECT_TRUE(lignesDocument("DeclarationTva", trois).isEmpty());
}

// Declaring writes the settlement of what the VAT accounts hold for the period, cents included, whatever the
// whole figures typed: both accounts cleared, the net owed (or carried) in 444000.
TEST_F(DeclarationsTvaTest, LiquidationALaDeclaration)
{
    struct Cas {
        QString debut, fin, collectee, deductible;
        // Account, side and amount of the lines to place in the ledger before the return is
        // created.
        QList<std::tuple<QString, QString, double>> ecritures;
        QStringList lignes;
    };
    // Each VAT account is cleared by its own balance and the difference goes to 444000: 7740 -
    // 5400 = 2340 in credit, or 20 - 50 = -30 as a debit to carry forward. In April the sales
    // account holds 12 - 2 = 10 against 10 of purchases, so there is no line on 444000. In May 100
    // is typed, but with nothing in the ledger nothing is settled.
    const Cas cas[] = {
        {"2026-01-01", "2026-01-31", "7740", "5400",
         {{"445710", "credit", 7740}, {"445660", "debit", 5400}},
         {"445710 debit 7740.00", "445660 credit 5400.00", "444000 credit 2340.00"}},
        // 3 000 TTC at 18 %: 457.63 of VAT, typed 458.
        {"2026-02-01", "2026-02-28", "458", "153",
         {{"445710", "credit", 457.63}, {"445660", "debit", 152.54}},
         {"445710 debit 457.63", "445660 credit 152.54", "444000 credit 305.09"}},
        {"2026-03-01", "2026-03-31", "20", "50",
         {{"445710", "credit", 20}, {"445660", "debit", 50}},
         {"445710 debit 20.00", "445660 credit 50.00", "444000 debit 30.00"}},
        {"2026-04-01", "2026-04-30", "10", "10",
         {{"445710", "credit", 12}, {"445710", "debit", 2}, {"445660", "debit", 10}},
         {"445710 debit 10.00", "445660 credit 10.00"}},
        {"2026-05-01", "2026-05-31", "100", "0", {}, {}},
    };
    // Around the periods: a line of the day after, a deleted line.
    poster("445710", "credit", 99, "2026-06-01");
    // Dated inside January but marked as deleted: if it were counted, the January settlement would
    // be 77 out.
    poster("445660", "debit", 77, "2026-01-15", true);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.debut.toStdString());
        // The first eight characters of the start date, such as "2026-01-", completed by 15, give
        // a day in the middle of the month.
        for (const auto& [compte, sens, montant] : c.ecritures)
            poster(compte, sens, montant, c.debut.left(8) + "15");
        const qint64 id = idDe(creer(c.collectee, c.deductible, "", c.debut, c.fin));
        EXPECT_TRUE(lignesDocument("LiquidationTva", id).isEmpty()) << "a draft posts nothing";
        s.declarer(id);
        EXPECT_EQ(lignesDocument("LiquidationTva", id), c.lignes);
    }
    // Only the line of the day after the periods is left on the VAT accounts.
    EXPECT_EQ(soldePeriode("445710", "2000-01-01", "2100-12-31"), "-99.00");
    EXPECT_EQ(soldePeriode("445660", "2000-01-01", "2100-12-31"), "0.00");
    // Once paid, the first return owes nothing more.
    const qint64 premier = idDe("TVA-" + an() + "-0001");
    s.payer(premier, "virement");
    // Filtering on the id without the type takes in both the settlement and the payment: 2340 in
    // credit, then 2340 in debit.
    EXPECT_EQ(texte("SELECT SUM(IF(e.sens = 'debit', e.montant, -e.montant)) FROM ecritures_comptables e JOIN plans_comptables c ON "
                    "c.id = e.plan_comptable_id WHERE c.numero_compte = '444000' AND e.reference_id = :i",
                    {{"i", premier}}),
              "0.00");

    // A settlement that cannot be posted leaves the return a draft.
    poster("445710", "credit", 5, "2026-07-10");
    const qint64 refusee = idDe(creer("5", "0", "", "2026-07-01", "2026-07-31"));
    // The July line placed just before is necessary: with an empty period nothing is settled and
    // the missing account would not be noticed.
    definirParametre("tva_compte_a_decaisser", "999999");
    EXPECT_EQ(refus([&] { s.declarer(refusee); }), "Compte non trouvé : 999999");
    EXPECT_EQ(texte("SELECT statut FROM declarations_tva WHERE id = :i", {{"i", refusee}}), "brouillon");
}

// A typed net that differs from the ledger's is told at the save, with what stays on the VAT payable account once the
// return is settled and paid; a net rounded to whole units, or a period with nothing posted, differs from nothing.
TEST_F(DeclarationsTvaTest, EcartAvecLeGrandLivreALEnregistrement)
{
    // ecart is what the save is expected to report, nothing at all if the figures agree. reste444
    // is the balance of 444000 at the end, and an empty text means that it is not checked.
    struct Cas {
        const char* nom;
        QString debut, fin, collectee, deductible;
        QList<std::pair<QString, double>> ecritures; // 445710 credit, 445660 debit
        std::optional<std::pair<double, double>> ecart; // (declared, ledger)
        QString reste444;
    };
    // What remains is the amount paid less the amount settled: 150 - 180 = -30, then 150 - 130 =
    // 20. In the third case 458 - 153 = 305 against 305.09 in the ledger is a mere rounding and is
    // not reported, although 0.09 does stay on the account.
    const Cas cas[] = {
        {"saisie plus basse", "2026-01-01", "2026-01-31", "150", "0", {{"445710", 180}}, std::pair(150.0, 180.0), "-30.00"},
        {"saisie plus haute", "2026-02-01", "2026-02-28", "200", "50", {{"445710", 180}, {"445660", 50}}, std::pair(150.0, 130.0),
         "20.00"},
        {"proposition arrondie", "2026-03-01", "2026-03-31", "458", "153", {{"445710", 457.63}, {"445660", 152.54}}, std::nullopt,
         "-0.09"},
        {"rien de comptabilisé", "2026-04-01", "2026-04-30", "100", "0", {}, std::nullopt, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The balance checked at the end covers a whole century, so the lines of the previous case
        // must go first.
        base().executer("DELETE FROM ecritures_comptables");
        for (const auto& [compte, montant] : c.ecritures)
            poster(compte, compte == "445710" ? "credit" : "debit", montant, c.debut.left(8) + "15");
        std::optional<EcartDeclarationTva> ecart;
        // The gap comes back through the last argument, which stays empty when there is nothing to
        // report. It does not prevent the draft from being saved.
        const qint64 id = idDe(s.creerBrouillon(c.collectee, c.deductible, "", c.debut, c.fin, "", &ecart));
        // ASSERT rather than EXPECT: the block below reads c.ecart, which must then hold a value
        // whenever ecart does.
        ASSERT_EQ(ecart.has_value(), c.ecart.has_value());
        if (ecart) {
            EXPECT_DOUBLE_EQ(ecart->netDeclare, c.ecart->first);
            EXPECT_DOUBLE_EQ(ecart->netGrandLivre, c.ecart->second);
            EXPECT_EQ(ecart->compte, "444000");
        }
        s.declarer(id);
        // Paying a net of zero or less is refused, so the payment is tried only when something is
        // owed.
        if (lireDecimal(texte("SELECT tva_nette FROM declarations_tva WHERE id = :i", {{"i", id}})) > 0)
            s.payer(id, "virement");
        if (!c.reste444.isEmpty()) {
            EXPECT_EQ(soldePeriode("444000", "2000-01-01", "2100-12-31"), c.reste444);
        }
    }
}

// The proposal reads what the settlement clears: a cancellation carried into a month lowers its collected VAT, VAT
// recoverable on a fixed asset (4451) counts with the goods'; after the settlement every VAT account of the month is
// empty and the payable account holds the proposal's net.
TEST_F(DeclarationsTvaTest, PropositionEtLiquidationLisentLesMemesComptes)
{
    // Adds the account only if the chart lacks it. It has to be there before poster uses it, since
    // a line on an unknown account is silently not written.
    base().executer("INSERT INTO plans_comptables (numero_compte, classe, libelle, nature, categorie, is_debit, is_actif) SELECT "
                    "'445100', '4', 'TVA récupérable sur immobilisations', 'actif', 'tiers', 1, 1 FROM DUAL WHERE NOT EXISTS "
                    "(SELECT 1 FROM plans_comptables WHERE numero_compte = '445100')");
    struct Cas {
        const char* nom;
        QString debut, fin;
        QList<std::tuple<QString, QString, double>> ecritures;
        std::pair<double, double> proposition;
        QStringList lignes;
    };
    // The sign of each account decides its side in the proposal. Collected VAT at -180 becomes 180
    // deductible, and purchases at -40 join the collected side: 100 + 40 = 140. The two figures
    // are therefore never negative, which a draft would refuse. For the fixed asset, 900 + 9000 =
    // 9900 against 1800 leaves a debit of 8100.
    const Cas cas[] = {
        {"mois ordinaire", "2026-03-01", "2026-03-31", {{"445710", "credit", 1800}, {"445660", "debit", 900}}, {1800, 900},
         {"445710 debit 1800.00", "445660 credit 900.00", "444000 credit 900.00"}},
        {"annulation reportée seule", "2026-04-01", "2026-04-30", {{"445710", "debit", 180}}, {0, 180},
         {"445710 credit 180.00", "444000 debit 180.00"}},
        {"ventes et annulation reportée", "2026-05-01", "2026-05-31", {{"445710", "credit", 500}, {"445710", "debit", 180}}, {320, 0},
         {"445710 debit 320.00", "444000 credit 320.00"}},
        {"vitrine immobilisée", "2026-06-01", "2026-06-30",
         {{"445710", "credit", 1800}, {"445660", "debit", 900}, {"445100", "debit", 9000}}, {1800, 9900},
         {"445710 debit 1800.00", "445100 credit 9000.00", "445660 credit 900.00", "444000 debit 8100.00"}},
        {"achats annulés au-delà des achats", "2026-07-01", "2026-07-31", {{"445710", "credit", 100}, {"445660", "credit", 40}},
         {140, 0}, {"445710 debit 100.00", "445660 debit 40.00", "444000 credit 140.00"}},
    };
    // Adds up the nets of the returns declared so far, because 444000 is not emptied between
    // cases: 900, 720, 1040, -7060 and finally -6920.
    double du = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const auto& [compte, sens, montant] : c.ecritures)
            poster(compte, sens, montant, c.debut.left(8) + "15");
        // The proposal must be read before declaring, since the settlement clears the accounts it
        // is taken from.
        const std::pair<double, double> p = s.calculerPeriode(c.debut, c.fin);
        EXPECT_EQ(p, c.proposition);
        // QString::number keeps six significant digits by default. That is exact for these whole
        // amounts, but 12345.67 would be typed as 12345.7.
        const qint64 id = idDe(creer(QString::number(p.first), QString::number(p.second), "", c.debut, c.fin));
        s.declarer(id);
        EXPECT_EQ(lignesDocument("LiquidationTva", id), c.lignes);
        // The settlement is dated the day it is declared.
        for (const char* compte : {"445710", "445660", "445100"})
            EXPECT_EQ(soldePeriode(compte, "2000-01-01", "2100-12-31"), "0.00") << compte;
        du += p.first - p.second;
        // The sign is turned round because a debt is a credit balance, which soldePeriode gives as
        // negative.
        EXPECT_DOUBLE_EQ(-soldePeriode("444000", "2000-01-01", "2100-12-31").toDouble(), du);
    }
}

// What is posted into a declared month after its settlement (a cancellation, a late delivery note, a hand entry on
// 4451) reaches the next return once: ledger = what the returns declared + the next proposal, at every step.
TEST_F(DeclarationsTvaTest, EcrituresTardivesDUnMoisDeclareVontALaDeclarationSuivante)
{
    // The hand entries below use this account, which the chart may not contain; the insertion does
    // nothing if it is already there.
    base().executer("INSERT INTO plans_comptables (numero_compte, classe, libelle, nature, categorie, is_debit, is_actif) SELECT "
                    "'445100', '4', 'TVA récupérable sur immobilisations', 'actif', 'tiers', 1, 1 FROM DUAL WHERE NOT EXISTS "
                    "(SELECT 1 FROM plans_comptables WHERE numero_compte = '445100')");
    // Does what a user does at the end of a month: takes the proposal, saves it as it stands and
    // declares it. The proposal is returned so that it can be compared.
    const auto declarer = [&](const QString& debut, const QString& fin) {
        const std::pair<double, double> p = s.calculerPeriode(debut, fin);
        s.declarer(idDe(creer(QString::number(p.first), QString::number(p.second), "", debut, fin)));
        return p;
    };
    poster("445710", "credit", 180, "2026-03-10");
    EXPECT_EQ(declarer("2026-03-01", "2026-03-31"), std::pair(180.0, 0.0));
    // After the settlement, still inside March: the sale cancelled, goods received, a fixed asset's VAT typed by hand.
    poster("445710", "debit", 180, "2026-03-20");
    poster("445660", "debit", 90, "2026-03-25");
    poster("445100", "debit", 45, "2026-03-28");
    poster("445710", "credit", 360, "2026-04-10");
    // April takes up what March received late: 360 - 180 = 180 collected, and 90 + 45 = 135
    // deductible. Reading the proposal changes nothing, so the declaration that follows finds the
    // same figures.
    EXPECT_EQ(s.calculerPeriode("2026-04-01", "2026-04-30"), std::pair(180.0, 135.0));
    EXPECT_EQ(declarer("2026-04-01", "2026-04-30"), std::pair(180.0, 135.0));
    for (const char* compte : {"445710", "445660", "445100"})
        EXPECT_EQ(soldePeriode(compte, "2000-01-01", "2100-12-31"), "0.00") << compte;
    // Carried once: May reads only what came after April's settlement, March's late line included.
    poster("445660", "debit", 30, "2026-03-30");
    // The 180 and 135 already taken into April must not come back, so only the 30 added since then
    // is left.
    EXPECT_EQ(s.calculerPeriode("2026-05-01", "2026-05-31"), std::pair(0.0, 30.0));
    EXPECT_EQ(declarer("2026-05-01", "2026-05-31"), std::pair(0.0, 30.0));
    EXPECT_EQ(s.calculerPeriode("2026-06-01", "2026-06-30"), std::pair(0.0, 0.0));
    // The three returns add up to 180, then 180 - 135 = 45, then -30, that is 195 owed.
    EXPECT_DOUBLE_EQ(-soldePeriode("444000", "2000-01-01", "2100-12-31").toDouble(), 180 + 180 - 135 - 30);
}

// A month declared once: a second return over it is refused when created and when declared, its accounts settled once.
TEST_F(DeclarationsTvaTest, PeriodeDejaDeclaree)
{
    poster("445710", "credit", 1800, "2026-03-10");
    poster("445660", "debit", 900, "2026-03-12");
    // Two overlapping drafts may exist side by side: a draft covers nothing until it is declared.
    const qint64 brouillon = idDe(creer("1800", "900", "", "2026-03-16", "2026-04-15"));
    const qint64 mars = idDe(creer("1800", "900", "", "2026-03-01", "2026-03-31"));
    s.declarer(mars);
    // The message names the return that covers the period and writes its dates as day/month/year.
    const QString refusMars = "La période est déjà couverte par la déclaration " + texte("SELECT numero_declaration FROM "
                              "declarations_tva WHERE id = :i", {{"i", mars}}) + " (du 01/03/2026 au 31/03/2026), déclarée ou payée.";
    struct Cas {
        QString debut, fin;
        bool refuse;
    };
    // Both end dates belong to the period, so sharing 31 March or 1 March alone is enough for a
    // refusal, and so is a year that encloses the month. April and February touch March without
    // sharing a day and are accepted.
    const Cas cas[] = {
        {"2026-03-01", "2026-03-31", true}, {"2026-03-31", "2026-04-30", true}, {"2026-02-01", "2026-03-01", true},
        {"2026-01-01", "2026-12-31", true}, {"2026-04-01", "2026-04-30", false}, {"2026-02-01", "2026-02-28", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.debut.toStdString() + " " + c.fin.toStdString());
        const QString r = refus([&] { creer("1", "0", "", c.debut, c.fin); });
        EXPECT_EQ(r, c.refuse ? refusMars : QString());
    }
    // The draft written before the month was declared cannot be declared over it.
    EXPECT_EQ(refus([&] { s.declarer(brouillon); }), refusMars);
    EXPECT_EQ(texte("SELECT statut FROM declarations_tva WHERE id = :i", {{"i", brouillon}}), "brouillon");
    s.payer(mars, "virement");
    EXPECT_EQ(refus([&] { creer("1", "0", "", "2026-03-05", "2026-03-06"); }), refusMars) << "a paid return covers its period too";
    EXPECT_EQ(soldePeriode("445710", "2000-01-01", "2100-12-31"), "0.00");
    EXPECT_EQ(soldePeriode("445660", "2000-01-01", "2100-12-31"), "0.00");
    // The refused declaration must not have left a settlement of its own, hence a single return id
    // among the settlement lines.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT reference_id) FROM ecritures_comptables WHERE reference_type = 'LiquidationTva'"), "1");
}

TEST_F(DeclarationsTvaTest, Courses)
{
    // Two first returns from two workstations: two numbers.
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        // Each worker builds its service on its own connection. Both drafts are for the same
        // month, which is allowed as long as neither is declared.
        return ServiceDeclarationsTva(b).creerBrouillon("1", "0", "", "2026-01-01", "2026-01-31", "");
    });
    // One text per worker, empty when its call succeeded.
    EXPECT_EQ(r, (QStringList{"", ""}));
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(numero_declaration ORDER BY numero_declaration) FROM declarations_tva"),
              "TVA-" + an() + "-0001,TVA-" + an() + "-0002");
    // One return paid by eight workstations at once: one success, one piece.
    const qint64 id = lireEntier(texte("SELECT MIN(id) FROM declarations_tva"));
    // Declared before the race, so that the workers compete for the payment alone.
    s.declarer(id);
    const QStringList p = course(8, [&](BaseDonnees& b, int) { ServiceDeclarationsTva(b).payer(id, "virement"); });
    EXPECT_EQ(p.count(QString()), 1) << p.join(" / ").toStdString();
    // The seven others get the ordinary refusal for a return already paid, and not a database
    // error.
    EXPECT_EQ(p.count("Cette déclaration ne peut pas être marquée comme payée."), 7) << p.join(" / ").toStdString();
    EXPECT_EQ(lignesDocument("DeclarationTva", id).size(), 2);

    // Eight drafts of one month declared by eight workstations at once: one declared, one settlement.
    base().executer("DELETE FROM declarations_tva");
    poster("445710", "credit", 1800, "2026-05-10");
    QList<qint64> brouillons;
    // Eight separate drafts of the same month: the workers compete for the period, not for one
    // row, so locking a draft would not be enough to keep them apart.
    for (int i = 0; i < 8; ++i)
        brouillons << idDe(creer("1800", "0", "", "2026-05-01", "2026-05-31"));
    const QStringList d = course(8, [&](BaseDonnees& b, int i) { ServiceDeclarationsTva(b).declarer(brouillons.at(i)); });
    EXPECT_EQ(d.count(QString()), 1) << d.join(" / ").toStdString();
    // Which draft wins is not known in advance, so the start of the message is compared without
    // the number it quotes.
    for (const QString& e : d)
        EXPECT_TRUE(e.isEmpty() || e.startsWith("La période est déjà couverte par la déclaration ")) << e.toStdString();
    EXPECT_EQ(texte("SELECT COUNT(*) FROM declarations_tva WHERE statut = 'declare'"), "1");
    // The single settlement matters as much as the single status: 1800 settled twice would leave
    // the VAT account with a false debit.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT reference_id) FROM ecritures_comptables WHERE reference_type = 'LiquidationTva'"), "1");
}

} // namespace
