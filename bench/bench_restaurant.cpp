// Restaurant figures on the bench data set. Targets: a 10,000-line
// compositions import over 100,000 products under 10 s and at most three
// times its own statements replayed raw; the reservations page of one date
// among 100,000 bookings under 50 ms.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "core/donnees/outils_service.h"
#include "restaurant/services/service_compositions.h"
#include "restaurant/services/service_reservations.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The first nombrePlats products are dishes and the rest components, so this count has to stay
// above nombrePlats: the difference is used as a modulus.
const int nombreProduits = tailleBench(100000, 3000);
const int nombrePlats = tailleBench(1000, 100);
constexpr int composantsParPlat = 10; // 10,000 lines
const int nombreReservations = tailleBench(100000, 2000);

// The products, bookings and import text shared by the readings. The compositions table is left
// empty here, since the two import readings clear and fill it themselves.
struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;
    QString fichier;
    QDate jour;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_restaurant"));
        recreerBaseBench(base, p);
        connecterSuperAdmin();
        // 1,000 dishes, then 99,000 components, from the sequence engine.
        base.executer(QStringLiteral("INSERT INTO produits (codebarre, libelle, type_produit, statut, prixachatht, tva) SELECT 2000000000 + seq, "
                                     "IF(seq <= %1, CONCAT('Plat ', seq), CONCAT('Composant ', seq)), IF(seq <= %1, 'Plat', 'composant'), "
                                     "'ac', 100 + seq % 900, IF(seq % 2 = 0, 18, 0) FROM seq_1_to_%2")
                          .arg(nombrePlats)
                          .arg(nombreProduits));
        // Each dish takes ten components, by barcode on even lines and by name on odd ones.
        fichier = QStringLiteral("type_parent*;parent_codebarre;parent_libelle*;composant_codebarre;composant_libelle*;quantite*\n");
        for (int plat = 1; plat <= nombrePlats; ++plat)
            for (int k = 0; k < composantsParPlat; ++k) {
                // Steps of 7 through the components, numbered after the dishes: at full size dish
                // 1 takes 1001, 1008, up to 1064, and the last line of dish 1000 takes 1001 +
                // 69993 = 70994. The ten of one dish always differ, so each line is a new link,
                // which the count check of BM_importCompositions relies on. BM_importRejoueBrut
                // repeats this formula.
                const int composant = nombrePlats + 1 + ((plat - 1) * composantsParPlat + k) * 7 % (nombreProduits - nombrePlats);
                // The two line forms also differ in quantity: 0,5 with a decimal comma inside
                // quotes, or a plain 2. The barcodes stay below 2,147,483,647, so the sums fit a
                // 32-bit int.
                if (k % 2 == 0)
                    fichier += QStringLiteral("Plat;%1;Plat %2;%3;Composant %4;\"0,5\"\n")
                                   .arg(2000000000 + plat)
                                   .arg(plat)
                                   .arg(2000000000 + composant)
                                   .arg(composant);
                else
                    fichier += QStringLiteral("Plat;;Plat %1;;Composant %2;2\n").arg(plat).arg(composant);
            }
        // 100,000 bookings over 400 days on 50 tables: about 250 a day.
        base.executer(QStringLiteral("INSERT INTO table_restaurants (numero_table, capacite_table, statut, created_at) SELECT CONCAT('T', seq), "
                                     "4, 'libre', NOW() FROM seq_1_to_50"));
        base.executer(QStringLiteral("INSERT INTO clients (nom, created_at) SELECT CONCAT('Client ', seq), NOW() FROM seq_1_to_5000"));
        // The generated dates run from 200 days ago to 199 days ahead. Today + 100 is offset 300
        // in that range, so bookings 300, 700, 1100 and so on fall on it.
        jour = QDate::currentDate().addDays(100);
        // The letters after the percent signs of the DATE_FORMAT pattern keep arg() from reading
        // them as markers, so only %1 is replaced. Times run from 11:00 to 21:30, and one booking
        // in three is tied to a client row while the others carry a guest name alone.
        base.executer(QStringLiteral("INSERT INTO reservations (numero_reservation, client_id, nom_client, table_restaurant_id, date_reservation, "
                                     "heure_reservation, duree_minutes, nombre_personnes, statut, created_at) SELECT CONCAT('RES-B-', "
                                     "LPAD(seq, 6, '0')), IF(seq % 3 = 0, 1 + seq % 5000, NULL), CONCAT('Invité ', seq), 1 + seq % 50, "
                                     "DATE_FORMAT(CURDATE() - INTERVAL 200 DAY + INTERVAL (seq % 400) DAY, '%Y-%m-%d'), "
                                     "CONCAT(LPAD(11 + seq % 11, 2, '0'), ':', IF(seq % 2 = 0, '00', '30')), 90, 2, "
                                     "ELT(1 + seq % 4, 'en_attente', 'confirmee', 'terminee', 'annulee'), NOW() FROM seq_1_to_%1")
                          .arg(nombreReservations));
        // Refreshes the optimizer's statistics after the bulk load, before any reading runs.
        base.executer(QStringLiteral("ANALYZE TABLE produits, compositions, reservations, clients, table_restaurants"));
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void BM_importCompositions(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceCompositions service(f.base);
    for (auto _ : etat) {
        etat.PauseTiming();
        // Each import has to start from an empty table, otherwise the links of the previous pass
        // would already exist. The deletion is kept out of the timing.
        f.base.executer(QStringLiteral("DELETE FROM compositions"));
        etat.ResumeTiming();
        const ResultatImportCompositions r = service.importerCompositions(f.fichier);
        // An import that skips lines would look fast, so a count other than dishes times
        // components (10,000 at full size) marks the reading as failed.
        if (r.creees != nombrePlats * composantsParPlat)
            etat.SkipWithError("liaisons manquantes");
    }
}
BENCHMARK(BM_importCompositions)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));

