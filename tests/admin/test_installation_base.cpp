/*
 * Runs the database set-up against a real test server and checks what it leaves behind: schema,
 * first administrator, open fiscal year, first store and starting lists. The set-up cases share
 * one fixture, which gives them a throwaway database name and ready options. They call
 * installerBase, then read the result back over their own connection. Separate cases cover the
 * password file reader and the check for over-powerful server accounts, and another starts the
 * set-up program as a child process to see both at work from outside.
 */
#include "admin/services/installation_base.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/mot_de_passe.h"
#include "support/base_test.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Holds the options for a first installation, and each test then alters what it needs. The tests
// share one database name, so they depend on the drops around them to start from nothing.
class InstallationBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two test runs on the same server apart: process 4242 works in
        // t_installation_4242.
        nom_ = QStringLiteral("t_installation_%1").arg(QCoreApplication::applicationPid());
        // Dropped before as well as after, since a run that was killed skips TearDown and a reused
        // process id would find its database. baseCreee can be true only if the database is
        // absent.
        supprimerBase(nom_);
        o_.compte = compteServeurTest();
        o_.compte.database = nom_;
        // A space, an apostrophe, an accented letter and a final backslash: characters that change
        // meaning or get lost if quoting or encoding goes wrong on the way to the hash.
        o_.motDePasseAdministrateur = QStringLiteral("Adm1n l'été\\");
        // The lowest cost bcrypt accepts. The work doubles with each step, so a higher value would
        // slow every test that creates the administrator.
        o_.coutBcrypt = 4;
    }
    void TearDown() override { supprimerBase(nom_); }
    QString nom_;
    OptionsInstallation o_;
};

// Running the set-up again on an installed database must be harmless: the first pass reports what
// it created, the second reports nothing and leaves the data identical.
TEST_F(InstallationBaseTest, DeuxPassagesLeSecondNeChangeRien)
{
    const BilanInstallation b1 = installerBase(o_);
    EXPECT_TRUE(b1.baseCreee);
    // A lower bound rather than an exact count, so that the schema can change without touching
    // this test.
    EXPECT_GT(b1.modificationsSchema, 10);
    EXPECT_TRUE(b1.administrateurCree);

    BaseDonnees bd;
    bd.connecter(o_.compte);
    // The inner join also checks the link: a user whose group_id matched no group would give no
    // row. The backticks are needed because GROUPS is a reserved word in MySQL 8.
    const Lignes u = bd.requete(QStringLiteral(
        "SELECT u.username, u.profile, u.statut, u.password, g.name AS groupe, g.permissions FROM users u JOIN `groups` g ON g.id = u.group_id"));
    // ASSERT rather than EXPECT, because u[0] below must not be read on an empty result.
    ASSERT_EQ(u.size(), 1);
    EXPECT_EQ(u[0].texte(u"profile"), QStringLiteral("SupperAdmin"));
    EXPECT_EQ(u[0].texte(u"groupe"), QStringLiteral("SYSTEME"));
    EXPECT_EQ(u[0].texte(u"statut"), QStringLiteral("ac"));
    // bcrypt salts its hashes, so the stored text differs from one installation to the next. The
    // test can check the prefix and verify the password, but not compare with a fixed string.
    EXPECT_TRUE(u[0].texte(u"password").startsWith(QStringLiteral("$2y$")));
    EXPECT_TRUE(verifierMotDePasse(o_.motDePasseAdministrateur, u[0].texte(u"password")));
    // The first day posts: one open fiscal year, the calendar year of today.
    EXPECT_TRUE(b1.exerciceCree);
    // The server does the comparisons and returns 1 or 0, which avoids parsing dates here. With a
    // server date in 2025, the year must run from 2025-01-01 to 2025-12-31 and be called "Exercice
    // 2025".
    const Lignes ex = bd.requete(QStringLiteral(
        "SELECT libelle, date_debut = MAKEDATE(YEAR(CURDATE()), 1) AS debut, date_fin = CONCAT(YEAR(CURDATE()), '-12-31') AS fin, "
        "is_cloture, CONCAT('Exercice ', YEAR(CURDATE())) AS attendu FROM exercices_comptables"));
    ASSERT_EQ(ex.size(), 1);
    EXPECT_EQ(ex[0].texte(u"libelle"), ex[0].texte(u"attendu"));
    EXPECT_EQ(ex[0].texte(u"debut"), QStringLiteral("1"));
    EXPECT_EQ(ex[0].texte(u"fin"), QStringLiteral("1"));
    EXPECT_EQ(ex[0].texte(u"is_cloture"), QStringLiteral("0"));
    // The first store, active and keeping stock, of the shipped company: the code every document falls back to.
    EXPECT_EQ(bd.requete(QStringLiteral("SELECT CONCAT_WS('|', m.codeMagasin, m.statut, m.gestionStock, s.code) FROM magasins m "
                                        "JOIN societes s ON s.id = m.societe_id"))
                  .first()
                  .valeurA(0),
              QStringLiteral("MAG001|ac|1|SOC001"));

    // Builds one "table:checksum;" entry per table, sorted by name so that two calls can be
    // compared as text. CHECKSUM TABLE depends on the row contents, so an edited value shows even
    // when the number of rows stays the same.
    auto empreinte = [&] {
        QString s;
        for (const Ligne& l : bd.requete(QStringLiteral(
                 "SELECT TABLE_NAME AS t, TABLE_ROWS AS n FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1")))
            s += l.texte(u"t") + u':' + bd.requete(QStringLiteral("CHECKSUM TABLE `%1`").arg(l.texte(u"t"))).first().texte(u"Checksum") + u';';
        return s;
    };
    const QString avant = empreinte();
    o_.motDePasseAdministrateur.clear(); // not needed any more
    // The empty password is accepted here because an administrator already exists. On a new
    // database the same options are refused, as SansMotDePasseAdministrateurRefuse checks.
    const BilanInstallation b2 = installerBase(o_);
    EXPECT_FALSE(b2.baseCreee);
    EXPECT_EQ(b2.modificationsSchema, 0);
    EXPECT_EQ(b2.donneesInitiales, 0);
    EXPECT_FALSE(b2.administrateurCree);
    EXPECT_FALSE(b2.exerciceCree);
    // The report above is the installer's own account of its work; this compares the data itself.
    EXPECT_EQ(empreinte(), avant);
}

