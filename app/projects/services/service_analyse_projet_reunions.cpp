// A project's meetings: planning, minutes, their actions and an action turned into a task.

#include "projects/services/service_analyse_projet.h"

#include "core/donnees/references.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "projects/services/service_referentiel_projet.h"
#include "projects/services/outils_analyse_projet.h"

using namespace analyse_projet;

namespace {
// TEXT holds 65,535 bytes, MEDIUMTEXT 16 MiB: refused whole rather than cut.
void verifierTexteLong(const std::optional<QString>& t, qsizetype octets)
{
    // Counts UTF-8 bytes, not characters, since "é" takes two. The text is trimmed first because
    // texteNul stores it trimmed; an absent text passes.
    if (t && t->trimmed().toUtf8().size() > octets)
        throw ErreurMetier(tropLong);
}
// Checks that the meeting exists and holds its row until the transaction ends, so it cannot be
// deleted while its minutes or an action are being written.
Ligne verrouillerReunion(ConnexionTransaction& cx, qint64 id)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id, projet_id FROM projet_reunions WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Réunion introuvable."));
    return l.first();
}
// An absent text and a blank one become the same empty string, so both are stored alike.
QVariant texteNul(const std::optional<QString>& t) { return texteOuNul(t ? t->trimmed() : QString()); }
} // namespace

QString ServiceAnalyseProjet::planifierReunion(qint64 projetId, const QString& dateHeure, const std::optional<QString>& lieu,
                                               const std::optional<QString>& ordreDuJour,
                                               const std::optional<QString>& participants, const QString& titre)
{
    // The right comes before any check of the input. The user it returns also signs the row
    // (cree_par_id) and the audit entry.
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.reunions.manage"));
    if (titre.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le titre de la réunion est requis."));
    if (longueur(titre) > 255 || longueur(lieu.value_or(QString())) > 255)
        throw ErreurMetier(tropLong);
    verifierTexteLong(participants, 65535);
    verifierTexteLong(ordreDuJour, 65535);
    const QString dh = dateHeure.trimmed();
    // The date ends at the first space and the time starts after the last one, so "2024-03-05
    // 14:30" with two spaces still reads well. A date alone is planned at 00:00.
    const qsizetype premier = dh.indexOf(u' ');
    const QString date = premier < 0 ? dh : dh.left(premier);
    if (!estDateIsoValide(date))
        throw ErreurMetier(QStringLiteral("La date de la réunion est invalide (AAAA-MM-JJ HH:MM)."));
    const QString heure = premier < 0 ? QStringLiteral("00:00") : dh.mid(dh.lastIndexOf(u' ') + 1);
    // Takes 00:00 to 23:59 with optional seconds; "9:30" is refused because the hour needs two
    // digits. Being static, the pattern is built once.
    static const QRegularExpression formatHeure(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?$"));
    if (!formatHeure.match(heure).hasMatch())
        throw ErreurMetier(QStringLiteral("L'heure de la réunion est invalide (HH:MM)."));
    const QString stockee = date + u' ' + heure;
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The project's row is fetched before the insert, and motifProjet draws the audit entry's
        // reason from it.
        const Ligne p = verrouiller(cx, projetId);
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO projet_reunions (projet_id, titre, date_heure, lieu, participants, "
                                                     "ordre_du_jour, cree_par_id, created_at, updated_at) VALUES (:p, :t, :dh, :l, "
                                                     ":pa, :o, :u, NOW(), NOW())"),
                                      {{"p", projetId}, {"t", titre.trimmed()}, {"dh", stockee}, {"l", texteNul(lieu)},
                                       {"pa", texteNul(participants)}, {"o", texteNul(ordreDuJour)}, {"u", u.id}})
                              .dernierIdInsere;
        // Written through the same cx as the insert, so the meeting and its audit entry are
        // committed or rolled back together.
        journaliserAudit(cx, QStringLiteral("reunion_planifiee"), module, u,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetReunion"), .idModele = id,
                          .apres = {{"titre", titre.trimmed()}, {"date_heure", stockee}}, .motif = motifProjet(p)});
        return QStringLiteral("Réunion planifiée.");
    });
}

// Both columns are written at each call: a caller that wants to change the minutes alone must send
// the present decisions again, or they are replaced too.
QString ServiceAnalyseProjet::enregistrerCompteRendu(qint64 reunionId, const std::optional<QString>& compteRendu,
                                                     const std::optional<QString>& decisions)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.reunions.manage"));
    // 16,777,215 is 2^24 - 1, the largest MEDIUMTEXT in bytes. It applies to each text separately.
    verifierTexteLong(compteRendu, 16777215);
    verifierTexteLong(decisions, 16777215);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The returned row is not needed, but the call is: without it an unknown id would update
        // nothing and still leave an audit entry.
        verrouillerReunion(cx, reunionId);
        cx.executer(QStringLiteral("UPDATE projet_reunions SET compte_rendu = :c, decisions = :d, updated_at = NOW() WHERE id = :i"),
                    {{"c", texteNul(compteRendu)}, {"d", texteNul(decisions)}, {"i", reunionId}});
        journaliserAudit(cx, QStringLiteral("reunion_compte_rendu"), module, u,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetReunion"), .idModele = reunionId,
                          .apres = {{"compte_rendu", texteNul(compteRendu)}, {"decisions", texteNul(decisions)}}});
        return QStringLiteral("Compte rendu enregistré.");
    });
}

