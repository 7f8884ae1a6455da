/*
 * Puts two dialogs on top of ServiceLocations, one for a lease and one for an inventory, each tied
 * to the id given to its constructor. Both keep what they loaded in an optional that starts empty,
 * and both offer a public charger() and a charge() signal. Changes are written as functions that
 * receive the service and return a text, passed to a private executerEtRecharger.
 */
#pragma once

// The lease detail: deposit, score and category, contract, schedule, payments
// and inventories, with every action on the lease; and the inventory dialog.

#include "realestate/services/service_locations.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QStackedLayout;
class QVBoxLayout;

class DialogueLocation : public QDialog {
    Q_OBJECT
public:
    DialogueLocation(qint64 locationId, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void encaisserLoyer();
    void encaisserCautionOuAvance(bool caution);
    void affecterAvance();
    void facturer();
    void nouvelEtatDesLieux();
    void ouvrirEtatDesLieux(qint64 id);
    void changerStatutContrat(const QString& statut);
    void signerContrat();
    void changerCategorie();
    void resilier();

    // Empty until detail_ has been assigned, so test it before dereferencing.
    const std::optional<DetailLocation>& detail() const { return detail_; }
    // The action button of that label, or null.
    QPushButton* boutonAction(const QString& libelle) const;

Q_SIGNALS:
    void charge();

private:
    // The default for apres is an empty std::function; calling one throws std::bad_function_call,
    // so it must be tested first.
    void executerEtRecharger(std::function<QString(ServiceLocations&)> action, std::function<void()> apres = {});
    void afficher();
    QList<OptionChoix> optionsEcheances(bool toutes) const;

    BaseDonnees& base_;
    qint64 id_;
    ServiceLocations service_;
    std::optional<DetailLocation> detail_;
    QStackedLayout* pile_ = nullptr;
    QVBoxLayout* zone_ = nullptr;
    QWidget* actions_ = nullptr;
};

class DialogueEtatDesLieux : public QDialog {
    Q_OBJECT
public:
    DialogueEtatDesLieux(qint64 id, bool edition, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void charger();
    void ajouterLigne();
    // Same rule as detail(): the pair is absent until etat_ is set.
    const std::optional<std::pair<Ligne, Lignes>>& etat() const { return etat_; }

Q_SIGNALS:
    void charge();

private:
    void executerEtRecharger(std::function<QString(ServiceLocations&)> action);
    void afficher();

    qint64 id_;
    bool edition_;
    ServiceLocations service_;
    std::optional<std::pair<Ligne, Lignes>> etat_;
    QStackedLayout* pile_ = nullptr;
    QVBoxLayout* zone_ = nullptr;
};
