#include "sales/ecrans/ecran_ventes_directes.h"
#include "sales/ecrans/pied_pages.h"

#include "admin/outils_ecrans_test.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/liste_standard.h"
#include "sales/outils_test_ventes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

class EcranVentesDirectesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        vider(base());
    }
    template <class W, class S> bool attendre(W* w, S signal, const std::function<void()>& action)
    {
        bool fini = false;
        auto c = QObject::connect(w, signal, [&] { fini = true; });
        action();
        const bool ok = QTest::qWaitFor([&] { return fini; }, 15000);
        QObject::disconnect(c);
        return ok;
    }
};

TEST_F(EcranVentesDirectesTest, UneVenteEntiere)
{
    const qint64 p = produit(base(), "Riz 25 kg", 1000, 847, 6, 500);
    const qint64 v = ServiceVentesDirectes(base()).creerVenteDirecte({}, "Awa", {}, "2026-03-05", 7);
    DialogueVenteDirecte d(base(), v);
    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { d.show(); }));
    QPushButton* produitTrouve = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (produitTrouve = d.findChild<QPushButton*>("produit")) != nullptr; }, 5000));
    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { produitTrouve->click(); }));
    EXPECT_EQ(d.message(), "'Riz 25 kg' ajouté à la vente.\nStock faible pour 'Riz 25 kg' : il restera 5.");
    ASSERT_EQ(d.champsLignes().size(), 1);
    d.champsLignes().first().at(0)->setText("2,7");
    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { d.enregistrerLignes(); }));
    EXPECT_EQ(d.message(), "Articles mis à jour.");
    EXPECT_EQ(valeur(base(), "SELECT quantiteVendue FROM ventedetails WHERE vente_id = :v", {{"v", v}}), "2.000");
    d.champsLignes().first().at(0)->setText("abc");
    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::actionTerminee, [&] { d.enregistrerLignes(); }));
    EXPECT_EQ(d.message(), "La quantité doit être d'au moins 1.");
    QTest::qWait(100);
    ecrans_test::capturer(&d, "vente_directe");

    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { d.valider({false, "Espece", {}, 2000}); }));
    EXPECT_TRUE(d.message().startsWith("Vente validée.")) << d.message().toStdString();
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(statut, '|', statut_paiement) FROM ventes WHERE id = :v", {{"v", v}}), "valide|paye");
    EXPECT_TRUE(d.bouton("annulerVente")->isVisible());
    EXPECT_FALSE(d.bouton("valider")->isVisible());
    EXPECT_TRUE(d.champsLignes().isEmpty());
    EXPECT_EQ(valeur(base(), "SELECT quantitestock FROM produits WHERE id = :p", {{"p", p}}), "4.000");

    // The cancellation asks its own question; "Non" leaves the sale validated.
    d.bouton("annulerVente")->click();
    auto* question = ecrans_test::attendreDialogue<DialogueAlerte>("questionAnnulerVente");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titre()->text(), "Annuler cette vente ?");
    const QStringList textes = ecrans_test::textesVisibles(question);
    for (const char* attendu : {"Le stock sera remis et les écritures comptables contre-passées.", "Non", "Annuler la vente"})
        EXPECT_TRUE(textes.contains(QString::fromUtf8(attendu))) << attendu << " / " << textes.join('|').toStdString();
    question->findChild<QPushButton*>("non")->click();
    QTest::qWait(100);
    EXPECT_EQ(valeur(base(), "SELECT statut FROM ventes WHERE id = :v", {{"v", v}}), "valide");
}

