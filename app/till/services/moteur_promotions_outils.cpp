/*
 * Builds the promotion details as JSON text piece by piece: texte, decimal and entier give
 * finished values, which objet and liste join without escaping them again.
 */
#include "till/services/moteur_promotions_outils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace outils_promotions::json {

QString texte(const QString& t)
{
    // Qt escapes the string inside a one-element array, then the two brackets are cut off.
    const QByteArray a = QJsonDocument(QJsonArray{t}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}
QString texte(const std::optional<QString>& t) { return t ? texte(*t) : QStringLiteral("null"); }
QString decimal(double v)
{
    // JSON has no infinity or NaN.
    if (!std::isfinite(v))
        return QStringLiteral("0.0");
    // Whole values keep a decimal: 5 gives "5.0", 2.5 gives "2.5".
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v)) + QStringLiteral(".0");
    return QString::number(v, 'g', 15);
}
QString entier(qint64 v) { return QString::number(v); }
QString entier(std::optional<qint64> v) { return v ? entier(*v) : QStringLiteral("null"); }
QString objet(std::initializer_list<std::pair<const char*, QString>> champs)
{
    QStringList l;
    for (const auto& [k, v] : champs)
        l << texte(QString::fromLatin1(k)) + u':' + v;
    return u'{' + l.join(u',') + u'}';
}
QString liste(const QStringList& elements) { return u'[' + elements.join(u',') + u']'; }

} // namespace outils_promotions::json
