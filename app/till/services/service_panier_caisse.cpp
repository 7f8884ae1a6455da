/*
 * Runs the cart of a till: products enter a seller's open sale by barcode, lines are changed or
 * removed, and the sale is parked, resumed or deleted. A change checks the seller's right, then
 * works in a replayable transaction that checks the session lock, locks rows and writes, and the
 * promotion engine reworks the totals of a sale that stays open. That sale is found through
 * encours_cle, a key made of seller and till type. Adding a product sends its lock, reads and
 * guards as one batch and picks the answers by position, so the order of that batch matters.
 * Transaction bodies may run more than once, so what they keep outside the database has to be
 * reset at their start.
 */
#include "till/services/service_panier_caisse.h"
#include "catalogue/services/tva_ligne.h"

#include "core/donnees/nombre_saisi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/garde.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/donnees/numero_document.h"
#include "core/session/verrou_session.h"
#include "settings/formater_quantite.h"
#include "stock/services/lots_peremption.h"
#include "till/services/complements_caisse.h"
#include "till/services/etat_caisse.h"
#include "till/services/moteur_promotions.h"
#include "till/services/stock_caisse.h"
#include "till/journees/services/verrous_nommes.h"
#include "core/session/etat_session.h"

namespace {

// An absent id becomes an invalid QVariant, so that the column is bound as NULL and not as 0.
QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

// Reads a number in the C locale, whatever the workstation's settings: " 12.50 " gives 12.5. Text
// that is empty or not a number, such as "12,5", gives 0 rather than an error, so a caller can't
// tell a missing value from a real zero.
double decimal(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The line-table names joined into SQL come from this list only.
QString tableLignesAutorisee(const QString& t)
{
    if (t == QLatin1String("ventedetailtemps") || t == QLatin1String("caisse_resto_temps"))
        return t;
    // A table name can't be bound as a parameter, so an unknown one is stopped here, before any
    // SQL is built from it.
    throw std::invalid_argument("table de lignes inconnue : " + t.toStdString());
}

// Finds the seller's open sale and keeps its row locked until the transaction ends, so a
// concurrent add or quantity change on the same cart waits. Returns nothing when no sale is open,
// in which case the caller decides whether that is an error.
std::optional<qint64> venteEncoursVerrouillee(ConnexionTransaction& cx, qint64 vendeurId)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id FROM ventes WHERE encours_cle = :k FOR UPDATE"),
                                 {{"k", ServicePanierCaisse::cleVenteEncours(vendeurId, QStringLiteral("caisse"))}})
                         .lignes;
    if (l.isEmpty())
        return std::nullopt;
    return lireEntier(l.first().texte(u"id"));
}

// The product's VAT rate, else the company's default rate as read, else 18.
double tauxTvaLu(const Ligne& produit, const std::optional<QString>& defaut)
{
    return tauxTvaLigne(tauxTvaDuProduit(produit), tauxTvaDefautLu(defaut));
}

// The price engine's resolution of a line, as "column = :parameter" assignments.
QString colonnesResolution(const ResolutionPrix& r, QVariantMap& p)
{
    // The r_ prefix keeps these parameters apart from those the callers already hold, such as :u,
    // :s, :c or :id. The map is filled as a side effect, so a caller must call this before it
    // hands its map on with the SQL. Absent ids are written as NULL, which clears the rule or
    // surcharge left by an earlier resolution of the same line.
    p.insert(QStringLiteral("r_u"), param(r.uniteVenteId));
    p.insert(QStringLiteral("r_r"), param(r.reglePrixId));
    p.insert(QStringLiteral("r_s"), param(r.surchargeContexteId));
    p.insert(QStringLiteral("r_c"), r.coefficient);
    p.insert(QStringLiteral("r_ctx"), param(r.contexteVenteId));
    p.insert(QStringLiteral("r_cat"), param(r.categorieTarifaireClientId));
    p.insert(QStringLiteral("r_h"), r.hashResolution);
    return QStringLiteral("unite_vente_id = :r_u, regle_prix_appliquee_id = :r_r, surcharge_contexte_appliquee_id = :r_s, "
                          "coefficient_conversion_applique = :r_c, contexte_vente_id = :r_ctx, categorie_tarifaire_client_id = "
                          ":r_cat, hash_resolution = :r_h");
}

// The chosen complements of the line the statement just before inserted (LAST_INSERT_ID()), in their order.
std::pair<QString, QVariantMap> insertionComplements(const QList<ComplementChoisi>& choisis)
{
    // The list must not be empty, because the derived table would then have no SELECT in it; the
    // add calls this only when something was chosen.
    QStringList valeurs;
    QVariantMap p;
    for (int i = 0; i < choisis.size(); ++i) {
        // One SELECT per complement, with the index in the parameter names: two choices give :k0,
        // :n0, :p0 and :k1, :n1, :p1. The column o carries that index, since a UNION ALL alone
        // guarantees no order.
        valeurs << QStringLiteral("SELECT %1 AS o, :k%1 AS c, :n%1 AS n, :p%1 AS p").arg(i);
        p.insert(QStringLiteral("k%1").arg(i), choisis[i].id);
        p.insert(QStringLiteral("n%1").arg(i), choisis[i].libelle);
        p.insert(QStringLiteral("p%1").arg(i), choisis[i].prixSupplement);
    }
    // Label and price are copied into the row, so the line keeps them if the complement changes
    // later. Once this has run, LAST_INSERT_ID() no longer gives the line's id but that of a
    // complement row, and a statement that needs the line has to restore it first.
    return {QStringLiteral("INSERT INTO ventedetailtemp_complements (ventedetailtemp_id, complement_id, libelle_fige, prix_fige, "
                           "quantite, created_at, updated_at) SELECT LAST_INSERT_ID(), x.c, x.n, x.p, 1, NOW(), NOW() FROM (%1) x "
                           "ORDER BY x.o")
                .arg(valeurs.join(QStringLiteral(" UNION ALL "))),
            p};
}

// Takes the first column of the first row, whatever its name, so the query must select the id
// first.
std::optional<qint64> idOuvert(ConnexionTransaction& cx, const QString& sql, const QVariantMap& p = {})
{
    const Lignes l = cx.executer(sql, p).lignes;
    if (l.isEmpty())
        return std::nullopt;
    return lireEntier(l.first().valeurA(0));
}

} // namespace

namespace {

// Kept apart from its execution because the add also sends it inside its batch. The default unit
// comes first, then the others by id, which gives the dialog a stable order.
std::pair<QString, QVariantMap> requeteUnitesVente(const QString& code)
{
    return {QStringLiteral("SELECT u.id, u.libelle, u.est_defaut FROM unites_vente u JOIN produits p ON p.id = u.produit_id WHERE "
                           "p.codebarre = :c AND u.actif = 1 ORDER BY u.est_defaut DESC, u.id"),
            {{"c", code.trimmed()}}};
}

QList<OptionUniteVente> lireUnitesVente(const Lignes& lignes)
{
    QList<OptionUniteVente> r;
    for (const Ligne& l : lignes)
        r.append({lireEntier(l.texte(u"id")), l.texte(u"libelle"), l.texte(u"est_defaut") == u"1"});
    // A single unit leaves nothing to choose, so the list is emptied and the caller has no dialog
    // to show. The add uses the same threshold of two units when it decides whether a choice is
    // needed.
    if (r.size() < 2)
        r.clear();
    return r;
}

} // namespace

// Goes through the query and the reader that the add uses, so the units listed here match those
// returned with a required choice.
QList<OptionUniteVente> ServicePanierCaisse::listerUnitesVente(const QString& code)
{
    const auto [sql, p] = requeteUnitesVente(code);
    return lireUnitesVente(base_.requete(sql, p));
}

VenteOuverte ServicePanierCaisse::chargerVenteOuverte()
{
    // The answers are taken by position: requetesVenteOuverte puts the sale first and its lines
    // second, and lireVenteOuverte expects them in that order. Both reads share one transaction.
    const UtilisateurActuel acteur = utilisateurActuel();
    const QList<ResultatRequete> lus =
        base_.transaction([&](ConnexionTransaction& cx) { return cx.executerEnSuiteEtValider(requetesVenteOuverte(acteur)); });
    return lireVenteOuverte(lus[0].lignes, lus[1].lignes);
}

