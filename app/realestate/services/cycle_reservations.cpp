// Reservation life cycle: confirmation, check-in and check-out, extra
// services, cancellation with its refund; payments and invoices of a stay.

#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include <algorithm>
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "kit/documents/fichiers.h"
#include "realestate/services/comptabilisation_immo.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_locations.h"
#include "realestate/services/service_reservations_immo.h"
#include "realestate/services/statuts_immo.h"

namespace {

const QString droitGestionReservations = QStringLiteral("immobilier.reservations.manage");

// The stay ends: room to cleaning, property and driver freed.
void libererSejour(ConnexionTransaction& cx, const Ligne& r)
{
    // Without a room, the stay occupied the property itself. The test on 'occupe' leaves a
    // property that has meanwhile taken another status, such as 'vendu', as it is. With a room,
    // just the room changes, and it goes to 'nettoyage' instead of straight to 'libre'.
    if (r.estNul(u"chambre_id"))
        cx.executer(QStringLiteral("UPDATE im_biens SET statut = 'disponible', updated_at = NOW() WHERE id = :b AND statut = 'occupe'"),
                    {{"b", r[u"bien_id"]}});
    else
        cx.executer(QStringLiteral("UPDATE im_chambres SET statut = 'nettoyage', updated_at = NOW() WHERE id = :c"), {{"c", r[u"chambre_id"]}});
    // The test on 'en_mission' mirrors the check-in, which sets that status; a driver in another
    // status keeps it.
    if (!r.estNul(u"chauffeur_id"))
        cx.executer(QStringLiteral("UPDATE im_chauffeurs SET statut = 'disponible', updated_at = NOW() WHERE id = :c AND statut = "
                                   "'en_mission'"),
                    {{"c", r[u"chauffeur_id"]}});
}

} // namespace

// Locks the reservation row until the caller's transaction ends, so the status a caller tests
// cannot change before its own update. The row returned is a copy taken at that moment: later
// updates in the same transaction do not show in it. ServiceFacturesImmo takes the same lock
// before it records a payment.
Ligne ServiceReservationsImmo::verrouiller(ConnexionTransaction& cx, qint64 id)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM im_reservations WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Réservation introuvable."));
    return l.first();
}

