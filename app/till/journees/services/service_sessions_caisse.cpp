/*
 * Opens and closes till sessions and works out the cash a drawer should hold. An opening finds or
 * creates the sales day, then confirms a prepared session or inserts a new one. A closing locks
 * the session row, reads its figures in one statement, compares them with the counted cash and
 * stores the gap, all in one transaction. The free functions share the same SQL fragments, so a
 * closing, a report and a later refund apply one rule to a sale's cash. Code that cancels a sale
 * must hold the session first, write its guard next, and only then hand the cash back.
 */
#include "till/journees/services/service_sessions_caisse.h"

#include <stdexcept>

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/numero_document.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/verrous_nommes.h"
#include "core/session/etat_session.h"
#include "core/session/session_remboursement.h"

#include <cmath>

// Only "Fermer" is translated; "Ouvert", "Pas de vente" and unknown values come out as stored.
QString libelleStatutCaisse(const QString& statut)
{
    return statut == QLatin1String("Fermer") ? QStringLiteral("Fermé") : statut;
}

// Feminine forms, because they agree with "journée". Both "Fermer" and the accented "Fermé" count
// as closed here, while the session label above knows only "Fermer".
QString libelleStatutJournee(const QString& statut)
{
    if (statut == QLatin1String("Ouvert"))
        return QStringLiteral("Ouverte");
    return statut == QLatin1String("Fermer") || statut == QLatin1String("Fermé") ? QStringLiteral("Fermée") : statut;
}

QString libelleTypeCaisse(const QString& type)
{
    if (type == QLatin1String("caisse"))
        return QStringLiteral("Standard");
    if (type == QLatin1String("resto"))
        return QStringLiteral("Resto");
    return type == QLatin1String("mobile") ? QStringLiteral("Mobile") : type;
}

