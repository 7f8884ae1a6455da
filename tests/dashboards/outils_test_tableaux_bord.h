/*
 * Gives the dashboards suites a known starting point and short ways to fill it. SetUp empties the
 * tables the dashboards read and connects a user with the dashboards' rights; a test then adds
 * sales, products or raw rows and may connect again with other rights. The row helpers go through
 * inserer and return the new row's id, so that one row can refer to another.
 */
#pragma once

// The dashboards suites: empty sales, stock and till tables, the dashboards'
// rights, and rows written directly.

#include "accounting/services/cumuls_ventes.h"
#include "admin/services/installation_base.h"
#include "core/donnees/outils_service.h"
#include "settings/outils_test_reglages.h"
#include "support/base_test.h"
#include "support/cumuls_ventes_test.h"

#include <QDate>

inline const QStringList droitsTableauxBord{"dashboard.view",         "dashboard.produits_reappro", "dashboard.recommandations",
                                            "dashboard-decisionnel.view", "dashboard.prod_actif",    "dashboard.val_stock",
                                            "dashboard.nbre_reservation", "dashboard.evolution_ca", "dashboard.stats"};

class BaseTableauxBordTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // The sale lines go before the sales they belong to. A table name cannot be a bound SQL
        // parameter, so it is put into the text.
        for (const char* t : {"ventedetails", "ventes", "sessionventes", "journees", "achats", "bonlivraisons", "inventaires",
                              "reservations", "objectifs", "budgets", "produits"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        connecterAvec(droitsTableauxBord);
    }
    void TearDown() override { deconnecter(); }

    static void cumulsVentes(bool tenus) { cumulsVentesTenusOuNon(base(), parametresBase(), tenus); }

    static qint64 inserer(const QString& sql, const QVariantMap& p = {})
    {
        // The id is read from the insert's own result, inside the transaction, and so belongs to
        // this row.
        return base().transaction([&](ConnexionTransaction& cx) { return cx.executer(sql, p).dernierIdInsere; });
    }
    // A sale dated `quand` (AAAA-MM-JJ HH:MM:SS).
    static qint64 vente(double total, const QString& quand, const QString& statut = QStringLiteral("valide"), bool supprimee = false,
                        const QString& mode = QStringLiteral("Especes"), const QVariant& paye = {}, const QVariant& session = {})
    {
        // An empty QVariant is stored as NULL: by default a sale has no paid amount, no session
        // and no deletion date.
        return inserer(QStringLiteral("INSERT INTO ventes (totalVente, dateValidation, statut, deleted_at, modePaiement, montant_paye, session_id) "
                                      "VALUES (:t, :d, :s, :x, :m, :p, :se)"),
                       {{"t", total}, {"d", quand}, {"s", statut}, {"x", supprimee ? QVariant(QStringLiteral("2025-01-01 00:00:00")) : QVariant()},
                        {"m", mode}, {"p", paye}, {"se", session}});
    }
    static QString jour(const QDate& d, const char* heure = "10:00:00")
    {
        return d.toString(Qt::ISODate) + QLatin1Char(' ') + QString::fromLatin1(heure);
    }
    static qint64 produit(const QString& libelle, const QVariant& stock, const QVariant& alerte = {}, const QString& statut = QStringLiteral("ac"),
                          double cmup = 0)
    {
        // Without `alerte` the threshold is NULL, not 0.
        return inserer(QStringLiteral("INSERT INTO produits (libelle, quantitestock, quantitealerte, statut, cmup, type_produit) "
                                      "VALUES (:l, :q, :a, :s, :c, 'Simple')"),
                       {{"l", libelle}, {"q", stock}, {"a", alerte}, {"s", statut}, {"c", cmup}});
    }
};
