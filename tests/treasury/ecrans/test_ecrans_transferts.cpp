/*
 * Checks the transfers screen against the treasury service: which buttons a row offers for a given
 * status and set of rights, how the status filter reloads the list, and what happens when a
 * transfer was decided elsewhere in the meantime. Three transfers from one safe to one counter are
 * prepared, one pending, one refused and one in transit, and then serve the whole test. The user
 * is logged in before each screen is built, since rights decide both what the service does and
 * what the screen offers.
 */
#include "admin/outils_ecrans_test.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/boutons.h"
#include "treasury/base_tresorerie_test.h"
#include "treasury/ecrans/ecran_transferts_tresorerie.h"

#include <QAbstractButton>
#include <QComboBox>

using namespace ecrans_test;

namespace {

class EcransTransfertsTest : public BaseTresorerieTest {
protected:
    void SetUp() override
    {
        BaseTresorerieTest::SetUp();
        appliquerStyle();
    }
    static bool attendre(const std::function<bool()>& f) { return QTest::qWaitFor(f, 20000); }
    // The resulting status depends on who is logged in. With only "tresorerie_generale.operer" the
    // request stays pending; with the full treasury rights it is in transit at once.
    qint64 demande(qint64 c, qint64 g, double montant)
    {
        ServiceTresorerie::DemandeTransfert d;
        d.type = "coffre_vers_guichet";
        d.montant = montant;
        d.motif = "Fonds de caisse";
        d.coffreSource = c;
        d.guichetDestination = g;
        return tresorerie().demanderTransfert(d).id;
    }
    static QAbstractButton* bouton(QWidget* w, qint64 transfert, const QString& nom)
    {
        // Rows are recognised by their "transfert" property; a widget without it converts to 0 and
        // matches no real id. The search is done again for each click because a reload may replace
        // the rows.
        for (QWidget* ligne : w->findChildren<QWidget*>())
            if (ligne->property("transfert").toLongLong() == transfert)
                return ligne->findChild<QAbstractButton*>(nom);
        return nullptr;
    }
};

TEST_F(EcransTransfertsTest, BoutonsSelonStatutEtDroits)
{
    const qint64 c = coffre(100000);
    const qint64 g = guichet(c, 0, 7);
    connecterComme(7, {"tresorerie_generale.operer"});
    const qint64 attente = demande(c, g, 1000);
    const qint64 refuse = demande(c, g, 2000);
    connecterAvec(droitsTresorerie);
    tresorerie().refuserTransfert(refuse, "Pas de fonds");
    const qint64 transit = demande(c, g, 3000);
    ASSERT_EQ(texte("SELECT statut FROM tresorerie_transferts WHERE id = :i", {{"i", transit}}), "en_transit");

    // Expected button names for the pending and the in-transit transfer. The lists are compared in
    // order, so the order of the buttons counts as well.
    struct Cas {
        QStringList droits;
        QStringList attente, transit;
    };
    const QList<Cas> cas{
        {{"tresorerie_generale.view", "tresorerie_generale.operer"}, {"annuler"}, {"annuler"}},
        {{"tresorerie_generale.view", "tresorerie_generale.transferts.receptionner"}, {}, {"receptionner"}},
        {{"tresorerie_generale.gerer"}, {"valider", "refuser", "annuler"}, {"receptionner", "annuler"}},
    };
    for (const Cas& k : cas) {
        connecterComme(8, k.droits);
        EcranTransfertsTresorerie ecran(nullptr, base());
        ecran.show();
        ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
        ASSERT_EQ(ecran.transferts().size(), 3);
        EXPECT_EQ(ecran.boutonsDe(attente), k.attente) << k.droits.join(',').toStdString();
        EXPECT_EQ(ecran.boutonsDe(transit), k.transit) << k.droits.join(',').toStdString();
        EXPECT_TRUE(ecran.boutonsDe(refuse).isEmpty());
    }

    connecterAvec(droitsTresorerie);
    EcranTransfertsTresorerie ecran(nullptr, base());
    ecran.resize(1000, 500);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    capturer(&ecran, "transferts");
    // The filter reloads at once.
    ecran.filtreStatut()->setCurrentIndex(ecran.filtreStatut()->findData("refuse"));
    // Changing the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so it is emitted by hand.
    Q_EMIT ecran.filtreStatut()->activated(ecran.filtreStatut()->currentIndex());
    ASSERT_TRUE(attendre([&] { return ecran.transferts().size() == 1; }));
    EXPECT_EQ(ecran.transferts().first().commentaireDecision.value_or(""), "Pas de fonds");
    ecran.filtreStatut()->setCurrentIndex(0);
    Q_EMIT ecran.filtreStatut()->activated(0);
    ASSERT_TRUE(attendre([&] { return ecran.transferts().size() == 3; }));

    // Decided meanwhile from a second connection: the service's refusal, then the reloaded state.
    BaseDonnees autre;
    // The screen is not told about this change: it still offers "valider" on a transfer that the
    // other connection has already executed.
    autre.connecter(parametresBase());
    ServiceTresorerie(autre).executerTransfert(attente);
    cliquer(bouton(&ecran, attente, "valider"));
    ASSERT_TRUE(attendreToast("Cette demande de transfert a déjà été traitée."));
    // The executed transfer is now in transit, so its row must offer reception instead of
    // validation.
    ASSERT_TRUE(attendre([&] { return !ecran.occupe() && ecran.boutonsDe(attente).contains("receptionner"); }));

    // Received through the screen.
    cliquer(bouton(&ecran, transit, "receptionner"));
    ASSERT_TRUE(attendreToast("Réception confirmée avec succès."));
    ASSERT_TRUE(attendre([&] { return texte("SELECT statut FROM tresorerie_transferts WHERE id = :i", {{"i", transit}}) == "receptionne"; }));
    // Only the transfer of 3000 was received. The one of 1000 is executed but still in transit,
    // and the one of 2000 was refused, so neither reaches the counter.
    EXPECT_DOUBLE_EQ(solde("guichets", g), 3000);
    verifierJournaux();
}

} // namespace
