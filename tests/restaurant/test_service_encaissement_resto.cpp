/*
 * Exercises paying a restaurant order end to end against a test database. The fixture puts two
 * drinks on a table and sends them to the kitchen; a test then fills a payment entry, hands it to
 * the payment service and reads the result back with SQL from the sale, its lines, the basket, the
 * table and the stock. The entry's own arithmetic (discount, net, change, payment list) is checked
 * without paying. Till and payment service share one connection, so what one writes the other
 * finds, except where a test opens a second connection through a relay that cuts it.
 */
#include "core/donnees/lecture_valeurs.h"
#include "restaurant/outils_test_caisse_resto.h"
#include "restaurant/services/service_encaissement_resto.h"
#include "support/relais_coupure.h"
#include "till/outils_test_vente.h"

#include <QThread>

using namespace resto_test;

namespace {

// Each test starts from one open order of user 7 at table 5: 2 × Coca at 500 = 1000, with 10 Coca
// in stock. Tests that need another basket pay this order first or add its amount to their total.
class TestEncaissementResto : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        preparerCaisseResto(base());
        base().executer(QStringLiteral("DELETE FROM clients"));
        base().executer(QStringLiteral("INSERT INTO clients (id, nom, statut) VALUES (4, 'Yao', 'ac')"));
        // The session and the rights are in place before the first product is added, because the
        // order is opened under the logged-in user.
        ouvrirSession(base(), 7);
        connecterAvec(droitsCaisseResto);
        coca = produit(base(), QStringLiteral("Coca"), 500, 10);
        t5 = table(base(), QStringLiteral("5"));
        caisse.ajouterProduit(coca, t5);
        caisse.ajouterProduit(coca, t5);
        caisse.envoyerEnCuisine();
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    QString v(const QString& sql) { return valeur(base(), sql); }
    // Builds an entry for the fixture's order. The total is fixed at 1000, so a test with another
    // basket sets it again before paying.
    SaisieEncaissementResto saisie(const QString& mode, const QString& especes)
    {
        SaisieEncaissementResto s;
        s.total = 1000;
        s.mode = mode;
        s.especesSaisies = especes;
        return s;
    }
    ServiceCaisseResto caisse{base()};
    ServiceEncaissementResto encaissement{base()};
    qint64 coca = 0, t5 = 0;
};

TEST_F(TestEncaissementResto, ValeursAfficheesDuDialogue)
{
    struct Cas {
        QString remise;
        QString especes;
        double net;
        double monnaie;
    };
    // On a total of 1000, "1,5" is read with its decimal comma: net 998.5, and 1000 in cash gives
    // 1.5 back. "abc" and "-50" count as no discount, so 800 in cash leaves the change at -200,
    // which means money is still missing. A discount of 5000 is capped at the total: the net stops
    // at 0 and the whole 300 comes back.
    const QList<Cas> cas = {{"1,5", "1000", 998.5, 1.5}, {"abc", "800", 1000, -200}, {"-50", "1000", 1000, 0},
                            {"5000", "300", 0, 300}};
    for (const Cas& c : cas) {
        SaisieEncaissementResto s = saisie(QStringLiteral("Espece"), c.especes);
        s.remiseSaisie = c.remise;
        EXPECT_DOUBLE_EQ(s.net(), c.net) << c.remise.toStdString();
        EXPECT_DOUBLE_EQ(s.monnaie(), c.monnaie) << c.remise.toStdString();
    }
    // Electronic and cash amounts add up: 700 + 500 - 1000 = 200 of change. The payment list has
    // one entry for each, and a cash amount of 0 adds none.
    SaisieEncaissementResto e = saisie(QStringLiteral("Electronique"), QStringLiteral("500"));
    e.paiementsElectroniques = {{QStringLiteral("Orange Money"), 700}};
    EXPECT_DOUBLE_EQ(e.monnaie(), 200);
    EXPECT_EQ(e.paiements().size(), 2);
    e.especesSaisies = QStringLiteral("0");
    EXPECT_EQ(e.paiements().size(), 1);
    // A credit entry yields no payment at all, even with 50 typed in the cash field.
    EXPECT_TRUE(saisie(QStringLiteral("Credit"), QStringLiteral("50")).paiements().isEmpty());

    // An interface that was never configured is not worth a warning after each sale, so that one
    // message is silenced although the status is an error. With an empty message the error code is
    // shown instead.
    EXPECT_EQ(avertissementCertification(QStringLiteral("erreur"), QStringLiteral("L'API FNE n'est pas configurée (URL ou clé API "
                                                                                  "manquante)."),
                                         QString()),
              std::nullopt);
    EXPECT_EQ(avertissementCertification(QStringLiteral("erreur"), QString(), QStringLiteral("HTTP_500")),
              "Vente validée, mais la certification FNE a échoué : HTTP_500.");
    EXPECT_EQ(avertissementCertification(QStringLiteral("succes"), QString(), QString()), std::nullopt);
}

