#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

// Runs `travail` on a worker thread; `succes` (with the result) or `echec`
// (with the error) then runs on the thread of `receveur`, and is dropped when
// `receveur` is gone by then.
template <class Travail, class Succes, class Echec>
void executerAsync(QObject* receveur, Travail travail, Succes succes, Echec echec)
{
    using R = std::invoke_result_t<Travail>;
    QPointer<QObject> garde(receveur);
    QThreadPool::globalInstance()->start([garde, travail = std::move(travail), succes = std::move(succes),
                                          echec = std::move(echec)]() mutable {
        std::exception_ptr erreur;
        if constexpr (std::is_void_v<R>) {
            try {
                travail();
            } catch (...) {
                erreur = std::current_exception();
            }
            QObject* cible = garde.data();
            if (!cible)
                return;
            QMetaObject::invokeMethod(cible, [garde, erreur, succes = std::move(succes), echec = std::move(echec)]() mutable {
                if (!garde)
                    return;
                if (erreur)
                    echec(erreur);
                else
                    succes();
            }, Qt::QueuedConnection);
        } else {
            std::optional<R> valeur;
            try {
                valeur.emplace(travail());
            } catch (...) {
                erreur = std::current_exception();
            }
            QObject* cible = garde.data();
            if (!cible)
                return;
            QMetaObject::invokeMethod(cible, [garde, erreur, valeur = std::move(valeur), succes = std::move(succes),
                                              echec = std::move(echec)]() mutable {
                if (!garde)
                    return;
                if (erreur)
                    echec(erreur);
                else
                    succes(std::move(*valeur));
            }, Qt::QueuedConnection);
        }
    });
}
