/*
 * Tests the booking rules of a restaurant table: which time slots clash, what the form refuses,
 * how deposits and refunds move the payment status, and what happens when several workstations
 * write at once. The fixture empties the restaurant data, signs in with a set of rights and
 * creates two tables, then the tests go through the service and read the rows back with plain SQL.
 * Raw UPDATE statements put rows into states that the tests need directly, such as a zero duration
 * or a given status. The refusal texts are compared word for word, so rewording one in the service
 * breaks a test here. The racing tests build their own service on the connection handed to them
 * instead of sharing the fixture's.
 */
#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/service_reservations.h"
#include "restaurant/services/service_tables.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/langue/langue_interface.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "support/montants_hostiles.h"
#include "support/suppression_tenue.h"

#include <QDate>
#include <thread>

using namespace resto_test;

namespace {

// Besides the reservation rights, tables.create is needed because SetUp builds its tables through
// ServiceTables, which checks rights itself. Without it the fixture would fail before any booking
// is tried.
const QStringList droitsReservations{QStringLiteral("resto_reservation.view"), QStringLiteral("resto_reservation.create"),
                                     QStringLiteral("resto_reservation.edit"), QStringLiteral("resto_reservation.delete"),
                                     QStringLiteral("tables.create")};

// Gives a date as YYYY-MM-DD, counted from today: 1 is tomorrow, -1 yesterday. The service refuses
// to create a booking in the past, so a fixed date would make these tests fail once it had gone
// by.
QString jour(int decalage)
{
    return QDate::currentDate().addDays(decalage).toString(Qt::ISODate);
}

class TestServiceReservations : public TestAvecBase {
protected:
    // The order matters: the old data is cleared first, then the session is opened, because
    // creating the tables needs a signed-in user with rights.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderRestaurant(base());
        connecterAvec(droitsReservations);
        FicheTable f;
        // T1 keeps the default capacity of FicheTable. The case with five guests further down
        // expects that default to be 4.
        f.numero = QStringLiteral("T1");
        table = ServiceTables(base()).creerTable(f);
        f.numero = QStringLiteral("T0");
        f.capacite = 1;
        petite = ServiceTables(base()).creerTable(f);
        // The form refuses a capacity below 1, so the table is created with 1 and the zero is then
        // written straight into the row. The input tests use it to show that a capacity of 0 sets
        // no ceiling on the number of guests.
        base().executer(QStringLiteral("UPDATE table_restaurants SET capacite_table = 0 WHERE id = :i"), {{"i", petite}});
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    // Builds a booking on T1 that the service accepts as it stands, provided the slot is free.
    // Tests change one field at a time, so a refusal can be put down to that field. It only reads
    // the fixture, which lets the racing tests call it from their callbacks.
    SaisieReservation saisie(const QString& date, const QString& heure, int duree = 90)
    {
        SaisieReservation s = SaisieReservation::nouvelle();
        s.nomClient = QStringLiteral("Awa");
        s.tableId = table;
        s.date = date;
        s.heure = heure;
        s.dureeMinutes = duree;
        return s;
    }
    ServiceReservations s{base()};
    qint64 table = 0, petite = 0;
};

TEST_F(TestServiceReservations, ChevauchementsSurUneTable)
{
    // The two bookings occupy 19:00 to 20:30 and 23:00 to 09:00 the next day, since 600 minutes is
    // ten hours. The second one crosses midnight, so a check that looked only at bookings of the
    // requested date would miss it.
    const QString d = jour(1), d2 = jour(2);
    s.creerReservation(saisie(d, "19:00"));
    s.creerReservation(saisie(d, "23:00", 600));
    struct Cas {
        QString date, heure;
        int duree;
        bool libre;
    };
    // The end of a slot is not part of it. A request at 17:30 for 90 minutes ends at 19:00 and is
    // free, one at 20:29 overlaps by a single minute and is not. On the second day 08:00 falls
    // inside the long booking, while 09:00 is the minute it ends.
    const QList<Cas> cas = {{d, "20:30", 60, true}, // touches 19:00 + 90; 23:00 + 600 blocks the next morning
                            {d, "20:29", 30, false},
                            {d, "17:30", 90, true},
                            {d2, "08:00", 30, false},
                            {d2, "09:00", 30, true}};
    EXPECT_EQ(s.verifierDisponibiliteTable(table, d, "20:30", 30, std::nullopt), "Table disponible.");
    // Only the start of the reply is compared, so a reply that adds something after "Table
    // disponible." still counts as free.
    for (const Cas& c : cas) {
        const QString r = s.verifierDisponibiliteTable(table, c.date, c.heure, c.duree, std::nullopt);
        EXPECT_EQ(r.startsWith("Table disponible."), c.libre) << c.date.toStdString() << " " << c.heure.toStdString() << " " << r.toStdString();
    }
    // The refusal names the booking in the way, here the first one created. Its number carries the
    // year of today, not the year of the booked date; the two differ when the test runs on 31
    // December.
    EXPECT_EQ(refus([&] { s.creerReservation(saisie(d, "20:29")); }), "Table déjà réservée (réservation RES-"
                                                                          + QString::number(QDate::currentDate().year()) + "-0001).");
    // Cancelled, closed and no-show bookings never block; a stored duration of 0 reads as 90.
    base().executer(QStringLiteral("UPDATE reservations SET statut = 'annulee' WHERE heure_reservation = '23:00'"));
    EXPECT_EQ(s.verifierDisponibiliteTable(table, d2, "08:00", 30, std::nullopt), "Table disponible.");
    base().executer(QStringLiteral("UPDATE reservations SET duree_minutes = 0 WHERE heure_reservation = '19:00'"));
    // Read as 90 minutes, the 19:00 booking ends at 20:30, so 20:29 is taken and 20:30 is free. If
    // the zero were used as it is, the booking would have no length and 20:29 would come out free.
    EXPECT_TRUE(s.verifierDisponibiliteTable(table, d, "20:29", 30, std::nullopt).startsWith("Table déjà"));
    EXPECT_EQ(s.verifierDisponibiliteTable(table, d, "20:30", 30, std::nullopt), "Table disponible.");
    for (const char* st : {"terminee", "no_show"}) {
        base().executer(QStringLiteral("UPDATE reservations SET statut = :s WHERE heure_reservation = '19:00'"), {{"s", st}});
        EXPECT_EQ(s.verifierDisponibiliteTable(table, d, "19:00", 30, std::nullopt), "Table disponible.");
    }
    // Self excluded on modification.
    base().executer(QStringLiteral("UPDATE reservations SET statut = 'confirmee'"));
    const qint64 id = lireEntier(valeur(base(), "SELECT id FROM reservations WHERE heure_reservation = '19:00'"));
    SaisieReservation m = s.chargerSaisieReservation(id);
    // Loading the form applies the same reading of a zero duration, so saving it again works with
    // 90 minutes and passes the minimum of 15.
    EXPECT_EQ(m.dureeMinutes, 90);
    // The new slot, 19:15 to 20:45, overlaps the booking's own stored slot of 19:00 to 20:30 and
    // nothing else. The save goes through only if the booking is left out of its own conflict
    // search; otherwise the exception fails the test.
    m.heure = QStringLiteral("19:15");
    s.modifierReservation(m);
    // Yesterday: refused on creation, answered by the check.
    EXPECT_EQ(refus([&] { s.creerReservation(saisie(jour(-1), "12:00")); }), "La date de réservation ne peut pas être dans le passé.");
    EXPECT_EQ(s.verifierDisponibiliteTable(table, jour(-1), "12:00", 30, std::nullopt), "Table disponible.");
    // A booking without a table has nothing to clash with. This one covers 19:00 to 20:30, across
    // the slot just moved to 19:15, and is accepted all the same.
    SaisieReservation sansTable = saisie(d, "19:00");
    sansTable.tableId.reset();
    EXPECT_EQ(refus([&] { s.creerReservation(sansTable); }), "");
}

// Each case takes a valid booking, spoils or changes one thing and names the refusal expected. An
// empty expected text means that the booking must be accepted.
TEST_F(TestServiceReservations, ControlesDeSaisie)
{
    struct Cas {
        std::function<void(SaisieReservation&)> changer;
        QString attendu;
    };
    // The lengths and the duration sit one step past their limit: 151 for 150, 31 for 30, 1001 for
    // 1000, 601 for 600. The pair on capacity belongs together: 5 guests are refused on T1, which
    // seats 4, while 100 are accepted on the table whose capacity is 0.
    const QList<Cas> cas = {
        {[](SaisieReservation& r) { r.nomClient = "  "; }, "Le nom du client est requis pour une réservation sans compte client."},
        {[](SaisieReservation& r) { r.nomClient = QString(151, u'a'); }, "Le nom du client est trop long (150 caractères maximum)."},
        {[](SaisieReservation& r) { r.telephone = QString(31, u'1'); }, "Le téléphone est trop long (30 caractères maximum)."},
        {[](SaisieReservation& r) { r.email = "a@b"; }, "L'adresse e-mail est invalide."},
        {[](SaisieReservation& r) { r.email = "a b@c.d"; }, "L'adresse e-mail est invalide."},
        {[](SaisieReservation& r) { r.notes = QString(1001, u'n'); }, "Les notes sont trop longues (1000 caractères maximum)."},
        {[](SaisieReservation& r) { r.date = "2025-02-30"; }, "La date de réservation est invalide (AAAA-MM-JJ)."},
        {[](SaisieReservation& r) { r.heure = "9:00"; }, "L'heure doit être au format HH:MM."},
        {[](SaisieReservation& r) { r.dureeMinutes = 601; }, "La durée doit être comprise entre 15 et 600 minutes."},
        {[](SaisieReservation& r) { r.nombrePersonnes = 0; }, "Le nombre de personnes doit être compris entre 1 et 100."},
        {[](SaisieReservation& r) { r.montantEstime = -1; }, "Le montant estimé ne peut pas être négatif."},
        {[](SaisieReservation& r) { r.clientId = 999999; }, "Ce client est introuvable."},
        {[](SaisieReservation& r) { r.nombrePersonnes = 5; }, "Cette table ne peut accueillir que 4 personne(s) (demandé : 5)."},
        {[this](SaisieReservation& r) { r.tableId = petite; r.nombrePersonnes = 100; }, ""},
        {[](SaisieReservation& r) { r.email = "awa@exemple.ci"; r.notes = "l'apostrophe \\ :x 🍽"; }, ""},
    };
    // Each case gets an hour of its own, padded to two digits because "9:00" is refused as a
    // format. Fifteen cases run from 08:00 to 22:00; a seventeenth would ask for 24:00 and be
    // refused for its hour instead of its own mistake.
    int heure = 8;
    for (const Cas& c : cas) {
        SaisieReservation r = saisie(jour(3), QStringLiteral("%1:00").arg(heure++, 2, 10, QChar(u'0')));
        c.changer(r);
        EXPECT_EQ(refus([&] { s.creerReservation(r); }), c.attendu) << c.attendu.toStdString();
    }
    // The apostrophe, the backslash, the ":x" that looks like a bound parameter and the four-byte
    // emoji must come back unchanged, which shows that the notes are bound as a value and not
    // pasted into the SQL.
    EXPECT_EQ(valeur(base(), "SELECT notes FROM reservations WHERE email_client = 'awa@exemple.ci'"), "l'apostrophe \\ :x 🍽");
}

TEST_F(TestServiceReservations, AcomptesRemboursementsEtStatuts)
{
    QStringList refusVus;
    // Runs an action and keeps its refusal text in refusVus as well as returning it. The end of
    // the test translates the whole list, so a refusal checked with plain refus here would escape
    // the English check.
    auto refusVu = [&](auto&& f) { return refusVus.emplace_back(refus(f)); };
    SaisieReservation r = saisie(jour(1), "12:00");
    const QString numero = s.creerReservation(r);
    // Creation hands back the booking number, whereas the payment and status methods take the row
    // id, hence the lookup.
    const qint64 id = lireEntier(valeur(base(), "SELECT id FROM reservations WHERE numero_reservation = :n", {{"n", numero}}));
    EXPECT_EQ(refusVu([&] { s.encaisserAcompte(id, 1000, "espece", ""); }),
              "Renseignez d'abord un montant estimé avant d'encaisser un acompte.");
    // The form is loaded again so that the change applies to the stored booking; the one filled in
    // by saisie was never tied to a row.
    r = s.chargerSaisieReservation(id);
    r.montantEstime = 10000;
    s.modifierReservation(r);
    // Half a unit is refused as not above 0 although it is positive, so an amount that small does
    // not count as a payment.
    EXPECT_EQ(refusVu([&] { s.encaisserAcompte(id, 0.5, "espece", ""); }), "Le montant doit être supérieur à 0.");
    EXPECT_EQ(refusVu([&] { s.encaisserAcompte(id, 10, "bitcoin", ""); }), "Mode de paiement invalide.");
    s.encaisserAcompte(id, 4000, "espece", " R1 ");
    EXPECT_EQ(s.chargerReservation(id).statutPaiement, "partiel");
    // The estimate may not drop below what has been paid, 3999 against 4000. The refused value
    // stays in r, which is used again at the end, where the cancelled status is what refuses it.
    r.montantEstime = 3999;
    EXPECT_EQ(refusVu([&] { s.modifierReservation(r); }),
              "Le montant estimé (3999.0) ne peut pas être inférieur au montant déjà encaissé (4000.0).");
    // Adds a payment mode that is defined by a row and not built in. The upsert also renames and
    // reactivates a row already there, so the test does not depend on what the table held before.
    base().executer("INSERT INTO moyens_paiement (nom, code, actif, ordre) VALUES ('Wave Money', 'wave', 1, 5) "
                    "ON DUPLICATE KEY UPDATE nom = VALUES(nom), actif = 1");
    // These two bring the total to 4000 + 1000 + 5000 = 10000, the whole estimate, which turns the
    // status from "partiel" to "paye" and leaves nothing to pay.
    s.encaisserAcompte(id, 1000, "wave", "");
    s.encaisserAcompte(id, 5000, "cheque", "");
    EXPECT_EQ(s.chargerReservation(id).statutPaiement, "paye");
    EXPECT_EQ(refusVu([&] { s.encaisserAcompte(id, 1, "espece", ""); }), "Le montant 1 dépasse le reste à payer (0).");
    EXPECT_EQ(refusVu([&] { s.changerStatutReservation(id, "annulee"); }),
              "Annulation impossible : un acompte de 10000 a été encaissé. Remboursez-le d'abord.");
    EXPECT_EQ(refusVu([&] { s.supprimerReservation(id); }),
              "Suppression impossible : des paiements existent (historique à conserver). Remboursez puis annulez plutôt.");
    EXPECT_EQ(refusVu([&] { s.rembourserAcompte(id, 10001, "", ""); }), "Le remboursement (10001) dépasse l'acompte encaissé (10000).");
    // A refund is a payment row of its own with a negative amount. The three deposits stay in the
    // history, and the sum 10000 - 10000 = 0 takes the booking back to "non_paye". The empty mode
    // still comes out as "remboursement".
    s.rembourserAcompte(id, 10000, "", "");
    const auto p = s.listerPaiementsReservation(id);
    ASSERT_EQ(p.size(), 4);
    // The reference was typed as " R1 " and is stored trimmed. The rows come back in the order
    // they were entered, with the refund last.
    EXPECT_EQ(p[0].reference.value_or(""), "R1");
    EXPECT_FALSE(p[0].nomMode); // a built-in mode has its label, not a name
    EXPECT_EQ(p[1].mode, "wave");
    EXPECT_EQ(p[1].nomMode.value_or(""), "Wave Money");
    EXPECT_EQ(p[3].mode, "remboursement");
    EXPECT_EQ(p[3].montant, -10000);
    EXPECT_EQ(p[3].utilisateur.value_or(""), "Kouassi");
    EXPECT_EQ(s.chargerReservation(id).statutPaiement, "non_paye");
    EXPECT_EQ(refusVu([&] { s.changerStatutReservation(id, "x"); }), "Statut inconnu.");
    // With the money returned, the cancellation refused earlier goes through. A no-show can still
    // be cancelled, but a cancelled booking can't move on to another status.
    s.changerStatutReservation(id, "no_show");
    s.changerStatutReservation(id, "annulee");
    EXPECT_EQ(refusVu([&] { s.changerStatutReservation(id, "confirmee"); }), "Le statut d'une réservation annulée ne peut plus être modifié.");
    EXPECT_EQ(refusVu([&] { s.modifierReservation(r); }), "Cette réservation ne peut plus être modifiée (Annulée).");
    EXPECT_EQ(refusVu([&] { s.encaisserAcompte(id, 1, "espece", ""); }),
              "Impossible d'enregistrer un paiement sur une réservation annulée.");
    // A cancelled booking no longer counts as waiting nor in the expected revenue, yet the lists
    // below still find it, by date and then by the last four digits of its number together with
    // its status.
    const CompteursReservations c = s.compterReservations();
    EXPECT_EQ(c.enAttente, 0);
    EXPECT_EQ(c.caAttendu, 0);
    EXPECT_EQ(s.listerReservations(jour(1), 0, "", "").total, 1);
    EXPECT_EQ(s.listerReservations("", 0, numero.right(4), "annulee").total, 1);
    EXPECT_EQ(refusVu([&] { s.listerReservations("14/03/2025", 0, "", ""); }), "La date du filtre est invalide (AAAA-MM-JJ).");
    // Clearing the guard rows first makes the count of 1 below prove that this very deletion wrote
    // the guard. The deletion now passes and takes the four payment rows along.
    base().executer("DELETE FROM gardes WHERE portee = 'reservations'");
    s.supprimerReservation(id);
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM reservation_paiements"), "0");
    // Behind its guard, which a write naming it meets.
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM gardes WHERE portee = 'reservations' AND cle = :i", {{"i", id}}), "1");

    // Every refusal has its English form, the composed ones included.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    // The texts were collected in French and are translated here in one go. French is set again
    // before the checks, because the language belongs to a shared instance and would carry over
    // into the tests that follow.
    QStringList anglais;
    for (const QString& t : refusVus)
        anglais << traduire(t);
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    // A text that comes back identical counts as having no translation. The three checks after it
    // pin exact wordings, including a sentence with amounts filled in and a status label
    // translated inside its sentence.
    for (qsizetype i = 0; i < refusVus.size(); ++i)
        EXPECT_NE(anglais.at(i), refusVus.at(i));
    EXPECT_TRUE(anglais.contains("The amount 1 exceeds the remaining balance (0)."));
    EXPECT_TRUE(anglais.contains("The status of a cancelled reservation can no longer be changed."));
    EXPECT_TRUE(anglais.contains("This reservation can no longer be changed (cancelled)."));
}

// An amount no column holds is refused at its field, in French, before
// anything is written: the estimate, a deposit and a refund.
TEST_F(TestServiceReservations, MontantsHorsDesBornes)
{
    // The estimate of 6000 and the deposit of 1000 leave room both to pay and to refund, so an
    // ordinary amount would be accepted and only the size or form of the hostile one can be the
    // reason for refusal.
    SaisieReservation r = saisie(jour(2), "13:00");
    r.montantEstime = 6000;
    const QString numero = s.creerReservation(r);
    const qint64 id = lireEntier(valeur(base(), "SELECT id FROM reservations WHERE numero_reservation = :n", {{"n", numero}}));
    s.encaisserAcompte(id, 1000, "espece", "");
    r = s.chargerSaisieReservation(id);
    // Sums up the booking in one string: estimate, amount paid, number of payment rows. Comparing
    // it before and after shows a partial write in either table.
    const auto etat = [&] {
        return valeur(base(), "SELECT CONCAT(montant_total, '|', montant_paye, '|', (SELECT COUNT(*) FROM reservation_paiements)) "
                              "FROM reservations WHERE id = :i",
                      {{"i", id}});
    };
    const QString avant = etat();
    struct Entree {
        const char* libelle;
        std::function<void(double)> saisir;
    };
    // The four ways an amount gets in, each with the field name that its refusal must carry. The
    // creation case uses 16:00, clear of the booking that ends at 14:30, so no slot conflict can
    // hide the refusal of the amount.
    const Entree entrees[] = {
        {"Le montant estimé", [&](double v) { r.montantEstime = v; s.modifierReservation(r); }},
        {"Le montant estimé", [&](double v) { SaisieReservation n = saisie(jour(2), "16:00"); n.montantEstime = v; s.creerReservation(n); }},
        {"Le montant", [&](double v) { s.encaisserAcompte(id, v, "espece", ""); }},
        {"Le montant", [&](double v) { s.rembourserAcompte(id, v, "", ""); }},
    };
    for (const Entree& e : entrees)
        for (const MontantHostile& m : montantsHostiles) {
            const QString refusLu = refus([&] { e.saisir(m.valeur); });
            EXPECT_TRUE(estRefusMontant(refusLu, QString::fromUtf8(e.libelle))) << m.texte << " : " << refusLu.toStdString();
        }
    EXPECT_EQ(etat(), avant);
    // The snapshot above looks at one booking only, so this count is what shows that the creation
    // attempts left no row.
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM reservations"), "1");
}

// A booking made while its customer or its table is being deleted: it waits for the deletion, is refused and writes
// nothing.
TEST_F(TestServiceReservations, ClientOuTableSupprimesPendantLaReservation)
{
    const qint64 client = base().transaction(
        [](ConnexionTransaction& cx) { return cx.executer(QStringLiteral("INSERT INTO clients (nom) VALUES ('Diallo')")).dernierIdInsere; });
    const struct {
        SuppressionTenue tenue;
        QString attendu;
    } cas[] = {{{QStringLiteral("clients"), client, Suppression::Douce}, QStringLiteral("Ce client est introuvable.")},
               {{QStringLiteral("table_restaurants"), table, Suppression::Douce}, QStringLiteral("Cette table n'existe pas ou n'est plus disponible.")}};
    for (const auto& c : cas) {
        // The booking names both the customer and the table, while each case deletes just one of
        // them. The refusal must therefore point at the right one.
        SaisieReservation r = saisie(jour(3), "19:00");
        r.clientId = client;
        EXPECT_EQ(ecritureDuranteSuppressionDe(parametresBase(), c.tenue, [&](BaseDonnees& b) { ServiceReservations(b).creerReservation(r); }),
                  c.attendu);
        EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM reservations"), "0");
        // Both rows are brought back after each case. Otherwise the second would still find the
        // customer deleted and be refused for that instead of for the table.
        base().executer(QStringLiteral("UPDATE clients SET deleted_at = NULL WHERE id = :i"), {{"i", client}});
        base().executer(QStringLiteral("UPDATE table_restaurants SET deleted_at = NULL WHERE id = :i"), {{"i", table}});
    }
}

TEST_F(TestServiceReservations, DeuxReservationsChevauchantesEnMemeTemps)
{
    const QString d = jour(1);
    // Two workstations ask for the same table and hour. A check followed by an insert without a
    // lock would let both through; exactly one empty result, meaning success, and one row are
    // expected.
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceReservations(b).creerReservation(saisie(d, "19:00"));
        return QString();
    });
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM reservations"), "1");
    EXPECT_EQ(r.count(QString()), 1);
}

