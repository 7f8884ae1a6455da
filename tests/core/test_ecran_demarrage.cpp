/*
 * Drives the start-up window through its real widgets against the test database: settings form,
 * login, main page and change of database. Each test stores connection settings or leaves them
 * out, calls demarrer, then waits for a view, because connecting and logging in finish later
 * through the event loop. The window works on its own connection, poste, while base() prepares
 * rows and reads the results from outside. The last test covers the start-up reading of the file
 * folder and the language, without any window.
 */
#include "core/donnees/base_donnees.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/langue/langue_interface.h"
#include "core/ecrans/ecran_demarrage.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/session/etat_session.h"
#include "core/session/mot_de_passe.h"
#include "core/session/reprise_demarrage.h"
#include "core/session/stockage_securise.h"
#include "support/base_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>

namespace {

using Vue = EcranDemarrage::Vue;

// Holds what a workstation has at start-up: a connection not yet opened, an in-memory settings
// store, a clock the test moves by hand, and the session and window that demarrer builds on them.
class EcranDemarrageTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("DELETE FROM session_journaux"));
        base().executer(QStringLiteral("DELETE FROM users"));
        base().executer(QStringLiteral("DELETE FROM echecs_connexion"));
        // Gives two accounts, chef and caissier, with the same password. Only chef has the
        // SupperAdmin profile, which decides whether the button to change the database exists. The
        // low hashing cost keeps the setup quick.
        for (const auto& [nom, profil] : {std::pair{"Chef", "SupperAdmin"}, std::pair{"Caissier", ""}}) {
            base().executer(QStringLiteral("INSERT INTO users (name, prenom, username, password, profile, statut, created_at, updated_at) "
                                           "VALUES (:n, 'Awa', LOWER(:n), :p, :pr, 'ac', NOW(), NOW())"),
                            {{"n", QString::fromLatin1(nom)}, {"p", hacherMotDePasse(QStringLiteral("bon mot"), 4)},
                             {"pr", QString::fromLatin1(profil)}});
        }
    }
    void TearDown() override
    {
        // The order matters: the window was built on the session and the connection, and the
        // session on the connection, so each goes before what it uses.
        porte.reset();
        session.reset();
        poste.deconnecter();
    }

    // Call it after the settings are stored, since the window decides from them which view comes
    // first. The clock reads maintenant at each call, so a test can move time while the session
    // runs.
    void demarrer()
    {
        session = std::make_unique<EtatSession>(poste, [this] { return maintenant; });
        porte = std::make_unique<EcranDemarrage>(stockage, *session, poste);
        porte->resize(1000, 760);
        porte->show();
    }
    // qWaitFor keeps the event loop running, which lets the results of background work reach the
    // window. It returns false after 15 seconds, so callers assert on it.
    bool attendreVue(Vue v) { return QTest::qWaitFor([&] { return porte->vue() == v; }, 15000); }
    // Searches only the screen now shown and returns null when the name is absent. The settings
    // form and the login both have a "motDePasse", so the same call finds another widget once the
    // view has changed; look widgets up again after a change.
    template <class T = QWidget> T* trouver(const char* nom) { return porte->ecranCourant()->findChild<T*>(QString::fromLatin1(nom)); }
    QString erreurAffichee()
    {
        auto* e = trouver<QLabel>("erreur");
        // A hidden label counts as no error, even if it still holds an old text.
        return e && !e->isHidden() ? e->text() : QString();
    }
    // Types into the login screen and waits for the answer.
    QString seConnecter(const QString& identifiant, const QString& motDePasse)
    {
        trouver<QLineEdit>("identifiant")->setText(identifiant);
        trouver<QLineEdit>("motDePasse")->setText(motDePasse);
        auto* bouton = trouver<QPushButton>("seConnecter");
        bouton->click();
        // The view is tested first, so the button is no longer touched once the login screen has
        // been left. While the login view stays, an enabled button means the answer is in; a
        // refusal made by the form itself ends the wait at once. This relies on the click
        // disabling the button before it returns when the server is asked.
        EXPECT_TRUE(QTest::qWaitFor([&] { return porte->vue() != Vue::connexion || bouton->isEnabled(); }, 10000));
        return porte->vue() == Vue::connexion ? erreurAffichee() : QStringLiteral("ok");
    }

    BaseDonnees poste;
    StockageMemoire stockage;
    qint64 maintenant = 5'000'000;
    std::unique_ptr<EtatSession> session;
    std::unique_ptr<EcranDemarrage> porte;
};

