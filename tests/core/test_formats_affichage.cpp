/*
 * Checks the text that the formatting functions produce for numbers, byte sizes, month and day
 * names, timestamps and audit codes, in French and, for much of it, in English. The interface
 * language is state shared through the LangueInterface singleton, so the order of statements
 * matters: French expectations run first, then a scoped guard switches to English until its block
 * ends. The tests set no language on entry and count on French being active.
 */
#include "core/valeurs/formats_affichage.h"
#include "core/langue/langue_interface.h"
#include "support/base_test.h"

#include <gtest/gtest.h>

namespace {

struct Langue {
    explicit Langue(const char* code) { LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(code)); }
    // Restores French, not the language that was active before, so a guard nested inside another
    // would leave French behind for the rest of the outer scope.
    ~Langue() { LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr")); }
};

TEST(FormatsAffichage, NombresEtTaillesSelonLaLangue)
{
    const QString e = QString(QChar(0x202F)); // narrow no-break space
    struct Cas { double v; int d; QString fr; QString en; };
    // The rows cover grouping by thousands, rounding and padding to d decimals, and a value below
    // the first group. -0.001 with two decimals rounds to zero and must lose its minus sign.
    const Cas nombres[] = {
        {0, 0, "0", "0"},
        {1234.5, 1, "1" + e + "234,5", "1,234.5"},
        {-1234567.891, 2, "-1" + e + "234" + e + "567,89", "-1,234,567.89"},
        {999, 2, "999,00", "999.00"},
        {-0.001, 2, "0,00", "0.00"},
    };
    for (const Cas& c : nombres) {
        EXPECT_EQ(formaterNombre(c.v, c.d), c.fr) << c.v;
        // Lives until the end of this iteration, so the next row starts in French again.
        Langue en("en");
        EXPECT_EQ(formaterNombre(c.v, c.d), c.en) << c.v;
    }
    struct Taille { qint64 o; const char* fr; const char* en; };
    // Units step by 1024: 33587 / 1024 = 32.799, shown as 32.8, and 5368709120 is 5 × 1024³. Plain
    // bytes carry no decimal.
    const Taille tailles[] = {{512, "512 o", "512 B"}, {33587, "32,8 Ko", "32.8 KB"}, {1048576, "1,0 Mo", "1.0 MB"},
                              {5368709120, "5,0 Go", "5.0 GB"}};
    for (const Taille& t : tailles) {
        EXPECT_EQ(formaterOctets(t.o), QString::fromUtf8(t.fr));
        Langue en("en");
        EXPECT_EQ(formaterOctets(t.o), QString::fromUtf8(t.en));
    }
}

// Month names follow the interface language (the closings, the charts).
TEST(FormatsAffichage, NomsDesMoisSelonLaLangue)
{
    struct Cas { int mois; const char* fr; const char* frCourt; const char* en; const char* enCourt; };
    // Août is the same in full and short form, without the full stop that the other French
    // abbreviations here take.
    const Cas cas[] = {{1, "Janvier", "Janv.", "January", "Jan"}, {2, "Février", "Févr.", "February", "Feb"},
                       {8, "Août", "Août", "August", "Aug"}, {12, "Décembre", "Déc.", "December", "Dec"}};
    for (const Cas& c : cas) {
        EXPECT_EQ(nomMois(c.mois), QString::fromUtf8(c.fr));
        EXPECT_EQ(nomMoisCourt(c.mois), QString::fromUtf8(c.frCourt));
        Langue en("en");
        EXPECT_EQ(nomMois(c.mois), QString::fromUtf8(c.en));
        EXPECT_EQ(nomMoisCourt(c.mois), QString::fromUtf8(c.enCourt));
    }
    // Days count from 1 for Monday to 7 for Sunday.
    EXPECT_EQ(nomJourCourt(1), "Lun");
    EXPECT_EQ(nomJourCourt(7), "Dim");
    // Stays active to the end of the test, so French checks must come above it.
    Langue en("en");
    EXPECT_EQ(nomJourCourt(1), "Mon");
    EXPECT_EQ(nomJourCourt(7), "Sun");
}

TEST(FormatsAffichage, MomentsEtActions)
{
    EXPECT_EQ(formaterMoment(QStringLiteral("2026-12-26 17:04:05")), QStringLiteral("26/12/2026 17:04"));
    EXPECT_EQ(formaterMoment(QStringLiteral("2026-12-26T17:04:05.123")), QStringLiteral("26/12/2026 17:04"));
    EXPECT_EQ(formaterMoment(QStringLiteral("2026-12-26")), QStringLiteral("26/12/2026"));
    EXPECT_EQ(formaterMoment(QStringLiteral("2026-12")), QStringLiteral("12/2026"));
    // Month 13 does not exist, so the input comes back unchanged, as does text that is no date.
    EXPECT_EQ(formaterMoment(QStringLiteral("2026-13")), QStringLiteral("2026-13"));
    EXPECT_EQ(formaterMoment(QStringLiteral("hier")), QStringLiteral("hier"));
    // Only a four-digit year with a valid two-digit month is spelled out; a one-digit month, a
    // full date or an empty string is returned as is.
    for (const char* t : {"2024-13", "2024-2", "2024-02-01", "février", ""})
        EXPECT_EQ(formaterMoisEnLettres(QString::fromUtf8(t)), QString::fromUtf8(t)) << t;
    EXPECT_EQ(formaterMoisEnLettres(QStringLiteral("2024-02")), QStringLiteral("février 2024"));
    EXPECT_EQ(formaterMoisEnLettres(QStringLiteral("2026-08")), QStringLiteral("août 2026"));
    {
        // The inner block ends the switch to English before the audit labels below, which are
        // expected in French.
        Langue en("en");
        EXPECT_EQ(formaterMoisEnLettres(QStringLiteral("2024-02")), QStringLiteral("February 2024"));
        EXPECT_EQ(formaterMoment(QStringLiteral("2026-12-26 17:04:05")), QStringLiteral("12/26/2026 17:04"));
        EXPECT_EQ(formaterMoment(QStringLiteral("2026-12-26")), QStringLiteral("12/26/2026"));
    }
    EXPECT_EQ(libelleActionAudit(QStringLiteral("restauration_echouee")), QStringLiteral("Restauration échouée"));
    // Codes without a label of their own read as words, with the accents the codes leave out.
    EXPECT_EQ(libelleActionAudit(QStringLiteral("cloture_exercice")), QStringLiteral("Clôture exercice"));
    EXPECT_EQ(libelleActionAudit(QStringLiteral("ecriture_manuelle_creee")), QStringLiteral("Écriture manuelle créée"));
    // A doubled underscore gives a single space.
    EXPECT_EQ(libelleActionAudit(QStringLiteral("statut__bascule")), QStringLiteral("Statut bascule"));
    EXPECT_EQ(libelleActionAudit(QString()), QString());
    EXPECT_EQ(libelleModuleAudit(QStringLiteral("comptabilite")), QStringLiteral("Comptabilité"));
    EXPECT_EQ(libelleModuleAudit(QStringLiteral("tresorerie_generale")), QStringLiteral("Trésorerie générale"));
    // The added "de" cannot come from replacing underscores, so this code needs a label of its
    // own.
    EXPECT_EQ(libelleModuleAudit(QStringLiteral("centres_couts")), QStringLiteral("Centres de coûts"));
}

} // namespace
