/*
 * Exercises loans and salary advances through a test database: entry checks, repayment schedules,
 * status changes, rights and concurrent validation. A loan starts as a pending request, and its
 * instalments are written only when it is validated, so tests create it with pret(), call
 * validerPret and read the rows back with echeancier(). Refusals are compared by their exact
 * message, often followed by a query showing that nothing was stored. Some rows are written
 * directly with SQL to obtain states that the service's own entry checks refuse or that a payslip
 * would produce.
 */
#include "hr/paie/service_prets_avances.h"

#include "core/donnees/lecture_valeurs.h"
#include "hr/paie/outils_test_paie.h"
#include "support/montants_hostiles.h"

namespace {

// Each test starts with emptied payroll tables, a session holding the payroll rights and one
// employee, to whom loans and advances are attached.
class PretsAvancesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesPaie(base());
        connecterAvec(droitsPaie);
        employe = employeDirect(base(), QStringLiteral("Diallo"));
    }
    void TearDown() override { deconnecter(); }
    // Takes the highest id as that of the row just inserted, so call it right after the creation,
    // before anything else is added to the table. The table name is pasted into the SQL text, so
    // pass a literal.
    qint64 dernier(const char* table) { return lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM ") + QString::fromLatin1(table))); }
    // Leaves the loan pending and without a schedule: validerPret has to be called to get
    // instalments.
    qint64 pret(double montant, qint64 duree, std::optional<double> taux = std::nullopt)
    {
        service.creerPret(employe, montant, duree, taux);
        return dernier("rh_prets");
    }
    // Gives one "date amount" text per instalment, in number order, so a single list comparison
    // checks dates, amounts, order and count together.
    QStringList echeancier(qint64 id)
    {
        QStringList r;
        for (const Ligne& l : base().requete(QStringLiteral("SELECT date_echeance, montant FROM rh_echeances_pret WHERE pret_id = :p ORDER BY numero_echeance"), {{"p", id}}))
            r << l[u"date_echeance"] + u' ' + l[u"montant"];
        return r;
    }
    ServicePretsAvances service{base()};
    // Filled in SetUp, once the tables have been emptied.
    qint64 employe = 0;
};

TEST_F(PretsAvancesTest, Echeanciers)
{
    // Interest is applied once to the whole amount, not per month: 100000 at 10 % makes 110000
    // due. A third is 36666.67, rounded to 36667; after two of these the last instalment takes
    // 110000 - 73334 = 36666.
    const qint64 a = pret(100000, 3, 10);
    // Due dates count from the validation day, not from the previous instalment. From 31 January
    // the first falls on 29 February, the month being shorter, but the next returns to 31 March;
    // chaining the dates would have stayed on the 29th.
    EXPECT_EQ(service.validerPret(a, QDate(2024, 1, 31)), QStringLiteral("Prêt validé, échéancier généré."));
    EXPECT_EQ(echeancier(a), (QStringList{"2024-02-29 36667.00", "2024-03-31 36667.00", "2024-04-30 36666.00"}));
    const qint64 b = pret(90000, 3);
    // Covers the change of year and a February of 28 days.
    service.validerPret(b, QDate(2024, 11, 30));
    EXPECT_EQ(echeancier(b), (QStringList{"2024-12-30 30000.00", "2025-01-30 30000.00", "2025-02-28 30000.00"}));
    // A loan without a rate keeps a null rate rather than 0; valeurSql gives a null back as the
    // text "NULL".
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT taux_interet FROM rh_prets WHERE id = :i"), {{"i", b}}), QStringLiteral("NULL"));
    const QList<LignePret> liste = service.listerPrets();
    ASSERT_EQ(liste.size(), 2);
    // The latest loan comes first, so liste.last() is the loan a with its three instalments.
    EXPECT_EQ(liste.first().id, b);
    EXPECT_EQ(liste.last().echeances.size(), 3);
    EXPECT_EQ(liste.last().statut, QStringLiteral("valide"));
    EXPECT_EQ(libelleStatutPret(liste.last().statut), QStringLiteral("Validé"));
}

