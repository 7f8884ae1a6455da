// Stays and the real-estate dashboard: pricing a 30-night stay over 1,000
// tariffs, booking among 200,000 reservations, the dashboard over those
// reservations and 65,000 rent instalments, and a 200-driver schedule.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "realestate/services/service_alertes_vehicules.h"
#include "realestate/services/service_indicateurs_immo.h"
#include "realestate/services/service_reservations_immo.h"
#include "realestate/services/service_tarification_immo.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The shared data of the five readings, with the ids they aim at. Many rows are placed by
// arithmetic from the lowest id of a table, so the order of the inserts and consecutive ids are
// part of the design.
struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_sejours_immo"));
    BaseDonnees base;
    qint64 bienPrix = 0;  // the priced property
    qint64 bienResa = 0;  // a property with 100 stays, booked again
    qint64 chauffeur = 0; // a driver with 100 missions
    qint64 client = 0;

    // First column of the first row. The query has to return a row, as first() needs a non-empty
    // result; the COUNT and MIN queries always do.
    qint64 entier(const QString& sql) { return lireEntier(base.requete(sql).first().valeurA(0)); }
    void executer(const QString& sql) { base.executer(sql); }

    Fixture()
    {
        recreerBaseBench(base, p);
        connecterSuperAdmin();
        // Type ids are read by code, so the properties do not depend on the order in which the
        // types were created.
        const qint64 appartement = entier(QStringLiteral("SELECT id FROM im_types_bien WHERE code = 'appartement'"));
        const qint64 typeVehicule = entier(QStringLiteral("SELECT id FROM im_types_bien WHERE code = 'vehicule'"));
        executer(QStringLiteral("INSERT INTO clients (nom) SELECT CONCAT('Client ', seq) FROM seq_1_to_1000"));
        client = entier(QStringLiteral("SELECT MIN(id) FROM clients"));
        // 2,000 properties for stays (the first 400 with five rooms each), 5,000 leased ones, 300 vehicles.
        executer(QStringLiteral("INSERT INTO im_biens (code, nom, type_bien_id, statut, actif) SELECT CONCAT('S', seq), "
                                "CONCAT('Séjour ', seq), %1, 'disponible', 1 FROM seq_1_to_2000").arg(appartement));
        // Inserted after the stay properties, whose ids have to come first: the stays are placed
        // at the lowest property id plus 0 to 1999.
        executer(QStringLiteral("INSERT INTO im_biens (code, nom, type_bien_id, statut, actif) SELECT CONCAT('L', seq), "
                                "CONCAT('Location ', seq), %1, 'occupe', 1 FROM seq_1_to_5000").arg(appartement));
        executer(QStringLiteral("INSERT INTO im_biens (code, nom, type_bien_id, statut, actif) SELECT CONCAT('V', seq), "
                                "CONCAT('Véhicule ', seq), %1, IF(seq % 10 = 0, 'vendu', 'disponible'), 1 FROM seq_1_to_300")
                     .arg(typeVehicule));
        // The bound is exclusive, so the 400 lowest ids get five rooms each, 2,000 in all. Rooms 1
        // to 5 are 'occupee', 'reservee', 'nettoyage', 'libre' and 'occupee' again.
        executer(QStringLiteral("INSERT INTO im_chambres (bien_id, numero, statut, actif) SELECT b.id, s.seq, "
                                "ELT(1 + s.seq % 4, 'libre', 'occupee', 'reservee', 'nettoyage'), 1 FROM im_biens b "
                                "CROSS JOIN seq_1_to_5 s WHERE b.code LIKE 'S%' AND b.id < (SELECT MIN(id) + 400 FROM im_biens)"));
        // Licences expire from tomorrow to 200 days ahead, one driver a day, so a window of n days
        // up to 200 holds n of them. Ten drivers are inactive, and those with an even number are
        // linked to an employee.
        executer(QStringLiteral("INSERT INTO im_chauffeurs (nom, prenom, statut, date_expiration_permis, employe_id) SELECT "
                                "CONCAT('Chauffeur ', LPAD(seq, 3, '0')), 'Yao', IF(seq % 20 = 0, 'inactif', 'disponible'), "
                                "CURDATE() + INTERVAL seq DAY, IF(seq % 2 = 0, seq, NULL) FROM seq_1_to_200"));
        // The first driver receives the stays whose seq is a multiple of 2000, from (seq DIV 10) %
        // 200 = 0. That is one mission a week and 100 in all at full size, which makes him the
        // loaded driver for BM_Reservation.
        chauffeur = entier(QStringLiteral("SELECT MIN(id) FROM im_chauffeurs"));
        // The prefix V keeps this to the vehicles. A third of them get a driver, between the first
        // id and the first plus 199, which covers exactly the 200 drivers.
        executer(QStringLiteral("INSERT INTO im_vehicules (bien_id, immatriculation, marque, chauffeur_attitre_id) SELECT b.id, "
                                "CONCAT('AB-', b.id, '-CI'), 'Tarvel', IF(b.id % 3 = 0, %1 + b.id % 200, NULL) FROM im_biens b "
                                "WHERE b.code LIKE 'V%'").arg(chauffeur));

        // 200,000 stays: 100 a property, a week apart, from 500 days ago; one in ten with a driver.
        executer(QStringLiteral(
            "INSERT INTO im_reservations (numero, client_id, bien_id, chauffeur_id, date_arrivee_prevue, date_depart_prevue, "
            "statut, montant_sejour, montant_total, created_at) SELECT CONCAT('RES-B-', s.seq), %1 + s.seq % 1000, "
            "(SELECT MIN(id) FROM im_biens) + s.seq % 2000, IF(s.seq % 10 = 0, %2 + (s.seq DIV 10) % 200, NULL), "
            "CURDATE() - INTERVAL 500 DAY + INTERVAL ((s.seq DIV 2000) * 7) DAY + INTERVAL 14 HOUR, "
            "CURDATE() - INTERVAL 497 DAY + INTERVAL ((s.seq DIV 2000) * 7) DAY + INTERVAL 11 HOUR, "
            "ELT(1 + s.seq % 7, 'confirmee', 'checkout', 'annulee', 'en_attente', 'checkin', 'no_show', 'checkout'), "
            "75000, 75000, LEAST(NOW() - INTERVAL 1 DAY, CURDATE() - INTERVAL 510 DAY + INTERVAL ((s.seq DIV 2000) * 7) DAY) "
            "FROM seq_0_to_%3 s").arg(client).arg(chauffeur).arg(tailleBench(199999, 19999)));
        // 5,000 leases of 13 instalments each: 65,000.
        executer(QStringLiteral("INSERT INTO im_locations (numero_contrat, client_id, bien_id, chauffeur_id, date_debut, loyer_mensuel, "
                                "statut) SELECT CONCAT('LOC-', b.id), %1 + b.id % 1000, b.id, IF(b.id % 50 = 0, %2 + b.id % 200, NULL), "
                                "CURDATE() - INTERVAL (b.id % 12) MONTH, 100000, IF(b.id % 9 = 0, 'termine', 'actif') FROM im_biens b "
                                "WHERE b.code LIKE 'L%'").arg(client).arg(chauffeur));
        // Instalment 1 falls on the start date and instalment 13 twelve months later. As leases
        // began 0 to 11 months ago, each one has instalments on both sides of today.
        executer(QStringLiteral("INSERT INTO im_echeances_loyer (location_id, numero_echeance, date_echeance, montant, montant_paye, statut) "
                                "SELECT l.id, s.seq, l.date_debut + INTERVAL (s.seq - 1) MONTH, 100000, IF(s.seq % 5 = 0, 40000, 0), "
                                "ELT(1 + s.seq % 5, 'a_venir', 'payee', 'impayee', 'en_retard', 'partielle') FROM im_locations l "
                                "CROSS JOIN seq_1_to_13 s"));
        // Spread over 400 days, so more than a year back, with 1,200 of the 30,000 cancelled.
        executer(QStringLiteral("INSERT INTO im_factures (numero, type, montant_ttc, statut, date_emission) SELECT CONCAT('F-', seq), "
                                "ELT(1 + seq % 3, 'facture', 'recu', 'quittance'), 50000, IF(seq % 25 = 0, 'annulee', 'emise'), "
                                "CURDATE() - INTERVAL (seq % 400) DAY FROM seq_1_to_30000"));
        executer(QStringLiteral("INSERT INTO im_maintenances (titre, statut) SELECT 'Entretien', ELT(1 + seq % 5, 'demande', 'planifiee', "
                                "'en_cours', 'terminee', 'annulee') FROM seq_1_to_2000"));
        // One sale for each vehicle, dated within the last 60 days, so the rows fall in the
        // current month and in earlier ones. The sales with an id divisible by 4 are cancelled.
        executer(QStringLiteral("INSERT INTO im_ventes_vehicules (vehicule_id, client_id, chauffeur_id, prix_vente, date_vente, "
                                "mode_paiement, statut, cree_par_id) SELECT v.id, %1, %2 + v.id % 200, 5000000, CURDATE() - INTERVAL "
                                "(v.id % 60) DAY, 'especes', IF(v.id % 4 = 0, 'annulee', 'validee'), 1 FROM im_vehicules v")
                     .arg(client).arg(chauffeur));
        // Leave refers to employees by number, and the drivers with an even number up to 200 carry
        // such a link. Driver 2 is therefore away from today + 2 to today + 6, approved because 2
        // % 3 is not 0.
        executer(QStringLiteral("INSERT INTO rh_demandes_conge (employe_id, date_debut, date_fin, statut) SELECT seq, CURDATE() + "
                                "INTERVAL (seq % 20) DAY, CURDATE() + INTERVAL (seq % 20 + 4) DAY, IF(seq % 3 = 0, 'refusee', "
                                "'validee') FROM seq_1_to_400"));

        // 1,000 tariffs: 100 on the priced property (seasons and holidays of several years, the
        // week-end, nights, weeks and months), the others on other properties and categories.
        bienPrix = entier(QStringLiteral("SELECT MIN(id) FROM im_biens"));
        // Types alternate every six rows, and only seasons (7 days) and holidays (1 day) have
        // dates. Row 48 is a season from 2026-03-09 to 2026-03-15 at 14,800, and row 49 a holiday
        // on 2026-03-18, both inside the stay that BM_PrixSejour30Nuits prices. Week and month
        // tariffs cover 7 and 30 units.
        executer(QStringLiteral(
            "INSERT INTO im_tarifs (bien_id, type_tarif, montant, unites_incluses, priorite, date_debut, date_fin, actif) SELECT %1, "
            "ELT(1 + seq % 6, 'saison', 'jour_ferie', 'weekend', 'nuit', 'semaine', 'mois'), 10000 + seq * 100, "
            "ELT(1 + seq % 6, 1, 1, 1, 1, 7, 30), seq % 3, IF(seq % 6 < 2, DATE('2025-01-01') + INTERVAL (seq * 9) DAY, NULL), "
            "IF(seq % 6 < 2, DATE('2025-01-01') + INTERVAL (seq * 9 + IF(seq % 6 = 0, 6, 0)) DAY, NULL), 1 FROM seq_1_to_100")
                     .arg(bienPrix));
        // With bienPrix + 1 as base and an offset never below 0, none of these falls on the priced
        // property, which keeps its 100. Every tenth row, 90 in all, names neither a property nor
        // a category.
        executer(QStringLiteral(
            "INSERT INTO im_tarifs (bien_id, categorie_id, type_tarif, montant, unites_incluses, actif) SELECT IF(seq % 10 = 0, NULL, "
            "%1 + seq % 1999), NULL, ELT(1 + seq % 4, 'nuit', 'weekend', 'semaine', 'saison'), 20000, 1, 1 FROM seq_1_to_900")
                     .arg(bienPrix + 1));
        // Holds the stays with seq % 2000 = 7, namely 7, 2007, 4007 and so on.
        bienResa = bienPrix + 7;
        // Refreshes the optimizer's statistics on the tables just filled, before any reading runs.
        executer(QStringLiteral("ANALYZE TABLE im_reservations, im_tarifs, im_echeances_loyer, im_locations, im_factures"));
        // Counts read back from the tables, so the output shows the volumes really loaded, reduced
        // sizes included.
        std::printf("données : %lld réservations, %lld échéances, %lld tarifs, %lld chauffeurs\n",
                    entier(QStringLiteral("SELECT COUNT(*) FROM im_reservations")),
                    entier(QStringLiteral("SELECT COUNT(*) FROM im_echeances_loyer")),
                    entier(QStringLiteral("SELECT COUNT(*) FROM im_tarifs")), entier(QStringLiteral("SELECT COUNT(*) FROM im_chauffeurs")));
    }
};

