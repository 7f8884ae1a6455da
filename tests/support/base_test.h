#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/acteur.h"
#include "core/session/etat_session.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <functional>
#include <memory>

// Readable QString values in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

// The account of the shared test server (CORVELLE_TEST_CONNEXION names its
// JSON file). Fails the test loudly when there is none.
ParametresConnexion compteServeurTest();

// A suite working on its own fresh database, created from the reference
// schema and the seed data, and dropped at the end of the suite.
class TestAvecBase : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    // Work a screen started on a worker thread ends before the test does.
    void TearDown() override;
    // The open service on the suite's database.
    static BaseDonnees& base();
    // Settings of the suite's database (e.g. for a second, independent service).
    static ParametresConnexion parametresBase();
    // The same database through node `i` (modulo their number) of a cluster
    // when CORVELLE_TEST_NOEUDS lists the nodes' account files (separated by
    // ':'); the suite's own server otherwise.
    static ParametresConnexion parametresNoeud(int i);
    static int nombreNoeuds();
    // `postes` workstations, each with its own BaseDonnees (spread over the
    // cluster's nodes when there is one), run `action` released together.
    static QStringList course(int postes, const std::function<void(BaseDonnees&, int)>& action);
    // The statements `action` sends through a pool opened for it, after `avant` has warmed it and the work it left on
    // the worker pool has ended, as the server's general log holds them for this suite's database (other suites may
    // run at the same time). Trigger bodies and a new connection's set-up are left out. One suite at a time per
    // server: the log is global.
    static QStringList requetesEnvoyees(const std::function<void(BaseDonnees&)>& avant,
                                        const std::function<void(BaseDonnees&)>& action);

private:
    static std::unique_ptr<BaseDonnees> base_;
    static ParametresConnexion parametres_;
    static QString erreur_;
};

// `postes` workstations, each with its own BaseDonnees on `compte(i)`, run
// `action(base, i)` released together from one barrier, once every
// workstation's node has applied what was written before. One text per
// workstation: "" for a success, the ErreurMetier message for a refusal,
// "Erreur : " and the text for any other failure. On a cluster, the node of
// `compte(0)` is up to date when it returns (attendreNoeudAJour).
QStringList coursePostes(const std::function<ParametresConnexion(int)>& compte, int postes,
                         const std::function<void(BaseDonnees&, int)>& action);
// Every test that runs a race (coursePostes) is noted; a program that ran all
// its tests writes their names to CORVELLE_TEST_COURSES/<program> on exit, and
// the cluster suite runs them again there (scripts/tests-galera.sh). A race that
// must not run on a cluster calls pasSurLeCluster(why) before it starts: it is
// listed with its reason instead. On a cluster, workstation i of any race goes
// through node i (modulo their number), whatever server its account names.
void pasSurLeCluster(const char* pourquoi);
// A test that orders its workstations by hand on its own threads (one holds a
// lock while the other waits, on one server; or each on a node of its own of
// the cluster) says why before it starts them: the support then lets its
// threads be, and the cluster suite lists it, with that reason, among the
// tests it does not race.
void postesOrdonnesParLeTest(const char* pourquoi);
// Writes the list (main_test.cpp).
void ecrireCoursesRelevees(const char* programme);
// While it lives, the calling thread is a workstation of its own, logged in
// as `userId` with the rights of the thread's user at its creation: each
// seller of a race works on his own till, as services expect.
class PosteConnecte {
public:
    explicit PosteConnecte(qint64 userId);

private:
    EtatSession session_;
    SessionDuPoste poste_;
};
// How many of a race's results are successes.
int succesCourse(const QStringList& resultats);
// On a cluster, the node of `p` has applied every write the cluster committed
// before the call (a causal read), so what the test reads next through that
// node is what the workstations did. Nothing to wait for on one server.
void attendreNoeudAJour(const ParametresConnexion& p);

// Creates an empty database (dropped first when it exists) and returns its settings.
ParametresConnexion creerBaseVide(const QString& nom);
void supprimerBase(const QString& nom);
// Creates the reference schema and the seed data in the empty database `base` is connected to.
void remplirBase(BaseDonnees& base, const ParametresConnexion& parametres);
