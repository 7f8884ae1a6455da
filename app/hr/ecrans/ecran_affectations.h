/*
 * Declares a list tab that holds its assignment rows in liste_ and its database by reference, so
 * the database must outlive the screen; nombre() counts the rows currently held.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_affectations.h"

// The assignments tab.
class EcranAffectations : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranAffectations(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    int nombre() const { return int(liste_.size()); }
    void ouvrirFormulaireAffectation(const std::optional<LigneAffectation>& ligne);

protected:
    QWidget* construireContenu() override;

private:
    BaseDonnees& base_;
    QList<LigneAffectation> liste_;
};
