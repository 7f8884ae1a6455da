#pragma once

// The HR instances of the approval engine: leave requests and expense notes.
// Levels and steps are the kit's (rh_workflows_approbation, rh_approbations);
// the 'responsable' of a step is the user linked to the requester's manager.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QString>
#include <QStringList>
#include <functional>

struct CircuitRh {
    QString typeWorkflow;     // "conge"
    QString typeApprobable;   // "App\Models\RhDemandeConge"
    QString table;            // "rh_demandes_conge"
    QString statutAttente;    // status of the object while in the circuit
    QString refusAutreType;   // "Cette étape ne concerne pas une demande de congé."
    QString plusEnAttente;    // "Cette demande de congé n'est plus en attente."
    QStringList rolesParDefaut;
};

const CircuitRh& circuitConges();
const CircuitRh& circuitNotesFrais();

// The circuit's roles in level order; the default roles when none is configured.
QStringList lireRolesCircuitRh(BaseDonnees& base, const CircuitRh& c);

// Whether the session's user may decide the step row now (lower levels validated, role rule).
bool peutDeciderEtapeRh(ConnexionTransaction& cx, const CircuitRh& c, const Ligne& etape, const UtilisateurActuel& decideur,
                        const RappelDroit& droit);

// The role rule alone, given the user's employee id and the requester's manager id.
bool roleAutorise(const std::optional<QString>& role, std::optional<qint64> employeUtilisateur,
                  std::optional<qint64> responsableDemandeur, const RappelDroit& droit);

// Pending steps of pending objects whose lower levels are validated, with
// `colonnes` of the object (o), the employee (e) and `jointures`, in step
// order; the role rule kept for the session's user (`droit` is `decideur`'s:
// the server's first cut reads his rights). Columns "etape_id", "niveau",
// "role_attendu" come first.
Lignes etapesADeciderRh(ConnexionTransaction& cx, const CircuitRh& c, const QString& colonnes, const QString& jointures,
                        const UtilisateurActuel& decideur, const RappelDroit& droit);

struct IssueDecisionRh {
    qint64 idObjet = 0;
    QString issue;          // "refusee", "validee" or "" (steps remain)
    QVariant commentaire;   // trimmed, null when empty
};

// Decides one step for the logged-in user in one transaction: the object is
// locked before its step; refusals in the engine's order, then an object no
// longer pending. `final` writes the object's outcome when it is decided, handed the decider.
IssueDecisionRh deciderEtapeRh(BaseDonnees& base, const CircuitRh& c, qint64 idEtape, bool valider,
                               const QString& commentaire,
                               const std::function<void(ConnexionTransaction&, const IssueDecisionRh&, const UtilisateurActuel& decideur)>&
                                   final);
