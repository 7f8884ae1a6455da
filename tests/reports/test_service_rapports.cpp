/*
 * Runs reports by their code against a test database and compares titles, summaries and table rows
 * with figures worked out from the rows just inserted. Tests fill the tables through inserer or
 * bulk SQL, call produire with a code and text parameters, and read the ResultatRapport that comes
 * back. Several tests share the small set of sales written by ventes(), so an amount changed there
 * moves expectations in many places. The expected defaults take 15 March 2024 as the current day.
 * Two tests work differently: one compares the same reports read from kept totals and from the
 * sales, another walks the catalogue right by right.
 */
#include "reports/base_rapports_test.h"
#include "support/cumuls_ventes_test.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// The parentheses at the call matter: u8("é") calls this function and gives a QString, while u8"é"
// without them is the C++ prefix of a UTF-8 literal.
QString u8(const char* s) { return QString::fromUtf8(s); }
using Resume = QList<std::pair<QString, QString>>;
using Lignes2 = QList<QStringList>;

// GoogleTest builds a new instance for each test, so no sale is there until the test calls
// ventes(). Tests that fill a table in bulk and expect exact counts leave that call out.
class Rapports : public BaseRapportsTest {
protected:
    // Set by ventes() and zero before it: a line inserted with riz or huile ahead of that call
    // would point at product 0.
    qint64 u1 = 0, u2 = 0, u3 = 0, c1 = 0, riz = 0, huile = 0;

    // Seven sales, of which three count for 2024: V1 1000, V2 500 and V3 2000, so 3500 of turnover
    // and 200 + 50 + 400 = 650 of margin. V4 is cancelled, V5 deleted and V6 still open, and they
    // must stay out of the turnover; V7 gives 2023 its 1000.
    void ventes()
    {
        const qint64 gs = inserer("`groups`", {{"name", " systeme "}});
        const qint64 gc = inserer("`groups`", {{"name", "Caisse"}});
        u1 = inserer("users", {{"name", "Admin Sys"}, {"username", "root"}, {"group_id", gs}});
        u2 = inserer("users", {{"name", "Awa"}, {"username", ""}, {"group_id", gc}});
        u3 = inserer("users", {{"name", "Koffi K"}, {"username", "koffi"}, {"group_id", gc}});
        c1 = inserer("clients", {{"nom", "Brosque"}});
        const qint64 cat = inserer("categories", {{"codeCategorie", "C1"}, {"libelleCategorie", u8("Céréales")}});
        riz = inserer("produits", {{"libelle", "Riz"}, {"categorie_id", cat}});
        huile = inserer("produits", {{"libelle", "Huile"}});
        // The one date goes into both dateValidation and created_at, so these sales cannot show
        // which of the two a report filters on. The id is returned for the lines and payments
        // attached afterwards.
        auto vente = [&](const char* num, const char* date, double total, const QVariant& mode, qint64 user, const QVariant& client,
                         const QString& statut = "valide", bool supprimee = false) {
            QVariantMap v{{"numvente", num}, {"dateValidation", date}, {"created_at", date}, {"totalVente", total}, {"modePaiement", mode},
                          {"user_id", user}, {"client_id", client}, {"statut", statut}};
            // Deletion is a filled deleted_at and the row stays: a plain count of the table still
            // finds V5, while the reports must leave it out.
            if (supprimee)
                v.insert("deleted_at", "2024-03-07 00:00:00");
            return inserer("ventes", v);
        };
        // The line has its own total and margin, and nothing here ties them to totalVente. Reports
        // by line and reports by sale agree on V1, V2 and V3 because the single line of each
        // repeats the sale's total.
        auto ligne = [&](qint64 vente, qint64 produit, double qte, double total, double marge, double taux) {
            inserer("ventedetails", {{"vente_id", vente}, {"produit_id", produit}, {"quantiteVendue", qte}, {"totalGeneral", total},
                                     {"marge", marge}, {"tauxMarge", taux}});
        };
        const qint64 v1 = vente("V1", "2024-03-04 10:00:00", 1000, "Espece", u1, c1);
        ligne(v1, riz, 2, 1000, 200, 20);
        const qint64 v2 = vente("V2", "2024-03-04 15:00:00", 500, "Credit", u2, QVariant());
        // No product has this id. Reports by product must keep the line under a dash, with its 500
        // of turnover and 50 of margin, rather than lose it for want of a product row.
        ligne(v2, 999999, 1, 500, 50, 10);
        const qint64 v3 = vente("V3", "2024-03-10 09:00:00", 2000, "Espece", u3, QVariant());
        ligne(v3, riz, 4, 2000, 400, 20);
        vente("V4", "2024-03-05 11:00:00", 700, "Espece", u3, c1, u8("vente annulée"));
        vente("V5", "2024-03-06 11:00:00", 300, "Espece", u3, c1, "valide", true);
        // Written without the helper because an open sale has no dateValidation; ventes_encours
        // shows its created_at instead.
        inserer("ventes", {{"numvente", "V6"}, {"created_at", "2024-03-15 08:00:00"}, {"totalVente", 250}, {"user_id", u2},
                           {"statut", "encours"}, {"type_caisse", "boutique"}});
        // Gives the year reports something to compare with: (3500 - 1000) / 1000 is the +250 %
        // expected for 2024. It has no line, so a test that needs its margin must add one.
        vente("V7", "2023-06-10 12:00:00", 1000, "Espece", u3, c1);
        // Of the two payments on the credit sale, just the valid 200 counts, which leaves 500 -
        // 200 = 300 due. Were the cancelled 100 added, 200 would be left.
        inserer("paiements_clients", {{"vente_id", v2}, {"montant", 200}, {"statut", "valide"}});
        inserer("paiements_clients", {{"vente_id", v2}, {"montant", 100}, {"statut", u8("annulé")}});
    }
};

