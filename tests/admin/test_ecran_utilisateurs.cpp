/*
 * Exercises the user list: loading by page, buttons that follow the rights, and the dialogs that
 * create, edit, reset or delete an account. The fixture builds on two signals of the page: one
 * hands over each opened dialog, the other marks the end of a load, including a refused one. A
 * wait must be listening before the action that triggers the load, so clicks that cause one are
 * passed to the wait as a function. Tests reach a row's buttons by the account's identifier,
 * through the order of the displayed rows.
 */
#include "admin/ecrans/dialogue_mot_de_passe_temporaire.h"
#include "admin/ecrans/dialogue_utilisateur.h"
#include "admin/ecrans/ecran_utilisateurs.h"
#include "base_administration_test.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/liste_standard.h"
#include "outils_ecrans_test.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <memory>

using namespace ecrans_test;

namespace {

// Together these enable the actions on accounts; with "users.view" alone the list loads and the
// action buttons stay disabled.
const QStringList tousLesDroits = {QStringLiteral("users.view"), QStringLiteral("users.create"), QStringLiteral("users.edit"),
                                   QStringLiteral("users.reinitiliser_mdp"), QStringLiteral("users.delete")};

// Keeps the page and the last dialog it announced, which the tests then drive like a user.
class EcranUtilisateursTest : public BaseAdministrationTest {
protected:
    void SetUp() override
    {
        BaseAdministrationTest::SetUp();
        appliquerStyle();
        GestionnaireToast::instance().toutFermer();
    }
    void TearDown() override
    {
        // The page uses base(), so it is destroyed before the parent closes down.
        ecran_.reset();
        BaseAdministrationTest::TearDown();
    }
    EcranUtilisateurs& ouvrir()
    {
        ecran_ = std::make_unique<EcranUtilisateurs>(base(), nullptr, 4);
        // Connected before the page is shown, so no opening is missed. Each new dialog replaces
        // the previous one in dialogue_.
        QObject::connect(ecran_.get(), &EcranUtilisateurs::dialogueOuvert, [this](DialogueAlerte* d) { dialogue_ = d; });
        ecran_->resize(1300, 640);
        ecran_->show();
        return *ecran_;
    }
    // Runs `action` with the listener already in place, so that even a very fast load is seen.
    // Without an action it waits for the load under way, as right after ouvrir(). False after 15
    // s.
    bool attendreChargement(const std::function<void()>& action = {})
    {
        bool fini = false;
        auto c = QObject::connect(ecran_.get(), &EcranUtilisateurs::charge, [&] { fini = true; });
        if (action)
            action();
        const bool ok = QTest::qWaitFor([&] { return fini; }, 15000);
        // Required: the lambda refers to the local `fini`, which no longer exists once this method
        // returns, while the page goes on emitting the signal.
        QObject::disconnect(c);
        return ok;
    }
    template <class T = QWidget> T* trouver(const char* nom) { return ecran_->findChild<T*>(QLatin1String(nom)); }
    QStringList identifiants() const
    {
        QStringList r;
        // Cell 2 is the identifier, third after the name and first name, as in the export headers
        // checked at the end.
        for (const LigneListe& l : ecran_->liste()->lignesAffichees())
            r << l.cellules.value(2);
        return r;
    }
    // The action button `nom` of the row of `identifiant`.
    QAbstractButton* bouton(const QString& identifiant, const char* nom) const
    {
        // Relies on one button of this name per row, found in row order. An unknown identifier
        // gives −1, for which value() returns null.
        const int i = int(identifiants().indexOf(identifiant));
        return ecran_->liste()->findChildren<QAbstractButton*>(QLatin1String(nom)).value(i);
    }
    template <class T> T* attendreFormulaire()
    {
        // Polls because the page may open the dialog only after some background work. The result
        // is null if no dialog of type T has come by the time limit, so callers check it before
        // use.
        EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<T*>(dialogue_.data()) != nullptr; }, 10000));
        return qobject_cast<T*>(dialogue_.data());
    }

    std::unique_ptr<EcranUtilisateurs> ecran_;
    // Guarded because dialogs can be destroyed when closed: the pointer then becomes null instead
    // of dangling.
    QPointer<DialogueAlerte> dialogue_;
};

TEST_F(EcranUtilisateursTest, SansDroitLaListeEstRefusee)
{
    connecterAvec({QStringLiteral("groups.view")});
    ouvrir();
    // A refused read ends with the same signal as a successful one, so the usual wait works here
    // too.
    ASSERT_TRUE(attendreChargement());
    EXPECT_EQ(ecran_->liste()->messageAffiche(), "Lecture impossible : Vous n'avez pas le droit d'effectuer cette action.");
    EXPECT_FALSE(trouver<QPushButton>("nouveau")->isEnabled());
}

