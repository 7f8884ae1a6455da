/*
 * Drives the backup page through its own widgets on a test database, with the dump done by an
 * installed program or by a small shell script. A test connects a user with chosen rights, opens
 * the page and waits for its first load. It then saves the settings before any dump or purge,
 * since those buttons stay disabled until a settings row exists. Long work leaves the UI thread,
 * so results are awaited by polling the page's busy state, its file list, the toasts and the
 * dialogs. Settings, toasts and storage folder start empty for each page test.
 */
#include "admin/ecrans/ecran_sauvegardes.h"
#include "admin/services/service_sauvegardes_fichiers.h"
#include "admin/services/service_sauvegardes_poste.h"
#include "kit/composants/liste_paginee.h"
#include "outils_ecrans_test.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace ecrans_test;

namespace {

// Holds the page by pointer so that a test can connect its user before the page is built: the page
// reads the rights when it opens.
class EcranSauvegardesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // The parent's set-up runs first because the statements below already go through base().
        TestAvecBase::SetUp();
        appliquerStyle();
        // Toasts belong to a singleton that outlives a test: one left over could satisfy a later
        // attendreToast.
        GestionnaireToast::instance().toutFermer();
        // Without a settings row the page falls back to its defaults (180, 08:00, 30), which
        // several checks below expect.
        base().executer(QStringLiteral("DELETE FROM backup_settings"));
        ASSERT_TRUE(dossier_.isValid());
        // Kept as read: qgetenv returns a null array when the variable is absent, and TearDown
        // relies on that. TMPDIR then points inside the test's folder, so that temporary files
        // made there disappear with it.
        ancienTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dossier_.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(dossier_.filePath(QStringLiteral("tmp")));
    }
    void TearDown() override
    {
        // The page goes first, while the user is still connected and TMPDIR still names the test's
        // folder.
        ecran_.reset();
        deconnecter();
        // Null means the variable did not exist. Writing back an empty value would leave it
        // defined, which is a different environment for the tests that follow.
        if (ancienTmp_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", ancienTmp_);
    }

    // Call it after connecting the user. The page is really shown because the checks on
    // isVisible() are false for any child of a hidden window.
    EcranSauvegardes& ouvrir()
    {
        ecran_ = std::make_unique<EcranSauvegardes>(base());
        ecran_->resize(1100, 760);
        ecran_->show();
        return *ecran_;
    }
    // qWaitFor runs the event loop until the condition holds and returns false at the time limit.
    bool attendreCharge() { return QTest::qWaitFor([&] { return !ecran_->estEnChargement(); }, 15000); }
    // Returns at once when the page is idle, so it proves something only after an action that has
    // already marked the page busy.
    bool attendreLibre() { return QTest::qWaitFor([&] { return !ecran_->estOccupe(); }, 60000); }
    // Null when no child has both this object name and the type T. Most callers use the result
    // directly, so the names written here and those set by the page must change together.
    template <class T = QWidget> T* trouver(const char* nom) { return ecran_->findChild<T*>(QLatin1String(nom)); }

    // Types the settings with the given dump program and the test's storage folder, then saves.
    void configurer(const QString& programme)
    {
        trouver<QLineEdit>("stockage")->setText(stockage());
        QLineEdit* chemin = trouver<QLineEdit>("mysqldump");
        // keyClicks inserts at the cursor: without the clear, the typed path would be joined to
        // the one already in the field.
        chemin->clear();
        QTest::keyClicks(chemin, programme);
        cliquer(trouver<QPushButton>("enregistrer"));
        // A failed ASSERT leaves only this helper; the calling test continues with its next line.
        ASSERT_TRUE(attendreToast(QStringLiteral("Configuration des sauvegardes enregistrée.")));
        ASSERT_TRUE(attendreLibre());
        // The page can be free before it has read the new row back. The buttons that need this row
        // are checked right after the call, hence this last wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ecran_->parametres().has_value(); }, 15000));
    }
    // SetUp creates only the "tmp" folder beside it, so the first save names a storage folder that
    // does not exist yet.
    QString stockage() const { return dossier_.filePath(QStringLiteral("sauvegardes")); }

    // Declared before the page, hence destroyed after it: the folder is removed once nothing uses
    // its files.
    QTemporaryDir dossier_;
    QByteArray ancienTmp_;
    std::unique_ptr<EcranSauvegardes> ecran_;
};

