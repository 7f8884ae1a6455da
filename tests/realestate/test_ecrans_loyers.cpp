#include "realestate/base_loyers_test.h"
#include "realestate/ecrans/dialogue_location.h"
#include "realestate/ecrans/ecran_factures_immo.h"
#include "realestate/ecrans/ecran_proprietaires.h"
#include "realestate/ecrans/ecran_recouvrement.h"
#include "realestate/outils_ecrans_test.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_proprietaires.h"

#include "kit/boutons_confirmes.h"
#include "kit/apercu_pdf.h"
#include "kit/style_application.h"

#include <QTest>

namespace {

class EcransLoyersTest : public BaseLoyersTest {
public:
    static void SetUpTestSuite()
    {
        BaseLoyersTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    void SetUp() override
    {
        BaseLoyersTest::SetUp();
        GestionnaireToast::instance().toutFermer();
    }
    template <class W> static bool attendre(W& w, int& n)
    {
        const int avant = n;
        return QTest::qWaitFor([&] { return n > avant; }, 15000);
    }
    static QStringList sousTitres(QWidget* racine)
    {
        QStringList r;
        for (QLabel* l : racine->findChildren<QLabel*>(QStringLiteral("sousTitreLigne")))
            r << l->text();
        return r;
    }
};

TEST_F(EcransLoyersTest, DetailDeLocationBoutonsParStatutEtDroits)
{
    const qint64 l = location(150000, proprietaire(10));
    locations.encaisserCaution(l, "especes", std::nullopt, 7, 150000);
    locations.encaisserEcheance(l, echeance(l, 1), "especes", std::nullopt, 7, 150000);
    locations.changerCategorieTarifaire(l, "VIP");
    struct Cas {
        QStringList droits;
        bool actif;
        QStringList actives;
    };
    const QStringList tous{"Encaisser un loyer", "Caution", "Avance", "Affecter une avance", "Facturer", "État des lieux", "Contrat",
                           "Documents", "Signer", "Catégorie client", "Résilier", "Fermer"};
    const QList<Cas> cas{
        {droitsLoyers, true, tous},
        {{"immobilier.locations.view", "immobilier.paiements.manage"}, true,
         {"Encaisser un loyer", "Caution", "Avance", "Affecter une avance", "Documents", "Fermer"}},
        {{"immobilier.locations.view", "immobilier.locations.resilier"}, true, {"Documents", "Résilier", "Fermer"}},
        {droitsLoyers, false,
         {"Affecter une avance", "Facturer", "État des lieux", "Contrat", "Documents", "Signer", "Catégorie client", "Fermer"}},
    };
    for (const Cas& c : cas) {
        connecterAvec(c.droits);
        if (!c.actif)
            base().executer("UPDATE im_locations SET statut = 'resilie' WHERE id = :l", {{"l", l}});
        DialogueLocation d(l, nullptr, base());
        int charges = 0;
        QObject::connect(&d, &DialogueLocation::charge, [&] { ++charges; });
        d.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return charges > 0; }, 15000));
        QStringList actives;
        for (const QString& b : tous) {
            QPushButton* p = d.boutonAction(b);
            ASSERT_TRUE(p) << b.toStdString();
            if (p->isEnabled())
                actives << b;
        }
        EXPECT_EQ(actives, c.actives) << c.droits.join(",").toStdString();
        const QString texte = [&] {
            QStringList t;
            for (QLabel* q : d.findChildren<QLabel*>())
                t << q->text();
            return t.join('\n');
        }();
        EXPECT_TRUE(texte.contains("Client : score de solvabilité 100, catégorie tarifaire VIP")) << texte.toStdString();
        EXPECT_TRUE(texte.contains("encaissée"));
        if (c.droits == droitsLoyers && c.actif)
            capturer(&d, "immo_location_detail");
    }
    // Without contract: neither "Contrat" nor "Signer".
    base().executer("DELETE FROM im_contrats");
    DialogueLocation d(l, nullptr, base());
    int charges = 0;
    QObject::connect(&d, &DialogueLocation::charge, [&] { ++charges; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return charges > 0; }, 15000));
    EXPECT_FALSE(d.boutonAction("Contrat"));
    EXPECT_FALSE(d.boutonAction("Signer"));
}

