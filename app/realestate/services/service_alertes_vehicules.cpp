/*
 * Lists, creates, edits and deletes vehicles, each of which is stored as two rows: one in
 * im_vehicules and a property row in im_biens whose code is the registration. Public operations
 * check the user's right before touching data. Saving validates the form first, turns it into one
 * map of SQL parameters, then writes both rows in a single transaction, so they can't drift apart.
 * Refusals are raised as ErreurMetier with a message for the user.
 */
#include "realestate/services/service_alertes_vehicules.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QRegularExpression>

namespace {

const QString droitAlertes = QStringLiteral("immobilier.vehicules.manage");
// Shared by the lookups in verifierSaisieVehicule and by refuserDoublon around the writes, so a
// duplicate is reported in the same words wherever it is found.
const QString messageDoublon = QStringLiteral("Cette immatriculation existe déjà.");

// A key missing from the form and a key without a value both read as an empty string, so the
// checks below only have to test for emptiness.
QString champ(const ValeursFormulaire& v, const char* cle)
{
    return v.value(QString::fromLatin1(cle)).value_or(QString());
}

// A field without text becomes a null variant, stored as NULL rather than as an empty string. The
// COALESCE on the mileage in both write statements depends on it.
QVariant texteOuNulVariant(const QString& t)
{
    const auto n = texteOuNull(t);
    return n ? QVariant(*n) : QVariant();
}

// A whole number as typed (sign and digits only, blanks around allowed).
std::optional<qint64> entierStrict(const QString& t)
{
    // The limit of 15 digits keeps the conversion below from overflowing a qint64. " +2015 " gives
    // 2015, while "12.5" and "1e3" give no value.
    static const QRegularExpression motif(QStringLiteral("^[+-]?[0-9]{1,15}$"));
    const QString s = t.trimmed();
    if (!motif.match(s).hasMatch())
        return std::nullopt;
    return s.toLongLong();
}

QString nomVehicule(const ValeursFormulaire& v)
{
    // The outer trim removes the joining space when one of the two parts is empty.
    return (champ(v, "marque").trimmed() + u' ' + champ(v, "modele").trimmed()).trimmed();
}

} // namespace

// The plain join requires a property row, while the left join keeps vehicles that have no regular
// driver; their cnom is then NULL. COALESCE is needed because CONCAT returns NULL as soon as one
// argument is NULL, which would lose the name of a driver without a first name.
QString ServiceAlertesVehicules::selectionVehicules()
{
    return QStringLiteral("SELECT v.*, b.statut AS bstatut, CONCAT(c.nom, ' ', COALESCE(c.prenom, '')) AS cnom FROM im_vehicules v "
                          "JOIN im_biens b ON b.id = v.bien_id LEFT JOIN im_chauffeurs c ON c.id = v.chauffeur_attitre_id");
}

Lignes ServiceAlertesVehicules::listerVehicules(const QString& recherche)
{
    exigerDroit(QStringLiteral("immobilier.vehicules.view|immobilier.vehicules.manage"));
    QString sql = selectionVehicules();
    QVariantMap p;
    // A blank search adds no condition and lists the latest vehicles, up to the limit of 500.
    // Otherwise one bound pattern serves the registration, the make and the model.
    if (!recherche.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE (v.immatriculation LIKE :q OR v.marque LIKE :q OR v.modele LIKE :q)");
        p.insert("q", motifContient(recherche.trimmed()));
    }
    return base_.requete(sql + QStringLiteral(" ORDER BY v.id DESC LIMIT 500"), p);
}

QList<PaireIdLibelle> ServiceAlertesVehicules::optionsMarquesActives()
{
    exigerDroit(droitAlertes);
    return chargerOptions(base_, QStringLiteral("SELECT id, libelle AS l FROM im_marques_vehicule WHERE actif = 1 ORDER BY libelle"));
}

// Only drivers in these two statuses are offered, but saving just checks that the driver exists. A
// vehicle can thus keep a driver whose status has changed since.
QList<PaireIdLibelle> ServiceAlertesVehicules::optionsChauffeursDisponibles()
{
    exigerDroit(droitAlertes);
    return chargerOptions(base_, QStringLiteral("SELECT id, CONCAT(nom, ' ', COALESCE(prenom, '')) AS l FROM im_chauffeurs WHERE statut IN "
                                                "('disponible', 'en_mission') ORDER BY nom"));
}

