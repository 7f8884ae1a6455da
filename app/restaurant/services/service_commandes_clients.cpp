/*
 * Carries a table order from 'en_attente' to 'acceptee' to 'recuperee', or from 'en_attente' to
 * 'annulee'. Apart from the list of cancellation reasons, the service methods demand the till
 * right before touching data. Reads of orders share one SELECT, whose rows construireCommande
 * turns into orders with their lines. Writes test the present status inside a transaction and
 * record the change in the status history, the audit journal or both through the same connection.
 * ajouterAuPanier works in stages instead: it marks the order, fills the cart outside that
 * transaction, and moves the order back if no line got in.
 */
#include "restaurant/services/service_commandes_clients.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QStringList>

namespace {

const QString droitCaisse = QStringLiteral("restaurants.caisse");
// Written as is into the history and audit rows, with single backslashes once C++ has read the
// literal. lireHistoriqueStatuts matches on the ending alone, so a changed class name here would
// hide new rows from it.
const QString typeCommande = QStringLiteral("App\\Models\\CommandeClientTable");
// LEFT JOINs keep an order that has no table or that nobody has handled yet. The aliases c, t and
// u are relied on by the conditions in listerCommandes, for the count as well as the page.
const QString source = QStringLiteral(" FROM commande_client_tables c LEFT JOIN table_restaurants t ON t.id = "
                                      "c.table_restaurant_id LEFT JOIN users u ON u.id = c.recuperee_par");
const QString colonnes = QStringLiteral("SELECT c.*, t.numero_table, t.nom AS table_nom, u.name AS recuperateur");
// Serves both as the late filter and as the computed column, so the two cannot disagree. An order
// without an estimate is not late. One placed at 12:00 with 20 minutes is late once the clock has
// passed 12:20:00, not at that very second.
const QString retard = QStringLiteral("c.temps_estime_minutes IS NOT NULL AND DATE_ADD(c.created_at, INTERVAL "
                                      "c.temps_estime_minutes MINUTE) < NOW()");

// Cuts the fraction of a second from a database time: "12:30:45.000" gives "12:30:45", and a text
// without a point comes back whole.
QString avantPointCommande(const QString& s)
{
    const qsizetype i = s.indexOf(u'.');
    return i < 0 ? s : s.left(i);
}

// An order goes with its lines.
void supprimerCommande(ConnexionTransaction& cx, qint64 id)
{
    // The empty callback adds no check of its own, so callers must settle beforehand that the
    // order may go: supprimer tests the status, and viderHistorique leaves 'recuperee' out of its
    // SELECT.
    supprimerReference(cx, QStringLiteral("commande_client_tables"), id, QStringLiteral("Commande introuvable"),
                       [](const Ligne&, const Dependances&) {}, Suppression::Definitive,
                       {QStringLiteral("commande_client_details.commande_client_table_id")});
}

} // namespace

double LigneCommandeClient::totalLigne() const
{
    return arrondir(prixUnitaireIndicatif * double(quantite), 2);
}

// Adds lines that are already rounded, so the total matches the line totals shown above it. Two
// lines of 2 × 1.333 give 2.67 each and 5.34 in all, where rounding only once at the end would
// give 5.33. The last rounding removes the drift of adding doubles.
double CommandeClient::totalCommande() const
{
    double t = 0;
    for (const LigneCommandeClient& l : lignes)
        t += l.totalLigne();
    return arrondir(t, 2);
}

const QList<QPair<QString, QString>>& statutsCommandeClient()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A status missing from this list is ignored as a filter by listerCommandes and left
    // out of the counts in compterParStatut.
    static const QList<QPair<QString, QString>> l = {{"en_attente", "En attente"},
                                                     {"acceptee", "Acceptée"},
                                                     {"recuperee", "Récupérée"},
                                                     {"annulee", "Annulée"}};
    return l;
}

QString libelleStatutCommandeClient(const QString& statut)
{
    for (const auto& [c, l] : statutsCommandeClient())
        if (c == statut)
            return l;
    // An unknown status is shown by its raw code rather than as a blank.
    return statut;
}

