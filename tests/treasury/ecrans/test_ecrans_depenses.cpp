/*
 * Drives the expense list, the expense form and the expense-type screen with simulated input, then
 * checks both what the widgets show and what the tables hold. Rows are prepared through
 * ServiceDepenses, a screen is built and shown, and the test waits for chargement() to turn false
 * before reading it. The expense form also opens later than the call that asks for it, so a
 * QSignalSpy on dialogueAffiche is set up first and dialogueOuvert() is read only after it fires.
 * Widgets are looked up by object name or by exact French text, so renaming either breaks a test
 * at run time, not at compile time.
 */
#include "admin/outils_ecrans_test.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/champs_saisie.h"
#include "treasury/base_tresorerie_test.h"
#include "treasury/ecrans/ecran_depenses.h"
#include "treasury/ecrans/ecran_types_depense.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace ecrans_test;

namespace {

// Adds to the treasury fixture the helpers shared by these tests: waiting, seeding rows, and
// acting on buttons and lists as a user would.
class EcransDepensesTest : public BaseTresorerieTest {
protected:
    void SetUp() override
    {
        BaseTresorerieTest::SetUp();
        appliquerStyle();
    }
    // Closes every dialog still open before the base fixture tears down. A failed ASSERT leaves a
    // test at once, possibly with a form on screen, and that form would otherwise still be a
    // top-level window when the next test searches for its own.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->close();
        BaseTresorerieTest::TearDown();
    }
    // Runs the event loop until the condition holds, for 20 s at most. It returns false on
    // timeout, which is why callers wrap it in ASSERT_TRUE instead of reading a screen that never
    // loaded.
    static bool attendre(const std::function<bool()>& f) { return QTest::qWaitFor(f, 20000); }
    // Creates the type through the service, then reads its id back as the highest in the table.
    // This holds as long as ids grow and nothing else inserts a type in between.
    qint64 type(const QString& libelle = QStringLiteral("Loyer"))
    {
        ServiceDepenses(base()).creerType(libelle);
        return lireEntier(texte("SELECT MAX(id) FROM type_depenses"));
    }
    // Records n expenses of the same type and date whose amounts differ by one: n = 3 gives 100,
    // 101 and 102. The distinct amounts give the search test something to tell rows apart by.
    void depenses(qint64 t, int n)
    {
        for (int i = 0; i < n; ++i)
            ServiceDepenses(base()).enregistrer({t, QString::number(100 + i), QStringLiteral("2026-01-05")});
    }
    // Matches the whole caption and returns the first hit, or nullptr when no button carries it.
    static QPushButton* boutonDe(QWidget* d, const QString& texte)
    {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == texte)
                return b;
        return nullptr;
    }
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so it is
    // emitted by hand to reach slots connected to it. A value missing from the list makes
    // findData() return -1, which clears the choice.
    static void choisir(QComboBox* c, const QVariant& donnee)
    {
        c->setCurrentIndex(c->findData(donnee));
        Q_EMIT c->activated(c->currentIndex());
    }
};

