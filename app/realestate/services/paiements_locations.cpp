// Lease payments: deposit, advances, rent collection, advance assignment,
// invoicing and the client's solvency score.

#include "core/donnees/garde.h"
#include "core/donnees/nombre_saisi.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "kit/documents/fichiers.h"
#include "realestate/services/comptabilisation_immo.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_locations.h"
#include "realestate/services/statuts_immo.h"

#include <algorithm>
#include <tuple>

namespace {

// Asked for by the deposit, advance, collection and assignment methods. facturerLocation requires
// the invoicing right instead.
const QString droitPaiementsLocations = QStringLiteral("immobilier.paiements.manage");
const QString noteComptableLocation = QStringLiteral(" (comptabilisation non effectuée : ");

// Locks the instalment of the lease; a fully paid one takes no more money.
Ligne verrouillerEcheanceOuverte(ConnexionTransaction& cx, qint64 echeanceId, qint64 locationId)
{
    // Filtering on the lease as well makes an instalment of another lease read as not found. The
    // row stays locked until the transaction ends, so the montant_paye returned here is still
    // current when ajouterAEcheance adds to it.
    const Lignes e = cx.executer(QStringLiteral("SELECT * FROM im_echeances_loyer WHERE id = :i AND location_id = :l FOR UPDATE"),
                                 {{"i", echeanceId}, {"l", locationId}})
                         .lignes;
    if (e.isEmpty())
        throw ErreurMetier(QStringLiteral("Échéance introuvable pour cette location."));
    if (e.first()[u"statut"] == u"payee")
        throw ErreurMetier(QStringLiteral("Cette échéance est déjà payée."));
    return e.first();
}

// Locks the lease; a terminated one takes no more money, whatever a screen showed.
// The lease's guard, which the termination writes too: on a cluster a payment and
// a termination on two nodes conflict, and the replayed one sees the other.
Ligne verrouillerLocationPayable(ConnexionTransaction& cx, qint64 id)
{
    // The lock comes before the status test: a termination on the same server must wait or is
    // already visible here, so the status cannot change between the test and the payment.
    Ligne l = ServiceLocations::verrouillerLocation(cx, id);
    if (l[u"statut"] == u"resilie" || l[u"statut"] == u"termine")
        throw ErreurMetier(QStringLiteral("Cette location est terminée : aucun paiement ne peut plus y être enregistré."));
    ecrireGarde(cx, QStringLiteral("im_locations"), id);
    return l;
}

// Adds to the instalment's paid amount; returns its new status.
QString ajouterAEcheance(ConnexionTransaction& cx, const Ligne& echeance, double montant)
{
    // Works from the row locked earlier and writes the new total, not an SQL increment, so the
    // caller must still hold that lock. Comparing whole cents avoids floating-point surprises:
    // with 500.00 due and 200.10 paid, adding 299.90 gives 50000 cents and "payee", while 299.89
    // gives 49999 and "partielle".
    const double paye = arrondirCentimes(lireDecimal(echeance[u"montant_paye"]) + montant);
    const QString statut = centimes(paye) >= centimes(lireDecimal(echeance[u"montant"])) ? QStringLiteral("payee")
                                                                                         : QStringLiteral("partielle");
    cx.executer(QStringLiteral("UPDATE im_echeances_loyer SET montant_paye = :p, statut = :s, updated_at = NOW() WHERE id = :i"),
                {{"p", paye}, {"s", statut}, {"i", echeance[u"id"]}});
    return statut;
}

} // namespace

