/*
 * Runs expense notes from submission through approval to reimbursement. A note is stored with its
 * lines and a set of approval steps, and the rh_notes_frais row carries the status that decides
 * what may still be done. Changes go through a transaction that checks this status before writing:
 * editing and deleting need en_validation, reimbursement needs validee. Decisions on steps are
 * handed to the shared HR circuit, which calls back here to update the note. Line checks are
 * common to submission and editing, and must run before the lines are inserted.
 */
#include "hr/services/service_notes_frais.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "hr/services/circuit_rh.h"
#include "hr/services/outils_rh.h"
#include "kit/circuit_approbation.h"

using namespace rh;

namespace {

// Listing accepts any of the rights on notes, so this list must be extended when a new one is
// added.
const QString droitLectureNotesFrais = QStringLiteral("rh.notes_frais.view|rh.notes_frais.manage|rh.notes_frais.valider|rh.notes_frais.supprimer");
const QString droitGererNotesFrais = QStringLiteral("rh.notes_frais.manage");
const QString droitSupprimerNotesFrais = QStringLiteral("rh.notes_frais.supprimer|rh.notes_frais.manage");
const QString droitRembourser = QStringLiteral("rh.notes_frais.valider|rh.notes_frais.manage");
// Needs rh_employes under the alias e in the query it is pasted into. CONCAT returns NULL as soon
// as one part is NULL, hence a COALESCE around each name.
const QString nomEmployeNotesFrais = QStringLiteral("CONCAT(COALESCE(e.nom, ''), ' ', COALESCE(e.prenom, ''))");
const QString noteIntrouvable = QStringLiteral("Note de frais introuvable.");

// Rebuilds the description from the circuit of the notes, so the types used to create and remove
// steps match those used in the queries below.
DescriptionCircuit descripteur()
{
    DescriptionCircuit d;
    d.typeWorkflow = circuitNotesFrais().typeWorkflow;
    d.typeApprobable = circuitNotesFrais().typeApprobable;
    return d;
}

// Title and line checks; returns the total.
double verifierLignes(ConnexionTransaction& cx, const QList<LigneNoteFrais>& lignes, const QString& titre)
{
    if (lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Une note de frais doit contenir au moins une ligne de dépense."));
    verifierLongueur(titre, 255, QStringLiteral("Le titre est trop long (255 caractères maximum)."));
    if (lignes.size() > 500)
        throw ErreurMetier(QStringLiteral("Une note de frais contient au plus 500 lignes."));
    double total = 0;
    // Types already found in this call. A note of 500 lines using 3 types makes 3 lookups instead
    // of 500.
    QSet<qint64> connus;
    for (const LigneNoteFrais& l : lignes) {
        if (!l.typeId)
            throw ErreurMetier(QStringLiteral("Chaque ligne doit avoir un type de dépense."));
        if (!connus.contains(*l.typeId)) {
            if (cx.executer(QStringLiteral("SELECT id FROM rh_types_note_frais WHERE id = :t"), {{"t", *l.typeId}}).lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Type de dépense introuvable."));
            connus.insert(*l.typeId);
        }
        // Written as a negation on purpose of the comparison rules: NaN fails every comparison, so
        // it is refused here, whereas "montant < 0.01" would let it through.
        if (!(l.montant >= 0.01))
            throw ErreurMetier(QStringLiteral("Le montant de chaque ligne doit être supérieur ou égal à 0,01."));
        // Also stops infinity, which passes the lower bound. With 500 lines at most, the total
        // can't exceed 5e14.
        if (l.montant > 1e12)
            throw ErreurMetier(QStringLiteral("Le montant d'une ligne est trop grand."));
        const QString date = l.dateDepense.trimmed();
        // An empty date is accepted; only a date that was filled in has to be valid.
        if (!date.isEmpty() && !estDateIsoValide(date))
            throw ErreurMetier(QStringLiteral("Date de dépense invalide (AAAA-MM-JJ)."));
        total += l.montant;
    }
    return total;
}

// Dereferences typeId without a test, so verifierLignes must have accepted the same list before.
void insererLignes(ConnexionTransaction& cx, qint64 noteId, const QList<LigneNoteFrais>& lignes)
{
    for (const LigneNoteFrais& l : lignes)
        cx.executer(QStringLiteral("INSERT INTO rh_notes_frais_lignes (note_frais_id, type_note_frais_id, montant, date_depense, "
                                   "created_at, updated_at) VALUES (:n, :t, :m, :d, NOW(), NOW())"),
                    {{"n", noteId}, {"t", *l.typeId}, {"m", l.montant}, {"d", texteOuNul(l.dateDepense.trimmed())}});
}

// FOR UPDATE holds the row until the transaction ends, so the status returned is still true when
// the caller writes. Called outside a transaction, it would protect nothing.
QString verrouillerNote(ConnexionTransaction& cx, qint64 id)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT statut FROM rh_notes_frais WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(noteIntrouvable);
    return l.first().texte(u"statut");
}

UtilisateurActuel utilisateurSessionNotesFrais()
{
    // An optional, empty when there is no current user; refuserDroit must not return, since the
    // next step dereferences it.
    std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    if (!u)
        refuserDroit();
    // *u is not a plain local variable, so without the move the user would be copied.
    return std::move(*u);
}

} // namespace

QString libelleStatutNoteFrais(const QString& statut)
{
    static const QHash<QString, QString> l{{"soumise", "Soumise"},   {"en_validation", "En validation"}, {"validee", "Validée"},
                                           {"refusee", "Refusée"},   {"remboursee", "Remboursée"}};
    // An unknown status is shown as its raw key instead of an empty text.
    return l.value(statut, statut);
}

QList<NoteFrais> ServiceNotesFrais::lister()
{
    exigerDroit(droitLectureNotesFrais);
    // The inner join leaves out a note whose employee row is gone. Only the 200 newest notes are
    // returned.
    const Lignes notes = base_.requete(QStringLiteral("SELECT n.*, ") + nomEmployeNotesFrais + QStringLiteral(
                                           " AS enom FROM rh_notes_frais n JOIN rh_employes e ON e.id = n.employe_id "
                                           "ORDER BY n.id DESC LIMIT 200"));
    QList<NoteFrais> r;
    // Maps a note's id to its position in r, so that lines and steps read later find their note
    // without a search. With notes 9 and 7 read in that order, it holds 9 to 0 and 7 to 1.
    QHash<qint64, int> rang;
    QStringList ids;
    for (const Ligne& l : notes) {
        NoteFrais n;
        n.id = lireEntier(l.valeur(u"id"));
        n.employe = l.texte(u"enom");
        n.titre = l.valeur(u"titre");
        n.dateSoumission = l.texte(u"date_soumission");
        n.montantTotal = lireDecimal(l.valeur(u"montant_total"));
        n.statut = l.texte(u"statut");
        rang.insert(n.id, r.size());
        ids.append(QString::number(n.id));
        r.append(n);
    }
    // Without this return the queries below would contain "IN ()", which is a syntax error in
    // MySQL.
    if (ids.isEmpty())
        return r;
    // Lines and steps of the whole page in two grouped reads (ids read back as numbers).
    const QString liste = ids.join(u',');
    // The LEFT JOIN keeps a line whose expense type no longer exists; its label is then null.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT l.*, t.libelle AS tlib FROM rh_notes_frais_lignes l "
                                                       "LEFT JOIN rh_types_note_frais t ON t.id = l.type_note_frais_id "
                                                       "WHERE l.note_frais_id IN (")
                                        + liste + QStringLiteral(") ORDER BY l.id")))
        r[rang.value(lireEntier(l.valeur(u"note_frais_id")))].lignes.append(l);
    // Steps of an earlier round that were already decided are read as well; ordering by level,
    // then id, places them before the newer ones of the same level.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT approbable_id, niveau, role_attendu, statut FROM rh_approbations "
                                                       "WHERE approbable_type = :t AND approbable_id IN (")
                                            + liste + QStringLiteral(") ORDER BY approbable_id, niveau, id"),
                                        {{"t", circuitNotesFrais().typeApprobable}}))
        r[rang.value(lireEntier(l.valeur(u"approbable_id")))].etapes.append(l);
    return r;
}

