/*
 * Works out and applies what a till sale takes from stock, on the caller's transaction. Plain
 * products and baskets go through ajusterStockProduit, which re-reads the figure under lock before
 * writing it. For a dish or menu, sortieCompose first lists the takings without writing to the
 * database; the availability check and the deduction both build on that list, so they follow the
 * same recipe rules. Deductions leave movements behind, and a cancelled sale is given back from
 * those movements rather than from the recipes. Complements of a sold line are handled apart, with
 * a flag that stops a second pass.
 */
#include "till/services/stock_caisse.h"

#include "stock/services/lots_peremption.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "settings/formater_quantite.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

bool gestionStockEffective(const Ligne& produit, bool gestionMagasin)
{
    return produit.texte(u"gestion_stock") != QLatin1String("0") && gestionMagasin;
}

bool estPanier(const Ligne& produit) { return produit.texte(u"type_produit").trimmed() == QLatin1String("panier"); }

bool estPlatOuMenu(const Ligne& produit)
{
    const QString t = produit.texte(u"type_produit").trimmed();
    return t == QLatin1String("Plat") || t == QLatin1String("Menu");
}

// Takes no lock, so the figure serves a check; ajusterStockProduit reads it again before a write.
// For anything but a basket it is the value in the row the caller loaded.
double stockDisponibleProduit(ConnexionTransaction& cx, const Ligne& produit)
{
    if (!estPanier(produit))
        return lireDecimal(produit.texte(u"quantitestock"));
    const Lignes l = cx.executer(QStringLiteral("SELECT quantite_stock FROM paniers WHERE codebarre = :c"),
                                 {{"c", produit.texte(u"codebarre")}})
                         .lignes;
    return l.isEmpty() ? 0 : lireDecimal(l.first().texte(u"quantite_stock"));
}

// Counts direct components at their own selling price, so a dish inside a menu brings its price
// and not its recipe's. Two items at 3.50 and one at 1.20 give 8.20.
double calculerPrixComposition(ConnexionTransaction& cx, const Ligne& produit)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT COALESCE(SUM(p.prixdeventettc * c.quantite), 0) AS s FROM compositions c "
                                                "JOIN produits p ON p.id = c.enfant_id WHERE c.parent_id = :p"),
                                 {{"p", lireEntier(produit.texte(u"id"))}})
                         .lignes;
    return l.isEmpty() ? 0 : lireDecimal(l.first().texte(u"s"));
}

// The order by id fixes the order of the takings and messages built from the list. A component
// whose product is gone stays in it, so that prendreCompose can report it.
QList<ComposantProduit> listerComposants(ConnexionTransaction& cx, const QString& parentId)
{
    QList<ComposantProduit> r;
    for (const Ligne& c : cx.executer(QStringLiteral("SELECT quantite, enfant_id FROM compositions WHERE parent_id = :p ORDER BY id"),
                                      {{"p", parentId}})
                              .lignes) {
        ComposantProduit k;
        k.enfantId = c.texte(u"enfant_id");
        k.quantite = lireDecimal(c.texte(u"quantite"));
        const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :id"), {{"id", k.enfantId}}).lignes;
        if (!p.isEmpty())
            k.produit = p.first();
        r << k;
    }
    return r;
}

namespace {

// Appends to `s` what one dish takes, and calls itself for a dish or menu found directly inside
// the sold one. `dessous` marks that second level and ends the descent there, even if compositions
// refer to each other.
void prendreCompose(ConnexionTransaction& cx, const Ligne& produit, double quantite, bool dessous,
                    QHash<qint64, double>& portions, SortieCompose& s)
{
    const qint64 id = lireEntier(produit.texte(u"id"));
    // Portions serve the whole quantity or none of it. With 5 prepared and 3 already reserved in
    // `portions`, a request for 2 is met; a further request for 1 finds 0 left and goes through
    // the components.
    if (lireDecimal(produit.texte(u"stock_prepare")) - portions.value(id) >= quantite) {
        portions[id] += quantite;
        // Set at the top level alone: a dish inside a menu may come from its portions while the
        // menu's other components still have to be checked and taken.
        s.depuisPortions = s.depuisPortions || !dessous;
        s.prises << PriseCompose{produit, true, quantite};
        return;
    }
    const QList<ComposantProduit> composants = listerComposants(cx, produit.texte(u"id"));
    if (composants.isEmpty()) {
        s.manques << QStringLiteral("Le %1 '%2' n'a pas de composition définie !").arg(produit.texte(u"type_produit"), produit.texte(u"libelle"));
        // The number of takings so far places the message: with two listed, rank 2 puts it just
        // before the third.
        s.rangsManques << s.prises.size();
        return;
    }
    for (const ComposantProduit& c : composants) {
        if (!c.produit) {
            s.manques << QStringLiteral("Un composant n'existe plus dans la base de données !");
            s.rangsManques << s.prises.size();
            continue;
        }
        if (!dessous && estPlatOuMenu(*c.produit)) {
            // Quantities multiply on the way down: 3 menus with 2 of a dish that uses 0.5 of a
            // component ask for 6 dishes, then 3 of the component.
            prendreCompose(cx, *c.produit, c.quantite * quantite, true, portions, s);
            continue;
        }
        if (c.produit->texte(u"gestion_stock") != QLatin1String("0"))
            s.prises << PriseCompose{*c.produit, false, c.quantite * quantite};
    }
}

} // namespace

