#include "core/session/etat_session.h"
#include "core/session/mot_de_passe.h"
#include "core/donnees/base_donnees.h"
#include "support/base_test.h"
#include "support/session_reelle.h"

#include "core/donnees/outils_service.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <cstdio>
#include <future>
#include <thread>

namespace {

class EtatSessionTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        for (const char* t : {"DELETE FROM session_journaux", "DELETE FROM users", "DELETE FROM `groups`", "DELETE FROM echecs_connexion",
                              "UPDATE session_journal_settings SET purge_automatique = 0"})
            base().executer(QString::fromLatin1(t));
    }

    qint64 groupe(const QString& nom, const QVariant& permissions, bool supprime = false)
    {
        return base().transaction([&](ConnexionTransaction& c) {
            return c.executer(QStringLiteral("INSERT INTO `groups` (name, permissions, deleted_at, created_at, updated_at) "
                                             "VALUES (:n, :p, IF(:s, NOW(), NULL), NOW(), NOW())"),
                              {{"n", nom}, {"p", permissions}, {"s", supprime}})
                .dernierIdInsere;
        });
    }

    qint64 utilisateur(const QString& nom, const QVariant& username, const QVariant& email, const QString& motDePasse,
                       const QVariant& groupe = QVariant(), const QString& statut = QStringLiteral("ac"),
                       const QString& profil = QString())
    {
        return base().transaction([&](ConnexionTransaction& c) {
            return c.executer(QStringLiteral("INSERT INTO users (name, prenom, username, email, password, group_id, statut, profile, "
                                             "created_at, updated_at) VALUES (:n, 'Awa', :u, :e, :p, :g, :s, :pr, NOW(), NOW())"),
                              {{"n", nom}, {"u", username}, {"e", email}, {"p", hacherMotDePasse(motDePasse, 4)},
                               {"g", groupe}, {"s", statut}, {"pr", profil.isNull() ? QVariant() : QVariant(profil)}})
                .dernierIdInsere;
        });
    }

    // The message of a refused login, or "ok".
    static QString essai(EtatSession& s, const QString& identifiant, const QString& motDePasse)
    {
        try {
            s.connecter(identifiant, motDePasse);
            return QStringLiteral("ok");
        } catch (const ErreurAuthentification& e) {
            return e.message();
        }
    }

    // The lock-out's refusal right after it started (the server's clock may have passed a second).
    static bool refusVerrouillage(const QString& refus)
    {
        return refus == QStringLiteral("Trop de tentatives. Réessayez dans 60 s.")
               || refus == QStringLiteral("Trop de tentatives. Réessayez dans 59 s.");
    }

    // The failures counted under a key of the table, "-" when none.
    QString echecsCle(const QString& cle)
    {
        const Lignes l = base().requete(QStringLiteral("SELECT echecs FROM echecs_connexion WHERE identifiant = :i"), {{"i", cle}});
        return l.isEmpty() ? QStringLiteral("-") : l.first().texte(u"echecs");
    }
    // The failures counted for an identifier that names no account.
    QString echecs(const QString& identifiant) { return echecsCle(QStringLiteral("saisi:") + identifiant); }
    // The failures counted for an account, whichever of its names was typed.
    QString echecs(qint64 compte) { return echecsCle(QStringLiteral("compte:%1").arg(compte)); }

    // Logins on another workstation, a process of its own (EtatSessionPosteSepare.ConnexionsParAlias):
    // one "identifier<TAB>password" per login; "ok", "invalide" or "bloque" for each.
    QStringList posteAlias(const QStringList& essais)
    {
        return lancerPosteSepare(QStringLiteral("CORVELLE_POSTE_ALIAS"), (QStringList{parametresBase().database} + essais).join(u'\n'),
                                 QStringLiteral("EtatSessionPosteSepare.ConnexionsParAlias"));
    }

    QString colonneJournal(qint64 idUtilisateur, const char* colonne, int rang = 0)
    {
        const Lignes l = base().requete(QStringLiteral("SELECT * FROM session_journaux WHERE user_id = :u ORDER BY id"),
                                        {{"u", idUtilisateur}});
        return rang < l.size() ? l[rang].texte(QString::fromLatin1(colonne)) : QStringLiteral("<aucune ligne>");
    }
};

