/*
 * Opens the property, rate, operations, lease and document screens on the test database and checks
 * what a user would see or cause: row titles, enabled buttons, messages and stored values. Loading
 * finishes through the event loop, so the tests wait on a load counter, a loading flag or the
 * charge signal before they read a widget. Forms are answered by remplirFormulaire, which must be
 * called before the method that opens the form. Rights are set with connecterAvec before a screen
 * is built, because its buttons are judged for that session.
 */
#include "realestate/base_immo_test.h"
#include "realestate/outils_ecrans_test.h"
#include "realestate/ecrans/dialogue_documents_immo.h"
#include "realestate/ecrans/ecran_biens_immo.h"
#include "realestate/ecrans/ecran_locations.h"
#include "realestate/ecrans/ecrans_exploitation_immo.h"

#include "core/ecrans/gestionnaire_toast.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/style_application.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class EcransImmoTest : public BaseImmoTest {
public:
    // The style is set on the application object, so once per suite is enough; qApp must already
    // exist at this point.
    static void SetUpTestSuite()
    {
        BaseImmoTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    // Shows the screen without a parent and waits up to 15 s for its first finished load. The
    // checks are EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value; after a failure the screen is still returned. A capture is taken only when
    // a name is given.
    template <class E> std::unique_ptr<E> ouvrir(const QString& capture = {})
    {
        auto e = std::make_unique<E>(nullptr, base());
        e->resize(1100, 700);
        e->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return e->chargementsTermines() >= 1; }, 15000));
        EXPECT_FALSE(e->erreur()) << e->erreur().value_or(QString()).toStdString();
        if (!capture.isEmpty())
            capturer(e.get(), capture);
        return e;
    }
    // n is the count read before the action. The comparison is strict: with n = 1, only a second
    // finished load ends the wait. Reading n after the action could include the awaited load and
    // run into the timeout.
    static bool attendreRecharge(OngletParametres& o, int n)
    {
        return QTest::qWaitFor([&] { return o.chargementsTermines() > n; }, 15000);
    }
};

TEST_F(EcransImmoTest, BiensEtChambres)
{
    const qint64 b = bien("VIL-01");
    bien("APP-02", "occupe");
    inserer("INSERT INTO im_chambres (bien_id, numero, etage, capacite, prix_defaut, statut) VALUES (:b, '101', '1', 2, 25000, "
            "'nettoyage'), (:b, '102', NULL, 1, NULL, 'libre')",
            {{"b", b}});
    auto e = ouvrir<EcranBiens>();
    // The order is not that of insertion: APP-02 was added second and is listed first.
    EXPECT_EQ(titres(e.get()), (QStringList{"Villa APP-02 (APP-02)", "Villa VIL-01 (VIL-01)"}));
    e->basculerChambres(b);
    auto* panneau = e->findChild<PanneauChambres*>();
    // The panel is looked up again at each poll because it may not exist yet when basculerChambres
    // returns. A panel alone is not enough either: chambres() must hold the loaded rooms.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        panneau = e->findChild<PanneauChambres*>();
        return panneau && panneau->chambres();
    }, 15000));
    QApplication::processEvents();
    EXPECT_TRUE(titres(panneau).contains("Chambre 101 — Nettoyage"));
    capturer(e.get(), "immo_biens");

    // A new property through the form, its description hostile: stored exactly.
    const QString hostile = QStringLiteral("l'apostrophe \"double\" anti\\slash :x 🧾");
    // Read before the form opens, so that the reload caused by saving is the one awaited.
    const int n = e->chargementsTermines();
    remplirFormulaire({{"code", "NEW-1"}, {"nom", "Immeuble Plateau"}, {"type", "Appartement"}, {"desc", hostile}});
    e->ouvrirFormulaireBien(std::nullopt);
    ASSERT_TRUE(attendreRecharge(*e, n));
    EXPECT_EQ(texte("SELECT description FROM im_biens WHERE code = 'NEW-1'"), hostile) << toastsErreur().join(" / ").toStdString();

    // A deletion-only user: everything disabled but "Supprimer".
    connecterAvec({"immobilier.biens.view", "immobilier.biens.supprimer"});
    auto lecteur = ouvrir<EcranBiens>();
    lecteur->basculerChambres(b);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* p = lecteur->findChild<PanneauChambres*>();
        return p && p->chambres();
    }, 15000));
    QApplication::processEvents();
    EXPECT_FALSE(lecteur->findChild<QPushButton*>("nouveauBien")->isEnabled());
    EXPECT_FALSE(lecteur->findChild<QPushButton*>("ajouterChambre")->isEnabled());
    // Counting the delete buttons keeps the loop from passing on an empty screen. The three
    // properties are VIL-01, APP-02 and NEW-1 from the form above, the two rooms 101 and 102,
    // hence 5.
    int suppr = 0;
    for (QToolButton* t : lecteur->findChildren<QToolButton*>()) {
        if (qobject_cast<BoutonIconeConfirme*>(t)) {
            EXPECT_TRUE(t->isEnabled());
            ++suppr;
        } else if (t->toolTip() == "Modifier") {
            EXPECT_FALSE(t->isEnabled());
        }
    }
    EXPECT_EQ(suppr, 3 + 2) << "three properties and two rooms";
    // Room 101 is being cleaned, but ending the cleaning is a change, which a deletion right does
    // not cover.
    for (QPushButton* p : lecteur->findChildren<QPushButton*>())
        if (p->text() == "Nettoyage terminé") {
            EXPECT_FALSE(p->isEnabled());
        }
}

