/*
 * Declares a widget that keeps the approval steps it shows beside a loading flag and an optional
 * error. chargement_ starts true, so a page just built counts as loading; decider takes one step
 * and a boolean holding the decision.
 */
#pragma once

#include "projects/services/service_analyse_projet.h"

#include <QWidget>

class QLayout;

// The "À valider" tab: the launch steps the user may decide.
class EcranLancementsAValider : public QWidget {
    Q_OBJECT
public:
    explicit EcranLancementsAValider(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    void decider(const EtapeApprobationProjet& etape, bool valider);
    const QList<EtapeApprobationProjet>& etapes() const { return etapes_; }
    bool enChargement() const { return chargement_; }

private:
    void afficher();
    BaseDonnees& base_;
    ServiceAnalyseProjet service_;
    QLayout* corps_ = nullptr;
    QList<EtapeApprobationProjet> etapes_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};
