// The 38 reports of the report centre over a year of generated till data
// (200,000 validated sales of two lines, products, movements, expenses,
// deposits, customers and payments), each with its presets and over the
// whole current year; every time is printed, then the heaviest one.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "reports/service_rapports.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

// Ten inserts share this count in remplir(), which derives their bounds from it, so another size
// needs no other change there.
const int nombreVentes = tailleBench(200000, 2000);

// Fills the database once, before any report is registered. It lives in main and the benchmarks
// reach it through the fixture pointer below.
struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_rapports"));
        recreerBaseBench(base, p);
        remplir();
        connecterAvecDroits(base, 1, {QStringLiteral("system.all")});
    }

    // Loads the parents first, then the sales and what refers to them by id. In the texts that go
    // through arg(), the SQL modulo keeps a space after its sign, so that QString does not take it
    // for a numbered marker.
    void remplir()
    {
        const int a = QDate::currentDate().year();
        base.executer(QStringLiteral("INSERT INTO users (name, username) SELECT CONCAT('Vendeur ', seq), CONCAT('v', seq) FROM seq_1_to_20"));
        base.executer(QStringLiteral("INSERT INTO clients (nom, codeClient, statut, created_at) SELECT CONCAT('Client ', seq), CONCAT('C', seq), "
                                     "'ac', NOW() FROM seq_1_to_3000"));
        // Sequence values are unsigned, so without the cast product 50 would compute 0 - 5 and
        // fail as out of range. With it the stocks run from -5 to 44 around an alert level of 10,
        // which gives the stock reports negative, low and normal rows.
        base.executer(QStringLiteral("INSERT INTO produits (libelle, codebarre, quantitestock, quantitealerte, prixachatttc, prixdeventettc, statut) "
                                     "SELECT CONCAT('Produit ', seq), CONCAT('B', seq), CAST(seq % 50 AS SIGNED) - 5, 10, 100 + seq % 300, 150 + seq % 400, 'ac' "
                                     "FROM seq_1_to_2000"));
        // A quoted SQL literal for 1 January of last year. Adding 0 to 699 days reaches the end of
        // November or 1 December of this year, so both years hold data whatever the day of the
        // run.
        const QString debut = QStringLiteral("'%1-01-01'").arg(a - 1);
        for (int tranche = 0; tranche < 10; ++tranche) {
            // Contiguous ranges with no gap or overlap: for 200,000 sales the first is
            // seq_1_to_20000 and the last seq_180001_to_200000. Each statement so handles a tenth
            // of the rows.
            const QString plage = QStringLiteral("seq_%1_to_%2").arg(tranche * nombreVentes / 10 + 1).arg((tranche + 1) * nombreVentes / 10);
            // The id is set to seq so that the lines and payments below can name their sale
            // without a lookup. One sale in 50 is cancelled and one in three has a client; the
            // payment mode follows seq % 3, so sale 1 is 'Credit' and sale 3 'Espece'.
            base.executer(QStringLiteral("INSERT INTO ventes (id, numvente, user_id, statut, client_id, totalVente, modePaiement, dateValidation, "
                                         "created_at) SELECT seq, CONCAT('V', seq), 1 + seq % 20, IF(seq % 50 = 0, 'vente annulée', 'valide'), "
                                         "IF(seq % 3 = 0, 1 + seq % 3000, NULL), 500 + seq % 5000, ELT(1 + seq % 3, 'Espece', 'Credit', 'Mobile'), "
                                         "%1 + INTERVAL (seq % 700) DAY + INTERVAL (seq % 86000) SECOND, NOW() FROM %2")
                              .arg(debut, plage));
            // Two lines a sale, on products 1 + seq % 2000 and 1 + (seq * 7) % 2000: sale 1 sells
            // products 2 and 8. UNION ALL joins both halves without a search for duplicates, and
            // the single arg() fills both %1 markers.
            base.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge, tauxMarge) "
                                         "SELECT seq, 1 + seq % 2000, 1 + seq % 4, 250 + seq % 2500, 50 + seq % 300, 20 FROM %1 "
                                         "UNION ALL SELECT seq, 1 + (seq * 7) % 2000, 1, 250 + seq % 2500, 40, 16 FROM %1")
                              .arg(plage));
        }
        // Payments go to the sales with seq % 3 = 1, the very ones given the mode 'Credit' above.
        base.executer(QStringLiteral("INSERT INTO paiements_clients (vente_id, montant, statut) SELECT seq, 100, 'valide' FROM seq_1_to_%1 "
                                     "WHERE seq % 3 = 1")
                          .arg(nombreVentes));
        base.executer(QStringLiteral("INSERT INTO mouvements (produit_id, typeMouvement, quantiteAvant, quantiteMouv, quantiteApres, created_at) "
                                     "SELECT 1 + seq % 2000, 'vente', 10, -1, 9, %1 + INTERVAL (seq % 700) DAY FROM seq_1_to_50000").arg(debut));
        base.executer(QStringLiteral("INSERT INTO type_depenses (libelle) SELECT CONCAT('Type ', seq) FROM seq_1_to_10"));
        base.executer(QStringLiteral("INSERT INTO depenses (numero, type_depense_id, montant, dateDepense, created_at) SELECT CONCAT('D', seq), "
                                     "1 + seq % 10, 1000, %1 + INTERVAL (seq % 700) DAY, %1 + INTERVAL (seq % 700) DAY FROM seq_1_to_10000").arg(debut));
        base.executer(QStringLiteral("INSERT INTO versements (numero, vendeur, createur, montant, dateVersement) SELECT CONCAT('VS', seq), "
                                     "1 + seq % 20, 1, 5000, %1 + INTERVAL (seq % 700) DAY FROM seq_1_to_10000").arg(debut));
        // Refreshes the optimizer's statistics after the bulk load, so that query plans rest on
        // the filled tables.
        for (const char* t : {"ventes", "ventedetails", "paiements_clients", "mouvements", "produits", "depenses", "versements"})
            base.requete(QStringLiteral("ANALYZE TABLE ") + QString::fromLatin1(t));
    }
};

