// The trial balance and the model balance sheet over one fiscal year of
// 1,000,000 entry lines, side by side with Debian's `ledger` computing
// `balance` over the same postings exported to its journal format (one
// transaction per piece, "P" and "P-C" joined). Both must agree on every
// account total first; the three times and both ratios are printed.
#include "accounting/services/service_clotures.h"
#include "accounting/services/service_etats_financiers.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "reports/export_etats_financiers.h"
#include "reports/service_rapports.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

// The totals by account are whole francs, as the balance shows them, when the pieces come in whole cycles of 2,000.
const int nombreLignes = tailleBench(1000000, 20000);

// Holds the database and the exported journal that the checks and the timings share.
// `totauxLedger` needs both `ledger` and `journal`, so the constructor finds the program first and
// exports once the entries exist. The journal lives in a temporary directory that is removed with
// the fixture.
struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;
    qint64 exercice = 0;
    QTemporaryDir dossier;
    QString journal;
    QString ledger;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_etats_financiers"));
        // Looked up before any work on the database, so a machine without the program stops at
        // once instead of after the long fill.
        ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
        if (ledger.isEmpty()) {
            std::fprintf(stderr, "ledger introuvable (scripts/installer-dependances.sh l'installe)\n");
            std::exit(1);
        }
        // CORVELLE_BENCH_GARDER=1 keeps the data of a previous run that got as far as its closed months.
        if (qEnvironmentVariable("CORVELLE_BENCH_GARDER") == QLatin1String("1") && donneesGardees()) {
            // Kept data skips the fill and the closings, but the export is done again because the
            // temporary directory is new for each run.
            base.connecter(p);
            synchroniserSchemaBench(base, p);
            base.requete(QStringLiteral("ANALYZE TABLE ecritures_comptables"));
            // The lowest id is the year the earlier run inserted; every entry line carries it.
            exercice = lireEntier(base.requete(QStringLiteral("SELECT id FROM exercices_comptables ORDER BY id LIMIT 1"))
                                      .first()
                                      .valeur(u"id"));
            exporter();
            connecterAvecDroits(base, 1, {QStringLiteral("comptabilite.view"), QStringLiteral("clotures.create")});
            return;
        }
        recreerBaseBench(base, p);
        const int a = QDate::currentDate().year();
        exercice = base.transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, "
                                              "created_at, updated_at) VALUES (:l, :d, :f, 0, NOW(), NOW())"),
                               {{"l", QStringLiteral("Exercice %1").arg(a)},
                                {"d", QStringLiteral("%1-01-01").arg(a)},
                                {"f", QStringLiteral("%1-12-31").arg(a)}})
                .dernierIdInsere;
        });
        // The entries go in before the closings below, because the closed months keep totals
        // computed from them. The rights must also be set by then, the closings being made as the
        // connected user.
        remplir();
        exporter();
        connecterAvecDroits(base, 1, {QStringLiteral("comptabilite.view"), QStringLiteral("clotures.create")});
        // January and February closed, as a shop closes each month: March's ledger opens from their kept totals.
        ServiceClotures(base).cloturerMois(1);
        ServiceClotures(base).cloturerMois(2);
    }

    bool donneesGardees()
    {
        // Connects without naming a database: on a first run it does not exist yet, and a
        // connection that named it would be refused.
        ParametresConnexion serveur = p;
        serveur.database.clear();
        ConnexionUnique c(serveur);
        // Tests that the table exists first, since the counting query that follows would fail on a
        // database that was never filled.
        if (c.executer(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = 'bench_etats_financiers' "
                                      "AND table_name = 'soldes_mensuels_comptes'"))
                .lignes.isEmpty())
            return false;
        const Lignes l = c.executer(QStringLiteral("SELECT (SELECT COUNT(*) FROM bench_etats_financiers.ecritures_comptables) AS n, "
                                                   "(SELECT COUNT(*) FROM bench_etats_financiers.clotures_mensuelles WHERE "
                                                   "is_cloture = 1 AND soldes_tenus = 1) AS m"))
                             .lignes;
        // The line count must match exactly, so data written at another size is rebuilt. Two
        // closed months with kept totals show that the earlier run reached the end of its setup.
        return lireEntier(l.first().valeur(u"n")) == nombreLignes && lireEntier(l.first().valeur(u"m")) == 2;
    }

    // Balanced pieces of two lines over the 20 seeded accounts, posted day
    // after day over 300 days as a year is; every tenth piece has its credit
    // line under "P-C".
    void remplir()
    {
        // Piece n takes its debit on account offset n % 20 and its credit on (7n + 3) % 20. Piece
        // 0 debits offset 0 and credits offset 3 for 100.00; piece 1 debits offset 1 and credits
        // offset 10 for 101.01. The two never meet, as 6n + 3 is odd and so no multiple of 20.
        // Offsets are added to the lowest account id, so the 20 ids must follow one another
        // without a gap.
        const QString e = QString::number(exercice);
        // Ten equal slices, of 100,000 lines each for 1,000,000. A slice must hold an even number
        // of lines to keep both halves of a piece in one insert. Over 100 pieces, the debits of
        // offset k bring 5k + 200 centimes; 2,000 pieces bring 100k + 4,000, which is a whole
        // number of francs. Days follow the piece number: of 500,000 pieces the first falls on day
        // 1 and the last, 499,999, on day 300.
        for (int tranche = 0; tranche < 10; ++tranche)
            base.executer(QStringLiteral(
                              "INSERT INTO ecritures_comptables (code_societe, journal_id, numero_piece, date_ecriture, libelle, "
                              "plan_comptable_id, sens, montant, exercice_id, is_valide, created_at, updated_at) SELECT 'SOC001', "
                              "1, CONCAT('OD-B-', FLOOR(seq / 2), IF(seq % 2 = 1 AND FLOOR(seq / 2) % 10 = 0, '-C', '')), "
                              "MAKEDATE(YEAR(CURDATE()), 1 + FLOOR(FLOOR(seq / 2) * 600 / %4)), 'Ligne', (SELECT id FROM plans_comptables "
                              "ORDER BY id LIMIT 1 OFFSET 0) + IF(seq % 2 = 0, FLOOR(seq / 2) % 20, (FLOOR(seq / 2) * 7 + 3) % "
                              "20), IF(seq % 2, 'credit', 'debit'), 100 + FLOOR(seq / 2) % 997 + (FLOOR(seq / 2) % 100) / 100, "
                              "%1, 1, NOW(), NOW() FROM seq_%2_to_%3")
                              .arg(e)
                              .arg(tranche * (nombreLignes / 10))
                              .arg((tranche + 1) * (nombreLignes / 10) - 1)
                              .arg(nombreLignes));
        base.requete(QStringLiteral("ANALYZE TABLE ecritures_comptables"));
    }

    // The journal of `ledger`: one transaction per piece, debits positive.
    void exporter()
    {
        journal = dossier.filePath(QStringLiteral("exercice.ledger"));
        QFile f(journal);
        if (!f.open(QIODevice::WriteOnly))
            std::exit(1);
        // Declared after the file, so it is destroyed first and flushes its buffer while the file
        // is still open. The journal is complete on disk when the function returns.
        QTextStream out(&f);
        const Lignes l = base.requete(
            QStringLiteral("SELECT e.numero_piece, e.date_ecriture, p.numero_compte, e.sens, e.montant FROM ecritures_comptables e "
                           "JOIN plans_comptables p ON p.id = e.plan_comptable_id WHERE e.exercice_id = :e AND e.is_valide = 1 "
                           "AND e.deleted_at IS NULL ORDER BY e.id"),
            {{"e", exercice}});
        // Only the previous piece is remembered, so grouping relies on the query's order by id,
        // which keeps the two lines of a piece next to each other.
        QString courante;
        for (const Ligne& r : l) {
            QString piece = r.texte(u"numero_piece");
            // OD-B-10 and OD-B-10-C become one transaction. Left apart, each would hold a single
            // posting, and `ledger` rejects a transaction that does not balance.
            if (piece.endsWith(u"-C"))
                piece.chop(2);
            if (piece != courante) {
                out << '\n' << r.texte(u"date_ecriture").replace(u'-', u'/') << " (" << piece << ") Piece\n";
                courante = piece;
            }
            // The letter put before the number makes it a plain account name, and `totauxLedger`
            // takes it off again. `ledger` needs at least two spaces between account and amount,
            // otherwise the amount is read as part of the name.
            out << "    C" << r.texte(u"numero_compte") << "    " << (r.texte(u"sens") == u"debit" ? "" : "-")
                << r.texte(u"montant") << '\n';
        }
    }

    // Gross totals (debit − credit) by account number, as `ledger` prints them.
    // With `fin`, the postings dated before it only.
    QHash<QString, qint64> totauxLedger(double* millisecondes = nullptr, const QDate& fin = {})
    {
        // The clock covers starting the process, its parsing of the journal and the reading of its
        // output, but not the conversion into the hash further down.
        QElapsedTimer t;
        t.start();
        QProcess pr;
        // Flat output without a closing total gives one account per line, with a tab before the
        // amount. The arguments go to the program without a shell, so the tab and newline need no
        // quoting.
        QStringList arguments{QStringLiteral("-f"), journal, QStringLiteral("balance"), QStringLiteral("--flat"),
                              QStringLiteral("--no-total"), QStringLiteral("--balance-format"),
                              QStringLiteral("%(account)\t%(quantity(display_total))\n")};
        // `--end` excludes its own date: passing 1 April keeps the postings up to 31 March.
        if (fin.isValid())
            arguments << QStringLiteral("--end") << fin.toString(QStringLiteral("yyyy/MM/dd"));
        pr.start(ledger, arguments);
        // No time limit, because a million postings can take longer than the default of 30
        // seconds.
        pr.waitForFinished(-1);
        const QByteArray sortie = pr.readAllStandardOutput();
        if (millisecondes)
            *millisecondes = double(t.nsecsElapsed()) / 1e6;
        QHash<QString, qint64> r;
        // Lines that do not have exactly two fields are passed over, such as the empty one after
        // the last newline. A line "C101", tab, "-12.5" is stored as 101 with -1250: whole
        // centimes, so comparisons are made on integers.
        for (const QByteArray& ligne : sortie.split('\n')) {
            const QList<QByteArray> c = ligne.split('\t');
            if (c.size() == 2)
                r.insert(QString::fromUtf8(c[0]).mid(1), std::llround(c[1].trimmed().toDouble() * 100));
        }
        return r;
    }

    static Fixture& instance()
    {
        // Built on the first call, which `main` makes through `verifierAccord`, once the
        // application object exists and before any timing starts.
        static Fixture f;
        return f;
    }
};