// Input checks shared by the deposit, advance and collection methods, which run them before
// opening a transaction, so bad input takes no lock.
void ServiceLocations::verifierPaiement(const QString& mode, const std::optional<QString>& reference, double montant)
{
    if (!modesPaiementImmo.contains(mode.trimmed()))
        throw ErreurMetier(QStringLiteral("Mode de paiement invalide."));
    verifierNombre(montant, QStringLiteral("Le montant"), QStringLiteral("im_paiements.montant"));
    // The negated comparison also refuses NaN, which a plain "montant < 0.01" would let through.
    if (!(montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 0,01."));
    if (reference)
        verifierLongueur(*reference, 100, QStringLiteral("La référence est trop longue (100 caractères maximum)."));
}

// Inserts the payment row for these methods inside the caller's transaction and returns its date
// and id. It locks and checks nothing itself: the lease and instalment must already be locked and
// the input verified.
std::pair<QString, qint64> ServiceLocations::enregistrerPaiement(ConnexionTransaction& cx, qint64 locationId, const QString& type,
                                                                 const QString& mode, const std::optional<QString>& reference,
                                                                 double montant, const UtilisateurActuel& auteur,
                                                                 std::optional<qint64> echeanceId)
{
    const qint64 id =
        cx.executer(QStringLiteral("INSERT INTO im_paiements (payable_type, payable_id, echeance_id, type, mode, montant, reference, "
                                   "date_paiement, statut, encaisse_par_id, created_at, updated_at) VALUES (:pt, :pi, :e, :t, :m, "
                                   ":montant, :r, NOW(), 'valide', :u, NOW(), NOW())"),
                    {{"pt", typeLocationImmo},
                     {"pi", locationId},
                     {"e", parametre(echeanceId)},
                     {"t", type},
                     {"m", mode.trimmed()},
                     {"montant", arrondirCentimes(montant)},
                     {"r", texteNettoyeOuNul(reference)},
                     {"u", auteur.id}})
            .dernierIdInsere;
    // The date was set by the database's NOW(), so it is read back instead of taken from the
    // workstation's clock. The accounting entry then bears the same day as the payment row.
    const QString date = cx.executer(QStringLiteral("SELECT DATE(date_paiement) AS d FROM im_paiements WHERE id = :i"), {{"i", id}})
                             .lignes.first()[u"d"];
    return {date, id};
}

Ligne ServiceLocations::verrouillerLocation(ConnexionTransaction& cx, qint64 id)
{
    // Locks whatever the lease's status; verrouillerLocationPayable adds the refusal of finished
    // leases.
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM im_locations WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Location introuvable."));
    return l.first();
}

// Called after the payment's own transaction has ended, so the payment no longer depends on the
// posting. The returned text is appended to the message shown to the user.
QString ServiceLocations::tenterComptabilisation(qint64 paiementId, const QString& nature, const QString& mode,
                                                 const QString& date, const UtilisateurActuel& auteur, double montant)
{
    return posterOuNote(base_, noteComptableLocation, [&](const ContexteComptable& ctx, ConnexionTransaction& cx) {
        // The payment row's lock makes the once-only test hold between workstations.
        cx.executer(QStringLiteral("SELECT id FROM im_paiements WHERE id = :i FOR UPDATE"), {{"i", paiementId}});
        comptabiliserEncaissementImmo(ctx, cx, date, mode.trimmed(), paiementId, nature, montant, auteur);
    });
}

// Takes the amounts worked out when the payment was recorded instead of recalculating them, so a
// later change of the owner's rate does not alter what is posted.
QString ServiceLocations::posterCommission(BaseDonnees& base, const CommissionCalculee& c, const QString& date, qint64 paiementId,
                                           const UtilisateurActuel& auteur, const QString& prefixeNote)
{
    return posterOuNote(base, prefixeNote, [&](const ContexteComptable& ctx, ConnexionTransaction& cx) {
        // Two postings of the same commission run one after the other, as the payment row's lock
        // ensures for payments.
        cx.executer(QStringLiteral("SELECT id FROM im_commissions WHERE id = :i FOR UPDATE"), {{"i", c.id}});
        comptabiliserCommissionImmo(ctx, cx, c.id, date, paiementId, auteur, c.commission, c.loyer, c.net);
    });
}

QString ServiceLocations::encaisserCaution(qint64 id, const QString& mode, const std::optional<QString>& reference, double montant)
{
    const UtilisateurActuel acteur = exigerDroit(droitPaiementsLocations);
    verifierPaiement(mode, reference, montant);
    const double m = arrondirCentimes(montant);
    // The body may run again after a conflict, so it acts only through cx and returns what is
    // needed afterwards. Message building and accounting stay outside.
    const auto [date, paiement] = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLocationPayable(cx, id);
        const auto r = enregistrerPaiement(cx, id, QStringLiteral("caution"), mode, reference, m, acteur);
        // Written in the payment's transaction, so a rollback removes the audit entry together
        // with the payment.
        journaliserAudit(cx, QStringLiteral("caution_encaissee"), QStringLiteral("immobilier"), acteur,
                         {.typeModele = typePaiementImmo,
                          .idModele = r.second,
                          .apres = {{"location_id", id}, {"montant", m}, {"mode", mode.trimmed()}}});
        return r;
    });
    return QStringLiteral("Caution encaissée.") + tenterComptabilisation(paiement, QStringLiteral("caution"), mode, date, acteur, m);
}

