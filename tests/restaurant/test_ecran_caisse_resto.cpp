/*
 * Drives the restaurant till, and the screen of invoiced restaurant sales, through their real
 * widgets, then checks what the widgets show and what the database holds. A test starts from the
 * fixture's rows, opens a session if it needs one, builds the screen and acts on it by clicks,
 * keys or direct calls. Loads and writes end later than the call that starts them, so a test waits
 * on donnees(), a signal or a query before it asserts. The last two tests hold the screen against
 * a full reload and count the statements it sends. The interface language is shared by the whole
 * process: a test that changes it sets French again before it ends.
 */
#include "admin/outils_ecrans_test.h"
#include "restaurant/ecrans/ecran_avoirs_resto.h"
#include "restaurant/ecrans/ecran_caisse_resto.h"
#include "kit/composants/dialogue_saisie.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/mot_de_passe.h"
#include "core/langue/langue_interface.h"
#include "kit/composants/champs_saisie.h"
#include "restaurant/outils_test_caisse_resto.h"
#include "settings/services/service_precommandes.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/services/service_verrouillage_caisse.h"
#include "settings/ecrans/onglet_precommandes.h"
#include "support/session_reelle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>
#include <future>
#include <tuple>

using namespace resto_test;

namespace {

// The base class supplies the database; this one adds the signed-in waiter 7, one product with a
// compulsory complement and one free table. Tests that need more tables, products or sessions
// insert them before they build the screen, which reads them on its first load.
class TestEcranCaisseResto : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        preparerCaisseResto(base());
        base().executer(QStringLiteral("DELETE FROM avoirs_resto"));
        // Waiter 7 is one of the rows written by preparerCaisseResto, so signing in comes after
        // it. Tests about rights call connecter again with another list, which replaces this one.
        ecrans_test::connecter({QStringLiteral("restaurants.caisse"), QStringLiteral("resto.ventes.annuler_apres_preparation")}, 7);
        garba = produit(base(), QStringLiteral("Garba"), 1500, 20);
        // No WHERE: it covers the products present now, which is Garba alone since the table was
        // just emptied. A product added later by a test keeps the column's default unless that
        // test runs the update again, as the last two do.
        base().executer(QStringLiteral("UPDATE produits SET univers_vente = 'restaurant'"));
        // The group is compulsory, so tapping Garba in the grid opens the complements dialog.
        // Tests that skip the dialog pass {piment} themselves. With the 100 supplement, one Garba
        // comes to 1500 + 100 = 1600.
        const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle, obligatoire) VALUES (:p, "
                                                        "'Piment', 1)"),
                                 {{"p", garba}});
        piment = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) VALUES (:g, "
                                                "'Fort', 100)"),
                         {{"g", g}});
        // Table 5 is the one table at the start, which is why several queries below read
        // table_restaurants without a WHERE. Its name, Terrasse, is what the table picker shows
        // first.
        table(base(), QStringLiteral("5"), QStringLiteral("libre"), QStringLiteral("Terrasse"));
    }
    void TearDown() override
    {
        ecrans_test::deconnecter();
        TestAvecBase::TearDown();
    }
    // Runs the event loop until the condition holds, for at most 20 seconds, so that results of
    // background loads can be delivered meanwhile. The ASSERT leaves this helper and not the
    // calling test: after a timeout the failure is recorded and the test goes on with its next
    // line.
    template <class F> static void attendre(F f) { ASSERT_TRUE(QTest::qWaitFor(f, 20000)); }
    // The keys of the actions menu's entries in display order, a "-" after the disabled ones.
    static QStringList entreesMenu(EcranCaisseResto& e)
    {
        // The menu is built but not shown, and freed on return. Callers therefore get names only,
        // never pointers to its buttons.
        std::unique_ptr<DialogueAlerte> menu(e.construireMenuActions());
        QStringList r;
        // Buttons without an object name are not entries and are left out. An enabled entry reads
        // "cuisine", a disabled one "pret-".
        for (QPushButton* b : menu->findChildren<QPushButton*>())
            if (!b->objectName().isEmpty())
                r << b->objectName() + (b->isEnabled() ? QString() : QStringLiteral("-"));
        return r;
    }
    // Matches the exact key, so a disabled entry ("pret-") and an absent one both give false. A
    // test that must tell them apart looks at entreesMenu itself.
    static bool entreeActive(EcranCaisseResto& e, const char* cle) { return entreesMenu(e).contains(QString::fromLatin1(cle)); }
    // The till on screen, its first load done.
    std::unique_ptr<EcranCaisseResto> ouvrirEcran(OptionsEcranCaisseResto o = {})
    {
        // These two options are set whatever the caller passed; the others, such as the refresh
        // intervals, are kept. The pre-order form is handed in as a function because the dialog
        // builds it when it opens.
        o.apercus = false;
        o.formulairePrecommandes = [](BaseDonnees& b) -> QWidget* { return new OngletPrecommandes(true, nullptr, b); };
        auto e = std::make_unique<EcranCaisseResto>(base(), o);
        e->resize(1280, 760);
        e->show();
        [&] { attendre([&] { return !e->chargement(); }); }();
        return e;
    }
    // Takes hidden labels too, unlike textesVisibles, and joins them with line breaks, so that a
    // caller can look for a fragment anywhere in the dialog.
    static QString texteDialogue(QWidget* d)
    {
        QStringList t;
        for (const QLabel* l : d->findChildren<QLabel*>())
            t << l->text();
        return t.join(u'\n');
    }
    // A query that finds no row gives "<aucune>", so a comparison with a figure fails instead of
    // passing on an empty result.
    QString v(const QString& sql) { return valeur(base(), sql); }
    qint64 garba = 0, piment = 0;
};

// The opening dialog, in French and English: its title, field and buttons,
// the focus in the float; refused because today's day is closed, it stays
// open with the float typed and the refusal under the field.
TEST_F(TestEcranCaisseResto, RefusDOuvertureGardeLeFondSaisi)
{
    // The day is closed and not removed, since the refusal expected below is the one for a day
    // already closed.
    base().executer(QStringLiteral("UPDATE journees SET statut = 'Fermer' WHERE dateJournee = CURDATE()"));
    struct Cas {
        const char* langue;
        QStringList textes;
    };
    for (const Cas& c : {Cas{"fr", {"Ouvrir la session restaurant", "Fond de caisse", "Annuler", "Ouvrir"}},
                         Cas{"en", {"Open the restaurant session", "Cash float", "Cancel", "Open"}}}) {
        // Set before the screen is built, so that the screen and its dialogs take their texts in
        // this language from the start and nothing already open has to be relabelled.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        auto e = ouvrirEcran();
        ecrans_test::cliquer(e->findChild<QPushButton*>(QStringLiteral("boutonOuvrirSession")));
        auto* d = ecrans_test::attendreDialogue<DialogueSaisie>(QStringLiteral("dialogueOuvertureSession"));
        ASSERT_TRUE(d);
        auto* fond = d->findChild<ChampSaisie*>(QStringLiteral("fondCaisse"));
        ASSERT_TRUE(fond);
        EXPECT_EQ(fond->texte(), QStringLiteral("0"));
        // The dialog puts the focus in its field once shown.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == fond->ligne(); }, 5000));
        QStringList vus = ecrans_test::textesVisibles(d);
        // The expected texts include the dialog's title, which is added here to the visible texts
        // so that one list covers them both.
        vus << d->titre()->text();
        for (const QString& t : c.textes)
            EXPECT_TRUE(vus.contains(t)) << t.toStdString() << " / " << vus.join(u'|').toStdString();
        ecrans_test::capturer(d, QStringLiteral("resto_ouverture_session_") + QLatin1String(c.langue));
        // The field starts at "0". Selecting it makes the typed figures replace it; otherwise they
        // would be added to that zero and the later comparison with "25000" would fail.
        fond->ligne()->selectAll();
        QTest::keyClicks(fond->ligne(), QStringLiteral("25000"));
        QTest::keyClick(fond->ligne(), Qt::Key_Return);
        // The refusal comes after the attempt to open, not on the key press, hence the wait. On a
        // timeout the output gives the refusal the dialog holds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fond->message()->isVisibleTo(d); }, 20000)) << d->refusAffiche().toStdString();
        // The language is a plain character pointer: comparing it with "fr" directly would compare
        // addresses. The string_view makes it a comparison of text.
        EXPECT_TRUE(fond->message()->text().contains(c.langue == std::string_view("fr") ? QStringLiteral("est déjà clôturée")
                                                                                      : QStringLiteral("already closed")))
            << fond->message()->text().toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(fond->texte(), QStringLiteral("25000"));
        EXPECT_FALSE(e->donnees().session.has_value());
        ecrans_test::capturer(d, QStringLiteral("resto_ouverture_refusee_") + QLatin1String(c.langue));
        // Closes the refused dialog before the next round opens another under the same object
        // name.
        d->reject();
    }
    // The screen built next and the tests that follow expect French texts.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    // Counted once after both rounds: neither refusal left a session row behind.
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM sessionventes WHERE type_caisse = 'resto'")), "0");

    // Escape leaves the gate page, as "Retour" does.
    auto e = ouvrirEcran();
    // The spy is on the back button itself, so the test proves that Escape ends in a click of that
    // button, exactly one, and not merely that the page reacts.
    QSignalSpy retour(e->findChild<QPushButton*>(QStringLiteral("retourCoquille")), &QPushButton::clicked);
    e->activateWindow();
    // Qt matches window shortcuts only in the active window, so the key is sent once activation is
    // confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
    QTest::keyClick(e->findChild<QPushButton*>(QStringLiteral("boutonOuvrirSession")), Qt::Key_Escape);
    EXPECT_EQ(retour.size(), 1);
}

