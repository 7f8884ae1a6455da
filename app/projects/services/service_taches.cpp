/*
 * Manages project tasks: filtered list, full detail, creation, edition, soft deletion, then
 * follow-up of status, progress, hours, prerequisites and comments. Reads go straight through
 * base_, while a write first obtains the acting user from exigerDroit and then does its work in a
 * transactionRejouable lambda. Inside that lambda come the locks and checks, the change itself,
 * and last the audit entry, on the same connection. The lambda may be replayed, so it rebuilds its
 * parameters and re-reads its rows on each run and changes nothing outside the transaction. A
 * broken rule is thrown as ErreurMetier with the French message, which abandons the whole change.
 */
#include "projects/services/service_taches.h"

#include "core/donnees/garde.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "projects/services/service_referentiel_projet.h"

#include <QSet>

namespace {

// The doubled backslashes are C++ escapes: the audit receives App\Models\Tache with single ones.
const QString typeTache = QStringLiteral("App\\Models\\Tache");
const QString moduleTaches = QStringLiteral("taches");
const QString tacheIntrouvable = QStringLiteral("Tâche introuvable.");
// Gives NULL, not a blank name, when a LEFT JOIN found nobody. CONCAT returns NULL as soon as one
// argument is NULL, hence the COALESCE on the first name; TRIM then removes the space left behind,
// so nom "Kone" without prenom gives "Kone" and not "Kone ".
const QString nomPersonneTache = QStringLiteral("IF(%1.id IS NULL, NULL, TRIM(CONCAT(%1.nom, ' ', COALESCE(%1.prenom, ''))))");
QString personneTache(const char* alias) { return nomPersonneTache.arg(QLatin1String(alias)); }

// An absent date and one made of spaces both reach texteOuNul as the same empty string.
QVariant dateOuNul(const std::optional<QString>& d) { return texteOuNul(d ? d->trimmed() : QString()); }

// Copies the named columns for the audit. SQL NULL becomes a null QVariant, so the entry can tell
// "no value" from an empty text.
QVariantMap carte(const Ligne& l, const QStringList& colonnes)
{
    QVariantMap m;
    for (const QString& c : colonnes)
        m.insert(c, l.valeur(c) ? QVariant(*l.valeur(c)) : QVariant());
    return m;
}

// Must be given the cx of the change it describes, so that entry and change are committed or
// rolled back together. An empty avant marks something added, an empty apres something removed.
void auditer(ConnexionTransaction& cx, const QString& action, const UtilisateurActuel& auteur, qint64 id, const QVariantMap& avant,
             const QVariantMap& apres)
{
    journaliserAudit(cx, action, moduleTaches, auteur, {.typeModele = typeTache, .idModele = id, .avant = avant, .apres = apres});
}

} // namespace

