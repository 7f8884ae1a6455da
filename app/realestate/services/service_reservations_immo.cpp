/*
 * Turns a booking request for a property, one of its rooms and possibly a driver into a row of
 * im_reservations, and supplies the choice lists for the form that makes the request. Creation
 * first checks the right and the typed values, then does its checks and writes on a single
 * transaction connection, so the availability tests, the promo code's use, the day's number and
 * the new row stand or fall together. Occupancy is decided by overlapping dates among bookings
 * whose status still holds the place, and by leases on the property. Row locks are taken in a
 * fixed order, with the daily counter last.
 */
#include "realestate/services/service_reservations_immo.h"

#include "core/donnees/references.h"
#include "core/valeurs/arrondi.h"
#include "core/ecrans/formulaire.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "realestate/services/service_tarification_immo.h"
#include "realestate/services/statuts_immo.h"

#include <QRegularExpression>

namespace {

// The new reservation form's right, as its button has it.
const QString droitNouvelleReservation = QStringLiteral("immobilier.reservations.manage");
// Statuses that no longer occupy the period; a booking in any other status blocks it. The text is
// spliced into the SQL as it stands, so it must remain a complete parenthesised list of literals.
const QString statutsLibres = QStringLiteral("('annulee', 'no_show', 'expiree', 'checkout')");

} // namespace

// Accepts a date alone, read as midnight, or a date with hours and minutes separated by a space or
// a T. Everything else gives nullopt, seconds included, and the caller words the error.
std::optional<QDateTime> lireDateHeureSaisie(const QString& texte)
{
    static const QRegularExpression forme(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2}))?$"));
    const QRegularExpressionMatch m = forme.match(texte.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern only checks the shape, so the ranges are checked here: "2025-02-30" matches but
    // is not a valid QDate, and "24:00" fails the hour test.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int h = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int mn = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    if (!d.isValid() || h >= 24 || mn >= 60)
        return std::nullopt;
    // UTC is used as a neutral frame: the typed hour is kept as it is, and no daylight-saving
    // change can shift it or make it invalid.
    return QDateTime(d, QTime(h, mn), Qt::UTC);
}

// Seconds are written as a literal 00, so the bounds compared and stored are whole minutes, the
// same precision lireDateHeureSaisie accepts.
QString formaterDateHeureSql(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:00"));
}

// Looks for one overlapping booking and reports free when there is none. With bienEntierSeulement,
// only bookings without a room count, so a stay in one room does not block its neighbours. The
// answer holds only as long as the caller keeps the matching row locked.
bool ServiceReservationsImmo::estLibreSurPeriode(ConnexionTransaction& cx, const QString& colonne, qint64 id, const QDateTime& arrivee,
                                                 const QDateTime& depart, bool bienEntierSeulement)
{
    // The column name goes into the SQL text, where it cannot be a bound parameter, so only these
    // three names are let through.
    static const QStringList colonnes{"bien_id", "chambre_id", "chauffeur_id"};
    if (!colonnes.contains(colonne))
        throw std::invalid_argument("colonne de disponibilité inconnue");
    // Both comparisons are strict, so stays may touch: with one booked until the 12th at 10:00, an
    // arrival on the 12th at 10:00 is free, while one at 09:59 is refused.
    return cx.executer(QStringLiteral("SELECT 1 FROM im_reservations WHERE %1 = :i AND statut NOT IN %2 AND date_arrivee_prevue < :f AND "
                                      "date_depart_prevue > :d%3 LIMIT 1")
                           .arg(colonne, statutsLibres, bienEntierSeulement ? QStringLiteral(" AND chambre_id IS NULL") : QString()),
                       {{"i", id}, {"d", formaterDateHeureSql(arrivee)}, {"f", formaterDateHeureSql(depart)}})
        .lignes.isEmpty();
}

