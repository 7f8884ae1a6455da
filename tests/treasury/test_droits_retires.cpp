#include "treasury/base_tresorerie_test.h"

#include "support/session_reelle.h"

#include <functional>

namespace {

const QString sansDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");
const QString desactive = QStringLiteral("Ce compte est désactivé.");

class DroitsRetiresTresorerieTest : public BaseTresorerieTest {
protected:
    // Every movement, transfer and balance: what a refused action must leave as it was.
    static QString empreinte()
    {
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
    ServiceTresorerie s = tresorerie();
    struct Cas { const char* nom; std::function<void()> action; };
    const Cas cas[] = {
        {"transfert de coffre à coffre", [&] { s.transfererVersCoffre(a, b, QStringLiteral("100"), QStringLiteral("Transfert de fonds")); }},
        {"sortie d'un guichet d'un autre", [&] { s.enregistrerOperationGuichet(g, std::nullopt, QStringLiteral("50"), QStringLiteral("Sortie de caisse"), QString(), QStringLiteral("sortie")); }},
        {"journal d'un coffre", [&] { s.listerMouvementsPorteur({QStringLiteral("coffre"), a}); }},
        {"points d'un guichet", [&] { s.listerSessionsGuichet(g); }},
        {"transferts", [&] { s.listerTransferts(); }},
    };
    {
        SessionReelle session(base(), parametresBase(), {QStringLiteral("tresorerie_generale.gerer")});
        for (const Cas& c : cas)
            EXPECT_EQ(SessionReelle::surPoste(c.action), QString()) << c.nom;
        EXPECT_DOUBLE_EQ(solde("coffres_forts", b), 100);
        EXPECT_DOUBLE_EQ(solde("guichets", g), 4950);

        const QString avant = empreinte();
        session.retirerDroits();
        for (const Cas& c : cas)
            EXPECT_EQ(SessionReelle::surPoste(c.action), sansDroit) << c.nom;
        EXPECT_EQ(empreinte(), avant);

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
    s.transfererVersCoffre(c, coffre(0, true, QStringLiteral("Coffre B")), QStringLiteral("100"), QStringLiteral("Transfert de fonds"));
    const qint64 transfert = lireEntier(texte("SELECT MAX(id) FROM tresorerie_transferts"));
    connecterComme(9, {QStringLiteral("ventes.create")});
    struct Cas { const char* nom; std::function<void()> lecture; bool permise; };
    const Cas cas[] = {
        {"ses points", [&] { s.listerSessionsGuichet(sien); }, true},
        {"son journal", [&] { s.listerMouvementsPorteur({QStringLiteral("guichet"), sien}); }, true},
        {"ses transferts", [&] { s.listerTransferts(std::nullopt, std::nullopt, sien); }, true},
        {"son solde contrôlé", [&] { s.comparerSoldes({QStringLiteral("guichet"), sien}); }, true},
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
    for (const Cas& k : cas)
        EXPECT_EQ(refus(k.lecture), k.permise ? QString() : sansDroit) << k.nom;
}

} // namespace