TEST_F(TestEncaissementResto, EspecesAvecMonnaieLibereLaTable)
{
    // 900 against 1000 is refused and must leave the order intact, since the same order is paid
    // just below.
    EXPECT_EQ(refus([&] { encaissement.encaisser(saisie(QStringLiteral("Espece"), QStringLiteral("900"))); }),
              "Le montant saisi est inférieur au total !");
    SaisieEncaissementResto s = saisie(QStringLiteral("Espece"), QStringLiteral("1500"));
    s.remiseSaisie = QStringLiteral("1,5");
    const ResultatValidation r = encaissement.encaisser(s);
    // Net 1000 - 1.5 = 998.50 and change 1500 - 998.50 = 501.50. COALESCE turns a released lock
    // into '-', and it is needed because CONCAT returns NULL as soon as one argument is NULL.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', totalVente, '|', remise, '|', monnaie, '|', typeVente, '|', "
                               "COALESCE(verrouille_par, '-'), '|', LEFT(numTicket, 1)) FROM ventes WHERE id = %1")
                    .arg(r.venteId)),
              "valide|998.50|1.50|501.50|sur_place|-|R");
    // Payment also ends the table's visit: the table is free, its session has a closing time, the
    // basket lines are gone and the till has no current order (id 0). Stock goes from 10 to 8;
    // adding 0e0 makes MySQL print a plain number without trailing decimals.
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants")), "libre");
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, IF(fermee_le IS NULL, '', '+')) FROM table_sessions")), "fermee+");
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps")), "0");
    EXPECT_EQ(v(QStringLiteral("SELECT quantitestock + 0e0 FROM produits")), "8");
    EXPECT_EQ(caisse.commandeCourante().id, 0);
}

// The payment cut around its COMMIT is read back as the till's: still on its way when read back (delivered after), the
// order is still there to pay; committed, it is validated, its posting's failure said.
TEST_F(TestEncaissementResto, EncaissementDontLaValidationSePerd)
{
    // Only the payment goes through the relay. The status is read on the direct connection, so it
    // shows what the database holds and not what the cut connection believes.
    RelaisCoupure relais(parametresBase());
    BaseDonnees b;
    b.connecter(relais.parametres());
    ServiceEncaissementResto parRelais(b);
    const SaisieEncaissementResto s = saisie(QStringLiteral("Espece"), QStringLiteral("1000"));
    const auto statut = [&] { return v(QStringLiteral("SELECT statut FROM ventes ORDER BY id DESC LIMIT 1")); };
    relais.armer(RelaisCoupure::Coupure::retenue);
    const QString retenue = refus([&] { parRelais.encaisser(s); });
    // Waiting until the held message has been delivered makes the status check below meaningful:
    // read earlier, "encours" could just mean that the commit had not arrived yet.
    ASSERT_TRUE(relais.attendreRetenueLivree());
    EXPECT_TRUE(retenue.contains(QStringLiteral("panier est toujours là"))) << retenue.toStdString();
    EXPECT_EQ(statut(), "encours");

    // With no accounting year the posting fails, while the sale itself must still be validated.
    base().executer(QStringLiteral("DELETE FROM exercices_comptables"));
    // Polls the direct connection for at most 200 × 50 ms = 10 s until the sale reads as
    // validated, so the test does not depend on how fast the commit lands.
    relais.armer(RelaisCoupure::Coupure::apresEnvoi, [&] {
        for (int i = 0; i < 200 && statut() != QLatin1String("valide"); ++i)
            QThread::msleep(50);
    });
    const ResultatValidation r = parRelais.encaisser(s);
    // An ASSERT and not an EXPECT, because the optional is dereferenced in the next check.
    ASSERT_TRUE(r.erreurComptable);
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', commentaire) FROM ventes WHERE id = %1").arg(r.venteId)),
              QStringLiteral("valide|[COMPTA_ERREUR] ") + *r.erreurComptable);
    // One cut for each arming, which proves that neither payment slipped through undisturbed.
    EXPECT_EQ(relais.coupures(), 2);
}

