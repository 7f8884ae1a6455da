/*
 * Creates leases with their rent schedule, day-based number and contract text, and lists or
 * exports them. creerLocation checks the input first, then works in one transaction: it locks the
 * client, property and driver, refuses overlapping bookings, writes the lease and its due dates,
 * and takes the number last. The day's counter row is shared by all creations, so it is locked as
 * late as possible. The choice lists feed the form, but the transaction decides again under its
 * locks, since a choice may be out of date by then. The export reuses the listing and its right.
 */
#include "realestate/services/service_locations.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/ecrans/formulaire.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "kit/documents/fichiers.h"
#include "realestate/services/statuts_immo.h"

#include <QDateTime>

namespace {

QString entierArrondi(const QString& montant)
{
    // Contract amounts are printed without decimals or exponent: "1250.75" becomes "1251".
    return QString::number(static_cast<qint64>(arrondir(lireDecimal(montant), 0)));
}

// The leases page's own right, as the page catalogue opens it; its new lease form's.
const QString droitPageLocations = QStringLiteral("immobilier.locations.view");
const QString droitGererLocations = QStringLiteral("immobilier.locations.manage");

QString fin100Ans(const QDate& debut, const std::optional<QDate>& fin)
{
    // Gives an open-ended lease a far end so that the overlap tests can compare :f with a real
    // date: a start on 2024-03-01 gives 2124-03-01. The lease row itself stores NULL.
    return formaterDateIso(fin ? *fin : debut.addYears(100));
}

} // namespace

std::optional<QDate> lireDateIsoStricte(const QString& texte)
{
    // Blank or malformed text gives nullopt rather than an error, which lets the caller say which
    // of its dates is wrong.
    const QString t = texte.trimmed();
    if (!estDateIsoValide(t))
        return std::nullopt;
    return QDate::fromString(t, Qt::ISODate);
}

QList<QDate> datesEcheances(const QDate& debut, const std::optional<QDate>& fin, int jour)
{
    QList<QDate> dates;
    // The first due date falls in the month of the start, whatever the start day. jour must lie
    // within 1 to 28, as creerLocation checks, so that the date exists in every month and
    // addMonths never shortens it.
    const QDate premiere(debut.year(), debut.month(), jour);
    // Both ends are included: an open-ended lease gets 13 dates, from the first to the same day a
    // year later. A lease from 3 to 20 March with jour 28 gets none, because its first date is
    // already past the end.
    const QDate derniere = fin ? *fin : premiere.addMonths(12);
    for (QDate d = premiere; d <= derniere; d = d.addMonths(1))
        dates << d;
    return dates;
}

QList<PaireIdLibelle> ServiceLocations::choixClients()
{
    exigerDroit(droitGererLocations);
    // The form sees at most the first 500 clients by name. These choices need the right to manage
    // leases, not the one to view the page.
    return chargerOptions(base_, QStringLiteral("SELECT id, nom AS l FROM clients ORDER BY nom LIMIT 500"));
}

QList<PaireIdLibelle> ServiceLocations::choixBiensDisponibles()
{
    exigerDroit(droitGererLocations);
    // Matches the status that creerLocation requires once the property is locked.
    return chargerOptions(base_, QStringLiteral("SELECT id, nom AS l FROM im_biens WHERE statut = 'disponible' ORDER BY nom"));
}

QList<PaireIdLibelle> ServiceLocations::choixChauffeursDisponibles()
{
    exigerDroit(droitGererLocations);
    // COALESCE matters because CONCAT returns NULL as soon as one part is NULL, which would blank
    // the label of a driver without a first name.
    return chargerOptions(base_, QStringLiteral("SELECT id, CONCAT(nom, ' ', COALESCE(prenom, '')) AS l FROM im_chauffeurs WHERE "
                                                "statut = 'disponible' ORDER BY nom"));
}

QString ServiceLocations::texteLectureCompteurJour()
{
    // Must run inside a transaction, which holds the row lock until it ends. j is the database's
    // own day without dashes, ready for the lease number.
    return QStringLiteral("SELECT dernier, DATE_FORMAT(jour, '%Y%m%d') AS j FROM im_compteurs_locations WHERE jour = CURDATE() FOR "
                          "UPDATE");
}

