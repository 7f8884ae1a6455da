/*
 * Tests the reservations screen with its pages, day filter, entry form and detail dialog,
 * including status changes, payments and reduced rights. The fixture creates enough reservations
 * to spill onto a second page, one per day, with a table assigned to the first. Each reload is
 * detected by comparing the screen's counter of finished loads with a value read before the
 * action. Forms and payments are then followed until their refusal, toast or new amount appears.
 */
#include "admin/outils_ecrans_test.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/dialogue_saisie.h"
#include "restaurant/ecrans/ecran_reservations.h"
#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/service_tables.h"
#include "kit/composants/champs_saisie.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace resto_test;

namespace {

const QStringList tousDroits{"resto_reservation.view", "resto_reservation.create", "resto_reservation.edit",
                             "resto_reservation.delete", "tables.create"};

// Days are counted from today, with negative values in the past, so the data never goes out of
// date. The ISO form is the one given to the service, the date picker and the form.
QString jour(int d)
{
    return QDate::currentDate().addDays(d).toString(Qt::ISODate);
}

class TestEcranReservations : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        viderRestaurant(base());
        // The session is opened before any service call; the rights include tables.create because
        // the fixture also creates a table.
        connecterAvec(tousDroits);
        FicheTable f;
        f.numero = QStringLiteral("T1");
        table = ServiceTables(base()).creerTable(f);
        ServiceReservations s(base());
        // The 21 rows make one full page of 20 and a second page of 1. Row i falls on day 1 + i,
        // so a filter on a single day keeps one reservation, and T1 is taken on jour(1) alone.
        for (int i = 0; i < 21; ++i) {
            SaisieReservation r = SaisieReservation::nouvelle();
            r.nomClient = QStringLiteral("Client %1").arg(i);
            r.date = jour(1 + i);
            r.montantEstime = 10000;
            if (i == 0)
                r.tableId = table;
            s.creerReservation(r);
        }
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    template <class F> static void attendre(F f) { ASSERT_TRUE(QTest::qWaitFor(f, 20000)); }
    // Waits until more loads have finished than the count given. The caller must read that count
    // before the action, or a load that ends early would be missed and the wait would time out.
    static void attendreCharge(EcranReservations& e, int avant)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.chargementsTermines() > avant; }, 20000));
    }
    qint64 table = 0;
};

TEST_F(TestEcranReservations, PagesFiltresEtFormulaire)
{
    EcranReservations ecran(nullptr, base());
    ecran.resize(1100, 700);
    ecran.show();
    attendreCharge(ecran, 0);
    ASSERT_FALSE(ecran.message()) << ecran.message()->toStdString();
    ecrans_test::capturer(&ecran, QStringLiteral("ecran_reservations"));
    EXPECT_EQ(ecran.reservations().size(), 20);
    EXPECT_EQ(ecran.compteurs()->enAttente, 21);
    EXPECT_TRUE(ecran.findChild<QLabel*>("pied")->text().contains("21"));
    EXPECT_TRUE(ecran.findChild<QLabel*>("pied")->text().endsWith("1 / 2"));
    EXPECT_FALSE(ecran.findChild<QToolButton*>("precedent")->isEnabled());
    int n = ecran.chargementsTermines();
    // The argument is a step, not a page number: 1 goes forward and -1 goes back, while page()
    // counts from 0.
    ecran.changerPage(1);
    attendreCharge(ecran, n);
    EXPECT_EQ(ecran.reservations().size(), 1);
    EXPECT_FALSE(ecran.findChild<QToolButton*>("suivant")->isEnabled());

    // A picked day reloads from the first page, the rows of that day only; emptied, all of them again.
    auto* date = ecran.findChild<ChampDate*>("date");
    EXPECT_TRUE(date->estVide());
    date->definirIso(jour(1));
    n = ecran.chargementsTermines();
    // Setting the value from code is followed by an explicit editingFinished, the signal that
    // makes the screen reload.
    Q_EMIT date->editingFinished();
    attendreCharge(ecran, n);
    EXPECT_EQ(ecran.page(), 0);
    ASSERT_EQ(ecran.reservations().size(), 1);
    // Day 1 is the day of row 0. The filter was set from the second page, so page() at 0 shows
    // that it also went back to the start.
    EXPECT_EQ(ecran.reservations().first().qui, "Client 0");
    date->vider();
    n = ecran.chargementsTermines();
    Q_EMIT date->editingFinished();
    attendreCharge(ecran, n);
    EXPECT_EQ(ecran.reservations().size(), 20);

    // Two loads overlap (the second page, then at once the first): the latest one is shown.
    ecran.changerPage(1);
    // No event runs between the two calls, so the second page is still loading when the first is
    // asked for again.
    ecran.changerPage(-1);
    attendre([&] { return !ecran.chargement(); });
    EXPECT_EQ(ecran.page(), 0);
    EXPECT_EQ(ecran.reservations().size(), 20);
    EXPECT_TRUE(ecran.findChild<QLabel*>("pied")->text().endsWith("1 / 2"));

    // The form: a customer hides the name, a refused save keeps it open with what was typed.
    DialogueSaisie* form = nullptr;
    QObject::connect(&ecran, &EcranReservations::formulaireOuvert, [&](DialogueSaisie* d) { form = d; });
    // nullopt opens the form for a new reservation instead of an existing one.
    ecran.ouvrirFormulaire(std::nullopt);
    attendre([&] { return form != nullptr; });
    auto* verifier = form->findChild<QPushButton*>("verifier");
    // Availability cannot be checked without a table, so the button waits for a choice.
    EXPECT_FALSE(verifier->isEnabled());
    auto* tableChoix = form->findChild<QComboBox*>("table");
    tableChoix->setCurrentIndex(tableChoix->findData(table));
    EXPECT_TRUE(verifier->isEnabled());
    // Client 0 holds T1 on this day, so the answer must report a conflict. The comparison stops at
    // RES- because the rest depends on the reservation.
    form->findChild<ChampSaisie*>("date")->definirTexte(jour(1));
    ecrans_test::cliquer(verifier);
    auto* reponse = form->findChild<QLabel*>("reponse");
    attendre([&] { return !reponse->text().isEmpty(); });
    EXPECT_TRUE(reponse->text().startsWith("Table déjà réservée (réservation RES-")) << reponse->text().toStdString();
    // Yesterday is not accepted, which triggers the refusal.
    form->findChild<ChampSaisie*>("date")->definirTexte(jour(-1));
    // Quotes, an apostrophe and an emoji have to come through the form and the database unchanged.
    form->findChild<ChampSaisie*>("nom")->definirTexte("Awa l'\"ami\" 🍽");
    ecrans_test::capturer(form, QStringLiteral("ecran_reservations_formulaire"));
    ecrans_test::cliquer(form->boutonConfirmer());
    attendre([&] { return !form->refusAffiche().isEmpty(); });
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->findChild<ChampSaisie*>("nom")->texte(), "Awa l'\"ami\" 🍽");
    // The fixture's last reservation is on day 21, so T1, still selected, is free on day 40.
    form->findChild<ChampSaisie*>("date")->definirTexte(jour(40));
    // QPointer becomes null when the dialog is destroyed, which lets the wait detect it without
    // touching a dangling pointer.
    QPointer<DialogueSaisie> garde(form);
    ecrans_test::cliquer(form->boutonConfirmer());
    ASSERT_TRUE(ecrans_test::attendreToast("créée."));
    attendre([&] { return garde.isNull(); });
    // A count of exactly 1 also proves that the refused attempt stored nothing.
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM reservations WHERE nom_client = :n", {{"n", "Awa l'\"ami\" 🍽"}}), "1");
}

