// Table operations of the restaurant till: seating, moves, merges, transfer, hold.

#include "restaurant/services/service_caisse_resto.h"

#include "restaurant/services/lectures_caisse_resto.h"
#include "restaurant/services/outils_caisse_resto.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/session/etat_session.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/statut_table.h"

#include <QSet>
#include <QStringList>

using namespace caisse_resto;

namespace {

// Finds the user's current restaurant sale in this session and locks its row for the rest of the
// transaction. The row holds just id and table_id, which is what supprimerVente and the table
// moves read. No current sale gives nullopt, and the caller decides whether that is an error.
std::optional<Ligne> venteCouranteVerrouillee(ConnexionTransaction& cx, const UtilisateurActuel& acteur, qint64 sessionId)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id, table_id FROM ventes WHERE encours_cle = :k AND session_id = :s FOR UPDATE"),
                                 {{"k", ServicePanierCaisse::cleVenteEncours(acteur.id, QStringLiteral("resto"))}, {"s", sessionId}})
                         .lignes;
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

// Reads the first column of the first row, so the query must put its count there. An empty result
// counts as 0. The caller's SQL carries its own locking clause where one is needed.
qint64 compter(ConnexionTransaction& cx, const QString& sql, const QVariantMap& p)
{
    const Lignes l = cx.executer(sql, p).lignes;
    return l.isEmpty() ? 0 : lireEntier(l.first().valeurA(0));
}

// Removes a sale along with its hold on a table. The row passed in must contain both id and
// table_id; a NULL table_id skips the table. Lines are abandoned before the sale itself is
// removed. acteur may be null and is handed on as is to changerStatutTable.
void supprimerVente(ConnexionTransaction& cx, const Ligne& vente, const UtilisateurActuel* acteur)
{
    const qint64 id = lireEntier(vente.texte(u"id"));
    if (const auto t = entierOuNull(vente.valeur(u"table_id")))
        changerStatutTable(cx, *t, QStringLiteral("libre"), acteur);
    ServiceCaisseResto::abandonnerLignes(cx, id);
    ServiceCaisseResto::supprimerVenteOuverte(cx, id);
}

// Moves a sale and its lines to 'attente' together, so the two statuses stay in step. Lines with a
// status other than 'encours' are left alone. With horodater false, the statement does not set
// updated_at.
void tenirEnAttente(ConnexionTransaction& cx, qint64 venteId, bool horodater)
{
    cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET statut = 'attente' WHERE vente_id = :v AND statut = 'encours'"),
                {{"v", venteId}});
    cx.executer(horodater ? QStringLiteral("UPDATE ventes SET statut = 'attente', updated_at = NOW() WHERE id = :v")
                          : QStringLiteral("UPDATE ventes SET statut = 'attente' WHERE id = :v"),
                {{"v", venteId}});
}

// Gives the audit entries of merges and separations the table numbers people see, in the order of
// the rows received.
QVariantList numerosTables(const Lignes& tables)
{
    QVariantList l;
    for (const Ligne& t : tables)
        l << t.texte(u"numero_table");
    return l;
}

} // namespace

