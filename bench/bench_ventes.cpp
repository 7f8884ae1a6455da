// The sales desk's lists on the bench data set: 100,000 products, 1,000,000
// sales, 100,000 customers. Targets: history page and count ≤ 300 ms, ≤ 1 s
// with a search; customer search page ≤ 150 ms; direct-sale product search ≤ 50 ms.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "sales/services/service_clients.h"
#include "sales/services/service_historique_ventes.h"
#include "sales/services/service_ventes_directes.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_ventes"));
        recreerBaseBench(base, p);
        connecterSuperAdmin();
        // Generated server-side from the sequence engine: 100,000 products and
        // customers, 1,000,000 sales (one in ten cancelled).
        base.executer(QStringLiteral("INSERT INTO produits (codebarre, libelle, statut, prixdeventettc, quantitestock) "
                                     "SELECT 1000000000 + seq, CONCAT(IF(seq % 97 = 0, 'savon ', 'divers '), seq), 'ac', 590, 100 "
                                     "FROM seq_1_to_100000"));
        base.executer(QStringLiteral("INSERT INTO clients (nom, codeClient, telephone, created_at) SELECT CONCAT('Client ', seq), "
                                     "CONCAT('CLT-', LPAD(seq, 6, '0')), CONCAT('07', seq), NOW() - INTERVAL seq MINUTE FROM seq_1_to_100000"));
        for (int lot = 0; lot < 10; ++lot)
            base.executer(QStringLiteral("INSERT INTO ventes (numvente, numTicket, statut, user_id, client_id, totalVente, modePaiement, "
                                         "dateValidation, created_at) SELECT CONCAT('VC', LPAD(seq, 8, '0')), CONCAT('T', seq), "
                                         "IF(seq % 10 = 0, 'vente annulée', 'valide'), 1, 1 + seq % 100000, 1000, 'Espece', "
                                         "'2026-01-01' + INTERVAL (seq % 365) DAY, '2026-01-01' + INTERVAL seq SECOND "
                                         "FROM seq_%1_to_%2")
                              .arg(lot * 100000 + 1)
                              .arg((lot + 1) * 100000));
        for (const char* t : {"produits", "clients", "ventes"})
            base.executer(QStringLiteral("ANALYZE TABLE ") + QString::fromLatin1(t));
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void BM_historiquePage(benchmark::State& etat)
{
    ServiceHistoriqueVentes s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.listerVentes(false, 3, QString()).total);
}
BENCHMARK(BM_historiquePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_historiqueRecherche(benchmark::State& etat)
{
    ServiceHistoriqueVentes s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.listerVentes(true, 0, QStringLiteral("2026-03")).total);
}
BENCHMARK(BM_historiqueRecherche)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_clientsRecherche(benchmark::State& etat)
{
    ServiceClients s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.listerClients(20, 0, QStringLiteral("CLT-0012")).total);
}
BENCHMARK(BM_clientsRecherche)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_produitsVenteDirecte(benchmark::State& etat)
{
    ServiceVentesDirectes s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.rechercherProduits(QStringLiteral("savon")).size());
}
BENCHMARK(BM_produitsVenteDirecte)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
