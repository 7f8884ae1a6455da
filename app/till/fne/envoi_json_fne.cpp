/*
 * Posts a JSON body over a socket and parses the HTTP/1.x reply by hand, blocking the calling
 * thread until it ends. The address and key are checked first; then come the connection and the
 * writing, the reply's head and its body, each stage with its own Echeance. Lecteur holds the
 * received bytes and hands them from one stage to the next. Failures leave as ErreurEnvoiFne,
 * whose flag is true for those met while reading the reply, when the request has already been
 * written. The last two functions bind the delays into a callable and turn the reply's text into a
 * JSON object.
 */
#include "till/fne/envoi_json_fne.h"

#include <QElapsedTimer>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>
#include <memory>

namespace {

// 8388608 bytes. The limit is checked on the buffer, on a declared length, on each chunk and on
// the sum of the chunks, so a reply cannot grow without bound in memory.
constexpr qsizetype tailleMaxReponse = 8 * 1024 * 1024;

// A time budget that starts on construction and is shared by all the waits of a stage. With 5000
// ms, restant() gives 3800 after 1200 ms and 0 after 6000. The floor at 0 matters: Qt's waitFor
// functions take -1 as no time limit.
struct Echeance {
    QElapsedTimer chrono;
    int limiteMs;
    explicit Echeance(int ms) : limiteMs(ms) { chrono.start(); }
    int restant() const { return int(std::max<qint64>(0, limiteMs - chrono.elapsed())); }
    bool depassee() const { return chrono.elapsed() >= limiteMs; }
};

// Buffered reading on a socket it does not own and which must outlive it. Bytes received beyond
// what was asked stay in tampon_ for the next call, so one reader must serve both head and body.
class Lecteur {
public:
    explicit Lecteur(QTcpSocket& s) : s_(s) {}

    // Reads more bytes before the deadline; false once the peer has closed.
    bool lirePlus(const Echeance& e, const QString& messageDelai)
    {
        if (s_.bytesAvailable() == 0) {
            if (e.depassee())
                throw ErreurEnvoiFne(messageDelai, true);
            if (!s_.waitForReadyRead(std::max(1, e.restant()))) {
                // A failed wait has three causes, sorted in this order: the peer closed, which is
                // a normal end for some replies and left to the caller; the deadline passed; or
                // the exchange broke.
                if (s_.state() != QAbstractSocket::ConnectedState || s_.error() == QAbstractSocket::RemoteHostClosedError)
                    return false;
                if (e.depassee())
                    throw ErreurEnvoiFne(messageDelai, true);
                throw ErreurEnvoiFne(QStringLiteral("Échange avec le service FNE interrompu : ") + s_.errorString(), true);
            }
        }
        tampon_ += s_.readAll();
        if (tampon_.size() > tailleMaxReponse)
            throw ErreurEnvoiFne(QStringLiteral("Réponse du service FNE trop volumineuse."), true);
        return true;
    }

    // One line ending in CRLF, without it.
    QByteArray ligne(const Echeance& e, const QString& messageDelai)
    {
        for (;;) {
            // The search covers the whole buffer each time, because a read may end between the CR
            // and the LF. From "ab\r\ncd" the line is "ab", and "cd" stays buffered.
            const qsizetype fin = tampon_.indexOf("\r\n");
            if (fin >= 0) {
                QByteArray l = tampon_.left(fin);
                tampon_.remove(0, fin + 2);
                return l;
            }
            if (!lirePlus(e, messageDelai))
                throw ErreurEnvoiFne(QStringLiteral("Réponse du service FNE incomplète."), true);
        }
    }

    // Returns exactly n bytes or throws if the peer closes sooner; n = 0 returns at once without
    // touching the socket.
    QByteArray octets(qsizetype n, const Echeance& e, const QString& messageDelai)
    {
        while (tampon_.size() < n)
            if (!lirePlus(e, messageDelai))
                throw ErreurEnvoiFne(QStringLiteral("Réponse du service FNE incomplète."), true);
        QByteArray b = tampon_.left(n);
        tampon_.remove(0, n);
        return b;
    }

