// The till on 100,000 generated products and 1,000,000 past sales: a barcode
// scan up to its cart line with the promotion pass, and the validation of a
// 10-line cash sale, and a scan of a menu of five components. Each is set against the very statements it sent,
// captured from the server's general log and replayed raw through Connector/C
// on one connection. Targets: ≤ 15 ms and ≤ 60 ms on loopback, each ≤ 3× raw.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "generateur_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr qint64 vendeurScan = 901;
constexpr qint64 vendeurVente = 902;
constexpr qint64 vendeurMenu = 903;
const QString codeMenu = QStringLiteral("MENU5");

// Ten products that meet the generated promotions: category reductions, lots, free units, a rule, a carton.
const int produitsVente[] = {7, 8, 101, 111, 1001, 2000, 11, 12, 20, 33};

struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;
    std::unique_ptr<RejeuBrut> brut;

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
        brut = std::make_unique<RejeuBrut>(p);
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
    void ajouter(qint64 vendeur, int produit)
    {
        ServicePanierCaisse(base).ajouterProduit(std::nullopt, codeBarreGenere(produit), {}, std::nullopt, std::nullopt, std::nullopt,
                                                 vendeur);
    }
    // A fresh open sale of ten lines for the validation.
    QString preparerVente()
    {
        for (const int id : produitsVente)
            ajouter(vendeurVente, id);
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

// Puts back what a validation changed: rows added since are deleted, copied rows restored.
class Instantane {
public:
    Instantane(BaseDonnees& base, const QList<std::pair<QString, QString>>& copies) : base_(base)
    {
        for (const Ligne& t : base_.requete(QStringLiteral("SELECT c.table_name AS t FROM information_schema.columns c JOIN "
                                                           "information_schema.tables b ON b.table_schema = c.table_schema AND "
                                                           "b.table_name = c.table_name WHERE c.table_schema = DATABASE() AND "
                                                           "c.column_name = 'id' AND b.table_type = 'BASE TABLE'")))
            maxIds_.insert(t.texte(u"t"), lireEntier(base_.requete(QStringLiteral("SELECT COALESCE(MAX(id), 0) AS m FROM `%1`")
                                                                       .arg(t.texte(u"t")))
                                                          .first()
                                                          .texte(u"m")));
        for (const auto& [table, filtre] : copies) {
            base_.executer(QStringLiteral("DROP TABLE IF EXISTS `instantane_%1`").arg(table));
            base_.executer(QStringLiteral("CREATE TABLE `instantane_%1` AS SELECT * FROM `%1` WHERE %2").arg(table, filtre));
            copies_ << table;
        }
    }
    void restaurer()
    {
        for (auto i = maxIds_.cbegin(); i != maxIds_.cend(); ++i)
            base_.executer(QStringLiteral("DELETE FROM `%1` WHERE id > %2").arg(i.key()).arg(i.value()));
        for (const QString& t : copies_) {
            QStringList colonnes;
            for (const Ligne& c : base_.requete(QStringLiteral("SELECT column_name AS c FROM information_schema.columns WHERE "
                                                               "table_schema = DATABASE() AND table_name = :t AND "
                                                               "(generation_expression IS NULL OR generation_expression = '') "
                                                               "AND extra NOT LIKE '%%GENERATED%%' AND extra NOT IN ('VIRTUAL', "
                                                               "'PERSISTENT', 'STORED') ORDER BY ordinal_position")
                                                    .replace(QStringLiteral("%%"), QStringLiteral("%")),
                                                {{"t", t}}))
                colonnes << u'`' + c.texte(u"c") + u'`';
            if (maxIds_.contains(t)) {
                QStringList affectations;
                for (const QString& c : colonnes)
                    affectations << QStringLiteral("x.%1 = s.%1").arg(c);
                base_.executer(QStringLiteral("UPDATE `%1` x JOIN `instantane_%1` s ON s.id = x.id SET %2").arg(t, affectations.join(u',')));
                base_.executer(QStringLiteral("INSERT INTO `%1` (%2) SELECT %2 FROM `instantane_%1` s WHERE s.id NOT IN (SELECT id FROM `%1`)")
                                   .arg(t, colonnes.join(u',')));
            } else {
                base_.executer(QStringLiteral("DELETE FROM `%1`").arg(t));
                base_.executer(QStringLiteral("INSERT INTO `%1` (%2) SELECT %2 FROM `instantane_%1`").arg(t, colonnes.join(u',')));
            }
        }
    }

private:
    BaseDonnees& base_;
    QHash<QString, qint64> maxIds_;
    QStringList copies_;
};

void BM_scanCodeBarre(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    for (const int id : produitsVente)
        f.ajouter(vendeurScan, id);
    int i = 0;
    for (auto _ : etat)
        f.ajouter(vendeurScan, produitsVente[i++ % 10]);
    etat.counters["lignes"] = 10;
}
BENCHMARK(BM_scanCodeBarre)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The statements of one scan, replayed as sent.
void BM_scanCodeBarreConnectorC(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    const std::vector<std::string> sql = f.brut->capturer([&] { f.ajouter(vendeurScan, produitsVente[3]); });
    for (auto _ : etat)
        for (const std::string& s : sql)
            f.brut->executer(s);
    etat.counters["requetes"] = double(sql.size());
}
BENCHMARK(BM_scanCodeBarreConnectorC)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A menu of five components scanned again and again on one cart line.
void BM_scanMenu5Composants(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    for (auto _ : etat)
        ServicePanierCaisse(f.base).ajouterProduit(std::nullopt, codeMenu, {}, std::nullopt, std::nullopt, std::nullopt, vendeurMenu);
    etat.counters["composants"] = 5;
}
BENCHMARK(BM_scanMenu5Composants)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_scanMenu5ComposantsConnectorC(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    const std::vector<std::string> sql = f.brut->capturer([&] {
        ServicePanierCaisse(f.base).ajouterProduit(std::nullopt, codeMenu, {}, std::nullopt, std::nullopt, std::nullopt, vendeurMenu);
    });
    for (auto _ : etat)
        for (const std::string& s : sql)
            f.brut->executer(s);
    etat.counters["requetes"] = double(sql.size());
}
BENCHMARK(BM_scanMenu5ComposantsConnectorC)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_validationVente10Lignes(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceValidationVenteCaisse validation(f.base);
    for (auto _ : etat) {
        etat.PauseTiming();
        const QString montant = f.preparerVente();
        etat.ResumeTiming();
        validation.validerVente(std::nullopt, montant, QStringLiteral("Espece"), {}, vendeurVente);
    }
}
BENCHMARK(BM_validationVente10Lignes)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The statements of one validation on the same open sale each time: the capture's
// effects are undone once, then each replay ends in ROLLBACK instead of COMMIT.
void BM_validationVente10LignesConnectorC(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    const QString montant = f.preparerVente();
    const QString vente = f.base.requete(QStringLiteral("SELECT id FROM ventes WHERE user_id = %1 AND statut = 'encours'").arg(vendeurVente))
                              .first()
                              .texte(u"id");
    QList<std::pair<QString, QString>> copies{
        {QStringLiteral("ventes"), QStringLiteral("id = ") + vente},
        {QStringLiteral("ventedetailtemps"), QStringLiteral("vente_id = ") + vente},
        {QStringLiteral("produits"), QStringLiteral("id IN (SELECT produit_id FROM ventedetailtemps WHERE vente_id = %1)").arg(vente)}};
    // Every small table goes back whole (counters, sessions, settings).
    for (const Ligne& t : f.base.requete(QStringLiteral("SELECT table_name AS t FROM information_schema.tables WHERE table_schema = "
                                                        "DATABASE() AND table_type = 'BASE TABLE' AND table_rows < 5000 AND table_name "
                                                        "NOT LIKE 'instantane_%' AND table_name NOT IN ('ventes', 'ventedetailtemps', "
                                                        "'produits')")))
        copies.append({t.texte(u"t"), QStringLiteral("1")});
    Instantane avant(f.base, copies);
    ServiceValidationVenteCaisse validation(f.base);
    std::vector<std::string> sql =
        f.brut->capturer([&] { validation.validerVente(std::nullopt, montant, QStringLiteral("Espece"), {}, vendeurVente); });
    avant.restaurer();
    for (auto i = sql.rbegin(); i != sql.rend(); ++i)
        if (*i == "COMMIT") {
            *i = "ROLLBACK";
            break;
        }
    for (auto _ : etat)
        for (const std::string& s : sql)
            f.brut->executer(s);
    etat.counters["requetes"] = double(sql.size());
}
BENCHMARK(BM_validationVente10LignesConnectorC)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RapportRejeu rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
