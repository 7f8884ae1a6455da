/*
 * Gives report tests a database fixture: tables emptied, a user signed in, and helpers to write
 * rows and run a report. The signed-in user lives in the shared EtatSession singleton, so it is
 * set after the base setup and cleared before the base teardown.
 */
#pragma once

#include "core/session/etat_session.h"
#include "core/session/utilisateur_connecte.h"
#include "reports/service_rapports.h"
#include "support/base_test.h"

#include <QVariantMap>

// A suite on its own database with one small fixture per report family,
// written as rows; every test starts from empty report tables.
class BaseRapportsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // Rows that refer to others go before the rows they refer to, sale lines before sales and
        // products before categories, so that foreign keys cannot block a delete. The name groups
        // is a reserved word in MySQL 8, hence its backticks.
        for (const char* t : {"ventedetails", "paiements_clients", "ventes", "sessionventes", "journees", "mouvements", "achats",
                              "bonlivraisons", "commandes", "fournisseurs", "depenses", "type_depenses", "versements", "clients",
                              "produits", "categories", "users", "`groups`"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        connecter({QStringLiteral("system.all")});
    }
    void TearDown() override
    {
        EtatSession::instance().definirUtilisateur(std::nullopt);
        TestAvecBase::TearDown();
    }
    // Replaces the session's user without writing to the users table. A test calls it again with
    // fewer rights to check what a restricted user gets.
    static void connecter(const QStringList& droits)
    {
        UtilisateurConnecte u;
        u.id = 1;
        u.nomGroupe = QStringLiteral("Gérants");
        for (const QString& d : droits)
            u.droits.insert(d);
        EtatSession::instance().definirUtilisateur(u);
    }
    // Each key of the map serves as both column name and placeholder, so the map itself can be
    // bound as the parameters. Returns the new row's id, for use in the rows that refer to it.
    static qint64 inserer(const QString& table, const QVariantMap& valeurs)
    {
        QStringList colonnes, noms;
        for (auto it = valeurs.begin(); it != valeurs.end(); ++it) {
            colonnes << QStringLiteral("`") + it.key() + QStringLiteral("`");
            noms << QStringLiteral(":") + it.key();
        }
        return base().transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + colonnes.join(u',') + QStringLiteral(") VALUES (")
                                   + noms.join(u',') + u')',
                               valeurs)
                .dernierIdInsere;
        });
    }
    // The day defaults to 15 March 2024, so results that depend on the current date do not change
    // with the clock.
    static ResultatRapport produire(const QString& code, const ValeursRapport& v = {}, const QDate& jour = QDate(2024, 3, 15))
    {
        return ServiceRapports(base()).produireRapport(code, v, jour);
    }
};

// GoogleTest picks this overload up when a comparison of rows fails: {{"a","b"},{"c"}} prints as
// [a | b] [c].
inline void PrintTo(const QList<QStringList>& l, std::ostream* os)
{
    for (const QStringList& r : l)
        *os << '[' << r.join(QStringLiteral(" | ")).toStdString() << "] ";
}
