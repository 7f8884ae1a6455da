// The restaurant till's sessions, current order, held orders and waiter, with the helpers of every transaction.

#include "restaurant/services/service_caisse_resto.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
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

// Taken from the workstation's clock, not the database's, on 24 hours with leading zeros, as in
// "09:05".
QString heureCourante()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

// ---- helpers -------------------------------------------------------------

qint64 ServiceCaisseResto::exigerSession(ConnexionTransaction& cx, const UtilisateurActuel& acteur)
{
    // Only a session that is both open and confirmed counts. Should several match, the lowest id
    // wins, so repeated calls agree on the same one.
    const Lignes s = cx.executer(QStringLiteral("SELECT id, statut_verrouillage FROM sessionventes WHERE vendeur = :v AND "
                                                "type_caisse = 'resto' AND statut = 'Ouvert' AND statutMontantTrouveCaisse = "
                                                "'confirmer' ORDER BY id LIMIT 1"),
                                 {{"v", QString::number(acteur.id)}})
                         .lignes;
    if (s.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune session ouverte"));
    if (s.first().texte(u"statut_verrouillage") == QLatin1String("verrouille"))
        throw ErreurMetier(QStringLiteral("Session verrouillée"));
    // The lock can also sit on the user himself, apart from his session; either one refuses with
    // the same message.
    const Lignes u = cx.executer(QStringLiteral("SELECT verrouillage_actif FROM users WHERE id = :u"), {{"u", acteur.id}}).lignes;
    if (!u.isEmpty() && u.first().texte(u"verrouillage_actif") == QLatin1String("1"))
        throw ErreurMetier(QStringLiteral("Session verrouillée"));
    return lireEntier(s.first().texte(u"id"));
}

// Takes or renews the user's hold on an order. It is refused while a colleague's hold is still
// fresh, otherwise the holder and time are overwritten. `lu` spares a read when the caller already
// has the row, which must then carry verrouille_par, verrouille_le, name and age.
void ServiceCaisseResto::verrouillerVente(ConnexionTransaction& cx, qint64 venteId, const UtilisateurActuel& acteur, const Ligne* lu)
{
    // The age is computed by the database from its own clock, so workstations whose clocks differ
    // judge a hold alike.
    const Lignes l = lu ? Lignes{*lu}
                        : cx.executer(QStringLiteral("SELECT v.verrouille_par, v.verrouille_le, u.name, "
                                                     "TIMESTAMPDIFF(SECOND, v.verrouille_le, NOW()) AS age FROM ventes v "
                                                     "LEFT JOIN users u ON u.id = v.verrouille_par WHERE v.id = :v"),
                                      {{"v", venteId}})
                              .lignes;
    // An unknown order is passed over in silence; it is for the caller to have checked that it
    // exists.
    if (l.isEmpty())
        return;
    refuserSiVerrouilleeParAutre(cx, l.first(), acteur);
    cx.executer(QStringLiteral("UPDATE ventes SET verrouille_par = :u, verrouille_le = NOW() WHERE id = :v"),
                {{"u", acteur.id}, {"v", venteId}});
}

// Throws only when the order is held by someone else and the hold has not expired. `v` is a row
// with the columns that verrouillerVente reads.
void ServiceCaisseResto::refuserSiVerrouilleeParAutre(ConnexionTransaction& cx, const Ligne& v, const UtilisateurActuel& acteur)
{
    const auto par = entierOuNull(v.valeur(u"verrouille_par"));
    // A free order, one's own, or a hold without a time never blocks.
    if (!par || *par == acteur.id || v.estNul(u"verrouille_le"))
        return;
    const Lignes c = cx.executer(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = "
                                                "'resto_verrouillage_commande_minutes' LIMIT 1"))
                         .lignes;
    const auto lu = c.isEmpty() ? std::nullopt : entierOuNull(c.first().valeur(u"valeur"));
    // Two minutes when the setting gives no number. A hold aged 119 seconds then still blocks, and
    // at 120 it can be taken over.
    const qint64 delai = lu.value_or(2);
    if (lireEntier(v.texte(u"age")) < delai * 60) {
        const QString nom = v.estNul(u"name") ? QStringLiteral("un collègue") : v.texte(u"name");
        throw ErreurMetier(QStringLiteral("Commande verrouillée par %1, réessayez dans quelques instants.").arg(nom));
    }
}

