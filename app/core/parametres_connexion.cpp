/*
 * Converts the connection settings to and from JSON and keeps them in the secure storage. Reading
 * goes from stored text to a parsed object to depuisJson, which checks kinds and throws;
 * lireParametresConnexion turns any such failure into an empty result. Writing goes through
 * versTexteJson, which fixes the key order.
 */
#include "core/parametres_connexion.h"

#include "core/stockage_securise.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <stdexcept>

namespace {

QString texte(const QJsonObject& o, const char* cle, const QString& defaut)
{
    const QJsonValue v = o.value(QLatin1String(cle));
    // An empty string is a value and is kept; only a missing or null key takes the default.
    if (v.isUndefined() || v.isNull())
        return defaut;
    if (!v.isString())
        throw std::invalid_argument(std::string("clé ") + cle + " : texte attendu");
    return v.toString();
}

QByteArray chaineJson(const QString& s)
{
    // QJsonDocument escapes a one-element array; strip the brackets.
    QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    // The array ["a"] becomes "a" with its quotes, so the result can be placed directly in the
    // text being built.
    return a.mid(1, a.size() - 2);
}

} // namespace

ParametresConnexion ParametresConnexion::depuisJson(const QJsonObject& o)
{
    ParametresConnexion p;
    // p starts with the default members, so passing a member as the fallback keeps its default.
    p.host = texte(o, "host", p.host);
    const QJsonValue port = o.value(QLatin1String("port"));
    if (!port.isUndefined() && !port.isNull()) {
        if (!port.isDouble())
            throw std::invalid_argument("clé port : nombre attendu");
        // The fraction is dropped before the range check, so 3306.9 gives 3306. The check must
        // precede the cast, since converting a double outside the range of int is undefined.
        const double d = std::trunc(port.toDouble());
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
    return p;
}

QJsonObject ParametresConnexion::versJson() const
{
    return QJsonObject{{"host", host}, {"port", port}, {"database", database},
                       {"user", user}, {"password", password}, {"secure", secure}};
}

QByteArray ParametresConnexion::versTexteJson() const
{
    // Written by hand because QJsonObject orders its keys alphabetically, which would put database
    // first.
    return "{\"host\":" + chaineJson(host) + ",\"port\":" + QByteArray::number(port)
        + ",\"database\":" + chaineJson(database) + ",\"user\":" + chaineJson(user)
        + ",\"password\":" + chaineJson(password) + ",\"secure\":" + (secure ? "true" : "false") + "}";
}

std::optional<ParametresConnexion> lireParametresConnexion(StockageSecurise& stockage)
{
    // Covers the storage read as well as the kind errors from depuisJson, so the caller cannot
    // tell a failure from absent settings.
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
        return std::nullopt;
    }
}

void enregistrerParametresConnexion(StockageSecurise& stockage, const ParametresConnexion& p)
{
    stockage.ecrire(cleParametresConnexion, QString::fromUtf8(p.versTexteJson()));
}
