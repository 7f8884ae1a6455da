/*
 * Runs the user-account service against a database and checks its answers: success messages,
 * refusals, and the rows left behind. Database tests create groups and accounts through the
 * fixture's helpers, log somebody in with chosen rights, then call the service, which follows the
 * latest login. Most calls go through resultat, which yields either the returned text or the
 * refusal's message, so success and failure compare as plain strings. Several tests are tables of
 * cases whose order matters, since a deletion or creation in one row changes what the next one
 * meets. Two tests run two participants at once to check that concurrent writes leave a consistent
 * state.
 */
#include "admin/services/service_groupes.h"
#include "admin/services/service_utilisateurs.h"
#include "admin/services/droits_administration.h"
#include "base_administration_test.h"

#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <thread>

namespace {

const QString alphabetTemporaire = QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
// These refusals are compared character for character with the service's messages, so rewording
// one in the service means changing it here too.
const QString horsDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");
const QString reserveAdmin = QStringLiteral("Seul un administrateur système peut modifier ce compte.");
const QString attributionAdmin = QStringLiteral("Seul un administrateur système peut attribuer ce groupe.");

// Builds an input that passes validation, so a test changes just the field it is about. The e-mail
// derives from the user name, which keeps two different names from colliding on the e-mail as
// well. The default group 0 passes validerSaisie but is refused by creer as an invalid group.
SaisieUtilisateur saisie(const QString& username, qint64 groupe = 0)
{
    SaisieUtilisateur s;
    s.username = username;
    s.email = username + QStringLiteral("@societe.ci");
    s.name = QStringLiteral("Traoré");
    s.prenom = QStringLiteral("Issa");
    s.password = QStringLiteral("secret");
    s.groupId = groupe;
    return s;
}

// Carries the id and nothing else, as a screen's row with stale or missing details would. A
// refusal obtained with it must therefore rest on what the service reads from the database.
LigneUtilisateur ligne(qint64 id)
{
    LigneUtilisateur l;
    l.id = id;
    return l;
}

// The service is built once per test, before anybody logs in, and still obeys each later connecter
// or connecterAvec. A test can thus change users midway and keep the same object.
class ServiceUtilisateursTest : public BaseAdministrationTest {
protected:
    // The 4 is the bcrypt cost, visible as the 04 in the expected prefix $2y$04$. Each extra unit
    // doubles the hashing time, so a low cost keeps these tests quick.
    ServiceUtilisateurs service{base(), 4};

    // A system administrator in the group SYSTEME, logged in.
    UtilisateurConnecte connecterAdministrateur()
    {
        // Reuses a group SYSTEME the test has already made, so that no second one skews lists and
        // counts. The account also gets the profile SupperAdmin, which makes it an administrator
        // by itself.
        const Lignes l = base().requete(QStringLiteral("SELECT id FROM `groups` WHERE name = 'SYSTEME' AND deleted_at IS NULL"));
        const qint64 g = l.isEmpty() ? groupe(QStringLiteral("SYSTEME"), QStringLiteral("[\"system.all\"]")) : l.first().texte(u"id").toLongLong();
        return connecter(compte(QStringLiteral("admin"), g, QStringLiteral("SupperAdmin")));
    }

    // Keeps the order of the page, which the paging test relies on; tests that care only about
    // membership sort the result. A NULL user name shows up as <null> instead of vanishing.
    QStringList identifiants(const PageUtilisateurs& p)
    {
        QStringList r;
        for (const LigneUtilisateur& l : p.lignes)
            r << l.username.value_or(QStringLiteral("<null>"));
        return r;
    }
};

// An account put into a group being deleted, on any node: the account or the deletion is refused, never an
// account in a deleted group.
TEST_F(ServiceUtilisateursTest, CompteDansUnGroupeSupprime)
{
    // One login serves both participants, so it holds the right to create accounts and the right
    // to delete groups. With either missing, one side would be refused for lack of rights and the
    // race would prove nothing.
    connecterAvec({QStringLiteral("users.create"), QStringLiteral("groups.delete")});
    const qint64 g0 = groupe(QStringLiteral("Témoin"));
    ServiceUtilisateurs(base(), 4).creer(saisie(QStringLiteral("temoin"), g0));
    // Creating an account in a group must leave exactly one row in gardes under that group's id.
    // It is checked first, without concurrency, so a failure here is not mistaken for a timing
    // effect.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM gardes WHERE portee = 'groups' AND cle = :g"), {{"g", g0}})
                  .first()
                  .texte(u"n"),
              "1");
    // Which side wins a round is left to chance, hence several rounds. Each has its own group and
    // user name, so the outcome of one cannot influence the next.
    for (int tour = 0; tour < 6; ++tour) {
        const qint64 g = groupe(QStringLiteral("Tour %1").arg(tour));
        const QString nom = QStringLiteral("course%1").arg(tour);
        LigneGroupe cible;
        cible.id = g;
        // Each participant gets its own database object and its index. The returned list holds one
        // text per participant: the refusal's message, or an empty text when it succeeded.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceGroupes(b).supprimer(cible);
            else
                ServiceUtilisateurs(b, 4).creer(saisie(nom, g));
        });
        // Deleting a group only fills deleted_at; the row stays, so the test looks for that mark
        // and not for a missing row.
        const bool supprime = !base().requete(QStringLiteral("SELECT id FROM `groups` WHERE id = :g AND deleted_at IS NOT NULL"), {{"g", g}})
                                   .isEmpty();
        const bool compte = !base().requete(QStringLiteral("SELECT id FROM users WHERE group_id = :g"), {{"g", g}}).isEmpty();
        // Exactly one of the two must hold. Both true would be an account in a deleted group; both
        // false would mean that the two operations refused each other.
        EXPECT_NE(supprime, compte) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // Picks the loser's message. If the group was deleted, the loser is participant 1, the
        // creation, and its group is invalid; otherwise it is participant 0, the deletion, stopped
        // by the new account.
        EXPECT_EQ(r.at(supprime ? 1 : 0), supprime ? QStringLiteral("Le groupe choisi est invalide.")
                                                    : QStringLiteral("Ce groupe contient des utilisateurs : supprimez-les ou changez "
                                                                     "leur groupe d'abord."))
            << "tour " << tour;
    }
}

} // namespace

// ------------------------------------------------------------ input checks