TEST_F(EcranDemarrageTest, SansReglagesLeFormulaireParDefautPuisLaConnexion)
{
    demarrer();
    ASSERT_TRUE(attendreVue(Vue::parametres));
    // With nothing stored the form proposes these defaults and shows no error: a first start is
    // not a failure.
    EXPECT_EQ(trouver<QLineEdit>("serveur")->text(), QStringLiteral("localhost"));
    EXPECT_EQ(trouver<QLineEdit>("port")->text(), QStringLiteral("3306"));
    EXPECT_EQ(trouver<QLineEdit>("base")->text(), QStringLiteral("corvelle_erp"));
    EXPECT_TRUE(trouver<QLineEdit>("utilisateur")->text().isEmpty());
    EXPECT_TRUE(trouver<QCheckBox>("secure")->isChecked());
    EXPECT_TRUE(erreurAffichee().isEmpty());

    // Missing port or user: nothing is tried.
    for (const char* port : {"33 06", "", "3306.0", "abc"}) {
        // The user name is filled in, so the port alone causes the refusal. A space inside the
        // number is refused, whereas spaces around it are accepted further down.
        trouver<QLineEdit>("port")->setText(QString::fromLatin1(port));
        trouver<QLineEdit>("utilisateur")->setText(QStringLiteral("x"));
        trouver<QPushButton>("testerEtEnregistrer")->click();
        EXPECT_EQ(erreurAffichee(), QStringLiteral("Renseignez au minimum le port et l'utilisateur.")) << port;
    }
    trouver<QLineEdit>("port")->setText(QStringLiteral("3306"));
    // The port is valid again and the user is only spaces, which counts as missing.
    trouver<QLineEdit>("utilisateur")->setText(QStringLiteral("   "));
    trouver<QPushButton>("testerEtEnregistrer")->click();
    EXPECT_EQ(erreurAffichee(), QStringLiteral("Renseignez au minimum le port et l'utilisateur."));

    const ParametresConnexion p = parametresBase();
    // Server and port are typed with spaces around them; the settings stored at the end must equal
    // p, which proves that they are trimmed.
    auto remplir = [&](const QString& motDePasse) {
        trouver<QLineEdit>("serveur")->setText(QStringLiteral(" ") + p.host + QStringLiteral(" "));
        trouver<QLineEdit>("port")->setText(QStringLiteral(" %1 ").arg(p.port));
        trouver<QLineEdit>("base")->setText(p.database);
        trouver<QLineEdit>("utilisateur")->setText(p.user);
        trouver<QLineEdit>("motDePasse")->setText(motDePasse);
        trouver<QCheckBox>("secure")->setChecked(p.secure);
        trouver<QPushButton>("testerEtEnregistrer")->click();
    };
    // A wrong password: the server's refusal, nothing saved.
    remplir(p.password + QStringLiteral("faux"));
    // The message of the previous refusal is still shown when the button is clicked, so this wait
    // works only because a new try clears it first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !erreurAffichee().isEmpty(); }, 15000));
    EXPECT_TRUE(erreurAffichee().startsWith(QStringLiteral("Connexion impossible : "))) << erreurAffichee().toStdString();
    EXPECT_FALSE(stockage.lire(cleParametresConnexion));
    EXPECT_FALSE(poste.estConnectee());

    remplir(p.password);
    ASSERT_TRUE(attendreVue(Vue::connexion));
    // The settings are stored only after a connection that worked, and they come back equal field
    // for field.
    EXPECT_EQ(lireParametresConnexion(stockage), std::optional<ParametresConnexion>(p));
}

