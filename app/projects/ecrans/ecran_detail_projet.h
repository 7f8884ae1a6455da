#pragma once

#include "projects/services/service_analyse_projet.h"

#include <QDialog>
#include <functional>

class QLayout;

// One project: phases, team, receipts, expenses, meetings, tasks, launch.
class EcranDetailProjet : public QDialog {
    Q_OBJECT
public:
    EcranDetailProjet(qint64 id, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    void executerEtRecharger(std::function<QString()> action);
    const std::optional<DetailProjet>& detail() const { return detail_; }
    bool enChargement() const { return chargement_; }

    void modifierProjet();
    void ajouterPhase();
    void ajouterMembre();
    void ajouterRecette();
    void ajouterDepense();
    void saisirCoutsRestants();
    void planifierReunion();
    void demanderAjustement();

private:
    void afficher();
    qint64 id_;
    BaseDonnees& base_;
    ServiceAnalyseProjet service_;
    QLayout* corps_ = nullptr;
    std::optional<DetailProjet> detail_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};

// The project's page over `parent`, `apres` once it closes (the lists and the launch inbox's "Voir").
void ouvrirDetailProjet(QWidget* parent, qint64 id, std::function<void()> apres = {});
