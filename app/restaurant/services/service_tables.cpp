/*
 * Runs the life of restaurant tables: listing them with their devices and next booking, creating
 * and editing them, changing their status, binning, restoring or purging them, and managing their
 * tablets and QR tokens. Each method that writes first demands a right through exigerDroit, and
 * rule violations leave as ErreurMetier with a message for the user. The rules that refuse a
 * deletion take a query function, so the same code serves as a plain preview and as locking reads
 * inside the transaction that deletes. The service designation lives in two columns, type and
 * est_protegee, which are written together. Form input passes through validerFicheTable before a
 * transaction opens, while unique keys catch what another session writes in between.
 */
#include "restaurant/services/service_tables.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/references.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/formats_affichage.h"
#include "till/services/requetes_connexion.h"
#include "till/services/statut_table.h"

#include <QRandomGenerator>
#include <functional>

namespace {

const QString tableIntrouvable = QStringLiteral("Table introuvable");
const QString numeroUtilise = QStringLiteral("Ce numéro de table est déjà utilisé.");
const QString statutInvalide = QStringLiteral("Statut de table invalide.");
const QString tableService = QStringLiteral("\u201CTable Service\u201D");
// At most one non-deleted service table.
const QLatin1String cleTableService("table_restaurants_service_unique");

using Requete = FonctionRequete;

// Locking reads inside a transaction.
Requete surConnexion(ConnexionTransaction& cx)
{
    // The returned function keeps a reference to cx, so it must not outlive the transaction. The
    // locking clause is glued to the end of the text, so a query given to it must still be valid
    // with that suffix, as one ending in ORDER BY is.
    return [&cx](const QString& sql, const QVariantMap& p) { return cx.executer(sql + QStringLiteral(" FOR UPDATE"), p).lignes; };
}

// Counts the sales and bookings tied to a table and says how many are still active. Rows are
// fetched and counted here rather than with COUNT, so that under surConnexion each row read is
// locked too.
QString resumer(const Requete& q, qint64 id)
{
    const Lignes v = q(QStringLiteral("SELECT id, statut FROM ventes WHERE table_id = :i AND deleted_at IS NULL"), {{"i", id}});
    // Every booking is counted, past and cancelled ones included; futur is worked out by the
    // database's own date, and a booking for today counts as future.
    const Lignes r = q(QStringLiteral("SELECT id, statut, date_reservation >= CURDATE() AS futur FROM reservations "
                                      "WHERE table_restaurant_id = :i"),
                       {{"i", id}});
    qint64 va = 0, ra = 0;
    for (const Ligne& l : v)
        va += l.texte(u"statut") == QStringLiteral("encours");
    // A booking is active when it is for today or later and not cancelled, whatever its other
    // status.
    for (const Ligne& l : r)
        ra += l.texte(u"futur") == QStringLiteral("1") && l.texte(u"statut") != QStringLiteral("annulee");
    QStringList parts;
    // Adds one part to the summary, or nothing when the count is zero. With n = 3 and a = 1 for
    // sales it gives "3 vente(s) dont 1 active(s)"; with a = 0 the second half is left out.
    auto partie = [&](qint64 n, qint64 a, const QString& quoi) {
        if (n <= 0)
            return;
        QString s = QString::number(n) + quoi;
        if (a >= 1)
            s += QStringLiteral(" dont ") + QString::number(a) + QStringLiteral(" active(s)");
        parts << s;
    };
    partie(v.size(), va, QStringLiteral(" vente(s)"));
    partie(r.size(), ra, QStringLiteral(" réservation(s)"));
    // desactiverTable compares its summary with this exact "Aucune dépendance" text, so the two
    // must change together.
    return parts.isEmpty() ? QStringLiteral("Aucune dépendance") : parts.join(QStringLiteral(", "));
}

// Decides whether a table may be deactivated, and why not. The checks run from the table's own
// columns to its links and then its sales, and the first one that fails gives the reason. A
// missing row throws instead of returning a refusal.
VerificationSuppressionTable verifier(const Requete& q, qint64 id)
{
    // There is no filter on deleted_at, so a table already in the bin is examined like any other.
    const Lignes t = q(QStringLiteral("SELECT numero_table, nom, statut, est_protegee, fusionnee_avec_id "
                                      "FROM table_restaurants WHERE id = :i"),
                       {{"i", id}});
    if (t.isEmpty())
        throw ErreurMetier(tableIntrouvable);
    const Ligne& l = t.first();
    VerificationSuppressionTable v;
    v.dependances = resumer(q, id);
    // Keeps the first reason only: for a table both protected and occupied, the user reads the
    // message about the protection.
    auto refuser = [&](const QString& m) {
        if (!v.motif)
            v.motif = m;
    };
    if (l.texte(u"est_protegee") == QStringLiteral("1"))
        refuser(QStringLiteral("\u201C") + libelleTable(l.texte(u"numero_table"), l.valeur(u"nom"))
                + QStringLiteral("\u201D est désignée comme table service : elle ne peut pas être supprimée tant que "
                                 "cette désignation est active. Décochez d'abord ")
                + tableService + QStringLiteral(" dans son formulaire de modification."));
    if (l.texte(u"statut") == QStringLiteral("occupee"))
        refuser(QStringLiteral("Impossible de supprimer une table actuellement occupée. Veuillez d'abord libérer la table."));
    // This covers a table merged into another one; the query that follows covers the opposite
    // side, where other tables point to this one.
    if (!l.estNul(u"fusionnee_avec_id"))
        refuser(QStringLiteral("Cette table est actuellement fusionnée avec une autre. Séparez-la d'abord."));
    // From here on, the queries run only while no reason has been found, which spares reads, and
    // locks when q is a locking one.
    if (!v.motif
        && !q(QStringLiteral("SELECT id FROM table_restaurants WHERE fusionnee_avec_id = :i AND deleted_at IS NULL"), {{"i", id}})
                .isEmpty())
        refuser(QStringLiteral("Cette table est la table principale d'une fusion en cours. Séparez les tables fusionnées d'abord."));
    // The ordering makes the message quote the lowest id among the sales in progress, so the same
    // situation gives the same text.
    if (!v.motif) {
        const Lignes enCours = q(QStringLiteral("SELECT id FROM ventes WHERE table_id = :i AND deleted_at IS NULL "
                                                "AND statut = 'encours' ORDER BY id"),
                                 {{"i", id}});
        if (!enCours.isEmpty())
            refuser(QStringLiteral("Une vente est en cours sur cette table (Vente #") + enCours.first().texte(u"id")
                    + QStringLiteral("). Veuillez d'abord clôturer cette vente."));
    }
    // Sales that are waiting, unpaid or partly paid also block, and the message gives their number
    // rather than one id.
    if (!v.motif) {
        const Lignes ns = q(QStringLiteral("SELECT id FROM ventes WHERE table_id = :i AND deleted_at IS NULL "
                                           "AND statut IN ('en_attente', 'impaye', 'partiel')"),
                            {{"i", id}});
        if (!ns.isEmpty())
            refuser(QString::number(ns.size())
                    + QStringLiteral(" vente(s) non soldée(s) sont associées à cette table. Veuillez d'abord régulariser ces ventes."));
    }
    // autorisee is derived from motif alone, so a refusal comes with its reason and an
    // authorisation has none.
    v.autorisee = !v.motif;
    return v;
}

// Keeps what precedes the first space: "2025-03-14 00:00:00" gives "2025-03-14", and a text
// without a space comes back whole.
QString avantBlanc(const QString& s)
{
    const qsizetype i = s.indexOf(u' ');
    return i < 0 ? s : s.left(i);
}

} // namespace

