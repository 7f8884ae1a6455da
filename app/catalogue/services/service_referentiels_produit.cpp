/*
 * Maintains the lists that products and cancellations refer to: families, measure types, units and
 * cancellation reasons. Each public method first demands a right; the editing ones then check
 * their input, write, and return a message for the user, while a refusal leaves as ErreurMetier.
 * Products and compositions hold measure types and units by label and not by id, so a rename has
 * to rewrite those rows in the same transaction, and a deletion has to search for the label. The
 * default flags are linked too: a unit can be the default only under the default measure type.
 */
#include "catalogue/services/service_referentiels_produit.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QRegularExpression>
#include <limits>

namespace {

// Shared so that a missing row gives the same message whichever helper notices it.
const QString familleIntrouvable = QStringLiteral("Famille introuvable.");
const QString typeIntrouvable = QStringLiteral("Type de mesure introuvable.");
const QString uniteIntrouvable = QStringLiteral("Unité de mesure introuvable.");
const QString motifIntrouvable = QStringLiteral("Motif introuvable.");
const QString typeExiste = QStringLiteral("Ce type de mesure existe déjà.");
const QString uniteExiste = QStringLiteral("Cette unité existe déjà pour ce type de mesure.");
// At most one default unit per measure type.
const QLatin1String cleUniteDefaut("unites_mesure_defaut_unique");

// Only the exact text "1" counts as set: "0", an absent value or another number all read as false.
bool drapeauReferentiel(const Ligne& l, QStringView c)
{
    return l.valeur(c) == QStringLiteral("1");
}

// An absent order passes, and each caller decides what it then means. A given one must lie between
// 0 and 2147483647.
void verifierOrdreReferentiel(std::optional<qint64> ordre)
{
    if (ordre && *ordre < 0)
        throw ErreurMetier(QStringLiteral("L'ordre ne peut pas être négatif."));
    if (ordre && *ordre > std::numeric_limits<int>::max())
        throw ErreurMetier(QStringLiteral("L'ordre est trop élevé."));
}

// Expects text that is already trimmed, since a label made of blanks would pass the empty test.
// Emptiness is tested before length so that each case gets its own message.
void verifierTexte(const QString& texte, const QString& vide, qsizetype max, const QString& tropLong)
{
    if (texte.isEmpty())
        throw ErreurMetier(vide);
    verifierLongueur(texte, max, tropLong);
}

// The reference points into the list it was given. Callers pass a temporary list, so they must
// copy the row, or finish using it, within the same statement.
const Ligne& premiereLigne(const Lignes& l, const QString& introuvable)
{
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    return l.first();
}

} // namespace

QList<Famille> ServiceReferentielsProduit::listerFamilles()
{
    exigerDroit(QStringLiteral("products.familles"));
    QList<Famille> r;
    // The count is a subquery and not a join, so a family without categories is still listed, with
    // 0. Sorting by id after the label keeps families of the same name in a steady order.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT f.id, f.libelle, f.created_at, (SELECT COUNT(*) FROM categories c WHERE c.famille_id = f.id) AS n "
             "FROM familles f ORDER BY f.libelle, f.id"))) {
        const QString cree = l.texte(u"created_at");
        // Keeps the date part of the timestamp: "2024-03-05 10:20:30" becomes "2024-03-05". A text
        // shorter than ten characters, or an absent date, gives an empty string and not a
        // fragment.
        r << Famille{lireEntier(l.valeur(u"id")), l.texte(u"libelle"), lireEntier(l.valeur(u"n")),
                     cree.size() >= 10 ? cree.left(10) : QString()};
    }
    return r;
}

QString ServiceReferentielsProduit::ajouterFamille(const QString& libelle)
{
    exigerDroit(QStringLiteral("products.famille_edit"));
    const QString l = libelle.trimmed();
    // The test follows the trimming, so a label of blanks is refused like an empty one.
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    base_.executer(QStringLiteral("INSERT INTO familles (libelle, created_at, updated_at) VALUES (:l, NOW(), NOW())"), {{"l", l}});
    return QStringLiteral("Famille ajoutée avec succès.");
}

