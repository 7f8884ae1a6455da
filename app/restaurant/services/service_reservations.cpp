/*
 * Keeps restaurant table bookings and their deposits: lists, entry forms, numbering, status
 * changes, payments and refunds. Public service methods check the user's right first; those that
 * write then do so inside a transaction, where the helpers of the anonymous namespace validate the
 * input and take the locks. Two locks matter, the booked table's guard and the booking's row, and
 * code needing both takes the guard first. The amount paid is kept on the booking beside a history
 * of payments, and statut_paiement is worked out again whenever either amount changes after
 * creation.
 */
#include "restaurant/services/service_reservations.h"

#include "core/donnees/garde.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "till/services/requetes_connexion.h"
#include "till/journees/services/verrous_nommes.h"
#include "kit/libelles_paiement.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace {

const QString reservationIntrouvable = QStringLiteral("Réservation introuvable");

// The aliases qui, tel and numero_table are what Reservation::depuisLigne reads, so a query
// feeding it has to start from here. The client's record wins over the name and telephone typed on
// the booking, and the left joins keep bookings that have no client or no table.
const QString selection = QStringLiteral(
    "SELECT r.*, COALESCE(c.nom, r.nom_client) AS qui, COALESCE(c.telephone, r.telephone_client) AS tel, "
    "t.numero_table AS numero_table FROM reservations r LEFT JOIN clients c ON c.id = r.client_id "
    "LEFT JOIN table_restaurants t ON t.id = r.table_restaurant_id");

// Cuts a stored date-time down to its day: "2025-03-14 00:00:00" gives "2025-03-14", and a bare
// date comes back whole.
QString datePartie(const QString& s) { return s.section(u' ', 0, 0); }
// Drops the seconds: "19:30:00" gives "19:30", the form that the HH:MM check and debutReservation
// expect.
QString heurePartie(const QString& s) { return s.left(5); }
// A duration that reads as 0 counts as 90 minutes. The conflict search, the display and the entry
// form all go through here, so they agree on when such a booking ends.
qint64 dureeLue(const std::optional<QString>& v)
{
    const qint64 d = lireEntier(v);
    return d == 0 ? 90 : d;
}

// Whole number without grouping, for the deposit messages.
QString entier(double v) { return QString::number(static_cast<qint64>(arrondir(v, 0))); }
// Plain decimal with at least one decimal digit (10000.0).
QString decimalSimple(double v)
{
    // Two decimals first, then trailing zeros go until one is left after the point: 12.50 becomes
    // 12.5, 10000.00 becomes 10000.0, and 12.34 is kept.
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(u'0') && !s.endsWith(QStringLiteral(".0")))
        s.chop(1);
    return s;
}

