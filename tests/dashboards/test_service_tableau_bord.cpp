/*
 * Checks the dashboard's sales figures, stock alerts and text formats against values worked out by
 * hand. The first two tests call free functions and need no database. The others insert rows
 * through the base fixture's helpers, build a service on base() and compare what it returns, most
 * often for a fixed day so that the result doesn't depend on when the test runs. They run twice,
 * with a bool handed to cumulsVentes before any sale is inserted, and the same figures must come
 * out both times. What the service returns also depends on the rights last set with connecterAvec,
 * so the order of those calls matters.
 */
#include "dashboards/outils_test_tableaux_bord.h"
#include "core/langue/langue_interface.h"
#include "dashboards/services/formats_tableau_bord.h"
#include "dashboards/services/service_tableau_bord.h"

namespace {

// For the day jour, the period labelled libelle must run from debut to fin, both days included,
// and be compared with debutPrecedent to finPrecedent. The label is the search key, so a row
// doesn't depend on the period's place in the returned list.
struct CasPeriodes {
    QDate jour;
    QString libelle;
    QDate debut, fin, debutPrecedent, finPrecedent;
};

TEST(BornesPeriodes, TableDesPeriodes)
{
    // Rolling periods include the reference day: the 7 days ending on 10 March start on 4 March,
    // and the 7 before them run from 25 February to 3 March, with no gap or overlap. Calendar
    // periods compare with the whole unit before, even of another length: March 2024 has 31 days,
    // the leap February before it 29.
    const QList<CasPeriodes> cas{
        // A Monday: this week runs to Sunday and compares with last week.
        {QDate(2025, 3, 3), "Cette semaine", QDate(2025, 3, 3), QDate(2025, 3, 9), QDate(2025, 2, 24), QDate(2025, 3, 2)},
        {QDate(2025, 3, 3), "Aujourd'hui", QDate(2025, 3, 3), QDate(2025, 3, 3), QDate(2025, 3, 2), QDate(2025, 3, 2)},
        // January compares with December of the year before.
        {QDate(2025, 1, 15), "Ce mois", QDate(2025, 1, 1), QDate(2025, 1, 31), QDate(2024, 12, 1), QDate(2024, 12, 31)},
        {QDate(2025, 2, 10), "Ce trimestre", QDate(2025, 1, 1), QDate(2025, 3, 31), QDate(2024, 10, 1), QDate(2024, 12, 31)},
        {QDate(2025, 5, 10), "Ce semestre", QDate(2025, 1, 1), QDate(2025, 6, 30), QDate(2024, 7, 1), QDate(2024, 12, 31)},
        {QDate(2025, 8, 10), "Ce semestre", QDate(2025, 7, 1), QDate(2025, 12, 31), QDate(2025, 1, 1), QDate(2025, 6, 30)},
        {QDate(2025, 8, 10), "Ce trimestre", QDate(2025, 7, 1), QDate(2025, 9, 30), QDate(2025, 4, 1), QDate(2025, 6, 30)},
        {QDate(2024, 3, 10), "Ce mois", QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2025, 3, 10), "7 derniers jours", QDate(2025, 3, 4), QDate(2025, 3, 10), QDate(2025, 2, 25), QDate(2025, 3, 3)},
        {QDate(2025, 3, 10), "30 derniers jours", QDate(2025, 2, 9), QDate(2025, 3, 10), QDate(2025, 1, 10), QDate(2025, 2, 8)},
        {QDate(2025, 3, 10), "Cette année", QDate(2025, 1, 1), QDate(2025, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31)},
    };
    for (const CasPeriodes& c : cas) {
        const QList<BornesPeriode> p = bornesPeriodes(c.jour);
        // The count is the same for each day tried. Tests further down read periods by position (0
        // for today, 2 for the month, 7 for the year), so adding or moving a period breaks them
        // too.
        ASSERT_EQ(p.size(), 8);
        const auto it = std::find_if(p.begin(), p.end(), [&](const BornesPeriode& b) { return b.libelle == c.libelle; });
        // This has to be fatal: the checks below dereference the iterator, which is undefined
        // behaviour at end().
        ASSERT_NE(it, p.end()) << c.libelle.toStdString();
        // The day is printed as well because labels repeat in the table: "Ce mois" is checked from
        // January 2025 and from March 2024.
        EXPECT_EQ(it->debut, c.debut) << c.libelle.toStdString() << " " << c.jour.toString().toStdString();
        EXPECT_EQ(it->fin, c.fin) << c.libelle.toStdString();
        EXPECT_EQ(it->debutPrecedent, c.debutPrecedent) << c.libelle.toStdString();
        EXPECT_EQ(it->finPrecedent, c.finPrecedent) << c.libelle.toStdString();
    }
    // The day label leaves out the year, while the month label keeps it; without it the two ends
    // of the thirteen-month series, March 2024 and March 2025, would read the same.
    EXPECT_EQ(libelleJour(QDate(2025, 3, 3)), "Lun 03/03");
    EXPECT_EQ(libelleMois(QDate(2025, 1, 1)), "Janv. 2025");
}

