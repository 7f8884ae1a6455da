// The HR register and figures on 20,000 employees with a year of clock-ins,
// absences, leave, overtime and payslips: the employee page with a search,
// the monthly report and the month indicators (targets 50 ms, 500 ms, 500 ms).
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "generateur_rh.h"
#include "hr/services/service_employes.h"
#include "hr/services/service_indicateurs_rh.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// The generated HR data behind both the benchmarks and the final report. The super-admin session
// is opened before the generator runs and stays open for the services.
struct Fixture {
    BaseDonnees base;
    Fixture()
    {
        recreerBaseBench(base, compteBench(QStringLiteral("bench_corvelle_rh")), DonneesInitiales::sans);
        connecterSuperAdmin();
        // The steady clock never goes backwards, so a change of system time cannot distort the
        // duration.
        const auto t0 = std::chrono::steady_clock::now();
        const qint64 pointages = genererDonneesRh(base);
        std::printf("Données : 20 000 employés, %lld pointages (%.1f s)\n", static_cast<long long>(pointages),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    static Fixture& instance()
    {
        // Built once; main makes the first call, so the loading and its printed line come before
        // any run.
        static Fixture f;
        return f;
    }
};

void BM_pageEmployesRecherche(benchmark::State& etat)
{
    ServiceEmployes s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.listerEmployes(false, 3, QStringLiteral("kon")));
}

void BM_rapportMensuel(benchmark::State& etat)
{
    ServiceIndicateursRh s(Fixture::instance().base);
    // The month and the reference day are both fixed, so the amount of work does not depend on the
    // date of the run.
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.analyserPeriode(QStringLiteral("2025-06"), QDate(2025, 6, 16)));
}

void BM_indicateursMois(benchmark::State& etat)
{
    ServiceIndicateursRh s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.chargerIndicateursMois(QDateTime(QDate(2025, 6, 16), QTime(10, 0))));
}

BENCHMARK(BM_pageEmployesRecherche)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));
BENCHMARK(BM_rapportMensuel)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));
BENCHMARK(BM_indicateursMois)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));

// Times 15 calls of f and returns the middle one in milliseconds. A few slow calls, such as a cold
// first one, do not move it as they would an average.
template <class F> double milliSecondesMedianes(F f)
{
    std::vector<double> t;
    for (int i = 0; i < 15; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    // With 15 sorted values this is t[7], the eighth: seven are at or below it and seven at or
    // above. The odd count saves averaging two middle values.
    return t[t.size() / 2];
}

// Measures the three operations again with the same arguments as the benchmarks, whose times it
// does not use, so it prints its lines even when a filter leaves them out. The targets in the text
// are for reading only: nothing here compares against them.
void afficherRapport()
{
    BaseDonnees& b = Fixture::instance().base;
    ServiceEmployes e(b);
    ServiceIndicateursRh i(b);
    std::printf("Page d'employés avec recherche : %.1f ms (objectif ≤ 50 ms)\n",
                milliSecondesMedianes([&] { e.listerEmployes(false, 3, QStringLiteral("kon")); }));
    std::printf("Rapport mensuel RH : %.1f ms (objectif ≤ 500 ms)\n",
                milliSecondesMedianes([&] { i.analyserPeriode(QStringLiteral("2025-06"), QDate(2025, 6, 16)); }));
    std::printf("Indicateurs RH du mois : %.1f ms (objectif ≤ 500 ms)\n",
                milliSecondesMedianes([&] { i.chargerIndicateursMois(QDateTime(QDate(2025, 6, 16), QTime(10, 0))); }));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Fixture::instance();
    benchmark::Initialize(&argc, argv);
    // Built without targets, and afficherRapport() passes it nothing, so the medians have no part
    // in the exit code.
    RapportCibles rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    afficherRapport();
    benchmark::Shutdown();
    return rapport.codeSortie();
}
