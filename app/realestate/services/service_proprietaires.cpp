/*
 * Reads what owners have earned from rent payments and turns it into payouts in two stages.
 * genererReversement gathers an owner's commissions still 'calculee' in a period, writes a
 * 'brouillon' payout and marks them 'reversee'; effectuerReversement later moves that draft to
 * 'effectue' and then posts it to the accounts. Rights and input are checked before a transaction
 * starts, and checks on stored rows run inside it. Sums are kept in whole cents and divided by 100
 * only to be stored or shown.
 */
#include "realestate/services/service_proprietaires.h"

#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/ecrans/formulaire.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "realestate/services/comptabilisation_immo.h"
#include "realestate/services/service_locations.h"
#include "realestate/services/statuts_immo.h"

namespace {

const QString droitGestionProprietaires = QStringLiteral("immobilier.proprietaires.manage");

} // namespace

// A client counts as an owner through a property or through a profile row. As
// definirTauxCommission creates the profile, a client given a rate appears here even before owning
// a property.
QList<PaireIdLibelle> ServiceProprietaires::listerProprietaires()
{
    exigerDroit(QStringLiteral("immobilier.proprietaires.view|immobilier.proprietaires.manage"));
    return chargerOptions(base_, QStringLiteral("SELECT c.id, c.nom AS l FROM clients c WHERE c.id IN (SELECT proprietaire_id FROM "
                                                "im_biens WHERE proprietaire_id IS NOT NULL) OR c.id IN (SELECT client_id FROM "
                                                "im_proprietaires_profils) ORDER BY c.nom"));
}

// An empty `du` or `au` leaves that side of the period open. Both bounds are inclusive and DATE()
// drops the time, so a payment made at 18:00 on the day `au` still counts. The bounds filter the
// commissions and their totals, not the payouts.
DetailProprietaire ServiceProprietaires::chargerDetail(qint64 proprietaireId, const QString& du, const QString& au)
{
    exigerDroit(QStringLiteral("immobilier.proprietaires.view|immobilier.proprietaires.manage"));
    for (const QString& d : {du, au})
        if (!d.isEmpty() && !estDateIsoValide(d))
            throw ErreurMetier(QStringLiteral("Date invalide (AAAA-MM-JJ)."));
    // The payment is an inner join because its date drives the filter; the lease and property are
    // left joins, so a commission whose lease is gone is still listed and summed.
    QString sql = QStringLiteral("SELECT m.*, l.numero_contrat, b.nom AS bnom, pa.date_paiement FROM im_commissions m LEFT JOIN "
                                 "im_locations l ON l.id = m.location_id LEFT JOIN im_biens b ON b.id = l.bien_id JOIN im_paiements "
                                 "pa ON pa.id = m.paiement_id WHERE m.proprietaire_id = :c");
    QVariantMap p{{"c", proprietaireId}};
    if (!du.isEmpty()) {
        sql += QStringLiteral(" AND DATE(pa.date_paiement) >= :d");
        p.insert("d", du);
    }
    if (!au.isEmpty()) {
        sql += QStringLiteral(" AND DATE(pa.date_paiement) <= :f");
        p.insert("f", au);
    }
    DetailProprietaire d;
    d.commissions = base_.requete(sql + QStringLiteral(" ORDER BY m.id DESC"), p);
    // Added up as integers: summing many decimal amounts as doubles could drift by a cent from the
    // lines shown beside the total.
    qint64 loyers = 0, commissions = 0, nets = 0;
    for (const Ligne& c : d.commissions) {
        loyers += centimes(lireDecimal(c[u"montant_loyer"]));
        commissions += centimes(lireDecimal(c[u"montant_commission"]));
        nets += centimes(lireDecimal(c[u"montant_net"]));
    }
    d.totalLoyers = static_cast<double>(loyers) / 100;
    d.totalCommissions = static_cast<double>(commissions) / 100;
    d.totalNets = static_cast<double>(nets) / 100;
    const Lignes profil = base_.requete(QStringLiteral("SELECT taux_commission_defaut AS t FROM im_proprietaires_profils WHERE client_id "
                                                       "= :c"),
                                        {{"c", proprietaireId}});
    // The rate stays empty both when there is no profile and when the profile holds NULL, which
    // keeps "no rate" distinct from a rate of 0.
    if (!profil.isEmpty() && !profil.first().estNul(u"t"))
        d.taux = lireDecimal(profil.first()[u"t"]);
    d.reversements = base_.requete(QStringLiteral("SELECT * FROM im_reversements_proprietaires WHERE proprietaire_id = :c ORDER BY id "
                                                  "DESC"),
                                   {{"c", proprietaireId}});
    return d;
}

