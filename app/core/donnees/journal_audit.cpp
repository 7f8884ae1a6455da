/*
 * Binds one INSERT into audit_logs, shared by both overloads, from an action, a module, an author
 * id and the options. The transaction overload builds its parameters first, then opens a
 * savepoint, inserts and releases it, so a failed row can be taken back alone. The other overload
 * runs the statement directly on the base and drops whatever is thrown.
 */
#include "core/donnees/journal_audit.h"

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Each placeholder must keep a key of the same name in parametres(). NOW() takes both dates from
// the database server's clock.
const QString sqlAudit = QStringLiteral(
    "INSERT INTO audit_logs (module, action, auditable_type, auditable_id, user_id, donnees_avant, donnees_apres, "
    "motif, created_at, updated_at) VALUES (:m, :a, :t, :i, :u, :av, :ap, :mo, NOW(), NOW())");

QVariant json(const QVariantMap& valeurs)
{
    if (valeurs.isEmpty())
        return QVariant();
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(valeurs)).toJson(QJsonDocument::Compact));
}

template <class T> QVariant ouNul(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

QVariantMap parametres(const QString& action, const QString& module, qint64 idUtilisateur, const OptionsAudit& o)
{
    return {{QStringLiteral("m"), module},
            {QStringLiteral("a"), action},
            {QStringLiteral("t"), ouNul(o.typeModele)},
            {QStringLiteral("i"), ouNul(o.idModele)},
            {QStringLiteral("u"), idUtilisateur},
            {QStringLiteral("av"), json(o.avant)},
            {QStringLiteral("ap"), json(o.apres)},
            {QStringLiteral("mo"), ouNul(o.motif)}};
}

// Rethrows `e` only to recover its type. An exception that is not an ErreurBaseDonnees counts as
// leaving the transaction open.
bool termineLaTransaction(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const ErreurBaseDonnees& x) {
        return x.transactionTerminee();
    } catch (...) {
        return false;
    }
}

} // namespace

void journaliserAudit(ConnexionTransaction& connexion, const QString& action, const QString& module,
                      const UtilisateurActuel& auteur, const OptionsAudit& options)
{
    const qint64 idUtilisateur = auteur.id;
    QVariantMap p;
    // Built before the savepoint exists, so a failure here leaves nothing to undo.
    try {
        p = parametres(action, module, idUtilisateur, options);
    } catch (...) {
        return;
    }
    try {
        connexion.executer(QStringLiteral("SAVEPOINT corvelle_audit"));
    } catch (...) {
        // The nested handler in termineLaTransaction has ended by now, so the bare throw passes on
        // the failure caught here, type intact.
        if (termineLaTransaction(std::current_exception()))
            throw;
        return; // without a savepoint the row is not attempted
    }
    try {
        connexion.executer(sqlAudit, p);
        // Inside the same try as the insert: a failed release also goes through the rollback
        // below.
        connexion.executer(QStringLiteral("RELEASE SAVEPOINT corvelle_audit"));
    } catch (...) {
        if (termineLaTransaction(std::current_exception()))
            throw;
        // Undo whatever the failed row left; a transaction that cannot come
        // back to the savepoint cannot be trusted any more.
        connexion.executer(QStringLiteral("ROLLBACK TO SAVEPOINT corvelle_audit"));
        // Rolling back to a savepoint keeps it defined, hence the separate release. An exception
        // from either statement reaches the caller.
        connexion.executer(QStringLiteral("RELEASE SAVEPOINT corvelle_audit"));
    }
}

void journaliserAudit(BaseDonnees& base, const QString& action, const QString& module,
                      const UtilisateurActuel& auteur, const OptionsAudit& options)
{
    // The parameters are built inside the try, so a failure there is swallowed as well.
    try {
        base.executer(sqlAudit, parametres(action, module, auteur.id, options));
    } catch (...) {
    }
}

