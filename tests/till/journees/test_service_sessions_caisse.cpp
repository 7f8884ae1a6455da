/*
 * Exercises the opening and closing of till days and seller sessions against a real database,
 * including refusals, rights, rounding, races between workstations and connections lost around a
 * COMMIT. The tests call the day and session services, then read the tables back with plain SQL,
 * so both the returned message and the stored row are checked. A session needs a day: opening one
 * creates today's day or joins the open one, and a day closes once no session is left open. The
 * signed-in user and the currency context are shared state that the services read, so tests switch
 * them before a call. Refusals are compared word for word in many places, which makes the French
 * messages part of the contract.
 */
#include "till/journees/services/service_brouillard_caisse.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/journees/services/verrous_nommes.h"

#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_valeurs.h"
#include "support/relais_coupure.h"
#include "till/outils_test_caisse.h"

#include <QDate>
#include <QElapsedTimer>
#include <QThread>

using namespace caisse_test;

namespace {

// Starts each test with emptied till tables and a signed-in user holding droitsCaisse, so expected
// numbers such as JOU00000001 and counts of 1 can be written as constants.
class SessionsCaisseTest : public TestAvecBase {
protected:
    // The base class must run first, because viderCaisse works on the database it prepares.
    // Signing in comes last, and tests needing other rights call connecterAvec again.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCaisse(base());
        connecterAvec(droitsCaisse);
    }
    void TearDown() override { deconnecter(); }

