/*
 * Checks and writes user accounts, and keeps users who are not system administrators from reaching
 * accounts or groups above their own rights. The service methods that read or write the database
 * ask for a right first with exigerDroit, and the resulting user is then compared with the account
 * or the group concerned. Changes to an existing account rely on its row as read and locked inside
 * the transaction, not on the LigneUtilisateur the caller passes, which may be out of date.
 * Refusals travel as ErreurMetier, which leaves the transaction block before the write is reached.
 * Uniqueness is checked twice: by queries before the write, then by the unique indexes, whose
 * errors are turned into the same messages.
 */
#include "admin/services/service_utilisateurs.h"

#include "admin/services/droits_administration.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "admin/services/service_groupes.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/mot_de_passe.h"

#include <QRandomGenerator>
#include <QRegularExpression>


namespace {

const QString droitVoir = QStringLiteral("users.view");

// Being [[noreturn]], it lets callers use an optional right after the test that refuses an empty
// one. The message is decoded as UTF-8 because the texts carry accents.
[[noreturn]] void refuserUtilisateur(const char* message)
{
    throw ErreurMetier(QString::fromUtf8(message));
}

// The field name opens the sentence shown to the user, so it is passed with its article, as in "Le
// nom". A text of exactly longueurMaxChamp is accepted.
void verifierLongueur(const QString& texte, const char* champ)
{
    if (longueur(texte) > ServiceUtilisateurs::longueurMaxChamp)
        throw ErreurMetier(QString::fromUtf8(champ) + QStringLiteral(" est trop long (%1 caractères maximum).")
                               .arg(ServiceUtilisateurs::longueurMaxChamp));
}

// The stored account, locked until the end of the transaction.
struct CompteStocke {
    qint64 id = 0;
    std::optional<QString> profile;
    // Can be set while nomGroupe stays empty: the account then points to a group that is deleted
    // or absent.
    std::optional<qint64> groupId;
    std::optional<QString> nomGroupe;
    QStringList droits; // of the group

