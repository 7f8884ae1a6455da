// The restaurant till's kitchen: sending, statuses and the order's history.

#include "restaurant/services/service_caisse_resto.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "restaurant/services/lectures_caisse_resto.h"
#include "restaurant/services/service_tables.h"
#include "settings/formater_quantite.h"
#include "stock/services/lots_peremption.h"
#include "till/services/complements_caisse.h"
#include "till/services/moteur_promotions.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/stock_caisse.h"
#include "till/services/statut_table.h"
#include "till/journees/services/verrous_nommes.h"
#include "restaurant/services/outils_caisse_resto.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>

using namespace caisse_resto;

// ---- kitchen -------------------------------------------------------------

ResultatEnvoiCuisine ServiceCaisseResto::envoyerEnCuisine()
{
    // The rights check runs before the transaction opens, and the user it returns is reused for
    // the session, the sale key, the lot's user_id and the audit entry.
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    // The result and the ticket are both built inside the callback, so if it runs again they start
    // out empty and no article is listed twice.
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, acteur);
        // The sale is found through a key built from the user's id and "resto", within the current
        // session, so a cashier sends only their own open sale. FOR UPDATE holds the row until the
        // transaction ends, which makes two sends of the same sale take turns.
        const Lignes v = cx.executer(QStringLiteral("SELECT id, table_id, statut_cuisine FROM ventes WHERE encours_cle = :k AND "
                                                    "session_id = :s FOR UPDATE"),
                                     {{"k", ServicePanierCaisse::cleVenteEncours(acteur.id, QStringLiteral("resto"))}, {"s", session}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune vente en cours."));
        const qint64 venteId = lireEntier(v.first().texte(u"id"));
        const auto table = entierOuNull(v.first().valeur(u"table_id"));
        // A null envoye_cuisine_at marks a line the kitchen has not received, so a second call
        // picks up only what was added since the first. The LEFT JOIN keeps a line whose product
        // row is gone, and the order by id becomes the order on the ticket.
        const Lignes lignes = cx.executer(QStringLiteral("SELECT c.id, c.quantiteVendue, p.libelle FROM caisse_resto_temps c "
                                                         "LEFT JOIN produits p ON p.id = c.produit_id WHERE c.vente_id = :v AND "
                                                         "c.statut = 'encours' AND c.envoye_cuisine_at IS NULL ORDER BY c.id "
                                                         "FOR UPDATE"),
                                          {{"v", venteId}})
                                  .lignes;
        // Nothing new to send is not an error: a default result goes back before any write, so no
        // empty lot is created and no lot number is used up.
        if (lignes.isEmpty())
            return ResultatEnvoiCuisine{};
        // Lots are numbered per sale. With no lot yet, COALESCE gives 0 and this one becomes 1;
        // after lots 1 and 2 it becomes 3. The lock on the sale row keeps two sends from reading
        // the same maximum.
        const qint64 lot = lireEntier(cx.executer(QStringLiteral("SELECT COALESCE(MAX(numero_lot), 0) AS m FROM envois_cuisine "
                                                                 "WHERE vente_id = :v"),
                                                  {{"v", venteId}})
                                          .lignes.first()
                                          .texte(u"m"))
                          + 1;
        // The lot has to be inserted before the lines are updated, because each line stores its id
        // in envoi_cuisine_id.
        const qint64 envoi = cx.executer(QStringLiteral("INSERT INTO envois_cuisine (vente_id, numero_lot, table_restaurant_id, "
                                                        "user_id, created_at, updated_at) VALUES (:v, :n, :t, :u, NOW(), NOW())"),
                                         {{"v", venteId}, {"n", lot}, {"t", param(table)}, {"u", acteur.id}})
                                 .dernierIdInsere;
        ResultatEnvoiCuisine r;
        r.numeroLot = lot;
        r.ajout = lot > 1;
        TicketCuisine t;
        for (const Ligne& l : lignes) {
            // This timestamp takes the line out of the next send, and marquerServie also relies on
            // it to know which lines reached the kitchen.
            cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET envoye_cuisine_at = NOW(), envoi_cuisine_id = :e WHERE id = :i"),
                        {{"e", envoi}, {"i", l.texte(u"id")}});
            const QString libelle = l.texte(u"libelle").isEmpty() ? QStringLiteral("Produit") : l.texte(u"libelle");
            r.articles.append({libelle, lireDecimal(l.texte(u"quantiteVendue"))});
            t.lignes.append({libelle, static_cast<qint64>(lireDecimal(l.texte(u"quantiteVendue")))});
        }
        // Only a sale with no kitchen status yet enters preparation here; a later lot leaves the
        // existing status as it is.
        if (v.first().estNul(u"statut_cuisine"))
            ecrireStatutCuisine(cx, venteId, QStringLiteral("en_preparation"));
        // A sale without a table skips this step, here and in the other status methods.
        if (table)
            changerStatutTable(cx, *table, QStringLiteral("en_preparation"), nullptr, QStringList{QStringLiteral("occupee")});
        // The audit entry is written through the same transaction as the lot. Its type "ventes" is
        // one of the two spellings historiqueCommande looks for.
        OptionsAudit o;
        o.typeModele = QStringLiteral("ventes");
        o.idModele = venteId;
        o.apres = {{"numero_lot", lot}, {"nb_lignes", lignes.size()}};
        journaliserAudit(cx, QStringLiteral("envoi_cuisine"), QStringLiteral("resto"), acteur, o);
        // The ticket needs the sale number and the table's names, which the first query did not
        // read. The LEFT JOIN still returns the sale when it has no table, so first() has a row to
        // take.
        const Ligne e = cx.executer(QStringLiteral("SELECT v.id, v.numvente, t.numero_table, t.nom FROM ventes v LEFT JOIN "
                                                   "table_restaurants t ON t.id = v.table_id WHERE v.id = :v"),
                                    {{"v", venteId}})
                            .lignes.first();
        // A sale that has no number yet is identified on the ticket by its id.
        t.numero = e.texte(u"numvente").isEmpty() ? e.texte(u"id") : e.texte(u"numvente");
        t.heure = heureCourante();
        // The ticket carries a lot number only from the second lot on; the first one leaves the
        // field at its default.
        if (lot > 1)
            t.numeroLot = lot;
        t.numeroTable = e.valeur(u"numero_table");
        t.nomTable = e.valeur(u"nom");
        r.ticket = t;
        return r;
    });
}