// Milliseconds of the last iteration of each benchmark, overwritten on every turn and read by
// `main` after the run. A benchmark left out by a filter leaves its figure at 0.
double tempsBalance = 0, tempsBilan = 0, tempsLedger = 0, tempsCentre = 0;
double tempsLivreMois = 0, tempsLivreAnnee = 0, tempsLivreAvril = 0;
double tempsPaquet = 0, tempsDocx = 0, tempsXlsx = 0, tempsXml = 0;

// The statements export: the package of the year, then each writer on it.
void BM_exportEtats(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    // Both statements can run again on kept data: the update sets the same value, and IGNORE skips
    // a company that is already there.
    f.base.executer(QStringLiteral("UPDATE modeles_etats_financiers SET code_dgi = 'SN' WHERE code = 'syscohada_normal'"));
    f.base.executer(QStringLiteral("INSERT IGNORE INTO societes (id, code, nom) VALUES (1, 'SOC1', 'Banc')"));
    // The stages are timed one by one by restarting the same timer, and the three writers work on
    // the one package prepared in that turn. The library's own figure for this benchmark covers
    // the four stages together.
    for (auto _ : etat) {
        QElapsedTimer t;
        t.start();
        const DossierEtatsFinanciers d = ServiceEtatsFinanciers(f.base).preparerExport({{"modele", ""}, {"exercice", ""}});
        tempsPaquet = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        benchmark::DoNotOptimize(genererDocx(d));
        tempsDocx = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        benchmark::DoNotOptimize(genererXlsx(d));
        tempsXlsx = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        benchmark::DoNotOptimize(genererXmlEdiDgi(d));
        tempsXml = double(t.nsecsElapsed()) / 1e6;
    }
}

