#pragma once

#include "core/donnees/base_donnees.h"

#include <QHash>

// The column names that the rows of one result share.
struct Ligne::Colonnes {
    // Up to this many columns a row finds a name by a scan of `noms`.
    static constexpr int parcoursMax = 12;
    QStringList noms;
    QHash<QString, int> indices; // beyond parcoursMax only; a repeated name keeps its last position
};
