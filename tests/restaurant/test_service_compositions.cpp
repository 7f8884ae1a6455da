/*
 * Checks how dishes and menus are put together from other products, how their purchase cost, tax
 * rate and sale price follow, and how links are imported in bulk. A first fixture creates a small
 * catalogue and connects a user with view and edit rights; a second one builds on it for the
 * imports, with more rights and one more product. Links are added first, then validerComposition
 * derives the cost from them, because an empty composition cannot be costed. Results are mostly
 * read back by SQL, so that what was stored is checked and not only what was returned.
 */
#include "core/donnees/lecture_valeurs.h"
#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/service_compositions.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/documents/tableau_export.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/documents/tableau_export.h"

#include "support/cas_droits.h"

#include <QBuffer>

using namespace resto_test;

namespace {

// Neither create nor import is included: the import fixture adds its own rights and the rights
// test opens separate sessions.
const QStringList droitsCompositions{QStringLiteral("plats.view"), QStringLiteral("plats.edit"), QStringLiteral("menus.view"),
                                     QStringLiteral("menus.edit")};

class TestServiceCompositions : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // Links go before the products they join, and both tables start empty because tests count
        // every link or every product on offer.
        base().executer(QStringLiteral("DELETE FROM compositions"));
        base().executer(QStringLiteral("DELETE FROM produits"));
        connecterAvec(droitsCompositions);
        plat = produit("Garba", "Plat");
        menu = produit("Menu midi", "Menu");
        autreMenu = produit("Menu soir", "Menu");
        // The two components have different tax rates, 18 and 0, so that an averaged rate can be
        // told apart from a copied one.
        attieke = produit("Attiéké", "composant", 1000, 18);
        thon = produit("Thon", "composant", 500, 0);
        boisson = produit("Bissap", "Simple", 300, 0);
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    // The tva default of 0 is a real rate of zero, not a missing one; a test that needs no rate
    // has to set it to NULL afterwards. No sale price is given.
    qint64 produit(const QString& libelle, const QString& type, double cout = 0, double tva = 0)
    {
        return inserer(base(), QStringLiteral("INSERT INTO produits (libelle, type_produit, statut, prixachatht, tva, unite, updated_at) "
                                              "VALUES (:l, :t, 'ac', :c, :v, 'kg', NOW())"),
                       {{"l", libelle}, {"t", type}, {"c", cout}, {"v", tva}});
    }
    ServiceCompositions s{base()};
    qint64 plat = 0, menu = 0, autreMenu = 0, attieke = 0, thon = 0, boisson = 0;
};

TEST_F(TestServiceCompositions, LiensPermisEtRefus)
{
    struct Cas {
        qint64 enfant;
        qint64 parent;
        QString type;
        double quantite;
        QString attendu;
    };
    // The rows run in order against the same data, and some rely on earlier ones: the link
    // accepted at 0.001 is what makes the next row a duplicate, and Bissap must enter the menu
    // before it can be refused there. An empty expected text means the link is accepted.
    const QList<Cas> cas = {
        {attieke, plat, "Plat", 0.0005, "La quantité doit être d'au moins 0,001."},
        {attieke, plat, "Plat", 0.001, ""},
        {attieke, plat, "Plat", 1, "Ce composant a déjà été ajouté à ce plat"},
        {boisson, plat, "Plat", 1, "Composant invalide ou non disponible"},
        {attieke, menu, "Plat", 1, "Ce produit n'est pas un plat."},
        {plat, menu, "Menu", 1, ""},
        {boisson, menu, "Menu", 1, ""},
        {autreMenu, menu, "Menu", 1, "Un menu ne peut pas contenir un autre menu, ni se contenir lui-même."},
        {menu, menu, "Menu", 1, "Un menu ne peut pas contenir un autre menu, ni se contenir lui-même."},
        {boisson, menu, "Menu", 2, "Cet article a déjà été ajouté à ce menu"},
        {boisson, menu, "Boisson", 1, "Type de produit composé inconnu."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { s.ajouterComposant(c.enfant, c.parent, c.type, c.quantite); }), c.attendu) << c.attendu.toStdString();
    EXPECT_EQ(refus([&] { s.retirerComposant(thon, plat); }), "Aucune composition trouvée pour ce produit et ce composant");
    const FicheComposition f = s.chargerFiche(plat);
    ASSERT_EQ(f.composants.size(), 1);
    EXPECT_EQ(f.composants[0].uniteMesure.value_or(""), "kg");
    EXPECT_DOUBLE_EQ(f.composants[0].quantite, 0.001);
    // Six products less the two menus leave four. Garba and Bissap are already in this menu and
    // are offered all the same.
    EXPECT_EQ(s.listerComposantsDisponibles("Menu", "", menu).size(), 4); // Garba, the two components, Bissap
    EXPECT_EQ(s.listerProduitsComposes("Menu", 0, "midi").total, 1);
    connecterAvec({QStringLiteral("plats.view")});
    // Apart from the right, both calls would succeed: Thon is not yet in the dish and Attiéké is.
    // The view right alone is therefore what stops them.
    EXPECT_EQ(refus([&] { s.ajouterComposant(thon, plat, "Plat", 1); }), refusDroit);
    EXPECT_EQ(refus([&] { s.retirerComposant(attieke, plat); }), refusDroit);
}

