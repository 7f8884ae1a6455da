#include "realestate/base_loyers_test.h"
#include "realestate/services/service_proprietaires.h"

#include "support/session_reelle.h"

namespace {

class DroitsRetiresImmoTest : public BaseLoyersTest {};

// An owner's commission is set while the account holds the right; the next
// change is refused once the right is withdrawn or the account deactivated.
TEST_F(DroitsRetiresImmoTest, TauxSuivantRefuseApresRetraitOuDesactivation)
{
    const qint64 p = client(QStringLiteral("Bamba"));
    ServiceProprietaires service(base());
    const auto taux = [&](double t) { return [&service, p, t] { service.definirTauxCommission(p, t); }; };
    {
        SessionReelle session(base(), parametresBase(), {QStringLiteral("immobilier.proprietaires.manage")});
        EXPECT_EQ(SessionReelle::surPoste(taux(10)), QString());
        session.retirerDroits();
        EXPECT_EQ(SessionReelle::surPoste(taux(20)), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
        session.rendreDroits();
        session.desactiver();
        EXPECT_EQ(SessionReelle::surPoste(taux(30)), QStringLiteral("Ce compte est désactivé."));
    }
    EXPECT_DOUBLE_EQ(lireDecimal(texte("SELECT taux_commission_defaut FROM im_proprietaires_profils WHERE client_id = :c", {{"c", p}})), 10);
}

} // namespace