// Instalments are whole units of the store currency (cents when its row fixes
// 2 decimals); the last takes the difference, so the schedule repays the amount due.
TEST_F(PretsAvancesTest, EcheancesALUniteDeLaDevise)
{
    // echeance is the regular instalment and derniere the last one. A derniere of zero or less
    // marks a loan that must be refused, and decimales at 0 is stored as a null in the currency
    // row.
    struct Cas { double montant; qint64 duree; std::optional<double> taux; int decimales; double echeance; double derniere; };
    // The regular instalment is the amount due divided by the duration, rounded to the unit.
    // 250000 over 12 gives 20833, and 11 of these leave 20837. With cents, 1 over 8 is 0.125,
    // rounded to 0.13, and 7 of these leave 0.09. 15 over 10 is 1.5, rounded to 2, and 9 of these
    // would leave -3.
    const Cas cas[] = {
        {300001, 6, {}, 0, 50000, 50001},
        {250000, 12, 0, 0, 20833, 20837},
        {100000, 3, 10, 2, 36666.67, 36666.66},
        {1, 8, {}, 2, 0.13, 0.09},
        {15, 10, {}, 0, 2, 15 - 9 * 2}, // rounded up, the last would be negative
    };
    // Recreated so that the UPDATE in the loop has one row to act on, with the decimals under the
    // test's control.
    base().executer(QStringLiteral("DELETE FROM devises WHERE symbole = 'FCFA'"));
    base().executer(QStringLiteral("INSERT INTO devises (symbole, tauxConversion, decimales) VALUES ('FCFA', 1, NULL)"));
    for (const Cas& c : cas) {
        base().executer(QStringLiteral("UPDATE devises SET decimales = :d WHERE symbole = 'FCFA'"),
                        {{"d", c.decimales == 0 ? QVariant() : QVariant(c.decimales)}});
        // The refusal comes at the request, so there is no loan to validate for this case.
        if (c.derniere <= 0) {
            EXPECT_EQ(refus([&] { service.creerPret(employe, c.montant, c.duree, c.taux); }),
                      QStringLiteral("Le montant est trop faible pour cette durée : une échéance serait nulle."));
            continue;
        }
        const qint64 p = pret(c.montant, c.duree, c.taux);
        service.validerPret(p, QDate(2024, 5, 10));
        const Lignes l = base().requete(QStringLiteral("SELECT COUNT(*) AS n, SUM(montant) AS s, MIN(montant) AS mi, MAX(montant) AS ma, "
                                                       "(SELECT montant FROM rh_echeances_pret WHERE pret_id = :p ORDER BY numero_echeance "
                                                       "DESC LIMIT 1) AS d FROM rh_echeances_pret WHERE pret_id = :p"),
                                        {{"p", p}});
        EXPECT_EQ(lireEntier(l.first()[u"n"]), c.duree) << c.montant;
        // The schedule must add up to the amount due, interest included: 100000 at 10 % must sum
        // to 110000. EXPECT_DOUBLE_EQ allows for the tiny error of the multiplication.
        EXPECT_DOUBLE_EQ(lireDecimal(l.first()[u"s"]), c.montant * (1 + c.taux.value_or(0) / 100)) << c.montant;
        EXPECT_DOUBLE_EQ(lireDecimal(l.first()[u"d"]), c.derniere) << c.montant;
        // All instalments but the last are equal, so the regular one is the maximum when the last
        // is smaller and the minimum otherwise. For 300001 over 6, the minimum is 50000 and the
        // last is 50001.
        EXPECT_DOUBLE_EQ(lireDecimal(c.derniere < c.echeance ? l.first()[u"ma"] : l.first()[u"mi"]), c.echeance) << c.montant;
    }

    // An instalment rounding to nothing: refused at the request and, for an older request, at validation.
    base().executer(QStringLiteral("UPDATE devises SET decimales = NULL"));
    // 1 over 201 months is about 0.005 a month, which rounds to 0 and would leave the whole loan
    // to the last instalment.
    EXPECT_EQ(refus([&] { service.creerPret(employe, 1, 201, {}); }),
              QStringLiteral("Le montant est trop faible pour cette durée : une échéance serait nulle."));
    // Written with SQL because creerPret has just refused these same values.
    base().executer(QStringLiteral("INSERT INTO rh_prets (employe_id, montant, duree_mois, date_demande, statut, created_at, updated_at) "
                                   "VALUES (:e, 1, 201, CURDATE(), 'en_attente', NOW(), NOW())"),
                    {{"e", employe}});
    const qint64 ancien = dernier("rh_prets");
    EXPECT_EQ(refus([&] { service.validerPret(ancien); }),
              QStringLiteral("Le montant est trop faible pour cette durée : une échéance serait nulle."));
    // Status and instalment count are read together: a refused validation must leave the request
    // pending and write no part of a schedule.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(statut, '/', (SELECT COUNT(*) FROM rh_echeances_pret WHERE pret_id = :i)) "
                                               "FROM rh_prets WHERE id = :i"), {{"i", ancien}}),
              QStringLiteral("en_attente/0"));
}

