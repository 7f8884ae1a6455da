/*
 * Looks up seven named triggers in the database catalogue and answers true only when the count is
 * exactly seven, so a partial installation counts as absent and a caller such as ventesParJour
 * then reads the sales.
 */
#include "dashboards/services/cumuls_ventes.h"

#include "core/donnees/lecture_valeurs.h"

bool cumulsVentesTenus(BaseDonnees& base)
{
    // Filtered by table, the catalogue opens only these three tables' triggers.
    const Lignes l = base.requete(QStringLiteral(
        "SELECT COUNT(*) AS n FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = DATABASE() "
        "AND EVENT_OBJECT_TABLE IN ('ventes', 'ventedetails', 'produits') AND TRIGGER_NAME IN ('ventes_cumuls_ajout', "
        "'ventes_cumuls_modification', 'ventes_cumuls_suppression', 'ventedetails_cumuls_ajout', 'ventedetails_cumuls_modification', "
        "'ventedetails_cumuls_suppression', 'produits_cumuls_ajout')"));
    return lireEntier(l.first().valeur(u"n")) == 7;
}
