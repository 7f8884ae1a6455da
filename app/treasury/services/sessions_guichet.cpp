// Counter sessions, closing points and the manual cash operations.

#include "treasury/services/service_tresorerie.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/mouvements_tresorerie.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

namespace {

// The one right used throughout this file. Counter methods pass its result to
// verifierResponsableGuichet as a flag, while the bank and initialisation methods demand it
// outright. Joined to another right with "|", it forms a list of alternatives, as in
// enregistrerOperationGuichet.
const QString droitGererGuichets = QStringLiteral("tresorerie_generale.gerer");
const QString modeleSession = QStringLiteral("App\\Models\\SessionGuichet");

// An absent value becomes an empty QVariant and not 0, so a session opened without a count stays
// distinct from one whose drawer was counted at 0.00.
QVariant ouSession(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant ouSession(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }

} // namespace

// Takes the row lock that serialises work on one counter. The methods here lock the counter first
// and its session second; keep that order in new code, since the reverse order could deadlock with
// them. The lock lasts until the transaction ends, and locking the row again in the same
// transaction does not block.
Ligne ServiceTresorerie::guichetVerrouille(ConnexionTransaction& cx, qint64 guichetId)
{
    // FOR UPDATE reads the latest committed row and not the transaction's snapshot, so
    // solde_actuel and statut are current and cannot change before commit.
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM guichets WHERE id = :id FOR UPDATE"), {{"id", guichetId}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Guichet introuvable."));
    return l.first();
}

// Returns the ten newest sessions, whatever their status. The id breaks ties between sessions
// opened within the same second, which keeps the order stable.
QList<SessionGuichet> ServiceTresorerie::listerSessionsGuichet(qint64 guichetId)
{
    exigerLectureFonds({guichetId});
    QList<SessionGuichet> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM sessions_guichet WHERE guichet_id = :g ORDER BY "
                                                       "ouverte_le DESC, id DESC LIMIT 10"),
                                        {{"g", guichetId}}))
        r << SessionGuichet::depuisLigne(l);
    return r;
}

// Lists the points awaiting a decision for all counters attached to one safe, latest submission
// first. It reads without locks, so a listed point may already be decided when the user acts;
// validerPointGuichet and rejeterPointGuichet test the status again under lock.
QList<SessionGuichet> ServiceTresorerie::listerPointsEnAttenteCoffre(qint64 coffreId)
{
    // A validator of this safe passes without the general reading right. Anyone else is checked
    // with no counter named, because the list can span several counters.
    if (!estValidateurCoffrePour(coffreId, utilisateurActuel()))
        exigerLectureFonds();
    QList<SessionGuichet> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM sessions_guichet WHERE statut = 'en_attente_validation' "
                                                       "AND guichet_id IN (SELECT id FROM guichets WHERE coffre_fort_id = :c) "
                                                       "ORDER BY soumise_le DESC"),
                                        {{"c", coffreId}}))
        r << SessionGuichet::depuisLigne(l);
    return r;
}

