/*
 * Drives the report screen as a user would: a test signs in with chosen rights, inserts rows,
 * builds an EcranRapports and finds its widgets by object name. Choosing a report starts a
 * production that ends later with productionTerminee, so results are read only after waiting on a
 * QSignalSpy created before the choice. Rights are set before the screen is built because its list
 * of reports depends on them. Amounts of the inserted sales follow from their rank, which gives
 * the expected page counts, filter counts and sort order. The interface language belongs to a
 * shared instance, so tests that change it put French back.
 */
#include "reports/base_rapports_test.h"
#include "reports/ecran_rapports.h"
#include "core/langue/langue_interface.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Adds to the base fixture a connection of the shared BaseDonnees instance, opened once for the
// whole suite and not for each test. Tests therefore share it, along with whatever rows earlier
// tests leave behind.
class EcranRapportsTest : public BaseRapportsTest {
protected:
    static void SetUpTestSuite()
    {
        // The base suite is set up before parametresBase() is used, and the teardown goes the
        // other way round: the shared instance is disconnected first, then the base suite is torn
        // down.
        BaseRapportsTest::SetUpTestSuite();
        BaseDonnees::instance().connecter(parametresBase());
    }
    static void TearDownTestSuite()
    {
        BaseDonnees::instance().deconnecter();
        BaseRapportsTest::TearDownTestSuite();
    }
    // Counts productions since the spy was created, not since the last wait: a test that has
    // already seen two must ask for 3 to wait for the next. The test on enChargement() also holds
    // the wait until the screen has left its loading state. Returns false after 15 seconds, which
    // callers turn into a failure with ASSERT_TRUE.
    static bool attendre(EcranRapports& e, QSignalSpy& spy, int n)
    {
        return QTest::qWaitFor([&] { return spy.count() >= n && !e.enChargement(); }, 15000);
    }
    static void capturer(QWidget* w, const QString& nom)
    {
        // Pictures are written only when this variable names a folder, so an ordinary run skips
        // the whole step. When it is set, the widget is resized to 1200 by 800 and shown, so a
        // check that depends on the size belongs before the call.
        const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES");
        if (dossier.isEmpty())
            return;
        QDir().mkpath(dossier);
        w->resize(1200, 800);
        w->show();
        QTest::qWait(200);
        w->grab().save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
    }
    static void ventesDuJour(int n)
    {
        // Sale i is numbered V plus i on three digits and totals 100 × i, so number and amount
        // rise together: V000 is worth 0, V007 is worth 700 and V119 is worth 11900. All are dated
        // today at ten o'clock, which puts them in the reports of the day and of the year alike.
        for (int i = 0; i < n; ++i)
            inserer("ventes", {{"numvente", QStringLiteral("V%1").arg(i, 3, 10, QChar(u'0'))}, {"dateValidation", QDate::currentDate().toString(Qt::ISODate) + " 10:00:00"},
                               {"totalVente", 100 * i}, {"statut", "valide"}});
    }
};

QStringList textesCategories(EcranRapports& e)
{
    QStringList r;
    for (QLabel* l : e.findChildren<QLabel*>("categorie"))
        r << l->text();
    return r;
}

TEST_F(EcranRapportsTest, ListeSelonLesDroits)
{
    // With stocks.view alone a single category is left, and rights work entry by entry inside it:
    // the stock movements entry is missing although it concerns stock too.
    connecter({"stocks.view"});
    EcranRapports e;
    EXPECT_EQ(textesCategories(e), QStringList{"STOCKS"});
    EXPECT_TRUE(e.findChild<QPushButton*>("entree_stock_actuel"));
    EXPECT_TRUE(e.findChild<QPushButton*>("entree_stock_alerte"));
    EXPECT_FALSE(e.findChild<QPushButton*>("entree_mouvements_stock"));

    // A new screen is built for each set of rights. With none at all, a label takes the place of
    // the list.
    connecter({});
    EcranRapports vide;
    EXPECT_TRUE(vide.findChild<QLabel*>("aucunRapport"));

    connecter({"system.all"});
    EcranRapports tous;
    auto* recherche = tous.findChild<QLineEdit*>("rechercheRapport");
    // Setting the text refreshes the list at once, since the result heading is read on the next
    // line without any wait. Two separate words still narrow the list to one report.
    recherche->setText("ca mois");
    EXPECT_EQ(tous.findChild<QLabel*>("enteteResultats")->text(), QString::fromUtf8("1 RÉSULTAT(S)"));
    recherche->setText("stock");
    // The ranking is asked for directly, with the search text still in the field, because the
    // order matters here and not just the matches. At least four reports must come back before
    // index 3 can be read.
    const QList<DefinitionEtat> c = tous.classerRapports(tous.rapportsAccessibles());
    ASSERT_GE(c.size(), 4);
    EXPECT_EQ(c.at(3).code, "inventaire");
    recherche->setText("xyz");
    EXPECT_TRUE(tous.findChild<QLabel*>("aucunResultat"));
}

