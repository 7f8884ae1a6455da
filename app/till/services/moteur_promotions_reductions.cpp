// Reductions on the whole sale, as a reduction line: an amount or a quantity reached, a faithful customer, a
// combination of articles; their cap when together they pass the sale's total.

#include "till/services/moteur_promotions.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "till/services/moteur_promotions_outils.h"

#include <algorithm>
#include <cmath>

using namespace outils_promotions;

namespace {

// The base of thresholds and percentages: lines that are not ordinary add nothing, so a reduction
// does not change the base of the next one.
double totalLignesOrdinaires(const QList<LignePromo>& lignes)
{
    double t = 0;
    for (const LignePromo& l : lignes)
        if (l.estOrdinaire())
            t += l.totalGeneral;
    return t;
}

// Splits an amount into its parts without and with VAT, in the sale's own proportion. Ordinary
// lines worth 120, of which 100 without VAT, split a reduction of 12 into 10 and 2.
std::pair<double, double> repartirHtTva(const QList<LignePromo>& lignes, double montant)
{
    double t = 0;
    double h = 0;
    for (const LignePromo& l : lignes)
        if (l.estOrdinaire()) {
            t += l.totalGeneral;
            h += l.prixVenteHT * l.quantite;
        }
    // Nothing to take a proportion from: the whole amount goes to the part without VAT, and the
    // division by zero is avoided.
    if (t <= 0)
        return {montant, 0};
    const double ht = h / t * montant;
    // VAT is what remains, not a second proportion, so the two parts add up to the amount.
    return {ht, montant - ht};
}

// 10 as "pourcentage" on a base of 200 gives 20; with any other type the 10 is the amount itself.
double montantReduction(const Promotion& p, double base)
{
    const double v = lireDecimal(p.ligne.texte(u"valeur_reduction"));
    return p.ligne.texte(u"type_reduction") == QLatin1String("pourcentage") ? base * v / 100 : v;
}

// A maximum that is null, zero or negative means no maximum.
double plafonnerReduction(const Promotion& p, double montant)
{
    const auto max = decimalOuNull(p.ligne.valeur(u"valeur_reduction_max"));
    return max && *max > 0 && montant > *max ? *max : montant;
}

} // namespace

// reductions_ keeps, per promotion id, the positive amounts and the position of its line in
// nouvelles_; the line itself holds them negated. Writing the same promotion again replaces its
// amounts instead of adding a line.
void MoteurPromotions::ecrireLigneReduction(const Promotion& p, qint64 venteId, const QList<LignePromo>& lignes, double montant)
{
    const auto [ht, tva] = repartirHtTva(lignes, montant);
    const qint64 pid = lireEntier(p.ligne.texte(u"id"));
    // The run started by removing every reduction line: only those it wrote itself exist.
    auto e = reductions_.find(pid);
    if (e == reductions_.end()) {
        nouvelles_.append({venteId, std::nullopt, std::nullopt, 1, 0, 0, 0, true, pid});
        // The stored id is an index into nouvelles_: removing or reordering earlier entries would
        // make it point at another line.
        e = reductions_.insert(pid, {qint64(nouvelles_.size() - 1), 0, 0, 0});
    }
    *e = {e->id, montant, ht, tva};
    LigneNouvelle& l = nouvelles_[e->id];
    l.quantite = 1;
    l.montant = -montant;
    l.ht = -ht;
    l.tva = -tva;
}

