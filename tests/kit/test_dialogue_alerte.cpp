/*
 * Checks the alert dialog and the buttons that ask before acting: which labels get the destructive
 * form, which button Enter starts, and what Escape does to a form the user has changed. Keys are
 * sent by touche straight to a chosen dialog, and confirmationOuverte finds an open question as
 * the active modal widget. A dialog passes over a second Enter within 400 ms, so the tests wait
 * 420 ms wherever the next press has to be judged on other grounds. The fixture closes the modal
 * dialogs left over and sets French back, as both are shared by the process.
 */
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include "core/langue/langue_interface.h"
#include "support/base_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A key as the window system delivers it: to the focused widget of the
// dialog (or the dialog itself), propagating to its parents when ignored.
void touche(QWidget* dialogue, int cle = Qt::Key_Return, bool repetition = false,
            Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
{
    // The focus may be nowhere or in another window, such as a question opened above; the key then
    // goes to the dialog itself. This lets a test press a key on a dialog that is not on top.
    QWidget* cible = QApplication::focusWidget();
    if (!cible || cible->window() != dialogue)
        cible = dialogue;
    QKeyEvent appui(QEvent::KeyPress, cle, modificateurs, QString(), repetition);
    QApplication::sendEvent(cible, &appui);
    // The release goes to the widget that got the press, even if the press moved the focus by
    // opening a question.
    QKeyEvent relache(QEvent::KeyRelease, cle, modificateurs, QString(), repetition);
    QApplication::sendEvent(cible, &relache);
}

// The button is returned without a parent, so the caller must hand it to a dialog or a parent
// widget. A counter is kept by address and must stay alive as long as the button can be clicked.
QPushButton* bouton(const QString& texte, RoleBouton role, int* compteur = nullptr)
{
    auto* b = new QPushButton(texte);
    definirRoleBouton(b, role);
    if (compteur)
        QObject::connect(b, &QPushButton::clicked, [compteur] { ++*compteur; });
    return b;
}

// Gives null when nothing modal is open or when the modal widget is of another type. A form that
// is itself modal is returned too, so a test with such a form must compare the result with it.
DialogueAlerte* confirmationOuverte()
{
    return qobject_cast<DialogueAlerte*>(QApplication::activeModalWidget());
}

// Searches by object name, which stays the same when the label is translated.
QPushButton* boutonConfirmer(DialogueAlerte* d) { return d->findChild<QPushButton*>(QStringLiteral("confirmer")); }

class DialoguesKit : public ::testing::Test {
protected:
    void TearDown() override
    {
        // No question left open for the next test.
        while (QWidget* w = QApplication::activeModalWidget()) {
            // Questions can be stacked above a form, so they are closed one at a time from the top
            // until no modal widget is left.
            w->close();
            QCoreApplication::processEvents();
        }
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    }
};

} // namespace

TEST_F(DialoguesKit, FormeDestructiveSelonLeLibelleFrancais)
{
    struct Cas {
        const char* libelle;
        bool destructif;
    };
    // Case does not matter, and the decision rests on the French label: "Delete" is not
    // destructive here, though a button built from "Supprimer" is, whatever language it shows.
    const Cas cas[] = {
        {"Supprimer", true}, {"Vider le journal", true}, {"Rejeter", true}, {"Refuser", true},
        {"SUPPRIMER LA VENTE", true}, {"Refuse", true}, {"Valider", false}, {"Clôturer", false},
        {"Résilier", false}, {"Régénérer le jeton (déconnecte les téléphones)", false}, {"Delete", false},
    };
    for (const Cas& c : cas) {
        const QString libelle = QString::fromUtf8(c.libelle);
        EXPECT_EQ(estLibelleDestructif(libelle), c.destructif) << c.libelle;
        // Built without a parent, so the unique_ptr is the sole owner.
        std::unique_ptr<DialogueAlerte> d(construireDialogueConfirmation(c.destructif, libelle, nullptr));
        EXPECT_EQ(d->titre()->text(), QStringLiteral("Confirmer cette action ?\n") + libelle);
        auto* corps = qobject_cast<QLabel*>(d->contenu());
        // Only the destructive form has a body text; for the others the cast gives null.
        EXPECT_EQ(corps != nullptr, c.destructif) << c.libelle;
        if (corps) {
            EXPECT_EQ(corps->text(), QStringLiteral("Cette suppression est définitive."));
        }
        // An unset property reads as an empty string and so counts as not destructive.
        EXPECT_EQ(boutonConfirmer(d.get())->property("destructif").toString() == QLatin1String("true"), c.destructif);
        // Stops the test here if the count is wrong, since the next lines index both actions.
        ASSERT_EQ(d->actions().size(), 2);
        EXPECT_EQ(qobject_cast<QPushButton*>(d->actions()[0])->text(), QStringLiteral("Annuler"));
        EXPECT_EQ(d->actions()[1], boutonConfirmer(d.get())); // the filled button last
    }
}

