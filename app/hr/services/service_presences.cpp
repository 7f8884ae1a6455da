/*
 * Stores daily clock-ins and absences together with the figures derived from them: lateness,
 * worked time, normal and extra hours, days absent and salary deduction. Methods that list rows or
 * open a transaction check a right first, then their input, and only then reach the database. The
 * derived figures are computed here inside the writing transaction, never taken from the caller,
 * and both calculations read their settings through lireParametresPaie. An absence starts as
 * "declaree" and traiterAbsence moves it once to "validee" or "rejetee". Business refusals leave
 * as ErreurMetier, and successful writes return the message to show.
 */
#include "hr/services/service_presences.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "hr/services/outils_rh.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

using namespace rh;

namespace {

const QString droitGererPresences = QStringLiteral("rh.presences.manage");
const QString droitValiderPresences = QStringLiteral("rh.presences.manage|rh.presences.valider");
const QString droitSupprimerPresences = QStringLiteral("rh.presences.manage|rh.presences.supprimer");
const QString droitLecturePresences = QStringLiteral("rh.presences.manage|rh.presences.valider|rh.presences.supprimer");
// SQL fragment, usable only in a query that gives rh_employes the alias e. CONCAT returns NULL as
// soon as one argument is NULL, hence a COALESCE on each part.
const QString nomEmployePresences = QStringLiteral("CONCAT(COALESCE(e.nom, ''), ' ', COALESCE(e.prenom, ''))");
const QString absenceIntrouvable = QStringLiteral("Absence introuvable.");

// A missing or blank time is a valid answer and gives nullopt; other text must match the pattern
// or the caller's own message is thrown, so arrival and departure are told apart.
std::optional<QString> heureSaisie(const std::optional<QString>& h, const QString& message)
{
    const QString t = h.value_or(QString()).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Two digits are required on both sides: "08:30" passes, while "8:30", "24:00" and "08:30:00"
    // are refused. Being static, the pattern is built only once.
    static const QRegularExpression motif(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    if (!motif.match(t).hasMatch())
        throw ErreurMetier(message);
    return t;
}

// Keeps NULL apart from 0: hours that were never computed must not be shown as zero hours.
std::optional<double> decimalOuNul(const Ligne& l, QStringView c)
{
    if (l.estNul(c))
        return std::nullopt;
    return lireDecimal(l.valeur(c));
}

} // namespace

// Serves both as the list of choices and as the list of keys that enregistrerPointage accepts, so
// an entry added here becomes valid input at once. The returned reference stays valid because the
// list is a function static.
const QList<MethodePointage>& methodesPointage()
{
    static const QList<MethodePointage> m{{"badge", "Badge"},
                                          {"qr_code", "QR code"},
                                          {"empreinte", "Empreinte"},
                                          {"reconnaissance_faciale", "Reconnaissance faciale"},
                                          {"manuel", "Manuel"},
                                          {"application_mobile", "Application mobile"}};
    return m;
}

QString libelleMethodePointage(const QString& cle)
{
    for (const MethodePointage& m : methodesPointage())
        if (m.cle == cle)
            return m.libelle;
    // A key that is not in the list is shown as it is rather than as an empty label.
    return cle;
}

// Does no checking of its own: a missing or unreadable part counts as 0, so "08" gives 480 and an
// empty string gives 0. Times typed by the user must go through heureSaisie first.
int minutesDepuisHeure(const QString& heure)
{
    const QStringList p = heure.split(u':');
    return p.value(0).toInt() * 60 + p.value(1).toInt();
}

double arrondiCentime(double valeur) { return std::round(valeur * 100.0) / 100.0; }

void verifierPeriodeAbsence(const QString& debut, const QString& fin)
{
    if (!estDateIsoValide(debut.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de début est invalide (AAAA-MM-JJ)."));
    if (!estDateIsoValide(fin.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de fin est invalide (AAAA-MM-JJ)."));
    // Comparing text is enough because both dates have just passed the ISO check, and
    // year-month-day text sorts in date order. Equal dates are accepted and make an absence of one
    // day.
    if (fin.trimmed() < debut.trimmed())
        throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure ou égale à la date de début."));
}

QString libelleStatutAbsence(const QString& statut)
{
    static const QHash<QString, QString> l{{"declaree", "Déclarée"}, {"en_attente", "En attente"}, {"validee", "Validée"},
                                           {"rejetee", "Rejetée"}};
    return l.value(statut, statut);
}

// The rows are not merged: a NULL column in the company's row is not filled from the shared row,
// so each caller supplies its own default. If several rows qualify, the lowest id wins, which
// keeps the choice stable from one call to the next.
std::optional<Ligne> ServicePresences::lireParametresPaie(ConnexionTransaction& cx, const std::optional<qint64>& societeId)
{
    if (societeId) {
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM rh_parametres_paie WHERE societe_id = :s ORDER BY id LIMIT 1"),
                                     {{"s", *societeId}})
                             .lignes;
        if (!l.isEmpty())
            return l.first();
    }
    // Reached when no company is given, and also when the given company has no row of its own.
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM rh_parametres_paie WHERE societe_id IS NULL ORDER BY id LIMIT 1")).lignes;
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

QList<Pointage> ServicePresences::listerPointages(const QString& date)
{
    exigerDroit(droitLecturePresences);
    if (!estDateIsoValide(date))
        throw ErreurMetier(QStringLiteral("Date invalide (AAAA-MM-JJ)."));
    QList<Pointage> r;
    // The LEFT JOIN keeps a clock-in in the list even if its employee row cannot be found.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT p.*, ") + nomEmployePresences + QStringLiteral(
                                            " AS enom FROM rh_pointages p LEFT JOIN rh_employes e ON e.id = p.employe_id "
                                            "WHERE p.date = :d ORDER BY p.employe_id"),
                                        {{"d", date}})) {
        Pointage p;
        p.id = lireEntier(l.valeur(u"id"));
        p.employeId = lireEntier(l.valeur(u"employe_id"));
        p.employe = l.texte(u"enom");
        p.date = l.texte(u"date");
        // Cuts the seconds, "08:30:00" becoming "08:30", which is also the form heureSaisie
        // accepts when the value is saved again.
        if (!l.estNul(u"heure_arrivee"))
            p.heureArrivee = l.texte(u"heure_arrivee").left(5);
        if (!l.estNul(u"heure_depart"))
            p.heureDepart = l.texte(u"heure_depart").left(5);
        p.methode = l.texte(u"methode");
        p.dureePauseMinutes = int(lireEntier(l.valeur(u"duree_pause_minutes")));
        p.retardMinutes = int(lireEntier(l.valeur(u"retard_minutes")));
        // Stays empty unless both times were recorded, which differs from a day that was computed
        // at 0 minutes.
        if (!l.estNul(u"temps_travaille_minutes"))
            p.tempsTravailleMinutes = int(lireEntier(l.valeur(u"temps_travaille_minutes")));
        p.heuresNormales = decimalOuNul(l, u"heures_normales");
        p.heuresSupplementaires = decimalOuNul(l, u"heures_supplementaires");
        r.append(p);
    }
    return r;
}

// Keeps one row per employee and day: the first save inserts it and later ones overwrite all its
// entered and computed columns. A caller adding a departure must therefore send the arrival again,
// or it is erased. The figures use the payroll settings read at the time of saving.
QString ServicePresences::enregistrerPointage(const QString& date, std::optional<qint64> employeId,
                                              const std::optional<QString>& arrivee, const std::optional<QString>& depart,
                                              const QString& methode, int pauseMinutes)
{
    exigerDroit(droitGererPresences);
    if (!employeId)
        throw ErreurMetier(employeRequis);
    const QString jour = date.trimmed();
    if (!estDateIsoValide(jour))
        throw ErreurMetier(QStringLiteral("La date est invalide (AAAA-MM-JJ)."));
    const std::optional<QString> a = heureSaisie(arrivee, QStringLiteral("L'heure d'arrivée est invalide (HH:MM)."));
    const std::optional<QString> d = heureSaisie(depart, QStringLiteral("L'heure de départ est invalide (HH:MM)."));
    // The stored key is compared exactly, so a label such as "Badge" is refused where "badge" is
    // accepted.
    bool methodeConnue = false;
    for (const MethodePointage& m : methodesPointage())
        methodeConnue = methodeConnue || m.cle == methode;
    if (!methodeConnue)
        throw ErreurMetier(QStringLiteral("La méthode de pointage est invalide."));
    if (pauseMinutes < 0)
        throw ErreurMetier(QStringLiteral("La durée de pause ne peut pas être négative."));
    // Exactly 1440 minutes still passes.
    if (pauseMinutes > 24 * 60)
        throw ErreurMetier(QStringLiteral("La durée de pause dépasse une journée."));
    // Held in a lambda because it may have to run twice, see the catch below. The input checks
    // stay outside, as their result cannot change between the two runs.
    const auto enregistrer = [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // The employee row serialises the saves of his days (no gap locks to deadlock on).
            // verrou: clé unique rh_pointages.rh_pointages_employe_id_date_unique
            const Lignes e = cx.executer(QStringLiteral("SELECT societe_id FROM rh_employes WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                         {{"i", *employeId}})
                                 .lignes;
            // An archived employee is filtered out by deleted_at and is reported just like an
            // unknown one.
            if (e.isEmpty())
                throw ErreurMetier(employeIntrouvable);
            const std::optional<Ligne> p = lireParametresPaie(cx, entierColonne(e.first(), u"societe_id"));
            const QString prevue = p && !p->estNul(u"heure_arrivee_prevue") ? p->texte(u"heure_arrivee_prevue") : QStringLiteral("08:00:00");
            // Eight hours is the default when there is no settings row or the column is NULL.
            // Written as a negated test, the next check also sends zero, negative and NaN values
            // back to 8.
            double heuresJour = p && !p->estNul(u"heures_travail_jour") ? lireDecimal(p->valeur(u"heures_travail_jour")) : 8.0;
            if (!(heuresJour > 0))
                heuresJour = 8.0;
            // Rounded rather than truncated, because a decimal number of hours times 60 can land
            // just under the whole minute. 7.5 hours give 450.
            const int minutesJour = int(std::lround(heuresJour * 60));
            // With 08:00 expected, 08:12 gives 12. An early arrival gives 0 and so does a missing
            // one.
            const int retard = a ? std::max(0, minutesDepuisHeure(*a) - minutesDepuisHeure(prevue)) : 0;
            // Left invalid, these three are written as NULL, so a day with only one of its two
            // times has no computed hours, and saving such a day again clears older ones.
            QVariant travaille, normales, sup;
            if (a && d) {
                // From 08:00 to 17:30 with a 60 minute break: 570 - 60 = 510 minutes. Against a
                // day of 480 that makes 8.00 normal hours and 0.50 extra. The outer max keeps a
                // break longer than the presence from giving negative time.
                const int t = std::max(0, std::max(0, minutesDepuisHeure(*d) - minutesDepuisHeure(*a)) - pauseMinutes);
                travaille = t;
                // The two parts are rounded separately, so the minutes column holds the exact
                // total: 500 minutes are stored as 8.00 and 0.33 hours.
                normales = arrondiCentime(std::min(t, minutesJour) / 60.0);
                sup = arrondiCentime(std::max(t - minutesJour, 0) / 60.0);
            }
            // One map serves both statements below, and each of them uses all ten names. A column
            // added to one must be added to the other, or the first save and later saves would
            // differ.
            const QVariantMap v{{"e", *employeId}, {"d", jour}, {"a", parametre(a)}, {"f", parametre(d)}, {"m", methode},
                                {"p", pauseMinutes}, {"r", retard}, {"t", travaille}, {"n", normales}, {"s", sup}};
            // Read after the employee row is locked, so another save for the same employee cannot
            // slip in between this test and the write.
            const Lignes existant = cx.executer(QStringLiteral("SELECT id FROM rh_pointages WHERE employe_id = :e AND date = :d FOR UPDATE"),
                                                {{"e", *employeId}, {"d", jour}})
                                        .lignes;
            if (existant.isEmpty())
                cx.executer(QStringLiteral("INSERT INTO rh_pointages (employe_id, date, heure_arrivee, heure_depart, methode, "
                                           "duree_pause_minutes, retard_minutes, temps_travaille_minutes, heures_normales, "
                                           "heures_supplementaires, created_at, updated_at) VALUES (:e, :d, :a, :f, :m, :p, :r, :t, :n, :s, "
                                           "NOW(), NOW())"),
                            v);
            else
                cx.executer(QStringLiteral("UPDATE rh_pointages SET heure_arrivee = :a, heure_depart = :f, methode = :m, "
                                           "duree_pause_minutes = :p, retard_minutes = :r, temps_travaille_minutes = :t, "
                                           "heures_normales = :n, heures_supplementaires = :s, updated_at = NOW() "
                                           "WHERE employe_id = :e AND date = :d"),
                            v);
            return QStringLiteral("Pointage enregistré.");
        });
    };
    // Two first saves of one day: the unique key stops the second insert,
    // which is replayed as an update of the row the first one wrote.
    try {
        return enregistrer();
    } catch (const ErreurBaseDonnees& e) {
        // Only a duplicate key is worth a second run; other database errors go straight up, as
        // does a failure of the second run itself.
        if (!estDoublon(e))
            throw;
        return enregistrer();
    }
}

QString ServicePresences::supprimerPointage(qint64 id)
{
    exigerDroit(droitSupprimerPresences);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Comes first because a DELETE that matches no row succeeds silently; this call carries
        // the message for an id that no longer exists.
        verrouillerLigne(cx, QStringLiteral("rh_pointages"), id, QStringLiteral("Pointage introuvable."));
        cx.executer(QStringLiteral("DELETE FROM rh_pointages WHERE id = :i"), {{"i", id}});
        return QStringLiteral("Pointage supprimé.");
    });
}

