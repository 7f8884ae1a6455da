#include "realestate/base_loyers_test.h"
#include "realestate/services/service_exploitation_immo.h"
#include "realestate/services/service_proprietaires.h"

#include "support/cas_droits.h"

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

// The operations page's lists read for whoever the page is shown to, each of
// its keys alone, and are refused once it is withdrawn.
TEST_F(DroitsRetiresImmoTest, ListesDeLExploitationSelonLaPage)
{
    ServiceExploitationImmo exploitation(base());
    QList<CasDroitService> cas;
    for (const char* droit : {"immobilier.chauffeurs.view", "immobilier.visites.view", "immobilier.visites.manage",
                              "immobilier.depenses.manage", "immobilier.maintenance.manage", "immobilier.vehicules.manage"}) {
        cas.append({QString::fromLatin1(droit), {}, [&] { exploitation.listerChauffeurs(); }});
        cas.append({QString::fromLatin1(droit), {}, [&] { exploitation.listerVisites(); }});
    }
    verifierCasDroits(base(), parametresBase(), cas);
}

} // namespace
