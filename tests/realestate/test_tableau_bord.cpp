/*
 * Checks the property dashboard at two levels. The first tests fill tables around a fixed day and
 * compare the figures, forecasts and expiry alerts that lire() returns, then check that reading
 * them requires the right. The last test shows the real screen on the database's current date,
 * waits for its asynchronous load and reads the tiles and alert cards from the widgets. Dates in
 * the fixed-day tests come from le(n), n days from that day, so the expected numbers do not drift
 * with time.
 */
#include "realestate/base_tableau_bord_test.h"
#include "realestate/outils_ecrans_test.h"
#include "realestate/ecrans/calendrier_immo.h"
#include "realestate/ecrans/ecran_tableau_bord_immo.h"
#include "realestate/services/service_alertes_vehicules.h"
#include "realestate/services/service_indicateurs_immo.h"

#include "kit/composants/style_application.h"
#include "core/langue/langue_interface.h"

#include <QDate>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace {

class TableauBordTest : public BaseTableauBordTest {
public:
    // Hides the base class's static method of the same name, and the test framework calls only
    // this one, so the base setup has to be called explicitly. It comes first; the style is then
    // applied to the application object.
    static void SetUpTestSuite()
    {
        BaseTableauBordTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    // The clock is replaced by one that returns the fixed day, the reference for each window and
    // count below.
    ServiceIndicateursImmo service{base(), [] { return jour; }};
    ServiceAlertesVehicules alertes{base()};
    IndicateursImmo lire() { return service.indicateursImmo(alertes); }
    static void chambre(qint64 b, const QString& numero, const QString& statut, int actif)
    {
        inserer(QStringLiteral("INSERT INTO im_chambres (bien_id, numero, statut, actif) VALUES (:b, :n, :s, :a)"),
                {{"b", b}, {"n", numero}, {"s", statut}, {"a", actif}});
    }
    // One column of a result as text, in row order, so that a comparison checks the order of the
    // rows as well as their content.
    static QStringList colonne(const Lignes& lignes, QStringView nom)
    {
        QStringList r;
        for (const Ligne& l : lignes)
            r << l.texte(nom);
        return r;
    }
};

TEST_F(TableauBordTest, OccupationEtPrevision)
{
    // With no room, property or vehicle there is no capacity to divide by; both rates must come
    // out as zero.
    IndicateursImmo i = lire();
    EXPECT_EQ(textePourcentage(i.tauxOccupation), "0,0");
    EXPECT_EQ(textePourcentage(i.occupationPrevue), "0,0");

    // Rooms: 2 of 3 taken; only one active, and the sold vehicle is no capacity.
    const qint64 b = bien("HOT-1");
    chambre(b, "101", "occupee", 1);
    chambre(b, "102", "reservee", 0);
    chambre(b, "103", "libre", 0);
    vehicule("AA-1-CI", "vendu");
    sejour(b, le(0, "12:00"), le(2, "12:00"), "confirmee");
    i = lire();
    // The current rate counts inactive rooms too: occupied plus reserved, 2 of 3, is 66,7.
    EXPECT_EQ(textePourcentage(i.tauxOccupation), "66,7");
    // The forecast covers 30 days and active capacity only: 2 days booked over 1 room x 30 days is
    // 6,7. Counting the sold vehicle would halve it.
    EXPECT_EQ(textePourcentage(i.occupationPrevue), "6,7");

    // Only the part from today 00:00 counts (5 days); cancelled and no-show stays never.
    sejour(b, le(-10, "00:00"), le(5, "00:00"), "checkin");
    sejour(b, le(1), le(20), "annulee");
    sejour(b, le(1), le(20), "no_show");
    // Begins exactly where the 30-day window ends, so it adds nothing.
    sejour(b, le(30, "00:00"), le(35), "confirmee");
    // 2 days from the first stay plus 5 from the one in progress: 7 / 30 = 23,3.
    EXPECT_EQ(textePourcentage(service.occupationPrevue()), "23,3");

    // Overbooking is capped.
    sejour(b, le(-1), le(40), "checkout");
    // This stay covers the window by itself; with the 7 days already there the raw figure would be
    // 37 / 30, above 100. It also shows that a stay marked checkout still counts.
    EXPECT_EQ(textePourcentage(service.occupationPrevue()), "100,0");
}

TEST_F(TableauBordTest, ComptesDuJourEtRevenus)
{
    const qint64 b = bien("VIL-1");
    sejour(b, le(0, "14:00"), le(3, "12:00"), "checkin", 10000);   // in progress, not an arrival
    sejour(b, le(0, "23:30"), le(2, "12:00"), "en_attente", 2000);  // an arrival
    sejour(b, le(0, "09:00"), le(1, "12:00"), "confirmee", 300);    // an arrival
    sejour(b, le(-3, "12:00"), le(0, "11:00"), "checkin", 40.5);    // in progress, leaving today (arrived before the window)
    sejour(b, le(30, "00:00"), le(31), "confirmee", 5);             // last day at midnight: in the window
    sejour(b, le(30, "10:00"), le(31), "confirmee", 7000);          // after midnight: beyond
    sejour(b, le(5), le(6), "annulee", 9000);
    const qint64 l = location(b, le(-60), std::nullopt, "actif");
    location(b, le(-400), le(-30), "termine");
    // Day offset, amount, amount paid, status. Four count as unpaid: -20, -10, -5 and the partly
    // paid one due today. For expected income only future or present dues within 30 days matter:
    // day 10 gives 100, today gives 100 - 25.25 = 74.75, the paid one 0, and day 31 is out.
    const QList<std::tuple<int, double, double, QString>> echeances{
        {-20, 100, 0, "impayee"}, {-10, 100, 40, "partielle"}, {-5, 100, 0, "en_retard"}, {10, 100, 0, "a_venir"},
        {12, 100, 100, "payee"},  {31, 100, 0, "a_venir"},     {0, 100, 25.25, "partielle"}};
    int n = 0;
    for (const auto& [decalage, montant, paye, statut] : echeances)
        inserer("INSERT INTO im_echeances_loyer (location_id, numero_echeance, date_echeance, montant, montant_paye, statut) "
                "VALUES (:l, :n, :d, :m, :p, :s)",
                {{"l", l}, {"n", ++n}, {"d", le(decalage)}, {"m", montant}, {"p", paye}, {"s", statut}});
    // One job per status; the finished and cancelled ones are not open, which leaves 3.
    for (const char* s : {"demande", "planifiee", "en_cours", "terminee", "annulee"})
        inserer("INSERT INTO im_maintenances (titre, statut) VALUES ('Fuite', :s)", {{"s", QString::fromLatin1(s)}});
    // Every type of the month counts, a cancelled one and another month's never.
    const QList<std::tuple<QString, double, QString, QString>> factures{
        {"facture", 1000, "emise", le(0)}, {"devis", 200, "emise", le(-9)}, {"recu", 30.5, "payee", le(18)},
        {"facture", 5000, "annulee", le(0)}, {"facture", 700, "emise", le(-10)}, {"facture", 800, "emise", le(19)}};
    // The counter restarts because it now builds invoice numbers, F-1 onwards.
    n = 0;
    for (const auto& [type, ttc, statut, date] : factures)
        inserer("INSERT INTO im_factures (numero, type, montant_ttc, statut, date_emission) VALUES (:n, :t, :m, :s, :d)",
                {{"n", QStringLiteral("F-%1").arg(++n)}, {"t", type}, {"m", ttc}, {"s", statut}, {"d", date}});

    const IndicateursImmo i = lire();
    // In progress are the two stays in checkin, including the one leaving today, which is the
    // single departure. The arrivals are the two due today that have not checked in.
    EXPECT_EQ(i.sejoursEnCours, 2);
    EXPECT_EQ(i.arriveesDuJour, 2);
    EXPECT_EQ(i.departsDuJour, 1);
    EXPECT_EQ(i.locationsActives, 1);
    EXPECT_EQ(i.echeancesImpayees, 4);
    EXPECT_EQ(i.maintenancesOuvertes, 3);
    EXPECT_DOUBLE_EQ(i.caMois, 1230.5);
    // Stays 10000 + 2000 + 300 + 5; rents still due 100 + 74.75.
    EXPECT_DOUBLE_EQ(i.revenusPrevus, 12479.75);
}

TEST_F(TableauBordTest, AlertesExpiration)
{
    chauffeur("Aujourdhui", le(0));
    chauffeur("Hier", le(-1));
    chauffeur("Inactif", le(3), "inactif");
    chauffeur("Mission", le(30), "en_mission");
    chauffeur("Tard", le(31));
    chauffeur("SansPermis");
    // Both ends of the window count, today and day 30. Yesterday, day 31, an inactive driver and
    // one without a licence date are left out, while a driver on a mission is kept.
    EXPECT_EQ(colonne(lire().permisExpirant, u"nom"), (QStringList{"Aujourdhui", "Mission"}));

    // Only each vehicle's most recently recorded policy or inspection counts.
    const qint64 a = vehicule("AB-1-CI"), b = vehicule("AB-2-CI"), c = vehicule("AB-3-CI");
    // The start date is the same for each policy, so it can't decide which is the latest; the
    // order of insertion does.
    auto police = [](qint64 v, const QString& fin) {
        inserer("INSERT INTO im_assurances_vehicule (vehicule_id, compagnie, numero_police, date_debut, date_fin) "
                "VALUES (:v, 'Assur', 'P', :d, :f)",
                {{"v", v}, {"d", le(-300)}, {"f", fin}});
    };
    // The order of these inserts is the point. For a, 7 days is replaced by 365: no alert. For b,
    // 360 is followed by 10: an alert, although the older policy runs longer. The policy of c has
    // already expired and is not listed.
    police(a, le(7));
    police(b, le(360));
    police(a, le(365));
    police(b, le(10));
    police(c, le(-1));
    auto visite = [](qint64 v, const QString& fin) {
        inserer("INSERT INTO im_visites_techniques (vehicule_id, date_visite, date_expiration, resultat) "
                "VALUES (:v, :d, :f, 'favorable')",
                {{"v", v}, {"d", le(-300)}, {"f", fin}});
    };
    // An inspection ending today still counts for c. For a, the later record at 200 days hides the
    // one at 2 days.
    visite(c, le(0));
    visite(a, le(2));
    visite(a, le(200));
    const IndicateursImmo i = lire();
    EXPECT_EQ(colonne(i.assurancesExpirant, u"immatriculation"), QStringList{"AB-2-CI"});
    EXPECT_EQ(colonne(i.assurancesExpirant, u"compagnie"), QStringList{"Assur"});
    EXPECT_EQ(colonne(i.visitesExpirant, u"immatriculation"), QStringList{"AB-3-CI"});
}

TEST_F(TableauBordTest, DroitRequis)
{
    // These rights cover the property module but not the dashboard, so the figures, the calendar
    // and the drivers' planning are each refused.
    connecterAvec(droitsImmo);
    EXPECT_EQ(refus([&] { lire(); }), refusDroit);
    EXPECT_EQ(refus([&] { service.calendrierOccupation(jour); }), refusDroit);
    EXPECT_EQ(refus([&] { service.planningChauffeurs(jour); }), refusDroit);
}

// The screen on the database's own today.
TEST_F(TableauBordTest, EcranHorsEcran)
{
    const qint64 b = bien("HOT-2");
    chambre(b, "1", "occupee", 1);
    chambre(b, "2", "libre", 1);
    chambre(b, "3", "libre", 1);
    // The screen runs on the real date, so rows are dated with CURDATE() instead of le(). The NULL
    // first name matters for the alert text checked below.
    inserer("INSERT INTO im_chauffeurs (nom, prenom, date_expiration_permis, statut) VALUES ('Konan', NULL, CURDATE(), 'disponible')");
    inserer("INSERT INTO im_reservations (client_id, bien_id, date_arrivee_prevue, date_depart_prevue, statut, montant_total) "
            "VALUES (:c, :b, CONCAT(CURDATE(), ' 12:00:00'), CONCAT(CURDATE() + INTERVAL 3 DAY, ' 12:00:00'), 'confirmee', 150000)",
            {{"c", client()}, {"b", b}});
    EcranTableauBordImmo e(nullptr, base());
    // Added before the figures arrive, to check that filling the dashboard keeps this block in
    // place and visible.
    e.tableauBord()->ajouterEnBas(new QLabel("bas"));
    e.resize(1100, 760);
    e.show();
    // The load is asynchronous. Waiting for figures or an error makes a failed read show its
    // message at once instead of running into the timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.tableauBord()->indicateurs() || e.tableauBord()->erreur(); }, 15000));
    ASSERT_FALSE(e.tableauBord()->erreur()) << e.tableauBord()->erreur()->toStdString();
    QApplication::processEvents();
    QStringList valeurs;
    for (QLabel* l : e.tableauBord()->findChildren<QLabel*>("valeurTuile"))
        valeurs << l->text();
    ASSERT_EQ(valeurs.size(), 10);
    // One room of three is occupied. Further down, tile 8 shows the forecast: 3 days over 3 rooms
    // x 30 days = 3,3 %.
    EXPECT_EQ(valeurs[0], "33,3 %");
    EXPECT_EQ(valeurs[2], "1");
    EXPECT_EQ(valeurs[8], "3,3 %");
    const auto cartes = e.tableauBord()->findChildren<QWidget*>("carteAlerte");
    // Only the driver's licence gives an alert, and a kind of alert with no rows gets no card.
    ASSERT_EQ(cartes.size(), 1);
    QStringList lignes;
    for (QLabel* l : cartes.first()->findChildren<QLabel*>())
        lignes << l->text();
    // Today is asked of the database, as the inserted rows were, so a different local clock can't
    // break the comparison.
    const QString aujourdhui = QDate::fromString(texte("SELECT CURDATE()"), Qt::ISODate).toString("dd/MM/yyyy");
    // The two spaces before the dash are where the empty first name would stand.
    EXPECT_EQ(lignes, (QStringList{"Permis de chauffeurs expirant sous 30 jours", "• Konan  — " + aujourdhui}));
    // The shell's block comes last, shown.
    QLabel* bas = nullptr;
    for (QLabel* l : e.tableauBord()->findChildren<QLabel*>())
        if (l->text() == "bas")
            bas = l;
    ASSERT_TRUE(bas);
    // A widget is visible only if its parents are shown too, so this fails if the block ends up in
    // a hidden container.
    EXPECT_TRUE(bas->isVisible());
    EXPECT_EQ(e.onglets()->count(), 3);
    // Only the first tab has been shown, so the calendar must not have read anything yet.
    EXPECT_EQ(e.onglets()->tabText(2), "Planning chauffeurs");
    // The month views load only once shown.
    EXPECT_EQ(e.calendrier()->chargementsTermines(), 0);
    capturer(&e, "immo_tableau_bord");
    // In English the longer titles wrap in their card: none is cut.
    {
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
        EcranTableauBordImmo anglais(nullptr, base());
        anglais.resize(1100, 760);
        anglais.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return anglais.tableauBord()->indicateurs().has_value(); }, 15000));
        QApplication::processEvents();
        // The language is shared by the whole process, so it goes back to French once the English
        // texts are built.
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        const QList<QLabel*> titres = anglais.tableauBord()->findChildren<QLabel*>("titreTuile");
        ASSERT_EQ(titres.size(), 10);
        for (QLabel* t : titres) {
            const QRect utile = t->contentsRect();
            // Computes the space the wrapped title needs inside its label. A single word that is
            // too long makes it too wide, too many lines make it too high; either would cut the
            // text.
            const QRect besoin = t->fontMetrics().boundingRect(utile, Qt::TextWordWrap, t->text());
            EXPECT_LE(besoin.width(), utile.width()) << t->text().toStdString();
            EXPECT_LE(besoin.height(), utile.height()) << t->text().toStdString();
        }
        capturer(&anglais, "immo_tableau_bord_en");
    }

    // Without the right: the reading fails as a whole, nothing partial.
    connecterAvec(droitsImmo);
    // The dashboard alone, without the tabs around it, read by a user who lacks the right.
    TableauBordImmo refuse(nullptr, base());
    refuse.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refuse.erreur().has_value(); }, 15000));
    EXPECT_EQ(*refuse.erreur(), "Lecture impossible : " + refusDroit);
    // No tile may appear next to the error.
    EXPECT_TRUE(refuse.findChildren<QLabel*>("valeurTuile").isEmpty());
}

} // namespace