TEST_F(TestEncaissementResto, ElectroniqueCreditEtPrixModifie)
{
    // 600 electronic + 400 cash cover the 1000 exactly. In the stored JSON the cash part comes
    // after the electronic ones, under the label "Espèce".
    SaisieEncaissementResto e = saisie(QStringLiteral("Electronique"), QStringLiteral("400"));
    e.paiementsElectroniques = {{QStringLiteral("Orange Money"), 600}};
    const ResultatValidation r = encaissement.encaisser(e);
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(modePaiement, '|', details_paiement) FROM ventes WHERE id = %1").arg(r.venteId)),
              "Electronique|{\"paiements\":[{\"moyen\":\"Orange Money\",\"montant\":600.0},{\"moyen\":\"Espèce\",\"montant\":400.0}]}");

    // No table is given, so the order is a takeaway and its sale is stored as "emporter".
    caisse.ajouterProduit(coca, std::nullopt);
    SaisieEncaissementResto c = saisie(QStringLiteral("Credit"), QString());
    EXPECT_EQ(refus([&] { encaissement.encaisser(c); }), "Sélectionnez un client pour une vente à crédit.");
    // A stored hash that no longer matches stands for a price changed since the line was added.
    // Setting it back to NULL further down lets the same line be sold.
    base().executer(QStringLiteral("UPDATE caisse_resto_temps SET hash_resolution = 'x'"));
    c.clientId = 4;
    // The exception type matters here as well as its message, so it is caught by hand; ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        encaissement.encaisser(c);
        ADD_FAILURE() << "prix modifié accepté";
    } catch (const ErreurPrixModifies& e) {
        EXPECT_EQ(e.message(), "Le tarif de 1 article(s) a changé depuis leur ajout au panier.");
    }
    base().executer(QStringLiteral("UPDATE caisse_resto_temps SET hash_resolution = NULL"));
    const ResultatValidation credit = encaissement.encaisser(c);
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(modePaiement, '|', client_id, '|', typeVente) FROM ventes WHERE id = %1")
                    .arg(credit.venteId)),
              "Credit|4|emporter");
    connecterAvec({});
    EXPECT_EQ(refus([&] { encaissement.encaisser(c); }), refusDroit);
}

// Cash typed before « Client » was chosen is not taken: the credit sale is unpaid, its drawer and change untouched.
TEST_F(TestEncaissementResto, CreditSansLesEspecesSaisiesAvant)
{
    SaisieEncaissementResto c = saisie(QStringLiteral("Credit"), QStringLiteral("2000"));
    c.clientId = 4;
    const ResultatValidation r = encaissement.encaisser(c);
    // The 2000 typed in cash must appear nowhere: no cash, no change, nothing paid. The payment
    // details stay NULL, shown as '-'.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(espece, '|', monnaie, '|', montant_paye, '|', statut_paiement, '|', "
                               "COALESCE(details_paiement, '-')) FROM ventes WHERE id = %1")
                    .arg(r.venteId)),
              "0.00|0.00|0.00|partiel|-");
}

