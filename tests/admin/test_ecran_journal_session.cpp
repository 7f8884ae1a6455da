/*
 * Checks the session journal screen on three sessions of known age: an open one, a recent one and
 * one 400 days old. The tests cover the wording of rows and durations, the settings, the user
 * drop-down, the export, and the purge and emptying of the journal. Actions that reload run inside
 * attendreChargement(), which listens for the screen's charge signal before the action starts.
 * Texts are then read from the widgets, and the saved number of days from the database.
 */
#include "admin/ecrans/bouton_filtre_date.h"
#include "admin/ecrans/ecran_journal_session.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/liste_paginee.h"
#include "outils_ecrans_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <memory>

using namespace ecrans_test;

namespace {

class EcranJournalSessionTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        GestionnaireToast::instance().toutFermer();
        base().executer(QStringLiteral("DELETE FROM session_journaux"));
        base().executer(QStringLiteral("DELETE FROM users"));
        // An UPDATE creates nothing: the settings row must already be in the test database for
        // these values to be the ones read later.
        base().executer(QStringLiteral("UPDATE session_journal_settings SET purge_automatique = 0, purge_apres_jours = 30"));
        base().executer(QStringLiteral("INSERT INTO users (id, name, username, statut, created_at) VALUES "
                                       "(7, 'Tarvel', 'tarvel', 'ac', NOW()), (8, 'Daderez', 'daderez', 'ac', NOW())"));
        // Moments are relative to NOW(), so the ages hold on whatever day the tests run. A purge
        // after 365 days takes the 400-day-old session and spares the other two. The last session
        // has neither end nor duration: it is still open.
        base().executer(QStringLiteral(
            "INSERT INTO session_journaux (user_id, connecte_a, deconnecte_a, duree_secondes) VALUES "
            "(7, NOW() - INTERVAL 400 DAY, NOW() - INTERVAL 400 DAY + INTERVAL 3661 SECOND, 3661), "
            "(8, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY + INTERVAL 45 SECOND, 45), "
            "(7, NOW() - INTERVAL 1 HOUR, NULL, NULL)"));
    }
    void TearDown() override
    {
        // The screen goes before the logout, while the session it was opened under still exists.
        ecran_.reset();
        deconnecter();
    }
    EcranJournalSession& ouvrir()
    {
        ecran_ = std::make_unique<EcranJournalSession>(base());
        ecran_->resize(1100, 620);
        ecran_->show();
        return *ecran_;
    }
    // Waits for the next load's end.
    bool attendreChargement(const std::function<void()>& action = {})
    {
        // Set by the signal, which is connected before the action so that a load ending during the
        // action still counts. Without an action, the load started by ouvrir() is awaited.
        bool fini = false;
        auto connexion = QObject::connect(ecran_.get(), &EcranJournalSession::charge, [&] { fini = true; });
        if (action)
            action();
        const bool ok = QTest::qWaitFor([&] { return fini; }, 15000);
        // The lambda refers to a local variable, so it must not stay connected after the return.
        QObject::disconnect(connexion);
        return ok;
    }
    template <class T = QWidget> T* trouver(const char* nom) { return ecran_->findChild<T*>(QLatin1String(nom)); }
    // One name per session, in the order of the widgets, so that comparing the list also checks
    // the sorting.
    QStringList titres() const
    {
        QStringList t;
        for (QLabel* l : ecran_->findChildren<QLabel*>(QStringLiteral("titre")))
            t << l->text();
        return t;
    }

    std::unique_ptr<EcranJournalSession> ecran_;
};

// Below 60 the text has seconds only, below 3600 minutes and seconds, and from there hours and
// minutes with the seconds dropped. 3661 is 1 h, 1 min and 1 s and gives "1 h 01 min"; 90061 gives
// "25 h 01 min", as hours are not turned into days. A missing duration is a dash, unlike a zero
// one, "0 s".
TEST(FormatsJournalSession, Durees)
{
    const std::pair<std::optional<qint64>, const char*> cas[] = {
        {std::nullopt, "—"}, {0, "0 s"}, {45, "45 s"}, {60, "1 min 00 s"}, {3599, "59 min 59 s"},
        {3600, "1 h 00 min"}, {3661, "1 h 01 min"}, {90061, "25 h 01 min"},
    };
    for (const auto& [secondes, attendu] : cas)
        EXPECT_EQ(formaterDuree(secondes), QString::fromUtf8(attendu));
}

