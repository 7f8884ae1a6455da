/*
 * Declares a page that keeps the last projects read with a loading flag and an optional error.
 * recharger reads the filter widgets and starts the read that feeds these three members; the
 * private afficher then rebuilds the body from them.
 */
#pragma once

#include "projects/services/service_analyse_projet.h"

#include <QWidget>

class QComboBox;
class QLayout;
class QLineEdit;

// The "Projets" tab: the projects with their filters and "Nouveau projet".
class EcranListeProjets : public QWidget {
    Q_OBJECT
public:
    explicit EcranListeProjets(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    void ouvrirDetail(qint64 id);
    void nouveauProjet();
    const QList<LigneProjet>& lignes() const { return lignes_; }
    bool enChargement() const { return chargement_; }

private:
    void afficher();
    BaseDonnees& base_;
    ServiceAnalyseProjet service_;
    QLineEdit* recherche_ = nullptr;
    QComboBox* statut_ = nullptr;
    QComboBox* departement_ = nullptr;
    QLayout* corps_ = nullptr;
    QList<LigneProjet> lignes_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};
