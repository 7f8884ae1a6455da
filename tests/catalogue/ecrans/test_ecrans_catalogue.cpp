/*
 * Drives the catalogue screens and dialogs as a user would, against a real test database, and
 * checks the French texts, enabled buttons and stored values that result. The fixture empties the
 * catalogue, connects a user with the full catalogue rights and creates one category before a test
 * body runs. Screens load asynchronously, so a test shows a widget, waits for a state or a signal,
 * and only then reads it. Rights are varied by connecting again with fewer of them and building a
 * new screen, or by handing the screen its own rights callback. Rows reach the database through
 * plain SQL, helpers, services or the forms themselves.
 */
#include "admin/outils_ecrans_test.h"
#include "core/langue/langue_interface.h"
#include "catalogue/ecrans/dialogue_complements_produit.h"
#include "catalogue/ecrans/dialogue_produit.h"
#include "catalogue/ecrans/ecran_categories.h"
#include "catalogue/ecrans/ecran_familles.h"
#include "catalogue/ecrans/ecran_motifs_annulation.h"
#include "catalogue/ecrans/ecran_unites_mesure.h"
#include "catalogue/ecrans/ecran_produits.h"
#include "catalogue/ecrans/ecran_etiquettes.h"
#include "kit/composants/dialogue_saisie.h"
#include "catalogue/ecrans/ecran_promotions.h"
#include "catalogue/ecrans/dialogue_promotion.h"
#include "catalogue/ecrans/ecran_contextes_surcharges.h"
#include "catalogue/ecrans/ecran_prix_par_contexte.h"
#include "catalogue/services/service_contextes_vente.h"
#include "catalogue/outils_test_catalogue.h"

#include <QComboBox>
#include <QLabel>
#include <tuple>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace ecrans_test;

namespace {

class EcransCatalogueTest : public TestAvecBase {
protected:
    // The base class goes first because base() is used right after it. The category is created
    // after the catalogue has been emptied, otherwise it would be wiped, and its code is kept for
    // the tests that create products.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderCatalogue(base());
        connecter(droitsCatalogue, 7);
        code = creerCategorieTest(base());
    }
    void TearDown() override
    {
        TestAvecBase::TearDown();
        ecrans_test::deconnecter();
    }
    // Runs the event loop until the predicate holds, for 20 seconds at most. ASSERT_TRUE needs a
    // void function, and on a timeout it returns from this helper only: the calling test is marked
    // failed but carries on with its next line.
    template <class F> static void attendre(F f) { ASSERT_TRUE(QTest::qWaitFor(f, 20000)); }
    QString code;
};

// Covers paging, search, the low-stock mark, the read-only variant and the empty list of the
// products screen.
TEST_F(EcransCatalogueTest, ProduitsAvecEtSansDroits)
{
    // Labels are padded to three digits, Article 000 to Article 119, which makes the search count
    // below predictable. Stock and alert threshold are both 2, so each row sits exactly on the
    // limit.
    for (int i = 0; i < 120; ++i)
        base().executer("INSERT INTO produits (libelle, statut, categorie_id, quantitestock, quantitealerte, gestion_stock, prixdeventettc) "
                        "VALUES (:l, 'ac', (SELECT id FROM categories LIMIT 1), 2, 2, 1, 1500)",
                        {{"l", QStringLiteral("Article %1").arg(i, 3, 10, QChar(u'0'))}});
    EcranProduits ecran(nullptr, base());
    ecran.resize(1100, 700);
    ecran.show();
    attendre([&] { return ecran.page().has_value(); });
    // 120 products at 50 a page make pages of 50, 50 and 20.
    EXPECT_EQ(ecran.textePied(), "120 produit(s) — page 1 / 3");
    ASSERT_NE(ecran.boutonImporter(), nullptr);
    EXPECT_TRUE(ecran.boutonNouveau()->isEnabled());
    EXPECT_EQ(ecran.findChildren<QToolButton*>("complements").size(), 50);
    QLabel* stock = ecran.findChild<QLabel*>("stock");
    ASSERT_NE(stock, nullptr);
    // Stock 2 against threshold 2 is already marked low: the threshold itself counts.
    EXPECT_TRUE(stock->property("bas").toBool());
    capturer(&ecran, "produits");
    // The button is looked up again for the second click instead of keeping a pointer across the
    // page change. pageIndex() counts from 0, so two steps lead to index 2, shown as page 3.
    cliquer(ecran.findChild<QToolButton*>("suivant"));
    cliquer(ecran.findChild<QToolButton*>("suivant"));
    attendre([&] { return !ecran.chargement() && ecran.pageIndex() == 2; });
    EXPECT_FALSE(ecran.findChild<QToolButton*>("suivant")->isEnabled());
    // A search reloads page 1, once, after the typing stops.
    ecran.champRecherche()->setText("Article 11");
    // "Article 11" matches Article 110 to Article 119, hence 10. Waiting on the total as well as
    // on the loading flag avoids reading the old page before the delayed search has begun.
    attendre([&] { return !ecran.chargement() && ecran.page()->total == 10; });
    EXPECT_EQ(ecran.pageIndex(), 0);

    // The new session has the view right alone, and a second screen is built under it. Import and
    // complements are then absent, while the new and edit buttons remain but are disabled.
    connecter({QStringLiteral("products.view")}, 7);
    EcranProduits lecteur(nullptr, base());
    lecteur.show();
    attendre([&] { return lecteur.page().has_value(); });
    EXPECT_EQ(lecteur.boutonImporter(), nullptr);
    EXPECT_FALSE(lecteur.boutonNouveau()->isEnabled());
    EXPECT_TRUE(lecteur.findChildren<QToolButton*>("complements").isEmpty());
    EXPECT_FALSE(lecteur.findChild<QToolButton*>("modifier")->isEnabled());

    base().executer("DELETE FROM produits");
    EcranProduits vide(nullptr, base());
    vide.show();
    attendre([&] { return vide.page().has_value(); });
    EXPECT_EQ(vide.texteEtat(), "Aucun produit.");
    // An empty list still counts as one page, never "1 / 0".
    EXPECT_EQ(vide.textePied(), "0 produit(s) — page 1 / 1");
}