void journaliserStatutCommande(ConnexionTransaction& cx, qint64 commandeId, const std::optional<QString>& ancien,
                               const QString& nouveau, const UtilisateurActuel& auteur)
{
    // Runs on the caller's connection, so the history row belongs to the same transaction as the
    // status change it describes. An absent former status is stored as NULL.
    cx.executer(QStringLiteral("INSERT INTO historique_statuts (statutable_type, statutable_id, ancien_statut, nouveau_statut, "
                               "user_id, created_at, updated_at) VALUES (:t, :i, :a, :n, :u, NOW(), NOW())"),
                {{"t", typeCommande}, {"i", commandeId}, {"a", ancien ? QVariant(*ancien) : QVariant()}, {"n", nouveau},
                 {"u", auteur.id}});
}

// Expects a row selected with `colonnes` and `source` plus a `retard` column, which each caller
// adds itself. Each order costs one more query for its lines, so a full page of 30 orders takes 30
// of them besides the count and the page query.
CommandeClient ServiceCommandesClients::construireCommande(const Ligne& r)
{
    CommandeClient c;
    c.id = lireEntier(r.texte(u"id"));
    c.tableId = lireEntier(r.texte(u"table_restaurant_id"));
    // The label stays unset when the join found no table number. With number 4 and name Terrasse
    // it reads "Table 4 — Terrasse"; without a name, just "Table 4".
    if (!r.estNul(u"numero_table"))
        c.libelleTable = QStringLiteral("Table ") + r.texte(u"numero_table")
                         + (r.texte(u"table_nom").isEmpty() ? QString() : QStringLiteral(" — ") + r.texte(u"table_nom"));
    c.nomClient = r.valeur(u"nom_client");
    c.notes = r.valeur(u"notes");
    c.statut = r.texte(u"statut");
    c.creeLe = avantPointCommande(r.texte(u"created_at"));
    c.tempsEstimeMinutes = entierOuNull(r.valeur(u"temps_estime_minutes"));
    c.enRetard = r.texte(u"retard") == QLatin1String("1");
    // This name comes from recuperee_par, which annuler fills too. It is therefore whoever took
    // the order to the cart or whoever cancelled it; the user who merely accepted it is kept in
    // acceptee_par and not read here.
    c.traiteePar = r.valeur(u"recuperateur");
    c.traiteeLe = r.valeur(u"recuperee_at");
    c.motifAnnulation = r.valeur(u"motif_annulation");
    for (const Ligne& d : base_.requete(QStringLiteral("SELECT d.produit_id, d.quantite, d.prix_unitaire_indicatif, p.libelle FROM "
                                                       "commande_client_details d LEFT JOIN produits p ON p.id = d.produit_id WHERE "
                                                       "d.commande_client_table_id = :i ORDER BY d.id"),
                                        {{"i", c.id}})) {
        LigneCommandeClient l;
        l.produitId = lireEntier(d.texte(u"produit_id"));
        // The LEFT JOIN keeps a line whose product no longer exists, and such a line is named by
        // its number, as in "Produit #12".
        l.libelle = d.estNul(u"libelle") ? QStringLiteral("Produit #") + d.texte(u"produit_id") : d.texte(u"libelle");
        l.quantite = lireEntier(d.texte(u"quantite"));
        l.prixUnitaireIndicatif = lireDecimal(d.texte(u"prix_unitaire_indicatif"));
        c.lignes.append(l);
    }
    return c;
}

QList<QPair<qint64, QString>> ServiceCommandesClients::listerTables()
{
    exigerDroit(droitCaisse);
    QList<QPair<qint64, QString>> l;
    // Only tables that have at least one order are offered. EXISTS gives each of them once,
    // however many orders it has.
    for (const Ligne& r : base_.requete(QStringLiteral("SELECT t.id, t.numero_table, t.nom FROM table_restaurants t WHERE EXISTS "
                                                       "(SELECT 1 FROM commande_client_tables c WHERE c.table_restaurant_id = t.id) "
                                                       "ORDER BY t.numero_table")))
        l.append({lireEntier(r.texte(u"id")),
                  r.texte(u"numero_table") + (r.texte(u"nom").isEmpty() ? QString() : QStringLiteral(" — ") + r.texte(u"nom"))});
    return l;
}