Ligne ServiceLocations::verrouillerCompteurJour(ConnexionTransaction& cx)
{
    const QString lire = texteLectureCompteurJour();
    // The lock is tried first and the row is added only when missing. IGNORE lets another
    // workstation's insert win without an error, and the second read then locks whichever row
    // exists, so first() has one to return.
    Lignes compteur = cx.executer(lire).lignes;
    if (compteur.isEmpty()) {
        // Written before the transaction by creerLocation; missing only when the day has just turned.
        cx.executer(QStringLiteral("INSERT IGNORE INTO im_compteurs_locations (jour, dernier) VALUES (CURDATE(), 0)"));
        compteur = cx.executer(lire).lignes;
    }
    return compteur.first();
}

bool ServiceLocations::estChauffeurLibre(ConnexionTransaction& cx, qint64 chauffeurId, const QDate& debut,
                                         const std::optional<QDate>& fin)
{
    // Periods are half-open: two leases clash when each starts before the other ends. One ending
    // on 1 June therefore leaves the driver free for one starting on 1 June.
    const QVariantMap p{{"c", chauffeurId}, {"d", formaterDateIso(debut)}, {"f", fin100Ans(debut, fin)}};
    if (!cx.executer(QStringLiteral("SELECT 1 FROM im_locations WHERE chauffeur_id = :c AND statut IN ('actif', 'en_attente') AND "
                                    "date_debut < :f AND (date_fin IS NULL OR date_fin > :d) LIMIT 1"),
                     p)
             .lignes.isEmpty())
        return false;
    // Reached when no lease clashes; the driver is free if no stay does either. A stay already
    // checked out no longer blocks, even if its planned departure is later.
    return cx.executer(QStringLiteral("SELECT 1 FROM im_reservations WHERE chauffeur_id = :c AND statut NOT IN ('annulee', "
                                      "'no_show', 'expiree', 'checkout') AND date_arrivee_prevue < :f AND date_depart_prevue > "
                                      ":d LIMIT 1"),
                       p)
        .lignes.isEmpty();
}

QString ServiceLocations::redigerContrat(const Ligne& l, const QString& numero, const QString& nomClient, const Ligne& bien)
{
    // l is the row read back from the database, so flags and amounts arrive as text and "1" means
    // automatic renewal. Renewal is mentioned only for a lease without an end date.
    const QString ligne9 =
        l.estNul(u"date_fin")
            ? QStringLiteral("Durée indéterminée, renouvellement %1.")
                  .arg(l[u"renouvellement_auto"] == QLatin1String("1") ? QStringLiteral("automatique") : QStringLiteral("non automatique"))
            : QStringLiteral("Date de fin : ") + formaterDateJjMmAaaa(l[u"date_fin"]);
    // The number is a parameter because the row still carries its provisional one when the
    // contract is drafted. Both values of "%1 (%2)" go into a single arg call, so a property name
    // containing "%2" isn't replaced in turn. Empty entries become blank lines once joined.
    return QStringList{
        QStringLiteral("CONTRAT DE LOCATION N° ") + numero,
        QString(),
        QStringLiteral("Entre le bailleur et ") + nomClient + QStringLiteral(", ci-après désigné « le locataire »."),
        QString(),
        QStringLiteral("Bien loué : %1 (%2)").arg(bien[u"nom"], bien[u"code"]),
        QStringLiteral("Adresse : ") + bien[u"adresse"],
        QString(),
        QStringLiteral("Date de début : ") + formaterDateJjMmAaaa(l[u"date_debut"]),
        ligne9,
        QString(),
        QStringLiteral("Loyer mensuel : ") + entierArrondi(l[u"loyer_mensuel"]),
        QStringLiteral("Charges mensuelles : ") + entierArrondi(l[u"charges_mensuelles"]),
        QStringLiteral("Dépôt garantie : ") + entierArrondi(l[u"depot_garantie_montant"]),
        QStringLiteral("Échéance de paiement : le %1 de chaque mois.").arg(l[u"jour_echeance"]),
        QString(),
        QStringLiteral("Le locataire s'engage à occuper les lieux en bon père de famille et à s'acquitter du loyer à chaque "
                       "échéance."),
    }
        .join(u'\n');
}