// Walks one product through the form: each local refusal in turn, a refusal by the service,
// creation, then editing.
TEST_F(EcransCatalogueTest, DialogueProduitCreerModifierRefuser)
{
    // A whole number loses its decimals and a fractional one takes a decimal comma.
    EXPECT_EQ(formaterNombreChamp(12.0), "12");
    EXPECT_EQ(formaterNombreChamp(12.25), "12,25");
    // Saved unchanged, a price reads back as itself.
    for (const double prix : {12500.49, 1234567.5, 9999999999999.99})
        EXPECT_EQ(lireNombreChamp(formaterNombreChamp(prix)), prix);
    // Spaces around the number and between its digit groups are ignored when reading.
    EXPECT_EQ(lireNombreChamp(" 1 500,50 "), 1500.5);
    // One stray letter invalidates the whole text; the leading 12 is not kept.
    EXPECT_FALSE(lireNombreChamp("12a").has_value());

    EcranProduits ecran(nullptr, base());
    ecran.show();
    // The filter holds one entry of its own besides the categories, so the fixture's single
    // category gives a count of 2.
    attendre([&] { return ecran.page().has_value() && ecran.listeCategories()->count() == 2; });
    FormulaireProduit* d = ecran.ouvrirFormulaireProduit(std::nullopt);
    attendre([&] { return d->isVisible(); });
    // The numeric check comes first, even with an empty label.
    d->champ("quantiteseuil")->definirTexte("12a");
    // The save method returns the message of a local refusal at once. An empty return means the
    // local checks passed and the entry went to the service, whose answer comes later through
    // erreur() or a toast.
    EXPECT_EQ(d->enregistrerFormulaireProduit(), "Un champ numérique contient une valeur invalide.");
    EXPECT_EQ(d->focusWidget(), d->champ("quantiteseuil")->saisie()); // at the field, not at the foot
    d->champ("quantiteseuil")->definirTexte("");
    // Each step mends just the fault reported before it, which pins the order of the checks:
    // numbers, label, category, selling prices.
    EXPECT_EQ(d->enregistrerFormulaireProduit(), "Le libellé est obligatoire.");
    d->champ("libelle")->definirTexte("Jus d'orange « bio »");
    // Index -1 removes the current choice; a sole category is otherwise selected by the form
    // itself.
    d->listeCategories()->setCurrentIndex(-1);
    EXPECT_EQ(d->enregistrerFormulaireProduit(), "Choisissez une catégorie.");
    d->listeCategories()->setCurrentIndex(0);
    EXPECT_EQ(d->enregistrerFormulaireProduit(), "Les prix de vente HT et TTC sont obligatoires.");
    d->champ("prixdeventeht")->definirTexte("1 000");
    d->champ("prixdeventettc")->definirTexte("1 180,5");
    capturer(d, "dialogue_produit");
    // The service refuses a missing purchase price: the dialog stays open with what was typed.
    EXPECT_EQ(d->enregistrerFormulaireProduit(), "");
    // The form is busy while the service works, so erreur() is meaningful only once that ends.
    attendre([&] { return !d->estOccupe(); });
    EXPECT_EQ(d->erreur(), "Le prix d'achat HT est obligatoire.");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->champ("libelle")->texte(), "Jus d'orange « bio »");
    // The same open form is completed and sent again, which shows that a service refusal leaves it
    // usable.
    d->champ("prixachatht")->definirTexte("800");
    d->champ("prixachatttc")->definirTexte("944");
    d->champ("quantiteinitiale")->definirTexte("2,5");
    EXPECT_EQ(d->enregistrerFormulaireProduit(), "");
    ASSERT_TRUE(attendreToast("Produit ajouté avec succès."));
    // The toast alone does not mean the list is up to date: the screen must also have reloaded
    // before its first product is read.
    attendre([&] { return ecran.page() && ecran.page()->total == 1 && !ecran.chargement(); });
    // Taken by value, since the edit below makes the screen load its page again.
    const Produit p = ecran.page()->produits.first();
    EXPECT_EQ(p.libelle, "Jus d'orange « bio »");
    EXPECT_EQ(p.prixVenteTtc, 1180.5);
    EXPECT_EQ(p.quantiteStock, 2.5);

    FormulaireProduit* m = ecran.ouvrirFormulaireProduit(p);
    attendre([&] { return m->isVisible(); });
    // The stored number 1180.5 comes back in the typed form, with a space between thousands and a
    // comma.
    EXPECT_EQ(m->champ("prixdeventettc")->texte(), "1 180,5");
    EXPECT_EQ(m->champ("prixachatht")->texte(), "800");
    // The initial quantity can be entered only at creation; when editing, the field exists but is
    // hidden.
    EXPECT_FALSE(m->champ("quantiteinitiale")->isVisible());
    m->champ("libelle")->definirTexte("Jus d'orange");
    EXPECT_EQ(m->enregistrerFormulaireProduit(), "");
    ASSERT_TRUE(attendreToast("Produit modifié avec succès."));
    attendre([&] { return !ecran.chargement() && ecran.page()->produits.first().libelle == "Jus d'orange"; });
}

