/*
 * Manages three kinds of staff records: evaluations, sanctions and trainings with their
 * participants. Each public operation requires a right first, then checks its input, then writes
 * inside a transaction that usually locks or verifies the row it depends on. The list of criteria
 * drives the evaluation part: the same column names serve as keys of the marks, as SQL columns and
 * as placeholders. Listings read without a transaction and return at most 300 evaluations,
 * sanctions or trainings.
 */
#include "hr/services/service_dossiers_rh.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "hr/services/outils_rh.h"

using namespace rh;

// Adding a criterion here changes the SQL built below, so it needs a column of that name in
// rh_evaluations and one with the suffix _defaut in rh_parametres_evaluation. The names are joined
// into statements as they stand and must remain plain identifiers. The list order is also the
// order in which marks are checked.
const QList<CritereEvaluation>& criteresEvaluation()
{
    static const QList<CritereEvaluation> c{{"note_discipline", "Discipline"},
                                            {"note_ponctualite", "Ponctualité"},
                                            {"note_performance", "Performance"},
                                            {"note_objectifs", "Objectifs"},
                                            {"note_comportement", "Comportement"}};
    return c;
}

// changerStatutParticipant accepts exactly these codes. ajouterParticipant writes 'inscrit' as an
// SQL literal, so that code has to stay in the list.
const QList<StatutParticipant>& statutsParticipant()
{
    static const QList<StatutParticipant> s{
        {"inscrit", "Inscrit"}, {"present", "Présent"}, {"absent", "Absent"}, {"certifie", "Certifié"}};
    return s;
}

namespace {

const QString droitEvaluations = QStringLiteral("rh.evaluations.manage");
const QString droitFormations = QStringLiteral("rh.formations.manage");
const QString evaluationIntrouvable = QStringLiteral("Évaluation introuvable.");
const QString sanctionIntrouvable = QStringLiteral("Sanction introuvable.");
const QString formationIntrouvable = QStringLiteral("Formation introuvable.");

} // namespace

// A table name cannot be bound as a parameter, so it is joined into the text and restricted to two
// known names; another table must be added to the test before use. The read runs outside any
// transaction, so the row may be gone by the time of the write. Paths that insert for an employee
// therefore lock the row again.
bool ServiceDossiersRh::existe(const QString& table, qint64 id)
{
    // Fixed names only.
    if (table != QLatin1String("rh_employes") && table != QLatin1String("rh_types_sanction"))
        throw std::invalid_argument("existe : table refusée");
    return !base_.requete(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE id = :i LIMIT 1"), {{"i", id}}).isEmpty();
}

// --- Evaluations ---

QList<EvaluationRh> ServiceDossiersRh::listerEvaluations()
{
    exigerDroit(droitLectureDeveloppement);
    QList<EvaluationRh> r;
    // The evaluator comes through a LEFT JOIN, so an evaluation whose user account no longer
    // exists is still listed, without a name. The id breaks ties between evaluations of the same
    // day, which keeps the order stable.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT v.*, CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS enom, u.name AS unom FROM rh_evaluations v "
             "JOIN rh_employes e ON e.id = v.employe_id LEFT JOIN users u ON u.id = v.evaluateur_id "
             "ORDER BY v.date_evaluation DESC, v.id DESC LIMIT 300"))) {
        EvaluationRh e;
        e.id = lireEntier(l.valeur(u"id"));
        e.employeId = lireEntier(l.valeur(u"employe_id"));
        e.employeNom = l.texte(u"enom");
        e.evaluateurNom = l.valeur(u"unom");
        e.periode = l.valeur(u"periode");
        e.date = l.texte(u"date_evaluation");
        // Puts one entry per criterion in the map, so the result follows criteresEvaluation
        // without a line for each mark.
        for (const CritereEvaluation& c : criteresEvaluation())
            e.notes.insert(c.colonne, decimalColonne(l, c.colonne));
        e.noteGlobale = decimalColonne(l, u"note_globale");
        e.commentaire = l.valeur(u"commentaire");
        e.statut = l.texte(u"statut");
        r.append(e);
    }
    return r;
}