// Returns the id of the table's open session, creating one with a numbered code if there is none.
// It has to run in the transaction that uses the session, because the counter's lock lasts until
// commit.
qint64 ServiceCaisseResto::ouvrirSessionTable(ConnexionTransaction& cx, qint64 tableId, const UtilisateurActuel& acteur)
{
    if (const auto id = premierId(cx, QStringLiteral("SELECT id FROM table_sessions WHERE table_restaurant_id = :t AND "
                                                     "statut = 'ouverte' ORDER BY id DESC LIMIT 1"),
                                  {{"t", tableId}}))
        return *id;
    // The left join from a one-row table gives a row even when the table is not found, so first()
    // below has something to read. The day comes from the database's clock.
    const Lignes t = cx.executer(QStringLiteral("SELECT numero_table, DATE_FORMAT(CURDATE(), '%Y%m%d') AS jour FROM "
                                                "(SELECT 1) x LEFT JOIN table_restaurants ON id = :t"),
                                 {{"t", tableId}})
                         .lignes;
    const QString numero = t.first().texte(u"numero_table");
    const QString jour = t.first().texte(u"jour");
    // The day's counter is locked until commit, so two workstations never build the same code.
    const QString lecture = QStringLiteral("SELECT valeur FROM compteurs_documents WHERE table_numerotee = 'table_sessions' "
                                           "AND cle = :c FOR UPDATE");
    Lignes compteur = cx.executer(lecture, {{"c", jour}}).lignes;
    // The day's first session creates the counter, starting from the sessions already made today.
    // If another workstation inserts it first, INSERT IGNORE keeps that row, and the second read
    // locks it and takes its value.
    if (compteur.isEmpty()) {
        cx.executer(QStringLiteral("INSERT IGNORE INTO compteurs_documents (table_numerotee, cle, valeur, created_at, "
                                   "updated_at) SELECT 'table_sessions', :c, COUNT(*), NOW(), NOW() FROM table_sessions "
                                   "WHERE DATE(created_at) = CURDATE()"),
                    {{"c", jour}});
        compteur = cx.executer(lecture, {{"c", jour}}).lignes;
    }
    const qint64 n = lireEntier(compteur.first().texte(u"valeur")) + 1;
    cx.executer(QStringLiteral("UPDATE compteurs_documents SET valeur = :v, updated_at = NOW() WHERE table_numerotee = "
                               "'table_sessions' AND cle = :c"),
                {{"v", n}, {"c", jour}});
    // With 4 sessions counted so far, the next one on table 12 gets "T12-", the day, then
    // "-00005". Padding only fills: a number longer than five digits is kept whole.
    const QString code = QStringLiteral("T%1-%2-%3").arg(numero, jour, QString::number(n).rightJustified(5, u'0'));
    return cx.executer(QStringLiteral("INSERT INTO table_sessions (code, table_restaurant_id, statut, ouverte_le, ouverte_par, "
                                      "created_at, updated_at) VALUES (:c, :t, 'ouverte', NOW(), :u, NOW(), NOW())"),
                       {{"c", code}, {"t", tableId}, {"u", acteur.id}})
        .dernierIdInsere;
}

// Uses the general till's numbering with the prefix "VR".
QString ServiceCaisseResto::numeroVente(ConnexionTransaction& cx)
{
    return ServicePanierCaisse::numeroVente(cx, QStringLiteral("VR"));
}

// Removes the user's current order if it is at least ten seconds old and has no open line. A
// younger one is left alone even when empty, so callers can still find an empty current order
// afterwards.
void ServiceCaisseResto::purgerVentesVides(ConnexionTransaction& cx, const UtilisateurActuel& acteur)
{
    const Lignes vides = cx.executer(QStringLiteral("SELECT v.id, v.table_id FROM ventes v WHERE v.encours_cle = :k "
                                                    "AND v.created_at <= DATE_SUB(NOW(), INTERVAL 10 SECOND) AND NOT EXISTS "
                                                    "(SELECT 1 FROM caisse_resto_temps c WHERE c.vente_id = v.id AND "
                                                    "c.statut = 'encours') FOR UPDATE"),
                                     {{"k", ServicePanierCaisse::cleVenteEncours(acteur.id, QStringLiteral("resto"))}})
                             .lignes;
    for (const Ligne& v : vides)
        supprimerVenteVide(cx, v);
}

