#pragma once

// Amounts and quantities no column holds, shared by every entry point's test,
// and the refusal they must get: a French message naming the field.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <limits>

struct MontantHostile {
    const char* texte;
    double valeur;
};

inline const MontantHostile montantsHostiles[] = {
    {"1e17", 1e17},
    {"1e20", 1e20},
    {"1e300", 1e300},
    {"inf", std::numeric_limits<double>::infinity()},
    {"-inf", -std::numeric_limits<double>::infinity()},
    {"nan", std::numeric_limits<double>::quiet_NaN()},
};

// `libelle` + " doit être un nombre." or a bound of the column, nothing from the server.
inline bool estRefusMontant(const QString& refus, const QString& libelle)
{
    static const QRegularExpression forme(QStringLiteral(
        R"(^.+ (doit être un nombre\.|dépasse la valeur maximale autorisée \(.+\)\.|est en dessous de la valeur minimale autorisée \(.+\)\.)$)"));
    return refus.startsWith(libelle + u' ') && forme.match(refus).hasMatch();
}
