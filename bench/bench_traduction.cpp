// Cost of traduire: every label passes through it at each build.
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"

#include <benchmark/benchmark.h>

namespace {

// Both calls discard their results: they run here so that any work they do on a first call is
// spent before the timed loop and not counted in it.
void enAnglais()
{
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    tableTraduction();
    modelesTraduction();
}

void traduireTexte(benchmark::State& etat, const QString& texte)
{
    enAnglais();
    for (auto _ : etat) {
        QString r = traduire(texte);
        // Marks the result as used, so that the compiler cannot drop the call being timed.
        benchmark::DoNotOptimize(r);
    }
}

void BM_TraduireFrancais(benchmark::State& etat)
{
    // The language belongs to the shared instance and outlives a benchmark, so it is set here too:
    // after a run that called enAnglais(), this one would otherwise measure English.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    const QString texte = QStringLiteral("Enregistrer");
    for (auto _ : etat) {
        QString r = traduire(texte);
        benchmark::DoNotOptimize(r);
    }
}

void BM_TraduireTableExacte(benchmark::State& etat)
{
    traduireTexte(etat, QStringLiteral("Le numéro de compte ne peut pas dépasser 20 caractères."));
}

void BM_TraduireChampRequis(benchmark::State& etat) { traduireTexte(etat, QStringLiteral("Montant (FCFA) *")); }

void BM_TraduireModeleGenerique(benchmark::State& etat) { traduireTexte(etat, QStringLiteral("Famille introuvable.")); }

void BM_TraduireInconnu(benchmark::State& etat)
{
    traduireTexte(etat, QStringLiteral("Boutique du quartier Plateau, Abidjan"));
}

void BM_TexteCle(benchmark::State& etat)
{
    enAnglais();
    // Built once before the loop, so that only texteCle and the destruction of its result are
    // timed.
    const QString cle = QStringLiteral("net_to_pay");
    for (auto _ : etat) {
        QString r = texteCle(cle);
        benchmark::DoNotOptimize(r);
    }
}

} // namespace

BENCHMARK(BM_TraduireFrancais);
BENCHMARK(BM_TraduireTableExacte);
BENCHMARK(BM_TraduireChampRequis);
BENCHMARK(BM_TraduireModeleGenerique);
BENCHMARK(BM_TraduireInconnu);
BENCHMARK(BM_TexteCle);

BENCHMARK_MAIN();