QString ServiceReferentielsProduit::modifierFamille(qint64 id, const QString& libelle)
{
    exigerDroit(QStringLiteral("products.famille_edit"));
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    // The body may be run again from the start, so it should change nothing outside the
    // transaction.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Without this check, an update on a family that no longer exists would touch no row and
        // still report success.
        exigerReference(cx, QStringLiteral("familles"), id, familleIntrouvable);
        cx.executer(QStringLiteral("UPDATE familles SET libelle = :l, updated_at = NOW() WHERE id = :i"), {{"l", l}, {"i", id}});
    });
    return QStringLiteral("Famille mise à jour avec succès.");
}

QString ServiceReferentielsProduit::supprimerFamille(qint64 id)
{
    exigerDroit(QStringLiteral("products.famille_delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lambda receives the row and the counts of what refers to it. Throwing from it is how
        // a deletion is refused; here a single attached category is enough.
        supprimerReference(cx, QStringLiteral("familles"), id, familleIntrouvable, [](const Ligne&, const Dependances& d) {
            if (d.tous(QStringLiteral("categories.famille_id")) > 0)
                throw ErreurMetier(QStringLiteral("Impossible de supprimer cette famille : des catégories y sont rattachées."));
        });
    });
    return QStringLiteral("Famille supprimée avec succès.");
}

QList<TypeMesure> ServiceReferentielsProduit::listerTypesMesure()
{
    exigerDroit(QStringLiteral("products.unites_mesure"));
    QList<TypeMesure> r;
    // Each type comes with the number of its units, active or not; a type without units is kept
    // with 0.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT t.*, (SELECT COUNT(*) FROM unites_mesure u WHERE u.type_mesure_id = t.id) AS n FROM types_mesure t "
             "ORDER BY t.ordre, t.libelle")))
        r << TypeMesure{lireEntier(l.valeur(u"id")), l.texte(u"libelle"), drapeauReferentiel(l, u"actif"), drapeauReferentiel(l, u"est_defaut"),
                        lireEntier(l.valeur(u"ordre")), lireEntier(l.valeur(u"n"))};
    return r;
}

QString ServiceReferentielsProduit::ajouterTypeMesure(const QString& libelle, std::optional<qint64> ordre)
{
    exigerDroit(QStringLiteral("products.unites_mesure_edit"));
    const QString l = libelle.trimmed();
    verifierTexte(l, QStringLiteral("Le libellé du type de mesure est obligatoire."), 50,
                  QStringLiteral("Le libellé est trop long (50 caractères maximum)."));
    verifierOrdreReferentiel(ordre);
    // Answers the ordinary duplicate before writing. It cannot see a label that another session
    // adds just afterwards, which is why the insert below is wrapped as well.
    if (!base_.requete(QStringLiteral("SELECT id FROM types_mesure WHERE libelle = :l"), {{"l", l}}).isEmpty())
        throw ErreurMetier(typeExiste);
    // Carries the same message to the insert itself, for a duplicate that only the database
    // detects.
    refuserDoublon(typeExiste, [&] {
        // COALESCE replaces only an absent order, so a given 0 stays 0. With orders 1, 2 and 5
        // stored the new type gets 6, and in an empty table it gets 0 + 1 = 1. The inner derived
        // table x is needed because MySQL refuses a subquery that reads directly from the table
        // being written.
        base_.executer(QStringLiteral("INSERT INTO types_mesure (libelle, actif, ordre, created_at, updated_at) VALUES (:l, 1, "
                                      "COALESCE(:o, (SELECT m FROM (SELECT COALESCE(MAX(ordre), 0) + 1 AS m FROM types_mesure) x)), "
                                      "NOW(), NOW())"),
                       {{"l", l}, {"o", parametre(ordre)}});
    });
    return QStringLiteral("Type de mesure ajouté.");
}

