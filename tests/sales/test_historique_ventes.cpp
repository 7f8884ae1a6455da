/*
 * Runs GoogleTest cases against a real database to check that cancelling a sale or a payment gives
 * back exactly what it took: stock, lots, loyalty points, till cash and accounting entries. The
 * first fixture writes sales, sessions and payments straight into the tables, while the second
 * sells through the till and sales desk services, so that its stock movements are genuine. The
 * tests call the services, then read the tables back with SQL and compare text or amounts. Races
 * are run by handing a lambda to several workers, where an empty result means success and a text
 * is the refusal received.
 */
#include "accounting/services/service_comptes_comptables.h"
#include "accounting/services/service_validation_vente.h"
#include "core/donnees/outils_service.h"
#include "sales/services/service_historique_ventes.h"
#include "sales/services/service_ventes_directes.h"
#include "treasury/services/service_paiements.h"
#include "till/journees/services/service_brouillard_caisse.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"

#include "sales/outils_test_ventes.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

// GoogleTest builds a new fixture object for each test, so the service member is bound to base()
// at construction, before SetUp runs. Rows made by the helpers are inserted directly, which means
// that no stock movement or accounting entry exists for them unless a test adds it.
class HistoriqueVentesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // The tables are emptied before a test rather than after it, so totals such as 45 or 46
        // count what the test itself inserted, even if an earlier test stopped halfway.
        vider(base());
    }
    ServiceHistoriqueVentes service{base()};

    // Inserts a validated sale of seller 7 with a fixed total and validation date, and returns its
    // id. The number is 'N' followed by the ticket, so ticket T1 gives NT1 in the messages. An
    // empty type is stored as NULL, not as an empty text. No session is set, so cancelling such a
    // sale asks for no open till.
    qint64 venteValidee(const QString& ticket = QStringLiteral("T1"), const QString& type = QString(),
                        std::optional<qint64> client = std::nullopt)
    {
        return inserer(base(),
                       "INSERT INTO ventes (numvente, numTicket, statut, typeVente, client_id, user_id, totalVente, dateValidation, "
                       "created_at) VALUES (CONCAT('N', :t), :t, 'valide', :ty, :c, 7, 1000, '2026-03-05 10:00:00', NOW())",
                       {{"t", ticket}, {"ty", type.isEmpty() ? QVariant() : QVariant(type)},
                        {"c", client ? QVariant(*client) : QVariant()}});
    }
    // Adds a line priced 100 in total whatever the quantity, because these tests look at
    // quantities and not at amounts. A null product makes a discount line. The coefficient is the
    // number of stock units in one sold unit; it can be left NULL.
    qint64 ligne(qint64 vente, QVariant produit, double quantite, QVariant coefficient = {})
    {
        return inserer(base(),
                       "INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, prixUnitaire, totalGeneral, "
                       "coefficient_conversion_applique) VALUES (:v, :p, :q, 100, 100, :c)",
                       {{"v", vente}, {"p", produit}, {"q", quantite}, {"c", coefficient}});
    }
    // Returns the column as text with its three decimals, hence comparisons with "24.000" rather
    // than with a number.
    QString stock(qint64 p) { return valeur(base(), "SELECT quantitestock FROM produits WHERE id = :p", {{"p", p}}); }
};

