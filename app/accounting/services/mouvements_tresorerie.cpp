/*
 * Moves money in and out of the four kinds of holder, so that a balance and its movement row
 * change in one transaction. A pay-out or a cancellation checks the balance under a lock if money
 * leaves, updates solde_actuel, reads it back and hands the result to the insert as solde_apres.
 * That insert can still refuse after the balance has changed, so an exception must lead the caller
 * to roll back. Locks follow one order: document guard or movement row, then holder row, then
 * counter guard.
 */
#include "accounting/services/mouvements_tresorerie.h"

#include "accounting/services/contexte_comptable.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/reference_mouvement.h"
#include "core/session/utilisateur_connecte.h"

namespace {

const QString refusSolde = QStringLiteral("Solde insuffisant pour effectuer cette opération.");

// A table name cannot be a bound parameter, so it is pasted into the SQL and must pass here first.
// An unknown one raises std::invalid_argument, not the ErreurMetier of business refusals.
QString tableVerifiee(const QString& table)
{
    if (!estTableFonds(table))
        throw std::invalid_argument("table de fonds inconnue : " + table.toStdString());
    return table;
}

// An empty optional becomes a default QVariant, not 0 or an empty text, so an absent holder is not
// taken for one with id 0.
QVariant ou(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant ou(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }

} // namespace

// The match is exact, case included. A new kind of holder also needs its column in the INSERT and
// its pair in annulerMouvementTresorerie.
bool estTableFonds(const QString& table)
{
    return table == u"guichets" || table == u"coffres_forts" || table == u"caisses_centrales" || table == u"comptes_bancaires";
}

// soldeApres is stored without being compared with solde_actuel. The guard, the waiting-point
// refusal and the session lookup apply only when a counter is given.
qint64 enregistrerMouvementTresorerie(ConnexionTransaction& cx, std::optional<qint64> coffreFortId,
                                      std::optional<qint64> guichetId, const QString& motif, const QString& sens,
                                      const QString& type, double montant, double soldeApres, const UtilisateurActuel& auteur,
                                      const OptionsMouvement& o)
{
    // Stays empty without a counter or an open session; the movement is then recorded without one
    // rather than refused.
    std::optional<qint64> sessionGuichet;
    if (guichetId) {
        // The counter's guard, which its closing point also writes: neither misses the other on any node.
        ecrireGarde(cx, QStringLiteral("guichets"), *guichetId);
        // Read once the guard is written, or a point filed in between would go unseen.
        // Cancellations pass through here too, so a waiting point blocks them as well.
        const Lignes attente = cx.executer(QStringLiteral("SELECT id FROM sessions_guichet WHERE guichet_id = :g "
                                                          "AND statut = 'en_attente_validation' LIMIT 1"),
                                           {{"g", *guichetId}})
                                   .lignes;
        if (!attente.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce guichet a un point en attente de validation : aucune opération n'est "
                                              "possible tant que la décision hiérarchique n'est pas prise."));
        const Lignes ouverte = cx.executer(QStringLiteral("SELECT id FROM sessions_guichet WHERE guichet_id = :g "
                                                          "AND statut = 'ouverte' ORDER BY id LIMIT 1"),
                                           {{"g", *guichetId}})
                                   .lignes;
        if (!ouverte.isEmpty())
            sessionGuichet = lireEntier(ouverte.first().valeur(u"id"));
    }
    QVariantMap p{{"t", type},
                  {"rt", ou(o.referenceType)},
                  {"ri", ou(o.referenceId)},
                  {"s", sens},
                  {"cf", ou(coffreFortId)},
                  {"cc", ou(o.caisseCentraleId)},
                  {"cb", ou(o.compteBancaireId)},
                  {"g", ou(guichetId)},
                  {"se", ou(o.sessionId)},
                  {"sg", ou(sessionGuichet)},
                  {"m", montant},
                  {"sa", soldeApres},
                  {"mo", motif},
                  {"cat", ou(o.categorieMouvementId)},
                  {"pj", ou(o.pieceJustificative)},
                  {"ma", ou(o.mouvementAnnuleId)},
                  {"u", auteur.id}};
    // The reference is random: a collision with an existing one draws another.
    for (int essai = 1;; ++essai) {
        p.insert(QStringLiteral("ref"), genererReferenceMouvement());
        try {
            return cx.executer(QStringLiteral("INSERT INTO mouvements_tresorerie (reference, type, reference_type, "
                                              "reference_id, sens, coffre_fort_id, caisse_centrale_id, compte_bancaire_id, "
                                              "guichet_id, session_id, session_guichet_id, montant, solde_apres, motif, "
                                              "categorie_mouvement_id, piece_justificative, statut, mouvement_annule_id, "
                                              "user_id, created_at, updated_at) VALUES (:ref, :t, :rt, :ri, :s, :cf, :cc, "
                                              ":cb, :g, :se, :sg, :m, :sa, :mo, :cat, :pj, 'valide', :ma, :u, NOW(), NOW())"),
                               p)
                .dernierIdInsere;
        } catch (const ErreurBaseDonnees& e) {
            // Only a duplicate key leads to another draw. The tenth one is thrown, so a duplicate
            // that a new reference does not cure cannot loop forever.
            if (!estDoublon(e) || essai == 10)
                throw;
        }
    }
}