QMap<QString, qint64> ServiceCommandesClients::compterParStatut()
{
    exigerDroit(droitCaisse);
    QMap<QString, qint64> m;
    // Starting every known status at 0 means callers find a key even when no order has that
    // status, since GROUP BY returns no row for it. The map sorts by key, so display order must
    // still come from statutsCommandeClient.
    for (const auto& [c, l] : statutsCommandeClient())
        m.insert(c, 0);
    for (const Ligne& r : base_.requete(QStringLiteral("SELECT statut, COUNT(*) AS n FROM commande_client_tables GROUP BY statut")))
        if (m.contains(r.texte(u"statut")))
            m[r.texte(u"statut")] = lireEntier(r.texte(u"n"));
    return m;
}

PageCommandesClients ServiceCommandesClients::listerCommandes(bool enRetardSeulement, int page, const QString& periode,
                                                              const QString& recherche, const QString& statut,
                                                              std::optional<qint64> tableId)
{
    exigerDroit(droitCaisse);
    QStringList conditions;
    QVariantMap p;
    bool connu = false;
    for (const auto& [c, l] : statutsCommandeClient())
        connu = connu || c == statut;
    // An unknown status adds no condition: the list then covers all statuses instead of failing.
    if (connu) {
        conditions << QStringLiteral("c.statut = :s");
        p.insert(QStringLiteral("s"), statut);
    }
    if (!recherche.trimmed().isEmpty()) {
        // The product search uses EXISTS rather than a join, so an order with two matching
        // products still appears once and the total is not inflated.
        conditions << QStringLiteral("(c.nom_client LIKE :q OR c.notes LIKE :q OR t.numero_table LIKE :q OR t.nom LIKE :q OR EXISTS "
                                     "(SELECT 1 FROM commande_client_details d JOIN produits pr ON pr.id = d.produit_id WHERE "
                                     "d.commande_client_table_id = c.id AND pr.libelle LIKE :q))");
        p.insert(QStringLiteral("q"), motifContient(recherche.trimmed()));
    }
    if (tableId) {
        conditions << QStringLiteral("c.table_restaurant_id = :t");
        p.insert(QStringLiteral("t"), *tableId);
    }
    // "7_jours" starts at midnight seven days back, so it spans today and the seven days before
    // it. Any value other than these two sets no limit on the date.
    if (periode == QLatin1String("aujourd_hui"))
        conditions << QStringLiteral("DATE(c.created_at) = CURDATE()");
    else if (periode == QLatin1String("7_jours"))
        conditions << QStringLiteral("c.created_at >= DATE_SUB(CURDATE(), INTERVAL 7 DAY)");
    // The late filter counts only together with the 'en_attente' status and is otherwise ignored,
    // in line with the `retard` column below, which also requires that status.
    if (enRetardSeulement && statut == QLatin1String("en_attente"))
        conditions << retard;
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    PageCommandesClients r;
    // Counted before "o" joins the parameters, because this statement has no :o placeholder. A
    // COUNT without GROUP BY returns one row even when nothing matches, so first() has a row to
    // read.
    r.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n") + source + where, p).first().texte(u"n"));
    // Pages start at 0: page 2 skips 60 orders, and a negative page is read as the first.
    p.insert(QStringLiteral("o"), qMax(0, page) * 30);
    for (const Ligne& l : base_.requete(colonnes + QStringLiteral(", (c.statut = 'en_attente' AND ") + retard
                                            + QStringLiteral(") AS retard") + source + where
                                            + QStringLiteral(" ORDER BY c.id DESC LIMIT 30 OFFSET :o"),
                                        p))
        r.commandes.append(construireCommande(l));
    return r;
}