// The import's own statements, in its order, without its reading and matching.
void BM_importRejoueBrut(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    // Dishes were inserted before components, so in id order positions 0 to nombrePlats - 1 are
    // the dishes. The positions computed below depend on this ORDER BY.
    const Lignes produits = f.base.requete(QStringLiteral("SELECT id FROM produits ORDER BY id"));
    QList<qint64> ids;
    for (const Ligne& l : produits)
        ids << l.texte(u"id").toLongLong();
    for (auto _ : etat) {
        etat.PauseTiming();
        f.base.executer(QStringLiteral("DELETE FROM compositions"));
        etat.ResumeTiming();
        // At full size the replay sends 42,001 statements: one catalogue read, four for each of
        // the 10,000 lines and two for each of the 1,000 dishes. They share one transaction, so
        // the commit is not paid per line.
        transactionRejouable(f.base, [&](ConnexionTransaction& cx) {
            // The rows are not used; the statement is sent for its cost.
            cx.executer(QStringLiteral("SELECT id, libelle, codebarre, type_produit, unite FROM produits WHERE statut = 'ac' ORDER BY id"));
            for (int plat = 1; plat <= nombrePlats; ++plat) {
                const qint64 parent = ids.at(plat - 1);
                for (int k = 0; k < composantsParPlat; ++k) {
                    // The formula of the fixture without its + 1, because list positions start at
                    // 0. Dish 1 with k = 1 reads position 1007, which holds component 1008. The
                    // two have to change together.
                    const qint64 enfant = ids.at(nombrePlats + ((plat - 1) * composantsParPlat + k) * 7 % (nombreProduits - nombrePlats));
                    // A table name cannot be a bound parameter, so it is put into the text, while
                    // the product id is bound.
                    for (const char* table : {"ventedetailtemps", "caisse_resto_temps"})
                        cx.executer(QStringLiteral("SELECT 1 AS x FROM %1 WHERE produit_id = :p AND statut = 'encours' LIMIT 1")
                                        .arg(QString::fromLatin1(table)),
                                    {{"p", parent}});
                    // Looks for an existing link under a lock before the insert. It finds none
                    // here, since the table was cleared and the pairs are distinct.
                    cx.executer(QStringLiteral("SELECT id FROM compositions WHERE parent_id = :p AND enfant_id = :e LIMIT 1 FOR UPDATE"),
                                {{"p", parent}, {"e", enfant}});
                    // The quantities match the import text, 0.5 on even lines and 2 on odd ones.
                    // The empty QVariant stands for a NULL unit.
                    cx.executer(QStringLiteral("INSERT INTO compositions (parent_id, enfant_id, quantite, unite_mesure, created_at, updated_at) "
                                               "VALUES (:p, :e, :q, :u, NOW(), NOW())"),
                                {{"p", parent}, {"e", enfant}, {"q", k % 2 ? 2.0 : 0.5}, {"u", QVariant()}});
                }
            }
            // A second pass over the dishes, after all the links are in, so that each read returns
            // the ten components of its dish.
            for (int plat = 1; plat <= nombrePlats; ++plat) {
                const qint64 parent = ids.at(plat - 1);
                cx.executer(QStringLiteral("SELECT c.quantite, e.prixachatht, e.tva FROM compositions c JOIN produits e ON e.id = c.enfant_id "
                                           "WHERE c.parent_id = :p"),
                            {{"p", parent}});
                // Constant values are enough, as the reading is about the cost of the update and
                // not the price: 1000 at 18 % makes 1180. Only dish rows change, so the component
                // prices read above stay as they were.
                cx.executer(QStringLiteral("UPDATE produits SET prixachatht = :ht, prixachatttc = :ttc, tva = :t, updated_at = NOW() WHERE id = :p"),
                            {{"ht", 1000}, {"ttc", 1180}, {"t", 18}, {"p", parent}});
            }
        });
    }
}
BENCHMARK(BM_importRejoueBrut)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));