TEST(FormatsTableauBord, Nombres)
{
    // The current value comes first, the reference second: (100 - 150) / 150 is -33.333...,
    // rounded to two decimals.
    EXPECT_DOUBLE_EQ(evolutionPourcent(100, 150), -33.33);
    // A reference of zero can't be divided by: any sales after none count as 100 %, and none after
    // none as 0 %.
    EXPECT_DOUBLE_EQ(evolutionPourcent(40, 0), 100);
    EXPECT_DOUBLE_EQ(evolutionPourcent(0, 0), 0);
    // The text has a point, at least one decimal and a second when needed: 50 becomes "50.0". The
    // late-objective alert shows its rate in the same shape, "45.5%".
    EXPECT_EQ(texteDecimalPoint(45.5), "45.5");
    EXPECT_EQ(texteDecimalPoint(50), "50.0");
    EXPECT_EQ(texteDecimalPoint(33.33), "33.33");
    // Each pair holds the largest value of a series and the axis top expected for it. The top
    // leaves room above the value (48500 gives 55000) and falls back to 100 when there is nothing
    // positive to draw, as for 0 and -5.
    const QList<std::pair<double, double>> maxima{{0, 100}, {1234, 2000}, {999.6, 1500}, {48500, 55000}, {0.3, 1}, {-5, 100}};
    for (const auto& [m, attendu] : maxima)
        EXPECT_DOUBLE_EQ(maximumGraphique({{0, m}}), attendu) << m;
    // An exact multiple loses its decimal, a rounded one keeps it: 2000 gives "2 k", but 1999000
    // rounds to "2,0 M". The unit follows the size without the sign, so -1500 is in thousands, and
    // values under 1000 stay as they are.
    const QList<std::pair<double, QString>> compacts{{1500, "1,5 k"}, {2000, "2 k"}, {2500000, "2,5 M"}, {1999000, "2,0 M"},
                                                     {950, "950"},    {-1500, "-1,5 k"}, {3e9, "3 Md"}, {400, "400"}};
    for (const auto& [x, t] : compacts)
        EXPECT_EQ(formaterNombreCompact(x), t) << x;
    // The language sits in a shared instance that the formatting functions consult, so this change
    // outlasts the block. Setting "fr" again below restores the comma for the checks that follow.
    // The checks in between are EXPECT, which don't end the test, so the restore is reached even
    // when one fails.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    const QList<std::pair<double, QString>> compactsAnglais{{7200, "7.2 k"}, {2000, "2 k"}, {-1500, "-1.5 k"}, {2500000, "2.5 M"},
                                                            {3.5e9, "3.5 bn"}, {950, "950"}};
    for (const auto& [x, t] : compactsAnglais)
        EXPECT_EQ(formaterNombreCompact(x), t) << x;
    // English swaps both separators: a comma groups the thousands and a point marks the decimals,
    // hence "-1,234.5 %".
    const QList<std::pair<double, QString>> variationsAnglais{{12.5, "12.5 %"}, {-3, "-3 %"}, {1250, "1,250 %"}, {-1234.5, "-1,234.5 %"}};
    for (const auto& [x, t] : variationsAnglais)
        EXPECT_EQ(formaterPourcentageVariation(x), t) << x;
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    // One decimal at most, kept when rounding has changed the value: 12.96 gives "13,0 %" and
    // 12.04 gives "12,0 %", while an exact -3 is written without it.
    const QList<std::pair<double, QString>> variations{{12.5, "12,5 %"}, {-3, "-3 %"}, {1250, "1 250 %"}, {12.96, "13,0 %"}, {12.04, "12,0 %"}};
    for (const auto& [x, t] : variations)
        EXPECT_EQ(formaterPourcentageVariation(x), t) << x;
    // Quantities keep a second decimal that percentages would round away: 0.25 stays "0,25". Whole
    // numbers show none.
    const QList<std::pair<double, QString>> quantites{{1234.5, "1 234,5"}, {12, "12"}, {0.25, "0,25"}, {-1234, "-1 234"}};
    for (const auto& [x, t] : quantites)
        EXPECT_EQ(formaterQuantiteMessage(x), t) << x;
    EXPECT_EQ(formaterEntierMessage(-6250.4), "-6 250");
    EXPECT_EQ(formaterEntierMessage(2500), "2 500");
}

// The parameter is read in SetUp alone. No test body looks at it, so an expected figure can't
// differ between the two modes.
class ServiceTableauBordTest : public BaseTableauxBordTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the mode is chosen, before the test adds its sales, so
        // that one mode covers the whole test.
        BaseTableauxBordTest::SetUp();
        cumulsVentes(GetParam());
    }
};

