#pragma once

#include <QString>

// The server's errors that reach a user, in French; the others as the server wrote them.
QString messageServeur(unsigned code, const QString& brut);