namespace {

// Shared by the three ways an opening can lose to another one: the named lock is not obtained, an
// open session is found, or the unique key rejects the insert.
const QString sessionEnCours = QStringLiteral("Ouverture de session déjà en cours.");
const QString dejaFermee = QStringLiteral("Cette session est déjà fermée.");
// The session's validated sales with the cash each took in (e): received less change, never below 0; a cash sale
// that recorded no cash received took its total.
const QString especesDUneVente = QStringLiteral(
    "IF(espece IS NULL AND modePaiement = 'Espece', totalVente, GREATEST(COALESCE(espece, 0) - COALESCE(monnaie, 0), 0))");
// Those cancelled after the closing included: a closed session's figures stay what its closing counted.
const QString especesDesVentes = QStringLiteral(
    "SELECT totalVente, modePaiement, %1 AS e FROM ventes WHERE session_id = :s AND (statut = 'valide' OR annulee_apres_cloture = 1) "
    "AND deleted_at IS NULL")
                                     .arg(especesDUneVente);

// A "resto" till uses one right for opening and closing alike. Every other kind, "mobile"
// included, falls under the session.open and session.close pair.
QString droitSession(const QString& typeCaisse, bool ouverture)
{
    if (typeCaisse == QLatin1String("resto"))
        return QStringLiteral("restaurants.caisse");
    return ouverture ? QStringLiteral("session.open") : QStringLiteral("session.close");
}

// A closed session has one of two statuses, depending on whether anything was counted in it. Code
// that tests for "Fermer" alone would take a "Pas de vente" session for an open one.
bool estFermee(const QString& statut)
{
    return statut == QLatin1String("Fermer") || statut == QLatin1String("Pas de vente");
}

// Per-currency amounts: no screen collects them, so nothing is written.
void enregistrerMontantsDevises(ConnexionTransaction&, qint64, const QString& = QStringLiteral("montant_ouverture")) {}

// The day step: the open day (lowest id), else today's, created. → (day id, warning).
std::pair<qint64, std::optional<QString>> journeeDeLaSession(ConnexionTransaction& cx, const UtilisateurActuel& acteur)
{
    // Taken before the day is looked up, so that two openings which both find no open day do not
    // both create one. Failing to get it is reported to the user as a reason to try again.
    if (!prendreVerrouNomme(cx, verrouJournee))
        throw ErreurMetier(QStringLiteral("Une ouverture est déjà en cours, réessayez."));
    // The row lock keeps the chosen day from being changed by another transaction until this
    // opening commits.
    const Lignes ouverte = cx.executer(QStringLiteral(
        "SELECT id, dateJournee FROM journees WHERE statut = 'Ouvert' ORDER BY id LIMIT 1 FOR UPDATE")).lignes;
    if (ouverte.isEmpty()) {
        // Reached only when no day has the status 'Ouvert', so a row dated today can only be a day
        // that is already closed.
        const Lignes aujourdhui = cx.executer(QStringLiteral(
            "SELECT id, DATE_FORMAT(CURDATE(), '%d/%m/%Y') AS jour FROM journees WHERE dateJournee = CURDATE() LIMIT 1")).lignes;
        if (!aujourdhui.isEmpty())
            throw ErreurMetier(QStringLiteral("La journée du ") + aujourdhui.first().texte(u"jour")
                               + QStringLiteral(" est déjà clôturée."));
        return {creerJournee(cx, acteur), std::nullopt};
    }
    const qint64 id = lireEntier(ouverte.first().valeur(u"id"));
    // Written by the day's closing too: the two conflict on every node.
    ecrireGarde(cx, QStringLiteral("journees"), id);
    // Keeps the part before the first space, so a date stored with a time still compares equal to
    // the server's plain date.
    const QString date = ouverte.first().texte(u"dateJournee").section(u' ', 0, 0);
    const QString serveur = cx.executer(QStringLiteral("SELECT CURDATE() AS d")).lignes.first().texte(u"d");
    // The three parts, year, month and day, are put back in reverse order for the message. A date
    // that does not split in three gives no warning rather than a broken one, and the opening goes
    // on.
    const QStringList p = date.split(u'-');
    if (date != serveur && p.size() == 3)
        return {id, QStringLiteral("Vous travaillez sur la journée du ") + p[2] + u'/' + p[1] + u'/' + p[0]
                        + QStringLiteral(" (non clôturée).")};
    return {id, std::nullopt};
}

// Sums the sale lines of the session by category label. The join keeps only lines whose sale is
// valid and not deleted, and a line whose category is missing or deleted falls under "Non
// catégorisé".
TotauxOrdonnes totauxParCategorie(ConnexionTransaction& cx, qint64 session)
{
    const QString nc = QStringLiteral("Non catégorisé");
    Lignes lignes;
    try {
        lignes = cx.executer(QStringLiteral(
            "SELECT COALESCE(c.libelleCategorie, :nc) AS categorie, SUM(d.totalGeneral) AS total FROM ventedetails d "
            "JOIN ventes v ON v.id = d.vente_id AND v.statut = 'valide' AND v.deleted_at IS NULL "
            "LEFT JOIN categories c ON c.id = d.categorie_id AND c.deleted_at IS NULL WHERE d.session_id = :s "
            "GROUP BY d.categorie_id, c.libelleCategorie"), {{"nc", nc}, {"s", session}}).lignes;
    } catch (const ErreurBaseDonnees& e) {
        // Only a missing table leads to the simpler query; any other database error goes up and
        // ends the closing.
        if (!estTableAbsente(e))
            throw;
        // The catalogue's categories are not installed: every line is uncategorised.
        lignes = cx.executer(QStringLiteral("SELECT :nc AS categorie, SUM(d.totalGeneral) AS total FROM ventedetails d "
                                            "JOIN ventes v ON v.id = d.vente_id AND v.statut = 'valide' AND v.deleted_at IS NULL "
                                            "WHERE d.session_id = :s HAVING COUNT(*) > 0"), {{"nc", nc}, {"s", session}}).lignes;
    }
    TotauxOrdonnes r;
    for (const Ligne& l : lignes) {
        const QString libelle = l.valeur(u"categorie").value_or(nc);
        const double total = lireDecimal(l.valeur(u"total"));
        // SQL groups by category id as well as by label, so one label can come back several times.
        // Two deleted categories with 1200 and 800 both read "Non catégorisé" and are merged here
        // into one entry of 2000. Entries keep the order in which their label first appears.
        auto it = std::find_if(r.begin(), r.end(), [&](const auto& p) { return p.first == libelle; });
        if (it == r.end())
            r.append({libelle, total});
        else
            it->second += total;
    }
    return r;
}

} // namespace

