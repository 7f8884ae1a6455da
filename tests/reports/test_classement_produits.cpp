#include "reports/base_rapports_test.h"
#include "support/cumuls_ventes_test.h"

#include "reports/classement_produits.h"
#include "core/donnees/outils_service.h"
#include "till/services/totaux_jours_ventes.h"

#include <QRandomGenerator>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

using Lignes2 = QList<QStringList>;

class ClassementProduits : public BaseRapportsTest {
protected:
    QList<qint64> produits, ventesFaites;
    QRandomGenerator hasard{20261231};

    void SetUp() override
    {
        BaseRapportsTest::SetUp();
        base().executer(QStringLiteral("DELETE FROM ventes_produits_cumuls_etat"));
        base().executer(QStringLiteral("DELETE FROM ventes_produits_cumuls"));
        base().executer(QStringLiteral("DELETE FROM ventes_produits_fenetres_etat"));
        base().executer(QStringLiteral("DELETE FROM ventes_produits_fenetres"));
        for (const char* n : {"Riz", "Huile", "Sucre", "Lait", "Sel"})
            produits << inserer("produits", {{"libelle", n}});
        produits << -1; // a line without a product
    }

    // A valid sale of one to three lines, kept in the totals as a till keeps them (on a cluster, by the services).
    qint64 vente(const QDate& jour)
    {
        return base().transaction([&](ConnexionTransaction& cx) {
            const qint64 v = cx.executer(QStringLiteral("INSERT INTO ventes (numvente, statut, totalVente, dateValidation, created_at) "
                                                        "VALUES (:n, 'valide', 100, :d, :d)"),
                                         {{"n", QStringLiteral("K%1").arg(hasard.generate())}, {"d", jour.toString(Qt::ISODate) + QStringLiteral(" 10:00:00")}})
                                 .dernierIdInsere;
            for (int i = hasard.bounded(1, 4); i > 0; --i) {
                const qint64 p = produits.at(hasard.bounded(produits.size()));
                const QVariant taux = hasard.bounded(4) == 0 ? QVariant() : QVariant(hasard.bounded(0, 4000) / 100.0);
                cx.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge, tauxMarge) "
                                           "VALUES (:v, :p, :q, :t, :m, :tx)"),
                            {{"v", v}, {"p", p > 0 ? QVariant(p) : QVariant()}, {"q", hasard.bounded(1, 9)}, {"t", hasard.bounded(1, 200000) / 100.0},
                             {"m", hasard.bounded(-500, 50000) / 100.0}, {"tx", taux}});
            }
            noterVentesModifiees(cx, {v});
            return v;
        });
    }

    // As the services write a sale: replayed when two writes of the same days deadlock.
    void ecrire(BaseDonnees& b, qint64 v, const QString& sql)
    {
        transactionRejouable(b, [&](ConnexionTransaction& cx) {
            cx.executer(sql, {{"v", v}});
            noterVentesModifiees(cx, {v});
        });
    }

    void remplir(int nombre)
    {
        for (int i = 0; i < nombre; ++i)
            ventesFaites << vente(QDate(2023, 1, 1).addDays(hasard.bounded(600)));
    }

    static QStringList texte(const Lignes& l)
    {
        QStringList r;
        for (const Ligne& x : l) {
            QStringList c;
            for (const char* n : {"produit_id", "libelle", "qte", "ca", "marge", "taux", "n"})
                c << x.texte(QString::fromLatin1(n));
            r << c.join(u'|');
        }
        return r;
    }

    // The cached totals kept, before a day and between two, and how many of them are still marked exact.
    static std::pair<QString, QString> cumulsGardes()
    {
        const Ligne l = base().requete(QStringLiteral(
                                           "SELECT COUNT(*) AS n, COALESCE(SUM(e.ecritures = (SELECT COALESCE(SUM(v.ecritures), 0) FROM "
                                           "ventes_produits_versions v WHERE v.jour >= e.d AND v.jour < e.jour_limite)), 0) AS x FROM (SELECT "
                                           "'1000-01-01' AS d, jour_limite, ecritures FROM ventes_produits_cumuls_etat UNION ALL SELECT jour_debut, "
                                           "jour_limite, ecritures FROM ventes_produits_fenetres_etat) e"))
                            .first();
        return {l.texte(u"n"), l.texte(u"x")};
    }

    // The days of the cached totals kept, in order.
    static QString joursDesCumuls()
    {
        return base()
            .requete(QStringLiteral("SELECT GROUP_CONCAT(jour_limite ORDER BY jour_limite) AS j FROM ventes_produits_cumuls_etat"))
            .first()
            .texte(u"j");
    }

    // The days of the cached totals kept between two days, in order.
    static QString joursDesFenetres()
    {
        return base()
            .requete(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(jour_debut, '/', jour_limite) ORDER BY jour_debut, jour_limite) AS j FROM "
                                    "ventes_produits_fenetres_etat"))
            .first()
            .texte(u"j");
    }

    // Every cached total still marked exact is what the product days it counts add up to.
    static void cumulsExacts()
    {
        const Lignes etats = base().requete(QStringLiteral(
            "SELECT e.t, e.d, e.jour_limite FROM (SELECT 'ventes_produits_cumuls' AS t, '1000-01-01' AS d, jour_limite, ecritures FROM "
            "ventes_produits_cumuls_etat UNION ALL SELECT 'ventes_produits_fenetres', jour_debut, jour_limite, ecritures FROM "
            "ventes_produits_fenetres_etat) e WHERE e.ecritures = (SELECT COALESCE(SUM(v.ecritures), 0) FROM ventes_produits_versions v "
            "WHERE v.jour >= e.d AND v.jour < e.jour_limite)"));
        for (const Ligne& e : etats) {
            const bool fenetre = e.texte(u"t") == u"ventes_produits_fenetres";
            const QVariantMap p{{"d", e.texte(u"d")}, {"j", e.texte(u"jour_limite")}};
            SCOPED_TRACE((e.texte(u"d") + u'/' + e.texte(u"jour_limite")).toStdString());
            const auto lire = [&](const QString& sql) {
                QStringList r;
                for (const Ligne& l : base().requete(sql, p))
                    r << l.texte(u"x");
                return r;
            };
            EXPECT_EQ(lire(QStringLiteral("SELECT CONCAT_WS('|', produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes) AS x FROM ")
                           + e.texte(u"t") + QStringLiteral(" WHERE ") + (fenetre ? QStringLiteral("jour_debut = :d AND ") : QString())
                           + QStringLiteral("jour_limite = :j AND lignes <> 0 ORDER BY produit_id")),
                      lire(QStringLiteral("SELECT CONCAT_WS('|', produit_id, SUM(quantite), SUM(lignes), SUM(montant), SUM(marge), SUM(taux), "
                                          "SUM(lignes_taux), SUM(ventes)) AS x FROM ventes_produits_jours_noeuds WHERE jour >= :d AND jour < :j "
                                          "GROUP BY produit_id HAVING SUM(lignes) <> 0 ORDER BY produit_id")));
        }
    }
};

