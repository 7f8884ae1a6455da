/*
 * Drives a DialogueImport through its own buttons and labels, looked up by object name, on a small
 * CSV file that the fixture writes to a temporary folder. The path under test is: choisirAdresse
 * sets the file, a click on "importer" opens a DialogueAlerte, confirming it runs the
 * RoutineImport on another thread, and importTermine announces the end. The after-import callback
 * then shows up through the counter apres, and the outcome through dernierResultat and the labels.
 * The tests therefore have to run the event loop, through QSignalSpy::wait, before they read a
 * result.
 */
#include "kit/documents/classeur_xlsx.h"
#include "kit/composants/dialogue_import.h"
#include "kit/documents/lecture_tableur.h"

#include "core/donnees/erreur_metier.h"
#include "support/base_test.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// ModeleTelecharge reads the downloaded workbook back and compares its first row with these three
// headers, so the two lists must change together.
TableauExport modeleProduits()
{
    TableauExport t;
    t.titre = u8("Modèle import produits");
    t.entetes = {u8("Code*"), u8("Libellé"), u8("Prix")};
    t.lignes = {{u8("P001"), u8("Café"), 1500}};
    return t;
}

class DialogueImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        fichier = QDir(dossier.path()).filePath(u8("produits.csv"));
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The byte order mark is a separate literal because a hex escape takes in all hex digits
        // that follow: "\xBF" joined to the C of "Code*" would be read as one number too large for
        // a char. The file holds one header row and two products, which is where the counts 2 and
        // 3 expected further down come from.
        f.write("\xEF\xBB\xBF" "Code*;Libell\xC3\xA9;Prix\r\nP001;Caf\xC3\xA9;1500\r\nP002;Th\xC3\xA9;800\r\n");
    }

    std::unique_ptr<DialogueImport> creer(RoutineImport routine)
    {
        // The callback captures the fixture, so the dialog must be destroyed before it; a local
        // unique_ptr in the test body ensures that.
        auto d = std::make_unique<DialogueImport>(nullptr, u8("Importer des produits"), u8("Une ligne par produit."),
                                                  modeleProduits(), std::move(routine), [this] { ++apres; });
        // A child widget reports isVisible() as false while its window is hidden, so the progress
        // bar checks need the dialog shown.
        d->show();
        return d;
    }

    static QPushButton* bouton(QWidget* d, const char* nom) { return d->findChild<QPushButton*>(QString::fromLatin1(nom)); }
    static QString texte(QWidget* d, const char* nom) { return d->findChild<QLabel*>(QString::fromLatin1(nom))->text(); }

    // Presses "Importer", answers the question and waits for the result.
    static bool importer(DialogueImport& d, bool confirmer = true)
    {
        // click() does nothing on a disabled button; no question is then found and the function
        // returns false.
        bouton(&d, "importer")->click();
        auto* question = d.findChild<DialogueAlerte*>(u8("confirmationImport"));
        if (!question)
            return false;
        EXPECT_EQ(question->titre()->text(), u8("Lancer l'import du fichier « produits.csv » ?"));
        // wait() gives true only for a signal that arrives while it is waiting, so the dialog has
        // to announce the end through the event loop and not from inside the click.
        QSignalSpy fin(&d, &DialogueImport::importTermine);
        bouton(question, confirmer ? "confirmer" : "annuler")->click();
        // A cancelled import sends no end signal to wait for, so this path returns true at once,
        // and the caller runs the event loop itself if it needs to.
        return confirmer ? fin.wait(5000) : true;
    }

    QTemporaryDir dossier;
    QString fichier;
    int apres = 0;
};

} // namespace

