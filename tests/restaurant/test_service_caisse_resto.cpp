/*
 * Exercises the restaurant till from the first product added to the order sent to the kitchen,
 * served and ready to be paid, with the side paths of holding, transfer, cancellation and table
 * moves. The service acts for the logged-in account, 7 by default, and PosteConnecte switches to
 * another one for a scope. Results are checked both by what the service returns and by reading the
 * tables it writes: orders, lines, table statuses, history and audit. The later tests run the same
 * calls from several connections at once, or against a row being deleted, to prove the locks.
 */
#include "catalogue/services/service_produits.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/references.h"
#include "restaurant/outils_test_caisse_resto.h"
#include "restaurant/services/service_avoirs_resto.h"
#include "restaurant/services/service_commandes_clients.h"
#include "support/montants_hostiles.h"
#include "support/session_reelle.h"
#include "support/suppression_tenue.h"

#include <QDate>
#include <QSet>
#include <mutex>
#include <thread>

using namespace resto_test;

namespace {

OptionsAjoutResto quantite(int n)
{
    OptionsAjoutResto o;
    o.quantite = n;
    return o;
}

// Leaves the quantity at its default, so callers that want several units set it on the returned
// options.
OptionsAjoutResto complements(const QList<qint64>& ids)
{
    OptionsAjoutResto o;
    o.complementIds = ids;
    return o;
}

// Every test starts with a till session open for 7 and for 8, one product at 500 and the free
// table 7. The sessions matter: without one the service refuses to add, change, resume or send.
class TestServiceCaisseResto : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        preparerCaisseResto(base());
        session7 = ouvrirSession(base(), 7);
        session8 = ouvrirSession(base(), 8);
        connecterAvec(droitsCaisseResto);
        coca = produit(base(), QStringLiteral("Coca"), 500);
        table7 = table(base(), QStringLiteral("7"));
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    QString v(const QString& sql, const QVariantMap& p = {}) { return valeur(base(), sql, p); }
    // Takes the account as a parameter and ignores who is logged in, so a test acting as waiter 8
    // can still name the order of waiter 7.
    qint64 venteCourante(qint64 user = 7)
    {
        return lireEntier(v(QStringLiteral("SELECT id FROM ventes WHERE user_id = :u AND statut = 'encours' AND deleted_at IS NULL"),
                            {{"u", user}}));
    }
    void envoyer() { s.envoyerEnCuisine(); }
    ServiceCaisseResto s{base()};
    qint64 session7 = 0, session8 = 0, coca = 0, table7 = 0;
};

TEST_F(TestServiceCaisseResto, GardeDeSessionSurChaqueOperation)
{
    s.ajouterProduit(coca, std::nullopt);
    // The line is created while the session is still good, to have something to change later.
    const qint64 ligne = s.commandeCourante().lignes.first().id;
    struct Cas {
        QString preparation;
        QString attendu;
    };
    // The first three break the session itself, the last one locks the user. Its condition on %1
    // is there to use the session number that arg() fills in for all four, and is true for any
    // session.
    const QList<Cas> cas = {
        {QStringLiteral("UPDATE sessionventes SET statut = 'Fermer' WHERE id = %1"), QStringLiteral("Aucune session ouverte")},
        {QStringLiteral("UPDATE sessionventes SET statutMontantTrouveCaisse = 'encours' WHERE id = %1"),
         QStringLiteral("Aucune session ouverte")},
        {QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'verrouille' WHERE id = %1"),
         QStringLiteral("Session verrouillée")},
        {QStringLiteral("UPDATE users SET verrouillage_actif = 1 WHERE id = 7 AND %1 > 0"), QStringLiteral("Session verrouillée")},
    };
    for (const Cas& c : cas) {
        // Session and user are put back in order before each case, so that only the cause under
        // test remains.
        base().executer(QStringLiteral("UPDATE sessionventes SET statut = 'Ouvert', statutMontantTrouveCaisse = 'confirmer', "
                                       "statut_verrouillage = 'deverrouille' WHERE id = :i"),
                        {{"i", session7}});
        base().executer(QStringLiteral("UPDATE users SET verrouillage_actif = 0 WHERE id = 7"));
        base().executer(c.preparation.arg(session7));
        EXPECT_EQ(refus([&] { s.ajouterProduit(coca, std::nullopt); }), c.attendu) << c.preparation.toStdString();
        EXPECT_EQ(refus([&] { s.changerQuantiteLigne(ligne, 3); }), c.attendu);
        // The session is checked before the order is looked up, so the number given does not
        // matter.
        EXPECT_EQ(refus([&] { s.reprendreCommande(1); }), c.attendu);
        EXPECT_EQ(refus([&] { s.envoyerEnCuisine(); }), c.attendu);
    }
    // The line still holds its first unit: no refused call changed it.
    EXPECT_EQ(v(QStringLiteral("SELECT quantiteVendue FROM caisse_resto_temps")), "1.000");
    // The user is still locked by the last case, yet the answer is about the quantity, then about
    // the right: both are checked before the session.
    EXPECT_EQ(refus([&] { s.ajouterProduit(coca, std::nullopt, quantite(0)); }), "Quantité invalide.");
    connecterAvec({});
    EXPECT_EQ(refus([&] { s.ajouterProduit(coca, std::nullopt); }), refusDroit);
}

TEST_F(TestServiceCaisseResto, PremiereCommandeSurTableEtAEmporter)
{
    // With no order open, reading gives an empty order with id 0 and no refusal.
    const CommandeResto vide = s.commandeCourante();
    EXPECT_EQ(vide.id, 0);
    EXPECT_TRUE(vide.numvente.isEmpty());
    EXPECT_TRUE(vide.lignes.isEmpty());

    EXPECT_EQ(s.ajouterProduit(coca, table7), "'Coca' ajouté avec succès !");
    // The same product added again joins the unsent line: one line of 2 for 1000.
    s.ajouterProduit(coca, table7);
    const CommandeResto c = s.commandeCourante();
    EXPECT_EQ(c.numvente, "VR00000001");
    EXPECT_EQ(c.tableId, table7);
    EXPECT_EQ(c.numeroTable, "7");
    EXPECT_EQ(c.couverts, 2);
    ASSERT_EQ(c.lignes.size(), 1);
    EXPECT_EQ(c.lignes.first().quantite, 2);
    EXPECT_EQ(c.total, 1000);
    // The code joins the table number, the day and a five-digit number, as in T7-, the date and
    // -00001.
    const QString jour = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(code) FROM table_sessions")), "T7-" + jour + "-00001");
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(typeVente, ' ', totalVente) FROM ventes")), "sur_place 1000.00");
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants")), "occupee");

    // Waiter 8 to take away; numbering goes on after the highest number, deleted rows included.
    base().executer(QStringLiteral("INSERT INTO ventes (numvente, statut, deleted_at) VALUES ('VR00000041', 'valide', NOW())"));
    // Without its counter the series has to be found again from the orders themselves: the highest
    // is 41, on a deleted one, so the next is 42.
    base().executer(QStringLiteral("DELETE FROM compteurs_documents WHERE cle = 'VR'"));
    {
        const PosteConnecte poste(8);
        // No table is given, so the order is a takeaway and has no table session.
        s.ajouterProduit(coca, std::nullopt);
    }
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(numvente, ' ', typeVente, ' ', COALESCE(table_session_id, '-')) FROM ventes "
                               "WHERE user_id = 8")),
              "VR00000042 emporter -");
}