// The rankings from the kept totals against the same from the sales' lines, over periods read from the days,
// from cached totals, from totals built from other cached ones and past today; after each later write to a day
// the cached totals cover, they are read again.
TEST_F(ClassementProduits, LesTotauxGardesDonnentLeClassementDesVentes)
{
    remplir(200);
    const QDate aujourdhui = QDate::fromString(base().requete(QStringLiteral("SELECT CURDATE() AS d")).first().texte(u"d"), Qt::ISODate);
    for (int i = 0; i < 3; ++i)
        ventesFaites << vente(aujourdhui);
    const QList<std::pair<QDate, QDate>> periodes{{QDate(2023, 3, 16), QDate(2024, 3, 15)}, {QDate(2023, 3, 26), QDate(2024, 3, 5)},
                                                  {QDate(2023, 2, 1), QDate(2023, 2, 28)},  {QDate(2024, 1, 1), aujourdhui.addDays(40)},
                                                  {QDate(2022, 1, 1), QDate(2022, 12, 31)}};
    const auto comparer = [&](const char* etape) {
        SCOPED_TRACE(etape);
        QList<QStringList> gardes;
        for (const auto& [du, au] : periodes)
            for (OrdreClassement o : {OrdreClassement::montant, OrdreClassement::marge})
                gardes << texte(classerProduits(base(), du, au, o, 4));
        cumulsExacts();
        cumulsVentesTenusOuNon(base(), parametresBase(), false);
        QList<QStringList> plains;
        for (const auto& [du, au] : periodes)
            for (OrdreClassement o : {OrdreClassement::montant, OrdreClassement::marge})
                plains << texte(classerProduits(base(), du, au, o, 4));
        cumulsVentesTenusOuNon(base(), parametresBase(), true);
        EXPECT_EQ(gardes, plains);
        EXPECT_FALSE(gardes.first().isEmpty());
        // Cached again for the next step, with the totals between the bounds' Mondays.
        for (const auto& [du, au] : periodes) {
            classerProduits(base(), du, au, OrdreClassement::marge, 4);
            preparerClassement(base(), du, au);
        }
    };
    comparer("d'abord");
    ASSERT_EQ(joursDesFenetres().count(u','), 3);
    const qint64 v = ventesFaites.at(7), w = ventesFaites.at(11), x = ventesFaites.at(23);
    const QList<std::pair<const char*, std::function<void()>>> ecritures{
        {"une vente annulée", [&] { ecrire(base(), v, QStringLiteral("UPDATE ventes SET statut = 'vente annulée' WHERE id = :v")); }},
        {"une vente supprimée", [&] { ecrire(base(), w, QStringLiteral("UPDATE ventes SET deleted_at = NOW() WHERE id = :v")); }},
        {"une vente rétablie", [&] { ecrire(base(), w, QStringLiteral("UPDATE ventes SET deleted_at = NULL WHERE id = :v")); }},
        {"un montant et un taux changés",
         [&] { ecrire(base(), x, QStringLiteral("UPDATE ventedetails SET totalGeneral = totalGeneral + 1000, tauxMarge = 55 WHERE vente_id = :v")); }},
        {"une ligne du même produit ajoutée", [&] {
             ecrire(base(), x, QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge) "
                                              "SELECT vente_id, produit_id, 2, 300000, 90000 FROM ventedetails WHERE vente_id = :v LIMIT 1"));
         }},
        {"une ligne changée de produit", [&] {
             ecrire(base(), x, QStringLiteral("UPDATE ventedetails SET produit_id = ") + QString::number(produits.at(4))
                                   + QStringLiteral(" WHERE vente_id = :v ORDER BY id LIMIT 1"));
         }},
        {"une vente du jour", [&] { ventesFaites << vente(aujourdhui); }},
        {"un produit vendu pour la première fois", [&] {
             // Only the days after the kept totals name it, first of the rankings that reach today.
             const qint64 mil = inserer("produits", {{"libelle", "Mil"}});
             base().transaction([&](ConnexionTransaction& cx) {
                 const qint64 nouvelle = cx.executer(QStringLiteral("INSERT INTO ventes (numvente, statut, totalVente, dateValidation, created_at) "
                                                                    "VALUES ('K-MIL', 'valide', 100, NOW(), NOW())"))
                                             .dernierIdInsere;
                 cx.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge, tauxMarge) "
                                            "VALUES (:v, :p, 3, 9000000, 9000000, 12)"),
                             {{"v", nouvelle}, {"p", mil}});
                 noterVentesModifiees(cx, {nouvelle});
             });
         }},
        {"une vente d'une autre année", [&] { ventesFaites << vente(QDate(2022, 6, 15)); }},
        {"une ligne rendue", [&] { ecrire(base(), x, QStringLiteral("DELETE FROM ventedetails WHERE vente_id = :v ORDER BY id LIMIT 1")); }},
        {"une vente effacée", [&] {
             ecrire(base(), v, QStringLiteral("DELETE FROM ventedetails WHERE vente_id = :v"));
             ecrire(base(), v, QStringLiteral("DELETE FROM ventes WHERE id = :v"));
         }},
    };
    for (const auto& [nom, faire] : ecritures) {
        SCOPED_TRACE(nom);
        const auto gardes = cumulsGardes();
        faire();
        // The write moved the kept totals after its day by its own difference: none has to be built again.
        EXPECT_EQ(cumulsGardes(), gardes);
        EXPECT_EQ(gardes.first, gardes.second);
        comparer(nom);
    }
}