// The caller's map carries reservations from one line of the sale to the next; without it, a local
// map still stops two components of one menu from counting the same portions twice.
SortieCompose sortieCompose(ConnexionTransaction& cx, const Ligne& produit, double quantite, QHash<qint64, double>* portionsPrises)
{
    QHash<qint64, double> locales;
    SortieCompose s;
    prendreCompose(cx, produit, quantite, false, portionsPrises ? *portionsPrises : locales, s);
    return s;
}

// Collects the shortages into one message instead of stopping at the first. Needs are summed per
// product before the comparison: 1 taken by the menu and 2 by its dish make 3, compared once with
// the stock.
DisponibiliteComposition verifierDisponibiliteComposition(ConnexionTransaction& cx, const Ligne& produit, bool gestionMagasin,
                                                          double quantite, const MessageManqueComposant& messageManque)
{
    if (!gestionMagasin)
        return {true, QStringLiteral("Stock non vérifié (gestion de stock désactivée)")};
    const SortieCompose s = sortieCompose(cx, produit, quantite);
    if (s.depuisPortions)
        return {true, QStringLiteral("Disponible depuis le stock préparé à l'avance")};
    // A product met twice (in the menu and in its dish) is checked for both, where it is first met.
    QHash<qint64, double> besoin;
    for (const PriseCompose& p : s.prises)
        if (!p.portions)
            besoin[lireEntier(p.produit.texte(u"id"))] += p.quantite;
    // The messages in the components' order: a missing component where it stands among the others.
    QStringList messages;
    QSet<qint64> vus;
    int manque = 0;
    // Runs one step past the last taking, so that messages ranked after it are still written. With
    // 2 takings and ranks 0 and 2, the second message comes at i = 2, just before the break.
    for (int i = 0; i <= s.prises.size(); ++i) {
        for (; manque < s.manques.size() && s.rangsManques.value(manque) <= i; ++manque)
            messages << s.manques[manque];
        if (i == s.prises.size())
            break;
        const PriseCompose& p = s.prises[i];
        const qint64 id = lireEntier(p.produit.texte(u"id"));
        if (p.portions || vus.contains(id))
            continue;
        vus.insert(id);
        const double dispo = stockDisponibleProduit(cx, p.produit);
        if (besoin[id] > dispo && messageManque)
            messages << messageManque(p.produit, besoin[id], dispo);
        else if (besoin[id] > dispo)
            messages << QStringLiteral("Stock insuffisant pour '%1'. Requis: %2, Disponible: %3")
                            .arg(p.produit.texte(u"libelle"), formaterQuantite(besoin[id]), formaterQuantite(dispo));
    }
    if (!messages.isEmpty())
        return {false, messages.join(QStringLiteral(" | "))};
    return {true, QStringLiteral("Stock suffisant pour ") + produit.texte(u"libelle")};
}

// Works from the locked figure, not from the one in `produit`, which may have aged since it was
// loaded. The lock lasts until the transaction ends, so another till cannot change the stock
// between read and update.
std::pair<double, double> ajusterStockProduit(ConnexionTransaction& cx, const Ligne& produit, bool plancherZero,
                                              double delta, bool copierVersProduit)
{
    const qint64 id = lireEntier(produit.texte(u"id"));
    const bool panier = estPanier(produit);
    const Lignes l =
        panier ? cx.executer(QStringLiteral("SELECT quantite_stock AS q FROM paniers WHERE codebarre = :c FOR UPDATE"),
                             {{"c", produit.texte(u"codebarre")}})
                     .lignes
               : cx.executer(QStringLiteral("SELECT quantitestock AS q FROM produits WHERE id = :id FOR UPDATE"), {{"id", id}})
                     .lignes;
    const double avant = l.isEmpty() ? (panier ? 0 : lireDecimal(produit.texte(u"quantitestock"))) : lireDecimal(l.first().texte(u"q"));
    double apres = avant + delta;
    // The pair returned holds the floored figure: 3 in stock and a delta of -5 give (3, 0), from
    // which a caller can tell that 3 left.
    if (plancherZero && apres < 0)
        apres = 0;
    if (panier)
        cx.executer(QStringLiteral("UPDATE paniers SET quantite_stock = :q, updated_at = NOW() WHERE codebarre = :c"),
                    {{"q", apres}, {"c", produit.texte(u"codebarre")}});
    if (!panier || copierVersProduit)
        cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :q, updated_at = NOW() WHERE id = :id"),
                    {{"q", apres}, {"id", id}});
    return {avant, apres};
}

