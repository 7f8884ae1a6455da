#pragma once

#include <QString>
#include <optional>

class Ligne;

// One currency as amounts are formatted with it (a `devises` row).
struct Devise {
    qint64 id = 0;
    // The row's `symbole`: the currency's code everywhere ("FCFA").
    QString code;
    // Units of the base currency that one unit of this currency is worth.
    double taux = 1;
    // Fixed number of decimals; none means automatic (see `formater`).
    std::optional<int> decimales;
    QString separateurDecimal = QStringLiteral(",");
    // Empty means no thousands separator.
    QString separateurMilliers = QStringLiteral(" ");
    bool active = true;

    // Built from a row of "SELECT id, symbole, tauxConversion, decimales,
    // separateur_decimal, separateur_milliers, disponible, actif FROM devises".
    static Devise depuisLigne(const Ligne& ligne);

    // `x` written with this currency's rules, without code: `decimales`, else
    // 2 for a converted amount with 0 < |x| < 100, else 0; half away from
    // zero; integer part grouped by threes; "-" only when the rounded value
    // is not zero.
    QString formater(bool converti, double x) const;
};
