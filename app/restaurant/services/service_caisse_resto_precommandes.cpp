// Pre-orders of the restaurant till: an order withdrawn into a code, and back into a takeaway order.

#include "restaurant/services/service_caisse_resto.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/statut_table.h"

namespace {

const QString droitPrecommande = QStringLiteral("caisse.precommande.gerer");

// Takes the lowest id when several days are open. With none it returns nullopt instead of
// throwing, so both callers carry on: the pre-order is created without a day, and recovered lines
// store NULL in journee_id.
std::optional<qint64> journeeOuverte(ConnexionTransaction& cx)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id FROM journees WHERE statut = 'Ouvert' ORDER BY id LIMIT 1")).lignes;
    if (l.isEmpty())
        return std::nullopt;
    return lireEntier(l.first().texte(u"id"));
}

} // namespace

// Turns the user's current order into a pre-order in one transaction: lock the sale, copy its
// lines into articles, create the pre-order, free the table, then drop the lines and the sale. The
// articles must be read before abandonnerLignes runs, since they are built from those lines.
// Returns the code and the amount held by the pre-order.
QPair<QString, qint64> ServiceCaisseResto::creerPrecommande()
{
    const UtilisateurActuel acteur = exigerDroit(droitPrecommande);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, acteur);
        // FOR UPDATE keeps the sale row locked until the transaction ends, so it cannot be
        // modified while its lines are being copied. The session is part of the match, so a sale
        // from another session counts as no current sale.
        const Lignes v = cx.executer(QStringLiteral("SELECT id, table_id FROM ventes WHERE encours_cle = :k AND session_id = :s "
                                                    "FOR UPDATE"),
                                     {{"k", ServicePanierCaisse::cleVenteEncours(acteur.id, QStringLiteral("resto"))}, {"s", session}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune vente en cours"));
        const qint64 venteId = lireEntier(v.first().texte(u"id"));
        // The LEFT JOIN keeps lines that have no product, such as gifts and reductions. An inner
        // join would lose them and change what the pre-order contains.
        const Lignes lignes = cx.executer(QStringLiteral("SELECT c.*, p.libelle FROM caisse_resto_temps c LEFT JOIN produits p ON "
                                                         "p.id = c.produit_id WHERE c.vente_id = :v AND c.statut = 'encours' ORDER BY "
                                                         "c.id"),
                                          {{"v", venteId}})
                                  .lignes;
        if (lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Impossible de créer une précommande vide"));
        QList<ArticlePrecommande> articles;
        for (const Ligne& l : lignes) {
            ArticlePrecommande a;
            // produitId stays unset for a line without a product, and recupererPrecommande later
            // writes that absence back as a NULL produit_id.
            if (!l.estNul(u"produit_id"))
                a.produitId = lireEntier(l.texte(u"produit_id"));
            // The product's label wins. Without one, promotion_offerte decides: "1" gives "Article
            // offert", and another value or an empty one gives "Réduction".
            a.libelle = !l.texte(u"libelle").isEmpty()                              ? l.texte(u"libelle")
                        : l.texte(u"promotion_offerte") == QLatin1String("1") ? QStringLiteral("Article offert")
                                                                                    : QStringLiteral("Réduction");
            a.quantite = lireDecimal(l.texte(u"quantiteVendue"));
            // The fallback to prixUnitaire depends on NULL, not on zero: a prixVenteTTC of 0 is
            // kept as a real price of 0.
            a.prixUnitaire = lireDecimal(l.estNul(u"prixVenteTTC") ? l.texte(u"prixUnitaire") : l.texte(u"prixVenteTTC"));
            // The line total is copied, not recomputed from quantity and price, so an amount
            // already adjusted on the line carries over unchanged.
            a.prixTotal = lireDecimal(l.texte(u"totalGeneral"));
            articles.append(a);
        }
        const Precommande p = ServicePrecommandesCaisse::creer(cx, journeeOuverte(cx), articles, QStringLiteral("resto"), acteur);
        // A takeaway sale has a NULL table_id, so there is no table to free.
        if (const auto t = entierOuNull(v.first().valeur(u"table_id")))
            changerStatutTable(cx, *t, QStringLiteral("libre"), &acteur);
        abandonnerLignes(cx, venteId);
        // Kept in the bin: its pre-order's articles are its lines' copy.
        supprimerReference(cx, QStringLiteral("ventes"), venteId, QStringLiteral("Vente non trouvée"), [](const Ligne&, const Dependances&) {},
                           Suppression::DouceDateSeule);
        return qMakePair(p.code, p.montantTotal);
    });
}

// Looks up the articles behind a code without creating a sale or calling marquerRecuperee. An
// unknown code gives nullopt, which the caller can tell apart from a pre-order with an empty list.
std::optional<QList<ArticlePrecommande>> ServiceCaisseResto::articlesPrecommande(const QString& code)
{
    exigerDroit(droitPrecommande);
    const auto p = ServicePrecommandesCaisse(base_).trouverParCode(code, QStringLiteral("resto"));
    if (!p)
        return std::nullopt;
    return p->articles;
}

