/*
 * Runs the payroll service against a real database and checks what it stores: payslips, their
 * lines, accounting entries, payments and audit rows. The tests create employees and contracts,
 * add bonuses, deductions, loans or absences where needed, call the service, then read the tables
 * back with SQL. A payslip is generated as a draft, can be regenerated in place, is validated
 * together with its posting, then signed or paid. Refusals are compared by their message. The last
 * tests run competing connections to show that a deduction is not taken twice and that validation,
 * deletion and archiving exclude a conflicting payslip.
 */
#include "hr/paie/service_bulletins.h"

#include "accounting/services/contexte_comptable.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/references.h"
#include "hr/paie/outils_test_paie.h"
#include "hr/paie/service_prets_avances.h"
#include "hr/services/service_contrats.h"
#include "support/suppression_tenue.h"

#include <QDate>

namespace {

// The tests share the database and the rights of the logged-in user. TearDown only logs out, so a
// test relies on its own SetUp for a known starting state, not on the test before it.
class BulletinsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesPaie(base());
        // Entries are looked up by reference_id, so rows left from an earlier run would mix with
        // the new ones if a payslip id came back.
        base().executer(QStringLiteral("DELETE FROM ecritures_comptables"));
        connecterAvec(droitsPaie);
        baremeTroisTranches(base());
        cotisationsSimples(base());
        const int an = QDate::currentDate().year();
        // The fiscal year looked for is the one around today, not around the 2024 months of the
        // payslips. It is inserted only when none covers today, so repeated runs do not pile up
        // years.
        if (base().requete(QStringLiteral("SELECT id FROM exercices_comptables WHERE date_debut <= CURDATE() AND date_fin >= CURDATE()")).isEmpty())
            base().executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) "
                                           "VALUES ('Test', :d, :f, 0, NOW(), NOW())"),
                            {{"d", QStringLiteral("%1-01-01").arg(an)}, {"f", QStringLiteral("%1-12-31").arg(an)}});
        // Restores the accounts at every start, because one test removes them with comptes(false).
        comptes(true);
    }
    void TearDown() override { deconnecter(); }

    // Deletes the six accounts used by payslip entries and, when presents is true, inserts them
    // again, so a call leaves one row or none per number. All get the same nature and is_debit,
    // even those credited: the side expected in an entry comes from the posting, not from these
    // columns.
    static void comptes(bool presents)
    {
        for (const char* n : {"661000", "664000", "421000", "431000", "447000", "425000"}) {
            base().executer(QStringLiteral("DELETE FROM plans_comptables WHERE numero_compte = :n"), {{"n", QString::fromLatin1(n)}});
            if (presents)
                base().executer(QStringLiteral("INSERT INTO plans_comptables (numero_compte, classe, libelle, nature, categorie, is_debit, is_actif) "
                                               "VALUES (:n, LEFT(:n, 1), :n, 'charge', 'exploitation', 1, 1)"), {{"n", QString::fromLatin1(n)}});
        }
    }
    // Takes the month's first and last day from bornesPeriode, so that the period text and the two
    // dates passed to the service cannot disagree. Returns the payslip's id, which stays the same
    // when the payslip is regenerated.
    qint64 generer(qint64 employe, const QString& periode = QStringLiteral("2024-02"))
    {
        const auto [d, f] = bornesPeriode(periode);
        return service.genererBulletin(employe, periode, d, f);
    }
    // The id must exist, since first() needs at least one row. Values come back as text, hence
    // lireDecimal in the amount checks.
    Ligne bulletin(qint64 id) { return base().requete(QStringLiteral("SELECT * FROM rh_bulletins_paie WHERE id = :i"), {{"i", id}}).first(); }
    // "type|libelle|montant|sens" per line, in id order.
    QStringList lignes(qint64 id)
    {
        // Amounts keep the text form the database gives them, so an expected line must carry both
        // decimals, as in 20500.00. Ordering by id makes the order in which the service inserts
        // lines part of what is tested.
        QStringList r;
        for (const Ligne& l : base().requete(QStringLiteral("SELECT * FROM rh_bulletin_paie_lignes WHERE bulletin_paie_id = :b ORDER BY id"), {{"b", id}}))
            r << l[u"type"] + u'|' + l[u"libelle"] + u'|' + l[u"montant"] + u'|' + l[u"sens"];
        return r;
    }
    // (account, side, amount) of the payslip's entry.
    QStringList ecriture(qint64 id)
    {
        // The join turns the internal account id into its number, so expectations do not depend on
        // generated ids. An entry whose account row has been deleted would drop out of this list.
        QStringList r;
        for (const Ligne& l : base().requete(QStringLiteral("SELECT p.numero_compte, e.sens, e.montant FROM ecritures_comptables e JOIN plans_comptables p "
                                                            "ON p.id = e.plan_comptable_id WHERE e.reference_type = 'RhBulletinPaie' AND e.reference_id = :i "
                                                            "ORDER BY e.id"), {{"i", id}}))
            r << l[u"numero_compte"] + u' ' + l[u"sens"] + u' ' + l[u"montant"];
        return r;
    }
    // Creates an employee in country 900, the one the family rows in these tests also use, so the
    // scales apply. Employees made with employeDirect alone have no country and pay neither ITS
    // nor contributions. The situation is pasted into the SQL between quotes, so it must not
    // contain a quote itself; an empty one becomes NULL.
    qint64 employePays(const QString& nom, const QString& situation = {}, int enfants = 0)
    {
        return employeDirect(base(), nom, QStringLiteral("Awa"), QStringLiteral("pays_id, situation_matrimoniale, nombre_enfants"),
                             QStringLiteral("900, %1, %2").arg(situation.isEmpty() ? QStringLiteral("NULL") : u'\'' + situation + u'\'').arg(enfants));
    }
    // Built with the fixture object, before SetUp runs, so base() must already be usable at that
    // point. The same instance is kept while tests change the rights with connecterAvec, and the
    // new rights apply to its next call.
    ServiceBulletins service{base()};
};

