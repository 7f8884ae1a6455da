/*
 * Takes reservations from creation to check-out or cancellation and checks what each step does to
 * the property, the room, the driver, the payments and the invoices, then to sales, lists and the
 * export. The fixture prepares one client, one property, one room and one driver, and `reserver`
 * books two nights on them. The tests act through the services and read the result back, mostly in
 * SQL, so they check what is stored and not just what is answered. Refusals are compared by their
 * text, which makes the wording part of what is tested.
 */
#include "realestate/base_loyers_test.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_reservations_immo.h"
#include "realestate/services/service_ventes_immo.h"

#include "kit/documents/lecture_tableur.h"
#include "support/montants_hostiles.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class CycleReservationsTest : public BaseLoyersTest {
protected:
    void SetUp() override
    {
        // The base prepares the database first; the rights are then widened to reservations,
        // without which the services under test would refuse. Booked services are emptied so a
        // test starts with none.
        BaseLoyersTest::SetUp();
        connecterAvec(droitsLoyers + QStringList{"immobilier.reservations.manage"});
        base().executer("DELETE FROM im_reservation_services");
        c = client("Séjour Client");
        b = bien("S1");
        // At 25 000 a night, the two nights booked by `reserver` cost 50 000, the figure behind
        // the totals, payments and refunds below.
        inserer("INSERT INTO im_tarifs (bien_id, type_tarif, montant, unites_incluses, actif) VALUES (:b, 'nuit', 25000, 1, 1)", {{"b", b}});
        chambre = inserer("INSERT INTO im_chambres (bien_id, numero, statut) VALUES (:b, '7', 'libre')", {{"b", b}});
        chauffeur = inserer("INSERT INTO im_chauffeurs (nom, statut) VALUES ('Koné', 'disponible')");
    }
    // Books either the room or the whole property with the driver, never both. The departure keeps
    // the first eight characters of the arrival and adds the 3rd: "2025-05-01 12:00" gives
    // "2025-05-03 12:00", so the arrival has to fall before the 3rd. Tests with several stays use
    // different months to keep them apart.
    qint64 reserver(bool avecChambre, const QString& arrivee = "2025-05-01 12:00")
    {
        SaisieReservationImmo s{.clientId = c, .bienId = b, .arrivee = arrivee, .depart = arrivee.left(8) + "03 12:00",
                            .chambreId = avecChambre ? std::optional<qint64>(chambre) : std::nullopt,
                            .chauffeurId = avecChambre ? std::nullopt : std::optional<qint64>(chauffeur), .canal = "interne", .personnes = 2,
                            .depot = 10000};
        const QString numero = reservations.creer(s);
        // The service answers with the reservation number, while its other methods take the id.
        return lireEntier(texte("SELECT id FROM im_reservations WHERE numero = :n", {{"n", numero}}));
    }
    // Gives the statuses of the reservation, property, room and driver, in that order. The driver
    // is joined without a condition and the room by property, so the query gives one row as long
    // as there is one driver and one room.
    QString etats(qint64 r)
    {
        return texte("SELECT CONCAT(r.statut, ' ', b.statut, ' ', ch.statut, ' ', d.statut) FROM im_reservations r JOIN im_biens b ON "
                     "b.id = r.bien_id JOIN im_chambres ch ON ch.bien_id = b.id JOIN im_chauffeurs d WHERE r.id = :r",
                     {{"r", r}});
    }
    ServiceReservationsImmo reservations{base()};
    ServiceFacturesImmo factures{base()};
    qint64 c = 0, b = 0, chambre = 0, chauffeur = 0;
};