TEST_P(ServiceTableauBordTest, PeriodesEtSeriesNeComptentQueLesVentesValides)
{
    const QDate j(2025, 3, 5); // a Wednesday
    // The first and the last second of the day both belong to it: 100 + 50 = 150.
    vente(100, jour(j, "00:00:00"));
    vente(50, jour(j, "23:59:59"));
    // A cancelled sale here and a deleted one on the next line; their amounts, 999 and 888, would
    // stand out in a total that wrongly took them in.
    vente(999, jour(j), QStringLiteral("annulee"));
    vente(888, jour(j), QStringLiteral("valide"), true);
    vente(150, jour(j.addDays(-1)));   // yesterday
    // Seven days before 5 March is 26 February, so this sale also counts in the previous month,
    // next to the 500 below: 570 in all.
    vente(70, jour(j.addDays(-7)));    // same day last week
    vente(30, jour(QDate(2024, 3, 20))); // same month last year
    vente(500, jour(QDate(2025, 2, 3)));

    const DonneesTableauBord d = ServiceTableauBord(base()).chargerDonnees(j);
    ASSERT_EQ(d.periodes.size(), 8);
    EXPECT_EQ(d.periodes.at(0).libelle, "Aujourd'hui");
    // Today's 150 is compared with yesterday's 150, hence an evolution of 0.
    EXPECT_DOUBLE_EQ(d.periodes.at(0).montant, 150);
    EXPECT_DOUBLE_EQ(d.periodes.at(0).montantPrecedent, 150);
    EXPECT_DOUBLE_EQ(d.periodes.at(0).evolution, 0);
    EXPECT_DOUBLE_EQ(d.periodes.at(2).montant, 300); // March: 150 + 150
    EXPECT_DOUBLE_EQ(d.periodes.at(2).montantPrecedent, 570);
    // The year adds up the valid sales of 2025, 150 + 150 + 70 + 500 = 870, against the 30 of
    // March 2024 for the year before.
    EXPECT_DOUBLE_EQ(d.periodes.at(7).montant, 870);
    EXPECT_DOUBLE_EQ(d.periodes.at(7).montantPrecedent, 30);

    // Eight days and not seven: the series runs from the same weekday last week up to today. The
    // previous week's series is shifted by seven days, so its last point is the first point of
    // this one, 70 in both.
    ASSERT_EQ(d.libellesJours.size(), 8);
    EXPECT_EQ(d.libellesJours.first(), "Mer 26/02");
    EXPECT_EQ(d.libellesJours.last(), "Mer 05/03");
    EXPECT_DOUBLE_EQ(d.ventesJours.last(), 150);
    EXPECT_DOUBLE_EQ(d.ventesJours.first(), 70);
    EXPECT_DOUBLE_EQ(d.ventesJoursSemainePrecedente.last(), 70);
    // Thirteen months for the same reason: the first is this month a year ago. The 30 of March
    // 2024 is therefore both the first point of the series and the last point of the previous
    // year's series.
    ASSERT_EQ(d.libellesMois.size(), 13);
    EXPECT_EQ(d.libellesMois.first(), "Mars 2024");
    EXPECT_EQ(d.libellesMois.last(), "Mars 2025");
    EXPECT_DOUBLE_EQ(d.ventesMois.first(), 30);
    EXPECT_DOUBLE_EQ(d.ventesMois.last(), 300);
    EXPECT_DOUBLE_EQ(d.ventesMoisAnneePrecedente.last(), 30);
    // This month against the same month last year: (300 - 30) / 30 gives 900 %. The 570 of
    // February plays no part.
    EXPECT_DOUBLE_EQ(d.evolutionAnneePrecedente, 900);
    // Every point equals the total of its own span.
    ServiceTableauBord s(base());
    for (int i = 0; i < 13; ++i) {
        // m is the first day of the month. One month forward and one day back gives its last day,
        // whatever its length.
        const QDate m = QDate(2024, 3, 1).addMonths(i);
        EXPECT_DOUBLE_EQ(d.ventesMois.at(i), s.totalVentes(m, m.addMonths(1).addDays(-1))) << i;
    }
    // The test adds no objective and no product, so the list stays empty even though the month's
    // sales are below those of the month before.
    EXPECT_TRUE(d.alertes.isEmpty());
}

