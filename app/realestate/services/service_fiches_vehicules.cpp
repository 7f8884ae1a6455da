// The records of a vehicle: purchases, insurances, inspections, fill-ups,
// incidents and test drives, and the detail that shows them.

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/garde.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "realestate/services/service_alertes_vehicules.h"
#include "realestate/services/service_exploitation_immo.h"

#include <algorithm>

namespace {

// Required by the methods here that write and by the drop-down lists that feed their forms;
// reading a vehicle's record accepts the view right as well.
const QString droitGestionVehicules = QStringLiteral("immobilier.vehicules.manage");
const QString droitLectureVehicules = QStringLiteral("immobilier.vehicules.view|immobilier.vehicules.manage");
const QString coutNegatif = QStringLiteral("Le coût ne peut pas être négatif.");
// Highest odometer reading accepted; verifierKilometrage refuses anything above it before a
// statement is run.
constexpr qint64 kilometrageMax = 2147483647;

// Trimmed, NULL when empty.
QVariant texteOptionnel(const QString& t)
{
    return texteOuNul(texteOuNull(t));
}

// No value becomes an invalid QVariant, which is bound as SQL NULL, while 0.0 stays a real 0. The
// two must not be merged: a cost of 0 is known, a NULL cost is not.
QVariant decimalOuNul(std::optional<double> v)
{
    return v ? QVariant(*v) : QVariant();
}

// An optional amount bound for its column.
void verifierOptionnel(std::optional<double> v, const QString& libelle, const QString& tableColonne)
{
    // A missing amount passes unchecked. A given one is tested against the column named as
    // table.column, so that text must follow any renaming in the schema.
    if (v)
        verifierNombre(*v, libelle, tableColonne);
}

// An empty text: now; else the date-time to store, or the refusal.
QVariant dateHeureOuMaintenant(const QString& texte, const QString& refus)
{
    // The empty QVariant is bound as NULL, and the caller's COALESCE(:d, NOW()) then fills in the
    // database's clock, not this machine's. An INSERT without that COALESCE would store NULL.
    if (texte.trimmed().isEmpty())
        return QVariant();
    const auto d = ServiceExploitationImmo::dateHeureSaisie(texte, false);
    if (!d)
        throw ErreurMetier(refus);
    return *d;
}

// Accepts 0 to kilometrageMax, both included. The caller supplies the text for a negative value
// because it names the field; the text for a too large one is shared.
void verifierKilometrage(qint64 km, const QString& negatif)
{
    if (km < 0)
        throw ErreurMetier(negatif);
    if (km > kilometrageMax)
        throw ErreurMetier(QStringLiteral("Le kilométrage est invalide."));
}

} // namespace

