// Stock figures on the bench data set. Targets: over a category of 100,000
// products, inventory creation ≤ 2 s, count save of 100,000 lines ≤ 10 s,
// validation ≤ 15 s; a journal page and its count over 5,000,000 movements
// ≤ 200 ms (two years of movements, the screen's month about 216,000 of them);
// the expiring batches over 1,000,000 purchase lines ≤ 200 ms.
// Every product holds batches, so each decreased count also consumes them.
#include "base_bench.h"
#include "catalogue/services/service_produits.h"
#include "core/session/etat_session.h"
#include "stock/services/service_demarques.h"
#include "stock/services/service_inventaires.h"
#include "stock/services/service_mouvements_stock.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>

namespace {

// Product codes are 'L' plus the sequence number padded to six digits, and LPAD cuts longer
// numbers, so a size above 999,999 would give several products the same code.
const int nombreProduits = tailleBench(100000, 2000);
// Movements are dated 12 seconds apart going back from now, so 5,000,000 of them reach back
// 60,000,000 seconds, about 694 days, which fits in the two years BM_pageJournalProduit asks for.
const int nombreMouvements = tailleBench(5000000, 20000);
const int nombreAchats = tailleBench(1000000, 5000);

// One data set shared by all the benchmarks here. The category comes first because the products
// carry its id, then the products, whose ids the movements and purchases refer to. The inventory
// benchmarks also change this data and hand it on to those registered after them.
struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;
    qint64 categorie = 0;
    // Stays 0 until BM_creationInventaire has run; the count and validation benchmarks read it
    // from here.
    qint64 inventaire = 0;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_stock"));
        // The rows below count on product ids running from 1: they use 1 + seq % nombreProduits,
        // which with 100,000 products gives 100000 for seq 99999 and 1 for seq 100000.
        recreerBaseBench(base, p);
        connecterSuperAdmin();
        ServiceProduits(base).ajouterCategorie(QStringLiteral("Épicerie"), std::nullopt);
        // MAX(id) without GROUP BY gives one row even on an empty table, so front() has a row to
        // read. It is the category just added as long as nothing else writes to this database.
        categorie = base.requete(QStringLiteral("SELECT MAX(id) AS id FROM categories")).front().texte(u"id").toLongLong();
        // The sequence engine gives the rows without a round trip each.
        base.executer(QStringLiteral("INSERT INTO produits (numproduit, codebarre, libelle, categorie_id, statut, quantitestock, cmup, "
                                     "prixachatht) SELECT CONCAT('L', LPAD(seq, 6, '0')), 1000000000 + seq, CONCAT('Article ', seq), "
                                     ":c, 'ac', seq % 50, 100 + seq % 900, 500 FROM seq_1_to_%1")
                          .arg(nombreProduits),
                      {{"c", categorie}});
        // Inserted in slices of at most 500,000 rows to bound each statement: the first covers seq
        // 1 to 500000, the next starts at 500001, and std::min cuts the last one short. In the
        // SQL, the space after the modulo sign keeps arg() from taking it for a place marker.
        for (int debut = 0; debut < nombreMouvements; debut += 500000)
            base.executer(QStringLiteral("INSERT INTO mouvements (code_magasin, numero, typeMouvement, produit_id, user_id, quantiteAvant, "
                                         "quantiteMouv, quantiteApres, cmup, created_at) SELECT 'BENCH', CONCAT('B', LPAD(seq, 9, '0')), "
                                         "'vente', 1 + seq % %3, 1, 10, 1, 9, 500, NOW() - INTERVAL (seq * 12) SECOND "
                                         "FROM seq_%1_to_%2")
                              .arg(debut + 1)
                              .arg(std::min(nombreMouvements, debut + 500000))
                              .arg(nombreProduits));
        // A thousand batches expire within the month; the others years later.
        for (int debut = 0; debut < nombreAchats; debut += 250000)
            base.executer(QStringLiteral("INSERT INTO achats (produit_id, statut, quantiteLivree, quantiteReste, datePeremption) SELECT "
                                         "1 + seq % %3, 'valide', 10, 5, IF(seq % 1000 = 0, CURDATE() + INTERVAL (CAST(seq % 40 AS SIGNED) - 10) DAY, "
                                         "CURDATE() + INTERVAL 400 + seq % 700 DAY) FROM seq_%1_to_%2")
                              .arg(debut + 1)
                              .arg(std::min(nombreAchats, debut + 250000))
                              .arg(nombreProduits));
        // Refreshes the optimizer's statistics after the bulk inserts, so that query plans are
        // chosen for the loaded sizes.
        base.executer(QStringLiteral("ANALYZE TABLE produits, mouvements, achats"));
    }
    // Built on the first call and kept until the process ends. Each benchmark calls it ahead of
    // its timed loop, so loading the data is not measured.
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void BM_creationInventaire(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceInventaires service(f.base);
    for (auto _ : etat) {
        service.creerInventaire(f.categorie, QDate::currentDate().toString(Qt::ISODate), QStringLiteral("Bench"));
        f.inventaire = f.base.requete(QStringLiteral("SELECT MAX(id) AS id FROM inventaires")).front().texte(u"id").toLongLong();
    }
}
// A fixed iteration count, since every pass writes another inventory; only the last one's id is
// kept for the next benchmarks.
BENCHMARK(BM_creationInventaire)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(1));

