/*
 * Follows a preparation through its life: created in progress, validated, then closed or
 * cancelled, as seen from the list screen and the detail dialog. The fixture uses the service to
 * put one preparation in each of three states, so the chips, cards and buttons have known answers.
 * One test checks filters and buttons by status and right, the other creates a preparation through
 * the form and checks component stocks and sold quantity. Loads and actions are asynchronous, and
 * the waits rely on counters, the busy state or the resulting status.
 */
#include "admin/outils_ecrans_test.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/dialogue_saisie.h"
#include "restaurant/ecrans/ecran_preparations.h"
#include "restaurant/outils_test_restaurant.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace resto_test;

namespace {

// Cancelling has two separate rights, annuler and annuler_cloturee; the button cases below show
// that neither stands in for the other.
const QStringList tousDroits{"resto.preparation.view",    "resto.preparation.create", "resto.preparation.valider",
                             "resto.preparation.cloturer", "resto.preparation.annuler", "resto.preparation.annuler_cloturee"};

class TestEcranPreparations : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        viderRestaurant(base());
        // Products come last because the other tables' rows refer to them. The names are fixed
        // here, so joining them into the SQL text brings in no outside value.
        for (const char* t : {"preparations", "compositions", "mouvements", "produits"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        connecterAvec(tousDroits);
        garba = produit("Garba", "Plat", 0, 20);
        attieke = produit("Attiéké", "composant", 100);
        thon = produit("Thon", "composant", 50);
        // This 0.5 is the quantity per dish that the creation form proposes later on.
        inserer(base(), "INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :e, 0.5)", {{"p", garba}, {"e", attieke}});
        ServicePreparations s(base());
        // Left in progress, this batch takes nothing from stock: Attiéké reads 97 later, not 95.
        encours = s.creerPreparation(garba, 2, std::nullopt, "", {{attieke, 1}});
        // Validated below, this batch takes 3 × 1 Attiéké from the 100 in stock and leaves 97.
        validee = s.creerPreparation(garba, 3, std::nullopt, "", {{attieke, 1}});
        // Made with Thon, so closing it leaves the Attiéké figures of the second test alone.
        cloturee = s.creerPreparation(garba, 4, std::nullopt, "", {{thon, 1}});
        s.validerPreparation(validee);
        s.validerPreparation(cloturee);
        s.cloturerPreparation(cloturee, 4, std::nullopt);
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    qint64 produit(const QString& libelle, const QString& type, double stock, std::optional<int> temps = std::nullopt)
    {
        // A missing time is bound as an empty QVariant, which stores NULL rather than 0 minutes.
        return inserer(base(), "INSERT INTO produits (libelle, type_produit, statut, quantitestock, cmup, temps_preparation_minutes, "
                               "updated_at) VALUES (:l, :t, 'ac', :s, 100, :m, NOW())",
                       {{"l", libelle}, {"t", type}, {"s", stock}, {"m", temps ? QVariant(*temps) : QVariant()}});
    }
    template <class F> static void attendre(F f) { ASSERT_TRUE(QTest::qWaitFor(f, 20000)); }
    // Opens the dialog and waits for its first load. It returns a value, so it has to use
    // EXPECT_TRUE: the ASSERT macros need a void function.
    DialoguePreparation* ouvrir(EcranPreparations& e, qint64 id)
    {
        DialoguePreparation* d = e.ouvrirPreparation(id);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->chargementsTermines() > 0; }, 20000));
        return d;
    }
    qint64 garba = 0, attieke = 0, thon = 0, encours = 0, validee = 0, cloturee = 0;
};

