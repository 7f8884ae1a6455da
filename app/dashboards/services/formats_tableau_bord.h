#pragma once

#include <QList>
#include <QString>

// texteDecimalPoint: the budgets module's shortest text with a point (50 "50.0").
#include "projects/services/service_budgets.h"

// Upper bound of the value axis of the sales charts: 100 when every value is
// at most 0, else the next multiple of half the leading power of ten, plus one
// step (1234 gives 2000, 48 500 gives 55 000, 0.3 gives 1).
double maximumGraphique(const QList<QList<double>>& series);
// Axis labels in the interface language: 1500 "1,5 k" ("1.5 k"), 2000 "2 k", 2 500 000 "2,5 M", 3e9 "3 Md" ("3 bn"), 950 "950".
QString formaterNombreCompact(double x);
// Changes in the interface language: 12.5 "12,5 %" ("12.5 %"), -3 "-3 %", 1250 "1 250 %" ("1,250 %").
QString formaterPourcentageVariation(double x);
// Two decimals at most, trailing zeros dropped: 1234.5 "1 234,5", 12 "12".
QString formaterQuantiteMessage(double x);
// Rounded integer with grouped digits: -6250.4 "-6 250".
QString formaterEntierMessage(double x);
// Change in percent of `total` against `precedent`, two decimals; 100 when
// there was nothing before and something now, 0 when both are nothing.
double evolutionPourcent(double total, double precedent);