// "Composer" is offered to the holders of create: they build a composition
// up; taking from it or repricing stays with edit.
TEST_F(TestServiceCompositions, ChaqueDroitRefuseParSonService)
{
    // The fixture's user holds the edit rights, so it is disconnected first; otherwise it could
    // cover for a right missing from a case.
    deconnecter();
    // These three read the tables directly, so an effect is seen without going through the service
    // under test.
    const auto lien = [&](qint64 parent, qint64 enfant) {
        return valeur(base(), QStringLiteral("SELECT COUNT(*) FROM compositions WHERE parent_id = %1 AND enfant_id = %2").arg(parent).arg(enfant));
    };
    const auto cout = [&](qint64 id) { return valeur(base(), QStringLiteral("SELECT prixachatht FROM produits WHERE id = %1").arg(id)); };
    const auto prix = [&](qint64 id) { return valeur(base(), QStringLiteral("SELECT prixdeventettc FROM produits WHERE id = %1").arg(id)); };
    // Each case pairs one right with an action and a value that the action changes. Their order
    // matters: the first one puts Attiéké in the dish, without which the second would have nothing
    // to cost, and the menu cases follow the same pattern with Bissap.
    verifierCasDroits(base(), parametresBase(),
                      {
                          {QStringLiteral("plats.create"), {}, [&] { s.ajouterComposant(attieke, plat, "Plat", 1); }, [&] { return lien(plat, attieke); }},
                          {QStringLiteral("plats.create"), {}, [&] { s.validerComposition(plat); }, [&] { return cout(plat); }},
                          {QStringLiteral("plats.edit"), {}, [&] { s.ajouterComposant(thon, plat, "Plat", 1); }, [&] { return lien(plat, thon); }},
                          {QStringLiteral("plats.edit"), {}, [&] { s.definirPrixVente(plat, 1500); }, [&] { return prix(plat); }},
                          {QStringLiteral("menus.create"), {}, [&] { s.ajouterComposant(boisson, menu, "Menu", 1); }, [&] { return lien(menu, boisson); }},
                          {QStringLiteral("menus.create"), {}, [&] { s.validerComposition(menu); }, [&] { return cout(menu); }},
                          {QStringLiteral("menus.edit"), {}, [&] { s.definirPrixVente(menu, 2500); }, [&] { return prix(menu); }},
                      });
    // create alone neither takes from a composition nor reprices it.
    SessionReelle createur(base(), parametresBase(), {QStringLiteral("plats.create"), QStringLiteral("menus.create")});
    const QString refusDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");
    EXPECT_EQ(SessionReelle::surPoste([&] { s.retirerComposant(attieke, plat); }), refusDroit);
    EXPECT_EQ(SessionReelle::surPoste([&] { s.viderComposition(menu); }), refusDroit);
    EXPECT_EQ(SessionReelle::surPoste([&] { s.definirPrixVente(plat, 9); }), refusDroit);
    // Both links date from the cases above and must still be there after the refused removals.
    EXPECT_EQ(lien(plat, attieke), "1");
    EXPECT_EQ(lien(menu, boisson), "1");
}

