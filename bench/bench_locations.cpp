// Lease creation from 8 workstations at once (13 instalments and the contract
// each), against the same statements replayed raw through Connector/C on 8
// connections; then the properties list over 5,000 properties and 20,000 rooms.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "realestate/services/service_biens_immo.h"
#include "realestate/services/service_locations.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <mysql.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Number of threads on each side, and also the stride by which the leases are dealt out among
// them.
constexpr int postes = 8;
const int locations = tailleBench(5000, 400);

struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_immo"));
    BaseDonnees base;
    qint64 client = 0;
    qint64 type = 0;

    // The order matters: the database is recreated first, then the client is inserted and its id
    // kept for every lease. Reading the type takes the first row untested, so the recreated
    // database must hold the 'appartement' type.
    Fixture()
    {
        recreerBaseBench(base, p);
        client = base.executer(QStringLiteral("INSERT INTO clients (nom) VALUES ('Aya Koffi')"));
        type = lireEntier(base.requete(QStringLiteral("SELECT id FROM im_types_bien WHERE code = 'appartement'")).first()[u"id"]);
        connecterAvecDroits(base, 1, {QStringLiteral("immobilier.locations.manage")});
    }

    // `n` free properties with codes from `prefixe`.
    QList<qint64> biens(const QString& prefixe, int n)
    {
        // All the properties go in one INSERT, so n must be at least 1: with none, the statement
        // would end at VALUES. For prefix "S0-" and i = 7 the tuple starts with 'S0-7', 'Résidence
        // S0-7', because arg() replaces both occurrences of a marker.
        QStringList valeurs;
        for (int i = 0; i < n; ++i)
            valeurs << QStringLiteral("('%1%2', 'Résidence %1%2', %3, 'disponible', 1, NOW(), NOW())").arg(prefixe).arg(i).arg(type);
        base.executer(QStringLiteral("INSERT INTO im_biens (code, nom, type_bien_id, statut, actif, created_at, updated_at) VALUES ")
                      + valeurs.join(u','));
        // A multi-row INSERT does not return every id, so they are read back by prefix. The prefix
        // must not have served before, or older properties come back too; its final dash keeps
        // "S1-" from matching "S10-7".
        QList<qint64> ids;
        for (const Ligne& l : base.requete(QStringLiteral("SELECT id FROM im_biens WHERE code LIKE :p ORDER BY id"),
                                           {{"p", prefixe + u'%'}}))
            ids << lireEntier(l[u"id"]);
        return ids;
    }
};

// Built at the first call and shared by both benchmarks, so BM_ListerBiens starts from the
// properties that BM_CreationLocations left behind.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// One message, its statements separated by ';'; the id the first one inserted.
unsigned long long executerBrut(MYSQL* c, const std::string& sql)
{
    // A failure here concerns the first statement of the message; errors in the following ones
    // appear only as their results are read.
    if (mysql_query(c, sql.c_str()) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(c));
        std::exit(1);
    }
    // The id must be taken before moving to the next result, because each statement's result
    // replaces it.
    const unsigned long long id = mysql_insert_id(c);
    // mysql_next_result gives 0 while results remain, -1 after the last and a positive value on
    // error. Every result set has to be fetched and freed before the connection accepts another
    // command; statements without rows give a null one.
    for (int suite = 0; suite == 0; suite = mysql_next_result(c))
        if (MYSQL_RES* r = mysql_store_result(c))
            mysql_free_result(r);
    // The loop stops the same way at the end and on an error, so the error number tells the two
    // apart.
    if (mysql_errno(c) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(c));
        std::exit(1);
    }
    return id;
}