// Blank text means "no phase" and is accepted. Anything that is not a whole 64-bit number, such as
// "abc", "12.5" or a number too large, is refused, while " 12 " gives 12. Whether that phase
// exists is tested later, by verifierSaisie.
std::optional<qint64> lirePhaseSaisie(const QString& texte)
{
    if (texte.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 v = texte.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErreurMetier(QStringLiteral("Phase introuvable."));
    return v;
}

// The keys are the placeholder names of both the INSERT in creer and the UPDATE in modifier, so
// renaming one means changing the three places. Each caller adds its own last key: "u" for the
// creator, "i" for the task. The duration travels as text with two decimals: 1.5 is bound as
// "1.50".
QVariantMap SaisieTache::versParametres() const
{
    return {{"titre", titre.trimmed()},
            {"description", texteOuNul(description ? description->trimmed() : QString())},
            {"deb", dateOuNul(dateDebut)},
            {"ech", dateOuNul(dateEcheance)},
            {"projet", parametre(projetId)},
            {"phase", parametre(phaseId)},
            {"dep", parametre(departementId)},
            {"resp", parametre(responsableId)},
            {"prio", parametre(prioriteId)},
            {"diff", parametre(difficulteId)},
            {"st", parametre(statutId)},
            {"duree", dureeEstimeeHeures ? QVariant(QString::number(*dureeEstimeeHeures, 'f', 2)) : QVariant()}};
}

QList<LigneTache> ServiceTaches::lister(std::optional<qint64> prioriteId, std::optional<qint64> projetId, const QString& recherche,
                                        std::optional<qint64> responsableId, std::optional<qint64> statutId)
{
    exigerDroit(QStringLiteral("taches.view"));
    // This condition is there from the start, so the WHERE is never empty even when no filter is
    // given.
    QStringList c{QStringLiteral("t.deleted_at IS NULL")};
    QVariantMap p;
    // Adds the clause and its bound value together, or neither: project 7 gives "t.projet_id =
    // :pj" with pj = 7. The column and key are pasted into the SQL, so they must stay literals of
    // this method; what the user supplies is only bound.
    auto filtre = [&](const char* colonne, const char* cle, const std::optional<qint64>& v) {
        if (v) {
            c << QStringLiteral("t.%1 = :%2").arg(QLatin1String(colonne), QLatin1String(cle));
            p.insert(QLatin1String(cle), *v);
        }
    };
    filtre("statut_id", "st", statutId);
    filtre("priorite_id", "pr", prioriteId);
    filtre("projet_id", "pj", projetId);
    filtre("responsable_id", "re", responsableId);
    if (!recherche.trimmed().isEmpty()) {
        // The searched text goes in as a bound value and never enters the clause, so a "%1" typed
        // by the user cannot disturb the arg() call below.
        c << QStringLiteral("t.titre LIKE :q");
        p.insert("q", motifContient(recherche.trimmed()));
    }
    QList<LigneTache> r;
    // LEFT JOINs keep a task that has no project, owner or other linked row; its label is then
    // empty. The limit applies after the filters, so the result is the 200 highest ids among the
    // matches. The row is built by position: the order of the values must follow the fields of
    // LigneTache.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT t.id, t.titre, t.date_echeance, t.progression, s.libelle AS slib, "
                                                       "pr.libelle AS plib, pj.nom AS pjnom, %1 AS rnom FROM taches t "
                                                       "LEFT JOIN tache_statuts s ON s.id = t.statut_id LEFT JOIN tache_priorites pr ON "
                                                       "pr.id = t.priorite_id LEFT JOIN projets pj ON pj.id = t.projet_id LEFT JOIN "
                                                       "rh_employes e ON e.id = t.responsable_id WHERE %2 ORDER BY t.id DESC LIMIT 200")
                                            .arg(personneTache("e"), c.join(QStringLiteral(" AND "))),
                                        p))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"titre"), l.valeur(u"slib"), l.valeur(u"plib"), l.valeur(u"pjnom"),
                  l.valeur(u"rnom"), l.valeur(u"date_echeance"), int(lireEntier(l.valeur(u"progression")))});
    return r;
}

