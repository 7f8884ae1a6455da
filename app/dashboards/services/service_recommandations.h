#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <mutex>
#include <optional>

struct Recommandation {
    QString type;
    QString niveau; // "success", "info", "warning" or "danger"
    QString titre;
    QString message;
    int priorite = 0;
};

// Short advice from the recent sales, stock, inventories and till sessions;
// reads only.
class ServiceRecommandations {
public:
    explicit ServiceRecommandations(BaseDonnees& base) : base_(base) {}

    // Every generator in turn, a failing one dropped; highest priority first.
    QList<Recommandation> genererRecommandations();

    QList<Recommandation> recommanderReapprovisionnement();
    QList<Recommandation> recommanderProduitsWeekend();
    QList<Recommandation> recommanderEcartsVendeurs();
    QList<Recommandation> recommanderInventaireAncien();
    QList<Recommandation> recommanderProduitsInactifs();
    QList<Recommandation> recommanderTopProduitsSemaine();

private:
    // Whether the sales triggers keep the cumulated tables, read once.
    bool cumuls();
    QList<Recommandation> produitsInactifsDepuisVentes();

    BaseDonnees& base_;
    std::once_flag cumulsLus_;
    bool cumuls_ = false;
    // Kept without the triggers: a product created after this one has no row until sold.
    std::optional<qint64> produitMaxSansLigne_;
};
