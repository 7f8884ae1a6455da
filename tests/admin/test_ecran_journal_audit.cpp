/*
 * Checks the audit journal screen on three known entries: what a refused account sees, how rows,
 * drop-downs and details are worded, and which controls reload. Two kinds of narrowing are kept
 * apart: the smart filter works on the rows already loaded, while the drop-downs and the date go
 * through a new load. Loads end later than the call that starts them, so the tests wait on the
 * state of the list before reading it. SetUp empties the journal and the users first, which lets
 * the tests expect exact counts.
 */
#include "admin/ecrans/bouton_filtre_date.h"
#include "admin/ecrans/ecran_journal_audit.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/liste_standard.h"
#include "outils_ecrans_test.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

using namespace ecrans_test;

namespace {

// Log in first, then call ouvrir(), then wait: the helpers below use ecran_, which is null before
// ouvrir().
class EcranJournalAuditTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        GestionnaireToast::instance().toutFermer();
        base().executer(QStringLiteral("DELETE FROM audit_logs"));
        base().executer(QStringLiteral("DELETE FROM users"));
        // The ids are fixed because the journal entries below name their users as 7 and 8.
        base().executer(QStringLiteral("INSERT INTO users (id, name, username, statut, created_at) VALUES "
                                       "(7, 'Tarvel', 'tarvel', 'ac', NOW()), (8, 'Daderez', 'daderez', 'ac', NOW())"));
        // Columns: module, action, subject type, subject id, user id, data before, data after,
        // reason. An empty string marks a value to be stored as NULL.
        const char* lignes[][8] = {
            {"resto", "annulation", "App\\Models\\Vente", "41", "7", R"({"statut":"valide","montant":1500})",
             R"({"statut":"annule"})", "Erreur de table"},
            {"budgets", "validation", "App\\Models\\Budget", "12", "8", "", R"({"etat":"approuve"})", ""},
            {"backups", "restauration", "", "", "7", R"({"fichier":"backup_2025-01-01_00-00-00.sql"})",
             R"({"succes":true,"sauvegarde_securite":"backup_x.sql","erreur":null})", "Restauration de la base"},
        };
        // Each entry gets its own day: resto 2025-03-01, budgets 2025-03-02, backups 2025-03-03.
        // Sorting and the date filter rely on these distinct days.
        int jour = 1;
        for (const auto& l : lignes) {
            // NULLIF turns the empty strings of the table into NULL for type, id, data before and
            // reason; the other values are bound as they are.
            base().executer(QStringLiteral("INSERT INTO audit_logs (module, action, auditable_type, auditable_id, user_id, donnees_avant, "
                                           "donnees_apres, motif, created_at) VALUES (:m, :a, NULLIF(:t, ''), NULLIF(:i, ''), :u, "
                                           "NULLIF(:av, ''), :ap, NULLIF(:mo, ''), :d)"),
                            {{"m", l[0]}, {"a", l[1]}, {"t", QString::fromUtf8(l[2])}, {"i", l[3]}, {"u", l[4]},
                             {"av", QString::fromUtf8(l[5])}, {"ap", QString::fromUtf8(l[6])}, {"mo", QString::fromUtf8(l[7])},
                             {"d", QStringLiteral("2025-03-%1 10:00:00").arg(jour++, 2, 10, QLatin1Char('0'))}});
        }
    }
    void TearDown() override
    {
        // The screen goes before the logout, while the session it was opened under still exists.
        ecran_.reset();
        deconnecter();
    }
    EcranJournalAudit& ouvrir()
    {
        ecran_ = std::make_unique<EcranJournalAudit>(base());
        ecran_->resize(1280, 640);
        ecran_->show();
        return *ecran_;
    }
    // The count alone could match the old rows during a reload, so the list must also have
    // finished loading. The condition is tested at once: after a change of filter, expect a count
    // different from the previous one, as the tests do with 3, 1, 3, 2.
    bool attendreLignes(qsizetype n)
    {
        return QTest::qWaitFor([&] { return !ecran_->liste()->chargementEnCours() && ecran_->liste()->lignes().size() == n; }, 15000);
    }
    // Reads the rows left by the smart filter, whereas lignes() keeps the loaded ones. Cell 1
    // holds the module code.
    QStringList modulesAffiches() const
    {
        QStringList m;
        for (const LigneListe& l : ecran_->liste()->lignesAffichees())
            m << l.cellules.value(1);
        return m;
    }
    template <class T = QWidget> T* trouver(const char* nom) { return ecran_->findChild<T*>(QLatin1String(nom)); }

    std::unique_ptr<EcranJournalAudit> ecran_;
};

