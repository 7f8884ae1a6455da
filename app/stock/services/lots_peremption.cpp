/*
 * Takes stock decreases out of expiry-dated batches and records which batch gave how much. Both
 * paths lock the batches with a FOR UPDATE read sorted by expiry, let repartirLotsFefo split the
 * quantity in memory, then write the consumption rows and lower the remainders. One path handles a
 * single product, the other many products in slices. Adjustments run inside a savepoint, so a
 * failure in batch tracking undoes that tracking but leaves the caller's stock change in place.
 * Locks last until the caller's transaction ends.
 */
#include "stock/services/lots_peremption.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

bool lireGestionStockMagasin(ConnexionTransaction& cx)
{
    // The comparison is worth 1 for an active store and 0 otherwise, so DESC puts active stores
    // first and the id settles ties.
    const Lignes l = cx.executer(QStringLiteral("SELECT gestionStock FROM magasins ORDER BY statut = 'ac' DESC, id LIMIT 1")).lignes;
    if (l.isEmpty() || l.first().estNul(u"gestionStock"))
        return true;
    // Only the text "1" means yes; another value that is not null means no.
    return l.first().texte(u"gestionStock") == u"1";
}

// The caller gets no sign that f failed, so f must hold only work that may be lost. The savepoint
// name is fixed, and setting it again inside f would replace the outer one, so calls must not be
// nested.
void dansPointSauvegardeLotsFefo(ConnexionTransaction& cx, const std::function<void()>& f)
{
    cx.executer(QStringLiteral("SAVEPOINT fefo_lots"));
    try {
        f();
        // The release is inside the try: if it fails, the handlers below deal with it like a
        // failure of f.
        cx.executer(QStringLiteral("RELEASE SAVEPOINT fefo_lots"));
    } catch (const ErreurBaseDonnees& e) {
        // A broken connection or an ended transaction cannot be saved here.
        if (e.transactionTerminee() || e.connexionPerdue())
            throw;
        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT fefo_lots"));
    } catch (const std::exception&) {
        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT fefo_lots"));
    }
}

// Batches of 3, 0.4 and 5 with a quantity of 6 give 3 from the first, nothing from the second (it
// rounds to 0) and 3 from the third. When the batches run out, the parts add up to less than asked
// and the shortage is not reported.
QList<PartLot> repartirLotsFefo(const QList<LotDisponible>& lots, qint64 quantite)
{
    QList<PartLot> parts;
    qint64 reste = quantite;
    for (const LotDisponible& lot : lots) {
        if (reste <= 0)
            break;
        const qint64 disponible = qint64(arrondir(lot.quantiteReste, 0));
        if (disponible <= 0)
            continue;
        const qint64 pris = std::min(disponible, reste);
        parts.append({lot.achatId, pris});
        reste -= pris;
    }
    return parts;
}

QString requeteVerrouLotsProduits(QList<qint64> produits)
{
    // The list is a by-value copy, so sorting leaves the caller's order alone.
    std::sort(produits.begin(), produits.end());
    // Ids are our own integers: written into the statement as numbers.
    QStringList ids;
    for (const qint64 id : produits)
        ids << QString::number(id);
    return QStringLiteral("SELECT id, produit_id, quantiteReste FROM achats WHERE produit_id IN (%1) AND statut = 'valide' AND "
                          "datePeremption IS NOT NULL AND quantiteReste > 0 ORDER BY produit_id, datePeremption, id FOR UPDATE")
        .arg(ids.join(u','));
}

QMap<qint64, QList<LotDisponible>> verrouillerLotsProduits(ConnexionTransaction& cx, QList<qint64> produits)
{
    QMap<qint64, QList<LotDisponible>> lots;
    // Without this return the statement would hold an empty IN list, which is a syntax error.
    if (produits.isEmpty())
        return lots;
    // Rows arrive by expiry within a product and are appended in that order, which
    // repartirLotsFefo relies on. A product without a usable batch has no entry in the map.
    for (const Ligne& l : cx.executer(requeteVerrouLotsProduits(produits)).lignes)
        lots[lireEntier(l.valeur(u"produit_id"))].append({lireEntier(l.valeur(u"id")), lireDecimal(l.valeur(u"quantiteReste"))});
    return lots;
}

// Needs an open transaction, and opens no savepoint itself: errors reach the caller.
void consommerLotsFefo(ConnexionTransaction& cx, qint64 produitId, qint64 quantite, std::optional<qint64> mouvementId,
                       const QString& type, std::optional<qint64> venteDetailId, std::optional<qint64> venteId)
{
    if (quantite <= 0)
        return;
    QList<LotDisponible> lots;
    for (const Ligne& lot : cx.executer(QStringLiteral("SELECT id, quantiteReste FROM achats WHERE produit_id = :p AND statut = 'valide' "
                                                       "AND datePeremption IS NOT NULL AND quantiteReste > 0 ORDER BY datePeremption, id "
                                                       "FOR UPDATE"),
                                        {{"p", produitId}})
                                .lignes)
        lots.append({lireEntier(lot.valeur(u"id")), lireDecimal(lot.valeur(u"quantiteReste"))});
    for (const PartLot& part : repartirLotsFefo(lots, quantite)) {
        // Subtracting in SQL works on the stored decimal rather than on the rounded figure used
        // for the split.
        cx.executer(QStringLiteral("UPDATE achats SET quantiteReste = quantiteReste - :q, updated_at = NOW() WHERE id = :id"),
                    {{"q", part.quantite}, {"id", part.achatId}});
        cx.executer(QStringLiteral("INSERT INTO consommations_lots_peremption (achat_id, produit_id, vente_id, vente_detail_id, "
                                   "mouvement_id, quantite, type, created_at, updated_at) VALUES (:a, :p, :v, :vd, :m, :q, :t, NOW(), "
                                   "NOW())"),
                    {{"a", part.achatId},
                     {"p", produitId},
                     {"v", parametre(venteId)},
                     {"vd", parametre(venteDetailId)},
                     {"m", parametre(mouvementId)},
                     {"q", part.quantite},
                     {"t", type}});
    }
}

