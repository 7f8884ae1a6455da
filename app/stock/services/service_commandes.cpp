/*
 * Manages supplier orders from preparation to validation or deletion. An order starts as
 * 'encours', and its lines can change only in that state. Each line operation opens a transaction
 * and calls verrouillerCommandeModifiable, which locks the order and tests its state, before it
 * writes. Line totals are kept current on every change, so validation only has to sum them, store
 * them on the order and move both order and lines to 'valide'. The reading methods check the view
 * right and run outside these transactions.
 */
#include "stock/services/service_commandes.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "stock/services/stock_critique.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

const QString messageQuantite = QStringLiteral("La quantité doit être un entier supérieur ou égal à 1.");
const QString messageValidee = QStringLiteral("Cette commande est déjà validée : elle ne peut plus être modifiée.");

// Left joins keep an order in the list when its supplier or user no longer exists. The aliases
// fournisseur and utilisateur are the names Commande::depuisLigne reads.
const QString selectCommandes =
    QStringLiteral("SELECT c.*, f.nom AS fournisseur, u.name AS utilisateur FROM commandes c LEFT JOIN fournisseurs f ON "
                   "f.idFour = c.fournisseur_id LEFT JOIN users u ON u.id = c.user_id");

// Called inside the creating transaction, before the insert, so an unknown supplier gives a
// readable message and no order row.
void verifierFournisseur(ConnexionTransaction& cx, qint64 id)
{
    if (cx.executer(QStringLiteral("SELECT idFour FROM fournisseurs WHERE idFour = :id"), {{"id", id}}).lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Le fournisseur sélectionné est invalide."));
}

// The number is built from the row's own id, so the row must be inserted first: id 42 becomes
// CMD42. Returns the id so that callers can chain it.
qint64 numeroter(ConnexionTransaction& cx, qint64 id)
{
    cx.executer(QStringLiteral("UPDATE commandes SET noCommande = :n WHERE id = :id"), {{"n", QStringLiteral("CMD%1").arg(id)}, {"id", id}});
    return id;
}

// A new line priced from the product: unit prices rounded, totals rounded once.
void insererLigne(ConnexionTransaction& cx, qint64 commandeId, qint64 produitId, double ht, double ttc, qint64 quantite,
                  const UtilisateurActuel& createur)
{
    // The total is rounded from the unrounded price: 10.4 × 3 stores a unit price of 10 and a
    // total of 31, not 30.
    cx.executer(QStringLiteral("INSERT INTO commande_details (commande_id, produit_id, quantiteCommandee, puAchatHT, puAchatTTC, "
                               "totalHT, totalTTC, createur, statut, created_at, updated_at) VALUES (:c, :p, :q, :ph, :pt, :th, :tt, "
                               ":u, 'encours', NOW(), NOW())"),
                {{"c", commandeId},
                 {"p", produitId},
                 {"q", quantite},
                 {"ph", qint64(arrondir(ht, 0))},
                 {"pt", qint64(arrondir(ttc, 0))},
                 {"th", qint64(arrondir(ht * double(quantite), 0))},
                 {"tt", qint64(arrondir(ttc * double(quantite), 0))},
                 {"u", QString::number(createur.id)}});
}

} // namespace

qint64 quantiteACommander(const std::optional<QString>& stock, const std::optional<QString>& seuil)
{
    // The small term absorbs floating-point noise: a difference of 3.0000000000000004 would
    // otherwise be rounded up to 4.
    const double q = std::ceil(lireDecimal(seuil) - lireDecimal(stock) - 1e-9);
    return std::max<qint64>(1, qint64(q));
}

// Expects a row of selectCommandes, whose joined names it reads along with the order's own
// columns.
Commande Commande::depuisLigne(const Ligne& l)
{
    Commande c;
    c.id = lireEntier(l.valeur(u"id"));
    // An order without a stored number shows the one numeroter would have given it.
    c.noCommande = l.estNul(u"noCommande") ? QStringLiteral("CMD") + l.texte(u"id") : l.texte(u"noCommande");
    c.dateCommande = l.valeur(u"dateCommande");
    c.fournisseur = l.valeur(u"fournisseur");
    c.utilisateur = l.valeur(u"utilisateur");
    // These columns are filled by validerCommande; the creating methods leave them out, so an
    // order in preparation does not show the sum of its lines here.
    c.totalHT = lireEntier(l.valeur(u"totaCommandeHT"));
    c.totalTTC = lireEntier(l.valeur(u"totaCommandeTTC"));
    c.statut = l.texte(u"statut");
    return c;
}

