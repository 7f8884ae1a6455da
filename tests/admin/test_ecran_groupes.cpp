/*
 * Drives the groups screen through its own buttons and fields against the test database, then
 * reads the result back from tiles, toasts and the loaded rows. The fixture logs an account in,
 * opens the screen and waits for its charge signal, because loading ends some time after the
 * screen is shown. Dialogs reach the tests through a signal too: the screen announces one, the
 * fixture keeps a guarded pointer to it, and the test polls that pointer. One plain test checks
 * the subtitle text without a screen or a database.
 */
#include "admin/ecrans/dialogue_groupe.h"
#include "admin/ecrans/ecran_groupes.h"
#include "base_administration_test.h"
#include "outils_ecrans_test.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <memory>

using namespace ecrans_test;

namespace {

// ecran_ is null until ouvrir() runs, so the helpers that search the screen or wait for its load
// must come after it. The login comes before ouvrir(), since the rights of the account decide what
// the load returns.
class EcranGroupesTest : public BaseAdministrationTest {
protected:
    void SetUp() override
    {
        BaseAdministrationTest::SetUp();
        appliquerStyle();
        // The toast manager is shared by the whole process; a toast left by an earlier test could
        // otherwise satisfy attendreToast() here.
        GestionnaireToast::instance().toutFermer();
    }
    void TearDown() override
    {
        // The screen was built on base(), so it is destroyed before the base class cleans up.
        ecran_.reset();
        BaseAdministrationTest::TearDown();
    }
    EcranGroupes& ouvrir()
    {
        ecran_ = std::make_unique<EcranGroupes>(base());
        // Remembers the latest dialog the screen announced. The connection ends with the screen,
        // which TearDown destroys while the fixture still exists.
        QObject::connect(ecran_.get(), &EcranGroupes::dialogueOuvert, [this](DialogueAlerte* d) { dialogue_ = d; });
        ecran_->resize(1000, 600);
        ecran_->show();
        return *ecran_;
    }
    // Connects before running the action, so a load that ends inside the action is still seen.
    // Without an action it waits for the load started by ouvrir(). Returns false after 15 seconds
    // without the signal.
    bool attendreChargement(const std::function<void()>& action = {})
    {
        bool fini = false;
        auto c = QObject::connect(ecran_.get(), &EcranGroupes::charge, [&] { fini = true; });
        if (action)
            action();
        const bool ok = QTest::qWaitFor([&] { return fini; }, 15000);
        // The lambda refers to the local variable fini, so it must not outlive this call.
        QObject::disconnect(c);
        return ok;
    }
    // Finds a tile by its displayed title and returns null when no tile bears that name.
    QWidget* tuile(const QString& nom) const
    {
        for (QWidget* t : ecran_->findChildren<QWidget*>(QStringLiteral("groupe")))
            if (t->findChild<QLabel*>(QStringLiteral("titre"))->text() == nom)
                return t;
        return nullptr;
    }
    // A timeout marks the test as failed but does not stop it: the result is then null, which is
    // why callers check it with ASSERT_NE. A dialog of another type does not end the wait.
    DialogueGroupe* attendreEditeur()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DialogueGroupe*>(dialogue_.data()) != nullptr; }, 10000));
        return qobject_cast<DialogueGroupe*>(dialogue_.data());
    }
    // Returns null while the line of the right has not been built, which is how the tests tell a
    // collapsed section from an opened one.
    QCheckBox* coche(DialogueGroupe* d, const QString& cle) const
    {
        QWidget* ligne = d->findChild<QWidget*>(QStringLiteral("droit_") + cle);
        return ligne ? ligne->findChild<QCheckBox*>(QStringLiteral("coche")) : nullptr;
    }

    std::unique_ptr<EcranGroupes> ecran_;
    // Turns null by itself when the dialog is destroyed, so a closed editor leaves no dangling
    // pointer.
    QPointer<DialogueAlerte> dialogue_;
};

// Three keys and nb = 2 give "3 droit(s)  •  2 utilisateur(s)". A description goes in front with
// its own separator; without one, neither the text nor the separator appears.
TEST(SousTitreGroupe, DescriptionDroitsEtMembres)
{
    LigneGroupe g;
    g.permissions = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    g.nb = 2;
    EXPECT_EQ(sousTitreGroupe(g), "3 droit(s)  •  2 utilisateur(s)");
    g.description = QString();
    EXPECT_EQ(sousTitreGroupe(g), "3 droit(s)  •  2 utilisateur(s)");
    g.description = QStringLiteral("Caisse du soir");
    EXPECT_EQ(sousTitreGroupe(g), "Caisse du soir  •  3 droit(s)  •  2 utilisateur(s)");
}