// Archived employees are left out in both modes; actifsSeulement narrows the list further to the
// status "actif". The id settles the order of people who share a name.
QList<PaireIdLibelle> ServicePresences::listerEmployes(bool actifsSeulement)
{
    exigerDroit(droitLecturePresences);
    QList<PaireIdLibelle> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT e.id, ") + nomEmployePresences + QStringLiteral(
                                            " AS enom FROM rh_employes e WHERE e.deleted_at IS NULL")
                                        + (actifsSeulement ? QStringLiteral(" AND e.statut = 'actif'") : QString())
                                        + QStringLiteral(" ORDER BY e.nom, e.id")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"enom")});
    return r;
}

// Shared by declaring and modifying, so both store figures built in the same way. The dates must
// already have passed verifierPeriodeAbsence: this method would count an unreadable date as a
// one-day period instead of refusing it.
JoursEtDeduction ServicePresences::calculerJoursEtDeduction(ConnexionTransaction& cx, qint64 employeId, qint64 typeId,
                                                            const QString& debut, const QString& fin)
{
    JoursEtDeduction r;
    // Counts calendar days with both ends included, hence the + 1: from 2024-03-04 to 2024-03-06,
    // daysTo gives 2 and the absence lasts 3 days.
    r.jours = int(QDate::fromString(debut.trimmed(), Qt::ISODate).daysTo(QDate::fromString(fin.trimmed(), Qt::ISODate))) + 1;
    const Lignes t = cx.executer(QStringLiteral("SELECT deduction_salaire FROM rh_types_absence WHERE id = :t"), {{"t", typeId}}).lignes;
    if (t.isEmpty())
        throw ErreurMetier(QStringLiteral("Type d'absence introuvable."));
    // The amount stays empty for a type that does not cut the salary, and is then stored as NULL
    // rather than 0.
    if (lireEntier(t.first().valeur(u"deduction_salaire")) != 1)
        return r;
    const Lignes e = cx.executer(QStringLiteral("SELECT societe_id FROM rh_employes WHERE id = :i"), {{"i", employeId}}).lignes;
    const std::optional<Ligne> p = lireParametresPaie(cx, e.isEmpty() ? std::nullopt : entierColonne(e.first(), u"societe_id"));
    // Divisor that turns the monthly salary into a daily one. The default of 26 also replaces zero
    // or negative settings, so the division below cannot be by zero.
    qint64 jours = p && !p->estNul(u"jours_ouvres_mois") ? lireEntier(p->valeur(u"jours_ouvres_mois")) : 26;
    if (jours <= 0)
        jours = 26;
    const std::optional<Ligne> c = contratCourant(cx, employeId);
    // Without a current contract the deduction is 0.00, a computed amount, unlike the empty one
    // returned above.
    const double salaire = c ? lireDecimal(c->valeur(u"salaire")) : 0.0;
    // Rounded once, at the end: 1000 / 26 * 5 gives 192.31, whereas rounding the daily 38.46 first
    // would give 192.30.
    r.montant = arrondiCentime(salaire / double(jours) * r.jours);
    return r;
}