// Formatted by the server as AAAA-MM-JJ text, so the result can be compared directly with an
// entered date.
QString dateServeur(const FonctionRequete& q)
{
    return q(QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y-%m-%d') AS d"), {}).first().texte(u"d");
}

// Shared by the entry checks and the availability query. Leaving aujourdhui empty skips the
// past-date test, which the availability query does.
void verifierDateHeureDuree(const QString& date, const QString& heure, qint64 duree, const std::optional<QString>& aujourdhui)
{
    // Two digits are required for the hour: 09:30 passes, while 9:30 and 24:00 are refused.
    static const QRegularExpression motifHeure(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    if (!estDateIsoValide(date))
        throw ErreurMetier(QStringLiteral("La date de réservation est invalide (AAAA-MM-JJ)."));
    if (!motifHeure.match(heure).hasMatch())
        throw ErreurMetier(QStringLiteral("L'heure doit être au format HH:MM."));
    if (duree < 15 || duree > 600)
        throw ErreurMetier(QStringLiteral("La durée doit être comprise entre 15 et 600 minutes."));
    // Comparing text works because the date has already been checked as ISO, where alphabetical
    // order is date order. Just the day counts: today is accepted whatever the hour.
    if (aujourdhui && date < *aujourdhui)
        throw ErreurMetier(QStringLiteral("La date de réservation ne peut pas être dans le passé."));
}

// Takes the entered form as well as the stored one, since both parts are trimmed before parsing.
QDateTime debutReservation(const QString& date, const QString& heure)
{
    return QDateTime(QDate::fromString(datePartie(date), Qt::ISODate), QTime::fromString(heurePartie(heure), QStringLiteral("HH:mm")));
}

// The number of the first live reservation of the table overlapping the interval, if any.
std::optional<QString> chercherConflitTable(const FonctionRequete& q, std::optional<qint64> table, const QString& date,
                                            const QString& heure, qint64 duree, std::optional<qint64> exclure, bool verrouiller)
{
    // A booking without a table conflicts with nothing.
    if (!table)
        return std::nullopt;
    const QDateTime debut = debutReservation(date, heure);
    // The end may fall on the next day: 23:00 for 120 minutes ends at 01:00. This is why full
    // date-times are compared rather than hours.
    const QDateTime fin = debut.addSecs(duree * 60);
    // The query narrows the search to the day before, the day itself and the day after, which is
    // enough for durations capped at 600 minutes; the exact overlap is tested below. The upper
    // bound carries 23:59:59 so that dates stored with a time on the last day are still found.
    // With exclure empty, id 0 is compared, which stands for no exclusion. FOR UPDATE is added for
    // callers about to write.
    const Lignes l = q(QStringLiteral("SELECT id, numero_reservation, date_reservation, heure_reservation, duree_minutes "
                                      "FROM reservations WHERE table_restaurant_id = :t AND date_reservation BETWEEN :a AND :b "
                                      "AND statut NOT IN ('annulee', 'terminee', 'no_show') AND id <> :x")
                           + (verrouiller ? QStringLiteral(" FOR UPDATE") : QString()),
                       {{"t", *table},
                        {"a", formaterDateIso(debut.date().addDays(-1))},
                        {"b", formaterDateIso(debut.date().addDays(1)) + QStringLiteral(" 23:59:59")},
                        {"x", exclure.value_or(0)}});
    for (const Ligne& r : l) {
        const QDateTime d = debutReservation(r.texte(u"date_reservation"), r.valeur(u"heure_reservation").value_or(QStringLiteral("00:00")));
        const QDateTime f = d.addSecs(dureeLue(r.valeur(u"duree_minutes")) * 60);
        // The ends are open, so bookings may touch: one from 19:00 to 20:30 leaves 20:30 free, but
        // a request for 20:00 meets it, as 20:00 is before 20:30 and 19:00 is before the request's
        // end.
        if (debut < f && d < fin)
            return r.texte(u"numero_reservation");
    }
    return std::nullopt;
}

// Common to creation and modification. dejaEncaisse is 0 for a new booking and the amount already
// paid for an existing one. The first failing rule throws, which abandons the caller's work before
// the booking is written.
void verifierSaisie(ConnexionTransaction& cx, const SaisieReservation& s, double dejaEncaisse)
{
    const FonctionRequete q = requeteSurConnexion(cx);
    static const QRegularExpression courriel(QStringLiteral("^[^\\s@]+@[^\\s@.][^\\s@]*\\.[^\\s@]*[^\\s@.]$"));
    // Trimmed before the test, so a name made of spaces counts as missing.
    const QString nom = s.nomClient.value_or(QString()).trimmed();
    if (!s.clientId && nom.isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom du client est requis pour une réservation sans compte client."));
    verifierLongueur(nom, 150, QStringLiteral("Le nom du client est trop long (150 caractères maximum)."));
    verifierLongueur(s.telephone.value_or(QString()), 30, QStringLiteral("Le téléphone est trop long (30 caractères maximum)."));
    const QString email = s.email.value_or(QString()).trimmed();
    if (!email.isEmpty() && (!courriel.match(email).hasMatch() || longueur(email) > 191))
        throw ErreurMetier(QStringLiteral("L'adresse e-mail est invalide."));
    verifierLongueur(s.notes.value_or(QString()), 1000, QStringLiteral("Les notes sont trop longues (1000 caractères maximum)."));
    // The past-date test reads the server's date, shared by every workstation.
    verifierDateHeureDuree(s.date, s.heure, s.dureeMinutes, dateServeur(q));
    if (s.nombrePersonnes < 1 || s.nombrePersonnes > 100)
        throw ErreurMetier(QStringLiteral("Le nombre de personnes doit être compris entre 1 et 100."));
    verifierNombre(s.montantEstime, QStringLiteral("Le montant estimé"), QStringLiteral("reservations.montant_total"));
    if (s.montantEstime < 0)
        throw ErreurMetier(QStringLiteral("Le montant estimé ne peut pas être négatif."));
    if (s.montantEstime > 1e12)
        throw ErreurMetier(QStringLiteral("Le montant estimé est trop élevé."));
    // Behind their guards, which their deletions write too.
    if (s.clientId)
        exigerReference(cx, QStringLiteral("clients"), *s.clientId, QStringLiteral("Ce client est introuvable."));
    if (s.tableId) {
        const Ligne t = exigerReference(cx, QStringLiteral("table_restaurants"), *s.tableId,
                                        QStringLiteral("Cette table n'existe pas ou n'est plus disponible."));
        const qint64 capacite = lireEntier(t.valeur(u"capacite_table"));
        // A capacity of 0 means no limit is known and the test is skipped. With 4 seats, a party
        // of 6 is refused and a party of 4 accepted.
        if (capacite > 0 && capacite < s.nombrePersonnes)
            throw ErreurMetier(QStringLiteral("Cette table ne peut accueillir que %1 personne(s) (demandé : %2).")
                                   .arg(capacite)
                                   .arg(s.nombrePersonnes));
    }
    // The estimate cannot drop below the deposits: with 100 collected, 80 is refused and 100
    // accepted. Otherwise the amount paid would exceed the total.
    if (s.montantEstime < dejaEncaisse)
        throw ErreurMetier(QStringLiteral("Le montant estimé (") + decimalSimple(s.montantEstime)
                           + QStringLiteral(") ne peut pas être inférieur au montant déjà encaissé (") + decimalSimple(dejaEncaisse)
                           + QStringLiteral(")."));
}

// Binds the columns that creation and modification have in common; the callers add the number and
// user, or the id. Text is trimmed here.
QVariantMap parametresSaisie(const SaisieReservation& s)
{
    // With a client account the typed name is stored as null, so the name shown comes from the
    // client's record and follows its changes. Telephone and e-mail are kept on the booking in
    // both cases.
    return {{"client", parametre(s.clientId)},
            {"nom", s.clientId ? QVariant() : texteOuNul(s.nomClient.value_or(QString()).trimmed())},
            {"tel", texteOuNul(s.telephone.value_or(QString()).trimmed())},
            {"email", texteOuNul(s.email.value_or(QString()).trimmed())},
            {"notes", texteOuNul(s.notes.value_or(QString()).trimmed())},
            {"table", parametre(s.tableId)},
            {"date", s.date},
            {"heure", s.heure},
            {"duree", s.dureeMinutes},
            {"personnes", s.nombrePersonnes},
            {"montant", s.montantEstime}};
}

// To be called after the amounts are written and in the same transaction, since it reads them back
// from the row. For a total of 100, 100 paid gives paye, 40 gives partiel and 0 gives non_paye.
// The test on montant_total keeps a booking estimated at 0 with nothing paid from being marked
// paye.
void actualiserStatutPaiement(ConnexionTransaction& cx, qint64 id)
{
    cx.executer(QStringLiteral("UPDATE reservations SET statut_paiement = CASE WHEN montant_total > 0 AND montant_paye >= montant_total "
                               "THEN 'paye' WHEN montant_paye > 0 THEN 'partiel' ELSE 'non_paye' END WHERE id = :i"),
                {{"i", id}});
}

// Holds the booking's row until the transaction ends, so the status and amounts returned stay true
// while the caller decides and writes. Where the table's guard is needed too, it comes before this
// call; two transactions taking them in opposite orders could block each other.
Ligne verrouiller(ConnexionTransaction& cx, qint64 id)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT statut, montant_total, montant_paye, table_restaurant_id, date_reservation, "
                                                "heure_reservation, duree_minutes FROM reservations WHERE id = :i FOR UPDATE"),
                                 {{"i", id}})
                         .lignes;
    if (l.isEmpty())
        throw ErreurMetier(reservationIntrouvable);
    return l.first();
}

