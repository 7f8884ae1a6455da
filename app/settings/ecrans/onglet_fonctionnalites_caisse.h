#pragma once

#include "core/donnees/base_donnees.h"
#include "settings/services/fonctionnalites_caisse.h"
#include "kit/composants/onglet_parametres.h"

#include <QList>
#include <QPointer>

// The "Fonctionnalités" tab: the company-wide till switches, the till lock
// delay and the validity of customer-ordering links. Without `peutModifier`
// (the right societe.edit) everything is shown disabled.
class OngletFonctionnalitesCaisse : public OngletParametres {
    Q_OBJECT
public:
    OngletFonctionnalitesCaisse(bool peutModifier, QWidget* parent = nullptr,
                                BaseDonnees& base = BaseDonnees::instance());

    const ValeursFonctionnalites& valeurs() const { return valeurs_; }
    void enregistrer();

protected:
    QWidget* construireContenu() override;

private:
    bool peutModifier_;
    ServiceParametresCaisse service_;
    ValeursFonctionnalites valeurs_;
    QString delai_, duree_;
    QPointer<ChampSaisie> champDelai_, champDuree_;
};
