// The restaurant till's order lines: additions, quantities, cancellations, service.

#include "restaurant/services/service_caisse_resto.h"

#include "catalogue/services/tva_ligne.h"
#include "core/donnees/garde.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/erreur_metier.h"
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

// Adds a product to the waiter's current order and returns the message to show. The right and the
// quantity are checked once, before any transaction; ajouterDansTransaction then does the work
// inside a callback that may run more than once, so whatever that callback fills has to be reset
// at its start. `etat` may be null, in which case no state is read.
QString ServiceCaisseResto::ajouterProduit(qint64 produitId, std::optional<qint64> tableId, const OptionsAjoutResto& options,
                                           EtatCaisseResto* etat)
{
    // Taken before the transaction, so that replays work for the same user.
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    // The quantity is a whole number here, so 1 is the smallest addition; 0 and negative values
    // stop before the database is touched.
    if (options.quantite < 1)
        throw ErreurMetier(QStringLiteral("Quantité invalide."));
    // With no `etat` the list is empty; the size comparison further down then finds 0 and 0, and
    // no second transaction is opened.
    const QList<RequeteResto> lectures = etat ? lectures_resto::etat(acteur) : QList<RequeteResto>();
    QList<ResultatRequete> lus;
    // A replay sends the reads again: what they read comes from the attempt that committed.
    const QString message = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // An attempt that was rolled back may have left results here. Without the reset they could
        // be taken for those of the attempt that committed.
        lus.clear();
        return ajouterDansTransaction(cx, produitId, tableId, acteur, options, lectures, lus);
    });
    // Read again as lireEtat reads, when the reads did not all go with the addition.
    if (etat && lus.size() != lectures.size())
        lus = base_.transaction([&](ConnexionTransaction& cx) { return cx.executerEnSuiteEtValider(lectures); });
    // The caller's structure is written last, once the addition has gone through. If the addition
    // or the second read throws, *etat keeps what it held before the call.
    if (etat)
        *etat = lectures_resto::etat(lus);
    return message;
}

