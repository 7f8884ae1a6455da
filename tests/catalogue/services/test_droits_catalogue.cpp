#include "catalogue/services/service_etiquettes.h"
#include "catalogue/services/service_promotions.h"

#include "catalogue/outils_test_catalogue.h"
#include "support/cas_droits.h"

namespace {

class DroitsCatalogueTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCatalogue(base());
        connecterAvec(droitsCatalogue);
        creerProduitTest(base(), QStringLiteral("Savon"), creerCategorieTest(base()));
        deconnecter();
    }
};

TEST_F(DroitsCatalogueTest, ChaqueDroitRefuseParSonService)
{
    ServiceEtiquettes etiquettes(base());
    ServiceProduits produits(base());
    ServicePromotions promotions(base());
    ProduitEtiquette savon;
    savon.libelle = QStringLiteral("Savon");
    savon.prixVenteTtc = 472;
    verifierCasDroits(base(), parametresBase(),
                      {
                          {QStringLiteral("etiquettes.imprimer"), {}, [&] { etiquettes.imprimer({savon}, false, QStringLiteral("FCFA")); }},
                          {QStringLiteral("etiquettes.imprimer"), {}, [&] { etiquettes.imprimer({savon}, true, QStringLiteral("FCFA")); }},
                          {QStringLiteral("etiquettes.view"), {}, [&] { etiquettes.listerProduits(QString()); }},
                          {QStringLiteral("products.view"), {}, [&] { produits.pageProduits(std::nullopt, 0, QString(), QString(), 20); }},
                          {QStringLiteral("promotions.view"), {}, [&] { promotions.listerPage(QString(), 20); }},
                          {QStringLiteral("promotions.view"), {}, [&] { promotions.lireStatistiques(1); }},
                          // The till lists the active ones beside its promotion code.
                          {QStringLiteral("ventes.promotions"), {}, [&] { promotions.listerPage(QStringLiteral("actif"), 100); }},
                      });
}

} // namespace
