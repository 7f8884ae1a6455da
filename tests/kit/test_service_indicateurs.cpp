/*
 * Checks the alert counts and the day's figures, then the sentence that announces new alerts. The
 * queries run first on the application's own schema, where only their validity and the required
 * rights can be tested, and then on small tables filled by each test, where exact numbers can be
 * expected. The session that carries the rights lives in the suite's usual database, while the
 * counted tables live in a second one. The announcement tests need no database but change the
 * interface language, which is shared by the process, and set it back to French.
 */
#include "core/donnees/erreur_metier.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "kit/service_indicateurs.h"
#include "support/base_test.h"
#include "support/cas_droits.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The queries as they run on the application's own schema (tables of modules
// not installed yet are missing there, and count 0).
class IndicateursSchema : public TestAvecBase {};

TEST_F(IndicateursSchema, RequetesValidesSurLeSchemaDeReference)
{
    SessionReelle session(base(), parametresBase(), {QStringLiteral("dashboard.view"), QStringLiteral("dashboard.stats")});
    const ServiceIndicateurs service(base());
    const CompteursAlertes a = service.compterAlertes();
    const ChiffresDuJour c = service.chiffresDuJour();
    // The content of this database isn't known here, so the test asks only that the queries run
    // and give no negative count.
    EXPECT_GE(a.total(), 0);
    EXPECT_GE(c.ventes + c.commandes + c.nouveauxClients, 0);
}

// The bell and the day's figures, each refused without the right that shows it.
TEST_F(IndicateursSchema, ChaqueCompteSelonSonDroit)
{
    const ServiceIndicateurs service(base());
    verifierCasDroits(base(), parametresBase(),
                      {{QStringLiteral("dashboard.view"), {}, [&] { service.compterAlertes(); }},
                       {QStringLiteral("dashboard.stats"), {}, [&] { service.chiffresDuJour(); }}});
}

// The counts on tables of our own, in a database of this suite, read by a
// user of the suite's own database who holds both rights.
class Indicateurs : public TestAvecBase {
protected:
    // The process id in the name keeps two test runs on one server from sharing a database. The
    // connection stays open for the whole suite; only the tables are renewed between tests.
    static void SetUpTestSuite()
    {
        nom_ = QStringLiteral("t_indicateurs_%1").arg(QCoreApplication::applicationPid());
        base_ = std::make_unique<BaseDonnees>();
        base_->connecter(creerBaseVide(nom_));
        TestAvecBase::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        // The connection is closed before its database is dropped.
        base_.reset();
        supprimerBase(nom_);
        TestAvecBase::TearDownTestSuite();
    }
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // The qualified call is needed: base() in this class hides the inherited one and would
        // give the database of the counted tables, not the one that holds the users.
        session_ = std::make_unique<SessionReelle>(TestAvecBase::base(), parametresBase(),
                                                   QStringList{QStringLiteral("dashboard.view"), QStringLiteral("dashboard.stats")});
    }
    // Drops the tables after each test, because some tests rely on their absence and others create
    // them with a different shape. IF EXISTS covers the tests that created only some of them or
    // none.
    void TearDown() override
    {
        session_.reset();
        TestAvecBase::TearDown();
        for (const char* t : {"achats", "bonlivraisons", "ventes", "commandes", "clients"})
            base_->executer(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(t));
    }
    // Creates just the columns these tests fill. The nullable ones matter: a missing payment,
    // quantity or date is one of the cases counted.
    void creerTables()
    {
        base_->executer(QStringLiteral("CREATE TABLE achats (id INT AUTO_INCREMENT PRIMARY KEY, produit_id INT, statut VARCHAR(20), "
                                       "datePeremption DATETIME NULL, quantiteReste DECIMAL(12,2) NULL)"));
        base_->executer(QStringLiteral("CREATE TABLE bonlivraisons (id INT AUTO_INCREMENT PRIMARY KEY, statut VARCHAR(20), "
                                       "montantTTC DECIMAL(12,2), montant_paye DECIMAL(12,2) NULL)"));
        base_->executer(QStringLiteral("CREATE TABLE ventes (id INT AUTO_INCREMENT PRIMARY KEY, modePaiement VARCHAR(20), "
                                       "statut VARCHAR(20), totalVente DECIMAL(12,2), montant_paye DECIMAL(12,2) NULL, "
                                       "dateCreation DATETIME)"));
        base_->executer(QStringLiteral("CREATE TABLE commandes (id INT AUTO_INCREMENT PRIMARY KEY, dateCommande DATETIME)"));
        base_->executer(QStringLiteral("CREATE TABLE clients (id INT AUTO_INCREMENT PRIMARY KEY, created_at DATETIME NULL)"));
    }
    // Hides the inherited base(), so the tests below read and fill the suite's second database.
    static BaseDonnees& base() { return *base_; }

    static inline std::unique_ptr<BaseDonnees> base_;
    static inline QString nom_;
    std::unique_ptr<SessionReelle> session_;
};

