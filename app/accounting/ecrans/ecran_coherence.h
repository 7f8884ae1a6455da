/*
 * Declares a tab that keeps the outcome of the last check in resultat_, gives read access to both
 * of its parts and can run the check again.
 */
#pragma once

#include "accounting/services/service_exercices.h"
#include "kit/composants/onglet_parametres.h"

// The tab "Cohérence": what is wrong or suspicious in the accounting data.
class EcranCoherence : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranCoherence(BaseDonnees& base, QWidget* parent = nullptr);

    void controler();
    const QList<AnomalieComptable>& anomalies() const { return resultat_.anomalies; }
    const std::optional<QString>& erreurControle() const { return resultat_.erreur; }

protected:
    QWidget* construireContenu() override;

private:
    // When erreur is set, anomalies is empty, because the list is assigned only if the service
    // call returns; an empty list alone therefore does not prove success.
    struct Resultat {
        QList<AnomalieComptable> anomalies;
        std::optional<QString> erreur;
    };
    ServiceExercices service_;
    Resultat resultat_;
};
