// The dashboards on the till engine's data set: 100,000 products and
// 1,000,000 validated sales of the last year, one line each, with cancelled
// and credit sales, open and closed sessions, batches, an inventory, objectives
// and budgets. Targets: the home dashboard's three loads started together, as
// the screen starts them, to the last result, <= 300 ms; the decision
// dashboard and the accounting dashboard's load <= 500 ms, with the open fiscal
// year of the calendar year and the sales posted in it. With CORVELLE_BENCH_CAISSES=n, n tills sell two-line
// cash sales all along, spread over the nodes of CORVELLE_TEST_NOEUDS (the
// nodes' account files, separated by ':') when it is set.
#include "base_bench.h"
#include "accounting/services/service_tableau_bord_comptable.h"
#include "core/donnees/outils_service.h"
#include "core/session/etat_session.h"
#include "dashboards/services/service_recommandations.h"
#include "dashboards/services/service_tableau_bord.h"
#include "dashboards/services/service_tableau_decisionnel.h"
#include "generateur_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <atomic>
#include <chrono>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_tableaux_bord"));
    BaseDonnees base;

    Fixture()
    {
        // The data set's statements, on a busy machine, take longer than a till's.
        p.delaiLectureS = 1800;
        // CORVELLE_BENCH_GARDER=1 keeps the data of a previous run that got as far as its postings.
        if (qEnvironmentVariable("CORVELLE_BENCH_GARDER") == QLatin1String("1") && donneesGardees()) {
            base.connecter(p);
            preparer();
            return;
        }
        recreerBaseBench(base, p);
        genererDonneesCaisse(base);
        // What a year of tills leaves besides valid cash sales.
        base.executer(QStringLiteral("UPDATE produits SET statut = IF(id % 10 = 0, 'in', 'ac'), quantitestock = id % 50, quantitealerte = 5"));
        base.executer(QStringLiteral("UPDATE ventes SET statut = 'annulee' WHERE id % 50 = 0"));
        base.executer(QStringLiteral("UPDATE ventes SET modePaiement = 'Credit', montant_paye = IF(id % 40 = 0, totalVente, 0) WHERE id % 20 = 0"));
        base.executer(QStringLiteral("INSERT INTO users (id, name, username, statut) SELECT 100 + seq, CONCAT('Vendeur ', seq), "
                                     "CONCAT('vendeur', seq), 'ac' FROM seq_1_to_8"));
        base.executer(QStringLiteral("INSERT INTO sessionventes (vendeur, statut, ecart, dateHeureFermeture) SELECT 101 + seq % 8, "
                                     "'Fermer', IF(seq % 3 = 0, -2500, 1000), NOW() - INTERVAL (seq % 40) DAY FROM seq_1_to_240"));
        base.executer(QStringLiteral("INSERT INTO sessionventes (vendeur, statut) VALUES ('101', 'Ouvert'), ('102', 'Ouvert')"));
        base.executer(QStringLiteral("UPDATE ventes SET session_id = (SELECT MIN(id) FROM sessionventes WHERE statut = 'Ouvert') "
                                     "WHERE dateValidation >= CURDATE()"));
        base.executer(QStringLiteral("INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste) SELECT seq * 50, 'valide', "
                                     "CURDATE() + INTERVAL CAST(seq % 90 AS SIGNED) - 10 DAY, seq % 7 FROM seq_1_to_2000"));
        base.executer(QStringLiteral("INSERT INTO inventaires (statut, dateValidation) VALUES ('valide', NOW() - INTERVAL 50 DAY)"));
        base.executer(QStringLiteral("INSERT INTO objectifs (libelle, type, periode, annee, mois, montant_objectif, seuil_alerte, statut) "
                                     "SELECT CONCAT('Objectif ', seq), 'vente', 'mensuel', YEAR(CURDATE() - INTERVAL seq MONTH), "
                                     "MONTH(CURDATE() - INTERVAL seq MONTH), 20000000, 80, 'actif' FROM seq_0_to_12"));
        base.executer(QStringLiteral("INSERT INTO budgets (libelle, type, periodicite, annee, mois, montant_prevu) SELECT CONCAT('Budget ', seq), "
                                     "'ventes', 'mensuel', YEAR(CURDATE() - INTERVAL seq MONTH), MONTH(CURDATE() - INTERVAL seq MONTH), 25000000 "
                                     "FROM seq_0_to_12"));
        // The fiscal year every database has, and each valid sale of it posted
        // as the till posts it: cash or bank, revenue, collected VAT.
        base.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) VALUES "
                                     "('Exercice', MAKEDATE(YEAR(CURDATE()), 1), LAST_DAY(MAKEDATE(YEAR(CURDATE()), 360)), 0, NOW())"));
        for (int tranche = 0; tranche < 10; ++tranche)
            base.executer(QStringLiteral(
                              "INSERT INTO ecritures_comptables (code_societe, journal_id, numero_piece, date_ecriture, libelle, plan_comptable_id, "
                              "sens, montant, reference_type, reference_id, exercice_id, is_valide, created_at, updated_at) SELECT 'SOC001', "
                              "(SELECT id FROM journaux WHERE code = 'VE'), CONCAT('VE-', v.id), DATE(v.dateValidation), CONCAT('Vente ', v.numvente), "
                              "(SELECT id FROM plans_comptables WHERE numero_compte = ELT(l.seq, CASE v.modePaiement WHEN 'Carte' THEN '512000' WHEN 'Credit' THEN '411000' ELSE '530000' END, "
                              "'701000', '445710')), ELT(l.seq, 'debit', 'credit', 'credit'), ELT(l.seq, v.totalVente, v.montantHT, v.tva), 'Vente', "
                              "v.id, (SELECT MAX(id) FROM exercices_comptables), 1, v.dateValidation, v.dateValidation FROM ventes v JOIN seq_1_to_3 l "
                              "WHERE v.statut = 'valide' AND v.dateValidation >= MAKEDATE(YEAR(CURDATE()), 1) AND v.id % 10 = %1")
                              .arg(tranche));
        // On a cluster the rows above were written without the services: their
        // day totals rebuilt as the schema synchronisation does it there.
        base.executer(QStringLiteral("DELETE FROM ventes_totaux_etat"));
        preparer();
    }
    bool donneesGardees() const
    {
        ParametresConnexion serveur = p;
        serveur.database.clear();
        return !ConnexionUnique(serveur)
                    .executer(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = 'bench_tableaux_bord' AND "
                                             "table_name = 'ecritures_comptables' AND table_rows > 0"))
                    .lignes.isEmpty();
    }
    void preparer()
    {
        synchroniserSchemaBench(base, p);
        for (const char* t : {"produits", "ventes", "ventedetails", "sessionventes", "achats", "ecritures_comptables"})
            base.requete(QStringLiteral("ANALYZE TABLE ") + QString::fromLatin1(t));
        connecterAvecDroits(base, 1, {QStringLiteral("dashboard.view"), QStringLiteral("dashboard.produits_reappro"),
                                      QStringLiteral("dashboard.recommandations"), QStringLiteral("dashboard-decisionnel.view"),
                                      QStringLiteral("comptabilite.view")});
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

// Tills selling while the dashboards load: sellers 201 and on, each with
// its open session of the day's open till day.
class CaissesEnVente {
public:
    CaissesEnVente(const ParametresConnexion& p, int caisses)
    {
        if (caisses <= 0)
            return;
        BaseDonnees& base = Fixture::instance().base;
        // IGNORE: kept from a previous run (CORVELLE_BENCH_GARDER).
        base.executer(QStringLiteral("INSERT IGNORE INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) VALUES "
                                     "('JBENCH', 'MAG001', CURDATE(), 'Ouvert', 'Bench', NOW())"));
        for (int u = 0; u < caisses; ++u) {
            base.executer(QStringLiteral("INSERT IGNORE INTO users (id, name, username, statut) VALUES (%1, 'Caisse %1', 'c%1', 'ac')").arg(201 + u));
            base.executer(QStringLiteral("INSERT IGNORE INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse, "
                                         "journee_id) VALUES ('C%1', '%1', 'caisse', 'Ouvert', 'confirmer', (SELECT MAX(id) FROM journees))")
                              .arg(201 + u));
        }
        // The till services check their rights on the one session user.
        connecterSuperAdmin(base, idUtilisateurCourant());
        const QList<ParametresConnexion> noeuds = noeudsBench(p);
        rejoueesAvant_ = nombreTransactionsRejouees();
        for (int c = 0; c < caisses; ++c)
            fils_.emplace_back([this, c, n = noeuds.at(c % noeuds.size())] { vendre(n, 201 + c, c); });
        // Measured once every till is past its first sale, so that all sell while the dashboards load.
        for (int i = 0; i < 1200 && validees_.load() + refusees_.load() < 2 * caisses; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~CaissesEnVente()
    {
        if (fils_.empty())
            return;
        fin_ = true;
        for (std::thread& f : fils_)
            f.join();
        std::fprintf(stderr, "Caisses : %d vente(s) validée(s), %d refusée(s), %lld transaction(s) rejouée(s)\n", validees_.load(),
                     refusees_.load(), static_cast<long long>(nombreTransactionsRejouees() - rejoueesAvant_));
    }

private:
    void vendre(const ParametresConnexion& n, qint64 vendeur, int c)
    {
        BaseDonnees b;
        b.connecter(n);
        const PosteBench poste(vendeur);
        ServicePanierCaisse panier(b);
        ServiceValidationVenteCaisse validation(b);
        for (int k = 0; !fin_; ++k) {
            try {
                // Two of the active products with stock, a different pair each time.
                for (int produit : {1 + (k * 7919 + c * 104729) % 100000, 1 + (k * 6007 + c * 15485863 + 17) % 100000}) {
                    if (produit % 10 == 0)
                        ++produit;
                    panier.ajouterProduit(std::nullopt, codeBarreGenere(produit), {}, std::nullopt, std::nullopt, std::nullopt);
                }
                validation.validerVente(std::nullopt, QStringLiteral("30000"), QStringLiteral("Espece"), {});
                ++validees_;
            } catch (const std::exception& e) {
                ++refusees_;
                {
                    // Each kind of refusal once, by its first words.
                    const QString debut = QString::fromUtf8(e.what()).left(60);
                    std::lock_guard verrou(mutex_);
                    if (!vues_.contains(debut)) {
                        vues_.insert(debut);
                        std::fprintf(stderr, "Caisse %lld : %s\n", static_cast<long long>(vendeur), e.what());
                    }
                }
                try {
                    if (const VenteOuverte v = panier.chargerVenteOuverte(); v.id)
                        panier.annulerVente(v.id);
                } catch (...) {
                }
            }
        }
        b.deconnecter();
    }

    std::vector<std::thread> fils_;
    std::atomic<bool> fin_{false};
    std::atomic<int> validees_{0}, refusees_{0};
    std::mutex mutex_;
    QSet<QString> vues_;
    qint64 rejoueesAvant_ = 0;
};


void BM_troisChargements(benchmark::State& etat)
{
    BaseDonnees& base = Fixture::instance().base;
    for (auto _ : etat) {
        auto donnees = std::async(std::launch::async, [&] { return ServiceTableauBord(base).chargerDonnees(); });
        auto stock = std::async(std::launch::async, [&] { return ServiceTableauBord(base).chargerAlertesStock(); });
        auto conseils = std::async(std::launch::async, [&] { return ServiceRecommandations(base).genererRecommandations(); });
        benchmark::DoNotOptimize(donnees.get());
        benchmark::DoNotOptimize(stock.get());
        benchmark::DoNotOptimize(conseils.get());
    }
}

void BM_donnees(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(ServiceTableauBord(Fixture::instance().base).chargerDonnees());
}

void BM_alertesStock(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(ServiceTableauBord(Fixture::instance().base).chargerAlertesStock());
}

void BM_recommandations(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(ServiceRecommandations(Fixture::instance().base).genererRecommandations());
}

void BM_decisionnel(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(ServiceTableauDecisionnel(Fixture::instance().base).charger());
}

// The accounting dashboard's screen load, and the same by the sales rather than their day totals.
void BM_tableauComptable(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(ServiceTableauBordComptable(Fixture::instance().base).chargerTableauBordComptable());
}

void BM_tableauComptableParLesVentes(benchmark::State& etat)
{
    for (auto _ : etat) {
        ServiceTableauBordComptable service(Fixture::instance().base);
        service.lireTotauxJoursVentes(false);
        benchmark::DoNotOptimize(service.chargerTableauBordComptable());
    }
}

BENCHMARK(BM_troisChargements)->Iterations(iterationsBench(5))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_donnees)->Iterations(iterationsBench(5))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_alertesStock)->Iterations(iterationsBench(5))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_recommandations)->Iterations(iterationsBench(5))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_decisionnel)->Iterations(iterationsBench(3))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_tableauComptable)->Iterations(iterationsBench(3))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_tableauComptableParLesVentes)->Iterations(iterationsBench(1))->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RapportCibles rapport({{"BM_troisChargements", "Tableau de bord, trois chargements", 300},
                           {"BM_donnees", "Chiffres du tableau de bord", 300},
                           {"BM_alertesStock", "Alertes de stock", 300},
                           {"BM_recommandations", "Recommandations", 300},
                           {"BM_decisionnel", "Tableau de bord décisionnel", 500},
                           {"BM_tableauComptable", "Tableau de bord comptable, chargement de l'écran", 500},
                           {"BM_tableauComptableParLesVentes", "Tableau de bord comptable par les ventes", 0}});
    {
        CaissesEnVente caisses(Fixture::instance().p, qEnvironmentVariableIntValue("CORVELLE_BENCH_CAISSES"));
        benchmark::RunSpecifiedBenchmarks(&rapport);
    }
    benchmark::Shutdown();
    return rapport.codeSortie();
}
