// The Qt engine and Qt's own top-level windows under FenetreHote, on the
// application library of tests/host/app_essai.cpp.
#include "canaux/registre_canaux.h"
#include "noyau/fenetre_hote.h"
#include "qt/moteur_qt.h"
#include "qt/systeme_fenetres_qt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs FenetreHote with the real Qt window system and embedding, against a small application
// library that leaves what it saw in properties of qApp. A one-entry plugin table gives that
// library a channel to call from its entry. The tests create the window, let events run until a
// condition holds or the loop exits, then read the properties, the widgets and the exit code: 0
// for a normal close, 1 when the engine cannot go on.
void enregistrerEcho(RegistraireGreffon* r)
{
    CanalMethodes::installer(r->canaux, QStringLiteral("essai/echo"),
                             {{QStringLiteral("ping"), [](const QVariantMap&) -> QVariant { return QStringLiteral("pong"); }}});
}

const GreffonNatif greffonsEssai[] = {{"GreffonEssai", &enregistrerEcho}};

bool attendre(const std::function<bool()>& condition, int ms = 5000)
{
    // A condition that already holds returns at once, without processing events; it is tested once
    // more after a timeout.
    QElapsedTimer chrono;
    chrono.start();
    while (!condition() && chrono.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The loop that demarrerHote runs: its exit code.
int boucleJusquALaFin(int ms = 5000)
{
    QTimer delai;
    delai.setSingleShot(true);
    // -1 differs from the codes 0 and 1 the tests expect, so a timeout cannot pass for a result.
    // The timer is local and dies with the call, leaving later loops alone.
    QObject::connect(&delai, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    delai.start(ms);
    return QCoreApplication::exec();
}

class MoteurQtEssai : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Otherwise Qt could end the loop itself when the last window closes, and the exit code
        // would not show what the host did.
        qApp->setQuitOnLastWindowClosed(false);
        // qApp outlives the fixture; without this, a test could read what an earlier one left
        // behind.
        for (const char* p : {"essai_arguments", "essai_argv_termine", "essai_canal"})
            qApp->setProperty(p, QVariant());
    }

    // Members of the fixture, so they outlive the FenetreHote objects the test bodies build on
    // them.
    SystemeFenetresQt systeme;
    EmbarquementQt embarquement;
};

} // namespace

TEST_F(MoteurQtEssai, FenetreAfficheeALaPremiereImagePuisFermee)
{
    ProjetApplication projet("data_essai");
    // The first argument is "été" spelled out as UTF-8 bytes.
    projet.argumentsEntree = {"\xc3\xa9t\xc3\xa9", "deux mots"};
    auto fenetre = std::make_unique<FenetreHote>(systeme, embarquement, greffonsEssai, projet);
    ASSERT_TRUE(fenetre->creer("corvelle_desktop", {10, 10}, {1280, 720}));
    fenetre->definirQuitterALaFermeture(true);

    auto* haut = static_cast<QWidget*>(fenetre->poignee());
    EXPECT_EQ(haut->windowTitle(), QStringLiteral("corvelle_desktop"));
    EXPECT_EQ(haut->geometry(), QRect(10, 10, 1280, 720));
    // Hidden until the engine has rendered the application's first frame.
    EXPECT_FALSE(haut->isVisible());
    // creer has returned but the application's entry has not run yet.
    EXPECT_FALSE(qApp->property("essai_arguments").isValid());

    ASSERT_TRUE(attendre([&] { return haut->isVisible(); }));
    // A QPointer turns null when the label is deleted, which is how the end of the test sees the
    // view go.
    QPointer<QLabel> racine = haut->findChild<QLabel*>(QStringLiteral("racine_essai"));
    ASSERT_TRUE(racine);
    EXPECT_EQ(qApp->property("essai_arguments").toStringList(),
              (QStringList{QStringLiteral("été"), QStringLiteral("deux mots")}));
    EXPECT_TRUE(qApp->property("essai_argv_termine").toBool());
    EXPECT_EQ(qApp->property("essai_canal").toString(), QStringLiteral("pong"));

    // The view covers the client area, and follows it.
    auto* vue = static_cast<QWidget*>(fenetre->contenuEnfant());
    ASSERT_NE(vue, nullptr);
    EXPECT_EQ(vue->parentWidget(), haut);
    EXPECT_EQ(vue->geometry(), haut->rect());
    haut->resize(900, 500);
    EXPECT_TRUE(attendre([&] { return vue->geometry() == QRect(0, 0, 900, 500); }));

    // Closed like a user would: the loop ends with 0, the view goes with the engine.
    QTimer::singleShot(0, haut, [haut] { haut->close(); });
    // The close is queued to run inside this loop; an exit requested before exec starts would have
    // no effect.
    EXPECT_EQ(boucleJusquALaFin(), 0);
    EXPECT_EQ(fenetre->poignee(), nullptr);
    EXPECT_EQ(fenetre->controleur(), nullptr);
    EXPECT_FALSE(racine);
    fenetre.reset();
}

TEST_F(MoteurQtEssai, ApplicationSansVueRacine)
{
    ProjetApplication projet("data_essai");
    // Makes the library's entry return a null view.
    projet.argumentsEntree = {"--sans-vue"};
    FenetreHote fenetre(systeme, embarquement, greffonsEssai, projet);
    ASSERT_TRUE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
    // The engine cannot go on: the loop ends with 1, nothing shown.
    EXPECT_EQ(boucleJusquALaFin(), 1);
    EXPECT_FALSE(static_cast<QWidget*>(fenetre.poignee())->isVisible());
}

TEST_F(MoteurQtEssai, BibliothequeAbsente)
{
    FenetreHote fenetre(systeme, embarquement, greffonsEssai, ProjetApplication("data_absent"));
    EXPECT_FALSE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
    // The window exists although creer failed, and it must stay hidden.
    ASSERT_NE(fenetre.poignee(), nullptr);
    EXPECT_FALSE(static_cast<QWidget*>(fenetre.poignee())->isVisible());
}