// Every entry of a list long enough to scroll fits beside the scroll bar: no highlight is cut.
TEST_F(EcranRapportsTest, EntreesEntieresACoteDeLaBarreDeDefilement)
{
    connecter({"system.all"});
    // The window is wide but only 600 high, so that the full list of a system.all user overflows
    // and the scroll bar shows. Without the bar the test would prove nothing, hence the assertion
    // on its visibility further down.
    EcranRapports e;
    e.resize(1280, 600);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    QTest::qWait(50);
    // The list's scroll area is recognised by its content: it is the one whose inner widget holds
    // push buttons. If several matched, the last one would be kept.
    QScrollArea* zone = nullptr;
    for (QScrollArea* z : e.findChildren<QScrollArea*>())
        if (z->widget() && z->widget()->findChild<QPushButton*>())
            zone = z;
    ASSERT_TRUE(zone);
    ASSERT_TRUE(zone->verticalScrollBar()->isVisible());
    const int largeur = zone->viewport()->width();
    int entrees = 0;
    for (QPushButton* b : zone->widget()->findChildren<QPushButton*>()) {
        if (!b->objectName().startsWith("entree_"))
            continue;
        ++entrees;
        // The right edge of the entry is translated into viewport coordinates: an entry starting
        // at x = 8 and 300 wide ends at 308, and the viewport must be at least that wide.
        EXPECT_LE(b->mapTo(zone->viewport(), QPoint(b->width(), 0)).x(), largeur) << b->objectName().toStdString();
        // An entry may carry several lines separated by a newline. Only the first is measured, and
        // it must fit in the button with 16 pixels to spare.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text().section(u'\n', 0, 0)) + 16, b->width()) << b->objectName().toStdString();
    }
    // Guards against a loop that checked nothing, for instance after a change of the object names'
    // prefix.
    EXPECT_GT(entrees, 10);
}

TEST_F(EcranRapportsTest, ProductionFormulaireEtBoutons)
{
    connecter({"reports.ventes", "comptabilite.view"});
    EcranRapports e;
    QSignalSpy spy(&e, &EcranRapports::productionTerminee);
    // The button is looked up at each call instead of being kept, so the test does not rely on one
    // widget living through successive productions.
    auto csv = [&] { return e.findChild<QPushButton*>("boutonCsv"); };
    // Choosing the report is enough to start a first production with the form's default values,
    // here the current month and year. The CSV button is disabled while there is no result yet.
    e.choisirRapport(*trouverDefinitionEtat("ventes_mois"));
    EXPECT_FALSE(csv()->isEnabled());
    ASSERT_TRUE(attendre(e, spy, 1));
    ASSERT_TRUE(e.resultat());
    EXPECT_FALSE(csv()->isEnabled()); // no reports.export
    EXPECT_FALSE(e.findChild<QPushButton*>("boutonEtats_xml"));
    auto* mois = e.findChild<QComboBox*>("choix_mois");
    ASSERT_TRUE(mois);
    EXPECT_EQ(mois->currentData().toString(), QString::number(QDate::currentDate().month()));
    auto* annee = e.findChild<QLineEdit*>("champ_annee");
    EXPECT_EQ(annee->text(), QString::number(QDate::currentDate().year()));

    mois->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is emitted by hand. The count staying at 1 shows that picking a month does not
    // start a production; Return in the year field does.
    Q_EMIT mois->activated(0);
    QTest::qWait(100);
    EXPECT_EQ(spy.count(), 1);
    annee->setText("2023");
    QTest::keyClick(annee, Qt::Key_Return);
    ASSERT_TRUE(attendre(e, spy, 2));
    EXPECT_EQ(e.resultat()->titre, "Ventes de Janvier 2023");

    // Two quick productions: the latest one stays.
    annee->setText("2021");
    // Both productions emit productionTerminee, so the count goes from 2 to 4. Waiting for 4 and
    // not 3 is what makes the check meaningful: whichever ends last, the result shown must be that
    // of 2022, the last one asked for.
    e.genererRapport();
    annee->setText("2022");
    e.genererRapport();
    ASSERT_TRUE(attendre(e, spy, 4));
    EXPECT_EQ(e.resultat()->titre, "Ventes de Janvier 2022");

    e.choisirRapport(*trouverDefinitionEtat("compta_etat_financier"));
    // Checked before waiting for the production: these buttons depend on the right to see the
    // accounts and not on a finished result.
    for (const char* f : {"boutonEtats_xlsx", "boutonEtats_docx", "boutonEtats_xml"}) {
        ASSERT_TRUE(e.findChild<QPushButton*>(f)) << f;
        EXPECT_TRUE(e.findChild<QPushButton*>(f)->isEnabled());
    }
    ASSERT_TRUE(attendre(e, spy, 5));
    capturer(&e, "rapports_etats");

    // Without comptabilite.view the buttons stay disabled and the service refuses.
    connecter({"reports.ventes"});
    // The same screen is used again after the rights have changed. Choosing the report a second
    // time updates the buttons, and the refusal arrives as an ended production, counted by the
    // spy, with erreur() filled in.
    e.choisirRapport(*trouverDefinitionEtat("compta_etat_financier"));
    ASSERT_TRUE(attendre(e, spy, 6));
    EXPECT_FALSE(e.findChild<QPushButton*>("boutonEtats_docx")->isEnabled());
    ASSERT_TRUE(e.erreur());
    EXPECT_EQ(*e.erreur(), "Rapport impossible : Vous n'avez pas le droit d'effectuer cette action.");
}