// No table has been created, and each count must be zero without an exception, as for a module
// that isn't installed.
TEST_F(Indicateurs, TablesAbsentesComptentZero)
{
    const ServiceIndicateurs service(base());
    EXPECT_EQ(service.compterAlertes(), CompteursAlertes{});
    const ChiffresDuJour c = service.chiffresDuJour();
    EXPECT_EQ(c.commandes + c.ventes + c.nouveauxClients, 0);
    EXPECT_EQ(c.chiffreAffaires, 0.0);
}

TEST_F(Indicateurs, UneTableDeFormeInattendueEchoue)
{
    // A present table without the columns read is a real failure, not a zero.
    base().executer(QStringLiteral("CREATE TABLE bonlivraisons (id INT PRIMARY KEY)"));
    EXPECT_THROW(ServiceIndicateurs(base()).compterAlertes(), ErreurBaseDonnees);
}

TEST_F(Indicateurs, AlertesComptees)
{
    creerTables();
    // Product 1: two expired lots and one expiring soon; product 2: expiring in 30 days;
    // product 3: expired but sold out, invalid lot, lot in 31 days, no date.
    base().executer(QStringLiteral(
        "INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste) VALUES "
        "(1, 'valide', CURDATE() - INTERVAL 3 DAY, 5), (1, 'valide', CURDATE() - INTERVAL 1 DAY, 1), "
        "(1, 'valide', CURDATE() + INTERVAL 2 DAY, 4), (2, 'valide', CURDATE() + INTERVAL 30 DAY, 1), "
        "(2, 'valide', CURDATE(), 2), (3, 'valide', CURDATE() - INTERVAL 1 DAY, 0), "
        "(3, 'encours', CURDATE() - INTERVAL 1 DAY, 3), (3, 'valide', CURDATE() + INTERVAL 31 DAY, 3), "
        "(3, 'valide', NULL, 3), (3, 'valide', CURDATE() - INTERVAL 2 DAY, NULL)"));
    base().executer(QStringLiteral(
        "INSERT INTO bonlivraisons (statut, montantTTC, montant_paye) VALUES "
        "('encours', 100, NULL), ('encours', 50, 50), ('valide', 100, NULL), ('valide', 100, 40), "
        "('valide', 100, 100), ('annule', 100, NULL)"));
    base().executer(QStringLiteral(
        "INSERT INTO ventes (modePaiement, statut, totalVente, montant_paye, dateCreation) VALUES "
        "('Credit', 'valide', 1000, NULL, NOW()), ('Crédit', 'valide', 1000, 400, NOW()), "
        "('credit', 'valide', 1000, 1000, NOW()), ('Credit', 'encours', 1000, NULL, NOW()), "
        "('Espece', 'valide', 1000, NULL, NOW())"));
    const CompteursAlertes a = ServiceIndicateurs(base()).compterAlertes();
    // Products are counted, not lots: the two expired lots of product 1 make one. Product 3 adds
    // nothing, as its expired lots are sold out, have no quantity or aren't valid.
    EXPECT_EQ(a.perimes, 1);
    // Product 1 counts here as well as among the expired, through its lot at 2 days. Product 2
    // counts once for its lots of today and of day 30: a lot that expires today isn't expired yet,
    // and day 30 is still included while day 31 isn't.
    EXPECT_EQ(a.bientotPerimes, 2);
    // Both notes with status "encours" count, whether paid or not.
    EXPECT_EQ(a.livraisonsEnAttente, 2);
    // Valid credit sales with something left to pay: one without payment and one with 400 paid of
    // 1000. The spelling with an accent counts too; the settled, unconfirmed and cash sales don't.
    EXPECT_EQ(a.creditsImpayes, 2);
    // Valid notes not fully paid: one with no payment and one with 40 of 100.
    EXPECT_EQ(a.fournisseursNonPayes, 2);
    EXPECT_EQ(a.total(), 9);
}

// The rows are dated by the server's own clock, so the clock of the machine running the tests has
// no influence on which ones belong to today.
TEST_F(Indicateurs, ChiffresDuJourDuServeur)
{
    creerTables();
    base().executer(QStringLiteral(
        "INSERT INTO ventes (modePaiement, statut, totalVente, montant_paye, dateCreation) VALUES "
        "('Espece', 'valide', 1500.50, NULL, NOW()), ('Espece', 'validée', 1000, NULL, NOW()), "
        "('Espece', 'payee', 250, NULL, NOW()), ('Espece', 'encours', 9999, NULL, NOW()), "
        "('Espece', 'annulee', 7777, NULL, NOW()), ('Espece', 'valide', 5000, NULL, NOW() - INTERVAL 1 DAY)"));
    base().executer(QStringLiteral("INSERT INTO commandes (dateCommande) VALUES (NOW()), (NOW()), (NOW() - INTERVAL 2 DAY)"));
    base().executer(QStringLiteral("INSERT INTO clients (created_at) VALUES (NOW()), (NULL), (NOW() - INTERVAL 1 DAY)"));
    const ChiffresDuJour c = ServiceIndicateurs(base()).chiffresDuJour();
    // 1500.50 + 1000 + 250, from the statuses "valide", "validée" and "payee". Pending and
    // cancelled sales add nothing, nor does the sale of yesterday.
    EXPECT_DOUBLE_EQ(c.chiffreAffaires, 2750.50); // valid statuses only
    EXPECT_EQ(c.ventes, 5);                       // every status
    EXPECT_EQ(c.commandes, 2);
    // The client without a creation date isn't taken for a new one.
    EXPECT_EQ(c.nouveauxClients, 1);
}