QList<Absence> ServicePresences::listerAbsences()
{
    exigerDroit(droitLecturePresences);
    QList<Absence> r;
    // The list stops at the 300 absences with the latest start dates; the id orders those that
    // start on the same day.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT a.*, ") + nomEmployePresences + QStringLiteral(
                                            " AS enom, t.libelle AS tlib FROM rh_absences a LEFT JOIN rh_employes e ON e.id = a.employe_id "
                                            "JOIN rh_types_absence t ON t.id = a.type_absence_id "
                                            "ORDER BY a.date_debut DESC, a.id DESC LIMIT 300"))) {
        Absence a;
        a.id = lireEntier(l.valeur(u"id"));
        a.employe = l.texte(u"enom");
        a.typeAbsenceId = lireEntier(l.valeur(u"type_absence_id"));
        a.typeLibelle = l.texte(u"tlib");
        a.dateDebut = l.texte(u"date_debut");
        a.dateFin = l.texte(u"date_fin");
        // The column is read as a decimal and brought to the nearest whole day for display.
        a.nombreJours = int(std::lround(lireDecimal(l.valeur(u"nombre_jours"))));
        a.justifiee = l.texte(u"justifiee") == QLatin1String("1");
        a.montantDeduction = decimalOuNul(l, u"montant_deduction");
        a.statut = l.texte(u"statut");
        a.commentaire = l.valeur(u"commentaire");
        r.append(a);
    }
    return r;
}

