/*
 * Posts a validated sale to the sales journal as a balanced piece: debits to cash, customers or
 * bank, credits to sales and VAT, then a summary row. comptabiliserDansTransaction does the work
 * in two messages, first locks and reads, then writes, and the second depends on answers found by
 * position in the first. comptabiliserSousPointSauvegarde wraps it in a savepoint so that a failed
 * posting leaves the caller's own statements in place, while comptabiliser runs it in a replayable
 * transaction. The guard, the sale's lock and the journal counter must keep their order, since the
 * "already posted?" test relies on them.
 */
#include "accounting/services/service_validation_vente.h"

#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/outils_service.h"
#include "core/session/etat_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <utility>

namespace {

// A payment line of the sale's details other than cash (a desk sale paid cash and by card keeps the mode "Espece").
bool aLigneHorsEspeces(const QString& details)
{
    if (details.isEmpty())
        return false;
    // Unreadable JSON gives an empty document, hence no payment lines and a false result.
    const QJsonDocument doc = QJsonDocument::fromJson(details.toUtf8());
    for (const QJsonValue& e : doc.object().value(QLatin1String("paiements")).toArray()) {
        const QString moyen = e.toObject().value(QLatin1String("moyen")).toString().trimmed();
        // The prefix test accepts "Espece" as well as "Espèces" as cash. Lines without a means of
        // payment, or with an amount of zero or less, do not count.
        if (!moyen.isEmpty() && !moyen.startsWith(QLatin1String("Esp")) && e.toObject().value(QLatin1String("montant")).toDouble() > 0)
            return true;
    }
    return false;
}

} // namespace

std::pair<QString, QVariantMap> instructionTransactionComptable(const QString& type, const QString& numeroPiece,
                                                                const QString& referenceSource, qint64 sourceId, double montant,
                                                                const std::optional<QString>& date,
                                                                const UtilisateurActuel& auteur)
{
    // MIN(id) without GROUP BY gives one row even when no entry matches; the HAVING drops that
    // row, so a piece without lines gets no summary. The piece's lines must therefore be inserted
    // before this statement runs.
    return {QStringLiteral("INSERT INTO transactions_comptables (type_transaction, reference_source, source_id, ecriture_id, "
                           "montant_total, montant_comptabilise, date_transaction, statut, user_id, created_at, updated_at) "
                           "SELECT :t, :r, :s, MIN(id), :m, :m, :d, 'comptabilise', :u, NOW(), NOW() FROM "
                           "ecritures_comptables WHERE numero_piece = :p AND deleted_at IS NULL HAVING MIN(id) IS NOT NULL"),
            {{"t", type},
             {"r", referenceSource},
             {"s", sourceId},
             {"p", numeroPiece},
             {"m", montant},
             {"d", parametre(date)},
             {"u", auteur.id}}};
}

std::pair<QString, QVariantMap> instructionGardeVente(qint64 venteId)
{
    return instructionGarde(QStringLiteral("vente"), QString::number(venteId));
}

double especesNettesVente(const Ligne& v)
{
    // Only a null espece takes the total; a recorded 0 goes through the subtraction below.
    if (v.estNul(u"espece") && v.texte(u"modePaiement") == u"Espece")
        return lireDecimal(v.valeur(u"totalVente"));
    // 10000 received with 1500 change leaves 8500. Change greater than the cash received gives 0,
    // not a negative amount.
    return std::max(arrondirCentimes(lireDecimal(v.valeur(u"espece")) - lireDecimal(v.valeur(u"monnaie"))), 0.0);
}

void ecrireGardeVente(ConnexionTransaction& cx, qint64 venteId)
{
    ecrireGarde(cx, QStringLiteral("vente"), venteId);
}

