#pragma once

#include <QDate>
#include <QRegularExpression>
#include <QString>

// "AAAA-MM-JJ": year on four digits, month and day on two. Empty for an invalid date.
QString formaterDateIso(const QDate& date);
// Today on the workstation's clock (local time).
QString dateDuJourIso();
// "^\d{4}-\d{2}-\d{2}$", compiled once.
const QRegularExpression& motifDateIso();
// True for four digits, "-", two digits, "-", two digits naming a real day
// (so "2024-02-30" and "2023-13-01" are refused).
bool estDateIsoValide(const QString& texte);