// Averages the marks that were given and ignores the missing ones, which neither count as 0 nor
// enlarge the divisor. Marks of 4, 3.5 and 5 with two left empty give 12.5 / 3, stored as 4.17.
std::optional<double> ServiceDossiersRh::calculerNoteGlobale(const NotesEvaluation& notes)
{
    double somme = 0;
    int n = 0;
    for (const CritereEvaluation& c : criteresEvaluation()) {
        const std::optional<double> v = notes.value(c.colonne);
        if (v) {
            somme += *v;
            ++n;
        }
    }
    // With no mark at all there is no average: the result is empty rather than 0, and the division
    // by zero is avoided.
    if (n == 0)
        return std::nullopt;
    return arrondir(somme / n, 2);
}

// Shared by creation and update, which both dereference employeId afterwards and rely on the first
// test here for that. It uses existe, so it runs before their transaction opens.
void ServiceDossiersRh::validerEvaluation(std::optional<qint64> employeId, const QString& date, const NotesEvaluation& notes,
                                          const std::optional<QString>& periode)
{
    if (!employeId)
        throw ErreurMetier(employeRequis);
    if (!existe(QStringLiteral("rh_employes"), *employeId))
        throw ErreurMetier(employeIntrouvable);
    if (longueur(periode.value_or(QString())) > 50)
        throw ErreurMetier(QStringLiteral("La période est trop longue (50 caractères maximum)."));
    if (!estDateIsoValide(date.trimmed()))
        throw ErreurMetier(QStringLiteral("La date d'évaluation est invalide (AAAA-MM-JJ)."));
    for (const CritereEvaluation& c : criteresEvaluation()) {
        const std::optional<double> v = notes.value(c.colonne);
        // Both ends are allowed, so 0 and 5 pass and 5.5 is refused. A missing mark is accepted,
        // and the message names the criterion at fault.
        if (v && (*v < 0 || *v > 5))
            throw ErreurMetier(QStringLiteral("Chaque note doit être comprise entre 0 et 5 (") + c.libelle + QStringLiteral(")."));
    }
}

// Stores a new evaluation as 'brouillon', with the current user as evaluator and the overall mark
// computed here rather than taken from the caller.
QString ServiceDossiersRh::creerEvaluation(const QString& commentaire, const QString& date, std::optional<qint64> employeId,
                                           const NotesEvaluation& notes, const std::optional<QString>& periode)
{
    const UtilisateurActuel u = exigerDroit(droitEvaluations);
    validerEvaluation(employeId, date, notes, periode);
    QVariantMap p{{"e", *employeId},
                  {"u", u.id},
                  {"p", nulSiVide(periode)},
                  {"d", date.trimmed()},
                  {"g", decimalParam(calculerNoteGlobale(notes))},
                  {"c", nulSiVide(commentaire)}};
    // Column names and placeholders are filled in the same loop, so the nth value always belongs
    // to the nth column: note_discipline is paired with :note_discipline.
    QStringList colonnes, valeurs;
    for (const CritereEvaluation& c : criteresEvaluation()) {
        p.insert(c.colonne, decimalParam(notes.value(c.colonne)));
        colonnes << c.colonne;
        valeurs << u':' + c.colonne;
    }
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // validerEvaluation saw the employee before this transaction began. Locking the row here
        // keeps the employee from disappearing between that check and the INSERT.
        verrouillerLigne(cx, QStringLiteral("rh_employes"), *employeId, employeIntrouvable);
        cx.executer(QStringLiteral("INSERT INTO rh_evaluations (employe_id, evaluateur_id, periode, date_evaluation, ")
                        + colonnes.join(QStringLiteral(", "))
                        + QStringLiteral(", note_globale, commentaire, statut, created_at, updated_at) VALUES (:e, :u, :p, :d, ")
                        + valeurs.join(QStringLiteral(", ")) + QStringLiteral(", :g, :c, 'brouillon', NOW(), NOW())"),
                    p);
    });
    return QStringLiteral("Évaluation créée.");
}