QString ServiceReferentielsProduit::modifierTypeMesure(qint64 id, const QString& libelle, std::optional<qint64> ordre)
{
    exigerDroit(QStringLiteral("products.unites_mesure_edit"));
    const QString l = libelle.trimmed();
    verifierTexte(l, QStringLiteral("Le libellé du type de mesure est obligatoire."), 50,
                  QStringLiteral("Le libellé est trop long (50 caractères maximum)."));
    verifierOrdreReferentiel(ordre);
    // The duplicate handling sits outside the transaction, so it sees the error only once the
    // transaction has given up.
    refuserDoublon(typeExiste, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Locks the row until the end of the transaction, so the old label and order read here
            // are still the current ones when they are used below.
            const Ligne t = premiereLigne(cx.executer(QStringLiteral("SELECT libelle, ordre FROM types_mesure WHERE id = :i FOR UPDATE"),
                                                 {{"i", id}})
                                         .lignes,
                                     typeIntrouvable);
            // The type's own row is left out, otherwise changing only the order would be refused
            // as a duplicate of itself.
            if (!cx.executer(QStringLiteral("SELECT id FROM types_mesure WHERE libelle = :l AND id <> :i"), {{"l", l}, {"i", id}})
                     .lignes.isEmpty())
                throw ErreurMetier(typeExiste);
            // Without a new order the stored one is written back: a type at 4 stays at 4.
            cx.executer(QStringLiteral("UPDATE types_mesure SET libelle = :l, ordre = :o, updated_at = NOW() WHERE id = :i"),
                        {{"l", l}, {"o", ordre.value_or(lireEntier(t.valeur(u"ordre")))}, {"i", id}});
            // Taken from the row read before the update, so it is still the previous label.
            const QString ancien = t.texte(u"libelle");
            // Products store the label itself. Renaming "Poids" to "Masse" without this step would
            // leave them naming a type that no longer exists. Sharing the transaction means both
            // changes happen or neither does.
            if (ancien != l)
                cx.executer(QStringLiteral("UPDATE produits SET famille_unite = :n WHERE famille_unite = :a"), {{"n", l}, {"a", ancien}});
        });
    });
    return QStringLiteral("Type de mesure modifié.");
}

QString ServiceReferentielsProduit::supprimerTypeMesure(qint64 id)
{
    exigerDroit(QStringLiteral("products.unites_mesure_delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(cx, QStringLiteral("types_mesure"), id, typeIntrouvable, [&](const Ligne& t, const Dependances& d) {
            const QString l = t.texte(u"libelle");
            // Products name their type by its label.
            if (!cx.executer(QStringLiteral("SELECT id FROM produits WHERE famille_unite = :l LIMIT 1"), {{"l", l}}).lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Le type « ") + l
                                   + QStringLiteral(" » est utilisé par des produits : désactivez-le plutôt que de le supprimer."));
            // Units point to their type by id, so the dependency count covers them, unlike the
            // products searched by label above.
            if (d.n(QStringLiteral("unites_mesure.type_mesure_id")) > 0)
                throw ErreurMetier(QStringLiteral("Le type « ") + l + QStringLiteral(" » contient encore des unités : supprimez-les d'abord."));
        });
    });
    return QStringLiteral("Type de mesure supprimé.");
}

QString ServiceReferentielsProduit::basculerActifType(qint64 id)
{
    exigerDroit(QStringLiteral("products.unites_mesure_edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock makes two simultaneous toggles take turns: the second reads the state left by
        // the first and reverses it, instead of both writing the same value.
        const Ligne t = premiereLigne(cx.executer(QStringLiteral("SELECT libelle, actif FROM types_mesure WHERE id = :i FOR UPDATE"),
                                             {{"i", id}})
                                     .lignes,
                                 typeIntrouvable);
        // Holds the new state, used both for the update and for the wording of the message.
        const bool actif = !drapeauReferentiel(t, u"actif");
        cx.executer(QStringLiteral("UPDATE types_mesure SET actif = :a, updated_at = NOW() WHERE id = :i"), {{"a", actif}, {"i", id}});
        return QStringLiteral("Le type « ") + t.texte(u"libelle") + (actif ? QStringLiteral(" » est activé.") : QStringLiteral(" » est désactivé."));
    });
}

