/*
 * Runs the budget, cost centre and objective pages against a test database and checks which texts,
 * buttons and figures they show under given user rights. A test logs in with a set of rights,
 * prepares rows through the services or direct SQL, builds the page, waits for its load to end and
 * then reads its widgets. Pages load asynchronously, so nothing is read before that wait. Rights
 * are set before the page is built. Screen captures are taken along the way and are not compared
 * with anything here.
 */
#include "projects/ecrans/ecrans_budgets.h"
#include "projects/ecrans/ecrans_centres_couts.h"
#include "projects/ecrans/ecrans_objectifs.h"

#include "admin/outils_ecrans_test.h"
#include "projects/outils_test_projets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Finds a button by exact text or by tooltip, so arrows and icon buttons can be looked up too. The
// first match wins, and null means no such button: some checks use that null as proof of absence,
// while those calling isEnabled() at once need the button to exist.
QAbstractButton* bouton(QWidget* racine, const QString& texte)
{
    for (QAbstractButton* b : racine->findChildren<QAbstractButton*>())
        if (b->text() == texte || b->toolTip() == texte)
            return b;
    return nullptr;
}

// Runs the event loop until the page stops loading, or gives false after 15 s. A page that is not
// loading passes at once, so after a click this is a real wait only if the click has already
// started the load.
template <class E> bool charge(const E& e) { return QTest::qWaitFor([&] { return !e.enChargement(); }, 15000); }

// Adds to the base fixture a budget service on the same database and a shortcut that creates a
// budget in a chosen status.
class EcransProjetsTest : public BaseProjetsTest {
protected:
    ServiceBudgets budgets{base()};
    // Creates the budget through the service, then forces its status with SQL, which reaches
    // states such as "valide" without going through submission and approval. The id is read back
    // as MAX(id), so the new row must hold the highest id in the table.
    qint64 budget(const QString& libelle, double prevu, const QString& statut = QStringLiteral("brouillon"))
    {
        SaisieBudget s = SaisieBudget::nouvelle();
        s.libelle = libelle;
        s.type = QStringLiteral("ventes");
        s.montantPrevu = prevu;
        budgets.creer(s);
        const qint64 id = lireEntier(texte(QStringLiteral("SELECT MAX(id) FROM budgets")));
        base().executer(QStringLiteral("UPDATE budgets SET statut = :s WHERE id = :i"), {{"s", statut}, {"i", id}});
        return id;
    }
};

TEST_F(EcransProjetsTest, ListeBudgetsPiedTauxEtDroits)
{
    {
        // With the view right alone and no budget, creation is disabled, the footer still reads "1
        // / 1" rather than "1 / 0", and both arrows are disabled.
        connecterAvec({"budgets.view"});
        EcranListeBudgets e(nullptr, base());
        ASSERT_TRUE(charge(e));
        EXPECT_FALSE(bouton(&e, "Nouveau budget")->isEnabled());
        EXPECT_TRUE(ecrans_test::textesVisibles(&e).contains("Aucun budget."));
        EXPECT_TRUE(ecrans_test::textesVisibles(&e).contains("0 budget(s)"));
        EXPECT_TRUE(ecrans_test::textesVisibles(&e).contains("1 / 1"));
        EXPECT_FALSE(bouton(&e, "‹")->isEnabled());
        EXPECT_FALSE(bouton(&e, "›")->isEnabled());
    }
    connecterAvec(droitsBudgets);
    // The zero budget is created first, then twenty more: 21 rows fill one page of 20 and leave
    // one row on the second. The sale of 150 counts against planned amounts of 100, hence the 150
    // % rate.
    budget(QStringLiteral("Zéro"), 0);
    insererVente(QStringLiteral("especes"), 150);
    for (int i = 0; i < 20; ++i)
        budget(QStringLiteral("B%1").arg(i), 100);
    EcranListeBudgets e(nullptr, base());
    e.resize(1000, 700);
    ASSERT_TRUE(charge(e));
    EXPECT_TRUE(bouton(&e, "Nouveau budget")->isEnabled());
    EXPECT_TRUE(ecrans_test::textesVisibles(&e).contains("21 budget(s)"));
    EXPECT_TRUE(ecrans_test::textesVisibles(&e).contains("1 / 2"));
    const QStringList t = ecrans_test::textesVisibles(&e);
    EXPECT_TRUE(t.filter(QStringLiteral("(150 %)")).size() > 0) << t.join(" | ").toStdString(); // realised above planned
    EXPECT_TRUE(t.filter(QStringLiteral("+")).size() > 0);
    // The export holds the 20 rows of the current page, not the 21 of the whole list.
    const TableauExport x = e.exporter();
    EXPECT_EQ(x.titre, "Budgets");
    EXPECT_EQ(x.entetes.size(), 8);
    ASSERT_EQ(x.lignes.size(), 20);
    EXPECT_EQ(x.lignes.first().at(1).toString(), "ventes");
    ecrans_test::capturer(&e, QStringLiteral("budgets_liste"));
    ecrans_test::cliquer(bouton(&e, "›"));
    ASSERT_TRUE(charge(e));
    // page() counts from zero, so 1 is the page shown as "2 / 2". Its single row is the zero
    // budget, which must give a rate of 0 instead of a division by zero.
    EXPECT_EQ(e.page(), 1);
    EXPECT_EQ(e.lignes().size(), 1);
    EXPECT_TRUE(ecrans_test::textesVisibles(&e).filter(QStringLiteral("(0 %)")).size() > 0); // planned 0: rate 0
}

