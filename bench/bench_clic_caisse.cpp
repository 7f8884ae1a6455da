// The till's clicks as the cashier waits for them: EcranCaisse itself, offscreen,
// on a pool reaching the server through a relay (10 ms each way, and 0.5 ms), on the
// data of bench_caisse. Each time runs from the input to what the screen shows: a scan
// to its line and totals, a new product with complements (its dialog answered at once)
// to its line, "Encaisser" to "Vente validée" and the cleared cart; the receipt's
// preview after it is the counter "recu_apres_ms". Targets at 10 ms each way: ≤ 80,
// ≤ 100 and ≤ 150 ms (the receipt ≤ 150 ms after); at 0.5 ms, the validation ≤ 60 ms.
#include "base_bench.h"
#include "core/session/stockage_securise.h"
#include "generateur_caisse.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/ecrans/ecran_caisse.h"
#include "till/services/service_panier_caisse.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Operates the real till screen by key presses and button clicks, and times each action until the
// screen's signals and state say it is done. Fixture prepares the database over a direct
// connection and lends one relayed connection per delay; Caisse puts a screen on it and turns its
// asynchronous work into blocking calls by running the event loop. The benchmarks set up the cart
// off the clock and report the measured span with SetIterationTime. Direct connection and screen
// work on the same cashier's cart, so once a screen is open, a direct change must be followed by
// recharger().
constexpr qint64 vendeurClic = 904;
// Also the key by which Fixture finds out whether its product already has a group, so a kept
// database doesn't gain a second one.
const QString codeComplements = QStringLiteral("CPLBENCH");
// The products of bench_caisse's validation: they meet the generated promotions.
const int produitsVente[] = {7, 8, 101, 111, 1001, 2000, 11, 12, 20, 33};

// With kept data this constructor runs again on a database it has already completed. That is why
// each insert after the generation is either an INSERT IGNORE or preceded by a search for the row.
struct Fixture {
    ParametresConnexion p;
    BaseDonnees base;
    StockageMemoire stockage;
    std::unique_ptr<BaseParRelais> wan;
    std::unique_ptr<BaseParRelais> reseau;