// Needs the caller's open transaction, because the guards and reference checks at the end must
// hold until the task itself is written. The checks that need no database come first, so a simple
// typing error is refused before any guard is written.
void ServiceTaches::verifierSaisie(ConnexionTransaction& cx, const SaisieTache& s)
{
    if (s.titre.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le titre est requis."));
    verifierLongueur(s.titre, 255, QStringLiteral("Le titre est trop long (255 caractères maximum)."));
    if (!s.prioriteId)
        throw ErreurMetier(QStringLiteral("La priorité est requise."));
    if (!s.statutId)
        throw ErreurMetier(QStringLiteral("Le statut est requis."));
    // A blank date counts as no date and passes; versParametres treats it the same way.
    for (const std::optional<QString>* d : {&s.dateDebut, &s.dateEcheance})
        if (*d && !(*d)->trimmed().isEmpty() && !estDateIsoValide((*d)->trimmed()))
            throw ErreurMetier(QStringLiteral("Date invalide (AAAA-MM-JJ)."));
    // Comparing text is enough here because both dates have already passed the ISO check: with
    // year, month and day in that order and fixed widths, alphabetical order is calendar order,
    // month 09 sorting before month 10. This test must therefore stay after the loop above. Equal
    // dates are accepted.
    if (s.dateDebut && s.dateEcheance && !s.dateDebut->trimmed().isEmpty() && !s.dateEcheance->trimmed().isEmpty()
        && s.dateEcheance->trimmed() < s.dateDebut->trimmed())
        throw ErreurMetier(QStringLiteral("L'échéance doit être postérieure ou égale à la date de début."));
    // Written as !(x >= 0) rather than x < 0 so that NaN, for which every such comparison is
    // false, is refused too.
    if (s.dureeEstimeeHeures && !(*s.dureeEstimeeHeures >= 0))
        throw ErreurMetier(QStringLiteral("La durée estimée ne peut pas être négative."));
    if (s.dureeEstimeeHeures)
        verifierNombre(*s.dureeEstimeeHeures, QStringLiteral("La durée estimée"), QStringLiteral("taches.duree_estimee_heures"));
    // Counts UTF-8 bytes, not characters: 40000 times "é" is 80000 bytes and is refused, although
    // 40000 plain letters pass.
    if (s.description && s.description->trimmed().toUtf8().size() > 65535)
        throw ErreurMetier(QStringLiteral("Un des champs saisis est trop long."));
    // The label needs fromUtf8 because "Département" has an accent, which QLatin1String would
    // garble; table names are plain ASCII.
    auto ref = [&](const char* table, const std::optional<qint64>& v, const char* libelle) {
        verifierReferenceExiste(cx, QLatin1String(table), v, QString::fromUtf8(libelle));
    };
    // These three tables can be edited by users, so their values are taken through the guard that
    // a deletion also writes: a value cannot vanish between this check and the writing of the
    // task. The references below get an existence check only.
    prendreValeurReferentiel(cx, QStringLiteral("tache_priorites"), s.prioriteId, QStringLiteral("Priorité"));
    prendreValeurReferentiel(cx, QStringLiteral("tache_statuts"), s.statutId, QStringLiteral("Statut"));
    prendreValeurReferentiel(cx, QStringLiteral("tache_difficultes"), s.difficulteId, QStringLiteral("Difficulté"));
    ref("projets", s.projetId, "Projet");
    ref("projet_phases", s.phaseId, "Phase");
    ref("rh_departements", s.departementId, "Département");
    ref("rh_employes", s.responsableId, "Responsable");
    if (s.participants)
        for (qint64 e : *s.participants)
            ref("rh_employes", e, "Participant");
}

// Replaces the whole set: an empty list leaves the task without participants. The list order
// matters, since charger shows participants by the id of their row, that is in order of insertion.
// Employees must have been checked by verifierSaisie beforehand.
void ServiceTaches::remplacerParticipants(ConnexionTransaction& cx, qint64 id, const QList<qint64>& employes)
{
    cx.executer(QStringLiteral("DELETE FROM tache_participants WHERE tache_id = :t"), {{"t", id}});
    for (qint64 e : employes)
        cx.executer(QStringLiteral("INSERT INTO tache_participants (tache_id, employe_id, created_at, updated_at) VALUES (:t, :e, NOW(), NOW())"),
                    {{"t", id}, {"e", e}});
}

qint64 ServiceTaches::creer(const SaisieTache& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("taches.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Checked inside the transaction so that a replay checks again and writes its guards
        // again.
        verifierSaisie(cx, s);
        QVariantMap p = s.versParametres();
        p.insert("u", u.id);
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO taches (titre, description, projet_id, phase_id, departement_id, "
                                                     "responsable_id, priorite_id, difficulte_id, statut_id, date_debut, date_echeance, "
                                                     "duree_estimee_heures, cree_par_id, created_at, updated_at) VALUES (:titre, "
                                                     ":description, :projet, :phase, :dep, :resp, :prio, :diff, :st, :deb, :ech, :duree, "
                                                     ":u, NOW(), NOW())"),
                                      p)
                              .dernierIdInsere;
        // A new task has no participants to remove, so an absent list and an empty one come to the
        // same thing here, unlike in modifier.
        if (s.participants && !s.participants->isEmpty())
            remplacerParticipants(cx, id, *s.participants);
        auditer(cx, QStringLiteral("creation"), u, id, {},
                {{"titre", s.titre.trimmed()}, {"projet_id", parametre(s.projetId)}, {"statut_id", parametre(s.statutId)},
                 {"priorite_id", parametre(s.prioriteId)}, {"responsable_id", parametre(s.responsableId)}});
        return id;
    });
}

