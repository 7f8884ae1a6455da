/*
 * Checks the records kept for a vehicle, from purchases and fill-ups to incidents and test drives,
 * first through the service and then through the detail dialog and the vehicle list. The fixture
 * empties the record tables and creates one vehicle at 10000 km for each test. A refused call is
 * turned into its message, and an empty string means it went through, so many tests are tables of
 * input and expected message, followed by SQL that reads what was stored. Fill-ups reach beyond
 * their own row, as they can raise the vehicle's mileage. The widget tests count load signals,
 * because loading is asynchronous.
 */
#include "realestate/base_immo_test.h"
#include "realestate/outils_ecrans_test.h"
#include "realestate/ecrans/dialogue_fiche_vehicule.h"
#include "realestate/ecrans/ecran_vehicules.h"
#include "realestate/services/service_alertes_vehicules.h"

#include "core/valeurs/contexte_devises.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/style_application.h"
#include "support/montants_hostiles.h"

#include <QTest>

namespace {

// Used three times: to empty the tables before a test, to prove that refused amounts wrote
// nothing, and to check that deleting a vehicle takes its records along. A new kind of record has
// to be added here to be covered by all three.
const QStringList tablesFiches{"im_achats_vehicules",  "im_assurances_vehicule", "im_visites_techniques",
                               "im_pleins_carburant", "im_incidents_vehicule",  "im_essais_vehicule"};

class FichesVehiculesTest : public BaseImmoTest {
public:
    static void SetUpTestSuite()
    {
        // This function hides the base's one, so without the call the base's suite set-up would
        // not run.
        BaseImmoTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    void SetUp() override
    {
        // Emptied ahead of the base set-up, so that it starts with no record still pointing to the
        // previous test's vehicle.
        for (const QString& t : tablesFiches)
            base().executer(QStringLiteral("DELETE FROM %1").arg(t));
        BaseImmoTest::SetUp();
        base().executer("DELETE FROM fournisseurs");
        connecterAvec(droitsImmo + QStringList{"immobilier.vehicules.view"});
        inserer("INSERT INTO im_marques_vehicule (libelle, actif) VALUES ('Tarvel', 1)");
        // The mileage of 10000 is the reference for the tests below: a fill-up above it raises the
        // vehicle's mileage, one below it does not.
        vehicule = service.creerVehicule({{"immatriculation", "AB-123-CI"}, {"marque", "Tarvel"}, {"modele", "Koro"}, {"kilometrage", "10000"},
                                          {"carburant", "diesel"}, {"transmission", "manuelle"}, {"couleur", "Gris"}});
    }
    // Read from the database at each call, so it shows what the service really stored.
    qint64 kilometrage() const
    {
        return lireEntier(texte("SELECT kilometrage FROM im_vehicules WHERE id = :v", {{"v", vehicule}}));
    }
    // Returns the refusal message, or an empty string when the fill-up was recorded. The defaults
    // are valid, so a test spells out just the values it is about.
    QString plein(qint64 km, double litres, double prix = 30000, const QString& date = "2025-03-01", const QString& station = {})
    {
        return refus([&] { service.enregistrerPlein(vehicule, std::nullopt, date, km, litres, prix, station); });
    }

    // Built with the fixture object, before SetUp runs, so base() must already be usable once
    // SetUpTestSuite is done.
    ServiceAlertesVehicules service{base()};
    qint64 vehicule = 0;
};

// The average needs two different mileages and is empty otherwise. It takes the ten highest
// fill-ups, adds up their litres except those of the lowest one, and divides by the distance
// between the lowest and the highest: the fuel bought at the first stop was not burnt over that
// distance.
TEST_F(FichesVehiculesTest, ConsommationSurLesDixPleinsLesPlusHauts)
{
    EXPECT_FALSE(service.consommationMoyenne(vehicule));
    ASSERT_EQ(plein(10000, 40), "");
    EXPECT_FALSE(service.consommationMoyenne(vehicule)) << "one fill-up measures no distance";
    ASSERT_EQ(plein(10000, 20), "");
    EXPECT_FALSE(service.consommationMoyenne(vehicule)) << "fill-ups at the same mileage measure no distance";
    base().executer("DELETE FROM im_pleins_carburant");

    // Typed out of order: the lowest mileage's fuel is left out, whatever the insert order.
    ASSERT_EQ(plein(11000, 30), "");
    ASSERT_EQ(plein(10000, 40), "");
    ASSERT_EQ(plein(10500, 35), "");
    // 30 + 35 = 65 litres over 11000 - 10000 = 1000 km, so 6.5 litres per 100 km. Counting the 40
    // litres of the lowest fill-up would give 10.5.
    EXPECT_EQ(service.consommationMoyenne(vehicule), 6.5);

    // Twelve fill-ups: the two lowest (200 litres each) would change the figure if they counted.
    base().executer("DELETE FROM im_pleins_carburant");
    ASSERT_EQ(plein(1000, 200), "");
    ASSERT_EQ(plein(2000, 200), "");
    // Ten fill-ups from 20000 to 22700 km. The first, with 99 litres, is the lowest of the ten
    // kept, so it sets the starting mileage and its fuel is left out.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(plein(20000 + i * 300, i == 0 ? 99 : 21.5), "");
    // 9 × 21.5 litres over 2 700 km.
    EXPECT_EQ(service.consommationMoyenne(vehicule), 7.17);
    EXPECT_EQ(kilometrage(), 22700);
}

// Covers the input rules of a fill-up and its effect on the vehicle's mileage, which goes up with
// a higher reading and is never lowered by a smaller one.
TEST_F(FichesVehiculesTest, PleinsEtKilometrage)
{
    struct Cas {
        QString date;
        qint64 km;
        double litres, prix;
        QString refus;
    };
    // The first case is the one accepted, at the edge of several rules: blanks around the date,
    // the smallest quantity and a price of zero. The others each break one rule. 2147483648 is one
    // more than a signed 32-bit integer can hold, and 0.009 must be refused even though it would
    // round to 0.01 at two decimals.
    const QList<Cas> cas{
        {" 2025-03-01 ", 12000, 0.01, 0, ""},
        {"2025-02-30", 12000, 10, 1, "La date du plein est invalide (AAAA-MM-JJ)."},
        {"01/03/2025", 12000, 10, 1, "La date du plein est invalide (AAAA-MM-JJ)."},
        {"", 12000, 10, 1, "La date du plein est invalide (AAAA-MM-JJ)."},
        {"2025-03-01", -1, 10, 1, "Le kilométrage ne peut pas être négatif."},
        {"2025-03-01", 2147483648LL, 10, 1, "Le kilométrage est invalide."},
        {"2025-03-01", 12000, 0, 1, "La quantité doit être supérieure ou égale à 0,01 litre."},
        {"2025-03-01", 12000, 0.009, 1, "La quantité doit être supérieure ou égale à 0,01 litre."},
        {"2025-03-01", 12000, -1, 1, "La quantité doit être supérieure ou égale à 0,01 litre."},
        {"2025-03-01", 12000, 10, -1, "Le prix ne peut pas être négatif."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(plein(c.km, c.litres, c.prix, c.date), c.refus) << c.date.toStdString() << " " << c.km << " " << c.litres;
    // One row for ten cases: the refused ones left nothing behind, so the next query can read the
    // table without a WHERE.
    EXPECT_EQ(compter("im_pleins_carburant"), 1);
    // CONCAT_WS skips NULL arguments, so COALESCE spells the missing station out. It also shows
    // that an empty station is stored as NULL, not as an empty string.
    EXPECT_EQ(texte("SELECT CONCAT_WS('|', date_plein, kilometrage, quantite_litres, prix, COALESCE(station, 'NULL')) FROM im_pleins_carburant"),
              "2025-03-01|12000|0.01|0.00|NULL");
    EXPECT_EQ(kilometrage(), 12000) << "a higher fill-up raises the mileage";
    // Below the vehicle's mileage: stored, the mileage kept.
    EXPECT_EQ(plein(11000, 20), "");
    EXPECT_EQ(compter("im_pleins_carburant"), 2);
    EXPECT_EQ(kilometrage(), 12000);
    EXPECT_EQ(refus([&] { service.enregistrerPlein(vehicule + 1000, std::nullopt, "2025-03-01", 1, 1, 1, ""); }), "Véhicule introuvable.");
}

// Every amount of a vehicle's records is bounded by its column before anything is written.
TEST_F(FichesVehiculesTest, MontantsHorsBornes)
{
    // Inserted without a repair cost, so that the closing case below has a real incident to act on
    // and any cost written to it would show.
    const qint64 incident = inserer(QStringLiteral("INSERT INTO im_incidents_vehicule (vehicule_id, date_incident, description, statut) "
                                                   "VALUES (%1, NOW(), 'Rayure', 'declare')").arg(vehicule));
    // Row counts alone would miss the closing of an incident, which updates a row and adds none,
    // so its repair cost is appended. Before the cases run the result is "0/0/0/0/1/0/-": one
    // incident, with no cost.
    auto empreinte = [&] {
        QStringList n;
        for (const QString& t : tablesFiches)
            n << QString::number(compter(t));
        return n.join(u'/') + u'/' + texte("SELECT COALESCE(cout_reparation, '-') FROM im_incidents_vehicule");
    };
    const QString avant = empreinte();
    struct Cas { const char* libelle; std::function<void(double)> action; };
    // Each action feeds the tested value into a single amount and keeps the other arguments valid,
    // so a refusal can come from that amount alone. The label is the name the message must give
    // it; two actions share one because declaring and closing an incident both take a repair cost.
    const Cas cas[] = {
        {"Le prix d'achat", [&](double v) { service.enregistrerAchat(vehicule, std::nullopt, v, "2025-01-10", {}, {}); }},
        {"Le montant", [&](double v) { service.ajouterAssurance(vehicule, "Sunu", "P1", "2025-01-01", "2025-12-31", v, "", std::nullopt); }},
        {"La franchise", [&](double v) { service.ajouterAssurance(vehicule, "Sunu", "P1", "2025-01-01", "2025-12-31", 1000, "", v); }},
        {"Le coût", [&](double v) { service.ajouterVisiteTechnique(vehicule, "2025-01-01", "2026-01-01", "", "favorable", v, ""); }},
        {"La quantité", [&](double v) { service.enregistrerPlein(vehicule, std::nullopt, "2025-03-01", 12000, v, 1000, ""); }},
        {"Le prix", [&](double v) { service.enregistrerPlein(vehicule, std::nullopt, "2025-03-01", 12000, 30, v, ""); }},
        {"Le coût de réparation", [&](double v) { service.declarerIncident(vehicule, std::nullopt, "", "", "Choc", "", v); }},
        {"Le coût de réparation", [&](double v) { service.cloturerIncident(incident, v); }},
    };
    for (const Cas& k : cas)
        for (const MontantHostile& h : montantsHostiles)
            EXPECT_TRUE(estRefusMontant(refus([&] { k.action(h.valeur); }), QString::fromUtf8(k.libelle))) << k.libelle << " " << h.texte;
    // 1e8 is just above 99999999.99, the largest value allowed for a quantity, so it checks the
    // exact wording and the limit it quotes.
    EXPECT_EQ(refus([&] { service.enregistrerPlein(vehicule, std::nullopt, "2025-03-01", 12000, 1e8, 1000, ""); }),
              "La quantité dépasse la valeur maximale autorisée (99999999,99).");
    EXPECT_EQ(empreinte(), avant);
}

TEST_F(FichesVehiculesTest, PleinPendantUneAutreMiseAJourDuKilometrage)
{
    // Another workstation raises the mileage to 13 000 while this one records a
    // fill-up at 12 000: the fill-up reads the committed mileage and keeps it.
    const QString r = refusApresEcritureConcurrente(
        parametresBase(), QStringLiteral("UPDATE im_vehicules SET kilometrage = 13000 WHERE id = %1").arg(vehicule),
        [&](BaseDonnees& bd) { ServiceAlertesVehicules(bd).enregistrerPlein(vehicule, std::nullopt, "2025-03-01", 12000, 30, 1, ""); });
    EXPECT_EQ(r, "");
    // 12000 is above the 10000 the vehicle started with, so a fill-up that compared itself with a
    // mileage read before the other commit would write 12000 over 13000.
    EXPECT_EQ(kilometrage(), 13000);
    EXPECT_EQ(compter("im_pleins_carburant"), 1);
}

// Each kind of record gets a small lambda that fixes the arguments not under test. The refusals
// come first and the accepted call after them, often right on a limit, so that the rows read back
// are known.
TEST_F(FichesVehiculesTest, AchatsAssurancesVisites)
{
    const auto achat = [&](double prix, const QString& date, const QString& facture) {
        return refus([&] { service.enregistrerAchat(vehicule, std::nullopt, prix, date, facture, {}); });
    };
    EXPECT_EQ(achat(-1, "2025-01-10", ""), "Le prix d'achat ne peut pas être négatif.");
    EXPECT_EQ(achat(0, "2025-13-01", ""), "La date d'achat est invalide (AAAA-MM-JJ).");
    EXPECT_EQ(achat(0, "2025-01-10", QString(101, u'F')), "Le numéro de facture est trop long (100 caractères maximum).");
    // Exactly 100 characters pass where 101 were refused just above, and the blanks around the
    // date are dropped.
    EXPECT_EQ(achat(9500000, " 2025-01-10 ", QString(100, u'F')), "");
    const qint64 four = inserer("INSERT INTO fournisseurs (nom) VALUES ('Garage Plateau')");
    EXPECT_EQ(service.enregistrerAchat(vehicule, four, 100, "2025-01-11", "  ", "  notes  "), "Achat enregistré.");
    // The newest row is read, because the call at the length limit has already stored a purchase.
    // A blank invoice number becomes NULL, while the notes are kept without their outer blanks.
    EXPECT_EQ(texte("SELECT CONCAT_WS('|', prix_achat, date_achat, COALESCE(numero_facture_fournisseur, 'NULL'), notes, cree_par_id, "
                    "fournisseur_id) FROM im_achats_vehicules ORDER BY id DESC LIMIT 1"),
              QStringLiteral("100.00|2025-01-11|NULL|notes|7|%1").arg(four));

    // An amount left out is std::nullopt, which is not the same as zero: the one is stored as
    // NULL, the other as 0.00.
    const auto assurance = [&](const QString& c, const QString& p, const QString& d, const QString& f, std::optional<double> m = {},
                               std::optional<double> fr = {}) {
        return refus([&] { service.ajouterAssurance(vehicule, c, p, d, f, m, "", fr); });
    };
    EXPECT_EQ(assurance(" ", "P1", "2025-01-01", "2025-12-31"), "La compagnie est requise (150 caractères maximum).");
    EXPECT_EQ(assurance(QString(151, u'c'), "P1", "2025-01-01", "2025-12-31"), "La compagnie est requise (150 caractères maximum).");
    EXPECT_EQ(assurance("Sunu", QString(101, u'p'), "2025-01-01", "2025-12-31"), "Le numéro de police est requis (100 caractères maximum).");
    // Months and days need two digits; "2025-1-1" is not taken as the first of January.
    EXPECT_EQ(assurance("Sunu", "P1", "2025-1-1", "2025-12-31"), "La date de début est invalide (AAAA-MM-JJ).");
    EXPECT_EQ(assurance("Sunu", "P1", "2025-01-01", ""), "La date de fin est invalide (AAAA-MM-JJ).");
    EXPECT_EQ(assurance("Sunu", "P1", "2025-01-01", "2024-12-31"), "La date de fin doit être postérieure ou égale à la date de début.");
    EXPECT_EQ(assurance("Sunu", "P1", "2025-01-01", "2025-12-31", -1), "Les montants ne peuvent pas être négatifs.");
    EXPECT_EQ(assurance("Sunu", "P1", "2025-01-01", "2025-12-31", {}, -1), "Les montants ne peuvent pas être négatifs.");
    // Amount 0 and no excess: the check below must find 0.00 for the first and NULL for the
    // second, with the blanks around company and policy number gone.
    EXPECT_EQ(assurance(" Sunu ", " P1 ", "2025-01-01", "2025-01-01", 0, {}), "") << "a policy may end on its start date";
    EXPECT_EQ(texte("SELECT CONCAT_WS('|', compagnie, numero_police, montant, COALESCE(franchise, 'NULL'), COALESCE(notes, 'NULL'), "
                    "COALESCE(type_couverture, 'NULL')) FROM im_assurances_vehicule"),
              "Sunu|P1|0.00|NULL|NULL|NULL");

    const auto visite = [&](const QString& d, const QString& e, const QString& r, std::optional<double> cout = {}) {
        return refus([&] { service.ajouterVisiteTechnique(vehicule, d, e, "", r, cout, ""); });
    };
    EXPECT_EQ(visite("2025-02-30", "2026-01-01", "favorable"), "La date de visite est invalide (AAAA-MM-JJ).");
    EXPECT_EQ(visite("2025-02-01", "x", "favorable"), "La date d'expiration est invalide (AAAA-MM-JJ).");
    EXPECT_EQ(visite("2025-02-01", "2025-01-31", "favorable"), "La date d'expiration doit être postérieure ou égale à la date de visite.");
    // The result is matched by its exact code, so a capital letter is enough to refuse it. Outer
    // blanks are forgiven, as " contre_visite " shows below.
    EXPECT_EQ(visite("2025-02-01", "2026-02-01", "Favorable"), "Le résultat est invalide.");
    EXPECT_EQ(visite("2025-02-01", "2026-02-01", "favorable", -0.01), "Le coût ne peut pas être négatif.");
    // An inspection may expire on the day it took place, and its cost may be left out.
    EXPECT_EQ(visite("2025-02-01", "2025-02-01", " contre_visite "), "");
    EXPECT_EQ(texte("SELECT CONCAT_WS('|', resultat, COALESCE(cout, 'NULL'), COALESCE(centre, 'NULL')) FROM im_visites_techniques"),
              "contre_visite|NULL|NULL");
    // The other arguments are valid, so the unknown vehicle is the reason for the refusal.
    EXPECT_EQ(refus([&] { service.ajouterVisiteTechnique(vehicule + 1000, "2025-02-01", "2025-02-01", "", "favorable", {}, ""); }),
              "Véhicule introuvable.");
}

TEST_F(FichesVehiculesTest, IncidentsEtEssaisDatesEntieres)
{
    const qint64 c = client();
    struct Cas {
        QString date, attendu; // attendu: the stored date-time, or the refusal
    };
    // A date may come alone, which means midnight, or with hours and minutes. The whole text has
    // to fit: "2025-03-04 garage" is refused and not cut down to its date. 24:00 and 14:60 are not
    // times of day, and 2025 has no 29 February.
    const QList<Cas> cas{
        {"2025-03-04", "2025-03-04 00:00:00"},
        {" 2025-03-04 14:30 ", "2025-03-04 14:30:00"},
        {"2025-03-04 23:59", "2025-03-04 23:59:00"},
        {"2025-03-04 24:00", ""},
        {"2025-03-04 14:60", ""},
        {"2025-03-04 garage", ""},
        {"2025-03-04 14:30 ; DROP TABLE clients", ""},
        {"2025-02-29", ""},
        {"04/03/2025", ""},
    };
    for (const Cas& x : cas) {
        // The same text goes to an incident and a test drive, since both must read dates alike and
        // differ only in the message.
        const QString ri = refus([&] { service.declarerIncident(vehicule, std::nullopt, x.date, "", "Rayure", "", {}); });
        const QString re = refus([&] { service.creerEssai(vehicule, c, std::nullopt, x.date, {}, ""); });
        if (x.attendu.isEmpty()) {
            EXPECT_EQ(ri, "La date de l'incident est invalide (AAAA-MM-JJ).") << x.date.toStdString();
            EXPECT_EQ(re, "La date de l'essai est invalide (AAAA-MM-JJ).") << x.date.toStdString();
            continue;
        }
        EXPECT_EQ(ri, "");
        EXPECT_EQ(re, "");
        // Each accepted date adds one row to each table, so the highest id belongs to the case
        // being checked.
        EXPECT_EQ(texte("SELECT date_incident FROM im_incidents_vehicule ORDER BY id DESC LIMIT 1"), x.attendu);
        EXPECT_EQ(texte("SELECT date_essai FROM im_essais_vehicule ORDER BY id DESC LIMIT 1"), x.attendu);
    }
    // An empty date is the database's now.
    EXPECT_EQ(service.declarerIncident(vehicule, std::nullopt, "  ", "", "Pare-brise", "", {}), "Incident déclaré.");
    EXPECT_EQ(service.creerEssai(vehicule, c, std::nullopt, "", {}, ""), "Essai créé.");
    // Both sides of the comparison use the database's clock, so the time set on the machine
    // running the test has no influence. The rows left by the loop are dated March 2025 and fall
    // outside the 60 seconds.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_incidents_vehicule WHERE ABS(TIMESTAMPDIFF(SECOND, date_incident, NOW())) < 60"), "1");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_essais_vehicule WHERE ABS(TIMESTAMPDIFF(SECOND, date_essai, NOW())) < 60"), "1");

    EXPECT_EQ(refus([&] { service.declarerIncident(vehicule, std::nullopt, "", "", "  ", "", {}); }), "La description est requise.");
    EXPECT_EQ(refus([&] { service.declarerIncident(vehicule, std::nullopt, "", QString(151, u'l'), "x", "", {}); }),
              "Le lieu est trop long (150 caractères maximum).");
    EXPECT_EQ(refus([&] { service.declarerIncident(vehicule, std::nullopt, "", "", "x", "", -1); }), "Le coût ne peut pas être négatif.");
    EXPECT_EQ(refus([&] { service.creerEssai(vehicule, std::nullopt, std::nullopt, "", {}, ""); }), "Le client est requis.");
    EXPECT_EQ(refus([&] { service.creerEssai(vehicule, c, std::nullopt, "", -1, ""); }), "Le kilométrage de départ ne peut pas être négatif.");
    EXPECT_EQ(refus([&] { service.creerEssai(vehicule, c + 1000, std::nullopt, "", {}, ""); }), "Client introuvable.");
    EXPECT_EQ(refus([&] { service.creerEssai(vehicule + 1000, c, std::nullopt, "", {}, ""); }), "Véhicule introuvable.");
    EXPECT_EQ(kilometrage(), 10000) << "incidents and test drives leave the mileage";
}

// Closing a record must not wipe what was entered when it was opened. A value left out keeps the
// earlier one, and a value given replaces it, zero included.
TEST_F(FichesVehiculesTest, CloturesGardentCoutEtObservations)
{
    const qint64 c = client();
    ASSERT_EQ(service.declarerIncident(vehicule, std::nullopt, "", "", "Choc", "", 75000), "Incident déclaré.");
    ASSERT_EQ(service.declarerIncident(vehicule, std::nullopt, "", "", "Rétro", "", 12000), "Incident déclaré.");
    // The service answers with a message and not with an id, so the rows are found again by their
    // description.
    const qint64 i1 = lireEntier(texte("SELECT id FROM im_incidents_vehicule WHERE description = 'Choc'"));
    const qint64 i2 = lireEntier(texte("SELECT id FROM im_incidents_vehicule WHERE description = 'Rétro'"));
    EXPECT_EQ(refus([&] { service.cloturerIncident(i1, -1); }), "Le coût ne peut pas être négatif.");
    // No cost given: the 75000 declared earlier stays. The next call gives 0, which is a real cost
    // and replaces the 12000.
    EXPECT_EQ(service.cloturerIncident(i1, std::nullopt), "Incident clôturé.");
    EXPECT_EQ(service.cloturerIncident(i2, 0), "Incident clôturé.");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(statut, ' ', cout_reparation) ORDER BY id) FROM im_incidents_vehicule"),
              "cloture 75000.00,cloture 0.00");
    EXPECT_EQ(refus([&] { service.cloturerIncident(i2 + 1000, {}); }), "Incident introuvable.");

    // One test drive has a starting mileage and the other has none. That difference is how the two
    // are told apart below, and it changes the rule for the return mileage.
    ASSERT_EQ(service.creerEssai(vehicule, c, std::nullopt, "", 10000, "Client pressé"), "Essai créé.");
    ASSERT_EQ(service.creerEssai(vehicule, c, std::nullopt, "", {}, ""), "Essai créé.");
    const qint64 e1 = lireEntier(texte("SELECT id FROM im_essais_vehicule WHERE km_depart = 10000"));
    const qint64 e2 = lireEntier(texte("SELECT id FROM im_essais_vehicule WHERE km_depart IS NULL"));
    EXPECT_EQ(refus([&] { service.cloturerEssai(e1, -1, "concluant", ""); }), "Le kilométrage de retour ne peut pas être négatif.");
    EXPECT_EQ(refus([&] { service.cloturerEssai(e1, 10050, "Concluant", ""); }), "Le résultat est invalide.");
    // "en_cours" is refused as a closing result, since a test drive closed with it would still
    // count as open.
    EXPECT_EQ(refus([&] { service.cloturerEssai(e1, 10050, "en_cours", ""); }), "Le résultat est invalide.");
    EXPECT_EQ(refus([&] { service.cloturerEssai(e1, 9999, "concluant", ""); }),
              "Le kilométrage de retour ne peut pas être inférieur au kilométrage de départ.");
    // A return equal to the start is allowed, 9999 against 10000 was not. The blank observations
    // leave "Client pressé" in place.
    EXPECT_EQ(service.cloturerEssai(e1, 10000, " concluant ", "  "), "Essai clôturé.");
    // Without a starting mileage there is nothing to compare with, so even 0 is accepted as the
    // return.
    EXPECT_EQ(service.cloturerEssai(e2, 0, "non_concluant", "Freins mous"), "Essai clôturé.");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT_WS(' ', resultat, km_retour, observations) ORDER BY id SEPARATOR ' / ') FROM im_essais_vehicule"),
              "concluant 10000 Client pressé / non_concluant 0 Freins mous");
    EXPECT_EQ(refus([&] { service.cloturerEssai(e2 + 1000, 1, "concluant", ""); }), "Essai introuvable.");
    EXPECT_EQ(kilometrage(), 10000);
}