    Fixture()
    {
        p = compteBench(QStringLiteral("bench_caisse"));
        ParametresConnexion serveur = p;
        // The check below has to connect even when bench_caisse doesn't exist yet, and a
        // connection naming an absent database is refused.
        serveur.database.clear();
        // CORVELLE_BENCH_GARDER=1 keeps bench_caisse's data (its generation takes minutes).
        const bool garder = qEnvironmentVariable("CORVELLE_BENCH_GARDER") == QLatin1String("1")
                            && !ConnexionUnique(serveur)
                                    .executer(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = "
                                                             "'bench_caisse' AND table_name = 'produits'"))
                                    .lignes.isEmpty();
        if (garder) {
            base.connecter(p);
        } else {
            recreerBaseBench(base, p);
            connecterSuperAdmin(vendeurClic);
            std::fprintf(stderr, "Génération des données de caisse…\n");
            genererDonneesCaisse(base);
            // The year runs from 1 January to 31 December: day 360 always falls in late December,
            // and LAST_DAY takes it to the month's end, leap year or not.
            base.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) "
                                         "VALUES ('Exercice', MAKEDATE(YEAR(CURDATE()), 1), LAST_DAY(MAKEDATE(YEAR(CURDATE()), 360)), "
                                         "0, NOW())"));
        }
        // The branch that keeps the data has logged nobody in yet, so this is needed for both
        // paths.
        connecterSuperAdmin(vendeurClic);
        // The open day comes before the session, whose journee_id is read from it.
        if (base.requete(QStringLiteral("SELECT id FROM journees WHERE statut = 'Ouvert'")).isEmpty())
            base.executer(QStringLiteral("INSERT INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) VALUES "
                                         "('JCLIC', 'MAG001', CURDATE(), 'Ouvert', 'Bench', NOW())"));
        base.executer(QStringLiteral("INSERT IGNORE INTO users (id, name, username, statut) VALUES (%1, 'Caissier %1', 'k%1', 'ac')")
                          .arg(vendeurClic));
        // vendeur holds the user's id as text, here '904', so the search and the insert must write
        // it the same way.
        if (base.requete(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = '%1' AND statut = 'Ouvert'").arg(vendeurClic))
                .isEmpty())
            base.executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse, "
                                         "journee_id) VALUES ('S%1', '%1', 'caisse', 'Ouvert', 'confirmer', (SELECT id FROM journees "
                                         "WHERE statut = 'Ouvert' LIMIT 1))")
                              .arg(vendeurClic));
        // Kept data may still hold a sale left in progress by an interrupted run.
        viderPanier();
        // A product with one optional group of two complements.
        base.executer(QStringLiteral("INSERT IGNORE INTO produits (codebarre, libelle, type_produit, statut, prixdeventettc, "
                                     "quantitestock, tva, gestion_stock) VALUES (:c, 'Plat à garnir', 'Produit', 'ac', 2000, 1000000, "
                                     "18, 0)"),
                      {{"c", codeComplements}});
        if (base.requete(QStringLiteral("SELECT g.id FROM groupes_complements g JOIN produits p ON p.id = g.produit_id WHERE "
                                        "p.codebarre = :c"),
                         {{"c", codeComplements}})
                .isEmpty()) {
            // With min_selection and obligatoire at 0, the group is optional: the dialog can be
            // accepted with nothing ticked.
            base.executer(QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle, min_selection, obligatoire, actif) "
                                         "SELECT id, 'Garniture', 0, 0, 1 FROM produits WHERE codebarre = :c"),
                          {{"c", codeComplements}});
            // Crossing the product's single group with the two-row table x writes both complements
            // at once: Frites at 500 and Salade at 300.
            base.executer(QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement, actif) SELECT g.id, "
                                         "x.l, x.p, 1 FROM groupes_complements g JOIN produits p ON p.id = g.produit_id JOIN (SELECT "
                                         "'Frites' AS l, 500 AS p UNION ALL SELECT 'Salade', 300) x WHERE p.codebarre = :c"),
                          {{"c", codeComplements}});
        }
    }
    void viderPanier()
    {
        // The lines go first because they are found through their sale; once the sale is deleted,
        // the join would match none. The 'encours' filter spares the sales already validated, and
        // an empty cart simply deletes nothing.
        base.executer(QStringLiteral("DELETE d FROM ventedetailtemps d JOIN ventes v ON v.id = d.vente_id WHERE v.user_id = %1 AND "
                                     "v.statut = 'encours'")
                          .arg(vendeurClic));
        base.executer(QStringLiteral("DELETE FROM ventes WHERE user_id = %1 AND statut = 'encours'").arg(vendeurClic));
    }
    BaseDonnees& relais(bool estWan)
    {
        // A reference to the member, so the relay made on first use is stored and serves the later
        // benchmarks. The delay is in microseconds: 10000 for 10 ms, 500 for 0.5 ms.
        auto& r = estWan ? wan : reseau;
        if (!r)
            r = std::make_unique<BaseParRelais>(p, estWan ? 10000 : 500);
        return r->base();
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

// One till screen on the relay, shown offscreen, its first load done.
struct Caisse {
    std::unique_ptr<EcranCaisse> ecran;
    // Number of recharge signals received. A wait compares it with a value read before the action,
    // which tells a new result from an old one.
    int recharges = 0;
    // The same count for receipts, which may arrive well after the sale is validated.
    int recus = 0;
    bool repondre = false; // a complements dialog is expected

    explicit Caisse(BaseDonnees& base)
    {
        OptionsEcranCaisse o;
        // Passed as a plain pointer: the store belongs to the static Fixture, which outlives the
        // screens built by the benchmarks.
        o.stockage = &Fixture::instance().stockage;
        o.apercuRecu = false;
        ecran = std::make_unique<EcranCaisse>(base, o);
        // Both lambdas capture `this`, so a Caisse must stay at the address where it was built.
        // They are connected before the screen is shown, so signals from then on are counted.
        QObject::connect(ecran.get(), &EcranCaisse::recharge, [this] { ++recharges; });
        QObject::connect(ecran.get(), &EcranCaisse::recuPret, [this] { ++recus; });
        ecran->resize(1280, 800);
        ecran->show();
        attendre([&] { return !ecran->chargement() && !ecran->occupe(); });
    }
    // Runs the event loop until `fini`; when told, answers a complements dialog with its first complement.
    template <class F> void attendre(F fini)
    {
        QElapsedTimer t;
        t.start();
        // The loop sleeps until an event comes, as the application's does; the timer only bounds a hang.
        QTimer reveil;
        // Repeats every 200 ms, so even with no other event the loop wakes to test `fini` and the
        // time limit.
        reveil.start(200);
        // The condition is tested after each batch of events, so a wait ends with the event that
        // fulfils it and not at the next tick. If it already holds, nothing is processed.
        while (!fini()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            // While `repondre` is false the list is empty and a dialog stays unanswered.
            for (DialogueComplements* d : repondre ? ecran->findChildren<DialogueComplements*>() : QList<DialogueComplements*>()) {
                // A dialog can still be found after its click; the "repondu" property, which reads
                // as false until set, keeps it from being answered twice.
                if (!d->isVisible() || d->property("repondu").toBool())
                    continue;
                d->setProperty("repondu", true);
                if (QCheckBox* c = d->findChild<QCheckBox*>())
                    c->setChecked(true);
                d->boutonAjouter()->click();
            }
            // A wait of over a minute ends the whole program with code 1, so a stuck screen can't
            // pass for a slow one.
            if (t.elapsed() > 60000) {
                std::fprintf(stderr, "L'écran de caisse ne répond plus.\n");
                std::exit(1);
            }
        }
    }
    // Until the screen has applied one more action's result.
    void attendreAction()
    {
        const int avant = recharges;
        attendre([&] { return recharges > avant && !ecran->occupe(); });
    }
    void recharger()
    {
        // Read before the reload starts, so that only a signal it causes can end the wait.
        const int avant = recharges;
        ecran->recharger();
        attendre([&] { return recharges > avant && !ecran->chargement() && !ecran->occupe(); });
    }
    void scanner(const QString& code)
    {
        // Found by its object name, which the screen must therefore keep.
        auto* champ = ecran->findChild<QLineEdit*>(QStringLiteral("champCode"));
        champ->setText(code);
        const int avant = recharges;
        QTest::keyClick(champ, Qt::Key_Return);
        // Testing occupe() alone could succeed at once, before the screen has begun handling the
        // key; the higher count proves that a result came back.
        attendre([&] { return recharges > avant && !ecran->occupe(); });
    }
};

void clicScan(benchmark::State& etat, bool estWan)
{
    auto& f = Fixture::instance();
    f.viderPanier();
    Caisse c(f.relais(estWan));
    // One untimed scan of each product first, so the timed scans meet a cart that already holds
    // all ten.
    for (const int id : produitsVente)
        c.scanner(codeBarreGenere(id));
    int i = 0;
    for (auto _ : etat) {
        QElapsedTimer t;
        t.start();
        // The modulo matches the ten entries of produitsVente: i = 12 scans entry 2, product 101.
        c.scanner(codeBarreGenere(produitsVente[i++ % 10]));
        // The library expects seconds: 80,000,000 ns are reported as 0.08.
        etat.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    etat.counters["lignes"] = double(c.ecran->venteEnCours().lignes.size());
}

void BM_clicScanWan(benchmark::State& etat)
{
    clicScan(etat, true);
}
BENCHMARK(BM_clicScanWan)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(3.0))->UseManualTime();

void BM_clicScanReseau(benchmark::State& etat)
{
    clicScan(etat, false);
}
BENCHMARK(BM_clicScanReseau)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(2.0))->UseManualTime();

