// Negotiated prices, price refresh, sales context and server of the till's open sale.

#include "core/valeurs/arrondi.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/session/verrou_session.h"
#include "till/services/moteur_promotions.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/stock_caisse.h"
#include "core/session/etat_session.h"

#include <algorithm>

namespace {

// An empty optional binds as SQL NULL, which is how the updates below clear a server, a sales
// context or a price rule.
QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

// Finds the seller's open sale by its key and locks its row until the caller's transaction ends.
// An empty result is not an error here: negocierPrix and actualiserTarifs turn it into one, while
// changerContexteVente simply stops early.
std::optional<qint64> venteEncoursVerrouillee(ConnexionTransaction& cx, qint64 vendeurId)
{
    // verrou: ligne ventedetailtemps écrite par ServicePanierCaisse::negocierPrix
    const Lignes l = cx.executer(QStringLiteral("SELECT id FROM ventes WHERE encours_cle = :k FOR UPDATE"),
                                 {{"k", ServicePanierCaisse::cleVenteEncours(vendeurId, QStringLiteral("caisse"))}})
                         .lignes;
    if (l.isEmpty())
        return std::nullopt;
    return lireEntier(l.first().texte(u"id"));
}

} // namespace

// Sets a price agreed with the customer on one line, given either per unit or for the whole line.
// The other amount is derived from it, then tax, discounts and the sale's totals are rewritten in
// the same transaction. The line is flagged est_negocie, which makes actualiserTarifs and
// changerContexteVente leave it alone.
QString ServicePanierCaisse::negocierPrix(qint64 ligneId, const QString& mode, double prix)
{
    // The mode is checked first because the choice of right below treats whatever is not
    // "unitaire" as a total.
    if (mode != QLatin1String("unitaire") && mode != QLatin1String("total"))
        throw ErreurMetier(QStringLiteral("Type de négociation inconnu."));
    const bool unitaire = mode == QLatin1String("unitaire");
    // Each mode has its own right, so a seller may be allowed to negotiate unit prices but not
    // totals.
    const QString droit = unitaire ? QStringLiteral("ventes.negociation_unitaire") : QStringLiteral("ventes.negociation_total");
    const UtilisateurActuel acteur = exigerDroit(droit);
    // Upper limit for the typed price: a larger amount is lowered to it, not refused.
    constexpr double plafond = 99999999.99;
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        const double p = std::min(prix, plafond);
        // The negated test also refuses NaN, which a plain p <= 0 would let through.
        if (!(p > 0))
            throw ErreurMetier(QStringLiteral("Le prix doit être supérieur à 0"));
        // The sale is locked before the line, so two negotiations on the same sale run one after
        // the other and each sums totals that include the other's change.
        const auto venteId = venteEncoursVerrouillee(cx, acteur.id);
        if (!venteId)
            throw ErreurMetier(QStringLiteral("Aucune vente en cours"));
        // Only a line of this seller is found; another seller's line id gives "Article
        // introuvable." The LEFT JOIN adds the product's tax columns that tauxTvaProduit works
        // from, and leaves them null for a line without product.
        const Lignes l = cx.executer(QStringLiteral("SELECT d.*, p.tva AS tva_produit, p.tva AS tva FROM ventedetailtemps d LEFT JOIN produits p "
                                                    "ON p.id = d.produit_id WHERE d.id = :i AND d.user_id = :u FOR UPDATE"),
                                     {{"i", ligneId}, {"u", acteur.id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Article introuvable."));
        const Ligne& ligne = l.first();
        // The seller's id alone is not enough, since a line can carry that id and still belong to
        // a different sale from the one locked above.
        if (lireEntier(ligne.texte(u"vente_id")) != *venteId)
            throw ErreurMetier(QStringLiteral("Cet article n'appartient pas à la vente en cours."));
        // Any of the three promotion flags blocks the negotiation, so an agreed price is never put
        // on top of a promotional one.
        for (const char16_t* c : {u"promotion_offerte", u"promotion_reduction", u"promotion_prix_fixe"})
            if (ligne.texte(c) == QLatin1String("1"))
                throw ErreurMetier(QStringLiteral("Impossible de négocier un produit en promotion"));
        // The line's real quantity: half a kilo stays half a kilo.
        const double lu = lireDecimal(ligne.texte(u"quantiteVendue"));
        // A zero or negative quantity counts as 1, which also keeps the division in total mode
        // away from zero.
        const double q = lu > 0 ? lu : 1;
        // A line negotiated before keeps its first price as reference, so discounts do not build
        // on each other: 1000 lowered to 900 and then to 800 gives a discount of 200, not 100.
        double reference = ligne.texte(u"est_negocie") == QLatin1String("1") && !ligne.estNul(u"prix_original")
                               ? lireDecimal(ligne.texte(u"prix_original"))
                               : lireDecimal(ligne.texte(u"prixUnitaire"));
        reference = std::max(reference, 0.01);
        // Rounding can bring a tiny positive price down to zero, so the result is raised to at
        // least 0.01: 0.004 rounds to 0 and becomes 0.01.
        const double saisi = std::clamp(arrondirCentimes(p), 0.01, plafond);
        // The complements' supplement is an amount for the whole line. It is not negotiable: unit
        // mode adds it on top, and total mode takes it out before dividing.
        const double s = supplementComplements(cx, ligneId);
        double u = saisi;
        double t = 0;
        if (mode == QLatin1String("unitaire")) {
            // A unit price of 900 for a quantity of 2 with a supplement of 300 gives a line total
            // of 2100.
            t = arrondirCentimes(u * q + s);
        } else {
            // A total equal to the supplement or below it would leave a zero or negative unit
            // price.
            if (!(saisi > s))
                throw ErreurMetier(QStringLiteral("Le total négocié doit dépasser le supplément des compléments (%1).")
                                       .arg(QString::number(std::llround(s))));
            // A total of 2000 with a supplement of 300 and a quantity of 2 gives a unit price of
            // 850. The typed total is kept as it is, because rounding may not multiply back: 1000
            // over 3 gives 333.33, which makes only 999.99.
            u = arrondirCentimes((saisi - s) / q);
            t = saisi;
        }
        // The product's rate, else the company's default (the product columns come with the line).
        const double tva = tauxTvaProduit(cx, ligne);
        // The negotiated price includes tax, so tax is taken out by division: 1180 at 18 % gives
        // 1000.
        const double ht = u / (1 + tva / 100);
        // remise_negociee is per unit and remise is for the whole line. With a reference of 1000,
        // a quantity of 2, a supplement of 300 and a total of 2000, they are 150 and 300. Both are
        // negative when the agreed price is above the reference.
        cx.executer(QStringLiteral("UPDATE ventedetailtemps SET prix_original = :po, remise_negociee = :rn, type_negociation = :tn, "
                                   "est_negocie = 1, prixUnitaire = :pu, prixVenteTTC = :pu, totalGeneral = :tot, remise = :rem, "
                                   "prixVenteHT = :ht, valeurTVA = :tva, updated_at = NOW() WHERE id = :i"),
                    {{"po", reference}, {"rn", arrondirCentimes(reference - u)}, {"tn", mode}, {"pu", u}, {"tot", t},
                     {"rem", arrondirCentimes(reference * q + s - t)}, {"ht", ht}, {"tva", (u - ht) * q}, {"i", ligneId}});
        // The sums are read after the line's update, in the same transaction, so they already
        // contain the new price. COALESCE turns a sum over nulls into 0.
        const Ligne somme = cx.executer(QStringLiteral("SELECT COALESCE(SUM(totalGeneral), 0) AS ttc, COALESCE(SUM(prixVenteHT * "
                                                       "quantiteVendue), 0) AS ht, COALESCE(SUM((prixVenteTTC - prixVenteHT) * "
                                                       "quantiteVendue), 0) AS tva, "
                                                       "COALESCE(SUM(remise), 0) AS rem FROM ventedetailtemps WHERE vente_id = :v "
                                                       "AND statut = 'encours'"),
                                        {{"v", *venteId}})
                                .lignes.first();
        cx.executer(QStringLiteral("UPDATE ventes SET totalVente = :t, montantHT = :h, tva = :v, remise = :r, updated_at = NOW() "
                                   "WHERE id = :i"),
                    {{"t", lireDecimal(somme.texte(u"ttc"))}, {"h", lireDecimal(somme.texte(u"ht"))},
                     {"v", lireDecimal(somme.texte(u"tva"))}, {"r", lireDecimal(somme.texte(u"rem"))}, {"i", *venteId}});
        return mode == QLatin1String("unitaire") ? QStringLiteral("Prix unitaire négocié avec succès")
                                                 : QStringLiteral("Prix total négocié avec succès");
    });
}

// Prices the open sale's lines again with today's rules and returns how many changed. Each line is
// resolved anew and its hash compared with the stored one, so lines whose resolution is the same
// are neither rewritten nor audited.
int ServicePanierCaisse::actualiserTarifs()
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("caisse.operation"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        const auto venteId = venteEncoursVerrouillee(cx, acteur.id);
        if (!venteId)
            throw ErreurMetier(QStringLiteral("Aucune vente en cours."));
        // Negotiated lines are left out so the agreed price survives. Lines without a hash are
        // left out too, as there is no earlier resolution to compare with; changerContexteVente
        // clears the hash when it falls back to the catalogue price.
        const Lignes lignes = cx.executer(QStringLiteral("SELECT * FROM ventedetailtemps WHERE vente_id = :v AND statut = 'encours' "
                                                         "AND hash_resolution IS NOT NULL AND est_negocie = 0 ORDER BY id"),
                                          {{"v", *venteId}})
                                  .lignes;
        // The price engine and the default store are set up once and serve all the lines of the
        // loop.
        const MoteurPrix moteur(cx);
        const auto magasin = lireMagasinParDefaut(cx);
        int n = 0;
        for (const Ligne& l : lignes) {
            const qint64 produitId = lireEntier(l.texte(u"produit_id"));
            // The line keeps the context, unit and customer category it was priced with.
            const ResolutionPrix r = moteur.resoudre(produitId, entierColonne(l, u"categorie_tarifaire_client_id"),
                                                     entierColonne(l, u"contexte_vente_id"), magasin,
                                                     entierColonne(l, u"unite_vente_id"), 1);
            // Equal hashes mean the stored price still stands, so the line is skipped and not
            // counted.
            if (r.hashResolution == l.texte(u"hash_resolution"))
                continue;
            // The product is read for its tax rate. If it is missing, the exception ends the whole
            // refresh, not just this line.
            const Lignes pr = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :i"), {{"i", produitId}}).lignes;
            if (pr.isEmpty())
                throw ErreurMetier(QStringLiteral("Produit non trouvé !"));
            const double taux = tauxTvaProduit(cx, pr.first());
            const double q = lireDecimal(l.texte(u"quantiteVendue"));
            const qint64 ligneId = lireEntier(l.texte(u"id"));
            const double ht = r.prix / (1 + taux / 100);
            // The supplement is added to the new total, or the refresh would lose it: 3 x 500 with
            // a supplement of 200 gives 1700. The new hash is stored with the price, so a second
            // refresh under the same rules changes nothing.
            cx.executer(QStringLiteral("UPDATE ventedetailtemps SET prixUnitaire = :p, prixVenteTTC = :p, prixVenteHT = :ht, "
                                       "valeurTVA = :tva, totalGeneral = :tot, regle_prix_appliquee_id = :r, "
                                       "surcharge_contexte_appliquee_id = :s, hash_resolution = :h WHERE id = :id"),
                        {{"p", r.prix}, {"ht", ht}, {"tva", (r.prix - ht) * q}, {"tot", q * r.prix + supplementComplements(cx, ligneId)},
                         {"r", param(r.reglePrixId)}, {"s", param(r.surchargeContexteId)}, {"h", r.hashResolution}, {"id", ligneId}});
            // The old price comes from the row read before the update, so the audit entry holds
            // both the value before and the value after.
            journaliserAudit(cx, QStringLiteral("prix_actualise_apres_changement_tarif"), QStringLiteral("moteur_prix"), acteur,
                             {QStringLiteral("ventedetailtemps"), ligneId, {{"prixUnitaire", lireDecimal(l.texte(u"prixUnitaire"))}},
                              {{"prixUnitaire", r.prix}}, std::nullopt});
            ++n;
        }
        // Totals and promotions are redone even when no line changed. Promotions come last so that
        // they work on the new prices.
        recalculerTotauxVente(cx, *venteId);
        MoteurPromotions(cx, acteur).appliquer(*venteId);
        return n;
    });
}