// On the connection that ran the UPDATE, this sees the new balance before any commit, which is how
// solde_apres is obtained here.
double lireSolde(ConnexionTransaction& cx, const QString& table, qint64 id)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT solde_actuel FROM %1 WHERE id = :i").arg(tableVerifiee(table)),
                                 {{"i", id}})
                         .lignes;
    return l.isEmpty() ? 0.0 : lireDecimal(l.first().valeur(u"solde_actuel"));
}

// Call it before the UPDATE, in the same transaction: the lock lasts until that ends, so nobody
// spends the balance between check and withdrawal. With 150.00 held, 150.00 passes (15000 > 15000
// is false) and 150.01 is refused.
void verifierSolde(ConnexionTransaction& cx, const QString& table, qint64 id, double montant)
{
    const Lignes l =
        cx.executer(QStringLiteral("SELECT solde_actuel FROM %1 WHERE id = :i FOR UPDATE").arg(tableVerifiee(table)),
                    {{"i", id}})
            .lignes;
    if (l.isEmpty() || l.first().estNul(u"solde_actuel"))
        throw ErreurMetier(refusSolde);
    // Compared in cents: a balance equal to the amount passes.
    if (centimes(montant) > centimes(lireDecimal(l.first().valeur(u"solde_actuel"))))
        throw ErreurMetier(refusSolde);
}

// The original row keeps its amount and direction. Cancelling an 'entree' of 200.00 on a counter
// holding 500.00 leaves 300.00 and writes a 'sortie' of 200.00 with solde_apres 300.00. The id
// returned is that of the new movement.
qint64 annulerMouvementTresorerie(ConnexionTransaction& cx, qint64 mouvementId, const QString& motif, const UtilisateurActuel& auteur)
{
    // Two cancellations of one movement meet on this lock: the second waits, then reads 'annule'
    // and is refused, so the balance is corrected once.
    const Lignes l =
        cx.executer(QStringLiteral("SELECT * FROM mouvements_tresorerie WHERE id = :i FOR UPDATE"), {{"i", mouvementId}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Mouvement introuvable."));
    const Ligne& m = l.first();
    if (m.texte(u"statut") == u"annule")
        throw ErreurMetier(QStringLiteral("Ce mouvement a déjà été annulé."));
    const QString sens = m.texte(u"sens") == u"entree" ? QStringLiteral("sortie") : QStringLiteral("entree");
    const double montant = lireDecimal(m.valeur(u"montant"));
    QString table;
    qint64 idFonds = 0;
    // Order matters if a movement names several holders: the first filled column wins, and only
    // that holder's balance changes.
    const std::pair<const char16_t*, const char*> porteurs[] = {{u"guichet_id", "guichets"},
                                                                 {u"coffre_fort_id", "coffres_forts"},
                                                                 {u"caisse_centrale_id", "caisses_centrales"},
                                                                 {u"compte_bancaire_id", "comptes_bancaires"}};
    for (const auto& [colonne, t] : porteurs) {
        if (!m.estNul(colonne)) {
            table = QString::fromLatin1(t);
            idFonds = lireEntier(m.valeur(colonne));
            break;
        }
    }
    if (table.isEmpty())
        throw ErreurMetier(QStringLiteral("Ce mouvement n'est rattaché à aucune caisse."));
    // An UPDATE on a missing row raises no error, and the balance check below runs only for a
    // 'sortie', so existence is tested for both directions.
    if (cx.executer(QStringLiteral("SELECT id FROM %1 WHERE id = :i").arg(table), {{"i", idFonds}}).lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Caisse introuvable pour ce mouvement."));
    // Undoing an 'entree' takes money out, and it may have been spent since: 200.00 cannot leave a
    // safe now holding 150.00.
    if (sens == u"sortie")
        verifierSolde(cx, table, idFonds, montant);
    cx.executer(QStringLiteral("UPDATE %1 SET solde_actuel = solde_actuel %2 :m, updated_at = NOW() WHERE id = :i")
                    .arg(table, sens == u"entree" ? QStringLiteral("+") : QStringLiteral("-")),
                {{"m", montant}, {"i", idFonds}});
    const double solde = lireSolde(cx, table, idFonds);
    OptionsMouvement o;
    // The document's reference is not copied, so searches by reference do not take the opposite
    // movement for one of the document's own.
    o.caisseCentraleId = entierColonne(m, u"caisse_centrale_id");
    o.compteBancaireId = entierColonne(m, u"compte_bancaire_id");
    o.mouvementAnnuleId = mouvementId;
    const qint64 id = enregistrerMouvementTresorerie(cx, entierColonne(m, u"coffre_fort_id"), entierColonne(m, u"guichet_id"),
                                                     motif, sens, QStringLiteral("espece_annulee"), montant, solde, auteur, o);
    cx.executer(QStringLiteral("UPDATE mouvements_tresorerie SET statut = 'annule', updated_at = NOW() WHERE id = :i"),
                {{"i", mouvementId}});
    journaliserAudit(cx, QStringLiteral("annulation_mouvement"), QStringLiteral("tresorerie_generale"), auteur,
                     {.typeModele = QStringLiteral("App\\Models\\MouvementTresorerie"),
                      .idModele = mouvementId,
                      .avant = {{"statut", "valide"}},
                      .apres = {{"statut", "annule"}, {"motif", motif}},
                      .motif = motif});
    return id;
}

// Handles one movement per call, lowest id first. As cancelled ones are filtered out, a repeated
// call moves on to the next or returns null instead of being refused.
std::optional<qint64> annulerMouvementReference(ConnexionTransaction& cx, const QString& motif, qint64 referenceId,
                                                const QString& referenceType, const UtilisateurActuel& auteur)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id FROM mouvements_tresorerie WHERE reference_type = :t "
                                                "AND reference_id = :i AND statut <> 'annule' ORDER BY id LIMIT 1"),
                                 {{"t", referenceType}, {"i", referenceId}})
                         .lignes;
    if (l.isEmpty())
        return std::nullopt;
    return annulerMouvementTresorerie(cx, lireEntier(l.first().valeur(u"id")), motif, auteur);
}

