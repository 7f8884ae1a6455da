/*
 * Drives the application's main window as a user would: menu, search, top bar, tills,
 * notifications, backup alerts and choice of currency. The fixture sets the user in the session,
 * builds the window with a notification loader supplied by the test, and hands back a reference to
 * it. Actions go in through clicks, keys or direct calls, and the tests read back the current key,
 * tab, page widget, menu rows and toasts. Session, language, toasts and currencies are singletons
 * shared by all tests, so the fixture puts back what a test may leave. Loads end later, through
 * the event loop, so tests wait for them before checking counts.
 */
#include "admin/services/planificateur_sauvegarde.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "kit/composants/dialogue_alerte.h"
#include "shell/barre_superieure.h"
#include "shell/ecran_principal.h"
#include "shell/hubs_modules.h"
#include "shell/menu_lateral.h"
#include "shell/page_en_preparation.h"
#include "kit/portees.h"
#include "support/base_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The profile defaults to an ordinary one, so that the rights passed in decide alone what the
// window shows.
UtilisateurConnecte utilisateurAvec(QSet<QString> droits, QString profil = QStringLiteral("Caissier"))
{
    UtilisateurConnecte u;
    u.id = 11;
    u.prenom = QStringLiteral("Fatou");
    u.nom = QStringLiteral("Diallo");
    u.profil = std::move(profil);
    u.droits = std::move(droits);
    return u;
}

// Has no right at all: the profile by itself opens everything.
UtilisateurConnecte superAdmin()
{
    return utilisateurAvec({}, profilSuperAdmin);
}

// A loader that answers at once with the given counts.
struct ChargeurFixe {
    // Shared between copies: the window receives a copy of the loader, and a test that keeps its
    // own can still change the counts for the next load. Change them only while no load is
    // running.
    std::shared_ptr<Notifications> reponse = std::make_shared<Notifications>();
    Notifications operator()() const { return *reponse; }
};

class Coquille : public ::testing::Test {
protected:
    void SetUp() override
    {
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        GestionnaireToast::instance().toutFermer();
    }
    void TearDown() override
    {
        // The window goes first: it must not be alive to react when the user is removed.
        ecran_.reset();
        EtatSession::instance().definirUtilisateur(std::nullopt);
        GestionnaireToast::instance().toutFermer();
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        // Tills force the base currency, and a test may end while still on one.
        ContexteDevises::instance().definirForcerBase(false);
    }

    // The user is set before the window is built, since the menu, the top bar and the first page
    // depend on the rights. A second call replaces the window, and the reference returned by the
    // first is then dead.
    EcranPrincipal& ouvrir(const UtilisateurConnecte& u, ChargeurNotifications chargeur = ChargeurFixe{})
    {
        EtatSession::instance().definirUtilisateur(u);
        changementsBase_ = 0;
        ecran_ = std::make_unique<EcranPrincipal>(
            ContexteEcranPrincipal{EtatSession::instance(), [this] { ++changementsBase_; }}, nullptr,
            OptionsEcranPrincipal{nullptr, nullptr, std::move(chargeur)});
        ecran_->resize(1280, 800);
        return *ecran_;
    }
    // The first notification load of the shell, ended.
    void attendreChargement()
    {
        // A load already ended will not signal again: without this return the wait would run its
        // full 5 seconds and fail.
        if (!ecran_->chargementEnCours())
            return;
        QSignalSpy fin(ecran_.get(), &EcranPrincipal::notificationsChargees);
        // A fatal assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(fin.wait(5000));
    }
    // Gives one text per row, "name:group:key", plus ":tab" when the row has one, such as
    // "entreeMenu:stocks:demarques:Démarques". A group header has no key and ends with a colon:
    // "enteteGroupe:stocks:".
    QStringList lignesMenu() const
    {
        QStringList r;
        for (QAbstractButton* b : ecran_->menuLateral()->lignes())
            r.append(b->objectName() + u':' + b->property("groupe").toString() + u':' + b->property("cle").toString()
                     + (b->property("onglet").toString().isEmpty() ? QString() : u':' + b->property("onglet").toString()));
        return r;
    }
    // First row with this name and group; an empty `cle` accepts any key. Returns null when there
    // is none, and tests look a row up again after a click, as the menu's rows may have changed.
    QAbstractButton* ligne(const QString& nom, const QString& groupe, const QString& cle = {}) const
    {
        for (QAbstractButton* b : ecran_->menuLateral()->lignes()) {
            if (b->objectName() == nom && b->property("groupe").toString() == groupe
                && (cle.isEmpty() || b->property("cle").toString() == cle))
                return b;
        }
        return nullptr;
    }

    std::unique_ptr<EcranPrincipal> ecran_;
    // Number of times the window asked to change database; ouvrir() sets it back to 0.
    int changementsBase_ = 0;
};

