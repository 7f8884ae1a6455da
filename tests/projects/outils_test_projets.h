/*
 * Prepares the database and the session that the budget and project tests start from. SetUp runs
 * the accounting fixture first, adds two columns if they are absent, empties the tables concerned,
 * then opens a session holding droitsBudgets; TearDown closes it. The static helpers write
 * departments, employees and approval circuits straight into the tables, so a test can build its
 * starting state without going through the services it checks.
 */
#pragma once

// The budgets suites: the accounting fixture (an open year covering today and
// the neighbouring tables), the budgets rights and rows written directly.

#include "accounting/base_comptable_test.h"
#include "core/donnees/outils_service.h"
#include "hr/outils_test_rh.h"

inline const QStringList droitsBudgets{
    "budgets.view",          "budgets.create",          "budgets.edit",           "budgets.delete",
    "budgets.submit",        "budgets.ajustement",      "budgets.approbations.gerer", "objectifs.view",
    "objectifs.create",      "objectifs.edit",          "objectifs.delete",       "objectifs.submit",
    "objectifs.ajustement",  "objectifs.approbations.gerer", "centres-couts.view", "centres-couts.manage"};

class BaseProjetsTest : public BaseComptableTest {
protected:
    void SetUp() override
    {
        BaseComptableTest::SetUp();
        base().executer(QStringLiteral("ALTER TABLE ventedetails ADD COLUMN IF NOT EXISTS marge DECIMAL(18,2) NULL"));
        base().executer(QStringLiteral("ALTER TABLE bonlivraisons ADD COLUMN IF NOT EXISTS created_at TIMESTAMP NULL"));
        // Rows that point to others go before the rows they name: budgets carry a projet_id and
        // expenses belong to a project, so both are emptied before projets.
        for (const char* t : {"rh_approbations", "budget_versions", "budgets", "objectifs", "centres_couts", "projet_depenses",
                              "projets", "rh_workflows_approbation"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        base().executer(QStringLiteral("DELETE FROM configurations_comptables WHERE categorie = 'budget_types'"));
        viderTablesRh(base());
        connecterAvec(droitsBudgets);
    }
    void TearDown() override { deconnecter(); }

    static qint64 departement(const QString& nom, std::optional<qint64> chef = std::nullopt)
    {
        // Without a head, a null QVariant is bound, so the department is stored with a NULL
        // responsable_employe_id.
        return inserer(QStringLiteral("INSERT INTO rh_departements (nom, responsable_employe_id, created_at) VALUES (:n, :c, NOW())"),
                       {{"n", nom}, {"c", chef ? QVariant(*chef) : QVariant()}});
    }
    // An employee linked to user `user`.
    static qint64 employeUtilisateur(qint64 user)
    {
        return employeDirect(base(), QStringLiteral("Chef%1").arg(user), QStringLiteral("Awa"), QStringLiteral("user_id"),
                             QString::number(user));
    }
    static void circuit(const QString& type, const QStringList& roles)
    {
        // The level is the position in the list plus one: {"responsable", "direction"} gives level
        // 1 to responsable and level 2 to direction.
        for (int i = 0; i < roles.size(); ++i)
            base().executer(QStringLiteral("INSERT INTO rh_workflows_approbation (type_workflow, niveau, role_attendu) VALUES (:t, :n, :r)"),
                            {{"t", type}, {"n", i + 1}, {"r", roles.at(i)}});
    }
    static void connecterUtilisateur(qint64 id, const QStringList& droits)
    {
        connecterAvec(droits);
        // connecterAvec must run first, because the user it opens is dereferenced here, copied,
        // given the wanted id and put back with its rights unchanged.
        UtilisateurConnecte u = *EtatSession::instance().utilisateur();
        u.id = id;
        EtatSession::instance().definirUtilisateur(u);
    }
};