// A refused read also ends with the charge signal, so the wait succeeds and the refusal is read
// from the error label.
TEST_F(EcranGroupesTest, SansDroitLaListeEstRefusee)
{
    connecterAvec({QStringLiteral("users.view")});
    ouvrir();
    ASSERT_TRUE(attendreChargement());
    EXPECT_EQ(ecran_->findChild<QLabel*>(QStringLiteral("erreur"))->text(),
              "Lecture impossible : Vous n'avez pas le droit d'effectuer cette action.");
    EXPECT_FALSE(ecran_->findChild<QPushButton*>(QStringLiteral("nouveau"))->isEnabled());
}

TEST_F(EcranGroupesTest, LectureSeuleEtGroupeSystemeProtege)
{
    groupe(QStringLiteral("Système"), QStringLiteral("[\"system.all\"]"));
    connecterAvec({QStringLiteral("groups.view"), QStringLiteral("groups.delete")});
    ouvrir();
    ASSERT_TRUE(attendreChargement());
    // One group is the one created above; the other is Gestionnaires, whose two rights match the
    // two keys given to connecterAvec().
    ASSERT_EQ(ecran_->groupes().size(), 2);
    QWidget* systeme = tuile(QStringLiteral("Système"));
    ASSERT_NE(systeme, nullptr);
    EXPECT_NE(systeme->findChild<QLabel*>(QStringLiteral("bouclier")), nullptr);
    // The account holds groups.delete, and the delete button of Gestionnaires is enabled below.
    // The difference therefore comes from the group, not from the account.
    EXPECT_FALSE(systeme->findChild<QAbstractButton*>(QStringLiteral("supprimer"))->isEnabled());
    EXPECT_FALSE(systeme->findChild<QAbstractButton*>(QStringLiteral("modifier"))->isEnabled());
    QWidget* gestion = tuile(QStringLiteral("Gestionnaires"));
    EXPECT_EQ(gestion->findChild<QLabel*>(QStringLiteral("sousTitre"))->text(), "2 droit(s)  •  1 utilisateur(s)");
    EXPECT_TRUE(gestion->findChild<QAbstractButton*>(QStringLiteral("supprimer"))->isEnabled());
    EXPECT_FALSE(ecran_->findChild<QPushButton*>(QStringLiteral("nouveau"))->isEnabled());
}

