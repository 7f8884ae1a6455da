/*
 * Computes a month's payslips, then carries them through validation, ledger posting, signature and
 * payment. Generation gathers contract, bonuses, overtime, benefits, absences, loan instalments
 * and advances, applies the tax and contribution scales, and stores the totals with their detail
 * lines. A payslip goes from brouillon to valide to paye, and a draft alone can be regenerated,
 * after the deductions it took are released. Posting runs in its own transaction after validation,
 * so a failed posting leaves the payslip validated. Payslip rows are locked before their status is
 * tested, which keeps two workstations from acting on the same state.
 */
#include "hr/paie/service_bulletins.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_exercices.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "hr/paie/baremes_paie.h"
#include "hr/services/outils_rh.h"
#include "kit/libelles_paiement.h"

#include <QDate>
#include <QRegularExpression>

namespace {

const QString bulletinIntrouvable = QStringLiteral("Bulletin introuvable.");
const QString selectionVide = QStringLiteral("Sélectionnez au moins un bulletin.");
const QString typeBulletin = QStringLiteral("RhBulletinPaie");

// Compiled on first use and then shared. Months run from 01 to 12, so "2026-13" and "2026-1" are
// both refused.
const QRegularExpression& motifPeriode()
{
    static const QRegularExpression motif(QStringLiteral("^\\d{4}-(0[1-9]|1[0-2])$"));
    return motif;
}

struct Element {
    QString libelle;
    double montant = 0;
};

// Sums a list of elements.
double total(const QList<Element>& elements)
{
    double t = 0;
    for (const Element& e : elements)
        t += e.montant;
    return t;
}

// Writes one detail line. sens is "gain" or "retenue" and decides the column in which the printed
// payslip shows the amount, so amounts are passed as positive figures. Labels are cut to 255
// characters.
void ajouterLigneBulletin(ConnexionTransaction& cx, qint64 bulletinId, const QString& type, const QString& libelle,
                          double montant, const QString& sens)
{
    cx.executer(QStringLiteral("INSERT INTO rh_bulletin_paie_lignes (bulletin_paie_id, type, libelle, montant, sens, created_at, "
                               "updated_at) VALUES (:b, :t, :l, :m, :s, NOW(), NOW())"),
                {{"b", bulletinId}, {"t", type}, {"l", libelle.left(255)}, {"m", montant}, {"s", sens}});
}

// Turns a result of zero or more rows into an optional first row, so that callers test for absence
// instead of indexing an empty list.
std::optional<Ligne> premiere(const Lignes& l)
{
    return l.isEmpty() ? std::nullopt : std::optional<Ligne>(l.first());
}

const QString sansBareme =
    QStringLiteral("Aucun barème de paie (ITS, cotisations) pour le pays de l'employé : ITS et cotisations à 0.");

// Computes one payslip and replaces what is stored for that employee and period. It must run
// inside a transaction: it releases and takes deductions, may rewrite the contract's salary, and
// counts on the rollback to undo all of it when it throws. The order matters: release the old
// draft, read and compute, check the net, then write. Returns the payslip id.
qint64 calculerEtEnregistrerBulletin(ConnexionTransaction& cx, qint64 employeId, const QString& periode,
                                     const QString& debut, const QString& fin, bool* sansBaremes = nullptr)
{
    // The result is used without a test for absence, so this relies on exigerReference refusing an
    // unknown employee by throwing.
    const std::optional<Ligne> employe = exigerReference(cx, QStringLiteral("rh_employes"), employeId, rh::employeIntrouvable);
    // An unset marital status counts as single for the number of tax shares.
    const QString situation = employe->estNul(u"situation_matrimoniale") ? QStringLiteral("Single")
                                                                         : employe->texte(u"situation_matrimoniale");
    const qint64 enfants = lireEntier(employe->texte(u"nombre_enfants"));

    // Locks the employee's payslip for this period if there is one, so that it cannot be validated
    // or regenerated elsewhere while it is being recomputed.
    const std::optional<Ligne> existant = premiere(cx.executer(
        QStringLiteral("SELECT id, statut FROM rh_bulletins_paie WHERE employe_id = :e AND periode = :p FOR UPDATE"),
        {{"e", employeId}, {"p", periode}}).lignes);
    // A validated or paid payslip is frozen; generating its month again reports an error rather
    // than changing figures already posted or paid.
    if (existant && existant->texte(u"statut") != u"brouillon")
        throw ErreurMetier(QStringLiteral("Le bulletin de ") + periode + QStringLiteral(" pour cet employé est déjà ")
                           + existant->texte(u"statut") + QStringLiteral(" - repassez-le en brouillon avant de le régénérer."));
    if (existant) {
        // What the draft took goes back before it is selected again.
        const QVariantMap b{{"b", lireEntier(existant->texte(u"id"))}};
        cx.executer(QStringLiteral("UPDATE rh_echeances_pret SET statut = 'a_venir', bulletin_paie_id = NULL, updated_at = NOW() "
                                   "WHERE bulletin_paie_id = :b AND statut = 'deduite'"), b);
        cx.executer(QStringLiteral("UPDATE rh_avances SET statut = 'validee', bulletin_paie_id = NULL, updated_at = NOW() "
                                   "WHERE bulletin_paie_id = :b AND statut = 'deduite'"), b);
    }

    const QString sansContrat = QStringLiteral("Aucun contrat en vigueur sur la période ") + periode + u'.';
    // The contract is chosen by the dates of the period, not by today's date, so a past month uses
    // the contract that applied then.
    const std::optional<Ligne> enVigueur = rh::contratDeLaPeriode(cx, employeId, debut, fin);
    if (!enVigueur)
        throw ErreurMetier(sansContrat);
    // Read again behind its guard, which its deletion writes too.
    const std::optional<Ligne> contrat = exigerReference(cx, QStringLiteral("rh_contrats"), lireEntier(enVigueur->valeur(u"id")), sansContrat);
    std::optional<Ligne> parametres;
    // The settings of the employee's company come first, then the row without a company. Neither
    // may exist, in which case the defaults below apply.
    if (!employe->estNul(u"societe_id"))
        parametres = premiere(cx.executer(QStringLiteral("SELECT * FROM rh_parametres_paie WHERE societe_id = :s ORDER BY id LIMIT 1"),
                                          {{"s", lireEntier(employe->texte(u"societe_id"))}}).lignes);
    if (!parametres)
        parametres = premiere(cx.executer(QStringLiteral("SELECT * FROM rh_parametres_paie WHERE societe_id IS NULL ORDER BY id LIMIT 1")).lignes);

    std::optional<qint64> regime;
    // Regimes count as active unless the settings hold an explicit value other than 1. When they
    // are off, the contract's regime is ignored and the scales are loaded without one.
    const bool regimesActifs = !parametres || parametres->estNul(u"regimes_rattachement_actifs")
        || parametres->texte(u"regimes_rattachement_actifs") == u"1";
    if (regimesActifs && contrat && !contrat->estNul(u"regime_rattachement_id"))
        regime = lireEntier(contrat->texte(u"regime_rattachement_id"));

    const double sursalaire = contrat ? lireDecimal(contrat->texte(u"sursalaire")) : 0;
    const double transport = contrat ? lireDecimal(contrat->texte(u"prime_transport")) : 0;
    std::optional<BaremesPaie> baremes;
    // The scales are those of the employee's country as of the last day of the period. Without a
    // country none are loaded.
    if (!employe->estNul(u"pays_id"))
        baremes = chargerBaremesPaie(cx, lireEntier(employe->texte(u"pays_id")), fin, regime);
    // Points into baremes and is null when there is none, so baremes must not be reassigned while
    // b is in use.
    const BaremesPaie* b = baremes ? &*baremes : nullptr;
    // An existing set of scales with neither tax brackets nor contributions is reported as missing
    // too, because it would also produce zeros.
    if (sansBaremes)
        *sansBaremes = !b || (b->tranches.isEmpty() && b->cotisations.isEmpty());

    double base = contrat ? lireDecimal(contrat->texte(u"salaire")) : 0;
    // For a salary agreed as net, the base is worked back from that net with the current scales
    // and family situation, so it can change from one month to the next without any edit of the
    // contract.
    if (contrat && contrat->texte(u"type_saisie_salaire") == u"net" && !contrat->estNul(u"salaire_net_saisi")) {
        const double saisi = base;
        base = salaireBrutDepuisNet(b, situation, enfants, lireDecimal(contrat->texte(u"salaire_net_saisi")), sursalaire, transport);
        // The derived base is saved in the contract when it differs by at least one cent after
        // rounding, or when none was stored. This is a lasting side effect of generating a
        // payslip.
        if (arrondirCentimes(saisi) != arrondirCentimes(base) || contrat->estNul(u"salaire"))
            cx.executer(QStringLiteral("UPDATE rh_contrats SET salaire = :s, updated_at = NOW() WHERE id = :c"),
                        {{"s", base}, {"c", lireEntier(contrat->texte(u"id"))}});
    }
    const double brut = base + sursalaire + transport;

    const QVariantMap ep{{"e", employeId}, {"p", periode}};
    const QVariantMap ed{{"e", employeId}, {"d", debut}, {"f", fin}};
    QList<Element> primes, avantages, heures, retenues, absences;
    double primesImposables = 0, avantagesImposables = 0;
    // A recurring bonus counts whatever period it carries; the others must match this one. The
    // left join keeps a bonus whose type no longer exists, under a generic label.
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT p.montant, t.libelle, t.imposable FROM rh_primes_employe p "
                                                     "LEFT JOIN rh_types_prime t ON t.id = p.type_prime_id WHERE p.employe_id = :e "
                                                     "AND p.statut = 'validee' AND (p.periode = :p OR p.recurrente = 1) ORDER BY p.id"),
                                      ep).lignes) {
        primes.append({l.estNul(u"libelle") ? QStringLiteral("Prime") : l.texte(u"libelle"), lireDecimal(l.texte(u"montant"))});
        // A missing taxable flag counts as taxable, so a bonus without a type raises the tax base
        // rather than escaping it.
        if (l.estNul(u"imposable") || l.texte(u"imposable") == u"1")
            primesImposables += primes.last().montant;
    }
    // Overtime has a date rather than a period, so it is selected between the first and last day
    // of the month.
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT date, montant FROM rh_heures_supplementaires WHERE employe_id = :e "
                                                     "AND statut = 'validee' AND date BETWEEN :d AND :f ORDER BY id"), ed).lignes)
        heures.append({QStringLiteral("Heures sup. ") + QDate::fromString(l.texte(u"date").left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")),
                       lireDecimal(l.texte(u"montant"))});
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT a.montant, t.libelle, t.imposable FROM rh_avantages_employe a "
                                                     "LEFT JOIN rh_types_avantage t ON t.id = a.type_avantage_id WHERE a.employe_id = :e "
                                                     "AND a.statut = 'validee' AND (a.periode = :p OR a.recurrente = 1) ORDER BY a.id"),
                                      ep).lignes) {
        avantages.append({l.estNul(u"libelle") ? QStringLiteral("Avantage en nature") : l.texte(u"libelle"),
                          lireDecimal(l.texte(u"montant"))});
        if (l.estNul(u"imposable") || l.texte(u"imposable") == u"1")
            avantagesImposables += avantages.last().montant;
    }
    const double totalHeures = total(heures);
    // Transport is paid but not taxed. With a base of 200,000, a supplement of 20,000 and
    // transport of 30,000, brut is 250,000; adding a taxable bonus of 10,000 and overtime of 5,000
    // gives 250,000 - 30,000 + 15,000 = 235,000.
    const double brutImposable = brut - transport + primesImposables + totalHeures + avantagesImposables;

    ResultatIts its;
    ResultatCotisations cotisations;
    // Contributions receive both the gross and the taxable gross, while the tax uses the taxable
    // gross alone. Without scales the two results keep their initial values.
    if (b) {
        its = b->calculerIts(b->nombreParts(situation, enfants), brutImposable);
        cotisations = b->calculerCotisations(enfants, brut, brutImposable);
    }

    // Deductions are tied to this exact period; unlike bonuses and benefits they have no recurring
    // form here.
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT r.montant, t.libelle FROM rh_retenues_employe r LEFT JOIN rh_types_retenue t "
                                                     "ON t.id = r.type_retenue_id WHERE r.employe_id = :e AND r.statut = 'validee' "
                                                     "AND r.periode = :p ORDER BY r.id"), ep).lignes)
        retenues.append({l.estNul(u"libelle") ? QStringLiteral("Retenue") : l.texte(u"libelle"), lireDecimal(l.texte(u"montant"))});
    qint64 jours = parametres ? lireEntier(parametres->texte(u"jours_ouvres_mois")) : 0;
    // A missing, zero or negative setting falls back to 26 working days, which also keeps the
    // absence formula from dividing by zero.
    if (jours <= 0)
        jours = 26;
    // A filled montant_deduction merely marks the absence as deductible; its amount is recomputed
    // here. An absence belongs entirely to the month in which it starts, even if it runs into the
    // next one.
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT a.nombre_jours, t.libelle FROM rh_absences a LEFT JOIN rh_types_absence t "
                                                     "ON t.id = a.type_absence_id WHERE a.employe_id = :e AND a.statut = 'validee' "
                                                     "AND a.montant_deduction IS NOT NULL AND a.date_debut BETWEEN :d AND :f ORDER BY a.id"),
                                      ed).lignes) {
        const double n = lireDecimal(l.texte(u"nombre_jours"));
        // Daily rate times days: with a gross of 260,000, 26 working days and 2 days absent,
        // 260,000 / 26 x 2 = 20,000. The label shows the days rounded to a whole number, the
        // amount uses the exact figure.
        absences.append({QStringLiteral("Absence : ") + l.texte(u"libelle") + QStringLiteral(" (")
                             + QString::number(qint64(arrondir(n, 0))) + QStringLiteral(" j)"),
                         arrondirCentimes(brut / double(jours) * n)});
    }
    // Locked so that two payslips never take the same instalment or advance.
    const Lignes echeances = cx.executer(QStringLiteral("SELECT id, numero_echeance, montant FROM rh_echeances_pret WHERE statut = 'a_venir' "
                                                        "AND date_echeance BETWEEN :d AND :f AND pret_id IN (SELECT id FROM rh_prets "
                                                        "WHERE employe_id = :e AND statut = 'valide') ORDER BY id FOR UPDATE"), ed).lignes;
    // No date filter: all the employee's approved advances not yet deducted are taken, whatever
    // month is being generated.
    const Lignes avances = cx.executer(QStringLiteral("SELECT id, montant FROM rh_avances WHERE employe_id = :e AND statut = 'validee' "
                                                      "ORDER BY id FOR UPDATE"), {{"e", employeId}}).lignes;
    double totalAutres = total(retenues) + total(absences);
    for (const Ligne& l : echeances)
        totalAutres += lireDecimal(l.texte(u"montant"));
    for (const Ligne& l : avances)
        totalAutres += lireDecimal(l.texte(u"montant"));

    const double totalPrimes = total(primes), totalAvantages = total(avantages);
    // Gains minus tax, employee contributions and other deductions. A gross of 250,000, bonuses of
    // 10,000 and overtime of 5,000 give 265,000; less 15,000 of tax, 16,000 of contributions and
    // 20,000 of other deductions, the net is 214,000. The employer's share plays no part.
    const double net = arrondirCentimes(totalPrimes + brut + totalHeures + totalAvantages - its.its - cotisations.totalEmploye - totalAutres);
    // A net of exactly 0 is accepted. Below that the payslip is refused, and the message names
    // each deduction so the user knows what to postpone.
    if (net < 0) {
        // Nothing is taken: the rollback leaves every instalment and advance where it was.
        QStringList enCause;
        for (const Element& e : retenues)
            enCause << e.libelle + u' ' + formaterNombreGroupe(e.montant);
        for (const Ligne& l : echeances)
            enCause << QStringLiteral("Échéance prêt #") + l.texte(u"numero_echeance") + u' '
                    + formaterNombreGroupe(lireDecimal(l.texte(u"montant")));
        for (const Ligne& l : avances)
            enCause << QStringLiteral("Avance sur salaire ") + formaterNombreGroupe(lireDecimal(l.texte(u"montant")));
        for (const Element& e : absences)
            enCause << e.libelle + u' ' + formaterNombreGroupe(e.montant);
        throw ErreurMetier(QStringLiteral("Bulletin refusé : le net à payer serait négatif (") + formaterNombreGroupe(net)
                           + QStringLiteral("). Retenues en cause : ") + enCause.join(QStringLiteral(", "))
                           + QStringLiteral(". Aucune retenue n'a été prise."));
    }

    // These values are common to the update and the insert; each branch adds the keys its own
    // statement needs.
    QVariantMap v{{"c", contrat ? QVariant(lireEntier(contrat->texte(u"id"))) : QVariant()},
                  {"d", debut}, {"f", fin}, {"brut", brut}, {"primes", totalPrimes}, {"hs", totalHeures},
                  {"av", totalAvantages}, {"its", its.its}, {"emp", cotisations.totalEmploye},
                  {"pat", cotisations.totalEmployeur}, {"autres", totalAutres}, {"net", net}};
    qint64 id = 0;
    // A regenerated draft keeps its id and loses any signature mark. The insert may fail as a
    // duplicate if another workstation has just created the same payslip; genererBulletin handles
    // that case.
    if (existant) {
        id = lireEntier(existant->texte(u"id"));
        v.insert("id", id);
        cx.executer(QStringLiteral("UPDATE rh_bulletins_paie SET contrat_id = :c, date_debut = :d, date_fin = :f, salaire_brut = :brut, "
                                   "total_primes = :primes, total_heures_sup = :hs, total_avantages = :av, montant_its = :its, "
                                   "montant_cnps_employe = :emp, montant_cnps_employeur = :pat, total_autres_retenues = :autres, "
                                   "net_a_payer = :net, statut = 'brouillon', signature_electronique_statut = NULL, "
                                   "signature_electronique_date = NULL, updated_at = NOW() WHERE id = :id"), v);
    } else {
        v.insert("e", employeId);
        v.insert("p", periode);
        id = cx.executer(QStringLiteral("INSERT INTO rh_bulletins_paie (employe_id, contrat_id, periode, date_debut, date_fin, salaire_brut, "
                                        "total_primes, total_heures_sup, total_avantages, montant_its, montant_cnps_employe, "
                                        "montant_cnps_employeur, total_autres_retenues, net_a_payer, statut, created_at, updated_at) "
                                        "VALUES (:e, :c, :p, :d, :f, :brut, :primes, :hs, :av, :its, :emp, :pat, :autres, :net, "
                                        "'brouillon', NOW(), NOW())"), v)
                 .dernierIdInsere;
    }
    // The details are removed and written again in full, otherwise a regenerated draft would keep
    // lines of its previous computation.
    cx.executer(QStringLiteral("DELETE FROM rh_bulletin_paie_lignes WHERE bulletin_paie_id = :b"), {{"b", id}});
    cx.executer(QStringLiteral("DELETE FROM rh_bulletin_paie_cotisations WHERE bulletin_paie_id = :b"), {{"b", id}});
    // These rows keep both shares and the contribution's own accounts, which comptabiliserBulletin
    // reads later. A contribution worth nothing on either side is not stored.
    for (const LigneCotisation& c : cotisations.lignes)
        if (c.partEmploye != 0 || c.partEmployeur != 0)
            cx.executer(QStringLiteral("INSERT INTO rh_bulletin_paie_cotisations (bulletin_paie_id, code, libelle, base, part_employe, "
                                       "part_employeur, compte_charge, compte_organisme, created_at, updated_at) VALUES (:b, :c, :l, "
                                       ":base, :pe, :pp, :cc, :co, NOW(), NOW())"),
                        {{"b", id}, {"c", c.code.left(100)}, {"l", c.libelle.left(255)}, {"base", c.base}, {"pe", c.partEmploye},
                         {"pp", c.partEmployeur}, {"cc", texteOuNul(c.compteCharge)}, {"co", texteOuNul(c.compteOrganisme)}});

    // The insertion order is the display order, since chargerDetail sorts the lines by id: gains
    // first, then tax, contributions and the other deductions.
    const QString gain = QStringLiteral("gain"), retenue = QStringLiteral("retenue");
    for (const Element& e : primes)
        ajouterLigneBulletin(cx, id, QStringLiteral("prime"), e.libelle, e.montant, gain);
    for (const Element& e : avantages)
        ajouterLigneBulletin(cx, id, QStringLiteral("avantage"), e.libelle, e.montant, gain);
    for (const Element& e : heures)
        ajouterLigneBulletin(cx, id, QStringLiteral("heure_sup"), e.libelle, e.montant, gain);
    // No line is written for a tax of 0. When a family credit reduced the tax, the label states
    // it, so that the amount can be understood.
    if (its.its > 0)
        ajouterLigneBulletin(cx, id, QStringLiteral("its"),
                             its.credit > 0 ? QStringLiteral("ITS (après crédit famille de ") + formaterEntierGroupe(its.credit) + u')'
                                            : QStringLiteral("ITS"),
                             its.its, retenue);
    // The employee's share alone becomes a payslip line; the employer's share is kept in the
    // contribution rows and in the total.
    for (const LigneCotisation& c : cotisations.lignes)
        if (c.partEmploye > 0)
            ajouterLigneBulletin(cx, id, QStringLiteral("cotisation_sociale"), c.libelle, c.partEmploye, retenue);
    for (const Element& e : retenues)
        ajouterLigneBulletin(cx, id, retenue, e.libelle, e.montant, retenue);
    for (const Ligne& l : echeances) {
        ajouterLigneBulletin(cx, id, retenue, QStringLiteral("Échéance prêt #") + l.texte(u"numero_echeance"),
                             lireDecimal(l.texte(u"montant")), retenue);
        // The payslip id stored here is what a later regeneration uses to find the instalments to
        // release. Without it they would stay deducted and drop out of the new computation.
        cx.executer(QStringLiteral("UPDATE rh_echeances_pret SET statut = 'deduite', bulletin_paie_id = :b, updated_at = NOW() WHERE id = :i"),
                    {{"b", id}, {"i", lireEntier(l.texte(u"id"))}});
    }
    for (const Ligne& l : avances) {
        ajouterLigneBulletin(cx, id, retenue, QStringLiteral("Avance sur salaire"), lireDecimal(l.texte(u"montant")), retenue);
        cx.executer(QStringLiteral("UPDATE rh_avances SET statut = 'deduite', bulletin_paie_id = :b, updated_at = NOW() WHERE id = :i"),
                    {{"b", id}, {"i", lireEntier(l.texte(u"id"))}});
    }
    for (const Element& e : absences)
        ajouterLigneBulletin(cx, id, retenue, e.libelle, e.montant, retenue);
    return id;
}

