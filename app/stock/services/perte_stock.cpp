/*
 * Sums the valid, undeleted entries of one stock account over one accounting year, debits minus
 * credits, and caps a loss at that balance.
 */
#include "stock/services/perte_stock.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/valeurs/arrondi.h"

#include <algorithm>

double pertePlafonneeAuStockTenu(ConnexionTransaction& cx, const ContexteComptable& ctx, const QString& compteStock, const QString& date,
                                 double montant)
{
    // Goods bought through purchases (601) or typed with the product were never valued there: only what is held goes out.
    const Lignes tenu = cx.executer(
        QStringLiteral("SELECT COALESCE(SUM(IF(e.sens = 'debit', e.montant, -e.montant)), 0) AS solde FROM ecritures_comptables e "
                       "JOIN plans_comptables p ON p.id = e.plan_comptable_id WHERE p.numero_compte = :c AND e.is_valide = 1 "
                       "AND e.deleted_at IS NULL AND e.exercice_id = COALESCE((SELECT x.id FROM exercices_comptables x WHERE "
                       "x.date_debut <= :d AND x.date_fin >= :d ORDER BY x.id LIMIT 1), :e)"),
        {{"c", compteStock}, {"d", date}, {"e", ctx.idExercice()}})
                            .lignes;
    // A balance of 300 lets 300 of a 500 loss out; a balance of -40 lets out 0. A SUM without
    // GROUP BY returns one row even with no entries, so first() has a row to read.
    return std::min(montant, std::max(0.0, arrondirCentimes(lireDecimal(tenu.first().valeur(u"solde")))));
}