// The status is read under the lock, so of two confirmations at the same time the second waits,
// finds 'confirmee' and is refused.
QString ServiceReservationsImmo::confirmer(qint64 id)
{
    exigerDroit(droitGestionReservations + QStringLiteral("|immobilier.reservations.valider"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (verrouiller(cx, id)[u"statut"] != u"en_attente")
            throw ErreurMetier(QStringLiteral("Seule une réservation en attente peut être confirmée."));
        cx.executer(QStringLiteral("UPDATE im_reservations SET statut = 'confirmee', updated_at = NOW() WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Réservation confirmée.");
}

// Accepts 'en_attente' as well as 'confirmee', so confirmer is not a compulsory step. The
// reservation, the room or property and the driver change in one transaction; libererSejour later
// gives back that same set.
QString ServiceReservationsImmo::faireCheckin(qint64 id)
{
    exigerDroit(droitGestionReservations + QStringLiteral("|immobilier.reservations.valider"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne r = verrouiller(cx, id);
        if (r[u"statut"] != u"confirmee" && r[u"statut"] != u"en_attente")
            throw ErreurMetier(QStringLiteral("Cette réservation ne peut pas faire l'objet d'un check-in."));
        // The property row is locked too, so a sale that updates its status has to wait for this
        // check-in or be seen by the test below. The reservation is locked before the property;
        // keep that order to avoid deadlocks.
        const Lignes bien = cx.executer(QStringLiteral("SELECT statut FROM im_biens WHERE id = :b FOR UPDATE"), {{"b", r[u"bien_id"]}}).lignes;
        if (!bien.isEmpty() && bien.first()[u"statut"] == u"vendu")
            throw ErreurMetier(QStringLiteral("Ce bien a été vendu : check-in impossible. Annulez la réservation."));
        cx.executer(QStringLiteral("UPDATE im_reservations SET statut = 'checkin', date_checkin_reel = NOW(), updated_at = NOW() WHERE id = :i"),
                    {{"i", id}});
        // A stay without a room takes the whole property, which moves to 'occupe' only from
        // 'disponible'. A stay in a room marks that room and leaves the property's status alone.
        if (r.estNul(u"chambre_id"))
            cx.executer(QStringLiteral("UPDATE im_biens SET statut = 'occupe', updated_at = NOW() WHERE id = :b AND statut = 'disponible'"),
                        {{"b", r[u"bien_id"]}});
        else
            cx.executer(QStringLiteral("UPDATE im_chambres SET statut = 'occupee', updated_at = NOW() WHERE id = :c"), {{"c", r[u"chambre_id"]}});
        if (!r.estNul(u"chauffeur_id"))
            cx.executer(QStringLiteral("UPDATE im_chauffeurs SET statut = 'en_mission', updated_at = NOW() WHERE id = :c AND statut = "
                                       "'disponible'"),
                        {{"c", r[u"chauffeur_id"]}});
    });
    return QStringLiteral("Check-in effectué.");
}

// Without depotRestitue the deposit counts as fully returned: the column receives
// depot_garantie_montant. A value of 0 is different and records that nothing was returned. The
// figure is just stored on the reservation; no payment row or posting is written here.
QString ServiceReservationsImmo::faireCheckout(qint64 id, std::optional<double> depotRestitue)
{
    exigerDroit(droitGestionReservations + QStringLiteral("|immobilier.reservations.valider"));
    if (depotRestitue)
        verifierNombre(*depotRestitue, QStringLiteral("Le dépôt de garantie restitué"), QStringLiteral("im_reservations.depot_garantie_restitue"));
    // Written as !(x >= 0) instead of x < 0 so that NaN is refused as well.
    if (depotRestitue && !(*depotRestitue >= 0))
        throw ErreurMetier(QStringLiteral("Le dépôt restitué ne peut pas être négatif."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne r = verrouiller(cx, id);
        if (r[u"statut"] != u"checkin")
            throw ErreurMetier(QStringLiteral("Cette réservation n'est pas en cours de séjour."));
        cx.executer(QStringLiteral("UPDATE im_reservations SET statut = 'checkout', date_checkout_reel = NOW(), depot_garantie_restitue = :d, "
                                   "updated_at = NOW() WHERE id = :i"),
                    {{"d", depotRestitue ? QVariant(arrondirCentimes(*depotRestitue)) : QVariant(r[u"depot_garantie_montant"])}, {"i", id}});
        // r was read before the update above, which does no harm: the room, property and driver
        // ids it supplies are not touched by that update.
        libererSejour(cx, r);
    });
    return QStringLiteral("Check-out effectué.");
}

// The tuples hold the id, the label and the default price, in that order; services with actif
// other than 1 are left out.
QList<std::tuple<qint64, QString, double>> ServiceReservationsImmo::listerServicesAdditionnels()
{
    exigerDroit(droitGestionReservations);
    QList<std::tuple<qint64, QString, double>> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle, prix_defaut FROM im_services_additionnels WHERE actif = 1 ORDER "
                                                       "BY libelle")))
        r.append({lireEntier(l[u"id"]), l[u"libelle"], lireDecimal(l[u"prix_defaut"])});
    return r;
}

