/*
 * Gives the HR tests their rights, an empty set of tables and short ways to write and read rows
 * with SQL. A test typically empties the tables, inserts its rows with the direct helpers and then
 * reads results back as text. The helpers write straight to the tables, so the caller must supply
 * consistent rows. The race helper runs one action from several workstations and gathers their
 * refusals.
 */
#pragma once

// Helpers of the HR tests: the HR rights, employees written directly and a
// race of several workstations.

#include "core/donnees/lecture_valeurs.h"
#include "settings/outils_test_reglages.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

inline const QStringList droitsRh{
    "rh.employes.view",       "rh.employes.manage",      "rh.employes.supprimer",   "rh.employes.restaurer",
    "rh.structure.supprimer", "rh.evaluations.manage",   "rh.evaluations.valider",  "rh.evaluations.supprimer",
    "rh.formations.manage",   "rh.formations.supprimer", "rh.paie.manage",          "rh.paie.valider",
    "rh.paie.supprimer",      "rh.recrutement.manage",   "rh.recrutement.valider",  "rh.recrutement.supprimer",
    "rh.dashboard",           "rh.rapports.view"};

// The HR tables a test empties before it starts (children first).
inline void viderTablesRh(BaseDonnees& base)
{
    // The order is part of the code: a new table must go before those its rows refer to, or a
    // foreign key may refuse the delete.
    for (const char* t : {"rh_documents_employe", "rh_entretiens", "rh_candidatures", "rh_candidats", "rh_offres_emploi",
                          "rh_equipement_affectations", "rh_equipements", "rh_types_equipement", "rh_primes_employe",
                          "rh_avantages_employe", "rh_retenues_employe", "rh_types_prime", "rh_types_avantage",
                          "rh_types_retenue", "rh_heures_supplementaires", "rh_formation_participants", "rh_formations",
                          "rh_sanctions", "rh_types_sanction", "rh_evaluations", "rh_parametres_evaluation",
                          "rh_promotions", "rh_affectations", "rh_contrats", "rh_types_contrat", "rh_parametres_paie",
                          "rh_taux_majoration_heures_sup", "rh_pointages", "rh_absences", "rh_demandes_conge",
                          "rh_bulletins_paie", "rh_employes", "rh_postes", "rh_services", "rh_departements"})
        base.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // The counter's row is reset, not deleted, so numbering restarts while the row remains
    // available for updates.
    base.executer(QStringLiteral("UPDATE rh_compteur_matricule SET dernier = 0"));
}

// An employee written directly; returns its id.
inline qint64 employeDirect(BaseDonnees& base, const QString& nom, const QString& prenom = QStringLiteral("Awa"),
                            const QString& extra = {}, const QString& valeurs = {})
{
    return base.transaction([&](ConnexionTransaction& cx) {
        // One counter for the whole program, atomic so that racing threads get different numbers.
        // It is not reset with the tables: the numbers T-1, T-2 and so on keep rising from test to
        // test.
        static std::atomic<int> n{0};
        // extra and valeurs are pasted in as SQL text, so they need the same number of items and
        // text values need their own quotes. For example, "a,b" with "1,2" adds two columns and
        // two values. The names themselves are bound as parameters.
        return cx.executer(QStringLiteral("INSERT INTO rh_employes (matricule, nom, prenom, statut%1, created_at, updated_at) "
                                          "VALUES (:m, :n, :p, 'actif'%2, NOW(), NOW())")
                               .arg(extra.isEmpty() ? QString() : u',' + extra, valeurs.isEmpty() ? QString() : u',' + valeurs),
                           {{"m", QStringLiteral("T-%1").arg(++n)}, {"n", nom}, {"p", prenom}})
            .dernierIdInsere;
    });
}

inline qint64 insererId(BaseDonnees& base, const QString& sql, const QVariantMap& p = {})
{
    // The id comes out of the transaction as the lambda's result.
    return base.transaction([&](ConnexionTransaction& cx) { return cx.executer(sql, p).dernierIdInsere; });
}

inline QString valeurSql(BaseDonnees& base, const QString& sql, const QVariantMap& p = {})
{
    const Lignes l = base.requete(sql, p);
    // First column of the first row. No row gives a null QString, while an SQL NULL gives the text
    // NULL, so a test can tell them apart.
    return l.isEmpty() ? QString() : l.first().valeurA(0).value_or(QStringLiteral("NULL"));
}

// `postes` workstations run `action` at the same moment; the refusal texts, "" for each success.
inline QStringList coursePostes(const ParametresConnexion& p, int postes, const std::function<void(BaseDonnees&, int)>& action)
{
    // Calls the overload that takes a function giving each workstation's parameters; here every
    // one gets the same. The lambda holds a reference to p, so p must live until the race ends.
    return coursePostes([&p](int) { return p; }, postes, action);
}