// Returns the queries without running them, so that they can also travel with other statements.
// Both find the sale by its key, as its id is not known yet.
QList<std::pair<QString, QVariantMap>> ServicePanierCaisse::requetesVenteOuverte(const UtilisateurActuel& vendeur)
{
    const QString vente = QStringLiteral("FROM ventes WHERE encours_cle = :k");
    const QString cle = cleVenteEncours(vendeur.id, QStringLiteral("caisse"));
    // With no open sale the subquery yields NULL, which equals nothing, so the second query
    // returns no line instead of failing. The LEFT JOIN keeps a line whose product row is gone.
    // Newest lines come first, and the id settles equal creation times.
    return {{QStringLiteral("SELECT id, numvente, totalVente, contexte_vente_id, serveur_id ") + vente, {{"k", cle}}},
            {QStringLiteral("SELECT d.id, d.produit_id, d.quantiteVendue, d.prixUnitaire, d.totalGeneral, d.est_negocie, "
                            "d.prix_original, d.promotion_offerte, d.promotion_reduction, d.promotion_prix_fixe, p.libelle, "
                            "p.codebarre FROM ventedetailtemps d LEFT JOIN produits p ON p.id = d.produit_id "
                            "WHERE d.user_id = :u AND d.vente_id = (SELECT id ")
                 + vente + QStringLiteral(") ORDER BY d.created_at DESC, d.id DESC"),
             {{"u", vendeur.id}, {"k", cle}}}};
}

VenteOuverte ServicePanierCaisse::lireVenteOuverte(const Lignes& vente, const Lignes& lignes)
{
    // No open sale is a normal state of the till, answered with the shared empty value.
    if (vente.isEmpty())
        return venteOuverteVide;
    VenteOuverte o;
    o.id = lireEntier(vente.first().texte(u"id"));
    for (const Ligne& r : lignes) {
        LignePanier p;
        p.estNegocie = r.texte(u"est_negocie") == QLatin1String("1");
        // One of the three promotion flags is enough to mark the line as promoted.
        p.enPromotion = r.texte(u"promotion_offerte") == QLatin1String("1")
                        || r.texte(u"promotion_reduction") == QLatin1String("1")
                        || r.texte(u"promotion_prix_fixe") == QLatin1String("1");
        // The original price stays unset when the column is NULL: reading it through decimal would
        // turn "no original price" into a price of 0.
        if (!r.estNul(u"prix_original"))
            p.prixOriginal = decimal(r.texte(u"prix_original"));
        p.id = lireEntier(r.texte(u"id"));
        p.codeBarre = r.texte(u"codebarre");
        p.libelle = r.texte(u"libelle");
        p.quantite = decimal(r.texte(u"quantiteVendue"));
        p.prixUnitaire = decimal(r.texte(u"prixUnitaire"));
        p.total = decimal(r.texte(u"totalGeneral"));
        // The total shown is the sum of the lines just read, not the totalVente column, so it
        // agrees with the lines on screen.
        o.total += p.total;
        o.lignes.append(p);
    }
    return o;
}

void ServicePanierCaisse::recalculerTotauxVente(ConnexionTransaction& cx, qint64 venteId)
{
    MoteurPromotions::ecrireTotauxVente(cx, venteId);
}

// Sums the prices frozen on the line's complements, each times its own quantity, not the line's.
// No complement gives 0, through COALESCE.
double ServicePanierCaisse::supplementComplements(ConnexionTransaction& cx, qint64 ligneId)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT COALESCE(SUM(prix_fige * quantite), 0) AS m FROM "
                                                "ventedetailtemp_complements WHERE ventedetailtemp_id = :i"),
                                 {{"i", ligneId}})
                         .lignes;
    return l.isEmpty() ? 0 : decimal(l.first().texte(u"m"));
}

double ServicePanierCaisse::tauxTvaProduit(ConnexionTransaction& cx, const Ligne& produit)
{
    const std::optional<double> taux = tauxTvaDuProduit(produit);
    // A product rate of 0 is a real rate and is kept; only a missing or negative one falls back on
    // the default, which is read from the database in that case alone.
    return taux && *taux >= 0 ? *taux : lireTauxTvaDefaut(cx);
}

std::optional<qint64> ServicePanierCaisse::lireMagasinParDefaut(ConnexionTransaction& cx)
{
    return idOuvert(cx, QStringLiteral("SELECT id FROM magasins ORDER BY id LIMIT 1"));
}

std::optional<qint64> ServicePanierCaisse::lireCategorieTarifaireClient(ConnexionTransaction& cx,
                                                                        std::optional<qint64> clientId)
{
    // A sale without a client needs no query. An unknown client gives the same result, so pricing
    // goes on without a client category.
    if (!clientId)
        return std::nullopt;
    const Lignes l = cx.executer(QStringLiteral("SELECT categorie_tarifaire_client_id FROM clients WHERE id = :i"),
                                 {{"i", *clientId}})
                         .lignes;
    if (l.isEmpty())
        return std::nullopt;
    return entierColonne(l.first(), u"categorie_tarifaire_client_id");
}

// Runs the statement at once, for callers that do not group it with others through
// requeteResolutionLigne.
void ServicePanierCaisse::enregistrerResolutionLigne(ConnexionTransaction& cx, qint64 ligneId, const ResolutionPrix& r,
                                                     const QString& tableLignes)
{
    const auto [sql, p] = requeteResolutionLigne(ligneId, r, tableLignes);
    cx.executer(sql, p);
}

std::pair<QString, QVariantMap> ServicePanierCaisse::requeteResolutionLigne(qint64 ligneId, const ResolutionPrix& r,
                                                                            const QString& tableLignes)
{
    QVariantMap p{{"id", ligneId}};
    // Building the text also adds the r_ parameters to p, so p is complete only after this line
    // and must not be copied before it. The table name goes through the allowed list, since it is
    // joined into the SQL.
    const QString sql = QStringLiteral("UPDATE `%1` SET %2 WHERE id = :id").arg(tableLignesAutorisee(tableLignes), colonnesResolution(r, p));
    return {sql, p};
}

