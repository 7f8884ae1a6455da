#include "core/donnees/references.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

QString tableVerifiee(const QString& table)
{
    static const QRegularExpression nomTable(QStringLiteral("^[a-z_]+$"));
    if (!nomTable.match(table).hasMatch())
        throw std::invalid_argument("references : nom de table refusé");
    return QLatin1Char('`') + table + QLatin1Char('`');
}

std::optional<Ligne> ligneVivante(const Lignes& l)
{
    if (l.isEmpty() || (l.first().contient(u"deleted_at") && !l.first().estNul(u"deleted_at")))
        return std::nullopt;
    return l.first();
}

} // namespace

std::optional<Ligne> lireReference(ConnexionTransaction& cx, const QString& table, qint64 id)
{
    const QString sql = QStringLiteral("SELECT * FROM ") + tableVerifiee(table) + QStringLiteral(" WHERE id = :i LOCK IN SHARE MODE");
    // Written first, so that the row is read behind it.
    ecrireGarde(cx, table, id);
    return ligneVivante(cx.executer(sql, {{QStringLiteral("i"), id}}).lignes);
}

Ligne exigerReference(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& refus)
{
    const std::optional<Ligne> l = lireReference(cx, table, id);
    if (!l)
        throw ErreurMetier(refus);
    return *l;
}

void verifierReferenceExiste(ConnexionTransaction& cx, const QString& table, std::optional<qint64> id,
                             const QString& libelle)
{
    if (id)
        exigerReference(cx, table, *id, libelle + QStringLiteral(" introuvable."));
}

void verifierReferenceExiste(BaseDonnees& base, const QString& table, std::optional<qint64> id, const QString& libelle)
{
    if (id && !ligneVivante(base.requete(QStringLiteral("SELECT * FROM ") + tableVerifiee(table) + QStringLiteral(" WHERE id = :i"),
                                         {{QStringLiteral("i"), *id}})))
        throw ErreurMetier(libelle + QStringLiteral(" introuvable."));
}

Ligne supprimerReference(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& refus,
                         const QStringList& dependants, const std::function<void(const Ligne&, const QList<qint64>&)>& verifier,
                         Suppression suppression)
{
    const QString nom = tableVerifiee(table);
    ecrireGarde(cx, table, id);
    const std::optional<Ligne> ligne =
        ligneVivante(cx.executer(QStringLiteral("SELECT * FROM ") + nom + QStringLiteral(" WHERE id = :i FOR UPDATE"),
                                 {{QStringLiteral("i"), id}})
                         .lignes);
    if (!ligne)
        throw ErreurMetier(refus);
    // Behind the guard, which every write naming the record writes too: a plain read sees them all.
    QList<qint64> comptes;
    for (const QString& sql : dependants)
        comptes << siTableAbsente<qint64>(0, [&] {
            return lireEntier(cx.executer(sql, {{QStringLiteral("id"), id}}).lignes.first().valeur(u"n"));
        });
    verifier(*ligne, comptes);
    if (suppression == Suppression::Douce)
        cx.executer(QStringLiteral("UPDATE ") + nom + QStringLiteral(" SET deleted_at = NOW(), updated_at = NOW() WHERE id = :i"),
                    {{QStringLiteral("i"), id}});
    else
        cx.executer(QStringLiteral("DELETE FROM ") + nom + QStringLiteral(" WHERE id = :i"), {{QStringLiteral("i"), id}});
    return *ligne;
}