void enregistrerTransactionComptable(ConnexionTransaction& cx, const QString& type, const QString& numeroPiece,
                                     const QString& referenceSource, qint64 sourceId, double montant,
                                     const std::optional<QString>& date, const UtilisateurActuel& auteur)
{
    // Nothing on a database without the table.
    const auto [sql, p] = instructionTransactionComptable(type, numeroPiece, referenceSource, sourceId, montant, date, auteur);
    siTableAbsente(qint64(0), [&] { return cx.executer(sql, p).lignesAffectees; });
}

// True means the COMMIT has gone and the transaction is over. False covers posting switched off, a
// sale already posted, and a piece written but not committed; in those cases ending the
// transaction is left to the caller.
bool ServiceValidationVente::comptabiliserDansTransaction(ConnexionTransaction& cx, qint64 venteId, const UtilisateurActuel& auteur,
                                                          std::optional<qint64> deviseId, const Options& options)
{
    const ContexteComptable ctx = options.contexte ? *options.contexte : chargerContexteComptable(cx, deviseId, true);
    if (!ctx.estActive(QStringLiteral("compta_auto_vente"))) {
        // The caller handed these statements over instead of running them, so they must go out
        // even when nothing is posted.
        if (!options.avant.isEmpty()) {
            const QList<ResultatRequete> r = cx.executerEnSuite(options.avant);
            if (options.reponsesAvant)
                *options.reponsesAvant = r;
        }
        return false;
    }
    const QString journal = ctx.valeurOu(QStringLiteral("compta_journal_vente"), QStringLiteral("VE"));
    const QString compteCaisse = ctx.valeurOu(QStringLiteral("compte_caisse"), QStringLiteral("530000"));
    const QString compteClients = ctx.valeurOu(QStringLiteral("compte_clients"), QStringLiteral("411000"));
    const QString compteBanque = ctx.valeurOu(QStringLiteral("compte_banque"), QStringLiteral("512000"));
    const QString compteVentes = ctx.valeurOu(QStringLiteral("compte_ventes"), QStringLiteral("701000"));
    const QString compteTva = ctx.valeurOu(QStringLiteral("tva_compte_collectee"), QStringLiteral("445710"));
    const QStringList comptes{compteCaisse, compteClients, compteBanque, compteVentes, compteTva};
    // One message: the sale's guard (before its status is read: a cancellation on another node writes it too), the
    // sale locked, then the journal counter (before "already posted?", so that another workstation's piece is seen,
    // on a cluster too), then the month's guard, written only when the sale is not posted yet (read in that
    // statement, after the counter's lock), then what the lines need, read after it.
    const QString dateVente = QStringLiteral("(SELECT DATE(dateValidation) FROM ventes WHERE id = :gv)");
    const QString comptabilisee = QStringLiteral("EXISTS (SELECT 1 FROM ecritures_comptables WHERE reference_type = 'Vente' AND "
                                                 "reference_id = :gv AND deleted_at IS NULL)");
    QList<std::pair<QString, QVariantMap>> suite = options.avant;
    // Position of the sale's SELECT in the answers, one past the guard. With two caller
    // statements, the guard is 2, the sale 3, the counter's lock 4 and 5, the month's guard 6 and
    // the preload 7. The offsets below assume that the lock takes exactly two statements; adding
    // or moving one means adjusting them.
    const qsizetype debut = suite.size() + 1;
    suite.append(instructionGardeVente(venteId));
    suite.append({QStringLiteral("SELECT * FROM ventes WHERE id = :i FOR UPDATE"), {{"i", venteId}}});
    suite.append(ctx.instructionsVerrouNumerotation(journal));
    suite.append(instructionGardeMois(dateVente, QStringLiteral("NOT ") + comptabilisee, {{"gv", venteId}}, ctx.magasinChaine));
    suite.append(ctx.instructionPrechargement(journal, comptes, dateVente, {{"gv", venteId}}, {comptabilisee + QStringLiteral(" AS x_existe")}));
    const QList<ResultatRequete> lus = cx.executerEnSuite(suite);
    if (options.reponsesAvant)
        *options.reponsesAvant = lus.mid(0, options.avant.size());
    const Lignes& l = lus.at(debut).lignes;
    ctx.noterVerrouNumerotation(journal, lus.at(debut + 2).lignes);
    const Ligne& x = lus.at(debut + 4).lignes.first();
    // Not an error: a replay or a second workstation may find the piece there. The caller's
    // statements have been sent by now and the locks are still held.
    if (x.texte(u"x_existe") == QLatin1String("1"))
        return false;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Vente introuvable."));
    const Ligne& v = l.first();
    // Read under the sale's lock: a sale cancelled meanwhile is never booked.
    if (v.texte(u"statut") != QLatin1String("valide"))
        throw ErreurMetier(QStringLiteral("La vente %1 est annulée ou n'est pas validée : elle n'est pas comptabilisée.")
                               .arg(v.texte(u"numvente")));
    // The affected-row count tells whether the month's guard was really written, since its INSERT
    // is conditional on the sale not being posted.
    ctx.noterPrechargement(journal, comptes, x, lus.at(debut + 3).lignesAffectees > 0);
    // Receives the counter's update, if there is one, so that it travels with the writes instead
    // of costing a message of its own.
    std::pair<QString, QVariantMap> compteur;
    const QString piece = ctx.numeroPiece(cx, journal, &compteur);
    const QString mode = v.texte(u"modePaiement");
    // The mode alone is not enough: a sale marked "Espece" with a card line of 2000 is mixed, and
    // its non-cash part must not reach the cash account.
    const bool toutEnEspeces = !v.estNul(u"modePaiement") && mode == u"Espece" && !aLigneHorsEspeces(v.texte(u"details_paiement"));
    // Account for whatever cash does not cover. Any mode that is neither all cash nor one of the
    // credit spellings goes to the bank, including the card part of a sale marked "Espece".
    const QString debit = toutEnEspeces ? compteCaisse
                          : mode == u"Credit" || mode == u"Crédit" || mode == u"credit" ? compteClients
                                                                                         : compteBanque;
    const double ttc = arrondirCentimes(lireDecimal(v.valeur(u"totalVente")));
    // A mixed payment's cash, as the session's closing counts it (received less change), goes to the cash account.
    const double especes = toutEnEspeces ? std::max(ttc, 0.0) : std::min(arrondirCentimes(especesNettesVente(v)), std::max(ttc, 0.0));
    // Subtracting whole cents avoids a floating-point residue that would create a stray line. A
    // total of 10000 with 4000 in cash leaves 6000.
    const double reste = double(centimes(ttc) - centimes(especes)) / 100.0;
    const QString ticket = v.texte(u"numTicket");
    const QString libelle = QStringLiteral("Vente ") + ticket + QStringLiteral(" - ") + v.texte(u"numvente");
    const double taux = ctx.tauxTvaDefaut();
    // The net amount comes from the sale if recorded, else from the default rate, else equals the
    // total. At 18 %, 1180 gives 1180 / 1.18 = 1000, leaving 180 of VAT.
    double ht = ttc;
    if (v.contient(u"montantHT") && !v.estNul(u"montantHT"))
        ht = lireDecimal(v.valeur(u"montantHT"));
    else if (taux > 0)
        ht = ttc / (1.0 + taux / 100.0);
    // Rounded before the VAT is derived, so that the two credits add up to the total to the cent.
    ht = arrondirCentimes(ht);
    // The VAT is what balances the piece: TTC − HT in cents, whatever the row's own VAT says.
    const double tva = double(centimes(ttc) - centimes(ht)) / 100.0;
    // The "already posted?" test above searches for this same type and id; changing one without
    // the other would let a sale be posted twice.
    const OptionsLigne ref{.referenceType = QStringLiteral("Vente"), .referenceId = venteId};
    const std::optional<QString> date = v.valeur(u"dateValidation");
    const QString d = date.value_or(QString());
    QList<ContexteComptable::LigneEcriture> lignes;
    if (especes > 0)
        lignes.append({compteCaisse, d, journal, libelle, especes, piece, QStringLiteral("debit"), ref});
    // Also written when there is no cash, so the piece has a debit line even for a sale of zero.
    // An all-cash sale with a positive total leaves no remainder and skips it.
    if (centimes(reste) != 0 || especes <= 0)
        lignes.append({debit, d, journal, libelle, reste, piece, QStringLiteral("debit"), ref});
    lignes.append({compteVentes, d, journal, libelle, ht, piece, QStringLiteral("credit"), ref});
    // VAT of exactly zero gets no line.
    if (centimes(tva) > 0)
        lignes.append({compteTva, d, journal, QStringLiteral("TVA Vente ") + ticket, tva, piece, QStringLiteral("credit"), ref});
    else if (centimes(tva) < 0)
        // An HT above the TTC: the difference goes to the debit so that the piece still balances.
        lignes.append({compteTva, d, journal, QStringLiteral("TVA Vente ") + ticket, -tva, piece, QStringLiteral("debit"), ref});
    // The counter's move, the lines and the summary row in one message, with the COMMIT when the caller asks.
    QList<std::pair<QString, QVariantMap>> ecritures;
    // Empty when numeroPiece left no update to send.
    if (!compteur.first.isEmpty())
        ecritures.append(compteur);
    ecritures << ctx.instructionLignes(cx, lignes, auteur);
    // Placed after the lines because it looks up their lowest id by piece number. The source
    // reference is the ticket number, or the sale number when there is no ticket.
    ecritures.append(instructionTransactionComptable(QStringLiteral("vente"), piece, ticket.isEmpty() ? v.texte(u"numvente") : ticket,
                                                     venteId, ttc, date, auteur));
    try {
        // Nothing more may be sent on this transaction after this call, hence the immediate
        // return.
        if (options.valider) {
            cx.executerEnSuiteEtValider(ecritures);
            return true;
        }
        cx.executerEnSuite(ecritures);
    } catch (const ErreurBaseDonnees& e) {
        // Without the summary table the piece stands alone; the summary is the message's last statement before the COMMIT.
        if (!estTableAbsente(e) || !QString::fromUtf8(e.what()).contains(QLatin1String("transactions_comptables")))
            throw;
    }
    return false;
}

