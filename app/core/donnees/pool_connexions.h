#pragma once

#include "core/donnees/connexion_mysql.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// The connections of one set of settings, at most BaseDonnees::tailleMaxPool, each lent to one caller at a time.
class Pool {
public:
    explicit Pool(ParametresConnexion p) : parametres_(std::move(p)) {}
    ~Pool() { fermer(); }

    const ParametresConnexion& parametres() const { return parametres_; }
    // A free connection found sound, else a new one while fewer than the most are open, else a bounded wait.
    std::unique_ptr<ConnexionMysql> emprunter();
    // Back to the free ones, reset when a caller changed its session; dropped without `garder`.
    void rendre(std::unique_ptr<ConnexionMysql> c, bool garder);
    void fermer();

private:
    // Under the mutex: wakes a borrower, when one waits.
    void signaler();

    ParametresConnexion parametres_;
    // Standard types: Qt's wait condition releases its mutex where ThreadSanitizer cannot see it.
    std::mutex mutex_;
    std::condition_variable libre_;
    std::vector<std::unique_ptr<ConnexionMysql>> libres_;
    int ouvertes_ = 0;
    int enAttente_ = 0; // borrowers waiting on libre_
    bool ferme_ = false;
};

// Borrows a connection for one scope and always gives it back.
class Emprunt {
public:
    explicit Emprunt(std::shared_ptr<Pool> pool) : pool_(std::move(pool)), c_(pool_->emprunter()) {}
    ~Emprunt()
    {
        if (c_)
            pool_->rendre(std::move(c_), garder_);
    }
    ConnexionMysql& operator*() { return *c_; }
    bool active() const { return bool(c_); }
    // Drops the connection, found closed, for another one.
    ConnexionMysql& remplacer()
    {
        pool_->rendre(std::move(c_), false);
        c_ = pool_->emprunter();
        return *c_;
    }
    void jeter() { garder_ = false; }

    // A lost connection is dropped at once; a statement that never reached the
    // server is tried once more on another connection when `rejouable`.
    template <class F> auto executer(F&& f, bool rejouable = true)
    {
        for (int essai = 0;; ++essai) {
            try {
                return f(*c_);
            } catch (const ErreurBaseDonnees& e) {
                if (!e.connexionPerdue())
                    throw;
                const bool rejouer = rejouable && essai == 0 && c_->rienEnvoye;
                pool_->rendre(std::move(c_), false);
                if (!rejouer)
                    throw;
                c_ = pool_->emprunter();
            }
        }
    }

private:
    std::shared_ptr<Pool> pool_;
    std::unique_ptr<ConnexionMysql> c_;
    bool garder_ = true;
};
