#include "accounting/services/service_clotures.h"
#include "catalogue/services/service_produits.h"
#include "support/postes_hors_course.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/lectures_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include "core/donnees/outils_service.h"

#include "core/donnees/lecture_valeurs.h"
#include "support/relais_coupure.h"
#include "till/outils_test_vente.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <iostream>
#include <mutex>
#include <thread>

using namespace caisse_test;

namespace {

class PanierCaisseTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        connecterAvec(droitsVente);
    }
    void TearDown() override { deconnecter(); }
    void courseDeCaisses(bool panne);
    // Stores MAG002 and MAG003 beside MAG001, four products M<s>P0..3 of 1000 units in each, sellers 201 + i (i below
    // `caisses`) with their session open in store i % 3 + 1, the current fiscal year open, no piece nor guard yet.
    void preparerChaine(int caisses);
    // Seller `vendeur`'s sales of two of the store's products, validated in cash.
    static void vendreDansLaChaine(BaseDonnees& b, qint64 vendeur, int magasin, int ventes, std::atomic<int>* faites = nullptr);
    QString ajouter(const QString& code, qint64 user = 7, std::optional<qint64> unite = std::nullopt,
                    const QList<qint64>& complements = {}, std::optional<qint64> ctx = std::nullopt)
    {
        const PosteConnecte poste(user);
        return panier.ajouterProduit(std::nullopt, code, complements, ctx, std::nullopt, unite);
    }
    QString n(const QString& sql) { return valeur(base(), sql); }
    ResultatValidation valider(const QString& montant, const QString& mode = QStringLiteral("Espece"),
                               const QList<LignePaiement>& p = {}, std::optional<qint64> client = std::nullopt)
    {
        return validation.validerVente(client, montant, mode, p);
    }

    ServicePanierCaisse panier{base()};
    ServiceValidationVenteCaisse validation{base()};
};

// A product deleted while a till adds it by its barcode (the add and the scan): the line or the deletion is refused,
// never a line naming a product that is gone.
TEST_F(PanierCaisseTest, AjoutParCodeBarreDUnProduitSupprime)
{
    connecterAvec(droitsVente + QStringList{QStringLiteral("products.delete")});
    for (int tour = 0; tour < 6; ++tour) {
        viderVentes(base());
        const QString code = QStringLiteral("S%1").arg(tour);
        const qint64 id = insererProduit(base(), {code, 3000, 5});
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0) {
                ServiceProduits(b).supprimerProduit(id);
                return;
            }
            const PosteConnecte poste(7);
            ServicePanierCaisse pc(b);
            if (tour % 2)
                pc.ajouterSiSansChoix(std::nullopt, code, std::nullopt, std::nullopt);
            else
                pc.ajouterProduit(std::nullopt, code, {}, std::nullopt, std::nullopt, std::nullopt);
        });
        const bool supprime = n(QStringLiteral("SELECT COUNT(*) FROM produits WHERE id = %1").arg(id)) == "0";
        const bool ajoute = n(QStringLiteral("SELECT COUNT(*) FROM ventedetailtemps WHERE produit_id = %1").arg(id)) == "1";
        EXPECT_NE(supprime, ajoute) << "tour " << tour << " : " << r.join(u'|').toStdString();
        EXPECT_EQ(r.at(supprime ? 1 : 0),
                  supprime ? QStringLiteral("Produit inexistant !") : QStringLiteral("Impossible de supprimer ce produit : 1 vente(s) en cours."))
            << "tour " << tour;
    }
}

TEST_F(PanierCaisseTest, AjoutParCodeBarreQuantitesEtStock)
{
    insererProduit(base(), {QStringLiteral("A"), 1180, 2});
    insererProduit(base(), {QStringLiteral("Z"), 500, 0, 0, 0});
    EXPECT_EQ(refus([&] { ajouter(QStringLiteral("  ")); }), QStringLiteral("Le champ code-barres est requis."));
    EXPECT_EQ(refus([&] { ajouter(QStringLiteral("X")); }), QStringLiteral("Produit inexistant !"));
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes"), "0");

    EXPECT_EQ(ajouter(QStringLiteral(" A ")), QStringLiteral("Produit 'Article A' ajouté avec succès !"));
    EXPECT_EQ(n("SELECT CONCAT(numvente, '|', statut, '|', totalVente) FROM ventes"), "VC00000001|encours|1180.00");
    ajouter(QStringLiteral("A"));
    EXPECT_EQ(refus([&] { ajouter(QStringLiteral("A")); }), QStringLiteral("Limite de stock atteinte pour 'Article A' ! (Max: 2)"));
    EXPECT_EQ(n("SELECT CONCAT(quantiteVendue + 0e0, '|', ROUND(prixVenteHT, 2), '|', ROUND(valeurTVA, 2)) FROM ventedetailtemps"),
              "2|1000.00|360.00");
    // Stock not managed for Z (gestion_stock 0), and no VAT at its rate 0.
    ajouter(QStringLiteral("Z"));
    ajouter(QStringLiteral("Z"));
    EXPECT_EQ(n("SELECT ROUND(prixVenteHT, 2) FROM ventedetailtemps WHERE quantiteVendue = 2 AND prixUnitaire = 500"), "500.00");
    const VenteOuverte v = panier.chargerVenteOuverte();
    ASSERT_EQ(v.lignes.size(), 2);
    EXPECT_EQ(v.lignes.first().codeBarre, QStringLiteral("Z")); // newest first
    EXPECT_DOUBLE_EQ(v.total, 3360);
    EXPECT_EQ(n("SELECT totalVente FROM ventes"), "3360.00");
    {
        const PosteConnecte poste(8);
        EXPECT_EQ(panier.chargerVenteOuverte().id, 0);
    }

    // Quantity edits and removal.
    const qint64 ligneA = v.lignes.last().id;
    EXPECT_EQ(refus([&] { panier.modifierQuantite(ligneA, 3); }), QStringLiteral("Stock insuffisant ! Disponible: 2"));
    EXPECT_EQ(refus([&] { panier.modifierQuantite(ligneA, 0); }), QStringLiteral("La quantité doit être supérieure à 0 !"));
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  panier.modifierQuantite(ligneA, 1);
              }), QStringLiteral("Vente non trouvée !"));
    EXPECT_EQ(panier.modifierQuantite(ligneA, 0.5), QStringLiteral("Quantité mise à jour avec succès"));
    EXPECT_EQ(n("SELECT totalVente FROM ventes"), "1590.00");
    EXPECT_FALSE(panier.supprimerLigne(ligneA));
    EXPECT_TRUE(panier.supprimerLigne(v.lignes.first().id));
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes"), "0");
    // The removed sale's number is never given again.
    ajouter(QStringLiteral("A"));
    EXPECT_EQ(n("SELECT numvente FROM ventes"), "VC00000002");
}

TEST_F(PanierCaisseTest, UnitesEtComplements)
{
    const qint64 p = insererProduit(base(), {QStringLiteral("C"), 1000, 10});
    const qint64 carton = insererUnite(base(), p, 12, false);
    EXPECT_EQ(refus([&] { ajouter(QStringLiteral("C"), 7, carton); }),
              QStringLiteral("Stock insuffisant pour 'Article C' ! (Disponible : 10)"));
    const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle) VALUES (:p, 'Sauces')"),
                             {{"p", p}});
    const qint64 c = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) "
                                                    "VALUES (:g, 'Piment', 150)"),
                             {{"g", g}});
    ajouter(QStringLiteral("C"), 7, std::nullopt, {c});
    ajouter(QStringLiteral("C"));
    ajouter(QStringLiteral("C"));
    // Complements counted once on the line, whatever its quantity.
    EXPECT_EQ(n("SELECT CONCAT(quantiteVendue + 0e0, '|', totalGeneral + 0e0) FROM ventedetailtemps"), "3|3150");
    EXPECT_EQ(n("SELECT totalVente FROM ventes"), "3150.00");
    // The label and price are frozen when chosen.
    base().executer(QStringLiteral("UPDATE complements SET prix_supplement = 999, libelle = 'Autre'"));
    EXPECT_EQ(n("SELECT CONCAT(libelle_fige, '|', prix_fige) FROM ventedetailtemp_complements"), "Piment|150.00");
    // A complement switched off meanwhile stops the checkout.
    base().executer(QStringLiteral("UPDATE complements SET actif = 0"));
    EXPECT_EQ(refus([&] { valider(QStringLiteral("5000")); }),
              QStringLiteral("Le complément « Piment » a été désactivé pendant que la vente était en cours : retirez-le du "
                             "panier puis réessayez."));
    base().executer(QStringLiteral("UPDATE complements SET actif = 1"));
    valider(QStringLiteral("5000"));
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', SUM(stock_traite)) FROM vente_detail_complements"), "1|1");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemp_complements"), "0");
    EXPECT_EQ(n("SELECT CONCAT(totalVente, '|', montant_complements) FROM ventes, ventedetails"), "3150.00|150.00");
}

// The seller's first sale created on another workstation after this transaction's first read: the add finds it, once.
TEST_F(PanierCaisseTest, VenteCreeeAilleursApresLInstantaneDeLaTransaction)
{
    insererProduit(base(), {QStringLiteral("A"), 1000, 10});
    BaseDonnees autrePoste;
    autrePoste.connecter(parametresBase());
    ServicePanierCaisse ailleurs(autrePoste);
    const UtilisateurActuel vendeur = utilisateurActuel();
    const QString r = base().transaction([&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("SELECT COUNT(*) FROM ventes"));
        ailleurs.ajouterProduit(std::nullopt, QStringLiteral("A"), {}, std::nullopt, std::nullopt, std::nullopt);
        return panier.ajouterParCodeBarre(cx, std::nullopt, QStringLiteral("A"), {}, std::nullopt, std::nullopt, std::nullopt, vendeur);
    });
    EXPECT_EQ(r, QStringLiteral("Produit 'Article A' ajouté avec succès !"));
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes"), "1");
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', SUM(quantiteVendue) + 0e0) FROM ventedetailtemps"), "1|2");
}

