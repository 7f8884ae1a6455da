#pragma once

#include "accounting/services/service_clotures.h"
#include "kit/composants/onglet_parametres.h"

#include <functional>

// The tab "Clôtures": the months of the current fiscal year, their closing
// and unlocking, and the year closing with the user's password.
class EcranClotures : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranClotures(BaseDonnees& base, QWidget* parent = nullptr);

    void confirmerMois(const QString& titre, const QString& message, std::function<QString()> action);
    void cloturerExercice();

protected:
    QWidget* construireContenu() override;

private:
    struct Donnees {
        std::optional<ExerciceEnCours> exercice;
        QList<EtatMois> mois;
    };
    ServiceClotures service_;
    Donnees donnees_;
};