TEST_F(EcranUtilisateursTest, LectureSeuleBoutonsInactifs)
{
    connecterAvec({QStringLiteral("users.view")});
    compte(QStringLiteral("tarvel"));
    ouvrir();
    ASSERT_TRUE(attendreChargement());
    // Another account is listed beside the one created here, hence the total of 2 below.
    EXPECT_EQ(identifiants(), (QStringList{"tarvel", "gestionnaire"}));
    EXPECT_FALSE(trouver<QPushButton>("nouveau")->isEnabled());
    for (const char* nom : {"modifier", "reinitialiser", "supprimer"})
        EXPECT_FALSE(bouton(QStringLiteral("tarvel"), nom)->isEnabled()) << nom;
    EXPECT_EQ(trouver<QLabel>("pagination")->text(), "2 utilisateur(s) — page 1 / 1");
    // With a single page there is nowhere to go in either direction.
    EXPECT_FALSE(trouver<QToolButton>("precedente")->isEnabled());
    EXPECT_FALSE(trouver<QToolButton>("suivante")->isEnabled());
}

// On a fresh database the system group is the only one: it is not chosen
// beforehand, and choosing it asks first, saying what it grants.
TEST_F(EcranUtilisateursTest, GroupeSystemeJamaisPreselectionne)
{
    connecterAvec(tousLesDroits, QStringLiteral("SYSTEME"));
    ouvrir();
    ASSERT_TRUE(attendreChargement());
    cliquer(trouver<QPushButton>("nouveau"));
    auto* formulaire = attendreFormulaire<DialogueUtilisateur>();
    ASSERT_NE(formulaire, nullptr);
    auto* groupes = formulaire->findChild<QComboBox*>(QStringLiteral("groupe"));
    // Entry 0 stands for "no group chosen" and entry 1 is the system group.
    ASSERT_EQ(groupes->count(), 2);
    EXPECT_FALSE(formulaire->groupeChoisi());
    const auto choisirSysteme = [&] {
        groupes->setCurrentIndex(1);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself.
        Q_EMIT groupes->activated(1);
        return attendreConfirmation();
    };
    QWidget* question = choisirSysteme();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(textesVisibles(question).join(u' ').contains(QStringLiteral("tous les droits")));
    cliquer(question->findChild<QPushButton*>(QStringLiteral("annuler")));
    QTest::qWait(50);
    // Cancelling takes the choice back, although the combo box had already moved to entry 1.
    EXPECT_FALSE(formulaire->groupeChoisi());
    question = choisirSysteme();
    ASSERT_NE(question, nullptr);
    cliquer(question->findChild<QPushButton*>(QStringLiteral("confirmer")));
    // The choice counts only once the confirmation has been handled, which may take a turn of the
    // event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return formulaire->groupeChoisi().has_value(); }, 2000));
    formulaire->reject();
}