TEST_F(Rapports, Ventes)
{
    ventes();
    const ResultatRapport j = produire("ventes_jour", {{"date", "2024-03-04"}});
    EXPECT_EQ(j.titre, "Ventes du 04/03/2024");
    // V1 and V2 are the sales of that day: 1000 + 500 = 1500, and 1500 / 2 = 750 for the average.
    EXPECT_EQ(j.resume, (Resume{{"Chiffre d'affaires", "1 500"}, {"Nombre de ventes", "2"}, {"Panier moyen", "750"}}));
    ASSERT_EQ(j.tableaux.size(), 2);
    EXPECT_EQ(j.tableaux.at(0).titre, "Produits les plus vendus");
    EXPECT_EQ(j.tableaux.at(0).lignes, (Lignes2{{"Riz", "2", "1 000"}, {u8("—"), "1", "500"}}));
    EXPECT_EQ(j.tableaux.at(1).entetes, (QStringList{u8("N° vente"), "Date", "Vendeur", "Client", "Mode", "Total"}));
    // Counted from zero, column 5 is Total; the index has to move if a column is put in front of
    // it.
    EXPECT_EQ(j.tableaux.at(1).colonnesNumeriques, QList<int>{5});
    // Stored modes read as their labels, as in the sales list.
    EXPECT_EQ(j.tableaux.at(1).lignes, (Lignes2{{"V2", "2024-03-04 15:00:00", "Awa", "", u8("Crédit"), "500"},
                                                {"V1", "2024-03-04 10:00:00", "Admin Sys", "Brosque", u8("Espèces"), "1 000"}}));

    const ResultatRapport s = produire("ventes_semaine", {{"annee", "2024"}, {"semaine", "10"}});
    EXPECT_EQ(s.titre, u8("Ventes de la semaine 10 (2024) : 04/03/2024 → 10/03/2024"));
    EXPECT_EQ(s.resume, (Resume{{"Chiffre d'affaires", "3 500"}, {"Nombre de ventes", "3"}}));
    // Days without sales keep their row, Monday first, so row 0 is 4 March and row 6 is Sunday the
    // 10th. Tuesday shows zero although V4 falls on it, since that sale is cancelled.
    ASSERT_EQ(s.tableaux.at(0).lignes.size(), 7);
    EXPECT_EQ(s.tableaux.at(0).lignes.at(0), (QStringList{"Lundi", "04/03/2024", "2", "1 500"}));
    EXPECT_EQ(s.tableaux.at(0).lignes.at(1), (QStringList{"Mardi", "05/03/2024", "0", "0"}));
    EXPECT_EQ(s.tableaux.at(0).lignes.at(6), (QStringList{"Dimanche", "10/03/2024", "1", "2 000"}));
    EXPECT_EQ(s.tableaux.at(1).lignes.size(), 3);
    // Weeks out of range are brought back, a week that is no number is the current one.
    EXPECT_EQ(produire("ventes_semaine", {{"annee", "2021"}, {"semaine", "1"}}).titre,
              u8("Ventes de la semaine 1 (2021) : 04/01/2021 → 10/01/2021"));
    // Zero goes up to 1 and 60 down to 53, the highest number an ISO week can have; the bound does
    // not depend on the year asked for.
    EXPECT_TRUE(produire("ventes_semaine", {{"annee", "2021"}, {"semaine", "0"}}).titre.startsWith("Ventes de la semaine 1 (2021)"));
    EXPECT_TRUE(produire("ventes_semaine", {{"annee", "2021"}, {"semaine", "60"}}).titre.startsWith("Ventes de la semaine 53 (2021)"));
    // 15 March 2024 lies in ISO week 11, which runs from the 11th to the 17th.
    EXPECT_TRUE(produire("ventes_semaine", {{"annee", "2024"}, {"semaine", "abc"}}).titre.startsWith("Ventes de la semaine 11 (2024)"));

    EXPECT_EQ(produire("ventes_mois", {{"mois", "13"}, {"annee", "2024"}}).titre, u8("Ventes de Décembre 2024"));
    const ResultatRapport fev = produire("ventes_mois", {{"mois", "2"}, {"annee", "2024"}});
    // 2024 is a leap year, hence 29 rows. A row's index is the day less one: 28 for 29 February,
    // and 3 for 4 March further down.
    ASSERT_EQ(fev.tableaux.at(0).lignes.size(), 29);
    EXPECT_EQ(fev.tableaux.at(0).lignes.at(28), (QStringList{"Jeudi", "29/02/2024", "0", "0"}));
    const ResultatRapport mars = produire("ventes_mois", {});
    EXPECT_EQ(mars.titre, "Ventes de Mars 2024");
    EXPECT_EQ(mars.resume.at(0).second, "3 500");
    EXPECT_EQ(mars.tableaux.at(0).lignes.at(3), (QStringList{"Lundi", "04/03/2024", "2", "1 500"}));

    const ResultatRapport a = produire("ventes_annee", {{"annee", "2024"}});
    EXPECT_EQ(a.resume, (Resume{{"Chiffre d'affaires", "3 500"}, {"Nombre de ventes", "3"}, {u8("Évolution vs 2023"), "+250 %"}, {"CA 2023", "1 000"}}));
    EXPECT_EQ(a.tableaux.at(0).lignes.at(2), (QStringList{"Mars", "3", "3 500"}));
    // Against an empty year no percentage can be worked out, and the two reports settle this
    // differently: for 2023 after an empty 2022, ventes_annee gives +100 % and ca_annuel gives +0
    // %. Code shared between them must keep both results.
    EXPECT_EQ(produire("ventes_annee", {{"annee", "2023"}}).resume.at(2).second, "+100 %");
    EXPECT_EQ(produire("ca_annuel", {{"annee", "2023"}}).resume.at(4), (std::pair<QString, QString>{u8("Évolution vs 2022"), "+0 %"}));
    const ResultatRapport ca = produire("ca_annuel", {{"annee", "2024"}});
    // March is the one month of 2024 with counted sales, so both positions name it. A year without
    // sales, such as 2020 below, gives a dash in place of a month.
    EXPECT_EQ(ca.resume.at(2).second, "Mars (3 500)");
    EXPECT_EQ(ca.resume.at(3).second, "Mars (3 500)");
    EXPECT_EQ(produire("ca_annuel", {{"annee", "2020"}}).resume.at(2).second, u8("—"));

    const ResultatRapport p = produire("ventes_periode", {{"du", "2024-03-01"}, {"au", "2024-03-31"}});
    EXPECT_EQ(p.titre, "Ventes du 01/03/2024 au 31/03/2024");
    // Both ends of the period count: from 1 to 31 March makes 31 days, not 30.
    EXPECT_EQ(p.resume.at(3), (std::pair<QString, QString>{"Nombre de jours", "31"}));
    EXPECT_EQ(produire("ventes_periode", {{"du", "2024-03-02"}, {"au", "2024-03-02"}}).resume.at(2).second, "0");

    // The third argument takes the place of the current day. 10 March 2024 is a Sunday, so its
    // week goes back to Monday the 4th. Riz adds up V1 and V3: 2 + 4 = 6 units for 3000, over 2
    // sales.
    const ResultatRapport top = produire("top_ventes", {{"periode", "semaine"}}, QDate(2024, 3, 10));
    EXPECT_EQ(top.titre, u8("Meilleurs produits : 04/03/2024 → 10/03/2024"));
    EXPECT_EQ(top.tableaux.at(0).titre, "Classement");
    EXPECT_EQ(top.tableaux.at(0).lignes, (Lignes2{{"Riz", "6", "3 000", "2"}, {u8("—"), "1", "500", "1"}}));

    const ResultatRapport ec = produire("ventes_encours");
    EXPECT_EQ(ec.resume, (Resume{{"Nombre", "1"}, {"Montant", "250"}}));
    EXPECT_EQ(ec.tableaux.at(0).lignes, (Lignes2{{"V6", "2024-03-15 08:00:00", "Awa", "250"}}));
}

