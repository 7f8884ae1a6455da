/*
 * Works out the selling price of a product from its sale unit, price rules and context surcharges.
 * Resolution goes in a fixed order: the unit is found first, because rules are matched against it;
 * the best rule then sets the price, and without a rule the catalogue price is taken, with a
 * surcharge if one applies. The rows come from one of three sources: a preload made for several
 * products, a batch of statements on a transaction, or single queries. The same selection
 * functions serve all three, so the filters in the SQL and in the preload must stay in step. A
 * hash of the inputs and the price closes each result.
 */
#include "till/services/moteur_prix.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QCryptographicHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <stdexcept>

FonctionRequete requeteSurConnexion(ConnexionTransaction& cx)
{
    // The connection is captured by reference, so the returned function must not be used after it
    // is gone.
    return [&cx](const QString& sql, const QVariantMap& p) { return cx.executer(sql, p).lignes; };
}

FonctionRequete requeteViaBaseDonnees(BaseDonnees& base)
{
    // Holds a reference to the database object, which must outlive the function.
    return [&base](const QString& sql, const QVariantMap& p) { return base.requete(sql, p); };
}

// Supplies both a single-query function and a batch function. Both refer to the same connection,
// so the engine must not outlive it. The batch function is what lets resoudre() send its reads
// together.
MoteurPrix::MoteurPrix(ConnexionTransaction& cx)
    : requete(requeteSurConnexion(cx)),
      lot_([&cx](const QList<std::pair<QString, QVariantMap>>& l) { return cx.executerEnSuite(l); })
{
}