// One waiter's whole service: gate, session, table, dish, kitchen, payment, closing. Each step
// relies on the state left by the one before, so the steps cannot be reordered. The figures follow
// one dish: 1500 plus the 100 complement makes 1600, paid with 2000, so 400 of change.
TEST_F(TestEcranCaisseResto, DeLaSessionAuPaiement)
{
    OptionsEcranCaisseResto o;
    o.apercus = false;
    EcranCaisseResto ecran(base(), o);
    ecran.resize(1280, 760);
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    ASSERT_FALSE(ecran.erreur()) << ecran.erreur()->toStdString();
    EXPECT_TRUE(ecrans_test::textesVisibles(&ecran).contains(QStringLiteral("Aucune session de caisse restaurant ouverte pour vous.")));
    ecrans_test::capturer(&ecran, QStringLiteral("caisse_resto_porte"));
    // The gate's restaurant icon stands above its text.
    const auto* icone = ecran.findChild<QLabel*>(QStringLiteral("iconePorte"));
    ASSERT_TRUE(icone && icone->isVisible());
    EXPECT_FALSE(icone->pixmap().isNull());
    for (const QLabel* l : ecran.findChildren<QLabel*>())
        if (l->isVisible() && l->text() == QStringLiteral("Aucune session de caisse restaurant ouverte pour vous.")) {
            // The bottom of the icon must be less than one pixel below the top of the text, so
            // touching is accepted: with both at 120 the test reads 120 < 121 and passes, while an
            // overlap of one pixel fails.
            EXPECT_LT(icone->mapTo(&ecran, QPoint(0, icone->height())).y(), l->mapTo(&ecran, QPoint(0, 1)).y());
        }
    // A float that is not a whole number opens with no float.
    ecrans_test::cliquer(ecran.findChild<QPushButton*>(QStringLiteral("boutonOuvrirSession")));
    auto* ouverture = ecrans_test::attendreDialogue<DialogueSaisie>(QStringLiteral("dialogueOuvertureSession"));
    ASSERT_TRUE(ouverture);
    // Opening is lenient where closing, at the end of this test, is strict: this text opens the
    // session with 0, while a missing count is refused there.
    ouverture->findChild<ChampSaisie*>(QStringLiteral("fondCaisse"))->definirTexte(QStringLiteral("abc"));
    ecrans_test::cliquer(ouverture->boutonConfirmer());
    attendre([&] { return ecran.donnees().session.has_value(); });
    EXPECT_EQ(v(QStringLiteral("SELECT montantTrouveCaisse FROM sessionventes WHERE type_caisse = 'resto'")), "0");

    ecran.ouvrirTables();
    auto* tables = ecrans_test::attendreDialogue(QStringLiteral("dialogueTables"));
    ASSERT_TRUE(tables);
    ecrans_test::cliquer(tables->findChild<QPushButton*>(QStringLiteral("table_5")));
    // Choosing a free table with no order in hand opens an order at once, before any dish: its id
    // stops being 0 while it still has no line.
    attendre([&] { return ecran.donnees().commande.id != 0; });

    ecrans_test::cliquer(ecran.findChild<QPushButton*>(QStringLiteral("produit_%1").arg(garba)));
    auto* complements = ecrans_test::attendreDialogue(QStringLiteral("dialogueComplements"));
    ASSERT_TRUE(complements);
    complements->findChild<QCheckBox*>(QStringLiteral("complement_%1").arg(piment))->setChecked(true);
    // The button is found by its French label, so this part depends on the interface being in
    // French.
    const auto boutons = complements->findChildren<QPushButton*>();
    for (QPushButton* b : boutons)
        if (b->text() == QStringLiteral("Ajouter"))
            ecrans_test::cliquer(b);
    attendre([&] { return ecran.donnees().commande.lignes.size() == 1; });
    EXPECT_EQ(ecran.donnees().commande.total, 1600);
    ecrans_test::capturer(&ecran, QStringLiteral("ecran_caisse_resto"));

    // The spy is created before the action, so that a ticket emitted at once is not missed. The
    // same holds for the receipt spy before the payment.
    QSignalSpy ticket(&ecran, &EcranCaisseResto::ticketCuisinePret);
    ecran.envoyerEnCuisine();
    ASSERT_TRUE(ecrans_test::attendreToast(QStringLiteral("Envoyé en cuisine : 1 × Garba")));
    attendre([&] { return ticket.count() == 1; });
    // The kitchen status decides which menu entries are enabled. It goes en_preparation, prete,
    // servie, and each wait below must end before the next entry is run, since that entry depends
    // on the status just reached.
    attendre([&] { return ecran.donnees().commande.statutCuisine == QStringLiteral("en_preparation"); });
    EXPECT_TRUE(entreeActive(ecran, "pret"));
    // While the dish is being prepared the bill cannot be asked for; after "servi" the same entry
    // is run and has its effect.
    EXPECT_FALSE(entreeActive(ecran, "encaisser"));
    ecran.executerMenu(QStringLiteral("pret"));
    attendre([&] { return ecran.donnees().commande.statutCuisine == QStringLiteral("prete"); });
    ecran.executerMenu(QStringLiteral("servi"));
    attendre([&] { return ecran.donnees().commande.statutCuisine == QStringLiteral("servie"); });
    ecran.executerMenu(QStringLiteral("encaisser"));
    // Read from the database because this entry changes the table's status and not the kitchen
    // status waited on above.
    attendre([&] { return v(QStringLiteral("SELECT statut FROM table_restaurants")) == QStringLiteral("a_encaisser"); });

    QSignalSpy recu(&ecran, &EcranCaisseResto::recuPret);
    ecran.ouvrirPaiement();
    auto* paiement = ecrans_test::attendreDialogue(QStringLiteral("dialoguePaiement"));
    ASSERT_TRUE(paiement);
    // No change before an amount is typed.
    EXPECT_FALSE(paiement->findChild<QLabel*>(QStringLiteral("monnaie"))->isVisibleTo(paiement));
    paiement->findChild<ChampSaisie*>(QStringLiteral("especes"))->definirTexte(QStringLiteral("2000"));
    EXPECT_TRUE(paiement->findChild<QLabel*>(QStringLiteral("monnaie"))->isVisibleTo(paiement));
    // The prefix "Monnaie : " is exactly ten characters long. The amount is left out here, so its
    // formatting does not matter, and is checked further down in the stored sale.
    EXPECT_EQ(paiement->findChild<QLabel*>(QStringLiteral("monnaie"))->text().left(10), QStringLiteral("Monnaie : "));
    for (QPushButton* b : paiement->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Valider le paiement"))
            ecrans_test::cliquer(b);
    attendre([&] { return recu.count() == 1; });
    // The receipt signal and the emptied order are waited for separately, because the screen goes
    // back to no order through its own reload. The database is read after both.
    attendre([&] { return ecran.donnees().commande.id == 0; });
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants")), "libre");
    // 2000 given for 1600 leaves 400, which the decimal column prints with two places.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', monnaie) FROM ventes")), "valide|400.00");

    // A missing or negative count is refused in the dialog, which keeps it; "12,5" reads as 12.5, the closing keeps whole amounts.
    ecrans_test::cliquer(ecran.findChild<QPushButton*>(QStringLiteral("boutonFermerSession")));
    auto* fermeture = ecrans_test::attendreDialogue<DialogueSaisie>(QStringLiteral("dialogueFermetureSession"));
    ASSERT_TRUE(fermeture);
    auto* compte = fermeture->findChild<ChampSaisie*>(QStringLiteral("montantCompte"));
    // Both refusals must leave the dialog open, the typed text unchanged and the session open, so
    // the loop can try the next value in the same dialog.
    for (const char* refuse : {"", "-1"}) {
        compte->definirTexte(QString::fromLatin1(refuse));
        ecrans_test::cliquer(fermeture->boutonConfirmer());
        EXPECT_EQ(fermeture->refusAffiche(), QStringLiteral("Le montant compté en caisse est invalide.")) << refuse;
        EXPECT_TRUE(fermeture->isVisible());
        EXPECT_EQ(compte->texte(), QString::fromLatin1(refuse));
        EXPECT_TRUE(ecran.donnees().session.has_value());
    }
    compte->definirTexte(QStringLiteral("12,5"));
    ecrans_test::cliquer(fermeture->boutonConfirmer());
    // The session is gone from the screen's data once the closing is done. 12.5 was then rounded
    // to 13, which the column prints as 13.00.
    attendre([&] { return !ecran.donnees().session.has_value(); });
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', montantDeclare) FROM sessionventes WHERE type_caisse = 'resto'")),
              "Fermer|13.00");
}

