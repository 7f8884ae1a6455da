#pragma once

#include "kit/composants/dialogue_alerte.h"

#include <QString>

class QLabel;

// Shows a temporary password once: "Copier" puts it on the clipboard and
// keeps the dialog open, "Fermer" closes it. Nothing keeps the password once
// the dialog is closed (it deletes itself).
class DialogueMotDePasseTemporaire : public DialogueAlerte {
    Q_OBJECT
public:
    // `nomComplet`: first name, a blank and name.
    DialogueMotDePasseTemporaire(const QString& nomComplet, const QString& motDePasse, QWidget* parent = nullptr);

    void copier();

protected:
    void done(int resultat) override;

private:
    QLabel* motDePasse_;
};
