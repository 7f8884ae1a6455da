/*
 * Checks the day summary and the cashier table against sales written straight into the database,
 * then the summary for a day without sales. The fixture leaves one cashier with three cancelled
 * sales and one valid sale on 5 March 2025. Each screen is pointed at a date, then polled until it
 * has stopped loading and the expected content exists, because the data arrives while the event
 * loop runs.
 */
#include "till/journees/ecrans/ecran_resume_journee.h"

#include "admin/outils_ecrans_test.h"
#include "till/outils_test_caisse.h"

#include <QTableWidget>

using namespace caisse_test;
using namespace ecrans_test;

namespace {

class ResumeJourneeTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderCaisse(base());
        base().executer(QStringLiteral("DELETE FROM versements"));
        ecrans_test::connecter({QStringLiteral("caisse.brouillard.view")}, 8);
        // The turnover expected below is 12 500 and not 12 530, so these three cancelled sales of
        // 10 must stay out of it.
        for (int i = 0; i < 3; ++i)
            base().executer(QStringLiteral("INSERT INTO ventes (user_id, statut, totalVente, created_at) VALUES (7, 'annuler', 10, "
                                           "'2025-03-05 09:00:00')"));
        base().executer(QStringLiteral("INSERT INTO ventes (user_id, statut, totalVente, espece, monnaie, modePaiement, created_at) "
                                       "VALUES (7, 'valide', 12500, 12500, 0, 'Espece', '2025-03-05 10:00:00')"));
    }
    void TearDown() override
    {
        ecrans_test::deconnecter();
        TestAvecBase::TearDown();
    }
};

TEST_F(ResumeJourneeTest, SyntheseEtAlertesPuisCaissiers)
{
    EcranResumeJournee e(base());
    e.filtre().dateReference = QDate(2025, 3, 5);
    e.resize(1000, 800);
    e.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.chargement() && e.findChild<QWidget*>(QStringLiteral("anomalies")); }, 20000));
    const QStringList textes = textesVisibles(&e);
    EXPECT_TRUE(textes.contains(QStringLiteral("• Chiffre d'affaires de 12 500 FCFA réalisé sur 1 ticket(s).")));
    EXPECT_TRUE(textes.contains(QStringLiteral("Kouassi a annulé 3 ventes sur la période — à vérifier.")));
    capturer(&e, QStringLiteral("ecran_resume_journee"));
    // Another period: nothing sold.
    e.filtre().dateReference = QDate(2025, 3, 6);
    // Assigning a field of the filter starts no load by itself, so the reload is asked for
    // explicitly.
    e.chargerResumeJournee();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.chargement() && textesVisibles(&e).contains(QStringLiteral("Aucune vente.")); }, 20000));

    EcranCaissiers c(base());
    c.filtre().dateReference = QDate(2025, 3, 5);
    c.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.chargement() && c.findChild<QTableWidget*>(QStringLiteral("caissiers")); }, 20000));
    auto* t = c.findChild<QTableWidget*>(QStringLiteral("caissiers"));
    EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("Kouassi"));
    // The rate divides cancelled sales by valid ones: 3 / 1 gives 300 %, where a share of all four
    // sales would give 75 %.
    EXPECT_EQ(t->item(0, 8)->text(), QStringLiteral("300.0 %"));
}

} // namespace