// The same twelve months a day later, in the same week: the totals kept for the first ranking serve it, none is built.
TEST_F(ClassementProduits, UnJourPlusTardDansLaSemaineRienNEstConstruit)
{
    remplir(60);
    classerProduits(base(), QDate(2023, 3, 14), QDate(2024, 3, 12), OrdreClassement::montant, 5);
    const QString avant = joursDesCumuls();
    EXPECT_EQ(avant, QStringLiteral("2023-03-13,2024-03-11"));
    EXPECT_FALSE(classerProduits(base(), QDate(2023, 3, 15), QDate(2024, 3, 13), OrdreClassement::montant, 5).isEmpty());
    EXPECT_EQ(joursDesCumuls(), avant);
}

// The same twelve months a week and then a month later: the first ranking of a new week reads the totals kept
// before, with the days from each end to its bound, and builds nothing; the preparation that follows it builds the
// two Mondays' totals and those between them, which the next ranking reads. Each ranking equals the sales' lines.
TEST_F(ClassementProduits, UneNouvelleSemaineNeConstruitRienAvantSaPreparation)
{
    remplir(150);
    // The rankings from the sales' lines, first.
    const QList<std::pair<QDate, QDate>> periodes{{QDate(2023, 3, 16), QDate(2024, 3, 14)}, {QDate(2023, 3, 21), QDate(2024, 3, 19)},
                                                  {QDate(2023, 3, 9), QDate(2024, 3, 8)}, {QDate(2023, 5, 17), QDate(2024, 5, 15)}};
    cumulsVentesTenusOuNon(base(), parametresBase(), false);
    QList<QStringList> plains;
    for (const auto& [du, au] : periodes)
        plains << texte(classerProduits(base(), du, au, OrdreClassement::marge, 5));
    cumulsVentesTenusOuNon(base(), parametresBase(), true);
    const auto commeLesLignes = [&](int i, bool attendu) {
        SCOPED_TRACE(i);
        bool aPreparer = !attendu;
        EXPECT_EQ(texte(classerProduits(base(), periodes[i].first, periodes[i].second, OrdreClassement::marge, 5, &aPreparer)), plains[i]);
        EXPECT_EQ(aPreparer, attendu);
        EXPECT_FALSE(plains[i].isEmpty());
    };
    // The first builds the totals before its Mondays and reads them; the preparation adds those between the two.
    commeLesLignes(0, true);
    ASSERT_EQ(joursDesCumuls(), QStringLiteral("2023-03-13,2024-03-11"));
    EXPECT_EQ(joursDesFenetres(), QString());
    preparerClassement(base(), periodes[0].first, periodes[0].second);
    EXPECT_EQ(joursDesFenetres(), QStringLiteral("2023-03-13/2024-03-11"));
    commeLesLignes(0, false);
    // A week later (its bounds past the kept Mondays), then ending before a kept Monday.
    commeLesLignes(1, true);
    commeLesLignes(2, true);
    EXPECT_EQ(joursDesCumuls(), QStringLiteral("2023-03-13,2024-03-11"));
    EXPECT_EQ(joursDesFenetres(), QStringLiteral("2023-03-13/2024-03-11"));
    preparerClassement(base(), periodes[1].first, periodes[1].second);
    EXPECT_EQ(joursDesCumuls(), QStringLiteral("2023-03-13,2023-03-20,2024-03-11,2024-03-18"));
    EXPECT_EQ(joursDesFenetres(), QStringLiteral("2023-03-13/2024-03-11,2023-03-20/2024-03-18"));
    cumulsExacts();
    commeLesLignes(1, false);
    // Two months later, no kept total is near: the ranking builds its Mondays'.
    commeLesLignes(3, true);
    EXPECT_EQ(joursDesCumuls(), QStringLiteral("2023-03-13,2023-03-20,2023-05-15,2024-03-11,2024-03-18,2024-05-13"));
    cumulsExacts();
}