// Opens a session inside the caller's transaction, for both ouvrirSessionGuichet and
// rejeterPointGuichet. The author goes to the audit and the cashier to ouverte_par; they are the
// same person on a normal opening but can differ when a rejected point is reopened. Checking the
// caller's rights is left to those two methods.
qint64 ServiceTresorerie::creerSessionGuichet(ConnexionTransaction& cx, qint64 guichetId, const UtilisateurActuel& auteur,
                                              qint64 caissierId, std::optional<double> compte, std::optional<QString> motif)
{
    const Ligne g = guichetVerrouille(cx, guichetId);
    // The counter's guard, before its sessions are read: two openings on two nodes conflict, whatever the counter's state.
    ecrireGarde(cx, QStringLiteral("guichets"), guichetId);
    // The shared lock makes this read see the latest committed sessions and keeps the rows it
    // finds from changing until commit. A plain read could miss a session committed after the
    // transaction's snapshot was taken.
    if (!cx.executer(QStringLiteral("SELECT id FROM sessions_guichet WHERE guichet_id = :g AND statut = 'ouverte' LOCK IN "
                                    "SHARE MODE"),
                     {{"g", guichetId}})
             .lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Ce guichet a déjà une session ouverte."));
    // A count waiting for its decision is decided first; a new session would strand it.
    if (!cx.executer(QStringLiteral("SELECT id FROM sessions_guichet WHERE guichet_id = :g AND statut = "
                                    "'en_attente_validation' LOCK IN SHARE MODE"),
                     {{"g", guichetId}})
             .lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Ce guichet a un point en attente de validation : une nouvelle session ne peut "
                                          "être ouverte qu'après la décision sur ce point."));
    // The session starts from the book balance, not from the count. With a balance of 500.00 and a
    // count of 498.50, solde_ouverture is 500.00 and ecart_ouverture is -1.50. The balance is not
    // corrected, so soldeTheoriqueSession later starts from 500.00 as well. Without a count the
    // gap stays null, not zero.
    const double ouverture = lireDecimal(g.valeur(u"solde_actuel"));
    const QVariant ecart = compte ? QVariant(arrondirCentimes(*compte - ouverture)) : QVariant();
    const qint64 id = refuserDoublon(QStringLiteral("Ce guichet a déjà une session ouverte."), [&] {
        // objet: le caissier de la session, qui l'a demandée quand un responsable l'approuve
        return cx.executer(QStringLiteral("INSERT INTO sessions_guichet (guichet_id, ouverte_par, ouverte_le, "
                                          "solde_ouverture, solde_compte_ouverture, ecart_ouverture, "
                                          "ecart_ouverture_motif, statut, created_at, updated_at) VALUES (:g, :u, "
                                          "NOW(), :so, :sc, :e, :m, 'ouverte', NOW(), NOW())"),
                           {{"g", guichetId},
                            {"u", caissierId},
                            {"so", ouverture},
                            {"sc", ouSession(compte)},
                            {"e", ecart},
                            {"m", ouSession(motif ? texteFacultatif(*motif) : std::nullopt)}})
            .dernierIdInsere;
    });
    // An already open counter keeps its ouvert_le. This matters after a rejection: submitting a
    // point leaves the counter's status alone, so the replacement session does not restart its
    // opening time.
    if (g.texte(u"statut") != u"ouvert")
        cx.executer(QStringLiteral("UPDATE guichets SET statut = 'ouvert', ouvert_le = NOW(), updated_at = NOW() WHERE id = :id"),
                    {{"id", guichetId}});
    journaliserAudit(cx, QStringLiteral("session_guichet_ouverte"), moduleTresorerie, auteur,
                     {.typeModele = modeleSession,
                      .idModele = id,
                      .apres = {{"solde_ouverture", ouverture}, {"solde_compte_ouverture", ouSession(compte)}, {"ecart_ouverture", ecart}}});
    return id;
}

// The count and the reason are checked before the transaction, so bad input takes no lock. Inside
// it, the responsible person is tested on the locked row, then creerSessionGuichet runs with the
// current user as both author and cashier. A refusal at any point rolls the whole opening back.
QString ServiceTresorerie::ouvrirSessionGuichet(qint64 guichetId, const QString& motif, const QString& compte)
{
    const UtilisateurActuel u = utilisateurActuel();
    const double c = lireMontantSaisi(compte, QStringLiteral("Le montant compté"), 0);
    verifierMotifLong(motif);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Guichet g = Guichet::depuisLigne(guichetVerrouille(cx, guichetId));
        verifierResponsableGuichet(g, u, aLeDroit(u, droitGererGuichets));
        creerSessionGuichet(cx, guichetId, u, u.id, c, motif);
    });
    return QStringLiteral("Session ouverte avec succès.");
}

