// Statements sent by one scan and one validation, counted in the server's general log on the
// connections of this suite's database only (other suites may run at the same time).
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/outils_test_vente.h"

#include <algorithm>
#include <functional>

using namespace caisse_test;

namespace {

class AllerRetoursCaisseTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        connecterAvec(droitsVente);
        base().executer(QStringLiteral("INSERT INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) "
                                       "VALUES ('J1', 'MAG001', CURDATE(), 'Ouvert', 'Test', NOW())"));
        base().executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, "
                                       "statutMontantTrouveCaisse, journee_id) VALUES ('S7', '7', 'caisse', 'Ouvert', "
                                       "'confirmer', (SELECT id FROM journees LIMIT 1))"));
        base().executer(QStringLiteral("DELETE FROM exercices_comptables"));
        base().executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) "
                                       "VALUES ('Exercice', MAKEDATE(YEAR(CURDATE()), 1), LAST_DAY(MAKEDATE(YEAR(CURDATE()), 360)), "
                                       "0, NOW())"));
        for (int i = 0; i < 10; ++i)
            insererProduit(base(), {QStringLiteral("P%1").arg(i), 1000.0 + i, 50, 18, 1, {}});
    }
    void TearDown() override { deconnecter(); }

    // The statements `action` sends through a pool opened for it, after `avant` has warmed it.
    static QStringList requetes(const std::function<void(BaseDonnees&)>& avant, const std::function<void(BaseDonnees&)>& action)
    {
        base().executer(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
        base().executer(QStringLiteral("SET GLOBAL general_log = 1"));
        QStringList r;
        {
            BaseDonnees b;
            b.connecter(parametresBase());
            avant(b);
            b.executer(QStringLiteral("SELECT 'mesure_debut'"));
            action(b);
            b.executer(QStringLiteral("SELECT 'mesure_fin'"));
        }
        base().executer(QStringLiteral("SET GLOBAL general_log = 0"));
        const Lignes l = base().requete(
            QStringLiteral("SELECT CONVERT(g.argument USING utf8mb4) AS a FROM mysql.general_log g WHERE g.command_type = 'Query' "
                           "AND g.thread_id IN (SELECT c.thread_id FROM mysql.general_log c WHERE c.command_type = 'Connect' "
                           "AND CONVERT(c.argument USING utf8mb4) LIKE :db) ORDER BY g.event_time"),
            {{"db", u'%' + parametresBase().database + u'%'}});
        // The log also holds what the triggers ran.
        QStringList declencheurs;
        for (const Ligne& t : base().requete(QStringLiteral("SELECT ACTION_STATEMENT AS a FROM information_schema.TRIGGERS "
                                                            "WHERE TRIGGER_SCHEMA = DATABASE()")))
            declencheurs << t.texte(u"a");
        bool dedans = false;
        for (const Ligne& x : l) {
            const QString a = x.texte(u"a");
            // Trigger bodies and the setup of a connection the pool opens are not the action's.
            if (std::any_of(declencheurs.cbegin(), declencheurs.cend(), [&](const QString& d) { return d.contains(a.trimmed()); })
                || a.startsWith(QLatin1String("SET NAMES ")) || a == QLatin1String("SELECT @@SESSION.sql_mode AS m"))
                continue;
            if (a == QLatin1String("SELECT 'mesure_debut'"))
                dedans = true;
            else if (a == QLatin1String("SELECT 'mesure_fin'"))
                break;
            else if (dedans)
                r << a;
        }
        base().executer(QStringLiteral("TRUNCATE TABLE mysql.general_log"));
        return r;
    }
    static void ajouter(BaseDonnees& b, int i)
    {
        ServicePanierCaisse(b).ajouterProduit(std::nullopt, QStringLiteral("P%1").arg(i), {}, std::nullopt, std::nullopt,
                                              std::nullopt, 7);
    }
};

// One test: the log is global and both counts share it.
TEST_F(AllerRetoursCaisseTest, ScanEtValidationEnPeuDeRequetes)
{
    const QStringList scan = requetes([](BaseDonnees& b) { for (int i = 0; i < 9; ++i) ajouter(b, i); },
                                      [](BaseDonnees& b) { ajouter(b, 9); });
    // Its named lock released with the transaction, the connection goes back to the pool without a reset.
    EXPECT_LE(scan.size(), 9) << scan.join(u'\n').toStdString();

    const auto valider = [](BaseDonnees& b) {
        ServiceValidationVenteCaisse(b).validerVente(std::nullopt, QStringLiteral("20000"), QStringLiteral("Espece"), {}, 7);
    };
    // The second sale, once the document counters exist; one product twice.
    const QStringList validation = requetes(
        [&](BaseDonnees& b) {
            valider(b);
            for (int i = 0; i < 9; ++i)
                ajouter(b, i);
            ServicePanierCaisse(b).ajouterProduit(std::nullopt, QStringLiteral("P0"), {}, std::nullopt, std::nullopt, std::nullopt,
                                                  7);
        },
        valider);
    EXPECT_LE(validation.size(), 30) << validation.join(u'\n').toStdString();
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(COUNT(*), '|', SUM(quantitestock) + 0e0) FROM produits")), "10|480");
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(numero, ':', quantiteAvant + 0e0, '>', quantiteApres + 0e0) "
                                            "ORDER BY id) FROM mouvements WHERE produit_id = 1")),
              "MVT00000001:50>49,MVT00000011:49>47");
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(COUNT(*), '|', MAX(numero)) FROM ventedetails")), "19|VTD00000019");

    // One more unit of a line while a line price, a reduction line and their application rows change: the promotions
    // kept from the previous scan, only the changed rows written, in one statement.
    base().executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, quantite_cible, "
                                   "prix_special_cible) VALUES ('PRM1', 'Lot', 'quantite_prix_special', 1, 2, 1500)"));
    base().executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, seuil_montant, "
                                   "type_reduction, valeur_reduction) VALUES ('PRM2', 'Seuil', 'seuil_montant_reduction', 1, 100, "
                                   "'pourcentage', 5)"));
    const QStringList promotions = requetes(
        [](BaseDonnees& b) {
            for (int i = 0; i < 3; ++i)
                ajouter(b, i);
            ajouter(b, 0);
        },
        [](BaseDonnees& b) { ajouter(b, 0); });
    EXPECT_LE(promotions.size(), 10) << promotions.join(u'\n').toStdString();
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(COUNT(*), '|', SUM(montant_reduction) + 0e0) FROM promotion_applications")),
              "2|600.15");
}

} // namespace
