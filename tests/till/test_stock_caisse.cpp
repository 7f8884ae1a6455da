#include "till/services/service_panier_caisse.h"
#include "till/services/stock_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include "till/outils_test_vente.h"

using namespace caisse_test;

namespace {

// Dishes, menus and baskets at the till: riz 10, poisson 4 and sauce 3 in stock;
// PLAT (riz + poisson, priced from them, 2 prepared), MENU 2500 (riz + poisson + 2 sauces), PAN a basket of 3, PAN2 without row.
class StockComposeCaisseTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        base().executer(QStringLiteral("DELETE FROM compositions"));
        base().executer(QStringLiteral("DELETE FROM paniers"));
        connecterAvec(droitsVente);
        riz = insererProduit(base(), {QStringLiteral("RIZ"), 500, 10});
        poisson = insererProduit(base(), {QStringLiteral("POISSON"), 1500, 4});
        sauce = insererProduit(base(), {QStringLiteral("SAUCE"), 200, 3});
        plat = compose(QStringLiteral("PLAT"), QStringLiteral("Plat"), 0, {{riz, 1}, {poisson, 1}});
        base().executer(QStringLiteral("UPDATE produits SET stock_prepare = 2 WHERE id = :i"), {{"i", plat}});
        menu = compose(QStringLiteral("MENU"), QStringLiteral("Menu"), 2500, {{riz, 1}, {poisson, 1}, {sauce, 2}});
        pan = insererProduit(base(), {QStringLiteral("PAN"), 5000, 0});
        insererProduit(base(), {QStringLiteral("PAN2"), 4000, 5});
        base().executer(QStringLiteral("UPDATE produits SET type_produit = 'panier' WHERE codebarre IN ('PAN', 'PAN2')"));
        base().executer(QStringLiteral("INSERT INTO paniers (codebarre, quantite_stock) VALUES ('PAN', 3)"));
    }
    void TearDown() override { deconnecter(); }

    qint64 compose(const QString& code, const QString& type, double prix, const QList<std::pair<qint64, double>>& composants)
    {
        const qint64 id = insererProduit(base(), {code, prix, 0});
        base().executer(QStringLiteral("UPDATE produits SET type_produit = :t WHERE id = :i"), {{"t", type}, {"i", id}});
        for (const auto& [enfant, q] : composants)
            base().executer(QStringLiteral("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :e, :q)"),
                            {{"p", id}, {"e", enfant}, {"q", q}});
        return id;
    }
    QString ajouter(const QString& code, qint64 user = 7)
    {
        const PosteConnecte poste(user);
        return panier.ajouterProduit(std::nullopt, code, {}, std::nullopt, std::nullopt, std::nullopt);
    }
    qint64 ligne(qint64 produit)
    {
        return valeur(base(), QStringLiteral("SELECT id FROM ventedetailtemps WHERE produit_id = %1").arg(produit)).toLongLong();
    }
    void valider() { validation.validerVente(std::nullopt, QStringLiteral("100000"), QStringLiteral("Espece"), {}); }
    QString n(const QString& sql) { return valeur(base(), sql); }
    // Stock of riz|poisson|sauce, the dish's prepared stock, then the basket's row and product.
    QString stocks()
    {
        return n(QStringLiteral("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(quantitestock + 0e0 ORDER BY id) FROM produits "
                                "WHERE id IN (%1, %2, %3)), (SELECT stock_prepare + 0e0 FROM produits WHERE id = %4), "
                                "(SELECT quantite_stock + 0e0 FROM paniers), (SELECT quantitestock + 0e0 FROM produits "
                                "WHERE id = %5))")
                     .arg(riz)
                     .arg(poisson)
                     .arg(sauce)
                     .arg(plat)
                     .arg(pan));
    }
    QString mouvements()
    {
        return n(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(typeMouvement, ':', p.codebarre, ':', quantiteAvant + 0e0, '>', "
                                "quantiteApres + 0e0) ORDER BY m.id SEPARATOR ' ') FROM mouvements m JOIN produits p "
                                "ON p.id = m.produit_id"));
    }

    ServicePanierCaisse panier{base()};
    ServiceValidationVenteCaisse validation{base()};
    qint64 riz = 0, poisson = 0, sauce = 0, plat = 0, menu = 0, pan = 0;
};

