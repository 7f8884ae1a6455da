// Statements sent by one addition to a table's order, counted in the server's general log.
#include "core/donnees/lecture_valeurs.h"
#include "restaurant/outils_test_caisse_resto.h"

using namespace resto_test;

namespace {

class AllerRetoursCaisseRestoTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        preparerCaisseResto(base());
        ouvrirSession(base(), 7);
        connecterAvec(droitsCaisseResto);
        tableId = table(base(), QStringLiteral("1"));
        for (int i = 0; i < 10; ++i)
            produits << produit(base(), QStringLiteral("Plat %1").arg(i), 1000.0 + i);
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    void ajouter(BaseDonnees& b, int i) { ServiceCaisseResto(b).ajouterProduit(produits[i], tableId); }
    // The till screen's addition: the state it shows after it.
    EtatCaisseResto ajouterEtLire(BaseDonnees& b, int i)
    {
        EtatCaisseResto e;
        ServiceCaisseResto(b).ajouterProduit(produits[i], tableId, {}, &e);
        return e;
    }
    qint64 tableId = 0;
    QList<qint64> produits;
};

// One test: the log is global and both counts share it.
TEST_F(AllerRetoursCaisseRestoTest, AjoutEnPeuDeRequetes)
{
    // On an order of nine lines: the product raises its unsent line, or comes as a new line.
    const QStringList relevee = requetesEnvoyees([&](BaseDonnees& b) { for (int i = 0; i < 9; ++i) ajouter(b, i); },
                                                 [&](BaseDonnees& b) { ajouter(b, 4); });
    EXPECT_LE(relevee.size(), 2) << relevee.join(u'\n').toStdString();
    const QStringList nouvelle = requetesEnvoyees([](BaseDonnees&) {}, [&](BaseDonnees& b) { ajouter(b, 9); });
    EXPECT_LE(nouvelle.size(), 2) << nouvelle.join(u'\n').toStdString();

    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(COUNT(*), '|', SUM(quantiteVendue) + 0e0, '|', SUM(totalGeneral) + 0e0) "
                                            "FROM caisse_resto_temps WHERE statut = 'encours'")),
              "10|11|11049");
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(totalVente + 0e0, '|', verrouille_par) FROM ventes")), "11049|7");

    // A line priced by a rule, raised again: the price read in one message, the rule written with the line.
    base().executer(QStringLiteral("INSERT INTO regles_prix (produit_id, prix) VALUES (:p, 900)"), {{"p", produits[3]}});
    const QStringList regle = requetesEnvoyees([&](BaseDonnees& b) { ajouter(b, 3); }, [&](BaseDonnees& b) { ajouter(b, 3); });
    EXPECT_LE(regle.size(), 3) << regle.join(u'\n').toStdString();
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(quantiteVendue + 0e0, '|', totalGeneral + 0e0, '|', regle_prix_appliquee_id "
                                            "IS NOT NULL) FROM caisse_resto_temps WHERE produit_id = :p"),
                     {{"p", produits[3]}}),
              "3|2700|1");
}

// An addition as the till screen makes it, its state included, in as many messages as the addition alone: that state
// is what a reload right after shows, the promotion pass's reduction line included, for a new order, a new line and
// one more unit.
TEST_F(AllerRetoursCaisseRestoTest, LAjoutEtLEtatQuIlMontreEnDeuxMessages)
{
    promotionSeuil(base());
    ServiceCaisseResto(base()).definirServeur(7, true);
    for (const int i : {0, 1, 1}) {
        SCOPED_TRACE(i);
        const EtatCaisseResto montre = ajouterEtLire(base(), i);
        EXPECT_EQ(vuEtat(montre), vuEtat(ServiceCaisseResto(base()).lireEtat()));
        // The sums read with the order, the kept waiter read with the session: as their own reads give them.
        EXPECT_EQ(montre.sousTotaux, ServiceCaisseResto(base()).sousTotaux(montre.commande.id));
        EXPECT_EQ(montre.serveurGarde, ServiceCaisseResto(base()).lireServeurParDefaut());
        EXPECT_TRUE(montre.serveurGarde.first);
    }
    EXPECT_EQ(ServiceCaisseResto(base()).lireEtat().commande.lignes.size(), 3); // the reduction line

    const QStringList ajout = requetesEnvoyees([&](BaseDonnees& b) { for (int i = 2; i < 9; ++i) ajouterEtLire(b, i); },
                                               [&](BaseDonnees& b) { ajouterEtLire(b, 4); });
    EXPECT_LE(ajout.size(), 2) << ajout.join(u'\n').toStdString();
    const QStringList rechargement = requetesEnvoyees([](BaseDonnees&) {}, [](BaseDonnees& b) { ServiceCaisseResto(b).lireEtat(); });
    EXPECT_EQ(rechargement.size(), 1) << rechargement.join(u'\n').toStdString();
}

} // namespace
