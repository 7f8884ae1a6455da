// Statements sent by one scan and one validation, counted in the server's general log.
#include "till/fne/service_fne.h"
#include "till/services/etat_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/service_recu.h"
#include "till/services/validation_vente_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/outils_test_vente.h"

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
        ouvrirSeulExerciceCourant(base());
        for (int i = 0; i < 10; ++i)
            insererProduit(base(), {QStringLiteral("P%1").arg(i), 1000.0 + i, 50, 18, 1, {}});
    }
    void TearDown() override { deconnecter(); }

    static void ajouter(BaseDonnees& b, int i)
    {
        ServicePanierCaisse(b).ajouterProduit(std::nullopt, QStringLiteral("P%1").arg(i), {}, std::nullopt, std::nullopt,
                                              std::nullopt);
    }
    // The till screen's scan: the add and the state it shows after it.
    static EtatCaisse scanner(BaseDonnees& b, int i)
    {
        EtatCaisse e;
        EXPECT_TRUE(ServicePanierCaisse(b).ajouterSiSansChoix(std::nullopt, QStringLiteral("P%1").arg(i), std::nullopt,
                                                              std::nullopt, &e));
        return e;
    }
    // What the screen shows of a state.
    static QString texte(const EtatCaisse& e)
    {
        QStringList t{QStringLiteral("session=%1 fond=%2 verrou=%3 attente=%4 vente=%5 total=%6")
                          .arg(e.session ? e.session->id : 0).arg(e.session ? e.session->fondCaisse : 0)
                          .arg(e.session && e.session->verrouillee).arg(e.enAttente).arg(e.vente.id).arg(e.vente.total)};
        for (const LignePanier& l : e.vente.lignes)
            t << QStringLiteral("%1 %2 %3x%4=%5 %6").arg(l.id).arg(l.libelle).arg(l.quantite).arg(l.prixUnitaire).arg(l.total)
                     .arg(l.enPromotion);
        t << QStringLiteral("contextes=%1 serveurs=%2").arg(e.contextes.size()).arg(e.serveurs.size());
        return t.join(u'\n');
    }
};

// One test: the log is global and both counts share it. The log holds one entry per message: START TRANSACTION,
// a savepoint and the COMMIT travel with a statement.
TEST_F(AllerRetoursCaisseTest, ScanEtValidationEnPeuDeRequetes)
{
    const QStringList scan = requetesEnvoyees([](BaseDonnees& b) { for (int i = 0; i < 9; ++i) ajouter(b, i); },
                                      [](BaseDonnees& b) { ajouter(b, 9); });
    // Its named lock released with the transaction, the connection goes back to the pool without a reset.
    EXPECT_LE(scan.size(), 2) << scan.join(u'\n').toStdString();

    const auto valider = [](BaseDonnees& b) {
        ServiceValidationVenteCaisse(b).validerVente(std::nullopt, QStringLiteral("20000"), QStringLiteral("Espece"), {});
    };
    // A line priced by the engine: its tariff checked again at the validation, with the sale's other reads.
    base().executer(QStringLiteral("INSERT INTO regles_prix (produit_id, prix) SELECT id, 900 FROM produits WHERE codebarre = 'P3'"));
    // The second sale, once the document counters exist; one product twice. Its reads before the transaction in one
    // message, the transaction in four, the state the screen shows after it read with the COMMIT: five for the click.
    std::optional<EtatCaisse> montre;
    const QStringList validation = requetesEnvoyees(
        [&](BaseDonnees& b) {
            valider(b);
            for (int i = 0; i < 9; ++i)
                ajouter(b, i);
            ServicePanierCaisse(b).ajouterProduit(std::nullopt, QStringLiteral("P0"), {}, std::nullopt, std::nullopt, std::nullopt);
        },
        [&](BaseDonnees& b) {
            ServiceValidationVenteCaisse(b).validerVente(std::nullopt, QStringLiteral("20000"), QStringLiteral("Espece"), {}, {},
                                                         &montre);
        });
    EXPECT_LE(validation.size(), 5) << validation.join(u'\n').toStdString();
    ASSERT_TRUE(montre);
    EXPECT_EQ(texte(*montre).toStdString(), texte(lireEtatCaisse(base())).toStdString());
    EXPECT_TRUE(montre->session);
    EXPECT_EQ(montre->vente.id, 0);
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(COUNT(*), '|', SUM(quantitestock) + 0e0) FROM produits")), "10|480");
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(numero, ':', quantiteAvant + 0e0, '>', quantiteApres + 0e0) "
                                            "ORDER BY id) FROM mouvements WHERE produit_id = 1")),
              "MVT00000001:50>49,MVT00000011:49>47");
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(COUNT(*), '|', MAX(numero)) FROM ventedetails")), "19|VTD00000019");
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM ventedetails WHERE prixUnitaire = 900 AND regle_prix_appliquee_id IS NOT NULL")),
              "1");

    // One more unit of a line while a line price, a reduction line and their application rows change: the promotions
    // kept from the previous scan, only the changed rows written, in one statement.
    base().executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, quantite_cible, "
                                   "prix_special_cible) VALUES ('PRM1', 'Lot', 'quantite_prix_special', 1, 2, 1500)"));
    base().executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, seuil_montant, "
                                   "type_reduction, valeur_reduction) VALUES ('PRM2', 'Seuil', 'seuil_montant_reduction', 1, 100, "
                                   "'pourcentage', 5)"));
    const QStringList promotions = requetesEnvoyees(
        [](BaseDonnees& b) {
            for (int i = 0; i < 3; ++i)
                ajouter(b, i);
            ajouter(b, 0);
        },
        [](BaseDonnees& b) { ajouter(b, 0); });
    EXPECT_LE(promotions.size(), 2) << promotions.join(u'\n').toStdString();
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(COUNT(*), '|', SUM(montant_reduction) + 0e0) FROM promotion_applications")),
              "2|600.15");
}