// Sends awkward texts through the service and expects them back as typed apart from outer blanks,
// then checks who may read or write the records and that deleting the vehicle removes them.
TEST_F(FichesVehiculesTest, FicheTextesHostilesDroitsEtSuppression)
{
    const qint64 c = client("Brou <b>&amp;</b>");
    // The first name is NULL on purpose: the name built from it must still appear, as "Koné " with
    // its trailing space, in the incidents loaded below.
    const qint64 d = inserer("INSERT INTO im_chauffeurs (nom, prenom, statut) VALUES ('Koné', NULL, 'indisponible')");
    for (const QString& h : textesHostiles()) {
        EXPECT_EQ(service.declarerIncident(vehicule, d, "", h.left(150), h, h, {}), "Incident déclaré.");
        EXPECT_EQ(texte("SELECT description FROM im_incidents_vehicule ORDER BY id DESC LIMIT 1"), h.trimmed());
        // The place holds 150 characters at most, so the text is cut before the call. Blanks left
        // at the end by the cut are trimmed by the service, hence left() first and trimmed()
        // second.
        EXPECT_EQ(texte("SELECT lieu FROM im_incidents_vehicule ORDER BY id DESC LIMIT 1"), h.left(150).trimmed());
        EXPECT_EQ(service.enregistrerPlein(vehicule, d, "2025-03-01", 10000, 5, 1, h), "Plein de carburant enregistré.");
        EXPECT_EQ(texte("SELECT station FROM im_pleins_carburant ORDER BY id DESC LIMIT 1"), h.trimmed());
    }
    ASSERT_EQ(service.creerEssai(vehicule, c, d, "2025-03-02 10:00", 10000, "'; --"), "Essai créé.");
    ASSERT_EQ(service.enregistrerAchat(vehicule, std::nullopt, 1, "2025-01-01", ":n", ""), "Achat enregistré.");
    ASSERT_EQ(service.ajouterAssurance(vehicule, "A", "1", "2025-01-01", "2025-06-30", {}, "", {}), "Assurance enregistrée.");
    ASSERT_EQ(service.ajouterAssurance(vehicule, "B", "2", "2025-01-01", "2025-12-31", {}, "", {}), "Assurance enregistrée.");

    const FicheVehicule f = service.chargerFicheVehicule(vehicule);
    EXPECT_EQ(f.vehicule[u"immatriculation"], "AB-123-CI");
    EXPECT_EQ(f.vehicule[u"bstatut"], "disponible");
    EXPECT_EQ(f.incidents.size(), textesHostiles().size());
    EXPECT_EQ(f.incidents.first()[u"cnom"], "Koné ");
    EXPECT_EQ(f.essais.first()[u"cnom"], "Brou <b>&amp;</b>");
    EXPECT_EQ(f.essais.first()[u"observations"], "'; --");
    // ":n" looks like a named SQL parameter, yet it has to be stored and read back as plain text.
    EXPECT_EQ(f.achats.first()[u"numero_facture_fournisseur"], ":n");
    EXPECT_EQ(f.assurances.first()[u"compagnie"], "B") << "latest end first";
    EXPECT_TRUE(f.ventes.isEmpty());
    // All the fill-ups of this test are at 10000 km, so there is no distance to average over.
    EXPECT_FALSE(f.consommation);

    // Reading needs view or manage; writing manage.
    connecterAvec({"immobilier.vehicules.view"});
    EXPECT_EQ(service.chargerFicheVehicule(vehicule).incidents.size(), f.incidents.size());
    // The calls that create records pass valid arguments, and the closings use id 1 whether or not
    // such a row exists. The expected answer is still the missing right, so it has to be refused
    // before any complaint about the record itself.
    for (const auto& ecrire : QList<std::function<void()>>{
             [&] { service.enregistrerAchat(vehicule, std::nullopt, 1, "2025-01-01", "", ""); },
             [&] { service.ajouterAssurance(vehicule, "A", "1", "2025-01-01", "2025-06-30", {}, "", {}); },
             [&] { service.ajouterVisiteTechnique(vehicule, "2025-01-01", "2025-01-01", "", "favorable", {}, ""); },
             [&] { service.enregistrerPlein(vehicule, std::nullopt, "2025-01-01", 1, 1, 1, ""); },
             [&] { service.declarerIncident(vehicule, std::nullopt, "", "", "x", "", {}); },
             [&] { service.cloturerIncident(1, {}); },
             [&] { service.creerEssai(vehicule, c, std::nullopt, "", {}, ""); },
             [&] { service.cloturerEssai(1, 1, "concluant", ""); },
             // The record forms' choices too, as their buttons are.
             [&] { service.optionsChauffeurs(); }, [&] { service.optionsClients(); }, [&] { service.optionsFournisseurs(); }})
        EXPECT_EQ(refus(ecrire), refusDroit);
    // The right to view properties does not extend to vehicle records.
    connecterAvec({"immobilier.biens.view"});
    EXPECT_EQ(refus([&] { service.chargerFicheVehicule(vehicule); }), refusDroit);

    connecterAvec(droitsImmo);
    EXPECT_EQ(refus([&] { service.chargerFicheVehicule(vehicule + 1000); }), "Véhicule introuvable.");
    // The vehicle's deletion takes every record with it.
    EXPECT_EQ(service.supprimerVehicule(vehicule), "Véhicule supprimé.");
    for (const QString& t : tablesFiches)
        EXPECT_EQ(compter(t), 0) << t.toStdString();
}

