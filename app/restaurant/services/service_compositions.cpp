/*
 * Builds dishes ("Plat") and menus ("Menu") out of other products and derives their purchase cost
 * and tax rate from those components. The public methods first check the caller's rights, then
 * read directly or change rows inside a transaction. Manual adding and CSV import share
 * enregistrerLiaison to write a parent-child link, while import and validerComposition share
 * recalculerCoutAchat to rewrite the parent's prices. Adding, removing or emptying leaves the
 * stored cost as it was, so validerComposition has to follow for the price to match the new links.
 * Removing, emptying, validating and importing also consult the open carts, so a composition does
 * not change while its product is being sold.
 */
#include "restaurant/services/service_compositions.h"

#include "catalogue/services/tva_ligne.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/documents/tableau_export.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

const QString produitIntrouvable = QStringLiteral("Produit introuvable");

// The match is exact, including case. It has to run before exigerDroitType, which takes any type
// other than "Plat" for a menu.
void verifierTypeCompose(const QString& type)
{
    if (type != QStringLiteral("Plat") && type != QStringLiteral("Menu"))
        throw ErreurMetier(QStringLiteral("Type de produit composé inconnu."));
}

// The rights of the page of that type: plats.* or menus.*. Building a
// composition up (adding, computing its cost) is what "Composer" offers to
// the holders of create; taking from it or repricing is editing.
void exigerDroitType(const QString& type, const QString& action)
{
    // Two rights joined by a bar ask for either one. An action that is neither "view" nor "create"
    // falls to the last branch and needs the edit right.
    const bool plat = type == QStringLiteral("Plat");
    if (action == QStringLiteral("view"))
        exigerDroit(plat ? QStringLiteral("plats.view") : QStringLiteral("menus.view"));
    else if (action == QStringLiteral("create"))
        exigerDroit(plat ? QStringLiteral("plats.create|plats.edit") : QStringLiteral("menus.create|menus.edit"));
    else
        exigerDroit(plat ? QStringLiteral("plats.edit") : QStringLiteral("menus.edit"));
}

// The type of an existing product, for the rights of an action that does not name it.
QString typeDuProduit(BaseDonnees& base, qint64 id)
{
    // Throws when the id is unknown, so callers that go through here have already found the
    // product once before their own transaction starts.
    const Lignes l = base.requete(QStringLiteral("SELECT type_produit FROM produits WHERE id = :i"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(produitIntrouvable);
    // Anything that is not "Menu" counts as "Plat", a plain component included, so such a product
    // is governed by the dish rights.
    return l.first().texte(u"type_produit").trimmed() == QStringLiteral("Menu") ? QStringLiteral("Menu") : QStringLiteral("Plat");
}

// Drops the fraction of a second from a timestamp: "10:20:30.000" becomes "10:20:30". Text without
// a dot comes back whole.
QString avantPointComposition(const QString& s)
{
    return s.section(u'.', 0, 0);
}

} // namespace

// Lists active products of the type that already have at least one component, 20 to a page, with
// the total across all pages for the pager.
PageProduitsComposes ServiceCompositions::listerProduitsComposes(const QString& type, int page, const QString& recherche)
{
    verifierTypeCompose(type);
    exigerDroitType(type, QStringLiteral("view"));
    // The count and the page query are both built on this one fragment and the same bound values,
    // so the total describes the rows being paged. A new condition belongs here, not in one of the
    // two queries.
    QString filtre = QStringLiteral(" FROM produits p WHERE p.type_produit = :t AND p.statut = 'ac' "
                                    "AND EXISTS (SELECT 1 FROM compositions c WHERE c.parent_id = p.id)");
    QVariantMap par{{"t", type}};
    // The :q value is bound only together with the clause that uses it; a blank search leaves both
    // out.
    if (!recherche.trimmed().isEmpty()) {
        filtre += QStringLiteral(" AND p.libelle LIKE :q");
        par["q"] = motifContient(recherche.trimmed());
    }
    PageProduitsComposes r;
    r.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n") + filtre, par).first().valeur(u"n"));
    // Pages count from zero: page 2 starts at row 40, and a negative page is read as page 0. The
    // offset is added after the count has run, since that query has no :o.
    par["o"] = std::max(0, page) * 20;
    // The id breaks ties between products updated in the same second; without it a row could show
    // on two pages or on none.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT p.id, p.libelle, p.prixachatht, p.prixdeventettc, p.updated_at, "
                                                       "(SELECT COUNT(*) FROM compositions c WHERE c.parent_id = p.id) AS n")
                                            + filtre + QStringLiteral(" ORDER BY p.updated_at DESC, p.id DESC LIMIT 20 OFFSET :o"),
                                        par))
        r.lignes << ProduitCompose{lireEntier(l.valeur(u"id")), l.texte(u"libelle"), lireEntier(l.valeur(u"n")),
                                   lireDecimal(l.valeur(u"prixachatht")), lireDecimal(l.valeur(u"prixdeventettc")),
                                   avantPointComposition(l.texte(u"updated_at"))};
    return r;
}