TEST_F(Coquille, ChaquePageDuCatalogueEtChaqueEntreeOuvrentLeurPage)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    for (const PageCatalogue& p : pagesCatalogue()) {
        e.naviguerVers(p.cle);
        ASSERT_EQ(e.cleCourante(), p.cle);
        EXPECT_EQ(e.lignePageCourante().cle, p.cle);
        ASSERT_NE(e.pageCourante(), nullptr) << p.cle.toStdString();
        // A page can ask for another one only through this scope, so each page must be placed
        // inside it.
        EXPECT_TRUE(PorteeNavigation::de(e.pageCourante()));
        // A catalogue line without a factory still opens something: the "in preparation" page.
        if (!p.fabrique) {
            EXPECT_NE(qobject_cast<PageEnPreparation*>(e.pageCourante()), nullptr) << p.cle.toStdString();
        }
    }
    // Each entry with a tab opens its hub on that tab (all of them honour the tab).
    for (const GroupeMenu& g : groupesMenu()) {
        for (const EntreeMenu& entree : g.entrees) {
            e.naviguerVers(entree.cle, entree.onglet);
            ASSERT_NE(e.pageCourante(), nullptr);
            EXPECT_EQ(e.lignePageCourante().cle, entree.cle);
            if (!entree.onglet)
                continue;
            auto* hub = dynamic_cast<PageOnglets*>(e.pageCourante());
            ASSERT_NE(hub, nullptr) << entree.cle.toStdString();
            ASSERT_GE(hub->indexCourant(), 0) << entree.cle.toStdString();
            // The entry's text and the tab's title have to be the same: a title changed on one
            // side only would no longer lead to its tab.
            EXPECT_EQ(hub->titres().value(hub->indexCourant()), *entree.onglet) << entree.cle.toStdString();
            EXPECT_NE(hub->ecran(hub->indexCourant()), nullptr);
        }
    }
}

TEST_F(Coquille, PageInterditeOuInconnueMontreLeTableauDeBord)
{
    EcranPrincipal& e = ouvrir(utilisateurAvec({"caisse.view"}));
    e.naviguerVers(QStringLiteral("achats")); // right "livraisons.view" missing
    // The key itself becomes "dashboard", unlike the unknown key below, which is kept while the
    // dashboard's line is used for the page.
    EXPECT_EQ(e.cleCourante(), QStringLiteral("dashboard"));
    EXPECT_EQ(e.lignePageCourante().cle, QStringLiteral("dashboard"));
    // The refusal is silent: the user is sent to the dashboard without a message.
    EXPECT_TRUE(GestionnaireToast::instance().toasts().isEmpty());
    EXPECT_NE(ligne(QStringLiteral("groupeSimple"), QStringLiteral("accueil")), nullptr);
    EXPECT_TRUE(ligne(QStringLiteral("groupeSimple"), QStringLiteral("accueil"))->property("courant").toBool());

    // A key unknown to the catalogue (from a page) builds the dashboard and highlights nothing.
    e.naviguerVers(QStringLiteral("compta"));
    // Goes through the page's own navigation scope, the path a button inside a page takes.
    naviguerDepuis(e.pageCourante(), QStringLiteral("page_future"));
    EXPECT_EQ(e.cleCourante(), QStringLiteral("page_future"));
    EXPECT_EQ(e.lignePageCourante().cle, QStringLiteral("dashboard"));
    EXPECT_FALSE(e.groupeOuvert());
    for (QAbstractButton* b : e.menuLateral()->lignes())
        EXPECT_FALSE(b->property("courant").toBool()) << b->objectName().toStdString();
}

TEST_F(Coquille, LeMenuCacheLesEntreesSansDroit)
{
    // Of these rights, two open entries of the stock group, which therefore keeps its header; the
    // other groups shown have one entry each.
    EcranPrincipal& e = ouvrir(utilisateurAvec({"demarque.view", "caisse.view", "stocks.mouvements"}));
    // A group left with one entry is one line with the group's label.
    const QStringList avant = {"groupeSimple:accueil:dashboard", "groupeSimple:ventes:caisse",
                               "groupeSimple:appro:commandes_vitrine", "enteteGroupe:stocks:",
                               "groupeSimple:rapports:rapports"};
    EXPECT_EQ(lignesMenu(), avant);
    ligne(QStringLiteral("enteteGroupe"), QStringLiteral("stocks"))->click();
    EXPECT_EQ(e.groupeOuvert(), QStringLiteral("stocks"));
    QStringList apres = avant;
    // The header is at index 3, so its entries take 4 and 5, ahead of the reports line.
    apres.insert(4, QStringLiteral("entreeMenu:stocks:mouvements"));
    apres.insert(5, QStringLiteral("entreeMenu:stocks:demarques:Démarques")); // not "Péremptions"
    EXPECT_EQ(lignesMenu(), apres);
    ligne(QStringLiteral("entreeMenu"), QStringLiteral("stocks"), QStringLiteral("demarques"))->click();
    EXPECT_EQ(e.cleCourante(), QStringLiteral("demarques"));
    EXPECT_EQ(e.ongletCourant(), QStringLiteral("Démarques"));
    auto* hub = dynamic_cast<PageOnglets*>(e.pageCourante());
    ASSERT_NE(hub, nullptr);
    // The hub applies the rights too: it offers one tab, not only the menu entry.
    EXPECT_EQ(hub->titres(), QStringList({"Démarques"}));
    EXPECT_TRUE(ligne(QStringLiteral("entreeMenu"), QStringLiteral("stocks"), QStringLiteral("demarques"))
                    ->property("courant").toBool());
    // Folding the open group closes it.
    ligne(QStringLiteral("enteteGroupe"), QStringLiteral("stocks"))->click();
    EXPECT_FALSE(e.groupeOuvert());
    EXPECT_EQ(lignesMenu(), avant);
}

