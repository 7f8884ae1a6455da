#pragma once

#include "core/donnees/base_donnees.h"

#include <QStringList>

// The sales triggers that keep the day totals, product-day lines and last
// sale days (in the till schema).
const QStringList& declencheursCumulsVentes();

// Who keeps them: the triggers, all in place; on a cluster the services, once
// the schema synchronisation rebuilt them for that; or no one yet (before the
// synchronisation), and the dashboards read the sales.
enum class TenueCumulsVentes { aucune, declencheurs, services };
TenueCumulsVentes tenueCumulsVentes(BaseDonnees& base);
inline bool cumulsVentesTenus(BaseDonnees& base) { return tenueCumulsVentes(base) != TenueCumulsVentes::aucune; }
