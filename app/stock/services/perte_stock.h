#pragma once

#include "accounting/services/contexte_comptable.h"

// What a loss of goods dated `date` may take out of the stock account `compteStock`: at most what the books hold
// there for its year (read under the stock journal's counter, which every loss's posting writes), never below 0.
double pertePlafonneeAuStockTenu(ConnexionTransaction& cx, const ContexteComptable& ctx, const QString& compteStock, const QString& date,
                                 double montant);