QString nomEmploye(const Ligne& l)
{
    return l.texte(u"nom") + u' ' + l.texte(u"prenom");
}

} // namespace

// A built-in label wins over the configured name, and the bare code is the last resort, so an
// unknown mode still shows something.
QString libelleModePaiementSalaire(const QString& code, const QString& nomMoyen)
{
    if (const auto it = libellesModesPaiement().constFind(code); it != libellesModesPaiement().cend())
        return *it;
    return nomMoyen.isEmpty() ? code : nomMoyen;
}

// An unknown status is returned unchanged. The printed payslip uses these labels too.
QString libelleStatutBulletin(const QString& statut)
{
    if (statut == u"brouillon")
        return QStringLiteral("Brouillon");
    if (statut == u"valide")
        return QStringLiteral("Validé");
    if (statut == u"paye")
        return QStringLiteral("Payé");
    return statut;
}

// Must come before bornesPeriode, which slices the text by position without checking it.
void verifierPeriodePaie(const QString& periode)
{
    if (!motifPeriode().match(periode).hasMatch())
        throw ErreurMetier(QStringLiteral("La période doit être au format AAAA-MM."));
}

// Expects a verified period. The end is the day before the first of the next month, so leap years
// and December need no special case: "2024-02" gives 2024-02-01 and 2024-02-29.
QPair<QString, QString> bornesPeriode(const QString& periode)
{
    const QDate debut(periode.left(4).toInt(), periode.mid(5, 2).toInt(), 1);
    return {formaterDateIso(debut), formaterDateIso(debut.addMonths(1).addDays(-1))};
}

