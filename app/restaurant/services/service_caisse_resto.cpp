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
#include "core/session/acteur.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>

namespace {

const QString droitCaisse = QStringLiteral("restaurants.caisse");
const QString typeVenteModele = QStringLiteral("App\\Models\\Vente");

QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

std::optional<qint64> premierId(ConnexionTransaction& cx, const QString& sql, const QVariantMap& p = {})
{
    const Lignes l = cx.executer(sql, p).lignes;
    if (l.isEmpty() || !l.first().valeurA(0))
        return std::nullopt;
    return lireEntier(l.first().valeurA(0));
}

// A line of a live restaurant order; its owner must be the acting user unless `toutProprietaire`.
Ligne ligneAutorisee(ConnexionTransaction& cx, qint64 ligneId, std::optional<qint64> userId, bool verrou)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT c.*, v.user_id AS proprietaire FROM caisse_resto_temps c JOIN ventes v "
                                                "ON v.id = c.vente_id AND v.type_caisse = 'resto' AND v.deleted_at IS NULL "
                                                "WHERE c.id = :i")
                                     + (verrou ? QStringLiteral(" FOR UPDATE") : QString()),
                                 {{"i", ligneId}})
                         .lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Article introuvable."));
    if (userId && lireEntier(l.first().texte(u"proprietaire")) != *userId)
        throw ErreurMetier(QStringLiteral("Action non autorisée"));
    return l.first();
}

QString quantiteTexte(double q) { return formaterQuantite(q); }

} // namespace

QString heureCourante()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

// ---- helpers -------------------------------------------------------------

qint64 ServiceCaisseResto::exigerSession(ConnexionTransaction& cx, qint64 userId)
{
    exigerActeur(userId);
    const Lignes s = cx.executer(QStringLiteral("SELECT id, statut_verrouillage FROM sessionventes WHERE vendeur = :v AND "
                                                "type_caisse = 'resto' AND statut = 'Ouvert' AND statutMontantTrouveCaisse = "
                                                "'confirmer' ORDER BY id LIMIT 1"),
                                 {{"v", QString::number(userId)}})
                         .lignes;
    if (s.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune session ouverte"));
    if (s.first().texte(u"statut_verrouillage") == QLatin1String("verrouille"))
        throw ErreurMetier(QStringLiteral("Session verrouillée"));
    const Lignes u = cx.executer(QStringLiteral("SELECT verrouillage_actif FROM users WHERE id = :u"), {{"u", userId}}).lignes;
    if (!u.isEmpty() && u.first().texte(u"verrouillage_actif") == QLatin1String("1"))
        throw ErreurMetier(QStringLiteral("Session verrouillée"));
    return lireEntier(s.first().texte(u"id"));
}

void ServiceCaisseResto::verrouillerVente(ConnexionTransaction& cx, qint64 venteId, qint64 userId, const Ligne* lu)
{
    const Lignes l = lu ? Lignes{*lu}
                        : cx.executer(QStringLiteral("SELECT v.verrouille_par, v.verrouille_le, u.name, "
                                                     "TIMESTAMPDIFF(SECOND, v.verrouille_le, NOW()) AS age FROM ventes v "
                                                     "LEFT JOIN users u ON u.id = v.verrouille_par WHERE v.id = :v"),
                                      {{"v", venteId}})
                              .lignes;
    if (l.isEmpty())
        return;
    refuserSiVerrouilleeParAutre(cx, l.first(), userId);
    cx.executer(QStringLiteral("UPDATE ventes SET verrouille_par = :u, verrouille_le = NOW() WHERE id = :v"),
                {{"u", userId}, {"v", venteId}});
}

void ServiceCaisseResto::refuserSiVerrouilleeParAutre(ConnexionTransaction& cx, const Ligne& v, qint64 userId)
{
    const auto par = entierOuNull(v.valeur(u"verrouille_par"));
    if (!par || *par == userId || v.estNul(u"verrouille_le"))
        return;
    const Lignes c = cx.executer(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = "
                                                "'resto_verrouillage_commande_minutes' LIMIT 1"))
                         .lignes;
    const auto lu = c.isEmpty() ? std::nullopt : entierOuNull(c.first().valeur(u"valeur"));
    const qint64 delai = lu.value_or(2);
    if (lireEntier(v.texte(u"age")) < delai * 60) {
        const QString nom = v.estNul(u"name") ? QStringLiteral("un collègue") : v.texte(u"name");
        throw ErreurMetier(QStringLiteral("Commande verrouillée par %1, réessayez dans quelques instants.").arg(nom));
    }
}

qint64 ServiceCaisseResto::ouvrirSessionTable(ConnexionTransaction& cx, qint64 tableId, qint64 userId)
{
    if (const auto id = premierId(cx, QStringLiteral("SELECT id FROM table_sessions WHERE table_restaurant_id = :t AND "
                                                     "statut = 'ouverte' ORDER BY id DESC LIMIT 1"),
                                  {{"t", tableId}}))
        return *id;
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
    const QString code = QStringLiteral("T%1-%2-%3").arg(numero, jour, QString::number(n).rightJustified(5, u'0'));
    return cx.executer(QStringLiteral("INSERT INTO table_sessions (code, table_restaurant_id, statut, ouverte_le, ouverte_par, "
                                      "created_at, updated_at) VALUES (:c, :t, 'ouverte', NOW(), :u, NOW(), NOW())"),
                       {{"c", code}, {"t", tableId}, {"u", userId}})
        .dernierIdInsere;
}

QString ServiceCaisseResto::numeroVente(ConnexionTransaction& cx)
{
    return ServicePanierCaisse::numeroVente(cx, QStringLiteral("VR"));
}

void ServiceCaisseResto::purgerVentesVides(ConnexionTransaction& cx, qint64 userId)
{
    const Lignes vides = cx.executer(QStringLiteral("SELECT v.id, v.table_id FROM ventes v WHERE v.user_id = :u AND "
                                                    "v.type_caisse = 'resto' AND v.statut = 'encours' AND v.deleted_at IS NULL "
                                                    "AND v.created_at <= DATE_SUB(NOW(), INTERVAL 10 SECOND) AND NOT EXISTS "
                                                    "(SELECT 1 FROM caisse_resto_temps c WHERE c.vente_id = v.id AND "
                                                    "c.statut = 'encours') FOR UPDATE"),
                                     {{"u", userId}})
                             .lignes;
    for (const Ligne& v : vides)
        supprimerVenteVide(cx, v);
}