QString ServiceTaches::modifier(qint64 id, const SaisieTache& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("taches.manage"));
    // The columns compared in the audit. They must all appear in the SELECT below, which supplies
    // both the before and after images.
    const QStringList cinq{"titre", "statut_id", "priorite_id", "responsable_id", "date_echeance"};
    const QString lecture = QStringLiteral("SELECT titre, statut_id, priorite_id, responsable_id, date_echeance FROM taches "
                                           "WHERE id = :i AND deleted_at IS NULL");
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The row stays locked until the transaction ends, so the before image is exactly what the
        // UPDATE replaces, and a second editor waits.
        const Lignes avant = cx.executer(lecture + QStringLiteral(" FOR UPDATE"), {{"i", id}}).lignes;
        if (avant.isEmpty())
            throw ErreurMetier(tacheIntrouvable);
        verifierSaisie(cx, s);
        QVariantMap p = s.versParametres();
        p.insert("i", id);
        cx.executer(QStringLiteral("UPDATE taches SET titre = :titre, description = :description, projet_id = :projet, phase_id = :phase, "
                                   "departement_id = :dep, responsable_id = :resp, priorite_id = :prio, difficulte_id = :diff, "
                                   "statut_id = :st, date_debut = :deb, date_echeance = :ech, duree_estimee_heures = :duree, "
                                   "updated_at = NOW() WHERE id = :i"),
                    p);
        // Three cases: no list leaves the participants as they are, an empty list removes them
        // all, a filled one replaces them.
        if (s.participants)
            remplacerParticipants(cx, id, *s.participants);
        // The after image is read back instead of taken from the input, so both sides have the
        // form the database stores. first() has a row to return because this transaction holds the
        // lock on it.
        auditer(cx, QStringLiteral("modification"), u, id, carte(avant.first(), cinq),
                carte(cx.executer(lecture, {{"i", id}}).lignes.first(), cinq));
        return QStringLiteral("Tâche mise à jour.");
    });
}

QString ServiceTaches::supprimer(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("taches.manage|taches.supprimer"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The empty callback adds no refusal of its own about rows that depend on the task. The
        // row returned is the before image for the audit.
        const Ligne t = supprimerReference(cx, QStringLiteral("taches"), id, tacheIntrouvable, [](const Ligne&, const Dependances&) {},
                                           Suppression::Douce);
        auditer(cx, QStringLiteral("suppression"), u, id, carte(t, {"titre", "projet_id", "statut_id", "responsable_id"}), {});
        return QStringLiteral("Tâche supprimée.");
    });
}

// The query function is a parameter so that the same rule serves two callers: charger reads
// through base_, while changerStatut reads through its transaction. Only direct prerequisites
// count, and one unfinished is enough: with B finished and C not, the query finds C and the task
// is blocked. A prerequisite without a status is dropped by the inner join and does not block.
bool ServiceTaches::estBloquee(const std::function<Lignes(const QString&, const QVariantMap&)>& requeteur, qint64 id)
{
    // A deleted prerequisite no longer blocks: the detail hides it.
    return !requeteur(QStringLiteral("SELECT 1 FROM tache_dependances d JOIN taches p ON p.id = d.depend_de_tache_id AND "
                                     "p.deleted_at IS NULL JOIN tache_statuts s ON s.id = p.statut_id WHERE d.tache_id = :i "
                                     "AND s.est_final = 0 LIMIT 1"),
                      {{"i", id}})
                .isEmpty();
}

