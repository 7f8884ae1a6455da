#pragma once

#include "core/donnees/base_donnees.h"

#include <QStringList>

// The sales triggers that keep the day totals, product-day lines and last
// sale days (in the till schema).
const QStringList& declencheursCumulsVentes();

// Whether they are all in place on this database. Before the schema
// synchronisation installs them, the dashboards read the sales.
bool cumulsVentesTenus(BaseDonnees& base);

// Whether the day totals (`ventes_totaux_jours_noeuds`) are kept: by those
// triggers, or on a cluster by the services once rebuilt for that.
bool totauxJoursVentesTenus(BaseDonnees& base);
