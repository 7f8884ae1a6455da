/*
 * Drives a real event loop to check which answer a screen keeps when two readings overlap, and
 * what its stack of pages shows after a success and after an error. A semaphore fixes the order of
 * the answers, and the applied lists and the display count record what was delivered.
 */
#include "kit/composants/lecture_ecran.h"

#include "core/donnees/erreur_metier.h"

#include <QApplication>
#include <QLabel>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

// Two readings of one screen overlap, the older answering last: only the newer
// one's answer is applied and shown; a failed reading shows its message, not the content.
TEST(LectureEcran, LaDerniereLectureSeuleEstAppliquee)
{
    QWidget ecran;
    LectureEcran lecture;
    auto* contenu = new QLabel(QStringLiteral("contenu"));
    lecture.ajouterContenu(contenu);
    EXPECT_TRUE(lecture.enCours());
    QStringList appliques;
    int affichages = 0;
    const auto afficher = [&] {
        ++affichages;
        lecture.montrer(lecture.etat().erreur.has_value(), QStringLiteral("Rien."));
    };
    QSemaphore ancienne;
    std::atomic<bool> ancienneFinie{false};
    lecture.lire(
        &ecran,
        [&] {
            // Blocks until the test releases it further down, which can only work because the
            // reading runs outside the test's own thread.
            ancienne.acquire();
            ancienneFinie = true;
            return QStringList{QStringLiteral("ancienne")};
        },
        [&](QStringList l) { appliques << l; }, afficher);
    lecture.lire(&ecran, [] { return QStringList{QStringLiteral("nouvelle")}; }, [&](QStringList l) { appliques << l; }, afficher);
    ASSERT_TRUE(QTest::qWaitFor([&] { return affichages == 1; }, 5000));
    ancienne.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ancienneFinie.load(); }, 5000));
    // The flag is raised inside the reading, before its answer can be handed over, so events run a
    // little longer to give a stale answer the chance to show itself.
    QTest::qWait(100);
    EXPECT_EQ(appliques, QStringList{QStringLiteral("nouvelle")});
    EXPECT_EQ(affichages, 1);
    EXPECT_EQ(lecture.pile()->currentWidget(), contenu);
    EXPECT_EQ(lecture.texteEtat(), QString());
    EXPECT_FALSE(lecture.enCours());

    // A reload is under way until it answers; what is shown stays meanwhile.
    lecture.lire(
        &ecran, []() -> QStringList { throw ErreurMetier(QStringLiteral("Base de données non connectée.")); },
        [&](QStringList l) { appliques << l; }, afficher);
    EXPECT_TRUE(lecture.enCours());
    EXPECT_EQ(lecture.pile()->currentWidget(), contenu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return affichages == 2; }, 5000));
    // Still one entry: the failed reading reaches afficher but not the function that applies a
    // result.
    EXPECT_EQ(appliques.size(), 1);
    EXPECT_NE(lecture.pile()->currentWidget(), contenu);
    EXPECT_TRUE(lecture.texteEtat().endsWith(QStringLiteral("Base de données non connectée."))) << lecture.texteEtat().toStdString();
    delete lecture.pile();
}
