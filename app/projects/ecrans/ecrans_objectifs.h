/*
 * Declares the objectives list and the approval inbox, two Qt widgets that each own a
 * ServiceObjectifs. In both, charger fills a list, an optional error and a loading flag, and
 * afficher rebuilds the body from those three.
 */
#pragma once

#include "projects/services/service_objectifs.h"

#include <QWidget>

class QComboBox;
class QLayout;

// The "Objectifs" tab: objectives with their achieved figures, form, submission and adjustment.
class EcranListeObjectifs : public QWidget {
    Q_OBJECT
public:
    explicit EcranListeObjectifs(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void charger();
    bool enChargement() const { return chargement_; }
    void ouvrirFormulaire(const std::optional<Objectif>& objectif);
    void demanderAjustement(const Objectif& objectif);
    const QList<Objectif>& objectifs() const { return objectifs_; }

private:
    void afficher();
    void executerEtRecharger(std::function<QString()> action);
    // Needed beside service_ because the constructor builds a ServiceBudgets on it to read the
    // pick lists.
    BaseDonnees& base_;
    ServiceObjectifs service_;
    QComboBox* departement_ = nullptr;
    QComboBox* projet_ = nullptr;
    QLayout* corps_ = nullptr;
    QList<Objectif> objectifs_;
    // Ids with their labels, read once by the constructor; they feed both the filters and the
    // form, and stay empty if that read fails.
    QList<std::pair<qint64, QString>> departements_, projets_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};

// The "À valider" tab of objectives.
class EcranObjectifsAValider : public QWidget {
    Q_OBJECT
public:
    explicit EcranObjectifsAValider(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void charger();
    bool enChargement() const { return chargement_; }
    void ouvrirDecision(const EtapeApprobation& etape, bool valider);
    const QList<EtapeApprobation>& etapes() const { return etapes_; }

private:
    void afficher();
    ServiceObjectifs service_;
    QLayout* corps_ = nullptr;
    QList<EtapeApprobation> etapes_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};
