// The restaurant till on the till data set (100,000 products, 1,000,000 past
// sales) plus 200 tables, 40 of them held by other waiters: the screen's full
// reload, and one addition from the grid into an order of ten lines. Each is
// set against the very statements it sent, replayed raw through Connector/C, and
// run once more through a relay that delays each message 0.5 ms each way, and 10 ms.
// Targets: < 60 ms and < 20 ms on loopback, each ≤ 3× raw; < 20 ms for the
// addition through the relay; ≤ 150 ms and ≤ 60 ms at 10 ms each way.
// The clicks ("Clic…") drive the screen itself through the relay at 10 ms each way, from
// the click to the screen showing what follows: each ≤ 1.5× its floor of round trips.
#include "base_bench.h"
#include "core/donnees/lecture_valeurs.h"
#include "generateur_caisse.h"
#include "restaurant/ecrans/ecran_caisse_resto.h"
#include "restaurant/services/service_caisse_resto.h"

#include <QApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr qint64 serveur = 903;
constexpr int serveursVoisins = 7;
// Ten grid products of the waiter's order; each addition raises one unsent line.
const int produitsCommande[] = {3, 17, 42, 58, 77, 101, 150, 222, 301, 480};

struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;
    std::unique_ptr<RejeuBrut> brut;
    std::unique_ptr<BaseParRelais> relais;
    std::unique_ptr<BaseParRelais> relaisWan;
    qint64 table = 0;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_caisse_resto"));
        ParametresConnexion serveurSql = p;
        serveurSql.database.clear();
        // CORVELLE_BENCH_GARDER=1 keeps the data of a previous run (the generation takes minutes).
        const bool garder = qEnvironmentVariable("CORVELLE_BENCH_GARDER") == QLatin1String("1")
                            && !ConnexionUnique(serveurSql)
                                    .executer(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = "
                                                             "'bench_caisse_resto' AND table_name = 'produits' AND table_rows > 50000"))
                                    .lignes.isEmpty();
        if (garder) {
            base.connecter(p);
        } else {
            recreerBaseBench(base, p);
            connecterSuperAdmin(serveur);
            std::fprintf(stderr, "Génération des données de caisse…\n");
            genererDonneesCaisse(base);
            preparerRestaurant();
        }
        connecterSuperAdmin(serveur);
        table = lireEntier(base.requete(QStringLiteral("SELECT id FROM table_restaurants WHERE numero_table = '1'")).first().texte(u"id"));
        remettreCommande();
        brut = std::make_unique<RejeuBrut>(p);
    }
    void preparerRestaurant()
    {
        // The first 600 products sell at the restaurant: more than the grid's 300.
        base.executer(QStringLiteral("UPDATE produits SET univers_vente = 'restaurant' WHERE id <= 600"));
        base.executer(QStringLiteral("INSERT INTO table_restaurants (numero_table, nom, statut, created_at) SELECT seq, CONCAT('Salle ', "
                                     "1 + seq % 4), 'libre', NOW() FROM seq_1_to_200"));
        base.executer(QStringLiteral("INSERT INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) VALUES "
                                     "('JBENCH', 'MAG001', CURDATE(), 'Ouvert', 'Bench', NOW())"));
        for (qint64 u = serveur; u <= serveur + serveursVoisins; ++u) {
            base.executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (%1, 'Serveur %1', 's%1', 'ac')").arg(u));
            base.executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, user_id, type_caisse, statut, "
                                         "statutMontantTrouveCaisse, statut_verrouillage, journee_id, created_at) VALUES ('SR%1', "
                                         "'%1', %1, 'resto', 'Ouvert', 'confirmer', 'deverrouille', (SELECT id FROM journees LIMIT 1), "
                                         "NOW())")
                              .arg(u));
        }
        // Forty tables held by the other waiters (one current order each, the rest on hold), three lines apiece.
        ServiceCaisseResto s(base);
        for (int t = 2; t <= 41; ++t) {
            const qint64 u = serveur + 1 + (t % serveursVoisins);
            const qint64 id =
                lireEntier(base.requete(QStringLiteral("SELECT id FROM table_restaurants WHERE numero_table = '%1'").arg(t)).first().texte(u"id"));
            ajouterEnTantQue(u, [&] {
                for (const int produit : {t, t + 100, t + 200})
                    s.ajouterProduit(produit, id);
                s.mettreEnAttente(s.commandeCourante().id);
            });
        }
    }
    template <class F> void ajouterEnTantQue(qint64 u, F f)
    {
        connecterSuperAdmin(u);
        f();
        connecterSuperAdmin(serveur);
    }
    // The waiter's order on table 1: ten unsent lines, quantity 1.
    void remettreCommande()
    {
        ServiceCaisseResto s(base);
        if (s.commandeCourante().id)
            s.supprimerCommande();
        for (const int produit : produitsCommande)
            s.ajouterProduit(produit, table);
    }
    // The same server through the relay.
    BaseDonnees& lente()
    {
        if (!relais)
            relais = std::make_unique<BaseParRelais>(p);
        return relais->base();
    }
    // 10 ms each way: a store reaching its server over a WAN.
    BaseDonnees& wan()
    {
        if (!relaisWan)
            relaisWan = std::make_unique<BaseParRelais>(p, 10000);
        return relaisWan->base();
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void rechargerSur(BaseDonnees& base, benchmark::State& etat)
{
    for (auto _ : etat) {
        const EcranCaisseResto::Donnees d = EcranCaisseResto::lire(base);
        benchmark::DoNotOptimize(d.produits.size());
    }
}

void BM_rechargementCaisseResto(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    rechargerSur(f.base, etat);
    const EcranCaisseResto::Donnees d = EcranCaisseResto::lire(f.base);
    etat.counters["tables"] = double(d.tables.size());
    etat.counters["produits"] = double(d.produits.size());
    etat.counters["lignes"] = double(d.commande.lignes.size());
}
BENCHMARK(BM_rechargementCaisseResto)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

void BM_rechargementCaisseRestoConnectorC(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    const Capture sql = f.brut->capturer([&] { EcranCaisseResto::lire(f.base); });
    for (auto _ : etat)
        f.brut->rejouer(sql);
    noterEchanges(etat, sql);
}
BENCHMARK(BM_rechargementCaisseRestoConnectorC)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

void rechargerParRelais(BaseDonnees& lente, benchmark::State& etat)
{
    auto& f = Fixture::instance();
    EcranCaisseResto::lire(lente);
    noterEchanges(etat, capturerRequetes(f.p, [&] { EcranCaisseResto::lire(lente); }));
    rechargerSur(lente, etat);
}

void BM_rechargementCaisseRestoReseau(benchmark::State& etat)
{
    rechargerParRelais(Fixture::instance().lente(), etat);
}
BENCHMARK(BM_rechargementCaisseRestoReseau)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

void BM_rechargementCaisseRestoWan(benchmark::State& etat)
{
    rechargerParRelais(Fixture::instance().wan(), etat);
}
BENCHMARK(BM_rechargementCaisseRestoWan)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

void ajouterSur(BaseDonnees& base, benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceCaisseResto s(base);
    int i = 0;
    for (auto _ : etat)
        s.ajouterProduit(produitsCommande[i++ % 10], f.table);
    f.remettreCommande();
}

void BM_ajouterProduitResto(benchmark::State& etat)
{
    ajouterSur(Fixture::instance().base, etat);
}
BENCHMARK(BM_ajouterProduitResto)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

// The statements of one addition, replayed as sent (each replay raises the same line again).
// Captured on an order that already holds its reduction line, as after the first
// addition: each replay then takes away the line the previous one wrote.
void BM_ajouterProduitRestoConnectorC(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceCaisseResto s(f.base);
    s.ajouterProduit(produitsCommande[4], f.table);
    const Capture sql = f.brut->capturer([&] { s.ajouterProduit(produitsCommande[4], f.table); });
    for (auto _ : etat)
        f.brut->rejouer(sql);
    noterEchanges(etat, sql);
    f.remettreCommande();
}
BENCHMARK(BM_ajouterProduitRestoConnectorC)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

void ajouterParRelais(BaseDonnees& lente, benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceCaisseResto s(lente);
    s.ajouterProduit(produitsCommande[0], f.table);
    noterEchanges(etat, capturerRequetes(f.p, [&] { s.ajouterProduit(produitsCommande[4], f.table); }));
    ajouterSur(lente, etat);
}

void BM_ajouterProduitRestoReseau(benchmark::State& etat)
{
    ajouterParRelais(Fixture::instance().lente(), etat);
}
BENCHMARK(BM_ajouterProduitRestoReseau)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

void BM_ajouterProduitRestoWan(benchmark::State& etat)
{
    ajouterParRelais(Fixture::instance().wan(), etat);
}
BENCHMARK(BM_ajouterProduitRestoWan)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

// The screen as the benchmark drives it: its reload, which only its own load and
// its actions start, made public.
class EcranBanc : public EcranCaisseResto {
public:
    explicit EcranBanc(BaseDonnees& base) : EcranCaisseResto(base, options()) {}
    using EcranCaisseResto::recharger;

private:
    static OptionsEcranCaisseResto options()
    {
        OptionsEcranCaisseResto o;
        o.apercus = false;
        // No timer sends anything while a click is timed.
        o.intervalleRafraichissementMs = o.intervalleVerrouMs = o.intervalleInactiviteMs = 3600000;
        return o;
    }
};

// Runs `clic` and waits until the screen has shown what it reads next.
void attendreAffichage(EcranBanc& ecran, const std::function<void()>& clic)
{
    QEventLoop boucle;
    const auto c = QObject::connect(&ecran, &OngletParametres::charge, &boucle, &QEventLoop::quit);
    clic();
    boucle.exec();
    QObject::disconnect(c);
}

// Times `clic` on the screen through the relay at 10 ms each way; its messages from the server's log.
void chronometrerClic(benchmark::State& etat, double plancher, const std::function<void(EcranBanc&, int)>& clic)
{
    auto& f = Fixture::instance();
    EcranBanc ecran(f.wan());
    if (ecran.chargementsTermines() == 0)
        attendreAffichage(ecran, [] {});
    int i = 0;
    attendreAffichage(ecran, [&] { clic(ecran, i++); });
    noterEchanges(etat, capturerRequetes(f.p, [&] { attendreAffichage(ecran, [&] { clic(ecran, i++); }); }));
    for (auto _ : etat)
        attendreAffichage(ecran, [&] { clic(ecran, i++); });
    etat.counters["plancher"] = plancher;
    f.remettreCommande();
}

// A dish of the grid already on the order, as the waiter taps it again.
void BM_clicAjoutCaisseResto(benchmark::State& etat)
{
    chronometrerClic(etat, 2, [](EcranBanc& ecran, int i) {
        ProduitResto p;
        p.id = produitsCommande[i % 10];
        ecran.ajouterDepuisGrille(p);
    });
}
BENCHMARK(BM_clicAjoutCaisseResto)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

void BM_clicRechargementCaisseResto(benchmark::State& etat)
{
    chronometrerClic(etat, 1, [](EcranBanc& ecran, int) { ecran.recharger(); });
}
BENCHMARK(BM_clicRechargementCaisseResto)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RapportRejeu rapport({{"BM_rechargementCaisseResto", "Rechargement de la caisse restaurant", 60},
                          {"BM_ajouterProduitResto", "Ajout d'un produit (caisse restaurant)", 20},
                          {"BM_rechargementCaisseRestoReseau", "Rechargement de la caisse restaurant, 0,5 ms de réseau", 0},
                          {"BM_ajouterProduitRestoReseau", "Ajout d'un produit (caisse restaurant), 0,5 ms de réseau", 20},
                          {"BM_rechargementCaisseRestoWan", "Rechargement de la caisse restaurant, 10 ms de réseau", 150},
                          {"BM_ajouterProduitRestoWan", "Ajout d'un produit (caisse restaurant), 10 ms de réseau", 60},
                          {"BM_clicAjoutCaisseResto", "Clic d'ajout jusqu'à la commande affichée, 10 ms de réseau", 60},
                          {"BM_clicRechargementCaisseResto", "Rechargement de l'écran jusqu'à l'affichage, 10 ms de réseau", 30}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