TEST_F(PretsAvancesTest, SaisiesEtCycle)
{
    struct Cas { std::optional<qint64> e; double m; qint64 d; std::optional<double> t; QString refus; };
    // Each row has a single bad value, so the message expected is unambiguous. The lowest amount
    // is 1, the lowest duration 1 month, and the rate may be absent but not negative.
    const Cas cas[] = {{std::nullopt, 1000, 2, {}, "L'employé est requis."},
                       {employe, 0.5, 2, {}, "Le montant doit être supérieur ou égal à 1."},
                       {employe, -1, 2, {}, "Le montant doit être supérieur ou égal à 1."},
                       {employe, 1000, 0, {}, "La durée doit être d'au moins 1 mois."},
                       {employe, 1000, -1, {}, "La durée doit être d'au moins 1 mois."},
                       {employe, 1000, 2, -1, "Le taux d'intérêt ne peut pas être négatif."},
                       {987654, 1000, 2, {}, "Employé introuvable."}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.creerPret(c.e, c.m, c.d, c.t); }), c.refus);
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_prets")), "0");

    const qint64 p = pret(1000, 2);
    EXPECT_EQ(service.modifierPret(p, 2000, 4, 5), QStringLiteral("Demande de prêt modifiée."));
    // A refusal is final: the same loan can then be neither validated, refused again, modified nor
    // deleted.
    EXPECT_EQ(service.refuserPret(p), QStringLiteral("Prêt refusé."));
    EXPECT_EQ(refus([&] { service.validerPret(p); }), QStringLiteral("Ce prêt a déjà été traité."));
    EXPECT_EQ(refus([&] { service.refuserPret(p); }), QStringLiteral("Ce prêt a déjà été traité."));
    EXPECT_EQ(refus([&] { service.modifierPret(p, 2000, 4, 5); }), QStringLiteral("Seule une demande en attente peut être modifiée."));
    EXPECT_EQ(refus([&] { service.supprimerPret(p); }), QStringLiteral("Seule une demande en attente peut être supprimée."));
    EXPECT_EQ(refus([&] { service.validerPret(987654); }), QStringLiteral("Prêt introuvable."));
    // Deletion needs a new request, since p is no longer pending.
    const qint64 q = pret(1000, 2);
    EXPECT_EQ(service.supprimerPret(q), QStringLiteral("Demande de prêt supprimée."));

    // Advances: a deducted one is neither changed nor deleted.
    EXPECT_EQ(service.creerAvance(employe, 5000), QStringLiteral("Avance demandée."));
    const qint64 a = dernier("rh_avances");
    EXPECT_EQ(service.deciderAvance(a, true), QStringLiteral("Avance validée."));
    EXPECT_EQ(refus([&] { service.deciderAvance(a, false); }), QStringLiteral("Cette avance a déjà été traitée."));
    // Unlike a loan, an advance can still be modified once validated; it is the deduction that
    // locks it.
    EXPECT_EQ(service.modifierAvance(a, 6000), QStringLiteral("Avance modifiée."));
    // The status is set directly, in place of the payslip that would deduct the advance.
    base().executer(QStringLiteral("UPDATE rh_avances SET statut = 'deduite' WHERE id = :i"), {{"i", a}});
    EXPECT_EQ(refus([&] { service.modifierAvance(a, 7000); }), QStringLiteral("Cette avance a déjà été déduite sur un bulletin."));
    EXPECT_EQ(refus([&] { service.supprimerAvance(a); }), QStringLiteral("Cette avance a déjà été déduite sur un bulletin."));
    // This advance is already deducted, yet the answer concerns the amount: the entry is checked
    // before the status.
    EXPECT_EQ(refus([&] { service.modifierAvance(a, 0.5); }), QStringLiteral("Le montant doit être supérieur ou égal à 1."));
    EXPECT_EQ(refus([&] { service.supprimerAvance(987654); }), QStringLiteral("Avance introuvable."));
    // A refused advance can be deleted, which leaves only the deducted one for the list below.
    service.creerAvance(employe, 100);
    EXPECT_EQ(service.deciderAvance(dernier("rh_avances"), false), QStringLiteral("Avance refusée."));
    EXPECT_EQ(service.supprimerAvance(dernier("rh_avances")), QStringLiteral("Avance supprimée."));
    ASSERT_EQ(service.listerAvances().size(), 1);
    EXPECT_EQ(libelleStatutAvance(service.listerAvances().first().statut), QStringLiteral("Déduite"));
}