// Inserts an empty current sale and returns its id. The table decides its kind: with one, it is
// 'sur_place' with 2 covers; without one, it is 'emporter' with NULL covers. The table's status is
// not touched here, so callers that seat an order set it to 'occupee' themselves. Callers also
// deal with an existing current sale beforehand.
qint64 ServiceCaisseResto::creerCommande(ConnexionTransaction& cx, const UtilisateurActuel& acteur, qint64 sessionId,
                                         std::optional<qint64> tableId, std::optional<qint64> tableSessionId)
{
    const QString numero = numeroVente(cx);
    // The seller's name is copied onto the sale; if the user row is not found, vendeur is stored
    // as NULL.
    const std::optional<Ligne> n = lireReference(cx, QStringLiteral("users"), acteur.id);
    // Filed under the store and company the order's movements and documents carry.
    return creerVenteEncoursSinonRejouer([&] {
        // COALESCE falls back to the default codes when the companies or stores table is empty or
        // its first code is NULL.
        return cx.executer(QStringLiteral("INSERT INTO ventes (user_id, vendeur, session_id, numvente, totalVente, statut, type_caisse, "
                                      "table_id, couverts, typeVente, table_session_id, code_societe, code_magasin, created_at, "
                                      "updated_at) VALUES (:u, :n, :s, :num, 0, 'encours', 'resto', :t, :c, :tv, :ts, COALESCE((SELECT "
                                      "code FROM societes ORDER BY id LIMIT 1), :ds), COALESCE((SELECT codeMagasin FROM magasins ORDER "
                                      "BY id LIMIT 1), :dm), NOW(), NOW())"),
                       {{"u", acteur.id}, {"n", n ? texteOuNul(n->valeur(u"name")) : QVariant()}, {"s", sessionId},
                        {"ds", CodesSocieteMagasin{}.codeSociete}, {"dm", CodesSocieteMagasin{}.codeMagasin},
                        {"num", numero}, {"t", param(tableId)}, {"c", tableId ? QVariant(2) : QVariant()},
                        {"tv", tableId ? QStringLiteral("sur_place") : QStringLiteral("emporter")}, {"ts", param(tableSessionId)}})
            .dernierIdInsere;
    });
}

// The first tables() overload supplies the SQL and its parameters, the second turns the resulting
// rows into TableResto values. A change to the selected columns has to be matched in both.
QList<TableResto> ServiceCaisseResto::listerTables()
{
    exigerDroit(droitCaisse);
    const auto [sql, p] = lectures_resto::tables();
    return lectures_resto::tables(base_.requete(sql, p));
}

// Works like listerTables, except that the query is built for the acting user.
QList<CommandeEnAttenteResto> ServiceCaisseResto::listerCommandesEnAttente()
{
    const UtilisateurActuel acteur = utilisateurActuel();
    const auto [sql, p] = lectures_resto::enAttente(acteur);
    return lectures_resto::enAttente(base_.requete(sql, p));
}

// Throws if the table has a pending or confirmed reservation dated today or later, and returns
// quietly otherwise. The date alone is compared, so a reservation for next week blocks the table
// today. The earliest one is quoted in the message.
void ServiceCaisseResto::verifierReservationTable(ConnexionTransaction& cx, qint64 tableId)
{
    const Lignes r = cx.executer(QStringLiteral("SELECT r.date_reservation, r.heure_reservation, COALESCE(c.nom, r.nom_client) AS qui "
                                                "FROM reservations r LEFT JOIN clients c ON c.id = r.client_id WHERE "
                                                "r.table_restaurant_id = :t AND r.statut IN ('en_attente', 'confirmee') AND "
                                                "r.date_reservation >= CURDATE() ORDER BY r.date_reservation, "
                                                "r.heure_reservation LIMIT 1"),
                                 {{"t", tableId}})
                         .lignes;
    if (r.isEmpty())
        return;
    const Ligne& l = r.first();
    // The linked client's name comes first, then the name typed on the reservation; if both are
    // NULL the message says "un client".
    const QString qui = l.estNul(u"qui") ? QStringLiteral("un client") : l.texte(u"qui");
    // Drops a time part if the date comes back with one, keeping what stands before the first
    // space.
    const QString date = l.texte(u"date_reservation").section(u' ', 0, 0);
    QString heure = l.texte(u"heure_reservation");
    // Cuts the seconds: "19:30:00" becomes "19:30". A text shorter than five characters is shown
    // unchanged.
    if (heure.size() >= 5)
        heure = heure.left(5);
    // The three values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a client name containing "%2" would be taken for a marker.
    throw ErreurMetier(QStringLiteral("Cette table est réservée pour %1 le %2 à %3. Gérez-la depuis le module Réservations.")
                           .arg(qui, date, heure));
}

