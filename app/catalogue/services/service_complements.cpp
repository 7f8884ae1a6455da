/*
 * Manages the groups of complements offered with a product, and the complements inside them. Each
 * change first requires a right, then checks its input and runs in one transaction that also
 * writes its audit entry, so that neither is kept without the other. Deletion depends on use: what
 * a sale table still names is only deactivated, the rest is removed. The guards and row locks are
 * taken before those uses are read, and that order must be kept. Reading goes through the two row
 * converters, which the listing shares between groups and complements.
 */
#include "catalogue/services/service_complements.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {

const QString module = QStringLiteral("moteur_prix");
const QString modeleGroupe = QStringLiteral("App\\Models\\GroupeComplement");
const QString modeleComplement = QStringLiteral("App\\Models\\Complement");

// Only the text "1" is true; a null or anything else reads as false.
bool drapeau(const Ligne& l, QStringView c)
{
    return l.valeur(c) == QStringLiteral("1");
}

// An empty optional becomes an invalid QVariant, which is bound as SQL NULL; so "no maximum" or
// "no linked product" is stored as NULL and not as 0.
QVariant ou(const std::optional<qint64>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// The order travels as 64 bits but has to fit in 32. Negative values within that range are
// accepted: -5 passes, 2147483648 is refused.
void verifierOrdre(qint64 ordre)
{
    if (ordre < std::numeric_limits<int>::min() || ordre > std::numeric_limits<int>::max())
        throw ErreurMetier(QStringLiteral("L'ordre est trop élevé."));
}

} // namespace

// ouvert: les compléments qu'un produit propose, lus par la caisse à chaque article
QList<GroupeComplements> ServiceComplements::listerGroupes(qint64 produitId, bool actifsSeulement)
{
    // One query reads the groups, then one more per group reads its complements. `actifsSeulement`
    // filters both levels, so an inactive complement is left out of an active group, and a group
    // with no complement left is still returned with an empty list. The id breaks ties between
    // equal orders, which keeps the display stable.
    QList<GroupeComplements> r;
    const QString filtre = actifsSeulement ? QStringLiteral(" AND actif = 1") : QString();
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM groupes_complements WHERE produit_id = :p") + filtre
                                            + QStringLiteral(" ORDER BY ordre, id"),
                                        {{"p", produitId}})) {
        GroupeComplements g = groupeDepuisLigne(l);
        for (const Ligne& c : base_.requete(QStringLiteral("SELECT c.*, p.libelle AS libelle_produit FROM complements c LEFT JOIN produits p "
                                                           "ON p.id = c.produit_lie_id WHERE c.groupe_complement_id = :g")
                                                + (actifsSeulement ? QStringLiteral(" AND c.actif = 1") : QString())
                                                + QStringLiteral(" ORDER BY c.ordre, c.id"),
                                            {{"g", g.id}}))
            g.complements << complementDepuisLigne(c);
        r << g;
    }
    return r;
}

// Fills the group's own columns only; `complements` stays empty for the caller to fill.
GroupeComplements ServiceComplements::groupeDepuisLigne(const Ligne& l)
{
    GroupeComplements g;
    g.id = lireEntier(l.valeur(u"id"));
    g.libelle = l.texte(u"libelle");
    g.minSelection = lireEntier(l.valeur(u"min_selection"));
    // Kept optional, unlike the minimum, so that no maximum stays distinct from a maximum of 0.
    g.maxSelection = entierColonne(l, u"max_selection");
    g.obligatoire = drapeau(l, u"obligatoire");
    g.choixUnique = drapeau(l, u"choix_unique");
    g.ordre = lireEntier(l.valeur(u"ordre"));
    g.actif = drapeau(l, u"actif");
    return g;
}

