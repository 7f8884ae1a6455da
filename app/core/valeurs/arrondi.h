#pragma once

#include <QString>

// Money rounding: half away from zero on the decimal value that the double
// stands for (its shortest round-trip text), so 2.675 gives 2.68 and 1.005
// gives 1.01. Non-finite values come back unchanged; the result is never -0.
double arrondir(double valeur, int decimales = 2);
// arrondir(valeur, 2).
inline double arrondirCentimes(double valeur) { return arrondir(valeur, 2); }

// |valeur| rounded as `arrondir` does, written with exactly `decimales`
// digits after ".", without sign or grouping ("1234.50"). `nul` tells whether
// the rounded value is zero. Non-finite values give "0".
QString texteAbsoluArrondi(double valeur, int decimales, bool* nul = nullptr);

// The value rounded to an integer (halves away from zero), a space before each
// group of three digits from the right: 12500.6 gives "12 501", -1234 "-1 234".
QString formaterEntierGroupe(double valeur);

// The shortest decimal text that reads back the same, with at least one
// digit after the point: 1500.0, 10.5.
QString texteDecimalPoint(double v);
