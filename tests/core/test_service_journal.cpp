/*
 * Exercises the audit trail and the session journal against the test base. The fixture empties
 * their tables and signs in a user holding audit.view, since ServiceJournal's searches, settings
 * and purges read the rights from the process-wide EtatSession. The tests then write through
 * journaliserAudit, ouvrirJournalSession and fermerJournalSession, and read back either the raw
 * rows or what ServiceJournal returns. Much of the work is on failures: which ones stay silent,
 * which ones reach the caller, and what is left in the tables afterwards.
 */
#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/service_journal.h"
#include "support/base_test.h"

#include <QDateTime>
#include <functional>

namespace {

class JournalTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // Plays the caller's own table in the transaction tests. It outlives a test, hence IF NOT
        // EXISTS and the DELETE that follows.
        base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS essai_audit (id INT AUTO_INCREMENT PRIMARY KEY, t TEXT NULL)"));
        for (const char* t : {"DELETE FROM essai_audit", "DELETE FROM audit_logs", "DELETE FROM session_journaux",
                              "DELETE FROM session_journal_settings", "DELETE FROM users"})
            base().executer(QString::fromLatin1(t));
        connecterAvec({QStringLiteral("audit.view")});
    }

    void TearDown() override
    {
        // EtatSession is shared by the whole process: a user left here would still be signed in
        // for the next test.
        EtatSession::instance().definirUtilisateur(std::nullopt);
        TestAvecBase::TearDown();
    }

    // Replaces the signed-in user with one holding exactly `droits`. His id 1 has no row in users,
    // which SetUp has emptied.
    static void connecterAvec(const QStringList& droits)
    {
        UtilisateurConnecte u;
        u.id = 1;
        u.nomGroupe = QStringLiteral("Contrôle");
        for (const QString& d : droits)
            u.droits.insert(d);
        EtatSession::instance().definirUtilisateur(u);
    }

    // `sql` must name its count `n` and return a row, as first() needs a list that is not empty.
    qint64 nombre(const char* sql) { return base().requete(QString::fromLatin1(sql)).first().texte(u"n").toLongLong(); }

    // A session opened `jours` days ago by the database's clock and never closed; 0 means now.
    void sessionAncienne(int jours, qint64 utilisateur = 1)
    {
        base().executer(QStringLiteral("INSERT INTO session_journaux (user_id, session_id, connecte_a, created_at, updated_at) "
                                       "VALUES (:u, 'desktop-1', DATE_SUB(NOW(), INTERVAL :j DAY), NOW(), NOW())"),
                        {{"u", utilisateur}, {"j", jours}});
    }
};

TEST_F(JournalTest, AuditDansLaTransactionDeLAppelant)
{
    base().transaction([](ConnexionTransaction& c) {
        c.executer(QStringLiteral("INSERT INTO essai_audit (t) VALUES ('avant')"));
        // montant is given before libelle, yet the stored JSON has libelle first: the keys come
        // out sorted. No `avant` is given, so donnees_avant stays NULL.
        journaliserAudit(c, QStringLiteral("creation"), QStringLiteral("stock"), utilisateurActuel(),
                         {.typeModele = QStringLiteral("App\\Models\\MouvementTresorerie"), .idModele = 9,
                          .apres = {{"montant", 1500}, {"libelle", QStringLiteral("l'été")}}, .motif = QStringLiteral("essai")});
        journaliserAudit(c, QStringLiteral("vide"), QStringLiteral("stock"), utilisateurActuel());
    });
    const Lignes l = base().requete(QStringLiteral("SELECT * FROM audit_logs ORDER BY id"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].texte(u"auditable_type"), QStringLiteral("App\\Models\\MouvementTresorerie"));
    EXPECT_EQ(l[0].texte(u"auditable_id"), QStringLiteral("9"));
    EXPECT_EQ(l[0].texte(u"user_id"), QStringLiteral("1"));
    EXPECT_TRUE(l[0].estNul(u"donnees_avant"));
    EXPECT_EQ(l[0].texte(u"donnees_apres"), QStringLiteral("{\"libelle\":\"l'été\",\"montant\":1500}"));
    EXPECT_EQ(l[0].texte(u"motif"), QStringLiteral("essai"));
    EXPECT_FALSE(l[0].estNul(u"created_at"));
    // Empty maps are NULL, not "{}".
    EXPECT_TRUE(l[1].estNul(u"donnees_avant"));
    EXPECT_TRUE(l[1].estNul(u"donnees_apres"));
    EXPECT_TRUE(l[1].estNul(u"auditable_type"));

    // Rolled back with the change it records.
    EXPECT_THROW(base().transaction([](ConnexionTransaction& c) {
        journaliserAudit(c, QStringLiteral("annulee"), QStringLiteral("stock"), utilisateurActuel());
        throw ErreurMetier(QStringLiteral("refus"));
    }), ErreurMetier);
    // Still the two rows of the first transaction: "annulee" went with the rollback.
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM audit_logs"), 2);
}

