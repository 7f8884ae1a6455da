/*
 * Gives the accounting cases a known database state and short ways to fill and read it. A suite's
 * setup creates the neighbouring tables, then the setup of a case logs in, empties the ledger and
 * those tables, resets the configuration and opens a fresh fiscal year whose id is kept in
 * idExercice. The row helpers write plain SQL through the shared base() connection, without going
 * through the services' checks. The reading helpers turn stored rows into strings, so that an
 * expectation compares text with text.
 */
#pragma once

// The accounting suites: the tables of modules not built yet that the
// postings read (sales, delivery notes, expenses, money holders…), created
// with the columns the postings use, and helpers to write their rows.

#include "accounting/services/contexte_comptable.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/mot_de_passe.h"
#include "settings/outils_test_reglages.h"

#include <QDate>

// Rights of the session that SetUp opens. A case that needs others logs in again, with a longer
// list to reach more services or a shorter one to provoke a refusal.
inline const QStringList droitsComptables{
    "comptabilite.view", "comptabilite.config", "plan-comptable.view", "plan-comptable.create", "plan-comptable.edit",
    "plan-comptable.delete", "ecritures.view", "ecritures.create", "clotures.view", "clotures.create", "clotures.edit",
    "clotures.delete"};

// SetUp stores the hash of this password for user 7; the cases pass the plain text to the actions
// that ask for a confirmation.
inline const QString motDePasseTest = QStringLiteral("secret-compta");

class BaseComptableTest : public TestAvecBase {
public:
    // This hides the base class's static function of the same name, so it has to call it itself,
    // and first: creating tables needs the connection.
    static void SetUpTestSuite()
    {
        TestAvecBase::SetUpTestSuite();
        if (parametresBase().database.isEmpty())
            return; // SetUp reports why the database is missing
        // A failure here is not reported at this point. The DELETE statements of SetUp name these
        // tables too, so a table that could not be created shows up there.
        try {
            creerTablesVoisines(base());
        } catch (...) {
        }
    }

    // IF NOT EXISTS lets several suites share one database and run again on it. A table that is
    // already there keeps its columns, so a definition edited here takes effect once the old table
    // has been dropped.
    static void creerTablesVoisines(BaseDonnees& b)
    {
        const QStringList tables{
            "CREATE TABLE IF NOT EXISTS ventes (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, numvente VARCHAR(50), "
            "numTicket VARCHAR(50), modePaiement VARCHAR(50), totalVente DECIMAL(18,2), montantHT DECIMAL(18,2) NULL, "
            "tva DECIMAL(18,2) NULL, montant_paye DECIMAL(18,2) NULL, dateValidation DATETIME NULL, statut VARCHAR(20), "
            "commentaire TEXT NULL, deleted_at TIMESTAMP NULL)",
            "CREATE TABLE IF NOT EXISTS bonlivraisons (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, numbl VARCHAR(50), "
            "codeBL VARCHAR(50), statut VARCHAR(20), dateValidation DATETIME NULL, dateBL DATE NULL, montantTTC DECIMAL(18,2), "
            "montantHT DECIMAL(18,2) NULL, montant_paye DECIMAL(18,2) NULL, facturePaie TINYINT NULL)",
            "CREATE TABLE IF NOT EXISTS type_depenses (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, libelle VARCHAR(100))",
            "CREATE TABLE IF NOT EXISTS depenses (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, numero VARCHAR(50), "
            "code_magasin VARCHAR(50), dateDepense DATE, montant DECIMAL(18,2), mode_paiement VARCHAR(20), "
            "type_depense_id BIGINT UNSIGNED NULL)",
            "CREATE TABLE IF NOT EXISTS mouvements (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, numero VARCHAR(50), "
            "code_magasin VARCHAR(50))",
            "CREATE TABLE IF NOT EXISTS ventedetails (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, numero VARCHAR(50), "
            "code_magasin VARCHAR(50), vente_id BIGINT UNSIGNED, statut VARCHAR(20), valeurTVA DECIMAL(18,2), "
            "dateValidation DATETIME NULL)",
            "CREATE TABLE IF NOT EXISTS achats (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, produit_id BIGINT UNSIGNED, "
            "valeurTVA DECIMAL(18,2), statut VARCHAR(20), created_at TIMESTAMP NULL)",
            "CREATE TABLE IF NOT EXISTS produits (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, statut VARCHAR(10), "
            "quantitestock DECIMAL(18,3), cmup DECIMAL(18,2))",
            "CREATE TABLE IF NOT EXISTS paiements_clients (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, montant DECIMAL(18,2), "
            "statut VARCHAR(20), deleted_at TIMESTAMP NULL, date_paiement DATE)",
            "CREATE TABLE IF NOT EXISTS paiements_fournisseurs (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, "
            "montant DECIMAL(18,2), statut VARCHAR(20), deleted_at TIMESTAMP NULL, date_paiement DATE)",
            "CREATE TABLE IF NOT EXISTS immobilisations (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, reference VARCHAR(50), "
            "designation VARCHAR(255), statut VARCHAR(20), compte_amortissement_id BIGINT UNSIGNED NULL)",
            "CREATE TABLE IF NOT EXISTS budgets (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, exercice_id BIGINT UNSIGNED)",
            "CREATE TABLE IF NOT EXISTS sessions_guichet (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, guichet_id BIGINT "
            "UNSIGNED, statut VARCHAR(30))",
        };
        for (const QString& t : tables)
            b.executer(t);
        // The money holders share one layout, so one template serves them. A table name cannot be
        // a bound parameter, hence arg() with names taken from this literal list.
        for (const char* fonds : {"guichets", "coffres_forts", "caisses_centrales", "comptes_bancaires"})
            b.executer(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, "
                                      "solde_actuel DECIMAL(18,2) NULL, updated_at TIMESTAMP NULL)")
                           .arg(QString::fromLatin1(fonds)));
    }

