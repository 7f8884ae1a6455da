#pragma once

#include "accounting/services/service_exercices.h"
#include "kit/composants/onglet_parametres.h"

#include <QHash>

// The tab "Configuration": every accounting setting by category, saved with
// a check by type.
class EcranConfigurationComptable : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranConfigurationComptable(BaseDonnees& base, QWidget* parent = nullptr);

    void enregistrer();

protected:
    QWidget* construireContenu() override;

private:
    ServiceExercices service_;
    QList<ParametreComptable> parametres_;
    QList<std::pair<QString, ChampSaisie*>> champs_;
    QList<std::pair<QString, bool>> booleens_;
};
