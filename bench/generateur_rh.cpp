/*
 * Empties the HR tables and rebuilds a whole year of data by arithmetic on row numbers, with no
 * random source. Departments, services, positions, employees and contracts are built as text here
 * and sent in batches. The much larger clock-in, absence, leave, overtime and payslip tables are
 * then derived on the server by crossing employees or contracts with sequence tables, so those
 * rows must exist first. Parent ids are recomputed by formula instead of being read back.
 */
#include "generateur_rh.h"

#include "core/donnees/lecture_valeurs.h"

#include <QStringList>

namespace {

// Indexed by e % 16, and the first names below by e % 12: those constants must follow the lengths
// of the arrays.
const char* const noms[] = {"Kouassi", "Koffi", "Yao", "Konan", "Traoré", "Coulibaly", "Diallo", "Bamba", "Ouattara",
                            "Kone", "Touré", "Diabaté", "N'Guessan", "Aka", "Brou", "Tanoh"};
const char* const prenoms[] = {"Awa", "Aya", "Moussa", "Fatou", "Jean", "Marie", "Ibrahim", "Adjoua", "Serge", "Mariam",
                               "Eric", "Affoué"};

// Rows written in batches of one multi-row INSERT each.
void inserer(BaseDonnees& base, const QString& debut, const QStringList& valeurs)
{
    // Batches keep each statement to a bounded number of rows: 20,000 employees make 10
    // statements, and mid() shortens the last batch if needed. An empty list sends nothing, which
    // avoids an INSERT with no values. debut has to end with VALUES.
    for (qsizetype i = 0; i < valeurs.size(); i += 2000)
        base.executer(debut + valeurs.mid(i, 2000).join(u','));
}

} // namespace

