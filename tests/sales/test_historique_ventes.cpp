#include "accounting/services/service_comptes_comptables.h"
#include "sales/services/service_historique_ventes.h"
#include "sales/services/service_ventes_directes.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"

#include "sales/outils_test_ventes.h"

#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

class HistoriqueVentesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        vider(base());
    }
    ServiceHistoriqueVentes service{base()};

    qint64 venteValidee(const QString& ticket = QStringLiteral("T1"), const QString& type = QString(),
                        std::optional<qint64> client = std::nullopt)
    {
        return inserer(base(),
                       "INSERT INTO ventes (numvente, numTicket, statut, typeVente, client_id, user_id, totalVente, dateValidation, "
                       "created_at) VALUES (CONCAT('N', :t), :t, 'valide', :ty, :c, 7, 1000, '2026-03-05 10:00:00', NOW())",
                       {{"t", ticket}, {"ty", type.isEmpty() ? QVariant() : QVariant(type)},
                        {"c", client ? QVariant(*client) : QVariant()}});
    }
    qint64 ligne(qint64 vente, QVariant produit, double quantite, QVariant coefficient = {})
    {
        return inserer(base(),
                       "INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, prixUnitaire, totalGeneral, "
                       "coefficient_conversion_applique) VALUES (:v, :p, :q, 100, 100, :c)",
                       {{"v", vente}, {"p", produit}, {"q", quantite}, {"c", coefficient}});
    }
    QString stock(qint64 p) { return valeur(base(), "SELECT quantitestock FROM produits WHERE id = :p", {{"p", p}}); }
};

TEST_F(HistoriqueVentesTest, ListePagineeEtRecherche)
{
    for (int i = 0; i < 45; ++i)
        venteValidee(QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0')));
    const qint64 annulee = venteValidee("ZZ");
    base().executer("UPDATE ventes SET statut = 'vente annulée' WHERE id = :v", {{"v", annulee}});
    base().executer("INSERT INTO ventes (numTicket, statut, created_at) VALUES ('A99', 'encours', NOW())");
    PageVentes p = service.listerVentes(false, 2, "A");
    EXPECT_EQ(p.total, 45);
    EXPECT_EQ(p.ventes.size(), 5);
    EXPECT_EQ(p.ventes.first().vendeur, "Kouassi");
    EXPECT_EQ(service.listerVentes(true, 0, "").total, 46);
    EXPECT_EQ(service.listerVentes(false, 0, "2026-03").total, 45);
    EXPECT_EQ(service.listerVentes(false, 0, "A_1").total, 5); // A01, A11, … A41
    EXPECT_EQ(service.listerVentes(false, 0, "%").total, 45);
    connecterAvec({"clients.view"});
    EXPECT_EQ(refus([&] { service.listerVentes(false, 0, ""); }), refusDroit);
    connecterAvec({"reports.ventes"});
    EXPECT_EQ(refus([&] { service.annulerVente(annulee, 7); }), refusDroit);
}

TEST_F(HistoriqueVentesTest, AnnulationRestitueStockLotsEtPoints)
{
    const qint64 carton = produit(base(), "Eau", 300, 254, 0);
    const qint64 unite = produit(base(), "Jus", 500, 423, 5);
    const qint64 lotProduit = produit(base(), "Yaourt", 400, 339, 9);
    const qint64 client = inserer(base(), "INSERT INTO clients (nom, points_fidelite) VALUES ('Aya', 7)");
    const qint64 v = venteValidee("T1", {}, client);
    ligne(v, carton, 2, 12);
    ligne(v, unite, 3, 0);
    const qint64 remise = ligne(v, QVariant(), 1);
    const qint64 l3 = ligne(v, lotProduit, 3);
    const qint64 lot = inserer(base(), "INSERT INTO achats (produit_id, quantiteLivree, quantiteReste, datePeremption, statut) "
                                       "VALUES (:p, 10, 9, '2027-01-01', 'valide')",
                               {{"p", lotProduit}});
    base().executer("INSERT INTO consommations_lots_peremption (achat_id, produit_id, vente_id, vente_detail_id, quantite, type) "
                    "VALUES (:a, :p, :v, :l, 3, 'consommation')",
                    {{"a", lot}, {"p", lotProduit}, {"v", v}, {"l", l3}});
    base().executer("INSERT INTO mouvements_points_fidelite (client_id, vente_id, points, points_avant, points_apres, type) "
                    "VALUES (:c, :v, 10, 0, 10, 'gain')",
                    {{"c", client}, {"v", v}});

    const ResultatAnnulationVente r = service.annulerVente(v, 7);
    EXPECT_EQ(r.message, "Vente NT1 annulée, stock restitué.");
    EXPECT_EQ(stock(carton), "24.000");
    EXPECT_EQ(stock(unite), "8.000");
    EXPECT_EQ(stock(lotProduit), "12.000");
    EXPECT_EQ(valeur(base(), "SELECT quantiteReste FROM achats WHERE id = :a", {{"a", lot}}), "10.000");
    EXPECT_EQ(valeur(base(), "SELECT points_fidelite FROM clients WHERE id = :c", {{"c", client}}), "0.00");
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(points, '|', points_avant, '|', points_apres) FROM mouvements_points_fidelite "
                             "WHERE type = 'reprise_annulation'"),
              "-7|7|0");
    EXPECT_EQ(valeur(base(), "SELECT stock_restitue FROM ventedetails WHERE id = :l", {{"l", remise}}), "0");
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(statut, '|', dateAnnulation IS NOT NULL) FROM ventes WHERE id = :v", {{"v", v}}),
              "vente annulée|1");
    EXPECT_EQ(valeur(base(), "SELECT reference FROM mouvements WHERE produit_id = :p", {{"p", carton}}),
              "Annulation du Simple : Eau (Vente #NT1)");
    EXPECT_EQ(service.listerLignesVente(v)[2].nom, "Remise");
    EXPECT_TRUE(service.listerLignesVente(v)[0].stockRestitue);
    EXPECT_EQ(refus([&] { service.annulerVente(v, 7); }), "Cette vente est déjà annulée.");
    EXPECT_EQ(refus([&] { service.annulerVente(99999, 7); }), "Vente non trouvée.");
    const qint64 vide = venteValidee("T2");
    EXPECT_EQ(refus([&] { service.annulerVente(vide, 7); }), "Aucun détail trouvé pour cette vente.");
}

