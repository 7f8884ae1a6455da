#pragma once

// Products, stores and sessions of the till's sale tests.

#include "till/outils_test_caisse.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cmath>
#include <utility>

namespace caisse_test {

inline const QStringList droitsVente{QStringLiteral("caisse.operation"), QStringLiteral("ventes.supprimer_ligne"),
                                     QStringLiteral("ventes.attente"),   QStringLiteral("ventes.reprendre"),
                                     QStringLiteral("ventes.supprimer"), QStringLiteral("ventes.promotions"),
                                     QStringLiteral("ventes.paiement_multiple")};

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

// Each product's stock (a basket's: its `paniers` row) and prepared portions, by id.
using ReleveStocks = QHash<qint64, std::pair<double, double>>;
inline ReleveStocks releverStocks(BaseDonnees& b)
{
    ReleveStocks r;
    for (const Ligne& l : b.requete(QStringLiteral("SELECT p.id, IF(TRIM(p.type_produit) = 'panier', COALESCE(k.quantite_stock, 0), "
                                                   "p.quantitestock) + 0e0 AS q, p.stock_prepare + 0e0 AS sp FROM produits p "
                                                   "LEFT JOIN paniers k ON k.codebarre = p.codebarre")))
        r.insert(l.texte(u"id").toLongLong(), {l.texte(u"q").toDouble(), l.texte(u"sp").toDouble()});
    return r;
}

// What breaks "stock = start + movements" since `depart`: a stock or portions count that is not its start plus
// its movements, a movement whose quantity is not what moved, a moved basket whose product row differs from its row.
inline QStringList ecartsStocks(BaseDonnees& b, const ReleveStocks& depart)
{
    static const QStringList indicatifs{QStringLiteral("vente_plat"), QStringLiteral("vente_menu"),
                                        QStringLiteral("Annulation Vente - Plat"), QStringLiteral("Annulation Vente - Menu")};
    QStringList ecarts;
    ReleveStocks attendu = depart;
    for (const Ligne& m : b.requete(QStringLiteral("SELECT produit_id, typeMouvement AS t, quantiteAvant + 0e0 AS av, "
                                                   "quantiteMouv + 0e0 AS q, quantiteApres + 0e0 AS ap FROM mouvements ORDER BY id"))) {
        const qint64 id = m.texte(u"produit_id").toLongLong();
        const double av = m.texte(u"av").toDouble(), ap = m.texte(u"ap").toDouble(), q = m.texte(u"q").toDouble();
        const QString t = m.texte(u"t");
        if (!indicatifs.contains(t) && std::abs(std::abs(q) - std::abs(ap - av)) > 1e-9)
            ecarts << QStringLiteral("%1 #%2 : %3 déclaré, %4 bougé").arg(t).arg(id).arg(q).arg(ap - av);
        const bool portions = t == QLatin1String("vente_plat_prepare") || t == QStringLiteral("Annulation Vente - Plat préparé");
        (portions ? attendu[id].second : attendu[id].first) += ap - av;
    }
    const ReleveStocks maintenant = releverStocks(b);
    for (auto i = maintenant.cbegin(); i != maintenant.cend(); ++i)
        if (std::abs(attendu.value(i.key()).first - i.value().first) > 1e-9
            || std::abs(attendu.value(i.key()).second - i.value().second) > 1e-9)
            ecarts << QStringLiteral("#%1 : %2/%3 attendu, %4/%5 en stock")
                          .arg(i.key())
                          .arg(attendu.value(i.key()).first)
                          .arg(attendu.value(i.key()).second)
                          .arg(i.value().first)
                          .arg(i.value().second);
    for (const Ligne& l : b.requete(QStringLiteral("SELECT p.libelle FROM produits p JOIN paniers k ON k.codebarre = p.codebarre "
                                                   "WHERE TRIM(p.type_produit) = 'panier' AND p.quantitestock <> k.quantite_stock AND EXISTS "
                                                   "(SELECT 1 FROM mouvements m WHERE m.produit_id = p.id)")))
        ecarts << QStringLiteral("panier %1 : produit et panier diffèrent").arg(l.texte(u"libelle"));
    return ecarts;
}

} // namespace caisse_test
