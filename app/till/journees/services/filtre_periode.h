#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

// The period of the cash-book screens: a day, the week (Monday to Sunday) or
// the month of a reference date, and optionally one till type.
struct FiltrePeriode {
    QString mode = QStringLiteral("jour"); // jour, semaine, mois
    QDate dateReference = QDate::currentDate();
    std::optional<QString> typeCaisse;     // caisse, resto, mobile; none for all

    std::pair<QDate, QDate> bornes() const;
};

std::pair<QDate, QDate> calculerBornesPeriode(const QString& mode, const QDate& reference);
// 05/03/2025
QString formaterDateCourte(const QDate& date);
// "2025-03-05 00:00:00", or "… 23:59:59" at the end of the day.
QString borneSql(const QDate& date, bool finDeJournee = false);
// One date, or the two joined by " → ", as the interface language writes days.
QString libellePeriode(const FiltrePeriode& filtre);
