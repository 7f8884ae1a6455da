/*
 * Lists past sales with their lines and cancels a sale. The list narrows its search through index
 * ranges before counting and paging. A cancellation runs in a single transaction: it locks the
 * sale, refunds it, locks the products, gives back stock line by line, marks the sale cancelled,
 * then takes back loyalty points and reverses the accounting entries. The flags stock_restitue on
 * lines and stock_traite on complements record what has been given back, so that nothing is
 * returned twice.
 */
#include "sales/services/service_historique_ventes.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_validation_vente.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/session/verrou_session.h"
#include "sales/services/restitutions_vente.h"
#include "sales/services/plages_recherche_ventes.h"
#include "stock/services/lots_peremption.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/totaux_jours_ventes.h"
#include "till/services/stock_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

const QString jointures = QStringLiteral(" FROM ventes v LEFT JOIN clients c ON c.id = v.client_id "
                                         "LEFT JOIN users u ON u.id = v.user_id WHERE ");

// Composed products are tested on trimmed text, with the same two words as the SQL conditions in
// this file. A new composed type would have to be added in all of these places.
bool estCompose(const Ligne& produit)
{
    const QString t = produit.texte(u"type_produit").trimmed();
    return t == QLatin1String("Plat") || t == QLatin1String("Menu");
}

// Every product the cancellation may restock, locked in ascending id order
// before any stock changes, as the validations lock them.
void verrouillerProduitsVente(ConnexionTransaction& cx, qint64 venteId)
{
    // Gathers four sources: the products sold, the components of a dish or menu, the components of
    // dishes found inside a menu, and the products tied to complements whose stock was taken. A
    // menu holding a dish made with rice thus locks menu, dish and rice. UNION removes duplicates,
    // so a product reached by two paths appears once.
    const Lignes ids = cx.executer(
        QStringLiteral("SELECT d.produit_id AS id FROM ventedetails d WHERE d.vente_id = :v AND d.produit_id IS NOT NULL "
                       "UNION SELECT co.enfant_id FROM ventedetails d JOIN produits p ON p.id = d.produit_id "
                       "JOIN compositions co ON co.parent_id = p.id WHERE d.vente_id = :v AND TRIM(p.type_produit) IN ('Plat', 'Menu') "
                       "UNION SELECT co2.enfant_id FROM ventedetails d JOIN produits p ON p.id = d.produit_id "
                       "JOIN compositions co ON co.parent_id = p.id JOIN produits e ON e.id = co.enfant_id "
                       "AND TRIM(e.type_produit) IN ('Plat', 'Menu') JOIN compositions co2 ON co2.parent_id = e.id "
                       "WHERE d.vente_id = :v AND TRIM(p.type_produit) IN ('Plat', 'Menu') "
                       "UNION SELECT cp.produit_lie_id FROM ventedetails d JOIN vente_detail_complements vc ON vc.vente_detail_id = d.id "
                       "JOIN complements cp ON cp.id = vc.complement_id WHERE d.vente_id = :v AND vc.stock_traite = 1 "
                       "AND cp.gere_stock = 1 AND cp.produit_lie_id IS NOT NULL"),
        {{"v", venteId}})
                           .lignes;
    QList<qint64> liste;
    for (const Ligne& l : ids)
        liste << lireEntier(l.texte(u"id"));
    // A fixed order prevents deadlocks: if two cancellations both need products 4 and 9, both ask
    // for 4 first, and the second waits there instead of holding 9 while the first wants it.
    std::sort(liste.begin(), liste.end());
    // One statement per row keeps that order; a single query over all the ids would leave the
    // locking order to the database.
    for (qint64 id : liste)
        cx.executer(QStringLiteral("SELECT id FROM produits WHERE id = :id FOR UPDATE"), {{"id", id}});
}

// Gives back what one sale line took, with one method per case: a simple product, a composed one,
// and the line's complements. It holds references to the transaction and to the movement context,
// so it must not outlive the loop turn that creates it.
struct Restitution {
    ConnexionTransaction& cx;
    const ContexteMouvementStock& contexte;
    // The store's stock switch, weighed together with the product's own settings by
    // gestionStockEffective.
    bool gestion;
    bool forcer; // a direct sale took its stock whatever the switches

