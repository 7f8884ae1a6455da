/*
 * Checks how the API settings are read from a key/value store, cleaned up, turned into JSON and
 * saved, and what bad input leads to. The reading tests plant raw text in an in-memory store and
 * load it through a depot. The saving tests share a fixture that ties one such store to one depot,
 * so a result can be read back through either. Saving depends on who is connected, so the fixture
 * connects a user before each test and disconnects it afterwards. Refusals are compared as text,
 * and an empty text means that the action went through.
 */
#include "settings/services/parametres_api.h"

#include "settings/outils_test_reglages.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Reading and writing both throw, which shows where an error is absorbed: charger() swallows it
// and returns the defaults, while saving lets it out. Deleting does nothing and succeeds.
class StockageEnPanne : public StockageSecurise {
public:
    std::optional<QString> lire(const QString&) override { throw std::runtime_error("trousseau indisponible"); }
    void ecrire(const QString&, const QString&) override { throw std::runtime_error("trousseau indisponible"); }
    void supprimer(const QString&) override {}
};

// Writes the text straight under cleParametresApi, bypassing versTexteJson(), so that records the
// program would not produce can be loaded too.
ParametresApi lireTexte(const QString& texte)
{
    StockageMemoire s;
    s.ecrire(cleParametresApi, texte);
    return DepotParametresApi(s).charger();
}

