/*
 * Keeps the property register: properties, their rooms and rates, plus the countries and cities
 * they refer to. The entry points check the caller's right before anything else. Writes then check
 * the input without a transaction, and open one to verify the referenced rows, lock the row being
 * changed and save it. Refusals are thrown as ErreurMetier, which leaves the transaction's
 * callback before its remaining statements run; on success the writes hand back a message for the
 * user, except the creation of a property, which returns the new id. Deletions of properties and
 * rooms go through supprimerReference, with a callback that can refuse.
 */
#include "realestate/services/service_biens_immo.h"

#include "core/donnees/references.h"
#include "core/valeurs/dates_iso.h"
#include "core/ecrans/formulaire.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "realestate/services/statuts_immo.h"

namespace {

// What a property names, read behind each record's guard in the write's transaction.
void verifierReferencesBien(ConnexionTransaction& cx, const SaisieBien& s)
{
    verifierReferenceExiste(cx, QStringLiteral("im_types_bien"), s.typeBienId, QStringLiteral("Type de bien"));
    verifierReferenceExiste(cx, QStringLiteral("im_categories_bien"), s.categorieId, QStringLiteral("Catégorie"));
    verifierReferenceExiste(cx, QStringLiteral("im_villes"), s.villeId, QStringLiteral("Ville"));
    verifierReferenceExiste(cx, QStringLiteral("rh_pays"), s.paysId, QStringLiteral("Pays"));
    verifierReferenceExiste(cx, QStringLiteral("clients"), s.proprietaireId, QStringLiteral("Propriétaire"));
}

// Keeps "not given" apart from zero: an empty optional gives an invalid QVariant, bound as SQL
// NULL, while 0.0 is bound as 0.
QVariant decimal(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// Shared by the INSERT of creerBien and the UPDATE of modifierBien: the keys are the placeholder
// names of both statements, so a new column has to be added here and in both texts. The UPDATE
// also needs "i", which modifierBien inserts itself.
QVariantMap parametresBien(const SaisieBien& s)
{
    // Code and name are trimmed here just as controlerBien trims them for its emptiness and
    // duplicate tests, so the value stored is the value that was tested.
    return {{"code", s.code.trimmed()},
            {"nom", s.nom.trimmed()},
            {"type", parametre(s.typeBienId)},
            {"cat", parametre(s.categorieId)},
            {"adresse", texteNettoyeOuNul(s.adresse)},
            {"ville", parametre(s.villeId)},
            {"pays", parametre(s.paysId)},
            {"pieces", parametre(s.nombrePieces)},
            {"surface", decimal(s.surfaceM2)},
            {"etage", texteNettoyeOuNul(s.etage)},
            {"descr", texteNettoyeOuNul(s.description)},
            {"statut", s.statut},
            {"prop", parametre(s.proprietaireId)}};
}

// Shared by the early lookup in controlerBien and by refuserDoublon around the write, so the user
// reads the same sentence whichever of the two finds the duplicate.
const QString codeEnDouble = QStringLiteral("Ce code de bien existe déjà.");
const QString paysEnDouble = QStringLiteral("Ce code de pays existe déjà.");

} // namespace

// A blank search and an absent status each drop their filter; with neither, the whole table is
// listed, without a limit. Vehicles appear too, since they have a row in im_biens.
Lignes ServiceBiensImmo::listerBiens(const QString& recherche, const std::optional<QString>& statut)
{
    exigerDroit(droitLecture);
    // Conditions and bound values grow side by side: a condition added here needs its
    // placeholder's value in `p`. The SQL text is built from fixed pieces only, and user input
    // travels as bound values.
    QStringList conditions;
    QVariantMap p;
    const QString q = recherche.trimmed();
    if (!q.isEmpty()) {
        // The parentheses matter once a status is added: AND binds tighter than OR, so without
        // them a match on the name would be listed whatever its status.
        conditions << QStringLiteral("(b.nom LIKE :q OR b.code LIKE :q)");
        p.insert("q", motifContient(q));
    }
    if (statut) {
        conditions << QStringLiteral("b.statut = :s");
        p.insert("s", *statut);
    }
    // LEFT JOINs keep a property whose type, category or city is not set. Rooms are counted per
    // property in the subquery before the join, so a property with three rooms stays one row with
    // `nbch` 3; one without rooms has no row in `n`, and COALESCE gives 0.
    QString sql = QStringLiteral(
        "SELECT b.*, t.libelle AS tlib, c.libelle AS clib, v.libelle AS vlib, COALESCE(n.nb, 0) AS nbch FROM im_biens b "
        "LEFT JOIN im_types_bien t ON t.id = b.type_bien_id LEFT JOIN im_categories_bien c ON c.id = b.categorie_id "
        "LEFT JOIN im_villes v ON v.id = b.ville_id "
        "LEFT JOIN (SELECT bien_id, COUNT(*) AS nb FROM im_chambres GROUP BY bien_id) n ON n.bien_id = b.id");
    // With both filters the text becomes " WHERE (b.nom LIKE :q OR b.code LIKE :q) AND b.statut =
    // :s"; with one, join adds no AND.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY b.nom");
    return base_.requete(sql, p);
}

// Reads the property first, so an unknown id is refused before the rooms and rates are queried. A
// property without rooms or rates gets empty lists, not an error.
DetailBien ServiceBiensImmo::chargerDetailBien(qint64 id)
{
    exigerDroit(droitLecture);
    const QVariantMap p{{"i", id}};
    const Lignes b = base_.requete(QStringLiteral("SELECT * FROM im_biens WHERE id = :i"), p);
    if (b.isEmpty())
        throw ErreurMetier(QStringLiteral("Bien introuvable."));
    // The room id settles the order between rooms of the same number. The rates are those that
    // name the property itself; a rate that names only one of its rooms has no match on bien_id
    // and is not among them.
    return {b.first(),
            base_.requete(QStringLiteral("SELECT c.*, k.libelle AS clib FROM im_chambres c LEFT JOIN im_categories_bien k ON "
                                         "k.id = c.categorie_id WHERE c.bien_id = :i ORDER BY c.numero, c.id"),
                          p),
            base_.requete(QStringLiteral("SELECT * FROM im_tarifs WHERE bien_id = :i ORDER BY id DESC"), p)};
}

// Throws at the first rule broken and returns nothing otherwise. `id` is the property being
// edited, or empty for a new one. It checks no right and no reference besides requiring a type:
// callers check the right before it, and verifierReferencesBien looks the rows up later, inside
// the transaction.
void ServiceBiensImmo::controlerBien(const SaisieBien& s, std::optional<qint64> id)
{
    if (s.code.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le code est requis."));
    verifierLongueur(s.code, 100, QStringLiteral("Le code est trop long (100 caractères maximum)."));
    if (s.nom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom est requis."));
    verifierLongueur(s.nom, 255, QStringLiteral("Le nom est trop long (255 caractères maximum)."));
    if (!s.typeBienId)
        throw ErreurMetier(QStringLiteral("Le type de bien est requis."));
    // The status is bound exactly as received, so this test is what keeps values outside
    // statutsBien() out of the column.
    if (!contientValeur(statutsBien(), s.statut))
        throw ErreurMetier(QStringLiteral("Le statut est invalide."));
    verifierLongueur(s.etage, 20, QStringLiteral("L'étage est trop long (20 caractères maximum)."));
    if (s.surfaceM2)
        verifierNombre(*s.surfaceM2, QStringLiteral("La surface"), QStringLiteral("im_biens.surface_m2"));
    if (s.nombrePieces)
        verifierNombre(double(*s.nombrePieces), QStringLiteral("Le nombre de pièces"), QStringLiteral("im_biens.nombre_pieces"));
    // Zero is accepted, and so is a missing value: 0 rooms passes, -1 is refused.
    if ((s.nombrePieces && *s.nombrePieces < 0) || (s.surfaceM2 && *s.surfaceM2 < 0))
        throw ErreurMetier(QStringLiteral("Le nombre de pièces et la surface ne peuvent pas être négatifs."));
    QString sql = QStringLiteral("SELECT 1 FROM im_biens WHERE code = :c");
    QVariantMap p{{"c", s.code.trimmed()}};
    // Leaves the edited property out of the search. Otherwise saving property 7 without touching
    // its code would find row 7 itself and be refused as a duplicate.
    if (id) {
        sql += QStringLiteral(" AND id <> :i");
        p.insert("i", *id);
    }
    // This lookup runs before the write's transaction, so another session can still insert the
    // same code in between; refuserDoublon around the write covers that interval.
    if (!base_.requete(sql, p).isEmpty())
        throw ErreurMetier(codeEnDouble);
}

qint64 ServiceBiensImmo::creerBien(const SaisieBien& s)
{
    exigerDroit(droitGerer);
    controlerBien(s, std::nullopt);
    // Replayed after a cluster's conflict: the other node's code then shows as the duplicate it is.
    return refuserDoublon(codeEnDouble, [&] {
        // The body can run more than once, so it should hold database work only: a side effect
        // placed here would be repeated. The new id comes out through both lambdas as their return
        // value.
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            verifierReferencesBien(cx, s);
            return cx
                .executer(QStringLiteral("INSERT INTO im_biens (code, nom, type_bien_id, categorie_id, adresse, ville_id, "
                                         "pays_id, nombre_pieces, surface_m2, etage, description, statut, proprietaire_id, "
                                         "actif, created_at, updated_at) VALUES (:code, :nom, :type, :cat, :adresse, :ville, "
                                         ":pays, :pieces, :surface, :etage, :descr, :statut, :prop, 1, NOW(), NOW())"),
                          parametresBien(s))
                .dernierIdInsere;
        });
    });
}

// Rewrites all the editable columns, so an optional field left empty in `s` clears what was
// stored. `actif` and the creation date are not touched.
QString ServiceBiensImmo::modifierBien(qint64 id, const SaisieBien& s)
{
    exigerDroit(droitGerer);
    controlerBien(s, id);
    refuserDoublon(codeEnDouble, [&] {
        base_.transaction([&](ConnexionTransaction& cx) {
            // The lock holds the row until the transaction ends. The test is needed because an
            // UPDATE on an id that is gone changes no row and raises no error, and the user would
            // be told it succeeded.
            if (cx.executer(QStringLiteral("SELECT id FROM im_biens WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Bien introuvable."));
            verifierReferencesBien(cx, s);
            QVariantMap p = parametresBien(s);
            p.insert("i", id);
            cx.executer(QStringLiteral("UPDATE im_biens SET code = :code, nom = :nom, type_bien_id = :type, categorie_id = :cat, "
                                       "adresse = :adresse, ville_id = :ville, pays_id = :pays, nombre_pieces = :pieces, "
                                       "surface_m2 = :surface, etage = :etage, description = :descr, statut = :statut, "
                                       "proprietaire_id = :prop, updated_at = NOW() WHERE id = :i"),
                        p);
        });
    });
    return QStringLiteral("Bien mis à jour.");
}

// Leaves the deletion to supprimerReference; the callback receives the row and the counts of what
// refers to it, and stops everything by throwing. The list at the end names the columns whose rows
// go with the property, so a table added there loses its rows without a refusal.
QString ServiceBiensImmo::supprimerBien(qint64 id)
{
    exigerDroit(droitSupprimer);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its rooms, rates and visits go with it; the rooms' own rates go with the property's.
        supprimerReference(
            cx, QStringLiteral("im_biens"), id, QStringLiteral("Bien introuvable."),
            [&](const Ligne& b, const Dependances& d) {
                // One total for the three links, since they share a message: 1 reservation, 0
                // rentals and 2 sales make 3, and the deletion is refused.
                if (d.n(QStringLiteral("im_reservations.bien_id")) + d.n(QStringLiteral("im_locations.bien_id"))
                        + d.n(QStringLiteral("im_ventes_biens.bien_id"))
                    > 0)
                    throw ErreurMetier(QStringLiteral("Ce bien a des réservations, locations ou ventes et ne peut pas être supprimé."));
                // A vehicle's property row goes with the vehicle, never alone.
                if (d.n(QStringLiteral("im_vehicules.bien_id")) > 0)
                    throw ErreurMetier(QStringLiteral("Ce bien est un véhicule : supprimez-le depuis le parc automobile."));
                // Comes after the two tests above so that their more precise messages win; this
                // one can only give the name and a number.
                if (d.restants() > 0)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer « %1 » : %2 autre(s) enregistrement(s) y sont liés.")
                                           .arg(b.texte(u"nom"))
                                           .arg(d.restants()));
            },
            Suppression::Definitive,
            {QStringLiteral("im_tarifs.bien_id"), QStringLiteral("im_chambres.bien_id"), QStringLiteral("im_visites.bien_id")});
    });
    return QStringLiteral("Bien supprimé.");
}