// A booking that holds its table (the conflict rule's statuses).
bool estVivante(const QString& statut)
{
    return statut != u"annulee" && statut != u"terminee" && statut != u"no_show";
}

// Writes the booked table's guard first, so that overlapping bookings of one table are serialised, on a cluster's
// nodes too (a lock read of the table's row, which nobody writes, does not reach the other nodes).
void verrouillerTable(ConnexionTransaction& cx, std::optional<qint64> table)
{
    if (table)
        ecrireGarde(cx, QStringLiteral("reservations_table"), *table);
}

} // namespace

// This list also serves as the set of statuses that changerStatutReservation accepts, so adding an
// entry here opens that status to callers. The reference stays valid, as the list is a
// function-local static.
const QList<QPair<QString, QString>>& libellesStatutsReservation()
{
    static const QList<QPair<QString, QString>> l = {{"en_attente", "En attente"},
                                                     {"confirmee", "Confirmée"},
                                                     {"terminee", "Terminée"},
                                                     {"annulee", "Annulée"},
                                                     {"no_show", "Non présenté"}};
    return l;
}

QString libelleStatutReservation(const QString& statut)
{
    for (const auto& [cle, libelle] : libellesStatutsReservation())
        if (cle == statut)
            return libelle;
    // An unknown status is shown as stored rather than hidden.
    return statut;
}

// "remboursement" is what rembourserAcompte writes when no mode is given, so it gets its own
// label; a code without a label is returned unchanged.
QString libelleModeAcompte(const QString& code)
{
    return code == u"remboursement" ? QStringLiteral("Remboursement") : libellesModesPaiement().value(code, code);
}

