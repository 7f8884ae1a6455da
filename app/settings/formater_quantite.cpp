/*
 * Turns a quantity into text without needless decimals, so that 3.0 reads "3".
 */
#include "settings/formater_quantite.h"

#include <QLocale>
#include <cmath>

QString formaterQuantite(double valeur)
{
    // The bound keeps the qint64 cast in range; larger, fractional or non-finite values take the
    // path below.
    if (std::isfinite(valeur) && valeur == std::trunc(valeur) && std::fabs(valeur) < 9.0e15)
        return QString::number(qint64(valeur));
    return QString::number(valeur, 'g', QLocale::FloatingPointShortest);
}
