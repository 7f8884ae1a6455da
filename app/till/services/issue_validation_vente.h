#pragma once

// A till's checkout whose COMMIT was lost in flight: what the cluster or the server recorded, read back before the
// cashier is told anything.

#include "core/donnees/base_donnees.h"
#include "till/services/validation_vente_caisse.h"

// The sale as a read-back finds it: validated, with its posting's failure if one was noted; nullopt while still open;
// anything else, an ErreurMetier saying `inconnue`.
std::optional<ResultatValidation> venteValideeRelue(ConnexionUnique& c, qint64 venteId, const QString& inconnue);

// The sale `venteId` validated: its result. Still open: an ErreurMetier saying the cart is there to pay again. Not
// found out: an ErreurMetier saying the outcome is unknown and where to look.
ResultatValidation issueValidationVente(BaseDonnees& base, const ErreurValidationIncertaine& e, qint64 venteId);
