#include "kit/texte_nombre_champ.h"
#include "core/langue/langue_interface.h"

#include <QList>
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

TEST(FormaterNombreCourt, SansZerosInutilesDansLaLangueDeLInterface)
{
    struct Cas {
        double valeur;
        int decimalesMax;
        QString francais, anglais;
    };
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