// Looks at the values alone and reads nothing from the database; enregistrerChambre verifies the
// property and the category afterwards, in its transaction.
void ServiceBiensImmo::controlerChambre(const SaisieChambre& s)
{
    if (s.numero.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le numéro de chambre est requis."));
    if (longueur(s.numero) > 50 || longueur(s.etage) > 20)
        throw ErreurMetier(QStringLiteral("Un des champs saisis est trop long."));
    if (s.capacite < 1)
        throw ErreurMetier(QStringLiteral("La capacité doit être au moins 1."));
    // The default price is optional: absent it is stored as NULL, and 0 is a valid price.
    if (s.prixDefaut)
        verifierNombre(*s.prixDefaut, QStringLiteral("Le prix par défaut"), QStringLiteral("im_chambres.prix_defaut"));
    if (s.prixDefaut && *s.prixDefaut < 0)
        throw ErreurMetier(QStringLiteral("Le prix par défaut ne peut pas être négatif."));
    if (!contientValeur(statutsChambre(), s.statut))
        throw ErreurMetier(QStringLiteral("Le statut de la chambre est invalide."));
}

// Creates the room when `id` is empty and updates that room otherwise, with the same checks for
// both. As bien_id is among the updated columns, an edit can move a room to another property.
QString ServiceBiensImmo::enregistrerChambre(const SaisieChambre& s, std::optional<qint64> id)
{
    exigerDroit(droitGerer);
    controlerChambre(s);
    // Serves both statements; only the update adds "i" to it, once the creation branch has
    // returned.
    QVariantMap p{{"bien", s.bienId},
                  {"cat", parametre(s.categorieId)},
                  {"numero", s.numero.trimmed()},
                  {"etage", texteNettoyeOuNul(s.etage)},
                  {"cap", s.capacite},
                  {"prix", decimal(s.prixDefaut)},
                  {"statut", s.statut}};
    // Both branches return a QString because the lambda's return type is deduced, and its result
    // becomes the method's own message.
    return base_.transaction([&](ConnexionTransaction& cx) {
        verifierReferenceExiste(cx, QStringLiteral("im_biens"), s.bienId, QStringLiteral("Bien"));
        verifierReferenceExiste(cx, QStringLiteral("im_categories_bien"), s.categorieId, QStringLiteral("Catégorie"));
        if (!id) {
            cx.executer(QStringLiteral("INSERT INTO im_chambres (bien_id, categorie_id, numero, etage, capacite, prix_defaut, "
                                       "statut, actif, created_at, updated_at) VALUES (:bien, :cat, :numero, :etage, :cap, "
                                       ":prix, :statut, 1, NOW(), NOW())"),
                        p);
            return QStringLiteral("Chambre créée.");
        }
        p.insert("i", *id);
        // Locks the room and proves it exists; without this, updating a deleted room would change
        // nothing and still report success.
        if (cx.executer(QStringLiteral("SELECT id FROM im_chambres WHERE id = :i FOR UPDATE"), p).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Chambre introuvable."));
        cx.executer(QStringLiteral("UPDATE im_chambres SET bien_id = :bien, categorie_id = :cat, numero = :numero, etage = :etage, "
                                   "capacite = :cap, prix_defaut = :prix, statut = :statut, updated_at = NOW() WHERE id = :i"),
                    p);
        return QStringLiteral("Chambre mise à jour.");
    });
}

// Reservations and maintenances block the deletion, each with its own message, while rates that
// name the room are deleted along with it.
QString ServiceBiensImmo::supprimerChambre(qint64 id)
{
    exigerDroit(droitSupprimer);
    base_.transaction([&](ConnexionTransaction& cx) {
        // Its own rates go with it; its reservations and maintenances keep it.
        supprimerReference(cx, QStringLiteral("im_chambres"), id, QStringLiteral("Chambre introuvable."),
                           [](const Ligne&, const Dependances& n) {
                               if (n.tous(QStringLiteral("im_reservations.chambre_id")) > 0)
                                   throw ErreurMetier(QStringLiteral("Cette chambre a des réservations et ne peut pas être supprimée."));
                               if (n.tous(QStringLiteral("im_maintenances.chambre_id")) > 0)
                                   throw ErreurMetier(QStringLiteral("Cette chambre a des maintenances et ne peut pas être supprimée."));
                           },
                           Suppression::Definitive, {QStringLiteral("im_tarifs.chambre_id")});
    });
    return QStringLiteral("Chambre supprimée.");
}

// Allows a single transition, from 'nettoyage' to 'libre'; a room in another status is refused and
// left as it is.
QString ServiceBiensImmo::terminerNettoyage(qint64 id)
{
    exigerDroit(droitGerer);
    base_.transaction([&](ConnexionTransaction& cx) {
        const QVariantMap p{{"i", id}};
        // The status is read under a lock so that it still holds when the UPDATE runs. Of two
        // simultaneous calls, the second waits, then reads 'libre' and is refused.
        const Lignes l = cx.executer(QStringLiteral("SELECT statut FROM im_chambres WHERE id = :i FOR UPDATE"), p).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Chambre introuvable."));
        if (l.first()[u"statut"] != QLatin1String("nettoyage"))
            throw ErreurMetier(QStringLiteral("Cette chambre n'est pas en cours de nettoyage."));
        cx.executer(QStringLiteral("UPDATE im_chambres SET statut = 'libre', updated_at = NOW() WHERE id = :i"), p);
    });
    return QStringLiteral("Chambre remise disponible.");
}

QString ServiceBiensImmo::ajouterPays(const QString& code, const QString& nom)
{
    exigerDroit(droitGerer);
    // Measured after trimming, as it is stored: " FR " passes and is saved as "FR". Only the
    // length is tested, and the case is kept as typed.
    if (longueur(code.trimmed()) != 2)
        throw ErreurMetier(QStringLiteral("Le code du pays doit contenir 2 caractères."));
    if (nom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom est requis."));
    verifierLongueur(nom, 120, QStringLiteral("Le nom est trop long (120 caractères maximum)."));
    refuserDoublon(paysEnDouble, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            const QVariantMap p{{"c", code.trimmed()}, {"n", nom.trimmed()}};
            // Unlike the property code, this duplicate is looked up inside the transaction, so a
            // replay looks again and sees a country added meanwhile.
            if (!cx.executer(QStringLiteral("SELECT 1 FROM rh_pays WHERE code = :c"), p).lignes.isEmpty())
                throw ErreurMetier(paysEnDouble);
            cx.executer(QStringLiteral("INSERT INTO rh_pays (code, nom, actif, created_at, updated_at) VALUES (:c, :n, 1, NOW(), NOW())"),
                        p);
        });
    });
    return QStringLiteral("Pays ajouté.");
}