void deduireStockLigne(ConnexionTransaction& cx, const Ligne& produit, std::optional<double> coefficient,
                       const ContexteMouvementStock& contexte, bool gestionMagasin, double quantite)
{
    if (!gestionStockEffective(produit, gestionMagasin))
        return;
    const double c = coefficient && *coefficient != 0 ? *coefficient : 1;
    const double sortie = quantite * c;
    const auto [avant, apres] = ajusterStockProduit(cx, produit, true, -sortie, true);
    enregistrerMouvementStock(cx, QStringLiteral("vente"), lireEntier(produit.texte(u"id")), contexte, avant, apres,
                              sortie);
}

// Writes one movement per taking, then one for the dish itself unless its own portions covered the
// sale. Missing components are not reported here but by verifierDisponibiliteComposition.
void deduireStockCompose(ConnexionTransaction& cx, const Ligne& produit, const ContexteMouvementStock& contexte,
                         bool gestionMagasin, double quantite)
{
    const qint64 id = lireEntier(produit.texte(u"id"));
    if (gestionMagasin) {
        const SortieCompose s = sortieCompose(cx, produit, quantite);
        for (const PriseCompose& p : s.prises) {
            const qint64 pid = lireEntier(p.produit.texte(u"id"));
            if (p.portions) {
                const Lignes l = cx.executer(QStringLiteral("SELECT stock_prepare FROM produits WHERE id = :id FOR UPDATE"),
                                             {{"id", pid}})
                                     .lignes;
                const double avant = l.isEmpty() ? 0 : lireDecimal(l.first().texte(u"stock_prepare"));
                const double apres = std::max(0.0, avant - p.quantite);
                cx.executer(QStringLiteral("UPDATE produits SET stock_prepare = :q, updated_at = NOW() WHERE id = :id"),
                            {{"q", apres}, {"id", pid}});
                enregistrerMouvementStock(cx, QStringLiteral("vente_plat_prepare"), pid, contexte, avant, apres, avant - apres);
            } else {
                const auto [avant, apres] = ajusterStockProduit(cx, p.produit, true, -p.quantite, true);
                enregistrerMouvementStock(cx, QStringLiteral("vente_composant"), pid, contexte, avant, apres, avant - apres);
            }
        }
        if (s.depuisPortions)
            return;
    }
    // This movement traces the sale with the same stock before and after. Its type is not among
    // those restituerStockCompose reads, so a cancellation gives nothing back for it.
    const double stock = lireDecimal(produit.texte(u"quantitestock"));
    const bool menu = produit.texte(u"type_produit").trimmed() == QLatin1String("Menu");
    enregistrerMouvementStock(cx, menu ? QStringLiteral("vente_menu") : QStringLiteral("vente_plat"), id, contexte, stock,
                              stock, quantite);
}

// Covers the same two levels as prendreCompose, so the ids include each product that a sale of
// these dishes can take from.
QList<qint64> produitsDesComposes(ConnexionTransaction& cx, const QList<qint64>& composes)
{
    if (composes.isEmpty())
        return {};
    QVariantMap p;
    QStringList places;
    for (const qint64 id : composes) {
        places << QStringLiteral(":c%1").arg(p.size());
        p.insert(QStringLiteral("c%1").arg(p.size()), id);
    }
    const QString liste = places.join(u',');
    QList<qint64> ids = composes;
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT co.enfant_id AS id FROM compositions co WHERE co.parent_id IN (%1) "
                                                     "UNION SELECT co2.enfant_id FROM compositions co JOIN produits e ON e.id = "
                                                     "co.enfant_id AND TRIM(e.type_produit) IN ('Plat', 'Menu') JOIN compositions "
                                                     "co2 ON co2.parent_id = e.id WHERE co.parent_id IN (%1)")
                                          .arg(liste),
                                      p)
                              .lignes)
        if (!l.estNul(u"id") && !ids.contains(lireEntier(l.texte(u"id"))))
            ids << lireEntier(l.texte(u"id"));
    // A common id order lets transactions that lock these products take the rows in the same
    // sequence.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Sums what left for each product, own stock and portions apart: movements 10 to 8 and 8 to 5 give