// Locks the task for the rest of the transaction, so concurrent changes to it queue up, and
// returns the row as it was before the change, which callers use for the audit. A deleted task is
// refused as if it did not exist.
Ligne ServiceTaches::verrouiller(ConnexionTransaction& cx, qint64 id)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM taches WHERE id = :i AND deleted_at IS NULL FOR UPDATE"), {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(tacheIntrouvable);
    return l.first();
}

DetailTache ServiceTaches::charger(qint64 id)
{
    exigerDroit(QStringLiteral("taches.view"));
    const QVariantMap p{{"i", id}};
    // The joined labels need aliases because several tables share the names libelle and nom, and
    // t.* already brings the task's own columns.
    const Lignes t = base_.requete(
        QStringLiteral("SELECT t.*, s.libelle AS slib, s.code AS scode, pr.libelle AS plib, df.libelle AS dlib, pj.nom AS pjnom, "
                       "ph.nom AS phnom, dp.nom AS dpnom, %1 AS rnom FROM taches t LEFT JOIN tache_statuts s ON s.id = t.statut_id "
                       "LEFT JOIN tache_priorites pr ON pr.id = t.priorite_id LEFT JOIN tache_difficultes df ON df.id = t.difficulte_id "
                       "LEFT JOIN projets pj ON pj.id = t.projet_id LEFT JOIN projet_phases ph ON ph.id = t.phase_id "
                       "LEFT JOIN rh_departements dp ON dp.id = t.departement_id LEFT JOIN rh_employes e ON e.id = t.responsable_id "
                       "WHERE t.id = :i AND t.deleted_at IS NULL")
            .arg(personneTache("e")),
        p);
    if (t.isEmpty())
        throw ErreurMetier(tacheIntrouvable);
    DetailTache d;
    d.tache = t.first();
    d.participants = base_.requete(QStringLiteral("SELECT e.id, %1 AS nom FROM tache_participants tp JOIN rh_employes e ON e.id = tp.employe_id "
                                                  "WHERE tp.tache_id = :i ORDER BY tp.id")
                                       .arg(personneTache("e")),
                                   p);
    // The LEFT JOIN keeps a comment whose user row no longer exists; unom is then NULL. Latest
    // comments come first.
    d.commentaires = base_.requete(QStringLiteral("SELECT c.*, u.name AS unom FROM tache_commentaires c LEFT JOIN users u ON u.id = c.user_id "
                                                  "WHERE c.tache_id = :i ORDER BY c.id DESC"),
                                   p);
    // Two ids per row: dep_id identifies the link and is what supprimerDependance expects, id is
    // the prerequisite task.
    d.prerequis = base_.requete(QStringLiteral("SELECT d.id AS dep_id, t.id, t.titre, s.libelle AS slib FROM tache_dependances d JOIN taches t "
                                               "ON t.id = d.depend_de_tache_id AND t.deleted_at IS NULL LEFT JOIN tache_statuts s ON "
                                               "s.id = t.statut_id WHERE d.tache_id = :i ORDER BY d.id"),
                                p);
    // The same links read the other way round: the tasks waiting for this one.
    d.dependantes = base_.requete(QStringLiteral("SELECT t.id, t.titre, s.libelle AS slib FROM tache_dependances d JOIN taches t ON "
                                                 "t.id = d.tache_id AND t.deleted_at IS NULL LEFT JOIN tache_statuts s ON s.id = t.statut_id "
                                                 "WHERE d.depend_de_tache_id = :i ORDER BY d.id"),
                                  p);
    d.bloquee = estBloquee([this](const QString& sql, const QVariantMap& v) { return base_.requete(sql, v); }, id);
    return d;
}

// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceTaches::listerEmployes() { return ServiceAnalyseProjet(base_).listerEmployes(); }
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceTaches::listerDepartements() { return ServiceAnalyseProjet(base_).listerDepartements(); }
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceTaches::listerProjets()
{
    return listerChoix(base_, QStringLiteral("SELECT id, nom AS libelle, code FROM projets WHERE deleted_at IS NULL ORDER BY nom"));
}
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceTaches::listerDifficultes()
{
    // Inactive values are only withheld from the choices. prendreValeurReferentiel asks that a
    // value exist, so a task holding one that was since deactivated can still be saved with it.
    return listerChoix(base_, QStringLiteral("SELECT id, libelle, code FROM tache_difficultes WHERE actif = 1 ORDER BY ordre, id"));
}
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceTaches::listerStatuts()
{
    return listerChoix(base_, QStringLiteral("SELECT id, libelle, code FROM tache_statuts WHERE actif = 1 ORDER BY ordre, id"));
}
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceTaches::listerPriorites()
{
    return listerChoix(base_, QStringLiteral("SELECT id, libelle, code FROM tache_priorites WHERE actif = 1 ORDER BY ordre, id"));
}
QList<ChoixProjet> ServiceTaches::listerTachesCandidates(qint64 id)
{
    // The choices of "Ajouter" a dependency, a button of taches.manage.
    exigerDroit(QStringLiteral("taches.manage"));
    QList<ChoixProjet> r;
    // Leaves out the task itself but not the tasks that would close a cycle; ajouterDependance
    // refuses those when chosen.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, titre FROM taches WHERE deleted_at IS NULL AND id <> :i "
                                                       "ORDER BY id DESC LIMIT 500"),
                                        {{"i", id}}))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"titre"), QString()});
    return r;
}

// --- follow-up

QString ServiceTaches::changerStatut(qint64 id, std::optional<qint64> statutId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("taches.manage"));
    if (!statutId)
        throw ErreurMetier(QStringLiteral("Statut introuvable."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The task is locked before the status guard is written, the same order as in modifier;
        // two writers taking them in opposite orders could deadlock.
        const Ligne t = verrouiller(cx, id);
        // Written before the status is read, so that a concurrent deletion of that status
        // conflicts with this change instead of slipping between the read and the UPDATE.
        ecrireGardeValeurReferentiel(cx, QStringLiteral("tache_statuts"), *statutId);
        const Lignes s = cx.executer(QStringLiteral("SELECT code, est_final FROM tache_statuts WHERE id = :i LOCK IN SHARE MODE"),
                                     {{"i", *statutId}})
                             .lignes;
        if (s.isEmpty())
            throw ErreurMetier(QStringLiteral("Statut introuvable."));
        const QString code = s.first().texte(u"code");
        // Returning to "a_faire" is allowed even when blocked; any other status requires the
        // direct prerequisites to be finished.
        if (code != QLatin1String("a_faire")
            && estBloquee([&](const QString& sql, const QVariantMap& v) { return cx.executer(sql, v).lignes; }, id))
            throw ErreurMetier(QStringLiteral("Cette tâche dépend d'une ou plusieurs tâches non terminées : elle ne peut pas être démarrée."));
        // Both conditions count: a final status with another code closes the task without claiming
        // that the work was completed, and its progress is left alone.
        const bool termine = s.first().texte(u"est_final") == QLatin1String("1") && code == QLatin1String("terminee");
        // With termine the statement reads "SET statut_id = :s, progression = 100, updated_at =
        // NOW()"; otherwise progression is not mentioned. Leaving "terminee" later does not lower
        // it again.
        cx.executer(QStringLiteral("UPDATE taches SET statut_id = :s%1, updated_at = NOW() WHERE id = :i")
                        .arg(termine ? QStringLiteral(", progression = 100") : QString()),
                    {{"s", *statutId}, {"i", id}});
        // Read back because the UPDATE may or may not have touched it; the audit gets the actual
        // value in both cases.
        const QString progression =
            cx.executer(QStringLiteral("SELECT progression FROM taches WHERE id = :i"), {{"i", id}}).lignes.first().texte(u"progression");
        auditer(cx, QStringLiteral("changement_statut"), u, id, {{"statut_id", t.texte(u"statut_id")}},
                {{"statut_id", *statutId}, {"progression", progression}});
        return QStringLiteral("Statut mis à jour.");
    });
}

