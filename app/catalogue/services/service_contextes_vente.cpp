/*
 * Manages sales contexts, the surcharges attached to them and the base price a product has in each
 * context. Reads check droitsLectureTarifs and changes check droitTarifs before they touch the
 * database. Each change then runs in one replayable transaction that validates or locks, writes,
 * and records an audit entry on the same connection. Since a replay runs the lambda again,
 * whatever depends on the database is computed inside it. Typed numbers arrive as text and go
 * through the same parser when checked and when stored, so both steps see the same value.
 */
#include "catalogue/services/service_contextes_vente.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>

namespace {

const QString moduleContextes = QStringLiteral("contextes_vente");
const QString contexteIntrouvable = QStringLiteral("Contexte introuvable.");
const QString surchargeIntrouvable = QStringLiteral("Surcharge introuvable.");
const QString droitTarifs = QStringLiteral("products.categories");
// The contexts and prices read, as the catalogue's readers see them.
const QString droitsLectureTarifs = QStringLiteral("products.categories|products.view");

// True only for a stored "1". A NULL column gives an empty optional, which compares unequal to the
// text, so it reads as inactive.
bool drapeauContexte(const Ligne& l, QStringView c)
{
    return l.valeur(c) == QStringLiteral("1");
}

// A typed number: blanks removed, "," read as "."; nothing when it is not a number.
std::optional<double> nombreSaisi(const QString& texte)
{
    // "1 234,50" becomes "1234.50" and gives 1234.5. "1,234.5" becomes "1.234.5", which does not
    // parse, so a comma can't serve as a thousands separator. Empty text does not parse either, so
    // callers that give blank a meaning must test for it first.
    QString t = texte.trimmed();
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Separates three cases: blank returns nothing and lets the caller choose a default, one to nine
// digits with an optional "+" return the number, and other text throws. "+12" gives 12, while "-1"
// and "1.5" are refused. Nine digits at most means the conversion cannot overflow.
std::optional<qint64> ordreSaisiContexte(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression entier(QStringLiteral("^\\+?\\d{1,9}$"));
    if (!entier.match(t).hasMatch())
        throw ErreurMetier(QStringLiteral("L'ordre doit être un entier positif ou nul."));
    return t.toLongLong();
}

// Stores an absent, empty or blank text as NULL, so the column has a single form for "no text".
// Other text is stored trimmed.
QVariant texteNulContexte(const std::optional<QString>& t)
{
    const QString v = t.value_or(QString()).trimmed();
    return v.isEmpty() ? QVariant() : QVariant(v);
}

// Removes repeats and keeps the order of first appearance, so 5, 3, 5 gives 5, 3. The set only
// answers the membership test, because a QSet has no stable order of its own.
QList<qint64> distincts(const QList<qint64>& ids)
{
    QList<qint64> r;
    QSet<qint64> vus;
    for (qint64 i : ids)
        if (!vus.contains(i)) {
            vus.insert(i);
            r << i;
        }
    return r;
}

} // namespace

// Derives a code made of a-z, 0-9 and single underscores. " Happy Hour (été) " is lowercased and
// trimmed, loses its accents to give "happy hour (ete)", then becomes "happy_hour_ete_" and
// finally "happy_hour_ete". A label with no usable character, such as "***", gives "contexte", so
// the result is never empty. Uniqueness is left to creerContexte.
QString genererCodeContexte(const QString& libelle)
{
    static const QString accents = QStringLiteral("àáâãäåçèéêëìíîïñòóôõöùúûüýÿ");
    // Matched to the accents by position: the character at index k replaces the accent at index k.
    // Both strings must keep the same length and order, or letters would be mapped wrongly or read
    // past the end.
    static const QString simples = QStringLiteral("aaaaaaceeeeiiiinooooouuuuyy");
    QString t = libelle.trimmed().toLower();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (const qsizetype k = accents.indexOf(t.at(i)); k >= 0)
            t[i] = simples.at(k);
    // Must run after the accents are replaced, otherwise "été" would be reduced to "t". The "+"
    // turns a whole run of other characters into one underscore.
    static const QRegularExpression autres(QStringLiteral("[^a-z0-9]+"));
    t.replace(autres, QStringLiteral("_"));
    while (t.startsWith(u'_'))
        t.remove(0, 1);
    while (t.endsWith(u'_'))
        t.chop(1);
    return t.isEmpty() ? QStringLiteral("contexte") : t;
}

// The label settles the order of contexts that share the same ordre. Inactive contexts are
// returned too, with their flag.
QList<ContexteVente> ServiceContextesVente::listerContextes()
{
    exigerDroit(droitsLectureTarifs);
    QList<ContexteVente> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM contextes_vente ORDER BY ordre, libelle")))
        r << ContexteVente{lireEntier(l.valeur(u"id")), l.texte(u"code"), l.texte(u"libelle"), l.valeur(u"description"),
                           drapeauContexte(l, u"actif"), lireEntier(l.valeur(u"ordre"))};
    return r;
}

// Builds the list in two queries: the surcharges, newest first, then the product links of the
// whole context, which are distributed in memory. This avoids one link query per surcharge. The
// LEFT JOIN keeps surcharges that have no category.
QList<SurchargeContexte> ServiceContextesVente::listerSurcharges(qint64 contexteId)
{
    exigerDroit(droitsLectureTarifs);
    QList<SurchargeContexte> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT s.*, c.libelleCategorie FROM surcharges_contexte_vente s LEFT JOIN "
                                                       "categories c ON c.id = s.categorie_id WHERE s.contexte_vente_id = :c "
                                                       "ORDER BY s.created_at DESC, s.id DESC"),
                                        {{"c", contexteId}})) {
        SurchargeContexte s;
        s.id = lireEntier(l.valeur(u"id"));
        s.libelle = l.valeur(u"libelle");
        // A NULL target is read as "tous" and, below, a NULL value type as "fixe", so callers
        // receive a usable keyword in both fields.
        s.typeCible = l.valeur(u"type_cible").value_or(QStringLiteral("tous"));
        s.categorieId = entierColonne(l, u"categorie_id");
        s.libelleCategorie = l.valeur(u"libelleCategorie");
        s.typeValeur = l.valeur(u"type_valeur").value_or(QStringLiteral("fixe"));
        s.valeur = lireDecimal(l.valeur(u"valeur"));
        s.actif = drapeauContexte(l, u"actif");
        r << s;
    }
    const Lignes liens = base_.requete(QStringLiteral("SELECT p.surcharge_contexte_vente_id AS s, p.produit_id FROM "
                                                      "surcharge_contexte_vente_produit p JOIN surcharges_contexte_vente s ON "
                                                      "s.id = p.surcharge_contexte_vente_id WHERE s.contexte_vente_id = :c ORDER BY p.id"),
                                       {{"c", contexteId}});
    // Each surcharge collects its own links, in the order of the link ids. One without links keeps
    // an empty list.
    for (SurchargeContexte& s : r)
        for (const Ligne& l : liens)
            if (lireEntier(l.valeur(u"s")) == s.id)
                s.produitIds << lireEntier(l.valeur(u"produit_id"));
    return r;
}