// Returns the counter's open session, locked. A session in 'en_attente_validation' does not match,
// so once a point is submitted a second submission or a new calculation fails here until someone
// decides on the first.
Ligne ServiceTresorerie::sessionOuverteVerrouillee(ConnexionTransaction& cx, qint64 guichetId)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM sessions_guichet WHERE guichet_id = :g AND statut = 'ouverte' "
                                                "ORDER BY id DESC LIMIT 1 FOR UPDATE"),
                                 {{"g", guichetId}})
                         .lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Ce guichet n'a pas de session ouverte."));
    return l.first();
}

// Computes what the drawer should hold: opening balance plus entries minus exits, over movements
// carrying this session's id. For example, 500.00 opened, 120.00 in and 70.50 out give 549.50.
// Movements of the same counter made outside the session are not included.
double ServiceTresorerie::soldeTheoriqueSession(ConnexionTransaction& cx, qint64 sessionId, double soldeOuverture)
{
    // COALESCE turns the sum of a session without movements into 0, and an aggregate without GROUP
    // BY gives one row even when nothing matches, which is why l.first() needs no test. The
    // locking read takes in movements committed after the snapshot.
    const Lignes l = cx.executer(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN sens = 'entree' THEN montant ELSE 0 END), 0) "
                                                "AS e, COALESCE(SUM(CASE WHEN sens = 'sortie' THEN montant ELSE 0 END), 0) AS s "
                                                "FROM mouvements_tresorerie WHERE session_guichet_id = :s LOCK IN SHARE MODE"),
                                 {{"s", sessionId}})
                         .lignes;
    return arrondirCentimes(soldeOuverture + lireDecimal(l.first().valeur(u"e")) - lireDecimal(l.first().valeur(u"s")));
}

// Holds the closing arithmetic shared by the preview and the submission, so both follow the same
// rules. It writes nothing, but needs an open transaction for its locks. It throws if the counter
// does not exist or has no open session.
PointGuichet ServiceTresorerie::arithmetiquePoint(ConnexionTransaction& cx, qint64 guichetId, double compte, Ligne* session)
{
    // The counter first, then its session: no movement slips between the count and the freeze.
    const Ligne g = guichetVerrouille(cx, guichetId);
    const Ligne s = sessionOuverteVerrouillee(cx, guichetId);
    // Submission needs the locked session row to update it and gets it through this pointer
    // instead of reading it twice; the preview passes nullptr.
    if (session)
        *session = s;
    PointGuichet p;
    p.compte = compte;
    p.theorique = soldeTheoriqueSession(cx, lireEntier(s.valeur(u"id")), lireDecimal(s.valeur(u"solde_ouverture")));
    // A negative gap is missing cash, a positive one a surplus: counting 540.00 against a
    // theoretical 549.50 gives -9.50.
    p.ecart = arrondirCentimes(compte - p.theorique);
    // A counter with no policy is treated as 'retour_integral', which proposes the whole count as
    // the return. Only 'retour_obligatoire' makes that full return binding, and the test for it is
    // in soumettrePointGuichet, not here.
    const QString politique = g.valeur(u"politique_cloture").value_or(QStringLiteral("retour_integral"));
    p.retourObligatoire = politique == u"retour_obligatoire";
    p.montantRetour = compte;
    // With a fixed fund, only the excess goes back: a count of 540.00 with a fund of 200.00
    // proposes 340.00. A count of 150.00 would give -50.00, so max brings it to 0 and the counter
    // keeps everything.
    if (politique == u"fonds_fixe")
        p.montantRetour = std::max(0.0, arrondirCentimes(compte - lireDecimal(g.valeur(u"montant_fonds_fixe"))));
    return p;
}

// Previews a closing point without saving anything. The transaction is there for the row locks of
// arithmetiquePoint, which are released when it ends, so the figures can change before the point
// is actually submitted.
PointGuichet ServiceTresorerie::calculerPointGuichet(qint64 guichetId, const QString& compte)
{
    exigerLectureFonds({guichetId});
    const double c = lireMontantSaisi(compte, QStringLiteral("Le montant compté"), 0);
    return base_.transaction([&](ConnexionTransaction& cx) { return arithmetiquePoint(cx, guichetId, c, nullptr); });
}