// An empty `taux` stores NULL and so clears the rate. The upsert relies on a unique key on
// client_id: the first call creates the profile, later ones change its rate. Rates keep three
// decimals, so 7.12345 is stored as 7.123.
QString ServiceProprietaires::definirTauxCommission(qint64 proprietaireId, std::optional<double> taux)
{
    exigerDroit(droitGestionProprietaires);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (taux && !(*taux >= 0 && *taux <= 100))
        throw ErreurMetier(QStringLiteral("Le taux de commission doit être compris entre 0 et 100."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("clients"), proprietaireId, QStringLiteral("Propriétaire introuvable."));
        cx.executer(QStringLiteral("INSERT INTO im_proprietaires_profils (client_id, taux_commission_defaut, created_at, updated_at) "
                                   "VALUES (:c, :t, NOW(), NOW()) ON DUPLICATE KEY UPDATE taux_commission_defaut = "
                                   "VALUES(taux_commission_defaut), updated_at = NOW()"),
                    {{"c", proprietaireId}, {"t", taux ? QVariant(arrondir(*taux, 3)) : QVariant()}});
    });
    return QStringLiteral("Taux de commission mis à jour.");
}

// Creates the draft and claims its commissions in one transaction, so a commission is not marked
// 'reversee' without a payout to point to. A second call for the same period finds only
// commissions added since, or fails when there are none.
QString ServiceProprietaires::genererReversement(qint64 proprietaireId, const QString& debut, const QString& fin, double frais)
{
    const UtilisateurActuel acteur = exigerDroit(droitGestionProprietaires);
    if (!estDateIsoValide(debut) || !estDateIsoValide(fin))
        throw ErreurMetier(QStringLiteral("La période est invalide (AAAA-MM-JJ)."));
    // Comparing the strings is enough here: two valid AAAA-MM-JJ dates sort as text in date order.
    if (fin < debut)
        throw ErreurMetier(QStringLiteral("La fin de période doit être postérieure ou égale au début."));
    verifierNombre(frais, QStringLiteral("Les frais supplémentaires"), QStringLiteral("im_reversements_proprietaires.montant_frais"));
    if (!(frais >= 0))
        throw ErreurMetier(QStringLiteral("Les frais supplémentaires ne peuvent pas être négatifs."));
    // Rounded once, before use, so that the stored fee and the stored net are based on the same
    // amount.
    const double f = arrondirCentimes(frais);
    const qint64 net = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // FOR UPDATE holds the chosen rows until the commit. A concurrent call for the same owner
        // waits, and then no longer finds them 'calculee', so one commission cannot enter two
        // payouts.
        const Lignes rows = cx.executer(QStringLiteral("SELECT m.id, m.montant_loyer, m.montant_commission, m.montant_net FROM "
                                                       "im_commissions m JOIN im_paiements p ON p.id = m.paiement_id WHERE "
                                                       "m.proprietaire_id = :c AND m.statut = 'calculee' AND DATE(p.date_paiement) "
                                                       "BETWEEN :d AND :f ORDER BY m.id FOR UPDATE"),
                                        {{"c", proprietaireId}, {"d", debut}, {"f", fin}})
                                .lignes;
        // Besides avoiding an empty payout, this keeps the id list below from being empty, which
        // would make IN () invalid SQL.
        if (rows.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune commission à reverser sur cette période."));
        qint64 loyers = 0, commissions = 0, nets = 0;
        QStringList ids;
        for (const Ligne& r : rows) {
            loyers += centimes(lireDecimal(r[u"montant_loyer"]));
            commissions += centimes(lireDecimal(r[u"montant_commission"]));
            nets += centimes(lireDecimal(r[u"montant_net"]));
            ids << QString::number(lireEntier(r[u"id"]));
        }
        // Fees come off the owner's share. Nets of 900.00 and 450.00 with fees of 50.00 give 90000
        // + 45000 - 5000 = 130000 cents, that is 1300.00 to pay.
        const qint64 n = nets - centimes(f);
        const qint64 id =
            cx.executer(QStringLiteral("INSERT INTO im_reversements_proprietaires (proprietaire_id, periode_debut, periode_fin, "
                                       "montant_loyers, montant_commissions, montant_frais, montant_net, statut, cree_par_id, "
                                       "created_at, updated_at) VALUES (:c, :d, :f, :l, :m, :fr, :n, 'brouillon', :u, NOW(), NOW())"),
                        {{"c", proprietaireId},
                         {"d", debut},
                         {"f", fin},
                         {"l", static_cast<double>(loyers) / 100},
                         {"m", static_cast<double>(commissions) / 100},
                         {"fr", f},
                         {"n", static_cast<double>(n) / 100},
                         {"u", acteur.id}})
                .dernierIdInsere;
        // The ids are integers read from the locked rows.
        cx.executer(QStringLiteral("UPDATE im_commissions SET statut = 'reversee', reversement_id = :r, updated_at = NOW() WHERE id IN "
                                   "(%1)")
                        .arg(ids.join(u',')),
                    {{"r", id}});
        return n;
    });
    return QStringLiteral("Reversement généré (brouillon) : ") + texteDecimalPoint(static_cast<double>(net) / 100)
        + QStringLiteral(" à verser.");
}