// Called at the start of a transaction, before the row that refers to the vehicle is inserted. It
// also serves as the existence check, and the lock holds until that transaction ends, so the
// vehicle cannot be deleted in between.
void ServiceAlertesVehicules::verrouillerVehicule(ConnexionTransaction& cx, qint64 id)
{
    // On a cluster the lock is its guard: two writers of one vehicle's files conflict there too.
    ecrireGarde(cx, QStringLiteral("im_vehicules"), id);
    if (cx.executer(QStringLiteral("SELECT id FROM im_vehicules WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Véhicule introuvable."));
}

// Checks the trimmed text but returns nothing, so callers must trim again when they compare or
// bind the date.
void ServiceAlertesVehicules::verifierDateIso(const QString& texte, const QString& libelle)
{
    if (!estDateIsoValide(texte.trimmed()))
        throw ErreurMetier(libelle + QStringLiteral(" est invalide (AAAA-MM-JJ)."));
}

// Gathers the record with one query per list, each outside a shared transaction, so a write made
// meanwhile may show in one list and not in another. The vehicle comes first: an unknown id throws
// before the other queries run.
FicheVehicule ServiceAlertesVehicules::chargerFicheVehicule(qint64 id)
{
    exigerDroit(droitLectureVehicules);
    const QVariantMap p{{"i", id}};
    // The condition relies on selectionVehicules() naming the vehicle table v and ending where a
    // WHERE clause can follow.
    const Lignes vehicule = base_.requete(selectionVehicules() + QStringLiteral(" WHERE v.id = :i"), p);
    if (vehicule.isEmpty())
        throw ErreurMetier(QStringLiteral("Véhicule introuvable."));
    FicheVehicule f;
    f.vehicule = vehicule.first();
    f.achats = base_.requete(QStringLiteral("SELECT a.*, f.nom AS fnom FROM im_achats_vehicules a LEFT JOIN fournisseurs f ON f.idFour = "
                                            "a.fournisseur_id WHERE a.vehicule_id = :i ORDER BY a.id DESC"),
                             p);
    f.ventes = lignesSiTableExiste(base_,
                                   QStringLiteral("SELECT v.*, c.nom AS cnom FROM im_ventes_vehicules v LEFT JOIN clients c ON c.id = v.client_id "
                                                  "WHERE v.vehicule_id = :i ORDER BY v.id DESC"),
                                   p);
    f.assurances = base_.requete(QStringLiteral("SELECT * FROM im_assurances_vehicule WHERE vehicule_id = :i ORDER BY date_fin DESC"), p);
    f.visites = base_.requete(QStringLiteral("SELECT * FROM im_visites_techniques WHERE vehicule_id = :i ORDER BY date_expiration DESC"), p);
    // CONCAT gives NULL as soon as one part is NULL. COALESCE therefore protects a driver without
    // a first name, while a fill-up without a driver still gets a NULL cnom.
    f.pleins = base_.requete(QStringLiteral("SELECT p.*, CONCAT(c.nom, ' ', COALESCE(c.prenom, '')) AS cnom FROM im_pleins_carburant p LEFT "
                                            "JOIN im_chauffeurs c ON c.id = p.chauffeur_id WHERE p.vehicule_id = :i ORDER BY p.kilometrage DESC"),
                             p);
    f.incidents = base_.requete(QStringLiteral("SELECT i.*, CONCAT(c.nom, ' ', COALESCE(c.prenom, '')) AS cnom FROM im_incidents_vehicule i "
                                               "LEFT JOIN im_chauffeurs c ON c.id = i.chauffeur_id WHERE i.vehicule_id = :i ORDER BY i.id DESC"),
                                p);
    f.essais = base_.requete(QStringLiteral("SELECT e.*, c.nom AS cnom FROM im_essais_vehicule e LEFT JOIN clients c ON c.id = e.client_id "
                                            "WHERE e.vehicule_id = :i ORDER BY e.id DESC"),
                             p);
    // Stays empty when the fill-ups do not allow an average, so the display has to handle a
    // missing figure.
    f.consommation = consommationMoyenne(id);
    return f;
}

// Litres per 100 km over the last ten fill-ups at most. Readings of 10000, 10500 with 40 l and
// 11000 with 35 l give 75 l over 1000 km, so 7.5; the fuel of the first is ignored.
std::optional<double> ServiceAlertesVehicules::consommationMoyenne(qint64 id)
{
    exigerDroit(droitLectureVehicules);
    // Sorted by odometer and not by date, so a fill-up entered late still falls in its right
    // place.
    Lignes l = base_.requete(QStringLiteral("SELECT kilometrage, quantite_litres FROM im_pleins_carburant WHERE vehicule_id = :i ORDER BY "
                                            "kilometrage DESC LIMIT 10"),
                             {{"i", id}});
    // One fill-up gives a reading but no distance, so at least two are needed.
    if (l.size() < 2)
        return std::nullopt;
    // The query had to sort downwards to pick the latest ten; turned round, the first row is the
    // lowest reading and the last the highest.
    std::reverse(l.begin(), l.end());
    const qint64 distance = lireEntier(l.last()[u"kilometrage"]) - lireEntier(l.first()[u"kilometrage"]);
    // Equal readings would mean dividing by zero below.
    if (distance <= 0)
        return std::nullopt;
    // The first fill-up's fuel was burnt before the measured distance.
    double litres = 0;
    for (qsizetype i = 1; i < l.size(); ++i)
        litres += lireDecimal(l[i][u"quantite_litres"]);
    return arrondir(litres / double(distance) * 100.0, 2);
}

// Inputs are checked before the transaction opens, so a refused entry takes no lock. The other
// methods that add a record follow the same order: right, checks, vehicle lock, insert.
QString ServiceAlertesVehicules::enregistrerAchat(qint64 id, std::optional<qint64> fournisseurId, double prix, const QString& date,
                                                  const QString& numeroFacture, const QString& notes)
{
    // The rights check also returns the current user, whose id is stored as the author of the
    // purchase.
    const qint64 utilisateurId = exigerDroit(droitGestionVehicules).id;
    verifierNombre(prix, QStringLiteral("Le prix d'achat"), QStringLiteral("im_achats_vehicules.prix_achat"));
    if (prix < 0)
        throw ErreurMetier(QStringLiteral("Le prix d'achat ne peut pas être négatif."));
    verifierDateIso(date, QStringLiteral("La date d'achat"));
    verifierLongueur(numeroFacture, 100, QStringLiteral("Le numéro de facture est trop long (100 caractères maximum)."));
    // The lambda changes nothing in memory and works only through cx, so running it again after a
    // rollback repeats the same work. Keep it that way when adding steps.
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerVehicule(cx, id);
        cx.executer(QStringLiteral("INSERT INTO im_achats_vehicules (vehicule_id, fournisseur_id, prix_achat, date_achat, "
                                   "numero_facture_fournisseur, notes, cree_par_id, created_at, updated_at) VALUES (:v, :f, :p, :d, :n, :no, "
                                   ":u, NOW(), NOW())"),
                    {{"v", id},
                     {"f", parametre(fournisseurId)},
                     {"p", prix},
                     {"d", date.trimmed()},
                     {"n", texteOptionnel(numeroFacture)},
                     {"no", texteOptionnel(notes)},
                     {"u", utilisateurId}});
        return QStringLiteral("Achat enregistré.");
    });
}

