#pragma once

#include <QString>
#include <optional>

// Reading the texts the database hands back and the texts users type. A null
// QString or std::nullopt counts as the empty text. An integer is an optional
// sign and decimal digits; a decimal number uses "." and an optional exponent;
// white space around is allowed.

// Database values.
qint64 lireEntier(const QString& texte);                     // 0 when it does not read
qint64 lireEntier(const std::optional<QString>& texte);
double lireDecimal(const QString& texte);                     // 0 when it does not read ("1,5" too)
double lireDecimal(const std::optional<QString>& texte);
std::optional<qint64> entierOuNull(const QString& texte);
std::optional<qint64> entierOuNull(const std::optional<QString>& texte);
std::optional<double> decimalOuNull(const QString& texte);
std::optional<double> decimalOuNull(const std::optional<QString>& texte);
// The trimmed text, or nothing when it is empty.
std::optional<QString> texteOuNull(const QString& texte);
std::optional<QString> texteOuNull(const std::optional<QString>& texte);

// Typed values: blanks (no-break spaces too) removed and "," read as "."
// ("1 234,5" gives 1234.5);
// -1 when the rest is not a number, which screens refuse with their own message.
double lireDecimalSaisi(const QString& texte);
// The same reading, nothing when the text is not a number.
std::optional<double> lireDecimalTape(const QString& texte);
// Nothing when the trimmed text is empty, else lireDecimalSaisi.
std::optional<double> decimalSaisiOuNull(const QString& texte);
// Nothing when the trimmed text is empty, else its integer, or -1.
std::optional<qint64> entierSaisiOuNull(const QString& texte);