TEST_F(Coquille, RechercheDepliantTousLesGroupes)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    // The matching pages themselves, not their group.
    e.champRecherche()->setText(QStringLiteral("caisse centrale"));
    EXPECT_EQ(lignesMenu(), QStringList({"resultatMenu:tresorerie_gen:tresorerie_generale:Caisse centrale"}));
    e.champRecherche()->setText(QStringLiteral("tresorerie"));
    // Neither of these two tab titles contains the typed word, so a page is also found through the
    // names above it. The accent may be left out as well.
    EXPECT_TRUE(lignesMenu().contains(QStringLiteral("resultatMenu:tresorerie:tresorerie:Créances clients")));
    EXPECT_TRUE(lignesMenu().contains(QStringLiteral("resultatMenu:tresorerie_gen:tresorerie_generale:Coffres")));
    // A letter is missing here: a small typing error still finds the page.
    e.champRecherche()->setText(QStringLiteral("emplyes"));
    EXPECT_EQ(lignesMenu(), QStringList({"resultatMenu:rh:rh"}));
    e.champRecherche()->clear();
    EXPECT_GT(lignesMenu().size(), 20);
}

// A search without any match ends once the keyboard leaves it; one with
// matches stays, so that a result can still be clicked.
TEST_F(Coquille, RechercheSansResultatQuitteeAuClavier)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    e.window()->show();
    e.window()->activateWindow();
    // Keyboard focus exists only in an active window, so the test stops here if the window system
    // does not give it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.window()));
    QLineEdit* champ = e.champRecherche();
    // `garde` tells whether the text must still be there after the field is left; it is true
    // exactly when the search has results.
    for (const auto& [texte, garde] : {std::pair{"Balance zzz", false}, std::pair{"tresorerie", true}}) {
        champ->setFocus();
        champ->setText(QString::fromUtf8(texte));
        ASSERT_EQ(e.menuLateral()->resultats().isEmpty(), !garde) << texte;
        // The focus may arrive a little after setFocus(). Sent too early, the Tab key would not
        // make this field lose anything.
        ASSERT_TRUE(QTest::qWaitFor([&] { return champ->hasFocus(); }, 2000)) << texte;
        QTest::keyClick(champ, Qt::Key_Tab);
        QTest::qWait(20);
        EXPECT_FALSE(champ->hasFocus()) << texte;
        EXPECT_EQ(champ->text().isEmpty(), !garde) << texte;
        // The "no result" label is gone in both cases: the empty search has ended, and the other
        // one has results to show.
        EXPECT_EQ(e.findChild<QLabel*>(QStringLiteral("aucunResultat")) != nullptr, false) << texte;
    }
    champ->clear();
}

TEST_F(Coquille, RechercheAuClavier)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    e.window()->activateWindow();
    QLineEdit* champ = e.champRecherche();
    champ->setFocus();
    QTest::keyClicks(champ, QStringLiteral("tresorerie"));
    const QList<QAbstractButton*> resultats = e.menuLateral()->resultats();
    // The moves below go as far as the third result.
    ASSERT_GE(resultats.size(), 3);
    EXPECT_EQ(e.menuLateral()->resultatChoisi(), 0);
    EXPECT_TRUE(resultats.at(0)->property("choisi").toBool());
    // From 0 the choice goes to 1, then 2, then back to 1.
    QTest::keyClick(champ, Qt::Key_Down);
    QTest::keyClick(champ, Qt::Key_Down);
    QTest::keyClick(champ, Qt::Key_Up);
    EXPECT_EQ(e.menuLateral()->resultatChoisi(), 1);
    QTest::keyClick(champ, Qt::Key_Up);
    QTest::keyClick(champ, Qt::Key_Up); // stays on the first
    EXPECT_EQ(e.menuLateral()->resultatChoisi(), 0);
    QTest::keyClick(champ, Qt::Key_Down);
    // Read before Return is pressed, because opening the page ends the search and its rows go
    // away.
    const QString cle = e.menuLateral()->resultats().at(1)->property("cle").toString();
    const QString onglet = e.menuLateral()->resultats().at(1)->property("onglet").toString();
    QTest::keyClick(champ, Qt::Key_Return);
    EXPECT_EQ(e.cleCourante(), cle);
    // A result without a tab has an empty property, while the window holds no value at all; both
    // are compared as an empty text.
    EXPECT_EQ(e.ongletCourant().value_or(QString()), onglet);
    // The page chosen ends the search: the whole menu again.
    EXPECT_TRUE(champ->text().isEmpty());
    EXPECT_TRUE(e.menuLateral()->resultats().isEmpty());
    // The keyboard is then on the page, not in the search field.
    QWidget* focus = e.window()->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(focus, champ);
    // Either the page area itself or something inside it may take the focus, depending on the
    // page.
    EXPECT_TRUE(focus == e.findChild<QWidget*>(QStringLiteral("zonePage"))
                || e.findChild<QWidget*>(QStringLiteral("zonePage"))->isAncestorOf(focus));
}