    // Dates come from the server's clock, not the test machine's, because expected values are
    // compared with rows and messages dated by the server. A format such as %d/%m/%Y goes in as
    // the argument of arg, so its percent signs reach DATE_FORMAT untouched.
    QString dateServeur(const char* format)
    {
        return valeur(base(), QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%1')").arg(QString::fromLatin1(format)));
    }
    // Opens a session as the given user and returns its id. MAX(id) is the new session just when
    // the opening inserted a row and nobody else is inserting, so this does not suit a race or the
    // confirmation of a prepared session.
    qint64 ouvrir(qint64 user, qint64 fond = 0, const QString& type = QStringLiteral("caisse"))
    {
        const PosteConnecte poste(user);
        sessions.ouvrirSession(fond, type);
        return lireEntier(valeur(base(), QStringLiteral("SELECT MAX(id) FROM sessionventes")));
    }
    QString n(const QString& sql) { return valeur(base(), sql); }

    // Members are built in declaration order and sessions is given journees, so this line must
    // stay above the next. Both call base() while the fixture is being constructed, before SetUp
    // runs.
    ServiceJournees journees{base()};
    ServiceSessionsCaisse sessions{base(), journees};
};

TEST_F(SessionsCaisseTest, OuvertureEtFermetureDeLaJournee)
{
    // refus runs the call and returns the text of the business refusal, or an empty string when
    // nothing was refused.
    EXPECT_EQ(refus([&] { journees.fermerJournee(); }), QStringLiteral("Aucune journée ouverte."));
    EXPECT_EQ(journees.ouvrirJournee(), QStringLiteral("Journée ouverte avec succès."));
    // Opening a day that is already open is an ordinary return with a message, not a refusal,
    // hence no refus here. Once today's day is closed, the same call does refuse.
    EXPECT_EQ(journees.ouvrirJournee(), QStringLiteral("Une journée est déjà ouverte."));
    const std::optional<JourneeVente> j = journees.journeeOuverte();
    ASSERT_TRUE(j);
    EXPECT_EQ(j->numero, QStringLiteral("JOU00000001"));
    EXPECT_EQ(j->dateJournee, dateServeur("%Y-%m-%d"));
    EXPECT_EQ(j->createur, QStringLiteral("Kouassi"));

    // A prepared, unconfirmed session still blocks the closing.
    base().executer(QStringLiteral("INSERT INTO sessionventes (vendeur, user_id, statut, statutMontantTrouveCaisse) "
                                   "VALUES ('8', 8, 'Ouvert', 'encours')"));
    // The inserted row has no journee_id, so the check cannot be limited to sessions attached to
    // the day being closed.
    EXPECT_EQ(refus([&] { journees.fermerJournee(); }),
              QStringLiteral("Fermez toutes les sessions avant de fermer la journée."));
    base().executer(QStringLiteral("UPDATE sessionventes SET statut = 'Fermer'"));
    EXPECT_EQ(journees.fermerJournee(), QStringLiteral("Journée fermée avec succès."));
    // The comparison with CURDATE() gives 1 when the closing date is today, which lets one string
    // check the status, the user who closed and the date.
    EXPECT_EQ(n("SELECT CONCAT(statut, '|', modificateur, '|', dateFermeture = CURDATE()) FROM journees"), "Fermer|Kouassi|1");

    // Today's day is closed: neither the panel nor a session opening makes another.
    EXPECT_EQ(refus([&] { journees.ouvrirJournee(); }),
              QStringLiteral("Une journée existe déjà pour aujourd'hui (déjà clôturée)."));
    EXPECT_EQ(refus([&] { sessions.ouvrirSession(0); }),
              QStringLiteral("La journée du ") + dateServeur("%d/%m/%Y") + QStringLiteral(" est déjà clôturée."));
    // A refused opening must leave nothing behind: still the one closed day, and no session row
    // added before the refusal.
    EXPECT_EQ(n("SELECT COUNT(*) FROM journees"), "1");
    EXPECT_EQ(n("SELECT COUNT(*) FROM sessionventes WHERE statut = 'Ouvert'"), "0");

    // No session open, no day open, but a session row still open elsewhere: the sessions message first.
    base().executer(QStringLiteral("INSERT INTO sessionventes (vendeur, statut) VALUES ('8', 'Ouvert')"));
    EXPECT_EQ(refus([&] { journees.fermerJournee(); }),
              QStringLiteral("Fermez toutes les sessions avant de fermer la journée."));
}

TEST_F(SessionsCaisseTest, DroitsDesOperations)
{
    // Viewing rights alone open and close nothing, at either till type.
    connecterAvec({QStringLiteral("journee.view"), QStringLiteral("session.view")});
    for (const auto& action : std::initializer_list<std::function<void()>>{
             [&] { journees.ouvrirJournee(); }, [&] { journees.fermerJournee(); },
             [&] { sessions.ouvrirSession(0); },
             [&] { sessions.ouvrirSession(0, QStringLiteral("resto")); }})
        EXPECT_EQ(refus(action), refusDroit);
    // The restaurant right is enough to open a restaurant session, though it does not come with
    // any day right. It is the opening right that is tested here, so the day this creates is
    // expected.
    connecterAvec({QStringLiteral("restaurants.caisse")});
    const qint64 s = ouvrir(7, 0, QStringLiteral("resto"));
    connecterAvec({QStringLiteral("session.open")});
    // The right to open does not carry the right to close, even for a session that exists and is
    // open.
    EXPECT_EQ(refus([&] { sessions.fermerSession(s, 0); }), refusDroit);
    // The one day comes from the restaurant opening. The refused calls before it created none, so
    // rights are checked before a day is made.
    EXPECT_EQ(n("SELECT COUNT(*) FROM journees"), "1");
}

TEST_F(SessionsCaisseTest, OuvertureSessionCreeLaJourneeOuSeRattache)
{
    // No day at all: today's is created by the opener, then the session, numbered per store.
    const ResultatOuvertureSession r = sessions.ouvrirSession(10000);
    EXPECT_EQ(r.message, QStringLiteral("La session a été créée avec succès."));
    EXPECT_FALSE(r.avertissement);
    EXPECT_EQ(n("SELECT CONCAT(numero, '|', createur) FROM journees"), "JOU00000001|Kouassi");
    // The join has no condition beyond the compared column, so it gives one row because each table
    // holds one. CONCAT_WS skips NULL, so a missing value shortens the string and fails the
    // comparison. The final 1 means the session points to the created day.
    EXPECT_EQ(n("SELECT CONCAT_WS('|', s.numero, s.vendeur, s.user_id, s.montantTrouveCaisse, s.statutMontantTrouveCaisse, "
                "s.type_caisse, s.origine, s.journee_id = j.id) FROM sessionventes s, journees j"),
              "SES00000001|7|7|10000|confirmer|caisse|web|1");
    const std::optional<SessionCaisse> ouverte = sessions.sessionOuverte();
    ASSERT_TRUE(ouverte);
    EXPECT_EQ(ouverte->fondCaisse, 10000);
    EXPECT_FALSE(ouverte->verrouillee);
    {
        // Another seller must not see seller 7's session as his own. The switch lasts for this
        // block, and the refusal below is again tested as seller 7.
        const PosteConnecte poste(8);
        EXPECT_FALSE(sessions.sessionOuverte());
    }

    // The same seller's second opening at that till is refused; another till type is his own.
    EXPECT_EQ(refus([&] { sessions.ouvrirSession(0); }),
              QStringLiteral("Ouverture de session déjà en cours."));
    connecterAvec(droitsCaisse + QStringList{QStringLiteral("restaurants.caisse")});
    ouvrir(7, 0, QStringLiteral("resto"));
    EXPECT_EQ(n("SELECT COUNT(*) FROM sessionventes WHERE statut = 'Ouvert'"), "2");
    // Numbers run on across till types: the restaurant session takes the number after the till
    // session's, not a first number of its own.
    EXPECT_EQ(n("SELECT GROUP_CONCAT(numero ORDER BY id) FROM sessionventes"), "SES00000001,SES00000002");
    EXPECT_TRUE(journees.dernieresJournees().size() == 1);

    // Yesterday's day still open: the session goes to it with a warning naming it.
    viderCaisse(base());
    const qint64 hier = insererJournee(base(), -1);
    const ResultatOuvertureSession h = sessions.ouvrirSession(0);
    // Yesterday is computed by the server as well, then formatted by Qt, so the expected warning
    // does not depend on the local date.
    const QDate d = QDate::fromString(n("SELECT CURDATE() - INTERVAL 1 DAY"), Qt::ISODate);
    EXPECT_EQ(h.avertissement, QStringLiteral("Vous travaillez sur la journée du ") + d.toString(QStringLiteral("dd/MM/yyyy"))
                                   + QStringLiteral(" (non clôturée)."));
    EXPECT_EQ(n("SELECT journee_id FROM sessionventes"), QString::number(hier));
    // An open day of an earlier date counts as the open day. Today's is not created beside it,
    // which the count of 1 confirms.
    EXPECT_EQ(journees.ouvrirJournee(), QStringLiteral("Une journée est déjà ouverte."));
    EXPECT_EQ(n("SELECT COUNT(*) FROM journees"), "1");

    // A prepared session is confirmed with its own float.
    base().executer(QStringLiteral("INSERT INTO sessionventes (vendeur, user_id, montantTrouveCaisse, statut, "
                                   "statutMontantTrouveCaisse, type_caisse) VALUES ('8', 8, 2500, 'Ouvert', 'encours', 'caisse')"));
    {
        const PosteConnecte poste(8);
        // The 99999 passed here is ignored: the prepared row already holds 2500, and that is the
        // float the session keeps.
        EXPECT_EQ(sessions.ouvrirSession(99999).message, QStringLiteral("La session est ouverte."));
        EXPECT_EQ(sessions.sessionOuverte()->fondCaisse, 2500);
    }
    // Confirming reuses the prepared row. A second insert would leave seller 8 with two sessions.
    EXPECT_EQ(n("SELECT COUNT(*) FROM sessionventes WHERE vendeur = '8'"), "1");
    EXPECT_EQ(n("SELECT COUNT(*) FROM session_devise_montants"), "0");
}

TEST_F(SessionsCaisseTest, DeuxPostesOuvrentEnMemeTemps)
{
    // On a cluster the two workstations write to different nodes: the named
    // locks do not reach across, so the loser's refusal may come from the
    // unique keys instead; the invariants are the same.
    const bool cluster = nombreNoeuds() > 1;
    // The winner reports an empty string and the loser his refusal. Sorting puts the empty string
    // first, so the check does not depend on which workstation won. If both fail, first() is not
    // empty and the joined messages are printed.
    auto perdant = [&](QStringList r, const QString& attendu) {
        r.sort();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r.first(), QString()) << r.join(u'|').toStdString();
        if (cluster)
            EXPECT_FALSE(r.last().isEmpty());
        else
            EXPECT_EQ(r.last(), attendu);
    };

