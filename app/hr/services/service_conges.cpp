/*
 * Runs leave requests from creation to decision, along with the leave types and yearly balances
 * they depend on. Creating a request checks its dates, overlaps and remaining days, then stores it
 * as 'en_attente' with its approval steps. Deciding the steps goes through the shared HR circuit,
 * whose callback records the outcome and, for a validated request, charges the days. The balance
 * is therefore compared at creation but reduced only at validation. Balance rows are created on
 * first use and locked, so they must be handled inside a transaction.
 */
#include "hr/services/service_conges.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "hr/services/circuit_rh.h"
#include "hr/services/outils_rh.h"
#include "kit/circuit_approbation.h"

#include <QDate>

using namespace rh;

namespace {

const QString droitConges = QStringLiteral("rh.conges.manage");
// CONCAT gives NULL as soon as one part is NULL, so each part falls back to an empty string. The
// query using this fragment must give rh_employes the alias e.
const QString nomEmployeConges = QStringLiteral("CONCAT(COALESCE(e.nom, ''), ' ', COALESCE(e.prenom, ''))");

UtilisateurActuel utilisateurSessionConges()
{
    // The dereference below relies on refuserDroit not returning when there is no user.
    std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    if (!u)
        refuserDroit();
    return std::move(*u);
}

// Expects a date that starts with its four-digit year: "2025-03-14" gives 2025. Text that is not a
// number gives 0.
int anneeDe(const QString& date) { return date.left(4).toInt(); }

// Charges a validated request to the balance of its start year.
void imputerSolde(ConnexionTransaction& cx, qint64 demandeId)
{
    const Lignes d = cx.executer(QStringLiteral("SELECT employe_id, type_conge_id, date_debut, nombre_jours FROM rh_demandes_conge "
                                                "WHERE id = :i"),
                                 {{"i", demandeId}})
                         .lignes;
    if (d.isEmpty())
        return;
    const Ligne& r = d.first();
    // The whole request goes to the year it starts in: one running from 2024-12-30 to 2025-01-03
    // is charged to 2024 only. The balance row comes back locked, so two validations cannot both
    // start from the same count of days taken.
    const Ligne solde = ServiceConges::lireOuCreerSolde(cx, lireEntier(r.valeur(u"employe_id")), lireEntier(r.valeur(u"type_conge_id")),
                                                        anneeDe(r.texte(u"date_debut")));
    const double pris = lireDecimal(solde.valeur(u"solde_pris")) + lireDecimal(r.valeur(u"nombre_jours"));
    // Days taken are recorded in full, while the remainder stops at zero. With 30 initial days, 28
    // taken and a request of 3.5, solde_pris becomes 31.5 and solde_restant 0, not -1.5.
    const double restant = std::max(0.0, lireDecimal(solde.valeur(u"solde_initial")) - pris);
    cx.executer(QStringLiteral("UPDATE rh_soldes_conges SET solde_pris = :p, solde_restant = :r, updated_at = NOW() WHERE id = :i"),
                {{"p", pris}, {"r", restant}, {"i", lireEntier(solde.valeur(u"id"))}});
}

} // namespace

QList<TypeConge> ServiceConges::listerTypes()
{
    exigerDroit(droitConges + QStringLiteral("|rh.self.view"));
    QList<TypeConge> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM rh_types_conge ORDER BY libelle, id"))) {
        TypeConge t;
        t.id = lireEntier(l.valeur(u"id"));
        t.code = l.texte(u"code");
        t.libelle = l.texte(u"libelle");
        // A NULL quota leaves the optional empty, which keeps a type without a yearly limit
        // distinct from one limited to 0 days.
        if (!l.estNul(u"nb_jours_par_an"))
            t.nbJoursParAn = int(lireEntier(l.valeur(u"nb_jours_par_an")));
        r.append(t);
    }
    return r;
}

