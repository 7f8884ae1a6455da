#include "core/parametres_connexion.h"
#include "core/stockage_securise.h"

#include <gtest/gtest.h>

TEST(ParametresConnexion, LectureDesValeursStockees)
{
    StockageMemoire s;
    EXPECT_FALSE(lireParametresConnexion(s).has_value());

    struct Cas { const char* texte; bool lisible; int port; };
    const Cas cas[] = {
        {R"({"host":"srv"})", true, 3306},
        {R"({"host":"srv","port":3306.9})", true, 3306},
        {R"({"host":"srv","port":null,"user":null})", true, 3306},
        {R"({"host":"srv","port":"3306"})", false, 0},
        {R"({"host":12})", false, 0},
        {R"({"secure":"oui"})", false, 0},
        {R"([1,2])", false, 0},
        {R"(pas du json)", false, 0},
        {R"({"host":"srv","port":1e30})", false, 0},
    };
    for (const Cas& c : cas) {
        s.ecrire(cleParametresConnexion, QString::fromUtf8(c.texte));
        const auto p = lireParametresConnexion(s);
        ASSERT_EQ(p.has_value(), c.lisible) << c.texte;
        if (p) {
            EXPECT_EQ(p->port, c.port);
            EXPECT_EQ(p->host, QStringLiteral("srv"));
            EXPECT_EQ(p->database, QStringLiteral("corvelle_erp"));
            EXPECT_TRUE(p->user.isEmpty());
            EXPECT_TRUE(p->secure);
        }
    }
}

TEST(ParametresConnexion, EnregistrementDansLOrdreEtAllerRetour)
{
    StockageMemoire s;
    ParametresConnexion p;
    p.host = QStringLiteral("192.168.1.10");
    p.port = 3307;
    p.user = QStringLiteral("caisse");
    p.password = QStringLiteral(" mot \"de\" passe\\ ");
    p.secure = false;
    enregistrerParametresConnexion(s, p);
    const QString texte = *s.lire(cleParametresConnexion);
    EXPECT_TRUE(texte.startsWith(QStringLiteral("{\"host\":\"192.168.1.10\",\"port\":3307,\"database\":\"corvelle_erp\",\"user\":\"caisse\",\"password\":")));
    EXPECT_TRUE(texte.endsWith(QStringLiteral(",\"secure\":false}")));
    EXPECT_EQ(lireParametresConnexion(s), std::optional(p));
}
