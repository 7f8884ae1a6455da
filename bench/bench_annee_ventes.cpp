// A year of till data at three sizes, up to 1,000,000 sales over the last twelve months (one in fifty cancelled, one
// in five thousand a direct sale), 100,000 products, as many entry lines in one fiscal year and five stock movements
// a sale: the report centre's summing reports over those twelve months, the desk's list on a store whose sales are
// the till's, history searches that match nothing or little, the fiscal years page and a year of stock movements,
// each as one service call, and the schema synchronisation of an upgrade. Each figure is checked against a plain
// recount of the same rows before it is timed. Last, the product rankings once a second year of as many sales lies
// before those twelve months.
#include "accounting/services/service_exercices.h"
#include "admin/services/installation_base.h"
#include "base_bench.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/valeurs/contexte_devises.h"
#include "reports/service_rapports.h"
#include "sales/services/service_historique_ventes.h"
#include "sales/services/service_ventes_directes.h"
#include "stock/services/service_mouvements_stock.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::vector<int>& tailles()
{
    static const std::vector<int> t = benchReduit() ? std::vector<int>{2000} : std::vector<int>{100000, 300000, 1000000};
    return t;
}
const int nombreProduits = tailleBench(100000, 200);
// Over the last 364 days, spread by a step prime to the span.
const QString dateVente = QStringLiteral("NOW() - INTERVAL (seq * 7919 % 31449600) SECOND");

struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;
    int ventes = 0;
    qint64 exercice = 0;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_annee_ventes"));
        // A million sales' statements, on a busy machine, take longer than a till's.
        p.delaiLectureS = 1800;
        // CORVELLE_BENCH_GARDER=1 keeps the sales of a previous run (or of one that stopped while it grew them).
        if (qEnvironmentVariable("CORVELLE_BENCH_GARDER") == QLatin1String("1") && garder())
            return;
        recreerBaseBench(base, p);
        base.executer(QStringLiteral("INSERT INTO users (name, username) SELECT CONCAT('Vendeur ', seq), CONCAT('v', seq) FROM seq_1_to_20"));
        base.executer(QStringLiteral("INSERT INTO produits (libelle, codebarre, quantitestock, prixachatttc, prixdeventettc, statut) "
                                     "SELECT CONCAT('Produit ', seq), CONCAT('B', seq), 50, 100 + seq % 300, 150 + seq % 400, 'ac' "
                                     "FROM seq_1_to_%1")
                          .arg(nombreProduits));
        const int a = QDate::currentDate().year();
        exercice = base.transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) "
                                              "VALUES (:l, :d, :f, 0, NOW(), NOW())"),
                               {{"l", QStringLiteral("Exercice %1").arg(a)}, {"d", QStringLiteral("%1-01-01").arg(a)}, {"f", QStringLiteral("%1-12-31").arg(a)}})
                .dernierIdInsere;
        });
        connecterAvecDroits(base, 1, {QStringLiteral("system.all")});
    }

    bool garder()
    {
        ParametresConnexion serveur = p;
        serveur.database.clear();
        if (ConnexionUnique(serveur)
                .executer(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = 'bench_annee_ventes' AND "
                                         "table_name = 'mouvements' AND table_rows > 0"))
                .lignes.isEmpty())
            return false;
        base.connecter(p);
        ventes = int(lireEntier(lire(QStringLiteral("SELECT COUNT(*) FROM ventes"))));
        exercice = lireEntier(lire(QStringLiteral("SELECT MAX(id) FROM exercices_comptables")));
        connecterAvecDroits(base, 1, {QStringLiteral("system.all")});
        return true;
    }

    // Sales, their lines, entry lines and movements up to `n` sales, in bulk.
    void atteindre(int n)
    {
        for (int debut = ventes + 1; debut <= n; debut += 100000) {
            const int fin = std::min(n, debut + 99999);
            const QString plage = QStringLiteral("seq_%1_to_%2").arg(debut).arg(fin);
            base.executer(QStringLiteral("INSERT INTO ventes (id, numvente, numTicket, user_id, statut, typeVente, totalVente, modePaiement, "
                                         "dateValidation, created_at) SELECT seq, CONCAT('V', seq), CONCAT(IF(seq % 3 = 0, 'R', ''), "
                                         "DATE_FORMAT(%1, '%d%m%Y/'), seq), 1 + seq % 20, IF(seq % 50 = 0, 'vente annulée', 'valide'), IF(seq % 5000 = 0, 'directe', NULL), 500 + seq % 5000, "
                                         "ELT(1 + seq % 4, 'Espece', 'Credit', 'Mobile', 'Mixte'), %1, %1 FROM %2")
                              .arg(dateVente, plage));
            base.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge, tauxMarge) "
                                         "SELECT seq, 1 + seq % %2, 1 + seq % 4, 250 + seq % 2500, 50 + seq % 300, 20 FROM %1 "
                                         "UNION ALL SELECT seq, 1 + (seq * 7) % %2, 1, 250 + seq % 2500, 40, 16 FROM %1")
                              .arg(plage)
                              .arg(nombreProduits));
            // Pieces of three lines, one in ninety-seven a cancellation of the piece before it.
            base.executer(QStringLiteral("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, libelle, plan_comptable_id, "
                                         "sens, montant, exercice_id, is_valide, created_at) SELECT 1 + seq % 5, IF(seq % 97 = 0, "
                                         "CONCAT('VT-', FLOOR(seq / 3) - 1, '-C'), CONCAT('VT-', FLOOR(seq / 3))), MAKEDATE(YEAR(CURDATE()), "
                                         "1 + seq % 300), 'Ligne', 1 + seq % 20, IF(seq % 2, 'credit', 'debit'), 100, %2, 1, NOW() FROM %1")
                              .arg(plage)
                              .arg(exercice));
            base.executer(QStringLiteral("INSERT INTO mouvements (produit_id, typeMouvement, quantiteAvant, quantiteMouv, quantiteApres, created_at) "
                                         "SELECT 1 + seq % %1, 'vente', 10, -1, 9, %2 FROM seq_%3_to_%4")
                              .arg(nombreProduits)
                              .arg(dateVente)
                              .arg(qint64(debut) * 5 - 4)
                              .arg(qint64(fin) * 5));
        }
        if (n > ventes)
            for (const char* t : {"ventes", "ventedetails", "ecritures_comptables", "mouvements"})
                base.requete(QStringLiteral("ANALYZE TABLE ") + QString::fromLatin1(t));
        ventes = std::max(ventes, n);
    }

    // `n` sales with their lines in the year that ends `annee` years before today (1: the year before the last twelve
    // months), once: a kept database that has them is left as it is.
    void ajouterAnneePrecedente(int n, int annee = 1)
    {
        const QString debut = QString::number(qint64(annee) * 31449600), fin = QString::number(qint64(annee + 1) * 31449600);
        const int deja = int(lireEntier(lire(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE dateValidation < NOW() - INTERVAL %1 SECOND AND "
                                                            "dateValidation >= NOW() - INTERVAL %2 SECOND")
                                                 .arg(debut, fin))));
        const qint64 premier = lireEntier(lire(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM ventes"))) + 1;
        for (qint64 debutLot = premier; debutLot < premier + (n - deja); debutLot += 100000) {
            const qint64 finLot = std::min(premier + (n - deja) - 1, debutLot + 99999);
            const QString plage = QStringLiteral("seq_%1_to_%2").arg(debutLot).arg(finLot);
            const QString date = QStringLiteral("NOW() - INTERVAL (%1 + seq * 7919 % 31449600) SECOND").arg(debut);
            base.executer(QStringLiteral("INSERT INTO ventes (id, numvente, numTicket, user_id, statut, totalVente, modePaiement, dateValidation, "
                                         "created_at) SELECT seq, CONCAT('V', seq), CONCAT(DATE_FORMAT(%1, '%d%m%Y/'), seq), 1 + seq % 20, "
                                         "IF(seq % 50 = 0, 'vente annulée', 'valide'), 500 + seq % 5000, 'Espece', %1, %1 FROM %2")
                              .arg(date, plage));
            base.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge, tauxMarge) "
                                         "SELECT seq, 1 + seq % %2, 1 + seq % 4, 250 + seq % 2500, 50 + seq % 300, 20 FROM %1 "
                                         "UNION ALL SELECT seq, 1 + (seq * 7) % %2, 1, 250 + seq % 2500, 40, 16 FROM %1")
                              .arg(plage)
                              .arg(nombreProduits));
        }
        if (n > deja)
            for (const char* t : {"ventes", "ventedetails"})
                base.requete(QStringLiteral("ANALYZE TABLE ") + QString::fromLatin1(t));
    }

    QString lire(const QString& sql, const QVariantMap& p = {}) { return base.requete(sql, p).first().valeurA(0).value_or(QString()); }
};