namespace {

// Takes `k` numbers of the prefix's series under its counter row; returns the first.
qint64 reserverNumerosVente(ConnexionTransaction& cx, const QString& prefixe, qint64 k)
{
    // FOR UPDATE makes concurrent sales of the same prefix wait here until this transaction ends,
    // so two of them can't take the same numbers. If the transaction rolls back, the counter goes
    // back with it and the numbers are free again.
    const QString lecture = QStringLiteral("SELECT valeur FROM compteurs_documents "
                                           "WHERE table_numerotee = 'ventes' AND cle = :c FOR UPDATE");
    Lignes compteur = cx.executer(lecture, {{"c", prefixe}}).lignes;
    if (compteur.isEmpty()) {
        // Inserted only on first use: an upsert on every sale would take gap locks beside the other counters.
        cx.executer(QStringLiteral("INSERT IGNORE INTO compteurs_documents (table_numerotee, cle, valeur, created_at, "
                                   "updated_at) VALUES ('ventes', :c, 0, NOW(), NOW())"),
                    {{"c", prefixe}});
        // Read again even after our own INSERT: another transaction may have created the row
        // first, in which case INSERT IGNORE did nothing and the value to continue from is the
        // other's.
        compteur = cx.executer(lecture, {{"c", prefixe}}).lignes;
    }
    // Zero means that the series has not started, not that number 0 was given.
    qint64 n = compteur.isEmpty() ? 0 : lireEntier(compteur.first().texte(u"valeur"));
    // The highest number is found by numeric order, as text order would place VC99999999 above
    // VC100000000. SQL positions start at 1 and Qt's at 0: for the prefix VC, SUBSTRING starts at
    // 3 while mid starts at 2, and both leave 00000042 from VC00000042.
    if (n == 0) {
        // First use: continue after the highest number ever given, deleted sales included.
        const Lignes l = cx.executer(QStringLiteral("SELECT numvente FROM ventes WHERE numvente LIKE :p "
                                                    "ORDER BY CAST(SUBSTRING(numvente, :d) AS UNSIGNED) DESC LIMIT 1"),
                                     {{"p", motifContient(prefixe).mid(1)}, {"d", prefixe.size() + 1}})
                             .lignes;
        if (!l.isEmpty())
            n = lireEntier(l.first().texte(u"numvente").mid(prefixe.size()));
    }
    // The counter holds the last number taken. With n = 42 and k = 10 it becomes 52 and the method
    // returns 43, so the caller owns 43 to 52.
    cx.executer(QStringLiteral("UPDATE compteurs_documents SET valeur = :v, updated_at = NOW() "
                               "WHERE table_numerotee = 'ventes' AND cle = :c"),
                {{"v", n + k}, {"c", prefixe}});
    return n + 1;
}

// The store's block of the series: its rows hold the last number given and the block's last number.
qint64 numeroDuBlocVente(ConnexionTransaction& cx, const QString& prefixe, const QString& magasin)
{
    // Two rows per store and prefix: for VC and a store M1, the key VC|M1 holds the last number
    // given and VC|M1|fin the end of the block. Stores therefore lock rows of their own and meet
    // on the shared counter only when a block runs out.
    const QString cle = prefixe + u'|' + magasin;
    const QVariantMap p{{"c", cle}, {"f", cle + QStringLiteral("|fin")}};
    const QString lecture = QStringLiteral("SELECT cle, valeur FROM compteurs_documents WHERE table_numerotee = 'ventes' AND "
                                           "cle IN (:c, :f) FOR UPDATE");
    Lignes l = cx.executer(lecture, p).lignes;
    // Both rows are needed, so they are created together. INSERT IGNORE leaves a row that another
    // transaction has just added, and the second read then returns its values under lock.
    if (l.size() < 2) {
        // The store's first sale: its rows, empty.
        cx.executer(QStringLiteral("INSERT IGNORE INTO compteurs_documents (table_numerotee, cle, valeur, created_at, updated_at) "
                                   "VALUES ('ventes', :c, 0, NOW(), NOW()), ('ventes', :f, 0, NOW(), NOW())"),
                    p);
        l = cx.executer(lecture, p).lignes;
    }
    // The rows may come back in either order, so each value is assigned by its key. Rows just
    // created leave both at 0, which the next test treats as a spent block.
    qint64 dernier = 0, fin = 0;
    for (const Ligne& x : l)
        (x.texte(u"cle") == cle ? dernier : fin) = lireEntier(x.texte(u"valeur"));
    // With the last number at 43 and the end at 52, this sale gets 44. At 52 of 52 nothing is left
    // and a new block is taken.
    if (dernier > 0 && dernier < fin) {
        cx.executer(QStringLiteral("UPDATE compteurs_documents SET valeur = :v, updated_at = NOW() WHERE table_numerotee = "
                                   "'ventes' AND cle = :c"),
                    {{"v", dernier + 1}, {"c", cle}});
        return dernier + 1;
    }
    // The block is spent: the next one, from the shared series.
    const qint64 premier = reserverNumerosVente(cx, prefixe, tailleBlocNumeros);
    // One UPDATE sets both rows. If the new block starts at 53 and holds ten numbers, the first
    // row gets 53 and the end row 62. The first number goes to the current sale, which is why it
    // is stored as already given.
    QVariantMap q = p;
    q.insert(QStringLiteral("n"), premier);
    q.insert(QStringLiteral("b"), premier + tailleBlocNumeros - 1);
    cx.executer(QStringLiteral("UPDATE compteurs_documents SET valeur = IF(cle = :c, :n, :b), updated_at = NOW() WHERE "
                               "table_numerotee = 'ventes' AND cle IN (:c, :f)"),
                q);
    return premier;
}

} // namespace

// Must run in the transaction that inserts the sale, because the number is protected by the
// counter's row lock until the commit. An empty store code selects the shared series, any other
// the store's own block; with blocks, numbers of different stores don't follow the order in which
// the sales were opened.
QString ServicePanierCaisse::numeroVente(ConnexionTransaction& cx, const QString& prefixe, const QString& magasinChaine)
{
    const qint64 n = magasinChaine.isEmpty() ? reserverNumerosVente(cx, prefixe, 1) : numeroDuBlocVente(cx, prefixe, magasinChaine);
    // Padded to eight digits, so 42 gives VC00000042. A longer number is not cut.
    return prefixe + QString::number(n).rightJustified(8, u'0');
}

// Takes the lock at once and throws if it is not granted. The add doesn't call this: it sends the
// same query inside its batch and checks the answer afterwards, which is why query and check are
// separate methods.
void ServicePanierCaisse::verrouillerVenteUtilisateur(ConnexionTransaction& cx, qint64 vendeurId, const QString& typeCaisse)
{
    const auto [sql, p] = requeteVerrouVenteUtilisateur(vendeurId, typeCaisse);
    exigerVerrouVenteUtilisateur(cx.executer(sql, p));
}

std::pair<QString, QVariantMap> ServicePanierCaisse::requeteVerrouVenteUtilisateur(qint64 vendeurId, const QString& typeCaisse)
{
    return {QStringLiteral("SELECT %1 AS ok").arg(colonneVerrouNomme()), parametresVerrouVenteUtilisateur(vendeurId, typeCaisse)};
}

void ServicePanierCaisse::exigerVerrouVenteUtilisateur(const ResultatRequete& reponse)
{
    // No row at all is treated like a refusal, through an empty text.
    exigerVerrouVenteUtilisateur(reponse.lignes.isEmpty() ? QString() : reponse.lignes.first().texte(u"ok"));
}

QVariantMap ServicePanierCaisse::parametresVerrouVenteUtilisateur(qint64 vendeurId, const QString& typeCaisse)
{
    return {{"n", nomVerrouVenteUtilisateur(vendeurId, typeCaisse)}, {"s", 10}};
}

void ServicePanierCaisse::exigerVerrouVenteUtilisateur(const QString& obtenu)
{
    // Only the text 1 counts as a lock held. An empty answer is refused, and so is the word
    // 'choix' that the add's conditional query can return in its place.
    if (obtenu != QLatin1String("1"))
        throw ErreurMetier(QStringLiteral("Une autre opération sur cette vente est en cours, réessayez."));
}

// Seller 7 at the till type caisse gives 7_caisse. The reads of the open sale compare this text
// with ventes.encours_cle, so its format must match the values of that column.
QString ServicePanierCaisse::cleVenteEncours(qint64 vendeurId, const QString& typeCaisse)
{
    return QStringLiteral("%1_%2").arg(vendeurId).arg(typeCaisse);
}

// Made of the same two parts as cleVenteEncours, so that the named lock and the key cover the same
// seller and till type.
QString ServicePanierCaisse::nomVerrouVenteUtilisateur(qint64 vendeurId, const QString& typeCaisse)
{
    return QStringLiteral("corvelle_vente_encours_%1_%2").arg(vendeurId).arg(typeCaisse);
}

// Adds one unit with the choices already made: complements and sale unit are taken as given, and
// no dialog is asked for. When etat is given, it receives the state of the till after the add.
QString ServicePanierCaisse::ajouterProduit(std::optional<qint64> clientId, const QString& code,
                                            const QList<qint64>& complements, std::optional<qint64> contexteVenteId,
                                            std::optional<qint64> serveurId, std::optional<qint64> uniteVenteId, EtatCaisse* etat)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("caisse.operation"));
    const QString c = code.trimmed();
    // Tested after trimming, so a code made of spaces is refused before a transaction is opened.
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le champ code-barres est requis."));
    return ajouterEtLire(etat, acteur, [&](ConnexionTransaction& cx, const auto& lectures, QList<ResultatRequete>* lus) {
        return ajouterParCodeBarre(cx, clientId, c, complements, contexteVenteId, serveurId, uniteVenteId, acteur, false,
                                   lectures, lus);
    });
}

// Tries the add without any choice. When the product needs one, nothing is written, choix receives
// what there is to choose from and the result is empty; the caller can then come back through
// ajouterProduit with the answer. In that case etat is left untouched, because the exception
// leaves before it is filled.
std::optional<QString> ServicePanierCaisse::ajouterSiSansChoix(std::optional<qint64> clientId, const QString& code,
                                                               std::optional<qint64> contexteVenteId,
                                                               std::optional<qint64> serveurId,
                                                               EtatCaisse* etat, ChoixProduit* choix)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("caisse.operation"));
    const QString c = code.trimmed();
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le champ code-barres est requis."));
    try {
        return ajouterEtLire(etat, acteur, [&](ConnexionTransaction& cx, const auto& lectures, QList<ResultatRequete>* lus) {
            // No complement and no sale unit are passed, and the true flag asks the add to stop
            // with ChoixRequis if either has to be chosen.
            return ajouterParCodeBarre(cx, clientId, c, {}, contexteVenteId, serveurId, std::nullopt, acteur, true, lectures, lus);
        });
    } catch (const ChoixRequis& r) {
        // Caught outside the transaction, so the exception has already ended it without a commit.
        // A caller that only wants to know whether the add went through may pass no choix.
        if (choix)
            *choix = r.choix;
        return std::nullopt;
    }
}

