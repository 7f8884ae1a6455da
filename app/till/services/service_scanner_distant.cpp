/*
 * Answers barcode posts over HTTP and hands accepted codes to the till, or keeps them briefly in
 * memory. The HTTP adapter reduces a request to plain values, and traiterRequete decides the reply
 * through a block check, the route, the token, the body size and then the JSON. An accepted code
 * goes to publierCode, which emits it when a slot is connected and otherwise queues it for
 * prendreCodesRecents. Port, token and on/off switch live in the workstation's store, while
 * failure counts and queued codes last as long as the object. No lock guards that state, so calls
 * belong on one thread.
 */
#include "till/services/service_scanner_distant.h"

#include "core/donnees/outils_service.h"
#include "core/session/etat_session.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTcpServer>
#include <stdexcept>

// Translates between Qt's HTTP types and traiterRequete, holding no state of its own. The service
// owns this object through serveur_, so the reference stays valid while requests arrive.
class ServeurScannerHttp : public QAbstractHttpServer {
public:
    explicit ServeurScannerHttp(ServiceScannerDistant& service) : service_(service) {}

protected:
    bool handleRequest(const QHttpServerRequest& requete, QTcpSocket* socket) override
    {
        QByteArray autorisation;
        int nombre = 0;
        // Headers are walked by hand to count the authorization entries whatever their letter
        // case. Two of them would leave it unclear which value counts, so the connection is
        // dropped without a reply.
        for (const auto& [nom, valeur] : requete.headers())
            if (nom.compare("authorization", Qt::CaseInsensitive) == 0) {
                autorisation = valeur;
                ++nombre;
            }
        QHttpServerResponder repondeur = makeResponder(requete, socket);
        if (nombre > 1) {
            socket->abort();
            return true;
        }
        QByteArray methode;
        switch (requete.method()) {
        case QHttpServerRequest::Method::Post: methode = "POST"; break;
        case QHttpServerRequest::Method::Get: methode = "GET"; break;
        // Other methods need no name of their own: traiterRequete accepts POST alone, so GET and
        // this value both end as 404.
        default: methode = "AUTRE"; break;
        }
        // This text is the key of the failure counts. Requests without a known address share the
        // "?" entry.
        const QString adresse = requete.remoteAddress().isNull() ? QStringLiteral("?") : requete.remoteAddress().toString();
        const ReponseScanner r =
            service_.traiterRequete(adresse, methode, requete.url().path(), autorisation, requete.body());
        repondeur.write(r.corps, "application/json; charset=utf-8",
                        QHttpServerResponder::StatusCode(r.statut));
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override { socket->abort(); }

private:
    ServiceScannerDistant& service_;
};

namespace {

// The single instance pointer sits behind a function so that instance(), instanceExistante() and
// the destructor work on the same variable.
ServiceScannerDistant*& instanceGlobale()
{
    static ServiceScannerDistant* s = nullptr;
    return s;
}

QByteArray message(const QString& texte)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("message"), texte}}).toJson(QJsonDocument::Compact);
}

