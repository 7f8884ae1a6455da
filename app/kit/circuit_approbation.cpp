/*
 * Turns a circuit descriptor into the queries and rights checks that create, list and decide
 * approval steps. The steps of one object are told apart only by type, id and level, and a new
 * round starts with each new level-1 row, so the order of inserted ids carries meaning. A decision
 * locks the object, then the step, checks it, stores it, recomputes the object's status from the
 * whole round and logs it, all in one transaction. The inbox query applies the same level and role
 * rules in bulk, so both places must change together.
 */
#include "kit/circuit_approbation.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/langue/traduction.h"

#include <QHash>

namespace {

const QString roleResponsable = QStringLiteral("responsable");

// Steps of the object's current round: from its latest level-1 step on, so a
// step decided before a resubmission no longer weighs on the new round.
const QString conditionTour = QStringLiteral(
    "id >= COALESCE((SELECT MAX(t.id) FROM rh_approbations t WHERE t.approbable_type = :t "
    "AND t.approbable_id = :i AND t.niveau = 1), 0)");

// Fills only the fields that the inbox and the object's step list share; each caller adds its own
// columns afterwards.
EtapeApprobation lireEtape(const Ligne& l)
{
    EtapeApprobation e;
    e.id = lireEntier(l.valeur(u"id"));
    e.niveau = int(lireEntier(l.valeur(u"niveau")));
    e.roleAttendu = l.valeur(u"role_attendu");
    e.statut = l.texte(u"statut");
    return e;
}

bool roleVide(const std::optional<QString>& role) { return !role || role->isEmpty(); }

// The rights part of the role rule (a "responsable" step asks no right).
bool droitPourRole(const DescriptionCircuit& d, const std::optional<QString>& role, const RappelDroit& droit)
{
    if (roleVide(role))
        return droit(d.prefixeDroits + QStringLiteral(".approbations.gerer"));
    return droit(d.prefixeDroits + QStringLiteral(".approbations.") + *role);
}

UtilisateurActuel utilisateurConnecte()
{
    std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    // The dereference below relies on refuserDroit() not returning.
    if (!u)
        refuserDroit();
    return std::move(*u);
}

} // namespace

QString libelleRoleCircuit(const std::optional<QString>& role, const QString& sansRole)
{
    // The table holds the French source texts and translation happens at each call, so the static
    // does not freeze the language in use at the first one.
    static const QHash<QString, QString> libelles{
        {"responsable", "Responsable"}, {"rh", "Ressources humaines"}, {"direction", "Direction"}};
    if (!role || role->isEmpty())
        return traduire(sansRole);
    const auto i = libelles.constFind(*role);
    return i == libelles.cend() ? *role : traduire(*i);
}

QString libelleStatutEtape(const QString& statut)
{
    static const QHash<QString, QString> libelles{
        {"en_attente", "En attente"}, {"validee", "Validée"}, {"refusee", "Refusée"}, {"annulee", "Annulée"}};
    const auto i = libelles.constFind(statut);
    return i == libelles.cend() ? statut : traduire(*i);
}

QString texteEtapeCircuit(const QString& niveau, const std::optional<QString>& role, const QString& statut)
{
    return niveau + QStringLiteral(". ") + libelleRoleCircuit(role) + QStringLiteral(" (") + libelleStatutEtape(statut) + u')';
}

bool estValidee(const QString& statut) { return statut == QLatin1String("validee"); }

// Looks for one counterexample: a lower step of the round that is pending, refused or anything
// else but "validee". No row found means the way is free, so a level-1 step passes at once.
bool niveauxPrecedentsValides(ConnexionTransaction& cx, const Ligne& etape)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT 1 FROM rh_approbations WHERE approbable_type = :t AND approbable_id = :i "
                                                "AND niveau < :n AND statut != 'validee' AND ")
                                     + conditionTour + QStringLiteral(" LIMIT 1"),
                                 {{"t", etape.texte(u"approbable_type")},
                                  {"i", lireEntier(etape.valeur(u"approbable_id"))},
                                  {"n", lireEntier(etape.valeur(u"niveau"))}})
                         .lignes;
    return l.isEmpty();
}

// Workflow rows without a role are skipped, and creerEtapes() numbers by position in the list. A
// workflow of no role, "rh", "direction" therefore gives "rh" at level 1 and "direction" at level
// 2. The default role is used when no row exists or none names a role.
QStringList listerRolesCircuit(BaseDonnees& base, const QString& typeWorkflow, const QString& roleParDefaut)
{
    QStringList roles;
    for (const Ligne& l : base.requete(QStringLiteral("SELECT role_attendu FROM rh_workflows_approbation "
                                                      "WHERE type_workflow = :t ORDER BY niveau, id"),
                                       {{"t", typeWorkflow}}))
        if (!l.estNul(u"role_attendu"))
            roles.append(l.texte(u"role_attendu"));
    if (roles.isEmpty())
        roles.append(roleParDefaut);
    return roles;
}