// Expects a row that carries `libelle_produit`, the alias of the join in listerGroupes; a plain
// SELECT on `complements` has no such column.
Complement ServiceComplements::complementDepuisLigne(const Ligne& c)
{
    Complement x;
    x.id = lireEntier(c.valeur(u"id"));
    x.groupeId = lireEntier(c.valeur(u"groupe_complement_id"));
    x.libelle = c.texte(u"libelle");
    x.prixSupplement = lireDecimal(c.valeur(u"prix_supplement"));
    x.produitLieId = entierColonne(c, u"produit_lie_id");
    // The LEFT JOIN keeps a complement without a linked product, and this label is then null.
    x.libelleProduitLie = c.valeur(u"libelle_produit");
    x.gereStock = drapeau(c, u"gere_stock");
    x.quantiteConsommeeStock = lireDecimal(c.valeur(u"quantite_consommee_stock"));
    x.actif = drapeau(c, u"actif");
    x.ordre = lireEntier(c.valeur(u"ordre"));
    return x;
}

// Needs no database, so it runs before the transaction is opened. A null `max` skips its checks.
void ServiceComplements::verifierGroupe(const QString& libelle, qint64 min, std::optional<qint64> max)
{
    // Measured and tested after trimming, because the trimmed text is what gets stored: a label of
    // spaces alone is refused, and spaces around 255 characters are not counted.
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé du groupe est obligatoire."));
    verifierLongueur(l, 255, QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    if (min < 0 || (max && *max < 0))
        throw ErreurMetier(QStringLiteral("Les minimum et maximum de sélection ne peuvent pas être négatifs."));
    if (min > std::numeric_limits<int>::max() || (max && *max > std::numeric_limits<int>::max()))
        throw ErreurMetier(QStringLiteral("Les minimum et maximum de sélection sont trop élevés."));
}

// Returns the message to show, not the new id. The group is created active.
QString ServiceComplements::creerGroupe(qint64 produitId, const QString& libelle, qint64 min, std::optional<qint64> max,
                                        bool obligatoire, bool choixUnique, qint64 ordre)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.complements_edit"));
    verifierGroupe(libelle, min, max);
    verifierOrdre(ordre);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Inside the transaction, so that the product is checked together with the insert that
        // names it.
        exigerReference(cx, QStringLiteral("produits"), produitId, QStringLiteral("Produit introuvable."));
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle, min_selection, max_selection, "
                                                     "obligatoire, choix_unique, ordre, actif, created_at, updated_at) VALUES (:p, :l, "
                                                     ":mi, :ma, :o, :u, :ord, 1, NOW(), NOW())"),
                                      {{"p", produitId}, {"l", libelle.trimmed()}, {"mi", min}, {"ma", ou(max)},
                                       {"o", obligatoire}, {"u", choixUnique}, {"ord", ordre}})
                              .dernierIdInsere;
        // The id of the new row is known only after the insert, so the audit entry follows it. The
        // empty set stands for the values before, as there were none.
        journaliserAudit(cx, QStringLiteral("groupe_complement_cree"), module, acteur,
                         {modeleGroupe, id, {},
                          {{"produit_id", produitId}, {"libelle", libelle.trimmed()}, {"min_selection", min},
                           {"max_selection", ou(max)}, {"obligatoire", obligatoire}, {"choix_unique", choixUnique}}});
    });
    return QStringLiteral("Groupe de compléments créé.");
}

// `g` supplies the id and the former values for the audit entry; the other arguments are the new
// values.
QString ServiceComplements::modifierGroupe(const GroupeComplements& g, const QString& libelle, qint64 min, std::optional<qint64> max,
                                           bool obligatoire, bool choixUnique, qint64 ordre)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.complements_edit"));
    verifierGroupe(libelle, min, max);
    verifierOrdre(ordre);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Deleted meanwhile on another workstation: say so instead of a success.
        if (cx.executer(QStringLiteral("SELECT id FROM groupes_complements WHERE id = :i FOR UPDATE"), {{"i", g.id}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Groupe introuvable."));
        // `actif` is not among the columns, so editing a deactivated group does not bring it back.
        // The product is not changed either.
        cx.executer(QStringLiteral("UPDATE groupes_complements SET libelle = :l, min_selection = :mi, max_selection = :ma, obligatoire = :o, "
                                   "choix_unique = :u, ordre = :ord, updated_at = NOW() WHERE id = :i"),
                    {{"l", libelle.trimmed()}, {"mi", min}, {"ma", ou(max)}, {"o", obligatoire}, {"u", choixUnique}, {"ord", ordre}, {"i", g.id}});
        journaliserAudit(cx, QStringLiteral("groupe_complement_modifie"), module, acteur,
                         {modeleGroupe, g.id,
                          {{"libelle", g.libelle}, {"min_selection", g.minSelection}, {"max_selection", ou(g.maxSelection)},
                           {"obligatoire", g.obligatoire}, {"choix_unique", g.choixUnique}},
                          {{"libelle", libelle.trimmed()}, {"min_selection", min}, {"max_selection", ou(max)},
                           {"obligatoire", obligatoire}, {"choix_unique", choixUnique}}});
    });
    return QStringLiteral("Groupe de compléments modifié.");
}

