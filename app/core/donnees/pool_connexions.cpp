/*
 * Lends connections to concurrent callers under one mutex and keeps returned ones for reuse.
 * ouvertes_ counts the free, the lent and those being opened, so the ceiling holds even while the
 * mutex is released to open or check one. A connection given back or a slot freed wakes one
 * waiter, which goes through the whole loop again; closing wakes them all.
 */
#include "core/donnees/pool_connexions.h"

#include <chrono>
#include <optional>

std::unique_ptr<ConnexionMysql> Pool::emprunter()
{
    std::optional<std::chrono::steady_clock::time_point> limite; // taken at the first wait
    std::unique_lock l(mutex_);
    for (;;) {
        if (ferme_)
            throw ErreurBaseNonConnectee();
        if (!libres_.empty()) {
            auto c = std::move(libres_.back());
            libres_.pop_back();
            l.unlock();
            // Checked without the mutex: already out of libres_, the connection cannot be lent to
            // another thread meanwhile.
            if (c->saine())
                return c;
            c.reset(); // dropped by the server: never lent again
            l.lock();
            --ouvertes_;
            continue;
        }
        if (ouvertes_ < BaseDonnees::tailleMaxPool) {
            // The slot is taken before unlocking; otherwise two threads could both open the last
            // one.
            ++ouvertes_;
            l.unlock();
            try {
                return ouvrirConnexion(parametres_);
            } catch (...) {
                l.lock();
                --ouvertes_;
                signaler();
                throw;
            }
        }
        if (!limite)
            limite = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(1, parametres_.delaiAttentePoolS));
        ++enAttente_;
        const std::cv_status attente = libre_.wait_until(l, *limite);
        --enAttente_;
        // State is tested again after a timeout, so a connection returned at the last moment is
        // used on the next turn.
        if (attente == std::cv_status::timeout && !ferme_ && libres_.empty() && ouvertes_ >= BaseDonnees::tailleMaxPool)
            throw ErreurBaseDonnees(
                ErreurBaseDonnees::attenteConnexionDepassee,
                QStringLiteral("Les %1 connexions à la base sont occupées depuis %2 s : réessayez dans un instant.")
                    .arg(BaseDonnees::tailleMaxPool)
                    .arg(parametres_.delaiAttentePoolS));
    }
}

void Pool::rendre(std::unique_ptr<ConnexionMysql> c, bool garder)
{
    if (garder)
        garder = c->remettreEnEtat();
    std::unique_lock l(mutex_);
    if (ferme_ || !garder) {
        --ouvertes_;
        signaler();
        l.unlock();
        c.reset();
        return;
    }
    libres_.push_back(std::move(c));
    signaler();
}

void Pool::fermer()
{
    // Declared outside the locked block, so that the connections are destroyed after the mutex is
    // released; lent ones stay counted until rendre drops them.
    std::vector<std::unique_ptr<ConnexionMysql>> aFermer;
    {
        std::lock_guard l(mutex_);
        ferme_ = true;
        ouvertes_ -= int(libres_.size());
        aFermer.swap(libres_);
        libre_.notify_all();
    }
}

void Pool::signaler()
{
    if (enAttente_ > 0)
        libre_.notify_one();
}