// Unlike listerProduitsComposes, this keeps products that have no component yet, with a count of
// 0, so a new dish or menu can be picked and started. There is no paging.
QList<ProduitAComposer> ServiceCompositions::listerProduitsAComposer(const QString& type)
{
    verifierTypeCompose(type);
    exigerDroitType(type, QStringLiteral("view"));
    QList<ProduitAComposer> l;
    for (const Ligne& r : base_.requete(QStringLiteral("SELECT p.id, p.libelle, (SELECT COUNT(*) FROM compositions c WHERE c.parent_id = p.id) "
                                                       "AS n FROM produits p WHERE p.type_produit = :t AND p.statut = 'ac' ORDER BY p.libelle"),
                                        {{"t", type}}))
        l << ProduitAComposer{lireEntier(r.valeur(u"id")), r.texte(u"libelle"), lireEntier(r.valeur(u"n"))};
    return l;
}

// Loads one product with its components, whatever its status or type. A product without components
// gives an empty list, while an unknown id throws.
FicheComposition ServiceCompositions::chargerFiche(qint64 produitId)
{
    // Read by the compositions pages and by the restaurant till.
    exigerDroit(QStringLiteral("plats.view|menus.view|restaurants.caisse"));
    const Lignes p = base_.requete(QStringLiteral("SELECT id, libelle, prixdeventettc, prixachatht, quantitestock FROM produits WHERE id = :i"),
                                   {{"i", produitId}});
    if (p.isEmpty())
        throw ErreurMetier(produitIntrouvable);
    FicheComposition f;
    f.quantiteStock = lireDecimal(p.first().valeur(u"quantitestock"));
    f.produitId = produitId;
    f.libelle = p.first().texte(u"libelle");
    f.prixVenteTtc = lireDecimal(p.first().valeur(u"prixdeventettc"));
    f.prixAchatHt = lireDecimal(p.first().valeur(u"prixachatht"));
    // The quantity and unit come from the link, but the name, price and stock come from the
    // component's product as it is now. The unit was copied when the link was written, so it can
    // differ from the product's current one. The inner join leaves out a link whose component
    // product no longer exists.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT c.enfant_id, c.quantite, c.unite_mesure, e.libelle, e.prixachatht, e.quantitestock "
                                                       "FROM compositions c JOIN produits e ON e.id = c.enfant_id "
                                                       "WHERE c.parent_id = :i ORDER BY c.id"),
                                        {{"i", produitId}}))
        f.composants << ComposantComposition{lireEntier(l.valeur(u"enfant_id")), lireDecimal(l.valeur(u"quantitestock")),
                                             l.texte(u"libelle"), l.valeur(u"unite_mesure"), lireDecimal(l.valeur(u"quantite")),
                                             lireDecimal(l.valeur(u"prixachatht"))};
    return f;
}

// Offers what may be put into the parent, by the same type rules that ajouterComposant enforces
// again on adding. A change to one should be carried to the other.
QList<ComposantDisponible> ServiceCompositions::listerComposantsDisponibles(const QString& type, const QString& recherche, qint64 parentId)
{
    verifierTypeCompose(type);
    exigerDroitType(type, QStringLiteral("view"));
    // A dish takes products of type 'composant'; a menu takes anything but another menu. The
    // COALESCE matters for products without a type: NULL <> 'Menu' is not true in SQL, so they
    // would vanish from the list.
    QString sql = QStringLiteral("SELECT id, libelle, prixachatht, unite FROM produits WHERE statut = 'ac' AND id <> :p")
        + (type == QStringLiteral("Plat") ? QStringLiteral(" AND type_produit = 'composant'")
                                          : QStringLiteral(" AND TRIM(COALESCE(type_produit, '')) <> 'Menu'"));
    QVariantMap par{{"p", parentId}};
    if (!recherche.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND libelle LIKE :q");
        par["q"] = motifContient(recherche.trimmed());
    }
    QList<ComposantDisponible> l;
    // The list stops at 80 names in alphabetical order; products beyond that are reached by
    // narrowing the search.
    for (const Ligne& r : base_.requete(sql + QStringLiteral(" ORDER BY libelle LIMIT 80"), par))
        l << ComposantDisponible{lireEntier(r.valeur(u"id")), r.texte(u"libelle"), lireDecimal(r.valeur(u"prixachatht")), r.valeur(u"unite")};
    return l;
}

