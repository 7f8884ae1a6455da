#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

class BaseDonnees;
class ConnexionTransaction;
class UtilisateurActuel;

struct OptionsAudit {
    std::optional<QString> typeModele{}; // "App\Models\" and the model name, or a table name
    std::optional<qint64> idModele{};
    QVariantMap avant{}; // an empty map is stored as NULL
    QVariantMap apres{};
    std::optional<QString> motif{};
};

// One audit_logs row on the caller's transaction, committed or rolled back
// with the change it records. The row is written under its own savepoint: an
// ordinary failure is undone and swallowed, the caller's work goes on; a
// failure that ended the transaction (deadlock, lock-wait time-out, lost
// connection) is rethrown, since the caller's work is gone with it.
// Its author is the acting user the service's gate returned.
void journaliserAudit(ConnexionTransaction& connexion, const QString& action, const QString& module,
                      const UtilisateurActuel& auteur, const OptionsAudit& options = {});
// The same outside any transaction, on its own statement; never fails.
void journaliserAudit(BaseDonnees& base, const QString& action, const QString& module,
                      const UtilisateurActuel& auteur, const OptionsAudit& options = {});