TEST_F(EtatSessionTest, IdentifiantParEmailNomUtilisateurOuNomAvecChoixDeterministe)
{
    const qint64 g = groupe(QStringLiteral("Caisse"), QStringLiteral("[\"caisse.view\", 12, \"ventes.view\"]"));
    const qint64 awa = utilisateur(QStringLiteral("Kouassi"), QStringLiteral("awa"), QStringLiteral("Awa@Exemple.ci"), QStringLiteral("secret-a"), g);
    // Named like awa's user name: the user name wins.
    utilisateur(QStringLiteral("awa"), QStringLiteral("bob"), QVariant(), QStringLiteral("secret-b"));
    // Two homonyms: the lowest id.
    const qint64 dupont1 = utilisateur(QStringLiteral("Dupont"), QVariant(), QVariant(), QStringLiteral("d1"));
    utilisateur(QStringLiteral("Dupont"), QVariant(), QVariant(), QStringLiteral("d2"));
    // An e-mail beats another user's user name.
    const qint64 mail = utilisateur(QStringLiteral("Mail"), QVariant(), QStringLiteral("e@x.ci"), QStringLiteral("m1"));
    utilisateur(QStringLiteral("Pseudo"), QStringLiteral("E@X.CI"), QVariant(), QStringLiteral("m2"));

    struct Cas { const char* identifiant; const char* motDePasse; const char* attendu; qint64 id; };
    const Cas cas[] = {
        {"AWA@EXEMPLE.CI", "secret-a", "ok", awa},
        {"Awa", "secret-a", "ok", awa},
        {"awa", "secret-b", "Identifiants invalides.", 0},
        {"KOUASSI", "secret-a", "ok", awa},
        {"dupont", "d1", "ok", dupont1},
        {"dupont", "d2", "Identifiants invalides.", 0},
        {"e@x.ci", "m1", "ok", mail},
        {"e@x.ci", "m2", "Identifiants invalides.", 0},
        {"Kouassi", "Secret-a", "Identifiants invalides.", 0},
    };
    for (const Cas& c : cas) {
        EtatSession s(base());
        s.definirCoutHachage(4); // the cost of the test hashes: no re-hash
        EXPECT_EQ(essai(s, QString::fromUtf8(c.identifiant), QString::fromUtf8(c.motDePasse)), QString::fromUtf8(c.attendu))
            << c.identifiant << " / " << c.motDePasse;
        if (c.id) {
            ASSERT_TRUE(s.utilisateur()) << c.identifiant;
            EXPECT_EQ(s.utilisateur()->id, c.id) << c.identifiant;
        } else {
            EXPECT_FALSE(s.utilisateur());
        }
        s.attendreJournal();
    }

    EtatSession s(base());
    s.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    ASSERT_EQ(essai(s, QStringLiteral("awa"), QStringLiteral("secret-a")), QStringLiteral("ok"));
    const UtilisateurConnecte u = *s.utilisateur();
    EXPECT_EQ(u.nom, QStringLiteral("Kouassi"));
    EXPECT_EQ(u.nomComplet(), QStringLiteral("Awa Kouassi"));
    EXPECT_EQ(u.groupeId, std::optional<qint64>(g));
    EXPECT_EQ(u.nomGroupe, std::optional<QString>(QStringLiteral("Caisse")));
    EXPECT_EQ(u.droits, (QSet<QString>{"caisse.view", "12", "ventes.view"}));
    EXPECT_TRUE(aLeDroit(s.utilisateurAJour(), QStringLiteral("rh.view|ventes.view")));
    s.attendreJournal();
}

TEST_F(EtatSessionTest, GroupeSupprimeOuDroitsIllisibles)
{
    const qint64 supprime = groupe(QStringLiteral("Ancien"), QStringLiteral("[\"caisse.view\"]"), true);
    const qint64 objet = groupe(QStringLiteral("Objet"), QStringLiteral("{\"caisse.view\": true}"));
    const qint64 casse = groupe(QStringLiteral("Cassé"), QStringLiteral("[\"caisse.view\""));
    utilisateur(QStringLiteral("Chef"), QStringLiteral("chef"), QVariant(), QStringLiteral("x"), supprime, QStringLiteral("ac"), QStringLiteral("SupperAdmin"));
    utilisateur(QStringLiteral("Objet"), QStringLiteral("objet"), QVariant(), QStringLiteral("x"), objet);
    utilisateur(QStringLiteral("Casse"), QStringLiteral("casse"), QVariant(), QStringLiteral("x"), casse);
    utilisateur(QStringLiteral("Seul"), QStringLiteral("seul"), QVariant(), QStringLiteral("x"));

    EtatSession s(base());
    s.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    ASSERT_EQ(essai(s, QStringLiteral("chef"), QStringLiteral("x")), QStringLiteral("ok"));
    EXPECT_TRUE(s.utilisateur()->droits.isEmpty());
    EXPECT_FALSE(s.utilisateur()->nomGroupe);
    EXPECT_TRUE(aLeDroit(s.utilisateurAJour(), QStringLiteral("caisse.view")));
    for (const char* id : {"objet", "casse", "seul"}) {
        s.deconnecter();
        ASSERT_EQ(essai(s, QString::fromLatin1(id), QStringLiteral("x")), QStringLiteral("ok")) << id;
        EXPECT_TRUE(s.utilisateur()->droits.isEmpty()) << id;
        EXPECT_FALSE(aLeDroit(s.utilisateurAJour(), QStringLiteral("caisse.view"))) << id;
    }
    EXPECT_EQ(s.utilisateur()->groupeId, std::nullopt);
    s.attendreJournal();
}