TEST_F(TestServiceCaisseResto, AjoutsFusionnesAvantLaCuisineEtStock)
{
    s.ajouterProduit(coca, std::nullopt);
    s.ajouterProduit(coca, std::nullopt);
    envoyer();
    // The line sent to the kitchen is closed to additions. The star in the expected text marks it:
    // 2 sent, then a new line of 1.
    s.ajouterProduit(coca, std::nullopt);
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(quantiteVendue, IF(envoye_cuisine_at IS NULL, '', '*')) ORDER BY id) "
                               "FROM caisse_resto_temps")),
              "2.000*,1.000");

    // Every open line of the product counts against the stock.
    const qint64 rare = produit(base(), QStringLiteral("Jus"), 700, 3);
    // With a stock of 3 and 2 already sent, 2 more would make 4 and are refused, while 1 more
    // makes 3 and passes. The empty text means that nothing was refused.
    s.ajouterProduit(rare, std::nullopt, quantite(2));
    envoyer();
    EXPECT_EQ(refus([&] { s.ajouterProduit(rare, std::nullopt, quantite(2)); }),
              "Stock insuffisant pour 'Jus' ! (Disponible : 3)");
    EXPECT_EQ(refus([&] { s.ajouterProduit(rare, std::nullopt); }), "");
    const qint64 ligne = lireEntier(v(QStringLiteral("SELECT id FROM caisse_resto_temps WHERE produit_id = :p AND envoye_cuisine_at "
                                                     "IS NULL"),
                                      {{"p", rare}}));
    // Raising the unsent line from 1 to 2 would again ask for 4 in all.
    EXPECT_EQ(refus([&] { s.changerQuantiteLigne(ligne, 2); }), "Stock insuffisant ! (Disponible: 3)");
    // Stock control can be lifted at two levels, first for the product alone, then for the whole
    // store with the product's own switch back on. In both cases 5 more pass.
    base().executer(QStringLiteral("UPDATE produits SET gestion_stock = 0 WHERE id = :p"), {{"p", rare}});
    EXPECT_EQ(refus([&] { s.ajouterProduit(rare, std::nullopt, quantite(5)); }), "");
    base().executer(QStringLiteral("UPDATE produits SET gestion_stock = 1 WHERE id = :p"), {{"p", rare}});
    base().executer(QStringLiteral("UPDATE magasins SET gestionStock = 0"));
    EXPECT_EQ(refus([&] { s.ajouterProduit(rare, std::nullopt, quantite(5)); }), "");
    // The order total has two decimals and the sum of its lines four, so the last two characters
    // are cut before comparing.
    EXPECT_EQ(v(QStringLiteral("SELECT totalVente FROM ventes")),
              v(QStringLiteral("SELECT SUM(totalGeneral) FROM caisse_resto_temps WHERE statut = 'encours'")).chopped(2));
}

TEST_F(TestServiceCaisseResto, PlatAuPrixDeSesComposantsEtComplements)
{
    const qint64 plat = produit(base(), QStringLiteral("Garba"), 0, 0, QStringLiteral("Plat"));
    const qint64 attieke = produit(base(), QStringLiteral("Attiéké"), 400, 50);
    const qint64 thon = produit(base(), QStringLiteral("Thon"), 300, 50);
    // The dish has no price of its own. Two Attiéké at 400 and one Thon at 300 make 1100, and the
    // complement at 150 brings the line to 1250.
    base().executer(QStringLiteral("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :a, 2), (:p, :t, 1)"),
                    {{"p", plat}, {"a", attieke}, {"t", thon}});
    const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle, obligatoire) VALUES (:p, "
                                                    "'Piment', 1)"),
                             {{"p", plat}});
    const qint64 fort = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) "
                                                       "VALUES (:g, 'Fort', 150)"),
                                {{"g", g}});
    // The choice is checked before anything is written: a refusal must not leave an empty order
    // behind.
    EXPECT_EQ(refus([&] { s.ajouterProduit(plat, std::nullopt); }),
              "Le groupe « Piment » est obligatoire : choisissez au moins un complément.");
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes")), "0");
    // The same complement given twice counts once, in the price as in the rows.
    s.ajouterProduit(plat, std::nullopt, complements({fort, fort}));
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(prixUnitaire, ' ', totalGeneral) FROM caisse_resto_temps")), "1100.0000 1250.0000");
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temp_complements")), "1");
    const qint64 ligne = s.commandeCourante().lignes.first().id;
    // The complement is charged once per line and not per unit: 2 x 1100 + 150 = 2350.
    s.changerQuantiteLigne(ligne, 2);
    EXPECT_EQ(v(QStringLiteral("SELECT totalGeneral FROM caisse_resto_temps")), "2350.0000");
    // Stock is counted on the components. Four dishes need 4 Thon out of 3, though the 8 Attiéké
    // are there; the message names the dish and not the component.
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 3 WHERE id = :t"), {{"t", thon}});
    EXPECT_EQ(refus([&] { s.changerQuantiteLigne(ligne, 4); }), "Stock insuffisant pour 'Garba' !");
    base().executer(QStringLiteral("DELETE FROM compositions"));
    // The composition is read again at each addition, so a dish that has lost it can no longer be
    // sold.
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  s.ajouterProduit(plat, std::nullopt, complements({fort}));
              }),
              "Le Plat 'Garba' n'a pas de composition définie !");
}

// A chosen complement deleted while the waiter adds it: the line goes without it, never naming a complement that is gone.
TEST_F(TestServiceCaisseResto, ComplementSupprimePendantLAjout)
{
    // The group is not marked mandatory, so the line stays valid without its complement.
    const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle) VALUES (:p, 'Sauce')"),
                             {{"p", coca}});
    const qint64 glace = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) "
                                                        "VALUES (:g, 'Glace', 100)"),
                                 {{"g", g}});
    // The write runs on the connection b, while the complement is being deleted on the other side.
    // Using the fixture's service here would put both on the wrong connection.
    const QString r = ecritureDuranteSuppressionDe(
        parametresBase(), {QStringLiteral("complements"), glace},
        [&](BaseDonnees& b) { ServiceCaisseResto(b).ajouterProduit(coca, std::nullopt, complements({glace})); });
    EXPECT_EQ(r, QString());
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temp_complements")), "0");
    // 500 and not 600: the price of the vanished complement is not charged either.
    EXPECT_EQ(v(QStringLiteral("SELECT totalGeneral + 0e0 FROM caisse_resto_temps")), "500");
}

// A promotion that re-prices a line keeps its complements in its total, as the cart does.
TEST_F(TestServiceCaisseResto, PromotionGardeLesComplementsDeLaLigne)
{
    const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle) VALUES (:p, 'Sauce')"),
                             {{"p", coca}});
    const qint64 glace = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) "
                                                        "VALUES (:g, 'Glace', 150)"),
                                 {{"g", g}});
    // Two for 800.
    base().executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, quantite_cible, "
                                   "prix_special_cible) VALUES ('PRM1', 'Deux pour 800', 'quantite_prix_special', 1, 2, 800)"));
    // Two units at the special price of 800 plus 150 for the complement give 950; at the normal
    // price it would be 1150.
    OptionsAjoutResto o = complements({glace});
    o.quantite = 2;
    s.ajouterProduit(coca, table7, o);
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(totalGeneral + 0e0, ' ', promotion_prix_fixe) FROM caisse_resto_temps")), "950 1");
    EXPECT_EQ(v(QStringLiteral("SELECT totalVente + 0e0 FROM ventes")), "950");
    // Back to its own price when the promotion ends.
    base().executer(QStringLiteral("UPDATE promotions SET statut = 'inactif'"));
    // The third unit joins the line and the whole line is priced again: 3 x 500 + 150 = 1650.
    // Nothing of the special price remains on the first two.
    s.ajouterProduit(coca, table7);
    EXPECT_EQ(v(QStringLiteral("SELECT totalGeneral + 0e0 FROM caisse_resto_temps")), "1650");
}