// The account "kyao" goes through its whole life here, so each part needs the one before it to
// have succeeded.
TEST_F(EcranUtilisateursTest, CreationModificationReinitialisationSuppression)
{
    connecterAvec(tousLesDroits);
    // Created before the form opens, so that the form's list of groups contains it.
    const qint64 caisse = groupe(QStringLiteral("Caissiers"));
    ouvrir();
    ASSERT_TRUE(attendreChargement());

    // Creation through the form: it opens with the focus in its first field
    // and no group chosen; without a group it is refused at that field.
    cliquer(trouver<QPushButton>("nouveau"));
    auto* formulaire = attendreFormulaire<DialogueUtilisateur>();
    ASSERT_NE(formulaire, nullptr);
    EXPECT_TRUE(formulaire->estCreation());
    // Focus is given while the event loop runs, after the form is shown, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return formulaire->focusWidget() == formulaire->findChild<QLineEdit*>(QStringLiteral("nom")); }, 2000));
    EXPECT_FALSE(formulaire->groupeChoisi());
    auto* enregistrer = formulaire->findChild<QPushButton*>(QStringLiteral("enregistrer"));
    EXPECT_TRUE(enregistrer->isEnabled());
    // The surrounding spaces are deliberate: the saved name is compared with "Yao" further down.
    QTest::keyClicks(formulaire->findChild<QLineEdit*>(QStringLiteral("nom")), QStringLiteral(" Yao "));
    QTest::keyClicks(formulaire->findChild<QLineEdit*>(QStringLiteral("prenom")), QStringLiteral("Koffi"));
    QTest::keyClicks(formulaire->findChild<QLineEdit*>(QStringLiteral("identifiant")), QStringLiteral("kyao"));
    QTest::keyClicks(formulaire->findChild<QLineEdit*>(QStringLiteral("email")), QStringLiteral("kyao@exemple.ci"));
    auto* secret = formulaire->findChild<QLineEdit*>(QStringLiteral("motDePasse"));
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    QTest::keyClicks(secret, QStringLiteral("abcd"));
    auto* groupes = formulaire->findChild<QComboBox*>(QStringLiteral("groupe"));
    // The button is enabled even with an incomplete form. This refusal is readable as soon as the
    // click returns, and what was typed stays in the fields.
    cliquer(enregistrer);
    EXPECT_EQ(formulaire->refusAffiche(), QStringLiteral("« Groupe » est obligatoire."));
    EXPECT_EQ(formulaire->focusWidget(), groupes);
    EXPECT_EQ(formulaire->findChild<QLineEdit*>(QStringLiteral("identifiant"))->text(), QStringLiteral("kyao"));
    // The group is found by its id, kept as the entry's data, and not by its label.
    groupes->setCurrentIndex(groupes->findData(caisse));
    Q_EMIT groupes->activated(groupes->currentIndex());
    capturer(formulaire, QStringLiteral("dialogue_utilisateur"));
    // The click is the action of the wait, because saving closes the form and reloads the list.
    ASSERT_TRUE(attendreChargement([&] { cliquer(enregistrer); }));
    EXPECT_TRUE(attendreToast(QStringLiteral("Utilisateur ajouté avec succès.")));
    EXPECT_EQ(identifiants().first(), "kyao");
    EXPECT_EQ(ecran_->lignes().first().name, "Yao");
    capturer(ecran_.get(), QStringLiteral("ecran_utilisateurs"));

    // A refusal of the service keeps the form open, the message at its field.
    cliquer(bouton(QStringLiteral("kyao"), "modifier"));
    formulaire = attendreFormulaire<DialogueUtilisateur>();
    ASSERT_NE(formulaire, nullptr);
    EXPECT_FALSE(formulaire->estCreation());
    // Editing offers no password field: a password is changed through the separate reset.
    EXPECT_EQ(formulaire->findChild<QLineEdit*>(QStringLiteral("motDePasse")), nullptr);
    EXPECT_EQ(formulaire->groupeChoisi(), caisse);
    formulaire->findChild<QLineEdit*>(QStringLiteral("email"))->setText(QStringLiteral("pas-un-mail"));
    cliquer(formulaire->findChild<QPushButton*>(QStringLiteral("enregistrer")));
    // This refusal comes back later than the one for the missing group, so both signs are awaited:
    // a message is shown and the save has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !formulaire->refusAffiche().isEmpty() && !formulaire->enregistrementEnCours(); }, 10000));
    EXPECT_EQ(formulaire->refusAffiche(), QStringLiteral("L'adresse e-mail n'est pas valide."));
    EXPECT_EQ(formulaire->focusWidget(), formulaire->findChild<QLineEdit*>(QStringLiteral("email")));
    EXPECT_EQ(formulaire->findChild<QLineEdit*>(QStringLiteral("email"))->text(), QStringLiteral("pas-un-mail"));
    formulaire->reject();

    // The temporary password: shown once, copied, then gone.
    GestionnaireToast::instance().toutFermer();
    cliquer(bouton(QStringLiteral("kyao"), "reinitialiser"));
    auto* mdp = attendreFormulaire<DialogueMotDePasseTemporaire>();
    ASSERT_NE(mdp, nullptr);
    // Copied now, because the label disappears with the dialog while the text is still needed for
    // the searches below.
    const QString temporaire = mdp->findChild<QLabel*>(QStringLiteral("motDePasse"))->text();
    EXPECT_EQ(temporaire.size(), ServiceUtilisateurs::longueurMotDePasseTemporaire);
    EXPECT_EQ(mdp->findChild<QLabel*>(QStringLiteral("pour"))->text(), "Mot de passe temporaire de Koffi Yao :");
    // The new account is first in the list, so this reads its row. The stored value already
    // matches the password shown: the reset is written before the user sees it.
    EXPECT_TRUE(verifierMotDePasse(temporaire, colonne("users", ecran_->lignes().first().id, "password")));
    capturer(mdp, QStringLiteral("dialogue_mot_de_passe"));
    cliquer(mdp->findChild<QPushButton*>(QStringLiteral("copier")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), temporaire);
    EXPECT_TRUE(mdp->isVisible());
    // Turns null only when the dialog is destroyed. Hiding it would not be enough, since its label
    // would still hold the password.
    QPointer<QWidget> garde(mdp);
    cliquer(mdp->findChild<QPushButton*>(QStringLiteral("fermer")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return garde.isNull(); }, 5000));
    for (const QString& t : textesVisibles(ecran_.get()) + textesToasts())
        EXPECT_FALSE(t.contains(temporaire)) << t.toStdString();
    // Also searches the other windows, in case a dialog still shows the password.
    for (QWidget* w : QApplication::topLevelWidgets())
        for (const QString& t : textesVisibles(w))
            EXPECT_FALSE(t.contains(temporaire)) << t.toStdString();

    // Deletion: the button's confirmation, then the question.
    cliquer(bouton(QStringLiteral("kyao"), "supprimer"));
    QWidget* confirmation = attendreConfirmation();
    ASSERT_NE(confirmation, nullptr);
    cliquer(confirmation->findChild<QPushButton*>(QStringLiteral("confirmer")));
    auto* question = attendreDialogue<DialogueAlerte>(QStringLiteral("dialogueSuppression"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->findChild<QLabel*>(QStringLiteral("question"))->text(), "Supprimer « Koffi Yao » ?");
    // The reload is tied to "oui": the first confirmation only leads to this second question.
    ASSERT_TRUE(attendreChargement([&] { cliquer(question->findChild<QPushButton*>(QStringLiteral("oui"))); }));
    EXPECT_TRUE(attendreToast(QStringLiteral("Utilisateur supprimé.")));
    EXPECT_FALSE(identifiants().contains(QStringLiteral("kyao")));
}