// True as soon as one of the complements is named in one of the three sale tables. Both deletions
// rely on it to choose between removing and deactivating, and call it once the guards are written.
bool ServiceComplements::estUtiliseEnVente(ConnexionTransaction& cx, const QList<qint64>& ids)
{
    // An empty group has no use to look for, and IN () would not be valid SQL.
    if (ids.isEmpty())
        return false;
    QStringList liste;
    for (qint64 i : ids)
        liste << QString::number(i);
    // Ids 4 and 9 give `IN (4,9)`, and LIMIT 1 stops at the first match, since only the existence
    // of a use counts. The false given to siTableAbsente is the answer for a table that is absent,
    // so the search goes on with the next one.
    for (const char* table : {"vente_detail_complements", "ventedetailtemp_complements", "caisse_resto_temp_complements"}) {
        // The ids are integers written by the code; the table names come from this fixed list.
        const bool trouve = siTableAbsente(false, [&] {
            return !cx.executer(QStringLiteral("SELECT 1 FROM %1 WHERE complement_id IN (%2) LIMIT 1")
                                    .arg(QString::fromLatin1(table), liste.join(u',')))
                        .lignes.isEmpty();
        });
        if (trouve)
            return true;
    }
    return false;
}

// Removes the group with all its complements, or deactivates them all when a single one was used:
// with complements 7, 8 and 9 and only 8 sold, the three stay in place, inactive. The returned
// message tells the user which of the two happened.
QString ServiceComplements::supprimerGroupe(const GroupeComplements& g)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.complements_delete"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Written by an add to the group too: a complement added meanwhile is read below.
        ecrireGarde(cx, QStringLiteral("groupes_complements"), g.id);
        // Read again under lock instead of trusting `g`, which may be out of date; the label found
        // here is the one the audit entry keeps.
        const Lignes groupe = cx.executer(QStringLiteral("SELECT libelle FROM groupes_complements WHERE id = :i FOR UPDATE"), {{"i", g.id}}).lignes;
        if (groupe.isEmpty())
            throw ErreurMetier(QStringLiteral("Groupe introuvable."));
        QList<qint64> ids;
        // The ids found here serve for the guards, the search for uses and the deletions, so all
        // three work on the same set.
        for (const Ligne& l : cx.executer(QStringLiteral("SELECT id FROM complements WHERE groupe_complement_id = :g FOR UPDATE"), {{"g", g.id}}).lignes)
            ids << lireEntier(l.valeur(u"id"));
        // Their uses read behind their guards, which a line naming one writes too.
        for (qint64 id : ids)
            ecrireGarde(cx, QStringLiteral("complements"), id);
        if (estUtiliseEnVente(cx, ids)) {
            // The rows stay, so that the sale lines naming these complements still find them.
            // Listing with `actifsSeulement` no longer returns the group.
            cx.executer(QStringLiteral("UPDATE groupes_complements SET actif = 0, updated_at = NOW() WHERE id = :g"), {{"g", g.id}});
            cx.executer(QStringLiteral("UPDATE complements SET actif = 0, updated_at = NOW() WHERE groupe_complement_id = :g"), {{"g", g.id}});
            journaliserAudit(cx, QStringLiteral("groupe_complement_desactive"), module, acteur,
                             {modeleGroupe, g.id, {}, {},
                              QStringLiteral("Groupe déjà référencé dans au moins une vente : suppression physique impossible")});
            return QStringLiteral("Ce groupe a déjà servi dans une vente : il est désactivé et non supprimé.");
        }
        // Keeps the label, which can't be read from the table once the group is gone.
        journaliserAudit(cx, QStringLiteral("groupe_complement_supprime"), module, acteur,
                         {modeleGroupe, g.id, {{"libelle", groupe.first().texte(u"libelle")}}, {}});
        // Complements go before their group, so that no row is left pointing to a deleted one. The
        // empty callback adds no refusal for dependencies: the uses were already searched above.
        for (qint64 id : ids)
            supprimerReference(cx, QStringLiteral("complements"), id, QStringLiteral("Complément introuvable."),
                               [](const Ligne&, const Dependances&) {});
        supprimerReference(cx, QStringLiteral("groupes_complements"), g.id, QStringLiteral("Groupe introuvable."),
                           [](const Ligne&, const Dependances&) {});
        return QStringLiteral("Groupe de compléments supprimé.");
    });
}