QString ServiceReferentielsProduit::basculerDefautType(qint64 id)
{
    exigerDroit(QStringLiteral("products.unites_mesure_edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne t = premiereLigne(cx.executer(QStringLiteral("SELECT libelle, actif, est_defaut FROM types_mesure WHERE id = :i FOR UPDATE"),
                                             {{"i", id}})
                                     .lignes,
                                 typeIntrouvable);
        // The test comes before the direction of the switch is known, so it applies to setting and
        // to removing the default.
        if (!drapeauReferentiel(t, u"actif"))
            throw ErreurMetier(QStringLiteral("Un type inactif ne peut pas être défini par défaut."));
        const bool defaut = !drapeauReferentiel(t, u"est_defaut");
        // Clears whichever type holds the default, this one included. Removing the default
        // therefore needs nothing more, and setting it must come after, or the unique key would
        // meet two defaults.
        cx.executer(QStringLiteral("UPDATE types_mesure SET est_defaut = 0 WHERE est_defaut = 1"));
        // The clearing skips a default another workstation set and has not committed yet: the key waits for it, and the replay clears it.
        if (defaut)
            doublonEnConflit(QLatin1String("types_mesure_defaut_unique"), [&] {
                cx.executer(QStringLiteral("UPDATE types_mesure SET est_defaut = 1, updated_at = NOW() WHERE id = :i"), {{"i", id}});
            });
        return QStringLiteral("Le type « ") + t.texte(u"libelle")
            + (defaut ? QStringLiteral(" » est défini par défaut.") : QStringLiteral(" » n'est plus par défaut."));
    });
}

QList<UniteMesure> ServiceReferentielsProduit::listerUnitesMesure()
{
    exigerDroit(QStringLiteral("products.unites_mesure"));
    QList<UniteMesure> r;
    // The left join keeps a unit whose type cannot be found. Rows are sorted by the unit's own
    // order across all types, so they do not arrive grouped by type.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT u.*, t.libelle AS type_libelle FROM unites_mesure u "
                                                       "LEFT JOIN types_mesure t ON t.id = u.type_mesure_id ORDER BY u.ordre, u.libelle")))
        r << UniteMesure{lireEntier(l.valeur(u"id")), lireEntier(l.valeur(u"type_mesure_id")), l.texte(u"type_libelle"),
                         l.texte(u"libelle"), drapeauReferentiel(l, u"actif"), drapeauReferentiel(l, u"est_defaut"), lireEntier(l.valeur(u"ordre"))};
    return r;
}

namespace {

// Checks the presence of the type first and throws without it; the callers rely on this when they
// dereference typeId afterwards.
void verifierUnite(const QString& l, std::optional<qint64> ordre, std::optional<qint64> typeId)
{
    if (!typeId)
        throw ErreurMetier(QStringLiteral("Le type de mesure est obligatoire."));
    verifierTexte(l, QStringLiteral("Le libellé de l'unité est obligatoire."), 20,
                  QStringLiteral("Le libellé est trop long (20 caractères maximum)."));
    verifierOrdreReferentiel(ordre);
}

} // namespace