QList<PaireIdLibelle> ServiceNotesFrais::listerTypesActifs()
{
    exigerDroit(droitLectureNotesFrais);
    QList<PaireIdLibelle> r;
    // Inactive types are left out of the choice, although verifierLignes accepts them, so an older
    // note that uses one can still be edited.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM rh_types_note_frais WHERE actif = 1 ORDER BY libelle, id")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle")});
    return r;
}

QStringList ServiceNotesFrais::lireRolesCircuit() { return lireRolesCircuitRh(base_, circuitNotesFrais()); }

qint64 ServiceNotesFrais::soumettre(std::optional<qint64> employeId, const QList<LigneNoteFrais>& lignes, const QString& titre)
{
    exigerDroit(droitGererNotesFrais);
    if (!employeId)
        throw ErreurMetier(employeRequis);
    // The roles are read before the transaction opens and captured by the lambda.
    const QStringList roles = lireRolesCircuit();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("rh_employes"), *employeId, employeIntrouvable);
        const double total = verifierLignes(cx, lignes, titre);
        // The note goes in first because its lines and steps need the new id. It starts directly
        // as en_validation, and the submission date is that of the database server.
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO rh_notes_frais (employe_id, titre, date_soumission, montant_total, statut, "
                                                     "created_at, updated_at) VALUES (:e, :t, CURDATE(), :m, 'en_validation', NOW(), NOW())"),
                                      {{"e", *employeId}, {"t", texteOuNul(titre.trimmed())}, {"m", total}})
                              .dernierIdInsere;
        insererLignes(cx, id, lignes);
        creerEtapes(cx, descripteur(), id, roles);
        return id;
    });
}