PageCommandes ServiceCommandes::listerCommandes(bool enPreparation, int page, const QString& recherche)
{
    exigerDroit(QStringLiteral("commandes.view"));
    // One screen lists orders in preparation, the other those past validation; an order in another
    // state appears in neither.
    QStringList conditions{enPreparation ? QStringLiteral("c.statut = 'encours'")
                                         : QStringLiteral("c.statut IN ('valide', 'encoursbl', 'livree')")};
    QVariantMap p;
    const QString q = recherche.trimmed();
    if (!q.isEmpty()) {
        conditions << QStringLiteral("(c.noCommande LIKE :q OR f.nom LIKE :q OR u.name LIKE :q)");
        // The one bound pattern serves the three LIKE tests; a blank search adds no condition.
        p.insert(QStringLiteral("q"), motifContient(q));
    }
    const QString where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    PageCommandes r;
    // The count needs the same joins as the list, because the search condition refers to f.nom and
    // u.name.
    r.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM commandes c LEFT JOIN fournisseurs f ON f.idFour = "
                                                      "c.fournisseur_id LEFT JOIN users u ON u.id = c.user_id") +
                                           where,
                                       p)
                             .first()
                             .valeur(u"n"));
    // The id breaks ties between equal dates; without it a row could show on two pages or on none.
    const QString ordre = enPreparation ? QStringLiteral(" ORDER BY c.created_at DESC, c.id DESC")
                                        : QStringLiteral(" ORDER BY c.dateCommande DESC, c.id DESC");
    // Pages count from 0 and a negative page is read as 0. The page is widened to 64 bits before
    // the multiplication, so a large one does not overflow an int.
    for (const Ligne& l : base_.requete(selectCommandes + where + ordre +
                                            QStringLiteral(" LIMIT %1 OFFSET %2").arg(taillePage).arg(qint64(std::max(page, 0)) * taillePage),
                                        p))
        r.commandes.append(Commande::depuisLigne(l));
    return r;
}

// An unknown id gives an empty optional, not an error.
std::optional<Commande> ServiceCommandes::chargerCommande(qint64 id)
{
    exigerDroit(QStringLiteral("commandes.view"));
    const Lignes l = base_.requete(selectCommandes + QStringLiteral(" WHERE c.id = :id"), {{"id", id}});
    if (l.isEmpty())
        return std::nullopt;
    return Commande::depuisLigne(l.first());
}

QList<LigneCommande> ServiceCommandes::listerLignes(qint64 commandeId)
{
    exigerDroit(QStringLiteral("commandes.view"));
    QList<LigneCommande> r;
    // The product's id is selected apart as pid: null there means the product row is gone, which a
    // null label alone would not prove.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT d.*, p.id AS pid, p.libelle FROM commande_details d LEFT JOIN produits p "
                                                       "ON p.id = d.produit_id WHERE d.commande_id = :c ORDER BY d.created_at DESC, "
                                                       "d.id DESC"),
                                        {{"c", commandeId}}))
        r.append({lireEntier(l.valeur(u"id")), l.estNul(u"pid") ? QStringLiteral("(produit supprimé)") : l.texte(u"libelle"),
                  lireEntier(l.valeur(u"quantiteCommandee")), lireEntier(l.valeur(u"puAchatHT")), lireEntier(l.valeur(u"puAchatTTC")),
                  lireEntier(l.valeur(u"totalHT")), lireEntier(l.valeur(u"totalTTC"))});
    return r;
}

