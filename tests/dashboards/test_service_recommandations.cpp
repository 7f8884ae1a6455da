/*
 * Checks the recommendations drawn from sales, stock, till sessions and inventories, on both sides
 * of the limits where one appears or disappears. The fixture runs each test with kept sales totals
 * and again from the sales themselves, with the same results expected. Its helpers write rows
 * straight into the tables, dated by the server's clock, so that ages in days hold whenever a test
 * runs. The service is then asked for one kind of recommendation at a time, and in the last test
 * for the whole sorted list.
 */
#include "core/donnees/lecture_valeurs.h"
#include "dashboards/outils_test_tableaux_bord.h"
#include "dashboards/services/service_recommandations.h"

namespace {

class ServiceRecommandationsTest : public BaseTableauxBordTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        BaseTableauxBordTest::SetUp();
        cumulsVentes(GetParam());
        base().executer(QStringLiteral("DELETE FROM magasins"));
        base().executer(QStringLiteral("DELETE FROM users WHERE id >= 900"));
    }
    // `n` units of product `p` sold at `quand` (an SQL expression of the server's clock).
    static void vendre(qint64 p, double n, const QString& quand, const QString& statut = QStringLiteral("valide"), bool supprimee = false)
    {
        // quand goes into the text because an SQL expression can't be bound as a value; the rest
        // is bound. An empty QVariant is bound as NULL, which leaves the sale undeleted.
        const qint64 v = inserer(QStringLiteral("INSERT INTO ventes (totalVente, dateValidation, statut, deleted_at) VALUES (10, %1, :s, :x)").arg(quand),
                                 {{"s", statut}, {"x", supprimee ? QVariant(QStringLiteral("2025-01-01 00:00:00")) : QVariant()}});
        inserer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue) VALUES (:v, :p, :q)"), {{"v", v}, {"p", p}, {"q", n}});
    }
    static void session(qint64 vendeur, double ecart)
    {
        inserer(QStringLiteral("INSERT INTO sessionventes (vendeur, statut, ecart, dateHeureFermeture) VALUES (:v, 'Fermer', :e, NOW() - INTERVAL 1 DAY)"),
                {{"v", QString::number(vendeur)}, {"e", ecart}});
    }
    static qint64 utilisateur(qint64 id, const QString& nom)
    {
        inserer(QStringLiteral("INSERT INTO users (id, name, username) VALUES (:i, :n, :n)"), {{"i", id}, {"n", nom}});
        return id;
    }
};

TEST_P(ServiceRecommandationsTest, Reapprovisionnement)
{
    struct Cas {
        QVariant stock;
        int priorite; // 0: nothing
        QString message;
    };
    // Valid sales are 3 + 2 = 5. Stock 5 still warns and 6 doesn't; were the cancelled and deleted
    // 9s counted, 6 would be under 23 and warn too. A negative stock reads as used up.
    const QList<Cas> cas{{5, 80, "Vendu 5 unité(s) cette semaine, il ne reste que 5 en stock."},
                         {6, 0, {}},
                         {0, 100, "Vendu 5 unité(s) cette semaine et le stock est désormais épuisé."},
                         {-2, 100, "Vendu 5 unité(s) cette semaine et le stock est désormais épuisé."}};
    for (const Cas& c : cas) {
        // Sales of the pass before stay in ventes but lose their lines, so they add no quantity to
        // the new product.
        base().executer(QStringLiteral("DELETE FROM ventedetails"));
        base().executer(QStringLiteral("DELETE FROM produits"));
        const qint64 p = produit(QStringLiteral("Riz"), c.stock);
        vendre(p, 3, QStringLiteral("NOW() - INTERVAL 1 DAY"));
        vendre(p, 2, QStringLiteral("NOW()"));
        vendre(p, 9, QStringLiteral("NOW()"), QStringLiteral("annulee"));
        vendre(p, 9, QStringLiteral("NOW()"), QStringLiteral("valide"), true);
        const QList<Recommandation> r = ServiceRecommandations(base()).recommanderReapprovisionnement();
        if (c.priorite == 0) {
            EXPECT_TRUE(r.isEmpty());
            continue;
        }
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.first().priorite, c.priorite);
        EXPECT_EQ(r.first().titre, "Pensez à réapprovisionner « Riz »");
        EXPECT_EQ(r.first().message, c.message);
    }
}

