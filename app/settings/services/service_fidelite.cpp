/*
 * Manages the loyalty programme: its earning settings and the tiers that turn points into rewards.
 * Loading, listing and each change begin with a check of the user's rights. Creating and changing
 * a tier share one path: verifierPalier tests the typed fields without the database,
 * parametresPalier turns them into bound values, and a transaction checks the product and writes
 * the row. In the other direction, PalierFidelite::depuisLigne rebuilds a tier from a row and
 * decrireRecompense puts its reward into words.
 */
#include "settings/services/service_fidelite.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/references.h"
#include "settings/outils_reglages.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace reglages;

namespace {

const QString introuvable = QStringLiteral("Palier introuvable.");
// Largest amount of a DECIMAL(15,2) column.
constexpr double montantMax = 9999999999999.99;

// Decides whether a tier's value is stored at all; a new reward type that carries a value has to
// be added here, or its value is written as NULL.
bool estReductionPalier(const QString& type)
{
    return type == u"reduction_pourcentage" || type == u"reduction_fixe";
}

// Drops what the type does not use: a tombola given the value 50 and product 7 is stored with NULL
// for both. The label is trimmed here because verifierPalier trims only its own copy. The
// threshold comes in as a plain number, so callers must have passed verifierPalier before
// unwrapping theirs.
QVariantMap parametresPalier(const QString& libelle, qint64 seuil, const QString& type, std::optional<double> valeur,
                             std::optional<qint64> produitId, bool actif)
{
    return {{"l", libelle.trimmed()},
            {"s", seuil},
            {"t", type},
            {"v", estReductionPalier(type) && valeur ? QVariant(*valeur) : QVariant()},
            {"p", type == u"produit_offert" ? parametre(produitId) : QVariant()},
            {"st", actif ? QStringLiteral("ac") : QStringLiteral("de")}};
}

} // namespace

PalierFidelite PalierFidelite::depuisLigne(const Ligne& l)
{
    PalierFidelite p;
    p.id = lireEntier(l.valeur(u"id"));
    p.libelle = l.texte(u"libelle");
    p.seuilPoints = lireEntier(l.valeur(u"seuil_points"));
    p.typeRecompense = l.texte(u"type_recompense");
    if (const auto v = l.valeur(u"valeur"))
        p.valeur = lireDecimal(*v);
    // NULL and empty text both leave the id unset, so "no product" stays distinct from an id of 0.
    if (const auto v = l.valeur(u"produit_offert_id"); v && !v->isEmpty())
        p.produitOffertId = lireEntier(*v);
    // This name is the alias set by the queries of listerPaliers, not a column of the tier's own;
    // it is NULL when no product matches.
    p.produit = l.valeur(u"produit");
    const auto statut = l.valeur(u"statut");
    // A tier without a status counts as active; any text other than "ac" makes it inactive.
    p.actif = !statut || *statut == u"ac";
    return p;
}

const QList<CodeLibelle>& libellesRecompenses()
{
    // verifierPalier accepts exactly these codes. A new one also needs a branch in
    // decrireRecompense, which otherwise shows the bare code, and a decision in parametresPalier
    // on whether its value or product is kept.
    static const QList<CodeLibelle> table{
        {QStringLiteral("reduction_pourcentage"), QStringLiteral("Réduction en pourcentage")},
        {QStringLiteral("reduction_fixe"), QStringLiteral("Réduction fixe")},
        {QStringLiteral("tombola"), QStringLiteral("Éligibilité tombola")},
        {QStringLiteral("produit_offert"), QStringLiteral("Produit offert")}};
    return table;
}

QString decrireRecompense(const PalierFidelite& palier)
{
    // A discount may be stored without a value, since verifierPalier lets that pass; it is then
    // described with 0.
    const QString valeur = formaterQuantite(palier.valeur.value_or(0));
    const QString& t = palier.typeRecompense;
    if (t == u"reduction_pourcentage")
        return QStringLiteral("Réduction de ") + valeur + QStringLiteral(" %");
    if (t == u"reduction_fixe")
        return QStringLiteral("Réduction fixe de ") + valeur;
    if (t == u"tombola")
        return QStringLiteral("Éligibilité tombola");
    if (t == u"produit_offert")
        return QStringLiteral("Produit offert : ") + palier.produit.value_or(QStringLiteral("—"));
    return t;
}

