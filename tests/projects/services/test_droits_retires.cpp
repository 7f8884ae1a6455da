/*
 * Checks that the services reread the user's rights and account state at the time of the call, not
 * just at login. The first test submits three budgets, then decides one step with the right held,
 * one after its withdrawal and one after the account is deactivated, counting the steps still
 * pending in the table. The second runs the read methods of five services through
 * verifierCasDroits, pairing each call with the right it needs. Refusals are compared as text, an
 * empty string meaning that the call went through.
 */
#include "projects/services/service_analyse_projet.h"
#include "projects/services/service_budgets.h"
#include "projects/services/service_centres_couts.h"
#include "projects/services/service_objectifs.h"
#include "projects/services/service_taches.h"

#include "projects/outils_test_projets.h"
#include "support/cas_droits.h"

namespace {

class DroitsRetiresProjetsTest : public BaseProjetsTest {};

// An approver decides a budget's step; once his role's right is withdrawn, or
// his account deactivated, the next step is refused and stays pending.
TEST_F(DroitsRetiresProjetsTest, EtapeSuivanteRefuseeApresRetraitOuDesactivation)
{
    // A circuit of one level gives each budget a single step, so three budgets leave three steps:
    // one to decide and two that must stay pending.
    circuit(QStringLiteral("budget"), {"rh"});
    ServiceBudgets service(base());
    QList<qint64> etapes;
    for (int i = 0; i < 3; ++i) {
        SaisieBudget s = SaisieBudget::nouvelle();
        s.libelle = QStringLiteral("Budget %1").arg(i);
        s.type = QStringLiteral("ventes");
        s.montantPrevu = 1000;
        service.creer(s);
        // The budget just created has the highest id, which is how the test finds it without using
        // what creer returns.
        const qint64 id = lireEntier(texte(QStringLiteral("SELECT MAX(id) FROM budgets")));
        service.soumettre(id);
        // The four backslashes in the source reach SQL as two, which the SQL string literal reads
        // as one.
        etapes << lireEntier(texte(QStringLiteral("SELECT id FROM rh_approbations WHERE approbable_id = :b AND approbable_type = "
                                                  "'App\\\\Models\\\\Budget'"),
                                   {{"b", id}}));
    }
    const auto enAttente = [&] { return texte(QStringLiteral("SELECT COUNT(*) FROM rh_approbations WHERE statut = 'en_attente'")); };
    // Starting at -1 tells a listing that never ran from one that found nothing, which gives 0.
    qsizetype aDecider = -1;
    const auto lister = [&] { aDecider = service.listerEtapesADecider().size(); };

    SessionReelle session(base(), parametresBase(), {QStringLiteral("budgets.approbations.rh")});
    EXPECT_EQ(SessionReelle::surPoste(lister), QString());
    EXPECT_EQ(aDecider, 3);
    EXPECT_EQ(SessionReelle::surPoste([&] { service.deciderEtape(etapes[0], true, {}); }), QString());

    session.retirerDroits();
    // Losing the right does not make the listing fail: it succeeds and returns no step, while
    // deciding a step is refused with a message naming the role.
    EXPECT_EQ(SessionReelle::surPoste(lister), QString());
    EXPECT_EQ(aDecider, 0);
    EXPECT_EQ(SessionReelle::surPoste([&] { service.deciderEtape(etapes[1], true, {}); }),
              QStringLiteral("Vous n'avez pas le rôle ou la permission requis pour traiter cette étape (rh)."));
    // Three steps less the one approved at first leaves two, so the refused decision wrote
    // nothing.
    EXPECT_EQ(enAttente(), QStringLiteral("2"));

    // The rights come back before the account is deactivated, so the refusals that follow can come
    // from the account state alone.
    session.rendreDroits();
    session.desactiver();
    EXPECT_EQ(SessionReelle::surPoste(lister), QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(SessionReelle::surPoste([&] { service.deciderEtape(etapes[2], true, {}); }), QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(enAttente(), QStringLiteral("2"));
}

// Each page's lists read with the page's right, refused once it is withdrawn.
TEST_F(DroitsRetiresProjetsTest, ChaqueListeRefuseeSansLeDroitDeSaPage)
{
    // The fixture's session, opened with the budget rights, is closed so that it plays no part in
    // the cases below.
    deconnecter();
    ServiceCentresCouts centres(base());
    ServiceObjectifs objectifs(base());
    ServiceTaches taches(base());
    ServiceAnalyseProjet projets(base());
    ServiceBudgets budgets(base());
    const QString du = QStringLiteral("2026-01-01"), au = QStringLiteral("2026-12-31");
    // budgets.charger needs an existing row, otherwise a call made with the right could fail for
    // want of a budget.
    const qint64 budget = inserer(QStringLiteral("INSERT INTO budgets (libelle, type, annee) VALUES ('Ventes', 'ventes', 2026)"));
    verifierCasDroits(base(), parametresBase(),
                      {
                          {QStringLiteral("centres-couts.view"), {}, [&] { centres.lister(); }},
                          {QStringLiteral("centres-couts.view"), {}, [&] { centres.chargerSuivi(du, au); }},
                          {QStringLiteral("centres-couts.view"), {}, [&] { centres.listerEcritures(1, du, au); }},
                          {QStringLiteral("objectifs.view"), {}, [&] { objectifs.lister(); }},
                          {QStringLiteral("taches.view"), {}, [&] { taches.lister(std::nullopt, std::nullopt, QString(), std::nullopt, std::nullopt); }},
                          {QStringLiteral("taches.manage"), {}, [&] { taches.listerTachesCandidates(0); }},
                          // The budget form's proposal and impact, for a creator or an editor.
                          {QStringLiteral("budgets.create"), {}, [&] { budgets.proposerMontant(QStringLiteral("report_precedent"), 3, 0, QStringLiteral("ventes"), {}, {}, {}, {}); }},
                          {QStringLiteral("budgets.edit"), {}, [&] { budgets.previsualiserImpact(2026, QStringLiteral("ventes"), 100); }},
                          {QStringLiteral("projets.view"), {}, [&] { projets.lister(std::nullopt, QString(), std::nullopt); }},
                          {QStringLiteral("projets.view"), {}, [&] { projets.listerGuichets(); }},
                          {QStringLiteral("projets.view"), {}, [&] { projets.listerCoffres(); }},
                          {QStringLiteral("budgets.view"), {}, [&] { budgets.charger(budget); }},
                      });
}

} // namespace