// Amount and excess are optional and stored as NULL when absent; company and policy number must
// hold more than blanks.
QString ServiceAlertesVehicules::ajouterAssurance(qint64 id, const QString& compagnie, const QString& police, const QString& debut,
                                                  const QString& fin, std::optional<double> montant, const QString& couverture,
                                                  std::optional<double> franchise)
{
    exigerDroit(droitGestionVehicules);
    if (compagnie.trimmed().isEmpty() || longueur(compagnie) > 150)
        throw ErreurMetier(QStringLiteral("La compagnie est requise (150 caractères maximum)."));
    if (police.trimmed().isEmpty() || longueur(police) > 100)
        throw ErreurMetier(QStringLiteral("Le numéro de police est requis (100 caractères maximum)."));
    verifierDateIso(debut, QStringLiteral("La date de début"));
    verifierDateIso(fin, QStringLiteral("La date de fin"));
    // Comparing as text gives date order because the year comes first and months and days have two
    // digits: "09" sorts before "10". Both dates must have passed verifierDateIso, and equal dates
    // are accepted.
    if (fin.trimmed() < debut.trimmed())
        throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure ou égale à la date de début."));
    verifierOptionnel(montant, QStringLiteral("Le montant"), QStringLiteral("im_assurances_vehicule.montant"));
    verifierOptionnel(franchise, QStringLiteral("La franchise"), QStringLiteral("im_assurances_vehicule.franchise"));
    // value_or(0) lets a missing amount through, so only a given negative value is refused.
    if (franchise.value_or(0) < 0 || montant.value_or(0) < 0)
        throw ErreurMetier(QStringLiteral("Les montants ne peuvent pas être négatifs."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerVehicule(cx, id);
        // notes is bound to NULL because the method takes no such input.
        cx.executer(QStringLiteral("INSERT INTO im_assurances_vehicule (vehicule_id, compagnie, numero_police, date_debut, date_fin, montant, "
                                   "type_couverture, franchise, notes, created_at, updated_at) VALUES (:v, :c, :p, :d, :f, :m, :t, :fr, :n, "
                                   "NOW(), NOW())"),
                    {{"v", id},
                     {"c", compagnie.trimmed()},
                     {"p", police.trimmed()},
                     {"d", debut.trimmed()},
                     {"f", fin.trimmed()},
                     {"m", decimalOuNul(montant)},
                     {"t", texteOptionnel(couverture)},
                     {"fr", decimalOuNul(franchise)},
                     {"n", QVariant()}});
        return QStringLiteral("Assurance enregistrée.");
    });
}

