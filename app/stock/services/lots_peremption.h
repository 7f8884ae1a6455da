#pragma once

// Expiry-dated batches: validated `achats` rows with a `datePeremption` and a
// `quantiteReste` above 0, consumed earliest expiry first.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QMap>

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

// A batch as read for consumption, and the part taken from it.
struct LotDisponible {
    qint64 achatId = 0;
    double quantiteReste = 0;
};
struct PartLot {
    qint64 achatId = 0;
    qint64 quantite = 0;
};
// Takes `quantite` (whole) from `lots`, given earliest expiry first: each
// batch's remainder rounded, the empty ones skipped.
QList<PartLot> repartirLotsFefo(const QList<LotDisponible>& lots, qint64 quantite);

// The batches of these products in one locking read, ascending product ids, each
// product's earliest expiry first.
QMap<qint64, QList<LotDisponible>> verrouillerLotsProduits(ConnexionTransaction& cx, QList<qint64> produits);
// Its statement, for a batch (at least one product).
QString requeteVerrouLotsProduits(QList<qint64> produits);

// The batches of a stock decrease (quantity before − after, rounded) for the
// origins "Demarque" and "Inventaire".
void consommerLotsAjustement(ConnexionTransaction& cx, qint64 mouvementId, qint64 produitId, const QString& origine,
                             double quantiteApres, double quantiteAvant);

// One decrease of a product's stock by an adjustment.
struct BaisseStock {
    qint64 mouvementId = 0;
    qint64 produitId = 0;
    double quantiteAvant = 0;
    double quantiteApres = 0;
};
// consommerLotsAjustement for many decreases, one product each, in one go:
// one locking read of their batches (ascending product ids), the parts
// inserted a thousand rows a statement, the batches updated in one statement;
// all or none, inside SAVEPOINT fefo_lots.
void consommerLotsAjustements(ConnexionTransaction& cx, const QString& origine, const QList<BaisseStock>& baisses);
