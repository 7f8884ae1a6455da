#include "sales/ecrans/ecran_devis.h"
#include "sales/ecrans/pied_pages.h"

#include "admin/outils_ecrans_test.h"
#include "kit/composants/liste_standard.h"
#include "sales/outils_test_ventes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

class EcranDevisTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        vider(base());
    }
    qint64 devis()
    {
        EnteteDevis e;
        e.dateDevis = "2026-03-05";
        e.clientNom = "Passant";
        return ServiceDevis(base()).creerDevis(e);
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

TEST_F(EcranDevisTest, EditeurSaisiesEtSuppressionAilleurs)
{
    const qint64 d = devis();
    const qint64 p = inserer(base(), "INSERT INTO produits (libelle, prixdeventettc, tva, statut) VALUES ('Ciment', 1180, 18, 'ac')");
    ServiceDevis(base()).ajouterProduit(d, p, 1180);
    DialogueDevis editeur(base(), d);
    ASSERT_TRUE(attendre(&editeur, &DialogueDevis::charge, [&] { editeur.show(); }));
    EXPECT_EQ(editeur.windowTitle(), "DEV-000001 — Passant");
    ASSERT_EQ(editeur.champsQuantite().size(), 1);
    editeur.champsQuantite().first()->setText("1,5");
    editeur.champsPrix().first()->setText("1 000");
    ASSERT_TRUE(attendre(&editeur, &DialogueDevis::charge, [&] { editeur.enregistrerLignes(); }));
    EXPECT_EQ(editeur.message(), "Modifications enregistrées.");
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(quantite, '|', prixUnitaire, '|', totalLigne) FROM devis_details"), "1.500|1000.00|1500.00");
    QTest::qWait(100);
    ecrans_test::capturer(&editeur, "editeur_devis");

    // Deleted on another workstation: the next save says so on the message line.
    base().executer("DELETE FROM devis_details");
    base().executer("DELETE FROM devis");
    ASSERT_TRUE(attendre(&editeur, &DialogueDevis::actionTerminee, [&] { editeur.enregistrerLignes(); }));
    EXPECT_EQ(editeur.message(), "Devis introuvable");
}

TEST_F(EcranDevisTest, EnteteMasqueLesChampsOccasionnels)
{
    const qint64 awa = inserer(base(), "INSERT INTO clients (nom) VALUES ('Awa')");
    EnteteDevis e;
    e.dateDevis = "2026-03-05";
    bool masques = false, visibles = false;
    QTimer::singleShot(200, [&] {
        auto* d = ecrans_test::attendreDialogue("dialogueEnteteDevis");
        ASSERT_NE(d, nullptr);
        auto* nom = d->findChild<QLineEdit*>("nom");
        visibles = nom->isVisibleTo(d);
        d->findChild<QComboBox*>("client")->setCurrentIndex(1);
        masques = !nom->isVisibleTo(d);
        nom->setText("ignoré");
        ecrans_test::capturer(d, "entete_devis");
        ecrans_test::cliquer(d->findChild<QPushButton*>("enregistrer"));
    });
    ASSERT_TRUE(ouvrirEnteteDevis(nullptr, "Nouveau devis", e, {{awa, "Awa"}}, {}));
    EXPECT_TRUE(visibles);
    EXPECT_TRUE(masques);
    connecterAvec(droitsVentes);
    const qint64 id = ServiceDevis(base()).creerDevis(e);
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(client_id, '|', COALESCE(client_nom, 'null')) FROM devis WHERE id = :id", {{"id", id}}),
              QString::number(awa) + "|null");
}

TEST_F(EcranDevisTest, ListeEtDroits)
{
    for (int i = 0; i < 3; ++i)
        devis();
    for (const bool creer : {true, false}) {
        connecterAvec(creer ? droitsVentes : QStringList{"devis.view"});
        EcranDevis e(base());
        e.resize(1100, 600);
        ASSERT_TRUE(attendre(&e, &EcranDevis::charge, [&] { e.show(); }));
        EXPECT_EQ(e.pied()->texte(), "3 devis — page 1 / 1");
        EXPECT_EQ(e.findChild<QPushButton*>("nouveauDevis")->isEnabled(), creer);
        if (creer) {
            QTest::qWait(100);
            ecrans_test::capturer(&e, "ecran_devis");
        }
    }
    // Without the edit right the editor shows its lines as text only.
    connecterAvec(droitsVentes);
    const qint64 d = devis();
    connecterAvec({"devis.view"});
    DialogueDevis editeur(base(), d);
    ASSERT_TRUE(attendre(&editeur, &DialogueDevis::charge, [&] { editeur.show(); }));
    EXPECT_TRUE(editeur.champsQuantite().isEmpty());
    EXPECT_FALSE(editeur.findChild<QPushButton*>("enregistrerLignes")->isVisible());
    EXPECT_FALSE(editeur.findChild<QPushButton*>("supprimer")->isVisible());
}

} // namespace
