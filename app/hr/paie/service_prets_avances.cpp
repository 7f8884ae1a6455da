/*
 * Runs the life of employee loans and salary advances, from the request to the decision. Both are
 * created in 'en_attente'; the methods that change a stored row lock it or hand it to
 * supprimerReference, and test its status before writing. Validating a loan also writes its whole
 * repayment schedule in the same transaction, whereas an advance is a single amount without a
 * schedule. The amounts of a schedule come from calculerEcheancier, which is also run when a
 * request is entered, so that an impossible loan is refused early.
 */
#include "hr/paie/service_prets_avances.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/valeurs/service_devise_magasin.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "hr/services/outils_rh.h"

namespace {

const QString pretIntrouvable = QStringLiteral("Prêt introuvable.");
const QString avanceIntrouvable = QStringLiteral("Avance introuvable.");
const QString pretTraite = QStringLiteral("Ce prêt a déjà été traité.");
const QString montantInvalide = QStringLiteral("Le montant doit être supérieur ou égal à 1.");
// Thirty years: the longest loan a lender grants, and a schedule the date column holds.
constexpr qint64 dureeMaximale = 360;
const QString dureeTropLongue = QStringLiteral("La durée ne peut pas dépasser 360 mois (30 ans).");

// An instalment for months 1 to n - 1, and a separate one for month n.
struct Echeancier {
    double echeance = 0;
    double derniere = 0; // takes the rounding difference: the sum is the amount due
};

// n instalments of the amount due rounded to the currency's unit; refused when one would be nothing.
Echeancier calculerEcheancier(double principal, qint64 n, double taux, int decimales)
{
    // The rate applies once to the whole principal, whatever the duration. 100000 at 10 % over 3
    // months with 0 decimals: 110000 due, 36667 for the first two instalments, and 110000 - 73334
    // = 36666 for the last. With n = 1 the last instalment is the whole amount due.
    const double du = arrondir(principal * (1 + taux / 100), decimales);
    verifierNombre(du, QStringLiteral("Le montant à rembourser"), QStringLiteral("rh_echeances_pret.montant"));
    Echeancier e;
    e.echeance = arrondir(du / double(n), decimales);
    e.derniere = arrondir(du - e.echeance * double(n - 1), decimales);
    // Both are tested because either can fail alone. 1 over 3 months with 0 decimals gives an
    // instalment of 0; 5 over 8 months gives 0.625 rounded to 1, and a last one of 5 - 7 = -2.
    // Written as a negation, the test also refuses NaN.
    if (!(e.echeance > 0) || !(e.derniere > 0))
        throw ErreurMetier(QStringLiteral("Le montant est trop faible pour cette durée : une échéance serait nulle."));
    return e;
}

// Shared by creerPret and modifierPret so that both accept the same requests.
void verifierSaisiePret(double montant, qint64 duree, std::optional<double> taux, int decimales)
{
    verifierNombre(montant, QStringLiteral("Le montant"), QStringLiteral("rh_prets.montant"));
    // Negated rather than written as montant < 1, so that NaN is refused too.
    if (!(montant >= 1))
        throw ErreurMetier(montantInvalide);
    if (duree < 1)
        throw ErreurMetier(QStringLiteral("La durée doit être d'au moins 1 mois."));
    if (duree > dureeMaximale)
        throw ErreurMetier(dureeTropLongue);
    if (taux)
        verifierNombre(*taux, QStringLiteral("Le taux d'intérêt"), QStringLiteral("rh_prets.taux_interet"));
    if (taux && !(*taux >= 0))
        throw ErreurMetier(QStringLiteral("Le taux d'intérêt ne peut pas être négatif."));
    // A trial run whose result is dropped: it is there for its exceptions. It must stay after the
    // duration checks, since the calculation divides by the duration.
    calculerEcheancier(montant, duree, taux.value_or(0), decimales);
}

// The locked row, or `introuvable`.
Ligne verrouiller(ConnexionTransaction& cx, const QString& sql, qint64 id, const QString& introuvable)
{
    const Lignes l = cx.executer(sql, {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    return l.first();
}

// A deleted employee counts as not found, so he can receive neither a new loan nor a new advance.
void verifierEmploye(ConnexionTransaction& cx, qint64 id)
{
    if (cx.executer(QStringLiteral("SELECT id FROM rh_employes WHERE id = :e AND deleted_at IS NULL"), {{"e", id}}).lignes.isEmpty())
        throw ErreurMetier(rh::employeIntrouvable);
}

// A missing rate is passed as an empty QVariant and not as 0; listerPrets makes the same
// distinction when it reads the column.
QVariant tauxParam(std::optional<double> t)
{
    return t ? QVariant(*t) : QVariant();
}

std::optional<QString> optionnelPret(const Ligne& l, QStringView c)
{
    return l.estNul(c) ? std::nullopt : std::optional<QString>(l.texte(c));
}

} // namespace

// Loan codes are masculine ('valide', 'refuse') and advance codes feminine ('validee', 'refusee').
// Passing one kind to the other's function would show the raw code.
QString libelleStatutPret(const QString& statut)
{
    if (statut == u"en_attente")
        return QStringLiteral("En attente");
    if (statut == u"valide")
        return QStringLiteral("Validé");
    if (statut == u"refuse")
        return QStringLiteral("Refusé");
    if (statut == u"solde")
        return QStringLiteral("Soldé");
    return statut;
}

QString libelleStatutAvance(const QString& statut)
{
    if (statut == u"en_attente")
        return QStringLiteral("En attente");
    if (statut == u"validee")
        return QStringLiteral("Validée");
    if (statut == u"refusee")
        return QStringLiteral("Refusée");
    if (statut == u"deduite")
        return QStringLiteral("Déduite");
    return statut;
}

QString libelleStatutEcheance(const QString& statut)
{
    if (statut == u"a_venir")
        return QStringLiteral("À venir");
    if (statut == u"deduite")
        return QStringLiteral("Déduite");
    return statut;
}

// Counts months from zero so that the year carries over by division. 15 December 2024 plus 1 gives
// 24288 + 11 + 1 = 24300, that is year 2025, remainder 0, so 15 January 2025. The day is cut to
// the length of the target month: 31 January 2024 plus 1 gives 29 February 2024.
QDate ajouterMois(const QDate& date, int k)
{
    const int m = date.year() * 12 + (date.month() - 1) + k;
    const int annee = m / 12, mois = m % 12 + 1;
    const int jour = std::min(date.day(), QDate(annee, mois, 1).daysInMonth());
    return QDate(annee, mois, jour);
}

// Returns the 200 most recent loans at most, and reads their schedules with one more query per
// loan.
QList<LignePret> ServicePretsAvances::listerPrets()
{
    exigerDroit(rh::droitLecturePaie);
    QList<LignePret> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT p.*, CONCAT(COALESCE(e.nom, ''), ' ', COALESCE(e.prenom, '')) AS employe "
                                                       "FROM rh_prets p JOIN rh_employes e ON e.id = p.employe_id ORDER BY p.id DESC LIMIT 200"))) {
        LignePret p;
        p.id = lireEntier(l.texte(u"id"));
        p.employe = l.texte(u"employe");
        p.montant = lireDecimal(l.texte(u"montant"));
        p.dureeMois = lireEntier(l.texte(u"duree_mois"));
        p.tauxInteret = l.estNul(u"taux_interet") ? std::nullopt : std::optional<double>(lireDecimal(l.texte(u"taux_interet")));
        p.dateDemande = l.texte(u"date_demande");
        p.dateValidation = optionnelPret(l, u"date_validation");
        p.statut = l.texte(u"statut");
        // A loan still waiting or refused has no rows here, as validerPret is what writes them;
        // its list stays empty.
        for (const Ligne& e : base_.requete(QStringLiteral("SELECT numero_echeance, date_echeance, montant, statut FROM rh_echeances_pret "
                                                           "WHERE pret_id = :p ORDER BY numero_echeance"), {{"p", p.id}}))
            p.echeances.append({e.texte(u"numero_echeance"), e.texte(u"date_echeance"), e.texte(u"montant"), e.texte(u"statut")});
        r.append(p);
    }
    return r;
}

