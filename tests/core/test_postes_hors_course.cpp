#include "support/base_test.h"
#include "support/postes_hors_course.h"
#include "support/session_reelle.h"

#include "core/donnees/async.h"

#include <gtest/gtest-spi.h>

#include <QCoreApplication>
#include <future>
#include <latch>
#include <thread>
#include <type_traits>

// The test support fails a race whose workstations run on the test's own
// threads: course and coursePostes note a race for the cluster suite, such a
// race would never reach it.
namespace {

const char* const horsCourse = "plusieurs fils du test";

// Only the support marks a thread as its own.
static_assert(!std::is_default_constructible_v<FilDuSupport>);

void lire(BaseDonnees& b) { b.requete(QStringLiteral("SELECT 1")); }

// `action` on two threads of the test's own, alive together.
void surDeuxFils(const std::function<void(int)>& action)
{
    std::latch ensemble(2);
    const auto fil = [&](int i) {
        action(i);
        ensemble.arrive_and_wait();
    };
    std::thread a(fil, 0);
    std::thread c(fil, 1);
    a.join();
    c.join();
}

struct Detour {
    const char* nom;
    void (*action)(BaseDonnees& suite, const ParametresConnexion& p);
};
void PrintTo(const Detour& d, std::ostream* os) { *os << d.nom; }

const Detour detours[] = {
    {"DeuxFilsOuvrentChacunSonPoste",
     [](BaseDonnees&, const ParametresConnexion& p) {
         surDeuxFils([&](int) {
             BaseDonnees b;
             b.connecter(p);
         });
     }},
    {"DeuxFilsSeServentDePostesOuvertsAvant",
     [](BaseDonnees&, const ParametresConnexion& p) {
         BaseDonnees b[2];
         b[0].connecter(p);
         b[1].connecter(p);
         surDeuxFils([&](int i) { lire(b[i]); });
     }},
    {"DeuxFilsConnectentChacunSonVendeur",
     [](BaseDonnees&, const ParametresConnexion&) { surDeuxFils([](int i) { const PosteConnecte poste(7 + i); }); }},
    {"DeuxFilsOuvrentChacunUneConnexionUnique",
     [](BaseDonnees&, const ParametresConnexion& p) { surDeuxFils([&](int) { ConnexionUnique c(p); }); }},
    {"LaBaseDeLaSuiteAcoteDUnPoste",
     [](BaseDonnees& suite, const ParametresConnexion& p) {
         BaseDonnees autre;
         std::thread([&] { autre.connecter(p); }).join();
         surDeuxFils([&](int i) { lire(i ? autre : suite); });
     }},
    {"LeFilDuTestEtUnAutre",
     [](BaseDonnees& suite, const ParametresConnexion& p) {
         lire(suite);
         std::thread([&] {
             BaseDonnees b;
             b.connecter(p);
         }).join();
     }},
    {"UnAutreFilPuisLeFilDuTest",
     [](BaseDonnees& suite, const ParametresConnexion& p) {
         std::thread([&] { ConnexionUnique c(p); }).join();
         lire(suite);
     }},
    {"LeServiceDuProcessusAcoteDeLaBaseDeLaSuite",
     [](BaseDonnees& suite, const ParametresConnexion& p) {
         BaseDonnees::instance().connecter(p);
         lire(BaseDonnees::instance());
         std::thread([&] { lire(suite); }).join();
         BaseDonnees::instance().deconnecter();
     }},
};

class PostesHorsCourseTest : public TestAvecBase {};

class DetourDesPostesTest : public TestAvecBase, public ::testing::WithParamInterface<Detour> {};

// Each way of running two workstations at once outside a race is caught.
TEST_P(DetourDesPostesTest, EstSignale)
{
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(GetParam().action(base(), parametresBase()), horsCourse);
}

INSTANTIATE_TEST_SUITE_P(Postes, DetourDesPostesTest, ::testing::ValuesIn(detours),
                         [](const ::testing::TestParamInfo<Detour>& i) { return std::string(i.param.nom); });

// What the support and the screens start is no race of the test's own: the
// workstations of a race, the screens' workers, SessionReelle's worker and the
// session's journal.
TEST_F(PostesHorsCourseTest, UneCourse)
{
    lire(base());
    const QStringList r = course(4, [](BaseDonnees& b, int i) {
        const PosteConnecte p(7 + i);
        lire(b);
    });
    EXPECT_EQ(succesCourse(r), 4) << r.join(u'|').toStdString();
}

TEST_F(PostesHorsCourseTest, LesTravauxDesEcransEtLaSession)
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
    // Each login's journal is written on its session's own thread.
    const SessionReelle session(base(), parametresBase(), {}, QStringLiteral("Journal"));
    EtatSession ailleurs(b2);
    ailleurs.definirCoutHachage(4);
    ailleurs.connecter(QStringLiteral("Journal"), SessionReelle::motDePasse());
    ailleurs.fermerJournalEtAttendre();
}

// One workstation shared by the test's threads (the pool's own tests); another
// workstation's actions one after the other, each on a thread of its own,
// when the test's thread works on none.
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

TEST_F(PostesHorsCourseTest, DesPostesLUnApresLAutre)
{
    for (int i = 0; i < 3; ++i)
        std::async(std::launch::async, [] {
            const PosteConnecte p(8);
            BaseDonnees b;
            b.connecter(parametresBase());
        }).get();
}

// A test that orders its workstations by hand says so.
TEST_F(PostesHorsCourseTest, DesPostesOrdonnesParLeTest)
{
    postesOrdonnesParLeTest("l'un tient le verrou pendant que l'autre attend");
    lire(base());
    surDeuxFils([](int) {
        BaseDonnees b;
        b.connecter(parametresBase());
    });
}

} // namespace
