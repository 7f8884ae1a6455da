#include "kit/documents/verification_reference.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

QString requete(const QString& table, bool verrou)
{
    static const QRegularExpression nomTable(QStringLiteral("^[a-z_]+$"));
    if (!nomTable.match(table).hasMatch())
        throw std::invalid_argument("verifierReferenceExiste : nom de table refusé");
    return QStringLiteral("SELECT id FROM `") + table + QStringLiteral("` WHERE id = :i")
        + (verrou ? QStringLiteral(" LOCK IN SHARE MODE") : QString());
}

} // namespace

void verifierReferenceExiste(ConnexionTransaction& cx, const QString& table, std::optional<qint64> id,
                             const QString& libelle)
{
    if (!id)
        return;
    // The share lock holds on one server only; the guard, which the row's deletion writes too, on a
    // cluster. Written first, so that the row is read behind it.
    ecrireGarde(cx, table, *id);
    if (cx.executer(requete(table, true), {{QStringLiteral("i"), *id}}).lignes.isEmpty())
        throw ErreurMetier(libelle + QStringLiteral(" introuvable."));
}

void verifierReferenceExiste(BaseDonnees& base, const QString& table, std::optional<qint64> id, const QString& libelle)
{
    if (id && base.requete(requete(table, false), {{QStringLiteral("i"), *id}}).isEmpty())
        throw ErreurMetier(libelle + QStringLiteral(" introuvable."));
}
