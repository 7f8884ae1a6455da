/*
 * Declares a tab that lists promotions and opens their form; the rights check is static, so it can
 * be asked without a tab, and the database is held by reference and must outlive it.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_promotions_rh.h"

// The promotions tab of the HR development page.
class OngletPromotions : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletPromotions(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<LignePromotionRh>& promotions() const { return liste_; }
    static bool peutGerer();
    void ouvrirFormulairePromotion(const std::optional<LignePromotionRh>& promotion);

protected:
    QWidget* construireContenu() override;

private:
    // Takes all it needs as parameters, as it is called from the asynchronous action.
    static QString enregistrerPromotionSaisie(ServicePromotionsRh service, const std::optional<LignePromotionRh>& promotion,
                                       const ValeursFormulaire& v);
    ServicePromotionsRh service_;
    BaseDonnees& base_;
    QList<LignePromotionRh> liste_;
};
