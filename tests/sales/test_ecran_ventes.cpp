#include "sales/ecrans/ecran_ventes.h"
#include "sales/ecrans/pied_pages.h"

#include "admin/outils_ecrans_test.h"
#include "core/langue/langue_interface.h"
#include "core/session/stockage_securise.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/liste_standard.h"
#include "sales/outils_test_ventes.h"
#include "settings/services/parametres_api.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

class EcranVentesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        vider(base());
        base().executer("DELETE FROM fne_certifications");
    }
    void TearDown() override
    {
        ecran_.reset();
        TestAvecBase::TearDown();
    }
    EcranVentes& ouvrir(EnvoiJsonFne envoi = {})
    {
        ecran_ = std::make_unique<EcranVentes>(base(), &stockage_, nullptr, std::move(envoi));
        QObject::connect(ecran_.get(), &EcranVentes::dialogueOuvert, [this](DialogueAlerte* d) { dialogue_ = d; });
        ecran_->resize(1300, 700);
        attendre([&] { ecran_->show(); });
        return *ecran_;
    }
    bool attendre(const std::function<void()>& action, bool certification = false)
    {
        bool fini = false;
        auto c = certification ? QObject::connect(ecran_.get(), &EcranVentes::certificationTerminee, [&] { fini = true; })
                               : QObject::connect(ecran_.get(), &EcranVentes::charge, [&] { fini = true; });
        action();
        const bool ok = QTest::qWaitFor([&] { return fini; }, 15000);
        QObject::disconnect(c);
        return ok;
    }
    qint64 vente(const QString& ticket, const QString& statut = QStringLiteral("valide"))
    {
        const qint64 p = produit(base(), "Produit " + ticket, 1000, 847, 5);
        const qint64 v = inserer(base(),
                                 "INSERT INTO ventes (numvente, numTicket, statut, user_id, totalVente, modePaiement, dateValidation, "
                                 "created_at) VALUES (CONCAT('VC', :t), :t, :s, 7, 1000, 'Espece', '2026-03-05 10:00:00', NOW())",
                                 {{"t", ticket}, {"s", statut}});
        base().executer("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, prixUnitaire, totalGeneral) VALUES (:v, :p, 2, 500, 1000)",
                        {{"v", v}, {"p", p}});
        return v;
    }
    StockageMemoire stockage_;
    std::unique_ptr<EcranVentes> ecran_;
    QPointer<DialogueAlerte> dialogue_;
};

TEST_F(EcranVentesTest, ListeAnnuleesEtAnnulation)
{
    for (int i = 0; i < 3; ++i)
        vente(QStringLiteral("T%1").arg(i));
    vente("X9", "vente annulée");
    EcranVentes& e = ouvrir();
    EXPECT_EQ(e.pied()->texte(), "3 vente(s) — page 1 / 1");
    EXPECT_TRUE(attendre([&] { e.inclureAnnulees()->setChecked(true); }));
    EXPECT_EQ(e.pied()->texte(), "4 vente(s) — page 1 / 1");
    // The cancelled sale reads its status by its label.
    QStringList statuts;
    for (qsizetype i = 0; i < e.liste()->lignesAffichees().size(); ++i)
        statuts << e.liste()->textesAffiches(i).last();
    EXPECT_TRUE(statuts.contains("Annulée")) << statuts.join(u'|').toStdString();
    EXPECT_FALSE(statuts.contains("vente annulée")) << statuts.join(u'|').toStdString();
    QTest::qWait(100);
    ecrans_test::capturer(&e, "ecran_ventes");

    const VenteHistorique v = e.ventes().last();
    e.confirmerAnnulation(v);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogue_.isNull(); }, 5000));
    ecrans_test::capturer(dialogue_.data(), "annulation");
    EXPECT_TRUE(attendre([&] { dialogue_->findChild<QPushButton*>("oui")->click(); }));
    EXPECT_EQ(valeur(base(), "SELECT statut FROM ventes WHERE id = :v", {{"v", v.id}}), "vente annulée");
    EXPECT_TRUE(ecrans_test::attendreToast("annulée, stock restitué.").has_value());
}