// Rewrites the entered fields and recomputes the overall mark from the new marks, so the two
// cannot drift apart. The evaluator recorded at creation stays, since the UPDATE does not name
// evaluateur_id.
QString ServiceDossiersRh::modifierEvaluation(qint64 id, const QString& commentaire, const QString& date,
                                              std::optional<qint64> employeId, const NotesEvaluation& notes,
                                              const std::optional<QString>& periode)
{
    exigerDroit(droitEvaluations);
    validerEvaluation(employeId, date, notes, periode);
    QVariantMap p{{"i", id},
                  {"e", *employeId},
                  {"p", nulSiVide(periode)},
                  {"d", date.trimmed()},
                  {"g", decimalParam(calculerNoteGlobale(notes))},
                  {"c", nulSiVide(commentaire)}};
    QStringList sets;
    for (const CritereEvaluation& c : criteresEvaluation()) {
        p.insert(c.colonne, decimalParam(notes.value(c.colonne)));
        // Gives pieces such as "note_performance = :note_performance", joined with commas into the
        // SET clause.
        sets << c.colonne + QStringLiteral(" = :") + c.colonne;
    }
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, QStringLiteral("rh_evaluations"), id, evaluationIntrouvable);
        cx.executer(QStringLiteral("UPDATE rh_evaluations SET employe_id = :e, periode = :p, date_evaluation = :d, ")
                        + sets.join(QStringLiteral(", "))
                        + QStringLiteral(", note_globale = :g, commentaire = :c, updated_at = NOW() WHERE id = :i"),
                    p);
    });
    return QStringLiteral("Évaluation mise à jour.");
}

