// Stock and product reports: current stock, alerts, movements, products by category, inventory.

#include "reports/service_rapports.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "stock/services/stock_critique.h"

#include <QHash>
#include <algorithm>
#include "reports/outils_rapports.h"

using namespace rapports;

// The list and both totals share one condition and one set of bound values, so they cover the same
// products. Only the list is capped at 2000 rows. With 2500 matching products the two totals count
// all 2500, so they can exceed the sum of the Valeur column.
ResultatRapport ServiceRapports::produireStockActuel(const QString& recherche)
{
    const QString mot = recherche.trimmed();
    QString cond = QStringLiteral("pr.statut = 'ac'");
    QVariantMap p;
    // A search that is blank after trimming adds no condition and binds nothing, so every active
    // product matches. Otherwise the one value bound to :q serves both the label and the barcode
    // test, and the parentheses keep the OR from escaping the status filter.
    if (!mot.isEmpty()) {
        cond += QStringLiteral(" AND (pr.libelle LIKE :q OR pr.codebarre LIKE :q)");
        p.insert("q", motifContient(mot));
    }
    // The LEFT JOIN keeps products that have no category. An inner join would drop them from the
    // list while the totals below still counted them.
    const Lignes lignes = requete(QStringLiteral("SELECT pr.libelle, pr.codebarre, pr.quantitestock, pr.prixachatttc, pr.prixdeventettc, "
                                                 "c.libelleCategorie FROM produits pr LEFT JOIN categories c ON c.id = pr.categorie_id WHERE ")
                                      + cond + QStringLiteral(" ORDER BY pr.libelle LIMIT 2000"),
                                  p);
    // SUM over no rows gives NULL, which COALESCE turns into 0. A product with a NULL quantity or
    // price adds nothing to the sum.
    const double achat = lireTotal(QStringLiteral("SELECT COALESCE(SUM(pr.quantitestock * pr.prixachatttc), 0) AS t FROM produits pr WHERE ") + cond, p);
    const double vente = lireTotal(QStringLiteral("SELECT COALESCE(SUM(pr.quantitestock * pr.prixdeventettc), 0) AS t FROM produits pr WHERE ") + cond, p);
    // The last list holds zero-based column indexes: 3 to 6 are Stock, PA TTC, PV TTC and Valeur,
    // the numeric columns. Adding or moving a column means updating these indexes and the order of
    // the cells appended below.
    TableauRapport t{{}, {"Produit", "Code-barres", "Catégorie", "Stock", "PA TTC", "PV TTC", "Valeur"}, {}, {3, 4, 5, 6}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"libelle"), l.texte(u"codebarre"), l.texte(u"libelleCategorie"), quantite(l, u"quantitestock"),
                         montant(l, u"prixachatttc"), montant(l, u"prixdeventettc"),
                         formaterMontant(lireDecimal(l.texte(u"quantitestock")) * lireDecimal(l.texte(u"prixachatttc")))});
    return {QStringLiteral("Stock actuel"),
            {{"Valeur du stock (achat TTC)", formaterMontant(achat)}, {"Valeur de vente (TTC)", formaterMontant(vente)}},
            {t},
            std::nullopt};
}

