#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace async_detail {

// Qt's thread pool and event queue are not built with ThreadSanitizer: the
// hand-over they make between threads is declared to it here.
inline char passage;
inline void publier()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(&passage);
#endif
}
inline void recevoir()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(&passage);
#endif
}

// What the worker hands to the UI thread. Each copy into Qt's queued call is
// published once made; destroyed on the UI thread without its call having run
// (the application ending first), it still sees the worker's writes.
template <class T> struct Remise {
    T contenu;
    explicit Remise(T c) : contenu(std::move(c)) { publier(); }
    Remise(const Remise& r) : contenu(r.contenu) { publier(); }
    Remise(Remise&& r) : contenu(std::move(r.contenu)) { publier(); }
    ~Remise() { recevoir(); }
};

} // namespace async_detail

// Runs `travail` on a worker thread; `succes` (with the result) or `echec`
// (with the error) then runs on the UI thread, where `receveur` lives, and is
// dropped when `receveur` is gone by then. The worker never touches
// `receveur`: the answer goes through the application object, and only the UI
// thread looks whether `receveur` still exists.
template <class Travail, class Succes, class Echec>
void executerAsync(QObject* receveur, Travail travail, Succes succes, Echec echec)
{
    using R = std::invoke_result_t<Travail>;
    QPointer<QObject> garde(receveur);
    QRunnable* tache = QRunnable::create([garde, travail = std::move(travail), succes = std::move(succes),
                                          echec = std::move(echec)]() mutable {
        async_detail::recevoir();
        std::exception_ptr erreur;
        QCoreApplication* app = QCoreApplication::instance();
        if constexpr (std::is_void_v<R>) {
            try {
                travail();
            } catch (...) {
                erreur = std::current_exception();
            }
            async_detail::Remise r(std::tuple(std::move(garde), std::move(erreur), std::move(succes), std::move(echec)));
            QMetaObject::invokeMethod(app, [r = std::move(r)]() mutable {
                async_detail::recevoir();
                auto& [cible, e, ok, ko] = r.contenu;
                if (!cible)
                    return;
                if (e)
                    ko(e);
                else
                    ok();
            }, Qt::QueuedConnection);
        } else {
            std::optional<R> valeur;
            try {
                valeur.emplace(travail());
            } catch (...) {
                erreur = std::current_exception();
            }
            async_detail::Remise r(
                std::tuple(std::move(garde), std::move(erreur), std::move(valeur), std::move(succes), std::move(echec)));
            QMetaObject::invokeMethod(app, [r = std::move(r)]() mutable {
                async_detail::recevoir();
                auto& [cible, e, v, ok, ko] = r.contenu;
                if (!cible)
                    return;
                if (e)
                    ko(e);
                else
                    ok(std::move(*v));
            }, Qt::QueuedConnection);
        }
    });
    async_detail::publier();
    QThreadPool::globalInstance()->start(tache);
}