void ServiceCaisseResto::marquerPrete(qint64 venteId)
{
    exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne v = verrouillerVenteResto(cx, venteId);
        // Any other status, including none at all, is refused before anything is written.
        if (v.texte(u"statut_cuisine") != QLatin1String("en_preparation"))
            throw ErreurMetier(QStringLiteral("Cette commande n'est pas en préparation."));
        ecrireStatutCuisine(cx, venteId, QStringLiteral("prete"));
        if (const auto t = entierOuNull(v.valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("prete"), nullptr, QStringList{QStringLiteral("en_preparation")});
    });
}

void ServiceCaisseResto::marquerServie(qint64 venteId)
{
    exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne v = verrouillerVenteResto(cx, venteId);
        const QString s = v.texte(u"statut_cuisine");
        // Both statuses are accepted, so an order can be served without having been marked ready
        // first.
        if (s != QLatin1String("en_preparation") && s != QLatin1String("prete"))
            throw ErreurMetier(QStringLiteral("Cette commande n'est pas prête à être marquée servie."));
        // Lines added but not yet sent stay unserved, and lines already served keep their original
        // time.
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET servie_at = NOW() WHERE vente_id = :v AND statut = 'encours' "
                                   "AND envoye_cuisine_at IS NOT NULL AND servie_at IS NULL"),
                    {{"v", venteId}});
        ecrireStatutCuisine(cx, venteId, QStringLiteral("servie"));
        if (const auto t = entierOuNull(v.valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("servie"), nullptr,
                               QStringList{QStringLiteral("en_preparation"), QStringLiteral("prete"),
                                           QStringLiteral("partiellement_servie")});
    });
}

