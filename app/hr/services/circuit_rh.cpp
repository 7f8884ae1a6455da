/*
 * Runs the approval of leave requests and expense notes on one shared set of functions, each
 * circuit being described by a constant CircuitRh that supplies its table, statuses, messages and
 * default roles. A list query finds the steps a user can decide, and the decision function locks,
 * checks and writes one of them. Both end in the same role rule, so what is listed and what is
 * accepted must change together. A round of approval starts at the newest level 1 step of an
 * object; earlier steps no longer count towards the outcome.
 */
#include "hr/services/circuit_rh.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "kit/circuit_approbation.h"

namespace {

// Compared exactly, case included, both here and in the SQL of the step list; the two must keep
// the same spelling.
const QString roleResponsable = QStringLiteral("responsable");

UtilisateurActuel utilisateurSession()
{
    // refuserDroit has to leave by an exception, since the return below dereferences the user.
    std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    if (!u)
        refuserDroit();
    return std::move(*u);
}

// The employee linked to the user's account.
std::optional<qint64> employeDeUtilisateur(ConnexionTransaction& cx, const UtilisateurActuel& utilisateur)
{
    // If several employees are linked to one account, the lowest id is taken, so the answer stays
    // the same from one call to the next.
    const Lignes l = cx.executer(QStringLiteral("SELECT id FROM rh_employes WHERE user_id = :u AND deleted_at IS NULL "
                                                "ORDER BY id LIMIT 1"),
                                 {{"u", utilisateur.id}})
                         .lignes;
    if (l.isEmpty())
        return std::nullopt;
    return lireEntier(l.first().valeur(u"id"));
}

} // namespace

const CircuitRh& circuitConges()
{
    // The type strings are compared with stored values (type_workflow, approbable_type), so
    // changing one here cuts the circuit off from its existing rows.
    static const CircuitRh c{QStringLiteral("conge"), QStringLiteral("App\\Models\\RhDemandeConge"),
                             QStringLiteral("rh_demandes_conge"), QStringLiteral("en_attente"),
                             QStringLiteral("Cette étape ne concerne pas une demande de congé."),
                             QStringLiteral("Cette demande de congé n'est plus en attente."), {roleResponsable}};
    return c;
}

const CircuitRh& circuitNotesFrais()
{
    // Two default levels: the requester's manager, then the "rh" role. The object waits under
    // 'en_validation' here, not 'en_attente' as leave requests do.
    static const CircuitRh c{QStringLiteral("note_frais"), QStringLiteral("App\\Models\\RhNoteFrais"),
                             QStringLiteral("rh_notes_frais"), QStringLiteral("en_validation"),
                             QStringLiteral("Cette étape ne concerne pas une note de frais."),
                             QStringLiteral("Cette note de frais n'est plus en validation."),
                             {roleResponsable, QStringLiteral("rh")}};
    return c;
}

QStringList lireRolesCircuitRh(BaseDonnees& base, const CircuitRh& c)
{
    QStringList roles;
    // Levels without a role are skipped, so a position in the list is not always a level number:
    // roles 'responsable', NULL, 'rh' give two entries. If no row has a role, the defaults apply.
    for (const Ligne& l : base.requete(QStringLiteral("SELECT role_attendu FROM rh_workflows_approbation "
                                                      "WHERE type_workflow = :t ORDER BY niveau, id"),
                                       {{"t", c.typeWorkflow}}))
        if (!l.estNul(u"role_attendu"))
            roles.append(l.texte(u"role_attendu"));
    return roles.isEmpty() ? c.rolesParDefaut : roles;
}

