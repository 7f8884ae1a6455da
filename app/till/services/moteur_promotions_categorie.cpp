// A percentage or an amount off the lines of a category or of the promotion's products
// ("categorie_pourcentage", "categorie_montant").

#include "till/services/moteur_promotions.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/services/moteur_promotions_outils.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

using namespace outils_promotions;

// Products listed on the promotion take over from its category: with at least one, lines are
// chosen by product alone. Returns nothing when no line matches, but a result, possibly of 0, once
// one does.
std::optional<Resultat> MoteurPromotions::appliquerCategorie(const Promotion& p, QList<LignePromo>& lignes, bool enPourcentage)
{
    QSet<qint64> produits;
    for (const Entree& e : p.produits)
        produits.insert(e.produitId);
    const auto categorie = entierOuNull(p.ligne.valeur(u"categorie_id"));
    const double valeur = lireDecimal(p.ligne.texte(u"valeur_reduction"));
    const qint64 pid = lireEntier(p.ligne.texte(u"id"));
    QStringList modifications;
    double montant = 0;
    bool cible = false;
    for (LignePromo& l : lignes) {
        // A line whose price is already fixed is passed over, so this promotion does not cut it
        // again; negotiated lines keep their price too.
        if (!l.estOrdinaire() || l.estNegocie)
            continue;
        if (produits.isEmpty() ? l.categorieId != categorie : !(l.produitId && produits.contains(*l.produitId)))
            continue;
        cible = true;
        const double a = l.prixUnitaire;
        const double q = l.quantite;
        // With 20 as a percentage, 15 becomes 12; as an amount, 20 off 15 stops at 0 instead of
        // going negative.
        const double e = std::max(0.0, a - (enPourcentage ? valeur * a / 100 : valeur));
        const Ligne* produit = lireProduit(l.produitId);
        // The total passed leaves the line's supplement out, and `a`, copied before this call,
        // serves as the price before. Two units going from 15 to 12 pass 24 and add 6 to the
        // amount below.
        appliquerPrixLigne(l, produit, e, q * e, a, true, pid);
        modifications << json::objet({{"produit_id", json::entier(l.produitId)},
                                      {"libelle", json::texte(produit ? produit->valeur(u"libelle") : std::nullopt)},
                                      {"quantite", json::decimal(q)},
                                      {"prix_normal", json::decimal(a)},
                                      {"prix_promo", json::decimal(e)},
                                      {"reduction", json::decimal((a - e) * q)}});
        montant += (a - e) * q;
    }
    if (!cible)
        return std::nullopt;
    return Resultat{montant, json::objet({{"modifications", json::liste(modifications)}})};
}
