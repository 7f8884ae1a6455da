#include "core/base_donnees.h"
#include "core/erreur_metier.h"
#include "support/base_test.h"

#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

namespace {

class BaseDonneesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS essai (id INT AUTO_INCREMENT PRIMARY KEY, t TEXT NULL, n INT NULL)"));
        base().executer(QStringLiteral("DELETE FROM essai"));
    }
};

TEST(SubstitutionParametres, EcritLesLitterauxEtSauteLesTextesCites)
{
    auto echapper = [](const QByteArray& s) { QByteArray r = s; r.replace("'", "''"); return r; };
    struct Cas { const char* sql; QVariantMap p; const char* attendu; };
    const Cas cas[] = {
        {"SELECT :a, :b, :c, :d, :e", {{"a", QVariant()}, {"b", true}, {"c", 42}, {"d", 2.5}, {"e", QStringLiteral("l'été")}},
         "SELECT NULL, TRUE, 42, 2.5, 'l''été'"},
        {"SELECT ':a', \":a\", `:a`, :a", {{"a", 1}}, "SELECT ':a', \":a\", `:a`, 1"},
        {"SELECT 'it''s :a' , :a -- :zz\n", {{"a", 1}}, "SELECT 'it''s :a' , 1 -- :zz\n"},
        {"SELECT /* :zz */ :a, :a", {{"a", 7}}, "SELECT /* :zz */ 7, 7"},
        {"SELECT 'a\\':b', :a", {{"a", 1}}, "SELECT 'a\\':b', 1"},
        {"SELECT @x:=1, :a", {{"a", 1}}, "SELECT @x:=1, 1"},
        {"SELECT :a", {{"a", 1}, {"inutile", 2}}, "SELECT 1"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(substituerParametres(QString::fromUtf8(c.sql), c.p, echapper), QByteArray(c.attendu)) << c.sql;
    EXPECT_THROW(substituerParametres(QStringLiteral("SELECT :absent"), {{"a", 1}}, echapper), std::invalid_argument);
    // Without a map the text goes unchanged.
    EXPECT_EQ(substituerParametres(QStringLiteral("SELECT ':x', :y"), {}, echapper), QByteArray("SELECT ':x', :y"));
}

TEST(BaseNonConnectee, ToutAppelEchoueAvecLeMessage)
{
    BaseDonnees bd;
    EXPECT_FALSE(bd.estConnectee());
    try {
        bd.requete(QStringLiteral("SELECT 1"));
        FAIL();
    } catch (const ErreurBaseNonConnectee& e) {
        EXPECT_STREQ(e.what(), "Base de données non connectée.");
    }
    EXPECT_THROW(bd.executer(QStringLiteral("SELECT 1")), ErreurBaseNonConnectee);
    EXPECT_THROW(bd.transaction([](ConnexionTransaction&) {}), ErreurBaseNonConnectee);
}

TEST_F(BaseDonneesTest, TextesHostilesAllerRetour)
{
    const QString textes[] = {QStringLiteral("l'apostrophe"), QStringLiteral("anti\\slash\\"), QStringLiteral("':x' :x \\' --"),
                              QStringLiteral("émoji 🧾 et « guillemets »"), QString(2001, u'é'), QStringLiteral("\"; DROP TABLE essai; --")};
    for (const QString& t : textes) {
        base().executer(QStringLiteral("INSERT INTO essai (t) VALUES (:t)"), {{"t", t}});
        const Lignes l = base().requete(QStringLiteral("SELECT t FROM essai WHERE t = :t"), {{"t", t}});
        ASSERT_EQ(l.size(), 1) << t.left(40).toStdString();
        EXPECT_EQ(l.first().texte(u"t"), t);
    }
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("6"));
}

TEST_F(BaseDonneesTest, LignesEnTextesOuNulEtDerniereColonneGagne)
{
    const Lignes l = base().requete(QStringLiteral("SELECT 1 AS a, NULL AS b, 2.50 AS c, '' AS d, 3 AS a"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].texte(u"a"), QStringLiteral("3"));
    EXPECT_TRUE(l[0].estNul(u"b"));
    EXPECT_FALSE(l[0].valeur(u"b").has_value());
    EXPECT_EQ(l[0].texte(u"c"), QStringLiteral("2.50"));
    EXPECT_EQ(l[0].valeur(u"d"), std::optional<QString>(QString()));
    EXPECT_FALSE(l[0].contient(u"inconnue"));
    EXPECT_EQ(l[0].nomsColonnes(), (QStringList{"a", "b", "c", "d", "a"}));
}

TEST_F(BaseDonneesTest, ExecuterCompteLesLignesReellementModifiees)
{
    for (int i = 0; i < 3; ++i)
        base().executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", i}});
    EXPECT_EQ(base().executer(QStringLiteral("UPDATE essai SET n = 5 WHERE n = 99")), 0);
    EXPECT_EQ(base().executer(QStringLiteral("UPDATE essai SET n = n WHERE n = 1")), 0);
    EXPECT_EQ(base().executer(QStringLiteral("UPDATE essai SET n = 10 WHERE n = 1")), 1);
    EXPECT_EQ(base().executer(QStringLiteral("DELETE FROM essai")), 3);
}

TEST_F(BaseDonneesTest, TransactionAnnuleeSurErreurMetierEtConnexionRendue)
{
    try {
        base().transaction([](ConnexionTransaction& tx) {
            const auto r = tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (1)"));
            EXPECT_GT(r.dernierIdInsere, 0);
            tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (2)"));
            throw ErreurMetier(QStringLiteral("Refus métier."));
        });
        FAIL() << "l'erreur doit remonter";
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Refus métier."));
    }
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("0"));
    // The six connections are all usable again.
    std::vector<std::thread> fils;
    std::atomic<int> ok{0};
    for (int i = 0; i < 6; ++i)
        fils.emplace_back([&] {
            base().transaction([&](ConnexionTransaction& tx) { tx.executer(QStringLiteral("SELECT SLEEP(0.05)")); });
            ++ok;
        });
    for (auto& f : fils)
        f.join();
    EXPECT_EQ(ok, 6);
}