// A scan as the till screen makes it, its state included, in as many messages as the add alone: that state is what a
// reload right after shows, the promotion pass's lines and totals included, for a new sale, a new line and one more unit.
TEST_F(AllerRetoursCaisseTest, LeScanEtLEtatQuILMontreEnDeuxMessages)
{
    base().executer(QStringLiteral("DELETE FROM promotion_applications"));
    base().executer(QStringLiteral("DELETE FROM promotions"));
    base().executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, seuil_montant, "
                                   "type_reduction, valeur_reduction) VALUES ('PRM2', 'Seuil', 'seuil_montant_reduction', 1, 1500, "
                                   "'pourcentage', 5)"));
    base().executer(QStringLiteral("UPDATE sessionventes SET montantTrouveCaisse = 2500"));
    for (const int i : {0, 1, 1}) {
        SCOPED_TRACE(i);
        const EtatCaisse montre = scanner(base(), i);
        EXPECT_EQ(texte(montre).toStdString(), texte(lireEtatCaisse(base())).toStdString());
    }
    EXPECT_EQ(lireEtatCaisse(base()).vente.lignes.size(), 3); // the reduction line

    const QStringList scan = requetesEnvoyees([](BaseDonnees& b) { for (int i = 2; i < 9; ++i) scanner(b, i); },
                                              [](BaseDonnees& b) { scanner(b, 9); });
    EXPECT_LE(scan.size(), 2) << scan.join(u'\n').toStdString();
}