// Returns nullopt when the posting raised no error, which includes a sale already posted or
// posting switched off; otherwise the error text. Failures that cannot be confined to the
// savepoint are thrown instead.
std::optional<QString> ServiceValidationVente::comptabiliserSousPointSauvegarde(ConnexionTransaction& cx, qint64 venteId,
                                                                                const UtilisateurActuel& auteur,
                                                                                const QList<ResultatRequete>& lusContexte,
                                                                                std::optional<qint64> deviseId,
                                                                                QList<std::pair<QString, QVariantMap>> avant,
                                                                                QList<ResultatRequete>* reponsesAvant,
                                                                                const QString& magasinChaine)
{
    // Counted before the savepoint joins the list, so that its answer can be cut off later.
    const qsizetype n = avant.size();
    std::optional<ContexteComptable> contexte;
    try {
        contexte = contexteComptableDepuis(cx, lusContexte, deviseId, true);
        contexte->magasinChaine = magasinChaine;
    } catch (const ErreurMetier& e) {
        // Refused before anything was sent (no fiscal year): the caller's statements go alone.
        const QList<ResultatRequete> r = avant.isEmpty() ? QList<ResultatRequete>() : cx.executerEnSuite(avant);
        if (reponsesAvant)
            *reponsesAvant = r;
        return e.message();
    }
    // Placed after the caller's statements: rolling back to it undoes the posting and keeps the
    // caller's work.
    avant.append({QStringLiteral("SAVEPOINT compta_vente"), {}});
    // The caller's answers are there as soon as the first message is answered, before the COMMIT.
    QList<ResultatRequete> propres;
    // The posting needs somewhere to put the answers even when the caller wants none.
    QList<ResultatRequete>& reponses = reponsesAvant ? *reponsesAvant : propres;
    std::exception_ptr echec;
    QString erreur;
    try {
        // Points to the context and the answer list, both of which outlive the call. The list of
        // statements is moved out, leaving avant empty.
        const Options o{&*contexte, std::exchange(avant, {}), true, &reponses};
        comptabiliserDansTransaction(cx, venteId, auteur, deviseId, o);
        // Three caller statements come back as four answers, the savepoint's being last; the
        // caller gets its three.
        reponses = reponses.mid(0, n);
        return std::nullopt;
    } catch (const ErreurBaseDonnees& e) {
        // Once the transaction has ended, the savepoint and the caller's writes are gone with it,
        // so there is nothing to go back to and the caller must know.
        if (e.transactionTerminee())
            throw;
        // Kept whole, not just as text, because a failed rollback below may need to throw it again
        // with its own type.
        echec = std::current_exception();
        erreur = QString::fromUtf8(e.what());
    } catch (const ErreurMetier& e) {
        echec = std::current_exception();
        erreur = e.message();
    } catch (const std::exception& e) {
        echec = std::current_exception();
        erreur = QString::fromUtf8(e.what());
    }
    // The failure may have come after the first message was answered, so the savepoint's answer is
    // removed here too. If that message failed, the list may hold fewer than n answers, which mid
    // accepts.
    reponses = reponses.mid(0, n);
    try {
        // Also releases nothing of the caller's: the transaction stays open with its earlier
        // writes.
        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT compta_vente"));
    } catch (const ErreurBaseDonnees& e) {
        // No savepoint: the failure came from the caller's statements before it.
        if (e.code() == 1305)
            std::rethrow_exception(echec);
        throw;
    }
    return erreur;
}

