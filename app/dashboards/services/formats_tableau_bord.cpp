/*
 * Turns the dashboards' numbers into axis bounds, percentages and display text. The grouping and
 * compact helpers are shared by the public formatters, which leave rounding to the core helpers
 * and then add separators, sign and unit. The message formatters do not consult the interface
 * language themselves, while the axis and percentage ones do.
 */
#include "dashboards/services/formats_tableau_bord.h"

#include "core/langue/traduction.h"
#include "core/valeurs/arrondi.h"

#include <cmath>

namespace {

QString grouper(const QString& chiffres, QChar separateur = QLatin1Char(' '))
{
    QString r;
    const qsizetype n = chiffres.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234 is cut before the
        // 2.
        if (i > 0 && (n - i) % 3 == 0)
            r += separateur;
        r += chiffres.at(i);
    }
    return r;
}

// The interface language's decimal mark: "7,2 k", "7.2 k".
QString compact(double v, const QString& unite)
{
    const QString texte = v == std::floor(v) ? QString::number(qint64(v))
                                             : QString::number(v, 'f', 1).replace(QLatin1Char('.'), estAnglais() ? u'.' : u',');
    return texte + unite;
}

} // namespace

double maximumGraphique(const QList<QList<double>>& series)
{
    // Starting from 0 makes negative and non-finite values count for nothing.
    double m = 0;
    for (const QList<double>& s : series)
        for (double v : s)
            if (std::isfinite(v) && v > m)
                m = v;
    if (m <= 0)
        return 100;
    // The digit count of the rounded maximum sets the step: 1234 has four digits, so the step is
    // 500.
    const int k = int(QString::number(qint64(std::llround(m))).size());
    const double pas = std::pow(10.0, k - 1) / 2;
    return (std::ceil(m / pas) + 1) * pas;
}

QString formaterNombreCompact(double x)
{
    const double a = std::fabs(x);
    if (a >= 1e9)
        return compact(x / 1e9, selonLangue(QStringLiteral(" Md"), QStringLiteral(" bn")));
    if (a >= 1e6)
        return compact(x / 1e6, QStringLiteral(" M"));
    if (a < 1000)
        return QString::number(qint64(arrondir(x, 0)));
    return compact(x / 1000, QStringLiteral(" k"));
}

QString formaterPourcentageVariation(double x)
{
    const double a = std::fabs(x);
    const bool entier = a == std::floor(a);
    // A whole change shows no decimal.
    const QString t = texteAbsoluArrondi(a, entier ? 0 : 1);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const bool anglais = estAnglais();
    QString r = grouper(point < 0 ? t : t.left(point), anglais ? QLatin1Char(',') : QLatin1Char(' '));
    if (point >= 0)
        r += (anglais ? QLatin1Char('.') : QLatin1Char(',')) + t.mid(point + 1);
    if (x < 0)
        r.prepend(QLatin1Char('-'));
    return r + QStringLiteral(" %");
}

QString formaterQuantiteMessage(double x)
{
    bool nul = false;
    const QString t = texteAbsoluArrondi(x, 2, &nul);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString r = grouper(t.left(point));
    QString decimales = t.mid(point + 1);
    while (decimales.endsWith(QLatin1Char('0')))
        decimales.chop(1);
    if (!decimales.isEmpty())
        r += QLatin1Char(',') + decimales;
    // A small negative that rounds to zero gets no minus sign.
    if (x < 0 && !nul)
        r.prepend(QLatin1Char('-'));
    return r;
}

QString formaterEntierMessage(double x) { return formaterEntierGroupe(x); }

double evolutionPourcent(double total, double precedent)
{
    if (precedent > 0)
        return arrondir((total - precedent) / precedent * 100, 2);
    // A negative precedent also lands here, so the division above has a positive base.
    return total > 0 ? 100 : 0;
}
