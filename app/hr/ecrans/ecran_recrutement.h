/*
 * Declares the recruitment screen, which switches between the list of offers and the detail of
 * one. Its three stored results are replaced by each completed reading, and the page is built from
 * them.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_recrutement.h"

// Job offers; tapping one shows its applications and interviews.
class EcranRecrutement : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranRecrutement(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<OffreEmploi>& offres() const { return offres_; }
    const std::optional<OffreEmploi>& selection() const { return selection_; }
    const QList<CandidatureRh>& candidatures() const { return candidatures_; }
    void selectionner(std::optional<qint64> offreId);
    void ouvrirFormulaireOffre(const std::optional<OffreEmploi>& offre);

protected:
    QWidget* construireContenu() override;

private:
    // What one reading brings back. It is handed over as a whole, so the reading itself does not
    // write to the screen's members.
    struct Donnees {
        QList<OffreEmploi> offres;
        std::optional<OffreEmploi> selection;
        QList<CandidatureRh> candidatures;
    };
    QWidget* construireDetail();
    ServiceRecrutement service_;
    BaseDonnees& base_;
    // Shared with the reading lambda, which keeps its own pointer to it. The initializer here
    // creates it before the constructor body copies that pointer.
    std::shared_ptr<ValeurPartagee<std::optional<qint64>>> choisie_ = std::make_shared<ValeurPartagee<std::optional<qint64>>>();
    QList<OffreEmploi> offres_;
    std::optional<OffreEmploi> selection_;
    QList<CandidatureRh> candidatures_;
};