// `v` needs only id and table_id. The lines are dealt with before the sale, because whatever still
// names the sale decides how it is deleted.
void ServiceCaisseResto::supprimerVenteVide(ConnexionTransaction& cx, const Ligne& v)
{
    const qint64 id = lireEntier(v.texte(u"id"));
    if (const auto t = entierOuNull(v.valeur(u"table_id")))
        changerStatutTable(cx, *t, QStringLiteral("libre"));
    abandonnerLignes(cx, id);
    supprimerVenteOuverte(cx, id);
}

// Deletes the sale for good if nothing else names it, and otherwise only marks it deleted, so that
// the rows naming it keep their sale. Lines must have been abandoned first.
void ServiceCaisseResto::supprimerVenteOuverte(ConnexionTransaction& cx, qint64 venteId)
{
    // A type local to this function: the catch below takes only this signal, and real errors such
    // as a missing sale go on to the caller.
    struct Nommee {};
    const QString introuvable = QStringLiteral("Vente non trouvée");
    try {
        supprimerReference(
            cx, QStringLiteral("ventes"), venteId, introuvable,
            [](const Ligne&, const Dependances& n) {
                if (n.restants() > 0)
                    throw Nommee{};
            },
            Suppression::Definitive, {QStringLiteral("promotion_applications.vente_id")});
    } catch (const Nommee&) {
        // Its cancelled kitchen lines or its kitchen tickets name it.
        supprimerReference(cx, QStringLiteral("ventes"), venteId, introuvable, [](const Ligne&, const Dependances&) {}, Suppression::Douce);
    }
}

// Empties an order in two ways: lines already sent to the kitchen are kept as cancelled, with a
// reason, and the rest are deleted. The update comes first because it takes the sent lines out of
// 'encours', the status by which the second step picks its lines.
void ServiceCaisseResto::abandonnerLignes(ConnexionTransaction& cx, qint64 venteId)
{
    // A cancelled line has to name a reason; the lowest id with the code "autre" is used.
    const auto motif = premierId(cx, QStringLiteral("SELECT id FROM motifs_annulation WHERE code = 'autre' ORDER BY id LIMIT 1"));
    if (motif)
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET statut = 'annulee', annulee_le = NOW(), motif_annulation_id = :m, "
                                   "annulation_detail = 'Abandon du panier', updated_at = NOW() WHERE vente_id = :v AND "
                                   "statut = 'encours' AND envoye_cuisine_at IS NOT NULL"),
                    {{"m", *motif}, {"v", venteId}});
    // The others, each through the guarded deletion (their complements go by their key).
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT id FROM caisse_resto_temps WHERE vente_id = :v AND statut = 'encours' "
                                                     "ORDER BY id FOR UPDATE"),
                                      {{"v", venteId}})
                              .lignes)
        supprimerReference(cx, QStringLiteral("caisse_resto_temps"), lireEntier(l.valeur(u"id")), QStringLiteral("Article introuvable."),
                           [](const Ligne&, const Dependances&) {});
}

// Only open lines count: with 1500 and 500 open and 700 cancelled, the total is 2000. An order
// without open lines gets 0. To be called after a change to lines, since the total is stored, not
// derived on reading.
void ServiceCaisseResto::recalculerTotal(ConnexionTransaction& cx, qint64 venteId)
{
    cx.executer(QStringLiteral("UPDATE ventes SET totalVente = (SELECT COALESCE(SUM(totalGeneral), 0) FROM caisse_resto_temps "
                               "WHERE vente_id = :v AND statut = 'encours'), updated_at = NOW() WHERE id = :v"),
                {{"v", venteId}});
}

// The promotion engine is told which table holds the lines, here the restaurant till's and not the
// general one's.
void ServiceCaisseResto::appliquerPromotions(ConnexionTransaction& cx, qint64 venteId, const UtilisateurActuel& acteur)
{
    MoteurPromotions(cx, acteur, QStringLiteral("caisse_resto_temps")).appliquer(venteId);
}

// Uses the price frozen on each complement, so a later change in the product's price does not
// alter the line. Two at 100 and one at 300 give 500; a line without complements gives 0.
double ServiceCaisseResto::sommeComplements(ConnexionTransaction& cx, qint64 ligneId)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT COALESCE(SUM(prix_fige * quantite), 0) AS m FROM "
                                                "caisse_resto_temp_complements WHERE caisse_resto_temps_id = :i"),
                                 {{"i", ligneId}})
                         .lignes;
    return l.isEmpty() ? 0 : lireDecimal(l.first().texte(u"m"));
}