// Does not look at the current status: finalising an evaluation twice leaves it 'finalisee' and
// only refreshes updated_at.
QString ServiceDossiersRh::finaliserEvaluation(qint64 id)
{
    exigerDroit(QStringLiteral("rh.evaluations.manage|rh.evaluations.valider"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, QStringLiteral("rh_evaluations"), id, evaluationIntrouvable);
        cx.executer(QStringLiteral("UPDATE rh_evaluations SET statut = 'finalisee', updated_at = NOW() WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Évaluation finalisée.");
}

QString ServiceDossiersRh::supprimerEvaluation(qint64 id)
{
    exigerDroit(QStringLiteral("rh.evaluations.manage|rh.evaluations.supprimer"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock comes first so that an unknown id is reported to the user; a DELETE alone would
        // match no row and still look successful.
        verrouillerLigne(cx, QStringLiteral("rh_evaluations"), id, evaluationIntrouvable);
        cx.executer(QStringLiteral("DELETE FROM rh_evaluations WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Évaluation supprimée.");
}

// Default marks live in the row whose societe_id is NULL, the one with the lowest id if there are
// several. Each column carries the criterion's name plus _defaut, for example
// note_objectifs_defaut, but the returned map uses the plain criterion name.
NotesEvaluation ServiceDossiersRh::chargerNotesParDefaut()
{
    exigerDroit(droitLectureDeveloppement);
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM rh_parametres_evaluation WHERE societe_id IS NULL ORDER BY id LIMIT 1"));
    NotesEvaluation n;
    // Without a settings row, each criterion still gets an entry, empty, so callers find the same
    // keys in both cases.
    for (const CritereEvaluation& c : criteresEvaluation())
        n.insert(c.colonne, l.isEmpty() ? std::nullopt : decimalColonne(l.first(), QString(c.colonne + QStringLiteral("_defaut"))));
    return n;
}

// Saves the whole set of defaults: a criterion left out of notes is written as an empty value and
// does not keep its former default. The range check runs over all the marks before any SQL is
// built.
QString ServiceDossiersRh::enregistrerNotesParDefaut(const NotesEvaluation& notes)
{
    exigerDroit(droitEvaluations);
    for (const CritereEvaluation& c : criteresEvaluation()) {
        const std::optional<double> v = notes.value(c.colonne);
        if (v && (*v < 0 || *v > 5))
            throw ErreurMetier(QStringLiteral("Les notes par défaut doivent être comprises entre 0 et 5."));
    }
    QVariantMap p;
    QStringList colonnes, valeurs, sets;
    // Prepares the pieces for both statements, since whether to insert or update is known only
    // once the transaction has read the table.
    for (const CritereEvaluation& c : criteresEvaluation()) {
        const QString col = c.colonne + QStringLiteral("_defaut");
        p.insert(col, decimalParam(notes.value(c.colonne)));
        colonnes << col;
        valeurs << u':' + col;
        sets << col + QStringLiteral(" = :") + col;
    }
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The single row may not exist yet, and locking no row holds nothing: two first saves meet on the guard.
        ecrireGarde(cx, QStringLiteral("rh_parametres_evaluation"), QStringLiteral("ligne"));
        // Same filter and order as chargerNotesParDefaut, so that a save changes the very row a
        // load reads. It must stay after the guard, otherwise two first saves could each find
        // nothing and insert a row of their own.
        const Lignes l = cx.executer(QStringLiteral("SELECT id FROM rh_parametres_evaluation WHERE societe_id IS NULL ORDER BY id LIMIT 1 FOR UPDATE")).lignes;
        if (l.isEmpty()) {
            // societe_id is not named here, so the new row can be found again only if that column
            // defaults to NULL.
            cx.executer(QStringLiteral("INSERT INTO rh_parametres_evaluation (") + colonnes.join(QStringLiteral(", "))
                            + QStringLiteral(", created_at, updated_at) VALUES (") + valeurs.join(QStringLiteral(", "))
                            + QStringLiteral(", NOW(), NOW())"),
                        p);
        } else {
            // The id joins the map only on this branch, and its key cannot clash with the others,
            // which all end in _defaut.
            p.insert(QStringLiteral("i"), lireEntier(l.first().valeur(u"id")));
            cx.executer(QStringLiteral("UPDATE rh_parametres_evaluation SET ") + sets.join(QStringLiteral(", "))
                            + QStringLiteral(", updated_at = NOW() WHERE id = :i"),
                        p);
        }
    });
    return QStringLiteral("Valeurs par défaut mises à jour.");
}

// --- Sanctions ---

QList<SanctionRh> ServiceDossiersRh::listerSanctions()
{
    exigerDroit(droitLectureDeveloppement);
    QList<SanctionRh> r;
    // Type and decider are joined with LEFT JOIN, so a sanction stays listed when one of them is
    // missing; the employee row is required.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT s.*, CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS enom, t.libelle AS tlib, u.name AS unom "
             "FROM rh_sanctions s JOIN rh_employes e ON e.id = s.employe_id "
             "LEFT JOIN rh_types_sanction t ON t.id = s.type_sanction_id LEFT JOIN users u ON u.id = s.decide_par_id "
             "ORDER BY s.date_sanction DESC, s.id DESC LIMIT 300"))) {
        SanctionRh s;
        s.id = lireEntier(l.valeur(u"id"));
        s.employeNom = l.texte(u"enom");
        s.typeId = entierColonne(l, u"type_sanction_id");
        s.typeLibelle = l.valeur(u"tlib");
        s.motif = l.valeur(u"motif");
        s.date = l.texte(u"date_sanction");
        // An absent duration stays empty, which tells a sanction without a length from one of 0
        // days.
        s.dureeJours = entierColonne(l, u"duree_jours");
        s.deciseurNom = l.valeur(u"unom");
        r.append(s);
    }
    return r;
}

QList<PaireIdLibelle> ServiceDossiersRh::listerTypesSanction()
{
    exigerDroit(droitLectureDeveloppement);
    QList<PaireIdLibelle> r;
    // Only active types are offered for selection, while listerSanctions keeps showing the label
    // of a retired one.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM rh_types_sanction WHERE actif = 1 ORDER BY libelle")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle")});
    return r;
}