// Checks a table and then claims it through reserverTable. The row lock comes first, so the status
// read here cannot change before the transaction ends. passerSurPlace sets refuserOccupee to
// reject an occupied table, while changerTable relies on the default.
void ServiceCaisseResto::verifierTableDisponible(ConnexionTransaction& cx, qint64 tableId, const UtilisateurActuel& acteur,
                                                 bool refuserOccupee)
{
    const Lignes t = cx.executer(QStringLiteral("SELECT statut FROM table_restaurants WHERE id = :t AND deleted_at IS NULL FOR UPDATE"),
                                 {{"t", tableId}})
                         .lignes;
    if (t.isEmpty())
        throw ErreurMetier(QStringLiteral("Table introuvable"));
    if (refuserOccupee && t.first().texte(u"statut") == QLatin1String("occupee"))
        throw ErreurMetier(QStringLiteral("Cette table est déjà occupée"));
    verifierReservationTable(cx, tableId);
    reserverTable(cx, tableId, acteur);
}

// Seats the user's order at a table: the current sale is moved there if one exists, otherwise a
// new one is created. Both paths leave the table 'occupee' and return the sale's id. The table is
// checked before the user's sale is looked at, so a refused table leaves the order where it was.
qint64 ServiceCaisseResto::selectionnerTable(qint64 tableId)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, acteur);
        exigerReference(cx, QStringLiteral("table_restaurants"), tableId, QStringLiteral("Table introuvable"));
        reserverTable(cx, tableId, acteur);
        verifierReservationTable(cx, tableId);
        ServicePanierCaisse::verrouillerVenteUtilisateur(cx, acteur.id, QStringLiteral("resto"));
        // Must run before the lookup below, so that the lookup works on what remains after the
        // purge.
        purgerVentesVides(cx, acteur);
        if (const auto v = venteCouranteVerrouillee(cx, acteur, session)) {
            const qint64 id = lireEntier(v->texte(u"id"));
            const auto ancienne = entierOuNull(v->valeur(u"table_id"));
            // The former table is freed only if it differs from the chosen one. Moving from table
            // 4 to table 7 frees 4; choosing 4 again skips this step and merely confirms its
            // status.
            if (ancienne && *ancienne != tableId)
                changerStatutTable(cx, *ancienne, QStringLiteral("libre"), &acteur);
            // Setting typeVente as well turns a takeaway order into a dine-in one when it receives
            // a table.
            cx.executer(QStringLiteral("UPDATE ventes SET table_id = :t, typeVente = 'sur_place', updated_at = NOW() WHERE id = :i"),
                        {{"t", tableId}, {"i", id}});
            changerStatutTable(cx, tableId, QStringLiteral("occupee"), &acteur);
            return id;
        }
        const qint64 id = creerCommande(cx, acteur, session, tableId, std::nullopt);
        changerStatutTable(cx, tableId, QStringLiteral("occupee"), &acteur);
        return id;
    });
}