    // An account is protected by its own profile or through its group, so either one is enough. A
    // NULL profile never equals profilSuperAdmin.
    bool estProtege() const { return profile == profilSuperAdmin || estGroupeProtege(nomGroupe, droits); }
};

// Must run inside the transaction that writes, since the lock ends with it. The checks made on the
// returned values then still hold for that users row when the UPDATE or the deletion runs.
CompteStocke verrouillerCompte(ConnexionTransaction& c, qint64 id)
{
    const Lignes l = c.executer(QStringLiteral("SELECT id, profile, group_id FROM users WHERE id = :id FOR UPDATE"),
                                {{QStringLiteral("id"), id}}).lignes;
    if (l.isEmpty())
        refuserUtilisateur("Utilisateur introuvable.");
    CompteStocke compte;
    compte.id = id;
    compte.profile = l.first().valeur(u"profile");
    compte.groupId = entierOuNull(l.first().valeur(u"group_id"));
    if (compte.groupId) {
        // A soft-deleted group gives neither name nor rights, so it cannot make the account
        // protected.
        const Lignes g = c.executer(QStringLiteral("SELECT name, permissions FROM `groups` WHERE id = :id AND deleted_at IS NULL"),
                                    {{QStringLiteral("id"), *compte.groupId}}).lignes;
        if (!g.isEmpty()) {
            compte.nomGroupe = g.first().texte(u"name");
            compte.droits = lireEnsembleDroits(g.first().valeur(u"permissions"));
        }
    }
    return compte;
}

// Takes the stored account rather than the row on screen, so an account that became protected
// after the list was loaded is refused too.
void exigerAdministrateurPourCompte(const CompteStocke& compte, const UtilisateurConnecte& u)
{
    if (compte.estProtege() && !estAdministrateurSysteme(u))
        refuserUtilisateur("Seul un administrateur système peut modifier ce compte.");
}

// saufId leaves out the account being edited: when account 7 is saved with its user name
// unchanged, its own row does not count as a duplicate. One row is enough to answer, hence LIMIT
// 1.
bool identifiantPris(ConnexionTransaction& c, const QString& username, qint64 saufId)
{
    return !c.executer(QStringLiteral("SELECT id FROM users WHERE username = :u AND id != :id LIMIT 1"),
                       {{QStringLiteral("u"), username}, {QStringLiteral("id"), saufId}}).lignes.isEmpty();
}

bool emailPris(ConnexionTransaction& c, const QString& email, qint64 saufId)
{
    return !c.executer(QStringLiteral("SELECT id FROM users WHERE email = :e AND id != :id LIMIT 1"),
                       {{QStringLiteral("e"), email}, {QStringLiteral("id"), saufId}}).lignes.isEmpty();
}

// Gives a clear message in the ordinary case, before anything is written. Another transaction can
// still insert the same value between this check and the write, which is why callers also wrap
// their transaction in refuserDoublons.
void verifierUnicite(ConnexionTransaction& c, const SaisieUtilisateur& s, qint64 saufId)
{
    if (identifiantPris(c, s.username, saufId))
        refuserUtilisateur("Cet identifiant est déjà utilisé.");
    if (emailPris(c, s.email.trimmed(), saufId))
        refuserUtilisateur("Cet e-mail est déjà utilisé.");
}

// The group chosen for an account, and the profile that comes with it.
struct ChoixGroupe {
    QString nom;
    QStringList droits;
    QVariant profil; // "SupperAdmin" or NULL
};

// Returns nothing when the group cannot be read, and the callers that assign a group turn that
// into a refusal. The profile is derived from the group name alone, so moving an account out of
// the system group puts its profile back to NULL on the next save.
std::optional<ChoixGroupe> groupeChoisi(ConnexionTransaction& c, qint64 idGroupe)
{
    const std::optional<Ligne> l = lireReference(c, QStringLiteral("groups"), idGroupe);
    if (!l)
        return std::nullopt;
    const QString nom = l->texte(u"name");
    return ChoixGroupe{nom, lireEnsembleDroits(l->valeur(u"permissions")),
                       estNomGroupeSystemeExact(nom) ? QVariant(profilSuperAdmin) : QVariant()};
}

// Putting an account into a group hands it the group's rights: a protected
// group needs a system administrator, any other group rights the user holds.
void verifierAttribution(const ChoixGroupe& g, const UtilisateurConnecte& u)
{
    if (estAdministrateurSysteme(u))
        return;
    if (estGroupeProtege(g.nom, g.droits))
        refuserUtilisateur("Seul un administrateur système peut attribuer ce groupe.");
    // One right the user cannot grant refuses the whole group. With a group holding users.view and
    // users.edit, a user able to grant only users.view is refused at the second key.
    for (const QString& cle : g.droits) {
        if (!peutAccorderDroit(u, cle))
            refuserUtilisateur("Impossible d'attribuer ce groupe : il accorde des permissions que vous ne possédez pas.");
    }
}

// Duplicate user name or e-mail met by the unique indexes (another workstation was quicker).
template <class F> auto refuserDoublons(F&& f)
{
    // The wrapper goes around the whole transaction, not inside it, so the block has already been
    // left by the error when the message is chosen. Errors from other indexes or other causes are
    // rethrown unchanged. The index names must match those of the database, otherwise the user
    // gets the raw database error.
    try {
        return f();
    } catch (const ErreurBaseDonnees& e) {
        const QString index = indexEnDouble(e);
        if (index == QLatin1String("users_username_unique"))
            refuserUtilisateur("Cet identifiant est déjà utilisé.");
        if (index == QLatin1String("users_email_unique"))
            refuserUtilisateur("Cet e-mail est déjà utilisé.");
        throw;
    }
}

} // namespace

// Relies on what was read with the row, which suits display. Writes decide again from
// CompteStocke.
bool LigneUtilisateur::estProtege() const
{
    return profile == profilSuperAdmin || groupeProtege;
}

// The column names, including the aliases groupe_nom and groupe_permissions, must match the SELECT
// in listerPage.
LigneUtilisateur LigneUtilisateur::depuisLigne(const Ligne& l)
{
    LigneUtilisateur r;
    r.id = lireEntier(l.valeur(u"id"));
    r.name = l.texte(u"name");
    r.prenom = l.valeur(u"prenom");
    r.username = l.valeur(u"username");
    r.email = l.valeur(u"email");
    r.telephone = l.valeur(u"telephone");
    r.profile = l.valeur(u"profile");
    r.group_id = entierOuNull(l.valeur(u"group_id"));
    r.groupe_nom = l.valeur(u"groupe_nom");
    // groupe_nom is NULL when the join found no live group, even if group_id is set, and such a
    // row is not marked as protected by its group. A NULL statut is read as "ac".
    r.groupeProtege = !l.estNul(u"groupe_nom") && estGroupeProtege(r.groupe_nom, lireEnsembleDroits(l.valeur(u"groupe_permissions")));
    r.statut = l.valeur(u"statut").value_or(QStringLiteral("ac"));
    return r;
}

