#pragma once

// A scripted HTTP peer on 127.0.0.1 for the tests of the till's HTTP clients.
// It runs on a thread of its own with blocking sockets, one connection at a
// time, and records each request as received.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

class ServeurHttpEssai {
public:
    struct Reponse {
        QByteArray brut;          // head and body as sent
        int delaiAvantMs = 0;     // wait before answering
        bool fermerSansRepondre = false;
    };
    using Script = std::function<Reponse(const QByteArray& requete)>;

    explicit ServeurHttpEssai(Script script) : script_(std::move(script))
    {
        std::promise<quint16> port;
        auto pret = port.get_future();
        fil_ = std::thread([this, p = std::move(port)]() mutable { boucle(p); });
        port_ = pret.get();
    }
    ~ServeurHttpEssai()
    {
        arret_ = true;
        fil_.join();
    }

    quint16 port() const { return port_; }
    QString url() const { return QStringLiteral("http://127.0.0.1:") + QString::number(port_); }
    QList<QByteArray> requetes() const
    {
        std::lock_guard g(m_);
        return requetes_;
    }

    static QByteArray reponse(int code, const QByteArray& corps, const QByteArray& type = "application/json")
    {
        return "HTTP/1.1 " + QByteArray::number(code) + " X\r\ncontent-type: " + type + "\r\ncontent-length: "
               + QByteArray::number(corps.size()) + "\r\nconnection: close\r\n\r\n" + corps;
    }
    static Reponse json(int code, const QByteArray& corps) { return {reponse(code, corps)}; }

    // The body of a recorded request.
    static QByteArray corps(const QByteArray& requete) { return requete.mid(requete.indexOf("\r\n\r\n") + 4); }

private:
    void boucle(std::promise<quint16>& port)
    {
        QTcpServer serveur;
        serveur.listen(QHostAddress::LocalHost, 0);
        port.set_value(serveur.serverPort());
        while (!arret_) {
            if (!serveur.waitForNewConnection(20))
                continue;
            std::unique_ptr<QTcpSocket> s(serveur.nextPendingConnection());
            const QByteArray requete = lire(*s);
            {
                std::lock_guard g(m_);
                requetes_.append(requete);
            }
            const Reponse r = script_(requete);
            for (int attendu = 0; attendu < r.delaiAvantMs && !arret_; attendu += 10)
                QThread::msleep(10);
            if (!r.fermerSansRepondre) {
                s->write(r.brut);
                s->waitForBytesWritten(2000);
            }
            s->disconnectFromHost();
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->waitForDisconnected(500);
        }
    }

    static QByteArray lire(QTcpSocket& s)
    {
        QByteArray r;
        qsizetype attendu = -1;
        while (attendu < 0 || r.size() < attendu) {
            if (!s.waitForReadyRead(2000))
                break;
            r += s.readAll();
            const qsizetype fin = r.indexOf("\r\n\r\n");
            if (attendu < 0 && fin >= 0) {
                qsizetype longueur = 0;
                for (const QByteArray& l : r.left(fin).split('\n'))
                    if (l.toLower().startsWith("content-length:"))
                        longueur = l.mid(15).trimmed().toLongLong();
                attendu = fin + 4 + longueur;
            }
        }
        return r;
    }

    Script script_;
    std::thread fil_;
    quint16 port_ = 0;
    std::atomic<bool> arret_{false};
    mutable std::mutex m_;
    QList<QByteArray> requetes_;
};
