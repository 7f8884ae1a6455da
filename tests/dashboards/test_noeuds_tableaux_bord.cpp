// What the sales triggers keep when a sale is recorded through one node and
// cancelled through another (each server writes its own rows): the dashboards
// give what they give from the sales themselves. On one server the three
// connections reach the same server; on a cluster, three nodes.
#include "core/donnees/lecture_valeurs.h"
#include "dashboards/outils_test_tableaux_bord.h"
#include "dashboards/services/service_recommandations.h"
#include "dashboards/services/service_tableau_bord.h"
#include "till/services/totaux_jours_ventes.h"

#include <QJsonArray>

namespace {

class NoeudsTableauxBordTest : public BaseTableauxBordTest {
protected:
    // The sales triggers and a rebuild of what they keep, as the schema
    // synchronisation installs them on one server; on a cluster, where it
    // installs none, straight from the reference.
    static void installerCumuls()
    {
        cumulsVentes(true);
        if (tenueCumulsVentes(base()) == TenueCumulsVentes::declencheurs)
            return;
        base().executer(QStringLiteral("DELETE FROM ventes_totaux_etat"));
        const QJsonObject reference = lireSchemaReference();
        for (const QJsonValue& d : reference.value(QLatin1String("declencheurs")).toArray())
            base().executer(d.toObject().value(QLatin1String("create")).toString());
        for (const QJsonValue& r : reference.value(QLatin1String("recalculs")).toArray())
            if (!r.toString().startsWith(QLatin1String("UPDATE")))
                base().executer(r.toString());
    }
    // What no one keeps is read from the sales: the same figures.
    static void memesChiffresDepuisLesVentes(const QStringList& tenus, const QDate& j)
    {
        base().executer(QStringLiteral("DELETE FROM ventes_totaux_etat"));
        ASSERT_FALSE(cumulsVentesTenus(base()));
        EXPECT_EQ(tenus, chiffres(j));
    }
    // The figures the screens show, as text to compare.
    static QStringList chiffres(const QDate& j)
    {
        QStringList r;
        const DonneesTableauBord d = ServiceTableauBord(base()).chargerDonnees(j);
        for (const ChiffresPeriode& p : d.periodes)
            r << QStringLiteral("%1 %2 %3").arg(p.libelle).arg(p.montant, 0, 'f', 2).arg(p.montantPrecedent, 0, 'f', 2);
        for (int i = 0; i < d.ventesJours.size(); ++i)
            r << QStringLiteral("jour %1 %2").arg(i).arg(d.ventesJours.at(i), 0, 'f', 2);
        for (int i = 0; i < d.ventesMois.size(); ++i)
            r << QStringLiteral("mois %1 %2").arg(i).arg(d.ventesMois.at(i), 0, 'f', 2);
        for (const Recommandation& c : ServiceRecommandations(base()).genererRecommandations())
            r << c.type + u' ' + c.titre + u' ' + c.message + u' ' + QString::number(c.priorite);
        return r;
    }
};

TEST_F(NoeudsTableauxBordTest, VenteAnnuleeSurUnAutreNoeud)
{
    installerCumuls();
    ASSERT_TRUE(cumulsVentesTenus(base()));
    const QDate j = QDate::fromString(base().requete(QStringLiteral("SELECT CURDATE() AS j")).first().texte(u"j"), Qt::ISODate);
    const qint64 a = produit(QStringLiteral("Ancien"), 5), b = produit(QStringLiteral("Courant"), 1);
    BaseDonnees premier, deuxieme, troisieme;
    premier.connecter(parametresNoeud(0));
    deuxieme.connecter(parametresNoeud(1));
    troisieme.connecter(parametresNoeud(2));
    const auto venteSur = [&](BaseDonnees& n, qint64 p, const QDate& quand, double quantite) {
        const qint64 v = n.transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO ventes (totalVente, dateValidation, statut, modePaiement) VALUES (:t, :d, 'valide', 'Especes')"),
                               {{"t", 1000 * quantite}, {"d", jour(quand)}})
                .dernierIdInsere;
        });
        n.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue) VALUES (:v, :p, :q)"),
                   {{"v", v}, {"p", p}, {"q", quantite}});
        return v;
    };
    // Recorded through the first node: "Ancien" 40 and 35 days ago, "Courant" today.
    venteSur(premier, a, j.addDays(-40), 2);
    const qint64 derniere = venteSur(premier, a, j.addDays(-35), 1);
    const qint64 aujourdhui = venteSur(premier, b, j, 3);
    venteSur(premier, b, j, 4);
    attendreNoeudAJour(parametresNoeud(1));
    attendreNoeudAJour(parametresNoeud(2));
    // Through the others: the last sale of "Ancien" cancelled, one sale of "Courant" removed.
    deuxieme.executer(QStringLiteral("UPDATE ventes SET statut = 'annulee' WHERE id = :v"), {{"v", derniere}});
    troisieme.executer(QStringLiteral("DELETE FROM ventedetails WHERE vente_id = :v"), {{"v", aujourdhui}});
    troisieme.executer(QStringLiteral("DELETE FROM ventes WHERE id = :v"), {{"v", aujourdhui}});
    attendreNoeudAJour(parametresBase());
    if (nombreNoeuds() >= 3) {
        EXPECT_EQ(lireEntier(base().requete(QStringLiteral("SELECT COUNT(DISTINCT noeud) AS n FROM ventes_totaux_jours_noeuds")).first().valeur(u"n")), 3);
    }

    const QStringList tenus = chiffres(j);
    // "Ancien" last sold 40 days ago, not 35 nor never; "Courant" only by its remaining sale.
    EXPECT_TRUE(tenus.filter(QStringLiteral("Aucune vente depuis 40 jours")).size() == 1) << tenus.join(u'\n').toStdString();
    EXPECT_TRUE(tenus.contains(QStringLiteral("jour 7 4000.00"))) << tenus.join(u'\n').toStdString();
    // From the sales: on a cluster the schema synchronisation takes the triggers away.
    if (nombreNoeuds() >= 3)
        cumulsVentes(true);
    else
        cumulsVentes(false);
    memesChiffresDepuisLesVentes(tenus, j);
    premier.deconnecter();
    deuxieme.deconnecter();
    troisieme.deconnecter();
}

