/*
 * Builds the shell's hubs for users with chosen rights, then checks which tabs or tiles they show,
 * what text a refused user reads, which tab opens first and when a tab's screen is created. Rights
 * reach a hub through the session singleton, not through its constructor, so the user must be set
 * before the hub is built. A navigation scope stands in for the shell and records requested
 * routes, and a page scope under it carries the requested tab. The session and the language are
 * process-wide, so the fixture resets both after its tests.
 */
#include "hr/paie/ecrans/ecrans_parametrage_paie.h"
#include "core/session/etat_session.h"
#include "core/langue/langue_interface.h"
#include "shell/hub_module.h"
#include "shell/hubs_modules.h"
#include "shell/page_en_preparation.h"
#include "kit/portees.h"
#include "support/base_test.h"

#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// By default the profile is an ordinary one and there is no group, so a test that passes only
// rights sees the effect of those rights alone.
UtilisateurConnecte utilisateurAvec(QSet<QString> droits, QString profil = QStringLiteral("Gestionnaire"),
                                    std::optional<QString> groupe = std::nullopt)
{
    UtilisateurConnecte u;
    u.id = 3;
    u.prenom = QStringLiteral("Yao");
    u.nom = QStringLiteral("Kouassi");
    u.profil = std::move(profil);
    u.droits = std::move(droits);
    u.nomGroupe = std::move(groupe);
    return u;
}

