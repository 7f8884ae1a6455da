#pragma once

#include "core/session/stockage_securise.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/parametres_api.h"

#include <QPointer>

class QCheckBox;

// The "API FNE" tab: this workstation's e-invoicing settings (environment,
// trigger, address and key of each environment) in the secure store. The
// keys are masked unless "Afficher les clés" is on.
class OngletApiFne : public OngletParametres {
    Q_OBJECT
public:
    explicit OngletApiFne(StockageSecurise& stockage, QWidget* parent = nullptr);

    const ParametresApi& parametres() const { return parametres_; }
    void enregistrer();

protected:
    QWidget* construireContenu() override;

private:
    void montrerCles(bool visibles);

    StockageSecurise& stockage_;
    ParametresApi parametres_;
    bool afficherCles_ = false;
    QPointer<ChampSaisie> urlTest_, cleTest_, urlProduction_, cleProduction_;
};