// The request comes from requeteContextesVente and the rows are read by lireChoix. The two halves
// must agree on the order of the columns, since lireChoix reads by position.
QList<ChoixIdLibelle> ServicePanierCaisse::listerContextesVente()
{
    const auto [sql, p] = requeteContextesVente();
    return lireChoix(base_.requete(sql, p));
}

// ouvert: liste de choix des noms des utilisateurs actifs
QList<ChoixIdLibelle> ServicePanierCaisse::listerUtilisateursActifs()
{
    const auto [sql, p] = requeteUtilisateursActifs();
    return lireChoix(base_.requete(sql, p));
}

// Asks for no particular right, as it reads only the current user's own row.
DefautsCaisseUtilisateur ServicePanierCaisse::lireDefautsCaisse()
{
    const auto [sql, p] = requeteDefautsCaisse(utilisateurActuel());
    return lireDefauts(base_.requete(sql, p));
}

// Only active contexts are offered; the id settles the order between those with the same ordre.
std::pair<QString, QVariantMap> ServicePanierCaisse::requeteContextesVente()
{
    return {QStringLiteral("SELECT id, libelle FROM contextes_vente WHERE actif = 1 ORDER BY ordre, id"), {}};
}

std::pair<QString, QVariantMap> ServicePanierCaisse::requeteUtilisateursActifs()
{
    return {QStringLiteral("SELECT id, name FROM users WHERE statut = 'ac' ORDER BY name"), {}};
}

