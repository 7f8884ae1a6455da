#pragma once

#include "projects/services/service_taches.h"

#include <QDialog>
#include <functional>

class QLayout;

// One task: its fields, participants, prerequisites and comments.
class EcranDetailTache : public QDialog {
    Q_OBJECT
public:
    EcranDetailTache(qint64 id, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    void executerEtRecharger(std::function<QString()> action);
    const std::optional<DetailTache>& detail() const { return detail_; }
    bool enChargement() const { return chargement_; }
    // Ticks the task's participants among the active employees, then saves them.
    void modifierParticipants();
    void ajouterDependance();
    void commenter();

private:
    void afficher();
    qint64 id_;
    BaseDonnees& base_;
    ServiceTaches service_;
    QLayout* corps_ = nullptr;
    std::optional<DetailTache> detail_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};