// This list is both the source of labels and the set of statuses estStatutTableValide accepts, so
// adding a pair here also lets forms and changerStatut set that status. It is static, so the
// returned reference stays valid between calls.
const QList<QPair<QString, QString>>& libellesStatutsTable()
{
    static const QList<QPair<QString, QString>> l = {{"libre", "Libre"},
                                                     {"occupee", "Occupée"},
                                                     {"reservee", "Réservée"},
                                                     {"inactive", "Inactive"},
                                                     {"fusionnee", "Fusionnée"}};
    return l;
}

// Looks in the form statuses first, then in the service ones; a code found in neither is returned
// unchanged, so an unknown status still shows something.
QString libelleStatutTable(const QString& statut)
{
    // The statuses the till and the kitchen set, beside those a table form offers.
    static const QList<QPair<QString, QString>> service = {{"en_preparation", "En préparation"},
                                                           {"prete", "Prête"},
                                                           {"servie", "Servie"},
                                                           {"partiellement_servie", "Partiellement servie"},
                                                           {"a_encaisser", "À encaisser"}};
    for (const auto* liste : {&libellesStatutsTable(), &service})
        for (const auto& [cle, libelle] : *liste)
            if (cle == statut)
                return libelle;
    return statut;
}

// Accepts the form statuses only. "servie" has a label in libelleStatutTable yet is refused here,
// which is how callers tell a status a person may choose from one that belongs to service.
bool estStatutTableValide(const QString& statut)
{
    for (const auto& p : libellesStatutsTable())
        if (p.first == statut)
            return true;
    return false;
}

