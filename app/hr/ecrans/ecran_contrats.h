/*
 * Declares the tab that keeps the last contracts read in donnees_, shows them through const
 * accessors and leaves its form openers public.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_contrats.h"

// The "Contrats" tab of the HR hub: contracts, expiry watch, renewal, types.
class EcranContrats : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranContrats(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<LigneContrat>& contrats() const { return donnees_.contrats; }
    const QList<LigneContrat>& echeances() const { return donnees_.echeances; }
    void ouvrirFormulaireContrat(const std::optional<LigneContrat>& contrat);
    void ouvrirFormulaireRenouvellement(const LigneContrat& contrat);
    void ouvrirFormulaireTypeContrat();

    // Result of one read, moved into the screen as a whole so that the flag and both lists belong
    // together.
    struct Donnees {
        bool autorise = false;
        QList<LigneContrat> contrats, echeances;
    };

protected:
    QWidget* construireContenu() override;

private:
    ServiceContrats service_;
    Donnees donnees_;
};
