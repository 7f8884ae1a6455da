// Transfers between treasury holders and the dialogs' actions that file them.

#include "treasury/services/service_tresorerie.h"

#include "accounting/services/mouvements_tresorerie.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"

#include <QDate>

namespace {

// Held alone, this right opens every gate in this file: it is demanded by itself in the bank and
// supply dialogs, and is one of the alternatives elsewhere.
const QString droitGererTransferts = QStringLiteral("tresorerie_generale.gerer");
// Either right is enough to approve, refuse or cancel a transfer. It also decides whether
// demanderTransfert executes a request at once or leaves it waiting.
const QString droitValider = QStringLiteral("tresorerie_generale.gerer|tresorerie_generale.transferts.valider");
// Passed to exigerLectureFonds as extra rights by the reading methods, so people who approve or
// receive transfers can consult them.
const QString droitsTransferts = QStringLiteral("tresorerie_generale.transferts.valider|tresorerie_generale.transferts.receptionner");
const QString modeleTransfert = QStringLiteral("App\\Models\\TresorerieTransfert");
const QString dejaTraitee = QStringLiteral("Cette demande de transfert a déjà été traitée.");
// The transfers query; without the till's sessions table (till not installed) its number reads null.
QString requeteTransferts(bool avecSessions)
{
    // A transfer fills only the holder columns its kind needs, so the joins are LEFT joins: an
    // inner join would drop rows with an empty holder. The callers append their own WHERE, ORDER
    // BY and LIMIT, using the alias t.
    return QStringLiteral(
               "SELECT t.*, u.name AS dnom, cs.nom AS cs_nom, gs.nom AS gs_nom, cd.nom AS cd_nom, gd.nom AS gd_nom, cc.nom AS "
               "cc_nom, cb.libelle AS cb_nom, %1 AS s_num FROM tresorerie_transferts t LEFT JOIN users u ON u.id = "
               "t.demande_par_id LEFT JOIN coffres_forts cs ON cs.id = t.coffre_source_id LEFT JOIN guichets gs ON gs.id = "
               "t.guichet_source_id LEFT JOIN coffres_forts cd ON cd.id = t.coffre_destination_id LEFT JOIN guichets gd ON "
               "gd.id = t.guichet_destination_id LEFT JOIN caisses_centrales cc ON cc.id = t.caisse_centrale_id LEFT JOIN "
               "comptes_bancaires cb ON cb.id = t.compte_bancaire_id ")
               .arg(avecSessions ? QStringLiteral("s.numero") : QStringLiteral("NULL")) +
           (avecSessions ? QStringLiteral("LEFT JOIN sessionventes s ON s.id = t.session_id ") : QString());
}

// Runs the listing query with the till's sessions joined, and again without them if a table is
// missing. The suffix is SQL written by the calling methods; the filter values travel separately
// in p.
QList<TresorerieTransfert> lireTransferts(BaseDonnees& base, const QString& suite, const QVariantMap& p)
{
    Lignes lignes;
    try {
        lignes = base.requete(requeteTransferts(true) + suite, p);
    } catch (const ErreurBaseDonnees& e) {
        // Only a missing table justifies the second attempt; any other database error goes up
        // unchanged. If the missing table is not the sessions one, the second query fails too and
        // its error reaches the caller.
        if (!estTableAbsente(e))
            throw;
        lignes = base.requete(requeteTransferts(false) + suite, p);
    }
    QList<TresorerieTransfert> r;
    for (const Ligne& l : lignes)
        r << TresorerieTransfert::depuisLigne(l);
    return r;
}

// An unused holder is stored as null, not as 0, which would look like an id.
QVariant ouIdentifiant(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }

// The type is the movement type shared by both halves of an in-transit transfer: it labels the
// debit written at execution and the credit written at reception.
struct Porteurs {
    PorteurTresorerie source;
    PorteurTresorerie destination;
    QString type;
};

// Builds a holder from an id column of the given row. A null column is an error here, which
// catches a transfer stored without a holder its kind requires. The row need not be a transfer:
// porteursTransfert also passes a counter's row to find its safe.
PorteurTresorerie porteur(const char* type, const Ligne& t, QStringView colonne)
{
    const auto id = entierColonne(t, colonne);
    if (!id)
        throw ErreurMetier(QStringLiteral("Une des caisses sélectionnées est introuvable."));
    return {QString::fromLatin1(type), *id};
}

// These kinds take two steps: execution debits the source, and the destination is credited only at
// reception. This list and porteursTransfert must change together, because a kind added here
// without a branch there would be handled as a bank to central fund transfer.
bool estEnTransit(const QString& k)
{
    static const QStringList types{"caisse_centrale_vers_coffre", "coffre_vers_caisse_centrale", "guichet_vers_coffre",
                                   "coffre_vers_guichet",         "coffre_vers_banque",          "banque_vers_coffre",
                                   "banque_vers_caisse_centrale"};
    return types.contains(k);
}

// Source, destination and movement type of an in-transit kind.
Porteurs porteursTransfert(ConnexionTransaction& cx, const Ligne& t)
{
    // Called at execution for the source and again at reception for the destination, so both steps
    // must derive the same pair from the same stored row. Changing a branch here also affects
    // transfers already in transit.
    const QString k = t.texte(u"type");
    if (k == u"caisse_centrale_vers_coffre")
        return {porteur("centrale", t, u"caisse_centrale_id"), porteur("coffre", t, u"coffre_destination_id"),
                QStringLiteral("transfert_caisse_centrale_coffre")};
    if (k == u"coffre_vers_caisse_centrale")
        return {porteur("coffre", t, u"coffre_source_id"), porteur("centrale", t, u"caisse_centrale_id"),
                QStringLiteral("transfert_caisse_centrale_coffre")};
    // The destination comes from the counter's own record and not from coffre_destination_id,
    // which retournerFondsAuCoffre leaves empty. The cash therefore goes to the safe the counter
    // belongs to.
    if (k == u"guichet_vers_coffre") {
        const PorteurTresorerie g = porteur("guichet", t, u"guichet_source_id");
        // A desk's safe is set when the desk is created and never changes: no lock to take.
        const Lignes l = cx.executer(QStringLiteral("SELECT coffre_fort_id FROM guichets WHERE id = :id"),
                                     {{"id", g.id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Guichet introuvable."));
        return {g, porteur("coffre", l.first(), u"coffre_fort_id"), QStringLiteral("transfert_vers_coffre")};
    }
    if (k == u"coffre_vers_guichet")
        return {porteur("coffre", t, u"coffre_source_id"), porteur("guichet", t, u"guichet_destination_id"),
                QStringLiteral("approvisionnement")};
    if (k == u"coffre_vers_banque")
        return {porteur("coffre", t, u"coffre_source_id"), porteur("banque", t, u"compte_bancaire_id"),
                QStringLiteral("transfert_coffre_vers_banque")};
    if (k == u"banque_vers_coffre")
        return {porteur("banque", t, u"compte_bancaire_id"), porteur("coffre", t, u"coffre_destination_id"),
                QStringLiteral("transfert_banque_vers_coffre")};
    // The remaining kind is banque_vers_caisse_centrale. No test is made, so callers must pass
    // only kinds accepted by estEnTransit, or rows that passed through it when they were executed.
    return {porteur("banque", t, u"compte_bancaire_id"), porteur("centrale", t, u"caisse_centrale_id"),
            QStringLiteral("transfert_banque_caisse_centrale")};
}

// Each change of status after filing starts with this lock, before any holder is touched. Of two
// users deciding on the same transfer, the second waits and then reads the status left by the
// first.
Ligne transfertVerrouille(ConnexionTransaction& cx, qint64 id)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM tresorerie_transferts WHERE id = :id FOR UPDATE"), {{"id", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Transfert introuvable."));
    return l.first();
}

// Holder rows in one fixed order (kind, then id), so two opposite direct transfers cannot deadlock.
void verrouillerDansOrdre(ConnexionTransaction& cx, PorteurTresorerie a, PorteurTresorerie b)
{
    // For two opposite transfers between counters 3 and 7, both lock 3 first and then 7. If each
    // locked its own source first, one would hold 3 and wait for 7 while the other did the
    // opposite.
    if (std::pair(b.type, b.id) < std::pair(a.type, a.id))
        std::swap(a, b);
    verrouillerPorteur(cx, a);
    verrouillerPorteur(cx, b);
}

// Returns the trimmed comment, which is the text to store. The limits of 5 and 500 apply after
// trimming, so padding neither helps nor counts.
QString verifierCommentaire(const QString& commentaire)
{
    const QString c = commentaire.trimmed();
    if (longueur(c) < 5)
        throw ErreurMetier(QStringLiteral("Le commentaire doit contenir au moins 5 caractères."));
    verifierLongueur(c, 500, QStringLiteral("Le commentaire est trop long."));
    return c;
}

// Sources and destinations each kind needs before it is filed.
void verifierPorteursDemande(const ServiceTresorerie::DemandeTransfert& d)
{
    // Each kind switches on the flags for the holders it needs, then each flag demands its field.
    // For example, banque_vers_coffre sets banque and coffreDst, so it needs an account and a
    // destination safe, while guichet_vers_coffre needs only its counter.
    const QString& k = d.type;
    auto exiger = [](bool present, const char* message) {
        if (!present)
            throw ErreurMetier(QString::fromUtf8(message));
    };
    const bool coffreSrc = k == u"coffre_vers_caisse_centrale" || k == u"coffre_vers_guichet" || k == u"coffre_vers_banque" ||
                           k == u"coffre_coffre" || k == u"coffre_caisse_vente";
    const bool coffreDst = k == u"caisse_centrale_vers_coffre" || k == u"banque_vers_coffre" || k == u"coffre_coffre";
    const bool guichetSrc = k == u"guichet_vers_coffre" || k == u"guichet_guichet" || k == u"guichet_caisse_vente";
    const bool guichetDst = k == u"coffre_vers_guichet" || k == u"guichet_guichet";
    const bool centrale = k == u"caisse_centrale_vers_coffre" || k == u"coffre_vers_caisse_centrale" ||
                          k == u"banque_vers_caisse_centrale" || k == u"caisse_centrale_caisse_vente";
    const bool banque = k == u"coffre_vers_banque" || k == u"banque_vers_coffre" || k == u"banque_vers_caisse_centrale";
    // A kind that sets no flag is unknown. A new kind must therefore appear in at least one of the
    // lists above, or it is rejected here before reaching the database.
    if (!(coffreSrc || coffreDst || guichetSrc || guichetDst || centrale || banque))
        throw ErreurMetier(QStringLiteral("Type de transfert non pris en charge : ") + k + u'.');
    // The till kinds are known, so they pass the previous test, but they cannot be filed through
    // this service: they need a session and a direction, which demanderTransfert inserts as NULL.
    // executerTransfertDans does handle such rows when they exist.
    if (k.endsWith(u"caisse_vente"))
        throw ErreurMetier(QStringLiteral("Le type de transfert est invalide."));
    if (coffreSrc)
        exiger(d.coffreSource.has_value(), "Le coffre source est obligatoire.");
    if (coffreDst)
        exiger(d.coffreDestination.has_value(), "Le coffre destinataire est obligatoire.");
    if (guichetSrc)
        exiger(d.guichetSource.has_value(), "Le guichet source est obligatoire.");
    if (guichetDst)
        exiger(d.guichetDestination.has_value(), "Le guichet destinataire est obligatoire.");
    if (centrale)
        exiger(d.caisseCentrale.has_value(), "La caisse centrale est obligatoire.");
    if (banque)
        exiger(d.compteBancaire.has_value(), "Le compte bancaire est obligatoire.");
}

} // namespace