TEST_F(EtatSessionTest, CompteDesactiveNeCompteNiNeVerrouille)
{
    const qint64 parti = utilisateur(QStringLiteral("Parti"), QStringLiteral("parti"), QVariant(), QStringLiteral("bon"), QVariant(), QStringLiteral("in"));
    EtatSession s(base());
    s.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    EXPECT_EQ(essai(s, QStringLiteral("parti"), QStringLiteral("faux")), QStringLiteral("Identifiants invalides."));
    EXPECT_EQ(echecs(parti), QStringLiteral("1"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(essai(s, QStringLiteral("parti"), QStringLiteral("bon")), QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(echecs(parti), QStringLiteral("1"));
    EXPECT_FALSE(s.utilisateur());
}

// The count, the lock and its end are the database's, on the server's clock:
// the fifth failure locks, and once the lock has ended four more tries are left.
TEST_F(EtatSessionTest, VerrouillageApresCinqEchecs)
{
    const qint64 kone = utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), QStringLiteral("bon"));
    EtatSession s(base());
    s.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    const QString invalide = QStringLiteral("Identifiants invalides.");
    const auto finirVerrouillage = [&] {
        base().executer(QStringLiteral("UPDATE echecs_connexion SET verrouille_jusqua = NOW() - INTERVAL 1 SECOND WHERE verrouille_jusqua IS NOT NULL"));
    };
    const auto secondesAnnoncees = [&](const QString& motDePasse) -> std::optional<int> {
        try {
            s.connecter(QStringLiteral("kone"), motDePasse);
        } catch (const ErreurAuthentification& e) {
            return e.secondesVerrouillage();
        }
        return -1;
    };

    // Four failures, a success, four failures: no lock-out.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("faux")), invalide);
    EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("ok"));
    s.deconnecter();
    EXPECT_EQ(echecs(kone), QStringLiteral("-"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("faux")), invalide);
    // Other identifiers count apart.
    EXPECT_EQ(essai(s, QStringLiteral("personne"), QStringLiteral("faux")), invalide);
    EXPECT_EQ(echecs(kone), QStringLiteral("4"));

    for (int tour = 0; tour < 2; ++tour) {
        // The fifth failure is answered normally, says how long the lock lasts, and locks.
        EXPECT_EQ(secondesAnnoncees(QStringLiteral("faux")), std::optional<int>(60)) << tour;
        for (const char* motDePasse : {"bon", "faux"}) {
            const QString refus = essai(s, QStringLiteral("kone"), QString::fromLatin1(motDePasse));
            EXPECT_TRUE(refusVerrouillage(refus)) << refus.toStdString();
            EXPECT_FALSE(s.utilisateur());
        }
        EXPECT_EQ(echecs(kone), QStringLiteral("0")); // attempts during the lock are not counted
        finirVerrouillage();
        // Once it has ended, one failure leaves four tries (it locked again before).
        EXPECT_EQ(secondesAnnoncees(QStringLiteral("faux")), std::nullopt) << tour;
        EXPECT_EQ(echecs(kone), QStringLiteral("1"));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("faux")), invalide);
    }
    finirVerrouillage();
    EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("ok"));
    s.attendreJournal();
}

