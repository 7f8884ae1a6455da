#pragma once

// Page "Immobilier — tableau de bord": the figures tab, then the occupancy
// calendar and the drivers schedule.

#include "realestate/services/service_indicateurs_immo.h"

#include <QWidget>
#include <optional>

class CalendrierImmo;
class QTabWidget;
class QVBoxLayout;

// The figures of today and the next 30 days, with the expiry alerts. Loaded
// once, when created.
class TableauBordImmo : public QWidget {
    Q_OBJECT
public:
    explicit TableauBordImmo(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    // A block placed last (the shell's quick-access tiles).
    void ajouterEnBas(QWidget* bloc);
    const std::optional<IndicateursImmo>& indicateurs() const { return indicateurs_; }
    const std::optional<QString>& erreur() const { return erreur_; }

Q_SIGNALS:
    void charge();

private:
    void afficher();

    BaseDonnees& base_;
    std::optional<IndicateursImmo> indicateurs_;
    std::optional<QString> erreur_;
    QVBoxLayout* colonne_ = nullptr;
    QWidget* contenu_ = nullptr;
    QWidget* bas_ = nullptr;
};

class EcranTableauBordImmo : public QWidget {
    Q_OBJECT
public:
    explicit EcranTableauBordImmo(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    QTabWidget* onglets() const { return onglets_; }
    TableauBordImmo* tableauBord() const { return tableauBord_; }
    CalendrierImmo* calendrier() const { return calendrier_; }
    CalendrierImmo* planning() const { return planning_; }

private:
    QTabWidget* onglets_ = nullptr;
    TableauBordImmo* tableauBord_ = nullptr;
    CalendrierImmo* calendrier_ = nullptr;
    CalendrierImmo* planning_ = nullptr;
};

// "66.7", "0.0", "100.0": one decimal, with a point.
QString textePourcentage(double valeur);