// Number "12" with the name "Terrasse" gives "Table 12 — Terrasse"; a null or empty name leaves
// "Table 12".
QString libelleTable(const QString& numero, const std::optional<QString>& nom)
{
    QString s = QStringLiteral("Table ") + numero;
    if (nom && !nom->isEmpty())
        s += QStringLiteral(" — ") + *nom;
    return s;
}

// Draws 40 characters from 62 possible ones, about 238 bits of randomness. Uniqueness is not
// checked here: the database key does that, and creerTable draws again on a collision.
QString genererJetonQr()
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // QRandomGenerator::system() reads the operating system's secure source.
    QString j;
    j.reserve(40);
    // bounded(62) returns 0 to 61, exactly the indexes of the alphabet; if the alphabet changes
    // length, this number must follow.
    for (int i = 0; i < 40; ++i)
        j += alphabet[QRandomGenerator::system()->bounded(62)];
    return j;
}

// Lists the live tables, or the binned ones with the latest deletion first. Devices and bookings
// are each read once and matched to the tables in memory, so the number of queries does not grow
// with the number of tables.
QList<TableRestaurant> ServiceTables::listerTables(bool corbeille)
{
    exigerDroit(QStringLiteral("tables.view"));
    const Lignes tables = base_.requete(
        corbeille ? QStringLiteral("SELECT * FROM table_restaurants WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, id DESC")
                  : QStringLiteral("SELECT * FROM table_restaurants WHERE deleted_at IS NULL ORDER BY ordre, numero_table"));
    const Lignes appareils = base_.requete(QStringLiteral("SELECT * FROM table_service_appareils ORDER BY id"));
    Lignes reservations;
    // Tables in the bin get no next booking, so the query is skipped for them. The sort by date
    // and time matters: the loop below takes the first row that matches a table as its next
    // booking. The client's recorded name wins over the name typed on the booking.
    if (!corbeille)
        reservations = base_.requete(QStringLiteral(
            "SELECT r.table_restaurant_id, r.date_reservation, r.heure_reservation, COALESCE(c.nom, r.nom_client) AS nom "
            "FROM reservations r LEFT JOIN clients c ON c.id = r.client_id "
            "WHERE r.table_restaurant_id IS NOT NULL AND r.statut IN ('en_attente', 'confirmee') "
            "AND r.date_reservation >= CURDATE() ORDER BY r.date_reservation, r.heure_reservation"));
    QList<TableRestaurant> liste;
    for (const Ligne& l : tables) {
        TableRestaurant t;
        t.id = lireEntier(l.valeur(u"id"));
        t.numero = l.texte(u"numero_table");
        t.nom = l.valeur(u"nom");
        t.capacite = lireEntier(l.valeur(u"capacite_table"));
        // A null status reads as "libre", as it does in chargerFicheTable.
        t.statut = l.valeur(u"statut").value_or(QStringLiteral("libre"));
        t.zone = l.valeur(u"zone");
        t.estService = l.texte(u"type") == QStringLiteral("service");
        t.fusionneeAvecId = entierColonne(l, u"fusionnee_avec_id");
        t.libelleTablette = l.valeur(u"tablette_label");
        t.tabletteConnectee = !l.texte(u"tablette_device_id").isEmpty();
        t.supprimeeLe = l.valeur(u"deleted_at");
        // Ids are compared as text on both sides, so the linked rows need no conversion in the
        // inner loops.
        const QString id = l.texte(u"id");
        for (const Ligne& a : appareils)
            if (a.texte(u"table_restaurant_id") == id)
                t.appareils << AppareilTable{lireEntier(a.valeur(u"id")), a.valeur(u"appareil_nom"), a.texte(u"appareil_id")};
        for (const Ligne& r : reservations) {
            if (r.texte(u"table_restaurant_id") != id)
                continue;
            QString s = r.valeur(u"nom").value_or(QStringLiteral("Client")) + QStringLiteral(" — ")
                + formaterMoment(avantBlanc(r.texte(u"date_reservation"))) + u' ';
            const QString h = r.texte(u"heure_reservation");
            // Drops the seconds: "19:30:00" becomes "19:30". A text of four characters or fewer is
            // kept as it is.
            s += h.size() > 4 ? h.left(5) : h;
            t.prochaineReservation = s;
            // Rows come in date order, so later matches would only be later bookings.
            break;
        }
        liste << t;
    }
    return liste;
}