TEST_F(EtatSessionTest, JournalDeSessionDeCetteConnexion)
{
    const qint64 id = utilisateur(QStringLiteral("Yao"), QStringLiteral("yao"), QVariant(), QStringLiteral("x"));
    EtatSession poste1(base()), poste2(base());
    poste1.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    poste2.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    QSignalSpy notifications(&poste1, &EtatSession::changee);

    ASSERT_EQ(essai(poste1, QStringLiteral("yao"), QStringLiteral("x")), QStringLiteral("ok"));
    poste1.attendreJournal();
    EXPECT_TRUE(colonneJournal(id, "session_id").startsWith(QStringLiteral("desktop-")));
    EXPECT_TRUE(colonneJournal(id, "deconnecte_a").isEmpty());
    ASSERT_EQ(essai(poste2, QStringLiteral("yao"), QStringLiteral("x")), QStringLiteral("ok"));
    poste2.attendreJournal();

    // The first workstation's logout closes its own row, not the newest one.
    poste1.deconnecter();
    poste1.attendreJournal();
    EXPECT_FALSE(colonneJournal(id, "deconnecte_a", 0).isEmpty());
    EXPECT_GE(colonneJournal(id, "duree_secondes", 0).toInt(), 0);
    EXPECT_TRUE(colonneJournal(id, "deconnecte_a", 1).isEmpty());
    EXPECT_FALSE(poste1.utilisateur());

    // A second logout changes nothing but still notifies.
    const QString avant = colonneJournal(id, "updated_at", 0);
    poste1.deconnecter();
    poste1.attendreJournal();
    EXPECT_EQ(colonneJournal(id, "updated_at", 0), avant);
    EXPECT_TRUE(colonneJournal(id, "deconnecte_a", 1).isEmpty());
    EXPECT_EQ(notifications.count(), 3);

    // The change of database closes the row and waits for it.
    poste2.fermerJournalEtAttendre();
    EXPECT_FALSE(colonneJournal(id, "deconnecte_a", 1).isEmpty());
    EXPECT_TRUE(poste2.utilisateur()); // logged out afterwards by the gate
}

TEST_F(EtatSessionTest, AccesseursDuProcessus)
{
    EtatSession& s = EtatSession::instance();
    s.definirUtilisateur(std::nullopt);
    EXPECT_THROW(utilisateurCourant(), ErreurMetier);
    EXPECT_FALSE(aLeDroitCourant(QStringLiteral("caisse.view")));
    UtilisateurConnecte u;
    u.id = 42;
    u.droits = {QStringLiteral("caisse.view")};
    s.definirUtilisateur(u);
    EXPECT_EQ(idUtilisateurCourant(), 42);
    EXPECT_TRUE(aLeDroitCourant(QStringLiteral("x|caisse.view")));
    EXPECT_FALSE(aLeDroitCourant(QStringLiteral("rh.view")));
    s.definirUtilisateur(std::nullopt);
}

} // namespace

namespace {

TEST_F(EtatSessionTest, VerrouillageTenuParLaBaseSurTousLesPostes)
{
    utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), QStringLiteral("bon"));
    utilisateur(QStringLiteral("Yao"), QStringLiteral("yao"), QVariant(), QStringLiteral("bon"));
    const QString invalide = QStringLiteral("Identifiants invalides.");
    {
        // Failures spread over two workstations add up.
        EtatSession poste1(base()), poste2(base());
        poste1.definirCoutHachage(4); // the cost of the test hashes: no re-hash
        poste2.definirCoutHachage(4); // the cost of the test hashes: no re-hash
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(essai(poste1, QStringLiteral("kone"), QStringLiteral("faux")), invalide);
        EXPECT_EQ(essai(poste2, QStringLiteral("KONE"), QStringLiteral("faux")), invalide);
        EXPECT_EQ(essai(poste2, QStringLiteral("kone"), QStringLiteral("faux")), invalide);
        const QString refus = essai(poste2, QStringLiteral("kone"), QStringLiteral("bon"));
        EXPECT_TRUE(refusVerrouillage(refus)) << refus.toStdString();
    }
    // A restarted program, or a third workstation, is still refused; another identifier is not.
    EtatSession poste3(base());
    poste3.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    const QString refus = essai(poste3, QStringLiteral("kone"), QStringLiteral("bon"));
    EXPECT_TRUE(refusVerrouillage(refus)) << refus.toStdString();
    EXPECT_FALSE(poste3.utilisateur());
    EXPECT_EQ(essai(poste3, QStringLiteral("yao"), QStringLiteral("bon")), QStringLiteral("ok"));
    poste3.deconnecter();

    // Once the lock-out is over, a success clears the count.
    base().executer(QStringLiteral("UPDATE echecs_connexion SET verrouille_jusqua = NOW() - INTERVAL 1 SECOND"));
    EXPECT_EQ(essai(poste3, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("ok"));
    EXPECT_EQ(base().requete(QStringLiteral("SELECT * FROM echecs_connexion")).size(), 0);
    poste3.attendreJournal();
}