// Copies the current default price onto the stay's line, so a later price change does not alter
// what was added. A quantity of 2.5 at 1200 stores a line of 3000 and raises both montant_services
// and montant_total by 3000.
QString ServiceReservationsImmo::ajouterService(qint64 id, std::optional<qint64> serviceId, double quantite)
{
    exigerDroit(droitGestionReservations);
    if (!serviceId)
        throw ErreurMetier(QStringLiteral("Le service est requis."));
    verifierNombre(quantite, QStringLiteral("La quantité"), QStringLiteral("im_reservation_services.quantite"));
    if (!(quantite >= 0.01))
        throw ErreurMetier(QStringLiteral("La quantité doit être supérieure ou égale à 0,01."));
    // Rounded before the multiplication, so the stored quantity times the price gives the stored
    // amount: 1.234 at 100 becomes 1.23 and 123.00, not 123.40.
    const double q = arrondirCentimes(quantite);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne r = verrouiller(cx, id);
        // Tested under the lock, so a check-out or cancellation cannot slip in between this test
        // and the insert.
        if (r[u"statut"] == u"checkout" || r[u"statut"] == u"annulee")
            throw ErreurMetier(QStringLiteral("Ce séjour est terminé ou annulé : aucun service ne peut plus y être ajouté."));
        const Ligne s = exigerReference(cx, QStringLiteral("im_services_additionnels"), *serviceId, QStringLiteral("Service introuvable."));
        const double prix = lireDecimal(s[u"prix_defaut"]);
        const double montant = arrondirCentimes(q * prix);
        verifierNombre(montant, QStringLiteral("Le montant du service"), QStringLiteral("im_reservation_services.montant"));
        // The line and the new total are checked separately, because a line can be acceptable
        // alone and still push the total too far. The row is locked, so montant_total is current
        // here.
        verifierNombre(lireDecimal(r[u"montant_total"]) + montant, QStringLiteral("Le montant total du séjour"),
                       QStringLiteral("im_reservations.montant_total"));
        cx.executer(QStringLiteral("INSERT INTO im_reservation_services (reservation_id, service_id, quantite, prix_unitaire, montant, "
                                   "consomme_le, created_at, updated_at) VALUES (:r, :s, :q, :p, :m, NOW(), NOW(), NOW())"),
                    {{"r", id}, {"s", *serviceId}, {"q", q}, {"p", prix}, {"m", montant}});
        // Both columns grow by the same amount in one statement, in the same transaction as the
        // service line, so the totals and the lines cannot drift apart.
        cx.executer(QStringLiteral("UPDATE im_reservations SET montant_services = montant_services + :m, montant_total = montant_total + :m, "
                                   "updated_at = NOW() WHERE id = :i"),
                    {{"m", montant}, {"i", id}});
    });
    return QStringLiteral("Service ajouté.");
}