// Opened by a user of the sales' reports, the screen builds the kept totals of the twelve months to today while
// he chooses, so that their first ranking does not.
TEST_F(EcranRapportsTest, LOuverturePrepareLesDouzeDerniersMois)
{
    const qint64 produit = inserer("produits", {{"libelle", "Riz"}});
    // Six sales, 60 days apart, from today back to 300 days ago, so they are spread over the
    // twelve months and none falls outside them. Each has a detail line, which ties it to a
    // product.
    for (int i = 0; i < 6; ++i) {
        const qint64 v = inserer("ventes", {{"numvente", QStringLiteral("P%1").arg(i)},
                                            {"dateValidation", QDate::currentDate().addDays(-60 * i).toString(Qt::ISODate) + " 10:00:00"},
                                            {"totalVente", 100}, {"statut", "valide"}});
        inserer("ventedetails", {{"vente_id", v}, {"produit_id", produit}, {"quantiteVendue", 1}, {"totalGeneral", 100}});
    }
    // What the screens of the tests before built.
    for (const char* t : {"ventes_produits_fenetres_etat", "ventes_produits_fenetres", "ventes_produits_cumuls_etat", "ventes_produits_cumuls"})
        base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // The tables have just been emptied, so any count other than "0" comes from the screen opened
    // below. No report is chosen: building the screen must be enough to fill them.
    const auto fenetres = [] { return base().requete("SELECT COUNT(*) AS n FROM ventes_produits_fenetres_etat").first().texte(u"n"); };
    connecter({"reports.ventes"});
    EcranRapports e;
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenetres() != "0"; }, 15000));
}