QString ServiceAnalyseProjet::ajouterActionReunion(qint64 reunionId, const QString& description, std::optional<qint64> responsableId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.reunions.manage"));
    if (description.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("La description de l'action est requise."));
    // convertirActionEnTache later copies this description into the title of a task, so a higher
    // limit here must also suit taches.titre.
    verifierLongueur(description, 255, QStringLiteral("La description de l'action est trop longue (255 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerReunion(cx, reunionId);
        // Checked on the connection that inserts the action, so the check and the write belong to
        // one transaction.
        verifierReferenceExiste(cx, QStringLiteral("rh_employes"), responsableId, QStringLiteral("Responsable"));
        // The status may be missing from the reference table; the action is then added without
        // one. convertirActionEnTache is stricter and refuses when a task's own codes are missing.
        const std::optional<qint64> s =
            prendreValeurReferentielParCode(cx, QStringLiteral("projet_reunion_action_statuts"), QStringLiteral("a_faire"));
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO projet_reunion_actions (reunion_id, description, responsable_id, "
                                                     "statut_id, created_at, updated_at) VALUES (:r, :d, :e, :s, NOW(), NOW())"),
                                      {{"r", reunionId}, {"d", description.trimmed()}, {"e", parametre(responsableId)},
                                       {"s", parametre(s)}})
                              .dernierIdInsere;
        journaliserAudit(cx, QStringLiteral("reunion_action_ajoutee"), module, u,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetReunionAction"), .idModele = id,
                          .apres = {{"description", description.trimmed()}, {"responsable_id", parametre(responsableId)}}});
        return QStringLiteral("Action ajoutée.");
    });
}

// Creates a task from the action's description, project and responsible person, links the action
// to it and returns the new task's id. The project comes from the meeting, since the query takes
// it from projet_reunions.
qint64 ServiceAnalyseProjet::convertirActionEnTache(qint64 actionId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.reunions.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // FOR UPDATE locks the action, and the joined meeting with it. Of two conversions started
        // together, the second waits, then finds tache_id filled and is refused, so an action
        // never yields two tasks.
        const Lignes l = cx.executer(QStringLiteral("SELECT a.*, r.projet_id FROM projet_reunion_actions a JOIN projet_reunions r "
                                                    "ON r.id = a.reunion_id WHERE a.id = :i FOR UPDATE"),
                                     {{"i", actionId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Action introuvable."));
        const Ligne& a = l.first();
        // tache_id, not the status, is the mark of a converted action, because the status may stay
        // unchanged when its code is missing.
        if (!a.estNul(u"tache_id"))
            throw ErreurMetier(QStringLiteral("Cette action a déjà été convertie en tâche."));
        const std::optional<qint64> pr = prendreValeurReferentielParCode(cx, QStringLiteral("tache_priorites"), QStringLiteral("moyenne"));
        const std::optional<qint64> st = prendreValeurReferentielParCode(cx, QStringLiteral("tache_statuts"), QStringLiteral("a_faire"));
        // Both codes are required before anything is inserted. The message names them so that the
        // reference tables can be completed.
        if (!pr || !st)
            throw ErreurMetier(QStringLiteral("Référentiels de tâches incomplets (priorité « moyenne » ou statut « à faire » manquant)."));
        const qint64 tache = cx.executer(QStringLiteral("INSERT INTO taches (titre, projet_id, responsable_id, priorite_id, statut_id, "
                                                        "cree_par_id, created_at, updated_at) VALUES (:t, :p, :r, :pr, :s, :u, NOW(), NOW())"),
                                         {{"t", a.texte(u"description")}, {"p", a.texte(u"projet_id")},
                                          {"r", parametre(a.valeur(u"responsable_id"))}, {"pr", *pr},
                                          {"s", *st}, {"u", u.id}})
                                 .dernierIdInsere;
        // Without a convertie_en_tache code the action keeps its present status; the link to the
        // task is written either way.
        const std::optional<qint64> conv =
            prendreValeurReferentielParCode(cx, QStringLiteral("projet_reunion_action_statuts"), QStringLiteral("convertie_en_tache"));
        cx.executer(QStringLiteral("UPDATE projet_reunion_actions SET tache_id = :t, statut_id = :s, updated_at = NOW() WHERE id = :i"),
                    {{"t", tache}, {"s", conv ? QVariant(*conv) : parametre(a.valeur(u"statut_id"))},
                     {"i", actionId}});
        // The number is filled in by arg before the description is appended, so a "%1" typed in
        // the description stays as it is.
        journaliserAudit(cx, QStringLiteral("reunion_action_convertie_en_tache"), module, u,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetReunionAction"), .idModele = actionId,
                          .apres = {{"tache_id", tache}},
                          .motif = QStringLiteral("Tâche #%1 créée à partir de l'action \"").arg(tache) + a.texte(u"description") + u'"'});
        return tache;
    });
}