// Returns the active products with the prices and stock figures an order line is built from; the
// flag narrows them to those at critical stock.
QList<ProduitCommandable> ServiceCommandes::listerProduitsCommandables(bool critiqueSeulement)
{
    exigerDroit(QStringLiteral("commandes.view"));
    QString sql = QStringLiteral("SELECT id, libelle, prixachatht, prixachatttc, quantitestock, quantitealerte FROM produits "
                                 "WHERE statut = 'ac' ");
    // COALESCE matters in this filter: NULL NOT IN (...) is not true in SQL, so a product without
    // a type would otherwise drop out of the list.
    if (critiqueSeulement)
        // A dish or menu is not bought: its components are, each on its own stock.
        sql += QStringLiteral("AND TRIM(COALESCE(type_produit, '')) NOT IN ('Plat', 'Menu') AND ") + conditionStockCritique(QStringLiteral("produits"))
               + u' ';
    // Goes on last, after the optional filter; each earlier fragment ends with a space so that the
    // pieces join into valid SQL.
    sql += QStringLiteral("ORDER BY libelle, id");
    QList<ProduitCommandable> r;
    for (const Ligne& l : base_.requete(sql))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle"), lireDecimal(l.valeur(u"prixachatht")),
                  lireDecimal(l.valeur(u"prixachatttc")), lireDecimal(l.valeur(u"quantitestock")),
                  lireDecimal(l.valeur(u"quantitealerte"))});
    return r;
}

// Input is checked before the transaction opens, so a refused form takes no connection time or
// locks. Returns the new id with the message to show.
std::pair<qint64, QString> ServiceCommandes::creerCommande(const QString& commentaire, const QString& date,
                                                           std::optional<qint64> fournisseurId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("commandes.create"));
    const QString d = date.trimmed();
    if (d.isEmpty())
        throw ErreurMetier(QStringLiteral("La date de commande est obligatoire."));
    // A real day: 2024-02-30 has the shape but the database would refuse it.
    if (!estDateIsoValide(d))
        throw ErreurMetier(QStringLiteral("La date de commande n'est pas valide."));
    if (!fournisseurId)
        throw ErreurMetier(QStringLiteral("Le fournisseur est obligatoire."));
    // The length is measured before trimming, so surrounding spaces count towards the 1000
    // characters.
    verifierLongueur(commentaire, 1000, QStringLiteral("Le commentaire est trop long (1000 caractères maximum)."));
    const qint64 id = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierFournisseur(cx, *fournisseurId);
        // The order is inserted without its number, which needs the generated id; numeroter adds
        // it in the same transaction, so other sessions reading committed data do not see the gap.
        const qint64 n =
            cx.executer(QStringLiteral("INSERT INTO commandes (dateCommande, fournisseur_id, user_id, commentaire, statut, created_at, "
                                       "updated_at) VALUES (:d, :f, :u, :c, 'encours', NOW(), NOW())"),
                        {{"d", d}, {"f", *fournisseurId}, {"u", u.id}, {"c", texteOuNul(commentaire.trimmed())}})
                .dernierIdInsere;
        return numeroter(cx, n);
    });
    return {id, QStringLiteral("Commande CMD%1 créée.").arg(id)};
}

// Builds a whole order from the selected products in one transaction, dated today by the database,
// with a line per product at the quantity quantiteACommander proposes.
std::pair<qint64, QString> ServiceCommandes::creerCommandeStockCritique(std::optional<qint64> fournisseurId,
                                                                        const QList<qint64>& produits)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("commandes.create"));
    if (produits.isEmpty())
        throw ErreurMetier(QStringLiteral("Sélectionnez au moins un produit."));
    if (!fournisseurId)
        throw ErreurMetier(QStringLiteral("Le fournisseur est obligatoire."));
    // Duplicates are dropped in order of first selection: 5, 3, 5 becomes 5, 3. Otherwise a
    // product selected twice would get two lines, each for its full missing quantity.
    QList<qint64> distincts;
    QSet<qint64> vus;
    for (qint64 p : produits)
        if (!vus.contains(p)) {
            vus.insert(p);
            distincts.append(p);
        }
    const qint64 id = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierFournisseur(cx, *fournisseurId);
        const qint64 c = numeroter(
            cx, cx.executer(QStringLiteral("INSERT INTO commandes (dateCommande, fournisseur_id, user_id, commentaire, statut, "
                                           "created_at, updated_at) VALUES (CURDATE(), :f, :u, :c, 'encours', NOW(), NOW())"),
                            {{"f", *fournisseurId}, {"u", u.id}, {"c", QStringLiteral("Commande automatique — stock critique")}})
                    .dernierIdInsere);
        for (qint64 p : distincts) {
            // Prices and stock are read again here, so the line follows the database and not what
            // the screen showed.
            const Lignes l = cx.executer(QStringLiteral("SELECT prixachatht, prixachatttc, quantitestock, quantitealerte FROM produits "
                                                        "WHERE id = :p"),
                                         {{"p", p}})
                                 .lignes;
            // One missing product abandons the whole order: the exception leaves the transaction
            // before it can commit.
            if (l.isEmpty())
                throw ErreurMetier(QStringLiteral("Produit introuvable (n° %1).").arg(p));
            insererLigne(cx, c, p, lireDecimal(l.first().valeur(u"prixachatht")), lireDecimal(l.first().valeur(u"prixachatttc")),
                         quantiteACommander(l.first().valeur(u"quantitestock"), l.first().valeur(u"quantitealerte")), u);
        }
        return c;
    });
    // Counts distinct products, so it can be lower than the number selected.
    return {id, QStringLiteral("Commande CMD%1 créée avec %2 produit(s).").arg(id).arg(distincts.size())};
}

