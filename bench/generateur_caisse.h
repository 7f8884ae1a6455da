#pragma once

// The deterministic till data of the benchmarks: products with barcodes, sale
// units, price rules, sales contexts and promotions of every kind, and a long
// history of validated sales. The same parameters always give the same rows.
#include "core/donnees/base_donnees.h"

struct ParametresGenerateurCaisse {
    int produits = 100000;
    int ventesHistoriques = 1000000;
    int categories = 50;
    int vendeurs = 8;
};

// The barcode of product n (1 to produits).
QString codeBarreGenere(int n);

// Fills the catalogue and till tables of `base` (emptied first); returns the
// number of historical sales written.
qint64 genererDonneesCaisse(BaseDonnees& base, const ParametresGenerateurCaisse& p = {});