bool peutDeciderEtape(ConnexionTransaction& cx, const DescriptionCircuit& d, const Ligne& etape, const UtilisateurActuel& decideur,
                      const RappelDroit& droit)
{
    if (!niveauxPrecedentsValides(cx, etape))
        return false;
    const std::optional<QString> role = etape.valeur(u"role_attendu");
    // A missing role also differs from "responsable", so it takes the rights path. What remains
    // below is the department rule, which asks no right.
    if (role != roleResponsable || d.responsableParDroit)
        return droitPourRole(d, role, droit);
    const Lignes employe = cx.executer(QStringLiteral("SELECT id FROM rh_employes WHERE user_id = :u AND deleted_at IS NULL LIMIT 1"),
                                       {{"u", decideur.id}})
                               .lignes;
    if (employe.isEmpty())
        return false;
    // The object's table must have a departement_id column. The inner join yields no row when the
    // object has no department, and the answer is then no, as it is for a department without a
    // head.
    const Lignes chef = cx.executer(QStringLiteral("SELECT d.responsable_employe_id FROM ") + d.table
                                        + QStringLiteral(" o JOIN rh_departements d ON d.id = o.departement_id WHERE o.id = :i"),
                                    {{"i", lireEntier(etape.valeur(u"approbable_id"))}})
                            .lignes;
    return !chef.isEmpty() && !chef.first().estNul(u"responsable_employe_id")
        && lireEntier(chef.first().valeur(u"responsable_employe_id")) == lireEntier(employe.first().valeur(u"id"));
}

QList<EtapeApprobation> listerEtapesADecider(BaseDonnees& base, const DescriptionCircuit& d, const UtilisateurActuel& decideur,
                                              const RappelDroit& droit)
{
    // One read: the pending steps whose round's lower levels are all validated,
    // with the head of the object's department; the role rule then in memory.
    const QString sql = QStringLiteral(
        "SELECT a.id, a.niveau, a.role_attendu, a.approbable_id, o.%1 AS libelle, d.nom AS dnom, d.responsable_employe_id AS chef "
        "FROM rh_approbations a JOIN %2 o ON o.id = a.approbable_id%3 "
        "LEFT JOIN rh_departements d ON d.id = o.departement_id "
        "WHERE a.approbable_type = :t AND a.statut = 'en_attente' AND NOT EXISTS ("
        "SELECT 1 FROM rh_approbations b WHERE b.approbable_type = a.approbable_type AND b.approbable_id = a.approbable_id "
        "AND b.niveau < a.niveau AND b.statut != 'validee' AND b.id >= COALESCE((SELECT MAX(c.id) FROM rh_approbations c "
        "WHERE c.approbable_type = a.approbable_type AND c.approbable_id = a.approbable_id AND c.niveau = 1), 0)) "
        "ORDER BY a.id")
                            .arg(d.colonneLibelle, d.table,
                                 d.suppressionLogique ? QStringLiteral(" AND o.deleted_at IS NULL") : QString());
    return base.transaction([&](ConnexionTransaction& cx) {
        const Lignes employe = cx.executer(QStringLiteral("SELECT id FROM rh_employes WHERE user_id = :u AND deleted_at IS NULL LIMIT 1"),
                                           {{"u", decideur.id}})
                                   .lignes;
        // 0: the user is no employee (ids start at 1).
        const qint64 idEmploye = employe.isEmpty() ? 0 : lireEntier(employe.first().valeur(u"id"));
        QList<EtapeApprobation> etapes;
        for (const Ligne& l : cx.executer(sql, {{"t", d.typeApprobable}}).lignes) {
            const std::optional<QString> role = l.valeur(u"role_attendu");
            // Same choice as in peutDeciderEtape(), but on the head already fetched with each
            // step, so no further query per row is needed. The test on idEmploye keeps a user who
            // is no employee from matching anything.
            const bool permis = role == roleResponsable && !d.responsableParDroit
                ? (idEmploye > 0 && !l.estNul(u"chef") && lireEntier(l.valeur(u"chef")) == idEmploye)
                : droitPourRole(d, role, droit);
            if (!permis)
                continue;
            EtapeApprobation e = lireEtape(l);
            // The query does not select the status; its WHERE clause fixes it.
            e.statut = QStringLiteral("en_attente");
            e.libelle = l.valeur(u"libelle");
            e.departement = l.valeur(u"dnom");
            e.idObjet = lireEntier(l.valeur(u"approbable_id"));
            etapes.append(e);
        }
        return etapes;
    });
}