TEST(SaisieUtilisateurTest, RefusDansLOrdre)
{
    // One change to a valid input and the answer expected. The flag creation selects the rules:
    // the password is checked on creation only, the status on update only, and lengths in both.
    struct Cas {
        const char* nom;
        std::function<void(SaisieUtilisateur&)> changer;
        bool creation;
        QString attendu;
    };
    const QString ok = QStringLiteral("ok");
    // Some cases break two fields to fix the order of checks: a blank user name with the e-mail
    // "x" must report the user name. Names and passwords count characters, not UTF-16 units: two
    // emojis take four units but count as 2, and 255 emojis are accepted. The password's upper
    // limit is in UTF-8 bytes, as bcrypt reads no more than 72: 36 "é" make 72 and pass, one more
    // "x" makes 73 and fails. The long e-mail is 251 + 5 = 256 characters.
    const Cas cas[] = {
        {"valide", [](SaisieUtilisateur&) {}, true, ok},
        {"identifiant blanc", [](SaisieUtilisateur& s) { s.username = "   "; s.email = "x"; }, true, "L'identifiant est obligatoire."},
        {"nom vide", [](SaisieUtilisateur& s) { s.name = ""; s.prenom = ""; }, true, "Le nom est obligatoire."},
        {"prénom vide", [](SaisieUtilisateur& s) { s.prenom = " "; }, true, "Le prénom est obligatoire."},
        {"e-mail sans point après @", [](SaisieUtilisateur& s) { s.email = "awa@societe"; }, true, "L'adresse e-mail n'est pas valide."},
        {"e-mail à deux @", [](SaisieUtilisateur& s) { s.email = "a@b@c.ci"; }, true, "L'adresse e-mail n'est pas valide."},
        {"e-mail avec blanc dedans", [](SaisieUtilisateur& s) { s.email = "a b@c.ci"; }, true, "L'adresse e-mail n'est pas valide."},
        {"e-mail sur deux lignes", [](SaisieUtilisateur& s) { s.email = "a@b.ci\nc@d.ci"; }, true, "L'adresse e-mail n'est pas valide."},
        {"e-mail entouré de blancs", [](SaisieUtilisateur& s) { s.email = "  awa@societe.ci \n"; }, true, ok},
        {"mot de passe de 3", [](SaisieUtilisateur& s) { s.password = "abc"; }, true, "Le mot de passe doit contenir au moins 4 caractères."},
        {"mot de passe de 4 blancs", [](SaisieUtilisateur& s) { s.password = "    "; }, true, ok},
        {"2 émojis font 2 caractères", [](SaisieUtilisateur& s) { s.password = "😀😀"; }, true,
         "Le mot de passe doit contenir au moins 4 caractères."},
        {"mot de passe ignoré en modification", [](SaisieUtilisateur& s) { s.password = ""; }, false, ok},
        {"statut inconnu en modification", [](SaisieUtilisateur& s) { s.statut = "actif"; }, false, "Statut invalide."},
        {"statut ignoré en création", [](SaisieUtilisateur& s) { s.statut = "actif"; }, true, ok},
        {"nom de 255", [](SaisieUtilisateur& s) { s.name = QString(255, u'é'); }, true, ok},
        {"nom de 255 émojis", [](SaisieUtilisateur& s) { s.name = QString("😀").repeated(255); }, true, ok},
        {"nom de 256", [](SaisieUtilisateur& s) { s.name = QString(256, u'a'); }, true, "Le nom est trop long (255 caractères maximum)."},
        {"prénom de 2001", [](SaisieUtilisateur& s) { s.prenom = QString(2001, u'a'); }, false,
         "Le prénom est trop long (255 caractères maximum)."},
        {"identifiant de 2001", [](SaisieUtilisateur& s) { s.username = QString(2001, u'x'); }, true,
         "L'identifiant est trop long (255 caractères maximum)."},
        {"e-mail de 256", [](SaisieUtilisateur& s) { s.email = QString(251, u'a') + "@b.ci"; }, true,
         "L'e-mail est trop long (255 caractères maximum)."},
        {"téléphone de 2001", [](SaisieUtilisateur& s) { s.telephone = QString(2001, u'1'); }, true,
         "Le téléphone est trop long (255 caractères maximum)."},
        {"mot de passe de 72 octets", [](SaisieUtilisateur& s) { s.password = QString(36, u'é'); }, true, ok},
        {"mot de passe de 73 octets", [](SaisieUtilisateur& s) { s.password = QString(36, u'é') + "x"; }, true,
         "Le mot de passe est trop long (72 caractères maximum)."},
        {"mot de passe avec un caractère nul", [](SaisieUtilisateur& s) { s.password = QStringLiteral("abcd") + QChar(0) + "efgh"; },
         true, "Le mot de passe ne peut pas contenir de caractère nul."},
    };
    for (const Cas& c : cas) {
        // A fresh valid input for each case, so a change never carries over into the next one.
        SaisieUtilisateur s = saisie(QStringLiteral("issa"));
        c.changer(s);
        // validerSaisie returns nothing of use here and reports a refusal by throwing; the lambda
        // reaches "ok" only when the input is accepted.
        EXPECT_EQ(resultat([&] { ServiceUtilisateurs::validerSaisie(s, c.creation); return ok; }), c.attendu) << c.nom;
    }
}

// Checks the generator by its output alone: fixed length, no character outside the alphabet, no
// character of it left out, and no repeated password.
TEST(MotDePasseTemporaireTest, LongueurEtAlphabetSurDeNombreuxTirages)
{
    // 2000 draws of 12 give 24000 characters. With even draws over 57 characters, the chance of
    // one never appearing is negligible, as is that of a repeat among about 10 to the power 21
    // passwords. A failure below therefore points to the generator and not to bad luck.
    QSet<QChar> vus;
    QSet<QString> tirages;
    for (int i = 0; i < 2000; ++i) {
        const QString m = genererMotDePasseTemporaire();
        // Stops at the first bad password, where an EXPECT could repeat the same failure thousands
        // of times.
        ASSERT_EQ(m.size(), 12) << m.toStdString();
        for (const QChar c : m) {
            ASSERT_TRUE(alphabetTemporaire.contains(c)) << m.toStdString();
            vus.insert(c);
        }
        tirages.insert(m);
    }
    EXPECT_EQ(vus.size(), 57); // every letter of the alphabet comes out, and only those
    EXPECT_EQ(tirages.size(), 2000);
    // These five are easily mistaken for one another when a password is read out or copied by
    // hand.
    for (const QChar exclu : QStringLiteral("lIO01"))
        EXPECT_FALSE(vus.contains(exclu)) << QString(exclu).toStdString();
}

// ------------------------------------------------------------ listing

