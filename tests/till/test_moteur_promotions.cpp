#include "till/services/moteur_promotions.h"
#include "till/services/service_panier_caisse.h"

#include "core/lecture_valeurs.h"
#include "till/outils_test_vente.h"

using namespace caisse_test;

namespace {

class MoteurPromotionsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        base().executer(QStringLiteral("DELETE FROM promotion_applications"));
        base().executer(QStringLiteral("DELETE FROM promotions"));
        connecterAvec(droitsVente);
        insererProduit(base(), {QStringLiteral("A"), 1000, 100, 18, 1, 5});
        insererProduit(base(), {QStringLiteral("B"), 500, 100, 18, 1, 6});
    }
    void TearDown() override { deconnecter(); }
    qint64 promotion(const QString& type, const QString& colonnes = {}, const QString& valeurs = {})
    {
        static int n = 0;
        return inserer(base(),
                       QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente%1) "
                                      "VALUES (:n, 'Promo', :t, 1%2)")
                           .arg(colonnes.isEmpty() ? QString() : QStringLiteral(", ") + colonnes,
                                valeurs.isEmpty() ? QString() : QStringLiteral(", ") + valeurs),
                       {{"n", QStringLiteral("PRM%1").arg(++n)}, {"t", type}});
    }
    void scanner(const QString& code, int fois = 1)
    {
        for (int i = 0; i < fois; ++i)
            panier.ajouterProduit(std::nullopt, code, {}, std::nullopt, std::nullopt, std::nullopt, 7);
    }
    QString total() { return valeur(base(), QStringLiteral("SELECT totalVente FROM ventes")); }
    QString n(const QString& sql) { return valeur(base(), sql); }

    ServicePanierCaisse panier{base()};
};

TEST_F(MoteurPromotionsTest, CategorieEtSeuilsSeCumulentEtSontPlafonnes)
{
    promotion(QStringLiteral("categorie_pourcentage"), QStringLiteral("categorie_id, valeur_reduction"),
              QStringLiteral("5, 10"));
    promotion(QStringLiteral("seuil_montant_reduction"),
              QStringLiteral("seuil_montant, type_reduction, valeur_reduction, valeur_reduction_max"),
              QStringLiteral("1500, 'pourcentage', 50, 200"));
    scanner(QStringLiteral("A"));
    // A re-priced 900; its line is out of the threshold base, so no reduction yet.
    EXPECT_EQ(total(), "900.00");
    EXPECT_EQ(n("SELECT CONCAT(prixUnitaire + 0e0, '|', prix_original + 0e0, '|', promotion_prix_fixe) FROM ventedetailtemps"),
              "900|1000|1");
    scanner(QStringLiteral("B"), 3);
    // B lines 1500 reach the threshold: 50 % capped at 200.
    EXPECT_EQ(total(), "2200.00");
    EXPECT_EQ(n("SELECT COUNT(*) FROM promotion_applications"), "2");
    // Dropping a unit re-runs the pass: below the threshold, the reduction goes.
    const qint64 ligneB = lireEntier(n("SELECT id FROM ventedetailtemps WHERE prixUnitaire = 500"));
    panier.modifierQuantite(ligneB, 2, 7);
    EXPECT_EQ(total(), "1900.00");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemps WHERE promotion_reduction = 1"), "0");

    // A fixed amount larger than the cart is capped so the sale never goes below zero.
    base().executer(QStringLiteral("DELETE FROM promotions"));
    const qint64 p = promotion(QStringLiteral("montant_atteint_reduction"), QStringLiteral("valeur_reduction"),
                               QStringLiteral("5000"));
    base().executer(QStringLiteral("INSERT INTO promotion_conditions (promotion_id, condition_type, condition_value) "
                                   "VALUES (:p, 'seuil_montant', 100)"),
                    {{"p", p}});
    panier.modifierQuantite(ligneB, 3, 7);
    EXPECT_EQ(total(), "0.00");
    EXPECT_EQ(n("SELECT CONCAT(prixUnitaire + 0e0) FROM ventedetailtemps WHERE prixUnitaire = 1000"), "1000");
}

TEST_F(MoteurPromotionsTest, JoursHeuresEtCategorieClient)
{
    const QString jour = n("SELECT DAYOFWEEK(NOW()) - 1");
    const QString autreJour = QString::number((lireEntier(jour) + 1) % 7);
    const struct {
        QString colonnes;
        QString valeurs;
        bool applique;
    } cas[] = {
        {QStringLiteral("jour_semaine"), u'\'' + jour + u'\'', true},
        {QStringLiteral("jour_semaine"), u'\'' + autreJour + u'\'', false},
        {QStringLiteral("jour_semaine"), jour == QLatin1String("0") ? QStringLiteral("'7'") : QStringLiteral("'9'"),
         jour == QLatin1String("0")},
        {QStringLiteral("jour_semaine"), QStringLiteral("'all'"), true},
        {QStringLiteral("heure_debut, heure_fin"), QStringLiteral("'00:00', '23:59:59'"), true},
        {QStringLiteral("heure_debut, heure_fin"), QStringLiteral("'00:00', '00:00:00'"), false},
        {QStringLiteral("categorie_client_id"), QStringLiteral("3"), false},
        {QStringLiteral("est_permanente, date_debut, date_fin"), QStringLiteral("0, CURDATE(), CURDATE()"), true},
        {QStringLiteral("est_permanente, date_fin"), QStringLiteral("0, CURDATE() - INTERVAL 1 DAY"), false},
        {QStringLiteral("statut"), QStringLiteral("'inactif'"), false},
    };
    for (const auto& c : cas) {
        base().executer(QStringLiteral("DELETE FROM promotions"));
        base().executer(QStringLiteral("DELETE FROM ventedetailtemps"));
        base().executer(QStringLiteral("DELETE FROM ventes"));
        const QString colonnes = QStringLiteral("categorie_id, valeur_reduction, ") + c.colonnes;
        const QString valeurs = QStringLiteral("5, 10, ") + c.valeurs;
        // est_permanente is given once: the case's own value replaces the default 1.
        if (c.colonnes.startsWith(QLatin1String("est_permanente"))) {
            inserer(base(),
                    QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, %1) VALUES ('X', 'P', "
                                   "'categorie_pourcentage', %2)")
                        .arg(colonnes, valeurs));
        } else {
            promotion(QStringLiteral("categorie_pourcentage"), colonnes, valeurs);
        }
        scanner(QStringLiteral("A"));
        EXPECT_EQ(total(), c.applique ? "900.00" : "1000.00") << c.colonnes.toStdString() << " " << c.valeurs.toStdString();
    }
}

} // namespace