// The twelve best months of three years by turnover, each with its own margin.
TEST_F(Rapports, MeilleursMoisAvecLeursMarges)
{
    ventes();
    // ventes() does not keep the id of V7, so it is found by its number. The line added to it
    // gives June 2023 a margin of 90 beside its turnover.
    const qint64 v7 = lireEntier(base().requete(QStringLiteral("SELECT id FROM ventes WHERE numvente = 'V7'")).first().texte(u"id"));
    inserer("ventedetails", {{"vente_id", v7}, {"produit_id", huile}, {"quantiteVendue", 1}, {"totalGeneral", 1000}, {"marge", 90}});
    // June of the year before: not among the three years.
    const qint64 vieille = inserer("ventes", {{"numvente", "V9"}, {"dateValidation", "2021-06-10 12:00:00"}, {"totalVente", 9000},
                                              {"statut", "valide"}});
    inserer("ventedetails", {{"vente_id", vieille}, {"produit_id", riz}, {"quantiteVendue", 1}, {"totalGeneral", 9000}, {"marge", 900}});
    const ResultatRapport m = produire("meilleurs_mois");
    // 3500 + 1000 = 4500 and 650 + 90 = 740. If the sale of 2021 were let in, the figures would be
    // 13 500 and 1640.
    EXPECT_EQ(m.resume, (Resume{{u8("CA cumulé"), "4 500"}, {u8("Marge cumulée"), "740"}, {"Ventes", "4"}}));
    // Two months have sales, so ten of the twelve rows are empty months. Those tie at zero and
    // begin with January 2022, the first month of the three years.
    ASSERT_EQ(m.tableaux.at(0).lignes.size(), 12);
    EXPECT_EQ(m.tableaux.at(0).lignes.at(0), (QStringList{"Mars 2024", "3 500", "3", "650", "18,6 %"}));
    EXPECT_EQ(m.tableaux.at(0).lignes.at(1), (QStringList{"Juin 2023", "1 000", "1", "90", "9 %"}));
    EXPECT_EQ(m.tableaux.at(0).lignes.at(2), (QStringList{"Janvier 2022", "0", "0", "0", "0 %"}));
}

// The list of products stops at 2000 rows; the total margin counts every product of the period.
TEST_F(Rapports, MargeTotaleAuDelaDesLignesListees)
{
    ventes();
    const qint64 v = inserer("ventes", {{"numvente", "V20"}, {"dateValidation", "2024-03-20 10:00:00"}, {"totalVente", 20000},
                                        {"statut", "valide"}});
    // seq_1_to_2000 comes from MariaDB's Sequence engine and yields the numbers 1 to 2000, so this
    // writes lines for ids 100001 to 102000, which have no product row. With Riz and the missing
    // product of V2 that makes 2002 groups, two more than the list can show.
    base().executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge, tauxMarge) "
                                   "SELECT :v, 100000 + seq, 1, 10, 1, 10 FROM seq_1_to_2000"),
                    {{"v", v}});
    const ResultatRapport mp = produire("marge_produit", {{"du", "2024-03-01"}, {"au", "2024-03-31"}});
    EXPECT_EQ(mp.tableaux.at(0).lignes.size(), 2000);
    // 2000 lines with a margin of 1, plus the 650 of ventes(). Adding up the listed rows alone
    // would fall short of it.
    EXPECT_EQ(mp.resume, (Resume{{"Marge totale", "2 650 FCFA"}}));
}

// 2500 rows in each list's period: the lists stop at 2000, their summaries count and add up all 2500.
TEST_F(Rapports, ResumesAuDelaDesLignesListees)
{
    // The lambda captures nothing, so base() has to stay callable without the fixture object. The
    // accent in the cancelled status must reach the database intact, since that text marks a sale
    // as cancelled.
    auto remplir = [](const char* sql) { base().executer(QString::fromUtf8(sql)); };
    // Even numbers alone are validated: 1250 notes at 2 make the validated total of 2500, while
    // the count takes in all 2500 notes.
    remplir("INSERT INTO bonlivraisons (codeBL, dateBL, statut, montantTTC) SELECT CONCAT('BL', seq), '2024-03-10', "
            "IF(seq % 2 = 0, 'valide', 'encours'), 2 FROM seq_1_to_2500");
    remplir("INSERT INTO achats (totalTTC, created_at) SELECT 2, '2024-03-10 10:00:00' FROM seq_1_to_2500");
    remplir("INSERT INTO commandes (noCommande, statut, totaCommandeTTC) SELECT CONCAT('C', seq), 'livree', 2 FROM seq_1_to_2500");
    remplir("INSERT INTO fournisseurs (nom, codeFour, statut) SELECT CONCAT('F', seq), CONCAT('F', seq), 'ac' FROM seq_1_to_2500");
    remplir("INSERT INTO depenses (numero, montant, dateDepense) SELECT CONCAT('D', seq), 2, '2024-03-10' FROM seq_1_to_2500");
    remplir("INSERT INTO versements (numero, montant, dateVersement) SELECT CONCAT('VS', seq), 2, '2024-03-10 10:00:00' FROM seq_1_to_2500");
    remplir("INSERT INTO ventes (numvente, statut, totalVente, dateValidation) SELECT CONCAT('A', seq), 'vente annulée', 2, "
            "'2024-03-10 10:00:00' FROM seq_1_to_2500");
    // One row a day from 2 January 2017 to 6 November 2023, so a single period from 2017 to 2024
    // holds them all.
    remplir("INSERT INTO journees (numero, dateJournee, statut) SELECT CONCAT('J', seq), '2017-01-01' + INTERVAL seq DAY, 'Ferme' "
            "FROM seq_1_to_2500");
    // Reads the rows inserted just before, so it must come after them. Each day gets one valid
    // sale of 2, which makes the turnover of 5000.
    remplir("INSERT INTO ventes (numvente, journee_id, statut, totalVente, dateValidation) SELECT CONCAT('J', id), id, 'valide', 2, "
            "dateJournee + INTERVAL 10 HOUR FROM journees");
    // A stock of 1 for an alert level of 3 lacks 2 units at a price of 2, so 4 per product and 10
    // 000 in all, with nothing out of stock. The inventory values the unit held instead: 2 × 2500
    // = 5000.
    remplir("INSERT INTO produits (libelle, quantitestock, quantitealerte, prixachatttc, statut) SELECT CONCAT('P', seq), 1, 3, 2, 'ac' "
            "FROM seq_1_to_2500");

    const ValeursRapport mars{{"du", "2024-03-01"}, {"au", "2024-03-31"}};
    // Counts are expected plain, as in 2500, and amounts with a separator, as in 2 500; two equal
    // numbers can thus differ as text. The versements inserted above have no seller, hence the
    // dash for the best one.
    const QList<std::tuple<QString, ValeursRapport, Resume>> cas{
        {"achats_fournisseur", mars, {{"Bons de livraison", "2500"}, {u8("Total validé (TTC)"), "2 500"}}},
        {"achats_detail", mars, {{"Lignes", "2500"}, {"Total TTC", "5 000"}}},
        {"commandes", {}, {{"Commandes", "2500"}, {"Total TTC", "5 000"}}},
        {"fournisseurs_liste", {}, {{"Fournisseurs", "2500"}}},
        {"depenses_liste", mars, {{"Total", "5 000"}, {u8("Dépenses"), "2500"}}},
        {"versements_liste", mars, {{"Total", "5 000"}, {"Versements", "2500"}, {"Meilleur vendeur", u8("—")}}},
        {"annulations", mars, {{u8("Ventes annulées"), "2500"}, {u8("Montant annulé"), "5 000"}}},
        {"journees", {{"du", "2017-01-01"}, {"au", "2024-12-31"}}, {{u8("Journées"), "2500"}, {"CA", "5 000"}}},
        {"stock_alerte", {}, {{"Produits en alerte", "2500"}, {"Produits en rupture", "0"}, {"Valeur manquante (achat TTC)", "10 000"}}},
        {"inventaire", {}, {{"Valeur totale (achat TTC)", "5 000"}, {"Produits", "2500"}}},
    };
    for (const auto& [code, valeurs, resume] : cas) {
        // The cases share the same two checks, so without the report's code in the trace a failure
        // would not tell which one broke.
        SCOPED_TRACE(code.toStdString());
        const ResultatRapport r = produire(code, valeurs);
        EXPECT_EQ(r.tableaux.at(0).lignes.size(), 2000);
        EXPECT_EQ(r.resume, resume);
    }
}