// Stores how the line's price was found. Without a resolution the same details are cleared, so a
// line repriced by other means keeps no trace of the rule that priced it before.
void ServiceCaisseResto::enregistrerResolution(ConnexionTransaction& cx, qint64 ligneId, const std::optional<ResolutionPrix>& r)
{
    if (r) {
        ServicePanierCaisse::enregistrerResolutionLigne(cx, ligneId, *r, QStringLiteral("caisse_resto_temps"));
        return;
    }
    cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET unite_vente_id = NULL, regle_prix_appliquee_id = NULL, "
                               "surcharge_contexte_appliquee_id = NULL, coefficient_conversion_applique = NULL, "
                               "contexte_vente_id = NULL, categorie_tarifaire_client_id = NULL, hash_resolution = NULL, "
                               "updated_at = NOW() WHERE id = :i"),
                {{"i", ligneId}});
}

// None when the table has no context with that code; the caller must cope with a missing id.
std::optional<qint64> ServiceCaisseResto::contexteVente(ConnexionTransaction& cx, bool surPlace)
{
    return premierId(cx, QStringLiteral("SELECT id FROM contextes_vente WHERE code = :c ORDER BY id LIMIT 1"),
                     {{"c", surPlace ? QStringLiteral("sur_place") : QStringLiteral("emporter")}});
}

// The shop with the lowest id stands for the restaurant's; none when no shop exists.
std::optional<qint64> ServiceCaisseResto::premierMagasin(ConnexionTransaction& cx)
{
    return premierId(cx, QStringLiteral("SELECT id FROM magasins ORDER BY id LIMIT 1"));
}

// Checks that no other user has an open order on the table and holds the table until commit. It
// writes neither the order nor the table's status, which remain for the caller to do in the same
// transaction.
void ServiceCaisseResto::reserverTable(ConnexionTransaction& cx, qint64 tableId, const UtilisateurActuel& acteur)
{
    // The table's guard: on a cluster two seatings conflict even when the table's status needs no change.
    ecrireGarde(cx, QStringLiteral("table_restaurants"), tableId);
    // A second seating of the same table waits here until the first has committed, and then finds
    // its order in the read below.
    cx.executer(QStringLiteral("SELECT id FROM table_restaurants WHERE id = :t FOR UPDATE"), {{"t", tableId}});
    // A locking read sees the latest committed orders, where a plain one could show the
    // transaction's older snapshot. The IS NULL test is needed because NULL <> :u is not true in
    // SQL: an order without a user counts as someone else's. Held orders do not block the table.
    const Lignes autres = cx.executer(QStringLiteral("SELECT id FROM ventes WHERE table_id = :t AND type_caisse = 'resto' AND "
                                                     "statut = 'encours' AND deleted_at IS NULL AND "
                                                     "(user_id IS NULL OR user_id <> :u) LOCK IN SHARE MODE"),
                                      {{"t", tableId}, {"u", acteur.id}})
                              .lignes;
    if (!autres.isEmpty())
        throw ErreurMetier(QStringLiteral("Cette table est déjà occupée par un autre caissier"));
}

// Locks a live restaurant order in whatever status and returns its row; testing statut and user_id
// is left to the caller.
Ligne ServiceCaisseResto::verrouillerVenteResto(ConnexionTransaction& cx, qint64 venteId)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id, table_id, statut_cuisine, user_id, statut FROM ventes WHERE id = :i "
                                                "AND type_caisse = 'resto' AND deleted_at IS NULL FOR UPDATE"),
                                 {{"i", venteId}})
                         .lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Vente introuvable."));
    return l.first();
}

// Changes the kitchen status and logs the change. Writing the status already in place does
// nothing, so the history has one row per real change.
void ServiceCaisseResto::ecrireStatutCuisine(ConnexionTransaction& cx, qint64 venteId, const QString& statut)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT statut_cuisine FROM ventes WHERE id = :v"), {{"v", venteId}}).lignes;
    if (l.isEmpty())
        return;
    const auto ancien = l.first().valeur(u"statut_cuisine");
    // An unset status equals no text, so the first one is always written, with NULL as the former
    // status in the history.
    if (ancien == statut)
        return;
    cx.executer(QStringLiteral("UPDATE ventes SET statut_cuisine = :s WHERE id = :v"), {{"s", statut}, {"v", venteId}});
    cx.executer(QStringLiteral("INSERT INTO historique_statuts (statutable_type, statutable_id, ancien_statut, nouveau_statut, "
                               "user_id, created_at, updated_at) VALUES (:t, :v, :a, :n, NULL, NOW(), NOW())"),
                {{"t", typeVenteModele}, {"v", venteId}, {"a", ancien ? QVariant(*ancien) : QVariant()}, {"n", statut}});
}

