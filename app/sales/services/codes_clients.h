#pragma once

#include <QString>
#include <QVariantMap>

class ConnexionTransaction;

// "CLT-" + 4 characters from A-Z and 0-9.
QString tirerCodeClient();

// Inserts a customer row with a fresh code, drawn again (ecrireAvecCodeTire)
// when another workstation took it meanwhile (unique key). `sql` is an INSERT whose `:code`
// receives the code; other duplicate keys reach the caller. Returns the new id.
qint64 insererClientAvecCode(ConnexionTransaction& cx, const QString& sql, QVariantMap parametres);