// Freezes a count on the open session and hands it to a validator. The figures are computed again
// under lock and not taken from an earlier preview. No money moves here and the counter's own
// status is untouched; both wait for validerPointGuichet.
QString ServiceTresorerie::soumettrePointGuichet(qint64 guichetId, const QString& motif, const QString& retour,
                                                 const QString& compte)
{
    const UtilisateurActuel u = utilisateurActuel();
    const double c = lireMontantSaisi(compte, QStringLiteral("Le montant compté"), 0);
    // A blank return means that none was proposed, which is kept apart from a typed 0. The typed
    // value is what gets stored; montantRetour from arithmetiquePoint is only a proposal and is
    // not used as a default.
    const std::optional<double> r = retour.trimmed().isEmpty()
                                        ? std::nullopt
                                        : std::optional<double>(lireMontantSaisi(retour, QStringLiteral("Le montant de retour"), 0));
    verifierMotifLong(motif);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        Ligne s;
        const PointGuichet p = arithmetiquePoint(cx, guichetId, c, &s);
        // After the counter's row, as every movement of the counter writes it: one made on another node conflicts.
        ecrireGarde(cx, QStringLiteral("guichets"), guichetId);
        // This test comes after the arithmetic and the guard write, but within the same
        // transaction, so a refusal undoes the guard too. The row is read again under the lock
        // already held.
        verifierResponsableGuichet(Guichet::depuisLigne(guichetVerrouille(cx, guichetId)), u, aLeDroit(u, droitGererGuichets));
        // Amounts are compared in centimes because two doubles that print alike may differ in
        // their last bits. With a count of 549.50, this policy refuses a blank return as well as
        // 549.00.
        if (p.retourObligatoire && (!r || centimes(*r) != centimes(c)))
            throw ErreurMetier(QStringLiteral("La politique de ce guichet impose un retour intégral : le montant retourné "
                                              "doit être égal au solde compté."));
        const qint64 sessionId = lireEntier(s.valeur(u"id"));
        // Leaving 'ouverte' is what freezes the session: sessionOuverteVerrouillee no longer finds
        // it, and creerSessionGuichet refuses a new one while it waits.
        cx.executer(QStringLiteral("UPDATE sessions_guichet SET soumise_par = :u, soumise_le = NOW(), "
                                   "solde_theorique_fermeture = :t, solde_compte = :c, ecart = :e, ecart_motif = :m, "
                                   "montant_retour_propose = :r, statut = 'en_attente_validation', updated_at = NOW() WHERE id = :id"),
                    {{"u", u.id}, {"t", p.theorique}, {"c", c}, {"e", p.ecart}, {"m", ouSession(texteFacultatif(motif))}, {"r", ouSession(r)}, {"id", sessionId}});
        journaliserAudit(cx, QStringLiteral("session_guichet_point_soumis"), moduleTresorerie, u,
                         {.typeModele = modeleSession,
                          .idModele = sessionId,
                          .apres = {{"solde_compte", c}, {"ecart", p.ecart}, {"montant_retour_propose", ouSession(r)}}});
    });
    return QStringLiteral("Comptage enregistré, en attente de validation par un responsable habilité.");
}

// Gives a yes or no without locking or throwing for lack of rights. It does not replace the check
// in the decision methods, which call verifierValidateurPoint within their own transaction. For a
// counter that does not exist it answers false, except to a holder of the managing right, who gets
// true before any counter is read.
bool ServiceTresorerie::peutDeciderPoint(qint64 guichetId)
{
    const UtilisateurActuel u = utilisateurActuel();
    if (aLeDroit(u, droitGererGuichets))
        return true;
    const Lignes g = base_.requete(QStringLiteral("SELECT coffre_fort_id FROM guichets WHERE id = :id"), {{"id", guichetId}});
    return !g.isEmpty() && estValidateurCoffrePour(lireEntier(g.first().valeur(u"coffre_fort_id")), u);
}