// Returns nothing, and writes no line, when the promotion does not apply or its reduction is not
// above zero.
std::optional<Resultat> MoteurPromotions::appliquerReductionGlobale(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes)
{
    const Ligne& l = p.ligne;
    const QString type = l.texte(u"type_promotion");
    const double base = totalLignesOrdinaires(lignes);
    double r = 0;
    QString details;
    if (type == QLatin1String("seuil_montant_reduction") || type == QLatin1String("montant_atteint_reduction")) {
        std::optional<double> seuil = decimalOuNull(l.valeur(u"seuil_montant"));
        const bool fixe = type == QLatin1String("montant_atteint_reduction");
        // The first threshold condition replaces the promotion's own seuil_montant, even when that
        // one is filled in.
        if (fixe)
            for (const Condition& c : p.conditions)
                if (c.type == QLatin1String("seuil_montant")) {
                    seuil = lireDecimal(c.valeur);
                    break;
                }
        // A threshold left empty or at zero does not trigger; a base exactly equal to it does.
        if (!seuil || *seuil == 0 || base < *seuil)
            return std::nullopt;
        // The "amount reached" kind always takes its value as an amount.
        r = fixe ? lireDecimal(l.texte(u"valeur_reduction")) : plafonnerReduction(p, montantReduction(p, base));
        details = json::objet({{"reduction", json::decimal(r)}, {"seuil", json::decimal(*seuil)}, {"total_panier", json::decimal(base)}});
    } else if (type == QLatin1String("seuil_quantite_reduction")) {
        double q = 0;
        for (const LignePromo& x : lignes)
            if (x.estOrdinaire())
                q += x.quantite;
        const auto seuil = entierOuNull(l.valeur(u"seuil_quantite"));
        if (!seuil || *seuil == 0 || q < static_cast<double>(*seuil))
            return std::nullopt;
        // The quantity only opens the right to the reduction; a percentage is still taken on the
        // amount.
        r = plafonnerReduction(p, montantReduction(p, base));
        details = json::objet({{"reduction", json::decimal(r)}, {"seuil", json::entier(*seuil)}, {"quantite_total", json::decimal(q)}});
    } else if (type == QLatin1String("client_fidele") || type == QLatin1String("client_atteint_reduction")) {
        // The sale's customer, read with the clock by the eligibility test.
        if (!horloge_ || !entierOuNull(horloge_->valeur(u"h_c")) || base <= 0)
            return std::nullopt;
        r = plafonnerReduction(p, montantReduction(p, base));
        details = json::objet({{"reduction", json::decimal(r)},
                               {"total_panier", json::decimal(base)},
                               {"type", json::texte(QStringLiteral("client_fidele"))},
                               {"achats_min", json::entier(entierOuNull(l.valeur(u"client_fidele_achats_min")))}});
    } else {
        // Every type not named above comes here; this method does not check the articles of the
        // combination.
        r = plafonnerReduction(p, montantReduction(p, base));
        details = json::objet({{"type", json::texte(QStringLiteral("combinaison_articles"))},
                               {"reduction", json::decimal(r)},
                               {"total_panier", json::decimal(base)}});
    }
    if (r <= 0)
        return std::nullopt;
    ecrireLigneReduction(p, venteId, lignes, r);
    return Resultat{r, details};
}

// Sale of 30 with reductions of 20 and 25: the factor is 30 / 45, and the lines become -13.33 and
// -16.67. reductions_ keeps the uncut amounts, so they remain the starting point of the
// calculation.
void MoteurPromotions::plafonnerReductions(qint64, const QList<LignePromo>& lignes)
{
    // Product lines as written, free lines at 0, and this run's reductions.
    double d = 0;
    for (const LignePromo& l : lignes)
        d += l.totalGeneral;
    // A negative total counts as zero, which brings the reductions down to zero rather than
    // turning their sign.
    d = std::max(d, 0.0);
    double e = 0;
    for (const Reduction& r : std::as_const(reductions_))
        e += std::fabs(r.montant);
    if (reductions_.isEmpty() || e <= d || e <= 0)
        return;
    // The reductions share the cut in proportion: the sale never goes below zero.
    const double f = d / e;
    for (const Reduction& r : std::as_const(reductions_)) {
        LigneNouvelle& l = nouvelles_[r.id];
        l.montant = -arrondirCentimes(f * std::fabs(r.montant));
        l.ht = arrondirCentimes(-f * r.ht);
        l.tva = arrondirCentimes(-f * r.tva);
    }
}