// Starting lists belong to the users once delivered. The test edits and empties them, installs
// again, then wipes the delivery records in listes_initiales_livrees to see what the installer
// does with table contents as its only guide.
TEST_F(InstallationBaseTest, ListesDeDepartLivreesUneFoisPuisLaisseesAuxUtilisateurs)
{
    installerBase(o_);
    BaseDonnees bd;
    bd.connecter(o_.compte);
    // Joins the first column of the rows with commas, a null becoming an empty string. One
    // comparison then covers the values, their order and their number.
    auto liste = [&](const char* sql) {
        QStringList r;
        for (const Ligne& l : bd.requete(QString::fromUtf8(sql)))
            r << l.valeurA(0).value_or(QString());
        return r.join(u',');
    };
    // What a shop in Ivory Coast starts with.
    EXPECT_EQ(liste("SELECT CONCAT(symbole, ' ', code_iso, ' ', actif, disponible, ' ', tauxConversion + 0, ' ', decimales) FROM devises"),
              u"FCFA XOF 11 1.00000000 0");
    EXPECT_EQ(liste("SELECT CONCAT(code, ':', libelle) FROM tvas ORDER BY id"), u"TVA18:18,TVA9:9,TVA0:0");
    EXPECT_EQ(liste("SELECT CONCAT(code, ':', code_fne) FROM moyens_paiement WHERE actif = 1 ORDER BY ordre"),
              u"orange-money:mobile-money,mtn-mobile-money:mobile-money,moov-money:mobile-money,wave:mobile-money,carte-bancaire:card");
    EXPECT_EQ(liste("SELECT CONCAT(t.libelle, '/', u.libelle) FROM unites_mesure u JOIN types_mesure t ON t.id = u.type_mesure_id "
                    "ORDER BY t.ordre, u.ordre"),
              QStringLiteral("Poids/kg,Poids/g,Volume/L,Volume/cl,Quantité/pièce"));

    // The company's changes survive the next set-up: nothing deleted comes back, nothing edited is overwritten.
    bd.executer(QStringLiteral("DELETE FROM moyens_paiement WHERE code = 'wave'"));
    bd.executer(QStringLiteral("UPDATE moyens_paiement SET nom = 'OM' WHERE code = 'orange-money'"));
    // An emptied table is the hard case: an installer that looked only for empty tables would fill
    // it again. The record of delivery is what keeps the count at 0 below.
    bd.executer(QStringLiteral("DELETE FROM tvas"));
    bd.executer(QStringLiteral("DELETE FROM unites_mesure"));
    // Units point to their type through type_mesure_id, so they are deleted first.
    bd.executer(QStringLiteral("DELETE FROM types_mesure"));
    bd.executer(QStringLiteral("UPDATE devises SET decimales = 2"));
    o_.motDePasseAdministrateur.clear();
    installerBase(o_);
    EXPECT_EQ(liste("SELECT nom FROM moyens_paiement ORDER BY ordre"), u"OM,MTN Mobile Money,Moov Money,Carte bancaire");
    EXPECT_EQ(liste("SELECT COUNT(*) FROM tvas"), u"0");
    EXPECT_EQ(liste("SELECT COUNT(*) FROM types_mesure"), u"0");
    EXPECT_EQ(liste("SELECT decimales FROM devises"), u"2");

    // A database in use before these lists shipped keeps its own rows and gets none beside them.
    bd.executer(QStringLiteral("DELETE FROM listes_initiales_livrees"));
    // With the delivery records gone, moyens_paiement keeps one row and must get no others, while
    // tvas, emptied earlier, receives its three rates again.
    bd.executer(QStringLiteral("DELETE FROM moyens_paiement WHERE code <> 'carte-bancaire'"));
    installerBase(o_);
    EXPECT_EQ(liste("SELECT code FROM moyens_paiement"), u"carte-bancaire");
    EXPECT_EQ(liste("SELECT libelle FROM tvas ORDER BY id"), u"18,9,0"); // empty, so shipped
}

