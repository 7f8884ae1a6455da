/*
 * Gives a test suite a database of its own and lets a test act as several workstations at once.
 * The suite's set-up creates and fills the database, each test's end compares the kept counts with
 * their source rows, and the suite's end drops it. Races go through coursePostes, with one thread
 * and one BaseDonnees per workstation, spread over the cluster's nodes if there are some, and are
 * noted by test name for ecrireCoursesRelevees. A watch on database use fails a test that opens
 * several workstations on its own threads.
 */
#include "support/base_test.h"
#include "support/postes_hors_course.h"
#include "support/suivi_produits_jours.h"

#include "admin/services/service_schema.h"
#include "admin/services/installation_base.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/usages_base.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

std::unique_ptr<BaseDonnees> TestAvecBase::base_;
ParametresConnexion TestAvecBase::parametres_;
QString TestAvecBase::erreur_;

// The variable names a JSON file holding the server account. The database name is cleared because
// the callers create or drop databases, and must be able to connect before theirs exists.
ParametresConnexion compteServeurTest()
{
    const QString chemin = qEnvironmentVariable("CORVELLE_TEST_CONNEXION");
    if (chemin.isEmpty())
        throw std::runtime_error("Serveur MariaDB de test introuvable : CORVELLE_TEST_CONNEXION n'est pas défini");
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Serveur MariaDB de test introuvable : " + chemin.toStdString()
                                 + " (lancez les tests avec ctest ou scripts/tests.sh)");
    ParametresConnexion p = ParametresConnexion::depuisJson(QJsonDocument::fromJson(f.readAll()).object());
    p.database.clear();
    return p;
}

// A database of the same name left by an earlier run is dropped first. The returned account points
// to the new, still empty one.
ParametresConnexion creerBaseVide(const QString& nom)
{
    ParametresConnexion p = compteServeurTest();
    ConnexionUnique c(p);
    c.executer(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nom));
    c.executer(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(nom));
    p.database = nom;
    return p;
}

// Failures are swallowed: a database that cannot be dropped stays on the server, and the tests'
// results do not change.
void supprimerBase(const QString& nom)
{
    try {
        ConnexionUnique c(compteServeurTest());
        c.executer(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nom));
    } catch (...) {
    }
}

// Compared with an empty database, the schema yields everything there is to create. The initial
// data comes after, since it needs the tables, and a schema error throws before any of it is
// inserted.
void remplirBase(BaseDonnees& base, const ParametresConnexion& parametres)
{
    SchemaInstallation schema(base);
    const ResultatSynchronisation r = schema.appliquer(schema.comparer(), parametres);
    if (!r.erreurs.isEmpty())
        throw std::runtime_error(r.erreurs.join(u'\n').toStdString());
    for (const QString& s : lireDonneesInitiales())
        base.executer(s);
}

namespace {

QStringList fichiersNoeuds()
{
    // One account file per node, separated by colons, so a path cannot contain one. An unset
    // variable gives an empty list, which means a single server throughout this code.
    return qEnvironmentVariable("CORVELLE_TEST_NOEUDS").split(u':', Qt::SkipEmptyParts);
}

ParametresConnexion lireCompteNoeud(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Noeud du cluster introuvable : " + f.fileName().toStdString());
    return ParametresConnexion::depuisJson(QJsonDocument::fromJson(f.readAll()).object());
}

std::string nomTestCourant()
{
    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
    return t ? std::string(t->test_suite_name()) + '.' + t->name() : std::string();
}

// What the program's tests have recorded, by full test name: the races to run on a cluster, and,
// with their reason, the tests kept off it and those that order their workstations themselves.
struct Releve {
    std::mutex mutex;
    std::set<std::string> courses;
    std::map<std::string, std::string> exclues;
    std::map<std::string, std::string> ordonnes;
};

Releve& releve()
{
    static Releve r;
    return r;
}

void noterCourse()
{
    const std::string nom = nomTestCourant();
    if (nom.empty())
        return;
    Releve& r = releve();
    std::lock_guard verrou(r.mutex);
    if (!r.exclues.count(nom))
        r.courses.insert(nom);
}

// On a cluster, an account on one of its nodes moves to node i.
ParametresConnexion surNoeud(ParametresConnexion p, int i)
{
    // The account moves only if its host and port are those of a node; one on a server outside the
    // cluster is returned as it is. Nodes are handed out in turn: with three of them, workstation
    // 4 goes to node 1.
    const QStringList noeuds = fichiersNoeuds();
    if (noeuds.isEmpty())
        return p;
    bool duCluster = false;
    for (const QString& f : noeuds) {
        const ParametresConnexion n = lireCompteNoeud(f);
        duCluster = duCluster || (n.host == p.host && n.port == p.port);
    }
    if (!duCluster)
        return p;
    const ParametresConnexion n = lireCompteNoeud(noeuds.at(i % noeuds.size()));
    p.host = n.host;
    p.port = n.port;
    return p;
}

} // namespace

