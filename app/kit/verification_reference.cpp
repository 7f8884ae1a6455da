/*
 * Refuses a reference to a row that doesn't exist, and locks the row it finds for the rest of the
 * caller's transaction.
 */
#include "kit/verification_reference.h"

#include "core/erreur_metier.h"

#include <QRegularExpression>
#include <stdexcept>

// No id means an optional reference left blank, which is accepted without a query.
void verifierReferenceExiste(ConnexionTransaction& cx, const QString& table, std::optional<qint64> id,
                             const QString& libelle)
{
    if (!id)
        return;
    // A placeholder can't stand for a table name, so the name goes into the SQL text and is
    // checked first.
    static const QRegularExpression nomTable(QStringLiteral("^[a-z_]+$"));
    if (!nomTable.match(table).hasMatch())
        throw std::invalid_argument("verifierReferenceExiste : nom de table refusé");
    // The shared lock stops another transaction from deleting the row before the caller has stored
    // its reference.
    const Lignes l = cx.executer(QStringLiteral("SELECT id FROM `") + table + QStringLiteral("` WHERE id = :i LOCK IN SHARE MODE"),
                                 {{QStringLiteral("i"), *id}})
                         .lignes;
    if (l.isEmpty())
        throw ErreurMetier(libelle + QStringLiteral(" introuvable."));
}
