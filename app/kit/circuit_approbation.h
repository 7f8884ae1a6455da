#pragma once

// The one approval engine: circuits of roles read from rh_workflows_approbation,
// one rh_approbations step per role, decided level by level. Each kind of
// object (budget, objective, project launch, ...) gives its descriptor.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// An approval step's expected role by its label ("responsable" → "Responsable"),
// translated; another role as stored; none as `sansRole` (French, translated).
QString libelleRoleCircuit(const std::optional<QString>& role, const QString& sansRole = QStringLiteral("—"));
// An approval step's status by its label ("en_attente" → "En attente"), translated; another as stored.
QString libelleStatutEtape(const QString& statut);
// One step of a circuit, role and status by their labels: "1. Responsable (En attente)".
QString texteEtapeCircuit(const QString& niveau, const std::optional<QString>& role, const QString& statut);

struct EtapeApprobation {
    qint64 id = 0;
    int niveau = 0;
    std::optional<QString> roleAttendu;
    QString statut;
    std::optional<QString> valideur;
    std::optional<QString> commentaire;
    std::optional<QString> libelle;     // inbox only
    std::optional<QString> departement; // inbox only
    qint64 idObjet = 0;                 // inbox only
};

struct DescriptionCircuit {
    QString typeWorkflow;      // "budget"
    QString typeApprobable;    // "App\Models\Budget"
    QString table;             // fixed table name of the object
    QString colonneStatut;     // "statut" or "statut_approbation"
    QString colonneLibelle;    // "libelle" or "nom"
    bool suppressionLogique = false;
    QString prefixeDroits;     // "budgets": "budgets.approbations.gerer", "budgets.approbations." + role
    QString moduleAudit;       // "budgets"
    QString motObjet;          // "budget" in "Étape validée : budget en étude."
    QString refusAutreType;    // "Cette étape ne concerne pas un budget."
    QString introuvable;       // "Budget introuvable."
    QString actionDecision;    // audit action of a decision, "budget_etape_traitee"; none when empty
    bool responsableParDroit = false; // "responsable" steps take prefixeDroits + ".approbations.responsable"
    QMap<QString, QString> libellesStatut;
};

// A status text that is exactly "validee".
bool estValidee(const QString& statut);

// True when every step of the same object below the step's level, in the
// object's current round (from its latest level-1 step on), is validated.
// Reads only approbable_type, approbable_id and niveau of the row.
bool niveauxPrecedentsValides(ConnexionTransaction& cx, const Ligne& etape);

// The roles of the circuit in level order; `roleParDefaut` alone when none.
QStringList listerRolesCircuit(BaseDonnees& base, const QString& typeWorkflow,
                               const QString& roleParDefaut = QStringLiteral("responsable"));

// The role rule for one step row of the descriptor's kind, for the session's user.
bool peutDeciderEtape(ConnexionTransaction& cx, const DescriptionCircuit& d, const Ligne& etape, const UtilisateurActuel& decideur,
                      const RappelDroit& droit);

// Pending steps of the kind that the session's user may decide now, in step order.
QList<EtapeApprobation> listerEtapesADecider(BaseDonnees& base, const DescriptionCircuit& d, const UtilisateurActuel& decideur,
                                              const RappelDroit& droit);

// Every step of one object, by level (then id).
QList<EtapeApprobation> listerEtapesObjet(BaseDonnees& base, const DescriptionCircuit& d, qint64 idObjet);

// Deletes the object's pending steps (the object row locked by the caller).
void supprimerEtapesEnAttente(ConnexionTransaction& cx, const DescriptionCircuit& d, qint64 idObjet);
// Writes one pending step per role, levels from 1.
void creerEtapes(ConnexionTransaction& cx, const DescriptionCircuit& d, qint64 idObjet, const QStringList& roles);

struct DecisionEtape {
    qint64 idObjet = 0;
    QString libelleObjet;
    QString issue;          // "refuse", "valide" or "en_etude"
    QVariant commentaire;   // trimmed, null when empty
    QString resultat;       // "Étape validée : budget en étude."
};

// Decides one step for the logged-in user: reads the step, locks the object,
// then the step, and checks in order: the step exists, is of this kind, its
// lower levels are validated, the user may decide it, it is still pending.
// `ecrireIssue` writes the object's new status (the engine's own UPDATE when
// not given), handed the decider.
DecisionEtape deciderEtape(BaseDonnees& base, const DescriptionCircuit& d, qint64 idEtape, bool valider,
                           const QString& commentaire,
                           const std::function<void(ConnexionTransaction&, const DecisionEtape&, const UtilisateurActuel& decideur)>&
                               ecrireIssue = {});

// The submission and adjustment comment rule: 5 to 1000 characters.
void verifierCommentaireAjustement(const QString& commentaire);

// Project launches: projets.statut_approbation, circuit "projet".
const DescriptionCircuit& circuitLancementsProjet();