// The expiry date may equal the inspection date but not precede it. Centre, cost and remarks may
// be left out and are then stored as NULL.
QString ServiceAlertesVehicules::ajouterVisiteTechnique(qint64 id, const QString& date, const QString& expiration, const QString& centre,
                                                        const QString& resultat, std::optional<double> cout, const QString& observations)
{
    exigerDroit(droitGestionVehicules);
    verifierDateIso(date, QStringLiteral("La date de visite"));
    verifierDateIso(expiration, QStringLiteral("La date d'expiration"));
    if (expiration.trimmed() < date.trimmed())
        throw ErreurMetier(QStringLiteral("La date d'expiration doit être postérieure ou égale à la date de visite."));
    // The trimmed result must match an entry of the list exactly, and the same trimmed text is
    // stored below, so the column holds only listed values.
    if (!resultatsVisiteTechnique.contains(resultat.trimmed()))
        throw ErreurMetier(QStringLiteral("Le résultat est invalide."));
    verifierOptionnel(cout, QStringLiteral("Le coût"), QStringLiteral("im_visites_techniques.cout"));
    if (cout.value_or(0) < 0)
        throw ErreurMetier(coutNegatif);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerVehicule(cx, id);
        cx.executer(QStringLiteral("INSERT INTO im_visites_techniques (vehicule_id, date_visite, date_expiration, centre, resultat, cout, "
                                   "observations, created_at, updated_at) VALUES (:v, :d, :e, :c, :r, :co, :o, NOW(), NOW())"),
                    {{"v", id},
                     {"d", date.trimmed()},
                     {"e", expiration.trimmed()},
                     {"c", texteOptionnel(centre)},
                     {"r", resultat.trimmed()},
                     {"co", decimalOuNul(cout)},
                     {"o", texteOptionnel(observations)}});
        return QStringLiteral("Visite technique enregistrée.");
    });
}

// Adds the fill-up and, when its reading is the highest so far, moves the vehicle's odometer
// forward in the same transaction, so the two cannot part.
QString ServiceAlertesVehicules::enregistrerPlein(qint64 id, std::optional<qint64> chauffeurId, const QString& date, qint64 kilometrage,
                                                  double litres, double prix, const QString& station)
{
    exigerDroit(droitGestionVehicules);
    verifierDateIso(date, QStringLiteral("La date du plein"));
    verifierKilometrage(kilometrage, QStringLiteral("Le kilométrage ne peut pas être négatif."));
    verifierNombre(litres, QStringLiteral("La quantité"), QStringLiteral("im_pleins_carburant.quantite_litres"));
    // Refuses 0 and negative quantities in one test, as well as amounts such as 0.004 that are
    // below a hundredth of a litre.
    if (litres < 0.01)
        throw ErreurMetier(QStringLiteral("La quantité doit être supérieure ou égale à 0,01 litre."));
    verifierNombre(prix, QStringLiteral("Le prix"), QStringLiteral("im_pleins_carburant.prix"));
    if (prix < 0)
        throw ErreurMetier(QStringLiteral("Le prix ne peut pas être négatif."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The odometer is read under a row lock because it decides the update below: without it,
        // two fill-ups saved together could both compare with the old value and the lower one
        // could be written last.
        const Lignes v = cx.executer(QStringLiteral("SELECT kilometrage FROM im_vehicules WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Véhicule introuvable."));
        cx.executer(QStringLiteral("INSERT INTO im_pleins_carburant (vehicule_id, chauffeur_id, date_plein, kilometrage, quantite_litres, prix, "
                                   "station, created_at, updated_at) VALUES (:v, :c, :d, :k, :l, :p, :s, NOW(), NOW())"),
                    {{"v", id},
                     {"c", parametre(chauffeurId)},
                     {"d", date.trimmed()},
                     {"k", kilometrage},
                     {"l", litres},
                     {"p", prix},
                     {"s", texteOptionnel(station)}});
        // The odometer only moves up here. With 52000 stored, a late entry at 51800 is recorded
        // but changes nothing, while one at 52300 raises it to 52300.
        if (lireEntier(v.first()[u"kilometrage"]) < kilometrage)
            cx.executer(QStringLiteral("UPDATE im_vehicules SET kilometrage = :k, updated_at = NOW() WHERE id = :i"), {{"k", kilometrage}, {"i", id}});
        return QStringLiteral("Plein de carburant enregistré.");
    });
}