// Same path as the deposit, but stored with type "avance", which affecterAvance later insists on.
// No instalment changes here: the money waits on the lease until it is assigned.
QString ServiceLocations::verserAvance(qint64 id, const QString& mode, const std::optional<QString>& reference, double montant)
{
    const UtilisateurActuel acteur = exigerDroit(droitPaiementsLocations);
    verifierPaiement(mode, reference, montant);
    const double m = arrondirCentimes(montant);
    const auto [date, paiement] = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLocationPayable(cx, id);
        const auto r = enregistrerPaiement(cx, id, QStringLiteral("avance"), mode, reference, m, acteur);
        journaliserAudit(cx, QStringLiteral("avance_versee"), QStringLiteral("immobilier"), acteur,
                         {.typeModele = typePaiementImmo,
                          .idModele = r.second,
                          .apres = {{"location_id", id}, {"montant", m}, {"mode", mode.trimmed()}}});
        return r;
    });
    return QStringLiteral("Avance enregistrée.") + tenterComptabilisation(paiement, QStringLiteral("avance"), mode, date, acteur, m);
}

// Records the commission owed on a rent payment. An empty result means none applies, because the
// property has no owner or the owner has no default rate; the caller then skips the commission's
// posting.
std::optional<CommissionCalculee> ServiceLocations::enregistrerCommission(ConnexionTransaction& cx, qint64 locationId, qint64 bienId,
                                                                         qint64 paiementId, double montant)
{
    const Lignes b = cx.executer(QStringLiteral("SELECT proprietaire_id FROM im_biens WHERE id = :b"), {{"b", bienId}}).lignes;
    if (b.isEmpty() || b.first().estNul(u"proprietaire_id"))
        return std::nullopt;
    const qint64 proprietaire = lireEntier(b.first()[u"proprietaire_id"]);
    const Lignes profil = cx.executer(QStringLiteral("SELECT taux_commission_defaut AS t FROM im_proprietaires_profils WHERE "
                                                     "client_id = :c"),
                                      {{"c", proprietaire}})
                              .lignes;
    // A null rate means no commission at all, whereas a rate of 0 goes on and records a row with a
    // zero commission.
    if (profil.isEmpty() || profil.first().estNul(u"t"))
        return std::nullopt;
    const double taux = lireDecimal(profil.first()[u"t"]);
    CommissionCalculee c;
    c.loyer = arrondirCentimes(montant);
    // The commission is rounded first and the net is taken by subtraction in cents, so the two add
    // up to the rent. For 333.33 at 7.5 %, 24.99975 becomes 25.00 and the net is (33333 - 2500) /
    // 100 = 308.33. Rounding the net separately could leave a cent of difference.
    c.commission = arrondirCentimes(c.loyer * taux / 100);
    c.net = static_cast<double>(centimes(c.loyer) - centimes(c.commission)) / 100;
    // The rate is bound as read from the profile, not as the converted double, so the row keeps
    // the rate exactly as the database gave it.
    c.id = cx.executer(QStringLiteral("INSERT INTO im_commissions (location_id, paiement_id, proprietaire_id, montant_loyer, "
                                      "taux_commission, montant_commission, montant_net, statut, created_at, updated_at) VALUES "
                                      "(:l, :p, :o, :loyer, :t, :c, :n, 'calculee', NOW(), NOW())"),
                       {{"l", locationId},
                        {"p", paiementId},
                        {"o", proprietaire},
                        {"loyer", c.loyer},
                        {"t", profil.first()[u"t"]},
                        {"c", c.commission},
                        {"n", c.net}})
               .dernierIdInsere;
    return c;
}

