/*
 * Declares the attendance service, the plain records it returns and the helpers for times, periods
 * and amounts used with it. Records are filled from query rows, and an empty optional in them
 * stands for a NULL column. The service keeps only a reference to the database, so its state lives
 * in the tables.
 */
#pragma once

// Daily clock-ins with their computed hours, absences and absence types.

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QList>
#include <QString>
#include <optional>

// cle is the value stored with a clock-in, libelle the text shown for it.
struct MethodePointage {
    QString cle;
    QString libelle;
};
const QList<MethodePointage>& methodesPointage();
QString libelleMethodePointage(const QString& cle);

struct Pointage {
    qint64 id = 0;
    qint64 employeId = 0;
    QString employe;
    QString date;
    // Each in "HH:MM" form, without seconds, and empty when that time was not recorded.
    std::optional<QString> heureArrivee, heureDepart;
    QString methode;
    int dureePauseMinutes = 0;
    int retardMinutes = 0;
    // This and the two hour fields are filled only when both times are known; a 0 is a real
    // result.
    std::optional<int> tempsTravailleMinutes;
    std::optional<double> heuresNormales, heuresSupplementaires;
};

struct Absence {
    qint64 id = 0;
    QString employe;
    qint64 typeAbsenceId = 0;
    QString typeLibelle;
    QString dateDebut, dateFin;
    int nombreJours = 0;
    bool justifiee = false;
    // Empty when the absence type does not cut the salary or the absence was rejected.
    std::optional<double> montantDeduction;
    QString statut;
    std::optional<QString> commentaire;
};

struct TypeAbsence {
    qint64 id = 0;
    QString code;
    QString libelle;
    bool deductionSalaire = false;
};

// Result of one calculation, written to the absence row as a whole so that days and amount match.
struct JoursEtDeduction {
    int jours = 0;
    std::optional<double> montant;
};

// "08:30" and "08:30:00" give 510.
int minutesDepuisHeure(const QString& heure);
// The period checks of an absence; the first fault throws.
void verifierPeriodeAbsence(const QString& debut, const QString& fin);
// "Déclarée" and the other labels of an absence's status.
QString libelleStatutAbsence(const QString& statut);
// Rounded to 0.01, halves away from zero.
double arrondiCentime(double valeur);

class ServicePresences {
public:
    // The database is not owned and must outlive the service.
    explicit ServicePresences(BaseDonnees& base) : base_(base) {}
    BaseDonnees& base() const { return base_; }

    QList<Pointage> listerPointages(const QString& date);
    // Creates or replaces the day's row for that employee.
    QString enregistrerPointage(const QString& date, std::optional<qint64> employeId, const std::optional<QString>& arrivee,
                                const std::optional<QString>& depart, const QString& methode, int pauseMinutes);
    QString supprimerPointage(qint64 id);
    QList<PaireIdLibelle> listerEmployes(bool actifsSeulement = false);
    // The company's payroll settings row, else the shared one, else none.
    static std::optional<Ligne> lireParametresPaie(ConnexionTransaction& cx, const std::optional<qint64>& societeId);

    QList<Absence> listerAbsences();
    QString declarerAbsence(std::optional<qint64> employeId, std::optional<qint64> typeId, const QString& debut,
                            const QString& fin, bool justifiee, const QString& commentaire);
    QString modifierAbsence(qint64 id, std::optional<qint64> typeId, const QString& debut, const QString& fin,
                            bool justifiee, const QString& commentaire);
    // True approves, false rejects; an absence already decided throws.
    QString traiterAbsence(qint64 id, bool valider);
    QString supprimerAbsence(qint64 id);
    // Static and run on the caller's connection, so it sees the same transaction as the write that
    // follows it.
    static JoursEtDeduction calculerJoursEtDeduction(ConnexionTransaction& cx, qint64 employeId, qint64 typeId,
                                                     const QString& debut, const QString& fin);

    QList<TypeAbsence> listerTypesAbsence();
    QString creerTypeAbsence(const QString& code, bool deduction, const QString& libelle);

private:
    BaseDonnees& base_;
};
