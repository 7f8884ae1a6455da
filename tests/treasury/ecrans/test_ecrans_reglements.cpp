/*
 * Drives the supplier debts screen, the settlements list and the treasury dashboard the way a user
 * does: rows are inserted by SQL, a screen is shown on the test database, and buttons are clicked
 * once its load has ended. The fixture provides the supplier and delivery-note rows, a bounded
 * wait, and lookups for buttons and the receipt window. Screens load through the event loop, so
 * what they show is checked after a wait on their own state or on a signal. Results are then
 * compared both on screen and in the tables.
 */
#include "admin/outils_ecrans_test.h"
#include "kit/composants/dialogue_alerte.h"
#include "treasury/base_tresorerie_test.h"
#include "treasury/ecrans/apercu_recu_reglement.h"
#include "treasury/ecrans/ecran_creances_dettes.h"
#include "treasury/ecrans/ecran_reglements.h"
#include "treasury/ecrans/tableau_bord_tresorerie.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ecrans_test;

namespace {

class EcransReglementsTest : public BaseTresorerieTest {
protected:
    void SetUp() override
    {
        BaseTresorerieTest::SetUp();
        appliquerStyle();
        // The tests below compare exact counts and totals, starting with "0 fournisseur(s)", so no
        // delivery note may be there beforehand.
        base().executer("DELETE FROM bonlivraisons");
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body at once and can leave a dialog open. Dialogs are
        // top-level windows, so they are closed here, before the base class tears down, to keep
        // them out of the next test's lookups.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->close();
        BaseTresorerieTest::TearDown();
    }
    // Events keep being processed while the condition is polled, which lets loads finish. After 20
    // seconds it returns false, so a stuck screen fails the test instead of hanging it.
    static bool attendre(const std::function<bool()>& f) { return QTest::qWaitFor(f, 20000); }
    qint64 fournisseur(const QString& nom)
    {
        return inserer("INSERT INTO fournisseurs (nom, contact, statut) VALUES (:n, '0707', 'ac')", {{"n", nom}});
    }
    qint64 bon(std::optional<qint64> f, double ttc)
    {
        // An empty supplier is bound as a null QVariant and stored as NULL. The note number is
        // built from the amount, so notes inserted in the same test need different amounts to have
        // different numbers.
        return inserer("INSERT INTO bonlivraisons (numbl, fournisseur_id, statut, dateValidation, montantTTC) VALUES "
                       "(CONCAT('BL', :t), :f, 'valide', '2026-01-02 10:00:00', :t)",
                       {{"f", f ? QVariant(*f) : QVariant()}, {"t", ttc}});
    }
    static QPushButton* boutonDe(QWidget* d, const QString& texte)
    {
        // The caption must match exactly, accents included; rewording a button in a dialog makes
        // this return null.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == texte)
                return b;
        return nullptr;
    }
    static ApercuRecuReglement* apercu()
    {
        // Visibility is tested too, because a closed window can stay among the top-level widgets
        // until it is deleted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<ApercuRecuReglement*>(w); a && a->isVisible())
                return a;
        return nullptr;
    }
};

// The receipt's text, after checking the PDF with qpdf.
QString textePdf(const QByteArray& pdf)
{
    // The folder and the PDF in it disappear when this function returns, so both tools have to
    // finish before that.
    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath("recu.pdf");
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    // Closing flushes the bytes to disk; qpdf is another process and would otherwise read a
    // truncated file.
    f.close();
    QProcess qpdf;
    qpdf.start(QStandardPaths::findExecutable("qpdf"), {"--check", chemin});
    qpdf.waitForFinished();
    // qpdf exits with 0 only when it found neither errors nor warnings.
    EXPECT_EQ(qpdf.exitCode(), 0);
    QProcess texte;
    // The final "-" sends the text to standard output, and -layout keeps words placed as on the
    // page.
    texte.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", chemin, "-"});
    texte.waitForFinished();
    return QString::fromUtf8(texte.readAllStandardOutput());
}

TEST_F(EcransReglementsTest, DettesPagesEtDroits)
{
    {
        EcranCreancesDettes vide(false, true, nullptr, base());
        vide.show();
        ASSERT_TRUE(attendre([&] { return !vide.chargement(); }));
        EXPECT_EQ(vide.textePied(), "0 fournisseur(s)  •  page 1/1");
        EXPECT_EQ(vide.texteEtat(), "Aucune dette en cours.");
    }
    // The 41 suppliers owe 1000 to 1040 each, and the note without supplier forms one more group
    // of 500. That makes 42 groups, hence three pages of 20, 20 and 2.
    for (int i = 0; i < 41; ++i)
        bon(fournisseur(QStringLiteral("Fournisseur %1").arg(i)), 1000 + i);
    bon(std::nullopt, 500);
    struct Cas {
        bool peutRegler;
    };
    // The same data is loaded with and without the right to settle: the list and its paging must
    // not change, only whether the settlement buttons are enabled.
    for (const bool regler : {true, false}) {
        EcranCreancesDettes ecran(false, regler, nullptr, base());
        ecran.resize(1100, 700);
        ecran.show();
        ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
        EXPECT_EQ(ecran.textePied(), "42 fournisseur(s)  •  page 1/3");
        ASSERT_EQ(ecran.groupes().size(), 20);
        EXPECT_EQ(ecran.groupes().first().nom, "Fournisseur 40"); // the largest rest first
        for (QPushButton* b : ecran.findChildren<QPushButton*>())
            if (b->objectName() == "regler" || b->objectName() == "reglementGlobal") {
                EXPECT_EQ(b->isEnabled(), regler);
            }
        if (regler)
            capturer(&ecran, "dettes_fournisseurs");
    }
    // The notes without supplier: no global settlement.
    EcranCreancesDettes ecran(false, true, nullptr, base());
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    cliquer(ecran.findChild<QToolButton*>("suivant"));
    // Waiting for the page number as well as the end of the load keeps the check from passing on
    // the state before the click.
    ASSERT_TRUE(attendre([&] { return !ecran.chargement() && ecran.page() == 1; }));
    cliquer(ecran.findChild<QToolButton*>("suivant"));
    ASSERT_TRUE(attendre([&] { return !ecran.chargement() && ecran.page() == 2; }));
    // Sorted by decreasing rest, the last page holds "Fournisseur 0" (1000) and then the group
    // without supplier (500), so one global settlement button is expected for two groups.
    ASSERT_EQ(ecran.groupes().size(), 2);
    EXPECT_FALSE(ecran.groupes().last().tiersId);
    EXPECT_EQ(ecran.findChildren<QPushButton*>("reglementGlobal").size(), 1);
    // Two loads overlap (the second page, then at once the first): the latest one is shown.
    cliquer(ecran.findChild<QToolButton*>("precedent"));
    cliquer(ecran.findChild<QToolButton*>("precedent"));
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    EXPECT_EQ(ecran.page(), 0);
    EXPECT_EQ(ecran.groupes().size(), 20);
    // Pages 1 and 2 both hold 20 groups, so the size alone proves nothing. The name does: page 2
    // would start with "Fournisseur 20", which owes 1020.
    EXPECT_EQ(ecran.groupes().first().nom, "Fournisseur 40");
    EXPECT_EQ(ecran.textePied(), "42 fournisseur(s)  •  page 1/3");
}

TEST_F(EcransReglementsTest, RegleRecuPuisAnnule)
{
    const qint64 f = fournisseur(QStringLiteral("Sodeci"));
    bon(f, 1250.5);
    EcranCreancesDettes ecran(false, true, nullptr, base());
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    // The spy is created before the dialog is requested and serves for both openings; its total
    // count is used again after the refusal.
    QSignalSpy dialogues(&ecran, &EcranCreancesDettes::dialogueAffiche);
    ecran.reglerDocument(ecran.groupes().first().documents.first());
    ASSERT_TRUE(dialogues.wait(10000));
    DialogueAlerte* d = ecran.dialogueOuvert();
    // Nothing has been paid yet, so the amount proposed is the whole note.
    EXPECT_EQ(d->findChild<QLineEdit*>("montant")->text(), "1250.5");
    capturer(d, "dialogue_saisie_reglement");

    // Refused: the form comes back with what was typed; nothing written.
    d->findChild<QLineEdit*>("montant")->setText("abc");
    cliquer(boutonDe(d, "Enregistrer le règlement"));
    ASSERT_TRUE(attendreToast("Le montant doit être un nombre."));
    ASSERT_TRUE(attendre([&] { return dialogues.size() == 2; }));
    // The form was shown again, so the pointer is fetched anew; the earlier one may no longer be
    // the open dialog.
    d = ecran.dialogueOuvert();
    EXPECT_EQ(d->findChild<QLineEdit*>("montant")->text(), "abc");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM paiements_fournisseurs"), "0");

    // The space is read as a thousands separator and the comma as the decimal one, giving 1000.50,
    // a part payment of the 1250.5 due. The reference is stored without its outer spaces.
    d->findChild<QLineEdit*>("montant")->setText("1 000,50");
    d->findChild<QLineEdit*>("reference")->setText("  CHQ 7 ");
    cliquer(boutonDe(d, "Enregistrer le règlement"));
    ASSERT_TRUE(attendre([&] { return apercu() != nullptr; }));
    EXPECT_EQ(texte("SELECT CONCAT(montant, '/', reference) FROM paiements_fournisseurs"), "1000.50/CHQ 7");
    ApercuRecuReglement* a = apercu();
    QTest::qWait(800);
    capturer(a, "recu_reglement");
    EXPECT_EQ(a->pages(), 1);
    // Both tools are optional on the machine. Without them only the text of the receipt goes
    // unchecked; the page count and file name still are.
    if (!QStandardPaths::findExecutable("qpdf").isEmpty() && !QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        const QString t = textePdf(a->pdf());
        EXPECT_TRUE(t.contains("PREUVE DE PAIEMENT FOURNISSEUR")) << t.toStdString();
        EXPECT_TRUE(t.contains("Sodeci"));
    }
    EXPECT_TRUE(a->nomFichier().startsWith("reglement-"));
    a->close();

    // The settlements list: the second confirmation's "Non" changes nothing.
    EcranReglements liste(false, true, nullptr, base());
    liste.resize(1000, 500);
    liste.show();
    ASSERT_TRUE(attendre([&] { return !liste.chargement(); }));
    ASSERT_EQ(liste.lignes().size(), 1);
    EXPECT_EQ(liste.textePied(), "1 règlement(s)  •  page 1/1");
    EXPECT_TRUE(liste.findChild<QLabel*>("sousTitre")->text().contains("  •  CHQ 7  •  "));
    EXPECT_EQ(liste.exporter().lignes.size(), 1);
    capturer(&liste, "reglements_fournisseurs");
    liste.annulerReglement(liste.lignes().first());
    // Here the dialog is already open when annulerReglement() returns, so it is used without
    // waiting for a signal.
    cliquer(boutonDe(liste.dialogueOuvert(), "Non"));
    // A refusal gives no event to wait for; the pause leaves time for an unwanted write to land
    // before the status is read.
    QTest::qWait(200);
    EXPECT_EQ(texte("SELECT statut FROM paiements_fournisseurs"), "valide");
    liste.annulerReglement(liste.lignes().first());
    cliquer(boutonDe(liste.dialogueOuvert(), "Annuler le règlement"));
    ASSERT_TRUE(attendre([&] { return !liste.chargement() && liste.lignes().isEmpty(); }));
    EXPECT_EQ(liste.texteEtat(), "Aucun règlement.");
    // The list is empty although the payment was recorded: a settlement that is no longer 'valide'
    // is not listed.
    EXPECT_NE(texte("SELECT statut FROM paiements_fournisseurs"), "valide");

    // Without the right: "Annuler" disabled, "Reçu" available.
    bon(f, 300);
    // The highest id is the note of 300 just inserted. Paying it gives the list one line again, as
    // the cancelled settlement stays out of it.
    ServicePaiements(base()).payerBonLivraison(lireEntier(texte("SELECT MAX(id) FROM bonlivraisons")),
                                               {aujourdhui(), "espece", "300", std::nullopt});
    EcranReglements lecteur(false, false, nullptr, base());
    lecteur.show();
    ASSERT_TRUE(attendre([&] { return !lecteur.chargement(); }));
    ASSERT_EQ(lecteur.lignes().size(), 1);
    EXPECT_FALSE(lecteur.findChild<QToolButton*>("annuler")->isEnabled());
    EXPECT_TRUE(lecteur.findChild<QToolButton*>("recu")->isEnabled());
}

TEST_F(EcransReglementsTest, TableauDeBord)
{
    const qint64 b = bon(fournisseur(QStringLiteral("Sodeci")), 1200);
    bon(fournisseur(QStringLiteral("Cie")), 800);
    // The payment is dated today so that it falls in the current month: outflows become 1200, and
    // of the 2000 owed only the second note's 800 remains.
    ServicePaiements(base()).payerBonLivraison(b, {aujourdhui(), "espece", "1200", std::nullopt});
    TableauBordTresorerie ecran(nullptr, base());
    auto* pied = new QLabel(QStringLiteral("Tuiles"));
    ecran.definirPied(pied);
    ecran.resize(1200, 800);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    ASSERT_TRUE(ecran.synthese());
    EXPECT_DOUBLE_EQ(ecran.synthese()->dettes, 800);
    EXPECT_DOUBLE_EQ(ecran.synthese()->decaissementsMois, 1200);
    const QStringList textes = textesVisibles(&ecran);
    EXPECT_TRUE(textes.contains("Aucun règlement."));
    EXPECT_EQ(ecran.findChildren<QFrame*>("carteChiffre").size(), 4);
    EXPECT_TRUE(pied->isVisible());
    capturer(&ecran, "tableau_bord_tresorerie");
    // "Actualiser" reloads and keeps the tiles.
    QSignalSpy charges(&ecran, &TableauBordTresorerie::charge);
    cliquer(ecran.findChild<QToolButton*>("actualiser"));
    ASSERT_TRUE(charges.wait(10000));
    EXPECT_TRUE(pied->isVisible());
}

} // namespace