// Adds one component to a dish or menu and refuses a pair that already exists instead of changing
// its quantity. The parent's cost is left alone; validerComposition computes it once the
// components are in.
void ServiceCompositions::ajouterComposant(qint64 enfantId, qint64 parentId, const QString& type, double quantite)
{
    verifierTypeCompose(type);
    exigerDroitType(type, QStringLiteral("create"));
    // Written as a negation so that NaN is refused too: NaN >= 0.001 is false, whereas a test for
    // quantite < 0.001 would let it through.
    if (!(quantite >= 0.001))
        throw ErreurMetier(QStringLiteral("La quantité doit être d'au moins 0,001."));
    // The upper bound also stops infinity, which passes the test above.
    if (quantite > 1e9)
        throw ErreurMetier(QStringLiteral("La quantité est trop élevée."));
    const bool plat = type == QStringLiteral("Plat");
    const QString dejaAjoute = plat ? QStringLiteral("Ce composant a déjà été ajouté à ce plat")
                                    : QStringLiteral("Cet article a déjà été ajouté à ce menu");
    // The same wording goes to the wrapper and to the throw inside, so a duplicate reads the same
    // to the user whichever way it is detected.
    refuserDoublon(dejaAjoute, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Locks the parent's row until the transaction ends, so two adds to the same parent
            // through one database node run one after the other.
            const Lignes p = cx.executer(QStringLiteral("SELECT id, type_produit FROM produits WHERE id = :i FOR UPDATE"), {{"i", parentId}}).lignes;
            if (p.isEmpty())
                throw ErreurMetier(produitIntrouvable);
            // The rights were checked against the type given by the caller, so the stored type has
            // to agree with it. Otherwise someone with dish rights could change a menu by calling
            // it a dish.
            if (p.first().texte(u"type_produit").trimmed() != type)
                throw ErreurMetier(QStringLiteral("Ce produit n'est pas un ") + (plat ? QStringLiteral("plat") : QStringLiteral("menu")) + u'.');
            // For a dish the query itself settles the child's type. For a menu it checks that the
            // child is active, and the type is tested further down.
            const Lignes e = cx.executer(QStringLiteral("SELECT id, type_produit, unite FROM produits WHERE id = :i AND ")
                                             + (plat ? QStringLiteral("type_produit = 'composant'") : QStringLiteral("statut = 'ac'")),
                                         {{"i", enfantId}})
                                 .lignes;
            if (e.isEmpty())
                throw ErreurMetier(plat ? QStringLiteral("Composant invalide ou non disponible") : QStringLiteral("Article invalide ou non disponible"));
            // A dish needs no such test: its parent is a "Plat" and its child a 'composant', so it
            // can hold neither itself nor another dish.
            if (!plat && (enfantId == parentId || e.first().texte(u"type_produit").trimmed() == QStringLiteral("Menu")))
                throw ErreurMetier(QStringLiteral("Un menu ne peut pas contenir un autre menu, ni se contenir lui-même."));
            // The pair's unique key refuses the second add; the parent's lock does not on a cluster, where the other
            // node's row may arrive between these reads: found by the upsert's locking read, it is refused too.
            if (!cx.executer(QStringLiteral("SELECT id FROM compositions WHERE parent_id = :p AND enfant_id = :e"), {{"p", parentId}, {"e", enfantId}})
                     .lignes.isEmpty()
                || !enregistrerLiaison(cx, parentId, enfantId, e.first().valeur(u"unite"), quantite))
                throw ErreurMetier(dejaAjoute);
        });
    });
}

void ServiceCompositions::retirerComposant(qint64 enfantId, qint64 parentId)
{
    // The product's type says which right; either kind's is asked before it is read.
    exigerDroit(QStringLiteral("plats.edit|menus.edit"));
    // This second check is the precise one: the holder of menus.edit alone passes the first and is
    // stopped here when the product is a dish.
    exigerDroitType(typeDuProduit(base_, parentId), QStringLiteral("edit"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Looked up in the same transaction as the delete and before it, so a product sitting in
        // an open cart keeps its components.
        verifierHorsVenteEnCours(cx, parentId);
        // Deleting no row is reported as an error, so the caller learns that the pair was not
        // there.
        if (cx.executer(QStringLiteral("DELETE FROM compositions WHERE parent_id = :p AND enfant_id = :e"), {{"p", parentId}, {"e", enfantId}})
                .lignesAffectees
            == 0)
            throw ErreurMetier(QStringLiteral("Aucune composition trouvée pour ce produit et ce composant"));
    });
}