    // Returns a simple product to stock and records the movement with the quantities before and
    // after.
    void produit(const Ligne& ligne, const Ligne& p) const
    {
        if (!forcer && !gestionStockEffective(p, gestion))
            return;
        const double coef = lireDecimal(ligne.texte(u"coefficient_conversion_applique"));
        // Stock is kept in base units: 2 packs sold with a coefficient of 12 give back 24. A
        // coefficient of 0 is read as 1, otherwise the line would return nothing.
        const double q = lireDecimal(ligne.texte(u"quantiteVendue")) * (coef == 0 ? 1 : coef);
        const auto [avant, apres] = ajusterStockProduit(cx, p, false, q, true);
        enregistrerMouvementStock(cx, QStringLiteral("Annulation Vente"), lireEntier(p.texte(u"id")), contexte, avant, apres, q);
    }

    // What the dish or menu took is given back once for the sale, by restituerStockCompose.
    void compose(const Ligne& ligne, const Ligne& plat) const
    {
        // The same figure is passed as stock before and after: the movement leaves a trace of the
        // cancelled dish without changing its quantity.
        const double stock = lireDecimal(plat.texte(u"quantitestock"));
        const bool menu = plat.texte(u"type_produit").trimmed() == QLatin1String("Menu");
        enregistrerMouvementStock(cx, menu ? QStringLiteral("Annulation Vente - Menu") : QStringLiteral("Annulation Vente - Plat"),
                                  lireEntier(plat.texte(u"id")), contexte, stock, stock, lireDecimal(ligne.texte(u"quantiteVendue")));
    }

    // Handles only complements whose stock was really taken, and clears stock_traite on each, so a
    // second pass finds nothing left to return.
    void complements(qint64 ligneId) const
    {
        const Lignes lignes = cx.executer(QStringLiteral("SELECT * FROM vente_detail_complements WHERE vente_detail_id = :d "
                                                         "AND stock_traite = 1"),
                                          {{"d", ligneId}})
                                  .lignes;
        for (const Ligne& r : lignes) {
            if (!r.estNul(u"complement_id")) {
                const Lignes c = cx.executer(QStringLiteral("SELECT gere_stock, produit_lie_id, quantite_consommee_stock "
                                                            "FROM complements WHERE id = :i"),
                                             {{"i", r.texte(u"complement_id")}})
                                     .lignes;
                // Stock comes back only if the complement still manages stock and still names a
                // linked product; both are read from its present settings, not from those at the
                // time of the sale.
                if (!c.isEmpty() && c.first().texte(u"gere_stock") == QLatin1String("1") && !c.first().estNul(u"produit_lie_id")) {
                    const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :i FOR UPDATE"),
                                                 {{"i", c.first().texte(u"produit_lie_id")}})
                                         .lignes;
                    if (!p.isEmpty() && (forcer || gestionStockEffective(p.first(), lireGestionStockMagasin(cx)))) {
                        // Consumption per complement times the number sold: 0.2 used by each of 3
                        // gives back 0.6.
                        const double q = lireDecimal(c.first().texte(u"quantite_consommee_stock")) * lireDecimal(r.texte(u"quantite"));
                        const auto [avant, apres] = ajusterStockProduit(cx, p.first(), false, q);
                        enregistrerMouvementStock(cx, QStringLiteral("Annulation Vente - Complement"),
                                                  lireEntier(p.first().texte(u"id")), contexte, avant, apres, q);
                    }
                }
            }
            // Outside the tests above, so the flag is also cleared when the complement has no
            // linked product or its stock is not managed.
            cx.executer(QStringLiteral("UPDATE vente_detail_complements SET stock_traite = 0, updated_at = NOW() WHERE id = :i"),
                        {{"i", r.texte(u"id")}});
        }
    }
};

} // namespace