void ServiceCaisseResto::supprimerVenteVide(ConnexionTransaction& cx, const Ligne& v)
{
    const qint64 id = lireEntier(v.texte(u"id"));
    if (const auto t = entierOuNull(v.valeur(u"table_id")))
        changerStatutTable(cx, *t, QStringLiteral("libre"));
    abandonnerLignes(cx, id);
    cx.executer(QStringLiteral("DELETE FROM ventes WHERE id = :v"), {{"v", id}});
}

void ServiceCaisseResto::abandonnerLignes(ConnexionTransaction& cx, qint64 venteId)
{
    const auto motif = premierId(cx, QStringLiteral("SELECT id FROM motifs_annulation WHERE code = 'autre' ORDER BY id LIMIT 1"));
    if (motif)
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET statut = 'annulee', annulee_le = NOW(), motif_annulation_id = :m, "
                                   "annulation_detail = 'Abandon du panier', updated_at = NOW() WHERE vente_id = :v AND "
                                   "statut = 'encours' AND envoye_cuisine_at IS NOT NULL"),
                    {{"m", *motif}, {"v", venteId}});
    cx.executer(QStringLiteral("DELETE FROM caisse_resto_temps WHERE vente_id = :v AND statut = 'encours'"), {{"v", venteId}});
}

void ServiceCaisseResto::recalculerTotal(ConnexionTransaction& cx, qint64 venteId)
{
    cx.executer(QStringLiteral("UPDATE ventes SET totalVente = (SELECT COALESCE(SUM(totalGeneral), 0) FROM caisse_resto_temps "
                               "WHERE vente_id = :v AND statut = 'encours'), updated_at = NOW() WHERE id = :v"),
                {{"v", venteId}});
}

void ServiceCaisseResto::appliquerPromotions(ConnexionTransaction& cx, qint64 venteId, qint64 userId)
{
    MoteurPromotions(cx, userId, QStringLiteral("caisse_resto_temps")).appliquer(venteId);
}

double ServiceCaisseResto::sommeComplements(ConnexionTransaction& cx, qint64 ligneId)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT COALESCE(SUM(prix_fige * quantite), 0) AS m FROM "
                                                "caisse_resto_temp_complements WHERE caisse_resto_temps_id = :i"),
                                 {{"i", ligneId}})
                         .lignes;
    return l.isEmpty() ? 0 : lireDecimal(l.first().texte(u"m"));
}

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

std::optional<qint64> ServiceCaisseResto::contexteVente(ConnexionTransaction& cx, bool surPlace)
{
    return premierId(cx, QStringLiteral("SELECT id FROM contextes_vente WHERE code = :c ORDER BY id LIMIT 1"),
                     {{"c", surPlace ? QStringLiteral("sur_place") : QStringLiteral("emporter")}});
}

std::optional<qint64> ServiceCaisseResto::premierMagasin(ConnexionTransaction& cx)
{
    return premierId(cx, QStringLiteral("SELECT id FROM magasins ORDER BY id LIMIT 1"));
}

void ServiceCaisseResto::reserverTable(ConnexionTransaction& cx, qint64 tableId, qint64 userId)
{
    cx.executer(QStringLiteral("SELECT id FROM table_restaurants WHERE id = :t FOR UPDATE"), {{"t", tableId}});
    const Lignes autres = cx.executer(QStringLiteral("SELECT id FROM ventes WHERE table_id = :t AND type_caisse = 'resto' AND "
                                                     "statut = 'encours' AND deleted_at IS NULL AND "
                                                     "(user_id IS NULL OR user_id <> :u) LOCK IN SHARE MODE"),
                                      {{"t", tableId}, {"u", userId}})
                              .lignes;
    if (!autres.isEmpty())
        throw ErreurMetier(QStringLiteral("Cette table est déjà occupée par un autre caissier"));
}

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

void ServiceCaisseResto::ecrireStatutCuisine(ConnexionTransaction& cx, qint64 venteId, const QString& statut)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT statut_cuisine FROM ventes WHERE id = :v"), {{"v", venteId}}).lignes;
    if (l.isEmpty())
        return;
    const auto ancien = l.first().valeur(u"statut_cuisine");
    if (ancien == statut)
        return;
    cx.executer(QStringLiteral("UPDATE ventes SET statut_cuisine = :s WHERE id = :v"), {{"s", statut}, {"v", venteId}});
    cx.executer(QStringLiteral("INSERT INTO historique_statuts (statutable_type, statutable_id, ancien_statut, nouveau_statut, "
                               "user_id, created_at, updated_at) VALUES (:t, :v, :a, :n, NULL, NOW(), NOW())"),
                {{"t", typeVenteModele}, {"v", venteId}, {"a", ancien ? QVariant(*ancien) : QVariant()}, {"n", statut}});
}

// ---- current order and additions -----------------------------------------

std::optional<SessionResto> ServiceCaisseResto::sessionOuverte(qint64 userId)
{
    exigerActeur(userId);
    const auto [sql, p] = lectures_resto::session(userId);
    return lectures_resto::session(base_.requete(sql, p));
}

QList<ProduitResto> ServiceCaisseResto::listerProduits(const QString& recherche)
{
    const auto [sql, p] = lectures_resto::produits(recherche);
    return lectures_resto::produits(base_.requete(sql, p));
}

QPair<double, double> ServiceCaisseResto::sousTotaux(qint64 venteId, qint64 userId)
{
    exigerActeur(userId);
    auto [sql, p] = lectures_resto::sousTotaux(userId, QStringLiteral(":v"));
    p.insert(QStringLiteral("v"), venteId);
    return lectures_resto::sousTotaux(base_.requete(sql, p));
}

CommandeResto ServiceCaisseResto::commandeCourante(qint64 userId)
{
    exigerActeur(userId);
    const auto session = sessionOuverte(userId);
    return session ? commandeCourante(userId, session->id) : CommandeResto();
}

CommandeResto ServiceCaisseResto::commandeCourante(qint64 userId, qint64 sessionId)
{
    exigerActeur(userId);
    auto [sql, p] = lectures_resto::commande(userId, QStringLiteral(":s"));
    p.insert(QStringLiteral("s"), sessionId);
    const Lignes v = base_.requete(sql, p);
    if (v.isEmpty())
        return {};
    auto [sqlLignes, pl] = lectures_resto::lignesCommande(userId, QStringLiteral(":v"));
    pl.insert(QStringLiteral("v"), v.first().texte(u"id"));
    return lectures_resto::commande(v, base_.requete(sqlLignes, pl));
}

