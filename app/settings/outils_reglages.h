#pragma once

// Checks and readers of the settings services (module-internal); the shared
// ones are in core/outils_service.h.

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QString>
#include <optional>

namespace reglages {

// Refuses unless the logged-in user is in the system group or has the profile SupperAdmin.
void exigerGroupeSysteme();

// A typed number: trimmed, blanks (also non-breaking ones) removed, "," read
// as "."; none when the rest is not a finite number.
std::optional<double> lireNombreSaisi(const QString& texte);
// The number written with 8 decimals, for comparing DECIMAL(…, 8) values.
QString texteHuitDecimales(double v);

} // namespace reglages