QString ServicePresences::declarerAbsence(std::optional<qint64> employeId, std::optional<qint64> typeId, const QString& debut,
                                          const QString& fin, bool justifiee, const QString& commentaire)
{
    // Receives the optional before it is tested, so the question of rights is settled before a
    // missing employee is reported.
    rh::exigerDroitOuSoiMeme(base_, droitGererPresences, employeId);
    if (!employeId)
        throw ErreurMetier(employeRequis);
    if (!typeId)
        throw ErreurMetier(QStringLiteral("Le type d'absence est requis."));
    verifierPeriodeAbsence(debut, fin);
    // Measured on the trimmed text because that is what gets stored.
    verifierLongueur(commentaire.trimmed(), 2000, QStringLiteral("Le commentaire est trop long (2000 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("rh_employes"), *employeId, employeIntrouvable);
        // Runs in the same transaction as the insert, and also rejects an unknown absence type.
        const JoursEtDeduction j = calculerJoursEtDeduction(cx, *employeId, *typeId, debut, fin);
        // "declaree" is one of the two statuses from which traiterAbsence accepts a decision.
        cx.executer(QStringLiteral("INSERT INTO rh_absences (employe_id, type_absence_id, date_debut, date_fin, nombre_jours, justifiee, "
                                   "montant_deduction, statut, commentaire, created_at, updated_at) VALUES (:e, :t, :d, :f, :n, :j, :m, "
                                   "'declaree', :c, NOW(), NOW())"),
                    {{"e", *employeId}, {"t", *typeId}, {"d", debut.trimmed()}, {"f", fin.trimmed()}, {"n", j.jours},
                     {"j", justifiee ? 1 : 0}, {"m", j.montant ? QVariant(*j.montant) : QVariant()}, {"c", texteOuNul(commentaire.trimmed())}});
        return QStringLiteral("Absence déclarée.");
    });
}

