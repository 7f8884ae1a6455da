/*
 * Checks the working-day and full-year arithmetic on its own, then the monthly HR figures and the
 * period report against a database. The fixture empties the HR tables, signs in and inserts
 * employees and validated absences directly by SQL, so each expected figure can be worked out by
 * hand. Tests that depend on the current day pass a fixed date to the service. Rows added early in
 * a test stay for its later assertions, so the order of the steps matters.
 */
#include "hr/service_indicateurs_rh.h"

#include "hr/outils_test_rh.h"

#include <QTimeZone>

namespace {

class IndicateursRhTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesRh(base());
        connecterAvec(droitsRh);
    }
    void TearDown() override { deconnecter(); }
    // Both arguments are pasted into the SQL as column names and matching value expressions, in
    // the same order, so text values bring their own quotes and NULL or NOW() can be used.
    qint64 actif(const QString& extra = {}, const QString& valeurs = {})
    {
        return employeDirect(base(), QStringLiteral("E"), QStringLiteral("A"), extra, valeurs);
    }
    // The table name goes in through arg() because SQL cannot bind an identifier. The day count is
    // stored as given, independent of the dates, which lets a one-day row weigh 9 days in the
    // rate.
    void absence(qint64 e, const QString& table, const QString& debut, const QString& fin, int jours = 1)
    {
        base().executer(QStringLiteral("INSERT INTO %1 (employe_id, date_debut, date_fin, nombre_jours, statut) VALUES (:e, :d, :f, :n, 'validee')").arg(table),
                        {{"e", e}, {"d", debut}, {"f", fin}, {"n", jours}});
    }
    // Built with the fixture object, so base() is called before SetUp runs.
    ServiceIndicateursRh service{base()};
};

TEST(JoursOuvres, CasDuCalendrier)
{
    struct Cas { QDate debut, fin; int attendu; };
    // Both bounds count: Monday 16 to Monday 23 June gives 6. The result does not drop below 1,
    // whether the range is a weekend or its bounds are reversed.
    const Cas cas[] = {{{2026, 2, 1}, {2026, 2, 28}, 20},   {{2025, 6, 14}, {2025, 6, 15}, 1}, // Saturday to Sunday
                       {{2025, 6, 16}, {2025, 6, 20}, 5},   {{2025, 6, 16}, {2025, 6, 23}, 6},
                       {{2025, 6, 20}, {2025, 6, 16}, 1},   {{2024, 3, 1}, {2024, 3, 31}, 21}, // a month with a DST change in Europe
                       {{2024, 10, 1}, {2024, 10, 31}, 23}};
    for (const Cas& c : cas)
        EXPECT_EQ(compterJoursOuvres(c.debut, c.fin), c.attendu) << c.debut.toString(Qt::ISODate).toStdString();
    // The anniversary day itself completes the year, the day before does not, and a start date in
    // the future gives 0 rather than a negative number.
    EXPECT_EQ(anneesCompletes({2020, 6, 15}, {2025, 6, 15}), 5);
    EXPECT_EQ(anneesCompletes({2020, 6, 15}, {2025, 6, 14}), 4);
    EXPECT_EQ(anneesCompletes({2030, 1, 1}, {2025, 6, 14}), 0);
}

TEST(JoursOuvres, MoisAuChangementDHeureParisEtNewYork)
{
    // Calendar days, not 24-hour steps: the local clock's DST change does not shift a day.
    for (const char* zone : {"Europe/Paris", "America/New_York"}) {
        qputenv("TZ", zone);
        // The C library rereads TZ here; changing the variable alone may leave the former zone in
        // force.
        tzset();
        EXPECT_EQ(compterJoursOuvres({2024, 3, 1}, {2024, 3, 31}), 21) << zone;
        EXPECT_EQ(compterJoursOuvres({2024, 11, 1}, {2024, 11, 30}), 21) << zone;
    }
    // The zone belongs to the whole process, so it is dropped before other tests run.
    qunsetenv("TZ");
    tzset();
}

TEST_F(IndicateursRhTest, AucunEmploye)
{
    // With no employee the rates have a zero denominator; they must come out as 0.
    const IndicateursRhMois m = service.chargerIndicateursMois();
    EXPECT_EQ(m.employesActifs, 0);
    EXPECT_EQ(m.presentsAujourdhui, 0);
    EXPECT_EQ(m.tauxAbsenteisme, 0);
    EXPECT_EQ(m.heuresTheoriques, 0);
    EXPECT_EQ(m.tauxProductivite, 0);
    EXPECT_TRUE(m.alertes.isEmpty());
}