QString ServiceConges::creerType(const QString& code, const QString& libelle, std::optional<int> nbJoursParAn)
{
    exigerDroit(droitConges);
    const QString c = code.trimmed();
    verifierCodeLibelle(c, libelle);
    if (nbJoursParAn && *nbJoursParAn < 0)
        throw ErreurMetier(QStringLiteral("Le nombre de jours par an ne peut pas être négatif."));
    // One message serves both the duplicate found by the SELECT and refuserDoublon, since the
    // SELECT alone cannot rule out another transaction inserting the same code at the same moment.
    const QString doublon = QStringLiteral("Ce code de type de congé existe déjà.");
    return refuserDoublon(doublon, [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            if (!cx.executer(QStringLiteral("SELECT id FROM rh_types_conge WHERE code = :c"), {{"c", c}}).lignes.isEmpty())
                throw ErreurMetier(doublon);
            // A missing quota is stored as NULL, which makes creerDemande skip the balance check.
            // A quota of 0 keeps the check and opens each balance at 0 days.
            cx.executer(QStringLiteral("INSERT INTO rh_types_conge (code, libelle, nb_jours_par_an, created_at, updated_at) "
                                       "VALUES (:c, :l, :n, NOW(), NOW())"),
                        {{"c", c}, {"l", libelle.trimmed()}, {"n", nbJoursParAn ? QVariant(*nbJoursParAn) : QVariant()}});
            return QStringLiteral("Type de congé créé.");
        });
    });
}

QList<DemandeConge> ServiceConges::listerDemandes()
{
    exigerDroit(droitConges);
    // The left joins keep a request in the list even if its employee or type row is gone. Only the
    // 200 most recent ids are read.
    const Lignes lignes = base_.requete(QStringLiteral("SELECT d.*, ") + nomEmployeConges + QStringLiteral(
                                            " AS enom, t.libelle AS tlib FROM rh_demandes_conge d "
                                            "LEFT JOIN rh_employes e ON e.id = d.employe_id "
                                            "LEFT JOIN rh_types_conge t ON t.id = d.type_conge_id ORDER BY d.id DESC LIMIT 200"));
    QList<DemandeConge> r;
    // Maps each request id to its index in r, so that the steps read below can be attached to the
    // right request. Indexes stay valid while r grows, which pointers to its elements might not.
    QHash<qint64, int> rang;
    QStringList ids;
    for (const Ligne& l : lignes) {
        DemandeConge d;
        d.id = lireEntier(l.valeur(u"id"));
        d.employe = l.texte(u"enom");
        d.typeConge = l.texte(u"tlib");
        d.dateDebut = l.texte(u"date_debut");
        d.dateFin = l.texte(u"date_fin");
        d.nombreJours = lireDecimal(l.valeur(u"nombre_jours"));
        d.motif = l.valeur(u"motif");
        d.statut = l.texte(u"statut");
        d.commentaireValidation = l.valeur(u"commentaire_validation");
        rang.insert(d.id, r.size());
        ids.append(QString::number(d.id));
        r.append(d);
    }
    // The steps of the whole page in one read (ids are numbers read back from the database).
    if (!ids.isEmpty())
        for (const Ligne& l : base_.requete(QStringLiteral("SELECT approbable_id, niveau, role_attendu, statut FROM rh_approbations "
                                                           "WHERE approbable_type = :t AND approbable_id IN (")
                                                + ids.join(u',') + QStringLiteral(") ORDER BY approbable_id, niveau, id"),
                                            {{"t", circuitConges().typeApprobable}}))
            r[rang.value(lireEntier(l.valeur(u"approbable_id")))].etapes.append(
                {int(lireEntier(l.valeur(u"niveau"))), l.texte(u"role_attendu"), l.texte(u"statut")});
    return r;
}