// Expects a row produced by the shared selection. A booking with neither a client name nor a typed
// one shows a dash.
Reservation Reservation::depuisLigne(const Ligne& l)
{
    Reservation r;
    r.id = lireEntier(l.valeur(u"id"));
    r.numero = l.texte(u"numero_reservation");
    r.qui = l.valeur(u"qui").value_or(QStringLiteral("—"));
    r.telephone = l.valeur(u"tel");
    r.numeroTable = l.valeur(u"numero_table");
    r.date = datePartie(l.texte(u"date_reservation"));
    r.heure = heurePartie(l.texte(u"heure_reservation"));
    r.dureeMinutes = dureeLue(l.valeur(u"duree_minutes"));
    r.nombrePersonnes = lireEntier(l.valeur(u"nombre_personnes"));
    r.statut = l.texte(u"statut");
    r.montantTotal = lireDecimal(l.valeur(u"montant_total"));
    r.montantPaye = lireDecimal(l.valeur(u"montant_paye"));
    r.statutPaiement = l.valeur(u"statut_paiement").value_or(QStringLiteral("non_paye"));
    return r;
}

// The proposed day is the workstation's, while verifierSaisie judges it by the server's: if the
// two clocks disagree about the day, the proposal itself can be refused.
SaisieReservation SaisieReservation::nouvelle()
{
    SaisieReservation s;
    s.date = formaterDateIso(QDate::currentDate());
    return s;
}

CompteursReservations ServiceReservations::compterReservations()
{
    exigerDroit(QStringLiteral("resto_reservation.view"));
    // A comparison is worth 1 or 0 in MySQL, so SUM counts the matching rows; on an empty table
    // SUM gives null, which COALESCE turns into 0. Without GROUP BY one row always comes back,
    // hence first() with no test. LEFT keeps the day of a date stored with a time. Today's count
    // takes any status, whereas the amount adds up pending and confirmed bookings.
    const Ligne l = base_.requete(QStringLiteral(
        "SELECT COALESCE(SUM(statut = 'en_attente'), 0) AS a, COALESCE(SUM(statut = 'confirmee'), 0) AS c, "
        "COALESCE(SUM(LEFT(date_reservation, 10) = DATE_FORMAT(CURDATE(), '%Y-%m-%d')), 0) AS j, "
        "COALESCE(SUM(CASE WHEN statut IN ('en_attente', 'confirmee') THEN montant_total ELSE 0 END), 0) AS ca FROM reservations")).first();
    return {lireEntier(l.valeur(u"a")), lireEntier(l.valeur(u"c")), lireEntier(l.valeur(u"j")), lireDecimal(l.valeur(u"ca"))};
}

// Pages count from 0. Empty filters are left out and the others are joined by AND; the total is
// counted with the same conditions as the page, so it covers every page of the filtered list.
PageReservations ServiceReservations::listerReservations(const QString& date, int page, const QString& recherche, const QString& statut)
{
    exigerDroit(QStringLiteral("resto_reservation.view"));
    QStringList conditions;
    QVariantMap p;
    const QString d = date.trimmed();
    if (!d.isEmpty()) {
        if (!estDateIsoValide(d))
            throw ErreurMetier(QStringLiteral("La date du filtre est invalide (AAAA-MM-JJ)."));
        // A range on the stored text keeps the index usable; a date-time value sorts inside it.
        conditions << QStringLiteral("r.date_reservation >= :d AND r.date_reservation < :d2");
        p["d"] = d;
        // The tilde sorts after a space, so "2025-03-14 19:00" falls below "2025-03-14~", while
        // "2025-03-15" is already above it.
        p["d2"] = d + QStringLiteral("~");
    }
    if (!statut.isEmpty()) {
        conditions << QStringLiteral("r.statut = :s");
        p["s"] = statut;
    }
    if (!recherche.trimmed().isEmpty()) {
        conditions << QStringLiteral("(r.numero_reservation LIKE :q OR r.nom_client LIKE :q OR r.telephone_client LIKE :q OR c.nom LIKE :q)");
        p["q"] = motifContient(recherche.trimmed());
    }
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    PageReservations r;
    // Needs the clients join because the search looks at c.nom, but not the tables join, which no
    // condition uses.
    r.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM reservations r LEFT JOIN clients c ON c.id = r.client_id")
                                           + where,
                                       p)
                             .first()
                             .valeur(u"n"));
    // Added after the count, whose query has no such parameter. A negative page is read as the
    // first one. taillePage must stay equal to the literal LIMIT 20 below, or pages would overlap
    // or skip rows.
    p["o"] = std::max(0, page) * taillePage;
    // The id closes the sort: bookings with the same day and hour keep a fixed order, so none
    // moves between two pages.
    for (const Ligne& l : base_.requete(selection + where
                                            + QStringLiteral(" ORDER BY r.date_reservation DESC, r.heure_reservation DESC, r.id DESC "
                                                             "LIMIT 20 OFFSET :o"),
                                        p))
        r.reservations << Reservation::depuisLigne(l);
    return r;
}

