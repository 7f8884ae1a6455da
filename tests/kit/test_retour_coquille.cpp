/*
 * Checks the page shown in place of a till when no session is open, once for a user who may open
 * one and once for a user who may not. The navigation scope records each requested key, so the
 * test can compare the whole sequence of visits at the end.
 */
#include "kit/composants/retour_coquille.h"
#include "kit/portees.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// The gate of a till without a session leads back to the shell (button,
// Alt+Home, Escape) and, for a user who may, to opening a session.
TEST(PorteSansSession, MeneAuShellOuALaSession)
{
    for (const bool peutOuvrir : {false, true}) {
        SCOPED_TRACE(peutOuvrir);
        QStringList visites;
        PorteeNavigation navigation([&](const QString& cle, const std::optional<QString>&) { visites << cle; });
        auto* page = new QWidget(&navigation);
        navigation.layout()->addWidget(page);
        int actualisations = 0;
        QWidget* porte = porteSansSession(page, {QStringLiteral("Aucune session de caisse ouverte pour vous.")}, peutOuvrir,
                                          [&] { ++actualisations; });
        (new QVBoxLayout(page))->addWidget(porte);
        navigation.show();
        navigation.activateWindow();
        // Keyboard shortcuts fire only in an active window, so the key presses below would be lost
        // without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&navigation));

        porte->findChild<QPushButton*>(QStringLiteral("retourCoquille"))->click();
        porte->findChild<QPushButton*>(QStringLiteral("actualiserSession"))->click();
        QTest::keyClick(&navigation, Qt::Key_Home, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return visites.size() == 2; }, 2000)) << "Alt+Home"; // the button's shortcut clicks shortly after
        QTest::keyClick(&navigation, Qt::Key_Escape);
        EXPECT_EQ(visites.size(), 3) << "Escape";
        auto* ouvrir = porte->findChild<QPushButton*>(QStringLiteral("ouvrirSession"));
        // The button must be absent, not just disabled, for a user without the right.
        ASSERT_EQ(ouvrir != nullptr, peutOuvrir);
        if (ouvrir)
            ouvrir->click();
        // One visit each for the button, Alt+Home and Escape, in that order; opening a session
        // adds "journees" last.
        QStringList attendu{QStringLiteral("dashboard"), QStringLiteral("dashboard"), QStringLiteral("dashboard")};
        if (peutOuvrir)
            attendu << QStringLiteral("journees");
        EXPECT_EQ(visites, attendu);
        EXPECT_EQ(actualisations, 1);
    }
}