TEST_F(EtatSessionTest, AncienHachageMoinsCherRehacheALaConnexion)
{
    const qint64 id = utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), QStringLiteral("bon"));
    auto hache = [&] {
        return base().requete(QStringLiteral("SELECT password FROM users WHERE id = :id"), {{"id", id}}).first().texte(u"password");
    };
    const QString ancien = hache();
    ASSERT_EQ(coutDuHache(ancien), 4);

    EtatSession s(base());
    s.definirCoutHachage(6);
    EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("faux")), QStringLiteral("Identifiants invalides."));
    EXPECT_EQ(hache(), ancien); // a failure changes nothing
    ASSERT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("ok"));
    const QString nouveau = hache();
    EXPECT_EQ(coutDuHache(nouveau), 6);
    EXPECT_TRUE(nouveau.startsWith(QStringLiteral("$2y$06$")));
    EXPECT_TRUE(verifierMotDePasse(QStringLiteral("bon"), nouveau));
    s.deconnecter();

    // At the current cost, or dearer, the hash stays as it is.
    s.definirCoutHachage(5);
    ASSERT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("ok"));
    EXPECT_EQ(hache(), nouveau);
    s.attendreJournal();
    EXPECT_EQ(coutHachageCourant, 12);
}

} // namespace

namespace {

// A workstation of the test below, as a process of its own: CORVELLE_POSTE_ESSAI
// names the database and the identifier; prints one line per wrong password.
TEST(EtatSessionPosteSepare, TroisMauvaisMotsDePasse)
{
    const QStringList essai = qEnvironmentVariable("CORVELLE_POSTE_ESSAI").split(u'|');
    if (essai.size() != 2)
        GTEST_SKIP() << "lancé par VerrouillageCommunADeuxProcessus";
    ParametresConnexion p = compteServeurTest();
    p.database = essai[0];
    BaseDonnees base;
    base.connecter(p);
    EtatSession s(base);
    s.definirCoutHachage(4);
    for (int i = 0; i < 3; ++i) {
        try {
            s.connecter(essai[1], QStringLiteral("faux"));
        } catch (const ErreurAuthentification& e) {
            std::printf("resultat:%s\n", (e.message().startsWith(QStringLiteral("Trop de tentatives")) ? "bloque" : "invalide"));
        }
    }
    std::fflush(stdout);
    base.deconnecter();
}

// Two workstations guessing together get five wrong guesses, not six.
TEST_F(EtatSessionTest, VerrouillageCommunADeuxProcessus)
{
    utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), QStringLiteral("bon"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVELLE_POSTE_ESSAI"), parametresBase().database + QStringLiteral("|kone"));
    std::vector<std::unique_ptr<QProcess>> postes;
    for (int i = 0; i < 2; ++i) {
        postes.push_back(std::make_unique<QProcess>());
        postes.back()->setProcessEnvironment(env);
        postes.back()->start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--gtest_filter=EtatSessionPosteSepare.TroisMauvaisMotsDePasse")});
    }
    QStringList resultats;
    for (auto& p : postes) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString& ligne : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n'))
            if (ligne.startsWith(QStringLiteral("resultat:")))
                resultats << ligne.mid(9);
    }
    ASSERT_EQ(resultats.size(), 6);
    EXPECT_EQ(resultats.count(QStringLiteral("invalide")), 5) << resultats.join(u',').toStdString();
    EXPECT_EQ(resultats.count(QStringLiteral("bloque")), 1);
    EtatSession poste3(base());
    poste3.definirCoutHachage(4);
    EXPECT_TRUE(essai(poste3, QStringLiteral("kone"), QStringLiteral("bon")).startsWith(QStringLiteral("Trop de tentatives. Réessayez dans ")));
}