// Unlike the checks on a round, this returns earlier rounds too, so one level can appear several
// times, oldest first. The left join keeps the steps that nobody has decided yet.
QList<EtapeApprobation> listerEtapesObjet(BaseDonnees& base, const DescriptionCircuit& d, qint64 idObjet)
{
    QList<EtapeApprobation> etapes;
    for (const Ligne& l : base.requete(QStringLiteral("SELECT a.*, u.name FROM rh_approbations a LEFT JOIN users u ON u.id = a.valideur_id "
                                                      "WHERE a.approbable_type = :t AND a.approbable_id = :i ORDER BY a.niveau, a.id"),
                                       {{"t", d.typeApprobable}, {"i", idObjet}})) {
        EtapeApprobation e = lireEtape(l);
        e.valideur = l.valeur(u"name");
        e.commentaire = l.valeur(u"commentaire");
        etapes.append(e);
    }
    return etapes;
}

// Decided steps stay as the record of earlier rounds. They stop weighing on the outcome once
// creerEtapes() has inserted a newer level-1 step.
void supprimerEtapesEnAttente(ConnexionTransaction& cx, const DescriptionCircuit& d, qint64 idObjet)
{
    cx.executer(QStringLiteral("DELETE FROM rh_approbations WHERE approbable_type = :t AND approbable_id = :i AND statut = 'en_attente'"),
                {{"t", d.typeApprobable}, {"i", idObjet}});
}

// Level 1 must be inserted first: its id becomes the lower bound of the new round, and a higher
// level inserted before it would fall outside. An empty list writes nothing and opens no round.
void creerEtapes(ConnexionTransaction& cx, const DescriptionCircuit& d, qint64 idObjet, const QStringList& roles)
{
    for (int n = 0; n < roles.size(); ++n)
        cx.executer(QStringLiteral("INSERT INTO rh_approbations (approbable_type, approbable_id, niveau, role_attendu, statut, "
                                   "created_at, updated_at) VALUES (:t, :i, :n, :r, 'en_attente', NOW(), NOW())"),
                    {{"t", d.typeApprobable}, {"i", idObjet}, {"n", n + 1}, {"r", roles.at(n)}});
}