TEST_F(Coquille, RechercheEntreeOuvreLaPageNommee)
{
    // A page found by its own name is chosen before one found through its group's name.
    struct Cas {
        const char* recherche;
        const char* cle;
    };
    // Each case opens a new window, so its search field starts empty and no earlier page can pass
    // for the result.
    for (const Cas& c : {Cas{"Menus composés", "menus"}, Cas{"Plats composés", "plats"}, Cas{"menus", "menus"}}) {
        EcranPrincipal& e = ouvrir(superAdmin());
        e.window()->activateWindow();
        QLineEdit* champ = e.champRecherche();
        champ->setFocus();
        champ->setText(QString::fromUtf8(c.recherche)); // accented letters: not typed key by key
        QTest::keyClick(champ, Qt::Key_Return);
        EXPECT_EQ(e.cleCourante(), QString::fromUtf8(c.cle)) << c.recherche;
    }
}

TEST_F(Coquille, NavigationOuvreLeGroupeDeLaPage)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    e.naviguerVers(QStringLiteral("compta"));
    EXPECT_EQ(e.groupeOuvert(), QStringLiteral("compta"));
    // "compta" was asked for without a tab, and the group has several entries with that key: the
    // row highlighted is the dashboard's, not all of them.
    QAbstractButton* tableau = ligne(QStringLiteral("entreeMenu"), QStringLiteral("compta"), QStringLiteral("compta"));
    ASSERT_NE(tableau, nullptr);
    EXPECT_EQ(tableau->property("onglet").toString(), QStringLiteral("Tableau de bord"));
    EXPECT_TRUE(tableau->property("courant").toBool());
    EXPECT_TRUE(ligne(QStringLiteral("enteteGroupe"), QStringLiteral("compta"))->property("courant").toBool());
    e.naviguerVers(QStringLiteral("promotions"));
    // A group with a single entry has nothing to unfold, so going there closes the group that was
    // open.
    EXPECT_FALSE(e.groupeOuvert());
    EXPECT_TRUE(ligne(QStringLiteral("groupeSimple"), QStringLiteral("promotions"))->property("courant").toBool());
}

TEST_F(Coquille, PageRecreeeSeulementQuandSonIdentiteChange)
{
    ChargeurFixe chargeur;
    EcranPrincipal& e = ouvrir(superAdmin(), chargeur);
    // The first load must be over, otherwise its end could fall between two checks of the page.
    attendreChargement();
    e.naviguerVers(QStringLiteral("compta"), QStringLiteral("TVA"));
    // A QPointer turns null when the page is deleted. A plain pointer could compare equal to a new
    // page created at the same address and hide the change.
    QPointer<QWidget> page = e.pageCourante();
    // The identity joins key, tab, language and currency with "#"; a page is kept as long as this
    // text stays the same.
    EXPECT_EQ(e.identitePage(), QStringLiteral("compta#TVA#fr#") + ContexteDevises::instance().deviseAffichee().code);

    // A notification load, a menu toggle or a search keep the page.
    e.chargerNotifications();
    attendreChargement();
    // Folded, then unfolded: the page must survive both, and the menu ends as it began.
    e.basculerMenu();
    e.basculerMenu();
    e.champRecherche()->setText(QStringLiteral("tva"));
    EXPECT_EQ(e.pageCourante(), page);

    // Another tab of the same page, or the language, creates it afresh.
    e.naviguerVers(QStringLiteral("compta"), QStringLiteral("Exercices"));
    EXPECT_NE(e.pageCourante(), page);
    page = e.pageCourante();
    LangueInterface::instance().changer(QStringLiteral("en"));
    // Lets anything the change of language has queued run before the checks.
    QCoreApplication::processEvents();
    EXPECT_NE(e.pageCourante(), page);
    EXPECT_TRUE(e.identitePage().contains(QStringLiteral("#en#")));
    // The top bar and the search field are not part of the page, so their texts have to follow the
    // language separately.
    EXPECT_EQ(e.barreSuperieure()->boutonLangue()->text(), QStringLiteral("EN"));
    EXPECT_EQ(e.champRecherche()->placeholderText(), QStringLiteral("Search the menu"));

    // plats and menus: two kinds of one screen, two identities.
    e.naviguerVers(QStringLiteral("plats"));
    page = e.pageCourante();
    e.naviguerVers(QStringLiteral("menus"));
    EXPECT_NE(e.pageCourante(), page);
}

