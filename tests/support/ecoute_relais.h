#pragma once
// The listening half of a TCP relay on loopback, shared by the tests' relay that
// cuts a COMMIT and the benchmarks' relay that delays each message.
#include "core/donnees/parametres_connexion.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Each client accepted on a free loopback port gets a connection of its own to
// the server's port (both without Nagle's delay); `relier` starts the threads
// that relay the pair and returns them. arreter(), or the destructor, closes the
// listener, shuts every pair down, joins their threads and closes the sockets.
class EcouteRelais {
public:
    using Relier = std::function<std::vector<std::thread>(int client, int serveur)>;
    EcouteRelais(const ParametresConnexion& serveur, Relier relier);
    ~EcouteRelais();
    EcouteRelais(const EcouteRelais&) = delete;
    EcouteRelais& operator=(const EcouteRelais&) = delete;
    void arreter();
    // While on, a new client is closed as soon as it comes (a server that no longer answers).
    void refuserConnexions(bool oui);
    // The server's account, through the relay.
    ParametresConnexion parametres() const;

private:
    struct Etat;
    std::unique_ptr<Etat> e_;
};