QString genererMotDePasseTemporaire()
{
    // Leaves out l, I, O, 0 and 1, which are easily confused when the password is read aloud or
    // copied by hand.
    static const QString alphabet = QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    // The system generator is used because the result is a password: a seeded generator could be
    // predicted.
    QRandomGenerator* alea = QRandomGenerator::system();
    QString r;
    r.reserve(ServiceUtilisateurs::longueurMotDePasseTemporaire);
    // bounded() excludes its upper limit, so with 57 characters the index runs from 0 to 56 and
    // stays inside the alphabet.
    for (int i = 0; i < ServiceUtilisateurs::longueurMotDePasseTemporaire; ++i)
        r += alphabet.at(int(alea->bounded(quint32(alphabet.size()))));
    return r;
}

// Pages count from 0. The same FROM and WHERE text serves both the page and the total, so the
// filters cannot differ between the two.
PageUtilisateurs ServiceUtilisateurs::listerPage(int page, const QString& recherche)
{
    const UtilisateurActuel u = exigerDroit(droitVoir);
    QStringList conditions;
    QVariantMap p;
    if (!estAdministrateurSysteme(u)) {
        // The NULL test is needed because in SQL a NULL profile compared with != gives NULL, which
        // would drop ordinary accounts from the list.
        conditions << QStringLiteral("(u.profile IS NULL OR u.profile = '' OR u.profile != 'SupperAdmin')");
        QStringList systemes;
        // Whether a group is protected depends on its name and its decoded rights, which is worked
        // out here rather than in SQL. Protected ids become named parameters: two such groups give
        // :s0 and :s1, hence NOT IN (:s0, :s1).
        for (const Ligne& g : base_.requete(QStringLiteral("SELECT id, name, permissions FROM `groups` WHERE deleted_at IS NULL"))) {
            if (estGroupeProtege(g.texte(u"name"), lireEnsembleDroits(g.valeur(u"permissions")))) {
                const QString nom = QStringLiteral("s%1").arg(systemes.size());
                systemes << u':' + nom;
                p.insert(nom, lireEntier(g.valeur(u"id")));
            }
        }
        // An empty list would produce NOT IN (), which is invalid SQL, so the condition is added
        // only when there is a group to hide. The g.id IS NULL part keeps accounts without a live
        // group.
        if (!systemes.isEmpty())
            conditions << QStringLiteral("(g.id IS NULL OR g.id NOT IN (%1))").arg(systemes.join(QStringLiteral(", ")));
    }
    const QString texte = recherche.trimmed();
    if (!texte.isEmpty()) {
        conditions << QStringLiteral("(u.name LIKE :q OR u.prenom LIKE :q OR u.username LIKE :q OR u.email LIKE :q "
                                     "OR g.name LIKE :q)");
        p.insert(QStringLiteral("q"), motifContient(texte));
    }
    // The deleted_at test sits in the ON clause: placed in WHERE, it could not tell a deleted
    // group from a live one without losing the account itself.
    const QString source = QStringLiteral("FROM users u LEFT JOIN `groups` g ON g.id = u.group_id AND g.deleted_at IS NULL ")
        + (conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")));

    PageUtilisateurs r;
    // The paging values go into a copy, as the COUNT query has no :limite or :decalage placeholder
    // to bind.
    QVariantMap pp = p;
    pp.insert(QStringLiteral("limite"), lignesParPage);
    // A negative page is read as the first one. The product is computed in 64 bits, so a large
    // page number does not overflow int.
    pp.insert(QStringLiteral("decalage"), qint64(qMax(0, page)) * lignesParPage);
    // The id breaks ties between accounts created in the same second, so that a row neither
    // repeats nor vanishes from one page to the next.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT u.id, u.name, u.prenom, u.username, u.email, u.telephone, "
                                                       "u.group_id, u.profile, u.statut, g.name AS groupe_nom, "
                                                       "g.permissions AS groupe_permissions ")
                                            + source + QStringLiteral(" ORDER BY u.created_at DESC, u.id DESC "
                                                                      "LIMIT :limite OFFSET :decalage"),
                                        pp))
        r.lignes << LigneUtilisateur::depuisLigne(l);
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n ") + source, p);
    r.total = n.isEmpty() ? 0 : lireEntier(n.first().valeur(u"n"));
    return r;
}

