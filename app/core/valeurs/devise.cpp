/*
 * Builds a currency from a database row, with defaults for missing settings, and writes amounts
 * with its separators and decimals.
 */
#include "core/valeurs/devise.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/base_donnees.h"
#include "core/donnees/lecture_valeurs.h"

#include <cmath>

Devise Devise::depuisLigne(const Ligne& l)
{
    Devise d;
    d.id = lireEntier(l.valeur(u"id"));
    d.code = l.texte(u"symbole");
    d.taux = decimalOuNull(l.valeur(u"tauxConversion")).value_or(1.0);
    // Bounded before the cast to int, so a huge stored value cannot overflow; NULL leaves the
    // decimals automatic.
    if (const auto n = entierOuNull(l.valeur(u"decimales")))
        d.decimales = static_cast<int>(qBound(qint64(0), *n, qint64(255)));
    const QString sd = l.texte(u"separateur_decimal");
    d.separateurDecimal = sd.isEmpty() ? QStringLiteral(",") : sd;
    // Unlike the decimal separator, an empty text is kept here; NULL alone gives the blank.
    d.separateurMilliers = l.estNul(u"separateur_milliers") ? QStringLiteral(" ") : l.texte(u"separateur_milliers");
    d.active = l.texte(u"disponible") == u"1" || l.texte(u"actif") == u"1";
    return d;
}

QString Devise::formater(bool converti, double x) const
{
    if (!std::isfinite(x))
        x = 0;
    int d = 0;
    if (decimales)
        d = qBound(0, *decimales, 20);
    else if (converti && std::fabs(x) > 0 && std::fabs(x) < 100)
        d = 2;

    bool nul = false;
    const QString chiffres = texteAbsoluArrondi(x, d, &nul);
    const qsizetype point = d > 0 ? chiffres.size() - d - 1 : chiffres.size();

    QString r;
    r.reserve(chiffres.size() + chiffres.size() / 3 * separateurMilliers.size() + separateurDecimal.size() + 1);
    if (x < 0 && !nul)
        r += u'-';
    for (qsizetype i = 0; i < point; ++i) {
        // A separator goes where the digits left are a multiple of three: "1234567" has point = 7,
        // so before i = 1 and i = 4, giving "1 234 567".
        if (i > 0 && (point - i) % 3 == 0)
            r += separateurMilliers;
        r += chiffres[i];
    }
    if (d > 0) {
        r += separateurDecimal;
        r += QStringView(chiffres).mid(point + 1);
    }
    return r;
}