// Closes a submitted point: the session becomes 'fermee', the proposed return goes to the
// counter's safe and the counter closes, all in one transaction. If the transfer fails, the
// session is still awaiting its decision.
QString ServiceTresorerie::validerPointGuichet(qint64 sessionId)
{
    const UtilisateurActuel u = utilisateurActuel();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // This first read takes no lock and supplies only the counter's id. Locking the session
        // here would reverse the counter-then-session order used at submission and invite a
        // deadlock. The status is judged on the locked read further down.
        const Lignes g = cx.executer(QStringLiteral("SELECT guichet_id FROM sessions_guichet WHERE id = :id"), {{"id", sessionId}}).lignes;
        if (g.isEmpty())
            throw ErreurMetier(QStringLiteral("Session introuvable."));
        const qint64 guichetId = lireEntier(g.first().valeur(u"guichet_id"));
        const Ligne guichet = guichetVerrouille(cx, guichetId);
        const Ligne s = cx.executer(QStringLiteral("SELECT * FROM sessions_guichet WHERE id = :id FOR UPDATE"), {{"id", sessionId}})
                            .lignes.first();
        verifierValidateurPoint(cx, guichetId, u);
        // Two validators may act at once. The second waits for the counter's lock, then reads
        // 'fermee' or 'rejetee' and is refused, so the return is not moved twice.
        if (s.texte(u"statut") != u"en_attente_validation")
            throw ErreurMetier(QStringLiteral("Ce point n'est plus en attente de validation."));
        const double retour = lireDecimal(s.valeur(u"montant_retour_propose"));
        // The status changes before the funds move, so whatever deplacerFonds reads in this
        // transaction shows the session as closed and no longer as pending.
        cx.executer(QStringLiteral("UPDATE sessions_guichet SET fermee_par = :u, fermee_le = NOW(), validee_par = :u, "
                                   "validee_le = NOW(), statut = 'fermee', updated_at = NOW() WHERE id = :id"),
                    {{"u", u.id}, {"id", sessionId}});
        if (retour > 0) {
            // The return was proposed from the counted cash, which can exceed the book balance.
            // With 560.00 proposed and 549.50 on the books, 549.50 moves and the counter ends at
            // zero, not below. A zero balance moves nothing, yet the counter still closes.
            const double montant = std::min(retour, lireDecimal(guichet.valeur(u"solde_actuel")));
            if (montant > 0)
                deplacerFonds(cx, {QStringLiteral("guichet"), guichetId},
                              {QStringLiteral("coffre"), lireEntier(guichet.valeur(u"coffre_fort_id"))},
                              QStringLiteral("transfert_vers_coffre"),
                              QStringLiteral("Retour de clôture — session #") + QString::number(sessionId), montant, u);
        }
        cx.executer(QStringLiteral("UPDATE guichets SET statut = 'ferme', ferme_le = NOW(), updated_at = NOW() WHERE id = :id"),
                    {{"id", guichetId}});
        journaliserAudit(cx, QStringLiteral("session_guichet_point_valide"), moduleTresorerie, u,
                         {.typeModele = modeleSession, .idModele = sessionId, .apres = {{"montant_retour", retour}}});
    });
    return QStringLiteral("Point validé : le retour de fonds a été exécuté et le guichet est fermé.");
}

