#pragma once

#include "core/donnees/parametres_connexion.h"

#include <functional>
#include <memory>

// A TCP relay on loopback between clients and the test server that cuts, once armed, the connection whose next
// message carries a COMMIT: the message dropped (avantEnvoi), or forwarded and, once `apresEnvoi` returned (the test
// waits there for the server to have committed), the answer dropped. Either way both sides are closed.
// `apresEnvoi` runs on the relay's thread: what it uses must not be shared unguarded with the test's thread (the cut
// that wakes the test is no synchronisation ThreadSanitizer sees). A connection of its own, or the pool, will do.
class RelaisCoupure {
public:
    enum class Coupure { avantEnvoi, apresEnvoi };
    explicit RelaisCoupure(const ParametresConnexion& serveur);
    ~RelaisCoupure();
    RelaisCoupure(const RelaisCoupure&) = delete;
    RelaisCoupure& operator=(const RelaisCoupure&) = delete;
    // The same account, through the relay.
    ParametresConnexion parametres() const;
    void armer(Coupure c, std::function<void()> apresEnvoi = {});
    // While on, a new connection is closed as soon as it comes (a server that no longer answers).
    void refuserConnexions(bool oui);
    // Connections cut so far.
    int coupures() const;

private:
    struct Etat;
    std::unique_ptr<Etat> e_;
};