TEST_F(DialoguesKit, EnAnglaisLeBoutonGardeLaFormeDestructive)
{
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    QWidget ecran;
    int executions = 0;
    // The label is given in French and translated for display, so the destructive form can still
    // be decided from the French word.
    auto* supprimer = new BoutonPleinConfirme(QStringLiteral("Supprimer"), [&] { ++executions; }, &ecran);
    auto* valider = new BoutonTexteConfirme(QStringLiteral("Valider"), [&] { ++executions; }, &ecran);
    ecran.show();
    EXPECT_EQ(supprimer->text(), QStringLiteral("Delete"));

    // click() returns with the question still open, so the question does not block its caller and
    // the test can answer it.
    supprimer->click();
    DialogueAlerte* question = confirmationOuverte();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->property("destructif").toBool());
    EXPECT_EQ(question->titre()->text(), QStringLiteral("Confirm this action?\nDelete"));
    EXPECT_EQ(qobject_cast<QLabel*>(question->contenu())->text(), QStringLiteral("This deletion is permanent."));
    EXPECT_EQ(boutonConfirmer(question)->text(), QStringLiteral("Confirm"));
    boutonConfirmer(question)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(executions, 1);

    valider->click();
    question = confirmationOuverte();
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->property("destructif").toBool());
    EXPECT_EQ(question->contenu(), nullptr);
    // The count stays at 1, the run confirmed earlier.
    question->reject(); // the dismiss key: nothing runs
    QCoreApplication::processEvents();
    EXPECT_EQ(executions, 1);
}

TEST_F(DialoguesKit, EntreeLanceLActionParDefautUneFois)
{
    DialogueAlerte d;
    int annulations = 0, enregistrements = 0;
    d.definirTitre(QStringLiteral("Fournisseur"));
    auto* contenu = new QWidget();
    auto* colonne = new QVBoxLayout(contenu);
    auto* nom = new QLineEdit();
    auto* commentaire = new QPlainTextEdit();
    auto* actif = new QCheckBox(QStringLiteral("Actif"));
    colonne->addWidget(nom);
    colonne->addWidget(commentaire);
    colonne->addWidget(actif);
    d.definirContenu(contenu);
    d.definirActions({bouton(QStringLiteral("Annuler"), RoleBouton::Texte, &annulations),
                      bouton(QStringLiteral("Enregistrer"), RoleBouton::Plein, &enregistrements)});
    d.show();
    // The focus is read only once the window is active, because an inactive window has no focus
    // widget to report.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(QApplication::focusWidget(), nom); // the dialog opens with the focus in its first field

    touche(&d);
    touche(&d);                                  // within 400 ms: passed on
    touche(&d, Qt::Key_Return, true);            // held down: repeats are ignored
    EXPECT_EQ(enregistrements, 1);
    QTest::qWait(420);
    // The keypad key has its own code, Key_Enter, and must save just as Key_Return does.
    touche(&d, Qt::Key_Enter, false, Qt::KeypadModifier);
    EXPECT_EQ(enregistrements, 2);

    QTest::qWait(420);
    nom->setFocus();
    touche(&d);                                  // a single-line field lets Enter save
    EXPECT_EQ(enregistrements, 3);

    // With the delay over, an unchanged count shows that the multi-line field kept the key, not
    // that the press came too soon.
    QTest::qWait(420);
    commentaire->setFocus();
    touche(&d);                                  // a multi-line field keeps Enter
    EXPECT_EQ(enregistrements, 3);
    EXPECT_EQ(commentaire->toPlainText(), QStringLiteral("\n"));

    actif->setFocus();
    touche(&d);                                  // any other control keeps it too
    EXPECT_EQ(enregistrements, 3);
    EXPECT_EQ(annulations, 0);
}

