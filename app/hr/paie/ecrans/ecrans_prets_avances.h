/*
 * Declares the two sibling tabs for loans and salary advances. Each owns a service and the list
 * last read, and opens its form empty or prefilled depending on the optional row.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/paie/service_prets_avances.h"

// The tab "Prêts" of the pay elements page.
class EcranPrets : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranPrets(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<LignePret>& prets() const { return liste_; }
    void ouvrirFormulairePret(const std::optional<LignePret>& pret);

protected:
    QWidget* construireContenu() override;

private:
    ServicePretsAvances service_;
    // Held by reference to read the employee list before a dialog, so the database object must
    // outlive the screen.
    BaseDonnees& base_;
    QList<LignePret> liste_;
};

// The tab "Avances" of the pay elements page.
class EcranAvances : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranAvances(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<LigneAvance>& avances() const { return liste_; }
    void ouvrirFormulaireAvance(const std::optional<LigneAvance>& avance);

protected:
    QWidget* construireContenu() override;

private:
    ServicePretsAvances service_;
    BaseDonnees& base_;
    QList<LigneAvance> liste_;
};
