/*
 * Gathers the accounting dashboard's figures for the current fiscal year, along with a six-month
 * sales series. One ServiceIndicateursComptables is prepared by indicateurs(), which settles where
 * sales figures are read from, and is then passed along so that the series and the year's figures
 * share that source. The fiscal year row supplies the period bounds; without it the year's figures
 * stay at zero. Only cash movements and the latest entries are queried directly here.
 */
#include "accounting/services/service_tableau_bord_comptable.h"

#include "accounting/services/cumuls_ventes.h"
#include "accounting/services/service_exercices.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/formats_affichage.h"

#include <QDate>
#include <tuple>

double ServiceTableauBordComptable::somme(const QString& sql, const QVariantMap& parametres)
{
    return ServiceIndicateursComptables(base_).somme(sql, parametres);
}

DonneesTableauBordComptable ServiceTableauBordComptable::chargerTableauBordComptable()
{
    return chargerTableauBordComptable(QDate::currentDate());
}

std::optional<Ligne> ServiceTableauBordComptable::exerciceCourant()
{
    // Both a missing current id and an id whose row is not found end in nullopt, so callers have a
    // single case to handle.
    if (const std::optional<qint64> id = ServiceExercices(base_).idExerciceCourant()) {
        const Lignes l = base_.requete(QStringLiteral("SELECT * FROM exercices_comptables WHERE id = :i"), {{"i", *id}});
        if (!l.isEmpty())
            return l.first();
    }
    return std::nullopt;
}

ServiceIndicateursComptables ServiceTableauBordComptable::indicateurs()
{
    ServiceIndicateursComptables i(base_);
    // The test is on whether a choice was made, not on its value: an explicit false is kept, and
    // cumulsVentesTenus is asked only when nothing was set.
    i.lireTotauxJoursVentes(totauxJoursVentes_ ? *totauxJoursVentes_ : cumulsVentesTenus(base_));
    return i;
}

IndicateursComptables ServiceTableauBordComptable::chargerIndicateurs()
{
    const std::optional<Ligne> exercice = exerciceCourant();
    if (!exercice)
        return IndicateursComptables();
    ServiceIndicateursComptables indicateurs = this->indicateurs();
    return indicateursExercice(indicateurs, *exercice);
}

IndicateursComptables ServiceTableauBordComptable::indicateursExercice(ServiceIndicateursComptables& indicateurs, const Ligne& exercice)
{
    // Ten characters keep the date alone: "2024-01-01 00:00:00" becomes "2024-01-01". Both bounds
    // are included by the BETWEEN clauses below.
    const QString d = exercice.texte(u"date_debut").left(10);
    const QString f = exercice.texte(u"date_fin").left(10);
    const QVariantMap p{{"d", d}, {"f", f}};
    IndicateursComptables i;
    i.ca = indicateurs.ventesPeriode(d, f);
    i.achats = indicateurs.achatsPeriode(d, f);
    std::tie(i.tvaCollectee, i.tvaDeductible) = indicateurs.tvaPeriode(d, f);
    // Stock, receivables and payables are asked for without dates, unlike the sales, purchases and
    // VAT above.
    i.stock = indicateurs.valeurStock();
    // Payments here count deletion-marked rows too, as the dashboards always have.
    const double entrees = somme(QStringLiteral("SELECT SUM(montant) AS t FROM paiements_clients WHERE statut = 'valide' AND "
                                                "DATE(date_paiement) BETWEEN :d AND :f"),
                                 p);
    const double sorties = somme(QStringLiteral("SELECT SUM(montant) AS t FROM paiements_fournisseurs WHERE statut = 'valide' "
                                                "AND DATE(date_paiement) BETWEEN :d AND :f"),
                                 p);
    // Net movement of the year only, with no opening balance: 900 received and 650 paid give 250,
    // and the figure can be negative.
    i.tresorerie = entrees - sorties;
    i.creances = indicateurs.creances();
    i.dettes = indicateurs.dettes();
    // Must come before the margin, which is computed from it. Sales of 1000 and purchases of 700
    // give a result of 300.
    i.resultat = i.ca - i.achats;
    i.marge = ServiceIndicateursComptables::marge(i.ca, i.resultat);
    return i;
}

DonneesTableauBordComptable ServiceTableauBordComptable::chargerTableauBordComptable(const QDate& aujourdhui)
{
    exigerDroit(QStringLiteral("comptabilite.view"));
    DonneesTableauBordComptable r;
    ServiceIndicateursComptables indicateurs = this->indicateurs();
    const std::optional<Ligne> exercice = exerciceCourant();
    // Starting from the 1st keeps addMonths from clamping the day, as it would from the 31st into
    // a shorter month.
    const QDate debutMois(aujourdhui.year(), aujourdhui.month(), 1);
    // Oldest month first, so labels and amounts line up by index. For 15 March 2024, k = 5 covers
    // 2023-10-01 to 2023-10-31 and k = 0 covers 2024-03-01 to 2024-03-31; the current month thus
    // runs to its last day, not to today.
    for (int k = 5; k >= 0; --k) {
        const QDate premier = debutMois.addMonths(-k);
        r.libellesMois << nomMoisCourt(premier.month());
        r.ventesMois << indicateurs.ventesPeriode(premier.toString(Qt::ISODate),
                                                  premier.addMonths(1).addDays(-1).toString(Qt::ISODate));
    }
    // Tested after the loop so that the sales series is filled even without a fiscal year.
    if (!exercice)
        return r;
    r.libelle = exercice->texte(u"libelle");
    r.debut = exercice->texte(u"date_debut").left(10);
    r.fin = exercice->texte(u"date_fin").left(10);
    r.estCloture = exercice->texte(u"is_cloture") == u"1";
    const IndicateursComptables& i = r.indicateurs = indicateursExercice(indicateurs, *exercice);
    r.totalCharges = i.achats;
    r.totalProduits = i.ca;
    // STRAIGHT_JOIN makes MySQL join in the written order, starting from the entries. The id
    // breaks ties between lines created in the same second, such as those of one piece.
    r.dernieresEcritures = base_.requete(
        QStringLiteral("SELECT STRAIGHT_JOIN e.numero_piece, e.date_ecriture, e.libelle, e.sens, e.montant, c.numero_compte, j.code AS journal "
                       "FROM ecritures_comptables e JOIN plans_comptables c ON c.id = e.plan_comptable_id JOIN journaux j ON "
                       "j.id = e.journal_id WHERE e.exercice_id = :e AND e.deleted_at IS NULL ORDER BY e.created_at DESC, "
                       "e.id DESC LIMIT 5"),
        {{"e", lireEntier(exercice->valeur(u"id"))}});
    return r;
}