// Replaces the whole content of a note that is still under approval. Title, total, lines and, if
// needed, the approval steps change in one transaction, so a failure halfway keeps the old note.
QString ServiceNotesFrais::modifier(qint64 id, const QList<LigneNoteFrais>& lignes, const QString& titre)
{
    exigerDroit(droitGererNotesFrais);
    const QStringList roles = lireRolesCircuit();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (verrouillerNote(cx, id) != QLatin1String("en_validation"))
            throw ErreurMetier(QStringLiteral("Seule une note de frais en attente de validation peut être modifiée."));
        // Checks the new lines before the old ones are deleted.
        const double total = verifierLignes(cx, lignes, titre);
        // Lines are replaced, not matched one by one, so they get new ids at each edit.
        cx.executer(QStringLiteral("DELETE FROM rh_notes_frais_lignes WHERE note_frais_id = :i"), {{"i", id}});
        insererLignes(cx, id, lignes);
        cx.executer(QStringLiteral("UPDATE rh_notes_frais SET titre = :t, montant_total = :m, updated_at = NOW() WHERE id = :i"),
                    {{"t", texteOuNul(titre.trimmed())}, {"m", total}, {"i", id}});
        // A level already decided saw another note: a new round of the circuit.
        const bool decidee = !cx.executer(QStringLiteral("SELECT 1 FROM rh_approbations WHERE approbable_type = :t AND approbable_id = :i "
                                                         "AND statut != 'en_attente' AND id >= COALESCE((SELECT MAX(r.id) FROM rh_approbations r "
                                                         "WHERE r.approbable_type = :t AND r.approbable_id = :i AND r.niveau = 1), 0) LIMIT 1"),
                                              {{"t", circuitNotesFrais().typeApprobable}, {"i", id}})
                                  .lignes.isEmpty();
        // Nobody has decided in this round, so the pending steps remain valid for the new content.
        if (!decidee)
            return QStringLiteral("Note de frais modifiée.");
        // Pending steps must go before the new ones are created, or two rounds would wait side by
        // side. Decided steps stay as a record.
        supprimerEtapesEnAttente(cx, descripteur(), id);
        creerEtapes(cx, descripteur(), id, roles);
        return QStringLiteral("Note de frais modifiée ; le circuit de validation recommence.");
    });
}

QString ServiceNotesFrais::supprimer(qint64 id)
{
    exigerDroit(droitSupprimerNotesFrais);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its lines go with it; anything else naming it keeps it.
        supprimerReference(
            cx, QStringLiteral("rh_notes_frais"), id, noteIntrouvable,
            [](const Ligne& note, const Dependances&) {
                if (note.texte(u"statut") != QLatin1String("en_validation"))
                    throw ErreurMetier(QStringLiteral("Seule une note en attente de validation peut être supprimée."));
            },
            Suppression::Definitive, {QStringLiteral("rh_notes_frais_lignes.note_frais_id")});
        // Steps point to the note by type and id together, so they are removed by that pair, here
        // including the decided ones.
        cx.executer(QStringLiteral("DELETE FROM rh_approbations WHERE approbable_type = :t AND approbable_id = :i"),
                    {{"t", circuitNotesFrais().typeApprobable}, {"i", id}});
        return QStringLiteral("Note de frais supprimée.");
    });
}

