#include "kit/texte_nombre_champ.h"

#include <QLocale>
#include <cmath>

QString texteNombreChamp(double valeur)
{
    if (!std::isfinite(valeur))
        return {};
    if (valeur == 0)
        return QStringLiteral("0");
    return QString::number(valeur, 'f', QLocale::FloatingPointShortest);
}

QString texteNombreChamp(const std::optional<double>& valeur)
{
    return valeur ? texteNombreChamp(*valeur) : QString();
}