EtatCaisseResto ServiceCaisseResto::lireEtat(qint64 userId, bool apresAjout)
{
    exigerActeur(userId);
    namespace lr = lectures_resto;
    // The session and the order as SQL expressions, so that each read goes in the same message as the one it follows.
    const QString sessionSql = QStringLiteral("(SELECT id FROM sessionventes WHERE vendeur = :vd AND type_caisse = 'resto' AND "
                                              "statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' ORDER BY id LIMIT 1)");
    const QString venteSql = QStringLiteral("(SELECT v.id FROM ventes v WHERE v.user_id = :u AND v.type_caisse = 'resto' AND "
                                            "v.session_id = %1 AND v.statut = 'encours' AND v.deleted_at IS NULL ORDER BY v.id "
                                            "LIMIT 1)")
                                 .arg(sessionSql);
    const QVariantMap pv{{"u", userId}, {"vd", QString::number(userId)}};
    QList<RequeteResto> lectures;
    if (apresAjout)
        lectures << ServicePanierCaisse::requeteVerrouVenteUtilisateur(userId, QStringLiteral("resto"));
    lectures << lr::session(userId) << RequeteResto{lr::commande(userId, sessionSql).first, pv} << RequeteResto{lr::lignesCommande(userId, venteSql).first, pv}
             << RequeteResto{lr::sousTotaux(userId, venteSql).first, pv} << lr::tables() << lr::enAttente(userId)
             << lr::serveurGarde(userId)
             << RequeteResto{QStringLiteral("SELECT COUNT(*) AS n FROM commande_client_tables WHERE statut = 'en_attente'"), {}};
    // Its named lock, if any, goes with the COMMIT.
    const QList<ResultatRequete> r = base_.transaction([&](ConnexionTransaction& cx) { return cx.executerEnSuiteEtValider(lectures); });
    // Not had in time: what it read may be from before the addition.
    if (apresAjout)
        ServicePanierCaisse::exigerVerrouVenteUtilisateur(r[0]);
    const qsizetype i = apresAjout ? 1 : 0;
    EtatCaisseResto e;
    e.session = lr::session(r[i].lignes);
    if (!e.session)
        return e;
    e.commande = lr::commande(r[i + 1].lignes, r[i + 2].lignes);
    if (e.commande.id)
        e.sousTotaux = lr::sousTotaux(r[i + 3].lignes);
    e.tables = lr::tables(r[i + 4].lignes);
    e.enAttente = lr::enAttente(r[i + 5].lignes);
    e.serveurGarde = lr::serveurGarde(r[i + 6].lignes);
    e.commandesClientsEnAttente = r[i + 7].lignes.isEmpty() ? 0 : lireEntier(r[i + 7].lignes.first().texte(u"n"));
    return e;
}

QString ServiceCaisseResto::ajouterProduit(qint64 produitId, std::optional<qint64> tableId, qint64 userId,
                                           const OptionsAjoutResto& options)
{
    exigerActeur(userId);
    exigerDroit(droitCaisse);
    if (options.quantite < 1)
        throw ErreurMetier(QStringLiteral("Quantité invalide."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        return ajouterDansTransaction(cx, produitId, tableId, userId, options);
    });
}

