// The till on 100,000 generated products and 1,000,000 past sales: a barcode
// scan up to its cart line with the promotion pass, and the validation of a
// 10-line cash sale, and a scan of a menu of five components. Each is set against the very statements it sent,
// captured from the server's general log and replayed raw through Connector/C
// on as many connections as it used; then once more through a relay that delays each
// message 0.5 ms each way, and 10 ms each way. Targets: ≤ 15 ms and ≤ 60 ms on loopback, each ≤ 3×
// raw; ≤ 20 ms and ≤ 60 ms through the relay; ≤ 60 ms and ≤ 300 ms at 10 ms each way. A scan by a seller
// with 400 cancelled carts while another seller's validation holds his cart: ≤ 15 ms, as any scan.
// A chain of three stores of four tills each, each store selling its own products, each till on its store's node
// (the nodes of CORVELLE_TEST_NOEUDS, the nodes' account files separated by ':', when it is set): a sale's two scans
// and its cash validation; target ≤ 0.1 transaction replayed per sale on three nodes.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "generateur_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr qint64 vendeurScan = 901;
constexpr qint64 vendeurVente = 902;
constexpr qint64 vendeurMenu = 903;
// Eight tills selling at once, each with its own seller, session and pool.
constexpr int caisses = 8;
constexpr qint64 premierVendeurCaisses = 911;
const QString codeMenu = QStringLiteral("MENU5");

// Ten products that meet the generated promotions: category reductions, lots, free units, a rule, a carton.
const int produitsVente[] = {7, 8, 101, 111, 1001, 2000, 11, 12, 20, 33};

struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;
    std::unique_ptr<RejeuBrut> brut;
    std::unique_ptr<BaseParRelais> relais;
    std::unique_ptr<BaseParRelais> relaisWan;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_caisse"));
        ParametresConnexion serveur = p;
        serveur.database.clear();
        // CORVELLE_BENCH_GARDER=1 keeps the data of a previous run (the generation takes minutes).
        const bool garder = qEnvironmentVariable("CORVELLE_BENCH_GARDER") == QLatin1String("1")
                            && !ConnexionUnique(serveur).executer(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                                                                 "table_schema = 'bench_caisse' AND table_name = "
                                                                                 "'instantane_ventes'"))
                                    .lignes.isEmpty();
        if (garder) {
            base.connecter(p);
            connecterSuperAdmin(vendeurScan);
            base.executer(QStringLiteral("DELETE d FROM ventedetailtemps d JOIN ventes v ON v.id = d.vente_id WHERE v.statut = 'encours'"));
            base.executer(QStringLiteral("DELETE FROM ventes WHERE statut = 'encours'"));
            connecterBrut();
            return;
        }
        recreerBaseBench(base, p);
        connecterSuperAdmin(vendeurScan);
        std::fprintf(stderr, "Génération des données de caisse…\n");
        genererDonneesCaisse(base);
        for (const qint64 v : {vendeurScan, vendeurVente})
            base.executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (%1, 'Vendeur %1', 'v%1', 'ac')").arg(v));
        base.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) VALUES "
                                     "('Exercice', MAKEDATE(YEAR(CURDATE()), 1), LAST_DAY(MAKEDATE(YEAR(CURDATE()), 360)), 0, NOW())"));
        base.executer(QStringLiteral("INSERT INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) VALUES "
                                     "('JBENCH', 'MAG001', CURDATE(), 'Ouvert', 'Bench', NOW())"));
        for (const qint64 v : {vendeurScan, vendeurVente})
            base.executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse, "
                                         "journee_id) VALUES ('S%1', '%1', 'caisse', 'Ouvert', 'confirmer', (SELECT id FROM journees "
                                         "LIMIT 1))")
                              .arg(v));
        connecterBrut();
    }
    void connecterBrut()
    {
        preparerMenu();
        preparerCaisses();
        brut = std::make_unique<RejeuBrut>(p);
    }
    void preparerCaisses()
    {
        for (qint64 v = premierVendeurCaisses; v < premierVendeurCaisses + caisses; ++v) {
            base.executer(QStringLiteral("INSERT IGNORE INTO users (id, name, username, statut) VALUES (%1, 'Caisse %1', 'c%1', 'ac')").arg(v));
            if (base.requete(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = '%1' AND statut = 'Ouvert'").arg(v)).isEmpty())
                base.executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse, "
                                             "journee_id) VALUES ('S%1', '%1', 'caisse', 'Ouvert', 'confirmer', (SELECT id FROM journees "
                                             "LIMIT 1))")
                                  .arg(v));
            base.executer(QStringLiteral("DELETE d FROM ventedetailtemps d JOIN ventes x ON x.id = d.vente_id WHERE x.user_id = %1 AND "
                                         "x.statut = 'encours'")
                              .arg(v));
            base.executer(QStringLiteral("DELETE FROM ventes WHERE user_id = %1 AND statut = 'encours'").arg(v));
        }
    }
    // A menu priced from its five components, checked and priced through them at each scan; kept between runs.
    void preparerMenu()
    {
        base.executer(QStringLiteral("INSERT IGNORE INTO users (id, name, username, statut) VALUES (%1, 'Vendeur %1', 'v%1', 'ac')")
                          .arg(vendeurMenu));
        base.executer(QStringLiteral("INSERT IGNORE INTO produits (codebarre, libelle, type_produit, statut, prixdeventettc, "
                                     "quantitestock, tva, gestion_stock) VALUES (:c, 'Menu cinq', 'Menu', 'ac', 0, 0, 18, 1)"),
                      {{"c", codeMenu}});
        base.executer(QStringLiteral("INSERT IGNORE INTO compositions (parent_id, enfant_id, quantite) SELECT m.id, p.id, 1 FROM "
                                     "produits m JOIN produits p ON p.codebarre IN (:a, :b, :c, :d, :e) WHERE m.codebarre = :m"),
                      {{"a", codeBarreGenere(41)}, {"b", codeBarreGenere(42)}, {"c", codeBarreGenere(43)},
                       {"d", codeBarreGenere(44)}, {"e", codeBarreGenere(45)}, {"m", codeMenu}});
    }
    // The same server through the relay: 0.5 ms each way, or 10 ms (a store reaching its server over a WAN).
    BaseDonnees& lente()
    {
        if (!relais)
            relais = std::make_unique<BaseParRelais>(p);
        return relais->base();
    }
    BaseDonnees& wan()
    {
        if (!relaisWan)
            relaisWan = std::make_unique<BaseParRelais>(p, 10000);
        return relaisWan->base();
    }
    // For the seller of the calling thread's workstation (PosteBench).
    void ajouter(int produit) { ajouter(base, produit); }
    void ajouter(BaseDonnees& b, int produit)
    {
        ServicePanierCaisse(b).ajouterProduit(std::nullopt, codeBarreGenere(produit), {}, std::nullopt, std::nullopt, std::nullopt);
    }
    // A fresh open sale of ten lines for the validation.
    QString preparerVente()
    {
        const PosteBench poste(vendeurVente);
        for (const int id : produitsVente)
            ajouter(id);
        return base.requete(QStringLiteral("SELECT CAST(CEIL(totalVente) AS UNSIGNED) AS t FROM ventes WHERE user_id = %1 AND "
                                           "statut = 'encours'")
                                .arg(vendeurVente))
            .first()
            .texte(u"t");
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void BM_scanCodeBarre(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    for (const int id : produitsVente)
        f.ajouter(id);
    int i = 0;
    for (auto _ : etat)
        f.ajouter(produitsVente[i++ % 10]);
    etat.counters["lignes"] = 10;
}
BENCHMARK(BM_scanCodeBarre)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

// A seller with a year of cancelled carts (400, still 'encours' with their deletion date) scans while another seller's
// open cart is held by his validation, on another connection: the scan locks none of the other seller's rows.
void BM_scanPendantLaValidationDUnAutre(benchmark::State& etat)
{
    constexpr qint64 vendeur = 905;
    auto& f = Fixture::instance();
    f.base.executer(QStringLiteral("INSERT IGNORE INTO users (id, name, username, statut) VALUES (%1, 'Caissier %1', 'k%1', 'ac')")
                        .arg(vendeur));
    if (f.base.requete(QStringLiteral("SELECT 1 FROM ventes WHERE user_id = %1 AND deleted_at IS NOT NULL LIMIT 1").arg(vendeur)).isEmpty()) {
        f.base.executer(QStringLiteral("INSERT INTO ventes (numvente, user_id, type_caisse, statut, totalVente, created_at, updated_at, "
                                       "deleted_at) WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                       "SELECT CONCAT('AN%1-', i), %1, 'caisse', 'encours', 1000, NOW() - INTERVAL i HOUR, NOW() - "
                                       "INTERVAL i HOUR, NOW() - INTERVAL i HOUR FROM n")
                            .arg(vendeur));
        f.base.executer(QStringLiteral("ANALYZE TABLE ventes"));
    }
    f.preparerVente();
    const PosteBench poste(vendeur);
    for (const int id : produitsVente)
        f.ajouter(id);
    // The other seller's validation holds his open cart for the whole measure, locked by its id as the validation locks it.
    ConnexionUnique autre(f.p);
    const Lignes panier = autre.executer(QStringLiteral("SELECT id FROM ventes WHERE user_id = %1 AND statut = 'encours' AND deleted_at IS NULL")
                                             .arg(vendeurVente))
                              .lignes;
    if (panier.size() != 1) {
        etat.SkipWithError("le panier de l'autre vendeur n'est pas unique");
        return;
    }
    autre.executer(QStringLiteral("START TRANSACTION"));
    autre.executer(QStringLiteral("SELECT id FROM ventes WHERE id = :id FOR UPDATE"), {{"id", panier.first().texte(u"id")}});
    int i = 0;
    for (auto _ : etat)
        f.ajouter(produitsVente[i++ % 10]);
    autre.executer(QStringLiteral("ROLLBACK"));
    etat.counters["paniers_annules"] = 400;
}
BENCHMARK(BM_scanPendantLaValidationDUnAutre)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

// The statements of one scan, replayed as sent.
void BM_scanCodeBarreConnectorC(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    const Capture sql = f.brut->capturer([&] { f.ajouter(produitsVente[3]); });
    for (auto _ : etat)
        f.brut->rejouer(sql);
    noterEchanges(etat, sql);
}
BENCHMARK(BM_scanCodeBarreConnectorC)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

// A menu of five components scanned again and again on one cart line.
void BM_scanMenu5Composants(benchmark::State& etat)
{
    const PosteBench poste(vendeurMenu);
    auto& f = Fixture::instance();
    for (auto _ : etat)
        ServicePanierCaisse(f.base).ajouterProduit(std::nullopt, codeMenu, {}, std::nullopt, std::nullopt, std::nullopt);
    etat.counters["composants"] = 5;
}
BENCHMARK(BM_scanMenu5Composants)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

void BM_scanMenu5ComposantsConnectorC(benchmark::State& etat)
{
    const PosteBench poste(vendeurMenu);
    auto& f = Fixture::instance();
    const Capture sql = f.brut->capturer([&] {
        ServicePanierCaisse(f.base).ajouterProduit(std::nullopt, codeMenu, {}, std::nullopt, std::nullopt, std::nullopt);
    });
    for (auto _ : etat)
        f.brut->rejouer(sql);
    noterEchanges(etat, sql);
}
BENCHMARK(BM_scanMenu5ComposantsConnectorC)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

// The same scans through the relay.
void scannerSur(BaseDonnees& lente, benchmark::State& etat)
{
    auto& f = Fixture::instance();
    f.ajouter(lente, produitsVente[0]);
    noterEchanges(etat, capturerRequetes(f.p, [&] { f.ajouter(lente, produitsVente[3]); }));
    int i = 0;
    for (auto _ : etat)
        f.ajouter(lente, produitsVente[i++ % 10]);
}

void BM_scanCodeBarreReseau(benchmark::State& etat)
{
    scannerSur(Fixture::instance().lente(), etat);
}
BENCHMARK(BM_scanCodeBarreReseau)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

void BM_scanCodeBarreWan(benchmark::State& etat)
{
    scannerSur(Fixture::instance().wan(), etat);
}
BENCHMARK(BM_scanCodeBarreWan)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

// A till idle between customers: the first scan after 11 s without a statement, at 10 ms each way.
void BM_scanCodeBarreWanApresPause(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    BaseDonnees& wan = f.wan();
    f.ajouter(wan, produitsVente[0]);
    int i = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        std::this_thread::sleep_for(std::chrono::seconds(11));
        etat.ResumeTiming();
        f.ajouter(wan, produitsVente[i++ % 10]);
    }
}
BENCHMARK(BM_scanCodeBarreWanApresPause)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3))->UseRealTime();

