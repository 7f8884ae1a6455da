/*
 * Turns connection settings into compact JSON text and back, and passes that text to and from the
 * storage object it is given. Reading goes from the stored text to a JSON object, then through
 * depuisJson, which starts from a default-built value and replaces the settings whose keys hold
 * one. Values of the wrong type or out of range throw there, and lireParametresConnexion turns
 * that into an empty result. Writing has a single path, versTexteJson, whose text versJson parses
 * back so that both forms agree.
 */
#include "core/donnees/parametres_connexion.h"

#include "core/session/stockage_securise.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace {

// Absent and null both give the default; an empty string is a present value and replaces it.
QString texte(const QJsonObject& o, const char* cle, const QString& defaut)
{
    const QJsonValue v = o.value(QLatin1String(cle));
    if (v.isUndefined() || v.isNull())
        return defaut;
    if (!v.isString())
        throw std::invalid_argument(std::string("clé ") + cle + " : texte attendu");
    return v.toString();
}

// The fraction is cut before the range test: 0.9 becomes 0 and is refused, 86400.7 becomes 86400
// and passes.
int delai(const QJsonObject& o, const char* cle, int defaut)
{
    const QJsonValue v = o.value(QLatin1String(cle));
    if (v.isUndefined() || v.isNull())
        return defaut;
    if (!v.isDouble())
        throw std::invalid_argument(std::string("clé ") + cle + " : nombre attendu");
    const double d = std::trunc(v.toDouble());
    // NaN would pass both comparisons, so isfinite has to refuse it before the cast to int.
    if (!std::isfinite(d) || d < 1 || d > 86400)
        throw std::invalid_argument(std::string("clé ") + cle + " : hors limites");
    return static_cast<int>(d);
}

QByteArray chaineJson(const QString& s)
{
    // QJsonDocument escapes a one-element array; strip the brackets.
    QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    // The text ab gives ["ab"], 6 bytes; mid(1, 4) keeps "ab" with its quotes, so callers add
    // none.
    return a.mid(1, a.size() - 2);
}

} // namespace

ParametresConnexion ParametresConnexion::depuisJson(const QJsonObject& o)
{
    ParametresConnexion p;
    p.host = texte(o, "host", p.host);
    const QJsonValue port = o.value(QLatin1String("port"));
    if (!port.isUndefined() && !port.isNull()) {
        if (!port.isDouble())
            throw std::invalid_argument("clé port : nombre attendu");
        const double d = std::trunc(port.toDouble());
        // The bounds are those of a 32-bit int: outside them the cast below would be undefined.
        if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0)
            throw std::invalid_argument("clé port : hors limites");
        p.port = static_cast<int>(d);
    }
    p.database = texte(o, "database", p.database);
    p.user = texte(o, "user", p.user);
    p.password = texte(o, "password", p.password);
    const QJsonValue secure = o.value(QLatin1String("secure"));
    if (!secure.isUndefined() && !secure.isNull()) {
        if (!secure.isBool())
            throw std::invalid_argument("clé secure : booléen attendu");
        p.secure = secure.toBool();
    }
    p.fichierCa = texte(o, "ca_file", p.fichierCa);
    p.empreinteCertificat = texte(o, "fingerprint", p.empreinteCertificat);
    p.delaiLectureS = delai(o, "read_timeout", p.delaiLectureS);
    p.delaiEcritureS = delai(o, "write_timeout", p.delaiEcritureS);
    p.delaiAttentePoolS = delai(o, "pool_timeout", p.delaiAttentePoolS);
    return p;
}

QJsonObject ParametresConnexion::versJson() const
{
    return QJsonDocument::fromJson(versTexteJson()).object();
}

QByteArray ParametresConnexion::versTexteJson() const
{
    // Keys beyond the first six only when set, so older settings keep their text.
    const ParametresConnexion defauts;
    // Joined by hand because a QJsonObject gives its keys back sorted by name, which would lose
    // the fixed order.
    QByteArray t = "{\"host\":" + chaineJson(host) + ",\"port\":" + QByteArray::number(port)
        + ",\"database\":" + chaineJson(database) + ",\"user\":" + chaineJson(user)
        + ",\"password\":" + chaineJson(password) + ",\"secure\":" + (secure ? "true" : "false");
    if (!fichierCa.isEmpty())
        t += ",\"ca_file\":" + chaineJson(fichierCa);
    if (!empreinteCertificat.isEmpty())
        t += ",\"fingerprint\":" + chaineJson(empreinteCertificat);
    // A delay equal to its default is left out and comes back through depuisJson, so changing a
    // default in the struct also changes what such stored texts mean.
    if (delaiLectureS != defauts.delaiLectureS)
        t += ",\"read_timeout\":" + QByteArray::number(delaiLectureS);
    if (delaiEcritureS != defauts.delaiEcritureS)
        t += ",\"write_timeout\":" + QByteArray::number(delaiEcritureS);
    if (delaiAttentePoolS != defauts.delaiAttentePoolS)
        t += ",\"pool_timeout\":" + QByteArray::number(delaiAttentePoolS);
    return t + "}";
}

QByteArray ParametresConnexion::empreinteNormalisee() const
{
    QByteArray e;
    for (const QChar c : empreinteCertificat) {
        if (c == u':' || c.isSpace())
            continue;
        // The ASCII test must come first: isxdigit is defined only for unsigned char values and
        // EOF.
        if (c.unicode() > 0x7f || !std::isxdigit(c.unicode()))
            throw std::invalid_argument("Empreinte du certificat invalide : 40 chiffres hexadécimaux (SHA-1) attendus.");
        e += char(c.toUpper().unicode());
    }
    // Nothing but separators counts as no fingerprint; "ab:cd" becomes "ABCD", 4 digits, and is
    // refused.
    if (!e.isEmpty() && e.size() != 40)
        throw std::invalid_argument("Empreinte du certificat invalide : 40 chiffres hexadécimaux (SHA-1) attendus.");
    return e;
}

std::optional<ParametresConnexion> lireParametresConnexion(StockageSecurise& stockage)
{
    try {
        const std::optional<QString> texteStocke = stockage.lire(cleParametresConnexion);
        if (!texteStocke)
            return std::nullopt;
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(texteStocke->toUtf8(), &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            return std::nullopt;
        return ParametresConnexion::depuisJson(doc.object());
    } catch (...) {
        // Storage failures and the exceptions of depuisJson end here too, so the caller cannot
        // tell them from settings never saved.
        return std::nullopt;
    }
}

void enregistrerParametresConnexion(StockageSecurise& stockage, const ParametresConnexion& p)
{
    stockage.ecrire(cleParametresConnexion, QString::fromUtf8(p.versTexteJson()));
}