QString ServiceCaisseResto::ajouterDansTransaction(ConnexionTransaction& cx, qint64 produitId, std::optional<qint64> tableId,
                                                   qint64 userId, const OptionsAjoutResto& options)
{
    // In one read, with the waiter's named lock that serialises his additions before his current order is read: his
    // session and its lock, the product, the store's stock switch, the first store, the open day, the sale context,
    // the product's price settings in it and its complement groups (none of which the lock guards).
    // After the lock, in one locking read through its unique key: the waiter's open order (one at most) when it is
    // this session's, or empty and over 10 s old, to be dropped as purgerVentesVides does; with its edit lock as
    // verrouillerVente reads it, the quantity of the product already on it and its unsent line of the product.
    // The subqueries read without a lock. Last, that order's lines as the promotion pass reads them, under its lock.
    // The three reads go in one message, the second and third run once the first has the lock.
    MoteurPromotions promotions(cx, userId, QStringLiteral("caisse_resto_temps"));
    const QString vide = QStringLiteral("(v.created_at <= DATE_SUB(NOW(), INTERVAL 10 SECOND) AND NOT EXISTS (SELECT 1 FROM "
                                        "caisse_resto_temps c WHERE c.vente_id = v.id AND c.statut = 'encours'))");
    const QList<ResultatRequete> lus = cx.executerEnSuite(
        {{QStringLiteral("SELECT %1 AS r_verrou, p.*, s.id AS r_session, s.statut_verrouillage AS r_verrouillage, "
                                   "(SELECT verrouillage_actif FROM users WHERE id = :u) AS r_compte, (SELECT gestionStock FROM "
                                   "magasins ORDER BY statut = 'ac' DESC, id LIMIT 1) AS r_gestion, (SELECT id FROM magasins "
                                   "ORDER BY id LIMIT 1) AS r_magasin, (SELECT id FROM journees WHERE statut = 'Ouvert' ORDER BY "
                                   "id LIMIT 1) AS r_journee, (SELECT COUNT(*) FROM groupes_complements WHERE produit_id = p.id "
                                   "AND actif = 1) AS r_groupes, ctx.id AS r_contexte, %2 FROM (SELECT 1) x LEFT JOIN "
                                   "produits p ON p.id = :i LEFT JOIN contextes_vente ctx ON ctx.code = :ctx LEFT JOIN "
                                   "sessionventes s ON s.vendeur = :vd AND s.type_caisse = 'resto' AND s.statut = 'Ouvert' AND "
                                   "s.statutMontantTrouveCaisse = 'confirmer' ORDER BY s.id LIMIT 1")
                        .arg(colonneVerrouNomme(), MoteurPrix::colonnesParametres(QStringLiteral("p.id"), QStringLiteral("ctx.id"))),
          [&] {
              QVariantMap p = ServicePanierCaisse::parametresVerrouVenteUtilisateur(userId, QStringLiteral("resto"));
              p.insert({{"vd", QString::number(userId)}, {"u", userId}, {"i", produitId},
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
          {{"k", QStringLiteral("%1_resto").arg(userId)}, {"u", userId}, {"vd", QString::number(userId)}, {"p", produitId}}},
         {promotions.requeteLignesVente(QStringLiteral("(SELECT id FROM ventes WHERE encours_cle = :k AND statut = 'encours' "
                                                       "AND deleted_at IS NULL)")),
          {{"k", QStringLiteral("%1_resto").arg(userId)}}}});
    const Ligne lu = lus[0].lignes.first();
    // As exigerSession refuses.
    if (lu.estNul(u"r_session"))
        throw ErreurMetier(QStringLiteral("Aucune session ouverte"));
    if (lu.texte(u"r_verrouillage") == QLatin1String("verrouille") || lu.texte(u"r_compte") == QLatin1String("1"))
        throw ErreurMetier(QStringLiteral("Session verrouillée"));
    ServicePanierCaisse::exigerVerrouVenteUtilisateur(lu.texte(u"r_verrou"));
    if (options.verrouPris)
        options.verrouPris();
    const qint64 session = lireEntier(lu.texte(u"r_session"));
    if (lu.estNul(u"id"))
        throw ErreurMetier(QStringLiteral("Produit inexistant !"));
    const Ligne& produit = lu;
    const QString libelle = produit.texte(u"libelle");
    const bool compose = estPlatOuMenu(produit);
    const bool stockMagasin = lu.estNul(u"r_gestion") || lu.texte(u"r_gestion") == u"1";
    const double quantite = options.quantite;

    double prix = lireDecimal(produit.texte(u"prixdeventettc"));
    if (compose) {
        // The components' stock is locked before the order.
        const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, produit, stockMagasin, quantite);
        if (!d.disponible)
            throw ErreurMetier(d.message);
        if (prix <= 0)
            prix = calculerPrixComposition(cx, produit);
    }

    const Lignes& ouvertes = lus[1].lignes;
    std::optional<Ligne> courante;
    for (const Ligne& v : ouvertes)
        if (v.texte(u"r_vide") != QLatin1String("1") && !courante)
            courante = v;
    const double deja = courante ? lireDecimal(courante->texte(u"r_deja")) : 0;

    std::optional<ResolutionPrix> resolution;
    if (!compose) {
        const double stock = lireDecimal(produit.texte(u"quantitestock"));
        const qint64 unites = lireEntier(lu.texte(u"mp_u"));
        const bool gere = gestionStockEffective(produit, stockMagasin);
        if (unites == 0 && gere && stock < quantite + deja)
            throw ErreurMetier(QStringLiteral("Stock insuffisant pour '%1' ! (Disponible : %2)").arg(libelle, quantiteTexte(stock)));
        const MoteurPrix moteur(cx);
        if (MoteurPrix::parametresLus(lu))
            resolution = moteur.resoudreSiApplique(produitId, std::nullopt, entierOuNull(lu.valeur(u"r_contexte")),
                                                   entierOuNull(lu.valeur(u"r_magasin")), std::nullopt, quantite + deja, &produit);
        const double coefficient = resolution ? resolution->coefficient : 1;
        if (resolution)
            prix = resolution->prix;
        if (coefficient != 1 && gere && stock < (quantite + deja) * coefficient)
            throw ErreurMetier(QStringLiteral("Stock insuffisant pour '%1' ! (Disponible : %2, requis après conversion : %3)")
                                   .arg(libelle, quantiteTexte(stock), quantiteTexte((deja + quantite) * coefficient)));
    }

    for (const Ligne& v : ouvertes)
        if (v.texte(u"r_vide") == QLatin1String("1"))
            supprimerVenteVide(cx, v);
    qint64 venteId = 0;
    QString numvente;
    // The edit lock goes with the first write on the order that has to carry it.
    bool verrouEcrit = false;
    if (!courante) {
        std::optional<qint64> sessionTable;
        if (tableId) {
            reserverTable(cx, *tableId, userId);
            sessionTable = ouvrirSessionTable(cx, *tableId, userId);
        }
        numvente = numeroVente(cx);
        const Ligne codes = cx.executer(QStringLiteral("SELECT (SELECT name FROM users WHERE id = :u) AS n, "
                                                       "(SELECT code FROM societes ORDER BY id LIMIT 1) AS s, "
                                                       "(SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1) AS m"),
                                        {{"u", userId}})
                                .lignes.first();
        // A new order is created with the waiter's edit lock.
        venteId = cx.executer(QStringLiteral("INSERT INTO ventes (user_id, vendeur, session_id, numvente, totalVente, statut, "
                                             "type_caisse, table_id, couverts, typeVente, table_session_id, code_societe, "
                                             "code_magasin, verrouille_par, verrouille_le, created_at, updated_at) VALUES (:u, :vd, "
                                             ":s, :n, 0, 'encours', 'resto', :t, 2, :tv, :ts, :cs, :cm, :u, NOW(), NOW(), NOW())"),
                              {{"u", userId}, {"vd", texteOuNul(codes.valeur(u"n"))}, {"s", session}, {"n", numvente},
                               {"t", param(tableId)},
                               {"tv", tableId ? QStringLiteral("sur_place") : QStringLiteral("emporter")},
                               {"ts", param(sessionTable)},
                               {"cs", codes.texte(u"s").isEmpty() ? CodesSocieteMagasin{}.codeSociete : codes.texte(u"s")},
                               {"cm", codes.texte(u"m").isEmpty() ? CodesSocieteMagasin{}.codeMagasin : codes.texte(u"m")}})
                      .dernierIdInsere;
        verrouEcrit = true;
        if (tableId)
            changerStatutTable(cx, *tableId, QStringLiteral("occupee"));
    } else {
        const Ligne& v = *courante;
        venteId = lireEntier(v.texte(u"id"));
        numvente = v.texte(u"numvente");
        if (v.estNul(u"table_id")) {
            if (tableId) {
                reserverTable(cx, *tableId, userId);
                const qint64 ts = v.estNul(u"table_session_id") ? ouvrirSessionTable(cx, *tableId, userId)
                                                                : lireEntier(v.texte(u"table_session_id"));
                cx.executer(QStringLiteral("UPDATE ventes SET table_id = :t, typeVente = 'sur_place', table_session_id = :ts "
                                           "WHERE id = :v"),
                            {{"t", *tableId}, {"ts", ts}, {"v", venteId}});
                changerStatutTable(cx, *tableId, QStringLiteral("occupee"));
            } else {
                cx.executer(QStringLiteral("UPDATE ventes SET typeVente = 'emporter' WHERE id = :v"), {{"v", venteId}});
            }
        }
    }
    if (options.appliquerServeur)
        cx.executer(QStringLiteral("UPDATE ventes SET serveur_id = :s WHERE id = :v"),
                    {{"s", param(options.serveurId)}, {"v", venteId}});
    if (courante)
        refuserSiVerrouilleeParAutre(cx, *courante, userId);

    const double achat = lireDecimal(produit.texte(u"prixachatttc"));
    // Its unsent line of the product: id, quantity and complements' supplement.
    const QStringList existante =
        courante && !courante->estNul(u"r_ligne") ? courante->texte(u"r_ligne").split(u'|') : QStringList();
    qint64 ligneId = 0;
    // Writes that need no answer: sent with the promotion pass's writes, or with its first read.
    QList<std::pair<QString, QVariantMap>> ecritures;
    // The line's write as the pass is to see it, when it goes with them.
    std::optional<MoteurPromotions::LigneEcrite> ecrite;
    if (existante.size() == 3) {
        ligneId = lireEntier(existante[0]);
        const double q = lireDecimal(existante[1]) + quantite;
        verifierNombre(q, QStringLiteral("La quantité"), QStringLiteral("caisse_resto_temps.quantiteVendue"));
        verifierNombre(prix * q + lireDecimal(existante[2]), QStringLiteral("Le total de la ligne"),
                       QStringLiteral("caisse_resto_temps.totalGeneral"));
        // The order's edit lock in the same statement; without a resolution the line's resolution columns are cleared too.
        ecritures.append({QStringLiteral("UPDATE ventes v LEFT JOIN caisse_resto_temps t ON t.id = :i SET v.verrouille_par = :u, "
                                   "v.verrouille_le = NOW(), t.quantiteVendue = :q, t.totalGeneral = :t, t.marge = :m, %1"
                                   "t.updated_at = NOW() WHERE v.id = :v")
                        .arg(resolution ? QString()
                                        : QStringLiteral("t.unite_vente_id = NULL, t.regle_prix_appliquee_id = NULL, "
                                                         "t.surcharge_contexte_appliquee_id = NULL, "
                                                         "t.coefficient_conversion_applique = NULL, t.contexte_vente_id = NULL, "
                                                         "t.categorie_tarifaire_client_id = NULL, t.hash_resolution = NULL, ")),
                    QVariantMap{{"q", q}, {"t", prix * q + lireDecimal(existante[2])}, {"m", (prix - achat) * q}, {"i", ligneId},
                                {"u", userId}, {"v", venteId}}});
        verrouEcrit = true;
        // The line's id is known: its resolution goes with the other writes.
        if (resolution)
            ecritures.append(ServicePanierCaisse::requeteResolutionLigne(ligneId, *resolution, QStringLiteral("caisse_resto_temps")));
        ecrite.emplace();
        ecrite->id = ligneId;
        ecrite->produitId = produitId;
        ecrite->quantite = q;
        ecrite->totalSansSupplement = prix * q;
        ecrite->resolutionEcrite = true;
        if (resolution) {
            ecrite->regleId = resolution->reglePrixId;
            ecrite->surchargeId = resolution->surchargeContexteId;
        }
    } else {
        if (!verrouEcrit)
            ecritures.append({QStringLiteral("UPDATE ventes SET verrouille_par = :u, verrouille_le = NOW() WHERE id = :v"),
                              {{"u", userId}, {"v", venteId}}});
        // The complements are checked first, so that the line is written with them in its total; a product without
        // complement groups has none to choose.
        const QList<ComplementChoisi> choisis = options.complementIds.isEmpty() && lireEntier(lu.texte(u"r_groupes")) == 0
                                                    ? QList<ComplementChoisi>()
                                                    : validerChoixComplements(cx, produitId, options.complementIds);
        double supplements = 0;
        for (const ComplementChoisi& c : choisis)
            supplements += c.prixSupplement;
        const auto journee = entierOuNull(lu.valeur(u"r_journee"));
        verifierNombre(prix * quantite + supplements, QStringLiteral("Le total de la ligne"), QStringLiteral("caisse_resto_temps.totalGeneral"));
        const std::pair<QString, QVariantMap> insertion{QStringLiteral("INSERT INTO caisse_resto_temps (numvente, vente_id, produit_id, user_id, "
                                             "quantiteVendue, prixUnitaire, totalGeneral, statut, categorie_id, type_produit, "
                                             "session_id, journee_id, marge, created_at, updated_at) VALUES (:n, :v, :p, :u, "
                                             ":q, :pu, :t, 'encours', :cat, :tp, :s, :j, :m, NOW(6), NOW())"),
                              QVariantMap{{"n", texteOuNul(numvente)}, {"v", venteId}, {"p", produitId}, {"u", userId}, {"q", quantite},
                               {"pu", prix}, {"t", prix * quantite + supplements},
                               {"cat", param(entierOuNull(produit.valeur(u"categorie_id")))},
                               {"tp", texteOuNul(produit.texte(u"type_produit"))}, {"s", session}, {"j", param(journee)},
                               {"m", (prix - achat) * quantite}}};
        // Its id is needed only for its complements or its price resolution.
        if (choisis.isEmpty() && !resolution) {
            ecritures.append(insertion);
            // Inserted without its tax-free price.
            ecrite.emplace();
            ecrite->produitId = produitId;
            ecrite->categorieId = entierOuNull(produit.valeur(u"categorie_id"));
            ecrite->quantite = quantite;
            ecrite->prixUnitaire = prix;
            ecrite->prixVenteHT = 0;
            ecrite->totalSansSupplement = prix * quantite;
            ecrite->produit = &produit;
        } else {
            if (!ecritures.isEmpty())
                cx.executerEnSuite(std::exchange(ecritures, {}));
            ligneId = cx.executer(insertion.first, insertion.second).dernierIdInsere;
        }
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
        enregistrerResolution(cx, ligneId, resolution);
    }
    // The pass writes the totals, also when it is undone; they are the last statement and carry the COMMIT. The lines
    // read with the order serve while the line's write is still to go.
    if (!ecrite || ecritures.isEmpty() || !promotions.appliquerSurLignesLues(venteId, lus[2].lignes, ecritures, *ecrite))
        promotions.appliquer(venteId, true, true, ecritures);
    return QStringLiteral("'%1' ajouté avec succès !").arg(libelle);
}

QString ServiceCaisseResto::changerQuantiteLigne(qint64 ligneId, qint64 userId, double quantite)
{
    exigerActeur(userId);
    exigerDroit(droitCaisse);
    verifierNombre(quantite, QStringLiteral("La quantité"), QStringLiteral("caisse_resto_temps.quantiteVendue"));
    if (quantite <= 0)
        throw ErreurMetier(QStringLiteral("Pour retirer un article, utilisez l'annulation avec motif."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerSession(cx, userId);
        const Ligne ligne = ligneAutorisee(cx, ligneId, userId, true);
        if (!ligne.estNul(u"envoye_cuisine_at"))
            throw ErreurMetier(QStringLiteral("Cet article a déjà été envoyé en cuisine : impossible de modifier la quantité. "
                                              "Annulez-le si besoin."));
        const Lignes pr = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :i FOR UPDATE"),
                                      {{"i", lireEntier(ligne.texte(u"produit_id"))}})
                              .lignes;
        if (ligne.estNul(u"produit_id") || pr.isEmpty())
            throw ErreurMetier(QStringLiteral("Produit introuvable."));
        const Ligne& produit = pr.first();
        const QString libelle = produit.texte(u"libelle");
        const qint64 venteId = lireEntier(ligne.texte(u"vente_id"));
        const bool surPlace = cx.executer(QStringLiteral("SELECT typeVente FROM ventes WHERE id = :v"), {{"v", venteId}})
                                  .lignes.first()
                                  .texte(u"typeVente") == QLatin1String("sur_place");
        verrouillerVente(cx, venteId, userId);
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
            if (unites == 0 && gere && stock < quantite + autres)
                throw ErreurMetier(QStringLiteral("Stock insuffisant ! (Disponible: %1)").arg(quantiteTexte(stock)));
            const MoteurPrix moteur(cx);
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
        const double total = verifierNombre(quantite * prix + sommeComplements(cx, ligneId), QStringLiteral("Le total de la ligne"),
                                            QStringLiteral("caisse_resto_temps.totalGeneral"));
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET quantiteVendue = :q, prixUnitaire = :p, totalGeneral = :t, "
                                   "marge = :m, updated_at = NOW() WHERE id = :i"),
                    {{"q", quantite}, {"p", prix}, {"t", total}, {"m", (prix - achat) * quantite}, {"i", ligneId}});
        if (resolution || !ligne.estNul(u"regle_prix_appliquee_id"))
            enregistrerResolution(cx, ligneId, resolution);
        recalculerTotal(cx, venteId);
        appliquerPromotions(cx, venteId, userId);
        return QStringLiteral("Quantité mise à jour");
    });
}