CommandeClient ServiceCommandesClients::lireCommande(qint64 id)
{
    exigerDroit(droitCaisse);
    // construireCommande needs a `retard` column, and a constant 0 fills it. An order read here
    // thus has enRetard false even when the list shows it as late.
    const Lignes l = base_.requete(colonnes + QStringLiteral(", 0 AS retard") + source + QStringLiteral(" WHERE c.id = :i"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Commande introuvable"));
    return construireCommande(l.first());
}

QList<ChangementStatutCommande> ServiceCommandesClients::lireHistoriqueStatuts(qint64 id)
{
    exigerDroit(droitCaisse);
    QList<ChangementStatutCommande> l;
    // Newest first by id, which also separates changes made within the same second. The LEFT JOIN
    // keeps entries whose user is gone, and an id without history gives an empty list, not an
    // error.
    for (const Ligne& r : base_.requete(QStringLiteral("SELECT h.created_at, h.ancien_statut, h.nouveau_statut, u.name FROM "
                                                       "historique_statuts h LEFT JOIN users u ON u.id = h.user_id WHERE "
                                                       "h.statutable_type LIKE '%CommandeClientTable' AND h.statutable_id = :i "
                                                       "ORDER BY h.id DESC"),
                                        {{"i", id}}))
        l.append({avantPointCommande(r.texte(u"created_at")), r.valeur(u"ancien_statut"), r.texte(u"nouveau_statut"), r.valeur(u"name")});
    return l;
}

// ouvert: liste de choix des motifs d'annulation
QList<MotifAnnulationResto> ServiceCommandesClients::listerMotifsAnnulation()
{
    // The leading :: reaches the free function; without it the name would resolve to this method,
    // which takes no argument.
    return ::listerMotifsAnnulation(base_);
}

void ServiceCommandesClients::accepter(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The status test sits in the UPDATE itself, so when two users accept the same order at
        // once, only one changes a row. The other gets 0 rows and the error, as does an id that
        // does not exist.
        if (cx.executer(QStringLiteral("UPDATE commande_client_tables SET statut = 'acceptee', acceptee_par = :u, acceptee_at = NOW(), "
                                       "updated_at = NOW() WHERE id = :i AND statut = 'en_attente'"),
                        {{"u", acteur.id}, {"i", id}})
                .lignesAffectees
            == 0)
            throw ErreurMetier(QStringLiteral("Cette commande a déjà été traitée."));
        journaliserStatutCommande(cx, id, QStringLiteral("en_attente"), QStringLiteral("acceptee"), acteur);
    });
}

