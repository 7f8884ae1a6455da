#pragma once

// Composed products and complement rules as the restaurant till checks them, on the caller's transaction.

#include "core/base_donnees.h"

#include <QList>
#include <QString>

struct ComplementChoisi {
    qint64 id = 0;
    QString libelle;
    double prixSupplement = 0;
};

struct DisponibiliteComposition {
    bool disponible = true;
    QString message;
};

// A dish ("Plat") or a menu ("Menu").
bool estPlatOuMenu(const Ligne& produit);
// Refuses a choice that breaks a rule of the product's active groups; duplicates are ignored.
QList<ComplementChoisi> validerChoixComplements(ConnexionTransaction& cx, qint64 produitId, const QList<qint64>& ids);
DisponibiliteComposition verifierDisponibiliteComposition(ConnexionTransaction& cx, const Ligne& produit,
                                                          bool gestionMagasin, double quantite);
// The sum of the components' prices, each times its quantity per unit.
double calculerPrixComposition(ConnexionTransaction& cx, const Ligne& produit);
