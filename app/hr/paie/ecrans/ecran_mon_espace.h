#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/paie/service_espace_employe.h"

// "Mon espace RH": the logged-in employee's own file.
class EcranMonEspace : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranMonEspace(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const std::optional<DonneesEspaceEmploye>& donnees() const { return donnees_; }
    // Shows the payslip's PDF (no stamp, no signature) in the print preview.
    void ouvrirBulletin(qint64 id, const QString& periode);
    void demanderConge();
    void declarerAbsence();
    void afficherEquipe();
    void lierCompte();

protected:
    QWidget* construireContenu() override;

private:
    BaseDonnees& base_;
    ServiceEspaceEmploye service_;
    std::optional<DonneesEspaceEmploye> donnees_;
};