void validerSur(BaseDonnees& base, benchmark::State& etat)
{
    const PosteBench poste(vendeurVente);
    auto& f = Fixture::instance();
    ServiceValidationVenteCaisse validation(base);
    for (auto _ : etat) {
        etat.PauseTiming();
        const QString montant = f.preparerVente();
        etat.ResumeTiming();
        validation.validerVente(std::nullopt, montant, QStringLiteral("Espece"), {});
    }
}

void BM_validationVente10Lignes(benchmark::State& etat)
{
    validerSur(Fixture::instance().base, etat);
}
BENCHMARK(BM_validationVente10Lignes)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0));

// The statements of one validation on the same open sale each time, committed as
// the service commits them; what each replay changed is put back between replays.
void BM_validationVente10LignesConnectorC(benchmark::State& etat)
{
    const PosteBench poste(vendeurVente);
    auto& f = Fixture::instance();
    const QString montant = f.preparerVente();
    const QString vente = f.base.requete(QStringLiteral("SELECT id FROM ventes WHERE user_id = %1 AND statut = 'encours'").arg(vendeurVente))
                              .first()
                              .texte(u"id");
    QStringList produits;
    for (const Ligne& l : f.base.requete(QStringLiteral("SELECT DISTINCT produit_id FROM ventedetailtemps WHERE produit_id IS NOT NULL AND vente_id = ") + vente))
        produits << l.texte(u"produit_id");
    const QString dansLaVente = QStringLiteral("produit_id IN (%1)").arg(produits.join(u','));
    // The sale's rows, and those of the day and of its products in the figures kept beside the sales.
    const QList<std::pair<QString, QString>> copies = copiesPourRejeu(
        f.base, {{QStringLiteral("ventes"), QStringLiteral("id = ") + vente},
                 {QStringLiteral("ventedetailtemps"), QStringLiteral("vente_id = ") + vente},
                 {QStringLiteral("produits"), QStringLiteral("id IN (%1)").arg(produits.join(u','))},
                 {QStringLiteral("ventes_totaux_parts"), QStringLiteral("vente_id = ") + vente},
                 {QStringLiteral("ventes_produits_parts"), QStringLiteral("vente_id = ") + vente},
                 {QStringLiteral("ventes_totaux_jours_noeuds"), QStringLiteral("jour = CURDATE()")},
                 {QStringLiteral("ventes_produits_jours_noeuds"), QStringLiteral("jour = CURDATE() AND ") + dansLaVente},
                 {QStringLiteral("produits_dernieres_ventes_noeuds"), dansLaVente}});
    Instantane avant(f.base, copies);
    ServiceValidationVenteCaisse validation(f.base);
    // A till of its own for the capture: the snapshot may take longer than the seller's rights are trusted.
    const Capture sql = f.brut->capturer([&] {
        const PosteBench vendeur(vendeurVente);
        validation.validerVente(std::nullopt, montant, QStringLiteral("Espece"), {});
    });
    // The last replay stays: the sale ends validated, as after the service.
    for (auto _ : etat) {
        etat.PauseTiming();
        avant.restaurer();
        etat.ResumeTiming();
        f.brut->rejouer(sql);
    }
    noterEchanges(etat, sql);
    // The lines' counter has given every number the replays wrote: the next validation takes a new one.
    const Lignes c = f.base.requete(QStringLiteral("SELECT (SELECT valeur FROM compteurs_documents WHERE table_numerotee = 'ventedetails' "
                                                   "AND cle = 'MAG001|VTD') AS compteur, (SELECT CAST(SUBSTRING(numero, 4) AS UNSIGNED) FROM "
                                                   "ventedetails WHERE code_magasin = 'MAG001' AND numero LIKE 'VTD%' ORDER BY numero DESC "
                                                   "LIMIT 1) AS dernier"));
    if (lireEntier(c.first().texte(u"compteur")) < lireEntier(c.first().texte(u"dernier")))
        etat.SkipWithError(QStringLiteral("Le compteur des lignes (%1) est resté derrière VTD%2.")
                               .arg(c.first().texte(u"compteur"), c.first().texte(u"dernier"))
                               .toStdString()
                               .c_str());
}
BENCHMARK(BM_validationVente10LignesConnectorC)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(40));

