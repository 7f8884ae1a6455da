/*
 * Checks which right opens each catalogue service call, and that writes carry the id of the
 * logged-in user. The fixture prepares one product and one promotion, then logs out, so that each
 * test chooses its own session. Two tests hand tables of right and call to verifierCasDroits; the
 * third opens a SessionReelle, writes through four services and reads the author columns back with
 * plain SQL.
 */
#include "catalogue/services/service_complements.h"
#include "catalogue/services/service_contextes_vente.h"
#include "catalogue/services/service_etiquettes.h"
#include "catalogue/services/service_promotions.h"
#include "catalogue/services/service_referentiels_produit.h"

#include "catalogue/outils_test_catalogue.h"
#include "support/cas_droits.h"

namespace {

// Leaves two real rows behind for the cases that need an existing id: the product savon_ and the
// promotion PR1. No user stays logged in once SetUp is over.
class DroitsCatalogueTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, as the lines after it already use the database.
        TestAvecBase::SetUp();
        viderCatalogue(base());
        // The full list of rights is needed while the category and product are created, since both
        // go through ServiceProduits.
        connecterAvec(droitsCatalogue);
        savon_ = creerProduitTest(base(), QStringLiteral("Savon"), creerCategorieTest(base()));
        // Written with plain SQL, not through ServicePromotions: the row names no author or
        // modifier, so a modifier found later comes from the call under test.
        promotion_ = inserer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion) VALUES ('PR1', 'Soldes', "
                                            "'reduction_produit')"));
        deconnecter();
    }
    qint64 inserer(const QString& sql)
    {
        // The id is taken from the result of the insert itself, within its transaction, so no
        // other connection's insert can be mistaken for it.
        return base().transaction([&](ConnexionTransaction& cx) { return cx.executer(sql).dernierIdInsere; });
    }
    qint64 savon_ = 0;
    qint64 promotion_ = 0;
};