bool ServiceTables::existeTableService()
{
    exigerDroit(QStringLiteral("tables.view"));
    return !base_.requete(QStringLiteral("SELECT id FROM table_restaurants WHERE type = 'service' AND deleted_at IS NULL LIMIT 1"))
                .isEmpty();
}

// Returns no value when there is no limit: no company row, a null column and a stored 0 all mean
// the same thing to the caller. Otherwise the value comes from the row with the lowest id.
std::optional<qint64> ServiceTables::lireLimiteTablettes()
{
    exigerDroit(QStringLiteral("tables.view"));
    const Lignes l = base_.requete(QStringLiteral("SELECT max_tablettes_service AS m FROM societes ORDER BY id LIMIT 1"));
    if (l.isEmpty() || l.first().estNul(u"m") || lireEntier(l.first().valeur(u"m")) == 0)
        return std::nullopt;
    return lireEntier(l.first().valeur(u"m"));
}

// Accepts 0 to 1000000, or no value. Both 0 and no value are stored as NULL, which
// lireLimiteTablettes reads back as no limit.
void ServiceTables::enregistrerLimiteTablettes(std::optional<qint64> limite)
{
    exigerDroit(QStringLiteral("tables.edit"));
    if (limite && *limite < 0)
        throw ErreurMetier(QStringLiteral("La limite ne peut pas être négative."));
    if (limite && *limite > 1000000)
        throw ErreurMetier(QStringLiteral("Nombre invalide."));
    // The update has no condition, so every row of societes receives the limit and it does not
    // matter which one is read later.
    base_.executer(QStringLiteral("UPDATE societes SET max_tablettes_service = :m"),
                   {{"m", limite && *limite > 0 ? QVariant(*limite) : QVariant()}});
}

// Loads a live table into an editable form; one in the bin is reported as not found.
FicheTable ServiceTables::chargerFicheTable(qint64 id)
{
    exigerDroit(QStringLiteral("tables.view"));
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM table_restaurants WHERE id = :i AND deleted_at IS NULL"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(tableIntrouvable);
    const Ligne& r = l.first();
    FicheTable f;
    f.id = id;
    f.numero = r.texte(u"numero_table");
    f.nom = r.valeur(u"nom");
    f.capacite = lireEntier(r.valeur(u"capacite_table"));
    f.statut = r.valeur(u"statut").value_or(QStringLiteral("libre"));
    // Remembers the status as loaded, so validerFicheTable can tell a service status left
    // untouched from one newly entered.
    f.statutInitial = f.statut;
    f.zone = r.valeur(u"zone");
    f.ordre = entierColonne(r, u"ordre");
    f.estService = r.texte(u"type") == QStringLiteral("service");
    return f;
}

