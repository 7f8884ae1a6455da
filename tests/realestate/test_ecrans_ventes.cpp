/*
 * Drives the screen that sells properties and vehicles, with real widgets on a test database.
 * Sales are prepared through the service or typed into the screen's form; the tests then read back
 * buttons, approval steps, list rows, toasts and stored values. The price decides the path: a
 * small one is validated at once, a large one waits for approval. Rights shape what a screen
 * shows, so they are set before it is opened. Loads are asynchronous, so a test notes the count of
 * finished loads, acts, and waits for it to grow before reading the screen.
 */
#include "realestate/base_loyers_test.h"
#include "realestate/ecrans/ecran_ventes_immo.h"
#include "realestate/outils_ecrans_test.h"
#include "realestate/services/service_ventes_immo.h"

#include "kit/documents/apercu_pdf.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/style_application.h"

#include <QTest>

namespace {

class EcransVentesTest : public BaseLoyersTest {
public:
    static void SetUpTestSuite()
    {
        // Googletest calls the SetUpTestSuite it finds on the fixture itself, and this one hides
        // the base's, so the base's has to be called here.
        BaseLoyersTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    void SetUp() override
    {
        BaseLoyersTest::SetUp();
        for (const char* t : {"im_ventes_vehicules", "rh_approbations", "rh_workflows_approbation"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // A stored threshold would change which prices need approval. With none, the vehicle sales
        // below go through at 2500,5 and wait for approval at 3000000.
        base().executer("DELETE FROM configurations_comptables WHERE cle LIKE 'seuil_approbation_vente_%'");
        GestionnaireToast::instance().toutFermer();
        connecterAvec(droitsLoyers + QStringList{"immobilier.vehicules.view"});
    }
    // The checks are EXPECT because an ASSERT cannot be used in a function that returns a value. A
    // load that fails or exceeds 15 seconds is reported, but the caller still gets the screen,
    // which it owns.
    std::unique_ptr<EcranVentesImmo> ouvrir(const NatureVente& n)
    {
        auto e = std::make_unique<EcranVentesImmo>(n, nullptr, base());
        e->resize(1000, 640);
        e->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return e->chargementsTermines() >= 1; }, 15000));
        EXPECT_FALSE(e->erreur()) << e->erreur().value_or(QString()).toStdString();
        return e;
    }
    // avant must be read before the action that starts the load. With one load finished, the wait
    // ends at the second; a count read too late could already include the reload, and the wait
    // would then time out.
    static bool recharge(EcranVentesImmo& e, int avant)
    {
        return QTest::qWaitFor([&] { return e.chargementsTermines() > avant; }, 15000);
    }
    qint64 vente(const NatureVente& n, qint64 objet, const QString& prix, const QString& mode = QStringLiteral("especes"))
    {
        return ServiceVentesImmo(base())
            .creerVente(n, {{"objet", QString::number(objet)}, {"client", QString::number(client())}, {"prix", prix},
                            {"date", aujourdhui.toString(Qt::ISODate)}, {"mode", mode}})
            .venteId;
    }
    // A vehicle is two rows: the property in im_biens, then im_vehicules pointing to it through
    // bien_id. The id returned is that of im_vehicules, which a vehicle sale takes as its objet.
    static qint64 vehicule(const QString& immat)
    {
        const qint64 b = inserer("INSERT INTO im_biens (code, nom, type_bien_id, statut, actif) VALUES (:c, 'Kia Rio', :t, 'disponible', 1)",
                                 {{"c", immat}, {"t", typeBien("vehicule")}});
        return inserer("INSERT INTO im_vehicules (bien_id, immatriculation, marque, modele) VALUES (:b, :c, 'Kia', 'Rio')",
                       {{"b", b}, {"c", immat}});
    }
    // The detail's buttons: label, then "+" when enabled.
    QStringList boutonsDetail(EcranVentesImmo& e, const NatureVente& n, qint64 id)
    {
        std::unique_ptr<QDialog> d(e.creerDialogueDetail(ServiceVentesImmo(base()).chargerVente(n, id)));
        d->show();
        capturer(d.get(), QStringLiteral("immo_vente_detail_%1").arg(n.nature));
        QStringList r;
        // The document button is left out. The others keep the order findChildren gives them,
        // which the expected lists rely on.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->objectName() != QLatin1String("documentVente"))
                r << b->text() + (b->isEnabled() ? QStringLiteral("+") : QString());
        return r;
    }
};

TEST_F(EcransVentesTest, BoutonsParDroitsEtStatut)
{
    const qint64 validee = vente(natureVenteVehicule(), vehicule("VAL-1"), "1000");
    const qint64 enAttente = vente(natureVenteVehicule(), vehicule("ATT-1"), "3000000");
    const qint64 bienVendu = vente(natureVenteBien(), bien("B-1"), "1000");
    struct Cas {
        QStringList droits;
        const NatureVente& n;
        qint64 id;
        bool nouvelle;
        QStringList boutons;
    };
    const QStringList vue{"immobilier.biens.view", "immobilier.vehicules.view"};
    // The right to cancel depends on the kind of sale: "immobilier.ventes.annuler" enables it for
    // a vehicle but not for a property, where "immobilier.biens.manage" does, along with the
    // new-sale button. The pending sale offers "Facturer" and no cancel button.
    const Cas cas[] = {
        {vue, natureVenteVehicule(), validee, false, {"Annuler la vente", "Fermer+"}},
        {vue + QStringList{"immobilier.ventes.annuler"}, natureVenteVehicule(), validee, false, {"Annuler la vente+", "Fermer+"}},
        {vue + QStringList{"immobilier.ventes.annuler"}, natureVenteBien(), bienVendu, false, {"Annuler la vente", "Fermer+"}},
        {vue + QStringList{"immobilier.biens.manage"}, natureVenteBien(), bienVendu, true, {"Annuler la vente+", "Fermer+"}},
        {vue + QStringList{"immobilier.vehicules.manage", "immobilier.factures.manage"}, natureVenteVehicule(), enAttente, true,
         {"Facturer+", "Fermer+"}},
    };
    for (const Cas& c : cas) {
        connecterAvec(c.droits);
        auto e = ouvrir(c.n);
        EXPECT_EQ(e->findChild<QPushButton*>("nouvelleVente")->isEnabled(), c.nouvelle) << c.droits.join(",").toStdString();
        EXPECT_EQ(boutonsDetail(*e, c.n, c.id), c.boutons) << c.droits.join(",").toStdString();
    }
}

TEST_F(EcransVentesTest, AValiderEtListe)
{
    // Two levels, so that approving level 1 passes the sale on to a second approver instead of
    // ending the approval.
    base().executer("INSERT INTO rh_workflows_approbation (type_workflow, niveau, role_attendu) VALUES ('vente_bien', 1, 'rh'), "
                    "('vente_bien', 2, 'direction')");
    const qint64 premiere = vente(natureVenteBien(), bien("P-1"), "6000000");
    const qint64 seconde = vente(natureVenteBien(), bien("P-2"), "7000000");
    // Small enough to be validated at once, even on credit: this is the one sale the "validee"
    // filter must find further down.
    vente(natureVenteBien(), bien("P-3"), "1500", "credit");
    connecterAvec({"immobilier.biens.view", "immobilier.ventes-biens.approbations.rh"});
    ServiceVentesImmo(base()).deciderEtape(natureVenteBien(),
                                           lireEntier(texte("SELECT id FROM rh_approbations WHERE approbable_id = :i AND niveau = 1",
                                                            {{"i", premiere}})),
                                           true, "");
    // Level 2 of the first sale only: the second one's level 1 still waits.
    connecterAvec({"immobilier.biens.view", "immobilier.ventes-biens.approbations.direction"});
    auto e = ouvrir(natureVenteBien());
    ASSERT_EQ(e->etapes().size(), 1);
    QLabel* etape = e->findChild<QLabel*>("etapeAValider");
    ASSERT_TRUE(etape);
    EXPECT_TRUE(etape->text().startsWith("Villa P-1 — ")) << etape->text().toStdString();
    EXPECT_TRUE(etape->text().endsWith(" (niveau 2, Direction)")) << etape->text().toStdString();
    EXPECT_EQ(titres(e.get()), (QStringList{"Villa P-3 → Aya Koffi", "Villa P-2 → Aya Koffi", "Villa P-1 → Aya Koffi"}));
    capturer(e.get(), "immo_ventes");

    // A step without a role is decided with the "gerer" right and shows "sans rôle".
    base().executer("UPDATE rh_approbations SET role_attendu = NULL WHERE approbable_id = :i AND niveau = 1", {{"i", seconde}});
    connecterAvec({"immobilier.biens.view", "immobilier.ventes-biens.approbations.gerer"});
    auto g = ouvrir(natureVenteBien());
    ASSERT_TRUE(g->findChild<QLabel*>("etapeAValider"));
    EXPECT_TRUE(g->findChild<QLabel*>("etapeAValider")->text().endsWith(" (niveau 1, sans rôle)"));
    // Without any step to decide there is no card; the filter lists one status, "Tous" again all.
    connecterAvec({"immobilier.biens.view"});
    auto lecteur = ouvrir(natureVenteBien());
    EXPECT_FALSE(lecteur->findChild<QWidget*>("aValider"));
    int n = lecteur->chargementsTermines();
    lecteur->definirFiltreStatut("validee");
    ASSERT_TRUE(recharge(*lecteur, n));
    EXPECT_EQ(lecteur->ventes().size(), 1);
    n = lecteur->chargementsTermines();
    lecteur->definirFiltreStatut("refusee");
    ASSERT_TRUE(recharge(*lecteur, n));
    // Runs the events still queued by the reload before the labels' visibility is read.
    QApplication::processEvents();
    EXPECT_TRUE(lecteur->ventes().isEmpty());
    bool vide = false;
    for (QLabel* l : lecteur->findChildren<QLabel*>())
        vide = vide || (l->isVisible() && l->text() == "Aucune vente.");
    EXPECT_TRUE(vide);
    n = lecteur->chargementsTermines();
    lecteur->definirFiltreStatut(std::nullopt);
    ASSERT_TRUE(recharge(*lecteur, n));
    EXPECT_EQ(lecteur->ventes().size(), 3);
}

TEST_F(EcransVentesTest, NouvelleVenteDecisionEtRefus)
{
    vehicule("NV-1");
    vehicule("NV-2");
    client();
    connecterAvec({"immobilier.vehicules.view", "immobilier.vehicules.manage", "immobilier.ventes-vehicules.approbations.gerer"});
    auto e = ouvrir(natureVenteVehicule());

    // A price typed with blanks is refused and the form stays open.
    bool resteOuvert = false;
    remplirFormulaire({{"objet", "Kia Rio (NV-1)"}, {"client", "Aya Koffi"}, {"prix", "1 000"}});
    // Scheduled before the form opens, since the form is modal. If it is still the active modal
    // widget after 1.5 seconds, the price was refused; rejecting it lets the test go on. Had the
    // sale been accepted, resteOuvert would stay false and the wait below would fail.
    QTimer::singleShot(1500, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->objectName() == "dialogueFormulaire") {
            resteOuvert = true;
            d->reject();
        }
    });
    e->ouvrirNouvelleVente();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resteOuvert; }, 15000));
    EXPECT_EQ(compter("im_ventes_vehicules"), 0);

    // Validated at once in cash: the receipt's preview opens.
    int n = e->chargementsTermines();
    remplirFormulaire({{"objet", "Kia Rio (NV-1)"}, {"client", "Aya Koffi"}, {"prix", "2500,5"}, {"notes", textesHostiles().at(0)}});
    e->ouvrirNouvelleVente();
    ASSERT_TRUE(recharge(*e, n));
    ApercuPdf* apercu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (apercu = e->findChild<ApercuPdf*>("apercuFactureImmo")) != nullptr; }, 15000));
    apercu->close();
    // The decimal comma is accepted: 2500,5 is stored as 2500.50, and the hostile note comes back
    // unchanged. The refused attempt left no row, so the query needs no WHERE.
    EXPECT_EQ(texte("SELECT CONCAT(prix_vente, '|', statut, '|', notes) FROM im_ventes_vehicules"),
              QStringLiteral("2500.50|validee|") + textesHostiles().at(0));

    // Submitted for approval: no preview; then the step is decided from the card.
    n = e->chargementsTermines();
    remplirFormulaire({{"objet", "Kia Rio (NV-2)"}, {"client", "Aya Koffi"}, {"prix", "3000000"}});
    e->ouvrirNouvelleVente();
    ASSERT_TRUE(recharge(*e, n));
    // An absence gives no condition to wait for, so a fixed delay leaves time for an unwanted
    // preview to appear.
    QTest::qWait(300);
    EXPECT_TRUE(e->findChildren<ApercuPdf*>().isEmpty()) << "the closed receipt preview is gone, and no new one";
    ASSERT_EQ(e->etapes().size(), 1);
    // A copy, because the step is used again after it has been decided elsewhere and the screen's
    // own list has been reloaded.
    const EtapeVenteADecider etape = e->etapes().first();
    // Another approver decides it first: the refusal is an error toast and the card empties.
    ServiceVentesImmo(base()).deciderEtape(natureVenteVehicule(), etape.id, false, "");
    n = e->chargementsTermines();
    remplirFormulaire({{"c", "d'accord"}});
    e->decider(etape, true);
    // A refused decision reloads the screen too, which is how the stale step leaves the card.
    ASSERT_TRUE(recharge(*e, n));
    EXPECT_TRUE(toastsErreur().contains("Cette étape d'approbation a déjà été traitée.")) << toastsErreur().join(" / ").toStdString();
    EXPECT_TRUE(e->etapes().isEmpty());
    EXPECT_FALSE(e->findChild<QWidget*>("aValider"));
    auto* refuser = e->findChild<BoutonContourConfirme*>();
    EXPECT_FALSE(refuser);
}

} // namespace
