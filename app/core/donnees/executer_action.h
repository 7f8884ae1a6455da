#pragma once

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"

#include <QWidget>
#include <functional>

// Runs `action` (a service call returning a French message) on a worker
// thread. Its message becomes a success toast, an ErreurMetier its message as
// an error toast and any other failure "Erreur : " and the error's text; then
// `apres` receives whether it succeeded. Nothing runs on the UI thread once
// `ecran` is gone.
template <class Action>
void executerAction(QWidget* ecran, Action action, std::function<void(bool)> apres = {})
{
    const MessagerToast messager = MessagerToast::depuisContexte(ecran);
    executerAsync(
        ecran, std::move(action),
        [messager, apres](const QString& message) {
            messager.afficher({message});
            if (apres)
                apres(true);
        },
        [messager, apres](std::exception_ptr erreur) {
            messager.afficher({texteErreur(erreur), messager.couleurErreur()});
            if (apres)
                apres(false);
        });
}