// Checks a form for both creation and modification and throws at the first problem. It changes
// nothing in the form, so the callers trim the texts again when they write them.
void ServiceTables::validerFicheTable(const FicheTable& fiche)
{
    const QString numero = fiche.numero.trimmed();
    if (numero.isEmpty())
        throw ErreurMetier(QStringLiteral("Le numéro de la table est requis."));
    verifierLongueur(numero, 50, QStringLiteral("Le numéro de la table est trop long (50 caractères maximum)."));
    verifierLongueur(fiche.nom.value_or(QString()), 100, QStringLiteral("Le nom est trop long (100 caractères maximum)."));
    verifierLongueur(fiche.zone.value_or(QString()), 100, QStringLiteral("La zone est trop longue (100 caractères maximum)."));
    if (fiche.capacite < 1)
        throw ErreurMetier(QStringLiteral("La capacité doit être d'au moins 1 place."));
    if (fiche.capacite > 100000)
        throw ErreurMetier(QStringLiteral("La capacité est trop élevée."));
    if (fiche.ordre && *fiche.ordre < 0)
        throw ErreurMetier(QStringLiteral("L'ordre ne peut pas être négatif."));
    // 2147483647 is the largest signed 32-bit integer; that value itself still passes.
    if (fiche.ordre && *fiche.ordre > 2147483647)
        throw ErreurMetier(QStringLiteral("L'ordre est trop élevé."));
    // A till status ('en_preparation', 'servie'…) stored on the row is kept as it is.
    if (!estStatutTableValide(fiche.statut) && fiche.statut != fiche.statutInitial)
        throw ErreurMetier(statutInvalide);
    // The table being edited is excluded by its id, and a new one uses 0 in its place. Binned
    // tables are searched too, so their numbers stay taken and a restored table cannot clash. This
    // check gives an early message; two sessions saving the same number at once are separated by
    // the unique key.
    if (!base_.requete(QStringLiteral("SELECT id FROM table_restaurants WHERE numero_table = :n AND id <> :i"),
                       {{"n", numero}, {"i", fiche.id.value_or(0)}})
             .isEmpty())
        throw ErreurMetier(numeroUtilise);
}

// Creates a table and returns its new id. The loop exists for one case only, a QR token already in
// use; a number already taken becomes a readable message, and other errors go up unchanged.
qint64 ServiceTables::creerTable(const FicheTable& fiche)
{
    exigerDroit(QStringLiteral("tables.create"));
    validerFicheTable(fiche);
    // Stricter than validerFicheTable, which lets an unchanged service status through: a new table
    // has no stored status to preserve, so it must start with one from the form list.
    if (!estStatutTableValide(fiche.statut))
        throw ErreurMetier(statutInvalide);
    for (int essai = 0;; ++essai) {
        try {
            return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
                // Stays false unless the form asks for the designation and no live table holds it.
                // When another one does, the table is still created, as a standard one, without an
                // error.
                bool service = false;
                if (fiche.estService)
                    // verrou: clé unique table_restaurants.table_restaurants_service_unique
                    service = cx.executer(QStringLiteral("SELECT id FROM table_restaurants WHERE type = 'service' "
                                                         "AND deleted_at IS NULL FOR UPDATE"))
                                  .lignes.isEmpty();
                // With none found nothing is locked: a service table written meanwhile fails on its key, and the replay sees it.
                const auto r = doublonEnConflit(cleTableService, [&] {
                    // The token is drawn inside the insert, so each new attempt gets a fresh one.
                    // type and est_protegee both follow the same flag, which keeps the designation
                    // and its protection in step.
                    return cx.executer(
                        QStringLiteral("INSERT INTO table_restaurants (numero_table, nom, capacite_table, statut, zone, ordre, "
                                       "qr_token, type, est_protegee, created_at, updated_at) "
                                       "VALUES (:n, :nom, :c, :s, :z, :o, :q, :t, :p, NOW(), NOW())"),
                        {{"n", fiche.numero.trimmed()},
                         {"nom", texteOuNul(fiche.nom.value_or(QString()).trimmed())},
                         {"c", fiche.capacite},
                         {"s", fiche.statut},
                         {"z", texteOuNul(fiche.zone.value_or(QString()).trimmed())},
                         {"o", parametre(fiche.ordre)},
                         {"q", genererJetonQr()},
                         {"t", service ? QStringLiteral("service") : QStringLiteral("standard")},
                         {"p", service ? 1 : 0}});
                });
                return static_cast<qint64>(r.dernierIdInsere);
            });
        } catch (const ErreurBaseDonnees& e) {
            // The name of the violated key decides what happens next, so the names compared here
            // must match those in the database.
            const QString index = indexEnDouble(e);
            if (index == QStringLiteral("table_restaurants_numero_table_unique"))
                throw ErreurMetier(numeroUtilise);
            // A token drawn twice: draw again.
            if (index != QStringLiteral("table_restaurants_qr_token_unique") || essai >= 3)
                throw;
        }
    }
}