// Removes all components of a product. An already empty composition is accepted silently, unlike
// in retirerComposant, where a missing pair throws.
void ServiceCompositions::viderComposition(qint64 parentId)
{
    // The product's type says which right; either kind's is asked before it is read.
    exigerDroit(QStringLiteral("plats.edit|menus.edit"));
    exigerDroitType(typeDuProduit(base_, parentId), QStringLiteral("edit"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Read again inside the transaction because the product may have gone since its type was
        // looked up; the delete alone would not reveal it.
        if (cx.executer(QStringLiteral("SELECT id FROM produits WHERE id = :i"), {{"i", parentId}}).lignes.isEmpty())
            throw ErreurMetier(produitIntrouvable);
        verifierHorsVenteEnCours(cx, parentId);
        cx.executer(QStringLiteral("DELETE FROM compositions WHERE parent_id = :p"), {{"p", parentId}});
    });
}

// Recomputes and stores the parent's cost and tax rate from its current components, and returns
// the tax-free cost. It asks for the create or edit right, since this is the last step of
// composing.
double ServiceCompositions::validerComposition(qint64 parentId)
{
    exigerDroit(QStringLiteral("plats.create|plats.edit|menus.create|menus.edit"));
    exigerDroitType(typeDuProduit(base_, parentId), QStringLiteral("create"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (cx.executer(QStringLiteral("SELECT id FROM produits WHERE id = :i"), {{"i", parentId}}).lignes.isEmpty())
            throw ErreurMetier(produitIntrouvable);
        // Without a component the sum would be 0 and would overwrite the purchase price already
        // stored, so the case is refused before anything is written.
        if (cx.executer(QStringLiteral("SELECT id FROM compositions WHERE parent_id = :p LIMIT 1"), {{"p", parentId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Impossible de calculer le coût : aucun composant."));
        verifierHorsVenteEnCours(cx, parentId);
        return recalculerCoutAchat(cx, parentId);
    });
}

// Stores the tax-inclusive sale price and, in the same statement, the tax-free price derived from
// it, so the two columns stay in step. The components and the purchase cost play no part.
void ServiceCompositions::definirPrixVente(qint64 produitId, double prix)
{
    exigerDroit(QStringLiteral("plats.edit|menus.edit"));
    exigerDroitType(typeDuProduit(base_, produitId), QStringLiteral("edit"));
    // Zero is a valid price. NaN gets past this comparison and is caught by the negated one below,
    // which also refuses infinity.
    if (prix < 0)
        throw ErreurMetier(QStringLiteral("Le prix de vente ne peut pas être négatif."));
    if (!(prix <= 1e12))
        throw ErreurMetier(QStringLiteral("Le prix de vente est trop élevé."));
    // An update can count no affected row when the values were already the same, so a count of 0
    // alone proves nothing. The second query runs only in that case and throws if the id really
    // does not exist.
    if (base_.executer(QStringLiteral("UPDATE produits SET prixdeventettc = :p, prixdeventeht = %1, updated_at = NOW() WHERE id = :i")
                           .arg(sqlPrixVenteHtProduit(QStringLiteral(":p"))),
                       {{"p", prix}, {"i", produitId}}) == 0
        && base_.requete(QStringLiteral("SELECT id FROM produits WHERE id = :i"), {{"i", produitId}}).isEmpty())
        throw ErreurMetier(produitIntrouvable);
}

// Tells whether an open cart holds this very product. Callers pass the parent, so a cart that
// merely holds one of its components does not block a change.
bool ServiceCompositions::estDansVenteEnCours(ConnexionTransaction& cx, qint64 produitId)
{
    // The carts belong to the tills; while their tables are missing, no cart holds anything.
    for (const char* table : {"ventedetailtemps", "caisse_resto_temps"}) {
        // Each table is guarded separately, so one missing table does not prevent the other from
        // being searched.
        const bool trouve = siTableAbsente(false, [&] {
            return !cx.executer(QStringLiteral("SELECT 1 AS x FROM ") + QString::fromLatin1(table)
                                    + QStringLiteral(" WHERE produit_id = :p AND statut = 'encours' LIMIT 1"),
                                {{"p", produitId}})
                        .lignes.isEmpty();
        });
        if (trouve)
            return true;
    }
    return false;
}

// The throwing form, for actions on a single product. The import calls estDansVenteEnCours itself,
// so that one busy product costs its own rows and not the whole file.
void ServiceCompositions::verifierHorsVenteEnCours(ConnexionTransaction& cx, qint64 produitId)
{
    if (estDansVenteEnCours(cx, produitId))
        throw ErreurMetier(QStringLiteral("Ce produit est actuellement dans le panier d'une vente en cours. Attendez la validation ou "
                                          "l'annulation de cette vente avant de modifier sa composition."));
}

// Writes a link, updating the pair if it exists and inserting it otherwise; returns true only when
// it inserted. The import uses the result to count created and updated links. ajouterComposant
// treats false as a duplicate and throws, which leaves its transaction uncommitted and so drops
// the update made here.
bool ServiceCompositions::enregistrerLiaison(ConnexionTransaction& cx, qint64 parentId, qint64 enfantId, const std::optional<QString>& unite,
                                             double quantite)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id FROM compositions WHERE parent_id = :p AND enfant_id = :e LIMIT 1 FOR UPDATE"),
                                 {{"p", parentId}, {"e", enfantId}})
                         .lignes;
    // A component without a unit is stored with SQL NULL rather than an empty text.
    const QVariant u = unite ? QVariant(*unite) : QVariant();
    if (!l.isEmpty()) {
        cx.executer(QStringLiteral("UPDATE compositions SET quantite = :q, unite_mesure = :u, updated_at = NOW() WHERE id = :i"),
                    {{"q", quantite}, {"u", u}, {"i", l.first().texte(u"id")}});
        return false;
    }
    cx.executer(QStringLiteral("INSERT INTO compositions (parent_id, enfant_id, quantite, unite_mesure, created_at, updated_at) "
                               "VALUES (:p, :e, :q, :u, NOW(), NOW())"),
                {{"p", parentId}, {"e", enfantId}, {"q", quantite}, {"u", u}});
    return true;
}

// Sums the components' tax-free cost and derives an average tax rate, then rewrites the parent's
// prices. With 2 at 100 taxed 20% and 1 at 300 taxed 10%, the cost is 500, the tax 40 + 30 = 70,
// the rate 14% and the tax-inclusive cost 570. A dish inside a menu counts at its own stored cost,
// so recomputing the dish does not update the menus that contain it.
double ServiceCompositions::recalculerCoutAchat(ConnexionTransaction& cx, qint64 parentId)
{
    // Purchase and sale totals are gathered in the same pass because it is not known until the end
    // which of them can weight the rate.
    double totalHt = 0, montantTva = 0, totalVente = 0, tvaVente = 0, sommeTaux = 0;
    int composants = 0;
    const double tauxDefaut = lireTauxTvaDefaut(cx);
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT c.quantite, e.prixachatht, e.prixdeventeht, e.tva FROM compositions c "
                                                     "JOIN produits e ON e.id = c.enfant_id WHERE c.parent_id = :p"),
                                      {{"p", parentId}})
                              .lignes) {
        // A component without a rate is sold at the default rate, and weighs at it.
        const double q = lireDecimal(l.valeur(u"quantite")), c = lireDecimal(l.valeur(u"prixachatht")),
                     t = tauxTvaLigne(tauxTvaDuProduit(l), tauxDefaut);
        const double v = lireDecimal(l.valeur(u"prixdeventeht"));
        totalHt += c * q;
        montantTva += c * q * t / 100;
        totalVente += v * q;
        tvaVente += v * q * t / 100;
        // Used only when no component has a price, and then quantities do not count: rates of 20
        // and 10 give 15.
        sommeTaux += t;
        ++composants;
    }
    // The rate weighted by the purchase prices; without any, by the sale prices, else a plain average; no component keeps it.
    std::optional<double> taux;
    // The tests for a positive total also keep the divisions from dividing by zero. If no branch
    // applies, the rate is bound as NULL and COALESCE falls back on the product's own. That
    // expression is repeated in the update for each price, so none depends on whether the tva
    // column has been rewritten yet.
    if (totalHt > 0)
        taux = montantTva / totalHt * 100;
    else if (totalVente > 0)
        taux = tvaVente / totalVente * 100;
    else if (composants > 0)
        taux = sommeTaux / composants;
    // The sale price's tax-free part follows the new rate.
    cx.executer(QStringLiteral("UPDATE produits SET prixachatht = :ht, prixachatttc = :ht * (1 + COALESCE(:t, tva) / 100), "
                               "prixdeventeht = %1, tva = COALESCE(:t, tva), updated_at = NOW() WHERE id = :p")
                    .arg(sqlPrixVenteHtProduit(QStringLiteral("prixdeventettc"), QStringLiteral("COALESCE(:t, tva)"))),
                {{"ht", totalHt}, {"t", taux ? QVariant(*taux) : QVariant()}, {"p", parentId}});
    return totalHt;
}