TEST_F(EcranJournalAuditTest, SansDroitLaLectureEstRefusee)
{
    connecter({QStringLiteral("users.view")});
    ouvrir();
    // Waits on the message because the row count is zero both before and after a refused load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ecran_->liste()->messageAffiche().isEmpty(); }, 15000));
    EXPECT_EQ(ecran_->liste()->messageAffiche(), "Lecture impossible : Vous n'avez pas le droit d'effectuer cette action.");
    EXPECT_TRUE(ecran_->liste()->lignes().isEmpty());
}

TEST_F(EcranJournalAuditTest, EntreesFiltreEtDetail)
{
    connecter({QStringLiteral("audit.view")});
    ouvrir();
    ASSERT_TRUE(attendreLignes(3));
    EXPECT_EQ(modulesAffiches(), (QStringList{"backups", "budgets", "resto"})); // newest first
    // The newest entry comes first, so the last row is the resto entry of 1 March.
    const LigneListe premiere = ecran_->liste()->lignes().last();
    // The subject joins the last part of the type and the id: "App\Models\Vente" and 41 give
    // "Vente #41". The JSON pairs become "key : value", joined by " ; ".
    EXPECT_EQ(premiere.cellules, (QStringList{"01/03/2025 10:00", "resto", "Annulation", "Vente #41", "Tarvel", "Erreur de table",
                                              "statut : valide ; montant : 1500", "statut : annule"}));
    // The choices of the drop-downs come with the load.
    auto* module = trouver<QComboBox>("module");
    // Three modules and the leading "Tous".
    ASSERT_EQ(module->count(), 4);
    EXPECT_EQ(module->itemText(0), "Tous");
    EXPECT_EQ(module->itemText(1), "Sauvegardes"); // the module codes through their labels
    auto* utilisateur = trouver<QComboBox>("utilisateur");
    ASSERT_EQ(utilisateur->count(), 3);
    // Daderez has the higher id, 8, yet comes before Tarvel: the list does not follow the ids.
    EXPECT_EQ(utilisateur->itemText(1), "Daderez");
    capturer(ecran_.get(), QStringLiteral("ecran_journal_audit"));

    // The smart filter narrows the loaded rows; a column term looks at its cell only.
    BarreFiltre* filtre = ecran_->liste()->barreFiltre();
    QTest::keyClicks(filtre->champ(), QStringLiteral("module:resto"));
    EXPECT_EQ(modulesAffiches(), QStringList{"resto"});
    EXPECT_EQ(filtre->texteCompteur(), "1 / 3");
    // The word occurs in the data after of the budgets entry. Without a column name the filter
    // finds it there; with "module:" it looks at "budgets" and finds nothing.
    filtre->definirTexte(QStringLiteral("approuve"));
    EXPECT_EQ(modulesAffiches(), QStringList{"budgets"});
    filtre->definirTexte(QStringLiteral("module:approuve"));
    EXPECT_TRUE(modulesAffiches().isEmpty());
    // The export takes the rows left by the filter.
    filtre->definirTexte(QStringLiteral("tarvel"));
    const TableauExport t = ecran_->liste()->tableauExport();
    EXPECT_EQ(t.titre, "Journal d'audit");
    EXPECT_EQ(t.entetes, (QStringList{"Date", "Module", "Action", "Sujet", "Utilisateur", "Motif", "Avant", "Après"}));
    // Tarvel made the resto and backups entries, hence two exported rows out of three.
    EXPECT_EQ(t.lignes.size(), 2);
    // Shows the three rows again before the detail buttons are picked by index.
    filtre->definirTexte(QString());

    // The detail of an entry.
    auto* detail = ecran_->liste()->findChildren<QToolButton*>(QStringLiteral("detail")).value(2);
    // Index 2 is the oldest entry, resto. value() gives null when there are fewer buttons, hence
    // the check before the click.
    ASSERT_NE(detail, nullptr);
    cliquer(detail);
    auto* dialogue = attendreDialogue<DialogueAlerte>(QStringLiteral("dialogueDetailAudit"));
    ASSERT_NE(dialogue, nullptr);
    // The title uses the module label, "Restaurant", where the row shows the code, "resto".
    EXPECT_EQ(dialogue->titre()->text(), "Restaurant — Annulation");
    EXPECT_EQ(dialogue->findChild<QLabel*>(QStringLiteral("entete"))->text(), "01/03/2025 10:00  •  Tarvel  •  Vente #41");
    EXPECT_EQ(dialogue->findChild<QLabel*>(QStringLiteral("motif"))->text(), "Motif : Erreur de table");
    // The same pairs as in the row, but one per line.
    EXPECT_EQ(dialogue->findChild<QLabel*>(QStringLiteral("avant"))->text(), "statut : valide\nmontant : 1500");
    capturer(dialogue, QStringLiteral("dialogue_detail_audit"));
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("fermer")));

    auto* detailBudget = ecran_->liste()->findChildren<QToolButton*>(QStringLiteral("detail")).value(1);
    cliquer(detailBudget);
    dialogue = attendreDialogue<DialogueAlerte>(QStringLiteral("dialogueDetailAudit"));
    ASSERT_NE(dialogue, nullptr);
    // The budgets entry has NULL as data before and as reason. The first shows as a dash, while
    // the label of the second is not created at all.
    EXPECT_EQ(dialogue->findChild<QLabel*>(QStringLiteral("avant"))->text(), "—");
    EXPECT_EQ(dialogue->findChild<QLabel*>(QStringLiteral("motif")), nullptr);
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("fermer")));
}

