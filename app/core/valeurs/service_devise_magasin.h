#pragma once

#include <QString>

class BaseDonnees;

// The store currency without the display-currency step (salaries are not
// converted): the `devise` of the first active store that has one, else of
// the first store that has one, else "FCFA". Database errors reach the caller.
QString lireDeviseMagasin(BaseDonnees& base);
// The decimals of that currency's unit: its `devises` row's fixed decimals,
// else 0 (an unconverted amount shows no decimals).
int decimalesDeviseMagasin(BaseDonnees& base);

// The currency text written after amounts by the tills, the web-orders screen
// and the dashboards.
class ServiceDeviseMagasin {
public:
    explicit ServiceDeviseMagasin(BaseDonnees& base) : base_(base) {}

    // The display currency's code once ContexteDevises is loaded; before that
    // the `devise` of the first active store, else of the first store with one,
    // else "FCFA". Database errors reach the caller.
    QString lireDeviseMagasin();

private:
    BaseDonnees& base_;
};