// The order of steps matters: one message takes the locks and reads nearly everything, the
// refusals on session, product and stock follow, then an empty order is dropped, the order is
// created or reused, and the line is written. The promotion pass closes the work with the totals
// and the COMMIT, so a new write has to go before that pass, either directly on cx or in
// `ecritures`. Throwing before it abandons the addition.
QString ServiceCaisseResto::ajouterDansTransaction(ConnexionTransaction& cx, qint64 produitId, std::optional<qint64> tableId,
                                                   const UtilisateurActuel& acteur, const OptionsAjoutResto& options,
                                                   const QList<RequeteResto>& lectures, QList<ResultatRequete>& etatLu)
{
    // In one read, with the waiter's named lock that serialises his additions before his current order is read: his
    // session and its lock, the product, the store's stock switch, the first store, the open day, the sale context,
    // the product's price settings in it and its complement groups (none of which the lock guards).
    // After the lock, in one locking read through its unique key: the waiter's open order (one at most) when it is
    // this session's, or empty and over 10 s old, to be dropped as purgerVentesVides does; with its edit lock as
    // verrouillerVente reads it, the quantity of the product already on it and its unsent line of the product.
    // The subqueries read without a lock. Last, that order's lines as the promotion pass reads them, under its lock.
    // The three reads go in one message, the second and third run once the first has the lock.
    MoteurPromotions promotions(cx, acteur, QStringLiteral("caisse_resto_temps"));
    // The reads are handed over before the pass runs because its last message also carries the
    // COMMIT. Their results are collected at the end through promotions.lus().
    promotions.lireAvantValidation(lectures);
    // Used twice in the query below: as the r_vide column and as an alternative in its WHERE. An
    // order created 3 seconds ago without lines is not yet counted as empty; one created 30
    // seconds ago is, even if it still has cancelled lines, since only lines in 'encours' are
    // looked for.
    const QString vide = QStringLiteral("(v.created_at <= DATE_SUB(NOW(), INTERVAL 10 SECOND) AND NOT EXISTS (SELECT 1 FROM "
                                        "caisse_resto_temps c WHERE c.vente_id = v.id AND c.statut = 'encours'))");
    // The results are used by position: lus[0] is the session and product row, lus[1] the open
    // order, lus[2] its lines, lus[3] the guard's write and lus[4] the product read again. A
    // statement inserted in this list shifts the indexes used below.
    const QList<ResultatRequete> lus = cx.executerEnSuite(
        {{QStringLiteral("SELECT %1 AS r_verrou, p.*, s.id AS r_session, s.statut_verrouillage AS r_verrouillage, "
                                   "(SELECT verrouillage_actif FROM users WHERE id = :u) AS r_compte, (SELECT gestionStock FROM "
                                   "magasins ORDER BY statut = 'ac' DESC, id LIMIT 1) AS r_gestion, (SELECT id FROM magasins "
                                   "ORDER BY id LIMIT 1) AS r_magasin, (SELECT id FROM journees WHERE statut = 'Ouvert' ORDER BY "
                                   "id LIMIT 1) AS r_journee, (SELECT COUNT(*) FROM groupes_complements WHERE produit_id = p.id "
                                   "AND actif = 1) AS r_groupes, (SELECT valeur FROM configurations_comptables WHERE "
                                   "cle = 'tva_taux_defaut' LIMIT 1) AS r_tva, ctx.id AS r_contexte, %2 FROM (SELECT 1) x LEFT JOIN "
                                   "produits p ON p.id = :i LEFT JOIN contextes_vente ctx ON ctx.code = :ctx LEFT JOIN "
                                   "sessionventes s ON s.vendeur = :vd AND s.type_caisse = 'resto' AND s.statut = 'Ouvert' AND "
                                   "s.statutMontantTrouveCaisse = 'confirmer' ORDER BY s.id LIMIT 1")
                        .arg(colonneVerrouNomme(), MoteurPrix::colonnesParametres(QStringLiteral("p.id"), QStringLiteral("ctx.id"))),
          [&] {
              // The map starts with the named lock's own parameters and the query's are added to
              // it, so a new key here must not reuse one of theirs. The waiter's id goes in twice:
              // as a number for users.id and as text for sessionventes.vendeur.
              QVariantMap p = ServicePanierCaisse::parametresVerrouVenteUtilisateur(acteur.id, QStringLiteral("resto"));
              // The sale context used for the price follows the `tableId` argument: 'sur_place'
              // when a table is given, 'emporter' when it is empty.
              p.insert({{"vd", QString::number(acteur.id)}, {"u", acteur.id}, {"i", produitId},
                        {"ctx", tableId ? QStringLiteral("sur_place") : QStringLiteral("emporter")}});
              return p;
          }()},
         {QStringLiteral("SELECT v.id, v.table_id, v.table_session_id, v.numvente, v.verrouille_par, v.verrouille_le, "
                         "(SELECT u.name FROM users u WHERE u.id = v.verrouille_par) AS name, TIMESTAMPDIFF(SECOND, "
                         "v.verrouille_le, NOW()) AS age, %1 AS r_vide, (SELECT COALESCE(SUM(c.quantiteVendue), 0) "
                         "FROM caisse_resto_temps c WHERE c.vente_id = v.id AND c.produit_id = :p AND c.statut = "
                         "'encours') AS r_deja, (SELECT CONCAT_WS('|', t.id, t.quantiteVendue, (SELECT "
                         "COALESCE(SUM(c.prix_fige * c.quantite), 0) FROM caisse_resto_temp_complements c WHERE "
                         "c.caisse_resto_temps_id = t.id)) FROM caisse_resto_temps t WHERE t.produit_id = :p AND "
                         "t.user_id = :u AND t.vente_id = v.id AND t.statut = 'encours' AND t.envoye_cuisine_at IS "
                         "NULL LIMIT 1) AS r_ligne FROM ventes v WHERE v.encours_cle = :k AND v.user_id = :u AND "
                         "v.type_caisse = 'resto' AND v.statut = 'encours' AND v.deleted_at IS NULL AND (v.session_id = "
                         "(SELECT id FROM sessionventes WHERE vendeur = :vd AND type_caisse = 'resto' AND statut = 'Ouvert' "
                         "AND statutMontantTrouveCaisse = 'confirmer' ORDER BY id LIMIT 1) OR %1) FOR UPDATE")
              .arg(vide),
          {{"k", QStringLiteral("%1_resto").arg(acteur.id)}, {"u", acteur.id}, {"vd", QString::number(acteur.id)}, {"p", produitId}}},
         {promotions.requeteLignesVente(QStringLiteral("(SELECT id FROM ventes WHERE encours_cle = :k AND statut = 'encours' "
                                                       "AND deleted_at IS NULL)")),
          {{"k", QStringLiteral("%1_resto").arg(acteur.id)}}},
         // Last, the product's guard, which its deletion writes too, and the product read again behind it.
         instructionGarde(QStringLiteral("produits"), QString::number(produitId)),
         {QStringLiteral("SELECT id FROM produits WHERE id = :i"), {{"i", produitId}}}});
    // There is a row even without a session or a product, because the query starts from (SELECT 1)
    // and joins the rest with LEFT JOIN. What is absent shows as a null column, which the tests
    // below rely on.
    const Ligne lu = lus[0].lignes.first();
    // As exigerSession refuses.
    if (lu.estNul(u"r_session"))
        throw ErreurMetier(QStringLiteral("Aucune session ouverte"));
    // Either lock is enough to refuse: the one on the session row, or the one set on the user's
    // account.
    if (lu.texte(u"r_verrouillage") == QLatin1String("verrouille") || lu.texte(u"r_compte") == QLatin1String("1"))
        throw ErreurMetier(QStringLiteral("Session verrouillée"));
    // The statements of the message ran whether or not the named lock was obtained. Its result is
    // therefore checked here, before the order read with it is used.
    ServicePanierCaisse::exigerVerrouVenteUtilisateur(lu.texte(u"r_verrou"));
    const qint64 session = lireEntier(lu.texte(u"r_session"));
    // A product deleted since the first read is not added.
    if (lu.estNul(u"id") || lus[4].lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Produit inexistant !"));
    // The product and the side values share one row: p.* gives the product's columns under their
    // own names, and the r_ prefix keeps the others from clashing with them. So `id` here is the
    // product's, while the session's is r_session.
    const Ligne& produit = lu;
    const QString libelle = produit.texte(u"libelle");
    const bool compose = estPlatOuMenu(produit);
    // Without a store the value is null and stock counts as managed; with a store, only the value
    // 1 turns it on.
    const bool stockMagasin = lu.estNul(u"r_gestion") || lu.texte(u"r_gestion") == u"1";
    const double quantite = options.quantite;

    // Starting price. A dish or menu priced at zero or less gets the price worked out from its
    // composition, and another product may get the one of its price resolution.
    double prix = lireDecimal(produit.texte(u"prixdeventettc"));
    if (compose) {
        // The components' stock is locked before the order.
        const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, produit, stockMagasin, quantite);
        if (!d.disponible)
            throw ErreurMetier(d.message);
        if (prix <= 0)
            prix = calculerPrixComposition(cx, produit);
    }

    // The query returns one order at most, and r_vide tells what to do with it: an empty one
    // leaves `courante` unset, so that it is dropped and a new order is created below, while any
    // other becomes the order to add to.
    const Lignes& ouvertes = lus[1].lignes;
    std::optional<Ligne> courante;
    for (const Ligne& v : ouvertes)
        if (v.texte(u"r_vide") != QLatin1String("1") && !courante)
            courante = v;
    // Counts the product's open lines whether or not they were sent to the kitchen. With 2 already
    // sent and 1 still unsent, `deja` is 3.
    const double deja = courante ? lireDecimal(courante->texte(u"r_deja")) : 0;

    std::optional<ResolutionPrix> resolution;
    if (!compose) {
        const double stock = lireDecimal(produit.texte(u"quantitestock"));
        // The direct comparison of stock and quantity is made when this value is 0. With 5 in
        // stock and 3 already on the order, adding 2 passes (5 < 5 is false) and adding 3 is
        // refused (5 < 6).
        const qint64 unites = lireEntier(lu.texte(u"mp_u"));
        const bool gere = gestionStockEffective(produit, stockMagasin);
        if (unites == 0 && gere && stock < quantite + deja)
            throw ErreurMetier(QStringLiteral("Stock insuffisant pour '%1' ! (Disponible : %2)").arg(libelle, quantiteTexte(stock)));
        const MoteurPrix moteur(cx);
        // The engine is given the order's whole quantity of the product, `quantite` + `deja`, and
        // not just the addition. When it gives no resolution, the price stays the product's own
        // and the coefficient counts as 1.
        if (MoteurPrix::parametresLus(lu))
            resolution = moteur.resoudreSiApplique(produitId, std::nullopt, entierOuNull(lu.valeur(u"r_contexte")),
                                                   entierOuNull(lu.valeur(u"r_magasin")), std::nullopt, quantite + deja, &produit);
        const double coefficient = resolution ? resolution->coefficient : 1;
        if (resolution)
            prix = resolution->prix;
        // The coefficient converts the quantity sold into stock units. With 10 in stock, 1 already
        // on the order, 1 added and a coefficient of 6, 2 x 6 = 12 are needed, so the addition is
        // refused and the message shows 12 as the requirement.
        if (coefficient != 1 && gere && stock < (quantite + deja) * coefficient)
            throw ErreurMetier(QStringLiteral("Stock insuffisant pour '%1' ! (Disponible : %2, requis après conversion : %3)")
                                   .arg(libelle, quantiteTexte(stock), quantiteTexte((deja + quantite) * coefficient)));
    }

    // Must come before the INSERT below: the key that finds the waiter's open order is unique, and
    // the empty order still occupies it.
    for (const Ligne& v : ouvertes)
        if (v.texte(u"r_vide") == QLatin1String("1"))
            supprimerVenteVide(cx, v);
    qint64 venteId = 0;
    QString numvente;
    // The edit lock goes with the first write on the order that has to carry it.
    bool verrouEcrit = false;
    // No usable order, so one is created. The table is reserved before its session is opened, so
    // that a table held by another waiter is refused without a session being started on it.
    if (!courante) {
        std::optional<qint64> sessionTable;
        if (tableId) {
            reserverTable(cx, *tableId, acteur);
            sessionTable = ouvrirSessionTable(cx, *tableId, acteur);
        }
        // Read once here and kept, because the same number goes on the order and then on the line
        // inserted below.
        numvente = numeroVente(cx);
        const Ligne codes = cx.executer(QStringLiteral("SELECT (SELECT name FROM users WHERE id = :u) AS n, "
                                                       "(SELECT code FROM societes ORDER BY id LIMIT 1) AS s, "
                                                       "(SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1) AS m"),
                                        {{"u", acteur.id}})
                                .lignes.first();
        // A new order is created with the waiter's edit lock.
        venteId = creerVenteEncoursSinonRejouer([&] {
            // The order starts with a total of 0, which the promotion pass replaces at the end,
            // and with 2 covers. Its table and table session stay null for a take-away order, and
            // typeVente follows the table. Empty company or store codes give way to the defaults
            // of CodesSocieteMagasin.
            return cx.executer(QStringLiteral("INSERT INTO ventes (user_id, vendeur, session_id, numvente, totalVente, statut, "
                                             "type_caisse, table_id, couverts, typeVente, table_session_id, code_societe, "
                                             "code_magasin, verrouille_par, verrouille_le, created_at, updated_at) VALUES (:u, :vd, "
                                             ":s, :n, 0, 'encours', 'resto', :t, 2, :tv, :ts, :cs, :cm, :u, NOW(), NOW(), NOW())"),
                              {{"u", acteur.id}, {"vd", texteOuNul(codes.valeur(u"n"))}, {"s", session}, {"n", numvente},
                               {"t", param(tableId)},
                               {"tv", tableId ? QStringLiteral("sur_place") : QStringLiteral("emporter")},
                               {"ts", param(sessionTable)},
                               {"cs", codes.texte(u"s").isEmpty() ? CodesSocieteMagasin{}.codeSociete : codes.texte(u"s")},
                               {"cm", codes.texte(u"m").isEmpty() ? CodesSocieteMagasin{}.codeMagasin : codes.texte(u"m")}})
                .dernierIdInsere;
        });
        // The INSERT has set verrouille_par and verrouille_le, so the branch that adds a new line
        // does not queue a second statement for them.
        verrouEcrit = true;
        if (tableId)
            changerStatutTable(cx, *tableId, QStringLiteral("occupee"));
    } else {
        const Ligne& v = *courante;
        venteId = lireEntier(v.texte(u"id"));
        numvente = v.texte(u"numvente");
        // An order that already has a table keeps it and `tableId` has no effect on it. The
        // argument only serves to seat an order that has none yet.
        if (v.estNul(u"table_id")) {
            if (tableId) {
                reserverTable(cx, *tableId, acteur);
                // A table session already named by the order is kept; a new one is opened only
                // when there is none, so that one order does not start two sessions.
                const qint64 ts = v.estNul(u"table_session_id") ? ouvrirSessionTable(cx, *tableId, acteur)
                                                                : lireEntier(v.texte(u"table_session_id"));
                cx.executer(QStringLiteral("UPDATE ventes SET table_id = :t, typeVente = 'sur_place', table_session_id = :ts "
                                           "WHERE id = :v"),
                            {{"t", *tableId}, {"ts", ts}, {"v", venteId}});
                changerStatutTable(cx, *tableId, QStringLiteral("occupee"));
            } else {
                // With no table on the order and none given, the order is marked as take-away,
                // whatever typeVente it had.
                cx.executer(QStringLiteral("UPDATE ventes SET typeVente = 'emporter' WHERE id = :v"), {{"v", venteId}});
            }
        }
    }
    // The flag tells "leave the waiter alone" from "clear the waiter": when it is true and
    // serveurId is empty, serveur_id is set to NULL.
    if (options.appliquerServeur)
        cx.executer(QStringLiteral("UPDATE ventes SET serveur_id = :s WHERE id = :v"),
                    {{"s", param(options.serveurId)}, {"v", venteId}});
    // Uses the lock columns of the row read FOR UPDATE in lus[1], which spares another read. A
    // newly created order has no such row and needs no check, since it was inserted with this
    // waiter's lock.
    if (courante)
        refuserSiVerrouilleeParAutre(cx, *courante, acteur);

    // Used for the margin, (price - purchase price) x quantity. At 10 sold, 6 purchased and a
    // quantity of 3, the line's margin is 12.
    const double achat = lireDecimal(produit.texte(u"prixachatttc"));
    // The line's tax-free price and VAT are written with it, by the till's rule.
    const double ht = prixHorsTaxeLigne(prix, tauxTvaLigne(tauxTvaDuProduit(produit), tauxTvaDefautLu(lu.valeur(u"r_tva"))));
    // Its unsent line of the product: id, quantity and complements' supplement.
    const QStringList existante =
        courante && !courante->estNul(u"r_ligne") ? courante->texte(u"r_ligne").split(u'|') : QStringList();
    // Stays 0 when the insertion is queued with the pass's writes, since no id exists until they
    // are sent.
    qint64 ligneId = 0;
    // Writes that need no answer: sent with the promotion pass's writes, or with its first read.
    QList<std::pair<QString, QVariantMap>> ecritures;
    // The line's write as the pass is to see it, when it goes with them.
    std::optional<MoteurPromotions::LigneEcrite> ecrite;
    // r_ligne holds "id|quantity|supplement", for example "812|2|1.50". Three parts mean that an
    // unsent line of the product exists and is increased instead of adding a second one; a line
    // already sent is not matched, so the kitchen's quantity does not change after the fact.
    if (existante.size() == 3) {
        ligneId = lireEntier(existante[0]);
        // The new total prices the whole quantity and adds the supplement once. With "812|2|1.50",
        // 1 more and a price of 5, the quantity is 3 and the total 3 x 5 + 1.50 = 16.50.
        const double q = lireDecimal(existante[1]) + quantite;
        // Quantity and total are checked before the statement is queued, as it goes out later
        // together with other writes.
        verifierNombre(q, QStringLiteral("La quantité"), QStringLiteral("caisse_resto_temps.quantiteVendue"));
        verifierNombre(prix * q + lireDecimal(existante[2]), QStringLiteral("Le total de la ligne"),
                       QStringLiteral("caisse_resto_temps.totalGeneral"));
        // The order's edit lock in the same statement; without a resolution the line's resolution columns are cleared too.
        ecritures.append({QStringLiteral("UPDATE ventes v LEFT JOIN caisse_resto_temps t ON t.id = :i SET v.verrouille_par = :u, "
                                   "v.verrouille_le = NOW(), t.quantiteVendue = :q, t.totalGeneral = :t, t.marge = :m, "
                                   "t.valeurTVA = (t.prixVenteTTC - t.prixVenteHT) * :q, %1"
                                   "t.updated_at = NOW() WHERE v.id = :v")
                        .arg(resolution ? QString()
                                        : QStringLiteral("t.unite_vente_id = NULL, t.regle_prix_appliquee_id = NULL, "
                                                         "t.surcharge_contexte_appliquee_id = NULL, "
                                                         "t.coefficient_conversion_applique = NULL, t.contexte_vente_id = NULL, "
                                                         "t.categorie_tarifaire_client_id = NULL, t.hash_resolution = NULL, ")),
                    QVariantMap{{"q", q}, {"t", prix * q + lireDecimal(existante[2])}, {"m", (prix - achat) * q}, {"i", ligneId},
                                {"u", acteur.id}, {"v", venteId}}});
        verrouEcrit = true;
        // The line's id is known: its resolution goes with the other writes.
        if (resolution)
            ecritures.append(ServicePanierCaisse::requeteResolutionLigne(ligneId, *resolution, QStringLiteral("caisse_resto_temps")));
        // The pass may work from the lines read at the start, which date from before this update.
        // This describes the line as it will be once written, so that promotions are worked out on
        // the new quantity and total.
        ecrite.emplace();
        ecrite->id = ligneId;
        ecrite->produitId = produitId;
        ecrite->quantite = q;
        // The complements' supplement is left out: in the example above the pass is given 15, not
        // 16.50.
        ecrite->totalSansSupplement = prix * q;
        // The queued statements either clear the resolution columns or fill them again. This tells
        // the pass to go by the two ids below, where empty means no rule or surcharge, and not by
        // the values read earlier.
        ecrite->resolutionEcrite = true;
        if (resolution) {
            ecrite->regleId = resolution->reglePrixId;
            ecrite->surchargeId = resolution->surchargeContexteId;
        }
    } else {
        // An order created above already carries the lock. An existing one gets it from this
        // separate statement, since the line is inserted and there is no UPDATE of the order to
        // join it to.
        if (!verrouEcrit)
            ecritures.append({QStringLiteral("UPDATE ventes SET verrouille_par = :u, verrouille_le = NOW() WHERE id = :v"),
                              {{"u", acteur.id}, {"v", venteId}}});
        // The complements are checked first, so that the line is written with them in its total; a product without
        // complement groups has none to choose.
        const QList<ComplementChoisi> choisis = options.complementIds.isEmpty() && lireEntier(lu.texte(u"r_groupes")) == 0
                                                    ? QList<ComplementChoisi>()
                                                    : validerChoixComplements(cx, produitId, options.complementIds);
        // The supplements are added once for the line, not once per unit: 2 at 8 with a supplement
        // of 1.50 make 17.50. The rows written below agree with this, with a quantity of 1 for
        // each complement.
        double supplements = 0;
        for (const ComplementChoisi& c : choisis)
            supplements += c.prixSupplement;
        // Empty when no day is open; the line is then written with a null journee_id and is not
        // refused.
        const auto journee = entierOuNull(lu.valeur(u"r_journee"));
        verifierNombre(prix * quantite + supplements, QStringLiteral("Le total de la ligne"), QStringLiteral("caisse_resto_temps.totalGeneral"));
        // Kept as a value because it is sent in one of two ways, queued or at once. prixUnitaire
        // and prixVenteTTC receive the same price. The VAT is for the whole line: at 12 with tax
        // and 10 without, a quantity of 3 gives 6.
        const std::pair<QString, QVariantMap> insertion{QStringLiteral("INSERT INTO caisse_resto_temps (numvente, vente_id, produit_id, user_id, "
                                             "quantiteVendue, prixUnitaire, prixVenteTTC, prixVenteHT, valeurTVA, totalGeneral, statut, "
                                             "categorie_id, type_produit, session_id, journee_id, marge, created_at, updated_at) VALUES "
                                             "(:n, :v, :p, :u, :q, :pu, :pu, :ht, :tva, :t, 'encours', :cat, :tp, :s, :j, :m, NOW(6), "
                                             "NOW())"),
                              QVariantMap{{"n", texteOuNul(numvente)}, {"v", venteId}, {"p", produitId}, {"u", acteur.id}, {"q", quantite},
                               {"pu", prix}, {"ht", ht}, {"tva", (prix - ht) * quantite}, {"t", prix * quantite + supplements},
                               {"cat", param(entierOuNull(produit.valeur(u"categorie_id")))},
                               {"tp", texteOuNul(produit.texte(u"type_produit"))}, {"s", session}, {"j", param(journee)},
                               {"m", (prix - achat) * quantite}}};
        // Its id is needed only for its complements or its price resolution.
        if (choisis.isEmpty() && !resolution) {
            // The short path: with neither complements nor a resolution nothing refers to the
            // line's id, so the INSERT can travel with the pass's writes. `ecrite` then has no id
            // and supplies what the pass would otherwise read from the row.
            ecritures.append(insertion);
            ecrite.emplace();
            ecrite->produitId = produitId;
            ecrite->categorieId = entierOuNull(produit.valeur(u"categorie_id"));
            ecrite->quantite = quantite;
            ecrite->prixUnitaire = prix;
            ecrite->prixVenteHT = ht;
            ecrite->totalSansSupplement = prix * quantite;
            // A pointer to the row held by this method, not a copy. `lu` has to stay alive and
            // unchanged until the pass has finished.
            ecrite->produit = &produit;
        } else {
            if (!ecritures.isEmpty())
                cx.executerEnSuite(std::exchange(ecritures, {}));
            // The long path: the line is written now to obtain its id. The queued writes were sent
            // just before and the queue emptied, so they do not go twice. `ecrite` stays unset,
            // which makes the end of the method take promotions.appliquer instead of working from
            // the lines read earlier.
            ligneId = cx.executer(insertion.first, insertion.second).dernierIdInsere;
        }
        // One INSERT covers all the chosen complements, with numbered parameters to tell them
        // apart: two of them give :c0, :lb0, :p0 and :c1, :lb1, :p1, while :l is shared. Label and
        // price are copied into the row, so a later change to the complement leaves this line as
        // it was sold.
        if (!choisis.isEmpty()) {
            QStringList valeurs;
            QVariantMap p{{"l", ligneId}};
            for (int i = 0; i < choisis.size(); ++i) {
                valeurs << QStringLiteral("(:l, :c%1, :lb%1, :p%1, 1, NOW(), NOW())").arg(i);
                p.insert(QStringLiteral("c%1").arg(i), choisis[i].id);
                p.insert(QStringLiteral("lb%1").arg(i), choisis[i].libelle);
                p.insert(QStringLiteral("p%1").arg(i), choisis[i].prixSupplement);
            }
            cx.executer(QStringLiteral("INSERT INTO caisse_resto_temp_complements (caisse_resto_temps_id, complement_id, "
                                       "libelle_fige, prix_fige, quantite, created_at, updated_at) VALUES ")
                            + valeurs.join(u','),
                        p);
        }
    }
    // A new line is inserted with no resolution, which is what enregistrerResolution writes without one.
    if (resolution && existante.size() != 3) {
        if (!ecritures.isEmpty())
            cx.executerEnSuite(std::exchange(ecritures, {}));
        // Reached for a new line only. For an existing line the resolution was queued with its
        // update.
        enregistrerResolution(cx, ligneId, resolution);
    }
    // The pass writes the totals, also when it is undone; they are the last statement and carry the COMMIT. The lines
    // read with the order serve while the line's write is still to go.
    if (!ecrite || ecritures.isEmpty() || !promotions.appliquerSurLignesLues(venteId, lus[2].lignes, ecritures, *ecrite))
        promotions.appliquer(venteId, true, true, ecritures);
    // May hold fewer results than were asked for when the reads did not go with the pass;
    // ajouterProduit compares the sizes and reads again in that case.
    etatLu = promotions.lus();
    // The COMMIT has already gone with the pass, so only the message is left to build.
    return QStringLiteral("'%1' ajouté avec succès !").arg(libelle);
}