TEST_P(ServiceRecommandationsTest, WeekendEtTopProduits)
{
    const qint64 a = produit(QStringLiteral("Attiéké"), 100);
    const qint64 b = produit(QStringLiteral("Bissap"), 100);
    // Last Saturday and last Wednesday, within 28 days.
    const QString samedi = QStringLiteral("(CURDATE() - INTERVAL (WEEKDAY(CURDATE()) + 2) DAY + INTERVAL 10 HOUR)");
    // WEEKDAY is 0 on Monday and 6 on Sunday, so this goes back 5 to 11 days and samedi 2 to 8:
    // both land in the week before the current one, whatever the day of the run. The ten hours
    // keep the sale clear of midnight.
    const QString mercredi = QStringLiteral("(CURDATE() - INTERVAL (WEEKDAY(CURDATE()) + 5) DAY + INTERVAL 10 HOUR)");
    vendre(a, 3, samedi);
    vendre(a, 3, mercredi);
    vendre(b, 2, samedi);
    vendre(b, 3, mercredi);
    // Attiéké sold 3 of 6 at the weekend, 50%, and is kept; Bissap sold 2 of 5, 40%, and isn't.
    const QList<Recommandation> w = ServiceRecommandations(base()).recommanderProduitsWeekend();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w.first().titre, "« Attiéké » se vend surtout le week-end");
    EXPECT_TRUE(w.first().message.startsWith("50% des ventes"));
    EXPECT_EQ(w.first().priorite, 55);

    // The week starts on Monday here: the sales above belong to the week before and don't count,
    // even on a Monday, when Saturday is two days back.
    EXPECT_TRUE(ServiceRecommandations(base()).recommanderTopProduitsSemaine().isEmpty());
    vendre(b, 4, QStringLiteral("CURDATE() + INTERVAL 1 SECOND"));
    const QList<Recommandation> t = ServiceRecommandations(base()).recommanderTopProduitsSemaine();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.first().message, "Bissap");
    EXPECT_EQ(t.first().priorite, 20);
}

TEST_P(ServiceRecommandationsTest, EcartsVendeurs)
{
    const qint64 perte = utilisateur(901, QStringLiteral("awa"));
    const qint64 bon = utilisateur(902, QStringLiteral("koffi"));
    const qint64 seul = utilisateur(903, QStringLiteral("yao"));
    session(perte, -3000);
    session(perte, -3000);
    for (int i = 0; i < 3; ++i)
        session(bon, 1000);
    // One session at -9000 brings no recommendation, although the gap is larger than awa's -6000
    // over two: a single closing isn't enough.
    session(seul, -9000);
    const QList<Recommandation> r = ServiceRecommandations(base()).recommanderEcartsVendeurs();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0).type, "ecart_negatif");
    EXPECT_EQ(r.at(0).titre, "Écarts de caisse à surveiller : awa");
    EXPECT_EQ(r.at(0).message, "Cumul d'écart de -6 000 FCFA sur 2 session(s) fermée(s) ces 30 derniers jours (2 en manque).");
    EXPECT_EQ(r.at(1).type, "ecart_positif");
    EXPECT_EQ(r.at(1).niveau, "success");
    EXPECT_EQ(r.at(1).message,
              "Aucun écart négatif sur 3 sessions clôturées ces 30 derniers jours (cumul de 3 000 FCFA). Pensez à le/la valoriser.");
}

TEST_P(ServiceRecommandationsTest, InventaireEtProduitsInactifs)
{
    ServiceRecommandations s(base());
    // With no validated inventory at all the advice is given too, at a higher priority than after
    // 45 days.
    ASSERT_EQ(s.recommanderInventaireAncien().size(), 1);
    EXPECT_EQ(s.recommanderInventaireAncien().first().priorite, 70);
    // Priority 0 stands for no recommendation: the limit lies between 44 and 45 days.
    for (const auto& [jours, priorite] : QList<std::pair<int, int>>{{44, 0}, {45, 65}}) {
        base().executer(QStringLiteral("DELETE FROM inventaires"));
        inserer(QStringLiteral("INSERT INTO inventaires (statut, dateValidation) VALUES ('valide', NOW() - INTERVAL :j DAY)"), {{"j", jours}});
        const QList<Recommandation> r = s.recommanderInventaireAncien();
        EXPECT_EQ(r.size(), priorite ? 1 : 0) << jours;
        if (priorite) {
            EXPECT_EQ(r.first().message, "Le dernier inventaire validé date de 45 jours. Pensez à en planifier un nouveau.");
        }
    }

    const qint64 p120 = produit(QStringLiteral("Cent vingt"), 2);
    const qint64 p250 = produit(QStringLiteral("Deux cent cinquante"), 1.5);
    produit(QStringLiteral("Jamais"), 1234.5);
    const qint64 recent = produit(QStringLiteral("Récent"), 3);
    vendre(p120, 1, QStringLiteral("NOW() - INTERVAL 120 DAY"));
    vendre(p250, 1, QStringLiteral("NOW() - INTERVAL 250 DAY"));
    vendre(recent, 1, QStringLiteral("NOW() - INTERVAL 2 DAY"));
    // The priorities fit 30 plus a tenth of the days, at most 50: 120 days give 42, while 250
    // would give 55 and stop at 50. A product never sold has 45 and falls between them; the one
    // sold 2 days ago isn't listed.
    const QList<Recommandation> r = s.recommanderProduitsInactifs();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.at(0).priorite, 50);
    EXPECT_EQ(r.at(1).priorite, 45);
    EXPECT_EQ(r.at(1).message, "Aucune vente enregistrée pour ce produit, alors qu'il reste 1 234,5 en stock.");
    EXPECT_EQ(r.at(2).priorite, 42);
    EXPECT_EQ(r.at(2).message, "Aucune vente depuis 120 jours, alors qu'il reste 2 en stock.");
}