// Reduces a name to a comparison key of plain letters and digits, so that case, accents, spaces
// and punctuation do not matter: "Poulet Braisé" becomes "pouletbraise". Absent or blank text
// gives an empty string, and so does a name with no character that survives; callers must not
// treat an empty key as a match.
QString normaliserCle(const std::optional<QString>& texte)
{
    if (!texte || texte->trimmed().isEmpty())
        return QString();
    QString t = texte->trimmed().toLower();
    // The table lists lower-case letters only, which is why the text is lowered first. An accented
    // letter missing from it is dropped by the filter below, not folded.
    static const QList<std::pair<QString, QChar>> plis = {{QStringLiteral("àâä"), u'a'}, {QStringLiteral("éèêë"), u'e'},
                                                          {QStringLiteral("îï"), u'i'},  {QStringLiteral("ôö"), u'o'},
                                                          {QStringLiteral("ùûü"), u'u'}, {QStringLiteral("ç"), u'c'}};
    QString r;
    for (QChar c : t) {
        for (const auto& [accents, base] : plis)
            if (accents.contains(c))
                c = base;
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            r += c;
    }
    return r;
}

// Turns the import's counters and lists into lines for the user. The two totals lines are present
// in every result; the others appear only when their list has something in it.
QStringList ResultatImportCompositions::lignesResultat() const
{
    QStringList l;
    l << QStringLiteral("Import terminé : %1 liaison(s) (%2 créée(s), %3 mise(s) à jour), %4 ligne(s) ignorée(s).")
             .arg(liaisons)
             .arg(creees)
             .arg(misesAJour)
             .arg(ignorees);
    l << QStringLiteral("%1 coût(s) d'achat recalculé(s).").arg(coutsRecalcules);
    if (!parentsIntrouvables.isEmpty())
        l << QStringLiteral("Plats / menus introuvables : ") + parentsIntrouvables.join(QStringLiteral(", "));
    if (!composantsIntrouvables.isEmpty())
        l << QStringLiteral("Composants introuvables : ") + composantsIntrouvables.join(QStringLiteral(", "));
    for (const QString& r : rapprochements)
        l << r;
    for (const QString& a : anomalies)
        l << QStringLiteral("• ") + a;
    return l;
}