QString ServiceCaisseResto::reprendreCommande(qint64 userId, qint64 venteId)
{
    exigerActeur(userId);
    exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, userId);
        ServicePanierCaisse::verrouillerVenteUtilisateur(cx, userId, QStringLiteral("resto"));
        purgerVentesVides(cx, userId);
        const auto courante = premierId(cx, QStringLiteral("SELECT id FROM ventes WHERE user_id = :u AND type_caisse = 'resto' "
                                                           "AND statut = 'encours' AND deleted_at IS NULL ORDER BY id LIMIT 1 "
                                                           "FOR UPDATE"),
                                        {{"u", userId}});
        if (courante) {
            const auto n = premierId(cx, QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE vente_id = :v AND "
                                                        "statut = 'encours'"),
                                     {{"v", *courante}});
            if (n.value_or(0) > 0)
                throw ErreurMetier(QStringLiteral("Vous avez déjà une commande en cours avec des articles. Terminez-la ou videz "
                                                  "le panier avant de reprendre une commande."));
            // An empty current order gives way: one open order per waiter and till.
            abandonnerLignes(cx, *courante);
            cx.executer(QStringLiteral("DELETE FROM ventes WHERE id = :v"), {{"v", *courante}});
        }
        const Lignes v = cx.executer(QStringLiteral("SELECT user_id, table_id FROM ventes WHERE id = :i AND type_caisse = 'resto' "
                                                    "AND statut = 'attente' AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", venteId}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Vente non trouvée"));
        if (lireEntier(v.first().texte(u"user_id")) != userId)
            throw ErreurMetier(QStringLiteral("Vous n'êtes pas autorisé à reprendre cette commande"));
        cx.executer(QStringLiteral("UPDATE ventes SET session_id = :s, statut = 'encours', updated_at = NOW() WHERE id = :v"),
                    {{"s", session}, {"v", venteId}});
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET statut = 'encours', session_id = :s WHERE vente_id = :v AND "
                                   "statut = 'attente'"),
                    {{"s", session}, {"v", venteId}});
        if (const auto t = entierOuNull(v.first().valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("occupee"));
        return QStringLiteral("Commande reprise avec succès");
    });
}