QString ServiceReferentielsProduit::ajouterUniteMesure(const QString& libelle, std::optional<qint64> ordre,
                                                       std::optional<qint64> typeId)
{
    exigerDroit(QStringLiteral("products.unites_mesure_edit"));
    const QString l = libelle.trimmed();
    verifierUnite(l, ordre, typeId);
    refuserDoublon(uniteExiste, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Confirms the type on the same connection as the insert, so an unknown id gives a
            // clear message.
            exigerReference(cx, QStringLiteral("types_mesure"), *typeId, typeIntrouvable);
            // A label is unique only within its measure type: the same text may exist once under
            // each of two types.
            if (!cx.executer(QStringLiteral("SELECT id FROM unites_mesure WHERE type_mesure_id = :t AND libelle = :l"),
                             {{"t", *typeId}, {"l", l}})
                     .lignes.isEmpty())
                throw ErreurMetier(uniteExiste);
            // The automatic order is counted within the type: a type with units at 1 and 2 gives 3
            // to the next one, and the first unit of a type gets 1 whatever the other types hold.
            cx.executer(QStringLiteral("INSERT INTO unites_mesure (type_mesure_id, libelle, actif, ordre, created_at, updated_at) "
                                       "VALUES (:t, :l, 1, COALESCE(:o, (SELECT m FROM (SELECT COALESCE(MAX(ordre), 0) + 1 AS m "
                                       "FROM unites_mesure WHERE type_mesure_id = :t) x)), NOW(), NOW())"),
                        {{"t", *typeId}, {"l", l}, {"o", parametre(ordre)}});
        });
    });
    return QStringLiteral("Unité de mesure ajoutée.");
}

QString ServiceReferentielsProduit::modifierUniteMesure(qint64 id, const QString& libelle, std::optional<qint64> ordre,
                                                        std::optional<qint64> typeId)
{
    exigerDroit(QStringLiteral("products.unites_mesure_edit"));
    const QString l = libelle.trimmed();
    verifierUnite(l, ordre, typeId);
    refuserDoublon(uniteExiste, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Reads the label of the unit's present type along with the unit. Once the update
            // below has moved the unit, this is the only trace of the type under which products
            // know it.
            const Ligne u = premiereLigne(cx.executer(QStringLiteral("SELECT u.libelle, u.ordre, t.libelle AS type_libelle FROM unites_mesure u "
                                                                "LEFT JOIN types_mesure t ON t.id = u.type_mesure_id WHERE u.id = :i FOR UPDATE"),
                                                 {{"i", id}})
                                         .lignes,
                                     uniteIntrouvable);
            exigerReference(cx, QStringLiteral("types_mesure"), *typeId, typeIntrouvable);
            // Searches the type the unit is going to, which may differ from the one it leaves, and
            // skips the unit itself.
            if (!cx.executer(QStringLiteral("SELECT id FROM unites_mesure WHERE type_mesure_id = :t AND libelle = :l AND id <> :i"),
                             {{"t", *typeId}, {"l", l}, {"i", id}})
                     .lignes.isEmpty())
                throw ErreurMetier(uniteExiste);
            // This update can break two different rules, a repeated label or a second default in
            // the type, and each needs its own message.
            try {
                cx.executer(QStringLiteral("UPDATE unites_mesure SET type_mesure_id = :t, libelle = :l, ordre = :o, updated_at = NOW() WHERE id = :i"),
                            {{"t", *typeId}, {"l", l}, {"o", ordre.value_or(lireEntier(u.valeur(u"ordre")))}, {"i", id}});
            } catch (const ErreurBaseDonnees& e) {
                // A default unit moved to a type that has its own.
                if (indexEnDouble(e) == cleUniteDefaut)
                    throw ErreurMetier(QStringLiteral("Ce type de mesure a déjà une unité par défaut."));
                // Other errors go on unchanged, so the outer wrappers can still recognise a
                // repeated label or a transaction to replay.
                throw;
            }
            const QString ancien = u.texte(u"libelle");
            // Leaves the lambda and not the method: the unit's row is already updated, and the
            // success message still follows.
            if (ancien == l)
                return;
            // Only the products of the unit's own measure type: another type may have a unit of the same label.
            cx.executer(QStringLiteral("UPDATE produits SET unite = :n WHERE unite = :a AND famille_unite <=> :t"),
                        {{"n", l}, {"a", ancien}, {"t", u.valeur(u"type_libelle") ? QVariant(u.texte(u"type_libelle")) : QVariant()}});
            // The compositions table may not exist. The value 0 then stands for the rows changed,
            // and the rename carries on; the count itself is not used.
            siTableAbsente<qint64>(0, [&] {
                // The measure type is taken from the child product, so the same filter applies
                // here as for the products above.
                return cx.executer(QStringLiteral("UPDATE compositions c JOIN produits p ON p.id = c.enfant_id SET c.unite_mesure = :n "
                                                  "WHERE c.unite_mesure = :a AND p.famille_unite <=> :t"),
                                   {{"n", l}, {"a", ancien}, {"t", u.valeur(u"type_libelle") ? QVariant(u.texte(u"type_libelle")) : QVariant()}})
                    .lignesAffectees;
            });
        });
    });
    return QStringLiteral("Unité de mesure modifiée.");
}