void BM_balanceDesComptes(benchmark::State& etat)
{
    ServiceIndicateursComptables s(Fixture::instance().base);
    for (auto _ : etat) {
        QElapsedTimer t;
        t.start();
        // The same call with the same mode as in `verifierAccord`, so the figures timed here are
        // those compared with `ledger`.
        benchmark::DoNotOptimize(s.balanceComptes({{"mode", "4"}}));
        tempsBalance = double(t.nsecsElapsed()) / 1e6;
    }
}

void BM_bilanDuModele(benchmark::State& etat)
{
    auto& f = Fixture::instance();
    ServiceEtatsFinanciers s(f.base);
    for (auto _ : etat) {
        QElapsedTimer t;
        t.start();
        // The account balances are read again on each turn, so the time covers the query as well
        // as the computation of the statement.
        benchmark::DoNotOptimize(s.calculerBilan(1, s.soldesComptes(f.exercice)));
        tempsBilan = double(t.nsecsElapsed()) / 1e6;
    }
}

// The same balance as the report centre asks for it (right, resolution, routing).
void BM_balanceParLeCentre(benchmark::State& etat)
{
    ServiceRapports s(Fixture::instance().base);
    for (auto _ : etat) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(s.produireRapport(QStringLiteral("compta_balance"), {}));
        tempsCentre = double(t.nsecsElapsed()) / 1e6;
    }
}