TEST_F(EcranUtilisateursTest, RechercheDiffereeEtPages)
{
    connecterAvec({QStringLiteral("users.view")});
    // Two digits, so that "vendeur1" matches only 10 to 19; without the leading zero it would
    // match "vendeur1" as well. Multiples of 4 are inactive: 12 and 16 within that range.
    for (int i = 0; i < 40; ++i)
        compte(QStringLiteral("vendeur%1").arg(i, 2, 10, QLatin1Char('0')), QVariant(), QVariant(), i % 4 ? "ac" : "in");
    ouvrir();
    ASSERT_TRUE(attendreChargement());
    // The 40 accounts created here plus the one already present.
    EXPECT_EQ(ecran_->total(), 41);
    EXPECT_EQ(trouver<QLabel>("pagination")->text(), "41 utilisateur(s) — page 1 / 3");
    ASSERT_TRUE(attendreChargement([&] { cliquer(trouver<QToolButton>("suivante")); }));
    ASSERT_TRUE(attendreChargement([&] { cliquer(trouver<QToolButton>("suivante")); }));
    // Pages are numbered from 0 in code and from 1 in the label. 41 rows fill two pages of 20 and
    // leave one row on the third.
    EXPECT_EQ(ecran_->page(), 2);
    EXPECT_EQ(ecran_->lignes().size(), 1);
    EXPECT_FALSE(trouver<QToolButton>("suivante")->isEnabled());
    EXPECT_TRUE(trouver<QToolButton>("precedente")->isEnabled());

    // Keystrokes closer than 300 ms give one load, on page 0.
    const int avant = ecran_->nombreChargements();
    // Eight keys 20 ms apart, each well within the delay. The search starts from page 2 and has to
    // return to page 0, as its 10 results fit on one page.
    ASSERT_TRUE(attendreChargement([&] { QTest::keyClicks(trouver<QLineEdit>("recherche"), QStringLiteral("vendeur1"), Qt::NoModifier, 20); }));
    EXPECT_EQ(ecran_->nombreChargements(), avant + 1);
    EXPECT_EQ(ecran_->page(), 0);
    EXPECT_EQ(ecran_->total(), 10);

    // The filter works on the loaded page only; the export keeps every loaded row.
    ecran_->liste()->barreFiltre()->definirTexte(QStringLiteral("-inactif"));
    // The leading minus excludes matching rows: of the 10 loaded, the inactive 12 and 16 go and 8
    // remain. No wait is needed, as nothing is read again.
    EXPECT_EQ(ecran_->liste()->lignesAffichees().size(), 8);
    EXPECT_EQ(ecran_->tableauExport().lignes.size(), 10);
    EXPECT_EQ(ecran_->tableauExport().entetes,
              (QStringList{"Nom", "Prénom", "Identifiant", "Email", "Téléphone", "Profil", "Groupe", "Statut"}));
    // The label keeps counting what the search found, 10, and not the 8 rows left by the filter.
    EXPECT_EQ(trouver<QLabel>("pagination")->text(), "10 utilisateur(s) — page 1 / 1");
}

} // namespace