TEST_F(TestEcranReservations, DetailPucesAcompteEtDroits)
{
    EcranReservations ecran(nullptr, base());
    ecran.resize(1100, 700);
    ecran.show();
    attendreCharge(ecran, 0);
    const qint64 id = ecran.reservations().first().id;
    DetailReservation* d = ecran.ouvrirDetail(id);
    attendre([&] { return d->reservation().has_value(); });
    // The reservation is pending, and its current status gets no chip: the chips offer the other
    // statuses to move to.
    EXPECT_EQ(d->findChild<QPushButton*>("puce_en_attente"), nullptr);
    ASSERT_NE(d->findChild<QPushButton*>("puce_confirmee"), nullptr);
    const int avant = d->chargementsTermines();
    ecrans_test::cliquer(d->findChild<QPushButton*>("puce_confirmee"));
    attendre([&] { return d->chargementsTermines() > avant && d->reservation()->statut == "confirmee"; });
    EXPECT_EQ(d->message().value_or(""), "Statut : Confirmée.");

    DialogueSaisie* acompte = d->ouvrirDialogueAcompte(false);
    auto* mode = acompte->findChild<QComboBox*>("mode");
    // The payment modes are filled in after the dialog opens, so the form is not confirmed before
    // one exists.
    attendre([&] { return mode->count() > 0; });
    // A space between thousands and a decimal comma: the text must be read as 1500.5.
    acompte->findChild<ChampSaisie*>("montant")->definirTexte("1 500,5");
    ecrans_test::cliquer(acompte->boutonConfirmer());
    attendre([&] { return d->message() == QStringLiteral("Paiement enregistré.") && d->reservation()->montantPaye > 0; });
    EXPECT_DOUBLE_EQ(d->reservation()->montantPaye, 1500.5);
    // The payment reads its mode by its label and its moment as the interface writes dates.
    attendre([&] {
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral(" • Espèces")))
                return true;
        return false;
    });
    // The wait above ensures that at least one label matches, so the checks inside the loop do
    // run.
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral(" • Espèces"))) {
            // The expected text is formatted by the database from the latest payment of this
            // reservation, as day/month/year hour:minute.
            EXPECT_TRUE(l->text().startsWith(valeur(base(), "SELECT DATE_FORMAT(date_paiement, '%d/%m/%Y %H:%i') FROM reservation_paiements WHERE reservation_id = :i "
                                                          "ORDER BY id DESC LIMIT 1", {{"i", id}})))
                << l->text().toStdString();
            // The stored code must not show. The label itself does not trip this check, since
            // Espèces differs by its accent and its capital.
            EXPECT_FALSE(l->text().contains(QStringLiteral("espece")));
        }
    ecrans_test::capturer(d, QStringLiteral("ecran_reservations_detail"));
    d->close();

    connecterAvec({"resto_reservation.view"});
    DetailReservation* lecture = ecran.ouvrirDetail(id);
    attendre([&] { return lecture->reservation().has_value(); });
    // With the view right alone, deletion is absent from the dialog, while the other actions stay
    // in place but disabled.
    EXPECT_EQ(lecture->findChild<QPushButton*>("supprimer"), nullptr);
    for (const char* b : {"modifier", "encaisser", "rembourser", "puce_annulee"})
        EXPECT_FALSE(lecture->findChild<QPushButton*>(b)->isEnabled()) << b;
    EXPECT_TRUE(lecture->findChild<QPushButton*>("fermer")->isEnabled());
    lecture->close();
}

} // namespace
