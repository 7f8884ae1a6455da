#include "support/base_test.h"
#include "support/postes_hors_course.h"
#include "support/session_reelle.h"

#include "core/donnees/async.h"

#include <gtest/gtest-spi.h>

#include <QCoreApplication>
#include <future>
#include <latch>
#include <thread>

// The test support fails a race whose workstations run on the test's own
// threads: course and coursePostes note a race for the cluster suite, such a
// race would never reach it.
namespace {

const char* const horsCourse = "plusieurs fils du test";

class PostesHorsCourseTest : public TestAvecBase {
protected:
    static void lire(BaseDonnees& b) { b.requete(QStringLiteral("SELECT 1")); }
};

// Each thread opens its own workstation, or uses one opened on the test's
// thread, or logs a workstation's user in: each way is caught.
TEST_F(PostesHorsCourseTest, DeuxFilsDuTestOuvrentChacunSonPoste)
{
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            std::latch ensemble(2);
            const auto poste = [&] {
                BaseDonnees b;
                b.connecter(parametresBase());
                ensemble.arrive_and_wait();
            };
            std::thread a(poste);
            std::thread c(poste);
            a.join();
            c.join();
        },
        horsCourse);
}

TEST_F(PostesHorsCourseTest, DeuxFilsDuTestSeServentDePostesOuvertsAvant)
{
    BaseDonnees b1, b2;
    b1.connecter(parametresBase());
    b2.connecter(parametresBase());
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            std::latch ensemble(2);
            std::thread a([&] {
                lire(b1);
                ensemble.arrive_and_wait();
            });
            std::thread c([&] {
                lire(b2);
                ensemble.arrive_and_wait();
            });
            a.join();
            c.join();
        },
        horsCourse);
}

TEST_F(PostesHorsCourseTest, DeuxFilsDuTestConnectentChacunSonVendeur)
{
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            std::latch ensemble(2);
            std::thread a([&] {
                const PosteConnecte p(7);
                ensemble.arrive_and_wait();
            });
            std::thread c([&] {
                const PosteConnecte p(8);
                ensemble.arrive_and_wait();
            });
            a.join();
            c.join();
        },
        horsCourse);
}

// What the support and the screens start is no race of the test's own: the
// workstations of a race, the screens' workers, SessionReelle's worker; nor
// one thread of the test's own beside the test's thread, nor one workstation
// shared by the test's threads (the pool's own tests).
TEST_F(PostesHorsCourseTest, UneCourse)
{
    const QStringList r = course(4, [](BaseDonnees& b, int i) {
        const PosteConnecte p(7 + i);
        lire(b);
    });
    EXPECT_EQ(succesCourse(r), 4) << r.join(u'|').toStdString();
}

TEST_F(PostesHorsCourseTest, LesTravauxDesEcrans)
{
    BaseDonnees b1, b2;
    b1.connecter(parametresBase());
    b2.connecter(parametresBase());
    QObject receveur;
    int faits = 0;
    for (int i = 0; i < 8; ++i)
        executerAsync(
            &receveur, [&, i] { lire(i % 2 ? b1 : b2); }, [&] { ++faits; }, [](const std::exception_ptr&) {});
    poolTravaux().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(faits, 8);
    EXPECT_EQ(SessionReelle::surPoste([&] { lire(b1); }), QString());
    EXPECT_EQ(SessionReelle::surPoste([&] { lire(b2); }), QString());
}

TEST_F(PostesHorsCourseTest, UnSeulFilDuTest)
{
    BaseDonnees autre;
    autre.connecter(parametresBase());
    std::thread a([] {
        BaseDonnees b;
        b.connecter(parametresBase());
        lire(b);
    });
    lire(autre);
    a.join();
}

// The suite's own service, whichever threads serve it; and a test of the
// cluster itself that says it spreads its workstations over the nodes.
TEST_F(PostesHorsCourseTest, LaBaseDeLaSuiteEtUnTestDuCluster)
{
    BaseDonnees autre;
    autre.connecter(parametresBase());
    std::latch ensemble(2);
    std::thread a([&] {
        lire(base());
        ensemble.arrive_and_wait();
    });
    std::thread c([&] {
        lire(autre);
        ensemble.arrive_and_wait();
    });
    a.join();
    c.join();
    postesRepartisParLeTest("chaque fil sur son nœud");
    std::latch repartis(2);
    const auto poste = [&] {
        BaseDonnees b;
        b.connecter(parametresBase());
        repartis.arrive_and_wait();
    };
    std::thread d(poste);
    std::thread e(poste);
    d.join();
    e.join();
}

// Another workstation's actions one after the other, each on a thread of its
// own (the screens' tests): no race.
TEST_F(PostesHorsCourseTest, DesPostesLUnApresLAutre)
{
    for (int i = 0; i < 3; ++i)
        std::async(std::launch::async, [] {
            const PosteConnecte p(8);
            BaseDonnees b;
            b.connecter(parametresBase());
        }).get();
}

TEST_F(PostesHorsCourseTest, UnPostePartageParLesFilsDuTest)
{
    BaseDonnees b;
    b.connecter(parametresBase());
    std::latch ensemble(4);
    std::vector<std::thread> fils;
    for (int i = 0; i < 4; ++i)
        fils.emplace_back([&] {
            lire(b);
            ensemble.arrive_and_wait();
        });
    for (std::thread& f : fils)
        f.join();
}

} // namespace