TEST_F(EcransImmoTest, TarifsEtOnglets)
{
    const qint64 b = bien("T1");
    inserer("INSERT INTO im_tarifs (bien_id, type_tarif, libelle, montant, date_debut, actif) VALUES (:b, 'nuit', 'Haute saison', "
            "35000, '2025-07-01', 1)",
            {{"b", b}});
    auto t = ouvrir<EcranTarifsImmo>("immo_tarifs");
    ASSERT_EQ(titres(t.get()).size(), 1);
    EXPECT_TRUE(titres(t.get()).first().startsWith("Nuit — "));
    EXPECT_TRUE(t->findChild<QPushButton*>("nouveauTarif")->isEnabled());
    // The form reads "NON " as inactive and "12 500,50" as 12500.5.
    const int n = t->chargementsTermines();
    remplirFormulaire({{"type", "semaine"}, {"montant", "12 500,50"}, {"actif", "NON "}});
    t->ouvrirFormulaireTarif(std::nullopt);
    ASSERT_TRUE(attendreRecharge(*t, n));
    // Both values are read in one string: the amount with the column's two decimals, then 0 for
    // inactive.
    EXPECT_EQ(texte("SELECT CONCAT(montant, '|', actif) FROM im_tarifs WHERE type_tarif = 'semaine'"), "12500.50|0");

    // Each operations tab enables its buttons by its own right.
    connecterAvec({"immobilier.chauffeurs.view", "immobilier.chauffeurs.manage"});
    inserer("INSERT INTO im_chauffeurs (nom, prenom, statut, numero_permis, date_expiration_permis) VALUES ('Traoré', 'Issa', "
            "'disponible', 'P-77', '2030-01-01')");
    auto chauffeurs = ouvrir<OngletChauffeurs>("immo_chauffeurs");
    // The session has only the driver rights, yet these four tabs must load without error, which
    // ouvrir checks; only their buttons are closed.
    auto depenses = ouvrir<OngletDepensesImmo>();
    auto maintenance = ouvrir<OngletMaintenances>();
    auto visites = ouvrir<OngletVisites>();
    auto marques = ouvrir<OngletMarquesVehicule>();
    // Gathers the labels of the enabled push buttons. Tool buttons are not QPushButton objects, so
    // row icons do not appear in the result.
    auto actifs = [](QWidget* w) {
        QStringList r;
        for (QPushButton* p : w->findChildren<QPushButton*>())
            if (p->isEnabled())
                r << p->text();
        return r;
    };
    EXPECT_EQ(actifs(chauffeurs.get()), QStringList{"Nouveau chauffeur"});
    EXPECT_TRUE(actifs(depenses.get()).isEmpty());
    EXPECT_TRUE(actifs(maintenance.get()).isEmpty());
    EXPECT_TRUE(actifs(visites.get()).isEmpty());
    EXPECT_TRUE(actifs(marques.get()).isEmpty());
    EXPECT_EQ(titres(chauffeurs.get()), QStringList{"Traoré Issa"});
}