// Needs the caller's transaction: FOR UPDATE holds the day's row until it ends, so two bookings
// cannot draw the same number. A rollback also undoes the counter's step.
QString ServiceReservationsImmo::prochainNumero(ConnexionTransaction& cx)
{
    const QString lire = QStringLiteral("SELECT dernier, DATE_FORMAT(jour, '%Y%m%d') AS j FROM im_compteurs_reservations WHERE jour = "
                                        "CURDATE() FOR UPDATE");
    Lignes compteur = cx.executer(lire).lignes;
    if (compteur.isEmpty()) {
        // Reached when the day has no row yet, for instance when midnight passes after creer
        // prepared it. IGNORE tolerates a row inserted meanwhile by another booking, and the
        // second read takes the lock.
        cx.executer(QStringLiteral("INSERT IGNORE INTO im_compteurs_reservations (jour, dernier) VALUES (CURDATE(), 0)"));
        compteur = cx.executer(lire).lignes;
    }
    const Ligne c = compteur.first();
    const qint64 crees = lireEntier(cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM im_reservations WHERE created_at >= "
                                                               "CURDATE() AND created_at < CURDATE() + INTERVAL 1 DAY"))
                                        .lignes.first()[u"n"]);
    // Starts after the larger of the counter and today's bookings, so a counter that lags behind
    // catches up: dernier 4 with 6 bookings created today gives 7, hence a number ending in -0007.
    qint64 n = qMax(lireEntier(c[u"dernier"]), crees) + 1;
    QString numero;
    // Steps over numbers already present. Four digits is a minimum width, so 10000 is written in
    // full.
    for (;; ++n) {
        numero = QStringLiteral("RES-%1-%2").arg(c[u"j"]).arg(n, 4, 10, QLatin1Char('0'));
        if (cx.executer(QStringLiteral("SELECT 1 FROM im_reservations WHERE numero = :n"), {{"n", numero}}).lignes.isEmpty())
            break;
    }
    cx.executer(QStringLiteral("UPDATE im_compteurs_reservations SET dernier = :n WHERE jour = CURDATE()"), {{"n", n}});
    return numero;
}