TEST_F(EcranJournalAuditTest, ListesDeroulantesEtDatesRechargent)
{
    connecter({QStringLiteral("audit.view")});
    ouvrir();
    ASSERT_TRUE(attendreLignes(3));
    auto* module = trouver<QComboBox>("module");
    module->setCurrentIndex(3);
    // QComboBox emits activated on a user's choice, not on setCurrentIndex(), so the signal is
    // sent by hand to stand for that choice.
    Q_EMIT module->activated(3);
    ASSERT_TRUE(attendreLignes(1));
    EXPECT_EQ(modulesAffiches(), QStringList{"resto"});
    // The state keeps the module code, not the label shown in the list.
    EXPECT_EQ(ecran_->etat().module, "resto");
    // The lists keep every module and the choice made.
    EXPECT_EQ(module->count(), 4);
    EXPECT_EQ(module->currentText(), "Restaurant");
    // Back to "Tous", so that the user's choice is then tested alone.
    module->setCurrentIndex(0);
    Q_EMIT module->activated(0);
    ASSERT_TRUE(attendreLignes(3));

    auto* utilisateur = trouver<QComboBox>("utilisateur");
    utilisateur->setCurrentIndex(1); // Daderez
    Q_EMIT utilisateur->activated(1);
    ASSERT_TRUE(attendreLignes(1));
    EXPECT_EQ(modulesAffiches(), QStringList{"budgets"});
    utilisateur->setCurrentIndex(0);
    Q_EMIT utilisateur->activated(0);
    ASSERT_TRUE(attendreLignes(3));

    // "Du" through the date picker, then cleared by a long press.
    auto* du = trouver<BoutonFiltreDate>("du");
    // Gives the button a day beforehand, so that "choisir" can confirm the dialog without a click
    // on the calendar.
    du->definirValeur(QStringLiteral("2025-03-02"));
    DialogueAlerte* choix = du->choisirDate();
    ASSERT_NE(choix, nullptr);
    cliquer(choix->findChild<QPushButton*>(QStringLiteral("choisir")));
    // The chosen day is included: the entries of 2 and 3 March stay, that of 1 March goes.
    ASSERT_TRUE(attendreLignes(2));
    EXPECT_EQ(du->text(), "Du 02/03/2025"); // the chosen day as the interface writes dates
    QTest::mousePress(du, Qt::LeftButton);
    // Press and release are sent apart because a plain click would release at once. qWait() keeps
    // the event loop running, so the long-press delay can elapse; 150 ms are added as a margin.
    QTest::qWait(BoutonFiltreDate::delaiAppuiLongMs + 150);
    QTest::mouseRelease(du, Qt::LeftButton);
    EXPECT_EQ(du->text(), "Du");
    ASSERT_TRUE(attendreLignes(3));
    // The release that ends a long press must not count as a click and open the date dialog as
    // well.
    EXPECT_EQ(dialogueOuvert(QStringLiteral("dialogueDate")), nullptr);
}

TEST_F(EcranJournalAuditTest, JournalVide)
{
    base().executer(QStringLiteral("DELETE FROM audit_logs"));
    connecter({QStringLiteral("audit.view")});
    ouvrir();
    // With the right held but no entry, the list must still say something; the wording is not
    // checked here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ecran_->liste()->messageAffiche().isEmpty(); }, 15000));
    EXPECT_TRUE(ecran_->liste()->lignes().isEmpty());
}

} // namespace
