// The receivables load over 5,000 leases and 65,000 instalments, 5,000 of
// them falling due (the sweep scores 5,000 clients), with 300 listed rows
// carrying promises; its reload with nothing to sweep; one rent collection
// with receipt, rent receipt, commission and both postings, against the
// statements it sent replayed raw through Connector/C.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "realestate/services/service_locations.h"
#include "realestate/services/service_recouvrement.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int baux = 5000;

// The shared leases, instalments and promises, with the session that collects. The readings change
// these rows, so each one restores what it needs or works on instalments of its own.
struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_loyers"));
    BaseDonnees base;
    qint64 location = 0;

    Fixture()
    {
        recreerBaseBench(base, p);
        const int annee = QDate::currentDate().year();
        // One open accounting year covering the whole current year, in place before the
        // collections make their postings.
        base.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) "
                                     "VALUES ('Bench', '%1-01-01', '%1-12-31', 0, NOW(), NOW())")
                          .arg(annee));
        // Owner 1 with a rate; clients 2.. are the tenants.
        base.executer(QStringLiteral("INSERT INTO clients (nom) SELECT CONCAT('Client ', seq) FROM seq_1_to_5001"));
        base.executer(QStringLiteral("INSERT INTO im_proprietaires_profils (client_id, taux_commission_defaut, created_at, updated_at) "
                                     "VALUES ((SELECT MIN(id) FROM clients), 10, NOW(), NOW())"));
        // The id is looked up by code instead of assumed. The row has to exist, because first()
        // needs a non-empty result.
        const qint64 type = lireEntier(base.requete(QStringLiteral("SELECT id FROM im_types_bien WHERE code = 'appartement'")).first()[u"id"]);
        // All 5,000 properties belong to the first client, the one given the commission rate
        // above.
        base.executer(QStringLiteral("INSERT INTO im_biens (code, nom, type_bien_id, statut, proprietaire_id, actif, created_at, updated_at) "
                                     "SELECT CONCAT('B', seq), CONCAT('Résidence ', seq), %1, 'occupe', (SELECT MIN(id) FROM clients), "
                                     "1, NOW(), NOW() FROM seq_1_to_5000")
                          .arg(type));
        // Property b.id goes to the client b.id places after the first. With ids starting at 1,
        // property 1 gets client 2 and property 5000 gets client 5001, which is why 5,001 clients
        // are inserted and the owner is never a tenant.
        base.executer(QStringLiteral("INSERT INTO im_locations (numero_contrat, client_id, bien_id, date_debut, loyer_mensuel, statut, "
                                     "created_at, updated_at) SELECT CONCAT('LOC-', b.id), b.id + (SELECT MIN(id) FROM clients), b.id, "
                                     "CURDATE() - INTERVAL 2 MONTH, 100000, 'actif', NOW(), NOW() FROM im_biens b"));
        // Thirteen instalments each: one due yesterday, the rest to come.
        base.executer(QStringLiteral("INSERT INTO im_echeances_loyer (location_id, numero_echeance, date_echeance, montant, statut, "
                                     "created_at, updated_at) SELECT l.id, s.seq, CURDATE() + INTERVAL (s.seq - 1) MONTH - INTERVAL 1 DAY, "
                                     "100000, 'a_venir', NOW(), NOW() FROM im_locations l CROSS JOIN seq_1_to_13 s"));
        // Promises on the 300 oldest.
        base.executer(QStringLiteral("INSERT INTO im_promesses_paiement (echeance_id, montant_promis, date_promise, statut, created_at, "
                                     "updated_at) SELECT id, 50000, CURDATE() + INTERVAL 3 DAY, 'en_attente', NOW(), NOW() FROM "
                                     "im_echeances_loyer WHERE numero_echeance = 1 ORDER BY id LIMIT 300"));
        // The first lease, whose instalments BM_EncaissementLoyer pays; the replay below takes the
        // next one.
        location = lireEntier(base.requete(QStringLiteral("SELECT MIN(id) AS i FROM im_locations")).first()[u"i"]);
        connecterAvecDroits(base, 1, {QStringLiteral("immobilier.recouvrement.manage"), QStringLiteral("immobilier.paiements.manage")});
    }
};

Fixture& fixture()
{
    // Built on the first call. The benchmarks call it before their loop, so the loading is not
    // timed.
    static Fixture f;
    return f;
}