TEST_F(Coquille, LesCaissesOccupentToutLEcran)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    // isVisible() is true only if the parents are shown too, so the checks below mean nothing on a
    // window that was never shown.
    e.show();
    e.naviguerVers(QStringLiteral("caisse"));
    EXPECT_TRUE(e.modeCaisse());
    EXPECT_FALSE(e.menuLateral()->isVisible());
    EXPECT_FALSE(e.barreSuperieure()->isVisible());
    // Follows the till page: set on entry, and dropped again by the way back.
    EXPECT_TRUE(ContexteDevises::instance().forcerBase());
    EXPECT_TRUE(e.pageCourante()->isVisible());
    // The till offers the way back.
    auto* retour = e.pageCourante()->findChild<QAbstractButton*>(QStringLiteral("outil_retour"));
    ASSERT_NE(retour, nullptr);
    retour->click();
    EXPECT_EQ(e.cleCourante(), QStringLiteral("dashboard"));
    EXPECT_FALSE(e.modeCaisse());
    EXPECT_TRUE(e.menuLateral()->isVisible());
    EXPECT_TRUE(e.barreSuperieure()->isVisible());
    EXPECT_FALSE(ContexteDevises::instance().forcerBase());
    // The restaurant's till follows the same rule. The test ends with the currency forced, which
    // TearDown() undoes.
    e.naviguerVers(QStringLiteral("resto"));
    EXPECT_TRUE(ContexteDevises::instance().forcerBase());
    e.hide();
}

TEST_F(Coquille, BarreSuperieureSelonLesDroits)
{
    {
        // This window is never shown, so isVisible() would be false for all buttons; isHidden()
        // tells those hidden on purpose from the others.
        EcranPrincipal& e = ouvrir(utilisateurAvec({"caisse.view"}));
        BarreSuperieure* b = e.barreSuperieure();
        EXPECT_TRUE(b->boutonAccueil()->isHidden());
        EXPECT_TRUE(b->boutonCloche()->isHidden());
        EXPECT_TRUE(b->boutonActions()->isHidden());
        EXPECT_TRUE(b->boutonAujourdhui()->isHidden());
        EXPECT_EQ(b->nomUtilisateur()->text(), QStringLiteral("Fatou Diallo"));
        // For this user the button does not exist at all, so callers must expect null and not a
        // hidden button.
        EXPECT_EQ(e.menuLateral()->boutonChangerBase(), nullptr);
        // The dashboard stays reachable through the menu.
        EXPECT_TRUE(lignesMenu().contains(QStringLiteral("groupeSimple:accueil:dashboard")));
    }
    {
        EcranPrincipal& e = ouvrir(utilisateurAvec({"dashboard.view", "dashboard.stats", "clients.create", "devis.create", "devis.view"}));
        BarreSuperieure* b = e.barreSuperieure();
        EXPECT_FALSE(b->boutonAccueil()->isHidden());
        EXPECT_FALSE(b->boutonCloche()->isHidden());
        EXPECT_FALSE(b->boutonAujourdhui()->isHidden());
        EXPECT_FALSE(b->boutonActions()->isHidden());
        ASSERT_NE(b->colonneCreation(), nullptr);
        EXPECT_EQ(b->colonneGestion(), nullptr); // one list only: one column
        QStringList cles;
        // The two creation rights give two actions, in the menu's order; "devis.view" adds none.
        for (QAbstractButton* a : b->colonneCreation()->findChildren<QAbstractButton*>())
            cles.append(a->property("cle").toString());
        EXPECT_EQ(cles, QStringList({"clients", "devis"}));
        b->colonneCreation()->findChild<QAbstractButton*>(QStringLiteral("action_devis"))->click();
        EXPECT_EQ(e.cleCourante(), QStringLiteral("devis"));
        EXPECT_FALSE(e.ongletCourant());
    }
    {
        // "system.all": every quick action, but not the change of database.
        EcranPrincipal& e = ouvrir(utilisateurAvec({"system.all"}));
        EXPECT_EQ(e.barreSuperieure()->colonneCreation()->findChildren<QAbstractButton*>().size(), 7);
        EXPECT_EQ(e.barreSuperieure()->colonneGestion()->findChildren<QAbstractButton*>().size(), 7);
        EXPECT_EQ(e.menuLateral()->boutonChangerBase(), nullptr);
        // Called directly, the method refuses as well: the check does not rest on the button being
        // absent.
        e.changerBaseDonnees();
        EXPECT_EQ(changementsBase_, 0);
    }
    {
        EcranPrincipal& e = ouvrir(superAdmin());
        ASSERT_NE(e.menuLateral()->boutonChangerBase(), nullptr);
        // Leaving the session is asked first; "Annuler" keeps it.
        const auto question = [&e] {
            DialogueAlerte* d = nullptr;
            (void)QTest::qWaitFor([&] {
                for (DialogueAlerte* x : e.window()->findChildren<DialogueAlerte*>())
                    if (x->isVisible())
                        d = x;
                return d != nullptr;
            }, 3000);
            return d;
        };
        e.menuLateral()->boutonChangerBase()->click();
        DialogueAlerte* d = question();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->titre()->text().contains(QStringLiteral("changer de base de données")));
        d->reject();
        // The answer may be handled after reject() returns. Checked at once, the count would be 0
        // even if the window wrongly went on.
        QTest::qWait(50);
        EXPECT_EQ(changementsBase_, 0);
        e.menuLateral()->boutonChangerBase()->click();
        d = question();
        ASSERT_NE(d, nullptr);
        d->accept();
        QTest::qWait(50);
        // One and not two: the refused question counted for nothing.
        EXPECT_EQ(changementsBase_, 1);
    }
}