    // The day: one opens it, the other finds it open.
    perdant(courseDeuxPostes(parametresNoeud(0), parametresNoeud(1), [](BaseDonnees& b) {
                ServiceJournees j(b);
                const QString m = j.ouvrirJournee();
                // The second opener gets a normal return saying the day is open. Without this
                // throw both results would be empty and the loser could not be told from the
                // winner.
                if (m != QStringLiteral("Journée ouverte avec succès."))
                    throw ErreurMetier(m); // the race helper reports refusals only
                return QString();
            }),
            QStringLiteral("Une journée est déjà ouverte."));
    EXPECT_EQ(n("SELECT COUNT(*) FROM journees"), "1");

    // One seller on two workstations: one session, the loser gets the refusal.
    perdant(courseDeuxPostes(parametresNoeud(0), parametresNoeud(1), [](BaseDonnees& b) {
                // Neither side switches user, so both open the same till type for the same seller
                // and one of them must lose. Each builds its services on its own connection.
                ServiceJournees j(b);
                ServiceSessionsCaisse s(b, j);
                s.ouvrirSession(0);
                return QString();
            }),
            QStringLiteral("Ouverture de session déjà en cours."));
    EXPECT_EQ(n("SELECT COUNT(*) FROM sessionventes WHERE ouverte_cle IS NOT NULL"), "1");

    // Two sellers, no day yet: one day, a session each, distinct numbers.
    viderCaisse(base());
    // Both workstations take their seller from this counter at the same time, so it is atomic: one
    // gets 7 and the other 8, never the same.
    std::atomic<qint64> vendeur{7};
    const QStringList r = courseDeuxPostes(parametresNoeud(0), parametresNoeud(1), [&](BaseDonnees& b) {
        ServiceJournees j(b);
        ServiceSessionsCaisse s(b, j);
        const qint64 v = vendeur++;
        const PosteConnecte poste(v);
        s.ouvrirSession(0);
        return QString();
    });
    // Both must succeed. The one who finds the day just created by the other has to join it rather
    // than be refused.
    EXPECT_EQ(r, (QStringList{QString(), QString()}));
    EXPECT_EQ(n("SELECT COUNT(*) FROM journees"), "1");
    // The subquery is valid with a single day only; MySQL rejects it with an error if it returns
    // two rows. The count of 2 shows both sessions in that day under different numbers.
    EXPECT_EQ(n("SELECT COUNT(DISTINCT numero) FROM sessionventes WHERE journee_id = (SELECT id FROM journees)"), "2");
}

