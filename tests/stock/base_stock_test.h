/*
 * Prepares a database for tests of suppliers, orders and delivery notes, and offers short ways to
 * fill it. The helpers build on each other: a supplier and products come first, then a note in
 * progress made through the real service, then its validation. Records are read back as ids or
 * short text, so a test can compare stock before and after.
 */
#pragma once

// The stock suites: an empty purchasing side (suppliers, orders, notes,
// batches, movements) on top of the accounting set-up, which posts purchases.

#include "accounting/base_comptable_test.h"
#include "stock/services/bons_livraison.h"
#include "stock/services/service_commandes.h"
#include "stock/services/service_fournisseurs.h"

// Rights given to the connected user before each test; an action of these services that needs
// another right has to be granted separately.
inline const QStringList droitsStock{
    "fournisseurs.view", "fournisseurs.create", "fournisseurs.edit",    "fournisseurs.activer", "fournisseurs.desactiver",
    "fournisseurs.delete", "commandes.view",    "commandes.create",     "commandes.valider",    "commandes.delete",
    "livraisons.view",    "livraisons.create",  "livraisons.valider",   "livraisons.annuler",   "livraisons.delete"};

class BaseStockTest : public BaseComptableTest {
protected:
    // The accounting set-up must come first, as it prepares the base that the connection and the
    // deletions work on.
    void SetUp() override
    {
        BaseComptableTest::SetUp();
        connecterAvec(droitsStock);
        for (const char* t : {"fournisseurs", "commandes", "commande_details", "compteurs_achats", "compteurs_documents",
                              "journees"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }

    static ServiceBonsLivraison bons() { return ServiceBonsLivraison(base()); }
    static ServiceCommandes commandes() { return ServiceCommandes(base()); }
    static ServiceFournisseurs fournisseurs() { return ServiceFournisseurs(base()); }

    static qint64 fournisseur(const QString& nom = QStringLiteral("Sodeci"))
    {
        return inserer(QStringLiteral("INSERT INTO fournisseurs (nom, statut) VALUES (:n, 'ac')"), {{"n", nom}});
    }
    // The default prices agree with the default rate: 1000 HT at 18 % is 1180 TTC.
    static qint64 produit(double stock = 0, double cmup = 0, const QString& libelle = QStringLiteral("Riz 5 kg"), double ht = 1000,
                          double ttc = 1180, double tva = 18)
    {
        return inserer(QStringLiteral("INSERT INTO produits (libelle, statut, quantitestock, cmup, prixachatht, prixachatttc, tva) "
                                      "VALUES (:l, 'ac', :s, :c, :h, :t, :v)"),
                       {{"l", libelle}, {"s", stock}, {"c", cmup}, {"h", ht}, {"t", ttc}, {"v", tva}});
    }
    // A note in progress of supplier `f` with one line per (product, quantity, unit price HT).
    static qint64 bonEnCours(qint64 f, const QList<std::tuple<qint64, qint64, double>>& lignes, const QString& numbl = {})
    {
        // Time and a running counter together keep two notes made in the same millisecond from
        // sharing a number.
        const QString n = numbl.isEmpty() ? QStringLiteral("F-%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000 + compteur()++)
                                          : numbl;
        bons().creer(std::nullopt, QString(), aujourdhui(), f, n);
        // The id is read back as the highest one, which holds as long as nothing else adds notes
        // meanwhile.
        const qint64 id = lireEntier(texte(QStringLiteral("SELECT MAX(id) FROM bonlivraisons")));
        // Lines are created with a quantity of at least 1; the real quantity, which may be 0, and
        // the price are written by the second pass below.
        for (const auto& [p, q, prix] : lignes)
            bons().ajouterLigne(id, QStringLiteral("2030-01-01"), p, std::max<qint64>(q, 1));
        if (lignes.isEmpty())
            return id;
        QList<SaisieLigneBonLivraison> saisies;
        // Lines are matched to the input by product, so a product should appear once in `lignes`.
        for (const LigneBonLivraison& l : bons().listerLignes(id))
            for (const auto& [p, q, prix] : lignes)
                if (p == l.produitId)
                    saisies.append({l.id, q, prix, std::nullopt, QStringLiteral("2030-01-01")});
        bons().enregistrerLignes(id, saisies);
        return id;
    }
    static qint64 bonValide(qint64 f, const QList<std::tuple<qint64, qint64, double>>& lignes)
    {
        const qint64 id = bonEnCours(f, lignes);
        bons().valider(id);
        return id;
    }
    // Quantity and average cost in one string: 12.500 at 980.4 reads "12.5 @ 980". Zeros are
    // trimmed before the dot, so 10.000 becomes "10".
    static QString stock(qint64 p)
    {
        return texte(QStringLiteral("SELECT CONCAT(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM quantitestock)), ' @ ', "
                                    "ROUND(cmup)) FROM produits WHERE id = :p"),
                     {{"p", p}});
    }

    // An entry of the year on the stock account, as a valued count or an opening entry leaves.
    void stockComptable(double montant)
    {
        // The account is found by its number; if 310000 does not exist, the SELECT gives no row
        // and nothing is inserted.
        base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, montant, "
                        "exercice_id) SELECT (SELECT id FROM journaux WHERE code = 'STK'), 'STK-OUV', CURDATE(), id, 'debit', :m, :e FROM "
                        "plans_comptables WHERE numero_compte = '310000'",
                        {{"m", montant}, {"e", idExercice}});
    }

private:
    // One counter for the whole process, so numbers keep rising from one test to the next.
    static int& compteur()
    {
        static int n = 0;
        return n;
    }
};