// A product with complements not yet in the cart: its dialog, answered at once, then its line.
void clicNouveauProduitComplements(benchmark::State& etat, bool estWan)
{
    auto& f = Fixture::instance();
    f.viderPanier();
    Caisse c(f.relais(estWan));
    for (auto _ : etat) {
        // Emptying the cart makes the product new again in each round, and the reload shows that
        // to the screen. The ordinary product scanned next means the sale already has a line when
        // the clock starts.
        f.viderPanier();
        c.recharger();
        c.scanner(codeBarreGenere(produitsVente[0]));
        // Set only around the timed scan, the one that opens a dialog.
        c.repondre = true;
        QElapsedTimer t;
        t.start();
        c.scanner(codeComplements);
        etat.SetIterationTime(t.nsecsElapsed() / 1e9);
        c.repondre = false;
        // One line from the ordinary product plus the awaited one make two; with fewer, the time
        // just recorded measured something else.
        if (c.ecran->venteEnCours().lignes.size() < 2) {
            etat.SkipWithError("La ligne du produit à compléments n'est pas arrivée.");
            break;
        }
    }
}

void BM_clicNouveauProduitComplementsWan(benchmark::State& etat)
{
    clicNouveauProduitComplements(etat, true);
}
BENCHMARK(BM_clicNouveauProduitComplementsWan)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(30))->UseManualTime();

void BM_clicNouveauProduitComplementsReseau(benchmark::State& etat)
{
    clicNouveauProduitComplements(etat, false);
}
BENCHMARK(BM_clicNouveauProduitComplementsReseau)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(30))->UseManualTime();