TEST_F(TestServiceCaisseResto, VerrouDEditionEntreServeurs)
{
    s.ajouterProduit(coca, std::nullopt);
    const qint64 vente = venteCourante();
    struct Cas {
        QVariant delai; // null: no setting row
        int age;
        // When false, the lock is put under id 99, for which the message has no name to show and
        // speaks of a colleague.
        bool locker8;
        QString attendu;
    };
    const QString refus8 = QStringLiteral("Commande verrouillée par Traoré, réessayez dans quelques instants.");
    // The setting is in minutes and the age in seconds. Without a setting a lock of 30 s holds and
    // one of 130 s has lapsed. With 5 minutes, 200 s is still under 300 and holds. Zero turns the
    // lock off, and a value that is not a number still leaves a 30 s lock in force.
    const QList<Cas> cas = {
        {QVariant(), 30, true, refus8},
        {QVariant(), 130, true, ""},
        {QStringLiteral("2"), 30, true, refus8},
        {QStringLiteral("0"), 30, true, ""},
        {QStringLiteral("x"), 30, true, refus8},
        {QStringLiteral("5"), 200, true, refus8},
        {QVariant(), 30, false, "Commande verrouillée par un collègue, réessayez dans quelques instants."},
    };
    for (const Cas& c : cas) {
        // The row is removed first, so that the cases without a setting really run without one.
        base().executer(QStringLiteral("DELETE FROM configurations_comptables WHERE cle = 'resto_verrouillage_commande_minutes'"));
        if (!c.delai.isNull())
            base().executer(QStringLiteral("INSERT INTO configurations_comptables (cle, valeur) VALUES "
                                           "('resto_verrouillage_commande_minutes', :v)"),
                            {{"v", c.delai}});
        base().executer(QStringLiteral("UPDATE ventes SET verrouille_par = :u, verrouille_le = NOW() - INTERVAL :a SECOND WHERE id = :v"),
                        {{"u", c.locker8 ? 8 : 99}, {"a", c.age}, {"v", vente}});
        EXPECT_EQ(refus([&] { s.ajouterProduit(coca, std::nullopt); }), c.attendu) << c.delai.toString().toStdString() << c.age;
        // A lapsed lock does not just let the waiter through: his addition takes the lock over in
        // his name.
        if (c.attendu.isEmpty()) {
            EXPECT_EQ(v(QStringLiteral("SELECT verrouille_par FROM ventes WHERE id = :v"), {{"v", vente}}), "7");
        }
    }
}

TEST_F(TestServiceCaisseResto, BalayageDesCommandesVides)
{
    // Choosing a table opens an order at once, before any product.
    s.selectionnerTable(table7);
    const qint64 premiere = venteCourante();
    // At 5 s the empty order is still recent, so the product goes into it.
    base().executer(QStringLiteral("UPDATE ventes SET created_at = NOW() - INTERVAL 5 SECOND"));
    s.ajouterProduit(coca, table7);
    EXPECT_EQ(venteCourante(), premiere);

    s.supprimerCommande();
    s.selectionnerTable(table7);
    const qint64 vide = venteCourante();
    // At 11 s the empty order is swept away by the next addition, which opens another one on the
    // same table. The limit lies between these two ages.
    base().executer(QStringLiteral("UPDATE ventes SET created_at = NOW() - INTERVAL 11 SECOND WHERE id = :v"), {{"v", vide}});
    s.ajouterProduit(coca, table7);
    EXPECT_NE(venteCourante(), vide);
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE id = :v"), {{"v", vide}}), "0");
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants")), "occupee");
    // Five changes: the table is chosen, the order deleted, the table chosen again, the empty
    // order swept, and the new order seated. The sweep must free the table before it is taken
    // again.
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(nouveau_statut ORDER BY id) FROM historique_statuts WHERE statutable_id = :t"),
                {{"t", table7}}),
              "occupee,libre,occupee,libre,occupee");
}

TEST_F(TestServiceCaisseResto, LignesAppartenantAuServeur)
{
    s.ajouterProduit(coca, std::nullopt);
    const qint64 ligne = s.commandeCourante().lignes.first().id;
    // Zero is not a way to remove a line, since that would avoid giving a reason.
    EXPECT_EQ(refus([&] { s.changerQuantiteLigne(ligne, 0); }), "Pour retirer un article, utilisez l'annulation avec motif.");
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  s.changerQuantiteLigne(ligne, 2);
              }), "Action non autorisée");
    EXPECT_EQ(refus([&] { s.changerQuantiteLigne(999999, 2); }), "Article introuvable.");
    const qint64 motif = inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle) VALUES ('autre', 'Autre')"));
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  s.annulerLigne(QStringLiteral("x"), ligne, motif);
              }), "Action non autorisée");
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  // The order read here is that of waiter 7, because venteCourante() defaults to 7
                  // even under the login of 8.
                  s.mettreEnAttente(venteCourante());
              }), "Action non autorisée");
    envoyer();
    // Once the kitchen has the line, its quantity is frozen even for its owner.
    EXPECT_EQ(refus([&] { s.changerQuantiteLigne(ligne, 2); }),
              "Cet article a déjà été envoyé en cuisine : impossible de modifier la quantité. Annulez-le si besoin.");
    // A deleted order's lines are out of reach.
    base().executer(QStringLiteral("UPDATE ventes SET deleted_at = NOW()"));
    EXPECT_EQ(refus([&] { s.marquerLigneServie(ligne); }), "Article introuvable.");
}