TEST_F(ServiceUtilisateursTest, ListeSansLesComptesProtegesPourUnNonAdministrateur)
{
    // One account for each way of being protected or merely looking so. The profile SupperAdmin
    // protects super despite its ordinary group, and the group SYSTEME protects dans_systeme
    // despite its lack of a profile.
    const qint64 systeme = groupe(QStringLiteral("SYSTEME"));
    const qint64 court = groupe(QStringLiteral("SYS"));
    const qint64 admins = groupe(QStringLiteral("Administrateurs système"));
    const qint64 caisse = groupe(QStringLiteral("Caisse"));
    const qint64 ancien = groupe(QStringLiteral("Ancien SYSTEME"), QStringLiteral("[]"), true); // deleted: counts as no group
    compte(QStringLiteral("super"), caisse, QStringLiteral("SupperAdmin"));
    compte(QStringLiteral("dans_systeme"), systeme);
    compte(QStringLiteral("dans_sys"), court);
    compte(QStringLiteral("dans_admins"), admins);
    // An empty profile, unlike NULL, is a real value in the column; it must not count as an
    // administrator's or drop the row from the list.
    compte(QStringLiteral("profil_vide"), caisse, QStringLiteral(""));
    compte(QStringLiteral("sans_groupe"));
    compte(QStringLiteral("groupe_supprime"), ancien);
    connecterAvec({QStringLiteral("users.view")});

    PageUtilisateurs p = service.listerPage(0, QString());
    QStringList ids = identifiants(p);
    ids.sort();
    // Only the group SYSTEME is protected: look-alike names are ordinary groups.
    EXPECT_EQ(ids, (QStringList{"dans_admins", "dans_sys", "gestionnaire", "groupe_supprime", "profil_vide", "sans_groupe"}));
    // The total must leave out the hidden accounts too: 7 created above plus the logged-in
    // gestionnaire make 8, less super and dans_systeme. Otherwise it would disagree with the rows
    // and reveal that hidden accounts exist.
    EXPECT_EQ(p.total, 6);
    for (const LigneUtilisateur& l : p.lignes) {
        EXPECT_FALSE(l.estProtege());
        if (l.username == QStringLiteral("groupe_supprime")) {
            // The row keeps the id of its deleted group but shows no group name. The account must
            // stay in the list all the same, so a deleted group may not filter out its members.
            EXPECT_FALSE(l.groupe_nom.has_value());
            EXPECT_EQ(l.group_id, ancien);
        }
    }

    connecterAdministrateur();
    p = service.listerPage(0, QString());
    // The 8 accounts from before plus admin, which was created by this login. Nothing is hidden
    // from an administrator.
    EXPECT_EQ(p.total, 9);
    int proteges = 0;
    for (const LigneUtilisateur& l : p.lignes)
        proteges += l.estProtege();
    EXPECT_EQ(proteges, 3); // super, the member of SYSTEME, admin
}

TEST_F(ServiceUtilisateursTest, RechercheTrimeeDansCinqColonnesEtTexteLitteral)
{
    // The accounts are built so that each search can hit through one particular column. The first
    // name is left to the helper's default, Awa, and is therefore shared by all of them,
    // gestionnaire included.
    const qint64 compta = groupe(QStringLiteral("Comptabilité"));
    compte(QStringLiteral("a1"), QVariant(), QVariant(), "ac", QStringLiteral("Bamba"));
    compte(QStringLiteral("bamba_k"), QVariant(), QVariant(), "ac", QStringLiteral("Yao"));
    compte(QStringLiteral("a3"), compta, QVariant(), "ac", QStringLiteral("Kouadio"));
    compte(QStringLiteral("a4"), QVariant(), QVariant(), "ac", QStringLiteral("50% remise"));
    compte(QStringLiteral("a5"), QVariant(), QVariant(), "ac", QStringLiteral("C:\\chemin"));
    // The quote and the :x, which looks like a named placeholder, would break a query that pasted
    // the search text into its SQL.
    compte(QStringLiteral("a6"), QVariant(), QVariant(), "ac", QStringLiteral("O'Brien :x"));
    base().executer(QStringLiteral("UPDATE users SET email = 'contact@bamba.ci' WHERE username = 'a5'"));
    connecterAvec({QStringLiteral("users.view")}, QStringLiteral("Lecteurs"));

    // Expected names are in sorted order, since the results are sorted before comparing. In LIKE,
    // % and _ are wildcards and the backslash is the escape character: unescaped, "%" would return
    // all seven accounts instead of a4 alone. A search made of blanks is trimmed to nothing and
    // means no filter.
    const std::pair<QString, QStringList> cas[] = {
        {"  bamba  ", {"a1", "a5", "bamba_k"}},   // name, e-mail, user name
        {"comptab", {"a3"}},                      // group name
        {"AWA", {"a1", "a3", "a4", "a5", "a6", "bamba_k", "gestionnaire"}}, // first name, any case
        {"%", {"a4"}},
        {"_", {"bamba_k"}},
        {"\\", {"a5"}},
        {"O'Brien :x", {"a6"}},
        {"   ", {"a1", "a3", "a4", "a5", "a6", "bamba_k", "gestionnaire"}},
        {"introuvable", {}},
    };
    for (const auto& [texte, attendus] : cas) {
        const PageUtilisateurs p = service.listerPage(0, texte);
        QStringList ids = identifiants(p);
        ids.sort();
        EXPECT_EQ(ids, attendus) << texte.toStdString();
        // The total follows the search as well, so the number of pages matches the filtered list.
        EXPECT_EQ(p.total, attendus.size()) << texte.toStdString();
    }
}

TEST_F(ServiceUtilisateursTest, PagesDeVingtLesPlusRecentsDAbord)
{
    // Zero-padded names u01 to u45, each created one minute after the one before. Distinct times
    // make the order certain; accounts created within the same second could otherwise come out in
    // either order.
    for (int i = 1; i <= 45; ++i) {
        const qint64 id = compte(QStringLiteral("u%1").arg(i, 2, 10, QLatin1Char('0')));
        base().executer(QStringLiteral("UPDATE users SET created_at = DATE_ADD('2024-01-01', INTERVAL :i MINUTE) WHERE id = :id"),
                        {{"i", i}, {"id", id}});
    }
    connecterAdministrateur(); // created now: the newest
    const PageUtilisateurs p0 = service.listerPage(0, QString());
    EXPECT_EQ(p0.total, 46);
    // Later lines read the first two rows, so a short page must stop the test here.
    ASSERT_EQ(p0.lignes.size(), 20);
    EXPECT_EQ(p0.lignes.first().username, QStringLiteral("admin"));
    EXPECT_EQ(p0.lignes.at(1).username, QStringLiteral("u45"));
    // Pages count from 0. Page 0 holds admin and u45 to u27, page 1 holds u26 to u07, and page 2
    // holds the 6 that remain.
    const PageUtilisateurs p2 = service.listerPage(2, QString());
    EXPECT_EQ(identifiants(p2), (QStringList{"u06", "u05", "u04", "u03", "u02", "u01"})); // rows 41 to 46
    // A page past the end is empty and not an error, as can happen when rows vanish while somebody
    // is paging.
    EXPECT_TRUE(service.listerPage(3, QString()).lignes.isEmpty());
    // A negative page number gives the first page instead of reaching the query as a negative
    // offset.
    EXPECT_EQ(service.listerPage(-1, QString()).lignes.first().username, QStringLiteral("admin"));
}

