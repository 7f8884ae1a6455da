#pragma once

// Waiters, sessions, products and tables of the restaurant till tests.

#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/service_caisse_resto.h"

#include <QString>

namespace resto_test {

inline const QStringList droitsCaisseResto{QStringLiteral("restaurants.caisse"),
                                           QStringLiteral("resto.ventes.annuler_apres_preparation")};

// Empties the till tables; waiters 7 ("Kouassi") and 8 ("Traoré") each with an open 'resto' session.
inline void preparerCaisseResto(BaseDonnees& b)
{
    for (const char* t : {"promotion_applications", "promotions", "caisse_resto_temp_complements", "caisse_resto_temps", "envois_cuisine", "table_sessions",
                          "ventedetails", "ventes", "sessionventes", "journees", "audit_logs", "compteurs_documents",
                          "historique_statuts", "reservations", "compositions", "complements", "groupes_complements",
                          "unites_vente", "produits", "motifs_annulation", "magasins"})
        b.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    b.executer(QStringLiteral("DELETE FROM configurations_comptables WHERE cle = 'resto_verrouillage_commande_minutes'"));
    b.executer(QStringLiteral("UPDATE table_restaurants SET fusionnee_avec_id = NULL"));
    b.executer(QStringLiteral("DELETE FROM table_restaurants"));
    b.executer(QStringLiteral("DELETE FROM users WHERE id BETWEEN 7 AND 20"));
    b.executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (7, 'Kouassi', 'kouassi', 'ac'), "
                              "(8, 'Traoré', 'traore', 'ac')"));
    b.executer(QStringLiteral("INSERT INTO magasins (id, codeMagasin, NomMagasin, statut, gestionStock) VALUES (1, 'MAG001', "
                              "'Principal', 'ac', 1)"));
    b.executer(QStringLiteral("INSERT INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) VALUES "
                              "('JOU1', 'MAG001', CURDATE(), 'Ouvert', 'Test', NOW())"));
}

inline qint64 ouvrirSession(BaseDonnees& b, qint64 user, const QString& verrou = QStringLiteral("deverrouille"))
{
    return inserer(b, QStringLiteral("INSERT INTO sessionventes (vendeur, user_id, type_caisse, statut, statutMontantTrouveCaisse, "
                                     "statut_verrouillage, created_at) VALUES (:v, :u, 'resto', 'Ouvert', 'confirmer', :l, NOW())"),
                   {{"v", QString::number(user)}, {"u", user}, {"l", verrou}});
}

inline qint64 produit(BaseDonnees& b, const QString& libelle, double prix, double stock = 100,
                      const QString& type = QStringLiteral("Simple"), int gestion = 1)
{
    return inserer(b, QStringLiteral("INSERT INTO produits (libelle, prixdeventettc, prixachatttc, quantitestock, tva, gestion_stock, "
                                     "type_produit, statut) VALUES (:l, :p, 100, :s, 18, :g, :t, 'ac')"),
                   {{"l", libelle}, {"p", prix}, {"s", stock}, {"g", gestion}, {"t", type}});
}

inline qint64 table(BaseDonnees& b, const QString& numero, const QString& statut = QStringLiteral("libre"),
                    const QVariant& nom = QVariant())
{
    return inserer(b, QStringLiteral("INSERT INTO table_restaurants (numero_table, nom, statut, created_at) VALUES (:n, :nom, :s, NOW())"),
                   {{"n", numero}, {"nom", nom}, {"s", statut}});
}

} // namespace resto_test