TEST_F(HistoriqueVentesTest, SwitchCoupePlatsEtVenteDirecte)
{
    base().executer("UPDATE magasins SET gestionStock = 0");
    const qint64 simple = produit(base(), "Pain", 200, 169, 4);
    const qint64 composant = produit(base(), "Farine", 100, 85, 10);
    const qint64 plat = produit(base(), "Garba", 1500, 1271, 2);
    base().executer("UPDATE produits SET type_produit = 'Plat ' WHERE id = :p", {{"p", plat}});
    base().executer("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :c, 0.5)", {{"p", plat}, {"c", composant}});
    const qint64 v = venteValidee("T1");
    ligne(v, simple, 1);
    ligne(v, plat, 2);
    service.annulerVente(v, 7);
    EXPECT_EQ(stock(simple), "4.000");
    EXPECT_EQ(stock(composant), "10.000");
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(CONCAT(typeMouvement, ':', quantiteAvant, '>', quantiteApres)) FROM mouvements"),
              "Annulation Vente - Plat:2.000>2.000");

    // A direct sale took its stock whatever the switch: it comes back whatever the switch.
    const qint64 d = venteValidee("T2", "directe");
    ligne(d, simple, 3);
    service.annulerVente(d, 7);
    EXPECT_EQ(stock(simple), "7.000");

    base().executer("UPDATE magasins SET gestionStock = 1");
    const qint64 w = venteValidee("T3");
    ligne(w, plat, 2);
    service.annulerVente(w, 7);
    EXPECT_EQ(stock(composant), "11.000");
    EXPECT_EQ(stock(plat), "2.000");
}

TEST_F(HistoriqueVentesTest, DeuxAnnulationsDUneVente)
{
    const qint64 p = produit(base(), "Thé", 100, 85, 5);
    const qint64 v = venteValidee("T1");
    ligne(v, p, 2);
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceHistoriqueVentes(b).annulerVente(v, 7);
        return QString();
    });
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Cette vente est déjà annulée."}));
    EXPECT_EQ(stock(p), "7.000");
}

TEST_F(HistoriqueVentesTest, VenteDirecteEtVenteCaisseSeDisputentLeStock)
{
    // A direct validation and a history-side restock both lock the product: the stock stays exact.
    const qint64 p = produit(base(), "Riz", 1000, 847, 3, 500);
    ServiceVentesDirectes directes(base());
    const qint64 a = directes.creerVenteDirecte({}, {}, {}, "2026-03-05", 7);
    const qint64 b = directes.creerVenteDirecte({}, {}, {}, "2026-03-05", 7);
    for (int i = 0; i < 2; ++i) {
        directes.ajouterProduit(a, p, 7);
        directes.ajouterProduit(b, p, 7);
    }
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
        static std::atomic<int> n{0};
        ServiceVentesDirectes(bd).validerVenteDirecte(n++ == 0 ? a : b, 7, true, "Credit", {}, 0);
        return QString();
    });
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Stock insuffisant pour 'Riz' (disponible : 1, demandé : 2)."}));
    EXPECT_EQ(stock(p), "1.000");
}