// After the synchronisation emptied the kept totals (an upgrade), the preparation the reports' screen runs as it
// opens builds those of the twelve months to today: their first ranking then builds nothing and reads the totals
// between its Mondays, as the sales' lines give it.
TEST_F(ClassementProduits, LesDouzeDerniersMoisSontPreparesAvantLeurPremierClassement)
{
    const QDate aujourdhui = QDate::fromString(base().requete(QStringLiteral("SELECT CURDATE() AS t")).first().texte(u"t"), Qt::ISODate);
    for (int i = 0; i < 120; ++i)
        ventesFaites << vente(aujourdhui.addDays(-hasard.bounded(500)));
    const QDate du = aujourdhui.addYears(-1).addDays(1);
    cumulsVentesTenusOuNon(base(), parametresBase(), false);
    const QStringList plain = texte(classerProduits(base(), du, aujourdhui, OrdreClassement::marge, 5));
    ASSERT_FALSE(plain.isEmpty());
    cumulsVentesTenusOuNon(base(), parametresBase(), true);
    ASSERT_EQ(joursDesCumuls(), QString());
    preparerClassementsCourants(base());
    const QString cumuls = joursDesCumuls();
    EXPECT_EQ(joursDesFenetres().count(u'/'), aujourdhui.dayOfYear() > 31 ? 2 : 1);
    bool aPreparer = true;
    EXPECT_EQ(texte(classerProduits(base(), du, aujourdhui, OrdreClassement::marge, 5, &aPreparer)), plain);
    EXPECT_FALSE(aPreparer);
    EXPECT_EQ(joursDesCumuls(), cumuls);
    cumulsExacts();
}