TEST_F(DialoguesKit, ActionParDefaut)
{
    int n = 0;
    // Returns -1 when no default action is found, otherwise the number of clicks it caused. The
    // counter restarts at each call, so the cases do not add up.
    auto declenche = [&](const QList<QWidget*>& actions) {
        n = 0;
        const auto action = trouverActionParDefaut(actions);
        if (action)
            action();
        return action ? n : -1;
    };
    QWidget parent;
    // The parent owns the buttons and is declared after n, so they are destroyed before the
    // counter they point to.
    auto avecParent = [&](QWidget* w) {
        w->setParent(&parent);
        return w;
    };
    // A lone text button (or outlined) is the default; two outlined are not.
    EXPECT_EQ(declenche({avecParent(bouton(QStringLiteral("Fermer"), RoleBouton::Texte, &n))}), 1);
    EXPECT_EQ(declenche({avecParent(bouton(QStringLiteral("Fermer"), RoleBouton::Contour, &n))}), 1);
    EXPECT_EQ(declenche({avecParent(bouton(QStringLiteral("A"), RoleBouton::Contour, &n)),
                         avecParent(bouton(QStringLiteral("B"), RoleBouton::Contour, &n))}),
              -1);
    // The first filled button decides, even when disabled.
    QPushButton* inactif = bouton(QStringLiteral("Importer"), RoleBouton::Plein, &n);
    inactif->setEnabled(false);
    // The second filled button is enabled, yet it is not taken: a disabled first one means that
    // Enter does nothing.
    EXPECT_EQ(declenche({avecParent(inactif), avecParent(bouton(QStringLiteral("Autre"), RoleBouton::Plein, &n))}), -1);
    EXPECT_EQ(declenche({avecParent(bouton(QStringLiteral("Annuler"), RoleBouton::Texte, &n)),
                         avecParent(bouton(QStringLiteral("Enregistrer"), RoleBouton::Plein, &n))}),
              1);
    // Confirming buttons other than the filled one, and nested buttons, never are.
    EXPECT_EQ(declenche({avecParent(new BoutonContourConfirme(QStringLiteral("Clôturer"), [&] { ++n; }))}), -1);
    // A lone plain text button would be the default, but one that asks for confirmation is not.
    EXPECT_EQ(declenche({avecParent(new BoutonTexteConfirme(QStringLiteral("Clôturer"), [&] { ++n; }))}), -1);
    auto* boite = new QWidget(&parent);
    bouton(QStringLiteral("Dedans"), RoleBouton::Plein, &n)->setParent(boite);
    // Only the widgets of the list itself are looked at, not their children.
    EXPECT_EQ(declenche({boite}), -1);
    // A confirming button without an action gives Enter nothing to start.
    EXPECT_EQ(declenche({avecParent(new BoutonPleinConfirme(QStringLiteral("Valider"), {}))}), -1);
    EXPECT_EQ(declenche({}), -1);
}

TEST_F(DialoguesKit, EntreeSurUnBoutonConfirmeDemandeEtConfirme)
{
    DialogueAlerte d;
    int validations = 0;
    d.definirTitre(QStringLiteral("Clôture"));
    d.definirActions({bouton(QStringLiteral("Annuler"), RoleBouton::Texte),
                      new BoutonPleinConfirme(QStringLiteral("Clôturer"), [&] { ++validations; })});
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    touche(&d); // asks first
    DialogueAlerte* question = confirmationOuverte();
    ASSERT_NE(question, nullptr);
    // The form is modal too and would be returned if no question had opened.
    ASSERT_NE(question, &d);
    EXPECT_EQ(validations, 0);

    // Waits out the form's own delay, so that the next press is ignored because of the question
    // above it and for no other reason.
    QTest::qWait(420);
    touche(&d); // the lower dialog is not the topmost one: nothing
    EXPECT_EQ(confirmationOuverte(), question);

    // Becomes null when the question is deleted, which the plain pointer could not show.
    QPointer<DialogueAlerte> garde(question);
    touche(question); // the question's own 400 ms window: Enter confirms at once
    // Deferred deletions are not run by ordinary event processing at this level, so they are asked
    // for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(validations, 1);
    EXPECT_TRUE(garde.isNull()); // closed and deleted
    EXPECT_EQ(confirmationOuverte(), &d);
}

