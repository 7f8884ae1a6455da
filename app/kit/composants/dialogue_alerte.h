#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QVBoxLayout;

// The frame of every dialog: optional icon, title, optional content and the
// action buttons last (the cancelling one first, the confirming filled one
// last). Enter or keypad Enter runs the default action, at most once per
// 400 ms; with the focus in a multi-line field, on a button or any control
// other than a single-line field, the key is left to that control.
class DialogueAlerte : public QDialog {
    Q_OBJECT
public:
    explicit DialogueAlerte(QWidget* parent = nullptr);

    void definirIcone(const QIcon& icone, int taille = 32);
    // Text as shown (already translated). The window title takes its first line.
    void definirTitre(const QString& texte);
    QLabel* titre() const { return titre_; }
    // Takes ownership; replaces the previous content.
    void definirContenu(QWidget* contenu);
    QWidget* contenu() const { return contenu_; }
    // The buttons in display order; the default action is looked up among them.
    void definirActions(const QList<QWidget*>& actions);
    const QList<QWidget*>& actions() const { return actions_; }
    // Default: at the end (right); the confirmation dialog centres them.
    void definirAlignementActions(Qt::Alignment alignement);

    // True when the key ran the default action (the event is then consumed).
    bool gererToucheValidation(QKeyEvent* evenement);

    // True once the user typed, picked or ticked something in the content.
    // Escape then asks before throwing the input away; "Annuler" does not.
    bool estModifie() const { return modifie_; }
    void definirModifie(bool modifie) { modifie_ = modifie; }

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void suivreModifications();
    void demanderAbandon();

    QVBoxLayout* disposition_;
    QLabel* icone_;
    QLabel* titre_;
    QWidget* contenu_ = nullptr;
    QHBoxLayout* barreActions_;
    QList<QWidget*> actions_;
    Qt::Alignment alignementActions_ = Qt::AlignRight;
    QElapsedTimer dernierDeclenchement_;
    bool modifie_ = false;
    bool suivi_ = false;
    QPointer<QDialog> questionAbandon_;
};

// A control that takes typed input or a choice from a list (enabled, editable, reached by Tab).
bool estChampSaisie(const QWidget* w);
// The first such control inside `conteneur`, in focus order; null when none.
QWidget* premierChampSaisie(QWidget* conteneur);

// While `ecran` works, its buttons are disabled: the keyboard focus waits on
// `ecran` itself (Qt would pass it to the next button, "Restaurer" or
// "Supprimer"), then goes back to where it was, or else to the screen.
class AbriFocus {
public:
    void abriter(QWidget* ecran);
    void rendre(QWidget* ecran);

private:
    QPointer<QWidget> avant_;
};

// The default action among a dialog's actions: the first filled button decides
// (a BoutonPleinConfirme asks its confirmation first; a disabled filled button
// gives none); without one, a lone text or outlined button. Hidden buttons are
// not actions; buttons nested in other widgets are never default.
std::function<void()> trouverActionParDefaut(const QList<QWidget*>& actions);
