#pragma once

#include "core/donnees/base_donnees.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The HR figures of the current month and of today.
struct IndicateursRhMois {
    qint64 employesActifs = 0;
    qint64 presentsAujourdhui = 0;
    qint64 absentsAujourdhui = 0;
    qint64 enCongeAujourdhui = 0;
    qint64 embauchesMois = 0;
    Lignes contratsAEcheance;   // date_fin, employe, type
    Lignes anniversairesDuJour; // employe
    double masseSalarialeNette = 0;
    double itsMois = 0;
    double cnpsMois = 0;
    double heuresSupplementaires = 0;
    double tauxAbsenteisme = 0;
    double heuresTheoriques = 0;
    double heuresPointees = 0;
    double tauxProductivite = 0;
    qint64 tachesAssignees = 0;
    qint64 tachesTerminees = 0;
    double tauxAchevementTaches = 0;
    QStringList alertes;
};

// The monthly report of a chosen month.
struct AnalysePeriodeRh {
    qint64 effectif = 0;
    QList<QPair<QString, qint64>> parService;
    QList<QPair<QString, qint64>> parSexe;
    std::optional<double> ancienneteMoyenne;
    double turnover = 0;
    double tauxAbsenteisme = 0;
    qint64 retards = 0;
    double joursConge = 0;
    double coutHeuresSup = 0;
    QList<QPair<QString, double>> masseParPeriode;
};

// Monday to Friday from `debut` to `fin`, both included, stepping calendar
// days; 1 instead of 0.
int compterJoursOuvres(const QDate& debut, const QDate& fin);
// Completed years from `embauche` to `jour`; 0 for a hire in the future.
int anneesCompletes(const QDate& embauche, const QDate& jour);

class ServiceIndicateursRh {
public:
    explicit ServiceIndicateursRh(BaseDonnees& base) : base_(base) {}

    qint64 compter(const QString& sql, const QVariantMap& parametres = {});
    double sommer(const QString& sql, const QVariantMap& parametres = {});
    // For the local date of `maintenant` (today when not given).
    IndicateursRhMois chargerIndicateursMois(const std::optional<QDateTime>& maintenant = std::nullopt);
    // `jour` is today unless a test gives it.
    AnalysePeriodeRh analyserPeriode(const QString& periode, const std::optional<QDate>& jour = std::nullopt);

private:
    BaseDonnees& base_;
};
