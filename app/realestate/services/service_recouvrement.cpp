/*
 * Follows unpaid rent from the day it falls late to its collection. A sweep turns past-due
 * instalments 'en_retard', rescores their clients and closes expired promises; the aged balance
 * and the unpaid list then read those statuses. Reminders and promises are recorded against an
 * instalment, and a payment plan splits its remaining balance into dated lines. Collecting a line
 * updates the line, the instalment and the plan in one transaction, then posts to the accounts in
 * a later one.
 */
#include "realestate/services/service_recouvrement.h"

#include "accounting/services/contexte_comptable.h"
#include "core/donnees/garde.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "kit/documents/fichiers.h"
#include "realestate/services/comptabilisation_immo.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_locations.h"
#include "realestate/services/statuts_immo.h"

#include <QDate>
#include <tuple>

namespace {

const QString droitRecouvrement = QStringLiteral("immobilier.recouvrement.manage");

// Makes the text for an IN (...) list. lireEntier reduces each value to an integer, so the result
// can be put straight into the SQL without binding. No rows give an empty text, which IN () does
// not accept, so callers must test for that first.
QString listeIds(const Lignes& lignes, QStringView colonne)
{
    QStringList ids;
    for (const Ligne& l : lignes)
        ids << QString::number(lireEntier(l[colonne]));
    return ids.join(u',');
}

} // namespace

// Runs in the caller's transaction and checks no right itself. A promise is judged by its
// instalment's state, not against the promised sum: with 200 paid out of 500 it becomes
// 'partiellement_respectee' whatever was promised. 'payee' is tested first because a paid
// instalment also has montant_paye above 0. The strict comparison leaves a promise for today open
// until tomorrow.
int ServiceRecouvrement::clorePromessesEchues(ConnexionTransaction& cx)
{
    return static_cast<int>(
        cx.executer(QStringLiteral("UPDATE im_promesses_paiement p JOIN im_echeances_loyer e ON e.id = p.echeance_id SET p.statut = "
                                   "CASE WHEN e.statut = 'payee' THEN 'respectee' WHEN e.montant_paye > 0 THEN "
                                   "'partiellement_respectee' ELSE 'non_respectee' END, p.updated_at = NOW() WHERE p.statut = "
                                   "'en_attente' AND p.date_promise < CURDATE()"))
            .lignesAffectees);
}

// Returns the number of instalments made late, not of clients or promises. Scores are recomputed
// after the status change, so the new delays count: two instalments 'en_retard' and one
// 'partielle' give 100 - 30 - 5 = 65, and the result is held between 0 and 100.
int ServiceRecouvrement::balayerRetards()
{
    exigerDroit(droitRecouvrement);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Has to be read before the update: once the instalments are 'en_retard' this filter no
        // longer matches them, and the clients to rescore could not be found. Instalments due
        // today are not late yet.
        const Lignes clients = cx.executer(QStringLiteral("SELECT DISTINCT l.client_id FROM im_echeances_loyer e JOIN im_locations l ON "
                                                          "l.id = e.location_id WHERE e.statut IN ('a_venir', 'impayee', 'partielle') "
                                                          "AND e.date_echeance < CURDATE()"))
                                   .lignes;
        const int n = static_cast<int>(cx.executer(QStringLiteral("UPDATE im_echeances_loyer SET statut = 'en_retard', updated_at = NOW() "
                                                                  "WHERE statut IN ('a_venir', 'impayee', 'partielle') AND "
                                                                  "date_echeance < CURDATE()"))
                                           .lignesAffectees);
        // The scores of calculerScoreSolvabilite, every client in one statement;
        // the ids are integers read just above.
        if (!clients.isEmpty())
            cx.executer(QStringLiteral("INSERT INTO im_clients_profils (client_id, score_solvabilite, created_at, updated_at) SELECT "
                                       "l.client_id, GREATEST(0, LEAST(100, 100 - 15 * COALESCE(SUM(e.statut = 'en_retard'), 0) - 10 "
                                       "* COALESCE(SUM(e.statut = 'impayee'), 0) - 5 * COALESCE(SUM(e.statut = 'partielle'), 0))), "
                                       "NOW(), NOW() FROM im_locations l LEFT JOIN im_echeances_loyer e ON e.location_id = l.id WHERE "
                                       "l.client_id IN (%1) GROUP BY l.client_id ON DUPLICATE KEY UPDATE score_solvabilite = "
                                       "VALUES(score_solvabilite), updated_at = NOW()")
                            .arg(listeIds(clients, u"client_id")));
        clorePromessesEchues(cx);
        return n;
    });
}