// Replaces the quantity of an unsent line and prices the line again in full. The value is the new
// quantity, not a difference: 3 on a line of 2 gives 3, not 5.
QString ServiceCaisseResto::changerQuantiteLigne(qint64 ligneId, double quantite)
{
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    // Unlike an addition, which takes a whole number, this accepts fractions such as 0.5. Zero is
    // refused because taking a line away goes through annulerLigne, which asks for a reason and
    // writes the audit entry.
    verifierNombre(quantite, QStringLiteral("La quantité"), QStringLiteral("caisse_resto_temps.quantiteVendue"));
    if (quantite <= 0)
        throw ErreurMetier(QStringLiteral("Pour retirer un article, utilisez l'annulation avec motif."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerSession(cx, acteur);
        const Ligne ligne = ligneAutorisee(cx, ligneId, &acteur, true);
        // envoye_cuisine_at marks a line as sent, whatever its value. Past that point the kitchen
        // is working from the quantity it was given.
        if (!ligne.estNul(u"envoye_cuisine_at"))
            throw ErreurMetier(QStringLiteral("Cet article a déjà été envoyé en cuisine : impossible de modifier la quantité. "
                                              "Annulez-le si besoin."));
        // The guard is written before the product is read. Deleting a product writes the same
        // guard, so the two wait for one another and the product cannot disappear between this
        // read and the line's update.
        ecrireGarde(cx, QStringLiteral("produits"), lireEntier(ligne.texte(u"produit_id")));
        // verrou: garde produits écrite par ServiceProduits::supprimerProduit
        const Lignes pr = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :i FOR UPDATE"),
                                      {{"i", lireEntier(ligne.texte(u"produit_id"))}})
                              .lignes;
        // Covers both a line without a product and a product that no longer exists.
        if (ligne.estNul(u"produit_id") || pr.isEmpty())
            throw ErreurMetier(QStringLiteral("Produit introuvable."));
        const Ligne& produit = pr.first();
        const QString libelle = produit.texte(u"libelle");
        const qint64 venteId = lireEntier(ligne.texte(u"vente_id"));
        // Here the price context comes from the order's own typeVente, as the method has no table
        // argument.
        const bool surPlace = cx.executer(QStringLiteral("SELECT typeVente FROM ventes WHERE id = :v"), {{"v", venteId}})
                                  .lignes.first()
                                  .texte(u"typeVente") == QLatin1String("sur_place");
        // Takes the order's edit lock for this waiter, or refuses when another user holds it,
        // before the quantities of the other lines are added up.
        verrouillerVente(cx, venteId, acteur);
        const bool stockMagasin = lireGestionStockMagasin(cx);
        double prix = lireDecimal(produit.texte(u"prixdeventettc"));
        std::optional<ResolutionPrix> resolution;
        // The order's other open lines of the product count against the stock too.
        const double autres = lireDecimal(cx.executer(QStringLiteral("SELECT COALESCE(SUM(quantiteVendue), 0) AS q FROM "
                                                                     "caisse_resto_temps WHERE vente_id = :v AND produit_id = :p "
                                                                     "AND statut = 'encours' AND id <> :i"),
                                                      {{"v", venteId}, {"p", produit.texte(u"id")}, {"i", ligneId}})
                                              .lignes.first()
                                              .texte(u"q"));
        // For a dish or menu the availability of its components is checked, not a stock of its
        // own. A price of zero or less is worked out from them, as for an addition.
        if (estPlatOuMenu(produit)) {
            if (!verifierDisponibiliteComposition(cx, produit, stockMagasin, quantite).disponible)
                throw ErreurMetier(QStringLiteral("Stock insuffisant pour '%1' !").arg(libelle));
            if (prix <= 0)
                prix = calculerPrixComposition(cx, produit);
        } else {
            const double stock = lireDecimal(produit.texte(u"quantitestock"));
            const qint64 unites = lireEntier(cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM unites_vente WHERE "
                                                                        "produit_id = :p AND actif = 1"),
                                                         {{"p", produit.texte(u"id")}})
                                                 .lignes.first()
                                                 .texte(u"n"));
            const bool gere = gestionStockEffective(produit, stockMagasin);
            // With 10 in stock and 4 on other lines of the product, raising this line to 6 passes
            // and 7 is refused (10 < 11). This line's old quantity is left out, since the new one
            // replaces it.
            if (unites == 0 && gere && stock < quantite + autres)
                throw ErreurMetier(QStringLiteral("Stock insuffisant ! (Disponible: %1)").arg(quantiteTexte(stock)));
            const MoteurPrix moteur(cx);
            // The line's own sales unit is passed on, so that changing the quantity does not price
            // it as if it had none. An empty result keeps the price found above.
            resolution = moteur.resoudreSiParametre(lireEntier(produit.texte(u"id")), std::nullopt, contexteVente(cx, surPlace),
                                                    premierMagasin(cx), entierOuNull(ligne.valeur(u"unite_vente_id")), quantite);
            if (resolution) {
                prix = resolution->prix;
                if (resolution->coefficient != 1 && gere && stock < (quantite + autres) * resolution->coefficient)
                    throw ErreurMetier(QStringLiteral("Stock insuffisant ! (Disponible: %1, requis après conversion : %2)")
                                           .arg(quantiteTexte(stock), quantiteTexte(quantite * resolution->coefficient)));
            }
        }
        // The line is re-priced whole, so that its total stays its unit price times its quantity.
        const double achat = lireDecimal(produit.texte(u"prixachatttc"));
        // The complements are added once whatever the quantity: 3 at 5 with 1.50 of complements
        // give 16.50. The total is checked as it is computed, before the line is written.
        const double total = verifierNombre(quantite * prix + sommeComplements(cx, ligneId), QStringLiteral("Le total de la ligne"),
                                            QStringLiteral("caisse_resto_temps.totalGeneral"));
        const double ht = prixHorsTaxeLigne(prix, ServicePanierCaisse::tauxTvaProduit(cx, produit));
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET quantiteVendue = :q, prixUnitaire = :p, prixVenteTTC = :p, "
                                   "prixVenteHT = :ht, valeurTVA = :tva, totalGeneral = :t, marge = :m, updated_at = NOW() WHERE id = :i"),
                    {{"q", quantite}, {"p", prix}, {"ht", ht}, {"tva", (prix - ht) * quantite}, {"t", total},
                     {"m", (prix - achat) * quantite}, {"i", ligneId}});
        // Also called with an empty resolution when the line had a price rule, which clears it.
        // Otherwise the line would go on naming a rule that no longer gives its price.
        if (resolution || !ligne.estNul(u"regle_prix_appliquee_id"))
            enregistrerResolution(cx, ligneId, resolution);
        // The order's total is rebuilt from the updated line first, and the promotions are worked
        // out after it. The same pair closes annulerLigne when open lines remain.
        recalculerTotal(cx, venteId);
        appliquerPromotions(cx, venteId, acteur);
        return QStringLiteral("Quantité mise à jour");
    });
}