// Gives one page of 20 sales, newest first, with the total over all pages. The search works in two
// layers: source may narrow the rows to candidates, and conditions then decides on each of them,
// so the ranges affect speed but must never leave out a sale that matches.
PageVentes ServiceHistoriqueVentes::listerVentes(bool inclureAnnulees, int page, const QString& recherche)
{
    exigerDroit(QStringLiteral("reports.ventes|annuler.vente"));
    // Both variants are fixed texts, so they can be placed directly in the SQL; the user's text
    // goes through the :q parameter.
    const QString statuts = inclureAnnulees ? QStringLiteral("v.statut IN ('valide', 'vente annulée')") : QStringLiteral("v.statut = 'valide'");
    QString conditions = QStringLiteral("v.deleted_at IS NULL AND ") + statuts;
    QVariantMap p;
    QString source = QStringLiteral("ventes v");
    const QString t = recherche.trimmed();
    if (!t.isEmpty()) {
        // A date's or a number's text holds no Latin letter: with one, only the ticket can match.
        static const QRegularExpression lettre(QStringLiteral("[A-Za-z]"));
        // The parentheses keep the OR inside the status and deletion conditions; without them a
        // matching date would bring back deleted sales. On id, LIKE compares the number as text.
        conditions += t.contains(lettre) ? QStringLiteral(" AND v.numTicket LIKE :q")
                                         : QStringLiteral(" AND (v.numTicket LIKE :q OR v.dateValidation LIKE :q OR v.id LIKE :q)");
        p.insert(QStringLiteral("q"), motifContient(t));
        // The rows that can match, read from index ranges; the condition above still decides each one.
        const Lignes b = base_.requete(QStringLiteral(
            "SELECT (SELECT MAX(id) FROM ventes) AS id, LEAST(COALESCE((SELECT MIN(created_at) FROM ventes), '9999-01-01'), "
            "COALESCE((SELECT MIN(dateValidation) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL), '9999-01-01'), "
            "COALESCE((SELECT MIN(dateValidation) FROM ventes WHERE statut = 'vente annulée' AND deleted_at IS NULL), '9999-01-01')) AS debut, "
            "GREATEST(COALESCE((SELECT MAX(created_at) FROM ventes), '0001-01-01'), "
            "COALESCE((SELECT MAX(dateValidation) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL), '0001-01-01'), "
            "COALESCE((SELECT MAX(dateValidation) FROM ventes WHERE statut = 'vente annulée' AND deleted_at IS NULL), '0001-01-01')) AS fin"));
        // The outer SELECT has no FROM, so it returns one row even when ventes is empty, and
        // first() has something to read.
        const Ligne& bornes = b.first();
        // The year is the first four characters of each bound. With no sale at all the bounds stay
        // at 9999 and 0001; std::max then makes the interval 9999 to 9999 instead of a reversed
        // one.
        const int anneeMin = bornes.texte(u"debut").left(4).toInt(), anneeMax = bornes.texte(u"fin").left(4).toInt();
        // When plagesRecherche gives no ranges, source stays the plain table and the conditions
        // alone filter it. The result is the same, only read from more rows.
        if (const auto plages = plagesRecherche(t, lireEntier(bornes.texte(u"id")), anneeMin, std::max(anneeMin, anneeMax)))
            source = QStringLiteral("(") + plages->sql(statuts, p) + QStringLiteral(") k JOIN ventes v ON v.id = k.id");
    }
    PageVentes r;
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM ") + source + QStringLiteral(" WHERE ") + conditions, p);
    r.total = n.isEmpty() ? 0 : lireEntier(n.first().texte(u"n"));
    // Widened to 64 bits before the multiplication, so a very large page number does not overflow
    // an int.
    const qint64 decalage = qint64(qMax(0, page)) * 20;
    // With 40 matches, pages 0 and 1 hold rows and page 2, at offset 40, stops here. No match at
    // all stops here too.
    if (decalage >= r.total)
        return r; // no row on that page: the index is not walked again
    // Added only now because the count has no :o placeholder. The query below sorts twice: the
    // inner sort picks the 20 ids, and the outer one is needed because a join does not promise to
    // keep the order of its subquery.
    p.insert(QStringLiteral("o"), decalage);
    // The page's ids from ventes_statut_liste_index alone, in its order; then only their rows.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT v.id, v.numTicket, v.numvente, v.dateValidation, v.totalVente, "
                                                       "v.modePaiement, v.statut, c.nom AS client, "
                                                       "TRIM(CONCAT(COALESCE(u.prenom, ''), ' ', COALESCE(u.name, ''))) AS vendeur "
                                                       "FROM (SELECT v.id FROM ") +
                                            source + QStringLiteral(" WHERE ") + conditions +
                                            QStringLiteral(" ORDER BY v.created_at DESC, v.id DESC LIMIT 20 OFFSET :o) k JOIN ventes v ON v.id = k.id "
                                                           "LEFT JOIN clients c ON c.id = v.client_id LEFT JOIN users u ON u.id = v.user_id "
                                                           "ORDER BY v.created_at DESC, v.id DESC"),
                                        p)) {
        VenteHistorique v;
        v.id = lireEntier(l.texte(u"id"));
        v.numTicket = l.valeur(u"numTicket");
        v.numvente = l.valeur(u"numvente");
        v.dateValidation = l.valeur(u"dateValidation");
        v.totalVente = lireDecimal(l.texte(u"totalVente"));
        v.modePaiement = l.valeur(u"modePaiement");
        v.client = l.valeur(u"client");
        v.vendeur = l.texte(u"vendeur");
        v.statut = l.texte(u"statut");
        r.ventes << v;
    }
    return r;
}

