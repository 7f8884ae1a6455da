#pragma once

#include "core/donnees/lecture_async.h"

#include "treasury/services/service_paiements.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

// The tab "Tableau de bord" of the treasury: receivables, payables, this
// month's receipts and payments, the latest settlements and the tiles.
class TableauBordTresorerie : public QWidget {
    Q_OBJECT
public:
    explicit TableauBordTresorerie(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    // The quick-access tiles, given by the shell; kept across reloads.
    void definirPied(QWidget* pied);
    bool chargement() const { return lecture_.enCours; }
    const std::optional<SyntheseCreancesDettes>& synthese() const { return synthese_; }
    QString texteEtat() const;

Q_SIGNALS:
    void charge();

private:
    void afficher();

    ServicePaiements service_;
    std::optional<SyntheseCreancesDettes> synthese_;
    EtatLecture lecture_;
    QPointer<QWidget> pied_;
    QStackedWidget* pile_;
    QWidget* contenu_ = nullptr;
};