// The row must carry the alias employe besides the payslip's columns; the queries that feed this
// build it from the employee's names.
ResumeBulletin lireResumeBulletin(const Ligne& l)
{
    ResumeBulletin r;
    r.id = lireEntier(l.texte(u"id"));
    r.employeId = lireEntier(l.texte(u"employe_id"));
    r.employe = l.texte(u"employe");
    r.periode = l.texte(u"periode");
    r.salaireBrut = lireDecimal(l.texte(u"salaire_brut"));
    r.totalPrimes = lireDecimal(l.texte(u"total_primes"));
    r.totalHeuresSup = lireDecimal(l.texte(u"total_heures_sup"));
    r.totalAvantages = lireDecimal(l.texte(u"total_avantages"));
    r.montantIts = lireDecimal(l.texte(u"montant_its"));
    r.montantCnpsEmploye = lireDecimal(l.texte(u"montant_cnps_employe"));
    r.montantCnpsEmployeur = lireDecimal(l.texte(u"montant_cnps_employeur"));
    r.totalAutresRetenues = lireDecimal(l.texte(u"total_autres_retenues"));
    r.netAPayer = lireDecimal(l.texte(u"net_a_payer"));
    r.statut = l.texte(u"statut");
    return r;
}

// Generates one payslip per active employee, each in its own transaction. A business error is
// noted under the employee's name and the loop goes on; a database error stops it, and the
// payslips already made stay. Returns the messages and the number generated.
QPair<QStringList, int> ServiceBulletins::genererMois(const QString& periode)
{
    exigerDroit(rh::droitGererBulletins);
    verifierPeriodePaie(periode);
    const auto [debut, fin] = bornesPeriode(periode);
    QStringList erreurs;
    int n = 0;
    for (const Ligne& e : base_.requete(QStringLiteral("SELECT id, nom, prenom FROM rh_employes WHERE statut = 'actif' AND deleted_at IS NULL"))) {
        try {
            // Declared inside the loop so that one employee's missing scales are not reported for
            // the next. Such a payslip is counted as generated and still listed as a warning.
            bool sansBaremes = false;
            genererBulletin(lireEntier(e.texte(u"id")), periode, debut, fin, &sansBaremes);
            ++n;
            if (sansBaremes)
                erreurs.append(e.texte(u"nom") + u' ' + e.texte(u"prenom") + QStringLiteral(" : ") + sansBareme);
        } catch (const ErreurMetier& err) {
            erreurs.append(e.texte(u"nom") + u' ' + e.texte(u"prenom") + QStringLiteral(" : ") + err.message());
        }
    }
    return {erreurs, n};
}

