/*
 * Moves money into, out of and between holders (counter, safe, bank account, central cash) and
 * writes a movement row for each balance change. A debit or credit updates solde_actuel first,
 * then ecrireMouvementPorteur reads the new balance back and stores it with the movement. The free
 * functions work on the caller's transaction and leave commit and rollback to it; they check no
 * treasury right, so the caller must. The service methods check rights themselves, list movements,
 * recompute balances from them and cancel single movements.
 */
#include "treasury/services/service_tresorerie.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/mouvements_tresorerie.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

namespace {

const QString droitGererTresorerie = QStringLiteral("tresorerie_generale.gerer");
// Alternatives joined by a bar; exigerLectureFonds appends further rights with the same separator,
// so the format must stay.
const QString droitsLectureFonds = QStringLiteral("tresorerie_generale.view|tresorerie_generale.gerer|tresorerie_generale.operer");
const QString refusPoint = QStringLiteral("Ce guichet a un point en attente de validation : aucune opération n'est "
                                          "possible tant que la décision hiérarchique n'est pas prise.");

// A table name cannot be bound as an SQL parameter, so it is checked against the known tables
// before being spliced into a statement. An unknown holder is a programming error, hence
// invalid_argument and not an ErreurMetier meant for the user.
QString verifie(const PorteurTresorerie& p)
{
    const QString t = p.table();
    if (!estTableFonds(t))
        throw std::invalid_argument("porteur inconnu");
    return t;
}

} // namespace

// With a reserved counter whose responsible is user 7, user 7 passes and user 9 passes only as a
// manager. The caller works out estGestionnaire; an unreserved counter lets anyone through, so
// this does not replace a rights check.
void verifierResponsableGuichet(const Guichet& guichet, const UtilisateurActuel& utilisateur, bool estGestionnaire)
{
    if (estGestionnaire || !guichet.reserveAuResponsable || guichet.responsableId == utilisateur.id)
        return;
    throw ErreurMetier(QStringLiteral("Seul le responsable de ce guichet (ou un gestionnaire) peut effectuer cette action."));
}

// The lock lasts until the caller's transaction ends, so take it before the reads it has to
// protect.
void verrouillerPorteur(ConnexionTransaction& cx, const PorteurTresorerie& p)
{
    if (cx.executer(QStringLiteral("SELECT id FROM %1 WHERE id = :id FOR UPDATE").arg(verifie(p)), {{"id", p.id}})
            .lignes.isEmpty())
        throw ErreurMetier(p.mot() + QStringLiteral(" introuvable."));
}

// The direction is fixed to "entree", so montant must be positive. The addition is done in SQL,
// not on a value read earlier, so two concurrent credits cannot overwrite each other. Crediting
// 200 to a balance of 500 leaves 700, and 700 is the balance stored with the movement.
qint64 crediterPorteur(ConnexionTransaction& cx, const PorteurTresorerie& p, const QString& type, const QString& motif,
                       const UtilisateurActuel& auteur, double montant)
{
    if (cx.executer(QStringLiteral("UPDATE %1 SET solde_actuel = solde_actuel + :m, updated_at = NOW() WHERE id = :id")
                        .arg(verifie(p)),
                    {{"m", montant}, {"id", p.id}})
            .lignesAffectees == 0)
        throw ErreurMetier(p.mot() + QStringLiteral(" introuvable."));
    return ecrireMouvementPorteur(cx, p, motif, QStringLiteral("entree"), type, montant, auteur);
}

qint64 debiterPorteur(ConnexionTransaction& cx, const PorteurTresorerie& p, const QString& type, const QString& motif,
                      const UtilisateurActuel& auteur, double montant)
{
    // Must run before the subtraction, while the stored balance is still the one the amount has to
    // be compared with.
    verifierSolde(cx, verifie(p), p.id, montant);
    cx.executer(QStringLiteral("UPDATE %1 SET solde_actuel = solde_actuel - :m, updated_at = NOW() WHERE id = :id").arg(verifie(p)),
                {{"m", montant}, {"id", p.id}});
    return ecrireMouvementPorteur(cx, p, motif, QStringLiteral("sortie"), type, montant, auteur);
}