TEST(ParametresApi, LectureDuStockageRetombeSurLesDefauts)
{
    StockageMemoire vide;
    const ParametresApi d = DepotParametresApi(vide).charger();
    EXPECT_EQ(d.environnement, "test");
    EXPECT_EQ(d.modeDeclenchement, "auto");
    EXPECT_FALSE(d.estConfiguree());

    // Unreadable, not an object, or a member of the wrong type: the whole record is the default.
    for (const QString& t : {QStringLiteral("pas du json"), QStringLiteral("[1,2]"),
                             QStringLiteral(R"({"fne_api_url_test":"https://a.ci","fne_api_key_test":12})")}) {
        // The third text is the telling one: its address is valid, so an empty urlTest proves that
        // it was dropped because of the number beside it.
        const ParametresApi p = lireTexte(t);
        EXPECT_EQ(p.environnement, "test") << t.toStdString();
        EXPECT_TRUE(p.urlTest.isEmpty()) << t.toStdString();
    }
    StockageEnPanne panne;
    EXPECT_EQ(DepotParametresApi(panne).charger().modeDeclenchement, "auto");

    // Only the exact words count; other members are taken untrimmed, null as empty.
    const ParametresApi p = lireTexte(QStringLiteral(
        R"({"fne_environnement":"PRODUCTION","fne_mode_declenchement":"Manuel","fne_api_url_test":" http://x.ci/ ","fne_api_key_production":null})"));
    // An unknown word is milder than a wrong type: only that member falls back, and the address
    // beside it is still read.
    EXPECT_EQ(p.environnement, "test");
    EXPECT_EQ(p.modeDeclenchement, "auto");
    // Cleaning is left to urlActive() and to saving, so the spaces and the final slash survive a
    // plain load.
    EXPECT_EQ(p.urlTest, " http://x.ci/ ");
    EXPECT_EQ(p.cleProduction, "");
    EXPECT_EQ(lireTexte(QStringLiteral(R"({"fne_environnement":"production","fne_mode_declenchement":"manuel"})")).environnement,
              "production");
}

TEST(ParametresApi, AdresseEtCleActives)
{
    ParametresApi p;
    p.urlTest = QStringLiteral("  https://fne.ci/api/ ");
    p.cleTest = QStringLiteral(" cle ");
    // The spaces have to go before the slash, because here the slash is followed by a space and
    // would not be last otherwise.
    EXPECT_EQ(p.urlActive(), QStringLiteral("https://fne.ci/api"));
    EXPECT_EQ(p.cleActive(), QStringLiteral("cle"));
    EXPECT_TRUE(p.estConfiguree());
    p.urlTest = QStringLiteral("https://fne.ci//");
    // Just one final slash is removed, so of the two typed here one stays.
    EXPECT_EQ(p.urlActive(), QStringLiteral("https://fne.ci/"));
    p.urlTest = QStringLiteral("/");
    // Once its slash is removed nothing is left, and an empty result is reported as no address at
    // all, not as an empty string.
    EXPECT_FALSE(p.urlActive());
    p.cleTest = QStringLiteral("   ");
    EXPECT_FALSE(p.cleActive());
    // Production fields are not used in the test environment.
    ParametresApi q;
    q.urlProduction = QStringLiteral("https://prod.ci");
    q.cleProduction = QStringLiteral("k");
    EXPECT_FALSE(q.estConfiguree());
}

TEST(ParametresApi, FormeStockeeSeptMembresDansLOrdre)
{
    ParametresApi p;
    // The quote and the backslash need JSON escaping, and the last character takes two UTF-16
    // units, so the round trip below covers both escaping and encoding.
    p.cleTest = QStringLiteral("a\"b\\c é 🧾");
    const QString texte = p.versTexteJson();
    EXPECT_EQ(texte.left(texte.indexOf(u',')), QStringLiteral(R"({"fne_environnement":"test")"));
    QStringList ordre;
    // The order is taken from versJson() because a QJsonObject sorts its keys and would hide the
    // written order.
    for (const auto& [cle, valeur] : p.versJson())
        ordre << cle;
    EXPECT_EQ(ordre, (QStringList{"fne_environnement", "fne_mode_declenchement", "fne_api_url_test", "fne_api_key_test",
                                  "fne_api_url_production", "fne_api_key_production", "url_commande_client"}));
    // Starting at -1 lets the first name, found at index 1, pass. A missing name gives -1, which
    // is never greater than the previous position, so it fails as well.
    qsizetype precedent = -1;
    for (const QString& cle : ordre) {
        const qsizetype i = texte.indexOf(u'"' + cle + u'"');
        EXPECT_GT(i, precedent) << cle.toStdString();
        precedent = i;
    }
    const QJsonObject o = QJsonDocument::fromJson(texte.toUtf8()).object();
    EXPECT_EQ(o.size(), 7);
    EXPECT_EQ(ParametresApi::depuisJson(o).cleTest, p.cleTest);
}

TEST(ParametresApi, VerificationDesAdresses)
{
    struct Cas { const char* adresse; bool acceptee; };
    const Cas cas[] = {{"", true},           {"   ", true},         {"http://10.0.0.5:8080/api", true},
                       {"https://fne.ci", true}, {"HTTPS://FNE.CI", true}, {"ftp://fne.ci", false},
                       {"https://", false},  {"fne.ci", false},    {"http//fne.ci", false}, {"https://a b.ci", false}};
    for (const Cas& c : cas)
        EXPECT_EQ(!verifierUrlApi(QString::fromUtf8(c.adresse)).has_value(), c.acceptee) << c.adresse;
    EXPECT_EQ(verifierUrlApi(QStringLiteral("ftp://x")), QStringLiteral("URL invalide (https://...)"));
}

class EnregistrementFne : public ::testing::Test {
protected:
    void SetUp() override { connecterAvec({}, QStringLiteral("SYSTEME")); }
    void TearDown() override { deconnecter(); }
    // Must stay declared before depot, which is built from it: members are constructed in
    // declaration order.
    StockageMemoire stockage;
    DepotParametresApi depot{stockage};
};

TEST_F(EnregistrementFne, ProductionExigeHttpsQuelleQueSoitLaCasse)
{
    ParametresApi s;
    s.environnement = QStringLiteral("production");
    const QString refusHttps = QStringLiteral("La production doit utiliser https.");
    for (const char* adresse : {"http://prod.ci", "HTTP://prod.ci", " Http://prod.ci "}) {
        s.urlProduction = QString::fromUtf8(adresse);
        EXPECT_EQ(refus([&] { enregistrerParametresFne(depot, s); }), refusHttps) << adresse;
    }
    // The three refusals came before any write, so the store still has no record.
    EXPECT_FALSE(stockage.lire(cleParametresApi));
    s.urlProduction = QStringLiteral("HTTPS://prod.ci");
    EXPECT_EQ(enregistrerParametresFne(depot, s), QStringLiteral("Paramètres FNE enregistrés sur ce poste."));
    // In the test environment the same http address is kept as typed.
    s.environnement = QStringLiteral("test");
    s.urlProduction = QStringLiteral("http://prod.ci");
    enregistrerParametresFne(depot, s);
    EXPECT_EQ(depot.charger().urlProduction, "http://prod.ci");
    // The test address is checked first.
    s.urlTest = QStringLiteral("pas une adresse");
    EXPECT_EQ(refus([&] { enregistrerParametresFne(depot, s); }), QStringLiteral("URL invalide (https://...)"));
}

TEST_F(EnregistrementFne, TexteRognesEtAdresseCommandeClientGardee)
{
    depot.enregistrerParametresApi(ParametresApi().avecUrlCommandeClient(QStringLiteral("https://commande.ci/t")));
    ParametresApi s;
    s.modeDeclenchement = QStringLiteral("manuel");
    s.urlTest = QStringLiteral("  http://test.ci  ");
    s.cleTest = QStringLiteral(" secret'\\:x ");
    // This value must be ignored: saving keeps the order address already stored, so the record
    // seeded above wins.
    s.urlCommandeClient = QStringLiteral("https://autre.ci");
    enregistrerParametresFne(depot, s);
    const ParametresApi lu = depot.charger();
    EXPECT_EQ(lu.modeDeclenchement, "manuel");
    EXPECT_EQ(lu.urlTest, "http://test.ci");
    EXPECT_EQ(lu.cleTest, "secret'\\:x");
    EXPECT_EQ(lu.urlCommandeClient, "https://commande.ci/t");
    EXPECT_EQ(masquerCle(lu.cleTest), QString(10, QChar(0x2022)));
    // The mask has one bullet per character, not per UTF-16 unit: this text has a size of 3 in a
    // QString but gives 2 bullets.
    EXPECT_EQ(masquerCle(QStringLiteral("é🧾")), QString(2, QChar(0x2022)));
}

TEST_F(EnregistrementFne, ReserveAuGroupeSystemeEtAuSuperAdmin)
{
    // This permission is enough for the company and pre-order services, but not here.
    connecterAvec({QStringLiteral("societe.edit")});
    EXPECT_EQ(refus([&] { enregistrerParametresFne(depot, ParametresApi()); }), refusDroit);
    deconnecter();
    EXPECT_EQ(refus([&] { enregistrerParametresFne(depot, ParametresApi()); }), refusDroit);
    connecterAvec({}, QStringLiteral("Caisse"), QStringLiteral("SupperAdmin"));
    EXPECT_EQ(refus([&] { enregistrerParametresFne(depot, ParametresApi()); }), QString());
    // A failing store reports its error and shows no success.
    StockageEnPanne panne;
    DepotParametresApi enPanne(panne);
    // The user connected above has the right to save, so the exception comes from the store and
    // not from the access check.
    EXPECT_THROW(enregistrerParametresFne(enPanne, ParametresApi()), std::runtime_error);
}

} // namespace