TEST_F(TestServiceCaisseResto, AnnulationDeLigneAvantEtApresLaCuisine)
{
    const qint64 autre = inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle) VALUES ('autre', 'Autre')"));
    const qint64 erreur = inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle) VALUES ('erreur', 'Erreur')"));
    const qint64 jus = produit(base(), QStringLiteral("Jus"), 700);
    s.ajouterProduit(coca, table7);
    envoyer();
    // Added after the sending, this line stays unsent: the test needs one line on each side of the
    // kitchen.
    s.ajouterProduit(jus, table7);
    const qint64 envoyee = lireEntier(v(QStringLiteral("SELECT id FROM caisse_resto_temps WHERE produit_id = :p"), {{"p", coca}}));
    const qint64 nouvelle = lireEntier(v(QStringLiteral("SELECT id FROM caisse_resto_temps WHERE produit_id = :p"), {{"p", jus}}));

    // The reason 'autre' needs a detail, blanks do not count as one, the text stops at 255
    // characters and the reason must exist.
    EXPECT_EQ(refus([&] { s.annulerLigne(QStringLiteral("  "), nouvelle, autre); }),
              "Merci de préciser le motif (\"Autre\" sélectionné).");
    EXPECT_EQ(refus([&] { s.annulerLigne(QString(256, u'é'), nouvelle, autre); }),
              "Le détail du motif est trop long (255 caractères maximum).");
    EXPECT_EQ(refus([&] { s.annulerLigne({}, nouvelle, 999999); }), "Le motif d'annulation est introuvable.");
    // With the basic till right a waiter can drop an unsent line, but not one that the kitchen is
    // already preparing.
    connecterAvec({QStringLiteral("restaurants.caisse")});
    EXPECT_EQ(refus([&] { s.annulerLigne({}, envoyee, erreur); }),
              "Cet article est déjà en préparation : seul un responsable peut l'annuler.");
    // The cart is not empty yet, since the sent line remains.
    const ResultatAnnulationLigne avant = s.annulerLigne({}, nouvelle, erreur);
    EXPECT_FALSE(avant.dejaEnCuisine);
    EXPECT_FALSE(avant.panierVide);
    connecterAvec(droitsCaisseResto);
    const QString hostile = QStringLiteral("l'apostrophe \\ :x 🧾");
    const ResultatAnnulationLigne apres = s.annulerLigne(hostile, envoyee, autre);
    EXPECT_TRUE(apres.dejaEnCuisine);
    EXPECT_TRUE(apres.panierVide);
    // A sent line is not erased: it stays with its new status, its author and the detail exactly
    // as typed.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', annulee_par, '|', annulation_detail) FROM caisse_resto_temps")),
              "annulee|7|" + hostile);
    // The audit tells the two situations apart by the name of the action.
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(action ORDER BY id) FROM audit_logs WHERE action LIKE 'annulation%'")),
              "annulation_ligne_avant_preparation,annulation_ligne_apres_preparation");
    // No active line is left, so the table is free again although the order still exists.
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants")), "libre");
    // The order keeps its cancelled kitchen line.
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes")), "1");
    // The ticket that warns the kitchen is built after the cancellation, from the line that was
    // kept.
    const TicketCuisine t = s.ticketAnnulationLigne(envoyee);
    EXPECT_TRUE(t.annulation);
    EXPECT_EQ(t.lignes.first().libelle, "Coca");
}

TEST_F(TestServiceCaisseResto, EnvoisEnCuisineEtStatuts)
{
    EXPECT_EQ(refus([&] { envoyer(); }), "Aucune vente en cours.");
    const qint64 t5 = table(base(), QStringLiteral("5"), QStringLiteral("libre"), QStringLiteral("Terrasse"));
    const qint64 cafe = produit(base(), QStringLiteral("Café"), 300);
    s.ajouterProduit(coca, t5, quantite(1));
    // A quantity need not be whole. The articles of the batch below carry 1.5, while the ticket
    // line shows 1.
    s.changerQuantiteLigne(s.commandeCourante().lignes.first().id, 1.5);
    // A line that waiter 8 added to the order leaves with the batch.
    const qint64 vente = venteCourante();
    base().executer(QStringLiteral("INSERT INTO caisse_resto_temps (vente_id, produit_id, user_id, quantiteVendue, totalGeneral, "
                                   "statut, created_at) VALUES (:v, :p, 8, 1, 300, 'encours', NOW(6))"),
                    {{"v", vente}, {"p", cafe}});
    // The first batch is not an addition, and its ticket carries no batch number; from the second
    // one on, both are set.
    const ResultatEnvoiCuisine un = s.envoyerEnCuisine();
    EXPECT_EQ(un.numeroLot, 1);
    EXPECT_FALSE(un.ajout);
    // The batch takes the unsent lines of the whole order, whoever typed them.
    ASSERT_EQ(un.articles.size(), 2);
    EXPECT_EQ(un.articles.first().second, 1.5);
    ASSERT_TRUE(un.ticket);
    EXPECT_EQ(un.ticket->lignes.first().quantite, 1);
    EXPECT_FALSE(un.ticket->numeroLot);
    EXPECT_EQ(un.ticket->nomTable, "Terrasse");
    EXPECT_EQ(un.ticket->numero, "VR00000001");
    // With nothing left to send the call succeeds without a batch number and leaves no trace in
    // the audit.
    const ResultatEnvoiCuisine rien = s.envoyerEnCuisine();
    EXPECT_FALSE(rien.numeroLot);
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'envoi_cuisine'")), "1");

    // The steps go in order: in preparation, ready, served, to be paid. A step asked for too
    // early, or twice, is refused with the text of that step.
    EXPECT_EQ(refus([&] { s.marquerAEncaisser(vente); }), "Cette commande n'est pas encore servie.");
    s.marquerPrete(vente);
    EXPECT_EQ(refus([&] { s.marquerPrete(vente); }), "Cette commande n'est pas en préparation.");
    EXPECT_EQ(refus([&] { s.marquerAEncaisser(vente); }), "Cette commande n'est pas encore servie.");
    // Adding to an order that is already ready opens a second batch.
    s.ajouterProduit(cafe, t5);
    const ResultatEnvoiCuisine deux = s.envoyerEnCuisine();
    EXPECT_EQ(deux.numeroLot, 2);
    EXPECT_TRUE(deux.ajout);
    EXPECT_EQ(deux.ticket->numeroLot, 2);
    // A later batch keeps the order's kitchen status and the table's.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(v.statut_cuisine, ' ', t.statut) FROM ventes v JOIN table_restaurants t ON "
                               "t.id = v.table_id")),
              "prete prete");
    // This line is never sent, so serving the order must leave it out: the three sent lines are
    // marked and the fourth is not.
    s.ajouterProduit(coca, t5);
    s.marquerServie(vente);
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(IF(servie_at IS NULL, 'n', 's') ORDER BY id) FROM caisse_resto_temps")),
              "s,s,s,n");
    EXPECT_EQ(refus([&] { s.marquerServie(vente); }), "Cette commande n'est pas prête à être marquée servie.");
    s.marquerAEncaisser(vente);
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants WHERE id = :t"), {{"t", t5}}), "a_encaisser");
    // Four backslashes in the source become two in the query and one for the database. The second
    // batch adds no row here, since it left the status alone.
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(COALESCE(ancien_statut, '-'), '>', nouveau_statut) ORDER BY id) FROM "
                               "historique_statuts WHERE statutable_type = 'App\\\\Models\\\\Vente'")),
              "->en_preparation,en_preparation>prete,prete>servie");
    // An unknown order is refused as not found, before any question of status.
    EXPECT_EQ(refus([&] { s.marquerPrete(999999); }), "Vente introuvable.");
    const QList<EvenementCommande> h = s.historiqueCommande(vente);
    ASSERT_FALSE(h.isEmpty());
    QStringList libelles;
    for (const EvenementCommande& e : h)
        libelles << e.libelle;
    // The history merges several sources: batches, status changes and audit entries each give
    // their own wording.
    EXPECT_TRUE(libelles.contains("Envoi en cuisine (lot n°2)")) << libelles.join(u';').toStdString();
    EXPECT_TRUE(libelles.contains("Statut cuisine : — → en_preparation"));
    EXPECT_TRUE(libelles.contains("Envoi cuisine"));
    // The rank of the last event equals the number of events.
    EXPECT_EQ(h.last().rang, h.size());
}

