/*
 * Declares the movement journal's row, its page and the service that fills them from a borrowed
 * database reference.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QDate>
#include <QList>
#include <optional>

// Rows are built by position in listerMouvements, so reordering these fields means reordering the
// values there.
struct MouvementStock {
    QString date;
    QString produit;
    QString typeMouvement;
    double quantiteAvant = 0;
    double quantiteMouv = 0;
    double quantiteApres = 0;
    QString utilisateur;
    QString reference;
    QString identifiantObjet;
};

struct PageMouvements {
    QList<MouvementStock> mouvements;
    // Counts every movement of the selection, not just the rows held in `mouvements`.
    qint64 total = 0;
};

// "12", "-3" for whole numbers, else three decimals ("2.500", "-0.125").
QString formaterQuantiteMouvement(double quantite);

// The read-only stock movement journal.
class ServiceMouvementsStock {
public:
    explicit ServiceMouvementsStock(BaseDonnees& base) : base_(base) {}

    // `page` starts at 0; without `produitId` the movements of all products are read.
    PageMouvements listerMouvements(const QDate& debut, const QDate& fin, int page, std::optional<qint64> produitId,
                                    int taillePage);

private:
    BaseDonnees& base_;
};