QString ServiceCaisseResto::supprimerCommandeEnAttente(qint64 userId, qint64 venteId)
{
    exigerActeur(userId);
    exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes v = cx.executer(QStringLiteral("SELECT id, table_id FROM ventes WHERE user_id = :u AND type_caisse = 'resto' "
                                                    "AND statut = 'attente' AND deleted_at IS NULL AND id = :i FOR UPDATE"),
                                     {{"u", userId}, {"i", venteId}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Vente non trouvée"));
        if (const auto t = entierOuNull(v.first().valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("libre"));
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET statut = 'encours' WHERE vente_id = :v AND statut = 'attente'"),
                    {{"v", venteId}});
        abandonnerLignes(cx, venteId);
        cx.executer(QStringLiteral("DELETE FROM ventes WHERE id = :v"), {{"v", venteId}});
        return QStringLiteral("Vente en attente supprimée");
    });
}

QPair<bool, std::optional<qint64>> ServiceCaisseResto::lireServeurParDefaut(qint64 userId)
{
    exigerActeur(userId);
    const auto [sql, p] = lectures_resto::serveurGarde(userId);
    return lectures_resto::serveurGarde(base_.requete(sql, p));
}

void ServiceCaisseResto::definirServeur(qint64 userId, std::optional<qint64> serveurId, std::optional<bool> garder)
{
    exigerActeur(userId);
    exigerDroit(droitCaisse);
    if (garder && *garder)
        base_.executer(QStringLiteral("UPDATE users SET caisse_serveur_defaut_id = :s, caisse_serveur_defaut_actif = 1 WHERE id = :u"),
                       {{"s", param(serveurId)}, {"u", userId}});
    else if (garder)
        base_.executer(QStringLiteral("UPDATE users SET caisse_serveur_defaut_actif = 0 WHERE id = :u"), {{"u", userId}});
    if (const auto session = sessionOuverte(userId))
        base_.executer(QStringLiteral("UPDATE ventes SET serveur_id = :s WHERE user_id = :u AND type_caisse = 'resto' AND "
                                      "session_id = :se AND statut = 'encours' AND deleted_at IS NULL"),
                       {{"s", param(serveurId)}, {"u", userId}, {"se", session->id}});
}

// ---- line operations -----------------------------------------------------