// Works in two stages. One transaction cancels the stay and its invoices, records the refund and
// frees what was held; the refund is then posted in a second one. If that posting fails, the
// cancellation and the refund stand and the message returned carries a note.
QString ServiceReservationsImmo::annuler(qint64 id, const std::optional<QString>& motif, double penalite)
{
    const UtilisateurActuel acteur = exigerDroit(droitGestionReservations + QStringLiteral("|immobilier.reservations.annuler"));
    verifierNombre(penalite, QStringLiteral("La pénalité retenue"), QStringLiteral("im_reservations.depot_garantie_restitue"));
    if (!(penalite >= 0))
        throw ErreurMetier(QStringLiteral("La pénalité ne peut pas être négative."));
    // From here the sums are whole cents, so the comparisons and the split below are exact; they
    // are divided by 100 only when written or shown.
    const qint64 p = centimes(penalite);
    // What the posting needs once the first transaction has committed. caution and loyer are
    // amounts in currency units, no longer cents, and add up to the refund.
    struct Remboursement {
        qint64 paiement = 0;
        QString date;
        double caution = 0, loyer = 0;
    };
    const std::optional<Remboursement> rb = transactionRejouable(base_, [&](ConnexionTransaction& cx) -> std::optional<Remboursement> {
        const Ligne r = verrouiller(cx, id);
        // Kept from before the update: the audit entry records it, and the last step uses it to
        // decide what to free.
        const QString avant = r[u"statut"];
        if (avant == u"checkout" || avant == u"annulee")
            throw ErreurMetier(QStringLiteral("Cette réservation ne peut plus être annulée."));
        // Declared inside the transaction body, so the totals start from zero if that body is run
        // again.
        qint64 encaisse = 0, caution = 0, rendu = 0;
        for (const Ligne& l : cx.executer(QStringLiteral("SELECT type, SUM(montant) AS s FROM im_paiements WHERE payable_type = :t AND "
                                                         "payable_id = :i AND statut = 'valide' GROUP BY type"),
                                          {{"t", typeReservationImmo}, {"i", id}})
                                  .lignes) {
            // A deposit counts both in encaisse and in caution, so caution is a part of encaisse
            // and not an extra sum. Payments whose status is not 'valide' are left out by the
            // query.
            const qint64 s = centimes(lireDecimal(l[u"s"]));
            if (l[u"type"] == u"paiement" || l[u"type"] == u"acompte" || l[u"type"] == u"caution")
                encaisse += s;
            if (l[u"type"] == u"caution")
                caution += s;
            if (l[u"type"] == u"remboursement" || l[u"type"] == u"avoir")
                rendu += s;
        }
        // What was already given back is never refunded twice.
        const qint64 T = std::max<qint64>(encaisse - rendu, 0);
        const double t = double(T) / 100;
        // The penalty is kept out of money already held, so it cannot exceed it; when nothing is
        // held, only a penalty of 0 passes. The exception comes before the first write.
        if (p > T)
            throw ErreurMetier(QStringLiteral("La pénalité ne peut pas dépasser le montant déjà encaissé (%1).").arg(texteDecimalPoint(t)));
        cx.executer(QStringLiteral("UPDATE im_reservations SET statut = 'annulee', motif_annulation = :m, depot_garantie_restitue = :d, "
                                   "updated_at = NOW() WHERE id = :i"),
                    {{"m", texteNettoyeOuNul(motif)}, {"d", T > 0 ? double(T - p) / 100 : 0.0}, {"i", id}});
        // A cancelled stay is no longer owed: its documents go with it, as a cancelled sale's do.
        cx.executer(QStringLiteral("UPDATE im_factures SET statut = 'annulee', updated_at = NOW() WHERE reservation_id = :i AND "
                                   "statut <> 'annulee'"),
                    {{"i", id}});
        journaliserAudit(cx, QStringLiteral("reservation_annulee"), QStringLiteral("immobilier"), acteur,
                         {.typeModele = typeReservationImmo,
                          .idModele = id,
                          .avant = {{"statut", avant}},
                          .apres = {{"statut", "annulee"}, {"penalite_montant", double(p) / 100}},
                          .motif = motif});
        std::optional<Remboursement> res;
        // Nothing held, or a penalty that takes it all, leaves nothing to give back: no payment
        // row is created, res stays empty and the posting is skipped.
        if (T > 0 && p < T) {
            QString reference = QStringLiteral("Remboursement suite annulation");
            if (p > 0)
                reference += QStringLiteral(" (pénalité de %1 retenue)").arg(texteDecimalPoint(double(p) / 100));
            // The amount is stored as a positive number; the type 'remboursement' is what marks it
            // as money going out, and the sums above rely on that.
            const qint64 paiement =
                cx.executer(QStringLiteral("INSERT INTO im_paiements (payable_type, payable_id, type, mode, montant, reference, date_paiement, "
                                           "statut, encaisse_par_id, created_at, updated_at) VALUES (:t, :i, 'remboursement', 'especes', :m, "
                                           ":r, NOW(), 'valide', :u, NOW(), NOW())"),
                            {{"t", typeReservationImmo}, {"i", id}, {"m", double(T - p) / 100}, {"r", reference}, {"u", acteur.id}})
                    .dernierIdInsere;
            journaliserAudit(cx, QStringLiteral("remboursement_reservation"), QStringLiteral("immobilier"), acteur,
                             {.typeModele = typePaiementImmo,
                              .idModele = paiement,
                              .apres = {{"reservation_id", id}, {"montant_verse", t}, {"penalite_retenue", double(p) / 100}}});
            // The penalty is taken from the rent first, then from the deposit. Rent 100.00 and
            // deposit 50.00 give T = 15000 and C = 5000. A penalty of 20.00 leaves loyer = 8000
            // and the deposit whole: 80.00 + 50.00. A penalty of 120.00 leaves loyer = 0 and
            // resteP = 2000: 0.00 + 30.00. In both cases the shares add up to T - p, the amount of
            // the payment row. The min matters when earlier refunds have left less than the
            // deposit.
            const qint64 C = std::min(caution, T);
            const qint64 loyer = std::max<qint64>(T - C - p, 0);
            const qint64 resteP = std::max<qint64>(p - (T - C), 0);
            // The date is read back from the row because the database's NOW() set it; the posting
            // then bears the payment's own date even if the application's clock differs.
            res = Remboursement{paiement,
                                cx.executer(QStringLiteral("SELECT DATE(date_paiement) AS d FROM im_paiements WHERE id = :i"), {{"i", paiement}})
                                    .lignes.first()[u"d"],
                                double(std::max<qint64>(C - resteP, 0)) / 100, double(loyer) / 100};
        }
        // Only a stay in progress has marked places as occupied. Before check-in there is at most
        // a reserved room to give back, and the test on 'reservee' protects a room that is in
        // another state by then.
        if (avant == u"checkin")
            libererSejour(cx, r);
        else if (!r.estNul(u"chambre_id"))
            cx.executer(QStringLiteral("UPDATE im_chambres SET statut = 'libre', updated_at = NOW() WHERE id = :c AND statut = 'reservee'"),
                        {{"c", r[u"chambre_id"]}});
        return res;
    });
    QString note;
    // Runs after the commit above, so the payment row is there for the posting's own transaction.
    if (rb)
        note = posterOuNote(base_, QStringLiteral(" (comptabilisation du remboursement non effectuée : "),
                            [&](const ContexteComptable& ctx, ConnexionTransaction& cx) {
                                // Holds the payment row for the length of the posting, so another
                                // transaction that wants to lock or change it waits.
                                cx.executer(QStringLiteral("SELECT id FROM im_paiements WHERE id = :i FOR UPDATE"), {{"i", rb->paiement}});
                                comptabiliserRemboursementImmo(ctx, cx, rb->date, QStringLiteral("especes"), rb->paiement, acteur, rb->caution,
                                                               rb->loyer);
                            });
    return QStringLiteral("Réservation annulée.") + note;
}

