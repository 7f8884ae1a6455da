// The lines of an open direct sale: a product added, lines changed or taken out, the sale deleted.

#include "sales/services/service_ventes_directes.h"

#include "catalogue/services/tva_ligne.h"
#include "core/donnees/garde.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "sales/services/service_ventes_directes_outils.h"
#include "settings/formater_quantite.h"
#include "stock/services/lots_peremption.h"
#include "till/services/stock_caisse.h"

#include <cmath>

using namespace outils_ventes_directes;

namespace {

// Prices, costs and discounts of this module are whole numbers.
double entier(const QString& texte) { return std::trunc(lireDecimal(texte)); }

// Takes the first cost that is still above zero once truncated, the purchase price before the
// average cost, and `secours` when neither is. A purchase price of 0.80 truncates to 0 and is
// passed over, so with an average cost of 1250.75 the result is 1250.
double coutProduit(const Ligne& p, const QString& secours = QString())
{
    for (const char16_t* c : {u"prixachatht", u"cmup"}) {
        const double v = entier(p.texte(c));
        if (!p.estNul(c) && v > 0)
            return v;
    }
    return entier(secours);
}

} // namespace

// Adds one unit of the product: the oldest line that already carries it grows by one, otherwise a
// new line is created. Availability is checked for the quantity the line will reach, not for the
// single unit added. No stock is taken here, that is the validation's work, so the check only
// tells what is available now. The result carries a message and, when little would remain, a
// warning that does not block.
ResultatAjoutProduit ServiceVentesDirectes::ajouterProduit(qint64 venteId, qint64 produitId)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventedirecte.edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The sale is locked before its lines are looked up, so two additions to one sale run one
        // after the other and the second sees the line written by the first.
        const Ligne vente = verrouillerVenteEnAttente(cx, venteId,
                                                      QStringLiteral("Impossible d'ajouter des produits à une vente déjà validée."));
        ecrireGarde(cx, QStringLiteral("produits"), produitId);
        // verrou: garde produits écrite par ServiceProduits::supprimerProduit
        const Lignes produits = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :p LOCK IN SHARE MODE"),
                                            {{"p", produitId}})
                                    .lignes;
        if (produits.isEmpty())
            throw ErreurMetier(QStringLiteral("Produit introuvable"));
        const Ligne& p = produits.first();
        const QString libelle = p.texte(u"libelle");
        // verrou: ligne compteurs_documents écrite par ServiceVentesDirectes::ajouterProduit
        const Lignes existante = cx.executer(QStringLiteral("SELECT * FROM ventedetails WHERE vente_id = :v AND produit_id = :p "
                                                            "ORDER BY id LIMIT 1 FOR UPDATE"),
                                             {{"v", venteId}, {"p", produitId}})
                                     .lignes;
        const double deja = existante.isEmpty() ? 0 : lireDecimal(existante.first().texte(u"quantiteVendue"));
        const bool compose = estPlatOuMenu(p);
        // A service or any product without stock management is sold as at the till: its stock is not checked.
        const bool suivi = compose || gestionStockEffective(p, lireGestionStockMagasin(cx));
        // The 0 for a dish or menu is a placeholder: both uses of `stock` below leave composed
        // products out.
        const double stock = compose ? 0 : stockDisponibleProduit(cx, p);
        if (compose) {
            // A dish or menu is there when its portions or its components are.
            const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, p, true, deja + 1);
            if (!d.disponible)
                throw ErreurMetier(d.message);
        } else if (suivi && stock < deja + 1)
            throw ErreurMetier(QStringLiteral("Stock insuffisant pour '%1' (disponible : %2, demandé : %3).")
                                   .arg(libelle, formaterQuantite(stock), formaterQuantite(deja + 1)));
        ResultatAjoutProduit r;
        // Without an alert level on the product, 5 is used. With 8 in stock and 2 already on the
        // line, 8 - 3 = 5 remain and the warning shows; with 9 in stock, 6 remain and it does not.
        const double seuil = p.estNul(u"quantitealerte") ? 5 : lireDecimal(p.texte(u"quantitealerte"));
        const double reste = stock - (deja + 1);
        if (!compose && suivi && reste >= 0 && reste <= seuil)
            r.avertissement = QStringLiteral("Stock faible pour '%1' : il restera %2.").arg(libelle, formaterQuantite(reste));
        // Truncated, not rounded: 1500.75 is sold at 1500, and the tax-free price below is worked
        // out from that whole number.
        const double t = entier(p.texte(u"prixdeventettc"));
        // The tax-free price follows from the product's rate, as at every till: never the stored one.
        const double h = prixHorsTaxeLigne(t, tauxTvaLigne(tauxTvaDuProduit(p), lireTauxTvaDefaut(cx)));
        const double remise = entier(p.texte(u"reduction"));
        const double c = coutProduit(p);
        verifierQuantiteRemise(1, remise);
        // Amounts of the one unit being added, whatever the line already holds; the update below
        // adds them to the line, the insert stores them as they are.
        const MontantsLigne u = calculerLigne(c, h, t, 1, remise);
        if (!existante.isEmpty()) {
            const Ligne& e = existante.first();
            const double q = deja + 1;
            const double marge = lireDecimal(e.texte(u"marge")) + u.marge;
            // The amounts are incremented while quantity, prices and discount are overwritten, so
            // units already on the line keep the amounts they were added with. The margin rate is
            // worked out on the whole line: a margin of 600 for 2 units plus 300 for the new one,
            // at a cost of 1000, gives 900 / (1000 * 3) * 100 = 30. A cost below 1 gives a rate of
            // 0 instead of a division by zero.
            cx.executer(QStringLiteral("UPDATE ventedetails SET quantiteVendue = :q, prixUnitaire = :t, prixVenteHT = :h, remise = :r, "
                                       "prixVenteTTC = prixVenteTTC + :ttc, totalGeneral = totalGeneral + :ttc, "
                                       "valeurTVA = valeurTVA + :tva, marge = :m, tauxMarge = :tm, user_id = :u, updated_at = NOW() "
                                       "WHERE id = :id"),
                        {{"q", q}, {"t", t}, {"h", h}, {"r", remise}, {"ttc", u.totalTtc}, {"tva", u.tva},
                         {"m", marge}, {"tm", c < 1 ? 0.0 : marge / (c * q) * 100}, {"u", acteur.id}, {"id", e.texte(u"id")}});
            r.message = QStringLiteral("Quantité de '%1' mise à jour : %2.").arg(libelle, formaterQuantite(q));
        } else {
            // A sale without a store code takes the default of CodesSocieteMagasin, and the same
            // code serves for the line's number and for its code_magasin column.
            const QString codeMagasin = vente.valeur(u"code_magasin").value_or(CodesSocieteMagasin{}.codeMagasin);
            const QString numero = numeroDocument(cx, codeMagasin, QStringLiteral("VTD"), QStringLiteral("ventedetails"));
            // The line starts with quantity 1 and without promotion. A session or day missing from
            // the sale is stored as 0, whereas a missing category or store stays NULL.
            cx.executer(QStringLiteral("INSERT INTO ventedetails (numero, numvente, vente_id, produit_id, categorie_id, magasin_id, "
                                       "prixUnitaire, prixVenteHT, quantiteVendue, remise, prixVenteTTC, totalGeneral, valeurTVA, cmup, "
                                       "marge, tauxMarge, user_id, statut, session_id, journee_id, code_societe, code_magasin, "
                                       "promotion_offerte, promotion_reduction, promotion_prix_fixe, dateCreation, created_at, updated_at) "
                                       "VALUES (:n, :nv, :v, :p, :cat, :m, :t, :h, 1, :r, :ttc, :ttc, :tva, :c, :mg, :tm, :u, 'en cours', "
                                       ":s, :j, :cs, :cm, 0, 0, 0, NOW(), NOW(), NOW())"),
                        {{"n", numero}, {"nv", vente.texte(u"numvente")}, {"v", venteId}, {"p", produitId},
                         {"cat", entierColonne(p, u"categorie_id") ? QVariant(*entierColonne(p, u"categorie_id")) : QVariant()},
                         {"m", entierColonne(vente, u"magasin_id") ? QVariant(*entierColonne(vente, u"magasin_id")) : QVariant()},
                         {"t", t}, {"h", h}, {"r", remise}, {"ttc", u.totalTtc}, {"tva", u.tva}, {"c", c},
                         {"mg", u.marge}, {"tm", u.tauxMarge}, {"u", acteur.id},
                         {"s", vente.valeur(u"session_id").value_or(QStringLiteral("0"))},
                         {"j", vente.valeur(u"journee_id").value_or(QStringLiteral("0"))},
                         {"cs", vente.texte(u"code_societe")}, {"cm", codeMagasin}});
            r.message = QStringLiteral("'%1' ajouté à la vente.").arg(libelle);
        }
        // The lines have just changed, so the totals held on the sale are recomputed in the same
        // transaction; every method here that changes lines of a sale it keeps does the same.
        recalculerTotaux(cx, venteId);
        return r;
    });
}