// Leaves out categories whose deleted_at is set, so they are not offered for a new choice.
QList<SousFamille> ServiceContextesVente::listerSousFamilles()
{
    exigerDroit(droitsLectureTarifs);
    QList<SousFamille> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelleCategorie FROM categories WHERE deleted_at IS NULL "
                                                       "ORDER BY libelleCategorie")))
        r << SousFamille{lireEntier(l.valeur(u"id")), l.texte(u"libelleCategorie")};
    return r;
}

// Searches the label and the barcode of products with status 'ac'. The result stops at 40 rows in
// label order, so a broad search may omit matches and a full list does not prove that nothing else
// exists.
QList<ProduitTrouve> ServiceContextesVente::chercherProduits(const QString& recherche)
{
    exigerDroit(droitsLectureTarifs);
    QList<ProduitTrouve> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle, prixdeventettc FROM produits WHERE statut = 'ac' AND "
                                                       "(libelle LIKE :q OR codebarre LIKE :q) ORDER BY libelle LIMIT 40"),
                                        {{"q", motifContient(recherche.trimmed())}}))
        r << ProduitTrouve{lireEntier(l.valeur(u"id")), l.texte(u"libelle"), lireDecimal(l.valeur(u"prixdeventettc"))};
    return r;
}

// Checks the form of the input without reading the database, so it can run before a transaction is
// opened. The label is measured after trimming, as it will be stored, whereas the description is
// measured as received.
void ServiceContextesVente::validerContexte(const QString& libelle, const std::optional<QString>& description, const QString& ordre)
{
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(l, 100, QStringLiteral("Le libellé ne peut pas dépasser 100 caractères."));
    verifierLongueur(description.value_or(QString()), 1000, QStringLiteral("La description ne peut pas dépasser 1000 caractères."));
    // Called only for its exception. The value is parsed again inside the transaction, where a
    // blank can be given its default.
    ordreSaisiContexte(ordre);
}

