// The dashboards on a till-sized data set: 100,000 products and 1,000,000
// valid sales over two years, one detail line each. Target: the home
// dashboard's three loads started together, to the last result, <= 300 ms.
#include "admin/services/service_schema.h"
#include "admin/services/installation_base.h"
#include "core/session/etat_session.h"
#include "dashboards/services/service_recommandations.h"
#include "dashboards/services/service_tableau_bord.h"
#include "dashboards/services/service_tableau_decisionnel.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <future>
#include <map>
#include <string>

namespace {

ParametresConnexion compte()
{
    QFile f(qEnvironmentVariable("CORVELLE_TEST_CONNEXION"));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "CORVELLE_TEST_CONNEXION : fichier de connexion introuvable (lancez scripts/bench.sh)\n");
        std::exit(1);
    }
    ParametresConnexion p = ParametresConnexion::depuisJson(QJsonDocument::fromJson(f.readAll()).object());
    p.database = QStringLiteral("bench_tableaux_bord");
    return p;
}

struct Fixture {
    ParametresConnexion p = compte();
    BaseDonnees base;

    Fixture()
    {
        ParametresConnexion serveur = p;
        serveur.database.clear();
        {
            ConnexionUnique c(serveur);
            c.executer(QStringLiteral("DROP DATABASE IF EXISTS bench_tableaux_bord"));
            c.executer(QStringLiteral("CREATE DATABASE bench_tableaux_bord CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
        }
        base.connecter(p);
        ServiceSchema schema(base);
        schema.appliquer(schema.comparer(), p);
        for (const QString& s : lireDonneesInitiales())
            base.executer(s);
        base.executer(QStringLiteral("INSERT INTO produits (libelle, type_produit, statut, quantitestock, quantitealerte, cmup) "
                                     "SELECT CONCAT('Produit ', seq), 'Simple', IF(seq % 10 = 0, 'in', 'ac'), seq % 50, 5, 100 + seq % 900 "
                                     "FROM seq_1_to_100000"));
        for (int tranche = 0; tranche < 10; ++tranche)
            base.executer(QStringLiteral("INSERT INTO ventes (totalVente, dateValidation, statut, modePaiement, montant_paye) "
                                         "SELECT 500 + seq % 9500, NOW() - INTERVAL (seq % 730) DAY - INTERVAL (seq % 86400) SECOND, "
                                         "IF(seq % 50 = 0, 'annulee', 'valide'), IF(seq % 20 = 0, 'Credit', 'Especes'), IF(seq % 40 = 0, 0, NULL) "
                                         "FROM seq_%1_to_%2")
                              .arg(tranche * 100000 + 1)
                              .arg((tranche + 1) * 100000));
        base.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue) SELECT id, 1 + id % 100000, 1 + id % 3 FROM ventes"));
        base.executer(QStringLiteral("ANALYZE TABLE ventes, ventedetails, produits"));
        UtilisateurConnecte u;
        u.id = 1;
        u.droits = {QStringLiteral("dashboard.view"), QStringLiteral("dashboard.produits_reappro"), QStringLiteral("dashboard.recommandations"),
                    QStringLiteral("dashboard-decisionnel.view")};
        EtatSession::instance().definirUtilisateur(u);
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void BM_troisChargements(benchmark::State& etat)
{
    BaseDonnees& base = Fixture::instance().base;
    for (auto _ : etat) {
        auto donnees = std::async(std::launch::async, [&] { return ServiceTableauBord(base).chargerDonnees(); });
        auto stock = std::async(std::launch::async, [&] { return ServiceTableauBord(base).chargerAlertesStock(); });
        auto conseils = std::async(std::launch::async, [&] { return ServiceRecommandations(base).genererRecommandations(); });
        benchmark::DoNotOptimize(donnees.get());
        benchmark::DoNotOptimize(stock.get());
        benchmark::DoNotOptimize(conseils.get());
    }
}

void BM_donnees(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(ServiceTableauBord(Fixture::instance().base).chargerDonnees());
}

void BM_alertesStock(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(ServiceTableauBord(Fixture::instance().base).chargerAlertesStock());
}

void BM_recommandations(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(ServiceRecommandations(Fixture::instance().base).genererRecommandations());
}

void BM_decisionnel(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(ServiceTableauDecisionnel(Fixture::instance().base).charger());
}

BENCHMARK(BM_troisChargements)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_donnees)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_alertesStock)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_recommandations)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_decisionnel)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints each load after the runs, the three together against the target.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            mesures_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::pair<const char*, const char*> noms[] = {{"BM_troisChargements", "Tableau de bord, trois chargements (cible <= 300 ms)"},
                                                           {"BM_donnees", "Chiffres du tableau de bord"},
                                                           {"BM_alertesStock", "Alertes de stock"},
                                                           {"BM_recommandations", "Recommandations"},
                                                           {"BM_decisionnel", "Tableau de bord décisionnel"}};
        for (const auto& [nom, libelle] : noms)
            if (mesures_.count(nom))
                std::printf("%s : %.1f ms\n", libelle, mesures_[nom]);
    }

private:
    std::map<std::string, double> mesures_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
