#pragma once

// Expiry-dated batches: validated `achats` rows with a `datePeremption` and a
// `quantiteReste` above 0, consumed earliest expiry first.

#include "core/donnees/base_donnees.h"

#include <functional>
#include <optional>

// Whether the store keeps stock: `gestionStock` of the first active store,
// else of the first store; true without a value.
bool lireGestionStockMagasin(ConnexionTransaction& cx);

// Runs f inside SAVEPOINT fefo_lots; a failure is rolled back to it and swallowed.
void dansPointSauvegardeLotsFefo(ConnexionTransaction& cx, const std::function<void()>& f);

// Takes `quantite` (whole) from the product's batches, earliest expiry first,
// recording each part in consommations_lots_peremption.
void consommerLotsFefo(ConnexionTransaction& cx, qint64 produitId, qint64 quantite, std::optional<qint64> mouvementId,
                       const QString& type, std::optional<qint64> venteDetailId, std::optional<qint64> venteId);

// The batches of a stock decrease (quantity before − after, rounded) for the
// origins "Demarque" and "Inventaire".
void consommerLotsAjustement(ConnexionTransaction& cx, qint64 mouvementId, qint64 produitId, const QString& origine,
                             double quantiteApres, double quantiteAvant);
