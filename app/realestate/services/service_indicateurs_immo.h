#pragma once

// The real-estate dashboard's figures and its two month views (occupancy
// calendar, drivers schedule). Reads only; blocking: run it off the UI thread.

#include "core/donnees/base_donnees.h"
#include "kit/service_indicateurs.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class ServiceAlertesVehicules;

struct IndicateursImmo {
    double tauxOccupation = 0; // percent, one decimal
    int sejoursEnCours = 0;
    int arriveesDuJour = 0;
    int departsDuJour = 0;
    int locationsActives = 0;
    int echeancesImpayees = 0;
    int maintenancesOuvertes = 0;
    double caMois = 0;
    double occupationPrevue = 0; // percent, one decimal, at most 100
    double revenusPrevus = 0;
    Lignes permisExpirant;
    Lignes assurancesExpirant;
    Lignes visitesExpirant;
};

// One line of a day cell: type "reservation", "location", "vente" or "conge".
struct EvenementCalendrier {
    QString type;
    QString libelle;
    std::optional<QString> statut;
    bool operator==(const EvenementCalendrier&) const = default;
};

struct JourCalendrier {
    QDate date;
    bool horsMois = false;
    QList<EvenementCalendrier> evenements;
};

// Seven days, Monday to Sunday.
using SemaineCalendrier = QList<JourCalendrier>;
// Day (yyyy-MM-dd) to its events, in the order they were added.
using EvenementsParJour = QHash<QString, QList<EvenementCalendrier>>;

struct PlanningChauffeur {
    Ligne chauffeur; // every im_chauffeurs column, plus `attitres`
    QList<SemaineCalendrier> semaines;
    bool attitreMobilise = false; // assigned to a vehicle and on a mission or lease today
};

class ServiceIndicateursImmo : public ServiceIndicateurs {
public:
    using Horloge = std::function<QDate()>;
    // Today is the database's CURDATE() unless `horloge` is given (tests).
    explicit ServiceIndicateursImmo(BaseDonnees& base = BaseDonnees::instance(), Horloge horloge = {});

    // Needs immobilier.dashboard. Any failing query fails the whole call.
    IndicateursImmo indicateursImmo(ServiceAlertesVehicules& alertes) const;
    // Booked days of the next 30 days over (active rooms + unsold vehicles) × 30.
    double occupationPrevue() const;
    // Stays arriving and rent still due in the next 30 days.
    double revenusPrevus() const;

    // The month grid of `mois` (any day of it) with every stay and lease.
    QList<SemaineCalendrier> calendrierOccupation(const QDate& mois) const;
    // One row per driver, ordered by name.
    QList<PlanningChauffeur> planningChauffeurs(const QDate& mois) const;

    QDate dateDuJour() const;

    // Monday on or before the 1st; Sunday on or after the last day.
    static QDate debutGrilleMois(const QDate& mois);
    static QDate finGrilleMois(const QDate& mois);
    static QList<SemaineCalendrier> semainesDuMois(const QDate& mois, const EvenementsParJour& jours);
    // Adds `e` on every day from `debut` to `fin` inclusive (nothing when debut > fin).
    static void ajouterEvenementSurPeriode(EvenementsParJour& jours, const QDate& debut, const QDate& fin,
                                           const EvenementCalendrier& e);

private:
    double somme(const QString& sql, const QVariantMap& parametres = {}) const;

    BaseDonnees& base_;
    Horloge horloge_;
};
