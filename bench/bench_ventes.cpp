// The sales desk's lists on the bench data set: 100,000 products, 1,000,000
// sales, 100,000 customers. Targets: history page and count ≤ 300 ms, ≤ 1 s
// with a search; customer search page ≤ 150 ms; direct-sale product search ≤ 50 ms.
// Each runs once more through a relay that delays each message 0.5 ms each way.
// The validation click drives the direct sale's dialog through the relay at 10 ms
// each way, from "Valider la vente" to the sale shown validated: ≤ 1.5× its floor.
#include "base_bench.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/etat_session.h"
#include "sales/ecrans/ecran_ventes_directes.h"
#include "sales/services/service_clients.h"
#include "sales/services/service_historique_ventes.h"
#include "sales/services/service_ventes_directes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <string>

namespace {

struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;
    std::unique_ptr<BaseParRelais> relais;
    std::unique_ptr<BaseParRelais> relaisWan;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_ventes"));
        recreerBaseBench(base, p);
        connecterSuperAdmin();
        // Generated server-side from the sequence engine: 100,000 products and
        // customers, 1,000,000 sales (one in ten cancelled).
        base.executer(QStringLiteral("INSERT INTO produits (codebarre, libelle, statut, prixdeventettc, quantitestock) "
                                     "SELECT 1000000000 + seq, CONCAT(IF(seq % 97 = 0, 'savon ', 'divers '), seq), 'ac', 590, 100 "
                                     "FROM seq_1_to_100000"));
        base.executer(QStringLiteral("INSERT INTO clients (nom, codeClient, telephone, created_at) SELECT CONCAT('Client ', seq), "
                                     "CONCAT('CLT-', LPAD(seq, 6, '0')), CONCAT('07', seq), NOW() - INTERVAL seq MINUTE FROM seq_1_to_100000"));
        const int parLot = tailleBench(100000, 3000);
        for (int lot = 0; lot < 10; ++lot)
            base.executer(QStringLiteral("INSERT INTO ventes (numvente, numTicket, statut, user_id, client_id, totalVente, modePaiement, "
                                         "dateValidation, created_at) SELECT CONCAT('VC', LPAD(seq, 8, '0')), CONCAT('T', seq), "
                                         "IF(seq % 10 = 0, 'vente annulée', 'valide'), 1, 1 + seq % 100000, 1000, 'Espece', "
                                         "'2026-01-01' + INTERVAL (seq % 365) DAY, '2026-01-01' + INTERVAL seq SECOND "
                                         "FROM seq_%1_to_%2")
                              .arg(lot * parLot + 1)
                              .arg((lot + 1) * parLot));
        // An open fiscal year, so that a validated sale is posted as in a store.
        base.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) VALUES "
                                     "('Exercice', MAKEDATE(YEAR(CURDATE()), 1), LAST_DAY(MAKEDATE(YEAR(CURDATE()), 360)), 0, NOW())"));
        for (const char* t : {"produits", "clients", "ventes"})
            base.executer(QStringLiteral("ANALYZE TABLE ") + QString::fromLatin1(t));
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

// Each list of the desk: run on the direct connection, then through the relay
// with the number of statements it sends.
const std::pair<const char*, std::function<void(BaseDonnees&)>> listes[] = {
    {"BM_historiquePage", [](BaseDonnees& b) { benchmark::DoNotOptimize(ServiceHistoriqueVentes(b).listerVentes(false, 3, QString()).total); }},
    {"BM_historiqueRecherche",
     [](BaseDonnees& b) { benchmark::DoNotOptimize(ServiceHistoriqueVentes(b).listerVentes(true, 0, QStringLiteral("2026-03")).total); }},
    {"BM_clientsRecherche", [](BaseDonnees& b) { benchmark::DoNotOptimize(ServiceClients(b).listerClients(20, 0, QStringLiteral("CLT-0012")).total); }},
    {"BM_produitsVenteDirecte",
     [](BaseDonnees& b) { benchmark::DoNotOptimize(ServiceVentesDirectes(b).rechercherProduits(QStringLiteral("savon")).size()); }}};

// A direct sale of five products, the `n`th set, as the desk writes it (on the direct connection).
qint64 venteDeCinqLignes(int n)
{
    BaseDonnees& b = Fixture::instance().base;
    ServiceVentesDirectes s(b);
    // The products in id order: a cluster node does not hand out consecutive ids.
    static const QList<qint64> produits = [&] {
        QList<qint64> ids;
        for (const Ligne& l : b.requete(QStringLiteral("SELECT id FROM produits ORDER BY id LIMIT 100000")))
            ids << lireEntier(l.texte(u"id"));
        return ids;
    }();
    const qint64 v = s.creerVenteDirecte(std::nullopt, QString(), QString(), QStringLiteral("2026-03-05"));
    for (int k = 0; k < 5; ++k)
        s.ajouterProduit(v, produits.at((n * 5 + k) % produits.size()));
    return v;
}

// Runs `action` and waits for the dialog's next load.
void attendreCharge(DialogueVenteDirecte& d, const std::function<void()>& action)
{
    QEventLoop boucle;
    const auto c = QObject::connect(&d, &DialogueVenteDirecte::charge, &boucle, &QEventLoop::quit);
    action();
    boucle.exec();
    QObject::disconnect(c);
}

// From "Valider la vente" (cash, enough given) to the sale shown validated; the dialog is opened and loaded beforehand.
void BM_clicValidationVenteDirecte(benchmark::State& etat)
{
    Fixture& f = Fixture::instance();
    int n = 0;
    const auto clic = [&](const std::function<void(DialogueVenteDirecte&)>& chronometre) {
        DialogueVenteDirecte d(f.wan(), venteDeCinqLignes(n++));
        attendreCharge(d, [] {});
        chronometre(d);
    };
    const PaiementDirect paiement{false, QStringLiteral("Espece"), {}, 1000000};
    clic([&](DialogueVenteDirecte& d) {
        noterEchanges(etat, capturerRequetes(f.p, [&] { attendreCharge(d, [&] { d.valider(paiement); }); }));
    });
    for (auto _ : etat)
        clic([&](DialogueVenteDirecte& d) {
            QElapsedTimer t;
            t.start();
            attendreCharge(d, [&] { d.valider(paiement); });
            etat.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        });
    etat.counters["plancher"] = 4;
}
BENCHMARK(BM_clicValidationVenteDirecte)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto& [nom, liste] : listes) {
        benchmark::RegisterBenchmark(nom, [liste = liste](benchmark::State& etat) {
            BaseDonnees& b = Fixture::instance().base;
            for (auto _ : etat)
                liste(b);
        })->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0));
        benchmark::RegisterBenchmark((std::string(nom) + "Reseau").c_str(), [liste = liste](benchmark::State& etat) {
            Fixture& f = Fixture::instance();
            BaseDonnees& b = f.lente();
            liste(b);
            noterEchanges(etat, capturerRequetes(f.p, [&] { liste(b); }));
            for (auto _ : etat)
                liste(b);
        })->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0))->UseRealTime();
    }
    RapportRejeu rapport({{"BM_historiquePage", "Historique des ventes, une page et son total", 300},
                          {"BM_historiqueRecherche", "Historique des ventes avec une recherche", 1000},
                          {"BM_clientsRecherche", "Recherche de clients, une page", 150},
                          {"BM_produitsVenteDirecte", "Recherche de produits (vente directe)", 50},
                          // 1.5 × its floor of four messages at 20 ms.
                          {"BM_clicValidationVenteDirecte", "Validation d'une vente directe de 5 lignes jusqu'à l'affichage, 10 ms de réseau", 120}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