TEST_F(HistoriqueVentesTest, ListePagineeEtRecherche)
{
    // The tickets run from A00 to A44. Pages are counted from zero and hold twenty sales, so page
    // 2 starts after forty of them and shows the last five, while the total still says 45.
    for (int i = 0; i < 45; ++i)
        venteValidee(QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0')));
    const qint64 annulee = venteValidee("ZZ");
    // Only the status is changed here, by SQL, so this sale is listed as cancelled without any
    // restitution having run.
    base().executer("UPDATE ventes SET statut = 'vente annulée' WHERE id = :v", {{"v", annulee}});
    base().executer("INSERT INTO ventes (numTicket, statut, created_at) VALUES ('A99', 'encours', NOW())");
    PageVentes p = service.listerVentes(false, 2, "A");
    EXPECT_EQ(p.total, 45);
    EXPECT_EQ(p.ventes.size(), 5);
    EXPECT_EQ(p.ventes.first().vendeur, "Kouassi");
    // The flag adds the cancelled sale to the 45 valid ones. The sale in progress stays out in
    // both modes, although its ticket A99 matches the search for "A".
    EXPECT_EQ(service.listerVentes(true, 0, "").total, 46);
    // A search text is also looked for in the validation date: the 45 valid sales were validated
    // on 2026-03-05. The cancelled one has the same date but is left out by the flag.
    EXPECT_EQ(service.listerVentes(false, 0, "2026-03").total, 45);
    // "_" and "%" typed are searched for themselves, never as wildcards (A01, A11, … would match "A_1").
    EXPECT_EQ(service.listerVentes(false, 0, "A_1").total, 0);
    EXPECT_EQ(service.listerVentes(false, 0, "%").total, 0);
    connecterAvec({"clients.view"});
    EXPECT_EQ(refus([&] { service.listerVentes(false, 0, ""); }), refusDroit);
    connecterAvec({"reports.ventes"});
    // This sale is already cancelled, yet the answer is the missing right. The right must
    // therefore be checked before the state of the sale, and a user without it learns nothing
    // about the sale.
    EXPECT_EQ(refus([&] { service.annulerVente(annulee); }), refusDroit);
}

// Sales as the tills number them: "DDMMYYYY/id", "R" first at the restaurant, one ticket dated the day after
// its validation (a sale validated at midnight); each text finds what the plain condition over every sale finds.
TEST_F(HistoriqueVentesTest, RechercheTrouveCeQueTrouveLeTexteContenuPartout)
{
    // One sale to insert. The ticket is built from the prefix, the validation date moved by
    // joursTicket days, a slash and the id, so the ticket date and the validation date can differ.
    struct Vente {
        qint64 id;
        const char* validation;
        const char* prefixe;
        int joursTicket;
        const char* statut;
    };
    // The ids are chosen to look like pieces of dates: 2026 is also a year, 19122 starts like 19
    // December, and 31122025 is a whole date. A search that reads digits as a date must still find
    // them as ids. Sale 12, validated on 2026-12-19 and moved by one day, gets the ticket
    // R20122026/12.
    for (const Vente& v : {Vente{5, "2026-12-19 10:11:12", "", 0, "valide"}, Vente{12, "2026-12-19 23:59:59", "R", 1, "valide"},
                           Vente{123, "2026-03-05 08:30:00", "", 0, "valide"}, Vente{1234, "2026-12-19 12:34:56", "", 0, "vente annulée"},
                           Vente{2026, "2025-12-31 09:00:00", "R", 0, "valide"}, Vente{12345, "2025-01-12 19:12:20", "", 0, "valide"},
                           Vente{19122, "2026-12-19 07:00:00", "", 0, "valide"}, Vente{21234, "2026-06-01 12:00:00", "", 0, "encours"},
                           Vente{31122025, "2025-12-31 18:00:00", "", 0, "valide"}, Vente{120000, "2026-01-20 20:26:00", "R", 0, "valide"}})
        inserer(base(),
                "INSERT INTO ventes (id, numvente, numTicket, statut, user_id, totalVente, dateValidation, created_at) VALUES (:id, "
                "CONCAT('N', :id), CONCAT(:r, DATE_FORMAT(:d + INTERVAL :j DAY, '%d%m%Y'), '/', :id), :s, 7, 1000, :d, :d)",
                {{"id", v.id}, {"d", QString::fromLatin1(v.validation)}, {"r", QString::fromLatin1(v.prefixe)}, {"j", v.joursTicket},
                 {"s", QString::fromLatin1(v.statut)}});
    // Sale 2026 is marked deleted, so the search "2026" must find the others through their dates
    // or tickets but not this one through its id.
    base().executer("UPDATE ventes SET deleted_at = NOW() WHERE id = 2026");
    // The reference result: a plain LIKE on ticket, validation date and id over the sales. Without
    // the cancelled ones, :a is bound to 'valide' a second time, which reduces the IN list to one
    // status. The sort must stay the same as the service's, because the ids are compared in order.
    const auto recompte = [&](bool annulees, const QString& t) {
        QStringList ids;
        for (const Ligne& l : base().requete(QStringLiteral("SELECT id FROM ventes v WHERE v.deleted_at IS NULL AND v.statut IN ('valide', :a) AND "
                                                            "(v.numTicket LIKE :q OR v.dateValidation LIKE :q OR v.id LIKE :q) "
                                                            "ORDER BY v.created_at DESC, v.id DESC"),
                                             {{"a", annulees ? QStringLiteral("vente annulée") : QStringLiteral("valide")}, {"q", motifContient(t)}}))
            ids << l.texte(u"id");
        return ids;
    };
    // Covers whole tickets, pieces around the slash, date fragments in both notations, bare
    // digits, wildcards and texts that match nothing. For example "19122026/12" is not the ticket
    // of sale 12, which is dated the 20th, but it is contained in 19122026/1234. That sale is
    // cancelled, so the text finds it with the flag set and nothing without it.
    for (const char* texte : {"19122026/12", "R19122026/12", "r20122026/12", "20122026/", "19122026", "122026", "1912", "2026/",
                              "/12", "/1", "/0", "1234", "12345", "2026", "123", "0", "1", "12", "00", "2026-12-19", "2026-12",
                              "12-19", "-12-", "2025-12-31 18", "2026-12-19 12:34:56", "12:34", "19/12/2026", "R", "T-introuvable",
                              "A_1", "%", "_", "/"})
        for (const bool annulees : {false, true}) {
            const QString t = QString::fromLatin1(texte);
            // The service gets the text with a blank on both sides, while recompte gets it bare:
            // they agree only if the service ignores the outer blanks. Ten sales fit in a page of
            // twenty, so page 0 can be compared with the full list. With more than twenty sales
            // here, the comparison of ids would fail.
            const PageVentes p = service.listerVentes(annulees, 0, QStringLiteral(" ") + t + QStringLiteral(" "));
            QStringList ids;
            for (const VenteHistorique& v : p.ventes)
                ids << QString::number(v.id);
            const QStringList attendus = recompte(annulees, t);
            EXPECT_EQ(p.total, attendus.size()) << texte << (annulees ? " avec les annulées" : "");
            EXPECT_EQ(ids, attendus) << texte << (annulees ? " avec les annulées" : "");
        }
    // A ticket of another shape is still found from its start.
    venteValidee(QStringLiteral("ANCIEN-7"));
    // The ticket has neither date nor slash, and the search is typed in lower case, so the match
    // must not depend on the case of the letters either.
    EXPECT_EQ(service.listerVentes(false, 0, "ancien-").total, 1);
}

// Cancels one sale whose lines cover the cases of restitution: a coefficient of 12, a coefficient
// of 0, no product, and a product taken from a lot with an expiry date. The stocks set up here are
// those after the sale, since the lines are inserted without taking anything.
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
    // The lot received 10 and has 9 left, while the consumption below says the sale took 3. Giving
    // all 3 back would make 12, more than was delivered, so this case tests the ceiling.
    const qint64 lot = inserer(base(), "INSERT INTO achats (produit_id, quantiteLivree, quantiteReste, datePeremption, statut) "
                                       "VALUES (:p, 10, 9, '2027-01-01', 'valide')",
                               {{"p", lotProduit}});
    base().executer("INSERT INTO consommations_lots_peremption (achat_id, produit_id, vente_id, vente_detail_id, quantite, type) "
                    "VALUES (:a, :p, :v, :l, 3, 'consommation')",
                    {{"a", lot}, {"p", lotProduit}, {"v", v}, {"l", l3}});
    // The sale earned 10 points, but the customer's balance is only 7, as if some had been spent
    // since. Taking back the full gain would make the balance negative.
    base().executer("INSERT INTO mouvements_points_fidelite (client_id, vente_id, points, points_avant, points_apres, type) "
                    "VALUES (:c, :v, 10, 0, 10, 'gain')",
                    {{"c", client}, {"v", v}});

    const ResultatAnnulationVente r = service.annulerVente(v);
    EXPECT_EQ(r.message, "Vente NT1 annulée, stock restitué.");
    // The carton line gives back 2 × 12 = 24 units onto a stock of 0.
    EXPECT_EQ(stock(carton), "24.000");
    // A coefficient of 0 counts as 1 here: 5 + 3 = 8. Multiplying by it as it stands would give
    // nothing back.
    EXPECT_EQ(stock(unite), "8.000");
    EXPECT_EQ(stock(lotProduit), "12.000");
    // The lot stops at its delivered quantity of 10, although the product's own stock received the
    // whole 3 (9 + 3 = 12).
    EXPECT_EQ(valeur(base(), "SELECT quantiteReste FROM achats WHERE id = :a", {{"a", lot}}), "10.000");
    // The balance ends at zero, and the movement read next records the 7 points really taken back,
    // not the 10 earned, so that before, change and after still add up.
    EXPECT_EQ(valeur(base(), "SELECT points_fidelite FROM clients WHERE id = :c", {{"c", client}}), "0.00");
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(points, '|', points_avant, '|', points_apres) FROM mouvements_points_fidelite "
                             "WHERE type = 'reprise_annulation'"),
              "-7|7|0");
    // A line without a product has no stock to return, so it must not be marked as restocked.
    EXPECT_EQ(valeur(base(), "SELECT stock_restitue FROM ventedetails WHERE id = :l", {{"l", remise}}), "0");
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(statut, '|', dateAnnulation IS NOT NULL) FROM ventes WHERE id = :v", {{"v", v}}),
              "vente annulée|1");
    EXPECT_EQ(valeur(base(), "SELECT reference FROM mouvements WHERE produit_id = :p", {{"p", carton}}),
              "Annulation du Simple : Eau (Vente #NT1)");
    // Lines come back in the order of their insertion, so index 2 is the line without a product;
    // it has no product name to show and is listed as a discount.
    EXPECT_EQ(service.listerLignesVente(v)[2].nom, "Remise");
    EXPECT_TRUE(service.listerLignesVente(v)[0].stockRestitue);
    // The three refusals are distinct: already cancelled, unknown id, and a valid sale without any
    // line. The last one is why the tests that insert sales by SQL also give them a line.
    EXPECT_EQ(refus([&] { service.annulerVente(v); }), "Cette vente est déjà annulée.");
    EXPECT_EQ(refus([&] { service.annulerVente(99999); }), "Vente non trouvée.");
    const qint64 vide = venteValidee("T2");
    EXPECT_EQ(refus([&] { service.annulerVente(vide); }), "Aucun détail trouvé pour cette vente.");
}

// Separates three sources for what a cancellation gives back: the shop's stock switch for an
// ordinary sale, the type 'directe' which overrides that switch, and the recorded movements for a
// dish. The stocks are carried from one sale to the next, so the order of the blocks matters.
TEST_F(HistoriqueVentesTest, SwitchCoupePlatsEtVenteDirecte)
{
    base().executer("UPDATE magasins SET gestionStock = 0");
    const qint64 simple = produit(base(), "Pain", 200, 169, 4);
    const qint64 composant = produit(base(), "Farine", 100, 85, 10);
    const qint64 plat = produit(base(), "Garba", 1500, 1271, 2);
    // The type is stored with a trailing blank and the product must still be treated as a dish, as
    // the movement checked below shows.
    base().executer("UPDATE produits SET type_produit = 'Plat ' WHERE id = :p", {{"p", plat}});
    base().executer("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :c, 0.5)", {{"p", plat}, {"c", composant}});
    const qint64 v = venteValidee("T1");
    ligne(v, simple, 1);
    ligne(v, plat, 2);
    service.annulerVente(v);
    // With the switch off the sale took nothing, so nothing may come back: the bread stays at 4
    // and the flour at 10.
    EXPECT_EQ(stock(simple), "4.000");
    EXPECT_EQ(stock(composant), "10.000");
    // The query reads the whole movements table, so it also proves that the simple product left no
    // movement. The dish leaves one, with the same quantity before and after.
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(CONCAT(typeMouvement, ':', quantiteAvant, '>', quantiteApres)) FROM mouvements"),
              "Annulation Vente - Plat:2.000>2.000");

    // A direct sale took its stock whatever the switch: it comes back whatever the switch.
    const qint64 d = venteValidee("T2", "directe");
    // The stock stands at 4 after the first cancellation, which changed nothing, so these 3 units
    // bring it to 7 although the switch is still off.
    ligne(d, simple, 3);
    service.annulerVente(d);
    EXPECT_EQ(stock(simple), "7.000");

    // A dish gives back what its sale's movements say left, here 0.5 of the 1 its line asks for.
    base().executer("UPDATE magasins SET gestionStock = 1");
    const qint64 w = venteValidee("T3");
    ligne(w, plat, 2);
    // The movement is tied to the sale by its ticket, T3. It says that 1 was asked for but that
    // the stock went from 0.5 to 0, so what left is the difference, 0.5. Giving back quantiteMouv,
    // or the recipe's 2 × 0.5 = 1, would create half a unit.
    base().executer("INSERT INTO mouvements (typeMouvement, produit_id, identifiantObjet, quantiteAvant, quantiteMouv, "
                    "quantiteApres, created_at) VALUES ('vente_composant', :c, 'T3', 0.5, 1, 0, NOW())",
                    {{"c", composant}});
    service.annulerVente(w);
    EXPECT_EQ(stock(composant), "10.500");
    // The dish's own stock does not move: what comes back goes to its component.
    EXPECT_EQ(stock(plat), "2.000");
}

