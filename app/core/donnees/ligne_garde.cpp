/*
 * Builds the guard upsert as text and parameters, which ecrireLigneGarde runs at once.
 */
#include "core/donnees/ligne_garde.h"

std::pair<QString, QVariantMap> instructionLigneGarde(const QString& portee, const QString& cle)
{
    // version + 1 changes the row at each write; updated_at alone could stay equal within one
    // second.
    return {QStringLiteral("INSERT INTO lignes_garde (portee, cle, version, updated_at) VALUES (:p, :c, 1, NOW()) "
                           "ON DUPLICATE KEY UPDATE version = version + 1, updated_at = NOW()"),
            {{"p", portee}, {"c", cle}}};
}

void ecrireLigneGarde(ConnexionTransaction& cx, const QString& portee, const QString& cle)
{
    const auto [sql, parametres] = instructionLigneGarde(portee, cle);
    cx.executer(sql, parametres);
}