// Runs the computation in a replayable transaction. sansBaremes may be null and is set during the
// attempt, so its value counts only if the call returns.
qint64 ServiceBulletins::genererBulletin(qint64 employeId, const QString& periode, const QString& debut, const QString& fin,
                                        bool* sansBaremes)
{
    exigerDroit(rh::droitGererBulletins);
    // Two workstations creating the same first payslip: the loser replays once and finds the other's row.
    for (int essai = 0;; ++essai) {
        try {
            return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
                return calculerEtEnregistrerBulletin(cx, employeId, periode, debut, fin, sansBaremes);
            });
        } catch (const ErreurBaseDonnees& e) {
            // The second attempt finds the row and takes the update path. A duplicate on that
            // attempt, or another kind of database error, goes to the caller.
            if (!estDoublon(e) || essai > 0)
                throw;
        }
    }
}

// Moves a draft to valide and records it in the same transaction, so the status and its audit
// entry stand or fall together. Returns nothing if the payslip was no longer a draft, and throws
// if it does not exist.
std::optional<Ligne> ServiceBulletins::passerBulletinEnValide(qint64 id, const UtilisateurActuel& auteur)
{
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> std::optional<Ligne> {
        const std::optional<Ligne> b = premiere(
            cx.executer(QStringLiteral("SELECT id, statut, net_a_payer FROM rh_bulletins_paie WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes);
        if (!b)
            throw ErreurMetier(bulletinIntrouvable);
        if (b->texte(u"statut") != u"brouillon")
            return std::nullopt;
        cx.executer(QStringLiteral("UPDATE rh_bulletins_paie SET statut = 'valide', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        OptionsAudit o;
        o.typeModele = QStringLiteral("App\\Models\\RhBulletinPaie");
        o.idModele = id;
        o.avant = {{"statut", "brouillon"}};
        o.apres = {{"statut", "valide"}, {"net_a_payer", lireDecimal(b->texte(u"net_a_payer"))}};
        journaliserAudit(cx, QStringLiteral("bulletin_valide"), QStringLiteral("paie"), auteur, o);
        // The row as read before the update: its status is still brouillon.
        return b;
    });
}

// Writes the ledger entry of a payslip and returns its document number, or nothing when there is
// no gross or the entry already exists. The caller supplies the transaction, so a failure on one
// line removes the whole entry.
std::optional<QString> comptabiliserBulletin(const ContexteComptable& contexte, ConnexionTransaction& cx, qint64 bulletinId,
                                             const QString& dateEcriture, const QString& libelle, const UtilisateurActuel& auteur,
                                             double autresRetenues, double brutTotal, double cotisationsEmploye,
                                             double cotisationsEmployeur, double its, double)
{
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // amounts.
    if (!(brutTotal > 0))
        return std::nullopt;
    const QString journal = contexte.valeurOu(QStringLiteral("compta_journal_od"), QStringLiteral("OD"));
    // The journal's counter before the "already posted" read: every posting writes it, so on a cluster too.
    contexte.verrouillerNumerotation(cx, journal);
    // This test makes posting repeatable: a second call for the same payslip writes nothing. The
    // number is taken after it, so such a call uses none up.
    if (contexte.ecrituresExistent(cx, typeBulletin, bulletinId))
        return std::nullopt;
    const QString piece = contexte.numeroPiece(cx, journal);
    // In cents, the net line balancing the entry.
    const qint64 cBrut = centimes(brutTotal), cPat = centimes(cotisationsEmployeur), cEmp = centimes(cotisationsEmploye);
    const qint64 cIts = centimes(its), cAutres = centimes(autresRetenues);
    // The net is derived from the other amounts rather than read, so rounding cannot unbalance the
    // entry. With 265,000 gross, 16,000 and 30,000 of contributions, 15,000 of tax and 20,000 of
    // other deductions, the debits are 295,000 and the credits 214,000 + 46,000 + 15,000 + 20,000
    // = 295,000.
    const qint64 cNet = cBrut - cEmp - cIts - cAutres;
    // Ties each line to the payslip with the same type and id that the existence test above looks
    // for.
    const OptionsLigne options{typeBulletin, bulletinId};
    const auto ecrire = [&](const QString& compte, qint64 cents, const char* sens) {
        contexte.ecrireLigne(cx, compte, dateEcriture, journal, libelle, double(cents) / 100, piece, QString::fromLatin1(sens), auteur,
                             options);
    };
    // Posts to the account configured under this key, or to the default when none is set; ecrire
    // takes an account number directly.
    const auto ligne = [&](const QString& cle, const QString& defaut, qint64 cents, const char* sens) {
        ecrire(contexte.valeurOu(cle, defaut), cents, sens);
    };
    // A contribution with accounts of its own (an employer's tax, another body) posts there; the payroll's usual
    // accounts take the rest of the totals, so the entry balances whatever the payslip holds.
    QList<std::pair<QString, qint64>> charges, organismes;
    // Merges amounts that share an account, so the entry has one line per account, in order of
    // first appearance.
    const auto ajouter = [](QList<std::pair<QString, qint64>>& liste, const QString& compte, qint64 cents) {
        for (auto& [c, m] : liste)
            if (c == compte) {
                m += cents;
                return;
            }
        liste.append({compte, cents});
    };
    // Totals already assigned to specific accounts, to be subtracted from what the usual accounts
    // receive.
    qint64 chargesPropres = 0, organismesPropres = 0;
    for (const Ligne& c : cx.executer(QStringLiteral("SELECT part_employe, part_employeur, compte_charge, compte_organisme FROM "
                                                     "rh_bulletin_paie_cotisations WHERE bulletin_paie_id = :b ORDER BY id"),
                                      {{"b", bulletinId}})
                              .lignes) {
        const qint64 pe = centimes(lireDecimal(c.texte(u"part_employe"))), pp = centimes(lireDecimal(c.texte(u"part_employeur")));
        // The expense account takes the employer's share alone: the employee's share is already
        // contained in the gross salary.
        if (const QString compte = c.texte(u"compte_charge").trimmed(); !compte.isEmpty() && pp != 0) {
            ajouter(charges, compte, pp);
            chargesPropres += pp;
        }
        // The body is owed both shares. A contribution may name one of the two accounts without
        // the other, hence the separate tests and totals.
        if (const QString compte = c.texte(u"compte_organisme").trimmed(); !compte.isEmpty() && pe + pp != 0) {
            ajouter(organismes, compte, pe + pp);
            organismesPropres += pe + pp;
        }
    }
    ligne(QStringLiteral("compte_salaires_bruts"), QStringLiteral("661000"), cBrut, "debit");
    // Only the remainder goes to the usual account. If 5,000 of a 30,000 employer share has its
    // own account, 25,000 is posted here; if nothing remains, the line is left out.
    if (cPat - chargesPropres > 0)
        ligne(QStringLiteral("compte_charges_sociales_patronales"), QStringLiteral("664000"), cPat - chargesPropres, "debit");
    for (const auto& [compte, cents] : charges)
        ecrire(compte, cents, "debit");
    ligne(QStringLiteral("compte_net_a_payer_salaires"), QStringLiteral("421000"), cNet, "credit");
    if (cEmp + cPat - organismesPropres > 0)
        ligne(QStringLiteral("compte_cnps_a_payer"), QStringLiteral("431000"), cEmp + cPat - organismesPropres, "credit");
    for (const auto& [compte, cents] : organismes)
        ecrire(compte, cents, "credit");
    if (cIts > 0)
        ligne(QStringLiteral("compte_its_a_payer"), QStringLiteral("447000"), cIts, "credit");
    if (cAutres > 0)
        ligne(QStringLiteral("compte_autres_retenues_salaire"), QStringLiteral("425000"), cAutres, "credit");
    return piece;
}

// Posts a validated payslip without letting a posting error out as an exception: the validation is
// already committed and must still be reported. The result is empty on success, or a bracketed
// suffix ready to be added to the user's message.
QString ServiceBulletins::comptabiliserBulletinValide(qint64 id, const UtilisateurActuel& auteur)
{
    try {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Locked first, so that two postings of one payslip wait for each other.
            const std::optional<Ligne> b = premiere(
                cx.executer(QStringLiteral("SELECT * FROM rh_bulletins_paie WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes);
            if (!b)
                throw ErreurMetier(bulletinIntrouvable);
            const std::optional<Ligne> e = premiere(
                cx.executer(QStringLiteral("SELECT nom, prenom FROM rh_employes WHERE id = :e"), {{"e", lireEntier(b->texte(u"employe_id"))}}).lignes);
            const ContexteComptable contexte = chargerContexteComptable(cx);
            const QString libelle = QStringLiteral("Paie ") + (e ? nomEmploye(*e) : QStringLiteral(" ")) + QStringLiteral(" - ")
                + b->texte(u"periode");
            // The ledger gross covers salary, bonuses, overtime and benefits, unlike the
            // salaire_brut column. Each part is turned into cents before adding, so no fraction
            // builds up.
            const qint64 brut = centimes(lireDecimal(b->texte(u"salaire_brut"))) + centimes(lireDecimal(b->texte(u"total_primes")))
                + centimes(lireDecimal(b->texte(u"total_heures_sup"))) + centimes(lireDecimal(b->texte(u"total_avantages")));
            comptabiliserBulletin(contexte, cx, id, b->texte(u"date_fin").left(10), libelle, auteur,
                                  lireDecimal(b->texte(u"total_autres_retenues")), double(brut) / 100,
                                  lireDecimal(b->texte(u"montant_cnps_employe")), lireDecimal(b->texte(u"montant_cnps_employeur")),
                                  lireDecimal(b->texte(u"montant_its")), lireDecimal(b->texte(u"net_a_payer")));
        });
        // Also reached when there was nothing to post, since the optional document number is not
        // examined.
        return {};
    } catch (const ErreurMetier& e) {
        // Business errors are caught first because their text is already a QString; other
        // exceptions are decoded from UTF-8 below.
        return QStringLiteral(" (comptabilisation non effectuée : ") + e.message() + u')';
    } catch (const std::exception& e) {
        return QStringLiteral(" (comptabilisation non effectuée : ") + QString::fromUtf8(e.what()) + u')';
    }
}

// Validation and posting are two steps. The message says the payslip is validated even when the
// posting failed, and then gives the reason.
QString ServiceBulletins::validerBulletin(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(rh::droitLectureBulletins);
    if (!passerBulletinEnValide(id, u))
        throw ErreurMetier(QStringLiteral("Ce bulletin est déjà validé/payé."));
    return QStringLiteral("Bulletin validé.") + comptabiliserBulletinValide(id, u);
}

// Handles each id separately, with the same two steps as a single validation. One that is no
// longer a draft is skipped, while an unknown id throws and ends the loop with the earlier ones
// already validated.
QString ServiceBulletins::validerBulletins(const QList<qint64>& ids)
{
    const UtilisateurActuel u = exigerDroit(rh::droitLectureBulletins);
    if (ids.isEmpty())
        throw ErreurMetier(selectionVide);
    int valides = 0, sansPiece = 0;
    for (qint64 id : ids) {
        if (!passerBulletinEnValide(id, u))
            continue;
        ++valides;
        // A non-empty text means the posting failed; here the reasons are merely counted, not
        // shown.
        if (!comptabiliserBulletinValide(id, u).isEmpty())
            ++sansPiece;
    }
    // The group record comes on top of the one written for each payslip. It holds the ids as
    // requested and the number really validated, and is left out when nothing changed.
    if (valides > 0) {
        QVariantList liste;
        for (qint64 id : ids)
            liste.append(id);
        OptionsAudit o;
        o.apres = {{"bulletin_ids", liste}, {"nombre", valides}};
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            journaliserAudit(cx, QStringLiteral("bulletins_valides_groupe"), QStringLiteral("paie"), u, o);
        });
    }
    QString message = QString::number(valides) + QStringLiteral(" bulletin(s) validé(s).");
    if (sansPiece > 0)
        message += u' ' + QString::number(sansPiece) + QStringLiteral(" sans comptabilisation (voir le plan comptable).");
    return message;
}

// Marks payslips as signed in a single transaction. No image is copied: the mark is what later
// allows the signature to be printed.
QString ServiceBulletins::signerBulletins(const QList<qint64>& ids)
{
    exigerDroit(rh::droitGererBulletins);
    if (ids.isEmpty())
        throw ErreurMetier(selectionVide);
    const qint64 n = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The signature is looked up on the company with the lowest id. If it is missing, the
        // exception comes before the first update and nothing is marked.
        const Lignes s = cx.executer(QStringLiteral("SELECT signature_responsable FROM societes ORDER BY id LIMIT 1")).lignes;
        if (s.isEmpty() || s.first().texte(u"signature_responsable").trimmed().isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune signature du responsable n'est configurée. Ajoutez-la dans Paramétrage paie."));
        // Counts rows really changed. Drafts, unknown ids and payslips already signed match no
        // row, so they are passed over silently and keep their first signature date.
        qint64 signes = 0;
        // Only frozen payslips are signed: a draft is rewritten by its next generation.
        for (qint64 id : ids)
            signes += cx.executer(QStringLiteral("UPDATE rh_bulletins_paie SET signature_electronique_statut = 'signe', "
                                                 "signature_electronique_date = NOW(), updated_at = NOW() WHERE id = :i "
                                                 "AND statut IN ('valide', 'paye') AND (signature_electronique_statut IS NULL "
                                                 "OR signature_electronique_statut <> 'signe')"), {{"i", id}})
                          .lignesAffectees;
        return signes;
    });
    return QString::number(n) + QStringLiteral(" bulletin(s) signé(s) électroniquement.");
}

// Three built-in modes followed by the active configured ones in their set order. It checks no
// right itself, so its callers do that first.
QList<ModePaiementSalaire> ServiceBulletins::modesPaiement()
{
    QList<ModePaiementSalaire> modes{{QStringLiteral("espece"), QStringLiteral("Espèces")},
                                     {QStringLiteral("cheque"), QStringLiteral("Chèque")},
                                     {QStringLiteral("virement"), QStringLiteral("Virement")}};
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT code, nom FROM moyens_paiement WHERE actif = 1 ORDER BY ordre, nom")))
        modes.append({l.texte(u"code"), l.texte(u"nom")});
    return modes;
}

QList<ModePaiementSalaire> ServiceBulletins::listerModesPaiement()
{
    exigerDroit(rh::droitGererBulletins);
    return modesPaiement();
}

// Records one payment, possibly partial, and marks the payslip paid once the payments reach the
// net. The inputs are checked before the transaction opens; the payslip's status is checked inside
// it, under the lock.
QString ServiceBulletins::enregistrerPaiementSalaire(qint64 id, const QString& date, const QString& mode,
                                                     const std::optional<QString>& reference, double montant)
{
    const UtilisateurActuel u = exigerDroit(rh::droitGererBulletins);
    bool connu = false;
    // Checked against the same list the user chooses from, so a mode deactivated in the meantime
    // is refused.
    for (const ModePaiementSalaire& m : modesPaiement())
        connu = connu || m.code == mode;
    if (!connu)
        throw ErreurMetier(QStringLiteral("Mode de paiement invalide."));
    // The negated form also refuses a NaN.
    if (!(montant >= 1))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 1."));
    const QString jour = date.trimmed();
    if (!estDateIsoValide(jour))
        throw ErreurMetier(QStringLiteral("La date de paiement est invalide (AAAA-MM-JJ)."));
    const QString ref = reference.value_or(QString());
    verifierLongueur(ref, 100, QStringLiteral("La référence est trop longue (100 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock makes two payments of one payslip take turns; otherwise each could compute its
        // sum without the other and neither would mark it as paid.
        const std::optional<Ligne> b = premiere(cx.executer(
            QStringLiteral("SELECT b.id, b.statut, b.net_a_payer, e.nom, e.prenom FROM rh_bulletins_paie b "
                           "LEFT JOIN rh_employes e ON e.id = b.employe_id WHERE b.id = :i FOR UPDATE"), {{"i", id}}).lignes);
        if (!b)
            throw ErreurMetier(bulletinIntrouvable);
        if (b->texte(u"statut") == u"brouillon")
            throw ErreurMetier(QStringLiteral("Le bulletin doit être validé avant tout paiement."));
        // Used for both the payment row and the audit entry, so the two hold the same value when
        // the reference is empty.
        const QVariant refParam = rh::nulSiVide(ref);
        const qint64 paiement = cx.executer(QStringLiteral("INSERT INTO rh_paiements_salaire (bulletin_paie_id, mode, montant, date_paiement, "
                                                           "reference, statut, created_at, updated_at) VALUES (:b, :m, :mt, :d, :r, "
                                                           "'effectue', NOW(), NOW())"),
                                            {{"b", id}, {"m", mode}, {"mt", montant}, {"d", jour}, {"r", refParam}})
                                    .dernierIdInsere;
        // The sum includes the row just inserted, and counts payments in the state effectue alone.
        // An aggregate without grouping returns one row, so first() has something to read.
        const double paye = lireDecimal(cx.executer(QStringLiteral("SELECT SUM(montant) AS t FROM rh_paiements_salaire WHERE "
                                                                   "bulletin_paie_id = :b AND statut = 'effectue'"), {{"b", id}})
                                            .lignes.first().texte(u"t"));
        // For a net of 214,000, a payment of 100,000 leaves the status alone and a second of
        // 114,000 turns it to paye. Further payments leave an already paid payslip unchanged.
        if (paye >= lireDecimal(b->texte(u"net_a_payer")))
            cx.executer(QStringLiteral("UPDATE rh_bulletins_paie SET statut = 'paye', updated_at = NOW() WHERE id = :i AND statut <> 'paye'"),
                        {{"i", id}});
        // The name is left empty when either half is missing, rather than showing half of it.
        const QString nom = (b->estNul(u"prenom") || b->estNul(u"nom")) ? QString() : b->texte(u"prenom") + u' ' + b->texte(u"nom");
        OptionsAudit o;
        o.typeModele = QStringLiteral("App\\Models\\RhPaiementSalaire");
        o.idModele = paiement;
        o.apres = {{"bulletin_paie_id", id}, {"mode", mode}, {"montant", montant}, {"date_paiement", jour}, {"reference", refParam}};
        o.motif = QStringLiteral("Bulletin #") + QString::number(id) + QStringLiteral(" (") + nom + u')';
        journaliserAudit(cx, QStringLiteral("paiement_salaire_enregistre"), QStringLiteral("paie"), u, o);
    });
    return QStringLiteral("Paiement enregistré.");
}

// Lists the summaries of one period. The inner join leaves out a payslip whose employee row is
// gone, and the coalesced names keep one missing half from blanking the whole name.
QList<ResumeBulletin> ServiceBulletins::listerPeriode(const QString& periode)
{
    exigerDroit(rh::droitLectureBulletins);
    verifierPeriodePaie(periode);
    QList<ResumeBulletin> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT b.*, CONCAT(COALESCE(e.nom, ''), ' ', COALESCE(e.prenom, '')) AS employe "
                                                       "FROM rh_bulletins_paie b JOIN rh_employes e ON e.id = b.employe_id "
                                                       "WHERE b.periode = :p ORDER BY b.employe_id, b.id"), {{"p", periode}}))
        r.append(lireResumeBulletin(l));
    return r;
}

