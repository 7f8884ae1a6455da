#pragma once

#include "core/donnees/base_donnees.h"

// Locks the `compteurs_achats` row `cle` (made at 0 on first use) until the
// transaction ends and returns its value; writes its guard first, so that two
// holders on two nodes of a cluster conflict too.
qint64 verrouillerCompteurAchats(ConnexionTransaction& cx, const QString& cle);