QString ServiceReferentielsProduit::supprimerUniteMesure(qint64 id)
{
    exigerDroit(QStringLiteral("products.unites_mesure_delete"));
    // The label is needed before the deletion because usage is searched by text; an unknown id
    // stops here.
    const QString l =
        premiereLigne(base_.requete(QStringLiteral("SELECT libelle FROM unites_mesure WHERE id = :i"), {{"i", id}}), uniteIntrouvable).texte(u"libelle");
    // One matching row is enough to refuse, hence the LIMIT 1. The search goes by label alone,
    // whatever the product's measure type. Compositions are queried only if no product matched,
    // and an absent table counts as no use.
    const bool utilisee = !base_.requete(QStringLiteral("SELECT id FROM produits WHERE unite = :l LIMIT 1"), {{"l", l}}).isEmpty()
        || !lignesSiTableExiste(base_, QStringLiteral("SELECT 1 FROM compositions WHERE unite_mesure = :l LIMIT 1"), {{"l", l}}).isEmpty();
    if (utilisee)
        throw ErreurMetier(QStringLiteral("L'unité « ") + l + QStringLiteral(" » est utilisée : désactivez-la plutôt que de la supprimer."));
    // No row deleted means the unit disappeared after it was read, so this is reported as not
    // found and not as a success.
    if (base_.executer(QStringLiteral("DELETE FROM unites_mesure WHERE id = :i"), {{"i", id}}) == 0)
        throw ErreurMetier(uniteIntrouvable);
    return QStringLiteral("Unité de mesure supprimée.");
}

QString ServiceReferentielsProduit::basculerActifUnite(qint64 id)
{
    exigerDroit(QStringLiteral("products.unites_mesure_edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Same locked read and reversal as for a measure type, applied to a single unit.
        const Ligne u = premiereLigne(cx.executer(QStringLiteral("SELECT libelle, actif FROM unites_mesure WHERE id = :i FOR UPDATE"),
                                             {{"i", id}})
                                     .lignes,
                                 uniteIntrouvable);
        const bool actif = !drapeauReferentiel(u, u"actif");
        cx.executer(QStringLiteral("UPDATE unites_mesure SET actif = :a, updated_at = NOW() WHERE id = :i"), {{"a", actif}, {"i", id}});
        return QStringLiteral("L'unité « ") + u.texte(u"libelle")
            + (actif ? QStringLiteral(" » est activée.") : QStringLiteral(" » est désactivée."));
    });
}

