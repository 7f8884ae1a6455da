/*
 * Checks the payroll calculation against amounts worked out by hand: tax by brackets, family
 * credit, social contributions, number of parts and the search for a salary from a net amount. The
 * fixture writes dated and undated versions of the same rows, then loads the scale in force on a
 * chosen date; the calculations then work on that loaded object. A change to the tables therefore
 * shows only after another load. Two tests at the end need no database.
 */
#include "hr/paie/baremes_paie.h"

#include "core/valeurs/arrondi.h"
#include "hr/paie/outils_test_paie.h"

namespace {

class BaremesPaieTest : public TestAvecBase {
protected:
    // The base class comes first because it makes base() usable; the tables are then emptied
    // before any row is added.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesPaie(base());
        baremeTroisTranches(base());
        // Credits: the dated 2-part row wins over the undated one; 2.5 parts is its own row.
        base().executer(QStringLiteral("INSERT INTO rh_credits_impot_famille (pays_id, nombre_parts, montant_credit, date_application) VALUES "
                                       "(900, 2, 4000, NULL), (900, 2, 5000, '2024-01-01'), (900, 2, 9000, '2099-01-01'), (900, 2.5, 30000, NULL)"));
        // Two children have an undated row of 3 parts and a 2024 row of 3.5. One child has only a
        // row dated 2099, so no row is in force for it.
        base().executer(QStringLiteral("INSERT INTO rh_quotients_familiaux (pays_id, situation_matrimoniale, nombre_enfants, nombre_parts, "
                                       "date_application) VALUES (900, 'Marié', 0, 2, NULL), (900, 'Marié', 2, 3, NULL), "
                                       "(900, 'Marié', 2, 3.5, '2024-01-01'), (900, 'Marié', 4, 4, NULL), (900, 'Marié', 1, 9, '2099-01-01')"));
        regime = insererId(base(), QStringLiteral("INSERT INTO rh_regimes_rattachement (pays_id, code, libelle) VALUES (900, 'R', 'Régime R')"));
        // RET exists in three versions, of which only the 2024 one at 6.0 % should apply in
        // mid-2024. The other rows each cover one case: no employee rate, fixed amounts, half the
        // base, and inactive.
        base().executer(QStringLiteral(
            "INSERT INTO rh_cotisations_sociales (pays_id, code, libelle, taux_employeur, taux_employe, plafond, abattement_pourcentage, "
            "base_retenue, montant_fixe_employeur, montant_fixe_employe, montant_fixe_par_enfant_employe, actif, ordre, date_application) VALUES "
            "(900, 'RET', 'Retraite ancienne', 7.7, 6.3, 300000, 100, 'brut_imposable', NULL, NULL, NULL, 1, 1, NULL), "
            "(900, 'RET', 'Retraite', 7.7, 6.0, 300000, 100, 'brut_imposable', NULL, NULL, NULL, 1, 1, '2024-01-01'), "
            "(900, 'RET', 'Retraite future', 7.7, 9.0, 300000, 100, 'brut_imposable', NULL, NULL, NULL, 1, 1, '2099-01-01'), "
            "(900, 'PF', 'Prestations familiales', 5.75, NULL, 70000, 100, 'brut', NULL, NULL, NULL, 1, 2, NULL), "
            "(900, 'MUT', 'Mutuelle', 3, 3, NULL, NULL, 'brut', 2000, 1000, 500, 1, 3, NULL), "
            "(900, 'AT', 'Accidents', NULL, 2, NULL, 50, 'brut_imposable', NULL, NULL, NULL, 1, 4, NULL), "
            "(900, 'OFF', 'Inactive', 50, 50, NULL, 100, 'brut', NULL, NULL, NULL, 0, 5, NULL)"));
        // Inserted on its own because its id is needed for the exemption row that ties it to the
        // regime.
        const qint64 exo = insererId(base(), QStringLiteral("INSERT INTO rh_cotisations_sociales (pays_id, code, libelle, taux_employe, "
                                                            "abattement_pourcentage, base_retenue, actif, ordre) VALUES (900, 'EXO', 'Exonérable', 1, 100, 'brut', 1, 6)"));
        base().executer(QStringLiteral("INSERT INTO rh_cotisation_regime_exemptions (cotisation_sociale_id, regime_rattachement_id) VALUES (:c, :r)"),
                        {{"c", exo}, {"r", regime}});
    }

    // The default date falls after the 2024 rows and before the 2099 ones. With no regime given,
    // no exemption applies.
    BaremesPaie charger(std::optional<qint64> r = std::nullopt, const QString& date = QStringLiteral("2024-06-30"))
    {
        return base().transaction([&](ConnexionTransaction& cx) { return chargerBaremesPaie(cx, 900, date, r); });
    }
    qint64 regime = 0;
};

