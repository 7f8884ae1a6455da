// Posting one sale inside its transaction, against the very statements it
// sent replayed raw through Connector/C; then the readings of
// one fiscal year over 1,000,000 entry lines.
#include "accounting/services/service_comptabilite.h"
#include "accounting/services/service_exercices.h"
#include "accounting/services/service_tableau_bord_comptable.h"
#include "accounting/services/service_validation_vente.h"
#include "base_bench.h"
#include "core/donnees/lecture_valeurs.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// State shared by all the benchmarks here. The constructor's order matters: the database is
// recreated first, then the fiscal year is inserted, then the rights are set, and the acting user
// is read only after that, because both posting benchmarks dereference `acteur` without testing
// it.
struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_comptabilite"));
    BaseDonnees base;
    std::unique_ptr<RejeuBrut> brut;
    qint64 exercice = 0;
    // The user the service's gate returned, read once as a screen's action reads it.
    std::optional<UtilisateurActuel> acteur;

    Fixture()
    {
        recreerBaseBench(base, p);
        // The year runs over the current calendar year, so sales dated NOW() and entry lines dated
        // from YEAR(CURDATE()) both fall inside its bounds.
        const int a = QDate::currentDate().year();
        exercice = base.transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, "
                                              "created_at, updated_at) VALUES (:l, :d, :f, 0, NOW(), NOW())"),
                               {{"l", QStringLiteral("Exercice %1").arg(a)},
                                {"d", QStringLiteral("%1-01-01").arg(a)},
                                {"f", QStringLiteral("%1-12-31").arg(a)}})
                .dernierIdInsere;
        });
        connecterAvecDroits(base, 1, {QStringLiteral("ecritures.view"), QStringLiteral("comptabilite.view")});
        acteur = utilisateurActuel();
        brut = std::make_unique<RejeuBrut>(p);
    }
    // Commits one validated sale of 11800 in a transaction of its own and returns its id. The
    // number and ticket are the same on each call, so only the id tells two sales apart.
    qint64 nouvelleVente()
    {
        return base.transaction([](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO ventes (numvente, numTicket, modePaiement, totalVente, dateValidation, "
                                              "statut) VALUES ('VC1', 'T1', 'Espece', 11800, NOW(), 'valide')"))
                .dernierIdInsere;
        });
    }
    static Fixture& instance()
    {
        // Built on the first call, so the setup cost falls on whichever benchmark asks first,
        // ahead of its timed loop.
        static Fixture f;
        return f;
    }
};

void BM_comptabiliserVente(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    for (auto _ : etat) {
        // A new sale for each turn, so that no turn posts one that is already posted. Its
        // insertion stays off the clock, while the commit of the posting is on it.
        etat.PauseTiming();
        const qint64 v = f.nouvelleVente();
        etat.ResumeTiming();
        f.base.transaction(
            [&](ConnexionTransaction& cx) { ServiceValidationVente::comptabiliserDansTransaction(cx, v, *f.acteur, std::nullopt); });
    }
}

// The statements of one posting as the service sent them, on the same sale each
// time: what a replay wrote is put back before the next one.
void BM_comptabiliserVenteConnectorC(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    const qint64 v = f.nouvelleVente();
    // The snapshot has to come before the capture, since capturing really posts the sale. For the
    // same reason the loop restores before its first replay too.
    Instantane avant(f.base, {{QStringLiteral("ventes"), QStringLiteral("id = %1").arg(v)},
                              {QStringLiteral("compteurs_comptables"), QStringLiteral("1")}});
    const Capture sql = f.brut->capturer([&] {
        f.base.transaction(
            [&](ConnexionTransaction& cx) { ServiceValidationVente::comptabiliserDansTransaction(cx, v, *f.acteur, std::nullopt); });
    });
    for (auto _ : etat) {
        etat.PauseTiming();
        avant.restaurer();
        etat.ResumeTiming();
        f.brut->rejouer(sql);
    }
    noterEchanges(etat, sql);
}

// One fiscal year of 1,000,000 entry lines, written once.
void remplirMillion()
{
    auto& f = Fixture::instance();
    const int lignes = tailleBench(1000000, 2000);
    // Three benchmarks call this function; the count makes the later calls return at once.
    if (lireEntier(f.base.requete(QStringLiteral("SELECT COUNT(*) AS n FROM ecritures_comptables")).first().valeur(u"n")) >= lignes)
        return;
    const QString e = QString::number(f.exercice);
    for (int tranche = 0; tranche * 100000 < lignes; ++tranche)
        f.base.executer(QStringLiteral("INSERT INTO ecritures_comptables (code_societe, journal_id, numero_piece, date_ecriture, "
                                       "libelle, plan_comptable_id, sens, montant, exercice_id, is_valide, created_at, "
                                       "updated_at) SELECT 'SOC001', 1 + seq %% 5, CONCAT('OD-X-', FLOOR(seq / 2)), "
                                       "MAKEDATE(YEAR(CURDATE()), 1 + seq %% 300), 'Ligne', 1 + seq %% 20, IF(seq %% 2, 'credit', "
                                       "'debit'), 100, %1, 1, NOW() - INTERVAL seq SECOND, NOW() FROM seq_%2_to_%3")
                            .arg(e)
                            .arg(tranche * 100000)
                            .arg(std::min(lignes, tranche * 100000 + 100000) - 1)
                            .replace(QStringLiteral("%%"), QStringLiteral("%")));
    // Refreshes the optimizer's statistics after the bulk load, so that the readings are planned
    // on the real row counts.
    f.base.requete(QStringLiteral("ANALYZE TABLE ecritures_comptables"));
}

void BM_tableauBordUnMillion(benchmark::State& etat)
{
    // Filling happens before the loop and is therefore not timed.
    remplirMillion();
    ServiceTableauBordComptable s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.chargerTableauBordComptable());
}

void BM_exercicesUnMillion(benchmark::State& etat)
{
    remplirMillion();
    ServiceExercices s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.lister());
}

void BM_pageEcrituresUnMillion(benchmark::State& etat)
{
    remplirMillion();
    ServiceComptabilite s(Fixture::instance().base);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.rechercherEcritures(std::nullopt, 0));
}

// Benchmarks run in the order they are registered, so both postings are measured before the large
// fill.
BENCHMARK(BM_comptabiliserVente)->MinTime(tempsMinBench(2.0))->Unit(benchmark::kMillisecond);
// With a fixed iteration count the library does not call the function again to calibrate, so the
// sale, snapshot and capture are made once.
BENCHMARK(BM_comptabiliserVenteConnectorC)->Iterations(iterationsBench(200))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tableauBordUnMillion)->Iterations(iterationsBench(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_exercicesUnMillion)->Iterations(iterationsBench(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pageEcrituresUnMillion)->Iterations(iterationsBench(5))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RapportRejeu rapport({{"BM_comptabiliserVente", "Comptabilisation d'une vente", 0}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    // The exit status comes from the report, so a calling script can act on the outcome.
    return rapport.codeSortie();
}
