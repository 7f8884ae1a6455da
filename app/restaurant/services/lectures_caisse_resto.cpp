/*
 * Prepares the SQL reads of the restaurant till and turns their rows into structures; it runs no
 * query itself. Most reads are a pair of overloads, one returning the SQL with its bound values
 * and the other converting the rows that come back. Session and order can be passed as SQL
 * expressions, which lets one read depend on another without waiting for its result. The etat pair
 * relies on this to fetch the whole till in one batch: the first overload lists the requests, and
 * the second takes the results in exactly that order.
 */
#include "restaurant/services/lectures_caisse_resto.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/arrondi.h"

namespace lectures_resto {

namespace {

// Ends with ORDER BY and LIMIT, so nothing but a closing parenthesis may follow it. Whoever uses
// it must bind :vd. With several open sessions the lowest id wins, and since both the plain read
// and the subquery share this text, they pick the same one.
const QString conditionSession = QStringLiteral("vendeur = :vd AND type_caisse = 'resto' AND statut = 'Ouvert' AND "
                                                "statutMontantTrouveCaisse = 'confirmer' ORDER BY id LIMIT 1");
// The open lines of the order `%1` (an SQL expression), and their sums with and without tax; a line's tax-free
// part is the one written with it, complements at the line's rate.
const QString lignesOuvertes = QStringLiteral("FROM caisse_resto_temps c LEFT JOIN produits p ON p.id = c.produit_id WHERE "
                                              "c.vente_id = %1 AND c.user_id = :u AND c.statut = 'encours'");
// SUM over no lines gives NULL, hence the fallback to 0.
const QString sommeTtc = QStringLiteral("COALESCE(SUM(c.totalGeneral), 0)");
// Scales each line's total by its own ratio of tax-free to unit price: a total of 24 with prices
// 10 and 12 gives 24 * 10 / 12 = 20. A zero unit price becomes NULL instead of a division by zero,
// and the line then counts at its full total, as it does when the tax-free price is NULL.
const QString sommeHt =
    QStringLiteral("COALESCE(SUM(COALESCE(c.totalGeneral * c.prixVenteHT / NULLIF(c.prixUnitaire, 0), c.totalGeneral)), 0)");

} // namespace

RequeteResto session(const UtilisateurActuel& acteur)
{
    return {QStringLiteral("SELECT id, numero, statut_verrouillage FROM sessionventes WHERE ") + conditionSession,
            {{"vd", QString::number(acteur.id)}}};
}

std::optional<SessionResto> session(const Lignes& l)
{
    if (l.isEmpty())
        return std::nullopt;
    return SessionResto{lireEntier(l.first().texte(u"id")), l.first().texte(u"numero"),
                        l.first().texte(u"statut_verrouillage") == QLatin1String("verrouille")};
}

// sessionSql is pasted into the statement as text, so it must be an SQL expression built by the
// program, never typed input. Only :u is bound here; an expression that brings its own
// placeholders needs the caller to bind them, as etat does.
RequeteResto commande(const UtilisateurActuel& acteur, const QString& sessionSql)
{
    // Its sums go with it, as sousTotaux reads them: no statement of their own.
    const QString sommes = lignesOuvertes.arg(QStringLiteral("v.id"));
    return {QStringLiteral("SELECT v.id, v.numvente, v.table_id, v.serveur_id, v.statut_cuisine, v.couverts, t.numero_table, "
                           "(SELECT %2 %4) AS ttc, (SELECT %3 %4) AS ht FROM ventes v LEFT JOIN table_restaurants t ON t.id = "
                           "v.table_id WHERE v.user_id = :u AND v.type_caisse = 'resto' AND v.session_id = %1 AND v.statut = "
                           "'encours' AND v.deleted_at IS NULL ORDER BY v.id LIMIT 1")
                .arg(sessionSql, sommeTtc, sommeHt, sommes),
            {{"u", acteur.id}}};
}

RequeteResto lignesCommande(const UtilisateurActuel& acteur, const QString& venteSql)
{
    return {QStringLiteral("SELECT c.id, c.produit_id, c.quantiteVendue, c.prixUnitaire, c.totalGeneral, c.envoye_cuisine_at, "
                           "c.servie_at, p.libelle ")
                + lignesOuvertes.arg(venteSql) + QStringLiteral(" ORDER BY c.created_at DESC, c.id DESC"),
            {{"u", acteur.id}}};
}

// Without an order row the lines are ignored and a default structure is returned. The total is
// added up from the lines given, not read from the ttc column.
CommandeResto commande(const Lignes& vente, const Lignes& lignes)
{
    CommandeResto c;
    if (vente.isEmpty())
        return c;
    const Ligne& r = vente.first();
    c.id = lireEntier(r.texte(u"id"));
    c.numvente = r.texte(u"numvente");
    c.tableId = entierOuNull(r.valeur(u"table_id"));
    c.numeroTable = r.valeur(u"numero_table");
    c.serveurId = entierOuNull(r.valeur(u"serveur_id"));
    c.statutCuisine = r.valeur(u"statut_cuisine");
    c.couverts = entierOuNull(r.valeur(u"couverts"));
    for (const Ligne& x : lignes) {
        LigneCommandeResto lg;
        lg.id = lireEntier(x.texte(u"id"));
        lg.produitId = entierOuNull(x.valeur(u"produit_id"));
        // The product comes through a LEFT JOIN, so a line with no matching product has a NULL
        // label and is shown as a reduction.
        lg.libelle = x.texte(u"libelle").isEmpty() ? QStringLiteral("Réduction") : x.texte(u"libelle");
        lg.quantite = lireDecimal(x.texte(u"quantiteVendue"));
        lg.prixUnitaire = lireDecimal(x.texte(u"prixUnitaire"));
        lg.total = lireDecimal(x.texte(u"totalGeneral"));
        lg.envoyeeCuisine = !x.estNul(u"envoye_cuisine_at");
        lg.servie = !x.estNul(u"servie_at");
        c.total += lg.total;
        c.lignes.append(lg);
    }
    return c;
}

RequeteResto sousTotaux(const UtilisateurActuel& acteur, const QString& venteSql)
{
    return {QStringLiteral("SELECT %1 AS ttc, %2 AS ht ").arg(sommeTtc, sommeHt) + lignesOuvertes.arg(venteSql), {{"u", acteur.id}}};
}

// Returns the tax-free amount, then the tax. The tax is taken from the already rounded tax-free
// amount so that both add up to the total: 10.00 with 8.3333 tax-free gives 8.33 and 1.67. At
// least one row is required; the aggregate query, having no GROUP BY, yields one even for an order
// without lines.
QPair<double, double> sousTotaux(const Lignes& l)
{
    const double ttc = lireDecimal(l.first().texte(u"ttc"));
    const double ht = arrondir(lireDecimal(l.first().texte(u"ht")), 2);
    return {ht, arrondir(ttc - ht, 2)};
}

// Dishes and menus are listed whatever their univers_vente, while a simple product must be marked
// for the restaurant or for mixed sale.
RequeteResto produits(const QString& recherche)
{
    QString sql = QStringLiteral("SELECT p.id, p.libelle, p.prixdeventettc, p.type_produit, c.libelleCategorie FROM produits p LEFT "
                                 "JOIN categories c ON c.id = p.categorie_id WHERE p.statut = 'ac' AND p.type_produit IN ('Simple', "
                                 "'Plat', 'Menu') AND (p.univers_vente IN ('restaurant', 'mixte') OR p.type_produit IN ('Plat', "
                                 "'Menu'))");
    QVariantMap p;
    // A blank search adds no condition and binds no :q, which keeps placeholders and values
    // matched.
    if (!recherche.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (p.libelle LIKE :q OR p.codebarre LIKE :q)");
        p.insert(QStringLiteral("q"), motifContient(recherche.trimmed()));
    }
    return {sql + QStringLiteral(" ORDER BY p.libelle LIMIT 300"), p};
}

QList<ProduitResto> produits(const Lignes& l)
{
    QList<ProduitResto> r;
    for (const Ligne& x : l)
        r.append({lireEntier(x.texte(u"id")), x.texte(u"libelle"), lireDecimal(x.texte(u"prixdeventettc")), x.texte(u"type_produit"),
                  x.texte(u"libelleCategorie")});
    return r;
}

RequeteResto tables()
{
    return {QStringLiteral("SELECT id, numero_table, nom, statut FROM table_restaurants WHERE deleted_at IS NULL ORDER BY zone, "
                           "ordre, id"),
            {}};
}

QList<TableResto> tables(const Lignes& l)
{
    QList<TableResto> r;
    // A NULL status is read as a free table.
    for (const Ligne& x : l)
        r.append({lireEntier(x.texte(u"id")), x.texte(u"numero_table"), x.valeur(u"nom"),
                  x.estNul(u"statut") ? QStringLiteral("libre") : x.texte(u"statut")});
    return r;
}

// Filters on the user but not on the session, so an order put on hold during an earlier session is
// listed too. The count takes in every line of the order, whatever its status.
RequeteResto enAttente(const UtilisateurActuel& acteur)
{
    return {QStringLiteral("SELECT v.id, v.totalVente, v.created_at, t.numero_table, (SELECT COUNT(*) FROM caisse_resto_temps c "
                           "WHERE c.vente_id = v.id) AS n FROM ventes v LEFT JOIN table_restaurants t ON t.id = v.table_id WHERE "
                           "v.user_id = :u AND v.type_caisse = 'resto' AND v.statut = 'attente' AND v.deleted_at IS NULL "
                           "ORDER BY v.created_at DESC"),
            {{"u", acteur.id}}};
}

QList<CommandeEnAttenteResto> enAttente(const Lignes& l)
{
    QList<CommandeEnAttenteResto> r;
    for (const Ligne& x : l) {
        const QString cree = x.texte(u"created_at");
        // In a "YYYY-MM-DD HH:MM:SS" text, the five characters from position 11 are the hour and
        // minutes. A shorter or NULL value gives an empty time.
        r.append({lireEntier(x.texte(u"id")), x.valeur(u"numero_table"), lireDecimal(x.texte(u"totalVente")), lireEntier(x.texte(u"n")),
                  cree.size() >= 16 ? cree.mid(11, 5) : QString()});
    }
    return r;
}

RequeteResto serveurGarde(const UtilisateurActuel& acteur)
{
    return {QStringLiteral("SELECT caisse_serveur_defaut_id AS s, caisse_serveur_defaut_actif AS a FROM users WHERE id = :u"),
            {{"u", acteur.id}}};
}

// Only "1" counts as active; a NULL or a missing user row means no kept waiter.
QPair<bool, std::optional<qint64>> serveurGarde(const Lignes& l)
{
    if (l.isEmpty())
        return {false, std::nullopt};
    return {l.first().texte(u"a") == QLatin1String("1"), entierOuNull(l.first().valeur(u"s"))};
}

QList<RequeteResto> etat(const UtilisateurActuel& acteur)
{
    // The session and the order as SQL expressions, so that each read goes in the same message as the one it follows.
    const QString sessionSql = QStringLiteral("(SELECT id FROM sessionventes WHERE ") + conditionSession + u')';
    // Repeats the conditions and ordering of the commande query, so the lines read belong to the
    // order read beside them; change both together. With no open session the inner SELECT is NULL,
    // the comparison matches nothing, and no order or lines come back.
    const QString venteSql = QStringLiteral("(SELECT v.id FROM ventes v WHERE v.user_id = :u AND v.type_caisse = 'resto' AND "
                                            "v.session_id = %1 AND v.statut = 'encours' AND v.deleted_at IS NULL ORDER BY v.id "
                                            "LIMIT 1)")
                                 .arg(sessionSql);
    // The nested expressions use both :u and :vd, so this map replaces the smaller ones returned
    // by commande and lignesCommande, of which only the SQL is kept.
    const QVariantMap pv{{"u", acteur.id}, {"vd", QString::number(acteur.id)}};
    // The session's row also carries the kept waiter (as serveurGarde reads him) and the customer orders waiting.
    const QString sessionEtat = QStringLiteral("SELECT id, numero, statut_verrouillage, (SELECT caisse_serveur_defaut_id FROM users WHERE "
                                               "id = :u) AS s, (SELECT caisse_serveur_defaut_actif FROM users WHERE id = :u) AS a, "
                                               "(SELECT COUNT(*) FROM commande_client_tables WHERE statut = 'en_attente') AS n FROM "
                                               "sessionventes WHERE ")
                                + conditionSession;
    // The positions are a contract with the other etat, which reads them by index: session, order,
    // lines, tables, orders on hold.
    return {{sessionEtat, pv}, {commande(acteur, sessionSql).first, pv}, {lignesCommande(acteur, venteSql).first, pv}, tables(),
            enAttente(acteur)};
}

EtatCaisseResto etat(const QList<ResultatRequete>& r)
{
    EtatCaisseResto e;
    e.session = session(r[0].lignes);
    // Without a session everything else keeps its default, tables included. The return also
    // protects the waiting count below, which takes the first session row unchecked.
    if (!e.session)
        return e;
    e.commande = commande(r[1].lignes, r[2].lignes);
    // The order row carries ttc and ht under the names sousTotaux expects. That function needs a
    // row, so it is called only once an order id has been read.
    if (e.commande.id)
        e.sousTotaux = sousTotaux(r[1].lignes);
    e.tables = tables(r[3].lignes);
    e.enAttente = enAttente(r[4].lignes);
    e.serveurGarde = serveurGarde(r[0].lignes);
    e.commandesClientsEnAttente = lireEntier(r[0].lignes.first().texte(u"n"));
    return e;
}

} // namespace lectures_resto
