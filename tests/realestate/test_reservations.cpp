/*
 * Exercises the booking service on a database: input rules, availability, numbering, promo codes,
 * rights, and races between workstations. The fixture prepares a client, a property at 10000 a
 * night and a free room, and the tests start from a valid two-night request and change what the
 * case needs. Stays on a room and on the whole property compete for the same dates, so cases that
 * must not disturb each other use separate periods. The deletion races read from the tables which
 * side won, then require the other side's refusal.
 */
#include "realestate/base_immo_test.h"
#include "realestate/services/service_biens_immo.h"
#include "realestate/services/service_exploitation_immo.h"
#include "realestate/services/service_reservations_immo.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

namespace {

class ReservationsTest : public BaseImmoTest {
protected:
    void SetUp() override
    {
        BaseImmoTest::SetUp();
        connecterAvec(droitsImmo + QStringList{"immobilier.reservations.manage"});
        // Emptied so that promo code uses and booking numbers start from a known state; the
        // numbering test expects its first booking to get 0001.
        for (const char* t : {"im_codes_promo", "im_compteurs_reservations", "im_clients_profils"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        c = client();
        b = bien("H1");
        // One unit is one night, so the default stay of two nights costs 20000, the base of the
        // amounts expected below.
        inserer("INSERT INTO im_tarifs (bien_id, type_tarif, montant, unites_incluses, actif) VALUES (:b, 'nuit', 10000, 1, 1)", {{"b", b}});
        chambre = inserer("INSERT INTO im_chambres (bien_id, numero, statut) VALUES (:b, '101', 'libre')", {{"b", b}});
    }
    // Valid input for two nights, noon to noon. With ch left empty the stay takes the whole
    // property instead of a room, which changes both what it conflicts with and the refusal text.
    SaisieReservationImmo saisie(const QString& arrivee = "2025-05-01 12:00", const QString& depart = "2025-05-03 12:00",
                             std::optional<qint64> ch = std::nullopt)
    {
        return SaisieReservationImmo{.clientId = c, .bienId = b, .arrivee = arrivee, .depart = depart, .chambreId = ch,
                                 .canal = "interne", .personnes = 1};
    }
    ServiceReservationsImmo service{base()};
    qint64 c = 0, b = 0, chambre = 0;
};

TEST_F(ReservationsTest, DatesEtControles)
{
    // A bare date means midnight, T and a space both introduce the time, and outer spaces are
    // dropped. An impossible day, hour 24 or a day-first date gives an empty optional, turned into
    // an empty string here for the comparison.
    for (const auto& [texte, attendu] : QList<QPair<QString, QString>>{{"2025-05-01", "2025-05-01 00:00:00"},
                                                                      {"2025-05-01T10:30", "2025-05-01 10:30:00"},
                                                                      {" 2025-05-01 10:30 ", "2025-05-01 10:30:00"},
                                                                      {"2025-02-30 10:00", ""},
                                                                      {"2025-05-01 24:00", ""},
                                                                      {"01/05/2025", ""}}) {
        const auto m = lireDateHeureSaisie(texte);
        EXPECT_EQ(m ? formaterDateHeureSql(*m) : QString(), attendu) << texte.toStdString();
    }
    // Applies one change to a valid booking and returns the refusal, or an empty text when the
    // booking goes through. The call really books, so a case that succeeds leaves a row behind.
    auto avec = [&](auto change) {
        SaisieReservationImmo s = saisie();
        change(s);
        return refus([&] { service.creer(s); });
    };
    EXPECT_EQ(avec([](auto& s) { s.clientId.reset(); }), "Le client est requis.");
    EXPECT_EQ(avec([](auto& s) { s.canal = "Interne"; }), "Le canal est invalide.");
    EXPECT_EQ(avec([](auto& s) { s.personnes = 0; }), "Le nombre de personnes doit être au moins 1.");
    EXPECT_EQ(avec([](auto& s) { s.depot = -1; }), "Le dépôt de garantie ne peut pas être négatif.");
    EXPECT_EQ(avec([](auto& s) { s.depart = s.arrivee; }), "La date de départ doit être postérieure à la date d'arrivée.");
    EXPECT_EQ(avec([&](auto& s) { s.bienId = b + 999; }), "Bien introuvable.");
    base().executer("UPDATE im_biens SET statut = 'vendu' WHERE id = :b", {{"b", b}});
    EXPECT_EQ(avec([](auto&) {}), "Ce bien n'est plus disponible (statut : vendu).");
    // Put back to disponible, or the driver cases below would stop at the property's status.
    base().executer("UPDATE im_biens SET statut = 'disponible' WHERE id = :b", {{"b", b}});
    const qint64 expire = inserer("INSERT INTO im_chauffeurs (nom, statut, date_expiration_permis) VALUES ('K', 'disponible', CURDATE() - "
                                  "INTERVAL 1 DAY)");
    // A licence that expires today is still accepted, and so is a driver out on a mission; a
    // licence that ran out yesterday is not.
    const qint64 valide = inserer("INSERT INTO im_chauffeurs (nom, statut, date_expiration_permis) VALUES ('L', 'en_mission', CURDATE())");
    EXPECT_EQ(avec([&](auto& s) { s.chauffeurId = expire; }), "Ce chauffeur n'est pas assignable (statut indisponible/inactif ou permis expiré).");
    EXPECT_EQ(avec([&](auto& s) { s.chauffeurId = valide; }), "");
    // The single row comes from the driver case just above: none of the refused calls left a
    // booking behind.
    EXPECT_EQ(compter("im_reservations"), 1);
    connecterAvec({"immobilier.reservations.view"});
    EXPECT_EQ(avec([](auto&) {}), refusDroit);
    // The new reservation form's choices and the offered services too, as their buttons are.
    for (const auto& lire : std::initializer_list<std::function<void()>>{
             [&] { service.optionsClients(); }, [&] { service.optionsBiens(); }, [&] { service.optionsChambresLibres(); },
             [&] { service.optionsChauffeursDisponibles(); }, [&] { service.optionsCodesPromo(); },
             [&] { service.listerServicesAdditionnels(); }})
        EXPECT_EQ(refus(lire), refusDroit);
}

TEST_F(ReservationsTest, DisponibiliteNumerosEtCodes)
{
    const QString jour = texte("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')");
    EXPECT_EQ(service.creer(saisie("2025-05-01 12:00", "2025-05-03 12:00", chambre)), "RES-" + jour + "-0001");
    EXPECT_EQ(texte("SELECT CONCAT(statut, ' ', montant_total) FROM im_reservations"), "en_attente 20000.00");
    EXPECT_EQ(texte("SELECT statut FROM im_chambres WHERE id = :c", {{"c", chambre}}), "reservee");
    // 12:00 to 12:00 is free; an overlap is not.
    EXPECT_EQ(refus([&] { service.creer(saisie("2025-05-02 12:00", "2025-05-04 12:00", chambre)); }),
              "Cette chambre n'est pas disponible sur la période demandée.");
    service.creer(saisie("2025-05-03 12:00", "2025-05-04 12:00", chambre));
    // The whole property and its rooms exclude each other, both ways.
    EXPECT_EQ(refus([&] { service.creer(saisie("2025-05-02 00:00", "2025-05-02 10:00")); }),
              "Ce bien (véhicule) n'est pas disponible sur la période demandée.");
    // The third booking to go through, so it holds number 0003, which is renamed further down; the
    // refused ones used up no number. The status checks below find it again by its arrival date.
    service.creer(saisie("2025-06-01 12:00", "2025-06-02 12:00"));
    EXPECT_EQ(refus([&] { service.creer(saisie("2025-06-01 18:00", "2025-06-03 12:00", chambre)); }),
              "Cette chambre n'est pas disponible sur la période demandée.");
    // Statuses that free the period, and one that does not.
    for (const char* s : {"annulee", "no_show", "expiree", "checkout"}) {
        base().executer("UPDATE im_reservations SET statut = :s WHERE date_arrivee_prevue = '2025-06-01 12:00:00'", {{"s", s}});
        // The availability check is called directly because a successful creer would itself occupy
        // the period and spoil the next status in the loop.
        EXPECT_TRUE(base().transaction([&](ConnexionTransaction& cx) {
            return ServiceReservationsImmo::estLibreSurPeriode(cx, "bien_id", b, *lireDateHeureSaisie("2025-06-01"), *lireDateHeureSaisie("2025-06-05"));
        })) << s;
    }
    base().executer("UPDATE im_reservations SET statut = 'liste_attente' WHERE date_arrivee_prevue = '2025-06-01 12:00:00'");
    // A stay on the waiting list still occupies its period, unlike the four statuses above.
    EXPECT_FALSE(base().transaction([&](ConnexionTransaction& cx) {
        return ServiceReservationsImmo::estLibreSurPeriode(cx, "bien_id", b, *lireDateHeureSaisie("2025-06-01"), *lireDateHeureSaisie("2025-06-05"));
    }));
    // A leased property takes no stay.
    inserer("INSERT INTO im_locations (numero_contrat, client_id, bien_id, date_debut, date_fin, statut) VALUES ('L-1', :c, :b, "
            "'2025-07-01', '2025-07-31', 'actif')",
            {{"c", c}, {"b", b}});
    EXPECT_EQ(refus([&] { service.creer(saisie("2025-07-10 12:00", "2025-07-12 12:00")); }),
              "Ce bien (véhicule) n'est pas disponible sur la période demandée.");
    // Counter: after three today, 0004; 0005 when 0004 is taken.
    base().executer("DELETE FROM im_compteurs_reservations");
    // With the counter row gone, numbering restarts from today's bookings. Three were made, so the
    // next is 4. Renaming 0003 to 0009 shows that rows are counted: going by the highest number
    // would give 0010.
    base().executer("UPDATE im_reservations SET numero = :n WHERE numero = :o", {{"n", "RES-" + jour + "-0009"}, {"o", "RES-" + jour + "-0003"}});
    // This row holds 0004 but was created two days ago, so it does not raise today's count. The
    // next booking finds 0004 taken and moves on to 0005.
    inserer("INSERT INTO im_reservations (numero, client_id, bien_id, date_arrivee_prevue, date_depart_prevue, statut, created_at) VALUES "
            "(:n, :c, :b, '2020-01-01', '2020-01-02', 'annulee', NOW() - INTERVAL 2 DAY)",
            {{"n", "RES-" + jour + "-0004"}, {"c", c}, {"b", b}});
    EXPECT_EQ(service.creer(saisie("2025-08-01 12:00", "2025-08-02 12:00")), "RES-" + jour + "-0005");

    // Promo codes: 10 % applied and counted; a used-up code neither reduces nor counts.
    const qint64 dix = inserer("INSERT INTO im_codes_promo (code, actif, type_reduction, valeur, usage_max, usage_actuel) VALUES ('DIX', 1, "
                               "'pourcentage', 10, 2, 1)");
    SaisieReservationImmo s = saisie("2025-09-01 12:00", "2025-09-03 12:00");
    s.codePromoId = dix;
    service.creer(s);
    // Two nights at 10000 less 10 % make 18000, and the code's use goes from 1 to 2, its maximum.
    EXPECT_EQ(texte("SELECT montant_total FROM im_reservations WHERE code_promo_id = :p", {{"p", dix}}), "18000.00");
    s.arrivee = "2025-09-05 12:00";
    s.depart = "2025-09-06 12:00";
    service.creer(s);
    // The second booking is accepted and keeps its link to the code, but pays the full 10000 for
    // its one night, and the use count stays at 2.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(montant_total ORDER BY id) FROM im_reservations WHERE code_promo_id = :p", {{"p", dix}}),
              "18000.00,10000.00");
    EXPECT_EQ(texte("SELECT usage_actuel FROM im_codes_promo"), "2");
}

TEST_F(ReservationsTest, Courses)
{
    // One room from two workstations; then the last use of a code.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
        ServiceReservationsImmo(bd).creer(saisie("2025-05-01 12:00", "2025-05-03 12:00", chambre));
        return QString();
    });
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Cette chambre n'est pas disponible sur la période demandée."}));
    const qint64 code = inserer("INSERT INTO im_codes_promo (code, actif, type_reduction, valeur, usage_max, usage_actuel) VALUES ('UN', 1, "
                                "'montant', 1000, 1, 0)");
    // Eight workstations book eight properties with it at once.
    QList<qint64> biens;
    // Separate properties, each with its own tariff, keep availability from refusing anyone, so
    // the workstations compete for the code and not for a period.
    for (int i = 0; i < 8; ++i) {
        biens << bien(QStringLiteral("H%1").arg(i + 2));
        inserer("INSERT INTO im_tarifs (bien_id, type_tarif, montant, unites_incluses, actif) VALUES (:b, 'nuit', 10000, 1, 1)", {{"b", biens.last()}});
    }
    r = course(8, [&](BaseDonnees& bd, int i) {
        SaisieReservationImmo s = saisie("2025-05-01 12:00", "2025-05-02 12:00");
        s.bienId = biens.at(i);
        s.codePromoId = code;
        ServiceReservationsImmo(bd).creer(s);
    });
    // The others read the code behind the first's guard, used up: their stays are booked without the reduction.
    EXPECT_EQ(r, QStringList(8, QString()));
    // One night each: 10000 - 1000 = 9000 for the booking that got the single use, full price for
    // the other seven. Sorting by amount makes the list independent of who came first.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(montant_total ORDER BY montant_total) FROM im_reservations WHERE code_promo_id = :p", {{"p", code}}),
              "9000.00,10000.00,10000.00,10000.00,10000.00,10000.00,10000.00,10000.00");
    EXPECT_EQ(texte("SELECT usage_actuel FROM im_codes_promo WHERE id = :i", {{"i", code}}), "1");
}