// The keys are the placeholder names used by both the INSERT and the UPDATE, so renaming one means
// changing both statements. Nothing is checked here: verifierSaisieVehicule must have accepted the
// same values before. The callers add the name and the row ids themselves.
QVariantMap ServiceAlertesVehicules::parametresVehicule(const ValeursFormulaire& v)
{
    QVariantMap p;
    p.insert("immat", champ(v, "immatriculation").trimmed());
    p.insert("chf", texteOuNulVariant(champ(v, "chauffeur_attitre_id")));
    p.insert("marque", champ(v, "marque").trimmed());
    p.insert("modele", champ(v, "modele").trimmed());
    p.insert("annee", texteOuNulVariant(champ(v, "annee")));
    p.insert("couleur", texteOuNulVariant(champ(v, "couleur")));
    p.insert("chassis", texteOuNulVariant(champ(v, "numero_chassis")));
    // A blank mileage stays null here; creation turns it into 0 and an edit keeps the stored
    // figure.
    p.insert("km", texteOuNulVariant(champ(v, "kilometrage")));
    p.insert("carb", texteOuNulVariant(champ(v, "carburant")));
    p.insert("trans", texteOuNulVariant(champ(v, "transmission")));
    p.insert("places", texteOuNulVariant(champ(v, "nombre_places")));
    const auto prix = texteOuNull(champ(v, "prix_vente_suggere"));
    // SQL expects a decimal point, so "12500,50" is bound as "12500.50". It stays text, which
    // avoids any rounding through a double.
    p.insert("prix", prix ? QVariant(QString(*prix).replace(u',', u'.')) : QVariant());
    return p;
}