// Two modes share the lock and the search for the current sale. "changer" moves that sale to
// tableId; "nouvelle_commande" puts it on hold and opens a second order at tableId. Both write an
// audit entry and return the message to display.
QString ServiceCaisseResto::changerTable(qint64 tableId, const QString& mode)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, acteur);
        ServicePanierCaisse::verrouillerVenteUtilisateur(cx, acteur.id, QStringLiteral("resto"));
        const auto v = venteCouranteVerrouillee(cx, acteur, session);
        if (!v)
            throw ErreurMetier(QStringLiteral("Aucune vente en cours"));
        const qint64 venteId = lireEntier(v->texte(u"id"));
        const auto ancienne = entierOuNull(v->valeur(u"table_id"));
        if (mode == QLatin1String("changer")) {
            // Comes before the status changes: if the new table is missing or reserved, the
            // exception leaves before the old one is released.
            verifierTableDisponible(cx, tableId, acteur);
            if (ancienne && *ancienne != tableId)
                changerStatutTable(cx, *ancienne, QStringLiteral("libre"), &acteur);
            changerStatutTable(cx, tableId, QStringLiteral("occupee"), &acteur);
            cx.executer(QStringLiteral("UPDATE ventes SET table_id = :t, typeVente = 'sur_place', updated_at = NOW() WHERE id = :i"),
                        {{"t", tableId}, {"i", venteId}});
            OptionsAudit o;
            o.typeModele = QStringLiteral("ventes");
            o.idModele = venteId;
            // A sale that had no table is recorded with an empty previous table_id, which
            // distinguishes a first seating from a move.
            o.avant = {{"table_id", ancienne ? QVariant(*ancienne) : QVariant()}};
            o.apres = {{"table_id", tableId}};
            journaliserAudit(cx, QStringLiteral("changement_table"), QStringLiteral("resto"), acteur, o);
            return QStringLiteral("Table changée avec succès");
        }
        // An unknown mode is rejected here, before the first write of this branch.
        if (mode != QLatin1String("nouvelle_commande"))
            throw ErreurMetier(QStringLiteral("Option invalide"));
        // The new order is seated too: the chosen table must not hold another waiter's order.
        reserverTable(cx, tableId, acteur);
        // The hold has to come before creerCommande: the user's current sale is looked up by a
        // single key, so the old order must leave 'encours' before the new one enters it.
        tenirEnAttente(cx, venteId, true);
        // Links the new order to a table session. The other callers of creerCommande in this file
        // pass no table session.
        const qint64 ts = ouvrirSessionTable(cx, tableId, acteur);
        const qint64 nouvelle = creerCommande(cx, acteur, session, tableId, ts);
        changerStatutTable(cx, tableId, QStringLiteral("occupee"), &acteur);
        OptionsAudit o;
        o.typeModele = QStringLiteral("ventes");
        o.idModele = nouvelle;
        // Both sale ids end up in the entry, the held one here and the new one as idModele, so the
        // audit trail can connect the two orders.
        o.avant = {{"ancienne_vente_id", venteId}, {"table_id", ancienne ? QVariant(*ancienne) : QVariant()}};
        o.apres = {{"table_id", tableId}};
        journaliserAudit(cx, QStringLiteral("nouvelle_commande_meme_table"), QStringLiteral("resto"), acteur, o);
        return QStringLiteral("Nouvelle commande créée");
    });
}

// Makes the user's order a dine-in one at a table that must not already be occupied. The table is
// checked and claimed first, then the current sale is updated, or a new one is created if the
// purge and lookup leave none.
QString ServiceCaisseResto::passerSurPlace(qint64 tableId)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, acteur);
        verifierTableDisponible(cx, tableId, acteur, true);
        ServicePanierCaisse::verrouillerVenteUtilisateur(cx, acteur.id, QStringLiteral("resto"));
        purgerVentesVides(cx, acteur);
        if (const auto v = venteCouranteVerrouillee(cx, acteur, session))
            cx.executer(QStringLiteral("UPDATE ventes SET table_id = :t, typeVente = 'sur_place', updated_at = NOW() WHERE id = :i"),
                        {{"t", tableId}, {"i", v->texte(u"id")}});
        else
            creerCommande(cx, acteur, session, tableId, std::nullopt);
        changerStatutTable(cx, tableId, QStringLiteral("occupee"), &acteur);
        return QStringLiteral("Mode sur place activé");
    });
}

// Clears the way for a fresh takeaway order. The current sale, if there is one, is either deleted
// or put on hold, depending on whether it has lines.
void ServiceCaisseResto::nouvelleCommandeAEmporter()
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, acteur);
        ServicePanierCaisse::verrouillerVenteUtilisateur(cx, acteur.id, QStringLiteral("resto"));
        purgerVentesVides(cx, acteur);
        if (const auto v = venteCouranteVerrouillee(cx, acteur, session)) {
            const qint64 id = lireEntier(v->texte(u"id"));
            // An empty sale has nothing worth holding, so it is deleted and its table freed. A
            // sale with at least one 'encours' line goes on hold instead, without a new
            // updated_at, and its table's status is not changed here.
            if (compter(cx, QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE vente_id = :v AND statut = 'encours'"),
                        {{"v", id}})
                < 1)
                supprimerVente(cx, *v, &acteur);
            else
                tenirEnAttente(cx, id, false);
        }
        // Reached once the previous sale is no longer current. No table is passed, which makes the
        // new sale 'emporter'.
        creerCommande(cx, acteur, session, std::nullopt, std::nullopt);
    });
}