// The short aliases are the names lireDefauts looks up, so the two must change together.
std::pair<QString, QVariantMap> ServicePanierCaisse::requeteDefautsCaisse(const UtilisateurActuel& vendeur)
{
    return {QStringLiteral("SELECT caisse_contexte_vente_defaut_id AS c, caisse_contexte_vente_defaut_actif AS ca, "
                           "caisse_serveur_defaut_id AS s, caisse_serveur_defaut_actif AS sa FROM users WHERE id = :u"),
            {{"u", vendeur.id}}};
}

// Reads column 0 as the id and column 1 as the label, whatever their names, so contexts (libelle)
// and users (name) share it. A null label becomes an empty string.
QList<ChoixIdLibelle> ServicePanierCaisse::lireChoix(const Lignes& lignes)
{
    QList<ChoixIdLibelle> r;
    for (const Ligne& l : lignes)
        r.append({lireEntier(l.valeurA(0)), l.valeurA(1).value_or(QString())});
    return r;
}

// A user without a row gets a default-constructed result. Each id comes with its own flag, and a
// default may keep its id while its flag is off, so callers must look at the flag before using the
// id.
DefautsCaisseUtilisateur ServicePanierCaisse::lireDefauts(const Lignes& l)
{
    if (l.isEmpty())
        return {};
    const Ligne& r = l.first();
    return {r.texte(u"ca") == QLatin1String("1"), entierOuNull(r.valeur(u"c")), r.texte(u"sa") == QLatin1String("1"),
            entierOuNull(r.valeur(u"s"))};
}

