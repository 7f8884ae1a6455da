/*
 * Declares the equipment tab, which holds the last list read along with the service that reads and
 * changes it.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_promotions_rh.h"

// The equipment tab of the HR development page.
class OngletEquipements : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletEquipements(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<EquipementRh>& equipements() const { return liste_; }
    static bool peutGerer();
    void ouvrirFormulaireEquipement(const std::optional<EquipementRh>& equipement);

protected:
    QWidget* construireContenu() override;

private:
    ServicePromotionsRh service_;
    // Kept beside the service because the employee choices are read directly from the database. It
    // is a reference, so the database must outlive the tab.
    BaseDonnees& base_;
    QList<EquipementRh> liste_;
};