// Each subquery is an aggregate without GROUP BY, so it gives exactly one row even for an empty
// session, and joining them yields a single row that callers may take with first(). Sales and
// payments are matched on session_id, but r and k on session_remboursement_id: a refund weighs on
// the session that handed the cash back, not on the one that made the sale.
QString requeteChiffresSession()
{
    // A receipt or payment whose mode is NULL is neither cash nor otherwise.
    return QStringLiteral(
        "SELECT v.a, v.b, v.c, v.n, p.d, p.e, f.f, f.g, h.h, r.r + rc.r AS r, k.k FROM (SELECT COALESCE(SUM(e), 0) AS a, "
        "COALESCE(SUM(totalVente), 0) AS b, "
        "COALESCE(SUM(IF(modePaiement = 'Credit', totalVente, 0)), 0) AS c, COUNT(*) AS n FROM (%1) x) v, "
        "(SELECT COALESCE(SUM(IF(mode_paiement = 'espece', montant, 0)), 0) AS d, "
        "COALESCE(SUM(IF(mode_paiement != 'espece', montant, 0)), 0) AS e FROM paiements_clients WHERE session_id = :s "
        "AND (statut = 'valide' OR annulee_apres_cloture = 1) AND deleted_at IS NULL) p, "
        "(SELECT COALESCE(SUM(IF(mode_paiement = 'espece', montant, 0)), 0) AS f, "
        "COALESCE(SUM(IF(mode_paiement != 'espece', montant, 0)), 0) AS g FROM paiements_fournisseurs WHERE session_id = :s "
        "AND (statut = 'valide' OR annulee_apres_cloture = 1) AND deleted_at IS NULL) f, "
        "(SELECT COALESCE(SUM(montant), 0) AS h FROM versements WHERE session_id = :s) h, "
        "(SELECT COALESCE(SUM(%2), 0) AS r FROM ventes WHERE session_remboursement_id = :s AND deleted_at IS NULL) r, "
        "(SELECT COALESCE(SUM(montant), 0) AS r FROM paiements_clients WHERE session_remboursement_id = :s AND deleted_at IS NULL) rc, "
        "(SELECT COALESCE(SUM(montant), 0) AS k FROM paiements_fournisseurs WHERE session_remboursement_id = :s "
        "AND deleted_at IS NULL) k")
        .arg(especesDesVentes, especesDUneVente);
}

// With a float of 50000, a = 120000, d = 10000, f = 20000, h = 30000, r = 5000 and k = 2000, the
// drawer should hold 127000. Figures b, c, e and g are left out because they are not cash amounts
// of the drawer.
double especesAttenduesSession(double fond, const Ligne& chiffres)
{
    return fond + lireDecimal(chiffres.valeur(u"a")) + lireDecimal(chiffres.valeur(u"d")) - lireDecimal(chiffres.valeur(u"f"))
           - lireDecimal(chiffres.valeur(u"h")) - lireDecimal(chiffres.valeur(u"r")) + lireDecimal(chiffres.valeur(u"k"));
}

// Each figure is tested by itself and not through their sum: a receipt of 5000 followed by a
// deposit of 5000 leaves the drawer unchanged, yet both are movements and the session must be
// counted.
bool mouvementsEspecesSession(const Ligne& chiffres)
{
    for (const char16_t* c : {u"a", u"d", u"f", u"h", u"r", u"k"})
        if (lireDecimal(chiffres.valeur(c)) != 0.0)
            return true;
    return false;
}