// Salaries are chosen on both sides of the tax brackets and of the contribution ceilings, so an
// error at a boundary shows in one row while the others still hold.
TEST_F(BulletinsTest, TotauxAutourDesTranchesEtDuPlafond)
{
    // Gross, ITS, employee and employer contributions, net: single, no children, no settings.
    struct Cas { double salaire, its, emp, pat, net; };
    // The figures fit ITS at 10 % from 60,000 to 130,000 and 20 % above: 260,000 gives 7,000 +
    // 26,000 = 33,000. The employee share is 6.3 % up to 300,000, so 400,000 still pays 18,900.
    // The employer pays 7.7 % under the same ceiling, plus 5.75 % up to 70,000: 2,875 on 50,000,
    // then 4,025 at most. The net leaves the employer's share out: 260,000 - 33,000 - 16,380 =
    // 210,620.
    const Cas cas[] = {{50000, 0, 3150, 3850 + 2875, 46850},
                       {130000, 7000, 8190, 10010 + 4025, 114810},
                       {260000, 33000, 16380, 20020 + 4025, 210620},
                       {300000, 41000, 18900, 23100 + 4025, 240100},
                       {400000, 61000, 18900, 23100 + 4025, 320100}};
    for (const Cas& c : cas) {
        const qint64 e = employePays(QStringLiteral("E%1").arg(c.salaire));
        contratDirect(base(), e, c.salaire);
        const Ligne b = bulletin(generer(e));
        EXPECT_EQ(lireDecimal(b[u"salaire_brut"]), c.salaire);
        EXPECT_EQ(lireDecimal(b[u"montant_its"]), c.its) << c.salaire;
        EXPECT_EQ(lireDecimal(b[u"montant_cnps_employe"]), c.emp) << c.salaire;
        EXPECT_EQ(lireDecimal(b[u"montant_cnps_employeur"]), c.pat) << c.salaire;
        EXPECT_EQ(lireDecimal(b[u"net_a_payer"]), c.net) << c.salaire;
    }
}

TEST_F(BulletinsTest, SituationFamilleEtCasSansDonnees)
{
    // Two lookups in a row: situation and children give a number of parts, then country and parts
    // give the credit. Married with 2 children gives 2 parts, hence 12,500. These rows are added
    // here only, so the other tests compute ITS without any credit.
    base().executer(QStringLiteral("INSERT INTO rh_quotients_familiaux (pays_id, situation_matrimoniale, nombre_enfants, nombre_parts) VALUES "
                                   "(900, 'Marié', 2, 2), (900, 'Single', 0, 1)"));
    base().executer(QStringLiteral("INSERT INTO rh_credits_impot_famille (pays_id, nombre_parts, montant_credit) VALUES (900, 2, 12500), (900, 1, 0)"));
    const qint64 marie = employePays(QStringLiteral("Marié"), QStringLiteral("Marié"), 2);
    contratDirect(base(), marie, 260000);
    const qint64 id = generer(marie);
    // The same 260,000 pays 33,000 without family data; the credit brings it to 33,000 - 12,500 =
    // 20,500.
    EXPECT_EQ(lireDecimal(bulletin(id)[u"montant_its"]), 20500);
    // The credit shows in the label of the ITS line and not as a line of its own, so the lines
    // still add up to the deductions. The employer's contributions produce no line.
    EXPECT_EQ(lignes(id), (QStringList{"its|ITS (après crédit famille de 12 500)|20500.00|retenue", "cotisation_sociale|Retraite|16380.00|retenue"}));

    // No country: no ITS, no contributions, no lines.
    const qint64 sansPays = employeDirect(base(), QStringLiteral("Yao"));
    contratDirect(base(), sansPays, 260000);
    const qint64 b2 = generer(sansPays);
    // With nothing to deduct, the net equals the gross. A missing scale does not block the
    // payslip.
    EXPECT_EQ(lireDecimal(bulletin(b2)[u"net_a_payer"]), 260000);
    EXPECT_TRUE(lignes(b2).isEmpty());

    // No contract: no payslip, even with a bonus, and the month run says why.
    const qint64 sansContrat = employePays(QStringLiteral("Kone"));
    // The bonus is validated and belongs to the month, so the contract is the only thing missing
    // when generation is refused.
    const qint64 type = insererId(base(), QStringLiteral("INSERT INTO rh_types_prime (code, libelle, imposable) VALUES ('P0', 'Prime zéro', 0)"));
    base().executer(QStringLiteral("INSERT INTO rh_primes_employe (employe_id, type_prime_id, montant, periode, statut) VALUES (:e, :t, 8000, '2024-02', 'validee')"),
                    {{"e", sansContrat}, {"t", type}});
    EXPECT_EQ(refus([&] { generer(sansContrat); }), QStringLiteral("Aucun contrat en vigueur sur la période 2024-02."));
    // The refusal must leave no payslip row behind, not even an empty draft.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_bulletins_paie WHERE employe_id = :e"), {{"e", sansContrat}}), "0");
}

