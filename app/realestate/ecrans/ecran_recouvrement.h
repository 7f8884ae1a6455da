/*
 * Declares the widget that keeps the last rows and balance read, together with the labels and
 * layouts that display them. The action methods take a row, open a form and, once it is confirmed,
 * write through the service and reload.
 */
#pragma once

// Page "Recouvrement": the overdue sweep at each load, the aged balance, the
// unpaid instalments with reminders, promises and payment plans.

#include "realestate/services/service_recouvrement.h"

#include <QWidget>
#include <optional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

class EcranRecouvrement : public QWidget {
    Q_OBJECT
public:
    explicit EcranRecouvrement(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void relancer(const Ligne& ligne);
    void promettre(const Ligne& ligne);
    void planifier(const Ligne& ligne);
    void voirPlan(const Ligne& ligne);
    void encaisserLigne(const Ligne& lignePlan);
    void exporter();

    const Lignes& lignes() const { return lignes_; }
    const QMap<QString, double>& balance() const { return balance_; }
    bool chargement() const { return chargement_; }
    const std::optional<QString>& erreur() const { return erreur_; }

Q_SIGNALS:
    // Emitted when a load ends, in success or in failure; check erreur() to tell them apart.
    void charge();

private:
    void executerEtRecharger(std::function<QString(ServiceRecouvrement&)> action);
    void afficher();

    ServiceRecouvrement service_;
    Lignes lignes_;
    QMap<QString, double> balance_;
    // True until the first load ends; later reloads leave it false.
    bool chargement_ = true;
    std::optional<QString> erreur_;
    QStackedLayout* pile_ = nullptr;
    QLabel* texteErreur_ = nullptr;
    QLabel* ligneBalance_ = nullptr;
    QVBoxLayout* zoneListe_ = nullptr;
};