// Periods and points come from one read of the days: each is still, to the
// last bit, the total the database gives for its own span.
TEST_P(ServiceTableauBordTest, ChaquePointEgaleLeTotalDeSaPeriode)
{
    // This day opens a month, a quarter and a half-year at once, so several periods start on it
    // and the day before belongs to the spans they are compared with.
    const QDate j(2025, 7, 1); // a Tuesday, first day of a half-year
    // Offsets in days from j, with amounts. Values such as 0.1 have no exact binary form, and a
    // large one among them makes a change in the way of adding show in the last bits. The last
    // offset, -700, is 1 August 2023, which falls in the previous year's monthly series and in
    // none of the periods.
    const QList<std::pair<int, double>> ventes{{0, 0.1},  {0, 0.2},      {-1, 0.7},   {-3, 1234567.89}, {-8, 0.3},   {-31, 19.99},
                                               {-40, -0.05}, {-200, 0.01}, {-370, 3.3}, {-500, 0.15},  {-700, 7.77}};
    for (const auto& [decalage, montant] : ventes)
        vente(montant, jour(j.addDays(decalage), "12:34:56"));
    ServiceTableauBord s(base());
    const DonneesTableauBord d = s.chargerDonnees(j);
    const QList<BornesPeriode> p = bornesPeriodes(j);
    // The loaded periods and bornesPeriodes must follow the same order, as they are matched by
    // index.
    for (int i = 0; i < p.size(); ++i) {
        // EXPECT_EQ asks for identical doubles, where EXPECT_DOUBLE_EQ would accept a gap of up to
        // 4 ULPs.
        EXPECT_EQ(d.periodes.at(i).montant, s.totalVentes(p.at(i).debut, p.at(i).fin)) << p.at(i).libelle.toStdString();
        EXPECT_EQ(d.periodes.at(i).montantPrecedent, s.totalVentes(p.at(i).debutPrecedent, p.at(i).finPrecedent)) << p.at(i).libelle.toStdString();
    }
    // Adding the doubles 0.1 and 0.2 in C++ gives 0.30000000000000004, which isn't equal to 0.3.
    // Summing the amounts in binary would fail here.
    EXPECT_EQ(d.periodes.at(0).montant, 0.3); // 0.1 + 0.2 as the database adds them
    for (int i = 0; i < 8; ++i) {
        // Index 7 is j itself and index 0 the day a week earlier.
        const QDate jour = j.addDays(i - 7);
        EXPECT_EQ(d.ventesJours.at(i), s.totalVentes(jour, jour)) << i;
        EXPECT_EQ(d.ventesJoursSemainePrecedente.at(i), s.totalVentes(jour.addDays(-7), jour.addDays(-7))) << i;
    }
    for (int i = 0; i < 13; ++i) {
        // The months run from July 2024 to July 2025, and a is the same month one year before m.
        const QDate m = QDate(2024, 7, 1).addMonths(i), a = m.addYears(-1);
        EXPECT_EQ(d.ventesMois.at(i), s.totalVentes(m, m.addMonths(1).addDays(-1))) << i;
        EXPECT_EQ(d.ventesMoisAnneePrecedente.at(i), s.totalVentes(a, a.addMonths(1).addDays(-1))) << i;
    }
}

TEST_P(ServiceTableauBordTest, ObjectifBudgetEtAlertes)
{
    const QDate j(2025, 1, 20);
    // Against an objective of 1000 with a threshold of 80, sales of 455 reach 45.5 % and raise the
    // alert; sales of 850 reach 85 % and don't.
    struct Cas {
        double vendu;
        bool alerte;
        double taux;
    };
    for (const Cas& c : {Cas{455, true, 45.5}, Cas{850, false, 85}}) {
        // SetUp runs once for the whole test, not for each turn of the loop. Without these
        // deletions the second turn would add its 850 to the 455 already there.
        base().executer(QStringLiteral("DELETE FROM ventes"));
        base().executer(QStringLiteral("DELETE FROM objectifs"));
        base().executer(QStringLiteral("DELETE FROM budgets"));
        vente(c.vendu, jour(j));
        inserer(QStringLiteral("INSERT INTO objectifs (libelle, type, periode, annee, mois, montant_objectif, seuil_alerte, statut) "
                               "VALUES ('Janvier', 'vente', 'mensuel', 2025, 1, 1000, 80, 'actif')"));
        // A second active objective for the same month. The first one is used: the two aren't
        // added up to 6000, and this one would give a rate of 9.1 % for 455 sold.
        inserer(QStringLiteral("INSERT INTO objectifs (libelle, type, periode, annee, mois, montant_objectif, seuil_alerte, statut) "
                               "VALUES ('Second', 'vente', 'mensuel', 2025, 1, 5000, 10, 'actif')"));
        // The budgets module stores the sales budget as "ventes".
        inserer(QStringLiteral("INSERT INTO budgets (libelle, type, periodicite, annee, mois, montant_prevu) VALUES ('B', 'ventes', 'mensuel', 2025, 1, 2000)"));
        const DonneesTableauBord d = ServiceTableauBord(base()).chargerDonnees(j);
        EXPECT_DOUBLE_EQ(d.objectifMensuel, 1000);
        EXPECT_DOUBLE_EQ(d.tauxObjectif, c.taux);
        EXPECT_DOUBLE_EQ(d.budgetMensuel, 2000);
        // Dividing by 20 is the rate against a budget of 2000, in percent: 455 gives 22.75.
        EXPECT_DOUBLE_EQ(d.tauxBudget, c.vendu / 20);
        // The last point is the current month. The first is January 2024, for which no objective
        // exists, so it reads 0.
        EXPECT_DOUBLE_EQ(d.objectifsMois.last(), 1000);
        EXPECT_DOUBLE_EQ(d.budgetsMois.last(), 2000);
        EXPECT_DOUBLE_EQ(d.objectifsMois.first(), 0);
        // Title and message are both compared whole, so the rate's decimal point is part of what
        // is checked.
        const bool trouve = std::any_of(d.alertes.begin(), d.alertes.end(), [](const AlerteTableauBord& a) {
            return a.titre == "Objectif mensuel en retard" && a.message == "Le CA mensuel est à 45.5% de l'objectif.";
        });
        EXPECT_EQ(trouve, c.alerte) << c.vendu;
    }
    // No objective: threshold 80 and no alert, however low the sales.
    base().executer(QStringLiteral("DELETE FROM objectifs"));
    // The sale of 850 and the budget from the last turn are still in place, so the rate of 0 comes
    // from the missing objective and not from missing sales.
    const DonneesTableauBord d = ServiceTableauBord(base()).chargerDonnees(j);
    EXPECT_DOUBLE_EQ(d.objectifMensuel, 0);
    EXPECT_DOUBLE_EQ(d.tauxObjectif, 0);
    EXPECT_DOUBLE_EQ(d.seuilAlerteObjectif, 80);
    EXPECT_TRUE(d.alertes.isEmpty());
}

