/*
 * Prices a composed product from its components' present sale prices with one SQL sum.
 */
#include "restaurant/services/regles_caisse_resto.h"

#include "core/donnees/lecture_valeurs.h"

double calculerPrixComposition(ConnexionTransaction& cx, const Ligne& produit)
{
    // Without components the sum is NULL, read as 0; 2 at 500 and 1 at 300 give 1300.
    const Lignes l = cx.executer(QStringLiteral("SELECT COALESCE(SUM(p.prixdeventettc * c.quantite), 0) AS s FROM compositions c "
                                                "JOIN produits p ON p.id = c.enfant_id WHERE c.parent_id = :p"),
                                 {{"p", lireEntier(produit.texte(u"id"))}})
                         .lignes;
    return l.isEmpty() ? 0 : lireDecimal(l.first().texte(u"s"));
}