namespace {

// An absent id is bound as SQL NULL, which the `<=>` comparisons in the statements can match.
QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

// An absent id becomes empty text, so the fields that follow keep their place in the hashed
// string.
QString texteId(std::optional<qint64> v) { return v ? QString::number(*v) : QString(); }

QString textePrix(double prix)
{
    // Whole prices are written without decimals: 1500.0 gives "1500". The bound keeps the cast to
    // qint64 in range, and the finite test keeps infinities and NaN out of it.
    if (std::isfinite(prix) && prix == std::floor(prix) && std::fabs(prix) < 1e15)
        return QString::number(static_cast<qint64>(prix));
    // The shortest text that reads back as the same number, so 1250.5 gives "1250.5" and equal
    // prices hash alike.
    return QString::number(prix, 'g', QLocale::FloatingPointShortest);
}

// Text read as a decimal; empty or unreadable reads 0.
double decimal(const Ligne& l, QStringView colonne)
{
    bool ok = false;
    const double v = l.texte(colonne).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

QString calculerHashResolution(qint64 produitId, std::optional<qint64> uniteVenteId, std::optional<qint64> contexteVenteId,
                               std::optional<qint64> reglePrixId, std::optional<qint64> surchargeContexteId, double prix,
                               std::optional<qint64> magasinId, std::optional<qint64> categorieTarifaireClientId)
{
    // Order, separator and the empty last field are all part of the hashed value; changing one
    // changes the hashes. Product 12, unit 3, rule 7, price 1500 and shop 1, with the rest absent,
    // give "12|3||7||1500|1||".
    const QStringList champs{QString::number(produitId), texteId(uniteVenteId), texteId(contexteVenteId),
                             texteId(reglePrixId),       texteId(surchargeContexteId), textePrix(prix),
                             texteId(magasinId),         texteId(categorieTarifaireClientId), QString()};
    return QString::fromLatin1(
        QCryptographicHash::hash(champs.join(u'|').toUtf8(), QCryptographicHash::Sha256).toHex());
}

void MoteurPrix::precharger(const QList<qint64>& produits, const QList<qint64>& unites, double quantite)
{
    QStringList ids;
    for (const qint64 id : produits)
        ids << QString::number(id);
    // An empty list would produce "IN ()", which is not valid SQL. An empty list of units is fine,
    // as that clause is then dropped.
    if (ids.isEmpty())
        return;
    QStringList u;
    for (const qint64 id : unites)
        u << QString::number(id);
    const auto lectures = requetesPrecharge(ids.join(u','), u.join(u','), quantite);
    // The first statement reads the units and the second the rules, matching the order of the
    // arguments.
    prechargerDepuis(produits, requete(lectures[0].first, lectures[0].second), requete(lectures[1].first, lectures[1].second),
                     quantite);
}

// The two texts are comma-separated ids inserted into the SQL as they are, so they must be built
// from integers, and `produits` must not be empty. Units "4,9" add " OR id IN (4,9)" beside the
// default units. The quantity is bound as a parameter.
QList<std::pair<QString, QVariantMap>> MoteurPrix::requetesPrecharge(const QString& produits, const QString& unites, double quantite)
{
    // The same filters as uniteVente and regleApplicable, for every product at once.
    return {{QStringLiteral("SELECT * FROM unites_vente WHERE produit_id IN (%1) AND actif = 1 AND (est_defaut = 1%2) ORDER BY id")
                 .arg(produits, unites.isEmpty() ? QString() : QStringLiteral(" OR id IN (%1)").arg(unites)),
             {}},
            {QStringLiteral("SELECT * FROM regles_prix WHERE produit_id IN (%1) AND actif = 1 AND deleted_at IS NULL AND (date_debut IS NULL OR date_debut "
                            "<= CURDATE()) AND (date_fin IS NULL OR date_fin >= CURDATE()) AND (quantite_min IS NULL OR "
                            "quantite_min <= :q)")
                 .arg(produits),
             {{"q", quantite}}}};
}

void MoteurPrix::prechargerDepuis(const QList<qint64>& ids, const Lignes& unites, const Lignes& regles, double quantite)
{
    // Filled on the side and moved in at the end, so a new preload replaces the former one whole
    // instead of mixing with it.
    Precharge p;
    p.quantite = quantite;
    // Products are recorded even if no row comes back for them. That is how a later lookup tells
    // "read, and there is nothing" from "not read yet".
    for (const qint64 id : ids)
        p.produits.insert(id);
    // An empty list leaves any earlier preload in place.
    if (p.produits.isEmpty())
        return;
    for (const Ligne& l : unites) {
        p.unites.insert(lireEntier(l.texte(u"id")), l);
        const qint64 produit = lireEntier(l.texte(u"produit_id"));
        // The rows arrive in id order and the first default is kept, the same choice as "ORDER BY
        // id LIMIT 1" makes in the single query.
        if (l.texte(u"est_defaut") == QLatin1String("1") && !p.unitesDefaut.contains(produit))
            p.unitesDefaut.insert(produit, l);
    }
    for (const Ligne& l : regles)
        p.regles[lireEntier(l.texte(u"produit_id"))] << l;
    // The quantity is stored along with the rows because the rules were filtered by it.
    precharge_ = std::move(p);
}

std::optional<Ligne> MoteurPrix::uniteVente(qint64 produitId, std::optional<qint64> uniteVenteId) const
{
    if (precharge_ && precharge_->produits.contains(produitId)) {
        // No unit asked for means the product's default. If the preload has none, the answer is
        // final and no query follows.
        if (!uniteVenteId) {
            const auto d = precharge_->unitesDefaut.constFind(produitId);
            return d == precharge_->unitesDefaut.cend() ? std::nullopt : std::optional(*d);
        }
        const auto u = precharge_->unites.constFind(*uniteVenteId);
        // The unit must belong to the product, as in the SQL. Unit 9 preloaded for product 2 gives
        // nothing when asked for product 1.
        if (u != precharge_->unites.cend() && lireEntier(u->texte(u"produit_id")) == produitId)
            return *u;
        // A unit not asked for in advance is read as usual.
        if (u == precharge_->unites.cend())
            return uniteVenteLue(produitId, uniteVenteId);
        return std::nullopt;
    }
    return uniteVenteLue(produitId, uniteVenteId);
}

std::optional<Ligne> MoteurPrix::uniteVenteLue(qint64 produitId, std::optional<qint64> uniteVenteId) const
{
    // Direct read, used for products outside the preload and for units it did not include.
    const auto [sql, p] = requeteUnite(produitId, uniteVenteId);
    const Lignes l = requete(sql, p);
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

std::pair<QString, QVariantMap> MoteurPrix::requeteUnite(qint64 produitId, std::optional<qint64> uniteVenteId)
{
    // A unit asked for by id has no fallback: if it is inactive or belongs to another product, no
    // row comes back, and the default unit is not tried instead.
    if (uniteVenteId)
        return {QStringLiteral("SELECT * FROM unites_vente WHERE id = :u AND produit_id = :p AND actif = 1"),
                {{"u", *uniteVenteId}, {"p", produitId}}};
    return {QStringLiteral("SELECT * FROM unites_vente WHERE produit_id = :p AND actif = 1 AND est_defaut = 1 ORDER BY id LIMIT 1"),
            {{"p", produitId}}};
}

std::pair<QString, QVariantMap> MoteurPrix::requeteRegles(qint64 produitId, double quantite)
{
    // Both dates are inclusive and a NULL bound is open. A rule with a minimum of 10 is a
    // candidate for quantities 10 and 12 but not for 9. Unit, context, shop and customer category
    // are left to choisirRegle.
    return {QStringLiteral("SELECT * FROM regles_prix WHERE produit_id = :p AND actif = 1 AND deleted_at IS NULL "
                           "AND (date_debut IS NULL OR date_debut <= CURDATE()) AND (date_fin IS NULL OR "
                           "date_fin >= CURDATE()) AND (quantite_min IS NULL OR quantite_min <= :q)"),
            {{"p", produitId}, {"q", quantite}}};
}

std::pair<QString, QVariantMap> MoteurPrix::requeteSurcharges(qint64 produitId, std::optional<qint64> categorieId,
                                                              qint64 contexteVenteId)
{
    // `<=>` treats two NULLs as equal, so a product without a category matches a category
    // surcharge that names none. The result can mix the three kinds of target; choisirSurcharge
    // picks among them.
    return {QStringLiteral("SELECT * FROM surcharges_contexte_vente s WHERE s.contexte_vente_id = :c AND s.actif = 1 "
                           "AND (s.type_cible = 'tous' OR (s.type_cible = 'categorie' AND s.categorie_id <=> :cat) "
                           "OR (s.type_cible = 'produits' AND EXISTS (SELECT 1 FROM surcharge_contexte_vente_produit sp "
                           "WHERE sp.surcharge_contexte_vente_id = s.id AND sp.produit_id = :p)))"),
            {{"c", contexteVenteId}, {"cat", param(categorieId)}, {"p", produitId}}};
}

std::optional<Ligne> MoteurPrix::regleApplicable(qint64 produitId, std::optional<qint64> uniteVenteId,
                                                 std::optional<qint64> contexteVenteId, std::optional<qint64> magasinId,
                                                 std::optional<qint64> categorieTarifaireClientId, double quantite) const
{
    // Preloaded rules hold for the quantity they were filtered with and no other. Rules loaded for
    // a quantity of 1 lack those with a minimum of 5, so a request for 5 goes back to the
    // database.
    const bool prechargees = precharge_ && precharge_->produits.contains(produitId) && precharge_->quantite == quantite;
    if (prechargees)
        return choisirRegle(precharge_->regles.value(produitId), uniteVenteId, contexteVenteId, magasinId, categorieTarifaireClientId);
    const auto [sql, p] = requeteRegles(produitId, quantite);
    return choisirRegle(requete(sql, p), uniteVenteId, contexteVenteId, magasinId, categorieTarifaireClientId);
}

// Keeps the candidates that fit the sale, then ranks them. A dimension left NULL in a rule accepts
// any value; a filled one must equal the sale's.
std::optional<Ligne> MoteurPrix::choisirRegle(const Lignes& candidats, std::optional<qint64> uniteVenteId,
                                              std::optional<qint64> contexteVenteId, std::optional<qint64> magasinId,
                                              std::optional<qint64> categorieTarifaireClientId)
{
    static const char16_t* const dimensions[] = {u"unite_vente_id", u"contexte_vente_id", u"magasin_id",
                                                 u"categorie_tarifaire_client_id"};
    // Same order as the column names above, since both arrays share an index. An absent value
    // becomes 0, so a rule that names id 3 for that dimension is rejected.
    const qint64 entrees[] = {uniteVenteId.value_or(0), contexteVenteId.value_or(0), magasinId.value_or(0),
                              categorieTarifaireClientId.value_or(0)};
    struct Candidat {
        Ligne ligne;
        int dimensions;
        qint64 priorite;
        double quantiteMin;
        QString creation;
        qint64 id;
    };
    QList<Candidat> retenus;
    for (const Ligne& r : candidats) {
        int n = 0;
        bool garde = true;
        for (int i = 0; i < 4 && garde; ++i) {
            if (r.estNul(dimensions[i]))
                continue;
            // Counts the dimensions the rule fills in, which measures how specific it is and ranks
            // first below.
            ++n;
            garde = lireEntier(r.texte(dimensions[i])) == entrees[i];
        }
        // A rule without a minimum quantity is ranked at -1, below a rule with an explicit minimum
        // of 0.
        if (garde)
            retenus.append({r, n, lireEntier(r.texte(u"priorite")),
                            r.estNul(u"quantite_min") ? -1.0 : decimal(r, u"quantite_min"), r.texte(u"created_at"),
                            lireEntier(r.texte(u"id"))});
    }
    if (retenus.isEmpty())
        return std::nullopt;
    // The comparison puts the better rule first, so the "minimum" is the winner. Specificity comes
    // before priority: a rule naming unit and shop with priority 0 beats one naming just the unit
    // with priority 10. Then come the higher priority, the higher minimum quantity, the later
    // creation and the higher id, so two rules with different ids never tie.
    const auto meilleur = std::min_element(retenus.begin(), retenus.end(), [](const Candidat& a, const Candidat& b) {
        if (a.dimensions != b.dimensions)
            return a.dimensions > b.dimensions;
        if (a.priorite != b.priorite)
            return a.priorite > b.priorite;
        if (a.quantiteMin != b.quantiteMin)
            return a.quantiteMin > b.quantiteMin;
        if (a.creation != b.creation)
            return a.creation > b.creation;
        return a.id > b.id;
    });
    return meilleur->ligne;
}

std::optional<Ligne> MoteurPrix::surchargeContexte(qint64 produitId, std::optional<qint64> categorieId,
                                                   std::optional<qint64> contexteVenteId) const
{
    // Surcharges are tied to a context, so without one there is nothing to query.
    if (!contexteVenteId)
        return std::nullopt;
    const auto [sql, p] = requeteSurcharges(produitId, categorieId, *contexteVenteId);
    return choisirSurcharge(requete(sql, p));
}

std::optional<Ligne> MoteurPrix::choisirSurcharge(const Lignes& l)
{
    // The outer loop sets the precedence: a surcharge on listed products beats one on the
    // category, which beats one on everything. Within a kind, the first row read wins.
    for (const char* cible : {"produits", "categorie", "tous"})
        for (const Ligne& s : l)
            if (s.texte(u"type_cible") == QLatin1String(cible))
                return s;
    return std::nullopt;
}

ResolutionPrix MoteurPrix::resoudre(qint64 produitId, std::optional<qint64> categorieTarifaireClientId,
                                    std::optional<qint64> contexteVenteId, std::optional<qint64> magasinId,
                                    std::optional<qint64> uniteVenteId, double quantite, const Ligne* produit) const
{
    // A row passed in saves a query; it must carry the catalogue price and the category id, which
    // are read below.
    const Lignes p = produit ? Lignes{*produit}
                             : requete(QStringLiteral("SELECT id, prixdeventettc, categorie_id FROM produits WHERE id = :i"),
                                       {{"i", produitId}});
    if (p.isEmpty())
        throw std::runtime_error(("Produit introuvable : " + QString::number(produitId)).toStdString());
    ResolutionPrix r;
    r.contexteVenteId = contexteVenteId;
    r.categorieTarifaireClientId = categorieTarifaireClientId;
    const std::optional<qint64> categorieId = entierColonne(p.first(), u"categorie_id");
    // On a transaction and nothing read in advance: the three reads in one message.
    std::optional<QList<ResultatRequete>> lus;
    // Preloaded products skip the batch, because their units and rules are already in memory.
    if (lot_ && !(precharge_ && precharge_->produits.contains(produitId))) {
        QList<std::pair<QString, QVariantMap>> lectures{requeteUnite(produitId, uniteVenteId), requeteRegles(produitId, quantite)};
        // The third result exists when there is a context and not otherwise; the code that reads
        // index 2 tests the same condition.
        if (contexteVenteId)
            lectures << requeteSurcharges(produitId, categorieId, *contexteVenteId);
        lus = lot_(lectures);
    }
    const std::optional<Ligne> unite =
        lus ? ((*lus)[0].lignes.isEmpty() ? std::nullopt : std::optional<Ligne>((*lus)[0].lignes.first())) : uniteVente(produitId, uniteVenteId);
    if (unite) {
        // The unit actually found, which may be the default when none was asked for. The rules are
        // matched against this id, so a requested unit that was not found cannot satisfy a rule
        // that names a unit.
        r.uniteVenteId = lireEntier(unite->texte(u"id"));
        r.coefficient = decimal(*unite, u"coefficient_vers_stock");
    }
    const auto regle = lus ? choisirRegle((*lus)[1].lignes, r.uniteVenteId, contexteVenteId, magasinId, categorieTarifaireClientId)
                           : regleApplicable(produitId, r.uniteVenteId, contexteVenteId, magasinId, categorieTarifaireClientId, quantite);
    if (regle) {
        r.reglePrixId = lireEntier(regle->texte(u"id"));
        // A rule's price is final: it is not multiplied by the unit's coefficient, and no context
        // surcharge is added to it.
        r.prix = decimal(*regle, u"prix");
    } else {
        r.prix = decimal(p.first(), u"prixdeventettc");
        const auto surcharge = lus ? (contexteVenteId ? choisirSurcharge((*lus)[2].lignes) : std::nullopt)
                                   : surchargeContexte(produitId, categorieId, contexteVenteId);
        if (surcharge) {
            r.surchargeContexteId = lireEntier(surcharge->texte(u"id"));
            const double valeur = decimal(*surcharge, u"valeur");
            // From a catalogue price of 1500, a "pourcentage" value of 10 gives 1650, and any
            // other type adds the value itself, so 200 gives 1700. A negative value lowers the
            // price.
            r.prix = arrondirCentimes(surcharge->texte(u"type_valeur") == QLatin1String("pourcentage")
                                          ? r.prix * (1 + valeur / 100)
                                          : r.prix + valeur);
        }
    }
    // Computed last, because it covers the final price and the ids of the unit, rule and surcharge
    // that were retained.
    r.hashResolution = calculerHashResolution(produitId, r.uniteVenteId, contexteVenteId, r.reglePrixId,
                                              r.surchargeContexteId, r.prix, magasinId, categorieTarifaireClientId);
    return r;
}

QString MoteurPrix::colonnesParametres(const QString& produit, const QString& contexte)
{
    // Three counts to embed in a larger SELECT; the arguments are SQL expressions, such as a
    // column or a placeholder. Dates, quantities and surcharge targets are not checked, so a
    // positive count says that resolving is worth trying, not that something will apply. Without a
    // context the last count is 0.
    return QStringLiteral("(SELECT COUNT(*) FROM regles_prix WHERE produit_id = %1 AND actif = 1 AND deleted_at IS NULL) AS mp_r, "
                          "(SELECT COUNT(*) FROM unites_vente WHERE produit_id = %1 AND actif = 1) AS mp_u, "
                          "(SELECT COUNT(*) FROM surcharges_contexte_vente WHERE contexte_vente_id <=> %2 AND actif = 1 "
                          "AND %2 IS NOT NULL) AS mp_s")
        .arg(produit, contexte);
}

bool MoteurPrix::parametresLus(const Ligne& l)
{
    // One setting of any kind is enough. The names must match the aliases given in
    // colonnesParametres.
    return lireEntier(l.texte(u"mp_r")) > 0 || lireEntier(l.texte(u"mp_u")) > 0 || lireEntier(l.texte(u"mp_s")) > 0;
}

bool MoteurPrix::compterParametres(qint64 produitId, std::optional<qint64> contexteVenteId) const
{
    // The product placeholder occurs in two of the counts but is bound once. An absent context is
    // bound as NULL.
    const Lignes l = requete(QStringLiteral("SELECT ") + colonnesParametres(QStringLiteral(":p")),
                             {{"p", produitId}, {"mp_c", param(contexteVenteId)}});
    return !l.isEmpty() && parametresLus(l.first());
}

std::optional<ResolutionPrix> MoteurPrix::resoudreSiParametre(qint64 produitId,
                                                              std::optional<qint64> categorieTarifaireClientId,
                                                              std::optional<qint64> contexteVenteId,
                                                              std::optional<qint64> magasinId,
                                                              std::optional<qint64> uniteVenteId, double quantite) const
{
    // One counting query spares products without settings the whole resolution. Getting past it
    // can still end with no result, when none of the settings applies to this sale.
    if (!compterParametres(produitId, contexteVenteId))
        return std::nullopt;
    return resoudreSiApplique(produitId, categorieTarifaireClientId, contexteVenteId, magasinId, uniteVenteId, quantite);
}

std::optional<ResolutionPrix> MoteurPrix::resoudreSiApplique(qint64 produitId, std::optional<qint64> categorieTarifaireClientId,
                                                             std::optional<qint64> contexteVenteId,
                                                             std::optional<qint64> magasinId,
                                                             std::optional<qint64> uniteVenteId, double quantite,
                                                             const Ligne* produit) const
{
    // Skips the count, for callers that already have the answer or the product's row. Finding a
    // default unit is enough to return a result, even if the price is still the catalogue one.
    ResolutionPrix r = resoudre(produitId, categorieTarifaireClientId, contexteVenteId, magasinId, uniteVenteId, quantite, produit);
    // Nothing applied: the line keeps the catalogue price and no hash.
    if (!r.reglePrixId && !r.uniteVenteId && !r.surchargeContexteId)
        return std::nullopt;
    return r;
}