// The same validations through the relay.
void validerParRelais(BaseDonnees& lente, benchmark::State& etat)
{
    const PosteBench poste(vendeurVente);
    auto& f = Fixture::instance();
    ServiceValidationVenteCaisse validation(lente);
    validation.validerVente(std::nullopt, f.preparerVente(), QStringLiteral("Espece"), {});
    const QString montant = f.preparerVente();
    noterEchanges(etat,
                  capturerRequetes(f.p, [&] { validation.validerVente(std::nullopt, montant, QStringLiteral("Espece"), {}); }));
    validerSur(lente, etat);
}

void BM_validationVente10LignesReseau(benchmark::State& etat)
{
    validerParRelais(Fixture::instance().lente(), etat);
}
BENCHMARK(BM_validationVente10LignesReseau)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

void BM_validationVente10LignesWan(benchmark::State& etat)
{
    validerParRelais(Fixture::instance().wan(), etat);
}
BENCHMARK(BM_validationVente10LignesWan)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseRealTime();

// Eight tills at once on the same ten products: a scan, and a 10-line cash validation (its cart made untimed), each
// till on its own pool. The time is one till's, while the others sell.
void huitCaisses(benchmark::State& etat, bool valider)
{
    auto& f = Fixture::instance();
    const qint64 vendeur = premierVendeurCaisses + etat.thread_index();
    const PosteBench poste(vendeur);
    BaseDonnees base;
    base.connecter(f.p);
    ServiceValidationVenteCaisse validation(base);
    int i = etat.thread_index();
    int refusees = 0;
    for (auto _ : etat) {
        try {
            if (!valider) {
                f.ajouter(base, produitsVente[i++ % 10]);
                continue;
            }
            etat.PauseTiming();
            for (const int id : produitsVente)
                f.ajouter(base, id);
            etat.ResumeTiming();
            validation.validerVente(std::nullopt, QStringLiteral("1000000"), QStringLiteral("Espece"), {});
        } catch (const std::exception&) {
            ++refusees;
        }
    }
    etat.counters["refusees"] = benchmark::Counter(refusees, benchmark::Counter::kAvgThreads);
    base.deconnecter();
}