bool roleAutorise(const std::optional<QString>& role, std::optional<qint64> employeUtilisateur,
                  std::optional<qint64> responsableDemandeur, const RappelDroit& droit)
{
    // Both ids must be present before they are compared; otherwise a user with no employee file
    // would match a requester with no manager, two empty optionals being equal.
    if (role == roleResponsable)
        return employeUtilisateur && responsableDemandeur && *employeUtilisateur == *responsableDemandeur;
    if (!role || role->isEmpty())
        return droit(QStringLiteral("rh.approbations.rh"));
    // The role completes the right's key: 'rh' asks for "rh.approbations.rh", the same right that
    // covers steps without a role.
    return droit(QStringLiteral("rh.approbations.") + *role);
}

bool peutDeciderEtapeRh(ConnexionTransaction& cx, const CircuitRh& c, const Ligne& etape, const UtilisateurActuel& decideur,
                        const RappelDroit& droit)
{
    if (!niveauxPrecedentsValides(cx, etape))
        return false;
    const std::optional<QString> role = etape.valeur(u"role_attendu");
    // Only the manager role depends on who the requester is; for the others the rights decide and
    // the two employee queries below are spared.
    if (role != roleResponsable)
        return roleAutorise(role, std::nullopt, std::nullopt, droit);
    const std::optional<qint64> employe = employeDeUtilisateur(cx, decideur);
    if (!employe)
        return false;
    // The manager is read from the requester's file at the time of the decision, so a change of
    // manager moves the pending steps to the new one. The table name comes from the circuit
    // constant because a parameter cannot stand for it.
    const Lignes chef = cx.executer(QStringLiteral("SELECT e.responsable_id FROM ") + c.table
                                        + QStringLiteral(" o JOIN rh_employes e ON e.id = o.employe_id WHERE o.id = :i"),
                                    {{"i", lireEntier(etape.valeur(u"approbable_id"))}})
                            .lignes;
    return !chef.isEmpty() && roleAutorise(role, employe, entierColonne(chef.first(), u"responsable_id"), droit);
}

