/*
 * Checks the month calendar at three levels: the cutting of a month into whole weeks, the service
 * that fills the days from database rows, and the CalendrierImmo screen that shows the result. The
 * tests insert stays, leases, sales and leave, ask the service for the weeks, then look days up by
 * date with `textes` and `jourDe`. The schedule test counts its dates from the fixture's `jour`,
 * which the service also receives as its clock. The screens load after they are shown, so their
 * tests wait for a finished load or an error before reading anything.
 */
#include "realestate/base_tableau_bord_test.h"
#include "realestate/outils_ecrans_test.h"
#include "realestate/ecrans/calendrier_immo.h"
#include "realestate/services/service_indicateurs_immo.h"

#include "kit/composants/style_application.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

class CalendrierTest : public BaseTableauBordTest {
public:
    // Hides the base's static function of the same name, so the base one has to be called by hand.
    // The style goes on the application object here, before any test creates a widget.
    static void SetUpTestSuite()
    {
        BaseTableauBordTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    // The clock is passed in, so "today" is `jour` and not the machine's date. The member is built
    // with the fixture object, before SetUp runs.
    ServiceIndicateursImmo service{base(), [] { return jour; }};

    // The events' texts of `d` in a grid.
    static QStringList textes(const QList<SemaineCalendrier>& semaines, const QDate& d)
    {
        for (const SemaineCalendrier& s : semaines)
            for (const JourCalendrier& j : s)
                if (j.date == d) {
                    QStringList r;
                    for (const EvenementCalendrier& e : j.evenements)
                        r << e.libelle;
                    return r;
                }
        // A marker that tells a date missing from the grid apart from a day in the grid without
        // events, which gives an empty list.
        return {QStringLiteral("hors grille")};
    }
    // The pointer goes into the caller's list: keep the weeks in a local variable while using it,
    // and ask for dates the grid holds, since the result is null otherwise.
    static const JourCalendrier* jourDe(const QList<SemaineCalendrier>& semaines, const QDate& d)
    {
        for (const SemaineCalendrier& s : semaines)
            for (const JourCalendrier& j : s)
                if (j.date == d)
                    return &j;
        return nullptr;
    }
    static void vente(qint64 chauffeur, const QString& date, const QString& statut)
    {
        // Takes the lowest vehicle id, so a test must insert a vehicle before its first sale.
        const qint64 v = lireEntier(texte("SELECT MIN(id) FROM im_vehicules"));
        inserer("INSERT INTO im_ventes_vehicules (vehicule_id, client_id, chauffeur_id, prix_vente, date_vente, mode_paiement, statut, "
                "cree_par_id) VALUES (:v, :c, :ch, 1000000, :d, 'especes', :s, 7)",
                {{"v", v}, {"c", client("Awa Diallo")}, {"ch", chauffeur}, {"d", date}, {"s", statut}});
    }
    // Leave hangs on the employee id, not on the driver id; a driver is reached through the
    // employee given at creation.
    static void conge(qint64 employe, const QString& debut, const QString& fin, const QString& statut)
    {
        inserer("INSERT INTO rh_demandes_conge (employe_id, date_debut, date_fin, statut) VALUES (:e, :d, :f, :s)",
                {{"e", employe}, {"d", debut}, {"f", fin}, {"s", statut}});
    }
};

TEST_F(CalendrierTest, GrilleDuMois)
{
    struct Cas {
        QDate mois;
        QDate premier, dernier;
        int semaines;
    };
    // The first case passes the 14th: the day within the month does not matter. May 2027 starts on
    // a Saturday and ends on a Monday, so 26 April to 6 June makes 42 days, six weeks.
    const QList<Cas> cas{
        {{2027, 2, 14}, {2027, 2, 1}, {2027, 2, 28}, 4},  // non-leap February from a Monday: four weeks
        {{2027, 1, 1}, {2026, 12, 28}, {2027, 1, 31}, 5}, // ends on a Sunday
        {{2027, 5, 1}, {2027, 4, 26}, {2027, 6, 6}, 6},
        {{2028, 2, 1}, {2028, 1, 31}, {2028, 3, 5}, 5},   // leap year
    };
    for (const Cas& c : cas) {
        const QList<SemaineCalendrier> s = ServiceIndicateursImmo::semainesDuMois(c.mois, {});
        // Stops the test on a wrong size, because first() and last() below need a list that is not
        // empty.
        ASSERT_EQ(s.size(), c.semaines) << c.mois.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(s.first().first().date, c.premier);
        EXPECT_EQ(s.last().last().date, c.dernier);
        for (const SemaineCalendrier& w : s) {
            ASSERT_EQ(w.size(), 7);
            EXPECT_EQ(w.first().date.dayOfWeek(), Qt::Monday);
        }
        // The first cell lies outside the month unless the month starts on a Monday: true for 28
        // December 2026, false for 1 February 2027.
        EXPECT_EQ(s.first().first().horsMois, c.premier.month() != c.mois.month());
    }
}

TEST_F(CalendrierTest, OccupationDesBiens)
{
    const qint64 b = bien("CAL-1");
    // April 2027: the grid starts on Monday 29 March.
    sejour(b, "2027-03-30 14:00:00", "2027-04-02 11:00:00", "checkout");
    sejour(b, "2027-03-01 14:00:00", "2027-03-28 12:00:00", "confirmee"); // ends before the grid
    // The cancelled stay and the no-show share 10 April, where the open lease also runs: two
    // events are expected there, and a third would mean a cancelled row got through.
    sejour(b, "2027-04-10 14:00:00", "2027-04-12 12:00:00", "annulee");
    sejour(b, "2027-04-10 14:00:00", "2027-04-11 12:00:00", "no_show");
    // No end date means an open lease. It starts on the first stay's departure day, so 2 April
    // carries both.
    location(b, "2027-04-02", std::nullopt, "actif");
    location(b, "2026-01-01", QString("2027-03-31"), "termine");
    location(b, "2027-04-05", QString("2027-04-20"), "annule");
    const QList<SemaineCalendrier> s = service.calendrierOccupation(QDate(2027, 4, 1));
    // Every event here has the same text, so the number of copies tells how many rows cover a day.
    const QString r = "Villa CAL-1 - Aya Koffi";
    EXPECT_EQ(textes(s, {2027, 3, 28}), QStringList{"hors grille"});
    EXPECT_EQ(textes(s, {2027, 3, 29}), QStringList{r});
    // The stay begins while the ended lease still runs; that lease counts through its last day, 31
    // March.
    EXPECT_EQ(textes(s, {2027, 3, 30}), (QStringList{r, r}));
    EXPECT_TRUE(jourDe(s, {2027, 3, 30})->horsMois);
    EXPECT_EQ(textes(s, {2027, 3, 31}), (QStringList{r, r}));
    // Departure day shown; the stays before the leases.
    EXPECT_EQ(textes(s, {2027, 4, 2}), (QStringList{r, r}));
    EXPECT_EQ(jourDe(s, {2027, 4, 2})->evenements.first().type, "reservation");
    EXPECT_EQ(jourDe(s, {2027, 4, 2})->evenements.last().type, "location");
    EXPECT_EQ(textes(s, {2027, 4, 3}), QStringList{r});
    // A no-show shows in the calendar, a cancelled stay never; an open lease runs to the grid's end.
    EXPECT_EQ(textes(s, {2027, 4, 10}), (QStringList{r, r}));
    EXPECT_EQ(textes(s, {2027, 5, 2}), QStringList{r});
    EXPECT_EQ(s.last().last().date, QDate(2027, 5, 2));
    EXPECT_FALSE(jourDe(s, {2027, 4, 15})->horsMois);
}

TEST_F(CalendrierTest, PlanningDesChauffeurs)
{
    // Asked before any driver exists: the result is an empty list, not an error.
    EXPECT_TRUE(service.planningChauffeurs(jour).isEmpty());

    const qint64 employe = 4242;
    const qint64 a = chauffeur("Assi"), b = chauffeur("Bamba", {}, "disponible", employe), c = chauffeur("Coulibaly");
    // Attached vehicles for A and B, none for C: the warning checked below needs both a vehicle
    // and a mission today.
    vehicule("AT-1-CI", "disponible", a);
    vehicule("AT-2-CI", "disponible", b);
    const qint64 v = bien("VIL-9");
    sejour(v, le(0, "08:00"), le(1, "18:00"), "confirmee", 0, a);  // A on a mission today, attached: warned
    sejour(v, le(0, "08:00"), le(0, "18:00"), "confirmee", 0, c);  // C busy but attached to no vehicle
    // The statuses that must stay hidden each get their own days, so a failure points to one
    // status.
    sejour(v, le(3), le(4), "no_show", 0, a);
    sejour(v, le(5), le(6), "expiree", 0, a);
    sejour(v, le(7), le(7, "23:00"), "annulee", 0, a);
    location(v, le(8), le(9), "en_attente", a);
    // An ended lease is left out of the drivers schedule, although the occupation calendar shows
    // it.
    location(v, le(10), le(11), "termine", a);
    vente(b, le(0), "en_attente"); // a delivery today does not warn
    vente(b, le(2), "refusee");
    vente(b, le(3), "annulee");
    conge(employe, le(-1), le(1), "validee");
    conge(employe, le(4), le(5), "en_attente");

    const QList<PlanningChauffeur> p = service.planningChauffeurs(jour);
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].chauffeur.texte(u"nom"), "Assi");
    EXPECT_EQ(lireEntier(p[0].chauffeur.valeur(u"attitres")), 1);
    // A has a vehicle and a mission today. B has a vehicle but just a delivery and leave, C has a
    // mission but no vehicle, so neither warns.
    EXPECT_TRUE(p[0].attitreMobilise);
    EXPECT_FALSE(p[1].attitreMobilise);
    EXPECT_FALSE(p[2].attitreMobilise);
    EXPECT_EQ(textes(p[0].semaines, jour), QStringList{"Mission - Villa VIL-9 - Aya Koffi"});
    // Day 3 is the no-show, 5 the expired stay, 7 the cancelled one and 10 the ended lease.
    for (int n : {3, 5, 7, 10})
        EXPECT_TRUE(textes(p[0].semaines, jour.addDays(n)).isEmpty()) << n;
    EXPECT_EQ(textes(p[0].semaines, jour.addDays(8)), QStringList{"Location - Villa VIL-9 - Aya Koffi"});
    EXPECT_EQ(textes(p[1].semaines, jour), (QStringList{"Livraison vente - Awa Diallo", "Congé"}));
    // A refused sale stays in the schedule; the cancelled one, a day later, does not.
    EXPECT_EQ(textes(p[1].semaines, jour.addDays(2)), QStringList{"Livraison vente - Awa Diallo"});
    EXPECT_TRUE(textes(p[1].semaines, jour.addDays(3)).isEmpty());
    EXPECT_TRUE(textes(p[1].semaines, jour.addDays(4)).isEmpty());
    EXPECT_EQ(textes(p[1].semaines, jour.addDays(-1)), QStringList{"Congé"});
    // Leave reaches only the driver whose employee it is.
    EXPECT_EQ(textes(p[2].semaines, jour), QStringList{"Mission - Villa VIL-9 - Aya Koffi"});

    // A month whose grid does not hold today never warns.
    EXPECT_FALSE(service.planningChauffeurs(jour.addMonths(2)).first().attitreMobilise);
}