void BM_huitCaissesScan(benchmark::State& etat)
{
    huitCaisses(etat, false);
}
BENCHMARK(BM_huitCaissesScan)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->Threads(caisses)->UseRealTime();

void BM_huitCaissesValidation(benchmark::State& etat)
{
    huitCaisses(etat, true);
}
BENCHMARK(BM_huitCaissesValidation)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->Threads(caisses)->UseRealTime();

// The chain: its own small database, stores MAG001 to MAG003 with 50 products each, four sellers a store (301 to 304
// in the first, and so on: a store's staff is created together) each with his session open in his store, the fiscal
// year open. Till i works in store i % 3 + 1.
inline qint64 vendeurChaine(int caisse) { return 301 + (caisse % 3) * 4 + caisse / 3; }
constexpr int magasinsChaine = 3;
constexpr int caissesChaine = 12;
struct Chaine {
    ParametresConnexion p = compteBench(QStringLiteral("bench_chaine"));
    BaseDonnees base;
    QList<ParametresConnexion> noeuds;
    std::atomic<qint64> ventes{0}, refusees{0}, rejeuxAvant{0}, rejeux{0};

    Chaine()
    {
        recreerBaseBench(base, p);
        connecterSuperAdmin(base, 1);
        base.executer(QStringLiteral("INSERT INTO magasins (codeMagasin, NomMagasin, statut, gestionStock) SELECT CONCAT('MAG00', "
                                     "seq), CONCAT('Magasin ', seq), 'ac', 1 FROM seq_1_to_3 WHERE NOT EXISTS (SELECT 1 FROM "
                                     "magasins m WHERE m.codeMagasin = CONCAT('MAG00', seq))"));
        base.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) VALUES "
                                     "('Exercice', MAKEDATE(YEAR(CURDATE()), 1), LAST_DAY(MAKEDATE(YEAR(CURDATE()), 360)), 0, NOW())"));
        base.executer(QStringLiteral("INSERT INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) VALUES "
                                     "('JCHAINE', 'MAG001', CURDATE(), 'Ouvert', 'Bench', NOW())"));
        base.executer(QStringLiteral("INSERT INTO produits (codebarre, libelle, statut, prixdeventettc, prixachatttc, quantitestock, tva, "
                                     "gestion_stock) SELECT CONCAT('CH', m.seq, '-', p.seq), CONCAT('Article ', m.seq, '-', p.seq), 'ac', "
                                     "500, 300, 1000000, 18, 1 FROM seq_1_to_3 m JOIN seq_1_to_50 p"));
        for (int c = 0; c < caissesChaine; ++c) {
            base.executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (%1, 'Caisse %1', 'c%1', 'ac')")
                              .arg(vendeurChaine(c)));
            base.executer(QStringLiteral("INSERT INTO sessionventes (code_magasin, numero, vendeur, type_caisse, statut, "
                                         "statutMontantTrouveCaisse, journee_id) VALUES ('MAG00%1', 'S%2', '%2', 'caisse', 'Ouvert', "
                                         "'confirmer', (SELECT id FROM journees LIMIT 1))")
                              .arg(c % magasinsChaine + 1)
                              .arg(vendeurChaine(c)));
        }
        noeuds = noeudsBench(p);
    }
    static Chaine& instance()
    {
        static Chaine c;
        creee = &c;
        return c;
    }
    // Null until a benchmark built it.
    static inline Chaine* creee = nullptr;
};