Fixture& fixture()
{
    // Built on the first call, which each benchmark makes before its loop, so the loading is not
    // timed.
    static Fixture f;
    return f;
}

void BM_PrixSejour30Nuits(benchmark::State& state)
{
    Fixture& f = fixture();
    ServiceTarificationImmo s(f.base);
    // From 2 March to 1 April is 30 nights. The dates are fixed like those of the tariffs, so the
    // price does not depend on the day of the run.
    const QDateTime arrivee(QDate(2026, 3, 2), QTime(14, 0)), depart(QDate(2026, 4, 1), QTime(12, 0));
    double prix = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(prix = s.prixSejour(arrivee, depart, PorteeTarif{.bienId = f.bienPrix}, 15000.0, false));
    // Printed beside the time: a price that changes between two runs points to a change in the
    // calculation and not only in its speed.
    state.counters["prix"] = prix;
}
BENCHMARK(BM_PrixSejour30Nuits)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(50));

void BM_Reservation(benchmark::State& state)
{
    Fixture& f = fixture();
    ServiceReservationsImmo s(f.base);
    // The generated stays end by 196 days from now, so from day 900 the property and the driver
    // are free of them.
    const QDate debut = QDate::currentDate().addDays(900);
    int k = 0;
    for (auto _ : state) {
        // Three days between arrivals for stays of two nights: days 900 to 902, then 903 to 905.
        // No booking of the loop meets another, so each can be accepted.
        const QDate a = debut.addDays(3 * k++);
        // The property and the driver both have a long list of earlier stays. Designated
        // initialisers have to follow the order in which the fields are declared.
        SaisieReservationImmo saisie{.clientId = f.client,
                                     .bienId = f.bienResa,
                                     .arrivee = a.toString(Qt::ISODate) + QStringLiteral(" 14:00"),
                                     .depart = a.addDays(2).toString(Qt::ISODate) + QStringLiteral(" 12:00"),
                                     .chauffeurId = f.chauffeur,
                                     .canal = QStringLiteral("interne"),
                                     .personnes = 2};
        // The bookings are not removed, so the table grows by one row a pass and the readings that
        // follow see them.
        benchmark::DoNotOptimize(s.creer(saisie));
    }
}
BENCHMARK(BM_Reservation)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(30));