// 2 × 3 000 + 3 × 500 + 2 × 1 000 = 9 500 at 18 %: the tax counts every unit, and an order discount
// lowers the before-tax part in proportion.
TEST_F(TestEncaissementResto, TaxeDeLaVenteParQuantite)
{
    // Pays the fixture's order first, otherwise its two Coca would join the first basket and the
    // total would no longer be 9500.
    encaissement.encaisser(saisie(QStringLiteral("Espece"), QStringLiteral("1000")));
    const qint64 poulet = produit(base(), QStringLiteral("Poulet"), 3000);
    const qint64 jus = produit(base(), QStringLiteral("Jus"), 1000);
    struct Cas {
        QString remise;
        QString attendu; // totalVente|montantHT|tva|sum of the lines' valeurTVA
    };
    // 9500 / 1.18 = 8050.85 before tax, leaving 1449.15 of tax. With 500 off, 9000 / 1.18 =
    // 7627.12 and 1372.88. The discount is carried by the sale alone: the lines keep their full
    // tax of 1449.15 in both cases.
    const QList<Cas> cas = {{QString(), "9500.00|8050.85|1449.15|1449.15"}, {QStringLiteral("500"), "9000.00|7627.12|1372.88|1449.15"}};
    for (const Cas& c : cas) {
        OptionsAjoutResto deux;
        deux.quantite = 2;
        OptionsAjoutResto trois;
        trois.quantite = 3;
        caisse.ajouterProduit(poulet, t5, deux);
        caisse.ajouterProduit(coca, t5, trois);
        caisse.ajouterProduit(jus, t5, deux);
        SaisieEncaissementResto s = saisie(QStringLiteral("Espece"), QStringLiteral("9500"));
        s.total = 9500;
        s.remiseSaisie = c.remise;
        const ResultatValidation r = encaissement.encaisser(s);
        // The sum is rounded, not its terms: line taxes cut to two decimals first (915.25 + 228.81
        // + 305.08) would give 1449.14 and miss the sale's figure.
        EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(v.totalVente, '|', v.montantHT, '|', v.tva, '|', ROUND(SUM(d.valeurTVA), 2)) "
                                   "FROM ventes v JOIN ventedetails d ON d.vente_id = v.id WHERE v.id = %1 GROUP BY v.id")
                        .arg(r.venteId)),
                  c.attendu)
            << c.remise.toStdString();
    }
}

// A product's rate as at the shop's till: 0 is exempt, none the default rate; its lines carry their tax-free price and
// VAT from the moment they are added, so the open order, its sub-totals and the sale agree at each rate.
TEST_F(TestEncaissementResto, TvaDesLignesCommeALaCaisse)
{
    // Settles the fixture's order so that the products below open an order of their own.
    encaissement.encaisser(saisie(QStringLiteral("Espece"), QStringLiteral("1000")));
    struct Cas {
        QVariant taux;
        QString ligne;  // prixVenteHT|valeurTVA of the line of two
        double ht, tva; // the order's
    };
    // At 18 %, 3500 / 1.18 = 2966.10 per unit and the tax of two units is 2 × 533.90 = 1067.80, so
    // the order is 7000 - 1067.80 = 5932.20 before tax. A NULL rate must give the same figures,
    // whereas 0 gives no tax.
    const QList<Cas> cas = {{18.0, "2966.10|1067.80", 5932.2, 1067.8}, {0.0, "3500.00|0.00", 7000, 0},
                            {QVariant(), "2966.10|1067.80", 5932.2, 1067.8}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.taux.toString().toStdString());
        const qint64 p = produit(base(), QStringLiteral("Jus %1").arg(c.taux.toString()), 3500);
        base().executer(QStringLiteral("UPDATE produits SET tva = :t WHERE id = :p"), {{"t", c.taux}, {"p", p}});
        // Adding the same product twice makes one line of two, which is why a single row is read
        // below.
        caisse.ajouterProduit(p, t5);
        caisse.ajouterProduit(p, t5);
        // Paid lines leave the basket, so the highest sale id among the open ones is the order
        // just started.
        const qint64 vente = lireEntier(v(QStringLiteral("SELECT MAX(vente_id) FROM caisse_resto_temps WHERE statut = 'encours'")));
        EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(ROUND(prixVenteHT, 2), '|', ROUND(valeurTVA, 2)) FROM caisse_resto_temps WHERE "
                                   "vente_id = %1")
                        .arg(vente)),
                  c.ligne);
        // Formatted to two decimals like the stored amounts, so that the open order and the paid
        // sale can both be compared with the same text.
        const QString commande = QString::number(c.ht, 'f', 2) + u'|' + QString::number(c.tva, 'f', 2);
        EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(montantHT, '|', tva) FROM ventes WHERE id = %1").arg(vente)), commande);
        const QPair<double, double> sousTotaux = caisse.sousTotaux(vente);
        EXPECT_DOUBLE_EQ(sousTotaux.first, c.ht);
        EXPECT_DOUBLE_EQ(sousTotaux.second, c.tva);
        caisse.envoyerEnCuisine();
        SaisieEncaissementResto s = saisie(QStringLiteral("Espece"), QStringLiteral("7000"));
        s.total = 7000;
        const ResultatValidation r = encaissement.encaisser(s);
        EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(v.montantHT, '|', v.tva, '|', ROUND(SUM(d.valeurTVA), 2)) FROM ventes v JOIN "
                                   "ventedetails d ON d.vente_id = v.id WHERE v.id = %1 GROUP BY v.id")
                        .arg(r.venteId)),
                  commande + u'|' + QString::number(c.tva, 'f', 2));
    }
}

