#pragma once

#include "core/donnees/base_donnees.h"

// Locks the `compteurs_achats` row `cle` (made at 0 on first use) until the
// transaction ends and returns its value.
qint64 verrouillerCompteurAchats(ConnexionTransaction& cx, const QString& cle);