TEST_F(EcransDepensesTest, PagesSelectionEtRecherche)
{
    // Built before any row exists, to check the empty state: the footer still counts one page, and
    // both arrows are disabled.
    EcranDepenses vide(nullptr, base());
    vide.show();
    ASSERT_TRUE(attendre([&] { return !vide.chargement(); }));
    EXPECT_EQ(vide.textePied(), "0 dépense(s)  •  page 1/1");
    EXPECT_EQ(vide.texteEtat(), "Aucune dépense.");
    EXPECT_FALSE(vide.findChild<QToolButton*>("precedent")->isEnabled());
    EXPECT_FALSE(vide.findChild<QToolButton*>("suivant")->isEnabled());
    EXPECT_TRUE(vide.exporter().lignes.isEmpty());

    // One row more than the 30 a page shows, so the second page exists and holds exactly one line.
    depenses(type(), 31);
    EcranDepenses ecran(nullptr, base());
    ecran.resize(1000, 700);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    EXPECT_EQ(ecran.textePied(), "31 dépense(s)  •  page 1/2");
    EXPECT_EQ(ecran.lignes().size(), 30);
    const auto cases = ecran.findChildren<QCheckBox*>("selection");
    ASSERT_EQ(cases.size(), 30);
    // Ticked in reverse order on purpose: selection() is expected to give row 3 before row 1, the
    // order of ticking and not that of the rows.
    cases[3]->setChecked(true);
    cases[1]->setChecked(true);
    EXPECT_TRUE(ecran.boutonSuppressionSelection()->isVisible());
    EXPECT_EQ(ecran.boutonSuppressionSelection()->text(), "Supprimer la sélection (2)");
    EXPECT_EQ(ecran.selection(), (QList<qint64>{ecran.lignes()[3].id, ecran.lignes()[1].id}));
    capturer(&ecran, "depenses");
    const TableauExport t = ecran.exporter();
    EXPECT_EQ(t.entetes.size(), 8);
    // The export holds the 30 rows of the current page, not the 31 that the footer counts.
    EXPECT_EQ(t.lignes.size(), 30);
    EXPECT_EQ(t.lignes.first().at(1).toString(), "Loyer");

    // Changing page drops the selection, so the delete button cannot act on rows that are no
    // longer displayed.
    cliquer(ecran.findChild<QToolButton*>("suivant"));
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    EXPECT_EQ(ecran.textePied(), "31 dépense(s)  •  page 2/2");
    EXPECT_EQ(ecran.lignes().size(), 1);
    EXPECT_TRUE(ecran.selection().isEmpty());
    EXPECT_FALSE(ecran.boutonSuppressionSelection()->isVisible());

    // One reload, 350 ms after the last keystroke, back on the first page.
    QSignalSpy charges(&ecran, &EcranDepenses::charge);
    // The second text arrives after 150 ms and restarts the delay. 200 ms later no reload may have
    // happened yet, since 350 ms must pass without typing.
    ecran.champRecherche()->setText(QStringLiteral("10"));
    QTest::qWait(150);
    ecran.champRecherche()->setText(QStringLiteral("101"));
    QTest::qWait(200);
    EXPECT_EQ(charges.size(), 0);
    ASSERT_TRUE(charges.wait(5000));
    // Longer than the 350 ms delay, so a second reload left over from the first text would show up
    // in the count.
    QTest::qWait(500);
    EXPECT_EQ(charges.size(), 1);
    // page() counts from 0 while the footer counts from 1. The search started on page index 1, so
    // 0 proves the return to the start.
    EXPECT_EQ(ecran.page(), 0);
}

// Checks which right governs which control. Tick boxes and row delete buttons are not created at
// all without depenses.categories, whereas the button for a new expense stays present and is only
// disabled without depenses.create.
TEST_F(EcransDepensesTest, DroitsDesBoutons)
{
    depenses(type(), 2);
    struct Cas {
        QStringList droits;
        bool cases, nouvelle;
    };
    for (const Cas& k : QList<Cas>{{{"depenses.view"}, false, false},
                                   {{"depenses.view", "depenses.create"}, false, true},
                                   {{"depenses.view", "depenses.categories"}, true, false}}) {
        // The rights are switched before the screen is built, so each case loads its rows and
        // creates its controls under its own rights.
        connecterComme(8, k.droits);
        EcranDepenses ecran(nullptr, base());
        ecran.show();
        ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
        // The state text and the rights are printed on failure, to tell which of the three cases
        // broke and whether the list loaded.
        EXPECT_EQ(!ecran.findChildren<QCheckBox*>("selection").isEmpty(), k.cases) << ecran.texteEtat().toStdString() << k.droits.join(',').toStdString();
        EXPECT_EQ(!ecran.findChildren<QToolButton*>("supprimer").isEmpty(), k.cases);
        EXPECT_EQ(ecran.boutonNouvelle()->isEnabled(), k.nouvelle);
    }
}