// back 5. The result tells whether movements were found, even if each was then skipped.
bool restituerStockCompose(ConnexionTransaction& cx, const QString& objet, const QList<qint64>& composes,
                           const QString& depuis, const ContexteMouvementStock& contexte)
{
    if (composes.isEmpty() || objet.isEmpty())
        return false;
    // Whatever the recipes hold now: a component swapped out since the sale comes back too. Read by the sale's
    // reference, from the day before the sale began onwards, whatever the time zone.
    const Lignes pris = cx.executer(QStringLiteral("SELECT produit_id, typeMouvement = 'vente_plat_prepare' AS portions, "
                                                   "SUM(quantiteAvant - quantiteApres) AS q FROM mouvements WHERE created_at >= "
                                                   ":d - INTERVAL 1 DAY AND identifiantObjet = :o AND typeMouvement IN "
                                                   "('vente_plat_prepare', 'vente_composant') AND produit_id IS NOT NULL "
                                                   "GROUP BY produit_id, portions ORDER BY produit_id, portions"),
                                    {{"o", objet}, {"d", depuis.isEmpty() ? QStringLiteral("1970-01-02") : depuis}})
                            .lignes;
    for (const Ligne& l : pris) {
        const double q = lireDecimal(l.texte(u"q"));
        const qint64 id = lireEntier(l.texte(u"produit_id"));
        const Lignes r = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :id FOR UPDATE"), {{"id", id}}).lignes;
        // A taking that found nothing left in stock sums to 0 and gives nothing back; a product
        // deleted since has no row to receive it.
        if (q <= 0 || r.isEmpty())
            continue;
        if (l.texte(u"portions") == QLatin1String("1")) {
            const double avant = lireDecimal(r.first().texte(u"stock_prepare"));
            cx.executer(QStringLiteral("UPDATE produits SET stock_prepare = :q, updated_at = NOW() WHERE id = :id"),
                        {{"q", avant + q}, {"id", id}});
            enregistrerMouvementStock(cx, QStringLiteral("Annulation Vente - Plat préparé"), id, contexte, avant, avant + q, q);
        } else {
            // No floor here: what left is added in full even to a negative stock, so -2 plus 3
            // becomes 1.
            const auto [avant, apres] = ajusterStockProduit(cx, r.first(), false, q, true);
            enregistrerMouvementStock(cx, QStringLiteral("Annulation Vente - Composant"), id, contexte, avant, apres, q);
        }
    }
    return !pris.isEmpty();
}

// Each row is marked once dealt with, so a second call for the same line finds nothing left to do.
void deduireStockComplements(ConnexionTransaction& cx, qint64 venteDetailId, const ContexteMouvementStock& contexte)
{
    const Lignes lignes = cx.executer(QStringLiteral("SELECT * FROM vente_detail_complements WHERE vente_detail_id = :d "
                                                     "AND stock_traite = 0"),
                                      {{"d", venteDetailId}})
                              .lignes;
    for (const Ligne& r : lignes) {
        if (!r.estNul(u"complement_id")) {
            const Lignes c = cx.executer(QStringLiteral("SELECT gere_stock, produit_lie_id, quantite_consommee_stock "
                                                        "FROM complements WHERE id = :i"),
                                         {{"i", lireEntier(r.texte(u"complement_id"))}})
                                 .lignes;
            if (!c.isEmpty() && c.first().texte(u"gere_stock") == QLatin1String("1") && !c.first().estNul(u"produit_lie_id")) {
                const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :i FOR UPDATE"),
                                             {{"i", lireEntier(c.first().texte(u"produit_lie_id"))}})
                                     .lignes;
                if (!p.isEmpty() && gestionStockEffective(p.first(), lireGestionStockMagasin(cx))) {
                    const double sortie =
                        lireDecimal(c.first().texte(u"quantite_consommee_stock")) * lireDecimal(r.texte(u"quantite"));
                    // copierVersProduit stays false, so a linked basket changes its `paniers` row
                    // and leaves the product's own figure alone.
                    const auto [avant, apres] = ajusterStockProduit(cx, p.first(), true, -sortie);
                    enregistrerMouvementStock(cx, QStringLiteral("vente_complement"), lireEntier(p.first().texte(u"id")),
                                              contexte, avant, apres, sortie);
                }
            }
        }
        // Marked even when no stock moved, for want of a link or with stock management off, so
        // that a later change of settings does not take stock for an old sale.
        cx.executer(QStringLiteral("UPDATE vente_detail_complements SET stock_traite = 1, updated_at = NOW() WHERE id = :i"),
                    {{"i", lireEntier(r.texte(u"id"))}});
    }
}