Reservation ServiceReservations::chargerReservation(qint64 id)
{
    exigerDroit(QStringLiteral("resto_reservation.view"));
    const Lignes l = base_.requete(selection + QStringLiteral(" WHERE r.id = :i"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(reservationIntrouvable);
    return Reservation::depuisLigne(l.first());
}

// In order of entry. Refunds come back as negative amounts, since they share the payments' table.
// The left joins keep a payment whose user or payment mode has no matching row; the name is then
// empty.
QList<PaiementReservation> ServiceReservations::listerPaiementsReservation(qint64 id)
{
    exigerDroit(QStringLiteral("resto_reservation.view"));
    QList<PaiementReservation> liste;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT p.montant, p.mode_paiement, p.reference, p.date_paiement, u.name, m.nom AS nom_mode "
                                                       "FROM reservation_paiements p LEFT JOIN users u ON u.id = p.user_id "
                                                       "LEFT JOIN moyens_paiement m ON m.code = p.mode_paiement "
                                                       "WHERE p.reservation_id = :i ORDER BY p.id"),
                                        {{"i", id}}))
        liste << PaiementReservation{lireDecimal(l.valeur(u"montant")), l.texte(u"mode_paiement"), l.valeur(u"reference"),
                                     l.texte(u"date_paiement"), l.valeur(u"name"), l.valeur(u"nom_mode")};
    return liste;
}

// Reads the raw booking rather than the joined selection: the form gets the name typed on the
// booking, not the client's, and saving it does not copy one into the other. The id set here is
// what modifierReservation requires.
SaisieReservation ServiceReservations::chargerSaisieReservation(qint64 id)
{
    exigerDroit(QStringLiteral("resto_reservation.view"));
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM reservations WHERE id = :i"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(reservationIntrouvable);
    const Ligne& r = l.first();
    SaisieReservation s;
    s.id = id;
    s.clientId = entierColonne(r, u"client_id");
    s.nomClient = r.valeur(u"nom_client");
    s.telephone = r.valeur(u"telephone_client");
    s.email = r.valeur(u"email_client");
    s.tableId = entierColonne(r, u"table_restaurant_id");
    s.date = datePartie(r.texte(u"date_reservation"));
    s.heure = heurePartie(r.texte(u"heure_reservation"));
    s.dureeMinutes = dureeLue(r.valeur(u"duree_minutes"));
    s.nombrePersonnes = lireEntier(r.valeur(u"nombre_personnes"));
    s.montantEstime = lireDecimal(r.valeur(u"montant_total"));
    s.notes = r.valeur(u"notes");
    return s;
}

QList<TableReservable> ServiceReservations::listerTablesReservables()
{
    exigerDroit(QStringLiteral("resto_reservation.view"));
    QList<TableReservable> l;
    // A null status counts as usable and has to be tested apart, because NULL <> 'inactive' is not
    // true in SQL and would drop the row.
    for (const Ligne& r : base_.requete(QStringLiteral("SELECT id, numero_table, capacite_table FROM table_restaurants WHERE "
                                                       "(statut IS NULL OR statut <> 'inactive') AND deleted_at IS NULL ORDER BY numero_table")))
        l << TableReservable{lireEntier(r.valeur(u"id")), r.texte(u"numero_table"), lireEntier(r.valeur(u"capacite_table"))};
    return l;
}

QList<ClientReservable> ServiceReservations::listerClientsReservables()
{
    exigerDroit(QStringLiteral("resto_reservation.view"));
    QList<ClientReservable> l;
    for (const Ligne& r : base_.requete(QStringLiteral("SELECT id, nom FROM clients WHERE deleted_at IS NULL ORDER BY nom")))
        l << ClientReservable{lireEntier(r.valeur(u"id")), r.texte(u"nom")};
    return l;
}