// A closing whose connection is cut around its COMMIT: dropped before the server, or still on its way when the
// closing reads back (delivered after), the session is still open and said so; committed, the closing is reported done.
TEST_F(SessionsCaisseTest, FermetureDontLaValidationSePerd)
{
    const qint64 s = ouvrir(7, 1000);
    // Only the connection b goes through the relay. base() stays connected directly, so n() can
    // read the true state of the row while the other connection is cut.
    RelaisCoupure relais(parametresBase());
    BaseDonnees b;
    b.connecter(relais.parametres());
    ServiceJournees j(b);
    ServiceSessionsCaisse parRelais(b, j);
    const PosteConnecte poste(7);
    // The relay is armed anew before each closing, and each arming accounts for one cut in the
    // total checked at the end.
    relais.armer(RelaisCoupure::Coupure::avantEnvoi);
    const QString refuse = refus([&] { parRelais.fermerSession(s, 1000); });
    EXPECT_TRUE(refuse.contains(QStringLiteral("elle est toujours ouverte"))) << refuse.toStdString();
    EXPECT_EQ(n(QStringLiteral("SELECT statut FROM sessionventes WHERE id = %1").arg(s)), "Ouvert");

    relais.armer(RelaisCoupure::Coupure::retenue);
    const QString retenue = refus([&] { parRelais.fermerSession(s, 1000); });
    // The held COMMIT must have reached the server before the status is read. Read earlier, an
    // open status would prove nothing about what the late delivery does.
    ASSERT_TRUE(relais.attendreRetenueLivree());
    EXPECT_TRUE(retenue.contains(QStringLiteral("elle est toujours ouverte"))) << retenue.toStdString();
    EXPECT_EQ(n(QStringLiteral("SELECT statut FROM sessionventes WHERE id = %1").arg(s)), "Ouvert");

    // Polls through the direct connection until the commit shows, for at most 200 x 50 ms, or 10
    // seconds. The closing then reads back a committed row, and a commit that never comes cannot
    // hang the test.
    relais.armer(RelaisCoupure::Coupure::apresEnvoi, [&] {
        for (int i = 0; i < 200 && n(QStringLiteral("SELECT statut FROM sessionventes WHERE id = %1").arg(s)) == QLatin1String("Ouvert"); ++i)
            QThread::msleep(50);
    });
    const ResultatFermetureSession r = parRelais.fermerSession(s, 1000);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Session fermée."))) << r.message.toStdString();
    // No sale was inserted, so this successful closing ends with the status for no sale rather
    // than the ordinary closed one.
    EXPECT_TRUE(r.sansVente);
    EXPECT_EQ(n(QStringLiteral("SELECT statut FROM sessionventes WHERE id = %1").arg(s)), "Pas de vente");

    // Dropped, and the session closed by someone else before the read-back: that closed status is not this closing.
    const qint64 autre = ouvrir(7, 1000);
    // The outside update writes the same status this closing would have written, since the session
    // has no sale. The status alone therefore cannot tell whose closing it was, and the row
    // differs in who closed it and when.
    relais.armer(RelaisCoupure::Coupure::avantEnvoi, [&] {
        base().executer(QStringLiteral("UPDATE sessionventes SET statut = 'Pas de vente', fermerPar = 'Ailleurs', "
                                       "dateHeureFermeture = NOW() WHERE id = :id"),
                        {{"id", autre}});
    });
    const QString ailleurs = refus([&] { parRelais.fermerSession(autre, 1000); });
    EXPECT_TRUE(ailleurs.contains(QStringLiteral("cette fermeture n'a pas été enregistrée, la session a été fermée par ailleurs")))
        << ailleurs.toStdString();
    // The lost closing must not overwrite the name left by the other one.
    EXPECT_EQ(n(QStringLiteral("SELECT fermerPar FROM sessionventes WHERE id = %1").arg(autre)), "Ailleurs");
    // Four armings, four cuts. A lower count would mean that a closing went through uncut and that
    // its checks tested nothing.
    EXPECT_EQ(relais.coupures(), 4);
}

// The day's closing cut around its COMMIT says what was recorded: dropped before the server, or still on its way when
// it reads back (delivered after), the day is still open and said so; committed, it is reported closed.
TEST_F(SessionsCaisseTest, FermetureDeLaJourneeDontLaValidationSePerd)
{
    journees.ouvrirJournee();
    RelaisCoupure relais(parametresBase());
    BaseDonnees b;
    b.connecter(relais.parametres());
    ServiceJournees parRelais(b);
    // Reads through the direct connection without a WHERE clause, which is enough because this
    // test has a single day.
    const auto statutJour = [&] { return n("SELECT statut FROM journees"); };
    for (const RelaisCoupure::Coupure c : {RelaisCoupure::Coupure::avantEnvoi, RelaisCoupure::Coupure::retenue}) {
        relais.armer(c);
        const QString refuse = refus([&] { parRelais.fermerJournee(); });
        // Only the held case has a COMMIT still to be delivered. The status check below must come
        // after that delivery.
        if (c == RelaisCoupure::Coupure::retenue) {
            ASSERT_TRUE(relais.attendreRetenueLivree());
        }
        EXPECT_EQ(refuse, QStringLiteral("La connexion au serveur a été perdue pendant la fermeture : la journée n'a pas été "
                                         "fermée, elle est toujours ouverte. Recommencez la fermeture."));
        EXPECT_EQ(statutJour(), "Ouvert");
    }
    // Waits up to 10 seconds for the commit to show, so that the read-back finds the day closed
    // and the call returns success in place of a refusal.
    relais.armer(RelaisCoupure::Coupure::apresEnvoi, [&] {
        for (int i = 0; i < 200 && statutJour() == QLatin1String("Ouvert"); ++i)
            QThread::msleep(50);
    });
    EXPECT_EQ(parRelais.fermerJournee(), QStringLiteral("Journée fermée avec succès."));
    EXPECT_EQ(statutJour(), "Fermer");
    EXPECT_EQ(relais.coupures(), 3);
}

// Eight workstations close one session, then the day: each is closed once,
// the session with its figures, and the others are told why.
TEST_F(SessionsCaisseTest, HuitPostesFermentLaSessionPuisLaJournee)
{
    const qint64 s = ouvrir(7, 1000);
    // The drawer should hold the float of 1000 plus 3000 handed minus 500 change, or 3500. That is
    // the amount declared below, hence the stored gap of 0.00.
    insererVente(base(), s, 7, {"valide", "Espece", 2500, 3000, 500});
    QStringList r = course(8, [&](BaseDonnees& b, int) {
        ServiceJournees j(b);
        ServiceSessionsCaisse(b, j).fermerSession(s, 3500);
    });
    EXPECT_EQ(succesCourse(r), 1) << r.join(u'\n').toStdString();
    // The losers must find the session already closed. A second closing that went through would
    // rewrite the figures.
    EXPECT_EQ(r.count(QStringLiteral("Cette session est déjà fermée.")), 7) << r.join(u'\n').toStdString();
    EXPECT_EQ(n("SELECT CONCAT_WS('|', statut, chiffreAffaire, ecart) FROM sessionventes"), "Fermer|2500.00|0.00");

    r = course(8, [](BaseDonnees& b, int) { ServiceJournees(b).fermerJournee(); });
    EXPECT_EQ(succesCourse(r), 1) << r.join(u'\n').toStdString();
    EXPECT_EQ(r.count(QStringLiteral("Aucune journée ouverte.")), 7) << r.join(u'\n').toStdString();
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', MIN(statut)) FROM journees"), "1|Fermer");
}