// A customer deleted while a stay is booked for him: the booking or the deletion is refused, never a booking naming
// a customer who is gone.
TEST_F(ReservationsTest, ClientSupprimePendantLaReservation)
{
    for (int tour = 0; tour < 6; ++tour) {
        const qint64 k = client(QStringLiteral("Hôte %1").arg(tour));
        // Index 0 deletes and index 1 books; r keeps the messages in that order, which the last
        // check of the round relies on.
        const QStringList r = course(2, [&](BaseDonnees& bd, int i) {
            if (i == 0) {
                transactionRejouable(bd, [&](ConnexionTransaction& cx) {
                    // The callback learns what still refers to the client, and throwing from it
                    // abandons the deletion, so a booking recorded first ends in the refusal
                    // "Client lié."
                    supprimerReference(cx, QStringLiteral("clients"), k, QStringLiteral("Client introuvable."),
                                       [](const Ligne&, const Dependances& d) {
                                           if (d.restants() > 0)
                                               throw ErreurMetier(QStringLiteral("Client lié."));
                                       });
                });
                return;
            }
            // Round n books from June 1 + 2n to 2 + 2n, that is 01-02 up to 11-12, so a stay kept
            // from one round never blocks the next on the same property. Width 2 with zero fill
            // keeps the day in two digits.
            SaisieReservationImmo s = saisie(QStringLiteral("2025-06-%1 12:00").arg(1 + 2 * tour, 2, 10, QLatin1Char('0')),
                                             QStringLiteral("2025-06-%1 12:00").arg(2 + 2 * tour, 2, 10, QLatin1Char('0')));
            s.clientId = k;
            ServiceReservationsImmo(bd).creer(s);
        });
        // Either side may win, so the table decides what to expect: client gone means no booking
        // and index 1 refused; client kept means one booking and index 0 refused.
        const bool supprime = texte("SELECT COUNT(*) FROM clients WHERE id = :c", {{"c", k}}) == "0";
        EXPECT_EQ(texte("SELECT COUNT(*) FROM im_reservations WHERE client_id = :c", {{"c", k}}), supprime ? "0" : "1")
            << "tour " << tour << " : " << r.join(u'|').toStdString();
        EXPECT_EQ(r.at(supprime ? 1 : 0), supprime ? QStringLiteral("Client introuvable.") : QStringLiteral("Client lié."))
            << "tour " << tour;
    }
}