// Returns the new booking's number, or throws ErreurMetier with a message for the user. What can
// be judged from the input alone is refused before the transaction opens, so no lock is held for
// it.
QString ServiceReservationsImmo::creer(const SaisieReservationImmo& s)
{
    const UtilisateurActuel acteur = exigerDroit(droitNouvelleReservation);
    if (!s.clientId)
        throw ErreurMetier(QStringLiteral("Le client est requis."));
    if (!s.bienId)
        throw ErreurMetier(QStringLiteral("Le bien est requis."));
    if (s.canal != u"interne" && s.canal != u"en_ligne")
        throw ErreurMetier(QStringLiteral("Le canal est invalide."));
    if (s.personnes < 1)
        throw ErreurMetier(QStringLiteral("Le nombre de personnes doit être au moins 1."));
    verifierNombre(s.depot, QStringLiteral("Le dépôt de garantie"), QStringLiteral("im_reservations.depot_garantie_montant"));
    // The negated form also refuses NaN, for which depot < 0 would be false.
    if (!(s.depot >= 0))
        throw ErreurMetier(QStringLiteral("Le dépôt de garantie ne peut pas être négatif."));
    const auto arrivee = lireDateHeureSaisie(s.arrivee);
    if (!arrivee)
        throw ErreurMetier(QStringLiteral("La date d'arrivée est invalide (AAAA-MM-JJ HH:MM)."));
    const auto depart = lireDateHeureSaisie(s.depart);
    if (!depart)
        throw ErreurMetier(QStringLiteral("La date de départ est invalide (AAAA-MM-JJ HH:MM)."));
    if (*depart <= *arrivee)
        throw ErreurMetier(QStringLiteral("La date de départ doit être postérieure à la date d'arrivée."));
    // Only these statuses close a property to booking outright; with any other, the dates decide.
    const auto refuserSiIndisponible = [](const QString& statut) {
        if (statut == u"vendu" || statut == u"hors_service" || statut == u"vente_en_attente")
            throw ErreurMetier(QStringLiteral("Ce bien n'est plus disponible (statut : %1).").arg(statut));
    };

    ServiceTarificationImmo tarifs(base_);
    // Prepares today's counter row ahead of the transaction, so prochainNumero normally finds a
    // row to lock. IGNORE leaves an existing counter unchanged.
    base_.executer(QStringLiteral("INSERT IGNORE INTO im_compteurs_reservations (jour, dernier) VALUES (CURDATE(), 0)"));
    const QString d = formaterDateHeureSql(*arrivee), f = formaterDateHeureSql(*depart);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Property, then room, then driver: every booking takes them in this order.
        cx.executer(QStringLiteral("SELECT id FROM im_biens WHERE id = :b FOR UPDATE"), {{"b", *s.bienId}});
        // Behind the property's guard, which leases, the property's sale and its deletion write too (on a cluster's nodes as well).
        const Ligne bien = exigerReference(cx, QStringLiteral("im_biens"), *s.bienId, QStringLiteral("Bien introuvable."));
        refuserSiIndisponible(bien[u"statut"]);
        const Lignes type = cx.executer(QStringLiteral("SELECT code FROM im_types_bien WHERE id = :t"), {{"t", bien[u"type_bien_id"]}}).lignes;
        const bool vehicule = !type.isEmpty() && type.first()[u"code"] == u"vehicule";
        exigerReference(cx, QStringLiteral("clients"), *s.clientId, QStringLiteral("Client introuvable."));
        // The room and the driver behind their guards, which their deletions write too.
        const std::optional<Ligne> chambre =
            s.chambreId ? std::optional(exigerReference(cx, QStringLiteral("im_chambres"), *s.chambreId, QStringLiteral("Chambre introuvable.")))
                        : std::nullopt;
        if (s.chauffeurId) {
            const Ligne chauffeur = exigerReference(cx, QStringLiteral("im_chauffeurs"), *s.chauffeurId, QStringLiteral("Chauffeur introuvable."));
            // The permit stays good through its expiry day: one expiring on the 10th counts as
            // expired once the 11th has begun. A NULL date gives NULL, not 1, and so does not
            // count as expired.
            const bool permisExpire = cx.executer(QStringLiteral("SELECT date_expiration_permis + INTERVAL 1 DAY < NOW() AS e FROM im_chauffeurs "
                                                                 "WHERE id = :c"),
                                                  {{"c", *s.chauffeurId}})
                                          .lignes.first()
                                          .texte(u"e")
                == u"1";
            // A driver on a mission now may still be booked for another period; the overlap test
            // further down settles that.
            if ((chauffeur[u"statut"] != u"disponible" && chauffeur[u"statut"] != u"en_mission") || permisExpire)
                throw ErreurMetier(QStringLiteral("Ce chauffeur n'est pas assignable (statut indisponible/inactif ou permis expiré)."));
        }
        // Behind the code's guard, which every booking carrying it writes too: the last use goes to one booking only, the
        // other reads it used up and gets no reduction.
        const std::optional<Ligne> code =
            s.codePromoId ? std::optional(exigerReference(cx, QStringLiteral("im_codes_promo"), *s.codePromoId, QStringLiteral("Code promo introuvable.")))
                          : std::nullopt;
        const double prixBrut = tarifs.prixSejour(*arrivee, *depart,
                                                  PorteeTarif{.bienId = *s.bienId,
                                                              .categorieId = entierColonne(bien, u"categorie_id"),
                                                              .chambreId = s.chambreId,
                                                              .clientId = s.clientId},
                                                  chambre ? decimalOuNull(chambre->valeur(u"prix_defaut")) : std::nullopt,
                                                  vehicule);
        // Kept apart from the price because it decides whether a use is counted below; the code's
        // id is stored with the booking either way.
        const bool codeApplique = code && tarifs.codePromoValide(*code);
        const double prix = tarifs.appliquerCodePromo(code, prixBrut);
        // A live lease on the period leaves no room for a stay.
        if (!cx.executer(QStringLiteral("SELECT 1 FROM im_locations WHERE bien_id = :b AND statut IN ('actif', 'en_attente') AND "
                                        "date_debut < DATE(:f) + INTERVAL 1 DAY AND (date_fin IS NULL OR date_fin > DATE(:d)) LIMIT 1"),
                         {{"b", *s.bienId}, {"d", d}, {"f", f}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce bien (véhicule) n'est pas disponible sur la période demandée."));
        if (!s.chambreId) {
            // The whole property: no stay of it nor of any of its rooms.
            const bool libre = estLibreSurPeriode(cx, QStringLiteral("bien_id"), *s.bienId, *arrivee, *depart)
                && cx.executer(QStringLiteral("SELECT 1 FROM im_reservations r JOIN im_chambres c ON c.id = r.chambre_id WHERE c.bien_id "
                                              "= :b AND r.statut NOT IN %1 AND r.date_arrivee_prevue < :f AND r.date_depart_prevue > :d "
                                              "LIMIT 1")
                                   .arg(statutsLibres),
                               {{"b", *s.bienId}, {"d", d}, {"f", f}})
                       .lignes.isEmpty();
            if (!libre)
                throw ErreurMetier(QStringLiteral("Ce bien (véhicule) n'est pas disponible sur la période demandée."));
        } else {
            // A room: neither booked itself nor inside a whole-property stay.
            if (!estLibreSurPeriode(cx, QStringLiteral("chambre_id"), *s.chambreId, *arrivee, *depart)
                || !estLibreSurPeriode(cx, QStringLiteral("bien_id"), lireEntier((*chambre)[u"bien_id"]), *arrivee, *depart, true))
                throw ErreurMetier(QStringLiteral("Cette chambre n'est pas disponible sur la période demandée."));
        }
        if (s.chauffeurId) {
            if (!estLibreSurPeriode(cx, QStringLiteral("chauffeur_id"), *s.chauffeurId, *arrivee, *depart))
                throw ErreurMetier(QStringLiteral("Ce chauffeur n'est pas disponible sur la période demandée."));
        }
        // Counted in the same transaction as the booking, so a later refusal or failure gives the
        // use back. COALESCE makes a NULL counter become 1.
        if (codeApplique)
            cx.executer(QStringLiteral("UPDATE im_codes_promo SET usage_actuel = COALESCE(usage_actuel, 0) + 1, updated_at = NOW() WHERE id = :i"),
                        {{"i", *s.codePromoId}});
        // Drawn after every refusal above, so a rejected booking never locks the day's counter.
        const QString numero = prochainNumero(cx);
        // The same :m fills montant_sejour and montant_total because services start at 0: a stay
        // of 300 is stored as 300, 0 and 300. The deposit stays outside the total.
        cx.executer(QStringLiteral("INSERT INTO im_reservations (numero, client_id, bien_id, chambre_id, chauffeur_id, code_promo_id, canal, "
                                   "nombre_personnes, date_arrivee_prevue, date_depart_prevue, statut, montant_sejour, montant_services, "
                                   "montant_total, depot_garantie_montant, notes, cree_par_id, created_at, updated_at) VALUES (:n, :c, :b, "
                                   ":ch, :dr, :p, :canal, :pers, :d, :f, 'en_attente', :m, 0, :m, :depot, :notes, :u, NOW(), NOW())"),
                    {{"n", numero},
                     {"c", *s.clientId},
                     {"b", *s.bienId},
                     {"ch", parametre(s.chambreId)},
                     {"dr", parametre(s.chauffeurId)},
                     {"p", parametre(s.codePromoId)},
                     {"canal", s.canal},
                     {"pers", s.personnes},
                     {"d", d},
                     {"f", f},
                     {"m", prix},
                     {"depot", arrondir(s.depot, 2)},
                     {"notes", texteNettoyeOuNul(s.notes)},
                     {"u", acteur.id}});
        // Only a free room changes status; any other status is kept. A reserved room then leaves
        // optionsChambresLibres, although creer itself judges rooms by dates.
        if (s.chambreId)
            cx.executer(QStringLiteral("UPDATE im_chambres SET statut = 'reservee', updated_at = NOW() WHERE id = :c AND statut = 'libre'"),
                        {{"c", *s.chambreId}});
        return numero;
    });
}

// The list stops at the first 500 names; creer works from the id and has no such limit.
QList<PaireIdLibelle> ServiceReservationsImmo::optionsClients()
{
    exigerDroit(droitNouvelleReservation);
    return chargerOptions(base_, QStringLiteral("SELECT id, nom AS l FROM clients ORDER BY nom LIMIT 500"));
}

// Lists properties whatever their status, so one that is sold can be chosen here and is then
// refused by creer.
QList<PaireIdLibelle> ServiceReservationsImmo::optionsBiens()
{
    exigerDroit(droitNouvelleReservation);
    return chargerOptions(base_, QStringLiteral("SELECT id, nom AS l FROM im_biens ORDER BY nom"));
}

QList<PaireIdLibelle> ServiceReservationsImmo::optionsChambresLibres()
{
    exigerDroit(droitNouvelleReservation);
    return chargerOptions(base_, QStringLiteral("SELECT c.id, CONCAT(b.nom, ' — ', c.numero) AS l FROM im_chambres c JOIN im_biens b ON "
                                                "b.id = c.bien_id WHERE c.statut = 'libre' ORDER BY b.nom, c.numero"));
}

// Narrower than creer, which also accepts drivers on a mission. COALESCE matters because CONCAT
// with a NULL first name would make the whole label NULL.
QList<PaireIdLibelle> ServiceReservationsImmo::optionsChauffeursDisponibles()
{
    exigerDroit(droitNouvelleReservation);
    return chargerOptions(base_, QStringLiteral("SELECT id, CONCAT(nom, ' ', COALESCE(prenom, '')) AS l FROM im_chauffeurs WHERE statut = "
                                                "'disponible' ORDER BY nom"));
}

// Filters on the active flag alone; whether a code still brings a reduction is decided when the
// booking is created.
QList<PaireIdLibelle> ServiceReservationsImmo::optionsCodesPromo()
{
    exigerDroit(droitNouvelleReservation);
    return chargerOptions(base_, QStringLiteral("SELECT id, code AS l FROM im_codes_promo WHERE actif = 1 ORDER BY code"));
}