Fixture* fixture = nullptr;

QDate aujourdhui() { return QDate::currentDate(); }
QDate ilYaUnAn() { return aujourdhui().addYears(-1).addDays(1); }

// A report over the last twelve months (or the current year), its figure `resume` beside the same figure recounted
// from the sales with `recompte` (one value, formatted as an amount), on the same period.
struct RapportMesure {
    const char* code;
    bool annee;
    int resume;
    const char* recompte;
};

const QString valides = QStringLiteral(" v.statut = 'valide' AND v.deleted_at IS NULL AND v.dateValidation BETWEEN :d AND :f");
const std::vector<RapportMesure> rapportsMesures{
    {"ventes_periode", false, 0, "SELECT SUM(v.totalVente) FROM ventes v WHERE"},
    {"marge_vente", false, 1, "SELECT SUM(d.marge) FROM ventes v JOIN ventedetails d ON d.vente_id = v.id WHERE"},
    {"performance_vendeurs", false, 0, "SELECT SUM(v.totalVente) FROM ventes v JOIN users u ON u.id = v.user_id WHERE"},
    {"marge_produit", false, -1, "SELECT SUM(d.marge) AS m FROM ventes v JOIN ventedetails d ON d.vente_id = v.id WHERE"},
    {"meilleurs_mois", false, 0, "SELECT SUM(v.totalVente) FROM ventes v WHERE"},
    {"repartition_paiements", false, 0, "SELECT SUM(v.totalVente) FROM ventes v WHERE"},
    {"ventes_annee", true, 0, "SELECT SUM(v.totalVente) FROM ventes v WHERE"},
    {"benefices", true, 1, "SELECT SUM(v.totalVente) FROM ventes v WHERE"},
    {"modes_reglement", true, 0, "SELECT SUM(v.totalVente) FROM ventes v WHERE"},
};