// Sums what remains due by age. An instalment still 'a_venir' is left out even when its date has
// passed, so the figures depend on balayerRetards having run. Ages are compared in seconds: one
// due on 1 March and read on 31 March at 08:00 is 30 days and 8 hours old, and so already falls in
// "31_60".
QMap<QString, double> ServiceRecouvrement::balanceAgee()
{
    exigerDroit(droitRecouvrement);
    // Age from the due day's midnight to now, on the database's clock.
    const Ligne l = base_.requete(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN a <= 30 * 86400 THEN r END), 0) AS b0, "
                                                 "COALESCE(SUM(CASE WHEN a > 30 * 86400 AND a <= 60 * 86400 THEN r END), 0) AS b1, "
                                                 "COALESCE(SUM(CASE WHEN a > 60 * 86400 AND a <= 90 * 86400 THEN r END), 0) AS b2, "
                                                 "COALESCE(SUM(CASE WHEN a > 90 * 86400 THEN r END), 0) AS b3 FROM (SELECT "
                                                 "TIMESTAMPDIFF(SECOND, date_echeance, NOW()) AS a, montant - montant_paye AS r FROM "
                                                 "im_echeances_loyer WHERE statut IN ('impayee', 'en_retard', 'partielle')) t"))
                          .first();
    return {{QStringLiteral("0_30"), lireDecimal(l[u"b0"])},
            {QStringLiteral("31_60"), lireDecimal(l[u"b1"])},
            {QStringLiteral("61_90"), lireDecimal(l[u"b2"])},
            {QStringLiteral("plus_90"), lireDecimal(l[u"b3"])}};
}

// Oldest due dates come first, with the id settling ties so the order is stable. As in
// balanceAgee, past-due instalments still 'a_venir' are missing until the sweep. `promesses` joins
// an instalment's promises into one text, empty when there are none. A missing client or property
// does not hide the row, thanks to the left joins.
Lignes ServiceRecouvrement::listerImpayes(int limite)
{
    exigerDroit(droitRecouvrement);
    // A negative limit would be an SQL error; it is raised to 0, which returns no rows.
    return base_.requete(QStringLiteral("SELECT e.*, l.numero_contrat, c.nom AS cnom, b.nom AS bnom, e.montant - e.montant_paye AS "
                                        "solde, COALESCE((SELECT GROUP_CONCAT(CONCAT(p.date_promise, ' ', p.montant_promis, ' (', "
                                        "p.statut, ')') ORDER BY p.id SEPARATOR '; ') FROM im_promesses_paiement p WHERE "
                                        "p.echeance_id = e.id), '') AS promesses FROM im_echeances_loyer e JOIN im_locations l ON "
                                        "l.id = e.location_id LEFT JOIN clients c ON c.id = l.client_id LEFT JOIN im_biens b ON b.id "
                                        "= l.bien_id WHERE e.statut IN ('impayee', 'en_retard', 'partielle') ORDER BY "
                                        "e.date_echeance, e.id LIMIT %1")
                             .arg(qMax(0, limite)));
}

