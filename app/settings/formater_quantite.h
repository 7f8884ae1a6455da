#pragma once

#include <QString>

// The integer's digits when the number is whole, else its shortest decimal
// text with a point as decimal mark: 3 → "3", 1500.5 → "1500.5".
QString formaterQuantite(double valeur);