void mesurerRapport(benchmark::State& etat, const RapportMesure& r, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    const QDate j = aujourdhui();
    const QDate du = r.annee ? QDate(j.year(), 1, 1) : ilYaUnAn(), au = r.annee ? QDate(j.year(), 12, 31) : j;
    ValeursRapport v;
    if (r.annee)
        v = {{"annee", QString::number(j.year())}};
    else
        v = {{"du", du.toString(Qt::ISODate)}, {"au", au.toString(Qt::ISODate)}};
    ServiceRapports s(f.base);
    // The first call of the day also builds what the next ones read (the product rankings' totals).
    QElapsedTimer chrono;
    chrono.start();
    const ResultatRapport premier = s.produireRapport(QString::fromLatin1(r.code), v);
    etat.counters["premier_ms"] = double(chrono.elapsed());
    QString attendu, obtenu;
    const QVariantMap bornes{{"d", du.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")}, {"f", au.toString(Qt::ISODate) + QStringLiteral(" 23:59:59")}};
    if (QLatin1String(r.code) == QLatin1String("meilleurs_mois")) {
        // The twelve best calendar months of the last three years: here, the months of the data.
        attendu = formaterMontant(lireDecimal(f.lire(QStringLiteral("SELECT SUM(t) FROM (SELECT SUM(v.totalVente) AS t FROM ventes v WHERE v.statut = "
                                                                     "'valide' AND v.deleted_at IS NULL GROUP BY YEAR(v.dateValidation), "
                                                                     "MONTH(v.dateValidation) ORDER BY t DESC LIMIT 12) x"))));
        obtenu = premier.resume.value(0).second;
    } else if (r.resume < 0) {
        // The best product's margin.
        attendu = formaterMontant(lireDecimal(f.lire(QString::fromLatin1(r.recompte) + valides
                                                         + QStringLiteral(" GROUP BY d.produit_id ORDER BY m DESC LIMIT 1"),
                                                     bornes)));
        obtenu = premier.tableaux.value(0).lignes.value(0).value(3);
    } else {
        attendu = formaterMontant(lireDecimal(f.lire(QString::fromLatin1(r.recompte) + valides, bornes)));
        obtenu = premier.resume.value(r.resume).second;
    }
    if (obtenu == attendu && QLatin1String(r.code) == QLatin1String("ventes_periode")) {
        // And the best-selling product's turnover.
        attendu = formaterMontant(lireDecimal(f.lire(QStringLiteral("SELECT SUM(d.totalGeneral) AS t FROM ventes v JOIN ventedetails d ON d.vente_id = v.id "
                                                                     "WHERE") + valides + QStringLiteral(" GROUP BY d.produit_id ORDER BY t DESC LIMIT 1"),
                                                     bornes)));
        obtenu = premier.tableaux.value(0).lignes.value(0).value(2);
    }
    if (obtenu != attendu) {
        etat.SkipWithError((QStringLiteral("%1 : %2 au lieu de %3").arg(QLatin1String(r.code), obtenu, attendu)).toStdString().c_str());
        return;
    }
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.produireRapport(QString::fromLatin1(r.code), v).tableaux.size());
    etat.counters["ventes"] = taille;
}

// The twelve-month margin by product right after the cancellation of a sale of half a year ago, as the history
// screen cancels it (its time apart): the kept totals after that day take the cancellation, none is built again.
void BM_margeProduitApresAnnulation(benchmark::State& etat, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    ServiceRapports s(f.base);
    ServiceHistoriqueVentes h(f.base);
    const ValeursRapport v{{"du", ilYaUnAn().toString(Qt::ISODate)}, {"au", aujourdhui().toString(Qt::ISODate)}};
    s.produireRapport(QStringLiteral("marge_produit"), v);
    // What the screen then builds in the background, once the report is shown.
    s.preparerClassements(s.classementsAPreparer());
    double annulations = 0;
    int n = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        const qint64 vente = lireEntier(f.lire(QStringLiteral("SELECT MIN(id) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND "
                                                              "dateValidation BETWEEN NOW() - INTERVAL 190 DAY AND NOW() - INTERVAL 180 DAY")));
        QElapsedTimer chrono;
        chrono.start();
        h.annulerVente(vente);
        annulations += double(chrono.elapsed());
        ++n;
        etat.ResumeTiming();
        benchmark::DoNotOptimize(s.produireRapport(QStringLiteral("marge_produit"), v).tableaux.size());
    }
    etat.counters["annulation_ms"] = n ? annulations / n : 0;
    etat.counters["ventes"] = taille;
}

// Eight workstations ask the twelve-month margin by product at once, right after the cancellation of a sale of half a
// year ago: each answer is timed, and the slowest of each round is the figure (`max_ms` over the rounds).
void BM_margeProduitHuitPostes(benchmark::State& etat, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    const ValeursRapport v{{"du", ilYaUnAn().toString(Qt::ISODate)}, {"au", aujourdhui().toString(Qt::ISODate)}};
    {
        ServiceRapports s(f.base);
        s.produireRapport(QStringLiteral("marge_produit"), v);
        s.preparerClassements(s.classementsAPreparer());
    }
    constexpr int nombrePostes = 8;
    std::vector<std::unique_ptr<BaseDonnees>> postes;
    for (int i = 0; i < nombrePostes; ++i) {
        postes.push_back(std::make_unique<BaseDonnees>());
        postes.back()->connecter(*f.base.parametres());
    }
    ServiceHistoriqueVentes h(f.base);
    double pire = 0;
    for (auto _ : etat) {
        const qint64 vente = lireEntier(f.lire(QStringLiteral("SELECT MIN(id) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND "
                                                              "dateValidation BETWEEN NOW() - INTERVAL 190 DAY AND NOW() - INTERVAL 180 DAY")));
        h.annulerVente(vente);
        std::vector<double> temps(nombrePostes, 0);
        std::vector<std::string> erreurs(nombrePostes);
        std::latch depart(nombrePostes);
        std::vector<std::thread> fils;
        for (int i = 0; i < nombrePostes; ++i)
            fils.emplace_back([&, i] {
                depart.arrive_and_wait();
                QElapsedTimer chrono;
                chrono.start();
                try {
                    benchmark::DoNotOptimize(ServiceRapports(*postes[i]).produireRapport(QStringLiteral("marge_produit"), v).tableaux.size());
                } catch (const std::exception& e) {
                    erreurs[i] = e.what();
                }
                temps[i] = double(chrono.elapsed());
            });
        for (std::thread& t : fils)
            t.join();
        for (const std::string& e : erreurs)
            if (!e.empty()) {
                etat.SkipWithError(e.c_str());
                return;
            }
        const double plusLent = *std::max_element(temps.begin(), temps.end());
        pire = std::max(pire, plusLent);
        etat.SetIterationTime(plusLent / 1000.0);
    }
    etat.counters["max_ms"] = pire;
    etat.counters["ventes"] = taille;
}

