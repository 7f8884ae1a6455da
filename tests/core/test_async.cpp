#include "core/donnees/async.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <atomic>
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
        poolTravaux().waitForDone();
        QCoreApplication::processEvents();
        EXPECT_FALSE(rappele) << echoue;
    }
}

// Loads held by the database fill every worker: Qt's global pool, whose
// threads the raster engine's large fills wait for on the UI thread, stays free.
TEST(ExecuterAsync, TravauxBloquesLaissentLePoolDeQt)
{
    const int n = poolTravaux().maxThreadCount();
    QObject receveur;
    QSemaphore commences, continuer;
    for (int k = 0; k < n; ++k)
        executerAsync(
            &receveur,
            [&] {
                commences.release();
                continuer.acquire();
            },
            [] {}, [](std::exception_ptr) {});
    commences.acquire(n);
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    QSemaphore fait;
    QThreadPool::globalInstance()->start([&] { fait.release(); });
    EXPECT_TRUE(fait.tryAcquire(1, 30000));
    continuer.release(n);
    poolTravaux().waitForDone();
    QCoreApplication::processEvents();
}

// The work and what it captured die on the worker before the answer runs, so
// that nothing they release (a text shared with the answer) races with the UI
// thread; the answer's captures die on the UI thread.
TEST(ExecuterAsync, CapturesDetruitesAvantLaReponseChacuneSurSonFil)
{
    struct Fin {
        QString qui;
        QThread* fil;
        bool apresReponse;
    };
    struct Journal {
        QMutex verrou;
        QList<Fin> fins;
        std::atomic<bool> repondu = false;
    };
    struct Sonde {
        QString qui;
        std::shared_ptr<Journal> journal; // none once moved from: only the live one records
        Sonde(QString q, std::shared_ptr<Journal> j) : qui(std::move(q)), journal(std::move(j)) {}
        Sonde(const Sonde&) = default;
        Sonde(Sonde&&) = default;
        ~Sonde()
        {
            if (!journal)
                return;
            if (qui == u"travail")
                QThread::msleep(100); // an answer sent before this ends would run meanwhile
            QMutexLocker verrou(&journal->verrou);
            journal->fins.append({qui, QThread::currentThread(), journal->repondu});
        }
    };
    auto journal = std::make_shared<Journal>();
    QObject receveur;
    executerAsync(
        &receveur, [s = Sonde(QStringLiteral("travail"), journal)] { return 1; },
        [s = Sonde(QStringLiteral("succes"), journal), journal](int) { journal->repondu = true; },
        [s = Sonde(QStringLiteral("echec"), journal)](std::exception_ptr) { ADD_FAILURE(); });
    const auto fins = [&] {
        QMutexLocker verrou(&journal->verrou);
        return journal->fins;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return fins().size() == 3; }, 5000));
    for (const Fin& f : fins()) {
        if (f.qui == u"travail") {
            EXPECT_NE(f.fil, QThread::currentThread());
            EXPECT_FALSE(f.apresReponse);
        } else {
            EXPECT_EQ(f.fil, QThread::currentThread()) << f.qui.toStdString();
        }
    }
    EXPECT_TRUE(journal->repondu);
}

} // namespace