// Eight workstations ask at once for a ranking with no total kept near its bounds: each total is built once, from
// the nearest one kept, and the others wait for that build and read it.
TEST_F(ClassementProduits, DesPostesEnsembleConstruisentChaqueTotalUneFois)
{
    remplir(80);
    classerProduits(base(), QDate(2023, 3, 15), QDate(2024, 3, 14), OrdreClassement::marge, 5);
    const auto copies = [] {
        return base().requete(QStringLiteral("SELECT COALESCE(SUM(copies), 0) AS n FROM ventes_produits_cumuls_etat")).first().texte(u"n");
    };
    ASSERT_EQ(copies(), QStringLiteral("0"));
    const QStringList r = course(8, [&](BaseDonnees& b, int) {
        if (classerProduits(b, QDate(2023, 5, 17), QDate(2024, 5, 15), OrdreClassement::marge, 5).isEmpty())
            throw std::runtime_error("aucun produit");
    });
    EXPECT_EQ(r, QStringList(8, QString()));
    EXPECT_EQ(copies(), QStringLiteral("2"));
    cumulsExacts();
}

// Workstations rank the year's products from many first days while others cancel, change and restore sales of
// that year: the cached totals are built from one another while the oldest are dropped. Whatever the order, no
// cached total is kept as exact unless it is, and every ranking comes out.
TEST_F(ClassementProduits, CumulsConstruitsPendantDesEcritures)
{
    remplir(120);
    const QStringList r = course(8, [&](BaseDonnees& b, int i) {
        for (int tour = 0; tour < 4; ++tour) {
            const qint64 v = ventesFaites.at((i * 13 + tour * 7) % ventesFaites.size());
            if ((i + tour) % 4 != 1)
                classerProduits(b, QDate(2023, 2, 1).addDays(i * 4 + tour), QDate(2024, 2, 1), OrdreClassement::marge, 5);
            else if (tour % 2 == 0)
                ecrire(b, v, QStringLiteral("UPDATE ventes SET statut = IF(statut = 'valide', 'vente annulée', 'valide') WHERE id = :v"));
            else
                ecrire(b, v, QStringLiteral("UPDATE ventedetails SET totalGeneral = totalGeneral + 1 WHERE vente_id = :v"));
        }
    });
    EXPECT_EQ(r, QStringList(8, QString()));
    cumulsExacts();
    // Read once more, the ranking matches the lines (on one server: a cluster has no triggers to drop).
    const QStringList gardes = texte(classerProduits(base(), QDate(2023, 2, 1), QDate(2024, 2, 1), OrdreClassement::marge, 5));
    cumulsExacts();
    if (nombreNoeuds() > 1)
        return;
    cumulsVentesTenusOuNon(base(), parametresBase(), false);
    const QStringList plain = texte(classerProduits(base(), QDate(2023, 2, 1), QDate(2024, 2, 1), OrdreClassement::marge, 5));
    cumulsVentesTenusOuNon(base(), parametresBase(), true);
    EXPECT_EQ(gardes, plain);
}

} // namespace
