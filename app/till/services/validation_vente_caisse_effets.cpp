// The side effects that never stop a sale: the savepoints that drop their failure, the FEFO lots consumed, the
// loyalty points credited.

#include "till/services/validation_vente_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "stock/services/lots_peremption.h"
#include "till/services/validation_vente_caisse_outils.h"

#include <QMap>
#include <QSet>
#include <cmath>

using namespace outils_validation_vente;

// Runs optional work inside a sale's transaction, undoing that work alone when it fails. Two
// wrappers catch its exceptions and roll back to a savepoint, one set up front, the other only
// when the work asks for it. A database error that ended the transaction is rethrown, since the
// sale itself is then lost. The lot and loyalty functions do no catching of their own, so the
// caller must wrap them. Both look for their own earlier rows in the database first, so a second
// run for the same sale changes nothing.
void dansPointSauvegarde(ConnexionTransaction& cx, const char* nom, const std::function<void()>& f)
{
    const QString n = QString::fromLatin1(nom);
    // Set outside the try: if this statement fails, the error reaches the caller instead of
    // leading to a rollback to a savepoint that was never set.
    cx.executer(QStringLiteral("SAVEPOINT ") + n);
    try {
        f();
        cx.executer(QStringLiteral("RELEASE SAVEPOINT ") + n);
    } catch (const ErreurBaseDonnees& e) {
        // Once the transaction has ended its savepoints are gone too, and swallowing the error
        // would let the caller go on writing as if the sale were still open.
        if (e.transactionTerminee())
            throw;
        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT ") + n);
    } catch (const std::exception&) {
        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT ") + n);
    }
}

// `f` must call `poser` before its first write: whatever it wrote earlier would survive a failure.
// Work that finds nothing to do never calls it and so sends no savepoint statement. On success the
// savepoint is not released and lasts until the transaction ends.
void dansPointSauvegardeAuBesoin(ConnexionTransaction& cx, const char* nom,
                                 const std::function<void(const std::function<void()>& poser)>& f)
{
    const QString n = QString::fromLatin1(nom);
    bool pose = false;
    const auto poser = [&] {
        if (!pose)
            cx.executer(QStringLiteral("SAVEPOINT ") + n);
        // Set after the statement has succeeded, so a failed SAVEPOINT is not followed by a
        // rollback to it. Further calls do nothing.
        pose = true;
    };
    try {
        f(poser);
        return;
    } catch (const ErreurBaseDonnees& e) {
        if (e.transactionTerminee())
            throw;
    } catch (const std::exception&) {
    }
    if (pose)
        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT ") + n);
}

void consommerLotsFefoVente(ConnexionTransaction& cx, qint64 venteId, const Lignes* lignes,
                            const std::function<void()>& avantEcriture)
{
    // Already consumed: told by the lots' read when the caller holds the lines, else read first.
    if (!lignes && !cx.executer(QStringLiteral("SELECT 1 FROM consommations_lots_peremption WHERE vente_id = :v AND type = "
                                               "'consommation' LIMIT 1"),
                                {{"v", venteId}})
                         .lignes.isEmpty())
        return;
    const Lignes l = lignes ? *lignes
                            : cx.executer(QStringLiteral("SELECT id, produit_id, quantiteVendue, coefficient_conversion_applique "
                                                         "FROM ventedetails WHERE vente_id = :v ORDER BY id"),
                                          {{"v", venteId}})
                                  .lignes;
    struct Demande {
        qint64 produit;
        qint64 quantite;
        qint64 ligne;
    };
    QList<Demande> demandes;
    QSet<qint64> produits;
    for (const Ligne& d : l) {
        const qint64 produit = lireEntier(d.texte(u"produit_id"));
        if (produit <= 0)
            continue;
        // Lots are counted in stock units, like the stock decrement.
        double coef = decimal(d.texte(u"coefficient_conversion_applique"));
        // The 1e-9 makes up for binary rounding: 0.29 × 100 gives 28.999999999999996, which floor
        // alone would turn into 28 instead of 29. A coefficient of 0 counts as 1. Fractions are
        // dropped, so 2.5 units take 2 from the lots and 0.5 takes none.
        const auto q = static_cast<qint64>(std::floor(decimal(d.texte(u"quantiteVendue")) * (coef == 0 ? 1 : coef) + 1e-9));
        if (q < 1)
            continue;
        demandes.append({produit, q, lireEntier(d.texte(u"id"))});
        produits.insert(produit);
    }
    if (demandes.isEmpty())
        return;
    // The lots of every sold product in one locking read, in ascending product ids.
    QMap<qint64, QList<LotDisponible>> lots = verrouillerLotsProduits(cx, QList<qint64>(produits.cbegin(), produits.cend()));
    if (lots.isEmpty())
        return;
    // Asked once the lots are locked, and only if there are some, which spares this query for
    // sales of products without lots.
    if (lignes && !cx.executer(QStringLiteral("SELECT 1 FROM consommations_lots_peremption WHERE vente_id = :v AND type = "
                                              "'consommation' LIMIT 1"),
                               {{"v", venteId}})
                        .lignes.isEmpty())
        return;
    QStringList valeurs;
    QMap<qint64, qint64> pris; // batch → quantity taken
    for (const Demande& d : demandes) {
        // A reference, because what one line takes must be gone for the next. With 5 left in a lot
        // and two lines of the same product, a first line taking 3 leaves 2 for the second.
        QList<LotDisponible>& disponibles = lots[d.produit];
        for (const PartLot& part : repartirLotsFefo(disponibles, d.quantite)) {
            for (LotDisponible& lot : disponibles)
                if (lot.achatId == part.achatId)
                    lot.quantiteReste -= double(part.quantite);
            // Summed per lot because a CASE stops at its first matching WHEN: two entries for one
            // lot, 3 then 2, would take off only 3. The consumption rows stay separate, one per
            // sale line and lot.
            pris[part.achatId] += part.quantite;
            valeurs << QStringLiteral("(%1, %2, %3, %4, NULL, %5, 'consommation', NOW(), NOW())")
                           .arg(part.achatId)
                           .arg(d.produit)
                           .arg(venteId)
                           .arg(d.ligne)
                           .arg(part.quantite);
        }
    }
    if (valeurs.isEmpty())
        return;
    // All reads are done and the first write comes next, so this is where a caller's savepoint
    // belongs.
    if (avantEcriture)
        avantEcriture();
    QStringList cas, achats;
    for (auto i = pris.cbegin(); i != pris.cend(); ++i) {
        cas << QStringLiteral("WHEN %1 THEN %2").arg(i.key()).arg(i.value());
        achats << QString::number(i.key());
    }
    // The IN list holds the same ids as the CASE. A row outside the CASE would get NULL as its
    // remaining quantity.
    cx.executer(QStringLiteral("UPDATE achats SET quantiteReste = quantiteReste - CASE id %1 END, updated_at = NOW() WHERE id IN (%2)")
                    .arg(cas.join(u' '), achats.join(u',')));
    cx.executer(QStringLiteral("INSERT INTO consommations_lots_peremption (achat_id, produit_id, vente_id, vente_detail_id, "
                               "mouvement_id, quantite, type, created_at, updated_at) VALUES ")
                + valeurs.join(u','));
}