int ServiceLocations::calculerScoreSolvabilite(ConnexionTransaction& cx, qint64 clientId)
{
    // Each comparison yields 0 or 1, so SUM counts the matching instalments over all the client's
    // leases. Without a match SUM is null, hence COALESCE; an aggregate without GROUP BY still
    // returns one row, so first() is valid.
    const Ligne n = cx.executer(QStringLiteral("SELECT COALESCE(SUM(e.statut = 'en_retard'), 0) AS r, COALESCE(SUM(e.statut = "
                                               "'impayee'), 0) AS i, COALESCE(SUM(e.statut = 'partielle'), 0) AS p FROM "
                                               "im_echeances_loyer e JOIN im_locations l ON l.id = e.location_id WHERE l.client_id = "
                                               ":c AND e.statut IN ('en_retard', 'impayee', 'partielle')"),
                                {{"c", clientId}})
                        .lignes.first();
    // Starts at 100 and loses 15 per late, 10 per unpaid and 5 per partly paid instalment. Two
    // late, one unpaid and three partial give 100 - 30 - 10 - 15 = 45; seven late ones give -5,
    // which the clamp brings back to 0.
    const qint64 score = 100 - 15 * lireEntier(n[u"r"]) - 10 * lireEntier(n[u"i"]) - 5 * lireEntier(n[u"p"]);
    const int s = static_cast<int>(std::clamp<qint64>(score, 0, 100));
    // Creates the client's profile if there is none, otherwise updates only the score and its
    // date. This depends on a unique key covering client_id; without one, each call would add a
    // row.
    cx.executer(QStringLiteral("INSERT INTO im_clients_profils (client_id, score_solvabilite, created_at, updated_at) VALUES (:c, :s, "
                               "NOW(), NOW()) ON DUPLICATE KEY UPDATE score_solvabilite = VALUES(score_solvabilite), updated_at = "
                               "NOW()"),
                {{"c", clientId}, {"s", s}});
    return s;
}