// Set in main before the runs. It points at a local of main, which outlives them.
Fixture* fixture = nullptr;
// Time in milliseconds by run name, written by Rapporteur during the runs and read by main
// afterwards. The unit holds because each benchmark is registered with kMillisecond.
std::map<std::string, double> temps;

// The body shared by all the registered readings; the report code and the period choice come as
// extra arguments of RegisterBenchmark.
void produire(benchmark::State& etat, const QString& code, bool anneeEntiere)
{
    const QDate j = QDate::currentDate();
    ValeursRapport v;
    // Without this branch v stays empty and the report runs on its presets. With it, a run in 2025
    // asks for 2025-01-01 to 2025-12-31.
    if (anneeEntiere)
        v = {{"du", QStringLiteral("%1-01-01").arg(j.year())}, {"au", QStringLiteral("%1-12-31").arg(j.year())}};
    ServiceRapports s(fixture->base);
    for (auto _ : etat) {
        const ResultatRapport r = s.produireRapport(code, v);
        benchmark::DoNotOptimize(r.tableaux.size());
    }
}

// Keeps a copy of each time on its way to the target report, so that main can look for the
// heaviest one.
class Rapporteur : public RapportCibles {
public:
    // The library calls this with each batch of results. Writing by run name means that a later
    // entry replaces an earlier one, which is how a median takes over from the iterations.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the median (it comes after the iterations it sums up).
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                temps[r.run_name.str()] = r.GetAdjustedRealTime();
        // The base class has to receive the runs as well, since the exit code of main comes from
        // it.
        RapportCibles::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Built here, so the loading is over before the first timed run.
    Fixture f;
    fixture = &f;
    for (const DefinitionEtat& d : catalogueRapports()) {
        // The temporary string behind c_str() lives to the end of the whole statement, long enough
        // for the library to copy the name.
        benchmark::RegisterBenchmark((d.code + QStringLiteral("/presets")).toStdString().c_str(), produire, d.code, false)
            ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
        // Set when the report takes a start date "du". A report without one gets no /annee
        // reading, as the year passed to it would have no parameter to fill.
        bool periode = false;
        for (const ParametreEtat& p : d.parametres)
            periode = periode || p.cle == u"du";
        if (periode)
            benchmark::RegisterBenchmark((d.code + QStringLiteral("/annee")).toStdString().c_str(), produire, d.code, true)
                ->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
    }
    Rapporteur rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    std::string lourd;
    // With a filter that leaves no run, the map is empty and the line below prints an empty name
    // with 0.0 ms. On equal times the first name in alphabetical order stays.
    double max = 0;
    for (const auto& [nom, ms] : temps)
        if (ms > max) {
            max = ms;
            lourd = nom;
        }
    std::printf("Rapport le plus lourd : %s, %.1f ms (objectif ≤ 2000 ms)\n", lourd.c_str(), max);
    benchmark::Shutdown();
    return rapporteur.codeSortie();
}
