#pragma once

// Stock switches and the sale-side stock decrement, on the caller's transaction.

#include "catalogue/services/ecriture_mouvements_stock.h"
#include "core/donnees/base_donnees.h"
#include "stock/services/lots_peremption.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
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
// One stock a dish or menu sold takes: a product's own stock (a basket's `paniers` row), or a dish's prepared portions.
struct PriseCompose {
    Ligne produit;
    bool portions = false;
    double quantite = 0;
};
struct SortieCompose {
    bool depuisPortions = false; // the sold dish's own portions cover it
    QList<PriseCompose> prises;
    QStringList manques; // a missing composition or component
    QList<int> rangsManques; // per message: how many prises came before it
};
// What a dish or menu sold `quantite` times takes, the store switch on: its prepared portions when they cover the
// whole quantity, else its stock-managed components; a dish or menu among them likewise, one level down (below,
// its own stock). The dish's own gestion_stock is not consulted. `portionsPrises` holds the portions that earlier
// lines of the same sale take, by product, and is updated.
SortieCompose sortieCompose(ConnexionTransaction& cx, const Ligne& produit, double quantite,
                            QHash<qint64, double>* portionsPrises = nullptr);
// What a component short of stock says: its product, what is needed, what is there.
using MessageManqueComposant = std::function<QString(const Ligne& composant, double requis, double disponible)>;
// A dish or menu: from its prepared stock, else through its components' stock, one level down; a short component
// worded by `messageManque` when given.
DisponibiliteComposition verifierDisponibiliteComposition(ConnexionTransaction& cx, const Ligne& produit, bool gestionMagasin,
                                                          double quantite, const MessageManqueComposant& messageManque = {});

// Re-reads the product's stock (a basket's `paniers` row) under lock and adds `delta`; returns (before, after).
// With plancherZero a negative result is stored as 0; copierVersProduit also writes a basket's stock to the product.
std::pair<double, double> ajusterStockProduit(ConnexionTransaction& cx, const Ligne& produit, bool plancherZero,
                                              double delta, bool copierVersProduit = false);
// Takes quantite × coefficient (1 when null or 0) out of the product's stock and writes a 'vente' movement.
// The caller has checked that the stock covers it; nothing goes below zero.
void deduireStockLigne(ConnexionTransaction& cx, const Ligne& produit, std::optional<double> coefficient,
                       const ContexteMouvementStock& contexte, bool gestionMagasin, double quantite);
// A dish or menu: takes what sortieCompose says; each movement records what really left.
void deduireStockCompose(ConnexionTransaction& cx, const Ligne& produit, const ContexteMouvementStock& contexte,
                         bool gestionMagasin, double quantite);
// Gives back what the composed lines of one sale took, as their movements (identifiantObjet `objet`) record it;
// returns false when they recorded none. The caller runs it once per cancelled sale, its products locked.
// `composes` are the sold dishes and menus (none: nothing is read); the sale's movements from the day before
// `depuis` are read whatever the recipes hold now, and each product they name is locked in id order.
bool restituerStockCompose(ConnexionTransaction& cx, const QString& objet, const QList<qint64>& composes,
                           const QString& depuis, const ContexteMouvementStock& contexte);
// The dishes and menus given, their components and the components of a dish or menu among them, by id.
QList<qint64> produitsDesComposes(ConnexionTransaction& cx, const QList<qint64>& composes);
// Moves the stock of the products linked to the sold line's complements, once per complement row.
void deduireStockComplements(ConnexionTransaction& cx, qint64 venteDetailId, const ContexteMouvementStock& contexte);