// One workstation closes the day while seven open sessions in it, from every node of a cluster:
// the day closes only with no session open in it.
TEST_F(SessionsCaisseTest, HuitPostesOuvrentDesSessionsPendantLaFermetureDeLaJournee)
{
    // Whether the day closes before or after a given opening is up to the scheduler, so one round
    // proves little. Thirty rounds, each from an emptied till, vary the order.
    for (int tour = 0; tour < 30; ++tour) {
        viderCaisse(base());
        journees.ouvrirJournee();
        // The results are not checked, because a refused closing and a refused opening are both
        // valid outcomes. They are printed to explain a failure of the check below.
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            ServiceJournees j(b);
            if (i == 0)
                j.fermerJournee();
            else {
                // Sellers 101 to 107 are all different, so no opening is refused because its
                // seller already has a session.
                const PosteConnecte poste(100 + i);
                ServiceSessionsCaisse(b, j).ouvrirSession(0);
            }
        });
        EXPECT_EQ(n("SELECT COUNT(*) FROM sessionventes s JOIN journees j ON j.id = s.journee_id WHERE s.statut = 'Ouvert' "
                    "AND j.statut = 'Fermer'"),
                  "0")
            << "tour " << tour << '\n' << r.join(u'\n').toStdString();
    }
}

// Named locks are server-wide: those of another database on the same server
// (a long name, so the lock name is cut to 64 characters) never block these.
TEST_F(SessionsCaisseTest, VerrousNommesPropresABase)
{
    // The prefix and filler make 56 characters, cut to 54. With up to 8 digits of the process id
    // the name has at most 62, within MySQL's limit of 64 for a database name, and the id keeps
    // parallel runs apart.
    const QString nomAutre = (QStringLiteral("t_autre_societe_") + QString(40, u'x')).left(54)
                             + QString::number(QCoreApplication::applicationPid()).right(8);
    const ParametresConnexion compte = creerBaseVide(nomAutre);
    BaseDonnees autre;
    autre.connecter(compte);
    remplirBase(autre, compte);
    ServiceJournees journeesAutre(autre);
    ServiceSessionsCaisse sessionsAutre(autre, journeesAutre);
    // The same seller and till type are used in both databases, so the lock names could differ by
    // the database alone.
    const UtilisateurActuel vendeur = utilisateurActuel();

    // The locks are held while this function runs, so the other database's openings must be made
    // inside it.
    base().transaction([&](ConnexionTransaction& cx) {
        // This database is opening its day and a session of seller 7.
        ASSERT_TRUE(prendreVerrouNomme(cx, verrouJournee));
        ASSERT_TRUE(prendreVerrouNomme(cx, nomVerrouSession(vendeur, QStringLiteral("caisse"))));
        QElapsedTimer chrono;
        chrono.start();
        EXPECT_EQ(journeesAutre.ouvrirJournee(), QStringLiteral("Journée ouverte avec succès."));
        EXPECT_EQ(sessionsAutre.ouvrirSession(0).message, QStringLiteral("La session a été créée avec succès."));
        // An opening that first waited for a lock could still succeed, so success is not enough:
        // the elapsed time in milliseconds shows that there was no wait.
        EXPECT_LT(chrono.elapsed(), 3000);
        autre.transaction([&](ConnexionTransaction& ca) {
            EXPECT_LE(nomVerrouDeLaBase(ca, verrouJournee).size(), 64);
            // Both names come from the same key, so they must still differ after being cut to fit
            // 64 characters.
            EXPECT_NE(nomVerrouDeLaBase(ca, verrouJournee), nomVerrouDeLaBase(cx, verrouJournee));
        });
    });
    // This database's day was never opened above, only locked. The opening succeeds now that the
    // transaction has ended.
    EXPECT_EQ(journees.ouvrirJournee(), QStringLiteral("Journée ouverte avec succès."));
    autre.deconnecter();
    supprimerBase(nomAutre);
}

