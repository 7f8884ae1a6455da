#include "core/lecture_valeurs.h"
#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/service_compositions.h"

using namespace resto_test;

namespace {

const QStringList droitsCompositions{QStringLiteral("plats.view"), QStringLiteral("plats.edit"), QStringLiteral("menus.view"),
                                     QStringLiteral("menus.edit")};

class TestServiceCompositions : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("DELETE FROM compositions"));
        base().executer(QStringLiteral("DELETE FROM produits"));
        connecterAvec(droitsCompositions);
        plat = produit("Garba", "Plat");
        menu = produit("Menu midi", "Menu");
        autreMenu = produit("Menu soir", "Menu");
        attieke = produit("Attiéké", "composant", 1000, 18);
        thon = produit("Thon", "composant", 500, 0);
        boisson = produit("Bissap", "Simple", 300, 0);
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    qint64 produit(const QString& libelle, const QString& type, double cout = 0, double tva = 0)
    {
        return inserer(base(), QStringLiteral("INSERT INTO produits (libelle, type_produit, statut, prixachatht, tva, unite, updated_at) "
                                              "VALUES (:l, :t, 'ac', :c, :v, 'kg', NOW())"),
                       {{"l", libelle}, {"t", type}, {"c", cout}, {"v", tva}});
    }
    ServiceCompositions s{base()};
    qint64 plat = 0, menu = 0, autreMenu = 0, attieke = 0, thon = 0, boisson = 0;
};

TEST_F(TestServiceCompositions, LiensPermisEtRefus)
{
    struct Cas {
        qint64 enfant;
        qint64 parent;
        QString type;
        double quantite;
        QString attendu;
    };
    const QList<Cas> cas = {
        {attieke, plat, "Plat", 0.0005, "La quantité doit être d'au moins 0,001."},
        {attieke, plat, "Plat", 0.001, ""},
        {attieke, plat, "Plat", 1, "Ce composant a déjà été ajouté à ce plat"},
        {boisson, plat, "Plat", 1, "Composant invalide ou non disponible"},
        {attieke, menu, "Plat", 1, "Ce produit n'est pas un plat."},
        {plat, menu, "Menu", 1, ""},
        {boisson, menu, "Menu", 1, ""},
        {autreMenu, menu, "Menu", 1, "Un menu ne peut pas contenir un autre menu, ni se contenir lui-même."},
        {menu, menu, "Menu", 1, "Un menu ne peut pas contenir un autre menu, ni se contenir lui-même."},
        {boisson, menu, "Menu", 2, "Cet article a déjà été ajouté à ce menu"},
        {boisson, menu, "Boisson", 1, "Type de produit composé inconnu."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { s.ajouterComposant(c.enfant, c.parent, c.type, c.quantite); }), c.attendu) << c.attendu.toStdString();
    EXPECT_EQ(refus([&] { s.retirerComposant(thon, plat); }), "Aucune composition trouvée pour ce produit et ce composant");
    const FicheComposition f = s.chargerFiche(plat);
    ASSERT_EQ(f.composants.size(), 1);
    EXPECT_EQ(f.composants[0].uniteMesure.value_or(""), "kg");
    EXPECT_DOUBLE_EQ(f.composants[0].quantite, 0.001);
    EXPECT_EQ(s.listerComposantsDisponibles("Menu", "", menu).size(), 4); // Garba, the two components, Bissap
    EXPECT_EQ(s.listerProduitsComposes("Menu", 0, "midi").total, 1);
    connecterAvec({QStringLiteral("plats.view")});
    EXPECT_EQ(refus([&] { s.ajouterComposant(thon, plat, "Plat", 1); }), refusDroit);
    EXPECT_EQ(refus([&] { s.retirerComposant(attieke, plat); }), refusDroit);
}

TEST_F(TestServiceCompositions, CoutAchatRecalcule)
{
    EXPECT_EQ(refus([&] { s.validerComposition(plat); }), "Impossible de calculer le coût : aucun composant.");
    s.ajouterComposant(attieke, plat, "Plat", 1);
    s.ajouterComposant(thon, plat, "Plat", 2);
    EXPECT_DOUBLE_EQ(s.validerComposition(plat), 2000);
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(prixachatht, '/', tva, '/', prixachatttc) FROM produits WHERE id = :i", {{"i", plat}}),
              "2000.00/9.00/2180.00");
    base().executer("UPDATE produits SET prixachatht = 0 WHERE type_produit = 'composant'");
    EXPECT_DOUBLE_EQ(s.validerComposition(plat), 0);
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(prixachatht, '/', tva, '/', prixachatttc) FROM produits WHERE id = :i", {{"i", plat}}),
              "0.00/0.00/0.00");
    s.definirPrixVente(plat, 2500);
    s.definirPrixVente(plat, 2500);
    EXPECT_EQ(refus([&] { s.definirPrixVente(plat, -1); }), "Le prix de vente ne peut pas être négatif.");
    EXPECT_EQ(refus([&] { s.definirPrixVente(999999, 1); }), "Produit introuvable");
    s.viderComposition(plat);
    EXPECT_TRUE(s.chargerFiche(plat).composants.isEmpty());
    EXPECT_DOUBLE_EQ(s.chargerFiche(plat).prixVenteTtc, 2500);
}

TEST_F(TestServiceCompositions, MemeComposantAjouteParDeuxPostes)
{
    const qint64 p = plat, e = attieke;
    const QStringList r = courseDeuxPostes(parametresBase(), [p, e](BaseDonnees& b) {
        ServiceCompositions(b).ajouterComposant(e, p, QStringLiteral("Plat"), 1);
        return QString();
    });
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM compositions"), "1");
    EXPECT_EQ(r.count(QStringLiteral("Ce composant a déjà été ajouté à ce plat")), 1);
}

} // namespace
