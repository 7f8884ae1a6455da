/*
 * Checks that the stock services test the user's rights at the moment of each call and sign what
 * they write with that user. A real session is opened with chosen rights, which can be withdrawn,
 * given back or lost with the account, and actions are run through it to collect their refusal
 * message, empty on success. The first test covers a write, the second the lists behind the pages,
 * the third the author recorded on several kinds of rows.
 */
#include "accounting/services/service_bons_livraison.h"
#include "stock/base_stock_test.h"
#include "stock/services/service_commandes.h"
#include "stock/services/service_demarques.h"
#include "stock/services/service_fournisseurs.h"
#include "stock/services/service_inventaires.h"
#include "stock/services/service_mandats_inventaire.h"
#include "stock/services/service_mouvements_stock.h"

#include "support/cas_droits.h"

namespace {

class DroitsRetiresStockTest : public BaseStockTest {};

// A supplier is created while the account holds the right; the next one is
// refused once the right is withdrawn or the account deactivated, and not written.
TEST_F(DroitsRetiresStockTest, FournisseurSuivantRefuseApresRetraitOuDesactivation)
{
    // Built once, before the session opens, and used through every change of rights: the service
    // can't settle the right when it is constructed.
    ServiceFournisseurs service(base());
    // The count is taken before anything is created and compared later as a difference, so
    // suppliers already in the table don't disturb the test.
    const QString avant = base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM fournisseurs")).first().texte(u"n");
    {
        // The inner block limits the session's life: it is closed before the final counts are
        // read.
        SessionReelle session(base(), parametresBase(), {QStringLiteral("fournisseurs.create")});
        // Returns an action to run later, not a result. The service is captured by reference and
        // the name as a pointer, which stays valid because the names passed are string literals.
        const auto creer = [&](const char* nom) {
            return [&service, nom] { service.creerFournisseur({QString::fromLatin1(nom)}); };
        };
        EXPECT_EQ(SessionReelle::surPoste(creer("Sodeci")), QString());
        session.retirerDroits();
        EXPECT_EQ(SessionReelle::surPoste(creer("Cie")), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
        // The right is given back before the account is deactivated, so that the next refusal can
        // only come from the deactivation. Without this step the missing right could hide it.
        session.rendreDroits();
        session.desactiver();
        EXPECT_EQ(SessionReelle::surPoste(creer("Orange")), QStringLiteral("Ce compte est désactivé."));
    }
    // Exactly one more supplier: the one created while the right was held.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM fournisseurs")).first().texte(u"n").toInt(), avant.toInt() + 1);
    // Looks for the two refused names themselves, as the total alone wouldn't say which supplier
    // was written.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM fournisseurs WHERE nom IN ('Cie', 'Orange')")).first().texte(u"n"),
              QStringLiteral("0"));
}

// Each page's list reads with the page's right (or the right of another page
// that reads the same list), refused once it is withdrawn.
TEST_F(DroitsRetiresStockTest, ChaqueListeRefuseeSansLeDroitDeSaPage)
{
    // The services are shared by all the cases below, whose actions capture them by reference, so
    // they must outlive the call that runs them.
    ServiceFournisseurs fournisseurs(base());
    ServiceCommandes commandes(base());
    ServiceBonsLivraison livraisons(base());
    ServiceDemarques demarques(base());
    ServiceInventaires inventaires(base());
    ServiceMouvementsStock mouvements(base());
    ServiceMandatsInventaire mandats(base());
    // Serves as both ends of the period, so the movements are asked for a single day.
    const QDate jour(2026, 3, 10);
    // Each case pairs a right with a reading action. An action that several pages use appears once
    // for each right that opens it: the supplier list under three rights, the mandate history
    // under two. The list of expiring batches belongs to the markdown service but opens with the
    // deliveries right, not the markdown one. A new list method needs its own row here, or its
    // right goes untested.
    verifierCasDroits(base(), parametresBase(),
                      {
                          {QStringLiteral("fournisseurs.view"), {}, [&] { fournisseurs.listerFournisseurs(); }},
                          {QStringLiteral("commandes.view"), {}, [&] { fournisseurs.listerFournisseurs(); }},
                          {QStringLiteral("livraisons.view"), {}, [&] { fournisseurs.listerFournisseurs(); }},
                          {QStringLiteral("commandes.view"), {}, [&] { commandes.listerCommandes(true, 0, QString()); }},
                          {QStringLiteral("commandes.view"), {}, [&] { commandes.chargerCommande(1); }},
                          {QStringLiteral("commandes.view"), {}, [&] { commandes.listerLignes(1); }},
                          {QStringLiteral("commandes.view"), {}, [&] { commandes.listerProduitsCommandables(); }},
                          {QStringLiteral("livraisons.view"), {}, [&] { livraisons.lister(0, QString(), QString()); }},
                          {QStringLiteral("livraisons.view"), {}, [&] { livraisons.listerCommandesValidees(); }},
                          {QStringLiteral("livraisons.view"), {}, [&] { livraisons.listerLignes(1); }},
                          {QStringLiteral("livraisons.view"), {}, [&] { demarques.listerLotsPerimes(QString()); }},
                          {QStringLiteral("demarque.view"), {}, [&] { demarques.listerDemarques(); }},
                          {QStringLiteral("demarque.view"), {}, [&] { demarques.listerProduits(); }},
                          {QStringLiteral("inventaire.view"), {}, [&] { inventaires.listerInventaires(false); }},
                          {QStringLiteral("inventaire.view"), {}, [&] { inventaires.listerLignes(1); }},
                          {QStringLiteral("stocks.mouvements"), {}, [&] { mouvements.listerMouvements(jour, jour, 0, std::nullopt, 50); }},
                          {QStringLiteral("inventaire.voir_mandat"), {}, [&] { mandats.listerHistorique(); }},
                          {QStringLiteral("inventaire.view"), {}, [&] { mandats.listerHistorique(); }},
                      });
}

// A markdown, its movement, an order and a mandate's decision are written
// under the logged-in user, not the suite's usual account.
TEST_F(DroitsRetiresStockTest, AuteurEstLUtilisateurDeLaSession)
{
    // The product, supplier and mandate are prepared before the session opens, so its three rights
    // need only cover the actions under test.
    const qint64 p = produit(10, 100);
    const qint64 f = fournisseur();
    // The mandate is requested by user 7, so the user who decides on it can be told apart from the
    // one who asked.
    const qint64 m = inserer("INSERT INTO mandats_inventaire (code, date, appareil_nom, appareil_identifiant, demandeur_user_id, statut, "
                             "created_at, updated_at) VALUES ('K1', NOW(), 'Zebra', 'TC21', 7, 'en_attente', NOW(), NOW())");
    SessionReelle session(base(), parametresBase(), {"demarque.create", "commandes.create", "inventaire.voir_mandat"});
    // If the session's user were 7, the checks below could pass with rows signed by the usual
    // account.
    ASSERT_NE(session.id(), 7);
    // Declared outside the action, which fills it by reference, because the queries below need the
    // order's id.
    qint64 commande = 0;
    // The four steps run as one action: a refusal in one of them would give a message instead of
    // the empty string and stop the test, since the later checks need the rows of all four.
    ASSERT_EQ(SessionReelle::surPoste([&] {
                  ServiceDemarques(base()).enregistrerDemarque("Casse", p, 2);
                  commande = ServiceCommandes(base()).creerCommande({}, aujourdhui(), f).first;
                  ServiceCommandes(base()).ajouterProduit(commande, p, 1);
                  ServiceMandatsInventaire(base()).validerDemande(m);
              }),
              QString());
    const QString u = QString::number(session.id());
    // Collecting the distinct authors makes a mixture visible: had one row been signed by another
    // user, the text would hold two ids separated by a comma and differ from the single one
    // expected.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(DISTINCT user_id) FROM demarques WHERE produit_id = :p", {{"p", p}}), u);
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(DISTINCT user_id) FROM mouvements WHERE produit_id = :p", {{"p", p}}), u);
    EXPECT_EQ(texte("SELECT user_id FROM commandes WHERE id = :c", {{"c", commande}}), u);
    // An order's line records its own author in createur, apart from the order's user_id, so both
    // are checked.
    EXPECT_EQ(texte("SELECT createur FROM commande_details WHERE commande_id = :c", {{"c", commande}}), u);
    EXPECT_EQ(texte("SELECT valideur_user_id FROM mandats_inventaire WHERE id = :m", {{"m", m}}), u);
}

} // namespace