// A workstation of the test below, as a process of its own: CORVELLE_POSTE_ALIAS
// holds the database, then one "identifier<TAB>password" per line; prints one
// line per login.
TEST(EtatSessionPosteSepare, ConnexionsParAlias)
{
    const QStringList lignes = qEnvironmentVariable("CORVELLE_POSTE_ALIAS").split(u'\n');
    if (lignes.size() < 2)
        GTEST_SKIP() << "lancé par VerrouillageParCompteQuelQueSoitLAlias";
    ParametresConnexion p = compteServeurTest();
    p.database = lignes.first();
    BaseDonnees base;
    base.connecter(p);
    EtatSession s(base);
    s.definirCoutHachage(4);
    for (const QString& ligne : lignes.mid(1)) {
        const QStringList essai = ligne.split(u'\t');
        QString r = QStringLiteral("ok");
        try {
            s.connecter(essai.value(0), essai.value(1));
            s.deconnecter();
        } catch (const ErreurAuthentification& e) {
            r = e.message().startsWith(QStringLiteral("Trop de tentatives")) ? QStringLiteral("bloque") : QStringLiteral("invalide");
        }
        std::printf("resultat:%s\n", r.toUtf8().constData());
    }
    s.attendreJournal();
    std::fflush(stdout);
    base.deconnecter();
}

// Five wrong passwords under five spellings of one account lock that account,
// whichever spelling the next workstation types.
TEST_F(EtatSessionTest, VerrouillageParCompteQuelQueSoitLAlias)
{
    const qint64 id = utilisateur(QStringLiteral("Traore"), QVariant(), QStringLiteral("traore@exemple.ci"), QStringLiteral("bon"));
    utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), QStringLiteral("bon"));
    const auto poste = [&](const QStringList& essais) { return posteAlias(essais); };
    QStringList aliases{QStringLiteral("Traore"), QStringLiteral("TRAORE"), QStringLiteral("traore "), QStringLiteral("traoré"),
                        QStringLiteral("traore@exemple.ci")};
    QStringList premier;
    for (const QString& a : aliases)
        premier << a + QStringLiteral("\tfaux");
    premier << QStringLiteral("Traore\tbon");
    EXPECT_EQ(poste(premier).join(u','), QStringLiteral("invalide,invalide,invalide,invalide,invalide,bloque"));
    EXPECT_EQ(echecs(id), QStringLiteral("0")); // locked: the count starts again after the lock
    // Another workstation: locked under the e-mail and the displayed name; another account is not.
    EXPECT_EQ(poste({QStringLiteral("traore@exemple.ci\tbon"), QStringLiteral("Traore\tbon"), QStringLiteral("kone\tbon")}).join(u','),
              QStringLiteral("bloque,bloque,ok"));
    // An identifier that names nobody is counted as typed.
    EtatSession s(base());
    s.definirCoutHachage(4);
    EXPECT_EQ(essai(s, QStringLiteral("Personne"), QStringLiteral("faux")), QStringLiteral("Identifiants invalides."));
    EXPECT_EQ(echecs(QStringLiteral("personne")), QStringLiteral("1"));
}

// No typed identifier reaches an account's count, whatever it looks like:
// five wrong passwords under each text shaped like a key of the counts, typed
// on another workstation, leave the account free to log in.
TEST_F(EtatSessionTest, IdentifiantSaisiNAtteintPasLeCompteurDUnCompte)
{
    const qint64 id = utilisateur(QStringLiteral("Admin"), QStringLiteral("admin"), QVariant(), QStringLiteral("bon"));
    const QStringList leurres{QStringLiteral("compte#%1"), QStringLiteral("compte:%1"), QStringLiteral("saisi:compte:%1"),
                              QStringLiteral("%1")};
    QStringList essais, attendus;
    for (const QString& leurre : leurres)
        for (int i = 0; i < EtatSession::echecsAvantVerrouillage; ++i) {
            essais << leurre.arg(id) + QStringLiteral("\tfaux");
            attendus << QStringLiteral("invalide");
        }
    essais << QStringLiteral("admin\tbon");
    attendus << QStringLiteral("ok");
    EXPECT_EQ(posteAlias(essais), attendus);
    EXPECT_EQ(echecs(id), QStringLiteral("-"));
    // The decoys are counted, and locked, as typed.
    EXPECT_EQ(posteAlias({QStringLiteral("compte:%1\tfaux").arg(id)}), QStringList{QStringLiteral("bloque")});
}

