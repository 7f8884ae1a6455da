/*
 * Declares a tab that lists sanctions and can be asked from outside to open the sanction form or
 * the form for a new type; its only state is a service and the displayed list.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_dossiers_rh.h"

// The sanctions tab of the HR development page.
class OngletSanctions : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletSanctions(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<SanctionRh>& sanctions() const { return liste_; }
    void ouvrirFormulaire(const std::optional<SanctionRh>& sanction);
    void ouvrirNouveauType();

protected:
    QWidget* construireContenu() override;

private:
    ServiceDossiersRh service_;
    QList<SanctionRh> liste_;
};