// ---- line operations -----------------------------------------------------

ResultatAnnulationLigne ServiceCaisseResto::annulerLigne(const QString& detail, qint64 ligneId, qint64 motifId)
{
    // Cancels one line in one of two ways. A line already sent to the kitchen stays in the table
    // as 'annulee'; an unsent one is deleted. The result says which case applied and whether the
    // order has no open line left.
    const UtilisateurActuel acteur = exigerDroit(droitCaisse);
    // Read here but not required yet: lacking this right only matters if the line turns out to
    // have been sent.
    const bool droitApres = aLeDroitCourant(QStringLiteral("resto.ventes.annuler_apres_preparation"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerSession(cx, acteur);
        const Ligne ligne = ligneAutorisee(cx, ligneId, &acteur, true);
        // The reason read behind its guard, which its deletion writes too, in the one message its read takes.
        const Lignes m = cx.executerEnSuite({instructionGarde(QStringLiteral("motifs_annulation"), QString::number(motifId)),
                                             {QStringLiteral("SELECT * FROM motifs_annulation WHERE id = :i"), {{"i", motifId}}}})
                             .at(1)
                             .lignes;
        if (m.isEmpty())
            throw ErreurMetier(QStringLiteral("Le motif d'annulation est introuvable."));
        // Only the reason with the code 'autre' needs a text from the waiter. It is trimmed first,
        // so blanks alone count as nothing. With another reason the text is not stored, though its
        // length is still checked.
        const bool autre = m.first().texte(u"code") == QLatin1String("autre");
        const QString texte = detail.trimmed();
        if (autre && texte.isEmpty())
            throw ErreurMetier(QStringLiteral("Merci de préciser le motif (\"Autre\" sélectionné)."));
        verifierLongueur(texte, 255, QStringLiteral("Le détail du motif est trop long (255 caractères maximum)."));
        const bool enCuisine = !ligne.estNul(u"envoye_cuisine_at");
        if (enCuisine && !droitApres)
            throw ErreurMetier(QStringLiteral("Cet article est déjà en préparation : seul un responsable peut l'annuler."));
        const qint64 venteId = lireEntier(ligne.texte(u"vente_id"));
        const Ligne vente = cx.executer(QStringLiteral("SELECT statut, table_id FROM ventes WHERE id = :v"), {{"v", venteId}})
                                .lignes.first();
        if (vente.texte(u"statut") == QLatin1String("valide"))
            throw ErreurMetier(QStringLiteral("Impossible d'annuler un article d'une vente déjà facturée. Contactez la "
                                              "comptabilité pour un avoir."));
        verrouillerVente(cx, venteId, acteur);
        // The row is kept so that ticketAnnulationLigne can still read its product and quantity.
        // Its new status takes it out of the sums and counts that look for 'encours'. The detail
        // is stored only for 'autre' and is NULL otherwise.
        if (enCuisine)
            cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET statut = 'annulee', annulee_le = NOW(), annulee_par = :u, "
                                       "motif_annulation_id = :m, annulation_detail = :d, updated_at = NOW() WHERE id = :i"),
                        {{"u", acteur.id}, {"m", motifId}, {"d", autre ? QVariant(texte) : QVariant()}, {"i", ligneId}});
        // The audit entry is built from the row read at the start, so it holds the product,
        // quantity and order even when the line itself is deleted just after.
        OptionsAudit o;
        o.typeModele = QStringLiteral("caisse_resto_temps");
        o.idModele = ligneId;
        o.avant = {{"statut", QStringLiteral("encours")}, {"produit_id", ligne.texte(u"produit_id")},
                   {"quantite", ligne.texte(u"quantiteVendue")}, {"vente_id", venteId}};
        // The waiter's own text for 'autre', the reason's label in the other cases.
        o.motif = autre ? texte : m.first().texte(u"libelle");
        journaliserAudit(cx, enCuisine ? QStringLiteral("annulation_ligne_apres_preparation")
                                       : QStringLiteral("annulation_ligne_avant_preparation"),
                         QStringLiteral("resto"), acteur, o);
        // No kitchen ticket depends on an unsent line, so it is removed outright and the audit
        // entry keeps its trace. This comes before the counts below, which must not include it.
        if (!enCuisine)
            supprimerReference(cx, QStringLiteral("caisse_resto_temps"), ligneId, QStringLiteral("Article introuvable."),
                               [](const Ligne&, const Dependances&) {});
        ResultatAnnulationLigne r{enCuisine, false};
        // premierId serves here to read a count, being the first column of the first row; no value
        // is taken as 0.
        const auto ouvertes = premierId(cx, QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE vente_id = :v AND "
                                                           "statut = 'encours'"),
                                        {{"v", venteId}});
        // Other open lines remain: the order and its table stay as they are and only the amounts
        // change.
        if (ouvertes.value_or(0) > 0) {
            recalculerTotal(cx, venteId);
            appliquerPromotions(cx, venteId, acteur);
            return r;
        }
        // With no open line left the table is freed, using the table_id read before the order may
        // be deleted. A take-away order has none.
        if (const auto t = entierOuNull(vente.valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("libre"));
        // This count includes cancelled lines. If the last line was unsent, it was deleted and the
        // count is 0, so the order goes too. If it had been sent, its cancelled row still counts
        // for 1, so the order is kept for it and just its total is recomputed.
        if (premierId(cx, QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE vente_id = :v"), {{"v", venteId}})
                .value_or(0) == 0)
            supprimerVenteOuverte(cx, venteId);
        else
            recalculerTotal(cx, venteId);
        // True in both cases, whether the order was deleted or kept with cancelled lines alone.
        r.panierVide = true;
        return r;
    });
}