// The share lock lets several changes of one session's sales run together but conflicts with the
// FOR UPDATE a closing takes on the same row. The result is empty when the sale does not exist,
// has no session, or names a session that has no row.
std::optional<qint64> tenirSessionDeLaVente(ConnexionTransaction& cx, qint64 venteId)
{
    const Lignes s = cx.executer(QStringLiteral("SELECT id FROM sessionventes WHERE id = (SELECT session_id FROM ventes WHERE id = "
                                                ":v) LOCK IN SHARE MODE"),
                                 {{"v", venteId}})
                         .lignes;
    return s.isEmpty() ? std::nullopt : std::optional<qint64>(lireEntier(s.first().texte(u"id")));
}

// Takes the value returned by tenirSessionDeLaVente; a sale without a session has no guard to
// write.
void ecrireGardeSessionDeLaVente(ConnexionTransaction& cx, std::optional<qint64> sessionId)
{
    if (sessionId)
        ecrireGarde(cx, QStringLiteral("sessionventes"), *sessionId);
}

// Decides in three steps: no session, nothing to do; session still open, nothing to do; session
// closed, mark the sale and, if it brought in cash, charge a refund to an open session. The sale
// must exist, since its row is read without a check.
void rembourserDepuisSessionOuverte(ConnexionTransaction& cx, const UtilisateurActuel& acteur, qint64 venteId,
                                    std::optional<qint64> sessionVente)
{
    if (!sessionVente)
        return;
    const Ligne v = cx.executer(QStringLiteral("SELECT (SELECT statut FROM sessionventes WHERE id = :s) AS statut, type_caisse, "
                                               "%1 AS e FROM ventes WHERE id = :v").arg(especesDUneVente),
                                {{"s", *sessionVente}, {"v", venteId}})
                        .lignes.first();
    // While the session is open its own closing will simply leave the cancelled sale out of its
    // sums, so a refund recorded here would take the cash off twice.
    if (!estFermee(v.texte(u"statut")))
        return;
    // Its session's lists keep it as its closing counted it.
    cx.executer(QStringLiteral("UPDATE ventes SET annulee_apres_cloture = 1 WHERE id = :v"), {{"v", venteId}});
    // A sale that brought in no cash, such as one on credit, can be cancelled without any open
    // session to refund it.
    if (lireDecimal(v.valeur(u"e")) <= 0)
        return;
    const qint64 session = sessionQuiRembourse(cx, acteur, v.valeur(u"type_caisse").value_or(QStringLiteral("caisse")),
                                               ObjetRemboursement::Vente);
    // This link is what puts the sale's cash into figure r of the refunding session. A sale of
    // 8000 cancelled this way lowers that session's expected cash by 8000, while the closed
    // session keeps its own figures.
    cx.executer(QStringLiteral("UPDATE ventes SET session_remboursement_id = :s WHERE id = :v"), {{"s", session}, {"v", venteId}});
}

// Only the id is mandatory. A float that does not read as an integer becomes 0, and a null lock
// status counts as unlocked.
SessionCaisse SessionCaisse::depuisLigne(const Ligne& l)
{
    SessionCaisse s;
    // Never session 0: a row whose id does not read is an error.
    const std::optional<qint64> id = entierOuNull(l.valeur(u"id"));
    if (!id)
        throw std::runtime_error("identifiant de session illisible : " + l.texte(u"id").toStdString());
    s.id = *id;
    s.numero = l.valeur(u"numero");
    s.fondCaisse = entierOuNull(l.valeur(u"montantTrouveCaisse")).value_or(0);
    s.verrouillee = l.valeur(u"statut_verrouillage") == QStringLiteral("verrouille");
    return s;
}