// Two workers cancel the same sale at the same moment; one must win and the other be told that the
// sale is already cancelled.
TEST_F(HistoriqueVentesTest, DeuxAnnulationsDUneVente)
{
    const qint64 p = produit(base(), "Thé", 100, 85, 5);
    const qint64 v = venteValidee("T1");
    ligne(v, p, 2);
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceHistoriqueVentes(b).annulerVente(v);
        return QString();
    });
    // Either worker may win, so the answers are sorted before the comparison; the empty text of
    // the winner comes first.
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Cette vente est déjà annulée."}));
    // The line of 2 is given back once, 5 + 2 = 7. A status read without protection against the
    // other worker could lead to 9.
    EXPECT_EQ(stock(p), "7.000");
}

// Two workers validate a direct sale each, for 2 units of a product that has 3. One sale fits, and
// the other must see the stock that the first has left.
TEST_F(HistoriqueVentesTest, VenteDirecteEtVenteCaisseSeDisputentLeStock)
{
    // A direct validation and a history-side restock both lock the product: the stock stays exact.
    const qint64 p = produit(base(), "Riz", 1000, 847, 3, 500);
    ServiceVentesDirectes directes(base());
    const qint64 a = directes.creerVenteDirecte({}, {}, {}, "2026-03-05");
    const qint64 b = directes.creerVenteDirecte({}, {}, {}, "2026-03-05");
    // Two calls per sale bring the quantity asked for to 2, as the refusal below states.
    for (int i = 0; i < 2; ++i) {
        directes.ajouterProduit(a, p);
        directes.ajouterProduit(b, p);
    }
    // One sale each, counted afresh on every run of the test.
    std::atomic<int> n{0};
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
        // The counter gives sale a to the worker that arrives first and b to the other. It has to
        // be atomic, since the two workers run the lambda at the same time and could otherwise
        // validate the same sale.
        ServiceVentesDirectes(bd).validerVenteDirecte(n++ == 0 ? a : b, true, "Credit", {}, 0);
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
    // Another seller's session; the canceller's own pays back what is cancelled once it is closed.
    inserer(base(), "INSERT INTO sessionventes (vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, montantTrouveCaisse, "
                    "created_at) VALUES ('7', 7, 'Ouvert', 'confirmer', 'caisse', 0, NOW())");
    // The outcome depends on how the workers interleave, so the race is run three times, with a
    // new session each time.
    for (int tour = 0; tour < 3; ++tour) {
        const qint64 s = inserer(base(), "INSERT INTO sessionventes (vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, "
                                         "montantTrouveCaisse, created_at) VALUES ('8', 8, 'Ouvert', 'confirmer', 'caisse', 0, NOW())");
        // seq_1_to_3000 is a table of MariaDB's sequence engine, so one statement creates 3000
        // sales of 10, that is 30000 in cash. The session opens with 0 in its drawer, which makes
        // the expected cash equal to the turnover.
        base().executer("INSERT INTO ventes (numvente, statut, user_id, session_id, type_caisse, totalVente, modePaiement, espece, "
                        "monnaie, created_at) SELECT CONCAT('S', :s, '-', seq), 'valide', 7, :s, 'caisse', 10, 'Espece', 10, 0, NOW() "
                        "FROM seq_1_to_3000",
                        {{"s", s}});
        // A sale without lines cannot be cancelled, so each one gets a line here.
        base().executer("INSERT INTO ventedetails (vente_id, quantiteVendue, prixUnitaire, totalGeneral) SELECT id, 1, 10, 10 FROM "
                        "ventes WHERE session_id = :s",
                        {{"s", s}});
        // A cluster's nodes hand out ids in steps of their number: the sales' ids as they are.
        QList<qint64> ids;
        // 280 sales are enough for seven workers cancelling 40 each.
        for (const Ligne& l : base().requete("SELECT id FROM ventes WHERE session_id = :s ORDER BY id LIMIT 280", {{"s", s}}))
            ids << lireEntier(l.valeur(u"id"));
        // Worker 0 closes the session and declares 30000. Worker i cancels the slice that starts
        // at (i - 1) × 40: worker 1 takes 0 to 39 and worker 7 takes 240 to 279. The slices do not
        // overlap, so no cancellation can fail because another worker was faster.
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            if (i == 0) {
                ServiceJournees j(b);
                ServiceSessionsCaisse(b, j).fermerSession(s, 30000);
                return;
            }
            ServiceHistoriqueVentes h(b);
            for (int k = 0; k < 40; ++k)
                h.annulerVente(ids.at((i - 1) * 40 + k));
        });
        // QStringList(8) holds eight empty texts: neither the closing nor a cancellation may be
        // refused, whichever comes first.
        EXPECT_EQ(r, QStringList(8)) << r.join(u'\n').toStdString();
        // If 100 sales were cancelled before the closing, the turnover is 29000 and the gap 1000.
        // The split varies from run to run but the sum must be 30000; another sum means that the
        // two figures were read from different states of the sales.
        EXPECT_EQ(valeur(base(), "SELECT CONCAT(statut, ' ', chiffreAffaire + ecart) FROM sessionventes WHERE id = :s", {{"s", s}}),
                  "Fermer 30000.00")
            << "tour " << tour;
        EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM ventes WHERE session_id = :s AND statut = 'vente annulée'", {{"s", s}}), "280");
    }
}

