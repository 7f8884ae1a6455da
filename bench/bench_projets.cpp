// The projects module's readings: 5,000 projects and 100,000 tasks, one
// project holding 1,000 expenses and 500 tasks. Targets: the projects list
// <= 300 ms, a filtered tasks list <= 100 ms, that project's detail <= 150 ms.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "projects/services/service_analyse_projet.h"
#include "projects/services/service_taches.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// The rows and the session shared by the three readings, kept in one object so that they are
// loaded once per process. The inserts go from referenced tables to referring ones and point at
// earlier rows by computed ids, so they count on generated ids starting at 1.
struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_projets"));
    BaseDonnees base;
    qint64 lourd = 0;
    qint64 statut = 0;

    Fixture()
    {
        recreerBaseBench(base, p);
        base.executer(QStringLiteral("INSERT INTO rh_departements (nom, created_at) SELECT CONCAT('Département ', seq), NOW() FROM seq_1_to_20"));
        base.executer(QStringLiteral("INSERT INTO rh_employes (matricule, nom, prenom, statut, created_at) SELECT CONCAT('M', seq), "
                                     "CONCAT('Nom', seq), 'Awa', 'actif', NOW() FROM seq_1_to_200"));
        base.executer(QStringLiteral("INSERT INTO projets (code, nom, statut_id, departement_id, responsable_id, date_debut, budget_prevu, "
                                     "revenu_prevu, statut_approbation, created_at) SELECT CONCAT('PRJ-20250101-', LPAD(seq, 4, '0')), "
                                     "CONCAT('Projet ', seq), 1 + seq % 3, 1 + seq % 20, 1 + seq % 200, '2025-01-01', 1000, 1200, "
                                     "'brouillon', NOW() FROM seq_1_to_5000"));
        lourd = 1;
        // Tasks 1 to 500 go to project 1; the others land on projects 2 to 5000, as seq 4999 gives
        // 2 + 0 = 2 and seq 9997 gives 2 + 4998 = 5000. None of them can add to the 500 tasks of
        // the heavy project.
        base.executer(QStringLiteral("INSERT INTO taches (titre, projet_id, responsable_id, priorite_id, statut_id, progression, created_at) "
                                     "SELECT CONCAT('Tâche ', seq), IF(seq <= 500, 1, 2 + seq % 4999), 1 + seq % 200, 1 + seq % 3, "
                                     "1 + seq % 3, seq % 100, NOW() FROM seq_1_to_100000"));
        // Day numbers 1 to 360 of 2025, so 1 January to 26 December, with amounts from 10 to 99.
        base.executer(QStringLiteral("INSERT INTO projet_depenses (projet_id, montant, date_depense, statut_id, created_at) SELECT 1, "
                                     "10 + seq % 90, MAKEDATE(2025, 1 + seq % 360), 1 + seq % 2, NOW() FROM seq_1_to_1000"));
        // The status of about a third of the tasks, those with seq % 3 = 1, since 1 + 1 = 2.
        statut = 2;
        connecterAvecDroits(base, 1, {QStringLiteral("projets.view"), QStringLiteral("taches.view")});
    }
    static Fixture& instance()
    {
        // A local static is built on the first call, by whichever reading runs first, and reused
        // by the others.
        static Fixture f;
        return f;
    }
};

void BM_listeProjets(benchmark::State& etat)
{
    // The fixture is fetched before the loop, so the loading it may trigger stays out of the
    // timing.
    ServiceAnalyseProjet s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.lister({}, {}, {}));
}

void BM_listeTachesFiltree(benchmark::State& etat)
{
    Fixture& f = Fixture::instance();
    ServiceTaches s(f.base);
    // Task 97, for one, carries both criteria: its title begins with the text and 1 + 97 % 3 gives
    // status 2.
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.lister({}, {}, QStringLiteral("Tâche 9"), {}, f.statut));
}

void BM_detailProjetLourd(benchmark::State& etat)
{
    Fixture& f = Fixture::instance();
    ServiceAnalyseProjet s(f.base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.chargerDetail(f.lourd));
}

// The function names are repeated as text in the target table of main, so renaming one means
// changing both places.
BENCHMARK(BM_listeProjets)->Iterations(iterationsBench(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_listeTachesFiltree)->Iterations(iterationsBench(10))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_detailProjetLourd)->Iterations(iterationsBench(10))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Takes the library's own flags out of argv before the runs.
    benchmark::Initialize(&argc, argv);
    // Each reading against its target after the runs.
    RapportCibles rapport({
        {"BM_listeProjets", "Liste des projets", 300},
        {"BM_listeTachesFiltree", "Liste des tâches filtrée", 100},
        {"BM_detailProjetLourd", "Détail d'un projet (1 000 dépenses, 500 tâches)", 150}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