TEST_F(TestServiceCaisseResto, ServiceLigneParLigne)
{
    const qint64 jus = produit(base(), QStringLiteral("Jus"), 700);
    s.ajouterProduit(coca, table7);
    s.ajouterProduit(jus, table7);
    const qint64 vente = venteCourante();
    envoyer();
    // Read before Eau is added, so the list holds the two sent lines only.
    const QList<LigneCommandeResto> l = s.commandeCourante().lignes;
    s.ajouterProduit(produit(base(), QStringLiteral("Eau"), 200), table7);
    // The first line of the order is now Eau, the one not yet sent.
    EXPECT_EQ(refus([&] { s.marquerLigneServie(s.commandeCourante().lignes.first().id); }),
              "Cet article n'a pas encore été envoyé en cuisine.");
    // One sent line out of two is served, so the table is partly served.
    s.marquerLigneServie(l[0].id);
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants")), "partiellement_servie");
    // With the second one the order and the table become served. The unsent Eau does not hold them
    // back.
    s.marquerLigneServie(l[1].id);
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(v.statut_cuisine, ' ', t.statut) FROM ventes v JOIN table_restaurants t ON "
                               "t.id = v.table_id WHERE v.id = :v"),
                {{"v", vente}}),
              "servie servie");
}

TEST_F(TestServiceCaisseResto, AttenteRepriseEtSuppression)
{
    // Deleting an order cancels its sent lines under the reason 'autre', so that reason has to
    // exist for this first part.
    const qint64 motif = inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle) VALUES ('autre', 'Autre')"));
    s.ajouterProduit(coca, table7);
    envoyer();
    const qint64 tenue = venteCourante();
    EXPECT_EQ(s.mettreEnAttente(tenue), "Commande mise en attente");
    EXPECT_EQ(s.listerCommandesEnAttente().size(), 1);
    s.ajouterProduit(coca, std::nullopt);
    // An order with articles blocks the resuming of another one, whoever owns it; nothing is
    // merged.
    EXPECT_EQ(refus([&] { s.reprendreCommande(tenue); }),
              "Vous avez déjà une commande en cours avec des articles. Terminez-la ou videz le panier avant de reprendre une "
              "commande.");
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  s.reprendreCommande(tenue);
              }), "Vous n'êtes pas autorisé à reprendre cette commande");
    s.supprimerCommande();
    // An empty current order gives way to the resumed one.
    s.nouvelleCommandeAEmporter();
    // The empty takeaway order opened just above does not count as an order in progress.
    EXPECT_EQ(s.reprendreCommande(tenue), "Commande reprise avec succès");
    EXPECT_EQ(venteCourante(), tenue);
    EXPECT_EQ(s.mettreEnAttente(tenue), "Commande mise en attente");
    // For another waiter the held order is reported as not found.
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  s.supprimerCommandeEnAttente(tenue);
              }), "Vente non trouvée");
    EXPECT_EQ(s.supprimerCommandeEnAttente(tenue), "Vente en attente supprimée");
    // The waiter gave no reason: the service fills in 'autre' and its own detail.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, ' ', motif_annulation_id, ' ', annulation_detail) FROM caisse_resto_temps")),
              QStringLiteral("annulee %1 Abandon du panier").arg(motif));
    // The cancelled kitchen line keeps its order, in the bin.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(v.statut, ' ', v.deleted_at IS NOT NULL) FROM caisse_resto_temps c JOIN ventes v ON v.id = "
                               "c.vente_id")),
              "attente 1");
    EXPECT_TRUE(s.listerCommandesEnAttente().isEmpty());
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants")), "libre");
    // Without an 'autre' reason kitchen lines are deleted too.
    base().executer(QStringLiteral("DELETE FROM motifs_annulation"));
    // The lines of the first part are removed, so the count below concerns the new order alone.
    base().executer(QStringLiteral("DELETE FROM caisse_resto_temps"));
    s.ajouterProduit(coca, std::nullopt);
    envoyer();
    const qint64 envoyee = venteCourante();
    s.supprimerCommande();
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps")), "0");
    // Its kitchen ticket still names it: kept in the bin.
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM envois_cuisine e JOIN ventes v ON v.id = e.vente_id AND v.deleted_at IS NOT NULL "
                               "WHERE v.id = :v"),
                {{"v", envoyee}}),
              "1");
    // The order in the bin no longer counts as current.
    EXPECT_EQ(refus([&] { s.supprimerCommande(); }), "Aucune vente en cours");
}

TEST_F(TestServiceCaisseResto, OperationsDeTables)
{
    const qint64 t2 = table(base(), QStringLiteral("2"));
    const qint64 t3 = table(base(), QStringLiteral("3"));
    const qint64 reservee = table(base(), QStringLiteral("9"));
    // The 7 is a number of days from today, as the date in the expected refusal shows.
    insererReservation(base(), reservee, 7, QStringLiteral("19:30:00"));
    EXPECT_EQ(refus([&] { s.passerSurPlace(reservee); }),
              "Cette table est réservée pour Awa le " + QDate::currentDate().addDays(7).toString(Qt::ISODate)
                  + " à 19:30. Gérez-la depuis le module Réservations.");
    // Both ways of seating an order meet the same refusal; here only its beginning is compared.
    EXPECT_EQ(refus([&] { s.selectionnerTable(reservee); }).left(29), "Cette table est réservée pour");

    s.ajouterProduit(coca, table7);
    // The order itself moves: table 7 becomes free and table 2 occupied.
    EXPECT_EQ(s.changerTable(t2, QStringLiteral("changer")), "Table changée avec succès");
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(numero_table, statut) ORDER BY id) FROM table_restaurants")),
              "7libre,2occupee,3libre,9libre");
    EXPECT_EQ(refus([&] { s.changerTable(t3, QStringLiteral("x")); }), "Option invalide");
    // With this option the first order stays on table 2, put on hold, and a new one opens on table
    // 3. Both have a table session, shown by the plus sign.
    EXPECT_EQ(s.changerTable(t3, QStringLiteral("nouvelle_commande")), "Nouvelle commande créée");
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(statut, '@', table_id, IF(table_session_id IS NULL, '', '+')) ORDER BY "
                               "id) FROM ventes")),
              QStringLiteral("attente@%1+,encours@%2+").arg(t2).arg(t3));
    // Another waiter cannot seat on a table holding waiter 7's current order.
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  s.ajouterProduit(coca, t3);
              }), "Cette table est déjà occupée par un autre caissier");
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  // Waiter 8 cannot free a table under the order of waiter 7, who can do it
                  // himself just after.
                  s.libererTable(t3);
              }),
              "Cette table a une vente en cours (autre vendeur) - encaissez-la ou annulez-la avant de la libérer.");
    // Freeing the table does not end the order: it stays current, without a table.
    EXPECT_EQ(s.libererTable(t3), "Table libérée avec succès");
    EXPECT_EQ(v(QStringLiteral("SELECT COALESCE(table_id, 'aucune') FROM ventes WHERE statut = 'encours'")), "aucune");

    EXPECT_EQ(refus([&] { s.fusionnerTables(t3, {t3}); }), "Sélectionnez au moins une autre table à fusionner.");
    // Table 2 still has the order on hold, so it is not free.
    EXPECT_EQ(refus([&] { s.fusionnerTables(t3, {t2}); }), "La table 2 n'est pas libre et ne peut pas être fusionnée.");
    EXPECT_EQ(refus([&] { s.fusionnerTables(t3, {999999}); }), "Une des tables sélectionnées est introuvable.");
    // The main table found in its own list is skipped, which leaves tables 7 and 9. A booking a
    // week ahead does not prevent the merge.
    s.fusionnerTables(t3, {t3, table7, reservee});
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM table_restaurants WHERE fusionnee_avec_id = :p AND statut = 'fusionnee'"),
                {{"p", t3}}),
              "2");
    EXPECT_EQ(refus([&] { s.separerTables(t2); }), "Cette table n'a aucune table fusionnée.");
    // Separating frees the two tables again. With table 3 that makes three free ones, since table
    // 2 keeps its order.
    s.separerTables(t3);
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM table_restaurants WHERE statut = 'libre'")), "3");
    // The audit names the tables by their number and not by their id.
    EXPECT_EQ(v(QStringLiteral("SELECT donnees_apres FROM audit_logs WHERE action = 'fusion_tables'")),
              "{\"tables_secondaires\":[\"7\",\"9\"]}");
}