TEST_P(ServiceTableauBordTest, CompteursEtListesDeStock)
{
    const QDate j(2025, 3, 5);
    produit(QStringLiteral("Sans seuil"), 5);           // positive stock, no alert quantity: not critical
    produit(QStringLiteral("Vide inactif"), 0, {}, QStringLiteral("in")); // no stock at all: critical even inactive
    // A stock equal to its threshold is already critical. These 3 units at 100 also make up the
    // whole expected stock value, 300.
    produit(QStringLiteral("Au seuil"), 3, 3, QStringLiteral("ac"), 100);
    // Its stock of 10 is well over its threshold of 2, so it stays out of the critical list and
    // serves to carry the lots below.
    const qint64 lait = produit(QStringLiteral("Lait"), 10, 2);
    const qint64 bl = inserer(QStringLiteral("INSERT INTO bonlivraisons (codeBL, statut) VALUES ('BL-7', 'valide')"));
    // A lot that expired a week ago with 4 units left: still listed, with a negative number of
    // days.
    inserer(QStringLiteral("INSERT INTO achats (produit_id, bonlivraison_id, datePeremption, quantiteReste, statut) VALUES (:p, :b, :d, 4, 'valide')"),
            {{"p", lait}, {"b", bl}, {"d", j.addDays(-7).toString(Qt::ISODate)}});
    // Thirty days ahead is the last day inside the window; the lot at 31 days that follows is
    // outside it.
    inserer(QStringLiteral("INSERT INTO achats (produit_id, datePeremption, quantiteReste, statut) VALUES (:p, :d, 2, 'valide')"),
            {{"p", lait}, {"d", j.addDays(30).toString(Qt::ISODate)}});
    inserer(QStringLiteral("INSERT INTO achats (produit_id, datePeremption, quantiteReste, statut) VALUES (:p, :d, 2, 'valide')"),
            {{"p", lait}, {"d", j.addDays(31).toString(Qt::ISODate)}});
    // It expires today but has nothing left, so it is ignored.
    inserer(QStringLiteral("INSERT INTO achats (produit_id, datePeremption, quantiteReste, statut) VALUES (:p, :d, 0, 'valide')"),
            {{"p", lait}, {"d", j.toString(Qt::ISODate)}});
    // The column holds a time as well, while the expected journeeOuverte is the date alone.
    inserer(QStringLiteral("INSERT INTO journees (dateJournee, statut) VALUES ('2025-03-05 08:12', 'Ouvert')"));
    const qint64 ouverte = inserer(QStringLiteral("INSERT INTO sessionventes (statut, vendeur) VALUES ('Ouvert', '7')"));
    const qint64 fermee = inserer(QStringLiteral("INSERT INTO sessionventes (statut, vendeur) VALUES ('Fermer', '8')"));
    // Of these three sales, the takings of open sessions keep this one: the next is cancelled and
    // the third belongs to a closed session.
    vente(200, jour(j), QStringLiteral("valide"), false, QStringLiteral("Especes"), {}, ouverte);
    vente(300, jour(j), QStringLiteral("annulee"), false, QStringLiteral("Especes"), {}, ouverte);
    vente(400, jour(j), QStringLiteral("valide"), false, QStringLiteral("Especes"), {}, fermee);
    // Credit: the receivables are valid, not deleted and not fully paid.
    vente(100, jour(j), QStringLiteral("valide"), false, QStringLiteral("Credit"), 40);
    // The accented spelling counts as credit too, and a null amount paid means nothing has been
    // paid. With the sale above, on which 40 of 100 is paid, that makes the two expected.
    vente(100, jour(j), QStringLiteral("valide"), false, QStringLiteral("Crédit"), {});
    // Paid in full, 100 out of 100, so there is nothing left to follow up.
    vente(100, jour(j), QStringLiteral("valide"), false, QStringLiteral("credit"), 100);
    vente(100, jour(j), QStringLiteral("annulee"), false, QStringLiteral("Credit"), {});
    vente(100, jour(j), QStringLiteral("valide"), true, QStringLiteral("Credit"), {});

    const DonneesTableauBord d = ServiceTableauBord(base()).chargerDonnees(j);
    // "Vide inactif" isn't counted here, yet it counts among the critical products: the two
    // figures don't cover the same set.
    EXPECT_EQ(d.nombreProduitsActifs, 3);
    EXPECT_DOUBLE_EQ(d.valeurStock, 300);
    EXPECT_EQ(d.produitsStockCritique, 2);
    // This counter reads 1 while the detailed list further down holds two lots, both of them Lait,
    // so the two can't stand in for each other.
    EXPECT_EQ(d.produitsPeremptionProche, 1);
    EXPECT_EQ(d.journeeOuverte, QStringLiteral("2025-03-05"));
    EXPECT_DOUBLE_EQ(d.caSessionsOuvertes, 200);
    EXPECT_EQ(d.ventesCreditNonSoldees, 2);
    // The order is fixed, stock first and credit second. The size is asserted before indexing,
    // since at() on a missing entry would abort the run.
    ASSERT_EQ(d.alertes.size(), 2);
    EXPECT_EQ(d.alertes.at(0).message, "2 produit(s) ont atteint le seuil d'alerte.");
    EXPECT_EQ(d.alertes.at(1).niveau, "info");
    EXPECT_EQ(d.alertes.at(1).message, "2 vente(s) à crédit nécessitent un suivi.");

    const AlertesStock a = ServiceTableauBord(base()).chargerAlertesStock(j);
    EXPECT_EQ(a.nombreCritiques, 2);
    ASSERT_EQ(a.produitsCritiques.size(), 2);
    // The lowest stock comes first: 0 before 3.
    EXPECT_EQ(a.produitsCritiques.at(0).texte(u"libelle"), "Vide inactif");
    EXPECT_DOUBLE_EQ(a.produitsCritiques.at(1).texte(u"valeur").toDouble(), 300);
    ASSERT_EQ(a.lotsPeremption.size(), 2);
    // The earliest expiry comes first, and days are counted from j, so the expired lot shows -7.
    EXPECT_EQ(a.lotsPeremption.at(0).texte(u"jours"), "-7");
    EXPECT_EQ(a.lotsPeremption.at(0).texte(u"codeBL"), "BL-7");
    // A lot with no delivery note stays in the list with a null code; it must not be dropped for
    // want of a match.
    EXPECT_TRUE(a.lotsPeremption.at(1).estNul(u"codeBL"));
    EXPECT_EQ(a.lotsPeremption.at(1).texte(u"jours"), "30");
}