// A null value and a result without rows both read as 0, whereas a text that isn't a number is an
// error, so a wrong query can't pass for an empty count.
TEST_F(Indicateurs, CompterLitLaColonneN)
{
    const ServiceIndicateurs s(base());
    EXPECT_EQ(s.compter(QStringLiteral("SELECT 42 AS n")), 42);
    EXPECT_EQ(s.compter(QStringLiteral("SELECT NULL AS n")), 0);
    EXPECT_EQ(s.compter(QStringLiteral("SELECT 1 AS n FROM DUAL WHERE 1 = 0")), 0);
    EXPECT_THROW(s.compter(QStringLiteral("SELECT 'x' AS n")), ErreurMetier);
}

// The first argument holds the counts announced before, or null when there are none. Without it
// the text gives the total and the detail, 2 + 5 = 7; with it, only the increase, 5 - 3 = 2. No
// alerts, an unchanged total or a lower one give an empty text.
TEST(AnnonceAlertes, TexteDuToast)
{
    // The expected sentences depend on the language, so it is set before the first call.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    CompteursAlertes sept;
    sept.perimes = 2;
    sept.creditsImpayes = 5;
    EXPECT_EQ(texteAnnonceAlertes(nullptr, sept), QStringLiteral("7 notifications : 2 produits périmés, 5 crédits clients impayés"));
    EXPECT_EQ(texteAnnonceAlertes(nullptr, CompteursAlertes{}), QString());

    CompteursAlertes trois, cinq, quatre;
    trois.livraisonsEnAttente = 3;
    cinq.livraisonsEnAttente = 5;
    quatre.livraisonsEnAttente = 4;
    EXPECT_EQ(texteAnnonceAlertes(&trois, cinq), QStringLiteral("2 notifications"));
    EXPECT_EQ(texteAnnonceAlertes(&cinq, quatre), QString());
    EXPECT_EQ(texteAnnonceAlertes(&cinq, cinq), QString());
    // One is singular, in either language.
    CompteursAlertes une;
    une.perimes = 1;
    EXPECT_TRUE(texteAnnonceAlertes(nullptr, une).startsWith(QStringLiteral("1 notification : "))) << texteAnnonceAlertes(nullptr, une).toStdString();
    EXPECT_EQ(texteAnnonceAlertes(&quatre, cinq), QStringLiteral("1 notification"));

    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    EXPECT_EQ(texteAnnonceAlertes(nullptr, sept), QStringLiteral("7 notifications : 2 expired products, 5 unpaid customer credits"));
    EXPECT_EQ(texteAnnonceAlertes(&quatre, cinq), QStringLiteral("1 notification"));
    // Put back to French, as the language outlives this test.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

// Each count of one takes the singular noun, in both languages; French also says "0 notification".
TEST(AnnonceAlertes, UnAuSingulier)
{
    CompteursAlertes chacun;
    chacun.perimes = 1;
    chacun.bientotPerimes = 1;
    chacun.livraisonsEnAttente = 1;
    chacun.creditsImpayes = 1;
    chacun.fournisseursNonPayes = 1;
    // Differs from the first set by one expired product, so the totals go from 5 to 6 and the
    // increase is exactly 1, the singular case.
    CompteursAlertes six = chacun;
    six.perimes = 2;
    // For each language: the full sentence with its details in their fixed order, and the form
    // used for zero, which is singular in French and plural in English.
    const struct {
        const char* langue;
        QString attendu;
        QString zero;
    } cas[] = {
        {"fr",
         QStringLiteral("5 notifications : 1 produit périmé, 1 produit bientôt périmé, 1 bon de livraison en attente, "
                        "1 crédit client impayé, 1 fournisseur non payé"),
         QStringLiteral("0 notification")},
        {"en",
         QStringLiteral("5 notifications : 1 expired product, 1 product expiring soon, 1 pending delivery note, "
                        "1 unpaid customer credit, 1 unpaid supplier"),
         QStringLiteral("0 notifications")},
    };
    for (const auto& c : cas) {
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        EXPECT_EQ(texteAnnonceAlertes(nullptr, chacun), c.attendu) << c.langue;
        EXPECT_EQ(texteAnnonceAlertes(&chacun, six), QStringLiteral("1 notification")) << c.langue;
        EXPECT_EQ(compterNom(0, QStringLiteral("notification"), QStringLiteral("notifications")), c.zero) << c.langue;
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

} // namespace
