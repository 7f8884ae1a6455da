/*
 * Drives the deposit form from its opening to the row it records, with no receiver, with no
 * seller, and with an amount that is refused and then corrected. Each test prepares the safes and
 * users first, because the lists offered by the form depend on them, then opens the form through
 * the screen's button. A refused save must leave the dialog open with its input and no row in the
 * table; an accepted one closes it.
 */
#include "till/journees/ecrans/ecran_versements.h"

#include "admin/outils_ecrans_test.h"
#include "kit/composants/dialogue_saisie.h"
#include "till/outils_test_caisse.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace caisse_test;
using namespace ecrans_test;

namespace {

const QString aucunReceveur =
    QStringLiteral("Aucun guichet ouvert ni coffre actif : voyez Trésorerie générale → Mon guichet ou Coffres.");

class EcranVersementsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderCaisse(base());
        // Safes and counters must both be gone for the receiver list to be empty. The test that
        // needs a receiver inserts its own safe.
        for (const char* t : {"versements", "mouvements_tresorerie", "guichets", "coffres_forts", "sessions_guichet"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        ecrans_test::connecter({QStringLiteral("versements.view"), QStringLiteral("versements.create")}, 7);
    }
    void TearDown() override
    {
        ecran.reset();
        ecrans_test::deconnecter();
        TestAvecBase::TearDown();
    }
    // Returns the dialog opened by the button, and callers check the pointer before using it. The
    // result of the wait is dropped because ASSERT cannot be used in a function that returns a
    // value.
    DialogueSaisie* ouvrirFormulaire()
    {
        ecran = std::make_unique<EcranVersements>(base());
        ecran->resize(1100, 700);
        ecran->show();
        (void)QTest::qWaitFor([&] { return !ecran->chargement(); }, 10000);
        cliquer(ecran->findChild<QPushButton*>(QStringLiteral("nouveauVersement")));
        return attendreDialogue<DialogueSaisie>(QStringLiteral("dialogueVersement"));
    }
    // Leaves the receiver alone, so that each test decides what it holds. The seller must be in
    // the list: findText gives -1 for an unknown name, which would clear the selection.
    void remplir(DialogueSaisie* d, const QString& montant)
    {
        auto* vendeur = d->findChild<QComboBox*>(QStringLiteral("vendeur"));
        vendeur->setCurrentIndex(vendeur->findText(QStringLiteral("Kouassi")));
        d->findChild<QLineEdit*>(QStringLiteral("montant"))->setText(montant);
    }
    QString n(const QString& sql) { return valeur(base(), sql); }
    std::unique_ptr<EcranVersements> ecran;
};

// Without any safe or counter, the receiver list says where to create one, and saving keeps the dialog with what was typed.
TEST_F(EcranVersementsTest, SansReceveurLaListeDitOuLeCreerEtLeDialogueReste)
{
    DialogueSaisie* d = ouvrirFormulaire();
    ASSERT_TRUE(d);
    auto* indication = d->findChild<QLabel*>(QStringLiteral("recuParVide"));
    ASSERT_TRUE(indication);
    EXPECT_EQ(indication->text(), aucunReceveur);
    remplir(d, QStringLiteral("15000"));
    capturer(d, QStringLiteral("versement_sans_receveur"));
    cliquer(d->boutonConfirmer());
    // The refusal is read straight after the click, without a wait: a missing receiver is caught
    // in the form itself.
    EXPECT_EQ(d->refusAffiche(), QStringLiteral("« Reçu par » est obligatoire."));
    EXPECT_TRUE(d->isVisible());
    // The hint stays beside the refusal, so the user still sees where to create a receiver.
    EXPECT_TRUE(indication->isVisible());
    capturer(d, QStringLiteral("versement_refuse_sans_receveur"));
    EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("vendeur"))->currentText(), QStringLiteral("Kouassi"));
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("montant"))->text(), QStringLiteral("15000"));
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM versements")), "0");
}

// A shop of one: its first administrator is no seller; the seller list says
// what to create and where, as the receiver list does.
TEST_F(EcranVersementsTest, SansVendeurLaListeDitOuLeCreer)
{
    // User 7 becomes an administrator and all the others get the status 'in', which leaves nobody
    // to list as a seller.
    base().executer(QStringLiteral("UPDATE users SET profile = 'SupperAdmin' WHERE id = 7"));
    base().executer(QStringLiteral("UPDATE users SET statut = 'in' WHERE id != 7"));
    DialogueSaisie* d = ouvrirFormulaire();
    ASSERT_TRUE(d);
    auto* vendeur = d->findChild<QComboBox*>(QStringLiteral("vendeur"));
    EXPECT_EQ(vendeur->count(), 0);
    EXPECT_EQ(vendeur->placeholderText(), QStringLiteral("Aucun vendeur"));
    auto* indication = d->findChild<QLabel*>(QStringLiteral("vendeurVide"));
    ASSERT_TRUE(indication);
    EXPECT_EQ(indication->text(), QStringLiteral("Aucun vendeur actif : créez-en un dans Gestion des utilisateurs → Utilisateurs."));
    EXPECT_TRUE(indication->isVisible());
    capturer(d, QStringLiteral("versement_sans_vendeur"));
}

// The service's refusal shows at its field in the open dialog; corrected, the deposit is recorded and the dialog closes.
TEST_F(EcranVersementsTest, RefusDuServiceAuChampPuisEnregistrement)
{
    // A single active safe is selected without any action by the user. The list writes 'Coffre'
    // before the name, hence the doubled word expected below.
    base().executer(QStringLiteral("INSERT INTO coffres_forts (nom, solde_actuel, statut) VALUES ('Coffre boutique', 0, 'actif')"));
    DialogueSaisie* d = ouvrirFormulaire();
    ASSERT_TRUE(d);
    auto* recu = d->findChild<QComboBox*>(QStringLiteral("recuPar"));
    EXPECT_EQ(recu->currentText(), QStringLiteral("Coffre Coffre boutique")); // its only choice
    remplir(d, QStringLiteral("-5"));
    cliquer(d->boutonConfirmer());
    auto* montant = d->findChild<QLineEdit*>(QStringLiteral("montant"));
    // This refusal comes back from the service after the click, so it has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->refusAffiche().isEmpty(); }, 10000));
    EXPECT_EQ(d->refusAffiche(), QStringLiteral("Le montant ne peut pas être négatif."));
    EXPECT_TRUE(d->isVisible());
    // The focus goes to the faulty field, and its text is kept for correction.
    EXPECT_EQ(d->focusWidget(), montant);
    EXPECT_EQ(montant->text(), QStringLiteral("-5"));
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM versements")), "0");
    capturer(d, QStringLiteral("versement_refus_montant"));

    montant->setText(QStringLiteral("12 500,50"));
    // The dialog may be hidden or already deleted when it is checked; the guarded pointer turns
    // null on deletion, where a plain one would dangle.
    QPointer<DialogueSaisie> garde(d);
    cliquer(d->boutonConfirmer());
    EXPECT_TRUE(attendreToast(QStringLiteral("Versement effectué avec succès !")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !garde || !garde->isVisible(); }, 10000));
    // The blank is dropped, the comma read as the decimal mark and the amount rounded to a whole
    // unit: '12 500,50' becomes 12500.5, then 12501. The 1 says that the safe was recorded as
    // receiver.
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(montant, '|', coffre_fort_id IS NOT NULL) FROM versements")), "12501|1");
}

} // namespace
