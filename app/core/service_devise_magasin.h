#pragma once

#include <QString>

class BaseDonnees;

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