QString ServiceTaches::changerProgression(qint64 id, int progression)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("taches.manage"));
    // Both bounds are accepted. Reaching 100 does not change the status: the link works only from
    // "terminee" to 100.
    if (progression < 0 || progression > 100)
        throw ErreurMetier(QStringLiteral("La progression doit être comprise entre 0 et 100."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne t = verrouiller(cx, id);
        cx.executer(QStringLiteral("UPDATE taches SET progression = :p, updated_at = NOW() WHERE id = :i"), {{"p", progression}, {"i", id}});
        auditer(cx, QStringLiteral("changement_progression"), u, id, {{"progression", t.texte(u"progression")}},
                {{"progression", progression}});
        return QStringLiteral("Progression mise à jour.");
    });
}

QString ServiceTaches::ajouterTemps(qint64 id, double heures)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("taches.manage"));
    // The negated form also refuses NaN. The lower bound matches the two decimals sent below:
    // 0.004 would become "0.00" and add nothing.
    if (!(heures >= 0.01 && heures <= 1000))
        throw ErreurMetier(QStringLiteral("Les heures doivent être comprises entre 0,01 et 1000."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne t = verrouiller(cx, id);
        // The sum is made by the database on the locked row, so two entries of 2 and 3 hours add
        // up to 5 and neither is lost. Without COALESCE the first entry would stay NULL, since
        // NULL plus a number is NULL.
        cx.executer(QStringLiteral("UPDATE taches SET duree_reelle_heures = COALESCE(duree_reelle_heures, 0) + :h, updated_at = NOW() "
                                   "WHERE id = :i"),
                    {{"h", QString::number(heures, 'f', 2)}, {"i", id}});
        // The new total was computed in SQL, so it has to be read back for the audit.
        const QString total = cx.executer(QStringLiteral("SELECT duree_reelle_heures FROM taches WHERE id = :i"), {{"i", id}})
                                  .lignes.first()
                                  .texte(u"duree_reelle_heures");
        // A null before value tells a first entry of hours from a total that was already 0.
        auditer(cx, QStringLiteral("temps_ajoute"), u, id, {{"duree_reelle_heures", t.valeur(u"duree_reelle_heures") ? QVariant(t.texte(u"duree_reelle_heures")) : QVariant()}},
                {{"heures", heures}, {"duree_reelle_heures", total}});
        return QStringLiteral("Temps ajouté.");
    });
}