TEST_F(IndicateursRhTest, PresentsMoisDeJuin2025)
{
    const QDateTime maintenant(QDate(2025, 6, 16), QTime(10, 0)); // a Monday; June 2025 has 21 working days
    QList<qint64> e;
    for (int i = 0; i < 10; ++i)
        e << actif();
    absence(e[0], QStringLiteral("rh_demandes_conge"), "2025-06-10", "2025-06-20");
    absence(e[1], QStringLiteral("rh_demandes_conge"), "2025-06-16", "2025-06-16");
    absence(e[2], QStringLiteral("rh_absences"), "2025-06-16", "2025-06-17", 2);
    // One employee both on leave and absent counts once.
    absence(e[0], QStringLiteral("rh_absences"), "2025-06-16", "2025-06-16", 9);
    IndicateursRhMois m = service.chargerIndicateursMois(maintenant);
    EXPECT_EQ(m.employesActifs, 10);
    EXPECT_EQ(m.enCongeAujourdhui, 2);
    EXPECT_EQ(m.absentsAujourdhui, 2);
    // Employees 0, 1 and 2 are away, employee 0 through both tables: 10 - 3 = 7, not 10 - 2 - 2.
    EXPECT_EQ(m.presentsAujourdhui, 7);
    // 11 absence days starting in the month over 21 × 10.
    EXPECT_EQ(m.tauxAbsenteisme, 5.24);
    // 10 employees × 21 working days × 8 hours.
    EXPECT_EQ(m.heuresTheoriques, 1680.0);
    base().executer(QStringLiteral("INSERT INTO rh_pointages (employe_id, date, heures_normales) VALUES (:e, '2025-06-02', 1260)"), {{"e", e[3]}});
    base().executer(QStringLiteral("INSERT INTO rh_types_contrat (code, libelle) VALUES ('CDD', 'CDD')"));
    for (int i = 0; i < 2; ++i)
        base().executer(QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, date_fin, statut, type_contrat_id) "
                                       "VALUES (:e, '2024-01-01', '2025-07-10', 'actif', (SELECT id FROM rh_types_contrat LIMIT 1))"),
                        {{"e", e[4 + i]}});
    m = service.chargerIndicateursMois(maintenant);
    // 1260 hours clocked over 1680 theoretical hours.
    EXPECT_EQ(m.tauxProductivite, 75.0);
    // 10 July is 24 days after the fixed date, inside the 30-day window.
    EXPECT_EQ(m.contratsAEcheance.size(), 2);
    EXPECT_EQ(m.contratsAEcheance.first().texte(u"type"), "CDD");
    EXPECT_EQ(m.alertes, QStringList{QStringLiteral("2 contrat(s) arrivent à expiration sous 30 jours")});
    // With 6 on leave and 6 absent (distinct) the figure is 0, not below.
    for (int i = 3; i < 10; ++i)
        absence(e[i], QStringLiteral("rh_absences"), "2025-06-16", "2025-06-16");
    // Employees 3 to 9 join 0 and 2 among the absent and 1 is on leave, so ten distinct people are
    // away and 10 - 10 = 0.
    EXPECT_EQ(service.chargerIndicateursMois(maintenant).presentsAujourdhui, 0);
}

TEST_F(IndicateursRhTest, RapportMensuel)
{
    EXPECT_EQ(refus([&] { service.analyserPeriode(QStringLiteral("2026-13")); }), QStringLiteral("La période doit être au format AAAA-MM."));
    EXPECT_EQ(refus([&] { service.analyserPeriode(QStringLiteral("2026-3")); }), QStringLiteral("La période doit être au format AAAA-MM."));
    for (int i = 0; i < 5; ++i)
        actif(QStringLiteral("date_embauche, sexe"), i == 0 ? QStringLiteral("'2020-06-15', 'F'") : QStringLiteral("NULL, NULL"));
    // This employee has left and is archived: out of the headcount of 5, but the departure and the
    // absence days in February still count.
    const qint64 parti = actif(QStringLiteral("date_depart, deleted_at"), QStringLiteral("'2026-02-10', NOW()"));
    base().executer(QStringLiteral("UPDATE rh_employes SET statut = 'parti' WHERE id = :i"), {{"i", parti}});
    absence(parti, QStringLiteral("rh_absences"), "2026-02-02", "2026-02-11", 10);
    // Months 13 and 14 are rewritten as January and February 2026, giving fourteen consecutive
    // periods.
    for (int m = 1; m <= 14; ++m)
        base().executer(QStringLiteral("INSERT INTO rh_bulletins_paie (employe_id, periode, net_a_payer) VALUES (:e, :p, 100)"),
                        {{"e", parti}, {"p", QStringLiteral("2025-%1").arg(m, 2, 10, QChar(u'0')).replace("2025-13", "2026-01").replace("2025-14", "2026-02")}});
    // Later than the requested month, so it must not show up in the payroll series.
    base().executer(QStringLiteral("INSERT INTO rh_bulletins_paie (employe_id, periode, net_a_payer) VALUES (:e, '2026-05', 100)"), {{"e", parti}});
    const AnalysePeriodeRh a = service.analyserPeriode(QStringLiteral(" 2026-02 "), QDate(2025, 6, 15));
    EXPECT_EQ(a.effectif, 5);
    // Four employees have no hire date and stay out of the average; counting them as 0 would give
    // 1.0.
    EXPECT_EQ(a.ancienneteMoyenne, 5.0);
    EXPECT_EQ(service.analyserPeriode(QStringLiteral("2026-02"), QDate(2025, 6, 14)).ancienneteMoyenne, 4.0);
    // One departure over 5 employees.
    EXPECT_EQ(a.turnover, 20.0);
    // 10 absence days over 20 working days × 5 employees.
    EXPECT_EQ(a.tauxAbsenteisme, 10.0);
    EXPECT_EQ(a.parService, (QList<QPair<QString, qint64>>{{"Sans service", 5}}));
    EXPECT_TRUE(a.parSexe.contains(QPair<QString, qint64>{"Non renseigné", 4}));
    // The twelve latest periods up to the month, oldest first.
    ASSERT_EQ(a.masseParPeriode.size(), 12);
    EXPECT_EQ(a.masseParPeriode.first().first, "2025-03");
    EXPECT_EQ(a.masseParPeriode.last().first, "2026-02");
    connecterAvec({QStringLiteral("rh.dashboard")});
    EXPECT_EQ(refus([&] { service.analyserPeriode(QStringLiteral("2026-02")); }), refusDroit);
}

} // namespace