// ---- current order and additions -----------------------------------------

namespace {

// Unlike exigerSession, gives none instead of throwing when there is no session, and reads outside
// any transaction.
std::optional<SessionResto> lireSession(BaseDonnees& base, const UtilisateurActuel& acteur)
{
    const auto [sql, p] = lectures_resto::session(acteur);
    return lectures_resto::session(base.requete(sql, p));
}

} // namespace

std::optional<SessionResto> ServiceCaisseResto::sessionOuverte()
{
    const UtilisateurActuel acteur = utilisateurActuel();
    return lireSession(base_, acteur);
}

// The right is checked before the read; the search text goes as it is to the query's builder.
QList<ProduitResto> ServiceCaisseResto::listerProduits(const QString& recherche)
{
    exigerDroit(droitCaisse);
    const auto [sql, p] = lectures_resto::produits(recherche);
    return lectures_resto::produits(base_.requete(sql, p));
}

QPair<double, double> ServiceCaisseResto::sousTotaux(qint64 venteId)
{
    const UtilisateurActuel acteur = utilisateurActuel();
    // The builder takes the sale as an SQL expression. Here that is the placeholder :v, whose
    // value has to be added to the parameters the builder returned.
    auto [sql, p] = lectures_resto::sousTotaux(acteur, QStringLiteral(":v"));
    p.insert(QStringLiteral("v"), venteId);
    return lectures_resto::sousTotaux(base_.requete(sql, p));
}

// Reads in turn the session, its order and the order's lines, each needing the id found before.
// With no session or no order it returns an empty CommandeResto, not an error.
CommandeResto ServiceCaisseResto::commandeCourante()
{
    const UtilisateurActuel acteur = utilisateurActuel();
    const auto session = lireSession(base_, acteur);
    if (!session)
        return {};
    auto [sql, p] = lectures_resto::commande(acteur, QStringLiteral(":s"));
    p.insert(QStringLiteral("s"), session->id);
    const Lignes v = base_.requete(sql, p);
    if (v.isEmpty())
        return {};
    auto [sqlLignes, pl] = lectures_resto::lignesCommande(acteur, QStringLiteral(":v"));
    pl.insert(QStringLiteral("v"), v.first().texte(u"id"));
    return lectures_resto::commande(v, base_.requete(sqlLignes, pl));
}

// Gets the whole state of the till in one message instead of one read after another. The two etat
// overloads go together: one lists the statements, the other reads their results, so a change to
// one must be matched in the other.
EtatCaisseResto ServiceCaisseResto::lireEtat()
{
    const UtilisateurActuel acteur = utilisateurActuel();
    const QList<RequeteResto> lectures = lectures_resto::etat(acteur);
    return lectures_resto::etat(base_.transaction([&](ConnexionTransaction& cx) { return cx.executerEnSuiteEtValider(lectures); }));
}