// An empty result has two meanings that the caller cannot tell apart: no open sale, or an open
// sale without a context.
std::optional<qint64> ServicePanierCaisse::lireContexteVente()
{
    const UtilisateurActuel acteur = utilisateurActuel();
    const Lignes l = base_.requete(QStringLiteral("SELECT contexte_vente_id FROM ventes WHERE user_id = :u AND type_caisse = 'caisse' "
                                                  "AND statut = 'encours' AND deleted_at IS NULL LIMIT 1"),
                                   {{"u", acteur.id}});
    return l.isEmpty() ? std::nullopt : entierOuNull(l.first().valeur(u"contexte_vente_id"));
}

// As with the context, an empty result means either no open sale or a sale without a server.
std::optional<qint64> ServicePanierCaisse::lireServeurVente()
{
    const UtilisateurActuel acteur = utilisateurActuel();
    const Lignes l = base_.requete(QStringLiteral("SELECT serveur_id FROM ventes WHERE user_id = :u AND type_caisse = 'caisse' "
                                                  "AND statut = 'encours' AND deleted_at IS NULL LIMIT 1"),
                                   {{"u", acteur.id}});
    return l.isEmpty() ? std::nullopt : entierOuNull(l.first().valeur(u"serveur_id"));
}

// The pin has three states: empty leaves the stored default as it is, true stores the value and
// turns it on, and false only turns it off and keeps the old id. It runs on the caller's
// connection, so it commits or rolls back with the caller's other changes.
void ServicePanierCaisse::enregistrerDefautCaisse(ConnexionTransaction& cx, const UtilisateurActuel& vendeur, const QString& kind,
                                                  std::optional<qint64> valeur, std::optional<bool> epingle)
{
    if (!epingle)
        return;
    // Column names from this fixed pair only.
    const bool contexte = kind == QLatin1String("contexte");
    // An unknown kind is a caller's mistake and not a user's, hence a standard exception instead
    // of ErreurMetier. Without this test it would be taken for the server.
    if (!contexte && kind != QLatin1String("serveur"))
        throw std::invalid_argument("type de défaut inconnu");
    const QString id = contexte ? QStringLiteral("caisse_contexte_vente_defaut_id") : QStringLiteral("caisse_serveur_defaut_id");
    const QString actif = contexte ? QStringLiteral("caisse_contexte_vente_defaut_actif") : QStringLiteral("caisse_serveur_defaut_actif");
    // Only the column names are put into the text; the value and the user's id are bound. An empty
    // value with the pin on stores NULL as an active default.
    if (*epingle)
        cx.executer(QStringLiteral("UPDATE users SET %1 = :v, %2 = 1 WHERE id = :u").arg(id, actif), {{"v", param(valeur)}, {"u", vendeur.id}});
    else
        cx.executer(QStringLiteral("UPDATE users SET %1 = 0 WHERE id = :u").arg(actif), {{"u", vendeur.id}});
}