// 'paiement' and 'acompte' are money in and get a receipt; 'remboursement' and 'avoir' are money
// out and get none. 'caution' is refused here. Returns the message and the receipt's id, which is
// 0 when there is no receipt.
std::pair<QString, qint64> ServiceFacturesImmo::encaisserReservation(qint64 reservationId, const QString& mode,
                                                                    const std::optional<QString>& reference, const QString& type,
                                                                    double montant)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("immobilier.paiements.manage"));
    if (!modesPaiementImmo.contains(mode.trimmed()))
        throw ErreurMetier(QStringLiteral("Mode de paiement invalide."));
    // Tested before rounding; the negated form also refuses NaN.
    if (!(montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 0,01."));
    const QString t = type.trimmed();
    if (t != u"paiement" && t != u"acompte" && t != u"remboursement" && t != u"avoir")
        throw ErreurMetier(QStringLiteral("Type de paiement invalide."));
    if (reference)
        verifierLongueur(*reference, 100, QStringLiteral("La référence est trop longue (100 caractères maximum)."));
    const double m = arrondirCentimes(montant);
    // Decides three things further down that must agree: whether a receipt is created, which
    // posting routine runs and which message is returned.
    const bool recu = t == u"paiement" || t == u"acompte";
    preparerCompteurs({QStringLiteral("recu")});
    struct Encaisse {
        qint64 paiement = 0, recu = 0;
        QString date;
    };
    // Payment, receipt and invoice statuses in one transaction; the posting after.
    const Encaisse e = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The same lock as annuler takes before it adds up the payments: a payment is either
        // committed before that sum and counted, or recorded after the cancellation has finished.
        const Ligne r = ServiceReservationsImmo::verrouiller(cx, reservationId);
        Encaisse res;
        res.paiement = cx.executer(QStringLiteral("INSERT INTO im_paiements (payable_type, payable_id, type, mode, montant, reference, "
                                                  "date_paiement, statut, encaisse_par_id, created_at, updated_at) VALUES (:pt, :pi, :t, :m, "
                                                  ":montant, :r, NOW(), 'valide', :u, NOW(), NOW())"),
                                   {{"pt", typeReservationImmo},
                                    {"pi", reservationId},
                                    {"t", t},
                                    {"m", mode.trimmed()},
                                    {"montant", m},
                                    {"r", texteNettoyeOuNul(reference)},
                                    {"u", acteur.id}})
                           .dernierIdInsere;
        // Read back from the row, since NOW() was evaluated by the database; the posting uses this
        // date.
        res.date = cx.executer(QStringLiteral("SELECT DATE(date_paiement) AS d FROM im_paiements WHERE id = :i"), {{"i", res.paiement}})
                       .lignes.first()[u"d"];
        journaliserAudit(cx, QStringLiteral("paiement_reservation_") + t, QStringLiteral("immobilier"), acteur,
                         {.typeModele = typePaiementImmo,
                          .idModele = res.paiement,
                          .apres = {{"reservation_id", reservationId}, {"montant", m}, {"mode", mode.trimmed()}}});
        // Has to follow the insert and stay in its transaction: the invoice statuses can then take
        // the new payment into account, and both are undone together on a failure.
        actualiserStatutFacturesLiees(cx, QStringLiteral("reservation"), reservationId);
        // The receipt has a single line for the rounded amount m, the same figure as the payment
        // row, and its client comes from the locked reservation.
        if (recu)
            res.recu = creerFacture(cx, entierColonne(r, u"client_id"), {{QStringLiteral("Paiement réservation ") + r[u"numero"], m}},
                                    QStringLiteral("recu"), m, {.reservationId = reservationId});
        return res;
    });
    const QString note = posterOuNote(base_, QStringLiteral(" (comptabilisation non effectuée : "),
                                      [&](const ContexteComptable& ctx, ConnexionTransaction& cx) {
                                          cx.executer(QStringLiteral("SELECT id FROM im_paiements WHERE id = :i FOR UPDATE"), {{"i", e.paiement}});
                                          // Money out is treated here as rent only: the deposit
                                          // share is 0, so a refund of 80 debits the rent account
                                          // with 80 and credits the treasury account of the mode
                                          // with 80.
                                          if (recu)
                                              comptabiliserEncaissementImmo(ctx, cx, e.date, mode.trimmed(), e.paiement, t, m, acteur);
                                          else
                                              comptabiliserRemboursementImmo(ctx, cx, e.date, mode.trimmed(), e.paiement, acteur, 0, m);
                                      });
    return {(recu ? QStringLiteral("Paiement encaissé, reçu généré.") : QStringLiteral("Paiement enregistré.")) + note, e.recu};
}

