/*
 * Records the assignments of employees to a department, a service and a position, and keeps their
 * history. Each public operation checks the user's right first; creation and modification then
 * validate the plain fields before opening a transaction, and check the references inside it under
 * the employee's lock. Creating an assignment also copies the given references to the employee's
 * own row, while modifying or deleting one touches the history alone. The transaction bodies can
 * be replayed, so they rely on values prepared outside and on what they read again themselves.
 */
#include "hr/services/service_affectations.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "hr/services/outils_rh.h"
#include "core/donnees/references.h"

using namespace rh;

// The codes accepted by the validation, each with its label. The code is what gets stored, so
// renaming one would leave existing rows with an unknown type.
const QList<CodeLibelleAffectation>& libellesTypeAffectation()
{
    static const QList<CodeLibelleAffectation> t{{"initiale", "Initiale"},
                                                 {"mutation", "Mutation"},
                                                 {"changement_poste", "Changement de poste"},
                                                 {"promotion", "Promotion"}};
    return t;
}

namespace {
const QString introuvable = QStringLiteral("Affectation introuvable.");
}

QList<LigneAffectation> ServiceAffectations::lister()
{
    exigerDroit(droitLectureEmployes);
    QList<LigneAffectation> r;
    // The employee is required by the JOIN, while the three references are optional: a plain JOIN
    // on them would drop assignments that leave one empty. Employees in the trash still appear, as
    // deleted_at is not filtered. The newest 300 are returned, the id settling equal dates.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT a.*, CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS enom, d.nom AS dnom, s.nom AS snom, p.titre AS ptitre "
             "FROM rh_affectations a JOIN rh_employes e ON e.id = a.employe_id "
             "LEFT JOIN rh_departements d ON d.id = a.departement_id LEFT JOIN rh_services s ON s.id = a.service_id "
             "LEFT JOIN rh_postes p ON p.id = a.poste_id ORDER BY a.date_effet DESC, a.id DESC LIMIT 300"))) {
        LigneAffectation a;
        a.id = lireEntier(l.valeur(u"id"));
        a.employeId = lireEntier(l.valeur(u"employe_id"));
        a.employeNom = l.texte(u"enom");
        a.type = l.texte(u"type");
        a.dateEffet = l.texte(u"date_effet");
        // The three ids and the names joined to them stay optional, so an assignment without a
        // department is not confused with one whose id is 0.
        a.departementId = entierColonne(l, u"departement_id");
        a.serviceId = entierColonne(l, u"service_id");
        a.posteId = entierColonne(l, u"poste_id");
        a.departementNom = l.valeur(u"dnom");
        a.serviceNom = l.valeur(u"snom");
        a.posteTitre = l.valeur(u"ptitre");
        a.motif = l.valeur(u"motif");
        r.append(a);
    }
    return r;
}

void ServiceAffectations::valider(std::optional<qint64> employeId, const QString& type, const QString& dateEffet,
                                  const std::optional<QString>& motif)
{
    // Must stay in this function and run before any use of the id: both callers dereference the
    // optional right after it returns.
    if (!employeId)
        throw ErreurMetier(employeRequis);
    bool connu = false;
    // The comparison is exact: "mutation" is accepted, "Mutation" is only a label and is refused.
    for (const CodeLibelleAffectation& t : libellesTypeAffectation())
        connu = connu || t.valeur == type;
    if (!connu)
        throw ErreurMetier(QStringLiteral("Le type d'affectation est invalide."));
    // The date is checked without its outer spaces, and the callers store it trimmed in the same
    // way.
    if (!estDateIsoValide(dateEffet.trimmed()))
        throw ErreurMetier(QStringLiteral("La date d'effet est invalide (AAAA-MM-JJ)."));
    if (longueur(motif.value_or(QString())) > 255)
        throw ErreurMetier(QStringLiteral("Le motif est trop long (255 caractères maximum)."));
}

void ServiceAffectations::verifierReferences(ConnexionTransaction& cx, qint64 employeId, std::optional<qint64> departementId,
                                             std::optional<qint64> serviceId, std::optional<qint64> posteId)
{
    // The employee first, locked: two assignments of one employee run one after the other.
    verrouillerLigne(cx, QStringLiteral("rh_employes"), employeId, employeIntrouvable);
    verifierReferenceExiste(cx, QStringLiteral("rh_departements"), departementId, QStringLiteral("Département"));
    verifierReferenceExiste(cx, QStringLiteral("rh_services"), serviceId, QStringLiteral("Service"));
    verifierReferenceExiste(cx, QStringLiteral("rh_postes"), posteId, QStringLiteral("Poste"));
}

