/*
 * Rounds and writes doubles by working on their decimal digits instead of multiplying by a power
 * of ten, which would bring in binary error. The digits are rounded as text, then given a decimal
 * point, and the public functions turn that text into a number, a plain text or a grouped integer.
 * The sign is left out of the digit work and put back at the end.
 */
#include "core/valeurs/arrondi.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Digits of |v| rounded to `decimales`, as the integer |v| × 10^decimales.
std::string chiffresArrondis(double v, int decimales)
{
    char tampon[64];
    // Without a precision argument to_chars gives the shortest text that reads back as the same
    // double: 2.675 gives "2.675e+00", not its longer binary expansion.
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(v), std::chars_format::scientific);
    const std::string_view texte(tampon, static_cast<std::size_t>(r.ptr - tampon));
    // "d.ddde±xx": significant digits and the exponent of the first one.
    const std::size_t e = texte.find('e');
    std::string chiffres;
    for (std::size_t i = 0; i < e; ++i)
        if (texte[i] != '.')
            chiffres.push_back(texte[i]);
    int exposant = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is kept.
    std::from_chars(texte.data() + e + (texte[e + 1] == '+' ? 2 : 1), texte.data() + texte.size(), exposant);

    // Number of digits kept: those down to 10^-decimales.
    const long garde = static_cast<long>(exposant) + 1 + decimales;
    // The value is then below a tenth of the last decimal kept, too small to round up: 0.0005 at 2
    // decimals gives -4 + 1 + 2 = -1.
    if (garde < 0)
        return "0";
    const auto n = static_cast<std::size_t>(garde);
    if (n >= chiffres.size()) {
        chiffres.append(n - chiffres.size(), '0');
        return chiffres;
    }
    // 2.675 at 2 decimals keeps 3 digits of "2675"; the next is '5', so "267" becomes "268".
    const bool arrondirHaut = chiffres[n] >= '5';
    chiffres.resize(n);
    if (arrondirHaut) {
        std::size_t i = chiffres.size();
        while (i > 0 && chiffres[i - 1] == '9')
            chiffres[--i] = '0';
        // The carry ran through every digit, or none was kept: 9.995 goes from "999" to "1000",
        // and 0.005 from "" to "1", that is 0.01.
        if (i == 0)
            chiffres.insert(chiffres.begin(), '1');
        else
            ++chiffres[i - 1];
    }
    return chiffres.empty() ? std::string("0") : chiffres;
}

std::string texteFixe(double v, int decimales, bool& nul)
{
    std::string chiffres = chiffresArrondis(v, decimales);
    const std::size_t debut = chiffres.find_first_not_of('0');
    nul = debut == std::string::npos;
    chiffres.erase(0, nul ? chiffres.size() : debut);
    const auto d = static_cast<std::size_t>(decimales);
    // Padding leaves at least one digit before the point: "1" at 2 decimals becomes "001", then
    // "0.01".
    if (chiffres.size() < d + 1)
        chiffres.insert(0, d + 1 - chiffres.size(), '0');
    if (d > 0)
        chiffres.insert(chiffres.size() - d, 1, '.');
    return chiffres;
}

} // namespace

double arrondir(double valeur, int decimales)
{
    if (!std::isfinite(valeur))
        return valeur;
    decimales = qBound(0, decimales, 300);
    bool nul = false;
    const std::string texte = texteFixe(valeur, decimales, nul);
    // Returned before the sign is put back, so -0.001 gives 0 and not -0.
    if (nul)
        return 0.0;
    double resultat = 0;
    std::from_chars(texte.data(), texte.data() + texte.size(), resultat);
    return std::signbit(valeur) ? -resultat : resultat;
}

QString texteAbsoluArrondi(double valeur, int decimales, bool* nul)
{
    decimales = qBound(0, decimales, 300);
    bool zero = true;
    std::string texte;
    if (std::isfinite(valeur)) {
        texte = texteFixe(valeur, decimales, zero);
    } else {
        texte = "0";
        if (decimales > 0)
            texte += '.' + std::string(static_cast<std::size_t>(decimales), '0');
    }
    if (nul)
        *nul = zero;
    return QString::fromLatin1(texte.data(), static_cast<qsizetype>(texte.size()));
}

QString formaterEntierGroupe(double valeur)
{
    bool nul = false;
    const QString chiffres = texteAbsoluArrondi(valeur, 0, &nul);
    QString r;
    for (qsizetype i = 0; i < chiffres.size(); ++i) {
        // A space goes in where a multiple of three digits remains: in "12501" that is at index 2,
        // with 3 left.
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            r += u' ';
        r += chiffres.at(i);
    }
    // The sign depends on the rounded value, so -0.4 gives "0" and not "-0".
    return (!nul && valeur < 0 ? QStringLiteral("-") : QString()) + r;
}

QString texteDecimalPoint(double v)
{
    // Tries one more decimal each time until the text reads back equal: 0.25 fails with one
    // decimal and stops at "0.25".
    for (int p = 1; p <= 15; ++p) {
        const QString t = QString::number(v, 'f', p);
        if (t.toDouble() == v)
            return t;
    }
    return QString::number(v, 'f', 15);
}