// A cash sale of a closed session cancelled later is paid back from the canceller's open till session: the closed
// session keeps its closing's figures, the open one expects the refund less, and 530000 is the sessions' cash. With no
// open session, the history and the desk refuse; a refund racing the paying session's closing is counted by it or refused.
TEST_F(HistoriqueVentesTest, RemboursementDUneVenteDeSessionFermee)
{
    connecterAvec(droitsVentes + QStringList{"session.close", "comptabilite.config", "caisse.brouillard.view"});
    caisse_test::ouvrirSeulExerciceCourant(base());
    // The cash account is set to the number that caisse530 sums, so that the accounts can be
    // compared with the drawers.
    base().executer("UPDATE configurations_comptables SET valeur = '530000' WHERE cle = 'compte_caisse'");
    ServiceJournees journees(base());
    ServiceSessionsCaisse sessions(base(), journees);
    ServiceBrouillardCaisse brouillard(base());
    // Opens a session of user 7 directly in the table; the amount given is the float that its
    // expected cash starts from.
    const auto session = [&](double fond) {
        return inserer(base(), "INSERT INTO sessionventes (vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, "
                               "montantTrouveCaisse, created_at) VALUES ('7', 7, 'Ouvert', 'confirmer', 'caisse', :f, NOW())",
                       {{"f", fond}});
    };
    // Posted as the till posts it: 530000 debited by the cash taken.
    const auto vente = [&](qint64 s, const QString& type = QString()) {
        // The customer hands over 2000 and gets 820 back, so 1180 stays in the drawer, made of
        // 1000 before tax and 180 of VAT.
        const qint64 v = inserer(base(), "INSERT INTO ventes (numvente, numTicket, statut, typeVente, user_id, session_id, type_caisse, "
                                         "modePaiement, totalVente, montantHT, tva, espece, monnaie, dateValidation, commentaire, "
                                         "created_at) VALUES ('', 'T', 'valide', :ty, 7, :s, 'caisse', 'Espece', 1180, 1000, 180, "
                                         "2000, 820, NOW(), '[COMPTA_ERREUR] x', NOW())",
                                 {{"s", s}, {"ty", type.isEmpty() ? QVariant() : QVariant(type)}});
        // The number and ticket are derived from the id, which is known only after the insertion,
        // so that several sales do not share the same ones.
        base().executer("UPDATE ventes SET numvente = CONCAT('VC', id), numTicket = CONCAT('T', id) WHERE id = :v", {{"v", v}});
        ligne(v, QVariant(), 1);
        ServiceComptesComptables(base()).recomptabiliserVente(v);
        return v;
    };
    // Debits less credits on the cash account over all entries, with 0 when there are none, since
    // SUM over no row is NULL.
    const auto caisse530 = [&] {
        return decimal(base(), "SELECT COALESCE(SUM(IF(e.sens = 'debit', e.montant, -e.montant)), 0) FROM ecritures_comptables e "
                               "JOIN plans_comptables c ON c.id = e.plan_comptable_id WHERE c.numero_compte = '530000'");
    };
    const QString refusSansSession = "Ouvrez une session de caisse pour rembourser cette vente : sa session est fermée.";

    const qint64 fermee = session(10000);
    const qint64 v1 = vente(fermee), v2 = vente(fermee), v3 = vente(fermee, "directe");
    // Three sales of 1180 on a float of 10000 make 13540. ASSERT is used because the rest of the
    // test relies on a session closed without a gap.
    ASSERT_DOUBLE_EQ(sessions.fermerSession(fermee, 13540).rapport->ecart, 0);
    // No open session: nothing pays the refund back, from the history or the desk.
    EXPECT_EQ(refus([&] { service.annulerVente(v1); }), refusSansSession);
    EXPECT_EQ(refus([&] { ServiceVentesDirectes(base()).annulerVenteDirecte(v3); }), refusSansSession);
    // The three sales are still valid and linked to no paying session, so the refusals must leave
    // nothing half done.
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(statut) FROM ventes WHERE session_remboursement_id IS NULL"), "valide,valide,valide");

    const qint64 ouverte = session(5000);
    vente(ouverte);
    // Sale v1 is cancelled from the history and v3 from the sales desk. Both must choose the same
    // open session, which is why the sums below count two refunds.
    service.annulerVente(v1);
    ServiceVentesDirectes(base()).annulerVenteDirecte(v3);
    const SyntheseCaisseSession f = brouillard.syntheseSession(fermee), o = brouillard.syntheseSession(ouverte);
    // The closed session still expects 13540, as if its sales had not been cancelled. The refunds
    // weigh on the open session instead: 5000 + 1180 - 2360 = 3820.
    EXPECT_DOUBLE_EQ(f.soldeTheorique, 13540);
    EXPECT_EQ(f.ecart, 0);
    EXPECT_DOUBLE_EQ(o.soldeTheorique, 5000 + 1180 - 2 * 1180);
    EXPECT_DOUBLE_EQ(o.remboursements, 2 * 1180);
    EXPECT_DOUBLE_EQ(o.fondOuverture + o.encaissementsEspeces - o.decaissementsEspeces, o.soldeTheorique);
    // Without their floats the sessions hold 3540 and -1180, together 2360. The accounts must say
    // the same: four sales posted for 4720, less two reversed for 2360.
    EXPECT_DOUBLE_EQ(caisse530(), (f.soldeTheorique - 10000) + (o.soldeTheorique - 5000));
    const ResultatFermetureSession c = sessions.fermerSession(ouverte, 3820);
    EXPECT_DOUBLE_EQ(c.rapport->especesAttendues, 3820);
    EXPECT_DOUBLE_EQ(c.rapport->remboursements, 2 * 1180);
    EXPECT_DOUBLE_EQ(c.rapport->ecart, 0);

    // The refund against the closing of the session that pays it.
    for (int tour = 0; tour < 10; ++tour) {
        // The earlier sessions are closed, so this one is the only session able to pay. Its
        // closing declares 6180, its float and one sale, which is right only if no refund has left
        // the drawer.
        const qint64 payeuse = session(5000);
        vente(payeuse);
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0) {
                ServiceJournees j(b);
                ServiceSessionsCaisse(b, j).fermerSession(payeuse, 6180);
            } else {
                ServiceHistoriqueVentes(b).annulerVente(v2);
            }
        });
        // The closing must succeed in both orders; the cancellation alone may be refused.
        EXPECT_EQ(r.first(), QString());
        const bool rembourse = r.at(1).isEmpty();
        if (!rembourse) {
            EXPECT_EQ(r.at(1), refusSansSession);
        }
        // If the refund came first, the expected cash is 5000 against 6180 counted, hence a gap of
        // 1180 and the sale linked to this session. If the closing came first, the gap is 0 and
        // the sale has no paying session. A refund linked to the session but with a gap of 0 would
        // be money that the closing missed.
        EXPECT_EQ(valeur(base(), "SELECT CONCAT(CAST(ecart AS SIGNED), '|', (SELECT COALESCE(session_remboursement_id, 0) FROM ventes "
                                 "WHERE id = :v)) FROM sessionventes WHERE id = :s", {{"v", v2}, {"s", payeuse}}),
                  rembourse ? QStringLiteral("1180|%1").arg(payeuse) : QStringLiteral("0|0"))
            << "tour " << tour;
        // The sale can be cancelled only once, so the rounds end as soon as it has been. After a
        // refusal it is still valid and serves in the next round.
        if (rembourse)
            break;
    }
}

