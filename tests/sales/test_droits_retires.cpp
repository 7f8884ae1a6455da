#include "sales/services/service_clients.h"

#include "sales/outils_test_ventes.h"
#include "support/session_reelle.h"

#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

class DroitsRetiresVentesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        vider(base());
        base().executer(QStringLiteral("DELETE FROM clients"));
    }
};

// A customer is created while the account holds the right; the next one is
// refused once the right is withdrawn or the account deactivated, and not written.
TEST_F(DroitsRetiresVentesTest, ClientSuivantRefuseApresRetraitOuDesactivation)
{
    ServiceClients service(base());
    SessionReelle session(base(), parametresBase(), {QStringLiteral("clients.create")});
    const auto creer = [&](const char* nom) {
        return [&service, &session, nom] {
            SaisieClient s;
            s.nom = QString::fromLatin1(nom);
            service.creerClient(s);
        };
    };
    EXPECT_EQ(SessionReelle::surPoste(creer("Awa")), QString());
    session.retirerDroits();
    EXPECT_EQ(SessionReelle::surPoste(creer("Bintou")), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    session.rendreDroits();
    session.desactiver();
    EXPECT_EQ(SessionReelle::surPoste(creer("Coulibaly")), QStringLiteral("Ce compte est désactivé."));
    const Lignes l = base().requete(QStringLiteral("SELECT GROUP_CONCAT(nom ORDER BY id) AS n FROM clients"));
    EXPECT_EQ(l.first().texte(u"n"), QStringLiteral("Awa"));
}

} // namespace
