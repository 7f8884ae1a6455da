#pragma once

// What a cancelled sale gives back besides its stock, on the caller's
// transaction; each step does nothing when it already ran for the sale.

class ConnexionTransaction;
#include <QtGlobal>

// Refuses the cancellation of a sale that still has valid customer payments, naming them; run after the sale's row
// is locked, as a payment locks it before it is recorded.
void refuserAnnulationVenteReglee(ConnexionTransaction& cx, qint64 venteId);
// The sale's expiry-lot consumptions return to their lots, never above the
// quantity delivered; one 'restitution' row per consumption.
void restituerLotsPeremption(ConnexionTransaction& cx, qint64 venteId);
// The points the sale gained are taken back from the customer, floored at 0,
// with one 'reprise_annulation' movement.
void reprendrePointsFidelite(ConnexionTransaction& cx, qint64 venteId);