// Collects rent, on a given instalment or on the lease alone. Payment, commission, instalment,
// score and invoices are written in one transaction, then the accounting entries follow
// separately.
std::pair<QString, qint64> ServiceLocations::encaisserEcheance(qint64 id, std::optional<qint64> echeanceId, const QString& mode,
                                                               const std::optional<QString>& reference, double montant)
{
    const UtilisateurActuel acteur = exigerDroit(droitPaiementsLocations);
    verifierPaiement(mode, reference, montant);
    const double m = arrondirCentimes(montant);
    // Both counters are prepared before the transaction, because only inside it does it become
    // known whether the instalment is settled and a "quittance" is due.
    ServiceFacturesImmo(base_).preparerCompteurs({QStringLiteral("recu"), QStringLiteral("quittance")});
    // Carries out of the transaction what the postings and the return value need. A fresh one is
    // made on every run of the body, so a replay keeps nothing from the failed attempt.
    struct Resultat {
        QString date;
        qint64 paiement = 0;
        qint64 recu = 0;
        std::optional<CommissionCalculee> commission;
    };
    const Resultat r = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        Resultat res;
        const Ligne location = verrouillerLocationPayable(cx, id);
        std::optional<Ligne> echeance;
        // Without an instalment the payment is recorded on the lease only: no paid amount changes
        // and no "quittance" is issued.
        if (echeanceId)
            echeance = verrouillerEcheanceOuverte(cx, *echeanceId, id);
        std::tie(res.date, res.paiement) = enregistrerPaiement(cx, id, QStringLiteral("paiement"), mode, reference, m, acteur, echeanceId);
        // Based on the amount received, not on the instalment's full rent, so a rent paid in two
        // parts gives two commission rows.
        res.commission = enregistrerCommission(cx, id, lireEntier(location[u"bien_id"]), res.paiement, m);
        journaliserAudit(cx, QStringLiteral("paiement_loyer_encaisse"), QStringLiteral("immobilier"), acteur,
                         {.typeModele = typePaiementImmo,
                          .idModele = res.paiement,
                          .apres = {{"location_id", id},
                                    {"montant", m},
                                    {"mode", mode.trimmed()},
                                    {"echeance_id", echeanceId ? QVariant(*echeanceId) : QVariant()}}});
        // Must precede the score, which counts instalments by status. If this payment settles the
        // client's only late instalment, the score goes from 85 to 100; computed earlier, it would
        // still be 85.
        const QString statut = echeance ? ajouterAEcheance(cx, *echeance, m) : QString();
        const qint64 client = lireEntier(location[u"client_id"]);
        calculerScoreSolvabilite(cx, client);
        actualiserStatutFacturesLiees(cx, QStringLiteral("location"), id);
        const LiensFactureImmo liens{.locationId = id, .echeanceId = echeanceId};
        // The "recu" covers the money just received, whatever remains due. For a rent of 500 paid
        // as 200 then 300, two are issued, for 200 and 300, and the second payment also brings the
        // "quittance" for 500.
        res.recu = ServiceFacturesImmo::creerFacture(
            cx, client, {{QStringLiteral("Paiement location ") + location[u"numero_contrat"], m}}, QStringLiteral("recu"), m, liens);
        // The status is empty when no instalment was given, so reaching this branch guarantees
        // that echeance holds a value and may be dereferenced.
        if (statut == u"payee") {
            const double du = lireDecimal((*echeance)[u"montant"]);
            const qint64 quittance = ServiceFacturesImmo::creerFacture(
                cx, client,
                {{QStringLiteral("Quittance de loyer - échéance n°%1 (%2)")
                      .arg((*echeance)[u"numero_echeance"], formaterDateJjMmAaaa((*echeance)[u"date_echeance"])),
                  du}},
                QStringLiteral("quittance"), du, liens);
            ServiceFacturesImmo::actualiserStatut(cx, quittance);
        }
        return res;
    });
    // Payment and receipt are already stored at this point. The posting's outcome only lengthens
    // the message.
    QString message = QStringLiteral("Paiement encaissé, reçu généré.")
        + tenterComptabilisation(r.paiement, QStringLiteral("paiement"), mode, r.date, acteur, m);
    if (r.commission)
        message += posterCommission(base_, *r.commission, r.date, r.paiement, acteur, QStringLiteral(" (commission non comptabilisée : "));
    // The id returned is that of the "recu", even when a "quittance" was created as well.
    return {message, r.recu};
}