TEST_F(EcransLoyersTest, EtatDesLieuxBrouillonEtValide)
{
    const qint64 l = location();
    const qint64 e = locations.creerEtatDesLieux(l, "entree", std::nullopt, "Notes", 7);
    locations.ajouterLigneEtatDesLieux(e, "Mur", "bon", std::nullopt, "Salon");
    auto boutons = [&](bool edition) {
        DialogueEtatDesLieux d(e, edition, nullptr, base());
        int n = 0;
        QObject::connect(&d, &DialogueEtatDesLieux::charge, [&] { ++n; });
        d.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
        QStringList r;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            r << b->text() + (b->isEnabled() ? "" : " (off)");
        for (QWidget* s : d.findChildren<QWidget*>("supprimerLigne"))
            r << QStringLiteral("icône") + (s->isEnabled() ? "" : " (off)");
        r.sort();
        return r;
    };
    EXPECT_EQ(boutons(true), (QStringList{"Ajouter une ligne", "Fermer", "Valider", "icône"}));
    EXPECT_EQ(boutons(false), (QStringList{"Ajouter une ligne (off)", "Fermer", "Valider (off)", "icône (off)"}));
    locations.validerEtatDesLieux(e);
    EXPECT_EQ(boutons(true), (QStringList{"Fermer"}));
}

TEST_F(EcransLoyersTest, FacturesFiltresEtApercu)
{
    const qint64 l = location(1234567.5);
    locations.encaisserEcheance(l, echeance(l, 1), "especes", std::nullopt, 7, 1234567.5);
    base().transaction([&](ConnexionTransaction& cx) {
        ServiceFacturesImmo::creerFacture(cx, std::nullopt, {{"Frais", -2500}}, "note_debit", -2500);
        ServiceFacturesImmo::creerFacture(cx, std::nullopt, {{"X", 10}}, "inconnu", 10);
    });
    EcranFacturesImmo e(nullptr, base());
    int n = 0;
    QObject::connect(&e, &EcranFacturesImmo::charge, [&] { ++n; });
    e.resize(1000, 600);
    e.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
    QStringList t = titres(&e);
    ASSERT_EQ(t.size(), 4);
    EXPECT_TRUE(t[0].startsWith("inconnu FAC-") && t[0].endsWith(" — ")) << t[0].toStdString();
    EXPECT_TRUE(t[1].startsWith("Note de débit NDB-"));
    capturer(&e, "immo_factures");
    e.definirFiltres(QStringLiteral("quittance"), QStringLiteral("payee"));
    ASSERT_TRUE(attendre(e, n));
    EXPECT_EQ(titres(&e).size(), 1);
    EXPECT_TRUE(sousTitres(&e).first().endsWith("Payée"));

    // The print preview of the rent receipt.
    imprimerFactureImmo(&e, lireEntier(texte("SELECT id FROM im_factures WHERE type = 'quittance'")), base());
    ApercuPdf* apercu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (apercu = e.findChild<ApercuPdf*>("apercuFactureImmo")) != nullptr; }, 15000));
    EXPECT_EQ(apercu->pages(), 1);
    EXPECT_TRUE(apercu->nomFichier().startsWith("QUI-"));
    capturer(apercu, "immo_facture_apercu");
    apercu->close();
    // A document gone: an error toast, no preview.
    imprimerFactureImmo(&e, 999999, base());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastsErreur().isEmpty(); }, 15000));
    EXPECT_EQ(toastsErreur().last(), "Impression impossible : Facture introuvable.");
}

