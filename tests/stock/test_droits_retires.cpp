#include "stock/base_stock_test.h"
#include "stock/services/service_fournisseurs.h"

#include "support/session_reelle.h"

namespace {

class DroitsRetiresStockTest : public BaseStockTest {};

// A supplier is created while the account holds the right; the next one is
// refused once the right is withdrawn or the account deactivated, and not written.
TEST_F(DroitsRetiresStockTest, FournisseurSuivantRefuseApresRetraitOuDesactivation)
{
    ServiceFournisseurs service(base());
    const QString avant = base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM fournisseurs")).first().texte(u"n");
    {
        SessionReelle session(base(), parametresBase(), {QStringLiteral("fournisseurs.create")});
        const auto creer = [&](const char* nom) {
            return [&service, &session, nom] { service.creerFournisseur({QString::fromLatin1(nom)}, session.id()); };
        };
        EXPECT_EQ(SessionReelle::surPoste(creer("Sodeci")), QString());
        session.retirerDroits();
        EXPECT_EQ(SessionReelle::surPoste(creer("Cie")), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
        session.rendreDroits();
        session.desactiver();
        EXPECT_EQ(SessionReelle::surPoste(creer("Orange")), QStringLiteral("Ce compte est désactivé."));
    }
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM fournisseurs")).first().texte(u"n").toInt(), avant.toInt() + 1);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM fournisseurs WHERE nom IN ('Cie', 'Orange')")).first().texte(u"n"),
              QStringLiteral("0"));
}

} // namespace
