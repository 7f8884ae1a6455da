// A project's profitability: its costs, receipts and margins against the plan, and its health by the accounting thresholds.

#include "projects/services/service_analyse_projet.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "projects/services/outils_analyse_projet.h"

#include <cmath>

using namespace analyse_projet;

namespace {

double arrondi1(double v) { return arrondir(v, 1); }

} // namespace

// A threshold that is missing, null or not a number gives way to defaut, so a bad setting never
// stops the calculation. The text is parsed with a decimal point: "12.5" is read, "12,5" falls
// back.
double ServiceAnalyseProjet::lireSeuil(const QString& cle, double defaut)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = :c LIMIT 1"), {{"c", cle}});
    if (l.isEmpty() || l.first().estNul(u"valeur"))
        return defaut;
    bool ok = false;
    const double v = l.first().texte(u"valeur").trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : defaut;
}

RentabiliteProjet ServiceAnalyseProjet::calculerRentabilite(qint64 id)
{
    const QVariantMap p{{"i", id}};
    const Lignes pr = base_.requete(QStringLiteral("SELECT budget_prevu, revenu_prevu, couts_restants_estimes FROM projets WHERE id = :i"), p);
    if (pr.isEmpty())
        throw ErreurMetier(introuvable);
    const double budget = lireDecimal(pr.first().valeur(u"budget_prevu"));
    const double revenu = lireDecimal(pr.first().valeur(u"revenu_prevu"));
    // Kept apart from the amount, because an estimate never entered must not count as an estimate
    // of zero when the final cost is compared with the budget.
    const bool restantsNuls = pr.first().estNul(u"couts_restants_estimes");
    RentabiliteProjet r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT s.code, SUM(d.montant) AS t FROM projet_depenses d "
                                                       "JOIN projet_depense_statuts s ON s.id = d.statut_id WHERE d.projet_id = :i "
                                                       "GROUP BY s.code"),
                                        p)) {
        const QString code = l.texte(u"code");
        const double t = lireDecimal(l.valeur(u"t"));
        // A realised expense enters both totals: 300 engagee and 200 realisee give coutsEngages
        // 500 and coutsRealises 200. Other status codes count in neither.
        if (code == QLatin1String("engagee") || code == QLatin1String("realisee"))
            r.coutsEngages += t;
        if (code == QLatin1String("realisee"))
            r.coutsRealises += t;
    }
    r.recettes = lireDecimal(base_.requete(QStringLiteral("SELECT SUM(montant) AS t FROM projet_recettes WHERE projet_id = :i"), p)
                                 .first()
                                 .valeur(u"t"));
    r.margeActuelle = arrondirCentimes(r.recettes - r.coutsEngages);
    r.margePrevue = arrondirCentimes(revenu - budget);
    r.coutFinalPrevisionnel = arrondirCentimes(r.coutsRealises + lireDecimal(pr.first().valeur(u"couts_restants_estimes")));
    // The rate is taken on planned revenue, not on receipts: 1000 planned, 600 received and 480
    // engaged give 12.0.
    const double taux = revenu > 0 ? arrondi1(r.margeActuelle / revenu * 100) : r.margeActuelle;
    const double rentable = lireSeuil(QStringLiteral("projet_seuil_rentable_pct"), 15);
    const double surveillance = lireSeuil(QStringLiteral("projet_seuil_surveillance_pct"), 5);
    const double risque = lireSeuil(QStringLiteral("projet_seuil_risque_pct"), 0);
    // The first threshold reached wins, so they must run from high to low. With the defaults, 12
    // gives a_surveiller and -3 gives deficitaire.
    r.statut = taux >= rentable        ? QStringLiteral("rentable")
        : taux >= surveillance         ? QStringLiteral("a_surveiller")
        : taux >= risque               ? QStringLiteral("risque_perte")
                                       : QStringLiteral("deficitaire");
    // Only the best status is lowered here: with a budget of 1000, 800 realised and 300 still to
    // come make 1100, so a good margin is still put under watch.
    if (r.statut == QLatin1String("rentable") && !restantsNuls && r.coutFinalPrevisionnel > budget)
        r.statut = QStringLiteral("a_surveiller");
    r.tauxMargePrevu = revenu > 0 ? arrondi1(r.margePrevue / revenu * 100) : 0;
    r.margeSurRealise = arrondirCentimes(r.recettes - r.coutsRealises);
    r.budgetRestant = arrondirCentimes(budget - r.coutsEngages);
    return r;
}