// Changes the seller's default only and leaves the open sale untouched. The plain bool always
// fills the optional, so one of the two updates always runs.
void ServicePanierCaisse::garderDefautCaisse(bool epingle, bool estContexte, std::optional<qint64> valeur)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("caisse.operation"));
    base_.transaction([&](ConnexionTransaction& cx) {
        enregistrerDefautCaisse(cx, acteur, estContexte ? QStringLiteral("contexte") : QStringLiteral("serveur"), valeur, epingle);
    });
}

// Changes the server of the open sale and, if asked, the seller's default. With no open sale the
// update matches no row, yet the default is still saved and the same message comes back.
QString ServicePanierCaisse::changerServeur(std::optional<bool> epingle, std::optional<qint64> serveurId)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("caisse.operation"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        enregistrerDefautCaisse(cx, acteur, QStringLiteral("serveur"), serveurId, epingle);
        // The null-safe <=> makes the comparison work with NULL: going from no server to server 5
        // is seen as a change, which <> would miss. A choice already in place does not move
        // updated_at.
        cx.executer(QStringLiteral("UPDATE ventes SET serveur_id = :s, updated_at = NOW() WHERE user_id = :u AND type_caisse = 'caisse' "
                                   "AND statut = 'encours' AND deleted_at IS NULL AND NOT (serveur_id <=> :s)"),
                    {{"s", param(serveurId)}, {"u", acteur.id}});
        return QStringLiteral("Serveur de la vente modifié.");
    });
}