// Returns the balance row for one employee, type and year, creating it if needed. FOR UPDATE holds
// the row until the caller's transaction ends, so that the caller can compare or change the
// figures without another transaction altering them.
Ligne ServiceConges::lireOuCreerSolde(ConnexionTransaction& cx, qint64 employeId, qint64 typeId, int annee)
{
    const QString sql = QStringLiteral("SELECT * FROM rh_soldes_conges WHERE employe_id = :e AND type_conge_id = :t AND annee = :a "
                                       "ORDER BY id LIMIT 1 FOR UPDATE");
    const QVariantMap p{{"e", employeId}, {"t", typeId}, {"a", annee}};
    Lignes l = cx.executer(sql, p).lignes;
    if (l.isEmpty()) {
        // Behind the type's guard, which its deletion writes too.
        const std::optional<Ligne> t = lireReference(cx, QStringLiteral("rh_types_conge"), typeId);
        // A new balance opens with the type's full yearly quota as both initial and remaining
        // days: a quota of 30 gives 30, 0 and 30. A type that is not found gives 0.
        const double jours = t ? lireDecimal(t->valeur(u"nb_jours_par_an")) : 0.0;
        // The unique key makes a simultaneous first insert wait, then this one counts nothing twice.
        cx.executer(QStringLiteral("INSERT INTO rh_soldes_conges (employe_id, type_conge_id, annee, solde_initial, solde_pris, "
                                   "solde_restant, created_at, updated_at) VALUES (:e, :t, :a, :j, 0, :j, NOW(), NOW()) "
                                   "ON DUPLICATE KEY UPDATE id = id"),
                    {{"e", employeId}, {"t", typeId}, {"a", annee}, {"j", jours}});
        // Reads again rather than building the row from the inserted values: if another
        // transaction inserted it first, its figures are the ones to return. This read also takes
        // the lock.
        l = cx.executer(sql, p).lignes;
    }
    return l.first();
}