TEST_F(JournalTest, AuditQuiEchoueLaisseLeTravailDeLAppelant)
{
    const QString tropLong(300, u'x'); // module is 255 characters at most
    // The audit row fails between two inserts of the caller. Both inserts must survive and the
    // count, read in the same transaction, must be 2: the failure neither throws nor ends the
    // transaction.
    const qint64 lignes = base().transaction([&](ConnexionTransaction& c) {
        c.executer(QStringLiteral("INSERT INTO essai_audit (t) VALUES ('un')"));
        journaliserAudit(c, QStringLiteral("action"), tropLong, utilisateurActuel());
        c.executer(QStringLiteral("INSERT INTO essai_audit (t) VALUES ('deux')"));
        return c.executer(QStringLiteral("SELECT COUNT(*) AS n FROM essai_audit")).lignes.first().texte(u"n").toLongLong();
    });
    EXPECT_EQ(lignes, 2);
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM essai_audit"), 2);
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM audit_logs"), 0);

    // Outside a transaction too, and without a pool: nothing is thrown.
    journaliserAudit(base(), QStringLiteral("action"), tropLong, utilisateurActuel());
    BaseDonnees fermee;
    EXPECT_NO_THROW(journaliserAudit(fermee, QStringLiteral("a"), QStringLiteral("m"), utilisateurActuel()));
    // A valid entry after the failed ones is written, so the count goes from 0 to 1.
    journaliserAudit(base(), QStringLiteral("hors"), QStringLiteral("m"), utilisateurActuel());
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM audit_logs"), 1);
}