TEST_F(Rapports, MargesPaiementsAnnulationsClients)
{
    ventes();
    const ValeursRapport mars{{"du", "2024-03-01"}, {"au", "2024-03-31"}};
    const ResultatRapport mv = produire("marge_vente", mars);
    // 650 / 3500 is 18.57 %, shown with one decimal and a comma.
    EXPECT_EQ(mv.resume, (Resume{{"CA", "3 500"}, {"Marge totale", "650"}, {"Taux de marge global", "18,6 %"}}));
    EXPECT_EQ(mv.tableaux.at(0).lignes.at(0), (QStringList{"V3", "2024-03-10 09:00:00", "2 000", "400", "20 %"}));
    const ResultatRapport mp = produire("marge_produit", mars);
    EXPECT_EQ(mp.resume, (Resume{{"Marge totale", "650 FCFA"}}));
    EXPECT_EQ(mp.tableaux.at(0).lignes, (Lignes2{{"Riz", "6", "3 000", "600", "20 %"}, {u8("—"), "1", "500", "50", "10 %"}}));
    const ResultatRapport b = produire("benefices", {{"annee", "2024"}});
    // The monthly average divides by twelve and not by the months with sales: 650 / 12 = 54.17,
    // shown as 54. The last entry is a dash because no month reaches a turnover of 10 000.
    EXPECT_EQ(b.resume, (Resume{{u8("Bénéfice total (marge)"), "650"}, {"CA total", "3 500"}, {"Taux de marge global", "18,6 %"},
                                {u8("Bénéfice moyen mensuel"), "54"}, {"Meilleur mois", "Mars (650)"}, {u8("Meilleur taux (CA ≥ 10 000)"), u8("—")}}));
    EXPECT_EQ(b.tableaux.at(0).lignes.at(0), (QStringList{"Janvier", "0", "0", "0 %"}));

    const ResultatRapport r = produire("repartition_paiements", mars);
    EXPECT_EQ(r.resume, (Resume{{"Total", "3 500"}}));
    // V1 and V3 were paid in cash: 3000 / 3500 = 85.7 %. The credit sale makes up the rest, 500 /
    // 3500 = 14.3 %.
    EXPECT_EQ(r.tableaux.at(0).lignes, (Lignes2{{u8("Espèces"), "2", "3 000", "85,7 %"}, {u8("Crédit"), "1", "500", "14,3 %"}}));
    const ResultatRapport h = produire("historique_paiements", mars);
    EXPECT_EQ(h.resume, (Resume{{"Total", "3 500"}, {"Ventes", "3"}}));
    EXPECT_EQ(h.tableaux.at(0).titre, "Paiements");
    EXPECT_EQ(produire("modes_reglement", {{"annee", "2024"}}).resume, (Resume{{"Total", "3 500"}}));

    const ResultatRapport an = produire("annulations", mars);
    EXPECT_EQ(an.resume, (Resume{{u8("Ventes annulées"), "1"}, {u8("Montant annulé"), "700"}}));
    // This list shows the seller's username, where the day's sales list and performance_vendeurs
    // show the name.
    EXPECT_EQ(an.tableaux.at(0).lignes, (Lignes2{{"V4", "2024-03-05 11:00:00", "koffi", "Brosque", "700"}}));
    const ResultatRapport st = produire("annulations_stats", {{"annee", "2024"}});
    EXPECT_EQ(st.tableaux.at(0).lignes.size(), 12);
    EXPECT_EQ(st.tableaux.at(0).lignes.at(2), (QStringList{"Mars", "1", "700"}));
    EXPECT_EQ(produire("annulations_stats", {{"annee", "2019"}}).resume, (Resume{{"Annulations", "0"}, {u8("Montant annulé"), "0"}}));

    const ResultatRapport pv = produire("performance_vendeurs", mars);
    EXPECT_EQ(pv.tableaux.at(0).lignes, (Lignes2{{"Koffi K", "1", "2 000", "2 000"}, {"Admin Sys", "1", "1 000", "1 000"}, {"Awa", "1", "500", "500"}}));

    const ResultatRapport cr = produire("clients_credits");
    EXPECT_EQ(cr.resume, (Resume{{u8("Total des crédits"), "500"}, {u8("Total réglé"), "200"}, {u8("Reste dû"), "300"}}));
    // A sale without client gets a label here, while the day's sales list leaves the cell empty.
    EXPECT_EQ(cr.tableaux.at(0).lignes, (Lignes2{{"V2", "2024-03-04 15:00:00", "Client anonyme", "500", "200", "300"}}));
    // With 200 paid out of 500 the sale is partly settled, so it belongs under partiel and not
    // under impaye.
    EXPECT_TRUE(produire("clients_credits", {{"statut_paiement", "impaye"}}).tableaux.at(0).lignes.isEmpty());
    EXPECT_EQ(produire("clients_credits", {{"statut_paiement", "partiel"}}).tableaux.at(0).lignes.size(), 1);
    // No period applies: V1 of 2024 and V7 of 2023 make 2 sales and 2000. The cancelled V4 and the
    // deleted V5 belong to the same client and are left out.
    EXPECT_EQ(produire("clients_fideles").tableaux.at(0).lignes, (Lignes2{{"Brosque", "2", "2 000"}}));
    const ResultatRapport cl = produire("clients_liste", {{"recherche", "zz"}});
    EXPECT_TRUE(cl.tableaux.at(0).lignes.isEmpty());
    // The count does not follow the search: no row matches, yet the client is still counted.
    EXPECT_EQ(cl.resume.at(0), (std::pair<QString, QString>{"Clients", "1"}));
}

