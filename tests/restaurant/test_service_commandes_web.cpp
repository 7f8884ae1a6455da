/*
 * Checks the list of web orders and the changes of their status. Orders are inserted directly by
 * SQL, then read or moved through the service, and the results are compared with its return
 * values, the stored status and the audit log. Listing works without a session, whereas a status
 * change needs one opened on an active user.
 */
#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/service_commandes_web.h"
#include "support/session_reelle.h"

using namespace resto_test;

namespace {

class TestCommandesWeb : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer("DELETE FROM commande_vitrine_lignes");
        base().executer("DELETE FROM commandes_vitrine");
    }
};

TEST_F(TestCommandesWeb, ListeFiltreeLignesComptesEtStatuts)
{
    const qint64 a = inserer(base(), "INSERT INTO commandes_vitrine (numero, nom_client, statut, total_estime, created_at) "
                                     "VALUES ('W-1', 'Awa', 'prete', 5000, '2026-01-02 10:11:12')");
    inserer(base(), "INSERT INTO commandes_vitrine (numero, statut, created_at) VALUES ('W-2', 'en_attente', NOW())");
    inserer(base(), "INSERT INTO commandes_vitrine (numero, statut, created_at) VALUES ('W-3', 'livree', NOW())");
    // Quantities are given as text here, so one that is not a number can be stored. It is read
    // back as 0 and its line stays in the list.
    base().executer("INSERT INTO commande_vitrine_lignes (commande_vitrine_id, libelle, quantite, prix_unitaire) VALUES "
                    "(:a, 'Garba', '2', 1500), (:a, 'Jus', 'x', 500)",
                    {{"a", a}});
    ServiceCommandesWeb s(base());
    const ListeCommandesWeb l = s.listerCommandesWeb(QStringLiteral("prete"));
    ASSERT_EQ(l.commandes.size(), 1);
    // Seconds are dropped from the stored 10:11:12.
    EXPECT_EQ(l.commandes[0].date, "2026-01-02 10:11");
    ASSERT_EQ(l.commandes[0].lignes.size(), 2);
    EXPECT_EQ(l.commandes[0].lignes[1].quantite, 0);
    // The filter narrows the orders but not the counts: the other statuses are still counted while
    // only 'prete' is listed.
    EXPECT_EQ(l.comptesParStatut.value("en_attente"), 1);
    EXPECT_EQ(l.comptesParStatut.value("livree"), 1);
    EXPECT_EQ(s.listerCommandesWeb().commandes.size(), 3);
    // A status without wording of its own comes back as its raw code.
    EXPECT_EQ(libelleStatutCommandeWeb("livree"), "livree");
    SessionReelle session(base(), parametresBase(), {});
    EXPECT_EQ(s.mettreAJourStatutCommandeWeb(a, "annulee"), "Statut de la commande W-1 mis à jour.");
    // Setting the status it already has must succeed again, not be mistaken for an order that does
    // not exist.
    EXPECT_EQ(s.mettreAJourStatutCommandeWeb(a, "annulee"), "Statut de la commande W-1 mis à jour.");
    // 'livree' can be present on a stored order but cannot be chosen here.
    EXPECT_EQ(refus([&] { s.mettreAJourStatutCommandeWeb(a, "livree"); }), "Le statut sélectionné est invalide.");
    EXPECT_EQ(refus([&] { s.mettreAJourStatutCommandeWeb(999999, "prete"); }), "Commande introuvable.");
}

// The page has no right of its own, but moving an order needs an active user, recorded as its author.
TEST_F(TestCommandesWeb, StatutChangeParUnUtilisateurActifQuiEnEstLAuteur)
{
    const qint64 a = inserer(base(), "INSERT INTO commandes_vitrine (numero, statut, created_at) VALUES ('W-9', 'en_attente', NOW())");
    ServiceCommandesWeb s(base());
    EXPECT_NE(SessionReelle::surPoste([&] { s.mettreAJourStatutCommandeWeb(a, "prete"); }), QString());
    EXPECT_EQ(valeur(base(), "SELECT statut FROM commandes_vitrine WHERE id = :a", {{"a", a}}), "en_attente");
    {
        SessionReelle session(base(), parametresBase(), {});
        EXPECT_EQ(SessionReelle::surPoste([&] { s.mettreAJourStatutCommandeWeb(a, "prete"); }), QString());
        EXPECT_EQ(valeur(base(), "SELECT CONCAT(user_id, ' ', action) FROM audit_logs WHERE auditable_type = 'commandes_vitrine' "
                                 "AND auditable_id = :a", {{"a", a}}),
                  QString::number(session.id()) + QStringLiteral(" modification_statut"));
        // The user is deactivated while the session is still open: the next change is refused all
        // the same, so being connected is not enough.
        session.desactiver();
        EXPECT_NE(SessionReelle::surPoste([&] { s.mettreAJourStatutCommandeWeb(a, "annulee"); }), QString());
    }
    // Still the value set while the user was active; the refused 'annulee' wrote nothing.
    EXPECT_EQ(valeur(base(), "SELECT statut FROM commandes_vitrine WHERE id = :a", {{"a", a}}), "prete");
}

} // namespace