// The general ledger of March alone (January and February closed), then of the whole year.
void BM_grandLivreDuMois(benchmark::State& etat)
{
    ServiceIndicateursComptables s(Fixture::instance().base);
    const int a = QDate::currentDate().year();
    for (auto _ : etat) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(s.grandLivre({{"du", QStringLiteral("%1-03-01").arg(a)}, {"au", QStringLiteral("%1-03-31").arg(a)}}));
        tempsLivreMois = double(t.nsecsElapsed()) / 1e6;
    }
}

// April's, March still open: its openings add March's lines to the closed months' totals.
void BM_grandLivreDAvril(benchmark::State& etat)
{
    ServiceIndicateursComptables s(Fixture::instance().base);
    const int a = QDate::currentDate().year();
    for (auto _ : etat) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(s.grandLivre({{"du", QStringLiteral("%1-04-01").arg(a)}, {"au", QStringLiteral("%1-04-30").arg(a)}}));
        tempsLivreAvril = double(t.nsecsElapsed()) / 1e6;
    }
}

void BM_grandLivreDeLAnnee(benchmark::State& etat)
{
    ServiceIndicateursComptables s(Fixture::instance().base);
    for (auto _ : etat) {
        QElapsedTimer t;
        t.start();
        // An empty parameter map asks for the whole year, as in the last case of
        // `verifierGrandLivre`.
        benchmark::DoNotOptimize(s.grandLivre({}));
        tempsLivreAnnee = double(t.nsecsElapsed()) / 1e6;
    }
}

void BM_ledgerBalance(benchmark::State& etat)
{
    // `tempsLedger` leaves out the parsing of the output, whereas the library's own time for this
    // benchmark includes it.
    for (auto _ : etat)
        benchmark::DoNotOptimize(Fixture::instance().totauxLedger(&tempsLedger));
}

// Every account total of the trial balance equals ledger's.
bool verifierAccord()
{
    auto& f = Fixture::instance();
    const QHash<QString, qint64> attendu = f.totauxLedger();
    const ResultatRapport r = ServiceIndicateursComptables(f.base).balanceComptes({{"mode", "4"}});
    int comptes = 0;
    // Rows whose first cell is empty carry no account number and are left out of the comparison.
    for (const QStringList& l : r.tableaux.first().lignes) {
        if (l.first().isEmpty())
            continue;
        // The balances as displayed: grouped thousands, an empty cell for zero.
        const auto montant = [](const QString& t) { return decimalSaisiOuNull(t).value_or(0.0); };
        // Column 4 minus column 5 gives debit minus credit, the sign used in the journal. With 1
        // 250 in column 4 and column 5 empty, the result is 125000 centimes.
        const qint64 s = std::llround((montant(l.value(4)) - montant(l.value(5))) * 100);
        // `ledger` leaves accounts with a zero balance out of its output, so one that is zero here
        // and absent there is neither a disagreement nor counted.
        if (s == 0 && !attendu.contains(l.first()))
            continue;
        ++comptes;
        // The default of -1 stands for an account `ledger` does not have. It cannot equal a
        // balance shown in whole francs, which is a multiple of 100 centimes.
        if (attendu.value(l.first(), -1) != s) {
            std::fprintf(stderr, "Désaccord sur %s : balance %lld, ledger %lld\n", qPrintable(l.first()), s,
                         attendu.value(l.first(), -1));
            return false;
        }
    }
    std::printf("Accord balance / ledger sur %d comptes (%lld comptes chez ledger).\n", comptes, qint64(attendu.size()));
    // The loop only sees accounts present in the balance; comparing the counts catches those that
    // `ledger` alone has.
    return comptes == attendu.size();
}