// The first twelve-month margin by product of each of seven days in a row, as the first user of each day asks it:
// each iteration moves the period a day back, so that its two ends are days never asked before (a Monday among
// them); the mean is the figure, the slowest day is `max_ms`.
void BM_margeProduitJourNouveau(benchmark::State& etat, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    ServiceRapports s(f.base);
    int decalage = 0;
    double pire = 0, preparation = 0;
    for (auto _ : etat) {
        ++decalage;
        const ValeursRapport v{{"du", ilYaUnAn().addDays(-decalage).toString(Qt::ISODate)},
                               {"au", aujourdhui().addDays(-decalage).toString(Qt::ISODate)}};
        QElapsedTimer chrono;
        chrono.start();
        benchmark::DoNotOptimize(s.produireRapport(QStringLiteral("marge_produit"), v).tableaux.size());
        pire = std::max(pire, double(chrono.elapsed()));
        // What the screen then builds in the background, once the report is shown.
        etat.PauseTiming();
        chrono.restart();
        s.preparerClassements(s.classementsAPreparer());
        preparation = std::max(preparation, double(chrono.elapsed()));
        etat.ResumeTiming();
    }
    etat.counters["max_ms"] = pire;
    etat.counters["preparation_max_ms"] = preparation;
    etat.counters["ventes"] = taille;
}

// The first twelve-month margin by product after an upgrade, whose synchronisation empties the kept totals: the
// reports' screen builds those of the twelve months to today as it opens (`preparation_ms`, off the user's wait),
// then the user asks the report.
void BM_margeProduitApresMiseANiveau(benchmark::State& etat, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    const ValeursRapport v{{"du", ilYaUnAn().toString(Qt::ISODate)}, {"au", aujourdhui().toString(Qt::ISODate)}};
    double preparation = 0;
    int n = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        for (const char* t : {"ventes_produits_fenetres_etat", "ventes_produits_fenetres", "ventes_produits_cumuls_etat", "ventes_produits_cumuls"})
            f.base.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        QElapsedTimer chrono;
        chrono.start();
        ServiceRapports(f.base).preparerClassementsCourants();
        preparation += double(chrono.elapsed());
        ++n;
        ServiceRapports s(f.base);
        etat.ResumeTiming();
        benchmark::DoNotOptimize(s.produireRapport(QStringLiteral("marge_produit"), v).tableaux.size());
    }
    etat.counters["preparation_ms"] = n ? preparation / n : 0;
    etat.counters["ventes"] = taille;
}