// Shared by both ways of adding. The reads that refresh the screen are handed to the add, which
// can send them along with its last statements and save a further exchange with the server.
QString ServicePanierCaisse::ajouterEtLire(EtatCaisse* etat, const UtilisateurActuel& acteur,
                                           const std::function<QString(ConnexionTransaction&, const QList<std::pair<QString, QVariantMap>>&,
                                                                       QList<ResultatRequete>*)>& ajout)
{
    const QList<std::pair<QString, QVariantMap>> lectures = etat ? requetesEtatCaisse(acteur) : QList<std::pair<QString, QVariantMap>>();
    QList<ResultatRequete> lus;
    // A replay sends the reads again: what they read comes from the attempt that committed.
    const QString message = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Without this, a second attempt would append its answers to those of the first, and the
        // count tested below would no longer match.
        lus.clear();
        return ajout(cx, lectures, etat ? &lus : nullptr);
    });
    // As many answers as queries means that the reads travelled with the add. Otherwise the state
    // is read separately, now that the transaction has ended.
    if (etat)
        *etat = lus.size() == lectures.size() ? lireEtatCaisse(lus) : lireEtatCaisse(base_, acteur);
    return message;
}

// Adds one unit of a product, opening the sale if needed. The batch is read by position: 0 is the
// lock, 1 the product with the settings, 2 the sale and the product's line, 3 the sale's lines,
// and the complement checks start at 4. The guard, the second product read and the dialog queries
// come after them. A query inserted before the end shifts these positions, so the indexes used
// further down have to follow.
QString ServicePanierCaisse::ajouterParCodeBarre(ConnexionTransaction& cx, std::optional<qint64> clientId,
                                                 const QString& code, const QList<qint64>& complements,
                                                 std::optional<qint64> contexteVenteId, std::optional<qint64> serveurId,
                                                 std::optional<qint64> uniteVenteId, const UtilisateurActuel& acteur, bool sansChoix,
                                                 const QList<std::pair<QString, QVariantMap>>& lecturesFinales,
                                                 QList<ResultatRequete>* lus)
{
    // The named lock and the unique key on the open sale keep one 'encours' sale per seller and till; taken before
    // any read, so this transaction's snapshot already holds the seller's previous add.
    // After the lock, in one read: the session's lock, the product, the store's stock switch, the default VAT rate,
    // the open session and day, the default store, the product's price settings and complement groups.
    // Then one locking read for the sale and the product's line in it: a plain read would not see a sale another
    // workstation committed after this snapshot. Last, the sale's lines as the promotion pass reads them, under that
    // lock. The four go in one message; the server runs the reads once the lock is granted.
    MoteurPromotions promotions(cx, acteur);
    // Given to the engine before the pass, because the pass is what sends them; promotions.lus()
    // returns their answers at the end.
    promotions.lireAvantValidation(lecturesFinales);
    // Without a choice yet, the lock is not taken when the product asks for one (read before it), and the row lock
    // neither: the message's last statement then rolls the transaction back, and the dialogs open after one message.
    const QVariantMap verrou = parametresVerrouVenteUtilisateur(acteur.id, QStringLiteral("caisse"));
    std::pair<QString, QVariantMap> prise = requeteVerrouVenteUtilisateur(acteur.id, QStringLiteral("caisse"));
    // Stays empty for an add whose choices are made, where the sale's row is read without a
    // further condition.
    QString siVerrouTenu;
    if (sansChoix) {
        // True when the product already has a line in the open sale. A further unit then joins
        // that line and its complements, so the groups are not offered again.
        const QString dejaVendu = QStringLiteral(
            "EXISTS (SELECT 1 FROM ventes v JOIN ventedetailtemps d ON d.vente_id = v.id JOIN produits p ON p.id = d.produit_id "
            "WHERE v.encours_cle = :k AND d.user_id = :u AND d.statut = 'encours' AND p.codebarre = :c)");
        // IF evaluates just the branch it selects, so the lock is not requested when the answer is
        // 'choix'. Two active units always ask for a choice. A group with an active complement
        // asks for one only if the product is not yet in the cart. The column deja is returned as
        // well, because it is needed after a rollback.
        prise.first = QStringLiteral(
            "SELECT IF(x.unites >= 2 OR (x.groupes AND NOT x.deja), 'choix', %1) AS ok, x.deja FROM (SELECT (SELECT COUNT(*) "
            "FROM unites_vente u JOIN produits p ON p.id = u.produit_id WHERE p.codebarre = :c AND u.actif = 1) AS unites, "
            "EXISTS (SELECT 1 FROM groupes_complements g JOIN produits p ON p.id = g.produit_id WHERE p.codebarre = :c AND "
            "g.actif = 1 AND EXISTS (SELECT 1 FROM complements k WHERE k.groupe_complement_id = g.id AND k.actif = 1)) AS "
            "groupes, %2 AS deja) x")
                          .arg(colonneVerrouNomme(), dejaVendu);
        // The conditional query needs these three besides the lock's own parameters.
        prise.second.insert(QStringLiteral("c"), code);
        prise.second.insert(QStringLiteral("u"), acteur.id);
        prise.second.insert(QStringLiteral("k"), cleVenteEncours(acteur.id, QStringLiteral("caisse")));
        // Appended directly after :k in the sale's read, hence the leading space. When the lock is
        // not held the condition is false, no row matches and none is locked.
        siVerrouTenu = QStringLiteral(" AND ") + conditionVerrouNommeTenu();
    }
    // With them, the reads that check the chosen complements, these read behind their guards.
    QList<std::pair<QString, QVariantMap>> lectures{prise,
         {QStringLiteral("SELECT p.*, %1, (SELECT gestionStock FROM magasins ORDER BY statut = 'ac' DESC, id LIMIT 1) "
                                   "AS c_gestion, (SELECT valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut' "
                                   "LIMIT 1) AS c_tva, (SELECT id FROM sessionventes WHERE vendeur = :v AND type_caisse = "
                                   "'caisse' AND statut = 'Ouvert' LIMIT 1) AS c_s, (SELECT id FROM journees WHERE statut = "
                                   "'Ouvert' LIMIT 1) AS c_j, (SELECT id FROM magasins ORDER BY id LIMIT 1) AS c_m, %2, "
                                   "(SELECT COUNT(*) FROM groupes_complements WHERE produit_id = p.id AND actif = 1) AS c_groupes, "
                                   "(SELECT COUNT(*) FROM groupes_complements g WHERE g.produit_id = p.id AND g.actif = 1 AND "
                                   "EXISTS (SELECT 1 FROM complements k WHERE k.groupe_complement_id = g.id AND k.actif = 1)) "
                                   "AS c_choix, (SELECT COUNT(*) FROM unites_vente WHERE produit_id = p.id AND actif = 1) AS c_unites "
                                   "FROM (SELECT 1) x LEFT JOIN produits p ON p.codebarre = :c LIMIT 1")
              .arg(colonnesSessionVerrouillee(), MoteurPrix::colonnesParametres(QStringLiteral("p.id"))),
          {{"vs_u", acteur.id}, {"c", code}, {"v", QString::number(acteur.id)}, {"mp_c", param(contexteVenteId)}}},
         {QStringLiteral("SELECT v.id, v.numvente, v.contexte_vente_id, v.serveur_id, d.id AS ligne_id, d.quantiteVendue FROM ventes v "
                         "LEFT JOIN ventedetailtemps d ON d.vente_id = v.id AND d.produit_id = (SELECT id FROM produits WHERE "
                         "codebarre = :c LIMIT 1) AND d.user_id = :u AND d.statut = 'encours' WHERE v.encours_cle = :k%1 "
                         "FOR UPDATE")  // verrou: clé unique ventes.ventes_encours_cle_unique
              .arg(siVerrouTenu),
          {{"u", acteur.id}, {"c", code}, {"n", verrou.value(QStringLiteral("n"))}, {"k", cleVenteEncours(acteur.id, QStringLiteral("caisse"))}}},
         {promotions.requeteLignesVente(QStringLiteral("(SELECT id FROM ventes WHERE encours_cle = :k)")),
          {{"k", cleVenteEncours(acteur.id, QStringLiteral("caisse"))}}}};
    // The product is designated by a subquery on its barcode, because its id is not known when the
    // batch is sent.
    lectures << requetesChoixComplements(QStringLiteral("(SELECT id FROM produits WHERE codebarre = :c LIMIT 1)"), {{"c", code}},
                                         complements);
    // Last, the product's guard, which its deletion writes too, and the product read again behind it: one deleted
    // since the first read is not added.
    const qsizetype lectureGardee = lectures.size() + 1;
    // Two entries are added, the guard and then the read. With seven queries before them, the
    // guard is at 7 and the read at 8, which is why lectureGardee is the size plus one.
    lectures << instructionGardeDe(QStringLiteral("produits"), QStringLiteral("SELECT id FROM produits WHERE codebarre = :c LIMIT 1"),
                                   {{"c", code}})
             << std::pair{QStringLiteral("SELECT id FROM produits WHERE codebarre = :c LIMIT 1"), QVariantMap{{"c", code}}};
    // Without a choice yet, what the dialogs would offer: no second message before they open.
    const qsizetype lecturesChoix = lectures.size();
    // The units give one answer and the complements the next three, read below as lecturesChoix
    // and its offsets 1 to 3. The conditional rollback has to stay last, after everything the
    // dialogs need has been read.
    if (sansChoix)
        lectures << requeteUnitesVente(code) << requetesComplementsParCodeBarre(code)
                 << std::pair{ConnexionTransaction::annulationSi(QStringLiteral("NOT (") + conditionVerrouNommeTenu() + u')'),
                              QVariantMap{{"n", verrou.value(QStringLiteral("n"))}}};
    QList<ResultatRequete> verrouEtLecture;
    // True means that the batch ended in its own rollback; the answers read before it are still
    // available. With the choices made, the batch has no such statement, and the comma expression
    // stores the answers and yields false.
    const bool annulee = sansChoix ? cx.executerEnSuiteSaufAnnulation(lectures, verrouEtLecture)
                                   : (verrouEtLecture = cx.executerEnSuite(lectures), false);
    // After a rollback the first answer may be 'choix', which this check would report as a busy
    // sale.
    if (!annulee)
        exigerVerrouVenteUtilisateur(verrouEtLecture[0]);
    // There is a row even for an unknown barcode, because the query starts from a one-row table
    // and joins the product to it. The settings are then filled and the product's columns are
    // NULL.
    const Ligne lu = verrouEtLecture[1].lignes.first();
    // Comes before the product test, so a locked session is reported as such even when the barcode
    // is unknown.
    refuserSiSessionVerrouillee(lu);
    if (lu.estNul(u"id"))
        throw ErreurMetier(QStringLiteral("Produit inexistant !"));
    if (sansChoix) {
        // Rolled back, the sale was not read under its lock: the line as read before.
        const bool dejaVendu = annulee ? verrouEtLecture[0].lignes.value(0).texte(u"deja") == u"1"
                                       : !verrouEtLecture[2].lignes.isEmpty() && !verrouEtLecture[2].lignes.first().estNul(u"ligne_id");
        // Units ask for a choice on every add, complements just for a new line. A product with one
        // unit and a group with active complements opens the dialog the first time and is simply
        // added the second time.
        if (annulee || lireEntier(lu.texte(u"c_unites")) >= 2 || (lireEntier(lu.texte(u"c_choix")) > 0 && !dejaVendu)) {
            ChoixRequis r;
            r.choix.unites = lireUnitesVente(verrouEtLecture[lecturesChoix].lignes);
            // Left empty when the product is already in the cart, so that only the units are
            // offered.
            if (!dejaVendu)
                r.choix.complements = lireComplementsParCodeBarre(verrouEtLecture[lecturesChoix + 1].lignes,
                                                                  verrouEtLecture[lecturesChoix + 2].lignes,
                                                                  verrouEtLecture[lecturesChoix + 3].lignes);
            // Thrown inside the transaction on purpose: the exception prevents the commit, and
            // ajouterSiSansChoix catches it outside.
            throw r;
        }
    }
    // The same row under a second name: the product's own columns come from p.*, the settings are
    // those prefixed with c_.
    const Ligne& produit = lu;
    const qint64 produitId = lireEntier(produit.texte(u"id"));
    const Lignes& gardee = verrouEtLecture[lectureGardee].lignes;
    // Empty means that the product was deleted after the first read. Another id means that the
    // barcode now belongs to a different product, whose price and stock were not the ones read.
    if (gardee.isEmpty() || gardee.first().texte(u"id") != produit.texte(u"id"))
        throw ErreurMetier(QStringLiteral("Produit inexistant !"));
    const QString libelle = produit.texte(u"libelle");
    const bool compose = estPlatOuMenu(produit);
    const bool panier = estPanier(produit);
    // A store without a value for this switch counts as managing its stock.
    const bool gestionMagasin = lu.estNul(u"c_gestion") || lu.texte(u"c_gestion") == u"1";
    const bool gestion = gestionStockEffective(produit, gestionMagasin);
    double stock = 0;
    std::optional<double> prixCompose;
    if (compose) {
        // A dish or menu has no stock figure of its own here: what counts is whether its
        // composition can be served once.
        const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, produit, gestionMagasin, 1);
        if (!d.disponible)
            throw ErreurMetier(d.message);
        const double catalogue = decimal(produit.texte(u"prixdeventettc"));
        // A catalogue price above 0 wins; otherwise the price is computed from the composition.
        prixCompose = catalogue > 0 ? catalogue : calculerPrixComposition(cx, produit);
    } else {
        // A basket's stock is kept in its own table, by barcode. A basket missing there is refused
        // even when stock is not managed, since its quantity can't be known.
        if (panier) {
            const Lignes p = cx.executer(QStringLiteral("SELECT quantite_stock FROM paniers WHERE codebarre = :c"),
                                         {{"c", produit.texte(u"codebarre")}})
                                 .lignes;
            if (p.isEmpty())
                throw ErreurMetier(QStringLiteral("Ce panier n'est pas enregistré dans la table des stocks paniers !"));
            stock = decimal(p.first().texte(u"quantite_stock"));
        } else {
            stock = decimal(produit.texte(u"quantitestock"));
        }
    }
    // Captures the stock by reference, so the message gives the figure read above. It returns the
    // exception and leaves the throw to the caller.
    const auto insuffisant = [&] {
        return ErreurMetier(QStringLiteral("Stock insuffisant pour '%1' ! (Disponible : %2)").arg(libelle, formaterQuantite(stock)));
    };
    if (!compose && stock <= 0 && gestion)
        throw insuffisant();
    const double taux = tauxTvaLu(produit, lu.valeur(u"c_tva"));
    const Ligne& ouverts = lu;

    // Dishes, menus and baskets keep their own price: the engine never re-prices them.
    std::optional<ResolutionPrix> resolution;
    // The engine and the read of the client's category are skipped when the product's price
    // settings, already in the row, show nothing to resolve.
    if (!compose && !panier && MoteurPrix::parametresLus(lu))
        resolution = MoteurPrix(cx)
                         .resoudreSiApplique(produitId, lireCategorieTarifaireClient(cx, clientId), contexteVenteId,
                                             entierColonne(ouverts, u"c_m"), uniteVenteId, 1, &produit);
    // Stock taken by one unit sold. With a coefficient of 12 and a stock of 10, the first test
    // passes because 10 is above 0, and the next one refuses the sale.
    const double coefficient = resolution ? resolution->coefficient : 1;
    if (!compose && !panier && coefficient != 1 && gestion && stock < coefficient)
        throw insuffisant();
    // Order of precedence: the composed price, then the engine's, then the catalogue price.
    const double prix = prixCompose ? *prixCompose : resolution ? resolution->prix : decimal(produit.texte(u"prixdeventettc"));
    const double achat = decimal(produit.texte(u"prixachatttc"));
    // Margin rate on the purchase price: sold at 1500 and bought at 1000 gives 50. Without a
    // purchase price the rate is 0, which avoids a division by zero.
    const double tauxMarge = achat > 0 ? (prix - achat) / achat * 100 : 0;

    // Both may be absent, and the sale and its line are then written with NULL.
    const auto sessionId = entierColonne(ouverts, u"c_s");
    const auto journeeId = entierColonne(ouverts, u"c_j");

    const Lignes& ouverte = verrouEtLecture[2].lignes;
    std::optional<qint64> venteId;
    QString numvente;
    std::optional<qint64> contexteActuel;
    // Starts at the requested server because the INSERT of a new sale writes it. The context is
    // not part of that INSERT, so contexteActuel starts empty, and a requested context triggers
    // the UPDATE further down.
    std::optional<qint64> serveurActuel = serveurId;
    Lignes existante;
    if (!ouverte.isEmpty()) {
        venteId = lireEntier(ouverte.first().texte(u"id"));
        numvente = ouverte.first().texte(u"numvente");
        contexteActuel = entierColonne(ouverte.first(), u"contexte_vente_id");
        serveurActuel = entierColonne(ouverte.first(), u"serveur_id");
        // The sale is found even when the product has no line in it, as the read uses a LEFT JOIN.
        // A NULL ligne_id therefore means that a line has to be inserted.
        if (!ouverte.first().estNul(u"ligne_id"))
            existante = ouverte;
    } else {
        // The sale belongs to the store of the seller's session; the first store's keeps the store id it always had.
        // In a chain (several stores) its number comes from its store's block.
        const Lignes codes = cx.executer(QStringLiteral("SELECT x.s, x.m, IF((SELECT COUNT(*) FROM magasins) > 1, x.m, NULL) AS chaine, "
                                                        "COALESCE(IF(x.m = x.m1, "
                                                        "NULL, (SELECT id FROM magasins WHERE codeMagasin = x.m)), (SELECT id FROM "
                                                        "magasins WHERE statut = 'ac' ORDER BY id LIMIT 1), (SELECT id FROM magasins "
                                                        "ORDER BY id LIMIT 1)) AS mi, x.n FROM (SELECT (SELECT code FROM societes "
                                                        "LIMIT 1) AS s, %1 AS m, %2 AS m1, (SELECT name FROM users WHERE id = :u) AS "
                                                        "n) x")
                                             .arg(sqlMagasinSession(QStringLiteral(":v"), QStringLiteral("'caisse'")), sqlPremierMagasin()),
                                         {{"u", acteur.id}, {"v", QString::number(acteur.id)}})
                                 .lignes;
        // Taken only when a sale is opened, so adding to an existing cart never waits on the
        // counter. With a single store the chaine column is NULL and the number comes from the
        // shared series.
        numvente = numeroVente(cx, QStringLiteral("VC"), codes.first().texte(u"chaine"));
        // Another workstation may have opened the seller's sale after the read above found none,
        // and the unique key then refuses this INSERT. Wrapping it lets the whole transaction be
        // replayed, and the next attempt finds that sale.
        venteId = creerVenteEncoursSinonRejouer([&] {
            return cx.executer(QStringLiteral("INSERT INTO ventes (numvente, user_id, vendeur, type_caisse, statut, "
                                              "code_societe, code_magasin, magasin_id, session_id, journee_id, serveur_id, "
                                              "totalVente, montantHT, tva, dateCreation, created_at, updated_at) VALUES (:n, "
                                              ":u, :vd, 'caisse', 'encours', :cs, :cm, :mi, :s, :j, :srv, 0, 0, 0, NOW(), "
                                              "NOW(), NOW())"),
                               {{"n", numvente}, {"u", acteur.id}, {"vd", codes.first().valeur(u"n").value_or(QString())},
                                {"cs", codes.first().valeur(u"s").value_or(CodesSocieteMagasin{}.codeSociete)},
                                {"cm", codes.first().valeur(u"m").value_or(CodesSocieteMagasin{}.codeMagasin)},
                                {"mi", param(entierColonne(codes.first(), u"mi"))},
                                {"s", param(sessionId)}, {"j", param(journeeId)}, {"srv", param(serveurId)}})
                .dernierIdInsere;
        });
    }
    // Takes the tax out of a price that includes it: 1180 at 18 percent gives 1000.
    const double ht = prix / (1 + taux / 100);
    // The line's write needs no answer: it goes with the promotion pass's writes, or with its first read.
    QList<std::pair<QString, QVariantMap>> ecritureLigne;
    // Read under the sale's lock: written only when they change.
    if (contexteActuel != contexteVenteId || serveurActuel != serveurId)
        ecritureLigne.append({QStringLiteral("UPDATE ventes SET contexte_vente_id = :c, serveur_id = :s, updated_at = NOW() "
                                             "WHERE id = :id"),
                              {{"c", param(contexteVenteId)}, {"s", param(serveurId)}, {"id", *venteId}}});
    // The write as the pass is to see it, when it needs no answer.
    std::optional<MoteurPromotions::LigneEcrite> ecrite;
    const auto avecResolution = [&](MoteurPromotions::LigneEcrite e) {
        // Tells the engine whether this write also sets the resolution columns. When it does, the
        // rule and surcharge ids follow, as the engine works from this description and not from a
        // new read of the line.
        e.resolutionEcrite = resolution.has_value();
        if (resolution) {
            e.regleId = resolution->reglePrixId;
            e.surchargeId = resolution->surchargeContexteId;
        }
        return e;
    };
    if (!existante.isEmpty()) {
        const qint64 ligneId = lireEntier(existante.first().texte(u"ligne_id"));
        // An add is one unit more on the line, so the stock tests below apply to the full new
        // quantity and not to the unit added.
        const double q = decimal(existante.first().texte(u"quantiteVendue")) + 1;
        // A composed product is checked against its components for the whole quantity. For the
        // others the coefficient counts: going from 2 to 3 units at a coefficient of 12 needs a
        // stock of 36.
        if (compose) {
            const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, produit, gestionMagasin, q);
            if (!d.disponible)
                throw ErreurMetier(QStringLiteral("Impossible d'ajouter plus de '%1'. ").arg(libelle) + d.message);
        } else if (gestion && stock < q * coefficient)
            throw ErreurMetier(
                QStringLiteral("Limite de stock atteinte pour '%1' ! (Max: %2)").arg(libelle, formaterQuantite(stock)));
        // Amounts are recomputed for the whole line, not increased. Three units at 1180, or 1000
        // before tax, give a total of 3540 and a tax of 540, before the supplements that the
        // statement adds.
        QVariantMap p{{"q", q}, {"tot", q * prix}, {"ttc", prix}, {"ht", ht}, {"tva", (prix - ht) * q},
                      {"m", (prix - achat) * q}, {"tm", tauxMarge}, {"id", ligneId}};
        // The line's complements are added by the statement itself; the price engine's resolution is written with it.
        ecritureLigne.append({QStringLiteral("UPDATE ventedetailtemps SET quantiteVendue = :q, totalGeneral = :tot + (SELECT "
                                   "COALESCE(SUM(c.prix_fige * c.quantite), 0) FROM ventedetailtemp_complements c WHERE "
                                   "c.ventedetailtemp_id = :id), prixVenteTTC = :ttc, prixVenteHT = :ht, valeurTVA = :tva, "
                                   "marge = :m, tauxMarge = :tm, updated_at = NOW()%1 WHERE id = :id")
                        .arg(resolution ? QStringLiteral(", ") + colonnesResolution(*resolution, p) : QString()),
                    p});
        // Describes the line as the UPDATE leaves it, since the lines in hand were read before
        // that write. The total is given without the supplements.
        MoteurPromotions::LigneEcrite e;
        e.id = ligneId;
        e.produitId = produitId;
        e.quantite = q;
        e.prixVenteHT = ht;
        e.totalSansSupplement = q * prix;
        ecrite = avecResolution(e);
    } else {
        // A new line holds one unit, so the unit amounts serve as line amounts.
        QVariantMap p{{"v", *venteId}, {"u", acteur.id}, {"n", texteOuNul(numvente)}, {"p", produitId},
                      {"tp", texteOuNul(produit.texte(u"type_produit"))}, {"cat", parametre(entierColonne(produit, u"categorie_id"))},
                      {"pu", prix}, {"ht", ht}, {"tva", prix - ht}, {"s", param(sessionId)}, {"j", param(journeeId)},
                      {"m", prix - achat}, {"tm", tauxMarge}, {"cmup", decimal(produit.texte(u"cmup"))}};
        // No complement chosen and no group to choose from: nothing to check.
        const bool sansComplement = complements.isEmpty() && lireEntier(lu.texte(u"c_groupes")) == 0;
        // When the product has an active group, the check runs even if no complement was chosen,
        // since an empty choice may also have to be judged.
        const QList<ComplementChoisi> choisis =
            sansComplement ? QList<ComplementChoisi>() : verifierChoixComplements(verrouEtLecture[4].lignes, verrouEtLecture[6].lignes);
        double somme = 0;
        for (const ComplementChoisi& cp : choisis)
            somme += cp.prixSupplement;
        // Must be in the map before the INSERT below takes its copy. A price of 1000 with
        // supplements of 150 and 50 gives 1200.
        p.insert(QStringLiteral("tg"), prix + somme);
        // The text comes before p in the braces, so the resolution's parameters are already in the
        // map when it is copied. The cart is sorted by created_at, and NOW(6) asks for
        // microseconds so that lines added within a second can be told apart.
        const std::pair<QString, QVariantMap> insertion{QStringLiteral("INSERT INTO ventedetailtemps SET vente_id = :v, user_id = :u, numvente = :n, produit_id = :p, "
                                       "type_produit = :tp, categorie_id = :cat, quantiteVendue = 1, prixUnitaire = :pu, "
                                       "prixVenteTTC = :pu, prixVenteHT = :ht, valeurTVA = :tva, totalGeneral = :tg, statut = "
                                       "'encours', session_id = :s, journee_id = :j, marge = :m, tauxMarge = :tm, cmup = :cmup, "
                                       "created_at = NOW(6), updated_at = NOW()%1")
                            .arg(resolution ? QStringLiteral(", ") + colonnesResolution(*resolution, p) : QString()),
                        p};
        // The order of these statements matters: the complements find their line through
        // LAST_INSERT_ID(), so nothing that inserts may come between the two.
        ecritureLigne.append(insertion);
        if (!choisis.isEmpty()) {
            ecritureLigne.append(insertionComplements(choisis));
            // Back to the line's id: the promotion pass writes the line it adds as the last one inserted.
            ecritureLigne.append({QStringLiteral("SELECT LAST_INSERT_ID(ventedetailtemp_id) FROM ventedetailtemp_complements WHERE "
                                                 "id = LAST_INSERT_ID()"),
                                  {}});
        }
        // Carries no id, since the INSERT has not been sent yet; the engine refers to the line as
        // the last one inserted.
        MoteurPromotions::LigneEcrite e;
        e.produitId = produitId;
        e.categorieId = entierColonne(produit, u"categorie_id");
        e.quantite = 1;
        e.prixUnitaire = prix;
        e.prixVenteHT = ht;
        e.totalSansSupplement = prix;
        e.supplement = somme;
        // A pointer to the local row, valid until this method returns; the pass uses it before
        // then.
        e.produit = &produit;
        ecrite = avecResolution(e);
    }
    // The last statement: the totals carry the COMMIT. The lines read with the sale serve when it was there.
    if (!ecrite || !promotions.appliquerSurLignesLues(*venteId, verrouEtLecture[3].lignes, ecritureLigne, *ecrite))
        promotions.appliquer(*venteId, true, true, ecritureLigne);
    // The pass has sent the commit by this point, so nothing more can be written or refused here.
    // The answers are copied only if the caller asked for the reads.
    if (lus)
        *lus = promotions.lus();
    const QString genre = compose ? produit.texte(u"type_produit").trimmed() : QStringLiteral("Produit");
    return QStringLiteral("%1 '%2' ajouté avec succès !").arg(genre, libelle);
}

