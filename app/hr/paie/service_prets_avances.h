#pragma once

// Staff loans repaid by monthly instalments and salary advances withheld once.

#include "core/donnees/base_donnees.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

struct EcheancePret {
    QString numero;
    QString date;
    QString montant;
    QString statut;
};

struct LignePret {
    qint64 id = 0;
    QString employe;
    double montant = 0;
    qint64 dureeMois = 0;
    std::optional<double> tauxInteret;
    QString dateDemande;
    std::optional<QString> dateValidation;
    QString statut;
    QList<EcheancePret> echeances;
};

struct LigneAvance {
    qint64 id = 0;
    QString employe;
    double montant = 0;
    QString dateDemande;
    std::optional<QString> dateValidation;
    QString statut;
};

QString libelleStatutPret(const QString& statut);
QString libelleStatutAvance(const QString& statut);
QString libelleStatutEcheance(const QString& statut);
// The same day k months later, lowered to the month's last day.
QDate ajouterMois(const QDate& date, int k);

class ServicePretsAvances {
public:
    explicit ServicePretsAvances(BaseDonnees& base) : base_(base) {}

    QList<LignePret> listerPrets();
    QString creerPret(std::optional<qint64> employeId, double montant, qint64 dureeMois, std::optional<double> taux);
    QString modifierPret(qint64 id, double montant, qint64 dureeMois, std::optional<double> taux);
    QString supprimerPret(qint64 id);
    // `aujourdhui` is the workstation's date; the schedule starts one month later.
    QString validerPret(qint64 id, const QDate& aujourdhui = QDate::currentDate());
    QString refuserPret(qint64 id);

    QList<LigneAvance> listerAvances();
    QString creerAvance(std::optional<qint64> employeId, double montant);
    QString modifierAvance(qint64 id, double montant);
    QString supprimerAvance(qint64 id);
    QString deciderAvance(qint64 id, bool valider);

private:
    BaseDonnees& base_;
};