// A raw connection on the benchmark's database, READ COMMITTED as the pool's.
MYSQL* connexionBrute(const ParametresConnexion& p)
{
    // The handle allocated here belongs to the caller, who ends it with mysql_close.
    MYSQL* c = mysql_init(nullptr);
    mysql_options(c, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // CLIENT_MULTI_STATEMENTS is what lets executerBrut send several statements in one message.
    // The database name repeats the one given to compteBench in Fixture, so the two must change
    // together.
    if (!mysql_real_connect(c, p.host.toUtf8().constData(), p.user.toUtf8().constData(), p.password.toUtf8().constData(),
                            "bench_immo", unsigned(p.port), nullptr, CLIENT_MULTI_STATEMENTS)) {
        std::fprintf(stderr, "%s\n", mysql_error(c));
        std::exit(1);
    }
    executerBrut(c, "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
    return c;
}

// The creation's messages with fixed values, on one raw connection.
void locationBrute(MYSQL* c, qint64 client, qint64 bien, int rang)
{
    const std::string b = std::to_string(bien);
    // The first lease on a property inserts version 1, and later ones raise the version of the
    // same row.
    const std::string garde =
        "INSERT INTO gardes (portee, cle, version) VALUES ('im_biens', '" + b + "', 1) ON DUPLICATE KEY UPDATE version = version + 1";
    // First of three messages. FOR UPDATE holds the property's row until COMMIT, so the two
    // overlap checks after it cannot race with another transaction locking the same property.
    // Their bounds are strict: a lease ending on 2025-01-01 does not overlap, one ending on
    // 2025-01-02 does. The results are read and dropped, as the replay takes no decision from
    // them.
    executerBrut(c, "START TRANSACTION; SELECT nom FROM clients WHERE id = " + std::to_string(client)
                        + " LOCK IN SHARE MODE; SELECT * FROM im_biens WHERE id = " + b + " FOR UPDATE; " + garde
                        + "; SELECT 1 FROM im_locations WHERE bien_id = " + b
                        + " AND statut IN ('actif', 'en_attente') AND date_debut < '2125-01-01' AND (date_fin IS NULL OR "
                          "date_fin > '2025-01-01') LIMIT 1; SELECT 1 FROM im_reservations r LEFT JOIN im_chambres c ON c.id = "
                          "r.chambre_id WHERE (r.bien_id = "
                        + b + " OR c.bien_id = " + b
                        + ") AND r.statut NOT IN ('annulee', 'no_show', 'expiree', 'checkout') AND r.date_arrivee_prevue < "
                          "'2125-01-01' AND r.date_depart_prevue > '2025-01-01' LIMIT 1 LOCK IN SHARE MODE; UPDATE im_biens SET "
                          "statut = 'occupe', updated_at = NOW() WHERE id = "
                        + b);
    // Within one INSERT, LAST_INSERT_ID() keeps the value left by the previous inserting
    // statement, so all 13 rows get the lease's id even as they create ids of their own.
    std::string echeances = "INSERT INTO im_echeances_loyer (location_id, numero_echeance, date_echeance, montant, statut, "
                            "created_at, updated_at) VALUES ";
    // Each amount is the rent plus the charges, 150,000 + 10,000 = 160,000. The rows share one
    // fixed date.
    for (int k = 1; k <= 13; ++k)
        echeances += (k > 1 ? "," : "") + std::string("(LAST_INSERT_ID(), ") + std::to_string(k)
                     + ", '2025-01-05', 160000, 'a_venir', NOW(), NOW())";
    // The lease goes in under a temporary number, replaced in the next message. Its INSERT must
    // stay first, since executerBrut returns the first statement's id, and the SELECT by
    // LAST_INSERT_ID() must precede the instalments, which change that value. The counter row is
    // locked last: from there to COMMIT the connections pass one at a time.
    const std::string id = std::to_string(executerBrut(
        c, "INSERT INTO im_locations (numero_contrat, client_id, bien_id, date_debut, loyer_mensuel, charges_mensuelles, "
           "depot_garantie_montant, jour_echeance, renouvellement_auto, statut, created_at, updated_at) VALUES (CONCAT('en cours ', "
               + b + "), " + std::to_string(client) + ", " + b
               + ", '2025-01-01', 150000, 10000, 300000, 5, 0, 'actif', NOW(), NOW()); SELECT * FROM im_locations WHERE id = "
                 "LAST_INSERT_ID(); "
               + echeances
               + "; SELECT dernier, DATE_FORMAT(jour, '%Y%m%d') AS j FROM im_compteurs_locations WHERE jour = '2000-01-01' FOR "
                 "UPDATE"));
    // `rang` is the loop index for the threads' leases and `locations`, one past the last index,
    // for the extra lease, so the numbers of one iteration differ.
    const std::string numero = "BRUT-" + std::to_string(rang);
    executerBrut(c, "UPDATE im_locations SET numero_contrat = '" + numero + "' WHERE id = " + id
                        + "; UPDATE im_compteurs_locations SET dernier = dernier + 1 WHERE jour = '2000-01-01'; INSERT INTO "
                          "im_contrats (location_id, reference, clauses, statut_signature, created_at, updated_at) VALUES ("
                        + id + ", 'CTR-" + numero + "', 'CONTRAT DE LOCATION', 'genere', NOW(), NOW()); COMMIT");
}

// Wall time in milliseconds, computed from nanoseconds to keep the fraction: 2,500,000 ns gives
// 2.5.
template <class F> double chronometrer(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_CreationLocations(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        const QList<qint64> service = f.biens(QStringLiteral("S%1-").arg(state.iterations()), locations);
        const QList<qint64> brut = f.biens(QStringLiteral("R%1-").arg(state.iterations()), locations);
        // The replay locks and increments this row; without it both statements would match nothing
        // and cost less. IGNORE keeps the row if it already exists.
        f.base.executer(QStringLiteral("INSERT IGNORE INTO im_compteurs_locations (jour, dernier) VALUES ('2000-01-01', 0)"));
        state.ResumeTiming();
        // Each side is timed on its own, because the benchmark's clock covers the two together.
        // Opening the connections happens inside the threads and counts on both sides.
        const double msService = chronometrer([&] {
            std::vector<std::thread> t;
            for (int p = 0; p < postes; ++p)
                t.emplace_back([&, p] {
                    // Each thread opens its own connection and service, as a separate workstation
                    // would.
                    BaseDonnees b;
                    b.connecter(f.p);
                    ServiceLocations s(b);
                    // Thread p takes every eighth property from p: thread 3 takes 3, 11, 19 and so
                    // on. No property is given to two threads, so leases do not compete for the
                    // same one.
                    for (int i = p; i < locations; i += postes) {
                        // These amounts and the start date are the ones written in locationBrute;
                        // change them together to keep the comparison fair.
                        NouvelleLocation n{.clientId = f.client, .bienId = service[i], .dateDebut = QStringLiteral("2025-01-01"),
                                           .loyer = 150000, .charges = 10000, .depot = 300000, .jourEcheance = 5};
                        s.creerLocation(n);
                    }
                });
            // The joins are part of the measure, so the time is that of the slowest thread, and
            // they keep the variables captured by reference alive until all threads end.
            for (auto& x : t)
                x.join();
        });
        const double msBrut = chronometrer([&] {
            std::vector<std::thread> t;
            for (int p = 0; p < postes; ++p)
                t.emplace_back([&, p] {
                    // The client library keeps state per thread: it is set up before the first
                    // call and released after the connection is closed.
                    mysql_thread_init();
                    MYSQL* c = connexionBrute(f.p);
                    for (int i = p; i < locations; i += postes)
                        locationBrute(c, f.client, brut[i], i);
                    mysql_close(c);
                    mysql_thread_end();
                });
            for (auto& x : t)
                x.join();
        });
        // One more lease each way, on a property of its own, its messages read from the server.
        state.PauseTiming();
        // Three properties: one for an uncaptured lease, one for the captured service lease and
        // one for the raw lease.
        const QList<qint64> compte = f.biens(QStringLiteral("M%1-").arg(state.iterations()), 3);
        BaseDonnees b;
        b.connecter(f.p);
        ServiceLocations s(b);
        const auto location = [&](qint64 bien) {
            s.creerLocation({.clientId = f.client, .bienId = bien, .dateDebut = QStringLiteral("2025-01-01"), .loyer = 150000,
                             .charges = 10000, .depot = 300000, .jourEcheance = 5});
        };
        // This first lease on the new connection is left out of the capture, so statements sent
        // only at a first use do not inflate the count.
        location(compte[0]);
        const Capture echanges = capturerRequetes(f.p, [&] { location(compte[1]); });
        // Connected before the capture starts, so the connection's own setup is not counted as
        // part of the lease.
        MYSQL* c = connexionBrute(f.p);
        const Capture echangesBruts = capturerRequetes(f.p, [&] { locationBrute(c, f.client, compte[2], locations); });
        mysql_close(c);
        noterEchanges(state, echanges);
        state.ResumeTiming();
        // Time per lease on one workstation: the wall time of its share.
        const double parLocation = msService * postes / locations;
        // For example, 5,000 leases in 9,375 ms on 8 workstations make 9,375 * 8 / 5,000 = 15 ms
        // per lease.
        const double parLocationBrute = msBrut * postes / locations;
        state.counters["ms_par_location"] = parLocation;
        state.counters["ms_par_location_brute"] = parLocationBrute;
        state.counters["rapport_au_brut"] = parLocation / parLocationBrute;
        std::printf("%d locations sur %d postes : %.2f ms par location (brut %.2f ms, rapport %.2f ; cibles <= 15 ms, <= 3)\n",
                    locations, postes, parLocation, parLocationBrute, parLocation / parLocationBrute);
        std::printf("Une location : %zu allers-retours, %lld instructions (brut %zu, %lld)\n", echanges.size(),
                    static_cast<long long>(echanges.instructions), echangesBruts.size(),
                    static_cast<long long>(echangesBruts.instructions));
    }
}
// Real time is needed because the work happens in other threads and on the server, which the main
// thread's CPU time does not show.
BENCHMARK(BM_CreationLocations)->Iterations(iterationsBench(1))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListerBiens(benchmark::State& state)
{
    Fixture& f = fixture();
    // The data is prepared once per process, even if the library calls the function again.
    static bool pret = false;
    if (!pret) {
        f.base.executer(QStringLiteral("DELETE FROM im_chambres"));
        const qint64 total = lireEntier(f.base.requete(QStringLiteral("SELECT COUNT(*) AS n FROM im_biens")).first()[u"n"]);
        // Only the shortfall is added: with 3,000 properties present, 2,000 are created. If the
        // creation benchmark left more than 5,000, they all stay, and the "biens" counter shows
        // how many were listed.
        if (total < 5000)
            f.biens(QStringLiteral("L-"), int(5000 - total));
        // 20,000 rooms: four on each of the first 5,000 properties.
        f.base.executer(QStringLiteral("INSERT INTO im_chambres (bien_id, numero, capacite, statut, actif, created_at, updated_at) "
                                       "SELECT b.id, n.n, 2, 'libre', 1, NOW(), NOW() FROM (SELECT id FROM im_biens ORDER BY id "
                                       "LIMIT 5000) b CROSS JOIN (SELECT '1' AS n UNION ALL SELECT '2' UNION ALL SELECT '3' UNION "
                                       "ALL SELECT '4') n"));
        pret = true;
    }
    // The properties page's reader.
    connecterAvecDroits(f.base, 1, {QStringLiteral("immobilier.biens.view")});
    ServiceBiensImmo s(f.base);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.listerBiens(QString(), std::nullopt));
    // This extra call comes after the loop, when timing has stopped, so it does not weigh on the
    // result.
    state.counters["biens"] = double(s.listerBiens(QString(), std::nullopt).size());
}
BENCHMARK(BM_ListerBiens)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(20));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // No target is passed here; BM_CreationLocations prints its own beside its figures.
    RapportCibles rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