DecisionEtape deciderEtape(BaseDonnees& base, const DescriptionCircuit& d, qint64 idEtape, bool valider,
                           const QString& commentaire,
                           const std::function<void(ConnexionTransaction&, const DecisionEtape&, const UtilisateurActuel&)>& ecrireIssue)
{
    // The user and the rights are settled before the transaction opens, so a refusal for lack of a
    // session touches no row. The result is created inside the body, so nothing carries over if
    // the body runs more than once; ecrireIssue should keep no state of its own between runs
    // either.
    const UtilisateurActuel u = utilisateurConnecte();
    const RappelDroit droit = rappelDroit(u);
    return transactionRejouable(base, [&](ConnexionTransaction& cx) {
        const QString sqlEtape = QStringLiteral("SELECT * FROM rh_approbations WHERE id = :i");
        // This first read takes no lock. It serves to check the kind and to learn which object to
        // lock.
        Lignes l = cx.executer(sqlEtape, {{"i", idEtape}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Étape introuvable."));
        if (l.first().texte(u"approbable_type") != d.typeApprobable)
            throw ErreurMetier(d.refusAutreType);
        DecisionEtape r;
        r.idObjet = lireEntier(l.first().valeur(u"approbable_id"));
        // The object first, then its step: the order of every circuit write.
        const Lignes objet = cx.executer(QStringLiteral("SELECT %1 AS libelle%3 FROM %2 WHERE id = :i FOR UPDATE")
                                             .arg(d.colonneLibelle, d.table,
                                                  d.suppressionLogique ? QStringLiteral(", deleted_at") : QString()),
                                         {{"i", r.idObjet}})
                                 .lignes;
        // A step whose object is gone or deleted is no longer decided.
        if (objet.isEmpty() || (d.suppressionLogique && !objet.first().estNul(u"deleted_at")))
            throw ErreurMetier(d.introuvable);
        r.libelleObjet = objet.first().texte(u"libelle");
        // The step is read again under lock because another decision may have changed or removed
        // it while this one waited for the object. The checks below use this second reading, which
        // is what stops two users from both deciding the same step.
        l = cx.executer(sqlEtape + QStringLiteral(" FOR UPDATE"), {{"i", idEtape}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Étape introuvable."));
        const Ligne& etape = l.first();
        // peutDeciderEtape() tests the levels too, but answers only yes or no. Testing them first
        // gives the user the precise reason instead of a message about missing rights.
        if (!niveauxPrecedentsValides(cx, etape))
            throw ErreurMetier(QStringLiteral("Les niveaux d'approbation précédents ne sont pas encore tous validés."));
        if (!peutDeciderEtape(cx, d, etape, u, droit))
            throw ErreurMetier(QStringLiteral("Vous n'avez pas le rôle ou la permission requis pour traiter cette étape (")
                               + etape.texte(u"role_attendu") + QStringLiteral(")."));
        if (etape.texte(u"statut") != QLatin1String("en_attente"))
            throw ErreurMetier(QStringLiteral("Cette étape d'approbation a déjà été traitée."));
        const QString c = commentaire.trimmed();
        r.commentaire = c.isEmpty() ? QVariant() : QVariant(c);
        cx.executer(QStringLiteral("UPDATE rh_approbations SET valideur_id = :u, statut = :s, commentaire = :c, "
                                   "date_decision = NOW(), updated_at = NOW() WHERE id = :i"),
                    {{"u", u.id}, {"s", valider ? QStringLiteral("validee") : QStringLiteral("refusee")},
                     {"c", r.commentaire}, {"i", idEtape}});
        // Read after the update, so the step just decided is included. One refusal settles the
        // round whatever the other steps say; otherwise all must be validated. Level 1 validated
        // with level 2 pending gives "en_etude", both validated gives "valide", and level 1
        // refused gives "refuse".
        bool refusee = false;
        bool toutesValidees = true;
        for (const Ligne& s : cx.executer(QStringLiteral("SELECT statut FROM rh_approbations WHERE approbable_type = :t "
                                                         "AND approbable_id = :i AND ")
                                              + conditionTour,
                                          {{"t", d.typeApprobable}, {"i", r.idObjet}})
                                  .lignes) {
            refusee = refusee || s.texte(u"statut") == QLatin1String("refusee");
            toutesValidees = toutesValidees && estValidee(s.texte(u"statut"));
        }
        r.issue = refusee ? QStringLiteral("refuse") : toutesValidees ? QStringLiteral("valide") : QStringLiteral("en_etude");
        // A callback replaces the default update entirely, so it must write the object's status
        // itself, through the cx it receives, to stay in the same transaction. At this point
        // r.resultat is still empty.
        if (ecrireIssue)
            ecrireIssue(cx, r, u);
        else
            cx.executer(QStringLiteral("UPDATE %1 SET %2 = :s, updated_at = NOW() WHERE id = :i").arg(d.table, d.colonneStatut),
                        {{"s", r.issue}, {"i", r.idObjet}});
        // The audit entry is written through the same cx as the decision, before the body ends. An
        // empty action name turns it off for that kind of object.
        if (!d.actionDecision.isEmpty())
            journaliserAudit(cx, d.actionDecision, d.moduleAudit, u,
                             {.typeModele = d.typeApprobable, .idModele = r.idObjet,
                              .apres = {{d.colonneStatut, r.issue}, {"commentaire", r.commentaire}}});
        // A validated step that leaves a project at "en_etude" gives "Étape validée : projet en
        // étude." An issue without a label in the descriptor appears as its stored code.
        r.resultat = QStringLiteral("Étape ") + (valider ? QStringLiteral("validée") : QStringLiteral("refusée"))
            + QStringLiteral(" : ") + d.motObjet + u' ' + d.libellesStatut.value(r.issue, r.issue).toLower() + u'.';
        return r;
    });
}

void verifierCommentaireAjustement(const QString& commentaire)
{
    // The minimum is measured on the trimmed text, so spaces cannot make up the five characters.
    // The maximum is measured on the text as received, where surrounding spaces count.
    if (longueur(commentaire.trimmed()) < 5 || longueur(commentaire) > 1000)
        throw ErreurMetier(QStringLiteral("Le commentaire doit contenir entre 5 et 1000 caractères."));
}

const DescriptionCircuit& circuitLancementsProjet()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference. responsableParDroit stays false, so "responsable" steps go to the head of the
    // project's department. The doubled backslashes stand for single ones, and the text must equal
    // the approbable_type stored in the steps.
    static const DescriptionCircuit d = [] {
        DescriptionCircuit c;
        c.typeWorkflow = QStringLiteral("projet");
        c.typeApprobable = QStringLiteral("App\\Models\\Projet");
        c.table = QStringLiteral("projets");
        c.colonneStatut = QStringLiteral("statut_approbation");
        c.colonneLibelle = QStringLiteral("nom");
        c.suppressionLogique = true;
        c.prefixeDroits = QStringLiteral("projets");
        c.moduleAudit = QStringLiteral("projets");
        c.motObjet = QStringLiteral("projet");
        c.refusAutreType = QStringLiteral("Cette étape ne concerne pas un projet.");
        c.introuvable = QStringLiteral("Projet introuvable.");
        c.actionDecision = QStringLiteral("projet_lancement_etape_traitee");
        c.libellesStatut = {{"brouillon", "Brouillon"}, {"soumis", "Soumis"}, {"en_etude", "En étude"},
                            {"valide", "Validé"}, {"refuse", "Refusé"}};
        return c;
    }();
    return d;
}