// Works in two passes: the first reads, locks and checks every line, the second writes. Stock
// shortages are gathered so that the user sees them all in one message, while an unknown line or
// an invalid quantity, discount or price stops at once. Either way nothing is saved unless the
// whole list is accepted.
void ServiceVentesDirectes::modifierLignes(qint64 venteId, const QList<std::pair<qint64, ModificationLigneVente>>& lignes)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventedirecte.edit"));
    if (lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune donnée reçue pour la mise à jour."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerVenteEnAttente(cx, venteId, QStringLiteral("Impossible de modifier une vente déjà validée."));
        QStringList manques;
        QList<std::pair<Ligne, ModificationLigneVente>> lues;
        const bool gestionMagasin = lireGestionStockMagasin(cx);
        for (const auto& [id, m] : lignes) {
            // The sale id in the condition keeps a line of another sale from being changed under
            // this sale's lock. The product's columns that could clash with the line's own are
            // renamed: `cmup` is the line's cost and `cmup_produit` the product's.
            // `produit_existant` is NULL when the product no longer exists. FOR UPDATE covers the
            // joined product rows as well as the lines.
            const Lignes l = cx.executer(QStringLiteral("SELECT d.*, p.libelle, p.quantitestock, p.gestion_stock, p.type_produit AS type_produit_p, p.prixachatht, p.cmup AS cmup_produit, "
                                                        "p.tva AS tva_produit, p.id AS produit_existant FROM ventedetails d LEFT JOIN produits p ON p.id = d.produit_id "
                                                        "WHERE d.id = :id AND d.vente_id = :v FOR UPDATE"),
                                         {{"id", id}, {"v", venteId}})
                             .lignes;
            if (l.isEmpty())
                throw ErreurMetier(QStringLiteral("Article introuvable dans cette vente."));
            verifierQuantiteRemise(static_cast<double>(m.quantite), static_cast<double>(m.remise));
            // A price of zero is accepted, only a negative one is refused.
            if (m.prix < 0)
                throw ErreurMetier(QStringLiteral("Le prix ne peut pas être négatif."));
            verifierNombre(static_cast<double>(m.prix), QStringLiteral("Le prix"), QStringLiteral("ventedetails.prixUnitaire"));
            const double stock = lireDecimal(l.first().texte(u"quantitestock"));
            // A dish or menu is judged on its composition, which needs the full product row that
            // the join does not carry. The quantity passed is the new total of the line, since
            // this method replaces the quantity instead of adding to it.
            if (QStringList{QStringLiteral("Plat"), QStringLiteral("Menu")}.contains(l.first().texte(u"type_produit_p").trimmed())) {
                const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :p"), {{"p", l.first().texte(u"produit_id")}})
                                     .lignes;
                const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, p.first(), true, static_cast<double>(m.quantite));
                if (!d.disponible)
                    manques << d.message;
            } else if (gestionStockEffective(l.first(), gestionMagasin) && stock < static_cast<double>(m.quantite))
                manques << QStringLiteral("Stock insuffisant pour '%1' (disponible : %2, demandé : %3).")
                               .arg(l.first().texte(u"libelle"), formaterQuantite(stock), QString::number(m.quantite));
            // The row is kept with its change, so the second pass does not query the line again.
            lues.append({l.first(), m});
        }
        if (!manques.isEmpty())
            throw ErreurMetier(manques.join(u'\n'));
        const double tauxDefaut = lireTauxTvaDefaut(cx);
        for (const auto& [l, m] : lues) {
            // Same order as coutProduit, but the product's average cost is read under its renamed
            // column, and the cost stored on the line is the last resort: with both product
            // columns NULL and a line recorded at 850, the cost stays 850.
            const double c = [&] {
                for (const char16_t* col : {u"prixachatht", u"cmup_produit"}) {
                    const double v = entier(l.texte(col));
                    if (!l.estNul(col) && v > 0)
                        return v;
                }
                return entier(l.texte(u"cmup"));
            }();
            // A line of a product takes its rate on the new price; one whose product is gone keeps its tax-free price.
            const double h = l.estNul(u"produit_existant")
                                 ? entier(l.texte(u"prixVenteHT"))
                                 : prixHorsTaxeLigne(static_cast<double>(m.prix),
                                                     tauxTvaLigne(tauxTvaDuProduit(l, u"tva_produit"), tauxDefaut));
            // Computed for the full new quantity, so the update below sets the amounts outright.
            // Going from 3 units to 2 leaves nothing of the former total, unlike ajouterProduit,
            // which adds to it.
            const MontantsLigne a = calculerLigne(c, h, static_cast<double>(m.prix), static_cast<double>(m.quantite),
                                                  static_cast<double>(m.remise));
            cx.executer(QStringLiteral("UPDATE ventedetails SET quantiteVendue = :q, prixUnitaire = :t, prixVenteHT = :h, remise = :r, "
                                       "prixVenteTTC = :ttc, totalGeneral = :ttc, valeurTVA = :tva, marge = :m, tauxMarge = :tm, "
                                       "user_id = :u, updated_at = NOW() WHERE id = :id"),
                        {{"q", m.quantite}, {"t", m.prix}, {"h", h}, {"r", m.remise}, {"ttc", a.totalTtc}, {"tva", a.tva},
                         {"m", a.marge}, {"tm", a.tauxMarge}, {"u", acteur.id}, {"id", l.texte(u"id")}});
        }
        // Once, after the last line: recomputing inside the loop would read lines not yet updated.
        recalculerTotaux(cx, venteId);
    });
}

