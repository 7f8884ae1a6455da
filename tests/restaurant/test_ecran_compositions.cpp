/*
 * Exercises the compositions screen and its dialog, where a dish is built from component products,
 * and the import of such links from a CSV file. The fixture holds one composed dish, one
 * uncomposed dish and two components, and the tests open the screen under different sets of
 * rights. Lists, dialogs and imports finish asynchronously, so each step waits for a counter, a
 * signal or a loaded sheet before checking. Signals that hand over a dialog or a path are
 * connected before the action that emits them.
 */
#include "admin/outils_ecrans_test.h"
#include "restaurant/ecrans/ecran_compositions.h"
#include "restaurant/outils_test_restaurant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace resto_test;

namespace {

// Leaves Garba with one link, to Attiéké, while Alloco has none and Thon is unused. The list
// therefore has one row, and Alloco can receive its first component in a test.
class TestEcranCompositions : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ecrans_test::appliquerStyle();
        // Compositions refer to products through parent_id and enfant_id, so they are emptied
        // first.
        base().executer("DELETE FROM compositions");
        base().executer("DELETE FROM produits");
        connecterAvec({"plats.view", "plats.create", "plats.edit"});
        garba = produit("Garba", "Plat");
        nouveau = produit("Alloco", "Plat");
        attieke = produit("Attiéké", "composant", 1000);
        thon = produit("Thon", "composant", 500);
        inserer(base(), "INSERT INTO compositions (parent_id, enfant_id, quantite, created_at) VALUES (:p, :e, 1, NOW())",
                {{"p", garba}, {"e", attieke}});
    }
    void TearDown() override
    {
        // The session is closed while the base fixture is still up, in the reverse order of SetUp.
        deconnecter();
        TestAvecBase::TearDown();
    }
    // The cost goes to prixachatht with a tva of 0. Dishes keep the default cost of 0, so only the
    // components carry a price.
    qint64 produit(const QString& libelle, const QString& type, double cout = 0)
    {
        return inserer(base(), "INSERT INTO produits (libelle, type_produit, statut, prixachatht, tva, unite, updated_at) VALUES "
                               "(:l, :t, 'ac', :c, 0, 'kg', NOW())",
                       {{"l", libelle}, {"t", type}, {"c", cout}});
    }
    template <class F> static void attendre(F f) { ASSERT_TRUE(QTest::qWaitFor(f, 20000)); }
    qint64 garba = 0, nouveau = 0, attieke = 0, thon = 0;
};