TEST_F(TestServiceCaisseResto, TransfertVersLaSessionDuNouveauServeur)
{
    s.ajouterProduit(coca, table7);
    const qint64 vente = venteCourante();
    // This user exists but has no till session, which is what the first refusal is about.
    base().executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (9, 'Yao', 'yao', 'ac')"));
    EXPECT_EQ(refus([&] { s.transfererCommande(vente, 9); }),
              "Ce serveur n'a pas de session ouverte sur la caisse restaurant.");
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  // Waiter 8 cannot pull the order to himself: only its holder hands it over.
                  s.transfererCommande(vente, 8);
              }), "Action non autorisée");
    EXPECT_EQ(refus([&] { s.transfererCommande(vente, 404); }), "Utilisateur introuvable.");
    {
        const PosteConnecte poste(8);
        // Waiter 8 already has a current order when the transfer comes.
        s.ajouterProduit(coca, std::nullopt);
    }
    s.transfererCommande(vente, 8);
    // The order moves to the new waiter's own session, goes on hold beside his current one, and
    // loses the edit lock of the waiter who gave it. Its lines change hands as well.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(user_id, ' ', session_id, ' ', statut, ' ', COALESCE(verrouille_par, '-')) FROM ventes "
                               "WHERE id = :v"),
                {{"v", vente}}),
              QStringLiteral("8 %1 attente -").arg(session8));
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT user_id) FROM caisse_resto_temps WHERE vente_id = :v"), {{"v", vente}}), "8");
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  // Its new holder cannot pass it on while it is on hold.
                  s.transfererCommande(vente, 7);
              }), "Seule une commande en cours peut être transférée.");
    {
        const PosteConnecte poste(8);
        EXPECT_EQ(s.listerCommandesEnAttente().size(), 1);
    }
}

TEST_F(TestServiceCaisseResto, ServeurParDefaut)
{
    // The pair gives first whether the default is in use, then the waiter remembered.
    EXPECT_EQ(s.lireServeurParDefaut(), qMakePair(false, std::optional<qint64>()));
    s.ajouterProduit(coca, std::nullopt);
    s.definirServeur(8, true);
    EXPECT_EQ(s.lireServeurParDefaut(), qMakePair(true, std::optional<qint64>(8)));
    EXPECT_EQ(s.commandeCourante().serveurId, 8);
    // Turning the default off takes the waiter off the current order but still remembers 8, now
    // inactive.
    s.definirServeur(std::nullopt, false);
    EXPECT_EQ(s.lireServeurParDefaut(), qMakePair(false, std::optional<qint64>(8)));
    EXPECT_EQ(s.commandeCourante().serveurId, std::nullopt);
}

// A waiter acts for himself only: logged in on his own workstation, another waiter
// neither sees nor moves an order that is not his, and writes nothing.
TEST_F(TestServiceCaisseResto, LeServeurAgitPourLuiSeulement)
{
    s.ajouterProduit(coca, table7);
    const qint64 vente = venteCourante();
    // A separate account with the same till rights: what stops it is the ownership of the order
    // and not a missing right.
    SessionReelle session(base(), parametresBase(), droitsCaisseResto);
    ouvrirSession(base(), session.id());
    // Sums up orders, statuses, quantities and batches in one text, so that any write shows as a
    // difference. CONCAT gives NULL as soon as one part is NULL; the line added first keeps the
    // sum from being so.
    const auto trace = [&] {
        return v(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM ventes), '/', (SELECT GROUP_CONCAT(statut) FROM ventes), '/', "
                                "(SELECT SUM(quantiteVendue) FROM caisse_resto_temps), '/', (SELECT COUNT(*) FROM envois_cuisine))"));
    };
    const QString avant = trace();
    // Three ways to touch the order of waiter 7. Each must be refused with some text and leave the
    // summary as it was.
    const QList<std::pair<const char*, std::function<void()>>> appels{
        {"attente", [&] { s.mettreEnAttente(vente); }},
        {"transfert", [&] { s.transfererCommande(vente, session.id()); }},
        {"reprise", [&] { s.reprendreCommande(vente); }},
    };
    for (const auto& [nom, appel] : appels) {
        SCOPED_TRACE(nom);
        EXPECT_NE(SessionReelle::surPoste(appel), QString());
        EXPECT_EQ(trace(), avant);
    }
    // Reading is not refused: the other waiter just finds no order.
    CommandeResto lue;
    EXPECT_EQ(SessionReelle::surPoste([&] { lue = s.commandeCourante(); }), QString());
    EXPECT_EQ(lue.id, 0);
    // The same account can work normally, and its product opens an order of its own.
    EXPECT_EQ(SessionReelle::surPoste([&] { s.ajouterProduit(coca, std::nullopt); }), QString());
    EXPECT_EQ(lireEntier(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE user_id = :u"), {{"u", session.id()}})), 1);
    const QString apres = trace();
    // The account is disabled while its till session is still open; the next call must already be
    // refused and write nothing.
    session.desactiver();
    EXPECT_EQ(SessionReelle::surPoste([&] { s.ajouterProduit(coca, std::nullopt); }),
              QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(trace(), apres);
}

TEST_F(TestServiceCaisseResto, UneTableLibreAssiseDeuxFois)
{
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        // Shared by both threads, hence atomic; odd values log in waiter 7 and even ones waiter 8.
        static std::atomic<int> n{0};
        const qint64 user = ++n % 2 ? 7 : 8;
        const PosteConnecte poste(user);
        ServiceCaisseResto(b).ajouterProduit(coca, table7);
        return QString();
    });
    // Either waiter may come first, so the results are compared as a set: one seated, one refused.
    EXPECT_EQ(QSet<QString>(r.begin(), r.end()),
              (QSet<QString>{QString(), QStringLiteral("Cette table est déjà occupée par un autre caissier")}))
        << r.join(u'|').toStdString();
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE table_id = :t"), {{"t", table7}}), "1");
}

TEST_F(TestServiceCaisseResto, HuitPostesOuvrentDesCommandes)
{
    // Eight accounts, 11 to 18, each with a session and a table of its own. Nothing sets them
    // against each other except the shared numbering.
    QList<qint64> tables;
    for (int i = 0; i < 8; ++i) {
        const qint64 u = 11 + i;
        base().executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (:u, CONCAT('S', :u), CONCAT('s', :u), "
                                       "'ac')"),
                        {{"u", u}});
        ouvrirSession(base(), u);
        tables << table(base(), QStringLiteral("T%1").arg(i));
    }
    const QStringList r = course(8, [&](BaseDonnees& b, int i) {
        const PosteConnecte poste(11 + i);
        ServiceCaisseResto(b).ajouterProduit(coca, tables[i]);
    });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'|').toStdString();
    // Eight distinct numbers: two orders opened at the same moment must not get the same one.
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(DISTINCT numvente) FROM ventes WHERE numvente LIKE 'VR%'")), "8");
    // The part after the last dash is the number of the table session. It must differ too, since
    // the series runs across tables.
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(DISTINCT SUBSTRING_INDEX(code, '-', -1)) FROM table_sessions")), "8");
}