// Saves a form over an existing table. Two guards are nested: the outer one turns a clash on the
// number into a message, the inner one treats a clash on the service key as a conflict. The QR
// token is not among the columns written, so codes already handed out keep working.
void ServiceTables::modifierTable(const FicheTable& fiche)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("tables.edit"));
    if (!fiche.id)
        throw ErreurMetier(tableIntrouvable);
    validerFicheTable(fiche);
    refuserDoublon(numeroUtilise, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Locks the row before its type is read, so the choice about the designation rests on
            // a value no other session can change before the commit.
            const Lignes l = cx.executer(QStringLiteral("SELECT type FROM table_restaurants WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                         {{"i", *fiche.id}})
                                 .lignes;
            if (l.isEmpty())
                throw ErreurMetier(tableIntrouvable);
            bool service = l.first().texte(u"type") == QStringLiteral("service");
            // A table that already holds the designation keeps it without a search. One that asks
            // for it gets it only if no other live table has it; otherwise it is saved as
            // standard.
            if (fiche.estService && !service)
                service = cx.executer(QStringLiteral("SELECT id FROM table_restaurants WHERE type = 'service' "
                                                     "AND deleted_at IS NULL AND id <> :i FOR UPDATE"),
                                      {{"i", *fiche.id}})
                              .lignes.isEmpty();
            // Unticking the box releases the designation, and est_protegee drops to 0 with it,
            // which is what lets the table be deleted afterwards.
            if (!fiche.estService)
                service = false;
            doublonEnConflit(cleTableService, [&] {
                cx.executer(QStringLiteral("UPDATE table_restaurants SET numero_table = :n, nom = :nom, zone = :z, "
                                           "capacite_table = :c, ordre = :o, type = :t, est_protegee = :p, updated_at = NOW() "
                                           "WHERE id = :i"),
                            {{"n", fiche.numero.trimmed()},
                             {"nom", texteOuNul(fiche.nom.value_or(QString()).trimmed())},
                             {"z", texteOuNul(fiche.zone.value_or(QString()).trimmed())},
                             {"c", fiche.capacite},
                             {"o", parametre(fiche.ordre)},
                             {"t", service ? QStringLiteral("service") : QStringLiteral("standard")},
                             {"p", service ? 1 : 0},
                             {"i", *fiche.id}});
            });
            // The update above leaves the status out. A form status goes through
            // changerStatutTable in the same transaction, so both are saved or neither is; a
            // service status such as "servie" is skipped and stays on the row.
            if (estStatutTableValide(fiche.statut))
                changerStatutTable(cx, *fiche.id, fiche.statut, &acteur);
        });
    });
}

// Changes the status alone, to one of the form statuses. The table row is locked first, so its
// existence still holds when the status is written.
void ServiceTables::changerStatut(qint64 id, const QString& statut)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("tables.edit"));
    if (!estStatutTableValide(statut))
        throw ErreurMetier(statutInvalide);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (cx.executer(QStringLiteral("SELECT id FROM table_restaurants WHERE id = :i AND deleted_at IS NULL FOR UPDATE"), {{"i", id}})
                .lignes.isEmpty())
            throw ErreurMetier(tableIntrouvable);
        // A pending or confirmed booking for today or later blocks the change; cancelled and past
        // ones do not.
        if (!cx.executer(QStringLiteral("SELECT id FROM reservations WHERE table_restaurant_id = :i "
                                        "AND statut IN ('en_attente', 'confirmee') AND date_reservation >= CURDATE() LIMIT 1"),
                         {{"i", id}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Cette table a une réservation à venir : gérez-la depuis le module Réservations "
                                              "avant de changer son statut."));
        changerStatutTable(cx, id, statut, &acteur);
    });
}