// Tries each operation without the right it needs and expects the same refusal everywhere, so that
// a caller learns nothing about the account concerned.
TEST_F(ServiceUtilisateursTest, ChaqueOperationExigeSonDroit)
{
    const qint64 autre = compte(QStringLiteral("autre"));
    const qint64 caisse = groupe(QStringLiteral("Caisse"));
    // Each operation is paired with its right; a bar separates rights of which either would do, so
    // both must be missing for a refusal. The arguments are otherwise plausible, which leaves the
    // missing right as the reason to refuse.
    const QList<std::pair<const char*, std::function<QString()>>> operations = {
        {"users.view", [&] { service.listerPage(0, {}); return QStringLiteral("ok"); }},
        {"users.delete", [&] { return service.supprimer(ligne(autre)); }},
        {"users.reinitiliser_mdp", [&] { service.reinitialiserMotDePasse(ligne(autre)); return QStringLiteral("ok"); }},
        {"users.create", [&] { return service.creer(saisie("nouveau", caisse)); }},
        {"users.edit", [&] { return service.modifier(ligne(autre), saisie("autre", caisse)); }},
        {"users.create|users.edit", [&] { service.listerChoixGroupes(); return QStringLiteral("ok"); }},
    };
    // Nobody logged in, then somebody holding every right but the one asked for.
    for (const auto& [droit, f] : operations)
        EXPECT_EQ(resultat(f), horsDroit) << droit;
    // These keys must match the service's spelling exactly, users.reinitiliser_mdp included.
    QStringList tous = {"users.view", "users.delete", "users.reinitiliser_mdp", "users.create", "users.edit"};
    for (const auto& [droit, f] : operations) {
        QStringList droits = tous;
        // Removes each alternative: for "users.create|users.edit" three of the five rights remain.
        for (const QString& d : QString::fromLatin1(droit).split(u'|'))
            droits.removeAll(d);
        // connecterAvec creates the account gestionnaire and its group Gestionnaires anew at each
        // call, so those of the previous round must go first. In the first round there is nothing
        // to delete.
        base().executer(QStringLiteral("DELETE FROM users WHERE username = 'gestionnaire'"));
        base().executer(QStringLiteral("DELETE FROM `groups` WHERE name = 'Gestionnaires'"));
        connecterAvec(droits);
        EXPECT_EQ(resultat(f), horsDroit) << droit;
    }
    // The account is still there after the refused deletions, among them one asked for by a user
    // who held every other right in the list.
    EXPECT_EQ(colonne("users", autre, "username"), "autre");
}

// ------------------------------------------------------------ delete

TEST_F(ServiceUtilisateursTest, SuppressionCasEtOrdreDesRefus)
{
    // One account per reason to refuse, plus two that may go. Each has a single obstacle, so the
    // message tells which check answered.
    const qint64 systeme = groupe(QStringLiteral("SYSTEME"));
    const qint64 super = compte(QStringLiteral("super"), QVariant(), QStringLiteral("SupperAdmin"));
    const qint64 membre = compte(QStringLiteral("membre"), systeme);
    const qint64 actif = compte(QStringLiteral("actif"));
    const qint64 ancien = compte(QStringLiteral("ancien"));
    const qint64 vendeur = compte(QStringLiteral("vendeur"));
    // An inactive account, with status "in", can be deleted like an active one.
    const qint64 simple = compte(QStringLiteral("simple"), QVariant(), QVariant(), QStringLiteral("in"));
    // Only a live movement counts as history: actif has one and is kept, while ancien has just a
    // soft-deleted one and may go.
    base().executer(QStringLiteral("INSERT INTO mouvements (user_id, deleted_at) VALUES (:a, NULL), (:b, NOW())"), {{"a", actif}, {"b", ancien}});
    // A seller's sales and till sessions name him; no foreign key says so.
    base().executer(QStringLiteral("INSERT INTO ventes (user_id) VALUES (:v)"), {{"v", vendeur}});
    base().executer(QStringLiteral("INSERT INTO sessionventes (user_id) VALUES (:v)"), {{"v", vendeur}});
    // An inventory mandate's validator: a column whose name does not say the table, declared by the schema.
    const qint64 valideur = compte(QStringLiteral("valideur"));
    base().executer(QStringLiteral("INSERT INTO mandats_inventaire (valideur_user_id) VALUES (:v)"), {{"v", valideur}});
    const UtilisateurConnecte moi = connecterAvec({QStringLiteral("users.delete")});

    LigneUtilisateur maquille = ligne(super); // the screen's copy says nothing of the profile
    // Run in this order against the same rows. The account simple appears twice on purpose: the
    // first call removes it, and the second must say that it is gone instead of reporting success
    // again.
    const std::pair<LigneUtilisateur, QString> cas[] = {
        {ligne(moi.id), "Vous ne pouvez pas supprimer votre propre compte."},
        {maquille, reserveAdmin},
        {ligne(membre), reserveAdmin},
        {ligne(actif), "Impossible de supprimer cet utilisateur : il a un historique d'activités."},
        {ligne(vendeur), "Impossible de supprimer cet utilisateur : il a un historique d'activités."},
        {ligne(valideur), "Impossible de supprimer cet utilisateur : il a un historique d'activités."},
        {ligne(ancien), "Utilisateur supprimé."},  // only soft-deleted movements
        {ligne(simple), "Utilisateur supprimé."},
        {ligne(simple), "Utilisateur introuvable."}, // removed meanwhile
    };
    for (const auto& [l, attendu] : cas)
        EXPECT_EQ(resultat([&] { return service.supprimer(l); }), attendu) << l.id;
    // Seven accounts created above plus the logged-in one make 8; only ancien and simple were
    // deleted, which leaves 6. The refused calls removed nothing.
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM users")), 6);

    connecterAdministrateur();
    EXPECT_EQ(service.supprimer(ligne(membre)), "Utilisateur supprimé.");
    // Both tables must be emptied, as the seller is named in each. The deletion that then succeeds
    // shows that these rows were what held the account back.
    base().executer(QStringLiteral("DELETE FROM ventes"));
    base().executer(QStringLiteral("DELETE FROM sessionventes"));
    EXPECT_EQ(service.supprimer(ligne(vendeur)), "Utilisateur supprimé.");
    // A table that names users and is missing fails the deletion: it never counts as none.
    base().executer(QStringLiteral("RENAME TABLE mouvements TO mouvements_retires"));
    // Any exception will do here: a database error is expected, not one of the service's refusals
    // with a set text.
    EXPECT_ANY_THROW(service.supprimer(ligne(actif)));
    // Puts the table back under its name before the last check, so the missing table does not
    // outlive this part of the test.
    base().executer(QStringLiteral("RENAME TABLE mouvements_retires TO mouvements"));
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM users WHERE id = ") + QString::number(actif)), 1);
}

// ------------------------------------------------------------ password reset