QString ServiceAffectations::creer(std::optional<qint64> employeId, const QString& type, const QString& dateEffet,
                                   std::optional<qint64> departementId, std::optional<qint64> serviceId,
                                   std::optional<qint64> posteId, const std::optional<QString>& motif)
{
    exigerDroit(droitGererEmployes);
    // Validation comes before the parameters, because building them dereferences the employee id.
    valider(employeId, type, dateEffet, motif);
    // One set of parameters serves the duplicate search, the insert and the employee's update, so
    // the three work on identical values. Absent references and a blank reason become NULL.
    const QVariantMap p{{"e", *employeId}, {"dep", parametre(departementId)}, {"s", parametre(serviceId)},
                        {"p", parametre(posteId)}, {"t", type}, {"d", dateEffet.trimmed()}, {"m", nulSiVide(motif)}};
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierReferences(cx, *employeId, departementId, serviceId, posteId);
        // The employee's lock does not reach a cluster's other nodes, and his row is not always written: two records of
        // one assignment conflict on this guard, and the replayed one finds the other's.
        ecrireGarde(cx, QStringLiteral("rh_affectations"), *employeId);
        // The <=> operator treats two NULLs as equal; with =, an assignment without a service
        // would never match its twin and could be recorded twice. The reason is not compared: the
        // same assignment with another reason is still a duplicate.
        if (!cx.executer(QStringLiteral("SELECT id FROM rh_affectations WHERE employe_id = :e AND type = :t AND date_effet = :d "
                                        "AND departement_id <=> :dep AND service_id <=> :s AND poste_id <=> :p LIMIT 1"),
                         p)
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Cette affectation existe déjà pour cet employé à cette date."));
        cx.executer(QStringLiteral("INSERT INTO rh_affectations (employe_id, departement_id, service_id, poste_id, type, date_effet, "
                                   "motif, created_at, updated_at) VALUES (:e, :dep, :s, :p, :t, :d, :m, NOW(), NOW())"),
                    p);
        // Only the references given are written to the employee. With service 7 alone, the update
        // sets service_id and updated_at, and the department and position keep their values.
        QStringList sets;
        if (departementId)
            sets << QStringLiteral("departement_id = :dep");
        if (serviceId)
            sets << QStringLiteral("service_id = :s");
        if (posteId)
            sets << QStringLiteral("poste_id = :p");
        // With no reference at all there is nothing to copy, and the employee's row keeps its
        // updated_at.
        if (!sets.isEmpty())
            cx.executer(QStringLiteral("UPDATE rh_employes SET ") + sets.join(QStringLiteral(", "))
                            + QStringLiteral(", updated_at = NOW() WHERE id = :e"),
                        p);
    });
    return QStringLiteral("Affectation enregistrée.");
}

QString ServiceAffectations::modifier(qint64 id, std::optional<qint64> employeId, const QString& type, const QString& dateEffet,
                                      std::optional<qint64> departementId, std::optional<qint64> serviceId,
                                      std::optional<qint64> posteId, const std::optional<QString>& motif)
{
    exigerDroit(droitGererEmployes);
    valider(employeId, type, dateEffet, motif);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock also proves that the row exists; an UPDATE on an unknown id would change
        // nothing and still end with the success message.
        verrouillerLigne(cx, QStringLiteral("rh_affectations"), id, introuvable);
        // Locks the employee chosen in the form, who may differ from the one the assignment had
        // until now.
        verifierReferences(cx, *employeId, departementId, serviceId, posteId);
        // Unlike the copy made at creation, this writes every reference, so one left empty is
        // erased from the assignment.
        cx.executer(QStringLiteral("UPDATE rh_affectations SET employe_id = :e, departement_id = :dep, service_id = :s, "
                                   "poste_id = :p, type = :t, date_effet = :d, motif = :m, updated_at = NOW() WHERE id = :i"),
                    {{"i", id}, {"e", *employeId}, {"dep", parametre(departementId)}, {"s", parametre(serviceId)},
                     {"p", parametre(posteId)}, {"t", type}, {"d", dateEffet.trimmed()}, {"m", nulSiVide(motif)}});
    });
    return QStringLiteral("Affectation modifiée.");
}

QString ServiceAffectations::supprimer(qint64 id)
{
    exigerDroit(droitGererEmployes);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Turns an unknown or already deleted id into a refusal, as a DELETE that finds no row
        // raises no error.
        verrouillerLigne(cx, QStringLiteral("rh_affectations"), id, introuvable);
        cx.executer(QStringLiteral("DELETE FROM rh_affectations WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Affectation supprimée.");
}