TEST_F(EcransDepensesTest, NouvelleDepenseRefuseePuisEnregistree)
{
    const qint64 t = type();
    const qint64 c = coffre(50000);
    EcranDepenses ecran(nullptr, base());
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    QSignalSpy dialogues(&ecran, &EcranDepenses::dialogueAffiche);

    // A list's only choice is preset; cash beyond the holder's balance is refused in the open form, as typed.
    ecran.ouvrirNouvelleDepense();
    // wait() needs an emission that comes after it is called, so this also relies on the form
    // opening from the event loop and not inside ouvrirNouvelleDepense().
    ASSERT_TRUE(dialogues.wait(10000));
    DialogueAlerte* d = ecran.dialogueOuvert();
    EXPECT_EQ(d->findChild<QComboBox*>("type")->currentData().toLongLong(), t);
    choisir(d->findChild<QComboBox*>("mode"), QStringLiteral("especes"));
    EXPECT_EQ(d->findChild<QComboBox*>("caisse")->count(), 1);
    // The entry's data is the letter c followed by the safe's id, for instance c4 for id 4, so a
    // bare id would match nothing.
    EXPECT_EQ(d->findChild<QComboBox*>("caisse")->currentData().toString(), QStringLiteral("c") + QString::number(c));
    // Typed the French way, with a space for thousands and a decimal comma. It reads as 60000.50,
    // above the 50000 in the safe.
    d->findChild<QLineEdit*>("montant")->setText(QStringLiteral("60 000,50"));
    capturer(d, "dialogue_depense");
    cliquer(boutonDe(d, "Enregistrer"));
    auto* saisie = qobject_cast<DialogueSaisie*>(d);
    ASSERT_TRUE(saisie);
    ASSERT_TRUE(attendre([&] { return !saisie->refusAffiche().isEmpty(); }));
    EXPECT_EQ(saisie->refusAffiche(), "Solde insuffisant pour effectuer cette opération.");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(dialogues.size(), 1); // the same form, not a new one
    EXPECT_EQ(d->findChild<QLineEdit*>("montant")->text(), "60 000,50");
    EXPECT_EQ(d->findChild<QComboBox*>("type")->currentData().toLongLong(), t);
    EXPECT_EQ(texte("SELECT COUNT(*) FROM depenses"), "0");

    // A holder picked, then the bank: recorded with neither counter nor safe.
    choisir(d->findChild<QComboBox*>("caisse"), QStringLiteral("c") + QString::number(c));
    choisir(d->findChild<QComboBox*>("mode"), QStringLiteral("banque"));
    d->findChild<QLineEdit*>("montant")->setText(QStringLiteral("1500"));
    cliquer(boutonDe(d, "Enregistrer"));
    ASSERT_TRUE(attendre([&] { return ecran.total() == 1; }));
    // CONCAT gives NULL as soon as one argument is NULL, so IFNULL turns an empty safe or counter
    // into a dash that can be compared.
    EXPECT_EQ(texte("SELECT CONCAT(montant, '/', mode_paiement, '/', IFNULL(coffre_fort_id, '-'), '/', IFNULL(guichet_id, '-')) FROM depenses"),
              "1500/banque/-/-");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c), 50000);

    // Cancelled: nothing recorded.
    ecran.ouvrirNouvelleDepense();
    ASSERT_TRUE(dialogues.wait(10000));
    cliquer(boutonDe(ecran.dialogueOuvert(), "Annuler"));
    // Leaves time for a write started by mistake to reach the table before the count is read.
    QTest::qWait(200);
    EXPECT_EQ(texte("SELECT COUNT(*) FROM depenses"), "1");
}

// The holder's list shown for cash, then hidden for the bank: the form is
// back to its first shape, with no band left where the list was.
TEST_F(EcransDepensesTest, LeFormulaireSeResserreQuandLaCaisseDisparait)
{
    type();
    coffre(50000);
    EcranDepenses ecran(nullptr, base());
    ecran.resize(1280, 720);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    QSignalSpy dialogues(&ecran, &EcranDepenses::dialogueAffiche);
    ecran.ouvrirNouvelleDepense();
    ASSERT_TRUE(dialogues.wait(10000));
    DialogueAlerte* d = ecran.dialogueOuvert();
    // This label serves as a landmark: its vertical position reveals a gap left above it, which
    // the dialog's height alone would not locate.
    QLabel* categorie = nullptr;
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->text() == u"Catégorie *")
            categorie = l;
    ASSERT_TRUE(categorie);
    // Runs pending events first, because Qt applies layout changes later through posted events. It
    // then returns the dialog's height with the label's y in dialog coordinates, and the
    // comparison below covers both.
    const auto forme = [&] {
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return std::pair(d->height(), categorie->mapTo(d, QPoint(0, 0)).y());
    };
    const auto depart = forme();
    choisir(d->findChild<QComboBox*>("mode"), QStringLiteral("especes"));
    const auto especes = forme();
    EXPECT_GT(especes.first, depart.first);
    choisir(d->findChild<QComboBox*>("mode"), QStringLiteral("banque"));
    EXPECT_EQ(forme(), depart);
    capturer(d, "dialogue_depense_banque_apres_especes");
}