// Shows the dialog twice, first with the right to view and then with the right to manage, and in
// the second pass also records a fill-up, meets a refusal and closes a test drive.
TEST_F(FichesVehiculesTest, Dialogue)
{
    const qint64 c = client("Aya Koffi");
    const qint64 d = inserer("INSERT INTO im_chauffeurs (nom, prenom, statut) VALUES ('Koné', 'Ali', 'disponible')");
    base().executer("UPDATE im_vehicules SET chauffeur_attitre_id = :d WHERE id = :v", {{"d", d}, {"v", vehicule}});
    // These fill-ups feed two labels checked below: they raise the mileage to 11000, and (35 + 30)
    // litres over 1000 km give the 6,5 L/100 km.
    ASSERT_EQ(plein(10000, 40), "");
    ASSERT_EQ(plein(10500, 35, 26250.5), "");
    ASSERT_EQ(plein(11000, 30), "");
    ASSERT_EQ(service.declarerIncident(vehicule, d, "2025-03-04 14:30", "Cocody", "Rayure <b>portière</b>", "", 15000), "Incident déclaré.");
    // Recorded second but dated earlier than the first incident, so the order of the lines reveals
    // whether they follow the recording or the date.
    ASSERT_EQ(service.declarerIncident(vehicule, d, "2025-02-01", "", "Pneu crevé", "", {}), "Incident déclaré.");
    service.cloturerIncident(lireEntier(texte("SELECT id FROM im_incidents_vehicule WHERE description = 'Pneu crevé'")), {});
    ASSERT_EQ(service.creerEssai(vehicule, c, std::nullopt, "2025-03-05 09:00", 11000, ""), "Essai créé.");
    ASSERT_EQ(service.ajouterAssurance(vehicule, "Sunu", "POL-7", "2025-01-01", "2025-12-31", 250000, "tous risques", {}),
              "Assurance enregistrée.");
    ASSERT_EQ(service.ajouterVisiteTechnique(vehicule, "2025-01-15", "2026-01-14", "CCTA", "favorable", {}, ""), "Visite technique enregistrée.");

    // The view pass must come first: the manage pass adds a fill-up and closes the test drive,
    // after which the header and lines checked at the top of the loop would no longer match.
    for (const bool gestion : {false, true}) {
        connecterAvec(gestion ? droitsImmo : QStringList{"immobilier.vehicules.view"});
        // The dialog receives the current user when it is built, so connecterAvec has to run
        // before this line.
        DialogueFicheVehicule dialogue(vehicule, service, utilisateurCourant());
        int n = 0;
        // Connected before show(), so that the first load cannot finish unnoticed.
        QObject::connect(&dialogue, &DialogueFicheVehicule::charge, [&] { ++n; });
        EXPECT_TRUE(dialogue.findChildren<QPushButton*>().isEmpty()) << "no buttons while loading";
        dialogue.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
        ASSERT_TRUE(dialogue.fiche());
        EXPECT_EQ(dialogue.windowTitle(), "AB-123-CI — Tarvel Koro");
        // The thousands are separated by a narrow no-break space, U+202F. The escape takes exactly
        // four hexadecimal digits, so the 000 after it stays part of the text.
        EXPECT_EQ(dialogue.findChild<QLabel*>("enteteFiche")->text(), QString("Disponible • 11\u202F000 km • Diesel Manuelle • Gris • chauffeur Koné Ali"));
        EXPECT_EQ(dialogue.findChild<QLabel*>("consommation")->text(), traduire("Consommation moyenne : ") + "6,5 L/100 km");
        QStringList sections;
        for (QLabel* l : dialogue.findChildren<QLabel*>("titreSection"))
            sections << l->text();
        EXPECT_EQ(sections, (QStringList{"Achats", "Ventes", "Assurances", "Visites techniques", "Pleins de carburant", "Incidents", "Essais"}));
        // Incidents newest recorded first.
        EXPECT_EQ(titres(&dialogue), (QStringList{"01/02/2025 00:00 — Pneu crevé", "04/03/2025 14:30 — Rayure <b>portière</b>",
                                                  "05/03/2025 09:00 — Aya Koffi"}));
        QStringList sousTitres;
        for (QLabel* l : dialogue.findChildren<QLabel*>("sousTitreLigne"))
            sousTitres << l->text();
        // The subtitles follow the same order as the titles above: 0 is the closed incident, 1 the
        // open one, 2 the test drive. With no return mileage yet, the line shows a dash.
        EXPECT_EQ(sousTitres.value(2), QString("En cours • 11\u202F000 → — km"));
        EXPECT_EQ(sousTitres.value(0), "Clôturé");
        EXPECT_EQ(sousTitres.value(1), "Déclaré • réparation " + formaterMontant(15000));
        // One "Clôturer" per open incident and test drive, enabled by the right.
        const auto cloturer = dialogue.findChildren<BoutonTexteConfirme*>();
        // Two buttons for three lines: the incident "Pneu crevé" is already closed and offers
        // none.
        ASSERT_EQ(cloturer.size(), 2);
        for (auto* b : cloturer)
            EXPECT_EQ(b->isEnabled(), gestion);
        for (const char* libelle : {"Achat", "Assurance", "Visite technique", "Plein", "Incident", "Essai"}) {
            ASSERT_TRUE(dialogue.boutonAction(libelle)) << libelle;
            EXPECT_EQ(dialogue.boutonAction(libelle)->isEnabled(), gestion) << libelle;
        }
        // Reading the documents and closing the dialog do not depend on the right to manage.
        EXPECT_TRUE(dialogue.boutonAction("Documents")->isEnabled());
        EXPECT_TRUE(dialogue.boutonAction("Fermer")->isEnabled());
        if (!gestion)
            continue;
        capturer(&dialogue, "immo_fiche_vehicule");

        // A fill-up through its form: the detail reloads with it and the raised mileage.
        remplirFormulaire({{"ch", "Koné Ali"}, {"d", "2025-03-06"}, {"k", "11500"}, {"l", "40"}, {"p", "30000"}, {"s", "Total <Riviera>"}});
        dialogue.ajouterPlein();
        // The first load made n equal to 1, so a value above 1 means the reload after the fill-up
        // has ended and fiche() holds the new data.
        ASSERT_TRUE(QTest::qWaitFor([&] { return n > 1; }, 15000));
        EXPECT_EQ(dialogue.fiche()->pleins.size(), 4);
        EXPECT_EQ(dialogue.fiche()->vehicule[u"kilometrage"], "11500");
        EXPECT_EQ(texte("SELECT CONCAT_WS('|', station, chauffeur_id) FROM im_pleins_carburant WHERE kilometrage = 11500"),
                  QStringLiteral("Total <Riviera>|%1").arg(d));

        // A refused fill-up keeps its form open with the message; nothing is written.
        auto vus = std::make_shared<QStringList>();
        remplirFormulaire({{"k", "11600"}, {"l", "0"}, {"p", "1"}});
        auto* t = new QTimer();
        t->setInterval(50);
        // The form is modal, so it is watched from a timer that was started before it opens. Each
        // tick looks for a visible label quoting the 0,01 limit. Once one is found, the timer
        // stops and the form is rejected, which lets the test go on. The timer is removed with
        // deleteLater because it is still inside its own signal.
        QObject::connect(t, &QTimer::timeout, [t, vus] {
            auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!f || f->objectName() != QLatin1String("dialogueFormulaire"))
                return;
            for (QLabel* l : f->findChildren<QLabel*>())
                if (l->isVisible() && l->text().contains("0,01"))
                    *vus << l->text();
            if (vus->isEmpty())
                return;
            t->stop();
            t->deleteLater();
            f->reject();
        });
        t->start();
        dialogue.ajouterPlein();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vus->isEmpty(); }, 15000));
        EXPECT_EQ(vus->first(), traduire("La quantité doit être supérieure ou égale à 0,01 litre."));
        // Still the three prepared fill-ups and the one accepted above.
        EXPECT_EQ(compter("im_pleins_carburant"), 4);

        // Closing the test drive from its line.
        remplirFormulaire({{"k", "11040"}, {"o", "Bon ressenti"}});
        dialogue.cloturerEssai(lireEntier(dialogue.fiche()->essais.first()[u"id"]));
        const int avant = n;
        ASSERT_TRUE(QTest::qWaitFor([&] { return n > avant; }, 15000));
        EXPECT_EQ(dialogue.fiche()->essais.first()[u"resultat"], "concluant");
        // The test drive's button is gone, and the one left belongs to the incident that is still
        // open.
        EXPECT_EQ(dialogue.findChildren<BoutonTexteConfirme*>().size(), 1);
    }
}

