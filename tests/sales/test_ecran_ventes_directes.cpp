#include "sales/ecrans/ecran_ventes_directes.h"
#include "sales/ecrans/pied_pages.h"

#include "admin/outils_ecrans_test.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/dialogue_saisie.h"
#include "core/langue/langue_interface.h"
#include "core/valeurs/formats_affichage.h"
#include "till/ecrans/dialogues_caisse.h"
#include "core/valeurs/contexte_devises.h"
#include "sales/outils_test_ventes.h"

#include <QAbstractButton>
#include <QApplication>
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
    const qint64 v = ServiceVentesDirectes(base()).creerVenteDirecte({}, "Awa", {}, "2026-03-05");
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
// What the dialog shows once a sale is validated is what opening it again shows, while
// another desk validates a sale of the same products just before.
TEST_F(EcranVentesDirectesTest, ValideeCommeRelue)
{
    const qint64 riz = produit(base(), "Riz", 1000, 847, 20);
    const qint64 huile = produit(base(), "Huile", 2500, 2119, 20);
    ServiceVentesDirectes s(base());
    const qint64 v = s.creerVenteDirecte({}, "Awa", {}, "2026-03-05");
    const qint64 autre = s.creerVenteDirecte({}, "Koffi", {}, "2026-03-05");
    for (const qint64 vente : {v, autre})
        for (const qint64 p : {riz, huile})
            s.ajouterProduit(vente, p);
    DialogueVenteDirecte d(base(), v);
    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { d.show(); }));
    s.validerVenteDirecte(autre, false, "Espece", {}, 3500);
    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { d.valider({false, "Espece", {}, 5000}); }));
    ASSERT_TRUE(d.vente().has_value());
    const auto texte = [](const VenteDirecte& x) {
        QStringList t{x.numvente, x.client.value_or(QString()), x.vendeur, x.date, x.statut, QString::number(x.totalVente),
                      QString::number(x.montantHT), QString::number(x.tva), x.modePaiement.value_or(QString()),
                      x.codePrecommande.value_or(QString())};
        for (const LigneVenteDirecte& l : x.lignes)
            t << QStringLiteral("%1 %2 %3 × %4 - %5 = %6")
                     .arg(l.id)
                     .arg(l.libelle)
                     .arg(l.quantite)
                     .arg(l.prixUnitaire)
                     .arg(l.remise)
                     .arg(l.totalTtc);
        return t;
    };
    EXPECT_EQ(texte(*d.vente()), texte(s.chargerVenteDirecte(v)));
    EXPECT_EQ(d.vente()->statut, "valide");
    EXPECT_TRUE(d.bouton("annulerVente")->isVisible());
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(quantitestock ORDER BY id) FROM produits WHERE id IN (:a, :b)",
                     {{"a", riz}, {"b", huile}}),
              "18.000,18.000");
}

TEST_F(EcranVentesDirectesTest, PaiementSelonLeMode)
{
    base().executer("DELETE FROM moyens_paiement");
    base().executer("INSERT INTO moyens_paiement (nom, code, actif, ordre) VALUES ('Orange Money', 'om', 1, 1)");
    const qint64 p = produit(base(), "Sucre", 1500, 1200, 40);
    const qint64 v = ServiceVentesDirectes(base()).creerVenteDirecte({}, "Awa", {}, "2026-03-05");
    ServiceVentesDirectes(base()).ajouterProduit(v, p);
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
    ecrans_test::capturer(paiement, "vente_directe_paiement_credit");
    paiement->findChild<QAbstractButton*>("mode_Espece")->click();
    EXPECT_FALSE(visibles().contains(credit));
    // Electronic payments entered: the cash field is the rest.
    paiement->findChild<QAbstractButton*>("mode_Electronique")->click();
    auto* electronique = ecrans_test::attendreDialogue<DialoguePaiementElectronique>("dialoguePaiementElectronique");
    ASSERT_NE(electronique, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == electronique->champMontant("Orange Money"); }, 5000));
    QTest::keyClicks(electronique->champMontant("Orange Money"), "1000");
    QTest::keyClick(electronique->champMontant("Orange Money"), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !electronique->isVisible(); }, 5000));
    EXPECT_TRUE(visibles().contains("Espèces pour le reste")) << visibles().join('|').toStdString();
    EXPECT_FALSE(visibles().contains("Espèces reçues"));
    EXPECT_TRUE(visibles().contains("Électronique : Orange Money " + formaterMontant(1000))) << visibles().join('|').toStdString();
    ecrans_test::capturer(paiement, "vente_directe_paiement_electronique");
    paiement->findChild<QAbstractButton*>("mode_Espece")->click();
    EXPECT_TRUE(visibles().contains("Espèces reçues"));
    paiement->findChild<QLineEdit*>("especes")->setText(" 2 000 ");
    ASSERT_TRUE(attendre(&d, &DialogueVenteDirecte::charge, [&] { paiement->findChild<QPushButton*>("validerVente")->click(); }));
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(statut, '|', modePaiement) FROM ventes WHERE id = :v", {{"v", v}}), "valide|Espece");
}

