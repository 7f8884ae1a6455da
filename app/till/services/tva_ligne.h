#pragma once

// A sale line's VAT, computed the same way at every till.

#include <optional>

// The product's rate, else (0, negative or none) the company's default rate.
double tauxTvaLigne(std::optional<double> tauxProduit, double tauxDefaut);
// A unit price's tax-free part at `taux` % (the price itself at 0 %).
double prixHorsTaxeLigne(double prixTtc, double taux);