// Gives the open sale another sales context and prices its lines again for it. Lines with their
// own price keep it: negotiated lines, free ones, dishes, menus and baskets. An empty contexteId
// removes the context.
QString ServicePanierCaisse::changerContexteVente(std::optional<qint64> contexteId, std::optional<bool> epingle)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("caisse.operation"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        enregistrerDefautCaisse(cx, acteur, QStringLiteral("contexte"), contexteId, epingle);
        const auto venteId = venteEncoursVerrouillee(cx, acteur.id);
        // Without an open sale there is nothing to price, but returning normally still commits the
        // default saved just above.
        if (!venteId)
            return QStringLiteral("Contexte de vente modifié.");
        cx.executer(QStringLiteral("UPDATE ventes SET contexte_vente_id = :c, updated_at = NOW() WHERE id = :id AND NOT "
                                   "(contexte_vente_id <=> :c)"),
                    {{"c", param(contexteId)}, {"id", *venteId}});
        // Unlike a LEFT JOIN, this JOIN drops lines without product, such as reductions, which
        // have no catalogue price to go back to.
        const Lignes lignes = cx.executer(QStringLiteral("SELECT d.*, p.type_produit AS tp, p.prixdeventettc AS catalogue FROM "
                                                         "ventedetailtemps d JOIN produits p ON p.id = d.produit_id WHERE d.vente_id = :v "
                                                         "AND d.statut = 'encours' AND d.est_negocie = 0 AND d.promotion_offerte = 0 "
                                                         "ORDER BY d.id"),
                                          {{"v", *venteId}})
                                  .lignes;
        const MoteurPrix moteur(cx);
        const auto magasin = lireMagasinParDefaut(cx);
        for (const Ligne& l : lignes) {
            const qint64 produitId = lireEntier(l.texte(u"produit_id"));
            const Lignes pr = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :i"), {{"i", produitId}}).lignes;
            // These lines are skipped whole, so they also keep the context already written on
            // them.
            if (pr.isEmpty() || estPlatOuMenu(pr.first()) || estPanier(pr.first()))
                continue;
            // An empty result means the engine has no price set up for this case, and the
            // product's catalogue price applies instead.
            const auto r = moteur.resoudreSiParametre(produitId, entierColonne(l, u"categorie_tarifaire_client_id"), contexteId,
                                                      magasin, entierColonne(l, u"unite_vente_id"), 1);
            const double p = r ? r->prix : lireDecimal(l.texte(u"catalogue"));
            // Both conditions must hold to skip. A line still at 500 but with a new context is
            // rewritten, because actualiserTarifs later resolves with the context stored on the
            // line. The small tolerance absorbs differences between doubles.
            if (std::fabs(p - lireDecimal(l.texte(u"prixVenteTTC"))) < 0.00005 && entierColonne(l, u"contexte_vente_id") == contexteId)
                continue;
            const double taux = tauxTvaProduit(cx, pr.first());
            const double q = lireDecimal(l.texte(u"quantiteVendue"));
            const qint64 ligneId = lireEntier(l.texte(u"id"));
            const double ht = p / (1 + taux / 100);
            cx.executer(QStringLiteral("UPDATE ventedetailtemps SET prixUnitaire = :p, prixVenteTTC = :p, prixVenteHT = :ht, "
                                       "valeurTVA = :tva, totalGeneral = :tot, contexte_vente_id = :c WHERE id = :id"),
                        {{"p", p}, {"ht", ht}, {"tva", (p - ht) * q}, {"tot", q * p + supplementComplements(cx, ligneId)},
                         {"c", param(contexteId)}, {"id", ligneId}});
            // The details must match the price just written. With a resolution they are recorded;
            // with the catalogue price they are cleared, so no old rule stays on the line, and the
            // null hash keeps actualiserTarifs from touching it.
            if (r)
                enregistrerResolutionLigne(cx, ligneId, *r);
            else
                cx.executer(QStringLiteral("UPDATE ventedetailtemps SET unite_vente_id = NULL, regle_prix_appliquee_id = NULL, "
                                           "surcharge_contexte_appliquee_id = NULL, coefficient_conversion_applique = NULL, "
                                           "hash_resolution = NULL WHERE id = :id"),
                            {{"id", ligneId}});
        }
        // Totals first, then promotions, as in actualiserTarifs, so that promotions see the new
        // prices.
        recalculerTotauxVente(cx, *venteId);
        MoteurPromotions(cx, acteur).appliquer(*venteId);
        return QStringLiteral("Contexte de vente modifié.");
    });
}