// Only the line's id is given, so its sale is found first by a read without lock, then locked and
// checked to be still open. The line itself is deleted for good, and the sale remains even when
// that was its last line.
QString ServiceVentesDirectes::retirerLigne(qint64 ligneId)
{
    exigerDroit(QStringLiteral("ventedirecte.delete"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The outer join keeps a line whose product no longer exists, so it can still be removed;
        // the message then says "Article" in place of the label.
        const Lignes l = cx.executer(QStringLiteral("SELECT d.vente_id, p.libelle FROM ventedetails d LEFT JOIN produits p "
                                                    "ON p.id = d.produit_id WHERE d.id = :id"),
                                     {{"id", ligneId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Article introuvable"));
        const qint64 venteId = lireEntier(l.first().texte(u"vente_id"));
        verrouillerVenteEnAttente(cx, venteId, QStringLiteral("Impossible de supprimer un article d'une vente validée."));
        // Its complements go with it; a lot consumption naming it keeps it.
        supprimerReference(
            cx, QStringLiteral("ventedetails"), ligneId, QStringLiteral("Article introuvable"),
            [&](const Ligne& d, const Dependances&) {
                // The line was first read before its sale was locked. This second look, made as it
                // is deleted, refuses a line that belongs to another sale by now, whose totals
                // would not be recomputed.
                if (lireEntier(d.texte(u"vente_id")) != venteId)
                    throw ErreurMetier(QStringLiteral("Article introuvable"));
            },
            Suppression::Definitive, {QStringLiteral("vente_detail_complements.vente_detail_id")});
        recalculerTotaux(cx, venteId);
        return QStringLiteral("'%1' retiré de la vente.").arg(l.first().valeur(u"libelle").value_or(QStringLiteral("Article")));
    });
}

// The sale is only marked as deleted, and the queries on direct sales leave it out through
// deleted_at, whereas its lines and their complements are erased. The complements must go first,
// because they are found by joining the lines.
void ServiceVentesDirectes::supprimerVenteDirecte(qint64 venteId)
{
    exigerDroit(QStringLiteral("ventedirecte.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(
            cx, QStringLiteral("ventes"), venteId, introuvable,
            [](const Ligne& v, const Dependances&) {
                // The ventes table also holds other kinds of sale, and an id of one of those gets
                // the same answer as an unknown id. The status is checked next, in the same
                // callback, so a validated sale is refused and must be cancelled instead.
                if (v.texte(u"typeVente") != QLatin1String("directe"))
                    throw ErreurMetier(introuvable);
                venteEnAttente({v}, QStringLiteral("Impossible de supprimer une vente validée."));
            },
            Suppression::Douce);
        // Its lines go with it, with their complements.
        cx.executerEnSuite({{QStringLiteral("DELETE c FROM vente_detail_complements c JOIN ventedetails d ON d.id = c.vente_detail_id "
                                            "WHERE d.vente_id = :id"),
                             {{"id", venteId}}},
                            {QStringLiteral("DELETE FROM ventedetails WHERE vente_id = :id"), {{"id", venteId}}}});
    });
}