TEST_F(EcransProjetsTest, BoutonsDuDetailParStatutEtDroits)
{
    struct Cas { QString statut; QStringList droits; QStringList attendus; };
    // The expected lists are compared in order, so moving a button in the dialog breaks these
    // cases as much as adding one. "Soumis" drops Supprimer, Modifier and Soumettre even with all
    // budget rights, while "ajustement_demande" can be submitted again.
    const Cas cas[] = {
        {"brouillon", droitsBudgets,
         {"Supprimer", "Dupliquer", "Enregistrer une version", "Demander un ajustement", "Modifier", "Soumettre", "Fermer"}},
        {"ajustement_demande", {"budgets.view", "budgets.submit"}, {"Enregistrer une version", "Soumettre", "Fermer"}},
        {"soumis", droitsBudgets, {"Dupliquer", "Enregistrer une version", "Demander un ajustement", "Fermer"}},
        {"valide", {"budgets.view"}, {"Enregistrer une version", "Fermer"}},
        {"refuse", {"budgets.approbations.gerer"}, {"Enregistrer une version", "Demander un ajustement", "Fermer"}},
    };
    for (const Cas& c : cas) {
        // The budget is created under the full budget rights; the case's own rights are connected
        // afterwards, just before the dialog is built.
        connecterAvec(droitsBudgets);
        const qint64 id = budget(QStringLiteral("Détail"), 10, c.statut);
        connecterAvec(c.droits);
        DialogueDetailBudget d(id, budgets, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.charge(); }, 15000));
        EXPECT_EQ(d.actions(), c.attendus) << c.statut.toStdString();
        if (c.statut == QLatin1String("brouillon"))
            ecrans_test::capturer(&d, QStringLiteral("budgets_detail"));
    }
    // An id without a row must still end the load, with a message and Fermer as the sole action.
    DialogueDetailBudget absent(99999999, budgets, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return absent.charge(); }, 15000));
    EXPECT_EQ(absent.actions(), QStringList{"Fermer"});
    EXPECT_TRUE(ecrans_test::textesVisibles(&absent).contains("Budget introuvable."));
}

TEST_F(EcransProjetsTest, BoiteAValiderFlux)
{
    // One approval level, "rh", is set up for budgets, so the submitted budget waits on a single
    // step and the user connected below with the matching right sees exactly that one.
    circuit(QStringLiteral("budget"), {"rh"});
    const qint64 id = budget(QStringLiteral("À décider"), 10);
    budgets.soumettre(id);
    connecterAvec({"budgets.approbations.rh"});
    EcranBudgetsAValider e(nullptr, base());
    ASSERT_TRUE(charge(e));
    ASSERT_EQ(e.etapes().size(), 1);
    EXPECT_TRUE(ecrans_test::textesVisibles(&e).contains("Niveau 1 (Ressources humaines)"));
    ecrans_test::capturer(&e, QStringLiteral("budgets_a_valider"));
    // The decision goes through the service and not through the page, which therefore has to be
    // told to load again. The wait is on the list becoming empty, then on the text that replaces
    // it.
    budgets.deciderEtape(e.etapes().first().id, true, {});
    e.charger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.etapes().isEmpty(); }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecrans_test::textesVisibles(&e).contains("Aucune étape en attente de votre validation."); }, 5000));
}

TEST_F(EcransProjetsTest, FormulaireLitSansRienPerdre)
{
    SaisieBudget s = SaisieBudget::nouvelle();
    s.type = QStringLiteral("ventes");
    s.montantPrevu = 1234.5;
    // The dialog works on the caller's entry: lireChamps() writes the typed values into s, which
    // is why s is read after it. s must outlive d.
    DialogueBudget d(s, budgets.listerTypes(), {}, {}, {}, {}, budgets);
    // Fields are picked by position, the fourth line edit being the planned amount; a line edit
    // added before it would shift the index.
    auto* montant = d.findChildren<QLineEdit*>().at(3);
    EXPECT_EQ(montant->text(), "1234.5");
    montant->setText(QStringLiteral("abc"));
    d.lireChamps();
    // Text that is not a number is read as -1, not 0, so that saving runs into the negative amount
    // refusal instead of storing a zero the user never typed.
    EXPECT_DOUBLE_EQ(s.montantPrevu, -1);
    d.findChildren<QLineEdit*>().at(0)->setText(QStringLiteral("Budget « spécial » 🧾"));
    d.enregistrer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.message().isEmpty(); }, 15000));
    EXPECT_EQ(d.message(), "Le montant prévu ne peut pas être négatif.");
    EXPECT_EQ(montant->text(), "abc"); // what was typed stays
    EXPECT_NE(d.result(), QDialog::Accepted);
    // A space between thousands and a decimal comma are accepted: "1 000,50" gives 1000.5. The
    // same dialog can then be saved after its earlier refusal.
    montant->setText(QStringLiteral("1 000,50"));
    d.lireChamps();
    EXPECT_DOUBLE_EQ(s.montantPrevu, 1000.5);
    d.enregistrer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.result() == QDialog::Accepted; }, 15000));
    d.resize(620, 560);
    ecrans_test::capturer(&d, QStringLiteral("budget_formulaire"));
}

