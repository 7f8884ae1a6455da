// The budgets module's readings on a full year: 1,000,000 entry lines spread
// over 50 cost centres, 10,000 budgets, 500 objectives and 2,000 pending
// approval steps. Targets: a budgets page ≤ 250 ms, the objectives list
// ≤ 1.5 s, a year's cost-centre follow-up ≤ 400 ms, the approvals inbox ≤ 250 ms.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "projects/services/service_budgets.h"
#include "projects/services/service_centres_couts.h"
#include "projects/services/service_objectifs.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace {

// Built once and shared by the four readings, which call only listing and follow-up methods on it.
// The inserts run in dependency order: the sale lines are selected from the sales, the entries and
// budgets need the fiscal year's id, and the approval steps are selected from the budgets.
struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_budgets"));
    BaseDonnees base;

    Fixture()
    {
        recreerBaseBench(base, p);
        // This year comes from the client's clock, while the rows below take theirs from the
        // server's CURDATE(). Both must fall in the same year for the entries to lie inside the
        // fiscal year.
        const int a = QDate::currentDate().year();
        // The callback's return value comes out of transaction(), so the new row's id is taken
        // from the result of the very statement that inserted it.
        const qint64 exercice = base.transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, "
                                              "updated_at) VALUES ('Exercice', :d, :f, 0, NOW(), NOW())"),
                               {{"d", QStringLiteral("%1-01-01").arg(a)}, {"f", QStringLiteral("%1-12-31").arg(a)}})
                .dernierIdInsere;
        });
        const QString e = QString::number(exercice);
        // seq_0_to_N is a table of MariaDB's Sequence engine, bounds included: 199999 gives
        // 200,000 sales. Days run from 1 to 360, so no date leaves the year.
        base.executer(QStringLiteral("INSERT INTO ventes (totalVente, dateValidation, statut) SELECT 1000 + seq % 97, "
                                     "MAKEDATE(YEAR(CURDATE()), 1 + seq % 360) + INTERVAL 10 HOUR, 'valide' FROM seq_0_to_%1").arg(tailleBench(199999, 999)));
        // One line per sale, on the sales just written.
        base.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, marge, statut, dateValidation) SELECT id, 100, 'valide', "
                                     "DATE(dateValidation) FROM ventes"));
        base.executer(QStringLiteral("INSERT INTO depenses (montant, dateDepense) SELECT 50, MAKEDATE(YEAR(CURDATE()), 1 + seq % 360) FROM seq_0_to_%1").arg(tailleBench(49999, 499)));
        // The entries and budgets below name these centres by literal ids 1 to 50, so they count
        // on this table numbering its rows from 1.
        base.executer(QStringLiteral("INSERT INTO centres_couts (code, libelle, actif, created_at) SELECT CONCAT('C', seq), "
                                     "CONCAT('Centre ', seq), 1, NOW() FROM seq_1_to_50"));
        for (int tranche = 0; tranche < tailleBench(10, 1); ++tranche)
            base.executer(QStringLiteral("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, libelle, "
                                         "plan_comptable_id, sens, montant, exercice_id, is_valide, centre_cout_id, created_at) "
                                         "SELECT 1, CONCAT('OD-', seq), MAKEDATE(YEAR(CURDATE()), 1 + seq % 360), 'Ligne', 1 + seq % 20, "
                                         "IF(seq % 2, 'credit', 'debit'), 100, %1, 1, IF(seq % 3 = 0, NULL, 1 + seq % 50), NOW() "
                                         "FROM seq_%2_to_%3")
                              .arg(e)
                              .arg(tranche * 100000)
                              .arg(tranche * 100000 + tailleBench(99999, 1999)));
        // Row 8 is an 'investissement' budget for month 9, on account 9 and centre 9; only one row
        // in four has an account. Rows 0 to 1999 are 'soumis', which sets the number of approval
        // steps created next.
        base.executer(QStringLiteral("INSERT INTO budgets (exercice_id, libelle, type, periodicite, annee, mois, montant_prevu, "
                                     "plan_comptable_id, centre_cout_id, statut, created_at) SELECT %1, CONCAT('Budget ', seq), "
                                     "ELT(1 + seq % 5, 'ventes', 'achats', 'charges', 'investissement', 'tresorerie'), 'mensuel', "
                                     "YEAR(CURDATE()), 1 + seq % 12, 1000, IF(seq % 4 = 0, 1 + seq % 20, NULL), 1 + seq % 50, "
                                     "IF(seq < 2000, 'soumis', 'brouillon'), NOW() FROM seq_0_to_9999")
                             .arg(e));
        // Four backslashes here reach the server as two, which it reads as one under its default
        // SQL mode: App\Models\Budget.
        base.executer(QStringLiteral("INSERT INTO rh_approbations (approbable_type, approbable_id, niveau, role_attendu, statut, created_at) "
                                     "SELECT 'App\\\\Models\\\\Budget', id, 1, NULL, 'en_attente', NOW() FROM budgets WHERE statut = 'soumis'"));
        // Type and period both follow seq, and 4 and 6 are both even, so only half of their pairs
        // occur: 'vente' meets 'journalier', 'mensuel' and 'semestriel' only.
        base.executer(QStringLiteral("INSERT INTO objectifs (libelle, type, periode, mois, annee, montant_objectif, seuil_alerte, statut, "
                                     "statut_approbation, created_at) SELECT CONCAT('Objectif ', seq), ELT(1 + seq % 4, 'vente', "
                                     "'depense', 'tresorerie', 'benefice'), ELT(1 + seq % 6, 'journalier', 'hebdomadaire', 'mensuel', "
                                     "'trimestriel', 'semestriel', 'annuel'), 1 + seq % 12, YEAR(CURDATE()), 100000, 80, 'actif', "
                                     "'brouillon', NOW() FROM seq_0_to_499"));
        // The session is opened once for all the readings, so a new one that needs another right
        // must have it added to this list.
        connecterAvecDroits(base, 1, {QStringLiteral("budgets.approbations.gerer"), QStringLiteral("objectifs.view"), QStringLiteral("centres-couts.view")});
    }
    // The local static is built on the first call, hence after main() has created the application,
    // and not at all if no benchmark is selected.
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void BM_pageBudgets(benchmark::State& etat)
{
    // Taking the instance before the loop keeps the data generation out of the measured time.
    ServiceBudgets s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.lister(0, {}, {}, {}));
}