// Works only on a draft from genererReversement, and takes the owner and amount from the stored
// row, not from the caller. The status change and its audit entry commit together; the accounting
// comes afterwards and its failure is reported in the message.
QString ServiceProprietaires::effectuerReversement(qint64 reversementId, const QString& mode, const std::optional<QString>& reference)
{
    const UtilisateurActuel acteur = exigerDroit(droitGestionProprietaires);
    if (!modesPaiementImmo.contains(mode))
        throw ErreurMetier(QStringLiteral("Mode de paiement invalide."));
    if (reference)
        verifierLongueur(*reference, 100, QStringLiteral("La référence est trop longue (100 caractères maximum)."));
    // What the posting needs from the first transaction, carried out of the lambda.
    struct Fait {
        QString date;
        qint64 proprietaire = 0;
        double net = 0;
    };
    const Fait fait = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes r = cx.executer(QStringLiteral("SELECT * FROM im_reversements_proprietaires WHERE id = :i FOR UPDATE"),
                                     {{"i", reversementId}})
                             .lignes;
        if (r.isEmpty())
            throw ErreurMetier(QStringLiteral("Reversement introuvable."));
        // Tested under the row lock, so of two simultaneous calls the second waits, sees
        // 'effectue' and is refused.
        if (r.first()[u"statut"] != u"brouillon")
            throw ErreurMetier(QStringLiteral("Ce reversement a déjà été effectué."));
        cx.executer(QStringLiteral("UPDATE im_reversements_proprietaires SET statut = 'effectue', date_reversement = NOW(), mode = :m, "
                                   "reference = :r, updated_at = NOW() WHERE id = :i"),
                    {{"m", mode}, {"r", texteNettoyeOuNul(reference)}, {"i", reversementId}});
        Fait f;
        // Read back because NOW() was evaluated by the database: the accounts then get the very
        // day stored on the payout, even if this machine's clock differs.
        f.date = cx.executer(QStringLiteral("SELECT DATE(date_reversement) AS d FROM im_reversements_proprietaires WHERE id = :i"),
                             {{"i", reversementId}})
                     .lignes.first()[u"d"];
        f.proprietaire = lireEntier(r.first()[u"proprietaire_id"]);
        f.net = lireDecimal(r.first()[u"montant_net"]);
        journaliserAudit(cx, QStringLiteral("reversement_proprietaire_effectue"), QStringLiteral("immobilier"), acteur,
                         {.typeModele = QStringLiteral("App\\Models\\ImReversementProprietaire"),
                          .idModele = reversementId,
                          .avant = {{"statut", "brouillon"}},
                          .apres = {{"statut", "effectue"},
                                    {"proprietaire_id", f.proprietaire},
                                    {"montant_net", f.net},
                                    {"mode", mode},
                                    {"reference", reference ? QVariant(*reference) : QVariant()}}});
        return f;
    });
    // Starts once the payout is committed, so a posting that fails leaves it 'effectue'. The
    // payout row is locked first, which makes postings of the same payout wait for each other.
    const QString note = posterOuNote(base_, QStringLiteral(" (comptabilisation non effectuée : "),
                                      [&](const ContexteComptable& ctx, ConnexionTransaction& cx) {
                                          cx.executer(QStringLiteral("SELECT id FROM im_reversements_proprietaires WHERE id = :i FOR "
                                                                     "UPDATE"),
                                                      {{"i", reversementId}});
                                          comptabiliserReversementImmo(ctx, cx, fait.date, mode, fait.proprietaire, reversementId,
                                                                       fait.net, acteur);
                                      });
    // The note opens with a space and a parenthesis, so it has to go before the full stop.
    return note.isEmpty() ? QStringLiteral("Reversement effectué.") : QStringLiteral("Reversement effectué") + note + u'.';
}