TEST_F(Coquille, DeconnexionParLeMenuOuLaBarre)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    e.barreSuperieure()->boutonQuitter()->click();
    EXPECT_FALSE(EtatSession::instance().utilisateur());
    // The window is still alive after the first sign-out; a user is put back so that the second
    // button has a session to end.
    EtatSession::instance().definirUtilisateur(superAdmin());
    e.menuLateral()->boutonQuitter()->click();
    EXPECT_FALSE(EtatSession::instance().utilisateur());
}

TEST_F(Coquille, RailDIcones)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    e.naviguerVers(QStringLiteral("compta"));
    e.barreSuperieure()->boutonMenu()->click();
    EXPECT_TRUE(e.menuReplie());
    EXPECT_EQ(e.menuLateral()->width(), MenuLateral::largeurRail);
    EXPECT_EQ(e.barreSuperieure()->boutonMenu()->toolTip(), QStringLiteral("Déplier le menu"));
    // Rows of the rail for a super administrator. "compta" is the current page, yet its entries
    // are not listed here; a group added to the menu changes this number.
    EXPECT_EQ(e.menuLateral()->lignes().size(), 22);
    // The search keeps filtering while collapsed.
    e.champRecherche()->setText(QStringLiteral("promotions"));
    EXPECT_EQ(e.menuLateral()->lignes().size(), 1);
    e.menuLateral()->lignes().front()->click(); // one entry: opens it
    EXPECT_EQ(e.cleCourante(), QStringLiteral("promotions"));
    e.champRecherche()->clear();
    // Several entries: a pop-up; dismissing it changes nothing.
    e.menuLateral()->choisirGroupeRail(QStringLiteral("compta"), nullptr);
    // Held by a QPointer because the pop-up may be deleted once closed.
    QPointer<QMenu> menu = e.menuLateral()->menuRail();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().size(), 12);
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(e.cleCourante(), QStringLiteral("promotions"));
    e.menuLateral()->choisirGroupeRail(QStringLiteral("compta"), nullptr);
    // Index 6 is the "TVA" entry, as the last check confirms, so this test depends on the order of
    // the group's entries.
    e.menuLateral()->menuRail()->actions().at(6)->trigger();
    EXPECT_EQ(e.cleCourante(), QStringLiteral("compta"));
    EXPECT_EQ(e.ongletCourant(), QStringLiteral("TVA"));
}

// The profile under the user's name follows a change of language at once.
TEST_F(Coquille, LibelleDuProfilSuitLaLangue)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    // Finds the label again at each call: a change of language may have replaced it.
    const auto profil = [&] { return e.menuLateral()->findChild<QLabel*>(QStringLiteral("profilUtilisateurMenu"))->text(); };
    EXPECT_EQ(profil(), QStringLiteral("Super administrateur"));
    LangueInterface::instance().definirCode(QStringLiteral("en"));
    QCoreApplication::processEvents();
    EXPECT_EQ(profil(), QStringLiteral("Super administrator"));
    // Back to the first language, to show that the label follows in both directions.
    LangueInterface::instance().definirCode(QStringLiteral("fr"));
    QCoreApplication::processEvents();
    EXPECT_EQ(profil(), QStringLiteral("Super administrateur"));
}

// --- Notifications ---

