/*
 * Fills the sales tables directly, then reads them back through
 * ServiceRecu::listerDernieresVentes. SetUp empties the sales and logs a user in with the
 * last-tickets right, and session() makes the till sessions that the sales hang on. No seller is
 * passed to the service, so the logged-in user decides whose sales come back.
 */
#include "till/services/service_recu.h"

#include "till/outils_test_vente.h"

using namespace caisse_test;

namespace {

class DernieresVentesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        connecterAvec({QStringLiteral("ventes.derniers_tickets")});
    }
    void TearDown() override { deconnecter(); }
    // RAND() gives each session its own number, so one test can create several. The returned id is
    // what the sales are attached to.
    qint64 session(const QString& statut, const QString& type = QStringLiteral("caisse"))
    {
        return inserer(base(), QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse) "
                                              "VALUES (CONCAT('S', RAND()), '7', :t, :s, 'confirmer')"),
                       {{"t", type}, {"s", statut}});
    }
};

TEST_F(DernieresVentesTest, CinqPlusRecentesDeLaSessionOuverte)
{
    ServiceRecu recu(base());
    EXPECT_TRUE(recu.listerDernieresVentes().isEmpty());
    const qint64 ouverte = session(QStringLiteral("Ouvert"));
    const qint64 fermee = session(QStringLiteral("Ferme"));
    const qint64 resto = session(QStringLiteral("Ouvert"), QStringLiteral("resto"));
    QList<qint64> ids;
    // Seven valid sales for a list of five: totals run from 100 to 106, so ids[6] comes first,
    // ids[2] last, and the two oldest drop out.
    for (int i = 0; i < 7; ++i)
        ids << insererVente(base(), ouverte, 7, {QStringLiteral("valide"), i == 6 ? QString() : QStringLiteral("Espece"), 100.0 + i});
    // Each of these sales departs from the listed ones in one respect, so a filter that stopped
    // working would change the size or the first id below.
    insererVente(base(), fermee, 7, {QStringLiteral("valide")});
    insererVente(base(), ouverte, 7, {QStringLiteral("attente")});
    insererVente(base(), ouverte, 7, {QStringLiteral("valide"), QStringLiteral("Espece"), 1, 0, 0, QStringLiteral("caisse"), true});
    insererVente(base(), ouverte, 8, {QStringLiteral("valide")});
    const qint64 r = insererVente(base(), resto, 7, {QStringLiteral("valide")});
    // Same created_at: newest id first.
    const QList<VenteRecente> l = recu.listerDernieresVentes();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l.first().id, ids.last());
    EXPECT_EQ(l.last().id, ids[2]);
    EXPECT_FALSE(l.first().modePaiement);
    EXPECT_EQ(l[1].modePaiement, "Espece");
    EXPECT_DOUBLE_EQ(l.first().total, 106);
    ASSERT_EQ(recu.listerDernieresVentes(QStringLiteral("resto")).size(), 1);
    EXPECT_EQ(recu.listerDernieresVentes(QStringLiteral("resto")).first().id, r);
    // Another seller sees his own tickets, never these.
    const PosteConnecte autre(8);
    EXPECT_TRUE(recu.listerDernieresVentes().isEmpty());
}

} // namespace
