#include "admin/outils_ecrans_test.h"
#include "restaurant/ecrans/ecran_avoirs_resto.h"
#include "restaurant/ecrans/ecran_caisse_resto.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/mot_de_passe.h"
#include "restaurant/outils_test_caisse_resto.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/services/service_verrouillage_caisse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

using namespace resto_test;

namespace {

class TestEcranCaisseResto : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        preparerCaisseResto(base());
        base().executer(QStringLiteral("DELETE FROM avoirs_resto"));
        ecrans_test::connecter({QStringLiteral("restaurants.caisse"), QStringLiteral("resto.ventes.annuler_apres_preparation")}, 7);
        garba = produit(base(), QStringLiteral("Garba"), 1500, 20);
        base().executer(QStringLiteral("UPDATE produits SET univers_vente = 'restaurant'"));
        const qint64 g = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle, obligatoire) VALUES (:p, "
                                                        "'Piment', 1)"),
                                 {{"p", garba}});
        piment = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) VALUES (:g, "
                                                "'Fort', 100)"),
                         {{"g", g}});
        table(base(), QStringLiteral("5"), QStringLiteral("libre"), QStringLiteral("Terrasse"));
    }
    void TearDown() override
    {
        ecrans_test::deconnecter();
        TestAvecBase::TearDown();
    }
    template <class F> static void attendre(F f) { ASSERT_TRUE(QTest::qWaitFor(f, 20000)); }
    QString v(const QString& sql) { return valeur(base(), sql); }
    qint64 garba = 0, piment = 0;
};