// Rebuilds a takeaway sale from a pre-order code and returns the new sale's id. The sale is
// inserted first because marquerRecuperee needs its id; the lines follow, and the total is
// computed last from them.
qint64 ServiceCaisseResto::recupererPrecommande(const QString& code)
{
    const UtilisateurActuel acteur = exigerDroit(droitPrecommande);
    const QString c = code.trimmed();
    // Tested after trimming and before the transaction opens, so a code made of spaces is refused
    // without reaching the database.
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le code de précommande est requis."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 session = exigerSession(cx, acteur);
        // Taken before the check for a current sale, because a SELECT that finds no row has no
        // sale row to lock against a second request from the same user.
        ServicePanierCaisse::verrouillerVenteUtilisateur(cx, acteur.id, QStringLiteral("resto"));
        if (!cx.executer(QStringLiteral("SELECT id FROM ventes WHERE encours_cle = :k AND session_id = :s FOR UPDATE"),
                         {{"k", ServicePanierCaisse::cleVenteEncours(acteur.id, QStringLiteral("resto"))}, {"s", session}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Vous avez déjà une vente non validée"));
        // Looked up on this transaction, so that the row locked below is the one found.
        const auto p = ServicePrecommandesCaisse::trouverParCodeSurConnexion(cx, c, QStringLiteral("resto"));
        if (!p)
            throw ErreurMetier(QStringLiteral("Précommande introuvable"));
        const QString numero = numeroVente(cx);
        // The outer SELECT has no FROM, so it yields one row even when the subqueries find
        // nothing. That is why first() can be called directly; absent values arrive as NULL and
        // are handled where they are used.
        const Ligne info = cx.executer(QStringLiteral("SELECT (SELECT name FROM users WHERE id = :u) AS n, (SELECT code FROM societes "
                                                      "ORDER BY id LIMIT 1) AS s, (SELECT id FROM magasins ORDER BY id LIMIT 1) AS "
                                                      "mid, (SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1) AS m, (SELECT "
                                                      "valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut' LIMIT 1) "
                                                      "AS tva"),
                                       {{"u", acteur.id}})
                               .lignes.first();
        const qint64 venteId = creerVenteEncoursSinonRejouer([&] {
            return cx.executer(QStringLiteral("INSERT INTO ventes (user_id, vendeur, session_id, numvente, totalVente, statut, "
                                              "type_caisse, typeVente, couverts, code_societe, code_magasin, created_at, updated_at) "
                                              "VALUES (:u, :n, :s, :num, 0, 'encours', 'resto', 'emporter', 1, :cs, :cm, NOW(), NOW())"),
                               {{"u", acteur.id}, {"n", texteOuNul(info.valeur(u"n"))}, {"s", session}, {"num", numero},
                                {"cs", info.texte(u"s").isEmpty() ? CodesSocieteMagasin{}.codeSociete : info.texte(u"s")},
                                {"cm", info.texte(u"m").isEmpty() ? CodesSocieteMagasin{}.codeMagasin : info.texte(u"m")}})
                .dernierIdInsere;
        });
        // The lines are built from the list returned by the marking step, not from the earlier
        // lookup in p.
        const QList<ArticlePrecommande> articles = ServicePrecommandesCaisse::marquerRecuperee(cx, p->id, venteId, acteur);
        const auto journee = journeeOuverte(cx);
        // The configured default VAT rate may be absent; 18 then stands in for it in the loop
        // below.
        const auto tvaDefaut = decimalOuNull(info.valeur(u"tva"));
        for (const ArticlePrecommande& a : articles) {
            // ht is a unit price, so the VAT is the unit difference times the quantity. With
            // prixUnitaire 1180, ht 1000 and quantite 2, valeurTVA is (1180 - 1000) * 2 = 360.
            const double ht =
                ServicePrecommandesCaisse::prixHt(a.prixUnitaire, ServicePrecommandesCaisse::tauxTvaArticle(cx, a, tvaDefaut.value_or(18)));
            // The :pu value fills both prixUnitaire and prixVenteTTC, while totalGeneral keeps the
            // article's own total. An empty QVariant is bound as NULL for a missing product or
            // day.
            cx.executer(QStringLiteral("INSERT INTO caisse_resto_temps (vente_id, numvente, produit_id, quantiteVendue, prixUnitaire, "
                                       "prixVenteTTC, prixVenteHT, valeurTVA, totalGeneral, statut, user_id, session_id, journee_id, "
                                       "magasin_id, created_at, updated_at) VALUES (:v, :n, :p, :q, :pu, :pu, :ht, :tva, :t, "
                                       "'encours', :u, :s, :j, :m, NOW(6), NOW())"),
                        {{"v", venteId}, {"n", numero}, {"p", a.produitId ? QVariant(*a.produitId) : QVariant()},
                         {"q", a.quantite}, {"pu", a.prixUnitaire}, {"ht", ht}, {"tva", (a.prixUnitaire - ht) * a.quantite},
                         {"t", a.prixTotal},
                         {"u", acteur.id}, {"s", session}, {"j", journee ? QVariant(*journee) : QVariant()},
                         {"m", parametre(entierOuNull(info.valeur(u"mid")))}});
        }
        // The sale's total comes from its lines, not from the rounded pre-order amount.
        recalculerTotal(cx, venteId);
        return venteId;
    });
}
