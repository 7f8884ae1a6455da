/*
 * Shows the real table screen on a test database of two tables and checks it through its widgets,
 * found by object name, and through the texts and toasts on display. Each test builds its screen
 * after the login, since the rights of the account decide which buttons are enabled. The screen
 * loads in the background, so a test waits for the end of the loading and for the expected rows
 * before it reads a widget.
 */
#include "admin/outils_ecrans_test.h"
#include "restaurant/ecrans/ecran_tables.h"
#include "restaurant/outils_test_restaurant.h"
#include "kit/composants/dialogue_saisie.h"

#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace resto_test;

namespace {

class TestEcranTables : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        // Starting from an empty restaurant makes the waits on exactly two tables meaningful.
        viderRestaurant(base());
        ::connecterAvec(droitsTables);
        ServiceTables s(base());
        FicheTable f;
        f.numero = QStringLiteral("1");
        f.nom = QStringLiteral("Terrasse");
        f.zone = QStringLiteral("Jardin");
        f.estService = true;
        service = s.creerTable(f);
        // A fresh form keeps table 2 from inheriting the name, zone and service flag of table 1.
        f = FicheTable{};
        f.numero = QStringLiteral("2");
        autre = s.creerTable(f);
        // One table gets a tablet and the other a phone, which gives one rename button and one
        // device widget on the whole screen.
        base().executer(QStringLiteral("UPDATE table_restaurants SET tablette_device_id = 'd', tablette_label = 'Tab A' WHERE id = :i"),
                        {{"i", autre}});
        base().executer(QStringLiteral("INSERT INTO table_service_appareils (table_restaurant_id, appareil_nom, appareil_id) "
                                       "VALUES (:i, 'Tél. serveur', 'x1')"),
                        {{"i", service}});
    }
    void TearDown() override
    {
        ::deconnecter();
        TestAvecBase::TearDown();
    }
    // ASSERT_TRUE needs a void function and returns from this helper only, so a caller goes on
    // after the 20 s timeout, with the failure recorded.
    template <class F> static void attendre(F f) { ASSERT_TRUE(QTest::qWaitFor(f, 20000)); }
    qint64 service = 0, autre = 0;
};

TEST_F(TestEcranTables, BoutonsSelonDroitsMenuStatutsEtCorbeille)
{
    EcranTables ecran(nullptr, base());
    ecran.resize(1100, 600);
    ecran.show();
    // Not loading is not enough: a screen without its rows would pass too.
    attendre([&] { return !ecran.chargement() && ecran.tables().size() == 2; });
    ecrans_test::capturer(&ecran, QStringLiteral("ecran_tables"));
    EXPECT_TRUE(ecran.findChild<QPushButton*>("nouvelleTable")->isEnabled());
    EXPECT_EQ(ecran.findChildren<QPushButton*>("renommerTablette").size(), 1);
    EXPECT_EQ(ecran.findChildren<QWidget*>("appareil").size(), 1);
    const QStringList textes = ecrans_test::textesVisibles(&ecran);
    EXPECT_TRUE(textes.contains("Tablettes service : illimité"));
    // The fixture gives no seat count, so the 4 is a default.
    EXPECT_TRUE(textes.contains("Libre • 4 place(s) • Zone Jardin • Table service"));
    EXPECT_TRUE(textes.contains("Libre • 4 place(s) • Tablette : Tab A"));
    // Both tables are free, so the menu offers the four other statuses and not "Libre".
    QMenu* menu = ecran.findChildren<QPushButton*>("changerStatut").first()->menu();
    QStringList statuts;
    for (QAction* a : menu->actions())
        statuts << a->text();
    EXPECT_EQ(statuts, (QStringList{"Occupée", "Réservée", "Inactive", "Fusionnée"}));

    ecran.afficherCorbeille(true);
    attendre([&] { return !ecran.chargement() && ecran.findChild<QPushButton*>("ongletCorbeille")->isChecked(); });
    // In the bin these buttons do not exist at all, whereas an account without the right sees them
    // disabled.
    EXPECT_EQ(ecran.findChild<QPushButton*>("nouvelleTable"), nullptr);
    EXPECT_EQ(ecran.findChild<QPushButton*>("qrTables"), nullptr);
    EXPECT_TRUE(ecrans_test::textesVisibles(&ecran).contains("La corbeille est vide."));

    // Reading only: history stays, the rest is disabled.
    ::connecterAvec({QStringLiteral("tables.view")});
    EcranTables lecteur(nullptr, base());
    lecteur.show();
    attendre([&] { return !lecteur.chargement() && lecteur.tables().size() == 2; });
    EXPECT_FALSE(lecteur.findChild<QPushButton*>("nouvelleTable")->isEnabled());
    EXPECT_FALSE(lecteur.findChild<QPushButton*>("limiteTablettes")->isEnabled());
    EXPECT_FALSE(lecteur.findChildren<QPushButton*>("changerStatut").first()->isEnabled());
    EXPECT_FALSE(lecteur.findChildren<QPushButton*>("modifier").first()->isEnabled());
    EXPECT_FALSE(lecteur.findChildren<QPushButton*>("supprimer").first()->isEnabled());
    EXPECT_TRUE(lecteur.findChildren<QPushButton*>("historique").first()->isEnabled());
}

TEST_F(TestEcranTables, FormulaireRefuseRouvertAvecLaSaisie)
{
    EcranTables ecran(nullptr, base());
    ecran.show();
    attendre([&] { return !ecran.chargement() && ecran.tables().size() == 2; });
    ecran.ouvrirFormulaireTable(std::nullopt);
    auto* d = ecrans_test::attendreDialogue<DialogueSaisie>("formulaireTable");
    ASSERT_NE(d, nullptr);
    // A service table exists: the box is disabled on a new table.
    EXPECT_FALSE(d->findChild<QCheckBox*>("service")->isEnabled());
    // Number 1 already belongs to a table, yet the toast expected below is the one about the
    // order.
    d->findChild<ChampSaisie*>("numero")->definirTexte("1");
    d->findChild<ChampSaisie*>("nom")->definirTexte("Bar");
    d->findChild<ChampSaisie*>("ordre")->definirTexte("-1");
    // The refused dialog is freed and the new one may be built at its address: a guard tells them apart.
    const QPointer<DialogueSaisie> refuse(d);
    ecrans_test::cliquer(d->boutonConfirmer());
    ASSERT_TRUE(ecrans_test::attendreToast("L'ordre ne peut pas être négatif."));
    DialogueSaisie* encore = nullptr;
    // Once the guard is null, an open dialog can only be the new one; while the refused dialog
    // still lives, the address must differ from its own.
    attendre([&] {
        encore = ecrans_test::dialogueOuvert<DialogueSaisie>("formulaireTable");
        return encore != nullptr && (refuse.isNull() || encore != refuse.data());
    });
    EXPECT_EQ(encore->findChild<ChampSaisie*>("nom")->texte(), "Bar");
    // An empty order is accepted, and 3 is the first number that the fixture leaves free.
    encore->findChild<ChampSaisie*>("ordre")->definirTexte("");
    encore->findChild<ChampSaisie*>("numero")->definirTexte("3");
    ecrans_test::cliquer(encore->boutonConfirmer());
    ASSERT_TRUE(ecrans_test::attendreToast("Table créée."));
    attendre([&] { return !ecran.chargement() && ecran.tables().size() == 3; });
}

} // namespace