TEST_F(TestEcranCompositions, ListeChoixEtDialogue)
{
    EcranCompositions ecran(QStringLiteral("Plat"), nullptr, base());
    ecran.resize(1000, 600);
    ecran.show();
    // Waiting for a finished load, rather than for the absence of a running one, cannot succeed
    // before the first load has started.
    attendre([&] { return ecran.chargementsTermines() > 0; });
    ASSERT_FALSE(ecran.erreur()) << ecran.erreur()->toStdString();
    ASSERT_EQ(ecran.lignes().size(), 1);
    EXPECT_EQ(ecran.lignes()[0].libelle, "Garba");
    EXPECT_TRUE(ecran.findChild<QLabel*>("pied")->text().endsWith("1 / 1"));
    EXPECT_FALSE(ecran.findChild<QToolButton*>("suivant")->isEnabled());
    ecrans_test::capturer(&ecran, QStringLiteral("ecran_compositions"));

    // Two loads overlap (a search that finds nothing, then at once none): the latest one is shown.
    auto* recherche = ecran.findChild<QLineEdit*>("recherche");
    // setText does not emit returnPressed, so the signal is emitted by hand to start each search.
    // No event is processed between the two, which makes the loads overlap.
    recherche->setText(QStringLiteral("introuvable"));
    Q_EMIT recherche->returnPressed();
    recherche->clear();
    Q_EMIT recherche->returnPressed();
    attendre([&] { return !ecran.chargement(); });
    ASSERT_EQ(ecran.lignes().size(), 1);
    EXPECT_EQ(ecran.lignes()[0].libelle, "Garba");
    EXPECT_TRUE(ecran.findChild<QWidget*>(QStringLiteral("compose_%1").arg(garba)));

    // The choice lists the uncomposed dish as such.
    QDialog* choix = nullptr;
    // The dialog arrives through this signal, so the connection has to exist before composer() is
    // called.
    QObject::connect(&ecran, &EcranCompositions::choixOuvert, [&](QDialog* d) { choix = d; });
    ecran.composer();
    attendre([&] { return choix != nullptr; });
    EXPECT_TRUE(ecrans_test::textesVisibles(choix).contains("Pas encore composé"));
    choix->close();

    // The dialog is returned before its sheet is read; fiche() stays empty until then.
    DialogueComposition* d = ecran.ouvrirComposition(nouveau);
    attendre([&] { return d->fiche().has_value(); });
    // Where the available product's row is: a message showing never moves it.
    const auto placeDisponible = [&] {
        // The short wait lets pending layout events run before the position is read. Several
        // widgets may bear the same name, so the visible one is taken, and (-1, -1) means that
        // none is visible.
        QTest::qWait(50);
        for (QWidget* l : d->findChildren<QWidget*>(QStringLiteral("disponible_%1").arg(thon)))
            if (l->isVisible())
                return l->mapTo(d, QPoint());
        return QPoint(-1, -1);
    };
    const QPoint avant = placeDisponible();
    // Alloco has no component yet, so there is nothing to empty or to validate.
    EXPECT_FALSE(d->findChild<QPushButton*>("vider")->isEnabled());
    EXPECT_FALSE(d->findChild<QPushButton*>("valider")->isEnabled());
    // Quantity emptied: the service's refusal on the message line.
    d->findChild<QLineEdit*>("quantite")->clear();
    QTest::keyClicks(d->findChild<QLineEdit*>("quantite"), "");
    // The action calls the service directly with the number read from an empty text, where e is
    // the component and id the dish. Returning an empty QString would mean no message, so the text
    // checked below comes from the refusal.
    d->executer([&, b = &base(), id = nouveau, e = thon] {
        ServiceCompositions(*b).ajouterComposant(e, id, "Plat", lireNombreSaisi(""));
        return QString();
    });
    attendre([&] { return d->message().has_value() && !d->occupe(); });
    EXPECT_EQ(*d->message(), "La quantité doit être d'au moins 0,001.");
    // A tap on an available product adds it with the typed quantity.
    d->findChild<QLineEdit*>("quantite")->setText("2");
    // Qt emits textEdited for user input but not for setText, so the signal is sent by hand to
    // make the dialog take the 2 as typed.
    emit d->findChild<QLineEdit*>("quantite")->textEdited("2");
    QWidget* ligne = d->findChild<QWidget*>(QStringLiteral("disponible_%1").arg(thon));
    ASSERT_NE(ligne, nullptr);
    QTest::mouseClick(ligne, Qt::LeftButton);
    // The sheet must be reloaded and the dialog idle before the message and the quantity are read;
    // the click returns before that.
    attendre([&] { return d->fiche() && d->fiche()->composants.size() == 1 && !d->occupe(); });
    EXPECT_EQ(*d->message(), "Thon ajouté.");
    EXPECT_EQ(placeDisponible(), avant);
    EXPECT_DOUBLE_EQ(d->fiche()->composants[0].quantite, 2);
    EXPECT_TRUE(d->findChild<QPushButton*>("valider")->isEnabled());
    ecrans_test::cliquer(d->findChild<QPushButton*>("valider"));
    // The comparison stops before the amount, so the computed cost itself is not checked here.
    attendre([&] { return d->message()->startsWith("Plat composé : coût d'achat "); });
    ecrans_test::capturer(d, QStringLiteral("ecran_compositions_dialogue"));
    d->close();
}

