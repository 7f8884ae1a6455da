/*
 * Checks the rounding functions against tables of values: the rounded number, the special
 * floating-point values, then the text form with its zero flag. The comparisons are exact, with no
 * tolerance.
 */
#include "core/valeurs/arrondi.h"

#include "support/base_test.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(Arrondi, DemiAwayFromZeroSurLaValeurDecimale)
{
    struct Cas {
        double valeur;
        int decimales;
        double attendu;
    };
    // 2.675 and 1.005 are stored slightly below their decimal form, yet must round up as written.
    // 0.125 and 2.5 are exact ties, which rounding to even would turn into 0.12 and 2. 1.0049999
    // must stay at 1.0.
    const Cas cas[] = {
        {2.675, 2, 2.68},   {-2.675, 2, -2.68}, {1.005, 2, 1.01},  {-1.005, 2, -1.01},
        {0.125, 2, 0.13},   {1.0049999, 2, 1.0}, {0.285, 2, 0.29}, {1.45, 1, 1.5},
        {0.5, 0, 1.0},      {-0.5, 0, -1.0},    {2.5, 0, 3.0},     {1234567.5, 0, 1234568.0},
        {9.995, 2, 10.0},   {99.995, 2, 100.0}, {0.005, 2, 0.01},  {0.0049, 2, 0.0},
        {1e-9, 2, 0.0},     {123456789.125, 2, 123456789.13},      {655.957, 0, 656.0},
        {1.23456, 4, 1.2346}, {100.0, 2, 100.0}, {0.0, 2, 0.0},    {1e22, 2, 1e22},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(arrondir(c.valeur, c.decimales), c.attendu) << c.valeur << " / " << c.decimales;
    EXPECT_EQ(arrondirCentimes(2.675), 2.68);
}

TEST(Arrondi, JamaisDeMoinsZeroEtNonFinisIntacts)
{
    // -0.0 == 0.0 is true, so only the sign bit can tell them apart.
    EXPECT_FALSE(std::signbit(arrondir(-0.004, 2)));
    EXPECT_FALSE(std::signbit(arrondir(-0.0, 2)));
    EXPECT_TRUE(std::isnan(arrondir(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(arrondir(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
}

TEST(Arrondi, TexteAbsolu)
{
    struct Cas {
        double valeur;
        int decimales;
        const char* texte;
        bool nul;
    };
    // The text drops the sign, and nul refers to the rounded value: -0.4 gives "0" and true. 1e21
    // exceeds a 64-bit integer and must still be written without an exponent.
    const Cas cas[] = {
        {1234.5, 2, "1234.50", false}, {-2.675, 2, "2.68", false}, {-0.4, 0, "0", true},
        {0.004, 2, "0.00", true},      {999.5, 0, "1000", false},  {0.0625, 3, "0.063", false},
        {1e21, 0, "1000000000000000000000", false},
    };
    for (const Cas& c : cas) {
        // Starts at the opposite of the expected value, so a call that leaves it unwritten fails.
        bool nul = !c.nul;
        EXPECT_EQ(texteAbsoluArrondi(c.valeur, c.decimales, &nul), QString::fromLatin1(c.texte)) << c.valeur;
        EXPECT_EQ(nul, c.nul) << c.valeur;
    }
}