namespace {

// What the import needs to know of an active product, copied into its lookup tables so that
// matching a row needs no query.
struct ProduitImport {
    qint64 id = 0;
    QString libelle;
    QString type;
    std::optional<QString> unite;
};

// Lets headings be typed loosely: "Plat ou menu" becomes "plat_ou_menu", and the star that marks a
// required column in the template is removed, so "quantite*" is read as "quantite".
QString normaliserEnteteImport(const QString& h)
{
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    QString t = h.trimmed().toLower();
    t.remove(u'*');
    t.replace(blancs, QStringLiteral("_"));
    return t;
}

} // namespace

// Imports links from CSV text. An empty file or a missing column refuses the whole import, while a
// bad row is counted, reported and skipped. The accepted rows are written in one transaction, so
// an exception part way leaves none of them behind.
ResultatImportCompositions ServiceCompositions::importerCompositions(const QString& texteCsv)
{
    exigerDroit(QStringLiteral("plats.import|menus.import"));
    const QList<QStringList> lignes = analyserCsv(texteCsv);
    if (lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Le fichier est vide."));
    QHash<QString, int> colonnes;
    for (int i = 0; i < lignes.first().size(); ++i)
        colonnes[normaliserEnteteImport(lignes.first().at(i))] = i; // the later of two wins
    // Each required column is accepted under either of two headings. The barcode columns are
    // optional, and the template's type column is not read: the type comes from the product found.
    for (const auto& [nom, autre] : {std::pair{"parent_libelle", "plat_ou_menu"}, std::pair{"composant_libelle", "composant"},
                                     std::pair{"quantite", "quantite"}})
        if (!colonnes.contains(QString::fromLatin1(nom)) && !colonnes.contains(QString::fromLatin1(autre)))
            throw ErreurMetier(QStringLiteral("Colonne « ") + QString::fromLatin1(nom) + QStringLiteral(" » absente : utilisez le modèle d'import."));
    // One of the two rights is enough to start, so both are noted here and each row is tested
    // against its own parent's type.
    const bool droitPlats = aLeDroitCourant(QStringLiteral("plats.import"));
    const bool droitMenus = aLeDroitCourant(QStringLiteral("menus.import"));

    ResultatImportCompositions r;
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The transaction body may be run again from the start, so the result is reset here;
        // otherwise the counts and messages of an abandoned attempt would be added to the next.
        r = ResultatImportCompositions{};
        QHash<QString, ProduitImport> parCode;
        QHash<QString, ProduitImport> parCle;
        QStringList ordreCles;
        // Read in id order so that duplicates resolve the same way each time: when two products
        // share a barcode or a key, the one with the higher id replaces the other in the table.
        for (const Ligne& l : cx.executer(QStringLiteral("SELECT id, libelle, codebarre, type_produit, unite FROM produits WHERE statut = 'ac' ORDER BY id")).lignes) {
            const ProduitImport p{lireEntier(l.valeur(u"id")), l.texte(u"libelle"), l.texte(u"type_produit"), l.valeur(u"unite")};
            const QString code = l.texte(u"codebarre");
            if (!code.isEmpty())
                parCode[code] = p;
            const QString cle = normaliserCle(p.libelle);
            // Keeps each key once, in the order first met. The approximate search walks this list
            // because a QHash has no dependable order and could pick a different product from one
            // run to the next.
            if (!parCle.contains(cle))
                ordreCles << cle;
            parCle[cle] = p;
        }
        // Finds a product by barcode, then by exact key, then by a key that contains the other. A
        // barcode that matches nothing is not final: the name is tried next.
        auto rechercher = [&](const QString& code, const QString& nom) -> std::optional<ProduitImport> {
            if (!code.isEmpty() && parCode.contains(code))
                return parCode.value(code);
            const QString cle = normaliserCle(nom);
            // An empty key has to stop here, since every string contains the empty one and the
            // loop below would return the first product.
            if (nom.isEmpty() || cle.isEmpty())
                return std::nullopt;
            if (parCle.contains(cle))
                return parCle.value(cle);
            for (const QString& k : ordreCles) {
                // Works in both directions: "Poulet" finds "Poulet Braisé", and so does "Poulet
                // Braisé Maison". The first product in list order wins, and the match is reported
                // so that the user can check it.
                if (!k.isEmpty() && (k.contains(cle) || cle.contains(k))) {
                    const ProduitImport p = parCle.value(k);
                    const QString note = QStringLiteral("Rapprochement approximatif : « ") + nom + QStringLiteral(" » → « ") + p.libelle
                        + QStringLiteral(" »");
                    // The same name often recurs on many rows, one for each component, so the note
                    // is kept once.
                    if (!r.rapprochements.contains(note))
                        r.rapprochements << note;
                    return p;
                }
            }
            return std::nullopt;
        };
        auto anomalie = [&](const QString& a) {
            ++r.ignorees;
            r.anomalies << a;
        };
        // The parents whose links were written, without repeats, so that each cost is computed
        // once however many rows the parent has.
        QList<qint64> touches;
        // Row 0 holds the headings.
        for (int i = 1; i < lignes.size(); ++i) {
            const QStringList& ligne = lignes.at(i);
            auto valeur = [&](const char* nom) {
                // An unknown column or a row shorter than the heading row gives an empty text,
                // which the checks below handle like a blank cell.
                const int c = colonnes.value(QString::fromLatin1(nom), -1);
                return c >= 0 && c < ligne.size() ? ligne.at(c).trimmed() : QString();
            };
            auto premiere = [&](const char* a, const char* b) {
                const QString v = valeur(a);
                return v.isEmpty() ? valeur(b) : v;
            };
            const QString codeParent = premiere("parent_codebarre", "code_barre_parent");
            const QString nomParent = premiere("parent_libelle", "plat_ou_menu");
            const QString codeComposant = premiere("composant_codebarre", "code_barre_composant");
            const QString nomComposant = premiere("composant_libelle", "composant");
            QString texteQuantite = valeur("quantite");
            texteQuantite.remove(QRegularExpression(QStringLiteral("\\s")));
            texteQuantite.replace(u',', u'.');
            // A row with no code and no name is taken for a blank line: it is passed over without
            // being counted as ignored, even if it holds a quantity.
            if (codeParent.isEmpty() && nomParent.isEmpty() && codeComposant.isEmpty() && nomComposant.isEmpty())
                continue;
            const auto parent = rechercher(codeParent, nomParent);
            if (!parent) {
                ++r.ignorees;
                // Each missing parent is named once, by its barcode if the row gave one, while the
                // counter goes up for each row.
                const QString n = codeParent.isEmpty() ? nomParent : codeParent;
                if (!r.parentsIntrouvables.contains(n))
                    r.parentsIntrouvables << n;
                continue;
            }
            // Must come before the right is chosen, because the test that follows treats whatever
            // is not a "Plat" as a menu.
            if (parent->type != QStringLiteral("Plat") && parent->type != QStringLiteral("Menu")) {
                anomalie(QStringLiteral("« ") + parent->libelle + QStringLiteral(" » n'est ni un plat ni un menu."));
                continue;
            }
            const bool plat = parent->type == QStringLiteral("Plat");
            if (!(plat ? droitPlats : droitMenus)) {
                anomalie(QStringLiteral("« ") + parent->libelle + QStringLiteral(" » : vous n'avez pas le droit d'importer ce type."));
                continue;
            }
            const auto composant = rechercher(codeComposant, nomComposant);
            if (!composant) {
                ++r.ignorees;
                const QString n = codeComposant.isEmpty() ? nomComposant : codeComposant;
                if (!r.composantsIntrouvables.contains(n))
                    r.composantsIntrouvables << n;
                continue;
            }
            // The same nesting rules as in ajouterComposant, reported row by row instead of
            // thrown.
            if (plat && composant->type != QStringLiteral("composant")) {
                anomalie(QStringLiteral("« ") + composant->libelle + QStringLiteral(" » n'est pas un composant : il ne peut pas entrer dans le plat « ")
                         + parent->libelle + QStringLiteral(" »."));
                continue;
            }
            if (!plat && (composant->id == parent->id || composant->type.trimmed() == QStringLiteral("Menu"))) {
                anomalie(QStringLiteral("Le menu « ") + parent->libelle + QStringLiteral(" » ne peut pas contenir « ") + composant->libelle
                         + QStringLiteral(" » (un menu ne contient ni un menu ni lui-même)."));
                continue;
            }
            bool ok = false;
            const double q = texteQuantite.toDouble(&ok);
            if (!ok || !std::isfinite(q) || q < 0.001 || q > 1e9) {
                anomalie(QStringLiteral("Quantité invalide pour « ") + parent->libelle + QStringLiteral(" » / « ") + composant->libelle
                         + QStringLiteral(" »."));
                continue;
            }
            // Checked before the link is written, so a parent in an open cart keeps its
            // composition while the rest of the file goes on.
            if (estDansVenteEnCours(cx, parent->id)) {
                anomalie(QStringLiteral("« ") + parent->libelle + QStringLiteral(" » est dans une vente en cours : composition non modifiée."));
                continue;
            }
            // Importing a pair again replaces its quantity. If a file holds the same new pair
            // twice with 1 then 2, the quantity ends at 2 and the result counts one created and
            // one updated.
            if (enregistrerLiaison(cx, parent->id, composant->id, composant->unite, q))
                ++r.creees;
            else
                ++r.misesAJour;
            ++r.liaisons;
            if (!touches.contains(parent->id))
                touches << parent->id;
        }
        // Runs after the last row, so that each cost sees the finished composition. Parents are
        // taken in the order of the file: a menu listed after one of its dishes picks up the
        // dish's new cost.
        for (qint64 p : touches)
            recalculerCoutAchat(cx, p);
        r.coutsRecalcules = touches.size();
    });
    // Shortens only the messages shown; ignorees still holds the full count, so 80 faulty rows
    // give 50 messages and a total of 80.
    if (r.anomalies.size() > 50)
        r.anomalies = r.anomalies.mid(0, 50);
    return r;
}