TEST_F(Coquille, ToastsEtBadgeDesAlertes)
{
    // This copy stays with the test; the counts it changes below are those the window receives at
    // the next load.
    ChargeurFixe chargeur;
    chargeur.reponse->alertes.perimes = 2;
    chargeur.reponse->alertes.creditsImpayes = 5;
    EcranPrincipal& e = ouvrir(utilisateurAvec({"dashboard.view", "dashboard.stats"}), chargeur);
    attendreChargement();
    ASSERT_EQ(GestionnaireToast::instance().toasts().size(), 1);
    // The first toast gives the total, 2 + 5 = 7, with its details; the later ones give only the
    // increase.
    EXPECT_EQ(GestionnaireToast::instance().toasts()[0].message,
              QStringLiteral("7 notifications : 2 produits périmés, 5 crédits clients impayés"));
    EXPECT_EQ(GestionnaireToast::instance().toasts()[0].type, TypeToast::info);
    EXPECT_EQ(e.barreSuperieure()->badge()->text(), QStringLiteral("7"));
    EXPECT_FALSE(e.barreSuperieure()->badge()->isHidden());

    // The bell's menu: one line per non-zero count, each leading to its page.
    e.barreSuperieure()->remplirMenuCloche();
    QMenu* cloche = e.barreSuperieure()->menuCloche();
    auto* credits = cloche->findChild<QAbstractButton*>(QStringLiteral("notification_unpaid_credit"));
    ASSERT_NE(credits, nullptr);
    // Two counts are above zero, so the bell lists two lines and leaves out the others.
    EXPECT_EQ(cloche->findChildren<QAbstractButton*>().size(), 2);
    credits->click();
    EXPECT_EQ(e.cleCourante(), QStringLiteral("dashboard")); // "tresorerie" is forbidden to this user

    // Closed before each new load, so that the toasts counted next come from that load alone.
    GestionnaireToast::instance().toutFermer();
    chargeur.reponse->alertes.perimes = 4; // 9: two more
    e.chargerNotifications();
    attendreChargement();
    ASSERT_EQ(GestionnaireToast::instance().toasts().size(), 1);
    EXPECT_EQ(GestionnaireToast::instance().toasts()[0].message, QStringLiteral("2 notifications"));

    GestionnaireToast::instance().toutFermer();
    chargeur.reponse->alertes.creditsImpayes = 0; // 4: fewer, no toast
    e.chargerNotifications();
    attendreChargement();
    EXPECT_TRUE(GestionnaireToast::instance().toasts().isEmpty());
    // The badge follows the total downwards too, 4 + 0, even when no toast is shown.
    EXPECT_EQ(e.barreSuperieure()->badge()->text(), QStringLiteral("4"));

    // Today's figures.
    chargeur.reponse->chiffres.ventes = 12;
    e.chargerNotifications();
    attendreChargement();
    // The menu takes the figures known when it is filled, hence the wait just before.
    e.barreSuperieure()->remplirMenuAujourdhui();
    auto* chiffres = e.barreSuperieure()->menuAujourdhui()->findChild<QLabel*>(QStringLiteral("chiffresDuJour"));
    ASSERT_NE(chiffres, nullptr);
    EXPECT_TRUE(chiffres->text().contains(QStringLiteral("Ventes : 12")));
}

TEST_F(Coquille, SansAlerteNiBadgeNiToast)
{
    EcranPrincipal& e = ouvrir(utilisateurAvec({"dashboard.view"}));
    // Filled before any event is processed, so the first load cannot have been delivered yet: the
    // figures show as "…". Waiting first would defeat this check.
    e.barreSuperieure()->remplirMenuAujourdhui();
    EXPECT_EQ(e.barreSuperieure()->menuAujourdhui()->findChild<QLabel*>(QStringLiteral("chiffresDuJour"))->text(),
              QStringLiteral("…"));
    attendreChargement();
    EXPECT_TRUE(GestionnaireToast::instance().toasts().isEmpty());
    EXPECT_TRUE(e.barreSuperieure()->badge()->isHidden());
    e.barreSuperieure()->remplirMenuCloche();
    const QList<QAction*> actions = e.barreSuperieure()->menuCloche()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Aucune notification"));
    // The line only informs: it cannot be chosen.
    EXPECT_FALSE(actions[0]->isEnabled());
}

TEST_F(Coquille, UnChargementEnCoursFaitSauterLesTopsSuivants)
{
    // The loader runs on another thread, so the counter is atomic. It is shared because the window
    // owns the function and the test reads the count.
    auto appels = std::make_shared<std::atomic<int>>(0);
    // Starts with no permit: a load blocks until the test releases one. A step that starts a load
    // must release one permit for it.
    auto feu = std::make_shared<QSemaphore>(0);
    EcranPrincipal& e = ouvrir(superAdmin(), [appels, feu] {
        ++*appels;
        feu->acquire();
        Notifications n;
        n.alertes.livraisonsEnAttente = 1;
        return n;
    });
    // In milliseconds: one load a minute.
    EXPECT_EQ(e.minuterieNotifications()->interval(), 60000);
    EXPECT_TRUE(e.minuterieNotifications()->isActive());
    EXPECT_TRUE(e.chargementEnCours());
    e.chargerNotifications(); // a tick while the first load waits
    e.chargerNotifications();
    e.barreSuperieure()->menuCloche()->aboutToShow(); // opening the bell's menu too
    // Leaves the other thread time to call the loader; without it the count could still read 0.
    QThread::msleep(50);
    EXPECT_EQ(appels->load(), 1);

    // Listening starts before the loader is let go, so its end cannot be missed.
    QSignalSpy fin(&e, &EcranPrincipal::notificationsChargees);
    feu->release();
    ASSERT_TRUE(fin.wait(5000));
    EXPECT_FALSE(e.chargementEnCours());
    EXPECT_EQ(e.compteurs()->livraisonsEnAttente, 1);
    e.chargerNotifications();
    feu->release();
    ASSERT_TRUE(fin.wait(5000));
    // Two loads in all: those asked for during the first one were dropped, not kept for later.
    EXPECT_EQ(appels->load(), 2);
}

