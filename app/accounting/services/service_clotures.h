#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class UtilisateurActuel;

struct ExerciceEnCours {
    int annee = 0; // calendar year of its start
    bool estCloture = false;
    qint64 id = 0;
    QString libelle;
    QString dateDebut;
    QString dateFin;
};

// One month of the fiscal year, with its own calendar year.
struct EtatMois {
    int mois = 0;
    int annee = 0;
    bool estCloture = false;
    double chiffreAffaires = 0;
    double resultatMensuel = 0;
};

struct SyntheseExercice {
    double achats = 0;
    double ca = 0;
    QString libelle;
    double resultat = 0;
};


// Monthly closings and the year closing of the current fiscal year. The
// months are those of the fiscal year's own dates, each with its calendar year.
class ServiceClotures {
public:
    explicit ServiceClotures(BaseDonnees& base) : base_(base) {}

    std::optional<qint64> idExerciceCourant();
    std::optional<ExerciceEnCours> exerciceCourant();
    QList<EtatMois> moisExercice();
    // Needs clotures.create.
    void cloturerMois(int mois);
    // Needs clotures.edit.
    void debloquerMois(int mois);
    std::optional<SyntheseExercice> syntheseExercice();
    // Needs clotures.create; (label, result) of the closed year.
    std::pair<QString, double> cloturerExercice(const QString& motDePasse);

private:
    // Closes `mois` of the current year read under its lock, which it hands back in `e` and `annee`.
    void cloturerMoisUneFois(const UtilisateurActuel& acteur, int mois, ExerciceEnCours& e, int& annee);
    BaseDonnees& base_;
};