// The payslip of a month uses the contract in force in that month; none in force, no payslip.
TEST_F(BulletinsTest, ContratDeLaPeriode)
{
    // Renewed on 20 March with a raise: the old contract runs to 31 March, the new one from 1 April.
    const qint64 renouvele = employeDirect(base(), QStringLiteral("Renouvele"));
    // Inserted directly, with its own start and end dates, because the test depends on the exact
    // days on which the contract begins and ends.
    const qint64 ancien = insererId(base(), QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, date_fin, salaire, statut) "
                                                           "VALUES (:e, '2025-04-01', '2026-03-31', 200000, 'actif')"),
                                    {{"e", renouvele}});
    // connecterAvec replaces the whole list of rights, so the payroll rights are passed again
    // along with the one for contracts; generation further down still needs them.
    connecterAvec(droitsPaie + QStringList{"rh.contrats.manage"});
    // The date of the renewal, 20 March, is passed in, so the result does not depend on the day
    // the test runs. The raise must not reach March: that month still pays 200,000.
    ServiceContrats(base()).renouveler(ancien, QStringLiteral("2027-03-31"), 300000, QDate(2026, 3, 20));
    // Hired from 1 June.
    const qint64 embauche = employeDirect(base(), QStringLiteral("Embauche"));
    base().executer(QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, salaire, statut) VALUES (:e, '2026-06-01', 300000, 'actif')"),
                    {{"e", embauche}});
    // A contract that ended in January and was not renewed.
    const qint64 termine = employeDirect(base(), QStringLiteral("Termine"));
    base().executer(QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, date_fin, salaire, statut) VALUES "
                                   "(:e, '2025-01-01', '2026-01-31', 150000, 'termine')"),
                    {{"e", termine}});
    // One text field holds either outcome, so accepted and refused months go through the same
    // loop.
    struct Cas {
        qint64 employe;
        QString periode;
        QString attendu; // gross, or the refusal
    };
    const QString sansContrat = QStringLiteral("Aucun contrat en vigueur sur la période ");
    // Each date is tested from the side where a mistake would show: March and April 2026 around
    // the renewal, March 2025 just before the first contract, and for the new hire a month before
    // June and June itself.
    const Cas cas[] = {
        {renouvele, "2026-03", "200000.00"}, {renouvele, "2026-04", "300000.00"}, {renouvele, "2025-03", sansContrat + "2025-03."},
        {embauche, "2026-03", sansContrat + "2026-03."}, {embauche, "2026-06", "300000.00"},
        {termine, "2026-03", sansContrat + "2026-03."},
    };
    for (const Cas& c : cas) {
        QString obtenu;
        // refus returns an empty text when nothing was refused. In that case obtenu holds the
        // gross and is compared; otherwise the message itself is.
        const QString r = refus([&] { obtenu = bulletin(generer(c.employe, c.periode))[u"salaire_brut"]; });
        EXPECT_EQ(r.isEmpty() ? obtenu : r, c.attendu) << c.periode.toStdString();
    }
    // The count and the messages are independent: one payslip is made, yet three messages come
    // back, because the first is only a warning about a payslip that was computed. That payslip
    // already exists from the loop above, so a regenerated one counts too. One employee's refusal
    // does not stop the run for the others.
    const auto [erreurs, n] = service.genererMois(QStringLiteral("2026-03"));
    EXPECT_EQ(n, 1);
    // A payslip computed with no scale for the employee's country says so.
    EXPECT_EQ(erreurs, (QStringList{"Renouvele Awa : Aucun barème de paie (ITS, cotisations) pour le pays de l'employé : ITS et "
                                    "cotisations à 0.",
                                    "Embauche Awa : " + sansContrat + "2026-03.", "Termine Awa : " + sansContrat + "2026-03."}));
}

// A net below zero is refused, names the deductions and takes none of them.
TEST_F(BulletinsTest, NetNegatifRefuse)
{
    // Three kinds of deduction meet here: those computed from the scales, a one-off deduction and
    // an advance. The expected message names only the last two, since ITS and pension are not what
    // the user can remove.
    const qint64 e = employePays(QStringLiteral("Negatif"));
    contratDirect(base(), e, 100000);
    const qint64 r = insererId(base(), QStringLiteral("INSERT INTO rh_types_retenue (code, libelle) VALUES ('R9', 'Matériel perdu')"));
    base().executer(QStringLiteral("INSERT INTO rh_retenues_employe (employe_id, type_retenue_id, montant, periode, statut) VALUES "
                                   "(:e, :r, 450000, '2024-02', 'validee')"),
                    {{"e", e}, {"r", r}});
    ServicePretsAvances prets(base());
    prets.creerAvance(e, 5000);
    // The decision needs an id, read back as the highest one; that is reliable here because no
    // other connection creates advances during this test.
    prets.deciderAvance(lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM rh_avances"))), true);
    // 100,000 - ITS 4,000 - pension 6,300 - 450,000 - 5,000.
    EXPECT_EQ(refus([&] { generer(e); }),
              QStringLiteral("Bulletin refusé : le net à payer serait négatif (-365 300,00). Retenues en cause : Matériel perdu "
                             "450 000,00, Avance sur salaire 5 000,00. Aucune retenue n'a été prise."));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_bulletins_paie WHERE employe_id = :e"), {{"e", e}}), "0");
    // The advance must still be approved and tied to no payslip, so that a later month can take
    // it. The second part is 1 when bulletin_paie_id is NULL. A change of status kept after the
    // refusal would lose the advance for good.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(statut, '|', bulletin_paie_id IS NULL) FROM rh_avances WHERE employe_id = :e"),
                        {{"e", e}}),
              "validee|1");
}

TEST_F(BulletinsTest, SaisieEnNet)
{
    // The contract states the net to reach, 200,000, and its salary of 1 is only a starting value:
    // generation works out the gross that gives this net and writes it back to the contract.
    const qint64 e = employePays(QStringLiteral("Net"));
    const qint64 c = contratDirect(base(), e, 1, QStringLiteral("type_saisie_salaire, salaire_net_saisi, prime_transport"),
                                   QStringLiteral("'net', 200000, 25000"));
    const qint64 id = generer(e);
    // The gross is found by working backwards from the net and amounts are kept to the cent, so
    // the result may miss the target by a cent.
    EXPECT_NEAR(lireDecimal(bulletin(id)[u"net_a_payer"]), 200000, 0.011);
    const QString salaire = valeurSql(base(), QStringLiteral("SELECT salaire FROM rh_contrats WHERE id = :c"), {{"c", c}});
    // The net includes the transport allowance, so salary + 25,000 - deductions = 200,000. Without
    // any deduction the salary would be 175,000; ITS and pension push it above that.
    EXPECT_GT(lireDecimal(salaire), 175000);
    // Unchanged scales: the second run leaves the contract alone.
    base().executer(QStringLiteral("UPDATE rh_contrats SET updated_at = '2020-01-01 00:00:00' WHERE id = :c"), {{"c", c}});
    // An old updated_at is planted first, so that even a write of the same salary would show if it
    // touched the date. The salary must also stay identical, otherwise it would drift a little
    // with each regeneration.
    generer(e);
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT updated_at FROM rh_contrats WHERE id = :c"), {{"c", c}}), QStringLiteral("2020-01-01 00:00:00"));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT salaire FROM rh_contrats WHERE id = :c"), {{"c", c}}), salaire);
}