// On the first day the required lists are empty: each says what to create and where.
TEST_F(EcransDepensesTest, ListesVidesDisentOuCreer)
{
    EcranDepenses ecran(nullptr, base());
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    // The empty list is a state, not an error.
    auto* etat = ecran.findChild<QLabel*>("etat");
    ASSERT_TRUE(etat);
    EXPECT_EQ(etat->text(), "Aucune dépense.");
    EXPECT_EQ(etat->property("role").toString(), "secondaire");
    QSignalSpy dialogues(&ecran, &EcranDepenses::dialogueAffiche);
    ecran.ouvrirNouvelleDepense();
    ASSERT_TRUE(dialogues.wait(10000));
    DialogueAlerte* d = ecran.dialogueOuvert();
    choisir(d->findChild<QComboBox*>("mode"), QStringLiteral("especes"));
    auto* type = d->findChild<QComboBox*>("type");
    auto* caisse = d->findChild<QComboBox*>("caisse");
    // The hint is a placeholder and not an entry: the list counts zero items and its current text
    // is empty, so the hint cannot be taken for a choice.
    EXPECT_EQ(type->count(), 0);
    EXPECT_EQ(type->currentText(), QString());
    EXPECT_EQ(type->placeholderText(), "Aucun type de dépense");
    EXPECT_EQ(d->findChild<QLabel*>("typeVide")->text(), "Aucun type de dépense : créez-en un dans Dépenses → Types de dépense.");
    EXPECT_EQ(caisse->count(), 0);
    EXPECT_EQ(d->findChild<QLabel*>("caisseVide")->text(),
              "Aucun guichet ouvert ni coffre actif : voyez Trésorerie générale → Mon guichet ou Coffres.");
    // The date shows as the user reads it.
    EXPECT_EQ(d->findChild<QPushButton*>("date")->text(), "Date : " + QDate::currentDate().toString("dd/MM/yyyy"));
    capturer(d, "dialogue_depense_listes_vides");

    // The type made in place: the list then offers it, chosen, and the amount typed stays.
    d->findChild<QLineEdit*>("montant")->setText("2500");
    auto* nouveau = d->findChild<QPushButton*>("nouveauType");
    ASSERT_TRUE(nouveau);
    // Measured without the till list, as a dialog that fits its fields.
    choisir(d->findChild<QComboBox*>("mode"), QString());
    QTest::qWait(50);
    // Taken while the hint and its button are still visible, as both are hidden afterwards. With a
    // dialog of 500, a hint of 40 and a button of 30, the later height must be 430 at most;
    // vanished spacing may make it smaller still.
    const int hauteurAvant = d->height();
    const int indications = d->findChild<QLabel*>("typeVide")->height() + nouveau->height();
    cliquer(nouveau);
    auto* saisie = attendreDialogue<DialogueSaisie>("dialogueNouveauType");
    ASSERT_TRUE(saisie);
    QTest::keyClicks(premierChampSaisie(saisie), "Loyer du local");
    cliquer(saisie->boutonConfirmer());
    // The pointer dates from before the type was created, so the form must update its existing
    // list and not build another one.
    ASSERT_TRUE(attendre([&] { return type->count() == 1; }));
    EXPECT_EQ(type->currentText(), "Loyer du local");
    EXPECT_FALSE(d->findChild<QLabel*>("typeVide")->isVisible());
    EXPECT_FALSE(nouveau->isVisible());
    // No blank band where the hint and its button were.
    QTest::qWait(50);
    EXPECT_LE(d->height(), hauteurAvant - indications);
    // Back to cash while no safe or counter exists, which sets up the refusal checked further
    // down.
    choisir(d->findChild<QComboBox*>("mode"), QStringLiteral("especes"));
    EXPECT_EQ(d->findChild<QLineEdit*>("montant")->text(), "2500");
    EXPECT_TRUE(d->isVisible());
    // Refused for want of a paying holder: the form keeps the type made in place, the amount, and says why at the list.
    cliquer(boutonDe(d, "Enregistrer"));
    auto* formulaire = qobject_cast<DialogueSaisie*>(d);
    ASSERT_TRUE(formulaire);
    ASSERT_TRUE(attendre([&] { return !formulaire->refusAffiche().isEmpty(); }));
    EXPECT_EQ(formulaire->refusAffiche(), "Sélectionnez le coffre-fort ou le guichet depuis lequel cette dépense en espèces est payée.");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(type->count(), 1);
    EXPECT_EQ(type->currentText(), "Loyer du local");
    EXPECT_EQ(d->findChild<QLineEdit*>("montant")->text(), "2500");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM depenses"), "0");
    capturer(d, "dialogue_depense_refus_type_garde");
    cliquer(boutonDe(d, "Annuler"));
}