TEST_F(TestServiceCompositions, CoutAchatRecalcule)
{
    EXPECT_EQ(refus([&] { s.validerComposition(plat); }), "Impossible de calculer le coût : aucun composant.");
    s.ajouterComposant(attieke, plat, "Plat", 1);
    s.ajouterComposant(thon, plat, "Plat", 2);
    // 1 × 1000 + 2 × 500 = 2000. Each component brings 1000 of cost, so the rates 18 and 0 weigh
    // the same and average 9, and the price with tax is 2000 × 1.09 = 2180.
    EXPECT_DOUBLE_EQ(s.validerComposition(plat), 2000);
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(prixachatht, '/', tva, '/', prixachatttc) FROM produits WHERE id = :i", {{"i", plat}}),
              "2000.00/9.00/2180.00");
    // Components without a purchase price: the cost falls to 0, the rate does not.
    base().executer("UPDATE produits SET prixachatht = 0 WHERE type_produit = 'composant'");
    EXPECT_DOUBLE_EQ(s.validerComposition(plat), 0);
    // With every cost at 0 there is nothing left to weigh the rates by, so 9.00 must come out
    // unchanged and not as 0 or a failed division.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(prixachatht, '/', tva, '/', prixachatttc) FROM produits WHERE id = :i", {{"i", plat}}),
              "0.00/9.00/0.00");
    s.definirPrixVente(plat, 2500);
    // The second call changes nothing in the row; it must still pass and not be taken for an
    // unknown product, which is refused just below.
    s.definirPrixVente(plat, 2500);
    EXPECT_EQ(refus([&] { s.definirPrixVente(plat, -1); }), "Le prix de vente ne peut pas être négatif.");
    EXPECT_EQ(refus([&] { s.definirPrixVente(999999, 1); }), "Produit introuvable");
    s.viderComposition(plat);
    EXPECT_TRUE(s.chargerFiche(plat).composants.isEmpty());
    // Emptying the composition removes the links but leaves the sale price alone.
    EXPECT_DOUBLE_EQ(s.chargerFiche(plat).prixVenteTtc, 2500);
}

// A component with no rate weighs at the default rate (18 %), never at 0; the sale price's tax-free part follows
// the rate written, and the price set next.
TEST_F(TestServiceCompositions, TauxEtPrixHtDuCoutRecalcule)
{
    const qint64 sel = produit("Sel", "composant", 1000);
    // The helper can only write a number, so the missing rate is set here. Counted at 18 against
    // Thon's 0, with 1000 of cost on each side, it gives 9; counted as 0 it would give 0.
    base().executer("UPDATE produits SET tva = NULL WHERE id = :i", {{"i", sel}});
    s.ajouterComposant(sel, plat, "Plat", 1);
    s.ajouterComposant(thon, plat, "Plat", 2);
    s.definirPrixVente(plat, 2360);
    const auto lu = [&] {
        return valeur(base(), "SELECT CONCAT(tva, '/', prixdeventeht) FROM produits WHERE id = :i", {{"i", plat}});
    };
    // The dish still has a rate of 0, so the prices with and without tax are equal.
    EXPECT_EQ(lu(), "0.00/2360.00");
    s.validerComposition(plat);
    // The price with tax stays at 2360 and the tax-free part is worked out again: 2360 / 1.09 =
    // 2165.14.
    EXPECT_EQ(lu(), "9.00/2165.14");
    s.definirPrixVente(plat, 1090);
    // 1090 / 1.09 = 1000: a price set later uses the rate left by the last costing.
    EXPECT_EQ(lu(), "9.00/1000.00");
}

TEST_F(TestServiceCompositions, MemeComposantAjouteParDeuxPostes)
{
    // The ids are copied into locals so that the lambda carries plain values and uses nothing of
    // the fixture but them.
    const qint64 p = plat, e = attieke;
    const QStringList r = courseDeuxPostes(parametresBase(), [p, e](BaseDonnees& b) {
        ServiceCompositions(b).ajouterComposant(e, p, QStringLiteral("Plat"), 1);
        return QString();
    });
    // One link stored and one refusal: the later workstation gets the ordinary duplicate message,
    // not a database error.
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM compositions"), "1");
    EXPECT_EQ(r.count(QStringLiteral("Ce composant a déjà été ajouté à ce plat")), 1) << r.join(u'|').toStdString();
}

} // namespace

