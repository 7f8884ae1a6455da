#pragma once

#include <QString>

// The length in characters of a text column of the schema, given as
// "table.colonne": n for VARCHAR(n) or CHAR(n), 0 for any other column or one
// the schema lacks. Read once from the schema reference; any thread.
int longueurColonne(const QString& tableColonne);