// Only the description is compulsory. The place, the damage, the driver and the repair cost may be
// missing, and the cost can still be given when the incident is closed.
QString ServiceAlertesVehicules::declarerIncident(qint64 id, std::optional<qint64> chauffeurId, const QString& date, const QString& lieu,
                                                  const QString& description, const QString& dommages, std::optional<double> cout)
{
    exigerDroit(droitGestionVehicules);
    if (description.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("La description est requise."));
    verifierLongueur(lieu, 150, QStringLiteral("Le lieu est trop long (150 caractères maximum)."));
    const QVariant quand = dateHeureOuMaintenant(date, QStringLiteral("La date de l'incident est invalide (AAAA-MM-JJ)."));
    verifierOptionnel(cout, QStringLiteral("Le coût de réparation"), QStringLiteral("im_incidents_vehicule.cout_reparation"));
    if (cout.value_or(0) < 0)
        throw ErreurMetier(coutNegatif);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerVehicule(cx, id);
        // A new incident starts as 'declare', the state that cloturerIncident later replaces with
        // 'cloture'.
        cx.executer(QStringLiteral("INSERT INTO im_incidents_vehicule (vehicule_id, chauffeur_id, date_incident, lieu, description, dommages, "
                                   "cout_reparation, statut, created_at, updated_at) VALUES (:v, :c, COALESCE(:d, NOW()), :l, :de, :do, :co, "
                                   "'declare', NOW(), NOW())"),
                    {{"v", id},
                     {"c", parametre(chauffeurId)},
                     {"d", quand},
                     {"l", texteOptionnel(lieu)},
                     {"de", description.trimmed()},
                     {"do", texteOptionnel(dommages)},
                     {"co", decimalOuNul(cout)}});
        return QStringLiteral("Incident déclaré.");
    });
}