void BM_pageReservationsDuJour(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceReservations service(f.base);
    // ISO text, the same yyyy-MM-dd form that the fixture gives to date_reservation.
    const QString jour = f.jour.toString(Qt::ISODate);
    for (auto _ : etat) {
        const PageReservations p = service.listerReservations(jour, int(etat.range(0)), QString(), QString());
        benchmark::DoNotOptimize(p.total);
    }
}
// Each Arg makes a separate run of the function, here with 0 and then 5 as second argument of
// listerReservations. MinTime lets the library repeat the call until the total is long enough to
// average, which suits a short reading better than a fixed count.
BENCHMARK(BM_pageReservationsDuJour)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));

void BM_pageReservationsRecherche(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceReservations service(f.base);
    const QString jour = f.jour.toString(Qt::ISODate);
    for (auto _ : etat) {
        // The same day as above with a search text and a status added, so the difference between
        // the two readings is the cost of these criteria.
        const PageReservations p = service.listerReservations(jour, 0, QStringLiteral("Client 1"), QStringLiteral("confirmee"));
        benchmark::DoNotOptimize(p.total);
    }
}
BENCHMARK(BM_pageReservationsRecherche)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));

// The targets, then the import against its raw statements.
class RapportRestaurant : public RapportCibles {
public:
    using RapportCibles::RapportCibles;
    // Called by the library once the runs are over. The base class goes first, so the ratio is
    // printed under the targets.
    void Finalize() override
    {
        RapportCibles::Finalize();
        // A filter on the command line can leave one of the two out, and then there is no ratio to
        // print; the test also avoids a division by zero. An import of 6,000 ms against 3,000 ms
        // replayed prints 2.00 x.
        if (mesure("BM_importCompositions") > 0 && mesure("BM_importRejoueBrut") > 0)
            std::printf("Import / instructions rejouées : %.2f x (cible <= 3 x)\n",
                        mesure("BM_importCompositions") / mesure("BM_importRejoueBrut"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Targets in milliseconds, so the 10 s of the import is written 10000.
    RapportRestaurant rapport({{"BM_importCompositions", "Import de 10 000 lignes de compositions", 10000},
                               {"BM_importRejoueBrut", "Ses instructions rejouées", 10000},
                               {"BM_pageReservationsDuJour", "Page des réservations d'un jour", 50},
                               {"BM_pageReservationsRecherche", "Page d'un jour avec recherche et statut", 50}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