// Invoices the amounts stored on the reservation and recalculates nothing; the services amount is
// the one ajouterService keeps up to date. Returns the id given by creerFacture.
qint64 ServiceFacturesImmo::facturerReservation(qint64 reservationId)
{
    exigerDroit(QStringLiteral("immobilier.factures.manage"));
    preparerCompteurs({QStringLiteral("facture")});
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM im_reservations WHERE id = :i"), {{"i", reservationId}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Réservation introuvable."));
        const Ligne r = l.first();
        QList<LigneFactureImmo> lignes{{QStringLiteral("Séjour"), lireDecimal(r[u"montant_sejour"])}};
        // A stay without services gets one line, not a second one at zero.
        if (lireDecimal(r[u"montant_services"]) > 0)
            lignes.append({QStringLiteral("Services additionnels"), lireDecimal(r[u"montant_services"])});
        // The total passed is the stored montant_total, not the sum of the lines above.
        return creerFacture(cx, entierColonne(r, u"client_id"), lignes, QStringLiteral("facture"), lireDecimal(r[u"montant_total"]),
                            {.reservationId = reservationId});
    });
}

namespace {

// Shared by the list and the detail. The LEFT JOINs keep a reservation that has no room or driver.
// COALESCE covers a driver without a first name, whose dnom then ends in a space that
// construireClasseur trims. chargerDetail searches this text for " FROM im_reservations r" to add
// a column, so that passage must remain exactly once, with the same spacing.
const QString selectionReservations = QStringLiteral(
    "SELECT r.*, c.nom AS cnom, b.nom AS bnom, ch.numero AS chnum, CONCAT(d.nom, ' ', COALESCE(d.prenom, '')) AS dnom FROM "
    "im_reservations r LEFT JOIN clients c ON c.id = r.client_id LEFT JOIN im_biens b ON b.id = r.bien_id LEFT JOIN im_chambres ch ON "
    "ch.id = r.chambre_id LEFT JOIN im_chauffeurs d ON d.id = r.chauffeur_id");
const QString droitLectureReservations = QStringLiteral("immobilier.reservations.view|immobilier.reservations.manage");

} // namespace

