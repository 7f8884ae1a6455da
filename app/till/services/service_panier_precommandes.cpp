// The till's open sale turned into a pre-order and back.

#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/session/verrou_session.h"
#include "till/services/service_panier_caisse.h"

namespace {
// An empty optional becomes a null QVariant, which Qt binds as SQL NULL. Retrieved articles with
// no product need this for their produit_id.
QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }
} // namespace

// Copies the lines of the seller's open sale into a pre-order and then deletes the sale, all in
// one transaction, so the goods are not left both in the cart and in the pre-order. The pre-order
// is written first because its articles come from the rows that the deletion is meant to clear.
std::pair<QString, qint64> ServicePanierCaisse::creerPrecommande()
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("caisse.precommande.gerer"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        // FOR UPDATE holds the sale's row until the transaction ends, so another transaction that
        // wants to lock or change this sale waits and then finds it already converted.
        const Lignes v = cx.executer(QStringLiteral("SELECT id, journee_id FROM ventes WHERE encours_cle = :k FOR UPDATE"),
                                     {{"k", cleVenteEncours(acteur.id, QStringLiteral("caisse"))}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune vente en cours"));
        const qint64 venteId = lireEntier(v.first().texte(u"id"));
        // The sale's guard, which its deletion below writes too, before its lines are read.
        ecrireGarde(cx, QStringLiteral("ventes"), venteId);
        QList<ArticlePrecommande> articles;
        // The LEFT JOIN keeps lines that have no product, such as a reduction, which an inner join
        // would drop and so change what the customer owes. Ordering by line id keeps the articles
        // in the order the lines were created.
        for (const Ligne& l : cx.executer(QStringLiteral("SELECT d.produit_id, d.quantiteVendue, d.prixVenteTTC, d.prixUnitaire, "
                                                         "d.totalGeneral, d.promotion_offerte, p.libelle FROM ventedetailtemps d LEFT JOIN "
                                                         "produits p ON p.id = d.produit_id WHERE d.vente_id = :v AND d.statut = 'encours' "
                                                         "ORDER BY d.id"),
                                          {{"v", venteId}})
                                  .lignes) {
            ArticlePrecommande a;
            // A line without product leaves produitId empty, and recupererPrecommande later writes
            // it back as NULL.
            if (!l.estNul(u"produit_id"))
                a.produitId = lireEntier(l.texte(u"produit_id"));
            // The label falls back in two steps: with no product name, a line flagged
            // promotion_offerte is a free article and the rest are reductions. The pre-order needs
            // a text for each of them.
            a.libelle = !l.estNul(u"libelle") ? l.texte(u"libelle")
                        : l.texte(u"promotion_offerte") == QLatin1String("1") ? QStringLiteral("Article offert")
                                                                              : QStringLiteral("Réduction");
            a.quantite = lireDecimal(l.texte(u"quantiteVendue"));
            // The price with tax is preferred, and prixUnitaire serves only for lines where
            // prixVenteTTC is null.
            a.prixUnitaire = lireDecimal(l.estNul(u"prixVenteTTC") ? l.texte(u"prixUnitaire") : l.texte(u"prixVenteTTC"));
            // The line total is taken as stored and not as quantity times price, because it can
            // include the complements' supplement: 2 x 1000 with a supplement of 300 is stored as
            // 2300.
            a.prixTotal = lireDecimal(l.texte(u"totalGeneral"));
            articles << a;
        }
        // A sale can be open without any line. Throwing here, before anything is created or
        // deleted, leaves that sale in place.
        if (articles.isEmpty())
            throw ErreurMetier(QStringLiteral("Impossible de créer une précommande vide"));
        // The sale's journee_id may be null and is then passed on as an empty optional.
        const Precommande p = ServicePrecommandesCaisse::creer(cx, entierOuNull(v.first().valeur(u"journee_id")), articles,
                                                              QStringLiteral("standard"), acteur);
        // The subquery finds the complements through their lines, so this must run while the lines
        // still exist; once they are gone it would match nothing and leave orphan rows.
        cx.executer(QStringLiteral("DELETE FROM ventedetailtemp_complements WHERE ventedetailtemp_id IN (SELECT id FROM ventedetailtemps "
                                   "WHERE vente_id = :v)"),
                    {{"v", venteId}});
        supprimerVenteOuverte(cx, venteId);
        return std::pair{p.code, p.montantTotal};
    });
}

// Looks up a pre-order without attaching it to a sale, since marquerRecuperee is not called here.
// An unknown code gives an empty optional, where recupererPrecommande throws, so the caller
// decides how to report it.
std::optional<QList<ArticlePrecommande>> ServicePanierCaisse::articlesPrecommande(const QString& code)
{
    exigerDroit(QStringLiteral("caisse.precommande.gerer"));
    const auto p = ServicePrecommandesCaisse(base_).trouverParCode(code, QStringLiteral("standard"));
    if (!p)
        return std::nullopt;
    return p->articles;
}

