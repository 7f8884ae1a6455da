#pragma once

// The deterministic till data of the benchmarks: products with barcodes, sale
// units, price rules, sales contexts and promotions of every kind, and a long
// history of validated sales. The same parameters always give the same rows.
#include "core/donnees/base_donnees.h"
#include "taille_bench.h"

// In the reduced run, the products the benchmarks name (up to 2001) and a few days of sales.
struct ParametresGenerateurCaisse {
    int produits = tailleBench(100000, 3000);
    int ventesHistoriques = tailleBench(1000000, 3000);
    int categories = 50;
    int vendeurs = 8;
};

// The barcode of product n (1 to produits).
QString codeBarreGenere(int n);

// Fills the catalogue and till tables of `base` (emptied first); returns the
// number of historical sales written.
qint64 genererDonneesCaisse(BaseDonnees& base, const ParametresGenerateurCaisse& p = {});