// A category made in place in "Nouveau produit" is offered by the next form,
// and by the screen's filter, without opening the page again.
TEST_F(EcransCatalogueTest, CategorieCreeeSurPlaceOfferteAussitot)
{
    // Removes the fixture's category, because the button that creates one in place is offered only
    // when there is none.
    base().executer("DELETE FROM categories");
    EcranProduits ecran(nullptr, base());
    ecran.show();
    attendre([&] { return ecran.page().has_value(); });
    ASSERT_EQ(ecran.listeCategories()->count(), 1);
    // Held by a unique_ptr declared after the screen, so the form is destroyed before it, whether
    // by reset() or at the end of the test.
    std::unique_ptr<FormulaireProduit> premier(ecran.ouvrirFormulaireProduit(std::nullopt));
    attendre([&] { return premier->isVisible(); });
    cliquer(premier->findChild<QPushButton*>("nouvelleCategorie"));
    auto* nouvelle = attendreDialogue<DialogueSaisie>("dialogueNouvelleCategorie");
    ASSERT_TRUE(nouvelle);
    QTest::keyClicks(premierChampSaisie(nouvelle), "Boissons");
    cliquer(nouvelle->boutonConfirmer());
    // The form lists just the new category, whereas the screen's filter adds its own first entry,
    // hence 1 here and 2 on the next line.
    attendre([&] { return premier->listeCategories()->count() == 1; });
    attendre([&] { return ecran.listeCategories()->count() == 2; });
    // The first form goes away without saving a product, so the category seen by the second one
    // does not depend on a product being created.
    premier.reset();

    std::unique_ptr<FormulaireProduit> second(ecran.ouvrirFormulaireProduit(std::nullopt));
    attendre([&] { return second->isVisible(); });
    ASSERT_EQ(second->listeCategories()->count(), 1);
    EXPECT_EQ(second->listeCategories()->itemText(0), "Boissons");
    EXPECT_EQ(second->findChild<QPushButton*>("nouvelleCategorie"), nullptr);
    EXPECT_EQ(second->listeCategories()->currentText(), "Boissons"); // the only one, chosen
    // The list shows the label but carries the category code as item data, and it is the code that
    // the entry takes.
    EXPECT_EQ(second->saisie()->codeCategorie, second->listeCategories()->currentData().toString());
    EXPECT_EQ(ecran.listeCategories()->itemText(1), "Boissons");
}