TEST_F(ServiceUtilisateursTest, ReinitialisationDonneUnMotDePasseTemporaireUneFois)
{
    // Collects the messages logged through Qt during the reset, to show afterwards that the new
    // password is in none of them.
    QStringList journal;
    // Qt takes a plain function pointer as message handler, so the lambda below cannot capture
    // anything and reaches the list through this static pointer. The list is local: the handler
    // must be removed before the test ends, or a later message would write into a destroyed
    // object.
    static QStringList* capture = nullptr;
    capture = &journal;
    const QtMessageHandler precedent = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        capture->append(m);
    });

    // Inactive on purpose: a reset must not reactivate the account, which is checked through its
    // status below.
    const qint64 cible = compte(QStringLiteral("cible"), QVariant(), QVariant(), QStringLiteral("in"));
    const QString avant = colonne("users", cible, "email");
    const UtilisateurConnecte moi = connecterAvec({QStringLiteral("users.reinitiliser_mdp")});
    const QString mdp = service.reinitialiserMotDePasse(ligne(cible));
    // The previous handler returns right after the call under test, so that messages from the rest
    // of the test are shown as usual.
    qInstallMessageHandler(precedent);

    EXPECT_GE(mdp.size(), 10);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[%1]{12}$").arg(alphabetTemporaire)).match(mdp).hasMatch()) << mdp.toStdString();
    const QString hache = colonne("users", cible, "password");
    EXPECT_TRUE(hache.startsWith(QLatin1String("$2y$04$")));
    // The hash is salted, so it cannot be compared with a recomputed text; the password is
    // verified against it instead.
    EXPECT_TRUE(verifierMotDePasse(mdp, hache));
    EXPECT_EQ(colonne("users", cible, "statut"), "in");
    EXPECT_EQ(colonne("users", cible, "email"), avant);
    // Stored nowhere in clear, written in no journal.
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM audit_logs")), 0);
    // Looks for the password anywhere within a message, which also catches one embedded in a
    // logged query or its parameters.
    for (const QString& m : journal)
        EXPECT_FALSE(m.contains(mdp));

    // One's own password may be reset; protected accounts only by an administrator.
    const QString mien = service.reinitialiserMotDePasse(ligne(moi.id));
    ASSERT_EQ(mien.size(), 12);
    EXPECT_TRUE(verifierMotDePasse(mien, colonne("users", moi.id, "password")));
    EXPECT_NE(mien, mdp);
    const qint64 super = compte(QStringLiteral("super"), QVariant(), QStringLiteral("SupperAdmin"));
    // The hash is noted before the refused call and compared after it: a refusal must come before
    // the write, not merely be reported.
    const QString hacheSuper = colonne("users", super, "password");
    EXPECT_EQ(resultat([&] { return service.reinitialiserMotDePasse(ligne(super)); }), reserveAdmin);
    EXPECT_EQ(colonne("users", super, "password"), hacheSuper);
    EXPECT_EQ(resultat([&] { return service.reinitialiserMotDePasse(ligne(987654)); }), "Utilisateur introuvable.");
    // An account with rights the user lacks: taking its password would take its rights.
    const qint64 caissiers = groupe(QStringLiteral("Caissiers"), QStringLiteral("[\"caisse.view\"]"));
    const qint64 caissier = compte(QStringLiteral("caissier"), caissiers);
    const QString hacheCaissier = colonne("users", caissier, "password");
    EXPECT_EQ(resultat([&] { return service.reinitialiserMotDePasse(ligne(caissier)); }),
              "Impossible de réinitialiser ce mot de passe : ce compte a des permissions que vous ne possédez pas.");
    EXPECT_EQ(colonne("users", caissier, "password"), hacheCaissier);
    // Both refusals above depend on who asks: the same two accounts are reset without objection
    // once an administrator is logged in.
    connecterAdministrateur();
    EXPECT_EQ(service.reinitialiserMotDePasse(ligne(caissier)).size(), 12);
    const QString pourSuper = service.reinitialiserMotDePasse(ligne(super));
    EXPECT_TRUE(verifierMotDePasse(pourSuper, colonne("users", super, "password")));
}

// ------------------------------------------------------------ groups offered

TEST_F(ServiceUtilisateursTest, ChoixDeGroupesSansLesGroupesSysteme)
{
    // The id is kept because this group is renamed later, which turns an ordinary group into the
    // system group without touching anything else.
    const qint64 accentue = groupe(QStringLiteral("Système"));
    groupe(QStringLiteral("sys"));
    groupe(QStringLiteral("Administrateurs système"));
    groupe(QStringLiteral("Ventes"));
    groupe(QStringLiteral("Archivé"), QStringLiteral("[]"), true);
    // The group Caisse is created by this login and is therefore part of the expected list. The
    // deleted group Archivé must not appear in it.
    connecterAvec({QStringLiteral("users.create")}, QStringLiteral("Caisse"));
    // Asks the service again at each call, so the same lambda shows the effect of a rename or of a
    // new login.
    auto noms = [&] {
        QStringList r;
        for (const PaireIdLibelle& p : service.listerChoixGroupes())
            r << p.libelle;
        r.sort(); // "Système" and "SYSTEME " tie in the database's collation
        return r;
    };
    // Only the group SYSTEME (trimmed) is kept from a manager; "Système" and the like are ordinary groups.
    EXPECT_EQ(noms(), (QStringList{"Administrateurs système", "Caisse", "Système", "Ventes", "sys"}));
    // Renamed "SYSTEME " (a trailing blank), it is the system group.
    base().executer(QStringLiteral("UPDATE `groups` SET name = 'SYSTEME ' WHERE id = :g"), {{"g", accentue}});
    EXPECT_EQ(noms(), (QStringList{"Administrateurs système", "Caisse", "Ventes", "sys"}));
    // The profile is changed in the table and the same account logged in again, so that the list
    // is asked for by an administrator.
    base().executer(QStringLiteral("UPDATE users SET profile = 'SupperAdmin' WHERE username = 'gestionnaire'"));
    connecter(base().requete(QStringLiteral("SELECT id FROM users WHERE username = 'gestionnaire'")).first().texte(u"id").toLongLong());
    // The system group is now offered, with its name as stored: the trailing blank is ignored when
    // recognising it but kept in the label.
    EXPECT_EQ(noms(), (QStringList{"Administrateurs système", "Caisse", "SYSTEME ", "Ventes", "sys"}));
}

// ------------------------------------------------------------ create and update

