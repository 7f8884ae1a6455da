/*
 * Follows an inventory mandate through its states: pending, active, closed, reactivated, closed
 * again and deleted. Requests are inserted with SQL, the service moves them on, and each step is
 * also tried from a state that must refuse it. Closing stores the totals of the inventories
 * attached to the mandate, and reactivating clears them. The single test is one chain, so each
 * step depends on the state left by the one before.
 */
#include "stock/base_stock_test.h"
#include "stock/services/service_mandats_inventaire.h"

namespace {

class MandatsTest : public BaseStockTest {
protected:
    void SetUp() override
    {
        BaseStockTest::SetUp();
        connecterAvec({"inventaire.voir_mandat", "inventaire.supprimer_mandat", "inventaire.reactiver_mandat"});
        for (const char* t : {"mandats_inventaire", "inventaires", "inventaire_details"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }
    static ServiceMandatsInventaire mandats() { return ServiceMandatsInventaire(base()); }
    static qint64 demande(const QString& code = "K7-42")
    {
        return inserer("INSERT INTO mandats_inventaire (code, date, appareil_nom, appareil_identifiant, demandeur_user_id, statut, "
                       "created_at, updated_at) VALUES (:c, NOW(), 'Zebra', 'TC21', 7, 'en_attente', NOW(), NOW())",
                       {{"c", code}});
    }
};

TEST_F(MandatsTest, CycleDuMandatEtValorisation)
{
    const qint64 m = demande();
    // Two workstations accept the same request at once; only one may succeed, in no fixed order,
    // hence the sort.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) { return ServiceMandatsInventaire(b).validerDemande(m); });
    r.sort();
    EXPECT_EQ(r, QStringList({"", "Cette demande a déjà été traitée."}));
    const auto [attente, actifs] = mandats().listerMandats();
    EXPECT_TRUE(attente.isEmpty());
    ASSERT_EQ(actifs.size(), 1);
    EXPECT_EQ(actifs.first().appareil, "Zebra — TC21");
    EXPECT_EQ(refus([&] { mandats().rejeterDemande(m); }), "Cette demande a déjà été traitée.");
    EXPECT_EQ(refus([&] { mandats().supprimerMandat(m); }), "Seul un mandat clôturé ou annulé peut être supprimé.");

    const qint64 i1 = inserer("INSERT INTO inventaires (designation, statut, mandat_inventaire_id) VALUES ('a', 'valide', :m)", {{"m", m}});
    const qint64 i2 = inserer("INSERT INTO inventaires (designation, statut, mandat_inventaire_id) VALUES ('b', 'encours', :m)", {{"m", m}});
    // The totals add up both inventories, the validated one and the one still in progress: 500 +
    // 0, 0 - 200 and 1000 + 300.
    base().executer("INSERT INTO inventaire_details (inventaire_id, valeurStock, EcartPositif, EcartNegatif) VALUES (:a, 1000, 500, 0), "
                    "(:b, 300, 0, -200)",
                    {{"a", i1}, {"b", i2}});
    EXPECT_EQ(mandats().cloturerMandat(m), "Mandat clôturé — un nouveau mandat sera exigé pour tout inventaire ultérieur.");
    const MandatInventaire h = mandats().listerHistorique().first();
    EXPECT_EQ(h.ecart_positif, 500);
    EXPECT_EQ(h.ecart_negatif, -200);
    EXPECT_EQ(h.valeur_stock, 1300);
    EXPECT_EQ(h.n, 2);
    EXPECT_EQ(refus([&] { mandats().cloturerMandat(m); }), "Seul un mandat actif peut être clôturé.");
    EXPECT_EQ(mandats().reactiverMandat(m), "Mandat réactivé — communiquez à nouveau le code K7-42 à l'employé.");
    EXPECT_EQ(texte("SELECT COALESCE(valeur_stock, 'NULL') FROM mandats_inventaire"), "NULL");
    mandats().cloturerMandat(m);

    const qint64 autre = demande("X");
    // Three ids, yet the two counts add up to two: m is closed and can go, autre is still pending,
    // and 999999 matches no mandate.
    EXPECT_EQ(mandats().supprimerMandats({m, autre, 999999}), std::make_pair(1, 1));
    // Deleting the mandate keeps its inventories and only detaches them.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM inventaires WHERE mandat_inventaire_id IS NULL"), "2");
    EXPECT_EQ(refus([&] { mandats().validerDemande(999999); }), "Mandat introuvable.");
    deconnecter();
    // autre is still pending, so the missing right is the only ground for this refusal.
    EXPECT_EQ(refus([&] { mandats().validerDemande(autre); }), refusDroit);
    // The mandates' list too (their codes), as the page is.
    EXPECT_EQ(refus([&] { mandats().listerMandats(); }), refusDroit);
}

} // namespace