    // For a reply without a length, where the closing of the connection marks the end. The
    // exchange leaves the buffer empty.
    QByteArray jusquALaFin(const Echeance& e, const QString& messageDelai)
    {
        while (lirePlus(e, messageDelai)) {
        }
        return std::exchange(tampon_, {});
    }

private:
    QTcpSocket& s_;
    QByteArray tampon_;
};

[[noreturn]] void reponseInvalide()
{
    throw ErreurEnvoiFne(QStringLiteral("Réponse HTTP invalide du service FNE."), true);
}

// Guards the key, which goes into a header line as it is: a CR or LF in it would end that line
// early.
bool contientControle(const QString& t)
{
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

} // namespace

// A final status such as 400 or 500 is not an error here: it comes back with its text, and the
// caller must look at the code. Exceptions are for bad arguments, network failures and unreadable
// replies.
ReponseFne envoyerJsonFne(const QString& url, const QString& cle, const ValeurJson& corps, const DelaisFne& delais)
{
    const QUrl adresse(url, QUrl::StrictMode);
    const QString schema = adresse.scheme().toLower();
    if (!adresse.isValid() || (schema != u"http" && schema != u"https") || adresse.host().isEmpty()
        || !adresse.userInfo().isEmpty())
        throw ErreurEnvoiFne(QStringLiteral("Adresse du service FNE invalide."), false);
    if (contientControle(cle))
        throw ErreurEnvoiFne(QStringLiteral("Clé API FNE invalide."), false);
    const bool tls = schema == u"https";
    const int port = adresse.port(tls ? 443 : 80);

    // The request line needs a path, so an address with only a host and the query a=1 gives
    // "/?a=1".
    QByteArray cible = adresse.path(QUrl::FullyEncoded).toUtf8();
    if (cible.isEmpty())
        cible = "/";
    if (adresse.hasQuery())
        cible += '?' + adresse.query(QUrl::FullyEncoded).toUtf8();
    QByteArray hote = adresse.host(QUrl::EncodeUnicode).toUtf8();
    // A colon inside the host means IPv6, which takes brackets so that its colons are not read as
    // the start of a port.
    if (hote.contains(':'))
        hote = '[' + hote + ']';
    // Only a port written in the address is repeated in the header; a default 443 or 80 is left
    // out.
    if (adresse.port() != -1)
        hote += ':' + QByteArray::number(port);
    // Encoded before the length is taken, because content-length counts bytes: "é" is one
    // character but two bytes.
    const QByteArray octetsCorps = corps.versJsonCompact().toUtf8();
    // "connection: close" asks the server to close after its reply, which jusquALaFin() relies on
    // to find the end.
    const QByteArray requete = "POST " + cible + " HTTP/1.1\r\nhost: " + hote + "\r\nauthorization: Bearer " + cle.toUtf8()
                               + "\r\naccept: application/json\r\ncontent-type: application/json\r\ncontent-length: "
                               + QByteArray::number(octetsCorps.size()) + "\r\nconnection: close\r\n\r\n" + octetsCorps;

    // A fresh socket per call: no pooled connection, no resend of a body.
    std::unique_ptr<QTcpSocket> s;
    if (tls)
        s = std::make_unique<QSslSocket>();
    else
        s = std::make_unique<QTcpSocket>();
    // Declared after the socket and so destroyed before it: abort() runs on a live object on each
    // way out, exceptions included.
    struct Fermeture {
        QTcpSocket* s;
        ~Fermeture() { s->abort(); }
    } fermeture{s.get()};

    const QString delaiOuverture = QStringLiteral("Délai dépassé à la connexion au service FNE.");
    {
        // One budget for connecting, the TLS handshake and writing: with 10000 ms, 4000 spent
        // connecting leave 6000 for the rest.
        const Echeance e(delais.ouvertureMs);
        auto echec = [&](bool envoyee) -> void {
            if (e.depassee())
                throw ErreurEnvoiFne(delaiOuverture, envoyee);
            throw ErreurEnvoiFne(QStringLiteral("Connexion au service FNE impossible : ") + s->errorString(), envoyee);
        };
        if (tls)
            static_cast<QSslSocket*>(s.get())->connectToHostEncrypted(adresse.host(), quint16(port));
        else
            s->connectToHost(adresse.host(), quint16(port));
        if (!s->waitForConnected(std::max(1, e.restant())))
            echec(false);
        if (tls && !static_cast<QSslSocket*>(s.get())->waitForEncrypted(std::max(1, e.restant())))
            echec(false);
        s->write(requete);
        // write() only queues the bytes; with no event loop running here, these waits are what
        // sends them.
        while (s->bytesToWrite() > 0)
            if (!s->waitForBytesWritten(std::max(1, e.restant())))
                echec(false);
    }

    Lecteur lecteur(*s);
    const QString delaiEntete = QStringLiteral("Délai dépassé en attendant la réponse du service FNE.");
    int code = 0;
    qsizetype longueur = -1;
    bool morceaux = false;
    {
        const Echeance e(delais.enteteMs);
        // Interim 1xx heads come before the final one.
        do {
            const QByteArray statut = lecteur.ligne(e, delaiEntete);
            // "HTTP/1.1 200 OK" splits into three parts, and the code is the second. Two parts are
            // enough, as the reason phrase may be missing.
            const QList<QByteArray> parts = statut.split(' ');
            if (parts.size() < 2 || !parts[0].startsWith("HTTP/1."))
                reponseInvalide();
            bool ok = false;
            code = parts[1].toInt(&ok);
            if (!ok || code < 100 || code > 999)
                reponseInvalide();
            // Reset for each head, so that a field of an interim head does not decide how the
            // final body is read.
            longueur = -1;
            morceaux = false;
            for (;;) {
                const QByteArray l = lecteur.ligne(e, delaiEntete);
                if (l.isEmpty())
                    break;
                const qsizetype deuxPoints = l.indexOf(':');
                // Refuses both a line without a colon and one with an empty name.
                if (deuxPoints <= 0)
                    reponseInvalide();
                const QByteArray nom = l.left(deuxPoints).trimmed().toLower();
                const QByteArray valeur = l.mid(deuxPoints + 1).trimmed();
                if (nom == "content-length") {
                    longueur = valeur.toLongLong(&ok);
                    if (!ok || longueur < 0)
                        reponseInvalide();
                } else if (nom == "transfer-encoding") {
                    morceaux = valeur.toLower().contains("chunked");
                }
            }
        } while (code >= 100 && code < 200);
    }

    QByteArray brut;
    {
        const QString delaiCorps = QStringLiteral("Délai dépassé en lisant la réponse du service FNE.");
        const Echeance e(delais.corpsMs);
        // Chunked framing is tested first, so it wins over a content-length sent with it, as HTTP
        // requires.
        if (morceaux) {
            for (;;) {
                QByteArray taille = lecteur.ligne(e, delaiCorps);
                // A chunk size is hexadecimal and may carry an extension: "1A;x=y" is cut to "1A",
                // or 26 bytes. A size of 0 ends the body.
                const qsizetype pv = taille.indexOf(';');
                if (pv >= 0)
                    taille.truncate(pv);
                bool ok = false;
                const qsizetype n = taille.trimmed().toLongLong(&ok, 16);
                if (!ok || n < 0 || n > tailleMaxReponse)
                    reponseInvalide();
                if (n == 0)
                    break;
                brut += lecteur.octets(n, e, delaiCorps);
                if (brut.size() > tailleMaxReponse)
                    throw ErreurEnvoiFne(QStringLiteral("Réponse du service FNE trop volumineuse."), true);
                // Consumes the CRLF that follows the chunk's data; without it the next size would
                // be read from an empty line.
                lecteur.ligne(e, delaiCorps);
            }
        } else if (longueur >= 0) {
            // Checked before reading, so an oversized reply is refused on its declared length
            // alone.
            if (longueur > tailleMaxReponse)
                throw ErreurEnvoiFne(QStringLiteral("Réponse du service FNE trop volumineuse."), true);
            brut = lecteur.octets(longueur, e, delaiCorps);
        } else if (code != 204 && code != 304) {
            // Codes 204 and 304 have no body in HTTP, so they skip this read and leave the text
            // empty.
            brut = lecteur.jusquALaFin(e, delaiCorps);
        }
    }

    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call. hasError() means something only after the conversion above it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString texte = utf8(brut);
    if (utf8.hasError())
        throw ErreurEnvoiFne(QStringLiteral("Réponse du service FNE illisible (UTF-8 invalide)."), true);
    return {texte, code};
}

EnvoiJsonFne envoiJsonFne(const DelaisFne& delais)
{
    // The delays are captured by copy, since the callable may outlive the reference passed in.
    return [delais](const QString& url, const QString& cle, const ValeurJson& corps) {
        return envoyerJsonFne(url, cle, corps, delais);
    };
}

// Text that is not JSON, or whose root is not an object, such as "[1]", gives an empty object, so
// callers can look up fields without a separate case for a malformed reply.
ValeurJson decoderReponseFne(const QString& texte)
{
    try {
        ValeurJson v = lireJsonOrdonne(QStringView(texte));
        if (v.estObjet())
            return v;
    } catch (const ErreurJson&) {
    }
    return ValeurJson::objet({}, {});
}