TEST_F(DialogueImportTest, ImportConfirmeEtResultat)
{
    // Atomic because the routine increments it on a thread other than the one that reads it.
    std::atomic<int> appels = 0;
    auto d = creer([&](const QByteArray& octets, const QString& nom) {
        ++appels;
        // The header row is not counted as a record: the file's three lines give 2, hence "2
        // produits importés." below.
        const QList<EnregistrementImport> lignes = lireFichierImport(octets, nom);
        return ResultatImport{QStringLiteral("%1 produits importés.").arg(lignes.size()),
                              {u8("P002 : prix arrondi"), u8("P003 : code inconnu")}, true};
    });
    EXPECT_EQ(texte(d.get(), "messageResultat"), QString());
    EXPECT_FALSE(bouton(d.get(), "importer")->isEnabled());

    // An address that is not a local file leaves the import button disabled.
    d->choisirAdresse(QUrl(u8("https://exemple.test/produits.csv")));
    EXPECT_FALSE(bouton(d.get(), "importer")->isEnabled());

    d->choisirAdresse(QUrl::fromLocalFile(fichier));
    EXPECT_TRUE(bouton(d.get(), "importer")->isEnabled());
    EXPECT_EQ(texte(d.get(), "fichierChoisi"), u8("Fichier : produits.csv"));

    ASSERT_TRUE(importer(*d, false));
    // Gives a routine started in spite of the refusal a chance to show itself before the counter
    // is read.
    QApplication::processEvents();
    EXPECT_EQ(appels, 0);

    ASSERT_TRUE(importer(*d));
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(apres, 1);
    ASSERT_TRUE(d->dernierResultat().has_value());
    EXPECT_TRUE(d->dernierResultat()->succes);
    EXPECT_EQ(texte(d.get(), "messageResultat"), u8("2 produits importés."));
    EXPECT_EQ(texte(d.get(), "detailsResultat"), u8("• P002 : prix arrondi\n• P003 : code inconnu"));
    EXPECT_TRUE(d->findChild<QLabel*>(u8("messageResultat"))->styleSheet().contains(u8("#2e7d32")));
    EXPECT_TRUE(bouton(d.get(), "importer")->isEnabled());
    EXPECT_TRUE(bouton(d.get(), "fermer")->isEnabled());

    // Choosing a file again clears the result.
    d->choisirAdresse(QUrl::fromLocalFile(fichier));
    EXPECT_FALSE(d->dernierResultat().has_value());
}

TEST_F(DialogueImportTest, Echecs)
{
    // apres is the expected number of after-import calls: 0 when the routine throws, 1 when it
    // returns, even with succes at false.
    struct Cas {
        RoutineImport routine;
        QString message;
        int apres;
    };
    // An ErreurMetier is shown word for word, while another exception gets the prefix "Import
    // impossible : ". The last case shows 3 because lireLignesTableur keeps the header row.
    const QList<Cas> cas{
        {[](const QByteArray&, const QString&) -> ResultatImport { throw ErreurMetier(u8("Colonne « code » manquante.")); },
         u8("Colonne « code » manquante."), 0},
        {[](const QByteArray&, const QString&) -> ResultatImport { throw std::runtime_error("disque plein"); },
         u8("Import impossible : disque plein"), 0},
        {[](const QByteArray& o, const QString& n) { return ResultatImport{u8("%1 lignes").arg(lireLignesTableur(o, n).size()), {}, false}; },
         u8("3 lignes"), 1},
    };
    for (const Cas& c : cas) {
        // The fixture lives through the whole loop, so the count left by the previous case must be
        // cleared.
        apres = 0;
        auto d = creer(c.routine);
        d->choisirAdresse(QUrl::fromLocalFile(fichier));
        ASSERT_TRUE(importer(*d));
        EXPECT_EQ(texte(d.get(), "messageResultat"), c.message);
        EXPECT_FALSE(d->dernierResultat()->succes);
        EXPECT_TRUE(d->dernierResultat()->details.isEmpty());
        EXPECT_EQ(apres, c.apres);
        EXPECT_FALSE(d->estOccupe());
    }

    // A refusal of the after-import routine replaces the result.
    auto d = std::make_unique<DialogueImport>(
        nullptr, u8("Importer"), QString(), modeleProduits(),
        [](const QByteArray&, const QString&) { return ResultatImport{u8("ok"), {}, true}; },
        [] { throw ErreurMetier(u8("Rechargement impossible.")); });
    d->show();
    d->choisirAdresse(QUrl::fromLocalFile(fichier));
    ASSERT_TRUE(importer(*d));
    EXPECT_EQ(texte(d.get(), "messageResultat"), u8("Rechargement impossible."));
    // The routine itself returned succes = true; the exception thrown afterwards turns the stored
    // result into a failure.
    EXPECT_FALSE(d->dernierResultat()->succes);
}