// The first twelve-month margin by product of each of seven days in a row, as BM_margeProduitJourNouveau, once a
// second year of as many sales lies before those twelve months: both totals a ranking reads then count every
// product. Its best product's margin is checked against a recount first. Run last: the year stays in the data.
void BM_margeProduitSecondeAnnee(benchmark::State& etat, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    // CORVELLE_BENCH_ANNEES=3 (or more) adds as many years again before it.
    for (int annee = 1; annee < std::max(2, qEnvironmentVariableIntValue("CORVELLE_BENCH_ANNEES")); ++annee)
        f.ajouterAnneePrecedente(taille, annee);
    ServiceRapports s(f.base);
    const auto valeurs = [](int decalage) {
        return ValeursRapport{{"du", ilYaUnAn().addDays(-decalage).toString(Qt::ISODate)}, {"au", aujourdhui().addDays(-decalage).toString(Qt::ISODate)}};
    };
    const ResultatRapport premier = s.produireRapport(QStringLiteral("marge_produit"), valeurs(0));
    s.preparerClassements(s.classementsAPreparer());
    const QVariantMap bornes{{"d", ilYaUnAn().toString(Qt::ISODate) + QStringLiteral(" 00:00:00")},
                             {"f", aujourdhui().toString(Qt::ISODate) + QStringLiteral(" 23:59:59")}};
    const QString attendu = formaterMontant(lireDecimal(f.lire(QStringLiteral("SELECT SUM(d.marge) AS m FROM ventes v JOIN ventedetails d ON d.vente_id = v.id WHERE")
                                                                   + valides + QStringLiteral(" GROUP BY d.produit_id ORDER BY m DESC LIMIT 1"),
                                                               bornes)));
    if (premier.tableaux.value(0).lignes.value(0).value(3) != attendu) {
        etat.SkipWithError(QStringLiteral("marge_produit : %1 au lieu de %2").arg(premier.tableaux.value(0).lignes.value(0).value(3), attendu).toStdString().c_str());
        return;
    }
    int decalage = 0;
    double pire = 0;
    for (auto _ : etat) {
        ++decalage;
        QElapsedTimer chrono;
        chrono.start();
        benchmark::DoNotOptimize(s.produireRapport(QStringLiteral("marge_produit"), valeurs(decalage)).tableaux.size());
        pire = std::max(pire, double(chrono.elapsed()));
        etat.PauseTiming();
        s.preparerClassements(s.classementsAPreparer());
        etat.ResumeTiming();
    }
    etat.counters["max_ms"] = pire;
    etat.counters["ventes"] = double(lireEntier(f.lire(QStringLiteral("SELECT COUNT(*) FROM ventes"))));
}

// The schema synchronisation of an upgrade, timed as the screen runs it: the database as a version before the kept
// totals left it (every trigger of the reference with an empty body, the years' pieces neither counted nor kept,
// the tickets without their index), brought up to the reference. Its longest steps are printed; the database is
// as the reference wants it afterwards.
void BM_synchronisationMiseANiveau(benchmark::State& etat, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    for (auto _ : etat) {
        etat.PauseTiming();
        for (const QJsonValue& v : lireSchemaReference().value(QLatin1String("declencheurs")).toArray()) {
            QString ancien = v.toObject().value(QLatin1String("create")).toString();
            ancien.truncate(ancien.indexOf(QLatin1String("FOR EACH ROW")));
            f.base.executer(QStringLiteral("DROP TRIGGER IF EXISTS `") + v.toObject().value(QLatin1String("nom")).toString() + u'`');
            f.base.executer(ancien + QStringLiteral("FOR EACH ROW BEGIN END"));
        }
        f.base.executer(QStringLiteral("DROP TABLE exercices_pieces"));
        // Rebuilt as a table created without them.
        f.base.executer(QStringLiteral("ALTER TABLE ecritures_comptables DROP INDEX ecritures_comptables_exercice_piece_comptee_index, "
                                       "DROP COLUMN piece_comptee, ALGORITHM=COPY"));
        f.base.executer(QStringLiteral("ALTER TABLE ventes DROP INDEX ventes_ticket_index"));
        SchemaInstallation schema(f.base);
        const PlanSchema plan = schema.comparer();
        QList<std::pair<qint64, QString>> etapes;
        QElapsedTimer chrono, etape;
        etat.ResumeTiming();
        chrono.start();
        etape.start();
        const ResultatSynchronisation r = schema.appliquer(plan, f.p, [&](const EtapeSynchronisation& e) {
            // A step's first report ends the one before it (a copy's notice or a row count is a second report).
            if (e.indice > 1 && !e.lignes && e.libelle == plan.modifications.at(e.indice - 1).libelle)
                etapes.append({etape.restart(), plan.modifications.at(e.indice - 2).libelle});
        });
        etapes.append({etape.elapsed(), plan.modifications.last().libelle});
        etat.PauseTiming();
        if (!r.erreurs.isEmpty()) {
            etat.SkipWithError(r.erreurs.join(u'\n').toStdString().c_str());
            return;
        }
        etat.counters["etapes"] = double(plan.modifications.size());
        etat.counters["total_s"] = double(chrono.elapsed()) / 1000;
        std::sort(etapes.begin(), etapes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (qsizetype i = 0; i < std::min<qsizetype>(8, etapes.size()); ++i)
            std::fprintf(stderr, "  %8lld ms  %s\n", static_cast<long long>(etapes[i].first), etapes[i].second.toUtf8().constData());
        etat.ResumeTiming();
    }
    etat.counters["ventes"] = taille;
}

void BM_listeVentesDirectes(benchmark::State& etat, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    ServiceVentesDirectes s(f.base);
    const qint64 attendu = lireEntier(f.lire(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE typeVente = 'directe' AND deleted_at IS NULL")));
    const PageVentesDirectes page = s.listerVentesDirectes(0, {}, {});
    if (page.total != attendu || page.lignes.size() != std::min<qint64>(attendu, 20)) {
        etat.SkipWithError("liste des ventes directes incomplète");
        return;
    }
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.listerVentesDirectes(0, {}, {}).total);
    etat.counters["ventes"] = taille;
}

// The history search for a text, checked against the plain condition over every sale (a ticket that no sale has,
// or a sale's number that a handful of ids contain).
void BM_rechercheHistorique(benchmark::State& etat, int taille, const char* texte)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    ServiceHistoriqueVentes s(f.base);
    const QString recherche = QString::fromLatin1(texte);
    const qint64 attendu = lireEntier(f.lire(QStringLiteral("SELECT COUNT(*) FROM ventes v WHERE v.deleted_at IS NULL AND v.statut = 'valide' AND "
                                                            "(v.numTicket LIKE :q OR v.dateValidation LIKE :q OR v.id LIKE :q)"),
                                             {{"q", u'%' + recherche + u'%'}}));
    const PageVentes page = s.listerVentes(false, 0, recherche);
    if (page.total != attendu || page.ventes.size() != std::min<qint64>(attendu, 20)) {
        etat.SkipWithError(QStringLiteral("%1 ventes trouvées au lieu de %2").arg(page.total).arg(attendu).toStdString().c_str());
        return;
    }
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.listerVentes(false, 0, recherche).total);
    etat.counters["trouvees"] = double(attendu);
    etat.counters["ventes"] = taille;
}

