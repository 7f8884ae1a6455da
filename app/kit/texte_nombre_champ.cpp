#include "kit/texte_nombre_champ.h"

#include "core/valeurs/formats_affichage.h"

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

QString formaterNombreCourt(double valeur, int decimalesMax)
{
    if (!std::isfinite(valeur))
        return QString::number(valeur);
    int decimales = qMax(0, decimalesMax);
    const QString t = QString::number(valeur, 'f', decimales);
    for (qsizetype i = t.size() - 1; decimales > 0 && t.at(i) == u'0'; --i)
        --decimales;
    return formaterNombre(valeur, decimales);
}