TEST_F(Coquille, ChargementEnEchecGardeLesValeurs)
{
    // Written here and read on the loader's thread, hence atomic. The same loader succeeds first,
    // then fails.
    auto echec = std::make_shared<std::atomic<bool>>(false);
    EcranPrincipal& e = ouvrir(superAdmin(), [echec] {
        if (echec->load())
            throw std::runtime_error("serveur injoignable");
        Notifications n;
        n.alertes.fournisseursNonPayes = 3;
        return n;
    });
    // The values to be kept must have arrived before the failure is switched on.
    attendreChargement();
    ASSERT_TRUE(e.compteurs());
    echec->store(true);
    e.chargerNotifications();
    // Polls for at most 200 x 5 ms, about one second, so the test does not depend on a signal
    // after a failed load. Events must be processed here for the end of the load to reach the
    // window.
    for (int i = 0; i < 200 && e.chargementEnCours(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // A failed load must also free the way: while this stays true, later loads are skipped.
    EXPECT_FALSE(e.chargementEnCours());
    EXPECT_EQ(e.compteurs()->fournisseursNonPayes, 3);
    EXPECT_EQ(e.barreSuperieure()->badge()->text(), QStringLiteral("3"));
}

TEST_F(Coquille, PlanificateurDeSauvegardeDeLaCoquille)
{
    EcranPrincipal& e = ouvrir(superAdmin());
    ASSERT_NE(e.planificateur(), nullptr);
    EXPECT_TRUE(e.planificateur()->estDemarre());
    e.show();
    // Reports the failure directly, without running a backup, since only the way it is shown
    // matters here.
    e.signalerEchecSauvegardeAuto(QStringLiteral("Sauvegarde automatique : disque plein"));
    ASSERT_EQ(GestionnaireToast::instance().toasts().size(), 1);
    EXPECT_EQ(GestionnaireToast::instance().toasts()[0].type, TypeToast::erreur);
    // Shown for 10 seconds.
    EXPECT_EQ(GestionnaireToast::instance().toasts()[0].dureeMs, 10000);
    e.hide();
}

TEST_F(Coquille, ChoixDeLaDevise)
{
    ContexteDevises& devises = ContexteDevises::instance();
    Devise fcfa;
    fcfa.code = QStringLiteral("FCFA");
    Devise eur;
    eur.code = QStringLiteral("EUR");
    eur.taux = 655.957;
    Devise usd;
    usd.code = QStringLiteral("USD");
    usd.active = false;
    // FCFA is the base, EUR can be chosen, and USD is present but inactive.
    devises.appliquer({fcfa, eur, usd}, QStringLiteral("FCFA"), std::nullopt, std::nullopt, {});
    EcranPrincipal& e = ouvrir(superAdmin());
    e.barreSuperieure()->remplirMenuDevise();
    QStringList libelles;
    // A " *" marks the checked line, so that one list compares both the texts and the choice.
    for (QAction* a : e.barreSuperieure()->menuDevise()->actions())
        libelles.append(a->text() + (a->isChecked() ? QStringLiteral(" *") : QString()));
    // The inactive currency is left out, and there is no "default" line as long as nothing has
    // been chosen.
    EXPECT_EQ(libelles, QStringList({"FCFA  (active) *", "EUR"}));

    QPointer<QWidget> page = e.pageCourante();
    e.barreSuperieure()->menuDevise()->actions().at(1)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(e.barreSuperieure()->boutonDevise()->text(), QStringLiteral("EUR"));
    // The currency is part of the page's identity, so choosing one builds the page again with the
    // new amounts.
    EXPECT_NE(e.pageCourante(), page);
    EXPECT_TRUE(e.identitePage().endsWith(QStringLiteral("#EUR")));
    e.barreSuperieure()->remplirMenuDevise();
    // Once a choice is made, the way back to the default comes first and moves the currencies down
    // by one: 1 + 2 lines.
    ASSERT_EQ(e.barreSuperieure()->menuDevise()->actions().size(), 3);
    EXPECT_EQ(e.barreSuperieure()->menuDevise()->actions().at(0)->text(), QStringLiteral("Devise par défaut"));
    e.barreSuperieure()->menuDevise()->actions().at(0)->trigger();
    QCoreApplication::processEvents();
    // Going back to the default removes the choice; it does not store FCFA as one.
    EXPECT_FALSE(devises.choix());
    EXPECT_EQ(e.barreSuperieure()->boutonDevise()->text(), QStringLiteral("FCFA"));
    // The currencies belong to a singleton and TearDown() does not empty their list, so the test
    // does it itself.
    devises.appliquer({}, QStringLiteral("FCFA"), std::nullopt, std::nullopt, {});
}

} // namespace