// Either price follows the other one typed and the VAT; a refusal shows
// under its field with the focus; with no category the list says where to create one.
TEST_F(EcransCatalogueTest, DialogueProduitTtcCalculeEtRefusAuChamp)
{
    // Builds the form with no screen behind it and with stub callbacks. It has no parent, so the
    // caller must own it, here through unique_ptr.
    auto ouvrir = [&](const QList<Categorie>& categories) {
        auto* d = new FormulaireProduit(nullptr, categories, {}, [] { return QString(); }, std::nullopt,
                                        [](const SaisieProduit&) { return QString(); }, base());
        d->show();
        return d;
    };
    // Sends real key presses, so the linked prices are recalculated as they are for a user.
    // Selecting everything first makes the keys replace the old text instead of adding to it.
    auto taper = [](FormulaireProduit* d, const char* champ, const char* texte) {
        QLineEdit* l = d->champ(QString::fromLatin1(champ))->ligne();
        l->selectAll();
        QTest::keyClicks(l, QString::fromUtf8(texte));
    };
    std::unique_ptr<FormulaireProduit> d(ouvrir(ServiceProduits(base()).listerCategories()));
    taper(d.get(), "prixdeventeht", "1000");
    // With no VAT typed yet, the price including tax equals the price before tax.
    EXPECT_EQ(d->champ("prixdeventettc")->texte(), "1 000");
    taper(d.get(), "tva", "18");
    // Typing the VAT recalculates too: 1000 × 1.18 = 1180.
    EXPECT_EQ(d->champ("prixdeventettc")->texte(), "1 180");
    taper(d.get(), "prixachatht", "100,5");
    EXPECT_EQ(d->champ("prixachatttc")->texte(), "119"); // 118.59 at the currency's 0 decimals
    // The shelf price typed TTC: HT follows it, and the VAT, as TTC follows a typed HT.
    taper(d.get(), "prixdeventettc", "1000");
    // 1000 / 1.18 = 847.457…, kept to two decimals. The price before tax is not rounded to the
    // currency's 0 decimals, unlike the one including tax.
    EXPECT_EQ(d->champ("prixdeventeht")->texte(), "847,46"); // as the French user types it
    taper(d.get(), "prixdeventettc", "1500");
    // 1500 / 1.18 = 1271.186…, rounded to 1271.19.
    EXPECT_EQ(d->champ("prixdeventeht")->texte(), "1 271,19");
    taper(d.get(), "prixdeventettc", "1000");
    taper(d.get(), "tva", "0");
    // The price including tax was typed last, so it stays at 1000 when the VAT changes and the
    // other one moves to match it.
    EXPECT_EQ(d->champ("prixdeventeht")->texte(), "1 000");
    taper(d.get(), "tva", "18");
    taper(d.get(), "prixdeventeht", "1100");
    // The lead passes back to the price before tax: 1100 × 1.18 = 1298.
    EXPECT_EQ(d->champ("prixdeventettc")->texte(), "1 298"); // the price typed last leads
    d->champ("prixdeventettc")->ligne()->clear();
    taper(d.get(), "prixdeventettc", "1200");
    // Emptying the field and typing in it gives the lead back to the price including tax: 1200 /
    // 1.18 = 1016.949…, shown as 1 016,95.
    EXPECT_EQ(d->champ("prixdeventeht")->texte(), "1 016,95");
    // With the VAT back at 18, the purchase pair still stands on the typed 100,5, whatever was
    // typed in the selling prices.
    EXPECT_EQ(d->champ("prixachatttc")->texte(), "119"); // the other pair kept
    capturer(d.get(), "dialogue_produit_ttc");

    // The sales universe shows its label and keeps its stored code.
    EXPECT_EQ(d->findChild<QComboBox*>("univers")->currentText(), "Supermarché");
    EXPECT_EQ(d->saisie()->universVente, "supermarche");

    d->champ("libelle")->definirTexte("Savon");
    d->listeCategories()->setCurrentIndex(-1);
    EXPECT_EQ(d->enregistrerFormulaireProduit(), "Choisissez une catégorie.");
    EXPECT_EQ(d->erreur(), "Choisissez une catégorie.");
    EXPECT_EQ(d->focusWidget(), d->listeCategories());
    // The refusal label is searched for inside the list's own container, which proves that the
    // message sits at that field.
    auto* sous = d->listeCategories()->parentWidget()->findChild<QLabel*>("refus");
    ASSERT_TRUE(sous);
    EXPECT_TRUE(sous->isVisible());
    EXPECT_EQ(d->champ("libelle")->texte(), "Savon");

    // An empty category list is passed although the database still holds the fixture's category;
    // this matters for the count after a creation below.
    std::unique_ptr<FormulaireProduit> vide(ouvrir({}));
    vide->champ("libelle")->definirTexte("Savon");
    EXPECT_EQ(vide->listeCategories()->placeholderText(), "Aucune catégorie");
    auto* indication = vide->findChild<QLabel*>("categorieVide");
    ASSERT_TRUE(indication);
    EXPECT_EQ(indication->text(), "Aucune catégorie : créez-en une dans Produits → Catégories.");
    EXPECT_EQ(vide->enregistrerFormulaireProduit(), "Aucune catégorie : créez-en une dans Produits → Catégories.");
    EXPECT_FALSE(indication->isVisible()); // the refusal says it once
    capturer(vide.get(), "dialogue_produit_sans_categorie");
    EXPECT_TRUE(vide->isVisible());
    EXPECT_EQ(vide->champ("libelle")->texte(), "Savon");

    // The category made in place: the list then offers it, chosen, and the form kept what was typed.
    cliquer(vide->findChild<QPushButton*>("nouvelleCategorie"));
    auto* nouvelle = attendreDialogue<DialogueSaisie>("dialogueNouvelleCategorie");
    ASSERT_TRUE(nouvelle);
    QTest::keyClicks(premierChampSaisie(nouvelle), "Épicerie");
    cliquer(nouvelle->boutonConfirmer());
    // Two entries and not one: after the creation the list also offers the fixture's category,
    // which the form was not given at the start. The new one is nevertheless the one selected.
    attendre([&] { return vide->listeCategories()->count() == 2; });
    EXPECT_EQ(vide->listeCategories()->currentText(), "Épicerie");
    EXPECT_FALSE(indication->isVisible());
    EXPECT_EQ(vide->champ("libelle")->texte(), "Savon");
    EXPECT_TRUE(vide->isVisible());

    // With no measure, the unit field still shows and says where to create them.
    base().executer("DELETE FROM unites_mesure");
    // Types go after units, whose rows refer to them through type_mesure_id.
    base().executer("DELETE FROM types_mesure");
    std::unique_ptr<FormulaireProduit> sansUnite(ouvrir({}));
    // The hint appears only once the form has found that there are no measures, so its existence
    // is what is waited for.
    attendre([&] { return sansUnite->findChild<QLabel*>("typeMesureVide") != nullptr; });
    auto* pointeur = sansUnite->findChild<QLabel*>("typeMesureVide");
    ASSERT_TRUE(pointeur);
    // isVisibleTo asks whether anything between the label and the form hides it, which does not
    // depend on the form itself being on screen.
    EXPECT_TRUE(pointeur->isVisibleTo(sansUnite.get()));
    EXPECT_EQ(pointeur->text(), "Aucune unité de mesure : créez-en dans Produits → Familles et unités.");
    EXPECT_TRUE(sansUnite->findChild<QComboBox*>("typeMesure")->isVisibleTo(sansUnite.get()));
    capturer(sansUnite.get(), "dialogue_produit_sans_unite");
}