// On a cluster, no trigger: once the schema synchronisation has rebuilt them,
// what the dashboards read is kept by the transactions that note the sales
// they change, each node writing its own rows, eight workstations at once too.
TEST_F(NoeudsTableauxBordTest, TotauxTenusSansDeclencheursSurUnCluster)
{
    if (nombreNoeuds() < 3)
        GTEST_SKIP() << "sur un cluster seulement : ailleurs les déclencheurs tiennent les totaux";
    cumulsVentes(false);
    base().executer(QStringLiteral("DELETE FROM ventes_totaux_etat"));
    cumulsVentes(true);
    ASSERT_EQ(tenueCumulsVentes(base()), TenueCumulsVentes::services);
    const QDate j = QDate::fromString(base().requete(QStringLiteral("SELECT CURDATE() AS j")).first().texte(u"j"), Qt::ISODate);
    const auto ecrire = [](BaseDonnees& n, const QString& sql, const QVariantMap& p) {
        return transactionRejouable(n, [&](ConnexionTransaction& cx) {
            const ResultatRequete r = cx.executer(sql, p);
            const qint64 v = r.dernierIdInsere ? r.dernierIdInsere : p.value(QStringLiteral("v")).toLongLong();
            noterVentesModifiees(cx, {v});
            return v;
        });
    };
    // Created after the rebuild: one never sold, with no row of its own.
    const qint64 pa = produit(QStringLiteral("Pain"), 50), pb = produit(QStringLiteral("Beurre"), 50);
    produit(QStringLiteral("Jamais vendu"), 7);
    // A sale with one line of `p`.
    const auto vendre = [](BaseDonnees& n, double total, const QString& quand, qint64 p, double quantite) {
        return transactionRejouable(n, [&](ConnexionTransaction& cx) {
            const qint64 v = cx.executer(QStringLiteral("INSERT INTO ventes (totalVente, tva, dateValidation, statut, modePaiement) "
                                                        "VALUES (:t, ROUND(:t * 0.18 / 1.18, 2), :d, 'valide', 'Especes')"),
                                         {{"t", total}, {"d", quand}})
                                 .dernierIdInsere;
            cx.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue) VALUES (:v, :p, :q)"),
                        {{"v", v}, {"p", p}, {"q", quantite}});
            noterVentesModifiees(cx, {v});
            return v;
        });
    };
    BaseDonnees premier, deuxieme, troisieme;
    premier.connecter(parametresNoeud(0));
    deuxieme.connecter(parametresNoeud(1));
    troisieme.connecter(parametresNoeud(2));
    const qint64 a = vendre(premier, 1000, jour(j.addDays(-35)), pa, 4);
    const qint64 b = vendre(premier, 250.5, jour(j), pb, 2);
    vendre(premier, 75, jour(j), pa, 1);
    attendreNoeudAJour(parametresNoeud(1));
    attendreNoeudAJour(parametresNoeud(2));
    ecrire(deuxieme, QStringLiteral("UPDATE ventes SET statut = 'vente annulée' WHERE id = :v"), {{"v", a}});
    ecrire(troisieme, QStringLiteral("UPDATE ventes SET dateValidation = :d, totalVente = 300 WHERE id = :v"), {{"v", b}, {"d", jour(j.addDays(-1))}});
    attendreNoeudAJour(parametresNoeud(0));
    // Eight workstations over the three nodes: sales of their own, one cancelled each, and the same sale's total raised by all.
    const QStringList r = course(8, [&](BaseDonnees& n, int poste) {
        for (int k = 0; k < 4; ++k) {
            const qint64 v = vendre(n, 10 * (poste + 1), jour(j.addDays(-k)), k % 2 ? pa : pb, 3);
            if (k == 2)
                ecrire(n, QStringLiteral("UPDATE ventes SET deleted_at = NOW() WHERE id = :v"), {{"v", v}});
            ecrire(n, QStringLiteral("UPDATE ventes SET totalVente = totalVente + 1, tva = tva + 0.15 WHERE id = :v"), {{"v", b}});
        }
    });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
    attendreNoeudAJour(parametresBase());
    EXPECT_EQ(lireEntier(base().requete(QStringLiteral("SELECT COUNT(DISTINCT noeud) AS n FROM ventes_totaux_jours_noeuds")).first().valeur(u"n")), 3);
    const QStringList tenus = chiffres(j);
    EXPECT_EQ(tenus.filter(QStringLiteral("Jamais vendu")).size(), 1) << tenus.join(u'\n').toStdString();
    // Each day's revenue and VAT, summed over the nodes, as the sales give them.
    const auto parJour = [&](const QString& sql) {
        QStringList r;
        for (const Ligne& l : base().requete(sql))
            r << l.texte(u"j") + u' ' + l.texte(u"m") + u' ' + l.texte(u"t");
        return r;
    };
    EXPECT_EQ(parJour(QStringLiteral("SELECT jour AS j, SUM(montant) AS m, SUM(tva) AS t FROM ventes_totaux_jours_noeuds GROUP BY jour "
                                     "HAVING SUM(nombre) <> 0 ORDER BY jour")),
              parJour(QStringLiteral("SELECT DATE(dateValidation) AS j, SUM(totalVente) AS m, SUM(COALESCE(tva, 0)) AS t FROM ventes "
                                     "WHERE statut = 'valide' AND deleted_at IS NULL AND dateValidation IS NOT NULL GROUP BY 1 ORDER BY 1")));
    // The same figures from the sales themselves.
    memesChiffresDepuisLesVentes(tenus, j);
    premier.deconnecter();
    deuxieme.deconnecter();
    troisieme.deconnecter();
}

} // namespace
