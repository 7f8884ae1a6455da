/*
 * Keeps the session_journaux rows, searches them and audit_logs for the viewer screens, and turns
 * stored audit values into text. Two free functions frame a login: the opening one inserts a row
 * and returns its id, the closing one takes that id back. Both swallow their exceptions, so a
 * journal failure cannot stop a login or a logout. The ServiceJournal methods let errors reach the
 * caller and check the right first, except lireReglages, which the opening also calls before any
 * session exists. Automatic and manual purges share the same day floor and the same DELETE.
 */
#include "core/donnees/service_journal.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/json_ordonne.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <limits>

namespace {

const QString droitJournaux = QStringLiteral("audit.view");

// Floors the period at 1 day: 30 stays 30, while 0 or a negative number gives 1. With 0 the
// purge's limit would be NOW() itself, and it would delete nearly the whole journal.
int joursDePurge(const ReglagesJournalSession& r)
{
    return r.purgeApresJours > 0 ? r.purgeApresJours : 1;
}

// The limit is a moment, not a calendar day: with 30 days, a purge on 31 March at 10:00 deletes
// the logins before 1 March 10:00. Only the login time counts, so a row that was never closed goes
// too.
qint64 purger(BaseDonnees& base, int jours)
{
    return base.executer(QStringLiteral("DELETE FROM session_journaux WHERE connecte_a < DATE_SUB(NOW(), INTERVAL :d DAY)"),
                         {{QStringLiteral("d"), jours}});
}

// Cuts a date-time to the second: "2024-05-03 14:07:09.123456" becomes "2024-05-03 14:07:09". A
// shorter text stays whole, and no value gives an empty string.
QString debut19(const std::optional<QString>& texte)
{
    return texte ? texte->left(19) : QString();
}

} // namespace

// ---------------------------------------------------------------- session journal

qint64 ouvrirJournalSession(BaseDonnees& base, qint64 compteConnecte, std::optional<qint64> microsecondes)
{
    // Declared outside the try so that a failure in the settings or the purge still returns the id
    // of the row already written; only a failed insert leaves 0.
    qint64 id = 0;
    try {
        // This moment only feeds session_id; connecte_a comes from the database's NOW(), the same
        // clock that the closing and the purge use.
        const qint64 micro = microsecondes ? *microsecondes
                                           : std::chrono::duration_cast<std::chrono::microseconds>(
                                                 std::chrono::system_clock::now().time_since_epoch()).count();
        // The insert has its own transaction, finished before the settings are read, so an error
        // in the purge cannot undo the new login's row.
        id = base.transaction([&](ConnexionTransaction& c) {
            // objet: le compte que la connexion vient d'ouvrir, avant toute session
            return c.executer(QStringLiteral("INSERT INTO session_journaux (user_id, session_id, connecte_a, ip_address, "
                                             "created_at, updated_at) VALUES (:u, :s, NOW(), :ip, NOW(), NOW())"),
                              {{QStringLiteral("u"), compteConnecte},
                               {QStringLiteral("s"), QStringLiteral("desktop-%1").arg(qint64(micro))},
                               {QStringLiteral("ip"), QVariant()}})
                .dernierIdInsere;
        });
        const ReglagesJournalSession r = ServiceJournal(base).lireReglages();
        if (r.purgeAutomatique)
            purger(base, joursDePurge(r));
    } catch (...) {
    }
    return id;
}

void fermerJournalSession(BaseDonnees& base, qint64 idJournal)
{
    // 0 is what the opening returns when it wrote nothing, so there is no row to close.
    if (idJournal <= 0)
        return;
    try {
        // The IS NULL condition makes a second close change nothing, which keeps the first logout
        // time. ABS keeps the duration positive if the server's clock was set back during the
        // session.
        base.executer(QStringLiteral("UPDATE session_journaux SET deconnecte_a = NOW(), "
                                     "duree_secondes = ABS(TIMESTAMPDIFF(SECOND, connecte_a, NOW())), updated_at = NOW() "
                                     "WHERE id = :id AND deconnecte_a IS NULL"),
                      {{QStringLiteral("id"), idJournal}});
    } catch (...) {
    }
}

// ---------------------------------------------------------------- ServiceJournal