TEST_F(CycleReservationsTest, Transitions)
{
    const qint64 r = reserver(true);
    // Booking a room reserves that room alone: the property stays available and the driver is not
    // touched.
    EXPECT_EQ(etats(r), "en_attente disponible reservee disponible");
    EXPECT_EQ(reservations.faireCheckin(r), "Check-in effectué.");
    EXPECT_EQ(etats(r), "checkin disponible occupee disponible");
    EXPECT_EQ(refus([&] { reservations.faireCheckin(r); }), "Cette réservation ne peut pas faire l'objet d'un check-in.");
    EXPECT_EQ(refus([&] { reservations.confirmer(r); }), "Seule une réservation en attente peut être confirmée.");
    // Refused while the stay is in progress, and without changing it: the check-out just after
    // still succeeds.
    EXPECT_EQ(refus([&] { reservations.faireCheckout(r, -1); }), "Le dépôt restitué ne peut pas être négatif.");
    // No amount given means the whole deposit is returned, here the 10 000 booked. The room goes
    // to cleaning, not straight back to free.
    EXPECT_EQ(reservations.faireCheckout(r, std::nullopt), "Check-out effectué.");
    EXPECT_EQ(etats(r) + " " + texte("SELECT depot_garantie_restitue FROM im_reservations WHERE id = :r", {{"r", r}}),
              "checkout disponible nettoyage disponible 10000.00");
    EXPECT_EQ(refus([&] { reservations.faireCheckout(r, 0); }), "Cette réservation n'est pas en cours de séjour.");
    EXPECT_EQ(refus([&] { reservations.annuler(r, std::nullopt, 0); }), "Cette réservation ne peut plus être annulée.");

    // The whole property with a driver: occupied, then freed at check-out; cancelling a stay in progress frees them too.
    const qint64 entier = reserver(false, "2025-06-01 12:00");
    EXPECT_EQ(reservations.confirmer(entier), "Réservation confirmée.");
    reservations.faireCheckin(entier);
    // The room still shows the cleaning left by the first stay; this booking moves just the
    // property and the driver.
    EXPECT_EQ(etats(entier), "checkin occupe nettoyage en_mission");
    EXPECT_EQ(reservations.annuler(entier, "Départ anticipé", 0), "Réservation annulée.");
    EXPECT_EQ(etats(entier), "annulee disponible nettoyage disponible");

    // Services: 2.5 × 4 000.
    base().executer("UPDATE im_chambres SET statut = 'libre'");
    const qint64 s = reserver(true, "2025-07-01 12:00");
    EXPECT_EQ(texte("SELECT statut FROM im_chambres WHERE id = :c", {{"c", chambre}}), "reservee");
    const qint64 service = inserer("INSERT INTO im_services_additionnels (libelle, prix_defaut, actif) VALUES ('Navette test', 4000, 1)");
    EXPECT_EQ(refus([&] { reservations.ajouterService(s, std::nullopt, 1); }), "Le service est requis.");
    EXPECT_EQ(refus([&] { reservations.ajouterService(s, service, 0); }), "La quantité doit être supérieure ou égale à 0,01.");
    EXPECT_EQ(reservations.ajouterService(s, service, 2.5), "Service ajouté.");
    // 2.5 × 4 000 = 10 000 for services, on top of 50 000 for the nights: 60 000 in total.
    EXPECT_EQ(texte("SELECT CONCAT(montant_services, ' ', montant_total) FROM im_reservations WHERE id = :r", {{"r", s}}), "10000.00 60000.00");
    const qint64 f = factures.facturerReservation(s);
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(libelle, ' ', montant) ORDER BY id) FROM im_facture_lignes WHERE facture_id = :f", {{"f", f}}),
              "Séjour 50000.00,Services additionnels 10000.00");
    // Invoicing the same stay again creates another invoice instead of giving back the first.
    EXPECT_NE(factures.facturerReservation(s), f);
    EXPECT_EQ(reservations.annuler(s, std::nullopt, 0), "Réservation annulée.");
    // Cancelled before check-in, the room is free at once, without passing through cleaning.
    EXPECT_EQ(texte("SELECT statut FROM im_chambres WHERE id = :c", {{"c", chambre}}), "libre");

    // A stay checked out or cancelled takes no more services, whatever the screen still shows.
    for (const qint64 fini : {r, s}) {
        EXPECT_EQ(refus([&] { reservations.ajouterService(fini, service, 1); }),
                  "Ce séjour est terminé ou annulé : aucun service ne peut plus y être ajouté.");
        // The cancelled stay keeps the service added earlier, hence 1; the one checked out never
        // had any.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM im_reservation_services WHERE reservation_id = :r", {{"r", fini}}), fini == s ? "1" : "0");
    }
}