// The trial balance in the width a laptop's window leaves it: the label
// column takes what is left, and every amount column is in sight.
TEST_F(EcranRapportsTest, BalanceMontantsEnVueALaLargeurDUnPortable)
{
    connecter({"comptabilite.view"});
    inserer("exercices_comptables", {{"libelle", "Exercice courant"}, {"date_debut", QStringLiteral("%1-01-01").arg(QDate::currentDate().year())},
                                     {"date_fin", QStringLiteral("%1-12-31").arg(QDate::currentDate().year())}});
    EcranRapports e;
    e.resize(1010, 660); // the page of a 1280×720 window, menu apart
    e.show();
    QSignalSpy spy(&e, &EcranRapports::productionTerminee);
    e.choisirRapport(*trouverDefinitionEtat("compta_balance"));
    ASSERT_TRUE(attendre(e, spy, 1));
    ASSERT_TRUE(e.resultat()) << (e.erreur() ? e.erreur()->toStdString() : std::string());
    // Lets the layout and resize events still pending after the production run, since the column
    // positions are measured next.
    QCoreApplication::processEvents();
    auto* table = e.findChild<QTableWidget*>("tableRapport");
    ASSERT_TRUE(table);
    // The report itself says which columns hold amounts, so the check follows its definition. An
    // empty list would let the loop pass without testing anything.
    const QList<int> montants = e.resultat()->tableaux.first().colonnesNumeriques;
    ASSERT_FALSE(montants.isEmpty());
    for (int c : montants) {
        // Position plus size gives the column's right edge within the visible part of the table. A
        // column starting at 700 and 120 wide ends at 820, and the viewport must reach that far.
        const int fin = table->horizontalHeader()->sectionViewportPosition(c) + table->horizontalHeader()->sectionSize(c);
        EXPECT_LE(fin, table->viewport()->width()) << table->horizontalHeaderItem(c)->text().toStdString();
    }
    // A maximum of 0 means there is nothing to scroll sideways: all the columns fit, not just
    // those of amounts.
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    // The labels keep a third of the width at least: "Matériel de bureau" and "Matériel de transport" read apart.
    EXPECT_GE(table->horizontalHeader()->sectionSize(1), table->viewport()->width() / 3) << table->horizontalHeader()->sectionSize(1);
    // Its eight parameters leave the table's first rows in view without scrolling.
    ASSERT_GE(table->rowCount(), 3);
    // Row 2 is the third one. The bottom of its cell is translated from the table's viewport to
    // the screen's coordinates, so the height taken by the form above is included in the
    // comparison.
    const QRect troisieme = table->visualRect(table->model()->index(2, 0));
    const int bas = table->viewport()->mapTo(&e, troisieme.bottomLeft()).y();
    EXPECT_LE(bas, e.height()) << bas;
    // The picture is taken here without capturer(), which would resize the screen to 1200 by 800
    // and lose the width under test.
    if (const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES"); !dossier.isEmpty())
        e.grab().save(QDir(dossier).filePath(QStringLiteral("balance_1010x660.png")));
}

// A generated report reads in the interface language: its title's date as the date button writes it, the modes by
// their labels, the column chips said to be filters.
TEST_F(EcranRapportsTest, VentesDuJourDansLaLangueDeLInterface)
{
    ventesDuJour(2);
    // The stored value has no accent. In French the cell must read "Crédit", which shows that a
    // label is displayed and not the raw value.
    base().executer("UPDATE ventes SET modePaiement = 'Credit'");
    connecter({"reports.ventes"});
    const QDate jour = QDate::currentDate();
    struct Cas {
        const char* langue;
        QString titre;
        const char* mode;
        const char* puces;
    };
    for (const Cas& c : {Cas{"fr", "Ventes du " + jour.toString("dd/MM/yyyy"), "Crédit", "Filtrer sur une colonne :"},
                         Cas{"en", "Sales of " + jour.toString("MM/dd/yyyy"), "Credit", "Filter on a column:"}}) {
        SCOPED_TRACE(c.langue);
        // The language is set before the screen is built, so its fixed texts and the report are
        // both made in it. One screen per language keeps the two passes apart.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        EcranRapports e;
        e.resize(1280, 720);
        QSignalSpy spy(&e, &EcranRapports::productionTerminee);
        e.choisirRapport(*trouverDefinitionEtat("ventes_jour"));
        ASSERT_TRUE(attendre(e, spy, 1));
        EXPECT_EQ(e.findChild<QLabel*>("titreResultat")->text(), c.titre);
        const QLabel* puces = e.findChild<QLabel*>("libellePuces");
        ASSERT_TRUE(puces);
        EXPECT_EQ(puces->text(), QString::fromUtf8(c.puces));
        // The sales are in the second card, and column 4 is the payment mode: the columns are
        // number, date, seller, client, mode and total, counted from 0.
        auto* ventes = e.findChildren<QWidget*>("carteTableau").at(1)->findChild<QTableWidget*>("tableRapport");
        ASSERT_TRUE(ventes);
        EXPECT_EQ(ventes->item(0, 4)->text(), QString::fromUtf8(c.mode));
        capturer(&e, QStringLiteral("rapport_ventes_jour_%1").arg(QString::fromLatin1(c.langue)));
    }
    // The instance outlives the test, and other tests compare French texts.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

TEST_F(EcranRapportsTest, FiltreTriPagesEtExport)
{
    ventesDuJour(120);
    connecter({"reports.ventes", "reports.export"});
    QTemporaryDir dossier;
    // Exports go to a temporary folder of the test's own, so the file counts below are exact. The
    // variable is removed once the exports are done.
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", dossier.path().toUtf8());
    EcranRapports e;
    e.resize(1200, 800);
    QSignalSpy spy(&e, &EcranRapports::productionTerminee);
    e.choisirRapport(*trouverDefinitionEtat("ventes_jour"));
    ASSERT_TRUE(attendre(e, spy, 1));
    EXPECT_TRUE(e.findChild<QPushButton*>("boutonCsv")->isEnabled());
    QList<QWidget*> cartes = e.findChildren<QWidget*>("carteTableau");
    ASSERT_EQ(cartes.size(), 2);
    QWidget* ventes = cartes.at(1);
    // 120 sales at 50 per page make three pages, the last with 120 - 100 = 20 rows.
    EXPECT_EQ(ventes->findChild<QLabel*>("numeroPage")->text(), "1 / 3");
    QTest::mouseClick(ventes->findChild<QToolButton*>("dernierePage"), Qt::LeftButton);
    QTest::qWait(50);
    // The cards are looked up again after each action that redraws the tables, so that no pointer
    // taken before the change is used.
    ventes = e.findChildren<QWidget*>("carteTableau").at(1);
    EXPECT_EQ(ventes->findChild<QLabel*>("numeroPage")->text(), "3 / 3");
    EXPECT_EQ(ventes->findChild<QTableWidget*>("tableRapport")->rowCount(), 20);
    EXPECT_FALSE(ventes->findChild<QToolButton*>("dernierePage")->isEnabled());
    capturer(&e, "rapports_ventes_jour");

    // The chip of "N° vente", then a numeric filter.
    QToolButton* puce = nullptr;
    for (QToolButton* p : e.findChildren<QToolButton*>("puce"))
        if (p->text() == QString::fromUtf8("N° vente:"))
            puce = p;
    ASSERT_TRUE(puce);
    QTest::mouseClick(puce, Qt::LeftButton);
    auto* filtre = e.findChild<QLineEdit*>("filtreResultat");
    // The chip puts the column's name in the filter in lower case and without its space, followed
    // by the colon that introduces the value.
    EXPECT_EQ(filtre->text(), QString::fromUtf8("n°vente:"));
    filtre->clear();
    // The comparison is strict: V100, worth exactly 10000, is left out, and V101 to V119 remain,
    // that is 19 rows. The products table has no match and shows its empty label.
    QTest::keyClicks(filtre, "total:>10000");
    QTest::qWait(50);
    EXPECT_EQ(e.findChild<QLabel*>("compteFiltre")->text(), "19 / 120 ligne(s)");
    EXPECT_EQ(e.findChildren<QWidget*>("carteTableau").at(0)->findChild<QLabel*>("tableauVide") != nullptr, true);
    ventes = e.findChildren<QWidget*>("carteTableau").at(1);
    EXPECT_EQ(ventes->findChild<QLabel*>("titreTableau")->text(), "Ventes (19 / 120)");

    // Sorted ascending on "Total", then exported: filtered and sorted rows of every page.
    auto* table = ventes->findChild<QTableWidget*>("tableRapport");
    // Column 5 is the total. The header's signal is emitted directly, as a click on the heading
    // would do.
    Q_EMIT table->horizontalHeader()->sectionClicked(5);
    QTest::qWait(50);
    QSignalSpy exports(&e, &EcranRapports::exportTermine);
    QTest::mouseClick(e.findChild<QPushButton*>("boutonCsv"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exports.count() == 1; }, 10000));
    const QStringList fichiers = QDir(dossier.path()).entryList({"rapport_ventes_jour_*.csv"});
    ASSERT_EQ(fichiers.size(), 1);
    QFile f(QDir(dossier.path()).filePath(fichiers.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(f.readAll()).split(u'\n');
    // The headings are searched for because other lines come before them in the file. The 19
    // filtered rows follow in ascending order: V101 just below, V119 at the nineteenth line.
    const int entete = int(lignes.indexOf(QString::fromUtf8("\"N° vente\";\"Date\";\"Vendeur\";\"Client\";\"Mode\";\"Total\"")));
    ASSERT_GT(entete, 0);
    EXPECT_TRUE(lignes.at(entete + 1).startsWith("\"V101\"")) << lignes.at(entete + 1).toStdString();
    EXPECT_TRUE(lignes.at(entete + 19).startsWith("\"V119\""));
    // A second export never replaces the first.
    QTest::mouseClick(e.findChild<QPushButton*>("boutonCsv"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exports.count() == 2; }, 10000));
    EXPECT_EQ(QDir(dossier.path()).entryList({"rapport_ventes_jour_*.csv"}).size(), 2);
    qunsetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");

    // In English the headings, table titles and summary labels read English; the values stay as produced.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    e.genererRapport();
    ASSERT_TRUE(attendre(e, spy, 2));
    // The result keeps its texts as they were produced, so French can come back before the English
    // texts are compared.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    ASSERT_EQ(e.resultat()->tableaux.size(), 2);
    EXPECT_EQ(e.resultat()->tableaux.at(0).titre, "Best-selling products");
    EXPECT_EQ(e.resultat()->tableaux.at(1).entetes.first(), "Sale no.");
    QStringList libelles;
    for (const auto& [libelle, valeur] : e.resultat()->resume)
        libelles << libelle;
    EXPECT_EQ(libelles, (QStringList{"Revenue", "Number of sales", "Average basket"}));
}

TEST_F(EcranRapportsTest, EtatsDuModeleEtDeLExerciceProduits)
{
    base().executer("DELETE FROM societes");
    base().executer("INSERT INTO societes (id, code, nom) VALUES (1, 'SOC1', 'Kora SARL')");
    base().executer("DELETE FROM exercices_comptables");
    base().executer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) "
                    "VALUES ('Exercice 2024', '2024-01-01', '2024-12-31', 0, NOW(), NOW())");
    base().executer("UPDATE modeles_etats_financiers SET code_dgi = 'SN' WHERE code = 'syscohada_normal'");
    connecter({"comptabilite.view"});
    QTemporaryDir dossier;
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", dossier.path().toUtf8());
    EcranRapports e;
    QSignalSpy spy(&e, &EcranRapports::productionTerminee);
    QSignalSpy exports(&e, &EcranRapports::exportTermine);
    e.choisirRapport(*trouverDefinitionEtat("compta_etat_financier"));
    ASSERT_TRUE(attendre(e, spy, 1));
    auto* exercice = e.findChild<QLineEdit*>("champ_exercice");
    exercice->setText("2024");
    // Return starts the second production, this time for 2024. The export further down must use
    // the parameters of this production, even though the field then says 2099.
    QTest::keyClick(exercice, Qt::Key_Return);
    ASSERT_TRUE(attendre(e, spy, 2));
    EXPECT_FALSE(e.erreur()) << e.erreur().value_or(QString()).toStdString();
    // Typed after the production: not taken.
    exercice->setText("2099");
    QTest::mouseClick(e.findChild<QPushButton*>("boutonEtats_xml"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exports.count() == 1; }, 10000));
    const QStringList fichiers = QDir(dossier.path()).entryList(QDir::Files);
    ASSERT_EQ(fichiers.size(), 1);
    // The name shows what was taken: SN is the code given to the model above, 2024 the year
    // produced, and "sans-ncc" stands in because the company was inserted without a taxpayer
    // number.
    EXPECT_TRUE(fichiers.first().startsWith("SN-2024-sans-ncc-")) << fichiers.first().toStdString();
    qunsetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");
}