// Each account's closing balance in the general ledger of March (opened from the closed months' totals), of April
// (March open) and of the year equals ledger's total of the postings up to then.
bool verifierGrandLivre()
{
    auto& f = Fixture::instance();
    const int a = QDate::currentDate().year();
    ServiceIndicateursComptables s(f.base);
    // Each end date is the day after the period, because `totauxLedger` excludes it. The null date
    // of the last case adds no limit, so the whole journal is totalled.
    const struct {
        QVariantMap parametres;
        QDate fin;
    } cas[] = {{{{"du", QStringLiteral("%1-03-01").arg(a)}, {"au", QStringLiteral("%1-03-31").arg(a)}}, QDate(a, 4, 1)},
               {{{"du", QStringLiteral("%1-04-01").arg(a)}, {"au", QStringLiteral("%1-04-30").arg(a)}}, QDate(a, 5, 1)},
               {{}, QDate()}};
    for (const auto& c : cas) {
        const QHash<QString, qint64> attendu = f.totauxLedger(nullptr, c.fin);
        const ResultatRapport r = s.grandLivre(c.parametres);
        int comptes = 0;
        for (const TableauRapport& t : r.tableaux) {
            // The title of each table begins with the account number, followed by a spaced dash;
            // only the part before the dash is a key in the totals of `ledger`.
            const QString numero = t.titre.section(QStringLiteral(" — "), 0, 0);
            // The closing balance is read from column 6 of the table's last row. A total of
            // 1250.49 shown as 1 250 gives 125000 against 125049, a gap of 49 that is accepted.
            // Such centimes remain because stopping at the end of a month can cut a cycle of
            // pieces short.
            const qint64 solde = std::llround(decimalSaisiOuNull(t.lignes.last().value(6)).value_or(0.0) * 100);
            // A balance that rounds to zero is still compared when `ledger` lists the account:
            // 0.30 there against 0 here is a gap of 30, within the half franc.
            if (solde == 0 && !attendu.contains(numero))
                continue;
            ++comptes;
            // The balance is shown in whole francs: it agrees to the half franc.
            if (!attendu.contains(numero) || std::abs(attendu.value(numero) - solde) > 50) {
                std::fprintf(stderr, "Désaccord du grand livre sur %s : %lld, ledger %lld\n", qPrintable(numero), solde,
                             attendu.value(numero, -1));
                return false;
            }
        }
        if (comptes != attendu.size()) {
            std::fprintf(stderr, "Grand livre : %d comptes, ledger %lld\n", comptes, qint64(attendu.size()));
            return false;
        }
    }
    std::printf("Accord grand livre / ledger (mars, avril et année).\n");
    return true;
}

} // namespace

// Each benchmark has a fixed iteration count, so the library makes no calibration runs and the
// setup ahead of each loop is done once.
BENCHMARK(BM_balanceDesComptes)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(5));
BENCHMARK(BM_bilanDuModele)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(5));
BENCHMARK(BM_balanceParLeCentre)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(5));
BENCHMARK(BM_exportEtats)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
BENCHMARK(BM_grandLivreDuMois)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
BENCHMARK(BM_grandLivreDAvril)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));
BENCHMARK(BM_grandLivreDeLAnnee)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(2));
BENCHMARK(BM_ledgerBalance)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(3));

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Agreement is checked before anything is timed, so no speed is printed for totals that
    // differ. The first check also builds the fixture, which keeps that cost out of the first
    // benchmark. If it fails, the second check is not run.
    if (!verifierAccord() || !verifierGrandLivre())
        return 1;
    RapportCibles rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("Balance des comptes : %.1f ms ; bilan du modèle : %.1f ms ; ledger balance : %.1f ms\n", tempsBalance, tempsBilan,
                tempsLedger);
    // The time of `ledger` is the numerator, so a ratio above 1 means the service was faster: 900
    // ms against 300 ms prints 3.0.
    std::printf("Rapport ledger / balance : %.1f× ; ledger / bilan : %.1f×\n", tempsLedger / tempsBalance, tempsLedger / tempsBilan);
    std::printf("Balance par le centre des rapports : %.1f ms ; ledger / centre : %.1f×\n", tempsCentre, tempsLedger / tempsCentre);
    std::printf("Export des états : paquet %.1f ms ; Word %.1f ms ; classeur %.1f ms ; XML DGI %.1f ms\n", tempsPaquet, tempsDocx, tempsXlsx,
                tempsXml);
    std::printf("Grand livre d'un mois : %.1f ms (cible ≤ 200) ; d'avril, mars ouvert : %.1f ms ; de l'année : %.1f ms (cible ≤ "
                "2000)\n",
                tempsLivreMois, tempsLivreAvril, tempsLivreAnnee);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