TEST_F(TestEcranPreparations, PucesCartesEtBoutonsParStatutEtDroit)
{
    EcranPreparations ecran(nullptr, base());
    ecran.resize(1100, 650);
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    ASSERT_FALSE(ecran.erreur()) << ecran.erreur()->toStdString();
    ecrans_test::capturer(&ecran, QStringLiteral("ecran_preparations"));
    EXPECT_EQ(ecran.findChild<QPushButton*>("puce_toutes")->text(), "Toutes (3)");
    EXPECT_EQ(ecran.findChild<QPushButton*>("puce_encours")->text(), "En cours (1)");
    // A status without any preparation keeps its chip, with a count of 0.
    EXPECT_EQ(ecran.findChild<QPushButton*>("puce_annulee")->text(), "Annulée (0)");
    ASSERT_NE(ecran.findChild<QPushButton*>("nouvelle"), nullptr);
    // The search works on the rows already loaded, so its result and the export are read without
    // waiting. The status filter further down starts a new load instead.
    ecran.definirRecherche("statut:validee");
    ASSERT_EQ(ecran.preparationsAffichees().size(), 1);
    EXPECT_EQ(ecran.exporter().lignes.first().at(3).toString(), "Validée");
    ecran.definirRecherche("");
    // The count is taken before the filter is set, so the wait cannot be satisfied by the load
    // that already ended.
    const int avant = ecran.chargementsTermines();
    ecran.definirFiltreStatut(QStringLiteral("cloturee"));
    attendre([&] { return ecran.chargementsTermines() > avant; });
    ASSERT_EQ(ecran.preparationsAffichees().size(), 1);
    // Chip counts ignore the active filter: one row is displayed, yet the total stays at 3.
    EXPECT_EQ(ecran.findChild<QPushButton*>("puce_toutes")->text(), "Toutes (3)");
    // Two loads overlap (one status, then at once another): each reads its own filter, the latest is shown.
    ecran.definirFiltreStatut(QStringLiteral("encours"));
    ecran.definirFiltreStatut(QStringLiteral("validee"));
    attendre([&] {
        const QList<Preparation> p = ecran.preparationsAffichees();
        return !ecran.chargement() && p.size() == 1 && p.first().statut == QStringLiteral("validee");
    });
    // Leaves time for a late answer to the first filter, which must not replace the rows of the
    // second.
    QTest::qWait(50);
    ASSERT_EQ(ecran.preparationsAffichees().size(), 1);
    EXPECT_EQ(ecran.preparationsAffichees().first().id, validee);
    // The card writes its moment as the interface does, never as stored.
    const QString stocke = ecran.preparationsAffichees().first().date;
    QString carte;
    // The texts of all labels in the card are joined, so the check does not depend on which label
    // holds the moment.
    for (QLabel* l : ecran.findChild<QWidget*>(QStringLiteral("preparation_%1").arg(validee))->findChildren<QLabel*>())
        carte += l->text() + u'\n';
    EXPECT_TRUE(carte.contains(formaterMoment(stocke))) << carte.toStdString();
    EXPECT_FALSE(carte.contains(stocke.left(10))) << carte.toStdString();

    // One dialog opening: the preparation, the rights of the session and the exact buttons
    // expected, in display order.
    struct Cas {
        qint64 id;
        QStringList droits;
        QStringList boutons;
    };
    // Status and rights both have to agree. A validated preparation with annuler_cloturee alone
    // offers just fermer, and so does a closed one with annuler alone; in progress, valider
    // without the other rights leaves out supprimer.
    const QList<Cas> cas = {
        {encours, tousDroits, {"valider", "supprimer", "fermer"}},
        {encours, {"resto.preparation.view", "resto.preparation.valider"}, {"valider", "fermer"}},
        {validee, tousDroits, {"cloturer", "annuler", "fermer"}},
        {validee, {"resto.preparation.view", "resto.preparation.annuler_cloturee"}, {"fermer"}},
        {cloturee, tousDroits, {"annuler", "fermer"}},
        {cloturee, {"resto.preparation.view", "resto.preparation.annuler"}, {"fermer"}},
    };
    for (const Cas& c : cas) {
        // The rights are set before the dialog opens, as its buttons are built from them.
        connecterAvec(c.droits);
        DialoguePreparation* d = ouvrir(ecran, c.id);
        ASSERT_TRUE(d->fiche());
        EXPECT_EQ(d->boutonsVisibles(), c.boutons) << c.id << " " << c.droits.join(",").toStdString();
        d->close();
    }
    connecterAvec(tousDroits);
}

