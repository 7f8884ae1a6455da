/*
 * Changes a table's status in three steps on the caller's transaction: read the row under lock,
 * test the current status, then write the new one with its history row.
 */
#include "till/services/statut_table.h"

void changerStatutTable(ConnexionTransaction& cx, qint64 tableId, const QString& nouveauStatut,
                        const UtilisateurActuel* auteur, const std::optional<QStringList>& statutsAutorises)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT statut FROM table_restaurants WHERE id = :i FOR UPDATE"),
                                 {{"i", tableId}})
                         .lignes;
    if (l.isEmpty())
        return;
    // A NULL status is tested as an empty text against the allowed list, yet goes into the history
    // as NULL.
    const std::optional<QString> actuel = l.first().valeur(u"statut");
    if (statutsAutorises && !statutsAutorises->contains(actuel.value_or(QString())))
        return;
    // Compared under the row lock, so a repeated request leaves no second history row.
    if (actuel == nouveauStatut)
        return;
    cx.executer(QStringLiteral("UPDATE table_restaurants SET statut = :s, updated_at = NOW() WHERE id = :i"),
                {{"s", nouveauStatut}, {"i", tableId}});
    cx.executer(QStringLiteral("INSERT INTO historique_statuts (statutable_type, statutable_id, ancien_statut, "
                               "nouveau_statut, user_id, created_at, updated_at) "
                               "VALUES (:t, :i, :a, :n, :u, NOW(), NOW())"),
                {{"t", QStringLiteral("App\\Models\\TableRestaurant")},
                 {"i", tableId},
                 {"a", actuel ? QVariant(*actuel) : QVariant()},
                 {"n", nouveauStatut},
                 {"u", auteur ? QVariant(auteur->id) : QVariant()}});
}