TEST_F(Rapports, LesTotauxSAccordent)
{
    ventes();
    auto montant = [](const QString& t) { return QString(t).remove(u' ').toDouble(); };
    double mois = 0;
    for (int m = 1; m <= 12; ++m)
        mois += montant(produire("ventes_mois", {{"mois", QString::number(m)}, {"annee", "2024"}}).resume.at(0).second);
    const ResultatRapport ca = produire("ca_annuel", {{"annee", "2024"}});
    // Doubles can be compared exactly here because whole amounts of this size add up without
    // rounding.
    EXPECT_EQ(mois, montant(ca.resume.at(0).second));
    EXPECT_EQ(mois, montant(produire("ventes_annee", {{"annee", "2024"}}).resume.at(0).second));
    const ValeursRapport annee{{"du", "2024-01-01"}, {"au", "2024-12-31"}};
    const double periode = montant(produire("ventes_periode", annee).resume.at(0).second);
    EXPECT_EQ(periode, mois);
    EXPECT_EQ(montant(produire("repartition_paiements", annee).resume.at(0).second), periode);
    EXPECT_EQ(montant(produire("historique_paiements", annee).resume.at(0).second), periode);
    EXPECT_EQ(montant(produire("modes_reglement", {{"annee", "2024"}}).resume.at(0).second), periode);
    // Margins this time, at different positions: entry 0 of benefices and entry 1 of marge_vente,
    // where the turnover comes first. Both are 650.
    EXPECT_EQ(montant(produire("benefices", {{"annee", "2024"}}).resume.at(0).second),
              montant(produire("marge_vente", annee).resume.at(1).second));
    // The week's days add up to the week.
    const ResultatRapport s = produire("ventes_semaine", {{"annee", "2024"}, {"semaine", "10"}});
    double jours = 0;
    for (const QStringList& l : s.tableaux.at(0).lignes)
        jours += montant(l.at(3));
    EXPECT_EQ(jours, montant(s.resume.at(0).second));
}

// Random sales over three years, cancellations and deletions among them: every report that reads the kept sales
// totals gives what it gives from the sales themselves (no trigger, as on a cluster before its synchronisation).
TEST_F(Rapports, LesCumulsDonnentLesChiffresDesVentes)
{
    const qint64 g = inserer("`groups`", {{"name", "Caisse"}});
    QList<qint64> vendeurs, produits;
    for (const char* n : {"Awa", "Koffi", "Moussa"})
        vendeurs << inserer("users", {{"name", n}, {"username", QString::fromLatin1(n).toLower()}, {"group_id", g}});
    for (const char* n : {"Riz", "Huile", "Sucre", "Lait"})
        produits << inserer("produits", {{"libelle", n}});
    produits << 999999 << -1; // a product gone, a line without product
    const QList<QVariant> modes{"Espece", "Credit", "Mixte", "Mobile", QVariant()};
    // The fixed seed repeats the same draws from run to run, so a failure can be replayed. A draw
    // added or moved changes the data after it, which is allowed because the reports are compared
    // with each other and not with written figures.
    QRandomGenerator hasard(20240315);
    auto vente = [&](const QString& date, const QVariant& mode, const QString& statut) {
        // The sale's total, from 0.01 to 4999.99, is drawn apart from the totals of its lines.
        // Reports by sale and reports by line therefore disagree on this data, and each may be
        // compared only with itself.
        const qint64 v = inserer("ventes", {{"numvente", QStringLiteral("H%1").arg(hasard.generate())}, {"dateValidation", date},
                                            {"created_at", date}, {"totalVente", hasard.bounded(1, 500000) / 100.0}, {"modePaiement", mode},
                                            {"user_id", vendeurs.at(hasard.bounded(vendeurs.size()))}, {"statut", statut}});
        // bounded leaves out its upper end, so a sale gets one to three lines.
        for (int i = hasard.bounded(1, 4); i > 0; --i) {
            // The -1 entry stands for no product and is stored as null, while 999999 is stored as
            // it is, an id without a product row.
            const qint64 p = produits.at(hasard.bounded(produits.size()));
            // About one line in five has no rate, and margins run from -5.00 to 499.99, so nulls
            // and negative values pass through both ways of adding up.
            const QVariant taux = hasard.bounded(5) == 0 ? QVariant() : QVariant(hasard.bounded(0, 4000) / 100.0);
            inserer("ventedetails", {{"vente_id", v}, {"produit_id", p > 0 ? QVariant(p) : QVariant()}, {"quantiteVendue", hasard.bounded(1, 9)},
                                     {"totalGeneral", hasard.bounded(1, 200000) / 100.0}, {"marge", hasard.bounded(-500, 50000) / 100.0},
                                     {"tauxMarge", taux}});
        }
        return v;
    };
    for (int i = 0; i < 240; ++i) {
        // Days run from 1 January 2022 to 18 June 2024, so the periods that end on 15 March 2024
        // have sales on both sides of their bounds.
        const QString date = QDate(2022, 1, 1).addDays(hasard.bounded(900)).toString(Qt::ISODate)
            + QStringLiteral(" %1:%2:00").arg(hasard.bounded(24), 2, 10, QChar(u'0')).arg(hasard.bounded(60), 2, 10, QChar(u'0'));
        // 0 leaves the sale waiting, 1 cancels it and 2 deletes it, each about once in twenty; the
        // others stay valid. Cancelling and deleting are updates made after the insertion, so the
        // kept totals must take back a sale already counted, not just skip it at the start.
        const int sorte = hasard.bounded(20);
        const qint64 v = vente(date, modes.at(hasard.bounded(modes.size())), sorte == 0 ? QStringLiteral("attente") : QStringLiteral("valide"));
        if (sorte == 1)
            base().executer("UPDATE ventes SET statut = :s, dateAnnulation = NOW() WHERE id = :v", {{"s", u8("vente annulée")}, {"v", v}});
        else if (sorte == 2)
            base().executer("UPDATE ventes SET deleted_at = NOW() WHERE id = :v", {{"v", v}});
    }
    // Validated one day, cancelled another; a credit sale partly paid; a mixed payment.
    const qint64 annulee = vente("2024-02-10 18:00:00", "Espece", "valide");
    // The amount must be gone from February, where the sale was validated, and not be taken off in
    // March. The monthly rows of ventes_annee for 2024 would show the difference.
    base().executer("UPDATE ventes SET statut = :s, dateAnnulation = '2024-03-05 09:00:00' WHERE id = :v", {{"s", u8("vente annulée")}, {"v", annulee}});
    const qint64 credit = vente("2024-03-01 10:00:00", "Credit", "valide");
    base().executer("UPDATE ventes SET montant_paye = totalVente / 2, statut_paiement = 'partiel' WHERE id = :v", {{"v", credit}});
    // Changes the lines and leaves the sale's own row alone, so the kept margins must also follow
    // an update of ventedetails.
    base().executer("UPDATE ventedetails SET marge = marge + 1.25 WHERE vente_id = :v", {{"v", credit}});
    // The last second of the day: the one-day report on 2 March must reach up to midnight to
    // include this sale.
    const qint64 mixte = vente("2024-03-02 23:59:59", "Mixte", "valide");
    base().executer("UPDATE ventes SET espece = totalVente / 2, details_paiement = 'Espece+Mobile' WHERE id = :v", {{"v", mixte}});

    // Periods from 16 March to 15 March cut a month at each end, so totals by whole month could
    // not answer them; the year reports cover whole months.
    const QList<std::pair<QString, ValeursRapport>> rapports{
        {"ventes_periode", {{"du", "2023-03-16"}, {"au", "2024-03-15"}}},
        {"ventes_periode", {{"du", "2024-03-02"}, {"au", "2024-03-02"}}},
        {"ventes_annee", {{"annee", "2024"}}},
        {"ventes_annee", {{"annee", "2023"}}},
        {"ca_annuel", {{"annee", "2023"}}},
        {"benefices", {{"annee", "2023"}}},
        {"meilleurs_mois", {}},
        {"marge_vente", {{"du", "2023-03-16"}, {"au", "2024-03-15"}}},
        {"marge_produit", {{"du", "2023-03-16"}, {"au", "2024-03-15"}}},
        {"performance_vendeurs", {{"du", "2023-03-16"}, {"au", "2024-03-15"}}},
        {"repartition_paiements", {{"du", "2023-03-16"}, {"au", "2024-03-15"}}},
        {"modes_reglement", {{"annee", "2023"}}},
    };
    auto produireTous = [&] {
        QList<ResultatRapport> r;
        for (const auto& [code, valeurs] : rapports)
            r << produire(code, valeurs);
        return r;
    };
    // Makes sure the first pass has the kept totals to read. Otherwise both passes could read the
    // sales and agree without proving anything.
    ASSERT_TRUE(cumulsVentesTenus(base()));
    const QList<ResultatRapport> cumuls = produireTous();
    cumulsVentesTenusOuNon(base(), parametresBase(), false);
    ASSERT_FALSE(cumulsVentesTenus(base()));
    const QList<ResultatRapport> ventes = produireTous();
    // Switched back on before the comparisons, because a failing ASSERT in the loop leaves the
    // test at once and would leave the totals off in the database.
    cumulsVentesTenusOuNon(base(), parametresBase(), true);
    for (int i = 0; i < rapports.size(); ++i) {
        SCOPED_TRACE(rapports.at(i).first.toStdString());
        EXPECT_EQ(cumuls.at(i).resume, ventes.at(i).resume);
        // Asserted rather than expected, since the loop below reads both lists at the same index.
        // Titles are not compared.
        ASSERT_EQ(cumuls.at(i).tableaux.size(), ventes.at(i).tableaux.size());
        for (int t = 0; t < cumuls.at(i).tableaux.size(); ++t)
            EXPECT_EQ(cumuls.at(i).tableaux.at(t).lignes, ventes.at(i).tableaux.at(t).lignes);
    }
    // Two empty results would also be equal, so the first report must have counted at least one
    // sale.
    EXPECT_NE(cumuls.at(0).resume.at(1).second, "0");
}