// Rebuilds an open sale from a pre-order: check that the seller has none, find the pre-order,
// create the sale's header, mark the pre-order as retrieved by that sale, then insert its lines
// and compute the totals. Returns the new sale's id.
qint64 ServicePanierCaisse::recupererPrecommande(const QString& code)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("caisse.precommande.gerer"));
    // A blank code is refused before any transaction or lock is taken.
    if (code.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le code de précommande est requis."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        // One open sale per seller, under the same named lock as the cart.
        verrouillerVenteUtilisateur(cx, acteur.id, QStringLiteral("caisse"));
        // This check only holds because the named lock is already taken: without it, two
        // simultaneous retrievals could both find no open sale and both go on to create one.
        if (!cx.executer(QStringLiteral("SELECT id FROM ventes WHERE user_id = :u AND type_caisse = 'caisse' AND statut = 'encours' "
                                        "AND deleted_at IS NULL LIMIT 1"),
                         {{"u", acteur.id}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Vous avez déjà une vente non validée"));
        // The lookup runs on this transaction's connection, so its sweep commits or rolls back with the retrieval.
        const auto p = ServicePrecommandesCaisse::trouverParCodeSurConnexion(cx, code, QStringLiteral("standard"));
        if (!p)
            throw ErreurMetier(QStringLiteral("Précommande introuvable"));
        // Every column is a scalar subquery, so the statement returns exactly one row, with NULL
        // where nothing matches. A till without an open session or day therefore still gets a
        // sale, with null references.
        const Lignes c = cx.executer(QStringLiteral("SELECT (SELECT code FROM societes LIMIT 1) AS s, (SELECT id FROM magasins ORDER BY "
                                                    "id LIMIT 1) AS mid, (SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1) AS m, "
                                                    "(SELECT id FROM sessionventes WHERE vendeur = :vd AND type_caisse = 'caisse' AND "
                                                    "statut = 'Ouvert' LIMIT 1) AS sess, (SELECT id FROM journees WHERE statut = "
                                                    "'Ouvert' LIMIT 1) AS j, (SELECT name FROM users WHERE id = :u) AS n"),
                                     {{"vd", QString::number(acteur.id)}, {"u", acteur.id}})
                             .lignes;
        const Ligne& k = c.first();
        // The number is generated once and written on both the header and each line, so the two
        // agree.
        const QString numvente = numeroVente(cx, QStringLiteral("VC"));
        // The header starts with zero totals because its lines do not exist yet;
        // recalculerTotauxVente fills them in at the end.
        const qint64 venteId = creerVenteEncoursSinonRejouer([&] {
            return cx.executer(QStringLiteral("INSERT INTO ventes (user_id, vendeur, numvente, code_societe, code_magasin, totalVente, "
                                              "montantHT, tva, statut, type_caisse, session_id, journee_id, dateCreation, created_at, "
                                              "updated_at) VALUES (:u, :vd, :n, :cs, :cm, 0, 0, 0, 'encours', 'caisse', :s, :j, NOW(), "
                                              "NOW(), NOW())"),
                               {{"u", acteur.id}, {"vd", parametre(k.valeur(u"n"))}, {"n", numvente}, {"cs", parametre(k.valeur(u"s"))},
                                {"cm", parametre(k.valeur(u"m"))}, {"s", parametre(entierOuNull(k.valeur(u"sess")))},
                                {"j", parametre(entierOuNull(k.valeur(u"j")))}})
                .dernierIdInsere;
        });
        // Marking needs the id of the sale, so it comes after the insert. The lines below are
        // built from the articles this call returns, not from those of the earlier lookup.
        const QList<ArticlePrecommande> articles = ServicePrecommandesCaisse::marquerRecuperee(cx, p->id, venteId, acteur);
        const Lignes d = cx.executer(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut' LIMIT 1"))
                             .lignes;
        // The default rate is 18 when the setting has no row, and also when its value cannot be
        // read as a decimal.
        const double defaut = d.isEmpty() ? 18 : decimalOuNull(d.first().valeur(u"valeur")).value_or(18);
        for (const ArticlePrecommande& a : articles) {
            // The price without tax is worked out per unit, and the tax stored on the line covers
            // the whole quantity: for a price of 1180 with 1000 before tax and a quantity of 2,
            // valeurTVA is 360.
            const double ht = ServicePrecommandesCaisse::prixHt(a.prixUnitaire, ServicePrecommandesCaisse::tauxTvaArticle(cx, a, defaut));
            // Unit price and price with tax receive the same value. The total is copied from the
            // article and not recomputed, so a total that differs from quantity times price comes
            // back unchanged.
            cx.executer(QStringLiteral("INSERT INTO ventedetailtemps (vente_id, numvente, produit_id, quantiteVendue, prixUnitaire, "
                                       "prixVenteTTC, prixVenteHT, valeurTVA, totalGeneral, statut, user_id, session_id, journee_id, "
                                       "magasin_id, dateCreation, created_at, updated_at) VALUES (:v, :n, :p, :q, :pu, :pu, :ht, :tva, "
                                       ":tot, 'encours', :u, :s, :j, :m, NOW(), NOW(), NOW())"),
                        {{"v", venteId}, {"n", numvente}, {"p", param(a.produitId)}, {"q", a.quantite}, {"pu", a.prixUnitaire},
                         {"ht", ht}, {"tva", (a.prixUnitaire - ht) * a.quantite}, {"tot", a.prixTotal}, {"u", acteur.id},
                         {"s", parametre(entierOuNull(k.valeur(u"sess")))}, {"j", parametre(entierOuNull(k.valeur(u"j")))},
                         {"m", parametre(entierOuNull(k.valeur(u"mid")))}});
        }
        // Totals from the lines themselves, not the pre-order's rounded amount.
        recalculerTotauxVente(cx, venteId);
        return venteId;
    });
}
