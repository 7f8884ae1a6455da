/*
 * Drives the customer orders placed at a table through their statuses: accepted, cancelled, moved
 * into the till's basket, deleted or emptied in bulk. The fixture writes its orders straight into
 * the tables, so a test can start from any status without calling the service first. The order
 * service and the till service work on the same database, so what one adds to the basket is
 * checked through the other or by direct SQL. Two tests bring in further connections to check that
 * simultaneous changes leave a single outcome. Expected messages are compared word for word.
 */
#include "core/donnees/lecture_valeurs.h"
#include "restaurant/outils_test_caisse_resto.h"
#include "restaurant/services/service_commandes_clients.h"

using namespace resto_test;

namespace {

class TestCommandesClients : public TestAvecBase {
protected:
    // The parent SetUp must come first because everything below writes through base(). Orders are
    // cleared, lines before headers, because several tests count whole tables instead of filtering
    // on an id.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        preparerCaisseResto(base());
        base().executer(QStringLiteral("DELETE FROM commande_client_details"));
        base().executer(QStringLiteral("DELETE FROM commande_client_tables"));
        ouvrirSession(base(), 7);
        connecterAvec({QStringLiteral("restaurants.caisse")});
        // Stock decides which order lines pass: with 10 Coca a line of 2 fits, while a single Jus
        // makes any line of 2 or more fail for lack of stock.
        coca = produit(base(), QStringLiteral("Coca"), 500, 10);
        jus = produit(base(), QStringLiteral("Jus"), 700, 1);
        t5 = table(base(), QStringLiteral("5"), QStringLiteral("libre"), QStringLiteral("Terrasse"));
        autre = inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle) VALUES ('autre', 'Autre')"));
        rupture = inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle) VALUES ('rupture', 'Rupture')"));
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    // Inserts an order for table 5 without going through the service, so nothing checks the status
    // given. created_at is NOW() so that the "aujourd_hui" filter finds the order, and each line
    // carries an indicative price of 500 whatever the product really costs.
    qint64 commande(const QString& statut, const QList<QPair<qint64, int>>& lignes)
    {
        const qint64 id = inserer(base(), QStringLiteral("INSERT INTO commande_client_tables (table_restaurant_id, nom_client, notes, "
                                                         "statut, created_at) VALUES (:t, 'Awa', 'Sans glace', :s, NOW())"),
                                  {{"t", t5}, {"s", statut}});
        for (const auto& [p, q] : lignes)
            base().executer(QStringLiteral("INSERT INTO commande_client_details (commande_client_table_id, produit_id, quantite, "
                                           "prix_unitaire_indicatif) VALUES (:c, :p, :q, 500)"),
                            {{"c", id}, {"p", p}, {"q", q}});
        return id;
    }
    QString v(const QString& sql) { return valeur(base(), sql); }
    // Built along with the fixture object, hence before SetUp runs: base() must already return a
    // usable reference at that point.
    ServiceCommandesClients s{base()};
    ServiceCaisseResto caisse{base()};
    qint64 coca = 0, jus = 0, t5 = 0, autre = 0, rupture = 0;
};

