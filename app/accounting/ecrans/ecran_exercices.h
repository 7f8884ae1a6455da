#pragma once

#include "accounting/services/service_exercices.h"
#include "kit/composants/onglet_parametres.h"

#include <functional>

class QDate;

// The year "Nouvel exercice" proposes: today's while no fiscal year covers
// today, else the next one.
int anneeProposee(const QList<ExerciceComptable>& exercices, const QDate& aujourdhui);

// The tab "Exercices": the fiscal years and their operations, each after the
// user's rights.
class EcranExercices : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranExercices(BaseDonnees& base, QWidget* parent = nullptr);

    // One-field prompt; `suite` receives the text, or nothing when cancelled.
    void demanderTexte(const QString& titre, const QString& libelle, bool masque, const QString& initial,
                       std::function<void(std::optional<QString>)> suite);
    void nouvelExercice();
    void modifierExercice(const ExerciceComptable& e);
    void supprimerExercice(const ExerciceComptable& e);
    void reactiverExercice(const ExerciceComptable& e);

protected:
    QWidget* construireContenu() override;

private:
    struct Donnees {
        QList<ExerciceComptable> exercices;
        std::optional<qint64> courant;
    };
    ServiceExercices service_;
    Donnees donnees_;
};