// Typed amounts at every step of a stay are bounded before anything is written: an infinite or
// too large penalty never passes the cap through a wrapped conversion.
TEST_F(CycleReservationsTest, SaisiesHorsBornes)
{
    const qint64 r = reserver(true);
    // The price is chosen for the last refusal: 9e9 × 9 999 999 is about 9e16, above the maximum
    // amount of just under 1e16, although the quantity alone fits.
    const qint64 service = inserer("INSERT INTO im_services_additionnels (libelle, prix_defaut, actif) VALUES ('Navette bornes', 9999999, 1)");
    // Sums up all that a refused call could have changed, down to the number of audit rows.
    // COALESCE is needed because CONCAT gives NULL as soon as one part is NULL.
    auto empreinte = [&] {
        return texte("SELECT CONCAT(r.statut, '/', r.montant_total, '/', COALESCE(r.depot_garantie_restitue, '-'), '/', "
                     "(SELECT COUNT(*) FROM im_reservation_services), '/', (SELECT COUNT(*) FROM im_reservations), '/', "
                     "(SELECT COUNT(*) FROM audit_logs)) FROM im_reservations r WHERE r.id = :r",
                     {{"r", r}});
    };
    const QString avant = empreinte();
    struct Cas { const char* libelle; std::function<void(double)> action; };
    // Each case pairs one typed amount with the field name expected in the refusal, so one loop
    // tries the same bad values on the three methods.
    const Cas cas[] = {
        {"La pénalité retenue", [&](double v) { reservations.annuler(r, std::nullopt, v); }},
        {"La quantité", [&](double v) { reservations.ajouterService(r, service, v); }},
        {"Le dépôt de garantie", [&](double v) {
             reservations.creer({.clientId = c, .bienId = b, .arrivee = "2025-09-01 12:00", .depart = "2025-09-03 12:00", .chambreId = chambre,
                                 .canal = "interne", .personnes = 1, .depot = v});
         }},
    };
    for (const Cas& k : cas) {
        for (const MontantHostile& h : montantsHostiles)
            EXPECT_TRUE(estRefusMontant(refus([&] { k.action(h.valeur); }), QString::fromUtf8(k.libelle))) << k.libelle << " " << h.texte;
        // In hundredths this is 9.3e18, just past the largest signed 64-bit integer, about
        // 9.22e18.
        EXPECT_TRUE(estRefusMontant(refus([&] { k.action(9.3e16); }), QString::fromUtf8(k.libelle))) << k.libelle;
    }
    // A quantity the column holds whose amount does not.
    EXPECT_EQ(refus([&] { reservations.ajouterService(r, service, 9e9); }),
              "Le montant du service dépasse la valeur maximale autorisée (9999999999999999,99).");
    // Compared before the check-in below, which changes the status for good reason.
    EXPECT_EQ(empreinte(), avant);

    // The check-out takes stays in progress only; without this step, the refusal would be about
    // the status and not the amount.
    reservations.faireCheckin(r);
    for (const MontantHostile& h : montantsHostiles)
        EXPECT_TRUE(estRefusMontant(refus([&] { reservations.faireCheckout(r, h.valeur); }), "Le dépôt de garantie restitué")) << h.texte;
    EXPECT_EQ(texte("SELECT CONCAT(statut, '/', COALESCE(depot_garantie_restitue, '-')) FROM im_reservations WHERE id = :r", {{"r", r}}),
              "checkin/-");
}