// Bad input must end in an ErreurMetier with a readable message. Each case starts from a fresh
// copy of the options and changes one aspect, so the message can be tied to it.
TEST_F(InstallationBaseTest, EntreesInvalidesMessagesClairsRienModifie)
{
    // Returns the error text, or an empty string if the installation went through, which then
    // fails the startsWith and contains checks. An exception of another type is not caught here
    // and fails the test.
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
    // Nothing normally listens on port 1, so the connection is refused at once instead of waiting
    // for a timeout.
    injoignable.compte.port = 1;
    EXPECT_TRUE(message(injoignable).startsWith(QStringLiteral("Connexion au serveur impossible : ")));

    OptionsInstallation faux = o_;
    faux.compte.password = QStringLiteral("faux");
    EXPECT_TRUE(message(faux).startsWith(QStringLiteral("Connexion au serveur impossible : ")));

    OptionsInstallation nom = o_;
    // The backtick would close a quoted identifier and let the rest run as SQL. A database name
    // cannot be bound as a parameter, so it has to be checked before it goes into a statement.
    nom.compte.database = QStringLiteral("x`; DROP DATABASE mysql; --");
    EXPECT_TRUE(message(nom).startsWith(QStringLiteral("Nom de base invalide")));

    // A database of another program.
    creerBaseVide(nom_);
    {
        BaseDonnees bd;
        bd.connecter(o_.compte);
        bd.executer(QStringLiteral("CREATE TABLE autre_logiciel (id INT)"));
    }
    // The message names the foreign table, which tells the user whose database was chosen by
    // mistake.
    EXPECT_TRUE(message(o_).contains(QStringLiteral("autre_logiciel")));
    BaseDonnees bd;
    bd.connecter(o_.compte);
    // Still the one table created above: the refusal came before the installer added any of its
    // own.
    EXPECT_EQ(bd.requete(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()")).first().texte(u"n"),
              QStringLiteral("1"));
}

TEST_F(InstallationBaseTest, SansMotDePasseAdministrateurRefuse)
{
    o_.motDePasseAdministrateur.clear();
    try {
        installerBase(o_);
        // By default FAIL() records the failure and returns without throwing, so the catch below
        // does not swallow it.
        FAIL();
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Mot de passe de l'administrateur requis."));
    }
}

// Opening with WriteOnly truncates the file, so a path can be reused from case to case. The
// permissions are set explicitly after writing, which makes them independent of the umask. A
// failed ASSERT leaves this helper only; the calling test carries on.
void ecrireFichier(const QString& chemin, const QByteArray& contenu, QFile::Permissions droits)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    f.close();
    ASSERT_TRUE(QFile::setPermissions(chemin, droits));
}

// Mode 600 on Unix, the one the warning text recommends.
constexpr QFile::Permissions proprietaireSeul = QFile::ReadOwner | QFile::WriteOwner;