QString ServiceUtilisateurs::supprimer(const LigneUtilisateur& ligne)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("users.delete"));
    if (ligne.id == u.id)
        refuserUtilisateur("Vous ne pouvez pas supprimer votre propre compte.");
    // The callback stops the deletion by throwing. It tests protection before history, so a user
    // without the needed rank is not told whether a protected account has activity.
    transactionRejouable(base_, [&](ConnexionTransaction& c) {
        supprimerReference(c, QStringLiteral("users"), ligne.id, QStringLiteral("Utilisateur introuvable."),
                           [&](const Ligne&, const Dependances& d) {
                               exigerAdministrateurPourCompte(verrouillerCompte(c, ligne.id), u);
                               // Sales, sessions, movements, journals: whatever names the account is its history.
                               if (d.restants() > 0)
                                   refuserUtilisateur("Impossible de supprimer cet utilisateur : il a un historique d'activités.");
                           });
    });
    return QStringLiteral("Utilisateur supprimé.");
}

// The clear password exists only in the return value, as the database receives the hash. The
// caller must show it at once, since it cannot be read back later.
QString ServiceUtilisateurs::reinitialiserMotDePasse(const LigneUtilisateur& ligne)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("users.reinitiliser_mdp"));
    const QString motDePasse = genererMotDePasseTemporaire();
    // Hashing is slow by design, so it is done before the transaction to keep the account row
    // locked for less time.
    const QString hache = hacherMotDePasse(motDePasse, cout_);
    base_.transaction([&](ConnexionTransaction& c) {
        const CompteStocke compte = verrouillerCompte(c, ligne.id);
        exigerAdministrateurPourCompte(compte, u);
        // Setting the password of an account gives its rights: only over
        // accounts whose rights the user holds himself.
        if (compte.groupId && !estAdministrateurSysteme(u)) {
            if (const auto g = groupeChoisi(c, *compte.groupId)) {
                for (const QString& cle : g->droits)
                    if (!peutAccorderDroit(u, cle))
                        refuserUtilisateur("Impossible de réinitialiser ce mot de passe : ce compte a des permissions que vous ne possédez pas.");
            }
        }
        c.executer(QStringLiteral("UPDATE users SET password = :p, updated_at = NOW() WHERE id = :id"),
                   {{QStringLiteral("p"), hache}, {QStringLiteral("id"), ligne.id}});
    });
    return motDePasse;
}

// Hides protected groups from users who are not system administrators. A listed group can still be
// refused on saving, because verifierAttribution also compares its rights with those of the user.
QList<PaireIdLibelle> ServiceUtilisateurs::listerChoixGroupes()
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("users.create|users.edit"));
    const bool administrateur = estAdministrateurSysteme(u);
    QList<PaireIdLibelle> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, name, permissions FROM `groups` WHERE deleted_at IS NULL "
                                                       "ORDER BY name"))) {
        const QString nom = l.texte(u"name");
        if (administrateur || !estGroupeProtege(nom, lireEnsembleDroits(l.valeur(u"permissions"))))
            r << PaireIdLibelle{lireEntier(l.valeur(u"id")), nom};
    }
    return r;
}

// An empty result means the group does not exist or is soft-deleted.
std::optional<QString> ServiceUtilisateurs::nomGroupe(qint64 idGroupe)
{
    exigerDroit(QStringLiteral("users.view|users.create|users.edit"));
    const Lignes l = base_.requete(QStringLiteral("SELECT name FROM `groups` WHERE id = :id AND deleted_at IS NULL"),
                                   {{QStringLiteral("id"), idGroupe}});
    if (l.isEmpty())
        return std::nullopt;
    return l.first().texte(u"name");
}

// Stops at the first problem, so the user sees one message at a time. It reads no database and
// checks no right, which is left to creer and modifier.
void ServiceUtilisateurs::validerSaisie(const SaisieUtilisateur& s, bool creation)
{
    static const QRegularExpression formeEmail(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s]+@[^@\\s]+\\.[^@\\s]+")));
    if (s.username.trimmed().isEmpty())
        refuserUtilisateur("L'identifiant est obligatoire.");
    if (s.name.trimmed().isEmpty())
        refuserUtilisateur("Le nom est obligatoire.");
    if (s.prenom.trimmed().isEmpty())
        refuserUtilisateur("Le prénom est obligatoire.");
    if (!formeEmail.match(s.email.trimmed()).hasMatch())
        refuserUtilisateur("L'adresse e-mail n'est pas valide.");
    if (creation && longueur(s.password) < 4)
        refuserUtilisateur("Le mot de passe doit contenir au moins 4 caractères.");
    // Checked only on an edit, because creer writes 'ac' itself and ignores the statut of the
    // input.
    if (!creation && s.statut != QLatin1String("ac") && s.statut != QLatin1String("in"))
        refuserUtilisateur("Statut invalide.");
    verifierLongueur(s.username.trimmed(), "L'identifiant");
    verifierLongueur(s.name.trimmed(), "Le nom");
    verifierLongueur(s.prenom.trimmed(), "Le prénom");
    verifierLongueur(s.email.trimmed(), "L'e-mail");
    verifierLongueur(s.telephone, "Le téléphone");
    // The password is looked at only on creation; modifier never writes that column.
    if (creation) {
        if (const QString refus = refusMotDePasse(s.password); !refus.isEmpty())
            throw ErreurMetier(refus);
    }
}