TEST(FormatsEcranSauvegardes, TaillesDatesEtEntiers)
{
    EXPECT_EQ(formaterTailleSauvegarde(0), "0 o");
    // Units step by 1024 and one decimal is kept after a comma: 33587 / 1024 = 32.799, shown as
    // 32,8. Exactly 1024 × 1024 already counts as 1,0 Mo.
    EXPECT_EQ(formaterTailleSauvegarde(33587), "32,8 Ko");
    EXPECT_EQ(formaterTailleSauvegarde(1048576), "1,0 Mo");
    // Seconds and milliseconds are dropped, not rounded.
    EXPECT_EQ(formaterDateSauvegarde(QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9, 42))), "05/03/2025 14:07");
    EXPECT_EQ(lireEntierChamp(QStringLiteral(" 90 ")), 90);
    // Unreadable or empty text gives no value instead of 0, so the caller can tell it from a typed
    // zero.
    EXPECT_EQ(lireEntierChamp(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(lireEntierChamp(QString()), std::nullopt);
}

TEST_F(EcranSauvegardesTest, SansDroitRienNEstLu)
{
    connecter({QStringLiteral("users.view")});
    ouvrir();
    auto* pile = ecran_->findChild<QStackedWidget*>();
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->currentWidget()->objectName(), "refus");
    // Tested right after the opening, with no wait: a load started in the background would still
    // be flagged.
    EXPECT_FALSE(ecran_->estEnChargement());
}

TEST_F(EcranSauvegardesTest, LectureSeuleAvecSettingsViewEtDossierParDefautSansReglages)
{
    connecter({QStringLiteral("settings.view")});
    ouvrir();
    ASSERT_TRUE(attendreCharge());
    EXPECT_EQ(trouver<QLineEdit>("stockage")->text(), dossierSauvegardeParDefaut());
    EXPECT_EQ(trouver<QLineEdit>("intervalle")->text(), "180");
    EXPECT_EQ(trouver<QLineEdit>("heureDebut")->text(), "08:00");
    EXPECT_EQ(trouver<QLineEdit>("fuseau")->text(), "Africa/Abidjan");
    EXPECT_EQ(trouver<QLineEdit>("retention")->text(), "30");
    // The name is streamed into the message because a failure inside the loop would not say which
    // field it concerns.
    for (const char* nom : {"stockage", "mysqldump", "intervalle", "heureDebut", "fuseau", "retention"})
        EXPECT_FALSE(trouver<QLineEdit>(nom)->isEnabled()) << nom;
    EXPECT_FALSE(trouver<QCheckBox>("automatique")->isEnabled());
    for (const char* nom : {"enregistrer", "sauvegarder", "nettoyer"})
        EXPECT_FALSE(trouver<QPushButton>(nom)->isEnabled()) << nom;
    EXPECT_TRUE(trouver<QLabel>("aucuneSauvegarde")->isVisible());
}

