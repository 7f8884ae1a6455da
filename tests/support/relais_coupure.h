#pragma once

#include "core/donnees/parametres_connexion.h"

#include <functional>
#include <memory>

// A TCP relay on loopback between clients and the test server that cuts, once armed, the connection whose next
// message carries a COMMIT: the message dropped (avantEnvoi; `apresEnvoi`, when given, runs once the server's side is
// closed, before the client's), or forwarded and, once `apresEnvoi` returned (the test waits there for the server to
// have committed), the answer dropped. Either way both sides are closed. Held
// (retenue), the client's side is closed at once and the message, still on its way, reaches the server only once the
// next connection opened after it has closed (the client's read-back over); its answer is then awaited and dropped.
// `apresEnvoi` runs on the relay's thread: what it uses must not be shared unguarded with the test's thread (the cut
// that wakes the test is no synchronisation ThreadSanitizer sees). A connection of its own, or the pool, will do.
class RelaisCoupure {
public:
    enum class Coupure { avantEnvoi, apresEnvoi, retenue };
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
    // Until the held message has reached the server and been answered (or the server closed that connection); false
    // when nothing was delivered within a minute.
    bool attendreRetenueLivree();

private:
    struct Etat;
    std::unique_ptr<Etat> e_;
};