void BM_comptage100000Lignes(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceInventaires service(f.base);
    // A shop's count: one line in 40 short by one, one in 40 over by two, the rest as expected.
    QList<ComptageLigne> comptages;
    int i = 0;
    // The counts are prepared outside the timed loop, so only saving them is measured.
    for (const LigneInventaire& l : service.listerLignes(f.inventaire)) {
        const int k = i++ % 40;
        const double compte = k == 0 ? std::max(0.0, l.quantiteStock - 1) : k == 1 ? l.quantiteStock + 2 : l.quantiteStock;
        comptages.append({l.id, compte, QString()});
    }
    // After SkipWithError the timed loop does not run, so a shorter list never passes for a full
    // count.
    if (comptages.size() != nombreProduits)
        etat.SkipWithError("lignes manquantes");
    for (auto _ : etat)
        service.enregistrerComptages(comptages);
}
BENCHMARK(BM_comptage100000Lignes)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(1));

// Needs the inventory created and counted by the two benchmarks above, which run first because
// they are registered first.
void BM_validationInventaire(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceInventaires service(f.base);
    for (auto _ : etat) {
        const ResultatValidationInventaire r = service.validerInventaire(f.inventaire);
        benchmark::DoNotOptimize(r.message);
    }
}
BENCHMARK(BM_validationInventaire)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(1));

void BM_pageJournal(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceMouvementsStock service(f.base);
    const QDate fin = QDate::currentDate();
    const QDate debut = fin.addDays(-30);
    for (auto _ : etat) {
        const PageMouvements p = service.listerMouvements(debut, fin, int(etat.range(0)), std::nullopt, 50);
        benchmark::DoNotOptimize(p.total);
    }
}
// Each Arg is a separate run whose value is added to its name; main lists its targets under /0 and
// /100, so change both places together.
BENCHMARK(BM_pageJournal)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));

void BM_pageJournalProduit(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceMouvementsStock service(f.base);
    const QDate fin = QDate::currentDate();
    for (auto _ : etat) {
        // At full size a given product has one movement in 100,000, so about 50 rows spread over
        // the whole period, some 14 days apart.
        const PageMouvements p = service.listerMouvements(fin.addYears(-2), fin, 0, 4242, 50);
        benchmark::DoNotOptimize(p.total);
    }
}
BENCHMARK(BM_pageJournalProduit)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));

void BM_lotsPerimes(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceDemarques service(f.base);
    for (auto _ : etat) {
        const QList<LotPerime> lots = service.listerLotsPerimes(QStringLiteral("tous"));
        benchmark::DoNotOptimize(lots.size());
    }
}
BENCHMARK(BM_lotsPerimes)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Keys repeat the benchmark function names, and targets are in milliseconds like the unit set
    // at registration: 2000 stands for 2 s.
    RapportCibles rapport({{"BM_creationInventaire", "Création d'un inventaire de 100 000 produits", 2000},
                           {"BM_comptage100000Lignes", "Comptage de 100 000 lignes", 10000},
                           {"BM_validationInventaire", "Validation de l'inventaire", 15000},
                           {"BM_pageJournal/0", "Première page du journal du mois (5 000 000 mouvements)", 200},
                           {"BM_pageJournal/100", "Page 100 du journal du mois", 200},
                           {"BM_pageJournalProduit", "Journal d'un produit sur deux ans", 200},
                           {"BM_lotsPerimes", "Lots périmés (1 000 000 lignes d'achat)", 200}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    // Read after the runs, so the process's exit code comes from the report they filled.
    return rapport.codeSortie();
}