// Checks that the default type and unit are preselected, and that a type without a default unit
// leaves the unit unset.
TEST_F(EcransCatalogueTest, DialogueProduitUnitesParDefaut)
{
    // Poids is the default type and kg its default unit. Volume is not a default and neither is
    // its only unit, L.
    base().executer("INSERT INTO types_mesure (libelle, actif, est_defaut, ordre) VALUES ('Poids', 1, 1, 1), ('Volume', 1, 0, 2)");
    base().executer("INSERT INTO unites_mesure (type_mesure_id, libelle, actif, est_defaut, ordre) SELECT id, 'kg', 1, 1, 1 FROM "
                    "types_mesure WHERE libelle = 'Poids'");
    base().executer("INSERT INTO unites_mesure (type_mesure_id, libelle, actif, est_defaut, ordre) SELECT id, 'L', 1, 0, 1 FROM "
                    "types_mesure WHERE libelle = 'Volume'");
    FormulaireProduit d(nullptr, ServiceProduits(base()).listerCategories(), {}, [] { return QStringLiteral("2000000000008"); },
                        std::nullopt, [](const SaisieProduit&) { return QString(); }, base());
    // The spy is attached before show(), so a load started by showing the form cannot finish
    // unseen.
    QSignalSpy charge(&d, &FormulaireProduit::choixUnitesCharges);
    d.show();
    ASSERT_TRUE(charge.wait(20000));
    EXPECT_EQ(d.listeTypesMesure()->currentText(), "Poids");
    EXPECT_EQ(d.listeUnites()->currentText(), "kg");
    // Entry 2 is Volume. setCurrentIndex does not emit activated, which Qt reserves for a choice
    // by the user, so the signal is emitted by hand on the next line.
    d.listeTypesMesure()->setCurrentIndex(2);
    Q_EMIT d.listeTypesMesure()->activated(2);
    // L is not picked merely for being the only unit. The dash stands for no unit, and the entry
    // then carries no value for it.
    EXPECT_EQ(d.listeUnites()->currentText(), "—");
    EXPECT_EQ(d.saisie()->familleUnite, "Volume");
    EXPECT_FALSE(d.saisie()->unite.has_value());
    cliquer(d.findChild<QToolButton*>("genererCodeBarre"));
    // The code supplied by the constructor's callback reaches the field after the click, so it is
    // awaited and not read at once.
    attendre([&] { return d.champ("codebarre")->texte() == "2000000000008"; });
}

