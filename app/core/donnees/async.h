#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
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
// (the application ending first), it still sees the worker's writes. Qt frees
// the call where its last reference drops, at times on the worker after the
// call ran: the call empties it and publishes what it read (livrer).
template <class T> struct Remise {
    T contenu;
    explicit Remise(T c) : contenu(std::move(c)) { publier(); }
    Remise(const Remise& r) : contenu(r.contenu) { publier(); }
    Remise(Remise&& r) : contenu(std::move(r.contenu)) { publier(); }
    ~Remise() { recevoir(); }

    // On the UI thread: hands the content to `f`, destroys it there, then
    // publishes, so that Qt may free the emptied call on either thread.
    template <class F> void livrer(F&& f)
    {
        recevoir();
        {
            T c = std::move(contenu);
            f(c);
        }
        publier();
    }
};

// One call's state, shared by pointer only: handing it over leaves nothing on the
// worker. The work (and what it captured) is destroyed on the worker before the
// hand-over is published, so none of its releases (a text shared with the
// answer, say) can race with the UI thread.
template <class Travail, class Valeur, class Succes, class Echec> struct Appel {
    std::optional<Travail> travail;
    QPointer<QObject> cible;
    Succes ok;
    Echec ko;
    std::exception_ptr erreur;
    std::optional<Valeur> valeur;
};

} // namespace async_detail

// The workers of executerAsync. Qt's global pool is left to Qt: its raster
// engine spreads a large fill over that pool and the UI thread waits for it,
// so loads held there by a lock or a slow server would freeze the window.
QThreadPool& poolTravaux();

// Runs `travail` on a worker thread; `succes` (with the result) or `echec`
// (with the error) then runs on the UI thread, where `receveur` lives, and is
// dropped when `receveur` is gone by then. The worker never touches
// `receveur`: the answer goes through the application object, and only the UI
// thread looks whether `receveur` still exists.
template <class Travail, class Succes, class Echec>
void executerAsync(QObject* receveur, Travail travail, Succes succes, Echec echec)
{
    using R = std::invoke_result_t<Travail>;
    constexpr bool sansValeur = std::is_void_v<R>;
    using Valeur = std::conditional_t<sansValeur, bool, R>;
    using Appel = async_detail::Appel<Travail, Valeur, Succes, Echec>;
    auto appel = std::make_shared<Appel>(
        Appel{std::move(travail), QPointer<QObject>(receveur), std::move(succes), std::move(echec), {}, {}});
    QRunnable* tache = QRunnable::create([appel = std::move(appel)]() mutable {
        async_detail::recevoir();
        std::shared_ptr<Appel> a = std::move(appel);
        try {
            if constexpr (sansValeur) {
                (*a->travail)();
                a->valeur.emplace(true);
            } else {
                a->valeur.emplace((*a->travail)());
            }
        } catch (...) {
            a->erreur = std::current_exception();
        }
        a->travail.reset();
        async_detail::Remise r(std::move(a));
        QMetaObject::invokeMethod(QCoreApplication::instance(), [r = std::move(r)]() mutable {
            r.livrer([](std::shared_ptr<Appel>& livre) {
                Appel& c = *livre;
                if (!c.cible)
                    return;
                if (c.erreur)
                    c.ko(c.erreur);
                else if constexpr (sansValeur)
                    c.ok();
                else
                    c.ok(std::move(*c.valeur));
            });
        }, Qt::QueuedConnection);
    });
    async_detail::publier();
    poolTravaux().start(tache);
}

// Runs `f` on the UI thread, from any thread: a worker's way to show something
// before its work ends (a progress, a document). What `f` captured goes to the
// UI thread whole and is destroyed there; capture by value, nothing const (a
// const capture is copied, not moved, and its copy would stay on the worker).
template <class F> void executerSurFilUi(F f)
{
    async_detail::Remise r(std::make_shared<F>(std::move(f)));
    QMetaObject::invokeMethod(QCoreApplication::instance(), [r = std::move(r)]() mutable {
        r.livrer([](std::shared_ptr<F>& g) { (*g)(); });
    }, Qt::QueuedConnection);
}

// Starts `tache` on a pool of one's own (journal writes kept in order, say),
// its hand-overs declared like executerAsync's: what the caller wrote before
// is seen by `tache`, and what `tache` did by whoever waits with attendrePool.
inline void lancerSurPool(QThreadPool& pool, std::function<void()> tache)
{
    std::function<void()> enveloppe = [tache = std::move(tache)]() mutable {
        async_detail::recevoir();
        tache();
        tache = nullptr;
        async_detail::publier();
    };
    async_detail::publier();
    pool.start(std::move(enveloppe));
}

inline void attendrePool(QThreadPool& pool)
{
    pool.waitForDone();
    async_detail::recevoir();
}