namespace {

// Reuses the catalogue and helper of the parent fixture; the parent's own tests are not run again
// for it.
class TestImportCompositions : public TestServiceCompositions {
protected:
    void SetUp() override
    {
        TestServiceCompositions::SetUp();
        // Comes after the parent SetUp, which connects with the narrower rights; this connection
        // replaces them with the full list.
        connecterAvec(droitsCompositions + QStringList{QStringLiteral("plats.import"), QStringLiteral("menus.import")});
        // The file gives 999 for Attiéké, which matches no product, so that row can only be
        // resolved by name.
        base().executer("UPDATE produits SET codebarre = '111' WHERE id = :i", {{"i", attieke}});
        // Created here and not in the parent, where it would raise the number of products offered
        // for a menu.
        poulet = produit("Poulet Braisé", "composant", 2000, 0);
    }
    qint64 poulet = 0;
};

// Ten data rows, each with its own difficulty: a quoted decimal comma, a space as thousands
// separator, names in another case, a partial name, forbidden links, a zero quantity, unknown
// names, and a row with a quantity but no names.
const QString fichier = QStringLiteral(
    "type_parent*;parent_codebarre;parent_libelle*;composant_codebarre;composant_libelle*;QUANTITE*\n"
    "Plat;;Garba;999;Attiéké;\"0,5\"\n"   // unknown barcode, known name
    "Plat;;Garba;;thon;1 000\n"
    "Plat;;garba;;poulet;1\n"             // partial match: Poulet Braisé
    "Menu;;Menu midi;;Garba;1\n"
    "Menu;;Menu midi;;Menu soir;1\n"
    "Plat;;Garba;;Bissap;1\n"
    "Plat;;Garba;;Thon;0\n"
    "Plat;;Inconnu;;Thon;1\n"
    ";;;;;5\n"
    "Plat;;Garba;;Absent;1\n");

TEST_F(TestImportCompositions, DeuxFoisLeMemeFichierEtAnomalies)
{
    ResultatImportCompositions r = s.importerCompositions(fichier);
    EXPECT_EQ(r.creees, 4);
    EXPECT_EQ(r.misesAJour, 0);
    // 4 links and 5 skipped rows make 9 of the 10: the row without names is counted nowhere. The 5
    // are the three anomalies below plus the unknown parent and the unknown component, which have
    // their own lists.
    EXPECT_EQ(r.ignorees, 5);
    // Garba and Menu midi, once for each parent touched and not once for each of the 4 links.
    EXPECT_EQ(r.coutsRecalcules, 2);
    EXPECT_EQ(r.parentsIntrouvables, QStringList{"Inconnu"});
    EXPECT_EQ(r.composantsIntrouvables, QStringList{"Absent"});
    EXPECT_EQ(r.anomalies, (QStringList{"Le menu « Menu midi » ne peut pas contenir « Menu soir » (un menu ne contient ni un menu ni lui-même).",
                                        "« Bissap » n'est pas un composant : il ne peut pas entrer dans le plat « Garba ».",
                                        "Quantité invalide pour « Garba » / « Thon »."}));
    EXPECT_TRUE(r.rapprochements.contains("Rapprochement approximatif : « poulet » → « Poulet Braisé »"));
    EXPECT_EQ(valeur(base(), "SELECT quantite FROM compositions WHERE parent_id = :p AND enfant_id = :e", {{"p", plat}, {"e", attieke}}), "0.500");
    EXPECT_EQ(valeur(base(), "SELECT quantite FROM compositions WHERE parent_id = :p AND enfant_id = :e", {{"p", plat}, {"e", thon}}), "1000.000");
    // 1000 × 0.5 + 500 × 1000 + 2000 × 1
    EXPECT_EQ(valeur(base(), "SELECT prixachatht FROM produits WHERE id = :i", {{"i", plat}}), "502500.00");
    // Each line of the result dialog in English, as the screen shows it.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    QStringList anglais;
    // The bullet and its space are cut off before translation and put back afterwards, because the
    // message is translated without them.
    for (const QString& l : r.lignesResultat())
        anglais << (l.startsWith(QStringLiteral("• ")) ? QStringLiteral("• ") + traduire(l.mid(2)) : traduire(l));
    // The language is shared by the whole process, so French is restored at once; the checks that
    // follow compare French text.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    EXPECT_EQ(anglais, (QStringList{"Import finished: 4 link(s) (4 created, 0 updated), 5 line(s) skipped.",
                                    "2 purchase cost(s) recalculated.",
                                    "Dishes / menus not found: Inconnu",
                                    "Components not found: Absent",
                                    "Approximate match: « poulet » → « Poulet Braisé »",
                                    "• The menu « Menu midi » cannot contain « Menu soir » (a menu contains neither a menu nor itself).",
                                    "• « Bissap » is not a component: it cannot go into the dish « Garba ».",
                                    "• Invalid quantity for « Garba » / « Thon »."}));
    // The same rows now find the links already there, so they update 4 and create none. Importing
    // a file twice does not double a composition.
    r = s.importerCompositions(fichier);
    EXPECT_EQ(r.creees, 0);
    EXPECT_EQ(r.misesAJour, 4);
    EXPECT_TRUE(r.lignesResultat().first().startsWith("Import terminé : 4 liaison(s) (0 créée(s), 4 mise(s) à jour), 5 ligne(s) ignorée(s)."));
}