TEST_F(EcranDemarrageTest, EmpreinteMalFormeeRefuseeAuChampEtReglagesTlsEnregistres)
{
    demarrer();
    ASSERT_TRUE(attendreVue(Vue::parametres));
    const ParametresConnexion p = parametresBase();
    trouver<QLineEdit>("serveur")->setText(p.host);
    trouver<QLineEdit>("port")->setText(QString::number(p.port));
    trouver<QLineEdit>("base")->setText(p.database);
    trouver<QLineEdit>("utilisateur")->setText(p.user);
    trouver<QLineEdit>("motDePasse")->setText(p.password);
    trouver<QCheckBox>("secure")->setChecked(true);
    trouver<QLineEdit>("empreinteCertificat")->setText(QStringLiteral("12:34"));
    trouver<QPushButton>("testerEtEnregistrer")->click();
    EXPECT_EQ(erreurAffichee(), QStringLiteral("Empreinte du certificat invalide : 40 chiffres hexadécimaux (SHA-1) attendus."));
    // The focus goes to the field at fault, and the refusal comes at once, with no wait before the
    // check.
    EXPECT_EQ(QApplication::focusWidget(), trouver<QLineEdit>("empreinteCertificat"));
    EXPECT_FALSE(stockage.lire(cleParametresConnexion));

    // Without TLS the certificate fields are set aside, and kept as typed.
    trouver<QCheckBox>("secure")->setChecked(false);
    // The malformed fingerprint is still in the field, but with TLS off it is no longer checked
    // and does not stop the connection.
    EXPECT_FALSE(trouver<QLineEdit>("empreinteCertificat")->isEnabled());
    trouver<QLineEdit>("fichierCa")->setText(QStringLiteral(" /etc/corvelle/ac.pem "));
    trouver<QPushButton>("testerEtEnregistrer")->click();
    ASSERT_TRUE(attendreVue(Vue::connexion));
    const auto enregistres = lireParametresConnexion(stockage);
    ASSERT_TRUE(enregistres.has_value());
    // The path is trimmed and the fingerprint stored as typed, even though neither was used for
    // this connection.
    EXPECT_EQ(enregistres->fichierCa, QStringLiteral("/etc/corvelle/ac.pem"));
    EXPECT_EQ(enregistres->empreinteCertificat, QStringLiteral("12:34"));
}

TEST_F(EcranDemarrageTest, ServeurInjoignableEtReglagesGardes)
{
    ParametresConnexion p = parametresBase();
    p.host = QStringLiteral("127.0.0.1");
    // Nothing is expected to listen on port 1 of the local machine, so the connection fails
    // without depending on a remote host.
    p.port = 1;
    enregistrerParametresConnexion(stockage, p);
    demarrer();
    ASSERT_TRUE(attendreVue(Vue::parametres));
    EXPECT_TRUE(erreurAffichee().startsWith(QStringLiteral("Connexion à MySQL impossible : "))) << erreurAffichee().toStdString();
    // The text must go on after the prefix: the reason for the failure has to be shown too.
    EXPECT_GT(erreurAffichee().size(), QStringLiteral("Connexion à MySQL impossible : ").size());
    EXPECT_EQ(trouver<QLineEdit>("serveur")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(trouver<QLineEdit>("port")->text(), QStringLiteral("1"));
    EXPECT_EQ(trouver<QLineEdit>("utilisateur")->text(), p.user);
    // A server that cannot be reached does not erase the settings; they stay stored and fill the
    // form for another try.
    EXPECT_EQ(lireParametresConnexion(stockage), std::optional<ParametresConnexion>(p));

    // Unreadable stored settings count as none.
    stockage.ecrire(cleParametresConnexion, QStringLiteral("{\"port\": \"3306\"}"));
    // The stored port is a string where a number is expected, so the settings cannot be read. The
    // settings form is already on screen, so waiting for the view alone would prove nothing; the
    // old error has to disappear as well.
    porte->verifierConnexionBase();
    ASSERT_TRUE(QTest::qWaitFor([&] { return porte->vue() == Vue::parametres && erreurAffichee().isEmpty(); }, 15000));
}

TEST_F(EcranDemarrageTest, ConnexionVerrouillageAccueilEtDeconnexion)
{
    enregistrerParametresConnexion(stockage, parametresBase());
    demarrer();
    ASSERT_TRUE(attendreVue(Vue::connexion));

    // Blank input is refused by the form and not counted: after these two refusals it still takes
    // five wrong passwords to lock.
    EXPECT_EQ(seConnecter(QStringLiteral("   "), QStringLiteral("x")), QStringLiteral("Identifiant et mot de passe requis."));
    EXPECT_EQ(seConnecter(QStringLiteral("caissier"), QString()), QStringLiteral("Identifiant et mot de passe requis."));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(seConnecter(QStringLiteral("caissier"), QStringLiteral("mauvais")), QStringLiteral("Identifiants invalides.")) << i;
    EXPECT_TRUE(trouver<QLineEdit>("motDePasse")->text().isEmpty()); // cleared after a failure
    // The failure that locks says so and for how long; the seconds count down.
    EXPECT_EQ(seConnecter(QStringLiteral("caissier"), QStringLiteral("mauvais")),
              QStringLiteral("Trop de tentatives : connexion bloquée. Réessayez dans 60 s."));
    // maintenant does not move here, so the countdown on screen runs on real time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return erreurAffichee().contains(QStringLiteral("59 s")); }, 2500));
    // Refused while the lock lasts, with the seconds the server has left.
    const QString refus = seConnecter(QStringLiteral("caissier"), QStringLiteral("bon mot"));
    // The range from 55 to 60 leaves room for the seconds that pass between the lock and this try.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Trop de tentatives : connexion bloquée\\. Réessayez dans (5[5-9]|60) s\\.$"))
                    .match(refus).hasMatch())
        << refus.toStdString();
    // The workstation's clock passes the 60 seconds here, and the lock held in the database is
    // ended separately just below.
    maintenant += 60'000;
    // The count shared by the workstations runs on the server's clock.
    base().executer(QStringLiteral("UPDATE echecs_connexion SET verrouille_jusqua = NOW() - INTERVAL 1 SECOND"));

    // Spaces around the identifier and its case are ignored: this logs in the account stored as
    // caissier.
    EXPECT_EQ(seConnecter(QStringLiteral("  CAISSIER "), QStringLiteral("bon mot")), QStringLiteral("ok"));
    ASSERT_TRUE(attendreVue(Vue::principal));
    EXPECT_EQ(trouver<QLabel>("nomUtilisateur")->text(), QStringLiteral("Awa Caissier"));
    EXPECT_FALSE(trouver<QPushButton>("changerBaseDonnees")); // not a SupperAdmin

    trouver<QPushButton>("quitter")->click();
    ASSERT_TRUE(attendreVue(Vue::connexion));
    EXPECT_TRUE(poste.estConnectee());
    // Leaves time for a late event to move the window, so that the next check does not pass merely
    // because it came too early.
    QTest::qWait(200);
    EXPECT_EQ(porte->vue(), Vue::connexion); // never the settings form
    // The journal is written in the background, so wait for it before reading the row through the
    // other connection.
    session->attendreJournal();
    const Lignes j = base().requete(QStringLiteral("SELECT deconnecte_a FROM session_journaux"));
    ASSERT_EQ(j.size(), 1);
    EXPECT_FALSE(j.first().estNul(u"deconnecte_a"));
}