ParametresFidelite ServiceFidelite::chargerParametres()
{
    exigerDroit(QStringLiteral("fidelite.parametres|fidelite.paliers.view"));
    const QString select = QStringLiteral(
        "SELECT actif, mode_gain, points_fixe_par_vente, montant_par_point FROM parametres_fidelite ORDER BY id LIMIT 1");
    Lignes l = base_.requete(select);
    if (l.isEmpty()) {
        // On first use the starting row is inserted and then read back with the same SELECT, so
        // what is returned comes from the table and not from a second copy of these numbers.
        base_.executer(QStringLiteral("INSERT INTO parametres_fidelite (actif, mode_gain, points_fixe_par_vente, "
                                      "montant_par_point, created_at, updated_at) VALUES (0, 'fixe', 10, 1000, NOW(), NOW())"));
        l = base_.requete(select);
    }
    ParametresFidelite p;
    // If the second read still finds nothing, the struct's own defaults go back: off, "fixe", and
    // 0 for both numbers rather than 10 and 1000.
    if (l.isEmpty())
        return p;
    // An empty optional equals no text, so a NULL here reads as off.
    p.actif = l.first().valeur(u"actif") == QStringLiteral("1");
    p.modeGain = l.first().valeur(u"mode_gain").value_or(QStringLiteral("fixe"));
    p.pointsFixeParVente = lireEntier(l.first().valeur(u"points_fixe_par_vente"));
    p.montantParPoint = lireDecimal(l.first().valeur(u"montant_par_point"));
    return p;
}

// Only the chosen mode's number is checked and written. With "fixe", montantParPoint may be
// missing or out of range without effect, because it is never looked at.
QString ServiceFidelite::enregistrerParametres(bool actif, const QString& modeGain, std::optional<double> montantParPoint,
                                               std::optional<qint64> pointsFixeParVente)
{
    exigerDroit(QStringLiteral("fidelite.parametres"));
    const bool fixe = modeGain == u"fixe";
    if (!fixe && modeGain != u"proportionnel")
        throw ErreurMetier(QStringLiteral("Mode de gain invalide."));
    if (fixe && (!pointsFixeParVente || *pointsFixeParVente < 1))
        throw ErreurMetier(QStringLiteral("Les points par vente doivent être un entier supérieur ou égal à 1."));
    // The parameter has 64 bits but the accepted maximum is that of an int, 2147483647. The
    // pointer-like access relies on the test above having refused an empty value.
    if (fixe && *pointsFixeParVente > std::numeric_limits<int>::max())
        throw ErreurMetier(QStringLiteral("Les points par vente sont trop élevés."));
    // The negated form also refuses NaN, for which every such comparison is false; writing "<
    // 0.01" would let it through. Infinity passes here and is stopped by the upper limit that
    // follows.
    if (!fixe && (!montantParPoint || !(*montantParPoint >= 0.01)))
        throw ErreurMetier(QStringLiteral("Le montant par point doit être supérieur ou égal à 0,01."));
    if (!fixe && *montantParPoint > montantMax)
        throw ErreurMetier(QStringLiteral("Le montant par point est trop élevé."));
    // The result is ignored: the call is made for the row it inserts into an empty table. Without
    // it the UPDATE would match nothing and the method would still report success.
    chargerParametres();
    // Every row changes: the first one is read, the others stay alike.
    if (fixe)
        base_.executer(QStringLiteral("UPDATE parametres_fidelite SET actif = :a, mode_gain = :m, points_fixe_par_vente = :p, "
                                      "updated_at = NOW()"),
                       {{"a", actif ? 1 : 0}, {"m", modeGain}, {"p", *pointsFixeParVente}});
    else
        base_.executer(QStringLiteral("UPDATE parametres_fidelite SET actif = :a, mode_gain = :m, montant_par_point = :p, "
                                      "updated_at = NOW()"),
                       {{"a", actif ? 1 : 0}, {"m", modeGain}, {"p", *montantParPoint}});
    return QStringLiteral("Paramètres de fidélité enregistrés.");
}

QList<PalierFidelite> ServiceFidelite::listerPaliers()
{
    exigerDroit(QStringLiteral("fidelite.paliers.view"));
    // Without the products table yet, the tiers are listed without product names.
    const std::optional<Lignes> avecProduits = siTableAbsente(std::optional<Lignes>(), [&] {
        // The LEFT JOIN keeps tiers that offer no product or whose product no longer exists; an
        // inner join would drop every discount and tombola tier.
        return std::optional(base_.requete(QStringLiteral(
            "SELECT p.*, pr.libelle AS produit FROM paliers_fidelite p LEFT JOIN produits pr ON pr.id = p.produit_offert_id "
            "ORDER BY p.seuil_points, p.id")));
    });
    // The optional separates "no products table" from "no tiers": an empty result still counts as
    // an answer and does not start the second query. That query supplies a NULL under the same
    // alias, so depuisLigne reads both kinds of row alike.
    const Lignes lignes = avecProduits ? *avecProduits
                                       : base_.requete(QStringLiteral("SELECT p.*, NULL AS produit FROM paliers_fidelite p "
                                                                      "ORDER BY p.seuil_points, p.id"));
    QList<PalierFidelite> paliers;
    for (const Ligne& l : lignes)
        paliers << PalierFidelite::depuisLigne(l);
    return paliers;
}