TEST_F(ServiceUtilisateursTest, CreationEnregistreLesValeursNettoyees)
{
    // Starts from known companies, because a new account receives a company code. With two of them
    // it must get that of the first, SOC001.
    base().executer(QStringLiteral("DELETE FROM societes"));
    base().executer(QStringLiteral("INSERT INTO societes (code, nom) VALUES ('SOC001', 'Première'), ('SOC002', 'Seconde')"));
    const qint64 caisse = groupe(QStringLiteral("Caisse"), QStringLiteral("[\"caisse.view\"]"));
    // The right caisse.view is needed besides users.create: a user may only assign a group whose
    // rights he holds himself.
    connecterAvec({QStringLiteral("users.create"), QStringLiteral("caisse.view")});
    SaisieUtilisateur s = saisie(QStringLiteral("awa.k"), caisse);
    s.email = QStringLiteral("  Awa.K@societe.ci  ");
    // Quotes, a backslash, a text that looks like a placeholder and an emoji of four UTF-8 bytes
    // must all come back unchanged. This fails if values are pasted into the SQL or if the
    // connection uses a three-byte character set.
    s.name = QStringLiteral("O'Brien \\ :x \"😀\"");
    s.prenom = QString(255, u'é');
    // The blanks at both ends belong to the password. It must be hashed as typed, and the trimmed
    // form is refused below; trimming it like the e-mail would lock the user out.
    s.password = QStringLiteral(" p'@s\\s:x😀 ");
    EXPECT_EQ(service.creer(s), "Utilisateur ajouté avec succès.");
    const Lignes l = base().requete(QStringLiteral("SELECT * FROM users WHERE username = 'awa.k'"));
    ASSERT_EQ(l.size(), 1);
    const Ligne& u = l.first();
    EXPECT_EQ(u.texte(u"email"), "Awa.K@societe.ci");
    EXPECT_EQ(u.texte(u"name"), s.name);
    EXPECT_EQ(u.texte(u"prenom"), s.prenom);
    // The input left the phone unset, which must be stored as NULL and not as an empty text.
    EXPECT_TRUE(u.estNul(u"telephone"));
    EXPECT_TRUE(u.estNul(u"profile"));
    EXPECT_EQ(u.texte(u"code_societe"), "SOC001");
    // The status of a new account is active whatever the input says, which is why validation
    // ignores it on creation.
    EXPECT_EQ(u.texte(u"statut"), "ac");
    EXPECT_EQ(u.texte(u"group_id"), QString::number(caisse));
    EXPECT_FALSE(u.estNul(u"created_at"));
    EXPECT_TRUE(u.texte(u"password").startsWith(QLatin1String("$2y$04$")));
    EXPECT_TRUE(verifierMotDePasse(s.password, u.texte(u"password")));
    EXPECT_FALSE(verifierMotDePasse(s.password.trimmed(), u.texte(u"password")));

    // Without a company the code stays NULL; the phone is stored as typed.
    base().executer(QStringLiteral("DELETE FROM societes"));
    SaisieUtilisateur t = saisie(QStringLiteral("sans.societe"), caisse);
    t.telephone = QStringLiteral(" +225 07 00 ");
    const QString r = resultat([&] { return service.creer(t); });
    EXPECT_EQ(r, "Utilisateur ajouté avec succès.");
    const Lignes v = base().requete(QStringLiteral("SELECT code_societe, telephone FROM users WHERE username = 'sans.societe'"));
    EXPECT_TRUE(v.value(0).estNul(u"code_societe"));
    EXPECT_EQ(v.value(0).texte(u"telephone"), " +225 07 00 ");
}

TEST_F(ServiceUtilisateursTest, CreationRefus)
{
    // Each group stands for one answer. Direction grants one right the user holds and one he
    // lacks, and a single missing right is enough to refuse it.
    const qint64 caisse = groupe(QStringLiteral("Caisse"), QStringLiteral("[\"caisse.view\"]"));
    const qint64 direction = groupe(QStringLiteral("Direction"), QStringLiteral("[\"caisse.view\",\"comptabilite.view\"]"));
    const qint64 toutPuissant = groupe(QStringLiteral("Tout"), QStringLiteral("[\"system.all\"]"));
    const qint64 supprime = groupe(QStringLiteral("Fermé"), QStringLiteral("[]"), true);
    // Recognised as the system group despite its blanks and lowercase, since the name is trimmed
    // and put in upper case before comparing.
    const qint64 systeme = groupe(QStringLiteral("  systeme "));
    const qint64 accentue = groupe(QStringLiteral("Sys"));
    const qint64 admins = groupe(QStringLiteral("Administrateurs système"));
    const qint64 ordinaire = groupe(QStringLiteral("Système"));
    compte(QStringLiteral("pris"));
    connecterAvec({QStringLiteral("users.create"), QStringLiteral("caisse.view")});

    struct Cas {
        QString username;
        QString email;
        qint64 groupe;
        QString attendu;
    };
    const QString ok = QStringLiteral("Utilisateur ajouté avec succès.");
    const Cas cas[] = {
        {"PRIS", "x1@societe.ci", caisse, "Cet identifiant est déjà utilisé."}, // the database's comparison
        {"libre", " pris@exemple.ci", caisse, "Cet e-mail est déjà utilisé."},
        {"libre", "x2@societe.ci", 0, "Le groupe choisi est invalide."},
        {"libre", "x2@societe.ci", supprime, "Le groupe choisi est invalide."},
        {"libre", "x2@societe.ci", systeme, attributionAdmin},
        {"sys1", "s1@societe.ci", accentue, ok}, // look-alike names are ordinary groups
        {"sys2", "s2@societe.ci", admins, ok},
        {"sys3", "s3@societe.ci", ordinaire, ok},
        {"libre", "x2@societe.ci", direction, "Impossible d'attribuer ce groupe : il accorde des permissions que vous ne possédez pas."},
        {"libre", "x2@societe.ci", toutPuissant, attributionAdmin},
        {"libre", "x2@societe.ci", caisse, ok},
    };
    for (const Cas& c : cas) {
        SaisieUtilisateur s = saisie(c.username, c.groupe);
        s.email = c.email;
        EXPECT_EQ(resultat([&] { return service.creer(s); }), c.attendu) << c.username.toStdString() << " " << c.groupe;
    }
    // pris, the logged-in account, sys1 to sys3 and libre make 6, so the seven refused cases added
    // none.
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM users")), 6);
}