TEST_F(TestServiceReservations, HuitPremieresReservationsDeLAnnee)
{
    const QStringList resultats = course(8, [&](BaseDonnees& b, int i) {
        // The bookings start every hour from 10:00 to 17:00 and last 90 minutes, so neighbours
        // overlap. Dropping the table removes that conflict and leaves the numbering as the only
        // thing they compete for.
        SaisieReservation r = saisie(jour(1), QStringLiteral("%1:00").arg(10 + i));
        r.tableId.reset();
        ServiceReservations(b).creerReservation(r);
    });
    EXPECT_EQ(succesCourse(resultats), 8) << resultats.join(u'|').toStdString();
    const QString annee = QString::number(QDate::currentDate().year());
    QStringList numeros;
    for (const Ligne& l : base().requete("SELECT numero_reservation FROM reservations ORDER BY numero_reservation"))
        numeros << l.texte(u"numero_reservation");
    QStringList attendus;
    // The numbers must run from 0001 to 0008 with no gap and no duplicate. The padding to four
    // digits also makes the text order of the query match the numeric order.
    for (int i = 1; i <= 8; ++i)
        attendus << QStringLiteral("RES-%1-%2").arg(annee).arg(i, 4, 10, QChar(u'0'));
    EXPECT_EQ(numeros, attendus);
}