TEST_F(TestEcranCaisseResto, DeLaSessionAuPaiement)
{
    OptionsEcranCaisseResto o;
    o.apercus = false;
    EcranCaisseResto ecran(base(), o);
    ecran.resize(1280, 760);
    ecran.show();
    attendre([&] { return !ecran.chargement(); });
    ASSERT_FALSE(ecran.erreur()) << ecran.erreur()->toStdString();
    auto* fond = ecran.findChild<ChampSaisie*>(QStringLiteral("fondCaisse"));
    ASSERT_TRUE(fond);
    fond->definirTexte(QStringLiteral("abc"));
    ecrans_test::cliquer(ecran.findChild<QPushButton*>(QStringLiteral("boutonOuvrirSession")));
    attendre([&] { return ecran.donnees().session.has_value(); });
    EXPECT_EQ(v(QStringLiteral("SELECT montantTrouveCaisse FROM sessionventes WHERE type_caisse = 'resto'")), "0");

    ecran.ouvrirTables();
    auto* tables = ecrans_test::attendreDialogue(QStringLiteral("dialogueTables"));
    ASSERT_TRUE(tables);
    ecrans_test::cliquer(tables->findChild<QPushButton*>(QStringLiteral("table_5")));
    attendre([&] { return ecran.donnees().commande.id != 0; });

    ecrans_test::cliquer(ecran.findChild<QPushButton*>(QStringLiteral("produit_%1").arg(garba)));
    auto* complements = ecrans_test::attendreDialogue(QStringLiteral("dialogueComplements"));
    ASSERT_TRUE(complements);
    complements->findChild<QCheckBox*>(QStringLiteral("complement_%1").arg(piment))->setChecked(true);
    const auto boutons = complements->findChildren<QPushButton*>();
    for (QPushButton* b : boutons)
        if (b->text() == QStringLiteral("Ajouter"))
            ecrans_test::cliquer(b);
    attendre([&] { return ecran.donnees().commande.lignes.size() == 1; });
    EXPECT_EQ(ecran.donnees().commande.total, 1600);
    ecrans_test::capturer(&ecran, QStringLiteral("ecran_caisse_resto"));

    QSignalSpy ticket(&ecran, &EcranCaisseResto::ticketCuisinePret);
    ecran.envoyerEnCuisine();
    ASSERT_TRUE(ecrans_test::attendreToast(QStringLiteral("Envoyé en cuisine : 1 × Garba")));
    attendre([&] { return ticket.count() == 1; });
    attendre([&] { return ecran.donnees().commande.statutCuisine == QStringLiteral("en_preparation"); });
    EXPECT_TRUE(ecran.menuActions()->findChild<QAction*>(QStringLiteral("pret"))->isEnabled());
    EXPECT_FALSE(ecran.menuActions()->findChild<QAction*>(QStringLiteral("encaisser"))->isEnabled());
    ecran.executerMenu(QStringLiteral("pret"));
    attendre([&] { return ecran.donnees().commande.statutCuisine == QStringLiteral("prete"); });
    ecran.executerMenu(QStringLiteral("servi"));
    attendre([&] { return ecran.donnees().commande.statutCuisine == QStringLiteral("servie"); });
    ecran.executerMenu(QStringLiteral("encaisser"));
    attendre([&] { return v(QStringLiteral("SELECT statut FROM table_restaurants")) == QStringLiteral("a_encaisser"); });

    QSignalSpy recu(&ecran, &EcranCaisseResto::recuPret);
    ecran.ouvrirPaiement();
    auto* paiement = ecrans_test::attendreDialogue(QStringLiteral("dialoguePaiement"));
    ASSERT_TRUE(paiement);
    paiement->findChild<ChampSaisie*>(QStringLiteral("especes"))->definirTexte(QStringLiteral("2000"));
    EXPECT_EQ(paiement->findChild<QLabel*>(QStringLiteral("monnaie"))->text().left(10), QStringLiteral("Monnaie : "));
    for (QPushButton* b : paiement->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Valider le paiement"))
            ecrans_test::cliquer(b);
    attendre([&] { return recu.count() == 1; });
    attendre([&] { return ecran.donnees().commande.id == 0; });
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM table_restaurants")), "libre");
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', monnaie) FROM ventes")), "valide|400.00");

    // "12,5" reads as 12.5; the closing keeps whole amounts.
    ecran.fermerSession(QStringLiteral("12,5"));
    attendre([&] { return !ecran.donnees().session.has_value(); });
    EXPECT_EQ(v(QStringLiteral("SELECT CONCAT(statut, '|', montantDeclare) FROM sessionventes WHERE type_caisse = 'resto'")),
              "Fermer|13.00");
}

TEST_F(TestEcranCaisseResto, VerrouParInactiviteEtLeveeAilleurs)
{
    base().executer(QStringLiteral("UPDATE users SET password = :p WHERE id = 7"), {{"p", hacherMotDePasse(QStringLiteral("secret"), 4)}});
    ouvrirSession(base(), 7);
    OptionsEcranCaisseResto o;
    o.apercus = false;
    o.intervalleVerrouMs = 100;
    o.intervalleInactiviteMs = 100;
    o.delaiInactiviteMs = 300;
    EcranCaisseResto ecran(base(), o);
    ecran.show();
    attendre([&] { return ecran.donnees().session.has_value(); });
    auto* d = ecrans_test::attendreDialogue<DialogueMotDePasse>(QStringLiteral("dialogueDeverrouillage"), 10000);
    ASSERT_TRUE(d);
    EXPECT_EQ(v(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), "verrouille");
    // The standard till's guard sees the restaurant lock too.
    EXPECT_TRUE(ServiceVerrouillageCaisse(base()).estVerrouillee(7));
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    d->champ()->setText(QStringLiteral("faux"));
    QTest::keyClick(d->champ(), Qt::Key_Return);
    attendre([&] { return d->erreur()->text().contains(QStringLiteral("Mot de passe incorrect")); });
    QPointer<DialogueMotDePasse> garde(d);
    // Another workstation unlocks with the password: the dialog closes here.
    ServiceVerrouillageCaisse(base(), QStringLiteral("caisse")).deverrouiller(7, QStringLiteral("secret"));
    attendre([&] { return !garde || !garde->isVisible(); });
    EXPECT_EQ(v(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), "deverrouille");
}

TEST_F(TestEcranCaisseResto, ChangementDeTableEtTransfert)
{
    ouvrirSession(base(), 7);
    ouvrirSession(base(), 8);
    table(base(), QStringLiteral("6"));
    ServiceCaisseResto s(base());
    s.ajouterProduit(garba, lireEntier(v(QStringLiteral("SELECT id FROM table_restaurants WHERE numero_table = '5'"))), 7,
                     [this] {
                         OptionsAjoutResto o;
                         o.complementIds = {piment};
                         return o;
                     }());
    OptionsEcranCaisseResto o;
    o.apercus = false;
    EcranCaisseResto ecran(base(), o);
    ecran.show();
    attendre([&] { return ecran.donnees().commande.id != 0; });
    ecran.ouvrirTables();
    auto* tables = ecrans_test::attendreDialogue(QStringLiteral("dialogueTables"));
    ASSERT_TRUE(tables);
    ecrans_test::cliquer(tables->findChild<QPushButton*>(QStringLiteral("table_6")));
    auto* mode = ecrans_test::attendreDialogue(QStringLiteral("dialogueModeTable"));
    ASSERT_TRUE(mode);
    ecrans_test::cliquer(mode->findChild<QPushButton*>(QStringLiteral("mode_nouvelle_commande")));
    attendre([&] { return ecran.donnees().commande.numeroTable == QStringLiteral("6"); });
    EXPECT_EQ(ecran.donnees().enAttente.size(), 1);

    EXPECT_TRUE(ecran.menuActions()->findChild<QAction*>(QStringLiteral("transferer"))->isEnabled());
    ecran.executerMenu(QStringLiteral("transferer"));
    auto* transfert = ecrans_test::attendreDialogue(QStringLiteral("dialogueTransfert"));
    ASSERT_TRUE(transfert);
    EXPECT_FALSE(transfert->findChild<QPushButton*>(QStringLiteral("serveur_7")));
    ecrans_test::cliquer(transfert->findChild<QPushButton*>(QStringLiteral("serveur_8")));
    ASSERT_TRUE(ecrans_test::attendreToast(QStringLiteral("Commande transférée.")));
    attendre([&] { return ecran.donnees().commande.id == 0; });
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE user_id = 8 AND statut = 'encours'")), "1");
}

TEST_F(TestEcranCaisseResto, AvoirDesactiveSansLeDroit)
{
    const qint64 vente = inserer(base(), QStringLiteral("INSERT INTO ventes (numvente, numTicket, type_caisse, statut, totalVente, "
                                                        "dateValidation) VALUES ('VR00000009', 'R1/9', 'resto', 'valide', 1500, NOW())"));
    base().executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral) VALUES (:v, :p, 1, "
                                   "1500)"),
                    {{"v", vente}, {"p", garba}});
    for (const bool droit : {false, true}) {
        ecrans_test::connecter(droit ? QStringList{QStringLiteral("resto.ventes.generer_avoir")} : QStringList{}, 7);
        EcranAvoirsResto ecran(nullptr, base());
        ecran.show();
        attendre([&] { return !ecran.chargement(); });
        ASSERT_EQ(ecran.ventes().size(), 1);
        ecran.ouvrirVenteFacturee(ecran.ventes().first());
        auto* d = ecrans_test::attendreDialogue(QStringLiteral("dialogueVenteFacturee"));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("boutonAvoir"))->isEnabled(), droit);
        if (droit)
            ecrans_test::capturer(&ecran, QStringLiteral("ecran_avoirs_resto"));
        d->close();
    }
}

} // namespace
