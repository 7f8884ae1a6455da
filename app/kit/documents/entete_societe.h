#pragma once

#include "core/valeurs/arrondi.h"
#include "kit/documents/fichiers.h"

#include <QString>
#include <optional>

class BaseDonnees;

// The company header of printed documents (quotes, invoices, payslips, ...).
struct EnteteSociete {
    QString nom; // never empty of meaning: company, else store, else "Société"
    std::optional<QString> adresse;
    std::optional<QString> telephone;
    std::optional<QString> email;
};

// Reads the header afresh: the first company by id and one store, active ones
// first. Only a NULL value falls through to the next source. Database errors
// reach the caller unchanged.
EnteteSociete chargerEnteteSociete(BaseDonnees& base);

// formaterEntierGroupe for documents: "1 234 567", "-1 234"; a non-finite value
// throws std::invalid_argument.
QString formaterEntierGroupeSigne(double valeur);