// The payment dialog: the cash field's label follows the mode, credit says no
// money is taken, and the typed cash reaches the validation.
TEST_F(EcranVentesDirectesTest, PaiementSelonLeMode)
{
    const qint64 p = produit(base(), "Sucre", 1500, 1200, 40);
    const qint64 v = ServiceVentesDirectes(base()).creerVenteDirecte({}, "Awa", {}, "2026-03-05", 7);
    ServiceVentesDirectes(base()).ajouterProduit(v, p, 7);
    DialogueVenteDirecte d(base(), v);
    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { d.show(); }));
    d.bouton("valider")->click();
    auto* paiement = ecrans_test::attendreDialogue<DialogueAlerte>("dialoguePaiementDirect");
    ASSERT_NE(paiement, nullptr);
    EXPECT_TRUE(paiement->titre()->text().startsWith("Valider " + d.vente()->numvente + " — ")) << paiement->titre()->text().toStdString();
    const auto visibles = [&] {
        QStringList t;
        for (const QLabel* l : paiement->findChildren<QLabel*>())
            if (l->isVisibleTo(paiement))
                t << l->text();
        return t;
    };
    const QString credit = "La vente est enregistrée à crédit : aucun encaissement maintenant.";
    EXPECT_TRUE(visibles().contains("Espèces reçues"));
    EXPECT_FALSE(visibles().contains(credit));
    paiement->findChild<QAbstractButton*>("mode_Credit")->click();
    EXPECT_TRUE(visibles().contains(credit));
    EXPECT_FALSE(paiement->findChild<QLineEdit*>("especes")->isVisibleTo(paiement));
    QTest::qWait(50);
    paiement->grab().save("/tmp/p65_paiement_direct.png");
    paiement->findChild<QAbstractButton*>("mode_Espece")->click();
    EXPECT_FALSE(visibles().contains(credit));
    paiement->findChild<QLineEdit*>("especes")->setText(" 2 000 ");
    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { paiement->findChild<QPushButton*>("validerVente")->click(); }));
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(statut, '|', modePaiement) FROM ventes WHERE id = :v", {{"v", v}}), "valide|Espece");
}

TEST_F(EcranVentesDirectesTest, DroitsDuDialogueEtDeLaListe)
{
    const qint64 v = ServiceVentesDirectes(base()).creerVenteDirecte({}, {}, {}, "2026-03-05", 7);
    ServiceVentesDirectes(base()).ajouterProduit(v, produit(base(), "Sel", 100, 85, 50), 7);
    struct Cas {
        QStringList droits;
        bool supprimer, precommande, enregistrer, valider;
    };
    for (const Cas& k : {Cas{{"ventedirecte.view"}, false, false, false, false},
                         Cas{{"ventedirecte.view", "ventedirecte.valider"}, false, false, false, true},
                         Cas{droitsVentes, true, true, true, true}}) {
        connecterAvec(k.droits);
        DialogueVenteDirecte d(base(), v);
        ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { d.show(); }));
        EXPECT_EQ(d.bouton("supprimerVente")->isVisible(), k.supprimer);
        EXPECT_EQ(d.bouton("precommande")->isVisible(), k.precommande);
        EXPECT_EQ(d.bouton("enregistrerLignes")->isVisible(), k.enregistrer);
        EXPECT_EQ(d.bouton("valider")->isVisible(), k.valider);
        EXPECT_EQ(d.findChild<QLineEdit*>("rechercheProduit") != nullptr, k.enregistrer);
    }
    EcranVentesDirectes e(base());
    e.resize(1200, 600);
    ASSERT_TRUE(attendre(&e, &EcranVentesDirectes::charge, [&] { e.show(); }));
    EXPECT_EQ(e.pied()->texte(), "1 vente(s) — page 1 / 1");
    ASSERT_TRUE(attendre(&e, &EcranVentesDirectes::charge, [&] { e.filtreStatut()->setCurrentIndex(2); }));
    EXPECT_EQ(e.pied()->texte(), "0 vente(s) — page 1 / 1");
    ASSERT_TRUE(attendre(&e, &EcranVentesDirectes::charge, [&] { e.filtreStatut()->setCurrentIndex(1); }));
    QTest::qWait(100);
    ecrans_test::capturer(&e, "ecran_ventes_directes");
}

} // namespace
