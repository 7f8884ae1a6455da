#include "admin/installation_base.h"
#include "core/erreur_metier.h"
#include "core/mot_de_passe.h"
#include "support/base_test.h"

namespace {

class InstallationBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nom_ = QStringLiteral("t_installation_%1").arg(QCoreApplication::applicationPid());
        supprimerBase(nom_);
        o_.compte = compteServeurTest();
        o_.compte.database = nom_;
        o_.motDePasseAdministrateur = QStringLiteral("Adm1n l'été\\");
        o_.coutBcrypt = 4;
    }
    void TearDown() override { supprimerBase(nom_); }
    QString nom_;
    OptionsInstallation o_;
};

TEST_F(InstallationBaseTest, DeuxPassagesLeSecondNeChangeRien)
{
    const BilanInstallation b1 = installerBase(o_);
    EXPECT_TRUE(b1.baseCreee);
    EXPECT_GT(b1.modificationsSchema, 10);
    EXPECT_TRUE(b1.administrateurCree);

    BaseDonnees bd;
    bd.connecter(o_.compte);
    const Lignes u = bd.requete(QStringLiteral(
        "SELECT u.username, u.profile, u.statut, u.password, g.name AS groupe, g.permissions FROM users u JOIN `groups` g ON g.id = u.group_id"));
    ASSERT_EQ(u.size(), 1);
    EXPECT_EQ(u[0].texte(u"profile"), QStringLiteral("SupperAdmin"));
    EXPECT_EQ(u[0].texte(u"groupe"), QStringLiteral("SYSTEME"));
    EXPECT_EQ(u[0].texte(u"statut"), QStringLiteral("ac"));
    EXPECT_TRUE(u[0].texte(u"password").startsWith(QStringLiteral("$2y$")));
    EXPECT_TRUE(verifierMotDePasse(o_.motDePasseAdministrateur, u[0].texte(u"password")));

    auto empreinte = [&] {
        QString s;
        for (const Ligne& l : bd.requete(QStringLiteral(
                 "SELECT TABLE_NAME AS t, TABLE_ROWS AS n FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1")))
            s += l.texte(u"t") + u':' + bd.requete(QStringLiteral("CHECKSUM TABLE `%1`").arg(l.texte(u"t"))).first().texte(u"Checksum") + u';';
        return s;
    };
    const QString avant = empreinte();
    o_.motDePasseAdministrateur.clear(); // not needed any more
    const BilanInstallation b2 = installerBase(o_);
    EXPECT_FALSE(b2.baseCreee);
    EXPECT_EQ(b2.modificationsSchema, 0);
    EXPECT_EQ(b2.donneesInitiales, 0);
    EXPECT_FALSE(b2.administrateurCree);
    EXPECT_EQ(empreinte(), avant);
}

TEST_F(InstallationBaseTest, EntreesInvalidesMessagesClairsRienModifie)
{
    auto message = [&](const OptionsInstallation& o) {
        try {
            installerBase(o);
        } catch (const ErreurMetier& e) {
            return e.message();
        }
        return QString();
    };
    OptionsInstallation injoignable = o_;
    injoignable.compte.host = QStringLiteral("127.0.0.1");
    injoignable.compte.port = 1;
    EXPECT_TRUE(message(injoignable).startsWith(QStringLiteral("Connexion au serveur impossible : ")));

    OptionsInstallation faux = o_;
    faux.compte.password = QStringLiteral("faux");
    EXPECT_TRUE(message(faux).startsWith(QStringLiteral("Connexion au serveur impossible : ")));

    OptionsInstallation nom = o_;
    nom.compte.database = QStringLiteral("x`; DROP DATABASE mysql; --");
    EXPECT_TRUE(message(nom).startsWith(QStringLiteral("Nom de base invalide")));

    // A database of another program.
    creerBaseVide(nom_);
    {
        BaseDonnees bd;
        bd.connecter(o_.compte);
        bd.executer(QStringLiteral("CREATE TABLE autre_logiciel (id INT)"));
    }
    EXPECT_TRUE(message(o_).contains(QStringLiteral("autre_logiciel")));
    BaseDonnees bd;
    bd.connecter(o_.compte);
    EXPECT_EQ(bd.requete(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()")).first().texte(u"n"),
              QStringLiteral("1"));
}

TEST_F(InstallationBaseTest, SansMotDePasseAdministrateurRefuse)
{
    o_.motDePasseAdministrateur.clear();
    try {
        installerBase(o_);
        FAIL();
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Mot de passe de l'administrateur requis."));
    }
}

TEST_F(InstallationBaseTest, MotDePasseTropLongOuAvecNulRefuseAvantToutChangement)
{
    for (const QString& motDePasse : {QString(73, u'a'), QStringLiteral("Adm1n-long") + QChar(0) + QStringLiteral("suite")}) {
        o_.motDePasseAdministrateur = motDePasse;
        try {
            installerBase(o_);
            ADD_FAILURE() << motDePasse.size();
        } catch (const ErreurMetier& e) {
            EXPECT_EQ(e.message(), motDePasse.size() == 73 ? QStringLiteral("Le mot de passe est trop long (72 caractères maximum).")
                                                           : QStringLiteral("Le mot de passe ne peut pas contenir de caractère nul."));
        }
    }
    BaseDonnees bd;
    bd.connecter(compteServeurTest());
    EXPECT_TRUE(bd.requete(QStringLiteral("SHOW DATABASES LIKE :b"), {{"b", o_.compte.database}}).isEmpty());
}

} // namespace