TEST_F(EcranVentesDirectesTest, DroitsDuDialogueEtDeLaListe)
{
    const qint64 v = ServiceVentesDirectes(base()).creerVenteDirecte({}, {}, {}, "2026-03-05");
    ServiceVentesDirectes(base()).ajouterProduit(v, produit(base(), "Sel", 100, 85, 50));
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
    // The validated sales first: the open one shows under "Non validée".
    EXPECT_EQ(e.pied()->texte(), "0 vente(s) — page 1 / 1");
    ASSERT_TRUE(attendre(&e, &EcranVentesDirectes::charge, [&] { e.filtreStatut()->setCurrentIndex(2); }));
    EXPECT_EQ(e.pied()->texte(), "0 vente(s) — page 1 / 1");
    ASSERT_TRUE(attendre(&e, &EcranVentesDirectes::charge, [&] { e.filtreStatut()->setCurrentIndex(0); }));
    EXPECT_EQ(e.pied()->texte(), "1 vente(s) — page 1 / 1");
    QTest::qWait(100);
    ecrans_test::capturer(&e, "ecran_ventes_directes");
}

// The list and the new sale form as they read, in French and English: the
// statuses with "Validée" chosen, the search hint, the empty list; the form's
// fields, its buttons, the new customer's name hidden once a customer is
// chosen; "Créer" makes the sale for that customer and opens it.
// Each past sale's total in the display currency at the rates of its own date, followed by the currency's code.
TEST_F(EcranVentesDirectesTest, TotalDeLaListeAuTauxDeSaDate)
{
    const qint64 riz = produit(base(), "Riz", 6550, 5551, 20);
    ServiceVentesDirectes s(base());
    const qint64 v = s.creerVenteDirecte({}, {}, {}, "2026-03-05");
    s.ajouterProduit(v, riz);
    s.validerVenteDirecte(v, false, "Espece", {}, 6550);
    base().executer("UPDATE ventes SET dateValidation = '2026-03-05 10:00:00' WHERE id = :v", {{"v", v}});
    Devise fcfa, eur;
    fcfa.code = QStringLiteral("FCFA");
    fcfa.decimales = 0;
    eur.id = 2;
    eur.code = QStringLiteral("EUR");
    eur.taux = 661;
    eur.decimales = 2;
    ContexteDevises::instance().appliquer({fcfa, eur}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt,
                                          {{2, {TauxDate{QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 655},
                                                TauxDate{QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 661}}}});
    EcranVentesDirectes e(base());
    e.resize(1200, 600);
    ASSERT_TRUE(attendre(&e, &EcranVentesDirectes::charge, [&] { e.show(); }));
    ASSERT_EQ(e.liste()->lignesAffichees().size(), 1);
    EXPECT_EQ(e.liste()->textesAffiches(0).value(4), QStringLiteral("10,00 EUR")); // 6550 / 655, not / 661
    ecrans_test::capturer(&e, QStringLiteral("ventes_directes_total_a_sa_date"));
    ContexteDevises::instance().appliquer({fcfa}, QStringLiteral("FCFA"), std::nullopt, std::nullopt, {});
}