// Every refused call must leave the order 'en_attente', otherwise the one valid cancellation
// further down would fail. Once cancelled, the order can be neither accepted nor cancelled again.
TEST_F(TestCommandesClients, TransitionsEtAnnulation)
{
    const qint64 c = commande(QStringLiteral("en_attente"), {{coca, 2}});
    EXPECT_EQ(refus([&] { s.ajouterAuPanier(c, caisse); }),
              "Cette commande doit d'abord être acceptée avant d'être ajoutée au panier.");
    // Two spaces count as no text at all, and the 'autre' reason requires one.
    EXPECT_EQ(refus([&] { s.annuler(c, QStringLiteral("  "), autre); }), "Merci de préciser le motif (\"Autre\" sélectionné).");
    // One character over the limit of 255.
    EXPECT_EQ(refus([&] { s.annuler(c, QString(256, u'é'), rupture); }), "Le motif est trop long (255 caractères maximum).");
    EXPECT_EQ(refus([&] { s.annuler(c, {}, 999999); }), "Ce motif d'annulation n'existe pas.");
    EXPECT_EQ(refus([&] { s.annuler(999999, {}, rupture); }), "Commande introuvable");
    // 250 accented letters plus a quote, a backslash, a colon and an x make 254 characters, just
    // under the limit, although they take 504 bytes in UTF-8. The text must come back unchanged,
    // which would fail if it were pasted into the SQL or if ":x" were read as a parameter.
    const QString hostile = QString(250, u'é') + QStringLiteral("'\\:x");
    s.annuler(c, hostile, autre);
    EXPECT_EQ(s.lireCommande(c).motifAnnulation, hostile);
    EXPECT_EQ(refus([&] { s.accepter(c); }), "Cette commande a déjà été traitée.");
    EXPECT_EQ(refus([&] { s.annuler(c, {}, rupture); }), "Seule une commande encore en attente peut être annulée.");
    const QList<ChangementStatutCommande> h = s.lireHistoriqueStatuts(c);
    // One entry only: the refused attempts before and after the cancellation leave no trace in the
    // history.
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.first().nouveauStatut, "annulee");
    EXPECT_EQ(h.first().utilisateur, "Kouassi");
    EXPECT_EQ(s.compterParStatut().value(QStringLiteral("annulee")), 1);
    // A kitchen ticket can still be built from a cancelled order, with its table, client and
    // quantities.
    const TicketCuisine t = s.preparerTicketCuisine(c);
    EXPECT_EQ(t.numeroTable, "5");
    EXPECT_EQ(t.client, "Awa");
    EXPECT_EQ(t.lignes.first().quantite, 2);
    // Deleted with its lines, behind its guard.
    base().executer(QStringLiteral("DELETE FROM gardes WHERE portee = 'commande_client_tables'"));
    s.supprimer(c);
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM commande_client_details")), "0");
    // The guard rows were wiped just before the deletion, so this one was written by supprimer
    // itself. It outlives the order it names.
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM gardes WHERE portee = 'commande_client_tables' AND cle = ") + QString::number(c)), "1");
}

// Covers an order that goes in partly, one that fails on stock and one that fails for want of a
// session, then empties the history that these three leave behind.
TEST_F(TestCommandesClients, AjoutPartielEtAucunAjout)
{
    const qint64 partielle = commande(QStringLiteral("en_attente"), {{coca, 2}, {jus, 3}});
    s.accepter(partielle);
    // The count is of order lines, not units: 2 Coca make 1 article. The 3 Jus exceed the stock of
    // 1, so that line is reported and the other still goes through.
    EXPECT_EQ(s.ajouterAuPanier(partielle, caisse),
              "1 article(s) ajouté(s) au panier. Non ajoutés : Jus : Stock insuffisant pour 'Jus' ! (Disponible : 1)");
    // One line added is enough to make the order 'recuperee', and from then on it belongs to the
    // sales history and cannot be deleted.
    EXPECT_EQ(s.lireCommande(partielle).statut, "recuperee");
    EXPECT_EQ(caisse.commandeCourante().tableId, t5);
    EXPECT_EQ(refus([&] { s.supprimer(partielle); }), "Impossible de supprimer une commande déjà récupérée (historique de vente).");

    const qint64 vaine = commande(QStringLiteral("en_attente"), {{jus, 5}});
    s.accepter(vaine);
    EXPECT_EQ(refus([&] { s.ajouterAuPanier(vaine, caisse); }),
              "Impossible de valider cette commande : Jus : Stock insuffisant pour 'Jus' ! (Disponible : 1)");
    // With no line added the order keeps its status, so it can be tried again once stock is back.
    EXPECT_EQ(s.lireCommande(vaine).statut, "acceptee");
    // A waiter without an open session adds nothing either: the order is not left 'recuperee'.
    base().executer(QStringLiteral("UPDATE sessionventes SET statut = 'Fermer'"));
    const qint64 sansSession = commande(QStringLiteral("acceptee"), {{coca, 1}});
    EXPECT_EQ(refus([&] { s.ajouterAuPanier(sansSession, caisse); }),
              "Impossible de valider cette commande : Coca : Aucune session ouverte");
    EXPECT_EQ(s.lireCommande(sansSession).statut, "acceptee");
    // accepter was never called on this order, which was inserted as 'acceptee'; its first history
    // entry must nevertheless show that status and not 'recuperee'.
    EXPECT_EQ(s.lireHistoriqueStatuts(sansSession).first().nouveauStatut, "acceptee");

    // Of the three orders, the two still 'acceptee' are removed and the 'recuperee' one stays,
    // even with "tous". The whole emptying writes one audit entry, not one per order.
    EXPECT_EQ(s.viderHistorique(QStringLiteral("tous")), 2);
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM commande_client_tables")), "1");
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'vidage_commandes_client'")), "1");
    const PageCommandesClients p = s.listerCommandes(false, 0, QStringLiteral("aujourd_hui"), QStringLiteral("Coca"), QString(), t5);
    EXPECT_EQ(p.total, 1);
    EXPECT_EQ(p.commandes.first().libelleTable, "Table 5 — Terrasse");
    EXPECT_EQ(s.listerTables().first().second, "5 — Terrasse");
}

