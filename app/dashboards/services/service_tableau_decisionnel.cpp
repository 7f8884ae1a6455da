/*
 * Gathers the figures of the management dashboard by asking other services and adding two
 * summaries computed here, one over unfinished projects and one over a year's budgets. Both
 * summaries add up raw amounts row by row and round only the totals, so rounding errors do not
 * pile up. The two free functions derive the consumption rate and the gap from a finished budget
 * summary.
 */
#include "dashboards/services/service_tableau_decisionnel.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "accounting/services/cumuls_ventes.h"
#include "projects/services/service_analyse_projet.h"
#include "projects/services/service_budgets.h"

#include <QDate>

// Percentage of the budget used, to one decimal: 1250 realised out of 5000 gives 25. It goes above
// 100 on an overrun, and a zero or negative budget gives 0 instead of a division.
double tauxConsommation(const SyntheseBudgets& s) { return s.prevu > 0 ? arrondir(s.realise / s.prevu * 100, 1) : 0; }

// Positive when more was realised than planned: 6200 against 5000 gives 1200.
double ecartBudget(const SyntheseBudgets& s) { return arrondir(s.realise - s.prevu, 2); }

DonneesTableauDecisionnel ServiceTableauDecisionnel::charger()
{
    // Asked for before the first read, so the figures are loaded only after this check.
    exigerDroit(QStringLiteral("dashboard-decisionnel.view"));
    DonneesTableauDecisionnel d;
    d.comptabilite = ServiceTableauBordComptable(base_).chargerIndicateurs();
    d.rh = ServiceIndicateursRh(base_).chargerIndicateursMois();
    d.projetsEnCours = syntheseProjets();
    d.budgetsAnnee = syntheseBudgetsAnnee();
    return d;
}

SyntheseProjets ServiceTableauDecisionnel::syntheseProjets()
{
    SyntheseProjets s;
    // A project without a status is left out, since IN never matches null. The order by id decides
    // which ten names at risk are kept.
    const Lignes projets = base_.requete(QStringLiteral(
        "SELECT p.id, p.nom, p.revenu_prevu FROM projets p WHERE p.deleted_at IS NULL "
        "AND p.statut_id IN (SELECT id FROM projet_statuts WHERE est_final = 0) ORDER BY p.id"));
    ServiceAnalyseProjet analyse(base_);
    double marge = 0, revenu = 0;
    for (const Ligne& p : projets) {
        bool ok = false;
        const qint64 id = p.texte(u"id").toLongLong(&ok);
        // One unreadable id stops the whole summary rather than giving totals that lack a project.
        if (!ok)
            throw ErreurMetier(QStringLiteral("Projet introuvable."));
        const RentabiliteProjet r = analyse.calculerRentabilite(id);
        marge += r.margeActuelle;
        revenu += lireDecimal(p.valeur(u"revenu_prevu"));
        if (r.statut == QLatin1String("risque_perte") || r.statut == QLatin1String("deficitaire")) {
            ++s.nbProjetsARisque;
            // Only the names stop at ten; the count above goes on.
            if (s.projetsARisque.size() < 10)
                s.projetsARisque.append(p.texte(u"nom"));
        }
    }
    s.projetsActifs = projets.size();
    s.margeGlobale = arrondir(marge, 2);
    // The current margin is set against planned revenue: margins of 300 and -100 on two projects
    // planned at 1000 each give 200 / 2000, so 10 %.
    s.tauxMargeGlobale = revenu > 0 ? arrondir(marge / revenu * 100, 1) : 0;

    // The left joins keep tasks that have no project or no responsible person. The day is the
    // database's, and a task due today is not yet late.
    const Lignes taches = base_.requete(QStringLiteral(
        "SELECT t.titre, t.date_echeance, p.nom AS projet, CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS responsable FROM taches t "
        "LEFT JOIN projets p ON p.id = t.projet_id LEFT JOIN rh_employes e ON e.id = t.responsable_id "
        "WHERE t.deleted_at IS NULL AND t.date_echeance IS NOT NULL AND t.date_echeance < CURDATE() "
        "AND t.statut_id IN (SELECT id FROM tache_statuts WHERE est_final = 0) ORDER BY t.date_echeance, t.id"));
    s.nbTachesEnRetard = taches.size();
    for (qsizetype i = 0; i < taches.size() && i < 10; ++i) {
        const Ligne& t = taches.at(i);
        const QString responsable = t.texte(u"responsable").trimmed();
        const QString echeance = t.texte(u"date_echeance");
        // Keeps the date part alone: "2025-03-05 00:00:00" becomes "2025-03-05".
        s.tachesEnRetard.append({t.texte(u"titre"), t.estNul(u"projet") ? QStringLiteral("-") : t.texte(u"projet"),
                                 responsable.isEmpty() ? QStringLiteral("-") : responsable,
                                 echeance.size() < 10 ? QString() : echeance.left(10)});
    }
    return s;
}

SyntheseBudgets ServiceTableauDecisionnel::syntheseBudgetsAnnee(std::optional<int> annee)
{
    SyntheseBudgets s;
    s.anneeCourante = annee.value_or(QDate::currentDate().year());
    ServiceBudgets budgets(base_);
    // Must come before the loop, because calculerRealise runs on this same object for each budget.
    budgets.lireTotauxJoursVentes(cumulsVentesTenus(base_));
    double prevu = 0, realise = 0;
    for (const Ligne& b : base_.requete(QStringLiteral("SELECT * FROM budgets WHERE annee = :a AND deleted_at IS NULL ORDER BY id"),
                                        {{"a", s.anneeCourante}})) {
        prevu += lireDecimal(b.valeur(u"montant_prevu"));
        realise += budgets.calculerRealise(b);
    }
    s.prevu = arrondir(prevu, 2);
    s.realise = arrondir(realise, 2);
    return s;
}