// Produces the CSV template that importerCompositions reads. When prefilled, it gives one row per
// active dish or menu and leaves the component and quantity cells for the user to complete.
QString ServiceCompositions::genererModeleImport(bool preRempli)
{
    exigerDroit(QStringLiteral("plats.view|menus.view"));
    QList<QStringList> lignes;
    if (preRempli)
        for (const Ligne& l : base_.requete(QStringLiteral("SELECT type_produit, codebarre, libelle FROM produits WHERE statut = 'ac' "
                                                           "AND type_produit IN ('Plat', 'Menu') ORDER BY type_produit, libelle")))
            lignes << QStringList{l.texte(u"type_produit"), l.texte(u"codebarre"), l.texte(u"libelle"), QString(), QString(), QString()};
    // The sample rows serve an unfilled template and also a prefilled one for which no dish or
    // menu exists.
    if (lignes.isEmpty())
        lignes = {{"Plat", "1234567890123", "Poulet Braisé", "9876543210987", "Poulet Fermier", "0.5"},
                  {"Menu", "", "Menu Complet", "", "Poulet Braisé", "1"}};
    // The headings go in last, so that the emptiness test above sees product rows only. Their
    // names must stay in step with those the import looks up once normaliserEnteteImport has
    // removed the star.
    lignes.prepend({"type_parent*", "parent_codebarre", "parent_libelle*", "composant_codebarre", "composant_libelle*", "quantite*"});
    // The byte order mark tells spreadsheets that the text is UTF-8; without it accented names may
    // be shown garbled.
    QString t = QStringLiteral("\uFEFF");
    for (const QStringList& l : lignes) {
        QStringList cellules;
        // The kit's guard: a name starting like a formula is not run by a spreadsheet.
        for (const QString& c : l)
            cellules << celluleCsv(c);
        t += cellules.join(u';') + u'\n';
    }
    return t;
}
