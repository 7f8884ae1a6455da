#pragma once

#include <QString>
#include <functional>

class DialogueAlerte;
class QWidget;

// The label names a deletion, an emptying, a rejection or a refusal. Decided on
// the French label, so that the English interface keeps the warning.
bool estLibelleDestructif(const QString& libelleFrancais);

// The question "Confirmer cette action ?" followed by the translated label;
// the destructive form adds "Cette suppression est définitive." and a confirm
// button in the error colour. Closed with accept() by "Confirmer", reject()
// by "Annuler".
DialogueAlerte* construireDialogueConfirmation(bool destructif, const QString& libelleFrancais, QWidget* parent);

// Shows the question modally over the window of `contexte` and returns at once;
// `reponse` later receives true only when "Confirmer" was pressed (Escape,
// "Annuler" or closing the window give false). The dialog deletes itself.
DialogueAlerte* demanderConfirmation(QWidget* contexte, const QString& libelleFrancais,
                                     std::function<void(bool)> reponse);

// Asks, then runs `action` when confirmed and `bouton` still exists.
void confirmerPuisExecuter(QWidget* bouton, const QString& libelleFrancais, std::function<void()> action);

// The deletion question of a record: warning icon, `titreFrancais` (translated),
// the text `question` as given, "Non" then the destructive "Oui, supprimer".
// Not yet shown; accept() on "Oui, supprimer". The dialog deletes itself when closed.
DialogueAlerte* construireQuestionSuppression(QWidget* parent, const QString& titreFrancais, const QString& question);
