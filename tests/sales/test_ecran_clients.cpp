#include "sales/ecrans/dialogue_fidelite_client.h"
#include "sales/ecrans/ecran_clients.h"
#include "sales/ecrans/pied_pages.h"
#include "core/langue/langue_interface.h"

#include "admin/outils_ecrans_test.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/liste_standard.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/liste_standard.h"
#include "sales/outils_test_ventes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

class EcranClientsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        vider(base());
    }
    void TearDown() override
    {
        ecran_.reset();
        TestAvecBase::TearDown();
    }
    EcranClients& ouvrir()
    {
        ecran_ = std::make_unique<EcranClients>(base());
        ecran_->resize(1200, 700);
        bool fini = false;
        auto c = QObject::connect(ecran_.get(), &EcranClients::charge, [&] { fini = true; });
        ecran_->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return fini; }, 15000));
        QObject::disconnect(c);
        return *ecran_;
    }
    bool attendreChargement(const std::function<void()>& action)
    {
        bool fini = false;
        auto c = QObject::connect(ecran_.get(), &EcranClients::charge, [&] { fini = true; });
        action();
        const bool ok = QTest::qWaitFor([&] { return fini; }, 15000);
        QObject::disconnect(c);
        return ok;
    }
    std::unique_ptr<EcranClients> ecran_;
};

TEST_F(EcranClientsTest, PagesRechercheEtSuppressionDeLaDerniereLigne)
{
    for (int i = 0; i < 41; ++i)
        base().executer("INSERT INTO clients (nom, codeClient, points_fidelite, created_at) VALUES (:n, :c, :p, NOW() - INTERVAL :i MINUTE)",
                        {{"n", QStringLiteral("Client %1").arg(i)}, {"c", QStringLiteral("CLT-%1").arg(i, 4, 10, QChar(u'0'))},
                         {"p", i % 2 ? 0 : 12}, {"i", i}});
    EcranClients& e = ouvrir();
    EXPECT_EQ(e.pied()->texte(), "41 client(s) — page 1 / 3");
    EXPECT_EQ(e.liste()->lignes().size(), 20);
    EXPECT_EQ(e.liste()->lignes().first().cellules.last(), "12 pts");
    EXPECT_EQ(e.liste()->lignes().at(1).cellules.last(), "");
    QTest::qWait(100);
    ecrans_test::capturer(&e, "ecran_clients");

    // Fast typing loads once, 300 ms after the last key, on the first page.
    EXPECT_TRUE(attendreChargement([&] { ecrans_test::cliquer(e.pied()->suivant()); }));
    int chargements = 0;
    auto c = QObject::connect(&e, &EcranClients::charge, [&] { ++chargements; });
    for (const char* t : {"C", "CL", "CLT", "CLT-", "CLT-00"})
        e.liste()->barreFiltre()->definirTexte(QString::fromLatin1(t));
    EXPECT_TRUE(QTest::qWaitFor([&] { return chargements > 0; }, 5000));
    QTest::qWait(400);
    QObject::disconnect(c);
    EXPECT_EQ(chargements, 1);
    EXPECT_EQ(e.pied()->texte(), "41 client(s) — page 1 / 3");

    e.liste()->barreFiltre()->definirTexte(QString());
    EXPECT_TRUE(attendreChargement([] {}));
    EXPECT_TRUE(attendreChargement([&] { ecrans_test::cliquer(e.pied()->suivant()); }));
    EXPECT_TRUE(attendreChargement([&] { ecrans_test::cliquer(e.pied()->suivant()); }));
    ASSERT_EQ(e.liste()->lignes().size(), 1);
    auto* supprimer = e.liste()->findChild<QToolButton*>("supprimer");
    ASSERT_NE(supprimer, nullptr);
    ecrans_test::cliquer(supprimer);
    QWidget* confirmation = ecrans_test::attendreConfirmation();
    ASSERT_NE(confirmation, nullptr);
    QPushButton* oui = nullptr;
    for (QPushButton* b : confirmation->findChildren<QPushButton*>())
        if (b->property("destructif").isValid() || b->isDefault())
            oui = b;
    ASSERT_NE(oui, nullptr);
    const QString nom = valeur(base(), "SELECT nom FROM clients ORDER BY id DESC LIMIT 1");
    oui->click();
    // Then the customer's own question.
    auto* question = ecrans_test::attendreDialogue<DialogueAlerte>("dialogueSuppression");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titre()->text(), "Supprimer le client");
    EXPECT_TRUE(ecrans_test::textesVisibles(question).contains("Supprimer « " + nom + " » ?"))
        << ecrans_test::textesVisibles(question).join('|').toStdString();
    EXPECT_TRUE(attendreChargement([&] { question->findChild<QPushButton*>("oui")->click(); }));
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM clients"), "40");
    EXPECT_EQ(e.liste()->lignes().size(), 0);
    EXPECT_TRUE(e.pied()->precedent()->isEnabled());
}

