/*
 * Checks that the settings services judge rights by the account as it stands in the database. The
 * first test keeps one session open while its rights, its group and its account change, and tries
 * to create a till type after each step. The second goes through the reading calls of the settings
 * tabs and pairs each with a right that opens it.
 */
#include "settings/services/fonctionnalites_caisse.h"
#include "settings/services/service_fidelite.h"
#include "settings/services/service_moyens_paiement.h"
#include "settings/services/service_societe.h"
#include "settings/services/service_types_caisse.h"

#include "settings/outils_test_reglages.h"
#include "support/cas_droits.h"

namespace {

// Does not log anyone in: the sessions come from the tests themselves, since the account must
// really exist in the database.
class DroitsRetiresReglagesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("DELETE FROM types_caisse"));
    }
    // GROUP_CONCAT returns one row even for an empty table, so first() is always valid here. It
    // reads the table without going through the service and its rights.
    QString types() { return base().requete(QStringLiteral("SELECT GROUP_CONCAT(code ORDER BY code) AS c FROM types_caisse")).first().texte(u"c"); }
};

// Till types are kept by holders of their right or by the system group: each
// is read from the database at the next call, as the account is now.
TEST_F(DroitsRetiresReglagesTest, TypesDeCaisseSelonLeCompteActuel)
{
    ServiceTypesCaisse service(base());
    int n = 0;
    // The number goes up on every attempt, refused or not, so the codes left at the end tell which
    // attempts succeeded.
    const auto creer = [&] { service.creer(QStringLiteral("T%1").arg(++n), QStringLiteral("Type"), QString(), std::nullopt); };
    const QString sansDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");
    {
        // One session serves the whole block: nobody logs in again between the changes, so an
        // answer based on rights remembered from the login would show up.
        SessionReelle session(base(), parametresBase(), {QStringLiteral("parametres.types_caisse.manage")});
        EXPECT_EQ(SessionReelle::surPoste(creer), QString());
        session.retirerDroits();
        EXPECT_EQ(SessionReelle::surPoste(creer), sansDroit);
        session.renommerGroupe(QStringLiteral("SYSTEME")); // the system group, with no right
        EXPECT_EQ(SessionReelle::surPoste(creer), QString());
        session.renommerGroupe(QStringLiteral("Caisse"));
        EXPECT_EQ(SessionReelle::surPoste(creer), sansDroit);
        // The rights come back first, so that the next refusal can only be due to the disabled
        // account.
        session.rendreDroits();
        session.desactiver();
        EXPECT_EQ(SessionReelle::surPoste(creer), QStringLiteral("Ce compte est désactivé."));
    }
    // Five attempts: T1 passed with the right and T3 with the system group, while T2, T4 and T5
    // were refused and wrote nothing. Codes are stored in lowercase.
    EXPECT_EQ(types(), QStringLiteral("t1,t3"));
}

TEST_F(DroitsRetiresReglagesTest, ChaqueListeRefuseeSansLeDroitDeSonOnglet)
{
    ServiceFidelite fidelite(base());
    ServiceSociete societe(base());
    ServiceParametresCaisse caisse(base());
    ServiceMoyensPaiement moyens(base());
    // Hides the fixture's types() inside this test.
    ServiceTypesCaisse types(base());
    // A call listed twice opens with either right: the currencies, for example, with societe.view
    // or with comptabilite.config, because two tabs show them.
    verifierCasDroits(base(), parametresBase(),
                      {
                          {QStringLiteral("fidelite.paliers.view"), {}, [&] { fidelite.listerPaliers(); }},
                          {QStringLiteral("fidelite.parametres"), {}, [&] { fidelite.chargerParametres(); }},
                          {QStringLiteral("fidelite.paliers.view"), {}, [&] { fidelite.chargerParametres(); }},
                          {QStringLiteral("societe.view"), {}, [&] { societe.listerSecteurs(); }},
                          {QStringLiteral("societe.view"), {}, [&] { societe.listerPays(); }},
                          {QStringLiteral("societe.view"), {}, [&] { societe.listerModelesEtats(); }},
                          {QStringLiteral("societe.view"), {}, [&] { societe.listerMagasins(); }},
                          {QStringLiteral("societe.view"), {}, [&] { societe.listerDevises(); }},
                          {QStringLiteral("comptabilite.config"), {}, [&] { societe.listerDevises(); }},
                          {QStringLiteral("tva.view"), {}, [&] { societe.listerTva(); }},
                          {QStringLiteral("societe.view"), {}, [&] { societe.listerTva(); }},
                          {QStringLiteral("tva.view"), {}, [&] { societe.listerArsi(); }},
                          {QStringLiteral("societe.view"), {}, [&] { societe.listerArsi(); }},
                          {QStringLiteral("societe.view"), {}, [&] { caisse.chargerInterrupteurs(); }},
                          {QStringLiteral("comptabilite.config"), {}, [&] { moyens.lister(); }},
                          {QStringLiteral("parametres.types_caisse.manage"), {}, [&] { types.lister(); }},
                      });
}

} // namespace