TEST_F(ServiceUtilisateursTest, GroupeSystemeDonneLeProfilSupperAdmin)
{
    // A single group is renamed for each case, so the name alone can explain a different profile.
    const qint64 choisi = groupe(QStringLiteral("à renommer"));
    const qint64 admins = groupe(QStringLiteral(" systeme "));
    const qint64 caisse = groupe(QStringLiteral("Caisse"));
    // A member of the group SYSTEME is a system administrator, whatever his profile.
    connecter(compte(QStringLiteral("moi"), admins), {QStringLiteral("users.create"), QStringLiteral("users.edit")});

    // Only the name SYSTEME, trimmed and in upper case, makes an administrator.
    const std::pair<QString, const char*> cas[] = {
        {"SYSTEME", "SupperAdmin"},       {"  systeme ", "SupperAdmin"}, {"Système", "<null>"},
        {"sYsTÈmE", "<null>"},            {"SYS  TEME", "<null>"},       {"Administrateurs système 2", "<null>"},
        {"Systèmes d'information", "<null>"}, {"Écosystème Ventes", "<null>"}, {"Caisse centrale", "<null>"},
    };
    int i = 0;
    for (const auto& [nom, profil] : cas) {
        base().executer(QStringLiteral("UPDATE `groups` SET name = :n WHERE id = :id"), {{"n", nom}, {"id", choisi}});
        const QString id = QStringLiteral("compte%1").arg(++i);
        // An ASSERT, because the next line reads the first row of the result and needs the account
        // to exist.
        ASSERT_EQ(service.creer(saisie(id, choisi)), "Utilisateur ajouté avec succès.") << nom.toStdString();
        const qint64 cree = base().requete(QStringLiteral("SELECT id FROM users WHERE username = :u"), {{"u", id}}).first().texte(u"id").toLongLong();
        // Here <null> stands for a NULL column, so an ordinary account must have no profile at
        // all.
        EXPECT_EQ(colonne("users", cree, "profile"), profil) << nom.toStdString();
    }
    // Moved out of the group SYSTEME, an account loses the profile.
    const qint64 super = base().requete(QStringLiteral("SELECT id FROM users WHERE username = 'compte1'")).first().texte(u"id").toLongLong();
    EXPECT_EQ(service.modifier(ligne(super), saisie(QStringLiteral("compte1"), caisse)), "Utilisateur mis à jour.");
    EXPECT_EQ(colonne("users", super, "profile"), "<null>");
}

TEST_F(ServiceUtilisateursTest, ModificationCasEtOrdreDesRefus)
{
    // The logged-in user will hold caisse.view but not comptabilite.view, so he can assign Caisse
    // but not Direction.
    const qint64 caisse = groupe(QStringLiteral("Caisse"), QStringLiteral("[\"caisse.view\"]"));
    const qint64 direction = groupe(QStringLiteral("Direction"), QStringLiteral("[\"comptabilite.view\"]"));
    const qint64 systeme = groupe(QStringLiteral("SYSTEME"));
    const qint64 cible = compte(QStringLiteral("cible"), caisse);
    const qint64 chef = compte(QStringLiteral("chef"), direction);
    compte(QStringLiteral("voisin"));
    const qint64 super = compte(QStringLiteral("super"), caisse, QStringLiteral("SupperAdmin"));
    const UtilisateurConnecte moi = connecterAvec({QStringLiteral("users.edit"), QStringLiteral("caisse.view")});

    struct Cas {
        const char* nom;
        qint64 id;
        std::function<void(SaisieUtilisateur&)> changer;
        QString attendu;
    };
    const QString ok = QStringLiteral("Utilisateur mis à jour.");
    // An account's own user name and e-mail are no duplicates, but another's e-mail is, even in
    // capitals. The rights of a group are compared only when the group changes: cible may not be
    // moved to Direction, while chef, already in it, can be edited and stay there. The two cases
    // on oneself fix the order, as the duplicate is reported before the refusal to deactivate.
    const Cas cas[] = {
        {"son propre identifiant et e-mail", cible, [](SaisieUtilisateur& s) { s.email = "cible@exemple.ci"; }, ok},
        {"identifiant d'un autre", cible, [](SaisieUtilisateur& s) { s.username = "voisin"; }, "Cet identifiant est déjà utilisé."},
        {"e-mail d'un autre", cible, [](SaisieUtilisateur& s) { s.email = "VOISIN@exemple.ci"; }, "Cet e-mail est déjà utilisé."},
        {"groupe supprimé entre-temps", cible, [](SaisieUtilisateur& s) { s.groupId = 99999; }, "Le groupe choisi est invalide."},
        {"vers SYSTEME", cible, [&](SaisieUtilisateur& s) { s.groupId = systeme; }, attributionAdmin},
        {"vers un groupe plus puissant", cible, [&](SaisieUtilisateur& s) { s.groupId = direction; },
         "Impossible d'attribuer ce groupe : il accorde des permissions que vous ne possédez pas."},
        {"garde son groupe plus puissant", chef, [&](SaisieUtilisateur& s) { s.groupId = direction; }, ok},
        {"compte protégé", super, [](SaisieUtilisateur&) {}, reserveAdmin},
        {"compte disparu", 424242, [](SaisieUtilisateur&) {}, "Utilisateur introuvable."},
        // Deactivating oneself is refused only once the other checks pass.
        {"se désactiver avec un identifiant pris", moi.id, [](SaisieUtilisateur& s) { s.statut = "in"; s.username = "voisin"; },
         "Cet identifiant est déjà utilisé."},
        {"se désactiver", moi.id, [](SaisieUtilisateur& s) { s.statut = "in"; }, "Vous ne pouvez pas désactiver votre propre compte."},
    };
    for (const Cas& c : cas) {
        // Starts from the account's stored user name and e-mail, so that nothing but the case's
        // own change differs in those fields. The group is Caisse unless the case sets another.
        const QString username = c.id == moi.id ? QStringLiteral("gestionnaire") : colonne("users", c.id, "username");
        SaisieUtilisateur s = saisie(username, c.id == moi.id ? *moi.groupeId : caisse);
        s.email = username + QStringLiteral("@exemple.ci");
        c.changer(s);
        EXPECT_EQ(resultat([&] { return service.modifier(ligne(c.id), s); }), c.attendu) << c.nom;
    }
    // The name is still the helper's default. The refused input carried "Traoré", so any write
    // would show here.
    EXPECT_EQ(colonne("users", super, "name"), "Koné");
    EXPECT_EQ(colonne("users", moi.id, "statut"), "ac");
}

TEST_F(ServiceUtilisateursTest, ModificationEcritChaqueColonneSaufLeMotDePasse)
{
    const qint64 caisse = groupe(QStringLiteral("Caisse"));
    const qint64 cible = compte(QStringLiteral("cible"), caisse);
    // Noted before the update, whose input carries a password on purpose: it must be ignored, and
    // the hash stay identical to the last character.
    const QString hache = colonne("users", cible, "password");
    connecterAvec({QStringLiteral("users.edit")});
    SaisieUtilisateur s = saisie(QStringLiteral("nouvel'id\\:x"), caisse);
    s.email = QStringLiteral(" nouveau@societe.ci ");
    s.name = QStringLiteral("N'Guessan 😀");
    s.prenom = QStringLiteral("Aya \"Ama\"");
    // A null phone must be written as NULL, since an update also has to be able to clear a field.
    s.telephone = QString();
    s.statut = QStringLiteral("in");
    s.password = QStringLiteral("ignoré");
    EXPECT_EQ(service.modifier(ligne(cible), s), "Utilisateur mis à jour.");
    EXPECT_EQ(colonne("users", cible, "username"), "nouvel'id\\:x");
    EXPECT_EQ(colonne("users", cible, "email"), "nouveau@societe.ci");
    EXPECT_EQ(colonne("users", cible, "name"), "N'Guessan 😀");
    EXPECT_EQ(colonne("users", cible, "prenom"), "Aya \"Ama\"");
    EXPECT_EQ(colonne("users", cible, "telephone"), "<null>");
    EXPECT_EQ(colonne("users", cible, "statut"), "in");
    EXPECT_EQ(colonne("users", cible, "password"), hache);
}