TEST_F(CycleReservationsTest, PaiementsEtAnnulations)
{
    const qint64 r = reserver(true);
    EXPECT_EQ(refus([&] { factures.encaisserReservation(r, "Espèces", std::nullopt, "paiement", 10); }), "Mode de paiement invalide.");
    // A deposit cannot be collected through this method, which is why the one below is inserted
    // straight into the table.
    EXPECT_EQ(refus([&] { factures.encaisserReservation(r, "especes", std::nullopt, "caution", 10); }), "Type de paiement invalide.");
    // The result is a message and the id of the receipt, which is stored as an invoice with its
    // own line.
    const auto [m1, recu] = factures.encaisserReservation(r, "especes", std::nullopt, "acompte", 40000);
    EXPECT_EQ(m1, "Paiement encaissé, reçu généré.");
    EXPECT_EQ(texte("SELECT l.libelle FROM im_facture_lignes l WHERE l.facture_id = :f", {{"f", recu}}),
              "Paiement réservation " + texte("SELECT numero FROM im_reservations WHERE id = :r", {{"r", r}}));
    inserer("INSERT INTO im_paiements (payable_type, payable_id, type, mode, montant, date_paiement, statut) VALUES (:t, :r, 'caution', "
            "'especes', 10000, NOW(), 'valide')",
            {{"t", typeReservationImmo}, {"r", r}});
    // The cap is all that was collected, 40 000 + 10 000, and one hundredth more is already
    // refused.
    EXPECT_EQ(refus([&] { reservations.annuler(r, std::nullopt, 50000.01); }),
              "La pénalité ne peut pas dépasser le montant déjà encaissé (50000.0).");
    // 50 000 collected (10 000 deposit), 45 000 kept: 5 000 back, all of it as the deposit part.
    EXPECT_EQ(reservations.annuler(r, "  ", 45000), "Réservation annulée.");
    const qint64 rb = lireEntier(texte("SELECT id FROM im_paiements WHERE type = 'remboursement'"));
    EXPECT_EQ(texte("SELECT CONCAT(montant, ' | ', reference) FROM im_paiements WHERE id = :i", {{"i", rb}}),
              "5000.00 | Remboursement suite annulation (pénalité de 45000.0 retenue)");
    // The refund is posted as a balanced pair, 5 000 on each side. A single debit line is enough
    // because the whole refund counts as deposit.
    EXPECT_EQ(lignes("ImPaiement", rb), (QStringList{"165000 debit 5000.00", "530000 credit 5000.00"}));
    // The deposit returned is what was really paid back, 5 000, not the 10 000 booked.
    EXPECT_EQ(texte("SELECT CONCAT(depot_garantie_restitue, ' ', COALESCE(motif_annulation, 'NULL')) FROM im_reservations WHERE id = :r",
                    {{"r", r}}),
              "5000.00 NULL");

    // An earlier refund is deducted: nothing is refunded twice.
    const qint64 r2 = reserver(true, "2025-08-01 12:00");
    factures.encaisserReservation(r2, "carte", "CB-1", "paiement", 30000);
    // 30 000 in and 30 000 out leave nothing to refund, so the cancellation adds no row and the
    // count stays at 1.
    EXPECT_EQ(factures.encaisserReservation(r2, "carte", std::nullopt, "remboursement", 30000).first, "Paiement enregistré.");
    EXPECT_EQ(reservations.annuler(r2, std::nullopt, 0), "Réservation annulée.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_paiements WHERE payable_id = :r AND type = 'remboursement'", {{"r", r2}}), "1");
    // Nothing collected, penalty 0: no refund, 0 recorded.
    const qint64 r3 = reserver(true, "2025-09-01 12:00");
    reservations.annuler(r3, std::nullopt, 0);
    // The booking states a deposit of 10 000, but it was never collected, so the amount returned
    // is 0.
    EXPECT_EQ(texte("SELECT depot_garantie_restitue FROM im_reservations WHERE id = :r", {{"r", r3}}), "0.00");

    // Check-in against cancellation from two workstations: one wins.
    const qint64 r4 = reserver(true, "2025-10-01 12:00");
    // Both workstations run the same function; the counter gives the check-in to the first to
    // arrive and the cancellation to the other. It is atomic because the two may reach it at the
    // same time.
    std::atomic<int> rang{0};
    QStringList course = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
        if (rang++ == 0)
            ServiceReservationsImmo(bd).faireCheckin(r4);
        else
            ServiceReservationsImmo(bd).annuler(r4, std::nullopt, 0);
        return QString();
    });
    const QString statut = texte("SELECT statut FROM im_reservations WHERE id = :r", {{"r", r4}});
    // Both ends are valid. A cancellation coming after the check-in is accepted too, as a stay in
    // progress can be cancelled, so "annulee" does not tell which came first.
    EXPECT_TRUE(statut == "annulee" || statut == "checkin");
    // An empty text is what the function returns when its call went through: at least one of the
    // two must have succeeded.
    EXPECT_TRUE(course.contains("")) << course.join(" / ").toStdString();
}