void BM_listeObjectifs(benchmark::State& etat)
{
    ServiceObjectifs s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.lister());
}

void BM_suiviCentresAnnee(benchmark::State& etat)
{
    ServiceCentresCouts s(Fixture::instance().base);
    const int a = QDate::currentDate().year();
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.chargerSuivi(QStringLiteral("%1-01-01").arg(a), QStringLiteral("%1-12-31").arg(a)));
}

void BM_boiteAValider(benchmark::State& etat)
{
    ServiceBudgets s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.listerEtapesADecider());
}

// The iteration count is fixed rather than left to the library, which would otherwise repeat the
// run until its minimum time is reached.
BENCHMARK(BM_pageBudgets)->Iterations(iterationsBench(10))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_listeObjectifs)->Iterations(iterationsBench(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_suiviCentresAnnee)->Iterations(iterationsBench(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_boiteAValider)->Iterations(iterationsBench(10))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Initialize() takes the library's own flags out of argv, and must come before the run for
    // filters to apply.
    benchmark::Initialize(&argc, argv);
    // Each reading against its target after the runs.
    RapportCibles rapport({
        {"BM_pageBudgets", "Page de budgets", 250},
        {"BM_listeObjectifs", "Liste des objectifs", 1500},
        {"BM_suiviCentresAnnee", "Suivi des centres sur un an", 400},
        {"BM_boiteAValider", "Budgets à valider", 250}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    // The exit code is read after the runs, since the report receives its results during them.
    return rapport.codeSortie();
}