QString ServiceCommandesClients::ajouterAuPanier(qint64 id, ServiceCaisseResto& caisse)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    // The lines go to the user's open order: it must be this order's table (or none yet), else they land on another bill.
    const CommandeClient commande = lireCommande(id);
    const CommandeResto courante = caisse.commandeCourante();
    // Tells whether the two tables differ. For an order of table 5, a current order at table 5
    // gives false, while one at table 7 or without a table gives true. For an order without a
    // table, any table on the current one gives true.
    const bool autreTable = commande.tableId ? courante.tableId != commande.tableId : courante.tableId.has_value();
    // A difference blocks only when the current order already has a table or lines. An open order
    // with neither can still take this one.
    if (courante.id != 0 && autreTable && (courante.tableId || !courante.lignes.isEmpty()))
        throw ErreurMetier(QStringLiteral("La commande en cours est celle de %1 : mettez-la en attente avant d'ajouter cette "
                                          "commande.")
                               .arg(courante.numeroTable ? QStringLiteral("la table ") + *courante.numeroTable
                                                         : QStringLiteral("la vente à emporter")));
    // Marked before any line is added: a second user trying at the same time finds the order no
    // longer 'acceptee' and stops, so its lines do not enter two carts.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (cx.executer(QStringLiteral("UPDATE commande_client_tables SET statut = 'recuperee', recuperee_par = :u, recuperee_at = "
                                       "NOW(), updated_at = NOW() WHERE id = :i AND statut = 'acceptee'"),
                        {{"u", acteur.id}, {"i", id}})
                .lignesAffectees
            == 0)
            throw ErreurMetier(QStringLiteral("Cette commande doit d'abord être acceptée avant d'être ajoutée au panier."));
        journaliserStatutCommande(cx, id, QStringLiteral("acceptee"), QStringLiteral("recuperee"), acteur);
    });
    // Back to 'acceptee' when nothing reached the cart, whatever stopped it.
    const auto remettre = [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // The status condition makes this harmless if the order has moved on meanwhile: no row
            // changes and no history entry is written.
            if (cx.executer(QStringLiteral("UPDATE commande_client_tables SET statut = 'acceptee', recuperee_par = NULL, recuperee_at = "
                                           "NULL, updated_at = NOW() WHERE id = :i AND statut = 'recuperee'"),
                            {{"i", id}})
                    .lignesAffectees
                > 0)
                journaliserStatutCommande(cx, id, QStringLiteral("recuperee"), QStringLiteral("acceptee"), acteur);
        });
    };
    int ajoutees = 0;
    QStringList echecs;
    try {
        const CommandeClient c = lireCommande(id);
        for (const LigneCommandeClient& l : c.lignes) {
            // A business refusal concerns one line only: it is noted and the next line is tried.
            // Any other exception leaves the loop for the outer handler.
            try {
                OptionsAjoutResto o;
                o.quantite = int(l.quantite);
                caisse.ajouterProduit(l.produitId, c.tableId ? std::optional(c.tableId) : std::nullopt, o);
                ++ajoutees;
            } catch (const ErreurMetier& e) {
                echecs << l.libelle + QStringLiteral(" : ") + e.message();
            }
        }
    } catch (...) {
        // Once a line is in the cart the order stays 'recuperee', because a second attempt would
        // add that line again.
        if (ajoutees == 0)
            remettre();
        throw;
    }
    // Reached when every line was refused, and also when the order has no lines at all.
    if (ajoutees == 0) {
        remettre();
        throw ErreurMetier(QStringLiteral("Impossible de valider cette commande : ") + echecs.join(QStringLiteral(" | ")));
    }
    // Counts order lines, not pieces: a line for 4 of the same product adds 1.
    QString m = QStringLiteral("%1 article(s) ajouté(s) au panier.").arg(ajoutees);
    if (!echecs.isEmpty())
        m += QStringLiteral(" Non ajoutés : ") + echecs.join(QStringLiteral(" | "));
    return m;
}

void ServiceCommandesClients::annuler(qint64 id, const QString& texteLibre, qint64 motifId)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock holds the status read here until the transaction ends, which is why the UPDATE
        // below can do without a status condition, unlike the one in accepter.
        const Lignes c = cx.executer(QStringLiteral("SELECT statut FROM commande_client_tables WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (c.isEmpty())
            throw ErreurMetier(QStringLiteral("Commande introuvable"));
        const QString ancien = c.first().texte(u"statut");
        if (ancien != QLatin1String("en_attente"))
            throw ErreurMetier(QStringLiteral("Seule une commande encore en attente peut être annulée."));
        const Ligne m =
            exigerReference(cx, QStringLiteral("motifs_annulation"), motifId, QStringLiteral("Ce motif d'annulation n'existe pas."));
        const bool autre = m.texte(u"code") == QLatin1String("autre");
        const QString texte = texteLibre.trimmed();
        // Only the reason coded "autre" needs free text. For the others the text is not stored,
        // yet its length is still checked.
        if (autre && texte.isEmpty())
            throw ErreurMetier(QStringLiteral("Merci de préciser le motif (\"Autre\" sélectionné)."));
        verifierLongueur(texte, 255, QStringLiteral("Le motif est trop long (255 caractères maximum)."));
        // The wording is stored beside the reason's id, so the order keeps what was said even if
        // the label is changed later.
        const QString motif = autre ? texte : m.texte(u"libelle");
        cx.executer(QStringLiteral("UPDATE commande_client_tables SET statut = 'annulee', recuperee_par = :u, recuperee_at = NOW(), "
                                   "motif_annulation_id = :m, motif_annulation = :t, updated_at = NOW() WHERE id = :i"),
                    {{"u", acteur.id}, {"m", motifId}, {"t", motif}, {"i", id}});
        journaliserStatutCommande(cx, id, ancien, QStringLiteral("annulee"), acteur);
        OptionsAudit o;
        o.typeModele = typeCommande;
        o.idModele = id;
        o.avant = {{"statut", ancien}};
        o.apres = {{"statut", QStringLiteral("annulee")}, {"motif_annulation", motif}};
        o.motif = motif;
        journaliserAudit(cx, QStringLiteral("annulation_commande_client"), QStringLiteral("resto"), acteur, o);
    });
}