// Lists transfers, newest first; the filters combine with AND and an absent one adds no condition.
// Naming a counter also narrows the right check to that counter.
QList<TresorerieTransfert> ServiceTresorerie::listerTransferts(std::optional<QString> statut, std::optional<qint64> coffreId,
                                                               std::optional<qint64> guichetId, int limite)
{
    exigerLectureFonds(guichetId ? QList<qint64>{*guichetId} : QList<qint64>{}, droitsTransferts);
    QStringList conditions;
    QVariantMap p;
    if (statut) {
        conditions << QStringLiteral("t.statut = :s");
        p.insert(QStringLiteral("s"), *statut);
    }
    if (coffreId) {
        // A safe may be on either side of a transfer, so both columns are tested against the same
        // bound value. The counter filter works the same way.
        conditions << QStringLiteral("(t.coffre_source_id = :c OR t.coffre_destination_id = :c)");
        p.insert(QStringLiteral("c"), *coffreId);
    }
    if (guichetId) {
        conditions << QStringLiteral("(t.guichet_source_id = :g OR t.guichet_destination_id = :g)");
        p.insert(QStringLiteral("g"), *guichetId);
    }
    // With no condition the WHERE keyword is left out and the suffix begins directly with ORDER
    // BY. A limit of zero or less is raised to 1, since a negative LIMIT is an SQL error.
    return lireTransferts(base_,
                          (conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "))) +
                              QStringLiteral(" ORDER BY t.created_at DESC, t.id DESC LIMIT %1").arg(std::max(1, limite)),
                          p);
}

// Deposits and withdrawals store the account in the same column, so one condition finds both
// directions. No counter is named in the right check.
QList<TresorerieTransfert> ServiceTresorerie::listerTransfertsCompteBancaire(qint64 compteId, int limite)
{
    exigerLectureFonds({}, droitsTransferts);
    return lireTransferts(base_,
                          QStringLiteral("WHERE t.compte_bancaire_id = :b ORDER BY t.created_at DESC, t.id DESC LIMIT %1")
                              .arg(std::max(1, limite)),
                          {{"b", compteId}});
}

// Reads the transfer first, because the counters it involves decide who may see it, and checks the
// right before returning anything. An unknown id is therefore reported as not found before any
// right is tested.
TresorerieTransfert ServiceTresorerie::chargerTransfert(qint64 transfertId)
{
    const QList<TresorerieTransfert> l = lireTransferts(base_, QStringLiteral("WHERE t.id = :id"), {{"id", transfertId}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Transfert introuvable."));
    QList<qint64> guichets;
    // Gathers the transfer's source and destination counters as one column. UNION removes
    // duplicates and entierColonne skips nulls, so a transfer without any counter leaves the list
    // empty and is checked as general funds.
    for (const Ligne& g : base_.requete(QStringLiteral("SELECT guichet_source_id AS g FROM tresorerie_transferts WHERE id = :id "
                                                       "UNION SELECT guichet_destination_id FROM tresorerie_transferts WHERE id = :id"),
                                        {{"id", transfertId}}))
        if (const auto id = entierColonne(g, u"g"))
            guichets << *id;
    exigerLectureFonds(guichets, droitsTransferts);
    return l.first();
}

// The single entry point through which the dialogs file a transfer. It validates the request,
// checks the right, inserts the row as 'en_attente', then executes it at once if the user may
// approve. Filing and execution are two separate transactions. The result is reloaded, so its
// status tells the caller whether the money has moved.
TresorerieTransfert ServiceTresorerie::demanderTransfert(const DemandeTransfert& d)
{
    const UtilisateurActuel u = utilisateurActuel();
    verifierNombre(d.montant, QStringLiteral("Le montant"), QStringLiteral("tresorerie_transferts.montant"));
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // The test comes before rounding: 0.009 is rejected and not rounded up to 0.01.
    if (!(d.montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 0.01."));
    const double montant = arrondirCentimes(d.montant);
    validerMotif(d.motif);
    // Two empty optionals compare equal, so the presence test is needed. Without it, any transfer
    // that uses no safe, or no counter, would be refused as having the same source and
    // destination.
    if ((d.coffreSource && d.coffreSource == d.coffreDestination) || (d.guichetSource && d.guichetSource == d.guichetDestination))
        throw ErreurMetier(QStringLiteral("La source et la destination doivent être différentes."));
    // This must come before the right check, which dereferences guichetSource for a counter's
    // return.
    verifierPorteursDemande(d);
    // A counter's return to its safe is filed by whoever may operate the counter; every other kind by a
    // manager or a treasury operator.
    if (d.type == u"guichet_vers_coffre") {
        const Guichet g = lireGuichet(*d.guichetSource);
        verifierResponsableGuichet(g, u, aLeDroit(u, droitGererTransferts));
    } else if (!aLeDroit(u, droitGererTransferts + QStringLiteral("|tresorerie_generale.operer")))
        refuserDroit();
    const qint64 id = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Pairs each optional holder with its table. Every holder supplied must exist, including
        // one the kind does not require, because all six are written to the row.
        const std::pair<const std::optional<qint64>*, const char*> porteurs[] = {
            {&d.coffreSource, "coffres_forts"},  {&d.coffreDestination, "coffres_forts"},
            {&d.guichetSource, "guichets"},       {&d.guichetDestination, "guichets"},
            {&d.caisseCentrale, "caisses_centrales"}, {&d.compteBancaire, "comptes_bancaires"}};
        for (const auto& [id, table] : porteurs)
            if (*id && cx.executer(QStringLiteral("SELECT id FROM %1 WHERE id = :id").arg(QString::fromLatin1(table)), {{"id", **id}})
                           .lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Une des caisses sélectionnées est introuvable."));
        const QString prefixe = QStringLiteral("TRF-") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + u'-';
        // The reference is TRF-, two digits each for year, month and day, then six generated
        // characters, so a collision is possible. A duplicate error undoes only the failed INSERT,
        // which leaves the transaction usable for another try with a new code. The fifth
        // duplicate, or any other database error, goes up.
        for (int essai = 1;; ++essai) {
            try {
                const qint64 nouveau =
                    cx.executer(QStringLiteral("INSERT INTO tresorerie_transferts (reference, type, coffre_source_id, "
                                               "guichet_source_id, coffre_destination_id, guichet_destination_id, "
                                               "caisse_centrale_id, compte_bancaire_id, session_id, sens_caisse, montant, "
                                               "motif, statut, demande_par_id, created_at, updated_at) VALUES (:r, :t, :cs, "
                                               ":gs, :cd, :gd, :cc, :cb, NULL, NULL, :m, :mo, 'en_attente', :u, NOW(), NOW())"),
                                {{"r", prefixe + genererCodeTresorerie().left(6)},
                                 {"t", d.type},
                                 {"cs", ouIdentifiant(d.coffreSource)},
                                 {"gs", ouIdentifiant(d.guichetSource)},
                                 {"cd", ouIdentifiant(d.coffreDestination)},
                                 {"gd", ouIdentifiant(d.guichetDestination)},
                                 {"cc", ouIdentifiant(d.caisseCentrale)},
                                 {"cb", ouIdentifiant(d.compteBancaire)},
                                 {"m", montant},
                                 {"mo", d.motif.trimmed()},
                                 {"u", u.id}})
                        .dernierIdInsere;
                journaliserAudit(cx, QStringLiteral("transfert_demande"), moduleTresorerie, u,
                                 {.typeModele = modeleTransfert,
                                  .idModele = nouveau,
                                  .apres = {{"type", d.type}, {"montant", montant}},
                                  .motif = d.motif.trimmed()});
                return nouveau;
            } catch (const ErreurBaseDonnees& e) {
                if (!estDoublon(e) || essai == 5)
                    throw;
            }
        }
    });
    // Execution has its own transaction so that a business refusal, such as an insufficient
    // balance, does not erase the request. The row stays 'en_attente' and can be executed later.
    // The caller still receives an exception, and calling this method again would file a second
    // request.
    if (aLeDroit(u, droitValider)) {
        try {
            transactionRejouable(base_, [&](ConnexionTransaction& cx) { executerTransfertDans(cx, id, u); });
        } catch (const ErreurMetier& e) {
            throw ErreurMetier(QStringLiteral("Demande enregistrée, non exécutée : ") + e.message());
        }
    }
    // Reloads the row because execution may have changed its status, and the callers choose their
    // message from it. chargerTransfert also applies its own reading check.
    return chargerTransfert(id);
}

// Approves a transfer left waiting by someone without the approval right. demanderTransfert
// bypasses this method and calls executerTransfertDans directly, having tested the same right
// itself.
void ServiceTresorerie::executerTransfert(qint64 transfertId)
{
    const UtilisateurActuel u = exigerDroit(droitValider);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) { executerTransfertDans(cx, transfertId, u); });
}

// Moves the money for a waiting transfer within the caller's transaction. In-transit kinds debit
// the source only, same-kind transfers move both sides at once, and till kinds write the treasury
// side alone. The caller must have checked the right to approve. Any refusal leaves the status at
// 'en_attente'.
void ServiceTresorerie::executerTransfertDans(ConnexionTransaction& cx, qint64 transfertId, const UtilisateurActuel& auteur)
{
    const Ligne t = transfertVerrouille(cx, transfertId);
    // Tested under the row lock, so one transfer cannot be executed twice, even by two approvers
    // at the same moment.
    if (t.texte(u"statut") != u"en_attente")
        throw ErreurMetier(dejaTraitee);
    const QString k = t.texte(u"type");
    const double montant = lireDecimal(t.valeur(u"montant"));
    const QString motif = t.texte(u"motif");
    std::optional<qint64> source, destination;
    QString statut = QStringLiteral("valide");
    // The destination movement stays null here. Until receptionnerTransfert runs, the amount is in
    // neither balance: 200.00 sent from a safe to a bank has left the safe and is not yet at the
    // bank.
    if (estEnTransit(k)) {
        const Porteurs p = porteursTransfert(cx, t);
        source = debiterPorteur(cx, p.source, p.type, motif, auteur, montant);
        statut = QStringLiteral("en_transit");
    } else if (k == u"coffre_coffre" || k == u"guichet_guichet") {
        // Both kinds follow the same steps and differ only in the holder type, the two columns and
        // the movement type.
        const char* genre = k == u"coffre_coffre" ? "coffre" : "guichet";
        const PorteurTresorerie a = porteur(genre, t, k == u"coffre_coffre" ? u"coffre_source_id" : u"guichet_source_id");
        const PorteurTresorerie b =
            porteur(genre, t, k == u"coffre_coffre" ? u"coffre_destination_id" : u"guichet_destination_id");
        // Both rows are locked in the fixed order before deplacerFonds touches either, so its own
        // order, source then destination, no longer matters. Identical holders have no pair to
        // order.
        if (!(a == b))
            verrouillerDansOrdre(cx, a, b);
        const auto ids = deplacerFonds(cx, a, b, k == u"coffre_coffre" ? QStringLiteral("transfert_coffre_coffre")
                                                                       : QStringLiteral("transfert_guichet_guichet"),
                                       motif, montant, auteur);
        source = ids.first;
        destination = ids.second;
    } else if (k == u"guichet_caisse_vente" || k == u"coffre_caisse_vente" || k == u"caisse_centrale_caisse_vente") {
        // Only the treasury holder's balance changes here. The movement carries the till's session
        // id, which ties it to that session. Its id goes into mouvement_source_id in both
        // directions and the destination stays null.
        const PorteurTresorerie p = k == u"guichet_caisse_vente" ? porteur("guichet", t, u"guichet_source_id")
                                    : k == u"coffre_caisse_vente" ? porteur("coffre", t, u"coffre_source_id")
                                                                  : porteur("centrale", t, u"caisse_centrale_id");
        const QString sens = t.texte(u"sens_caisse");
        const std::optional<qint64> session = entierColonne(t, u"session_id");
        // The direction is seen from the till: vers_caisse takes money out of the holder and so
        // checks its balance first, while depuis_caisse puts money in and has no balance to check.
        if (sens == u"vers_caisse") {
            verifierSolde(cx, p.table(), p.id, montant);
            cx.executer(QStringLiteral("UPDATE %1 SET solde_actuel = solde_actuel - :m, updated_at = NOW() WHERE id = :id").arg(p.table()),
                        {{"m", montant}, {"id", p.id}});
            source = ecrireMouvementPorteur(cx, p, motif, QStringLiteral("sortie"), QStringLiteral("transfert_vers_caisse_vente"),
                                            montant, auteur, std::nullopt, std::nullopt, session);
        } else if (sens == u"depuis_caisse") {
            // A credit makes no balance check, so the holder is locked explicitly before its
            // balance is raised.
            verrouillerPorteur(cx, p);
            cx.executer(QStringLiteral("UPDATE %1 SET solde_actuel = solde_actuel + :m, updated_at = NOW() WHERE id = :id").arg(p.table()),
                        {{"m", montant}, {"id", p.id}});
            source = ecrireMouvementPorteur(cx, p, motif, QStringLiteral("entree"), QStringLiteral("transfert_depuis_caisse_vente"),
                                            montant, auteur, std::nullopt, std::nullopt, session);
        } else
            throw ErreurMetier(QStringLiteral("Le sens du transfert est invalide."));
    } else
        throw ErreurMetier(QStringLiteral("Type de transfert non pris en charge : ") + k + u'.');
    // Common to all kinds: 'valide' when the transfer is complete, 'en_transit' when the reception
    // is still to come. The stored movement ids are what annulerTransfert follows to reverse the
    // money, so a new branch above must set them.
    cx.executer(QStringLiteral("UPDATE tresorerie_transferts SET statut = :s, valide_par_id = :u, date_decision = NOW(), "
                               "commentaire_decision = NULL, mouvement_source_id = :ms, mouvement_destination_id = :md, "
                               "updated_at = NOW() WHERE id = :id"),
                {{"s", statut}, {"u", auteur.id}, {"ms", ouIdentifiant(source)}, {"md", ouIdentifiant(destination)}, {"id", transfertId}});
    journaliserAudit(cx, QStringLiteral("transfert_valide"), moduleTresorerie, auteur,
                     {.typeModele = modeleTransfert, .idModele = transfertId});
}

// Second step of an in-transit transfer: credits the destination with the amount debited at
// execution. The right to approve is not enough here; the receiving or managing right is required.
// Receiving cash marks a counter as open but creates no session, which is the state
// fermerGuichetSansSession can close.
void ServiceTresorerie::receptionnerTransfert(qint64 transfertId)
{
    const UtilisateurActuel u = exigerDroit(droitGererTransferts + QStringLiteral("|tresorerie_generale.transferts.receptionner"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne t = transfertVerrouille(cx, transfertId);
        // Refuses a transfer still waiting, already received or cancelled. As the test is made
        // under lock, two confirmations cannot credit the amount twice.
        if (t.texte(u"statut") != u"en_transit")
            throw ErreurMetier(QStringLiteral("Ce transfert n'est plus en transit."));
        const Porteurs p = porteursTransfert(cx, t);
        const double montant = lireDecimal(t.valeur(u"montant"));
        verrouillerPorteur(cx, p.destination);
        // A relative update, so the destination keeps whatever else it received or paid while the
        // transfer was in transit. With 300.00 in place and 200.00 arriving, it ends at 500.00.
        cx.executer(QStringLiteral("UPDATE %1 SET solde_actuel = solde_actuel + :m, updated_at = NOW() WHERE id = :id")
                        .arg(p.destination.table()),
                    {{"m", montant}, {"id", p.destination.id}});
        // ouvert_le first: MariaDB applies the assignments left to right.
        if (p.destination.type == u"guichet")
            cx.executer(QStringLiteral("UPDATE guichets SET ouvert_le = IF(statut = 'ouvert', ouvert_le, NOW()), "
                                       "statut = 'ouvert' WHERE id = :id"),
                        {{"id", p.destination.id}});
        // Reuses the movement type of the debit, so both halves carry the same label. The returned
        // id is stored on the transfer, which lets a later cancellation reverse the credit as well
        // as the debit.
        const qint64 m = ecrireMouvementPorteur(cx, p.destination, t.texte(u"motif"), QStringLiteral("entree"), p.type, montant, u);
        cx.executer(QStringLiteral("UPDATE tresorerie_transferts SET statut = 'receptionne', receptionne_par_id = :u, "
                                   "date_reception = NOW(), commentaire_reception = NULL, mouvement_destination_id = :m, "
                                   "updated_at = NOW() WHERE id = :id"),
                    {{"u", u.id}, {"m", m}, {"id", transfertId}});
        journaliserAudit(cx, QStringLiteral("transfert_receptionne"), moduleTresorerie, u,
                         {.typeModele = modeleTransfert, .idModele = transfertId});
    });
}

// Turns down a request that has not been executed. Only 'en_attente' is accepted, so no movement
// exists yet and no balance needs restoring; once money has moved, annulerTransfert is the way
// back.
void ServiceTresorerie::refuserTransfert(qint64 transfertId, const QString& commentaire)
{
    const UtilisateurActuel u = exigerDroit(droitValider);
    const QString c = verifierCommentaire(commentaire);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (transfertVerrouille(cx, transfertId).texte(u"statut") != u"en_attente")
            throw ErreurMetier(dejaTraitee);
        cx.executer(QStringLiteral("UPDATE tresorerie_transferts SET statut = 'refuse', valide_par_id = :u, date_decision = "
                                   "NOW(), commentaire_decision = :c, updated_at = NOW() WHERE id = :id"),
                    {{"u", u.id}, {"c", c}, {"id", transfertId}});
        journaliserAudit(cx, QStringLiteral("transfert_refuse"), moduleTresorerie, u,
                         {.typeModele = modeleTransfert, .idModele = transfertId, .motif = c});
    });
}