TEST_F(BaremesPaieTest, ItsParTranchesEtCredit)
{
    const BaremesPaie b = charger();
    ASSERT_EQ(b.tranches.size(), 3);
    struct Cas { std::optional<double> parts; double base, its, credit; };
    // For 200,000 the second bracket gives 80,000 * 10 % - 1,000 = 7,000 and the third 70,000 * 20
    // % = 14,000, so 21,000 in all. With 2 parts the credit of 5,000 brings it to 16,000. At
    // 50,001 the tax of 0.1 less 1,000 is held at 0.
    const Cas cas[] = {
        {std::nullopt, -5, 0, 0},          // negative base counts as 0
        {std::nullopt, 50000, 0, 0},       // at a lower bound: nothing for the next bracket
        {std::nullopt, 50001, 0, 0},       // deductible part larger than the tax: 0, not negative
        {std::nullopt, 130000, 7000, 0},
        {std::nullopt, 200000, 21000, 0},  // open top: everything above 130,000 at 20 %
        {2.0, 200000, 16000, 5000},        // dated credit row wins, the 2099 one is not in force
        {2.5, 130000, 0, 30000},           // credit above the tax: ITS 0, whole credit reported
        {3.0, 200000, 21000, 0},           // no row for 3 parts
    };
    for (const Cas& c : cas) {
        const ResultatIts r = b.calculerIts(c.parts, c.base);
        EXPECT_EQ(r.its, c.its) << c.base;
        EXPECT_EQ(r.credit, c.credit) << c.base;
    }
}

TEST_F(BaremesPaieTest, VersionsDeTranche)
{
    // A newer version of bracket (2, 50000) replaces it; an undated one loses; a future one is ignored.
    base().executer(QStringLiteral("INSERT INTO rh_baremes_its (pays_id, tranche_min, tranche_max, taux, part_deductible, ordre, date_application) "
                                   "VALUES (900, 50000, 130000, 15, 0, 2, '2024-03-01'), (900, 50000, 130000, 12, 0, 2, '2024-01-01'), "
                                   "(900, 50000, 130000, 50, 0, 2, '2099-01-01')"));
    const BaremesPaie b = charger();
    // Still three: versions of a bracket replace one another and are not added up.
    ASSERT_EQ(b.tranches.size(), 3);
    EXPECT_EQ(b.tranches[1].taux, 15);
    // The version of March has 15 % and nothing to deduct: 80,000 * 15 % = 12,000.
    EXPECT_EQ(b.calculerIts(std::nullopt, 130000).its, 12000);
    // One day before the March version starts, the January one applies; before January, the
    // undated row is the only one left.
    EXPECT_EQ(charger(std::nullopt, QStringLiteral("2024-02-29")).tranches[1].taux, 12);
    EXPECT_EQ(charger(std::nullopt, QStringLiteral("2023-12-31")).tranches[1].taux, 10);
}

TEST_F(BaremesPaieTest, Cotisations)
{
    // Two children, gross 400,000, taxable 350,000.
    const ResultatCotisations sans = charger().calculerCotisations(2, 400000, 350000);
    // The regime removes EXO, so this list has one line fewer than the other.
    const ResultatCotisations avec = charger(regime).calculerCotisations(2, 400000, 350000);
    // RET 6.0 % of the 300,000 ceiling; PF employer only (still a line, 0); MUT fixed amounts only
    // (null base percentage); AT 2 % of half the taxable gross; EXO 1 % of the gross unless exempted.
    ASSERT_EQ(avec.lignes.size(), 4);
    EXPECT_EQ(avec.lignes[0].libelle, QStringLiteral("Retraite"));
    // The gross is above the ceiling, so the base is 300,000, and 6 % of it is 18,000.
    EXPECT_EQ(avec.lignes[0].partEmploye, 18000);
    EXPECT_EQ(avec.lignes[1].partEmploye, 0);
    // 1,000 fixed plus 2 children at 500 each; the 3 % rate adds nothing.
    EXPECT_EQ(avec.lignes[2].partEmploye, 2000);
    // Half of 350,000 is 175,000, and 2 % of that is 3,500.
    EXPECT_EQ(avec.lignes[3].partEmploye, 3500);
    EXPECT_EQ(avec.totalEmploye, 23500);
    // 300,000 * 7.7 % = 23,100 for RET, 70,000 * 5.75 % = 4,025 for PF and 2,000 fixed for MUT.
    EXPECT_EQ(avec.totalEmployeur, 23100 + 4025 + 2000);
    ASSERT_EQ(sans.lignes.size(), 5);
    // EXO adds 400,000 * 1 % = 4,000 to the 23,500. It has no employer rate, so the employer's
    // total is the same in both lists.
    EXPECT_EQ(sans.totalEmploye, 27500);
    EXPECT_EQ(sans.totalEmployeur, avec.totalEmployeur);
    // A ceiling of 0 gives a base of 0.
    base().executer(QStringLiteral("UPDATE rh_cotisations_sociales SET plafond = 0 WHERE code = 'AT'"));
    // A ceiling of 0 is not the same as NULL, which sets no limit and gave 3,500 for this line
    // above.
    EXPECT_EQ(charger(regime).calculerCotisations(0, 400000, 350000).lignes[3].partEmploye, 0);
}