TEST_F(EcranClientsTest, DroitsDesBoutons)
{
    base().executer("INSERT INTO clients (nom) VALUES ('Awa')");
    struct Cas {
        QStringList droits;
        bool creer, modifier, supprimer, fidelite;
    };
    for (const Cas& k : {Cas{{"clients.view"}, false, false, false, false},
                         Cas{{"clients.view", "clients.create", "clients.edit", "clients.delete", "fidelite.view"}, true, true, true, true}}) {
        connecterAvec(k.droits);
        EcranClients& e = ouvrir();
        EXPECT_EQ(e.findChild<QPushButton*>("nouveauClient")->isEnabled(), k.creer);
        EXPECT_EQ(e.liste()->findChild<QToolButton*>("modifier")->isEnabled(), k.modifier);
        EXPECT_EQ(e.liste()->findChild<QToolButton*>("supprimer")->isEnabled(), k.supprimer);
        EXPECT_EQ(e.liste()->findChild<QToolButton*>("fidelite") != nullptr, k.fidelite);
    }
}

TEST_F(EcranClientsTest, FicheRefuseeResteOuverte)
{
    EcranClients& e = ouvrir();
    bool vu = false;
    QTimer::singleShot(200, [&] {
        auto* d = ecrans_test::attendreDialogue("dialogueFormulaire");
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit*>("nom")->setText("   ");
        ecrans_test::cliquer(d->findChild<QPushButton*>("enregistrer"));
        vu = ecrans_test::attendreToast("Le nom est obligatoire.").has_value();
        d->findChild<QLineEdit*>("nom")->setText("Awa \"l'ami\" :x");
        ecrans_test::cliquer(d->findChild<QPushButton*>("enregistrer"));
    });
    e.ouvrirFiche(std::nullopt);
    EXPECT_TRUE(vu);
    EXPECT_EQ(valeur(base(), "SELECT nom FROM clients"), "Awa \"l'ami\" :x");
}

TEST_F(EcranClientsTest, ExportDeTousLesClientsDeLaRecherche)
{
    for (int i = 0; i < 45; ++i)
        base().executer("INSERT INTO clients (nom, codeClient, adresse, numeroCompte, points_fidelite, statut, created_at) VALUES "
                        "(:n, :c, 'Rue 12; \"Plateau\"', '411000', :p, :s, NOW() - INTERVAL :i MINUTE)",
                        {{"n", QStringLiteral("%1 %2").arg(i % 3 ? "Kone" : "Awa").arg(i)}, {"c", QStringLiteral("CLT-%1").arg(i, 4, 10, QChar(u'0'))},
                         {"p", i}, {"s", i == 3 ? "inactif" : "ac"}, {"i", i}});
    EcranClients& e = ouvrir();
    EXPECT_TRUE(attendreChargement([&] { e.liste()->barreFiltre()->definirTexte("awa"); }));
    ASSERT_EQ(e.liste()->lignes().size(), 15);
    EXPECT_TRUE(attendreChargement([&] { e.liste()->barreFiltre()->definirTexte("kone"); }));
    EXPECT_EQ(e.pied()->texte(), "30 client(s) — page 1 / 2");

    QTemporaryDir dossier;
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", QFile::encodeName(dossier.path()));
    QSignalSpy termine(e.liste()->boutonExport(), &BoutonExport::exportTermine);
    e.liste()->boutonExport()->exporter(FormatExport::csv);
    ASSERT_TRUE(termine.wait(10000));
    qunsetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");
    QFile f(termine.at(0).at(0).toString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 31); // every match, not the 20 shown
    EXPECT_EQ(lignes.first(), "Code;Nom;Téléphone;Email;Adresse;Type;Statut;Points");
    EXPECT_EQ(lignes.at(1), "CLT-0001;Kone 1;;;\"Rue 12; \"\"Plateau\"\"\";;Actif;1");
    EXPECT_FALSE(lignes.join(u'\n').contains("411000"));

    const TableauExport t = EcranClients::exporter(base(), "CLT-0003");
    ASSERT_EQ(t.lignes.size(), 1);
    EXPECT_EQ(t.titre, "Clients");
    EXPECT_EQ(t.lignes.first().at(6).toString(), "Inactif");
    EXPECT_EQ(t.lignes.first().at(7), QVariant(qint64(3)));
}