TEST(LireFichierSecret, PremiereLigneEtDroits)
{
    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath(QStringLiteral("mdp"));
    // The value stops at the first line end, LF or CRLF, which is not part of it; a file without
    // one is taken whole. An empty first line gives an empty value and the reader does not move on
    // to the second.
    const QList<QPair<QByteArray, QString>> cas{
        {"s3cret l'été\nseconde ligne\n", QStringLiteral("s3cret l'été")},
        {"windows\r\nsuite", QStringLiteral("windows")},
        {"sans fin de ligne", QStringLiteral("sans fin de ligne")},
        {"\nvide en tête", QString()},
        {"", QString()},
    };
    for (const auto& [contenu, attendu] : cas) {
        ecrireFichier(chemin, contenu, proprietaireSeul);
        const SecretLu lu = lireFichierSecret(chemin);
        EXPECT_EQ(lu.valeur, attendu) << contenu.toStdString();
        EXPECT_TRUE(lu.avertissement.isEmpty());
    }
    // Readable by the group or by everyone: said, and read all the same.
    for (const QFile::Permissions ouvert : {proprietaireSeul | QFile::ReadGroup, proprietaireSeul | QFile::ReadOther}) {
        ecrireFichier(chemin, "ouvert\n", ouvert);
        const SecretLu lu = lireFichierSecret(chemin);
        EXPECT_EQ(lu.valeur, QStringLiteral("ouvert"));
        EXPECT_EQ(lu.avertissement, QStringLiteral("Attention : le fichier « %1 » est lisible par d'autres comptes que le vôtre ; "
                                                   "réservez-le à son propriétaire (chmod 600).").arg(chemin));
    }
    try {
        // A missing file throws, whereas an empty one returns an empty value, so a caller can tell
        // the two apart.
        lireFichierSecret(QDir(dossier.path()).filePath(QStringLiteral("absent")));
        FAIL();
    } catch (const ErreurMetier& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Lecture impossible : ")));
    }
}

// Accounts of the test server, created for the test and dropped after it.
class ComptesServeur : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Reconnects with the test server's main account, which must be allowed to create, grant
        // to and drop users. IF EXISTS matters when creer stopped before reaching all three hosts.
        ConnexionUnique c(compteServeurTest());
        for (const QString& compte : crees_)
            for (const char* hote : {"127.0.0.1", "localhost", "%"})
                c.executer(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(compte, QLatin1String(hote)));
    }
    // Creates an account and returns the settings to connect with it. droits is a GRANT statement
    // whose %1 receives the quoted account: "GRANT SELECT ON *.* TO %1" becomes a grant to
    // 't4242_lecture'@'localhost' in process 4242.
    ParametresConnexion creer(const QString& suffixe, const QString& droits)
    {
        const QString compte = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(suffixe);
        // Noted before the first CREATE USER, so that TearDown also cleans up after a creation
        // that failed halfway.
        crees_.append(compte);
        ConnexionUnique c(compteServeurTest());
        // MySQL treats each user and host pair as a separate account, and the one that applies
        // depends on how the connection arrives. All three get the same password and rights.
        for (const char* hote : {"127.0.0.1", "localhost", "%"}) {
            c.executer(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY 'Mdp-test-1'").arg(compte, QLatin1String(hote)));
            c.executer(droits.arg(QStringLiteral("'%1'@'%2'").arg(compte, QLatin1String(hote))));
        }
        ParametresConnexion p = compteServeurTest();
        p.user = compte;
        p.password = QStringLiteral("Mdp-test-1");
        return p;
    }
    QStringList crees_;
};

// Rights limited to one database do not count, not even all of them, nor does reading the whole
// server. One server-wide administrative right is enough, such as CREATE USER or SUPER.
TEST_F(ComptesServeur, CompteToutPuissant)
{
    EXPECT_TRUE(compteToutPuissant(compteServeurTest()));  // ALL PRIVILEGES ON *.*
    EXPECT_FALSE(compteToutPuissant(creer(QStringLiteral("base"), QStringLiteral(
        "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, INDEX, DROP ON `corvelle_erp`.* TO %1"))));
    EXPECT_FALSE(compteToutPuissant(creer(QStringLiteral("toutbase"), QStringLiteral("GRANT ALL PRIVILEGES ON `corvelle_erp`.* TO %1"))));
    EXPECT_FALSE(compteToutPuissant(creer(QStringLiteral("lecture"), QStringLiteral("GRANT SELECT ON *.* TO %1"))));
    EXPECT_TRUE(compteToutPuissant(creer(QStringLiteral("comptes"), QStringLiteral("GRANT CREATE USER ON *.* TO %1"))));
    EXPECT_TRUE(compteToutPuissant(creer(QStringLiteral("super"), QStringLiteral("GRANT SUPER ON *.* TO %1"))));
    // Differs from the "lecture" case by the grant option alone, so that option is what tips the
    // result.
    EXPECT_TRUE(compteToutPuissant(creer(QStringLiteral("transmet"), QStringLiteral("GRANT SELECT ON *.* TO %1 WITH GRANT OPTION"))));
}

