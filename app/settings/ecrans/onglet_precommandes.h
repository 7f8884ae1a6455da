#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/service_precommandes.h"

#include <QPointer>
#include <QStringList>

// The "Précommandes" tab: the pre-order settings of the store the pre-order
// service works with. Without `peutModifier` (the right societe.edit) the
// form is read-only.
class OngletPrecommandes : public OngletParametres {
    Q_OBJECT
public:
    OngletPrecommandes(bool peutModifier, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const ParametresPrecommande& parametres() const { return parametres_; }
    void enregistrer();

protected:
    QWidget* construireContenu() override;

private:
    bool peutModifier_;
    ServicePrecommandes service_;
    ParametresPrecommande parametres_;
    bool toutesCaisses_ = true;
    QStringList caissesChoisies_;
    QPointer<ChampSaisie> longueur_, expiration_;
};