TEST_F(EcranVentesDirectesTest, ListeEtNouvelleVenteCommeEllesSEcrivent)
{
    const qint64 client = inserer(base(), "INSERT INTO clients (nom, statut) VALUES ('Boutique Kanga', 'ac')");
    struct Cas {
        const char* langue;
        QStringList statuts;
        QString choisi, recherche, vide;
        QStringList formulaire;
        QString aucun;
    };
    const Cas cas[] = {
        {"fr", {"Non validée", "Validée", "Annulée"}, "Validée", "N°, client, vendeur…", "Aucune vente.",
         {"Client (facultatif)", "Ou nom d'un nouveau client", "Date", "Commentaire", "Annuler", "Créer"}, "— Aucun —"},
        {"en", {"Not validated", "Validated", "Cancelled"}, "Validated", "No., customer, seller…", "No sales.",
         {"Customer (optional)", "Or the name of a new customer", "Date", "Comment", "Cancel", "Create"}, "— None —"},
    };
    for (const Cas& c : cas) {
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        EcranVentesDirectes e(base());
        e.resize(1200, 600);
        ASSERT_TRUE(attendre(&e, &EcranVentesDirectes::charge, [&] { e.show(); }));
        QStringList statuts;
        for (int i = 0; i < e.filtreStatut()->count(); ++i)
            statuts << e.filtreStatut()->itemText(i);
        EXPECT_EQ(statuts, c.statuts);
        EXPECT_EQ(e.filtreStatut()->currentText(), c.choisi);
        QStringList indications;
        for (const QLineEdit* l : e.findChildren<QLineEdit*>())
            indications << l->placeholderText();
        EXPECT_TRUE(indications.contains(c.recherche)) << indications.join('|').toStdString();
        EXPECT_TRUE(ecrans_test::textesVisibles(&e).contains(c.vide)) << ecrans_test::textesVisibles(&e).join('|').toStdString();
        ecrans_test::capturer(&e, QStringLiteral("ventes_directes_liste_") + QLatin1String(c.langue));

        e.nouvelleVente();
        auto* d = ecrans_test::attendreDialogue<DialogueSaisie>("dialogueNouvelleVente");
        ASSERT_NE(d, nullptr);
        QTest::qWait(50);
        const QStringList textes = ecrans_test::textesVisibles(d);
        for (const QString& t : c.formulaire)
            EXPECT_TRUE(textes.contains(t)) << t.toStdString() << " / " << textes.join('|').toStdString();
        auto* choixClient = d->findChild<ChoixSaisie*>("client");
        ASSERT_NE(choixClient, nullptr);
        EXPECT_EQ(choixClient->liste()->itemText(0), c.aucun);
        auto* nouveau = d->findChild<ChampSaisie*>("nouveau");
        EXPECT_TRUE(nouveau->isVisibleTo(d));
        ecrans_test::capturer(d, QStringLiteral("ventes_directes_nouvelle_") + QLatin1String(c.langue));
        nouveau->definirTexte("Pas utilisé");
        choixClient->liste()->setCurrentIndex(choixClient->liste()->findText("Boutique Kanga"));
        Q_EMIT choixClient->liste()->activated(choixClient->liste()->currentIndex());
        EXPECT_FALSE(nouveau->isVisibleTo(d));
        if (QLatin1String(c.langue) == QLatin1String("en")) {
            d->reject();
            continue;
        }
        ecrans_test::cliquer(d->boutonConfirmer());
        auto* vente = ecrans_test::attendreDialogue<DialogueVenteDirecte>("dialogueVenteDirecte");
        ASSERT_NE(vente, nullptr);
        EXPECT_EQ(valeur(base(), "SELECT client_id FROM ventes WHERE typeVente = 'directe'"), QString::number(client));
        EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM clients"), "1");
        vente->reject();
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

} // namespace
