/*
 * Checks that treasury services judge each call by the rights and account state of the moment, and
 * not by those known when the service object or the session was created. Actions and reads are
 * wrapped in lambdas and replayed from tables under several logins, the outcome being compared as
 * text: empty when the call went through, otherwise the exact refusal. Data is prepared under the
 * fixture's rights before the restricted user logs in. Where writes are refused, a fingerprint of
 * the treasury tables shows that nothing moved.
 */
#include "treasury/base_tresorerie_test.h"
#include "treasury/services/service_depenses.h"
#include "treasury/services/service_paiements.h"

#include "support/cas_droits.h"
#include "support/session_reelle.h"

#include <functional>

namespace {

// The two refusals have different texts, so a test can tell a withdrawn right from a deactivated
// account.
const QString sansDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");
const QString desactive = QStringLiteral("Ce compte est désactivé.");

class DroitsRetiresTresorerieTest : public BaseTresorerieTest {
protected:
    // Every movement, transfer and balance: what a refused action must leave as it was.
    static QString empreinte()
    {
        // Balances are listed one by one in id order rather than summed: moving 100 between two
        // safes would leave a total unchanged but not this text. CONCAT_WS skips a NULL list, so
        // an empty table does not turn the whole fingerprint into NULL.
        return texte("SELECT CONCAT_WS(' / ', (SELECT COUNT(*) FROM mouvements_tresorerie), (SELECT COUNT(*) FROM tresorerie_transferts), "
                     "(SELECT GROUP_CONCAT(solde_actuel ORDER BY id) FROM coffres_forts), "
                     "(SELECT GROUP_CONCAT(solde_actuel ORDER BY id) FROM guichets))");
    }
};

// A manager logged in for real: each action goes through, then the next call is
// refused once his group's rights are withdrawn, and again once his account is
// deactivated, with nothing written by the refused calls.
TEST_F(DroitsRetiresTresorerieTest, ActionSuivanteRefuseeApresRetraitOuDesactivation)
{
    const qint64 a = coffre(10000), b = coffre(0, true, QStringLiteral("Coffre B"));
    const qint64 g = guichet(a, 5000, 8); // held by someone else
    // The same service object is used before and after the rights change, so a right remembered at
    // construction would show up as a call wrongly accepted.
    ServiceTresorerie s = tresorerie();
    struct Cas { const char* nom; std::function<void()> action; };
    // Two cases write and three only read; both kinds must be refused. The lambdas capture local
    // variables by reference and can only run inside this test.
    const Cas cas[] = {
        {"transfert de coffre à coffre", [&] { s.transfererVersCoffre(a, b, QStringLiteral("100"), QStringLiteral("Transfert de fonds")); }},
        {"sortie d'un guichet d'un autre", [&] { s.enregistrerOperationGuichet(g, std::nullopt, QStringLiteral("50"), QStringLiteral("Sortie de caisse"), QString(), QStringLiteral("sortie")); }},
        {"journal d'un coffre", [&] { s.listerMouvementsPorteur({QStringLiteral("coffre"), a}); }},
        {"points d'un guichet", [&] { s.listerSessionsGuichet(g); }},
        {"transferts", [&] { s.listerTransferts(); }},
    };
    {
        // The inner block ends the session before the journals are checked.
        SessionReelle session(base(), parametresBase(), {QStringLiteral("tresorerie_generale.gerer")});
        for (const Cas& c : cas)
            EXPECT_EQ(SessionReelle::surPoste(c.action), QString()) << c.nom;
        // The first pass really ran: 100 reached the second safe, and the counter went from 5000
        // to 4950.
        EXPECT_DOUBLE_EQ(solde("coffres_forts", b), 100);
        EXPECT_DOUBLE_EQ(solde("guichets", g), 4950);

        // Taken after the accepted calls, which did change the tables, and just before the first
        // refusals.
        const QString avant = empreinte();
        session.retirerDroits();
        for (const Cas& c : cas)
            EXPECT_EQ(SessionReelle::surPoste(c.action), sansDroit) << c.nom;
        EXPECT_EQ(empreinte(), avant);

        // The rights are given back first, so that the deactivated account is the only possible
        // cause of the next refusals.
        session.rendreDroits();
        session.desactiver();
        for (const Cas& c : cas)
            EXPECT_EQ(SessionReelle::surPoste(c.action), desactive) << c.nom;
        EXPECT_EQ(empreinte(), avant);
    }
    verifierJournaux();
}

// A cashier with a till right only reads what his own counter holds.
TEST_F(DroitsRetiresTresorerieTest, CaissierNeLitQueSonGuichet)
{
    const qint64 c = coffre(10000);
    const qint64 sien = guichet(c, 1000, 9), autre = guichet(c, 2000, 8, false, QStringLiteral("Guichet 2"));
    ServiceTresorerie s = tresorerie();
    // Prepared before the cashier logs in: a transfer between two safes, which does not concern
    // his counter, and an open session on each counter.
    s.transfererVersCoffre(c, coffre(0, true, QStringLiteral("Coffre B")), QStringLiteral("100"), QStringLiteral("Transfert de fonds"));
    const qint64 transfert = lireEntier(texte("SELECT MAX(id) FROM tresorerie_transferts"));
    s.ouvrirSessionGuichet(sien, QString(), QStringLiteral("1000"));
    s.ouvrirSessionGuichet(autre, QString(), QStringLiteral("2000"));
    // User 9 has no treasury right at all, only a sales one; what he may read comes from holding
    // the first counter.
    connecterComme(9, {QStringLiteral("ventes.create")});
    struct Cas { const char* nom; std::function<void()> lecture; bool permise; };
    // Each read of his own counter has counterparts on another counter or on the safe.
    // listerTransferts() takes the safe as its second argument and the counter as its third;
    // without either it covers all transfers and is refused.
    const Cas cas[] = {
        {"ses points", [&] { s.listerSessionsGuichet(sien); }, true},
        {"son journal", [&] { s.listerMouvementsPorteur({QStringLiteral("guichet"), sien}); }, true},
        {"ses transferts", [&] { s.listerTransferts(std::nullopt, std::nullopt, sien); }, true},
        {"son solde contrôlé", [&] { s.comparerSoldes({QStringLiteral("guichet"), sien}); }, true},
        {"son point compté", [&] { s.calculerPointGuichet(sien, QStringLiteral("900")); }, true},
        {"point compté d'un autre guichet", [&] { s.calculerPointGuichet(autre, QStringLiteral("900")); }, false},
        {"points d'un autre guichet", [&] { s.listerSessionsGuichet(autre); }, false},
        {"journal d'un autre guichet", [&] { s.listerMouvementsPorteur({QStringLiteral("guichet"), autre}); }, false},
        {"transferts d'un autre guichet", [&] { s.listerTransferts(std::nullopt, std::nullopt, autre); }, false},
        {"tous les transferts", [&] { s.listerTransferts(); }, false},
        {"transferts d'un coffre", [&] { s.listerTransferts(std::nullopt, c); }, false},
        {"un transfert de coffre", [&] { s.chargerTransfert(transfert); }, false},
        {"solde contrôlé d'un autre guichet", [&] { s.comparerSoldes({QStringLiteral("guichet"), autre}); }, false},
        {"solde recalculé d'un coffre", [&] { s.soldeRecalculePorteur({QStringLiteral("coffre"), c}); }, false},
        {"points en attente d'un coffre", [&] { s.listerPointsEnAttenteCoffre(c); }, false},
    };
    // refus() gives an empty text when the call goes through, which is what a permitted read must
    // return.
    for (const Cas& k : cas)
        EXPECT_EQ(refus(k.lecture), k.permise ? QString() : sansDroit) << k.nom;
}

// Each page's or tab's list, and the choices of its forms, read with its right.
TEST_F(DroitsRetiresTresorerieTest, ChaqueListeRefuseeSansLeDroitDeSaPage)
{
    ServicePaiements paiements(base());
    ServiceDepenses depenses(base());
    ServiceTresorerie s = tresorerie();
    const QString page = QStringLiteral("tresorerie.view");
    // Each entry pairs a right with a read it must open. A read entered twice is open to either
    // right: expense categories serve the expenses page and their own page, and the user choices
    // serve both "view" and "gerer".
    verifierCasDroits(base(), parametresBase(),
                      {
                          {page, {}, [&] { paiements.chargerSynthese(); }},
                          {page, {}, [&] { paiements.listerCreancesClients({}); }},
                          {page, {}, [&] { paiements.listerDettesFournisseurs({}); }},
                          {page, {}, [&] { paiements.chargerChoixTiers(true); }},
                          {page, {}, [&] { paiements.listerReglements(false, std::nullopt, std::nullopt, std::nullopt, 0, 20); }},
                          {QStringLiteral("depenses.view"), {}, [&] { depenses.listerPage(0, QString()); }},
                          {QStringLiteral("depenses.view"), {}, [&] { depenses.listerTypes(); }},
                          {QStringLiteral("depenses.categories"), {}, [&] { depenses.listerTypes(); }},
                          {QStringLiteral("tresorerie_generale.gerer"), {}, [&] { s.listerCategories(); }},
                          {QStringLiteral("tresorerie_generale.operer"), {}, [&] { s.listerCategoriesPourSens(QStringLiteral("sortie")); }},
                          {QStringLiteral("tresorerie_generale.view"), {}, [&] { s.listerCategoriesPourSens(QStringLiteral("entree")); }},
                          {QStringLiteral("tresorerie_generale.view"), {}, [&] { s.listerChoixUtilisateurs(); }},
                          {QStringLiteral("tresorerie_generale.gerer"), {}, [&] { s.listerChoixUtilisateurs(); }},
                      });
}

// Whether the user validates a safe's points is answered for the account as it is now.
TEST_F(DroitsRetiresTresorerieTest, ValidateurDuCoffreSelonLeCompteConnecte)
{
    const qint64 c = coffre();
    // With the validating group and the central till cleared, being the safe's responsible user is
    // the only link left, so the answers below depend on it alone.
    base().executer("UPDATE coffres_forts SET responsable_id = 9, groupe_validateur_id = NULL, caisse_centrale_id = NULL WHERE id = :c",
                    {{"c", c}});
    // One service object answers for both logins. Neither user has any right, so the answer goes
    // from true to false only because user 9 is responsible for the safe and user 8 is not.
    ServiceTresorerie s = tresorerie();
    connecterComme(9, {});
    EXPECT_TRUE(s.estValidateurCoffre(c));
    connecterComme(8, {});
    EXPECT_FALSE(s.estValidateurCoffre(c));
}

} // namespace
