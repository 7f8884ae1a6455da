#pragma once

// A sale line's VAT, computed the same way at every till, the desk, the posting and the e-invoice.

#include "core/donnees/base_donnees.h"

#include <QString>
#include <optional>

// A product's own rate as stored in `colonne`: none when empty (the default rate applies); 0 is exempt.
std::optional<double> tauxTvaDuProduit(const Ligne& produit, QStringView colonne = u"tva");
// The product's rate (0 is exempt), else (none, or negative) the company's default rate.
double tauxTvaLigne(std::optional<double> tauxProduit, double tauxDefaut);
// A unit price's tax-free part at `taux` % (the price itself at 0 %).
double prixHorsTaxeLigne(double prixTtc, double taux);

// The company's default rate from its stored setting, 18 when missing or not a number.
double tauxTvaDefautLu(const std::optional<QString>& valeur);
// The stored setting, as `tauxTvaDefautLu` reads it.
double lireTauxTvaDefaut(ConnexionTransaction& cx);
// The SQL value of the stored setting, for a statement that reads it with its rows.
QString sqlTauxTvaDefaut();
// The SQL value of a `produits` row's tax-free sale price from SQL values of its TTC price and its rate, as
// `prixHorsTaxeLigne` computes it.
QString sqlPrixVenteHtProduit(const QString& ttc = QStringLiteral("prixdeventettc"), const QString& taux = QStringLiteral("tva"));
