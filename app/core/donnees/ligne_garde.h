#pragma once

// The house guard of a rule that must hold across the nodes of a cluster.

#include "core/donnees/base_donnees.h"

#include <QString>
#include <QVariantMap>
#include <utility>

// Writes the guard row (portee, cle) in the caller's transaction: it is created,
// or its version really changes. Two transactions that both write it conflict:
// on one server the second waits for the first's COMMIT, on a Galera cluster
// one of them is refused at certification (1213) and replayed. What the rule
// decides on is read after this call.
void ecrireLigneGarde(ConnexionTransaction& cx, const QString& portee, const QString& cle);
// The same write as a statement, to send with others (executerEnSuite).
std::pair<QString, QVariantMap> instructionLigneGarde(const QString& portee, const QString& cle);
