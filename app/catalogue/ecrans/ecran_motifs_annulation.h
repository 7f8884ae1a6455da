#pragma once

#include "catalogue/services/service_referentiels_produit.h"
#include "kit/composants/onglet_parametres.h"

// The "Motifs d'annulation" tab: reasons offered when restaurant orders are cancelled.
class EcranMotifsAnnulation : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranMotifsAnnulation(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

protected:
    QWidget* construireContenu() override;

private:
    ServiceReferentielsProduit service_;
    QList<MotifAnnulation> motifs_;
};