// Creates an active context whose code is derived from the label. The rights and the input are
// checked first, so a refusal opens no transaction.
void ServiceContextesVente::creerContexte(const QString& libelle, const std::optional<QString>& description, const QString& ordre)
{
    const UtilisateurActuel acteur = exigerDroit(droitTarifs);
    validerContexte(libelle, description, ordre);
    const QString base = genererCodeContexte(libelle);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Starts again from the base on each run, so a replay does not pile up suffixes. If
        // "terrasse" is taken the loop tries "terrasse-2", then "terrasse-3". A generated base has
        // no hyphen, so a suffixed code cannot equal the base of another label.
        QString code = base;
        for (int n = 2; !cx.executer(QStringLiteral("SELECT id FROM contextes_vente WHERE code = :c"), {{"c", code}}).lignes.isEmpty(); ++n)
            code = base + u'-' + QString::number(n);
        qint64 o = 0;
        // A blank order puts the context last: with a highest order of 7 it gets 8. COALESCE turns
        // the NULL of an empty table into 0, so the first context gets 1. A typed 0 is a real
        // value and is kept.
        if (const auto saisi = ordreSaisiContexte(ordre))
            o = *saisi;
        else
            o = lireEntier(cx.executer(QStringLiteral("SELECT COALESCE(MAX(ordre), 0) AS m FROM contextes_vente")).lignes.first().valeur(u"m")) + 1;
        // A code another workstation took meanwhile: the replay finds it and takes the next suffix.
        const qint64 id = doublonEnConflit(QLatin1String("contextes_vente_code_unique"), [&] {
            return cx.executer(QStringLiteral("INSERT INTO contextes_vente (code, libelle, description, actif, ordre, created_at, "
                                              "updated_at) VALUES (:c, :l, :d, 1, :o, NOW(), NOW())"),
                               {{"c", code}, {"l", libelle.trimmed()}, {"d", texteNulContexte(description)}, {"o", o}})
                .dernierIdInsere;
        });
        journaliserAudit(cx, QStringLiteral("creation"), moduleContextes, acteur,
                         {moduleContextes, id, {}, {{"code", code}, {"libelle", libelle.trimmed()}}});
    });
}

// Changes the label, description and order but leaves the code as it was, so renaming a context
// does not alter its identifier.
void ServiceContextesVente::modifierContexte(qint64 id, const QString& libelle, const std::optional<QString>& description,
                                             const QString& ordre)
{
    const UtilisateurActuel acteur = exigerDroit(droitTarifs);
    validerContexte(libelle, description, ordre);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locks the row until the transaction ends, so the values kept for the audit and the
        // default order are still current when the UPDATE runs. An unknown id stops here.
        const Lignes l = cx.executer(QStringLiteral("SELECT libelle, description, ordre FROM contextes_vente WHERE id = :i FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(contexteIntrouvable);
        const Ligne& avant = l.first();
        // A blank order keeps the current one, unlike creation, where it means last place.
        const qint64 o = ordreSaisiContexte(ordre).value_or(lireEntier(avant.valeur(u"ordre")));
        cx.executer(QStringLiteral("UPDATE contextes_vente SET libelle = :l, description = :d, ordre = :o, updated_at = NOW() WHERE id = :i"),
                    {{"l", libelle.trimmed()}, {"d", texteNulContexte(description)}, {"o", o}, {"i", id}});
        // A description that was NULL is recorded as null and not as an empty text, so the two
        // stay distinct in the history.
        journaliserAudit(cx, QStringLiteral("modification"), moduleContextes, acteur,
                         {moduleContextes, id,
                          {{"libelle", avant.texte(u"libelle")},
                           {"description", avant.valeur(u"description") ? QVariant(avant.texte(u"description")) : QVariant()},
                           {"ordre", lireEntier(avant.valeur(u"ordre"))}},
                          {{"libelle", libelle.trimmed()}}});
    });
}