TEST_F(EcransLoyersTest, ProprietairesEtRecouvrement)
{
    const qint64 p = proprietaire(10);
    const qint64 l = location(100000, p);
    locations.encaisserEcheance(l, std::nullopt, "especes", std::nullopt, 7, 100000);
    connecterAvec({"immobilier.proprietaires.view", "immobilier.recouvrement.manage"});
    {
        EcranProprietaires e(nullptr, base());
        int n = 0;
        QObject::connect(&e, &EcranProprietaires::charge, [&] { ++n; });
        e.resize(1100, 650);
        e.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
        auto etats = [&] {
            QStringList r;
            for (const char* b : {"afficher", "taux", "generer"})
                r << QString::fromLatin1(b) + (e.findChild<QPushButton*>(b)->isEnabled() ? "" : " (off)");
            return r;
        };
        EXPECT_EQ(etats(), (QStringList{"afficher (off)", "taux (off)", "generer (off)"}));
        e.choisirProprietaire(p);
        ASSERT_TRUE(attendre(e, n));
        EXPECT_EQ(etats(), (QStringList{"afficher", "taux (off)", "generer (off)"}));
        EXPECT_TRUE(e.findChild<QLabel*>("resumeProprietaire")->text().startsWith("Taux de commission : 10.0 %"));
        e.champDu()->setText("2024-02-30");
        e.rechargerDetail();
        ASSERT_TRUE(attendre(e, n));
        EXPECT_EQ(e.findChild<QLabel*>("erreurProprietaires")->text(), "Date invalide (AAAA-MM-JJ).");
        EXPECT_TRUE(e.detail());
        e.champDu()->clear();
        capturer(&e, "immo_proprietaires");
        e.choisirProprietaire(std::nullopt);
        EXPECT_FALSE(e.detail());
        EXPECT_EQ(etats(), (QStringList{"afficher (off)", "taux (off)", "generer (off)"}));
    }

    // Receivables: the sweep runs at load, buckets and row buttons.
    base().executer("UPDATE im_echeances_loyer SET date_echeance = CURDATE() - INTERVAL 30 DAY WHERE id = :i", {{"i", echeance(l, 1)}});
    EcranRecouvrement r(nullptr, base());
    int n = 0;
    QObject::connect(&r, &EcranRecouvrement::charge, [&] { ++n; });
    r.resize(1100, 650);
    r.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
    ASSERT_FALSE(r.erreur()) << r.erreur()->toStdString();
    EXPECT_EQ(texte("SELECT statut FROM im_echeances_loyer WHERE id = :i", {{"i", echeance(l, 1)}}), "en_retard");
    EXPECT_EQ(r.balance().value("31_60"), 100000);
    const QString balance = r.findChild<QLabel*>("balanceAgee")->text();
    EXPECT_TRUE(balance.startsWith("Balance âgée — 0-30 j : ")) << balance.toStdString();
    QStringList boutons;
    for (QPushButton* b : r.findChildren<QPushButton*>())
        if (b->isEnabled() && b->text() != "Excel")
            boutons << b->text();
    EXPECT_EQ(boutons.mid(0, 4), (QStringList{"Relancer", "Promesse", "Plan", "Voir le plan"}));
    capturer(&r, "immo_recouvrement");

    // A promise typed "12 500,50", then "abc": the amount read, then refused with nothing written.
    const Ligne premiere = r.lignes().first();
    const QString demain = formaterIso(aujourdhui.addDays(1));
    remplirFormulaire({{"m", "12 500,50"}, {"d", demain}, {"c", "l'apostrophe \"double\" :x"}});
    r.promettre(premiere);
    ASSERT_TRUE(attendre(r, n));
    EXPECT_EQ(texte("SELECT CONCAT(montant_promis, ' ', commentaire) FROM im_promesses_paiement"), "12500.50 l'apostrophe \"double\" :x");
    remplirFormulaire({{"m", "abc"}, {"d", demain}});
    r.promettre(premiere);
    ASSERT_TRUE(attendre(r, n));
    EXPECT_EQ(toastsErreur().last(), "Le montant promis doit être positif.");
    EXPECT_EQ(compter("im_promesses_paiement"), 1);
}

} // namespace