// Must come before any write to the order's lines. The lock lasts until the transaction ends, so
// the state tested here still holds when the caller writes, and a validation has to wait for a
// line change or the reverse.
void ServiceCommandes::verrouillerCommandeModifiable(ConnexionTransaction& cx, qint64 commandeId)
{
    // The order's guard, which its validation and deletion write too: on a cluster the row lock holds on one node only.
    ecrireGarde(cx, QStringLiteral("commandes"), commandeId);
    const Lignes l =
        cx.executer(QStringLiteral("SELECT statut FROM commandes WHERE id = :id FOR UPDATE"), {{"id", commandeId}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Commande introuvable."));
    // Any state other than 'encours' closes the order to changes, and validation itself goes
    // through this test, so an order cannot be validated twice.
    if (l.first().texte(u"statut") != u"encours")
        throw ErreurMetier(messageValidee);
}

// Adds to the existing line when the order already holds the product, else creates one.
QString ServiceCommandes::ajouterProduit(qint64 commandeId, qint64 produitId, qint64 quantite)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("commandes.create"));
    if (quantite < 1)
        throw ErreurMetier(messageQuantite);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerCommandeModifiable(cx, commandeId);
        // Checked even when the order already has a line for the product, so a deleted product
        // cannot be increased.
        const Lignes p =
            cx.executer(QStringLiteral("SELECT prixachatht, prixachatttc FROM produits WHERE id = :p"), {{"p", produitId}}).lignes;
        if (p.isEmpty())
            throw ErreurMetier(QStringLiteral("Le produit sélectionné est invalide."));
        // Should the order hold several lines of the product, the oldest id takes the increase.
        const Lignes l = cx.executer(QStringLiteral("SELECT id, quantiteCommandee, puAchatHT, puAchatTTC FROM commande_details WHERE "
                                                    "commande_id = :c AND produit_id = :p ORDER BY id LIMIT 1 FOR UPDATE"),
                                     {{"c", commandeId}, {"p", produitId}})
                             .lignes;
        if (!l.isEmpty()) {
            // The new quantity adds to the old one, and the totals follow the price stored on the
            // line, not the product's current price: 4 units plus 3 at 250 give 7 and a total of
            // 1750.
            const qint64 n = lireEntier(l.first().valeur(u"quantiteCommandee")) + quantite;
            cx.executer(QStringLiteral("UPDATE commande_details SET quantiteCommandee = :n, totalHT = puAchatHT * :n, totalTTC = "
                                       "puAchatTTC * :n, updated_at = NOW() WHERE id = :id"),
                        {{"n", n}, {"id", l.first().valeur(u"id").value()}});
        } else {
            // First line for this product: the current product prices are copied and then stay
            // with the line.
            insererLigne(cx, commandeId, produitId, lireDecimal(p.first().valeur(u"prixachatht")),
                         lireDecimal(p.first().valeur(u"prixachatttc")), quantite, u);
        }
    });
    return QStringLiteral("Article ajouté à la commande.");
}