// Flips the flag and returns the new state. The row is locked before it is read, so two
// simultaneous toggles follow one another and each starts from the other's result.
bool ServiceContextesVente::basculerContexte(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(droitTarifs);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT actif FROM contextes_vente WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(contexteIntrouvable);
        const bool actif = !drapeauContexte(l.first(), u"actif");
        cx.executer(QStringLiteral("UPDATE contextes_vente SET actif = :a, updated_at = NOW() WHERE id = :i"), {{"a", actif}, {"i", id}});
        journaliserAudit(cx, QStringLiteral("statut_bascule"), moduleContextes, acteur, {moduleContextes, id, {}, {{"actif", actif}}});
        return actif;
    });
}

// Deletes the row for good, and only when no price rule or sale names it. The usage check, the
// deletions and the audit share one transaction, so a refusal leaves the surcharges and their
// links in place.
void ServiceContextesVente::supprimerContexte(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(droitTarifs);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its surcharges, with their product links, go with it; sales in the bin keep it too.
        const Ligne l = supprimerReference(
            cx, QStringLiteral("contextes_vente"), id, contexteIntrouvable,
            [&](const Ligne&, const Dependances& d) {
                // Adds up the references from price rules, sales, sale lines and the temporary
                // tables. A single one is enough to refuse, and the message then directs the user
                // to deactivation.
                const qint64 usages = d.tous(QStringLiteral("regles_prix.contexte_vente_id")) + d.tous(QStringLiteral("ventes.contexte_vente_id"))
                    + d.n(QStringLiteral("ventedetails.contexte_vente_id")) + d.n(QStringLiteral("ventedetailtemps.contexte_vente_id"))
                    + d.n(QStringLiteral("caisse_resto_temps.contexte_vente_id"));
                if (usages >= 1)
                    throw ErreurMetier(
                        QStringLiteral("Ce contexte est déjà utilisé (règle de prix ou vente) : désactivez-le au lieu de le supprimer."));
                // The links point to the surcharges and not to the context, so they are removed
                // here through a join while the surcharges still exist to identify them.
                cx.executer(QStringLiteral("DELETE p FROM surcharge_contexte_vente_produit p JOIN surcharges_contexte_vente s ON "
                                           "s.id = p.surcharge_contexte_vente_id WHERE s.contexte_vente_id = :i"),
                            {{"i", id}});
            },
            Suppression::Definitive, {QStringLiteral("surcharges_contexte_vente.contexte_vente_id")});
        // The row returned by the deletion supplies the code and label for the audit, since they
        // can no longer be read from the table.
        journaliserAudit(cx, QStringLiteral("suppression"), moduleContextes, acteur,
                         {moduleContextes, id, {{"code", l.texte(u"code")}, {"libelle", l.texte(u"libelle")}}, {}});
    });
}