// The start-up work runs once the pool is open and before anyone logs in (a put-back that the login's own writes would
// otherwise wait for), and its message is shown.
TEST_F(EcranDemarrageTest, RepriseAuDemarrageAvantLaConnexion)
{
    enregistrerParametresConnexion(stockage, parametresBase());
    int appels = 0;
    // The hook must be in place before demarrer. It checks on the spot what holds at that moment:
    // the connection is open and no user is logged in.
    definirRepriseDemarrage([&](BaseDonnees& b) -> std::optional<QString> {
        ++appels;
        EXPECT_TRUE(b.estConnectee());
        EXPECT_FALSE(session->utilisateur().has_value());
        return QStringLiteral("Restauration interrompue : remise faite.");
    });
    // Removes the hook at the end of the test, including when a failed ASSERT returns early.
    // Without it, a later start would call a lambda whose reference to appels is no longer valid.
    struct Oubli {
        ~Oubli() { definirRepriseDemarrage({}); }
    } oubli;
    // The toast manager is shared by the whole process, so older messages are cleared to make the
    // count of one meaningful.
    GestionnaireToast::instance().toutFermer();
    demarrer();
    ASSERT_TRUE(attendreVue(Vue::connexion));
    EXPECT_EQ(appels, 1);
    const QList<GestionnaireToast::Apercu> toasts = GestionnaireToast::instance().toasts();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().message, QStringLiteral("Restauration interrompue : remise faite."));
    EXPECT_EQ(seConnecter(QStringLiteral("caissier"), QStringLiteral("bon mot")), QStringLiteral("ok"));
    // The login does not run the start-up work a second time.
    EXPECT_EQ(appels, 1);
    GestionnaireToast::instance().toutFermer();
}

