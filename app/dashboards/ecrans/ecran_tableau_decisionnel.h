#pragma once

#include "core/donnees/base_donnees.h"
#include "dashboards/services/service_tableau_decisionnel.h"
#include "kit/documents/tableau_export.h"

#include <QWidget>
#include <optional>

class QVBoxLayout;

// The management page: the fiscal year's accounts, the year's budgets, the
// month's HR figures and the projects in progress, exported as one table.
class EcranTableauDecisionnel : public QWidget {
    Q_OBJECT
public:
    explicit EcranTableauDecisionnel(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    // A load replaces the one in progress: the older result is dropped.
    void chargerTableauDecisionnel();
    TableauExport exporterTableauDecisionnel() const;

    const std::optional<DonneesTableauDecisionnel>& donnees() const { return donnees_; }
    const std::optional<QString>& erreur() const { return erreur_; }

Q_SIGNALS:
    void charge();

private:
    void reconstruire();
    QWidget* construirePage();
    QString texteMontant(double v) const;

    BaseDonnees& base_;
    int generation_ = 0;
    bool enCours_ = true;
    std::optional<DonneesTableauDecisionnel> donnees_;
    std::optional<QString> erreur_;
    QString devise_ = QStringLiteral("FCFA");
    QVBoxLayout* colonne_ = nullptr;
    QWidget* page_ = nullptr;
};

// Percent text in the interface language: 5 "5 %", 12.25 "12,25 %" ("12.25 %").
QString textePourcentDecisionnel(double v);
// "orange" from 5, "red" from 10.
QString niveauAbsenteisme(double taux);
