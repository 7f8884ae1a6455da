/*
 * Declares a settings tab that keeps its own service, a RappelDroit and a list of families; editer
 * takes an optional family, so it can be called with or without one.
 */
#pragma once

#include "catalogue/services/service_referentiels_produit.h"
#include "core/session/utilisateur_connecte.h"
#include "kit/composants/onglet_parametres.h"

// The "Familles" tab of the product reference lists.
class EcranFamilles : public OngletParametres {
    Q_OBJECT
public:
    EcranFamilles(RappelDroit droit, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

protected:
    QWidget* construireContenu() override;

private:
    void editer(const std::optional<Famille>& famille);

    ServiceReferentielsProduit service_;
    RappelDroit droit_;
    QList<Famille> familles_;
};
