// Free units: a product given for another bought ("produit_achete_offert"), Y given for X bought ("achat_x_offert_y").

#include "till/services/moteur_promotions.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/services/moteur_promotions_outils.h"
#include "till/services/stock_caisse.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace outils_promotions;

// Grants free units for units bought and values them at the given product's selling price. Both
// promotion methods work out how many units are earned, then call ajouterLigneOfferte, which
// limits them by stock, merges them into one new line per product and returns what was really
// granted; amounts and details are built from that figure. The new lines collect in nouvelles_,
// while lignesOffertes_ keeps for each product its index there and the quantity granted so far, so
// nouvelles_ must not be reordered or shortened during a run. The sale's own lines are only read.
double MoteurPromotions::ajouterLigneOfferte(const Promotion& p, qint64 venteId, const Ligne& produit, double quantite)
{
    const qint64 produitId = lireEntier(produit.texte(u"id"));
    // One free line per product, shared by the promotions that give it; only this run's exist.
    const auto e = lignesOffertes_.find(produitId);
    // Units granted earlier in this run are not yet in the stock figure, so they are subtracted
    // below: with 5 available, 3 already given and 4 asked, 2 are granted.
    const double deja = e == lignesOffertes_.end() ? 0 : e->second;
    double n = quantite;
    if (!gestionMagasin_)
        gestionMagasin_ = lireGestionStockMagasin(cx_);
    // Free units leave stock like sold ones: limited by stock when the product manages it.
    if (gestionStockEffective(produit, *gestionMagasin_))
        n = std::min(n, stockDisponibleProduit(cx_, produit) - deja);
    // Also covers a negative result, when the stock is below what was already granted.
    if (n <= 0)
        return 0;
    if (e != lignesOffertes_.end()) {
        // Both quantities must grow together, since the next stock limit relies on the one in the
        // map. The line keeps the id of the promotion that created it, even when another adds
        // units.
        nouvelles_[e->first].quantite += n;
        e->second += n;
    } else {
        nouvelles_.append({venteId, produitId, entierOuNull(produit.valeur(u"categorie_id")), n, 0, 0, 0, false,
                           lireEntier(p.ligne.texte(u"id"))});
        // The index is taken after the append, so it points at the line just added.
        lignesOffertes_.insert(produitId, {qint64(nouvelles_.size() - 1), n});
    }
    return n;
}

namespace {
// The given quantity and the reduction are those left after the stock limit, so they can be lower
// than what the purchase earned.
QString entreeOfferte(const std::optional<QString>& achete, std::optional<qint64> acheteId, const Ligne& offert, double quantiteAchetee,
                      qint64 requise, double donnee, double reduction)
{
    return json::objet({{"produit_achete", json::texte(achete)},
                        {"produit_achete_id", json::entier(acheteId)},
                        {"produit_offert", json::texte(offert.valeur(u"libelle"))},
                        {"produit_offert_id", json::entier(lireEntier(offert.texte(u"id")))},
                        {"quantite_achetee", json::decimal(quantiteAchetee)},
                        {"quantite_requise", json::entier(requise)},
                        {"quantite_offerte", json::decimal(donnee)},
                        {"reduction", json::decimal(reduction)}});
}
} // namespace

std::optional<Resultat> MoteurPromotions::appliquerProduitAcheteOffert(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes)
{
    QStringList offerts;
    double montant = 0;
    // Only the first "offert" entry is used, and every "principal" entry that qualifies gives that
    // same product. Without one, nothing is given.
    const auto offert = std::find_if(p.produits.cbegin(), p.produits.cend(),
                                     [](const Entree& e) { return e.role == QLatin1String("offert"); });
    for (const Entree& e : p.produits) {
        if (e.role != QLatin1String("principal") || e.quantiteRequise < 1)
            continue;
        const auto l = std::find_if(lignes.cbegin(), lignes.cend(), [&](const LignePromo& x) {
            return !x.offerte && !x.reduction && x.produitId == e.produitId;
        });
        if (l == lignes.cend())
            continue;
        // One free unit per complete group bought: 7 units with 3 required give floor(7 / 3) = 2.
        // The required quantity was checked to be at least 1 above.
        const double k = std::floor(l->quantite / static_cast<double>(e.quantiteRequise));
        if (k <= 0 || offert == p.produits.cend())
            continue;
        const Ligne* produit = lireProduit(offert->produitId);
        if (!produit)
            continue;
        // Copied because the later lireProduit call may insert into the product cache, and a
        // pointer into it might not survive that.
        const Ligne donne = *produit;
        const double n = ajouterLigneOfferte(p, venteId, donne, k);
        if (n <= 0)
            continue;
        const double v = lireDecimal(donne.texte(u"prixdeventettc"));
        const Ligne* achete = lireProduit(e.produitId);
        offerts << entreeOfferte(achete ? achete->valeur(u"libelle") : std::nullopt, e.produitId, donne, l->quantite,
                                 e.quantiteRequise, n, n * v);
        montant += n * v;
    }
    if (offerts.isEmpty())
        return std::nullopt;
    return Resultat{montant, json::objet({{"produits_offerts", json::liste(offerts)}})};
}

std::optional<Resultat> MoteurPromotions::appliquerAchatXOffertY(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes)
{
    const qint64 x = entierOuNull(p.ligne.valeur(u"quantite_requise")).value_or(1);
    // Both quantities count as 1 when null. x below 1 ends the method, as it is a divisor; y at 0
    // or below leads to k <= 0, which skips each line.
    const qint64 y = entierOuNull(p.ligne.valeur(u"quantite_offerte")).value_or(1);
    if (x < 1)
        return std::nullopt;
    QSet<qint64> produits;
    for (const Entree& e : p.produits)
        produits.insert(e.produitId);
    const Ligne* offert = lireProduit(entierOuNull(p.ligne.valeur(u"produit_offert_id")));
    if (!offert)
        return std::nullopt;
    const Ligne donne = *offert;
    QStringList offerts;
    double montant = 0;
    for (const LignePromo& l : lignes) {
        // An empty product list opens the promotion to all ordinary lines; otherwise the line's
        // product must be listed, whatever the entry's role, and a line without a product is left
        // out.
        if (!l.estOrdinaire() || (!produits.isEmpty() && !(l.produitId && produits.contains(*l.produitId))))
            continue;
        // Groups are counted line by line, not over the whole sale: with x = 3 and y = 2, a line
        // of 7 earns 2 * 2 = 4 units, while two lines of 2 earn none.
        const double k = static_cast<double>(y) * std::floor(l.quantite / static_cast<double>(x));
        if (k <= 0)
            continue;
        const double n = ajouterLigneOfferte(p, venteId, donne, k);
        // When stock for the given product runs out, later lines add nothing, but the entries
        // already recorded still count.
        if (n <= 0)
            continue;
        const double v = lireDecimal(donne.texte(u"prixdeventettc"));
        const Ligne* achete = lireProduit(l.produitId);
        offerts << entreeOfferte(achete ? achete->valeur(u"libelle") : std::nullopt, l.produitId, donne, l.quantite, x, n, n * v);
        montant += n * v;
    }
    if (offerts.isEmpty())
        return std::nullopt;
    return Resultat{montant, json::objet({{"produits_offerts", json::liste(offerts)}})};
}