// The change line coming and going never moves "Valider le paiement" under the cashier's finger, in either language.
TEST_F(TestEcranCaisseResto, PaiementGardeSonBoutonEnPlace)
{
    ouvrirSession(base(), 7);
    // Each language comes with its label for the confirming button, since the button is looked up
    // by text further down.
    for (const auto& [langue, valider] : {std::pair{"fr", "Valider le paiement"}, std::pair{"en", "Validate the payment"}}) {
        SCOPED_TRACE(langue);
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        auto ecran = ouvrirEcran();
        ecran->resize(1280, 720);
        // The first round leaves its order unpaid, so the second finds it on opening and must not
        // add another dish. Without this test the second round would run on an order of a
        // different amount.
        if (ecran->donnees().commande.id == 0) {
            ecran->ajouterProduit(garba, {piment});
            attendre([&] { return ecran->donnees().commande.id != 0; });
        }
        ecran->ouvrirPaiement();
        auto* paiement = ecrans_test::attendreDialogue(QStringLiteral("dialoguePaiement"));
        ASSERT_TRUE(paiement);
        QPushButton* bouton = nullptr;
        for (QPushButton* b : paiement->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(valider))
                bouton = b;
        ASSERT_TRUE(bouton);
        // Lets the layout settle first; a position read too early would differ from the later ones
        // for reasons unrelated to the change line.
        QTest::qWait(50);
        // The dialog's size is compared along with the button's position inside it: a dialog that
        // grew could be moved on screen while its button kept the same inner position.
        const auto place = [&] { return std::pair{bouton->mapTo(paiement, QPoint()), paiement->size()}; };
        const auto avant = place();
        ecrans_test::capturer(paiement, QStringLiteral("resto_paiement_avant_%1").arg(QString::fromLatin1(langue)));
        auto* especes = paiement->findChild<ChampSaisie*>(QStringLiteral("especes"));
        // 10000 is well above the 1600 due, so there is change to show. Clearing the field below
        // takes it away again, and the place is checked in both directions.
        especes->definirTexte(QStringLiteral("10000"));
        QTest::qWait(50);
        EXPECT_TRUE(paiement->findChild<QLabel*>(QStringLiteral("monnaie"))->isVisibleTo(paiement));
        EXPECT_EQ(place(), avant);
        ecrans_test::capturer(paiement, QStringLiteral("resto_paiement_monnaie_%1").arg(QString::fromLatin1(langue)));
        especes->definirTexte(QString());
        QTest::qWait(50);
        EXPECT_EQ(place(), avant);
        // attendreDialogue without a type gives a plain widget, so a cast is needed to reach
        // reject(). Refusing the dialog leaves the order unpaid for the next round.
        qobject_cast<QDialog*>(paiement)->reject();
        QTest::qWait(20);
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

// The lock lives in the session row, not just in this window: the idle screen writes it, the
// standard till's service reads it, and an unlock written by someone else closes the dialog here.
TEST_F(TestEcranCaisseResto, VerrouParInactiviteEtLeveeAilleurs)
{
    base().executer(QStringLiteral("UPDATE users SET password = :p WHERE id = 7"), {{"p", hacherMotDePasse(QStringLiteral("secret"), 4)}});
    ouvrirSession(base(), 7);
    OptionsEcranCaisseResto o;
    o.apercus = false;
    // The delays are cut so that the lock falls after about 0.3 seconds without input, checked
    // every 100 ms, far inside the 10 seconds allowed for the dialog to appear.
    o.intervalleVerrouMs = 100;
    o.intervalleInactiviteMs = 100;
    o.delaiInactiviteMs = 300;
    EcranCaisseResto ecran(base(), o);
    ecran.show();
    attendre([&] { return ecran.donnees().session.has_value(); });
    auto* d = ecrans_test::attendreDialogue<DialogueMotDePasse>(QStringLiteral("dialogueDeverrouillage"), 10000);
    ASSERT_TRUE(d);
    EXPECT_EQ(v(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), "verrouille");
    // The standard till's guard sees the restaurant lock too.
    EXPECT_TRUE(ServiceVerrouillageCaisse(base()).estVerrouillee());
    // The lock dialog must not be dismissed by Escape, unlike the other dialogs of the till;
    // otherwise the key would give the screen back without a password.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    d->champ()->setText(QStringLiteral("faux"));
    QTest::keyClick(d->champ(), Qt::Key_Return);
    // A wrong password leaves the dialog open with its message, so the same dialog is still there
    // for the unlock from elsewhere.
    attendre([&] { return d->erreur()->text().contains(QStringLiteral("Mot de passe incorrect")); });
    // The closing dialog may be hidden or deleted. The guarded pointer becomes null in the second
    // case, so the wait below is valid in both.
    QPointer<DialogueMotDePasse> garde(d);
    // Another workstation unlocks with the password: the dialog closes here.
    ServiceVerrouillageCaisse(base(), QStringLiteral("caisse")).deverrouiller(QStringLiteral("secret"));
    // Nothing is typed here: the screen learns of the unlock through its periodic lock check,
    // which is why that interval was shortened above.
    attendre([&] { return !garde || !garde->isVisible(); });
    EXPECT_EQ(v(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), "deverrouille");
}

// Starts with an order on table 5 and moves to table 6 by opening a second order, which puts the
// first on hold. The transfer then hands over the order on screen alone, the one of table 6, and
// leaves the screen with none.
TEST_F(TestEcranCaisseResto, ChangementDeTableEtTransfert)
{
    ouvrirSession(base(), 7);
    ouvrirSession(base(), 8);
    table(base(), QStringLiteral("6"));
    ServiceCaisseResto s(base());
    // The order is written through the service before the screen exists, so the screen finds it on
    // its first load. The complement goes with it because Garba's group is compulsory.
    s.ajouterProduit(garba, lireEntier(v(QStringLiteral("SELECT id FROM table_restaurants WHERE numero_table = '5'"))),
                     [this] {
                         OptionsAjoutResto o;
                         o.complementIds = {piment};
                         return o;
                     }());
    OptionsEcranCaisseResto o;
    o.apercus = false;
    EcranCaisseResto ecran(base(), o);
    ecran.show();
    attendre([&] { return ecran.donnees().commande.id != 0; });
    ecran.ouvrirTables();
    auto* tables = ecrans_test::attendreDialogue(QStringLiteral("dialogueTables"));
    ASSERT_TRUE(tables);
    ecrans_test::cliquer(tables->findChild<QPushButton*>(QStringLiteral("table_6")));
    // Picking another table while an order is in hand asks what to do with that order, whereas
    // picking one with no order, as in the payment test, asks nothing.
    auto* mode = ecrans_test::attendreDialogue(QStringLiteral("dialogueModeTable"));
    ASSERT_TRUE(mode);
    ecrans_test::cliquer(mode->findChild<QPushButton*>(QStringLiteral("mode_nouvelle_commande")));
    attendre([&] { return ecran.donnees().commande.numeroTable == QStringLiteral("6"); });
    // The order of table 5 is not closed by the move: it is the one now waiting.
    EXPECT_EQ(ecran.donnees().enAttente.size(), 1);

    EXPECT_TRUE(entreeActive(ecran, "transferer"));
    ecran.executerMenu(QStringLiteral("transferer"));
    auto* transfert = ecrans_test::attendreDialogue(QStringLiteral("dialogueTransfert"));
    ASSERT_TRUE(transfert);
    // The list leaves out the waiter who hands over, who is signed in as 7.
    EXPECT_FALSE(transfert->findChild<QPushButton*>(QStringLiteral("serveur_7")));
    ecrans_test::cliquer(transfert->findChild<QPushButton*>(QStringLiteral("serveur_8")));
    ASSERT_TRUE(ecrans_test::attendreToast(QStringLiteral("Commande transférée.")));
    attendre([&] { return ecran.donnees().commande.id == 0; });
    // Exactly one of the two orders in progress changed hands, and it is still in progress; the
    // one on hold stays with waiter 7.
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE user_id = 8 AND statut = 'encours'")), "1");
}

// The overview leaves out inactive and merged tables; freeing, merging and
// splitting each start with a table picker of their own.
TEST_F(TestEcranCaisseResto, ChoixDesTablesParOperation)
{
    // With table 5 from the fixture there are four tables, one in each status: free, occupied,
    // merged and inactive. The counts expected below depend on that mix, so a table added here
    // changes them.
    ouvrirSession(base(), 7);
    table(base(), QStringLiteral("6"), QStringLiteral("occupee"));
    table(base(), QStringLiteral("7"), QStringLiteral("fusionnee"));
    table(base(), QStringLiteral("8"), QStringLiteral("inactive"));
    auto ecran = ouvrirEcran();
    ecran->ouvrirTables();
    auto* tables = ecrans_test::attendreDialogue(QStringLiteral("dialogueTables"));
    ASSERT_TRUE(tables);
    for (const auto& [numero, present] : {std::pair{"5", true}, std::pair{"6", true}, std::pair{"7", false}, std::pair{"8", false}})
        EXPECT_EQ(tables->findChild<QPushButton*>(QStringLiteral("table_") + QLatin1String(numero)) != nullptr, present) << numero;
    // The label for an empty overview must be absent, and not just hidden, when there is a table
    // to show.
    EXPECT_FALSE(tables->findChild<QLabel*>(QStringLiteral("tablesVides")));
    static_cast<QDialog*>(tables)->reject();
    attendre([&] { return !ecrans_test::dialogueOuvert<QWidget>(QStringLiteral("dialogueTables")); });


    struct Cas {
        const char* cle;
        QString titre;
        // How many of the four tables the picker offers for this operation. The number is checked,
        // not which tables they are.
        int candidates;
    };
    for (const Cas& c : {Cas{"liberer", QStringLiteral("Libérer une table"), 3}, Cas{"fusionner", QStringLiteral("Table principale"), 1},
                         Cas{"separer", QStringLiteral("Séparer les tables fusionnées sur…"), 3}}) {
        ecran->executerMenu(QString::fromLatin1(c.cle));
        auto* d = ecrans_test::attendreDialogue<DialogueAlerte>(QStringLiteral("dialogueChoixTable"));
        ASSERT_TRUE(d) << c.cle;
        EXPECT_EQ(d->titre()->text(), c.titre);
        auto* liste = d->findChild<QListWidget*>();
        ASSERT_TRUE(liste);
        EXPECT_EQ(liste->count(), c.candidates) << c.cle;
        if (QLatin1String(c.cle) == u"fusionner")
            ecrans_test::capturer(d, QStringLiteral("resto_table_principale"));
        d->reject();
        // The three pickers share one object name. Without waiting for this one to go, the next
        // round could find it instead of its own and compare the wrong title.
        attendre([&] { return !ecrans_test::dialogueOuvert<QWidget>(QStringLiteral("dialogueChoixTable")); });
    }
}

// Without a table to serve, the overview says where tables are made.
TEST_F(TestEcranCaisseResto, TablesVidesDisentOuLesCreer)
{
    ouvrirSession(base(), 7);
    // The tables are made inactive, not deleted: the message must also appear when rows exist but
    // none can serve.
    base().executer(QStringLiteral("UPDATE table_restaurants SET statut = 'inactive'"));
    auto ecran = ouvrirEcran();
    ecran->ouvrirTables();
    auto* tables = ecrans_test::attendreDialogue(QStringLiteral("dialogueTables"));
    ASSERT_TRUE(tables);
    auto* vide = tables->findChild<QLabel*>(QStringLiteral("tablesVides"));
    ASSERT_TRUE(vide);
    EXPECT_EQ(vide->text(), QStringLiteral("Aucune table : créez-la d'abord dans « Restaurant › Tables »."));
    static_cast<QDialog*>(tables)->reject();
}

// Cancelling a line sent to the kitchen: its notice, and "Annuler l'article"
// only once a reason is chosen.
TEST_F(TestEcranCaisseResto, AnnulationDUneLigneEnCuisine)
{
    ouvrirSession(base(), 7);
    // preparerCaisseResto emptied the reasons, so without this row the list in the dialog would
    // have nothing to choose and the button could not be enabled.
    inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle) VALUES ('erreur', 'Erreur de saisie')"));
    ServiceCaisseResto s(base());
    s.ajouterProduit(garba, lireEntier(v(QStringLiteral("SELECT id FROM table_restaurants WHERE numero_table = '5'"))),
                     [this] {
                         OptionsAjoutResto o;
                         o.complementIds = {piment};
                         return o;
                     }());
    // Sending marks the line as gone to the kitchen. That mark brings the notice and the
    // compulsory reason, so it has to be set before the screen loads.
    s.envoyerEnCuisine();
    auto ecran = ouvrirEcran();
    // The size is tested first: asking an empty list for its first line would be invalid.
    attendre([&] { return ecran->donnees().commande.lignes.size() == 1 && ecran->donnees().commande.lignes.first().envoyeeCuisine; });
    ecran->demanderAnnulation(ecran->donnees().commande.lignes.first());
    auto* d = ecrans_test::attendreDialogue<DialogueAlerte>(QStringLiteral("dialogueAnnulationLigne"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->titre()->text(), QStringLiteral("Annuler « Garba »"));
    const QStringList textes = ecrans_test::textesVisibles(d);
    for (const char* attendu : {"Cet article est déjà en cuisine : seul un responsable peut l'annuler.", "Motif *", "Retour", "Annuler l'article"})
        EXPECT_TRUE(textes.contains(QString::fromUtf8(attendu))) << attendu << " / " << textes.join(u'|').toStdString();
    auto* confirmer = d->findChild<QPushButton*>(QStringLiteral("annulerArticle"));
    ASSERT_TRUE(confirmer);
    EXPECT_FALSE(confirmer->isEnabled());
    // The button was disabled before this call, so the list does not start on a reason by itself.
    // Index 0 is already a real reason and not a blank entry.
    d->findChild<QComboBox*>(QStringLiteral("motif"))->setCurrentIndex(0);
    EXPECT_TRUE(confirmer->isEnabled());
    d->reject();
}

// Pre-orders off for the restaurant till: refused with their message, the order kept.
TEST_F(TestEcranCaisseResto, PrecommandeDesactiveePourLaCaisseRestaurant)
{
    // Signs in again with the pre-order right added, so that the refusal below comes from the
    // setting and not from a missing right.
    ecrans_test::connecter({QStringLiteral("restaurants.caisse"), QStringLiteral("caisse.precommande.gerer")}, 7);
    ouvrirSession(base(), 7);
    ServiceCaisseResto(base()).ajouterProduit(garba, lireEntier(v(QStringLiteral("SELECT id FROM table_restaurants WHERE numero_table = '5'"))),
                                              [this] {
                                                  OptionsAjoutResto o;
                                                  o.complementIds = {piment};
                                                  return o;
                                              }());
    // States the starting condition: nothing in this test switches pre-orders off, so the test
    // stops here if they happen to be on.
    ASSERT_FALSE(ServicePrecommandes(base()).estActivePour(QStringLiteral("resto")));
    auto ecran = ouvrirEcran();
    attendre([&] { return ecran->donnees().commande.id != 0; });
    // The id is kept so that the last query checks this very order: still in progress, neither
    // converted nor deleted by the refused action.
    const qint64 commande = ecran->donnees().commande.id;
    ecran->executerMenu(QStringLiteral("precommande_creer"));
    EXPECT_TRUE(ecrans_test::attendreToast(QStringLiteral("Les précommandes sont désactivées pour la caisse restaurant."), 5000));
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE statut = 'encours' AND id = %1").arg(commande)), "1");
}

// The same sale is opened under two sets of rights. Without the right the screen loads and its
// list is empty although the sale exists; with it the sale is listed and its credit note button is
// enabled.
TEST_F(TestEcranCaisseResto, AvoirDesactiveSansLeDroit)
{
    // Written directly as a validated sale, without a session or a payment, because the screen of
    // invoiced sales is the subject here and not the way a sale gets there.
    const qint64 vente = inserer(base(), QStringLiteral("INSERT INTO ventes (numvente, numTicket, type_caisse, statut, totalVente, "
                                                        "dateValidation) VALUES ('VR00000009', 'R1/9', 'resto', 'valide', 1500, NOW())"));
    base().executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral) VALUES (:v, :p, 1, "
                                   "1500)"),
                    {{"v", vente}, {"p", garba}});
    // Without the page's right the invoiced sales are not read at all.
    ecrans_test::connecter({}, 7);
    {
        // The block ends this screen's life before the rights change, so the second screen starts
        // with its own load under the new rights.
        EcranAvoirsResto ecran(nullptr, base());
        ecran.show();
        attendre([&] { return !ecran.chargement(); });
        EXPECT_TRUE(ecran.ventes().isEmpty());
    }
    ecrans_test::connecter({QStringLiteral("resto.ventes.generer_avoir")}, 7);
    EcranAvoirsResto ecran(nullptr, base());
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    ASSERT_EQ(ecran.ventes().size(), 1);
    ecran.ouvrirVenteFacturee(ecran.ventes().first());
    auto* d = ecrans_test::attendreDialogue(QStringLiteral("dialogueVenteFacturee"));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("boutonAvoir"))->isEnabled());
    ecrans_test::capturer(&ecran, QStringLiteral("ecran_avoirs_resto"));
    d->close();
}