qint64 genererDonneesRh(BaseDonnees& base, const ParametresGenerateurRh& p)
{
    // TRUNCATE also restarts auto-increment counters, and it commits implicitly, so the old rows
    // cannot be rolled back.
    for (const char* t : {"rh_pointages", "rh_absences", "rh_demandes_conge", "rh_heures_supplementaires", "rh_bulletins_paie",
                          "rh_contrats", "rh_employes", "rh_postes", "rh_services", "rh_departements"})
        base.executer(QStringLiteral("TRUNCATE TABLE ") + QString::fromLatin1(t));
    QStringList v;
    for (int d = 1; d <= p.departements; ++d)
        v << QStringLiteral("(%1, 'Département %1', NOW(), NOW())").arg(d);
    inserer(base, QStringLiteral("INSERT INTO rh_departements (id, nom, created_at, updated_at) VALUES "), v);
    v.clear();
    // This count and p.postes serve as divisors below, as does servicesParDepartement, so none of
    // them may be zero.
    const int services = p.departements * p.servicesParDepartement;
    // Integer division groups consecutive services: with 4 per department, services 1 to 4 go to
    // department 1 and service 5 to department 2.
    for (int s = 1; s <= services; ++s)
        v << QStringLiteral("(%1, %2, 'Service %1', NOW(), NOW())").arg(s).arg((s - 1) / p.servicesParDepartement + 1);
    inserer(base, QStringLiteral("INSERT INTO rh_services (id, departement_id, nom, created_at, updated_at) VALUES "), v);
    v.clear();
    // Positions go round the services: with 48 services, position 49 returns to service 1.
    for (int q = 1; q <= p.postes; ++q)
        v << QStringLiteral("(%1, %2, 'Poste %1', NOW(), NOW())").arg(q).arg((q - 1) % services + 1);
    inserer(base, QStringLiteral("INSERT INTO rh_postes (id, service_id, titre, created_at, updated_at) VALUES "), v);
    v.clear();
    QStringList contrats;
    for (int e = 1; e <= p.employes; ++e) {
        // 7 has no common factor with the default 48 services, so any 48 consecutive employees
        // cover them all. Employee 1 gets service 8, hence department 2 by the same division as in
        // the services loop; the two formulas must stay alike.
        const int s = (e * 7) % services + 1;
        const QString nom = QString::fromUtf8(noms[e % 16]) + QString::number(e % 97);
        // Days stop at 28, so the date is valid in any month, February included. Employee 1 is
        // hired on 2006-02-02; hire years run from 2005 to 2024.
        const QString embauche = QStringLiteral("%1-%2-%3").arg(2005 + e % 20).arg(e % 12 + 1, 2, 10, QChar(u'0')).arg(e % 28 + 1, 2, 10, QChar(u'0'));
        const QString naissance = QStringLiteral("%1-%2-%3").arg(1965 + e % 35).arg(e % 12 + 1, 2, 10, QChar(u'0')).arg(e % 27 + 1, 2, 10, QChar(u'0'));
        // Values are spliced into the SQL text, so the quote in N'Guessan has to be doubled or it
        // would end the string early.
        v << QStringLiteral("(%1, 'EMP-%2', '%3', '%4', '%5', '%6', '%7', %8, %9, %10, NOW(), NOW())")
                 .arg(e)
                 .arg(e, 5, 10, QChar(u'0'))
                 .arg(QString(nom).replace(u'\'', QStringLiteral("''")), QString::fromUtf8(prenoms[e % 12]),
                      e % 2 ? QStringLiteral("M") : QStringLiteral("F"), embauche, naissance)
                 .arg((s - 1) / p.servicesParDepartement + 1)
                 .arg(s)
                 .arg(e % p.postes + 1);
        // Starts on the hire date, with a salary from 150,000 to 540,000 in steps of 10,000. The
        // payslips are computed from this salary.
        contrats << QStringLiteral("(%1, '%2', %3, 'actif', NOW(), NOW())").arg(e).arg(embauche).arg(150000 + (e % 40) * 10000);
    }
    inserer(base, QStringLiteral("INSERT INTO rh_employes (id, matricule, nom, prenom, sexe, date_embauche, date_naissance, "
                                 "departement_id, service_id, poste_id, created_at, updated_at) VALUES "),
            v);
    inserer(base, QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, salaire, statut, created_at, updated_at) VALUES "), contrats);
    // Sets the counter to the highest matricule number just written.
    base.executer(QStringLiteral("UPDATE rh_compteur_matricule SET dernier = :n"), {{"n", p.employes}});
    // Spliced into the date literals below. Days 0 to 364 from 1 January cover a common year; in a
    // leap year 31 December is left out. 2025 has 261 weekdays, so 20,000 employees give 5,220,000
    // clock-ins.
    const QString an = QString::number(p.annee);
    // Working days of the year, each employee clocked in (a late arrival now and then).
    base.executer(QStringLiteral("INSERT INTO rh_pointages (employe_id, date, heure_arrivee, heure_depart, retard_minutes, "
                                 "temps_travaille_minutes, heures_normales, heures_supplementaires, created_at, updated_at) "
                                 "SELECT e.id, d.jour, '08:00', '17:00', IF((e.id + d.seq) % 23 = 0, 12, 0), 480, 8, 0, NOW(), NOW() "
                                 "FROM rh_employes e CROSS JOIN (SELECT seq, DATE_ADD('")
                  + an + QStringLiteral("-01-01', INTERVAL seq DAY) AS jour FROM seq_0_to_364) d WHERE WEEKDAY(d.jour) < 5"));
    // One validated two-day absence a quarter for one employee in five; one week of leave a year each.
    base.executer(QStringLiteral("INSERT INTO rh_absences (employe_id, date_debut, date_fin, nombre_jours, statut, created_at, updated_at) "
                                 "SELECT e.id, DATE_ADD('") + an
                  + QStringLiteral("-01-06', INTERVAL (q.seq * 91 + e.id % 60) DAY), DATE_ADD('") + an
                  + QStringLiteral("-01-07', INTERVAL (q.seq * 91 + e.id % 60) DAY), 2, 'validee', NOW(), NOW() "
                                   "FROM rh_employes e CROSS JOIN seq_0_to_3 q WHERE e.id % 5 = 0"));
    // The offset stops at 339 days, so the latest leave runs from 6 to 10 December in a common
    // year and stays within the year. Employee 1 is away from 2 to 6 January.
    base.executer(QStringLiteral("INSERT INTO rh_demandes_conge (employe_id, date_debut, date_fin, nombre_jours, statut, created_at, updated_at) "
                                 "SELECT id, DATE_ADD('") + an + QStringLiteral("-01-01', INTERVAL (id % 340) DAY), DATE_ADD('") + an
                  + QStringLiteral("-01-05', INTERVAL (id % 340) DAY), 5, 'validee', NOW(), NOW() FROM rh_employes"));
    // Two validated overtime entries a month for one employee in ten.
    base.executer(QStringLiteral("INSERT INTO rh_heures_supplementaires (employe_id, date, nombre_heures, type, taux_majoration, montant, "
                                 "statut, created_at, updated_at) SELECT e.id, DATE_ADD('") + an
                  + QStringLiteral("-01-03', INTERVAL (m.seq * 15) DAY), 2, 'normal', 25, 3125, 'validee', NOW(), NOW() "
                                   "FROM rh_employes e CROSS JOIN seq_0_to_23 m WHERE e.id % 10 = 0"));
    // Twelve payslips each.
    base.executer(QStringLiteral("INSERT INTO rh_bulletins_paie (employe_id, periode, salaire_brut, montant_its, montant_cnps_employe, "
                                 "montant_cnps_employeur, net_a_payer, statut, created_at, updated_at) "
                                 "SELECT c.employe_id, CONCAT('") + an
                  + QStringLiteral("-', LPAD(m.seq, 2, '0')), c.salaire, c.salaire * 0.05, c.salaire * 0.063, c.salaire * 0.16, "
                                   "c.salaire * 0.887, 'valide', NOW(), NOW() FROM rh_contrats c CROSS JOIN seq_1_to_12 m"));
    // Counted in the table, because the weekday filter, not a parameter, decides how many rows
    // exist.
    return lireEntier(base.requete(QStringLiteral("SELECT COUNT(*) AS n FROM rh_pointages")).value(0).valeur(u"n"));
}