// A product with complements not in the cart yet, as the till screen adds it: the scan that finds a choice to make
// and reads what its dialog offers in one message, no lock left while the dialog is open, then the add with the
// choice and the state it shows in two. The complement's supplement stays in the line re-priced by a promotion and
// counts towards a threshold one.
TEST_F(AllerRetoursCaisseTest, UnProduitAComplementsEtSonDialogueEnTroisMessages)
{
    base().executer(QStringLiteral("DELETE FROM promotion_applications"));
    base().executer(QStringLiteral("DELETE FROM promotions"));
    base().executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, seuil_montant, "
                                   "type_reduction, valeur_reduction) VALUES ('PRM2', 'Seuil', 'seuil_montant_reduction', 1, 3200, "
                                   "'fixe', 100)"));
    // The new line is re-priced by the pass: its complement stays in its total.
    base().executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, categorie_id, "
                                   "valeur_reduction) VALUES ('PRM3', 'Catégorie', 'categorie_pourcentage', 1, 5, 10)"));
    insererProduit(base(), {QStringLiteral("C"), 2000, 50, 18, 1, 5});
    const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle) SELECT id, 'Garniture' FROM "
                                                    "produits WHERE codebarre = 'C'"));
    for (const auto& [libelle, prix] : {std::pair{"Frites", 500}, {"Salade", 300}})
        inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) VALUES (:g, :l, :p)"),
                {{"g", g}, {"l", QString::fromLatin1(libelle)}, {"p", prix}});
    EtatCaisse montre;
    const auto scannerC = [&](BaseDonnees& b) {
        ServicePanierCaisse panier(b);
        ServicePanierCaisse::ChoixProduit choix;
        ASSERT_FALSE(panier.ajouterSiSansChoix(std::nullopt, QStringLiteral("C"), std::nullopt, std::nullopt, &montre, &choix));
        // As the dialog opens, seen from another connection: no row of this database nor the seller's named lock held.
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM information_schema.innodb_trx t JOIN "
                                                "information_schema.processlist p ON p.id = t.trx_mysql_thread_id WHERE p.db = "
                                                "DATABASE() AND t.trx_rows_locked > 0")),
                  "0");
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT IS_FREE_LOCK(:n)"),
                         {{"n", ServicePanierCaisse::nomVerrouVenteUtilisateur(7, QStringLiteral("caisse"))}}),
                  "1");
        ASSERT_EQ(choix.complements.groupes.size(), 1);
        ASSERT_EQ(choix.complements.groupes[0].complements.size(), 2);
        EXPECT_TRUE(choix.unites.isEmpty());
        panier.ajouterProduit(std::nullopt, QStringLiteral("C"), {choix.complements.groupes[0].complements[0].id}, std::nullopt,
                              std::nullopt, std::nullopt, &montre);
    };
    const QStringList messages = requetesEnvoyees([](BaseDonnees& b) { scanner(b, 0); }, scannerC);
    EXPECT_LE(messages.size(), 3) << messages.join(u'\n').toStdString();
    EXPECT_EQ(texte(montre).toStdString(), texte(lireEtatCaisse(base())).toStdString());
    EXPECT_DOUBLE_EQ(montre.vente.total, 1000 + 1800 + 500 - 100);
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.totalGeneral + 0e0, ':', c.libelle_fige)) FROM "
                                            "ventedetailtemp_complements c JOIN ventedetailtemps d ON d.id = c.ventedetailtemp_id")),
              "2300:Frites");

    // In the cart already: one more, with no choice to make.
    EXPECT_TRUE(ServicePanierCaisse(base()).ajouterSiSansChoix(std::nullopt, QStringLiteral("C"), std::nullopt, std::nullopt));
}

// What the till screen adds to a click: its state after an action and a receipt in one message each, and
// e-invoicing without settings in none.
TEST_F(AllerRetoursCaisseTest, LEtatDeLEcranEtLeRecuEnUnMessage)
{
    for (const char* t : {"promotion_applications", "promotions", "fne_certifications"})
        base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    for (int i = 0; i < 3; ++i)
        ajouter(base(), i);
    const EtatCaisse avant = lireEtatCaisse(base());
    EXPECT_EQ(avant.vente.lignes.size(), 3);
    EXPECT_TRUE(avant.session);
    QStringList etat = requetesEnvoyees([](BaseDonnees&) {}, [](BaseDonnees& b) { lireEtatCaisse(b); });
    EXPECT_EQ(etat.size(), 1) << etat.join(u'\n').toStdString();

    const qint64 vente = ServiceValidationVenteCaisse(base())
                             .validerVente(std::nullopt, QStringLiteral("20000"), QStringLiteral("Espece"), {})
                             .venteId;
    const QStringList recu = requetesEnvoyees([](BaseDonnees&) {},
                                              [&](BaseDonnees& b) { ServiceRecu(b).chargerDonnees(vente, QStringLiteral("Awa"), true); });
    EXPECT_EQ(recu.size(), 1) << recu.join(u'\n').toStdString();
    const DonneesRecu d = ServiceRecu(base()).chargerDonnees(vente, QStringLiteral("Awa"), true);
    EXPECT_EQ(d.lignes.size(), 3);
    EXPECT_DOUBLE_EQ(d.nombreArticles, 3);
    EXPECT_FALSE(d.apercu);

    const QStringList fne = requetesEnvoyees([](BaseDonnees&) {}, [&](BaseDonnees& b) {
        EXPECT_FALSE(ServiceFne(b, ParametresApi{}, envoiJsonFne(DelaisFne{})).certifierSiAuto(vente));
    });
    EXPECT_TRUE(fne.isEmpty()) << fne.join(u'\n').toStdString();
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM fne_certifications")), "0");
}

} // namespace
