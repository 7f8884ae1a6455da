#pragma once

// The vehicle fleet: each vehicle is a property row of type "vehicule" plus
// its im_vehicules row (registration, brand, model, mileage, driver).

#include "core/base_donnees.h"
#include "core/formulaire.h"
#include "core/option_choix.h"

#include <QDate>
#include <optional>

inline const QStringList carburantsVehicule{"essence", "diesel", "hybride", "electrique", "gpl"};
inline const QStringList transmissionsVehicule{"manuelle", "automatique"};

class ServiceAlertesVehicules {
public:
    explicit ServiceAlertesVehicules(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    // The dashboard's alerts: each vehicle's latest policy (or inspection) that
    // ends from `jour` to `jour` + 30 days, soonest first, with `immatriculation`.
    Lignes assurancesExpirant(const QDate& jour);
    Lignes visitesTechniquesExpirant(const QDate& jour);

    // The 500 newest, with the property status `bstatut` and the driver's name `cnom`.
    Lignes listerVehicules(const QString& recherche);
    QList<PaireIdLibelle> optionsMarquesActives();
    QList<PaireIdLibelle> optionsChauffeursDisponibles();
    static QVariantMap parametresVehicule(const ValeursFormulaire& valeurs);
    void verifierSaisieVehicule(const ValeursFormulaire& valeurs, std::optional<qint64> idExclu);
    // Needs immobilier.vehicules.manage.
    qint64 creerVehicule(const ValeursFormulaire& valeurs);
    QString modifierVehicule(qint64 id, const ValeursFormulaire& valeurs);
    // Needs immobilier.vehicules.manage or .supprimer; refused once leased or reserved.
    QString supprimerVehicule(qint64 id);

private:
    BaseDonnees& base_;
};