// Returns the number given to the new booking. The table's guard comes first, then the checks,
// then the conflict search, so that two requests for the same table cannot both find it free.
QString ServiceReservations::creerReservation(const SaisieReservation& saisie)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("resto_reservation.create"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerTable(cx, saisie.tableId);
        verifierSaisie(cx, saisie, 0);
        if (const auto conflit = chercherConflitTable(requeteSurConnexion(cx), saisie.tableId, saisie.date, saisie.heure,
                                                      saisie.dureeMinutes, std::nullopt, true))
            throw ErreurMetier(QStringLiteral("Table déjà réservée (réservation ") + *conflit + QStringLiteral(")."));
        // The server's year; the year's first number has no row to lock, hence the named lock.
        const QString annee = cx.executer(QStringLiteral("SELECT YEAR(CURDATE()) AS a")).lignes.first().texte(u"a");
        const QString prefixe = QStringLiteral("RES-") + annee + u'-';
        // The lock's name carries the year, as the prefix does, so each year is numbered on its
        // own.
        if (!prendreVerrouNomme(cx, QStringLiteral("corvelle_reservations_") + annee))
            throw ErreurMetier(QStringLiteral("Numérotation occupée par un autre poste : réessayez."));
        // Neither lock reaches the other nodes of a cluster: the year's guard does.
        ecrireGarde(cx, QStringLiteral("numerotation_reservations"), annee);
        // Sorted by id, not by number: as text, RES-2025-9999 would come above RES-2025-10000 and
        // the count would stall. Removing the pattern's first character drops the leading
        // wildcard, leaving a search on the start of the number.
        const Lignes dernier = cx.executer(QStringLiteral("SELECT numero_reservation FROM reservations WHERE numero_reservation LIKE :p "
                                                          "ORDER BY id DESC LIMIT 1 FOR UPDATE"),
                                           {{"p", motifContient(prefixe).mid(1)}})
                                   .lignes;
        // With no booking yet under this year's prefix, numbering starts at 1.
        qint64 compteur = 1;
        if (!dernier.isEmpty()) {
            bool ok = false;
            const qint64 n = dernier.first().texte(u"numero_reservation").mid(prefixe.size()).toLongLong(&ok);
            if (ok)
                compteur = n + 1;
        }
        // Padded to four digits: after RES-2025-0007 comes RES-2025-0008. Beyond 9999 the number
        // simply grows, as 4 is a minimum width.
        const QString numero = prefixe + QStringLiteral("%1").arg(compteur, 4, 10, QChar(u'0'));
        QVariantMap p = parametresSaisie(saisie);
        p["numero"] = numero;
        p["user"] = acteur.id;
        // A booking starts pending with nothing paid, so non_paye is written directly instead of
        // being computed.
        cx.executer(QStringLiteral("INSERT INTO reservations (numero_reservation, client_id, nom_client, telephone_client, email_client, "
                                   "table_restaurant_id, date_reservation, heure_reservation, duree_minutes, nombre_personnes, statut, "
                                   "montant_total, montant_paye, statut_paiement, notes, user_id, created_at, updated_at) VALUES "
                                   "(:numero, :client, :nom, :tel, :email, :table, :date, :heure, :duree, :personnes, 'en_attente', "
                                   ":montant, 0, 'non_paye', :notes, :user, NOW(), NOW())"),
                    p);
        return numero;
    });
}

// Changes the details but leaves the status as it is. Only the table asked for is guarded: giving
// up the former one cannot create a conflict.
void ServiceReservations::modifierReservation(const SaisieReservation& saisie)
{
    exigerDroit(QStringLiteral("resto_reservation.edit"));
    if (!saisie.id)
        throw ErreurMetier(reservationIntrouvable);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerTable(cx, saisie.tableId);
        const Ligne r = verrouiller(cx, *saisie.id);
        const QString statut = r.texte(u"statut");
        // Finished and cancelled bookings are frozen; a no-show can still be edited.
        if (statut == QStringLiteral("terminee") || statut == QStringLiteral("annulee"))
            throw ErreurMetier(QStringLiteral("Cette réservation ne peut plus être modifiée (") + libelleStatutReservation(statut)
                               + QStringLiteral(")."));
        // The amount paid comes from the locked row, so no payment can slip in between this check
        // and the update.
        verifierSaisie(cx, saisie, lireDecimal(r.valeur(u"montant_paye")));
        // The booking's own id is excluded, otherwise moving it by half an hour would clash with
        // its own former slot.
        if (const auto conflit = chercherConflitTable(requeteSurConnexion(cx), saisie.tableId, saisie.date, saisie.heure,
                                                      saisie.dureeMinutes, saisie.id, true))
            throw ErreurMetier(QStringLiteral("Table déjà réservée (réservation ") + *conflit + QStringLiteral(")."));
        QVariantMap p = parametresSaisie(saisie);
        p["id"] = *saisie.id;
        cx.executer(QStringLiteral("UPDATE reservations SET client_id = :client, nom_client = :nom, telephone_client = :tel, "
                                   "email_client = :email, table_restaurant_id = :table, date_reservation = :date, "
                                   "heure_reservation = :heure, duree_minutes = :duree, nombre_personnes = :personnes, "
                                   "montant_total = :montant, notes = :notes, updated_at = NOW() WHERE id = :id"),
                    p);
        // A new estimate can change the payment state: with 100 paid out of 100, raising the total
        // to 150 turns paye into partiel.
        actualiserStatutPaiement(cx, *saisie.id);
    });
}

// An indication for the form, read without locks: the table may be taken before the booking is
// saved, so creation and modification search again under the guard. A conflict is returned as
// text, whereas malformed input throws.
QString ServiceReservations::verifierDisponibiliteTable(qint64 tableId, const QString& date, const QString& heure, qint64 duree,
                                                        std::optional<qint64> exclure)
{
    exigerDroit(QStringLiteral("resto_reservation.view"));
    verifierDateHeureDuree(date, heure, duree, std::nullopt);
    const auto conflit = chercherConflitTable(requeteViaBaseDonnees(base_), tableId, date, heure, duree, exclure, false);
    return conflit ? QStringLiteral("Table déjà réservée (réservation ") + *conflit + QStringLiteral(").")
                   : QStringLiteral("Table disponible.");
}

