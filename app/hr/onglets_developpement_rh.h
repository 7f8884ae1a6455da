/*
 * Declares list tabs that share one pattern: each derives from OngletListeRh, overrides
 * construireContenu to build its page, and keeps its rows in liste_ beside the service it works
 * through. The accessors expose liste_ by const reference, so a caller sees the tab's current rows
 * and must not keep the reference past the tab's life. The form methods that take an optional row
 * can be called with or without an existing record. Evaluations, sanctions and trainings hold a
 * ServiceDossiersRh, while promotions and equipment hold a ServicePromotionsRh.
 */
#pragma once

#include "core/base_donnees.h"
#include "hr/onglet_liste_rh.h"
#include "hr/service_dossiers_rh.h"
#include "hr/service_promotions_rh.h"

// The five tabs of the HR development page.

class OngletEvaluations : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletEvaluations(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<EvaluationRh>& evaluations() const { return liste_; }
    void ouvrirFormulaire(const std::optional<EvaluationRh>& evaluation);
    void ouvrirNotesParDefaut();

protected:
    QWidget* construireContenu() override;

private:
    ServiceDossiersRh service_;
    QList<EvaluationRh> liste_;
};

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

class OngletPromotions : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletPromotions(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<LignePromotionRh>& promotions() const { return liste_; }
    // Static, so it can be asked without an instance of the tab.
    static bool peutGerer();
    void ouvrirFormulairePromotion(const std::optional<LignePromotionRh>& promotion);

protected:
    QWidget* construireContenu() override;

private:
    // Static with its own copy of the service: it cannot reach the tab's members, so everything it
    // needs must come in through the parameters.
    static QString enregistrerPromotionSaisie(ServicePromotionsRh service, const std::optional<LignePromotionRh>& promotion,
                                       const ValeursFormulaire& v);
    ServicePromotionsRh service_;
    // Held by reference: the database must outlive the tab.
    BaseDonnees& base_;
    QList<LignePromotionRh> liste_;
};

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
    BaseDonnees& base_;
    QList<EquipementRh> liste_;
};
