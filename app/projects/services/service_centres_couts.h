#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// First and last day of a follow-up from the typed dates: empty ones give the
// current month's bounds; a date that is not a real AAAA-MM-JJ day is refused.
std::pair<QString, QString> resoudrePeriodeSuivi(const QString& du, const QString& au,
                                                 const QDate& aujourdhui = QDate::currentDate());

struct CentreCout {
    qint64 id = 0;
    QString code, libelle;
    std::optional<QString> description;
    std::optional<qint64> departementId;
    std::optional<QString> departement;
    bool actif = true;
};

struct LigneEcritureCentre {
    QString date;
    std::optional<QString> numeroPiece, numeroCompte, libelle;
    QString sens;
    double montant = 0;
};

struct SuiviCentreCout {
    qint64 id = 0;
    QString libelle;
    std::optional<QString> departement;
    double realise = 0;
    double budget = 0;
    qint64 nombreEcritures = 0;
    // Spent / budget in percent with one decimal; none without a budget.
    std::optional<double> taux() const;
};

struct ResultatSuiviCentresCouts {
    QString debut, fin;
    QList<SuiviCentreCout> lignes;
};

// Cost centres and their follow-up; writes need "centres-couts.manage".
class ServiceCentresCouts {
public:
    explicit ServiceCentresCouts(BaseDonnees& base) : base_(base) {}

    QList<CentreCout> lister();
    QString enregistrer(std::optional<qint64> id, const QString& code, const QString& libelle, const QString& description,
                        std::optional<qint64> departementId);
    QString supprimer(qint64 id);
    QList<LigneEcritureCentre> listerEcritures(qint64 id, const QString& du, const QString& au);
    ResultatSuiviCentresCouts chargerSuivi(const QString& du, const QString& au);

private:
    BaseDonnees& base_;
};