// Cancels a transfer at any stage except one already refused or cancelled, and reverses whatever
// movements it produced. A waiting one has none, one in transit has only its source debit, and a
// received one has both. Reversals and status change share one transaction.
void ServiceTresorerie::annulerTransfert(qint64 transfertId, const QString& commentaire)
{
    // Wider than the right to refuse: a treasury operator may also cancel.
    const UtilisateurActuel u = exigerDroit(droitValider + QStringLiteral("|tresorerie_generale.operer"));
    const QString c = verifierCommentaire(commentaire);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne t = transfertVerrouille(cx, transfertId);
        const QString statut = t.texte(u"statut");
        if (statut == u"refuse" || statut == u"annule")
            throw ErreurMetier(dejaTraitee);
        // The source is reversed before the destination. If the destination cannot be reversed,
        // the exception also undoes the source's reversal, so the transfer is not left half
        // cancelled.
        for (QStringView colonne : {u"mouvement_source_id", u"mouvement_destination_id"}) {
            const auto id = entierColonne(t, colonne);
            if (!id)
                continue;
            const Lignes m = cx.executer(QStringLiteral("SELECT statut, guichet_id FROM mouvements_tresorerie WHERE id = :id"),
                                         {{"id", *id}})
                                 .lignes;
            // A movement already cancelled on its own is passed over, so its amount is not given
            // back twice.
            if (m.isEmpty() || m.first().texte(u"statut") == u"annule")
                continue;
            // A counter is locked and its pending point seen before its money moves back.
            if (const auto g = entierColonne(m.first(), u"guichet_id")) {
                verrouillerPorteur(cx, {QStringLiteral("guichet"), *g});
                // A pending point has frozen the theoretical balance and the gap. Reversing a
                // movement now would change the counter's balance behind those figures, so the
                // cancellation waits for the decision.
                if (!cx.executer(QStringLiteral("SELECT id FROM sessions_guichet WHERE guichet_id = :g AND statut = "
                                                "'en_attente_validation' LOCK IN SHARE MODE"),
                                 {{"g", *g}})
                         .lignes.isEmpty())
                    throw ErreurMetier(QStringLiteral("Ce guichet a un point en attente de validation : aucune opération "
                                                      "n'est possible tant que la décision hiérarchique n'est pas prise."));
            }
            annulerMouvementTresorerie(cx, *id, c, u);
        }
        // Written after both reversals. The comment replaces any earlier decision comment on the
        // row.
        cx.executer(QStringLiteral("UPDATE tresorerie_transferts SET statut = 'annule', commentaire_decision = :c, updated_at "
                                   "= NOW() WHERE id = :id"),
                    {{"c", c}, {"id", transfertId}});
        journaliserAudit(cx, QStringLiteral("transfert_annule"), moduleTresorerie, u,
                         {.typeModele = modeleTransfert, .idModele = transfertId, .motif = c});
    });
}

