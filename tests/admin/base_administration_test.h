/*
 * Prepares accounts, groups and a logged-in user for the administration tests. Rows are inserted
 * with raw SQL, and `connecter` turns an account row into the session user. `connecterAvec` chains
 * these steps: it writes a group with the rights, adds an account to it, then logs that account
 * in. The session is one object shared by the whole process, so it is emptied both before and
 * after a test.
 */
#pragma once

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/session/mot_de_passe.h"
#include "support/base_test.h"

#include <QSet>
#include <functional>

// Accounts, groups and the logged-in user of the users and groups tests.
class BaseAdministrationTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // Accounts refer to groups through `group_id`, so they are deleted before them, and the
        // logs go first. The backquotes are needed because GROUPS is a reserved word in MySQL 8.
        for (const char* t : {"DELETE FROM session_journaux", "DELETE FROM audit_logs", "DELETE FROM users", "DELETE FROM `groups`"})
            base().executer(QString::fromLatin1(t));
        EtatSession::instance().definirUtilisateur(std::nullopt);
    }

    void TearDown() override { EtatSession::instance().definirUtilisateur(std::nullopt); }

    // `permissions` is stored as given and must be a JSON array in text form. With `supprime` the
    // group exists but is marked deleted. Returns the new id.
    qint64 groupe(const QString& nom, const QString& permissions = QStringLiteral("[]"), bool supprime = false)
    {
        return base().transaction([&](ConnexionTransaction& c) {
            return c.executer(QStringLiteral("INSERT INTO `groups` (name, permissions, deleted_at, created_at, updated_at) "
                                             "VALUES (:n, :p, IF(:s, NOW(), NULL), NOW(), NOW())"),
                              {{"n", nom}, {"p", permissions}, {"s", supprime}})
                .dernierIdInsere;
        });
    }

    // Group and profile default to NULL. The e-mail is derived from the username, so different
    // usernames give different addresses. The stored password matches no real hash, so these
    // accounts cannot log in with a password.
    qint64 compte(const QString& username, const QVariant& groupId = QVariant(), const QVariant& profil = QVariant(),
                  const QString& statut = QStringLiteral("ac"), const QString& nom = QStringLiteral("Koné"))
    {
        return base().transaction([&](ConnexionTransaction& c) {
            return c.executer(QStringLiteral("INSERT INTO users (name, prenom, username, email, password, group_id, profile, statut, "
                                             "created_at, updated_at) VALUES (:n, 'Awa', :u, :e, :p, :g, :pr, :s, NOW(), NOW())"),
                              {{"n", nom}, {"u", username}, {"e", username + QStringLiteral("@exemple.ci")},
                               {"p", QStringLiteral("$2y$04$hachedetestinutilisable")}, {"g", groupId}, {"pr", profil}, {"s", statut}})
                .dernierIdInsere;
        });
    }

    // The logged-in user as the login would build him from the database row.
    UtilisateurConnecte connecter(qint64 id, const QStringList& droitsSupplementaires = {})
    {
        // The join drops a deleted group: its name and rights come back NULL while `u.group_id`
        // keeps its value.
        const Lignes l = base().requete(QStringLiteral("SELECT u.id, u.name, u.profile, u.group_id, g.name AS groupe, g.permissions "
                                                       "FROM users u LEFT JOIN `groups` g ON g.id = u.group_id AND g.deleted_at IS NULL "
                                                       "WHERE u.id = :id"),
                                        {{"id", id}});
        // ASSERT cannot be used in a method that returns a value, so execution goes on after a
        // failure; `value(0)` then yields an empty row where `first()` would be undefined.
        EXPECT_EQ(l.size(), 1);
        UtilisateurConnecte u;
        u.id = id;
        u.nom = l.value(0).texte(u"name");
        u.profil = l.value(0).texte(u"profile");
        if (!l.value(0).estNul(u"group_id"))
            u.groupeId = l.value(0).texte(u"group_id").toLongLong();
        u.nomGroupe = l.value(0).valeur(u"groupe");
        const QString p = l.value(0).texte(u"permissions");
        // Splits the JSON text by hand: brackets off, cut at commas, quotes off, so ["a","b"]
        // gives a and b, and [] gives nothing. A space after a comma or a comma inside a right
        // would break it.
        for (const QString& d : p.mid(1, p.size() - 2).split(u',', Qt::SkipEmptyParts))
            u.droits.insert(d.mid(1, d.size() - 2));
        // These rights exist only in the session; the group row does not have them.
        for (const QString& d : droitsSupplementaires)
            u.droits.insert(d);
        EtatSession::instance().definirUtilisateur(u);
        return u;
    }

    // A new account in a new group holding `droits`, logged in.
    UtilisateurConnecte connecterAvec(const QStringList& droits, const QString& nomGroupe = QStringLiteral("Gestionnaires"))
    {
        QStringList cles;
        // Builds the array without spaces, the one layout that `connecter` can split.
        for (const QString& d : droits)
            cles << u'"' + d + u'"';
        const qint64 g = groupe(nomGroupe, u'[' + cles.join(u',') + u']');
        // The username is the same at each call.
        return connecter(compte(QStringLiteral("gestionnaire"), g));
    }

    // Reads one column as text and keeps apart a missing row, a NULL and an empty value. Table and
    // column names are put into the SQL text because identifiers cannot be bound as parameters.
    QString colonne(const char* table, qint64 id, const char* nom)
    {
        const Lignes l = base().requete(QStringLiteral("SELECT `%1` AS v FROM `%2` WHERE id = :id").arg(QLatin1String(nom), QLatin1String(table)),
                                        {{"id", id}});
        if (l.isEmpty())
            return QStringLiteral("<absent>");
        return l.first().estNul(u"v") ? QStringLiteral("<null>") : l.first().texte(u"v");
    }

    // For queries that return a row, such as COUNT(*); a NULL result reads as 0.
    qint64 nombre(const QString& sql)
    {
        return base().requete(sql).first().valeurA(0).value_or(QString()).toLongLong();
    }
};

// "ok", or the message of the refusal.
inline QString resultat(const std::function<QString()>& f)
{
    // Only `ErreurMetier` becomes text. An exception of an unrelated type passes through and fails
    // the test.
    try {
        return f();
    } catch (const ErreurMetier& e) {
        return e.message();
    }
}
