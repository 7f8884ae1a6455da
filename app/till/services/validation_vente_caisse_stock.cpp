// The stock of the sold lines: checked as the cart sees it before any lock, then against the stock locked for the
// sale.

#include "till/services/validation_vente_caisse.h"

#include "settings/formater_quantite.h"
#include "till/services/stock_caisse.h"
#include "till/services/validation_vente_caisse_outils.h"

using namespace outils_validation_vente;

namespace {

// The till's wording of a shortage, before the locks and under them alike.
QString manqueStock(const Ligne& produit, double demande, double disponible)
{
    return QStringLiteral("%1 : %2 (Disponible: %3, Demandé: %4)")
        .arg(estPanier(produit) ? QStringLiteral("Stock Panier insuffisant") : QStringLiteral("Stock insuffisant"),
             produit.texte(u"libelle"), formaterQuantite(disponible), formaterQuantite(demande));
}

} // namespace

namespace outils_validation_vente {

// ":p0,:p1,..." with their values.
QString parametresListe(const QList<QVariant>& valeurs, QVariantMap& p)
{
    QStringList places;
    for (const QVariant& v : valeurs) {
        const QString nom = QStringLiteral("p%1").arg(p.size());
        places << u':' + nom;
        p.insert(nom, v);
    }
    return places.join(u',');
}

// The baskets among the sold products, locked in barcode order after the products (same order on every till).
void verrouillerPaniers(ConnexionTransaction& cx, StocksVerrouilles& s, const Lignes& vendues)
{
    QStringList codes;
    for (const Ligne& d : vendues) {
        const auto p = s.produits.constFind(lireEntier(d.texte(u"produit_id")));
        if (p != s.produits.cend() && estPanier(*p) && !codes.contains(p->texte(u"codebarre")))
            codes << p->texte(u"codebarre");
    }
    if (codes.isEmpty())
        return;
    codes.sort();
    QList<QVariant> valeurs(codes.cbegin(), codes.cend());
    QVariantMap pb;
    for (const Ligne& b : cx.executer(QStringLiteral("SELECT codebarre, quantite_stock FROM paniers WHERE codebarre IN (%1) "
                                                     "ORDER BY codebarre FOR UPDATE")
                                          .arg(parametresListe(valeurs, pb)),
                                      pb)
                              .lignes)
        s.paniers.insert(b.texte(u"codebarre"), lireDecimal(b.texte(u"quantite_stock")));
}

// What the sale needs against the locked stock, line by line as the decrements will take it.
QStringList manquesSousVerrou(ConnexionTransaction& cx, const StocksVerrouilles& s, const Lignes& vendues, bool magasin)
{
    QHash<qint64, double> besoin;
    QList<qint64> ordre;
    QHash<qint64, double> portions;
    QStringList manquesComposes;
    QHash<qint64, Ligne> horsVerrou; // a component below the locked ones
    const auto demander = [&](qint64 id, double q) {
        if (!besoin.contains(id))
            ordre << id;
        besoin[id] += q;
    };
    for (const Ligne& d : vendues) {
        const qint64 id = lireEntier(d.texte(u"produit_id"));
        if (!s.produits.contains(id))
            continue;
        const Ligne& p = s.produits[id];
        const double q = decimal(d.texte(u"quantiteVendue"));
        // A dish or menu is checked whatever its own switch: its stock is its portions' or its components'.
        if (estPlatOuMenu(p)) {
            if (!magasin)
                continue;
            const SortieCompose sortie = sortieCompose(cx, p, q, &portions);
            manquesComposes << sortie.manques;
            for (const PriseCompose& k : sortie.prises)
                if (!k.portions) {
                    const qint64 c = lireEntier(k.produit.texte(u"id"));
                    if (!s.produits.contains(c))
                        horsVerrou.insert(c, k.produit);
                    demander(c, k.quantite);
                }
            continue;
        }
        if (!gestionStockEffective(p, magasin))
            continue;
        const double coef = decimal(d.texte(u"coefficient_conversion_applique"));
        demander(id, q * (coef == 0 ? 1 : coef));
    }
    QStringList manques = manquesComposes;
    for (const qint64 id : ordre) {
        const Ligne p = s.produits.value(id, horsVerrou.value(id));
        const bool panier = estPanier(p);
        const double stock = panier && s.paniers.contains(p.texte(u"codebarre")) ? s.paniers.value(p.texte(u"codebarre"))
                                                                                 : stockDisponibleProduit(cx, p);
        if (besoin[id] > stock + 1e-9)
            manques << manqueStock(p, besoin[id], stock);
    }
    return manques;
}

} // namespace outils_validation_vente

QList<QString> ServiceValidationVenteCaisse::verifierStockAvantValidation(ConnexionTransaction& cx, const Lignes& l,
                                                                          bool magasin)
{
    QList<QString> messages;
    for (const Ligne& r : l) {
        if (estPlatOuMenu(r)) {
            // The composition's own wording: "Stock insuffisant pour '…'. Requis: …, Disponible: …".
            const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, r, magasin, decimal(r.texte(u"quantiteVendue")));
            if (!d.disponible)
                messages << d.message;
            continue;
        }
        // A service, bread baked on site: sold without stock.
        if (!gestionStockEffective(r, magasin))
            continue;
        double coef = decimal(r.texte(u"coef_ligne"));
        if (coef == 0)
            coef = 1;
        const double q = decimal(r.texte(u"quantiteVendue")) * coef;
        const double stock = stockDisponibleProduit(cx, r);
        if (q > stock)
            messages << manqueStock(r, q, stock);
    }
    return messages;
}
