/*
 * Computes the HR figures by running one aggregate query after another and combining the results
 * into rates. Two entry points share the helpers: one describes today and the current month, the
 * other a chosen month. Each checks its right first, then derives the first and last day of the
 * month and binds them to the queries. Headcount and working days are worked out before the rates
 * that divide by them. Nothing is written to the database, and the queries do not share a
 * transaction, so figures may reflect slightly different moments.
 */
#include "hr/services/service_indicateurs_rh.h"

#include "core/langue/traduction.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QRegularExpression>

// Public holidays are not taken out, only Saturdays and Sundays (days 6 and 7 in Qt). February
// 2024 runs from a Thursday to a Thursday and gives 21.
int compterJoursOuvres(const QDate& debut, const QDate& fin)
{
    int n = 0;
    // An invalid date skips the loop and a reversed range never enters it; both end in the result
    // 1.
    if (debut.isValid() && fin.isValid())
        for (QDate d = debut; d <= fin; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                ++n;
    // Callers divide by this number, so it must not become 0.
    return n == 0 ? 1 : n;
}

// Subtracts the years, then takes one off when this year's anniversary is still to come. Hired on
// 2020-06-15, a person has 4 - 1 = 3 years on 2024-06-14 and 4 the day after.
int anneesCompletes(const QDate& embauche, const QDate& jour)
{
    int n = jour.year() - embauche.year();
    if (jour.month() < embauche.month() || (jour.month() == embauche.month() && jour.day() < embauche.day()))
        --n;
    return std::max(n, 0);
}

// The query must name its result column n. value(0) is used rather than first(), so that a result
// without rows is read as a default row and not out of bounds.
qint64 ServiceIndicateursRh::compter(const QString& sql, const QVariantMap& parametres)
{
    return lireEntier(lignesSiTableExiste(base_, sql, parametres).value(0).valeur(u"n"));
}

// The column must be named t. SUM over no matching rows still returns one row, holding NULL, so
// that case also goes through lireDecimal.
double ServiceIndicateursRh::sommer(const QString& sql, const QVariantMap& parametres)
{
    return lireDecimal(lignesSiTableExiste(base_, sql, parametres).value(0).valeur(u"t"));
}

IndicateursRhMois ServiceIndicateursRh::chargerIndicateursMois(const std::optional<QDateTime>& maintenant)
{
    // The HR dashboard and the decision dashboard read these figures.
    exigerDroit(QStringLiteral("rh.dashboard|dashboard-decisionnel.view"));
    // The day is fixed here once and feeds the month bounds, the pay period and the "today"
    // queries.
    const QDate jour = maintenant.value_or(QDateTime::currentDateTime()).date();
    const QString a = formaterDateIso(jour);
    const QDate premier(jour.year(), jour.month(), 1);
    // Going to the next month and one day back finds the month's length without a table:
    // 2024-02-01, then 2024-03-01, then 2024-02-29.
    const QDate dernier = premier.addMonths(1).addDays(-1);
    const QVariantMap mois{{"d", formaterDateIso(premier)}, {"f", formaterDateIso(dernier)}};
    // Payslips are keyed by month text, so 2024-02-10 is cut to 2024-02.
    const QVariantMap periode{{"p", a.left(7)}};

    IndicateursRhMois r;
    r.employesActifs = compter(QStringLiteral("SELECT COUNT(*) AS n FROM rh_employes WHERE statut = 'actif' AND deleted_at IS NULL"));
    // DISTINCT keeps an employee with two overlapping requests from counting twice. Both end dates
    // belong to the leave.
    r.enCongeAujourdhui = compter(QStringLiteral("SELECT COUNT(DISTINCT employe_id) AS n FROM rh_demandes_conge "
                                                 "WHERE statut = 'validee' AND date_debut <= :a AND date_fin >= :a"),
                                  {{"a", a}});
    r.absentsAujourdhui = compter(QStringLiteral("SELECT COUNT(DISTINCT employe_id) AS n FROM rh_absences "
                                                 "WHERE statut = 'validee' AND date_debut <= :a AND date_fin >= :a"),
                                  {{"a", a}});
    // One employee both on leave and absent is away once.
    const qint64 absents = compter(QStringLiteral(
        "SELECT COUNT(*) AS n FROM (SELECT employe_id FROM rh_demandes_conge WHERE statut = 'validee' AND date_debut <= :a "
        "AND date_fin >= :a UNION SELECT employe_id FROM rh_absences WHERE statut = 'validee' AND date_debut <= :a "
        "AND date_fin >= :a) x"),
        {{"a", a}});
    // UNION has dropped the duplicates: with 10 active employees, 2 on leave and 1 of these also
    // marked absent, 8 are present. The absence tables are not filtered by active staff, so the
    // difference could fall below 0 and is cut there.
    r.presentsAujourdhui = std::max<qint64>(r.employesActifs - absents, 0);
    // The range ends on the last day of the month, so a hire dated later this month already
    // counts.
    r.embauchesMois = compter(QStringLiteral("SELECT COUNT(*) AS n FROM rh_employes WHERE statut = 'actif' AND deleted_at IS NULL "
                                             "AND date_embauche BETWEEN :d AND :f"),
                              mois);
    // The window covers today up to 30 days ahead, both included. A contract with no end date
    // never matches BETWEEN, and the LEFT JOIN keeps a contract whose type is not found.
    r.contratsAEcheance = lignesSiTableExiste(
        base_,
        QStringLiteral("SELECT c.date_fin, CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS employe, t.libelle AS type "
                       "FROM rh_contrats c JOIN rh_employes e ON e.id = c.employe_id "
                       "LEFT JOIN rh_types_contrat t ON t.id = c.type_contrat_id "
                       "WHERE c.statut = 'actif' AND c.date_fin BETWEEN :a AND :b ORDER BY c.date_fin"),
        {{"a", a}, {"b", formaterDateIso(maintenant.value_or(QDateTime::currentDateTime()).addSecs(30 * 24 * 3600).date())}});
    // Month and day are compared separately, so the year of birth plays no part.
    r.anniversairesDuJour = base_.requete(QStringLiteral("SELECT CONCAT(nom, ' ', COALESCE(prenom, '')) AS employe FROM rh_employes "
                                                         "WHERE statut = 'actif' AND deleted_at IS NULL AND date_naissance IS NOT NULL "
                                                         "AND MONTH(date_naissance) = :m AND DAY(date_naissance) = :j"),
                                          {{"m", jour.month()}, {"j", jour.day()}});
    // The three payroll sums match the period text exactly and include the payslips of that month
    // whatever their state.
    r.masseSalarialeNette = arrondir(sommer(QStringLiteral("SELECT SUM(net_a_payer) AS t FROM rh_bulletins_paie WHERE periode = :p"), periode), 2);
    r.itsMois = arrondir(sommer(QStringLiteral("SELECT SUM(montant_its) AS t FROM rh_bulletins_paie WHERE periode = :p"), periode), 2);
    r.cnpsMois = arrondir(sommer(QStringLiteral("SELECT SUM(montant_cnps_employe + montant_cnps_employeur) AS t FROM rh_bulletins_paie "
                                                "WHERE periode = :p"),
                                 periode),
                          2);
    r.heuresSupplementaires = sommer(QStringLiteral("SELECT SUM(nombre_heures) AS t FROM rh_heures_supplementaires "
                                                    "WHERE statut = 'validee' AND date BETWEEN :d AND :f"),
                                     mois);
    const int j = compterJoursOuvres(premier, dernier);
    // An absence counts in full in the month where it starts: 5 days from 30 January add 5 to
    // January and nothing to February.
    const double joursAbsence = sommer(QStringLiteral("SELECT SUM(nombre_jours) AS t FROM rh_absences WHERE statut = 'validee' "
                                                      "AND date_debut BETWEEN :d AND :f"),
                                       mois);
    // Days lost over days due. With 21 working days, 10 employees and 6 days of absence this is 6
    // / 210 * 100, rounded to 2.86. Without active staff the rate is 0 instead of a division by
    // zero.
    r.tauxAbsenteisme = r.employesActifs >= 1 ? arrondir(joursAbsence / (double(j) * r.employesActifs) * 100, 2) : 0;
    // Only the row that belongs to no company is read, the lowest id winning if there are several.
    const Lignes reglage = lignesSiTableExiste(base_, QStringLiteral("SELECT heures_travail_jour FROM rh_parametres_paie "
                                                                      "WHERE societe_id IS NULL ORDER BY id LIMIT 1"));
    // Falls back to 8 hours when there is no such row or its value is null.
    const double h = reglage.isEmpty() || reglage.first().estNul(u"heures_travail_jour")
        ? 8
        : lireDecimal(reglage.first().valeur(u"heures_travail_jour"));
    // Continuing the example, 21 days * 10 employees * 8 hours make 1680 hours.
    r.heuresTheoriques = arrondir(double(j) * r.employesActifs * h, 2);
    r.heuresPointees = sommer(QStringLiteral("SELECT SUM(heures_normales) AS t FROM rh_pointages WHERE date BETWEEN :d AND :f"), mois);
    // 1512 hours clocked out of 1680 give 90.0. The rate is not capped, so it passes 100 when more
    // hours are clocked than expected.
    r.tauxProductivite = r.heuresTheoriques > 0 ? arrondir(r.heuresPointees / r.heuresTheoriques * 100, 1) : 0;
    // The task figures have no date condition: they cover all assigned tasks that are not deleted,
    // not just this month's.
    r.tachesAssignees = compter(QStringLiteral("SELECT COUNT(*) AS n FROM taches WHERE responsable_id IS NOT NULL AND deleted_at IS NULL"));
    // Keeps the same two conditions as the count above, so finished tasks are a subset and the
    // rate stays within 0 to 100.
    r.tachesTerminees = compter(QStringLiteral("SELECT COUNT(*) AS n FROM taches t JOIN tache_statuts s ON s.id = t.statut_id "
                                               "WHERE t.responsable_id IS NOT NULL AND t.deleted_at IS NULL AND s.est_final = 1"));
    r.tauxAchevementTaches = r.tachesAssignees >= 1 ? arrondir(double(r.tachesTerminees) / r.tachesAssignees * 100, 1) : 0;
    // The alerts come last because they count the lists filled above. The number is put in after
    // the translation, so the sentence looked up stays the same for every count.
    if (!r.contratsAEcheance.isEmpty())
        r.alertes << traduire(QStringLiteral("%1 contrat(s) arrivent à expiration sous 30 jours")).arg(r.contratsAEcheance.size());
    if (!r.anniversairesDuJour.isEmpty())
        r.alertes << traduire(QStringLiteral("%1 anniversaire(s) aujourd'hui")).arg(r.anniversairesDuJour.size());
    return r;
}

// Mixes two time frames: the breakdowns by service and sex, the seniority and the headcount
// describe the staff as stored now, whereas departures, absences, lateness, leave and overtime
// follow the chosen month.
AnalysePeriodeRh ServiceIndicateursRh::analyserPeriode(const QString& periode, const std::optional<QDate>& jour)
{
    exigerDroit(QStringLiteral("rh.rapports.view"));
    static const QRegularExpression motif(QStringLiteral("^\\d{4}-(0[1-9]|1[0-2])$"));
    const QString p = periode.trimmed();
    // Must come before the date is built: it guarantees four digits and a month from 01 to 12, so
    // both toInt calls succeed. "2024-13" and "2024-1" are refused.
    if (!motif.match(p).hasMatch())
        throw ErreurMetier(QStringLiteral("La période doit être au format AAAA-MM."));
    const QDate premier(p.left(4).toInt(), p.right(2).toInt(), 1);
    const QDate dernier = premier.addMonths(1).addDays(-1);
    const QVariantMap mois{{"d", formaterDateIso(premier)}, {"f", formaterDateIso(dernier)}};
    // Serves the seniority only; the month bounds come from the period.
    const QDate aujourdhui = jour.value_or(QDate::currentDate());

    AnalysePeriodeRh r;
    // Grouping by id as well as name keeps two services of the same name apart. Employees without
    // a service form a group of their own under the substitute label.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT COALESCE(s.nom, 'Sans service') AS service, COUNT(*) AS total FROM rh_employes e "
             "LEFT JOIN rh_services s ON s.id = e.service_id WHERE e.statut = 'actif' AND e.deleted_at IS NULL "
             "GROUP BY e.service_id, s.nom ORDER BY total DESC")))
        r.parService.append({l.texte(u"service"), lireEntier(l.valeur(u"total"))});
    // GROUP BY gathers null values in one group, which gets its label here.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT sexe, COUNT(*) AS total FROM rh_employes WHERE statut = 'actif' "
                                                       "AND deleted_at IS NULL GROUP BY sexe")))
        r.parSexe.append({l.valeur(u"sexe").value_or(QStringLiteral("Non renseigné")), lireEntier(l.valeur(u"total"))});
    const Lignes embauches = base_.requete(QStringLiteral("SELECT date_embauche FROM rh_employes WHERE statut = 'actif' "
                                                          "AND deleted_at IS NULL AND date_embauche IS NOT NULL"));
    // A hire date that does not read leaves that row out, not the whole report.
    double somme = 0;
    int n = 0;
    for (const Ligne& l : embauches) {
        // Only the first ten characters are read, so a time after the date does no harm.
        const QDate d = QDate::fromString(l.texte(u"date_embauche").left(10), Qt::ISODate);
        if (!d.isValid())
            continue;
        somme += anneesCompletes(d, aujourdhui);
        // Counts the rows really added, so that skipped ones do not pull the average down.
        ++n;
    }
    // With no readable hire date the average stays unset, which differs from an average of 0
    // years. Seniorities of 3 and 4 years give 3.5.
    if (n > 0)
        r.ancienneteMoyenne = somme / n;
    r.effectif = compter(QStringLiteral("SELECT COUNT(*) AS n FROM rh_employes WHERE statut = 'actif' AND deleted_at IS NULL"));
    // No condition on statut here, unlike the headcount: a departure counts whatever the
    // employee's status is now.
    const qint64 departs = compter(QStringLiteral("SELECT COUNT(*) AS n FROM rh_employes WHERE date_depart BETWEEN :d AND :f"), mois);
    const int j = compterJoursOuvres(premier, dernier);
    const double joursAbsence = sommer(QStringLiteral("SELECT SUM(nombre_jours) AS t FROM rh_absences WHERE statut = 'validee' "
                                                      "AND date_debut BETWEEN :d AND :f"),
                                       mois);
    // 2 departures for a headcount of 40 give 5. The divisor is the present headcount, not an
    // average over the month.
    r.turnover = r.effectif >= 1 ? arrondir(double(departs) / r.effectif * 100, 2) : 0;
    r.tauxAbsenteisme = r.effectif >= 1 ? arrondir(joursAbsence / (double(j) * r.effectif) * 100, 2) : 0;
    // Counts clocking rows, not people: one employee late on three days adds 3.
    r.retards = compter(QStringLiteral("SELECT COUNT(*) AS n FROM rh_pointages WHERE date BETWEEN :d AND :f AND retard_minutes > 0"), mois);
    r.joursConge = sommer(QStringLiteral("SELECT SUM(nombre_jours) AS t FROM rh_demandes_conge WHERE statut = 'validee' "
                                         "AND date_debut BETWEEN :d AND :f"),
                          mois);
    r.coutHeuresSup = sommer(QStringLiteral("SELECT SUM(montant) AS t FROM rh_heures_supplementaires WHERE statut = 'validee' "
                                            "AND date BETWEEN :d AND :f"),
                             mois);
    // The twelve latest periods up to the chosen month, oldest first.
    const Lignes masse = lignesSiTableExiste(base_, QStringLiteral("SELECT periode, total FROM (SELECT periode, SUM(net_a_payer) AS total "
                                                                    "FROM rh_bulletins_paie WHERE periode <= :p GROUP BY periode "
                                                                    "ORDER BY periode DESC LIMIT 12) x ORDER BY periode"),
                                             {{"p", p}});
    for (const Ligne& l : masse)
        r.masseParPeriode.append({l.texte(u"periode"), lireDecimal(l.valeur(u"total"))});
    return r;
}
