#pragma once

#include "kit/composants/style_application.h"

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QScrollArea;
class QPushButton;
class QStackedLayout;
class QToolButton;
struct CodeLibelle;
class DialogueSaisie;

// Options of a form field.
struct OptionsChamp {
    bool numerique = false; // a number with a decimal mark: other keys are refused as typed
    bool entier = false;    // with numerique: a whole number
    int lignes = 1;         // visible lines; more than 1 gives a multi-line field
    bool focus = false;     // the cursor goes there when the field is first shown
    QString colonne{};      // "table.colonne": the field takes that column's length
};

// The labelled, outlined text field of the settings forms, a field of the
// form dialog around it (declarerChamp): required when its label holds " *",
// named by its label, its refusal shown under it.
class ChampSaisie : public QWidget {
    Q_OBJECT
public:
    // The label is shown as given (translated by the caller where needed).
    ChampSaisie(const QString& libelle, const QString& texte = {}, OptionsChamp options = {}, QWidget* parent = nullptr);

    QString texte() const;
    void definirTexte(const QString& texte);
    QString libelle() const;
    void definirLibelle(const QString& libelle);
    // The one-line field, or null for a multi-line one; the multi-line field, or null.
    QLineEdit* ligne() const { return ligne_; }
    QPlainTextEdit* zone() const { return zone_; }
    QWidget* saisie() const;
    QLabel* message() const { return message_; }

private:
    QLabel* libelle_;
    QLabel* message_;
    QLineEdit* ligne_ = nullptr;
    QPlainTextEdit* zone_ = nullptr;
};

ChampSaisie* champSaisie(const QString& libelle, const QString& texte = {}, OptionsChamp options = {});

// A labelled drop-down over (code, label) items, the label shown as given.
// The current item is the one whose code is `courant`; none (blank) when no
// item has it.
class ChoixSaisie : public QWidget {
    Q_OBJECT
public:
    ChoixSaisie(const QString& libelle, const QList<CodeLibelle>& elements, const std::optional<QString>& courant,
                QWidget* parent = nullptr);
    QComboBox* liste() const { return liste_; }
    QLabel* message() const { return message_; }
    // The refusal when the list is required and offers nothing.
    void definirSiAucunChoix(const QString& texte);
    // Runs when the user picks an item, with its code.
    void siChoisi(std::function<void(const QString& code)> action);

private:
    QComboBox* liste_;
    QLabel* message_;
    QString libelle_;
};

// A switch line of the forms (a check box showing its label).
QCheckBox* interrupteur(const QString& libelle, bool coche, std::function<void(bool)> change = {});

// Widgets side by side sharing the width (equal shares unless given), 12 px apart.
QWidget* rangee(const QList<QWidget*>& elements, const QList<int>& parts = {});

// A button with a role, an optional icon and its action.
QPushButton* bouton(const QString& texte, RoleBouton role, std::function<void()> action, const QIcon& icone = {});
// An icon button whose tooltip names the action.
QToolButton* boutonIcone(const QIcon& icone, const QString& infoBulle, std::function<void()> action);

// The line above a list: a text, then the button at the right.
QWidget* enteteListe(const QString& texte, QWidget* boutonDroite);

// One row of a settings list: a leading icon (or widget), a title over a
// subtitle, and the row's buttons at the end. `barre` strikes the title through.
QFrame* ligneReglage(QWidget* tete, const QString& titre, const QString& sousTitre, const QList<QWidget*>& actions,
                     bool barre = false);
QWidget* iconeTete(const QIcon& icone);

// The rows of a list in a card filling the rest of the tab: `vide` centred
// when there is none, else a paged list with a thin line between rows.
QFrame* carteListe(int nombre, std::function<QWidget*(int)> ligne, const QString& vide, int taillePage = 20);
// A card around `contenu`.
QFrame* carte(QWidget* contenu);
// A card scrolling the rows of a list, added to `pile`; gives the rows' column.
QVBoxLayout* carteLignesDefilante(QStackedWidget* pile);
// The pager under a list: its text, then "previous" and "next", which call
// `changerPage` with -1 or +1.
struct BarrePages {
    QHBoxLayout* ligne;
    QLabel* pied;
    QToolButton* precedent;
    QToolButton* suivant;
};
BarrePages barrePages(QObject* contexte, std::function<void(int)> changerPage);
// The column of a tab's page: margins 20, `espacement` between rows.
QVBoxLayout* colonnePage(QWidget* page, int espacement);
// The filled page in a frameless area scrolling vertically.
QScrollArea* pageDefilante(QWidget* page);

// Text centred in the tab (no data, load errors).
QLabel* texteCentre(const QString& texte);

// The base of the settings tabs: a progress indicator until the first load
// ends; a failed load replaces the content with "Lecture impossible : " and
// the error; every action shows its outcome as a toast and then reloads.
class OngletParametres : public QWidget {
    Q_OBJECT
public:
    bool chargement() const { return chargement_; }
    // The load error shown in place of the content, if any.
    const std::optional<QString>& erreur() const { return erreur_; }
    // Loads ended so far (each rebuilds the tab).
    int chargementsTermines() const { return termines_; }
    QWidget* contenu() const { return contenu_; }

Q_SIGNALS:
    void charge();

protected:
    explicit OngletParametres(QWidget* parent);

    // Set once by the tab. `lire` runs on a worker thread: database or store
    // calls only, on values it captured (never a widget or a member of the
    // tab); its result goes to `appliquer` on the UI thread, then the tab is
    // rebuilt.
    template <class Lire, class Appliquer> void definirLecture(Lire lire, Appliquer appliquer)
    {
        lecture_ = [lire = std::move(lire), appliquer = std::move(appliquer)]() mutable -> std::function<void()> {
            auto donnees = std::make_shared<std::invoke_result_t<Lire>>(lire());
            return [appliquer, donnees]() mutable { appliquer(std::move(*donnees)); };
        };
    }
    // The tab's content from the data held (UI thread), built anew after each load.
    virtual QWidget* construireContenu() = 0;

    // Starts the first load; the tab calls it once its own set-up is done.
    void demarrer();
    // Loads again without showing the progress indicator; the content stays until the load ends.
    void recharger();
    // Runs `action` (a service call returning a French message) on a worker
    // thread, shows its message, or its refusal ("Erreur : " and the text for
    // any other failure) as an error toast, then reloads (after a failure only
    // when `rechargerApresEchec`).
    void executerEtRecharger(std::function<QString()> action, bool rechargerApresEchec = true);
    // Opens the entry dialog whose save is the call given by `preparer`
    // (DialogueSaisie::ouvrirEnregistrement); the tab reloads once it is saved.
    void ouvrirSaisie(DialogueSaisie* dialogue, std::function<std::function<QString()>()> preparer);
    // Loads again each time the tab is shown again, so that its lists and
    // the choices of its dialogs show what other tabs created meanwhile.
    void rechargerAChaqueAffichage() { rechargerAffichage_ = true; }

    void showEvent(QShowEvent* evenement) override;

private:
    void afficher();

    std::function<std::function<void()>()> lecture_;
    bool chargement_ = true;
    std::optional<QString> erreur_;
    int termines_ = 0;
    quint64 lance_ = 0;
    quint64 applique_ = 0;
    bool rechargerAffichage_ = false;
    QStackedLayout* pile_;
    QWidget* attente_;
    QLabel* texteErreur_;
    QWidget* contenu_ = nullptr;
};
