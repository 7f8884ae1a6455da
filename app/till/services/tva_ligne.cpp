/*
 * Derives a sale line's VAT rate and its tax-free price, without rounding.
 */
#include "till/services/tva_ligne.h"

double tauxTvaLigne(std::optional<double> tauxProduit, double tauxDefaut)
{
    return tauxProduit && *tauxProduit > 0 ? *tauxProduit : tauxDefaut;
}

// 1180 at 18 % gives 1180 / 1.18 = 1000.
double prixHorsTaxeLigne(double prixTtc, double taux) { return taux > 0 ? prixTtc / (1 + taux / 100) : prixTtc; }
