#pragma once

// The deterministic HR data of the benchmarks: employees in departments,
// services and positions, with a year of clock-ins, absences, leave,
// overtime, contracts and payslips. The same seed always gives the same rows.
#include "core/donnees/base_donnees.h"

#include "taille_bench.h"

#include <QString>

struct ParametresGenerateurRh {
    int employes = tailleBench(20000, 200);
    int annee = 2025;
    int departements = 12;
    int servicesParDepartement = 4;
    int postes = 60;
};

// Fills the HR tables of `base` (emptied first) and returns the number of
// clock-in rows written.
qint64 genererDonneesRh(BaseDonnees& base, const ParametresGenerateurRh& p = {});