// Throws on the first broken rule and returns nothing on success. It must run on the connection of
// the transaction that writes the surcharge, so that the check on the context and the write belong
// together. Which of categorieId and produitIds is required depends on the target, and the one
// that does not apply is ignored.
void ServiceContextesVente::validerSurcharge(ConnexionTransaction& cx, qint64 contexteId, const QString& cible,
                                             std::optional<qint64> categorieId, const QList<qint64>& produitIds,
                                             const QString& typeValeur, const QString& valeur, const std::optional<QString>& libelle)
{
    // Behind the context's guard, which its deletion writes too: a surcharge never outlives its context.
    exigerReference(cx, QStringLiteral("contextes_vente"), contexteId, QStringLiteral("Le contexte de vente est introuvable."));
    verifierLongueur(libelle.value_or(QString()), 255, QStringLiteral("Le libellé ne peut pas dépasser 255 caractères."));
    if (cible != QStringLiteral("tous") && cible != QStringLiteral("categorie") && cible != QStringLiteral("produits"))
        throw ErreurMetier(QStringLiteral("La cible est invalide."));
    if (cible == QStringLiteral("categorie")) {
        if (!categorieId)
            throw ErreurMetier(QStringLiteral("Sélectionnez la sous-famille concernée."));
        if (cx.executer(QStringLiteral("SELECT id FROM categories WHERE id = :i"), {{"i", *categorieId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("La sous-famille est introuvable."));
    }
    if (cible == QStringLiteral("produits") && produitIds.isEmpty())
        throw ErreurMetier(QStringLiteral("Sélectionnez au moins un produit."));
    if (typeValeur != QStringLiteral("fixe") && typeValeur != QStringLiteral("pourcentage"))
        throw ErreurMetier(QStringLiteral("Le type de valeur est invalide."));
    // Accepts 0 to 1e12 inclusive. Testing for an empty result first matters, because the
    // comparisons after it dereference the optional.
    const std::optional<double> v = nombreSaisi(valeur);
    if (!v || *v < 0 || *v > 1e12)
        throw ErreurMetier(QStringLiteral("La valeur doit être un nombre positif ou nul."));
    // Percentages have a tighter bound: 1001 is refused as "pourcentage" but accepted as "fixe",
    // while 1000 passes in both.
    if (typeValeur == QStringLiteral("pourcentage") && *v > 1000)
        throw ErreurMetier(QStringLiteral("Un pourcentage ne peut pas dépasser 1000."));
}

namespace {

// Replaces the whole set of links instead of comparing old and new. Deleting before the target
// test means a surcharge moved from "produits" to another target keeps no old links. Repeated ids
// are written once.
void ecrireLiens(ConnexionTransaction& cx, qint64 surchargeId, const QString& cible, const QList<qint64>& produitIds)
{
    cx.executer(QStringLiteral("DELETE FROM surcharge_contexte_vente_produit WHERE surcharge_contexte_vente_id = :s"), {{"s", surchargeId}});
    if (cible != QStringLiteral("produits"))
        return;
    for (qint64 p : distincts(produitIds))
        cx.executer(QStringLiteral("INSERT INTO surcharge_contexte_vente_produit (surcharge_contexte_vente_id, produit_id) VALUES (:s, :p)"),
                    {{"s", surchargeId}, {"p", p}});
}

} // namespace

// Inserts an active surcharge, then its links, which need the new id. Both are in one transaction,
// so a failure on a link also cancels the surcharge.
void ServiceContextesVente::creerSurcharge(qint64 contexteId, const std::optional<QString>& libelle, const QString& cible,
                                           std::optional<qint64> categorieId, const QList<qint64>& produitIds,
                                           const QString& typeValeur, const QString& valeur)
{
    const UtilisateurActuel acteur = exigerDroit(droitTarifs);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Must come before the INSERT: besides the checks, it guarantees that nombreSaisi returns
        // a value, which the INSERT dereferences without testing.
        validerSurcharge(cx, contexteId, cible, categorieId, produitIds, typeValeur, valeur, libelle);
        // The category is written only for the target "categorie" and is NULL otherwise, so an id
        // left over from an earlier choice is not stored.
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO surcharges_contexte_vente (contexte_vente_id, libelle, type_cible, "
                                                     "categorie_id, type_valeur, valeur, actif, created_at, updated_at) VALUES (:c, :l, "
                                                     ":t, :cat, :tv, :v, 1, NOW(), NOW())"),
                                      {{"c", contexteId},
                                       {"l", texteNulContexte(libelle)},
                                       {"t", cible},
                                       {"cat", cible == QStringLiteral("categorie") ? parametre(categorieId) : QVariant()},
                                       {"tv", typeValeur},
                                       {"v", *nombreSaisi(valeur)}})
                              .dernierIdInsere;
        ecrireLiens(cx, id, cible, produitIds);
        // The audit keeps the value as typed, for example "12,5", while the column receives the
        // number 12.5.
        journaliserAudit(cx, QStringLiteral("surcharge_creation"), moduleContextes, acteur,
                         {QStringLiteral("surcharges_contexte_vente"), id, {},
                          {{"contexte_vente_id", contexteId}, {"type_cible", cible}, {"type_valeur", typeValeur}, {"valeur", valeur}}});
    });
}

