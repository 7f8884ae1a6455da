#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One message of a compiled Qt Linguist file (.qm).
struct MessageQm {
    QString contexte;
    QString source;
    QString traduction;
};

// Every message of a .qm file saved with its source texts, in file order;
// nothing when the data is not such a file.
QList<MessageQm> lireMessagesQm(const QByteArray& donnees);
