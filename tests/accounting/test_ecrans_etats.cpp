/*
 * Opens three accounting screens (VAT returns, fixed assets, financial statement models) against
 * the test database and checks them through their child widgets, found by object name. A test logs
 * in with a set of rights, prepares rows by service or SQL, then opens the screen, which waits for
 * a first load to finish before handing it over. Dialogs and toasts appear through the event loop,
 * so the tests poll for them instead of reading straight after a click. The toast manager is a
 * single shared instance, emptied before each test. Logging in again with fewer rights and opening
 * a second screen checks what a reader may do.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/ecrans/ecran_declarations_tva.h"
#include "accounting/ecrans/ecran_immobilisations.h"
#include "accounting/ecrans/ecran_modeles_etats_financiers.h"
#include "accounting/services/service_declarations_tva.h"
#include "core/valeurs/contexte_devises.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "kit/composants/style_application.h"
#include "kit/composants/dialogue_saisie.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Saves an image of the widget only when the environment variable names a folder, so a normal run
// writes nothing to disk. The folder is created on demand and the name gets a .png ending.
void capturer(QWidget* w, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    // Pending layout and paint events must run first, or the grab could show the widget before its
    // latest change.
    QApplication::processEvents();
    w->grab().save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

// Waits up to 15 seconds for the screen's count of finished loads to reach n. The wait keeps the
// event loop running, so queued results can still arrive; false means the time ran out.
bool attendre(const OngletParametres& o, int n = 1)
{
    return QTest::qWaitFor([&] { return o.chargementsTermines() >= n; }, 15000);
}

template <class T = QPushButton> T* parNom(QWidget* racine, const QString& nom) { return racine->findChild<T*>(nom); }

// Polls for up to 5 seconds and returns nullptr if no dialog of that name becomes visible, so
// callers assert on the result before using it. Hidden dialogs of the same name are skipped,
// because a closed one may still be a child of the screen; if several are visible, the last one
// found wins.
DialogueSaisie* dialogueVisible(QWidget* ecran, const QString& nom)
{
    DialogueSaisie* d = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (DialogueSaisie* x : ecran->findChildren<DialogueSaisie*>(nom))
                if (x->isVisible())
                    d = x;
            return d != nullptr;
        },
        5000);
    return d;
}

// Keeps just the error toasts, in the order the manager lists them, so that a success or warning
// message does not count as a refusal.
QStringList toastsErreur()
{
    QStringList r;
    for (const GestionnaireToast::Apercu& a : GestionnaireToast::instance().toasts())
        if (a.type == TypeToast::erreur)
            r << a.message;
    return r;
}

class EcransEtatsTest : public BaseComptableTest {
public:
    static void SetUpTestSuite()
    {
        BaseComptableTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    // Emptying the returns table makes the counts in the tests absolute (2, then 3). Closing the
    // toasts keeps a message of an earlier test from satisfying a wait in this one.
    void SetUp() override
    {
        BaseComptableTest::SetUp();
        base().executer("DELETE FROM declarations_tva");
        GestionnaireToast::instance().toutFermer();
    }
    // Shows the screen at a fixed size and returns it once its first load is done. A load that
    // times out is recorded as a failure, yet the screen is still returned, so the caller's checks
    // run on whatever it shows.
    template <class E> std::unique_ptr<E> ouvrir(const QString& capture = {})
    {
        auto e = std::make_unique<E>(base());
        e->resize(1100, 760);
        e->show();
        EXPECT_TRUE(attendre(*e));
        if (!capture.isEmpty())
            capturer(e.get(), capture);
        return e;
    }
};

TEST_F(EcransEtatsTest, DeclarationsTva)
{
    connecterAvec({"tva.view", "tva.create", "tva.edit"});
    ServiceDeclarationsTva s(base());
    const QString n = s.creerBrouillon("100", "30", "", "2026-01-01", "2026-01-31", "Janvier");
    s.creerBrouillon("50", "10", "", "2026-02-01", "2026-02-28", "");
    // The highest id is the February draft, the last one created. Declaring it before the screen
    // opens puts one draft and one declared return in the list.
    s.declarer(lireEntier(texte("SELECT MAX(id) FROM declarations_tva")));
    auto e = ouvrir<EcranDeclarationsTva>("tva");
    EXPECT_FALSE(e->erreur());
    EXPECT_TRUE(parNom(e.get(), "nouvelleDeclaration")->isEnabled());
    EXPECT_TRUE(parNom(e.get(), "declarer")->isEnabled());
    EXPECT_TRUE(parNom(e.get(), "marquerPayee")->isEnabled());
    EXPECT_EQ(parNom<QLabel>(e.get(), "piedPagination")->text(), "2 déclaration(s)  •  page 1/1");
    // Periods as the interface writes days, in the list and in the new return's form.
    bool periodeLue = false;
    for (const QLabel* l : e->findChildren<QLabel*>())
        periodeLue = periodeLue || l->text().contains(QStringLiteral("01/01/2026 → 31/01/2026"));
    EXPECT_TRUE(periodeLue);

    // A new return computes its period's VAT; a refused form comes back as typed.
    insererVente("Especes", 118, 100, 18, aujourdhui());
    parNom(e.get(), "nouvelleDeclaration")->click();
    DialogueSaisie* d = dialogueVisible(e.get(), "dialogueNouvelleTva");
    ASSERT_TRUE(d);
    const QString periode = parNom<QPushButton>(d, "periode")->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Période : \\d\\d/\\d\\d/\\d{4} → \\d\\d/\\d\\d/\\d{4}$")).match(periode).hasMatch())
        << periode.toStdString();
    parNom(d, "calculerPeriode")->click();
    auto* collectee = d->findChild<ChampSaisie*>("tvaCollectee");
    ASSERT_TRUE(QTest::qWaitFor([&] { return collectee->texte() == "18"; }, 5000)) << collectee->texte().toStdString();
    capturer(d, "tva_nouvelle");
    collectee->definirTexte("douze");
    d->boutonConfirmer()->click();
    // Refused where it was typed: the form stays open with its values and the message.
    const auto refusAffiche = [&] {
        DialogueSaisie* r = dialogueVisible(e.get(), "dialogueNouvelleTva");
        return r && (!r->refusAffiche().isEmpty() || !toastsErreur().isEmpty());
    };
    ASSERT_TRUE(QTest::qWaitFor(refusAffiche, 5000));
    DialogueSaisie* repris = dialogueVisible(e.get(), "dialogueNouvelleTva");
    ASSERT_TRUE(repris);
    EXPECT_EQ(repris->findChild<ChampSaisie*>("tvaCollectee")->texte(), "douze");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM declarations_tva"), "2");
    // Saved below the ledger's VAT: the message says so, and where the difference stays.
    base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, montant, "
                    "exercice_id) SELECT 1, 'VE-T', CURDATE(), id, 'credit', 18, :e FROM plans_comptables WHERE numero_compte = '445710'",
                    {{"e", idExercice}});
    // The ledger now holds a credit of 18 on 445710 while the form declares 12. The return is
    // still saved, which the count of 3 below confirms, and the gap of 6 only produces a message.
    repris->findChild<ChampSaisie*>("tvaCollectee")->definirTexte("12");
    repris->boutonConfirmer()->click();
    // Gives an empty string while no toast mentions the difference, which is what the wait below
    // tests for.
    const auto messageEcart = [] {
        for (const GestionnaireToast::Apercu& a : GestionnaireToast::instance().toasts())
            if (a.message.contains(QStringLiteral("diffère de celle du grand livre")))
                return a.message;
        return QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messageEcart().isEmpty(); }, 5000));
    EXPECT_TRUE(messageEcart().endsWith(QStringLiteral("reste au compte 444000."))) << messageEcart().toStdString();
    EXPECT_EQ(texte("SELECT COUNT(*) FROM declarations_tva"), "3");

    // The rights change before a second screen is built, so the new screen is the one that must
    // show its buttons disabled.
    connecterAvec({"tva.view"});
    auto lecteur = ouvrir<EcranDeclarationsTva>();
    EXPECT_FALSE(parNom(lecteur.get(), "nouvelleDeclaration")->isEnabled());
    EXPECT_FALSE(parNom(lecteur.get(), "declarer")->isEnabled());
    EXPECT_FALSE(parNom(lecteur.get(), "marquerPayee")->isEnabled());
    Q_UNUSED(n);
}

TEST_F(EcransEtatsTest, Immobilisations)
{
    connecterAvec({"immobilisations.view", "immobilisations.create", "immobilisations.edit", "immobilisations.ceder",
                   "immobilisations.delete"});
    auto vide = ouvrir<EcranImmobilisations>();
    // An empty list still counts as one page, hence 1/1 and not 1/0.
    EXPECT_EQ(parNom<QLabel>(vide.get(), "piedPagination")->text(), "0 immobilisation(s)  •  page 1/1");
    EXPECT_FALSE(parNom<QToolButton>(vide.get(), "pageSuivante")->isEnabled());
    const QString compte = texte("SELECT id FROM plans_comptables WHERE numero_compte = '601000'");
    base().executer("INSERT INTO immobilisations (reference, designation, plan_comptable_id, date_acquisition, valeur_origine, "
                    "valeur_residuelle, duree_amortissement, statut) VALUES ('V1', 'Véhicule', :c, '2024-01-15', 1200, 0, 5, "
                    "'en_service')",
                    {{"c", compte}});
    auto e = ouvrir<EcranImmobilisations>("immobilisations");
    for (const char* nom : {"comptabiliserTout", "nouvelleImmobilisation"})
        EXPECT_TRUE(parNom(e.get(), nom)->isEnabled()) << nom;
    // These buttons are QToolButton, so the type must be given: the helper looks for a QPushButton
    // by default and would return null here.
    for (const char* nom : {"dotation", "ceder", "modifier", "supprimer"})
        EXPECT_TRUE(parNom<QToolButton>(e.get(), nom)->isEnabled()) << nom;
    // The row reads the acquisition day as the interface writes it.
    QStringList lignes;
    for (QLabel* l : e->findChildren<QLabel*>())
        lignes << l->text();
    EXPECT_TRUE(lignes.join(u'\n').contains("acquise le 15/01/2024  •  origine ")) << lignes.join(u'\n').toStdString();

    // The disposal dialog shows the gain or loss as the price is typed.
    parNom<QToolButton>(e.get(), "ceder")->click();
    DialogueSaisie* d = dialogueVisible(e.get(), "dialogueCession");
    ASSERT_TRUE(d);
    // 1200 over 5 years is 240 a year, so one year after the purchase of 15/01/2024 leaves 960.
    parNom<QDateEdit>(d, "dateCession")->setDate(QDate(2025, 1, 15)); // 12 months: VNC 960
    auto* prix = d->findChild<ChampSaisie*>("prixCession");
    // The decimal comma is accepted: 1000.50 less 960 gives a gain of 40.50. The label is read
    // right after the text is set, without a wait, so it has to be updated within that call.
    prix->ligne()->setText("1000,50");
    EXPECT_EQ(parNom<QLabel>(d, "resultatCession")->text(), "Plus-value : " + formaterMontant(40.5));
    // 900 less 960 is -60; the label carries the sign in its wording and shows the amount as
    // positive.
    prix->ligne()->setText("900");
    EXPECT_EQ(parNom<QLabel>(d, "resultatCession")->text(), "Moins-value : " + formaterMontant(60));
    // Text that is not a number counts as a price of 0, so the loss is the whole 960.
    prix->ligne()->setText("n'importe");
    EXPECT_EQ(parNom<QLabel>(d, "resultatCession")->text(), "Moins-value : " + formaterMontant(960));
    capturer(d, "immobilisation_cession");
    d->reject();

    connecterAvec({"immobilisations.view"});
    auto lecteur = ouvrir<EcranImmobilisations>();
    for (const char* nom : {"comptabiliserTout", "nouvelleImmobilisation"})
        EXPECT_FALSE(parNom(lecteur.get(), nom)->isEnabled()) << nom;
    for (const char* nom : {"dotation", "ceder", "modifier", "supprimer"})
        EXPECT_FALSE(parNom<QToolButton>(lecteur.get(), nom)->isEnabled()) << nom;
}

TEST_F(EcransEtatsTest, ModelesEtGroupes)
{
    connecterAvec({"etats-financiers.parametrage"});
    auto e = ouvrir<EcranModelesEtatsFinanciers>("modeles_etats");
    ASSERT_FALSE(e->erreur()) << e->erreur()->toStdString();
    // Stops the test here if no model was chosen, because the next line dereferences the optional.
    ASSERT_TRUE(e->modeleChoisi());
    EXPECT_EQ(e->modeleChoisi()->code, "syscohada_normal");
    QStringList groupes;
    // A group's text ends with a part in brackets, cut off at " (" so that only the label is
    // compared.
    for (QToolButton* g : e->findChildren<QToolButton*>("groupe"))
        groupes << g->text().section(" (", 0, 0);
    // The size must be certain before going on, as the third group is clicked by index below.
    ASSERT_EQ(groupes.size(), 6);
    EXPECT_TRUE(groupes.first().startsWith("note n°"));
    // The stored section codes are shown through their labels.
    EXPECT_EQ(groupes.mid(1), (QStringList{"Bilan — actif", "Bilan — passif", "Compte de résultat — charges",
                                           "Compte de résultat — produits", "Tableau des flux de trésorerie"}));
    EXPECT_FALSE(parNom<QWidget>(e.get(), "avisOrphelins"));
    e->findChildren<QToolButton*>("groupe").at(2)->click(); // bilan_passif, collapsed at first
    capturer(e.get(), "modeles_etats_groupe");
    EXPECT_TRUE(parNom(e.get(), "nouvelleRubrique")->isEnabled());

    // A refused model comes back with what was typed.
    parNom(e.get(), "nouveauModele")->click();
    DialogueSaisie* d = dialogueVisible(e.get(), "dialogueModele");
    ASSERT_TRUE(d);
    d->findChild<ChampSaisie*>("code")->definirTexte("code avec blanc");
    d->findChild<ChampSaisie*>("libelle")->definirTexte("Mon modèle");
    d->boutonConfirmer()->click();
    // The error toast is the sign that the refusal has come back; the dialog is looked up again
    // only after it, to read the values it kept.
    ASSERT_TRUE(QTest::qWaitFor([] { return !toastsErreur().isEmpty(); }, 5000));
    DialogueSaisie* repris = dialogueVisible(e.get(), "dialogueModele");
    ASSERT_TRUE(repris);
    EXPECT_EQ(repris->findChild<ChampSaisie*>("code")->texte(), "code avec blanc");
    EXPECT_EQ(repris->findChild<ChampSaisie*>("libelle")->texte(), "Mon modèle");
    EXPECT_EQ(toastsErreur(), QStringList{"Le code ne peut contenir que des lettres, chiffres, tirets et soulignés."});
    repris->reject();

    connecterAvec({"comptabilite.view"});
    auto sans = ouvrir<EcranModelesEtatsFinanciers>();
    // Without the right, the screen still opens and finishes its load, and the refusal is held in
    // its error text.
    EXPECT_EQ(sans->erreur().value_or(QString()), "Lecture impossible : Vous n'avez pas le droit d'effectuer cette action.");
}

} // namespace