// Must be called before the test's first race, since noterCourse leaves out only the tests already
// excluded.
void pasSurLeCluster(const char* pourquoi)
{
    const std::string nom = nomTestCourant();
    Releve& r = releve();
    std::lock_guard verrou(r.mutex);
    r.exclues[nom] = pourquoi;
}

void ecrireCoursesRelevees(const char* programme)
{
    const QString dossier = qEnvironmentVariable("CORVELLE_TEST_COURSES");
    // Only a run of every test knows them all.
    if (dossier.isEmpty() || GTEST_FLAG_GET(filter) != "*" || !qEnvironmentVariable("CORVELLE_TEST_NOEUDS").isEmpty())
        return;
    QDir().mkpath(dossier);
    const QString chemin = QDir(dossier).filePath(QFileInfo(QString::fromLocal8Bit(programme)).fileName());
    Releve& r = releve();
    std::lock_guard verrou(r.mutex);
    // With nothing recorded, a list written by an earlier run is removed, so that it does not
    // outlive the races it names.
    if (r.courses.empty() && r.exclues.empty() && r.ordonnes.empty()) {
        QFile::remove(chemin);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a reader finds
    // either the old list or the complete new one.
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (const std::string& c : r.courses)
        f.write(QByteArray::fromStdString(c + '\n'));
    for (const auto* liste : {&r.exclues, &r.ordonnes})
        for (const auto& [nom, pourquoi] : *liste)
            f.write(QByteArray::fromStdString("# " + nom + " : " + pourquoi + '\n'));
    f.commit();
}

namespace {

// Set during static initialisation, which runs on the thread that enters main, the one taken here
// for the test's own.
const std::thread::id filPrincipal = std::this_thread::get_id();
thread_local bool filDuSupport = false;

// The workstations the test's threads have used.
struct PostesHorsCourse {
    std::mutex mutex;
    const ::testing::TestInfo* test = nullptr;
    // The test's own thread is one workstation for the whole test, whichever connections it used (its set-up's
    // included): a thread of the test that uses another one, at any time of it, is a second workstation.
    std::set<const void*> principal;
    // Kept after the threads end, unlike fils: a workstation used by a thread already joined still
    // counts as a second one beside the test's own.
    std::set<const void*> autres;
    // Those each of the test's other threads alive now has used: a race is made of threads alive together.
    std::map<std::thread::id, std::set<const void*>> fils;
    bool signale = false;
    bool ordonnesParLeTest = false;

    void commencer(const ::testing::TestInfo* t)
    {
        test = t;
        principal.clear();
        autres.clear();
        fils.clear();
        signale = false;
        ordonnesParLeTest = false;
    }

    // True in two cases. Another thread used a workstation that the test's thread did not, even if
    // that thread has ended; or at least two threads still noted used two or more different
    // workstations between them. With the test's thread on X, a helper thread on X is fine and one
    // on Y is not.
    bool plusieursPostes() const
    {
        if (!principal.empty()
            && std::any_of(autres.cbegin(), autres.cend(), [&](const void* a) { return !principal.count(a); }))
            return true;
        if (fils.size() < 2)
            return false;
        std::set<const void*> postes;
        for (const auto& [fil, siens] : fils)
            postes.insert(siens.cbegin(), siens.cend());
        return postes.size() >= 2;
    }
};

PostesHorsCourse& postesHorsCourse()
{
    // Never destroyed: a thread still ending while the program exits (a session's journal) forgets itself here.
    static PostesHorsCourse& p = *new PostesHorsCourse;
    return p;
}

struct PresenceDuFil {
    bool notee = false;
    // What the thread noted last: its next statements on it take no lock.
    const ::testing::TestInfo* test = nullptr;
    const void* poste = nullptr;
    // Runs when the thread ends and takes its entry out of fils, so threads that merely follow one
    // another are not taken for a race. A thread never noted there takes no lock.
    ~PresenceDuFil()
    {
        if (!notee)
            return;
        PostesHorsCourse& p = postesHorsCourse();
        std::lock_guard verrou(p.mutex);
        p.fils.erase(std::this_thread::get_id());
    }
};
thread_local PresenceDuFil presenceDuFil;

void noterPoste(const void* poste)
{
    // The support's own threads, the screens' workers (the test's thread's screens) and the application's own work
    // for one workstation are not the test's.
    if (filDuSupport || TravailInterne::enCours())
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const bool principal = std::this_thread::get_id() == filPrincipal;
    // The workers' pool is not made from here on the test's thread: made before Qt's GUI statics, it would end its
    // threads (and their font caches) after them, at the program's exit.
    if (!test || (presenceDuFil.test == test && presenceDuFil.poste == poste)
        || (!principal && poolTravaux().contains(QThread::currentThread())))
        return;
    PostesHorsCourse& p = postesHorsCourse();
    {
        std::lock_guard verrou(p.mutex);
        // Nothing announces a new test to this state: the first use that finds another test's
        // pointer resets it.
        if (p.test != test)
            p.commencer(test);
        if (principal) {
            p.principal.insert(poste);
        } else {
            p.fils[std::this_thread::get_id()].insert(poste);
            p.autres.insert(poste);
            presenceDuFil.notee = true;
        }
        // Remembered even when the function then returns or reports, which lets the early exit
        // above skip the lock for the same thread, test and workstation.
        presenceDuFil.test = test;
        presenceDuFil.poste = poste;
        if (p.signale || p.ordonnesParLeTest || !p.plusieursPostes())
            return;
        // Set under the lock, so threads that cross the limit together give one failure per test.
        // The failure itself is added once the lock is released.
        p.signale = true;
    }
    ADD_FAILURE() << "Des postes ouverts sur plusieurs fils du test lui-même : cette course n'atteindrait jamais le cluster. "
                     "Lancez-la par course ou coursePostes (tests/support/base_test.h).";
}

void surUsageBase(const void* connexion) { noterPoste(connexion); }

// The thread's user (rights included) as `userId`, set on `session`.
EtatSession& connecterComme(EtatSession& session, qint64 userId)
{
    // Starts from the user of the application-wide session, or a blank one if nobody is connected,
    // and changes only the id.
    UtilisateurConnecte u = EtatSession::instance().utilisateur().value_or(UtilisateurConnecte{});
    u.id = userId;
    session.definirUtilisateur(u);
    return session;
}
} // namespace

// connecterComme fills session_ and passes it on, so session_ has to be initialised before poste_.
// The object's address then counts as a workstation, in the same way as a connection does for the
// watch.
PosteConnecte::PosteConnecte(qint64 userId) : session_(BaseDonnees::instance()), poste_(connecterComme(session_, userId))
{
    noterPoste(this);
}

void surveillerPostesHorsCourse() { observerUsagesBase(&surUsageBase); }

// Exempts the current test from the watch, with a reason that goes into the written list. A null
// or empty reason turns the watch back on and records nothing.
void postesOrdonnesParLeTest(const char* pourquoi)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    {
        PostesHorsCourse& p = postesHorsCourse();
        std::lock_guard verrou(p.mutex);
        // Without this reset, the first database use after the call would take the test for a new
        // one and clear the exemption.
        if (p.test != test)
            p.commencer(test);
        p.ordonnesParLeTest = pourquoi && *pourquoi;
    }
    if (!pourquoi || !*pourquoi)
        return;
    Releve& r = releve();
    std::lock_guard verrou(r.mutex);
    r.ordonnes[nomTestCourant()] = pourquoi;
}