// Does not touch the balance: it records the one it finds, so the caller must have updated the
// holder first. Throws when the counter has a point awaiting validation; by then the balance is
// already changed, so the caller must let the exception roll the transaction back.
qint64 ecrireMouvementPorteur(ConnexionTransaction& cx, const PorteurTresorerie& p, const QString& motif,
                              const QString& sens, const QString& type, double montant, const UtilisateurActuel& auteur,
                              std::optional<qint64> categorieId, std::optional<QString> piece,
                              std::optional<qint64> sessionVenteId)
{
    const bool guichet = p.type == u"guichet";
    // Stays empty for holders other than counters and for a counter without an open session; the
    // movement is then written without a counter session.
    std::optional<qint64> sessionGuichet;
    if (guichet) {
        // Locking reads: a point submitted meanwhile is seen, whatever the transaction's snapshot.
        const Lignes s = cx.executer(QStringLiteral("SELECT id, statut FROM sessions_guichet WHERE guichet_id = :g AND "
                                                    "statut IN ('ouverte', 'en_attente_validation') ORDER BY id LOCK IN "
                                                    "SHARE MODE"),
                                     {{"g", p.id}})
                             .lignes;
        // The loop does not stop at the open session, because a pending one may follow: with 12
        // open and 15 pending, 12 is remembered and 15 still refuses the movement. Among several
        // open sessions the lowest id wins.
        for (const Ligne& l : s) {
            if (l.texte(u"statut") == u"en_attente_validation")
                throw ErreurMetier(refusPoint);
            if (!sessionGuichet)
                sessionGuichet = lireEntier(l.valeur(u"id"));
        }
    }
    OptionsMouvement o;
    o.categorieMouvementId = categorieId;
    o.pieceJustificative = piece;
    o.sessionId = sessionVenteId;
    // Safe and counter are passed as direct arguments further down; bank account and central cash
    // go through the options. Any type other than the three named falls to the central cash, so a
    // new kind of holder needs its own branch here.
    if (p.type == u"banque")
        o.compteBancaireId = p.id;
    else if (p.type != u"coffre" && !guichet)
        o.caisseCentraleId = p.id;
    // Read inside the transaction, so it includes the update just made by the debit or credit.
    const double solde = lireSolde(cx, verifie(p), p.id);
    const qint64 id = enregistrerMouvementTresorerie(cx, p.type == u"coffre" ? std::optional<qint64>(p.id) : std::nullopt,
                                                     guichet ? std::optional<qint64>(p.id) : std::nullopt, motif, sens, type,
                                                     montant, solde, auteur, o);
    // Set by a second statement because the options' sessionId already carries the sale session,
    // which is a different link.
    if (sessionGuichet)
        cx.executer(QStringLiteral("UPDATE mouvements_tresorerie SET session_guichet_id = :s WHERE id = :id"),
                    {{"s", *sessionGuichet}, {"id", id}});
    return id;
}

// Debiting first means a refused debit stops the move before anything is credited. If the credit
// fails, the debit is undone only by the caller's rollback. Moving 300 from a holder with 1000 to
// one with 50 leaves 700 and 350, with two movements sharing type and motif.
QPair<qint64, qint64> deplacerFonds(ConnexionTransaction& cx, const PorteurTresorerie& source,
                                    const PorteurTresorerie& destination, const QString& type, const QString& motif,
                                    double montant, const UtilisateurActuel& auteur)
{
    if (source == destination)
        throw ErreurMetier(QStringLiteral("La source et la destination doivent être différentes."));
    const qint64 debit = debiterPorteur(cx, source, type, motif, auteur, montant);
    const qint64 credit = crediterPorteur(cx, destination, type, motif, auteur, montant);
    return {debit, credit};
}

// Returns at most the 30 newest movements with the full count: a holder with 45 gives 30 rows and
// 45. The two are separate reads, so a movement written in between can appear in one and not the
// other.
QPair<QList<LigneMouvementTresorerie>, qint64> ServiceTresorerie::listerMouvementsPorteur(const PorteurTresorerie& p)
{
    verifie(p);
    // Passing the counter's id lets its responsible read it without a treasury right; for other
    // holders the empty list leaves rights as the sole way in.
    exigerLectureFonds(p.type == u"guichet" ? QList<qint64>{p.id} : QList<qint64>{});
    const QString condition = QStringLiteral("m.%1 = :id").arg(p.colonneMouvement());
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM mouvements_tresorerie m WHERE ") + condition,
                                   {{"id", p.id}});
    // The left joins keep movements that have no category or whose user row is gone. The id breaks
    // ties between equal creation times, so the order is stable.
    QList<LigneMouvementTresorerie> lignes;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT m.*, c.libelle AS categorie, u.name AS utilisateur FROM "
                                                       "mouvements_tresorerie m LEFT JOIN categories_mouvement_tresorerie c "
                                                       "ON c.id = m.categorie_mouvement_id LEFT JOIN users u ON u.id = "
                                                       "m.user_id WHERE ") +
                                            condition + QStringLiteral(" ORDER BY m.created_at DESC, m.id DESC LIMIT 30 OFFSET 0"),
                                        {{"id", p.id}}))
        lignes << LigneMouvementTresorerie::depuisLigne(l);
    return {lignes, n.isEmpty() ? 0 : lireEntier(n.first().valeur(u"n"))};
}