QString ServicePretsAvances::creerPret(std::optional<qint64> employeId, double montant, qint64 dureeMois, std::optional<double> taux)
{
    exigerDroit(QStringLiteral("rh.paie.manage"));
    if (!employeId)
        throw ErreurMetier(rh::employeRequis);
    // The decimals of the shop's currency decide whether an instalment rounds down to nothing, so
    // the same request may pass in one currency and fail in another.
    verifierSaisiePret(montant, dureeMois, taux, decimalesDeviseMagasin(base_));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierEmploye(cx, *employeId);
        cx.executer(QStringLiteral("INSERT INTO rh_prets (employe_id, montant, duree_mois, taux_interet, date_demande, statut, created_at, "
                                   "updated_at) VALUES (:e, :m, :d, :t, CURDATE(), 'en_attente', NOW(), NOW())"),
                    {{"e", *employeId}, {"m", montant}, {"d", dureeMois}, {"t", tauxParam(taux)}});
    });
    return QStringLiteral("Demande de prêt enregistrée.");
}

QString ServicePretsAvances::modifierPret(qint64 id, double montant, qint64 dureeMois, std::optional<double> taux)
{
    exigerDroit(QStringLiteral("rh.paie.manage"));
    verifierSaisiePret(montant, dureeMois, taux, decimalesDeviseMagasin(base_));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, QStringLiteral("SELECT statut FROM rh_prets WHERE id = :i FOR UPDATE"), id, pretIntrouvable);
        // Once a loan is validated, its instalments have been worked out from these three values;
        // changing them afterwards would leave the schedule at odds with the loan.
        if (p.texte(u"statut") != u"en_attente")
            throw ErreurMetier(QStringLiteral("Seule une demande en attente peut être modifiée."));
        cx.executer(QStringLiteral("UPDATE rh_prets SET montant = :m, duree_mois = :d, taux_interet = :t, updated_at = NOW() WHERE id = :i"),
                    {{"m", montant}, {"d", dureeMois}, {"t", tauxParam(taux)}, {"i", id}});
    });
    return QStringLiteral("Demande de prêt modifiée.");
}