// Bread baked on site (stock not managed, none counted) sells at a table with what the kitchen sent.
TEST_F(TestEncaissementResto, PainSansStockGereEncaisse)
{
    // 5 × 100 for the bread + 1000 for the fixture's Coca = 1500. Stock is 0 from the start and
    // must still be 0 after the sale, not -5.
    const qint64 pain = produit(base(), QStringLiteral("Pain"), 100, 0, QStringLiteral("Simple"), 0);
    for (int i = 0; i < 5; ++i)
        caisse.ajouterProduit(pain, t5);
    caisse.envoyerEnCuisine();
    SaisieEncaissementResto s = saisie(QStringLiteral("Espece"), QStringLiteral("1500"));
    s.total = 1500;
    const ResultatValidation r = encaissement.encaisser(s);
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', totalVente) FROM ventes WHERE id = %1").arg(r.venteId)), "valide|1500.00");
    EXPECT_EQ(v(QStringLiteral("SELECT quantitestock + 0e0 FROM produits WHERE id = %1").arg(pain)), "0");
}

// A table's menu is paid through the till's validation: its components leave the stock, with their movements.
TEST_F(TestEncaissementResto, MenuDUneTablePayeEtDestocke)
{
    base().executer(QStringLiteral("DELETE FROM mouvements"));
    const qint64 riz = produit(base(), QStringLiteral("Riz"), 500, 5);
    const qint64 poulet = produit(base(), QStringLiteral("Poulet"), 1500, 2);
    const qint64 menu = produit(base(), QStringLiteral("Menu midi"), 0, 0, QStringLiteral("Menu"));
    // One menu takes 2 Riz and 1 Poulet. Its own price is 0, so it is charged at the price of its
    // components: 2 × 500 + 1500 = 2500.
    base().executer(QStringLiteral("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:m, :r, 2), (:m, :p, 1)"),
                    {{"m", menu}, {"r", riz}, {"p", poulet}});
    caisse.ajouterProduit(menu, t5);
    caisse.envoyerEnCuisine();
    SaisieEncaissementResto s = saisie(QStringLiteral("Espece"), QStringLiteral("5000"));
    // 2500 for the menu + 1000 for the two Coca already on the table.
    s.total = 3500;
    encaissement.encaisser(s);
    // In order of creation: Coca 10 - 2, Riz 5 - 2, Poulet 2 - 1, and the menu, which has no stock
    // of its own. The movements list the components before their menu, whose own line stays at
    // 0>0.
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(quantitestock + 0e0 ORDER BY id) FROM produits")), "8,3,1,0");
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(typeMouvement, ':', quantiteAvant + 0e0, '>', quantiteApres + 0e0) "
                               "ORDER BY id SEPARATOR ' ') FROM mouvements")),
              "vente:10>8 vente_composant:5>3 vente_composant:2>1 vente_menu:0>0");
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', totalVente) FROM ventes")), "valide|3500.00");
}