// The row's cancel button opens the one real question, amount included, in either language.
TEST_F(EcranVentesTest, AnnulationDemandeUneSeuleFois)
{
    vente("T1");
    connecterAvec({"reports.ventes", "annuler.vente"});
    for (const auto& [langue, question] : {std::pair{"fr", "Annuler la vente T1 de "}, std::pair{"en", "T1"}}) {
        SCOPED_TRACE(langue);
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        EcranVentes& e = ouvrir();
        e.resize(1280, 720);
        e.liste()->findChild<QToolButton*>("annuler")->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
        QWidget* ouvert = QApplication::activeModalWidget();
        EXPECT_EQ(ouvert->objectName(), "dialogueAnnulationVente");
        EXPECT_TRUE(ecrans_test::textesVisibles(ouvert).join(u'|').contains(QString::fromUtf8(question)))
            << ecrans_test::textesVisibles(ouvert).join(u'|').toStdString();
        ouvert->findChild<QPushButton*>("non")->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    EXPECT_EQ(valeur(base(), "SELECT statut FROM ventes"), "valide");
}

TEST_F(EcranVentesTest, RechercheUneSeuleFoisApresLaFrappe)
{
    for (int i = 0; i < 25; ++i)
        vente(QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0')));
    EcranVentes& e = ouvrir();
    EXPECT_EQ(e.pied()->texte(), "25 vente(s) — page 1 / 2");
    int chargements = 0;
    auto c = QObject::connect(&e, &EcranVentes::charge, [&] { ++chargements; });
    for (const char* t : {"A", "A1_", "A1"})
        e.liste()->barreFiltre()->definirTexte(QString::fromLatin1(t));
    EXPECT_TRUE(QTest::qWaitFor([&] { return chargements > 0; }, 5000));
    QTest::qWait(400);
    QObject::disconnect(c);
    EXPECT_EQ(chargements, 1);
    EXPECT_EQ(e.pied()->texte(), "10 vente(s) — page 1 / 1"); // A10 … A19
}

TEST_F(EcranVentesTest, CertificationALaMain)
{
    ParametresApi p;
    p.environnement = QStringLiteral("test");
    p.urlTest = QStringLiteral("http://127.0.0.1:9/");
    p.cleTest = QStringLiteral("cle-secrete");
    DepotParametresApi(stockage_).enregistrerParametresApi(p);
    const qint64 v = vente("T1");
    int envois = 0;
    EcranVentes& e = ouvrir([&](const QString&, const QString&, const ValeurJson&) {
        ++envois;
        return ReponseFne{R"({"reference":"REF-1","token":"https://fne/tok"})", 200};
    });
    e.ouvrirCertification(e.ventes().first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogue_.isNull(); }, 5000));
    QPushButton* certifier = dialogue_->findChild<QPushButton*>("certifier");
    ASSERT_TRUE(QTest::qWaitFor([&] { return certifier->isVisible(); }, 5000));
    EXPECT_EQ(certifier->text(), "Certifier maintenant");
    EXPECT_TRUE(attendre([&] { certifier->click(); }, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !certifier->isVisible(); }, 5000));
    EXPECT_EQ(envois, 1);
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(COUNT(*), statut) FROM fne_certifications WHERE vente_id = :v", {{"v", v}}), "1succes");
    EXPECT_TRUE(ecrans_test::attendreToast("Vente certifiée (réf. REF-1).").has_value());
    QTest::qWait(100);
    ecrans_test::capturer(dialogue_.data(), "certification");
    dialogue_->close();

    // Its cancellation now warns that no credit note goes to the service.
    e.confirmerAnnulation(e.ventes().first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogue_ && dialogue_->objectName() == "dialogueAnnulationVente"; }, 5000));
    QLabel* note = dialogue_->findChild<QLabel*>("noteFne");
    EXPECT_TRUE(QTest::qWaitFor([&] { return note->isVisibleTo(dialogue_); }, 5000));
    dialogue_->findChild<QPushButton*>("non")->click();
}

TEST_F(EcranVentesTest, DroitsDAnnulation)
{
    vente("T1");
    for (const bool droit : {false, true}) {
        connecterAvec(droit ? QStringList{"reports.ventes", "annuler.vente"} : QStringList{"reports.ventes"});
        EcranVentes& e = ouvrir();
        EXPECT_EQ(e.liste()->findChild<QToolButton*>("annuler")->isEnabled(), droit);
        EXPECT_TRUE(e.liste()->findChild<QToolButton*>("detail")->isEnabled());
    }
}

} // namespace