// What closed sessions took in and is cancelled later goes back through the canceller's open session of the right
// till type: a cash sale, a customer's cash payment (paid back) and a supplier's cash payment (taken back). The paying
// session's cash book lists each refund and ends on its expected cash, the journal and the period count them, and the
// closed session's lists still add up to what its closing stored, the later cancellations marked.
TEST_F(HistoriqueVentesTest, AnnulationsApresLaClotureDesSessions)
{
    connecterAvec(droitsVentes + QStringList{"session.close", "restaurants.caisse", "caisse.brouillard.view", "ventes.encaisser_credit",
                                             "tresorerie.payer_dettes"});
    // The searches below cover the whole day and expect exact counts, so payments already present
    // would falsify them.
    for (const char* t : {"paiements_clients", "paiements_fournisseurs", "versements"})
        base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    ServiceJournees journees(base());
    ServiceSessionsCaisse sessions(base(), journees);
    ServiceBrouillardCaisse brouillard(base());
    ServicePaiements paiements(base());
    // The session number is derived from the id; the last check of the test uses it to name the
    // session that paid.
    const auto session = [&](double fond, const QString& type) {
        const qint64 s = inserer(base(), "INSERT INTO sessionventes (vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, "
                                         "montantTrouveCaisse, created_at) VALUES ('7', 7, 'Ouvert', 'confirmer', :t, :f, NOW())",
                                 {{"f", fond}, {"t", type}});
        base().executer("UPDATE sessionventes SET numero = CONCAT('SES', id) WHERE id = :s", {{"s", s}});
        return s;
    };
    // A cash amount of 0 stands for a sale not paid in cash, and IF then keeps the change at 0
    // instead of -1180. With 2000 in cash the change is 820.
    const auto vente = [&](qint64 s, const QString& type, const QString& mode, double espece) {
        const qint64 v = inserer(base(), "INSERT INTO ventes (numvente, numTicket, statut, user_id, session_id, type_caisse, modePaiement, "
                                         "totalVente, montantHT, tva, espece, monnaie, dateValidation, created_at) VALUES ('', 'T', "
                                         "'valide', 7, :s, :t, :m, 1180, 1000, 180, :e, IF(:e > 0, :e - 1180, 0), NOW(), NOW())",
                                 {{"s", s}, {"t", type}, {"m", mode}, {"e", espece}});
        base().executer("UPDATE ventes SET numvente = CONCAT('VC', id), numTicket = CONCAT('T', id) WHERE id = :v", {{"v", v}});
        ligne(v, QVariant(), 1);
        return v;
    };
    // The table name is put into the text because a name cannot be bound as a parameter; the two
    // payment tables share these columns. The code is built from the amount, so 1000 gives P1000,
    // the reference looked for at the end.
    const auto paiement = [&](const QString& table, qint64 s, double montant) {
        return inserer(base(), QStringLiteral("INSERT INTO %1 (code, mode_paiement, montant, date_paiement, session_id, statut, user_id, "
                                              "created_at, updated_at) VALUES (CONCAT('P', :m), 'espece', :m, NOW(), :s, 'valide', 7, "
                                              "NOW(), NOW())").arg(table),
                       {{"m", montant}, {"s", s}});
    };
    // The running balance after the last movement, or 0 when the list is empty, because last()
    // must not be called on an empty list.
    const auto fin = [](const QList<MouvementCaisse>& m) { return m.isEmpty() ? 0.0 : m.last().solde; };

    const qint64 boutique = session(10000, "caisse");
    const qint64 especes = vente(boutique, "caisse", "Espece", 2000), carte = vente(boutique, "caisse", "Electronique", 0);
    const qint64 client = paiement("paiements_clients", boutique, 1000), fournisseur = paiement("paiements_fournisseurs", boutique, 2500);
    // The drawer ends at 10000 + 1180 + 1000 - 2500 = 9680. The card sale is part of the turnover
    // but adds no cash.
    ASSERT_DOUBLE_EQ(sessions.fermerSession(boutique, 9680).rapport->ecart, 0);
    const qint64 resto = session(0, "resto");
    const qint64 plat = vente(resto, "resto", "Espece", 1180);
    ASSERT_DOUBLE_EQ(sessions.fermerSession(resto, 1180).rapport->ecart, 0);

    const QString boutiqueVente = "Ouvrez une session de caisse pour rembourser cette vente : sa session est fermée.";
    const QString boutiquePaiement = "Ouvrez une session de caisse pour annuler ce paiement en espèces : sa session est fermée.";
    const QString restoVente = "Ouvrez une session de caisse restaurant pour rembourser cette vente : sa session est fermée.";
    // Each action is kept as a function because it is tried several times: refused without a
    // session, then carried out once the right type of session is open. The order must match the
    // expected texts in attendus.
    const std::function<void()> sansSession[] = {[&] { service.annulerVente(especes); },
                                                 [&] { paiements.annulerPaiementClient(client); },
                                                 [&] { paiements.annulerPaiementFournisseur(fournisseur); },
                                                 [&] { service.annulerVente(plat); }};
    const QString attendus[] = {boutiqueVente, boutiquePaiement, boutiquePaiement, restoVente};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(refus(sansSession[i]), attendus[i]) << i;
    const qint64 payeuse = session(5000, "caisse");
    // The shop's session does not pay back the restaurant's sale.
    EXPECT_EQ(refus(sansSession[3]), restoVente);
    // The first three need a shop session, which is now open. The restaurant's sale waits for its
    // own type of session.
    for (int i = 0; i < 3; ++i)
        sansSession[i]();
    // The card sale took no cash, so its cancellation must add no movement to the paying session,
    // as the count of three below confirms.
    service.annulerVente(carte);
    const qint64 payeuseResto = session(3000, "resto");
    sansSession[3]();

    // The paying sessions: each refund a movement of theirs, the cash book ending on the expected cash.
    const SyntheseCaisseSession p = brouillard.syntheseSession(payeuse);
    // The sale and the customer's payment leave the drawer and the supplier's money comes back
    // into it: 5000 - 1180 - 1000 + 2500 = 5320.
    EXPECT_DOUBLE_EQ(p.soldeTheorique, 5000 - 1180 - 1000 + 2500);
    const QList<MouvementCaisse> mp = brouillard.mouvementsSession(payeuse);
    EXPECT_EQ(mp.size(), 3);
    for (const MouvementCaisse& m : mp)
        EXPECT_EQ(m.type, "remboursement");
    EXPECT_DOUBLE_EQ(fin(mp), p.soldeTheorique);
    EXPECT_DOUBLE_EQ(brouillard.syntheseSession(payeuseResto).soldeTheorique, 3000 - 1180);
    EXPECT_DOUBLE_EQ(fin(brouillard.mouvementsSession(payeuseResto)), 3000 - 1180);
    const QDate jour = QDate::currentDate();
    // Three refunds from the shop's session and one from the restaurant's, over all sessions of
    // the day.
    EXPECT_EQ(brouillard.rechercherOperations(jour, jour, {}, {}, {}, std::nullopt, QStringLiteral("remboursement"), std::nullopt).size(), 4);
    const IndicateursPeriode ip = brouillard.indicateursPeriode(jour, jour, std::nullopt);
    EXPECT_EQ(ip.remboursements, 4);
    // The supplier's 2500 came back into the drawer, so it counts among the four refunds but not
    // among the amounts paid out: 1180 + 1000 + 1180.
    EXPECT_DOUBLE_EQ(ip.totalDecaissements, 1180 + 1000 + 1180);
    const ResultatFermetureSession c = sessions.fermerSession(payeuse, 5320);
    // The report is optional; the test stops here if it is missing, because the next lines
    // dereference it.
    ASSERT_TRUE(c.rapport);
    EXPECT_DOUBLE_EQ(c.rapport->ecart, 0);
    EXPECT_DOUBLE_EQ(c.rapport->retoursFournisseurs, 2500);

    // The closed session as its closing counted it: modes and cash book add up to its stored figures.
    const SyntheseCaisseSession f = brouillard.syntheseSession(boutique);
    // Both sales are cancelled by now, yet the session keeps its 2 × 1180, since the cancellations
    // came after its closing.
    EXPECT_DOUBLE_EQ(f.chiffreAffaires, 2360);
    EXPECT_DOUBLE_EQ(f.ventesEspeces + f.ventesElectroniques + f.ventesCredit, 2360);
    double modes = 0;
    for (const RepartitionMode& m : brouillard.repartitionVentesSession(boutique))
        modes += m.montant;
    EXPECT_DOUBLE_EQ(modes, 2360);
    const QList<MouvementCaisse> mf = brouillard.mouvementsSession(boutique);
    // The cash book of the closed session still ends on the 9680 declared at its closing.
    EXPECT_DOUBLE_EQ(fin(mf), 9680);
    QStringList marques;
    // Reduces each movement to its reference and a mark: the number of the paying session, "-" for
    // a cancellation that paid no cash back, or nothing if it was not cancelled after the closing.
    // The card sale is the one expected with "-".
    for (const MouvementCaisse& m : mf)
        marques << QStringLiteral("%1:%2").arg(m.reference, m.annuleeApresCloture ? m.sessionRemboursement.value_or("-") : QString());
    // The order of the movements is not what is tested, so the marks are sorted before being
    // compared.
    marques.sort();
    const QString numero = QStringLiteral("SES%1").arg(payeuse);
    EXPECT_EQ(marques, (QStringList{"P1000:" + numero, "P2500:" + numero, QStringLiteral("VC%1:").arg(especes) + numero,
                                    QStringLiteral("VC%1:-").arg(carte)}));
}

// A closed session's cash payment cancelled while the session that pays it back closes: the closing counts the refund
// (a gap of its amount on a drawer counted at its float) or the cancellation is refused and the payment stays.
TEST_F(HistoriqueVentesTest, AnnulationDUnReglementContreLaFermetureDeLaSessionQuiRembourse)
{
    connecterAvec(droitsVentes + QStringList{"session.close", "ventes.encaisser_credit"});
    base().executer("DELETE FROM paiements_clients");
    // The status is a parameter because the test needs a session that is already closed as well as
    // open ones; each starts with a float of 5000.
    const auto session = [&](const QString& statut) {
        return inserer(base(), "INSERT INTO sessionventes (vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, "
                               "montantTrouveCaisse, created_at) VALUES ('7', 7, :st, 'confirmer', 'caisse', 5000, NOW())",
                       {{"st", statut}});
    };
    const qint64 fermee = session("Fermer");
    for (int tour = 0; tour < 10; ++tour) {
        // A new payment per round, with the round's number in its code. It belongs to the closed
        // session, so cancelling it needs cash from an open one.
        const qint64 reglement = inserer(base(), "INSERT INTO paiements_clients (code, mode_paiement, montant, date_paiement, session_id, "
                                                 "statut, user_id) VALUES (CONCAT('R', :t), 'espece', 1000, NOW(), :s, 'valide', 7)",
                                         {{"t", tour}, {"s", fermee}});
        const qint64 payeuse = session("Ouvert");
        // The closing declares 5000, the float alone. If the refund of 1000 gets in first, 4000 is
        // expected and the gap is 1000.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0) {
                ServiceJournees j(b);
                ServiceSessionsCaisse(b, j).fermerSession(payeuse, 5000);
            } else {
                ServicePaiements(b).annulerPaiementClient(reglement);
            }
        });
        EXPECT_EQ(r.first(), QString());
        const bool rembourse = r.at(1).isEmpty();
        if (!rembourse) {
            EXPECT_EQ(r.at(1), "Ouvrez une session de caisse pour annuler ce paiement en espèces : sa session est fermée.");
        }
        // CONCAT_WS skips NULL values, so COALESCE is needed to keep the four positions. When the
        // closing wins, the drawer saw no cash: the session ends as 'Pas de vente' without a gap,
        // and the payment stays valid with no paying session. Any mix of the two texts would mean
        // that the race split the operation.
        EXPECT_EQ(valeur(base(), "SELECT CONCAT_WS('|', s.statut, COALESCE(CAST(s.ecart AS SIGNED), '-'), p.statut, "
                                 "COALESCE(p.session_remboursement_id, 0)) FROM sessionventes s, paiements_clients p WHERE s.id = :s "
                                 "AND p.id = :p", {{"s", payeuse}, {"p", reglement}}),
                  rembourse ? QStringLiteral("Fermer|1000|annule|%1").arg(payeuse) : QStringLiteral("Pas de vente|-|valide|0"))
            << "tour " << tour;
        if (rembourse)
            break;
    }
}