// Makes one of the user's held orders his current one. Any current order is settled first: one
// with articles stops the operation, an empty one is removed. A refusal at any step undoes the
// steps before it, as all run in one transaction.
QString ServiceCaisseResto::reprendreCommande(qint64 venteId)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The session's id is written on the order and its lines below, so an order held in an
        // earlier session moves to the present one.
        const qint64 session = exigerSession(cx, acteur);
        ServicePanierCaisse::verrouillerVenteUtilisateur(cx, acteur.id, QStringLiteral("resto"));
        purgerVentesVides(cx, acteur);
        // The purge spares orders under ten seconds old, so an empty current order may still be
        // found here.
        const auto courante = premierId(cx, QStringLiteral("SELECT id FROM ventes WHERE encours_cle = :k FOR UPDATE"),
                                        {{"k", ServicePanierCaisse::cleVenteEncours(acteur.id, QStringLiteral("resto"))}});
        if (courante) {
            // COUNT(*) gives 0, not NULL, on an empty order, so premierId returns a value here.
            const auto n = premierId(cx, QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE vente_id = :v AND "
                                                        "statut = 'encours'"),
                                     {{"v", *courante}});
            if (n.value_or(0) > 0)
                throw ErreurMetier(QStringLiteral("Vous avez déjà une commande en cours avec des articles. Terminez-la ou videz "
                                                  "le panier avant de reprendre une commande."));
            // An empty current order gives way: one open order per waiter and till.
            abandonnerLignes(cx, *courante);
            supprimerVenteOuverte(cx, *courante);
        }
        // An order that is unknown, deleted or no longer held is "not found". The owner is left
        // out of the condition and tested afterwards, to give its own message.
        const Lignes v = cx.executer(QStringLiteral("SELECT user_id, table_id FROM ventes WHERE id = :i AND type_caisse = 'resto' "
                                                    "AND statut = 'attente' AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", venteId}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Vente non trouvée"));
        if (lireEntier(v.first().texte(u"user_id")) != acteur.id)
            throw ErreurMetier(QStringLiteral("Vous n'êtes pas autorisé à reprendre cette commande"));
        cx.executer(QStringLiteral("UPDATE ventes SET session_id = :s, statut = 'encours', updated_at = NOW() WHERE id = :v"),
                    {{"s", session}, {"v", venteId}});
        // Only held lines are reopened: those cancelled earlier stay cancelled and out of the
        // total.
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET statut = 'encours', session_id = :s WHERE vente_id = :v AND "
                                   "statut = 'attente'"),
                    {{"s", session}, {"v", venteId}});
        // An order without a table has no status to change.
        if (const auto t = entierOuNull(v.first().valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("occupee"));
        return QStringLiteral("Commande reprise avec succès");
    });
}

// Deletes a held order of the user's own and frees its table. The owner is part of the condition,
// so a colleague's order is reported as not found, unlike in reprendreCommande.
QString ServiceCaisseResto::supprimerCommandeEnAttente(qint64 venteId)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes v = cx.executer(QStringLiteral("SELECT id, table_id FROM ventes WHERE user_id = :u AND type_caisse = 'resto' "
                                                    "AND statut = 'attente' AND deleted_at IS NULL AND id = :i FOR UPDATE"),
                                     {{"u", acteur.id}, {"i", venteId}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Vente non trouvée"));
        if (const auto t = entierOuNull(v.first().valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("libre"));
        // abandonnerLignes handles only lines in 'encours'. Without this step the held lines would
        // be left as they are, still attached to the order being deleted.
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET statut = 'encours' WHERE vente_id = :v AND statut = 'attente'"),
                    {{"v", venteId}});
        abandonnerLignes(cx, venteId);
        supprimerVenteOuverte(cx, venteId);
        return QStringLiteral("Vente en attente supprimée");
    });
}

QPair<bool, std::optional<qint64>> ServiceCaisseResto::lireServeurParDefaut()
{
    const UtilisateurActuel acteur = utilisateurActuel();
    const auto [sql, p] = lectures_resto::serveurGarde(acteur);
    return lectures_resto::serveurGarde(base_.requete(sql, p));
}

// `garder` has three cases: true saves the server as the user's default, false turns the default
// off, and none leaves it as it was. In each case the current order, if there is one, takes the
// server given.
void ServiceCaisseResto::definirServeur(std::optional<qint64> serveurId, std::optional<bool> garder)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    // Turning the default off leaves the saved id in place; only the active flag changes.
    if (garder && *garder)
        base_.executer(QStringLiteral("UPDATE users SET caisse_serveur_defaut_id = :s, caisse_serveur_defaut_actif = 1 WHERE id = :u"),
                       {{"s", param(serveurId)}, {"u", acteur.id}});
    else if (garder)
        base_.executer(QStringLiteral("UPDATE users SET caisse_serveur_defaut_actif = 0 WHERE id = :u"), {{"u", acteur.id}});
    // Without an open session there is no order to update, and only the default may have changed.
    // An absent `serveurId` clears the server of the order.
    if (const auto session = lireSession(base_, acteur))
        base_.executer(QStringLiteral("UPDATE ventes SET serveur_id = :s WHERE user_id = :u AND type_caisse = 'resto' AND "
                                      "session_id = :se AND statut = 'encours' AND deleted_at IS NULL"),
                       {{"s", param(serveurId)}, {"u", acteur.id}, {"se", session->id}});
}
