#pragma once

#include "core/donnees/base_donnees.h"

// Next value of the catalogue counter `cle` ('produit', 'categorie',
// 'promotion'): the counter row is read FOR UPDATE, so two workstations wait
// for each other, and a number is never given twice, even after its row was
// deleted. `sqlMaximum` gives, as `m`, the highest number already stored, so
// that rows written without the counter are never numbered again.
qint64 prochainNumeroCatalogue(ConnexionTransaction& cx, const QString& cle, const QString& sqlMaximum);

// Company code of the first `societes` row by id; `defaut` when none or null.
std::optional<QString> codeSocieteCatalogue(ConnexionTransaction& cx, const std::optional<QString>& defaut);


// The highest product number stored, as `m` ("L" + digits only).
QString sqlNumeroProduitMax();
