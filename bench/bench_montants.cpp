// Cost of formatting amounts: every amount cell of every list goes through it.
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"

#include <benchmark/benchmark.h>

namespace {

// Sets the currency context, a single shared instance that outlives each benchmark, so every
// formatting benchmark calls this first to replace what the previous one left. Without `converti`
// no display currency is given and amounts stay in FCFA.
void preparer(bool converti)
{
    Devise fcfa;
    fcfa.id = 1;
    fcfa.code = QStringLiteral("FCFA");
    Devise eur;
    eur.id = 2;
    eur.code = QStringLiteral("EUR");
    eur.taux = 655.957;
    QHash<qint64, QList<TauxDate>> historique;
    // The history is keyed by the currency's id, 2 for EUR. The date formatted below, 2024-03-15,
    // falls between the two entries, so the lookup has a rate on either side.
    historique[2] = {{*lireDateHeureIso(QStringLiteral("2024-01-01")), 650},
                     {*lireDateHeureIso(QStringLiteral("2024-06-01")), 660}};
    ContexteDevises::instance().appliquer({fcfa, eur}, QStringLiteral("FCFA"),
                                          converti ? std::optional<QString>(QStringLiteral("EUR")) : std::nullopt,
                                          std::nullopt, historique);
}

void BM_FormaterMontantBase(benchmark::State& etat)
{
    preparer(false);
    double x = 1234567.5;
    for (auto _ : etat) {
        QString r = formaterMontant(x);
        benchmark::DoNotOptimize(r);
    }
}

void BM_FormaterMontantConvertiDate(benchmark::State& etat)
{
    preparer(true);
    const QString date = QStringLiteral("2024-03-15 10:00:00");
    for (auto _ : etat) {
        QString r = formaterMontant(98765.25, date);
        benchmark::DoNotOptimize(r);
    }
}

void BM_Arrondir(benchmark::State& etat)
{
    // In binary this value is stored slightly below 2.675, so it exercises rounding next to a tie.
    double x = 2.675;
    for (auto _ : etat) {
        double r = arrondir(x, 2);
        benchmark::DoNotOptimize(r);
    }
}

} // namespace

BENCHMARK(BM_FormaterMontantBase);
BENCHMARK(BM_FormaterMontantConvertiDate);
BENCHMARK(BM_Arrondir);

BENCHMARK_MAIN();