// Rights and status are those of the database, read again after a few seconds,
// for every guarded action; the UI thread keeps the last read.
TEST_F(EtatSessionTest, DroitsEtStatutRelusPendantLaSession)
{
    const qint64 g = groupe(QStringLiteral("Caisse"), QStringLiteral("[\"caisse.operation\"]"));
    const qint64 id = utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), QStringLiteral("bon"), g);
    qint64 maintenant = 1'000'000;
    EtatSession s(base(), [&maintenant] { return maintenant; });
    s.definirCoutHachage(4);
    ASSERT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("ok"));
    // On a worker thread, as screens run services: the right, or the refusal's message.
    const auto surFil = [&](const char* droit) {
        return std::async(std::launch::async, [&] {
                   try {
                       return aLeDroit(s.utilisateurAJour(), QString::fromLatin1(droit)) ? QStringLiteral("oui") : QStringLiteral("non");
                   } catch (const ErreurMetier& e) {
                       return e.message();
                   }
               }).get();
    };
    const auto permissions = [&](const char* json) {
        base().executer(QStringLiteral("UPDATE `groups` SET permissions = :p WHERE id = :g"), {{"p", QString::fromLatin1(json)}, {"g", g}});
    };
    EXPECT_EQ(surFil("caisse.operation"), "oui");
    permissions("[]");
    maintenant += EtatSession::fraicheurDroitsMs - 1;
    EXPECT_EQ(surFil("caisse.operation"), "oui"); // trusted a few seconds
    maintenant += 1;
    EXPECT_EQ(surFil("caisse.operation"), "non");
    EXPECT_FALSE(s.utilisateur()->droits.contains(QStringLiteral("caisse.operation")));

    // Given back: the UI thread does not read, a worker does.
    permissions("[\"caisse.operation\"]");
    maintenant += EtatSession::fraicheurDroitsMs;
    EXPECT_FALSE(aLeDroit(s.utilisateurAJour(), QStringLiteral("caisse.operation")));
    EXPECT_EQ(surFil("caisse.operation"), "oui");

    // Another group, then a deactivated account.
    const qint64 autre = groupe(QStringLiteral("Stock"), QStringLiteral("[\"stock.view\"]"));
    base().executer(QStringLiteral("UPDATE users SET group_id = :g WHERE id = :u"), {{"g", autre}, {"u", id}});
    maintenant += EtatSession::fraicheurDroitsMs;
    EXPECT_EQ(surFil("caisse.operation"), "non");
    EXPECT_EQ(surFil("stock.view"), "oui");
    base().executer(QStringLiteral("UPDATE users SET statut = 'in' WHERE id = :u"), {{"u", id}});
    maintenant += EtatSession::fraicheurDroitsMs;
    EXPECT_EQ(surFil("stock.view"), "Ce compte est désactivé.");
    s.deconnecter();
    s.attendreJournal();
}

// The process-wide guard of every service action: a cashier deactivated
// while logged in is refused his next action.
TEST_F(EtatSessionTest, CompteDesactiveRefuseLActionSuivante)
{
    const qint64 g = groupe(QStringLiteral("Caisse"), QStringLiteral("[\"caisse.operation\"]"));
    const qint64 id = utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), QStringLiteral("bon"), g);
    BaseDonnees::instance().connecter(parametresBase());
    EtatSession& session = EtatSession::instance();
    session.definirCoutHachage(4);
    ASSERT_EQ(essai(session, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("ok"));
    const auto action = [] {
        return std::async(std::launch::async, [] {
                   try {
                       exigerDroit(QStringLiteral("caisse.operation"));
                       return QString();
                   } catch (const ErreurMetier& e) {
                       return e.message();
                   }
               }).get();
    };
    EXPECT_EQ(action(), QString());
    base().executer(QStringLiteral("UPDATE users SET statut = 'in' WHERE id = :u"), {{"u", id}});
    QThread::msleep(EtatSession::fraicheurDroitsMs + 100);
    QSignalSpy changee(&session, &EtatSession::changee);
    EXPECT_EQ(action(), QStringLiteral("Ce compte est désactivé."));
    EXPECT_FALSE(aLeDroitCourant(QStringLiteral("caisse.operation")));
    // The screens go back to the login: the session ends on the UI thread.
    EXPECT_TRUE(changee.wait(5000));
    EXPECT_FALSE(session.utilisateur());
    // Logged out, the account still hears why.
    EXPECT_EQ(action(), QStringLiteral("Ce compte est désactivé."));
    EXPECT_THROW(utilisateurActuel(), ErreurCompteDesactive);
    session.fermerJournalEtAttendre();
    session.definirUtilisateur(std::nullopt);
    session.definirCoutHachage(coutHachageCourant);
    BaseDonnees::instance().deconnecter();
}

