#pragma once

// The company header of printed documents.

#include "core/base_donnees.h"

#include <optional>

struct EnteteSociete {
    QString nom;
    std::optional<QString> adresse;
    std::optional<QString> telephone;
    std::optional<QString> email;
};

// The first company and the first store (active stores first): name of the
// company, else of the store, else "Société"; the store's address; the
// company's phone, else the store's; the company's e-mail. Missing rows are no failure.
EnteteSociete chargerEnteteSociete(BaseDonnees& base);
