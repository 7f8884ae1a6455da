#include "projects/services/service_budgets.h"

#include "projects/outils_test_projets.h"
#include "support/session_reelle.h"

namespace {

class DroitsRetiresProjetsTest : public BaseProjetsTest {};

// An approver decides a budget's step; once his role's right is withdrawn, or
// his account deactivated, the next step is refused and stays pending.
TEST_F(DroitsRetiresProjetsTest, EtapeSuivanteRefuseeApresRetraitOuDesactivation)
{
    circuit(QStringLiteral("budget"), {"rh"});
    ServiceBudgets service(base());
    QList<qint64> etapes;
    for (int i = 0; i < 3; ++i) {
        SaisieBudget s = SaisieBudget::nouvelle();
        s.libelle = QStringLiteral("Budget %1").arg(i);
        s.type = QStringLiteral("ventes");
        s.montantPrevu = 1000;
        service.creer(s);
        const qint64 id = lireEntier(texte(QStringLiteral("SELECT MAX(id) FROM budgets")));
        service.soumettre(id);
        etapes << lireEntier(texte(QStringLiteral("SELECT id FROM rh_approbations WHERE approbable_id = :b AND approbable_type = "
                                                  "'App\\\\Models\\\\Budget'"),
                                   {{"b", id}}));
    }
    const auto enAttente = [&] { return texte(QStringLiteral("SELECT COUNT(*) FROM rh_approbations WHERE statut = 'en_attente'")); };
    qsizetype aDecider = -1;
    const auto lister = [&] { aDecider = service.listerEtapesADecider().size(); };

    SessionReelle session(base(), parametresBase(), {QStringLiteral("budgets.approbations.rh")});
    EXPECT_EQ(SessionReelle::surPoste(lister), QString());
    EXPECT_EQ(aDecider, 3);
    EXPECT_EQ(SessionReelle::surPoste([&] { service.deciderEtape(etapes[0], true, {}); }), QString());

    session.retirerDroits();
    EXPECT_EQ(SessionReelle::surPoste(lister), QString());
    EXPECT_EQ(aDecider, 0);
    EXPECT_EQ(SessionReelle::surPoste([&] { service.deciderEtape(etapes[1], true, {}); }),
              QStringLiteral("Vous n'avez pas le rôle ou la permission requis pour traiter cette étape (rh)."));
    EXPECT_EQ(enAttente(), QStringLiteral("2"));

    session.rendreDroits();
    session.desactiver();
    EXPECT_EQ(SessionReelle::surPoste(lister), QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(SessionReelle::surPoste([&] { service.deciderEtape(etapes[2], true, {}); }), QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(enAttente(), QStringLiteral("2"));
}

} // namespace