// Loads one payslip with its lines and payments. The row is read before any right is tested,
// because whether it belongs to the user depends on its contents.
DetailBulletin ServiceBulletins::chargerDetail(qint64 id)
{
    const UtilisateurActuel u = utilisateurActuel();
    const Lignes b = base_.requete(QStringLiteral("SELECT b.*, e.user_id, CONCAT(COALESCE(e.nom, ''), ' ', COALESCE(e.prenom, '')) AS employe "
                                                  "FROM rh_bulletins_paie b LEFT JOIN rh_employes e ON e.id = b.employe_id WHERE b.id = :i"),
                                   {{"i", id}});
    // A payslip right, or the user's own payslip once it is no longer a draft.
    const bool sien = !b.isEmpty() && u.id != 0 && lireEntier(b.first().texte(u"user_id")) == u.id
        && b.first().texte(u"statut") != u"brouillon";
    // Tested before absence is reported, so for an unknown id a user without the right gets the
    // rights error, not "not found".
    if (!sien)
        exigerDroit(rh::droitLectureBulletins);
    if (b.isEmpty())
        throw ErreurMetier(bulletinIntrouvable);
    DetailBulletin d;
    d.resume = lireResumeBulletin(b.first());
    d.lignes = base_.requete(QStringLiteral("SELECT * FROM rh_bulletin_paie_lignes WHERE bulletin_paie_id = :b ORDER BY id"), {{"b", id}});
    // A database error on the payments leaves their list empty, so an empty list does not prove
    // that nothing was paid.
    try {
        d.paiements = base_.requete(QStringLiteral("SELECT p.*, m.nom AS nom_mode FROM rh_paiements_salaire p LEFT JOIN moyens_paiement m "
                                                   "ON m.code = p.mode WHERE p.bulletin_paie_id = :b ORDER BY p.id"), {{"b", id}});
    } catch (const ErreurBaseDonnees&) {
        // The payslip is still shown without its payments.
    }
    return d;
}
