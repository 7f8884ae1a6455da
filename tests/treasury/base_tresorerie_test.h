/*
 * Builds the database state that treasury tests start from, on top of the accounting fixture.
 * Extra tables are created once per suite; before each test, SetUp empties the listed tables, puts
 * one company back and logs in with the treasury rights. The helpers then create the chain of
 * holders, central cash, safe and counter, with bank accounts beside it, and return their ids.
 * They fund a holder through the service and not by writing its balance, so the journal check has
 * entries to add up. The session user is global: a helper acts with the rights of whoever is
 * logged in when it is called.
 */
#pragma once

// The treasury suites: the till tables that settlements and transfers read
// (with the till's own column names), a company, users, and the balance check
// every scenario ends with.

#include "accounting/base_comptable_test.h"
#include "treasury/services/service_tresorerie.h"

#include <QRegularExpression>

// Rights of the user that SetUp logs in. Tests about missing rights log in again through
// connecterComme with a shorter list.
inline const QStringList droitsTresorerie{
    "tresorerie_generale.gerer", "tresorerie_generale.view", "tresorerie_generale.transferts.valider",
    "tresorerie_generale.transferts.receptionner", "tresorerie_generale.guichets.creer", "tresorerie_generale.banques.creer",
    "tresorerie_generale.banques.modifier", "tresorerie_generale.banques.supprimer", "tresorerie_generale.operer",
    "depenses.view", "depenses.create", "depenses.categories", "type_depenses.create", "type_depenses.update", "type_depenses.delete",
    "ventes.encaisser_credit", "tresorerie.payer_dettes", "tresorerie.view"};