// Sets the line to the given quantity, not to a difference, and keeps its unit price. The engine
// that resolves prices is not called again.
QString ServicePanierCaisse::modifierQuantite(qint64 ligneId, double quantite)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("caisse.operation"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        // Locks the sale before the line is read. An add locks the same row, so the two can't work
        // on the line's quantity at the same time.
        const auto venteId = venteEncoursVerrouillee(cx, acteur.id);
        if (!venteId)
            throw ErreurMetier(QStringLiteral("Vente non trouvée !"));
        // The seller's id is part of the condition, so another seller's line is reported as not
        // found.
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM ventedetailtemps WHERE id = :id AND user_id = :u"),
                                     {{"id", ligneId}, {"u", acteur.id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Article introuvable."));
        const Ligne& ligne = l.first();
        const Lignes pr = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :id"),
                                      {{"id", lireEntier(ligne.texte(u"produit_id"))}})
                              .lignes;
        if (pr.isEmpty())
            throw ErreurMetier(QStringLiteral("Produit non trouvé !"));
        // Checked before the comparison with 0, so a value that is not a usable number or does not
        // fit the column gets its own message.
        verifierNombre(quantite, QStringLiteral("La quantité"), QStringLiteral("ventedetailtemps.quantiteVendue"));
        if (quantite <= 0)
            throw ErreurMetier(QStringLiteral("La quantité doit être supérieure à 0 !"));
        const bool gestionMagasin = lireGestionStockMagasin(cx);
        // The stock must cover the whole requested quantity. For a dish or menu that is decided by
        // its components, for other products by the stock available, and there only if stock is
        // managed.
        if (estPlatOuMenu(pr.first())) {
            const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, pr.first(), gestionMagasin, quantite);
            if (!d.disponible)
                throw ErreurMetier(QStringLiteral("Stock insuffisant pour le produit composé ! ") + d.message);
        } else {
            const double stock = stockDisponibleProduit(cx, pr.first());
            if (quantite > stock && gestionStockEffective(pr.first(), gestionMagasin))
                throw ErreurMetier(QStringLiteral("Stock insuffisant ! Disponible: ") + formaterQuantite(stock));
        }
        // Lines that are offered or are reductions come from the promotion pass, which sets their
        // quantity. A fixed-price promotion is not refused.
        if (ligne.texte(u"promotion_offerte") == QLatin1String("1") || ligne.texte(u"promotion_reduction") == QLatin1String("1"))
            throw ErreurMetier(QStringLiteral("Impossible de modifier un produit offert ou une réduction."));
        const double p = decimal(ligne.texte(u"prixUnitaire"));
        const double h = prixHorsTaxeLigne(p, tauxTvaProduit(cx, pr.first()));
        // The supplements are added once, whatever the quantity: 3 units at 1000 with 200 of
        // complements give 3200. The result is checked against the column before it is written,
        // because a valid quantity can still produce too large a total.
        const double total = verifierNombre(quantite * p + supplementComplements(cx, ligneId), QStringLiteral("Le total de la ligne"),
                                            QStringLiteral("ventedetailtemps.totalGeneral"));
        cx.executer(QStringLiteral("UPDATE ventedetailtemps SET quantiteVendue = :q, prixUnitaire = :pu, prixVenteTTC = :pu, "
                                   "prixVenteHT = :ht, totalGeneral = :tot, valeurTVA = :tva, updated_at = NOW() WHERE id = :id"),
                    {{"q", quantite}, {"pu", p}, {"ht", h}, {"tot", total}, {"tva", (p - h) * quantite}, {"id", ligneId}});
        // Both calls use the sale of the line itself. The totals are written from the changed line
        // first, then the promotions are applied to the new quantity.
        recalculerTotauxVente(cx, lireEntier(ligne.texte(u"vente_id")));
        MoteurPromotions(cx, acteur).appliquer(lireEntier(ligne.texte(u"vente_id")));
        return QStringLiteral("Quantité mise à jour avec succès");
    });
}