// The 30-day bound counts calendar days; only valid, kept sales are sales; the
// five kept are the highest priorities, then by label.
TEST_P(ServiceRecommandationsTest, ProduitsInactifsBorneEtCinqPremiers)
{
    struct Cas {
        const char* libelle;
        const char* quand; // empty: never sold
        const char* statut;
        bool supprimee;
    };
    // B is sold one second before the midnight that opens the day 29 days back, so 30 calendar
    // days ago, though little more than 29 times 24 hours may have passed. A, one second later,
    // isn't listed.
    const Cas cas[] = {{"A vingt-neuf", "CURDATE() - INTERVAL 29 DAY", "valide", false},
                       {"B trente", "CURDATE() - INTERVAL 29 DAY - INTERVAL 1 SECOND", "valide", false},
                       {"C annulée", "NOW() - INTERVAL 1 DAY", "annulee", false},
                       {"D supprimée", "NOW() - INTERVAL 1 DAY", "valide", true},
                       {"E1", "", "", false}, {"E2", "", "", false}, {"E3", "", "", false},
                       {"F cent soixante", "NOW() - INTERVAL 160 DAY", "valide", false}};
    for (const Cas& c : cas) {
        const qint64 p = produit(QString::fromUtf8(c.libelle), 4);
        if (*c.quand)
            vendre(p, 1, QString::fromLatin1(c.quand), QString::fromLatin1(c.statut), c.supprimee);
    }
    // C now has a valid sale 100 days old behind its cancelled one of yesterday: it must show 30 +
    // 10 = 40, neither hidden by the cancelled sale nor taken as never sold.
    vendre(lireEntier(base().requete(QStringLiteral("SELECT id FROM produits WHERE libelle = 'C annulée'")).first().valeur(u"id")), 1,
           QStringLiteral("NOW() - INTERVAL 100 DAY"));
    const auto titres = [&] {
        QStringList t;
        for (const Recommandation& r : ServiceRecommandations(base()).recommanderProduitsInactifs())
            t << r.titre + QLatin1Char('|') + QString::number(r.priorite);
        return t;
    };
    // Seven products qualify and five are kept, so C at 40 and B at 33 drop out. The four at 45
    // follow one another by label.
    EXPECT_EQ(titres(), QStringList({"« F cent soixante » ne se vend plus|46", "« D supprimée » ne se vend plus|45", "« E1 » ne se vend plus|45",
                                     "« E2 » ne se vend plus|45", "« E3 » ne se vend plus|45"}));
    // With E1 to E3 and F gone, B and C come back: the limit of five had cut them, not their age.
    base().executer(QStringLiteral("DELETE FROM produits WHERE libelle LIKE 'E%' OR libelle LIKE 'F%'"));
    EXPECT_EQ(titres(), QStringList({"« D supprimée » ne se vend plus|45", "« C annulée » ne se vend plus|40", "« B trente » ne se vend plus|33"}));
}

TEST_P(ServiceRecommandationsTest, ListeTrieeEtDroit)
{
    const qint64 p = produit(QStringLiteral("Riz"), 0);
    vendre(p, 5, QStringLiteral("NOW()"));
    session(utilisateur(904, QStringLiteral("awa")), -3000);
    session(904, -3000);
    const QList<Recommandation> r = ServiceRecommandations(base()).genererRecommandations();
    // At least four: stock used up, awa's gaps, no inventory and the week's top product. A run on
    // a Saturday or Sunday may add a weekend one, so the count isn't exact.
    ASSERT_GE(r.size(), 4);
    EXPECT_EQ(r.at(0).priorite, 100);
    EXPECT_EQ(r.at(1).priorite, 90);
    EXPECT_EQ(r.last().type, "top_produit");
    // dashboard.view alone doesn't open the recommendations: the service itself refuses, with an
    // exception rather than an empty list.
    connecterAvec({"dashboard.view"});
    EXPECT_THROW(ServiceRecommandations(base()).genererRecommandations(), ErreurMetier);
}

INSTANTIATE_TEST_SUITE_P(Cumuls, ServiceRecommandationsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "AvecCumuls" : "DepuisLesVentes"; });

} // namespace