TEST_F(EcranSauvegardesTest, RefusDuServiceAfficheEtChampsRemisDepuisLaBase)
{
    connecter({QStringLiteral("system.sync")});
    ouvrir();
    ASSERT_TRUE(attendreCharge());
    // Nothing saved yet: dump and purge wait for a settings row.
    EXPECT_TRUE(trouver<QPushButton>("enregistrer")->isEnabled());
    EXPECT_FALSE(trouver<QPushButton>("sauvegarder")->isEnabled());
    EXPECT_FALSE(trouver<QPushButton>("nettoyer")->isEnabled());
    configurer(QStandardPaths::findExecutable(QStringLiteral("mariadb-dump")));
    EXPECT_TRUE(trouver<QPushButton>("sauvegarder")->isEnabled());
    EXPECT_TRUE(trouver<QPushButton>("nettoyer")->isEnabled());
    trouver<QLineEdit>("intervalle")->setText(QStringLiteral("abc"));
    cliquer(trouver<QPushButton>("enregistrer"));
    // Text that is no number gets the same refusal as an interval below one minute.
    const auto toast = attendreToast(QStringLiteral("L'intervalle doit être d'au moins 1 minute."));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->type, TypeToast::erreur);
    EXPECT_EQ(toast->dureeMs, 8000);
    ASSERT_TRUE(attendreLibre());
    // configurer() left the interval at its default, so the database holds 180 and the page puts
    // that back over "abc". The reread may end after the page is free, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return trouver<QLineEdit>("intervalle")->text() == QLatin1String("180"); }, 10000));
}

