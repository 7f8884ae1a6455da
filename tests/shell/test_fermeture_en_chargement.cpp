// Every page of the shell, each tab of its hubs and a dialog that loads when
// it opens, destroyed while their loads wait for the database: the answers
// come back after the screens are gone and must touch nothing of them (the
// sanitizer builds turn any such access into a failure).
#include "core/donnees/async.h"
#include "core/donnees/base_donnees.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/session/etat_session.h"
#include "kit/composants/style_application.h"
#include "shell/ecran_principal.h"
#include "shell/page_catalogue.h"
#include "support/base_test.h"
#include "treasury/ecrans/dialogue_guichet.h"

#include <QApplication>
#include <QSemaphore>
#include <QTabBar>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Every connection of the application's pool held in an open transaction
// until destruction: meanwhile each load waits for one.
class PoolOccupe {
public:
    PoolOccupe()
    {
        for (int i = 0; i < BaseDonnees::tailleMaxPool; ++i)
            fils_.emplace_back([this] {
                BaseDonnees::instance().transaction([this](ConnexionTransaction& c) {
                    c.executer(QStringLiteral("SELECT 1"));
                    pris_.release();
                    liberer_.acquire();
                });
            });
        pris_.acquire(BaseDonnees::tailleMaxPool);
    }
    ~PoolOccupe()
    {
        liberer_.release(BaseDonnees::tailleMaxPool);
        for (std::thread& f : fils_)
            f.join();
    }

private:
    QSemaphore pris_, liberer_;
    std::vector<std::thread> fils_;
};

// The loads of the destroyed screens end and their answers are delivered.
void laisserFinirLesChargements()
{
    while (!poolTravaux().waitForDone(20))
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class FermetureEnChargement : public TestAvecBase {
public:
    static void SetUpTestSuite()
    {
        TestAvecBase::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        BaseDonnees::instance().connecter(parametresBase());
        UtilisateurConnecte u;
        u.id = 1;
        u.nom = QStringLiteral("Admin");
        u.profil = profilSuperAdmin;
        EtatSession::instance().definirUtilisateur(u);
    }
    void TearDown() override
    {
        laisserFinirLesChargements();
        EtatSession::instance().definirUtilisateur(std::nullopt);
        GestionnaireToast::instance().toutFermer();
        BaseDonnees::instance().deconnecter();
        TestAvecBase::TearDown();
    }
};

struct Notif {
    Notifications operator()() const { return {}; }
};

TEST_F(FermetureEnChargement, PagesEtOngletsDetruitsPendantLeurChargement)
{
    for (const PageCatalogue& p : pagesCatalogue()) {
        SCOPED_TRACE(p.cle.toStdString());
        {
            PoolOccupe occupe;
            auto e = std::make_unique<EcranPrincipal>(ContexteEcranPrincipal{EtatSession::instance(), [] {}}, nullptr,
                                                      OptionsEcranPrincipal{nullptr, nullptr, Notif{}});
            e->resize(1280, 720);
            e->show();
            e->naviguerVers(p.cle);
            QCoreApplication::processEvents();
            // Each tab of a hub builds its screen at its first visit, which starts its load.
            if (QWidget* page = e->pageCourante())
                for (QTabBar* barre : page->findChildren<QTabBar*>())
                    for (int i = 0; i < barre->count(); ++i) {
                        barre->setCurrentIndex(i);
                        QCoreApplication::processEvents();
                    }
            e.reset();
        }
        laisserFinirLesChargements();
    }
}

TEST_F(FermetureEnChargement, DialogueDetruitPendantSonChargement)
{
    {
        PoolOccupe occupe;
        auto* d = new DialogueGuichet(BaseDonnees::instance(), 1);
        d->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(d->chargement());
        delete d;
    }
    laisserFinirLesChargements();
}

} // namespace