TEST_F(BulletinsTest, ElementsRetenuesEtRegeneration)
{
    const qint64 e = employePays(QStringLiteral("Bamba"));
    contratDirect(base(), e, 200000, QStringLiteral("prime_transport"), QStringLiteral("25000"));
    // The imposable flag decides whether an element enters the base of ITS and contributions. One
    // bonus type has it and the other does not; both are added to the net.
    const qint64 imposable = insererId(base(), QStringLiteral("INSERT INTO rh_types_prime (code, libelle, imposable) VALUES ('P1', 'Rendement', 1)"));
    const qint64 exoneree = insererId(base(), QStringLiteral("INSERT INTO rh_types_prime (code, libelle, imposable) VALUES ('P2', 'Panier', 0)"));
    const qint64 avantage = insererId(base(), QStringLiteral("INSERT INTO rh_types_avantage (code, libelle, imposable) VALUES ('A1', 'Logement', 1)"));
    const qint64 retenue = insererId(base(), QStringLiteral("INSERT INTO rh_types_retenue (code, libelle) VALUES ('R1', 'Cantine')"));
    const qint64 absence = insererId(base(), QStringLiteral("INSERT INTO rh_types_absence (code, libelle) VALUES ('MAL', 'Maladie')"));
    const QVariantMap p{{"e", e}, {"i", imposable}, {"x", exoneree}, {"a", avantage}, {"r", retenue}, {"t", absence}};
    // Three of the five bonuses count. The recurring one dates from 2023-01 and still applies; its
    // type does not exist, so it gets the plain label Prime and is taxed. The one for 2024-03 and
    // the one still waiting for approval are left out. Total: 10,000 + 5,000 + 2,000 = 17,000.
    base().executer(QStringLiteral("INSERT INTO rh_primes_employe (employe_id, type_prime_id, montant, periode, recurrente, statut) VALUES "
                                   "(:e, :i, 10000, '2024-02', 0, 'validee'), (:e, :x, 5000, '2024-02', 0, 'validee'), "
                                   "(:e, 999999, 2000, '2023-01', 1, 'validee'), (:e, :i, 7777, '2024-03', 0, 'validee'), "
                                   "(:e, :i, 6666, '2024-02', 0, 'en_attente')"), p);
    // Overtime has no period column here and is placed by its date: 15 February counts, 1 March
    // falls just outside the month.
    base().executer(QStringLiteral("INSERT INTO rh_heures_supplementaires (employe_id, date, nombre_heures, type, montant, statut) VALUES "
                                   "(:e, '2024-02-15', 2, 'normal', 3000, 'validee'), (:e, '2024-03-01', 2, 'normal', 999, 'validee')"), p);
    base().executer(QStringLiteral("INSERT INTO rh_avantages_employe (employe_id, type_avantage_id, montant, periode, statut) VALUES (:e, :a, 4000, '2024-02', 'validee')"), p);
    // The second deduction belongs to January. A deduction missed in its own month is not carried
    // over to the next.
    base().executer(QStringLiteral("INSERT INTO rh_retenues_employe (employe_id, type_retenue_id, montant, periode, statut) VALUES "
                                   "(:e, :r, 1500, '2024-02', 'validee'), (:e, :r, 999, '2024-01', 'validee')"), p);
    // The 1 in montant_deduction only marks the absence as deductible: the amount is computed
    // again from the gross and the number of days. The absence where it is NULL is validated too,
    // yet costs nothing and gets no line.
    base().executer(QStringLiteral("INSERT INTO rh_absences (employe_id, type_absence_id, date_debut, date_fin, nombre_jours, montant_deduction, statut) VALUES "
                                   "(:e, :t, '2024-02-05', '2024-02-06', 2, 1, 'validee'), (:e, :t, '2024-02-20', '2024-02-21', 1.5, 1, 'validee'), "
                                   "(:e, :t, '2024-02-22', '2024-02-22', 1, NULL, 'validee')"), p);
    ServicePretsAvances prets(base());
    // 100,000 at 10 % makes 110,000, so three instalments of 36,666.67, rounded to 36,667.
    // Validated on 31 January, the loan has its first instalment in February.
    prets.creerPret(e, 100000, 3, 10);
    prets.validerPret(lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM rh_prets"))), QDate(2024, 1, 31));
    // Two advances of different amounts show that each keeps its own line instead of being merged
    // into one of 15,000.
    for (double m : {10000.0, 5000.0}) {
        prets.creerAvance(e, m);
        prets.deciderAvance(lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM rh_avances"))), true);
    }

    const qint64 id = generer(e);
    // Kept as a lambda so that the same full check runs after the first generation and again after
    // the second. It reads the payslip anew at each call.
    const auto verifier = [&] {
        const Ligne b = bulletin(id);
        // Gross 225,000 (transport in); taxable 219,000; ITS 7,000 + 17,800; RET 6.3 % and 7.7 % of 219,000; PF 4,025.
        EXPECT_EQ(lireDecimal(b[u"salaire_brut"]), 225000);
        EXPECT_EQ(lireDecimal(b[u"total_primes"]), 17000);
        EXPECT_EQ(lireDecimal(b[u"total_heures_sup"]), 3000);
        EXPECT_EQ(lireDecimal(b[u"total_avantages"]), 4000);
        EXPECT_EQ(lireDecimal(b[u"montant_its"]), 24800);
        EXPECT_EQ(lireDecimal(b[u"montant_cnps_employe"]), 13797);
        EXPECT_EQ(lireDecimal(b[u"montant_cnps_employeur"]), 16863 + 4025);
        // 1,500 + 225,000 / 26 × 2 and × 1.5 + 36,667 + 10,000 + 5,000.
        EXPECT_DOUBLE_EQ(lireDecimal(b[u"total_autres_retenues"]), 1500 + 17307.69 + 12980.77 + 36667 + 15000);
        // The 249,000 is gross 225,000 + bonuses 17,000 + overtime 3,000 + benefit 4,000:
        // salaire_brut holds only salary and transport, the other gains have their own totals.
        EXPECT_DOUBLE_EQ(lireDecimal(b[u"net_a_payer"]), 249000 - 24800 - 13797 - (1500 + 17307.69 + 12980.77 + 36667 + 15000));
        // Gains come first, then ITS and contributions, then the other deductions. The second
        // absence lasts 1.5 days and is charged for 1.5, but its label shows whole days, so both
        // read 2 j.
        EXPECT_EQ(lignes(id), (QStringList{"prime|Rendement|10000.00|gain", "prime|Panier|5000.00|gain", "prime|Prime|2000.00|gain",
                                           "avantage|Logement|4000.00|gain", "heure_sup|Heures sup. 15/02/2024|3000.00|gain",
                                           "its|ITS|24800.00|retenue", "cotisation_sociale|Retraite|13797.00|retenue",
                                           "retenue|Cantine|1500.00|retenue", "retenue|Échéance prêt #1|36667.00|retenue",
                                           "retenue|Avance sur salaire|10000.00|retenue", "retenue|Avance sur salaire|5000.00|retenue",
                                           "retenue|Absence : Maladie (2 j)|17307.69|retenue", "retenue|Absence : Maladie (2 j)|12980.77|retenue"}));
        // Only one of the three instalments may be marked as deducted, and it points to this
        // payslip. That link is what lets a regeneration find what it took before.
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_echeances_pret WHERE statut = 'deduite' AND bulletin_paie_id = :b"), {{"b", id}}), "1");
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_avances WHERE statut = 'deduite' AND bulletin_paie_id = :b"), {{"b", id}}), "2");
    };
    verifier();
    // Regenerated in place, the instalment and advances kept.
    EXPECT_EQ(generer(e), id);
    // Taking the deductions again without releasing them first would leave them out, since they
    // are already marked as deducted, or take the next instalment instead.
    verifier();
    // Next month: the advances are gone, the second instalment comes.
    const qint64 mars = generer(e, QStringLiteral("2024-03"));
    EXPECT_TRUE(lignes(mars).contains("retenue|Échéance prêt #2|36667.00|retenue"));
    EXPECT_FALSE(lignes(mars).contains("retenue|Avance sur salaire|10000.00|retenue"));

    // Once validated, regeneration is refused and the month run reports it by name.
    service.validerBulletin(id);
    EXPECT_EQ(refus([&] { generer(e); }),
              QStringLiteral("Le bulletin de 2024-02 pour cet employé est déjà valide - repassez-le en brouillon avant de le régénérer."));
    const auto [erreurs, n] = service.genererMois(QStringLiteral("2024-02"));
    // The refused employee is not counted, so the run reports 0 payslips and does not throw.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(erreurs, QStringList{QStringLiteral("Bamba Awa : Le bulletin de 2024-02 pour cet employé est déjà valide - repassez-le en brouillon avant de le régénérer.")});
}

TEST_F(BulletinsTest, Periodes)
{
    // Month out of range, one-digit month, two-digit year, leading space: the format is strict and
    // the text is not trimmed, unlike the payment date elsewhere in these tests.
    for (const char* p : {"2024-13", "2024-5", "24-05", " 2024-05"})
        EXPECT_EQ(refus([&] { service.genererMois(QString::fromLatin1(p)); }), QStringLiteral("La période doit être au format AAAA-MM.")) << p;
    // 2024 is a leap year, so February ends on the 29th; December checks that the last day does
    // not slip into the next year.
    EXPECT_EQ(bornesPeriode(QStringLiteral("2024-02")), (QPair<QString, QString>{"2024-02-01", "2024-02-29"}));
    EXPECT_EQ(bornesPeriode(QStringLiteral("2023-12")), (QPair<QString, QString>{"2023-12-01", "2023-12-31"}));
    // Settings: 0 working days counts 26; 20 days doubles the deduction's rate.
    const qint64 e = employePays(QStringLiteral("Jours"));
    contratDirect(base(), e, 260000);
    base().executer(QStringLiteral("INSERT INTO rh_absences (employe_id, date_debut, date_fin, nombre_jours, montant_deduction, statut) VALUES "
                                   "(:e, '2024-02-05', '2024-02-06', 2, 1, 'validee')"), {{"e", e}});
    // The row has no company, so it acts as the general setting. Zero falls back to 26, which also
    // avoids a division by zero: 260,000 / 26 × 2 days = 20,000.
    base().executer(QStringLiteral("INSERT INTO rh_parametres_paie (societe_id, jours_ouvres_mois) VALUES (NULL, 0)"));
    EXPECT_EQ(lireDecimal(bulletin(generer(e))[u"total_autres_retenues"]), 20000);
    base().executer(QStringLiteral("UPDATE rh_parametres_paie SET jours_ouvres_mois = 20"));
    // 260,000 / 20 = 13,000 a day, so 26,000 for the two days. Regenerating the draft picks up the
    // new setting.
    EXPECT_EQ(lireDecimal(bulletin(generer(e))[u"total_autres_retenues"]), 26000);
    // The absence has no type, so the label has nothing between the colon and the day count and
    // keeps both spaces.
    EXPECT_TRUE(lignes(generer(e)).contains("retenue|Absence :  (2 j)|26000.00|retenue"));
}

TEST_F(BulletinsTest, ComptabilisationEquilibree)
{
    const qint64 e = employePays(QStringLiteral("Compta"));
    contratDirect(base(), e, 260000);
    const qint64 r = insererId(base(), QStringLiteral("INSERT INTO rh_types_retenue (code, libelle) VALUES ('R1', 'Cantine')"));
    // The cents are deliberate: they must come through to the net and to the entry unrounded, or
    // the two sides would no longer balance.
    base().executer(QStringLiteral("INSERT INTO rh_retenues_employe (employe_id, type_retenue_id, montant, periode, statut) VALUES (:e, :r, 1234.56, '2024-02', 'validee')"),
                    {{"e", e}, {"r", r}});
    const qint64 id = generer(e);
    EXPECT_EQ(service.validerBulletin(id), QStringLiteral("Bulletin validé."));
    // Debits are gross 260,000 and the employer's share 24,045. Credits are the net 209,385.44,
    // both shares of contributions 16,380 + 24,045 = 40,425, ITS 33,000 and the other deduction
    // 1,234.56. Each side comes to 284,045.
    EXPECT_EQ(ecriture(id), (QStringList{"661000 debit 260000.00", "664000 debit 24045.00", "421000 credit 209385.44",
                                         "431000 credit 40425.00", "447000 credit 33000.00", "425000 credit 1234.56"}));
    // All six rows must carry the same piece number, since that is what holds them together as one
    // entry.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(DISTINCT numero_piece) FROM ecritures_comptables WHERE reference_id = :i"), {{"i", id}}), "1");
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT j.code FROM ecritures_comptables e JOIN journaux j ON j.id = e.journal_id WHERE e.reference_id = :i LIMIT 1"), {{"i", id}}), "OD");
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'bulletin_valide'")), "1");
    // A second validation must be refused rather than ignored, otherwise the salary could be
    // posted twice.
    EXPECT_EQ(refus([&] { service.validerBulletin(id); }), QStringLiteral("Ce bulletin est déjà validé/payé."));
    EXPECT_EQ(refus([&] { service.validerBulletin(987654); }), QStringLiteral("Bulletin introuvable."));

    // No country: only 661000 and 421000.
    const qint64 simple = employeDirect(base(), QStringLiteral("Simple"));
    contratDirect(base(), simple, 100000);
    const qint64 s = generer(simple);
    service.validerBulletin(s);
    // Amounts of zero get no row, so without contributions, ITS or other deductions only the gross
    // and the net remain, and they are equal.
    EXPECT_EQ(ecriture(s), (QStringList{"661000 debit 100000.00", "421000 credit 100000.00"}));

    // Gross 0: validated, nothing posted, no suffix.
    const qint64 vide = employeDirect(base(), QStringLiteral("Vide"));
    contratDirect(base(), vide, 0);
    const qint64 v = generer(vide);
    EXPECT_EQ(service.validerBulletin(v), QStringLiteral("Bulletin validé."));
    // An entry with no amounts is not a failure: the message stays without the suffix used when
    // posting could not be done.
    EXPECT_TRUE(ecriture(v).isEmpty());
}

TEST_F(BulletinsTest, SelectionSansComptesEtSignature)
{
    QList<qint64> ids;
    for (const char* n : {"A", "B", "C"}) {
        const qint64 e = employePays(QString::fromLatin1(n));
        contratDirect(base(), e, 150000);
        ids << generer(e);
    }
    // The accounts go only after the payslips are generated, so the missing accounts affect
    // validation alone.
    comptes(false);
    // Validation holds even when posting fails: the payslip becomes valide and the message names
    // the first account not found.
    EXPECT_EQ(service.validerBulletin(ids[0]), QStringLiteral("Bulletin validé. (comptabilisation non effectuée : Compte non trouvé : 661000)"));
    EXPECT_EQ(bulletin(ids[0])[u"statut"], QStringLiteral("valide"));
    EXPECT_EQ(refus([&] { service.validerBulletins({}); }), QStringLiteral("Sélectionnez au moins un bulletin."));
    // The first payslip of the selection is already validated and is skipped without an error, so
    // 2 of 3 are counted. The group writes a single audit row under its own action name, whatever
    // its size.
    EXPECT_EQ(service.validerBulletins(ids), QStringLiteral("2 bulletin(s) validé(s). 2 sans comptabilisation (voir le plan comptable)."));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'bulletins_valides_groupe'")), "1");
    // With nothing left to validate, the result is a count of 0 and not a refusal; only an empty
    // selection is refused.
    EXPECT_EQ(service.validerBulletins(ids), QStringLiteral("0 bulletin(s) validé(s)."));

    // Signing needs the company's signature; only frozen payslips are signed, once.
    const qint64 d = employePays(QStringLiteral("D"));
    contratDirect(base(), d, 150000);
    const qint64 brouillon = generer(d);
    base().executer(QStringLiteral("UPDATE societes SET signature_responsable = NULL"));
    EXPECT_EQ(refus([&] { service.signerBulletins(ids); }),
              QStringLiteral("Aucune signature du responsable n'est configurée. Ajoutez-la dans Paramétrage paie."));
    // The update below changes nothing on an empty table, so a company row must exist first.
    if (base().requete(QStringLiteral("SELECT id FROM societes")).isEmpty())
        base().executer(QStringLiteral("INSERT INTO societes (nom) VALUES ('Test')"));
    base().executer(QStringLiteral("UPDATE societes SET signature_responsable = 'uploads/societe/s.png'"));
    // Four ids go in and three come out signed: the draft is passed over silently. The second call
    // finds them already signed and counts 0.
    EXPECT_EQ(service.signerBulletins(ids + QList<qint64>{brouillon}), QStringLiteral("3 bulletin(s) signé(s) électroniquement."));
    EXPECT_EQ(service.signerBulletins(ids), QStringLiteral("0 bulletin(s) signé(s) électroniquement."));
    EXPECT_TRUE(bulletin(brouillon).estNul(u"signature_electronique_statut"));
}

TEST_F(BulletinsTest, Paiements)
{
    // Without a country the net is the full 200,000, so two payments of 100,000 settle it exactly.
    const qint64 e = employeDirect(base(), QStringLiteral("Paye"));
    contratDirect(base(), e, 200000);
    const qint64 id = generer(e);
    const QString date = QStringLiteral("2024-03-05");
    EXPECT_EQ(refus([&] { service.enregistrerPaiementSalaire(id, date, "virement", {}, 100000); }),
              QStringLiteral("Le bulletin doit être validé avant tout paiement."));
    service.validerBulletin(id);
    struct Cas { QString date, mode; std::optional<QString> ref; double montant; QString refus; };
    // Each case changes one field of an otherwise acceptable payment, so the message can only come
    // from that field. The mode is case-sensitive, 30 February has the right form but does not
    // exist, and 101 characters is one over the limit.
    const Cas cas[] = {{date, "Virement", {}, 100000, "Mode de paiement invalide."},
                       {date, "virement", {}, 0.5, "Le montant doit être supérieur ou égal à 1."},
                       {date, "virement", {}, -1, "Le montant doit être supérieur ou égal à 1."},
                       {"2024-02-30", "virement", {}, 100000, "La date de paiement est invalide (AAAA-MM-JJ)."},
                       {date, "virement", QString(101, u'x'), 100000, "La référence est trop longue (100 caractères maximum)."}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.enregistrerPaiementSalaire(id, c.date, c.mode, c.ref, c.montant); }), c.refus);
    EXPECT_EQ(refus([&] { service.enregistrerPaiementSalaire(987654, date, "virement", {}, 10); }), QStringLiteral("Bulletin introuvable."));
    // None of the refused calls may have written a payment, the one made while the payslip was a
    // draft included.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_paiements_salaire")), "0");

    // A reference made only of spaces is stored as NULL. Half of the net is paid, so the status
    // stays valide.
    EXPECT_EQ(service.enregistrerPaiementSalaire(id, date, "virement", QStringLiteral("  "), 100000), QStringLiteral("Paiement enregistré."));
    EXPECT_EQ(bulletin(id)[u"statut"], QStringLiteral("valide"));
    // The total reaches the net of 200,000 and the status turns to paye. The date and the
    // reference are trimmed before being stored.
    service.enregistrerPaiementSalaire(id, QStringLiteral(" 2024-03-06 "), "espece", QStringLiteral(" VIR-1 "), 100000);
    EXPECT_EQ(bulletin(id)[u"statut"], QStringLiteral("paye"));
    service.enregistrerPaiementSalaire(id, date, "cheque", {}, 5000); // overpayment accepted
    const DetailBulletin d = service.chargerDetail(id);
    // Payments come back in the order they were recorded, not by date: the one of 6 March stays
    // second although the third is dated 5 March.
    ASSERT_EQ(d.paiements.size(), 3);
    EXPECT_TRUE(d.paiements[0].estNul(u"reference"));
    EXPECT_EQ(d.paiements[1][u"reference"], QStringLiteral("VIR-1"));
    EXPECT_EQ(d.paiements[1][u"date_paiement"], QStringLiteral("2024-03-06"));
    EXPECT_EQ(d.resume.statut, QStringLiteral("paye"));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT motif FROM audit_logs WHERE action = 'paiement_salaire_enregistre' LIMIT 1")),
              QStringLiteral("Bulletin #%1 (Awa Paye)").arg(id));
}

