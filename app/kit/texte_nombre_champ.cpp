/*
 * Writes numbers as text in the interface language, once for editable fields at full precision and
 * once for display with a capped number of decimals.
 */
#include "kit/texte_nombre_champ.h"

#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"

#include <QLocale>
#include <cmath>

QString texteNombreChamp(double valeur)
{
    if (!std::isfinite(valeur))
        return {};
    // Also catches negative zero, which would otherwise be written with a sign.
    if (valeur == 0)
        return QStringLiteral("0");
    const QString t = QString::number(valeur, 'f', QLocale::FloatingPointShortest);
    if (estAnglais())
        return t; // a comma would read as the decimal mark
    // French: a decimal comma and a plain space between thousands, as typed ("1 271,19").
    const qsizetype point = t.indexOf(u'.');
    const qsizetype debut = t.startsWith(u'-') ? 1 : 0;
    QString entier = t.mid(debut, (point < 0 ? t.size() : point) - debut);
    // Goes from right to left so that an insertion doesn't shift the positions still to come:
    // "1234567" becomes "1234 567", then "1 234 567". The sign was set aside first, so it is not
    // counted as a digit.
    for (qsizetype i = entier.size() - 3; i > 0; i -= 3)
        entier.insert(i, u' ');
    return t.left(debut) + entier + (point < 0 ? QString() : u',' + t.mid(point + 1));
}

QString texteNombreChamp(const std::optional<double>& valeur)
{
    return valeur ? texteNombreChamp(*valeur) : QString();
}

QString formaterNombreCourt(double valeur, int decimalesMax)
{
    if (!std::isfinite(valeur))
        return QString::number(valeur);
    int decimales = qMax(0, decimalesMax);
    const QString t = QString::number(valeur, 'f', decimales);
    // Stops at 0 decimals, so zeros of the whole part stay: with two places 2.5 gives "2.50" and
    // keeps 1, 100 gives "100.00" and keeps 0.
    for (qsizetype i = t.size() - 1; decimales > 0 && t.at(i) == u'0'; --i)
        --decimales;
    return formaterNombre(valeur, decimales);
}