TEST_F(PanierCaisseTest, AttenteRepriseEtSuppression)
{
    insererProduit(base(), {QStringLiteral("A"), 100, 50});
    ajouter(QStringLiteral("A"));
    const qint64 premiere = panier.chargerVenteOuverte().id;
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  panier.mettreEnAttente(premiere);
              }), QStringLiteral("Aucune vente trouvée !"));
    EXPECT_EQ(panier.mettreEnAttente(premiere), QStringLiteral("Vente mise en attente avec succès"));
    EXPECT_EQ(refus([&] { panier.mettreEnAttente(premiere); }), QStringLiteral("Aucune vente trouvée !"));
    EXPECT_EQ(n("SELECT GROUP_CONCAT(DISTINCT statut) FROM ventedetailtemps"), "attente");
    ajouter(QStringLiteral("A"));
    EXPECT_EQ(refus([&] { panier.reprendreVente(premiere); }), QStringLiteral("Vous avez déjà une vente non validée"));
    valider(QStringLiteral("100"));
    EXPECT_EQ(panier.reprendreVente(premiere), QStringLiteral("Vente récupérée avec succès !"));
    EXPECT_EQ(refus([&] { panier.reprendreVente(premiere); }), QStringLiteral("Aucune vente trouvée !"));
    // A validated sale can be neither resumed nor deleted from a stale list.
    const qint64 validee = lireEntier(n("SELECT id FROM ventes WHERE statut = 'valide'"));
    EXPECT_EQ(refus([&] { panier.reprendreVente(validee); }), QStringLiteral("Aucune vente trouvée !"));
    EXPECT_EQ(refus([&] { panier.annulerVente(validee); }), QStringLiteral("Aucune vente trouvée !"));
    EXPECT_EQ(refus([&] { panier.annulerVente(0); }), QStringLiteral("Aucune vente trouvée !"));
    EXPECT_EQ(panier.annulerVente(premiere), QStringLiteral("Vente annulée avec succès !"));
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(statut, '|', deleted_at IS NOT NULL, '|', (SELECT COUNT(*) FROM ventedetailtemps)) "
                               "FROM ventes WHERE id = %1")
                    .arg(premiere)),
              "encours|1|0");
    EXPECT_EQ(panier.chargerVenteOuverte().id, 0);

    // Three parked sales, listed newest first (same second: the higher id first); "Tout supprimer" removes the rows.
    EXPECT_EQ(refus([&] { panier.supprimerVentesEnAttente(); }), QStringLiteral("Aucune vente trouvée !"));
    QList<qint64> garees;
    for (int k = 0; k < 3; ++k) {
        ajouter(QStringLiteral("A"));
        garees.prepend(panier.chargerVenteOuverte().id);
        panier.mettreEnAttente(garees.first());
    }
    base().executer(QStringLiteral("UPDATE ventes SET created_at = '2026-01-01 10:00:00' WHERE statut = 'attente'"));
    base().executer(QStringLiteral("UPDATE ventes SET created_at = '2026-01-01 09:00:00' WHERE id = :i"), {{"i", garees.first()}});
    QList<qint64> listees;
    for (const VenteEnAttente& v : listerVentesEnAttente(base()))
        listees << v.id;
    EXPECT_EQ(listees, (QList<qint64>{garees[1], garees[2], garees[0]}));
    base().executer(QStringLiteral("DELETE FROM gardes WHERE portee IN ('ventes', 'ventedetailtemps')"));
    EXPECT_EQ(panier.supprimerVente(garees[1], QStringLiteral("Vente en attente supprimée avec succès")),
              QStringLiteral("Vente en attente supprimée avec succès"));
    EXPECT_EQ(panier.supprimerVentesEnAttente(), QStringLiteral("Ventes en attente supprimées avec succès"));
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', SUM(statut = 'attente')) FROM ventes"), "3|1");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemps"), "0");
    // Each behind its guard, the kept one's lines too, which a write naming them meets.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM gardes WHERE portee = 'ventes' AND cle IN (%1, %2, %3)")
                    .arg(garees[0]).arg(garees[1]).arg(garees[2])),
              "3");
    EXPECT_EQ(n("SELECT COUNT(*) FROM gardes WHERE portee = 'ventedetailtemps'"), "1");
}

TEST_F(PanierCaisseTest, ControlesDuPaiementParMode)
{
    insererProduit(base(), {QStringLiteral("A"), 1000, 50});
    EXPECT_EQ(refus([&] { valider(QStringLiteral("1000")); }), QStringLiteral("Aucune vente en cours trouvée !"));
    ajouter(QStringLiteral("A"));
    const struct {
        const char* montant;
        const char* message;
    } cas[] = {{"1 500,50", "Montant invalide !"},
               {"-5", "Le montant ne peut pas être négatif !"},
               {"1000000001", "Montant trop élevé !"},
               {"1200.345", "Format invalide (2 décimales max)"},
               {"", "Le montant saisi est inférieur au total !"},
               {"999,99", "Le montant saisi est inférieur au total !"}};
    for (const auto& c : cas)
        EXPECT_EQ(refus([&] { valider(QString::fromUtf8(c.montant)); }), QString::fromUtf8(c.message)) << c.montant;
    EXPECT_EQ(refus([&] {
                  valider(QStringLiteral("100"), QStringLiteral("Electronique"), {{QStringLiteral("Carte"), 500}});
              }).left(17),
              QStringLiteral("L'espèce saisie ("));
    // Cash typed beside a card is read as the cash-only mode reads it.
    for (const auto& [montant, message] : {std::pair{"1e20", "Montant trop élevé !"}, std::pair{"400.005", "Format invalide (2 décimales max)"},
                                           std::pair{"-600", "Le montant ne peut pas être négatif !"}})
        EXPECT_EQ(refus([&] { valider(QString::fromUtf8(montant), QStringLiteral("Electronique"), {{QStringLiteral("Carte"), 500}}); }),
                  QString::fromUtf8(message))
            << montant;
    EXPECT_EQ(n("SELECT statut FROM ventes"), "encours");

    const ResultatValidation r = valider(QStringLiteral("1500,50"));
    EXPECT_EQ(n("SELECT CONCAT(statut, '|', espece, '|', monnaie, '|', montant_paye, '|', statut_paiement, '|', modePaiement, "
                "'|', typeVente, '|', numTicket = CONCAT(DATE_FORMAT(NOW(), '%d%m%Y'), '/', id)) FROM ventes"),
              "valide|1500.50|500.50|1500.50|paye|Espece|nor|1");
    EXPECT_EQ(n("SELECT CONCAT(numero, '|', quantiteVendue + 0e0) FROM ventedetails"), "VTD00000001|1");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemps"), "0");
    EXPECT_EQ(r.venteId, lireEntier(n("SELECT id FROM ventes")));

    // Electronic payment covering the whole total: no cash nor change, the typed cash still counted as paid.
    ajouter(QStringLiteral("A"));
    valider(QStringLiteral("200"), QStringLiteral("Electronique"),
            {{QStringLiteral("Carte"), 1000}, {QStringLiteral("Espèce"), 200}});
    EXPECT_EQ(n("SELECT CONCAT(espece, '|', monnaie, '|', montant_paye, '|', details_paiement) FROM ventes WHERE id > "
                + QString::number(r.venteId)),
              "0.00|0.00|1200.00|{\"paiements\":[{\"moyen\":\"Carte\",\"montant\":1000.0},{\"moyen\":\"Espèce\","
              "\"montant\":200.0}]}");
    // Credit: nothing in cash, partial payment.
    base().executer(QStringLiteral("INSERT INTO clients (id, nom, codeClient) VALUES (3, 'Awa', 'CLI3')"));
    ajouter(QStringLiteral("A"));
    valider(QString(), QStringLiteral("Credit"), {}, 3);
    EXPECT_EQ(n("SELECT CONCAT(espece, '|', montant_paye, '|', statut_paiement, '|', codeClient) FROM ventes "
                "WHERE modePaiement = 'Credit'"),
              "0.00|0.00|partiel|CLI3");
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', MIN(numero), '|', MAX(numero)) FROM ventedetails"), "3|VTD00000001|VTD00000003");
}

// A line's VAT is its product's rate: 0 is exempt, no rate the default rate (18 %), in the cart, on quantity
// changes and on the validated sale.
TEST_F(PanierCaisseTest, TvaDeLaLigneSelonLeTauxDuProduit)
{
    struct Cas {
        const char* code;
        QVariant tva;
        QString attendu; // prixVenteHT|valeurTVA of two units, then the sale's montantHT|tva
    };
    const Cas cas[] = {{"EXO", 0, "1180.00|0.00 1180.00|0.00"},
                       {"VIDE", QVariant(), "1000.00|360.00 1000.00|180.00"},
                       {"NEUF", 9, "1082.57|194.86 1082.57|97.43"}};
    for (const Cas& c : cas) {
        insererProduit(base(), {QString::fromUtf8(c.code), 1180, 50, c.tva});
        ajouter(QString::fromUtf8(c.code));
        const qint64 ligne = lireEntier(n("SELECT MAX(id) FROM ventedetailtemps"));
        panier.modifierQuantite(ligne, 2);
        const QString panierLu = n("SELECT CONCAT(ROUND(prixVenteHT, 2), '|', ROUND(valeurTVA, 2)) FROM ventedetailtemps WHERE id = "
                                   + QString::number(ligne));
        panier.modifierQuantite(ligne, 1);
        const ResultatValidation r = valider(QStringLiteral("1180"));
        EXPECT_EQ(panierLu + u' ' + n(QStringLiteral("SELECT CONCAT(montantHT, '|', tva) FROM ventes WHERE id = %1").arg(r.venteId)),
                  c.attendu)
            << c.code;
    }
}

// A credit sale takes no money at the sale: cash or a card typed before choosing credit is neither paid nor kept.
TEST_F(PanierCaisseTest, VenteACreditSansArgentPrisALaVente)
{
    insererProduit(base(), {QStringLiteral("A"), 1180, 50});
    base().executer(QStringLiteral("INSERT INTO clients (id, nom) VALUES (3, 'Awa')"));
    const struct {
        const char* especes;
        QList<LignePaiement> paiements;
    } cas[] = {{"500", {}}, {"2000", {}}, {"", {{QStringLiteral("Carte"), 500}}}, {"300", {{QStringLiteral("Carte"), 500}}}};
    for (const auto& c : cas) {
        ajouter(QStringLiteral("A"));
        const ResultatValidation r = valider(QString::fromUtf8(c.especes), QStringLiteral("Credit"), c.paiements, 3);
        EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(espece, '|', monnaie, '|', montant_paye, '|', statut_paiement, '|', "
                                   "COALESCE(details_paiement, '-')) FROM ventes WHERE id = %1")
                        .arg(r.venteId)),
                  "0.00|0.00|0.00|partiel|-")
            << c.especes << " + " << c.paiements.size();
    }
}

TEST_F(PanierCaisseTest, StockLotsEtPointsALaValidation)
{
    const qint64 p = insererProduit(base(), {QStringLiteral("L"), 1000, 30});
    const qint64 carton = insererUnite(base(), p, 12, false);
    ajouter(QStringLiteral("L"), 7, carton);
    ajouter(QStringLiteral("L"), 7, carton);
    // Lots: the one expiring first is used first, in stock units.
    const qint64 tard = inserer(base(), QStringLiteral("INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste) "
                                                       "VALUES (:p, 'valide', CURDATE() + INTERVAL 60 DAY, 30)"),
                                {{"p", p}});
    const qint64 tot = inserer(base(), QStringLiteral("INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste) "
                                                      "VALUES (:p, 'valide', CURDATE() + INTERVAL 5 DAY, 20)"),
                               {{"p", p}});
    base().executer(QStringLiteral("INSERT INTO parametres_fidelite (actif, mode_gain, montant_par_point) "
                                   "VALUES (1, 'proportionnel', 300)"));
    base().executer(QStringLiteral("INSERT INTO paliers_fidelite (libelle, seuil_points, type_recompense) "
                                   "VALUES ('Bronze', 5, 'remise'), ('Or', 500, 'remise')"));
    base().executer(QStringLiteral("INSERT INTO clients (id, nom, points_fidelite) VALUES (4, 'Yao', 2)"));
    validation.validerVente(4, QString(), QStringLiteral("Credit"), {});
    EXPECT_EQ(n("SELECT quantitestock + 0e0 FROM produits"), "6");
    EXPECT_EQ(n("SELECT CONCAT(typeMouvement, '|', quantiteAvant + 0e0, '|', quantiteMouv + 0e0, '|', quantiteApres + 0e0, '|', "
                "numero) FROM mouvements"),
              "vente|30|24|6|MVT00000001");
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(quantiteReste, '/', (SELECT quantiteReste FROM achats WHERE id = %1)) FROM "
                               "achats WHERE id = %2")
                    .arg(tard)
                    .arg(tot)),
              "0.000/26.000");
    EXPECT_EQ(n("SELECT SUM(quantite) FROM consommations_lots_peremption"), "24.000");
    EXPECT_EQ(n("SELECT CONCAT(points_fidelite + 0e0) FROM clients"), "8");
    EXPECT_EQ(n("SELECT CONCAT(points, '|', points_avant, '|', points_apres) FROM mouvements_points_fidelite"), "6|2|8");
    EXPECT_EQ(n("SELECT COUNT(*) FROM client_recompenses"), "1");

    // An oversell found under the product lock is refused, never clamped at zero.
    ajouter(QStringLiteral("L"));
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 0.5"));
    EXPECT_EQ(refus([&] { valider(QStringLiteral("1000")); }),
              QStringLiteral("Impossible de valider la vente :\nStock insuffisant : Article L (Disponible: 0.5, Demandé: 1)"));
    EXPECT_EQ(n("SELECT statut FROM ventes ORDER BY id DESC LIMIT 1"), "encours");
}