// The set-up tool itself: the password file's first line only, a warning for
// a file others may read, and one before keeping an all-powerful account as
// the workstation's own.
TEST_F(InstallationBaseTest, OutilFichierOuvertEtCompteToutPuissant)
{
    // The program is expected one directory above the test executable, so it must be built before
    // this test runs.
    const QString outil = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../corvelle_setup"));
    ASSERT_TRUE(QFile::exists(outil)) << outil.toStdString();
    QTemporaryDir dossier;
    const QString mdp = QDir(dossier.path()).filePath(QStringLiteral("mot_de_passe"));
    // The second line would make the password wrong if the whole file were used, and the extra
    // read permission is there to trigger the warning.
    ecrireFichier(mdp, o_.compte.password.toUtf8() + "\nune autre ligne\n", proprietaireSeul | QFile::ReadOther);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // On Linux this moves the settings saved by --enregistrer-poste into the temporary directory,
    // so the configuration of the person running the tests stays untouched.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dossier.path());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // The database is new, so an administrator password is required. It travels in the environment
    // and the server password in a file, which leaves neither on the command line.
    env.insert(QStringLiteral("CORVELLE_ADMIN_PASSWORD"), o_.motDePasseAdministrateur);
    p.setProcessEnvironment(env);
    QStringList arguments{QStringLiteral("--host"), o_.compte.host, QStringLiteral("--port"), QString::number(o_.compte.port),
                          QStringLiteral("--base"), nom_, QStringLiteral("--utilisateur"), o_.compte.user,
                          QStringLiteral("--fichier-mot-de-passe"), mdp, QStringLiteral("--enregistrer-poste")};
    if (!o_.compte.secure)
        arguments << QStringLiteral("--sans-tls");
    p.start(outil, arguments);
    // Closes the child's standard input: a prompt would meet end of file instead of waiting until
    // the two-minute limit.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    // Both warnings go to the error stream and do not stop the installation: the exit code stays 0
    // and the settings are saved.
    EXPECT_EQ(p.exitCode(), 0) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains(QStringLiteral("Attention : le fichier « %1 » est lisible").arg(mdp))) << erreurs.toStdString();
    // Relies on the test server's account being all-powerful, which CompteToutPuissant asserts.
    EXPECT_TRUE(erreurs.contains(QStringLiteral("Attention : le compte MySQL « %1 » a des droits sur tout le serveur").arg(o_.compte.user)))
        << erreurs.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("Paramètres de connexion enregistrés"))) << sortie.toStdString();
}

// bcrypt takes at most 72 bytes, and many implementations stop at a nul, so such passwords would
// be cut short without notice. They must be refused before the database is created.
TEST_F(InstallationBaseTest, MotDePasseTropLongOuAvecNulRefuseAvantToutChangement)
{
    // 73 is one character over the limit. The other password has 16, so its length is fine and
    // only the nul can cause the refusal; the catch uses the size to pick the expected message.
    for (const QString& motDePasse : {QString(73, u'a'), QStringLiteral("Adm1n-long") + QChar(0) + QStringLiteral("suite")}) {
        o_.motDePasseAdministrateur = motDePasse;
        try {
            installerBase(o_);
            // ADD_FAILURE does not leave the test, so the second password is still tried.
            ADD_FAILURE() << motDePasse.size();
        } catch (const ErreurMetier& e) {
            EXPECT_EQ(e.message(), motDePasse.size() == 73 ? QStringLiteral("Le mot de passe est trop long (72 caractères maximum).")
                                                           : QStringLiteral("Le mot de passe ne peut pas contenir de caractère nul."));
        }
    }
    BaseDonnees bd;
    // Connects with the server's own test settings, since o_.compte names a database that should
    // not exist.
    bd.connecter(compteServeurTest());
    EXPECT_TRUE(bd.requete(QStringLiteral("SHOW DATABASES LIKE :b"), {{"b", o_.compte.database}}).isEmpty());
}

} // namespace