TEST_F(BaremesPaieTest, NombreDeParts)
{
    const BaremesPaie b = charger();
    struct Cas { QString situation; qint64 enfants; double parts; };
    // The row with the most children not above the request is used: 3 children fall back to the
    // row for 2, and 9 to the row for 4. One child falls back to the row for 0, as its own is not
    // yet in force. The situation is matched with its case, and without a match the result is 1
    // part.
    const Cas cas[] = {{"Marié", 2, 3.5}, {"Marié", 3, 3.5}, {"Marié", 4, 4}, {"Marié", 9, 4}, {"Marié", 1, 2},
                       {"marié", 2, 1}, {"Single", 0, 1}};
    for (const Cas& c : cas)
        EXPECT_EQ(b.nombreParts(c.situation, c.enfants), c.parts) << c.situation.toStdString() << c.enfants;
}

TEST_F(BaremesPaieTest, SalaireDepuisNet)
{
    // With no scale the salary is a plain subtraction: 150,000 - 25,000 = 125,000. In the next
    // line the additions exceed the target, so the result is held at 0.
    EXPECT_EQ(salaireBrutDepuisNet(nullptr, QStringLiteral("Single"), 0, 150000, 0, 25000), 125000.00);
    EXPECT_EQ(salaireBrutDepuisNet(nullptr, QStringLiteral("Single"), 0, 10000, 20000, 5000), 0.00);
    const BaremesPaie b = charger(regime);
    for (double cible : {90000.0, 300000.0, 1750000.0}) {
        // Of the two additions, 10,000 counts in the taxable gross and 25,000 only in the gross.
        const double base = salaireBrutDepuisNet(&b, QStringLiteral("Marié"), 2, cible, 10000, 25000);
        const double imposable = base + 10000;
        // Works the net out again from the salary found, so the search is checked against the same
        // tax and contribution code it has to invert. The gross is base + 35,000 and the taxable
        // part base + 10,000.
        const double net = base + 35000 - b.calculerIts(b.nombreParts(QStringLiteral("Marié"), 2), imposable).its
            - b.calculerCotisations(2, base + 35000, imposable).totalEmploye;
        EXPECT_NEAR(net, cible, 0.01) << cible;
    }
}

TEST(EntierGroupe, Ecriture)
{
    struct Cas { double v; const char* texte; };
    // The number is rounded to a whole one before grouping: 1234567.5 goes up to 1 234 568. Below
    // 1,000 there is no separator.
    for (const Cas& c : {Cas{0, "0"}, Cas{999, "999"}, Cas{1000, "1 000"}, Cas{1234567.5, "1 234 568"}, Cas{150000.6, "150 001"},
                         Cas{12500, "12 500"}})
        EXPECT_EQ(formaterEntierGroupe(c.v), QString::fromUtf8(c.texte));
}

// A per-child amount the employer shares for at most so many children: beyond them the employee pays it whole.
TEST(BaremesPaieCalcul, PartEmployeurParEnfantPlafonnee)
{
    // Built in memory, so this test depends on no table or date.
    BaremesPaie b;
    CotisationPaie cmu;
    cmu.code = QStringLiteral("CMU");
    cmu.abattementPourcentage = 100;
    // The four fixed amounts are equal, so any difference between the two totals comes from the
    // cap alone.
    cmu.fixeEmployeur = cmu.fixeEmploye = cmu.fixeParEnfantEmployeur = cmu.fixeParEnfantEmploye = 500;
    cmu.enfantsMaxEmployeur = 6;
    b.cotisations = {cmu};
    struct Cas { qint64 enfants; double employe, employeur; };
    // For 7 children the employer pays 500 + 6 * 500 = 3,500. The employee pays 500 + 6 * 500 plus
    // both shares of the seventh child, 1,000, which makes 4,500.
    const Cas cas[] = {{0, 500, 500}, {6, 3500, 3500}, {7, 4500, 3500}, {9, 6500, 3500}};
    for (const Cas& c : cas) {
        const ResultatCotisations r = b.calculerCotisations(c.enfants, 100000, 100000);
        EXPECT_EQ(r.totalEmploye, c.employe) << c.enfants;
        EXPECT_EQ(r.totalEmployeur, c.employeur) << c.enfants;
    }
    b.cotisations.first().enfantsMaxEmployeur.reset();
    // With the cap removed, the employer pays 500 + 9 * 500 = 5,000.
    EXPECT_EQ(b.calculerCotisations(9, 100000, 100000).totalEmployeur, 5000) << "no cap: every child shared";
}

} // namespace