// A validation whose connection is killed while it waits on a product lock leaves the sale untouched.
TEST_F(PanierCaisseTest, ConnexionCoupeeEnPleineValidation)
{
    insererProduit(base(), {QStringLiteral("K"), 100, 10});
    ajouter(QStringLiteral("K"));
    BaseDonnees bloqueur;
    bloqueur.connecter(parametresBase());
    std::atomic<bool> fini{false};
    QString erreur;
    std::thread caisse;
    postesOrdonnesParLeTest("un poste tient le produit pendant que la validation de la caisse l'attend, puis sa connexion est coupée");
    bloqueur.transaction([&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("SELECT id FROM produits WHERE codebarre = 'K' FOR UPDATE"));
        caisse = std::thread([&] {
            BaseDonnees b;
            b.connecter(parametresBase());
            try {
                ServiceValidationVenteCaisse(b).validerVente(std::nullopt, QStringLiteral("100"), QStringLiteral("Espece"), {});
            } catch (const std::exception& e) {
                erreur = QString::fromUtf8(e.what());
            }
            fini = true;
        });
        // The validation has written its sold line and waits on the product.
        QString id;
        for (int i = 0; i < 200 && id.isEmpty(); ++i) {
            QThread::msleep(20);
            // Only this suite's: the server is shared by the suites that run at once.
            const Lignes l = base().requete(QStringLiteral("SELECT id FROM information_schema.processlist WHERE db = DATABASE() AND info LIKE "
                                                           "'SELECT * FROM produits WHERE id IN%'"));
            if (!l.isEmpty())
                id = l.first().texte(u"id");
        }
        ASSERT_FALSE(id.isEmpty());
        base().executer(QStringLiteral("KILL ") + QString::number(lireEntier(id)));
        caisse.join();
    });
    bloqueur.deconnecter();
    EXPECT_TRUE(fini);
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_EQ(n("SELECT statut FROM ventes"), "encours");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetails"), "0");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemps"), "1");
    EXPECT_EQ(n("SELECT quantitestock + 0e0 FROM produits"), "10");
}

// The checkout's connection cut around its COMMIT: the till reads back what was recorded before it says anything. Sent
// and committed: the sale is validated, once, its posting's failure said. Never reached the server: the cart is still
// there, and is paid once. Still on its way when the till reads back: the lost session is ended first, so the COMMIT
// that lands later changes nothing. Committed while no server answers afterwards: the outcome is unknown, and said so
// (on a cluster, another node tells).
TEST_F(PanierCaisseTest, ValidationPerdueApresLEnvoiDuCommit)
{
    insererProduit(base(), {QStringLiteral("K"), 100, 10});
    RelaisCoupure relais(parametresBase());
    BaseDonnees b;
    b.connecter(relais.parametres());
    ServiceValidationVenteCaisse vc(b);
    const auto attendreValidee = [&] {
        for (int i = 0; i < 200 && n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide'") == QLatin1String("0"); ++i)
            QThread::msleep(50);
    };
    const auto encaisser = [&] { return vc.validerVente(std::nullopt, QStringLiteral("100"), QStringLiteral("Espece"), {}); };
    const PosteConnecte poste(7);

    // Committed, its answer lost; no fiscal year covers the day.
    base().executer(QStringLiteral("DELETE FROM exercices_comptables"));
    ajouter(QStringLiteral("K"));
    const qint64 premiere = lireEntier(n("SELECT id FROM ventes WHERE statut = 'encours'"));
    relais.armer(RelaisCoupure::Coupure::apresEnvoi, attendreValidee);
    ResultatValidation r;
    ASSERT_NO_THROW(r = encaisser());
    EXPECT_EQ(r.venteId, premiere);
    EXPECT_EQ(r.erreurComptable.value_or(QString()), QStringLiteral("Aucun exercice comptable ne couvre la date du jour."));
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', MIN(statut)) FROM ventes"), "1|valide");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetails"), "1");
    EXPECT_EQ(n("SELECT quantitestock + 0e0 FROM produits"), "9");

    // Dropped before the server: nothing written, the cart is there and is paid once.
    ajouter(QStringLiteral("K"));
    relais.armer(RelaisCoupure::Coupure::avantEnvoi);
    const QString avant = refus(encaisser);
    EXPECT_TRUE(avant.contains(QStringLiteral("n'a pas été enregistrée"))) << avant.toStdString();
    EXPECT_TRUE(avant.contains(QStringLiteral("panier est toujours là"))) << avant.toStdString();
    EXPECT_FALSE(avant.contains(QStringLiteral("aucune donnée"))) << avant.toStdString();
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'encours'"), "1");
    EXPECT_EQ(n("SELECT quantitestock + 0e0 FROM produits"), "9");
    ASSERT_NO_THROW(encaisser());
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide'"), "2");
    EXPECT_EQ(n("SELECT quantitestock + 0e0 FROM produits"), "8");

    // Committed, and the till's server no longer answers: the outcome is unknown, never "nothing written"; on a
    // cluster another node tells.
    ajouter(QStringLiteral("K"));
    relais.armer(RelaisCoupure::Coupure::apresEnvoi, [&] {
        for (int i = 0; i < 200 && n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide'") == QLatin1String("2"); ++i)
            QThread::msleep(50);
        relais.refuserConnexions(true);
    });
    const QString inconnue = refus(encaisser);
    if (nombreNoeuds() > 1) {
        EXPECT_EQ(inconnue, QString()); // read back through another node of the cluster
    } else {
        EXPECT_TRUE(inconnue.contains(QStringLiteral("on ne sait pas si elle a été enregistrée"))) << inconnue.toStdString();
        EXPECT_FALSE(inconnue.contains(QStringLiteral("aucune donnée"))) << inconnue.toStdString();
    }
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide'"), "3");

    // Held on its way, delivered once the read-back is over: what the till said is what the server has.
    relais.refuserConnexions(false);
    ajouter(QStringLiteral("K"));
    relais.armer(RelaisCoupure::Coupure::retenue);
    const QString retenue = refus(encaisser);
    ASSERT_TRUE(relais.attendreRetenueLivree());
    EXPECT_TRUE(retenue.contains(QStringLiteral("panier est toujours là"))) << retenue.toStdString();
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide'"), "3");
    EXPECT_EQ(relais.coupures(), 4);
}

// Tills on every node validate sales of shared products at once; with
// `panne`, the last node is killed after a sixth of the sales and its tills
// move to the first node.
void PanierCaisseTest::courseDeCaisses(bool panne)
{
    constexpr int caisses = 8;
    constexpr int ventesParCaisse = 125;
    QList<qint64> produits;
    for (int i = 0; i < 5; ++i)
        produits << insererProduit(base(), {QStringLiteral("S%1").arg(i), 100, 400});
    for (int u = 0; u < caisses; ++u)
        base().executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (:i, 'V', :n, 'ac')"),
                        {{"i", 101 + u}, {"n", QStringLiteral("v%1").arg(u)}});
    ouvrirSeulExerciceCourant(base());
    // The store's first sale creates its counters, as in a real store.
    ajouter(QStringLiteral("S0"));
    valider(QStringLiteral("100"));
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 400"));
    base().executer(QStringLiteral("DELETE FROM ventedetails"));
    base().executer(QStringLiteral("DELETE FROM mouvements"));
    base().executer(QStringLiteral("DELETE FROM ventes"));
    base().executer(QStringLiteral("DELETE FROM ecritures_comptables"));
    base().executer(QStringLiteral("DELETE FROM ventes_totaux_jours_noeuds"));
    base().executer(QStringLiteral("DELETE FROM ventes_totaux_parts"));
    const int noeuds = nombreNoeuds();
    const QString dossierCluster = qEnvironmentVariable("CORVELLE_TEST_GALERA");
    std::atomic<int> validees{0};
    std::atomic<int> refusees{0};
    std::atomic<int> faites{0};
    std::atomic<bool> tue{false};
    std::mutex mutexErreurs;
    QStringList erreurs, erreursPanne;
    std::vector<std::thread> fils;
    postesOrdonnesParLeTest("les caisses vont chacune sur leur nœud, et changent de nœud quand le leur est tué");
    for (int u = 0; u < caisses; ++u)
        fils.emplace_back([&, u] {
            int noeud = u % noeuds;
            BaseDonnees b;
            b.connecter(parametresNoeud(noeud));
            const PosteConnecte poste(101 + u);
            ServicePanierCaisse pc(b);
            ServiceValidationVenteCaisse vc(b);
            for (int k = 0; k < ventesParCaisse; ++k) {
                if (panne && ++faites == caisses * ventesParCaisse / 6 && !tue.exchange(true)) {
                    QFile pid(QDir(dossierCluster).filePath(QStringLiteral("noeud%1/mysqld.pid").arg(noeuds)));
                    if (pid.open(QIODevice::ReadOnly))
                        ::kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGKILL);
                }
                try {
                    pc.ajouterProduit(std::nullopt, QStringLiteral("S%1").arg((k + u) % 5), {}, std::nullopt, std::nullopt,
                                      std::nullopt);
                    pc.ajouterProduit(std::nullopt, QStringLiteral("S%1").arg((k + u + 1) % 5), {}, std::nullopt,
                                      std::nullopt, std::nullopt);
                    vc.validerVente(std::nullopt, QStringLiteral("1000"), QStringLiteral("Espece"), {});
                    ++validees;
                } catch (const std::exception& e) {
                    ++refusees;
                    if (tue && noeud == noeuds - 1) {
                        // The till's node is gone: a clear error, then the till moves to a live node.
                        {
                            std::lock_guard verrou(mutexErreurs);
                            erreursPanne << QString::fromUtf8(e.what());
                        }
                        b.deconnecter();
                        noeud = 0;
                        b.connecter(parametresNoeud(noeud));
                    } else {
                        std::lock_guard verrou(mutexErreurs);
                        erreurs << QString::fromUtf8(e.what());
                    }
                    try {
                        const VenteOuverte v = pc.chargerVenteOuverte();
                        if (v.id)
                            pc.annulerVente(v.id);
                    } catch (...) {
                    }
                }
            }
            b.deconnecter();
        });
    for (auto& f : fils)
        f.join();
    attendreNoeudAJour(parametresBase());
    std::cout << "Transactions rejouées : " << nombreTransactionsRejouees() << " (" << noeuds << " noeud(s)), série max "
              << plusLongueSerieDeRejeux() << "\n";
    if (panne) {
        // The killed node's tills failed and said so; elsewhere a sale refused
        // while the cluster reshapes left nothing behind.
        for (const QString& e : erreurs)
            EXPECT_TRUE(e.contains(QStringLiteral("aucune donnée n'a été modifiée"))) << e.toStdString();
        EXPECT_LE(erreurs.size(), caisses) << erreurs.mid(0, 5).join(u'\n').toStdString();
        EXPECT_FALSE(erreursPanne.isEmpty());
        EXPECT_GE(validees.load(), caisses * ventesParCaisse - 3 * caisses);
        std::cout << "Erreur d'une caisse du noeud arrêté : " << erreursPanne.value(0).toStdString() << '\n';
    } else {
        EXPECT_EQ(validees.load(), caisses * ventesParCaisse) << erreurs.mid(0, 5).join(u'\n').toStdString();
    }
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide'"), QString::number(validees.load()));
    EXPECT_EQ(n("SELECT COUNT(DISTINCT numvente) = COUNT(*) AND COUNT(DISTINCT numTicket) = COUNT(*) FROM ventes "
                "WHERE statut = 'valide'"),
              "1");
    EXPECT_EQ(n("SELECT COUNT(DISTINCT numero) = COUNT(*) FROM ventedetails"), "1");
    EXPECT_EQ(n("SELECT MIN(quantitestock) >= 0 FROM produits"), "1");
    // Stock taken = quantities sold, and one movement per sold line.
    EXPECT_EQ(n("SELECT SUM(400 - quantitestock) = (SELECT SUM(quantiteVendue) FROM ventedetails) FROM produits"), "1");
    EXPECT_EQ(n("SELECT (SELECT COUNT(*) FROM mouvements) = (SELECT COUNT(*) FROM ventedetails)"), "1");
    // Every sale posted once, each piece balanced.
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE commentaire LIKE '[COMPTA_ERREUR]%'"), "0")
        << n("SELECT commentaire FROM ventes WHERE commentaire IS NOT NULL LIMIT 1").toStdString();
    EXPECT_EQ(n("SELECT COUNT(DISTINCT reference_id) FROM ecritures_comptables WHERE reference_type = 'Vente'"),
              QString::number(validees.load()));
    EXPECT_EQ(n("SELECT COUNT(*) FROM (SELECT numero_piece FROM ecritures_comptables GROUP BY numero_piece "
                "HAVING ROUND(SUM(IF(sens = 'debit', montant, -montant)), 2) <> 0) x"),
              "0");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes v WHERE v.statut = 'valide' AND v.totalVente <> "
                "(SELECT SUM(totalGeneral) FROM ventedetails d WHERE d.vente_id = v.id)"),
              "0");
    // The day totals the dashboards read: kept by the triggers on one server, by the tills on a cluster.
    EXPECT_EQ(n("SELECT CONCAT(COALESCE(SUM(montant), 0) + 0e0, '|', COALESCE(SUM(nombre), 0)) FROM ventes_totaux_jours_noeuds"),
              n("SELECT CONCAT(COALESCE(SUM(totalVente), 0) + 0e0, '|', COUNT(*)) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL "
                "AND dateValidation IS NOT NULL"));
}