// Stops at the first broken rule, so the user sees one message at a time. creerPalier and
// modifierPalier unwrap the threshold right after this call and depend on its test for an empty
// one.
void ServiceFidelite::verifierPalier(const QString& libelle, std::optional<qint64> seuil, const QString& type,
                                     std::optional<double> valeur)
{
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(l, 150, QStringLiteral("Le libellé est trop long (150 caractères maximum)."));
    if (!seuil || *seuil < 1)
        throw ErreurMetier(QStringLiteral("Le seuil de points doit être un entier supérieur ou égal à 1."));
    if (*seuil > std::numeric_limits<int>::max())
        throw ErreurMetier(QStringLiteral("Le seuil de points est trop élevé."));
    const bool connu = std::any_of(libellesRecompenses().begin(), libellesRecompenses().end(),
                                   [&](const CodeLibelle& c) { return c.code == type; });
    if (!connu)
        throw ErreurMetier(QStringLiteral("Le type de récompense est invalide."));
    // This must come before the comparisons: NaN is neither below 0 nor above 100 and would pass
    // them all. The value is checked even for types that do not store it, so a tombola with -1 is
    // refused; a missing value is accepted for each type.
    if (valeur && !std::isfinite(*valeur))
        throw ErreurMetier(QStringLiteral("La valeur est trop élevée."));
    if (valeur && *valeur < 0)
        throw ErreurMetier(QStringLiteral("La valeur ne peut pas être négative."));
    // 100 itself is allowed and 100.5 is not. The limit is for percentages only; a fixed discount
    // is bounded by montantMax.
    if (type == u"reduction_pourcentage" && valeur && *valeur > 100)
        throw ErreurMetier(QStringLiteral("Le pourcentage de réduction ne peut pas dépasser 100."));
    if (valeur && *valeur > montantMax)
        throw ErreurMetier(QStringLiteral("La valeur est trop élevée."));
}

// Without an id there is nothing to look up, so a "produit_offert" tier may be saved with no
// product chosen. With an id, a missing row and a missing table end in the same refusal.
void ServiceFidelite::verifierProduit(ConnexionTransaction& cx, std::optional<qint64> produitId)
{
    // Behind the product's guard, which its deletion writes too; none while the catalogue's table is not there.
    if (produitId && !siTableAbsente(false, [&] { return lireReference(cx, QStringLiteral("produits"), *produitId).has_value(); }))
        throw ErreurMetier(QStringLiteral("Produit introuvable."));
}

QString ServiceFidelite::creerPalier(const QString& libelle, std::optional<qint64> seuil, const QString& type,
                                     std::optional<double> valeur, std::optional<qint64> produitId, bool actif)
{
    exigerDroit(QStringLiteral("fidelite.paliers.create"));
    verifierPalier(libelle, seuil, type, valeur);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Other types skip the lookup, since parametresPalier discards their product: an outdated
        // id left in the form does not block a discount tier.
        if (type == u"produit_offert")
            verifierProduit(cx, produitId);
        cx.executer(QStringLiteral("INSERT INTO paliers_fidelite (libelle, seuil_points, type_recompense, valeur, "
                                   "produit_offert_id, statut, created_at, updated_at) VALUES (:l, :s, :t, :v, :p, :st, NOW(), "
                                   "NOW())"),
                    parametresPalier(libelle, *seuil, type, valeur, produitId, actif));
    });
    return QStringLiteral("Palier créé.");
}

QString ServiceFidelite::modifierPalier(qint64 id, const QString& libelle, std::optional<qint64> seuil, const QString& type,
                                        std::optional<double> valeur, std::optional<qint64> produitId, bool actif)
{
    exigerDroit(QStringLiteral("fidelite.paliers.edit"));
    verifierPalier(libelle, seuil, type, valeur);
    QVariantMap p = parametresPalier(libelle, *seuil, type, valeur, produitId, actif);
    p.insert(QStringLiteral("id"), id);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The tier is required to exist before the write. An UPDATE on an unknown id would change
        // no row and still end in "Palier modifié."
        exigerReference(cx, QStringLiteral("paliers_fidelite"), id, introuvable);
        if (type == u"produit_offert")
            verifierProduit(cx, produitId);
        // Every editable column is set, so changing a tier from "produit_offert" to
        // "reduction_fixe" also clears its former product.
        cx.executer(QStringLiteral("UPDATE paliers_fidelite SET libelle = :l, seuil_points = :s, type_recompense = :t, valeur = :v, "
                                   "produit_offert_id = :p, statut = :st, updated_at = NOW() WHERE id = :id"),
                    p);
        return QStringLiteral("Palier modifié.");
    });
}

QString ServiceFidelite::supprimerPalier(qint64 id)
{
    exigerDroit(QStringLiteral("fidelite.paliers.delete"));
    // A tier that customers' rewards name stays.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The callback receives the row and its dependants and does nothing, so tiers add no step
        // of their own to the shared deletion.
        supprimerReference(cx, QStringLiteral("paliers_fidelite"), id, introuvable, [](const Ligne&, const Dependances&) {});
    });
    return QStringLiteral("Palier supprimé.");
}
