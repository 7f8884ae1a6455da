#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/service_societe.h"

#include <QList>
#include <optional>

// The rate as the currency list and dialog show it: a point and at least one
// decimal (1 → "1.0", 655.957 → "655.957").
QString texteTauxDevise(double taux);

// The "Devises" tab: the currencies, their rates, the active one, the display
// selector and the default display currency. Every load ends by reloading the
// process-wide currency state. Without `peutModifier` (the right
// comptabilite.config) every button is disabled.
class OngletDevises : public OngletParametres {
    Q_OBJECT
public:
    OngletDevises(bool peutModifier, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<FicheDevise>& devises() const { return devises_; }
    // The create (no currency) or edit dialog.
    void editerDevise(const std::optional<FicheDevise>& devise);

protected:
    QWidget* construireContenu() override;

private:
    void executer(std::function<QString(ServiceSociete&)> action);

    bool peutModifier_;
    ServiceSociete service_;
    QList<FicheDevise> devises_;
};
