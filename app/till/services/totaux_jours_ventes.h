#pragma once

// The day totals of the valid sales (`ventes_totaux_jours_noeuds`) where no
// trigger keeps them: on a Galera node. A transaction that inserts or deletes
// a sale, or writes its status, deletion, validation date or total, notes the
// sale, unless it is valid neither before nor after (a cart, an open order, a
// draft); before its COMMIT, the node's rows take the difference between what
// the sale counts now and what it counted (`ventes_totaux_parts`).

#include "core/donnees/base_donnees.h"

#include <QList>

// On a Galera node only: elsewhere the sales triggers keep them.
void noterVentesModifiees(ConnexionTransaction& cx, const QList<qint64>& ventes);

// The same, at once, on any server.
void tenirTotauxJoursVentes(ConnexionTransaction& cx, QList<qint64> ventes);