TEST_F(TestImportCompositions, EnTetesRefusesEtLimiteDesAnomalies)
{
    // Case and a trailing star are tolerated in a header, as "QUANTITE*" shows above, but the
    // accent in "Quantité" is not. The parent and component columns also have shorter names, used
    // further down, and the type column may be left out.
    EXPECT_EQ(refus([&] { s.importerCompositions("parent_libelle;composant_libelle;Quantité\nGarba;Thon;1\n"); }),
              "Colonne « quantite » absente : utilisez le modèle d'import.");
    EXPECT_EQ(refus([&] { s.importerCompositions("  \n"); }), "Le fichier est vide.");
    // Files refused as a whole leave no link behind.
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM compositions"), "0");
    QString t = QStringLiteral("plat_ou_menu;composant;quantite\n");
    for (int i = 0; i < 60; ++i)
        t += QStringLiteral("Garba;Thon;x%1\n").arg(i);
    const ResultatImportCompositions r = s.importerCompositions(t);
    EXPECT_EQ(r.ignorees, 60);
    // The list of messages stops at 50 while the count of skipped rows goes on to 60. All these
    // rows give the same text, since it names only the products, so repeated messages are not
    // merged.
    EXPECT_EQ(r.anomalies.size(), 50);
    // A header without rows is a valid import of nothing, unlike a blank file, which is refused.
    EXPECT_EQ(s.importerCompositions("plat_ou_menu;composant;quantite\n").liaisons, 0);
}

TEST_F(TestImportCompositions, XlsxCommeCsvEtModele)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    ecrireXlsx("Feuille1", {"parent_libelle", "composant_libelle", "quantite"}, {{"Garba", "Thon", "2"}, {"Menu midi", "Bissap", "1"}},
               tampon);
    // importerCompositions takes CSV text only, so a workbook is read into rows and written out
    // again as CSV before the import.
    const QString csv = ecrireCsv(lireLignesTableur(tampon.data(), "import.xlsx"));
    const ResultatImportCompositions r = s.importerCompositions(csv);
    EXPECT_EQ(r.creees, 2);
    EXPECT_EQ(r.ignorees, 0);
    // A name starting with an equals sign would be run as a formula by a spreadsheet; the template
    // must put an apostrophe in front so that it stays text.
    base().executer("UPDATE produits SET libelle = '=HYPERLINK(1)' WHERE id = :i", {{"i", plat}});
    const QString modele = s.genererModeleImport(true);
    // The leading byte order mark lets spreadsheet programs recognise UTF-8 and show the accents
    // properly.
    EXPECT_TRUE(modele.startsWith(QStringLiteral("\uFEFFtype_parent*;")));
    EXPECT_TRUE(modele.contains("'=HYPERLINK(1)"));
    // Menu midi already contains Bissap from the import above, yet its row leaves the component
    // columns blank to be filled in.
    EXPECT_TRUE(modele.contains("Menu;;Menu midi;;;"));
    EXPECT_TRUE(s.genererModeleImport(false).contains("Plat;1234567890123;Poulet Braisé;9876543210987;Poulet Fermier;0.5\n"));
}

} // namespace
