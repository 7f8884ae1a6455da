/*
 * Checks the tables behind the shell's menu against each other and exercises the functions that
 * filter, search and highlight their entries. Groups, entries and quick actions refer to catalogue
 * pages by key, so the tests first pin the catalogue and then look up each key used elsewhere. Two
 * helpers flatten the filtered groups into strings, which lets an expectation name an entry by its
 * group and its page or label. Users are built in memory with just the rights a case needs, and a
 * missing user is passed as an empty optional.
 */
#include "shell/ecran_principal.h"
#include "shell/groupe_menu.h"
#include "shell/icones_application.h"
#include "shell/page_catalogue.h"
#include "shell/page_en_preparation.h"
#include "support/base_test.h"

#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The default profile grants nothing by itself, so what such a user sees depends on `droits`
// alone. Cases about the super administrator pass that profile with an empty set of rights.
UtilisateurConnecte utilisateurAvec(QSet<QString> droits, QString profil = QStringLiteral("Caissier"))
{
    UtilisateurConnecte u;
    u.id = 7;
    u.prenom = QStringLiteral("Awa");
    u.nom = QStringLiteral("Koné");
    u.profil = std::move(profil);
    u.droits = std::move(droits);
    return u;
}

// "group:page:tab" of every visible entry, in order.
QStringList visibles(const std::optional<UtilisateurConnecte>& u, const QString& recherche = {}, bool anglais = false)
{
    // The tab is appended only for an entry that has one: "accueil:dashboard" has two parts,
    // "stocks:demarques:Péremptions" three. Two entries on the same page thus stay distinct.
    QStringList r;
    for (const GroupeMenu& g : groupesVisibles(u, recherche, anglais)) {
        for (const EntreeMenu& e : g.entrees)
            r.append(g.cle + u':' + e.cle + (e.onglet ? u':' + *e.onglet : QString()));
    }
    return r;
}

// Searches as super administrator, so an entry missing from the result was dropped by the search
// and not by a right. Entries read "group key/French label", with a slash where `visibles` has
// colons.
QStringList libellesVisibles(const QString& recherche)
{
    QStringList r;
    for (const GroupeMenu& g : groupesVisibles(utilisateurAvec({}, profilSuperAdmin), recherche, false)) {
        for (const EntreeMenu& e : g.entrees)
            r.append(g.cle + u'/' + e.libelle);
    }
    return r;
}

TEST(PageCatalogue, ClesUniquesEtRepliSurLeTableauDeBord)
{
    const QList<PageCatalogue>& pages = pagesCatalogue();
    // An exact count: adding or removing a page means changing this number too.
    EXPECT_EQ(pages.size(), 69);
    QSet<QString> cles;
    for (const PageCatalogue& p : pages) {
        EXPECT_FALSE(cles.contains(p.cle)) << p.cle.toStdString();
        cles.insert(p.cle);
        EXPECT_TRUE(iconeApplicationConnue(p.icone)) << p.icone.toStdString();
        // "personnel" must be the one page marked unavailable; for any other key the flag must be
        // true.
        EXPECT_EQ(p.disponible, p.cle != u"personnel") << p.cle.toStdString();
    }
    EXPECT_EQ(pages.front().cle, QStringLiteral("dashboard"));
    // `trouver` falls back to the dashboard for an unknown or empty key, while `chercher` returns
    // null. The tests below use `chercher` to prove that a key exists, since the fallback would
    // hide a wrong one.
    EXPECT_EQ(PageCatalogue::trouver(QStringLiteral("inconnue")).cle, QStringLiteral("dashboard"));
    EXPECT_EQ(PageCatalogue::trouver(QString()).cle, QStringLiteral("dashboard"));
    EXPECT_EQ(PageCatalogue::chercher(QStringLiteral("inconnue")), nullptr);
    // The bar separates alternatives: in FiltreDesDroits "annuler.vente" alone is enough to show
    // this page.
    EXPECT_EQ(PageCatalogue::trouver(QStringLiteral("ventes")).droit, QStringLiteral("reports.ventes|annuler.vente"));
    EXPECT_FALSE(PageCatalogue::trouver(QStringLiteral("commandes_vitrine")).droit);
}