// One chain of steps, each resting on the files left by the one before. The list grows from 1 file
// (manual dump) to 2 (safety dump of the first restore) and 3 (safety dump of the edited file's
// restore), then stays at 3 when the last file is refused.
TEST_F(EcranSauvegardesTest, SauvegardeListeeRestaurationConfirmeeAvecSauvegardeDeSecurite)
{
    const QString dump = QStandardPaths::findExecutable(QStringLiteral("mariadb-dump"));
    // findExecutable returns an empty string when the program is not in PATH; stopping here names
    // the cause instead of failing later in the dump.
    ASSERT_FALSE(dump.isEmpty()) << "mariadb-dump est introuvable";
    connecter({QStringLiteral("system.sync")});
    ouvrir();
    ASSERT_TRUE(attendreCharge());
    configurer(dump);
    EXPECT_EQ(trouver<QLineEdit>("heureDebut")->text(), "08:00");

    cliquer(trouver<QPushButton>("sauvegarder"));
    // The dump runs off the UI thread: the page shows its progress meanwhile.
    EXPECT_TRUE(ecran_->estOccupe());
    EXPECT_TRUE(trouver<QWidget>("zoneProgression")->isVisible());
    EXPECT_FALSE(trouver<QPushButton>("enregistrer")->isEnabled());
    const auto fait = attendreToast(QStringLiteral("Backup effectué : backup_"));
    ASSERT_TRUE(fait);
    EXPECT_EQ(fait->type, TypeToast::succes);
    ASSERT_TRUE(attendreLibre());
    // The list is refreshed after the dump ends, and first() below needs it to hold an element.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran_->fichiers().size() == 1; }, 15000));
    const QString nom = ecran_->fichiers().first().nom;
    EXPECT_TRUE(fait->message.endsWith(nom)) << fait->message.toStdString();
    EXPECT_NE(ecran_->findChild<QWidget*>(QStringLiteral("fichier_") + nom), nullptr);
    EXPECT_TRUE(trouver<QLabel>("derniere")->text().startsWith(QStringLiteral("Dernière sauvegarde : ")));
    capturer(ecran_.get(), QStringLiteral("ecran_sauvegardes"));

    // "Annuler" runs nothing.
    auto* ligne = ecran_->findChild<QWidget*>(QStringLiteral("fichier_") + nom);
    cliquer(ligne->findChild<QPushButton*>(QStringLiteral("restaurer")));
    auto* dialogue = attendreDialogue(QStringLiteral("dialogueRestauration"));
    ASSERT_NE(dialogue, nullptr);
    const QString texte = dialogue->findChild<QLabel*>(QStringLiteral("texteRestauration"))->text();
    EXPECT_TRUE(texte.startsWith(nom + QStringLiteral("\n\n")));
    EXPECT_TRUE(texte.contains(QStringLiteral("LA BASE ACTUELLE SERA ÉCRASÉE. Une sauvegarde de sécurité de l'état actuel est prise avant.")));
    auto* confirmer = dialogue->findChild<QPushButton*>(QStringLiteral("confirmer"));
    EXPECT_EQ(confirmer->property("destructif").toBool(), true);
    capturer(dialogue, QStringLiteral("dialogue_restauration"));
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("annuler")));
    // Gives a restore started by mistake the time to mark the page busy before the check.
    QTest::qWait(100);
    EXPECT_FALSE(ecran_->estOccupe());

    cliquer(ligne->findChild<QPushButton*>(QStringLiteral("restaurer")));
    dialogue = attendreDialogue(QStringLiteral("dialogueRestauration"));
    ASSERT_NE(dialogue, nullptr);
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("confirmer")));
    EXPECT_TRUE(ecran_->estOccupe());
    EXPECT_TRUE(trouver<QWidget>("zoneProgression")->isVisible());
    // The wait is longer than for a dump, because the current state is dumped before the chosen
    // file is loaded.
    const auto restauree = attendreToast(QStringLiteral("Restauration réussie. Sauvegarde de sécurité : backup_"), 90000);
    ASSERT_TRUE(restauree) << textesToasts().join(" | ").toStdString();
    ASSERT_TRUE(attendreLibre());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ecran_->fichiers().size() == 2; }, 15000));

    // A dump changed since it was taken is restored only after a second question naming the mismatch.
    {
        // The inner scope closes the file, and so flushes it, before the page reads it.
        QFile f(QDir(stockage()).filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray contenu = f.readAll();
        // readAll leaves the position at the end. Writing from the start without truncating is
        // enough, since the new content is longer than the old. The added line is an SQL comment:
        // it changes the fingerprint but not what the dump does.
        ASSERT_TRUE(f.seek(0));
        f.write("-- retouché\n" + contenu);
    }
    const int avantRetouche = int(ecran_->fichiers().size());
    ligne = ecran_->findChild<QWidget*>(QStringLiteral("fichier_") + nom);
    ASSERT_NE(ligne, nullptr);
    cliquer(ligne->findChild<QPushButton*>(QStringLiteral("restaurer")));
    dialogue = attendreDialogue(QStringLiteral("dialogueRestauration"));
    ASSERT_NE(dialogue, nullptr);
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("confirmer")));
    auto* question = attendreDialogue(QStringLiteral("dialogueEmpreinte"), 60000);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->findChild<QLabel*>(QStringLiteral("texteEmpreinte"))->text().contains(
        QStringLiteral("ne correspond plus à l'empreinte relevée lors de la sauvegarde")));
    EXPECT_EQ(ecran_->fichiers().size(), avantRetouche); // nothing ran, no safety dump
    capturer(question, QStringLiteral("dialogue_empreinte"));
    cliquer(question->findChild<QPushButton*>(QStringLiteral("confirmer")));
    // The first restore's toast may still show: this one has ended when the page is free and its safety dump listed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ecran_->estOccupe(); }, 90000));
    ASSERT_TRUE(attendreToast(QStringLiteral("Restauration réussie. Sauvegarde de sécurité : backup_")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return int(ecran_->fichiers().size()) == avantRetouche + 1; }, 15000));

    // A file that reaches outside the database is refused as it stands: no question, nothing run.
    {
        QFile f(QDir(stockage()).filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray contenu = f.readAll();
        ASSERT_TRUE(f.seek(0));
        f.write("DROP DATABASE `autre`; -- retouché\n" + contenu);
    }
    const int avantRefus = int(ecran_->fichiers().size());
    cliquer(ecran_->findChild<QWidget*>(QStringLiteral("fichier_") + nom)->findChild<QPushButton*>(QStringLiteral("restaurer")));
    dialogue = attendreDialogue(QStringLiteral("dialogueRestauration"));
    ASSERT_NE(dialogue, nullptr);
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("confirmer")));
    const auto refus = attendreToast(QStringLiteral("Restauration refusée : l'instruction de la ligne 1 (« DROP DATABASE "
                                                    "`autre` ») crée, modifie ou supprime une base de données."), 60000);
    ASSERT_TRUE(refus) << textesToasts().join(" | ").toStdString();
    EXPECT_EQ(refus->type, TypeToast::erreur);
    ASSERT_TRUE(attendreLibre());
    // Only a visible window counts, because the dialog answered earlier may still exist, hidden,
    // among the top-level widgets.
    for (const QWidget* fenetre : QApplication::topLevelWidgets())
        EXPECT_FALSE(fenetre->isVisible() && fenetre->objectName() == QLatin1String("dialogueEmpreinte"));
    EXPECT_EQ(int(ecran_->fichiers().size()), avantRefus); // no safety dump

    // The database password is shown nowhere.
    const QString motDePasse = parametresBase().password;
    // contains() is true for an empty text, so the checks below mean something only with a real
    // password.
    ASSERT_FALSE(motDePasse.isEmpty());
    for (const QString& t : textesToasts() + textesVisibles(ecran_.get()))
        EXPECT_FALSE(t.contains(motDePasse)) << t.toStdString();
}

