/*
 * Builds and runs the upsert on gardes: a row starts at version 1 and each later write adds 1.
 */
#include "core/donnees/garde.h"

#include "core/donnees/base_donnees.h"

std::pair<QString, QVariantMap> instructionGarde(const QString& portee, const QString& cle)
{
    // A duplicate primary key locks that row alone, as an update by key would.
    return {QStringLiteral("INSERT INTO gardes (portee, cle, version) VALUES (:p, :c, 1) ON DUPLICATE KEY UPDATE version = version + 1"),
            {{"p", portee}, {"c", cle}}};
}

std::pair<QString, QVariantMap> instructionGardeDe(const QString& portee, const QString& selection, QVariantMap parametres)
{
    // This replaces any entry of the same name, so selection cannot use :garde_portee for a value
    // of its own; the caller's map is untouched, being passed by value.
    parametres.insert(QStringLiteral("garde_portee"), portee);
    return {QStringLiteral("INSERT INTO gardes (portee, cle, version) SELECT :garde_portee, x.id, 1 FROM (") + selection
                + QStringLiteral(") x ON DUPLICATE KEY UPDATE gardes.version = gardes.version + 1"),
            parametres};
}

void ecrireGarde(ConnexionTransaction& cx, const QString& portee, const QString& cle)
{
    const auto [sql, p] = instructionGarde(portee, cle);
    cx.executer(sql, p);
}

// The id becomes decimal text, so 42 and "42" reach the same row.
void ecrireGarde(ConnexionTransaction& cx, const QString& portee, qint64 id)
{
    ecrireGarde(cx, portee, QString::number(id));
}