TEST_F(BulletinsTest, Droits)
{
    const qint64 e = employeDirect(base(), QStringLiteral("Droits"));
    contratDirect(base(), e, 200000);
    const qint64 id = generer(e);
    // From here the user holds only the right to validate. It also opens the list of the month,
    // but neither generation nor signing.
    connecterAvec({"rh.bulletins.valider"});
    EXPECT_EQ(refus([&] { generer(e); }), refusDroit);
    EXPECT_EQ(refus([&] { service.signerBulletins({id}); }), refusDroit);
    EXPECT_EQ(service.listerPeriode(QStringLiteral("2024-02")).size(), 1);
    // Only the 16 characters of the base message are compared, so a note about posting would not
    // change the outcome of a test on rights.
    EXPECT_EQ(service.validerBulletin(id).left(16), QStringLiteral("Bulletin validé."));
    connecterAvec({"rh.employes.view"});
    EXPECT_EQ(refus([&] { service.listerPeriode(QStringLiteral("2024-02")); }), refusDroit);
    EXPECT_EQ(refus([&] { service.chargerDetail(id); }), refusDroit);
    // One's own validated payslip is readable.
    base().executer(QStringLiteral("UPDATE rh_employes SET user_id = 7 WHERE id = :e"), {{"e", e}});
    // The rights are the same as when this call was refused just above; only the link between the
    // employee and user 7 has changed, so ownership alone grants the reading.
    EXPECT_EQ(service.chargerDetail(id).resume.id, id);
}