// Rights are tried first and spare the query. Otherwise being responsible for one of the listed
// counters is enough, so pass just the counters whose data is shown. The empty list is skipped
// because "IN ()" is not valid SQL.
void ServiceTresorerie::exigerLectureFonds(const QList<qint64>& guichets, const QString& autresDroits)
{
    const UtilisateurActuel u = utilisateurActuel();
    if (aLeDroit(u, autresDroits.isEmpty() ? droitsLectureFonds : droitsLectureFonds + u'|' + autresDroits))
        return;
    if (!guichets.isEmpty()
        && !base_.requete(QStringLiteral("SELECT id FROM guichets WHERE id IN (%1) AND responsable_id = :u").arg(listeIds(guichets)),
                          {{"u", u.id}})
                .isEmpty())
        return;
    refuserDroit();
}

bool ServiceTresorerie::estValidateurCoffre(qint64 coffreId)
{
    return estValidateurCoffrePour(coffreId, utilisateurActuel());
}

// Tries the safe's responsible, then its validator group, then the responsible of its central
// cash. A missing safe gives false, not an exception.
bool ServiceTresorerie::estValidateurCoffrePour(qint64 coffreId, const UtilisateurActuel& u)
{
    const Lignes c = base_.requete(
        QStringLiteral("SELECT responsable_id, groupe_validateur_id, caisse_centrale_id FROM coffres_forts WHERE id = :id"),
        {{"id", coffreId}});
    if (c.isEmpty())
        return false;
    const Ligne& l = c.first();
    if (entierColonne(l, u"responsable_id") == u.id)
        return true;
    // Membership is looked up in the users table, so a group change counts without a new login.
    if (const auto g = entierColonne(l, u"groupe_validateur_id");
        g && !base_.requete(QStringLiteral("SELECT id FROM users WHERE id = :u AND group_id = :g"), {{"u", u.id}, {"g", *g}})
                  .isEmpty())
        return true;
    if (const auto cc = entierColonne(l, u"caisse_centrale_id")) {
        const Lignes r = base_.requete(QStringLiteral("SELECT responsable_id FROM caisses_centrales WHERE id = :id"), {{"id", *cc}});
        return !r.isEmpty() && entierColonne(r.first(), u"responsable_id") == u.id;
    }
    return false;
}

// Applies the rules of estValidateurCoffrePour starting from a counter, plus the manager's right,
// and throws instead of returning false; keep the two in step. The share locks stop responsible
// and group from changing before the transaction ends. A counter without a matching safe yields no
// row, so only a manager passes.
void ServiceTresorerie::verifierValidateurPoint(ConnexionTransaction& cx, qint64 guichetId, const UtilisateurActuel& u)
{
    if (aLeDroit(u, droitGererTresorerie))
        return;
    // Current rows of the transaction, not an older snapshot.
    const Lignes g = cx.executer(QStringLiteral("SELECT c.responsable_id, c.groupe_validateur_id, cc.responsable_id AS ccr "
                                                "FROM guichets g JOIN coffres_forts c ON c.id = g.coffre_fort_id LEFT JOIN "
                                                "caisses_centrales cc ON cc.id = c.caisse_centrale_id WHERE g.id = :id "
                                                "LOCK IN SHARE MODE"),
                                 {{"id", guichetId}})
                         .lignes;
    if (!g.isEmpty()) {
        const Ligne& l = g.first();
        if (entierColonne(l, u"responsable_id") == u.id || entierColonne(l, u"ccr") == u.id)
            return;
        if (const auto groupe = entierColonne(l, u"groupe_validateur_id");
            groupe && !cx.executer(QStringLiteral("SELECT id FROM users WHERE id = :u AND group_id = :g LOCK IN SHARE MODE"),
                                   {{"u", u.id}, {"g", *groupe}})
                           .lignes.isEmpty())
            return;
    }
    throw ErreurMetier(QStringLiteral("Seul le responsable du coffre, un membre du groupe validateur désigné, ou le "
                                      "responsable de la caisse centrale peut valider ce point."));
}