// Here the stock is an SQL expression supplied by stockCritiqueDisponible, not the raw
// quantitestock column the other reports in this file read. The same product can therefore show a
// different stock in this report.
ResultatRapport ServiceRapports::produireStockAlerte()
{
    // A dish or menu through its portions and components.
    const QString stock = stockCritiqueDisponible(QStringLiteral("pr"));
    // The derived table x renames the computed stock to quantitestock, so the list and the totals
    // read the computed value under the usual column name. Both texts are passed in a single arg
    // call, which replaces %1 and %2 in one pass and leaves any percent marker inside the inserted
    // SQL alone.
    const QString enAlerte = QStringLiteral("(SELECT pr.id, pr.libelle, %1 AS quantitestock, pr.quantitealerte, pr.prixachatttc FROM produits pr "
                                            "WHERE pr.statut = 'ac' AND %2) x")
                                 .arg(stock, conditionStockCritique(QStringLiteral("pr")));
    // The lowest stock comes first, so the cap drops the highest stocks. The id settles ties,
    // which keeps the cut at 2000 the same from one run to the next.
    const Lignes lignes = requete(QStringLiteral("SELECT libelle, quantitestock, quantitealerte, prixachatttc FROM ") + enAlerte
                                  + QStringLiteral(" ORDER BY quantitestock ASC, id LIMIT 2000"));
    // Every product in alert, not only the 2000 listed.
    const NombreEtTotal alertes = lireNombreEtTotal(
        QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(GREATEST(0, COALESCE(quantitealerte, 0) - COALESCE(quantitestock, 0)) * prixachatttc), 0) "
                       "AS t FROM ")
        + enAlerte);
    // This count starts from all active products and not from enAlerte: a product is counted as
    // soon as its computed stock is zero or less, whatever the alert condition says.
    const double rupture = lireTotal(
        QStringLiteral("SELECT COUNT(*) AS t FROM produits pr WHERE pr.statut = 'ac' AND %1 <= 0").arg(stock));
    TableauRapport t{{}, {"Produit", "Stock", "Seuil d'alerte", "Manquant"}, {}, {1, 2, 3}};
    for (const Ligne& l : lignes) {
        // The local stock is a number and hides the SQL text of the same name. The shortage never
        // goes below zero: threshold 10 with stock 4 gives 6, threshold 5 with stock -2 gives 7,
        // and threshold 5 with stock 12 gives 0. The SQL total applies the same rule with
        // GREATEST, then multiplies by the purchase price.
        const double stock = lireDecimal(l.texte(u"quantitestock")), seuil = lireDecimal(l.texte(u"quantitealerte"));
        t.lignes.append({l.texte(u"libelle"), formaterQuantiteAffichee(stock), formaterQuantiteAffichee(seuil),
                         formaterQuantiteAffichee(std::max(0.0, seuil - stock))});
    }
    return {QStringLiteral("Stock en alerte"),
            {{"Produits en alerte", QString::number(alertes.nombre)},
             {"Produits en rupture", QString::number(qint64(rupture))},
             {"Valeur manquante (achat TTC)", formaterMontant(alertes.total)}},
            {t},
            std::nullopt};
}

// The key figure is the number of rows read, so it stops at 2000 like the list. It is labelled as
// movements displayed, not as the total for the period.
ResultatRapport ServiceRapports::produireMouvementsStock(const QDate& du, const QDate& au)
{
    // The LEFT JOIN keeps a movement whose product row no longer exists, with an empty label.
    // Newest movements come first, and the id orders those recorded at the same instant.
    const Lignes lignes = requete(QStringLiteral("SELECT m.created_at, m.typeMouvement, m.quantiteAvant, m.quantiteMouv, m.quantiteApres, "
                                                 "m.identifiantObjet, pr.libelle, ")
                                      + expressionNomUtilisateur
                                      + QStringLiteral(" AS utilisateur FROM mouvements m LEFT JOIN produits pr ON pr.id = m.produit_id")
                                      + jointureUtilisateur("m.user_id")
                                      + QStringLiteral(" WHERE m.deleted_at IS NULL AND m.created_at BETWEEN :d AND :f "
                                                       "ORDER BY m.created_at DESC, m.id DESC LIMIT 2000"),
                                  bornes(du, au));
    TableauRapport t{{}, {"Date", "Type", "Produit", "Avant", "Mouvement", "Après", "Objet", "Utilisateur"}, {}, {3, 4, 5}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"created_at"), l.texte(u"typeMouvement"), l.texte(u"libelle"), quantite(l, u"quantiteAvant"),
                         quantite(l, u"quantiteMouv"), quantite(l, u"quantiteApres"), l.texte(u"identifiantObjet"), l.texte(u"utilisateur")});
    return {QStringLiteral("Mouvements de stock : ") + periodeTitre(du, au), {{"Mouvements affichés", QString::number(lignes.size())}}, {t}, std::nullopt};
}

