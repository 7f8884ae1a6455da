// HR approval inboxes over 10,000 pending leave requests and 10,000 expense
// notes in three-level circuits (manager, HR, direction), for each kind of
// approver (target 300 ms each), and the expense notes list of 200 notes of
// 5 lines (target 200 ms).
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "hr/services/service_conges.h"
#include "hr/services/service_notes_frais.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Fills one database with leave requests and expense notes in mid-approval, then measures it
// twice: two registered benchmarks as the HR approver, and afficherRapport, which prints medians
// for three kinds of approver. demandes is the number of employees, of requests and of notes
// alike. Ids are computed from the row index and never read back, so the offsets used by the
// inserts must stay in step. The services receive only the database; connecter has to log the
// right approver in before each measure.
const int demandes = tailleBench(10000, 300);


// Rows written in blocks of 1,000 values.
void insererEnBloc(BaseDonnees& base, const QString& tete, int n, const std::function<QString(int)>& valeurs)
{
    // `valeurs` receives the index in the whole set, not in the block: n = 2500 sends rows 0 to
    // 999, 1000 to 1999, then 2000 to 2499. With n = 0 nothing is sent, which avoids a statement
    // with no values.
    for (int debut = 0; debut < n; debut += 1000) {
        QStringList l;
        for (int i = debut; i < std::min(n, debut + 1000); ++i)
            l << valeurs(i);
        base.executer(tete + l.join(u','));
    }
}