// Frees a table in one of two ways. If the user's own current sale sits there, the sale is kept
// and merely detached. Otherwise the table is freed only when no current sale and no waiting
// client order is attached to it.
QString ServiceCaisseResto::libererTable(qint64 tableId)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, acteur);
        // Locks the table row before the checks, so that another operation needing the same lock
        // waits until the status has been changed.
        if (cx.executer(QStringLiteral("SELECT id FROM table_restaurants WHERE id = :t AND deleted_at IS NULL FOR UPDATE"),
                        {{"t", tableId}})
                .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Table introuvable"));
        const Lignes propre = cx.executer(QStringLiteral("SELECT id FROM ventes WHERE encours_cle = :k AND table_id = :t AND "
                                                         "session_id = :s FOR UPDATE"),
                                          {{"t", tableId}, {"k", ServicePanierCaisse::cleVenteEncours(acteur.id, QStringLiteral("resto"))}, {"s", session}})
                                  .lignes;
        if (propre.isEmpty()) {
            // LOCK IN SHARE MODE reads the latest committed sales and stops the matching rows from
            // being changed before this transaction ends. A plain read could miss a sale committed
            // after the transaction's snapshot.
            if (compter(cx, QStringLiteral("SELECT COUNT(*) FROM ventes WHERE table_id = :t AND statut = 'encours' AND "
                                           "deleted_at IS NULL LOCK IN SHARE MODE"),
                        {{"t", tableId}})
                > 0)
                throw ErreurMetier(QStringLiteral("Cette table a une vente en cours (autre vendeur) - encaissez-la ou annulez-la "
                                                  "avant de la libérer."));
            // The 0 is the count used when the client order table is absent from the database, so
            // the table can still be freed there.
            const qint64 clients = siTableAbsente<qint64>(0, [&] {
                return compter(cx, QStringLiteral("SELECT COUNT(*) FROM commande_client_tables WHERE table_restaurant_id = :t "
                                                  "AND statut = 'en_attente'"),
                               {{"t", tableId}});
            });
            if (clients > 0)
                throw ErreurMetier(QStringLiteral("Cette table a une commande client (tablette) en attente - validez-la ou "
                                                  "annulez-la avant de la libérer."));
        }
        changerStatutTable(cx, tableId, QStringLiteral("libre"), &acteur);
        // Only the link to the table is cleared: the sale stays current with its lines and its
        // typeVente.
        if (!propre.isEmpty())
            cx.executer(QStringLiteral("UPDATE ventes SET table_id = NULL WHERE id = :i"), {{"i", propre.first().texte(u"id")}});
        return QStringLiteral("Table libérée avec succès");
    });
}

// Attaches one or more free tables to a main table. Each attached table gets the status
// 'fusionnee' and a fusionnee_avec_id pointing to the main one, which is what separerTables later
// searches for. The main table's own row is not modified.
void ServiceCaisseResto::fusionnerTables(qint64 principaleId, const QList<qint64>& ids)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    QList<qint64> autres;
    // Drops the main table and repeated ids: with main table 3 and ids 3, 5, 5, 7, autres becomes
    // 5, 7. Repeats would also upset the count check below, because IN returns a row once however
    // often its id is listed.
    for (const qint64 id : ids)
        if (id != principaleId && !autres.contains(id))
            autres.append(id);
    if (autres.isEmpty())
        throw ErreurMetier(QStringLiteral("Sélectionnez au moins une autre table à fusionner."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        QStringList places;
        QVariantMap p;
        for (const qint64 id : autres) {
            // The map's growing size numbers the placeholders: t0 for the first id, t1 for the
            // second. Only these names are joined into the SQL text, and the ids themselves are
            // bound.
            const QString nom = QStringLiteral("t%1").arg(p.size());
            places << u':' + nom;
            p.insert(nom, id);
        }
        const Lignes tables = cx.executer(QStringLiteral("SELECT id, numero_table, statut FROM table_restaurants WHERE id IN (%1) "
                                                         "AND deleted_at IS NULL ORDER BY id FOR UPDATE")
                                              .arg(places.join(u',')),
                                          p)
                                  .lignes;
        // A deleted or unknown id returns no row, so fewer rows than ids means that at least one
        // table is missing.
        if (tables.size() < autres.size())
            throw ErreurMetier(QStringLiteral("Une des tables sélectionnées est introuvable."));
        // Statuses are checked in a loop of their own, so one unsuitable table stops the merge
        // before another has been altered. A table that is already merged is refused too, since
        // its status is no longer 'libre'.
        for (const Ligne& t : tables)
            if (t.texte(u"statut") != QLatin1String("libre"))
                throw ErreurMetier(QStringLiteral("La table %1 n'est pas libre et ne peut pas être fusionnée.")
                                       .arg(t.texte(u"numero_table")));
        for (const Ligne& t : tables) {
            changerStatutTable(cx, lireEntier(t.texte(u"id")), QStringLiteral("fusionnee"), &acteur);
            cx.executer(QStringLiteral("UPDATE table_restaurants SET fusionnee_avec_id = :p WHERE id = :t"),
                        {{"p", principaleId}, {"t", t.texte(u"id")}});
        }
        OptionsAudit o;
        o.typeModele = QStringLiteral("table_restaurants");
        o.idModele = principaleId;
        o.apres = {{"tables_secondaires", numerosTables(tables)}};
        journaliserAudit(cx, QStringLiteral("fusion_tables"), QStringLiteral("resto"), acteur, o);
    });
}