QString ServiceLocations::creerLocation(const NouvelleLocation& n)
{
    exigerDroit(droitGererLocations);
    if (!n.clientId)
        throw ErreurMetier(QStringLiteral("Le client est requis."));
    if (!n.bienId)
        throw ErreurMetier(QStringLiteral("Le bien est requis."));
    const auto debut = lireDateIsoStricte(n.dateDebut);
    if (!debut)
        throw ErreurMetier(QStringLiteral("La date de début est invalide (AAAA-MM-JJ)."));
    std::optional<QDate> fin;
    // A blank end date means an open-ended lease, while a filled but invalid one is refused rather
    // than taken as blank.
    if (const auto texteFin = texteOuNull(n.dateFin)) {
        fin = lireDateIsoStricte(*texteFin);
        if (!fin)
            throw ErreurMetier(QStringLiteral("La date de fin est invalide (AAAA-MM-JJ)."));
        // Equal dates are refused too: with half-open periods, such a lease would cover no day.
        if (*fin <= *debut)
            throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure à la date de début."));
    }
    verifierNombre(n.loyer, QStringLiteral("Le loyer mensuel"), QStringLiteral("im_locations.loyer_mensuel"));
    verifierNombre(n.charges, QStringLiteral("Les charges mensuelles"), QStringLiteral("im_locations.charges_mensuelles"));
    verifierNombre(n.depot, QStringLiteral("Le dépôt de garantie"), QStringLiteral("im_locations.depot_garantie_montant"));
    if (n.loyer < 0 || n.charges < 0 || n.depot < 0)
        throw ErreurMetier(QStringLiteral("Les montants ne peuvent pas être négatifs."));
    // Every month has a 28th, so a due day in this range needs no adjustment in February.
    if (n.jourEcheance < 1 || n.jourEcheance > 28)
        throw ErreurMetier(QStringLiteral("Le jour d'échéance doit être compris entre 1 et 28."));

    const QString d = formaterDateIso(*debut);
    const QString f = fin100Ans(*debut, fin);
    // The day's counter row exists before any transaction locks it: two
    // transactions inserting it would deadlock on their shared locks. Once
    // seen it stays, and inserting it again would wait behind its holder.
    // The session's dates are in UTC.
    if (jourCompteurVu_ != QDateTime::currentDateTimeUtc().date().toString(QStringLiteral("yyyyMMdd")))
        base_.executer(QStringLiteral("INSERT IGNORE INTO im_compteurs_locations (jour, dernier) VALUES (CURDATE(), 0)"));
    // The lambda changes no state of the service and rebuilds its statement lists at each run, so
    // a replay starts afresh from n and the checked dates. The number leaves it as a return value,
    // and jourCompteurVu_ is updated after it succeeds.
    const QString numero = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // One message: the locks, then what decides the lease, read under them.
        // The client's name comes with its lock: the contract names it below.
        // The guards, which every lease and stay of the property or the driver
        // writes, hold the rule across a cluster's nodes. The property is marked
        // in the same message: a refusal below rolls it back.
        const QVariantMap periode{{"b", *n.bienId}, {"d", d}, {"f", f}};
        // The client is only read, so a shared lock is enough to keep the row in place; the
        // property is rewritten further on and takes an exclusive one. Results are read back by
        // position, so adding or moving a statement here means changing the ranks below.
        QList<std::pair<QString, QVariantMap>> suite{
            {QStringLiteral("SELECT nom FROM clients WHERE id = :i LOCK IN SHARE MODE"), {{"i", *n.clientId}}},
            {QStringLiteral("SELECT * FROM im_biens WHERE id = :i FOR UPDATE"), {{"i", *n.bienId}}},
            instructionGarde(QStringLiteral("im_biens"), QString::number(*n.bienId)),
        };
        if (n.chauffeurId) {
            // The licence is compared with the database's day. A missing expiry date makes that
            // comparison NULL, hence the separate sans_permis column, which lets such a driver
            // through.
            suite << std::pair{QStringLiteral("SELECT statut, date_expiration_permis >= CURDATE() AS permis_ok, date_expiration_permis "
                                              "IS NULL AS sans_permis FROM im_chauffeurs WHERE id = :i FOR UPDATE"),
                               QVariantMap{{"i", *n.chauffeurId}}};
            suite << instructionGarde(QStringLiteral("im_chauffeurs"), QString::number(*n.chauffeurId));
        }
        // Never let twice: a live lease or a blocking stay on the period.
        suite << std::pair{QStringLiteral("SELECT 1 FROM im_locations WHERE bien_id = :b AND statut IN ('actif', 'en_attente') AND "
                                          "date_debut < :f AND (date_fin IS NULL OR date_fin > :d) LIMIT 1"),
                           periode};
        // A stay may point to the property itself or to one of its rooms; either way it blocks the
        // whole property for the overlapping period.
        suite << std::pair{QStringLiteral("SELECT 1 FROM im_reservations r LEFT JOIN im_chambres c ON c.id = r.chambre_id WHERE "
                                          "(r.bien_id = :b OR c.bien_id = :b) AND r.statut NOT IN ('annulee', 'no_show', "
                                          "'expiree', 'checkout') AND r.date_arrivee_prevue < :f AND r.date_depart_prevue > :d "
                                          "LIMIT 1 LOCK IN SHARE MODE"),
                           periode};
        // Comes after the SELECT on the property, so the status tested below is the one from
        // before this update. Placed earlier, it would make every property look occupied.
        suite << std::pair{QStringLiteral("UPDATE im_biens SET statut = 'occupe', updated_at = NOW() WHERE id = :i"),
                           QVariantMap{{"i", *n.bienId}}};
        const QList<ResultatRequete> lus = cx.executerEnSuite(suite);
        // With a driver, the driver row is at 3, the guard at 4 and the two overlap checks at 5
        // and 6. Without one, the checks move up to 3 and 4.
        const qsizetype rangChauffeur = n.chauffeurId ? 3 : -1;
        const qsizetype rangOccupation = n.chauffeurId ? 5 : 3;

        // The refusals follow a fixed order, from client and property to period and driver, so the
        // user sees the first cause even when several apply.
        const Lignes& client = lus[0].lignes;
        if (client.isEmpty())
            throw ErreurMetier(QStringLiteral("Client introuvable."));
        if (lus[1].lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Bien introuvable."));
        const Ligne bien = lus[1].lignes.first();
        if (bien[u"statut"] != QLatin1String("disponible"))
            throw ErreurMetier(QStringLiteral("Ce bien n'est pas disponible (statut actuel : %1).").arg(bien[u"statut"]));
        // Either row is enough to refuse: the first query looks at leases, the next one at stays.
        if (!lus[rangOccupation].lignes.isEmpty() || !lus[rangOccupation + 1].lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce bien est déjà loué ou réservé sur la période demandée."));
        if (n.chauffeurId) {
            const Lignes& ch = lus[rangChauffeur].lignes;
            if (ch.isEmpty())
                throw ErreurMetier(QStringLiteral("Chauffeur introuvable."));
            const QString statut = ch.first()[u"statut"];
            const bool permis = ch.first()[u"sans_permis"] == QLatin1String("1") || ch.first()[u"permis_ok"] == QLatin1String("1");
            // A driver on a mission is accepted here, since being busy now says nothing about the
            // requested period; estChauffeurLibre settles that from the dates.
            if ((statut != QLatin1String("disponible") && statut != QLatin1String("en_mission")) || !permis)
                throw ErreurMetier(
                    QStringLiteral("Ce chauffeur n'est pas assignable (statut indisponible/inactif ou permis expiré)."));
            // Runs after the driver row is locked and its guard written, so the answer holds until
            // the transaction ends.
            if (!estChauffeurLibre(cx, *n.chauffeurId, *debut, fin))
                throw ErreurMetier(QStringLiteral("Ce chauffeur n'est pas disponible sur la période demandée."));
        }

        // The lease, its rent schedule and the day's counter locked last, in one
        // message: the counter, which the other workstations wait for, is held
        // from there to the COMMIT, one message on. Until its number is written
        // there, the row carries one of its property's, which no lease number
        // takes and which no other transaction writes before this one ends.
        QList<std::pair<QString, QVariantMap>> ecriture{
            {QStringLiteral("INSERT INTO im_locations (numero_contrat, client_id, bien_id, chauffeur_id, date_debut, date_fin, "
                            "loyer_mensuel, charges_mensuelles, depot_garantie_montant, jour_echeance, renouvellement_auto, statut, "
                            "created_at, updated_at) VALUES (CONCAT('en cours ', :b), :c, :b, :ch, :d, :f, :l, "
                            ":charges, :depot, :j, :r, 'actif', NOW(), NOW())"),
             {{"c", *n.clientId},
              {"b", *n.bienId},
              {"ch", parametre(n.chauffeurId)},
              {"d", d},
              {"f", fin ? QVariant(formaterDateIso(*fin)) : QVariant()},
              {"l", n.loyer},
              {"charges", n.charges},
              {"depot", n.depot},
              {"j", n.jourEcheance},
              {"r", n.renouvellementAuto}}},
            // The row as stored, for the contract (MySQL has no INSERT … RETURNING).
            {QStringLiteral("SELECT * FROM im_locations WHERE id = LAST_INSERT_ID()"), {}},
        };
        // LAST_INSERT_ID() stays the lease's through the whole statement.
        const QList<QDate> echeances = datesEcheances(*debut, fin, static_cast<int>(n.jourEcheance));
        // Without due dates the INSERT would end at VALUES and be invalid SQL, so the statement is
        // left out.
        if (!echeances.isEmpty()) {
            QStringList valeurs;
            // Each instalment is rent plus charges, bound once as :m and shared by all the rows:
            // 500 and 50 give 550 a month.
            QVariantMap p{{"m", n.loyer + n.charges}};
            for (int k = 0; k < echeances.size(); ++k) {
                // arg replaces both %1 marks with the rank, so the first row reads
                // "(LAST_INSERT_ID(), 1, :d1, :m, ...)" and its date is bound as d1 just below.
                valeurs << QStringLiteral("(LAST_INSERT_ID(), %1, :d%1, :m, 'a_venir', NOW(), NOW())").arg(k + 1);
                p.insert(QStringLiteral("d%1").arg(k + 1), formaterDateIso(echeances[k]));
            }
            ecriture << std::pair{QStringLiteral("INSERT INTO im_echeances_loyer (location_id, numero_echeance, date_echeance, montant, "
                                                 "statut, created_at, updated_at) VALUES ")
                                      + valeurs.join(u','),
                                  p};
        }
        ecriture << std::pair{texteLectureCompteurJour(), QVariantMap{}};
        const QList<ResultatRequete> ecrits = cx.executerEnSuite(ecriture);
        // The lease insert is at 0 and its stored row at 1. The counter is taken with last()
        // because the schedule between them is optional.
        const qint64 id = ecrits[0].dernierIdInsere;
        const Ligne location = ecrits[1].lignes.value(0);
        // value(0) gives an empty row if nothing came back. The comparison makes sure that the
        // contract is drafted from the lease just inserted.
        if (lireEntier(location[u"id"]) != id)
            throw std::logic_error("Location insérée introuvable.");
        // The counter read finds no row when the database's day changed after the insert made
        // before the transaction; the row is then created and locked here.
        const Ligne compteur = ecrits.last().lignes.isEmpty() ? verrouillerCompteurJour(cx) : ecrits.last().lignes.first();

        // The next free number of the day ("LOC-AAAAMMJJ-NNNN"), the counter and
        // the contract go with the COMMIT; a number already taken fails on its
        // unique key, that statement alone undone, and the next one is tried.
        const QString nomClient = client.first()[u"nom"];
        // With dernier at 7 on 17 May 2024, the first number tried is LOC-20240517-0008. Four
        // digits are a minimum, so rank 10000 is written in full.
        for (qint64 rang = lireEntier(compteur[u"dernier"]) + 1;; ++rang) {
            const QString numero = QStringLiteral("LOC-%1-%2").arg(compteur[u"j"]).arg(rang, 4, 10, QLatin1Char('0'));
            try {
                // The counter receives the rank that was accepted, so the next creation starts
                // after any numbers skipped here. The contract reference is the same number behind
                // "CTR-".
                cx.executerEnSuiteEtValider(
                    {{QStringLiteral("UPDATE im_locations SET numero_contrat = :n WHERE id = :i"), {{"n", numero}, {"i", id}}},
                     {QStringLiteral("UPDATE im_compteurs_locations SET dernier = :n WHERE jour = CURDATE()"), {{"n", rang}}},
                     {QStringLiteral("INSERT INTO im_contrats (location_id, reference, clauses, statut_signature, created_at, "
                                     "updated_at) VALUES (:l, :r, :c, 'genere', NOW(), NOW())"),
                      {{"l", id}, {"r", QStringLiteral("CTR-") + numero}, {"c", redigerContrat(location, numero, nomClient, bien)}}}});
                return numero;
            } catch (const ErreurBaseDonnees& e) {
                // Another rank is tried only if the transaction is still open and the clash is on
                // the lease number. Any other error would come back at each rank and keep the loop
                // going, so it is passed on.
                if (e.transactionTerminee() || indexEnDouble(e) != QLatin1String("im_locations_numero_contrat_unique"))
                    throw;
            }
        }
    });
    // Takes the middle part, "20240517" from "LOC-20240517-0008", the same form as the UTC day it
    // is compared with. The next lease of that day then skips the counter insert.
    jourCompteurVu_ = numero.section(u'-', 1, 1);
    return numero;
}

