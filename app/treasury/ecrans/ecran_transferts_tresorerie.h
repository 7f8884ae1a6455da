#pragma once

#include "treasury/services/service_tresorerie.h"

#include <QWidget>

class QComboBox;
class QStackedWidget;
class QVBoxLayout;

// The tab "Transferts": every transfer by status, validated, refused,
// received or cancelled by whoever holds the right.
class EcranTransfertsTresorerie : public QWidget {
    Q_OBJECT
public:
    explicit EcranTransfertsTresorerie(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    const QList<TresorerieTransfert>& transferts() const { return transferts_; }
    bool chargement() const { return chargement_; }
    bool occupe() const { return occupe_; }
    QComboBox* filtreStatut() const { return statut_; }
    // The names of the buttons shown on the line of transfer `id`.
    QStringList boutonsDe(qint64 id) const;

Q_SIGNALS:
    void charge();

private:
    void afficher();
    void executer(std::function<QString(ServiceTresorerie&)> action);
    void decider(const QString& titre, std::function<QString(ServiceTresorerie&, const QString&)> action);

    ServiceTresorerie service_;
    QList<TresorerieTransfert> transferts_;
    std::optional<QString> filtre_;
    bool chargement_ = true;
    bool occupe_ = false;
    quint64 demande_ = 0;
    QComboBox* statut_;
    QStackedWidget* pile_;
    QVBoxLayout* place_;
};