TEST_F(StockComposeCaisseTest, AjoutEtQuantiteDesPlatsMenusEtPaniers)
{
    // A price rule never re-prices a basket.
    base().executer(QStringLiteral("INSERT INTO regles_prix (produit_id, prix) VALUES (:p, 100)"), {{"p", pan}});
    EXPECT_EQ(ajouter(QStringLiteral("PLAT")), QStringLiteral("Plat 'Article PLAT' ajouté avec succès !"));
    EXPECT_EQ(ajouter(QStringLiteral("MENU")), QStringLiteral("Menu 'Article MENU' ajouté avec succès !"));
    EXPECT_EQ(ajouter(QStringLiteral("PAN")), QStringLiteral("Produit 'Article PAN' ajouté avec succès !"));
    EXPECT_EQ(refus([&] { ajouter(QStringLiteral("PAN2")); }),
              QStringLiteral("Ce panier n'est pas enregistré dans la table des stocks paniers !"));
    EXPECT_EQ(n(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(prixUnitaire + 0e0, '/', hash_resolution IS NULL) ORDER BY produit_id) "
                               "FROM ventedetailtemps")),
              "2000/1,2500/1,5000/1");

    // The dish goes past its prepared stock on its components; the menu's second unit needs 4 sauces of 3.
    ajouter(QStringLiteral("PLAT"));
    ajouter(QStringLiteral("PLAT"));
    EXPECT_EQ(refus([&] { ajouter(QStringLiteral("MENU")); }),
              QStringLiteral("Impossible d'ajouter plus de 'Article MENU'. Stock insuffisant pour 'Article SAUCE'. Requis: 4, "
                             "Disponible: 3"));
    EXPECT_EQ(refus([&] { panier.modifierQuantite(ligne(menu), 2); }),
              QStringLiteral("Stock insuffisant pour le produit composé ! Stock insuffisant pour 'Article SAUCE'. Requis: 4, "
                             "Disponible: 3"));
    EXPECT_EQ(refus([&] { panier.modifierQuantite(ligne(pan), 4); }), QStringLiteral("Stock insuffisant ! Disponible: 3"));
    panier.modifierQuantite(ligne(pan), 3);
    EXPECT_EQ(n("SELECT GROUP_CONCAT(quantiteVendue + 0e0 ORDER BY produit_id) FROM ventedetailtemps"), "3,1,3");

    // Nothing in stock for the first unit: refused at the add, no sale left behind for that seller.
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 0 WHERE id = :i"), {{"i", poisson}});
    base().executer(QStringLiteral("UPDATE paniers SET quantite_stock = 0"));
    EXPECT_EQ(refus([&] { ajouter(QStringLiteral("MENU"), 8); }),
              QStringLiteral("Stock insuffisant pour 'Article POISSON'. Requis: 1, Disponible: 0"));
    EXPECT_EQ(refus([&] { ajouter(QStringLiteral("PAN"), 8); }),
              QStringLiteral("Stock insuffisant pour 'Article PAN' ! (Disponible : 0)"));
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE user_id = 8"), "0");
    // The dish still comes from its prepared stock; the refused adds took no sale id, the ticket's number.
    EXPECT_EQ(ajouter(QStringLiteral("PLAT"), 8), QStringLiteral("Plat 'Article PLAT' ajouté avec succès !"));
    EXPECT_EQ(n("SELECT MAX(id) - MIN(id) FROM ventes"), "1");
}

TEST_F(StockComposeCaisseTest, ValidationDecrementeStockPrepareComposantsEtPaniers)
{
    // Two dishes from the prepared stock.
    ajouter(QStringLiteral("PLAT"));
    ajouter(QStringLiteral("PLAT"));
    valider();
    EXPECT_EQ(stocks(), "10,4,3|0|3|0");
    EXPECT_EQ(mouvements(), "vente_plat_prepare:PLAT:2>0");

    // A dish without prepared stock, a menu and two baskets in one sale.
    base().executer(QStringLiteral("DELETE FROM mouvements"));
    ajouter(QStringLiteral("PLAT"));
    ajouter(QStringLiteral("MENU"));
    ajouter(QStringLiteral("PAN"));
    ajouter(QStringLiteral("PAN"));
    valider();
    EXPECT_EQ(stocks(), "8,2,1|0|1|1");
    EXPECT_EQ(mouvements(), "vente_composant:RIZ:10>9 vente_composant:POISSON:4>3 vente_plat:PLAT:0>0 "
                            "vente_composant:RIZ:9>8 vente_composant:POISSON:3>2 vente_composant:SAUCE:3>1 "
                            "vente_menu:MENU:0>0 vente:PAN:3>1");

    // A menu whose sauce ran short after the add: refused by the pre-check in the composition's own wording,
    // nothing written.
    base().executer(QStringLiteral("DELETE FROM mouvements"));
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 3 WHERE id = :i"), {{"i", sauce}});
    ajouter(QStringLiteral("MENU"));
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 1 WHERE id = :i"), {{"i", sauce}});
    EXPECT_EQ(refus([&] { valider(); }),
              QStringLiteral("Impossible de valider la vente :\nStock insuffisant pour 'Article SAUCE'. Requis: 2, Disponible: 1"));
    EXPECT_EQ(stocks(), "8,2,1|0|1|1");
    EXPECT_EQ(n("SELECT COUNT(*) FROM mouvements"), "0");
    EXPECT_EQ(n("SELECT statut FROM ventes ORDER BY id DESC LIMIT 1"), "encours");

    // A basket short at the pre-check.
    panier.supprimerLigne(ligne(menu));
    ajouter(QStringLiteral("PAN"));
    panier.modifierQuantite(ligne(pan), 1);
    base().executer(QStringLiteral("UPDATE paniers SET quantite_stock = 0.5"));
    EXPECT_EQ(refus([&] { valider(); }),
              QStringLiteral("Impossible de valider la vente :\nStock Panier insuffisant : Article PAN (Disponible: 0.5, "
                             "Demandé: 1)"));
}

