/*
 * Declares a tab that lists trainings from an in-memory copy; it holds the database by reference,
 * so the BaseDonnees given to the constructor must live at least as long as the tab.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_dossiers_rh.h"

// The trainings tab of the HR development page.
class OngletFormations : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletFormations(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<FormationRh>& formations() const { return liste_; }
    void ouvrirFormulaire(const std::optional<FormationRh>& formation);

protected:
    QWidget* construireContenu() override;

private:
    ServiceDossiersRh service_;
    BaseDonnees& base_;
    QList<FormationRh> liste_;
};
