/*
 * Checks numbers against the range of the column they are bound for. Typed text is parsed first,
 * then follows the same path as a number handed by code: the column is looked up in bounds worked
 * out from the ddl texts of the schema asset. The bounds are computed once, at the first finite
 * number checked, and shared by later calls. If the asset cannot be opened the map is empty, and
 * only non-finite values are refused.
 */
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/lecture_valeurs.h"

#include "core/donnees/erreur_metier.h"
#include "core/ecrans/assets.h"
#include "core/valeurs/arrondi.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace {

// Values of a column lie strictly between -limite and limite (from 0 when UNSIGNED).
struct Bornes {
    // Stays 0 when neither pattern matches the type (FLOAT, for example); lireBornes then stores
    // no entry and verifierNombre accepts any finite value.
    double limite = 0;
    int decimales = 0;
    bool nonSigne = false;
    QString plusGrande; // the largest value held, as the message writes it
};

Bornes bornesType(const QString& ddl)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^`[^`]+`\s+(?:DECIMAL|NUMERIC)\((\d+)(?:,\s*(\d+))?\)(\s+UNSIGNED)?)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression entier(QStringLiteral(R"(^`[^`]+`\s+(TINYINT|SMALLINT|MEDIUMINT|INT|INTEGER|BIGINT)\b(?:\(\d+\))?(\s+UNSIGNED)?)"),
                                           QRegularExpression::CaseInsensitiveOption);
    Bornes b;
    if (const auto m = decimal.match(ddl); m.hasMatch()) {
        b.decimales = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        // DECIMAL(10,2) gives 10^8: 100000000 is the first value out of range and 99999999,99 the
        // largest one held.
        b.limite = std::pow(10.0, m.captured(1).toInt() - b.decimales);
        b.nonSigne = !m.captured(3).isEmpty();
        // Written from its digits: a double cannot hold 9999999999999999,99.
        const int entiers = m.captured(1).toInt() - b.decimales;
        // DECIMAL(2,2) has no integer digit, so a single 0 is written before the comma: 0,99.
        b.plusGrande = QString(qMax(entiers, 1), entiers > 0 ? u'9' : u'0');
        if (b.decimales > 0)
            b.plusGrande += u',' + QString(b.decimales, u'9');
    } else if (const auto e = entier.match(ddl); e.hasMatch()) {
        const QString t = e.captured(1).toUpper();
        const int bits = t == u"TINYINT" ? 8 : t == u"SMALLINT" ? 16 : t == u"MEDIUMINT" ? 24 : t == u"BIGINT" ? 64 : 32;
        b.nonSigne = !e.captured(2).isEmpty();
        // 2^(bits-1) (signed) or 2^bits (unsigned) is the first value out of range.
        b.limite = std::ldexp(1.0, b.nonSigne ? bits : bits - 1);
        // A double cannot hold 2^63 - 1 or 2^64 - 1 exactly, so the 64-bit limits are written out.
        // The smaller ones are exact: a signed SMALLINT gives 32768 - 1 = 32767.
        b.plusGrande = bits == 64 ? (b.nonSigne ? QStringLiteral("18446744073709551615") : QStringLiteral("9223372036854775807"))
                                  : QString::number(qint64(b.limite) - 1);
    }
    return b;
}

QHash<QString, Bornes> lireBornes()
{
    QHash<QString, Bornes> bornes;
    QFile f(cheminAsset(QStringLiteral("assets/schema_reference.json")));
    if (!f.open(QIODevice::ReadOnly))
        return bornes;
    const QJsonObject tables = QJsonDocument::fromJson(f.readAll()).object().value(u"tables").toObject();
    for (auto t = tables.begin(); t != tables.end(); ++t)
        for (const QJsonValue& c : t.value().toObject().value(u"colonnes").toArray()) {
            const QJsonObject colonne = c.toObject();
            const Bornes b = bornesType(colonne.value(u"ddl").toString());
            if (b.limite > 0)
                bornes.insert(t.key() + QLatin1Char('.') + colonne.value(u"nom").toString(), b);
        }
    return bornes;
}

} // namespace

double verifierNombre(double valeur, const QString& libelle, const QString& tableColonne)
{
    if (!std::isfinite(valeur))
        throw ErreurMetier(libelle + QStringLiteral(" doit être un nombre."));
    static const QHash<QString, Bornes> bornes = lireBornes();
    const auto b = bornes.constFind(tableColonne);
    if (b == bornes.constEnd())
        return valeur;
    // The test uses the rounded value because the column rounds too: in a DECIMAL(4,2), 99.994
    // becomes 99.99 and passes, while 99.996 becomes 100 and is refused. The caller still gets its
    // value back unrounded.
    const double v = arrondir(valeur, b->decimales);
    if (v >= b->limite)
        throw ErreurMetier(libelle + QStringLiteral(" dépasse la valeur maximale autorisée (") +
                           b->plusGrande + QStringLiteral(")."));
    // The signed range is symmetric, so the lower message can reuse plusGrande behind a minus
    // sign.
    if (b->nonSigne ? v < 0 : v <= -b->limite)
        throw ErreurMetier(libelle + QStringLiteral(" est en dessous de la valeur minimale autorisée (") +
                           (b->nonSigne ? QStringLiteral("0") : u'-' + b->plusGrande) +
                           QStringLiteral(")."));
    return valeur;
}

double lireNombreSaisi(const QString& texte, const QString& libelle, const QString& tableColonne)
{
    const std::optional<double> v = lireDecimalTape(texte);
    if (!v)
        throw ErreurMetier(libelle + QStringLiteral(" doit être un nombre."));
    return verifierNombre(*v, libelle, tableColonne);
}
