#pragma once

#include "till/journees/services/filtre_periode.h"

#include <QList>
#include <functional>

class QWidget;

// The filter bar: Jour / Semaine / Mois, the date button, the till list, then
// `extras`. `filtre` belongs to the screen and outlives the bar.
QWidget* barreFiltrePeriode(QWidget* contexte, FiltrePeriode& filtre, std::function<void()> surChangement,
                            const QList<QWidget*>& extras = {});