// Returns the status changes, latest first. The left join keeps changes that have no matching
// user, and they then carry no name.
QList<ChangementStatutTable> ServiceTables::historiqueStatuts(qint64 id)
{
    exigerDroit(QStringLiteral("tables.view"));
    QList<ChangementStatutTable> liste;
    // The type is matched on its ending, so whatever prefix comes before TableRestaurant is
    // accepted.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT h.created_at, h.ancien_statut, h.nouveau_statut, u.name "
                                                       "FROM historique_statuts h LEFT JOIN users u ON u.id = h.user_id "
                                                       "WHERE h.statutable_type LIKE '%TableRestaurant' AND h.statutable_id = :i "
                                                       "ORDER BY h.id DESC"),
                                        {{"i", id}})) {
        // Cuts the fraction of a second: "2025-03-14 12:30:05.000" becomes "2025-03-14 12:30:05",
        // and a text without a dot is unchanged.
        const QString d = l.texte(u"created_at");
        liste << ChangementStatutTable{d.section(u'.', 0, 0), l.valeur(u"ancien_statut"), l.texte(u"nouveau_statut"),
                                       l.valeur(u"name")};
    }
    return liste;
}

// A preview for the user, made with ordinary reads. Its answer can be out of date a moment later,
// which is why desactiverTable does not rely on it and runs the same checks itself.
VerificationSuppressionTable ServiceTables::verifierSuppression(qint64 id)
{
    exigerDroit(QStringLiteral("tables.view"));
    return verifier(requeteViaBaseDonnees(base_), id);
}

QString ServiceTables::resumerDependances(qint64 id)
{
    return resumer(requeteViaBaseDonnees(base_), id);
}

// Moves a table to the bin and returns the message to show. The checks, the deletion, the status
// and the cancelled bookings share one transaction, so a refusal leaves all of them as they were.
QString ServiceTables::desactiverTable(qint64 id)
{
    exigerDroit(QStringLiteral("tables.delete"));
    // The checks run again as locking reads, so a sale started meanwhile refuses.
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Declared outside the callback because its summary is needed for the final message, and
        // inside the transaction body so that a replay starts from an empty one.
        VerificationSuppressionTable v;
        supprimerReference(
            cx, QStringLiteral("table_restaurants"), id, tableIntrouvable,
            [&](const Ligne&, const Dependances&) {
                v = verifier(surConnexion(cx), id);
                if (v.motif)
                    throw ErreurMetier(*v.motif);
            },
            Suppression::Douce);
        // This must come after the checks: verifier reads the stored status, and writing
        // "inactive" earlier would hide an occupied table from it.
        cx.executer(QStringLiteral("UPDATE table_restaurants SET statut = 'inactive' WHERE id = :i"), {{"i", id}});
        // Bookings from today on are cancelled with the table, while past ones keep their status
        // as history. The summary was taken before this step, so it still counts them as active.
        cx.executer(QStringLiteral("UPDATE reservations SET statut = 'annulee', updated_at = NOW() WHERE table_restaurant_id = :i "
                                   "AND date_reservation >= CURDATE() AND statut <> 'annulee'"),
                    {{"i", id}});
        return v.dependances == QStringLiteral("Aucune dépendance")
            ? QStringLiteral("Table désactivée.")
            : QStringLiteral("Table désactivée (historique conservé : ") + v.dependances + QStringLiteral(").");
    });
}

// Brings a table back from the bin as free, whatever its status was before. Bookings cancelled by
// desactiverTable stay cancelled.
void ServiceTables::restaurerTable(qint64 id)
{
    exigerDroit(QStringLiteral("tables.delete"));
    qint64 n = 0;
    try {
        // The first attempt leaves type and est_protegee alone, so a service table recovers its
        // designation when the place is still vacant.
        n = base_.executer(QStringLiteral("UPDATE table_restaurants SET deleted_at = NULL, statut = 'libre', updated_at = NOW() "
                                          "WHERE id = :i AND deleted_at IS NOT NULL"),
                           {{"i", id}});
    } catch (const ErreurBaseDonnees& e) {
        // A service table in the bin comes back as a standard one while another holds the designation.
        if (indexEnDouble(e) != cleTableService)
            throw;
        n = base_.executer(QStringLiteral("UPDATE table_restaurants SET deleted_at = NULL, statut = 'libre', type = 'standard', "
                                          "est_protegee = 0, updated_at = NOW() WHERE id = :i AND deleted_at IS NOT NULL"),
                           {{"i", id}});
    }
    // The condition on deleted_at makes the count 0 both for an unknown id and for a table that is
    // not in the bin.
    if (n == 0)
        throw ErreurMetier(QStringLiteral("Table introuvable dans la corbeille."));
}