// Rights act in two ways here: some controls are missing from the widget tree, others exist but
// are disabled. The checks keep the two apart, with nullptr for the first and isEnabled() for the
// second.
TEST_F(TestEcranCompositions, LectureSeuleAvecLaVueSeule)
{
    connecterAvec({"plats.view"});
    EcranCompositions ecran(QStringLiteral("Plat"), nullptr, base());
    ecran.show();
    attendre([&] { return ecran.chargementsTermines() > 0; });
    EXPECT_EQ(ecran.findChild<QToolButton*>("modeles"), nullptr);
    connecterAvec({"plats.view", "menus.import"});
    EcranCompositions avecImport(QStringLiteral("Plat"), nullptr, base());
    // This screen is never shown, so the button has to exist as soon as the constructor returns.
    EXPECT_NE(avecImport.findChild<QToolButton*>("modeles"), nullptr); // either import right, on both pages
    connecterAvec({"plats.view"});
    EXPECT_FALSE(ecran.findChild<QPushButton*>("composer")->isEnabled());
    // Garba has the Attiéké link, so a removal button would have a row to sit on; its absence
    // comes from the rights.
    DialogueComposition* d = ecran.ouvrirComposition(garba);
    attendre([&] { return d->fiche().has_value(); });
    EXPECT_FALSE(d->edition());
    EXPECT_FALSE(d->findChild<QLineEdit*>("prix")->isEnabled());
    EXPECT_FALSE(d->findChild<QPushButton*>("appliquer")->isEnabled());
    EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("retirer_%1").arg(attieke)), nullptr);
    EXPECT_EQ(d->findChild<QPushButton*>("vider"), nullptr);
    EXPECT_EQ(d->findChild<QPushButton*>("valider"), nullptr);
    EXPECT_EQ(d->findChild<QLineEdit*>("chercher"), nullptr);
    d->close();
    // create alone: components are added and the cost computed, nothing taken away.
    connecterAvec({"plats.view", "plats.create"});
    DialogueComposition* creation = ecran.ouvrirComposition(garba);
    attendre([&] { return creation->fiche().has_value(); });
    EXPECT_FALSE(creation->findChild<QLineEdit*>("prix")->isEnabled());
    EXPECT_EQ(creation->findChild<QWidget*>(QStringLiteral("retirer_%1").arg(attieke)), nullptr);
    // True when at least one button of that name is not hidden. A missing button and a hidden one
    // both give false, so the check does not depend on how the dialog withholds it.
    const auto montre = [&](const char* nom) {
        const QList<QPushButton*> boutons = creation->findChildren<QPushButton*>(QString::fromLatin1(nom));
        return std::any_of(boutons.cbegin(), boutons.cend(), [](const QPushButton* b) { return !b->isHidden(); });
    };
    attendre([&] { return montre("valider"); }); // buttons added to a shown dialog show on the next events
    EXPECT_FALSE(montre("vider"));
    EXPECT_NE(creation->findChild<QLineEdit*>("chercher"), nullptr);
    creation->close();
}

} // namespace

namespace {

TEST_F(TestEcranCompositions, ModeleEtImportDepuisLaPage)
{
    connecterAvec({"plats.view", "plats.import"});
    QTemporaryDir dossier;
    // The variable is process-wide: it is set before the screen is built and removed at the end,
    // so that later tests do not inherit a folder deleted with QTemporaryDir.
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", dossier.path().toUtf8());
    EcranCompositions ecran(QStringLiteral("Plat"), nullptr, base());
    ecran.show();
    attendre([&] { return ecran.chargementsTermines() > 0; });
    ASSERT_NE(ecran.findChild<QToolButton*>("modeles"), nullptr);
    QString chemin;
    QObject::connect(&ecran, &EcranCompositions::modeleEcrit, [&](const QString& c) { chemin = c; });
    // With true, the file name must start with modele_compositions_existantes_. The path comes
    // back through modeleEcrit once the file is written.
    ecran.exporterModele(true);
    attendre([&] { return !chemin.isEmpty(); });
    EXPECT_TRUE(QFileInfo(chemin).fileName().startsWith("modele_compositions_existantes_"));
    EXPECT_TRUE(ecrans_test::attendreToast(QStringLiteral("Modèle exporté : ") + QDir::toNativeSeparators(chemin), 5000).has_value());

    const QString fichier = dossier.filePath("import.csv");
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Fields are separated by semicolons, which leaves the comma free as decimal mark: 0,5 must be
    // stored as 0.500. Alloco has no link beforehand, so the SELECT below can find no other
    // quantity.
    f.write("type_parent;parent_libelle;composant_libelle;quantite\nPlat;Alloco;Thon;0,5\n");
    // Closing flushes the buffered text, so the import reads a complete file.
    f.close();
    QDialog* resultat = nullptr;
    QObject::connect(&ecran, &EcranCompositions::resultatImport, [&](QDialog* d) { resultat = d; });
    ecran.importerFichier(fichier);
    QPushButton* confirmer = nullptr;
    // The predicate also stores the button, which appears some time after importerFichier()
    // returns.
    attendre([&] { return (confirmer = ecran.findChild<QPushButton*>("confirmerImport")) != nullptr; });
    ecrans_test::cliquer(confirmer);
    attendre([&] { return resultat != nullptr; });
    EXPECT_TRUE(resultat->findChild<QLabel*>("lignes")->text().startsWith("Import terminé : 1 liaison(s)"))
        << resultat->findChild<QLabel*>("lignes")->text().toStdString();
    EXPECT_EQ(valeur(base(), "SELECT quantite FROM compositions WHERE parent_id = :p", {{"p", nouveau}}), "0.500");
    resultat->accept();
    qunsetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");
}

} // namespace