// A session closes with its count, its gap and its ticket as soon as its drawer saw cash, sale or not; 'Pas de
// vente' is left to a session that saw none.
TEST_F(HistoriqueVentesTest, FermetureDUneSessionSansVente)
{
    connecterAvec(droitsVentes + QStringList{"session.close"});
    base().executer("DELETE FROM paiements_clients");
    ServiceJournees journees(base());
    ServiceSessionsCaisse sessions(base(), journees);
    // One case: an optional SQL statement that ties a movement to the session, and the state
    // expected after the closing.
    struct Cas {
        const char* nom;
        const char* mouvement; // on session :s, '' for none
        const char* attendu;   // statut|montantDeclare|ecart
    };
    // Each session has a float of 1000. A cash payment of 500 makes 1500 expected against 1400
    // declared, and a refund of 300 makes 700 expected against 600, so both gaps are -100. The
    // card payment leaves the drawer untouched and counts as no movement.
    const Cas cas[] = {
        {"rien", "", "Pas de vente|-|-"},
        {"règlement carte", "INSERT INTO paiements_clients (code, mode_paiement, montant, session_id, statut) VALUES ('C', 'carte', 500, :s, "
                            "'valide')", "Pas de vente|-|-"},
        {"règlement espèces", "INSERT INTO paiements_clients (code, mode_paiement, montant, session_id, statut) VALUES ('E', 'espece', 500, "
                              ":s, 'valide')", "Fermer|1400|-100"},
        {"remboursement", "INSERT INTO ventes (numvente, statut, user_id, type_caisse, modePaiement, totalVente, espece, monnaie, "
                          "session_remboursement_id) VALUES ('R', 'vente annulée', 7, 'caisse', 'Espece', 300, 300, 0, :s)", "Fermer|600|-100"},
    };
    for (const Cas& c : cas) {
        const qint64 s = inserer(base(), "INSERT INTO sessionventes (vendeur, user_id, statut, statutMontantTrouveCaisse, type_caisse, "
                                         "montantTrouveCaisse, created_at) VALUES ('7', 7, 'Ouvert', 'confirmer', 'caisse', 1000, NOW())");
        // An empty statement means that nothing happened in the session, so nothing is executed.
        if (*c.mouvement)
            base().executer(QString::fromUtf8(c.mouvement), {{"s", s}});
        // 1400 is declared for the cash payment and 600 for the others. In the two cases without
        // cash this amount must not be stored, hence the "-" expected in its place.
        const ResultatFermetureSession r = sessions.fermerSession(s, QString::fromUtf8(c.attendu).startsWith("Fermer|1400") ? 1400 : 600);
        EXPECT_EQ(valeur(base(), "SELECT CONCAT_WS('|', statut, COALESCE(CAST(montantDeclare AS SIGNED), '-'), COALESCE(CAST(ecart AS "
                                 "SIGNED), '-')) FROM sessionventes WHERE id = :s", {{"s", s}}),
                  c.attendu) << c.nom;
        // The two outcomes exclude each other: either the session is reported as having seen
        // nothing, or it comes with a closing report.
        EXPECT_EQ(r.sansVente, !r.rapport) << c.nom;
        EXPECT_EQ(r.rapport.has_value(), QString::fromUtf8(c.attendu).startsWith("Fermer")) << c.nom;
        base().executer("DELETE FROM paiements_clients");
    }
}

// A till sale whose posting failed, then cancelled from the history, is never
// booked: not offered again, refused when asked, and a re-posting racing the
// cancellation leaves the sale's accounts balanced (posted and reversed, or nothing).
TEST_F(HistoriqueVentesTest, VenteAnnuleeJamaisComptabilisee)
{
    connecterAvec(droitsVentes + QStringList{"comptabilite.config"});
    caisse_test::ouvrirSeulExerciceCourant(base());
    // Inserts a valid sale that carries the mark of a failed posting and has no entries. It has a
    // line, without which its cancellation would be refused, and no session, so no till is needed
    // to refund it.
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
    // Counts the accounts on which the sale's debits and credits do not cancel out. "0" covers
    // both accepted outcomes: posted then reversed, or never posted at all.
    const auto desequilibres = [&](qint64 v) {
        return valeur(base(), "SELECT COUNT(*) FROM (SELECT plan_comptable_id FROM ecritures_comptables WHERE reference_type = 'Vente' "
                              "AND reference_id = :v GROUP BY plan_comptable_id HAVING SUM(IF(sens = 'debit', montant, -montant)) <> 0) x",
                      {{"v", v}});
    };
    ServiceComptesComptables comptes(base());
    const qint64 v = venteEnErreur();
    // The cancellation comes first, with no race: the sale must leave the list of failed postings,
    // and a direct request to post it must be refused without writing an entry.
    service.annulerVente(v);
    EXPECT_TRUE(comptes.listerVentesEnErreur().isEmpty());
    EXPECT_EQ(refus([&] { comptes.recomptabiliserVente(v); }), refusee(v));
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM ecritures_comptables WHERE reference_id = :v", {{"v", v}}), "0");

    for (int tour = 0; tour < 10; ++tour) {
        const qint64 w = venteEnErreur();
        // One worker cancels while seven try to post the same sale. The cancellation must go
        // through. The others either succeed or are refused because the sale is cancelled,
        // depending on who comes first.
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceHistoriqueVentes(b).annulerVente(w);
            else
                ServiceComptesComptables(b).recomptabiliserVente(w);
        });
        EXPECT_EQ(r.first(), QString());
        for (const QString& e : r.mid(1))
            EXPECT_TRUE(e.isEmpty() || e == refusee(w)) << e.toStdString();
        // An entry posted after the cancellation, or one that the cancellation did not see, would
        // leave an account that does not balance.
        EXPECT_EQ(desequilibres(w), "0") << "tour " << tour;
    }
}

// Dishes, menus and baskets sold at the till and the sales desk, then cancelled: riz 10, poisson 4, sauce 5;
// PLAT (riz + poisson), MENU (PLAT + sauce), PAN a basket of 3.
class AnnulationComposesTest : public TestAvecBase {
protected:
    // The order counts: the simple products come before the dish that uses them, and the dish
    // before the menu that contains it. The stock reading is taken last, once the quantities are
    // in place.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        vider(base());
        // stocks() reads this table with a subquery that must return a single row, so the basket
        // added below has to be the only one.
        base().executer("DELETE FROM paniers");
        connecterAvec(droitsVentes + caisse_test::droitsVente);
        riz = caisse_test::insererProduit(base(), {"RIZ", 500, 10});
        poisson = caisse_test::insererProduit(base(), {"POISSON", 1500, 4});
        sauce = caisse_test::insererProduit(base(), {"SAUCE", 200, 5});
        plat = compose("PLAT", "Plat", {{riz, 1}, {poisson, 1}});
        menu = compose("MENU", "Menu", {{plat, 1}, {sauce, 1}});
        pan = caisse_test::insererProduit(base(), {"PAN", 5000, 3});
        base().executer("UPDATE produits SET type_produit = 'panier' WHERE id = :i", {{"i", pan}});
        // The basket's stock is held twice, in this row and in the product, linked by the barcode
        // PAN. Both start at 3 and must move together.
        base().executer("INSERT INTO paniers (codebarre, quantite_stock) VALUES ('PAN', 3)");
        // Eight sellers, 101 to 108, one per till, so that each has a cart of their own in the
        // races. TearDown deletes this same range; the two must be changed together.
        for (int u = 0; u < 8; ++u)
            base().executer("INSERT INTO users (id, name, username, statut) VALUES (:i, 'V', :n, 'ac')",
                            {{"i", 101 + u}, {"n", QStringLiteral("v%1").arg(u)}});
        depart = caisse_test::releverStocks(base());
    }
    void TearDown() override
    {
        base().executer("DELETE FROM users WHERE id BETWEEN 101 AND 108");
        deconnecter();
    }
    // Creates a product with no stock of its own, gives it a composed type, then records its
    // recipe. Quantities are for one unit sold, and a component may itself be composed, as in the
    // menu.
    qint64 compose(const QString& code, const QString& type, const QList<std::pair<qint64, double>>& composants)
    {
        const qint64 id = caisse_test::insererProduit(base(), {code, 2500, 0});
        base().executer("UPDATE produits SET type_produit = :t WHERE id = :i", {{"t", type}, {"i", id}});
        for (const auto& [enfant, q] : composants)
            base().executer("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :e, :q)",
                            {{"p", id}, {"e", enfant}, {"q", q}});
        return id;
    }
    // The poste object connects the given user until the function ends, so the product goes into
    // that seller's cart. It needs a name: a temporary would be destroyed before the next line.
    void ajouter(const QString& code, qint64 user = 7)
    {
        const PosteConnecte poste(user);
        panier.ajouterProduit(std::nullopt, code, {}, std::nullopt, std::nullopt, std::nullopt);
    }
    // The seller's cart paid at the till; the sale's id.
    qint64 payer(qint64 user = 7)
    {
        const PosteConnecte poste(user);
        ServiceValidationVenteCaisse(base()).validerVente(std::nullopt, "100000", "Espece", {});
        return derniere(user);
    }
    // The id of the seller's latest valid sale, or 0 when there is none, because MAX gives NULL
    // and the conversion of an empty text gives 0. A cancelled sale is no longer found, so the id
    // has to be read before the cancellation.
    qint64 derniere(qint64 user)
    {
        return valeur(base(), "SELECT MAX(id) FROM ventes WHERE user_id = :u AND statut = 'valide'", {{"u", user}}).toLongLong();
    }
    // riz,poisson,sauce|the dish's portions|the basket's row/product.
    QString stocks()
    {
        return valeur(base(),
                      "SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(quantitestock + 0e0 ORDER BY id) FROM produits WHERE id IN "
                      "(:r, :p, :s)), (SELECT COALESCE(stock_prepare, 0) + 0e0 FROM produits WHERE id = :d), CONCAT((SELECT quantite_stock + 0e0 "
                      "FROM paniers), '/', (SELECT quantitestock + 0e0 FROM produits WHERE id = :k)))",
                      {{"r", riz}, {"p", poisson}, {"s", sauce}, {"d", plat}, {"k", pan}});
    }
    // Lists the discrepancies found since the reading in depart. A test that sets a stock by hand
    // must take that reading again, or its own change could be reported.
    QString ecarts() { return caisse_test::ecartsStocks(base(), depart).join(u'\n'); }

    ServicePanierCaisse panier{base()};
    ServiceHistoriqueVentes historique{base()};
    ServiceVentesDirectes directes{base()};
    caisse_test::ReleveStocks depart;
    qint64 riz = 0, poisson = 0, sauce = 0, plat = 0, menu = 0, pan = 0;
};

