#pragma once

// A month view of the real-estate dashboard: the occupancy calendar, or with
// `planningChauffeurs` the drivers schedule. Reads only.

#include "realestate/services/service_indicateurs_immo.h"

#include <QDate>
#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

class CalendrierImmo : public QWidget {
    Q_OBJECT
public:
    CalendrierImmo(bool planningChauffeurs, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance(),
                   ServiceIndicateursImmo::Horloge horloge = {});

    void charger();
    // -1 or +1: the first day of the previous or next month, then a new load.
    void changerMois(int sens);

    bool planningChauffeurs() const { return planningChauffeurs_; }
    const QDate& moisAffiche() const { return mois_; }
    const std::optional<QList<SemaineCalendrier>>& semaines() const { return semaines_; }
    const std::optional<QList<PlanningChauffeur>>& chauffeurs() const { return chauffeurs_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    QString titreMois() const;
    int chargementsTermines() const { return chargements_; }

Q_SIGNALS:
    void charge();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void afficher();
    QWidget* grille(const QList<SemaineCalendrier>& semaines) const;

    bool planningChauffeurs_;
    ServiceIndicateursImmo service_;
    QDate mois_;
    std::optional<QList<SemaineCalendrier>> semaines_;
    std::optional<QList<PlanningChauffeur>> chauffeurs_;
    std::optional<QString> erreur_;
    bool demarre_ = false;
    int chargements_ = 0;
    int generation_ = 0;
    QVBoxLayout* colonne_ = nullptr;
    QWidget* entete_ = nullptr;
    QLabel* titre_ = nullptr;
    QWidget* contenu_ = nullptr;
};

// "Février 2027" ("February 2027" in English).
QString titreMoisFr(const QDate& mois);
