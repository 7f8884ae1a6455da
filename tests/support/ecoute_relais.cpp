#include "support/ecoute_relais.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

struct EcouteRelais::Etat {
    ParametresConnexion serveur;
    Relier relier;
    int ecoute = -1;
    quint16 port = 0;
    std::atomic<bool> refus{false};
    bool arrete = false;
    std::mutex m;
    std::vector<int> sockets;
    std::vector<std::thread> fils;
    std::thread accueil;

    void accepter()
    {
        for (;;) {
            const int client = ::accept(ecoute, nullptr, nullptr);
            if (client < 0)
                return;
            // Read once per client, after the accept: pairs already relayed carry on when refusal
            // is switched on.
            if (refus) {
                ::close(client);
                continue;
            }
            const int serveurSql = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(quint16(serveur.port));
            ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
            if (::connect(serveurSql, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(serveurSql);
                ::close(client);
                continue;
            }
            const int oui = 1;
            for (const int s : {client, serveurSql})
                ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &oui, sizeof oui);
            std::lock_guard<std::mutex> verrou(m);
            sockets.push_back(client);
            sockets.push_back(serveurSql);
            // Called on the accept thread with the lock held, so it must return its threads
            // without waiting for the relay to end.
            for (std::thread& t : relier(client, serveurSql))
                fils.push_back(std::move(t));
        }
    }
};

EcouteRelais::EcouteRelais(const ParametresConnexion& serveur, Relier relier) : e_(std::make_unique<Etat>())
{
    e_->serveur = serveur;
    e_->relier = std::move(relier);
    e_->ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the system pick a free one; getsockname then reads it back into the same
    // address.
    a.sin_port = 0;
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    socklen_t taille = sizeof a;
    if (::bind(e_->ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(e_->ecoute, 64) != 0
        || ::getsockname(e_->ecoute, reinterpret_cast<sockaddr*>(&a), &taille) != 0) {
        std::perror("relais");
        std::abort();
    }
    e_->port = ntohs(a.sin_port);
    // Started last, since the thread reads the listener, the account and the function set above.
    e_->accueil = std::thread([this] { e_->accepter(); });
}

EcouteRelais::~EcouteRelais()
{
    arreter();
}

void EcouteRelais::arreter()
{
    // An explicit stop followed by the destructor gets here twice; the second call must not join
    // or close again.
    if (e_->arrete)
        return;
    e_->arrete = true;
    ::shutdown(e_->ecoute, SHUT_RDWR);
    // Once this thread has ended, no new pair can be added behind the loops below.
    e_->accueil.join();
    ::close(e_->ecoute);
    {
        std::lock_guard<std::mutex> verrou(e_->m);
        for (const int s : e_->sockets)
            ::shutdown(s, SHUT_RDWR);
    }
    for (std::thread& t : e_->fils)
        t.join();
    // Closed only after the joins: a descriptor number freed earlier could be reused while a relay
    // thread still works on it.
    for (const int s : e_->sockets)
        ::close(s);
}

void EcouteRelais::refuserConnexions(bool oui)
{
    e_->refus = oui;
}

ParametresConnexion EcouteRelais::parametres() const
{
    ParametresConnexion p = e_->serveur;
    p.host = QStringLiteral("127.0.0.1");
    p.port = e_->port;
    return p;
}