// Entries minus exits over all the holder's movement rows, without reading solde_actuel: entries
// of 500 and 200 with an exit of 150 give 550. A holder without movements gives 0, and so does an
// id that does not exist.
double ServiceTresorerie::soldeRecalculePorteur(const PorteurTresorerie& p)
{
    // The result is dropped on purpose: the call rejects an unknown holder before its column name
    // goes into the SQL.
    verifie(p);
    exigerLectureFonds(p.type == u"guichet" ? QList<qint64>{p.id} : QList<qint64>{});
    // One read: both sums come from the same snapshot.
    const Lignes l = base_.requete(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN sens = 'entree' THEN montant ELSE 0 END), 0) - "
                       "COALESCE(SUM(CASE WHEN sens = 'sortie' THEN montant ELSE 0 END), 0) AS t FROM mouvements_tresorerie "
                       "WHERE %1 = :id")
            .arg(p.colonneMouvement()),
        {{"id", p.id}});
    return l.isEmpty() ? 0.0 : lireDecimal(l.first().valeur(u"t"));
}

// Unlike soldeRecalculePorteur, a missing holder throws here, because the query starts from the
// holder's own row. It reports a difference and corrects nothing.
ServiceTresorerie::SoldesPorteur ServiceTresorerie::comparerSoldes(const PorteurTresorerie& p)
{
    verifie(p);
    exigerLectureFonds(p.type == u"guichet" ? QList<qint64>{p.id} : QList<qint64>{});
    const Lignes l = base_.requete(
        QStringLiteral("SELECT h.solde_actuel AS s, (SELECT COALESCE(SUM(CASE WHEN m.sens = 'entree' THEN m.montant ELSE 0 END), 0) "
                       "- COALESCE(SUM(CASE WHEN m.sens = 'sortie' THEN m.montant ELSE 0 END), 0) FROM mouvements_tresorerie m "
                       "WHERE m.%1 = h.id) AS t FROM %2 h WHERE h.id = :id")
            .arg(p.colonneMouvement(), verifie(p)),
        {{"id", p.id}});
    if (l.isEmpty())
        throw ErreurMetier(p.mot() + QStringLiteral(" introuvable."));
    SoldesPorteur r;
    r.enregistre = lireDecimal(l.first().valeur(u"s"));
    r.recalcule = lireDecimal(l.first().valeur(u"t"));
    // Compared as cents because sums of doubles carry tiny errors: 0.1 + 0.2 and 0.3 differ as
    // doubles but are both 30 cents.
    r.ecart = centimes(r.enregistre) != centimes(r.recalcule);
    return r;
}

// The right and the motif are checked before the transaction opens, so a refusal takes no lock.
// The lambda does nothing but database work, so running it again leaves no side effect outside the
// transaction.
QString ServiceTresorerie::annulerMouvement(qint64 mouvementId, const QString& motif)
{
    const UtilisateurActuel u = exigerDroit(droitGererTresorerie);
    validerMotif(motif);
    const QString m = motif.trimmed();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The holder of a counter is locked first, as every counter operation does.
        const Lignes l = cx.executer(QStringLiteral("SELECT guichet_id FROM mouvements_tresorerie WHERE id = :id"),
                                     {{"id", mouvementId}})
                             .lignes;
        // A transfer's legs are written with the transfer's row: they are cancelled with it, never alone.
        if (!cx.executer(QStringLiteral("SELECT id FROM tresorerie_transferts WHERE mouvement_source_id = :id OR "
                                        "mouvement_destination_id = :id"),
                         {{"id", mouvementId}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce mouvement fait partie d'un transfert : annulez le transfert lui-même."));
        // Movements of other holders skip this block. A movement id that does not exist also falls
        // through, to annulerMouvementTresorerie.
        if (!l.isEmpty() && !l.first().estNul(u"guichet_id")) {
            const PorteurTresorerie g{QStringLiteral("guichet"), lireEntier(l.first().valeur(u"guichet_id"))};
            verrouillerPorteur(cx, g);
            // Looked up after the counter is locked, and with a locking read, so the current
            // session state decides. A pending point blocks a cancellation just as it blocks a new
            // movement.
            if (!cx.executer(QStringLiteral("SELECT id FROM sessions_guichet WHERE guichet_id = :g AND statut = "
                                            "'en_attente_validation' LOCK IN SHARE MODE"),
                             {{"g", g.id}})
                     .lignes.isEmpty())
                throw ErreurMetier(refusPoint);
        }
        annulerMouvementTresorerie(cx, mouvementId, m, u);
        // Written on the same transaction, so the cancellation and its audit row are kept or
        // undone together.
        journaliserAudit(cx, QStringLiteral("mouvement_annule"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\MouvementTresorerie"), .idModele = mouvementId, .motif = m});
    });
    return QStringLiteral("Mouvement annulé avec succès.");
}