// Throws at the first rule broken, so the user sees one message at a time. idExclu is empty for a
// creation; for an edit it is the id of the vehicle being saved, so that its own registration
// doesn't count as a duplicate. The checks run before the transaction opens, which is why the
// callers look at the driver again inside it.
void ServiceAlertesVehicules::verifierSaisieVehicule(const ValeursFormulaire& v, std::optional<qint64> idExclu)
{
    const QString immat = champ(v, "immatriculation").trimmed();
    if (immat.isEmpty())
        throw ErreurMetier(QStringLiteral("L'immatriculation est requise."));
    verifierLongueur(immat, 50, QStringLiteral("L'immatriculation est trop longue (50 caractères maximum)."));
    const QString marque = champ(v, "marque").trimmed();
    if (marque.isEmpty())
        throw ErreurMetier(QStringLiteral("La marque est requise."));
    // The make must match a label in the table, active or not. A vehicle whose make was
    // deactivated can therefore still be edited, though optionsMarquesActives no longer offers it.
    if (base_.requete(QStringLiteral("SELECT 1 FROM im_marques_vehicule WHERE libelle = :l"), {{"l", marque}}).isEmpty())
        throw ErreurMetier(QStringLiteral("Cette marque n'existe pas dans la liste des marques."));
    if (champ(v, "modele").trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le modèle est requis."));
    if (longueur(champ(v, "modele")) > 100 || longueur(champ(v, "couleur")) > 50 || longueur(champ(v, "numero_chassis")) > 100)
        throw ErreurMetier(QStringLiteral("Un des champs saisis est trop long."));
    // Optional fields are checked only when filled in; blank ones pass and end up as NULL, except
    // for the mileage.
    if (!champ(v, "annee").trimmed().isEmpty()) {
        const auto annee = entierStrict(champ(v, "annee"));
        // The upper bound is next year by the database's clock: during 2030, years 1950 to 2031
        // are accepted. This SELECT has no table, so it returns exactly one row and first() has
        // something to read.
        const qint64 max = lireEntier(base_.requete(QStringLiteral("SELECT YEAR(CURDATE()) + 1 AS a")).first()[u"a"]);
        if (!annee || *annee < 1950 || *annee > max)
            throw ErreurMetier(QStringLiteral("L'année est invalide."));
    }
    if (!champ(v, "kilometrage").trimmed().isEmpty()) {
        const auto km = entierStrict(champ(v, "kilometrage"));
        // The upper bound is the largest signed 32-bit integer.
        if (!km || *km < 0 || *km > 2147483647)
            throw ErreurMetier(QStringLiteral("Le kilométrage est invalide."));
    }
    const QString carburant = champ(v, "carburant").trimmed();
    if (!carburant.isEmpty() && !carburantsVehicule.contains(carburant))
        throw ErreurMetier(QStringLiteral("Le carburant est invalide."));
    const QString transmission = champ(v, "transmission").trimmed();
    if (!transmission.isEmpty() && !transmissionsVehicule.contains(transmission))
        throw ErreurMetier(QStringLiteral("La transmission est invalide."));
    if (!champ(v, "nombre_places").trimmed().isEmpty()) {
        const auto places = entierStrict(champ(v, "nombre_places"));
        if (!places || *places < 1 || *places > 100)
            throw ErreurMetier(QStringLiteral("Le nombre de places est invalide."));
    }
    if (!champ(v, "prix_vente_suggere").trimmed().isEmpty()) {
        // Up to 16 digits, then at most two decimals. The comma is replaced before matching, as in
        // parametresVehicule, so "1500,5" passes; "1 500", "1500.555" and a negative price are
        // refused.
        static const QRegularExpression motif(QStringLiteral("^\\+?[0-9]{1,16}(\\.[0-9]{1,2})?$"));
        const QString prix = champ(v, "prix_vente_suggere").trimmed().replace(u',', u'.');
        if (!motif.match(prix).hasMatch())
            throw ErreurMetier(QStringLiteral("Le prix de vente suggéré est invalide."));
    }
    if (const auto chauffeur = entierOuNull(champ(v, "chauffeur_attitre_id"))) {
        if (base_.requete(QStringLiteral("SELECT 1 FROM im_chauffeurs WHERE id = :i"), {{"i", *chauffeur}}).isEmpty())
            throw ErreurMetier(QStringLiteral("Chauffeur introuvable."));
    }
    QString sql = QStringLiteral("SELECT 1 FROM im_vehicules WHERE immatriculation = :i");
    // Only an integer id is inserted into the SQL text; what the user typed goes through bound
    // parameters.
    if (idExclu)
        sql += QStringLiteral(" AND id <> %1").arg(*idExclu);
    if (!base_.requete(sql, {{"i", immat}}).isEmpty())
        throw ErreurMetier(messageDoublon);
    // The property code too: a vehicle's code is its registration.
    QString sqlBien = QStringLiteral("SELECT 1 FROM im_biens WHERE code = :i");
    // idExclu is a vehicle id, not a property id, hence the subquery. When vehicle 7 has property
    // 40, property 40 is the one left out. Any other property with this code blocks the
    // registration, whatever its type.
    if (idExclu)
        sqlBien += QStringLiteral(" AND id NOT IN (SELECT bien_id FROM im_vehicules WHERE id = %1)").arg(*idExclu);
    if (!base_.requete(sqlBien, {{"i", immat}}).isEmpty())
        throw ErreurMetier(messageDoublon);
}

// Returns the id of the new im_vehicules row, not that of its property. The parameter map lives
// outside the transaction block, but the block only overwrites the keys "t" and "b", so running it
// again replaces the ids of an earlier attempt.
qint64 ServiceAlertesVehicules::creerVehicule(const ValeursFormulaire& valeurs)
{
    exigerDroit(droitAlertes);
    verifierSaisieVehicule(valeurs, std::nullopt);
    QVariantMap p = parametresVehicule(valeurs);
    p.insert("nom", nomVehicule(valeurs));
    return refuserDoublon(messageDoublon, [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // The form's driver again, behind his guard, which his deletion writes too.
            if (const auto chauffeur = entierOuNull(champ(valeurs, "chauffeur_attitre_id")))
                exigerReference(cx, QStringLiteral("im_chauffeurs"), *chauffeur, QStringLiteral("Chauffeur introuvable."));
            // The type's id is looked up by its code, so the reference row must exist before a
            // first vehicle can be created.
            const Lignes type = cx.executer(QStringLiteral("SELECT id FROM im_types_bien WHERE code = 'vehicule'")).lignes;
            if (type.isEmpty())
                throw ErreurMetier(QStringLiteral("Le type de bien \"Véhicule\" n'existe pas (données de référence manquantes)."));
            p.insert("t", type.first()[u"id"]);
            // The property goes first because the vehicle row needs its id as bien_id. It starts
            // out active and available, with the registration as its code.
            p.insert("b", cx.executer(QStringLiteral("INSERT INTO im_biens (code, nom, type_bien_id, statut, actif, created_at, updated_at) "
                                                     "VALUES (:immat, :nom, :t, 'disponible', 1, NOW(), NOW())"),
                                      p)
                              .dernierIdInsere);
            return cx.executer(QStringLiteral("INSERT INTO im_vehicules (bien_id, chauffeur_attitre_id, immatriculation, marque, modele, annee, "
                                              "couleur, numero_chassis, kilometrage, carburant, transmission, nombre_places, "
                                              "prix_vente_suggere, created_at, updated_at) VALUES (:b, :chf, :immat, :marque, :modele, "
                                              ":annee, :couleur, :chassis, COALESCE(:km, 0), :carb, :trans, :places, :prix, NOW(), NOW())"),
                               p)
                .dernierIdInsere;
        });
    });
}

