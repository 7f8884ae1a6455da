/*
 * Builds the questions asked before an action and reports the answer through callbacks or the
 * dialog's own signals. For a general confirmation, the French label decides the destructive form,
 * the dialog is built from it, and its finished signal carries the answer back. The record
 * deletion question is a separate dialog that its caller shows and listens to. Nothing here
 * blocks: code placed after a call runs before the user has answered.
 */
#include "kit/composants/confirmation.h"

#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

bool estLibelleDestructif(const QString& libelleFrancais)
{
    // Lower-casing lets the roots match anywhere, whatever the capitals: "Tout supprimer" and
    // "Suppression" differ after "suppr", and only the first contains "supprim".
    const QString l = libelleFrancais.toLower();
    for (const char* racine : {"supprim", "vider", "rejet", "refus"}) {
        if (l.contains(QLatin1String(racine)))
            return true;
    }
    return false;
}

// The dialog is neither shown nor set to delete itself here; the caller takes care of both, as
// demanderConfirmation does.
DialogueAlerte* construireDialogueConfirmation(bool destructif, const QString& libelleFrancais, QWidget* parent)
{
    auto* dialogue = new DialogueAlerte(parent);
    dialogue->setProperty("destructif", destructif);
    dialogue->definirIcone(destructif ? iconeKit(IconeKit::Avertissement, couleurErreur()) : iconeKit(IconeKit::Aide), 36);
    QString titre = texteCle(QStringLiteral("confirm_title"));
    // The label goes on a second line of the title; an empty one leaves the question alone.
    if (!libelleFrancais.isEmpty())
        titre += QLatin1Char('\n') + traduire(libelleFrancais);
    dialogue->definirTitre(titre);
    dialogue->titre()->setAlignment(Qt::AlignHCenter);
    if (destructif) {
        auto* texte = new QLabel(texteCle(QStringLiteral("confirm_delete")));
        texte->setAlignment(Qt::AlignHCenter);
        texte->setWordWrap(true);
        definirRoleTexte(texte, "secondaire");
        dialogue->definirContenu(texte);
    }
    auto* annuler = new QPushButton(texteCle(QStringLiteral("cancel")));
    annuler->setObjectName(QStringLiteral("annuler"));
    definirRoleBouton(annuler, RoleBouton::Contour);
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    auto* confirmer = new QPushButton(texteCle(QStringLiteral("confirm")));
    confirmer->setObjectName(QStringLiteral("confirmer"));
    definirRoleBouton(confirmer, RoleBouton::Plein);
    definirDestructif(confirmer, destructif);
    QObject::connect(confirmer, &QPushButton::clicked, dialogue, &QDialog::accept);
    dialogue->definirAlignementActions(Qt::AlignHCenter);
    dialogue->definirActions({annuler, confirmer});
    return dialogue;
}

DialogueAlerte* demanderConfirmation(QWidget* contexte, const QString& libelleFrancais,
                                     std::function<void(bool)> reponse)
{
    // The parent is the top-level window holding contexte, not contexte itself; a null contexte
    // gives a dialog without a parent.
    auto* dialogue = construireDialogueConfirmation(estLibelleDestructif(libelleFrancais), libelleFrancais,
                                                    contexte ? contexte->window() : nullptr);
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted for acceptance and rejection alike, so one connection reports both
    // answers; accepted alone would never deliver false.
    QObject::connect(dialogue, &QDialog::finished, dialogue, [reponse = std::move(reponse)](int resultat) {
        if (reponse)
            reponse(resultat == QDialog::Accepted);
    });
    dialogue->show();
    return dialogue;
}

void confirmerPuisExecuter(QWidget* bouton, const QString& libelleFrancais, std::function<void()> action)
{
    QPointer<QWidget> garde(bouton);
    demanderConfirmation(bouton, libelleFrancais, [garde, action = std::move(action)](bool confirme) {
        // The button is tested when the answer comes, not when the question is asked, so an action
        // tied to a screen closed in between is dropped. A null bouton still shows the question,
        // but its action never runs.
        if (confirme && garde && action)
            action();
    });
}

// The caller connects to accepted or finished before showing the dialog, and must not keep the
// pointer once it is closed.
DialogueAlerte* construireQuestionSuppression(QWidget* parent, const QString& titreFrancais, const QString& question)
{
    auto* dialogue = new DialogueAlerte(parent);
    dialogue->setObjectName(QStringLiteral("dialogueSuppression"));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirIcone(iconeKit(IconeKit::Avertissement, couleurErreur()), 34);
    dialogue->definirTitre(traduire(titreFrancais));
    auto* texte = new QLabel(question);
    texte->setObjectName(QStringLiteral("question"));
    texte->setWordWrap(true);
    dialogue->definirContenu(texte);
    auto* non = new QPushButton(traduire(QStringLiteral("Non")));
    non->setObjectName(QStringLiteral("non"));
    definirRoleBouton(non, RoleBouton::Contour);
    auto* oui = new QPushButton(traduire(QStringLiteral("Oui, supprimer")));
    oui->setObjectName(QStringLiteral("oui"));
    definirRoleBouton(oui, RoleBouton::Plein);
    // Destructive whatever the title says: estLibelleDestructif is not consulted here.
    definirDestructif(oui, true);
    dialogue->definirActions({non, oui});
    QObject::connect(non, &QPushButton::clicked, dialogue, &QDialog::reject);
    QObject::connect(oui, &QPushButton::clicked, dialogue, &QDialog::accept);
    return dialogue;
}