// Removes the sale for good, not to the bin, with the lines and promotion applications that refer
// to it. Both callers have already locked the sale's row.
void ServicePanierCaisse::supprimerVenteOuverte(ConnexionTransaction& cx, qint64 venteId)
{
    supprimerReference(cx, QStringLiteral("ventes"), venteId, QStringLiteral("Aucune vente trouvée !"), [](const Ligne&, const Dependances&) {},
                       Suppression::Definitive,
                       {QStringLiteral("ventedetailtemps.vente_id"), QStringLiteral("promotion_applications.vente_id")});
}

void ServicePanierCaisse::supprimerLignesPanier(ConnexionTransaction& cx, qint64 venteId)
{
    // Locking in id order means that two transactions clearing the same cart take the rows in the
    // same sequence and don't block each other. The lines then go one by one through
    // supprimerReference.
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT id FROM ventedetailtemps WHERE vente_id = :v ORDER BY id FOR UPDATE"),
                                      {{"v", venteId}})
                              .lignes)
        supprimerReference(cx, QStringLiteral("ventedetailtemps"), lireEntier(l.valeur(u"id")), QStringLiteral("Article introuvable."),
                           [](const Ligne&, const Dependances&) {});
}

// Returns true when the cart is finished, so that the screen can start afresh, and false when the
// sale goes on with its remaining lines.
bool ServicePanierCaisse::supprimerLigne(qint64 ligneId)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventes.supprimer_ligne"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        const Lignes l = cx.executer(QStringLiteral("SELECT vente_id FROM ventedetailtemps WHERE id = :id AND user_id = :u"),
                                     {{"id", ligneId}, {"u", acteur.id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Article introuvable."));
        const qint64 venteId = lireEntier(l.first().texte(u"vente_id"));
        supprimerReference(cx, QStringLiteral("ventedetailtemps"), ligneId, QStringLiteral("Article introuvable."),
                           [](const Ligne&, const Dependances&) {});
        // Promotion lines alone do not keep a sale open.
        const Lignes n = cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM ventedetailtemps WHERE vente_id = :v "
                                                    "AND statut = 'encours' AND promotion_reduction = 0 AND promotion_offerte = 0"),
                                     {{"v", venteId}})
                             .lignes;
        // Nothing but offered or reduction lines is left, and the sale ends with them.
        if (lireEntier(n.first().texte(u"n")) < 1) {
            // The status is read under lock before the choice. An open sale is deleted outright;
            // in another state its row stays, and just its lines and promotion applications are
            // removed.
            const Lignes v = cx.executer(QStringLiteral("SELECT statut FROM ventes WHERE id = :v FOR UPDATE"), {{"v", venteId}}).lignes;
            if (!v.isEmpty() && v.first().texte(u"statut") == u"encours") {
                supprimerVenteOuverte(cx, venteId);
            } else {
                supprimerLignesPanier(cx, venteId);
                cx.executer(QStringLiteral("DELETE FROM promotion_applications WHERE vente_id = :v"), {{"v", venteId}});
            }
            return true;
        }
        // Lines remain, so the totals are rewritten without the deleted one and the promotions are
        // applied again.
        recalculerTotauxVente(cx, venteId);
        MoteurPromotions(cx, acteur).appliquer(venteId);
        return false;
    });
}