// Rewrites all the editable fields and the links, so the caller must pass the complete new state
// and not only what changed. The active flag is left alone, as basculerSurcharge handles it.
void ServiceContextesVente::modifierSurcharge(qint64 surchargeId, const std::optional<QString>& libelle, const QString& cible,
                                              std::optional<qint64> categorieId, const QList<qint64>& produitIds,
                                              const QString& typeValeur, const QString& valeur)
{
    const UtilisateurActuel acteur = exigerDroit(droitTarifs);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Behind its guard, which its deletion writes too: its links never outlive it.
        const Ligne s = exigerReference(cx, QStringLiteral("surcharges_contexte_vente"), surchargeId, surchargeIntrouvable);
        // The context comes from the stored row and not from the caller, so an edit cannot move a
        // surcharge to another context.
        validerSurcharge(cx, lireEntier(s.valeur(u"contexte_vente_id")), cible, categorieId, produitIds, typeValeur, valeur, libelle);
        cx.executer(QStringLiteral("UPDATE surcharges_contexte_vente SET libelle = :l, type_cible = :t, categorie_id = :cat, "
                                   "type_valeur = :tv, valeur = :v, updated_at = NOW() WHERE id = :i"),
                    {{"l", texteNulContexte(libelle)},
                     {"t", cible},
                     {"cat", cible == QStringLiteral("categorie") ? parametre(categorieId) : QVariant()},
                     {"tv", typeValeur},
                     {"v", *nombreSaisi(valeur)},
                     {"i", surchargeId}});
        ecrireLiens(cx, surchargeId, cible, produitIds);
        journaliserAudit(cx, QStringLiteral("surcharge_modification"), moduleContextes, acteur,
                         {QStringLiteral("surcharges_contexte_vente"), surchargeId, {},
                          {{"type_cible", cible}, {"type_valeur", typeValeur}, {"valeur", valeur}}});
    });
}

// Works like basculerContexte, with the row locked before the flag is read, but does not return
// the new state. The caller has to list the surcharges again to see it.
void ServiceContextesVente::basculerSurcharge(qint64 surchargeId)
{
    const UtilisateurActuel acteur = exigerDroit(droitTarifs);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT actif FROM surcharges_contexte_vente WHERE id = :i FOR UPDATE"),
                                     {{"i", surchargeId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(surchargeIntrouvable);
        const bool actif = !drapeauContexte(l.first(), u"actif");
        cx.executer(QStringLiteral("UPDATE surcharges_contexte_vente SET actif = :a, updated_at = NOW() WHERE id = :i"),
                    {{"a", actif}, {"i", surchargeId}});
        journaliserAudit(cx, QStringLiteral("surcharge_statut_bascule"), moduleContextes, acteur,
                         {QStringLiteral("surcharges_contexte_vente"), surchargeId, {}, {{"actif", actif}}});
    });
}

// Deletes for good and adds no usage condition of its own, as the empty callback shows.
void ServiceContextesVente::supprimerSurcharge(qint64 surchargeId)
{
    const UtilisateurActuel acteur = exigerDroit(droitTarifs);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its product links go with it.
        const Ligne a = supprimerReference(cx, QStringLiteral("surcharges_contexte_vente"), surchargeId, surchargeIntrouvable,
                                           [](const Ligne&, const Dependances&) {}, Suppression::Definitive,
                                           {QStringLiteral("surcharge_contexte_vente_produit.surcharge_contexte_vente_id")});
        // Records the deleted row's own values as the "before" side, with the context id to tell
        // where it belonged.
        journaliserAudit(cx, QStringLiteral("surcharge_suppression"), moduleContextes, acteur,
                         {QStringLiteral("surcharges_contexte_vente"), surchargeId,
                          {{"contexte_vente_id", a.texte(u"contexte_vente_id")}, {"type_cible", a.texte(u"type_cible")},
                           {"type_valeur", a.texte(u"type_valeur")}, {"valeur", a.texte(u"valeur")}},
                          {}});
    });
}

QMap<qint64, double> ServiceContextesVente::prixParContexte(qint64 produitId)
{
    exigerDroit(droitsLectureTarifs);
    QMap<qint64, double> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT contexte_vente_id, prix FROM regles_prix WHERE produit_id = :p AND "
                                                       "deleted_at IS NULL AND contexte_vente_id IS NOT NULL AND unite_vente_id IS NULL AND magasin_id IS NULL "
                                                       "AND categorie_tarifaire_client_id IS NULL ORDER BY id DESC"),
                                        {{"p", produitId}}))
        r.insert(lireEntier(l.valeur(u"contexte_vente_id")), lireDecimal(l.valeur(u"prix")));
    return r;
}