// A cancelled and refunded stay owes nothing: its invoice and receipt are cancelled; a stay carried to its end keeps its paid invoice.
TEST_F(CycleReservationsTest, FacturesDuSejourAnnuleOuTermine)
{
    // Lists the type and status of a stay's invoices by id, so the invoice made first comes before
    // the receipt.
    const auto statuts = [&](qint64 r) {
        return texte("SELECT GROUP_CONCAT(CONCAT(type, ' ', statut) ORDER BY id) FROM im_factures WHERE reservation_id = :r", {{"r", r}});
    };
    const qint64 annulee = reserver(true);
    factures.facturerReservation(annulee);
    // 50 000 is the full price of the two nights, which turns the invoice to paid.
    factures.encaisserReservation(annulee, "especes", std::nullopt, "paiement", 50000);
    EXPECT_EQ(statuts(annulee), "facture payee,recu emise");
    // Without a penalty, all that was collected goes back, and both documents are then cancelled.
    reservations.annuler(annulee, "Empêchement", 0);
    EXPECT_EQ(texte("SELECT montant FROM im_paiements WHERE payable_id = :r AND type = 'remboursement'", {{"r", annulee}}), "50000.00");
    EXPECT_EQ(statuts(annulee), "facture annulee,recu annulee");

    base().executer("UPDATE im_chambres SET statut = 'libre'");
    const qint64 terminee = reserver(true, "2025-07-01 12:00");
    factures.facturerReservation(terminee);
    factures.encaisserReservation(terminee, "especes", std::nullopt, "paiement", 50000);
    reservations.faireCheckin(terminee);
    reservations.faireCheckout(terminee, std::nullopt);
    EXPECT_EQ(statuts(terminee), "facture payee,recu emise");
}

// A property booked ahead cannot be sold until the booking is over; a sold property takes no check-in.
TEST_F(CycleReservationsTest, VenteDuBienReserve)
{
    ServiceVentesImmo ventes{base()};
    // The booking is still pending, never confirmed, and that is enough to block the sale.
    const qint64 r = reserver(false, "2025-06-01 12:00");
    const QString numero = texte("SELECT numero FROM im_reservations WHERE id = :r", {{"r", r}});
    // The values are text, as a form gives them. The date comes from the database server, so it is
    // today by the server's own clock.
    const ValeursFormulaire vente{{"objet", QString::number(b)}, {"client", QString::number(c)}, {"prix", "1000"},
                                  {"date", texte("SELECT CURDATE()")}, {"mode", "especes"}, {"notes", QString()}};
    EXPECT_EQ(refus([&] { ventes.creerVente(natureVenteBien(), vente); }),
              "Ce bien a une réservation en cours (" + numero + ", arrivée le 01/06/2025) : annulez-la ou terminez-la avant la vente.");
    // The refused sale must leave the property as it was; the same values are accepted once the
    // booking is cancelled.
    EXPECT_EQ(texte("SELECT statut FROM im_biens WHERE id = :b", {{"b", b}}), "disponible");

    reservations.annuler(r, std::nullopt, 0);
    ventes.creerVente(natureVenteBien(), vente);
    EXPECT_EQ(texte("SELECT statut FROM im_biens WHERE id = :b", {{"b", b}}), "vendu");

    // A booking left from before the sale.
    const qint64 ancienne = inserer("INSERT INTO im_reservations (numero, client_id, bien_id, date_arrivee_prevue, date_depart_prevue, "
                                    "statut) VALUES ('RES-ANCIENNE', :c, :b, '2025-08-01 12:00', '2025-08-03 12:00', 'confirmee')",
                                    {{"c", c}, {"b", b}});
    EXPECT_EQ(refus([&] { reservations.faireCheckin(ancienne); }), "Ce bien a été vendu : check-in impossible. Annulez la réservation.");
    EXPECT_EQ(texte("SELECT statut FROM im_reservations WHERE id = :r", {{"r", ancienne}}), "confirmee");
}

