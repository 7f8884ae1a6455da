// Cost of filtrerLignes: list screens filter the rows they hold at every
// keystroke, over their cells prepared once per load. Target: 100,000 rows of
// 8 columns under 50 ms.
#include "base_bench.h"
#include "kit/composants/filtre_lignes.h"

#include <benchmark/benchmark.h>

namespace {

const QStringList titres = {QStringLiteral("BL"),     QStringLiteral("Code"),   QStringLiteral("Fournisseur"),
                            QStringLiteral("Date"),   QStringLiteral("Statut"), QStringLiteral("Montant"),
                            QStringLiteral("Magasin"), QStringLiteral("Créé par")};

QList<QStringList> lignes(int n)
{
    const char* fournisseurs[] = {"TARVEL SARL", "Épicerie Centrale-Nord", "Daderez & Fils", "Kossa Distribution",
                                  "Société Ivoirienne de Négoce", "Tarvel-Nord"};
    const char* statuts[] = {"Validé", "Annulé", "En attente", "Brouillon"};
    const char* magasins[] = {"Plateau", "Cocody Riviera", "Yopougon", "Marcory Zone 4"};
    QList<QStringList> r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        r.append({QStringLiteral("BL-%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("F%1").arg(i % 97),
                  QString::fromUtf8(fournisseurs[i % 6]),
                  QStringLiteral("2024-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                  QString::fromUtf8(statuts[i % 4]), QStringLiteral("%1 FCFA").arg(500 + (i * 7919) % 2000000),
                  QString::fromUtf8(magasins[i % 4]), QStringLiteral("utilisateur%1").arg(i % 13)});
    }
    return r;
}

// `preparer`: over the cells prepared once, as a list screen filters them.
void filtrer(benchmark::State& etat, const QString& requete, int n = 10000, bool preparer = false)
{
    const QList<QStringList> donnees = lignes(n);
    const auto identite = [](const QStringList& l) -> const QStringList& { return l; };
    const CellulesPreparees preparees = preparer ? CellulesPreparees(donnees, identite) : CellulesPreparees();
    qsizetype gardees = 0;
    for (auto _ : etat) {
        const QList<QStringList> r = preparer ? filtrerLignes(titres, requete, donnees, preparees) : filtrerLignes(titres, requete, donnees);
        gardees = r.size();
        benchmark::DoNotOptimize(gardees);
    }
    etat.counters["lignes/s"] = benchmark::Counter(double(donnees.size()), benchmark::Counter::kIsIterationInvariantRate);
    etat.counters["gardees"] = double(gardees);
}

// Words with a near miss, a comparison and an exclusion.
void BM_FiltrerTroisTermes(benchmark::State& etat) { filtrer(etat, QStringLiteral("tarvol >1000 -annule")); }
void BM_FiltrerTroisTermes100000(benchmark::State& etat) { filtrer(etat, QStringLiteral("tarvol >1000 -annule"), 100000, true); }
// The same rows filtered without being prepared.
void BM_FiltrerTroisTermes100000SansPreparation(benchmark::State& etat)
{
    filtrer(etat, QStringLiteral("tarvol >1000 -annule"), 100000);
}
// Once per load: the preparation itself.
void BM_PreparerLignes100000(benchmark::State& etat)
{
    const QList<QStringList> donnees = lignes(100000);
    for (auto _ : etat) {
        const CellulesPreparees p(donnees, [](const QStringList& l) -> const QStringList& { return l; });
        benchmark::DoNotOptimize(p.nombreLignes());
    }
}
// A column restriction, a range and a quoted phrase.
void BM_FiltrerColonneIntervalle(benchmark::State& etat)
{
    filtrer(etat, QStringLiteral("fourn:epicerie 5000..900000 \"cocody riviera\""));
}

} // namespace

BENCHMARK(BM_FiltrerTroisTermes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiltrerColonneIntervalle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiltrerTroisTermes100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiltrerTroisTermes100000SansPreparation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparerLignes100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RapportCibles rapport({{"BM_FiltrerTroisTermes100000", "Filtre de trois termes sur 100 000 lignes de 8 colonnes", 50},
                           {"BM_PreparerLignes100000", "Préparation des 100 000 lignes (une fois par chargement)", 0}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
