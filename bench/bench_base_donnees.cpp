// One BaseDonnees::requete of a one-row SELECT by id over loopback, against
// the same query sent with raw Connector/C on one connection.
#include "base_bench.h"
#include "core/donnees/base_donnees.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <mysql.h>

namespace {

// Shared by the benchmarks and the final ratio: one table holding one row, reached both through
// BaseDonnees and through a raw MYSQL handle, so both paths read the same data.
struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_corvelle"));
    BaseDonnees base;
    MYSQL* brut = nullptr;

    Fixture()
    {
        ParametresConnexion serveur = p;
        // The database may not exist yet, so the first connection names none; p keeps its name for
        // the connection that follows.
        serveur.database.clear();
        ConnexionUnique c(serveur);
        c.executer(QStringLiteral("CREATE DATABASE IF NOT EXISTS bench_corvelle"));
        base.connecter(p);
        base.executer(QStringLiteral("CREATE TABLE IF NOT EXISTS essai (id INT PRIMARY KEY, nom VARCHAR(100), montant DECIMAL(15,2))"));
        // On a rerun the primary key 1 is already taken and IGNORE skips the insert, leaving a
        // single row.
        base.executer(QStringLiteral("INSERT IGNORE INTO essai VALUES (1, 'Produit éè', 1250.50)"));
        brut = mysql_init(nullptr);
        // Must sit between mysql_init and mysql_real_connect, because the charset is negotiated
        // while connecting.
        mysql_options(brut, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // The toUtf8() temporaries live until the end of the full expression, so their pointers
        // stay valid for the whole call.
        if (!mysql_real_connect(brut, p.host.toUtf8().constData(), p.user.toUtf8().constData(), p.password.toUtf8().constData(),
                                "bench_corvelle", unsigned(p.port), nullptr, 0)) {
            std::fprintf(stderr, "%s\n", mysql_error(brut));
            std::exit(1);
        }
    }
    static Fixture& instance()
    {
        // Built on the first call only, so whichever benchmark runs first pays for the setup,
        // before its timed loop.
        static Fixture f;
        return f;
    }
};

void BM_requeteBaseDonnees(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    for (auto _ : etat) {
        Lignes l = f.base.requete(QStringLiteral("SELECT id, nom, montant FROM essai WHERE id = :id"), {{QStringLiteral("id"), 1}});
        benchmark::DoNotOptimize(l);
    }
}

void BM_requeteConnectorC(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    const char* sql = "SELECT id, nom, montant FROM essai WHERE id = 1";
    for (auto _ : etat) {
        mysql_real_query(f.brut, sql, unsigned(strlen(sql)));
        // The whole result is pulled to the client here; the connection can't take the next query
        // until that is done.
        MYSQL_RES* r = mysql_store_result(f.brut);
        while (MYSQL_ROW row = mysql_fetch_row(r))
            benchmark::DoNotOptimize(row);
        mysql_free_result(r);
    }
}

// The same reading through the relay: what it adds to one round trip.
void BM_requeteBaseDonneesReseau(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    // Built before the loop, so setting up the relay is not timed.
    BaseParRelais relais(f.p);
    BaseDonnees& lente = relais.base();
    for (auto _ : etat) {
        Lignes l = lente.requete(QStringLiteral("SELECT id, nom, montant FROM essai WHERE id = :id"), {{QStringLiteral("id"), 1}});
        benchmark::DoNotOptimize(l);
    }
    // Fixed values declared per iteration, not measured.
    etat.counters["allers_retours"] = 1;
    etat.counters["instructions"] = 1;
}

BENCHMARK(BM_requeteBaseDonnees)->MinTime(tempsMinBench(2.0));
BENCHMARK(BM_requeteConnectorC)->MinTime(tempsMinBench(2.0));
// Waiting on the network uses almost no CPU time, so wall-clock time has to drive this
// measurement.
BENCHMARK(BM_requeteBaseDonneesReseau)->MinTime(tempsMinBench(2.0))->UseRealTime();

// The ratio, measured interleaved so both see the same machine load.
void afficherRapport()
{
    auto& f = Fixture::instance();
    using H = std::chrono::steady_clock;
    H::duration base{}, brut{};
    // 20 rounds of 200 queries give 4000 per side; a slow spell lasting a few rounds weighs on
    // both totals.
    for (int tour = 0; tour < 20; ++tour) {
        auto t0 = H::now();
        for (int i = 0; i < 200; ++i)
            f.base.requete(QStringLiteral("SELECT id, nom, montant FROM essai WHERE id = :id"), {{QStringLiteral("id"), 1}});
        auto t1 = H::now();
        for (int i = 0; i < 200; ++i) {
            // 47 is the byte length of this literal and must change with it.
            mysql_real_query(f.brut, "SELECT id, nom, montant FROM essai WHERE id = 1", 47);
            mysql_free_result(mysql_store_result(f.brut));
        }
        auto t2 = H::now();
        base += t1 - t0;
        brut += t2 - t1;
    }
    // Both counts share one clock unit, which cancels out: 1.10 means 10 % more time than the raw
    // path.
    std::printf("Rapport BaseDonnees.requete / Connector/C brut : %.2f (objectif ≤ 1,10)\n",
                double(base.count()) / double(brut.count()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RapportRejeu rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    afficherRapport();
    benchmark::Shutdown();
    // The exit code comes from the reporter alone; the ratio printed above has no effect on it.
    return rapport.codeSortie();
}