// Goes through the categories screen and then the families, units and cancellation reasons, each
// time comparing rights or the empty state.
TEST_F(EcransCatalogueTest, CategoriesEtReferentiels)
{
    creerCategorieTest(base(), "Épicerie");
    EcranCategories ecran(nullptr, base());
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    EXPECT_EQ(ecran.categoriesAffichees().size(), 2);
    // The filter works on the categories already loaded, so its result is read without waiting.
    // Lower-case text is enough to match.
    ecran.champRecherche()->setText("l0002");
    EXPECT_EQ(ecran.categoriesAffichees().size(), 1);
    // Spaces alone count as no filter and bring both categories back.
    ecran.champRecherche()->setText("   ");
    EXPECT_EQ(ecran.categoriesAffichees().size(), 2);
    capturer(&ecran, "categories");
    // Editing without creating: the two rights act separately on their buttons.
    connecter({QStringLiteral("products.categorie_edit")}, 7);
    EcranCategories lecteur(nullptr, base());
    lecteur.show();
    attendre([&] { return !lecteur.chargement(); });
    EXPECT_FALSE(lecteur.findChild<QPushButton*>("nouvelle")->isEnabled());
    EXPECT_TRUE(lecteur.findChild<QToolButton*>("modifier")->isEnabled());

    connecter(droitsCatalogue, 7);
    base().executer("INSERT INTO familles (libelle, created_at) VALUES ('Liquides', NOW())");
    // This screen receives its rights as a callback. The one used further down grants a single
    // right while the session keeps them all, so it is the callback that decides.
    EcranFamilles familles(rappelDroitCourant(), nullptr, base());
    familles.show();
    attendre([&] { return !familles.chargement(); });
    EXPECT_TRUE(textesVisibles(&familles).contains("1 famille(s)"));
    EXPECT_NE(familles.findChild<QPushButton*>("nouveau"), nullptr);
    EcranFamilles sansDroit([](const QString& d) { return d == "products.familles"; }, nullptr, base());
    sansDroit.show();
    attendre([&] { return !sansDroit.chargement(); });
    // Without the right the button is not created at all, unlike on the categories screen, where
    // it is disabled.
    EXPECT_EQ(sansDroit.findChild<QPushButton*>("nouveau"), nullptr);
    // The row buttons are told apart by tooltip, so other tool buttons may remain.
    for (const QToolButton* b : sansDroit.findChildren<QToolButton*>())
        EXPECT_TRUE(b->toolTip() != "Modifier" && b->toolTip() != "Supprimer") << b->toolTip().toStdString();

    EcranUnitesMesure unites(rappelDroitCourant(), nullptr, base());
    unites.resize(900, 700);
    unites.show();
    attendre([&] { return !unites.chargement(); });
    // No measure type exists at this point, so the click ends in a message asking for a type
    // first.
    cliquer(unites.findChild<QPushButton*>("nouvelleUnite"));
    ASSERT_TRUE(attendreToast("Créez d'abord un type de mesure."));
    capturer(&unites, "unites_mesure");
    EcranUnitesMesure lectureUnites([](const QString& d) { return d == "products.unites_mesure"; }, nullptr, base());
    lectureUnites.show();
    attendre([&] { return !lectureUnites.chargement(); });
    EXPECT_EQ(lectureUnites.findChild<QPushButton*>("nouveauType"), nullptr);
    EXPECT_EQ(lectureUnites.findChild<QPushButton*>("nouvelleUnite"), nullptr);
    EcranMotifsAnnulation motifs(nullptr, base());
    motifs.show();
    attendre([&] { return !motifs.chargement(); });
    EXPECT_TRUE(textesVisibles(&motifs).contains("Aucun motif d'annulation."));
}

// The two flags given to the dialog decide whether the button that creates a group exists.
TEST_F(EcransCatalogueTest, DialogueComplements)
{
    const qint64 id = creerProduitTest(base(), "Burger", code);
    DialogueComplementsProduit d(nullptr, id, "Burger", false, false, base());
    QSignalSpy charge(&d, &DialogueComplementsProduit::charge);
    d.show();
    ASSERT_TRUE(charge.wait(20000));
    EXPECT_TRUE(textesVisibles(&d).contains("Aucun groupe de compléments."));
    EXPECT_EQ(d.findChild<QPushButton*>("nouveauGroupe"), nullptr);
    DialogueComplementsProduit e(nullptr, id, "Burger", true, true, base());
    e.show();
    // Checked without waiting for the load: the button does not depend on the loaded data.
    EXPECT_NE(e.findChild<QPushButton*>("nouveauGroupe"), nullptr);
}

// Covers surcharges per sales context, then the prices typed per context for one product, first
// with full rights and then read-only.
TEST_F(EcransCatalogueTest, ContextesEtPrix)
{
    const qint64 id = creerProduitTest(base(), "Coca", code);
    ServiceContextesVente s(base());
    s.creerContexte("Salle", std::nullopt, "");
    s.creerContexte("Livraison", std::nullopt, "");
    // The test relies on the listing order: Salle comes first and Livraison last.
    const qint64 salle = s.listerContextes().first().id;
    s.creerSurcharge(salle, std::nullopt, "produits", std::nullopt, {id}, "pourcentage", "10");
    EcranContextesSurcharges ecran(nullptr, base());
    ecran.resize(1000, 600);
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    // The first context is selected by the screen itself once loaded.
    EXPECT_EQ(ecran.contexteSelectionne(), salle);
    ASSERT_EQ(ecran.surcharges().size(), 1);
    EXPECT_EQ(EcranContextesSurcharges::resumeSurcharge(ecran.surcharges().first()), "+10 % sur 1 produit(s)");
    EXPECT_TRUE(ecran.findChild<QPushButton*>("nouvelleSurcharge")->isEnabled());
    capturer(&ecran, "contextes");
    const qint64 livraison = s.listerContextes().last().id;
    // The count of finished loads is noted before the selection. Waiting for it to rise proves
    // that a new load ended, whereas the loading flag could still be false from the previous one.
    const int avant = ecran.chargementsTermines();
    ecran.selectionner(livraison);
    attendre([&] { return ecran.chargementsTermines() > avant; });
    EXPECT_EQ(ecran.contexteSelectionne(), livraison);
    EXPECT_TRUE(ecran.surcharges().isEmpty());

    EcranPrixParContexte prix(nullptr, base());
    prix.show();
    QSignalSpy resultats(&prix, &EcranPrixParContexte::resultatsCharges);
    prix.champRecherche()->setText("C");
    EXPECT_TRUE(prix.resultats().isEmpty());
    // One letter leaves the results empty; the search needs two.
    prix.champRecherche()->setText("Co");
    attendre([&] { return prix.resultats().size() == 1; });
    QSignalSpy produit(&prix, &EcranPrixParContexte::produitCharge);
    prix.choisirProduit(prix.resultats().first());
    ASSERT_TRUE(produit.wait(20000));
    // One field per context, keyed by the context id, including Livraison, which has no surcharge.
    ASSERT_EQ(prix.champsPrix().size(), 2);
    prix.champsPrix().value(salle)->setText("1 500,5");
    prix.enregistrer();
    ASSERT_TRUE(attendreToast("Prix par contexte enregistrés."));
    // Read back through the service, so it is the stored price that is compared and not the text
    // of the field.
    EXPECT_EQ(s.prixParContexte(id).value(salle), 1500.5);
    capturer(&prix, "prix_par_contexte");

    connecter({QStringLiteral("products.view")}, 7);
    EcranContextesSurcharges lecteur(nullptr, base());
    lecteur.show();
    attendre([&] { return !lecteur.chargement(); });
    EXPECT_FALSE(lecteur.findChild<QPushButton*>("nouveauContexte")->isEnabled());
    EcranPrixParContexte prixLecteur(nullptr, base());
    prixLecteur.show();
    QSignalSpy choisi(&prixLecteur, &EcranPrixParContexte::produitCharge);
    // The search result is built by hand, so the product can be chosen without searching.
    prixLecteur.choisirProduit(ProduitTrouve{id, "Coca", 472});
    ASSERT_TRUE(choisi.wait(20000));
    EXPECT_FALSE(prixLecteur.findChild<QPushButton*>("enregistrer")->isEnabled());
    // A reader sees the saved price and is only prevented from saving.
    EXPECT_EQ(prixLecteur.champsPrix().value(salle)->text(), "1 500,5");
}

