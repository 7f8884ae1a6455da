#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

struct ExerciceComptable {
    qint64 id = 0;
    QString libelle;
    QString dateDebut;
    QString dateFin;
    bool estCloture = false;
    std::optional<double> resultatNet;
    qint64 nbEcritures = 0;
};

struct ParametreComptable {
    QString cle;
    QString valeur;
    QString type = QStringLiteral("texte");
    QString categorie = QStringLiteral("general");
    std::optional<QString> description;
};

struct AnomalieComptable {
    QString niveau; // "erreur" or "avertissement"
    QString message;
};

// Sets the configured current year (the row must exist; nothing otherwise).
void ecrireExerciceCourant(ConnexionTransaction& cx, const QString& valeur);
// Serialises the writers of fiscal years: a lock row held until the transaction ends.
void verrouillerExercices(ConnexionTransaction& cx);
// The label of another year overlapping debut…fin, read after verrouillerExercices; null when none.
std::optional<QString> exerciceChevauchant(ConnexionTransaction& cx, const QString& debut, const QString& fin,
                                           std::optional<qint64> sauf = std::nullopt);
// "Cette période chevauche l'exercice « … »."
QString refusChevauchement(const QString& libelle);
// 1234567.891 → "1 234 567,89".
QString formaterNombreGroupe(double nombre);

// The fiscal years, the accounting settings and the consistency check.
class ServiceExercices {
public:
    explicit ServiceExercices(BaseDonnees& base) : base_(base) {}

    // The year the posting engine uses today, or null.
    std::optional<qint64> idExerciceCourant();

    // Needs comptabilite.view.
    QList<ExerciceComptable> lister();
    // Needs clotures.create.
    QString creer(const QString& annee);
    // Needs clotures.edit.
    void modifier(qint64 id, const QString& debut, const QString& fin, const QString& libelle);
    // Needs clotures.delete.
    void supprimer(qint64 id);
    // The next three need comptabilite.config.
    void reactiver(qint64 id, const QString& motDePasse, const std::optional<QString>& raison);
    QString definirCourant(qint64 id);
    std::optional<QString> reinitialiserCourant();

    // Needs comptabilite.config or comptabilite.view.
    QList<ParametreComptable> listerParametres();
    // Needs comptabilite.config. `valeurs` in the order to save; returns the number changed.
    int enregistrerParametres(const QList<std::pair<QString, QString>>& valeurs);

    // Right comptabilite.view.
    QList<AnomalieComptable> controlerCoherence();

private:
    BaseDonnees& base_;
};