// The previous value is kept and put back by the destructor, so a nested instance does not lift
// the mark too early.
FilDuSupport::FilDuSupport() : precedent_(std::exchange(filDuSupport, true)) {}
FilDuSupport::~FilDuSupport() { filDuSupport = precedent_; }

// Returns one string per workstation, at its own index: empty if the action ended normally, the
// message if it threw. The calls return only when all the threads have finished.
QStringList coursePostes(const std::function<ParametresConnexion(int)>& compte, int postes,
                         const std::function<void(BaseDonnees&, int)>& action)
{
    noterCourse();
    std::vector<std::unique_ptr<BaseDonnees>> bases;
    // Connections are opened one after the other before any thread starts, so their cost does not
    // spread out the start of the race.
    for (int i = 0; i < postes; ++i) {
        const ParametresConnexion p = surNoeud(compte(i), i);
        bases.push_back(std::make_unique<BaseDonnees>());
        bases.back()->connecter(p);
        // The test's set-up, written through one node, is seen by every workstation's node before the start.
        attendreNoeudAJour(p);
    }
    // Releases the threads together once the last one has arrived; the count must therefore equal
    // the number of threads started below.
    std::latch depart(postes);
    // The slots exist before the threads start, so each one writes to its own element and the list
    // never grows during the race.
    QStringList resultats;
    for (int i = 0; i < postes; ++i)
        resultats.append(QString());
    std::vector<std::thread> fils;
    for (int i = 0; i < postes; ++i)
        fils.emplace_back([&, i] {
            // Marks the thread as the support's, otherwise the watch would report this very race.
            const FilDuSupport duSupport;
            depart.arrive_and_wait();
            try {
                action(*bases[i], i);
            } catch (const ErreurMetier& e) {
                // A business refusal is returned word for word, so a test can compare it; other
                // exceptions get a prefix that sets them apart. An exception must not leave the
                // thread's function, as that would end the program.
                resultats[i] = e.message();
            } catch (const std::exception& e) {
                resultats[i] = QStringLiteral("Erreur : ") + QString::fromUtf8(e.what());
            }
        });
    for (std::thread& t : fils)
        t.join();
    // The test reads its results through the first workstation's account, whose node may not yet
    // have applied what the others wrote.
    attendreNoeudAJour(compte(0));
    return resultats;
}

