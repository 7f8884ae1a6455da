#include "accounting/base_comptable_test.h"
#include "accounting/services/service_comptes_comptables.h"

#include "support/session_reelle.h"

namespace {

class DroitsRetiresComptaTest : public BaseComptableTest {};

// A bank account role is assigned while the account holds the setting right;
// the next assignment is refused once the right is withdrawn or the account
// deactivated, and the setting keeps the first value.
TEST_F(DroitsRetiresComptaTest, AffectationSuivanteRefuseeApresRetraitOuDesactivation)
{
    ServiceComptesComptables s(base());
    const auto affecter = [&](const char* numero) { return [&s, numero] { s.affecterCompte("compte_banque", QString::fromLatin1(numero), 7); }; };
    {
        SessionReelle session(base(), parametresBase(), {QStringLiteral("comptabilite.config")});
        EXPECT_EQ(SessionReelle::surPoste(affecter("512000")), QString());
        session.retirerDroits();
        EXPECT_EQ(SessionReelle::surPoste(affecter("521000")), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
        session.rendreDroits();
        session.desactiver();
        EXPECT_EQ(SessionReelle::surPoste(affecter("521000")), QStringLiteral("Ce compte est désactivé."));
    }
    EXPECT_EQ(texte("SELECT valeur FROM configurations_comptables WHERE cle = 'compte_banque'"), "512000");
}

} // namespace