Lignes ServiceLocations::listerLocations(const std::optional<QString>& statut, int limite)
{
    exigerDroit(droitPageLocations);
    QString sql = QStringLiteral("SELECT l.*, c.nom AS cnom, b.nom AS bnom, CONCAT(d.nom, ' ', COALESCE(d.prenom, '')) AS dnom FROM "
                                 "im_locations l LEFT JOIN clients c ON c.id = l.client_id LEFT JOIN im_biens b ON b.id = "
                                 "l.bien_id LEFT JOIN im_chauffeurs d ON d.id = l.chauffeur_id");
    QVariantMap p;
    // An absent or empty status means no filter. The status is bound as a parameter, since it
    // comes from the caller as free text.
    if (statut && !statut->isEmpty()) {
        sql += QStringLiteral(" WHERE l.statut = :s");
        p.insert("s", *statut);
    }
    // Newest leases come first. A negative limit becomes 0 and returns no rows, because MySQL
    // rejects a negative LIMIT.
    sql += QStringLiteral(" ORDER BY l.id DESC LIMIT %1").arg(qMax(0, limite));
    return base_.requete(sql, p);
}

TableauExport ServiceLocations::construireClasseurLocations(const Lignes& lignes)
{
    TableauExport t;
    t.titre = QStringLiteral("locations");
    t.nomFeuille = QStringLiteral("Feuille1");
    // The cells appended below follow this order, so a new column has to be added at the same
    // place in both lists.
    t.entetes = {"N° Contrat", "Client",        "Bien",   "Chauffeur",          "Date début",
                 "Date fin",   "Statut",        "Loyer mensuel", "Charges mensuelles", "Dépôt de garantie"};
    t.lignes.reserve(lignes.size());
    for (const Ligne& l : lignes) {
        QString statut = l[u"statut"];
        // "actif" is shown as "Actif". The test protects the access to the first character, which
        // an empty text doesn't have.
        if (!statut.isEmpty())
            statut[0] = statut[0].toUpper();
        // dnom is trimmed because the listing joins last and first name with a space, which stays
        // at the end when there is no first name. Amounts are passed as numbers, not text, so the
        // sheet can calculate with them.
        t.lignes.append(QVariantList{l[u"numero_contrat"], l[u"cnom"], l[u"bnom"], l[u"dnom"].trimmed(),
                                     formaterDateFr(l.valeur(u"date_debut")), formaterDateFr(l.valeur(u"date_fin")), statut,
                                     lireDecimal(l[u"loyer_mensuel"]), lireDecimal(l[u"charges_mensuelles"]),
                                     lireDecimal(l[u"depot_garantie_montant"])});
    }
    return t;
}

QString ServiceLocations::exporterLocations(const std::optional<QString>& statut)
{
    // listerLocations checks the page right, so the export needs no check of its own. The limit of
    // 1000000 stands in for "all", as the listing requires one.
    return enregistrerExport(construireClasseurLocations(listerLocations(statut, 1000000)), FormatExport::excel);
}