// There is no LIMIT here, so adding up the rows gives the true totals without a second query.
ResultatRapport ServiceRapports::produireProduitsParCategorie()
{
    // Grouping on the category id as well as its label keeps two categories with the same name on
    // separate rows.
    const Lignes lignes = requete(QStringLiteral(
        "SELECT c.libelleCategorie, COUNT(*) AS total, COALESCE(SUM(pr.quantitestock), 0) AS stock, "
        "COALESCE(SUM(pr.quantitestock * pr.prixdeventettc), 0) AS valeur FROM produits pr LEFT JOIN categories c ON c.id = pr.categorie_id "
        "WHERE pr.statut = 'ac' GROUP BY pr.categorie_id, c.libelleCategorie ORDER BY valeur DESC"));
    qint64 produits = 0;
    double valeur = 0.0;
    TableauRapport t{{}, {"Catégorie", "Produits", "Stock total", "Valeur de vente"}, {}, {1, 2, 3}};
    for (const Ligne& l : lignes) {
        produits += lireEntier(l.texte(u"total"));
        valeur += lireDecimal(l.texte(u"valeur"));
        // The label is NULL when a product has no category, and also when its category id matches
        // no row. Each such unmatched id forms its own group, so this text can appear on several
        // rows.
        t.lignes.append({l.estNul(u"libelleCategorie") ? QStringLiteral("Sans catégorie") : l.texte(u"libelleCategorie"), entier(l, u"total"),
                         quantite(l, u"stock"), montant(l, u"valeur")});
    }
    return {QStringLiteral("Produits par catégorie"),
            {{"Produits actifs", QString::number(produits)}, {"Valeur de vente du stock", formaterMontant(valeur)}},
            {t},
            std::nullopt};
}

// The type only selects between fixed SQL fragments and is never inserted into the query. Any
// value other than "simple" or "compose" leaves the list unfiltered.
ResultatRapport ServiceRapports::produireInventaire(const QString& type)
{
    QString cond = QStringLiteral("pr.statut = 'ac'");
    // The IS NULL test is needed because NULL NOT IN (...) is not true in SQL. Without it,
    // products with no type would vanish from the simple inventory.
    if (type == u"simple")
        cond += QStringLiteral(" AND (pr.type_produit IS NULL OR pr.type_produit NOT IN ('Plat', 'Menu'))");
    else if (type == u"compose")
        cond += QStringLiteral(" AND pr.type_produit IN ('Plat', 'Menu')");
    const Lignes lignes = requete(QStringLiteral("SELECT pr.libelle, pr.type_produit, pr.quantitestock, pr.prixachatttc FROM produits pr WHERE ")
                                  + cond + QStringLiteral(" ORDER BY pr.libelle LIMIT 2000"));
    // Count and value are computed in the database under the same condition as the list but
    // without its limit, so they stay complete beyond 2000 products.
    const NombreEtTotal produits = lireNombreEtTotal(
        QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(pr.quantitestock * pr.prixachatttc), 0) AS t FROM produits pr WHERE ") + cond);
    TableauRapport t{{}, {"Produit", "Type", "Stock", "PA TTC", "Valeur"}, {}, {2, 3, 4}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"libelle"), l.texte(u"type_produit"), quantite(l, u"quantitestock"), montant(l, u"prixachatttc"),
                         formaterMontant(lireDecimal(l.texte(u"quantitestock")) * lireDecimal(l.texte(u"prixachatttc")))});
    return {QStringLiteral("Inventaire complet"),
            {{"Valeur totale (achat TTC)", formaterMontant(produits.total)}, {"Produits", QString::number(produits.nombre)}},
            {t},
            std::nullopt};
}