// A session closed while seven workstations cancel its cash sales: the stored
// turnover and gap come from one state of the sales (turnover + gap = the
// counted cash), and the cancellations that follow the closing still pass.
TEST_F(HistoriqueVentesTest, FermetureDeSessionPendantLesAnnulations)
{
    connecterAvec(droitsVentes + QStringList{"session.close"});
    for (int tour = 0; tour < 3; ++tour) {
        const qint64 s = inserer(base(), "INSERT INTO sessionventes (vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, "
                                         "montantTrouveCaisse, created_at) VALUES ('7', 7, 'Ouvert', 'confirmer', 'caisse', 0, NOW())");
        base().executer("INSERT INTO ventes (numvente, statut, user_id, session_id, type_caisse, totalVente, modePaiement, espece, "
                        "monnaie, created_at) SELECT CONCAT('S', :s, '-', seq), 'valide', 7, :s, 'caisse', 10, 'Espece', 10, 0, NOW() "
                        "FROM seq_1_to_3000",
                        {{"s", s}});
        base().executer("INSERT INTO ventedetails (vente_id, quantiteVendue, prixUnitaire, totalGeneral) SELECT id, 1, 10, 10 FROM "
                        "ventes WHERE session_id = :s",
                        {{"s", s}});
        const qint64 premiere = lireEntier(valeur(base(), "SELECT MIN(id) FROM ventes WHERE session_id = :s", {{"s", s}}));
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            if (i == 0) {
                ServiceJournees j(b);
                ServiceSessionsCaisse(b, j).fermerSession(QStringLiteral("Awa"), s, 30000);
                return;
            }
            ServiceHistoriqueVentes h(b);
            for (int k = 0; k < 40; ++k)
                h.annulerVente(premiere + (i - 1) * 40 + k, 7);
        });
        EXPECT_EQ(r, QStringList(8)) << r.join(u'\n').toStdString();
        EXPECT_EQ(valeur(base(), "SELECT CONCAT(statut, ' ', chiffreAffaire + ecart) FROM sessionventes WHERE id = :s", {{"s", s}}),
                  "Fermer 30000.00")
            << "tour " << tour;
        EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM ventes WHERE session_id = :s AND statut = 'vente annulée'", {{"s", s}}), "280");
    }
}

// A till sale whose posting failed, then cancelled from the history, is never
// booked: not offered again, refused when asked, and a re-posting racing the
// cancellation leaves the sale's accounts balanced (posted and reversed, or nothing).
TEST_F(HistoriqueVentesTest, VenteAnnuleeJamaisComptabilisee)
{
    connecterAvec(droitsVentes + QStringList{"comptabilite.config"});
    caisse_test::ouvrirSeulExerciceCourant(base());
    const auto venteEnErreur = [&] {
        const qint64 v = inserer(base(), "INSERT INTO ventes (numvente, numTicket, statut, user_id, modePaiement, totalVente, montantHT, "
                                         "tva, dateValidation, commentaire, created_at) VALUES ('', 'T1', 'valide', 7, 'Espece', 1180, "
                                         "1000, 180, NOW(), '[COMPTA_ERREUR] x', NOW())");
        base().executer("UPDATE ventes SET numvente = CONCAT('VC', id) WHERE id = :v", {{"v", v}});
        ligne(v, QVariant(), 1);
        return v;
    };
    const auto refusee = [](qint64 v) {
        return QStringLiteral("La vente VC%1 est annulée ou n'est pas validée : elle n'est pas comptabilisée.").arg(v);
    };
    const auto desequilibres = [&](qint64 v) {
        return valeur(base(), "SELECT COUNT(*) FROM (SELECT plan_comptable_id FROM ecritures_comptables WHERE reference_type = 'Vente' "
                              "AND reference_id = :v GROUP BY plan_comptable_id HAVING SUM(IF(sens = 'debit', montant, -montant)) <> 0) x",
                      {{"v", v}});
    };
    ServiceComptesComptables comptes(base());
    const qint64 v = venteEnErreur();
    service.annulerVente(v, 7);
    EXPECT_TRUE(comptes.listerVentesEnErreur().isEmpty());
    EXPECT_EQ(refus([&] { comptes.recomptabiliserVente(v, 7); }), refusee(v));
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM ecritures_comptables WHERE reference_id = :v", {{"v", v}}), "0");

    for (int tour = 0; tour < 10; ++tour) {
        const qint64 w = venteEnErreur();
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceHistoriqueVentes(b).annulerVente(w, 7);
            else
                ServiceComptesComptables(b).recomptabiliserVente(w, 7);
        });
        EXPECT_EQ(r.first(), QString());
        for (const QString& e : r.mid(1))
            EXPECT_TRUE(e.isEmpty() || e == refusee(w)) << e.toStdString();
        EXPECT_EQ(desequilibres(w), "0") << "tour " << tour;
    }
}

} // namespace