// The counterpart of the previous test: an error that ends the transaction cannot be kept silent,
// or the caller would go on writing as if its earlier work still stood.
TEST_F(JournalTest, AuditRelanceUneErreurQuiTermineLaTransaction)
{
    // Another workstation holds the gap locks of audit_logs (gap locks need
    // REPEATABLE READ): the row waits, then times out.
    ConnexionUnique autre(parametresBase());
    // Set before START TRANSACTION, since the session's level applies to the transactions that
    // begin after it.
    autre.executer(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    autre.executer(QStringLiteral("START TRANSACTION"));
    // audit_logs is empty here, so the range read locks the gap where a new row would go, and
    // another connection's INSERT has to wait.
    autre.executer(QStringLiteral("SELECT id FROM audit_logs WHERE id >= 0 FOR UPDATE"));

    BaseDonnees poste;
    poste.connecter(parametresBase());
    try {
        poste.transaction([](ConnexionTransaction& c) {
            // One second keeps the test short. It is set on a connection of `poste`, a base of its
            // own, so those of base() keep their setting.
            c.executer(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
            c.executer(QStringLiteral("INSERT INTO essai_audit (t) VALUES ('perdu')"));
            journaliserAudit(c, QStringLiteral("action"), QStringLiteral("m"), utilisateurActuel());
            // Reached only if journaliserAudit kept the error to itself.
            ADD_FAILURE() << "l'appelant aurait dû recevoir l'erreur";
        });
        ADD_FAILURE() << "pas d'erreur";
    } catch (const ErreurBaseDonnees& e) {
        EXPECT_TRUE(e.transactionTerminee()) << e.code();
    }
    autre.executer(QStringLiteral("ROLLBACK"));
    poste.deconnecter();
    // The caller's row "perdu" is gone too, not only the audit row.
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM essai_audit"), 0);
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM audit_logs"), 0);
}

TEST_F(JournalTest, OuvertureFermetureEtPurgeAutomatique)
{
    sessionAncienne(3);
    sessionAncienne(0);
    // No settings row yet: created with the column defaults (no purge).
    const qint64 id = ouvrirJournalSession(base(), 5);
    ASSERT_GT(id, 0);
    // The two old sessions and the new one: with the default settings, opening a session purges
    // nothing.
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM session_journaux"), 3);
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM session_journal_settings"), 1);

    base().executer(QStringLiteral("UPDATE session_journal_settings SET purge_automatique = 1, purge_apres_jours = 0"));
    const qint64 id2 = ouvrirJournalSession(base(), 5); // 0 days counts as 1
    // Three rows, plus the new one, minus the one three days old. Were 0 days taken literally, the
    // other earlier sessions could go as well.
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM session_journaux"), 3);

    fermerJournalSession(base(), id);
    const Lignes l = base().requete(QStringLiteral("SELECT * FROM session_journaux WHERE id IN (:a, :b) ORDER BY id"), {{"a", id}, {"b", id2}});
    ASSERT_EQ(l.size(), 2);
    EXPECT_FALSE(l[0].estNul(u"deconnecte_a"));
    // The bound of 1 allows for a clock that passes to the next second between opening and
    // closing. A NULL would also read as 0 here, hence the separate check that the column is
    // filled.
    EXPECT_LE(l[0].texte(u"duree_secondes").toInt(), 1);
    EXPECT_FALSE(l[0].estNul(u"duree_secondes"));
    EXPECT_TRUE(l[0].estNul(u"ip_address"));
    EXPECT_TRUE(l[1].estNul(u"deconnecte_a"));

    BaseDonnees fermee;
    // Without a connection the journal gives 0, which is no session's id, and does not throw: a
    // login does not fail for its journal.
    EXPECT_EQ(ouvrirJournalSession(fermee, 5), 0);
    EXPECT_NO_THROW(fermerJournalSession(fermee, id2));
}

TEST_F(JournalTest, ReglagesPurgeEtVidage)
{
    ServiceJournal service(base());
    const ReglagesJournalSession defaut = service.lireReglages();
    EXPECT_FALSE(defaut.purgeAutomatique);
    EXPECT_EQ(defaut.purgeApresJours, 90);

    // One below the range 1 to 3650, one above it, and no number at all; the failure message shows
    // the last as -1.
    for (std::optional<qint64> jours : {std::optional<qint64>(0), std::optional<qint64>(3651), std::optional<qint64>()}) {
        try {
            service.enregistrerReglages(true, jours);
            ADD_FAILURE() << jours.value_or(-1);
        } catch (const ErreurMetier& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Le nombre de jours doit être un entier compris entre 1 et 3650."));
        }
    }
    EXPECT_EQ(service.enregistrerReglages(true, 3650), QStringLiteral("Réglages du journal session enregistrés."));
    EXPECT_TRUE(service.lireReglages().purgeAutomatique);
    EXPECT_EQ(service.lireReglages().purgeApresJours, 3650);

    sessionAncienne(3);
    sessionAncienne(2);
    sessionAncienne(0);
    // Saves the lower bound, 1, and turns the automatic purge off, so that the purge below runs
    // with the switch off.
    EXPECT_EQ(service.enregistrerReglages(false, 1), QStringLiteral("Réglages du journal session enregistrés."));
    // Written straight to the table, because enregistrerReglages refuses 0. Of the sessions aged
    // 3, 2 and 0 days, the purge then takes two and leaves one for viderJournalSession.
    base().executer(QStringLiteral("UPDATE session_journal_settings SET purge_apres_jours = 0"));
    // The manual purge runs whatever the switch says; 0 days counts as 1.
    EXPECT_EQ(service.purgerJournalSession(), QStringLiteral("Purge effectuée : 2 entrée(s) de plus de 1 jour(s) supprimée(s)."));
    EXPECT_EQ(service.viderJournalSession(), QStringLiteral("Journal vidé : 1 entrée(s) supprimée(s)."));
}

TEST_F(JournalTest, RechercheAuditEtSessions)
{
    const qint64 awa = base().transaction([](ConnexionTransaction& c) {
        return c.executer(QStringLiteral("INSERT INTO users (name, created_at, updated_at) VALUES ('Awa', NOW(), NOW())")).dernierIdInsere;
    });
    // Written by Awa, then by an account that no longer exists.
    const auto auteur = [](qint64 id) {
        UtilisateurConnecte u;
        u.id = id;
        EtatSession::instance().definirUtilisateur(u);
        return utilisateurActuel();
    };
    base().transaction([&](ConnexionTransaction& c) {
        journaliserAudit(c, QStringLiteral("creation"), QStringLiteral("stock"), auteur(awa),
                         {.typeModele = QStringLiteral("App\\Models\\Produit"), .idModele = 3, .avant = {{"prix", 10}}});
        journaliserAudit(c, QStringLiteral("suppression"), QStringLiteral("rh"), auteur(999), {.typeModele = QStringLiteral("ventes")});
    });
    // The last author signed in has no rights, and the searches need audit.view.
    connecterAvec({QStringLiteral("audit.view")});
    base().executer(QStringLiteral("UPDATE audit_logs SET created_at = '2026-03-04 10:11:12.345' WHERE module = 'stock'"));

    ServiceJournal service(base());
    const ResultatRechercheAudit tout = service.rechercherAudit();
    ASSERT_EQ(tout.entrees.size(), 2);
    EXPECT_EQ(tout.entrees[0].module, QStringLiteral("rh")); // newest first
    // A subject with a type but no id keeps its "#" with nothing after it. Below,
    // "App\Models\Produit" with id 3 is cut to its last part, "Produit #3".
    EXPECT_EQ(tout.entrees[0].sujet, QStringLiteral("ventes #"));
    EXPECT_EQ(tout.entrees[0].utilisateur, QString());
    EXPECT_EQ(tout.entrees[1].date, QStringLiteral("2026-03-04 10:11:12"));
    EXPECT_EQ(tout.entrees[1].sujet, QStringLiteral("Produit #3"));
    EXPECT_EQ(tout.entrees[1].utilisateur, QStringLiteral("Awa"));
    EXPECT_EQ(tout.entrees[1].avant, QStringLiteral("prix : 10"));
    EXPECT_EQ(tout.modules, (QStringList{"rh", "stock"}));
    EXPECT_EQ(tout.actions, (QStringList{"creation", "suppression"}));
    // Account 999 has no row in users, so it is not offered as a filter, though searching by its
    // id still finds its entry.
    ASSERT_EQ(tout.utilisateurs.size(), 1);
    EXPECT_EQ(tout.utilisateurs[0], (PaireIdLibelle{awa, QStringLiteral("Awa")}));

    EXPECT_EQ(service.rechercherAudit({.module = QStringLiteral("stock")}).entrees.size(), 1);
    EXPECT_EQ(service.rechercherAudit({.idUtilisateur = 999}).entrees.size(), 1);
    // The last day is included whole: with both bounds on 4 March, the entry of 10:11 is found.
    EXPECT_EQ(service.rechercherAudit({.premierJour = QStringLiteral("2026-03-04"), .dernierJour = QStringLiteral("2026-03-04")}).entrees.size(), 1);
    // The quotes are part of the value compared: no action has that name, so nothing is found.
    EXPECT_EQ(service.rechercherAudit({.action = QStringLiteral("x' OR '1'='1")}).entrees.size(), 0);
    EXPECT_EQ(service.rechercherAudit({.limite = 1}).entrees.size(), 1);

    const qint64 id = ouvrirJournalSession(base(), awa);
    ouvrirJournalSession(base(), 12345);
    fermerJournalSession(base(), id);
    const QList<EntreeJournalSession> sessions = service.rechercherSessions();
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions[0].utilisateur, QString()); // user gone
    EXPECT_FALSE(sessions[0].deconnecteA);
    EXPECT_EQ(sessions[1].utilisateur, QStringLiteral("Awa"));
    // 19 characters is the length of "yyyy-MM-dd HH:mm:ss", the format parsed below.
    EXPECT_EQ(sessions[1].connecteA.size(), 19);
    EXPECT_TRUE(sessions[1].deconnecteA);
    ASSERT_TRUE(sessions[1].dureeSecondes);
    // The duration is the time between the two stamps, however long the machine took.
    const QDateTime debut = QDateTime::fromString(sessions[1].connecteA, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime fin = QDateTime::fromString(*sessions[1].deconnecteA, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(debut.isValid() && fin.isValid()) << sessions[1].connecteA.toStdString();
    EXPECT_EQ(*sessions[1].dureeSecondes, debut.secsTo(fin));
    EXPECT_EQ(service.rechercherSessions({}, {}, awa).size(), 1);
}

TEST(FormaterValeursAudit, Cas)
{
    struct Cas { std::optional<QString> json; const char* attendu; };
    // An object gives one "key : value" line per key, sorted, with nested values left as compact
    // JSON. An array stays on one line, and 12.50 keeps its final zero. Text that is not JSON
    // comes back unchanged; no value, an empty text and {} give nothing.
    const Cas cas[] = {
        {std::nullopt, ""},
        {QString(""), ""},
        {QStringLiteral("{\"z\": 1, \"a\": \"deux\", \"o\": {\"x\": [1, 2]}, \"n\": null}"), "z : 1\na : deux\no : {\"x\":[1,2]}\nn : null"},
        {QStringLiteral("[1, \"a\"]"), "[1,\"a\"]"},
        {QStringLiteral("12.50"), "12.50"},
        {QStringLiteral("pas du json {"), "pas du json {"},
        {QStringLiteral("{}"), ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(formaterValeursAudit(c.json), QString::fromUtf8(c.attendu)) << c.json.value_or("<null>").toStdString();
}

} // namespace

TEST_F(JournalTest, ChaqueRechercheEtPurgeExigeLeDroit)
{
    // One row in each journal, the session old enough for a one-day purge, so that a refused
    // action that still did its work would show in the final counts.
    sessionAncienne(5);
    base().executer(QStringLiteral("INSERT INTO audit_logs (module, action, created_at) VALUES ('stock', 'creation', NOW())"));
    const QString horsDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");
    ServiceJournal service(base());
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"rechercherAudit", [&] { service.rechercherAudit(); }},
        {"rechercherSessions", [&] { service.rechercherSessions(); }},
        {"enregistrerReglages", [&] { service.enregistrerReglages(true, 1); }},
        {"purgerJournalSession", [&] { service.purgerJournalSession(); }},
        {"viderJournalSession", [&] { service.viderJournalSession(); }},
    };
    // First a user with other rights, then nobody signed in: both get the same message.
    for (const bool connecte : {true, false}) {
        if (connecte)
            connecterAvec({QStringLiteral("users.view"), QStringLiteral("system.sync")});
        else
            EtatSession::instance().definirUtilisateur(std::nullopt);
        for (const auto& [nom, action] : actions) {
            try {
                action();
                ADD_FAILURE() << nom << " accepté";
            } catch (const ErreurMetier& e) {
                EXPECT_EQ(e.message(), horsDroit) << nom;
            }
        }
    }
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM session_journaux"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) AS n FROM audit_logs"), 1);
}
