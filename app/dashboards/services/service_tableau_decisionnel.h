#pragma once

#include "accounting/services/service_tableau_bord_comptable.h"
#include "core/donnees/base_donnees.h"
#include "hr/services/service_indicateurs_rh.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TacheEnRetard {
    QString titre;
    QString projet;      // "-" when none
    QString responsable; // "-" when none
    QString echeance;    // AAAA-MM-JJ, empty when none
};

struct SyntheseProjets {
    qint64 projetsActifs = 0;
    double margeGlobale = 0;
    double tauxMargeGlobale = 0;
    qint64 nbTachesEnRetard = 0;
    QList<TacheEnRetard> tachesEnRetard; // the 10 oldest
    qint64 nbProjetsARisque = 0;
    QStringList projetsARisque; // the first 10
};

struct SyntheseBudgets {
    int anneeCourante = 0;
    double prevu = 0;
    double realise = 0;
};

double tauxConsommation(const SyntheseBudgets& s);
double ecartBudget(const SyntheseBudgets& s);

struct DonneesTableauDecisionnel {
    IndicateursComptables comptabilite;
    IndicateursRhMois rh;
    SyntheseProjets projetsEnCours;
    SyntheseBudgets budgetsAnnee;
};

// The management dashboard: the fiscal year's accounts, the month's HR
// figures, the projects in progress and the year's budgets; reads only.
class ServiceTableauDecisionnel {
public:
    explicit ServiceTableauDecisionnel(BaseDonnees& base) : base_(base) {}

    DonneesTableauDecisionnel charger();
    SyntheseProjets syntheseProjets();
    // `annee`: the local year unless a test gives one.
    SyntheseBudgets syntheseBudgetsAnnee(std::optional<int> annee = std::nullopt);

private:
    BaseDonnees& base_;
};