QString ServicePanierCaisse::mettreEnAttente(qint64 venteId)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventes.attente"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        // Only the seller's open sale: a stale screen never parks a validated or parked one.
        const Lignes v = cx.executer(QStringLiteral("SELECT id FROM ventes WHERE id = :id AND user_id = :u AND type_caisse = "
                                                    "'caisse' AND statut = 'encours' AND deleted_at IS NULL FOR UPDATE"),
                                     {{"id", venteId}, {"u", acteur.id}})
                             .lignes;
        const Lignes n = cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM ventedetailtemps WHERE vente_id = :id"),
                                     {{"id", venteId}})
                             .lignes;
        // A sale that is someone else's, no longer open or without lines gets the same refusal. An
        // empty cart is therefore never parked.
        if (v.isEmpty() || lireEntier(n.first().texte(u"n")) == 0)
            throw ErreurMetier(QStringLiteral("Aucune vente trouvée !"));
        // Lines and sale change status in one transaction. The add looks for the product's line
        // among those marked 'encours', so the two must not disagree.
        cx.executer(QStringLiteral("UPDATE ventedetailtemps SET statut = 'attente', updated_at = NOW() WHERE vente_id = :v"),
                    {{"v", venteId}});
        cx.executer(QStringLiteral("UPDATE ventes SET statut = 'attente', updated_at = NOW() WHERE id = :v"), {{"v", venteId}});
        return QStringLiteral("Vente mise en attente avec succès");
    });
}

