#include "kit/composants/champ_date.h"

#include "core/langue/langue_interface.h"
#include "kit/composants/style_application.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ChampDateTest : public ::testing::Test {
protected:
    void TearDown() override { LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr")); }
};

} // namespace

// Shown in the interface language's format with a calendar; ISO in and out;
// an optional field holds "" and a bad ISO text never becomes a date.
TEST_F(ChampDateTest, AffichageEtValeurIso)
{
    struct Cas {
        const char* langue;
        const char* iso;
        bool facultatif;
        const char* affiche; // "" for today's date
        const char* relu;    // "" for today's date unless empty
    };
    const Cas cas[] = {
        {"fr", "2026-12-27", true, "27/12/2026", "2026-12-27"},
        {"en", "2026-12-27", true, "12/27/2026", "2026-12-27"},
        {"fr", "2026-12-27 14:05:00", true, "27/12/2026", "2026-12-27"},
        {"fr", "", true, "—", ""},
        {"fr", "2024-02-30", true, "—", ""},
        {"fr", "2024-02-30", false, "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.langue) + " " + c.iso);
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        ChampDate champ(QString::fromLatin1(c.iso), c.facultatif);
        EXPECT_TRUE(champ.calendarPopup());
        const QDate jour = QDate::currentDate();
        const QString affiche = *c.affiche ? QString::fromUtf8(c.affiche) : jour.toString(ChampDate::formatAffichage());
        EXPECT_EQ(champ.text(), affiche);
        const bool vide = QString::fromUtf8(c.affiche) == u"—";
        EXPECT_EQ(champ.iso(), vide ? QString() : *c.relu ? QString::fromLatin1(c.relu) : jour.toString(Qt::ISODate));
    }
}

// Every date a DATE column stores comes back unchanged, optional or required:
// a form opened and saved untouched changes nothing.
TEST_F(ChampDateTest, DatesDeToutesLesEpoques)
{
    const char* dates[] = {"0001-01-01", "0099-12-31", "0100-01-01", "0100-01-02", "1850-06-01", "1899-12-31", "1900-01-01",
                           "2100-12-31", "2150-01-01", "9999-12-31"};
    for (const char* iso : dates)
        for (const bool facultatif : {true, false}) {
            ChampDate champ(QString::fromLatin1(iso), facultatif);
            const QDate jour = QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
            EXPECT_EQ(champ.iso(), QString::fromLatin1(iso)) << iso << " " << facultatif;
            EXPECT_EQ(champ.text(), jour.toString(QStringLiteral("dd/MM/yyyy"))) << iso << " " << facultatif;
            EXPECT_FALSE(champ.estVide()) << iso;
        }
    // Held aside, then replaced by what the user types.
    ChampDate ancien(QStringLiteral("0001-01-01"));
    QTest::keyClicks(&ancien, QStringLiteral("02031850"));
    EXPECT_EQ(ancien.iso(), QStringLiteral("1850-03-02"));
    ChampDate vide;
    EXPECT_TRUE(vide.estVide());
    EXPECT_EQ(vide.iso(), QString());
}

// Typing replaces the whole date from its first part, separators optional;
// a date that does not exist is refused at the field and its text kept.
TEST_F(ChampDateTest, SaisieAuClavier)
{
    struct Cas {
        const char* langue;
        const char* initial;
        bool selectionner; // Ctrl+A first, else a click in the text
        const char* tape;
        const char* iso;     // what the field gives back
        const char* affiche; // its text
        bool refus;
    };
    const Cas cas[] = {
        {"fr", "2026-12-27", false, "15031990", "1990-03-15", "15/03/1990", false},
        {"fr", "2026-12-27", true, "15/03/1990", "1990-03-15", "15/03/1990", false},
        {"fr", "2026-12-28", true, "15/03/1990", "1990-03-15", "15/03/1990", false},
        {"fr", "", false, "1/3/1990", "1990-03-01", "01/03/1990", false},
        {"fr", "", false, "29.02.2024", "2024-02-29", "29/02/2024", false},
        {"fr", "", false, "31/02/1990", "", "31/02/1990", true},
        {"fr", "2026-12-27", false, "31021990", "2026-12-27", "31/02/1990", true},
        {"fr", "2026-12-27", false, "15/03/90", "2026-12-27", "15/03/90", true},
        {"fr", "2026-12-27", false, "00/03/1990", "2026-12-27", "00/03/1990", true},
        {"en", "2026-12-27", false, "03151990", "1990-03-15", "03/15/1990", false},
        {"en", "", false, "02/31/1990", "", "02/31/1990", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.langue) + " " + c.initial + " " + c.tape);
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        QWidget fenetre;
        auto* champ = new ChampDate(QString::fromLatin1(c.initial), true, &fenetre);
        auto* autre = new QLineEdit(&fenetre);
        autre->move(0, 60);
        fenetre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        champ->setFocus();
        if (c.selectionner)
            QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::mouseClick(champ, Qt::LeftButton, {}, QPoint(12, champ->height() / 2));
        QTest::keyClicks(champ, QString::fromLatin1(c.tape));
        // Leaving the field keeps a refused text for its message.
        autre->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(champ->iso(), QString::fromLatin1(c.iso));
        EXPECT_EQ(champ->text(), QString::fromLatin1(c.affiche));
        EXPECT_EQ(!champ->erreurSaisie().isEmpty(), c.refus) << champ->erreurSaisie().toStdString();
        // Coming back to the field (as a refusal does) keeps the text to correct.
        champ->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(champ->text(), QString::fromLatin1(c.affiche));
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    ChampDate champ(QStringLiteral("2026-12-27"));
    champ.show();
    QTest::keyClicks(&champ, QStringLiteral("31/02/1990"));
    EXPECT_EQ(champ.erreurSaisie(), QStringLiteral("« 31/02/1990 » n'est pas une date qui existe (JJ/MM/AAAA)."));
    // Retyping replaces the refused text; Delete on a refused text empties an optional field.
    QTest::keyClicks(&champ, QStringLiteral("01021990"));
    EXPECT_EQ(champ.erreurSaisie(), QString());
    EXPECT_EQ(champ.iso(), QStringLiteral("1990-02-01"));
    QTest::keyClicks(&champ, QStringLiteral("3102"));
    QTest::keyClick(&champ, Qt::Key_Backspace);
    QTest::keyClicks(&champ, QStringLiteral("1/1990"));
    EXPECT_EQ(champ.iso(), QStringLiteral("1990-01-31"));
    champ.selectAll();
    QTest::keyClick(&champ, Qt::Key_Delete);
    EXPECT_TRUE(champ.estVide());
    EXPECT_EQ(champ.text(), QStringLiteral("—"));
    // A range a screen sets refuses a date outside it rather than moving it to the bound.
    ChampDate borne(QStringLiteral("2000-06-01"), false);
    borne.setDateRange(QDate(1990, 1, 1), QDate(2100, 1, 1));
    QTest::keyClicks(&borne, QStringLiteral("01011980"));
    EXPECT_EQ(borne.iso(), QStringLiteral("2000-06-01"));
    EXPECT_EQ(borne.erreurSaisie(), QStringLiteral("« 01/01/1980 » est hors de la plage permise (du 01/01/1990 au 01/01/2100)."));
}

// The calendar speaks the interface language; with the suite's style its month
// header is readable and its last row of days is not cut off.
TEST_F(ChampDateTest, CalendrierDansLaLangue)
{
    appliquerStyleApplication(*qApp);
    {
        QWidget fenetre;
        auto* champ = new ChampDate(QStringLiteral("2026-12-28"), false, &fenetre);
        champ->setFixedWidth(320);
        fenetre.resize(360, 400);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
        QTest::mouseClick(champ, Qt::LeftButton, {}, QPoint(champ->width() - 8, champ->height() / 2));
        QCalendarWidget* calendrier = champ->calendarWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return calendrier->isVisible(); }, 2000));
        EXPECT_EQ(champ->iso(), QStringLiteral("2026-12-28")); // opening the picker changes nothing
        auto* mois = calendrier->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_TRUE(mois);
        EXPECT_EQ(mois->text(), QStringLiteral("décembre"));
        const QColor fond = calendrier->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))->palette().color(QPalette::Window);
        EXPECT_GT(std::abs(qGray(mois->palette().color(QPalette::ButtonText).rgb()) - qGray(fond.rgb())), 100);
        auto* vue = calendrier->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_TRUE(vue);
        const int derniere = vue->model()->rowCount() - 1;
        EXPECT_LE(vue->rowViewportPosition(derniere) + vue->rowHeight(derniere), vue->viewport()->height());
        if (const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES"); !dossier.isEmpty()) {
            QDir().mkpath(dossier);
            calendrier->window()->grab().save(QDir(dossier).filePath(QStringLiteral("kit_calendrier_fr.png")));
            champ->grab().save(QDir(dossier).filePath(QStringLiteral("kit_champ_date.png")));
        }
        calendrier->window()->close();
    }
    qApp->setStyleSheet(QString());

    ChampDate champ(QStringLiteral("2026-12-27"));
    EXPECT_EQ(champ.calendarWidget()->locale().language(), QLocale::French);
    EXPECT_EQ(champ.calendarWidget()->firstDayOfWeek(), Qt::Monday);
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    ChampDate anglais(QStringLiteral("2026-12-27"));
    EXPECT_EQ(anglais.calendarWidget()->locale().language(), QLocale::English);
}
// Every moment a DATETIME column stores comes back unchanged, optional or
// required, those before the picker's first moment included; one held aside
// gives way to what the user types or empties.
TEST_F(ChampDateTest, MomentsDeToutesLesEpoques)
{
    const char* moments[] = {"0001-01-01 00:00", "0050-03-01 10:15", "0099-12-31 23:59", "0100-01-01 00:00", "0100-01-01 00:01",
                             "1899-12-31 10:00", "9999-12-31 23:59"};
    for (const char* iso : moments)
        for (const bool facultatif : {true, false}) {
            ChampDateHeure champ(QString::fromLatin1(iso), facultatif);
            const QDateTime m = QDateTime::fromString(QString::fromLatin1(iso), QStringLiteral("yyyy-MM-dd HH:mm"));
            EXPECT_EQ(champ.iso(), QString::fromLatin1(iso)) << iso << " " << facultatif;
            EXPECT_EQ(champ.text(), m.toString(QStringLiteral("dd/MM/yyyy HH:mm"))) << iso << " " << facultatif;
            EXPECT_FALSE(champ.estVide()) << iso;
        }
    ChampDateHeure tape(QStringLiteral("0050-03-01 10:15"));
    tape.show();
    tape.setFocus();
    QTest::keyClick(&tape, Qt::Key_2);
    EXPECT_EQ(tape.iso().left(4), QString::number(QDate::currentDate().year()));
    ChampDateHeure ancien(QStringLiteral("0050-03-01 10:15"));
    ancien.definirIso(QStringLiteral("2026-12-27 14:30"));
    EXPECT_EQ(ancien.iso(), QStringLiteral("2026-12-27 14:30"));
    ancien.definirIso(QStringLiteral("0050-03-01 10:15"));
    ancien.vider();
    EXPECT_TRUE(ancien.estVide());
    EXPECT_EQ(ancien.iso(), QString());
    EXPECT_EQ(ancien.text(), QStringLiteral("—"));
}


