/*
 * Checks the budget and project summaries of the decision dashboard, and that accounting figures
 * are the same whether they are read from the day totals of sales or from the sales themselves.
 * The comparison tests place sales on the edges of a period, make sure that the totals are kept,
 * then read the same figures with lireTotauxJoursVentes set to false and to true. Some sales are
 * changed after insertion, so the totals have to follow updates too.
 */
#include "accounting/services/cumuls_ventes.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "accounting/services/service_tableau_bord_comptable.h"
#include "dashboards/outils_test_tableaux_bord.h"
#include "dashboards/services/service_tableau_decisionnel.h"
#include "projects/services/service_budgets.h"

namespace {

class ServiceTableauDecisionnelTest : public BaseTableauxBordTest {
protected:
    void SetUp() override
    {
        BaseTableauxBordTest::SetUp();
        // The late-task summary isn't limited to the rows of one test, so a task left in the table
        // would shift the counts expected below.
        base().executer(QStringLiteral("DELETE FROM taches"));
    }
};

TEST(SyntheseBudgets, TauxEtEcart)
{
    struct Cas {
        double prevu, realise, taux, ecart;
    };
    // The rate is rounded to one decimal, 1 / 3 giving 33.3, and is 0 when nothing was planned,
    // which avoids a division by zero. The gap is realised minus planned, so it is negative while
    // the budget isn't used up.
    for (const Cas& c : {Cas{1000, 850, 85.0, -150}, Cas{1000, 1200, 120.0, 200}, Cas{0, 0, 0, 0}, Cas{3, 1, 33.3, -2}}) {
        const SyntheseBudgets s{2025, c.prevu, c.realise};
        EXPECT_DOUBLE_EQ(tauxConsommation(s), c.taux) << c.realise;
        EXPECT_DOUBLE_EQ(ecartBudget(s), c.ecart) << c.realise;
    }
}

TEST_F(ServiceTableauDecisionnelTest, BudgetsDeLAnneeAvecLeurRealise)
{
    // A year with no budget gives a planned amount of 0, not an error.
    EXPECT_DOUBLE_EQ(ServiceTableauDecisionnel(base()).syntheseBudgetsAnnee(2025).prevu, 0);
    inserer(QStringLiteral("INSERT INTO budgets (libelle, type, periodicite, annee, montant_prevu) VALUES ('Ventes', 'ventes', 'annuel', 2025, 1000)"));
    // Deleted budgets must stay out, or the planned amount would be 6000.
    inserer(QStringLiteral("INSERT INTO budgets (libelle, type, periodicite, annee, montant_prevu, deleted_at) "
                           "VALUES ('Supprimé', 'ventes', 'annuel', 2025, 5000, NOW())"));
    // The realised amount is this 800, the 50 of the year's last second and the 900 moved into
    // June below: 1750. The other sales are cancelled, deleted or outside the year.
    vente(800, QStringLiteral("2025-04-02 10:00:00"));
    vente(50, QStringLiteral("2025-12-31 23:59:59"));
    vente(900, QStringLiteral("2025-04-02 10:00:00"), QStringLiteral("annulee"));
    vente(900, QStringLiteral("2024-12-31 10:00:00"));
    vente(900, QStringLiteral("2025-01-01 00:00:00"), QStringLiteral("valide"), true);
    // Inserted in 2026, then moved to 2025 by its validation date. The day totals must take in the
    // update as well as the insertion.
    const qint64 deplacee = vente(900, QStringLiteral("2026-01-01 00:00:00"));
    base().executer(QStringLiteral("UPDATE ventes SET dateValidation = '2025-06-30 23:59:59' WHERE id = %1").arg(deplacee));
    // If the totals weren't kept, comparing the two ways of reading would prove nothing, so the
    // test stops here.
    ASSERT_TRUE(cumulsVentesTenus(base()));
    const SyntheseBudgets s = ServiceTableauDecisionnel(base()).syntheseBudgetsAnnee(2025);
    EXPECT_EQ(s.anneeCourante, 2025);
    EXPECT_DOUBLE_EQ(s.prevu, 1000);
    EXPECT_DOUBLE_EQ(s.realise, 1750);
    EXPECT_DOUBLE_EQ(tauxConsommation(s), 175.0);
    // The day totals the dashboard reads and the sales themselves agree.
    ServiceBudgets budgets(base());
    // One budget is left once the deleted one is filtered out, so first() can only be the 1000
    // one.
    const Ligne b = base().requete(QStringLiteral("SELECT * FROM budgets WHERE deleted_at IS NULL")).first();
    for (const bool totaux : {false, true}) {
        budgets.lireTotauxJoursVentes(totaux);
        EXPECT_DOUBLE_EQ(budgets.calculerRealise(b), 1750) << totaux;
    }
}

// The year's revenue and collected VAT read from the day totals are those
// the sales give: the year's first and last instants in, a null VAT as 0,
// cancelled, deleted and outside sales out, a sale moved into the year in.
TEST_F(ServiceTableauDecisionnelTest, ChiffresDeLExerciceDesTotauxJoursCommeDesVentes)
{
    // tva is a QVariant so that a case can store NULL, which a double couldn't express.
    struct Cas {
        double total;
        const char* quand;
        QVariant tva;
        const char* statut;
        bool supprimee;
    };
    // The first two rows count, and so does the sale moved into June further down: 800 + 50 + 900
    // = 1750 of revenue and 122.03 + 0 + 137.29 = 259.32 of VAT.
    const Cas cas[] = {{800, "2025-01-01 00:00:00", 122.03, "valide", false},
                       {50, "2025-12-31 23:59:59", QVariant(), "valide", false},
                       {900, "2025-04-02 10:00:00", 137.29, "annulee", false},
                       {900, "2025-04-02 10:00:00", 137.29, "valide", true},
                       {900, "2024-12-31 23:59:59", 10, "valide", false},
                       {900, "2026-01-01 00:00:00", 10, "valide", false}};
    for (const Cas& c : cas) {
        const qint64 v = vente(c.total, QString::fromLatin1(c.quand), QString::fromLatin1(c.statut), c.supprimee);
        // The VAT is written after the sale exists, so the day totals have to follow a change of
        // VAT on a row already counted.
        base().executer(QStringLiteral("UPDATE ventes SET tva = :t WHERE id = :v"), {{"t", c.tva}, {"v", v}});
    }
    const qint64 deplacee = vente(900, QStringLiteral("2026-01-01 00:00:00"));
    base().executer(QStringLiteral("UPDATE ventes SET tva = 137.29 WHERE id = %1").arg(deplacee));
    base().executer(QStringLiteral("UPDATE ventes SET dateValidation = '2025-06-30 23:59:59' WHERE id = %1").arg(deplacee));
    ASSERT_TRUE(cumulsVentesTenus(base()));
    ServiceIndicateursComptables indicateurs(base());
    for (const bool totaux : {false, true}) {
        // The same service is switched between the two sources, so the setting must take effect on
        // the next read.
        indicateurs.lireTotauxJoursVentes(totaux);
        const QString d = QStringLiteral("2025-01-01"), f = QStringLiteral("2025-12-31");
        EXPECT_DOUBLE_EQ(indicateurs.ventesPeriode(d, f), 1750) << totaux;
        EXPECT_DOUBLE_EQ(indicateurs.tvaPeriode(d, f).first, 259.32) << totaux;
        // Start and end are the same day, and the sale at 23:59:59 is still inside it.
        EXPECT_DOUBLE_EQ(indicateurs.ventesPeriode(QStringLiteral("2025-06-30"), QStringLiteral("2025-06-30")), 900) << totaux;
    }
}

// The accounting dashboard reads the day totals when they are kept, with the
// figures the sales give to the cent: the month's first and last instants on
// their side of the edge, cancelled and deleted sales out.
TEST_F(ServiceTableauDecisionnelTest, TableauBordComptableDesTotauxJoursCommeDesVentes)
{
    // The accounting dashboard reads for the accounting page's reader.
    connecterAvec(droitsTableauxBord + QStringList{QStringLiteral("comptabilite.view")});
    // Any accounting year covering today is replaced by one running from 1 January to 31 December
    // of the current year, so the service finds a single one with known limits.
    base().executer(QStringLiteral("DELETE FROM exercices_comptables WHERE date_debut <= CURDATE() AND date_fin >= CURDATE()"));
    base().executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) "
                                   "VALUES ('Essai', MAKEDATE(YEAR(CURDATE()), 1), MAKEDATE(YEAR(CURDATE()) + 1, 1) - INTERVAL 1 DAY, 0, NOW(), NOW())"));
    // The day comes from the database and not from QDate::currentDate(), so that it agrees with
    // the CURDATE() used above even if the two clocks or time zones differ.
    const QDate j = QDate::fromString(base().requete(QStringLiteral("SELECT CURDATE() AS d")).first().texte(u"d"), Qt::ISODate);
    const QDate mois(j.year(), j.month(), 1);
    struct Cas {
        double total;
        QString quand;
        QVariant tva;
        const char* statut;
        bool supprimee;
    };
    // Dates are set relative to the current month: its first second, the last second of the month
    // before, and two months back. The 999 falls on the day before the sixth month back, outside
    // the six months shown.
    const Cas cas[] = {{800.25, jour(mois, "00:00:00"), 122.07, "valide", false},
                       {50.1, jour(mois.addDays(-1), "23:59:59"), QVariant(), "valide", false},
                       {900, jour(mois.addDays(-1)), 137.29, "annulee", false},
                       {900, jour(mois), 137.29, "valide", true},
                       {300.33, jour(mois.addMonths(-2)), 45.81, "valide", false},
                       {999, jour(mois.addMonths(-6).addDays(-1)), 1, "valide", false}};
    for (const Cas& c : cas) {
        const qint64 v = vente(c.total, c.quand, QString::fromLatin1(c.statut), c.supprimee);
        base().executer(QStringLiteral("UPDATE ventes SET tva = :t WHERE id = :v"), {{"t", c.tva}, {"v", v}});
    }
    ASSERT_TRUE(cumulsVentesTenus(base()));
    // An empty optional leaves the service to its own choice of source. A new service is built on
    // each call, so a setting can't carry over to the next.
    const auto charger = [&](std::optional<bool> totaux) {
        ServiceTableauBordComptable service(base());
        if (totaux)
            service.lireTotauxJoursVentes(*totaux);
        return service.chargerTableauBordComptable(j);
    };
    const DonneesTableauBordComptable ventes = charger(false);
    // Six months, oldest first: the current month is the last point.
    EXPECT_EQ(ventes.ventesMois, (QList<double>{0, 0, 0, 300.33, 50.1, 800.25}));
    // Both the forced day totals and the service's own default must match the reference read from
    // the sales.
    for (const std::optional<bool> totaux : {std::optional<bool>(true), std::optional<bool>()}) {
        const DonneesTableauBordComptable d = charger(totaux);
        EXPECT_EQ(d.libellesMois, ventes.libellesMois);
        // Comparing lists of doubles with EXPECT_EQ is exact, while the totals below allow a few
        // ULPs.
        EXPECT_EQ(d.ventesMois, ventes.ventesMois);
        const IndicateursComptables &a = d.indicateurs, &b = ventes.indicateurs;
        EXPECT_DOUBLE_EQ(a.ca, b.ca);
        EXPECT_DOUBLE_EQ(a.tvaCollectee, b.tvaCollectee);
        EXPECT_DOUBLE_EQ(a.resultat, b.resultat);
        EXPECT_DOUBLE_EQ(a.marge, b.marge);
        EXPECT_DOUBLE_EQ(d.totalProduits, ventes.totalProduits);
    }
}