Lignes etapesADeciderRh(ConnexionTransaction& cx, const CircuitRh& c, const QString& colonnes, const QString& jointures,
                        const UtilisateurActuel& decideur, const RappelDroit& droit)
{
    // The lowest open level of each pending object (in its current round), with
    // the requester's manager. The server keeps only the steps the user may
    // decide or more (the "responsable" steps of his reports, the roles his
    // rights name); the role rule below decides exactly.
    const std::optional<qint64> employe = employeDeUtilisateur(cx, decideur);
    const bool droitRh = droit(QStringLiteral("rh.approbations.rh"));
    const QString prefixe = QStringLiteral("rh.approbations.");
    // Markers: %1 extra columns, %2 object table, %3 extra joins, %4 join hint, %5 role condition.
    // The NOT EXISTS drops a step while a lower level of the current round is not validated. With
    // ids 10 (level 1, refused), 20 (level 1, validated) and 21 (level 2, pending), the round
    // starts at 20, so 10 is ignored and 21 is kept. COALESCE to 0 takes in every step when there
    // is no level 1.
    const QString select = QStringLiteral(
        "SELECT %4 a.id AS etape_id, a.niveau, a.role_attendu, e.responsable_id AS chef_demandeur, %1 "
        "FROM rh_approbations a JOIN %2 o ON o.id = a.approbable_id JOIN rh_employes e ON e.id = o.employe_id %3 "
        "WHERE a.approbable_type = :t AND a.statut = 'en_attente' AND o.statut = :s AND %5 AND NOT EXISTS ("
        "SELECT 1 FROM rh_approbations b WHERE b.approbable_type = a.approbable_type AND b.approbable_id = o.id "
        "AND b.niveau < a.niveau AND b.statut != 'validee' AND b.id >= COALESCE((SELECT MAX(r.id) FROM rh_approbations r "
        "WHERE r.approbable_type = a.approbable_type AND r.approbable_id = o.id AND r.niveau = 1), 0))");
    QVariantMap p{{"t", c.typeApprobable}, {"s", c.statutAttente}};
    QStringList parties;
    if (employe) {
        // BINARY makes the comparison exact, as the C++ one is; a case-insensitive collation would
        // otherwise put 'Responsable' in this branch, and the rule below would not treat it as the
        // manager role.
        parties << select.arg(colonnes, c.table, jointures, QString(),
                              QStringLiteral("a.role_attendu = BINARY 'responsable' AND e.responsable_id = :chef"));
        p.insert(QStringLiteral("chef"), *employe);
    }
    QStringList roles;
    // These users are not cut by role: their rights need not name each role, so a filter built
    // from the keys would hide steps they may decide.
    const bool tousRoles = decideur.profil == profilSuperAdmin || decideur.droits.contains(droitTousLesDroits);
    if (!tousRoles) {
        if (droitRh)
            roles << QStringLiteral("a.role_attendu IS NULL OR a.role_attendu = ''");
        // A role holding '|' names several rights: left to the rule.
        roles << QStringLiteral("a.role_attendu LIKE '%|%'");
        QStringList cles;
        // The end of each matching right becomes a bound value: "rh.approbations.rh" gives r0 =
        // "rh" and the condition IN (:r0). Binding keeps the text of the rights out of the SQL.
        for (const QString& d : decideur.droits)
            if (d.startsWith(prefixe)) {
                const QString cle = QStringLiteral("r%1").arg(cles.size());
                p.insert(cle, d.mid(prefixe.size()));
                cles << QLatin1Char(':') + cle;
            }
        if (!cles.isEmpty())
            roles << QStringLiteral("a.role_attendu IN (") + cles.join(u',') + QLatin1Char(')');
    }
    // Read from the pending steps: the role cuts them before the objects are
    // joined, and the lower levels are read for pending objects only (o.id).
    parties << select.arg(colonnes, c.table, jointures, QStringLiteral("STRAIGHT_JOIN"),
                          QStringLiteral("(a.role_attendu IS NULL OR a.role_attendu != BINARY 'responsable')")
                              + (roles.isEmpty() ? QString() : QStringLiteral(" AND (") + roles.join(QStringLiteral(" OR ")) + QLatin1Char(')')));
    // The two branches have opposite role conditions, so UNION ALL cannot return a step twice. The
    // parentheses make the final ORDER BY sort the whole union and not just its last SELECT.
    const QString sql = (parties.size() == 1 ? parties.first()
                                             : QLatin1Char('(') + parties.join(QStringLiteral(") UNION ALL (")) + QLatin1Char(')'))
        + QStringLiteral(" ORDER BY etape_id");
    // Remembers the answer for each role, so the right is tested once per distinct role and not
    // once per row.
    QMap<QString, bool> droits;
    Lignes r;
    for (const Ligne& l : cx.executer(sql, p).lignes) {
        const std::optional<QString> role = l.valeur(u"role_attendu");
        bool permis = false;
        if (role == roleResponsable)
            permis = roleAutorise(role, employe, entierColonne(l, u"chef_demandeur"), droit);
        else if (!role || role->isEmpty())
            permis = droitRh;
        else {
            auto it = droits.find(*role);
            if (it == droits.end())
                it = droits.insert(*role, roleAutorise(role, std::nullopt, std::nullopt, droit));
            permis = *it;
        }
        if (permis)
            r.append(l);
    }
    return r;
}

