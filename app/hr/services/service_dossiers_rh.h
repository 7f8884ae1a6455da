/*
 * Declares the records and the service interface behind evaluations, disciplinary sanctions and
 * trainings. Its operations work on the database reference given to the service at construction,
 * which is the only state an instance holds. Listing methods hand back plain value records, while
 * most methods that change data return a QString. Values that may be absent are std::optional, so
 * an absent number stays distinct from 0.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// Mark column to mark (none when not given).
using NotesEvaluation = QMap<QString, std::optional<double>>;

// Here colonne has the same type as the keys of NotesEvaluation, so a criterion can index a set of
// marks directly. QMap::value gives an empty optional both for a key that is absent and for a key
// stored without a mark.
struct CritereEvaluation {
    QString colonne;
    QString libelle;
};
// The five criteria, in the order of the form and the statements.
const QList<CritereEvaluation>& criteresEvaluation();

struct EvaluationRh {
    qint64 id = 0;
    qint64 employeId = 0;
    QString employeNom;
    std::optional<QString> evaluateurNom;
    std::optional<QString> periode;
    QString date;
    NotesEvaluation notes;
    // Test this before reading it: an empty optional means no overall mark, whereas 0.0 is a real
    // value.
    std::optional<double> noteGlobale;
    std::optional<QString> commentaire;
    QString statut;
};

struct SanctionRh {
    qint64 id = 0;
    QString employeNom;
    std::optional<qint64> typeId;
    std::optional<QString> typeLibelle;
    std::optional<QString> motif;
    QString date;
    std::optional<qint64> dureeJours;
    std::optional<QString> deciseurNom;
};

// Carries no id of its own: changerStatutParticipant designates a participant by the pair of
// training id and employee id.
struct ParticipantFormation {
    qint64 employeId = 0;
    std::optional<QString> statut;
    QString nom;
};

struct FormationRh {
    qint64 id = 0;
    QString titre;
    std::optional<QString> formateur, dateDebut, dateFin, lieu;
    std::optional<double> budget;
    QList<ParticipantFormation> participants;
};

struct StatutParticipant {
    QString valeur;
    QString libelle;
};
const QList<StatutParticipant>& statutsParticipant();

// Evaluations, sanctions and trainings of the HR development page.
class ServiceDossiersRh {
public:
    // Keeps a reference, not a copy, so the BaseDonnees object must outlive the service.
    explicit ServiceDossiersRh(BaseDonnees& base) : base_(base) {}
    BaseDonnees& base() const { return base_; }

    bool existe(const QString& table, qint64 id);

    QList<EvaluationRh> listerEvaluations();
    NotesEvaluation chargerNotesParDefaut();
    QString enregistrerNotesParDefaut(const NotesEvaluation& notes);
    void validerEvaluation(std::optional<qint64> employeId, const QString& date, const NotesEvaluation& notes,
                           const std::optional<QString>& periode);
    // Static because it takes only the marks: it can be called without a service or a database,
    // and its result can be empty.
    static std::optional<double> calculerNoteGlobale(const NotesEvaluation& notes);
    QString creerEvaluation(const QString& commentaire, const QString& date, std::optional<qint64> employeId,
                            const NotesEvaluation& notes, const std::optional<QString>& periode);
    QString modifierEvaluation(qint64 id, const QString& commentaire, const QString& date, std::optional<qint64> employeId,
                               const NotesEvaluation& notes, const std::optional<QString>& periode);
    QString finaliserEvaluation(qint64 id);
    QString supprimerEvaluation(qint64 id);

    QList<SanctionRh> listerSanctions();
    QList<PaireIdLibelle> listerTypesSanction();
    void validerSanction(std::optional<qint64> typeId, const QString& date, std::optional<qint64> duree);
    QString enregistrerSanction(std::optional<qint64> id, const QString& date, std::optional<qint64> duree,
                                std::optional<qint64> employeId, const QString& motif, std::optional<qint64> typeId);
    QString supprimerSanction(qint64 id);
    QString creerTypeSanction(const QString& code, const QString& libelle);

    QList<FormationRh> listerFormations();
    // The adjacent QString parameters (debut, fin, formateur, then lieu and titre) are
    // interchangeable to the compiler, so check their order at each call.
    QString enregistrerFormation(std::optional<double> budget, const QString& debut, const QString& fin,
                                 const QString& formateur, std::optional<qint64> id, const QString& lieu,
                                 const QString& titre);
    QString supprimerFormation(qint64 id);
    QString ajouterParticipant(qint64 formationId, std::optional<qint64> employeId);
    QString changerStatutParticipant(qint64 formationId, qint64 employeId, const QString& statut);

private:
    BaseDonnees& base_;
};
