#include "core/donnees/garde.h"

#include "core/donnees/base_donnees.h"

std::pair<QString, QVariantMap> instructionGarde(const QString& portee, const QString& cle)
{
    // A duplicate primary key locks that row alone, as an update by key would.
    return {QStringLiteral("INSERT INTO gardes (portee, cle, version) VALUES (:p, :c, 1) ON DUPLICATE KEY UPDATE version = version + 1"),
            {{"p", portee}, {"c", cle}}};
}

void ecrireGarde(ConnexionTransaction& cx, const QString& portee, const QString& cle)
{
    const auto [sql, p] = instructionGarde(portee, cle);
    cx.executer(sql, p);
}

void ecrireGarde(ConnexionTransaction& cx, const QString& portee, qint64 id)
{
    ecrireGarde(cx, portee, QString::number(id));
}