TEST_F(CalendrierTest, EcransDuMois)
{
    const qint64 b = bien("CAL-2");
    sejour(b, "2027-01-04 14:00:00", "2027-01-06 12:00:00", "confirmee");
    location(bien("CAL-3"), "2026-12-20", QString("2027-01-10"), "actif");
    sejour(b, "2027-01-20 14:00:00", "2027-01-21 12:00:00", "checkin");
    CalendrierImmo e(false, nullptr, base(), [] { return QDate(2027, 1, 15); });
    e.resize(1000, 720);
    // Building the screen loads nothing; the first load comes with show().
    EXPECT_EQ(e.chargementsTermines(), 0);
    e.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.chargementsTermines() == 1; }, 15000));
    ASSERT_FALSE(e.erreur()) << e.erreur()->toStdString();
    EXPECT_EQ(e.findChild<QLabel*>("titreMois")->text(), "Janvier 2027");
    // One label per day covered: 4, 5 and 6 January, then 20 and 21. The lease is not counted
    // under this name.
    EXPECT_EQ(e.findChildren<QLabel*>("evenement_reservation").size(), 5);
    capturer(&e, "immo_calendrier");

    // January back one month: December of the year before.
    e.findChild<QToolButton*>("moisPrecedent")->click();
    // The old weeks are dropped at once, so January's days are not readable while December loads.
    EXPECT_FALSE(e.semaines());
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.chargementsTermines() == 2; }, 15000));
    EXPECT_EQ(e.moisAffiche(), QDate(2026, 12, 1));
    EXPECT_EQ(e.titreMois(), "Décembre 2026");
    // Two changes without waiting in between: the month moves at each call, from December to
    // February, and the wait is on the weeks, not on a number of loads.
    e.changerMois(+1);
    e.changerMois(+1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.semaines().has_value(); }, 15000));
    EXPECT_EQ(e.moisAffiche(), QDate(2027, 2, 1));
    EXPECT_EQ(e.semaines()->size(), 4);

    // The drivers schedule without any driver.
    CalendrierImmo planning(true, nullptr, base(), [] { return QDate(2027, 1, 15); });
    planning.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return planning.chargementsTermines() == 1; }, 15000));
    ASSERT_TRUE(planning.findChild<QLabel*>("aucunChauffeur"));
    EXPECT_EQ(planning.findChild<QLabel*>("aucunChauffeur")->text(), "Aucun chauffeur.");

    const qint64 ch = chauffeur("Traoré");
    vehicule("AT-9-CI", "disponible", ch);
    sejour(b, "2027-01-15 08:00:00", "2027-01-16 12:00:00", "confirmee", 0, ch);
    // A new screen, because the driver was added after the previous one had loaded. His mission
    // covers 15 January, the day its clock gives, hence the warning.
    CalendrierImmo avec(true, nullptr, base(), [] { return QDate(2027, 1, 15); });
    avec.resize(1000, 720);
    avec.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return avec.chargementsTermines() == 1; }, 15000));
    EXPECT_EQ(avec.findChild<QLabel*>("nomChauffeur")->text(), "Traoré Yao  ⚠ chauffeur attitré mobilisé aujourd'hui");
    capturer(&avec, "immo_planning_chauffeurs");

    // Without the right: the error alone, month buttons hidden.
    connecterAvec(droitsImmo);
    CalendrierImmo refuse(false, nullptr, base());
    refuse.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refuse.erreur().has_value(); }, 15000));
    EXPECT_EQ(*refuse.erreur(), "Lecture impossible : " + refusDroit);
    EXPECT_FALSE(refuse.findChild<QToolButton*>("moisPrecedent")->isVisible());
}

} // namespace