// Covers what creation and update have in common; the employee is checked by enregistrerSanction,
// because only a creation uses it. existe does not look at actif, so a sanction whose type was
// retired since can still be edited.
void ServiceDossiersRh::validerSanction(std::optional<qint64> typeId, const QString& date, std::optional<qint64> duree)
{
    if (!typeId)
        throw ErreurMetier(QStringLiteral("Le type de sanction est requis."));
    if (!existe(QStringLiteral("rh_types_sanction"), *typeId))
        throw ErreurMetier(QStringLiteral("Type de sanction introuvable."));
    if (!estDateIsoValide(date.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de la sanction est invalide (AAAA-MM-JJ)."));
    if (duree && *duree < 0)
        throw ErreurMetier(QStringLiteral("La durée ne peut pas être négative."));
}

// An empty id creates a sanction, a given one updates it. On update employeId is ignored, and both
// the employee and the decider recorded at creation are kept, because the UPDATE names neither
// column.
QString ServiceDossiersRh::enregistrerSanction(std::optional<qint64> id, const QString& date, std::optional<qint64> duree,
                                               std::optional<qint64> employeId, const QString& motif,
                                               std::optional<qint64> typeId)
{
    const UtilisateurActuel u = exigerDroit(droitEvaluations);
    validerSanction(typeId, date, duree);
    if (!id) {
        if (!employeId)
            throw ErreurMetier(employeRequis);
        if (!existe(QStringLiteral("rh_employes"), *employeId))
            throw ErreurMetier(employeIntrouvable);
    }
    // One map feeds both statements. The 0 given for a missing employee or id is a filler: the
    // INSERT has no :i and the UPDATE no :e, so it never reaches the table.
    const QVariantMap p{{"t", *typeId},           {"m", nulSiVide(motif)}, {"d", date.trimmed()},
                        {"j", parametre(duree)},  {"u", u.id},              {"e", employeId.value_or(0)},
                        {"i", id.value_or(0)}};
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
        if (!id) {
            // The employee was found by a read outside this transaction, so the row is locked
            // again before a sanction refers to it.
            verrouillerLigne(cx, QStringLiteral("rh_employes"), *employeId, employeIntrouvable);
            cx.executer(QStringLiteral("INSERT INTO rh_sanctions (employe_id, type_sanction_id, motif, date_sanction, duree_jours, "
                                       "decide_par_id, created_at, updated_at) VALUES (:e, :t, :m, :d, :j, :u, NOW(), NOW())"),
                        p);
            return QStringLiteral("Sanction enregistrée.");
        }
        verrouillerLigne(cx, QStringLiteral("rh_sanctions"), *id, sanctionIntrouvable);
        cx.executer(QStringLiteral("UPDATE rh_sanctions SET type_sanction_id = :t, motif = :m, date_sanction = :d, "
                                   "duree_jours = :j, updated_at = NOW() WHERE id = :i"),
                    p);
        return QStringLiteral("Sanction modifiée.");
    });
}

QString ServiceDossiersRh::supprimerSanction(qint64 id)
{
    exigerDroit(QStringLiteral("rh.evaluations.manage|rh.evaluations.supprimer"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Makes an unknown id an error instead of a deletion that silently removes nothing.
        verrouillerLigne(cx, QStringLiteral("rh_sanctions"), id, sanctionIntrouvable);
        cx.executer(QStringLiteral("DELETE FROM rh_sanctions WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Sanction supprimée.");
}

QString ServiceDossiersRh::creerTypeSanction(const QString& code, const QString& libelle)
{
    exigerDroit(droitEvaluations);
    verifierCodeLibelle(code, libelle);
    // Inside this body the message hides the member function existe, so the lookup below is
    // written out in SQL.
    const QString existe = QStringLiteral("Ce code de type de sanction existe déjà.");
    refuserDoublon(existe, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Gives the usual duplicate its message. Two creations at the same moment can both
            // pass this read, which is why refuserDoublon surrounds the transaction with the same
            // text.
            if (!cx.executer(QStringLiteral("SELECT 1 FROM rh_types_sanction WHERE code = :c"), {{"c", code.trimmed()}}).lignes.isEmpty())
                throw ErreurMetier(existe);
            cx.executer(QStringLiteral("INSERT INTO rh_types_sanction (code, libelle, actif, created_at, updated_at) "
                                       "VALUES (:c, :l, 1, NOW(), NOW())"),
                        {{"c", code.trimmed()}, {"l", libelle.trimmed()}});
        });
    });
    return QStringLiteral("Type de sanction créé.");
}