// Table 5's order while the waiter serves table 6: refused, nothing moves; once table 6 is on hold it lands on table 5.
TEST_F(TestCommandesClients, CommandeAjouteeASaPropreTable)
{
    const qint64 t6 = table(base(), QStringLiteral("6"));
    caisse.ajouterProduit(coca, t6);
    const qint64 c = commande(QStringLiteral("acceptee"), {{coca, 2}});
    EXPECT_EQ(refus([&] { s.ajouterAuPanier(c, caisse); }),
              "La commande en cours est celle de la table 6 : mettez-la en attente avant d'ajouter cette commande.");
    EXPECT_EQ(s.lireCommande(c).statut, "acceptee");
    // One basket line holding one Coca, the one of table 6: had the refused order leaked in, the
    // sum would be 3. Adding 0e0 turns the sum into a floating-point value, which prints without
    // trailing decimals.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(COUNT(*), '|', SUM(quantiteVendue) + 0e0) FROM caisse_resto_temps")), "1|1");

    caisse.mettreEnAttente(caisse.commandeCourante().id);
    EXPECT_EQ(s.ajouterAuPanier(c, caisse), "1 article(s) ajouté(s) au panier.");
    const CommandeResto courante = caisse.commandeCourante();
    EXPECT_EQ(courante.numeroTable, "5");
    // Only the 2 Coca of the order: the one put on hold for table 6 stays attached to its own
    // sale.
    EXPECT_EQ(v(QStringLiteral("SELECT SUM(quantiteVendue) + 0e0 FROM caisse_resto_temps WHERE vente_id = %1").arg(courante.id)), "2");
}

TEST_F(TestCommandesClients, DeuxAcceptationsSimultanees)
{
    const qint64 c = commande(QStringLiteral("en_attente"), {{coca, 1}});
    // Each workstation builds its own service on the connection it receives, since the fixture's
    // service is bound to base(). An empty string means the acceptance went through.
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceCommandesClients(b).accepter(c);
        return QString();
    });
    // Either workstation may win, so the results are compared as a set. Two successes would give
    // only the empty string and fail the comparison.
    EXPECT_EQ(QSet<QString>(r.begin(), r.end()), (QSet<QString>{QString(), QStringLiteral("Cette commande a déjà été traitée.")}));
    EXPECT_EQ(s.lireHistoriqueStatuts(c).size(), 1);
}

// An 'acceptee' order is one that emptying would normally delete. Its survival shows that the
// status counts as it stands once the lock is obtained, not as it was when the emptying began.
TEST_F(TestCommandesClients, ViderPendantUnAjoutGardeLaCommande)
{
    const qint64 c = commande(QStringLiteral("acceptee"), {{coca, 1}});
    // The order turns 'recuperee' on another workstation while the emptying waits on its lock.
    const QString r = refusApresEcritureConcurrente(
        parametresBase(), QStringLiteral("UPDATE commande_client_tables SET statut = 'recuperee' WHERE id = %1").arg(c),
        [](BaseDonnees& b) { ServiceCommandesClients(b).viderHistorique(QStringLiteral("tous")); });
    // The emptying itself is not refused; it simply leaves that order out.
    EXPECT_EQ(r, QString());
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM commande_client_tables")), "recuperee");
}

} // namespace