// Chooses the sentence shown after filing. The caller's own success text appears only for a
// completed transfer; an in-transit kind executed at once gets the transit sentence instead. Any
// other status reads as waiting, so pass only the result of demanderTransfert.
QString ServiceTresorerie::texteSelonStatut(const TresorerieTransfert& t, const QString& valide)
{
    if (t.statut == u"valide")
        return valide;
    if (t.statut == u"en_transit")
        return QStringLiteral("Transfert exécuté : en transit, en attente de confirmation de réception.");
    return QStringLiteral("Demande de transfert enregistrée, en attente de validation.");
}

// Files a counter's return to its safe. The destination is left unset because porteursTransfert
// finds it from the counter. Amount, reason and rights are all checked in demanderTransfert, so
// the person responsible for the counter can use this without the managing right.
QString ServiceTresorerie::retournerFondsAuCoffre(qint64 guichetId, const QString& montant, const QString& motif)
{
    QString t = montant;
    // Accepts a decimal comma: "12,50" becomes "12.50" before it is read. A thousands separator
    // would not survive this, as "1,234.50" becomes "1.234.50".
    t.replace(u',', u'.');
    DemandeTransfert d;
    d.type = QStringLiteral("guichet_vers_coffre");
    d.guichetSource = guichetId;
    d.montant = lireDecimal(t);
    d.motif = motif;
    const TresorerieTransfert r = demanderTransfert(d);
    return r.statut == u"en_attente" ? QStringLiteral("Demande de transfert enregistrée, en attente de validation.")
                                     : QStringLiteral("Transfert effectué.");
}

