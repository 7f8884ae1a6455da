/*
 * Declares a tab built on OngletListeRh that keeps a service object and the evaluations it shows;
 * ouvrirFormulaire takes an optional evaluation, and evaluations() hands out the tab's own list by
 * reference, not a copy.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_dossiers_rh.h"

// The evaluations tab of the HR development page.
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
