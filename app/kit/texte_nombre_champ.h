#pragma once

#include <QString>
#include <optional>

// The text an editable number field shows, the one way a number is written
// into a field: the shortest decimal text that reads back as the same double,
// never with an exponent, in the interface language: "12 500,49",
// "1 234 567,5", "3" in French (plain spaces, as typed), "12500.49" in
// English (no grouping: every field reads "," as a decimal mark). Empty for a
// non-finite value or none.
QString texteNombreChamp(double valeur);
QString texteNombreChamp(const std::optional<double>& valeur);

// A number shown on a screen, as the interface language writes it, rounded to
// `decimalesMax` places without trailing zeros: 5 → "5", 2.5 → "2,5" ("2.5").
QString formaterNombreCourt(double valeur, int decimalesMax = 2);
