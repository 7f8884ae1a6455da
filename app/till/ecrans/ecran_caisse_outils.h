#pragma once

// What the till screen's sources share: the add that waits for the dialogs, an amount as the till shows it.

#include "core/valeurs/contexte_devises.h"
#include "till/services/complements_caisse.h"
#include "till/services/service_panier_caisse.h"

#include <QList>
#include <QString>

namespace outils_ecran_caisse {

// A scan whose product asks for its unit or complements first: what the dialogs offer.
struct ChoixAvantAjout {
    QString code;
    QList<OptionUniteVente> unites;
    ComplementsProduit complements;
};

inline QString montant(double v)
{
    return ContexteDevises::instance().formaterBase(v);
}

} // namespace outils_ecran_caisse
