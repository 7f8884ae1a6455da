#pragma once

// Products, stores and sessions of the till's sale tests.

#include "till/outils_test_caisse.h"

#include <QString>

namespace caisse_test {

inline const QStringList droitsVente{QStringLiteral("caisse.operation"), QStringLiteral("ventes.supprimer_ligne"),
                                     QStringLiteral("ventes.attente"),   QStringLiteral("ventes.reprendre"),
                                     QStringLiteral("ventes.supprimer"), QStringLiteral("ventes.promotions")};

inline qint64 inserer(BaseDonnees& b, const QString& sql, const QVariantMap& p = {})
{
    return b.transaction([&](ConnexionTransaction& cx) { return cx.executer(sql, p).dernierIdInsere; });
}

// Empties the sale tables and leaves one active store managing stock.
inline void viderVentes(BaseDonnees& b)
{
    viderCaisse(b);
    for (const char* t : {"ventedetailtemp_complements", "ventedetailtemps", "vente_detail_complements", "mouvements",
                          "regles_prix", "unites_vente", "surcharge_contexte_vente_produit", "surcharges_contexte_vente",
                          "complements", "groupes_complements", "achats", "consommations_lots_peremption",
                          "mouvements_points_fidelite", "client_recompenses", "paliers_fidelite", "parametres_fidelite",
                          "clients", "produits", "magasins", "ecritures_comptables"})
        b.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    b.executer(QStringLiteral("INSERT INTO magasins (id, codeMagasin, NomMagasin, statut, gestionStock) VALUES (1, 'MAG001', 'Principal', 'ac', 1)"));
    b.executer(QStringLiteral("UPDATE configurations_comptables SET valeur = '18' WHERE cle = 'tva_taux_defaut'"));
}

struct Produit {
    QString code;
    double prix = 1000;
    double stock = 10;
    QVariant tva = 18;
    int gestion = 1;
    QVariant categorie{};
};

// The only fiscal year: the current one, open, so that validated sales are posted.
inline void ouvrirSeulExerciceCourant(BaseDonnees& b)
{
    b.executer(QStringLiteral("DELETE FROM exercices_comptables"));
    b.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) "
                              "VALUES ('Exercice', MAKEDATE(YEAR(CURDATE()), 1), LAST_DAY(MAKEDATE(YEAR(CURDATE()), 360)), 0, NOW())"));
}

inline qint64 insererProduit(BaseDonnees& b, const Produit& p)
{
    return inserer(b,
                   QStringLiteral("INSERT INTO produits (codebarre, libelle, prixdeventettc, prixachatttc, quantitestock, tva, "
                                  "gestion_stock, categorie_id) VALUES (:c, CONCAT('Article ', :c), :p, 500, :s, :t, :g, :cat)"),
                   {{"c", p.code}, {"p", p.prix}, {"s", p.stock}, {"t", p.tva}, {"g", p.gestion}, {"cat", p.categorie}});
}

inline qint64 insererUnite(BaseDonnees& b, qint64 produit, double coefficient, bool defaut, bool actif = true)
{
    return inserer(b,
                   QStringLiteral("INSERT INTO unites_vente (produit_id, libelle, coefficient_vers_stock, est_defaut, actif) "
                                  "VALUES (:p, 'Carton', :c, :d, :a)"),
                   {{"p", produit}, {"c", coefficient}, {"d", defaut}, {"a", actif}});
}

} // namespace caisse_test