// Every typed number is bounded before anything is stored; the duration's bound is in its message.
TEST_F(PretsAvancesTest, SaisiesHorsBornes)
{
    const QString dureeTropLongue = QStringLiteral("La durée ne peut pas dépasser 360 mois (30 ans).");
    // Row counts of the three tables in one text, compared before and after the refused calls.
    auto empreinte = [&] {
        return valeurSql(base(), QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM rh_prets), '/', (SELECT COUNT(*) FROM rh_avances), '/', "
                                                "(SELECT COUNT(*) FROM rh_echeances_pret))"));
    };
    // One loan and one advance exist beforehand so that the modification calls have valid targets
    // and can fail only on the values.
    const qint64 p = pret(1000, 2);
    service.creerAvance(employe, 500);
    const qint64 a = dernier("rh_avances");
    const QString avant = empreinte();
    struct Cas { double m; qint64 d; std::optional<double> t; QString refus; };
    // 361 is the first duration refused, and 1e13 and 1e4 lie just above the largest amount and
    // rate. In the last row each value is acceptable alone, but 9e12 at 50 % makes 1.35e13 to
    // repay, above the limit.
    const Cas cas[] = {{1000, 361, {}, dureeTropLongue},
                       {1000, 100000, {}, dureeTropLongue},
                       {1000, 1000000000, {}, dureeTropLongue},
                       {1e13, 2, {}, "Le montant dépasse la valeur maximale autorisée (9999999999999,99)."},
                       {1000, 2, 1e4, "Le taux d'intérêt dépasse la valeur maximale autorisée (9999,9999)."},
                       {9e12, 1, 50, "Le montant à rembourser dépasse la valeur maximale autorisée (9999999999999,99)."}};
    for (const Cas& c : cas) {
        EXPECT_EQ(refus([&] { service.creerPret(employe, c.m, c.d, c.t); }), c.refus) << c.m << " " << c.d;
        EXPECT_EQ(refus([&] { service.modifierPret(p, c.m, c.d, c.t); }), c.refus) << c.m << " " << c.d;
    }
    // Each value goes to the loan amount, the rate, a new advance and a modified one, and the
    // refusal must name the field concerned.
    for (const MontantHostile& h : montantsHostiles) {
        EXPECT_TRUE(estRefusMontant(refus([&] { service.creerPret(employe, h.valeur, 2, {}); }), QStringLiteral("Le montant"))) << h.texte;
        EXPECT_TRUE(estRefusMontant(refus([&] { service.creerPret(employe, 1000, 2, h.valeur); }), QStringLiteral("Le taux d'intérêt")))
            << h.texte;
        EXPECT_TRUE(estRefusMontant(refus([&] { service.creerAvance(employe, h.valeur); }), QStringLiteral("Le montant"))) << h.texte;
        EXPECT_TRUE(estRefusMontant(refus([&] { service.modifierAvance(a, h.valeur); }), QStringLiteral("Le montant"))) << h.texte;
    }
    EXPECT_EQ(empreinte(), avant);
    // Counts would not reveal a change made by modifierPret, so the loan's own amount and duration
    // are checked too.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(montant, '/', duree_mois) FROM rh_prets WHERE id = :i"), {{"i", p}}), "1000.00/2");

    // A request stored before the bound is refused at validation, with no schedule written.
    base().executer(QStringLiteral("INSERT INTO rh_prets (employe_id, montant, duree_mois, date_demande, statut, created_at, updated_at) "
                                   "VALUES (:e, 1000000000, 100000, CURDATE(), 'en_attente', NOW(), NOW())"),
                    {{"e", employe}});
    const qint64 ancien = dernier("rh_prets");
    EXPECT_EQ(refus([&] { service.validerPret(ancien); }), dureeTropLongue);
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(statut, '/', (SELECT COUNT(*) FROM rh_echeances_pret WHERE pret_id = :i)) "
                                               "FROM rh_prets WHERE id = :i"), {{"i", ancien}}),
              QStringLiteral("en_attente/0"));
    // The bound itself is granted: thirty years of instalments.
    const qint64 long30 = pret(360000, 360);
    service.validerPret(long30, QDate(2026, 1, 15));
    EXPECT_EQ(echeancier(long30).last(), QStringLiteral("2056-01-15 1000.00"));
}

TEST_F(PretsAvancesTest, DroitsEtCourse)
{
    // Created while the session still has all payroll rights, since neither of the narrower
    // sessions below is meant to create a loan.
    const qint64 p = pret(3000, 3);
    connecterAvec({"rh.paie.valider"});
    EXPECT_EQ(refus([&] { service.creerPret(employe, 1000, 2, {}); }), refusDroit);
    EXPECT_EQ(refus([&] { service.supprimerPret(p); }), refusDroit);
    connecterAvec({"rh.paie.supprimer"});
    EXPECT_EQ(refus([&] { service.validerPret(p); }), refusDroit);
    connecterAvec(droitsPaie);
    // Two workers validate the same loan: one succeeds and the other finds it already processed. A
    // count of 3 instalments, not 6, shows that the schedule was written once.
    const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& b, int) { ServicePretsAvances(b).validerPret(p); });
    EXPECT_EQ(r.count(QString()), 1);
    EXPECT_EQ(r.count(QStringLiteral("Ce prêt a déjà été traité.")), 1);
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_echeances_pret WHERE pret_id = :p"), {{"p", p}}), "3");
}

} // namespace