// Needs no database, unlike fixtures that derive from TestAvecBase. The hubs belong to the scopes
// in `racines_`, so they are still alive during TearDown and go away only when the fixture itself
// is destroyed.
class Hubs : public ::testing::Test {
protected:
    // The expected titles and refusal texts are written in French, so the language is fixed before
    // each test.
    void SetUp() override { LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr")); }
    void TearDown() override
    {
        EtatSession::instance().definirUtilisateur(std::nullopt);
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    }

    // The hub built under the shell's two scopes, opened on `onglet`.
    template <class H> H* construire(const UtilisateurConnecte& u, std::optional<QString> onglet = std::nullopt)
    {
        // Must come before `new H(page)`: the hub receives only its parent, so it can learn the
        // user's rights only from the session.
        EtatSession::instance().definirUtilisateur(u);
        // The list then holds only the navigations requested since the latest call.
        navigations_.clear();
        // Each call adds a new root and keeps the earlier ones, so hubs returned before stay
        // valid. A navigation is recorded as route, slash, tab, and a missing tab leaves nothing
        // after the slash, as in "versements/".
        racines_.push_back(std::make_unique<PorteeNavigation>(
            [this](const QString& cle, const std::optional<QString>& o) { navigations_.append(cle + u'/' + o.value_or(QString())); }));
        // Ownership runs from the hub to this page scope, then to the root held by `racines_`, so
        // callers must not delete what they receive.
        auto* page = new PorteePage(std::move(onglet), racine());
        return new H(page);
    }

    // The latest root. At least one must have been added first, because back() on an empty vector
    // is undefined.
    PorteeNavigation* racine() const { return racines_.back().get(); }

    std::vector<std::unique_ptr<PorteeNavigation>> racines_;
    QStringList navigations_;
};

// Outer spaces and case are ignored, but accents and extra or missing letters count: "  systeme "
// matches while "Système" does not. A null name and an absent group both give false.
TEST(GroupeSysteme, NomExact)
{
    struct Cas {
        std::optional<QString> nom;
        bool attendu;
    };
    const Cas cas[] = {
        {QStringLiteral("SYSTEME"), true},     {QStringLiteral("  systeme "), true}, {QStringLiteral("Systeme"), true},
        {QStringLiteral("Système"), false},    {QStringLiteral("SYSTEMES"), false},  {QStringLiteral("system"), false},
        {QString(), false},                    {std::nullopt, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(estGroupeSystemeExact(utilisateurAvec({}, QStringLiteral("X"), c.nom)), c.attendu)
            << c.nom.value_or(QStringLiteral("(aucun)")).toStdString();
}

TEST_F(Hubs, ParametresSelonDroitsProfilEtGroupe)
{
    // The list comparison also checks order, so moving a tab in the hub breaks this test even if
    // the same tabs remain.
    const QStringList tous = {"Société", "Magasins", "Devises", "TVA / ARSI", "Fonctionnalités", "Précommandes",
                              "Types de caisse", "Projets et tâches", "Moyens de paiement", "API FNE", "Fidélité",
                              "Scanner à distance", "Fichiers", "Base de données"};
    EXPECT_EQ(construire<HubParametres>(utilisateurAvec({}, profilSuperAdmin))->titres(), tous);

    // The "system.all" right opens 12 of the 14 tabs: "API FNE" and "Fichiers" do not follow from
    // it.
    QStringList sansProfil = tous;
    sansProfil.removeAll(QStringLiteral("API FNE"));
    sansProfil.removeAll(QStringLiteral("Fichiers"));
    EXPECT_EQ(construire<HubParametres>(utilisateurAvec({"system.all"}))->titres(), sansProfil);

    // The group works without any right, but opens only four tabs. The accented name in the next
    // check gives nothing at all, hence the refusal text.
    EXPECT_EQ(construire<HubParametres>(utilisateurAvec({}, QStringLiteral("X"), QStringLiteral(" systeme ")))->titres(),
              QStringList({"Types de caisse", "API FNE", "Fichiers", "Base de données"}));
    EXPECT_EQ(construire<HubParametres>(utilisateurAvec({}, QStringLiteral("X"), QStringLiteral("Système")))->texteRefus(),
              QStringLiteral("Aucun paramètre accessible avec vos droits."));
    // Rights are held in a set, which has no order, so the order of the titles comes from the hub.
    EXPECT_EQ(construire<HubParametres>(utilisateurAvec({"tva.view", "system.sync"}))->titres(),
              QStringList({"TVA / ARSI", "Base de données"}));

    // The remote-scanner tab is the shell's own tile.
    HubParametres* scanner = construire<HubParametres>(utilisateurAvec({"scanner.distant"}));
    // Stops the test here if the tab is absent, since the next line reads the screen at index 0.
    ASSERT_EQ(scanner->titres(), QStringList({"Scanner à distance"}));
    EXPECT_NE(qobject_cast<TuileScannerDistant*>(scanner->ecran(0)), nullptr);
}

TEST_F(Hubs, OngletsEtRefusParDroit)
{
    EXPECT_EQ(construire<HubTresorerieGenerale>(utilisateurAvec({"tresorerie_generale.operer"}))->titres(),
              QStringList({"Mon guichet"}));
    EXPECT_EQ(construire<HubTresorerieGenerale>(utilisateurAvec({"tresorerie_generale.gerer"}))->titres().size(), 6);
    EXPECT_EQ(construire<HubTresorerieGenerale>(utilisateurAvec({"tresorerie_generale.view"}))->titres().size(), 5);
    EXPECT_EQ(construire<HubBudgets>(utilisateurAvec({"budgets.view"}))->titres(), QStringList({"Budgets"}));
    // The approval right alone also brings the "Budgets" tab, in first place.
    EXPECT_EQ(construire<HubBudgets>(utilisateurAvec({"budgets.approbations.gerer"}))->titres(),
              QStringList({"Budgets", "À valider"}));
    EXPECT_EQ(construire<HubComptabilite>(utilisateurAvec({"tva.view", "comptabilite.config"}))->titres(),
              QStringList({"TVA", "Comptes comptables", "Configuration"}));
    EXPECT_EQ(construire<HubDemarques>(utilisateurAvec({"livraisons.view"}))->titres(), QStringList({"Péremptions"}));
    EXPECT_EQ(construire<HubUtilisateurs>(utilisateurAvec({"groups.view"}))->titres(), QStringList({"Groupes"}));

    struct Refus {
        PageOnglets* hub;
        const char* texte;
    };
    // A right these hubs do not know, so refusal is tested with a set of rights that is not empty.
    const UtilisateurConnecte rien = utilisateurAvec({"autre.droit"});
    // All these hubs exist at once and are read only in the loop below, which works because
    // `construire` never drops an earlier root.
    const Refus refus[] = {
        {construire<HubJournal>(rien), "Aucun droit d'accès à ce module."},
        {construire<HubBrouillard>(rien), "Aucun accès avec vos droits."},
        {construire<HubComptabilite>(rien), "Aucun droit sur la comptabilité."},
        {construire<HubDepenses>(rien), "Aucun accès avec vos droits."},
        {construire<HubReferentielsProduit>(rien), "Aucun droit d'accès à ce module."},
        {construire<HubDemarques>(rien), "Aucun droit d'accès à ce module."},
        {construire<HubMandatsInventaire>(rien), "Aucun droit d'accès à ce module."},
        {construire<HubTresorerie>(rien), "Aucun accès avec vos droits."},
        {construire<HubTresorerieGenerale>(rien), "Aucun accès avec vos droits."},
    };
    for (const Refus& r : refus) {
        EXPECT_TRUE(r.hub->titres().isEmpty());
        // A refused hub has no tab bar at all, so code that uses `barreOnglets()` must allow for
        // null.
        EXPECT_EQ(r.hub->barreOnglets(), nullptr);
        EXPECT_EQ(r.hub->texteRefus(), QString::fromUtf8(r.texte));
    }
    // Fixed hubs test nothing.
    EXPECT_EQ(construire<HubElementsPaie>(rien)->titres().size(), 6);
    EXPECT_EQ(construire<HubParametragePaie>(rien)->titres().size(), 10);
    EXPECT_EQ(construire<HubRh>(rien)->titres(), QStringList({"Employés", "Structure", "Affectations", "Contrats"}));
}

TEST_F(Hubs, PremierOngletSelonLaPortee)
{
    const UtilisateurConnecte tout = utilisateurAvec({}, profilSuperAdmin);
    // The index counts displayed tabs: "Péremptions" is 1 here, but would be 0 for a user with
    // only "livraisons.view", who sees no other tab.
    EXPECT_EQ(construire<HubDemarques>(tout, QStringLiteral("Péremptions"))->indexCourant(), 1);
    EXPECT_EQ(construire<HubComptabilite>(tout, QStringLiteral("TVA"))->indexCourant(), 6);
    EXPECT_EQ(construire<HubComptabilite>(tout, QStringLiteral("tva"))->indexCourant(), 0); // compared exactly
    EXPECT_EQ(construire<HubComptabilite>(tout, std::nullopt)->indexCourant(), 0);
    // A tab the user does not see opens the first one.
    EXPECT_EQ(construire<HubDemarques>(utilisateurAvec({"livraisons.view"}), QStringLiteral("Démarques"))->indexCourant(), 0);
    // Hubs that always open on their first tab.
    EXPECT_EQ(construire<HubBudgets>(tout, QStringLiteral("À valider"))->indexCourant(), 0);
    EXPECT_EQ(construire<HubDepenses>(tout, QStringLiteral("Types de dépense"))->indexCourant(), 0);
    EXPECT_EQ(construire<HubConges>(tout, QStringLiteral("Soldes"))->indexCourant(), 0);
    // Outside a page scope.
    EtatSession::instance().definirUtilisateur(tout);
    // Built without a parent, so no page scope supplies a requested tab and the first one opens.
    HubDemarques seul;
    EXPECT_EQ(seul.indexCourant(), 0);
}

TEST_F(Hubs, TitresTraduitsDansTousLesHubs)
{
    // Set before the hubs are built; TearDown puts French back.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    const UtilisateurConnecte tout = utilisateurAvec({}, profilSuperAdmin);
    HubJournal* journal = construire<HubJournal>(tout, QStringLiteral("Journal session"));
    EXPECT_EQ(journal->indexCourant(), 1); // the French title still opens the tab
    EXPECT_NE(journal->barreOnglets()->tabText(0), QStringLiteral("Journal d'audit"));
    HubComptabilite* compta = construire<HubComptabilite>(tout);
    EXPECT_EQ(compta->barreOnglets()->tabText(1), QStringLiteral("Chart of accounts"));
    HubBrouillard* refus = construire<HubBrouillard>(utilisateurAvec({}));
    EXPECT_EQ(refus->findChild<QLabel*>(QStringLiteral("refusHub"))->text(), QStringLiteral("No access with your permissions."));
}

TEST_F(Hubs, EcranDUnOngletConstruitALaPremiereVisite)
{
    HubParametragePaie* hub = construire<HubParametragePaie>(utilisateurAvec({}));
    ASSERT_EQ(hub->titres().size(), 10);
    // The first tab's screen exists as soon as the hub is built. The cast gives null both for a
    // missing screen and for one of another type.
    ASSERT_NE(qobject_cast<EcranParametresPaie*>(hub->ecran(0)), nullptr);
    EXPECT_EQ(hub->titres().first(), QStringLiteral("Général"));
    EXPECT_EQ(hub->ecran(2), nullptr);
    // The screen is created during this call, as no event is processed before the next check.
    hub->barreOnglets()->setCurrentIndex(2);
    ASSERT_NE(hub->ecran(2), nullptr);
    QWidget* soldes = hub->ecran(2);
    // Leaving the tab is needed: QTabBar ignores a request for the index already current, so the
    // second visit would not take place.
    hub->barreOnglets()->setCurrentIndex(0);
    hub->barreOnglets()->setCurrentIndex(2);
    EXPECT_EQ(hub->ecran(2), soldes); // kept while the page stays
}

// --- Quick-access tiles ---

TEST_F(Hubs, TuilesSelonDroits)
{
    // The last two tiles test special cases: an unknown route is shown without any right, and
    // "rapports" names its own right to check.
    const QList<TuileHub> tuiles = {
        {"Versements", "savings", "versements"},
        {"Trésorerie générale", "account_balance", "tresorerie_generale", QStringLiteral("Coffres")},
        {"Page future", "dashboard", "page_inconnue"},
        {"Rapports", "bar_chart", "rapports", std::nullopt, QStringLiteral("reports.special")},
    };
    // Called only for the root and the session user it sets up; the hub itself is not used.
    construire<HubRh>(utilisateurAvec({"versements.view", "reports.special"}));
    auto* bloc = new HubModule(tuiles, racine());
    QStringList affichees;
    for (const TuileHub& t : bloc->tuilesAffichees())
        affichees.append(t.route);
    EXPECT_EQ(affichees, QStringList({"versements", "page_inconnue", "rapports"}));
    ASSERT_NE(bloc->findChild<QLabel*>(QStringLiteral("titreAccesRapide")), nullptr);
    EXPECT_EQ(bloc->findChild<QLabel*>(QStringLiteral("titreAccesRapide"))->text(), QStringLiteral("Accès rapide"));

    // This tile is not displayed for the user, yet `ouvrir` still navigates, passing on the tile's
    // tab.
    bloc->ouvrir(tuiles[1]);
    bloc->ouvrir(tuiles[0]);
    EXPECT_EQ(navigations_, QStringList({"tresorerie_generale/Coffres", "versements/"}));

    // Without any visible tile, no title either.
    auto* vide = new HubModule({{"Versements", "savings", "versements"}}, racine());
    EtatSession::instance().definirUtilisateur(utilisateurAvec({}));
    auto* videSansDroit = new HubModule({{"Versements", "savings", "versements"}}, racine());
    // Built while the user still had the right, this block keeps its tile after the session
    // changes.
    EXPECT_EQ(vide->tuilesAffichees().size(), 1);
    EXPECT_TRUE(videSansDroit->tuilesAffichees().isEmpty());
    EXPECT_EQ(videSansDroit->findChild<QLabel*>(QStringLiteral("titreAccesRapide")), nullptr);
    // Not under the shell: empty.
    HubModule dehors(tuiles);
    // The list includes a tile that needs no right, so it is empty here because there is no
    // navigation scope.
    EXPECT_TRUE(dehors.tuilesAffichees().isEmpty());
    // Placed under the shell afterwards: found then.
    EtatSession::instance().definirUtilisateur(utilisateurAvec({"versements.view"}));
    // Built with no parent; `setParent` then gives it both its scope and its owner.
    auto* place = new HubModule({{"Versements", "savings", "versements"}});
    place->setParent(racine());
    EXPECT_EQ(place->tuilesAffichees().size(), 1);
}

// The real-estate dashboard's nine module tiles, under its figures.
TEST_F(Hubs, TuilesDuTableauBordImmo)
{
    EtatSession::instance().definirUtilisateur(utilisateurAvec({"immobilier.biens.view", "immobilier.vehicules.view"}));
    // Added by hand because the page comes from a function, not from a hub class `construire`
    // could create. Navigations are ignored here.
    racines_.push_back(std::make_unique<PorteeNavigation>([](const QString&, const std::optional<QString>&) {}));
    QWidget* page = creerTableauBordImmo(new PorteePage(std::nullopt, racine()));
    auto* bloc = page->findChild<HubModule*>();
    ASSERT_NE(bloc, nullptr);
    QStringList routes, affichees;
    // No tile names a right or a tab of its own, so what is displayed depends on the route alone.
    for (const TuileHub& t : bloc->tuiles()) {
        routes.append(t.route);
        EXPECT_FALSE(t.droit || t.onglet) << t.route.toStdString();
    }
    for (const TuileHub& t : bloc->tuilesAffichees())
        affichees.append(t.route);
    EXPECT_EQ(routes, QStringList({"immo_biens", "immo_reservations", "immo_locations", "immo_factures", "immo_recouvrement",
                                   "immo_proprietaires", "immo_exploitation", "immo_vehicules", "immo_ventes"}));
    // Two rights show three tiles, still in the order of the full list.
    EXPECT_EQ(affichees, QStringList({"immo_biens", "immo_vehicules", "immo_ventes"}));
}

} // namespace