// A room or a driver deleted while a stay is booked with it: the booking or the deletion is refused, never a booking
// naming a room or a driver that is gone.
TEST_F(ReservationsTest, ChambreOuChauffeurSupprimePendantLaReservation)
{
    // The deletions run under the same user, so the right to delete is added; the refusals must
    // come from the race, not from missing rights.
    connecterAvec(droitsImmo + QStringList{"immobilier.reservations.manage", "immobilier.biens.supprimer"});
    for (int tour = 0; tour < 6; ++tour) {
        const bool parChambre = tour % 2 == 0;
        const qint64 id = parChambre ? inserer("INSERT INTO im_chambres (bien_id, numero, statut) VALUES (:b, :n, 'libre')",
                                               {{"b", b}, {"n", QStringLiteral("2%1").arg(tour)}})
                                     : inserer("INSERT INTO im_chauffeurs (nom, statut) VALUES ('Koné', 'disponible')");
        const QStringList r = course(2, [&](BaseDonnees& bd, int i) {
            if (i == 0) {
                if (parChambre)
                    ServiceBiensImmo(bd).supprimerChambre(id);
                else
                    ServiceExploitationImmo(bd).supprimerChauffeur(id);
                return;
            }
            // Dates are spaced by round here too, because driver rounds book the whole property
            // and would collide with a room stay kept from an earlier round.
            SaisieReservationImmo s = saisie(QStringLiteral("2025-07-%1 12:00").arg(1 + 2 * tour, 2, 10, QLatin1Char('0')),
                                             QStringLiteral("2025-07-%1 12:00").arg(2 + 2 * tour, 2, 10, QLatin1Char('0')));
            if (parChambre)
                s.chambreId = id;
            else
                s.chauffeurId = id;
            ServiceReservationsImmo(bd).creer(s);
        });
        const QString table = parChambre ? QStringLiteral("im_chambres") : QStringLiteral("im_chauffeurs");
        const QString colonne = parChambre ? QStringLiteral("chambre_id") : QStringLiteral("chauffeur_id");
        const bool supprime = texte(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = :i").arg(table), {{"i", id}}) == "0";
        EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM im_reservations WHERE %1 = :i").arg(colonne), {{"i", id}}), supprime ? "0" : "1")
            << "tour " << tour << " : " << r.join(u'|').toStdString();
        // The expected text depends on who came second: a late deletion reports the existing
        // booking, while a late booking finds its room or driver missing.
        const QString refusSuppression = parChambre ? QStringLiteral("Cette chambre a des réservations et ne peut pas être supprimée.")
                                                    : QStringLiteral("Ce chauffeur a un historique ou est attitré à un véhicule, il ne peut "
                                                                     "pas être supprimé. Passez-le en \"inactif\" à la place.");
        const QString refusReservation = parChambre ? QStringLiteral("Chambre introuvable.") : QStringLiteral("Chauffeur introuvable.");
        EXPECT_EQ(r.at(supprime ? 1 : 0), supprime ? refusReservation : refusSuppression) << "tour " << tour;
    }
}

} // namespace