// The quantity already ordered and the unsent line are read after the
// waiter's order is locked: eight additions of one waiter at once make one
// order and one line, and never sell more than the stock.
// A dish deleted while a waiter adds it: the line or the deletion is refused, never a line naming a product that is
// gone.
TEST_F(TestServiceCaisseResto, AjoutDUnProduitSupprime)
{
    // The same account deletes and adds, so it needs both rights.
    connecterAvec(droitsCaisseResto + QStringList{QStringLiteral("products.delete")});
    for (int tour = 0; tour < 6; ++tour) {
        base().executer(QStringLiteral("DELETE FROM caisse_resto_temps"));
        const qint64 plat = produit(base(), QStringLiteral("Plat %1").arg(tour), 3000);
        // Workstation 0 deletes and workstation 1 adds; the results come back under the same
        // numbers.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceProduits(b).supprimerProduit(plat);
            else
                ServiceCaisseResto(b).ajouterProduit(plat, std::nullopt);
        });
        const bool supprime = v(QStringLiteral("SELECT COUNT(*) FROM produits WHERE id = %1").arg(plat)) == "0";
        const bool ajoute = v(QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE produit_id = %1").arg(plat)) == "1";
        // Exactly one of the two may have happened. Both would leave a line on a product that is
        // gone, and neither would mean that both were refused.
        EXPECT_NE(supprime, ajoute) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // Looks at the loser: the addition if the product is gone, otherwise the deletion.
        EXPECT_EQ(r.at(supprime ? 1 : 0),
                  supprime ? QStringLiteral("Produit inexistant !") : QStringLiteral("Impossible de supprimer ce produit : 1 vente(s) en cours."))
            << "tour " << tour;
    }
}

TEST_F(TestServiceCaisseResto, HuitPostesDuMemeServeurAjoutentLeMemeProduit)
{
    // Five in stock for eight additions of one unit: five pass and three are refused.
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 5 WHERE id = :p"), {{"p", coca}});
    const qint64 produitId = coca;
    const QStringList r = course(8, [produitId](BaseDonnees& b, int) { ServiceCaisseResto(b).ajouterProduit(produitId, std::nullopt); });
    EXPECT_EQ(succesCourse(r), 5) << r.join(u'\n').toStdString();
    for (const QString& e : r) {
        if (!e.isEmpty()) {
            EXPECT_TRUE(e.startsWith(QStringLiteral("Stock insuffisant pour 'Coca'"))) << e.toStdString();
        }
    }
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE user_id = 7 AND statut = 'encours' AND deleted_at IS NULL")), "1");
    // The successes end up on a single line of 5. Two additions that each saw no unsent line would
    // have made two.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(COUNT(*), '|', SUM(quantiteVendue) + 0e0) FROM caisse_resto_temps WHERE statut = "
                               "'encours'")),
              "1|5");
}

// Two workstations opening an order on the same free table at once: the same waiter's
// two make one order with one line of two; of two waiters, one gets the table and the
// other is refused in French. So too when the host marked the table 'occupee' and
// opened its table session with no order on it, and each waiter seats an order he
// already holds: nothing of the table needs a change there.
TEST_F(TestServiceCaisseResto, DeuxPostesOuvrentLaMemeTable)
{
    // Holds the second account, the number of successes expected, and whether the host had already
    // opened the table.
    struct Cas {
        const char* nom;
        qint64 second;
        int succes;
        bool marquee;
    };
    const qint64 eau = produit(base(), QStringLiteral("Eau"), 300);
    // The marked case comes four times because the two calls may interleave differently at each
    // run.
    for (const Cas& c : {Cas{"même serveur", 7, 2, false}, Cas{"deux serveurs", 8, 1, false},
                         Cas{"deux serveurs, table marquée occupée (1)", 8, 1, true},
                         Cas{"deux serveurs, table marquée occupée (2)", 8, 1, true},
                         Cas{"deux serveurs, table marquée occupée (3)", 8, 1, true},
                         Cas{"deux serveurs, table marquée occupée (4)", 8, 1, true}}) {
        // Orders, lines, table sessions and counters of the case before are cleared, so the counts
        // below concern this case alone.
        for (const char* t : {"caisse_resto_temps", "ventes", "table_sessions", "compteurs_documents"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        base().executer(QStringLiteral("UPDATE table_restaurants SET statut = :s"),
                        {{"s", c.marquee ? QStringLiteral("occupee") : QStringLiteral("libre")}});
        if (c.marquee) {
            base().executer(QStringLiteral("INSERT INTO table_sessions (code, table_restaurant_id, statut, ouverte_le) "
                                           "VALUES ('TS-HOTE', :t, 'ouverte', NOW())"),
                            {{"t", table7}});
            // Each waiter starts with a takeaway order holding one Coca, which he then tries to
            // bring to the table.
            for (const qint64 u : {qint64(7), c.second}) {
                const PosteConnecte poste(u);
                s.ajouterProduit(coca, std::nullopt);
            }
        }
        // Of two waiters, each his own product: their lines share no row.
        const qint64 t = table7, p = coca, second = c.second, autre = c.second == 7 ? coca : eau;
        // Each thread logs its own waiter in and uses its own connection. The values are copied
        // into the lambda.
        const QStringList r = course(2, [t, p, second, autre](BaseDonnees& b, int i) {
            const qint64 u = i == 0 ? 7 : second;
            const PosteConnecte poste(u);
            ServiceCaisseResto(b).ajouterProduit(i == 0 ? p : autre, t);
        });
        EXPECT_EQ(succesCourse(r), c.succes) << c.nom << " : " << r.join(u'|').toStdString();
        for (const QString& e : r) {
            if (!e.isEmpty()) {
                EXPECT_EQ(e, QStringLiteral("Cette table est déjà occupée par un autre caissier")) << c.nom;
            }
        }
        // Whatever the case, one single current order sits on the table.
        EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE table_id = :t AND statut = 'encours' AND deleted_at IS NULL"),
                    {{"t", t}}),
                  "1")
            << c.nom;
        // Each success adds one unit, and the marked cases start with two: same waiter 2, two
        // waiters 1, marked table 1 + 2 = 3. The refused waiter keeps his first unit.
        EXPECT_EQ(v(QStringLiteral("SELECT SUM(quantiteVendue) + 0e0 FROM caisse_resto_temps WHERE statut = 'encours'")),
                  QString::number(c.succes + (c.marquee ? 2 : 0)))
            << c.nom;
    }
}

TEST_F(TestServiceCaisseResto, DeuxEnvoisSimultanes)
{
    s.ajouterProduit(coca, table7);
    const qint64 jus = produit(base(), QStringLiteral("Jus"), 700);
    // The first batch goes out before the race, so the two calls compete for the second one.
    envoyer();
    s.ajouterProduit(jus, table7);
    const qint64 vente = venteCourante();
    // Written directly because the service would have merged it with the other Jus; two unsent
    // lines are wanted.
    base().executer(QStringLiteral("INSERT INTO caisse_resto_temps (vente_id, produit_id, user_id, quantiteVendue, totalGeneral, "
                                   "statut, created_at) VALUES (:v, :p, 7, 1, 700, 'encours', NOW(6))"),
                    {{"v", vente}, {"p", jus}});
    // One workstation sends both lines as batch 2. The other finds nothing left, which is not a
    // refusal, so both succeed and there is no batch 3.
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceCaisseResto(b).envoyerEnCuisine();
        return QString();
    });
    EXPECT_EQ(r, (QStringList{QString(), QString()}));
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(numero_lot ORDER BY numero_lot) FROM envois_cuisine")), "1,2");
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE envoye_cuisine_at IS NULL")), "0");
}

