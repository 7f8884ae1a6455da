/*
 * Resets the database and the session's rights, then builds products and reads figures for the
 * sales tests, on top of the till's own helpers. A fixture calls the reset after its base set-up;
 * a test that needs fewer rights connects again afterwards, since the reset grants the whole list.
 */
#pragma once

// Helpers of the sales desk tests: rights, products and direct sales.

#include "core/donnees/lecture_valeurs.h"
#include "till/outils_test_vente.h"

#include <QRegularExpression>
#include <atomic>
#include <thread>
#include <vector>

#include <QStringList>

namespace ventes_test {

using caisse_test::inserer;
using caisse_test::valeur;

inline const QStringList droitsVentes{
    QStringLiteral("ventedirecte.view"),   QStringLiteral("ventedirecte.create"), QStringLiteral("ventedirecte.edit"),
    QStringLiteral("ventedirecte.delete"), QStringLiteral("ventedirecte.valider"), QStringLiteral("ventedirecte.annuler"),
    QStringLiteral("caisse.precommande.gerer"), QStringLiteral("annuler.vente"), QStringLiteral("reports.ventes"),
    QStringLiteral("clients.view"), QStringLiteral("clients.create"), QStringLiteral("clients.edit"),
    QStringLiteral("clients.delete"), QStringLiteral("fidelite.view"), QStringLiteral("fidelite.carte.imprimer"), QStringLiteral("devis.view"),
    QStringLiteral("devis.create"), QStringLiteral("devis.edit"), QStringLiteral("devis.delete")};

inline void vider(BaseDonnees& b)
{
    caisse_test::viderVentes(b);
    // The quotes' lines are deleted before the quotes they belong to.
    for (const char* t : {"devis_details", "devis", "magasin_parametres_precommande", "compositions"})
        b.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // Done last, and it replaces nothing that a test sets later: a narrower connection must come
    // after this call.
    connecterAvec(droitsVentes);
}

// A product with its prices (incl. and excl. tax), stock and cost.
inline qint64 produit(BaseDonnees& b, const QString& libelle, double ttc, double ht, double stock, double cout = 0,
                      QVariant alerte = 5)
{
    // The label also serves as the barcode (:l is bound twice), so a test gives each product its
    // own label. The cost goes to the purchase price, not to cmup.
    return inserer(b,
                   QStringLiteral("INSERT INTO produits (codebarre, libelle, prixdeventettc, prixdeventeht, prixachatht, "
                                  "quantitestock, quantitealerte, statut) VALUES (:l, :l, :t, :h, :c, :s, :a, 'ac')"),
                   {{"l", libelle}, {"t", ttc}, {"h", ht}, {"c", cout}, {"s", stock}, {"a", alerte}});
}

inline double decimal(BaseDonnees& b, const QString& sql, const QVariantMap& p = {})
{
    // Text that is no number, such as the "<null>" of an empty aggregate, reads as 0.
    return valeur(b, sql, p).toDouble();
}

} // namespace ventes_test
