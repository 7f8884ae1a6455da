/*
 * Checks how numbers become text for input fields and short displays, and how typed text is read
 * back, in French and in English. The interface language is global state held by a singleton, so
 * the tests that switch it set French again at their end for whatever runs next.
 */
#include "kit/texte_nombre_champ.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/langue_interface.h"

#include <QList>
#include <gtest/gtest.h>
#include <limits>

TEST(TexteNombreChamp, RelitLaMemeValeurDansLaLangueDeLInterface)
{
    struct Cas {
        double valeur;
        const char* francais;
        const char* anglais;
    };
    // English field text has no thousands comma, because lireDecimalTape() takes a comma as the
    // decimal mark. Large and small values are written out without an exponent, and -0.0 loses its
    // sign.
    const Cas cas[] = {{12500.49, "12 500,49", "12500.49"},  {1234567.5, "1 234 567,5", "1234567.5"},
                       {1271.19, "1 271,19", "1271.19"},     {3, "3", "3"},
                       {0.1, "0,1", "0.1"},                  {-0.0, "0", "0"},
                       {999, "999", "999"},                  {-1500.25, "-1 500,25", "-1500.25"},
                       {1e20, "100 000 000 000 000 000 000", "100000000000000000000"},
                       {0.000125, "0,000125", "0.000125"},   {-42.005, "-42,005", "-42.005"}};
    for (const char* langue : {"fr", "en"}) {
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        const bool fr = langue[0] == 'f';
        for (const Cas& c : cas) {
            const QString t = texteNombreChamp(c.valeur);
            EXPECT_EQ(t, QString::fromUtf8(fr ? c.francais : c.anglais)) << langue;
            // The equality is exact on purpose: the text must carry enough digits to give back the
            // same double.
            EXPECT_EQ(lireDecimalTape(t), c.valeur) << t.toStdString();
        }
        // Values with many digits read back exactly too.
        for (const double v : {0.1 + 0.2, 1.0 / 3.0, 9999999999999.99, 123456789.123456})
            EXPECT_EQ(lireDecimalTape(texteNombreChamp(v)), v) << texteNombreChamp(v).toStdString();
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    // NaN and an absent value both leave the field empty.
    EXPECT_EQ(texteNombreChamp(std::numeric_limits<double>::quiet_NaN()), QString());
    EXPECT_EQ(texteNombreChamp(std::optional<double>()), QString());
}

// A typed number: either decimal mark, blanks (no-break too) between thousands.
TEST(TexteNombreChamp, LectureDesNombresTapes)
{
    // An empty text, a stray letter or a second decimal mark gives no value at all, rather than 0
    // or the part that could be read.
    const std::pair<const char*, std::optional<double>> cas[] = {
        {"1 271,19", 1271.19}, {"1271.19", 1271.19}, {" 12 500 ", 12500}, {"1\u00A0500,5", 1500.5},
        {"-3,5", -3.5},        {"", std::nullopt},   {"12a", std::nullopt}, {"1,2,3", std::nullopt}};
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(lireDecimalTape(QString::fromUtf8(texte)), attendu) << texte;
    EXPECT_EQ(lireDecimalTape(QStringLiteral("1\u202F271,19")), 1271.19);
}

TEST(FormaterNombreCourt, SansZerosInutilesDansLaLangueDeLInterface)
{
    struct Cas {
        double valeur;
        int decimalesMax;
        QString francais, anglais;
    };
    // Rounding comes before trimming: 2.999 becomes 3.00, then "3", and -0.004 becomes zero and
    // drops its sign. Here English does group thousands with a comma, unlike the field text.
    const QList<Cas> cas{{5, 2, "5", "5"},
                         {2.5, 2, "2,5", "2.5"},
                         {8.42, 2, "8,42", "8.42"},
                         {2.999, 2, "3", "3"},
                         {45.56, 1, "45,6", "45.6"},
                         {1234.5, 2, QStringLiteral("1\u202F234,5"), "1,234.5"},
                         {-0.004, 2, "0", "0"},
                         {0.1 + 0.2, 2, "0,3", "0.3"}};
    for (const char* langue : {"fr", "en"}) {
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        for (const Cas& c : cas)
            EXPECT_EQ(formaterNombreCourt(c.valeur, c.decimalesMax), langue[0] == 'f' ? c.francais : c.anglais) << c.valeur << ' ' << langue;
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}
