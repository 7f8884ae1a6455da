#include "support/relais_coupure.h"

#include <QByteArray>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

struct RelaisCoupure::Etat {
    ParametresConnexion serveur;
    int ecoute = -1;
    quint16 port = 0;
    std::mutex m;
    std::optional<Coupure> armee;
    std::function<void()> apresEnvoi;
    std::atomic<int> coupures{0};
    std::atomic<bool> refus{false};
    std::vector<int> sockets;
    std::vector<std::thread> fils;
    std::thread accueil;

    static bool envoyerTout(int s, const char* d, std::size_t n)
    {
        for (std::size_t fait = 0; fait < n;) {
            const ssize_t k = ::send(s, d + fait, n - fait, MSG_NOSIGNAL);
            if (k <= 0)
                return false;
            fait += std::size_t(k);
        }
        return true;
    }

    // A COM_QUERY whose statements hold a COMMIT (alone, after another, or in a Galera node's block), unless they only
    // read: a read-only transaction's COMMIT decides nothing, and the cut waits for the one that writes.
    static bool porteValidation(const QByteArray& charge)
    {
        if (charge.isEmpty() || charge.at(0) != 0x03)
            return false;
        static const QRegularExpression validation(QStringLiteral("(^|;\\s*)COMMIT(;|$| END)"));
        static const QRegularExpression lecture(QStringLiteral("\\bSELECT\\b"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression ecriture(QStringLiteral("\\b(INSERT|UPDATE|DELETE|REPLACE)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const QString texte = QString::fromUtf8(charge.mid(1)).remove(QStringLiteral("SELECT RELEASE_ALL_LOCKS()"));
        return validation.match(texte).hasMatch() && (ecriture.match(texte).hasMatch() || !lecture.match(texte).hasMatch());
    }

    void relayer(int client, int serveurSql)
    {
        QByteArray recu; // from the client, not yet forwarded (whole packets only)
        char tampon[1 << 16];
        for (;;) {
            pollfd f[2] = {{client, POLLIN, 0}, {serveurSql, POLLIN, 0}};
            if (::poll(f, 2, -1) < 0)
                break;
            if (f[1].revents) {
                const ssize_t n = ::recv(serveurSql, tampon, sizeof tampon, 0);
                if (n <= 0 || !envoyerTout(client, tampon, std::size_t(n)))
                    break;
            }
            if (!f[0].revents)
                continue;
            const ssize_t n = ::recv(client, tampon, sizeof tampon, 0);
            if (n <= 0)
                break;
            recu.append(tampon, n);
            bool couper = false;
            while (recu.size() >= 4) {
                const qsizetype longueur = qsizetype(quint8(recu[0])) | qsizetype(quint8(recu[1])) << 8
                    | qsizetype(quint8(recu[2])) << 16;
                if (recu.size() < 4 + longueur)
                    break;
                const QByteArray paquet = recu.left(4 + longueur);
                recu.remove(0, 4 + longueur);
                std::optional<Coupure> c;
                std::function<void()> apres;
                if (porteValidation(paquet.mid(4))) {
                    std::lock_guard<std::mutex> l(m);
                    c = std::exchange(armee, std::nullopt);
                    apres = std::exchange(apresEnvoi, {});
                }
                if (c == Coupure::avantEnvoi) {
                    couper = true;
                    break;
                }
                if (!envoyerTout(serveurSql, paquet.constData(), std::size_t(paquet.size())))
                    break;
                if (c == Coupure::apresEnvoi) {
                    if (apres)
                        apres();
                    couper = true;
                    break;
                }
            }
            if (couper) {
                ++coupures;
                break;
            }
        }
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(serveurSql, SHUT_RDWR);
    }

    void accepter()
    {
        for (;;) {
            const int client = ::accept(ecoute, nullptr, nullptr);
            if (client < 0)
                return;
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
            fils.emplace_back([this, client, serveurSql] { relayer(client, serveurSql); });
        }
    }
};

RelaisCoupure::RelaisCoupure(const ParametresConnexion& serveur) : e_(std::make_unique<Etat>())
{
    e_->serveur = serveur;
    e_->ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = 0;
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    socklen_t taille = sizeof a;
    if (::bind(e_->ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(e_->ecoute, 64) != 0
        || ::getsockname(e_->ecoute, reinterpret_cast<sockaddr*>(&a), &taille) != 0) {
        std::perror("relais");
        std::abort();
    }
    e_->port = ntohs(a.sin_port);
    e_->accueil = std::thread([this] { e_->accepter(); });
}

RelaisCoupure::~RelaisCoupure()
{
    ::shutdown(e_->ecoute, SHUT_RDWR);
    e_->accueil.join();
    ::close(e_->ecoute);
    {
        std::lock_guard<std::mutex> verrou(e_->m);
        for (const int s : e_->sockets)
            ::shutdown(s, SHUT_RDWR);
    }
    for (std::thread& t : e_->fils)
        t.join();
    for (const int s : e_->sockets)
        ::close(s);
}

ParametresConnexion RelaisCoupure::parametres() const
{
    ParametresConnexion p = e_->serveur;
    p.host = QStringLiteral("127.0.0.1");
    p.port = e_->port;
    return p;
}

void RelaisCoupure::armer(Coupure c, std::function<void()> apresEnvoi)
{
    std::lock_guard<std::mutex> l(e_->m);
    e_->armee = c;
    e_->apresEnvoi = std::move(apresEnvoi);
}

void RelaisCoupure::refuserConnexions(bool oui) { e_->refus = oui; }

int RelaisCoupure::coupures() const { return e_->coupures.load(); }