// A service or bread baked on site (stock not managed, none counted), and any product while the store manages no
// stock: it sells at the till whatever its count, which stays as it was.
TEST_F(StockComposeCaisseTest, VenteSansStockGere)
{
    struct Cas {
        const char* code;
        int gestionProduit;
        int gestionMagasin;
    };
    for (const Cas& c : {Cas{"PAIN", 0, 1}, Cas{"SERVICE", 1, 0}}) {
        SCOPED_TRACE(c.code);
        base().executer(QStringLiteral("UPDATE magasins SET gestionStock = :g"), {{"g", c.gestionMagasin}});
        const qint64 id = insererProduit(base(), {QString::fromLatin1(c.code), 150, 0, 18, c.gestionProduit});
        ajouter(QString::fromLatin1(c.code));
        panier.modifierQuantite(ligne(id), 5);
        valider();
        EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(v.statut, '|', d.quantiteVendue + 0e0, '|', p.quantitestock + 0e0) FROM ventes v "
                                   "JOIN ventedetails d ON d.vente_id = v.id JOIN produits p ON p.id = d.produit_id WHERE p.id = %1")
                        .arg(id)),
                  "valide|5|0");
    }
}

// A menu whose second component was deleted and whose first runs short: the messages in the components' order.
TEST_F(StockComposeCaisseTest, ManquesDansLOrdreDesComposants)
{
    const qint64 perdu = insererProduit(base(), {QStringLiteral("PERDU"), 100, 50});
    const qint64 m = compose(QStringLiteral("MENU2"), QStringLiteral("Menu"), 3000, {{poisson, 5}, {perdu, 1}, {sauce, 4}});
    base().executer(QStringLiteral("DELETE FROM produits WHERE id = :i"), {{"i", perdu}});
    const auto verifier = [&] {
        return base().transaction([&](ConnexionTransaction& cx) {
            const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :i"), {{"i", m}}).lignes;
            return verifierDisponibiliteComposition(cx, p.first(), true, 1).message;
        });
    };
    EXPECT_EQ(verifier(), QStringLiteral("Stock insuffisant pour 'Article POISSON'. Requis: 5, Disponible: 4 | Un composant n'existe "
                                         "plus dans la base de données ! | Stock insuffisant pour 'Article SAUCE'. Requis: 4, "
                                         "Disponible: 3"));
    EXPECT_EQ(refus([&] { ajouter(QStringLiteral("MENU2")); }), verifier());
}

// Eight tills sell the same menu while its fish runs out: three sales go through, the others are refused by name.
TEST_F(StockComposeCaisseTest, HuitCaissesSurLeMemeMenu)
{
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 3 WHERE id = :i"), {{"i", poisson}});
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 100 WHERE id IN (:r, :s)"), {{"r", riz}, {"s", sauce}});
    const ReleveStocks depart = releverStocks(base());
    // Every till holds the menu in its cart; then they all pay at once.
    for (int u = 0; u < 8; ++u) {
        base().executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (:i, 'V', :n, 'ac')"),
                        {{"i", 101 + u}, {"n", QStringLiteral("v%1").arg(u)}});
        ajouter(QStringLiteral("MENU"), 101 + u);
    }
    const QStringList r = course(8, [](BaseDonnees& b, int i) {
        const PosteConnecte poste(101 + i);
        ServiceValidationVenteCaisse(b).validerVente(std::nullopt, QStringLiteral("2500"), QStringLiteral("Espece"), {});
    });
    EXPECT_EQ(succesCourse(r), 3) << r.join(u'\n').toStdString();
    for (const QString& e : r)
        if (!e.isEmpty()) {
            EXPECT_TRUE(e.startsWith(QStringLiteral("Impossible de valider la vente :\n")) && e.contains(u"Article POISSON"))
                << e.toStdString();
        }
    EXPECT_EQ(n(QStringLiteral("SELECT GROUP_CONCAT(quantitestock + 0e0 ORDER BY id) FROM produits WHERE id IN (%1, %2, %3)")
                    .arg(riz)
                    .arg(poisson)
                    .arg(sauce)),
              "97,0,94");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide'"), "3");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemps WHERE statut = 'encours'"), "5"); // refused carts kept
    // Per validated sale: one menu movement and three component movements, with the ticket of that sale.
    EXPECT_EQ(n("SELECT GROUP_CONCAT(CONCAT(typeMouvement, ':', n) ORDER BY typeMouvement) FROM (SELECT typeMouvement, "
                "COUNT(*) AS n FROM mouvements m JOIN ventes v ON v.numTicket = m.identifiantObjet AND v.statut = 'valide' "
                "GROUP BY typeMouvement) x"),
              "vente_composant:9,vente_menu:3");
    EXPECT_EQ(n("SELECT COUNT(*) FROM mouvements"), "12");
    EXPECT_EQ(ecartsStocks(base(), depart).join(u'\n'), QString());
}

} // namespace
