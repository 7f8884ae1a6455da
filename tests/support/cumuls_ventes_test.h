#pragma once

#include "accounting/services/cumuls_ventes.h"
#include "admin/services/installation_base.h"

#include <stdexcept>

// With `tenus`, the sales triggers and the tables they keep, as the schema
// makes them; without, no trigger (as on a Galera cluster): the figures
// must be the same either way.
inline void cumulsVentesTenusOuNon(BaseDonnees& base, const ParametresConnexion& parametres, bool tenus)
{
    if (!tenus) {
        for (const QString& d : declencheursCumulsVentes())
            base.executer(QStringLiteral("DROP TRIGGER IF EXISTS ") + d);
        return;
    }
    SchemaInstallation schema(base);
    const ResultatSynchronisation r = schema.appliquer(schema.comparer(), parametres);
    if (!r.erreurs.isEmpty())
        throw std::runtime_error(r.erreurs.join(u'\n').toStdString());
}
