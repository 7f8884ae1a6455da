// The cancellation of a validated direct sale: its stock, lots and points given back, its entries reversed.

#include "sales/services/service_ventes_directes.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_validation_vente.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/arrondi.h"
#include "sales/services/restitutions_vente.h"
#include "sales/services/service_ventes_directes_outils.h"
#include "stock/services/lots_peremption.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/stock_caisse.h"
#include "till/services/totaux_jours_ventes.h"

#include <map>
#include <tuple>

using namespace outils_ventes_directes;

// Cancels a validated direct sale in one transaction and returns the message shown to the user.
// The session and the sale are locked and checked first, then the refund is made, then the
// products are locked and their stock returned line by line, with the average cost recomputed on
// the way. The lines are read before their status changes, because that status is what selects
// them. Lots, points and accounting entries come last, and an exception that leaves the
// transaction body cancels nothing.
QString ServiceVentesDirectes::annulerVenteDirecte(qint64 venteId)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventedirecte.annuler"));
    const QString numero = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The session is held before the sale is locked, the order the validation follows too;
        // taking them the other way round here could deadlock the two.
        const std::optional<qint64> session = tenirSessionDeLaVente(cx, venteId);
        // Before its status and its entries are read: a posting on another node writes the same row.
        ecrireGardeVente(cx, venteId);
        const Lignes ventes = cx.executer(QStringLiteral("SELECT * FROM ventes WHERE id = :id AND typeVente = 'directe' "
                                                         "AND deleted_at IS NULL FOR UPDATE"),
                                          {{"id", venteId}})
                                  .lignes;
        if (ventes.isEmpty())
            throw ErreurMetier(introuvable);
        const Ligne& vente = ventes.first();
        // Tested apart from the next refusal, whose advice to delete the sale instead would
        // mislead for one that is already cancelled.
        if (vente.texte(u"statut") == QLatin1String("annuler"))
            throw ErreurMetier(QStringLiteral("Cette vente est déjà annulée."));
        if (vente.texte(u"statut") != QLatin1String("valide"))
            throw ErreurMetier(QStringLiteral("Seule une vente validée peut être annulée ; supprimez plutôt une vente non validée."));
        refuserAnnulationVenteReglee(cx, venteId);
        rembourserDepuisSessionOuverte(cx, acteur, venteId, session);
        // The NULL test is needed: in SQL, NULL <> 'annuler' is not true, so a line without a
        // status would be left out and its stock not given back.
        const Lignes lignes = cx.executer(QStringLiteral("SELECT * FROM ventedetails WHERE vente_id = :v AND "
                                                         "(statut IS NULL OR statut <> 'annuler') ORDER BY id"),
                                          {{"v", venteId}})
                                  .lignes;
        const ContexteVenteDirecte ctx = lireContexteVente(cx, acteur);
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        std::map<qint64, Ligne> produits = verrouillerProduits(cx, lignes);
        // A product missing from the locked map stops the whole cancellation here, before any
        // stock moves; the produits.at() calls below rely on it.
        for (const Ligne& l : lignes)
            if (const auto p = entierColonne(l, u"produit_id"); p && !produits.count(*p))
                throw ErreurMetier(QStringLiteral("Produit #%1 introuvable lors de l'annulation de la vente directe.").arg(*p));
        std::map<qint64, double> cmups;
        QList<qint64> composes;
        for (const auto& [id, p] : produits) {
            cmups[id] = lireDecimal(p.texte(u"cmup"));
            if (estPlatOuMenu(p))
                composes << id;
        }
        // What the dishes and menus took, once; a sale recorded before they went through their components took their own stock.
        const ContexteMouvementStock mc{codes.codeSociete, codes.codeMagasin, vente.texte(u"numvente"), acteur.id, std::nullopt,
                                        ctx.journeeId, ctx.sessionId.value_or(0), {}};
        // When true, the dishes and menus have been given back and the loop below skips them; when
        // false, they go through it like plain products and regain their own stock.
        const bool composesRendus = restituerStockCompose(cx, vente.texte(u"numvente"), composes, vente.texte(u"created_at"), mc);
        for (const Ligne& l : lignes) {
            const auto pid = entierColonne(l, u"produit_id");
            // A product whose stock is not managed took none at the validation: none goes back.
            if (!pid || (composesRendus && estPlatOuMenu(produits.at(*pid)))
                || (!estPlatOuMenu(produits.at(*pid)) && !gestionStockEffective(produits.at(*pid), true)))
                continue;
            const double q = lireDecimal(l.texte(u"quantiteVendue"));
            const double coutRendu = l.estNul(u"cmup") ? lireDecimal(l.texte(u"prixUnitaire")) : lireDecimal(l.texte(u"cmup"));
            double stock = 0, nouveau = 0;
            if (estPanier(produits.at(*pid))) {
                // A basket's stock is its `paniers` row, copied to the product.
                std::tie(stock, nouveau) = ajusterStockProduit(cx, produits.at(*pid), false, q, true);
            } else {
                // Read again for each line: the map holds the stock as it was at locking, and an
                // earlier line of the same product, or the components just given back, may have
                // changed it since.
                const Lignes s = cx.executer(QStringLiteral("SELECT quantitestock FROM produits WHERE id = :id FOR UPDATE"),
                                             {{"id", *pid}})
                                     .lignes;
                stock = lireDecimal(s.first().texte(u"quantitestock"));
                nouveau = stock + q;
            }
            // Average weighted by quantity: 10 in stock at 100 plus 5 returned at 130 give (1000 +
            // 650) / 15 = 110. A stock still at or below zero after the return gives 0, which also
            // avoids the division by zero. A negative starting stock can make the result negative,
            // hence the floor below.
            double cmup = nouveau > 0 ? (cmups[*pid] * stock + coutRendu * q) / nouveau : 0;
            if (cmup < 0)
                cmup = 0;
            // Kept for the next line of the same product, which must start from this average and
            // not from the one read at locking.
            cmups[*pid] = cmup;
            cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :q, cmup = :c, updated_at = NOW() WHERE id = :id"),
                        {{"q", nouveau}, {"c", cmup}, {"id", *pid}});
            ContexteMouvementStock m;
            m.codeSociete = codes.codeSociete;
            m.codeMagasin = codes.codeMagasin;
            m.identifiantObjet = vente.texte(u"numvente");
            m.userId = acteur.id;
            // The movement records a whole cost while the product row keeps the decimals: 110.4 is
            // written as 110 here and stays 110.4 there.
            m.cmup = arrondir(cmup, 0);
            m.journeeId = ctx.journeeId;
            m.sessionId = ctx.sessionId.value_or(0);
            enregistrerMouvementStock(cx, QStringLiteral("Annulation vente directe"), *pid, m, stock, nouveau, q);
        }
        // The closing of a session writes this same guard row, so a closing and a cancellation
        // running at once collide instead of missing each other.
        ecrireGardeSessionDeLaVente(cx, session);
        cx.executer(QStringLiteral("UPDATE ventedetails SET statut = 'annuler', dateValidation = NULL, updated_at = NOW() "
                                   "WHERE vente_id = :v AND (statut IS NULL OR statut <> 'annuler')"),
                    {{"v", venteId}});
        cx.executer(QStringLiteral("UPDATE ventes SET statut = 'annuler', dateValidation = NULL, updated_at = NOW() WHERE id = :id"),
                    {{"id", venteId}});
        noterVentesModifiees(cx, {venteId});
        // Lots and points go back too, as a history cancellation gives them back.
        dansPointSauvegarde(cx, "fefo_lots", [&] { restituerLotsPeremption(cx, venteId); });
        dansPointSauvegarde(cx, "fidelite_points", [&] { reprendrePointsFidelite(cx, venteId); });
        // A sale without a number is named by its id in the entries and in the message.
        const QString n = vente.texte(u"numvente").isEmpty() ? QString::number(venteId) : vente.texte(u"numvente");
        // The books follow the cancellation in its transaction: refused, it cancels nothing.
        contrePasserEcritures(cx, QStringLiteral("Annulation vente directe ") + n, venteId, QStringLiteral("Vente"), acteur, true);
        return n;
    });
    return QStringLiteral("Vente %1 annulée : stock remis et écritures contre-passées.").arg(numero);
}