QString ServicePresences::modifierAbsence(qint64 id, std::optional<qint64> typeId, const QString& debut, const QString& fin,
                                          bool justifiee, const QString& commentaire)
{
    exigerDroit(droitGererPresences);
    if (!typeId)
        throw ErreurMetier(QStringLiteral("Le type d'absence est requis."));
    verifierPeriodeAbsence(debut, fin);
    verifierLongueur(commentaire.trimmed(), 2000, QStringLiteral("Le commentaire est trop long (2000 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The employee comes from the stored row and not from the caller, so a change can never
        // move an absence to someone else. The lock also makes a decision taken at the same moment
        // wait for this update.
        const Lignes l = cx.executer(QStringLiteral("SELECT employe_id FROM rh_absences WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(absenceIntrouvable);
        const JoursEtDeduction j = calculerJoursEtDeduction(cx, lireEntier(l.first().valeur(u"employe_id")), *typeId, debut, fin);
        cx.executer(QStringLiteral("UPDATE rh_absences SET type_absence_id = :t, date_debut = :d, date_fin = :f, nombre_jours = :n, "
                                   "justifiee = :j, montant_deduction = :m, commentaire = :c, updated_at = NOW() WHERE id = :i"),
                    {{"t", *typeId}, {"d", debut.trimmed()}, {"f", fin.trimmed()}, {"n", j.jours}, {"j", justifiee ? 1 : 0},
                     {"m", j.montant ? QVariant(*j.montant) : QVariant()}, {"c", texteOuNul(commentaire.trimmed())}, {"i", id}});
        return QStringLiteral("Absence modifiée.");
    });
}

QString ServicePresences::traiterAbsence(qint64 id, bool valider)
{
    exigerDroit(droitValiderPresences);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Without the lock, two people deciding together could both read "declaree". Here the
        // second waits, reads the new status and is refused.
        const Lignes l = cx.executer(QStringLiteral("SELECT statut FROM rh_absences WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(absenceIntrouvable);
        const QString s = l.first().texte(u"statut");
        if (s != QLatin1String("declaree") && s != QLatin1String("en_attente"))
            throw ErreurMetier(QStringLiteral("Cette absence a déjà été traitée."));
        // Approval keeps the deduction computed earlier, while rejection clears it so that no
        // amount stays attached to a refused absence.
        cx.executer(valider ? QStringLiteral("UPDATE rh_absences SET statut = 'validee', updated_at = NOW() WHERE id = :i")
                            : QStringLiteral("UPDATE rh_absences SET statut = 'rejetee', montant_deduction = NULL, updated_at = NOW() WHERE id = :i"),
                    {{"i", id}});
        return valider ? QStringLiteral("Absence validée.") : QStringLiteral("Absence rejetée.");
    });
}

QString ServicePresences::supprimerAbsence(qint64 id)
{
    exigerDroit(droitSupprimerPresences);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, QStringLiteral("rh_absences"), id, absenceIntrouvable);
        cx.executer(QStringLiteral("DELETE FROM rh_absences WHERE id = :i"), {{"i", id}});
        return QStringLiteral("Absence supprimée.");
    });
}