void consommerLotsAjustement(ConnexionTransaction& cx, qint64 mouvementId, qint64 produitId, const QString& origine,
                             double quantiteApres, double quantiteAvant)
{
    // Other origins leave the batches untouched here.
    if (origine != u"Inventaire" && origine != u"Demarque")
        return;
    const double baisse = quantiteAvant - quantiteApres;
    if (baisse <= 0)
        return;
    // A fall from 10 to 7.6 is 2.4 and takes 2 units; a fall of 0.4 rounds to 0 and takes none.
    const qint64 q = qint64(arrondir(baisse, 0));
    if (q == 0)
        return;
    dansPointSauvegardeLotsFefo(cx, [&] {
        consommerLotsFefo(cx, produitId, q, mouvementId, QStringLiteral("ajustement_") + origine.toLower(), std::nullopt, std::nullopt);
    });
}

void consommerLotsAjustements(ConnexionTransaction& cx, const QString& origine, const QList<BaisseStock>& baisses)
{
    if (origine != u"Inventaire" && origine != u"Demarque")
        return;
    // The whole decrease of each product, as consommerLotsAjustement rounds it.
    QMap<qint64, std::pair<qint64, qint64>> quantites; // product → (movement, quantity)
    for (const BaisseStock& b : baisses) {
        const double baisse = b.quantiteAvant - b.quantiteApres;
        const qint64 q = baisse > 0 ? qint64(arrondir(baisse, 0)) : 0;
        // Keyed by product, so a second decrease of the same product would replace the first:
        // callers pass one per product.
        if (q > 0)
            quantites.insert(b.produitId, {b.mouvementId, q});
    }
    if (quantites.isEmpty())
        return;
    // One of two types, never outside text: written as is into the values.
    const QString type = QStringLiteral("ajustement_") + origine.toLower();
    constexpr qsizetype tranche = 1000;
    // QMap keys come out ascending, so successive slices also lock products in ascending order.
    const QList<qint64> produits = quantites.keys();
    dansPointSauvegardeLotsFefo(cx, [&] {
        // Ids are our own integers: written into the statements as numbers.
        QList<QString> valeurs;
        // Only movements that took something from a batch are listed; they select the rows for the
        // final update.
        QStringList mouvements;
        for (qsizetype debut = 0; debut < produits.size(); debut += tranche) {
            const QMap<qint64, QList<LotDisponible>> lots =
                verrouillerLotsProduits(cx, produits.mid(debut, std::min(tranche, produits.size() - debut)));
            for (auto it = lots.cbegin(); it != lots.cend(); ++it) {
                // Each product found in the map came from this list of keys, so its entry in
                // quantites exists.
                const auto [mouvement, quantite] = quantites.value(it.key());
                const QList<PartLot> parts = repartirLotsFefo(it.value(), quantite);
                if (!parts.isEmpty())
                    mouvements << QString::number(mouvement);
                for (const PartLot& part : parts)
                    valeurs << QStringLiteral("(%1, %2, NULL, NULL, %3, %4, '%5', NOW(), NOW())")
                                   .arg(part.achatId)
                                   .arg(it.key())
                                   .arg(mouvement)
                                   .arg(part.quantite)
                                   .arg(type);
            }
        }
        // The rows must be inserted before the batches are updated, since the update reads its
        // quantities from them. With no parts neither loop runs, so no statement is sent with an
        // empty list.
        for (qsizetype debut = 0; debut < valeurs.size(); debut += tranche)
            cx.executer(QStringLiteral("INSERT INTO consommations_lots_peremption (achat_id, produit_id, vente_id, vente_detail_id, "
                                       "mouvement_id, quantite, type, created_at, updated_at) VALUES ") +
                            QStringList(valeurs.mid(debut, tranche)).join(u','));
        // Each batch of these products is consumed once by these new movements.
        for (qsizetype debut = 0; debut < mouvements.size(); debut += tranche)
            cx.executer(QStringLiteral("UPDATE achats a JOIN consommations_lots_peremption c ON c.achat_id = a.id SET a.quantiteReste = "
                                       "a.quantiteReste - c.quantite, a.updated_at = NOW() WHERE c.mouvement_id IN (%1) AND c.type = :t")
                            .arg(QStringList(mouvements.mid(debut, tranche)).join(u',')),
                        {{"t", type}});
    });
}