TEST_P(ServiceTableauBordTest, SansJourneeOuverteEtSansDroit)
{
    // With no open day the load still succeeds and leaves the optional empty.
    EXPECT_FALSE(ServiceTableauBord(base()).chargerDonnees(QDate(2025, 3, 5)).journeeOuverte.has_value());
    connecterAvec({});
    EXPECT_THROW(ServiceTableauBord(base()).chargerDonnees(), ErreurMetier);
    EXPECT_THROW(ServiceTableauBord(base()).chargerAlertesStock(), ErreurMetier);
    // This key opens the main load but not the stock alerts, which ask for a further right.
    connecterAvec({"dashboard.view"});
    EXPECT_NO_THROW(ServiceTableauBord(base()).chargerDonnees());
    EXPECT_THROW(ServiceTableauBord(base()).chargerAlertesStock(), ErreurMetier);
}

// A tile's figures come back to the holders of its key only.
TEST_P(ServiceTableauBordTest, ChiffresDesTuilesSelonLeurDroit)
{
    const QDate j(2025, 3, 5);
    produit(QStringLiteral("Lait"), 10, 2, QStringLiteral("ac"), 30);
    inserer(QStringLiteral("INSERT INTO reservations (numero_reservation, date_reservation, heure_reservation, statut) "
                           "VALUES ('R-1', '2025-03-05', '12:00', 'en_attente')"));
    vente(150, jour(j));
    vente(30, jour(QDate(2024, 3, 20)));
    inserer(QStringLiteral("INSERT INTO objectifs (libelle, type, periode, annee, mois, montant_objectif, seuil_alerte, statut) "
                           "VALUES ('Mars', 'vente', 'mensuel', 2025, 3, 1000, 80, 'actif')"));
    // montre must hold with dashboard.view plus droit and fail with dashboard.view alone. Both
    // halves together show that the key is what brings the figures.
    struct Cas {
        QString droit;
        std::function<bool(const DonneesTableauBord&)> montre;
    };
    // The sales of 150 against 30 a year earlier give (150 - 30) / 30 = 400 %.
    const auto chiffreAffaires = [](const DonneesTableauBord& d) {
        return d.periodes.at(0).montant == 150 && d.evolutionAnneePrecedente == 400 && d.objectifMensuel == 1000;
    };
    // objectifs.view differs from the keys above it: it gives the objective and the rate, 150 /
    // 1000 = 15 %, but the revenue behind that rate stays at 0.
    const QList<Cas> cas{
        {QStringLiteral("dashboard.stats"), chiffreAffaires},
        {QStringLiteral("dashboard.commerciale"), chiffreAffaires},
        {QStringLiteral("dashboard.objectifs"), chiffreAffaires},
        {QStringLiteral("objectifs.view"),
         [](const DonneesTableauBord& d) { return d.objectifMensuel == 1000 && d.tauxObjectif == 15 && d.periodes.at(0).montant == 0; }},
        {QStringLiteral("dashboard.prod_actif"), [](const DonneesTableauBord& d) { return d.nombreProduitsActifs > 0; }},
        {QStringLiteral("dashboard.val_stock"), [](const DonneesTableauBord& d) { return d.valeurStock > 0; }},
        {QStringLiteral("stocks.view"), [](const DonneesTableauBord& d) { return d.valeurStock > 0; }},
        {QStringLiteral("dashboard.nbre_reservation"), [](const DonneesTableauBord& d) { return d.reservationsEnAttente > 0; }},
        {QStringLiteral("dashboard.evolution_ca"),
         [](const DonneesTableauBord& d) {
             // Sizes are enough here, since without the key the series come back empty. The
             // monthly lists need equal lengths because a point and its label share an index.
             return d.ventesJours.size() == 8 && d.ventesMois.size() == 13 && d.ventesMoisAnneePrecedente.size() == 13
                    && d.libellesMois.size() == 13 && d.objectifsMois.size() == 13 && d.budgetsMois.size() == 13;
         }},
    };
    for (const Cas& c : cas) {
        // Adds the key to any failure message in this turn, as the lines are the same for each
        // case.
        SCOPED_TRACE(c.droit.toStdString());
        connecterAvec({QStringLiteral("dashboard.view"), c.droit});
        EXPECT_TRUE(c.montre(ServiceTableauBord(base()).chargerDonnees(j)));
        connecterAvec({QStringLiteral("dashboard.view")});
        const DonneesTableauBord d = ServiceTableauBord(base()).chargerDonnees(j);
        EXPECT_FALSE(c.montre(d));
        // dashboard.view alone: no revenue nor objective, but the health banner's and the alerts' signals of the real figures.
        EXPECT_EQ(d.periodes.size(), 8);
        // The eight periods are still there with their amounts at zero, so code that reads them by
        // position works whatever the rights.
        EXPECT_DOUBLE_EQ(d.periodes.at(0).montant, 0);
        EXPECT_DOUBLE_EQ(d.objectifMensuel, 0);
        // Fatal because the next lines dereference the optional.
        ASSERT_TRUE(d.signaux.has_value());
        // The signals can't be worked out from the returned figures, which read 0 here. They rest
        // on the real ones: 150 sold, and an objective reached at 15 % for a threshold of 80.
        EXPECT_FALSE(d.signaux->sansVentes);
        EXPECT_TRUE(d.signaux->objectifEnRetard);
        EXPECT_FALSE(d.signaux->sansObjectif);
        EXPECT_TRUE(std::any_of(d.alertes.begin(), d.alertes.end(),
                                [](const AlerteTableauBord& a) { return a.titre == "Objectif mensuel en retard"; }));
    }
    // The user is still the one from the last turn, with dashboard.view alone. Series and labels
    // are empty, not filled with zeros.
    EXPECT_TRUE(ServiceTableauBord(base()).chargerDonnees(j).ventesJours.isEmpty());
    EXPECT_TRUE(ServiceTableauBord(base()).chargerDonnees(j).libellesJours.isEmpty());
}