// Three built-in modes first, then the active ones from the database in their display order.
// encaisserAcompte accepts exactly these codes, so deactivating a mode there also stops new
// deposits under it, unless it is one of the three.
QList<ModePaiementReservation> ServiceReservations::listerModesAcompte()
{
    exigerDroit(QStringLiteral("resto_reservation.view"));
    QList<ModePaiementReservation> l;
    for (const char* code : {"espece", "cheque", "virement"})
        l << ModePaiementReservation{QString::fromLatin1(code), libelleModeAcompte(QString::fromLatin1(code))};
    for (const Ligne& r : base_.requete(QStringLiteral("SELECT code, nom FROM moyens_paiement WHERE actif = 1 ORDER BY ordre, nom")))
        l << ModePaiementReservation{r.texte(u"code"), r.texte(u"nom")};
    return l;
}

void ServiceReservations::encaisserAcompte(qint64 id, double montant, const QString& mode, const QString& reference)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("resto_reservation.edit"));
    verifierNombre(montant, QStringLiteral("Le montant"), QStringLiteral("reservation_paiements.montant"));
    // Written as a negation so that NaN is refused too: montant < 1 would be false for it and let
    // it through. Amounts below 1 are refused.
    if (!(montant >= 1))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur à 0."));
    verifierLongueur(reference, 100, QStringLiteral("La référence est trop longue (100 caractères maximum)."));
    bool connu = false;
    for (const ModePaiementReservation& m : listerModesAcompte())
        connu = connu || m.code == mode;
    if (!connu)
        throw ErreurMetier(QStringLiteral("Mode de paiement invalide."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Holding the row makes two deposits on one booking wait for each other, so the second
        // sees the balance left by the first.
        const Ligne r = verrouiller(cx, id);
        if (r.texte(u"statut") == QStringLiteral("annulee"))
            throw ErreurMetier(QStringLiteral("Impossible d'enregistrer un paiement sur une réservation annulée."));
        const double total = lireDecimal(r.valeur(u"montant_total"));
        // Without an estimate there is no remainder to compare the deposit with.
        if (total <= 0)
            throw ErreurMetier(QStringLiteral("Renseignez d'abord un montant estimé avant d'encaisser un acompte."));
        const double reste = std::max(0.0, total - lireDecimal(r.valeur(u"montant_paye")));
        // The small margin absorbs binary rounding: 2.3 - 1.1 comes out just under 1.2, and a
        // deposit of 1.2 settling the balance would otherwise be refused.
        if (montant > reste + 1e-9)
            throw ErreurMetier(QStringLiteral("Le montant ") + entier(montant) + QStringLiteral(" dépasse le reste à payer (") + entier(reste)
                               + QStringLiteral(")."));
        // The history line and the running total are written in one transaction with the same
        // rounded amount, so they cannot drift apart.
        cx.executer(QStringLiteral("INSERT INTO reservation_paiements (reservation_id, montant, mode_paiement, reference, date_paiement, "
                                   "user_id, created_at, updated_at) VALUES (:i, :m, :mode, :ref, NOW(), :u, NOW(), NOW())"),
                    {{"i", id}, {"m", arrondirCentimes(montant)}, {"mode", mode}, {"ref", texteOuNul(reference.trimmed())}, {"u", acteur.id}});
        cx.executer(QStringLiteral("UPDATE reservations SET montant_paye = montant_paye + :m, updated_at = NOW() WHERE id = :i"),
                    {{"m", arrondirCentimes(montant)}, {"i", id}});
        actualiserStatutPaiement(cx, id);
    });
}