// Lines come in the order they were recorded. One without a product is shown as "Remise", and the
// LEFT JOIN keeps it in the list so that the lines still add up to the sale.
QList<LigneVenteHistorique> ServiceHistoriqueVentes::listerLignesVente(qint64 venteId)
{
    exigerDroit(QStringLiteral("reports.ventes|annuler.vente"));
    QList<LigneVenteHistorique> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT COALESCE(p.libelle, 'Remise') AS nom, d.quantiteVendue, d.prixUnitaire, "
                                                       "d.totalGeneral, d.stock_restitue FROM ventedetails d LEFT JOIN produits p "
                                                       "ON p.id = d.produit_id WHERE d.vente_id = :v ORDER BY d.id"),
                                        {{"v", venteId}}))
        r << LigneVenteHistorique{l.texte(u"nom"), lireDecimal(l.texte(u"quantiteVendue")), lireDecimal(l.texte(u"prixUnitaire")),
                                  lireDecimal(l.texte(u"totalGeneral")), l.texte(u"stock_restitue") == QLatin1String("1")};
    return r;
}

// Cancels a whole sale or nothing: each refusal is thrown inside the transaction. The checks on
// status, payments and lines come before the first stock change, and the accounting reversal comes
// last. The order of the locks (session, sale, then products) matters to other code that takes the
// same rows.
ResultatAnnulationVente ServiceHistoriqueVentes::annulerVente(qint64 venteId)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("annuler.vente"));
    const QString numvente = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        // Kept for the whole cancellation: the refund and the session guard further down both use
        // this same session.
        const std::optional<qint64> session = tenirSessionDeLaVente(cx, venteId);
        // Before its status and its entries are read: a posting on another node writes the same row.
        ecrireGardeVente(cx, venteId);
        // The lock makes a second cancellation of the same sale wait. It then reads the status
        // written by the first and is refused, so stock and money are given back once.
        const Lignes ventes = cx.executer(QStringLiteral("SELECT * FROM ventes WHERE id = :id AND deleted_at IS NULL FOR UPDATE"),
                                          {{"id", venteId}})
                                  .lignes;
        if (ventes.isEmpty())
            throw ErreurMetier(QStringLiteral("Vente non trouvée."));
        const Ligne& vente = ventes.first();
        // Any status other than valide is refused with this message, not only a cancelled one.
        if (vente.texte(u"statut") != QLatin1String("valide"))
            throw ErreurMetier(QStringLiteral("Cette vente est déjà annulée."));
        refuserAnnulationVenteReglee(cx, venteId);
        const Lignes lignes =
            cx.executer(QStringLiteral("SELECT * FROM ventedetails WHERE vente_id = :v ORDER BY id"), {{"v", venteId}}).lignes;
        if (lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucun détail trouvé pour cette vente."));
        rembourserDepuisSessionOuverte(cx, acteur, venteId, session);
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        const bool gestion = lireGestionStockMagasin(cx);
        // A direct sale differs in three ways below: its stock returns whatever the switches, its
        // components are looked up by numvente instead of numTicket, and its dishes may have taken
        // their own stock.
        const bool directe = vente.texte(u"typeVente") == QLatin1String("directe");
        // Must come before restituerStockCompose, the first step below that changes quantities;
        // locking later would break the ascending order.
        verrouillerProduitsVente(cx, venteId);
        // Dishes and menus still to be given back. DISTINCT matters because components are
        // returned for the sale as a whole: a dish sold on two lines must be passed once.
        QList<qint64> composes;
        for (const Ligne& c : cx.executer(QStringLiteral("SELECT DISTINCT d.produit_id FROM ventedetails d JOIN produits p ON p.id = "
                                                         "d.produit_id WHERE d.vente_id = :v AND d.stock_restitue = 0 AND "
                                                         "TRIM(p.type_produit) IN ('Plat', 'Menu')"),
                                          {{"v", venteId}})
                                  .lignes)
            composes << lireEntier(c.texte(u"produit_id"));
        // Context for the movements of components, which belong to the sale rather than to one
        // line. It therefore carries no cmup, unlike the context built for each line in the loop.
        ContexteMouvementStock mc;
        mc.codeSociete = codes.codeSociete;
        mc.codeMagasin = codes.codeMagasin;
        mc.identifiantObjet = QString::number(venteId);
        mc.userId = acteur.id;
        mc.journeeId = entierOuNull(vente.texte(u"journee_id"));
        mc.sessionId = entierOuNull(vente.texte(u"session_id"));
        mc.reference = QStringLiteral("Annulation de la vente #%1").arg(vente.texte(u"numvente"));
        // A direct sale recorded before its dishes went through their components took the dish's own stock.
        const bool composesRendus = restituerStockCompose(cx, directe ? vente.texte(u"numvente") : vente.texte(u"numTicket"),
                                                          composes, vente.texte(u"created_at"), mc);
        for (const Ligne& l : lignes) {
            // A line without a product, such as a discount, took no stock and is left unmarked.
            if (l.estNul(u"produit_id"))
                continue;
            const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :id FOR UPDATE"),
                                         {{"id", l.texte(u"produit_id")}})
                                 .lignes;
            // Lines already given back are skipped along with their complements, so a sale partly
            // restored earlier returns only the rest. A product that no longer exists has no stock
            // to receive.
            if (p.isEmpty() || l.texte(u"stock_restitue") == QLatin1String("1"))
                continue;
            const Ligne& produit = p.first();
            ContexteMouvementStock m;
            m.codeSociete = codes.codeSociete;
            m.codeMagasin = codes.codeMagasin;
            m.identifiantObjet = QString::number(venteId);
            m.userId = acteur.id;
            // The line's selling price, rounded to a whole number, is what the movement records as
            // cmup: 1499.6 becomes 1500.
            m.cmup = arrondir(lireDecimal(l.texte(u"prixUnitaire")), 0);
            m.journeeId = entierOuNull(vente.texte(u"journee_id"));
            m.sessionId = entierOuNull(vente.texte(u"session_id"));
            m.reference = QStringLiteral("Annulation du %1 : %2 (Vente #%3)")
                              .arg(produit.texte(u"type_produit").trimmed(), produit.texte(u"libelle"), vente.texte(u"numvente"));
            const Restitution r{cx, m, gestion, directe};
            // A till sale's dish always takes the first branch, since its components came back
            // above. A direct sale's dish takes it only if components were really returned;
            // otherwise its own stock is raised. Using both for one dish would return its stock
            // twice.
            if (estCompose(produit) && (!directe || composesRendus))
                r.compose(l, produit);
            else
                r.produit(l, produit);
            // Runs in both cases, because complements hang on the line and not on the kind of
            // product sold.
            r.complements(lireEntier(l.texte(u"id")));
            // Written in the same transaction as the stock it describes, so the flag and the
            // quantities cannot disagree after a failure.
            cx.executer(QStringLiteral("UPDATE ventedetails SET stock_restitue = 1, updated_at = NOW() WHERE id = :id"),
                        {{"id", l.texte(u"id")}});
        }
        ecrireGardeSessionDeLaVente(cx, session);
        // This status is what the check at the top reads on a later attempt, and what moves the
        // sale out of the list unless cancelled sales are asked for.
        cx.executer(QStringLiteral("UPDATE ventes SET statut = 'vente annulée', dateAnnulation = NOW(), updated_at = NOW() WHERE id = :id"),
                    {{"id", venteId}});
        noterVentesModifiees(cx, {venteId});
        dansPointSauvegardeLotsFefo(cx, [&] { restituerLotsPeremption(cx, venteId); });
        dansPointSauvegarde(cx, "fidelite_points", [&] { reprendrePointsFidelite(cx, venteId); });
        // The books follow the cancellation in its transaction: refused, it cancels nothing.
        contrePasserEcritures(cx, QStringLiteral("Annulation vente ") + vente.texte(u"numvente"), venteId, QStringLiteral("Vente"),
                              acteur, true);
        // The number leaves the transaction as its result, so the success message below is built
        // only once the whole cancellation has gone through.
        return vente.texte(u"numvente");
    });
    ResultatAnnulationVente r;
    r.message = QStringLiteral("Vente %1 annulée, stock restitué.").arg(numvente);
    return r;
}