// A dish or menu is critical through its components and portions, a basket through its
// basket row, never for its own stock; a type with spaces around it is the same type.
TEST_P(ServiceTableauBordTest, PlatsMenusEtPaniersCritiquesParLeurStock)
{
    // Starting from empty tables, the stock of each dish, menu and basket depends on the rows
    // added here alone.
    base().executer(QStringLiteral("DELETE FROM compositions"));
    base().executer(QStringLiteral("DELETE FROM paniers"));
    const qint64 riz = produit(QStringLiteral("Riz"), 10, 2);
    // One unit for a threshold of 0: not critical itself, but it limits the dishes below that use
    // it.
    const qint64 poisson = produit(QStringLiteral("Poisson"), 1, 0);
    // Creates the product with an own stock of 0, then sets its type and prepared portions and
    // links its components. Judged on own stock, all of these would be critical, including the two
    // that must not be. The id is returned so that a dish can be part of a menu.
    const auto compose = [&](const QString& libelle, const QString& type, const QVariant& alerte, double portions,
                             const QList<std::pair<qint64, double>>& composants) {
        const qint64 id = produit(libelle, 0, alerte);
        base().executer(QStringLiteral("UPDATE produits SET type_produit = :t, stock_prepare = :s WHERE id = :i"),
                        {{"t", type}, {"s", portions}, {"i", id}});
        for (const auto& [e, q] : composants)
            inserer(QStringLiteral("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :e, :q)"),
                    {{"p", id}, {"e", e}, {"q", q}});
        return id;
    };
    // A basket row is tied to its product by the barcode, for which the label serves here. The two
    // stocks passed in differ, so the result tells which one was read.
    const auto panier = [&](const QString& libelle, double stockPropre, double stockPanier) {
        const qint64 id = produit(libelle, stockPropre, 2);
        base().executer(QStringLiteral("UPDATE produits SET type_produit = 'panier', codebarre = :c WHERE id = :i"),
                        {{"c", libelle}, {"i", id}});
        inserer(QStringLiteral("INSERT INTO paniers (codebarre, quantite_stock) VALUES (:c, :q)"), {{"c", libelle}, {"q", stockPanier}});
    };
    // The scarcest component decides: 10 / 1 of rice and 1 / 1 of fish allow 1 unit. With no
    // threshold, a positive stock isn't critical.
    const qint64 plat = compose(QStringLiteral("Plat"), QStringLiteral("Plat"), {}, 0, {{riz, 1}, {poisson, 1}}); // 1 unit
    // The menu contains the dish above, whose own stock is worked out in turn: 1 / 1 dish and 10 /
    // 2 rice give 1, equal to the threshold and so critical.
    compose(QStringLiteral("Menu au seuil"), QStringLiteral("Menu"), 1, 0, {{plat, 1}, {riz, 2}});                 // 1 unit, alert 1
    // The single fish isn't enough for one more, but the portions already prepared count as stock.
    compose(QStringLiteral("Plat en portions"), QStringLiteral("Plat"), {}, 3, {{poisson, 2}});                    // 3 portions
    // One fish for a recipe that takes two makes 0 whole units, not half a unit.
    compose(QStringLiteral("Plat sans poisson"), QStringLiteral("Plat"), {}, 0, {{poisson, 2}});                   // 0 unit
    compose(QStringLiteral("Menu espacé"), QStringLiteral("  menu "), {}, 0, {{poisson, 2}});                      // 0 unit
    panier(QStringLiteral("Panier bas"), 50, 1);    // 1 in its basket row, alert 2
    panier(QStringLiteral("Panier plein"), 0, 10);  // 10 in its basket row
    // In SQL a comparison with NULL is neither true nor false, so a plain test on the type could
    // lose this product. It must be judged on its own stock, 0.
    base().executer(QStringLiteral("UPDATE produits SET type_produit = NULL WHERE id = :i"), {{"i", produit(QStringLiteral("Sans type"), 0)}});

    EXPECT_EQ(ServiceTableauBord(base()).chargerDonnees(QDate(2025, 3, 5)).produitsStockCritique, 5);
    const AlertesStock a = ServiceTableauBord(base()).chargerAlertesStock(QDate(2025, 3, 5));
    EXPECT_EQ(a.nombreCritiques, 5);
    QStringList lus;
    for (const Ligne& l : a.produitsCritiques)
        lus << l.texte(u"libelle") + u'|' + l.texte(u"quantitestock");
    // Sorted by stock, then by label when stocks are equal. The quantity shown is the computed
    // one: "Panier bas" reads 1, not the 50 of its product row.
    EXPECT_EQ(lus, (QStringList{"Menu espacé|0.000", "Plat sans poisson|0.000", "Sans type|0.000", "Menu au seuil|1.000", "Panier bas|1.000"}));
}

// Bool() yields false and true, and the function turns each into a readable suffix for the test
// name.
INSTANTIATE_TEST_SUITE_P(Cumuls, ServiceTableauBordTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "AvecCumuls" : "DepuisLesVentes"; });

} // namespace