TEST_F(DialoguesKit, BoutonsConfirmes)
{
    QWidget ecran;
    int n = 0;
    // Without an action: disabled, no question.
    auto* sansAction = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"), {}, &ecran);
    EXPECT_FALSE(sansAction->isEnabled());
    EXPECT_EQ(sansAction->toolTip(), QStringLiteral("Supprimer"));
    // click() does nothing on a disabled button.
    sansAction->click();
    EXPECT_EQ(confirmationOuverte(), nullptr);

    // "Annuler" answers no.
    auto* contour = new BoutonContourConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Vider le journal"),
                                              [&] { ++n; }, &ecran);
    ecran.show();
    contour->click();
    ASSERT_NE(confirmationOuverte(), nullptr);
    EXPECT_TRUE(confirmationOuverte()->property("destructif").toBool());
    confirmationOuverte()->findChild<QPushButton*>(QStringLiteral("annuler"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(n, 0);

    // Every press asks again; a button removed meanwhile runs nothing.
    auto* icone = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"), [&] { ++n; }, &ecran);
    icone->click();
    DialogueAlerte* question = confirmationOuverte();
    ASSERT_NE(question, nullptr);
    // The question outlives the button that opened it and can still be answered, but the action
    // goes with its button.
    delete icone;
    boutonConfirmer(question)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(n, 0);

    contour->click();
    boutonConfirmer(confirmationOuverte())->click();
    // The first confirmation does not carry over: this press opens a new question, and n reaches 2
    // only if both are confirmed.
    contour->click();
    boutonConfirmer(confirmationOuverte())->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(n, 2);
}

// Escape closes an untouched form at once; on a form the user changed it asks
// first, and "Continuer la saisie" keeps what was typed.
TEST_F(DialoguesKit, EchapSurUneSaisieModifieeDemandeAvantDAbandonner)
{
    struct Cas {
        const char* nom;
        bool saisir;
        const char* reponse; // button of the question, or "" for Enter on it (when the form was changed)
        bool fermeAttendu;
    };
    const Cas cas[] = {
        {"intact", false, "", true},
        {"continuer", true, "continuerSaisie", false},
        {"abandonner", true, "abandonnerSaisie", true},
        {"entree", true, "", false}, // Enter on the question keeps editing
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QWidget parent;
        parent.show();
        auto* d = new DialogueAlerte(&parent);
        auto* contenu = new QWidget();
        auto* colonne = new QVBoxLayout(contenu);
        // Text put in by the program is not a change by the user, so the "intact" case closes
        // without a question.
        auto* nom = new QLineEdit(QStringLiteral("rempli par le programme"));
        colonne->addWidget(nom);
        d->definirContenu(contenu);
        d->definirActions({bouton(QStringLiteral("Annuler"), RoleBouton::Texte), bouton(QStringLiteral("Enregistrer"), RoleBouton::Plein)});
        QPointer<DialogueAlerte> garde(d);
        // open() makes the form modal and returns at once, which leaves the test free to send
        // keys.
        d->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        nom->setFocus();
        if (c.saisir) {
            // Moves the cursor to the end without selecting, so that the typed text is added to
            // the existing one instead of replacing it.
            nom->end(false);
            QTest::keyClicks(nom, QStringLiteral(" et complete"));
        }
        touche(d, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // The question is a child of the form, found by its object name; null means that none was
        // asked.
        auto* question = d->findChild<DialogueAlerte*>(QStringLiteral("questionAbandon"));
        if (*c.reponse) {
            ASSERT_TRUE(question);
            EXPECT_TRUE(d->isVisible());
            question->findChild<QPushButton*>(QString::fromLatin1(c.reponse))->click();
            QCoreApplication::processEvents();
        } else if (c.saisir) {
            ASSERT_TRUE(question);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
            // Enter takes the choice that loses nothing; abandoning needs a click on its own
            // button.
            touche(question, Qt::Key_Return);
            QCoreApplication::processEvents();
        } else {
            EXPECT_FALSE(question);
        }
        EXPECT_EQ(!d->isVisible(), c.fermeAttendu);
        if (!c.fermeAttendu) {
            EXPECT_EQ(nom->text(), QStringLiteral("rempli par le programme et complete"));
        }
        // The form may already have been deleted on closing; the guard is then null and the delete
        // does nothing. Otherwise the form is removed before the next case.
        delete garde.data();
    }
}
