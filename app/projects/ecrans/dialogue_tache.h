#pragma once

#include "core/donnees/base_donnees.h"

#include <functional>
#include <optional>

class QWidget;

namespace projets {
// The task form, filled from `tache` when one is given, then its save;
// `apres` gets the saved task's id.
void ouvrirFormulaireTache(QWidget* ecran, BaseDonnees& base, const std::optional<Ligne>& tache, std::function<void(qint64)> apres);
} // namespace projets
