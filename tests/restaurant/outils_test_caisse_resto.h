/*
 * Sets up the rows a till test starts from and renders a till state as text for comparison.
 * preparerCaisseResto goes first: it empties the tables, then leaves one store, a day open at
 * today's date and waiters 7 and 8. A test then adds what it needs with ouvrirSession, produit and
 * table, each of which returns the id of its new row for use in later calls. vuEtat turns a state
 * into a list of lines, so that a state shown and a state reloaded compare in one assertion whose
 * failure names the differing line.
 */
#pragma once

// Waiters, sessions, products and tables of the restaurant till tests.

#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/service_caisse_resto.h"

#include <QString>
#include <QStringList>

namespace resto_test {

inline const QStringList droitsCaisseResto{QStringLiteral("restaurants.caisse"),
                                           QStringLiteral("resto.ventes.annuler_apres_preparation")};

// Empties the till tables; waiters 7 ("Kouassi") and 8 ("Traoré") each with an open 'resto' session.
inline void preparerCaisseResto(BaseDonnees& b)
{
    // Rows that refer to others go first, for instance ventedetails, which holds vente_id, before
    // ventes, so that a foreign key cannot refuse a DELETE. A table name cannot be a bound
    // parameter, hence the concatenation, fed from this list of literals alone.
    for (const char* t : {"promotion_applications", "promotions", "caisse_resto_temp_complements", "caisse_resto_temps",
                          "envois_cuisine", "table_sessions",
                          "ventedetails", "ventes", "sessionventes", "journees", "audit_logs", "compteurs_documents",
                          "historique_statuts", "reservations", "compositions", "complements", "groupes_complements",
                          "unites_vente", "produits", "motifs_annulation", "magasins"})
        b.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // Just this key goes; other accounting settings stay as they are.
    b.executer(QStringLiteral("DELETE FROM configurations_comptables WHERE cle = 'resto_verrouillage_commande_minutes'"));
    // A merged table points to another row of the same table. With the links cleared, the DELETE
    // that follows does not depend on the order in which rows go.
    b.executer(QStringLiteral("UPDATE table_restaurants SET fusionnee_avec_id = NULL"));
    b.executer(QStringLiteral("DELETE FROM table_restaurants"));
    // The range is wider than the two waiters inserted below, so a test may add users up to id 20
    // and have them removed by the next preparation.
    b.executer(QStringLiteral("DELETE FROM users WHERE id BETWEEN 7 AND 20"));
    b.executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (7, 'Kouassi', 'kouassi', 'ac'), "
                              "(8, 'Traoré', 'traore', 'ac')"));
    b.executer(QStringLiteral("INSERT INTO magasins (id, codeMagasin, NomMagasin, statut, gestionStock) VALUES (1, 'MAG001', "
                              "'Principal', 'ac', 1)"));
    b.executer(QStringLiteral("INSERT INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) VALUES "
                              "('JOU1', 'MAG001', CURDATE(), 'Ouvert', 'Test', NOW())"));
}

// The row has type 'resto', so a test that needs a session of the standard till inserts its own.
// The seller column takes the user's id as text, next to the numeric user_id.
inline qint64 ouvrirSession(BaseDonnees& b, qint64 user, const QString& verrou = QStringLiteral("deverrouille"))
{
    return inserer(b, QStringLiteral("INSERT INTO sessionventes (vendeur, user_id, type_caisse, statut, statutMontantTrouveCaisse, "
                                     "statut_verrouillage, created_at) VALUES (:v, :u, 'resto', 'Ouvert', 'confirmer', :l, NOW())"),
                   {{"v", QString::number(user)}, {"u", user}, {"l", verrou}});
}

// Tax (18) and purchase price (100) are fixed. A component is made with its type and a price of 0,
// as in produit(b, "Riz", 0, 0.2, "composant").
inline qint64 produit(BaseDonnees& b, const QString& libelle, double prix, double stock = 100,
                      const QString& type = QStringLiteral("Simple"), int gestion = 1)
{
    return inserer(b, QStringLiteral("INSERT INTO produits (libelle, prixdeventettc, prixachatttc, quantitestock, tva, gestion_stock, "
                                     "type_produit, statut) VALUES (:l, :p, 100, :s, 18, :g, :t, 'ac')"),
                   {{"l", libelle}, {"p", prix}, {"s", stock}, {"g", gestion}, {"t", type}});
}

// Without a name the column receives NULL, not an empty text.
inline qint64 table(BaseDonnees& b, const QString& numero, const QString& statut = QStringLiteral("libre"),
                    const QVariant& nom = QVariant())
{
    return inserer(b, QStringLiteral("INSERT INTO table_restaurants (numero_table, nom, statut, created_at) VALUES (:n, :nom, :s, NOW())"),
                   {{"n", numero}, {"nom", nom}, {"s", statut}});
}

// What the till shows of a state, as text: every figure a waiter sees.
inline QStringList vuEtat(const EtatCaisseResto& e)
{
    // 0 stands for an absent session, and below for an absent table or waiter, so a missing value
    // still shows up as a difference.
    QStringList r{QStringLiteral("session %1").arg(e.session ? e.session->id : 0)};
    const CommandeResto& c = e.commande;
    r << QStringLiteral("commande %1 %2 %3 table %4 serveur %5 cuisine %6")
             .arg(c.id)
             .arg(c.numvente)
             .arg(c.total)
             .arg(c.tableId.value_or(0))
             .arg(c.serveurId.value_or(0))
             .arg(c.statutCuisine.value_or(QString()));
    for (const LigneCommandeResto& l : c.lignes)
        r << QStringLiteral("ligne %1 %2 %3 × %4 = %5 %6%7")
                 .arg(l.id)
                 .arg(l.libelle)
                 .arg(l.quantite)
                 .arg(l.prixUnitaire)
                 .arg(l.total)
                 .arg(l.envoyeeCuisine)
                 .arg(l.servie);
    r << QStringLiteral("sous-totaux %1 %2").arg(e.sousTotaux.first).arg(e.sousTotaux.second);
    for (const TableResto& t : e.tables)
        r << QStringLiteral("table %1 %2").arg(t.numeroTable, t.statut);
    for (const CommandeEnAttenteResto& a : e.enAttente)
        r << QStringLiteral("en attente %1 %2 %3").arg(a.id).arg(a.total).arg(a.nombreArticles);
    r << QStringLiteral("gardé %1 %2, cloche %3")
             .arg(e.serveurGarde.first)
             .arg(e.serveurGarde.second.value_or(0))
             .arg(e.commandesClientsEnAttente);
    return r;
}

// A threshold promotion: 5 % off from 1,500.
inline void promotionSeuil(BaseDonnees& b)
{
    // Marked permanent, so the row gives no dates.
    b.executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, seuil_montant, "
                              "type_reduction, valeur_reduction) VALUES ('PRM2', 'Seuil', 'seuil_montant_reduction', 1, 1500, "
                              "'pourcentage', 5)"));
}

} // namespace resto_test