// Constant time over equal lengths.
bool egauxTempsConstant(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered with OR and no early exit, so the time taken does not tell where
    // the first mismatch lies. For example 0x41 against 0x43 gives 0x02, and later equal bytes
    // cannot clear it.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

ServiceScannerDistant::ServiceScannerDistant(StockageSecurise& stockage, std::function<QDateTime()> horloge,
                                             QObject* parent)
    : QObject(parent), stockage_(stockage), horloge_(std::move(horloge))
{
}

ServiceScannerDistant::~ServiceScannerDistant()
{
    // A separately built object, such as one with its own clock, must not clear the shared pointer
    // when it dies.
    if (instanceGlobale() == this)
        instanceGlobale() = nullptr;
}

ServiceScannerDistant& ServiceScannerDistant::instance(StockageSecurise& stockage)
{
    // The store is used on the first call; later calls return the existing object whatever store
    // they pass. The connection has s as its context, so Qt drops it when s is destroyed.
    if (!instanceGlobale()) {
        auto* s = new ServiceScannerDistant(stockage);
        // The listener stops at logout; its stored switch restarts it at the next till.
        QObject::connect(&EtatSession::instance(), &EtatSession::changee, s, [s] {
            if (!EtatSession::instance().utilisateur())
                s->arreter(false);
        });
        instanceGlobale() = s;
    }
    return *instanceGlobale();
}

ServiceScannerDistant* ServiceScannerDistant::instanceExistante()
{
    return instanceGlobale();
}

QDateTime ServiceScannerDistant::maintenant() const
{
    return horloge_ ? horloge_() : QDateTime::currentDateTimeUtc();
}

// A missing or non-numeric setting gives 8765. The range is not checked here; demarrer does that
// on the value it finally uses.
int ServiceScannerDistant::lirePort()
{
    bool ok = false;
    const int p = stockage_.lire(cleScannerPort).value_or(QString()).toInt(&ok);
    return ok ? p : portParDefaut;
}

void ServiceScannerDistant::definirPort(int port)
{
    exigerDroit(droitScanner);
    if (port < 1024 || port > 65535)
        throw std::invalid_argument("Le port doit être compris entre 1024 et 65535.");
    // A running listener keeps its current port; the stored one is read at a later demarrer.
    stockage_.ecrire(cleScannerPort, QString::number(port));
}

QString ServiceScannerDistant::lireJeton()
{
    exigerDroit(droitScanner);
    return jeton();
}

// Looks in memory, then in the store, and makes a new token when the stored one has fewer than 32
// characters. A generated token has 43: 32 bytes are 256 bits, at 6 bits per character, with the
// padding left out.
QString ServiceScannerDistant::jeton()
{
    if (jeton_)
        return *jeton_;
    const QString stocke = stockage_.lire(cleScannerJeton).value_or(QString());
    if (stocke.size() < 32)
        return nouveauJeton();
    jeton_ = stocke;
    return stocke;
}

QString ServiceScannerDistant::creerJeton()
{
    exigerDroit(droitScanner);
    return nouveauJeton();
}

QString ServiceScannerDistant::nouveauJeton()
{
    QByteArray octets(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(octets.begin(), octets.end());
    const QString jeton = QString::fromLatin1(
        octets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // The store is written before the memory copy, so a write that throws leaves the token in use
    // unchanged. Once both are set, phones holding the former token get 401.
    stockage_.ecrire(cleScannerJeton, jeton);
    jeton_ = jeton;
    return jeton;
}

QList<QHostAddress> ServiceScannerDistant::adressesReseauLocal()
{
    QList<QHostAddress> r;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                r.append(e.ip());
    }
    return r;
}

void ServiceScannerDistant::demarrer(std::optional<int> port, std::optional<QList<QHostAddress>> adresses)
{
    if (serveur_)
        return;
    exigerDroit(droitScanner);
    // Creates and stores the token if there is none yet, before a socket opens.
    jeton();
    const int p = port.value_or(lirePort());
    if (p < 0 || p > 65535) // 0: a free port, chosen by the system
        throw std::invalid_argument("Le port doit être compris entre 1024 et 65535.");
    const QList<QHostAddress> cibles = adresses.value_or(adressesReseauLocal());
    if (cibles.isEmpty())
        throw std::runtime_error("aucune carte réseau");
    // The server stays local until its sockets listen. If one address fails, the exception
    // destroys it together with the sockets already opened, and serveur_ stays null so that
    // demarrer can be tried again.
    auto serveur = std::make_unique<ServeurScannerHttp>(*this);
    for (const QHostAddress& a : cibles) {
        if (a == QHostAddress::Any || a == QHostAddress::AnyIPv4 || a == QHostAddress::AnyIPv6)
            continue;
        auto* tcp = new QTcpServer(serveur.get());
        if (!tcp->listen(a, quint16(p)))
            throw std::runtime_error(tcp->errorString().toStdString());
        serveur->bind(tcp);
    }
    // Reached with no socket when the caller's list held nothing but any-addresses, which the loop
    // skips.
    if (serveur->servers().isEmpty())
        throw std::runtime_error("aucune carte réseau");
    serveur_ = std::move(serveur);
    stockage_.ecrire(cleScannerActif, QStringLiteral("1"));
}

// Destroying the server closes its listening sockets, which are its children. A second call finds
// nothing to stop but still stores "0" when asked to.
void ServiceScannerDistant::arreter(bool enregistrer)
{
    serveur_.reset();
    if (enregistrer)
        stockage_.ecrire(cleScannerActif, QStringLiteral("0"));
}

std::optional<int> ServiceScannerDistant::portEcoute() const
{
    if (!serveur_ || serveur_->servers().isEmpty())
        return std::nullopt;
    // Read from the first socket, so a start on port 0 reports the number the system picked there.
    return serveur_->servers().first()->serverPort();
}

QList<QHostAddress> ServiceScannerDistant::adressesEcoute() const
{
    QList<QHostAddress> r;
    if (serveur_)
        for (QTcpServer* s : serveur_->servers())
            r.append(s->serverAddress());
    return r;
}

// Tells the stored wish, not the running state: after a logout it is still true while portEcoute
// is empty.
bool ServiceScannerDistant::activationEnregistree()
{
    return stockage_.lire(cleScannerActif).value_or(QString()) == u"1";
}

ReponseScanner ServiceScannerDistant::traiterRequete(const QString& client, const QByteArray& methode,
                                                     const QString& chemin, const QByteArray& autorisation,
                                                     const QByteArray& corps)
{
    const QDateTime now = maintenant();
    // With the limit at 5, the sixth request is refused even with the right token. The 300 s run
    // from the first failure, and refused requests neither raise the count nor extend the wait.
    if (auto it = echecs_.find(client); it != echecs_.end() && it->nombreEchecs >= echecsAvantBlocage
                                        && it->premierEchec.secsTo(now) < dureeBlocageS)
        return {429, message(QStringLiteral("Trop de tentatives."))};
    // Checked ahead of the token, so a wrong path or method adds no failure.
    if (methode != "POST" || chemin != cheminScannerDistant)
        return {404, message(QStringLiteral("Introuvable."))};

    bool authentifie = false;
    // The prefix is matched with its exact case and is 7 bytes long, hence mid(7).
    if (autorisation.startsWith("Bearer "))
        authentifie = egauxTempsConstant(autorisation.mid(7).trimmed(), jeton().toUtf8());
    if (!authentifie) {
        auto it = echecs_.find(client);
        // An expired entry is dropped so that this failure opens a new window with a count of 1.
        // Without that, a client back after 300 s would add to its old count and old start time.
        if (it != echecs_.end() && it->premierEchec.secsTo(now) >= dureeBlocageS) {
            echecs_.erase(it);
            it = echecs_.end();
        }
        if (it == echecs_.end())
            echecs_.insert(client, {now, 1});
        else
            ++it->nombreEchecs;
        return {401, message(QStringLiteral("Non authentifié."))};
    }
    echecs_.remove(client);

    // Counts bytes, not characters: 4096 pass and 4097 give 413.
    if (corps.size() > tailleMaxCorps)
        return {413, message(QStringLiteral("Requête trop volumineuse."))};
    // Stateless makes a sequence cut off at the end of the body an error instead of input awaiting
    // more bytes. hasError means something only once the conversion has run, so it is read after
    // texte is built.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString texte = utf8(corps);
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(texte.toUtf8(), &erreur);
    if (utf8.hasError() || erreur.error != QJsonParseError::NoError)
        return {422, message(QStringLiteral("Corps JSON invalide."))};
    // A body that is not an object, a missing field and a non-string value all end as an empty
    // code. {"codebarre": 123} therefore gets 422, while "123" in quotes passes.
    const QJsonValue valeur = doc.isObject() ? doc.object().value(QStringLiteral("codebarre")) : QJsonValue();
    const QString code = valeur.isString() ? valeur.toString().trimmed() : QString();
    if (code.isEmpty() || code.size() > longueurMaxCode)
        return {422, message(QStringLiteral("Le champ codebarre est requis (100 caractères maximum)."))};
    // The phone gets 200 whether a till took the code at once or it was queued.
    publierCode(code);
    return {200, QByteArrayLiteral("{\"success\":true}")};
}

void ServiceScannerDistant::purger()
{
    const QDateTime now = maintenant();
    // The comparison is strict and in whole seconds: a code aged 120 s stays, one aged 121 s goes.
    codesRecents_.removeIf([&](const CodeRecu& c) { return c.recuLe.secsTo(now) > dureeCodesRecentsS; });
}

void ServiceScannerDistant::publierCode(const QString& code)
{
    // A code handed to a till that listens is not kept for the next one.
    if (isSignalConnected(QMetaMethod::fromSignal(&ServiceScannerDistant::codeRecu))) {
        Q_EMIT codeRecu(code);
        return;
    }
    purger();
    codesRecents_.append({maintenant(), code});
    // Codes are appended in order of arrival, so the front is the oldest; a 21st code pushes out
    // the first.
    while (codesRecents_.size() > nombreMaxCodesRecents)
        codesRecents_.removeFirst();
}

// ouvert: les codes reçus par ce poste, en mémoire
QStringList ServiceScannerDistant::prendreCodesRecents()
{
    // Expired codes are removed here too, since nothing else drops them between two arrivals.
    purger();
    QStringList r;
    for (const CodeRecu& c : codesRecents_)
        r.append(c.code);
    codesRecents_.clear();
    return r;
}