TEST_F(EcranDemarrageTest, ChangementDeBase)
{
    enregistrerParametresConnexion(stockage, parametresBase());
    demarrer();
    ASSERT_TRUE(attendreVue(Vue::connexion));
    ASSERT_EQ(seConnecter(QStringLiteral("chef"), QStringLiteral("bon mot")), QStringLiteral("ok"));
    ASSERT_TRUE(attendreVue(Vue::principal));
    // The login's journal row must be written before the change of database, which is expected to
    // close it.
    session->attendreJournal();

    // The form opens with the current values over the page, which stays with the session.
    QWidget* page = porte->ecranCourant();
    const ParametresConnexion actuels = parametresBase();
    trouver<QPushButton>("changerBaseDonnees")->click();
    ASSERT_TRUE(attendreVue(Vue::parametres));
    EXPECT_TRUE(poste.estConnectee());
    EXPECT_TRUE(session->utilisateur());
    EXPECT_EQ(lireParametresConnexion(stockage), std::optional<ParametresConnexion>(actuels));
    EXPECT_EQ(trouver<QLineEdit>("serveur")->text(), actuels.host);
    EXPECT_EQ(trouver<QLineEdit>("utilisateur")->text(), actuels.user);
    EXPECT_TRUE(erreurAffichee().isEmpty());
    // "Annuler" goes back to where the user was.
    auto* annuler = trouver<QPushButton>("annuler");
    // The button is checked before use, as trouver returns null when a screen has no such child.
    ASSERT_TRUE(annuler && annuler->isVisible());
    annuler->click();
    ASSERT_TRUE(attendreVue(Vue::principal));
    // The same pointer means that the page was kept behind the form and not built again, so what
    // the user had open survives a cancel.
    EXPECT_EQ(porte->ecranCourant(), page);

    // Settings that do not work replace nothing; the failure is said in French with the server's text.
    trouver<QPushButton>("changerBaseDonnees")->click();
    ASSERT_TRUE(attendreVue(Vue::parametres));
    trouver<QLineEdit>("port")->setText(QStringLiteral("1"));
    trouver<QLineEdit>("serveur")->setText(QStringLiteral("127.0.0.1"));
    auto* tester = trouver<QPushButton>("testerEtEnregistrer");
    tester->click();
    // Waiting for the error is not enough: the same button is clicked again below, so it must be
    // enabled again, which shows that the first try is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !erreurAffichee().isEmpty() && tester->isEnabled(); }, 15000));
    EXPECT_TRUE(erreurAffichee().startsWith(QStringLiteral("Connexion impossible : Le serveur ne répond pas à cette adresse.\nDétail : ")))
        << erreurAffichee().toStdString();
    // A failed try leaves the running connection, the session and the stored settings as they
    // were.
    EXPECT_TRUE(poste.estConnectee());
    EXPECT_TRUE(session->utilisateur());
    EXPECT_EQ(lireParametresConnexion(stockage), std::optional<ParametresConnexion>(actuels));

    // Working settings: the journal row is closed, the settings stored, the user logged out.
    trouver<QLineEdit>("port")->setText(QString::number(actuels.port));
    trouver<QLineEdit>("serveur")->setText(actuels.host);
    tester->click();
    // Even with settings equal to the old ones, a successful change ends the session and asks for
    // a new login.
    ASSERT_TRUE(attendreVue(Vue::connexion));
    EXPECT_TRUE(poste.estConnectee());
    EXPECT_FALSE(session->utilisateur());
    EXPECT_EQ(lireParametresConnexion(stockage), std::optional<ParametresConnexion>(actuels));
    // There is no attendreJournal here: the row has to be closed by the time the login view is
    // back.
    const Lignes j = base().requete(QStringLiteral("SELECT deconnecte_a FROM session_journaux"));
    ASSERT_EQ(j.size(), 1);
    EXPECT_FALSE(j.first().estNul(u"deconnecte_a"));
}

TEST(LecturesDeDemarrage, LangueEtDossier)
{
    StockageMemoire s;
    // The folder is stored with spaces and a tab around it, and both ends are expected trimmed.
    s.ecrire(QStringLiteral("dossier_fichiers"), QStringLiteral("  /srv/documents \t"));
    lireDossierFichiers(s);
    EXPECT_EQ(reglageDossierFichiers(), std::optional<QString>(QStringLiteral("/srv/documents")));
    s.supprimer(QStringLiteral("dossier_fichiers"));
    // Reading again after the key is gone must reset the process-wide setting to none and not
    // leave the previous folder in force.
    lireDossierFichiers(s);
    EXPECT_EQ(reglageDossierFichiers(), std::nullopt);

    LangueInterface& langue = LangueInterface::instance();
    // A code that is not supported gives French, and case counts: "EN" is not accepted as "en".
    for (const char* code : {"de", "", "EN"}) {
        s.ecrire(QStringLiteral("langue"), QString::fromLatin1(code));
        lireLangueEnregistree(s, langue);
        EXPECT_EQ(langue.code(), QStringLiteral("fr")) << code;
    }
    s.ecrire(QStringLiteral("langue"), QStringLiteral("en"));
    lireLangueEnregistree(s, langue);
    EXPECT_EQ(langue.code(), QStringLiteral("en"));
    // The language belongs to the whole process, so French is put back for the tests that follow,
    // without notifying listeners.
    langue.definirCodeSansNotifier(QStringLiteral("fr"));
}

} // namespace
