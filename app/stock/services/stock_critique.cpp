#include "stock/services/stock_critique.h"

namespace {

QString composeSql(const QString& a) { return QStringLiteral("TRIM(COALESCE(%1.type_produit, '')) IN ('Plat', 'Menu')").arg(a); }

QString stockSimple(const QString& a)
{
    return QStringLiteral("IF(TRIM(COALESCE(%1.type_produit, '')) = 'panier', COALESCE((SELECT k.quantite_stock FROM paniers k "
                          "WHERE k.codebarre = %1.codebarre), 0), COALESCE(%1.quantitestock, 0))")
        .arg(a);
}

// The units of the composed row `a` its components allow; null when none limits it.
QString unitesComposants(const QString& a, const QString& c, const QString& stockComposant)
{
    return QStringLiteral("(SELECT MIN(FLOOR(%3 / co_%2.quantite)) FROM compositions co_%2 JOIN produits %2 ON %2.id = "
                          "co_%2.enfant_id WHERE co_%2.parent_id = %1.id AND co_%2.quantite > 0 AND (COALESCE(%2.gestion_stock, '1') "
                          "<> '0' OR %4))")
        .arg(a, c, stockComposant, composeSql(c));
}

QString portionsEtUnites(const QString& a, const QString& unites)
{
    // No managed component: nothing limits the dish but its portions' absence.
    return QStringLiteral("(COALESCE(%1.stock_prepare, 0) + COALESCE(%2, 1000000000))").arg(a, unites);
}

} // namespace

QString stockCritiqueDisponible(const QString& alias)
{
    const QString e = alias + QStringLiteral("_e");
    const QString g = alias + QStringLiteral("_g");
    const QString stockComposant = QStringLiteral("IF(%1, %2, %3)")
                                       .arg(composeSql(e), portionsEtUnites(e, unitesComposants(e, g, stockSimple(g))), stockSimple(e));
    return QStringLiteral("IF(%1, %2, %3)")
        .arg(composeSql(alias), portionsEtUnites(alias, unitesComposants(alias, e, stockComposant)), stockSimple(alias));
}

QString conditionStockCritique(const QString& alias)
{
    // Every row is read on its stock and alert alone (an index holds them); the few rows that
    // may be a dish, a menu or a basket are found through the type's index (trailing spaces
    // compare equal, leading ones are caught by the LIKE), and judged once per statement.
    const QString s = alias + QStringLiteral("_s");
    const QString peutEtreCompose = QStringLiteral("(%1.type_produit IN ('Plat', 'Menu', 'panier') OR %1.type_produit LIKE ' %')").arg(s);
    return QStringLiteral("IF(%1.id IN (SELECT %2.id FROM produits %2 WHERE %3), %1.id IN (SELECT %2.id FROM produits %2 WHERE %3 AND %4 "
                          "<= GREATEST(0, COALESCE(%2.quantitealerte, 0))), COALESCE(%1.quantitestock, 0) <= GREATEST(0, "
                          "COALESCE(%1.quantitealerte, 0)))")
        .arg(alias, s, peutEtreCompose, stockCritiqueDisponible(s));
}