// One load of the receivables screen. The sweep comes first because it works on the instalment
// statuses, and the list and aged balance should be read after it.
void charger(ServiceRecouvrement& s)
{
    s.balayerRetards();
    benchmark::DoNotOptimize(s.listerImpayes());
    benchmark::DoNotOptimize(s.balanceAgee());
}

void BM_ChargementRecouvrement(benchmark::State& state)
{
    Fixture& f = fixture();
    ServiceRecouvrement s(f.base);
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the 5,000 instalments due yesterday back to 'a_venir', outside the timing. Without
        // this only the first iteration would have anything to sweep, and the others would measure
        // the same thing as BM_RechargementSansBalayage.
        f.base.executer(QStringLiteral("UPDATE im_echeances_loyer SET statut = 'a_venir' WHERE numero_echeance = 1"));
        state.ResumeTiming();
        charger(s);
    }
    // Counted after the loop, so outside the timing. It shows how many instalments the last sweep
    // left 'en_retard', a check that the reading had its full load.
    state.counters["en_retard"] = double(lireEntier(
        f.base.requete(QStringLiteral("SELECT COUNT(*) AS n FROM im_echeances_loyer WHERE statut = 'en_retard'")).first()[u"n"]));
}
BENCHMARK(BM_ChargementRecouvrement)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(5));

void BM_RechargementSansBalayage(benchmark::State& state)
{
    Fixture& f = fixture();
    ServiceRecouvrement s(f.base);
    // An untimed first load takes care of whatever is still to sweep, so that the timed ones find
    // nothing.
    charger(s);
    for (auto _ : state)
        charger(s);
}
BENCHMARK(BM_RechargementSansBalayage)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(10));

void BM_EncaissementLoyer(benchmark::State& state)
{
    Fixture& f = fixture();
    ServiceLocations s(f.base);
    // Leaves out instalment 1, which the two receivables readings use, and keeps numbers 2 to 13:
    // twelve, one for each of the twelve iterations asked for.
    const QList<Ligne> echeances = f.base.requete(QStringLiteral("SELECT id FROM im_echeances_loyer WHERE location_id = :l AND numero_echeance > 1 "
                                                                 "ORDER BY numero_echeance"),
                                                  {{"l", f.location}});
    // Moves to another instalment on each pass, since a collection changes the one it pays. The
    // modulo keeps the index in range: with twelve rows, pass 13 would return to the first.
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.encaisserEcheance(f.location, lireEntier(echeances[k++ % echeances.size()][u"id"]), QStringLiteral("especes"),
                                                     std::nullopt, 100000));
}
BENCHMARK(BM_EncaissementLoyer)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(12));

// The statements of one collection on another lease, replayed as sent on the same
// instalment each time: what a replay wrote is put back before the next one.
void BM_EncaissementLoyerConnectorC(benchmark::State& state)
{
    Fixture& f = fixture();
    ServiceLocations s(f.base);
    // The lease after the one used by BM_EncaissementLoyer, so that neither reading finds its
    // instalment already paid by the other. It supposes that lease ids follow one another.
    const qint64 location = f.location + 1;
    const qint64 echeance = lireEntier(f.base.requete(QStringLiteral("SELECT id FROM im_echeances_loyer WHERE location_id = :l AND "
                                                                      "numero_echeance = 2"),
                                                       {{"l", location}})
                                           .first()[u"id"]);
    // Taken before the capture, because the capture performs a real collection. The two conditions
    // limit the copies to the rows of this instalment and this lease.
    Instantane avant(f.base, copiesPourRejeu(f.base, {{QStringLiteral("im_echeances_loyer"), QStringLiteral("id = %1").arg(echeance)},
                                                      {QStringLiteral("im_locations"), QStringLiteral("id = %1").arg(location)}}));
    RejeuBrut brut(f.p);
    // Runs the service once, untimed, to obtain its statements. The loop then sends only those,
    // without the work of the service around them.
    const Capture sql = brut.capturer([&] { s.encaisserEcheance(location, echeance, QStringLiteral("especes"), std::nullopt, 100000); });
    for (auto _ : state) {
        state.PauseTiming();
        // Needed before the first replay too, since the capture has already paid the instalment.
        // The pause keeps this work out of the figure.
        avant.restaurer();
        state.ResumeTiming();
        brut.rejouer(sql);
    }
    noterEchanges(state, sql);
}
BENCHMARK(BM_EncaissementLoyerConnectorC)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(12));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Given to the run and asked for the exit code afterwards, so it has to outlive both calls.
    RapportRejeu rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