// Checks the right and the float first, then runs the whole opening as one transaction that can be
// replayed. Everything the transaction depends on is read inside it, so a replay works from fresh
// rows.
ResultatOuvertureSession ServiceSessionsCaisse::ouvrirSession(qint64 fondCaisse, const QString& typeCaisse)
{
    const UtilisateurActuel acteur = exigerDroit(droitSession(typeCaisse, true));
    if (fondCaisse < 0 || fondCaisse > qint64(montantCompteMaximum))
        throw ErreurMetier(QStringLiteral("Montant du fond de caisse invalide."));
    const QString vendeur = QString::number(acteur.id);
    auto ouvrir = [&](ConnexionTransaction& cx) {
        // The day comes before the seller's own lock; every opening takes the two in this order,
        // so two openings cannot each wait for the lock the other holds.
        const auto [journee, avertissement] = journeeDeLaSession(cx, acteur);
        if (!prendreVerrouNomme(cx, nomVerrouSession(acteur, typeCaisse)))
            throw ErreurMetier(sessionEnCours);
        // A session already open for this seller and till (another workstation won).
        if (!cx.executer(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = :v AND type_caisse = :t AND statut = 'Ouvert' "
                                        "AND statutMontantTrouveCaisse = 'confirmer' LIMIT 1"),
                         {{"v", vendeur}, {"t", typeCaisse}}).lignes.isEmpty())
            throw ErreurMetier(sessionEnCours);
        // On the seller's own index: planned on the id's order, it would lock the other sellers' sessions.
        const Lignes preparee = cx.executer(QStringLiteral(
            "SELECT id FROM sessionventes FORCE INDEX (sessionventes_vendeur_statut_index) WHERE vendeur = :v AND statut = "
            "'Ouvert' AND statutMontantTrouveCaisse = 'encours' AND type_caisse = :t ORDER BY id LIMIT 1 FOR UPDATE"),
            {{"v", vendeur}, {"t", typeCaisse}}).lignes;
        // A session prepared in advance is confirmed in place: it keeps the number and the float
        // already in its row, and only its day and its confirmation change.
        if (!preparee.isEmpty()) {
            cx.executer(QStringLiteral("UPDATE sessionventes SET journee_id = :j, statutMontantTrouveCaisse = 'confirmer', "
                                       "updated_at = NOW() WHERE id = :id"),
                        {{"j", journee}, {"id", lireEntier(preparee.first().valeur(u"id"))}});
            return ResultatOuvertureSession{QStringLiteral("La session est ouverte."), avertissement};
        }
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        const QString numero = numeroDocument(cx, codes.codeMagasin, QStringLiteral("SES"), QStringLiteral("sessionventes"));
        const qint64 id = cx.executer(QStringLiteral(
            "INSERT INTO sessionventes (code_societe, code_magasin, numero, journee_id, vendeur, user_id, montantTrouveCaisse, "
            "statutMontantTrouveCaisse, statut, type_caisse, origine, created_at, updated_at) VALUES (:cs, :cm, :num, :j, :v, :u, "
            ":fond, 'confirmer', 'Ouvert', :t, 'web', NOW(), NOW())"),
            {{"cs", codes.codeSociete}, {"cm", codes.codeMagasin}, {"num", numero}, {"j", journee}, {"v", vendeur},
             {"u", acteur.id}, {"fond", fondCaisse}, {"t", typeCaisse}}).dernierIdInsere;
        enregistrerMontantsDevises(cx, id, QStringLiteral("montant_ouverture"));
        return ResultatOuvertureSession{QStringLiteral("La session a été créée avec succès."), avertissement};
    };
    // Makes at most three attempts. A duplicate on the open-session key means the seller already
    // has a session, so retrying would be pointless; a duplicate on another index is retried, and
    // an error that is not a duplicate, or a third failure, goes up.
    for (int essai = 1;; ++essai) {
        try {
            return transactionRejouable(base_, ouvrir);
        } catch (const ErreurBaseDonnees& e) {
            const QString index = indexEnDouble(e);
            if (index == QLatin1String("sessionventes_ouverte_cle_unique"))
                throw ErreurMetier(sessionEnCours);
            // Another server of the cluster created the day or took the number: once
            // replayed, this opening sees its rows.
            if (index.isEmpty() || essai == 3)
                throw;
        }
    }
}