// Checks the input first, then does everything that depends on stored rows in one transaction, and
// returns the new request's id. The day count is given by the caller and is not compared with the
// length of the period.
qint64 ServiceConges::creerDemande(std::optional<qint64> employeId, std::optional<qint64> typeId, const QString& dateDebut,
                                   const QString& dateFin, double nombreJours, const std::optional<QString>& motif)
{
    rh::exigerDroitOuSoiMeme(base_, droitConges, employeId);
    const QString debut = dateDebut.trimmed();
    const QString fin = dateFin.trimmed();
    if (!employeId)
        throw ErreurMetier(employeRequis);
    if (!typeId)
        throw ErreurMetier(QStringLiteral("Le type de congé est requis."));
    if (!estDateIsoValide(debut))
        throw ErreurMetier(QStringLiteral("La date de début est invalide (AAAA-MM-JJ)."));
    if (!estDateIsoValide(fin))
        throw ErreurMetier(QStringLiteral("La date de fin est invalide (AAAA-MM-JJ)."));
    // Valid ISO dates sort as text in calendar order, so a plain string comparison is enough;
    // equal dates make a one-day period.
    if (fin < debut)
        throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure ou égale à la date de début."));
    // Written as a negation so that NaN is refused too: any comparison with NaN is false, and
    // "nombreJours < 0.5" would let it through.
    if (!(nombreJours >= 0.5))
        throw ErreurMetier(QStringLiteral("Le nombre de jours doit être supérieur ou égal à 0,5."));
    if (nombreJours > 9999)
        throw ErreurMetier(QStringLiteral("Le nombre de jours est trop grand."));
    // The columns keep two decimals: what is checked is what is charged.
    if (arrondirCentimes(nombreJours) != nombreJours)
        throw ErreurMetier(QStringLiteral("Le nombre de jours ne peut pas avoir plus de deux décimales."));
    const QString motifNet = motif.value_or(QString()).trimmed();
    verifierLongueur(motifNet, 2000, QStringLiteral("Le motif est trop long (2000 caractères maximum)."));
    // Read once before the transaction, so a replay creates its steps from the same roles.
    const QStringList roles = lireRolesCircuitRh(base_, circuitConges());
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerEmployeActif(cx, *employeId);
        // The employee's guard: two requests made on two nodes conflict, and the one replayed sees the other.
        ecrireGarde(cx, QStringLiteral("rh_demandes_conge"), *employeId);
        // Read after the employee's lock: a request created meanwhile by another workstation counts.
        const Lignes chevauche = cx.executer(QStringLiteral("SELECT id, date_debut, date_fin, statut FROM rh_demandes_conge WHERE "
                                                            "employe_id = :e AND statut IN ('en_attente', 'validee') AND date_debut "
                                                            "<= :f AND date_fin >= :d ORDER BY id LIMIT 1 FOR UPDATE"),
                                             {{"e", *employeId}, {"d", debut}, {"f", fin}})
                                     .lignes;
        // Both ends of a period count as taken. Against a request from the 14th to the 18th, a new
        // one from the 10th to the 14th overlaps, and one ending on the 13th does not. Refused and
        // cancelled requests do not block the dates.
        if (!chevauche.isEmpty()) {
            const Ligne& a = chevauche.first();
            const auto jour = [&](QStringView c) {
                // Keeps the first ten characters, so a time after the date would not make the
                // parsing fail.
                return QDate::fromString(a.texte(c).left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
            };
            throw ErreurMetier(QStringLiteral("Cette demande chevauche la demande n° ") + a.texte(u"id") + QStringLiteral(" du ")
                               + jour(u"date_debut") + QStringLiteral(" au ") + jour(u"date_fin")
                               + (a.texte(u"statut") == u"validee" ? QStringLiteral(", déjà validée.")
                                                                   : QStringLiteral(", en attente de validation.")));
        }
        const Ligne type = exigerReference(cx, QStringLiteral("rh_types_conge"), *typeId, QStringLiteral("Type de congé introuvable."));
        if (type.texte(u"code") == QLatin1String("AUTRE") && motifNet.isEmpty())
            throw ErreurMetier(QStringLiteral("Veuillez préciser le motif pour un congé de type \"Autre\"."));
        // The year of the start date selects the balance, as imputerSolde does at validation, so
        // the row checked here is the one charged later.
        const Ligne solde = lireOuCreerSolde(cx, *employeId, *typeId, anneeDe(debut));
        const bool sansQuota = type.estNul(u"nb_jours_par_an");
        const double restant = lireDecimal(solde.valeur(u"solde_restant"));
        // The small margin absorbs floating-point noise, so asking for exactly what is left
        // passes. With 5 days left, 5 is accepted and 5.01 is refused.
        if (!sansQuota && nombreJours > restant + 1e-9)
            throw ErreurMetier(QStringLiteral("Solde de congé insuffisant : ") + texteDecimal(restant)
                               + QStringLiteral(" jour(s) restant(s), ") + texteDecimal(nombreJours) + QStringLiteral(" demandé(s)."));
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO rh_demandes_conge (employe_id, type_conge_id, date_debut, date_fin, "
                                                     "nombre_jours, motif, statut, created_at, updated_at) VALUES (:e, :t, :d, :f, :n, :m, "
                                                     "'en_attente', NOW(), NOW())"),
                                      {{"e", *employeId}, {"t", *typeId}, {"d", debut}, {"f", fin}, {"n", nombreJours},
                                       {"m", texteOuNul(motifNet)}})
                              .dernierIdInsere;
        // The steps are written in the same transaction as the request, so a failure here does not
        // leave a request that nobody can decide.
        DescriptionCircuit d;
        d.typeApprobable = circuitConges().typeApprobable;
        creerEtapes(cx, d, id, roles);
        return id;
    });
}

QString ServiceConges::annulerDemande(qint64 id)
{
    exigerDroit(droitConges);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock keeps the status from changing between the check and the update, for example
        // through a validation made at the same time.
        const Lignes l = cx.executer(QStringLiteral("SELECT statut FROM rh_demandes_conge WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Demande introuvable."));
        // Days are charged only at validation, so a request cancelled while still pending has none
        // to give back to the balance.
        if (l.first().texte(u"statut") != QLatin1String("en_attente"))
            throw ErreurMetier(QStringLiteral("Seule une demande en attente peut être annulée."));
        cx.executer(QStringLiteral("UPDATE rh_demandes_conge SET statut = 'annulee', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        return QStringLiteral("Demande annulée.");
    });
}

