// The journal's total over whole days is read from the live movements' day
// counts: whatever wrote the movements (each writer, a soft deletion, several
// workstations at once), on one server (the triggers) or a cluster (the
// writer), the total is what a plain count of the period gives.
#include "admin/services/installation_base.h"
#include "catalogue/services/ecriture_mouvements_stock.h"
#include "core/donnees/outils_service.h"
#include "stock/base_stock_test.h"
#include "stock/services/service_demarques.h"
#include "stock/services/service_inventaires.h"
#include "stock/services/service_mouvements_stock.h"

#include <atomic>

namespace {

// Each test writes movements in some way and then calls verifier, which compares the kept day
// counts and the journal's totals with a plain count of the rows.
class MouvementsStockTest : public BaseStockTest {
protected:
    void SetUp() override
    {
        BaseStockTest::SetUp();
        connecterAvec(droitsStock + QStringList{"stocks.mouvements", "demarque.view", "demarque.create", "inventaire.view", "inventaire.create",
                                                "inventaire.ajuster", "inventaire.valider"});
        // The movements go before their day counts: where triggers keep the counts, deleting
        // movements writes to mouvements_jours_noeuds, and what that leaves must be cleared
        // afterwards.
        for (const char* t : {"mouvements", "mouvements_jours_noeuds", "inventaires", "inventaire_details", "demarques", "categories"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        base().executer("UPDATE magasins SET gestionStock = 1");
    }
    // Today is read from the server, whose NOW() also dates the rows written with SQL, so a
    // different clock or time zone on the test's side does not shift the periods.
    static QDate jour(int decalage = 0)
    {
        return QDate::fromString(texte("SELECT CURDATE()"), Qt::ISODate).addDays(decalage);
    }
    // Movements of the one writer, in a transaction of their own, `valider`: with its COMMIT. Returns the first one's id.
    static qint64 ecrire(BaseDonnees& b, int nombre, bool valider = false)
    {
        QList<MouvementStockCaisse> m;
        for (int i = 0; i < nombre; ++i)
            m.append({QStringLiteral("Essai"), 0, 1, 2, 1});
        return transactionRejouable(b, [&](ConnexionTransaction& cx) {
            return enregistrerMouvementsStock(cx, {QStringLiteral("SOC001"), QStringLiteral("MAG001"), QStringLiteral("essai"), 1, std::nullopt,
                                                   std::nullopt, std::nullopt, QString()},
                                              m, valider);
        });
    }
    // Throws when the movement is already deleted, unlike retablir, which returns false when there
    // is nothing to restore.
    static void supprimer(BaseDonnees& b, qint64 id)
    {
        transactionRejouable(b, [&](ConnexionTransaction& cx) { supprimerMouvementStock(cx, id); });
    }
    static bool retablir(BaseDonnees& b, qint64 id)
    {
        return transactionRejouable(b, [&](ConnexionTransaction& cx) { return retablirMouvementStock(cx, id); });
    }
    // Tells the two ways of keeping the counts apart: with triggers any SQL write is counted,
    // without them only the writer's own calls are.
    static bool declencheurs()
    {
        return texte("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = DATABASE() AND EVENT_OBJECT_TABLE = 'mouvements'") != "0";
    }
    // Joins the first two columns of each row with a space, NULL becoming an empty string, so the
    // queries passed here need two columns and a fixed order.
    static QStringList lire(const QString& sql)
    {
        QStringList r;
        for (const Ligne& l : base().requete(sql))
            r << l.valeurA(0).value_or(QString()) + u' ' + l.valeurA(1).value_or(QString());
        return r;
    }
    // The kept counts by day, and the journal's total over periods, against the movements.
    static void verifier(const std::string& etape)
    {
        // A day whose movements have all gone may keep rows that add up to 0, while the plain
        // count has no group for it; the HAVING clause makes both sides agree. The sum is needed
        // because a day can have one row per node.
        EXPECT_EQ(lire("SELECT jour, SUM(nombre) FROM mouvements_jours_noeuds GROUP BY jour HAVING SUM(nombre) <> 0 ORDER BY jour"),
                  lire("SELECT DATE(created_at), COUNT(*) FROM mouvements WHERE deleted_at IS NULL AND created_at IS NOT NULL GROUP BY 1 ORDER BY 1"))
            << etape;
        // Without kept counts the journal counts the movements itself, and the comparisons below
        // would prove nothing about the counts. A failed ASSERT leaves this function only; the
        // calling test goes on.
        ASSERT_TRUE(comptesMouvementsTenus(base())) << etape;
        // Today alone, two days, a year, a past window that leaves out today, and a future one
        // whose total must be 0.
        for (const auto& [du, au] : {std::pair{jour(), jour()}, {jour(-1), jour()}, {jour(-364), jour()}, {jour(-3), jour(-2)}, {jour(1), jour(9)}}) {
            const QString plain = texte("SELECT COUNT(*) FROM mouvements WHERE deleted_at IS NULL AND created_at BETWEEN :d AND :f",
                                        {{"d", du.toString(Qt::ISODate) + " 00:00:00"}, {"f", au.toString(Qt::ISODate) + " 23:59:59"}});
            EXPECT_EQ(QString::number(ServiceMouvementsStock(base()).listerMouvements(du, au, 0, std::nullopt, 20).total), plain)
                << etape << " " << du.toString(Qt::ISODate).toStdString();
        }
    }
};

TEST_F(MouvementsStockTest, TotalExactApresChaqueEcriture)
{
    const qint64 f = fournisseur();
    const qint64 a = produit(20, 100, "A"), b = produit(5, 40, "B");
    const qint64 categorie = inserer("INSERT INTO categories (codeCategorie, libelleCategorie, statut) VALUES ('C1', 'Laitiers', 'ac')");
    base().executer("UPDATE produits SET categorie_id = :c WHERE id = :p", {{"c", categorie}, {"p", b}});
    qint64 bon = 0;
    // The order matters: the cancellation needs the note id stored in bon by the first step, and
    // the deletions and restorations work on the lowest and highest ids left by the earlier
    // writes.
    const std::vector<std::pair<const char*, std::function<void()>>> etapes{
        {"delivery note", [&] { bon = bonValide(f, {{a, 3, 100}, {b, 2, 40}}); }},
        {"delivery note cancelled", [&] { bons().annuler(bon); }},
        {"markdown", [&] { ServiceDemarques(base()).enregistrerDemarque("Perime", a, 2); }},
        {"inventory", [&] {
             ServiceInventaires s(base());
             s.creerInventaire(categorie, aujourdhui(), "Fin de mois");
             const qint64 inv = lireEntier(texte("SELECT MAX(id) FROM inventaires"));
             QList<ComptageLigne> comptes;
             for (const LigneInventaire& l : s.listerLignes(inv))
                 comptes.append({l.id, 9.0, QString()});
             s.enregistrerComptages(comptes);
             s.validerInventaire(inv);
         }},
        {"writer's batch, and one with the COMMIT", [&] {
             ecrire(base(), 3);
             ecrire(base(), 2, true);
         }},
        {"soft deleted, the second time refused", [&] {
             const qint64 premier = lireEntier(texte("SELECT MIN(id) FROM mouvements")), dernier = lireEntier(texte("SELECT MAX(id) FROM mouvements"));
             supprimer(base(), premier);
             supprimer(base(), dernier);
             EXPECT_EQ(refus([&] { supprimer(base(), dernier); }), "Mouvement introuvable.");
         }},
        {"restored, then restored again", [&] {
             const qint64 premier = lireEntier(texte("SELECT MIN(id) FROM mouvements"));
             EXPECT_TRUE(retablir(base(), premier));
             EXPECT_FALSE(retablir(base(), premier));
         }},
    };
    for (const auto& [nom, faire] : etapes) {
        faire();
        verifier(nom);
    }
    // Five steps write movements: the note, its cancellation, the markdown, the inventory and the
    // direct writer. Fewer types would mean that one of them wrote nothing.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT typeMouvement) FROM mouvements"), "5");
    // Without triggers, the plain SQL writes below would go uncounted, so they are tried on a
    // single server only.
    if (!declencheurs())
        return;
    // On one server, any write: the triggers see it.
    const std::vector<std::pair<const char*, const char*>> ecritures{
        {"moved to another day", "UPDATE mouvements SET created_at = created_at - INTERVAL 3 DAY WHERE id = (SELECT MAX(id) FROM mouvements)"},
        {"deleted and dated in one write", "UPDATE mouvements SET deleted_at = NOW(), created_at = created_at - INTERVAL 1 DAY ORDER BY id LIMIT 2"},
        {"undated", "INSERT INTO mouvements (typeMouvement, created_at) VALUES ('Essai', NULL), ('Essai', NOW() - INTERVAL 2 DAY)"},
        {"removed", "DELETE FROM mouvements ORDER BY id DESC LIMIT 3"},
    };
    // Moving a movement must take 1 from the old day and add 1 to the new one. A row deleted and
    // redated in one write must leave its old day without reaching the new one, and a row without
    // a date counts for no day.
    for (const auto& [nom, sql] : ecritures) {
        base().executer(QString::fromLatin1(sql));
        verifier(nom);
    }
}

// Eight workstations writing and soft-deleting movements of the same day at once, and all restoring one
// deleted movement: it is restored once, and the count stays exact.
TEST_F(MouvementsStockTest, HuitPostesLeMemeJour)
{
    ecrire(base(), 1);
    const qint64 commun = ecrire(base(), 1);
    supprimer(base(), commun);
    // Every node must already see the shared movement as deleted, otherwise a workstation could
    // find it live and have nothing to restore.
    for (int i = 0; i < nombreNoeuds(); ++i)
        attendreNoeudAJour(parametresNoeud(i));
    std::atomic<int> retablissements{0};
    // Each workstation writes 2 to 4 movements, the odd ones with the COMMIT in the writer's call,
    // deletes the first and writes one more. Workstations 0 and 4 also restore their own deleted
    // movement. All eight then try the shared one, and only one call may return true.
    const QStringList r = course(8, [&](BaseDonnees& b, int poste) {
        const qint64 premier = ecrire(b, 2 + poste % 3, poste % 2 == 1);
        supprimer(b, premier);
        ecrire(b, 1);
        if (poste % 4 == 0)
            retablir(b, premier);
        if (retablir(b, commun))
            ++retablissements;
    });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
    EXPECT_EQ(retablissements.load(), 1);
    attendreNoeudAJour(parametresBase());
    verifier("race");
    // On a cluster each node kept its own rows.
    if (!declencheurs()) {
        EXPECT_EQ(texte("SELECT COUNT(DISTINCT noeud) FROM mouvements_jours_noeuds"), QString::number(nombreNoeuds()));
    }
}

// While no one keeps the counts (before the schema synchronisation), the journal counts the movements; the
// synchronisation rebuilds the counts and they are kept again.
TEST_F(MouvementsStockTest, SansComptesTenusLeJournalCompteEtLaSynchronisationLesRebatit)
{
    ecrire(base(), 4);
    // The two ways of having no one keep the counts: the triggers are gone, or, on a cluster, the
    // state row is.
    if (declencheurs()) {
        for (const char* d : {"mouvements_comptes_ajout", "mouvements_comptes_modification", "mouvements_comptes_suppression"})
            base().executer(QStringLiteral("DROP TRIGGER ") + QString::fromLatin1(d));
    } else {
        base().executer("DELETE FROM ventes_totaux_etat");
    }
    ASSERT_FALSE(comptesMouvementsTenus(base()));
    base().executer("UPDATE mouvements SET deleted_at = NOW() ORDER BY id LIMIT 1");
    base().executer("INSERT INTO mouvements (typeMouvement, created_at) VALUES ('Essai', NOW())");
    // Four written, one deleted and one inserted while nothing was kept: 4 - 1 + 1 = 4, counted
    // from the rows.
    EXPECT_EQ(ServiceMouvementsStock(base()).listerMouvements(jour(), jour(), 0, std::nullopt, 20).total, 4);
    SchemaInstallation schema(base());
    // Applying the differences puts back what was removed above and rebuilds the counts from the
    // movements, including the two writes made in between.
    const ResultatSynchronisation s = schema.appliquer(schema.comparer(), parametresBase());
    ASSERT_TRUE(s.erreurs.isEmpty()) << s.erreurs.join(u'\n').toStdString();
    verifier("rebuilt");
}

} // namespace
