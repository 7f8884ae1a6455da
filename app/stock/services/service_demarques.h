#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <QPair>
#include <optional>

// (key stored in `demarques`.`motif`, label shown), in display order.
const QList<QPair<QString, QString>>& motifsDemarque();

struct LigneDemarque {
    std::optional<QString> numero;
    QString codebarre;
    QString libelle;
    qint64 quantite = 0;
    QString motif;
    QString utilisateur;
    QString date;
};

struct ProduitDemarquable {
    qint64 id = 0;
    QString codebarre;
    QString libelle;
    double quantitestock = 0;
};

struct ResultatDemarque {
    QString message;
    std::optional<QString> erreurComptable;
};

struct LotPerime {
    qint64 id = 0;
    QString libelle;
    QString codeBL;
    QString fournisseur;
    qint64 quantiteReste = 0;
    QString datePeremption;
    qint64 jours = 0;
};

// "Périmé depuis n j", "Périme aujourd'hui" or "Dans n j".
QString texteEcheance(qint64 jours);

// Stock write-offs, posted at the average cost after their own transaction.
class ServiceDemarques {
public:
    explicit ServiceDemarques(BaseDonnees& base) : base_(base) {}

    QList<LigneDemarque> listerDemarques();
    QList<ProduitDemarquable> listerProduits();
    ResultatDemarque enregistrerDemarque(const QString& motif, qint64 produitId, qint64 quantite);
    // Writes one write-off by `auteur` on the caller's transaction (stock,
    // movement, batches); returns its id. Never commits.
    static qint64 demarquerDansTransaction(ConnexionTransaction& cx, const QString& motif, qint64 produitId,
                                           const UtilisateurActuel& auteur, double quantite);
    // Batches expired or expiring within 30 days; filtre "tous", "expire" or "bientot".
    QList<LotPerime> listerLotsPerimes(const QString& filtre);
    // Writes off each batch (reason "Perime"), one transaction per batch.
    QString demarquerLotsPerimes(const QList<qint64>& lots);
    // Posted under `auteur`. Null when posted or nothing to post, else why it
    // was not; never throws.
    std::optional<QString> comptabiliserDemarque(qint64 demarqueId, const UtilisateurActuel& auteur);

private:
    BaseDonnees& base_;
};