// The status is not tested, so a refund goes through whatever state the booking is in. The mode is
// free text limited in length, not checked against the list used for deposits.
void ServiceReservations::rembourserAcompte(qint64 id, double montant, const QString& mode, const QString& reference)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("resto_reservation.edit"));
    verifierNombre(montant, QStringLiteral("Le montant"), QStringLiteral("reservation_paiements.montant"));
    if (!(montant >= 1))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur à 0."));
    if (longueur(mode) > 50 || longueur(reference) > 100)
        throw ErreurMetier(QStringLiteral("Le mode ou la référence est trop long."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne r = verrouiller(cx, id);
        const double paye = lireDecimal(r.valeur(u"montant_paye"));
        // Cannot return more than is held at this moment, with the same rounding margin as
        // deposits.
        if (montant > paye + 1e-9)
            throw ErreurMetier(QStringLiteral("Le remboursement (") + entier(montant) + QStringLiteral(") dépasse l'acompte encaissé (")
                               + entier(paye) + QStringLiteral(")."));
        const QString m = mode.trimmed().isEmpty() ? QStringLiteral("remboursement") : mode.trimmed();
        // Stored as a negative payment: refunding 20 out of 50 adds a line of -20 and leaves 30
        // paid, so the booking is partiel if its total is above 30.
        cx.executer(QStringLiteral("INSERT INTO reservation_paiements (reservation_id, montant, mode_paiement, reference, date_paiement, "
                                   "user_id, created_at, updated_at) VALUES (:i, :m, :mode, :ref, NOW(), :u, NOW(), NOW())"),
                    {{"i", id}, {"m", -arrondirCentimes(montant)}, {"mode", m}, {"ref", texteOuNul(reference.trimmed())}, {"u", acteur.id}});
        // GREATEST keeps the amount paid from going below zero when the margin or the rounding
        // lets through slightly more than was held.
        cx.executer(QStringLiteral("UPDATE reservations SET montant_paye = GREATEST(0, montant_paye - :m), updated_at = NOW() WHERE id = :i"),
                    {{"m", arrondirCentimes(montant)}, {"i", id}});
        actualiserStatutPaiement(cx, id);
    });
}

// Cancelled and finished are final; a no-show may go back to any known status, provided its table
// is still free when the new status holds it.
void ServiceReservations::changerStatutReservation(qint64 id, const QString& statut)
{
    exigerDroit(QStringLiteral("resto_reservation.edit"));
    bool connu = false;
    for (const auto& p : libellesStatutsReservation())
        connu = connu || p.first == statut;
    if (!connu)
        throw ErreurMetier(QStringLiteral("Statut inconnu."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The table first, as a new booking locks it, when the booking may become live again.
        const Lignes t = cx.executer(QStringLiteral("SELECT table_restaurant_id FROM reservations WHERE id = :i"), {{"i", id}}).lignes;
        // An id that matches nothing has no table to guard; the row lock below then reports the
        // booking as not found.
        if (!t.isEmpty())
            verrouillerTable(cx, entierColonne(t.first(), u"table_restaurant_id"));
        const Ligne r = verrouiller(cx, id);
        const QString actuel = r.texte(u"statut");
        if (actuel == QStringLiteral("annulee") || actuel == QStringLiteral("terminee"))
            throw ErreurMetier(QStringLiteral("Le statut d'une réservation ") + libelleStatutReservation(actuel).toLower()
                               + QStringLiteral(" ne peut plus être modifié."));
        const double paye = lireDecimal(r.valeur(u"montant_paye"));
        // The deposit has to be refunded down to 0 first, so a cancelled booking does not keep a
        // client's money.
        if (statut == QStringLiteral("annulee") && paye > 0)
            throw ErreurMetier(QStringLiteral("Annulation impossible : un acompte de ") + entier(paye)
                               + QStringLiteral(" a été encaissé. Remboursez-le d'abord."));
        // Nothing to write, but this comes after the refusals: asking to cancel a booking already
        // cancelled is still an error.
        if (actuel == statut)
            return;
        // The search is needed only when a booking takes its table back: while it was a no-show,
        // its slot could be given to someone else. Going from pending to confirmed skips it, since
        // the table was already held.
        if (!estVivante(actuel) && estVivante(statut)) {
            if (const auto conflit = chercherConflitTable(requeteSurConnexion(cx), entierColonne(r, u"table_restaurant_id"),
                                                          r.texte(u"date_reservation"),
                                                          r.valeur(u"heure_reservation").value_or(QStringLiteral("00:00")),
                                                          dureeLue(r.valeur(u"duree_minutes")), id, true))
                throw ErreurMetier(QStringLiteral("Table déjà réservée (réservation ") + *conflit + QStringLiteral(")."));
        }
        cx.executer(QStringLiteral("UPDATE reservations SET statut = :s, updated_at = NOW() WHERE id = :i"), {{"s", statut}, {"i", id}});
    });
}

void ServiceReservations::supprimerReservation(qint64 id)
{
    exigerDroit(QStringLiteral("resto_reservation.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(
            cx, QStringLiteral("reservations"), id, reservationIntrouvable,
            [](const Ligne& r, const Dependances&) {
                // Throwing from this callback refuses the deletion. The test is on the balance,
                // not on the history: a deposit of 50 refunded in full leaves 0 and passes here.
                if (lireDecimal(r.valeur(u"montant_paye")) > 0)
                    throw ErreurMetier(QStringLiteral("Suppression impossible : des paiements existent (historique à conserver). "
                                                      "Remboursez puis annulez plutôt."));
            },
            Suppression::Definitive, {QStringLiteral("reservation_paiements.reservation_id")});
    });
}