// Undoes fusionnerTables for a main table. The attached tables are found through
// fusionnee_avec_id, then set to 'libre' and unlinked, so a second call finds none and throws.
void ServiceCaisseResto::separerTables(qint64 principaleId)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes tables = cx.executer(QStringLiteral("SELECT id, numero_table FROM table_restaurants WHERE fusionnee_avec_id = :p "
                                                         "AND deleted_at IS NULL ORDER BY id FOR UPDATE"),
                                          {{"p", principaleId}})
                                  .lignes;
        if (tables.isEmpty())
            throw ErreurMetier(QStringLiteral("Cette table n'a aucune table fusionnée."));
        for (const Ligne& t : tables) {
            changerStatutTable(cx, lireEntier(t.texte(u"id")), QStringLiteral("libre"), &acteur);
            cx.executer(QStringLiteral("UPDATE table_restaurants SET fusionnee_avec_id = NULL WHERE id = :t"), {{"t", t.texte(u"id")}});
        }
        OptionsAudit o;
        o.typeModele = QStringLiteral("table_restaurants");
        o.idModele = principaleId;
        // The table numbers go under avant here, whereas the merge puts them under apres:
        // separation removes the group that the merge created.
        o.avant = {{"tables_secondaires", numerosTables(tables)}};
        journaliserAudit(cx, QStringLiteral("separation_tables"), QStringLiteral("resto"), acteur, o);
    });
}