// Takes the transaction because the linked product and the group are read in it. The cheap checks
// on the input come first, and without a linked product no query runs at all.
void ServiceComplements::verifierComplement(ConnexionTransaction& cx, qint64 groupeId, const QString& libelle,
                                            std::optional<qint64> produitLie, double supplement, double quantite)
{
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé du complément est obligatoire."));
    verifierLongueur(l, 255, QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    // A NaN is not below 0, so the first test alone would let it through; isfinite refuses it,
    // along with infinities. A supplement of 0 is allowed.
    if (supplement < 0 || !std::isfinite(supplement))
        throw ErreurMetier(QStringLiteral("Le supplément de prix ne peut pas être négatif."));
    // Zero is refused here, unlike for the supplement: 0.001 is the smallest quantity accepted.
    if (quantite < 0.001 || !std::isfinite(quantite))
        throw ErreurMetier(QStringLiteral("La quantité consommée doit être d'au moins 0,001."));
    // Exactly 1e12 still passes.
    if (supplement > 1e12 || quantite > 1e12)
        throw ErreurMetier(QStringLiteral("Le montant saisi est trop élevé."));
    if (!produitLie)
        return;
    exigerReference(cx, QStringLiteral("produits"), *produitLie, QStringLiteral("Le produit lié est introuvable."));
    const Lignes g = cx.executer(QStringLiteral("SELECT produit_id FROM groupes_complements WHERE id = :g"), {{"g", groupeId}}).lignes;
    // For a group of product 12, linking product 12 is refused, while any other existing product
    // is accepted. Values are compared as integers, as the column is read as text.
    if (!g.isEmpty() && lireEntier(g.first().valeur(u"produit_id")) == *produitLie)
        throw ErreurMetier(QStringLiteral("Un complément ne peut pas être lié au produit auquel il appartient (auto-référence interdite)."));
}

QString ServiceComplements::creerComplement(qint64 groupeId, const QString& libelle, double supplement, std::optional<qint64> produitLie,
                                            bool gereStock, double quantite, qint64 ordre)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.complements_edit"));
    verifierOrdre(ordre);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Checked before the rest, so that a missing group is reported as such; verifierComplement
        // merely skips its self-link test when it finds no group.
        exigerReference(cx, QStringLiteral("groupes_complements"), groupeId, QStringLiteral("Groupe introuvable."));
        verifierComplement(cx, groupeId, libelle, produitLie, supplement, quantite);
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement, produit_lie_id, "
                                                     "gere_stock, quantite_consommee_stock, ordre, actif, created_at, updated_at) VALUES (:g, :l, "
                                                     ":s, :p, :gs, :q, :o, 1, NOW(), NOW())"),
                                      {{"g", groupeId}, {"l", libelle.trimmed()}, {"s", supplement}, {"p", ou(produitLie)},
                                       {"gs", gereStock}, {"q", quantite}, {"o", ordre}})
                              .dernierIdInsere;
        // Written in the same transaction as the insert, with the id it returned.
        journaliserAudit(cx, QStringLiteral("complement_cree"), module, acteur,
                         {modeleComplement, id, {},
                          {{"groupe_complement_id", groupeId}, {"libelle", libelle.trimmed()}, {"prix_supplement", supplement},
                           {"produit_lie_id", ou(produitLie)}, {"gere_stock", gereStock}}});
    });
    return QStringLiteral("Complément créé.");
}