// In proportional mode only whole steps count: a total of 2599 at 500 per point gives 5. A step of
// zero or less gives 0 and avoids the division. Any other mode gives the fixed points.
int calculerPointsFidelite(const QString& mode, qint64 pointsFixes, double montantParPoint, double totalVente)
{
    if (mode == QLatin1String("proportionnel"))
        return montantParPoint > 0 ? static_cast<int>(std::floor(totalVente / montantParPoint)) : 0;
    return static_cast<int>(pointsFixes);
}

// Reads the total from the sale's row, so the final total must be written before this call.
void crediterPointsFideliteVente(ConnexionTransaction& cx, qint64 venteId)
{
    const Lignes s = cx.executer(QStringLiteral("SELECT actif, mode_gain, points_fixe_par_vente, montant_par_point FROM "
                                                "parametres_fidelite ORDER BY id LIMIT 1"))
                         .lignes;
    if (s.isEmpty() || s.first().texte(u"actif") != QLatin1String("1"))
        return;
    const Lignes v = cx.executer(QStringLiteral("SELECT client_id, totalVente FROM ventes WHERE id = :v"), {{"v", venteId}}).lignes;
    if (v.isEmpty() || v.first().estNul(u"client_id"))
        return;
    // The gain row inserted below is what this finds on a second run, so a sale is credited once.
    if (!cx.executer(QStringLiteral("SELECT 1 FROM mouvements_points_fidelite WHERE vente_id = :v AND type = 'gain' LIMIT 1"),
                     {{"v", venteId}})
             .lignes.isEmpty())
        return;
    const QString mode = s.first().estNul(u"mode_gain") ? QStringLiteral("fixe") : s.first().texte(u"mode_gain");
    const int points = calculerPointsFidelite(mode, lireEntier(s.first().texte(u"points_fixe_par_vente")),
                                              decimal(s.first().texte(u"montant_par_point")),
                                              decimal(v.first().texte(u"totalVente")));
    if (points <= 0)
        return;
    const qint64 clientId = lireEntier(v.first().texte(u"client_id"));
    // Locked because the new balance is written as an absolute value: two sales reading 120
    // together would otherwise each write their own sum, and one gain would be lost.
    const Lignes c = cx.executer(QStringLiteral("SELECT id, points_fidelite FROM clients WHERE id = :i FOR UPDATE"),
                                 {{"i", clientId}})
                         .lignes;
    if (c.isEmpty())
        return;
    const qint64 avant = static_cast<qint64>(decimal(c.first().texte(u"points_fidelite")));
    const qint64 apres = avant + points;
    cx.executer(QStringLiteral("UPDATE clients SET points_fidelite = :p, updated_at = NOW() WHERE id = :i"),
                {{"p", apres}, {"i", clientId}});
    cx.executer(QStringLiteral("INSERT INTO mouvements_points_fidelite (client_id, vente_id, points, points_avant, points_apres, "
                               "type, created_at, updated_at) VALUES (:c, :v, :p, :a, :ap, 'gain', NOW(), NOW())"),
                {{"c", clientId}, {"v", venteId}, {"p", points}, {"a", avant}, {"ap", apres}});
    // Compares the new balance, threshold included, so tiers passed long ago come back too. INSERT
    // IGNORE skips a reward that a unique key refuses instead of failing the whole credit.
    for (const Ligne& palier : cx.executer(QStringLiteral("SELECT id FROM paliers_fidelite WHERE statut = 'ac' "
                                                          "AND seuil_points <= :p ORDER BY id"),
                                           {{"p", apres}})
                                   .lignes)
        cx.executer(QStringLiteral("INSERT IGNORE INTO client_recompenses (client_id, palier_id, statut, date_obtention, "
                                   "created_at, updated_at) VALUES (:c, :p, 'disponible', NOW(), NOW(), NOW())"),
                    {{"c", clientId}, {"p", lireEntier(palier.texte(u"id"))}});
}