TEST_F(Rapports, ListesBorneesTotauxComplets)
{
    base().executer("INSERT INTO ventes (numvente, statut, totalVente, dateValidation) SELECT CONCAT('M', seq), 'valide', 2, "
                    "'2024-03-02 10:00:00' FROM seq_1_to_2500");
    // Adds one line to each sale in the table, so the figures hold only while these 2500 sales are
    // alone there: 2500 of margin on 5000 is 50 %.
    base().executer("INSERT INTO ventedetails (vente_id, totalGeneral, marge) SELECT id, 2, 1 FROM ventes");
    const ResultatRapport r = produire("marge_vente", {{"du", "2024-03-01"}, {"au", "2024-03-31"}});
    EXPECT_EQ(r.tableaux.at(0).lignes.size(), 2000);
    EXPECT_EQ(r.resume, (Resume{{"CA", "5 000"}, {"Marge totale", "2 500"}, {"Taux de marge global", "50 %"}}));
    EXPECT_EQ(produire("ventes_periode", {{"du", "2024-03-01"}, {"au", "2024-03-31"}}).resume.at(1).second, "2500");
}

TEST_F(Rapports, MeilleurTauxAuSeuilDeDixMille)
{
    auto vente = [&](const char* date, double total, double marge) {
        const qint64 v = inserer("ventes", {{"dateValidation", date}, {"totalVente", total}, {"statut", "valide"}});
        inserer("ventedetails", {{"vente_id", v}, {"totalGeneral", total}, {"marge", marge}});
    };
    // January has the better rate, 5000 / 9999 = 50.005 %, but is 1 short of the threshold. March
    // wins with 50 % on exactly 10 000, so the threshold itself is included. On margin the two
    // months tie at 5000 and the earlier one is named.
    vente("2022-01-10 10:00:00", 9999, 5000);
    vente("2022-02-10 10:00:00", 10000, 1000);
    vente("2022-03-10 10:00:00", 10000, 5000);
    const ResultatRapport b = produire("benefices", {{"annee", "2022"}});
    EXPECT_EQ(b.resume.at(4).second, "Janvier (5 000)");
    EXPECT_EQ(b.resume.at(5).second, "Mars (50 %)");
}