// Replaces the editable values of one complement. It stays in its group and keeps its active
// state, as neither column is updated.
QString ServiceComplements::modifierComplement(const Complement& c, const QString& libelle, double supplement,
                                               std::optional<qint64> produitLie, bool gereStock, double quantite, qint64 ordre)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.complements_edit"));
    verifierOrdre(ordre);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock holds the row until the update. The group id is taken from the row rather than
        // from `c`, so the self-link test uses the group it belongs to now.
        const Lignes l = cx.executer(QStringLiteral("SELECT groupe_complement_id FROM complements WHERE id = :i FOR UPDATE"), {{"i", c.id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Complément introuvable."));
        verifierComplement(cx, lireEntier(l.first().valeur(u"groupe_complement_id")), libelle, produitLie, supplement, quantite);
        cx.executer(QStringLiteral("UPDATE complements SET libelle = :l, prix_supplement = :s, produit_lie_id = :p, gere_stock = :gs, "
                                   "quantite_consommee_stock = :q, ordre = :o, updated_at = NOW() WHERE id = :i"),
                    {{"l", libelle.trimmed()}, {"s", supplement}, {"p", ou(produitLie)}, {"gs", gereStock}, {"q", quantite},
                     {"o", ordre}, {"i", c.id}});
        // The former values come from `c`, the new ones from the arguments, label trimmed as
        // stored.
        journaliserAudit(cx, QStringLiteral("complement_modifie"), module, acteur,
                         {modeleComplement, c.id,
                          {{"libelle", c.libelle}, {"prix_supplement", c.prixSupplement}, {"produit_lie_id", ou(c.produitLieId)},
                           {"gere_stock", c.gereStock}},
                          {{"libelle", libelle.trimmed()}, {"prix_supplement", supplement}, {"produit_lie_id", ou(produitLie)},
                           {"gere_stock", gereStock}}});
    });
    return QStringLiteral("Complément modifié.");
}

// Same choice as for a group, for one complement: deactivated when a sale table names it, else
// removed. The group itself is left alone, even if this was its last complement.
QString ServiceComplements::supprimerComplement(const Complement& c)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.complements_delete"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its uses read behind its guard, which a line naming it writes too.
        ecrireGarde(cx, QStringLiteral("complements"), c.id);
        // Finds out whether the complement still exists, and reads the label that the audit entry
        // needs before the row disappears.
        const Lignes l = cx.executer(QStringLiteral("SELECT libelle FROM complements WHERE id = :i FOR UPDATE"), {{"i", c.id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Complément introuvable."));
        if (estUtiliseEnVente(cx, {c.id})) {
            // Returning normally, not throwing, lets the transaction keep both this change and its
            // audit entry.
            cx.executer(QStringLiteral("UPDATE complements SET actif = 0, updated_at = NOW() WHERE id = :i"), {{"i", c.id}});
            journaliserAudit(cx, QStringLiteral("complement_desactive"), module, acteur,
                             {modeleComplement, c.id, {}, {},
                              QStringLiteral("Complément déjà référencé dans au moins une vente : suppression physique impossible")});
            return QStringLiteral("Ce complément a déjà servi dans une vente : il est désactivé et non supprimé.");
        }
        // Written before the row is removed; both belong to the same transaction.
        journaliserAudit(cx, QStringLiteral("complement_supprime"), module, acteur,
                         {modeleComplement, c.id, {{"libelle", l.first().texte(u"libelle")}}, {}});
        supprimerReference(cx, QStringLiteral("complements"), c.id, QStringLiteral("Complément introuvable."), [](const Ligne&, const Dependances&) {});
        return QStringLiteral("Complément supprimé.");
    });
}

// Products that may be chosen as a linked product, by label. The product itself is left out, as
// verifierComplement would refuse it.
QList<QPair<qint64, QString>> ServiceComplements::listerProduitsLiables(qint64 produitId)
{
    // Needs the editing right even though it only reads, since the list serves to fill in a
    // complement; the returned user is not needed.
    exigerDroit(QStringLiteral("products.complements_edit"));
    QList<QPair<qint64, QString>> r;
    // At most 500 products come back, the first ones in label order.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM produits WHERE id != :i ORDER BY libelle LIMIT 500"),
                                        {{"i", produitId}}))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle")});
    return r;
}