void attendreNoeudAJour(const ParametresConnexion& p)
{
    if (qEnvironmentVariable("CORVELLE_TEST_NOEUDS").isEmpty())
        return;
    ConnexionUnique c(p);
    // With this setting, a read waits until the node has applied the writes the cluster had
    // already committed. The SELECT is there only to cause that wait, and its result is dropped.
    c.executer(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    c.executer(QStringLiteral("SELECT COUNT(*) FROM compteurs_documents"));
}

int succesCourse(const QStringList& resultats)
{
    return static_cast<int>(std::count(resultats.begin(), resultats.end(), QString()));
}

QStringList TestAvecBase::requetesEnvoyees(const std::function<void(BaseDonnees&)>& avant,
                                           const std::function<void(BaseDonnees&)>& action)
{
    // The general log is the server's: test programs running at once take turns
    // (another's end would turn it off, or empty it, under this measure).
    ConnexionUnique tour(parametresBase());
    // The lock belongs to this connection and is released when it closes at the end of the
    // function, so tour must live until then. After 600 seconds of waiting, GET_LOCK returns 0 and
    // the measure is given up.
    if (tour.executer(QStringLiteral("SELECT GET_LOCK('corvelle_journal_general', 600) AS v")).lignes.value(0).texte(u"v") != u"1")
        throw std::runtime_error("Journal général du serveur d'essai occupé");
    base().executer(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
    // The log is on before b connects: the query below recognises connections by their Connect
    // entry, so one opened earlier would be left out.
    base().executer(QStringLiteral("SET GLOBAL general_log = 1"));
    QStringList r;
    {
        BaseDonnees b;
        b.connecter(parametresBase());
        avant(b);
        // What `avant` left running (a screen's reload still on a worker, its result not yet delivered, and what that
        // starts) ends before the measure, whatever the machine's load.
        for (;;) {
            attendrePool(poolTravaux());
            if (!QCoreApplication::instance())
                break;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            // Delivering the events may have started new work, so the loop ends only when the pool
            // is idle after a delivery.
            if (poolTravaux().activeThreadCount() == 0)
                break;
        }
        // The two marker statements bracket the action in the log; what `avant` sent falls before
        // the first and is dropped when the log is read.
        b.executer(QStringLiteral("SELECT 'mesure_debut'"));
        action(b);
        b.executer(QStringLiteral("SELECT 'mesure_fin'"));
    }
    // Turned off before the log is read, so the reading queries do not add themselves to it.
    base().executer(QStringLiteral("SET GLOBAL general_log = 0"));
    const Lignes l = base().requete(
        QStringLiteral("SELECT CONVERT(g.argument USING utf8mb4) AS a FROM mysql.general_log g WHERE g.command_type = 'Query' "
                       "AND g.thread_id IN (SELECT c.thread_id FROM mysql.general_log c WHERE c.command_type = 'Connect' "
                       "AND CONVERT(c.argument USING utf8mb4) LIKE :db) ORDER BY g.event_time"),
        {{"db", u'%' + parametresBase().database + u'%'}});
    // The log also holds what the triggers ran.
    QStringList declencheurs;
    for (const Ligne& t : base().requete(QStringLiteral("SELECT ACTION_STATEMENT AS a FROM information_schema.TRIGGERS "
                                                        "WHERE EVENT_OBJECT_SCHEMA = DATABASE()")))
        declencheurs << t.texte(u"a");
    bool dedans = false;
    for (const Ligne& x : l) {
        const QString a = x.texte(u"a");
        // Trigger bodies and the setup of a connection the pool opens are not the action's.
        if (std::any_of(declencheurs.cbegin(), declencheurs.cend(), [&](const QString& d) { return d.contains(a.trimmed()); })
            || a.startsWith(QLatin1String("SET NAMES ")) || a == QLatin1String("SELECT @@SESSION.sql_mode AS m"))
            continue;
        if (a == QLatin1String("SELECT 'mesure_debut'"))
            dedans = true;
        else if (a == QLatin1String("SELECT 'mesure_fin'"))
            break;
        else if (dedans)
            r << a;
    }
    base().executer(QStringLiteral("TRUNCATE TABLE mysql.general_log"));
    return r;
}

QStringList TestAvecBase::course(int postes, const std::function<void(BaseDonnees&, int)>& action)
{
    return coursePostes([](int i) { return parametresNoeud(i); }, postes, action);
}

namespace {

QString nomBaseSuite()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_suite();
    QString suite = info ? QString::fromUtf8(info->name()) : QStringLiteral("suite");
    suite.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    // The process id keeps apart test programs running at once on the same server. InventairesTest
    // in process 1234 gives t_inventairestest_1234, and the cut at 40 characters keeps the name
    // within the server's limit of 64.
    return QStringLiteral("t_%1_%2").arg(suite.left(40).toLower()).arg(QCoreApplication::applicationPid());
}

} // namespace

// A failure is stored and not thrown: SetUp then fails each test of the suite with this message.
void TestAvecBase::SetUpTestSuite()
{
    erreur_.clear();
    try {
        parametres_ = creerBaseVide(nomBaseSuite());
        base_ = std::make_unique<BaseDonnees>();
        base_->connecter(parametres_);
        remplirBase(*base_, parametres_);
    } catch (const std::exception& e) {
        erreur_ = QString::fromUtf8(e.what());
    }
}

namespace {

// Where the triggers keep the live movements' day counts and the product-day lines of the sales, they equal the
// movements and the sales' lines after every test: each writer that the modules' tests drive is checked so.
void verifierComptesTenus(BaseDonnees& base)
{
    const auto lire = [&](const QString& sql) {
        QStringList r;
        for (const Ligne& l : base.requete(sql))
            r << l.valeurA(0).value_or(QString()) + u' ' + l.valeurA(1).value_or(QString());
        return r;
    };
    // The support's own reads, not a workstation of the test.
    observerUsagesBase(nullptr);
    // Puts the watch back on every way out of the function, exceptions included.
    const struct Reprise {
        ~Reprise() { surveillerPostesHorsCourse(); }
    } reprise;
    try {
        const QStringList declencheurs = lire(QStringLiteral(
            "SELECT TRIGGER_NAME, 0 FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = DATABASE() AND TRIGGER_NAME IN "
            "('mouvements_comptes_ajout', 'mouvements_comptes_modification', 'mouvements_comptes_suppression', 'ventes_cumuls_ajout', "
            "'ventes_cumuls_modification', 'ventes_cumuls_suppression', 'ventedetails_cumuls_ajout', 'ventedetails_cumuls_modification', "
            "'ventedetails_cumuls_suppression', 'ecritures_pieces_ajout', 'ecritures_pieces_modification', 'ecritures_pieces_suppression')"));
        // Counts the triggers present by name prefix. Each table needs its three, for insert,
        // update and delete; with one missing, as after a test that dropped them, the counts may
        // lag and that comparison is skipped.
        const auto tenus = [&](const QString& prefixe) {
            return std::count_if(declencheurs.cbegin(), declencheurs.cend(), [&](const QString& d) { return d.startsWith(prefixe); });
        };
        if (tenus(QStringLiteral("mouvements_comptes_")) == 3) {
            EXPECT_EQ(lire(QStringLiteral("SELECT jour, SUM(nombre) FROM mouvements_jours_noeuds GROUP BY jour HAVING SUM(nombre) <> 0 ORDER BY jour")),
                      lire(QStringLiteral("SELECT DATE(created_at), COUNT(*) FROM mouvements WHERE deleted_at IS NULL AND created_at IS NOT NULL "
                                          "GROUP BY 1 ORDER BY 1")))
                << "comptes des mouvements de stock par jour";
        }
        if (tenus(QStringLiteral("ecritures_pieces_")) == 3) {
            EXPECT_EQ(lire(QStringLiteral("SELECT CONCAT(exercice_id, ' ', piece), lignes FROM exercices_pieces ORDER BY exercice_id, piece")),
                      lire(QStringLiteral("SELECT CONCAT(exercice_id, ' ', piece_comptee), COUNT(*) FROM ecritures_comptables WHERE "
                                          "piece_comptee IS NOT NULL GROUP BY exercice_id, piece_comptee ORDER BY exercice_id, piece_comptee")))
                << "pièces des exercices";
        }
        if (tenus(QStringLiteral("ventes_cumuls_")) + tenus(QStringLiteral("ventedetails_cumuls_")) == 6) {
            EXPECT_EQ(lire(SuiviProduitsJours::sql(false)), lire(SuiviProduitsJours::sql(true))) << "lignes des produits par jour";
        }
    } catch (const ErreurBaseDonnees&) {
        // A suite whose database is gone or elsewhere.
    }
}

} // namespace

void TestAvecBase::TearDown()
{
    // Work still running could write between the two reads of a comparison and make them differ.
    poolTravaux().waitForDone();
    if (base_ && base_->estConnectee())
        verifierComptesTenus(*base_);
}

void TestAvecBase::TearDownTestSuite()
{
    // Workers must be done before the connection they may be using is closed and the database
    // dropped.
    poolTravaux().waitForDone();
    if (base_)
        base_->deconnecter();
    base_.reset();
    if (!parametres_.database.isEmpty())
        supprimerBase(parametres_.database);
    parametres_ = {};
}

void TestAvecBase::SetUp()
{
    // The ASSERT in SetUp makes the test's body be skipped, so it does not run without a database.
    ASSERT_TRUE(erreur_.isEmpty()) << "Base de test indisponible : " << erreur_.toStdString();
    ASSERT_TRUE(base_) << "Base de test indisponible";
}

BaseDonnees& TestAvecBase::base()
{
    // A suite's own set-up reaches here even when the database could not be made.
    if (!base_)
        throw std::runtime_error("Base de test indisponible : " + erreur_.toStdString());
    return *base_;
}
ParametresConnexion TestAvecBase::parametresBase() { return parametres_; }

int TestAvecBase::nombreNoeuds() { return qMax(1, int(fichiersNoeuds().size())); }

// On a cluster, the node's account is combined with the suite's database, which replication makes
// present on the other nodes. Indexes beyond the last node start again from the first.
ParametresConnexion TestAvecBase::parametresNoeud(int i)
{
    const QStringList noeuds = fichiersNoeuds();
    if (noeuds.isEmpty())
        return parametres_;
    ParametresConnexion p = lireCompteNoeud(noeuds.at(i % noeuds.size()));
    p.database = parametres_.database;
    return p;
}
