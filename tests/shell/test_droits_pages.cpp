/*
 * Checks on a real database that the services themselves refuse a user without the right of the
 * page they serve, so that hiding a page is not the only barrier. The first test is a table of
 * cases, each pairing a right with one service call, handed to a shared checker. The second opens
 * a session with the till's right alone and covers the exception: a seller may print the receipt
 * of his own sale. Both insert the few rows they need directly in SQL.
 */
#include "accounting/services/service_exercices.h"
#include "accounting/services/service_tableau_bord_comptable.h"
#include "core/donnees/lecture_valeurs.h"
#include "realestate/services/documents_immo.h"
#include "restaurant/services/service_avoirs_resto.h"
#include "restaurant/services/service_caisse_resto.h"
#include "restaurant/services/service_commandes_clients.h"
#include "till/fne/service_fne.h"
#include "till/journees/services/service_versements.h"
#include "till/services/service_recu.h"

#include "support/base_test.h"
#include "support/cas_droits.h"

namespace {

class DroitsPagesTest : public TestAvecBase {
protected:
    // Writes through a transaction and returns the new row's id, taken from the result of that
    // same statement, so an insertion elsewhere cannot change it.
    qint64 inserer(const QString& sql, const QVariantMap& p = {})
    {
        return base().transaction([&](ConnexionTransaction& cx) { return cx.executer(sql, p).dernierIdInsere; });
    }
    // The argument is appended as it is after FROM, so it may carry a WHERE clause, as in the last
    // test. Pass only constant text or numbers.
    QString compter(const QString& table)
    {
        return base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table).first().texte(u"n");
    }
    // A validated sale of `vendeur`.
    qint64 vente(qint64 vendeur)
    {
        return inserer(QStringLiteral("INSERT INTO ventes (user_id, type_caisse, statut, numTicket, totalVente, created_at) "
                                      "VALUES (:u, 'caisse', 'valide', 'T1', 1000, NOW())"),
                       {{"u", vendeur}});
    }
};

// The services behind each page answer only a user holding the page's right.
TEST_F(DroitsPagesTest, ChaqueServiceRefuseSansLeDroitDeSaPage)
{
    // The sale belongs to seller 0, not to the connected user, so the own-sale exception cannot
    // open the receipt in these cases.
    const qint64 v = vente(0);
    const qint64 commande = inserer(QStringLiteral("INSERT INTO commande_client_tables (statut, created_at) VALUES ('en_attente', NOW())"));
    ServiceVersements versements(base());
    ServiceRecu recu(base());
    ServiceFne fne(base(), ParametresApi{});
    ServiceAvoirsResto avoirs(base());
    ServiceCaisseResto caisse(base());
    ServiceCommandesClients commandes(base());
    ServiceDocumentsImmo documents(base());
    ServiceTableauBordComptable tableau(base());
    ServiceExercices exercices(base());
    const QString ventes = QStringLiteral("reports.ventes");
    const QString avoir = QStringLiteral("resto.ventes.generer_avoir");
    // The receipt appears twice because either of two rights opens it, and the property documents
    // ask for a right that depends on the kind of record. Where a case has a last function, it
    // reads a count that a refused call must leave unchanged. A new page service needs its own
    // line here.
    verifierCasDroits(base(), parametresBase(),
                      {
                          {QStringLiteral("versements.view"), {}, [&] { versements.lister(QString(), QString(), 0); }},
                          {QStringLiteral("versements.view"), {}, [&] { versements.listerVendeurs(); }},
                          {ventes, {}, [&] { recu.chargerDonnees(v, QStringLiteral("Awa"), false); }},
                          {QStringLiteral("annuler.vente"), {}, [&] { recu.chargerDonnees(v, QStringLiteral("Awa"), false); }},
                          {ventes, {}, [&] { fne.listerCertifications(v); }},
                          // Without settings, an attempt is still stored: a refused one stores none.
                          {ventes, {}, [&] { fne.certifierVente(v); }, [&] { return compter(QStringLiteral("fne_certifications")); }},
                          {avoir, {}, [&] { avoirs.listerVentesFacturees(QString()); }},
                          {avoir, {}, [&] { avoirs.listerAvoirs(); }},
                          {avoir, {}, [&] { avoirs.listerArticles(v); }},
                          {QStringLiteral("restaurants.caisse"), {}, [&] { caisse.listerTables(); }},
                          {QStringLiteral("restaurants.caisse"), {}, [&] { commandes.lireCommande(commande); }},
                          {QStringLiteral("immobilier.locations.view"), {}, [&] { documents.listerDocuments(QStringLiteral("location"), 1); }},
                          {QStringLiteral("immobilier.biens.view"), {}, [&] { documents.listerDocuments(QStringLiteral("bien"), 1); }},
                          {QStringLiteral("comptabilite.view"), {}, [&] { tableau.chargerTableauBordComptable(); }},
                          {QStringLiteral("comptabilite.view"), {}, [&] { exercices.controlerCoherence(); }},
                      });
}

// The till prints its own sale's receipt without the sales page's right,
// never another seller's.
TEST_F(DroitsPagesTest, LeVendeurImprimeLeRecuDeSaPropreVente)
{
    // Holds neither "reports.ventes" nor "annuler.vente", so a receipt obtained here owes nothing
    // to the page's rights.
    SessionReelle session(base(), parametresBase(), {QStringLiteral("caisse.operation")});
    const qint64 sienne = vente(session.id());
    const qint64 autre = vente(session.id() + 1000);
    ServiceRecu recu(base());
    EXPECT_EQ(SessionReelle::surPoste([&] { recu.chargerDonnees(sienne, QStringLiteral("Awa"), true); }), QString());
    EXPECT_EQ(SessionReelle::surPoste([&] { recu.chargerDonnees(autre, QStringLiteral("Awa"), true); }),
              QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    // An e-invoice of another's sale is not sent either.
    ParametresApi p;
    // The settings are filled in and the trigger is automatic, so the sale's owner is what stops
    // the sending, not an incomplete setup.
    p.modeDeclenchement = QStringLiteral("auto");
    p.urlTest = QStringLiteral("http://127.0.0.1:9/");
    p.cleTest = QStringLiteral("cle");
    // The automatic path answers false instead of throwing, hence the empty message: a till that
    // has just sold is not interrupted by it.
    EXPECT_EQ(SessionReelle::surPoste([&] { EXPECT_FALSE(ServiceFne(base(), p, envoiJsonFne({300, 300, 300})).certifierSiAuto(autre)); }),
              QString());
    EXPECT_EQ(compter(QStringLiteral("fne_certifications WHERE vente_id = ") + QString::number(autre)), "0");
}

} // namespace