QString ServicePretsAvances::supprimerPret(qint64 id)
{
    exigerDroit(droitSupprimerPaie);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its schedule goes with it.
        supprimerReference(cx, QStringLiteral("rh_prets"), id, pretIntrouvable,
                           [](const Ligne& p, const Dependances&) {
                               // Limits deletion to requests on which no decision has been taken;
                               // a refused loan therefore stays on record.
                               if (p.texte(u"statut") != u"en_attente")
                                   throw ErreurMetier(QStringLiteral("Seule une demande en attente peut être supprimée."));
                           },
                           Suppression::Definitive, {QStringLiteral("rh_echeances_pret.pret_id")});
    });
    return QStringLiteral("Demande de prêt supprimée.");
}

// Validates a pending loan and writes its schedule as one unit: a failure on an instalment must
// not leave a validated loan with part of its dates. The day is given by the caller and serves
// both as the validation date and as the origin of the due dates.
QString ServicePretsAvances::validerPret(qint64 id, const QDate& aujourdhui)
{
    const UtilisateurActuel acteur = exigerDroit(droitValiderPaie);
    const int decimales = decimalesDeviseMagasin(base_);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Reads the full row because the schedule is computed from the stored amount, duration and
        // rate, not from figures sent by the screen.
        const Ligne p = verrouiller(cx, QStringLiteral("SELECT * FROM rh_prets WHERE id = :i FOR UPDATE"), id, pretIntrouvable);
        if (p.texte(u"statut") != u"en_attente")
            throw ErreurMetier(pretTraite);
        const qint64 n = lireEntier(p.texte(u"duree_mois"));
        // A request stored before the bound: its schedule would run past what the dates hold.
        if (n > dureeMaximale)
            throw ErreurMetier(dureeTropLongue);
        const double principal = lireDecimal(p.texte(u"montant")), taux = lireDecimal(p.texte(u"taux_interet"));
        // A stored duration of 0 or less leaves this empty, and the loop below then does not run,
        // so it is not dereferenced. The calculation comes before the UPDATE and can still refuse
        // the loan, for instance if the currency's decimals have changed since the request.
        const std::optional<Echeancier> e = n > 0 ? std::optional(calculerEcheancier(principal, n, taux, decimales)) : std::nullopt;
        cx.executer(QStringLiteral("UPDATE rh_prets SET statut = 'valide', date_validation = :d, valide_par_id = :u, updated_at = NOW() "
                                   "WHERE id = :i"), {{"d", formaterDateIso(aujourdhui)}, {"u", acteur.id}, {"i", id}});
        // Starts at 1, so the first instalment falls one month after validation. Dates are counted
        // from the validation day and not from the previous instalment: validated on 31 January
        // 2024, a loan falls due on 29 February, then 31 March. Chaining the dates would keep it
        // on the 29th.
        for (qint64 k = 1; k <= n; ++k)
            cx.executer(QStringLiteral("INSERT INTO rh_echeances_pret (pret_id, numero_echeance, date_echeance, montant, statut, created_at, "
                                       "updated_at) VALUES (:p, :k, :d, :m, 'a_venir', NOW(), NOW())"),
                        {{"p", id}, {"k", k}, {"d", formaterDateIso(ajouterMois(aujourdhui, int(k)))},
                         {"m", k == n ? e->derniere : e->echeance}});
    });
    return QStringLiteral("Prêt validé, échéancier généré.");
}

// Closes a pending request without creating a schedule. The refusal is recorded in the same
// date_validation and valide_par_id columns as a validation, so a filled date does not by itself
// mean that the loan was granted.
QString ServicePretsAvances::refuserPret(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(droitValiderPaie);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, QStringLiteral("SELECT statut FROM rh_prets WHERE id = :i FOR UPDATE"), id, pretIntrouvable);
        if (p.texte(u"statut") != u"en_attente")
            throw ErreurMetier(pretTraite);
        cx.executer(QStringLiteral("UPDATE rh_prets SET statut = 'refuse', date_validation = CURDATE(), valide_par_id = :u, "
                                   "updated_at = NOW() WHERE id = :i"), {{"u", acteur.id}, {"i", id}});
    });
    return QStringLiteral("Prêt refusé.");
}