TEST_F(EcransProjetsTest, ObjectifSousSonSeuilEnRouge)
{
    insererVente(QStringLiteral("especes"), 85000);
    // Sales of 85000 on a target of 100000 make 85 %. That is above the threshold of 80, so no
    // red, and below 90, so red.
    for (const double seuil : {80.0, 90.0}) {
        // Leaves one objective per pass, since findChild below returns a single "chiffres" label
        // and must not find the previous pass's.
        base().executer(QStringLiteral("DELETE FROM objectifs"));
        SaisieObjectif o;
        o.libelle = QStringLiteral("CA");
        o.type = QStringLiteral("vente");
        o.periode = QStringLiteral("mensuel");
        o.annee = QDate::currentDate().year();
        o.montantObjectif = 100000;
        o.seuilAlerte = seuil;
        ServiceObjectifs(base()).creer(o);
        EcranListeObjectifs e(nullptr, base());
        ASSERT_TRUE(charge(e));
        QLabel* chiffres = e.findChild<QLabel*>(QStringLiteral("chiffres"));
        ASSERT_NE(chiffres, nullptr);
        EXPECT_TRUE(chiffres->text().endsWith(QStringLiteral("85,0 %"))) << chiffres->text().toStdString();
        EXPECT_EQ(chiffres->styleSheet().contains(QStringLiteral("#F44336")), seuil == 90.0);
    }
}

TEST_F(EcransProjetsTest, CentresEtObjectifsSelonDroits)
{
    for (const bool gerer : {false, true}) {
        connecterAvec(droitsBudgets);
        // Both passes register the code ATL, so the earlier centre is removed first; the report
        // further down also expects exactly one matching line.
        base().executer(QStringLiteral("DELETE FROM centres_couts"));
        ServiceCentresCouts(base()).enregistrer({}, QStringLiteral("ATL"), QStringLiteral("Atelier"), {}, {});
        ServiceObjectifs(base()).creer([] {
            SaisieObjectif o;
            o.libelle = QStringLiteral("Ventes du mois");
            o.type = QStringLiteral("vente");
            o.periode = QStringLiteral("mensuel");
            o.annee = QDate::currentDate().year();
            o.montantObjectif = 1000;
            return o;
        }());
        // The rows above are created with full rights in both passes; the rights under test start
        // here, before the pages are built.
        connecterAvec(gerer ? droitsBudgets : QStringList{"centres-couts.view", "objectifs.view"});
        EcranListeCentresCouts c(nullptr, base());
        ASSERT_TRUE(charge(c));
        EXPECT_EQ(bouton(&c, "Nouveau centre")->isEnabled(), gerer);
        EXPECT_EQ(bouton(&c, "Modifier")->isEnabled(), gerer);
        EXPECT_EQ(bouton(&c, "Supprimer")->isEnabled(), gerer);
        EcranListeObjectifs o(nullptr, base());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !o.enChargement(); }, 15000));
        EXPECT_EQ(bouton(&o, "Nouvel objectif")->isEnabled(), gerer);
        // Without the right, Soumettre is absent altogether, whereas the creation and deletion
        // buttons stay visible but disabled.
        EXPECT_EQ(bouton(&o, "Soumettre") != nullptr, gerer);
        EXPECT_EQ(bouton(&o, "Supprimer")->isEnabled(), gerer);
        EcranSuiviCentresCouts r(nullptr, base());
        ASSERT_TRUE(charge(r));
        EXPECT_TRUE(ecrans_test::textesVisibles(&r).filter(QStringLiteral("écriture(s) • taux de consommation —")).size() == 1);
        EcranObjectifsAValider a(nullptr, base());
        ASSERT_TRUE(charge(a));
        EXPECT_TRUE(ecrans_test::textesVisibles(&a).contains("Aucun objectif en attente de votre validation."));
        if (gerer) {
            c.resize(800, 400);
            o.resize(1000, 400);
            r.resize(900, 400);
            ecrans_test::capturer(&c, QStringLiteral("centres_liste"));
            ecrans_test::capturer(&o, QStringLiteral("objectifs_liste"));
            ecrans_test::capturer(&r, QStringLiteral("centres_rapport"));
        }
    }
}

} // namespace