// --- Trainings ---

QList<FormationRh> ServiceDossiersRh::listerFormations()
{
    exigerDroit(droitLectureDeveloppement);
    QList<FormationRh> r;
    // Trainings are read first and their participants in a second query, so a training without
    // participants is still listed and none appears twice.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM rh_formations ORDER BY date_debut DESC, id DESC LIMIT 300"))) {
        FormationRh f;
        f.id = lireEntier(l.valeur(u"id"));
        f.titre = l.texte(u"titre");
        f.formateur = l.valeur(u"formateur");
        f.dateDebut = l.valeur(u"date_debut");
        f.dateFin = l.valeur(u"date_fin");
        f.lieu = l.valeur(u"lieu");
        f.budget = decimalColonne(l, u"budget");
        r.append(f);
    }
    // Besides saving a query, this return is needed because an empty list would produce "IN ()",
    // which is not valid SQL.
    if (r.isEmpty())
        return r;
    // One read for every participant of the listed trainings.
    QStringList ids;
    // Maps a training id to its index in r, so each participant row finds its training directly.
    // Trainings 12 and 9, in that order, give {12: 0, 9: 1} and the text "12,9". The indexes hold
    // because r is neither reordered nor resized afterwards.
    QHash<qint64, int> position;
    for (int i = 0; i < r.size(); ++i) {
        ids << QString::number(r[i].id);
        position.insert(r[i].id, i);
    }
    // The ids joined into the text are numbers formatted from qint64, so the clause holds nothing
    // but digits and commas. Sorting by p.id lists the participants in the order their rows were
    // numbered.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT p.formation_id, p.employe_id, p.statut, "
                                                       "CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS enom "
                                                       "FROM rh_formation_participants p JOIN rh_employes e ON e.id = p.employe_id "
                                                       "WHERE p.formation_id IN (")
                                        + ids.join(u',') + QStringLiteral(") ORDER BY p.id"))) {
        const auto it = position.constFind(lireEntier(l.valeur(u"formation_id")));
        if (it != position.constEnd())
            r[*it].participants.append({lireEntier(l.valeur(u"employe_id")), l.valeur(u"statut"), l.texte(u"enom")});
    }
    return r;
}

// An empty id creates a training, a given one rewrites all its fields, so a value left empty by
// the caller replaces the stored one. Only the title is required.
QString ServiceDossiersRh::enregistrerFormation(std::optional<double> budget, const QString& debut, const QString& fin,
                                                const QString& formateur, std::optional<qint64> id, const QString& lieu,
                                                const QString& titre)
{
    exigerDroit(droitFormations);
    if (titre.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le titre est requis."));
    if (longueur(titre) > 255 || longueur(formateur) > 255 || longueur(lieu) > 255)
        throw ErreurMetier(QStringLiteral("Un des champs saisis est trop long (255 caractères maximum)."));
    const QString d = debut.trimmed(), f = fin.trimmed();
    // Each date may be left out on its own; the order test below applies only when both are
    // present.
    for (const QString& date : {d, f})
        if (!date.isEmpty() && !estDateIsoValide(date))
            throw ErreurMetier(QStringLiteral("Date invalide (AAAA-MM-JJ)."));
    // Text order equals date order in AAAA-MM-JJ. A one-day training is allowed, with 2024-05-14
    // as both start and end, unlike a contract, whose end must be later than its start.
    if (!d.isEmpty() && !f.isEmpty() && f < d)
        throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure ou égale à la date de début."));
    if (budget && *budget < 0)
        throw ErreurMetier(QStringLiteral("Le budget ne peut pas être négatif."));
    // In this map "e" is the end date and "f" the trainer, not the employee and the training as in
    // the participant queries.
    const QVariantMap p{{"t", titre.trimmed()}, {"f", nulSiVide(formateur)}, {"d", nulSiVide(d)}, {"e", nulSiVide(f)},
                        {"l", nulSiVide(lieu)},  {"b", decimalParam(budget)}, {"i", id.value_or(0)}};
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
        if (!id) {
            cx.executer(QStringLiteral("INSERT INTO rh_formations (titre, formateur, date_debut, date_fin, lieu, budget, created_at, "
                                       "updated_at) VALUES (:t, :f, :d, :e, :l, :b, NOW(), NOW())"),
                        p);
            return QStringLiteral("Formation créée.");
        }
        // Reports a training deleted in the meantime, where the UPDATE alone would change no row
        // and still return the success message.
        verrouillerLigne(cx, QStringLiteral("rh_formations"), *id, formationIntrouvable);
        cx.executer(QStringLiteral("UPDATE rh_formations SET titre = :t, formateur = :f, date_debut = :d, date_fin = :e, "
                                   "lieu = :l, budget = :b, updated_at = NOW() WHERE id = :i"),
                    p);
        return QStringLiteral("Formation modifiée.");
    });
}