QString ServiceTaches::ajouterDependance(qint64 id, std::optional<qint64> dependDe)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("taches.manage"));
    if (!dependDe)
        throw ErreurMetier(QStringLiteral("Tâche de dépendance introuvable."));
    if (*dependDe == id)
        throw ErreurMetier(QStringLiteral("Une tâche ne peut pas dépendre d'elle-même."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Additions one at a time, on every node: A→B and B→A from two workstations cannot both pass the cycle test.
        ecrireGarde(cx, QStringLiteral("tache_dependances"), QStringLiteral("toutes"));
        // Taken after the general guard, and before the prerequisite is examined; it also refuses
        // a deleted task.
        verrouiller(cx, id);
        // The share lock keeps the prerequisite from being deleted before the link is committed.
        if (cx.executer(QStringLiteral("SELECT 1 FROM taches WHERE id = :i AND deleted_at IS NULL LOCK IN SHARE MODE"), {{"i", *dependDe}})
                .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Tâche de dépendance introuvable."));
        // A cycle when the task is already a prerequisite, directly or not, of its new prerequisite.
        QSet<qint64> vus{*dependDe};
        // Queue of tasks whose prerequisites remain to be read. To make 1 depend on 2 when 2
        // depends on 3 and 3 on 1: reading 2 queues 3, reading 3 finds 1, the task itself, and the
        // link is refused. Links through deleted tasks are followed as well.
        QList<qint64> file{*dependDe};
        while (!file.isEmpty()) {
            const qint64 t = file.takeFirst();
            for (const Ligne& l : cx.executer(QStringLiteral("SELECT depend_de_tache_id AS p FROM tache_dependances WHERE tache_id = :t"),
                                              {{"t", t}})
                                      .lignes) {
                const qint64 p = lireEntier(l.valeur(u"p"));
                if (p == id)
                    throw ErreurMetier(QStringLiteral("Cette dépendance créerait un cycle entre les tâches."));
                // A task reached by two paths is queued once, which avoids repeated queries and
                // guarantees that the loop ends even if the stored links already contain a cycle.
                if (!vus.contains(p)) {
                    vus.insert(p);
                    file.append(p);
                }
            }
        }
        // IGNORE skips a row that clashes with a unique key instead of raising an error.
        cx.executer(QStringLiteral("INSERT IGNORE INTO tache_dependances (tache_id, depend_de_tache_id, created_at, updated_at) "
                                   "VALUES (:t, :d, NOW(), NOW())"),
                    {{"t", id}, {"d", *dependDe}});
        auditer(cx, QStringLiteral("dependance_ajoutee"), u, id, {}, {{"depend_de_tache_id", *dependDe}});
        return QStringLiteral("Dépendance ajoutée.");
    });
}

// Takes the id of the link, not of a task. The general guard of ajouterDependance is not needed,
// since removing a link cannot create a cycle.
QString ServiceTaches::supprimerDependance(qint64 dependanceId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("taches.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Read before the DELETE because the audit is filed under the dependent task, known only
        // from this row. The lock makes a second simultaneous removal wait, then find nothing and
        // be refused.
        const Lignes l = cx.executer(QStringLiteral("SELECT tache_id, depend_de_tache_id FROM tache_dependances WHERE id = :i FOR UPDATE"),
                                     {{"i", dependanceId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Dépendance introuvable."));
        cx.executer(QStringLiteral("DELETE FROM tache_dependances WHERE id = :i"), {{"i", dependanceId}});
        auditer(cx, QStringLiteral("dependance_supprimee"), u, lireEntier(l.first().valeur(u"tache_id")),
                {{"depend_de_tache_id", l.first().texte(u"depend_de_tache_id")}}, {});
        return QStringLiteral("Dépendance supprimée.");
    });
}

QString ServiceTaches::ajouterCommentaire(qint64 id, const QString& commentaire)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("taches.manage"));
    if (commentaire.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le commentaire est requis."));
    verifierLongueur(commentaire, 1000, QStringLiteral("Le commentaire est trop long (1000 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Called for its lock and its refusal: no comment can be attached to a deleted task, nor
        // can the task be deleted before the comment is committed.
        verrouiller(cx, id);
        const qint64 c = cx.executer(QStringLiteral("INSERT INTO tache_commentaires (tache_id, user_id, commentaire, created_at, updated_at) "
                                                    "VALUES (:t, :u, :c, NOW(), NOW())"),
                                     {{"t", id}, {"u", u.id}, {"c", commentaire.trimmed()}})
                             .dernierIdInsere;
        // The audit keeps the comment's id, not its text.
        auditer(cx, QStringLiteral("commentaire_ajoute"), u, id, {}, {{"commentaire_id", c}});
        return QStringLiteral("Commentaire ajouté.");
    });
}
