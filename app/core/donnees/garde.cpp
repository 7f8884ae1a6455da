#include "core/donnees/garde.h"

#include "core/donnees/base_donnees.h"

std::pair<QString, QVariantMap> instructionGarde(const QString& portee, const QString& cle)
{
    // An update by primary key locks that row alone; the insert comes only on first use.
    return {QStringLiteral("UPDATE gardes SET version = version + 1 WHERE portee = :p AND cle = :c"), {{"p", portee}, {"c", cle}}};
}

void ecrireGarde(ConnexionTransaction& cx, const QString& portee, const QString& cle)
{
    const auto [sql, p] = instructionGarde(portee, cle);
    if (cx.executer(sql, p).lignesAffectees > 0)
        return;
    cx.executer(QStringLiteral("INSERT INTO gardes (portee, cle, version) VALUES (:p, :c, 1) "
                               "ON DUPLICATE KEY UPDATE version = version + 1"),
                p);
}

void ecrireGarde(ConnexionTransaction& cx, const QString& portee, qint64 id)
{
    ecrireGarde(cx, portee, QString::number(id));
}
