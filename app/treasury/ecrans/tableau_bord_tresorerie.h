#pragma once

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
    bool chargement() const { return chargement_; }
    const std::optional<SyntheseCreancesDettes>& synthese() const { return synthese_; }
    QString texteEtat() const;

Q_SIGNALS:
    void charge();

private:
    void afficher();

    ServicePaiements service_;
    std::optional<SyntheseCreancesDettes> synthese_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
    quint64 demande_ = 0;
    QPointer<QWidget> pied_;
    QStackedWidget* pile_;
    QWidget* contenu_ = nullptr;
};
