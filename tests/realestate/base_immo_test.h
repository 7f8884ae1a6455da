/*
 * Builds on a database test class: the suite set-up creates the treasury tables when they are
 * absent and a user with id 7, then each test starts by logging in with the rights listed here and
 * emptying the tables it may have to fill. The static helpers write rows with plain SQL instead of
 * going through the services, so a test can place a row in whatever state it needs. inserer
 * carries the insertions and returns the new id, while texte reads one value back as text and
 * serves the counting and look-up helpers.
 */
#pragma once

// The real-estate suites: the money holders of the treasury (not built yet
// here) with the columns the registers read, a logged-in manager and helpers.

#include "core/donnees/lecture_valeurs.h"
#include "core/session/mot_de_passe.h"
#include "settings/outils_test_reglages.h"

// immobilier.biens.supprimer is not in this list: a test that deletes a property must log in again
// with that right.
inline const QStringList droitsImmo{"immobilier.biens.view",        "immobilier.biens.manage",      "immobilier.chauffeurs.view",
                                    "immobilier.chauffeurs.manage", "immobilier.depenses.manage",   "immobilier.maintenance.manage",
                                    "immobilier.visites.view",      "immobilier.visites.manage",    "immobilier.vehicules.manage",
                                    "immobilier.locations.view",    "immobilier.locations.manage"};

class BaseImmoTest : public TestAvecBase {
public:
    static void SetUpTestSuite()
    {
        TestAvecBase::SetUpTestSuite();
        if (parametresBase().database.isEmpty())
            return;
        try {
            // An existing table is kept as it stands, so these columns count only where the schema
            // has no such table.
            for (const char* t : {"guichets", "coffres_forts", "caisses_centrales", "comptes_bancaires"})
                base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, nom "
                                               "VARCHAR(100) NULL, statut VARCHAR(20) NULL, solde_actuel DECIMAL(18,2) NULL, "
                                               "updated_at TIMESTAMP NULL)")
                                    .arg(QString::fromLatin1(t)));
            base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS sessions_guichet (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY "
                                           "KEY, guichet_id BIGINT UNSIGNED, statut VARCHAR(30))"));
            // users is not among the tables emptied before each test, so the row outlives a suite
            // and is inserted only when missing. Rows that need an author can name id 7.
            if (base().requete(QStringLiteral("SELECT id FROM users WHERE id = 7")).isEmpty())
                base().executer(QStringLiteral("INSERT INTO users (id, name, password, statut) VALUES (7, 'Kouassi', :p, 'ac')"),
                                {{"p", hacherMotDePasse(QStringLiteral("secret-immo"), 4)}});
        } catch (...) {
        }
    }

protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        connecterAvec(droitsImmo);
        // Rows that name others go first: rooms, vehicles, stays and leases before im_biens, and
        // clients at the very end. im_types_bien is left alone because typeBien looks its rows up
        // by code.
        for (const char* t : {"im_documents", "im_contrats", "im_echeances_loyer", "im_locations", "im_compteurs_locations",
                              "im_reservation_services", "im_reservations", "im_vehicules", "im_ventes_biens", "im_visites", "im_tarifs", "im_chambres",
                              "im_depenses", "im_maintenances", "im_techniciens", "im_marques_vehicule", "im_chauffeurs",
                              "im_biens", "im_villes", "mouvements_tresorerie", "coffres_forts", "guichets", "clients"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }

    static qint64 inserer(const QString& sql, const QVariantMap& p = {})
    {
        // The id comes from the result of this very insert, inside its transaction, so a row added
        // by another connection cannot be taken for it.
        return base().transaction([&](ConnexionTransaction& cx) { return cx.executer(sql, p).dernierIdInsere; });
    }
    static QString texte(const QString& sql, const QVariantMap& p = {})
    {
        // Three outcomes stay distinct: no row gives an empty string, an SQL NULL gives the text
        // "NULL", and anything else gives the first column as text.
        const Lignes l = base().requete(sql, p);
        return l.isEmpty() ? QString() : l.first().valeurA(0).value_or(QStringLiteral("NULL"));
    }
    static qint64 compter(const QString& table)
    {
        // A table name cannot be a bound parameter, so it is placed in the SQL text itself.
        return lireEntier(texte(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
    }
    static qint64 typeBien(const QString& code = QStringLiteral("appartement"))
    {
        return lireEntier(texte(QStringLiteral("SELECT id FROM im_types_bien WHERE code = :c"), {{"c", code}}));
    }
    // Customer names are unique: the one of that name, made when missing.
    static qint64 client(const QString& nom = QStringLiteral("Aya Koffi"))
    {
        // An empty text means no such row. Two calls with the same name in one test therefore
        // return the same id.
        const QString id = texte(QStringLiteral("SELECT id FROM clients WHERE nom = :n"), {{"n", nom}});
        return id.isEmpty() ? inserer(QStringLiteral("INSERT INTO clients (nom) VALUES (:n)"), {{"n", nom}}) : lireEntier(id);
    }
    static qint64 bien(const QString& code, const QString& statut = QStringLiteral("disponible"))
    {
        return inserer(QStringLiteral("INSERT INTO im_biens (code, nom, type_bien_id, adresse, statut, actif) VALUES (:c, :n, :t, "
                                      "'Rue 12, Cocody', :s, 1)"),
                       {{"c", code}, {"n", QStringLiteral("Villa ") + code}, {"t", typeBien()}, {"s", statut}});
    }
};
