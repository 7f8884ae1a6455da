/*
 * Keeps the two lists from which the tab is drawn, along with the service that changes them.
 */
#pragma once

#include "catalogue/services/service_referentiels_produit.h"
#include "core/session/utilisateur_connecte.h"
#include "kit/composants/onglet_parametres.h"

// The "Unités de mesure" tab: measure types, then the units of all types.
class EcranUnitesMesure : public OngletParametres {
    Q_OBJECT
public:
    EcranUnitesMesure(RappelDroit droit, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

protected:
    QWidget* construireContenu() override;

private:
    void editerType(const std::optional<TypeMesure>& type);
    void editerUnite(const std::optional<UniteMesure>& unite);

    ServiceReferentielsProduit service_;
    // Asked with a right's key each time the content is built.
    RappelDroit droit_;
    // Also supplies the choices of the unit form.
    QList<TypeMesure> types_;
    QList<UniteMesure> unites_;
};