// Refuses a submitted point and reopens a session in the same transaction, so the cashier can
// count again. It follows the same lock order and status test as validerPointGuichet, and moves no
// money.
QString ServiceTresorerie::rejeterPointGuichet(qint64 sessionId, const QString& motif)
{
    const UtilisateurActuel u = utilisateurActuel();
    const QString m = motif.trimmed();
    // The length is measured after trimming, so spaces cannot make up the five characters, and the
    // trimmed text is what gets stored.
    if (longueur(m) < 5)
        throw ErreurMetier(QStringLiteral("Le motif doit contenir au moins 5 caractères."));
    verifierMotifLong(m);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes g = cx.executer(QStringLiteral("SELECT guichet_id FROM sessions_guichet WHERE id = :id"), {{"id", sessionId}}).lignes;
        if (g.isEmpty())
            throw ErreurMetier(QStringLiteral("Session introuvable."));
        const qint64 guichetId = lireEntier(g.first().valeur(u"guichet_id"));
        guichetVerrouille(cx, guichetId);
        const Ligne s = cx.executer(QStringLiteral("SELECT * FROM sessions_guichet WHERE id = :id FOR UPDATE"), {{"id", sessionId}})
                            .lignes.first();
        verifierValidateurPoint(cx, guichetId, u);
        if (s.texte(u"statut") != u"en_attente_validation")
            throw ErreurMetier(QStringLiteral("Ce point n'est plus en attente de validation."));
        cx.executer(QStringLiteral("UPDATE sessions_guichet SET validee_par = :u, validee_le = NOW(), motif_rejet = :m, "
                                   "statut = 'rejetee', updated_at = NOW() WHERE id = :id"),
                    {{"u", u.id}, {"m", m}, {"id", sessionId}});
        journaliserAudit(cx, QStringLiteral("session_guichet_point_rejete"), moduleTresorerie, u,
                         {.typeModele = modeleSession, .idModele = sessionId, .motif = m});
        // This must follow the status update, since creerSessionGuichet refuses a counter that
        // still has a pending point. The cashier is the person who submitted the rejected count,
        // not the validator. The new session opens at the current balance, which already reflects
        // earlier movements; those keep the old session's id and are not counted a second time.
        creerSessionGuichet(cx, guichetId, u, lireEntier(s.valeur(u"soumise_par")), std::nullopt, std::nullopt);
    });
    return QStringLiteral("Point rejeté : une nouvelle session a été rouverte pour recompter.");
}

