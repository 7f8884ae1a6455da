// The two expiry alerts of ServiceAlertesVehicules read by the real-estate dashboard.
#include "realestate/services/service_alertes_vehicules.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/outils_service.h"

namespace {

QVariantMap fenetre(const QDate& jour)
{
    return {{"j", formaterDateIso(jour)}, {"f", formaterDateIso(jour.addDays(30))}};
}

} // namespace

// Only the most recently recorded row of a vehicle (the highest id) counts.
// The records tables may not be installed yet: no alert then.
Lignes ServiceAlertesVehicules::assurancesExpirant(const QDate& jour)
{
    return lignesSiTableExiste(base_, QStringLiteral(
        "SELECT a.*, v.immatriculation FROM im_assurances_vehicule a JOIN im_vehicules v ON v.id = a.vehicule_id "
        "WHERE a.date_fin BETWEEN :j AND :f AND a.id IN (SELECT MAX(id) FROM im_assurances_vehicule GROUP BY vehicule_id) "
        "ORDER BY a.date_fin, a.id"), fenetre(jour));
}

Lignes ServiceAlertesVehicules::visitesTechniquesExpirant(const QDate& jour)
{
    return lignesSiTableExiste(base_, QStringLiteral(
        "SELECT t.*, v.immatriculation FROM im_visites_techniques t JOIN im_vehicules v ON v.id = t.vehicule_id "
        "WHERE t.date_expiration BETWEEN :j AND :f AND t.id IN (SELECT MAX(id) FROM im_visites_techniques GROUP BY vehicule_id) "
        "ORDER BY t.date_expiration, t.id"), fenetre(jour));
}
