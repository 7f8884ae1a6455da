/*
 * Checks that the accounting services apply rights at the moment of each call, not just when a
 * session opens. One test follows a single write while the session loses its rights, gets them
 * back and is then deactivated, and reads the table to see which value got through. The other
 * hands a table of rights and read calls to a shared checker. Both work on the fixture's database,
 * and each service is built once and reused, so a change of rights must take effect on an existing
 * object.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/services/service_clotures.h"
#include "accounting/services/service_comptabilite.h"
#include "accounting/services/service_comptes_comptables.h"
#include "accounting/services/service_declarations_tva.h"
#include "accounting/services/service_exercices.h"
#include "accounting/services/service_immobilisations.h"

#include "support/cas_droits.h"

namespace {

class DroitsRetiresComptaTest : public BaseComptableTest {};

// A bank account role is assigned while the account holds the setting right;
// the next assignment is refused once the right is withdrawn or the account
// deactivated, and the setting keeps the first value.
TEST_F(DroitsRetiresComptaTest, AffectationSuivanteRefuseeApresRetraitOuDesactivation)
{
    ServiceComptesComptables s(base());
    // Returns a deferred call, so that surPoste runs the assignment itself and gives back its
    // refusal as text. The service is captured by reference and the number by value, since the
    // inner lambda outlives the parameter.
    const auto affecter = [&](const char* numero) { return [&s, numero] { s.affecterCompte("compte_banque", QString::fromLatin1(numero)); }; };
    {
        SessionReelle session(base(), parametresBase(), {QStringLiteral("comptabilite.config")});
        // An empty string means that the call went through; this first write is the value the last
        // check looks for.
        EXPECT_EQ(SessionReelle::surPoste(affecter("512000")), QString());
        session.retirerDroits();
        EXPECT_EQ(SessionReelle::surPoste(affecter("521000")), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
        // The rights come back before the deactivation, so the next refusal can only come from the
        // disabled account and its message differs from the previous one.
        session.rendreDroits();
        session.desactiver();
        EXPECT_EQ(SessionReelle::surPoste(affecter("521000")), QStringLiteral("Ce compte est désactivé."));
    }
    // Both refused calls tried 521000, so finding 512000 shows that neither wrote before being
    // refused.
    EXPECT_EQ(texte("SELECT valeur FROM configurations_comptables WHERE cle = 'compte_banque'"), "512000");
}

// Each tab's lists read with the tab's right, refused once it is withdrawn.
TEST_F(DroitsRetiresComptaTest, ChaqueListeRefuseeSansLeDroitDeSonOnglet)
{
    ServiceComptabilite comptabilite(base());
    ServiceClotures clotures(base());
    ServiceImmobilisations immobilisations(base());
    ServiceDeclarationsTva tva(base());
    ServiceExercices exercices(base());
    ServiceComptesComptables comptes(base());
    // The lambdas hold references to the services above, which must stay alive until this call
    // returns. Their results are dropped, as only acceptance or refusal counts. A read listed
    // under two rights, such as listerParametres, must accept either one alone.
    verifierCasDroits(base(), parametresBase(),
                      {
                          {QStringLiteral("plan-comptable.view"), {}, [&] { comptabilite.rechercherComptes(QString(), std::nullopt, QString(), 0); }},
                          {QStringLiteral("plan-comptable.view"), {}, [&] { comptabilite.compteUtilise(1); }},
                          {QStringLiteral("ecritures.view"), {}, [&] { comptabilite.rechercherEcritures(std::nullopt, 0); }},
                          {QStringLiteral("ecritures.view"), {}, [&] { comptabilite.listerJournaux(false); }},
                          {QStringLiteral("ecritures.view"), {}, [&] { comptabilite.listerComptesSaisie(); }},
                          {QStringLiteral("comptabilite.view"), {}, [&] { exercices.lister(); }},
                          // The set-up tabs read for their right or for a reader of the accounting.
                          {QStringLiteral("comptabilite.config"), {}, [&] { exercices.listerParametres(); }},
                          {QStringLiteral("comptabilite.view"), {}, [&] { exercices.listerParametres(); }},
                          {QStringLiteral("comptabilite.config"), {}, [&] { comptes.listerEtatsRoles(); }},
                          {QStringLiteral("comptabilite.view"), {}, [&] { comptes.listerVentesEnErreur(); }},
                          {QStringLiteral("comptabilite.config"), {}, [&] { comptes.listerOperationsEnAttente(); }},
                          {QStringLiteral("clotures.view"), {}, [&] { clotures.moisExercice(); }},
                          {QStringLiteral("clotures.view"), {}, [&] { clotures.syntheseExercice(); }},
                          {QStringLiteral("immobilisations.view"), {}, [&] { immobilisations.lister(0, QString()); }},
                          {QStringLiteral("tva.view"), {}, [&] { tva.listerPage(QString(), 0); }},
                          {QStringLiteral("tva.view"), {}, [&] { tva.syntheseExercice(); }},
                          {QStringLiteral("tva.view"), {}, [&] { tva.calculerPeriode(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")); }},
                      });
}

} // namespace