// Creates a promotion through the form, then checks the paging and the read-only screen.
TEST_F(EcransCatalogueTest, PromotionsEtFormulaire)
{
    creerProduitTest(base(), "Coca", code);
    EcranPromotions ecran(nullptr, base());
    ecran.resize(1100, 700);
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    EXPECT_EQ(ecran.texteEtat(), "Aucune promotion.");
    EXPECT_EQ(ecran.textePied(), "0 promotion(s)  •  page 1/1");
    DialoguePromotion* d = nullptr;
    // The form is handed over through a callback once it is ready, so the pointer stays null until
    // then.
    ecran.ouvrirFormulaire(std::nullopt, [&](DialoguePromotion* x) { d = x; });
    attendre([&] { return d != nullptr; });
    // The fields follow the promotion type: the initial one shows the amount threshold and hides
    // the products, which appear after changerType below.
    EXPECT_TRUE(d->champVisible("seuilMontant"));
    EXPECT_FALSE(d->champVisible("dateDebut"));
    EXPECT_FALSE(d->champVisible("produits"));
    // Refused by the service: the form stays open.
    d->enregistrer();
    attendre([&] { return !d->estOccupe(); });
    EXPECT_EQ(d->erreur(), "Le titre est obligatoire.");
    d->saisie().titre = "Soldes";
    d->changerType("lot_prix_fixe");
    EXPECT_TRUE(d->champVisible("produits"));
    QSignalSpy trouves(d, &DialoguePromotion::resultatsCharges);
    d->rechercher("C");
    EXPECT_TRUE(d->resultats().isEmpty());
    d->rechercher("Co");
    ASSERT_TRUE(trouves.wait(20000));
    ASSERT_EQ(d->resultats().size(), 1);
    // A result is a pair whose two halves are passed on as they are, and the product joins the
    // promotion under the given role.
    d->ajouterProduit(d->resultats().first().first, d->resultats().first().second, "principal");
    capturer(d, "dialogue_promotion");
    d->enregistrer();
    ASSERT_TRUE(attendreToast("Promotion PR00000001 créée."));
    attendre([&] { return !ecran.chargement() && ecran.total() == 1; });
    capturer(&ecran, "promotions");

    ServicePromotions s(base());
    // These promotions are created through the service, without the screen being told, hence the
    // explicit charger() after the loop.
    for (int i = 0; i < 40; ++i) {
        SaisiePromotion p;
        p.titre = QString("P%1").arg(i);
        p.seuilMontant = QString::number(1000 + i);
        s.creer(p);
    }
    ecran.charger();
    attendre([&] { return !ecran.chargement() && ecran.total() == 41; });
    // 40 plus the one made in the form give 41, spread over 3 pages.
    EXPECT_EQ(ecran.textePied(), "41 promotion(s)  •  page 1/3");
    connecter({QStringLiteral("promotions.view")}, 7);
    EcranPromotions lecteur(nullptr, base());
    lecteur.show();
    attendre([&] { return !lecteur.chargement(); });
    EXPECT_FALSE(lecteur.findChild<QPushButton*>("nouvelle")->isEnabled());
    EXPECT_FALSE(lecteur.findChild<QPushButton*>("expirees")->isEnabled());
    EXPECT_FALSE(lecteur.findChild<QToolButton*>("modifier")->isEnabled());
}