// "Encaisser" on a 10-line cash sale (its cart made untimed) to "Vente validée" and the
// cleared cart; then the receipt's preview, however long after.
void clicValidation(benchmark::State& etat, bool estWan)
{
    auto& f = Fixture::instance();
    f.viderPanier();
    Caisse c(f.relais(estWan));
    double recuApres = 0;
    int n = 0;
    for (auto _ : etat) {
        // The ten lines are added over the direct connection, sparing the setup the relay's delay;
        // the reload then brings them to the screen.
        for (const int id : produitsVente)
            ServicePanierCaisse(f.base).ajouterProduit(std::nullopt, codeBarreGenere(id), {}, std::nullopt, std::nullopt,
                                                       std::nullopt);
        c.recharger();
        auto* especes = c.ecran->findChild<QLineEdit*>(QStringLiteral("champEspeces"));
        // Rounded up so that the cash given covers the total: 12345.5 would be typed as 12346.
        especes->setText(QString::number(std::ceil(c.ecran->venteEnCours().total), 'f', 0));
        // Both counts are read before the click, since the receipt may be ready before the first
        // wait returns.
        const int recharges = c.recharges;
        const int recus = c.recus;
        QElapsedTimer t;
        t.start();
        c.ecran->findChild<QPushButton*>(QStringLiteral("validerVente"))->click();
        c.attendre([&] { return c.recharges > recharges && !c.ecran->occupe(); });
        // Kept aside because the same clock runs on to time the receipt.
        const qint64 clic = t.nsecsElapsed();
        etat.SetIterationTime(clic / 1e9);
        // A validated sale leaves the screen with a fresh cart whose id is 0. Any other id means a
        // failure, and stopping here avoids waiting for a receipt that may never come.
        if (c.ecran->venteEnCours().id != 0) {
            etat.SkipWithError("La vente n'a pas été validée.");
            break;
        }
        c.attendre([&] { return c.recus > recus; });
        // Only the time past the validation counts: 120 ms at the first reading and 200 ms at the
        // second add 80. A receipt that was already there adds almost nothing.
        recuApres += (t.nsecsElapsed() - clic) / 1e6;
        ++n;
    }
    // Averages the completed rounds; if the first one failed, n is 0 and the counter shows 0
    // instead of dividing by zero.
    etat.counters["recu_apres_ms"] = n ? recuApres / n : 0;
    // One more click, untimed, as the server counts it: its messages and the receipt's one.
    for (const int id : produitsVente)
        ServicePanierCaisse(f.base).ajouterProduit(std::nullopt, codeBarreGenere(id), {}, std::nullopt, std::nullopt, std::nullopt);
    c.recharger();
    c.ecran->findChild<QLineEdit*>(QStringLiteral("champEspeces"))
        ->setText(QString::number(std::ceil(c.ecran->venteEnCours().total), 'f', 0));
    const int recus = c.recus;
    noterEchanges(etat, capturerRequetes(f.p, [&] {
                      c.ecran->findChild<QPushButton*>(QStringLiteral("validerVente"))->click();
                      // Waits for the receipt and not just the cleared cart, so that its messages
                      // fall inside the capture.
                      c.attendre([&] { return c.recus > recus; });
                  }));
}

void BM_clicValidationWan(benchmark::State& etat)
{
    clicValidation(etat, true);
}
BENCHMARK(BM_clicValidationWan)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(30))->UseManualTime();

void BM_clicValidationReseau(benchmark::State& etat)
{
    clicValidation(etat, false);
}
BENCHMARK(BM_clicValidationReseau)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(30))->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed; this lets the
    // benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A target of 0 marks the actions measured for information, with no limit set at that delay.
    RapportCibles rapport({{"BM_clicScanWan", "Clic : scan jusqu'à la ligne affichée, 10 ms de réseau", 80},
                           {"BM_clicNouveauProduitComplementsWan", "Clic : nouveau produit à compléments, 10 ms de réseau", 100},
                           {"BM_clicValidationWan", "Clic : « Encaisser » jusqu'à « Vente validée », 10 ms de réseau", 150},
                           {"BM_clicScanReseau", "Clic : scan, 0,5 ms de réseau", 0},
                           {"BM_clicNouveauProduitComplementsReseau", "Clic : nouveau produit à compléments, 0,5 ms de réseau", 0},
                           {"BM_clicValidationReseau", "Clic : validation, 0,5 ms de réseau", 60}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