TEST_F(TestEcranPreparations, CreationValidationEtCloture)
{
    EcranPreparations ecran(nullptr, base());
    ecran.resize(1100, 650);
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    DialogueSaisie* form = nullptr;
    QObject::connect(&ecran, &EcranPreparations::formulaireOuvert, [&](DialogueSaisie* d) { form = d; });
    ecran.nouvellePreparation();
    attendre([&] { return form != nullptr; });
    // Without a dish: refused, the form stays.
    ecrans_test::cliquer(form->boutonConfirmer());
    EXPECT_EQ(form->refusAffiche(), "Choisissez un plat ou un menu.");
    auto* plat = form->findChild<QComboBox*>("plat");
    // The dish is looked up by its product id, so the order of the entries does not matter.
    plat->setCurrentIndex(plat->findData(garba));
    // Choosing the dish loads its composition, and the quantity field named after the component
    // appears only then.
    attendre([&] { return form->findChild<QLineEdit*>(QStringLiteral("quantite_%1").arg(attieke)) != nullptr; });
    auto* q = form->findChild<QLineEdit*>(QStringLiteral("quantite_%1").arg(attieke));
    EXPECT_EQ(q->text(), "0.5");
    // Typed with a comma, where the proposed text has a point; the sheet must hold 0.25 per dish.
    q->setText("0,25");
    form->findChild<ChampSaisie*>("quantite")->definirTexte("4");
    ecrans_test::capturer(form, QStringLiteral("ecran_preparations_nouvelle"));
    ecrans_test::cliquer(form->boutonConfirmer());
    ASSERT_TRUE(ecrans_test::attendreToast("Préparation créée."));
    DialoguePreparation* d = nullptr;
    // After creation the screen opens the detail dialog itself, so it is searched for among the
    // children until its sheet is loaded.
    attendre([&] {
        d = ecran.findChild<DialoguePreparation*>();
        return d && d->fiche();
    });
    const qint64 id = d->fiche()->preparation.id;
    // The 20 minutes come from the product. value_or(-1) turns a missing time into an ordinary
    // mismatch instead of reading an empty optional.
    EXPECT_EQ(d->fiche()->preparation.tempsPreparationMinutes.value_or(-1), 20);
    ASSERT_EQ(d->fiche()->composants.size(), 1);
    EXPECT_DOUBLE_EQ(d->fiche()->composants[0].quantiteUnitaire, 0.25);

    // Validate from the dialog: totals, stocks and the next buttons.
    BaseDonnees* b = &base();
    // The base pointer and the id are captured by value, so the action depends on no local
    // reference while it runs. The dialog must report itself busy as soon as the call returns.
    d->executerAction([b, id] { return ServicePreparations(*b).validerPreparation(id); });
    EXPECT_TRUE(d->occupe());
    attendre([&] { return !d->occupe() && d->fiche() && d->fiche()->preparation.statut == "validee"; });
    ecrans_test::capturer(d, QStringLiteral("ecran_preparations_detail"));
    EXPECT_EQ(d->boutonsVisibles(), (QStringList{"cloturer", "annuler", "fermer"}));
    auto* table = d->findChild<QTableWidget*>("composants");
    EXPECT_EQ(table->item(0, 1)->text(), "0,25");
    // 0.25 per dish × 4 dishes = 1.
    EXPECT_EQ(table->item(0, 2)->text(), "1");
    EXPECT_EQ(table->item(0, 3)->text(), "97"); // 100 − 3 (the batch of 3) …
    // Stock after this batch: 97 − 1 = 96.
    EXPECT_EQ(table->item(0, 4)->text(), "96");

    DialogueSaisie* cloture = d->cloturer();
    // One unsold out of the 4 prepared must give 3 sold.
    cloture->findChild<ChampSaisie*>("nonVendue")->definirTexte("1");
    ecrans_test::cliquer(cloture->boutonConfirmer());
    attendre([&] { return d->fiche()->preparation.statut == "cloturee"; });
    EXPECT_EQ(d->fiche()->preparation.quantiteVendue.value_or(-1), 3);
}

} // namespace