TEST_F(ServiceTableauDecisionnelTest, TachesEnRetardLesPlusAnciennesDabord)
{
    const qint64 statut = inserer(QStringLiteral("INSERT INTO tache_statuts (code, libelle, est_final) VALUES ('essai_ouvert', 'Ouvert', 0)"));
    const qint64 fini = inserer(QStringLiteral("INSERT INTO tache_statuts (code, libelle, est_final) VALUES ('essai_fini', 'Fini', 1)"));
    // Task Ti is i days late, so T12 is the oldest. Its project number is expected to match no
    // project and it has no one assigned, yet it must stay in the list.
    for (int i = 1; i <= 12; ++i)
        inserer(QStringLiteral("INSERT INTO taches (titre, statut_id, date_echeance, projet_id) VALUES (:t, :s, CURDATE() - INTERVAL :j DAY, 999999)"),
                {{"t", QStringLiteral("T%1").arg(i)}, {"s", statut}, {"j", i}});
    // This would be the oldest of all, but its status is final, so it isn't late.
    inserer(QStringLiteral("INSERT INTO taches (titre, statut_id, date_echeance) VALUES ('Finie', :s, CURDATE() - INTERVAL 30 DAY)"), {{"s", fini}});
    // A task due today isn't late yet.
    inserer(QStringLiteral("INSERT INTO taches (titre, statut_id, date_echeance) VALUES ('Aujourd''hui', :s, CURDATE())"), {{"s", statut}});
    const SyntheseProjets s = ServiceTableauDecisionnel(base()).syntheseProjets();
    // The counter covers all late tasks, while the list stops at ten: T12 down to T3, leaving out
    // T2 and T1.
    EXPECT_EQ(s.nbTachesEnRetard, 12);
    ASSERT_EQ(s.tachesEnRetard.size(), 10);
    EXPECT_EQ(s.tachesEnRetard.first().titre, "T12");
    EXPECT_EQ(s.tachesEnRetard.last().titre, "T3");
    // A missing project or assignee is shown as a dash and not as empty text.
    EXPECT_EQ(s.tachesEnRetard.first().projet, "-");
    EXPECT_EQ(s.tachesEnRetard.first().responsable, "-");
    EXPECT_EQ(s.tachesEnRetard.first().echeance.size(), 10);
    // The tasks go first because they refer to the statuses through statut_id.
    base().executer(QStringLiteral("DELETE FROM taches"));
    base().executer(QStringLiteral("DELETE FROM tache_statuts WHERE code LIKE 'essai_%'"));
}

TEST_F(ServiceTableauDecisionnelTest, RefuseSansDroit)
{
    // The ordinary dashboard key isn't enough here: this page has a key of its own.
    connecterAvec({"dashboard.view"});
    EXPECT_THROW(ServiceTableauDecisionnel(base()).charger(), ErreurMetier);
    connecterAvec({"dashboard-decisionnel.view"});
    const DonneesTableauDecisionnel d = ServiceTableauDecisionnel(base()).charger();
    // With no date given, the budget summary is for the current year.
    EXPECT_EQ(d.budgetsAnnee.anneeCourante, QDate::currentDate().year());
}

} // namespace
