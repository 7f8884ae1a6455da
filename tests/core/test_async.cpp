#include "core/donnees/async.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// The answer, or the error, comes back on the UI thread.
TEST(ExecuterAsync, ResultatEtErreurSurLeFilDeLInterface)
{
    QObject receveur;
    QThread* travailleur = nullptr;
    QThread* rappel = nullptr;
    int valeur = 0;
    executerAsync(
        &receveur, [&] { travailleur = QThread::currentThread(); return 42; },
        [&](int v) { rappel = QThread::currentThread(); valeur = v; }, [](std::exception_ptr) { ADD_FAILURE(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return valeur != 0; }, 5000));
    EXPECT_EQ(valeur, 42);
    EXPECT_NE(travailleur, QThread::currentThread());
    EXPECT_EQ(rappel, QThread::currentThread());

    QString erreur;
    executerAsync(
        &receveur, []() -> int { throw std::runtime_error("refus"); }, [](int) { ADD_FAILURE(); },
        [&](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::runtime_error& x) {
                erreur = QString::fromUtf8(x.what());
            }
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !erreur.isEmpty(); }, 5000));
    EXPECT_EQ(erreur, "refus");
}

// A receiver destroyed while the work runs: neither answer nor error reaches it.
TEST(ExecuterAsync, ReceveurDetruitPendantLeTravail)
{
    for (const bool echoue : {false, true}) {
        auto receveur = std::make_unique<QObject>();
        QSemaphore commence, continuer, fini;
        bool rappele = false;
        executerAsync(
            receveur.get(),
            [&, echoue] {
                commence.release();
                continuer.acquire();
                fini.release();
                if (echoue)
                    throw std::runtime_error("refus");
                return QStringLiteral("fin");
            },
            [&](const QString&) { rappele = true; }, [&](std::exception_ptr) { rappele = true; });
        commence.acquire();
        receveur.reset();
        continuer.release();
        fini.acquire();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_FALSE(rappele) << echoue;
    }
}

} // namespace