// With no category, its hint and its button under the list: the supplier's label stays beside the category's, on
// top of its own list, in either language.
TEST_F(EcransCatalogueTest, ProduitSansCategorieGardeLeFournisseurAlignie)
{
    for (const auto& [langue, categorie, fournisseur] : {std::tuple{"fr", "Catégorie *", "Fournisseur"},
                                                         std::tuple{"en", "Category *", "Supplier"}}) {
        SCOPED_TRACE(langue);
        // Set without notifying, so it must come before the form is built for its texts to be in
        // this language.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        FormulaireProduit d(nullptr, {}, {{1, QStringLiteral("Sodeci")}}, [] { return QStringLiteral("2000000000008"); }, std::nullopt,
                            [](const SaisieProduit&) { return QString(); }, base());
        d.resize(700, 700);
        d.show();
        // Gives the layout time to settle, since the positions compared below are final only after
        // that.
        QTest::qWait(50);
        // Finds a label by its translated text and skips hidden ones. It returns null when none
        // matches, which the assertion below catches before the positions are read.
        const auto etiquette = [&](const char* texte) -> QLabel* {
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->text() == QString::fromUtf8(texte) && l->isVisible())
                    return l;
            return nullptr;
        };
        QLabel* lc = etiquette(categorie);
        QLabel* lf = etiquette(fournisseur);
        ASSERT_TRUE(lc && lf);
        // Each list right under its label: the supplier's is not pushed down to the hint's bottom.
        const auto sousLibelle = [&](QLabel* l) { return l->parentWidget()->findChild<QComboBox*>()->mapTo(&d, QPoint()).y(); };
        // Both positions are converted to the form's coordinates, because the two labels have
        // different parents and their own y values could not be compared.
        EXPECT_EQ(lf->mapTo(&d, QPoint()).y(), lc->mapTo(&d, QPoint()).y());
        EXPECT_EQ(sousLibelle(lf), sousLibelle(lc));
        ecrans_test::capturer(&d, QStringLiteral("produit_sans_categorie_%1").arg(QString::fromLatin1(langue)));
        EXPECT_EQ(d.findChild<QLabel*>("categorieVide")->isVisible(), true);
    }
    // The language belongs to a shared instance, so French is put back for the tests that expect
    // French texts.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

// Covers selection, the print preview, the label settings of one product and the refusal of
// access.
TEST_F(EcransCatalogueTest, EtiquettesPrix)
{
    const qint64 id = creerProduitTest(base(), "Savon", code, QStringLiteral("2000000000428"));
    creerProduitTest(base(), "Éponge", code);
    ServiceEtiquettes(base()).enregistrerReglages(id, {true, true, 1500.5, QStringLiteral("PROMO")});
    EcranEtiquettes ecran(nullptr, base());
    ecran.resize(900, 600);
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    ASSERT_EQ(ecran.produits().size(), 2);
    // With nothing selected, the call returns false and shows a message instead of opening the
    // preview.
    EXPECT_FALSE(ecran.ouvrirImpressionEtiquettes(false));
    ASSERT_TRUE(attendreToast("Sélectionnez au moins un produit."));
    EXPECT_FALSE(ecran.findChild<QPushButton*>("imprimerA4")->isEnabled());
    ecran.toutSelectionner(true);
    EXPECT_EQ(ecran.selection().size(), 2);
    capturer(&ecran, "etiquettes");
    ASSERT_TRUE(ecran.ouvrirImpressionEtiquettes(true));
    attendre([&] { return ecran.findChild<ApercuEtiquettes*>() != nullptr; });
    ApercuEtiquettes* apercu = ecran.findChild<ApercuEtiquettes*>();
    ASSERT_NE(apercu, nullptr);
    // Two products are selected and the preview has two pages.
    EXPECT_EQ(apercu->pages(), 2);
    apercu->close();

    // Saved unchanged, the struck price keeps its decimals.
    DialogueAlerte* reglages = ecran.gererEtiquettesProduits(ecran.produits().last());
    // Éponge is listed before Savon although it was created later, so the last row is the product
    // whose settings were saved above.
    ASSERT_EQ(ecran.produits().last().id, id);
    EXPECT_EQ(reglages->findChild<ChampSaisie*>("prixBarre")->texte(), "1 500,5");
    // gererEtiquettesProduits returns the base dialog type. The cast is not checked at run time,
    // so it holds only as long as the dialog really is a DialogueSaisie.
    cliquer(static_cast<DialogueSaisie*>(reglages)->boutonConfirmer());
    ASSERT_TRUE(attendreToast("Configuration de l'étiquette enregistrée."));
    EXPECT_EQ(ServiceEtiquettes(base()).listerProduits("Savon").first().reglages.prixBarre, 1500.5);

    connecter({QStringLiteral("products.view")}, 7);
    EcranEtiquettes sans(nullptr, base());
    // The refusal text is there from construction: this screen is neither shown nor waited for.
    EXPECT_TRUE(textesVisibles(&sans).contains("Aucun droit d'accès à ce module."));
}

} // namespace
