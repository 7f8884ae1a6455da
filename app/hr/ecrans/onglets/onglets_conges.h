/*
 * Declares four tabs that share one pattern: a ServiceConges member, a list holding the last
 * result stored, and a construireContenu override that turns this list into widgets. The accessors
 * return the stored list by const reference and do not start a read. The lists are separate, so
 * reloading one tab leaves the data of the others as it was.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_conges.h"
#include "kit/documents/tableau_export.h"

// The four tabs of the leave page: requests, approval inbox, balances, types.
class OngletDemandesConge : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletDemandesConge(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<DemandeConge>& demandes() const { return liste_; }
    void ouvrirNouvelleDemande();
    TableauExport tableauExport() const;

protected:
    QWidget* construireContenu() override;

private:
    ServiceConges service_;
    QList<DemandeConge> liste_;
};

class OngletValidationConges : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletValidationConges(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<EtapeCongeAValider>& etapes() const { return liste_; }
    // Takes the id of an approval step, not of the leave request.
    void decider(qint64 idEtape, bool valider);

protected:
    QWidget* construireContenu() override;

private:
    ServiceConges service_;
    QList<EtapeCongeAValider> liste_;
};

class OngletSoldesConges : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletSoldesConges(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    int annee() const { return annee_->lire(); }
    // Moves relative to the current year and reloads; no bound is applied to the result.
    void changerAnnee(int delta);
    const Lignes& soldes() const { return liste_; }

protected:
    QWidget* construireContenu() override;

private:
    ServiceConges service_;
    // Shared between the tab and its reading function, so a change made by changerAnnee reaches
    // the next read without that function capturing the tab. It is created here so that it exists
    // before the constructor sets the year.
    std::shared_ptr<ValeurPartagee<int>> annee_ = std::make_shared<ValeurPartagee<int>>();
    Lignes liste_;
};

class OngletTypesConge : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletTypesConge(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<TypeConge>& types() const { return liste_; }
    void ouvrirNouveauType();

protected:
    QWidget* construireContenu() override;

private:
    ServiceConges service_;
    QList<TypeConge> liste_;
};
