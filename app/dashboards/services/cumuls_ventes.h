#pragma once

#include "core/donnees/base_donnees.h"

// Whether the sales triggers keep the day totals, product-day lines and last
// sale days on this database. They are not installed on a Galera cluster nor
// before the schema synchronisation; the dashboards then read the sales.
bool cumulsVentesTenus(BaseDonnees& base);