// Files a transfer from a safe to one of its counters. The managing right is required first, which
// is stricter than demanderTransfert, where the operating right would do.
QString ServiceTresorerie::approvisionnerGuichet(qint64 coffreId, qint64 guichetId, const QString& montant, const QString& motif)
{
    exigerDroit(droitGererTransferts);
    DemandeTransfert d;
    d.montant = lireMontantSaisi(montant, QStringLiteral("Le montant"), 0.01);
    validerMotif(motif);
    // A counter can be supplied only from the safe it is attached to, the same one that receives
    // its closing return. demanderTransfert does not check this link, so it must be done here.
    if (lireGuichet(guichetId).coffreFortId != coffreId)
        throw ErreurMetier(QStringLiteral("Ce guichet n'appartient pas à ce coffre-fort."));
    d.type = QStringLiteral("coffre_vers_guichet");
    d.coffreSource = coffreId;
    d.guichetDestination = guichetId;
    d.motif = motif.trimmed();
    return texteSelonStatut(demanderTransfert(d), QStringLiteral("Guichet approvisionné avec succès."));
}

// Adds money to a safe in one of two ways. A safe attached to a central fund gets a transfer
// request that debits that fund; one without is credited directly, with a single movement and no
// source.
QString ServiceTresorerie::approvisionnerCoffre(qint64 coffreId, const QString& montant, const QString& motif)
{
    const UtilisateurActuel u = exigerDroit(droitGererTransferts);
    const double m = lireMontantSaisi(montant, QStringLiteral("Le montant"), 0.01);
    validerMotif(motif);
    const CoffreFort c = lireCoffre(coffreId);
    // Prepared once for both paths. It is written after their transactions have succeeded, so a
    // failed supply leaves no such audit entry.
    const OptionsAudit audit{.typeModele = QStringLiteral("App\\Models\\CoffreFort"),
                             .idModele = coffreId,
                             .apres = {{"montant", m}},
                             .motif = motif.trimmed()};
    // With no central fund there is nothing to debit or approve, so the credit takes effect
    // immediately. The lock, the balance and the movement share one transaction.
    if (!c.caisseCentraleId) {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            const PorteurTresorerie p{QStringLiteral("coffre"), coffreId};
            verrouillerPorteur(cx, p);
            cx.executer(QStringLiteral("UPDATE coffres_forts SET solde_actuel = solde_actuel + :m WHERE id = :id"),
                        {{"m", m}, {"id", coffreId}});
            ecrireMouvementPorteur(cx, p, motif.trimmed(), QStringLiteral("entree"), QStringLiteral("approvisionnement_coffre"), m, u);
        });
        journaliserAudit(base_, QStringLiteral("coffre_approvisionne"), moduleTresorerie, u, audit);
        return QStringLiteral("Coffre-fort approvisionné avec succès.");
    }
    DemandeTransfert d;
    d.type = QStringLiteral("caisse_centrale_vers_coffre");
    d.caisseCentrale = c.caisseCentraleId;
    d.coffreDestination = coffreId;
    d.montant = m;
    d.motif = motif.trimmed();
    // If the request is filed but its immediate execution is refused, this throws, and the audit
    // line below is not written even though the waiting request exists.
    const TresorerieTransfert t = demanderTransfert(d);
    journaliserAudit(base_, QStringLiteral("coffre_approvisionne_demande"), moduleTresorerie, u, audit);
    return texteSelonStatut(t, QStringLiteral("Coffre-fort approvisionné avec succès."));
}

