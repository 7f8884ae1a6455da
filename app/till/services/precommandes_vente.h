#pragma once

// Pre-orders at the tills: created from a cart, found by their code, retrieved into a new sale.

#include "core/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct ArticlePrecommande {
    std::optional<qint64> produitId;
    QString libelle;
    double quantite = 0;
    double prixUnitaire = 0;
    double prixTotal = 0;
};

struct Precommande {
    qint64 id = 0;
    QString code;
    std::optional<qint64> magasinId;
    std::optional<qint64> journeeId;
    QString typeCaisse;
    QString statut;
    QList<ArticlePrecommande> articles;
    qint64 montantTotal = 0;
};

// On the caller's transaction; neither commits nor rolls back.
Precommande creerPrecommande(ConnexionTransaction& cx, std::optional<qint64> journeeId,
                             const QList<ArticlePrecommande>& articles, const QString& typeCaisse, qint64 userId);
// The store's latest pending pre-order of that code and till type, overdue ones expired first.
std::optional<Precommande> trouverPrecommandeParCode(ConnexionTransaction& cx, const QString& code, const QString& typeCaisse);
std::optional<Precommande> trouverPrecommandeParCode(BaseDonnees& base, const QString& code, const QString& typeCaisse);
QList<ArticlePrecommande> marquerPrecommandeRecuperee(ConnexionTransaction& cx, qint64 precommandeId, qint64 venteId,
                                                      qint64 userId);