protected:
    // The order matters: connection, login, emptying, configuration, then the new year, which the
    // emptying would otherwise remove. DELETE does not restart the auto-increment counters, so ids
    // differ from case to case and must be taken from what the helpers return.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        connecterAvec(droitsComptables);
        // Every case starts from an empty ledger and one open year covering today.
        for (const char* t : {"ecritures_comptables", "exercices_pieces", "clotures_mensuelles", "exercices_comptables", "compteurs_comptables",
                              "mouvements_tresorerie", "transactions_comptables", "ventes", "bonlivraisons", "depenses",
                              "type_depenses", "mouvements", "ventedetails", "achats", "produits", "paiements_clients",
                              "paiements_fournisseurs", "immobilisations", "budgets", "sessions_guichet", "guichets",
                              "coffres_forts", "caisses_centrales", "comptes_bancaires"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        base().executer(QStringLiteral("UPDATE configurations_comptables SET valeur = '' WHERE categorie = 'comptes'"));
        // These keys are written as an upsert because their rows may not exist yet; the plain
        // UPDATE statements around them change nothing when a row is missing.
        for (const char* cle : {"compta_auto_vente", "compta_auto_achat", "compta_auto_depense"})
            definirParametre(QString::fromLatin1(cle), QStringLiteral("1"));
        base().executer(QStringLiteral("UPDATE configurations_comptables SET valeur = '18' WHERE cle = 'tva_taux_defaut'"));
        base().executer(QStringLiteral("UPDATE configurations_comptables SET valeur = '0' WHERE cle = 'exercice_encours_id'"));
        // The chart of accounts and the journals are kept between cases, so an account or journal
        // that a case switched off has to be switched on again here.
        base().executer(QStringLiteral("UPDATE plans_comptables SET is_actif = 1"));
        base().executer(QStringLiteral("UPDATE journaux SET is_actif = 1"));
        idExercice = creerExercice(annee());
        // The users table is not emptied between cases, so the row is inserted when it is missing
        // and reused afterwards.
        if (base().requete(QStringLiteral("SELECT id FROM users WHERE id = 7")).isEmpty())
            base().executer(QStringLiteral("INSERT INTO users (id, name, password, statut) VALUES (7, 'Kouassi', :p, 'ac')"),
                            {{"p", hacherMotDePasse(motDePasseTest, 4)}});
    }

    static int annee() { return QDate::currentDate().year(); }
    static QString aujourdhui() { return QDate::currentDate().toString(Qt::ISODate); }

    // Writes a calendar year straight into the table and returns its id: 2024 gives 2024-01-01 to
    // 2024-12-31. Overlaps are not checked, so the caller picks a free year.
    static qint64 creerExercice(int a, bool clos = false)
    {
        return base().transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, "
                                              "created_at, updated_at) VALUES (:l, :d, :f, :c, NOW(), NOW())"),
                               {{"l", QStringLiteral("Exercice %1").arg(a)},
                                {"d", QStringLiteral("%1-01-01").arg(a)},
                                {"f", QStringLiteral("%1-12-31").arg(a)},
                                {"c", clos}})
                .dernierIdInsere;
        });
    }

    // Marks a month closed without cloturerMois, so no figures are computed for the row. The
    // calendar year is passed apart from the fiscal year's id because a fiscal year may span two
    // of them.
    static void cloreMois(int mois, int a, qint64 exercice)
    {
        base().executer(QStringLiteral("INSERT INTO clotures_mensuelles (exercice_id, mois, annee, is_cloture, created_at, "
                                       "updated_at) VALUES (:e, :m, :a, 1, NOW(), NOW())"),
                        {{"e", exercice}, {"m", mois}, {"a", a}});
    }

    // The insert runs in a transaction so that the generated id comes from the same connection.
    // For an INSERT of several rows MySQL reports the id of the first.
    static qint64 inserer(const QString& sql, const QVariantMap& p = {})
    {
        return base().transaction([&](ConnexionTransaction& cx) { return cx.executer(sql, p).dernierIdInsere; });
    }

    // Inserts a validated sale. A null mode is stored as NULL, while an empty one stays an empty
    // string. The date must be a bare ISO day, since a time is appended: 2024-02-10 becomes
    // 2024-02-10 10:22:05.
    static qint64 insererVente(const QString& mode, const QVariant& ttc, const QVariant& ht = {}, const QVariant& tva = {},
                               const QString& date = {})
    {
        return inserer(QStringLiteral("INSERT INTO ventes (numvente, numTicket, modePaiement, totalVente, montantHT, tva, "
                                      "dateValidation, statut) VALUES ('VC0001', 'T42', :m, :t, :h, :v, :d, 'valide')"),
                       {{"m", mode.isNull() ? QVariant() : QVariant(mode)},
                        {"t", ttc},
                        {"h", ht},
                        {"v", tva},
                        {"d", (date.isEmpty() ? aujourdhui() : date) + QStringLiteral(" 10:22:05")}});
    }

    // (account, side, amount) of a document's lines, in id order.
    static QStringList lignesDocument(const QString& type, qint64 id)
    {
        // An entry reads like "401000 credit 590.00": the amount is the column's text, so expected
        // values must carry its decimals.
        QStringList r;
        for (const Ligne& l : base().requete(QStringLiteral("SELECT c.numero_compte, e.sens, e.montant FROM ecritures_comptables e "
                                                            "JOIN plans_comptables c ON c.id = e.plan_comptable_id WHERE "
                                                            "e.reference_type = :t AND e.reference_id = :i ORDER BY e.id"),
                                             {{"t", type}, {"i", id}}))
            r << l.texte(u"numero_compte") + u' ' + l.texte(u"sens") + u' ' + l.texte(u"montant");
        return r;
    }

    // The upsert relies on a unique key on cle; without one, a second call would add a row instead
    // of replacing the value.
    static void definirParametre(const QString& cle, const QVariant& valeur)
    {
        base().executer(QStringLiteral("INSERT INTO configurations_comptables (cle, valeur, created_at, updated_at) VALUES (:c, "
                                       ":v, NOW(), NOW()) ON DUPLICATE KEY UPDATE valeur = VALUES(valeur)"),
                        {{"c", cle}, {"v", valeur}});
    }

    // Reads the first column of the first row by its own name, so the query needs no alias. No row
    // gives a null string, which Qt compares equal to an empty one: an expected "" also means "no
    // such row".
    static QString texte(const QString& sql, const QVariantMap& p = {})
    {
        const Lignes l = base().requete(sql, p);
        return l.isEmpty() ? QString() : l.first().texte(l.first().nomColonne(0));
    }

    // Id of the year SetUp opened. A case that empties exercices_comptables must stop using it.
    qint64 idExercice = 0;
};