void ServiceCaisseResto::marquerAEncaisser(qint64 venteId)
{
    exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne v = verrouillerVenteResto(cx, venteId);
        // The sale's own kitchen status stays "servie"; only the table moves on, so for a sale
        // without a table this method does nothing beyond the check.
        if (v.texte(u"statut_cuisine") != QLatin1String("servie"))
            throw ErreurMetier(QStringLiteral("Cette commande n'est pas encore servie."));
        if (const auto t = entierOuNull(v.valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("a_encaisser"), nullptr, QStringList{QStringLiteral("servie")});
    });
}

// Three sources are read one after the other into a single list, each entry with a provisional
// rank of 0, then sorted and numbered at the end.
QList<EvenementCommande> ServiceCaisseResto::historiqueCommande(qint64 venteId)
{
    exigerDroit(droitCaisse);
    QList<EvenementCommande> liste;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT e.numero_lot, e.created_at, u.name FROM envois_cuisine e LEFT "
                                                       "JOIN users u ON u.id = e.user_id WHERE e.vente_id = :v"),
                                        {{"v", venteId}}))
        liste.append({l.texte(u"created_at"), QStringLiteral("Envoi en cuisine (lot n°%1)").arg(l.texte(u"numero_lot")),
                      l.valeur(u"name"), 0});
    // A first status change has no former value and shows a dash on the left of the arrow.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT h.ancien_statut, h.nouveau_statut, h.created_at, u.name FROM "
                                                       "historique_statuts h LEFT JOIN users u ON u.id = h.user_id WHERE "
                                                       "h.statutable_type = :t AND h.statutable_id = :v"),
                                        {{"t", typeVenteModele}, {"v", venteId}}))
        liste.append({l.texte(u"created_at"),
                      QStringLiteral("Statut cuisine : %1 → %2")
                          .arg(l.estNul(u"ancien_statut") ? QStringLiteral("—") : l.texte(u"ancien_statut"),
                               l.texte(u"nouveau_statut")),
                      l.valeur(u"name"), 0});
    // An audit entry belongs to the order in one of three ways: it targets the sale, it targets
    // one of its lines, or its before or after data holds this vente_id. Sales and lines are each
    // searched under two type names, the table name and a model name.
    for (const Ligne& l : base_.requete(
             QStringLiteral("SELECT a.action, a.motif, a.created_at, u.name FROM audit_logs a LEFT JOIN users u ON u.id = "
                            "a.user_id WHERE a.module = 'resto' AND (((a.auditable_type = 'ventes' OR a.auditable_type = :tv) "
                            "AND a.auditable_id = :v) OR ((a.auditable_type = 'caisse_resto_temps' OR a.auditable_type = :tl) "
                            "AND a.auditable_id IN (SELECT id FROM caisse_resto_temps WHERE vente_id = :v)) OR "
                            "JSON_EXTRACT(a.donnees_avant, '$.vente_id') = :v OR JSON_EXTRACT(a.donnees_apres, '$.vente_id') = :v)"),
             {{"tv", typeVenteModele}, {"tl", QStringLiteral("App\\Models\\CaisseRestoTemps")}, {"v", venteId}})) {
        // The action code is turned into a readable label: "envoi_cuisine" becomes "Envoi
        // cuisine". The empty check protects the access to the first character.
        QString libelle = l.texte(u"action").replace(u'_', u' ');
        if (!libelle.isEmpty())
            libelle[0] = libelle[0].toUpper();
        if (!l.texte(u"motif").isEmpty())
            libelle += QStringLiteral(" — ") + l.texte(u"motif");
        liste.append({l.texte(u"created_at"), libelle, l.valeur(u"name"), 0});
    }
    // The stable sort keeps entries with the same date in the order they were added: sends, then
    // status changes, then audit entries. A send and a status change in the same second therefore
    // stay in that order.
    std::stable_sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    // Ranks start at 1 and can only be given once the sort has fixed the final order.
    for (int i = 0; i < liste.size(); ++i)
        liste[i].rang = i + 1;
    return liste;
}