// Applies a map from context id to typed price. With 3 set to "12,50", 4 set to "" and 5 absent,
// context 3 gets 12.5, context 4 loses its rule and context 5 is untouched. A missing key and a
// blank text therefore mean different things.
void ServiceContextesVente::enregistrerPrixContextes(qint64 produitId, const QMap<qint64, QString>& prix)
{
    const UtilisateurActuel acteur = exigerDroit(droitTarifs);
    // Checks all the prices before the transaction opens, so one bad entry refuses the whole save.
    // Blank texts are skipped because they ask for a removal.
    for (const QString& t : prix) {
        if (t.trimmed().isEmpty())
            continue;
        const std::optional<double> v = nombreSaisi(t);
        if (!v || *v < 0 || *v > 1e12)
            throw ErreurMetier(QStringLiteral("Le prix doit être un nombre positif ou nul."));
    }
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Proves that the product exists and makes concurrent saves for it wait in turn.
        if (cx.executer(QStringLiteral("SELECT id FROM produits WHERE id = :p FOR UPDATE"), {{"p", produitId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Produit introuvable."));
        // One base rule per product and context: the product's lock does not reach a cluster's other nodes, where two
        // first saves conflict on this guard and the replayed one updates the other's rule.
        ecrireGarde(cx, QStringLiteral("regles_prix"), produitId);
        // Goes through the active contexts and not the map, so a price sent for an inactive or
        // unknown context writes no rule.
        for (const Ligne& c : cx.executer(QStringLiteral("SELECT id FROM contextes_vente WHERE actif = 1")).lignes) {
            const qint64 contexte = lireEntier(c.valeur(u"id"));
            // A context the screen did not show (activated meanwhile) keeps its rule as it is.
            if (!prix.contains(contexte))
                continue;
            const QString texte = prix.value(contexte).trimmed();
            // These conditions must stay the same as those in prixParContexte. If they differed, a
            // save could change a rule other than the one displayed, such as one specific to a
            // store.
            const Lignes regle = cx.executer(QStringLiteral("SELECT id FROM regles_prix WHERE produit_id = :p AND contexte_vente_id = :c AND "
                                                            "deleted_at IS NULL AND unite_vente_id IS NULL AND magasin_id IS NULL AND "
                                                            "categorie_tarifaire_client_id IS NULL ORDER BY id LIMIT 1"),
                                             {{"p", produitId}, {"c", contexte}})
                                     .lignes;
            if (texte.isEmpty()) {
                // Kept in the bin: the sale lines it priced still name it.
                if (!regle.isEmpty())
                    supprimerReference(cx, QStringLiteral("regles_prix"), lireEntier(regle.first().valeur(u"id")),
                                       QStringLiteral("Règle de prix introuvable."), [](const Ligne&, const Dependances&) {}, Suppression::Douce);
            } else if (!regle.isEmpty()) {
                // Also sets the rule active again, so saving a price on a disabled rule brings it
                // back into use.
                cx.executer(QStringLiteral("UPDATE regles_prix SET prix = :v, actif = 1, updated_at = NOW() WHERE id = :i"),
                            {{"v", *nombreSaisi(texte)}, {"i", regle.first().texte(u"id")}});
            } else {
                // The unit, store and customer category are not listed, so they take their column
                // defaults. They have to be NULL for the next read or save to find this rule
                // again.
                cx.executer(QStringLiteral("INSERT INTO regles_prix (produit_id, contexte_vente_id, prix, quantite_min, priorite, actif, "
                                           "created_at, updated_at) VALUES (:p, :c, :v, 0, 0, 1, NOW(), NOW())"),
                            {{"p", produitId}, {"c", contexte}, {"v", *nombreSaisi(texte)}});
            }
        }
        // The audit entry holds the texts as typed, under keys such as "contexte_3", and is
        // attached to the product rather than to the separate rules.
        QVariantMap apres;
        for (auto it = prix.begin(); it != prix.end(); ++it)
            apres.insert(QStringLiteral("contexte_") + QString::number(it.key()), it.value());
        journaliserAudit(cx, QStringLiteral("prix_contexte_enregistres"), QStringLiteral("moteur_prix"), acteur,
                         {QStringLiteral("produits"), produitId, {}, apres});
    });
}