TEST_F(TestEcranCaisseResto, ClocheDesCommandesClientsEnAttente)
{
    ouvrirSession(base(), 7);
    // The customers' orders are not among the tables emptied by preparerCaisseResto, so rows from
    // elsewhere would otherwise be counted.
    base().executer(QStringLiteral("DELETE FROM commande_client_tables"));
    auto ecran = ouvrirEcran();
    auto* cloche = ecran->findChild<QToolButton*>(QStringLiteral("boutonCommandesClients"));
    ASSERT_TRUE(cloche);
    // With nothing waiting the bell stays in the bar, disabled and without its badge, and does not
    // vanish.
    EXPECT_FALSE(cloche->isEnabled());
    EXPECT_FALSE(cloche->findChild<QLabel*>(QStringLiteral("badgeCommandesClients"))->isVisibleTo(cloche));

    // Only the waiting ones count, over every table.
    const QString t = v(QStringLiteral("SELECT id FROM table_restaurants LIMIT 1"));
    // Four orders on one table, of which two are waiting: the bell must show 2, not 4, and not 1
    // for the single table.
    for (const char* statut : {"en_attente", "en_attente", "acceptee", "annulee"})
        base().executer(QStringLiteral("INSERT INTO commande_client_tables (table_restaurant_id, statut, created_at) VALUES (:t, :s, NOW())"),
                        {{"t", t}, {"s", QString::fromLatin1(statut)}});
    // The assignment destroys the first screen and its widgets with it, so the bell has to be
    // looked up again in the new screen before it is used.
    ecran = ouvrirEcran();
    EXPECT_EQ(ecran->donnees().commandesClientsEnAttente, 2);
    cloche = ecran->findChild<QToolButton*>(QStringLiteral("boutonCommandesClients"));
    ASSERT_TRUE(cloche->isEnabled());
    auto* badge = cloche->findChild<QLabel*>(QStringLiteral("badgeCommandesClients"));
    EXPECT_TRUE(badge->isVisibleTo(cloche));
    EXPECT_EQ(badge->text(), QStringLiteral("2"));
    ecrans_test::capturer(ecran.get(), QStringLiteral("caisse_resto_barre"));

    ecrans_test::cliquer(cloche);
    auto* d = ecrans_test::attendreDialogue(QStringLiteral("dialogueCommandesClients"));
    ASSERT_TRUE(d);
    QTest::qWait(300);
    ecrans_test::capturer(d, QStringLiteral("caisse_resto_commandes_clients"));
    // Closing the dialog must cause a reload. The counter is read just before, so that a load
    // finished earlier cannot satisfy the wait.
    const int ouverts = ecran->chargementsTermines();
    d->close();
    attendre([&] { return ecran->chargementsTermines() > ouverts; });
}

