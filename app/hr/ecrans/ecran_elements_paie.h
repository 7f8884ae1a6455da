/*
 * Declares a list tab whose behaviour is set by the descriptor given at construction, with its
 * rows held in liste_.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_elements_paie.h"

// One tab per kind of pay element (bonuses, benefits, deductions).
class EcranElementsPaie : public OngletListeRh {
    Q_OBJECT
public:
    EcranElementsPaie(const DescripteurElementPaie& descripteur, QWidget* parent = nullptr,
                      BaseDonnees& base = BaseDonnees::instance());
    const QList<ElementPaie>& elements() const { return liste_; }
    void saisirElement(const std::optional<ElementPaie>& element);
    void saisirType();

protected:
    QWidget* construireContenu() override;

private:
    // Kept by value, so the caller's descriptor need not outlive the screen, unlike the database
    // below, which is only referenced.
    DescripteurElementPaie descripteur_;
    ServiceElementsPaie service_;
    BaseDonnees& base_;
    QList<ElementPaie> liste_;
};