TEST_F(DialogueImportTest, OccupePendantLImport)
{
    // The two semaphores hold the import at a known point: depart tells the test that the routine
    // has started, and fin keeps it running until the busy state has been checked. Without fin the
    // import could end before the checks.
    QSemaphore depart, fin;
    auto d = creer([&](const QByteArray&, const QString&) {
        depart.release();
        fin.acquire();
        return ResultatImport{u8("fini"), {}, true};
    });
    d->choisirAdresse(QUrl::fromLocalFile(fichier));
    bouton(d.get(), "importer")->click();
    // The helper importer() cannot serve here, since it would wait for the end of an import that
    // is still being held.
    QSignalSpy termine(d.get(), &DialogueImport::importTermine);
    bouton(d->findChild<DialogueAlerte*>(u8("confirmationImport")), "confirmer")->click();
    // This blocks the test thread without running its event loop, so the routine must be able to
    // start without help from that loop.
    ASSERT_TRUE(depart.tryAcquire(1, 5000));
    EXPECT_TRUE(d->estOccupe());
    for (const char* nom : {"importer", "fermer", "choisirFichier", "telechargerModele"})
        EXPECT_FALSE(bouton(d.get(), nom)->isEnabled()) << nom;
    EXPECT_TRUE(d->findChild<QProgressBar*>()->isVisible());
    // Closing is ignored during an import; the same dialog closes normally once the import is
    // over.
    d->reject();
    EXPECT_TRUE(d->isVisible());
    fin.release();
    ASSERT_TRUE(termine.wait(5000));
    EXPECT_FALSE(d->findChild<QProgressBar*>()->isVisible());
    bouton(d.get(), "fermer")->click();
    EXPECT_FALSE(d->isVisible());
}

TEST_F(DialogueImportTest, ModeleTelecharge)
{
    auto d = creer([](const QByteArray&, const QString&) { return ResultatImport{}; });
    EXPECT_TRUE(texte(d.get(), "detailsResultat").isEmpty());
    // The folder does not exist yet, so the download has to create it.
    const QString modeles = QDir(dossier.path()).filePath(u8("modeles"));
    d->definirDossierModele(modeles);
    bouton(d.get(), "telechargerModele")->click();
    const QString message = texte(d.get(), "messageModele");
    ASSERT_TRUE(message.startsWith(u8("Modèle enregistré : "))) << message.toStdString();
    // The path is shown with native separators and is turned back before use. The prefix is
    // measured as a QString, in UTF-16 units, because its accented letter takes two bytes in UTF-8
    // and a byte count would cut into the path.
    const QString chemin = QDir::fromNativeSeparators(message.mid(QStringLiteral("Modèle enregistré : ").size()));
    EXPECT_TRUE(QFileInfo(chemin).fileName().startsWith(u8("modele_import_produits_")));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(lireClasseurXlsx(f.readAll()).first(), (QStringList{u8("Code*"), u8("Libellé"), u8("Prix")}));

    d->definirDossierModele(fichier);  // a file, not a folder
    bouton(d.get(), "telechargerModele")->click();
    EXPECT_TRUE(texte(d.get(), "messageModele").startsWith(u8("Modèle impossible : "))) << texte(d.get(), "messageModele").toStdString();
}
