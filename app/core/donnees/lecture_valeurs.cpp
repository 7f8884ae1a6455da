/*
 * Turns text into numbers through two strict readers, one for integers and one for decimals, which
 * give no value unless the whole trimmed text fits. The public functions differ in what they make
 * of a failure: 0, no value, or -1 for typed input. Typed decimals first pass through
 * saisieNormalisee(), which accepts a comma and inner blanks. The optional overloads treat an
 * absent text as a failed reading.
 */
#include "core/donnees/lecture_valeurs.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// ASCII digits only, unlike QChar::isDigit(), which accepts other scripts. The Latin-1 conversion
// in lireDecimalStrict relies on it.
bool estChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// Integer syntax check then conversion; fails on overflow.
std::optional<qint64> lireEntierStrict(QStringView t)
{
    t = t.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    if (i == t.size())
        return std::nullopt;
    // With the syntax settled here, the conversion can fail only on range: 9223372036854775807
    // reads, one more does not.
    for (qsizetype j = i; j < t.size(); ++j)
        if (!estChiffre(t[j]))
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// Decimal notation: [+-] digits [. digits] [e [+-] digits], at least one digit
// before the exponent. Infinite results (overflow) do not read.
std::optional<double> lireDecimalStrict(QStringView t)
{
    t = t.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    // Counts digits on both sides of the point together: "5." and ".5" read, "." alone does not.
    qsizetype chiffres = 0;
    while (i < n && estChiffre(t[i])) {
        ++i;
        ++chiffres;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && estChiffre(t[i])) {
            ++i;
            ++chiffres;
        }
    }
    if (chiffres == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        qsizetype exp = 0;
        while (i < n && estChiffre(t[i])) {
            ++i;
            ++exp;
        }
        if (exp == 0)
            return std::nullopt;
    }
    // Anything left over refuses the whole text: "12a" does not read as 12.
    if (i != n)
        return std::nullopt;
    // Pure ASCII from here; from_chars takes no leading "+".
    std::string s = t.toLatin1().toStdString();
    if (s.front() == '+')
        s.erase(0, 1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow does not read.
        const auto e = s.find_first_of("eE");
        // The search for "-" starts at the exponent, so the number's own sign does not mislead it:
        // "1e-400" gives 0, "-1e400" gives no value.
        if (e != std::string::npos && s.find('-', e) != std::string::npos)
            return 0.0;
        return std::nullopt;
    }
    if (r.ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "1 234,56" becomes "1234.56". A text with both signs, such as "1,234.5", ends up with two
// points, which the strict reader refuses.
QString saisieNormalisee(const QString& texte)
{
    // Any blank: a space, or the no-break spaces a French number is written with.
    QString s;
    s.reserve(texte.size());
    for (const QChar c : texte)
        if (!c.isSpace())
            s.append(c == u',' ? QChar(u'.') : c);
    return s;
}

} // namespace

// Unreadable text and a real "0" give the same result here; entierOuNull() keeps them apart.
qint64 lireEntier(const QString& texte) { return lireEntierStrict(texte).value_or(0); }
qint64 lireEntier(const std::optional<QString>& texte) { return texte ? lireEntier(*texte) : 0; }
double lireDecimal(const QString& texte) { return lireDecimalStrict(texte).value_or(0.0); }
double lireDecimal(const std::optional<QString>& texte) { return texte ? lireDecimal(*texte) : 0.0; }

std::optional<qint64> entierOuNull(const QString& texte) { return lireEntierStrict(texte); }
std::optional<qint64> entierOuNull(const std::optional<QString>& texte)
{
    return texte ? entierOuNull(*texte) : std::nullopt;
}

std::optional<double> decimalOuNull(const QString& texte) { return lireDecimalStrict(texte); }
std::optional<double> decimalOuNull(const std::optional<QString>& texte)
{
    return texte ? decimalOuNull(*texte) : std::nullopt;
}

// The text returned is the trimmed one; blanks alone count as no text.
std::optional<QString> texteOuNull(const QString& texte)
{
    QString t = texte.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}
std::optional<QString> texteOuNull(const std::optional<QString>& texte)
{
    return texte ? texteOuNull(*texte) : std::nullopt;
}

// An empty text gives -1 as well, and so does a typed "-1".
double lireDecimalSaisi(const QString& texte) { return lireDecimalTape(texte).value_or(-1.0); }

std::optional<double> lireDecimalTape(const QString& texte) { return lireDecimalStrict(saisieNormalisee(texte)); }

std::optional<double> decimalSaisiOuNull(const QString& texte)
{
    // Blank is tested first, because lireDecimalSaisi() would turn it into -1: blank gives no
    // value, "abc" gives -1, "2,5" gives 2.5.
    if (texte.trimmed().isEmpty())
        return std::nullopt;
    return lireDecimalSaisi(texte);
}

std::optional<qint64> entierSaisiOuNull(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only the ends were trimmed, without saisieNormalisee(): "12" gives 12, while "1 000" and
    // "2,5" give -1.
    return lireEntierStrict(t).value_or(-1);
}
