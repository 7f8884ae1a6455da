#pragma once

#include "core/donnees/base_donnees.h"

#include <QString>
#include <optional>

// The reference check of forms: when `id` is given and `table` has no row
// with it, refuses with `libelle` followed by " introuvable.". The row read
// is share-locked until the transaction ends, so it cannot be deleted before
// the row that names it is written; on a cluster, its guard (ecrireGarde with
// the table's name and the id) is written, which a deletion of the row writes
// too. `table` is a fixed name from the caller's code, never a typed text.
void verifierReferenceExiste(ConnexionTransaction& cx, const QString& table, std::optional<qint64> id,
                             const QString& libelle);
// The same test outside a transaction (no lock).
void verifierReferenceExiste(BaseDonnees& base, const QString& table, std::optional<qint64> id, const QString& libelle);