TEST_F(EcransImmoTest, NouvelleLocationEtListe)
{
    const qint64 b = bien("L1");
    client("Aya Koffi");
    auto e = std::make_unique<EcranLocations>(nullptr, base());
    e->resize(1100, 700);
    e->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e->chargement(); }, 15000));
    EXPECT_TRUE(e->findChild<QPushButton*>("nouvelleLocation")->isEnabled());

    // Connected after the first load has ended, so the flag can only be raised by the reload that
    // follows the creation.
    bool recharge = false;
    QObject::connect(e.get(), &EcranLocations::charge, [&] { recharge = true; });
    // The spaces in "150 000" and " OUI " are deliberate: the form has to accept both as typed.
    remplirFormulaire({{"client", "Aya Koffi"}, {"bien", "Villa L1"}, {"debut", "2025-03-10"}, {"loyer", "150 000"},
                       {"charges", "10000"}, {"jour", "5"}, {"renouv", " OUI "}});
    e->ouvrirNouvelleLocation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recharge; }, 15000));
    // Starting on 10 March 2025 with no end date filled in, the lease gets 13 due dates.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_echeances_loyer"), "13");
    EXPECT_EQ(texte("SELECT renouvellement_auto FROM im_locations"), "1");
    EXPECT_EQ(texte("SELECT statut FROM im_biens WHERE id = :i", {{"i", b}}), "occupe");
    ASSERT_EQ(e->lignes().size(), 1);
    e->barreFiltre()->definirTexte("statut:actif");
    EXPECT_EQ(e->lignesFiltrees().size(), 1);
    e->barreFiltre()->definirTexte("statut:resilie");
    EXPECT_EQ(e->lignesFiltrees().size(), 0);
    // The last filter hides the only row; without clearing it, titres would be empty and first()
    // would have nothing to return.
    e->barreFiltre()->definirTexte("");
    QApplication::processEvents();
    EXPECT_TRUE(titres(e.get()).first().endsWith(" — Aya Koffi — Villa L1"));
    capturer(e.get(), "immo_locations");

    // A refused form stays open at its field with the French message; nothing written.
    QStringList affiches;
    bool vu = false;
    // The form is modal, so its content is examined from a timer that ticks while the form is
    // open. The timer must be started before ouvrirNouvelleLocation.
    QTimer refus;
    refus.setInterval(50);
    QObject::connect(&refus, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != QLatin1String("dialogueFormulaire"))
            return;
        // Only the labels of the latest tick are kept; they serve as the failure message if the
        // expected text never shows up.
        affiches.clear();
        for (const QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisibleTo(d) && !l->text().isEmpty())
                affiches << l->text();
        if (affiches.join(u' ').contains(QStringLiteral("« Bien (disponible) » est obligatoire."))) {
            vu = true;
            refus.stop();
            d->reject();
        }
    });
    // The property is left out, 29 February does not exist in 2025 and the rent is not a number.
    // The message awaited is the one about the missing property.
    remplirFormulaire({{"client", "Aya Koffi"}, {"debut", "2025-02-29"}, {"loyer", "abc"}});
    refus.start();
    e->ouvrirNouvelleLocation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return vu; }, 15000)) << affiches.join(u'|').toStdString();
    // If the message never came, the form is still open; it is closed here so that it does not
    // block what follows.
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        d->reject();
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_locations"), "1");
}

TEST_F(EcransImmoTest, DialogueDocuments)
{
    const qint64 l = inserer("INSERT INTO im_locations (numero_contrat, client_id, bien_id, date_debut, statut) VALUES ('LOC-D', 1, "
                             "1, '2025-01-01', 'actif')");
    QTemporaryDir sources;
    const QString fichier = QDir(sources.path()).filePath("bail.pdf");
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    // Closing flushes the content to disk before the dialog reads the file.
    f.close();
    DialogueDocumentsImmo d(utilisateurCourant(), "location", "LOC-D", l, nullptr, base());
    d.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.chargement(); }, 15000));
    EXPECT_TRUE(d.peutAjouter());
    bool charge = false;
    QObject::connect(&d, &DialogueDocumentsImmo::charge, [&] { charge = true; });
    remplirFormulaire({{"type", "contrat"}, {"libelle", "Bail"}});
    d.ajouterFichier(fichier);
    // The signal alone is not enough: the wait also asks for a row, so a load that ended before
    // the document was added does not count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return charge && !d.lignes().isEmpty(); }, 15000));
    QApplication::processEvents();
    EXPECT_EQ(titres(&d), QStringList{"Contrat — Bail"});
    capturer(&d, "immo_documents");
    base().executer("DELETE FROM im_documents");

    connecterAvec({"immobilier.locations.view"});
    DialogueDocumentsImmo lecteur(utilisateurCourant(), "location", "LOC-D", l, nullptr, base());
    // No wait is needed: the right is known as soon as the dialog is built. The button is then
    // absent, not merely disabled.
    EXPECT_FALSE(lecteur.peutAjouter());
    EXPECT_FALSE(lecteur.findChild<QPushButton*>("ajouter"));
}

} // namespace
