#pragma once

#include "core/donnees/base_donnees.h"

#include <functional>
#include <optional>

class QWidget;

namespace projets {
// The project form, filled from `projet` when one is given, then its save;
// `apres` gets the saved project's id.
void ouvrirFormulaireProjet(QWidget* ecran, BaseDonnees& base, const std::optional<Ligne>& projet, std::function<void(qint64)> apres);
} // namespace projets
