/*
 * Declares a settings page that works on one reference list at a time: the combo box picks it,
 * chargerValeursReferentiel reads its values, and changes pass through executerActionReferentiel,
 * which reads them again afterwards. The form creates a value when given none and edits the one it
 * receives otherwise.
 */
#pragma once

#include "projects/services/service_referentiel_projet.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLayout;

// The settings tab "Projets et tâches": the six reference lists.
class EcranReferentielsProjet : public QWidget {
    Q_OBJECT
public:
    explicit EcranReferentielsProjet(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void chargerValeursReferentiel();
    void ouvrirFormulaireValeurReferentiel(const std::optional<ValeurReferentiel>& valeur);
    const QList<ValeurReferentiel>& valeurs() const { return valeurs_; }
    bool enChargement() const { return chargement_; }

private:
    void afficher();
    void executerActionReferentiel(std::function<QString()> action);
    const ReferentielProjet& selection() const;
    ServiceReferentielProjet service_;
    QComboBox* table_ = nullptr;
    QLayout* corps_ = nullptr;
    QList<ValeurReferentiel> valeurs_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};