// Files a return from a safe to its central fund. It demands only an active user;
// demanderTransfert then requires the managing or operating right.
QString ServiceTresorerie::restituerCaisseCentrale(qint64 coffreId, const QString& montant, const QString& motif)
{
    utilisateurActuel(); // the request's own gate decides; nothing is read before an active user
    QString t = montant;
    t.replace(u',', u'.');
    const CoffreFort c = lireCoffre(coffreId);
    DemandeTransfert d;
    d.type = QStringLiteral("coffre_vers_caisse_centrale");
    d.coffreSource = coffreId;
    // A safe without a central fund passes an empty value, which verifierPorteursDemande refuses
    // with "La caisse centrale est obligatoire.", so no test is needed here.
    d.caisseCentrale = c.caisseCentraleId;
    d.montant = lireDecimal(t);
    d.motif = motif;
    return demanderTransfert(d).statut == u"en_attente" ? QStringLiteral("Demande enregistrée, en attente de validation.")
                                                        : QStringLiteral("Transfert exécuté.");
}

// Files a direct transfer between two safes. When the user may approve, both balances change at
// once with no reception step. Choosing the same safe twice is refused in demanderTransfert.
QString ServiceTresorerie::transfererVersCoffre(qint64 coffreId, std::optional<qint64> destinationId, const QString& montant,
                                                const QString& motif)
{
    // Checked before anything else, so a missing selection is reported ahead of a bad amount or
    // reason.
    if (!destinationId)
        throw ErreurMetier(QStringLiteral("Le coffre destinataire est obligatoire."));
    QString t = montant;
    t.replace(u',', u'.');
    DemandeTransfert d;
    d.type = QStringLiteral("coffre_coffre");
    d.coffreSource = coffreId;
    d.coffreDestination = destinationId;
    d.montant = lireDecimal(t);
    d.motif = motif;
    return demanderTransfert(d).statut == u"en_attente" ? QStringLiteral("Demande enregistrée, en attente de validation.")
                                                        : QStringLiteral("Transfert effectué.");
}

