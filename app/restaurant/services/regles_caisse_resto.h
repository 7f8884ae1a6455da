#pragma once

// Price of a composed product as the restaurant till reads it, on the caller's transaction.

#include "core/donnees/base_donnees.h"

// The sum of the components' prices, each times its quantity per unit.
double calculerPrixComposition(ConnexionTransaction& cx, const Ligne& produit);