TEST_F(BaseDonneesTest, SeptTransactionsSurSixConnexionsAucunePerdue)
{
    std::atomic<int> enCours{0}, maximum{0};
    std::vector<std::thread> fils;
    for (int i = 0; i < 7; ++i)
        fils.emplace_back([&, i] {
            base().transaction([&](ConnexionTransaction& tx) {
                const int n = ++enCours;
                int m = maximum.load();
                while (n > m && !maximum.compare_exchange_weak(m, n)) {
                }
                tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", i}});
                tx.executer(QStringLiteral("SELECT SLEEP(0.2)"));
                --enCours;
            });
        });
    for (auto& f : fils)
        f.join();
    EXPECT_LE(maximum.load(), BaseDonnees::tailleMaxPool);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(DISTINCT n) AS n FROM essai")).first().texte(u"n"), QStringLiteral("7"));
    const Lignes c = base().requete(QStringLiteral(
        "SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND USER = CURRENT_USER()"));
    EXPECT_LE(c.first().texte(u"n").toInt(), BaseDonnees::tailleMaxPool);
}

TEST_F(BaseDonneesTest, ErreurSqlDansTransactionRemonteTelleQuelle)
{
    EXPECT_THROW(base().transaction([](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (1)"));
        tx.executer(QStringLiteral("INSERT INTO table_absente VALUES (1)"));
    }), ErreurBaseDonnees);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("0"));
}

TEST_F(BaseDonneesTest, VerrouNommeLibereApresLaTransaction)
{
    base().transaction([](ConnexionTransaction& tx) {
        EXPECT_EQ(tx.executer(QStringLiteral("SELECT GET_LOCK('corvelle_essai', 1) AS v")).lignes.first().texte(u"v"), QStringLiteral("1"));
    });
    BaseDonnees autre;
    autre.connecter(parametresBase());
    EXPECT_EQ(autre.requete(QStringLiteral("SELECT IS_FREE_LOCK('corvelle_essai') AS v")).first().texte(u"v"), QStringLiteral("1"));
}

TEST_F(BaseDonneesTest, MauvaisMotDePasseLaisseLeServiceFerme)
{
    BaseDonnees bd;
    bd.connecter(parametresBase());
    ASSERT_TRUE(bd.estConnectee());
    ParametresConnexion faux = parametresBase();
    faux.password += QStringLiteral("x");
    EXPECT_THROW(bd.connecter(faux), ErreurBaseDonnees);
    EXPECT_FALSE(bd.estConnectee());
    EXPECT_FALSE(bd.parametres().has_value());
    EXPECT_THROW(bd.requete(QStringLiteral("SELECT 1")), ErreurBaseNonConnectee);
}

TEST_F(BaseDonneesTest, TlsExigeSurUnServeurSansTlsEchoue)
{
    BaseDonnees bd;
    ParametresConnexion p = parametresBase();
    p.secure = true;
    EXPECT_THROW(bd.connecter(p), ErreurBaseDonnees);
    EXPECT_FALSE(bd.estConnectee());
}

} // namespace