QString ServiceUtilisateurs::creer(const SaisieUtilisateur& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("users.create"));
    validerSaisie(s, true);
    // Computed outside the block, so the hash is made once however many times the transaction
    // block runs.
    const QString hache = hacherMotDePasse(s.password, cout_);
    refuserDoublons([&] {
        transactionRejouable(base_, [&](ConnexionTransaction& c) {
            // 0 stands for "no account to leave out", as the new one has no id yet.
            verifierUnicite(c, s, 0);
            const std::optional<ChoixGroupe> g = groupeChoisi(c, s.groupId);
            if (!g)
                refuserUtilisateur("Le groupe choisi est invalide.");
            verifierAttribution(*g, u);
            // The new account takes the code of the company with the lowest id, or NULL when the
            // table is empty.
            const Lignes societe = c.executer(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1")).lignes;
            c.executer(QStringLiteral("INSERT INTO users (code_societe, name, prenom, email, telephone, group_id, username, profile, "
                                      "password, statut, created_at, updated_at) VALUES (:cs, :name, :prenom, :email, :tel, :g, "
                                      ":user, :profile, :password, 'ac', NOW(), NOW())"),
                       {{QStringLiteral("cs"), societe.isEmpty() ? QVariant() : texteOuNul(societe.first().valeur(u"code"))},
                        {QStringLiteral("name"), s.name.trimmed()},
                        {QStringLiteral("prenom"), s.prenom.trimmed()},
                        {QStringLiteral("email"), s.email.trimmed()},
                        {QStringLiteral("tel"), texteOuNul(s.telephone)},
                        {QStringLiteral("g"), s.groupId},
                        {QStringLiteral("user"), s.username.trimmed()},
                        {QStringLiteral("profile"), g->profil},
                        {QStringLiteral("password"), hache}});
        });
    });
    return QStringLiteral("Utilisateur ajouté avec succès.");
}

QString ServiceUtilisateurs::modifier(const LigneUtilisateur& ligne, const SaisieUtilisateur& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("users.edit"));
    refuserDoublons([&] {
        transactionRejouable(base_, [&](ConnexionTransaction& c) {
            // Comes first: the later tests on the old group and on protection need the stored
            // values, held still by the lock.
            const CompteStocke compte = verrouillerCompte(c, ligne.id);
            exigerAdministrateurPourCompte(compte, u);
            validerSaisie(s, false);
            verifierUnicite(c, s, ligne.id);
            const std::optional<ChoixGroupe> g = groupeChoisi(c, s.groupId);
            if (!g)
                refuserUtilisateur("Le groupe choisi est invalide.");
            // Without this, a user could shut himself out by setting his own account to "in".
            // Other changes to his own account remain possible.
            if (ligne.id == u.id && s.statut == QLatin1String("in"))
                refuserUtilisateur("Vous ne pouvez pas désactiver votre propre compte.");
            // An account without a group compares as different from the chosen id, so its first
            // group goes through the check too. With the group unchanged, a user may correct a
            // telephone number even if he does not hold all the rights of that group.
            if (compte.groupId != s.groupId) // the account keeps the rights it already had
                verifierAttribution(*g, u);
            // The profile is rewritten on each save from the chosen group, so the two stay in step
            // even when the group itself did not change.
            c.executer(QStringLiteral("UPDATE users SET name = :name, prenom = :prenom, email = :email, telephone = :tel, "
                                      "group_id = :g, username = :user, profile = :profile, statut = :st, updated_at = NOW() "
                                      "WHERE id = :id"),
                       {{QStringLiteral("name"), s.name.trimmed()},
                        {QStringLiteral("prenom"), s.prenom.trimmed()},
                        {QStringLiteral("email"), s.email.trimmed()},
                        {QStringLiteral("tel"), texteOuNul(s.telephone)},
                        {QStringLiteral("g"), s.groupId},
                        {QStringLiteral("user"), s.username.trimmed()},
                        {QStringLiteral("profile"), g->profil},
                        {QStringLiteral("st"), s.statut},
                        {QStringLiteral("id"), ligne.id}});
        });
    });
    return QStringLiteral("Utilisateur mis à jour.");
}
