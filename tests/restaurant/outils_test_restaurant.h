/*
 * Gives the restaurant tests their starting rows and direct access to the database, without going
 * through the services under test. viderRestaurant is called first and leaves waiter 7 as the one
 * user it creates; the insert helpers then add sales and reservations through inserer, and valeur
 * reads a single figure back for an assertion.
 */
#pragma once

// Helpers of the restaurant tests: rights, empty tables and rows written directly.

#include "settings/outils_test_reglages.h"

#include <QString>

namespace resto_test {

inline const QStringList droitsTables{QStringLiteral("tables.view"), QStringLiteral("tables.create"),
                                      QStringLiteral("tables.edit"), QStringLiteral("tables.delete")};

inline void viderRestaurant(BaseDonnees& b)
{
    // Payments go before reservations and sale lines before sales, so that no row is left
    // referring to a deleted one.
    for (const char* t : {"reservation_paiements", "reservations", "ventedetails", "ventes", "table_service_appareils",
                          "historique_statuts"})
        b.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    b.executer(QStringLiteral("UPDATE table_restaurants SET fusionnee_avec_id = NULL"));
    b.executer(QStringLiteral("DELETE FROM table_restaurants"));
    b.executer(QStringLiteral("DELETE FROM users WHERE id = 7"));
    b.executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (7, 'Kouassi', 'kouassi', 'ac')"));
}

// Gives the first column of the first row as text. No row and a NULL value come back as two
// distinct marks, so an assertion tells them apart.
inline QString valeur(BaseDonnees& b, const QString& sql, const QVariantMap& p = {})
{
    const Lignes l = b.requete(sql, p);
    return l.isEmpty() ? QStringLiteral("<aucune>") : l.first().valeur(l.first().nomColonne(0)).value_or(QStringLiteral("<NULL>"));
}

// The id is taken from the result of the statement itself, inside the transaction, so an insert
// made on another connection cannot be mistaken for this one.
inline qint64 inserer(BaseDonnees& b, const QString& sql, const QVariantMap& p = {})
{
    return b.transaction([&](ConnexionTransaction& cx) { return static_cast<qint64>(cx.executer(sql, p).dernierIdInsere); });
}

inline qint64 insererVenteTable(BaseDonnees& b, qint64 table, const QString& statut)
{
    return inserer(b, QStringLiteral("INSERT INTO ventes (statut, table_id, created_at) VALUES (:s, :t, NOW())"),
                   {{"s", statut}, {"t", table}});
}

// The date is counted in days from the database's own current date: 0 is today, 1 tomorrow, -1
// yesterday. Without a table the column receives NULL.
inline qint64 insererReservation(BaseDonnees& b, std::optional<qint64> table, int jours, const QString& heure,
                                 const QString& statut = QStringLiteral("confirmee"), int duree = 90)
{
    // Completes the millisecond clock in the reservation number, so two reservations made within
    // the same millisecond still get different numbers.
    static int n = 0;
    return inserer(b, QStringLiteral("INSERT INTO reservations (numero_reservation, nom_client, table_restaurant_id, "
                                     "date_reservation, heure_reservation, duree_minutes, nombre_personnes, statut, created_at) "
                                     "VALUES (:n, 'Awa', :t, DATE_FORMAT(CURDATE() + INTERVAL :j DAY, '%Y-%m-%d'), :h, :d, 2, :s, NOW())"),
                   {{"n", QStringLiteral("T-%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++n)},
                    {"t", table ? QVariant(*table) : QVariant()}, {"j", jours}, {"h", heure}, {"d", duree}, {"s", statut}});
}

} // namespace resto_test
