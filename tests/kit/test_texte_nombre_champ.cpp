#include "kit/texte_nombre_champ.h"

#include <gtest/gtest.h>
#include <limits>

TEST(TexteNombreChamp, RelitLaMemeValeur)
{
    const std::pair<double, const char*> cas[] = {
        {12500.49, "12500.49"}, {1234567.5, "1234567.5"}, {3, "3"}, {0.1, "0.1"}, {-0.0, "0"},
        {1e20, "100000000000000000000"}, {0.000125, "0.000125"}, {-42.005, "-42.005"}};
    for (const auto& [v, attendu] : cas) {
        const QString t = texteNombreChamp(v);
        EXPECT_EQ(t, QString::fromLatin1(attendu));
        EXPECT_EQ(t.toDouble(), v) << attendu;
    }
    // Values with many digits read back exactly too.
    for (const double v : {0.1 + 0.2, 1.0 / 3.0, 9999999999999.99, 123456789.123456})
        EXPECT_EQ(texteNombreChamp(v).toDouble(), v) << texteNombreChamp(v).toStdString();
    EXPECT_EQ(texteNombreChamp(std::numeric_limits<double>::quiet_NaN()), QString());
    EXPECT_EQ(texteNombreChamp(std::optional<double>()), QString());
}