QString ServiceNotesFrais::marquerRemboursee(qint64 id)
{
    exigerDroit(droitRembourser);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Accepts validee only, so a second call on the same note is refused: its status is then
        // remboursee.
        if (verrouillerNote(cx, id) != QLatin1String("validee"))
            throw ErreurMetier(QStringLiteral("Seule une note de frais validée peut être marquée remboursée."));
        cx.executer(QStringLiteral("UPDATE rh_notes_frais SET statut = 'remboursee', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        return QStringLiteral("Note de frais marquée remboursée.");
    });
}

// The trimmed code is used for the check, the search and the insert alike, so " TAXI " and "TAXI"
// count as the same code.
QString ServiceNotesFrais::creerType(const QString& code, const QString& libelle)
{
    exigerDroit(droitGererNotesFrais);
    const QString c = code.trimmed();
    verifierCodeLibelle(c, libelle);
    const QString doublon = QStringLiteral("Ce code de type de note de frais existe déjà.");
    // The SELECT below locks nothing, so it can't alone rule out the same code being inserted by
    // another session. The wrapper surrounds the whole transaction and is given the same message.
    return refuserDoublon(doublon, [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            if (!cx.executer(QStringLiteral("SELECT id FROM rh_types_note_frais WHERE code = :c"), {{"c", c}}).lignes.isEmpty())
                throw ErreurMetier(doublon);
            cx.executer(QStringLiteral("INSERT INTO rh_types_note_frais (code, libelle, actif, created_at, updated_at) "
                                       "VALUES (:c, :l, 1, NOW(), NOW())"),
                        {{"c", c}, {"l", libelle.trimmed()}});
            return QStringLiteral("Type de note de frais créé.");
        });
    });
}

// Depends on the session's user, not on a fixed right: the user and a right-checking callback are
// passed to the circuit, which selects the steps.
QList<EtapeNoteFraisAValider> ServiceNotesFrais::listerEtapesAValider()
{
    const UtilisateurActuel u = utilisateurSessionNotesFrais();
    const RappelDroit droit = rappelDroit(u);
    const Lignes lignes = base_.transaction([&](ConnexionTransaction& cx) {
        // The extra columns refer to the note as o and the employee as e, aliases that the
        // circuit's query has to provide.
        return etapesADeciderRh(cx, circuitNotesFrais(), QStringLiteral("o.titre, o.montant_total, ") + nomEmployeNotesFrais + QStringLiteral(" AS enom"),
                                QString(), u, droit);
    });
    QList<EtapeNoteFraisAValider> r;
    for (const Ligne& l : lignes) {
        EtapeNoteFraisAValider e;
        e.id = lireEntier(l.valeur(u"etape_id"));
        e.niveau = int(lireEntier(l.valeur(u"niveau")));
        e.roleAttendu = l.valeur(u"role_attendu");
        e.employe = l.texte(u"enom");
        e.titre = l.valeur(u"titre");
        e.montantTotal = lireDecimal(l.valeur(u"montant_total"));
        r.append(e);
    }
    return r;
}

// The circuit decides the step; the callback given to it carries the outcome over to the note
// within the same transaction object.
QString ServiceNotesFrais::deciderEtape(qint64 idEtape, bool valider, const QString& commentaire)
{
    verifierLongueur(commentaire.trimmed(), 2000, QStringLiteral("Le commentaire est trop long (2000 caractères maximum)."));
    const IssueDecisionRh r = deciderEtapeRh(base_, circuitNotesFrais(), idEtape, valider, commentaire,
                                             [](ConnexionTransaction& cx, const IssueDecisionRh& d, const UtilisateurActuel&) {
        // The outcome is stored as the status unchanged, so its values must be statuses that the
        // rest of this code knows, such as validee, which marquerRemboursee waits for.
        cx.executer(QStringLiteral("UPDATE rh_notes_frais SET statut = :s, updated_at = NOW() WHERE id = :i"),
                    {{"s", d.issue}, {"i", d.idObjet}});
    });
    if (r.issue == QLatin1String("refusee"))
        return QStringLiteral("Note de frais refusée.");
    if (r.issue == QLatin1String("validee"))
        return QStringLiteral("Note de frais validée.");
    // Any other outcome means that this step passed without settling the note.
    return QStringLiteral("Étape validée.");
}
