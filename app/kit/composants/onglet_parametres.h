#pragma once

#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QLabel;
class QShowEvent;
class QStackedLayout;
class DialogueSaisie;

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
    // The tab's content from the data held (UI thread), built anew after each load,
    // or the content shown (contenu()) once the tab has updated it in place.
    virtual QWidget* construireContenu() = 0;

    // Starts the first load; the tab calls it once its own set-up is done.
    void demarrer();
    // Loads again without showing the progress indicator; the content stays until the load ends.
    void recharger();
    // Shows what an action read itself as a load ends (UI thread): `appliquer`, then the
    // rebuild; a load started before is not shown after it.
    void montrerLecture(const std::function<void()>& appliquer);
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
    void terminerLecture(quint64 numero, const std::function<void()>& appliquer, std::optional<QString> erreur);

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
