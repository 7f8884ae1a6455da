#pragma once

// Re-applies the active promotions to a sale's open lines, on the caller's transaction.

#include "core/base_donnees.h"

#include <QString>

class MoteurPromotions {
public:
    // tableLignes: "ventedetailtemps" or "caisse_resto_temps".
    MoteurPromotions(ConnexionTransaction& cx, qint64 utilisateurId,
                     const QString& tableLignes = QStringLiteral("ventedetailtemps"));

    // The number of promotions applied. Runs under a savepoint: any failure is
    // undone there and the caller's cart change goes on.
    int appliquer(qint64 venteId);

private:
    int appliquerToutes(qint64 venteId);
    void retirerPromotions(qint64 venteId);
    bool estEligible(const Ligne& promotion, qint64 venteId, double montantOrdinaire);
    double appliquerCategorie(const Ligne& promotion, qint64 venteId, bool enPourcentage);
    double appliquerReductionGlobale(const Ligne& promotion, qint64 venteId, double seuil, double montant);
    void plafonnerReductions(qint64 venteId);
    void recalculerTotauxVente(qint64 venteId);
    Lignes lignes(qint64 venteId);

    ConnexionTransaction& cx_;
    qint64 utilisateurId_;
    QString table_;
};
