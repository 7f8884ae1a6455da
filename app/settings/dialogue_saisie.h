#pragma once

#include "kit/dialogue_alerte.h"

#include <QList>
#include <QString>
#include <functional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The create and edit dialogs of the settings tabs: a title, a body of fields
// `largeur` px wide that scrolls when taller than the screen allows, then
// "Annuler" and the filled confirming button last, so that Enter confirms.
// The values are not checked here: the service does once the dialog is closed.
class DialogueSaisie : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueSaisie(const QString& titre, int largeur, QWidget* parent,
                   const QString& confirmer = QStringLiteral("Enregistrer"));

    // Adds a field, a row of fields or any element under the previous ones.
    void ajouter(QWidget* element);
    QPushButton* boutonConfirmer() const { return confirmer_; }
    QPushButton* boutonAnnuler() const { return annuler_; }

    // Shows the dialog (modal, without blocking). `confirme` runs when the
    // confirming button closed it, while its fields can still be read; the
    // dialog then deletes itself, whatever closed it.
    void ouvrir(std::function<void()> confirme);
    // Fits the dialog's height to its fields again (after some were shown or hidden).
    void ajuster();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    int largeur_;
    QScrollArea* defilement_;
    QWidget* corps_;
    QVBoxLayout* champs_;
    QPushButton* annuler_;
    QPushButton* confirmer_;
};
