/*
 * Prepares a small, fixed payroll world for country 900, so that tests can compare results with
 * amounts worked out by hand. The tables must be emptied first, as that step also creates the
 * country row; the scale and the contributions are then added as needed. Contracts need an
 * employee id, which the HR helpers supply.
 */
#pragma once

// Payroll tests: the payroll tables emptied, a small scale for country 900
// and the payroll rights.

#include "hr/outils_test_rh.h"

// droitsRh is defined in the included header, ahead of this line, so it is already built when this
// list copies it.
inline const QStringList droitsPaie = droitsRh + QStringList{"rh.bulletins.manage", "rh.bulletins.valider", "rh.declarations.view",
                                                             "rh.declarations.gerer", "rh.paie.parametrage"};

inline void viderTablesPaie(BaseDonnees& base)
{
    // These rows go before the HR tables emptied below, since payslip lines must leave before the
    // payslips they belong to.
    for (const char* t : {"rh_bulletin_paie_lignes", "rh_bulletin_paie_cotisations", "rh_paiements_salaire", "rh_baremes_its", "rh_cotisations_sociales",
                          "rh_cotisation_regime_exemptions", "rh_quotients_familiaux", "rh_credits_impot_famille",
                          "rh_echeances_pret", "rh_prets", "rh_avances", "rh_declarations_sociales", "rh_types_absence",
                          "rh_regimes_rattachement", "audit_logs"})
        base.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    viderTablesRh(base);
    // Nothing here deletes countries, so the row may exist from an earlier test; IGNORE then keeps
    // it.
    base.executer(QStringLiteral("INSERT IGNORE INTO rh_pays (id, code, nom) VALUES (900, 'ZZ', 'Testland')"));
}

// Three brackets (0 % to 50,000; 10 % less 1,000 to 130,000; 20 % above).
inline void baremeTroisTranches(BaseDonnees& base)
{
    // A NULL upper limit leaves the last bracket open. A base of 130,000 gives 80,000 * 10 % -
    // 1,000 = 7,000.
    base.executer(QStringLiteral("INSERT INTO rh_baremes_its (pays_id, tranche_min, tranche_max, taux, part_deductible, ordre) VALUES "
                                 "(900, 0, 50000, 0, 0, 1), (900, 50000, 130000, 10, 1000, 2), (900, 130000, NULL, 20, 0, 3)"));
}

// RET: 6.3 % employee, 7.7 % employer on the taxable gross up to 300,000;
// PF: 5.75 % employer only on the gross up to 70,000.
inline void cotisationsSimples(BaseDonnees& base)
{
    // A base percentage of 100 keeps the whole base. At or above the ceilings, RET costs the
    // employee 18,900 and the employer 23,100, and PF costs the employer 4,025.
    base.executer(QStringLiteral("INSERT INTO rh_cotisations_sociales (pays_id, code, libelle, taux_employeur, taux_employe, plafond, "
                                 "abattement_pourcentage, base_retenue, actif, ordre) VALUES "
                                 "(900, 'RET', 'Retraite', 7.7, 6.3, 300000, 100, 'brut_imposable', 1, 1), "
                                 "(900, 'PF', 'Prestations familiales', 5.75, NULL, 70000, 100, 'brut', 1, 2)"));
}

inline qint64 contratDirect(BaseDonnees& base, qint64 employe, double salaire, const QString& extra = {}, const QString& valeurs = {})
{
    // The fixed start in 2020 puts the contract in force for later pay periods. Additional columns
    // are pasted in as in employeDirect, with matching counts.
    return insererId(base, QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, salaire, statut%1) VALUES (:e, '2020-01-01', :s, 'actif'%2)")
                               .arg(extra.isEmpty() ? QString() : u',' + extra, valeurs.isEmpty() ? QString() : u',' + valeurs),
                     {{"e", employe}, {"s", salaire}});
}
