/*
 * Drives the counter dialog, and the pages around it, through a treasury day: opening a session,
 * receiving funds, cash in and out, submitting a point and validating it. Actions go through the
 * forms named formulaireTresorerie, which remplir() fills and confirms, while ServiceTresorerie is
 * called directly for what happens outside the dialog. Each action is followed by a reload that
 * emits charge, so tests note the number of emissions before acting and wait for it to grow.
 * Balances and statuses are then read from the dialog or straight from the tables.
 */
#include "admin/outils_ecrans_test.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/champs_saisie.h"
#include "treasury/base_tresorerie_test.h"
#include "treasury/ecrans/dialogue_coffre.h"
#include "treasury/ecrans/dialogue_guichet.h"
#include "treasury/ecrans/ecran_mon_guichet.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace ecrans_test;

namespace {

class EcransGuichetTest : public BaseTresorerieTest {
protected:
    void SetUp() override
    {
        BaseTresorerieTest::SetUp();
        appliquerStyle();
        // Empties the transfers after the base setup, so that a test body starts with no row in
        // that table.
        base().executer("DELETE FROM tresorerie_transferts");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->close();
        BaseTresorerieTest::TearDown();
    }
    static bool attendre(const std::function<bool()>& f) { return QTest::qWaitFor(f, 20000); }
    // Returns nullptr when no such button exists, which the tests use to tell an action that is
    // not offered from one that is merely disabled.
    static QPushButton* boutonNomme(QWidget* w, const QString& nom) { return w->findChild<QPushButton*>(nom); }
    // Fills the open treasury form and confirms it.
    static void remplir(const QList<QPair<QString, QString>>& valeurs)
    {
        // A failed ASSERT here returns from this helper only, and the calling test goes on. An
        // empty list of values confirms the form as it stands.
        auto* f = attendreDialogue<DialogueSaisie>("formulaireTresorerie");
        ASSERT_NE(f, nullptr);
        for (const auto& [cle, valeur] : valeurs)
            f->findChild<ChampSaisie*>(cle)->definirTexte(valeur);
        cliquer(f->boutonConfirmer());
    }
    // Runs one action of the dialog and waits for its reload.
    static void attendreRecharge(DialogueGuichet& d, QSignalSpy& charges, qsizetype avant)
    {
        // avant must be read before the action. Without the comparison, the wait could end at
        // once, while the dialog is still idle and the reload has not begun.
        ASSERT_TRUE(attendre([&] { return charges.size() > avant && !d.occupe() && !d.chargement(); }));
    }
};

TEST_F(EcransGuichetTest, ControlesSelonEtatEtDroits)
{
    const qint64 c = coffre(100000);
    // Both counters are given the number 7 that connecterComme() uses below, so the cases differ
    // by reservation and session, not by person.
    const qint64 reserve = guichet(c, 0, 7, true, "Réservé");
    const qint64 libre = guichet(c, 5000, 7, false, "Libre");
    tresorerie().ouvrirSessionGuichet(libre, "", "5000");
    struct Cas {
        qint64 guichet;
        QStringList droits;
        QStringList presents, absents;
    };
    const QList<Cas> cas{
        // The responsible of a counter without session.
        {reserve, {"tresorerie_generale.operer"}, {"entree", "sortie", "retour", "ouvrirSession"}, {"fermerPoint", "fermerSansSession"}},
        // Open session: closing by a point, not without session.
        {libre, {"tresorerie_generale.operer"}, {"entree", "fermerPoint"}, {"ouvrirSession", "fermerSansSession"}},
    };
    for (const Cas& k : cas) {
        connecterComme(7, k.droits);
        DialogueGuichet d(base(), k.guichet);
        d.show();
        ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
        for (const QString& n : k.presents)
            EXPECT_NE(boutonNomme(&d, n), nullptr) << n.toStdString();
        // Absent means not created: a button that existed but was disabled would fail this check.
        for (const QString& n : k.absents)
            EXPECT_EQ(boutonNomme(&d, n), nullptr) << n.toStdString();
    }
    // Someone else on a reserved counter: no action at all.
    connecterComme(9, {"tresorerie_generale.view"});
    DialogueGuichet autre(base(), reserve);
    autre.show();
    ASSERT_TRUE(attendre([&] { return !autre.chargement(); }));
    EXPECT_FALSE(autre.peutOperer());
    EXPECT_EQ(boutonNomme(&autre, "entree"), nullptr);

    // Pending point: entries disabled, the card without buttons for a non-validator.
    connecterAvec(droitsTresorerie);
    tresorerie().soumettrePointGuichet(libre, "", "5000", "5000");
    connecterComme(7, {"tresorerie_generale.operer"});
    DialogueGuichet attente(base(), libre);
    attente.show();
    ASSERT_TRUE(attendre([&] { return !attente.chargement(); }));
    // Cash in stays visible but disabled while a point is pending, whereas the session buttons
    // below are gone altogether.
    EXPECT_FALSE(boutonNomme(&attente, "entree")->isEnabled());
    EXPECT_EQ(boutonNomme(&attente, "ouvrirSession"), nullptr);
    EXPECT_EQ(boutonNomme(&attente, "fermerSansSession"), nullptr);
    EXPECT_TRUE(textesVisibles(&attente).contains("Point en attente de validation hiérarchique"));
    EXPECT_EQ(boutonNomme(&attente, "validerPoint"), nullptr);
}

TEST_F(EcransGuichetTest, JourneeDeTresorerie)
{
    const qint64 c = coffre(100000);
    const qint64 g = guichet(c, 0, 7);
    EcranMonGuichet page(nullptr, base());
    page.resize(800, 400);
    page.show();
    ASSERT_TRUE(attendre([&] { return !page.chargement(); }));
    ASSERT_EQ(page.guichets().size(), 1);
    capturer(&page, "mon_guichet");

    DialogueGuichet* d = page.ouvrirGuichet(g);
    QSignalSpy charges(d, &DialogueGuichet::charge);
    ASSERT_TRUE(attendre([&] { return !d->chargement(); }));

    // Opening with its count; a refused count comes back as typed.
    cliquer(boutonNomme(d, "ouvrirSession"));
    // The refused text must neither create a session nor be lost, so the form is looked up again
    // and its field compared with what was typed.
    remplir({{"compte", "abc"}});
    ASSERT_TRUE(attendreToast("doit être un nombre."));
    auto* repris = attendreDialogue<DialogueSaisie>("formulaireTresorerie");
    ASSERT_NE(repris, nullptr);
    EXPECT_EQ(repris->findChild<ChampSaisie*>("compte")->texte(), "abc");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM sessions_guichet"), "0");
    qsizetype n = charges.size();
    remplir({{"compte", "0"}});
    attendreRecharge(*d, charges, n);
    ASSERT_TRUE(d->guichet()->sessionOuverteId);

    // Supplied from the safe, confirmed in transit.
    tresorerie().approvisionnerGuichet(c, g, "20 000", "Fonds de caisse");
    // The supply was made through the service, behind the dialog's back, so a reload is requested
    // for the reception to appear.
    d->charger();
    ASSERT_TRUE(attendre([&] { return !d->receptions().isEmpty(); }));
    n = charges.size();
    cliquer(boutonNomme(d, "confirmerReception"));
    attendreRecharge(*d, charges, n);
    // The 20000 only counts in the balance once the reception is confirmed.
    ASSERT_TRUE(attendre([&] { return d->guichet()->solde == 20000; }));

    // Cash in and out.
    n = charges.size();
    d->entreeOuSortie("entree");
    remplir({{"montant", "1000,50"}, {"motif", "Vente comptoir"}});
    attendreRecharge(*d, charges, n);
    n = charges.size();
    d->entreeOuSortie("sortie");
    remplir({{"montant", "500"}, {"motif", "Achat fournitures"}});
    attendreRecharge(*d, charges, n);
    // 20000 + 1000.50 - 500 = 20500.50, which also shows that the decimal comma typed above was
    // understood.
    EXPECT_DOUBLE_EQ(solde("guichets", g), 20500.5);
    capturer(d, "dialogue_guichet");

    // The point: counted, submitted, then validated.
    d->fermerSession();
    remplir({{"compte", "20500.5"}});
    // Closing takes two forms in a row: the first takes the count, the second is confirmed
    // unchanged. The counter of reloads is read between them because the second confirmation is
    // the one that submits the point.
    n = charges.size();
    remplir({});
    attendreRecharge(*d, charges, n);
    ASSERT_TRUE(d->guichet()->pointEnAttenteId);
    {
        // The safe names the counter whose point awaits, not its number.
        DialogueCoffre parent(base(), c);
        parent.show();
        ASSERT_TRUE(attendre([&] { return !parent.chargement() && parent.findChild<QWidget*>("point"); }));
        EXPECT_TRUE(parent.findChild<QWidget*>("point")->findChild<QLabel*>()->text().startsWith("Point en attente : guichet Guichet 1  •  "))
            << parent.findChild<QWidget*>("point")->findChild<QLabel*>()->text().toStdString();
    }
    n = charges.size();
    cliquer(boutonNomme(d, "validerPoint"));
    attendreRecharge(*d, charges, n);
    EXPECT_EQ(d->guichet()->statut, "ferme");
    EXPECT_EQ(texte("SELECT statut FROM sessions_guichet WHERE guichet_id = :g", {{"g", g}}), "fermee");
    EXPECT_EQ(d->sessions().size(), 1);
    verifierJournaux();
    d->close();
    // The test never reloads the page itself: after the dialog closes, the page must pick up the
    // new status on its own.
    ASSERT_TRUE(attendre([&] { return !page.chargement() && page.guichets().first().statut == "ferme"; }));
}

// Covers two workstations acting on the same point. The dialog still shows it as pending when its
// button is clicked, and the refusal must lead to a reload instead of leaving the old state on
// screen.
TEST_F(EcransGuichetTest, PointDecideAilleurs)
{
    const qint64 c = coffre(100000);
    const qint64 g = guichet(c, 3000, 7);
    tresorerie().ouvrirSessionGuichet(g, "", "3000");
    tresorerie().soumettrePointGuichet(g, "", "3000", "3000");
    DialogueGuichet d(base(), g);
    QSignalSpy charges(&d, &DialogueGuichet::charge);
    d.show();
    ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
    // A second workstation decides first: the dialog shows the refusal, then the state reloaded.
    BaseDonnees autre;
    autre.connecter(parametresBase());
    // Uses a second connection and the id the dialog loaded. The dialog is not told of the
    // decision, so its button is still there to be clicked.
    ServiceTresorerie(autre).validerPointGuichet(*d.guichet()->pointEnAttenteId);
    const qsizetype n = charges.size();
    cliquer(boutonNomme(&d, "validerPoint"));
    ASSERT_TRUE(attendreToast("Ce point n'est plus en attente de validation."));
    attendreRecharge(d, charges, n);
    EXPECT_FALSE(d.guichet()->pointEnAttenteId);
    EXPECT_EQ(boutonNomme(&d, "validerPoint"), nullptr);
}

} // namespace
