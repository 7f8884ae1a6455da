#include "support/relais_coupure.h"

#include "support/ecoute_relais.h"

#include <QByteArray>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

struct RelaisCoupure::Etat {
    std::mutex m;
    std::optional<Coupure> armee;
    std::function<void()> apresEnvoi;
    std::atomic<int> coupures{0};
    std::unique_ptr<EcouteRelais> ecoute;
    // The held message: the number of the connection it came on, then whether it may go and whether it went.
    std::condition_variable changement;
    int connexions = 0;
    int retenueSur = 0;
    bool livrer = false;
    bool livree = false;
    bool arret = false;

    // A connection opened after the held one has closed: the held message goes.
    void fermee(int numero)
    {
        std::lock_guard<std::mutex> l(m);
        if (retenueSur > 0 && numero > retenueSur && !livrer) {
            livrer = true;
            changement.notify_all();
        }
    }

    // Noted before the client sees the cut: its read-back's connection comes after.
    void livrerRetenue(int numero, int client, int serveurSql, const QByteArray& paquet)
    {
        {
            std::lock_guard<std::mutex> l(m);
            retenueSur = numero;
        }
        ::shutdown(client, SHUT_RDWR);
        bool aLivrer = false;
        {
            std::unique_lock<std::mutex> l(m);
            changement.wait(l, [&] { return livrer || arret; });
            aLivrer = livrer; // a relay stopped first delivers nothing
        }
        if (aLivrer && envoyerTout(serveurSql, paquet.constData(), std::size_t(paquet.size()))) {
            pollfd f{serveurSql, POLLIN, 0};
            ::poll(&f, 1, 20000);
        }
        std::lock_guard<std::mutex> l(m);
        livree = true;
        changement.notify_all();
    }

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

    // A COM_QUERY whose statements hold a COMMIT (alone, after another, or in a Galera node's block) of a transaction
    // that wrote, in that message or an earlier one (`ecrit`, kept per connection): a read-only transaction's COMMIT
    // decides nothing, and the cut waits for the one that writes.
    static bool porteValidation(const QByteArray& charge, bool& ecrit)
    {
        if (charge.isEmpty() || charge.at(0) != 0x03)
            return false;
        static const QRegularExpression validation(QStringLiteral("(^|;\\s*)(COMMIT|ROLLBACK)(;|$| END)"));
        static const QRegularExpression ecriture(QStringLiteral("\\b(INSERT|UPDATE|DELETE|REPLACE)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const QString texte = QString::fromUtf8(charge.mid(1));
        ecrit = ecrit || ecriture.match(texte).hasMatch();
        const QRegularExpressionMatch fin = validation.match(texte);
        if (!fin.hasMatch())
            return false;
        const bool porte = ecrit && fin.captured(2) == u"COMMIT";
        ecrit = false;
        return porte;
    }

    void relayer(int numero, int client, int serveurSql)
    {
        QByteArray recu; // from the client, not yet forwarded (whole packets only)
        bool ecrit = false; // the open transaction has written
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
                if (porteValidation(paquet.mid(4), ecrit)) {
                    std::lock_guard<std::mutex> l(m);
                    c = std::exchange(armee, std::nullopt);
                    apres = std::exchange(apresEnvoi, {});
                }
                // A cut is counted before the client can see it: the test reads the count once its read-back is over.
                if (c == Coupure::avantEnvoi) {
                    ++coupures;
                    // The server's side closed first: what `apres` does follows the dropped transaction's end.
                    if (apres) {
                        ::shutdown(serveurSql, SHUT_RDWR);
                        apres();
                    }
                    couper = true;
                    break;
                }
                if (c == Coupure::retenue) {
                    ++coupures;
                    livrerRetenue(numero, client, serveurSql, paquet);
                    couper = true;
                    break;
                }
                if (!envoyerTout(serveurSql, paquet.constData(), std::size_t(paquet.size())))
                    break;
                if (c == Coupure::apresEnvoi) {
                    if (apres)
                        apres();
                    ++coupures;
                    couper = true;
                    break;
                }
            }
            if (couper)
                break;
        }
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(serveurSql, SHUT_RDWR);
        fermee(numero);
    }
};

RelaisCoupure::RelaisCoupure(const ParametresConnexion& serveur) : e_(std::make_unique<Etat>())
{
    e_->ecoute = std::make_unique<EcouteRelais>(serveur, [e = e_.get()](int client, int serveurSql) {
        int numero = 0;
        {
            std::lock_guard<std::mutex> l(e->m);
            numero = ++e->connexions;
        }
        std::vector<std::thread> fils;
        fils.emplace_back([e, numero, client, serveurSql] { e->relayer(numero, client, serveurSql); });
        return fils;
    });
}

RelaisCoupure::~RelaisCoupure()
{
    {
        std::lock_guard<std::mutex> l(e_->m);
        e_->arret = true;
        e_->changement.notify_all();
    }
    e_->ecoute->arreter();
}

ParametresConnexion RelaisCoupure::parametres() const
{
    return e_->ecoute->parametres();
}

void RelaisCoupure::armer(Coupure c, std::function<void()> apresEnvoi)
{
    std::lock_guard<std::mutex> l(e_->m);
    e_->armee = c;
    e_->apresEnvoi = std::move(apresEnvoi);
}

void RelaisCoupure::refuserConnexions(bool oui) { e_->ecoute->refuserConnexions(oui); }

int RelaisCoupure::coupures() const { return e_->coupures.load(); }

bool RelaisCoupure::attendreRetenueLivree()
{
    std::unique_lock<std::mutex> l(e_->m);
    const bool livree = e_->changement.wait_for(l, std::chrono::seconds(60), [&] { return e_->livree; });
    e_->retenueSur = 0;
    e_->livrer = false;
    e_->livree = false;
    return livree;
}