IssueDecisionRh deciderEtapeRh(BaseDonnees& base, const CircuitRh& c, qint64 idEtape, bool valider,
                               const QString& commentaire,
                               const std::function<void(ConnexionTransaction&, const IssueDecisionRh&, const UtilisateurActuel&)>& final)
{
    // The user is read before the transaction, so a replay decides for the same person with the
    // same rights.
    const UtilisateurActuel u = utilisateurSession();
    const RappelDroit droit = rappelDroit(u);
    // The body can run more than once, so its results are built inside it. `final` can be replayed
    // too and should write through the transaction it receives.
    return transactionRejouable(base, [&](ConnexionTransaction& cx) {
        const QString sqlEtape = QStringLiteral("SELECT * FROM rh_approbations WHERE id = :i");
        // This first read takes no lock: it only tells which object the step belongs to, so that
        // the object can be locked first.
        Lignes l = cx.executer(sqlEtape, {{"i", idEtape}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Étape introuvable."));
        if (l.first().texte(u"approbable_type") != c.typeApprobable)
            throw ErreurMetier(c.refusAutreType);
        IssueDecisionRh r;
        r.idObjet = lireEntier(l.first().valeur(u"approbable_id"));
        // The object first, then its step: the order of every circuit write.
        const Lignes objet = cx.executer(QStringLiteral("SELECT statut FROM %1 WHERE id = :i FOR UPDATE").arg(c.table),
                                         {{"i", r.idObjet}})
                                 .lignes;
        // The step is read again under its lock, since another decision may have been saved
        // between the first read and this one.
        l = cx.executer(sqlEtape + QStringLiteral(" FOR UPDATE"), {{"i", idEtape}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Étape introuvable."));
        const Ligne& etape = l.first();
        // peutDeciderEtapeRh makes this test as well; doing it here first gives the user the
        // message about earlier levels instead of the one about a missing role.
        if (!niveauxPrecedentsValides(cx, etape))
            throw ErreurMetier(QStringLiteral("Les niveaux d'approbation précédents ne sont pas encore tous validés."));
        if (!peutDeciderEtapeRh(cx, c, etape, u, droit))
            throw ErreurMetier(QStringLiteral("Vous n'avez pas le rôle ou la permission requis pour traiter cette étape (")
                               + etape.texte(u"role_attendu") + QStringLiteral(")."));
        if (etape.texte(u"statut") != QLatin1String("en_attente"))
            throw ErreurMetier(QStringLiteral("Cette étape d'approbation a déjà été traitée."));
        if (objet.isEmpty() || objet.first().texte(u"statut") != c.statutAttente)
            throw ErreurMetier(c.plusEnAttente);
        const QString texte = commentaire.trimmed();
        // An invalid QVariant is bound as NULL, so a comment made only of spaces is stored as no
        // comment.
        r.commentaire = texte.isEmpty() ? QVariant() : QVariant(texte);
        cx.executer(QStringLiteral("UPDATE rh_approbations SET valideur_id = :u, statut = :s, commentaire = :c, "
                                   "date_decision = NOW(), updated_at = NOW() WHERE id = :i"),
                    {{"u", u.id}, {"s", valider ? QStringLiteral("validee") : QStringLiteral("refusee")},
                     {"c", r.commentaire}, {"i", idEtape}});
        bool refusee = false;
        bool toutes = true;
        // Read after the update and in the same transaction, so the step just decided is counted
        // with its new status.
        for (const Ligne& s : cx.executer(QStringLiteral(
                                              "SELECT statut FROM rh_approbations WHERE approbable_type = :t AND approbable_id = :i "
                                              "AND id >= COALESCE((SELECT MAX(r.id) FROM rh_approbations r WHERE r.approbable_type = :t "
                                              "AND r.approbable_id = :i AND r.niveau = 1), 0)"),
                                          {{"t", c.typeApprobable}, {"i", r.idObjet}})
                                  .lignes) {
            refusee = refusee || s.texte(u"statut") == QLatin1String("refusee");
            toutes = toutes && estValidee(s.texte(u"statut"));
        }
        // One refusal settles the object even if other steps are still pending. With 'validee' and
        // 'en_attente' the issue stays empty, the object keeps its status and `final` is not
        // called.
        r.issue = refusee ? QStringLiteral("refusee") : toutes ? QStringLiteral("validee") : QString();
        // Called inside the transaction, so the object's outcome is saved together with the step
        // that settled it.
        if (!r.issue.isEmpty())
            final(cx, r, u);
        return r;
    });
}
