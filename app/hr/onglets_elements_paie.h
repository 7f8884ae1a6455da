/*
 * Declares two list tabs built on OngletListeRh, both working through a ServiceElementsPaie and
 * keeping their rows in liste_. EcranHeuresSup has a fixed subject, while EcranElementsPaie is one
 * class reused for several kinds, told apart by the descriptor given to its constructor.
 */
#pragma once

#include "core/base_donnees.h"
#include "hr/onglet_liste_rh.h"
#include "hr/service_elements_paie.h"

// The overtime tab of the pay-elements page.
class EcranHeuresSup : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranHeuresSup(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<LigneHeuresSup>& lignes() const { return liste_; }
    void saisirHeures(const std::optional<LigneHeuresSup>& ligne);

protected:
    QWidget* construireContenu() override;

private:
    ServiceElementsPaie service_;
    BaseDonnees& base_;
    QList<LigneHeuresSup> liste_;
};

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
    // Kept as a copy, so the descriptor passed to the constructor need not outlive the tab.
    DescripteurElementPaie descripteur_;
    ServiceElementsPaie service_;
    BaseDonnees& base_;
    QList<ElementPaie> liste_;
};