void BM_exercices(benchmark::State& etat, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    ServiceExercices s(f.base);
    const qint64 attendu = lireEntier(f.lire(QStringLiteral("SELECT COUNT(DISTINCT CASE WHEN numero_piece LIKE '%-C' THEN LEFT(numero_piece, "
                                                            "CHAR_LENGTH(numero_piece) - 2) ELSE numero_piece END) FROM ecritures_comptables "
                                                            "WHERE exercice_id = :e AND deleted_at IS NULL"),
                                             {{"e", f.exercice}}));
    qint64 obtenu = -1;
    for (const ExerciceComptable& e : s.lister())
        if (e.id == f.exercice)
            obtenu = e.nbEcritures;
    if (obtenu != attendu) {
        etat.SkipWithError(QStringLiteral("%1 pièces au lieu de %2").arg(obtenu).arg(attendu).toStdString().c_str());
        return;
    }
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.lister().size());
    etat.counters["lignes"] = taille;
}

void BM_mouvementsAnnee(benchmark::State& etat, int taille)
{
    Fixture& f = *fixture;
    f.atteindre(taille);
    ServiceMouvementsStock s(f.base);
    const QDate du = ilYaUnAn(), au = aujourdhui();
    const qint64 attendu = lireEntier(f.lire(QStringLiteral("SELECT COUNT(*) FROM mouvements WHERE deleted_at IS NULL AND created_at BETWEEN :d AND :f"),
                                             {{"d", du.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")},
                                              {"f", au.toString(Qt::ISODate) + QStringLiteral(" 23:59:59")}}));
    const PageMouvements page = s.listerMouvements(du, au, 0, std::nullopt, 50);
    if (page.total != attendu || page.mouvements.size() != std::min<qint64>(attendu, 50)) {
        etat.SkipWithError(QStringLiteral("%1 mouvements au lieu de %2").arg(page.total).arg(attendu).toStdString().c_str());
        return;
    }
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.listerMouvements(du, au, 0, std::nullopt, 50).total);
    etat.counters["mouvements"] = double(taille) * 5;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fixture = &f;
    // Size by size, the data only growing.
    for (const int n : tailles()) {
        const std::string t = "/" + std::to_string(n);
        for (const RapportMesure& r : rapportsMesures)
            benchmark::RegisterBenchmark(("rapport_" + std::string(r.code) + t).c_str(), mesurerRapport, r, n)
                ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
        benchmark::RegisterBenchmark(("BM_margeProduitApresAnnulation" + t).c_str(), BM_margeProduitApresAnnulation, n)
            ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
        benchmark::RegisterBenchmark(("BM_margeProduitJourNouveau" + t).c_str(), BM_margeProduitJourNouveau, n)
            ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(7));
        benchmark::RegisterBenchmark(("BM_margeProduitHuitPostes" + t).c_str(), BM_margeProduitHuitPostes, n)
            ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3))->UseManualTime();
        benchmark::RegisterBenchmark(("BM_margeProduitApresMiseANiveau" + t).c_str(), BM_margeProduitApresMiseANiveau, n)
            ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(2));
        benchmark::RegisterBenchmark(("BM_listeVentesDirectes" + t).c_str(), BM_listeVentesDirectes, n)
            ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(5));
        benchmark::RegisterBenchmark(("BM_rechercheHistoriqueSansResultat" + t).c_str(), BM_rechercheHistorique, n, "T-introuvable")
            ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
        benchmark::RegisterBenchmark(("BM_rechercheHistoriqueNumero" + t).c_str(), BM_rechercheHistorique, n, "987654")
            ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
        benchmark::RegisterBenchmark(("BM_exercices" + t).c_str(), BM_exercices, n)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
        benchmark::RegisterBenchmark(("BM_mouvementsAnnee" + t).c_str(), BM_mouvementsAnnee, n)
            ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
        benchmark::RegisterBenchmark(("BM_synchronisationMiseANiveau" + t).c_str(), BM_synchronisationMiseANiveau, n)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RegisterBenchmark(("BM_margeProduitSecondeAnnee/" + std::to_string(tailles().back())).c_str(), BM_margeProduitSecondeAnnee,
                                 tailles().back())
        ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(7));
    std::vector<std::string> noms;
    for (const RapportMesure& r : rapportsMesures)
        noms.push_back("rapport_" + std::string(r.code) + "/1000000");
    std::vector<CibleBench> cibles;
    for (std::size_t i = 0; i < noms.size(); ++i)
        cibles.push_back({noms[i].c_str(), rapportsMesures[i].code, 500});
    cibles.push_back({"BM_margeProduitApresAnnulation/1000000", "Marge par produit sur douze mois après l'annulation d'une vente ancienne", 500});
    cibles.push_back({"BM_margeProduitJourNouveau/1000000", "Marge par produit sur douze mois, première du jour", 500});
    cibles.push_back({"BM_margeProduitSecondeAnnee/1000000", "Marge par produit sur douze mois, première du jour, avec une seconde année", 500});
    cibles.push_back({"BM_margeProduitHuitPostes/1000000", "Marge par produit sur douze mois, huit postes ensemble après une annulation", 1000});
    cibles.push_back({"BM_margeProduitApresMiseANiveau/1000000", "Marge par produit sur douze mois, première après une mise à niveau", 500});
    cibles.push_back({"BM_listeVentesDirectes/1000000", "Ventes directes, liste et compte (1 M ventes de caisse)", 200});
    cibles.push_back({"BM_rechercheHistoriqueSansResultat/1000000", "Historique des ventes, recherche sans résultat", 500});
    cibles.push_back({"BM_rechercheHistoriqueNumero/1000000", "Historique des ventes, recherche d'un numéro", 500});
    cibles.push_back({"BM_exercices/1000000", "Page des exercices, 1 M lignes", 300});
    cibles.push_back({"BM_mouvementsAnnee/1000000", "Une année de mouvements de stock, 5 M mouvements", 300});
    cibles.push_back({"BM_synchronisationMiseANiveau/1000000", "Synchronisation du schéma d'une mise à niveau", 0});
    RapportCibles rapport(cibles);
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