// Closes a counter that is marked open but has no session, a state receptionnerTransfert can
// create when it credits a closed counter. No count is taken and no money moves.
QString ServiceTresorerie::fermerGuichetSansSession(qint64 guichetId)
{
    const UtilisateurActuel u = utilisateurActuel();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne g = guichetVerrouille(cx, guichetId);
        verifierResponsableGuichet(Guichet::depuisLigne(g), u, aLeDroit(u, droitGererGuichets));
        // This method only closes. A counter in any other state gets a message pointing to the
        // counted opening, which goes through ouvrirSessionGuichet.
        if (g.texte(u"statut") != u"ouvert")
            throw ErreurMetier(QStringLiteral("L'ouverture d'une session guichet exige désormais de confirmer le montant "
                                              "physiquement compté."));
        // A pending point blocks this route as much as an open session; otherwise the counter
        // could be closed around a count still awaiting its decision.
        if (!cx.executer(QStringLiteral("SELECT id FROM sessions_guichet WHERE guichet_id = :g AND statut IN ('ouverte', "
                                        "'en_attente_validation') LOCK IN SHARE MODE"),
                         {{"g", guichetId}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce guichet a une session ouverte : utilisez l'écran de fermeture (comptage) "
                                              "pour la clôturer."));
        cx.executer(QStringLiteral("UPDATE guichets SET statut = 'ferme', ferme_le = NOW(), updated_at = NOW() WHERE id = :id"),
                    {{"id", guichetId}});
        journaliserAudit(cx, QStringLiteral("guichet_statut_bascule"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\Guichet"), .idModele = guichetId, .apres = {{"statut", "ferme"}}});
    });
    return QStringLiteral("Guichet fermé.");
}

namespace {

// The checks of a manual operation, in their order; the amount read.
double verifierOperation(const QString& sens, const QString& montant, const QString& motif, const QString& piece)
{
    // The value must be one of these two words because it later selects the SQL operator, the
    // movement type and the end of the audit action's name. In appliquerSens, anything other than
    // "entree" would subtract.
    if (sens != u"entree" && sens != u"sortie")
        throw ErreurMetier(QStringLiteral("Le sens est invalide."));
    const double m = lireMontantSaisi(montant, QStringLiteral("Le montant"), 0.01);
    validerMotif(motif);
    verifierLongueur(piece, 255, QStringLiteral("La pièce justificative est trop longue."));
    return m;
}

// The category is optional, so an absent one passes. A given one is checked inside the transaction
// that records the movement.
void verifierCategorie(ConnexionTransaction& cx, std::optional<qint64> categorieId)
{
    if (categorieId)
        exigerReference(cx, QStringLiteral("categories_mouvement_tresorerie"), *categorieId,
                        QStringLiteral("La catégorie sélectionnée est invalide."));
}

// The relative change of the balance, checked first for an exit.
void appliquerSens(ConnexionTransaction& cx, const PorteurTresorerie& p, const QString& sens, double montant)
{
    // Only an exit can exhaust the balance, so an entry skips this test. Callers must already hold
    // the holder's lock; otherwise the balance could drop between the check and the update.
    if (sens == u"sortie")
        verifierSolde(cx, p.table(), p.id, montant);
    // The database does the arithmetic on the stored value, so no balance read earlier is written
    // back. A table name and an operator cannot be bound as parameters, hence arg(); the amount
    // and id are bound.
    cx.executer(QStringLiteral("UPDATE %1 SET solde_actuel = solde_actuel %2 :m WHERE id = :id")
                    .arg(p.table(), sens == u"entree" ? QStringLiteral("+") : QStringLiteral("-")),
                {{"m", montant}, {"id", p.id}});
}

} // namespace

// Records a manual entry or exit at a counter. Text checks come first, outside the transaction;
// then the lock, rights, category, balance, movement and audit follow in one transaction, so a
// failure leaves neither a changed balance without its movement nor the reverse.
QString ServiceTresorerie::enregistrerOperationGuichet(qint64 guichetId, std::optional<qint64> categorieId,
                                                       const QString& montant, const QString& motif, const QString& piece,
                                                       const QString& sens)
{
    const UtilisateurActuel u = utilisateurActuel();
    const double m = verifierOperation(sens, montant, motif, piece);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const PorteurTresorerie p{QStringLiteral("guichet"), guichetId};
        // The responsible test reads the locked counter; anyone else needs a treasury right.
        const Guichet g = Guichet::depuisLigne(guichetVerrouille(cx, guichetId));
        verifierResponsableGuichet(g, u, aLeDroit(u, droitGererGuichets));
        // The person responsible for the counter needs no further right. Others must hold the
        // managing or the operating right, even once verifierResponsableGuichet has let them
        // through.
        if (g.responsableId != u.id && !aLeDroit(u, droitGererGuichets + QStringLiteral("|tresorerie_generale.operer")))
            refuserDroit();
        verifierCategorie(cx, categorieId);
        appliquerSens(cx, p, sens, m);
        ecrireMouvementPorteur(cx, p, motif.trimmed(), sens,
                               sens == u"entree" ? QStringLiteral("operation_entree") : QStringLiteral("operation_sortie"), m,
                               u, categorieId, texteFacultatif(piece));
        journaliserAudit(cx, QStringLiteral("operation_caisse_") + sens, moduleTresorerie, u,
                         {.typeModele = p.modele(), .idModele = guichetId, .apres = {{"montant", m}, {"sens", sens}}, .motif = motif.trimmed()});
    });
    return QStringLiteral("Opération enregistrée avec succès.");
}