// Replaces the quantity, unlike ajouterProduit, which adds to it. Only the id of the line passed
// in is used; its other fields may be out of date.
QString ServiceCommandes::changerQuantiteLigne(const LigneCommande& ligne, qint64 quantite)
{
    exigerDroit(QStringLiteral("commandes.create"));
    if (quantite < 1)
        throw ErreurMetier(messageQuantite);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The order is looked up from the stored line, since the lock has to be taken on the order
        // that really owns it.
        const Lignes l =
            cx.executer(QStringLiteral("SELECT commande_id FROM commande_details WHERE id = :id"), {{"id", ligne.id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Article introuvable."));
        // The order first, so a validation never freezes stale totals.
        verrouillerCommandeModifiable(cx, lireEntier(l.first().valeur(u"commande_id")));
        // The totals are rebuilt from the line's stored unit prices in the same statement, so
        // quantity and totals cannot disagree.
        const qint64 n = cx.executer(QStringLiteral("UPDATE commande_details SET quantiteCommandee = :q, totalHT = puAchatHT * :q, "
                                                    "totalTTC = puAchatTTC * :q, updated_at = NOW() WHERE id = :id"),
                                     {{"q", quantite}, {"id", ligne.id}})
                             .lignesAffectees;
        // The first read took no lock, so the line may have been removed before the order was
        // locked; the update then finds nothing.
        if (n == 0)
            throw ErreurMetier(QStringLiteral("Article introuvable."));
    });
    return QStringLiteral("Quantité mise à jour.");
}

// Removing the last line is allowed: the order stays, empty, and validerCommande refuses it until
// it has a line again.
QString ServiceCommandes::retirerLigne(const LigneCommande& ligne)
{
    exigerDroit(QStringLiteral("commandes.create"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l =
            cx.executer(QStringLiteral("SELECT commande_id FROM commande_details WHERE id = :id"), {{"id", ligne.id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Article introuvable."));
        // The lock comes before the delete, so a line cannot vanish while a validation is summing
        // the order.
        verrouillerCommandeModifiable(cx, lireEntier(l.first().valeur(u"commande_id")));
        cx.executer(QStringLiteral("DELETE FROM commande_details WHERE id = :id"), {{"id", ligne.id}});
    });
    return QStringLiteral("Article retiré de la commande.");
}

// Freezes the order: its totals are computed under the lock, then the state changes, after which
// the line operations refuse it.
QString ServiceCommandes::validerCommande(qint64 commandeId)
{
    exigerDroit(QStringLiteral("commandes.valider"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerCommandeModifiable(cx, commandeId);
        // An aggregate without GROUP BY returns one row even for an empty order, so first() has a
        // row; COALESCE turns the missing sums into 0 and n tells the two cases apart.
        const Ligne t = cx.executer(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(totalHT), 0) AS ht, COALESCE(SUM(totalTTC), 0) "
                                                   "AS ttc FROM commande_details WHERE commande_id = :c"),
                                    {{"c", commandeId}})
                            .lignes.first();
        if (lireEntier(t.valeur(u"n")) == 0)
            throw ErreurMetier(QStringLiteral("Impossible de valider une commande sans article."));
        // Lines and order change state in the same transaction, so neither is seen validated
        // without the other.
        cx.executer(QStringLiteral("UPDATE commande_details SET statut = 'valide', updated_at = NOW() WHERE commande_id = :c"),
                    {{"c", commandeId}});
        // The order date becomes the day of validation, replacing the one entered at creation.
        cx.executer(QStringLiteral("UPDATE commandes SET statut = 'valide', totaCommandeHT = :ht, totaCommandeTTC = :ttc, dateCommande = "
                                   "CURDATE(), updated_at = NOW() WHERE id = :c"),
                    {{"ht", lireEntier(t.valeur(u"ht"))}, {"ttc", lireEntier(t.valeur(u"ttc"))}, {"c", commandeId}});
    });
    return QStringLiteral("Commande validée.");
}

// The deletion is permanent and runs in one transaction, with a refusal when the order has
// delivery notes.
QString ServiceCommandes::supprimerCommande(qint64 commandeId)
{
    exigerDroit(QStringLiteral("commandes.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // A line added meanwhile on another node writes this guard too; the order's lines go with it.
        supprimerReference(
            cx, QStringLiteral("commandes"), commandeId, QStringLiteral("Commande introuvable."),
            [](const Ligne&, const Dependances& d) {
                // The test looks at delivery notes and not at the order's state. Throwing from the
                // callback is how the deletion is refused, and the count goes into the message.
                if (const qint64 n = d.n(QStringLiteral("bonlivraisons.commande_id")); n > 0)
                    throw ErreurMetier(
                        QStringLiteral("Suppression impossible : %1 bon(s) de livraison existent déjà pour cette commande.").arg(n));
            },
            Suppression::Definitive, {QStringLiteral("commande_details.commande_id")});
    });
    return QStringLiteral("Commande supprimée.");
}
