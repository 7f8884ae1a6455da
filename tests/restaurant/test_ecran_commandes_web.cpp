/*
 * Drives the storefront orders screen against a test database: what the chips count, what the
 * search keeps, how an order changes status and what the export holds. The fixture inserts three
 * orders with three different statuses, so every expected number comes from those rows. Loading is
 * asynchronous, so each test shows the screen and waits for the load to end before it reads the
 * list. Searches are checked straight after they are set, while a status change is followed
 * through its toast and then the reloaded list.
 */
#include "admin/outils_ecrans_test.h"
#include "restaurant/ecrans/ecran_commandes_web.h"
#include "restaurant/outils_test_restaurant.h"

#include "kit/composants/bouton_export.h"
#include "support/session_reelle.h"

#include <QMenu>
#include <QPushButton>

using namespace resto_test;

namespace {

class TestEcranCommandesWeb : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        // Order lines go before orders because they point to them through commande_vitrine_id.
        base().executer("DELETE FROM commande_vitrine_lignes");
        base().executer("DELETE FROM commandes_vitrine");
        // W-1 alone has a phone, an address, a total and a line, so a search on its address must
        // give one row.
        const qint64 a = inserer(base(), "INSERT INTO commandes_vitrine (numero, nom_client, telephone_client, statut, total_estime, "
                                         "adresse_client, created_at) VALUES ('W-1', 'Awa', '0700', 'prete', 5000, 'Rue des Jardins', NOW())");
        inserer(base(), "INSERT INTO commandes_vitrine (numero, nom_client, statut, created_at) VALUES ('W-2', 'Koffi', 'en_attente', NOW())");
        inserer(base(), "INSERT INTO commandes_vitrine (numero, nom_client, statut, created_at) VALUES ('W-3', 'Yao', 'livree', NOW())");
        base().executer("INSERT INTO commande_vitrine_lignes (commande_vitrine_id, libelle, quantite, prix_unitaire) VALUES (:a, 'Garba', '2', 1500)",
                        {{"a", a}});
    }
    // The wait runs the event loop for up to 20 seconds. ASSERT_TRUE needs a function returning
    // void, and on a timeout it leaves this helper, not the calling test.
    template <class F> static void attendre(F f) { ASSERT_TRUE(QTest::qWaitFor(f, 20000)); }
};

TEST_F(TestEcranCommandesWeb, FiltresPucesEtChangementDeStatut)
{
    EcranCommandesWeb ecran(nullptr, base());
    ecran.resize(1000, 600);
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    ASSERT_FALSE(ecran.erreur()) << ecran.erreur()->toStdString();
    ASSERT_EQ(ecran.commandesAffichees().size(), 3);
    ecrans_test::capturer(&ecran, QStringLiteral("ecran_commandes_web"));
    EXPECT_EQ(ecran.findChild<QPushButton*>("puce_toutes")->text(), "Toutes (3)");
    EXPECT_EQ(ecran.findChild<QPushButton*>("puce_prete")->text(), "Prête (1)");
    ecran.definirRecherche("statut:prete");
    ASSERT_EQ(ecran.commandesAffichees().size(), 1);
    EXPECT_EQ(ecran.commandesAffichees()[0].numero, "W-1");
    ecran.definirRecherche("Jardins");
    EXPECT_EQ(ecran.commandesAffichees().size(), 1);
    // Emptying the search brings the three orders back, so last() below picks from the full list.
    ecran.definirRecherche("");
    SessionReelle session(base(), parametresBase(), {}); // the page has no right; moving an order needs a user
    ecran.changerStatutCommandeVitrine(ecran.commandesAffichees().last(), "annulee");
    ASSERT_TRUE(ecrans_test::attendreToast("mis à jour.")) << ecrans_test::textesToasts().join(" / ").toStdString();
    // The toast does not prove that the list has been read again, so the list itself is polled for
    // the new status.
    attendre([&] {
        for (const CommandeWeb& c : ecran.commandesAffichees())
            if (c.statut == "annulee")
                return true;
        return false;
    });
}

// The toolbar exports the orders passing the filter, in screen order.
TEST_F(TestEcranCommandesWeb, ExportDesCommandesFiltrees)
{
    EcranCommandesWeb ecran(nullptr, base());
    ecran.resize(1000, 600);
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    auto* bouton = ecran.findChild<BoutonExport*>("exporter");
    ASSERT_NE(bouton, nullptr);
    QStringList formats;
    for (const QAction* a : bouton->menuExport()->actions())
        formats << a->text();
    EXPECT_EQ(formats, (QStringList{"PDF", "Excel (.xlsx)", "CSV", "Word (.docx)", "XML"}));
    ecran.definirRecherche("Jardins");
    const TableauExport t = ecran.exporter();
    EXPECT_EQ(t.titre, "Commandes vitrine");
    EXPECT_EQ(t.entetes, (QStringList{"N°", "Date", "Client", "Téléphone", "Magasin", "Quartier", "Adresse", "Articles", "Total", "Statut"}));
    ASSERT_EQ(t.lignes.size(), 1);
    // Indexes follow the headers above: 0 is N°, 6 Adresse, 7 Articles, 9 Statut. The status
    // leaves as its label, Prête, not as the stored prete.
    const QVariantList& l = t.lignes.first();
    EXPECT_EQ(l.at(0).toString(), "W-1");
    EXPECT_EQ(l.at(2).toString(), "Awa");
    EXPECT_EQ(l.at(6).toString(), "Rue des Jardins");
    EXPECT_EQ(l.at(7).toString(), "2 × Garba");
    EXPECT_EQ(l.at(8).toDouble(), 5000);
    EXPECT_EQ(l.at(9).toString(), "Prête");
    ecrans_test::capturer(&ecran, QStringLiteral("resto_commandes_web"));
}

} // namespace