// Expects rows shaped like those of listerImpayes, since it reads the aliases `cnom` and `solde`.
// Cells must stay in the order of the headings. Amounts are passed as numbers, not text, so the
// sheet can calculate with them.
TableauExport ServiceRecouvrement::construireClasseurImpayes(const Lignes& lignes)
{
    TableauExport t;
    t.titre = QStringLiteral("echeances_impayees");
    t.nomFeuille = QStringLiteral("Feuille1");
    t.entetes = {"N° Contrat", "Client", "Échéance", "Montant dû", "Montant payé", "Solde", "Statut"};
    t.lignes.reserve(lignes.size());
    for (const Ligne& l : lignes) {
        // Makes the stored code readable: "en_retard" becomes "En retard". The test for emptiness
        // protects the access to the first character.
        QString statut = l[u"statut"].replace(u'_', u' ');
        if (!statut.isEmpty())
            statut[0] = statut[0].toUpper();
        t.lignes.append(QVariantList{l[u"numero_contrat"], l[u"cnom"], formaterDateFr(l.valeur(u"date_echeance")),
                                     lireDecimal(l[u"montant"]), lireDecimal(l[u"montant_paye"]), lireDecimal(l[u"solde"]),
                                     statut});
    }
    return t;
}

// The right is checked by listerImpayes, called first. The large limit stands in for "no limit",
// as that method always applies one.
QString ServiceRecouvrement::exporterImpayes()
{
    return enregistrerExport(construireClasseurImpayes(listerImpayes(1000000)), FormatExport::excel);
}

// Records a reminder and dispatches nothing: the row is written directly as 'envoyee' with the
// database's current time. The lease is taken from the instalment's own row, so the two cannot
// disagree.
QString ServiceRecouvrement::enregistrerRelance(qint64 echeanceId, const QString& canal, const std::optional<QString>& contenu)
{
    exigerDroit(droitRecouvrement);
    if (canal != u"email" && canal != u"sms" && canal != u"whatsapp" && canal != u"courrier")
        throw ErreurMetier(QStringLiteral("Le canal de relance est invalide."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Behind the instalment's guard, which its deletion writes too.
        const Ligne e = exigerReference(cx, QStringLiteral("im_echeances_loyer"), echeanceId, QStringLiteral("Échéance introuvable."));
        cx.executer(QStringLiteral("INSERT INTO im_relances (echeance_id, location_id, canal, date_envoi, contenu, statut, created_at, "
                                   "updated_at) VALUES (:e, :l, :c, NOW(), :t, 'envoyee', NOW(), NOW())"),
                    {{"e", echeanceId}, {"l", e[u"location_id"]}, {"c", canal}, {"t", texteNettoyeOuNul(contenu)}});
    });
    return QStringLiteral("Relance enregistrée.");
}