TEST_F(Rapports, StocksEtProduits)
{
    const qint64 cat = inserer("categories", {{"codeCategorie", "C1"}, {"libelleCategorie", u8("Céréales")}});
    inserer("produits", {{"libelle", "Riz"}, {"codebarre", "111"}, {"quantitestock", -3}, {"quantitealerte", 5}, {"prixachatttc", 100},
                         {"prixdeventettc", 150}, {"categorie_id", cat}});
    // A stock equal to its alert level is already in alert, here 0 for 0, with nothing missing.
    inserer("produits", {{"libelle", "Sel"}, {"quantitestock", 0}, {"quantitealerte", 0}, {"prixachatttc", 50}});
    inserer("produits", {{"libelle", "Sucre"}, {"quantitestock", 0}, {"quantitealerte", 2}, {"prixachatttc", 10}});
    const qint64 farine = inserer("produits", {{"libelle", "Farine"}, {"quantitestock", 1234.5}, {"quantitealerte", 2}, {"prixachatttc", 2},
                                               {"prixdeventettc", 3}, {"type_produit", "Plat"}});
    // In memory the name holds a quote, a percent sign, the letter b and a single backslash after
    // its first letter. It has no alert level and must stay out of the alerts with its stock of 1.
    inserer("produits", {{"libelle", "a'%b\\"}, {"quantitestock", 1}, {"prixachatttc", 1}});
    inserer("produits", {{"libelle", "Inactif"}, {"statut", "in"}, {"quantitestock", -9}});

    const ResultatRapport al = produire("stock_alerte");
    // Missing value: Riz lacks 5 - (-3) = 8 units at 100, Sel none, and Sucre 2 at 10, so 800 + 0
    // + 20 = 820. A negative stock counts as out of stock like a zero one, and the inactive
    // product appears nowhere.
    EXPECT_EQ(al.resume, (Resume{{"Produits en alerte", "3"}, {"Produits en rupture", "3"}, {"Valeur manquante (achat TTC)", "820"}}));
    EXPECT_EQ(al.tableaux.at(0).lignes, (Lignes2{{"Riz", "-3", "5", "8"}, {"Sel", "0", "0", "0"}, {"Sucre", "0", "2", "2"}}));

    // The blanks around the search text are dropped and the rest is looked for inside the name.
    // The quote, the percent sign and the backslash must reach the query as plain characters for
    // the product to be found.
    const ResultatRapport sa = produire("stock_actuel", {{"recherche", " '%b\\ "}});
    ASSERT_EQ(sa.tableaux.at(0).lignes.size(), 1);
    EXPECT_EQ(sa.tableaux.at(0).lignes.at(0).at(0), "a'%b\\");
    EXPECT_EQ(sa.resume.at(0).second, "1");
    const ResultatRapport tout = produire("stock_actuel");
    // 1234.5 units at 2 give 2469. The missing category is an empty cell here, while
    // produits_familles gives it a label.
    EXPECT_EQ(tout.tableaux.at(0).lignes.at(1), (QStringList{"Farine", "", "", u8("1 234,5"), "2", "3", "2 469"}));

    const ResultatRapport pf = produire("produits_familles");
    EXPECT_EQ(pf.resume.at(0).second, "5");
    EXPECT_EQ(pf.tableaux.at(0).lignes.at(0).at(0), u8("Sans catégorie"));
    // Farine, whose type_produit is filled in, is the one compound product; the other four active
    // ones are inserted without a type and count as simple.
    EXPECT_EQ(produire("inventaire", {{"type", "compose"}}).tableaux.at(0).lignes.size(), 1);
    EXPECT_EQ(produire("inventaire", {{"type", "simple"}}).tableaux.at(0).lignes.size(), 4);

    inserer("mouvements", {{"produit_id", farine}, {"typeMouvement", "entree"}, {"quantiteAvant", 0}, {"quantiteMouv", 1234.5},
                           {"quantiteApres", 1234.5}, {"created_at", "2024-03-02 10:00:00"}});
    // Later than the first movement but deleted, so the report must still show a single row.
    inserer("mouvements", {{"produit_id", farine}, {"typeMouvement", "sortie"}, {"created_at", "2024-03-03 10:00:00"},
                           {"deleted_at", "2024-03-04 10:00:00"}});
    const ResultatRapport mv = produire("mouvements_stock");
    EXPECT_EQ(mv.resume, (Resume{{u8("Mouvements affichés"), "1"}}));
    EXPECT_EQ(mv.tableaux.at(0).lignes.at(0).mid(0, 6), (QStringList{"2024-03-02 10:00:00", "entree", "Farine", "0", u8("1 234,5"), u8("1 234,5")}));
}