// Saves the form over an existing vehicle and returns the message to show. Blank optional fields
// erase the stored values, apart from the mileage.
QString ServiceAlertesVehicules::modifierVehicule(qint64 id, const ValeursFormulaire& valeurs)
{
    exigerDroit(droitAlertes);
    verifierSaisieVehicule(valeurs, id);
    QVariantMap p = parametresVehicule(valeurs);
    p.insert("nom", nomVehicule(valeurs));
    p.insert("i", id);
    return refuserDoublon(messageDoublon, [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // The row stays locked until the transaction ends, so a concurrent edit or deletion
            // has to wait. The same read tells whether the vehicle still exists and which property
            // belongs to it.
            const Lignes v = cx.executer(QStringLiteral("SELECT bien_id, kilometrage FROM im_vehicules WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
            if (v.isEmpty())
                throw ErreurMetier(QStringLiteral("Véhicule introuvable."));
            // The form's driver again, behind his guard, which his deletion writes too.
            if (const auto chauffeur = entierOuNull(champ(valeurs, "chauffeur_attitre_id")))
                exigerReference(cx, QStringLiteral("im_chauffeurs"), *chauffeur, QStringLiteral("Chauffeur introuvable."));
            cx.executer(QStringLiteral("UPDATE im_vehicules SET chauffeur_attitre_id = :chf, immatriculation = :immat, marque = :marque, "
                                       "modele = :modele, annee = :annee, couleur = :couleur, numero_chassis = :chassis, kilometrage = "
                                       "COALESCE(:km, kilometrage), carburant = :carb, transmission = :trans, nombre_places = :places, "
                                       "prix_vente_suggere = :prix, updated_at = NOW() WHERE id = :i"),
                        p);
            // The property's code and name follow the vehicle in the same transaction. Otherwise
            // the duplicate check on im_biens would compare against an old registration. Its
            // status is left as it is.
            p.insert("b", v.first()[u"bien_id"]);
            cx.executer(QStringLiteral("UPDATE im_biens SET code = :immat, nom = :nom, updated_at = NOW() WHERE id = :b"), p);
            return QStringLiteral("Véhicule mis à jour.");
        });
    });
}

// Deletes the vehicle and then its property, in one transaction: a reservation or lease found at
// the second step also cancels the first. A validated sale, a reservation or a lease refuses the
// deletion with the same message.
QString ServiceAlertesVehicules::supprimerVehicule(qint64 id)
{
    exigerDroit(droitAlertes + QStringLiteral("|immobilier.vehicules.supprimer"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const QString historique = QStringLiteral("Ce véhicule a un historique de vente, réservation ou location et ne peut pas être supprimé.");
        // The vehicle's own records go with it, its sales that are not validated included.
        const Ligne v = supprimerReference(
            cx, QStringLiteral("im_vehicules"), id, QStringLiteral("Véhicule introuvable."),
            [&](const Ligne&, const Dependances&) {
                // Only a validated sale blocks here. Sales in other statuses are let through, and
                // their column is in the list of dependent records below.
                if (!cx.executer(QStringLiteral("SELECT 1 FROM im_ventes_vehicules WHERE vehicule_id = :i AND statut = 'validee' LIMIT 1"), {{"i", id}})
                         .lignes.isEmpty())
                    throw ErreurMetier(historique);
            },
            Suppression::Definitive,
            {QStringLiteral("im_achats_vehicules.vehicule_id"), QStringLiteral("im_assurances_vehicule.vehicule_id"),
             QStringLiteral("im_visites_techniques.vehicule_id"), QStringLiteral("im_pleins_carburant.vehicule_id"),
             QStringLiteral("im_incidents_vehicule.vehicule_id"), QStringLiteral("im_essais_vehicule.vehicule_id"),
             QStringLiteral("im_ventes_vehicules.vehicule_id")});
        // Then its property row with its rates, behind its guard, which a reservation, a lease or a sale of it writes too.
        supprimerReference(cx, QStringLiteral("im_biens"), lireEntier(v.valeur(u"bien_id")), QStringLiteral("Véhicule introuvable."),
                           [&](const Ligne&, const Dependances& n) {
                               // Reservations and leases point to the property rather than to the
                               // vehicle, so they can only be counted at this step. The property
                               // id comes from the vehicle row returned by the first deletion.
                               if (n.tous(QStringLiteral("im_reservations.bien_id")) > 0 || n.tous(QStringLiteral("im_locations.bien_id")) > 0)
                                   throw ErreurMetier(historique);
                           },
                           Suppression::Definitive, {QStringLiteral("im_tarifs.bien_id")});
        return QStringLiteral("Véhicule supprimé.");
    });
}
