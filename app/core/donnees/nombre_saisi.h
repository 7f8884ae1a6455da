#pragma once

#include <QString>

// Numbers bound for a numeric column of the schema, given as "table.colonne".
// Non-finite values, and values the column cannot hold once rounded to its
// decimals (DECIMAL(p,s), integers, UNSIGNED), are refused with an
// ErreurMetier naming the field by `libelle` ("Le montant", "La quantité"):
//   libelle + " doit être un nombre."
//   libelle + " dépasse la valeur maximale autorisée (" + limit + ")."
//   libelle + " est en dessous de la valeur minimale autorisée (" + limit + ")."
// A column the schema lacks, or a floating one, only refuses non-finite values.

// A number handed by code.
double verifierNombre(double valeur, const QString& libelle, const QString& tableColonne);
// A number typed by the user: blanks removed, "," read as "."; empty or
// unreadable text gives libelle + " doit être un nombre.".
double lireNombreSaisi(const QString& texte, const QString& libelle, const QString& tableColonne);
