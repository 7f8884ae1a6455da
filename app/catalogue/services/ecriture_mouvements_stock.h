#pragma once

// The one writer of stock movements. Each row of `mouvements` is inserted, and
// soft-deleted or restored, here, so that the live movements' day counts
// (`mouvements_jours_noeuds`) follow: on one server the triggers keep them; on a
// Galera node, where there are none, the statements below carry the count's
// write beside the rows' own, in the same message.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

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

struct MouvementStockCaisse {
    QString type;
    qint64 produitId = 0;
    double avant = 0;
    double apres = 0;
    double quantite = 0;
    // When given, this movement's own cost and reference instead of the operation's.
    std::optional<double> cmup = std::nullopt;
    std::optional<QString> reference = std::nullopt;
};

// The movements of one operation numbered from `premier` (numbers the caller reserved): one INSERT for the batch,
// then, on a Galera node, the count of their day.
QList<std::pair<QString, QVariantMap>> instructionsMouvementsStock(const ConnexionTransaction& cx, const ContexteMouvementStock& contexte,
                                                                   const QList<MouvementStockCaisse>& mouvements, qint64 premier);
// On a Galera node, the count of the live movements of store `codeMagasin` numbered `premier` to `premier + n - 1`
// (inserted by the caller in this transaction, before it); nothing elsewhere.
QList<std::pair<QString, QVariantMap>> instructionsCompteMouvements(const ConnexionTransaction& cx, const QString& codeMagasin,
                                                                    qint64 premier, qint64 n);
// The movements of one operation, numbered in order; with valider their statements are the transaction's last and
// carry the COMMIT. Returns the first one's id (0 without any).
qint64 enregistrerMouvementsStock(ConnexionTransaction& cx, const ContexteMouvementStock& contexte,
                                  const QList<MouvementStockCaisse>& mouvements, bool valider = false);
qint64 enregistrerMouvementStock(ConnexionTransaction& cx, const QString& type, qint64 produitId,
                                 const ContexteMouvementStock& contexte, double avant, double apres, double quantite);
// Soft-deletes movement `id`, through supprimerReference (refused when it is missing or already deleted); restores
// one, false when it was not deleted.
void supprimerMouvementStock(ConnexionTransaction& cx, qint64 id);
bool retablirMouvementStock(ConnexionTransaction& cx, qint64 id);

// Who keeps the day counts: the triggers, all in place, or on a cluster this writer once the schema synchronisation
// rebuilt them; else no one yet, and the journal counts the movements.
bool comptesMouvementsTenus(BaseDonnees& base);