TEST_F(PanierCaisseTest, HuitCaissesEnParallele) { courseDeCaisses(false); }

void PanierCaisseTest::preparerChaine(int caisses)
{
    base().executer(QStringLiteral("DELETE FROM compteurs_comptables"));
    base().executer(QStringLiteral("DELETE FROM gardes WHERE portee = 'mois_comptable'"));
    base().executer(QStringLiteral("INSERT INTO magasins (id, codeMagasin, NomMagasin, statut, gestionStock) VALUES "
                                   "(2, 'MAG002', 'Plateau', 'ac', 1), (3, 'MAG003', 'Yopougon', 'ac', 1)"));
    ouvrirSeulExerciceCourant(base());
    for (int m = 1; m <= 3; ++m)
        for (int k = 0; k < 4; ++k)
            insererProduit(base(), {QStringLiteral("M%1P%2").arg(m).arg(k), 100, 1000});
    for (int u = 0; u < caisses; ++u) {
        base().executer(QStringLiteral("INSERT IGNORE INTO users (id, name, username, statut) VALUES (:i, 'V', :n, 'ac')"),
                        {{"i", 201 + u}, {"n", QStringLiteral("chaine%1").arg(u)}});
        base().executer(QStringLiteral("INSERT INTO sessionventes (code_magasin, numero, vendeur, type_caisse, statut, "
                                       "statutMontantTrouveCaisse) VALUES (:m, :n, :v, 'caisse', 'Ouvert', 'confirmer')"),
                        {{"m", QStringLiteral("MAG00%1").arg(u % 3 + 1)}, {"n", QStringLiteral("SES%1").arg(u)},
                         {"v", QString::number(201 + u)}});
    }
}

void PanierCaisseTest::vendreDansLaChaine(BaseDonnees& b, qint64 vendeur, int magasin, int ventes, std::atomic<int>* faites)
{
    const PosteConnecte poste(vendeur);
    ServicePanierCaisse pc(b);
    ServiceValidationVenteCaisse vc(b);
    for (int k = 0; k < ventes; ++k) {
        for (const int p : {k % 4, (k + 1) % 4})
            pc.ajouterProduit(std::nullopt, QStringLiteral("M%1P%2").arg(magasin).arg(p), {}, std::nullopt, std::nullopt, std::nullopt);
        vc.validerVente(std::nullopt, QStringLiteral("1000"), QStringLiteral("Espece"), {});
        if (faites)
            ++*faites;
    }
}

// A chain: three stores (one per node on a cluster), four tills each, each store selling its own products. Each sale
// takes its store from its seller's session: lines and movements numbered per store from 1, sale and piece numbers
// unique across the chain in their usual form, the first store's series starting as in a shop of its own.
TEST_F(PanierCaisseTest, TroisMagasinsDeQuatreCaissesNumerotentChacunLeursVentes)
{
    constexpr int magasins = 3;
    constexpr int caisses = 12;
    constexpr int ventesParCaisse = 40;
    preparerChaine(caisses);
    // The first store's first sale, before the others sell: the numbers a shop of its own starts with.
    ajouter(QStringLiteral("M1P0"));
    valider(QStringLiteral("100"));
    const QString annee = QString::number(QDate::currentDate().year());
    EXPECT_EQ(n("SELECT CONCAT(v.numvente, '|', v.code_magasin, '|', d.numero, '|', (SELECT MIN(numero_piece) FROM "
                "ecritures_comptables)) FROM ventes v JOIN ventedetails d ON d.vente_id = v.id"),
              QStringLiteral("VC00000001|MAG001|VTD00000001|VE-%1-0001").arg(annee));
    const qint64 rejoueesAvant = nombreTransactionsRejouees();
    const QStringList r = course(caisses, [&](BaseDonnees& b, int i) { vendreDansLaChaine(b, 201 + i, i % magasins + 1, ventesParCaisse); });
    std::cout << "Chaîne de " << magasins << " magasins, " << caisses << " caisses : " << nombreTransactionsRejouees() - rejoueesAvant
              << " transaction(s) rejouée(s) pour " << caisses * ventesParCaisse << " ventes (" << nombreNoeuds() << " noeud(s))\n";
    ASSERT_EQ(succesCourse(r), caisses) << r.join(u'\n').toStdString();
    // Each sale in its seller's store, its lines and movements there too.
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes v JOIN sessionventes s ON s.vendeur = v.user_id AND s.statut = 'Ouvert' JOIN "
                "magasins m ON m.codeMagasin = s.code_magasin WHERE v.statut = 'valide' AND v.code_magasin = m.codeMagasin AND "
                "v.magasin_id = m.id"),
              QString::number(caisses * ventesParCaisse));
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetails d JOIN ventes v ON v.id = d.vente_id WHERE d.code_magasin <> v.code_magasin OR "
                "d.code_magasin IS NULL"),
              "0");
    EXPECT_EQ(n("SELECT COUNT(*) FROM mouvements m JOIN ventes v ON v.numTicket = m.identifiantObjet WHERE m.code_magasin <> "
                "v.code_magasin OR m.code_magasin IS NULL"),
              "0");
    // Lines and movements: 1 to n in each store, no number twice.
    for (const char* t : {"ventedetails", "mouvements"}) {
        const QString table = QString::fromLatin1(t);
        const QString prefixe = table == u"ventedetails" ? QStringLiteral("VTD") : QStringLiteral("MVT");
        EXPECT_EQ(n(QStringLiteral("SELECT GROUP_CONCAT(x ORDER BY x SEPARATOR ' ') FROM (SELECT CONCAT(code_magasin, ':', "
                                   "COUNT(*) = COUNT(DISTINCT numero) AND MIN(numero) = '%2%3' AND MAX(numero) = CONCAT('%2', "
                                   "LPAD(COUNT(*), 8, '0'))) AS x FROM %1 GROUP BY code_magasin) t")
                        .arg(table, prefixe, QStringLiteral("00000001"))),
                  QStringLiteral("MAG001:1 MAG002:1 MAG003:1"))
            << table.toStdString();
    }
    // Sale and piece numbers: one series for the chain, in their usual form, each piece one sale's.
    const QString ventes = QString::number(caisses * ventesParCaisse + 1);
    EXPECT_EQ(n("SELECT CONCAT(COUNT(DISTINCT numvente), '|', SUM(numvente REGEXP '^VC[0-9]{8}$')) FROM ventes WHERE statut = 'valide'"),
              ventes + u'|' + ventes);
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(COUNT(DISTINCT numero_piece), '|', COUNT(DISTINCT reference_id), '|', "
                               "SUM(numero_piece REGEXP '^VE-%1-[0-9]{4}$') = COUNT(*)) FROM ecritures_comptables WHERE "
                               "reference_type = 'Vente'")
                    .arg(annee)),
              ventes + u'|' + ventes + QStringLiteral("|1"));
    EXPECT_EQ(n("SELECT COUNT(*) FROM (SELECT numero_piece FROM ecritures_comptables GROUP BY numero_piece HAVING "
                "COUNT(DISTINCT reference_id) <> 1 OR ROUND(SUM(IF(sens = 'debit', montant, -montant)), 2) <> 0) x"),
              "0");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE commentaire LIKE '[COMPTA_ERREUR]%'"), "0");
    // Each store sold its own stock: two units a sale.
    EXPECT_EQ(n("SELECT GROUP_CONCAT(x ORDER BY x SEPARATOR ' ') FROM (SELECT CONCAT(LEFT(codebarre, 2), ':', CAST(SUM(1000 - "
                "quantitestock) AS SIGNED)) AS x FROM produits GROUP BY LEFT(codebarre, 2)) t"),
              QStringLiteral("M1:%1 M2:%2 M3:%2").arg(4 * ventesParCaisse * 2 + 1).arg(4 * ventesParCaisse * 2));
}