// The bank counterpart of enregistrerOperationGuichet. An account has no responsible person to
// test here, so the managing right is required before any input is read. The movement types are
// the bank's own, which keeps these entries apart from counter operations.
QString ServiceTresorerie::enregistrerOperationBancaire(qint64 compteId, std::optional<qint64> categorieId,
                                                        const QString& montant, const QString& motif, const QString& piece,
                                                        const QString& sens)
{
    const UtilisateurActuel u = exigerDroit(droitGererGuichets);
    const double m = verifierOperation(sens, montant, motif, piece);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const PorteurTresorerie p{QStringLiteral("banque"), compteId};
        // The account must be locked before appliquerSens, so the balance tested for an exit is
        // the one that is then reduced.
        verrouillerPorteur(cx, p);
        verifierCategorie(cx, categorieId);
        appliquerSens(cx, p, sens, m);
        ecrireMouvementPorteur(cx, p, motif.trimmed(), sens,
                               sens == u"entree" ? QStringLiteral("operation_entree_bancaire")
                                                 : QStringLiteral("operation_sortie_bancaire"),
                               m, u, categorieId, texteFacultatif(piece));
        journaliserAudit(cx, QStringLiteral("operation_bancaire_") + sens, moduleTresorerie, u,
                         {.typeModele = p.modele(), .idModele = compteId, .apres = {{"montant", m}, {"sens", sens}}, .motif = motif.trimmed()});
    });
    return QStringLiteral("Opération enregistrée avec succès.");
}

// Sets the balance of a safe, a bank account or the central fund to a given figure, and records
// the difference as a movement. It can be run again on a holder that already has a balance.
// Counters are refused before the right is even checked.
QString ServiceTresorerie::initialiserSolde(const PorteurTresorerie& p, const QString& montant, const QString& motif)
{
    if (p.type == u"guichet")
        throw ErreurMetier(QStringLiteral("Un guichet n'a pas d'initialisation."));
    const UtilisateurActuel u = exigerDroit(droitGererGuichets);
    QString type, action, resultat;
    if (p.type == u"coffre") {
        type = QStringLiteral("initialisation_coffre");
        action = QStringLiteral("coffre_initialise");
        resultat = QStringLiteral("Coffre-fort initialisé avec succès.");
    } else if (p.type == u"banque") {
        type = QStringLiteral("initialisation_compte_bancaire");
        action = QStringLiteral("compte_bancaire_initialise");
        resultat = QStringLiteral("Compte bancaire initialisé avec succès.");
    } else {
        // Any type other than a counter, a safe or a bank ends here, so a new kind of holder needs
        // its own branch or it will be recorded as the central fund.
        type = QStringLiteral("initialisation_caisse_centrale");
        action = QStringLiteral("caisse_centrale_initialisee");
        resultat = QStringLiteral("Caisse centrale initialisée avec succès.");
    }
    const double m = lireMontantSaisi(montant, QStringLiteral("Le montant"), 0);
    validerMotif(motif);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerPorteur(cx, p);
        // The movement carries the signed difference, so the journal keeps adding up to the balance.
        const double avant = lireSolde(cx, p.table(), p.id);
        // The sign becomes the direction and the amount stays positive. Going from 1000.00 to
        // 750.00 gives -250.00, written as a 'sortie' of 250.00.
        const double ecart = arrondirCentimes(m - avant);
        // Unlike the operations above, this overwrites the balance. That is correct only because
        // the holder has been locked since before avant was read; otherwise a concurrent movement
        // would be lost.
        cx.executer(QStringLiteral("UPDATE %1 SET solde_actuel = :m, updated_at = NOW() WHERE id = :id").arg(p.table()),
                    {{"m", m}, {"id", p.id}});
        // When the balance already matches, no zero movement is written, but the initialisation is
        // still audited.
        if (centimes(ecart) != 0)
            ecrireMouvementPorteur(cx, p, motif.trimmed(), ecart > 0 ? QStringLiteral("entree") : QStringLiteral("sortie"), type,
                                   std::abs(ecart), u);
        journaliserAudit(cx, action, moduleTresorerie, u,
                         {.typeModele = p.modele(), .idModele = p.id, .avant = {{"solde", avant}}, .apres = {{"montant", m}}, .motif = motif.trimmed()});
    });
    return resultat;
}