// Another workstation takes the same user name between the check and the write:
// the unique index answers, with the same refusal.
TEST_F(ServiceUtilisateursTest, DoublonVuParLIndexUnique)
{
    // Participant 0 inserts the row directly and holds its transaction open, while participant 1
    // creates the same user name through the service. The e-mails differ, so only the user name
    // can collide.
    const qint64 caisse = groupe(QStringLiteral("Caisse"));
    connecterAvec({QStringLiteral("users.create")});
    // Shared by the two threads, hence atomic: it tells participant 1 that the row is inserted
    // though not yet committed.
    std::atomic<bool> insere{false};
    QString r;
    const QStringList postes = course(2, [&](BaseDonnees& b, int i) {
        if (i == 0) {
            b.transaction([&](ConnexionTransaction& c) {
                c.executer(QStringLiteral("INSERT INTO users (name, username, email, created_at, updated_at) "
                                          "VALUES ('Autre', 'course', 'ailleurs@societe.ci', NOW(), NOW())"));
                insere = true;
                // Keeps the row uncommitted for 800 ms, long enough for the creation to make its
                // own check, find the name free and reach the insert. Committing at once would let
                // that check see the row, and the unique index would not be tested.
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
            });
            return;
        }
        while (!insere)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The refusal is caught here and kept in r, since the list returned by course must tell
        // whether participant 0 succeeded. It is read only after both have finished.
        r = resultat([&] { return ServiceUtilisateurs(b, 4).creer(saisie(QStringLiteral("course"), caisse)); });
    });
    // On one server the creation waits for the other row; on another node it may commit first, the other then refused.
    if (nombreNoeuds() == 1) {
        EXPECT_EQ(postes.at(0), QString());
    }
    // Exactly one side wins: the creation is refused if, and only if, participant 0 committed,
    // which its empty text shows. If both succeeded or both failed, the two sides of the
    // comparison would differ.
    EXPECT_EQ(r == "Cet identifiant est déjà utilisé.", postes.at(0).isEmpty()) << r.toStdString() << " | " << postes.at(0).toStdString();
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM users WHERE username = 'course'")), 1);
}

// ------------------------------------------------------------ administrators' accounts

TEST_F(ServiceUtilisateursTest, TousLesDroitsProtegesQuelQueSoitLeNomDuGroupe)
{
    // Neither the group's name nor the account's profile hints at an administrator; the right
    // system.all alone must protect the account.
    const qint64 direction = groupe(QStringLiteral("Direction"), QStringLiteral("[\"system.all\"]"));
    const qint64 cible = compte(QStringLiteral("patron"), direction);
    const qint64 caisse = groupe(QStringLiteral("Caisse"), QStringLiteral("[\"caisse.view\"]"));
    const qint64 ordinaire = compte(QStringLiteral("caissier"), caisse);
    // The user holds the right for each operation tried below, and caisse.view for the ordinary
    // account. The refusals can then come only from the protection of the target.
    connecterAvec({QStringLiteral("users.view"), QStringLiteral("users.edit"), QStringLiteral("users.reinitiliser_mdp"),
                   QStringLiteral("users.delete"), QStringLiteral("caisse.view")});

    SaisieUtilisateur desactive = saisie(QStringLiteral("patron"), direction);
    desactive.statut = QStringLiteral("in");
    EXPECT_EQ(resultat([&] { return service.modifier(ligne(cible), desactive); }), reserveAdmin);
    EXPECT_EQ(resultat([&] { return service.modifier(ligne(cible), saisie(QStringLiteral("patron2"), direction)); }), reserveAdmin);
    EXPECT_EQ(resultat([&] { return service.reinitialiserMotDePasse(ligne(cible)); }), reserveAdmin);
    EXPECT_EQ(resultat([&] { return service.supprimer(ligne(cible)); }), reserveAdmin);
    EXPECT_EQ(colonne("users", cible, "statut"), "ac");
    EXPECT_EQ(colonne("users", cible, "username"), "patron");
    // The helper's own hash, which a successful reset would have replaced.
    EXPECT_EQ(colonne("users", cible, "password"), "$2y$04$hachedetestinutilisable");
    // Not listed to him either; an ordinary account stays his to manage.
    EXPECT_FALSE(identifiants(service.listerPage(0, {})).contains(QStringLiteral("patron")));
    EXPECT_EQ(resultat([&] { return service.modifier(ligne(ordinaire), saisie(QStringLiteral("caissier"), caisse)); }),
              "Utilisateur mis à jour.");
}

TEST_F(ServiceUtilisateursTest, NomsVoisinsDeSYSTEMENeDonnentAucunPouvoir)
{
    // The database's collation takes "Système" for "SYSTEME": the administrator here has no group.
    const qint64 chef = compte(QStringLiteral("chef"), QVariant(), QStringLiteral("SupperAdmin"));
    const qint64 systeme = groupe(QStringLiteral("Direction"), QStringLiteral("[\"system.all\"]"));
    for (const char* nom : {"Systèmes d'information", "Écosystème Ventes", "Système"}) {
        // The logged-in user is a member of the group with the misleading name. If names were
        // compared by the database's rules, "Système" would make him an administrator.
        const UtilisateurConnecte u = connecterAvec({QStringLiteral("users.view"), QStringLiteral("users.edit"),
                                                     QStringLiteral("users.reinitiliser_mdp"), QStringLiteral("users.create")},
                                                    QString::fromUtf8(nom));
        EXPECT_FALSE(estAdministrateurSysteme(u)) << nom;
        EXPECT_EQ(resultat([&] { return service.reinitialiserMotDePasse(ligne(chef)); }), reserveAdmin) << nom;
        // The group offered is also forbidden to him, but the account is checked first, so the
        // message is about the account. With a new account, in the next check, it is about the
        // group.
        EXPECT_EQ(resultat([&] { return service.modifier(ligne(chef), saisie(QStringLiteral("chef"), systeme)); }), reserveAdmin) << nom;
        EXPECT_EQ(resultat([&] { return service.creer(saisie(QStringLiteral("intrus"), systeme)); }), attributionAdmin) << nom;
        EXPECT_FALSE(identifiants(service.listerPage(0, {})).contains(QStringLiteral("chef"))) << nom;
        // Clears the way for the next round, which creates gestionnaire again in a group with
        // another name; the account goes before its group.
        base().executer(QStringLiteral("DELETE FROM users WHERE username = 'gestionnaire'"));
        base().executer(QStringLiteral("DELETE FROM `groups` WHERE name = :n"), {{"n", QString::fromUtf8(nom)}});
    }
}