ResultatAnnulationLigne ServiceCaisseResto::annulerLigne(const QString& detail, qint64 ligneId, qint64 motifId, qint64 userId)
{
    exigerActeur(userId);
    exigerDroit(droitCaisse);
    const bool droitApres = aLeDroitCourant(QStringLiteral("resto.ventes.annuler_apres_preparation"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerSession(cx, userId);
        const Ligne ligne = ligneAutorisee(cx, ligneId, userId, true);
        const Lignes m = cx.executer(QStringLiteral("SELECT * FROM motifs_annulation WHERE id = :i"), {{"i", motifId}}).lignes;
        if (m.isEmpty())
            throw ErreurMetier(QStringLiteral("Le motif d'annulation est introuvable."));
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
        verrouillerVente(cx, venteId, userId);
        if (enCuisine)
            cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET statut = 'annulee', annulee_le = NOW(), annulee_par = :u, "
                                       "motif_annulation_id = :m, annulation_detail = :d, updated_at = NOW() WHERE id = :i"),
                        {{"u", userId}, {"m", motifId}, {"d", autre ? QVariant(texte) : QVariant()}, {"i", ligneId}});
        OptionsAudit o;
        o.typeModele = QStringLiteral("caisse_resto_temps");
        o.idModele = ligneId;
        o.avant = {{"statut", QStringLiteral("encours")}, {"produit_id", ligne.texte(u"produit_id")},
                   {"quantite", ligne.texte(u"quantiteVendue")}, {"vente_id", venteId}};
        o.motif = autre ? texte : m.first().texte(u"libelle");
        journaliserAudit(cx, enCuisine ? QStringLiteral("annulation_ligne_apres_preparation")
                                       : QStringLiteral("annulation_ligne_avant_preparation"),
                         QStringLiteral("resto"), userId, o);
        if (!enCuisine)
            cx.executer(QStringLiteral("DELETE FROM caisse_resto_temps WHERE id = :i"), {{"i", ligneId}});
        ResultatAnnulationLigne r{enCuisine, false};
        const auto ouvertes = premierId(cx, QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE vente_id = :v AND "
                                                           "statut = 'encours'"),
                                        {{"v", venteId}});
        if (ouvertes.value_or(0) > 0) {
            recalculerTotal(cx, venteId);
            appliquerPromotions(cx, venteId, userId);
            return r;
        }
        if (const auto t = entierOuNull(vente.valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("libre"));
        if (premierId(cx, QStringLiteral("SELECT COUNT(*) FROM caisse_resto_temps WHERE vente_id = :v"), {{"v", venteId}})
                .value_or(0) == 0)
            cx.executer(QStringLiteral("DELETE FROM ventes WHERE id = :v"), {{"v", venteId}});
        else
            recalculerTotal(cx, venteId);
        r.panierVide = true;
        return r;
    });
}

TicketCuisine ServiceCaisseResto::ticketAnnulationLigne(qint64 ligneId)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT c.quantiteVendue, c.produit_id, c.vente_id, p.libelle, v.numvente, "
                                                  "t.numero_table, t.nom FROM caisse_resto_temps c LEFT JOIN produits p ON "
                                                  "p.id = c.produit_id LEFT JOIN ventes v ON v.id = c.vente_id LEFT JOIN "
                                                  "table_restaurants t ON t.id = v.table_id WHERE c.id = :i"),
                                   {{"i", ligneId}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Article introuvable."));
    const Ligne& r = l.first();
    TicketCuisine t;
    t.numero = r.texte(u"numvente").isEmpty() ? r.texte(u"vente_id") : r.texte(u"numvente");
    t.heure = heureCourante();
    const QString libelle = r.texte(u"libelle").isEmpty() ? QStringLiteral("Produit #") + r.texte(u"produit_id") : r.texte(u"libelle");
    t.lignes.append({libelle, static_cast<qint64>(lireDecimal(r.texte(u"quantiteVendue")))});
    t.annulation = true;
    t.numeroTable = r.valeur(u"numero_table");
    t.nomTable = r.valeur(u"nom");
    return t;
}

void ServiceCaisseResto::marquerLigneServie(qint64 ligneId)
{
    exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne ligne = ligneAutorisee(cx, ligneId, std::nullopt, true);
        if (ligne.estNul(u"envoye_cuisine_at"))
            throw ErreurMetier(QStringLiteral("Cet article n'a pas encore été envoyé en cuisine."));
        if (ligne.estNul(u"servie_at"))
            cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET servie_at = NOW() WHERE id = :i"), {{"i", ligneId}});
        const qint64 venteId = lireEntier(ligne.texte(u"vente_id"));
        const Ligne vente = verrouillerVenteResto(cx, venteId);
        const Lignes envoyees = cx.executer(QStringLiteral("SELECT servie_at FROM caisse_resto_temps WHERE vente_id = :v AND "
                                                           "statut = 'encours' AND envoye_cuisine_at IS NOT NULL"),
                                            {{"v", venteId}})
                                    .lignes;
        const auto table = entierOuNull(vente.valeur(u"table_id"));
        if (envoyees.isEmpty() || !table)
            return;
        const bool toutes = std::all_of(envoyees.begin(), envoyees.end(), [](const Ligne& l) { return !l.estNul(u"servie_at"); });
        if (toutes) {
            ecrireStatutCuisine(cx, venteId, QStringLiteral("servie"));
            changerStatutTable(cx, *table, QStringLiteral("servie"), std::nullopt,
                               QStringList{QStringLiteral("en_preparation"), QStringLiteral("prete"),
                                           QStringLiteral("partiellement_servie")});
        } else {
            changerStatutTable(cx, *table, QStringLiteral("partiellement_servie"), std::nullopt,
                               QStringList{QStringLiteral("en_preparation"), QStringLiteral("prete")});
        }
    });
}

// ---- kitchen -------------------------------------------------------------