// Checks the amount, runs the closing, and deals with the case where the connection drops during
// the commit. It then reads the session again to tell the user whether this closing was recorded.
ResultatFermetureSession ServiceSessionsCaisse::fermerSession(qint64 sessionId, double montantCompte)
{
    // The right depends on the session's till, read under its lock.
    const UtilisateurActuel acteur = utilisateurActuel();
    // The finite test is needed because NaN compares false with both bounds and would otherwise
    // pass as a valid amount.
    if (!std::isfinite(montantCompte) || montantCompte < 0 || montantCompte > montantCompteMaximum)
        throw ErreurMetier(QStringLiteral("Montant compté invalide."));
    // Filled by fermerSessionUneFois during the attempt and declared outside the try, so that the
    // handler can still compare it with the time stored in the row.
    QString fermeture;
    try {
        return fermerSessionUneFois(acteur, sessionId, montantCompte, fermeture);
    } catch (const ErreurValidationIncertaine& e) {
        return base_.relireIssue<ResultatFermetureSession>(
            e,
            [&](ConnexionUnique& c) -> std::optional<ResultatFermetureSession> {
                const Lignes l = c.executer(QStringLiteral("SELECT statut, dateHeureFermeture, fermerPar FROM sessionventes "
                                                           "WHERE id = :id"),
                                            {{"id", sessionId}}).lignes;
                // A session that is still open shows that the closing did not go through, and the
                // empty result says so.
                if (l.isEmpty() || !estFermee(l.first().texte(u"statut")))
                    return std::nullopt;
                // Closed, but by another closing: this one was not recorded.
                if (l.first().texte(u"dateHeureFermeture") != fermeture || l.first().texte(u"fermerPar") != acteur.nom)
                    throw ErreurMetier(QStringLiteral("La connexion au serveur a été perdue pendant la fermeture : cette "
                                                      "fermeture n'a pas été enregistrée, la session a été fermée par ailleurs. "
                                                      "Son rapport se consulte dans « Sessions de caisse »."));
                // The first field is true here only because no report can be given; it does not
                // mean that the session had no sales.
                return ResultatFermetureSession{true, QStringLiteral("Session fermée. La connexion au serveur a été perdue pendant "
                                                                     "la fermeture, qui est bien enregistrée : son rapport se "
                                                                     "consulte dans « Sessions de caisse »."),
                                                std::nullopt};
            },
            {QStringLiteral("La connexion au serveur a été perdue pendant la fermeture : la session n'a pas été fermée, elle est "
                            "toujours ouverte. Recommencez la fermeture."),
             QStringLiteral("La connexion au serveur a été perdue pendant la fermeture : on ne sait pas si la session a été "
                            "fermée. Vérifiez son statut dans « Sessions de caisse », une fois le serveur joignable, avant de la "
                            "fermer de nouveau.")});
    }
}