// Hands the acting user's current order to another waiter, moving the sale and its lines into that
// waiter's open session. The order stays current if the recipient has none, and otherwise arrives
// on hold.
void ServiceCaisseResto::transfererCommande(qint64 venteId, qint64 nouveauProprietaire)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerSession(cx, acteur);
        const Lignes v = cx.executer(QStringLiteral("SELECT user_id, statut FROM ventes WHERE id = :i AND type_caisse = 'resto' AND "
                                                    "deleted_at IS NULL FOR UPDATE"),
                                     {{"i", venteId}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Vente introuvable."));
        if (v.first().texte(u"statut") != QLatin1String("encours"))
            throw ErreurMetier(QStringLiteral("Seule une commande en cours peut être transférée."));
        const qint64 ancien = lireEntier(v.first().texte(u"user_id"));
        // The owner is read from the locked row, so two simultaneous transfers cannot both pass:
        // the second one sees the new owner and is refused.
        if (ancien != acteur.id)
            throw ErreurMetier(QStringLiteral("Action non autorisée"));
        // Confirms that the recipient exists and supplies the name written to vendeur below.
        const Ligne u = exigerReference(cx, QStringLiteral("users"), nouveauProprietaire, QStringLiteral("Utilisateur introuvable."));
        // The order joins the new owner's open session, held when he already has a current order.
        const Lignes s = cx.executer(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = :v AND type_caisse = 'resto' AND "
                                                    "statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' ORDER BY id "
                                                    "LIMIT 1"),
                                     {{"v", QString::number(nouveauProprietaire)}})
                             .lignes;
        // The query asks for a session that is both 'Ouvert' and 'confirmer', so an open session
        // still lacking that confirmation gets this refusal as well.
        if (s.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce serveur n'a pas de session ouverte sur la caisse restaurant."));
        // Locks the recipient, not the acting user, because it is the recipient's current order
        // that the next query looks for.
        ServicePanierCaisse::verrouillerVenteUtilisateur(cx, nouveauProprietaire, QStringLiteral("resto"));
        const bool occupe = compter(cx, QStringLiteral("SELECT COUNT(*) FROM ventes WHERE encours_cle = :k FOR UPDATE"),
                                    {{"k", ServicePanierCaisse::cleVenteEncours(nouveauProprietaire, QStringLiteral("resto"))}})
                            > 0;
        // Done before user_id changes, so the recipient does not end up with two current orders.
        // If he is already serving one, the transferred order becomes 'attente' while it still
        // belongs to the giver.
        if (occupe)
            tenirEnAttente(cx, venteId, true);
        // objet: le serveur qui reçoit la commande, choisi dans le transfert
        cx.executer(QStringLiteral("UPDATE ventes SET user_id = :u, vendeur = :n, session_id = :s, verrouille_par = NULL, "
                                   "verrouille_le = NULL WHERE id = :i"),
                    {{"u", nouveauProprietaire}, {"n", texteOuNul(u.valeur(u"name"))}, {"s", s.first().texte(u"id")},
                     {"i", venteId}});
        // objet: le serveur qui reçoit la commande
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET user_id = :u, session_id = :s WHERE vente_id = :v"),
                    {{"u", nouveauProprietaire}, {"s", s.first().texte(u"id")}, {"v", venteId}});
        OptionsAudit o;
        o.typeModele = QStringLiteral("ventes");
        o.idModele = venteId;
        o.avant = {{"user_id", ancien}};
        o.apres = {{"user_id", nouveauProprietaire}};
        journaliserAudit(cx, QStringLiteral("transfert_serveur"), QStringLiteral("resto"), acteur, o);
    });
}

// Puts one of the user's own current orders on hold, or deletes it if it has no 'encours' line.
// The returned message tells the two outcomes apart.
QString ServiceCaisseResto::mettreEnAttente(qint64 venteId)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerSession(cx, acteur);
        const Lignes v = cx.executer(QStringLiteral("SELECT id, user_id, table_id, statut FROM ventes WHERE id = :i AND "
                                                    "type_caisse = 'resto' AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", venteId}})
                             .lignes;
        // An order already on hold gets the same message as an unknown one, so calling this twice
        // fails the second time.
        if (v.isEmpty() || v.first().texte(u"statut") != QLatin1String("encours"))
            throw ErreurMetier(QStringLiteral("Vente non trouvée"));
        if (lireEntier(v.first().texte(u"user_id")) != acteur.id)
            throw ErreurMetier(QStringLiteral("Action non autorisée"));
        if (compter(cx, QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE vente_id = :v AND statut = 'encours'"),
                    {{"v", venteId}})
            > 0) {
            tenirEnAttente(cx, venteId, true);
            return QStringLiteral("Commande mise en attente");
        }
        // The SELECT above includes table_id because supprimerVente reads it to free the table.
        supprimerVente(cx, v.first(), nullptr);
        return QStringLiteral("Vente supprimée (aucun article)");
    });
}

// Deletes the user's current order whether or not it has lines, unlike mettreEnAttente, which
// deletes only an empty one. Its table, if it has one, is freed by supprimerVente.
void ServiceCaisseResto::supprimerCommande()
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, acteur);
        const auto v = venteCouranteVerrouillee(cx, acteur, session);
        if (!v)
            throw ErreurMetier(QStringLiteral("Aucune vente en cours"));
        supprimerVente(cx, *v, nullptr);
    });
}
