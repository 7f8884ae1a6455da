#include "kit/composants/champ_date.h"

#include "core/langue/langue_interface.h"

#include <QLineEdit>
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

// Typed in the user's format; Delete empties an optional field.
TEST_F(ChampDateTest, SaisieAuClavier)
{
    ChampDate champ(QStringLiteral("2026-12-27"));
    champ.show();
    champ.setFocus();
    champ.setSelectedSection(champ.sectionAt(0));
    QTest::keyClicks(&champ, QStringLiteral("05/04/1990"));
    EXPECT_EQ(champ.iso(), QStringLiteral("1990-04-05"));
    champ.selectAll();
    QTest::keyClick(&champ, Qt::Key_Delete);
    EXPECT_TRUE(champ.estVide());
    EXPECT_EQ(champ.iso(), QString());
    EXPECT_EQ(champ.text(), QStringLiteral("—"));
    QTest::keyClicks(&champ, QStringLiteral("15/08/2025"));
    EXPECT_EQ(champ.iso(), QStringLiteral("2025-08-15"));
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