// Uses part or all of an advance to pay an instalment. The money was recorded and posted when the
// advance was paid in, so no payment row, commission or accounting entry is created here, only a
// usage row.
QString ServiceLocations::affecterAvance(qint64 locationId, qint64 avanceId, std::optional<qint64> echeanceId,
                                         const std::optional<QString>& notes, double montant)
{
    const UtilisateurActuel acteur = exigerDroit(droitPaiementsLocations);
    // The parameter is optional in the signature but required here; the check also makes the later
    // dereferences valid.
    if (!echeanceId)
        throw ErreurMetier(QStringLiteral("L'échéance est requise."));
    if (!(montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant affecté doit être positif."));
    if (notes)
        verifierLongueur(*notes, 255, QStringLiteral("Les notes sont trop longues (255 caractères maximum)."));
    const double m = arrondirCentimes(montant);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locking the advance makes assignments of the same one wait for each other, so its
        // balance cannot be spent twice on one server.
        const Lignes a = cx.executer(QStringLiteral("SELECT * FROM im_paiements WHERE id = :i FOR UPDATE"), {{"i", avanceId}}).lignes;
        if (a.isEmpty())
            throw ErreurMetier(QStringLiteral("Avance introuvable."));
        const Ligne echeance = verrouillerEcheanceOuverte(cx, *echeanceId, locationId);
        const Ligne avance = a.first();
        if (avance[u"type"] != u"avance")
            throw ErreurMetier(QStringLiteral("Ce paiement n'est pas une avance."));
        // The instalment was already matched to this lease; this ties the advance to it too, so
        // money paid for one lease cannot settle another's rent.
        if (avance[u"payable_type"] != typeLocationImmo || lireEntier(avance[u"payable_id"]) != locationId)
            throw ErreurMetier(QStringLiteral("Cette avance ne concerne pas la location de cette échéance."));
        // Written by every assignment of this advance, before its balance is read: two on two nodes conflict.
        ecrireGarde(cx, QStringLiteral("im_avance_utilisations"), avanceId);
        // The balance is not stored but derived from the usage rows; an advance never used before
        // sums to 0.
        const double utilise = lireDecimal(cx.executer(QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS s FROM "
                                                                      "im_avance_utilisations WHERE paiement_id = :i"),
                                                       {{"i", avanceId}})
                                               .lignes.first()[u"s"]);
        // Compared in cents, and using up the exact balance is allowed. With an advance of 500.00
        // and 350.50 used, 149.50 passes and 149.51 is refused.
        if (centimes(m) > centimes(lireDecimal(avance[u"montant"])) - centimes(utilise))
            throw ErreurMetier(QStringLiteral("Le montant affecté dépasse le solde disponible de l'avance."));
        cx.executer(QStringLiteral("INSERT INTO im_avance_utilisations (paiement_id, echeance_id, montant, date_utilisation, notes, "
                                   "cree_par_id, created_at, updated_at) VALUES (:p, :e, :m, NOW(), :n, :u, NOW(), NOW())"),
                    {{"p", avanceId}, {"e", *echeanceId}, {"m", m}, {"n", texteNettoyeOuNul(notes)}, {"u", acteur.id}});
        // Starts from the instalment row locked above. The linked invoices are refreshed after it,
        // so they are reworked once the new paid amount is in place.
        ajouterAEcheance(cx, echeance, m);
        actualiserStatutFacturesLiees(cx, QStringLiteral("location"), locationId);
    });
    return QStringLiteral("Avance affectée à l'échéance.");
}

// Issues an invoice or receipt document for a lease without recording a payment, and returns its
// id. "quittance" is refused as a type: in this code it comes only from settling an instalment.
qint64 ServiceLocations::facturerLocation(qint64 id, const QString& type, std::optional<qint64> echeanceId,
                                          std::optional<double> montant)
{
    exigerDroit(QStringLiteral("immobilier.factures.manage"));
    if (type != u"facture" && type != u"recu")
        throw ErreurMetier(QStringLiteral("Le type de document est invalide."));
    ServiceFacturesImmo(base_).preparerCompteurs({type});
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // A plain read, without lock or status test, since no money is recorded: a finished lease
        // can still be invoiced.
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM im_locations WHERE id = :i"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Location introuvable."));
        const Ligne location = l.first();
        double ttc = 0;
        QString libelle;
        if (echeanceId) {
            const Lignes e = cx.executer(QStringLiteral("SELECT * FROM im_echeances_loyer WHERE id = :i AND location_id = :l"),
                                         {{"i", *echeanceId}, {"l", id}})
                                 .lignes;
            if (e.isEmpty())
                throw ErreurMetier(QStringLiteral("Échéance introuvable pour cette location."));
            // The instalment sets the amount in full and the montant argument is ignored. With a
            // rent of 500 and montant 200, the document is for 500.
            ttc = lireDecimal(e.first()[u"montant"]);
            libelle = QStringLiteral("Loyer échéance n°%1 (%2)")
                          .arg(e.first()[u"numero_echeance"], formaterDateJjMmAaaa(e.first()[u"date_echeance"]));
        } else {
            // Without an instalment nothing else gives the amount, so it becomes mandatory. The
            // test on the optional comes first, and the negated comparison refuses NaN as well.
            if (!montant || !(*montant >= 0.01))
                throw ErreurMetier(QStringLiteral("Montant requis si aucune échéance n'est sélectionnée."));
            ttc = arrondirCentimes(*montant);
            libelle = QStringLiteral("Loyer - ") + location[u"numero_contrat"];
        }
        return ServiceFacturesImmo::creerFacture(cx, lireEntier(location[u"client_id"]), {{libelle, ttc}}, type, ttc,
                                                 {.locationId = id, .echeanceId = echeanceId});
    });
}
