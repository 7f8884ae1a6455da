/*
 * Declares the task service and the plain structures it exchanges with its callers: a row for
 * lists, an input set for creating and editing, and a bundle for the detail of one task. The
 * service holds nothing but a reference to the database, so no task state survives between calls.
 * Methods that take a ConnexionTransaction work on the connection their caller passes in, while
 * the others start from ids and values alone.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "projects/services/service_analyse_projet.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct LigneTache {
    qint64 id = 0;
    QString titre;
    std::optional<QString> statut, priorite, projet, responsable, echeance;
    int progression = 0;
};

struct SaisieTache {
    QString titre;
    std::optional<qint64> prioriteId, statutId;
    std::optional<QString> description;
    std::optional<qint64> projetId, phaseId, departementId, responsableId, difficulteId;
    std::optional<QString> dateDebut, dateEcheance;
    std::optional<double> dureeEstimeeHeures;
    // An empty list is a value of its own, distinct from null: a caller that doesn't edit the
    // participants must leave this unset, not pass an empty list.
    std::optional<QList<qint64>> participants; // null: left as they are

    QVariantMap versParametres() const;
};

struct DetailTache {
    Ligne tache;
    Lignes participants, commentaires, prerequis, dependantes;
    bool bloquee = false;
};

// The phase typed as a number: null when blank, "Phase introuvable." when not a whole number.
std::optional<qint64> lirePhaseSaisie(const QString& texte);

// Tasks and their follow-up (status, progress, time, prerequisites,
// comments). Writes check the logged-in user's rights and act in his name.
class ServiceTaches {
public:
    explicit ServiceTaches(BaseDonnees& base) : base_(base) {}

    QList<LigneTache> lister(std::optional<qint64> prioriteId, std::optional<qint64> projetId, const QString& recherche,
                             std::optional<qint64> responsableId, std::optional<qint64> statutId);
    qint64 creer(const SaisieTache& s);
    QString modifier(qint64 id, const SaisieTache& s);
    QString supprimer(qint64 id);
    void verifierSaisie(ConnexionTransaction& cx, const SaisieTache& s);
    DetailTache charger(qint64 id);
    // Static and fed by a query function, so the same test runs on whatever connection the caller
    // wraps in `requeteur`, inside a transaction or not.
    static bool estBloquee(const std::function<Lignes(const QString&, const QVariantMap&)>& requeteur, qint64 id);
    static Ligne verrouiller(ConnexionTransaction& cx, qint64 id);

    QList<ChoixProjet> listerEmployes();
    QList<ChoixProjet> listerDepartements();
    QList<ChoixProjet> listerProjets();
    QList<ChoixProjet> listerDifficultes();
    QList<ChoixProjet> listerStatuts();
    QList<ChoixProjet> listerPriorites();
    QList<ChoixProjet> listerTachesCandidates(qint64 id);

    QString changerStatut(qint64 id, std::optional<qint64> statutId);
    QString changerProgression(qint64 id, int progression);
    QString ajouterTemps(qint64 id, double heures);
    QString ajouterDependance(qint64 id, std::optional<qint64> dependDe);
    QString supprimerDependance(qint64 dependanceId);
    QString ajouterCommentaire(qint64 id, const QString& commentaire);

private:
    void remplacerParticipants(ConnexionTransaction& cx, qint64 id, const QList<qint64>& employes);
    // A reference, not a copy: the BaseDonnees must outlive the service.
    BaseDonnees& base_;
};