// One seller scans the same product on eight workstations at once: one open
// sale, one line holding the eight units.
// The month is closed while tills of the three stores sell, one store posting its first sale of the month in the
// race: every posting either counts in the closed month's balances or is refused, never lands after them.
TEST_F(PanierCaisseTest, ClotureDuMoisPendantLesVentesDUneChaine)
{
    connecterAvec(droitsVente + QStringList{QStringLiteral("clotures.create")});
    preparerChaine(6);
    // MAG001 and MAG002 have their month's guard; MAG003 makes its own in the race.
    for (const int u : {0, 1})
        vendreDansLaChaine(base(), 201 + u, u + 1, 1);
    const int mois = QDate::currentDate().month();
    const QString refusMois = QStringLiteral("Impossible de créer une écriture : le mois comptable est clôturé.");
    for (int tour = 0; tour < 8; ++tour) {
        base().executer(QStringLiteral("DELETE FROM soldes_mensuels_comptes"));
        base().executer(QStringLiteral("DELETE FROM clotures_mensuelles"));
        if (tour > 0)
            base().executer(QStringLiteral("DELETE FROM gardes WHERE portee = 'mois_comptable' AND cle LIKE '%|MAG003'"));
        // Poste i works on node i % 3: the tills of store i % 3 + 1 on their store's node. The closing comes once the
        // tills are selling.
        std::atomic<int> faites{0};
        const QStringList r = course(7, [&](BaseDonnees& b, int i) {
            if (i == 0) {
                for (int k = 0; k < 500 && faites < 6 + tour % 4 * 3; ++k)
                    QThread::msleep(2);
                ServiceClotures(b).cloturerMois(mois);
            } else {
                vendreDansLaChaine(b, 201 + (i - 1), (i - 1) % 3 + 1, 8, &faites);
            }
        });
        EXPECT_EQ(succesCourse(r), 7) << r.join(u'\n').toStdString();
        // A sale not posted carries the month's refusal.
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE statut = 'valide' AND NOT EXISTS (SELECT 1 FROM "
                                   "ecritures_comptables e WHERE e.reference_type = 'Vente' AND e.reference_id = ventes.id) AND "
                                   "COALESCE(commentaire, '') <> '[COMPTA_ERREUR] %1'")
                        .arg(refusMois)),
                  "0");
        EXPECT_EQ(n("SELECT CONCAT(ROUND(SUM(credit), 2), '|', ROUND(SUM(debit), 2)) FROM soldes_mensuels_comptes"),
                  n("SELECT CONCAT(ROUND(SUM(IF(sens = 'debit', 0, montant)), 2), '|', ROUND(SUM(IF(sens = 'debit', montant, 0)), 2)) "
                    "FROM ecritures_comptables WHERE YEAR(date_ecriture) = YEAR(CURDATE()) AND MONTH(date_ecriture) = MONTH(CURDATE()) "
                    "AND deleted_at IS NULL AND is_valide = 1"))
            << "tour " << tour;
    }
    // The next tests post in this month.
    base().executer(QStringLiteral("DELETE FROM soldes_mensuels_comptes"));
    base().executer(QStringLiteral("DELETE FROM clotures_mensuelles"));
}

TEST_F(PanierCaisseTest, HuitPostesDuMemeVendeurScannentLeMemeProduit)
{
    insererProduit(base(), {QStringLiteral("M1"), 1000, 100});
    const QStringList r = course(8, [](BaseDonnees& b, int) {
        ServicePanierCaisse(b).ajouterProduit(std::nullopt, QStringLiteral("M1"), {}, std::nullopt, std::nullopt, std::nullopt);
    });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'encours'"), "1");
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', SUM(quantiteVendue) + 0e0) FROM ventedetailtemps WHERE statut = 'encours'"), "1|8");
    EXPECT_EQ(n("SELECT totalVente FROM ventes WHERE statut = 'encours'"), "8000.00");
}

// A year of use: every seller has hundreds of cancelled carts (still 'encours', with their deletion date) and of
// validated sales. While seller 7's validation holds his open cart, his parked one and his session, seller 8's actions
// on his own cart lock only his rows and go through without waiting for 7.
TEST_F(PanierCaisseTest, UnVendeurNAttendPasLaValidationDUnAutre)
{
    insererProduit(base(), {QStringLiteral("A1"), 1000, 100000});
    insererProduit(base(), {QStringLiteral("A2"), 500, 100000});
    const QList<qint64> vendeurs{7, 8, 301, 302, 303, 304, 305, 306};
    for (const qint64 u : vendeurs)
        base().executer(QStringLiteral("INSERT IGNORE INTO users (id, name, username, statut) VALUES (:i, 'V', :n, 'ac')"),
                        {{"i", u}, {"n", QStringLiteral("an%1").arg(u)}});
    base().executer(QStringLiteral("DELETE FROM sessionventes"));
    for (const qint64 u : vendeurs) {
        base().executer(QStringLiteral(
            "INSERT INTO ventes (numvente, user_id, type_caisse, statut, totalVente, created_at, updated_at, deleted_at) WITH "
            "RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) SELECT CONCAT('AN', :u, '-', i), :u, "
            "'caisse', IF(i % 3 = 0, 'valide', 'encours'), 1000, NOW() - INTERVAL i HOUR, NOW() - INTERVAL i HOUR, "
            "IF(i % 3 = 0, NULL, NOW() - INTERVAL i HOUR) FROM n"),
            {{"u", u}});
        base().executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse) "
                                       "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) SELECT "
                                       "CONCAT('S', :u, '-', i), :v, 'caisse', 'Fermer', 'confirmer' FROM n"),
                        {{"u", u}, {"v", QString::number(u)}});
        base().executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse) "
                                       "VALUES (CONCAT('S', :u), :v, 'caisse', 'Ouvert', 'confirmer')"),
                        {{"u", u}, {"v", QString::number(u)}});
    }
    // 7's carts (one parked) come before the other sellers'.
    ajouter(QStringLiteral("A1"), 7);
    {
        const PosteConnecte poste(7);
        panier.mettreEnAttente(lireEntier(n("SELECT id FROM ventes WHERE user_id = 7 AND statut = 'encours' AND deleted_at IS NULL")));
    }
    for (const qint64 u : vendeurs)
        ajouter(QStringLiteral("A1"), u);
    base().executer(QStringLiteral("ANALYZE TABLE ventes, sessionventes"));
    const QString tenues = n("SELECT GROUP_CONCAT(id) FROM ventes WHERE user_id = 7 AND deleted_at IS NULL AND statut IN "
                             "('encours', 'attente')");
    const QString session7 = n("SELECT id FROM sessionventes WHERE vendeur = '7' AND statut = 'Ouvert'");

    std::atomic<bool> tenu{false};
    std::atomic<bool> fini{false};
    std::atomic<bool> relache{false};
    QStringList faitesPendant;
    const QStringList r = course(2, [&](BaseDonnees& b, int i) {
        if (i == 0) {
            // Seller 7's validation, its locks held until 8 is done (5 s at most).
            b.transaction([&](ConnexionTransaction& cx) {
                cx.executer(QStringLiteral("UPDATE ventes SET updated_at = NOW() WHERE id IN (%1)").arg(tenues));
                cx.executer(QStringLiteral("UPDATE sessionventes SET updated_at = NOW() WHERE id = :s"), {{"s", session7}});
                tenu = true;
                for (int k = 0; k < 500 && !fini; ++k)
                    QThread::msleep(10);
                relache = true;
            });
            return;
        }
        while (!tenu)
            QThread::msleep(1);
        const PosteConnecte poste(8);
        ServicePanierCaisse pc(b);
        const auto ligne = [&] {
            return lireEntier(valeur(b, QStringLiteral("SELECT MIN(id) FROM ventedetailtemps WHERE user_id = 8")));
        };
        const auto vente = [&] {
            return lireEntier(valeur(b, QStringLiteral("SELECT id FROM ventes WHERE user_id = 8 AND statut = 'encours' AND "
                                                       "deleted_at IS NULL")));
        };
        const QList<std::pair<QString, std::function<void()>>> actions{
            {QStringLiteral("scan"),
             [&] { pc.ajouterSiSansChoix(std::nullopt, QStringLiteral("A2"), std::nullopt, std::nullopt); }},
            {QStringLiteral("ajout"),
             [&] { pc.ajouterProduit(std::nullopt, QStringLiteral("A1"), {}, std::nullopt, std::nullopt, std::nullopt); }},
            {QStringLiteral("quantité"), [&] { pc.modifierQuantite(ligne(), 3); }},
            {QStringLiteral("code promo"), [&] { EXPECT_ANY_THROW(pc.appliquerCodePromo(QStringLiteral("AUCUN"))); }},
            {QStringLiteral("mise en attente"), [&] { pc.mettreEnAttente(vente()); }},
            {QStringLiteral("suppression des ventes en attente"), [&] { pc.supprimerVentesEnAttente(); }},
            {QStringLiteral("nouvelle vente"),
             [&] { pc.ajouterSiSansChoix(std::nullopt, QStringLiteral("A2"), std::nullopt, std::nullopt); }},
        };
        for (const auto& [nom, action] : actions) {
            action();
            if (!relache)
                faitesPendant << nom;
        }
        fini = true;
    });
    EXPECT_EQ(succesCourse(r), 2) << r.join(u'\n').toStdString();
    // On a cluster the two tills' nodes differ: nothing to wait for there either.
    EXPECT_EQ(faitesPendant.size(), 7) << faitesPendant.join(u", ").toStdString();
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE user_id = 8 AND statut = 'attente' AND deleted_at IS NULL"), "0");
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', SUM(quantiteVendue) + 0e0) FROM ventedetailtemps WHERE user_id = 8"), "1|1");
}

// On a cluster another node may create the seller's cart after this
// workstation's locking read: its own creation then fails on the cart's
// unique key (here made to fail once), and is replayed, not refused.
TEST_F(PanierCaisseTest, PanierCreeAilleursPendantLAjoutRejoue)
{
    insererProduit(base(), {QStringLiteral("D1"), 1000, 10});
    base().executer(QStringLiteral("DROP TABLE IF EXISTS essai_doublon"));
    base().executer(QStringLiteral("CREATE TABLE essai_doublon (fait INT) ENGINE=MEMORY"));
    base().executer(QStringLiteral(
        "CREATE TRIGGER essai_doublon BEFORE INSERT ON ventes FOR EACH ROW BEGIN IF (SELECT COUNT(*) FROM essai_doublon) = 0 "
        "THEN INSERT INTO essai_doublon VALUES (1); SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1062, MESSAGE_TEXT = "
        "'Duplicate entry ''7_caisse'' for key ''ventes_encours_cle_unique'''; END IF; END"));
    const qint64 avant = nombreTransactionsRejouees();
    QString erreur;
    try {
        ajouter(QStringLiteral("D1"));
    } catch (const ErreurMetier& e) {
        erreur = e.message();
    } catch (const std::exception& e) {
        erreur = QString::fromUtf8(e.what());
    }
    base().executer(QStringLiteral("DROP TRIGGER essai_doublon"));
    base().executer(QStringLiteral("DROP TABLE essai_doublon"));
    EXPECT_EQ(erreur, QString());
    EXPECT_EQ(nombreTransactionsRejouees() - avant, 1);
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', MIN(totalVente)) FROM ventes WHERE statut = 'encours'"), "1|1000.00");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemps"), "1");
}

