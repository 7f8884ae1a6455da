#pragma once

// Stock switches and the sale-side stock decrement, on the caller's transaction.

#include "core/donnees/base_donnees.h"
#include "stock/services/lots_peremption.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Off when the product's gestion_stock is "0", else the store switch.
bool gestionStockEffective(const Ligne& produit, bool gestionMagasin);

// type_produit, trimmed: "panier"; "Plat" or "Menu".
bool estPanier(const Ligne& produit);
bool estPlatOuMenu(const Ligne& produit);
// A basket's stock is its `paniers` row's; any other product's is its quantitestock.
double stockDisponibleProduit(ConnexionTransaction& cx, const Ligne& produit);
// Price of a dish or menu: the sum of its components' prices, each times its quantity per unit.
double calculerPrixComposition(ConnexionTransaction& cx, const Ligne& produit);

struct DisponibiliteComposition {
    bool disponible = false;
    QString message;
};
struct ComposantProduit {
    std::optional<Ligne> produit; // none when the component no longer exists
    QString enfantId;
    double quantite = 0;
};
QList<ComposantProduit> listerComposants(ConnexionTransaction& cx, const QString& parentId);
// A dish or menu: from its prepared stock, else through its components' stock.
DisponibiliteComposition verifierDisponibiliteComposition(ConnexionTransaction& cx, const Ligne& produit, bool gestionMagasin,
                                                          double quantite);

struct ContexteMouvementStock {
    QString codeSociete;
    QString codeMagasin;
    QString identifiantObjet;
    qint64 userId = 0;
    std::optional<double> cmup;
    std::optional<qint64> journeeId;
    std::optional<qint64> sessionId;
    QString reference;
};

// Re-reads the product's stock (a basket's `paniers` row) under lock and adds `delta`; returns (before, after).
// With plancherZero a negative result is stored as 0; copierVersProduit also writes a basket's stock to the product.
std::pair<double, double> ajusterStockProduit(ConnexionTransaction& cx, const Ligne& produit, bool plancherZero,
                                              double delta, bool copierVersProduit = false);
void enregistrerMouvementStock(ConnexionTransaction& cx, const QString& type, qint64 produitId,
                               const ContexteMouvementStock& contexte, double avant, double apres, double quantite);
struct MouvementStockCaisse {
    QString type;
    qint64 produitId = 0;
    double avant = 0;
    double apres = 0;
    double quantite = 0;
};
// The movements of one operation, numbered in order, in one statement; with
// valider it is the transaction's last and carries the COMMIT.
void enregistrerMouvementsStock(ConnexionTransaction& cx, const ContexteMouvementStock& contexte,
                                const QList<MouvementStockCaisse>& mouvements,
                                bool valider = false);
// Takes quantite × coefficient (1 when null or 0) out of the product's stock and writes a 'vente' movement.
// The caller has checked that the stock covers it; nothing goes below zero.
void deduireStockLigne(ConnexionTransaction& cx, const Ligne& produit, std::optional<double> coefficient,
                       const ContexteMouvementStock& contexte, bool gestionMagasin, double quantite);
// A dish or menu: from its prepared stock when it covers the whole quantity, else through its components.
void deduireStockCompose(ConnexionTransaction& cx, const Ligne& produit, const ContexteMouvementStock& contexte,
                         bool gestionMagasin, double quantite);
// Moves the stock of the products linked to the sold line's complements, once per complement row.
void deduireStockComplements(ConnexionTransaction& cx, qint64 venteDetailId, const ContexteMouvementStock& contexte);