QList<TypeAbsence> ServicePresences::listerTypesAbsence()
{
    // Wider than the other lists: it adds rh.self.view to the reading rights for this one query.
    exigerDroit(droitLecturePresences + QStringLiteral("|rh.self.view"));
    QList<TypeAbsence> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM rh_types_absence ORDER BY libelle, id")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"code"), l.texte(u"libelle"), l.texte(u"deduction_salaire") == QLatin1String("1")});
    return r;
}

QString ServicePresences::creerTypeAbsence(const QString& code, bool deduction, const QString& libelle)
{
    exigerDroit(droitGererPresences);
    const QString c = code.trimmed();
    // The code is checked in its trimmed form, the same one that is searched for and inserted
    // below.
    verifierCodeLibelle(c, libelle);
    const QString doublon = QStringLiteral("Ce code de type d'absence existe déjà.");
    // The lookup inside catches the usual duplicate. The wrapper, given the same message, covers
    // an insert that fails because another session added the code after that lookup.
    return refuserDoublon(doublon, [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            if (!cx.executer(QStringLiteral("SELECT id FROM rh_types_absence WHERE code = :c"), {{"c", c}}).lignes.isEmpty())
                throw ErreurMetier(doublon);
            cx.executer(QStringLiteral("INSERT INTO rh_types_absence (code, libelle, deduction_salaire, created_at, updated_at) "
                                       "VALUES (:c, :l, :d, NOW(), NOW())"),
                        {{"c", c}, {"l", libelle.trimmed()}, {"d", deduction ? 1 : 0}});
            return QStringLiteral("Type d'absence créé.");
        });
    });
}
