#pragma once

#include <QString>
#include <QVariantMap>

class ConnexionTransaction;

// "CLT-" + 4 characters from A-Z and 0-9.
QString tirerCodeClient();

// Inserts a customer row with a fresh code: up to 20 draws, each checked and
// inserted under a savepoint so that a code taken meanwhile by another
// workstation (unique key) is drawn again. `sql` is an INSERT whose `:code`
// receives the code; other duplicate keys reach the caller. Returns the new id.
qint64 insererClientAvecCode(ConnexionTransaction& cx, const QString& sql, QVariantMap parametres);