// Removes the row itself. The callback uses the same connection as the purge, so its checks and
// the deletion stand or fall together.
void ServiceTables::supprimerDefinitivement(qint64 id)
{
    exigerDroit(QStringLiteral("tables.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(
            cx, QStringLiteral("table_restaurants"), id, tableIntrouvable,
            [&](const Ligne& l, const Dependances& d) {
                if (l.texte(u"est_protegee") == QStringLiteral("1"))
                    throw ErreurMetier(tableService + QStringLiteral(" est une table système réservée aux serveurs : elle ne peut pas être "
                                                                     "supprimée définitivement."));
                if (l.texte(u"statut") == QStringLiteral("occupee"))
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer définitivement une table occupée."));
                if (!cx.executer(QStringLiteral("SELECT id FROM ventes WHERE table_id = :i AND deleted_at IS NULL AND statut = 'encours' "
                                                "LIMIT 1"),
                                 {{"i", id}})
                         .lignes.isEmpty())
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer définitivement une table avec des ventes en cours."));
                // Checks the merge from both sides. Unlike in verifier, binned tables that point
                // here count too, since the purge would take away the row they refer to.
                if (!l.estNul(u"fusionnee_avec_id")
                    || !cx.executer(QStringLiteral("SELECT id FROM table_restaurants WHERE fusionnee_avec_id = :i LIMIT 1"), {{"i", id}})
                            .lignes.isEmpty())
                    throw ErreurMetier(QStringLiteral("Cette table est impliquée dans une fusion en cours. Séparez les tables d'abord."));
                // Its sales, bookings, sessions, kitchen tickets and orders keep it: it stays in the bin.
                if (d.restants() > 0)
                    throw ErreurMetier(QStringLiteral("Suppression définitive impossible : la table est encore référencée (ventes, "
                                                      "réservations, sessions). Laissez-la dans la corbeille."));
            },
            Suppression::Purge);
    });
}

// Clears the four tablet columns together, so no label or address from the old device remains for
// the next one. An id that matches no row changes nothing and raises no error.
void ServiceTables::libererTablette(qint64 id)
{
    exigerDroit(QStringLiteral("tables.edit"));
    base_.executer(QStringLiteral("UPDATE table_restaurants SET tablette_device_id = NULL, tablette_configuree_le = NULL, "
                                  "tablette_label = NULL, tablette_mac = NULL, updated_at = NOW() WHERE id = :i"),
                   {{"i", id}});
}

// The length is measured on the text as typed and the trimmed text is stored, so surrounding
// spaces count towards the 100 characters. Tables in the bin are left alone.
void ServiceTables::renommerTablette(qint64 id, const QString& libelle)
{
    exigerDroit(QStringLiteral("tables.edit"));
    verifierLongueur(libelle, 100, QStringLiteral("Le libellé est trop long (100 caractères maximum)."));
    base_.executer(QStringLiteral("UPDATE table_restaurants SET tablette_label = :l, updated_at = NOW() "
                                  "WHERE id = :i AND deleted_at IS NULL"),
                   {{"l", texteOuNul(libelle.trimmed())}, {"i", id}});
}

// The id is that of the device row, as listerTables gives it in each AppareilTable, not that of
// the table.
void ServiceTables::deconnecterAppareil(qint64 id)
{
    exigerDroit(QStringLiteral("tables.edit"));
    base_.executer(QStringLiteral("DELETE FROM table_service_appareils WHERE id = :i"), {{"i", id}});
}

// Lists the live tables that have a token, grouped by zone and then in display order.
QList<TableQr> ServiceTables::listerTablesQr()
{
    exigerDroit(QStringLiteral("tables.view"));
    QList<TableQr> liste;
    // The explicit test for a null status is needed because in SQL a comparison with NULL is not
    // true: without it, tables that have no status, shown elsewhere as free, would drop out of the
    // list.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, numero_table, nom, zone, qr_token FROM table_restaurants "
                                                       "WHERE (statut IS NULL OR statut <> 'inactive') AND deleted_at IS NULL "
                                                       "AND qr_token IS NOT NULL ORDER BY zone, ordre, numero_table")))
        liste << TableQr{lireEntier(l.valeur(u"id")), l.texte(u"numero_table"), l.valeur(u"nom"), l.valeur(u"zone"),
                         l.texte(u"qr_token")};
    return liste;
}