// A wrong password on an older, cheaper hash costs what an unknown identifier costs.
TEST_F(EtatSessionTest, MemeCoutPourUnIdentifiantInconnuEtUnMauvaisMotDePasse)
{
    utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), QStringLiteral("bon")); // hashed at cost 4
    EtatSession s(base());
    s.definirCoutHachage(10);
    const auto duree = [&](const char* identifiant) {
        qint64 meilleure = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            base().executer(QStringLiteral("DELETE FROM echecs_connexion"));
            QElapsedTimer chrono;
            chrono.start();
            EXPECT_EQ(essai(s, QString::fromLatin1(identifiant), QStringLiteral("faux")), QStringLiteral("Identifiants invalides."));
            meilleure = std::min(meilleure, chrono.nsecsElapsed());
        }
        return meilleure;
    };
    duree("personne"); // the dummy hash at this cost is made once
    const qint64 inconnu = duree("personne");
    const qint64 mauvais = duree("kone");
    EXPECT_GT(mauvais * 2, inconnu) << mauvais << " ns against " << inconnu << " ns";
    EXPECT_GT(inconnu * 2, mauvais) << mauvais << " ns against " << inconnu << " ns";
}

// The session id's time is the login's, even when the journal queue is held up.
TEST_F(EtatSessionTest, IdentifiantDeSessionAuMomentDeLaConnexion)
{
    const qint64 id = utilisateur(QStringLiteral("Yao"), QStringLiteral("yao"), QVariant(), QStringLiteral("x"));
    EtatSession s(base());
    s.definirCoutHachage(4);
    ASSERT_EQ(essai(s, QStringLiteral("yao"), QStringLiteral("x")), QStringLiteral("ok"));
    s.attendreJournal();
    const QString premiere = colonneJournal(id, "id");

    // Another workstation holds the first row: closing it waits, and so does the next login's row.
    std::promise<void> tenue, relache;
    postesOrdonnesParLeTest("un autre poste tient la ligne du journal pendant que la session se ferme puis se rouvre");
    std::thread autrePoste([&] {
        BaseDonnees autre;
        autre.connecter(parametresBase());
        autre.transaction([&](ConnexionTransaction& cx) {
            cx.executer(QStringLiteral("SELECT id FROM session_journaux WHERE id = :i FOR UPDATE"), {{"i", premiere}});
            tenue.set_value();
            relache.get_future().wait();
        });
        autre.deconnecter();
    });
    tenue.get_future().wait();
    s.deconnecter();
    const auto microsecondes = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    const qint64 avant = microsecondes();
    ASSERT_EQ(essai(s, QStringLiteral("yao"), QStringLiteral("x")), QStringLiteral("ok"));
    const qint64 apres = microsecondes();
    QThread::msleep(100);
    relache.set_value();
    autrePoste.join();
    s.attendreJournal();
    const qint64 moment = colonneJournal(id, "session_id", 1).mid(QStringLiteral("desktop-").size()).toLongLong();
    EXPECT_GE(moment, avant);
    EXPECT_LE(moment, apres);
    s.deconnecter();
    s.attendreJournal();
}

} // namespace

namespace {

// bcrypt reads 72 bytes: a password typed longer than that is a wrong one,
// counted, at the login and at every check of an account's password.
TEST_F(EtatSessionTest, MotDePasseTropLongEstUnEchecCompte)
{
    for (const QString& motDePasse : {QString(72, u'a'), QString(36, QChar(0x00E9))}) {
        SCOPED_TRACE(motDePasse.toStdString());
        base().executer(QStringLiteral("DELETE FROM users"));
        base().executer(QStringLiteral("DELETE FROM echecs_connexion"));
        const qint64 id = utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), motDePasse);
        EtatSession s(base());
        s.definirCoutHachage(4);
        EXPECT_EQ(essai(s, QStringLiteral("kone"), motDePasse + u'x'), QStringLiteral("Identifiants invalides."));
        EXPECT_EQ(echecs(id), "1");
        const auto confirmer = [&](const QString& saisi) {
            try {
                verifierMotDePasseCompte(base(), id, saisi, QStringLiteral("Mot de passe incorrect."));
                return QStringLiteral("ok");
            } catch (const ErreurAuthentification& e) {
                return e.message();
            }
        };
        EXPECT_EQ(confirmer(motDePasse + QStringLiteral("xyz")), QStringLiteral("Mot de passe incorrect."));
        EXPECT_EQ(echecs(id), "2");
        EXPECT_EQ(confirmer(motDePasse), QStringLiteral("ok"));
        EXPECT_EQ(essai(s, QStringLiteral("kone"), motDePasse), QStringLiteral("ok"));
        s.deconnecter();
        s.attendreJournal();
    }
}

} // namespace
