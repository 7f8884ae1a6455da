/*
 * Guards a sale's cancellation and reverses its effects on expiry lots and loyalty points, all on
 * the caller's transaction. Both reversals follow one path: read the original movement, stop if an
 * opposite one exists, lock the row to correct, update it and record the opposite movement. That
 * recorded movement is what makes a second call do nothing, so the update and its record must be
 * committed together.
 */
#include "sales/services/restitutions_vente.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"

#include <QStringList>
#include <algorithm>

void refuserAnnulationVenteReglee(ConnexionTransaction& cx, qint64 venteId)
{
    QStringList codes;
    for (const Ligne& p : cx.executer(QStringLiteral("SELECT code FROM paiements_clients WHERE vente_id = :v AND statut = 'valide' "
                                                     "AND deleted_at IS NULL ORDER BY id"),
                                      {{"v", venteId}})
                              .lignes)
        codes << p.texte(u"code");
    if (!codes.isEmpty())
        throw ErreurMetier(QStringLiteral("Annulez d'abord les règlements de cette vente. %1").arg(codes.join(QStringLiteral(", "))));
}

void restituerLotsPeremption(ConnexionTransaction& cx, qint64 venteId)
{
    // Sorting by lot makes concurrent cancellations lock the rows of achats in the same order,
    // which avoids deadlocks between them.
    const Lignes consommations =
        cx.executer(QStringLiteral("SELECT achat_id, produit_id, vente_detail_id, quantite FROM consommations_lots_peremption "
                                   "WHERE vente_id = :v AND type = 'consommation' ORDER BY achat_id, id"),
                    {{"v", venteId}})
            .lignes;
    if (consommations.isEmpty())
        return;
    // verrou: ligne ventes écrite par ServiceHistoriqueVentes::annulerVente
    if (!cx.executer(QStringLiteral("SELECT id FROM consommations_lots_peremption WHERE vente_id = :v "
                                    "AND type = 'restitution' LIMIT 1 FOR UPDATE"),
                     {{"v", venteId}})
             .lignes.isEmpty())
        return;
    for (const Ligne& c : consommations) {
        // The lot is locked as it is read, so the remainder used below cannot change before the
        // UPDATE.
        const Lignes lot = cx.executer(QStringLiteral("SELECT id, quantiteLivree, quantiteReste FROM achats WHERE id = :a FOR UPDATE"),
                                       {{"a", lireEntier(c.texte(u"achat_id"))}})
                               .lignes;
        // A lot that no longer exists is passed over without a 'restitution' row; the other lots
        // are still restored.
        if (lot.isEmpty())
            continue;
        // Only the part before the decimal point is kept: "3.00" is read as 3.
        const qint64 consomme = lireEntier(c.texte(u"quantite").section(u'.', 0, 0));
        const qint64 livree = lireEntier(lot.first().texte(u"quantiteLivree").section(u'.', 0, 0));
        const qint64 reste = lireEntier(lot.first().texte(u"quantiteReste").section(u'.', 0, 0));
        // With 8 left, 5 consumed and 10 delivered, the sum 13 is capped at 10.
        cx.executer(QStringLiteral("UPDATE achats SET quantiteReste = :q, updated_at = NOW() WHERE id = :a"),
                    {{"q", std::min(reste + consomme, livree)}, {"a", lireEntier(c.texte(u"achat_id"))}});
        // The row records the full quantity consumed, even where the cap gave back less: 5 in the
        // case of 8 left out of 10.
        cx.executer(QStringLiteral("INSERT INTO consommations_lots_peremption (achat_id, produit_id, vente_id, vente_detail_id, "
                                   "quantite, type, created_at, updated_at) VALUES (:a, :p, :v, :d, :q, 'restitution', NOW(), NOW())"),
                    {{"a", lireEntier(c.texte(u"achat_id"))},
                     {"p", c.estNul(u"produit_id") ? QVariant() : QVariant(lireEntier(c.texte(u"produit_id")))},
                     {"v", venteId},
                     {"d", c.estNul(u"vente_detail_id") ? QVariant() : QVariant(lireEntier(c.texte(u"vente_detail_id")))},
                     {"q", consomme}});
    }
}

void reprendrePointsFidelite(ConnexionTransaction& cx, qint64 venteId)
{
    const Lignes gain = cx.executer(QStringLiteral("SELECT client_id, points FROM mouvements_points_fidelite "
                                                   "WHERE vente_id = :v AND type = 'gain' LIMIT 1"),
                                    {{"v", venteId}})
                            .lignes;
    // A sale that earned no points leaves the customer untouched.
    if (gain.isEmpty())
        return;
    // verrou: ligne ventes écrite par ServiceHistoriqueVentes::annulerVente
    if (!cx.executer(QStringLiteral("SELECT id FROM mouvements_points_fidelite WHERE vente_id = :v "
                                    "AND type = 'reprise_annulation' LIMIT 1 FOR UPDATE"),
                     {{"v", venteId}})
             .lignes.isEmpty())
        return;
    const qint64 clientId = lireEntier(gain.first().texte(u"client_id"));
    const Lignes client = cx.executer(QStringLiteral("SELECT points_fidelite FROM clients WHERE id = :c FOR UPDATE"),
                                      {{"c", clientId}})
                              .lignes;
    // Without the customer's row there is no balance to correct, and no movement is written.
    if (client.isEmpty())
        return;
    const qint64 avant = lireEntier(client.first().texte(u"points_fidelite").section(u'.', 0, 0));
    // A balance of 30 with a gain of 50 stops at 0, not -20.
    const qint64 apres = std::max<qint64>(0, avant - lireEntier(gain.first().texte(u"points")));
    cx.executer(QStringLiteral("UPDATE clients SET points_fidelite = :p, updated_at = NOW() WHERE id = :c"),
                {{"p", apres}, {"c", clientId}});
    // The movement holds the real change of the balance, not the gain: -30 when 30 falls to 0. So
    // points_avant + points always equals points_apres.
    cx.executer(QStringLiteral("INSERT INTO mouvements_points_fidelite (client_id, vente_id, points, points_avant, points_apres, "
                               "type, created_at, updated_at) VALUES (:c, :v, :d, :av, :ap, 'reprise_annulation', NOW(), NOW())"),
                {{"c", clientId}, {"v", venteId}, {"d", apres - avant}, {"av", avant}, {"ap", apres}});
}