void BM_TableauBordImmo(benchmark::State& state)
{
    Fixture& f = fixture();
    ServiceIndicateursImmo s(f.base);
    ServiceAlertesVehicules alertes(f.base);
    // Declared outside the loop so that the last result can feed the counters below.
    IndicateursImmo i;
    for (auto _ : state)
        benchmark::DoNotOptimize(i = s.indicateursImmo(alertes));
    // These figures are read after the loop and show that the dashboard worked on real stays, not
    // on an empty period.
    state.counters["occupation_prevue"] = i.occupationPrevue;
    state.counters["sejours_en_cours"] = i.sejoursEnCours;
}
BENCHMARK(BM_TableauBordImmo)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(10));

void BM_PlanningChauffeurs(benchmark::State& state)
{
    Fixture& f = fixture();
    ServiceIndicateursImmo s(f.base);
    QList<PlanningChauffeur> p;
    for (auto _ : state)
        benchmark::DoNotOptimize(p = s.planningChauffeurs(QDate::currentDate()));
    // The number of drivers in the schedule, to set beside the time. A counter holds a double,
    // hence the conversion.
    state.counters["chauffeurs"] = double(p.size());
}
BENCHMARK(BM_PlanningChauffeurs)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(10));

void BM_CalendrierOccupation(benchmark::State& state)
{
    Fixture& f = fixture();
    ServiceIndicateursImmo s(f.base);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.calendrierOccupation(QDate::currentDate()));
}
// This reading has no line in the target table of main, so it has a time but no target there.
BENCHMARK(BM_CalendrierOccupation)->Unit(benchmark::kMillisecond)->Iterations(iterationsBench(5));

} // namespace

int main(int argc, char** argv)
{
    // Created before the runs, and so before the fixture, which the first benchmark builds.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Targets in milliseconds, under the names of the benchmark functions, which have to be kept
    // the same in both places.
    RapportCibles rapport({{"BM_PrixSejour30Nuits", "Prix d'un séjour de 30 nuits sur 1 000 tarifs", 5},
                           {"BM_Reservation", "Réservation parmi 200 000", 10},
                           {"BM_TableauBordImmo", "Tableau de bord (200 000 réservations, 65 000 échéances)", 300},
                           {"BM_PlanningChauffeurs", "Planning de 200 chauffeurs", 300}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    // Read after the runs, once the report has received their times.
    return rapport.codeSortie();
}
