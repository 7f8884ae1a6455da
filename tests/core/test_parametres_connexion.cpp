/*
 * Checks how connection settings travel between ParametresConnexion and the JSON text held under
 * one key of a store, here an in-memory one. Reading yields an empty optional when nothing is
 * stored or when a value has the wrong type or range, while absent keys take defaults. The
 * certificate fingerprint is stored as typed and is validated only when its normalised form is
 * requested.
 */
#include "core/donnees/parametres_connexion.h"
#include "core/session/stockage_securise.h"

#include <gtest/gtest.h>

TEST(ParametresConnexion, LectureDesValeursStockees)
{
    StockageMemoire s;
    EXPECT_FALSE(lireParametresConnexion(s).has_value());

    struct Cas { const char* texte; bool lisible; int port; };
    // A null or absent value falls back to the default and a fractional port is truncated, 3306.9
    // to 3306. A value of another type, such as the port as a string, makes the whole text
    // unreadable, as does 1e30, which no int can hold.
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
        // An assertion rather than an expectation: a mismatch ends the test at the first wrong
        // row, with its text in the message.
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
    // Outer spaces, quotes and a backslash must survive the round trip, so the password can be
    // neither trimmed nor left unescaped.
    p.password = QStringLiteral(" mot \"de\" passe\\ ");
    p.secure = false;
    enregistrerParametresConnexion(s, p);
    const QString texte = *s.lire(cleParametresConnexion);
    // The key order is part of the stored format. A QJsonObject sorts its keys and would write
    // database before host.
    EXPECT_TRUE(texte.startsWith(QStringLiteral("{\"host\":\"192.168.1.10\",\"port\":3307,\"database\":\"corvelle_erp\",\"user\":\"caisse\",\"password\":")));
    EXPECT_TRUE(texte.endsWith(QStringLiteral(",\"secure\":false}")));
    EXPECT_EQ(lireParametresConnexion(s), std::optional(p));
}

TEST(ParametresConnexion, CertificatEtDelaisFacultatifs)
{
    StockageMemoire s;
    ParametresConnexion p;
    p.user = QStringLiteral("caisse");
    // Unset, the stored text keeps its six keys.
    enregistrerParametresConnexion(s, p);
    EXPECT_TRUE(s.lire(cleParametresConnexion)->endsWith(QStringLiteral(",\"secure\":true}")));

    p.fichierCa = QStringLiteral("C:/Corvelle/ac.pem");
    p.empreinteCertificat = QStringLiteral("ab:CD:01");
    p.delaiLectureS = 300;
    p.delaiAttentePoolS = 5;
    enregistrerParametresConnexion(s, p);
    // Optional keys come after secure, and only those that are set are written: the write timeout,
    // left unset here, does not appear.
    EXPECT_TRUE(s.lire(cleParametresConnexion)->endsWith(
        QStringLiteral(",\"secure\":true,\"ca_file\":\"C:/Corvelle/ac.pem\",\"fingerprint\":\"ab:CD:01\",\"read_timeout\":300,\"pool_timeout\":5}")));
    // This fingerprint is too short to be normalised, yet it must be stored and read back
    // unchanged, colons and letter case included.
    EXPECT_EQ(lireParametresConnexion(s), std::optional(p));
    EXPECT_EQ(ParametresConnexion::depuisJson(p.versJson()), p);

    // One bad optional value discards all the settings instead of being replaced by a default; a
    // read timeout of zero counts as bad.
    for (const char* illisible : {R"({"fingerprint":12})", R"({"read_timeout":0})", R"({"pool_timeout":"5"})",
                                  R"({"write_timeout":1e9})", R"({"ca_file":true})"}) {
        s.ecrire(cleParametresConnexion, QString::fromUtf8(illisible));
        EXPECT_FALSE(lireParametresConnexion(s).has_value()) << illisible;
    }

    struct Cas { const char* saisie; const char* normalisee; bool valide; };
    // A valid fingerprint is 40 hexadecimal digits, the 20 bytes of a SHA-1. Colons and outer
    // spaces are dropped and letters become upper case, while an empty entry stays empty without
    // an error. A wrong length or a letter such as Z throws.
    const Cas cas[] = {
        {"", "", true},
        {"0a:1b:2c:3d:4e:5f:60:71:82:93:a4:b5:c6:d7:e8:f9:00:11:22:33", "0A1B2C3D4E5F60718293A4B5C6D7E8F900112233", true},
        {" 0A1B2C3D4E5F60718293A4B5C6D7E8F900112233 ", "0A1B2C3D4E5F60718293A4B5C6D7E8F900112233", true},
        {"0A1B2C3D", "", false},
        {"0A1B2C3D4E5F60718293A4B5C6D7E8F90011223Z", "", false},
        {"0a1b2c3d4e5f60718293a4b5c6d7e8f9001122330a1b2c3d4e5f60718293a4b5", "", false}, // SHA-256
    };
    for (const Cas& c : cas) {
        ParametresConnexion q;
        q.empreinteCertificat = QString::fromUtf8(c.saisie);
        if (c.valide)
            EXPECT_EQ(q.empreinteNormalisee(), QByteArray(c.normalisee)) << c.saisie;
        else
            EXPECT_THROW(q.empreinteNormalisee(), std::invalid_argument) << c.saisie;
    }
}