TEST_F(EcranRapportsTest, TailleDePageCommune)
{
    ventesDuJour(120);
    connecter({"reports.ventes"});
    EcranRapports e;
    QSignalSpy spy(&e, &EcranRapports::productionTerminee);
    e.choisirRapport(*trouverDefinitionEtat("ventes_annee"));
    ASSERT_TRUE(attendre(e, spy, 1));
    QList<QWidget*> cartes = e.findChildren<QWidget*>("carteTableau");
    ASSERT_EQ(cartes.size(), 2);
    // At the default page size the first card has no pager, while the second, with its 120 sales,
    // has one and offers the choice of size.
    EXPECT_FALSE(cartes.at(0)->findChild<QWidget*>("pager"));
    auto* tailles = cartes.at(1)->findChild<QComboBox*>("taillePage");
    tailles->setCurrentIndex(tailles->findData(100));
    Q_EMIT tailles->activated(tailles->currentIndex());
    QTest::qWait(50);
    EXPECT_EQ(e.taillePage(), 100);
    // The size chosen in one card applies to the whole screen. The first card now has a pager too,
    // although its rows fit on one page: it reads "1 / 1" with its buttons disabled.
    QWidget* mois = e.findChildren<QWidget*>("carteTableau").at(0);
    ASSERT_TRUE(mois->findChild<QWidget*>("pager"));
    EXPECT_EQ(mois->findChild<QLabel*>("numeroPage")->text(), "1 / 1");
    EXPECT_FALSE(mois->findChild<QToolButton*>("pageSuivante")->isEnabled());
    EXPECT_FALSE(mois->findChild<QToolButton*>("premierePage")->isEnabled());
}

} // namespace