Lignes ServiceConges::listerSoldes(int annee)
{
    exigerDroit(droitConges);
    // Inner joins leave out a balance whose employee or type row no longer exists, unlike the left
    // joins used for the requests.
    return base_.requete(QStringLiteral("SELECT s.*, ") + nomEmployeConges + QStringLiteral(
                             " AS employe, t.libelle AS type FROM rh_soldes_conges s JOIN rh_employes e ON e.id = s.employe_id "
                             "JOIN rh_types_conge t ON t.id = s.type_conge_id WHERE s.annee = :a ORDER BY e.nom, t.libelle, s.id"),
                         {{"a", annee}});
}

QStringList ServiceConges::lireRolesCircuit() { return lireRolesCircuitRh(base_, circuitConges()); }

QList<EtapeCongeAValider> ServiceConges::listerEtapesAValider()
{
    // No leave management right is required here; the current user and the rights callback are
    // passed on to etapesADeciderRh to select the steps.
    const UtilisateurActuel u = utilisateurSessionConges();
    const RappelDroit droit = rappelDroit(u);
    const Lignes lignes = base_.transaction([&](ConnexionTransaction& cx) {
        // These fragments are inserted into a query built by etapesADeciderRh, so they depend on
        // its aliases: o for the request and e for the employee. The alias t comes from the join
        // supplied here.
        return etapesADeciderRh(cx, circuitConges(),
                                QStringLiteral("o.date_debut, o.date_fin, o.nombre_jours, ") + nomEmployeConges
                                    + QStringLiteral(" AS enom, t.libelle AS tlib"),
                                QStringLiteral("LEFT JOIN rh_types_conge t ON t.id = o.type_conge_id"), u, droit);
    });
    QList<EtapeCongeAValider> r;
    for (const Ligne& l : lignes) {
        EtapeCongeAValider e;
        e.id = lireEntier(l.valeur(u"etape_id"));
        e.niveau = int(lireEntier(l.valeur(u"niveau")));
        e.roleAttendu = l.valeur(u"role_attendu");
        e.employe = l.texte(u"enom");
        e.typeConge = l.texte(u"tlib");
        e.dateDebut = l.texte(u"date_debut");
        e.dateFin = l.texte(u"date_fin");
        e.nombreJours = lireDecimal(l.valeur(u"nombre_jours"));
        r.append(e);
    }
    return r;
}

// Passes the decision to the shared circuit and supplies the part specific to leave as a callback.
// The returned message depends on the outcome reached.
QString ServiceConges::deciderEtape(qint64 idEtape, bool valider, const QString& commentaire)
{
    verifierLongueur(commentaire.trimmed(), 2000, QStringLiteral("Le commentaire est trop long (2000 caractères maximum)."));
    const IssueDecisionRh r = deciderEtapeRh(base_, circuitConges(), idEtape, valider, commentaire,
                                             [](ConnexionTransaction& cx, const IssueDecisionRh& d, const UtilisateurActuel& decideur) {
        // The outcome is written as the request's status in the circuit's own transaction,
        // together with the person who decided, the date and the comment.
        cx.executer(QStringLiteral("UPDATE rh_demandes_conge SET statut = :s, valide_par_id = :u, date_validation = NOW(), "
                                   "commentaire_validation = :c, updated_at = NOW() WHERE id = :i"),
                    {{"s", d.issue}, {"u", decideur.id}, {"c", d.commentaire}, {"i", d.idObjet}});
        // Only a validated request consumes days. Charging it through the same transaction keeps
        // the status and the balance in step: both are saved or neither is.
        if (d.issue == QLatin1String("validee"))
            imputerSolde(cx, d.idObjet);
    });
    if (r.issue == QLatin1String("refusee"))
        return QStringLiteral("Demande de congé refusée.");
    if (r.issue == QLatin1String("validee"))
        return QStringLiteral("Demande de congé validée ; solde mis à jour.");
    // Any other outcome means that the step was recorded without settling the request as refused
    // or validated.
    return QStringLiteral("Étape validée.");
}
