#include "accounting/services/cumuls_ventes.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

const QStringList& declencheursCumulsVentes()
{
    static const QStringList noms{"ventes_cumuls_ajout",       "ventes_cumuls_modification",       "ventes_cumuls_suppression",
                                  "ventedetails_cumuls_ajout", "ventedetails_cumuls_modification", "ventedetails_cumuls_suppression",
                                  "produits_cumuls_ajout"};
    return noms;
}

TenueCumulsVentes tenueCumulsVentes(BaseDonnees& base)
{
    // Filtered by table, the catalogue opens only these three tables' triggers;
    // the names are this file's own constants.
    const Lignes l = base.requete(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = DATABASE() "
                                                 "AND EVENT_OBJECT_TABLE IN ('ventes', 'ventedetails', 'produits') AND TRIGGER_NAME IN ('")
                                  + declencheursCumulsVentes().join(QStringLiteral("', '")) + QStringLiteral("')"));
    if (lireEntier(l.first().valeur(u"n")) == declencheursCumulsVentes().size())
        return TenueCumulsVentes::declencheurs;
    // Its table is there once the schema synchronisation has created it.
    return lignesSiTableExiste(base, QStringLiteral("SELECT 1 FROM ventes_totaux_etat LIMIT 1")).isEmpty() ? TenueCumulsVentes::aucune
                                                                                                         : TenueCumulsVentes::services;
}