TEST_F(EcranSauvegardesTest, ProgressionDUneLongueSauvegardeEtPageReactive)
{
    // A dump program that writes its file in eight steps over two seconds.
    const QString outils = dossier_.filePath(QStringLiteral("outils"));
    QDir().mkpath(outils);
    const QString programme = QDir(outils).filePath(QStringLiteral("mariadb-dump"));
    {
        QFile f(programme);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script keeps what follows "--result-file=" as its output path. Each step appends 512
        // digits and a newline, then sleeps 0.25 s: 8 × 513 = 4104 bytes over two seconds, enough
        // for the page to show a size in Ko while the file grows. The last line imitates the end
        // mark of a real dump.
        f.write("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --result-file=*) f=\"${a#--result-file=}\";; esac; done\n"
                "i=0; while [ $i -lt 8 ]; do printf '%0512d\\n' $i >> \"$f\"; sleep 0.25; i=$((i+1)); done\n"
                "echo '-- Dump completed on 2025-01-01  0:00:00' >> \"$f\"\n");
        // Closed before it is run: this flushes the script, and Linux refuses to execute a file
        // that is still open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    connecter({QStringLiteral("system.sync")});
    ouvrir();
    ASSERT_TRUE(attendreCharge());
    configurer(programme);

    int tics = 0;
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, [&] { ++tics; });
    minuterie.start(20);
    // Sets a known starting point for the focus check at the end of the test.
    trouver<QPushButton>("sauvegarder")->setFocus();
    cliquer(trouver<QPushButton>("sauvegarder"));
    auto* texte = trouver<QLabel>("texteProgression");
    EXPECT_TRUE(QTest::qWaitFor([&] { return texte->text().contains(QStringLiteral(" Ko")); }, 5000)) << texte->text().toStdString();
    EXPECT_TRUE(texte->text().startsWith(QStringLiteral("Sauvegarde en cours…")));
    EXPECT_TRUE(trouver<QProgressBar>("progression")->isVisible());
    ASSERT_TRUE(attendreToast(QStringLiteral("Backup effectué : backup_")));
    minuterie.stop();
    // The UI loop kept turning during the two seconds of the dump.
    EXPECT_GT(tics, 40);
    ASSERT_TRUE(attendreLibre());
    EXPECT_FALSE(trouver<QWidget>("zoneProgression")->isVisible());
    // The keyboard is back on "Sauvegarder", never on a "Restaurer" of the new list.
    QTest::qWait(300);
    // The window's own focusWidget() answers even when the window is not active, which
    // QApplication::focusWidget() does not.
    QWidget* focus = ecran_->window()->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName(), QStringLiteral("sauvegarder"));
}

} // namespace