// A quantity no column holds, or a line total beyond its column, is refused
// at its field in French; the line keeps its quantity.
TEST_F(TestServiceCaisseResto, QuantiteHorsDesBornes)
{
    s.ajouterProduit(coca, std::nullopt);
    const qint64 ligne = s.commandeCourante().lignes.first().id;
    for (const MontantHostile& m : montantsHostiles) {
        const QString r = refus([&] { s.changerQuantiteLigne(ligne, m.valeur); });
        EXPECT_TRUE(estRefusMontant(r, QStringLiteral("La quantité"))) << m.texte << " : " << r.toStdString();
    }
    const qint64 fanta = produit(base(), QStringLiteral("Fanta"), 500);
    // Stock is raised far beyond the quantities below, otherwise the stock would refuse them
    // first.
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 99999999999"));
    // Changed, added to the same line, or on a line of its own.
    for (const auto& action : std::initializer_list<std::function<void()>>{
             [&] { s.changerQuantiteLigne(ligne, 5e8); }, [&] { s.ajouterProduit(coca, std::nullopt, quantite(1000000000)); },
             [&] { s.ajouterProduit(fanta, std::nullopt, quantite(1000000000)); }}) {
        // The quantity alone is not the obstacle: at 500 each, 5e8 units make a line of 2.5e11 and
        // 1e9 units one of 5e11, so the message is about the line total.
        const QString r = refus(action);
        EXPECT_TRUE(estRefusMontant(r, QStringLiteral("Le total de la ligne"))) << r.toStdString();
    }
    // One line of 1 remains: the Fanta was not written either.
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(quantiteVendue + 0e0) FROM caisse_resto_temps")), "1");
}

// An order sent to a table, or handed to a waiter, whose deletion is under way: it waits for it and is refused, and the
// order is left as it was.
TEST_F(TestServiceCaisseResto, ReferenceSupprimeePendantLaCommande)
{
    s.ajouterProduit(coca, std::nullopt);
    const qint64 vente = venteCourante();
    struct Cas {
        const char* table;
        // Called at the turn of its case, so the row exists just before its deletion starts.
        std::function<qint64()> creer;
        // The table is marked as deleted while the user is really removed; the order must cope
        // with both.
        Suppression suppression;
        std::function<void(BaseDonnees&, qint64)> ecrire;
        QString attendu;
    };
    const Cas cas[] = {
        {"table_restaurants", [&] { return table(base(), QStringLiteral("12")); }, Suppression::Douce,
         [](BaseDonnees& b, qint64 id) { ServiceCaisseResto(b).selectionnerTable(id); }, "Table introuvable"},
        {"users",
         [&] {
             base().executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (9, 'Yao', 'yao', 'ac')"));
             return qint64(9);
         },
         Suppression::Definitive, [&](BaseDonnees& b, qint64 id) { ServiceCaisseResto(b).transfererCommande(vente, id); },
         "Utilisateur introuvable."},
    };
    for (const Cas& c : cas) {
        const qint64 id = c.creer();
        // The deletion is named by its table, row and kind, and the service runs on the connection
        // b meanwhile. The text returned is the refusal.
        const QString r = ecritureDuranteSuppressionDe(
            parametresBase(), {QString::fromLatin1(c.table), id, c.suppression},
            [&](BaseDonnees& b) { c.ecrire(b, id); });
        EXPECT_EQ(r, c.attendu) << c.table;
        // The order is still that of waiter 7, without a table and current: nothing of the move or
        // of the transfer was kept.
        EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(user_id, ' ', COALESCE(table_id, '-'), ' ', statut) FROM ventes WHERE id = :v"),
                    {{"v", vente}}),
                  "7 - encours")
            << c.table;
    }
}

// A kitchen line, a paid sale's credit note and a customer's pending order, each cancelled with a reason whose deletion
// is under way: the cancellation waits for it, is refused, and writes nothing.
TEST_F(TestServiceCaisseResto, MotifSupprimePendantLAnnulation)
{
    connecterAvec(droitsCaisseResto + QStringList{QStringLiteral("resto.ventes.generer_avoir")});
    s.ajouterProduit(coca, table7);
    envoyer();
    const qint64 ligne = lireEntier(v(QStringLiteral("SELECT id FROM caisse_resto_temps")));
    // A paid sale of 1000 leaves room for the credit note of 100, so that only the missing reason
    // can stop it.
    const qint64 facturee = inserer(base(), QStringLiteral("INSERT INTO ventes (numvente, numTicket, type_caisse, statut, totalVente, "
                                                           "dateValidation) VALUES ('VR9000001', 'R01/1', 'resto', 'valide', 1000, NOW())"));
    const qint64 commande = inserer(base(), QStringLiteral("INSERT INTO commande_client_tables (table_restaurant_id, nom_client, statut, "
                                                           "created_at) VALUES (:t, 'Awa', 'en_attente', NOW())"),
                                    {{"t", table7}});
    // Each case brings its cancellation, the refusal expected, a query on the row concerned and
    // the value it must still have.
    struct Cas {
        const char* nom;
        std::function<void(BaseDonnees&, qint64)> annuler;
        QString attendu;
        QString lecture;
        QString intacte;
    };
    const Cas cas[] = {
        {"ligne", [&](BaseDonnees& b, qint64 m) { ServiceCaisseResto(b).annulerLigne({}, ligne, m); },
         "Le motif d'annulation est introuvable.",
         QStringLiteral("SELECT CONCAT(statut, '|', COALESCE(motif_annulation_id, '-')) FROM caisse_resto_temps WHERE id = %1").arg(ligne),
         "encours|-"},
        {"avoir", [&](BaseDonnees& b, qint64 m) { ServiceAvoirsResto(b).genererAvoir({}, m, facturee, 100); },
         "Le motif d'annulation est introuvable.", QStringLiteral("SELECT COUNT(*) FROM avoirs_resto WHERE vente_id = %1").arg(facturee), "0"},
        {"commande", [&](BaseDonnees& b, qint64 m) { ServiceCommandesClients(b).annuler(commande, {}, m); },
         "Ce motif d'annulation n'existe pas.",
         QStringLiteral("SELECT CONCAT(statut, '|', COALESCE(motif_annulation_id, '-')) FROM commande_client_tables WHERE id = %1")
             .arg(commande),
         "en_attente|-"},
    };
    for (const Cas& c : cas) {
        // The code is the name of the case and so never 'autre': the empty detail passed below is
        // allowed and cannot be the cause of the refusal.
        const qint64 motif = inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle) VALUES (:c, 'Erreur')"),
                                     {{"c", QString::fromLatin1(c.nom)}});
        // A new reason for each case, since the one before has been deleted.
        const QString r = ecritureDuranteSuppressionDe(parametresBase(), {QStringLiteral("motifs_annulation"), motif},
                                                       [&](BaseDonnees& b) { c.annuler(b, motif); });
        EXPECT_EQ(r, c.attendu) << c.nom;
        // The line and the customer order keep their status and have no reason attached; for the
        // sale, no credit note exists.
        EXPECT_EQ(v(c.lecture), c.intacte) << c.nom;
    }
}

} // namespace
