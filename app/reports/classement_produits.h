#pragma once

// The products ranked over a period of valid sales (best sellers, margin by
// product). Where the sales keep their product-day totals, a long period is
// read as the difference of two per-product totals "before a Monday", cached in
// the database and moved by every later write into a day they cover, plus the
// days between each total and its bound: its cost no longer grows with its sales.

#include "core/donnees/base_donnees.h"

#include <QDate>

enum class OrdreClassement { montant, marge };

// At most `limite` products with a line in the period, the largest first and
// then by product: rows with `libelle` (null for the lines without a product
// or a product without a name), `qte`, `ca`, `marge` (0 without a known
// margin), `taux` (the lines' average margin rate, null without one) and `n`
// (the sales with that product).
// `aPreparer`, when given, tells whether the ranking read totals away from its
// bounds' Mondays, which preparerClassement then builds.
Lignes classerProduits(BaseDonnees& base, const QDate& du, const QDate& au, OrdreClassement ordre, int limite, bool* aPreparer = nullptr);

// Builds the cached totals of the bounds' Mondays of a ranking of these days
// that are not kept exact yet: what a ranking then reads with the fewest days.
void preparerClassement(BaseDonnees& base, const QDate& du, const QDate& au);

// The cached totals kept at most (the oldest built go first).
inline constexpr int cumulsProduitsGardes = 12;