struct Fixture {
    BaseDonnees base;
    Fixture()
    {
        recreerBaseBench(base, compteBench(QStringLiteral("bench_corvelle_circuits")), DonneesInitiales::sans);
        // Started once the database exists, so the printed duration covers the rows and the
        // statistics, not the creation of the schema.
        const auto t0 = std::chrono::steady_clock::now();
        // 100 managers (users 1000..1099), 10,000 employees under them.
        insererEnBloc(base, QStringLiteral("INSERT INTO rh_employes (id, matricule, nom, prenom, statut, user_id) VALUES "), 100,
                      [](int i) { return QStringLiteral("(%1, 'C%1', 'Chef%1', 'A', 'actif', %2)").arg(i + 1).arg(1000 + i); });
        // Employee ids start at 1000 to stay clear of the managers' 1 to 100. For i = 250,
        // employee 1250 answers to manager 51, whose user is 1050; that users also start at 1000
        // links nothing.
        insererEnBloc(base, QStringLiteral("INSERT INTO rh_employes (id, matricule, nom, prenom, statut, responsable_id) VALUES "), demandes,
                      [](int i) { return QStringLiteral("(%1, 'E%1', 'Nom%1', 'B', 'actif', %2)").arg(i + 1000).arg(i % 100 + 1); });
        base.executer(QStringLiteral("INSERT INTO rh_types_conge (id, code, libelle, nb_jours_par_an) VALUES (1, 'CA', 'Congé annuel', 30)"));
        base.executer(QStringLiteral("INSERT INTO rh_types_note_frais (id, code, libelle) VALUES (1, 'TR', 'Transport')"));
        // Request i + 1 belongs to employee i + 1000, so each employee has exactly one; the notes
        // below follow the same rule.
        insererEnBloc(base, QStringLiteral("INSERT INTO rh_demandes_conge (id, employe_id, type_conge_id, date_debut, date_fin, nombre_jours, statut) VALUES "),
                      demandes, [](int i) { return QStringLiteral("(%1, %2, 1, '2026-03-02', '2026-03-04', 3, 'en_attente')").arg(i + 1).arg(i + 1000); });
        insererEnBloc(base, QStringLiteral("INSERT INTO rh_notes_frais (id, employe_id, titre, date_soumission, montant_total, statut) VALUES "),
                      demandes, [](int i) { return QStringLiteral("(%1, %2, 'Mission', '2026-03-02', 5000, 'en_validation')").arg(i + 1).arg(i + 1000); });
        // Integer division gives five lines to each note: i = 0 to 4 go to note 1, i = 5 to 9 to
        // note 2. Five times 1000 equals the 5000 written as montant_total; change them together.
        insererEnBloc(base, QStringLiteral("INSERT INTO rh_notes_frais_lignes (note_frais_id, type_note_frais_id, montant) VALUES "),
                      demandes * 5, [](int i) { return QStringLiteral("(%1, 1, 1000)").arg(i / 5 + 1); });
        // Three levels; a third of the objects at each stage.
        const QStringList roles{QStringLiteral("responsable"), QStringLiteral("rh"), QStringLiteral("direction")};
        // The four backslashes become two in the C++ string and one once the server has read the
        // SQL literal.
        for (const QString& type : {QStringLiteral("App\\\\Models\\\\RhDemandeConge"), QStringLiteral("App\\\\Models\\\\RhNoteFrais")})
            insererEnBloc(base, QStringLiteral("INSERT INTO rh_approbations (approbable_type, approbable_id, niveau, role_attendu, statut) VALUES "),
                          demandes * 3, [&](int i) {
                              // etape is the level whose turn it is; lower levels are validated,
                              // the others wait. Object 1 has etape 2, so only level 1 is
                              // validated; object 2 has etape 3, with levels 1 and 2 validated;
                              // object 3 has etape 1 and all three levels pending.
                              const int objet = i / 3 + 1, niveau = i % 3 + 1, etape = objet % 3 + 1;
                              return QStringLiteral("('%1', %2, %3, '%4', '%5')")
                                  .arg(type)
                                  .arg(objet)
                                  .arg(niveau)
                                  .arg(roles.at(niveau - 1), niveau < etape ? QStringLiteral("validee") : QStringLiteral("en_attente"));
                          });
        // Fresh statistics, as the server keeps them for tables in use.
        base.executer(QStringLiteral("ANALYZE TABLE rh_approbations, rh_demandes_conge, rh_notes_frais, rh_employes, rh_notes_frais_lignes"));
        std::printf("Données : %d demandes de congé et %d notes de frais en circuit à trois niveaux (%.1f s)\n", demandes, demandes,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

// Approver `id` written with `droits`, then logged in.
void connecter(qint64 id, const QStringList& droits)
{
    connecterAvecDroits(Fixture::instance().base, id, droits, QStringLiteral("gerant"));
}

// The two lists differ only in their approval right, so the HR and direction measures compare the
// level awaited, not other permissions.
const QStringList droitsRh{QStringLiteral("rh.approbations.rh"), QStringLiteral("rh.conges.manage"), QStringLiteral("rh.notes_frais.view")};
const QStringList droitsDirection{QStringLiteral("rh.approbations.direction"), QStringLiteral("rh.conges.manage"),
                                  QStringLiteral("rh.notes_frais.view")};

// Median of nine runs, t[4] once sorted: a slow first call or a few outliers don't move it as they
// would a mean.
template <class F> double milliSecondesMedianes(F f)
{
    std::vector<double> t;
    for (int i = 0; i < 9; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void BM_boiteCongesRh(benchmark::State& etat)
{
    // Fetching the fixture here builds the data before the timed loop, as does the login below.
    ServiceConges s(Fixture::instance().base);
    connecter(2, droitsRh);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.listerEtapesAValider());
}

void BM_listeNotesFrais(benchmark::State& etat)
{
    ServiceNotesFrais s(Fixture::instance().base);
    connecter(2, droitsRh);
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.lister());
}

BENCHMARK(BM_boiteCongesRh)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(1.0));
BENCHMARK(BM_listeNotesFrais)->Unit(benchmark::kMillisecond)->MinTime(tempsMinBench(1.0));

void afficherRapport()
{
    BaseDonnees& b = Fixture::instance().base;
    ServiceConges conges(b);
    ServiceNotesFrais notes(b);
    struct Approbateur {
        const char* nom;
        qint64 id;
        QStringList droits;
    };
    // The manager gets no approval right: what sets him apart is user 1000, tied to employee 1,
    // who is the responsable_id of one employee in a hundred.
    const Approbateur approbateurs[] = {{"responsable", 1000, {QStringLiteral("rh.notes_frais.view")}}, {"RH", 2, droitsRh}, {"direction", 3, droitsDirection}};
    for (const Approbateur& a : approbateurs) {
        connecter(a.id, a.droits);
        std::size_t n = 0, m = 0;
        const double tc = milliSecondesMedianes([&] { n = conges.listerEtapesAValider().size(); });
        const double tn = milliSecondesMedianes([&] { m = notes.listerEtapesAValider().size(); });
        std::printf("Boîte de congés (%s, %zu étapes) : %.1f ms (objectif ≤ 300 ms)\n", a.nom, n, tc);
        std::printf("Boîte de notes de frais (%s, %zu étapes) : %.1f ms (objectif ≤ 300 ms)\n", a.nom, m, tn);
    }
    // The loop ends logged in as direction; the list is measured as HR, like BM_listeNotesFrais.
    connecter(2, droitsRh);
    std::printf("Liste des notes de frais (200 notes, 5 lignes) : %.1f ms (objectif ≤ 200 ms)\n",
                milliSecondesMedianes([&] { notes.lister(); }));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Fixture::instance();
    benchmark::Initialize(&argc, argv);
    // Built without targets: the medians of afficherRapport are printed beside theirs but don't
    // reach the exit code.
    RapportCibles rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    // Called outside the library, so the inbox medians are printed even when a command-line filter
    // leaves the benchmarks out.
    afficherRapport();
    benchmark::Shutdown();
    return rapport.codeSortie();
}
