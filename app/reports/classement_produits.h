#pragma once

// The products ranked over a period of valid sales (best sellers, margin by
// product). Where the sales keep their product-day totals, a long period is
// read from per-product totals cached in the database and moved by every later
// write into a day they count: those between two Mondays near its bounds, or
// else the difference of two totals "before a Monday", plus the days between
// each end and its bound: its cost no longer grows with its sales.

#include "core/donnees/base_donnees.h"

#include <QDate>

enum class OrdreClassement { montant, marge };

// At most `limite` products with a line in the period, the largest first and
// then by product: rows with `libelle` (null for the lines without a product
// or a product without a name), `qte`, `ca`, `marge` (0 without a known
// margin), `taux` (the lines' average margin rate, null without one) and `n`
// (the sales with that product).
// `aPreparer`, when given, tells whether the ranking read other totals than
// those between its bounds' Mondays, which preparerClassement then builds.
Lignes classerProduits(BaseDonnees& base, const QDate& du, const QDate& au, OrdreClassement ordre, int limite, bool* aPreparer = nullptr);

// Builds the cached totals of a ranking of these days that are not kept exact
// yet: those before its bounds' Mondays, then those between the two, what a
// ranking then reads with the fewest rows.
void preparerClassement(BaseDonnees& base, const QDate& du, const QDate& au);

// The same for the rankings asked most, the twelve months to today and this year: what the reports' screen builds
// as it opens, so that its first ranking after the kept totals were emptied (an upgrade) does not build them.
void preparerClassementsCourants(BaseDonnees& base);

// The cached totals kept at most, before a day and between two (the oldest built go first).
inline constexpr int cumulsProduitsGardes = 12;
inline constexpr int fenetresProduitsGardees = 6;