// The id returned may be that of a new 'sortie' or of the movement already there. In the second
// case no balance changes, and the given source and amount are not compared with it.
qint64 decaisserUneFois(ConnexionTransaction& cx, const SourceFonds& source, const QString& motif, qint64 referenceId,
                        const QString& referenceType, const UtilisateurActuel& auteur, double montant)
{
    // The document's guard row: a second pay-out of it, from any workstation or node, waits or conflicts here, then finds the first.
    const QString cle = referenceType + u':' + QString::number(referenceId);
    // Type Achat and id 42 give the key Achat:42; the type keeps apart documents of different
    // types with the same id. Taken after the search, the guard would let two pay-outs both find
    // nothing.
    ecrireGarde(cx, QStringLiteral("decaissement"), cle);
    // statut is not filtered, so a cancelled movement also counts as the document's pay-out.
    const Lignes deja = cx.executer(QStringLiteral("SELECT id FROM mouvements_tresorerie WHERE reference_type = :t "
                                                   "AND reference_id = :i ORDER BY id LIMIT 1"),
                                    {{"t", referenceType}, {"i", referenceId}})
                            .lignes;
    if (!deja.isEmpty())
        return lireEntier(deja.first().valeur(u"id"));
    const QString table = source.estCoffre ? QStringLiteral("coffres_forts") : QStringLiteral("guichets");
    verifierSolde(cx, table, source.id, montant);
    cx.executer(QStringLiteral("UPDATE %1 SET solde_actuel = solde_actuel - :m, updated_at = NOW() WHERE id = :i").arg(table),
                {{"m", montant}, {"i", source.id}});
    const double solde = lireSolde(cx, table, source.id);
    OptionsMouvement o;
    o.referenceType = referenceType;
    o.referenceId = referenceId;
    // Exactly one of the two ids is given, matching the table debited above.
    return enregistrerMouvementTresorerie(cx, source.estCoffre ? std::optional<qint64>(source.id) : std::nullopt,
                                          source.estCoffre ? std::nullopt : std::optional<qint64>(source.id), motif,
                                          QStringLiteral("sortie"), QStringLiteral("depense"), montant, solde, auteur, o);
}