QString ServicePanierCaisse::reprendreVente(qint64 venteId)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventes.reprendre"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        // The same named lock as the add, taken before any sale is read: without it, an add could
        // open a new sale between the check below and the change of status.
        verrouillerVenteUtilisateur(cx, acteur.id, QStringLiteral("caisse"));
        // Checked under lock: a stale list never reopens a validated or deleted sale.
        const Lignes v = cx.executer(QStringLiteral("SELECT id FROM ventes WHERE id = :v AND user_id = :u AND type_caisse = "
                                                    "'caisse' AND statut = 'attente' AND deleted_at IS NULL FOR UPDATE"),
                                     {{"v", venteId}, {"u", acteur.id}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune vente trouvée !"));
        // A seller has one open sale at a time, so the current cart has to be finished or parked
        // before another is resumed.
        if (venteEncoursVerrouillee(cx, acteur.id))
            throw ErreurMetier(QStringLiteral("Vous avez déjà une vente non validée"));
        // The lines follow the sale back to 'encours', otherwise an add would not find them and
        // would insert a second line for the same product.
        cx.executer(QStringLiteral("UPDATE ventes SET statut = 'encours', updated_at = NOW() WHERE id = :v"), {{"v", venteId}});
        cx.executer(QStringLiteral("UPDATE ventedetailtemps SET statut = 'encours', updated_at = NOW() WHERE vente_id = :v"),
                    {{"v", venteId}});
        return QStringLiteral("Vente récupérée avec succès !");
    });
}

// The message to return is passed in, so that other methods, such as annulerVente, share the
// deletion and differ in the text alone.
QString ServicePanierCaisse::supprimerVente(qint64 venteId, const QString& resultat)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventes.supprimer"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        // A validated sale is never deleted from the till.
        const Lignes v = cx.executer(QStringLiteral("SELECT id FROM ventes WHERE id = :v AND user_id = :u AND statut IN "
                                                    "('encours', 'attente') AND deleted_at IS NULL FOR UPDATE"),
                                     {{"v", venteId}, {"u", acteur.id}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune vente trouvée !"));
        // Kept in the bin without its cart.
        supprimerLignesPanier(cx, venteId);
        // A soft deletion: the sale's row stays and is marked as deleted, unlike the parked sales
        // that supprimerVentesEnAttente removes for good.
        supprimerReference(cx, QStringLiteral("ventes"), venteId, QStringLiteral("Aucune vente trouvée !"),
                           [](const Ligne&, const Dependances&) {}, Suppression::Douce);
        return resultat;
    });
}

QString ServicePanierCaisse::annulerVente(qint64 venteId)
{
    // An id of 0 stands for no sale and is refused before the right is checked or a transaction is
    // opened.
    if (venteId == 0)
        throw ErreurMetier(QStringLiteral("Aucune vente trouvée !"));
    return supprimerVente(venteId, QStringLiteral("Vente annulée avec succès !"));
}

QString ServicePanierCaisse::supprimerVentesEnAttente()
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventes.supprimer"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        // On the seller's own index, whatever the planner makes of his cancelled carts.
        const Lignes v = cx.executer(QStringLiteral("SELECT id FROM ventes FORCE INDEX (ventes_vendeur_suppression_index) WHERE "
                                                    "user_id = :u AND type_caisse = 'caisse' AND statut = 'attente' AND "
                                                    "deleted_at IS NULL FOR UPDATE"),
                                     {{"u", acteur.id}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune vente trouvée !"));
        // All the deletions share one transaction, so a failure on one sale leaves every parked
        // sale in place.
        for (const Ligne& l : v)
            supprimerVenteOuverte(cx, lireEntier(l.texte(u"id")));
        return QStringLiteral("Ventes en attente supprimées avec succès");
    });
}

QString ServicePanierCaisse::appliquerCodePromo(const QString& code)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventes.promotions"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        // The code applies to the seller's open sale, whose row is locked so that the cart can't
        // change while the promotion is worked out.
        const auto venteId = venteEncoursVerrouillee(cx, acteur.id);
        if (!venteId)
            throw ErreurMetier(QStringLiteral("Aucune vente en cours"));
        const ResultatCodePromo r = MoteurPromotions(cx, acteur).appliquerCode(*venteId, code);
        // A refused code rolls the transaction back: the cart stays as it was.
        if (!r.succes)
            throw ErreurMetier(r.message);
        return r.message;
    });
}