// Covers the three exchanges with a bank account; nature decides the direction and what the safe
// stands for. All three are in-transit kinds, so even after approval the destination waits for its
// reception.
QString ServiceTresorerie::transfererAvecBanque(qint64 compteId, std::optional<qint64> coffreId, const QString& montant,
                                                const QString& motif, const QString& nature)
{
    exigerDroit(droitGererTransferts);
    DemandeTransfert d;
    d.montant = lireMontantSaisi(montant, QStringLiteral("Le montant"), 0.01);
    validerMotif(motif);
    d.motif = motif.trimmed();
    d.compteBancaire = compteId;
    // For a deposit the safe is the source, for a withdrawal it is the destination. The same
    // coffreId therefore fills a different field, and its absence gives a different message.
    if (nature == u"depot") {
        if (!coffreId)
            throw ErreurMetier(QStringLiteral("Le coffre source est obligatoire."));
        d.type = QStringLiteral("coffre_vers_banque");
        d.coffreSource = coffreId;
    } else if (nature == u"retrait") {
        if (!coffreId)
            throw ErreurMetier(QStringLiteral("Le coffre destinataire est obligatoire."));
        d.type = QStringLiteral("banque_vers_coffre");
        d.coffreDestination = coffreId;
    } else if (nature == u"caisse_centrale") {
        // The central fund is looked up here instead of being chosen by the caller, and coffreId
        // is ignored for this nature.
        d.type = QStringLiteral("banque_vers_caisse_centrale");
        d.caisseCentrale = lireCaisseCentrale().id;
    } else
        throw ErreurMetier(QStringLiteral("Le type de transfert est invalide."));
    return texteSelonStatut(demanderTransfert(d), QStringLiteral("Transfert effectué avec succès."));
}