// An action facing a conflict that never clears (every attempt refused as a
// deadlock) is replayed by one layer up to the conflicts' bound, then refused in
// French with nothing of it written.
TEST_F(PanierCaisseTest, ConflitPermanentRejoueJusquALaBornePuisRefuse)
{
    connecterAvec(droitsVente + droitsCaisse);
    insererProduit(base(), {QStringLiteral("R1"), 1000, 10});
    insererProduit(base(), {QStringLiteral("R2"), 500, 10});
    ouvrirSeulExerciceCourant(base());
    ajouter(QStringLiteral("R1"));
    const QList<std::pair<QString, std::function<void()>>> cas{
        {QStringLiteral("INSERT ON ventedetailtemps"), [&] { ajouter(QStringLiteral("R2")); }},
        {QStringLiteral("UPDATE ON ventes"), [&] { valider(QStringLiteral("1000")); }},
    };
    for (const auto& [evenement, action] : cas) {
        base().executer(QStringLiteral("CREATE TRIGGER essai_conflit BEFORE %1 FOR EACH ROW SIGNAL SQLSTATE '40001' SET "
                                       "MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'Deadlock found when trying to get lock'")
                            .arg(evenement));
        const qint64 avant = nombreTransactionsRejouees();
        const qint64 debut = horlogeRejeuxMs();
        QString erreur;
        try {
            action();
        } catch (const ErreurMetier& e) {
            erreur = e.message();
        } catch (const std::exception& e) {
            erreur = QString::fromUtf8(e.what());
        }
        base().executer(QStringLiteral("DROP TRIGGER essai_conflit"));
        // It ended at one of its bounds: every conflict it may replay, or the time.
        const qint64 rejoues = nombreTransactionsRejouees() - avant;
        EXPECT_TRUE(rejoues == essaisMaximauxConflit - 1
                    || (rejoues > 0 && rejoues < essaisMaximauxConflit && horlogeRejeuxMs() - debut >= dureeMaximaleRejeuxMs))
            << evenement.toStdString() << " : " << rejoues;
        EXPECT_TRUE(erreur.contains(QStringLiteral("Un autre poste modifiait les mêmes données au même moment"))) << erreur.toStdString();
    }
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', MIN(statut)) FROM ventes"), "1|encours");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventedetailtemps"), "1");
}

// Eight workstations of one seller validate the same cart together: the sale
// is validated once, its stock taken and its movement and piece written once.
TEST_F(PanierCaisseTest, HuitPostesDuMemeVendeurValidentLeMemePanier)
{
    connecterAvec(droitsVente + droitsCaisse);
    insererProduit(base(), {QStringLiteral("V1"), 1000, 10});
    ouvrirSeulExerciceCourant(base());
    ajouter(QStringLiteral("V1"));
    ajouter(QStringLiteral("V1"));
    const QStringList r = course(8, [](BaseDonnees& b, int) {
        ServiceValidationVenteCaisse(b).validerVente(std::nullopt, QStringLiteral("5000"), QStringLiteral("Espece"), {});
    });
    EXPECT_EQ(succesCourse(r), 1) << r.join(u'\n').toStdString();
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', SUM(totalVente) + 0e0) FROM ventes WHERE statut = 'valide'"), "1|2000");
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'encours'"), "0");
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', SUM(quantiteVendue) + 0e0) FROM ventedetails"), "1|2");
    EXPECT_EQ(n("SELECT quantitestock + 0e0 FROM produits WHERE codebarre = 'V1'"), "8");
    EXPECT_EQ(n("SELECT COUNT(*) FROM mouvements"), "1");
    EXPECT_EQ(n("SELECT COUNT(DISTINCT numero_piece) FROM ecritures_comptables WHERE reference_type = 'Vente'"), "1");
}

// The session's row is held elsewhere (its lock screen on another
// workstation) while it is being closed and the seller sells on a second
// workstation: the closing either counts that sale or refuses, and the sale
// never lands outside the closing's figures.
TEST_F(PanierCaisseTest, VenteValideePendantQueLaSessionSeFerme)
{
    connecterAvec(droitsVente + droitsCaisse);
    insererProduit(base(), {QStringLiteral("F1"), 1000, 100});
    ServiceJournees journees(base());
    ServiceSessionsCaisse sessions(base(), journees);
    sessions.ouvrirSession(0);
    const qint64 session = lireEntier(n("SELECT id FROM sessionventes WHERE statut = 'Ouvert'"));
    ajouter(QStringLiteral("F1"));
    valider(QStringLiteral("1000"));

    ConnexionUnique autre(parametresBase());
    autre.executer("START TRANSACTION");
    autre.executer("SELECT id FROM sessionventes WHERE id = :s FOR UPDATE", {{"s", session}});
    QString fermeture, vente;
    postesOrdonnesParLeTest("un poste tient la session pendant que sa fermeture, puis une vente, l'attendent");
    std::thread fermer([&] {
        try {
            sessions.fermerSession(session, 0);
            fermeture = QStringLiteral("fermée");
        } catch (const ErreurMetier& e) {
            fermeture = e.message();
        }
    });
    QThread::msleep(200);
    std::thread vendre([&] {
        try {
            BaseDonnees poste;
            poste.connecter(parametresBase());
            ServicePanierCaisse(poste).ajouterProduit(std::nullopt, QStringLiteral("F1"), {}, std::nullopt, std::nullopt,
                                                      std::nullopt);
            ServiceValidationVenteCaisse(poste).validerVente(std::nullopt, QStringLiteral("1000"), QStringLiteral("Espece"), {});
            vente = QStringLiteral("validée");
        } catch (const ErreurMetier& e) {
            vente = e.message();
        }
    });
    QThread::msleep(400);
    autre.executer("COMMIT");
    fermer.join();
    vendre.join();

    const QString statut = n(QStringLiteral("SELECT statut FROM sessionventes WHERE id = %1").arg(session));
    const QString ventes = n(QStringLiteral("SELECT SUM(totalVente) FROM ventes WHERE session_id = %1 AND statut = 'valide'").arg(session));
    if (fermeture == QStringLiteral("fermée")) {
        EXPECT_EQ(statut, "Fermer");
        EXPECT_EQ(n(QStringLiteral("SELECT chiffreAffaire FROM sessionventes WHERE id = %1").arg(session)), ventes);
    } else {
        EXPECT_EQ(fermeture, QStringLiteral("Des ventes non validées (en attente ou en cours) empêchent la fermeture."));
        EXPECT_EQ(statut, "Ouvert");
        EXPECT_EQ(vente, QStringLiteral("validée"));
        EXPECT_EQ(ventes, "2000.00");
    }
}

// A seller sells on one workstation while three others close the session,
// beside four other tills: the session is closed once, counts every sale it
// holds, and a sale that comes after the closing is refused.
TEST_F(PanierCaisseTest, FermetureDeSessionPendantLesVentes)
{
    connecterAvec(droitsVente + droitsCaisse);
    insererProduit(base(), {QStringLiteral("F1"), 1000, 100000});
    ServiceJournees journees(base());
    ServiceSessionsCaisse sessions(base(), journees);
    for (qint64 u = 201; u <= 204; ++u)
        base().executer(QStringLiteral("INSERT IGNORE INTO users (id, name, username, statut) VALUES (:i, 'V', :n, 'ac')"),
                        {{"i", u}, {"n", QStringLiteral("f%1").arg(u)}});
    for (int essai = 0; essai < 3; ++essai) {
        SCOPED_TRACE(essai);
        base().executer(QStringLiteral("DELETE FROM ventes"));
        base().executer(QStringLiteral("UPDATE sessionventes SET statut = 'Fermer'"));
        for (const qint64 u : {7, 201, 202, 203, 204}) {
            const PosteConnecte poste(u);
            sessions.ouvrirSession(0);
        }
        const qint64 session = lireEntier(n("SELECT id FROM sessionventes WHERE vendeur = '7' AND statut = 'Ouvert'"));
        ajouter(QStringLiteral("F1"));
        valider(QStringLiteral("1000"));
        std::atomic<int> fermetures{0};
        std::atomic<bool> fermee{false};
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            if (i < 3) {
                // Refused while a sale is in the cart; tried again until it is closed.
                ServiceJournees j(b);
                ServiceSessionsCaisse s(b, j);
                for (int k = 0; k < 400 && !fermee; ++k) {
                    try {
                        s.fermerSession(session, 0);
                        ++fermetures;
                        fermee = true;
                    } catch (const ErreurMetier& e) {
                        if (e.message() == QStringLiteral("Cette session est déjà fermée."))
                            return;
                        QThread::usleep(500);
                    }
                }
                return;
            }
            const qint64 vendeur = i == 3 ? 7 : 200 + i - 3;
            const PosteConnecte poste(vendeur);
            ServicePanierCaisse pc(b);
            ServiceValidationVenteCaisse vc(b);
            for (int k = 0; k < 15; ++k) {
                try {
                    pc.ajouterProduit(std::nullopt, QStringLiteral("F1"), {}, std::nullopt, std::nullopt, std::nullopt);
                    // A refused cart keeps its lines and grows: the cash handed covers it.
                    vc.validerVente(std::nullopt, QStringLiteral("100000"), QStringLiteral("Espece"), {});
                } catch (const ErreurMetier& e) {
                    EXPECT_EQ(e.message(), QStringLiteral("La session de caisse de cette vente a été fermée : ouvrez une session "
                                                          "pour la valider."));
                }
            }
        });
        EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
        ASSERT_TRUE(fermee);
        EXPECT_EQ(fermetures.load(), 1);
        EXPECT_EQ(n(QStringLiteral("SELECT chiffreAffaire FROM sessionventes WHERE id = %1").arg(session)).toDouble(),
                  n(QStringLiteral("SELECT COALESCE(SUM(totalVente), 0) FROM ventes WHERE session_id = %1 AND statut = 'valide'")
                        .arg(session)).toDouble());
        // Nothing validated in the session after it closed.
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ventes v JOIN sessionventes s ON s.id = v.session_id WHERE s.id = %1 "
                                   "AND v.statut = 'valide' AND v.dateValidation > s.dateHeureFermeture").arg(session)),
                  "0");
    }
}

// Only on a cluster of three nodes or more started by serveur-galera.sh.
TEST_F(PanierCaisseTest, NoeudPerduEnPleineVente)
{
    if (nombreNoeuds() < 3 || qEnvironmentVariable("CORVELLE_TEST_GALERA").isEmpty())
        GTEST_SKIP() << "pas de cluster (CORVELLE_TEST_GALERA)";
    courseDeCaisses(true);
}