TEST_F(SessionsCaisseTest, FermetureEcartEtRapport)
{
    struct Cas {
        const char* nom;
        qint64 fond;
        QList<Vente> ventes;
        double compte;
        double attendu, ecart;      // report, unrounded
        QString stocke;             // montantDeclare|chiffreAffaire|ecart
    };
    // In the first case cash sales bring 25000 - 5000 and 5000 - 0, which with the float of 10000
    // makes 35000 expected. Counting 34500 gives a gap of -500. The electronic sale adds its 7000
    // to the turnover, 32000, but not to the drawer.
    const Cas cas[] = {
        {"manque de 500", 10000,
         {{"valide", "Espece", 20000, 25000, 5000}, {"valide", "Espece", 5000, 5000, 0}, {"valide", "Electronique", 7000, 0, 0}},
         34500, 35000, -500, "34500.00|32000.00|-500.00"},
        {"arrondi du déclaré et de l'écart", 0, {{"valide", "Espece", 99.6, 99.6, 0}}, 100.4, 99.6, 0.8, "100.00|100.00|1.00"},
        {"demi en plus", 0, {{"valide", "Espece", 100, 100, 0}}, 100.5, 100, 0.5, "101.00|100.00|1.00"},
        {"demi en moins", 1000, {{"valide", "Espece", 100, 100, 0}}, 1099.5, 1100, -0.5, "1100.00|100.00|-1.00"},
        // Change above the cash handed counts 0; a deleted or cancelled sale counts nothing; a null mode is neither cash nor not.
        {"monnaie, annulées et mode nul", 500,
         {{"valide", "Espece", 1000, 1000, 1200}, {"valide", "Espece", 9000, 9000, 0, "caisse", true},
          {"vente annulée", "Espece", 4000, 4000, 0}, {"valide", "", 300, 300, 0}},
         800, 800, 0, "800.00|1300.00|0.00"},
    };
    // A display currency other than the base one changes no stored amount.
    Devise fcfa, eur;
    fcfa.id = 1;
    fcfa.code = QStringLiteral("FCFA");
    eur.id = 2;
    eur.code = QStringLiteral("EUR");
    eur.taux = 655.957;
    ContexteDevises::instance().appliquer({fcfa, eur}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt, {});
    // If the display currency had not changed, the loop below would pass without testing anything
    // about it.
    ASSERT_EQ(ContexteDevises::instance().deviseAffichee().code, QStringLiteral("EUR"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        viderCaisse(base());
        const qint64 s = ouvrir(7, c.fond);
        for (const Vente& v : c.ventes)
            insererVente(base(), s, 7, v);
        const ResultatFermetureSession r = sessions.fermerSession(s, c.compte);
        EXPECT_FALSE(r.sansVente);
        EXPECT_EQ(r.message, QStringLiteral("Session fermée."));
        ASSERT_TRUE(r.rapport);
        // In the last case the float is 500, the first sale nets 0 because its change exceeds the
        // cash, and the sale without a mode adds its 300, which makes 800. The turnover still
        // takes the full 1000 + 300.
        EXPECT_DOUBLE_EQ(r.rapport->especesAttendues, c.attendu);
        // A tolerance is needed because 100.4 - 99.6 is not exactly 0.8 in binary floating point.
        EXPECT_NEAR(r.rapport->ecart, c.ecart, 1e-9);
        EXPECT_DOUBLE_EQ(r.rapport->montantDeclare, c.compte);
        EXPECT_EQ(r.rapport->fondCaisse, c.fond);
        // Stored amounts are whole, with halves rounded away from zero. The gap is rounded from
        // the exact one, not recomputed from rounded amounts: counting 1099.5 against 1100 stores
        // 1100.00 declared and yet a gap of -1.00.
        EXPECT_EQ(n(QStringLiteral("SELECT CONCAT_WS('|', montantDeclare, chiffreAffaire, ecart) FROM sessionventes")), c.stocke);
        EXPECT_EQ(n("SELECT CONCAT_WS('|', statut, fermerPar, statut_verrouillage, dateHeureFermeture IS NOT NULL) FROM sessionventes"),
                  "Fermer|Kouassi|deverrouille|1");
    }
    // The currency context is a singleton that outlives this test, so the base currency is put
    // back as the displayed one.
    ContexteDevises::instance().appliquer({fcfa}, QStringLiteral("FCFA"), std::nullopt, std::nullopt, {});

    // The figures of the ticket of the first case.
    viderCaisse(base());
    const qint64 s = ouvrir(7, 10000);
    const qint64 v1 = insererVente(base(), s, 7, {"valide", "Espece", 20000, 25000, 5000});
    insererVente(base(), s, 7, {"valide", "Electronique", 7000, 0, 0});
    const qint64 annulee = insererVente(base(), s, 7, {"annule", "Espece", 1500, 1500, 0});
    // The valid sale's lines add up to 1000 + 500 + 250 = 1750, and the cancelled sale's 1500 must
    // stay out. Category 99 has no catalogue row, so its line is reported with those that have no
    // category.
    base().executer(QStringLiteral("INSERT INTO ventedetails (vente_id, session_id, categorie_id, totalGeneral) VALUES "
                                   "(:v, :s, NULL, 1000), (:v, :s, NULL, 500), (:v, :s, 99, 250), (:a, :s, NULL, 1500)"),
                    {{"v", v1}, {"s", s}, {"a", annulee}});
    // Expected cash is 10000 + 20000 = 30000, so declaring 36000 leaves a surplus of 6000.
    const RapportFermetureSession r = *sessions.fermerSession(s, 36000).rapport;
    EXPECT_EQ(r.numero, QStringLiteral("SES00000001"));
    EXPECT_EQ(r.vendeur, QStringLiteral("Kouassi"));
    EXPECT_EQ(r.nombreVentes, 2) << "a cancelled sale counts in none of the ticket's totals";
    EXPECT_DOUBLE_EQ(r.chiffreAffaires, 27000);
    EXPECT_DOUBLE_EQ(r.especesNettes, 20000);
    EXPECT_DOUBLE_EQ(r.ventesHorsEspeces, 7000);
    EXPECT_DOUBLE_EQ(r.ecart, 6000);
    EXPECT_FALSE(r.ouverture.isEmpty());
    EXPECT_FALSE(r.fermeture.isEmpty());
    double categories = 0;
    for (const auto& [libelle, total] : r.totauxParCategorie) {
        if (libelle == QStringLiteral("Non catégorisé"))
            categories += total;
    }
    EXPECT_DOUBLE_EQ(categories, 1750); // without catalogue category rows, every line
    double modes = 0;
    for (const auto& [mode, total] : r.totauxParMode)
        modes += total;
    // The totals by mode must add up to the turnover: 20000 in cash and 7000 electronic.
    EXPECT_DOUBLE_EQ(modes, 27000);
}

// A credit sale brought no money in: the report keeps it apart from the other modes, as the session detail does.
TEST_F(SessionsCaisseTest, FermetureCompteLeCreditAPart)
{
    const qint64 s = ouvrir(7, 0);
    insererVente(base(), s, 7, {"valide", "Espece", 1000, 1000, 0});
    insererVente(base(), s, 7, {"valide", "Electronique", 700, 0, 0});
    insererVente(base(), s, 7, {"valide", "Credit", 4500, 0, 0});
    const RapportFermetureSession r = *sessions.fermerSession(s, 1000).rapport;
    // The non-cash total still includes the credit sale, 700 + 4500. The credit figure tells how
    // much of it was not received.
    EXPECT_DOUBLE_EQ(r.ventesHorsEspeces, 5200);
    EXPECT_DOUBLE_EQ(r.ventesCredit, 4500);
}

// The closing expects the cash the cash book's summary expects: a deposit, a customer's cash receipt or a supplier
// paid in cash during the session moves the drawer too, and an exact drawer leaves no gap.
TEST_F(SessionsCaisseTest, FermetureAttendLeSoldeTheoriqueDuBrouillard)
{
    struct Cas {
        const char* nom;
        double clientEspeces, clientCheque, fournisseurEspeces, versement;
        bool venteSansEspeceSaisie;
        double attendu;
    };
    // Each case starts from 10000 + 5000 - 1460 = 13540. Customer cash is added, supplier cash and
    // deposits are taken off, and cheques change nothing. All together: 13540 + 2000 - 1200 - 3000
    // + 1000 = 12340, the last 1000 being the sale with no cash entered.
    const Cas cas[] = {
        {"versement au coffre", 0, 0, 0, 3000, false, 10540},
        {"créance encaissée en espèces", 2000, 0, 0, 0, false, 15540},
        {"fournisseur payé en espèces, créance par chèque", 0, 5000, 1200, 0, false, 12340},
        {"vente en espèces sans espèce saisie", 0, 0, 0, 0, true, 14540},
        {"tout à la fois", 2000, 5000, 1200, 3000, true, 12340},
    };
    connecterAvec(droitsCaisse + QStringList{QStringLiteral("caisse.brouillard.view")});
    // The table name cannot be a bound parameter, so it is put into the text, while the values are
    // bound.
    const auto inserer = [&](const QString& table, qint64 session, double montant, const char* mode, const char* statut) {
        base().executer(QStringLiteral("INSERT INTO %1 (session_id, mode_paiement, montant, statut, date_paiement) "
                                       "VALUES (:s, :m, :mt, :st, NOW())").arg(table),
                        {{"s", session}, {"m", QString::fromLatin1(mode)}, {"mt", montant}, {"st", QString::fromLatin1(statut)}});
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        viderCaisse(base());
        for (const char* t : {"versements", "paiements_clients", "paiements_fournisseurs"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        const qint64 s = ouvrir(7, 10000);
        insererVente(base(), s, 7, {"valide", "Espece", 3540, 5000, 1460});
        insererVente(base(), s, 7, {"valide", "Electronique", 2000, 0, 0});
        if (c.venteSansEspeceSaisie) {
            const qint64 v = insererVente(base(), s, 7, {"valide", "Espece", 1000, 0, 0});
            // A cash sale whose handed amount is NULL counts for its full total, here 1000. This
            // differs from a recorded 0, so the columns are set to NULL after the insert.
            base().executer(QStringLiteral("UPDATE ventes SET espece = NULL, monnaie = NULL WHERE id = :v"), {{"v", v}});
        }
        if (c.clientEspeces > 0)
            inserer(QStringLiteral("paiements_clients"), s, c.clientEspeces, "espece", "valide");
        if (c.clientCheque > 0)
            inserer(QStringLiteral("paiements_clients"), s, c.clientCheque, "cheque", "valide");
        if (c.fournisseurEspeces > 0)
            inserer(QStringLiteral("paiements_fournisseurs"), s, c.fournisseurEspeces, "espece", "valide");
        if (c.versement > 0)
            base().executer(QStringLiteral("INSERT INTO versements (numero, dateVersement, vendeur, montant, session_id) "
                                           "VALUES ('VER1', NOW(), 7, :m, :s)"), {{"m", c.versement}, {"s", s}});
        // Neither a cancelled receipt nor another session's cash moves this drawer.
        inserer(QStringLiteral("paiements_clients"), s, 700, "espece", "annule");
        inserer(QStringLiteral("paiements_clients"), s + 1000, 900, "espece", "valide");

        ServiceBrouillardCaisse brouillard(base());
        EXPECT_DOUBLE_EQ(brouillard.syntheseSession(s).soldeTheorique, c.attendu);
        const QList<MouvementCaisse> m = brouillard.mouvementsSession(s);
        ASSERT_FALSE(m.isEmpty());
        EXPECT_DOUBLE_EQ(m.last().solde, c.attendu) << "the running balance ends on the expected cash";
        // Declaring exactly what the cash book expects must give a gap of 0. Any movement counted
        // by one service and not by the other would show up here.
        const RapportFermetureSession r = *sessions.fermerSession(s, c.attendu).rapport;
        EXPECT_DOUBLE_EQ(r.especesAttendues, c.attendu);
        EXPECT_DOUBLE_EQ(r.ecart, 0);
        EXPECT_DOUBLE_EQ(r.creancesEspeces, c.clientEspeces);
        EXPECT_DOUBLE_EQ(r.fournisseursEspeces, c.fournisseurEspeces);
        EXPECT_DOUBLE_EQ(r.versements, c.versement);
        EXPECT_EQ(n("SELECT ecart FROM sessionventes"), "0.00");
        // The cash book is read again after the closing: the closed session must keep the same
        // expected cash.
        const SyntheseCaisseSession apres = brouillard.syntheseSession(s);
        EXPECT_DOUBLE_EQ(apres.soldeTheorique, c.attendu);
        EXPECT_EQ(apres.ecart, 0.0);
    }
}

// The refusals come first, on one session that must stay open throughout, then a closing without
// sales. NaN is among the bad amounts because every ordered comparison with it is false, so a test
// for too small or too large lets it through.
TEST_F(SessionsCaisseTest, FermeturesRefuseesOuSansVente)
{
    const qint64 s = ouvrir(7, 1000);
    // Bad counted amounts change nothing.
    for (double m : {-1.0, std::nan(""), 1000000000.01})
        EXPECT_EQ(refus([&] { sessions.fermerSession(s, m); }), QStringLiteral("Montant compté invalide."));
    // Seller 8 is used because seller 7 already has a session open, and the refusal could then be
    // about that instead of the float.
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  sessions.ouvrirSession(-1);
              }),
              QStringLiteral("Montant du fond de caisse invalide."));
    EXPECT_EQ(refus([&] { sessions.fermerSession(999999, 0); }), QStringLiteral("Session introuvable."));

    // A held sale of that seller at that till, in any session, blocks; at the restaurant till it does not.
    insererVente(base(), std::nullopt, 7, {"attente", "Espece", 100, 0, 0});
    EXPECT_EQ(refus([&] { sessions.fermerSession(s, 0); }),
              QStringLiteral("Des ventes non validées (en attente ou en cours) empêchent la fermeture."));
    // The held sale is kept and merely moved to the restaurant till. The successful closing
    // further down shows that it no longer blocks.
    base().executer(QStringLiteral("UPDATE ventes SET type_caisse = 'resto'"));

    base().executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'verrouille'"));
    EXPECT_EQ(refus([&] { sessions.fermerSession(s, 0); }),
              QStringLiteral("Session verrouillée : déverrouillez-la avant cette action."));
    base().executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'deverrouille'"));
    // After all the refusals the session is untouched and can still be closed.
    EXPECT_EQ(n("SELECT statut FROM sessionventes"), "Ouvert");

    // Only cancelled sales: no sale, nothing declared.
    insererVente(base(), s, 7, {"vente annulée", "Espece", 4000, 4000, 0});
    const ResultatFermetureSession r = sessions.fermerSession(s, 5000);
    EXPECT_TRUE(r.sansVente);
    EXPECT_FALSE(r.rapport);
    EXPECT_EQ(r.message, QStringLiteral("Session fermée : aucune vente enregistrée."));
    // The counted 5000 is not stored when there is no sale. COALESCE makes the NULL visible, since
    // CONCAT_WS would drop it silently.
    EXPECT_EQ(n("SELECT CONCAT_WS('|', statut, fermerPar, COALESCE(montantDeclare, 'nul')) FROM sessionventes"), "Pas de vente|Kouassi|nul");
    // The status for a session without sales counts as closed too, so it cannot be closed a second
    // time.
    EXPECT_EQ(refus([&] { sessions.fermerSession(s, 0); }), QStringLiteral("Cette session est déjà fermée."));
}