TEST_F(Rapports, AchatsDepensesVersementsSessions)
{
    const qint64 f = inserer("fournisseurs", {{"nom", "SODECI"}, {"codeFour", "F1"}, {"statut", "ac"}});
    inserer("fournisseurs", {{"nom", "Ancien"}, {"statut", "in"}});
    // Dated on the last day of the period asked for, which must be included.
    const qint64 bl = inserer("bonlivraisons", {{"codeBL", "BL1"}, {"numbl", "N1"}, {"fournisseur_id", f}, {"dateBL", "2024-03-31"},
                                                {"statut", "valide"}, {"montantTTC", 1000}, {"montant_paye", 400}});
    inserer("bonlivraisons", {{"codeBL", "BL2"}, {"dateBL", "2024-03-10"}, {"statut", "encours"}, {"montantTTC", 500}});
    inserer("achats", {{"bonlivraison_id", bl}, {"quantiteLivree", 3}, {"puAchatHT", 100}, {"totalTTC", 354}, {"created_at", "2024-03-31 10:00:00"}});
    const ResultatRapport af = produire("achats_fournisseur", {{"du", "2024-03-01"}, {"au", "2024-03-31"}});
    // BL2 is not validated: it counts among the two notes but adds nothing to the validated total.
    EXPECT_EQ(af.resume, (Resume{{"Bons de livraison", "2"}, {u8("Total validé (TTC)"), "1 000"}}));
    EXPECT_EQ(af.tableaux.at(0).lignes.at(0), (QStringList{"BL1", "N1", "SODECI", "2024-03-31", "valide", "1 000", "400"}));
    EXPECT_EQ(produire("achats_detail", {{"du", "2024-03-01"}, {"au", "2024-03-31"}}).resume, (Resume{{"Lignes", "1"}, {"Total TTC", "354"}}));
    inserer("commandes", {{"noCommande", "C1"}, {"statut", "livree"}, {"totaCommandeTTC", 90}, {"fournisseur_id", f}});
    inserer("commandes", {{"noCommande", "C2"}, {"statut", "encours"}, {"totaCommandeTTC", 10}});
    EXPECT_EQ(produire("commandes", {{"statut", "livree"}}).resume, (Resume{{"Commandes", "1"}, {"Total TTC", "90"}}));
    EXPECT_EQ(produire("commandes").resume, (Resume{{"Commandes", "2"}, {"Total TTC", "100"}}));
    EXPECT_EQ(produire("fournisseurs_liste").tableaux.at(0).lignes, (Lignes2{{"SODECI", "F1", "", "", ""}}));

    const qint64 t = inserer("type_depenses", {{"libelle", "Transport"}});
    // Spent in 2024 but entered in 2025, which tells the reports apart. depenses_liste goes by
    // dateDepense and finds 100 + 50 = 150 in March 2024, while depenses_categorie goes by
    // created_at and finds 100 alone in 2025.
    inserer("depenses", {{"numero", "D1"}, {"type_depense_id", t}, {"montant", 100}, {"dateDepense", "2024-03-31"}, {"created_at", "2025-01-05 10:00:00"}});
    inserer("depenses", {{"numero", "D2"}, {"type_depense_id", t}, {"montant", 50}, {"dateDepense", "2024-03-31"}, {"created_at", "2024-03-31 10:00:00"}});
    const ResultatRapport dl = produire("depenses_liste", {{"du", "2024-03-01"}, {"au", "2024-03-31"}});
    EXPECT_EQ(dl.resume, (Resume{{"Total", "150"}, {u8("Dépenses"), "2"}}));
    EXPECT_EQ(produire("depenses_categorie", {{"annee", "2025"}}).tableaux.at(0).lignes, (Lignes2{{"Transport", "1", "100"}}));
    // With au alone the report still runs, and puts both expenses of the day into one row.
    EXPECT_EQ(produire("depenses_periode", {{"au", "2024-03-31"}}).tableaux.at(0).lignes, (Lignes2{{"2024-03-31", "2", "150"}}));

    const qint64 v = inserer("users", {{"name", "Traore"}, {"prenom", QVariant()}, {"email", "t@x.ci"}});
    inserer("versements", {{"numero", "VS1"}, {"vendeur", v}, {"createur", v}, {"montant", 300}, {"dateVersement", "2024-03-12 10:00:00"}});
    inserer("versements", {{"numero", "VS2"}, {"vendeur", v}, {"montant", 200}, {"dateVersement", "2024-03-13 10:00:00"}});
    const ResultatRapport vl = produire("versements_liste");
    // The seller has a null prenom, and the name must come out without a stray blank.
    EXPECT_EQ(vl.resume, (Resume{{"Total", "500"}, {"Versements", "2"}, {"Meilleur vendeur", "Traore (500)"}}));
    EXPECT_EQ(produire("versements_liste", {{"du", "2020-01-01"}, {"au", "2020-01-02"}}).resume.at(2).second, u8("—"));
    EXPECT_EQ(produire("versements_vendeurs").tableaux.at(0).lignes, (Lignes2{{"Traore", "t@x.ci", "", "2", "500"}}));
    EXPECT_EQ(produire("versements_periode").tableaux.at(0).lignes.size(), 2);

    const qint64 j = inserer("journees", {{"numero", "J1"}, {"dateJournee", "2024-03-12"}, {"statut", "Ouvert"}});
    inserer("sessionventes", {{"numero", "S1"}, {"journee_id", j}, {"vendeur", QString::number(v)}, {"chiffreAffaire", 10}, {"created_at", "2024-03-12 08:00:00"}});
    inserer("sessionventes", {{"numero", "S2"}, {"journee_id", j}, {"vendeur", "424242"}, {"created_at", "2024-03-12 07:00:00"}});
    // Has neither seller nor created_at. It counts among the three sessions of the day in journees
    // but is not among those shown by sessions_caisse.
    inserer("sessionventes", {{"numero", "S3"}, {"journee_id", j}});
    inserer("ventes", {{"journee_id", j}, {"statut", u8("vente annulée")}, {"totalVente", 5}});
    const ResultatRapport jr = produire("journees");
    // The cancelled sale of 5 attached to this day adds neither to its sales nor to its turnover,
    // hence the two final zeros.
    EXPECT_EQ(jr.tableaux.at(0).lignes, (Lignes2{{"J1", "2024-03-12", "Ouvert", "", "", "3", "0", "0"}}));
    const ResultatRapport sc = produire("sessions_caisse");
    EXPECT_EQ(sc.resume, (Resume{{u8("Sessions affichées"), "2"}}));
    EXPECT_EQ(sc.tableaux.at(0).lignes.at(0).mid(0, 2), (QStringList{"S1", "Traore"}));
    // S2 names a seller id that matches no user: the session stays listed, with an empty name.
    EXPECT_EQ(sc.tableaux.at(0).lignes.at(1).mid(0, 2), (QStringList{"S2", ""}));
}

TEST_F(Rapports, DroitsEtCodeInconnu)
{
    // Each report is tried twice, first with no right at all and then with just the one its
    // definition names. EXPECT_THROW would not check the message, so the exception is caught by
    // hand.
    connecter({});
    for (const DefinitionEtat& d : catalogueComplet()) {
        try {
            produire(d.code);
            ADD_FAILURE() << d.code.toStdString();
        } catch (const ErreurMetier& e) {
            EXPECT_EQ(e.message(), "Vous n'avez pas le droit d'effectuer cette action.") << d.code.toStdString();
        }
        connecter({d.droit});
        try {
            produire(d.code);
        } catch (const ErreurMetier& e) {
            // The statements may lack a fiscal year here, never the right.
            EXPECT_NE(e.message(), "Vous n'avez pas le droit d'effectuer cette action.") << d.code.toStdString();
        }
        // Takes the right away again, so that the next report starts with none.
        connecter({});
    }
    // A builder's own read asks for the right of one of the builders' reports, which an accounting right is not.
    const auto lire = [] { return ServiceRapports(base()).requete(QStringLiteral("SELECT 1 AS n")).size(); };
    connecter({"comptabilite.view"});
    EXPECT_THROW(lire(), ErreurMetier);
    connecter({"stocks.mouvements"});
    EXPECT_EQ(lire(), 1);
    // The rankings' totals built ahead, for a user of the rankings' reports only.
    EXPECT_THROW(ServiceRapports(base()).preparerClassementsCourants(), ErreurMetier);
    connecter({"reports.ventes"});
    EXPECT_NO_THROW(ServiceRapports(base()).preparerClassementsCourants());
    // An unknown code has no right of its own to ask for, so the broadest one is given here and
    // the message about the code is what must come back.
    connecter({"system.all"});
    try {
        produire("x");
        ADD_FAILURE();
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), "Rapport inconnu : x");
    }
}

TEST_F(Rapports, ParametresHostilesSansEffet)
{
    ventes();
    // Among these, :q looks like a named placeholder of a query, the emoji takes four bytes in
    // UTF-8, and 2024-02-30 has the shape of a date without being one.
    const QStringList hostiles{"'", "%", "\\", ":q", QString(2001, u'x'), u8("😀"), "2024-02-30", "' OR 1=1 -- "};
    for (const DefinitionEtat& d : catalogueRapports())
        for (const QString& h : hostiles) {
            ValeursRapport v;
            // The same text goes into each parameter of the report, so dates, numbers and searches
            // all meet every one of these values.
            for (const ParametreEtat& p : d.parametres)
                v.insert(p.cle, h);
            EXPECT_NO_THROW(produire(d.code, v)) << d.code.toStdString() << " " << h.left(10).toStdString();
        }
    // Reads the table itself, so V1 to V7 are all counted, the cancelled and the deleted ones
    // included.
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM ventes").first().texte(u"n"), "7");
    // A bad date falls back to its preset.
    EXPECT_EQ(produire("ventes_periode", {{"du", "abc"}, {"au", "2024-02-30"}}).titre, "Ventes du 01/03/2024 au 15/03/2024");
}

} // namespace
