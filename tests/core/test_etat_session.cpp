#include "core/session/etat_session.h"
#include "core/session/mot_de_passe.h"
#include "core/donnees/base_donnees.h"
#include "support/base_test.h"

#include <QSignalSpy>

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
    EXPECT_TRUE(aLeDroit(u, QStringLiteral("rh.view|ventes.view")));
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
    EXPECT_TRUE(aLeDroit(*s.utilisateur(), QStringLiteral("caisse.view")));
    for (const char* id : {"objet", "casse", "seul"}) {
        s.deconnecter();
        ASSERT_EQ(essai(s, QString::fromLatin1(id), QStringLiteral("x")), QStringLiteral("ok")) << id;
        EXPECT_TRUE(s.utilisateur()->droits.isEmpty()) << id;
        EXPECT_FALSE(aLeDroit(*s.utilisateur(), QStringLiteral("caisse.view"))) << id;
    }
    EXPECT_EQ(s.utilisateur()->groupeId, std::nullopt);
    s.attendreJournal();
}

TEST_F(EtatSessionTest, CompteDesactiveNeCompteNiNeVerrouille)
{
    utilisateur(QStringLiteral("Parti"), QStringLiteral("parti"), QVariant(), QStringLiteral("bon"), QVariant(), QStringLiteral("in"));
    EtatSession s(base());
    s.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    EXPECT_EQ(essai(s, QStringLiteral("parti"), QStringLiteral("faux")), QStringLiteral("Identifiants invalides."));
    EXPECT_EQ(s.echecsConnexion(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(essai(s, QStringLiteral("parti"), QStringLiteral("bon")), QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(s.echecsConnexion(), 1);
    EXPECT_FALSE(s.utilisateur());
}

TEST_F(EtatSessionTest, VerrouillageApresCinqEchecs)
{
    utilisateur(QStringLiteral("Kone"), QStringLiteral("kone"), QVariant(), QStringLiteral("bon"));
    qint64 maintenant = 1'000'000;
    EtatSession s(base(), [&maintenant] { return maintenant; });
    s.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    const QString invalide = QStringLiteral("Identifiants invalides.");

    // Four failures, a success, four failures: no lock-out.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("faux")), invalide);
    EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("ok"));
    s.deconnecter();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("faux")), invalide);
    EXPECT_EQ(s.echecsConnexion(), 4);
    // The fifth, with an identifier nobody has, is still answered normally, and locks.
    EXPECT_EQ(essai(s, QStringLiteral("personne"), QStringLiteral("faux")), invalide);
    EXPECT_EQ(s.echecsConnexion(), 0);

    const qint64 debut = maintenant;
    struct Cas { qint64 apresMs; const char* attendu; };
    const Cas cas[] = {
        {0, "Trop de tentatives. Réessayez dans 60 s."},
        {800, "Trop de tentatives. Réessayez dans 60 s."},   // 59.2 s left
        {30'000, "Trop de tentatives. Réessayez dans 30 s."}, // not extended by the attempts above
        {59'001, "Trop de tentatives. Réessayez dans 1 s."},
    };
    for (const Cas& c : cas) {
        maintenant = debut + c.apresMs;
        EXPECT_EQ(essai(s, QStringLiteral("kone"), QStringLiteral("bon")), QString::fromUtf8(c.attendu)) << c.apresMs;
        EXPECT_FALSE(s.utilisateur());
        EXPECT_EQ(s.echecsConnexion(), 0);
    }
    maintenant = debut + 60'000;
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
        EXPECT_EQ(poste2.echecsConnexion(), 2); // this process alone would not lock yet
        EXPECT_EQ(essai(poste2, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("Trop de tentatives. Réessayez dans 60 s."));
    }
    // A restarted program, or a third workstation, is still refused; another identifier is not.
    EtatSession poste3(base());
    poste3.definirCoutHachage(4); // the cost of the test hashes: no re-hash
    const QString refus = essai(poste3, QStringLiteral("kone"), QStringLiteral("bon"));
    EXPECT_TRUE(refus == QStringLiteral("Trop de tentatives. Réessayez dans 60 s.")
                || refus == QStringLiteral("Trop de tentatives. Réessayez dans 59 s.")) << refus.toStdString();
    EXPECT_FALSE(poste3.utilisateur());
    EXPECT_EQ(essai(poste3, QStringLiteral("yao"), QStringLiteral("bon")), QStringLiteral("ok"));
    poste3.deconnecter();

    // Once the lock-out is over, a success clears the count.
    base().executer(QStringLiteral("UPDATE echecs_connexion SET verrouille_jusqua = NOW() - INTERVAL 1 SECOND"));
    EXPECT_EQ(essai(poste3, QStringLiteral("kone"), QStringLiteral("bon")), QStringLiteral("ok"));
    EXPECT_EQ(base().requete(QStringLiteral("SELECT * FROM echecs_connexion WHERE identifiant = 'kone'")).size(), 0);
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