// Follows a click on the list to the detail and back, then opens the detail of a vehicle that does
// not exist.
TEST_F(FichesVehiculesTest, UnTapSurLaListeOuvreLaFiche)
{
    EcranVehicules e(nullptr, base());
    int n = 0;
    QObject::connect(&e, &EcranVehicules::charge, [&] { ++n; });
    e.resize(900, 400);
    e.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
    QString titre;
    auto* t = new QTimer();
    t->setInterval(20);
    // The click below opens a modal dialog and returns after it is closed, so the dialog has to be
    // handled from a timer already running. The handler waits until the record is loaded, since
    // the title is what the test compares, and reads it before pressing "Fermer".
    QObject::connect(t, &QTimer::timeout, [t, &titre] {
        auto* d = qobject_cast<DialogueFicheVehicule*>(QApplication::activeModalWidget());
        if (!d || !d->fiche())
            return;
        t->stop();
        t->deleteLater();
        titre = d->windowTitle();
        d->boutonAction("Fermer")->click();
    });
    t->start();
    auto* ligne = e.findChild<QLabel*>("titreLigne");
    ASSERT_TRUE(ligne);
    QTest::mouseClick(ligne, Qt::LeftButton);
    EXPECT_EQ(titre, "AB-123-CI — Tarvel Koro");
    ASSERT_TRUE(QTest::qWaitFor([&] { return n > 1; }, 15000)) << "the list reloads once the detail is closed";

    // A vehicle removed meanwhile: the reason in place of the detail, and only "Fermer".
    DialogueFicheVehicule absent(vehicule + 1000, service, utilisateurCourant());
    bool fini = false;
    QObject::connect(&absent, &DialogueFicheVehicule::charge, [&] { fini = true; });
    absent.show();
    // The signal is emitted after a failed load too, so the wait ends although there is no record
    // to show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fini; }, 15000));
    EXPECT_EQ(absent.findChild<QLabel*>("erreurFiche")->text(), traduire("Lecture impossible : ") + traduire("Véhicule introuvable."));
    EXPECT_EQ(absent.findChildren<QPushButton*>().size(), 1);
    EXPECT_TRUE(absent.boutonAction("Fermer"));
}

} // namespace