// A menu of a dish and a drink sells at the restaurant through the dish's ingredients; a refused click opens no
// order, so it takes neither an order number nor a sale id (the ticket's number).
TEST_F(TestEncaissementResto, MenuAvecPlatEtClicRefuseSansNumero)
{
    base().executer(QStringLiteral("DELETE FROM mouvements"));
    const qint64 poulet = produit(base(), QStringLiteral("Poulet"), 1500, 0);
    const qint64 riz = produit(base(), QStringLiteral("Riz"), 500, 5);
    const qint64 bissap = produit(base(), QStringLiteral("Bissap"), 300, 4);
    const qint64 yassa = produit(base(), QStringLiteral("Poulet yassa"), 0, 0, QStringLiteral("Plat"));
    const qint64 menu = produit(base(), QStringLiteral("Menu midi"), 3000, 0, QStringLiteral("Menu"));
    // Two levels deep: the menu holds the dish and the drink, and the dish holds Poulet and Riz.
    // Stock must be checked and taken at the lowest level.
    base().executer(QStringLiteral("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:y, :p, 1), (:y, :r, 1), "
                                   "(:m, :y, 1), (:m, :b, 1)"),
                    {{"y", yassa}, {"p", poulet}, {"r", riz}, {"m", menu}, {"b", bissap}});
    ouvrirSession(base(), 8);
    // User 8 has no order yet, so any sale found under that user would come from this refused
    // click. The message names the missing ingredient, not the dish or the menu.
    EXPECT_EQ(refus([&] {
                  const PosteConnecte poste(8);
                  caisse.ajouterProduit(menu, std::nullopt);
              }),
              "Stock insuffisant pour 'Poulet'. Requis: 1, Disponible: 0");
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE user_id = 8")), "0");
    base().executer(QStringLiteral("UPDATE produits SET quantitestock = 2 WHERE id = :p"), {{"p", poulet}});
    // Taken after the stock has been corrected by hand, so that only the sale lies between this
    // reading and the comparison at the end.
    const caisse_test::ReleveStocks depart = caisse_test::releverStocks(base());
    {
        const PosteConnecte poste(8);
        caisse.ajouterProduit(menu, std::nullopt);
    }
    // The fixture's order came just before. Number 2 and an id difference of exactly 1 show that
    // the refused click used up neither.
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(numvente, '|', id - (SELECT id FROM ventes WHERE user_id = 7)) FROM ventes "
                               "WHERE user_id = 8")),
              "VR00000002|1");
    {
        const PosteConnecte poste(8);
        caisse.envoyerEnCuisine();
    }
    SaisieEncaissementResto s = saisie(QStringLiteral("Espece"), QStringLiteral("3000"));
    s.total = 3000;
    {
        const PosteConnecte poste(8);
        encaissement.encaisser(s);
    }
    // One of each is taken: Poulet 2 - 1, Riz 5 - 1, Bissap 4 - 1.
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(quantitestock + 0e0 ORDER BY id) FROM produits WHERE id IN (%1, %2, %3)")
                    .arg(poulet)
                    .arg(riz)
                    .arg(bissap)),
              "1,4,3");
    EXPECT_EQ(caisse_test::ecartsStocks(base(), depart).join(u'\n'), QString());
    // The ticket number is R, the day as ddmmyyyy, a slash and the sale id. MySQL does the
    // comparison and answers 1 when it holds.
    EXPECT_EQ(v(QStringLiteral("SELECT numTicket = CONCAT('R', DATE_FORMAT(NOW(), '%d%m%Y'), '/', id) FROM ventes WHERE user_id = 8")),
              "1");
}

} // namespace