// Builds the ticket that tells the kitchen of a cancellation; it reads and writes nothing back. It
// works from the line's row, so it serves for a line that was sent and then cancelled. A line
// deleted by annulerLigne is no longer there and gives "Article introuvable.". The LEFT JOINs
// still give a ticket when the product, the order or the table is absent.
TicketCuisine ServiceCaisseResto::ticketAnnulationLigne(qint64 ligneId)
{
    exigerDroit(droitCaisse);
    const Lignes l = base_.requete(QStringLiteral("SELECT c.quantiteVendue, c.produit_id, c.vente_id, p.libelle, v.numvente, "
                                                  "t.numero_table, t.nom FROM caisse_resto_temps c LEFT JOIN produits p ON "
                                                  "p.id = c.produit_id LEFT JOIN ventes v ON v.id = c.vente_id LEFT JOIN "
                                                  "table_restaurants t ON t.id = v.table_id WHERE c.id = :i"),
                                   {{"i", ligneId}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Article introuvable."));
    const Ligne& r = l.first();
    TicketCuisine t;
    // Falls back on the order's id when it has no number, so that the ticket can still be matched
    // to an order.
    t.numero = r.texte(u"numvente").isEmpty() ? r.texte(u"vente_id") : r.texte(u"numvente");
    // The time at which the ticket is built, not the time stored with the cancellation.
    t.heure = heureCourante();
    // A product without a label is printed by its id, for example "Produit #12".
    const QString libelle = r.texte(u"libelle").isEmpty() ? QStringLiteral("Produit #") + r.texte(u"produit_id") : r.texte(u"libelle");
    // The ticket's quantity is a whole number, so the cast drops the fraction: 2.5 is printed as
    // 2.
    t.lignes.append({libelle, static_cast<qint64>(lireDecimal(r.texte(u"quantiteVendue")))});
    t.annulation = true;
    t.numeroTable = r.valeur(u"numero_table");
    t.nomTable = r.valeur(u"nom");
    return t;
}

// Marks one line as served, then works out from the order's other lines whether the table is
// served in part or in full. It asks for the till right but for no open till session, and passes
// no waiter to ligneAutorisee.
void ServiceCaisseResto::marquerLigneServie(qint64 ligneId)
{
    exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne ligne = ligneAutorisee(cx, ligneId, nullptr, true);
        if (ligne.estNul(u"envoye_cuisine_at"))
            throw ErreurMetier(QStringLiteral("Cet article n'a pas encore été envoyé en cuisine."));
        // The first service time is kept: a second call leaves servie_at as it is, yet still works
        // out the statuses below.
        if (ligne.estNul(u"servie_at"))
            cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET servie_at = NOW() WHERE id = :i"), {{"i", ligneId}});
        const qint64 venteId = lireEntier(ligne.texte(u"vente_id"));
        // Locks the order and supplies its table_id before the lines are looked at, since their
        // state decides what is written on the order and the table.
        const Ligne vente = verrouillerVenteResto(cx, venteId);
        // Lines not yet sent and cancelled lines are left out. With 3 lines sent and served and a
        // fourth still unsent, the order counts as fully served.
        const Lignes envoyees = cx.executer(QStringLiteral("SELECT servie_at FROM caisse_resto_temps WHERE vente_id = :v AND "
                                                           "statut = 'encours' AND envoye_cuisine_at IS NOT NULL"),
                                            {{"v", venteId}})
                                    .lignes;
        const auto table = entierOuNull(vente.valeur(u"table_id"));
        // A take-away order stops here: the line is marked, but no kitchen or table status is
        // written. The test for an empty list is needed too, because all_of returns true on an
        // empty range and would report a full service.
        if (envoyees.isEmpty() || !table)
            return;
        const bool toutes = std::all_of(envoyees.begin(), envoyees.end(), [](const Ligne& l) { return !l.estNul(u"servie_at"); });
        if (toutes) {
            // The order's kitchen status changes only here, once the last sent line has been
            // served.
            ecrireStatutCuisine(cx, venteId, QStringLiteral("servie"));
            // The list passed here includes 'partiellement_servie', the status that the branch
            // below gives the table while some of the sent lines are still waiting.
            changerStatutTable(cx, *table, QStringLiteral("servie"), nullptr,
                               QStringList{QStringLiteral("en_preparation"), QStringLiteral("prete"),
                                           QStringLiteral("partiellement_servie")});
        } else {
            // Only the table's status moves; the order keeps its kitchen status because sent lines
            // remain to be served. With 1 of 3 served the table becomes 'partiellement_servie'.
            changerStatutTable(cx, *table, QStringLiteral("partiellement_servie"), nullptr,
                               QStringList{QStringLiteral("en_preparation"), QStringLiteral("prete")});
        }
    });
}
