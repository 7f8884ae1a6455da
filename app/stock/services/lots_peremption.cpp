#include "stock/services/lots_peremption.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <algorithm>

bool lireGestionStockMagasin(ConnexionTransaction& cx)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT gestionStock FROM magasins ORDER BY statut = 'ac' DESC, id LIMIT 1")).lignes;
    if (l.isEmpty() || l.first().estNul(u"gestionStock"))
        return true;
    return l.first().texte(u"gestionStock") == u"1";
}

void dansPointSauvegardeLotsFefo(ConnexionTransaction& cx, const std::function<void()>& f)
{
    cx.executer(QStringLiteral("SAVEPOINT fefo_lots"));
    try {
        f();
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

void consommerLotsFefo(ConnexionTransaction& cx, qint64 produitId, qint64 quantite, std::optional<qint64> mouvementId,
                       const QString& type, std::optional<qint64> venteDetailId, std::optional<qint64> venteId)
{
    if (quantite <= 0)
        return;
    const Lignes lots = cx.executer(QStringLiteral("SELECT id, quantiteReste FROM achats WHERE produit_id = :p AND statut = 'valide' "
                                                   "AND datePeremption IS NOT NULL AND quantiteReste > 0 ORDER BY datePeremption, id "
                                                   "FOR UPDATE"),
                                    {{"p", produitId}})
                            .lignes;
    qint64 reste = quantite;
    for (const Ligne& lot : lots) {
        if (reste <= 0)
            break;
        const qint64 disponible = qint64(arrondir(lireDecimal(lot.valeur(u"quantiteReste")), 0));
        if (disponible <= 0)
            continue;
        const qint64 pris = std::min(disponible, reste);
        cx.executer(QStringLiteral("UPDATE achats SET quantiteReste = quantiteReste - :q, updated_at = NOW() WHERE id = :id"),
                    {{"q", pris}, {"id", lot.valeur(u"id").value()}});
        cx.executer(QStringLiteral("INSERT INTO consommations_lots_peremption (achat_id, produit_id, vente_id, vente_detail_id, "
                                   "mouvement_id, quantite, type, created_at, updated_at) VALUES (:a, :p, :v, :vd, :m, :q, :t, NOW(), "
                                   "NOW())"),
                    {{"a", lot.valeur(u"id").value()},
                     {"p", produitId},
                     {"v", parametre(venteId)},
                     {"vd", parametre(venteDetailId)},
                     {"m", parametre(mouvementId)},
                     {"q", pris},
                     {"t", type}});
        reste -= pris;
    }
}

void consommerLotsAjustement(ConnexionTransaction& cx, qint64 mouvementId, qint64 produitId, const QString& origine,
                             double quantiteApres, double quantiteAvant)
{
    if (origine != u"Inventaire" && origine != u"Demarque")
        return;
    const double baisse = quantiteAvant - quantiteApres;
    if (baisse <= 0)
        return;
    const qint64 q = qint64(arrondir(baisse, 0));
    if (q == 0)
        return;
    dansPointSauvegardeLotsFefo(cx, [&] {
        consommerLotsFefo(cx, produitId, q, mouvementId, QStringLiteral("ajustement_") + origine.toLower(), std::nullopt, std::nullopt);
    });
}
