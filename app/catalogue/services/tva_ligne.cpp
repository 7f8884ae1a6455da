/*
 * Works out a sale line's VAT rate and tax-free price in C++ and again as SQL text, so a rule
 * changed on one side must be changed on the other.
 */
#include "catalogue/services/tva_ligne.h"

#include "core/donnees/lecture_valeurs.h"

std::optional<double> tauxTvaDuProduit(const Ligne& produit, QStringView colonne)
{
    return decimalOuNull(produit.valeur(colonne));
}

double tauxTvaLigne(std::optional<double> tauxProduit, double tauxDefaut)
{
    // Zero passes the test, so an exempt product keeps 0, while -1 with a default of 18 gives 18.
    return tauxProduit && *tauxProduit >= 0 ? *tauxProduit : tauxDefaut;
}

// 118 at 18 % gives 118 / 1.18 = 100.
double prixHorsTaxeLigne(double prixTtc, double taux) { return taux > 0 ? prixTtc / (1 + taux / 100) : prixTtc; }

double tauxTvaDefautLu(const std::optional<QString>& valeur)
{
    return decimalOuNull(valeur ? std::optional(valeur->trimmed()) : std::nullopt).value_or(18);
}

QString sqlTauxTvaDefaut()
{
    return QStringLiteral("(SELECT valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut' LIMIT 1)");
}

double lireTauxTvaDefaut(ConnexionTransaction& cx)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT %1 AS taux").arg(sqlTauxTvaDefaut())).lignes;
    return tauxTvaDefautLu(l.isEmpty() ? std::nullopt : l.first().valeur(u"taux"));
}

QString sqlPrixVenteHtProduit(const QString& ttc, const QString& taux)
{
    // A negative rate becomes NULL, so COALESCE moves on to the setting.
    const QString t = QStringLiteral("COALESCE(IF((%1) >= 0, (%1), NULL), %2, 18)").arg(taux, sqlTauxTvaDefaut());
    return QStringLiteral("IF(%1 > 0, (%2) / (1 + %1 / 100), (%2))").arg(t, ttc);
}