// The empty callback raises no objection, whatever refers to the training, whereas deleting a
// contract is refused as soon as a payslip uses it.
QString ServiceDossiersRh::supprimerFormation(qint64 id)
{
    exigerDroit(QStringLiteral("rh.formations.manage|rh.formations.supprimer"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its participants go with it.
        supprimerReference(cx, QStringLiteral("rh_formations"), id, formationIntrouvable, [](const Ligne&, const Dependances&) {},
                           Suppression::Definitive, {QStringLiteral("rh_formation_participants.formation_id")});
    });
    return QStringLiteral("Formation supprimée.");
}

// Enrols an employee with the status 'inscrit'. The training and the employee are both checked
// inside the transaction that inserts the link, and an archived employee, whose deleted_at is set,
// is refused.
QString ServiceDossiersRh::ajouterParticipant(qint64 formationId, std::optional<qint64> employeId)
{
    exigerDroit(droitFormations);
    if (!employeId)
        throw ErreurMetier(employeRequis);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("rh_formations"), formationId, formationIntrouvable);
        // An employee archived meanwhile stays restorable with what names him: no lock to take.
        if (cx.executer(QStringLiteral("SELECT 1 FROM rh_employes WHERE id = :i AND deleted_at IS NULL"),
                        {{"i", *employeId}})
                .lignes.isEmpty())
            throw ErreurMetier(employeIntrouvable);
        // With a unique key on the training and employee pair, IGNORE skips a second enrolment:
        // the existing row keeps its status, for example 'present', and the caller gets the same
        // message as the first time.
        cx.executer(QStringLiteral("INSERT IGNORE INTO rh_formation_participants (formation_id, employe_id, statut, created_at, "
                                   "updated_at) VALUES (:f, :e, 'inscrit', NOW(), NOW())"),
                    {{"f", formationId}, {"e", *employeId}});
    });
    return QStringLiteral("Participant ajouté.");
}

// The participant is identified by the training and employee pair, not by an id of its own. The
// status is compared exactly with the codes of statutsParticipant before the database is touched.
QString ServiceDossiersRh::changerStatutParticipant(qint64 formationId, qint64 employeId, const QString& statut)
{
    exigerDroit(droitFormations);
    bool connu = false;
    for (const StatutParticipant& s : statutsParticipant())
        connu = connu || s.valeur == statut;
    if (!connu)
        throw ErreurMetier(QStringLiteral("Le statut est invalide."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const QVariantMap p{{"s", statut}, {"f", formationId}, {"e", employeId}};
        // One changed row settles the matter. Zero is ambiguous, because MySQL by default counts
        // rows changed and not rows matched: setting 'present' twice within the same second
        // changes nothing, not even updated_at.
        if (cx.executer(QStringLiteral("UPDATE rh_formation_participants SET statut = :s, updated_at = NOW() "
                                       "WHERE formation_id = :f AND employe_id = :e"),
                        p)
                .lignesAffectees
            > 0)
            return;
        // Separates the two meanings of zero: if the row exists it already held the requested
        // values and the call succeeds, otherwise the participant is unknown.
        if (cx.executer(QStringLiteral("SELECT 1 FROM rh_formation_participants WHERE formation_id = :f AND employe_id = :e"), p)
                .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Participant introuvable."));
    });
    return QStringLiteral("Statut mis à jour.");
}
