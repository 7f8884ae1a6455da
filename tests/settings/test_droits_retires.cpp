#include "settings/services/service_fidelite.h"
#include "settings/services/service_types_caisse.h"

#include "settings/outils_test_reglages.h"
#include "support/cas_droits.h"

namespace {

class DroitsRetiresReglagesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("DELETE FROM types_caisse"));
    }
    QString types() { return base().requete(QStringLiteral("SELECT GROUP_CONCAT(code ORDER BY code) AS c FROM types_caisse")).first().texte(u"c"); }
};

// Till types are kept by holders of their right or by the system group: each
// is read from the database at the next call, as the account is now.
TEST_F(DroitsRetiresReglagesTest, TypesDeCaisseSelonLeCompteActuel)
{
    ServiceTypesCaisse service(base());
    int n = 0;
    const auto creer = [&] { service.creer(QStringLiteral("T%1").arg(++n), QStringLiteral("Type"), QString(), std::nullopt); };
    const QString sansDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");
    {
        SessionReelle session(base(), parametresBase(), {QStringLiteral("parametres.types_caisse.manage")});
        EXPECT_EQ(SessionReelle::surPoste(creer), QString());
        session.retirerDroits();
        EXPECT_EQ(SessionReelle::surPoste(creer), sansDroit);
        session.renommerGroupe(QStringLiteral("SYSTEME")); // the system group, with no right
        EXPECT_EQ(SessionReelle::surPoste(creer), QString());
        session.renommerGroupe(QStringLiteral("Caisse"));
        EXPECT_EQ(SessionReelle::surPoste(creer), sansDroit);
        session.rendreDroits();
        session.desactiver();
        EXPECT_EQ(SessionReelle::surPoste(creer), QStringLiteral("Ce compte est désactivé."));
    }
    EXPECT_EQ(types(), QStringLiteral("t1,t3"));
}

TEST_F(DroitsRetiresReglagesTest, ChaqueListeRefuseeSansLeDroitDeSonOnglet)
{
    ServiceFidelite fidelite(base());
    verifierCasDroits(base(), parametresBase(), {{QStringLiteral("fidelite.paliers.view"), {}, [&] { fidelite.listerPaliers(); }}});
}

} // namespace