TEST_F(CycleReservationsTest, ListeDetailEtExport)
{
    const qint64 avecChambre = reserver(true);
    const qint64 entier = reserver(false, "2025-06-01 12:00");
    // A reason with markup, a quote and a semicolon: the detail read further down must give it
    // back character for character.
    reservations.annuler(entier, "Client <b>absent</b> ' ; DROP", 0);
    // Gives the driver a first name, which the list and the export must show after the last name.
    inserer("UPDATE im_chauffeurs SET prenom = 'Awa' WHERE id = :d", {{"d", chauffeur}});

    const Lignes toutes = reservations.lister(std::nullopt);
    ASSERT_EQ(toutes.size(), 2);
    EXPECT_EQ(toutes[0][u"id"], QString::number(entier)) << "newest first";
    EXPECT_EQ(toutes[0][u"dnom"], "Koné Awa");
    EXPECT_EQ(toutes[1][u"chnum"], "7");
    EXPECT_EQ(reservations.lister(QStringLiteral("annulee")).size(), 1);
    EXPECT_EQ(reservations.lister(QString()).size(), 2) << "an empty status lists all";
    // The second argument limits the number of rows.
    EXPECT_EQ(reservations.lister(std::nullopt, 1).size(), 1);

    // Collected: valid paiement, acompte and caution only; refunds and cancelled rows left out.
    factures.encaisserReservation(avecChambre, "especes", std::nullopt, "acompte", 20000);
    factures.encaisserReservation(avecChambre, "carte", "CB-9", "paiement", 5000.5);
    factures.encaisserReservation(avecChambre, "especes", std::nullopt, "remboursement", 3000);
    inserer("INSERT INTO im_paiements (payable_type, payable_id, type, mode, montant, date_paiement, statut) VALUES (:t, :r, 'paiement', "
            "'especes', 99999, NOW(), 'annule')",
            {{"t", typeReservationImmo}, {"r", avecChambre}});
    const qint64 service = inserer("INSERT INTO im_services_additionnels (libelle, prix_defaut, actif) VALUES ('Repas du soir', 2000, 1)");
    reservations.ajouterService(avecChambre, service, 2);
    const DetailReservationImmo d = reservations.chargerDetail(avecChambre);
    // 20 000 + 5 000.5. The refund of 3 000 is not subtracted and the cancelled 99 999 is not
    // added.
    EXPECT_DOUBLE_EQ(d.encaisse, 25000.5);
    // The list of payments is wider than the total: it also holds the refund and the cancelled
    // row.
    EXPECT_EQ(d.paiements.size(), 4);
    ASSERT_EQ(d.services.size(), 1);
    EXPECT_EQ(d.services[0][u"libelle"], "Repas du soir");
    EXPECT_EQ(d.reservation[u"chnum"], "7");
    EXPECT_EQ(reservations.chargerDetail(entier).reservation[u"motif_annulation"], "Client <b>absent</b> ' ; DROP");
    EXPECT_EQ(refus([&] { reservations.chargerDetail(999999); }), "Réservation introuvable.");

    QTemporaryDir dossier;
    // Sends the export to a temporary folder, and the variable is removed right after the call so
    // that later code does not write there. The folder is deleted with `dossier`, so the file is
    // read within this test.
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", dossier.path().toUtf8());
    const QString chemin = reservations.exporter(std::nullopt);
    qunsetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> l = lireLignesTableur(f.readAll(), chemin);
    // The header and the two reservations, in the same order as the list.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], (QStringList{"N° Réservation", "Client", "Bien", "Chambre", "Chauffeur", "Arrivée prévue", "Départ prévu", "Statut",
                                 "Montant total"}));
    // Skips the number and leaves out the total. The room is empty since the whole property was
    // booked.
    EXPECT_EQ(l[1].mid(1, 7), (QStringList{"Séjour Client", texte("SELECT nom FROM im_biens WHERE id = :b", {{"b", b}}), "", "Koné Awa",
                                           "01/06/2025 12:00", "03/06/2025 12:00", "Annulee"}));
    EXPECT_EQ(l[2][3], "7");
    // The stored "en_attente" is made readable: a space for the underscore and a capital first
    // letter.
    EXPECT_EQ(l[2][7], "En attente");

    // The same service object refuses once the session's rights have changed, so the right is
    // checked at the call and not when the service is built. It comes last because everything
    // above needs the wider rights.
    connecterAvec({"immobilier.biens.view"});
    EXPECT_FALSE(refus([&] { reservations.lister(std::nullopt); }).isEmpty());
}

} // namespace