void ServiceCommandesClients::supprimer(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Read before deletion because the audit entry needs these values, and locked so that the
        // order cannot become 'recuperee' between the test and the delete.
        const Lignes c = cx.executer(QStringLiteral("SELECT id, table_restaurant_id, nom_client, statut FROM commande_client_tables "
                                                    "WHERE id = :i FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (c.isEmpty())
            throw ErreurMetier(QStringLiteral("Commande introuvable"));
        if (c.first().texte(u"statut") == QLatin1String("recuperee"))
            throw ErreurMetier(QStringLiteral("Impossible de supprimer une commande déjà récupérée (historique de vente)."));
        supprimerCommande(cx, id);
        OptionsAudit o;
        o.avant = {{"id", c.first().texte(u"id")}, {"table_restaurant_id", c.first().valeur(u"table_restaurant_id").value_or(QString())},
                   {"nom_client", c.first().valeur(u"nom_client").value_or(QString())}, {"statut", c.first().texte(u"statut")}};
        journaliserAudit(cx, QStringLiteral("suppression_commande_client"), QStringLiteral("resto"), acteur, o);
    });
}

qint64 ServiceCommandesClients::viderHistorique(const QString& statut)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Only these two values narrow the deletion. Any other value covers every order that is
        // not 'recuperee', accepted ones included, and the audit entry then says "tous".
        const bool filtre = statut == QLatin1String("en_attente") || statut == QLatin1String("annulee");
        // Locked, so that an order being added to a cart meanwhile is kept.
        const Lignes ids = cx.executer(QStringLiteral("SELECT id FROM commande_client_tables WHERE statut != 'recuperee'")
                                           + (filtre ? QStringLiteral(" AND statut = :s") : QString()) + QStringLiteral(" FOR UPDATE"),
                                       filtre ? QVariantMap{{"s", statut}} : QVariantMap{})
                               .lignes;
        for (const Ligne& l : ids)
            supprimerCommande(cx, lireEntier(l.texte(u"id")));
        OptionsAudit o;
        // One audit entry covers the whole batch, and it is written even when the number is 0.
        o.apres = {{"statut", filtre ? statut : QStringLiteral("tous")}, {"nombre", ids.size()}};
        journaliserAudit(cx, QStringLiteral("vidage_commandes_client"), QStringLiteral("resto"), acteur, o);
        return qint64(ids.size());
    });
}

TicketCuisine ServiceCommandesClients::preparerTicketCuisine(qint64 id)
{
    exigerDroit(droitCaisse);
    const CommandeClient c = lireCommande(id);
    TicketCuisine t;
    if (c.tableId) {
        // The order carries only the combined label, while the ticket wants number and name apart,
        // so the table is read again. If it is gone, both stay unset.
        const Lignes l = base_.requete(QStringLiteral("SELECT numero_table, nom FROM table_restaurants WHERE id = :t"), {{"t", c.tableId}});
        if (!l.isEmpty()) {
            t.numeroTable = l.first().valeur(u"numero_table");
            t.nomTable = l.first().valeur(u"nom");
        }
    }
    t.numero = QString::number(c.id);
    // In a "YYYY-MM-DD HH:MM:SS" text the hour starts at position 11, and five characters give
    // "HH:MM". That needs 16 characters; a shorter text is printed whole.
    t.heure = c.creeLe.size() >= 16 ? c.creeLe.mid(11, 5) : c.creeLe;
    for (const LigneCommandeClient& l : c.lignes)
        t.lignes.append({l.libelle, l.quantite});
    t.client = c.nomClient;
    t.note = c.notes;
    return t;
}
