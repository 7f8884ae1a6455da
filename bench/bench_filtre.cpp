// Cost of filtrerLignes: list screens filter the rows they hold at every
// keystroke, over their cells prepared once per load. Target: 100,000 rows of
// 8 columns under 50 ms, and on a standard list every keystroke on the UI
// thread, the first after a load included.
#include "base_bench.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/composants/liste_standard.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

// The order of these titles must match the order of the cells appended in lignes(), since a term
// such as fourn:epicerie names its column by title.
const QStringList titres = {QStringLiteral("BL"),     QStringLiteral("Code"),   QStringLiteral("Fournisseur"),
                            QStringLiteral("Date"),   QStringLiteral("Statut"), QStringLiteral("Montant"),
                            QStringLiteral("Magasin"), QStringLiteral("Créé par")};

// The rows depend on the index alone, so two calls with the same n give identical data and the
// prepared and unprepared variants can be compared. Row i = 0 is BL-000001, F0, TARVEL SARL,
// 2024-01-01, Validé, 500 FCFA, Plateau, utilisateur0.
QList<QStringList> lignes(int n)
{
    // The literal moduli 6, 4 and 4 used below are the lengths of these three arrays. An added
    // entry is not used until its modulus grows, and a removed one would make the index run past
    // the end.
    const char* fournisseurs[] = {"TARVEL SARL", "Épicerie Centrale-Nord", "Daderez & Fils", "Kossa Distribution",
                                  "Société Ivoirienne de Négoce", "Tarvel-Nord"};
    const char* statuts[] = {"Validé", "Annulé", "En attente", "Brouillon"};
    const char* magasins[] = {"Plateau", "Cocody Riviera", "Yopougon", "Marcory Zone 4"};
    QList<QStringList> r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Amounts run from 500 to 2,000,499. The product i * 7919 is computed in int and fits up
        // to i = 271,181, beyond the 100,000 rows used here.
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
    // The explicit return type makes the lambda hand back the row itself; with a deduced type each
    // call would copy the list.
    const auto identite = [](const QStringList& l) -> const QStringList& { return l; };
    // Built before the loop, so the measured time leaves the preparation out;
    // BM_PreparerLignes100000 measures it apart.
    const CellulesPreparees preparees = preparer ? CellulesPreparees(donnees, identite) : CellulesPreparees();
    qsizetype gardees = 0;
    for (auto _ : etat) {
        const QList<QStringList> r = preparer ? filtrerLignes(titres, requete, donnees, preparees) : filtrerLignes(titres, requete, donnees);
        gardees = r.size();
        benchmark::DoNotOptimize(gardees);
    }
    // This counter is multiplied by the iterations and divided by the elapsed time: 10,000 rows
    // filtered in 5 ms show as 2,000,000 lignes/s.
    etat.counters["lignes/s"] = benchmark::Counter(double(donnees.size()), benchmark::Counter::kIsIterationInvariantRate);
    // Rows kept by the last iteration. A change here between two runs means the query now selects
    // other rows, so their times no longer compare.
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
        // The object lives for one iteration, so the time covers its destruction as well as its
        // construction.
        const CellulesPreparees p(donnees, [](const QStringList& l) -> const QStringList& { return l; });
        benchmark::DoNotOptimize(p.nombreLignes());
    }
}
// A standard list of 100,000 rows just loaded: what the UI thread spends on
// the first keystroke (`suivantes` = 0), or on each of the keystrokes after it.
void frappeListe(benchmark::State& etat, int suivantes)
{
    const QList<QStringList> donnees = lignes(100000);
    QList<LigneListe> chargees;
    chargees.reserve(donnees.size());
    for (qsizetype i = 0; i < donnees.size(); ++i)
        chargees.append(LigneListe{QVariant(qlonglong(i)), donnees[i]});
    QList<ColonneListe> colonnes;
    for (const QString& t : titres)
        colonnes.append({t, 1});
    // `suivantes` indexes this list and must stay between 0 and 3. With 3, "t", "ta" and "tar" are
    // typed untimed and "tarv" is the measured keystroke.
    const QStringList frappes{QStringLiteral("t"), QStringLiteral("ta"), QStringLiteral("tar"), QStringLiteral("tarv")};
    std::optional<ListeStandard> liste;
    for (auto _ : etat) {
        etat.PauseTiming();
        // The list is destroyed and rebuilt at each iteration, so no filter text or prepared cells
        // remain from the previous one.
        liste.reset();
        liste.emplace(QStringLiteral("Bons"), colonnes, QString());
        liste->definirChargeur([chargees] { return chargees; });
        liste->recharger();
        // The load ends through the event loop, so events are pumped until it is over. Without
        // this wait the timed keystroke could fall on a list still loading.
        while (liste->chargementEnCours())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int i = 0; i < suivantes; ++i)
            liste->barreFiltre()->definirTexte(frappes.at(i));
        etat.ResumeTiming();
        // Only this keystroke and the reading of the displayed rows are timed.
        liste->barreFiltre()->definirTexte(frappes.at(suivantes));
        benchmark::DoNotOptimize(liste->lignesAffichees().size());
    }
}
void BM_PremiereFrappeListe100000(benchmark::State& etat) { frappeListe(etat, 0); }
void BM_FrappeSuivanteListe100000(benchmark::State& etat) { frappeListe(etat, 3); }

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
// The iteration count is fixed because each iteration reloads 100,000 rows with the clock paused;
// a count derived from the short timed part could make the run very long.
BENCHMARK(BM_PremiereFrappeListe100000)->Iterations(iterationsBench(10))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrappeSuivanteListe100000)->Iterations(iterationsBench(10))->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Entries are tied to benchmarks by name, as strings: renaming a function above means renaming
    // it here too. The limits of 50 are milliseconds, the unit the benchmarks report in.
    RapportCibles rapport({{"BM_FiltrerTroisTermes100000", "Filtre de trois termes sur 100 000 lignes de 8 colonnes", 50},
                           {"BM_PremiereFrappeListe100000", "Première frappe sur une liste de 100 000 lignes juste chargée", 50},
                           {"BM_FrappeSuivanteListe100000", "Frappe suivante sur la même liste", 50},
                           {"BM_PreparerLignes100000", "Préparation des 100 000 lignes (une fois par chargement)", 0}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