TEST_F(SessionsCaisseTest, GardeDuVerrouDeSession)
{
    // Returns the refusal met by the given user, or an empty string if the guard lets him through.
    // The acting user is read after the switch, otherwise the guard would check the fixture's
    // user. The guard needs a transaction's connection, hence the wrapper.
    auto garde = [&](qint64 user) {
        const PosteConnecte poste(user);
        const UtilisateurActuel acteur = utilisateurActuel();
        return refus([&] { base().transaction([&](ConnexionTransaction& cx) { verifierSessionNonVerrouillee(cx, acteur); }); });
    };
    const QString bloque = QStringLiteral("Session verrouillée : action bloquée. Déverrouillez-la d'abord.");
    EXPECT_EQ(garde(7), QString());
    // The lock flag on the user blocks by itself. Seller 8 below does not have it set here, so his
    // case tests the lock carried by a session.
    base().executer(QStringLiteral("UPDATE users SET verrouillage_actif = 1 WHERE id = 7"));
    EXPECT_EQ(garde(7), bloque); // without any session
    connecterAvec(droitsCaisse + QStringList{QStringLiteral("restaurants.caisse")});
    const qint64 resto = ouvrir(8, 0, QStringLiteral("resto"));
    base().executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'verrouille' WHERE id = :i"), {{"i", resto}});
    EXPECT_EQ(garde(8), QString()); // a locked restaurant session alone blocks nothing
    // The same seller now has a locked session at the ordinary till as well, and that one does
    // block.
    const qint64 caisse = ouvrir(8);
    base().executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'verrouille' WHERE id = :i"), {{"i", caisse}});
    EXPECT_EQ(garde(8), bloque);
}

TEST_F(SessionsCaisseTest, IdentifiantDeSessionIllisible)
{
    for (const char* id : {"'12a'", "NULL", "'1.5'"})
        EXPECT_THROW(SessionCaisse::depuisLigne(base().requete(QStringLiteral("SELECT %1 AS id").arg(QString::fromLatin1(id))).first()),
                     std::runtime_error)
            << id;
    // The row has an id column and nothing else, like the bad ones above. Its success shows that
    // those throw because of the id's value, not because other columns are absent.
    EXPECT_EQ(SessionCaisse::depuisLigne(base().requete(QStringLiteral("SELECT 12 AS id")).first()).id, 12);
}

} // namespace