TEST_F(EcranGroupesTest, EditeurDeDroitsCreationModificationSuppression)
{
    // No group has been created at this point, so the list must start empty even for an account
    // that may create one.
    connecter(compte(QStringLiteral("admin"), QVariant(), QStringLiteral("SupperAdmin")));
    ouvrir();
    ASSERT_TRUE(attendreChargement());
    EXPECT_TRUE(ecran_->groupes().isEmpty());

    cliquer(ecran_->findChild<QPushButton*>(QStringLiteral("nouveau")));
    DialogueGroupe* editeur = attendreEditeur();
    ASSERT_NE(editeur, nullptr);
    EXPECT_TRUE(editeur->estCreation());
    EXPECT_EQ(editeur->texteTotal(), "0 droit(s) accordé(s)");
    // Keys are taken from the catalogue rather than written here, so the test follows its content.
    // It needs at least four rights in the first module, as at(3) is used below.
    const CatalogueDroits catalogue = chargerCatalogueDroits();
    const ModuleDroits& premier = catalogue.modules.first();
    const int n = int(premier.droits.size());
    // Sections start collapsed and build their lines when opened.
    EXPECT_EQ(coche(editeur, premier.droits.at(0).cle), nullptr);
    cliquer(editeur->findChild<QWidget*>(QStringLiteral("module_0"))->findChild<QToolButton*>(QStringLiteral("deplier")));
    ASSERT_NE(coche(editeur, premier.droits.at(1).cle), nullptr);
    // The second right is ticked before the first on purpose: droits() must keep the order of the
    // clicks, not that of the catalogue.
    cliquer(coche(editeur, premier.droits.at(1).cle));
    cliquer(coche(editeur, premier.droits.at(0).cle));
    EXPECT_EQ(editeur->droits(), (QStringList{premier.droits.at(1).cle, premier.droits.at(0).cle}));
    EXPECT_EQ(editeur->titreModule(0), QStringLiteral("%1  (2/%2)").arg(premier.nom).arg(n));
    auto* toutOuRien = editeur->findChild<QWidget*>(QStringLiteral("module_0"))->findChild<QPushButton*>(QStringLiteral("toutOuRien"));
    // With 2 of n rights ticked, the first click grants the missing ones; with all n ticked, the
    // next click clears them.
    cliquer(toutOuRien);
    EXPECT_EQ(editeur->droits().size(), n);
    EXPECT_TRUE(coche(editeur, premier.droits.last().cle)->isChecked());
    EXPECT_EQ(editeur->texteTotal(), QStringLiteral("%1 droit(s) accordé(s)").arg(n));
    cliquer(toutOuRien);
    EXPECT_TRUE(editeur->droits().isEmpty());
    EXPECT_FALSE(coche(editeur, premier.droits.at(0).cle)->isChecked());
    cliquer(coche(editeur, premier.droits.at(2).cle));
    cliquer(coche(editeur, premier.droits.at(0).cle));
    // The outer spaces are there to be trimmed: the stored name must be "Caissiers".
    editeur->findChild<QLineEdit*>(QStringLiteral("nom"))->setText(QStringLiteral("  Caissiers "));
    editeur->findChild<QLineEdit*>(QStringLiteral("description"))->setText(QStringLiteral("Caisse du soir"));
    capturer(editeur, QStringLiteral("dialogue_groupe"));
    // Saving leads to a reload, so the click runs inside the wait and its signal cannot be missed.
    ASSERT_TRUE(attendreChargement([&] { cliquer(editeur->findChild<QPushButton*>(QStringLiteral("enregistrer"))); }));
    EXPECT_TRUE(attendreToast(QStringLiteral("Groupe créé avec succès.")));
    ASSERT_EQ(ecran_->groupes().size(), 1);
    const LigneGroupe cree = ecran_->groupes().first();
    EXPECT_EQ(cree.name, "Caissiers");
    EXPECT_EQ(cree.permissions, (QStringList{premier.droits.at(2).cle, premier.droits.at(0).cle}));
    EXPECT_EQ(tuile(QStringLiteral("Caissiers"))->findChild<QLabel*>(QStringLiteral("sousTitre"))->text(),
              "Caisse du soir  •  2 droit(s)  •  0 utilisateur(s)");
    capturer(ecran_.get(), QStringLiteral("ecran_groupes"));

    // Edit: stored keys first, added ones after; a key the catalogue lacks stays counted.
    base().executer(QStringLiteral("UPDATE `groups` SET permissions = :p WHERE id = :id"),
                    {{"p", QStringLiteral("[\"%1\",\"cle.inconnue\"]").arg(premier.droits.at(2).cle)}, {"id", cree.id}});
    // The row was changed directly in the database; the screen shows its last load until charger()
    // runs again.
    ASSERT_TRUE(attendreChargement([&] { ecran_->charger(); }));
    cliquer(tuile(QStringLiteral("Caissiers"))->findChild<QAbstractButton*>(QStringLiteral("modifier")));
    // Drops the former editor so that the wait cannot return it. This relies on the new dialog
    // being announced after the click has returned; announced during the click, it would be
    // cleared here and the wait would time out.
    dialogue_.clear();
    editeur = attendreEditeur();
    ASSERT_NE(editeur, nullptr);
    EXPECT_FALSE(editeur->estCreation());
    EXPECT_EQ(editeur->texteTotal(), "2 droit(s) accordé(s)");
    // The lines must exist before coche() can find one.
    editeur->deplier(0, true);
    cliquer(coche(editeur, premier.droits.at(3).cle));
    EXPECT_EQ(editeur->droits(), (QStringList{premier.droits.at(2).cle, "cle.inconnue", premier.droits.at(3).cle}));
    // The unknown key is sent back with the others and the save is refused, yet a load still ends
    // afterwards, so the same wait works.
    ASSERT_TRUE(attendreChargement([&] { cliquer(editeur->findChild<QPushButton*>(QStringLiteral("enregistrer"))); }));
    const auto refus = attendreToast(QStringLiteral("Certaines permissions ne sont pas autorisées."));
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->type, TypeToast::erreur);

    // Cancelling changes nothing and reloads nothing.
    cliquer(tuile(QStringLiteral("Caissiers"))->findChild<QAbstractButton*>(QStringLiteral("modifier")));
    dialogue_.clear();
    editeur = attendreEditeur();
    ASSERT_NE(editeur, nullptr);
    bool recharge = false;
    QObject::connect(ecran_.get(), &EcranGroupes::charge, [&] { recharge = true; });
    cliquer(editeur->findChild<QPushButton*>(QStringLiteral("annuler")));
    // Absence of a reload can only be observed over time: 200 ms of event loop give a wrongly
    // started load a chance to end.
    QTest::qWait(200);
    EXPECT_FALSE(recharge);

    // Deletion: the button's confirmation, then the question.
    cliquer(tuile(QStringLiteral("Caissiers"))->findChild<QAbstractButton*>(QStringLiteral("supprimer")));
    // Two answers are needed: "confirmer" on the button's confirmation opens the question, and
    // "oui" there leads to the deletion.
    QWidget* confirmation = attendreConfirmation();
    ASSERT_NE(confirmation, nullptr);
    cliquer(confirmation->findChild<QPushButton*>(QStringLiteral("confirmer")));
    auto* question = attendreDialogue<DialogueAlerte>(QStringLiteral("dialogueSuppression"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->findChild<QLabel*>(QStringLiteral("question"))->text(), "Supprimer le groupe « Caissiers » ?");
    ASSERT_TRUE(attendreChargement([&] { cliquer(question->findChild<QPushButton*>(QStringLiteral("oui"))); }));
    EXPECT_TRUE(attendreToast(QStringLiteral("Groupe supprimé.")));
    EXPECT_TRUE(ecran_->groupes().isEmpty());
}

} // namespace