ResultatEnvoiCuisine ServiceCaisseResto::envoyerEnCuisine(qint64 userId)
{
    exigerActeur(userId);
    exigerDroit(droitCaisse);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, userId);
        const Lignes v = cx.executer(QStringLiteral("SELECT id, table_id, statut_cuisine FROM ventes WHERE statut = 'encours' AND "
                                                    "user_id = :u AND session_id = :s AND type_caisse = 'resto' AND deleted_at "
                                                    "IS NULL LIMIT 1 FOR UPDATE"),
                                     {{"u", userId}, {"s", session}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune vente en cours."));
        const qint64 venteId = lireEntier(v.first().texte(u"id"));
        const auto table = entierOuNull(v.first().valeur(u"table_id"));
        const Lignes lignes = cx.executer(QStringLiteral("SELECT c.id, c.quantiteVendue, p.libelle FROM caisse_resto_temps c "
                                                         "LEFT JOIN produits p ON p.id = c.produit_id WHERE c.vente_id = :v AND "
                                                         "c.statut = 'encours' AND c.envoye_cuisine_at IS NULL ORDER BY c.id "
                                                         "FOR UPDATE"),
                                          {{"v", venteId}})
                                  .lignes;
        if (lignes.isEmpty())
            return ResultatEnvoiCuisine{};
        const qint64 lot = lireEntier(cx.executer(QStringLiteral("SELECT COALESCE(MAX(numero_lot), 0) AS m FROM envois_cuisine "
                                                                 "WHERE vente_id = :v"),
                                                  {{"v", venteId}})
                                          .lignes.first()
                                          .texte(u"m"))
                          + 1;
        const qint64 envoi = cx.executer(QStringLiteral("INSERT INTO envois_cuisine (vente_id, numero_lot, table_restaurant_id, "
                                                        "user_id, created_at, updated_at) VALUES (:v, :n, :t, :u, NOW(), NOW())"),
                                         {{"v", venteId}, {"n", lot}, {"t", param(table)}, {"u", userId}})
                                 .dernierIdInsere;
        ResultatEnvoiCuisine r;
        r.numeroLot = lot;
        r.ajout = lot > 1;
        TicketCuisine t;
        for (const Ligne& l : lignes) {
            cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET envoye_cuisine_at = NOW(), envoi_cuisine_id = :e WHERE id = :i"),
                        {{"e", envoi}, {"i", l.texte(u"id")}});
            const QString libelle = l.texte(u"libelle").isEmpty() ? QStringLiteral("Produit") : l.texte(u"libelle");
            r.articles.append({libelle, lireDecimal(l.texte(u"quantiteVendue"))});
            t.lignes.append({libelle, static_cast<qint64>(lireDecimal(l.texte(u"quantiteVendue")))});
        }
        if (v.first().estNul(u"statut_cuisine"))
            ecrireStatutCuisine(cx, venteId, QStringLiteral("en_preparation"));
        if (table)
            changerStatutTable(cx, *table, QStringLiteral("en_preparation"), std::nullopt, QStringList{QStringLiteral("occupee")});
        OptionsAudit o;
        o.typeModele = QStringLiteral("ventes");
        o.idModele = venteId;
        o.apres = {{"numero_lot", lot}, {"nb_lignes", lignes.size()}};
        journaliserAudit(cx, QStringLiteral("envoi_cuisine"), QStringLiteral("resto"), userId, o);
        const Ligne e = cx.executer(QStringLiteral("SELECT v.id, v.numvente, t.numero_table, t.nom FROM ventes v LEFT JOIN "
                                                   "table_restaurants t ON t.id = v.table_id WHERE v.id = :v"),
                                    {{"v", venteId}})
                            .lignes.first();
        t.numero = e.texte(u"numvente").isEmpty() ? e.texte(u"id") : e.texte(u"numvente");
        t.heure = heureCourante();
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
        if (v.texte(u"statut_cuisine") != QLatin1String("en_preparation"))
            throw ErreurMetier(QStringLiteral("Cette commande n'est pas en préparation."));
        ecrireStatutCuisine(cx, venteId, QStringLiteral("prete"));
        if (const auto t = entierOuNull(v.valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("prete"), std::nullopt, QStringList{QStringLiteral("en_preparation")});
    });
}

void ServiceCaisseResto::marquerServie(qint64 venteId)
{
    exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne v = verrouillerVenteResto(cx, venteId);
        const QString s = v.texte(u"statut_cuisine");
        if (s != QLatin1String("en_preparation") && s != QLatin1String("prete"))
            throw ErreurMetier(QStringLiteral("Cette commande n'est pas prête à être marquée servie."));
        cx.executer(QStringLiteral("UPDATE caisse_resto_temps SET servie_at = NOW() WHERE vente_id = :v AND statut = 'encours' "
                                   "AND envoye_cuisine_at IS NOT NULL AND servie_at IS NULL"),
                    {{"v", venteId}});
        ecrireStatutCuisine(cx, venteId, QStringLiteral("servie"));
        if (const auto t = entierOuNull(v.valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("servie"), std::nullopt,
                               QStringList{QStringLiteral("en_preparation"), QStringLiteral("prete"),
                                           QStringLiteral("partiellement_servie")});
    });
}

void ServiceCaisseResto::marquerAEncaisser(qint64 venteId)
{
    exigerDroit(droitCaisse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne v = verrouillerVenteResto(cx, venteId);
        if (v.texte(u"statut_cuisine") != QLatin1String("servie"))
            throw ErreurMetier(QStringLiteral("Cette commande n'est pas encore servie."));
        if (const auto t = entierOuNull(v.valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("a_encaisser"), std::nullopt, QStringList{QStringLiteral("servie")});
    });
}

QList<EvenementCommande> ServiceCaisseResto::historiqueCommande(qint64 venteId)
{
    QList<EvenementCommande> liste;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT e.numero_lot, e.created_at, u.name FROM envois_cuisine e LEFT "
                                                       "JOIN users u ON u.id = e.user_id WHERE e.vente_id = :v"),
                                        {{"v", venteId}}))
        liste.append({l.texte(u"created_at"), QStringLiteral("Envoi en cuisine (lot n°%1)").arg(l.texte(u"numero_lot")),
                      l.valeur(u"name"), 0});
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT h.ancien_statut, h.nouveau_statut, h.created_at, u.name FROM "
                                                       "historique_statuts h LEFT JOIN users u ON u.id = h.user_id WHERE "
                                                       "h.statutable_type = :t AND h.statutable_id = :v"),
                                        {{"t", typeVenteModele}, {"v", venteId}}))
        liste.append({l.texte(u"created_at"),
                      QStringLiteral("Statut cuisine : %1 → %2")
                          .arg(l.estNul(u"ancien_statut") ? QStringLiteral("—") : l.texte(u"ancien_statut"),
                               l.texte(u"nouveau_statut")),
                      l.valeur(u"name"), 0});
    for (const Ligne& l : base_.requete(
             QStringLiteral("SELECT a.action, a.motif, a.created_at, u.name FROM audit_logs a LEFT JOIN users u ON u.id = "
                            "a.user_id WHERE a.module = 'resto' AND (((a.auditable_type = 'ventes' OR a.auditable_type = :tv) "
                            "AND a.auditable_id = :v) OR ((a.auditable_type = 'caisse_resto_temps' OR a.auditable_type = :tl) "
                            "AND a.auditable_id IN (SELECT id FROM caisse_resto_temps WHERE vente_id = :v)) OR "
                            "JSON_EXTRACT(a.donnees_avant, '$.vente_id') = :v OR JSON_EXTRACT(a.donnees_apres, '$.vente_id') = :v)"),
             {{"tv", typeVenteModele}, {"tl", QStringLiteral("App\\Models\\CaisseRestoTemps")}, {"v", venteId}})) {
        QString libelle = l.texte(u"action").replace(u'_', u' ');
        if (!libelle.isEmpty())
            libelle[0] = libelle[0].toUpper();
        if (!l.texte(u"motif").isEmpty())
            libelle += QStringLiteral(" — ") + l.texte(u"motif");
        liste.append({l.texte(u"created_at"), libelle, l.valeur(u"name"), 0});
    }
    std::stable_sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    for (int i = 0; i < liste.size(); ++i)
        liste[i].rang = i + 1;
    return liste;
}