// On a cluster (CORVELLE_TEST_GALERA_SCRIPT names serveur-galera.sh): the till's COMMIT goes through a relay that
// holds its answer; the till's node is killed as soon as the validation's write-set reaches another node, so that
// the cluster commits a sale whose till never hears the answer. The till reads the sale back through another node
// and says it is recorded; the killed node then starts again and rejoins without a full transfer.
TEST_F(PanierCaisseTest, NoeudTueQuandSaValidationArriveAilleurs)
{
    const QString dossierCluster = qEnvironmentVariable("CORVELLE_TEST_GALERA");
    const QString script = qEnvironmentVariable("CORVELLE_TEST_GALERA_SCRIPT");
    if (nombreNoeuds() < 3 || dossierCluster.isEmpty() || script.isEmpty())
        GTEST_SKIP() << "pas de cluster à relancer (CORVELLE_TEST_GALERA_SCRIPT)";
    postesOrdonnesParLeTest("le relais tient la réponse de la validation pendant que le nœud de la caisse est tué");
    const int dernier = nombreNoeuds();
    insererProduit(base(), {QStringLiteral("W"), 100, 1000});
    const QString journal = QDir(dossierCluster).filePath(QStringLiteral("noeud%1/erreurs.log").arg(dernier));
    const auto occurrences = [&](const char* texte) {
        QFile f(journal);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count(texte)) : -1;
    };
    const auto recus = [](ConnexionUnique& c) {
        return c.executer(QStringLiteral("SHOW GLOBAL STATUS LIKE 'wsrep_received'")).lignes.first().texte(u"Value").toLongLong();
    };
    for (int tour = 0; tour < 3; ++tour) {
        SCOPED_TRACE(tour);
        RelaisCoupure relais(parametresNoeud(dernier - 1));
        BaseDonnees b;
        b.connecter(relais.parametres());
        const PosteConnecte poste(7);
        ServicePanierCaisse(b).ajouterProduit(std::nullopt, QStringLiteral("W"), {}, std::nullopt, std::nullopt, std::nullopt);
        const qint64 avant = [&] {
            ConnexionUnique o(parametresNoeud(0));
            return recus(o);
        }();
        std::atomic<bool> tue{false};
        // On the relay's thread, once the COMMIT is forwarded and before its answer is dropped.
        relais.armer(RelaisCoupure::Coupure::apresEnvoi, [&] {
            ConnexionUnique o(parametresNoeud(0));
            for (int i = 0; i < 400 && recus(o) <= avant; ++i)
                QThread::msleep(25);
            if (recus(o) <= avant)
                return;
            QFile pid(QDir(dossierCluster).filePath(QStringLiteral("noeud%1/mysqld.pid").arg(dernier)));
            if (pid.open(QIODevice::ReadOnly) && ::kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGKILL) == 0)
                tue = true;
        });
        qint64 venteId = 0;
        QString texte;
        try {
            venteId = ServiceValidationVenteCaisse(b).validerVente(std::nullopt, QStringLiteral("100"), QStringLiteral("Espece"), {}).venteId;
        } catch (const std::exception& e) {
            texte = QString::fromUtf8(e.what());
        }
        b.deconnecter();
        ASSERT_TRUE(tue) << "la validation n'est pas arrivée sur un autre nœud";
        EXPECT_EQ(relais.coupures(), 1);
        // The answer never came; the cluster holds the sale, and the till says so.
        EXPECT_EQ(texte, QString());
        attendreNoeudAJour(parametresNoeud(0));
        EXPECT_EQ(n(QStringLiteral("SELECT statut FROM ventes WHERE id = %1").arg(venteId)), QStringLiteral("valide"));
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ventedetails WHERE vente_id = %1").arg(venteId)), "1");
        const int completes = occurrences("rsync SST completed on joiner");
        const int incrementaux = occurrences("rsync IST completed on joiner");
        ASSERT_EQ(QProcess::execute(script, {QStringLiteral("demarrer"), dossierCluster, QString::number(dernier)}), 0);
        // Never a full transfer. A node killed once its last commit was on disk holds the group's position and
        // needs no transfer at all; otherwise one incremental transfer.
        EXPECT_EQ(occurrences("rsync SST completed on joiner"), completes);
        EXPECT_LE(occurrences("rsync IST completed on joiner"), incrementaux + 1);
    }
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide'"), n("SELECT COUNT(DISTINCT vente_id) FROM ventedetails"));
}

// serveur-galera.sh run on the test's cluster with `arguments`, `limiteS` seconds at most (then killed): its exit code,
// or -1 when it did not end in time; `erreurs` gets what it wrote on its error output.
int lancerScriptCluster(const QStringList& arguments, int limiteS, QString& erreurs)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(qEnvironmentVariable("CORVELLE_TEST_GALERA_SCRIPT"), arguments);
    const bool fini = p.waitForFinished(limiteS * 1000);
    if (!fini) {
        p.kill();
        p.waitForFinished(5000);
    }
    erreurs = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return fini && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The server of node `noeud` (from 1), as its pid file names it; 0 when none.
pid_t processusNoeud(const QString& dossierCluster, int noeud)
{
    QFile pid(QDir(dossierCluster).filePath(QStringLiteral("noeud%1/mysqld.pid").arg(noeud)));
    return pid.open(QIODevice::ReadOnly) ? pid_t(pid.readAll().trimmed().toLongLong()) : 0;
}

// Whether process `pid` has ended (gone, or a zombie).
bool processusFini(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray t = stat.readAll();
    const qsizetype fin = t.lastIndexOf(')');
    return fin < 0 || t.mid(fin + 2, 1) == "Z";
}

// On a cluster (CORVELLE_TEST_GALERA_SCRIPT names serveur-galera.sh): a start with a node that cannot serve fails at
// once, naming the node and with its error log, instead of waiting for it: its server suspended (it accepts but
// never answers), or incoherent (a write-set it could not apply, its row removed behind the cluster's back).
TEST_F(PanierCaisseTest, DemarrageDuClusterNommeLeNoeudInutilisable)
{
    const QString dossierCluster = qEnvironmentVariable("CORVELLE_TEST_GALERA");
    if (nombreNoeuds() < 3 || dossierCluster.isEmpty() || qEnvironmentVariable("CORVELLE_TEST_GALERA_SCRIPT").isEmpty())
        GTEST_SKIP() << "pas de cluster à relancer (CORVELLE_TEST_GALERA_SCRIPT)";
    const int dernier = nombreNoeuds();
    const QStringList demarrer{QStringLiteral("demarrer"), dossierCluster, QString::number(dernier)};
    const auto etatLocal = [](ConnexionUnique& c) {
        return c.executer(QStringLiteral("SHOW STATUS LIKE 'wsrep_local_state_comment'")).lignes.value(0).texte(u"Value");
    };
    struct Cas {
        const char* nom;
        QString message;
        std::function<void()> rendreInutilisable, retablir;
    };
    const Cas cas[] = {
        {"suspendu", QStringLiteral("Le noeud %1 est suspendu (processus ").arg(dernier),
         [&] { ASSERT_EQ(::kill(processusNoeud(dossierCluster, dernier), SIGSTOP), 0); },
         [&] {
             ASSERT_EQ(::kill(processusNoeud(dossierCluster, dernier), SIGCONT), 0);
             QString erreurs;
             ASSERT_EQ(lancerScriptCluster(demarrer, 180, erreurs), 0) << erreurs.toStdString();
         }},
        {"incohérent", QStringLiteral("Le noeud %1 est incohérent : il n'a pas pu appliquer une écriture du cluster et l'a quitté.").arg(dernier),
         [&] {
             ConnexionUnique premier(parametresNoeud(0));
             premier.executer(QStringLiteral("CREATE TABLE essai_incoherence (id INT PRIMARY KEY, n INT)"));
             premier.executer(QStringLiteral("INSERT INTO essai_incoherence VALUES (1, 0)"));
             attendreNoeudAJour(parametresNoeud(dernier - 1));
             ConnexionUnique autre(parametresNoeud(dernier - 1));
             autre.executer(QStringLiteral("SET SESSION wsrep_on = OFF"));
             autre.executer(QStringLiteral("DELETE FROM essai_incoherence"));
             premier.executer(QStringLiteral("UPDATE essai_incoherence SET n = 1"));
             // Its applier does not find the row: the node leaves the cluster.
             for (int i = 0; i < 600 && etatLocal(autre) != u"Inconsistent"; ++i)
                 QThread::msleep(50);
             ASSERT_EQ(etatLocal(autre), QStringLiteral("Inconsistent"));
         },
         [&] {
             // Its storage lost a row: it starts again from a full transfer.
             const pid_t pid = processusNoeud(dossierCluster, dernier);
             ASSERT_EQ(::kill(pid, SIGKILL), 0);
             for (int i = 0; i < 400 && !processusFini(pid); ++i)
                 QThread::msleep(25);
             ASSERT_TRUE(QDir(QDir(dossierCluster).filePath(QStringLiteral("noeud%1/data").arg(dernier))).removeRecursively());
             QString erreurs;
             ASSERT_EQ(lancerScriptCluster(demarrer, 180, erreurs), 0) << erreurs.toStdString();
             ConnexionUnique(parametresNoeud(0)).executer(QStringLiteral("DROP TABLE essai_incoherence"));
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.rendreInutilisable();
        QString erreurs;
        const int rc = lancerScriptCluster(demarrer, 60, erreurs);
        c.retablir();
        EXPECT_EQ(rc, 1) << erreurs.toStdString();
        EXPECT_TRUE(erreurs.startsWith(c.message)) << erreurs.toStdString();
        EXPECT_TRUE(erreurs.contains(QStringLiteral("Dernières lignes de %1 :").arg(QDir(dossierCluster).filePath(
                        QStringLiteral("noeud%1/erreurs.log").arg(dernier)))))
            << erreurs.toStdString();
    }
}

// On a cluster with durable settings (CORVELLE_TEST_GALERA_SCRIPT names serveur-galera.sh): tills on every node
// sell while every node is killed at once, eight times (CORVELLE_TEST_PANNES), the cluster restarted after each.
// Every sale a till was told is recorded is there, with its number, its lines, its stock and its posting. A cluster
// that does not start again, a till's node that does not serve again or tills that no longer sell stop every till
// and fail the test at once with the reason; every wait is bounded.
TEST_F(PanierCaisseTest, PanneDeTousLesNoeudsEnPleineVente)
{
    const QString dossierCluster = qEnvironmentVariable("CORVELLE_TEST_GALERA");
    const QString script = qEnvironmentVariable("CORVELLE_TEST_GALERA_SCRIPT");
    if (nombreNoeuds() < 3 || dossierCluster.isEmpty() || script.isEmpty())
        GTEST_SKIP() << "pas de cluster durable (CORVELLE_TEST_GALERA_SCRIPT)";
    const int pannes = qEnvironmentVariableIsSet("CORVELLE_TEST_PANNES") ? qEnvironmentVariableIntValue("CORVELLE_TEST_PANNES") : 8;
    constexpr int caisses = 6;
    const int ventesParCaisse = 10 * (pannes + 1);
    // The script's own bounds (each node's recovery, its start, the cluster's forming) all fit in it.
    constexpr int repriseMaxS = 900;
    for (int i = 0; i < 5; ++i)
        insererProduit(base(), {QStringLiteral("S%1").arg(i), 100, 400});
    for (int u = 0; u < caisses; ++u)
        base().executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (:i, 'V', :n, 'ac')"),
                        {{"i", 101 + u}, {"n", QStringLiteral("v%1").arg(u)}});
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 5000"));
    ouvrirSeulExerciceCourant(base());
    const int noeuds = nombreNoeuds();
    // Under `m`: what the tills and the thread that kills the nodes share; `signal` tells each change.
    std::mutex m;
    std::condition_variable signal;
    QList<qint64> confirmees;
    int faites = 0;
    bool enPanne = false, finies = false;
    QString arret; // the first failure: every till stops
    std::atomic<int> tues{0};
    const auto arreter = [&](const QString& raison) {
        {
            std::lock_guard g(m);
            if (arret.isEmpty())
                arret = raison;
        }
        signal.notify_all();
    };
    std::vector<std::thread> fils;
    postesOrdonnesParLeTest("les caisses restent chacune sur leur nœud pendant que tous tombent et repartent");
    for (int u = 0; u < caisses; ++u)
        fils.emplace_back([&, u] {
            BaseDonnees b;
            b.connecter(parametresNoeud(u % noeuds));
            const PosteConnecte poste(101 + u);
            ServicePanierCaisse pc(b);
            ServiceValidationVenteCaisse vc(b);
            for (int k = 0; k < ventesParCaisse; ++k) {
                {
                    std::lock_guard g(m);
                    if (!arret.isEmpty())
                        return;
                    ++faites;
                }
                signal.notify_all();
                try {
                    pc.ajouterProduit(std::nullopt, QStringLiteral("S%1").arg((k + u) % 5), {}, std::nullopt, std::nullopt,
                                      std::nullopt);
                    const ResultatValidation r = vc.validerVente(std::nullopt, QStringLiteral("1000"), QStringLiteral("Espece"), {});
                    std::lock_guard g(m);
                    confirmees << r.venteId;
                } catch (const std::exception&) {
                    // The till waits for the cluster's restart, then for its node to serve again (two minutes at
                    // most), then drops the sale it was making.
                    {
                        std::unique_lock l(m);
                        if (!signal.wait_for(l, std::chrono::seconds(repriseMaxS + 60), [&] { return !enPanne || !arret.isEmpty(); })) {
                            l.unlock();
                            arreter(QStringLiteral("la reprise du cluster ne rend pas la main"));
                        }
                        if (!arret.isEmpty())
                            return;
                    }
                    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
                    QString erreur;
                    for (bool sert = false; !sert;) {
                        try {
                            b.requete(QStringLiteral("SELECT COUNT(*) FROM ventes"));
                            sert = true;
                        } catch (const std::exception& e) {
                            erreur = QString::fromUtf8(e.what());
                            std::unique_lock l(m);
                            if (std::chrono::steady_clock::now() >= limite) {
                                l.unlock();
                                arreter(QStringLiteral("le nœud %1 de la caisse %2 ne sert plus depuis deux minutes : %3")
                                            .arg(u % noeuds + 1).arg(u + 1).arg(erreur));
                                return;
                            }
                            if (signal.wait_for(l, std::chrono::milliseconds(200), [&] { return !arret.isEmpty(); }))
                                return;
                        }
                    }
                    try {
                        if (const VenteOuverte v = pc.chargerVenteOuverte(); v.id)
                            pc.annulerVente(v.id);
                    } catch (...) {
                    }
                }
            }
        });
    // Every node killed at once each time the tills have made another share of their sales, then restarted.
    std::thread panne([&] {
        for (int j = 0; j < pannes; ++j) {
            const int seuil = caisses * ventesParCaisse * (j + 1) / (pannes + 1);
            {
                std::unique_lock l(m);
                // Tills that start no sale for five minutes sell no more.
                for (int vues = faites; faites < seuil && !finies && arret.isEmpty(); vues = faites)
                    if (!signal.wait_for(l, std::chrono::minutes(5), [&] { return faites != vues || finies || !arret.isEmpty(); })) {
                        l.unlock();
                        arreter(QStringLiteral("les caisses n'ont commencé aucune vente en cinq minutes"));
                        return;
                    }
                if (finies || !arret.isEmpty())
                    return;
                enPanne = true;
            }
            for (int i = 1; i <= noeuds; ++i)
                if (const pid_t pid = processusNoeud(dossierCluster, i))
                    ::kill(pid, SIGKILL);
            ++tues;
            QString erreurs;
            const int rc = lancerScriptCluster({QStringLiteral("reprendre"), dossierCluster}, repriseMaxS, erreurs);
            {
                std::lock_guard g(m);
                enPanne = false;
            }
            signal.notify_all();
            if (rc != 0) {
                arreter(rc < 0 ? QStringLiteral("la reprise du cluster ne rend pas la main en %1 s : %2").arg(repriseMaxS).arg(erreurs)
                               : QStringLiteral("le cluster ne repart pas : %1").arg(erreurs));
                return;
            }
        }
    });
    for (auto& f : fils)
        f.join();
    {
        std::lock_guard g(m);
        finies = true;
    }
    signal.notify_all();
    panne.join();
    ASSERT_TRUE(arret.isEmpty()) << "panne " << tues.load() << " : " << arret.toStdString();
    attendreNoeudAJour(parametresBase());
    ASSERT_GE(tues.load(), 1);
    ASSERT_FALSE(confirmees.isEmpty());
    const QString ids = listeIds(confirmees);
    std::cout << "Ventes confirmées : " << confirmees.size() << " sur " << caisses * ventesParCaisse << ", pannes : " << tues
              << ", ventes confirmées perdues : "
              << confirmees.size() - n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide' AND id IN (" + ids + ")").toInt() << '\n';
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes WHERE statut = 'valide' AND numvente IS NOT NULL AND numTicket IS NOT NULL AND id IN (" + ids + ")"),
              QString::number(confirmees.size()));
    EXPECT_EQ(n("SELECT COUNT(*) FROM ventes v WHERE v.id IN (" + ids + ") AND v.totalVente <> (SELECT COALESCE(SUM(totalGeneral), 0) "
                "FROM ventedetails d WHERE d.vente_id = v.id)"),
              "0");
    EXPECT_EQ(n("SELECT COUNT(DISTINCT reference_id) FROM ecritures_comptables WHERE reference_type = 'Vente' AND reference_id IN (" + ids + ")"),
              QString::number(confirmees.size()));
    // Numbers unique, stock taken = quantities sold, one movement per sold line, for every sale the cluster kept.
    EXPECT_EQ(n("SELECT COUNT(DISTINCT numvente) = COUNT(*) FROM ventes WHERE statut = 'valide'"), "1");
    EXPECT_EQ(n("SELECT SUM(5000 - quantitestock) = (SELECT SUM(quantiteVendue) FROM ventedetails) FROM produits"), "1");
    EXPECT_EQ(n("SELECT (SELECT COUNT(*) FROM mouvements) = (SELECT COUNT(*) FROM ventedetails)"), "1");
}

} // namespace