TEST_F(EcransDepensesTest, SuppressionConfirmee)
{
    depenses(type(), 3);
    EcranDepenses ecran(nullptr, base());
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    QSignalSpy dialogues(&ecran, &EcranDepenses::dialogueAffiche);
    cliquer(ecran.findChildren<QToolButton*>("supprimer").first());
    // No waiting here: the confirmation is expected to be open as soon as the click returns,
    // unlike the expense form.
    ASSERT_EQ(dialogues.size(), 1);
    cliquer(boutonDe(ecran.dialogueOuvert(), "Non"));
    QTest::qWait(200);
    EXPECT_EQ(texte("SELECT COUNT(*) FROM depenses"), "3");

    for (QCheckBox* c : ecran.findChildren<QCheckBox*>("selection").mid(0, 2))
        c->setChecked(true);
    ecran.supprimerSelection();
    EXPECT_EQ(ecran.dialogueOuvert()->titre()->text(), "Supprimer 2 dépense(s) ?");
    cliquer(boutonDe(ecran.dialogueOuvert(), "Supprimer"));
    // Both conditions matter. chargement() can still be false just after the click, before the
    // reload begins, so the new total is what proves the deletion was taken into account.
    ASSERT_TRUE(attendre([&] { return !ecran.chargement() && ecran.total() == 1; }));
    EXPECT_FALSE(ecran.boutonSuppressionSelection()->isVisible());

    // The service's own check refuses a user whose rights went meanwhile.
    connecterComme(8, {"depenses.view"});
    ecran.supprimerSelection();
    EXPECT_EQ(texte("SELECT COUNT(*) FROM depenses"), "1");
}

TEST_F(EcransDepensesTest, TypesDeDepense)
{
    depenses(type(QStringLiteral("Loyer")), 3);
    EcranTypesDepense ecran(nullptr, base());
    ecran.resize(800, 500);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    ASSERT_EQ(ecran.types().size(), 1);
    EXPECT_TRUE(textesVisibles(&ecran).contains("3 dépense(s)"));
    capturer(&ecran, "types_depense");

    // A blank label is refused at its field; the dialog keeps it.
    DialogueSaisie* d = ecran.ouvrirDialogue(std::nullopt);
    d->findChild<ChampSaisie*>("libelle")->definirTexte(QStringLiteral("   "));
    cliquer(d->boutonConfirmer());
    ASSERT_TRUE(attendreToast("« Libellé » est obligatoire."));
    // Looked up again by name after the refusal, so the test does not depend on the first dialog
    // object having survived it.
    d = attendreDialogue<DialogueSaisie>("dialogueTypeDepense");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<ChampSaisie*>("libelle")->texte(), "   ");
    d->findChild<ChampSaisie*>("libelle")->definirTexte(QStringLiteral("Électricité"));
    cliquer(d->boutonConfirmer());
    ASSERT_TRUE(attendre([&] { return ecran.types().size() == 2; }));

    // With depenses.categories alone the list still loads, but creating, changing and deleting
    // types are disabled.
    connecterComme(8, {"depenses.categories"});
    EcranTypesDepense lecteur(nullptr, base());
    lecteur.show();
    ASSERT_TRUE(attendre([&] { return !lecteur.chargement(); }));
    EXPECT_FALSE(lecteur.findChild<QPushButton*>("nouveau")->isEnabled());
    for (QToolButton* b : lecteur.findChildren<QToolButton*>())
        if (b->objectName() == "modifier" || b->objectName() == "supprimer") {
            EXPECT_FALSE(b->isEnabled());
        }
}

} // namespace