TEST_F(DroitsCatalogueTest, ChaqueDroitRefuseParSonService)
{
    // The services are locals because the lambdas below capture them by reference; they must live
    // until verifierCasDroits returns.
    ServiceEtiquettes etiquettes(base());
    ServiceProduits produits(base());
    ServicePromotions promotions(base());
    // Filled by hand, without an id: printing receives the label data from its caller, here the
    // name and the price of 472 that saisieTest also uses.
    ProduitEtiquette savon;
    savon.libelle = QStringLiteral("Savon");
    savon.prixVenteTtc = 472;
    // Printing has two rows, one for each value of its boolean argument, so that neither path
    // escapes the right. A new service call needs its own row here or in the table of the next
    // test.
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

// The lists and choices behind each page, tab or form, each with the right
// that opens it.
TEST_F(DroitsCatalogueTest, ChaqueListeRefuseeSansLeDroitDeSaPage)
{
    ServiceProduits produits(base());
    ServicePromotions promotions(base());
    ServiceContextesVente contextes(base());
    ServiceComplements complements(base());
    ServiceReferentielsProduit referentiels(base());
    // A call reached from several pages has one row per right: genererCodeBarre appears under
    // products.create and again under products.edit, so each right is tried by itself. The sale
    // context calls are likewise repeated under products.categories and products.view. Where a row
    // matters, savon_ and promotion_ supply ids that exist; the searches use "Sav", the start of
    // the fixture's product name.
    verifierCasDroits(base(), parametresBase(),
                      {
                          {QStringLiteral("products.view"), {}, [&] { produits.listerNomsFournisseurs(); }},
                          {QStringLiteral("products.create"), {}, [&] { produits.genererCodeBarre(); }},
                          {QStringLiteral("products.edit"), {}, [&] { produits.genererCodeBarre(); }},
                          {QStringLiteral("products.create"), {}, [&] { referentiels.chargerChoixUnites(std::nullopt, std::nullopt); }},
                          {QStringLiteral("products.edit"), {}, [&] { referentiels.chargerChoixUnites(std::nullopt, std::nullopt); }},
                          {QStringLiteral("products.familles"), {}, [&] { referentiels.listerFamilles(); }},
                          {QStringLiteral("products.unites_mesure"), {}, [&] { referentiels.listerTypesMesure(); }},
                          {QStringLiteral("products.unites_mesure"), {}, [&] { referentiels.listerUnitesMesure(); }},
                          {QStringLiteral("resto.motifs_annulation.manage"), {}, [&] { referentiels.listerMotifsAnnulation(); }},
                          {QStringLiteral("products.complements_edit"), {}, [&] { complements.listerProduitsLiables(savon_); }},
                          {QStringLiteral("promotions.edit"), {}, [&] { promotions.chargerSaisie(promotion_); }},
                          {QStringLiteral("promotions.create"), {}, [&] { promotions.listerCategoriesActives(); }},
                          {QStringLiteral("promotions.edit"), {}, [&] { promotions.listerCategoriesActives(); }},
                          {QStringLiteral("promotions.create"), {}, [&] { promotions.rechercherProduits(QStringLiteral("Sav")); }},
                          {QStringLiteral("promotions.edit"), {}, [&] { promotions.rechercherProduits(QStringLiteral("Sav")); }},
                          {QStringLiteral("products.categories"), {}, [&] { contextes.listerContextes(); }},
                          {QStringLiteral("products.categories"), {}, [&] { contextes.listerSurcharges(1); }},
                          {QStringLiteral("products.categories"), {}, [&] { contextes.listerSousFamilles(); }},
                          {QStringLiteral("products.categories"), {}, [&] { contextes.chercherProduits(QStringLiteral("Sav")); }},
                          {QStringLiteral("products.categories"), {}, [&] { contextes.prixParContexte(savon_); }},
                          {QStringLiteral("products.view"), {}, [&] { contextes.listerContextes(); }},
                          {QStringLiteral("products.view"), {}, [&] { contextes.listerSurcharges(1); }},
                          {QStringLiteral("products.view"), {}, [&] { contextes.listerSousFamilles(); }},
                          {QStringLiteral("products.view"), {}, [&] { contextes.chercherProduits(QStringLiteral("Sav")); }},
                          {QStringLiteral("products.view"), {}, [&] { contextes.prixParContexte(savon_); }},
                      });
}

// A product with opening stock, a complements group, a sale context and a
// promotion's status are written and audited under the logged-in user.
TEST_F(DroitsCatalogueTest, AuteurEstLUtilisateurDeLaSession)
{
    // Opened after SetUp has logged out, so the author expected below is this session's user and
    // not the one that prepared the fixture.
    SessionReelle session(base(), parametresBase(), droitsCatalogue);
    ASSERT_NE(session.id(), 7);
    // ASSERT, not EXPECT: the reads below take the first row of what this block writes, so going
    // on after a failure would make no sense.
    ASSERT_EQ(SessionReelle::surPoste([&] {
                  SaisieProduit s = saisieTest(QStringLiteral("Lait"), creerCategorieTest(base(), QStringLiteral("Laitages")));
                  // A non-zero opening quantity is what makes the creation write a stock movement,
                  // whose author is checked below.
                  s.quantiteInitiale = 4;
                  ServiceProduits(base()).creerProduit(s);
                  ServiceComplements(base()).creerGroupe(savon_, QStringLiteral("Parfum"), 0, std::nullopt, false, true, 0);
                  ServiceContextesVente(base()).creerContexte(QStringLiteral("Terrasse"), std::nullopt, QString());
                  ServicePromotions(base()).basculerStatut(promotion_);
              }),
              QString());
    const QString u = QString::number(session.id());
    // Each query must name its column v and return at least one row. The GROUP_CONCAT and COUNT
    // queries return exactly one, even when nothing matches.
    const auto valeurs = [&](const QString& sql) {
        return base().requete(sql).first().texte(u"v");
    };
    EXPECT_EQ(valeurs("SELECT createur AS v FROM produits WHERE libelle = 'Lait'"), u);
    // DISTINCT folds equal authors into one: rows all written by user 12 give "12", while a second
    // author would give something like "12,15" and fail. NULL authors are skipped by GROUP_CONCAT.
    EXPECT_EQ(valeurs("SELECT GROUP_CONCAT(DISTINCT createur) AS v FROM categories WHERE libelleCategorie = 'Laitages'"), u);
    // With no movement at all the result would be NULL, so this also proves that the opening stock
    // was recorded.
    EXPECT_EQ(valeurs("SELECT GROUP_CONCAT(DISTINCT m.user_id) AS v FROM mouvements m JOIN produits p ON p.id = m.produit_id "
                      "WHERE p.libelle = 'Lait'"),
              u);
    // PR1 was inserted without a modifier, so the value can only come from basculerStatut.
    EXPECT_EQ(valeurs("SELECT modificateur AS v FROM promotions WHERE numpromotion = 'PR1'"), u);
    // Counts everything since viderCatalogue emptied audit_logs, including what SetUp did: an
    // added audit entry for creating a product or a category would change this number.
    EXPECT_EQ(valeurs("SELECT COUNT(*) AS v FROM audit_logs"), "3");
    EXPECT_EQ(valeurs("SELECT GROUP_CONCAT(DISTINCT user_id) AS v FROM audit_logs"), u);
}

} // namespace
