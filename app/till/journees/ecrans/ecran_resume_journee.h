#pragma once

#include "core/donnees/lecture_async.h"
#include "till/journees/ecrans/barre_filtre_periode.h"
#include "till/journees/services/service_brouillard_caisse.h"

#include <QWidget>
#include <memory>

class QLabel;
class QVBoxLayout;

// The cash book's "Tableau de bord": the period's synthesis, figure cards,
// sales by payment mode and the sales-control alerts.
class EcranResumeJournee : public QWidget {
    Q_OBJECT
public:
    explicit EcranResumeJournee(QWidget* parent = nullptr);
    EcranResumeJournee(BaseDonnees& base, QWidget* parent = nullptr);

    void chargerResumeJournee();
    bool chargement() const { return lecture_.enCours; }
    FiltrePeriode& filtre() { return filtre_; }
    // Shown last, under the content, whatever the state (the shell's quick-access tiles).
    void definirPied(QWidget* pied);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void afficher();

    std::shared_ptr<ServiceBrouillardCaisse> service_;
    FiltrePeriode filtre_;
    QWidget* pied_ = nullptr;
    std::optional<IndicateursPeriode> indicateurs_;
    std::optional<SyntheseControle> synthese_;
    EtatLecture lecture_;
    bool charge_ = false;
    QVBoxLayout* corps_ = nullptr;
    QWidget* contenu_ = nullptr;
};

// The cash book's "Caissiers": one line of figures per cashier for a period.
class EcranCaissiers : public QWidget {
    Q_OBJECT
public:
    explicit EcranCaissiers(QWidget* parent = nullptr);
    EcranCaissiers(BaseDonnees& base, QWidget* parent = nullptr);

    void chargerCaissiers();
    bool chargement() const { return lecture_.enCours; }
    FiltrePeriode& filtre() { return filtre_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void afficher();

    std::shared_ptr<ServiceBrouillardCaisse> service_;
    FiltrePeriode filtre_;
    QList<ChiffresCaissier> caissiers_;
    EtatLecture lecture_;
    bool charge_ = false;
    QVBoxLayout* corps_ = nullptr;
    QWidget* contenu_ = nullptr;
};