QString ServiceBiensImmo::ajouterVille(const QString& code, const QString& libelle, std::optional<qint64> paysId)
{
    exigerDroit(droitGerer);
    if (code.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le code est requis."));
    verifierLongueur(code, 20, QStringLiteral("Le code est trop long (20 caractères maximum)."));
    if (libelle.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est requis."));
    verifierLongueur(libelle, 120, QStringLiteral("Le libellé est trop long (120 caractères maximum)."));
    base_.transaction([&](ConnexionTransaction& cx) {
        // Checked in the same transaction as the INSERT, so the city is not written if the country
        // is refused.
        verifierReferenceExiste(cx, QStringLiteral("rh_pays"), paysId, QStringLiteral("Pays"));
        cx.executer(QStringLiteral("INSERT INTO im_villes (pays_id, code, libelle, actif, created_at, updated_at) VALUES (:p, :c, "
                                   ":l, 1, NOW(), NOW())"),
                    {{"p", parametre(paysId)}, {"c", code.trimmed()}, {"l", libelle.trimmed()}});
    });
    return QStringLiteral("Ville ajoutée.");
}

// The 500 newest rates. `bnom` is the property the rate names; `cnom` joins the room's number to
// the name of the room's own property, reached through `cb`. CONCAT gives NULL if one part is
// NULL, so a rate without a room has no `cnom`.
Lignes ServiceBiensImmo::listerTarifs()
{
    exigerDroit(droitLecture);
    return base_.requete(QStringLiteral(
        "SELECT t.*, b.nom AS bnom, CONCAT(cb.nom, ' — ', c.numero) AS cnom, k.libelle AS klib FROM im_tarifs t "
        "LEFT JOIN im_biens b ON b.id = t.bien_id LEFT JOIN im_chambres c ON c.id = t.chambre_id "
        "LEFT JOIN im_biens cb ON cb.id = c.bien_id LEFT JOIN im_categories_bien k ON k.id = t.categorie_id "
        "ORDER BY t.id DESC LIMIT 500"));
}

// Creates or updates depending on `id`, like enregistrerChambre. All the value checks come before
// the transaction, so bad input takes no lock.
QString ServiceBiensImmo::enregistrerTarif(const SaisieTarif& s, std::optional<qint64> id)
{
    exigerDroit(droitGerer);
    if (!contientValeur(typesTarif(), s.typeTarif))
        throw ErreurMetier(QStringLiteral("Le type de tarif est invalide."));
    verifierNombre(s.montant, QStringLiteral("Le montant"), QStringLiteral("im_tarifs.montant"));
    if (s.montant < 0)
        throw ErreurMetier(QStringLiteral("Le montant ne peut pas être négatif."));
    // Missing units count as 1 and a missing priority as 0, and those defaults are what gets
    // stored. Both ends of the range are allowed: 1 and 365 pass, 0 and 366 do not.
    const qint64 unites = s.unitesIncluses.value_or(1);
    if (unites < 1 || unites > 365)
        throw ErreurMetier(QStringLiteral("Les unités incluses doivent être comprises entre 1 et 365."));
    const qint64 priorite = s.priorite.value_or(0);
    if (priorite < 0)
        throw ErreurMetier(QStringLiteral("La priorité ne peut pas être négative."));
    if (longueur(s.libelle.value_or(QString())) > 255 || longueur(s.categorieClient.value_or(QString())) > 100)
        throw ErreurMetier(QStringLiteral("Un des champs saisis est trop long."));
    // Either date may be missing; it is then stored as NULL and skips the checks below.
    const auto debut = texteOuNull(s.dateDebut);
    const auto fin = texteOuNull(s.dateFin);
    for (const auto& d : {debut, fin})
        if (d && !estDateIsoValide(*d))
            throw ErreurMetier(QStringLiteral("Date invalide (AAAA-MM-JJ)."));
    // Comparing the texts compares the days, because AAAA-MM-JJ has a fixed width and starts with
    // the year: "2025-01-31" sorts before "2025-02-01". This relies on the format check just
    // above. Equal dates pass, giving a rate of one day.
    if (debut && fin && *fin < *debut)
        throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure ou égale à la date de début."));
    QVariantMap p{{"bien", parametre(s.bienId)},
                  {"ch", parametre(s.chambreId)},
                  {"cat", parametre(s.categorieId)},
                  {"type", s.typeTarif},
                  {"lib", texteNettoyeOuNul(s.libelle)},
                  {"montant", s.montant},
                  {"unites", unites},
                  {"cc", texteNettoyeOuNul(s.categorieClient)},
                  {"prio", priorite},
                  {"deb", parametre(debut)},
                  {"fin", parametre(fin)},
                  {"actif", s.actif}};
    return base_.transaction([&](ConnexionTransaction& cx) {
        verifierReferenceExiste(cx, QStringLiteral("im_biens"), s.bienId, QStringLiteral("Bien"));
        verifierReferenceExiste(cx, QStringLiteral("im_chambres"), s.chambreId, QStringLiteral("Chambre"));
        verifierReferenceExiste(cx, QStringLiteral("im_categories_bien"), s.categorieId, QStringLiteral("Catégorie"));
        if (!id) {
            cx.executer(QStringLiteral("INSERT INTO im_tarifs (bien_id, chambre_id, categorie_id, type_tarif, libelle, montant, "
                                       "unites_incluses, categorie_client, priorite, date_debut, date_fin, actif, created_at, "
                                       "updated_at) VALUES (:bien, :ch, :cat, :type, :lib, :montant, :unites, :cc, :prio, :deb, "
                                       ":fin, :actif, NOW(), NOW())"),
                        p);
            return QStringLiteral("Tarif créé.");
        }
        p.insert("i", *id);
        if (cx.executer(QStringLiteral("SELECT id FROM im_tarifs WHERE id = :i FOR UPDATE"), p).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Tarif introuvable."));
        // Replaces every editable column: a property, room or date left out of `s` is cleared on
        // the stored rate, not kept.
        cx.executer(QStringLiteral("UPDATE im_tarifs SET bien_id = :bien, chambre_id = :ch, categorie_id = :cat, type_tarif = :type, "
                                   "libelle = :lib, montant = :montant, unites_incluses = :unites, categorie_client = :cc, "
                                   "priorite = :prio, date_debut = :deb, date_fin = :fin, actif = :actif, updated_at = NOW() "
                                   "WHERE id = :i"),
                    p);
        return QStringLiteral("Tarif mis à jour.");
    });
}

QString ServiceBiensImmo::supprimerTarif(qint64 id)
{
    exigerDroit(droitSupprimer);
    base_.transaction([&](ConnexionTransaction& cx) {
        const QVariantMap p{{"i", id}};
        // A DELETE that matches no row raises no error, so this read is what tells a rate already
        // gone from one really deleted.
        if (cx.executer(QStringLiteral("SELECT id FROM im_tarifs WHERE id = :i FOR UPDATE"), p).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Tarif introuvable."));
        cx.executer(QStringLiteral("DELETE FROM im_tarifs WHERE id = :i"), p);
    });
    return QStringLiteral("Tarif supprimé.");
}

// Like the other option lists, it needs the right to manage, not just to read, and names its label
// column `l`. A type made inactive leaves the list even if properties still use it.
QList<PaireIdLibelle> ServiceBiensImmo::optionsTypesBien()
{
    exigerDroit(droitGerer);
    return chargerOptions(base_, QStringLiteral("SELECT id, libelle AS l FROM im_types_bien WHERE actif = 1 ORDER BY libelle"));
}

QList<PaireIdLibelle> ServiceBiensImmo::optionsCategoriesBien()
{
    exigerDroit(droitGerer);
    return chargerOptions(base_, QStringLiteral("SELECT id, libelle AS l FROM im_categories_bien WHERE actif = 1 ORDER BY libelle"));
}

QList<PaireIdLibelle> ServiceBiensImmo::optionsVilles()
{
    exigerDroit(droitGerer);
    return chargerOptions(base_, QStringLiteral("SELECT id, libelle AS l FROM im_villes WHERE actif = 1 ORDER BY libelle"));
}

QList<PaireIdLibelle> ServiceBiensImmo::optionsPays()
{
    exigerDroit(droitGerer);
    return chargerOptions(base_, QStringLiteral("SELECT id, nom AS l FROM rh_pays WHERE actif = 1 ORDER BY nom"));
}

// Stops at the first 500 names in alphabetical order; libelleClient can still give the name of a
// client beyond them.
QList<PaireIdLibelle> ServiceBiensImmo::optionsClients()
{
    exigerDroit(droitGerer);
    return chargerOptions(base_, QStringLiteral("SELECT id, nom AS l FROM clients ORDER BY nom LIMIT 500"));
}

// No filter on `actif`, unlike the types, categories, cities and countries: inactive properties
// are offered too.
QList<PaireIdLibelle> ServiceBiensImmo::optionsBiens()
{
    exigerDroit(droitGerer);
    return chargerOptions(base_, QStringLiteral("SELECT id, nom AS l FROM im_biens ORDER BY nom"));
}

// The property's name precedes the number because two properties can have rooms numbered alike.
QList<PaireIdLibelle> ServiceBiensImmo::optionsChambres()
{
    exigerDroit(droitGerer);
    return chargerOptions(base_, QStringLiteral("SELECT c.id, CONCAT(b.nom, ' — ', c.numero) AS l FROM im_chambres c JOIN "
                                                "im_biens b ON b.id = c.bien_id ORDER BY b.nom, c.numero"));
}

// Reads one client by id, whatever its place in the list of optionsClients. An empty result means
// that the client no longer exists.
std::optional<QString> ServiceBiensImmo::libelleClient(qint64 id)
{
    exigerDroit(droitGerer);
    const Lignes l = base_.requete(QStringLiteral("SELECT nom FROM clients WHERE id = :i"), {{"i", id}});
    if (l.isEmpty())
        return std::nullopt;
    return l.first()[u"nom"];
}