TEST_F(EcranJournalSessionTest, SansDroitLaLectureEstRefusee)
{
    connecter({QStringLiteral("users.view")});
    ouvrir();
    // The charge signal also ends a refused load, so the wait succeeds here.
    ASSERT_TRUE(attendreChargement());
    // Checks which page is in front: the error label could hold its text while another page is
    // shown.
    EXPECT_EQ(ecran_->findChild<QStackedWidget*>()->currentWidget()->objectName(), "erreur");
    EXPECT_EQ(trouver<QLabel>("erreur")->text(), "Lecture impossible : Vous n'avez pas le droit d'effectuer cette action.");
}

TEST_F(EcranJournalSessionTest, SessionsReglagesEtFiltres)
{
    connecter({QStringLiteral("audit.view")});
    ouvrir();
    ASSERT_TRUE(attendreChargement());
    ASSERT_EQ(ecran_->etat().sessions.size(), 3);
    // Newest first: the open session, the one of two days ago, then the one of 400 days ago.
    EXPECT_EQ(titres(), (QStringList{"Tarvel", "Daderez", "Tarvel"}));
    // The open session: green dot, "en cours" and no duration.
    auto* ligne = ecran_->findChildren<QWidget*>(QStringLiteral("session")).value(0);
    ASSERT_NE(ligne, nullptr);
    EXPECT_NE(ligne->findChild<QLabel*>(QStringLiteral("ouverte")), nullptr);
    // Moments read as the interface writes them ("Connexion 28/12/2026 04:56  •  en cours").
    const QString sousTitre = ligne->findChild<QLabel*>(QStringLiteral("sousTitre"))->text();
    // The moments depend on when the test runs, so the pattern checks their shape and not their
    // value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Connexion \\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}  •  en cours$")).match(sousTitre).hasMatch())
        << sousTitre.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Connexion \\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}  •  Déconnexion \\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}$"))
                    .match(ecran_->findChildren<QWidget*>(QStringLiteral("session")).value(1)->findChild<QLabel*>(QStringLiteral("sousTitre"))->text())
                    .hasMatch());
    // The open session has a NULL duration, shown as a dash.
    EXPECT_EQ(ligne->findChild<QLabel*>(QStringLiteral("duree"))->text(), "—");
    EXPECT_EQ(ecran_->findChildren<QWidget*>(QStringLiteral("session")).value(2)->findChild<QLabel*>(QStringLiteral("duree"))->text(),
              "1 h 01 min");
    EXPECT_EQ(trouver<QLineEdit>("jours")->text(), "30");
    EXPECT_FALSE(trouver<QCheckBox>("purgeAutomatique")->isChecked());
    auto* utilisateur = trouver<QComboBox>("utilisateur");
    // The two users and a first entry that stands for no choice; Daderez is at index 1.
    ASSERT_EQ(utilisateur->count(), 3);
    capturer(ecran_.get(), QStringLiteral("ecran_journal_session"));

    // A typed days value survives reloads; the switch follows the saved settings.
    trouver<QLineEdit>("jours")->clear();
    // Sends real key presses, which QLineEdit reports as an edit by the user, unlike setText().
    QTest::keyClicks(trouver<QLineEdit>("jours"), QStringLiteral("90"));
    // The box is ticked but not saved. The reload must bring back the stored value, off, while the
    // typed 90 stays.
    cliquer(trouver<QCheckBox>("purgeAutomatique"));
    ASSERT_TRUE(attendreChargement([&] { cliquer(trouver<QPushButton>("actualiser")); }));
    EXPECT_EQ(trouver<QLineEdit>("jours")->text(), "90");
    EXPECT_FALSE(trouver<QCheckBox>("purgeAutomatique")->isChecked());

    // A user's sessions only.
    utilisateur->setCurrentIndex(1); // Daderez
    // setCurrentIndex() does not emit activated, so the signal is sent by hand, inside the wait
    // for the load it starts.
    ASSERT_TRUE(attendreChargement([&] { Q_EMIT utilisateur->activated(1); }));
    EXPECT_EQ(titres(), QStringList{"Daderez"});
    EXPECT_EQ(utilisateur->currentText(), "Daderez");
    utilisateur->setCurrentIndex(0);
    ASSERT_TRUE(attendreChargement([&] { Q_EMIT utilisateur->activated(0); }));
    EXPECT_EQ(titres().size(), 3);

    // The export holds the loaded sessions, without the "en cours" wording.
    const TableauExport t = exporterJournalSession(ecran_->etat().sessions);
    EXPECT_EQ(t.titre, "Journal session");
    ASSERT_EQ(t.lignes.size(), 3);
    // The first exported line is the open session: its end is an empty cell rather than "en
    // cours", and its duration remains a dash.
    EXPECT_EQ(t.lignes.first().value(2).toString(), "");
    EXPECT_EQ(t.lignes.first().value(3).toString(), "—");
}