// Separates three things: the waiter of the current order, the waiter remembered for the user, and
// the flag that says whether to use him. Each is read both on the screen and in the database.
TEST_F(TestEcranCaisseResto, ServeurChoisiEtGarde)
{
    ouvrirSession(base(), 7);
    // The order exists before the screen does, so choosing a waiter changes that order at once and
    // does not merely prepare the next one.
    ServiceCaisseResto(base()).nouvelleCommandeAEmporter();
    auto ecran = ouvrirEcran();
    ASSERT_NE(ecran->donnees().commande.id, 0);
    auto* liste = ecran->findChild<QComboBox*>(QStringLiteral("choixServeur"));
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->itemText(0), QStringLiteral("—"));
    // The entries carry the user's id as data. Index 0 is the dash for no waiter, so a real waiter
    // is found at 1 or above, and -1 would mean he is missing.
    const int traore = liste->findData(8);
    ASSERT_GT(traore, 0);
    liste->setCurrentIndex(traore);
    // In Qt setCurrentIndex does not emit activated, which is kept for a choice made by the user.
    // The signal is therefore emitted by hand to stand for that choice.
    Q_EMIT liste->activated(traore);
    attendre([&] { return ecran->donnees().commande.serveurId == 8; });
    EXPECT_EQ(ecran->serveurChoisi(), 8);
    // Without the pin the choice is not remembered.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(COALESCE(caisse_serveur_defaut_id, '-'), '|', COALESCE(caisse_serveur_defaut_actif, 0)) FROM users WHERE id = 7")),
              "-|0");

    ecrans_test::cliquer(ecran->findChild<QToolButton*>(QStringLiteral("epingleServeur")));
    // Both are awaited: the pin as the screen holds it, and the kept waiter as read back from the
    // database.
    attendre([&] { return ecran->garderServeur() && ecran->donnees().serveurGarde.first; });
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(caisse_serveur_defaut_id, '|', caisse_serveur_defaut_actif) FROM users WHERE id = 7")), "8|1");
    EXPECT_TRUE(ecran->findChild<QToolButton*>(QStringLiteral("epingleServeur"))->isChecked());

    // Kept waiter: the next order, opened from the grid, is his.
    ServiceCaisseResto(base()).supprimerCommande();
    // A new screen shows that the waiter comes from the stored preference: with the order deleted,
    // nothing else on the screen could name him.
    ecran = ouvrirEcran();
    ASSERT_EQ(ecran->donnees().commande.id, 0);
    EXPECT_EQ(ecran->serveurChoisi(), 8);
    ecran->ajouterProduit(garba, {piment});
    attendre([&] { return ecran->donnees().commande.id != 0; });
    // The filter on deleted_at keeps the order deleted above out of the answer, even if its row
    // remains.
    EXPECT_EQ(v(QStringLiteral("SELECT serveur_id FROM ventes WHERE statut = 'encours' AND deleted_at IS NULL")), "8");

    // Pin off: the flag goes, the remembered waiter stays.
    ecran->basculerServeurActif();
    attendre([&] { return !ecran->donnees().serveurGarde.first; });
    // Compared with "8|1" above, only the flag has changed, so pinning again could bring the same
    // waiter back.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(caisse_serveur_defaut_id, '|', caisse_serveur_defaut_actif) FROM users WHERE id = 7")), "8|0");

    // The company switch hides the picker.
    base().executer(QStringLiteral("INSERT INTO societes (nom) SELECT 'Test resto' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM societes)"));
    // The switch is a column of the company row, and an UPDATE without a row would change nothing.
    // The insert just above makes sure that there is one.
    base().executer(QStringLiteral("UPDATE societes SET caisse_afficher_serveur_resto = 0"));
    ecran = ouvrirEcran();
    // The row is not built at all when the switch is off, so the test looks for its absence and
    // not for a hidden widget.
    EXPECT_FALSE(ecran->findChild<QWidget*>(QStringLiteral("rangeeServeur")));
    base().executer(QStringLiteral("UPDATE societes SET caisse_afficher_serveur_resto = 1"));
    // Company rows are not cleared by preparerCaisseResto, so the switch is put back and the row
    // goes only if this test created it, which its name tells.
    base().executer(QStringLiteral("DELETE FROM societes WHERE nom = 'Test resto'"));
}