// A sale posted in a month since closed, cancelled at the till and at the sales desk: the stock comes back and the
// reversal is posted in the first open month, on its first day, under the sale's reference and naming the day of the
// cancellation; with no open month left, nothing is cancelled.
TEST_F(AnnulationComposesTest, AnnulationApresClotureDuMois)
{
    base().executer("UPDATE configurations_comptables SET valeur = '1' WHERE cle = 'compta_auto_vente'");
    caisse_test::ouvrirSeulExerciceCourant(base());
    // Adds the whole of next year as an open period: day 360 falls in December, and LAST_DAY takes
    // it to the 31st. Without it, a run in November or December would have no open month two
    // months later.
    base().executer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) VALUES ('Suivant', "
                    "MAKEDATE(YEAR(CURDATE()) + 1, 1), LAST_DAY(MAKEDATE(YEAR(CURDATE()) + 1, 360)), 0, NOW())");
    const QDate jour = QDate::currentDate();
    const QDate mois = QDate(jour.year(), jour.month(), 1);
    // Closes a month in the accounting year that contains its first day. If no year contains it,
    // the SELECT returns no row and nothing is closed.
    const auto clore = [&](const QDate& m) {
        base().executer("INSERT INTO clotures_mensuelles (exercice_id, mois, annee, is_cloture, created_at) SELECT id, :m, :a, 1, "
                        "NOW() FROM exercices_comptables WHERE :d BETWEEN date_debut AND date_fin",
                        {{"m", m.month()}, {"a", m.year()}, {"d", m.toString(Qt::ISODate)}});
    };
    // Reopens the months first, because the sale has to be posted in the current one, then sells
    // one riz at the sales desk or at the till and posts the sale. The months are closed again
    // after this call.
    const auto vendre = [&](bool auGuichet) -> qint64 {
        base().executer("DELETE FROM clotures_mensuelles");
        qint64 v = 0;
        if (auGuichet) {
            v = directes.creerVenteDirecte({}, {}, {}, jour.toString(Qt::ISODate));
            directes.ajouterProduit(v, riz);
            directes.validerVenteDirecte(v, false, "Espece", {}, 100000);
        } else {
            ajouter("RIZ");
            v = payer();
        }
        ServiceValidationVente(base()).comptabiliser(v);
        return v;
    };
    const auto annuler = [&](bool auGuichet, qint64 v) {
        if (auGuichet)
            directes.annulerVenteDirecte(v);
        else
            historique.annulerVente(v);
    };
    // DISTINCT makes the result a single date when the reversal lines all share it; a second date
    // would appear in the text and fail the comparison. The column is joined to the query because
    // a name cannot be bound.
    const auto lignes = [&](qint64 v, const QString& colonnes) {
        return valeur(base(), "SELECT GROUP_CONCAT(DISTINCT " + colonnes + ") FROM ecritures_comptables WHERE reference_type = 'Vente' "
                              "AND reference_id = :v AND deleted_at IS NULL AND libelle LIKE 'Annulation vente%'",
                      {{"v", v}});
    };
    // Counts the accounts still carrying a balance for this sale: not "0" once the sale is posted,
    // "0" once it is fully reversed.
    const auto soldesNonNuls = [&](qint64 v) {
        return valeur(base(), "SELECT COUNT(*) FROM (SELECT plan_comptable_id FROM ecritures_comptables WHERE reference_type = 'Vente' "
                              "AND reference_id = :v AND deleted_at IS NULL GROUP BY plan_comptable_id HAVING SUM(IF(sens = 'debit', "
                              "montant, -montant)) <> 0) x",
                      {{"v", v}});
    };
    for (const bool auGuichet : {false, true}) {
        SCOPED_TRACE(auGuichet);
        const qint64 v = vendre(auGuichet);
        // Without entries to start from, the "0" expected after the cancellation would prove
        // nothing.
        ASSERT_NE(soldesNonNuls(v), "0") << "the sale is posted";
        clore(mois);
        // This month and the next are closed, so the first open one is two months ahead: in
        // November, the reversal would be dated 1 January.
        clore(mois.addMonths(1));
        annuler(auGuichet, v);
        EXPECT_EQ(stocks().section(u',', 0, 0), "10");
        EXPECT_EQ(soldesNonNuls(v), "0") << "revenue and VAT reversed";
        EXPECT_EQ(lignes(v, "date_ecriture"), mois.addMonths(2).toString(Qt::ISODate));
        EXPECT_TRUE(lignes(v, "libelle").contains(" du " + jour.toString("dd/MM/yyyy") + " - ")) << lignes(v, "libelle").toStdString();
    }
    // No open month after today's: refused, the sale, its stock and its books as they were.
    base().executer("DELETE FROM exercices_comptables WHERE libelle = 'Suivant'");
    for (const bool auGuichet : {false, true}) {
        SCOPED_TRACE(auGuichet);
        const qint64 v = vendre(auGuichet);
        // Closes the months from the current one to December. With next year's period deleted
        // above, no open month remains to take the reversal.
        for (QDate m = mois; m.year() == jour.year(); m = m.addMonths(1))
            clore(m);
        // Read after the sale: a refused cancellation must leave the stock as sold, not as it was
        // before the sale.
        const QString avant = stocks();
        EXPECT_EQ(refus([&] { annuler(auGuichet, v); }),
                  "Impossible de contre-passer : aucun mois ouvert d'un exercice ouvert ne suit le mois clôturé du "
                      + jour.toString("dd/MM/yyyy") + ".");
        EXPECT_EQ(stocks(), avant);
        EXPECT_EQ(valeur(base(), "SELECT statut FROM ventes WHERE id = :v", {{"v", v}}), "valide");
        EXPECT_NE(soldesNonNuls(v), "0");
    }
}

// Eight tills sell the dish from its eight portions, then the eight sales are cancelled at once: the portions come
// back, the components never moved.
TEST_F(AnnulationComposesTest, PortionsVenduesPuisAnnuleesParHuitPostes)
{
    base().executer("UPDATE produits SET stock_prepare = 8 WHERE id = :i", {{"i", plat}});
    depart = caisse_test::releverStocks(base());
    // The carts are filled one after the other before the race, so that only the validations
    // compete.
    for (int u = 0; u < 8; ++u)
        ajouter("PLAT", 101 + u);
    const QStringList ventes = course(8, [](BaseDonnees& b, int i) {
        const PosteConnecte poste(101 + i);
        ServiceValidationVenteCaisse(b).validerVente(std::nullopt, "2500", "Espece", {});
    });
    EXPECT_EQ(succesCourse(ventes), 8) << ventes.join(u'\n').toStdString();
    // The eight portions are gone and the components untouched. With only 4 poisson, eight dishes
    // could not have been made from components.
    EXPECT_EQ(stocks(), "10,4,5|0|3/3");
    EXPECT_EQ(ecarts(), "");
    // The ids are read before the race, while the sales are still valid.
    QList<qint64> ids;
    for (int u = 0; u < 8; ++u)
        ids << derniere(101 + u);
    const QStringList annulations = course(8, [&](BaseDonnees& b, int i) { ServiceHistoriqueVentes(b).annulerVente(ids[i]); });
    EXPECT_EQ(succesCourse(annulations), 8) << annulations.join(u'\n').toStdString();
    EXPECT_EQ(stocks(), "10,4,5|8|3/3");
    EXPECT_EQ(ecarts(), "");
}

