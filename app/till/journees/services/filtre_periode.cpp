/*
 * Turns a period mode and a reference date into inclusive first and last days, and writes dates
 * for display and for SQL bounds.
 */
#include "till/journees/services/filtre_periode.h"

#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"

std::pair<QDate, QDate> calculerBornesPeriode(const QString& mode, const QDate& d)
{
    if (mode == QLatin1String("semaine")) {
        // Qt numbers Monday 1 and Sunday 7: Wednesday 5 March 2025 goes back two days to Monday 3.
        const QDate debut = d.addDays(-(d.dayOfWeek() - 1));
        return {debut, debut.addDays(6)};
    }
    if (mode == QLatin1String("mois")) {
        const QDate debut(d.year(), d.month(), 1);
        // Going through the next month's first day gives the right end for 28 to 31 days.
        return {debut, debut.addMonths(1).addDays(-1)};
    }
    // An unknown mode also counts as a single day.
    return {d, d};
}

std::pair<QDate, QDate> FiltrePeriode::bornes() const { return calculerBornesPeriode(mode, dateReference); }

QString formaterDateCourte(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.day(), 2, 10, QChar(u'0')).arg(date.month(), 2, 10, QChar(u'0')).arg(date.year());
}

QString borneSql(const QDate& date, bool finDeJournee)
{
    return QStringLiteral("%1-%2-%3 ").arg(date.year(), 4, 10, QChar(u'0')).arg(date.month(), 2, 10, QChar(u'0'))
               .arg(date.day(), 2, 10, QChar(u'0'))
        + (finDeJournee ? QStringLiteral("23:59:59") : QStringLiteral("00:00:00"));
}

QString libellePeriode(const FiltrePeriode& filtre)
{
    const auto [debut, fin] = filtre.bornes();
    const auto jour = [](const QDate& d) { return formaterMoment(d.toString(Qt::ISODate)); };
    return debut == fin ? jour(debut) : jour(debut) + QStringLiteral(" → ") + jour(fin);
}