QString ServiceReferentielsProduit::basculerDefautUnite(qint64 id)
{
    exigerDroit(QStringLiteral("products.unites_mesure_edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The type id is read with the flags because both the test and the clearing below depend
        // on it.
        const Ligne u = premiereLigne(cx.executer(QStringLiteral("SELECT libelle, actif, est_defaut, type_mesure_id FROM unites_mesure "
                                                            "WHERE id = :i FOR UPDATE"),
                                             {{"i", id}})
                                     .lignes,
                                 uniteIntrouvable);
        if (!drapeauReferentiel(u, u"actif"))
            throw ErreurMetier(QStringLiteral("Une unité inactive ne peut pas être définie par défaut."));
        const Lignes t = cx.executer(QStringLiteral("SELECT id FROM types_mesure WHERE est_defaut = 1 ORDER BY id LIMIT 1")).lignes;
        // Refuses when there is no default type, or when the unit belongs to another one: with
        // type 3 as default, a unit of type 5 is turned down. Both ids are compared as the text
        // the database returned.
        if (t.isEmpty() || t.first().texte(u"id") != u.texte(u"type_mesure_id"))
            throw ErreurMetier(QStringLiteral("Une unité ne peut être par défaut que si son type de mesure est lui-même le type par défaut."));
        const bool defaut = !drapeauReferentiel(u, u"est_defaut");
        // Limited to the unit's own type, since the default is kept per type and units of other
        // types must keep their flag.
        cx.executer(QStringLiteral("UPDATE unites_mesure SET est_defaut = 0 WHERE type_mesure_id = :t AND est_defaut = 1"),
                    {{"t", u.texte(u"type_mesure_id")}});
        // To remove the default, the clearing above has already done the work. To set it, the
        // unique key can still meet a default that another session has not yet committed, so the
        // update goes through the same conflict handling as for types.
        if (defaut)
            doublonEnConflit(cleUniteDefaut, [&] {
                cx.executer(QStringLiteral("UPDATE unites_mesure SET est_defaut = 1, updated_at = NOW() WHERE id = :i"), {{"i", id}});
            });
        return QStringLiteral("L'unité « ") + u.texte(u"libelle")
            + (defaut ? QStringLiteral(" » est définie par défaut.") : QStringLiteral(" » n'est plus par défaut."));
    });
}

QList<MotifAnnulation> ServiceReferentielsProduit::listerMotifsAnnulation()
{
    exigerDroit(QStringLiteral("resto.motifs_annulation.manage"));
    QList<MotifAnnulation> r;
    // A reason can be stored without an order, and MySQL sorts such NULL values before the
    // numbered ones.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM motifs_annulation ORDER BY ordre, libelle")))
        r << MotifAnnulation{lireEntier(l.valeur(u"id")), l.texte(u"code"), l.texte(u"libelle"), drapeauReferentiel(l, u"actif"),
                             entierColonne(l, u"ordre")};
    return r;
}

namespace {

// Shared by adding and modifying, so both accept the same labels and orders; the code is checked
// only when a reason is added.
void verifierLibelleMotif(const QString& l, std::optional<qint64> ordre)
{
    verifierTexte(l, QStringLiteral("Le libellé est obligatoire."), 150, QStringLiteral("Le libellé est trop long (150 caractères maximum)."));
    verifierOrdreReferentiel(ordre);
}

} // namespace

QString ServiceReferentielsProduit::ajouterMotifAnnulation(const QString& code, const QString& libelle, std::optional<qint64> ordre)
{
    exigerDroit(QStringLiteral("resto.motifs_annulation.manage"));
    const QString c = code.trimmed();
    verifierTexte(c, QStringLiteral("Le code est obligatoire."), 50, QStringLiteral("Le code est trop long (50 caractères maximum)."));
    // Compiled once and kept between calls. The anchors make the whole code match:
    // "rupture_stock-2" passes, while a space or an accented letter is refused.
    static const QRegularExpression motif(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!motif.match(c).hasMatch())
        throw ErreurMetier(QStringLiteral("Le code ne peut contenir que des lettres, chiffres, tirets et soulignés."));
    const QString l = libelle.trimmed();
    verifierLibelleMotif(l, ordre);
    const QString existe = QStringLiteral("Ce code existe déjà.");
    // Uniqueness is on the code alone; two reasons may carry the same label. As for measure types,
    // this early answer is backed by the wrapped insert.
    if (!base_.requete(QStringLiteral("SELECT id FROM motifs_annulation WHERE code = :c"), {{"c", c}}).isEmpty())
        throw ErreurMetier(existe);
    refuserDoublon(existe, [&] {
        // The order is bound as given. Unlike types and units, a reason without one gets no
        // automatic next number and is stored without an order.
        base_.executer(QStringLiteral("INSERT INTO motifs_annulation (code, libelle, actif, ordre, created_at, updated_at) "
                                      "VALUES (:c, :l, 1, :o, NOW(), NOW())"),
                       {{"c", c}, {"l", l}, {"o", parametre(ordre)}});
    });
    return QStringLiteral("Motif ajouté.");
}