// Six restaurant sales and one of the standard till, all by the same waiter, so that the list must
// both stop at five and keep to its own session.
TEST_F(TestEcranCaisseResto, CinqDernieresVentesDeLaSessionResto)
{
    ecrans_test::connecter({QStringLiteral("restaurants.caisse"), QStringLiteral("ventes.derniers_tickets")}, 7);
    const qint64 resto = ouvrirSession(base(), 7);
    const qint64 caisse = inserer(base(), QStringLiteral("INSERT INTO sessionventes (vendeur, user_id, type_caisse, statut, "
                                                         "statutMontantTrouveCaisse, created_at) VALUES ('7', 7, 'caisse', 'Ouvert', "
                                                         "'confirmer', NOW())"));
    // The creation times are one second apart, so "newest first" has a single answer. With the
    // same NOW() for all of them the order would be undefined. The oldest, R/1, is the one that
    // must drop out.
    for (int i = 1; i <= 6; ++i)
        inserer(base(), QStringLiteral("INSERT INTO ventes (numvente, numTicket, user_id, session_id, type_caisse, statut, totalVente, "
                                       "modePaiement, dateValidation, created_at) VALUES (:n, :t, 7, :s, 'resto', 'valide', 1500, "
                                       "'Espece', NOW(), NOW() + INTERVAL :i SECOND)"),
                {{"n", QStringLiteral("VR0000000%1").arg(i)}, {"t", QStringLiteral("R/%1").arg(i)}, {"s", resto}, {"i", i}});
    // Dated an hour ahead, this sale is the newest of all: if the list did not leave out the other
    // till, it would come first and the comparison would fail.
    inserer(base(), QStringLiteral("INSERT INTO ventes (numvente, numTicket, user_id, session_id, type_caisse, statut, totalVente, "
                                   "dateValidation, created_at) VALUES ('VC1', 'C/1', 7, :s, 'caisse', 'valide', 900, NOW(), NOW() + "
                                   "INTERVAL 1 HOUR)"),
            {{"s", caisse}});
    const QString derniere = v(QStringLiteral("SELECT id FROM ventes WHERE numTicket = 'R/6'"));
    // Only the newest sale gets a line, since it is the one reprinted below.
    base().executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, prixUnitaire, totalGeneral) VALUES "
                                   "(:v, :p, 1, 1500, 1500)"),
                    {{"v", derniere}, {"p", garba}});
    auto ecran = ouvrirEcran();
    ecrans_test::cliquer(ecran->findChild<QPushButton*>(QStringLiteral("boutonDernieresVentes")));
    auto* d = ecrans_test::attendreDialogue(QStringLiteral("dialogueDernieresVentes"));
    ASSERT_TRUE(d);
    auto* liste = d->findChild<QListWidget*>(QStringLiteral("listeDernieresVentes"));
    // The dialog opens before its list is filled, so reading the entries at once could find none.
    attendre([&] { return liste->count() > 0; });
    QStringList tickets;
    // An entry begins with the ticket number followed by a dash between double spaces; the section
    // before that separator is the number alone, such as "R/6".
    for (int i = 0; i < liste->count(); ++i)
        tickets << liste->item(i)->text().section(QStringLiteral("  —  "), 0, 0);
    // The standard till's sale stays out; the newest first.
    EXPECT_EQ(tickets, (QStringList{"R/6", "R/5", "R/4", "R/3", "R/2"}));
    ecrans_test::capturer(d, QStringLiteral("caisse_resto_dernieres_ventes"));
    QSignalSpy recu(ecran.get(), &EcranCaisseResto::recuPret);
    // Pressed without choosing a row first: the receipt comes all the same.
    ecrans_test::cliquer(d->findChild<QPushButton*>(QStringLiteral("reimprimerVente")));
    attendre([&] { return recu.count() == 1; });
    // A PDF document begins with these characters, so this tells a real document from an empty or
    // failed one without depending on its contents.
    EXPECT_TRUE(recu.first().first().toByteArray().startsWith("%PDF"));
}

// Two dishes: one without a composition and with no stock, the other with two components of which
// one falls short. The sheet must treat the two shortages differently.
TEST_F(TestEcranCaisseResto, FicheDeComposition)
{
    ouvrirSession(base(), 7);
    const qint64 vide = produit(base(), QStringLiteral("Alloco"), 800, 0, QStringLiteral("Plat"));
    const qint64 plat = produit(base(), QStringLiteral("Kedjenou"), 3000, 5, QStringLiteral("Plat"));
    const qint64 poulet = produit(base(), QStringLiteral("Poulet"), 0, 3, QStringLiteral("composant"));
    // 0.2 kg in stock against the 0.25 kg needed for one Kedjenou, so the rice is short, while the
    // chicken has 3 for the 1 it needs.
    const qint64 riz = produit(base(), QStringLiteral("Riz"), 0, 0.2, QStringLiteral("composant"));
    base().executer(QStringLiteral("INSERT INTO compositions (parent_id, enfant_id, quantite, unite_mesure) VALUES (:p, :a, 1, 'kg'), "
                                   "(:p, :b, 0.25, 'kg')"),
                    {{"p", plat}, {"a", poulet}, {"b", riz}});
    auto ecran = ouvrirEcran();
    struct Cas {
        qint64 produit;
        QStringList attendus;
        // How many components are marked as short. It is 0 for the dish without components
        // although its own stock is insufficient, because the mark belongs to a component row.
        int manquants;
    };
    // The figures are expected as the French interface writes them, with a decimal comma: 0.25
    // becomes "0,25 kg" and 0.2 becomes "0,2".
    for (const Cas& c : {Cas{vide, {"Aucune composition enregistrée.", "Stock : 0", "Stock insuffisant"}, 0},
                         Cas{plat, {"Composition", "Poulet — 1 kg", "Stock : 3", "Riz — 0,25 kg", "Stock : 0,2 — insuffisant",
                                    "Attention : le stock de certains composants est insuffisant pour préparer ce produit."},
                             1}}) {
        auto* info = ecran->findChild<QToolButton*>(QStringLiteral("composition_%1").arg(c.produit));
        ASSERT_TRUE(info);
        ecrans_test::cliquer(info);
        auto* d = ecrans_test::attendreDialogue(QStringLiteral("dialogueComposition"));
        ASSERT_TRUE(d);
        const QString texte = texteDialogue(d);
        for (const QString& a : c.attendus)
            EXPECT_TRUE(texte.contains(a)) << a.toStdString() << " dans " << texte.toStdString();
        EXPECT_EQ(d->findChildren<QWidget*>(QStringLiteral("composantManquant")).size(), c.manquants);
        if (c.manquants)
            ecrans_test::capturer(d, QStringLiteral("caisse_resto_composition"));
        d->close();
        // Gives the closed dialog time to go before the next product opens one under the same
        // name.
        QTest::qWait(50);
    }
}