// Works under the session's row lock from the first read to the last. Every refusal is thrown
// before the status changes, so a refused closing leaves the session open.
ResultatFermetureSession ServiceSessionsCaisse::fermerSessionUneFois(const UtilisateurActuel& acteur, qint64 sessionId,
                                                                    double montantCompte, QString& fermeture)
{
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locked first: a validation holds the session until it commits, so the sums below count every sale.
        const Lignes l = cx.executer(QStringLiteral("SELECT *, NOW() AS fermeture_lue FROM sessionventes WHERE id = :id FOR UPDATE"),
                                     {{"id", sessionId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Session introuvable."));
        const Ligne& row = l.first();
        // Set again on each replay, so it holds the time of the last attempt. The same text is
        // later written to the row, where a second NOW() could differ by a second and make the
        // closing unrecognisable.
        fermeture = row.texte(u"fermeture_lue");
        const QString typeCaisse = row.valeur(u"type_caisse").value_or(QStringLiteral("caisse"));
        if (!aLeDroit(acteur, droitSession(typeCaisse, false)))
            refuserDroit();
        if (estFermee(row.texte(u"statut")))
            throw ErreurMetier(dejaFermee);
        // Written by every sale validated in the session: one validated on another node conflicts with this closing.
        ecrireGarde(cx, QStringLiteral("sessionventes"), sessionId);
        // Looks for any locked, confirmed open session of this seller on this kind of till, so
        // another such session blocks the closing too.
        if (!cx.executer(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = :v AND type_caisse = :t AND statut = 'Ouvert' "
                                        "AND statutMontantTrouveCaisse = 'confirmer' AND statut_verrouillage = 'verrouille' LIMIT 1"),
                         {{"v", row.texte(u"vendeur")}, {"t", typeCaisse}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Session verrouillée : déverrouillez-la avant cette action."));
        const qint64 fond = entierOuNull(row.valeur(u"montantTrouveCaisse")).value_or(0);
        // The figures in one statement: one state of the sales, receipts and deposits, whatever writes them. What a
        // sale did not take in cash is its other modes' part, so that turnover = cash + other modes.
        const Ligne sommes = cx.executer(requeteChiffresSession(), {{"s", sessionId}}).lignes.first();
        const double especesNettes = lireDecimal(sommes.valeur(u"a"));
        const double chiffreAffaires = lireDecimal(sommes.valeur(u"b"));
        // With a turnover of 150000 of which 120000 was cash, 30000 came in by other modes, credit
        // included.
        const double horsEspeces = chiffreAffaires - especesNettes;
        // Pending sales are searched by seller and till kind rather than by session, so one left
        // unfinished blocks the closing whichever session it belongs to.
        const Lignes attente = cx.executer(QStringLiteral(
            "SELECT COUNT(*) AS n FROM ventes WHERE user_id = :u AND type_caisse = :t AND statut IN ('attente', 'encours') "
            "AND deleted_at IS NULL"), {{"u", entierOuNull(row.valeur(u"vendeur")).value_or(0)}, {"t", typeCaisse}}).lignes;
        if (!attente.isEmpty() && lireEntier(attente.first().valeur(u"n")) > 0)
            throw ErreurMetier(QStringLiteral("Des ventes non validées (en attente ou en cours) empêchent la fermeture."));

        // 'Pas de vente' only when the drawer saw nothing: any cash movement is counted and its gap kept.
        if (chiffreAffaires == 0.0 && !mouvementsEspecesSession(sommes)) {
            cx.executer(QStringLiteral("UPDATE sessionventes SET statut = 'Pas de vente', fermerPar = :p, dateHeureFermeture = :f, "
                                       "statut_verrouillage = 'deverrouille', updated_at = NOW() WHERE id = :id"),
                        {{"p", acteur.nom}, {"f", fermeture}, {"id", sessionId}});
            return ResultatFermetureSession{true, QStringLiteral("Session fermée : aucune vente enregistrée."), std::nullopt};
        }
        // From here on the session is really counted, even without a sale. With a float of 50000
        // and a single deposit of 20000, turnover is 0 but the expected cash is 30000 and the gap
        // is measured against it.
        RapportFermetureSession r;
        r.sessionId = sessionId;
        r.numero = row.valeur(u"numero");
        r.chiffreAffaires = chiffreAffaires;
        r.especesNettes = especesNettes;
        r.ventesHorsEspeces = horsEspeces;
        r.ventesCredit = lireDecimal(sommes.valeur(u"c"));
        r.fondCaisse = fond;
        r.creancesEspeces = lireDecimal(sommes.valeur(u"d"));
        r.fournisseursEspeces = lireDecimal(sommes.valeur(u"f"));
        r.versements = lireDecimal(sommes.valeur(u"h"));
        r.remboursements = lireDecimal(sommes.valeur(u"r"));
        r.retoursFournisseurs = lireDecimal(sommes.valeur(u"k"));
        // The expected cash of the cash book's summary, whatever else the drawer saw during the session.
        r.especesAttendues = especesAttenduesSession(double(fond), sommes);
        r.montantDeclare = montantCompte;
        // Negative when cash is short: 126500 counted for 127000 expected gives -500. A surplus is
        // positive.
        r.ecart = montantCompte - r.especesAttendues;
        // The row receives amounts rounded to whole units while the report keeps the exact ones,
        // so the two may differ by a fraction.
        cx.executer(QStringLiteral("UPDATE sessionventes SET montantDeclare = :md, chiffreAffaire = :ca, ecart = :ec, "
                                   "dateHeureFermeture = :f, fermerPar = :p, statut = 'Fermer', statut_verrouillage = 'deverrouille', "
                                   "updated_at = NOW() WHERE id = :id"),
                    {{"md", arrondir(montantCompte, 0)}, {"ca", arrondir(chiffreAffaires, 0)}, {"ec", arrondir(r.ecart, 0)},
                     {"f", fermeture}, {"p", acteur.nom}, {"id", sessionId}});
        enregistrerMontantsDevises(cx, sessionId, QStringLiteral("montant_fermeture"));
        r.totauxParCategorie = totauxParCategorie(cx, sessionId);
        // A mixed payment's cash under cash, the rest under its mode (a desk sale paid cash and by card keeps the mode
        // "Espece": its rest is electronic): the cash line is the cash counted in.
        for (const Ligne& m : cx.executer(QStringLiteral("SELECT modePaiement, SUM(t) AS total FROM (SELECT 'Espece' AS modePaiement, e "
                                                         "AS t FROM (%1) x UNION ALL SELECT IF(modePaiement = 'Espece', 'Electronique', "
                                                         "modePaiement), totalVente - e FROM (%1) y) m "
                                                         "GROUP BY modePaiement HAVING SUM(t) <> 0 ORDER BY modePaiement")
                                              .arg(especesDesVentes),
                                          {{"s", sessionId}}).lignes)
            r.totauxParMode.append({m.texte(u"modePaiement"), lireDecimal(m.valeur(u"total"))});
        r.nombreVentes = lireEntier(sommes.valeur(u"n"));
        const Lignes u = cx.executer(QStringLiteral("SELECT name FROM users WHERE id = :u"),
                                     {{"u", entierOuNull(row.valeur(u"user_id")).value_or(0)}}).lignes;
        r.vendeur = u.isEmpty() ? QString() : u.first().texte(u"name");
        // Read back after the update, so both times on the ticket have the form in which the
        // database stores them.
        const Lignes t = cx.executer(QStringLiteral("SELECT created_at, dateHeureFermeture FROM sessionventes WHERE id = :id"),
                                     {{"id", sessionId}}).lignes;
        r.ouverture = t.first().texte(u"created_at");
        r.fermeture = t.first().texte(u"dateHeureFermeture");
        return ResultatFermetureSession{false, QStringLiteral("Session fermée."), r};
    });
}

// A session that is prepared but not yet confirmed is not returned; it becomes visible here once
// ouvrirSession has confirmed it.
std::optional<SessionCaisse> ServiceSessionsCaisse::sessionOuverte()
{
    const auto [sql, p] = requeteSessionOuverte(utilisateurActuel());
    const Lignes l = base_.requete(sql, p);
    if (l.isEmpty())
        return std::nullopt;
    return SessionCaisse::depuisLigne(l.first());
}

// Returns the text and its parameters without running them. The seller's id is passed as text, the
// form in which ouvrirSession writes it, and the lowest id wins if several rows match.
std::pair<QString, QVariantMap> ServiceSessionsCaisse::requeteSessionOuverte(const UtilisateurActuel& vendeur)
{
    return {QStringLiteral("SELECT * FROM sessionventes WHERE vendeur = :v AND type_caisse = :t AND statut = 'Ouvert' "
                           "AND statutMontantTrouveCaisse = 'confirmer' ORDER BY id LIMIT 1"),
            {{"v", QString::number(vendeur.id)}, {"t", QStringLiteral("caisse")}}};
}