ResultatRechercheAudit ServiceJournal::rechercherAudit(const FiltresAudit& f)
{
    exigerDroit(droitJournaux);
    // Each condition is added together with the value of its placeholder, so the SQL text holds
    // fixed fragments only and what the user typed is always bound. With no filter the WHERE
    // disappears altogether.
    QStringList conditions;
    QVariantMap p;
    if (!f.module.isEmpty()) {
        conditions << QStringLiteral("a.module = :m");
        p.insert(QStringLiteral("m"), f.module);
    }
    if (!f.action.isEmpty()) {
        conditions << QStringLiteral("a.action = :a");
        p.insert(QStringLiteral("a"), f.action);
    }
    if (f.idUtilisateur) {
        conditions << QStringLiteral("a.user_id = :u");
        p.insert(QStringLiteral("u"), *f.idUtilisateur);
    }
    if (!f.premierJour.isEmpty()) {
        conditions << QStringLiteral("DATE(a.created_at) >= :d1");
        p.insert(QStringLiteral("d1"), f.premierJour);
    }
    // DATE() drops the time, which keeps the last day whole: with 2024-05-03, a row of 23:59:59
    // that day still matches, where a bare created_at would be compared with midnight.
    if (!f.dernierJour.isEmpty()) {
        conditions << QStringLiteral("DATE(a.created_at) <= :d2");
        p.insert(QStringLiteral("d2"), f.dernierJour);
    }
    // MySQL refuses a negative LIMIT, so it becomes 0: no entries, but the choice lists below are
    // still filled.
    p.insert(QStringLiteral("limite"), qMax(0, f.limite));
    // The LEFT JOIN keeps the audit rows whose user is not set or no longer exists.
    const QString sql = QStringLiteral("SELECT a.*, u.name AS utilisateur FROM audit_logs a LEFT JOIN users u ON u.id = a.user_id ")
        + (conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")))
        + QStringLiteral(" ORDER BY a.id DESC LIMIT :limite");

    ResultatRechercheAudit r;
    for (const Ligne& l : base_.requete(sql, p)) {
        r.entrees << EntreeAudit{debut19(l.valeur(u"created_at")), l.texte(u"module"), l.texte(u"action"),
                                 libelleSujetAudit(l), l.texte(u"utilisateur"), l.texte(u"motif"),
                                 formaterValeursAudit(l.valeur(u"donnees_avant")),
                                 formaterValeursAudit(l.valeur(u"donnees_apres"))};
    }
    // The choices come from the whole tables, not from the filtered rows, so a narrow search does
    // not remove the other values from the filters.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT DISTINCT module FROM audit_logs WHERE module IS NOT NULL ORDER BY module")))
        r.modules << l.texte(u"module");
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT DISTINCT action FROM audit_logs WHERE action IS NOT NULL ORDER BY action")))
        r.actions << l.texte(u"action");
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, name FROM users ORDER BY name")))
        r.utilisateurs << PaireIdLibelle{lireEntier(l.valeur(u"id")), l.texte(u"name")};
    return r;
}

QList<EntreeJournalSession> ServiceJournal::rechercherSessions(const QString& premierJour, const QString& dernierJour,
                                                               std::optional<qint64> compteId)
{
    exigerDroit(droitJournaux);
    QStringList conditions;
    QVariantMap p;
    if (compteId) {
        conditions << QStringLiteral("j.user_id = :u");
        p.insert(QStringLiteral("u"), *compteId);
    }
    if (!premierJour.isEmpty()) {
        conditions << QStringLiteral("DATE(j.connecte_a) >= :d1");
        p.insert(QStringLiteral("d1"), premierJour);
    }
    if (!dernierJour.isEmpty()) {
        conditions << QStringLiteral("DATE(j.connecte_a) <= :d2");
        p.insert(QStringLiteral("d2"), dernierJour);
    }
    // Beyond 1000 matches the oldest logins are left out, since the order is newest first.
    const QString sql = QStringLiteral("SELECT j.*, u.name AS utilisateur FROM session_journaux j LEFT JOIN users u ON u.id = j.user_id ")
        + (conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")))
        + QStringLiteral(" ORDER BY j.id DESC LIMIT 1000");
    QList<EntreeJournalSession> r;
    for (const Ligne& l : base_.requete(sql, p)) {
        EntreeJournalSession e;
        e.utilisateur = l.texte(u"utilisateur");
        e.connecteA = debut19(l.valeur(u"connecte_a"));
        // Both optional fields stay unset for a session that was not closed, so the screen can
        // tell it from one that lasted 0 seconds.
        if (!l.estNul(u"deconnecte_a"))
            e.deconnecteA = debut19(l.valeur(u"deconnecte_a"));
        if (!l.estNul(u"duree_secondes"))
            e.dureeSecondes = lireEntier(l.valeur(u"duree_secondes"));
        r << e;
    }
    return r;
}

ReglagesJournalSession ServiceJournal::lireReglages()
{
    const QString sql = QStringLiteral("SELECT purge_automatique, purge_apres_jours FROM session_journal_settings ORDER BY id LIMIT 1");
    Lignes l = base_.requete(sql);
    if (l.isEmpty()) {
        // Only the timestamps are given, then the row is read again, because the defaults are
        // known to the database and not to this code.
        base_.executer(QStringLiteral("INSERT INTO session_journal_settings (created_at, updated_at) VALUES (NOW(), NOW())"));
        l = base_.requete(sql);
    }
    ReglagesJournalSession r;
    if (!l.isEmpty()) {
        r.purgeAutomatique = l.first().texte(u"purge_automatique") == QLatin1String("1");
        const qint64 j = lireEntier(l.first().valeur(u"purge_apres_jours"));
        // Clamped before the cast: 3000000000 becomes 2147483647. A plain cast would wrap to a
        // negative number, which joursDePurge would turn into 1 day.
        r.purgeApresJours = int(std::clamp<qint64>(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return r;
}

QString ServiceJournal::enregistrerReglages(bool purgeAutomatique, std::optional<qint64> jours)
{
    exigerDroit(droitJournaux);
    if (!jours || *jours < 1 || *jours > 3650)
        throw ErreurMetier(QStringLiteral("Le nombre de jours doit être un entier compris entre 1 et 3650."));
    // Called for its side effect: it creates the settings row when there is none, without which
    // the UPDATE would match nothing and the settings would be lost.
    lireReglages();
    base_.executer(QStringLiteral("UPDATE session_journal_settings SET purge_automatique = :a, purge_apres_jours = :j, updated_at = NOW()"),
                   {{QStringLiteral("a"), purgeAutomatique}, {QStringLiteral("j"), *jours}});
    return QStringLiteral("Réglages du journal session enregistrés.");
}

QString ServiceJournal::purgerJournalSession()
{
    exigerDroit(droitJournaux);
    // The manual purge runs even when the automatic one is off. The floored number serves both the
    // DELETE and the message, so the text gives the period really applied.
    const int d = joursDePurge(lireReglages());
    const qint64 n = purger(base_, d);
    return QStringLiteral("Purge effectuée : %1 entrée(s) de plus de %2 jour(s) supprimée(s).").arg(n).arg(d);
}

QString ServiceJournal::viderJournalSession()
{
    exigerDroit(droitJournaux);
    // Rows of sessions still open go too; their later close then finds no row and changes nothing.
    const qint64 n = base_.executer(QStringLiteral("DELETE FROM session_journaux"));
    return QStringLiteral("Journal vidé : %1 entrée(s) supprimée(s).").arg(n);
}

// ---------------------------------------------------------------- formatting

QString formaterCleValeur(const QString& cle, const ValeurJson& valeur)
{
    return cle + QStringLiteral(" : ") + valeur.enTexte();
}

QString formaterValeursAudit(const std::optional<QString>& json)
{
    if (!json || json->isEmpty())
        return QString();
    ValeurJson v;
    try {
        // Only a parse error falls back to the raw text, so an old or free-form value is still
        // shown.
        v = lireJsonOrdonne(QStringView(*json));
    } catch (const ErreurJson&) {
        return *json;
    }
    if (!v.estObjet())
        return v.enTexte();
    QStringList lignes;
    // Keys and values are paired by index: {"nom":"A","prix":5} gives "nom : A" then "prix : 5",
    // one per line.
    for (int i = 0; i < v.taille(); ++i)
        lignes << formaterCleValeur(v.cles().at(i), v.element(i));
    return lignes.join(u'\n');
}

QString libelleSujetAudit(const Ligne& ligne)
{
    static const QRegularExpression separateurs(QStringLiteral("[\\\\/]"));
    // Keeps what follows the last slash or backslash: "App\Models\Vente" with id 12 gives "Vente
    // #12". Splitting an empty text still yields one empty part, so last() always has an element.
    const QString modele = ligne.texte(u"auditable_type").split(separateurs).last();
    if (modele.isEmpty())
        return QString();
    return modele + QStringLiteral(" #") + ligne.texte(u"auditable_id");
}
