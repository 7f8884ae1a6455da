// Lots at a fixed price ("quantite_prix_fixe", "lot_prix_fixe") and a special price per target quantity
// ("quantite_prix_special"): the product lines re-priced.

#include "till/services/moteur_promotions.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/services/moteur_promotions_outils.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace outils_promotions;

namespace {

// Re-prices sale lines whose quantity reaches a lot size. Both methods take a normal unit price,
// have calculerLot split the quantity into whole lots and a rest, then hand the total and its
// average per unit to appliquerPrixLigne with the promotion's id. One looks up a line for each
// product listed in the promotion, the other goes through the ordinary lines with a single target
// quantity. They return the summed reduction with a JSON detail per re-priced line, or nothing
// when no lot was applied.
struct Lot {
    qint64 lots = 0;
    qint64 reste = 0;
    double total = 0;
};

// Whole lots at the lot price, the rest at the normal price.
Lot calculerLot(double q, qint64 n, double prixLot, double prixNormal)
{
    Lot r;
    // n must be at least 1, which both callers check first. With q = 7, n = 3, a lot price of 10
    // and a normal price of 4, there are 2 lots and a rest of 1, so the total is 2 * 10 + 1 * 4 =
    // 24.
    r.lots = static_cast<qint64>(std::floor(q / static_cast<double>(n)));
    r.reste = std::llround(q) % n;
    if (r.reste < 0)
        r.reste += n;
    r.total = static_cast<double>(r.lots) * prixLot + static_cast<double>(r.reste) * prixNormal;
    return r;
}

} // namespace

std::optional<Resultat> MoteurPromotions::appliquerPrixLot(const Promotion& p, QList<LignePromo>& lignes, bool reinitialiser)
{
    const qint64 pid = lireEntier(p.ligne.texte(u"id"));
    QStringList modifications;
    double montant = 0;
    for (const Entree& e : p.produits) {
        // The first line of the product that is neither free nor a reduction is the one used; if
        // it is negotiated, the entry is skipped without trying a later line.
        auto l = std::find_if(lignes.begin(), lignes.end(), [&](const LignePromo& x) {
            return !x.offerte && !x.reduction && x.produitId == e.produitId;
        });
        if (l == lignes.end() || l->estNegocie)
            continue;
        const Ligne* produit = lireProduit(e.produitId);
        if (!produit || e.quantiteRequise < 1)
            continue;
        const double q = l->quantite;
        const qint64 n = e.quantiteRequise;
        // The product's own price is the normal price, unless a price rule applies to the line or
        // the product has no price; then the line's unit price stands.
        const double u = !l->regleId && !produit->estNul(u"prixdeventettc") ? lireDecimal(produit->texte(u"prixdeventettc"))
                                                                           : l->prixUnitaire;
        // Without a special price the lot costs its units: no reduction.
        const double prixLot = e.prixSpecial.value_or(u * static_cast<double>(n));
        if (q >= static_cast<double>(n)) {
            const Lot lot = calculerLot(q, n, prixLot, u);
            appliquerPrixLigne(*l, produit, lot.total / q, lot.total, std::nullopt, true, pid);
            // For 7 units at 4 and a total of 24, the reduction is 28 - 24 = 4. An entry without a
            // special price gives 0 on whole quantities but is still recorded, so the method
            // returns a result.
            const double reduction = q * u - lot.total;
            modifications << json::objet({{"produit", json::texte(produit->valeur(u"libelle"))},
                                          {"produit_id", json::entier(e.produitId)},
                                          {"quantite_totale", json::decimal(q)},
                                          {"quantite_requise", json::entier(n)},
                                          {"nombre_lots", json::entier(lot.lots)},
                                          {"reste", json::entier(lot.reste)},
                                          {"prix_normal_unitaire", json::decimal(u)},
                                          {"prix_special_lot", json::decimal(prixLot)},
                                          {"prix_effectif_unitaire", json::decimal(lot.total / q)},
                                          {"reduction_totale", json::decimal(reduction)}});
            montant += reduction;
        } else if (reinitialiser) {
            // Below one lot the line goes back to the normal price, with no promotion id passed.
            // This is not added to modifications, so lines can change even when the method returns
            // nothing.
            appliquerPrixLigne(*l, produit, u, q * u);
        }
    }
    if (modifications.isEmpty())
        return std::nullopt;
    return Resultat{montant, json::objet({{"modifications", json::liste(modifications)}})};
}

std::optional<Resultat> MoteurPromotions::appliquerQuantitePrixSpecial(const Promotion& p, QList<LignePromo>& lignes)
{
    const qint64 n = entierOuNull(p.ligne.valeur(u"quantite_cible")).value_or(1);
    const double prix = lireDecimal(p.ligne.texte(u"prix_special_cible"));
    // A missing target counts as 1, but a stored zero or negative one must stop here: calculerLot
    // divides by n and takes a remainder by it.
    if (n <= 0)
        return std::nullopt;
    const qint64 pid = lireEntier(p.ligne.texte(u"id"));
    QStringList modifications;
    double montant = 0;
    for (LignePromo& l : lignes) {
        // Each line must reach the target alone: with n = 3, two lines of 2 units of the same
        // product get no lot. Short lines are left as they are, without the reset appliquerPrixLot
        // offers.
        if (!l.estOrdinaire() || l.estNegocie || l.quantite < static_cast<double>(n) || l.quantite <= 0)
            continue;
        // Here the normal price is the line's current unit price, not the product's. It is copied
        // before the line is re-priced because the reduction is measured against it.
        const double u = l.prixUnitaire;
        const double q = l.quantite;
        // A line without a known product is still re-priced; only its label in the detail is then
        // null.
        const Ligne* produit = lireProduit(l.produitId);
        const Lot lot = calculerLot(q, n, prix, u);
        appliquerPrixLigne(l, produit, lot.total / q, lot.total, std::nullopt, true, pid);
        const double reduction = q * u - lot.total;
        modifications << json::objet({{"produit_id", json::entier(l.produitId)},
                                      {"libelle", json::texte(produit ? produit->valeur(u"libelle") : std::nullopt)},
                                      {"quantite_totale", json::decimal(q)},
                                      {"quantite_cible", json::entier(n)},
                                      {"prix_special_cible", json::decimal(prix)},
                                      {"nombre_lots", json::entier(lot.lots)},
                                      {"reste", json::entier(lot.reste)},
                                      {"prix_normal_unitaire", json::decimal(u)},
                                      {"prix_effectif_unitaire", json::decimal(lot.total / q)},
                                      {"reduction_totale", json::decimal(reduction)}});
        montant += reduction;
    }
    if (modifications.isEmpty())
        return std::nullopt;
    return Resultat{montant, json::objet({{"modifications", json::liste(modifications)}})};
}