TEST(PageCatalogue, PageEnPreparationMontreLeTitreDeSaLigne)
{
    // The page is built without a parent, so the unique_ptr is its sole owner and deletes it at
    // the end of the test.
    std::unique_ptr<QWidget> page(construirePageCatalogue(PageCatalogue::trouver(QStringLiteral("personnel")), nullptr));
    auto* attente = qobject_cast<PageEnPreparation*>(page.get());
    ASSERT_NE(attente, nullptr);
    EXPECT_EQ(attente->ligne().cle, QStringLiteral("personnel"));
    EXPECT_EQ(attente->findChild<QLabel*>(QStringLiteral("titrePage"))->text(), QStringLiteral("Personnel & paie"));
    EXPECT_EQ(attente->findChild<QLabel*>(QStringLiteral("annonce"))->text(),
              QStringLiteral("Ce module n'est pas encore disponible."));
}

TEST(TableMenu, VingtDeuxGroupesSurDesPagesDuCatalogue)
{
    const QList<GroupeMenu>& groupes = groupesMenu();
    EXPECT_EQ(groupes.size(), 22);
    for (const GroupeMenu& g : groupes) {
        EXPECT_TRUE(iconeApplicationConnue(g.icone)) << g.cle.toStdString();
        for (const EntreeMenu& e : g.entrees) {
            EXPECT_NE(PageCatalogue::chercher(e.cle), nullptr) << e.cle.toStdString();
            EXPECT_NE(e.cle, QStringLiteral("personnel")); // reached by no entry
        }
    }
}

TEST(TableMenu, FiltreDesDroits)
{
    // Without rights: only the pages that need none.
    EXPECT_EQ(visibles(utilisateurAvec({})), QStringList({"accueil:dashboard", "appro:commandes_vitrine"}));
    // Without a user, pages with a right are hidden too.
    EXPECT_EQ(visibles(std::nullopt), QStringList({"accueil:dashboard", "appro:commandes_vitrine"}));
    // An entry without a right of its own takes its page's.
    EXPECT_TRUE(visibles(utilisateurAvec({"annuler.vente"})).contains("ventes:ventes"));
    // Holding some other right is not enough: "reports.view" is neither of the two alternatives of
    // the sales page.
    EXPECT_FALSE(visibles(utilisateurAvec({"reports.view"})).contains("ventes:ventes"));
    // Two tabs of one page with their own rights.
    const QStringList demarque = visibles(utilisateurAvec({"demarque.view"}));
    EXPECT_TRUE(demarque.contains("stocks:demarques:Démarques"));
    EXPECT_FALSE(demarque.contains("stocks:demarques:Péremptions"));
    // An entry's own right replaces the page's: "Préparations" needs only its own.
    EXPECT_TRUE(visibles(utilisateurAvec({"resto.preparation.view"})).contains("restaurant:preparations"));
    // "SupperAdmin" and "system.all" see the whole table.
    int total = 0;
    // The expected total is counted from the table itself, so new entries need no change here.
    for (const GroupeMenu& g : groupesMenu())
        total += int(g.entrees.size());
    EXPECT_EQ(visibles(utilisateurAvec({}, profilSuperAdmin)).size(), total);
    EXPECT_EQ(visibles(utilisateurAvec({"system.all"})).size(), total);
}

TEST(TableMenu, RechercheTolerante)
{
    // One search with the entries it must keep and those it must drop. Entries in neither list are
    // not checked, so a row need not give the full result.
    struct Cas {
        const char* recherche;
        QStringList garde;
        QStringList rejete;
    };
    // The rows cover accents and case, a missing letter ("emplyes"), several words and short
    // words. "caisse centrale" must drop "ventes/Caisse", which matches one word of the two.
    // "fournisseur" keeps "appro/Devis" and "rh" keeps "rh/Recrutement", so a match may come from
    // more than the entry's own label.
    const Cas cas[] = {
        {"preparations", {"restaurant/Préparations"}, {"restaurant/Tables"}},
        {"PRÉPARATIONS", {"restaurant/Préparations"}, {}},
        {"emplyes", {"rh/Employés, structure et contrats"}, {"rh/Congés"}},
        {"caisse centrale", {"tresorerie_gen/Caisse centrale"}, {"ventes/Caisse", "restaurant/Caisse restaurant"}},
        {"caise", {"ventes/Caisse"}, {}},           // 5 letters: one typing error allowed
        {"tba", {}, {"compta/TVA"}},                // 3 letters: no typing error allowed
        {"tva", {"compta/TVA", "parametres/TVA / ARSI"}, {}},
        {"fournisseur",
         {"appro/Commandes fournisseur", "appro/Commandes web", "appro/Inventaire", "appro/Devis",
          "tresorerie/Dettes fournisseurs", "tresorerie/Règlements fournisseurs", "fournisseurs/Fournisseurs"},
         {"tresorerie/Créances clients"}},
        {"rh", {"rh/Congés", "rh/Recrutement", "rh/Développement RH"}, {"compta/TVA"}},
    };
    for (const Cas& c : cas) {
        const QStringList l = libellesVisibles(QString::fromUtf8(c.recherche));
        for (const QString& g : c.garde)
            EXPECT_TRUE(l.contains(g)) << c.recherche << " doit garder " << g.toStdString();
        for (const QString& r : c.rejete)
            EXPECT_FALSE(l.contains(r)) << c.recherche << " ne doit pas garder " << r.toStdString();
    }
    // A text without any word keeps everything.
    EXPECT_EQ(libellesVisibles(QStringLiteral("  -- ! ")), libellesVisibles(QString()));
    // English labels are searched in English.
    const QList<GroupeMenu> en = groupesVisibles(utilisateurAvec({}, profilSuperAdmin), QStringLiteral("payslips"), true);
    // The assertion must stop the test here, because `front()` on an empty list is undefined.
    ASSERT_EQ(en.size(), 1);
    EXPECT_EQ(en.front().entrees.front().cle, QStringLiteral("bulletins"));
}

