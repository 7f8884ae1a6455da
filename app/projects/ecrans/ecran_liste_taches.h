#pragma once

#include "projects/services/service_taches.h"

#include <QWidget>

class QComboBox;
class QLayout;
class QLineEdit;

// The tasks page: the list with its four filters and "Nouvelle tâche".
class EcranListeTaches : public QWidget {
    Q_OBJECT
public:
    explicit EcranListeTaches(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    void ouvrirDetail(qint64 id);
    void nouvelleTache();
    const QList<LigneTache>& lignes() const { return lignes_; }
    bool enChargement() const { return chargement_; }

private:
    void afficher();
    BaseDonnees& base_;
    ServiceTaches service_;
    QLineEdit* recherche_ = nullptr;
    QList<QComboBox*> filtres_; // status, priority, project, responsible
    QLayout* corps_ = nullptr;
    QList<LigneTache> lignes_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};