// A missing or empty status means no filter. The status is bound as a parameter, while the limit
// is an integer written into the text; a negative one becomes 0 and gives no rows. The highest ids
// come first.
Lignes ServiceReservationsImmo::lister(const std::optional<QString>& statut, int limite)
{
    exigerDroit(droitLectureReservations);
    QString sql = selectionReservations;
    QVariantMap p;
    if (statut && !statut->isEmpty()) {
        sql += QStringLiteral(" WHERE r.statut = :s");
        p.insert("s", *statut);
    }
    sql += QStringLiteral(" ORDER BY r.id DESC LIMIT %1").arg(qMax(0, limite));
    return base_.requete(sql, p);
}

DetailReservationImmo ServiceReservationsImmo::chargerDetail(qint64 id)
{
    exigerDroit(droitLectureReservations);
    // Works on a copy, since replace changes the string in place. It slips the promo code column
    // in just before FROM, and the matching join is added at the end; if the passage were not
    // found, the query would still run but without code_promo.
    const Lignes r = base_.requete(
        QString(selectionReservations)
            .replace(QStringLiteral(" FROM im_reservations r"), QStringLiteral(", cp.code AS code_promo FROM im_reservations r"))
            + QStringLiteral(" LEFT JOIN im_codes_promo cp ON cp.id = r.code_promo_id WHERE r.id = :i"),
        {{"i", id}});
    if (r.isEmpty())
        throw ErreurMetier(QStringLiteral("Réservation introuvable."));
    DetailReservationImmo d;
    d.reservation = r.first();
    d.paiements = base_.requete(QStringLiteral("SELECT * FROM im_paiements WHERE payable_type = :t AND payable_id = :i ORDER BY id"),
                                {{"t", typeReservationImmo}, {"i", id}});
    d.services = base_.requete(QStringLiteral("SELECT rs.*, s.libelle FROM im_reservation_services rs JOIN im_services_additionnels s ON "
                                              "s.id = rs.service_id WHERE rs.reservation_id = :i ORDER BY rs.id"),
                               {{"i", id}});
    // Added up in cents to avoid floating-point drift. Refunds and credit notes are not deducted,
    // unlike in annuler, so this is the gross amount received. d.paiements itself holds the
    // payments of whatever status.
    qint64 encaisse = 0;
    for (const Ligne& p : d.paiements)
        if (p[u"statut"] == u"valide" && (p[u"type"] == u"paiement" || p[u"type"] == u"acompte" || p[u"type"] == u"caution"))
            encaisse += centimes(lireDecimal(p[u"montant"]));
    d.encaisse = double(encaisse) / 100.0;
    return d;
}

TableauExport ServiceReservationsImmo::construireClasseur(const Lignes& lignes)
{
    TableauExport t;
    t.titre = QStringLiteral("reservations");
    t.nomFeuille = QStringLiteral("Feuille1");
    // The order of these headings must match the order of the values appended for a row below.
    t.entetes = {"N° Réservation", "Client", "Bien", "Chambre", "Chauffeur", "Arrivée prévue", "Départ prévu", "Statut", "Montant total"};
    t.lignes.reserve(lignes.size());
    for (const Ligne& l : lignes) {
        // Makes the stored code readable: "en_attente" becomes "En attente". The test for an empty
        // text protects the access to the first character.
        QString statut = l[u"statut"];
        statut.replace(u'_', u' ');
        if (!statut.isEmpty())
            statut[0] = statut[0].toUpper();
        t.lignes.append(QVariantList{l[u"numero"], l[u"cnom"], l[u"bnom"], l[u"chnum"], l[u"dnom"].trimmed(),
                                     formaterDateFr(l.valeur(u"date_arrivee_prevue"), true),
                                     formaterDateFr(l.valeur(u"date_depart_prevue"), true), statut, lireDecimal(l[u"montant_total"])});
    }
    return t;
}

// Goes through lister, so the export has the same permission check, filter and order as the list,
// up to 1,000,000 rows.
QString ServiceReservationsImmo::exporter(const std::optional<QString>& statut)
{
    return enregistrerExport(construireClasseur(lister(statut, 1000000)), FormatExport::excel);
}