// User and currency are read once, before the transaction, so each replay posts with the same
// values. No options are given: the accounting context is read afresh in each attempt, and the
// COMMIT is left to transactionRejouable.
void ServiceValidationVente::comptabiliser(qint64 venteId)
{
    const UtilisateurActuel acteur = utilisateurActuel();
    const std::optional<DeviseActive> devise = lireDeviseActive();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        comptabiliserDansTransaction(cx, venteId, acteur, devise ? std::optional<qint64>(devise->id) : std::nullopt);
    });
}

QString ServiceValidationVente::requeteDeviseActive()
{
    // The store's currency (an active store first), else the first active currency, else FCFA; then its row.
    return QStringLiteral(
        "SELECT x.t, d.id, d.tauxConversion FROM (SELECT COALESCE((SELECT devise FROM magasins WHERE statut = 'ac' AND "
        "devise IS NOT NULL AND devise <> '' ORDER BY id LIMIT 1), (SELECT devise FROM magasins WHERE devise IS NOT NULL "
        "AND devise <> '' ORDER BY id LIMIT 1), (SELECT NULLIF(symbole, '') FROM devises WHERE actif = 1 ORDER BY id "
        "LIMIT 1), 'FCFA') AS t) x LEFT JOIN devises d ON d.symbole = x.t ORDER BY d.id LIMIT 1");
}

std::optional<DeviseActive> ServiceValidationVente::deviseDepuis(const Ligne& l, QStringView symbole, QStringView id,
                                                                 QStringView taux)
{
    // The LEFT JOIN in requeteDeviseActive yields a row even when no currency has the chosen
    // symbol; its null id means that there is no currency to post with. The column names are
    // parameters so that a caller can alias them in a wider read.
    if (l.estNul(id))
        return std::nullopt;
    return DeviseActive{lireEntier(l.valeur(id)), l.texte(symbole), lireDecimal(l.valeur(taux))};
}

std::optional<DeviseActive> ServiceValidationVente::lireDeviseActive()
{
    const Lignes d = base_.requete(requeteDeviseActive());
    if (d.isEmpty())
        return std::nullopt;
    return deviseDepuis(d.first());
}