// The entry stays enabled without the right, and the refusal comes when it is run, as a message
// and with no dialog.
TEST_F(TestEcranCaisseResto, ParametresDesPrecommandesSelonLeDroit)
{
    ouvrirSession(base(), 7);
    // With no settings stored, the single row read at the end can only be the one saved by this
    // dialog.
    base().executer(QStringLiteral("DELETE FROM magasin_parametres_precommande"));
    auto ecran = ouvrirEcran();
    EXPECT_TRUE(entreeActive(*ecran, "precommande_params"));
    ecran->executerMenu(QStringLiteral("precommande_params"));
    ASSERT_TRUE(ecrans_test::attendreToast(QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.")));
    EXPECT_FALSE(ecran->findChild<QWidget*>(QStringLiteral("dialogueParametresPrecommande")));

    // The rights change while the screen stays open, and the same entry now works: the right is
    // checked when the action runs, not when the screen is built.
    ecrans_test::connecter({QStringLiteral("restaurants.caisse"), QStringLiteral("societe.edit")}, 7);
    ecran->executerMenu(QStringLiteral("precommande_params"));
    auto* d = ecrans_test::attendreDialogue(QStringLiteral("dialogueParametresPrecommande"));
    ASSERT_TRUE(d);
    ChampSaisie* longueur = nullptr;
    // The form inside the dialog may come after the dialog itself. The condition stores the field
    // as soon as it is found, so the wait and the lookup are one step.
    attendre([&] { return (longueur = d->findChild<ChampSaisie*>(QStringLiteral("longueurCode"))) != nullptr; });
    ecrans_test::capturer(d, QStringLiteral("caisse_resto_parametres_precommande"));
    longueur->definirTexte(QStringLiteral("6"));
    ecrans_test::cliquer(d->findChild<QPushButton*>(QStringLiteral("enregistrer")));
    ASSERT_TRUE(ecrans_test::attendreToast(QStringLiteral("Paramètres de précommande enregistrés.")));
    EXPECT_EQ(v(QStringLiteral("SELECT longueur_code FROM magasin_parametres_precommande")), "6");
}

// The language is changed from the till's own chip while the screen is open, so the existing page
// has to follow, unlike the tests that set the language before building it.
TEST_F(TestEcranCaisseResto, LaLangueReetiquetteLaCaisse)
{
    ouvrirSession(base(), 7);
    auto ecran = ouvrirEcran();
    // Looks the button up at each call instead of keeping a pointer, so the reading holds even if
    // the change of language rebuilds the bar.
    auto texte = [&] { return ecran->findChild<QPushButton*>(QStringLiteral("boutonDernieresVentes"))->text(); };
    EXPECT_EQ(texte(), QStringLiteral("5 dernières"));
    auto* puce = ecran->findChild<QToolButton*>(QStringLiteral("PuceLangueResto"));
    ASSERT_TRUE(puce && puce->menu());
    EXPECT_EQ(puce->text(), QStringLiteral("FR"));
    // Found by the language code stored in the action, not by its label.
    QAction* anglais = nullptr;
    for (QAction* a : puce->menu()->actions())
        if (a->data().toString() == u"en")
            anglais = a;
    ASSERT_TRUE(anglais);
    anglais->trigger();
    attendre([&] { return texte() == QStringLiteral("Last 5"); });
    EXPECT_EQ(ecran->findChild<QToolButton*>(QStringLiteral("PuceLangueResto"))->text(), QStringLiteral("EN"));
    EXPECT_EQ(ecran->findChild<QPushButton*>(QStringLiteral("boutonFermerSession"))->text(), QStringLiteral("Close session"));
    ecrans_test::capturer(ecran.get(), QStringLiteral("caisse_resto_anglais"));
    // This call, unlike definirCodeSansNotifier used elsewhere, reaches the open screen, which
    // must turn back to French. It also leaves French for the tests that follow.
    LangueInterface::instance().changer(QStringLiteral("fr"));
    attendre([&] { return texte() == QStringLiteral("5 dernières"); });
}

// Entries by section and by the company switches; "Passer sur place" seats the takeaway order; deleting asks first.
TEST_F(TestEcranCaisseResto, MenuActionsInterrupteursEtSuppressionConfirmee)
{
    ouvrirSession(base(), 7);
    base().executer(QStringLiteral("INSERT INTO societes (nom) SELECT 'Société' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM societes)"));
    // With holding off and deletion on, "attente" must be missing from the list below and
    // "supprimer" present; the last part of the test reverses both.
    base().executer(QStringLiteral("UPDATE societes SET mise_attente = 0, supprime_vente = 1"));
    auto ecran = ouvrirEcran();
    ecran->ajouterProduit(garba, {piment});
    attendre([&] { return ecran->donnees().commande.lignes.size() == 1; });
    // The dish is not yet sent, so the steps that come after the kitchen (pret, servi, encaisser)
    // are there but disabled. The whole list is compared, so an entry added, moved or disabled
    // shows up.
    EXPECT_EQ(entreesMenu(*ecran).join(u' '),
              "cuisine supprimer pret- servi- encaisser- changer surplace emporter liberer fusionner separer transferer historique "
              "precommande_creer precommande_recuperer precommande_params");
    {
        std::unique_ptr<DialogueAlerte> menu(ecran->construireMenuActions());
        QStringList sections;
        // Section titles are recognised by their bold font, which sets them apart from the menu's
        // other labels.
        for (QLabel* l : menu->findChildren<QLabel*>())
            if (l->font().bold())
                sections << l->text();
        for (const char* t : {"Commande", "Cuisine et service", "Tables", "Précommande"})
            EXPECT_TRUE(sections.contains(QString::fromUtf8(t))) << t;
        menu->show();
        ecrans_test::capturer(menu.get(), QStringLiteral("menu_actions_resto"));
    }

    ecran->executerMenu(QStringLiteral("surplace"));
    auto* choix = ecrans_test::attendreDialogue(QStringLiteral("dialogueChoixTable"));
    ASSERT_TRUE(choix);
    auto* liste = choix->findChild<QListWidget*>();
    // Table 5 is the one table in the database, and its entry starts with its name rather than its
    // number.
    ASSERT_EQ(liste->count(), 1);
    EXPECT_TRUE(liste->item(0)->text().startsWith(u"Terrasse"));
    // The picker takes a click on a row as the choice, with no confirming button. The signal is
    // emitted directly to stand for that click.
    Q_EMIT liste->itemClicked(liste->item(0));
    attendre([&] { return ecran->donnees().commande.numeroTable == QStringLiteral("5"); });

    // "Non" keeps the order; "Supprimer" deletes it.
    const auto supprimer = [&](const char* bouton) {
        // Runs one full pass of the question and answers it with the button of the given name. Its
        // assertions leave the lambda and not the test, so the checks after each call still run.
        ecran->executerMenu(QStringLiteral("supprimer"));
        auto* q = ecrans_test::attendreDialogue(QStringLiteral("questionSupprimerCommande"));
        ASSERT_TRUE(q);
        EXPECT_EQ(q->findChild<QLabel*>(QStringLiteral("question"))->text(),
                  "Les articles non envoyés sont supprimés ; ceux déjà en cuisine sont conservés comme annulés.");
        EXPECT_EQ(q->findChild<QPushButton*>(QStringLiteral("oui"))->text(), "Supprimer");
        ecrans_test::cliquer(q->findChild<QPushButton*>(QString::fromLatin1(bouton)));
    };
    supprimer("non");
    // Nothing should change here, so there is no condition to wait for; the pause gives an
    // unwanted deletion the time to show.
    QTest::qWait(100);
    EXPECT_NE(ecran->donnees().commande.id, 0);
    supprimer("oui");
    ASSERT_TRUE(ecrans_test::attendreToast(QStringLiteral("Commande supprimée.")));
    attendre([&] { return ecran->donnees().commande.id == 0; });

    base().executer(QStringLiteral("UPDATE societes SET mise_attente = 1, supprime_vente = 0"));
    ecran = ouvrirEcran();
    const QStringList e = entreesMenu(*ecran);
    // The new screen has no order, so holding is offered but disabled, whereas deletion is absent
    // under both spellings, enabled or disabled.
    EXPECT_TRUE(e.contains(u"attente-"));
    EXPECT_FALSE(e.contains(u"supprimer") || e.contains(u"supprimer-"));
    // DEFAULT hands both switches back to the values set by the table's definition, so the test
    // need not know them.
    base().executer(QStringLiteral("UPDATE societes SET mise_attente = DEFAULT, supprime_vente = DEFAULT"));
}

} // namespace

namespace {

// What the till shows, as text: its state, the dishes and the waiters.
QStringList vu(const EcranCaisseResto::Donnees& d)
{
    // Adds to vuEtat what the screen loads besides the order: dishes by name and price, in the
    // order held, and the waiters by number only.
    QStringList r = vuEtat(d);
    for (const ProduitResto& p : d.produits)
        r << QStringLiteral("produit %1 %2").arg(p.libelle).arg(p.prix);
    r << QStringLiteral("serveurs %1").arg(d.serveurs.size());
    return r;
}

// What the page shows, top to bottom: each visible label, button and picker with its text and state.
QStringList vuEcran(const EcranCaisseResto& e)
{
    // Pending events are delivered first, because a widget just changed may not have its final
    // place yet. The second pass handles layout requests posted during the first, so that the
    // positions read below are settled.
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<std::pair<QPoint, QString>> vus;
    for (QWidget* w : e.contenu()->findChildren<QWidget*>()) {
        // Visibility is judged relative to the screen, so the result does not depend on whether
        // its window is itself on display.
        if (!w->isVisibleTo(&e))
            continue;
        QString texte;
        if (const auto* l = qobject_cast<QLabel*>(w))
            texte = l->text();
        else if (const auto* b = qobject_cast<QAbstractButton*>(w))
            texte = b->text() + (!b->isCheckable() ? QString() : b->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
        else if (const auto* c = qobject_cast<QComboBox*>(w))
            texte = c->currentText() + QStringLiteral(" /%1").arg(c->count());
        else
            continue;
        // The position serves for sorting and is not part of the text, so a shift that keeps the
        // order of the widgets is not reported as a difference.
        vus.append({w->mapTo(&e, QPoint()), w->objectName() + u' ' + texte + (w->isEnabled() ? QString() : QStringLiteral(" (off)"))});
    }
    // findChildren follows the order in which widgets were created, which differs between a page
    // updated in place and a new one. Sorting by height, then left to right, then text gives both
    // the same order.
    std::stable_sort(vus.begin(), vus.end(), [](const auto& a, const auto& b) {
        return std::tuple(a.first.y(), a.first.x(), a.second) < std::tuple(b.first.y(), b.first.x(), b.second);
    });
    QStringList r;
    for (const auto& [_, texte] : vus)
        r << texte;
    return r;
}

} // namespace

// After each action the till shows what a full reload shows, while waiter 8, on his own
// workstation, takes the same products and a table of his own in between.
TEST_F(TestEcranCaisseResto, ApresChaqueActionCeQuUnRechargementMontre)
{
    ouvrirSession(base(), 7);
    ouvrirSession(base(), 8);
    inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle) VALUES ('erreur', 'Erreur de saisie')"));
    const qint64 alloco = produit(base(), QStringLiteral("Alloco"), 1000, 50);
    const qint64 bissap = produit(base(), QStringLiteral("Bissap"), 500, 50);
    // The fixture's update ran before these two dishes existed, so it is repeated to cover them.
    base().executer(QStringLiteral("UPDATE produits SET univers_vente = 'restaurant'"));
    const qint64 t5 = lireEntier(v(QStringLiteral("SELECT id FROM table_restaurants WHERE numero_table = '5'")));
    // Table 6 is for waiter 8: he orders the same dishes, but his order never mixes with that of
    // waiter 7 on table 5.
    const qint64 t6 = table(base(), QStringLiteral("6"));
    const qint64 motif = lireEntier(v(QStringLiteral("SELECT id FROM motifs_annulation WHERE code = 'erreur'")));
    // Waiter 8 on his own workstation.
    const auto autrePoste = [&](qint64 produitId) {
        EXPECT_EQ(SessionReelle::surPoste([&] {
            PosteConnecte poste(8);
            ServiceCaisseResto(base()).ajouterProduit(produitId, t6);
        }), QString());
    };
    // No periodic reload: the screen shows what each action itself leaves.
    OptionsEcranCaisseResto sansRafraichissement;
    // One hour, longer than the test. A periodic reload would otherwise correct a wrong display
    // before it is compared.
    sansRafraichissement.intervalleRafraichissementMs = 3600000;
    auto ecran = ouvrirEcran(sansRafraichissement);
    ecran->choisirTable({t5, QStringLiteral("5"), {}, QStringLiteral("libre")});
    // Choosing the table opens no order here: the first addition below creates it, so that case is
    // covered too.
    attendre([&] { return ecran->tableChoisie() == t5 && ecran->donnees().session.has_value(); });
    // Each action, then the screen once it has shown what followed, against a full reload, and its page, updated
    // in place, against a screen opened on it.
    const auto apres = [&](const char* action, const std::function<void()>& faire, const std::function<bool()>& montre) {
        // Counted before the action: the expected state may already hold, so the wait also
        // requires a load finished since then.
        const int avant = ecran->chargementsTermines();
        faire();
        attendre([&] { return ecran->chargementsTermines() > avant && montre(); });
        // First the data, read again in full from the database, then the page, against a screen
        // built from nothing. The first finds a state not updated, the second a widget not
        // refreshed although the data are right.
        EXPECT_EQ(vu(ecran->donnees()), vu(EcranCaisseResto::lire(base()))) << action;
        const auto neuf = ouvrirEcran(sansRafraichissement);
        EXPECT_EQ(vuEcran(*ecran), vuEcran(*neuf)) << action;
    };
    // Returns a copy of the list at each call, so the begin and end of a loop must come from one
    // stored copy, as with finales at the end.
    const auto lignes = [&] { return ecran->donnees().commande.lignes; };
    autrePoste(alloco);
    apres("ajout", [&] { ecran->ajouterDepuisGrille({alloco, QStringLiteral("Alloco"), 1000, QStringLiteral("Simple"), {}}); },
          [&] { return lignes().size() == 1; });
    autrePoste(alloco);
    // Same dish, not yet sent: the line goes from 1 to 2 and no second line appears.
    apres("ajout du même plat", [&] { ecran->ajouterDepuisGrille({alloco, QStringLiteral("Alloco"), 1000, QStringLiteral("Simple"), {}}); },
          [&] { return lignes().size() == 1 && lignes().first().quantite == 2; });
    autrePoste(bissap);
    // The number passed is a change and not the new quantity: 2 + 1 = 3.
    apres("quantité", [&] { ecran->changerQuantite(lignes().first(), 1); }, [&] { return lignes().first().quantite == 3; });
    apres("ajout d'un autre", [&] { ecran->ajouterDepuisGrille({bissap, QStringLiteral("Bissap"), 500, QStringLiteral("Simple"), {}}); },
          [&] { return lignes().size() == 2; });
    apres("serveur", [&] { ecran->choisirServeur(8); }, [&] { return ecran->donnees().commande.serveurId == 8; });
    autrePoste(bissap);
    // The line at the front is then the Bissap, the last dish added, so removing it leaves the
    // Alloco, as the next check confirms.
    apres("retrait", [&] { ecran->annulerLigne(lignes().first(), motif, QString()); }, [&] { return lignes().size() == 1; });
    EXPECT_EQ(lignes().first().libelle, QStringLiteral("Alloco"));
    // The addition reads the state after its own writes: a line written with its complement, a promotion's reduction line.
    apres("ajout avec complément", [&] { ecran->ajouterProduit(garba, {piment}); }, [&] { return lignes().size() == 2; });
    promotionSeuil(base());
    // The fourth Alloco brings the order to 4 × 1000 + 1600 = 5600, above the threshold of 1500.
    // The lines are then Alloco, Garba and the reduction, hence 3.
    apres("ajout sous promotion", [&] { ecran->ajouterDepuisGrille({alloco, QStringLiteral("Alloco"), 1000, QStringLiteral("Simple"), {}}); },
          [&] { return lignes().size() == 3; });
    const QList<LigneCommandeResto> finales = lignes();
    EXPECT_TRUE(std::any_of(finales.begin(), finales.end(), [](const auto& l) { return l.libelle == QStringLiteral("Réduction"); }));
}

// One more unit of a dish already on the order, from the grid tap to the order shown: the addition's two messages
// (the lock with its reads, the write with the state and the COMMIT), nothing read before, after or beside them.
TEST_F(TestEcranCaisseResto, UnPlatDejaCommandeEnDeuxMessages)
{
    ouvrirSession(base(), 7);
    const qint64 alloco = produit(base(), QStringLiteral("Alloco"), 1000, 50);
    base().executer(QStringLiteral("UPDATE produits SET univers_vente = 'restaurant'"));
    const qint64 t5 = lireEntier(v(QStringLiteral("SELECT id FROM table_restaurants WHERE numero_table = '5'")));
    const ProduitResto plat{alloco, QStringLiteral("Alloco"), 1000, QStringLiteral("Simple"), {}};
    OptionsEcranCaisseResto o;
    o.apercus = false;
    // The periodic reads are put off for an hour, so that none of them falls inside the counted
    // part and adds to the two messages.
    o.intervalleRafraichissementMs = o.intervalleVerrouMs = o.intervalleInactiviteMs = 3600000;
    std::unique_ptr<EcranCaisseResto> ecran;
    // value(0) gives a default line when the order has none, so the condition can be polled before
    // the first dish arrives.
    const auto quantite = [&] { return ecran->donnees().commande.lignes.value(0).quantite; };
    // The first function prepares and the second is the one counted. The screen is built on the
    // connection handed to the first, so that its statements are the ones observed.
    const QStringList envoyes = requetesEnvoyees(
        [&](BaseDonnees& b) {
            ecran = std::make_unique<EcranCaisseResto>(b, o);
            attendre([&] { return !ecran->chargement(); });
            ecran->choisirTable({t5, QStringLiteral("5"), {}, QStringLiteral("libre")});
            attendre([&] { return ecran->tableChoisie() == t5 && ecran->donnees().session.has_value(); });
            ecran->ajouterDepuisGrille(plat);
            attendre([&] { return quantite() == 1; });
        },
        [&](BaseDonnees&) {
            ecran->ajouterDepuisGrille(plat);
            attendre([&] { return quantite() == 2; });
            // Destroyed within the counted part, so that anything the screen still had to send is
            // counted, and before the connection it uses goes away.
            ecran.reset();
        });
    // Exactly two, not at most two: a smaller count would mean that the addition was not observed.
    EXPECT_EQ(envoyes.size(), 2) << envoyes.join(u'\n').toStdString();
}