// Stops at the 200 most recent advances.
QList<LigneAvance> ServicePretsAvances::listerAvances()
{
    exigerDroit(rh::droitLecturePaie);
    QList<LigneAvance> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT a.*, CONCAT(COALESCE(e.nom, ''), ' ', COALESCE(e.prenom, '')) AS employe "
                                                       "FROM rh_avances a JOIN rh_employes e ON e.id = a.employe_id ORDER BY a.id DESC LIMIT 200")))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"employe"), lireDecimal(l.texte(u"montant")), l.texte(u"date_demande"),
                  optionnelPret(l, u"date_validation"), l.texte(u"statut")});
    return r;
}

QString ServicePretsAvances::creerAvance(std::optional<qint64> employeId, double montant)
{
    exigerDroit(QStringLiteral("rh.paie.manage"));
    if (!employeId)
        throw ErreurMetier(rh::employeRequis);
    // The column name ties this check to the advance's own amount column, distinct from the
    // loan's.
    verifierNombre(montant, QStringLiteral("Le montant"), QStringLiteral("rh_avances.montant"));
    if (!(montant >= 1))
        throw ErreurMetier(montantInvalide);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Checked in the same transaction as the insert.
        verifierEmploye(cx, *employeId);
        cx.executer(QStringLiteral("INSERT INTO rh_avances (employe_id, montant, date_demande, statut, created_at, updated_at) "
                                   "VALUES (:e, :m, CURDATE(), 'en_attente', NOW(), NOW())"), {{"e", *employeId}, {"m", montant}});
    });
    return QStringLiteral("Avance demandée.");
}

namespace {
// Shared by modifierAvance and supprimerAvance, which both stop at a deducted advance.
const QString avanceDeduite = QStringLiteral("Cette avance a déjà été déduite sur un bulletin.");
}

QString ServicePretsAvances::modifierAvance(qint64 id, double montant)
{
    exigerDroit(QStringLiteral("rh.paie.manage"));
    verifierNombre(montant, QStringLiteral("Le montant"), QStringLiteral("rh_avances.montant"));
    if (!(montant >= 1))
        throw ErreurMetier(montantInvalide);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locked before the status is read, so a deduction cannot slip in between this test and
        // the new amount.
        const Ligne a = verrouiller(cx, QStringLiteral("SELECT statut FROM rh_avances WHERE id = :i FOR UPDATE"), id, avanceIntrouvable);
        // A deducted advance is part of a payslip's totals.
        if (a.texte(u"statut") == u"deduite")
            throw ErreurMetier(avanceDeduite);
        cx.executer(QStringLiteral("UPDATE rh_avances SET montant = :m, updated_at = NOW() WHERE id = :i"), {{"m", montant}, {"i", id}});
    });
    return QStringLiteral("Avance modifiée.");
}

QString ServicePretsAvances::supprimerAvance(qint64 id)
{
    exigerDroit(droitSupprimerPaie);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne a = verrouiller(cx, QStringLiteral("SELECT statut FROM rh_avances WHERE id = :i FOR UPDATE"), id, avanceIntrouvable);
        // Deleting the row would leave a payslip with a deduction that no advance accounts for.
        if (a.texte(u"statut") == u"deduite")
            throw ErreurMetier(avanceDeduite);
        cx.executer(QStringLiteral("DELETE FROM rh_avances WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Avance supprimée.");
}

// Handles both outcomes, since they differ only in the status written and the message returned.
// Either way the user and the day are recorded.
QString ServicePretsAvances::deciderAvance(qint64 id, bool valider)
{
    const UtilisateurActuel acteur = exigerDroit(droitValiderPaie);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne a = verrouiller(cx, QStringLiteral("SELECT statut FROM rh_avances WHERE id = :i FOR UPDATE"), id, avanceIntrouvable);
        // A decision is final here: a second call, even with the same answer, is refused and
        // cannot turn 'validee' into 'refusee'.
        if (a.texte(u"statut") != u"en_attente")
            throw ErreurMetier(QStringLiteral("Cette avance a déjà été traitée."));
        cx.executer(QStringLiteral("UPDATE rh_avances SET statut = :s, date_validation = CURDATE(), valide_par_id = :u, updated_at = NOW() "
                                   "WHERE id = :i"), {{"s", valider ? "validee" : "refusee"}, {"u", acteur.id}, {"i", id}});
    });
    return valider ? QStringLiteral("Avance validée.") : QStringLiteral("Avance refusée.");
}