// Takes the incident's own id, not the vehicle's, and locks that row alone.
QString ServiceAlertesVehicules::cloturerIncident(qint64 idIncident, std::optional<double> cout)
{
    exigerDroit(droitGestionVehicules);
    verifierOptionnel(cout, QStringLiteral("Le coût de réparation"), QStringLiteral("im_incidents_vehicule.cout_reparation"));
    if (cout.value_or(0) < 0)
        throw ErreurMetier(coutNegatif);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (cx.executer(QStringLiteral("SELECT id FROM im_incidents_vehicule WHERE id = :i FOR UPDATE"), {{"i", idIncident}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Incident introuvable."));
        // Without a cost the stored one is kept, since COALESCE falls back to the column itself.
        // With 300 stored, no value leaves 300, whereas a given 0 replaces it with 0.
        cx.executer(QStringLiteral("UPDATE im_incidents_vehicule SET statut = 'cloture', cout_reparation = COALESCE(:c, cout_reparation), "
                                   "updated_at = NOW() WHERE id = :i"),
                    {{"c", decimalOuNul(cout)}, {"i", idIncident}});
        return QStringLiteral("Incident clôturé.");
    });
}

// Opens a test drive that cloturerEssai completes later with the return reading and the result.
// The departure reading is optional and is not copied to the vehicle's odometer.
QString ServiceAlertesVehicules::creerEssai(qint64 id, std::optional<qint64> clientId, std::optional<qint64> chauffeurId, const QString& date,
                                            std::optional<qint64> kmDepart, const QString& observations)
{
    exigerDroit(droitGestionVehicules);
    // The client is optional in the signature but not in the rule; testing it here also makes the
    // later *clientId valid.
    if (!clientId)
        throw ErreurMetier(QStringLiteral("Le client est requis."));
    const QVariant quand = dateHeureOuMaintenant(date, QStringLiteral("La date de l'essai est invalide (AAAA-MM-JJ)."));
    if (kmDepart)
        verifierKilometrage(*kmDepart, QStringLiteral("Le kilométrage de départ ne peut pas être négatif."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerVehicule(cx, id);
        // Checked inside the transaction, after the vehicle lock, so a client that is not found
        // stops the insert and the whole transaction is rolled back.
        exigerReference(cx, QStringLiteral("clients"), *clientId, QStringLiteral("Client introuvable."));
        cx.executer(QStringLiteral("INSERT INTO im_essais_vehicule (vehicule_id, client_id, chauffeur_id, date_essai, km_depart, resultat, "
                                   "observations, created_at, updated_at) VALUES (:v, :c, :ch, COALESCE(:d, NOW()), :k, 'en_cours', :o, NOW(), "
                                   "NOW())"),
                    {{"v", id},
                     {"c", *clientId},
                     {"ch", parametre(chauffeurId)},
                     {"d", quand},
                     {"k", parametre(kmDepart)},
                     {"o", texteOptionnel(observations)}});
        return QStringLiteral("Essai créé.");
    });
}

// resultatsEssaiClos lists the results that end a drive, and a result outside it is refused before
// the row is touched.
QString ServiceAlertesVehicules::cloturerEssai(qint64 idEssai, qint64 kmRetour, const QString& resultat, const QString& observations)
{
    exigerDroit(droitGestionVehicules);
    verifierKilometrage(kmRetour, QStringLiteral("Le kilométrage de retour ne peut pas être négatif."));
    if (!resultatsEssaiClos.contains(resultat.trimmed()))
        throw ErreurMetier(QStringLiteral("Le résultat est invalide."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locks the drive and reads the two old values needed below: the departure reading to
        // compare with and the remarks to fall back on.
        const Lignes e =
            cx.executer(QStringLiteral("SELECT km_depart, observations FROM im_essais_vehicule WHERE id = :i FOR UPDATE"), {{"i", idEssai}}).lignes;
        if (e.isEmpty())
            throw ErreurMetier(QStringLiteral("Essai introuvable."));
        // An equal reading is accepted; only a return below the departure is refused. From 12000,
        // a return of 12000 passes and 11999 does not.
        if (kmRetour < lireEntier(e.first()[u"km_depart"]))
            throw ErreurMetier(QStringLiteral("Le kilométrage de retour ne peut pas être inférieur au kilométrage de départ."));
        // Blank remarks do not erase those written at the start: the stored text is bound again. A
        // stored NULL is bound as NULL, so it does not turn into an empty string.
        const auto saisies = texteOuNull(observations);
        cx.executer(QStringLiteral("UPDATE im_essais_vehicule SET km_retour = :k, resultat = :r, observations = :o, updated_at = NOW() WHERE id = :i"),
                    {{"k", kmRetour},
                     {"r", resultat.trimmed()},
                     {"o", saisies ? QVariant(*saisies) : (e.first().estNul(u"observations") ? QVariant() : QVariant(e.first()[u"observations"]))},
                     {"i", idEssai}});
        return QStringLiteral("Essai clôturé.");
    });
}

// chargerOptions is given queries that return the columns id and l, so each list here aliases its
// label to l. A driver without a first name shows the surname followed by a space.
QList<PaireIdLibelle> ServiceAlertesVehicules::optionsChauffeurs()
{
    exigerDroit(droitGestionVehicules);
    return chargerOptions(base_, QStringLiteral("SELECT id, CONCAT(nom, ' ', COALESCE(prenom, '')) AS l FROM im_chauffeurs ORDER BY nom"));
}

// The list stops at the first 500 names in alphabetical order, so a client further down cannot be
// picked from it.
QList<PaireIdLibelle> ServiceAlertesVehicules::optionsClients()
{
    exigerDroit(droitGestionVehicules);
    return chargerOptions(base_, QStringLiteral("SELECT id, nom AS l FROM clients ORDER BY nom LIMIT 500"));
}

// The supplier key is called idFour in its table and is renamed to id to fit the shape the other
// lists use.
QList<PaireIdLibelle> ServiceAlertesVehicules::optionsFournisseurs()
{
    exigerDroit(droitGestionVehicules);
    return chargerOptions(base_, QStringLiteral("SELECT idFour AS id, nom AS l FROM fournisseurs ORDER BY nom LIMIT 500"));
}