// The day and time field: the date's format with the time, "AAAA-MM-JJ HH:MM"
// in and out; seconds and a "T" are read, a moment that does not exist is not.
TEST_F(ChampDateTest, DateEtHeure)
{
    struct Cas {
        const char* langue;
        const char* iso;
        bool facultatif;
        const char* affiche;
        const char* lu;
    };
    const Cas cas[] = {
        {"fr", "2026-12-27 14:30", true, "27/12/2026 14:30", "2026-12-27 14:30"},
        {"fr", "2026-12-27T08:05:59", true, "27/12/2026 08:05", "2026-12-27 08:05"},
        {"en", "2026-12-27 14:30:00", true, "12/27/2026 14:30", "2026-12-27 14:30"},
        {"fr", "2026-02-30 10:00", true, "—", ""},
        {"fr", "1899-12-31 10:00", true, "31/12/1899 10:00", "1899-12-31 10:00"},
        {"fr", "2150-01-01 08:00", true, "01/01/2150 08:00", "2150-01-01 08:00"},
        {"fr", "", true, "—", ""},
    };
    for (const Cas& c : cas) {
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        ChampDateHeure champ(QString::fromLatin1(c.iso), c.facultatif);
        EXPECT_TRUE(champ.calendarPopup());
        EXPECT_EQ(champ.text(), QString::fromUtf8(c.affiche)) << c.iso;
        EXPECT_EQ(champ.iso(), QString::fromLatin1(c.lu)) << c.iso;
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    // A required field never stays empty: it shows the current minute.
    ChampDateHeure requis(QStringLiteral("abc"), false);
    EXPECT_EQ(requis.iso().left(10), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(requis.iso().size(), 16);
    // Delete on the whole text empties an optional field.
    ChampDateHeure champ(QStringLiteral("2026-12-27 14:30"));
    champ.show();
    champ.setFocus();
    champ.selectAll();
    QTest::keyClick(&champ, Qt::Key_Delete);
    EXPECT_TRUE(champ.estVide());
}