// Back to a live status, a booking meets the same conflict rule as a new one.
TEST_F(TestServiceReservations, RetourAUnStatutVivantSansDoubleReservation)
{
    const QString d = jour(1);
    const QString premiere = s.creerReservation(saisie(d, "12:00"));
    const qint64 id = lireEntier(valeur(base(), "SELECT id FROM reservations WHERE numero_reservation = :n", {{"n", premiere}}));
    // The no-show frees the slot of 12:00 to 13:30, which lets the second booking take 12:30.
    // Making the first one live again would then put two bookings on the same table.
    s.changerStatutReservation(id, "no_show");
    const QString seconde = s.creerReservation(saisie(d, "12:30"));
    for (const char* statut : {"confirmee", "en_attente"})
        EXPECT_EQ(refus([&] { s.changerStatutReservation(id, statut); }), "Table déjà réservée (réservation " + seconde + ").") << statut;
    // The refused changes must leave the stored status as it was.
    EXPECT_EQ(valeur(base(), "SELECT statut FROM reservations WHERE id = :i", {{"i", id}}), "no_show");
    // Between dead statuses, and once the other booking is gone, the change goes through.
    EXPECT_EQ(refus([&] { s.changerStatutReservation(id, "terminee"); }), "");
    // The status is put back by SQL so that the last step starts from a dead status again, and the
    // second booking is cancelled so that nothing holds the slot any more.
    base().executer("UPDATE reservations SET statut = 'no_show' WHERE id = :i", {{"i", id}});
    base().executer("UPDATE reservations SET statut = 'annulee' WHERE numero_reservation = :n", {{"n", seconde}});
    EXPECT_EQ(refus([&] { s.changerStatutReservation(id, "confirmee"); }), "");
    // A live booking changing between live statuses is not its own conflict.
    EXPECT_EQ(refus([&] { s.changerStatutReservation(id, "en_attente"); }), "");
}

} // namespace
