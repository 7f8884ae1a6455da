/*
 * Drives the accounting screens as a user would, against the fixture's database, and checks what
 * they show, what they store and what they refuse. A screen counts its finished loads, so a test
 * reads that counter, acts, then waits for one more before looking at labels, toasts or tables.
 * Widgets are found by object name or visible text, which makes those names and texts part of what
 * is tested. Toasts and the interface language live in shared instances, so tests clear the toasts
 * before an action and put French back after changing the language. Rights are tested by signing
 * in again and opening a second screen.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/ecrans/ecran_clotures.h"
#include "accounting/ecrans/ecran_coherence.h"
#include "accounting/ecrans/ecran_comptes_comptables.h"
#include "accounting/ecrans/ecran_configuration_comptable.h"
#include "accounting/ecrans/ecran_ecritures.h"
#include "accounting/ecrans/ecran_exercices.h"
#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "accounting/ecrans/ecran_plan_comptable.h"
#include "accounting/ecrans/ecran_tableau_bord_comptable.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "kit/composants/style_application.h"
#include "kit/composants/dialogue_saisie.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Saved when CORVELLE_CAPTURES names a folder, to look at the screens.
void capturer(QWidget* w, const QString& nom)
{
    // Unset and empty give the same result here: no capture, so an ordinary run writes no file.
    const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    // Pending layout and paint events run first, otherwise the image could show the widget before
    // its last change.
    QApplication::processEvents();
    w->grab().save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

// Waits until the screen has finished at least n loads and returns false after 15 seconds. For a
// reload, read chargementsTermines() before the action and pass that value plus one; reading it
// afterwards could miss a load that has already ended.
bool attendre(const OngletParametres& o, int n = 1)
{
    return QTest::qWaitFor([&] { return o.chargementsTermines() >= n; }, 15000);
}

// Searches the whole tree under racine and returns null when no widget has both that type and that
// name. Some tests rely on the null to show that a button was not built; the calls that
// dereference the result need the widget to exist.
template <class T = QPushButton> T* parNom(QWidget* racine, const QString& nom)
{
    return racine->findChild<T*>(nom);
}

// Matches the whole text and returns the first hit in the widget tree, so with one button per row
// it acts on the first row that offers it. Null when there is none.
QPushButton* boutonTexte(QWidget* racine, const QString& texte)
{
    for (QPushButton* b : racine->findChildren<QPushButton*>())
        if (b->text() == texte)
            return b;
    return nullptr;
}

// Reads the rows on display through their title labels, so a paged list gives the titles of the
// current page and an empty list gives none.
QStringList titres(QWidget* racine)
{
    QStringList r;
    for (QLabel* l : racine->findChildren<QLabel*>(QStringLiteral("titreLigne")))
        r << l->text();
    return r;
}

// Collects the messages of one type from the shared toast manager, whichever screen raised them.
// Tests compare the whole list, so call toutFermer() before the action or older messages will
// break the equality.
QStringList toasts(TypeToast type)
{
    QStringList r;
    for (const GestionnaireToast::Apercu& a : GestionnaireToast::instance().toasts())
        if (a.type == type)
            r << a.message;
    return r;
}

// Waits up to 5 seconds for a visible dialog of type D under the screen, and returns null if none
// appears, which callers must assert before using it. Hidden dialogs are skipped because a closed
// one may still be a child of the screen. If several are visible, the last one found is returned.
template <class D = DialogueSaisie> D* dialogue(QWidget* ecran)
{
    D* d = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (D* x : ecran->findChildren<D*>())
                if (x->isVisible())
                    d = x;
            return d != nullptr;
        },
        5000);
    return d;
}

// Fixture for the tests that open real screens on the test database; it adds the application style
// and a common way to open a screen.
class EcransComptablesTest : public BaseComptableTest {
public:
    static void SetUpTestSuite()
    {
        // This static method hides the one in the base class, so the base set-up has to be called
        // explicitly.
        BaseComptableTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    // Opens a screen at a fixed size, waits for its first load and expects no read error; the
    // caller owns the result. It uses EXPECT because ASSERT macros need a function returning void.
    // A screen whose first load is meant to fail cannot be opened this way.
    template <class E> std::unique_ptr<E> ouvrir(const QString& capture = {})
    {
        auto e = std::make_unique<E>(base());
        e->resize(1100, 800);
        e->show();
        EXPECT_TRUE(attendre(*e));
        EXPECT_FALSE(e->erreur()) << e->erreur().value_or(QString()).toStdString();
        if (!capture.isEmpty())
            capturer(e.get(), capture);
        return e;
    }
};

TEST_F(EcransComptablesTest, PlanComptable)
{
    auto e = ouvrir<EcranPlanComptable>("plan_comptable");
    // The shipped chart, fixed-asset accounts included, on two pages.
    EXPECT_TRUE(titres(e.get()).contains(QStringLiteral("245000 — Matériel de transport")));
    EXPECT_TRUE(parNom(e.get(), "nouveauCompte")->isEnabled());
    // 59 accounts on two pages imply between 30 and 58 per page, so adding or removing a shipped
    // account changes this text.
    EXPECT_EQ(parNom<QLabel>(e.get(), "piedPagination")->text(), QStringLiteral("59 compte(s)  •  page 1/2"));
    EXPECT_TRUE(parNom<QToolButton>(e.get(), "pageSuivante")->isEnabled());
    // A search with no match: 0 accounts, page 1/1.
    auto* recherche = parNom<QLineEdit>(e.get(), "recherche");
    recherche->setText("zz_rien");
    // Read just before the key press, so that the wait below ends on the load started by Return.
    const int n = e->chargementsTermines();
    QTest::keyClick(recherche, Qt::Key_Return);
    ASSERT_TRUE(attendre(*e, n + 1));
    EXPECT_EQ(parNom<QLabel>(e.get(), "piedPagination")->text(), QStringLiteral("0 compte(s)  •  page 1/1"));
    connecterAvec({"plan-comptable.view"});
    auto lecteur = ouvrir<EcranPlanComptable>();
    EXPECT_FALSE(parNom(lecteur.get(), "nouveauCompte")->isEnabled());
    // Row actions are recognised by their tooltips, as every row repeats them; other tool buttons,
    // such as the paging ones, are left out of the check.
    for (QToolButton* b : lecteur->findChildren<QToolButton*>())
        if (b->toolTip() == "Modifier" || b->toolTip() == "Désactiver" || b->toolTip() == "Supprimer") {
            EXPECT_FALSE(b->isEnabled()) << b->toolTip().toStdString();
        }
}

TEST_F(EcransComptablesTest, EcrituresRefuseUnePieceDesequilibree)
{
    auto e = ouvrir<EcranEcritures>();
    // The word appears twice because the label's prefix is followed by the year's own name, as in
    // "Exercice : Exercice 2026".
    EXPECT_EQ(parNom<QLabel>(e.get(), "exercice")->text(), "Exercice : Exercice " + QString::number(annee()));
    EXPECT_TRUE(titres(e.get()).isEmpty());
    parNom(e.get(), "operationDiverse")->click();
    DialogueSaisie* d = dialogue(e.get());
    ASSERT_TRUE(d);
    // This button opens the dialog with journal OD already chosen, while the simple entry further
    // down has to select it.
    EXPECT_EQ(d->findChild<ChoixSaisie*>("journalSaisie")->liste()->currentData().toString(), "OD");
    d->findChildren<ChampSaisie*>().first()->definirTexte("Régularisation");
    // The two lists run in parallel: index 0 is the first line's account and amount, index 1 the
    // second's. No side is set here; the expected message reads 100 as debit and 90 as credit, so
    // the lines start on those sides.
    QList<QComboBox*> comptes = d->findChildren<QComboBox*>("compteLigne");
    QList<QLineEdit*> montants = d->findChildren<QLineEdit*>("montantLigne");
    ASSERT_EQ(comptes.size(), 2);
    for (QToolButton* r : d->findChildren<QToolButton*>("retirerLigne"))
        EXPECT_FALSE(r->isEnabled()) << "two lines cannot lose one";
    // Accounts are selected by the number stored as item data, not by the displayed text. findData
    // gives -1 for an unknown number, which would leave the line without an account.
    comptes.at(0)->setCurrentIndex(comptes.at(0)->findData("530000"));
    comptes.at(1)->setCurrentIndex(comptes.at(1)->findData("701000"));
    montants.at(0)->setText("100");
    montants.at(1)->setText("90");
    capturer(d, "ecritures_saisie");
    GestionnaireToast::instance().toutFermer();
    const int n = e->chargementsTermines();
    d->boutonConfirmer()->click();
    // A refused save also advances the load counter, so the same wait serves success and failure.
    ASSERT_TRUE(attendre(*e, n + 1));
    EXPECT_EQ(toasts(TypeToast::erreur), QStringList{"Pièce déséquilibrée : débit 100,00 ≠ crédit 90,00."});
    // The toast alone would not show that nothing was written; the table must hold neither of the
    // two lines.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables"), "0");
    // A balanced two-account entry goes through and is listed.
    parNom(e.get(), "nouvelleEcriture")->click();
    d = dialogue(e.get());
    ASSERT_TRUE(d);
    auto* journal = d->findChild<ChoixSaisie*>("journalSaisie")->liste();
    journal->setCurrentIndex(journal->findData("OD"));
    // The fields are taken in child order: the first receives the label and the second the amount.
    // Adding a field ahead of them would shift these indexes.
    d->findChildren<ChampSaisie*>().at(0)->definirTexte("Apport");
    d->findChildren<ChampSaisie*>().at(1)->definirTexte("250");
    parNom<QComboBox>(d, "compteDebit")->setCurrentIndex(parNom<QComboBox>(d, "compteDebit")->findData("530000"));
    parNom<QComboBox>(d, "compteCredit")->setCurrentIndex(parNom<QComboBox>(d, "compteCredit")->findData("101000"));
    GestionnaireToast::instance().toutFermer();
    const int m = e->chargementsTermines();
    d->boutonConfirmer()->click();
    ASSERT_TRUE(attendre(*e, m + 1));
    // The number is 0001, for example OD-2026-0001, so the refused entry above did not use one up.
    EXPECT_EQ(toasts(TypeToast::succes), QStringList{"Pièce OD-" + QString::number(annee()) + "-0001 enregistrée."});
    // One entry in the simple dialog gives two rows, matching its debit and credit accounts.
    EXPECT_EQ(titres(e.get()).size(), 2);
    capturer(e.get(), "ecritures");
    connecterAvec({"ecritures.view"});
    auto lecteur = ouvrir<EcranEcritures>();
    EXPECT_FALSE(parNom(lecteur.get(), "nouvelleEcriture")->isEnabled());
    EXPECT_FALSE(parNom(lecteur.get(), "operationDiverse")->isEnabled());
}

TEST_F(EcransComptablesTest, Exercices)
{
    // Adds last year beside the fixture's current one, so the list holds two rows and the order
    // can be checked: the current year comes first although it was not the last created.
    creerExercice(annee() - 1, true);
    auto e = ouvrir<EcranExercices>("exercices");
    const QStringList t = titres(e.get());
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.first(), "Exercice " + QString::number(annee()) + "  (courant)");
    EXPECT_TRUE(parNom(e.get(), "reinitialiserCourant"));
    EXPECT_TRUE(boutonTexte(e.get(), "Réactiver")->isEnabled());
    EXPECT_FALSE(boutonTexte(e.get(), "Définir courant")) << "the current year has no such button";
    connecterAvec({"comptabilite.view"});
    auto lecteur = ouvrir<EcranExercices>();
    // For a reader this button is not built at all, whereas the two checked next exist but are
    // disabled.
    EXPECT_FALSE(parNom(lecteur.get(), "reinitialiserCourant"));
    EXPECT_FALSE(parNom(lecteur.get(), "nouvelExercice")->isEnabled());
    EXPECT_FALSE(boutonTexte(lecteur.get(), "Réactiver")->isEnabled());
}

// "Nouvel exercice" proposes the year of today until one covers today.
TEST(AnneeProposee, AnneeDuJourTantQuAucuneNeLaCouvre)
{
    // Sets only the two dates, as ISO text; every other field keeps its default.
    auto exercice = [](const char* debut, const char* fin) {
        ExerciceComptable e;
        e.dateDebut = QString::fromLatin1(debut);
        e.dateFin = QString::fromLatin1(fin);
        return e;
    };
    // A fixed day keeps the expected years independent of the clock.
    const QDate jour(2026, 12, 27);
    struct Cas {
        const char* nom;
        QList<ExerciceComptable> exercices;
        int attendu;
    };
    // A year covering 27 December 2026 gives 2027, even the shifted one that runs to June 2027.
    // One ending on the 26th misses the day by one, so 2026 is still proposed.
    const Cas cas[] = {
        {"aucun", {}, 2026},
        {"année passée seulement", {exercice("2025-01-01", "2025-12-31")}, 2026},
        {"couvre le jour", {exercice("2026-01-01", "2026-12-31")}, 2027},
        {"décalé couvrant le jour", {exercice("2026-07-01", "2027-06-30")}, 2027},
        {"finit la veille", {exercice("2026-01-01", "2026-12-26")}, 2026},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(anneeProposee(c.exercices, jour), c.attendu) << c.nom;
}

// A fiscal year's default name reads in the interface language; a name the user gave stays as stored.
TEST(LibelleExercice, NomParDefautDansLaLangueDeLInterface)
{
    struct Cas {
        const char* stocke;
        const char* francais;
        const char* anglais;
    };
    // Only a name made wholly of "Exercice" and a four-digit year, or two joined by a hyphen, is
    // translated. A suffix, a prefix or a two-digit year marks a user's name, and an empty name
    // stays empty.
    const Cas cas[] = {
        {"Exercice 2026", "Exercice 2026", "Fiscal year 2026"},
        {"Exercice 2026-2027", "Exercice 2026-2027", "Fiscal year 2026-2027"},
        {"Exercice 2026 bis", "Exercice 2026 bis", "Exercice 2026 bis"},
        {"Exercice 26", "Exercice 26", "Exercice 26"},
        {"Budget Exercice 2026", "Budget Exercice 2026", "Budget Exercice 2026"},
        {"", "", ""},
    };
    for (const char* langue : {"fr", "en"}) {
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        for (const Cas& c : cas)
            EXPECT_EQ(libelleExercice(QString::fromUtf8(c.stocke)), QString::fromUtf8(*langue == 'f' ? c.francais : c.anglais))
                << langue << " " << c.stocke;
    }
    // The language instance is shared by the whole process and other tests compare French texts,
    // so it must be put back.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

// A failed posting names the screen that mends it, with one period.
TEST(AvertissementComptable, NommeLEcranQuiCorrige)
{
    struct Cas {
        const char* erreur;
        const char* attendu;
    };
    // The first two errors end with a period and the third does not, yet each result has one
    // before "Corrigez-le". Errors about the fiscal year lead to Exercices, and the missing
    // account to Comptes comptables.
    const Cas cas[] = {
        {"Aucun exercice comptable ne couvre la date du jour.",
         "Vente validée, mais la comptabilisation a échoué : Aucun exercice comptable ne couvre la date du jour. Corrigez-le dans "
         "Comptabilité → Exercices, puis cliquez sur « Recomptabiliser »."},
        {"L'exercice comptable de la période est clôturé.",
         "Vente validée, mais la comptabilisation a échoué : L'exercice comptable de la période est clôturé. Corrigez-le dans "
         "Comptabilité → Exercices, puis cliquez sur « Recomptabiliser »."},
        {"Compte de vente manquant",
         "Vente validée, mais la comptabilisation a échoué : Compte de vente manquant. Corrigez-le dans Comptabilité → Comptes "
         "comptables, puis cliquez sur « Recomptabiliser »."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(avertissementComptable(QString::fromUtf8(c.erreur)), QString::fromUtf8(c.attendu));
}

TEST_F(EcransComptablesTest, Clotures)
{
    auto e = ouvrir<EcranClotures>("clotures");
    // One row per month of the fiscal year.
    EXPECT_EQ(titres(e.get()).size(), 12);
    EXPECT_TRUE(parNom(e.get(), "cloturerExercice")->isEnabled());
    boutonTexte(e.get(), "Clôturer")->click();
    // Closing asks for confirmation in an alert, not an input dialog, hence the explicit type.
    // Nothing is awaited until "Confirmer" is clicked.
    DialogueAlerte* d = dialogue<DialogueAlerte>(e.get());
    ASSERT_TRUE(d);
    const int n = e->chargementsTermines();
    boutonTexte(d, "Confirmer")->click();
    ASSERT_TRUE(attendre(*e, n + 1));
    EXPECT_EQ(texte("SELECT COUNT(*) FROM clotures_mensuelles WHERE is_cloture = 1"), "1");
    // With these two rights a closed month can be reopened, but neither a month nor the year can
    // be closed. The month closed above is what provides the "Débloquer" button.
    connecterAvec({"clotures.view", "clotures.edit"});
    auto editeur = ouvrir<EcranClotures>();
    EXPECT_FALSE(parNom(editeur.get(), "cloturerExercice")->isEnabled());
    EXPECT_TRUE(boutonTexte(editeur.get(), "Débloquer")->isEnabled());
    EXPECT_FALSE(boutonTexte(editeur.get(), "Clôturer")->isEnabled());
    // Without any fiscal year the screen must still open without a read error and show some text,
    // but not build the button that closes the year.
    base().executer("DELETE FROM exercices_comptables");
    auto sans = ouvrir<EcranClotures>();
    EXPECT_TRUE(sans->findChildren<QLabel*>().size() >= 1);
    EXPECT_FALSE(parNom(sans.get(), "cloturerExercice"));
}

TEST_F(EcransComptablesTest, Coherence)
{
    auto e = ouvrir<EcranCoherence>();
    EXPECT_TRUE(e->anomalies().isEmpty());
    // Written straight to the table, because entry through the screen refuses an unbalanced piece.
    // The lone debit of 100 has no matching credit and must give exactly one anomaly.
    base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, montant, "
                    "exercice_id) SELECT 1, 'N9', CURDATE(), id, 'debit', 100, :e FROM plans_comptables WHERE numero_compte = "
                    "'530000'",
                    {{"e", idExercice}});
    const int n = e->chargementsTermines();
    parNom(e.get(), "relancerControle")->click();
    ASSERT_TRUE(attendre(*e, n + 1));
    ASSERT_EQ(e->anomalies().size(), 1);
    capturer(e.get(), "coherence");
    // The check reads the whole ledger: the accounting page's right.
    connecterAvec({"ecritures.view"});
    // The refusal is reported by erreurControle() and not erreur(), which is why ouvrir() still
    // succeeds. An empty anomaly list alone would look like a sound ledger, so the message is
    // checked too.
    auto sansDroit = ouvrir<EcranCoherence>();
    EXPECT_TRUE(sansDroit->anomalies().isEmpty());
    EXPECT_EQ(sansDroit->erreurControle(), "Contrôle impossible : " + refusDroit);
}

TEST_F(EcransComptablesTest, ComptesComptables)
{
    // Points a role at an account that is not ready, which accounts for the single one counted in
    // the status below.
    definirParametre("compte_capital", "101100");
    const qint64 v = insererVente("Espece", 1180);
    // The marker at the start of the comment is what makes the sale appear as failed and gives the
    // page its "Recomptabiliser" button.
    base().executer("UPDATE ventes SET commentaire = '[COMPTA_ERREUR] Compte non trouvé : 701000' WHERE id = :i", {{"i", v}});
    auto e = ouvrir<EcranComptesComptables>("comptes_comptables");
    EXPECT_EQ(parNom<QLabel>(e.get(), "statutComptes")->text(), "1 compte(s) à créer ou corriger") << "compte_capital";
    GestionnaireToast::instance().toutFermer();
    int n = e->chargementsTermines();
    boutonTexte(e.get(), "Recomptabiliser")->click();
    ASSERT_TRUE(attendre(*e, n + 1));
    EXPECT_EQ(toasts(TypeToast::succes), QStringList{"Vente T42 comptabilisée."});
    // The assignment dialog in existing mode without a choice.
    boutonTexte(e.get(), "Créer / affecter")->click();
    DialogueSaisie* d = dialogue(e.get());
    ASSERT_TRUE(d);
    d->findChild<QRadioButton*>("modeExistant")->setChecked(true);
    // Index -1 clears any preselected account, so confirming must report the missing choice.
    d->findChild<ChoixSaisie*>()->liste()->setCurrentIndex(-1);
    GestionnaireToast::instance().toutFermer();
    n = e->chargementsTermines();
    d->boutonConfirmer()->click();
    ASSERT_TRUE(attendre(*e, n + 1));
    EXPECT_EQ(toasts(TypeToast::erreur), QStringList{"Choisissez un compte."});
    // The counter is read again before each action; keeping the old value would let the wait
    // return at once on a load already counted.
    n = e->chargementsTermines();
    parNom(e.get(), "creerManquants")->click();
    ASSERT_TRUE(attendre(*e, n + 1));
    EXPECT_EQ(parNom<QLabel>(e.get(), "statutComptes")->text(), "Tous les comptes sont prêts.");
    // Without the right the page still reads, and its actions are refused.
    definirParametre("compte_capital", "101200");
    connecterAvec({"comptabilite.view"});
    auto lecteur = ouvrir<EcranComptesComptables>();
    GestionnaireToast::instance().toutFermer();
    n = lecteur->chargementsTermines();
    // click() does nothing on a disabled button, so the extra load and the error toast also show
    // that the button stays enabled and the refusal comes from the action.
    parNom(lecteur.get(), "creerManquants")->click();
    ASSERT_TRUE(attendre(*lecteur, n + 1));
    EXPECT_EQ(toasts(TypeToast::erreur), QStringList{refusDroit});
}

TEST_F(EcransComptablesTest, Configuration)
{
    auto e = ouvrir<EcranConfigurationComptable>("configuration");
    auto* taux = e->findChild<ChampSaisie*>("tva_taux_defaut");
    ASSERT_TRUE(taux);
    // Typed with a decimal comma but expected in the table as 18.5, since the stored value does
    // not follow the interface's format.
    taux->definirTexte("18,5");
    GestionnaireToast::instance().toutFermer();
    const int n = e->chargementsTermines();
    parNom(e.get(), "enregistrer")->click();
    ASSERT_TRUE(attendre(*e, n + 1));
    // Only the changed setting is counted, although the page saves them all with one button.
    EXPECT_EQ(toasts(TypeToast::succes), QStringList{"1 paramètre(s) modifié(s)."});
    EXPECT_EQ(texte("SELECT valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut'"), "18.5");
    connecterAvec({"comptabilite.view"});
    auto lecteur = ouvrir<EcranConfigurationComptable>();
    GestionnaireToast::instance().toutFermer();
    const int m = lecteur->chargementsTermines();
    parNom(lecteur.get(), "enregistrer")->click();
    ASSERT_TRUE(attendre(*lecteur, m + 1));
    EXPECT_EQ(toasts(TypeToast::erreur), QStringList{refusDroit});
}

// The settings are named by their labels and their sections by theirs, never by the stored keys, in either language.
TEST_F(EcransComptablesTest, ConfigurationNommeeSansCles)
{
    struct Cas {
        const char* langue;
        const char* taux;
        const char* auto_vente;
        const char* section;
    };
    for (const Cas& c : {Cas{"fr", "Taux de TVA par défaut", "Comptabilisation automatique des ventes", "Automatisation"},
                         Cas{"en", "Default VAT rate", "Automatic posting of sales", "Automation"}}) {
        SCOPED_TRACE(c.langue);
        // Set before the screen is opened, so that its labels are built in this language.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        auto e = ouvrir<EcranConfigurationComptable>(QStringLiteral("configuration_%1").arg(QString::fromLatin1(c.langue)));
        EXPECT_EQ(e->findChild<ChampSaisie*>("tva_taux_defaut")->libelle(), QString::fromUtf8(c.taux));
        EXPECT_EQ(e->findChild<QCheckBox*>("compta_auto_vente")->text(), QString::fromUtf8(c.auto_vente));
        QStringList titres, textes;
        // Section titles are separated from the other labels so that a section name found
        // elsewhere on the page does not satisfy the check.
        for (const QLabel* l : e->findChildren<QLabel*>()) {
            (l->objectName() == u"titreCategorie" ? titres : textes) << l->text();
        }
        EXPECT_TRUE(titres.contains(QString::fromUtf8(c.section))) << titres.join(u'|').toStdString();
        // Stored keys such as tva_taux_defaut contain underscores and the displayed wording does
        // not, so an underscore reveals a key shown in place of its label.
        for (const QString& t : titres + textes)
            EXPECT_FALSE(t.contains(u'_')) << t.toStdString();
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

TEST_F(EcransComptablesTest, TableauDeBord)
{
    // Sales of 800 against validated deliveries of 700 leave 100, and 100 / 800 gives the margin
    // of 12.5 % expected below.
    inserer("INSERT INTO ventes (totalVente, statut, dateValidation) VALUES (800, 'valide', NOW())");
    inserer("INSERT INTO bonlivraisons (statut, dateValidation, montantTTC) VALUES ('valide', NOW(), 700)");
    auto e = ouvrir<EcranTableauBordComptable>("tableau_de_bord");
    EXPECT_DOUBLE_EQ(e->donnees().indicateurs.marge, 12.5);
    // Rates with the interface's decimal mark.
    QStringList textes;
    for (QLabel* l : e->findChildren<QLabel*>())
        textes << l->text();
    EXPECT_TRUE(textes.contains("Marge 12,5 %")) << textes.join(u'|').toStdString();
    const QString produits = e->findChild<QLabel*>("produits")->text();
    // Only the ending is checked, a rate in brackets with one decimal after a comma, such as
    // "(12,5 %)"; the amount before it is free.
    EXPECT_TRUE(produits.contains(QRegularExpression(R"(\(\d+,\d %\)$)"))) << produits.toStdString();
    const QString an = QString::number(annee());
    EXPECT_EQ(e->findChild<QLabel*>("titreTableauBord")->text(), "Exercice " + an + " — du 01/01/" + an + " au 31/12/" + an);
    const TableauExport t = exporterTableauBordComptable(e->donnees());
    EXPECT_EQ(t.lignes.size(), 11);
    base().executer("DELETE FROM exercices_comptables");
    auto sans = ouvrir<EcranTableauBordComptable>();
    EXPECT_EQ(sans->findChild<QLabel*>("titreTableauBord")->text(), "Aucun exercice comptable ne couvre la date du jour");
    const TableauExport vide = exporterTableauBordComptable(sans->donnees());
    EXPECT_TRUE(vide.sousTitre.isEmpty());
    // With no fiscal year the export keeps its row layout, and the value in the second column of
    // each row must be zero.
    for (const QVariantList& l : vide.lignes)
        EXPECT_DOUBLE_EQ(l.at(1).toDouble(), 0.0);
    connecterAvec({"ecritures.view"});
    // Built by hand because ouvrir() expects no read error, and here the first load is refused.
    // The data must then stay without a label, so nothing of the accounts is shown.
    auto aucun = std::make_unique<EcranTableauBordComptable>(base());
    aucun->show();
    ASSERT_TRUE(attendre(*aucun));
    EXPECT_EQ(aucun->erreur(), "Lecture impossible : " + refusDroit);
    EXPECT_FALSE(aucun->donnees().libelle);
}

} // namespace