// Takes no code, so the code of a reason stays what it was when the reason was added.
QString ServiceReferentielsProduit::modifierMotifAnnulation(qint64 id, bool actif, const QString& libelle, std::optional<qint64> ordre)
{
    exigerDroit(QStringLiteral("resto.motifs_annulation.manage"));
    const QString l = libelle.trimmed();
    verifierLibelleMotif(l, ordre);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Deleted meanwhile: no silent success.
        exigerReference(cx, QStringLiteral("motifs_annulation"), id, motifIntrouvable);
        // All three values are overwritten. An absent order erases the stored one here, whereas
        // for types and units it keeps it, so the caller must pass the current order back to
        // preserve it.
        cx.executer(QStringLiteral("UPDATE motifs_annulation SET libelle = :l, ordre = :o, actif = :a, updated_at = NOW() WHERE id = :i"),
                    {{"l", l}, {"o", parametre(ordre)}, {"a", actif}, {"i", id}});
    });
    return QStringLiteral("Motif mis à jour.");
}

QString ServiceReferentielsProduit::supprimerMotifAnnulation(qint64 id)
{
    exigerDroit(QStringLiteral("resto.motifs_annulation.manage"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(cx, QStringLiteral("motifs_annulation"), id, motifIntrouvable, [](const Ligne&, const Dependances& d) {
            // The three counts are added up, so one use in any of these tables blocks the
            // deletion.
            if (d.n(QStringLiteral("commande_client_tables.motif_annulation_id")) + d.n(QStringLiteral("caisse_resto_temps.motif_annulation_id"))
                    + d.n(QStringLiteral("avoirs_resto.motif_annulation_id"))
                > 0)
                throw ErreurMetier(
                    QStringLiteral("Ce motif est déjà utilisé par une annulation et ne peut pas être supprimé. Désactivez-le à la place."));
        });
    });
    return QStringLiteral("Motif supprimé.");
}

QList<ChoixTypeMesure> ServiceReferentielsProduit::chargerChoixUnites(const std::optional<QString>& typeCourant,
                                                                      const std::optional<QString>& uniteCourante)
{
    // The product form's choices: it opens to create a product or to edit one.
    exigerDroit(QStringLiteral("products.create|products.edit"));
    QList<ChoixTypeMesure> r;
    // The current type is offered even when inactive, so that editing an older product does not
    // lose the value it already has.
    for (const Ligne& t : base_.requete(QStringLiteral("SELECT id, libelle, est_defaut FROM types_mesure WHERE actif = 1 OR libelle = :t "
                                                       "ORDER BY ordre, libelle"),
                                        {{"t", typeCourant.value_or(QString())}})) {
        ChoixTypeMesure c;
        c.type = t.texte(u"libelle");
        c.estDefaut = drapeauReferentiel(t, u"est_defaut");
        // Runs one query per type kept above. The current unit gets the same exception as the
        // current type, in whichever listed type has a unit of that label.
        for (const Ligne& u : base_.requete(QStringLiteral("SELECT libelle, est_defaut FROM unites_mesure WHERE type_mesure_id = :i "
                                                           "AND (actif = 1 OR libelle = :u) ORDER BY ordre, libelle"),
                                            {{"i", t.texte(u"id")}, {"u", uniteCourante.value_or(QString())}})) {
            c.unites << u.texte(u"libelle");
            // Only an offered unit can become the default choice. When none is flagged,
            // uniteDefaut keeps its initial value.
            if (drapeauReferentiel(u, u"est_defaut"))
                c.uniteDefaut = u.texte(u"libelle");
        }
        // Added even when the unit list is empty, so a type without active units can still be
        // chosen.
        r << c;
    }
    return r;
}