TEST_F(EcranClientsTest, CartesAvecOuSansVerso)
{
    for (int i = 0; i < 6; ++i)
        base().executer("INSERT INTO clients (nom, codeClient) VALUES (:n, :c)",
                        {{"n", QStringLiteral("Client %1").arg(i)}, {"c", QStringLiteral("CLT-%1").arg(i)}});
    EcranClients& e = ouvrir();
    auto* cartes = e.findChild<QPushButton*>("cartesFidelite");
    ASSERT_NE(cartes, nullptr);
    ecrans_test::cliquer(cartes);
    auto* apercu = ecrans_test::attendreDialogue<ApercuPdf>("apercuPdf");
    ASSERT_NE(apercu, nullptr);
    EXPECT_EQ(apercu->titre()->text(), "Cartes de fidélité (6)");
    auto* verso = apercu->findChild<QCheckBox*>("imprimerVerso");
    ASSERT_NE(verso, nullptr);
    EXPECT_TRUE(verso->isChecked());
    EXPECT_EQ(apercu->pages(), 2); // six lines of a front and its back
    QTest::qWait(200);
    ecrans_test::capturer(apercu, "apercu_cartes_fidelite");
    verso->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return apercu->pages() == 1 && verso->isEnabled(); }, 10000));
    verso->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return apercu->pages() == 2 && verso->isEnabled(); }, 10000));
    apercu->reject();
}

TEST_F(EcranClientsTest, DialogueFideliteEtSesFiltres)
{
    const qint64 c = inserer(base(), "INSERT INTO clients (nom, codeClient, points_fidelite) VALUES ('Aya', 'CLT-AYA1', 28)");
    const qint64 v1 = inserer(base(), "INSERT INTO ventes (numTicket) VALUES ('TK-1')");
    const qint64 v2 = inserer(base(), "INSERT INTO ventes (numTicket) VALUES ('TK-2')");
    base().executer("INSERT INTO mouvements_points_fidelite (client_id, vente_id, points, points_apres, type, created_at) VALUES "
                    "(:c, :a, 40, 40, 'gain', '2024-05-01 10:00:00'), (:c, :a, -12, 28, 'reprise_annulation', '2024-05-02 10:00:00'), "
                    "(:c, :b, 5, 45, 'gain', '2024-05-03 10:00:00')",
                    {{"c", c}, {"a", v1}, {"b", v2}});
    auto* d = new DialogueFideliteClient(base(), c);
    bool fini = false;
    QObject::connect(d, &DialogueFideliteClient::charge, [&] { fini = true; });
    d->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fini; }, 15000));
    EXPECT_EQ(d->windowTitle(), "Fidélité de Aya");
    EXPECT_EQ(d->mouvementsAffiches().size(), 3);
    d->filtreType()->setCurrentIndex(1);
    d->barreFiltre()->definirTexte("TK-1");
    ASSERT_EQ(d->mouvementsAffiches().size(), 1);
    EXPECT_EQ(d->mouvementsAffiches().first().points, 40);
    EXPECT_EQ(d->barreFiltre()->texteCompteur(), "1 / 3");
    d->filtreType()->setCurrentIndex(0);
    d->barreFiltre()->definirTexte("");
    QTest::qWait(100);
    ecrans_test::capturer(d, "fidelite");
    // Rows write their moment as the interface does.
    QString lignes;
    for (QWidget* m : d->findChildren<QWidget*>("mouvement"))
        for (QLabel* l : m->findChildren<QLabel*>())
            lignes += l->text() + u'\n';
    EXPECT_TRUE(lignes.contains("03/05/2024 10:00")) << lignes.toStdString();
    EXPECT_FALSE(lignes.contains("2024-05")) << lignes.toStdString();
    delete d;

    // In English the kinds of movement read in English, in the filter and the rows.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    d = new DialogueFideliteClient(base(), c);
    fini = false;
    QObject::connect(d, &DialogueFideliteClient::charge, [&] { fini = true; });
    d->show();
    const bool lu = QTest::qWaitFor([&] { return fini; }, 15000);
    QStringList types;
    for (int i = 0; i < d->filtreType()->count(); ++i)
        types << d->filtreType()->itemText(i);
    QString anglais;
    for (QWidget* m : d->findChildren<QWidget*>("mouvement"))
        anglais += m->findChild<QLabel*>()->text() + u'\n';
    delete d;
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    ASSERT_TRUE(lu);
    EXPECT_EQ(types.mid(1), (QStringList{"Earned", "Reversal (cancellation)"}));
    EXPECT_TRUE(anglais.contains("Reversal (cancellation)  •  TK-1")) << anglais.toStdString();

    auto* absent = new DialogueFideliteClient(base(), 99999);
    fini = false;
    QObject::connect(absent, &DialogueFideliteClient::charge, [&] { fini = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fini; }, 15000));
    EXPECT_EQ(absent->texteErreur(), "Lecture impossible : Client introuvable.");
    delete absent;
}

} // namespace
