// The products list's first page with a search term over 100,000 products,
// and the import of a 10,000-row file. Targets: page ≤ 100 ms, import ≤ 10 s.
#include "base_bench.h"
#include "catalogue/services/service_import.h"
#include "catalogue/services/service_produits.h"
#include "core/session/etat_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Builds one products table on the first call of Fixture::instance(), then times two catalogue
// services on it: a search for a page of products and the import of a CSV file. Both benchmarks
// share that database, so whatever an import writes stays there for what runs after it. A refused
// import sets a flag that main turns into exit code 1, whatever the timings say.
struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_catalogue"));
        recreerBaseBench(base, p);
        connecterSuperAdmin();
        // The product rows below name category 1 and code 'L0001' as literals, so the category has
        // to be written before them.
        ServiceProduits(base).ajouterCategorie(QStringLiteral("Épicerie"), std::nullopt);
        // 100,000 products in batches of 1,000 rows.
        for (int lot = 0; lot < tailleBench(100, 3); ++lot) {
            QStringList valeurs;
            for (int i = 0; i < 1000; ++i) {
                // n keeps counting across batches, which keeps codes and barcodes unique: batch 2,
                // i = 5 gives n = 2005, hence 'L002006', barcode 1000002005 and "Article divers
                // 2005".
                const int n = lot * 1000 + i;
                // One product in 97 holds the searched word: 1,031 rows out of 100,000.
                valeurs << QStringLiteral("('L%1', '%2', 'Article %3 %4', 1, 'L0001', 'ac', 500, 590)")
                               .arg(n + 1, 6, 10, QChar(u'0'))
                               .arg(1000000000 + n)
                               .arg(n % 97 == 0 ? QStringLiteral("savon") : QStringLiteral("divers"))
                               .arg(n);
            }
            base.executer(QStringLiteral("INSERT INTO produits (numproduit, codebarre, libelle, categorie_id, codeCategorie, statut, "
                                         "prixachatht, prixdeventettc) VALUES ")
                          + valeurs.join(u','));
        }
        // Refreshes the optimizer's statistics after the bulk load, so the search isn't planned on
        // stale estimates.
        base.executer(QStringLiteral("ANALYZE TABLE produits"));
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void BM_premierePageRecherche(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceProduits service(f.base);
    for (auto _ : etat) {
        const PageProduits p = service.pageProduits(std::nullopt, 0, QStringLiteral("savon"), QStringLiteral("ac"), 50);
        benchmark::DoNotOptimize(p.total);
    }
}
BENCHMARK(BM_premierePageRecherche)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));

// Set when an import refused rows: the run then fails.
bool importRefuse = false;

// Each round needs barcodes that no earlier round used. The step of 100000 is larger than a file,
// so rounds can't overlap: round 1, row 7 gives 5000100007. The fixture's own barcodes start at
// 1000000000, well below.
void BM_import10000Lignes(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    const int lignes = tailleBench(10000, 500);
    int tour = 0;
    for (auto _ : etat) {
        // Building the text and checking the result are kept off the clock; only the import itself
        // is timed.
        etat.PauseTiming();
        QString csv = QStringLiteral("codebarre;libelle;categorie;quantitestock;prixachatht;prixdeventettc\n");
        for (int i = 0; i < lignes; ++i)
            csv += QStringLiteral("%1;Import %2-%3;Epicerie;%4;100;150\n").arg(5000000000LL + tour * 100000 + i).arg(tour).arg(i).arg(i % 3);
        const QByteArray octets = csv.toUtf8();
        ++tour;
        etat.ResumeTiming();
        const BilanImportProduits b = ServiceImport(f.base).importerProduits(octets, QStringLiteral("produits.csv"));
        etat.PauseTiming();
        std::fprintf(stderr, "%s\n", b.message().toUtf8().constData());
        if (!b.erreurs.isEmpty())
            std::fprintf(stderr, "%s\n", b.erreurs.mid(0, 5).join(u'\n').toUtf8().constData());
        if (b.importes != lignes || !b.erreurs.isEmpty()) {
            importRefuse = true;
            etat.SkipWithError("import incomplet");
        }
        etat.ResumeTiming();
    }
}
// Imports add to the table for good, so their number is fixed here instead of being left to the
// library's calibration.
BENCHMARK(BM_import10000Lignes)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(2));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RapportCibles rapport({{"BM_premierePageRecherche", "Première page de produits avec recherche (100 000 produits)", 100},
                           {"BM_import10000Lignes", "Import de 10 000 lignes de produits", 10000}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return importRefuse ? 1 : rapport.codeSortie();
}
