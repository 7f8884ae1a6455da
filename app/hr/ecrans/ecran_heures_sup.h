/*
 * Declares a list tab that keeps overtime rows in liste_ and shares ServiceElementsPaie with the
 * pay-element tabs; saisirHeures is public and takes a null line to declare new hours.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_elements_paie.h"

// The overtime tab of the pay-elements page.
class EcranHeuresSup : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranHeuresSup(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<LigneHeuresSup>& lignes() const { return liste_; }
    void saisirHeures(const std::optional<LigneHeuresSup>& ligne);

protected:
    QWidget* construireContenu() override;

private:
    ServiceElementsPaie service_;
    BaseDonnees& base_;
    QList<LigneHeuresSup> liste_;
};