// The steps build on each other: the purge uses the 365 days saved before it, and the emptying
// finds the two sessions the purge has left.
TEST_F(EcranJournalSessionTest, EnregistrerRefusPuisPurgeEtVidageConfirmes)
{
    connecter({QStringLiteral("audit.view")});
    ouvrir();
    ASSERT_TRUE(attendreChargement());

    // 0 lies just below the accepted range of 1 to 3650. The refused save still ends with a load,
    // so the wait holds.
    trouver<QLineEdit>("jours")->setText(QStringLiteral("0"));
    ASSERT_TRUE(attendreChargement([&] { cliquer(trouver<QPushButton>("enregistrer")); }));
    const auto refus = attendreToast(QStringLiteral("Le nombre de jours doit être un entier compris entre 1 et 3650."));
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->type, TypeToast::erreur);

    trouver<QLineEdit>("jours")->setText(QStringLiteral("365"));
    // A click toggles the box, so it is sent only when the box is off; either way it ends up
    // ticked.
    if (!trouver<QCheckBox>("purgeAutomatique")->isChecked())
        cliquer(trouver<QCheckBox>("purgeAutomatique"));
    ASSERT_TRUE(attendreChargement([&] { cliquer(trouver<QPushButton>("enregistrer")); }));
    EXPECT_TRUE(attendreToast(QStringLiteral("Réglages du journal session enregistrés.")));
    EXPECT_TRUE(trouver<QCheckBox>("purgeAutomatique")->isChecked());
    // Reads the stored value itself, since the field would show 365 even if nothing had been
    // saved.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT purge_apres_jours AS j FROM session_journal_settings ORDER BY id LIMIT 1"))
                  .value(0).texte(u"j"),
              "365");

    // "Purger maintenant": plain confirmation; the 400-day-old session goes.
    cliquer(trouver<QPushButton>("purger"));
    QWidget* confirmation = attendreConfirmation();
    ASSERT_NE(confirmation, nullptr);
    // This property tells a plain confirmation from a destructive one; the purge must use the
    // plain kind and the emptying the other.
    EXPECT_FALSE(confirmation->property("destructif").toBool());
    ASSERT_TRUE(attendreChargement([&] { cliquer(confirmation->findChild<QPushButton*>(QStringLiteral("confirmer"))); }));
    // The count of 1 also shows that saving the settings with the automatic purge on had not yet
    // removed the old session.
    EXPECT_TRUE(attendreToast(QStringLiteral("Purge effectuée : 1 entrée(s) de plus de 365 jour(s) supprimée(s).")));
    EXPECT_EQ(ecran_->etat().sessions.size(), 2);

    // "Vider le journal": destructive confirmation, then the empty list.
    cliquer(trouver<QPushButton>("vider"));
    confirmation = attendreConfirmation();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->property("destructif").toBool());
    ASSERT_TRUE(attendreChargement([&] { cliquer(confirmation->findChild<QPushButton*>(QStringLiteral("confirmer"))); }));
    // The two entries are Daderez's session and Tarvel's open one: emptying the journal removes a
    // session still in progress too.
    EXPECT_TRUE(attendreToast(QStringLiteral("Journal vidé : 2 entrée(s) supprimée(s).")));
    // isVisible() is true only when the parents are shown as well, which the show() in ouvrir()
    // makes possible.
    EXPECT_TRUE(trouver<QLabel>("vide")->isVisible());
    EXPECT_EQ(trouver<QLabel>("vide")->text(), "Aucune session enregistrée.");
    // The empty message must not take the place of the settings, which stay usable without a
    // session in the list.
    EXPECT_TRUE(trouver<QPushButton>("enregistrer")->isVisible());
}

} // namespace
