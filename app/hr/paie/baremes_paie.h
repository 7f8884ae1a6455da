#pragma once

// The payroll scales of one country at one date, and the pure calculators
// applied to them (ITS with family credit, social contributions, family parts,
// base salary from a net).

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct TrancheIts {
    double min = 0;
    std::optional<double> max;
    double taux = 0;
    double partDeductible = 0;
};

struct CotisationPaie {
    QString code;
    QString libelle;
    std::optional<double> tauxEmployeur;
    std::optional<double> tauxEmploye;
    std::optional<double> plafond;
    double abattementPourcentage = 0;
    bool baseBrut = false;
    double fixeEmployeur = 0;
    double fixeEmploye = 0;
    double fixeParEnfantEmployeur = 0;
    double fixeParEnfantEmploye = 0;
    // The children whose per-child amount the employer shares; the employee pays it whole for the others. None: all.
    std::optional<qint64> enfantsMaxEmployeur;
    QString compteCharge;    // empty: the payroll's employer charges account
    QString compteOrganisme; // empty: the payroll's social security account
};

struct ResultatIts {
    double its = 0;
    double credit = 0;
};

struct LigneCotisation {
    QString code;
    QString libelle;
    double base = 0;
    double partEmploye = 0;
    double partEmployeur = 0;
    QString compteCharge;
    QString compteOrganisme;
};

struct ResultatCotisations {
    QList<LigneCotisation> lignes;
    double totalEmploye = 0;
    double totalEmployeur = 0;
};

struct BaremesPaie {
    QList<TrancheIts> tranches;
    Lignes credits;      // newest date_application first, undated last
    QList<CotisationPaie> cotisations;
    Lignes quotients;    // database order

    ResultatIts calculerIts(std::optional<double> parts, double baseImposable) const;
    ResultatCotisations calculerCotisations(qint64 enfants, double brut, double brutImposable) const;
    double nombreParts(const QString& situation, qint64 enfants) const;
};

// The rows in force at `dateReference` (AAAA-MM-JJ); empty tables give empty lists.
BaremesPaie chargerBaremesPaie(ConnexionTransaction& cx, qint64 paysId, const QString& dateReference,
                               std::optional<qint64> regimeId);

// The base salary (0.01) whose contractual net reaches `netCible`, by bisection.
double salaireBrutDepuisNet(const BaremesPaie* baremes, const QString& situation, qint64 enfants, double netCible,
                            double sursalaire, double transport);