#include "till/services/service_recu.h"

namespace {

// A posting that fails leaves the sale validated with its stock and movements, the failure noted on it, no entry written.
TEST_F(PanierCaisseTest, ComptabilisationEnEchecGardeLaVente)
{
    struct Cas {
        QString preparation, annulation, message;
    };
    const Cas cas[] = {
        {QStringLiteral("INSERT INTO clotures_mensuelles (exercice_id, mois, annee, is_cloture) SELECT id, MONTH(CURDATE()), "
                        "YEAR(CURDATE()), 1 FROM exercices_comptables"),
         QStringLiteral("DELETE FROM clotures_mensuelles"),
         QStringLiteral("Impossible de créer une écriture : le mois comptable est clôturé.")},
        {QStringLiteral("UPDATE configurations_comptables SET valeur = '709999' WHERE cle = 'compte_ventes'"),
         QStringLiteral("UPDATE configurations_comptables SET valeur = '' WHERE cle = 'compte_ventes'"),
         QStringLiteral("Compte non trouvé : 709999")},
        {QStringLiteral("UPDATE exercices_comptables SET date_fin = DATE_SUB(CURDATE(), INTERVAL 1 DAY)"),
         QStringLiteral("UPDATE exercices_comptables SET date_fin = LAST_DAY(MAKEDATE(YEAR(CURDATE()), 360))"),
         QStringLiteral("Aucun exercice comptable ne couvre la date du jour.")},
    };
    ouvrirSeulExerciceCourant(base());
    insererProduit(base(), {QStringLiteral("A"), 1180, 50});
    int vendus = 0;
    for (const Cas& c : cas) {
        base().executer(c.preparation);
        ajouter(QStringLiteral("A"));
        ajouter(QStringLiteral("A"));
        vendus += 2;
        const ResultatValidation r = valider(QStringLiteral("5000"));
        base().executer(c.annulation);
        EXPECT_EQ(r.erreurComptable.value_or(QString()), c.message);
        EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(statut, '|', commentaire) FROM ventes WHERE id = %1").arg(r.venteId)),
                  QStringLiteral("valide|[COMPTA_ERREUR] ") + c.message);
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ecritures_comptables WHERE reference_id = %1").arg(r.venteId)), "0");
        EXPECT_EQ(n("SELECT CONCAT(quantitestock + 0e0, '|', (SELECT COUNT(*) FROM mouvements)) FROM produits WHERE codebarre = 'A'"),
                  QStringLiteral("%1|%2").arg(50 - vendus).arg(vendus / 2))
            << c.message.toStdString();
    }
    // Once mended, the next sale is posted.
    ajouter(QStringLiteral("A"));
    const ResultatValidation r = valider(QStringLiteral("5000"));
    EXPECT_FALSE(r.erreurComptable) << r.erreurComptable.value_or(QString()).toStdString();
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ecritures_comptables WHERE reference_id = %1").arg(r.venteId)), "3");
}

TEST_F(PanierCaisseTest, DonneesDuRecu)
{
    const qint64 p = insererProduit(base(), {QStringLiteral("B"), 2000, 10});
    const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle) VALUES (:p, 'G')"),
                             {{"p", p}});
    const qint64 sauce = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) "
                                                        "VALUES (:g, 'Sauce', 0)"),
                                 {{"g", g}});
    const qint64 frites = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) "
                                                         "VALUES (:g, 'Frites', 150.5)"),
                                  {{"g", g}});
    ajouter(QStringLiteral("B"), 7, std::nullopt, {sauce, frites});
    ServiceRecu recu(base());
    const qint64 id = panier.chargerVenteOuverte().id;
    DonneesRecu d = recu.chargerDonnees(id, QStringLiteral("Kouassi"), false);
    EXPECT_TRUE(d.apercu);
    EXPECT_EQ(d.heure, QStringLiteral("00:00"));
    EXPECT_DOUBLE_EQ(d.nombreArticles, 0);
    ASSERT_EQ(d.lignes.size(), 1);
    EXPECT_EQ(d.lignes.first().libelle, QStringLiteral("Article B + Sauce, Frites (+151)"));
    valider(QStringLiteral("3000"), QStringLiteral("Electronique"), {{QStringLiteral("Carte"), 2150.5}});
    d = recu.chargerDonnees(id, QStringLiteral("Kouassi"), true);
    EXPECT_FALSE(d.apercu);
    EXPECT_FALSE(d.duplicata);
    EXPECT_EQ(d.nomMagasin, QStringLiteral("Principal"));
    EXPECT_EQ(d.lignes.first().libelle, QStringLiteral("Article B + Sauce, Frites (+151)"));
    ASSERT_EQ(d.paiements.size(), 1);
    EXPECT_EQ(d.paiements.first().moyen, QStringLiteral("Carte"));
    EXPECT_DOUBLE_EQ(d.nombreArticles, 1);
    EXPECT_EQ(d.date.size(), 10);
    EXPECT_EQ(refus([&] { recu.chargerDonnees(999999, QString(), true); }), QStringLiteral("Vente introuvable."));
}

} // namespace
