#pragma once

// What the sales desk's sources share: the sale's lock and reads, the context of a sale, the products locked.

#include "sales/services/service_ventes_directes.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <map>
#include <optional>

namespace outils_ventes_directes {

inline const QString introuvable = QStringLiteral("Vente directe introuvable");

inline QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }
inline Ligne premiere(const Lignes& l) { return l.isEmpty() ? Ligne() : l.first(); }
// The date part of the first of `colonnes` that is set.
QString partieDate(const Ligne& l, std::initializer_list<const char16_t*> colonnes);

// The store, the seller's open session (:u) and the open day, as columns of one row.
inline const QString colonnesContexteVente =
    QStringLiteral("(SELECT id FROM magasins WHERE statut = 'ac' ORDER BY id LIMIT 1) AS m, "
                   "(SELECT id FROM sessionventes WHERE vendeur = :u AND statut = 'Ouvert' ORDER BY id LIMIT 1) AS s, "
                   "(SELECT id FROM journees WHERE statut = 'Ouvert' ORDER BY id LIMIT 1) AS j");
ContexteVenteDirecte contexteVenteDepuis(const Ligne& l);

inline const QString verrouVenteDirecte = QStringLiteral("SELECT * FROM ventes WHERE id = :id AND typeVente = 'directe' "
                                                         "AND deleted_at IS NULL FOR UPDATE");
// The sale read by verrouVenteDirecte, refused with `message` unless it is still open.
Ligne venteEnAttente(const Lignes& l, const QString& message);

// A sale (add its condition) and its lines (:v), as the desk shows them.
inline const QString selectionVente = QStringLiteral("SELECT v.*, c.nom AS client, u.name AS nom_vendeur FROM ventes v "
                                                     "LEFT JOIN clients c ON c.id = v.client_id LEFT JOIN users u ON u.id = v.user_id "
                                                     "WHERE v.typeVente = 'directe' AND v.deleted_at IS NULL ");
inline const QString selectionLignes =
    QStringLiteral("SELECT d.id, d.produit_id, d.quantiteVendue, d.prixUnitaire, d.remise, d.prixVenteTTC, "
                   "d.promotion_reduction, p.libelle FROM ventedetails d LEFT JOIN produits p ON "
                   "p.id = d.produit_id WHERE d.vente_id = :v ORDER BY d.id");
// A sale and its lines as read by selectionVente and selectionLignes.
VenteDirecte lireVente(const Ligne& l, const Lignes& lignes);

// The distinct products of the lines, locked in ascending id order.
std::map<qint64, Ligne> verrouillerProduits(ConnexionTransaction& cx, const Lignes& lignes);

} // namespace outils_ventes_directes