class BaseTresorerieTest : public BaseComptableTest {
public:
    static void SetUpTestSuite()
    {
        TestAvecBase::SetUpTestSuite();
        // With no database name configured there is nothing to create tables in, so the setup ends
        // before base() is used.
        if (parametresBase().database.isEmpty())
            return;
        try {
            // IF NOT EXISTS matters because each suite derived from this class runs this setup
            // again, on a database that may already hold the tables.
            base().executer(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS sessionventes (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, numero VARCHAR(30) "
                "NULL, vendeur VARCHAR(30) NULL, user_id BIGINT UNSIGNED NULL, statut VARCHAR(20) NOT NULL DEFAULT 'Ouvert')"));
            base().executer(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS ventes (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, numvente VARCHAR(30) NULL, "
                "numTicket VARCHAR(50) NULL, statut VARCHAR(30) NOT NULL DEFAULT 'encours', client_id BIGINT UNSIGNED NULL, "
                "totalVente DECIMAL(15,2) NOT NULL DEFAULT 0, montantHT DECIMAL(15,2) NOT NULL DEFAULT 0, tva DECIMAL(15,2) "
                "NOT NULL DEFAULT 0, modePaiement VARCHAR(30) NULL, details_paiement TEXT NULL, montant_paye DECIMAL(15,2) "
                "NULL, statut_paiement VARCHAR(30) NULL, dateCreation DATETIME NULL, dateValidation DATETIME NULL, "
                "commentaire TEXT NULL, created_at TIMESTAMP NULL, updated_at TIMESTAMP NULL, deleted_at TIMESTAMP NULL)"));
            creerTablesVoisines(base());
        } catch (...) {
        }
    }

protected:
    void SetUp() override
    {
        BaseComptableTest::SetUp();
        connecterAvec(droitsTresorerie);
        // Payments are emptied before the clients and suppliers they belong to, the order a
        // foreign key between them would need. Safes, counters and bank accounts are not in this
        // list, so a suite that counts them clears them itself.
        for (const char* t : {"tresorerie_transferts", "categories_mouvement_tresorerie", "paiements_clients",
                              "paiements_fournisseurs", "clients", "fournisseurs", "sessionventes", "audit_logs"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        base().executer(QStringLiteral("DELETE FROM societes"));
        base().executer(QStringLiteral("INSERT INTO societes (code, nom) VALUES ('SOC001', 'Boutique d''Abidjan')"));
        // Users 8 and 9 are inserted only when absent, so they can stay from one test to the next
        // without a duplicate key.
        for (int id : {8, 9})
            if (base().requete(QStringLiteral("SELECT id FROM users WHERE id = :i"), {{"i", id}}).isEmpty())
                base().executer(QStringLiteral("INSERT INTO users (id, name, password, statut) VALUES (:i, :n, 'x', 'ac')"),
                                {{"i", id}, {"n", id == 8 ? QStringLiteral("Yao") : QStringLiteral("Aya")}});
    }

    // Logs in user `id` with `droits` only.
    static void connecterComme(qint64 id, const QStringList& droits)
    {
        // A new object is filled at each login, so no right is carried over from the previous
        // user. The name comes from the id, 8 giving "Poste 8", and not from the users table.
        UtilisateurConnecte u;
        u.id = id;
        u.nom = QStringLiteral("Poste %1").arg(id);
        u.profil = QStringLiteral("caissier");
        for (const QString& d : droits)
            u.droits.insert(d);
        EtatSession::instance().definirUtilisateur(u);
    }

    // Returned by value, a new service at each call, so no test depends on a service kept from an
    // earlier step.
    ServiceTresorerie tresorerie() { return ServiceTresorerie(base()); }

    // Loading the central cash creates its row at first use, which is why SetUp inserts none.
    qint64 centrale() { return tresorerie().chargerCaisseCentrale().id; }

    // A safe of the central cash (or none), funded through its initialisation.
    qint64 coffre(double solde = 0, bool avecCentrale = true, const QString& nom = QStringLiteral("Coffre A"))
    {
        ServiceTresorerie s = tresorerie();
        s.creerCoffre(centrale(), nom, std::nullopt, std::nullopt);
        // The new safe is taken to be the highest id, which holds as long as ids grow and no other
        // connection inserts at the same time.
        const qint64 id = lireEntier(texte("SELECT MAX(id) FROM coffres_forts"));
        // The safe is created with its link and then detached by SQL, before it is funded.
        if (!avecCentrale)
            base().executer("UPDATE coffres_forts SET caisse_centrale_id = NULL WHERE id = :i", {{"i", id}});
        // The 'f', 2 format writes 1000.5 as "1000.50", with a dot and never an exponent. At 0 no
        // initialisation is made, so the journal gets no entry from it.
        if (solde > 0)
            s.initialiserSolde({"coffre", id}, QString::number(solde, 'f', 2), "Fonds de départ");
        return id;
    }

    // A counter of `coffreId`, funded by a cash entry.
    qint64 guichet(qint64 coffreId, double solde = 0, qint64 responsable = 7, bool reserve = false,
                   const QString& nom = QStringLiteral("Guichet 1"))
    {
        ServiceTresorerie s = tresorerie();
        s.creerGuichet(coffreId, nom, std::nullopt, responsable, reserve);
        const qint64 id = lireEntier(texte("SELECT MAX(id) FROM guichets"));
        // A zero balance skips the entry altogether, since an entry of 0 would put a line in the
        // journal.
        if (solde > 0)
            s.enregistrerOperationGuichet(id, std::nullopt, QString::number(solde, 'f', 2), "Fonds de départ", "", "entree");
        return id;
    }

    qint64 banque(double solde = 0, const QString& code = QStringLiteral("BQ1"))
    {
        ServiceTresorerie s = tresorerie();
        s.creerCompteBancaire(code, "Compte courant", "Banque Atlantique", "", "", "", "XOF");
        // The id is read back by code, so two accounts in the same test need different codes.
        const qint64 id = lireEntier(texte("SELECT id FROM comptes_bancaires WHERE code = :c", {{"c", code}}));
        if (solde > 0)
            s.initialiserSolde({"banque", id}, QString::number(solde, 'f', 2), "Fonds de départ");
        return id;
    }

    // Reads the stored balance, not the sum of the journal. The table name is put into the text
    // because SQL cannot bind it; the id is bound.
    static double solde(const QString& table, qint64 id)
    {
        return lireDecimal(texte(QStringLiteral("SELECT solde_actuel FROM %1 WHERE id = :i").arg(table), {{"i", id}}));
    }

    // Every holder's stored balance equals the sum of its journal.
    void verifierJournaux()
    {
        // Read as a treasury manager: every holder's journal is read, not only the scenario user's own.
        const std::optional<UtilisateurConnecte> scenario = EtatSession::instance().utilisateur();
        connecterAvec(droitsTresorerie);
        ServiceTresorerie s = tresorerie();
        // Each pair ties the holder type that the service expects to the table that stores its
        // balance. All rows are read, so a holder touched only as a side effect is checked too.
        for (const auto& [type, table] : {std::pair("coffre", "coffres_forts"), std::pair("guichet", "guichets"),
                                          std::pair("banque", "comptes_bancaires"), std::pair("centrale", "caisses_centrales")})
            for (const Ligne& l : base().requete(QStringLiteral("SELECT id, solde_actuel FROM %1").arg(QString::fromLatin1(table)))) {
                const qint64 id = lireEntier(l.valeur(u"id"));
                // Both sides go through centimes, so two doubles that differ by a rounding residue
                // do not fail the check.
                EXPECT_EQ(centimes(lireDecimal(l.valeur(u"solde_actuel"))),
                          centimes(s.soldeRecalculePorteur({QString::fromLatin1(type), id})))
                    << type << " #" << id;
            }
        // Puts the scenario's user back, or nobody if no one was logged in, so later steps run
        // with the former rights. The comparisons use EXPECT and not ASSERT, so a mismatch does
        // not skip this line.
        EtatSession::instance().definirUtilisateur(scenario);
    }
};