TEST_F(BulletinsTest, Courses)
{
    // Two month runs of one period: one payslip each, every instalment and advance taken once.
    QList<qint64> employes;
    ServicePretsAvances prets(base());
    for (int i = 0; i < 6; ++i) {
        const qint64 e = employePays(QStringLiteral("Course%1").arg(i));
        contratDirect(base(), e, 150000 + i * 1000);
        // Without a rate the loan has three instalments of 10,000. With the advance of 5,000, each
        // payslip has 15,000 of other deductions, the constant used in the check on the net below.
        prets.creerPret(e, 30000, 3, std::nullopt);
        prets.validerPret(lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM rh_prets"))), QDate(2024, 1, 15));
        prets.creerAvance(e, 5000);
        prets.deciderAvance(lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM rh_avances"))), true);
        employes << e;
    }
    // Each competitor gets its own connection and builds its own service on it. genererMois
    // returns its errors instead of throwing, so they are thrown here to appear in the results; an
    // empty text means that run succeeded.
    const QStringList r = coursePostes(parametresBase(), 2, [](BaseDonnees& b, int) {
        const auto [erreurs, n] = ServiceBulletins(b).genererMois(QStringLiteral("2024-02"));
        if (!erreurs.isEmpty())
            throw ErreurMetier(erreurs.join(u'|'));
    });
    EXPECT_EQ(r, (QStringList{"", ""}));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_bulletins_paie WHERE periode = '2024-02'")), "6");
    // Six employees, one line each: 12 would mean that both runs had added the instalment, fewer
    // that one run had lost it.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_bulletin_paie_lignes WHERE libelle LIKE 'Échéance%'")), "6");
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_bulletin_paie_lignes WHERE libelle = 'Avance sur salaire'")), "6");
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_avances WHERE statut = 'deduite' AND bulletin_paie_id IS NOT NULL")), "6");
    // Counts the payslips whose net does not follow from their own columns, so a payslip mixing
    // figures from both runs would show even if its lines looked right.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_bulletins_paie WHERE net_a_payer <> salaire_brut - montant_its - montant_cnps_employe - 15000")), "0");

    // One payslip validated by eight workstations: one audit row, one piece.
    const qint64 id = lireEntier(valeurSql(base(), QStringLiteral("SELECT MIN(id) FROM rh_bulletins_paie")));
    // One call succeeds and gives an empty text; the other seven must get the ordinary refusal,
    // not a database error such as a deadlock.
    const QStringList v = course(8, [&](BaseDonnees& b, int) { ServiceBulletins(b).validerBulletin(id); });
    EXPECT_EQ(v.count(QString()), 1) << v.join(u'\n').toStdString();
    EXPECT_EQ(v.count(QStringLiteral("Ce bulletin est déjà validé/payé.")), 7);
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'bulletin_valide' AND auditable_id = :i"), {{"i", id}}), "1");
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(DISTINCT numero_piece) FROM ecritures_comptables WHERE reference_id = :i"), {{"i", id}}), "1");

    // Validation against regeneration: either the regeneration is refused or it ran before the validation.
    const qint64 autre = lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM rh_bulletins_paie")));
    const qint64 emp = lireEntier(valeurSql(base(), QStringLiteral("SELECT employe_id FROM rh_bulletins_paie WHERE id = :i"), {{"i", autre}}));
    // Index 0 validates and index 1 regenerates, so w[0] and w[1] below can be told apart
    // whichever finishes first.
    const QStringList w = coursePostes(parametresBase(), 2, [&](BaseDonnees& b, int i) {
        if (i == 0)
            ServiceBulletins(b).validerBulletin(autre);
        else
            ServiceBulletins(b).genererBulletin(emp, QStringLiteral("2024-02"), QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29"));
    });
    // Validation must succeed in both orders; only the regeneration may lose.
    EXPECT_EQ(w[0], QString());
    EXPECT_TRUE(w[1].isEmpty() || w[1].contains(QStringLiteral("est déjà valide"))) << w[1].toStdString();
    // A regeneration that finished after the validation would put the payslip back to draft; the
    // status shows that this did not happen.
    EXPECT_EQ(bulletin(autre)[u"statut"], QStringLiteral("valide"));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_bulletin_paie_lignes WHERE bulletin_paie_id = :i AND libelle = 'Avance sur salaire'"), {{"i", autre}}), "1");
}

// A contract deleted while a payslip is computed on it, on any node: the payslip or the deletion is refused, never a
// payslip on a deleted contract.
TEST_F(BulletinsTest, ContratSupprimePendantUnBulletin)
{
    connecterAvec(droitsPaie + QStringList{"rh.contrats.manage"});
    // The contract starts in January 2024, before the February payslip, so only its deletion can
    // make it unavailable.
    const auto contrat = [&](qint64 employe) {
        return insererId(base(), QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, salaire, statut) VALUES "
                                                "(:e, '2024-01-01', 200000, 'actif')"),
                         {{"e", employe}});
    };
    const qint64 e0 = employeDirect(base(), QStringLiteral("Témoin"));
    const qint64 c0 = contrat(e0);
    generer(e0);
    // A run without competition first checks that generating a payslip leaves a row in gardes for
    // its contract. The race below could pass by luck of timing; this check does not depend on it.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM gardes WHERE portee = 'rh_contrats' AND cle = :c"), {{"c", c0}}), "1");
    const auto [d, f] = bornesPeriode(QStringLiteral("2024-02"));
    // Each round uses a new employee and contract, because a round ends with one of them deleted
    // or in use. Several rounds give both orders a chance to occur.
    for (int tour = 0; tour < 6; ++tour) {
        const qint64 e = employeDirect(base(), QStringLiteral("Tour %1").arg(tour));
        const qint64 c = contrat(e);
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceContrats(b).supprimer(c);
            else
                ServiceBulletins(b).genererBulletin(e, QStringLiteral("2024-02"), d, f);
        });
        const bool supprime = valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_contrats WHERE id = :c"), {{"c", c}}) == "0";
        const bool bulletin = valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_bulletins_paie WHERE employe_id = :e"), {{"e", e}}) == "1";
        // Exactly one of the two must be true. Both would be a payslip on a deleted contract;
        // neither would mean that the two operations had refused each other.
        EXPECT_NE(supprime, bulletin) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // The loser is the payslip, index 1, when the contract was deleted, and the deletion,
        // index 0, otherwise. Its message must be the ordinary business refusal for that case.
        EXPECT_EQ(r.at(supprime ? 1 : 0), supprime ? QStringLiteral("Aucun contrat en vigueur sur la période 2024-02.")
                                                    : QStringLiteral("Ce contrat est utilisé par des bulletins de paie."))
            << "tour " << tour;
    }
}


// A payslip generated for an employee whose archiving is under way: it waits for it and is refused, and writes nothing.
TEST_F(BulletinsTest, EmployeArchivePendantLeCalcul)
{
    const qint64 e = employePays(QStringLiteral("Partant"));
    contratDirect(base(), e, 130000);
    // The helper runs the lambda on a second connection while the archiving of this employee is in
    // progress, and returns the refusal text of that write.
    const QString r = ecritureDuranteSuppressionDe(
        parametresBase(), {QStringLiteral("rh_employes"), e, Suppression::Douce},
        [&](BaseDonnees& b) {
            const auto [d, f] = bornesPeriode(QStringLiteral("2024-02"));
            ServiceBulletins(b).genererBulletin(e, QStringLiteral("2024-02"), d, f);
        });
    // The employee has a contract and a country, so the payslip would succeed if it read the state
    // from before the archiving. This message shows that it saw the employee as already gone.
    EXPECT_EQ(r, QStringLiteral("Employé introuvable."));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_bulletins_paie WHERE employe_id = :e"), {{"e", e}}), "0");
}

} // namespace