// One sale per iteration at each till: two products of its store scanned, then validated in cash. The time is a
// sale's, while the eleven other tills sell.
void BM_chaineTroisMagasinsQuatreCaisses(benchmark::State& etat)
{
    Chaine& ch = Chaine::instance();
    const int c = etat.thread_index();
    const qint64 vendeur = vendeurChaine(c);
    const int magasin = c % magasinsChaine + 1;
    BaseDonnees b;
    b.connecter(ch.noeuds.at(magasin % ch.noeuds.size()));
    const PosteBench poste(vendeur);
    ServicePanierCaisse panier(b);
    ServiceValidationVenteCaisse validation(b);
    // The till's node has the session written through the first one.
    for (int i = 0; i < 200 && b.requete(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = :v"), {{"v", QString::number(vendeur)}})
                                   .isEmpty();
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (c == 0)
        ch.rejeuxAvant = nombreTransactionsRejouees();
    int k = c;
    for (auto _ : etat) {
        try {
            for (const int produit : {k % 50 + 1, (k + 7) % 50 + 1})
                panier.ajouterProduit(std::nullopt, QStringLiteral("CH%1-%2").arg(magasin).arg(produit), {}, std::nullopt, std::nullopt,
                                      std::nullopt);
            validation.validerVente(std::nullopt, QStringLiteral("1000"), QStringLiteral("Espece"), {});
            ++ch.ventes;
        } catch (const std::exception& e) {
            if (++ch.refusees == 1)
                std::fprintf(stderr, "Caisse %lld : %s\n", static_cast<long long>(vendeur), e.what());
            try {
                if (const VenteOuverte v = panier.chargerVenteOuverte(); v.id)
                    panier.annulerVente(v.id);
            } catch (...) {
            }
        }
        ++k;
    }
    // The loop's end is a barrier: every till is done here.
    if (c == 0)
        ch.rejeux += nombreTransactionsRejouees() - ch.rejeuxAvant;
    b.deconnecter();
}
BENCHMARK(BM_chaineTroisMagasinsQuatreCaisses)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(100))->Threads(caissesChaine)->UseRealTime();

// One statement through the relay: what a round trip costs on this machine as it is loaded now.
void BM_allerRetourReseau(benchmark::State& etat)
{
    BaseDonnees& lente = Fixture::instance().lente();
    for (auto _ : etat)
        benchmark::DoNotOptimize(lente.requete(QStringLiteral("SELECT 1 AS u")));
}
BENCHMARK(BM_allerRetourReseau)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0))->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RapportRejeu rapport({{"BM_scanCodeBarre", "Scan d'un code-barres", 15},
                          {"BM_scanPendantLaValidationDUnAutre", "Scan d'un vendeur aux 400 paniers annulés pendant la validation "
                                                                 "d'un autre", 15},
                          {"BM_validationVente10Lignes", "Validation d'une vente de 10 lignes", 60},
                          {"BM_scanCodeBarreReseau", "Scan d'un code-barres, 0,5 ms de réseau", 20},
                          {"BM_validationVente10LignesReseau", "Validation de 10 lignes, 0,5 ms de réseau", 60},
                          {"BM_scanCodeBarreWan", "Scan d'un code-barres, 10 ms de réseau", 60},
                          {"BM_scanCodeBarreWanApresPause", "Scan d'un code-barres après 11 s sans activité, 10 ms de réseau", 60},
                          {"BM_validationVente10LignesWan", "Validation de 10 lignes, 10 ms de réseau", 300},
                          {"BM_allerRetourReseau", "Un aller-retour par le relais (SELECT 1)", 0},
                          {"BM_huitCaissesScan", "Huit caisses : un scan", 0},
                          {"BM_huitCaissesValidation", "Huit caisses : une validation de 10 lignes", 0},
                          {"BM_chaineTroisMagasinsQuatreCaisses",
                           "Chaîne de trois magasins de quatre caisses : une vente (deux scans et sa validation)", 0}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    if (const Chaine* ch = Chaine::creee)
        std::printf("Chaîne de %d magasins × %d caisses sur %lld noeud(s) : %.3f transaction rejouée par vente (%lld rejouées, "
                    "%lld ventes, %lld refusées ; cible <= 0,1 sur 3 noeuds)\n",
                    magasinsChaine, caissesChaine / magasinsChaine, static_cast<long long>(ch->noeuds.size()),
                    double(ch->rejeux) / double(std::max<qint64>(ch->ventes, 1)), static_cast<long long>(ch->rejeux.load()),
                    static_cast<long long>(ch->ventes.load()), static_cast<long long>(ch->refusees.load()));
    benchmark::Shutdown();
    return rapport.codeSortie();
}