// A dish that does not manage its own stock, of 1 poisson of 3: checked like any dish, so eight tills sell three;
// the movements say what left and the cancellations give back exactly that.
TEST_F(AnnulationComposesTest, PlatNonGereDUnComposantGere)
{
    // The dish is exempt from stock management but its only component is not, so the 3 poisson set
    // below limit the sales to three.
    const qint64 libre = compose("LIBRE", "Plat", {{poisson, 1}});
    base().executer("UPDATE produits SET gestion_stock = 0 WHERE id = :i", {{"i", libre}});
    base().executer("UPDATE produits SET quantitestock = 3 WHERE id = :i", {{"i", poisson}});
    depart = caisse_test::releverStocks(base());
    for (int u = 0; u < 8; ++u)
        ajouter("LIBRE", 101 + u);
    const QStringList r = course(8, [](BaseDonnees& b, int i) {
        const PosteConnecte poste(101 + i);
        ServiceValidationVenteCaisse(b).validerVente(std::nullopt, "2500", "Espece", {});
    });
    EXPECT_EQ(succesCourse(r), 3) << r.join(u'\n').toStdString();
    // Refused under the locks, or by the pre-check once the stock is gone (the composition's wording).
    const QStringList refus{"Impossible de valider la vente :\nStock insuffisant : Article POISSON (Disponible: 0, Demandé: 1)",
                            "Impossible de valider la vente :\nStock insuffisant pour 'Article POISSON'. Requis: 1, Disponible: 0"};
    // The five refusals may come from either check depending on timing, so both texts are
    // accepted, but no other error is.
    for (const QString& e : r)
        if (!e.isEmpty()) {
            EXPECT_TRUE(refus.contains(e)) << e.toStdString();
        }
    EXPECT_EQ(stocks(), "10,0,5|0|3/3");
    EXPECT_EQ(ecarts(), "");
    // Five of the sellers have sold nothing; derniere gives 0 for them and they are skipped.
    for (int u = 0; u < 8; ++u)
        if (const qint64 v = derniere(101 + u))
            historique.annulerVente(v);
    // Three sales of one poisson each are given back, which restores the 3 set at the start.
    EXPECT_EQ(stocks(), "10,3,5|0|3/3");
    EXPECT_EQ(ecarts(), "");
}

// A dish or menu sold, the dish's fish then swapped for sauce in its recipe, then cancelled: the fish it took comes
// back and the sauce it never took stays, whichever desk sold it and wherever it is cancelled.
TEST_F(AnnulationComposesTest, RecetteChangeeEntreVenteEtAnnulation)
{
    // The product sold, the place of sale and the place of cancellation vary separately, since a
    // sale made at one desk can be cancelled at another.
    struct Cas {
        const char* nom;
        bool menuVendu;
        bool auGuichet;
        bool annuleAuGuichet;
    };
    const Cas cas[] = {{"plat à la caisse", false, false, false},
                       {"menu à la caisse", true, false, false},
                       {"menu au guichet, annulé au guichet", true, true, true},
                       {"plat au guichet, annulé par l'historique", false, true, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Puts the original recipe back, because the previous case has replaced poisson with sauce
        // in it.
        base().executer("DELETE FROM compositions WHERE parent_id = :p", {{"p", plat}});
        base().executer("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :r, 1), (:p, :f, 1)",
                        {{"p", plat}, {"r", riz}, {"f", poisson}});
        const QString avant = stocks();
        qint64 v = 0;
        if (c.auGuichet) {
            v = directes.creerVenteDirecte({}, {}, {}, "2026-03-05");
            directes.ajouterProduit(v, c.menuVendu ? menu : plat);
            directes.validerVenteDirecte(v, false, "Espece", {}, 100000);
        } else {
            ajouter(c.menuVendu ? "MENU" : "PLAT");
            v = payer();
        }
        // Makes sure that the sale did take stock; otherwise the final comparison would hold
        // without any restitution.
        EXPECT_NE(stocks(), avant);
        base().executer("UPDATE compositions SET enfant_id = :s WHERE parent_id = :p AND enfant_id = :f",
                        {{"s", sauce}, {"p", plat}, {"f", poisson}});
        if (c.annuleAuGuichet)
            directes.annulerVenteDirecte(v);
        else
            historique.annulerVente(v);
        // For the dish, the stocks go from 10,4,5 to 9,3,5 at the sale. A cancellation that read
        // the changed recipe would end at 10,3,6, so what comes back must follow what the sale
        // took.
        EXPECT_EQ(stocks(), avant);
    }
    EXPECT_EQ(ecarts(), "");
}

// A menu holding a dish sells at the till and at the sales desk, through the dish's portions or its components; a
// basket's row and product agree; every cancellation gives back what its sale took.
TEST_F(AnnulationComposesTest, MenuAvecPlatEtPanierAuxDeuxGuichets)
{
    // The dish inside the menu has one portion: the first menu takes it and a sauce, the second the dish's components.
    base().executer("UPDATE produits SET stock_prepare = 1 WHERE id = :i", {{"i", plat}});
    depart = caisse_test::releverStocks(base());
    ajouter("MENU");
    const qint64 a = payer();
    // The portion inside the menu is used first, so riz and poisson stay at 10 and 4, and only the
    // sauce comes from the components.
    EXPECT_EQ(stocks(), "10,4,4|0|3/3");
    ajouter("MENU");
    ajouter("PAN");
    const qint64 b = payer();
    EXPECT_EQ(stocks(), "9,3,3|0|2/2");
    // The movements in the order of writing: a composed product's components come before the
    // product itself. The first menu shows a prepared portion where the second shows riz and
    // poisson, and this difference lets each cancellation return the right thing.
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(CONCAT(typeMouvement, ':', p.codebarre) ORDER BY m.id SEPARATOR ' ') FROM "
                             "mouvements m JOIN produits p ON p.id = m.produit_id"),
              "vente_plat_prepare:PLAT vente_composant:SAUCE vente_menu:MENU vente_composant:RIZ vente_composant:POISSON "
              "vente_composant:SAUCE vente_menu:MENU vente:PAN");
    historique.annulerVente(a);
    historique.annulerVente(b);
    // Sale a gives back its portion and a sauce, sale b its three components and the basket. A
    // portion returned as components would show 11 riz and 0 portions.
    EXPECT_EQ(stocks(), "10,4,5|1|3/3");
    EXPECT_EQ(ecarts(), "");

    // The sales desk: one sale cancelled there, one through the history.
    for (const bool auGuichet : {true, false}) {
        const qint64 v = directes.creerVenteDirecte({}, {}, {}, "2026-03-05");
        directes.ajouterProduit(v, menu);
        directes.ajouterProduit(v, menu);
        directes.ajouterProduit(v, pan);
        const qint64 l = valeur(base(), "SELECT id FROM ventedetails WHERE vente_id = :v AND produit_id = :p", {{"v", v}, {"p", menu}})
                             .toLongLong();
        // Six menus need 6 of each component: riz has 10, but poisson has 4 and sauce 5, so both
        // shortages are reported in one message. The refused change leaves the line at 2, as the
        // stocks after the validation show.
        EXPECT_EQ(refus([&] { directes.modifierLignes(v, {{l, {6, 2500, 0}}}); }),
                  "Stock insuffisant pour 'Article POISSON'. Requis: 6, Disponible: 4 | Stock insuffisant pour 'Article SAUCE'. "
                  "Requis: 6, Disponible: 5");
        directes.validerVenteDirecte(v, false, "Espece", {}, 100000);
        // One line of two menus: the single portion does not cover it, the dishes come from their components.
        EXPECT_EQ(stocks(), "8,2,3|1|2/2");
        if (auGuichet)
            directes.annulerVenteDirecte(v);
        else
            historique.annulerVente(v);
        EXPECT_EQ(stocks(), "10,4,5|1|3/3") << auGuichet;
    }
    EXPECT_EQ(ecarts(), "");
}

} // namespace