TEST(TableMenu, EntreeCouranteEtGroupeOuvert)
{
    EXPECT_EQ(ongletParDefaut(QStringLiteral("compta")), QStringLiteral("Tableau de bord"));
    EXPECT_EQ(ongletParDefaut(QStringLiteral("parametres")), QStringLiteral("Société"));
    // A page without tabbed entries has no default tab, and the result is an empty optional.
    EXPECT_FALSE(ongletParDefaut(QStringLiteral("rh")));

    // Entries are picked by position, so reordering the groups or the accounting entries moves
    // them. The assertion on the "TVA" tab below catches a shift of the second one.
    const EntreeMenu& tableauCompta = groupesMenu()[13].entrees[0];
    const EntreeMenu& tva = groupesMenu()[13].entrees[6];
    ASSERT_EQ(tva.onglet, QStringLiteral("TVA"));
    // A hub opened without a tab highlights its first tabbed entry.
    EXPECT_TRUE(estEntreeCourante(tableauCompta, QStringLiteral("compta"), std::nullopt));
    EXPECT_FALSE(estEntreeCourante(tva, QStringLiteral("compta"), std::nullopt));
    EXPECT_TRUE(estEntreeCourante(tva, QStringLiteral("compta"), QStringLiteral("TVA")));
    // The tab's name alone is not enough; the page key must match as well.
    EXPECT_FALSE(estEntreeCourante(tva, QStringLiteral("budgets"), QStringLiteral("TVA")));

    EXPECT_EQ(groupeOuvertPour(QStringLiteral("compta"), std::nullopt), QStringLiteral("compta"));
    // With a tab given, page and tab must both match an entry: "Péremptions" opens the stock
    // group, while an unknown tab on the same page opens none.
    EXPECT_EQ(groupeOuvertPour(QStringLiteral("demarques"), QStringLiteral("Péremptions")), QStringLiteral("stocks"));
    EXPECT_FALSE(groupeOuvertPour(QStringLiteral("demarques"), QStringLiteral("Inconnu")));
    EXPECT_FALSE(groupeOuvertPour(QStringLiteral("promotions"), std::nullopt)); // a one-entry group
    EXPECT_FALSE(groupeOuvertPour(QStringLiteral("inconnue"), std::nullopt));
}

TEST(ActionsRapides, DroitsDesDeuxListes)
{
    EXPECT_EQ(actionsCreationRapide().size(), 7);
    EXPECT_EQ(actionsGestion().size(), 7);
    // Takes the addresses of the two lists, so both go through the same checks without being
    // copied.
    for (const QList<ActionRapide>* liste : {&actionsCreationRapide(), &actionsGestion()}) {
        for (const ActionRapide& a : *liste) {
            EXPECT_NE(PageCatalogue::chercher(a.cle), nullptr) << a.cle.toStdString();
            // Without a user an action is refused. With one, the action's own right is enough by
            // itself, "system.all" replaces it, and an unrelated right does not help.
            EXPECT_FALSE(actionAutorisee(a, std::nullopt));
            EXPECT_TRUE(actionAutorisee(a, utilisateurAvec({"system.all"})));
            EXPECT_TRUE(actionAutorisee(a, utilisateurAvec({a.droit})));
            EXPECT_FALSE(actionAutorisee(a, utilisateurAvec({"autre.droit"})));
        }
    }
}

} // namespace
