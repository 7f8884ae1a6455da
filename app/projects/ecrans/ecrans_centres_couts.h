/*
 * Declares two Qt widgets that sit on a ServiceCentresCouts and show rows in a body layout. One
 * keeps cost centres and can open a form for one of them; the other keeps budget-tracking rows and
 * two date fields. Both start with their loading flag raised, so enChargement is true on a screen
 * that has read nothing yet.
 */
#pragma once

#include "projects/services/service_centres_couts.h"

#include <QWidget>

class ChampDate;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

// The "Centres" tab: the cost centres and their maintenance.
class EcranListeCentresCouts : public QWidget {
    Q_OBJECT
public:
    explicit EcranListeCentresCouts(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void charger();
    bool enChargement() const { return chargement_; }
    void ouvrirFormulaire(const std::optional<CentreCout>& centre);

private:
    void afficher();
    void executerEtRecharger(std::function<QString()> action);
    BaseDonnees& base_;
    ServiceCentresCouts service_;
    QLayout* corps_ = nullptr;
    QList<CentreCout> centres_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};

// The "Rapport" tab: spending against budgets of every active centre over a period.
class EcranSuiviCentresCouts : public QWidget {
    Q_OBJECT
public:
    explicit EcranSuiviCentresCouts(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void charger();
    bool enChargement() const { return chargement_; }
    void ouvrirEcritures(const SuiviCentreCout& ligne);

private:
    void afficher();
    ServiceCentresCouts service_;
    ChampDate* du_ = nullptr;
    ChampDate* au_ = nullptr;
    QLabel* totaux_ = nullptr;
    // A label here, where the list screen keeps its error as optional text.
    QLabel* erreur_ = nullptr;
    QLayout* corps_ = nullptr;
    QList<SuiviCentreCout> lignes_;
    bool chargement_ = true;
};
