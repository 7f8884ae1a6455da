// Posting one sale inside its transaction, against the same statements
// replayed raw through Connector/C on one connection; then the readings of
// one fiscal year over 1,000,000 entry lines.
#include "accounting/services/service_comptabilite.h"
#include "accounting/services/service_exercices.h"
#include "accounting/services/service_tableau_bord_comptable.h"
#include "accounting/services/service_validation_vente.h"
#include "base_bench.h"
#include "core/donnees/lecture_valeurs.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <mysql.h>
#include <string>
#include <vector>

namespace {

struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_comptabilite"));
    BaseDonnees base;
    MYSQL* brut = nullptr;
    qint64 exercice = 0;

    Fixture()
    {
        recreerBaseBench(base, p);
        base.executer(QStringLiteral("CREATE TABLE ventes (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, numvente VARCHAR(50), "
                                     "numTicket VARCHAR(50), modePaiement VARCHAR(50), totalVente DECIMAL(18,2), montantHT "
                                     "DECIMAL(18,2) NULL, tva DECIMAL(18,2) NULL, montant_paye DECIMAL(18,2) NULL, "
                                     "dateValidation DATETIME NULL, statut VARCHAR(20), commentaire TEXT NULL, deleted_at "
                                     "TIMESTAMP NULL, KEY (statut, dateValidation))"));
        const int a = QDate::currentDate().year();
        exercice = base.transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, "
                                              "created_at, updated_at) VALUES (:l, :d, :f, 0, NOW(), NOW())"),
                               {{"l", QStringLiteral("Exercice %1").arg(a)},
                                {"d", QStringLiteral("%1-01-01").arg(a)},
                                {"f", QStringLiteral("%1-12-31").arg(a)}})
                .dernierIdInsere;
        });
        brut = mysql_init(nullptr);
        mysql_options(brut, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (!mysql_real_connect(brut, p.host.toUtf8().constData(), p.user.toUtf8().constData(), p.password.toUtf8().constData(),
                                "bench_comptabilite", unsigned(p.port), nullptr, 0)) {
            std::fprintf(stderr, "%s\n", mysql_error(brut));
            std::exit(1);
        }
    }
    qint64 nouvelleVente()
    {
        return base.transaction([](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO ventes (numvente, numTicket, modePaiement, totalVente, dateValidation, "
                                              "statut) VALUES ('VC1', 'T1', 'Espece', 11800, NOW(), 'valide')"))
                .dernierIdInsere;
        });
    }
    void brutExecuter(const std::string& sql)
    {
        if (mysql_real_query(brut, sql.data(), static_cast<unsigned long>(sql.size())) != 0) {
            std::fprintf(stderr, "%s\n", mysql_error(brut));
            std::exit(1);
        }
        if (MYSQL_RES* r = mysql_store_result(brut)) {
            while (MYSQL_ROW row = mysql_fetch_row(r))
                benchmark::DoNotOptimize(row);
            mysql_free_result(r);
        }
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void BM_comptabiliserVente(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    for (auto _ : etat) {
        etat.PauseTiming();
        const qint64 v = f.nouvelleVente();
        etat.ResumeTiming();
        f.base.transaction(
            [&](ConnexionTransaction& cx) { ServiceValidationVente::comptabiliserDansTransaction(cx, v, 1, std::nullopt); });
    }
}

// The statements of one posting, as the engine sends them.
void BM_comptabiliserVenteConnectorC(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    const std::string ex = std::to_string(f.exercice);
    const std::string an = std::to_string(QDate::currentDate().year());
    long numero = 1000000;
    for (auto _ : etat) {
        etat.PauseTiming();
        const std::string v = std::to_string(f.nouvelleVente());
        const std::string piece = "VB-" + an + "-" + std::to_string(++numero);
        etat.ResumeTiming();
        f.brutExecuter("START TRANSACTION");
        f.brutExecuter("SELECT cle, valeur FROM configurations_comptables");
        f.brutExecuter("SELECT * FROM exercices_comptables WHERE date_debut <= CURDATE() AND date_fin >= CURDATE() ORDER BY "
                       "date_debut DESC, id DESC LIMIT 1");
        f.brutExecuter("SELECT devise AS t FROM magasins WHERE statut = 'ac' AND devise IS NOT NULL AND devise <> '' ORDER BY id LIMIT 1");
        f.brutExecuter("SELECT devise AS t FROM magasins WHERE devise IS NOT NULL AND devise <> '' ORDER BY id LIMIT 1");
        f.brutExecuter("SELECT symbole AS t FROM devises WHERE actif = 1 ORDER BY id LIMIT 1");
        f.brutExecuter("SELECT id FROM devises WHERE symbole = 'FCFA' ORDER BY id LIMIT 1");
        f.brutExecuter("SELECT * FROM ventes WHERE id = " + v + " FOR UPDATE");
        f.brutExecuter("SELECT id FROM ecritures_comptables WHERE reference_type = 'Vente' AND reference_id = " + v +
                       " AND deleted_at IS NULL LIMIT 1");
        f.brutExecuter("INSERT INTO compteurs_comptables (portee, cle, valeur, created_at, updated_at) VALUES ('piece', '" + ex +
                       ":VB-', NULL, NOW(), NOW()) ON DUPLICATE KEY UPDATE portee = portee");
        f.brutExecuter("SELECT valeur FROM compteurs_comptables WHERE portee = 'piece' AND cle = '" + ex + ":VB-' FOR UPDATE");
        f.brutExecuter("SELECT COUNT(*) AS n FROM ecritures_comptables WHERE numero_piece = '" + piece + "' AND deleted_at IS NULL");
        f.brutExecuter("UPDATE compteurs_comptables SET valeur = " + std::to_string(numero) +
                       ", updated_at = NOW() WHERE portee = 'piece' AND cle = '" + ex + ":VB-'");
        const char* lignes[][3] = {{"530000", "debit", "11800"}, {"701000", "credit", "10000"}, {"445710", "credit", "1800"}};
        for (const auto& l : lignes) {
            f.brutExecuter("SELECT id FROM journaux WHERE code = 'VE' ORDER BY id LIMIT 1");
            f.brutExecuter(std::string("SELECT id FROM plans_comptables WHERE numero_compte = '") + l[0] + "' ORDER BY id LIMIT 1");
            f.brutExecuter("SELECT id, is_cloture FROM exercices_comptables WHERE date_debut <= CURDATE() AND date_fin >= CURDATE() "
                           "ORDER BY id LIMIT 1");
            f.brutExecuter("SELECT id FROM clotures_mensuelles WHERE mois = MONTH(CURDATE()) AND annee = YEAR(CURDATE()) AND "
                           "is_cloture = 1 LIMIT 1");
            f.brutExecuter("SELECT code FROM societes ORDER BY id LIMIT 1");
            f.brutExecuter(std::string("INSERT INTO ecritures_comptables (code_societe, journal_id, numero_piece, date_ecriture, "
                                       "libelle, plan_comptable_id, sens, montant, reference_type, reference_id, user_id, "
                                       "exercice_id, is_valide, created_at, updated_at) SELECT 'SOC001', 1, '") +
                           piece + "', CURDATE(), 'Vente T1 - VC1', id, '" + l[1] + "', " + l[2] + ", 'Vente', " + v + ", 1, " +
                           ex + ", 1, NOW(), NOW() FROM plans_comptables WHERE numero_compte = '" + l[0] + "'");
        }
        f.brutExecuter("SELECT COUNT(*) AS n FROM information_schema.tables WHERE table_schema = DATABASE() AND table_name = "
                       "'transactions_comptables'");
        f.brutExecuter("SELECT MIN(id) AS id FROM ecritures_comptables WHERE numero_piece = '" + piece + "' AND deleted_at IS NULL");
        f.brutExecuter("INSERT INTO transactions_comptables (type_transaction, reference_source, source_id, ecriture_id, "
                       "montant_total, montant_comptabilise, date_transaction, statut, user_id, created_at, updated_at) VALUES "
                       "('vente', 'T1', " + v + ", 1, 11800, 11800, NOW(), 'comptabilise', 1, NOW(), NOW())");
        f.brutExecuter("COMMIT");
    }
}

// One fiscal year of 1,000,000 entry lines, written once.
void remplirMillion()
{
    auto& f = Fixture::instance();
    if (lireEntier(f.base.requete(QStringLiteral("SELECT COUNT(*) AS n FROM ecritures_comptables")).first().valeur(u"n")) >= 1000000)
        return;
    const QString e = QString::number(f.exercice);
    for (int tranche = 0; tranche < 10; ++tranche)
        f.base.executer(QStringLiteral("INSERT INTO ecritures_comptables (code_societe, journal_id, numero_piece, date_ecriture, "
                                       "libelle, plan_comptable_id, sens, montant, exercice_id, is_valide, created_at, "
                                       "updated_at) SELECT 'SOC001', 1 + seq %% 5, CONCAT('OD-X-', FLOOR(seq / 2)), "
                                       "MAKEDATE(YEAR(CURDATE()), 1 + seq %% 300), 'Ligne', 1 + seq %% 20, IF(seq %% 2, 'credit', "
                                       "'debit'), 100, %1, 1, NOW() - INTERVAL seq SECOND, NOW() FROM seq_%2_to_%3")
                            .arg(e)
                            .arg(tranche * 100000)
                            .arg(tranche * 100000 + 99999)
                            .replace(QStringLiteral("%%"), QStringLiteral("%")));
    f.base.requete(QStringLiteral("ANALYZE TABLE ecritures_comptables"));
}

void BM_tableauBordUnMillion(benchmark::State& etat)
{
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

BENCHMARK(BM_comptabiliserVente)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_comptabiliserVenteConnectorC)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tableauBordUnMillion)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_exercicesUnMillion)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pageEcrituresUnMillion)->Iterations(5)->Unit(benchmark::kMillisecond);

// Prints both postings and their ratio after the runs.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.benchmark_name() == "BM_comptabiliserVente/min_time:2.000")
                service_ = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_comptabiliserVenteConnectorC/min_time:2.000")
                brut_ = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (service_ > 0 && brut_ > 0)
            std::printf("Comptabilisation d'une vente : service %.3f ms, Connector/C %.3f ms, rapport %.2f (cible <= 3)\n",
                        service_, brut_, service_ / brut_);
    }

private:
    double service_ = 0, brut_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