// Stores the promise as 'en_attente', the one status clorePromessesEchues picks up later. The
// instalment must exist, but its balance is not compared with the promised amount.
QString ServiceRecouvrement::enregistrerPromesse(qint64 echeanceId, const std::optional<QString>& commentaire, const QString& date,
                                                 double montant)
{
    const UtilisateurActuel acteur = exigerDroit(droitRecouvrement);
    // The negated form also refuses NaN, which a plain `montant < 0.01` would let through.
    if (!(montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant promis doit être positif."));
    const QString jour = date.trimmed();
    if (!estDateIsoValide(jour))
        throw ErreurMetier(QStringLiteral("La date promise est invalide (AAAA-MM-JJ)."));
    // Today comes from the database because clorePromessesEchues compares with CURDATE() as well;
    // a local clock in another time zone could accept a promise that is already expired there.
    // Both texts are AAAA-MM-JJ, so comparing them as strings follows date order.
    const QString aujourdhui = base_.requete(QStringLiteral("SELECT CURDATE() AS d")).first()[u"d"];
    if (jour < aujourdhui)
        throw ErreurMetier(QStringLiteral("La date promise doit être aujourd'hui ou plus tard."));
    if (commentaire)
        verifierLongueur(*commentaire, 255, QStringLiteral("Le commentaire est trop long (255 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("im_echeances_loyer"), echeanceId, QStringLiteral("Échéance introuvable."));
        cx.executer(QStringLiteral("INSERT INTO im_promesses_paiement (echeance_id, montant_promis, date_promise, commentaire, statut, "
                                   "cree_par_id, created_at, updated_at) VALUES (:e, :m, :d, :c, 'en_attente', :u, NOW(), NOW())"),
                    {{"e", echeanceId}, {"m", arrondirCentimes(montant)}, {"d", jour}, {"c", texteNettoyeOuNul(commentaire)}, {"u", acteur.id}});
    });
    return QStringLiteral("Promesse de paiement enregistrée.");
}

// Spreads the unpaid part of one instalment over 1 to 36 monthly lines. The instalment's own
// amounts and status are left as they are; they change when encaisserLignePlan collects a line.
// The plan and its lines are written together, so a plan without lines is not left behind.
QString ServiceRecouvrement::creerPlanPaiement(qint64 echeanceId, const QString& premiereDate, const std::optional<QString>& motif,
                                               int lignes)
{
    const UtilisateurActuel acteur = exigerDroit(droitRecouvrement);
    if (lignes < 1 || lignes > 36)
        throw ErreurMetier(QStringLiteral("Le nombre d'échéances doit être compris entre 1 et 36."));
    const QString jour = premiereDate.trimmed();
    if (!estDateIsoValide(jour))
        throw ErreurMetier(QStringLiteral("La date de début est invalide (AAAA-MM-JJ)."));
    if (motif)
        verifierLongueur(*motif, 255, QStringLiteral("Le motif est trop long (255 caractères maximum)."));
    const QDate premiere = QDate::fromString(jour, Qt::ISODate);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locked so that the balance being split cannot be changed by a payment before the plan is
        // committed.
        const Lignes e = cx.executer(QStringLiteral("SELECT * FROM im_echeances_loyer WHERE id = :i FOR UPDATE"), {{"i", echeanceId}}).lignes;
        if (e.isEmpty())
            throw ErreurMetier(QStringLiteral("Échéance introuvable."));
        // With 1000.00 due and 250.00 paid, 100000 - 25000 leaves 75000 cents to spread.
        const qint64 reste = centimes(lireDecimal(e.first()[u"montant"])) - centimes(lireDecimal(e.first()[u"montant_paye"]));
        if (reste <= 0)
            throw ErreurMetier(QStringLiteral("Cette échéance n'a aucun solde à rééchelonner."));
        // Written by every plan made for this instalment, before the active one is looked for: two on two nodes conflict.
        ecrireGarde(cx, QStringLiteral("im_plans_paiement"), echeanceId);
        if (!cx.executer(QStringLiteral("SELECT 1 FROM im_plans_paiement WHERE echeance_id = :i AND statut = 'actif' LIMIT 1"),
                         {{"i", echeanceId}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Un plan de paiement actif existe déjà pour cette échéance."));
        // An insert refused as a duplicate gets the same message as the lookup above, so the user
        // sees one answer whichever of the two stops the second plan.
        const qint64 plan = refuserDoublon(QStringLiteral("Un plan de paiement actif existe déjà pour cette échéance."), [&] {
            return cx.executer(QStringLiteral("INSERT INTO im_plans_paiement (echeance_id, montant_total, motif, statut, "
                                              "cree_par_id, created_at, updated_at) VALUES (:e, :m, :mo, 'actif', :u, NOW(), "
                                              "NOW())"),
                               {{"e", echeanceId}, {"m", static_cast<double>(reste) / 100}, {"mo", texteNettoyeOuNul(motif)}, {"u", acteur.id}})
                .dernierIdInsere;
        });
        // The equal share in cents. The last line takes what is left instead, so the lines add up
        // exactly to the balance: 1000.00 over 3 gives 333.33, 333.33 and 1000.00 - 666.66 =
        // 333.34.
        const qint64 part = centimes(static_cast<double>(reste) / 100 / lignes);
        QStringList valeurs;
        QVariantMap p{{"p", plan}};
        for (int j = 1; j <= lignes; ++j) {
            const qint64 montant = j < lignes ? part : reste - part * (lignes - 1);
            valeurs << QStringLiteral("(:p, %1, :d%1, :m%1, 0, 'a_venir', NOW(), NOW())").arg(j);
            // Counted from the first date and not from the previous line. Starting on 31 January,
            // the February line falls on the month's last day, but March is back on the 31st.
            p.insert(QStringLiteral("d%1").arg(j), formaterDateIso(premiere.addMonths(j - 1)));
            p.insert(QStringLiteral("m%1").arg(j), static_cast<double>(montant) / 100);
        }
        cx.executer(QStringLiteral("INSERT INTO im_plan_paiement_echeances (plan_id, numero, date_prevue, montant_prevu, montant_paye, "
                                   "statut, created_at, updated_at) VALUES ")
                        + valeurs.join(u','),
                    p);
    });
    return QStringLiteral("Plan de paiement créé.");
}

// Includes the lines of finished plans, not just the active one; `pstatut` tells them apart, and
// sorting by plan then number keeps each schedule together.
Lignes ServiceRecouvrement::lignesPlans(qint64 echeanceId)
{
    exigerDroit(droitRecouvrement);
    return base_.requete(QStringLiteral("SELECT l.*, p.statut AS pstatut FROM im_plan_paiement_echeances l JOIN im_plans_paiement p ON "
                                        "p.id = l.plan_id WHERE p.echeance_id = :e ORDER BY p.id, l.numero"),
                         {{"e", echeanceId}});
}

// A line may be paid in several parts. The same money is counted on the plan line and on the rent
// instalment behind it, while a single payment is recorded. Both updates, the commission, the
// audit entry and the plan's closing commit together or not at all.
QString ServiceRecouvrement::encaisserLignePlan(qint64 ligneId, const QString& mode, const std::optional<QString>& reference,
                                                double montant)
{
    const UtilisateurActuel acteur = exigerDroit(droitRecouvrement);
    if (!(montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant doit être positif."));
    if (!modesPaiementImmo.contains(mode.trimmed()))
        throw ErreurMetier(QStringLiteral("Mode de paiement invalide."));
    if (reference)
        verifierLongueur(*reference, 100, QStringLiteral("La référence est trop longue (100 caractères maximum)."));
    // The rounded amount serves for the payment, both running totals, the commission and the
    // posting, so they agree to the cent.
    const double m = arrondirCentimes(montant);
    // Carries the payment's date and id, and the commission if one was written, to the posting
    // that follows the commit.
    struct Encaisse {
        QString date;
        qint64 paiement = 0;
        std::optional<CommissionCalculee> commission;
    };
    const Encaisse r = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM im_plan_paiement_echeances WHERE id = :i FOR UPDATE"), {{"i", ligneId}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Ligne de plan introuvable."));
        const Ligne ligne = l.first();
        if (ligne[u"statut"] == u"payee")
            throw ErreurMetier(QStringLiteral("Cette ligne de plan est déjà payée."));
        const Ligne plan = cx.executer(QStringLiteral("SELECT * FROM im_plans_paiement WHERE id = :p"), {{"p", ligne[u"plan_id"]}}).lignes.first();
        // The lock on the plan line does not cover the instalment, whose paid total is read here
        // and rewritten below; without this second lock, a payment made elsewhere in between could
        // be overwritten.
        const Ligne echeance = cx.executer(QStringLiteral("SELECT * FROM im_echeances_loyer WHERE id = :e FOR UPDATE"),
                                           {{"e", plan[u"echeance_id"]}})
                                   .lignes.first();
        const qint64 location = lireEntier(echeance[u"location_id"]);
        Encaisse res;
        // The call returns the date and the id as a pair, unpacked into the result. The last
        // argument ties the payment to the instalment being paid.
        std::tie(res.date, res.paiement) = ServiceLocations::enregistrerPaiement(cx, location, QStringLiteral("paiement"), mode, reference,
                                                                                 m, acteur, lireEntier(echeance[u"id"]));
        // With 300.00 planned and 100.00 already paid, receiving 200.00 gives 10000 + 20000 =
        // 30000 cents, which reaches the planned sum and makes the line 'payee'. One cent less
        // would leave it 'partielle'. Comparing integers keeps rounding noise out of that
        // decision.
        const qint64 payeLigne = centimes(lireDecimal(ligne[u"montant_paye"])) + centimes(m);
        cx.executer(QStringLiteral("UPDATE im_plan_paiement_echeances SET montant_paye = :p, statut = :s, updated_at = NOW() WHERE id = :i"),
                    {{"p", static_cast<double>(payeLigne) / 100},
                     {"s", payeLigne >= centimes(lireDecimal(ligne[u"montant_prevu"])) ? "payee" : "partielle"},
                     {"i", ligneId}});
        const qint64 payeEcheance = centimes(lireDecimal(echeance[u"montant_paye"])) + centimes(m);
        // An instalment that was 'en_retard' becomes 'partielle' when a balance remains; the next
        // balayerRetards makes it late again if its date has passed.
        cx.executer(QStringLiteral("UPDATE im_echeances_loyer SET montant_paye = :p, statut = :s, updated_at = NOW() WHERE id = :i"),
                    {{"p", static_cast<double>(payeEcheance) / 100},
                     {"s", payeEcheance >= centimes(lireDecimal(echeance[u"montant"])) ? "payee" : "partielle"},
                     {"i", echeance[u"id"]}});
        journaliserAudit(cx, QStringLiteral("paiement_plan_encaisse"), QStringLiteral("immobilier"), acteur,
                         {.typeModele = typePaiementImmo,
                          .idModele = res.paiement,
                          .apres = {{"location_id", location}, {"plan_echeance_id", ligneId}, {"montant", m}, {"mode", mode.trimmed()}}});
        const Lignes bien = cx.executer(QStringLiteral("SELECT bien_id FROM im_locations WHERE id = :l"), {{"l", location}}).lignes;
        // The commission is worked out on the sum just received, not on the full rent, and stays
        // empty when the owner has no rate.
        if (!bien.isEmpty())
            res.commission = ServiceLocations::enregistrerCommission(cx, location, lireEntier(bien.first()[u"bien_id"]), res.paiement, m);
        // Must follow the line's update: the plan ends only when none of its lines has a status
        // other than 'payee', and the line just paid has to be seen as such.
        cx.executer(QStringLiteral("UPDATE im_plans_paiement SET statut = 'termine', updated_at = NOW() WHERE id = :p AND NOT EXISTS "
                                   "(SELECT 1 FROM im_plan_paiement_echeances WHERE plan_id = :p AND statut <> 'payee')"),
                    {{"p", plan[u"id"]}});
        // Comes after the payment and the instalment are written, so that the linked invoices are
        // brought up to date from the new state.
        actualiserStatutFacturesLiees(cx, QStringLiteral("location"), location);
        return res;
    });
    // Runs after the commit, so a posting failure keeps the payment and only adds a note to the
    // message. Receipt and commission are posted in the same callback, so one note covers both.
    const QString note = posterOuNote(base_, QStringLiteral(" (comptabilisation non effectuée : "),
                                      [&](const ContexteComptable& ctx, ConnexionTransaction& cx) {
                                          cx.executer(QStringLiteral("SELECT id FROM im_paiements WHERE id = :i FOR UPDATE"), {{"i", r.paiement}});
                                          comptabiliserEncaissementImmo(ctx, cx, r.date, mode.trimmed(), r.paiement,
                                                                        QStringLiteral("paiement"), m, acteur);
                                          // Without a commission only the receipt is posted.
                                          // Otherwise its row is locked before posting, as was
                                          // done for the payment, so that two postings of the same
                                          // commission cannot overlap.
                                          if (r.commission) {
                                              cx.executer(QStringLiteral("SELECT id FROM im_commissions WHERE id = :i FOR UPDATE"),
                                                          {{"i", r.commission->id}});
                                              comptabiliserCommissionImmo(ctx, cx, r.commission->id, r.date, r.paiement, acteur,
                                                                          r.commission->commission, r.commission->loyer, r.commission->net);
                                          }
                                      });
    return QStringLiteral("Paiement du plan enregistré.") + note;
}
