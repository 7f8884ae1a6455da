/*
 * Loads a country's payroll scales from the database and computes ITS, contributions, family parts
 * and base salary from them. chargerBaremesPaie drops the rows not yet in force at the reference
 * date, then sorts and deduplicates brackets and contributions. The calculators read the filled
 * BaremesPaie and not the database, so loading must come first. salaireBrutDepuisNet runs these
 * same calculators in a loop to go from a net back to a base salary.
 */
#include "hr/paie/baremes_paie.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"

#include <algorithm>
#include <QSet>

namespace {

// An undated row is in force at any date. Dates compare as text, which matches calendar order for
// AAAA-MM-JJ. The cut to 10 characters drops a time part: "2026-01-01 00:00:00" would otherwise
// sort after "2026-01-01" and miss its first day.
bool enVigueur(const Ligne& l, const QString& dateReference)
{
    const std::optional<QString> d = l.valeur(u"date_application");
    return !d || d->isEmpty() || d->left(10) <= dateReference;
}

// Newest date first, undated last: true when a comes before b.
bool plusRecent(const Ligne& a, const Ligne& b)
{
    const QString da = a.texte(u"date_application"), db = b.texte(u"date_application");
    // When just one date is missing, a comes first if the missing one is b's. Equal dates give
    // false both ways, and stable_sort then keeps the query's order.
    if (da.isEmpty() != db.isEmpty())
        return db.isEmpty();
    return da > db;
}

// Keeps a null apart from 0: a null ceiling means no ceiling, while a ceiling of 0 would bring the
// base down to 0.
std::optional<double> decimalOptionnel(const Ligne& l, QStringView colonne)
{
    if (l.estNul(colonne))
        return std::nullopt;
    return lireDecimal(l.texte(colonne));
}

Lignes enVigueurSeulement(const Lignes& lignes, const QString& dateReference)
{
    Lignes r;
    for (const Ligne& l : lignes)
        if (enVigueur(l, dateReference))
            r.append(l);
    return r;
}

} // namespace

BaremesPaie chargerBaremesPaie(ConnexionTransaction& cx, qint64 paysId, const QString& dateReference,
                               std::optional<qint64> regimeId)
{
    const QVariantMap p{{"p", paysId}};
    BaremesPaie b;

    Lignes tranches = enVigueurSeulement(
        cx.executer(QStringLiteral("SELECT id, tranche_min, tranche_max, taux, part_deductible, ordre, date_application "
                                   "FROM rh_baremes_its WHERE pays_id = :p ORDER BY id"), p).lignes, dateReference);
    std::stable_sort(tranches.begin(), tranches.end(), [](const Ligne& a, const Ligne& c) {
        const qint64 oa = lireEntier(a.texte(u"ordre")), oc = lireEntier(c.texte(u"ordre"));
        if (oa != oc)
            return oa < oc;
        const double ma = lireDecimal(a.texte(u"tranche_min")), mc = lireDecimal(c.texte(u"tranche_min"));
        if (ma != mc)
            return ma < mc;
        return plusRecent(a, c);
    });
    // Rows with the same ordre and tranche_min are neighbours after the sort, newest first, so
    // keeping the first of each run drops the older ones. The flag is needed because a real first
    // bracket may have ordre 0 and minimum 0, the same as the initial values.
    bool premiere = true;
    qint64 ordrePrecedent = 0;
    double minPrecedent = 0;
    for (const Ligne& l : tranches) {
        const qint64 ordre = lireEntier(l.texte(u"ordre"));
        const double min = lireDecimal(l.texte(u"tranche_min"));
        if (!premiere && ordre == ordrePrecedent && min == minPrecedent)
            continue;
        premiere = false;
        ordrePrecedent = ordre;
        minPrecedent = min;
        b.tranches.append({min, decimalOptionnel(l, u"tranche_max"), lireDecimal(l.texte(u"taux")),
                           lireDecimal(l.texte(u"part_deductible"))});
    }

    b.credits = enVigueurSeulement(
        cx.executer(QStringLiteral("SELECT id, nombre_parts, montant_credit, date_application FROM rh_credits_impot_famille "
                                   "WHERE pays_id = :p ORDER BY id"), p).lignes, dateReference);
    // calculerIts stops at the first matching row, so this order makes it take the newest credit.
    std::stable_sort(b.credits.begin(), b.credits.end(), plusRecent);

    QSet<qint64> exemptees;
    if (regimeId)
        for (const Ligne& l : cx.executer(QStringLiteral("SELECT cotisation_sociale_id FROM rh_cotisation_regime_exemptions "
                                                         "WHERE regime_rattachement_id = :r"), {{"r", *regimeId}}).lignes)
            exemptees.insert(lireEntier(l.texte(u"cotisation_sociale_id")));

    Lignes cotisations;
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT * FROM rh_cotisations_sociales WHERE pays_id = :p AND actif = 1 "
                                                     "ORDER BY id"), p).lignes)
        if (enVigueur(l, dateReference) && !exemptees.contains(lireEntier(l.texte(u"id"))))
            cotisations.append(l);
    std::stable_sort(cotisations.begin(), cotisations.end(), [](const Ligne& a, const Ligne& c) {
        const qint64 oa = lireEntier(a.texte(u"ordre")), oc = lireEntier(c.texte(u"ordre"));
        if (oa != oc)
            return oa < oc;
        return plusRecent(a, c);
    });
    // A set rather than a comparison with the previous row, because rows sharing a code may be
    // separated by others with the same ordre.
    QSet<QString> codes;
    for (const Ligne& l : cotisations) {
        const QString code = l.texte(u"code");
        if (codes.contains(code))
            continue;
        codes.insert(code);
        CotisationPaie c;
        c.code = code;
        c.libelle = l.texte(u"libelle");
        c.tauxEmployeur = decimalOptionnel(l, u"taux_employeur");
        c.tauxEmploye = decimalOptionnel(l, u"taux_employe");
        c.plafond = decimalOptionnel(l, u"plafond");
        c.abattementPourcentage = lireDecimal(l.texte(u"abattement_pourcentage"));
        c.baseBrut = l.texte(u"base_retenue") == u"brut";
        c.fixeEmployeur = lireDecimal(l.texte(u"montant_fixe_employeur"));
        c.fixeEmploye = lireDecimal(l.texte(u"montant_fixe_employe"));
        c.fixeParEnfantEmployeur = lireDecimal(l.texte(u"montant_fixe_par_enfant_employeur"));
        c.fixeParEnfantEmploye = lireDecimal(l.texte(u"montant_fixe_par_enfant_employe"));
        // A null leaves the limit unset, so the employer shares every child; a negative number
        // counts as 0.
        if (!l.estNul(u"enfants_max_part_employeur"))
            c.enfantsMaxEmployeur = std::max<qint64>(0, lireEntier(l.texte(u"enfants_max_part_employeur")));
        c.compteCharge = l.texte(u"compte_charge").trimmed();
        c.compteOrganisme = l.texte(u"compte_organisme").trimmed();
        b.cotisations.append(c);
    }

    b.quotients = enVigueurSeulement(
        cx.executer(QStringLiteral("SELECT id, situation_matrimoniale, nombre_enfants, nombre_parts, date_application "
                                   "FROM rh_quotients_familiaux WHERE pays_id = :p"), p).lignes, dateReference);
    return b;
}

// Taxes each slice of the base at its own bracket's rate. With 0–100000 at 0%, 100000–300000 at
// 10% and no deductible part, a base of 250000 gives 150000 × 10% = 15000. The deductible part is
// taken off bracket by bracket, and no bracket goes below 0.
ResultatIts BaremesPaie::calculerIts(std::optional<double> parts, double baseImposable) const
{
    const double base = std::max(0.0, baseImposable);
    double somme = 0;
    for (const TrancheIts& t : tranches) {
        if (!(base > t.min))
            continue;
        const double tranche = (t.max ? std::min(base, *t.max) : base) - t.min;
        if (tranche <= 0)
            continue;
        somme += std::max(0.0, tranche * t.taux / 100 - t.partDeductible);
    }
    double credit = 0;
    if (parts)
        for (const Ligne& l : credits)
            if (lireDecimal(l.texte(u"nombre_parts")) == *parts) {
                credit = lireDecimal(l.texte(u"montant_credit"));
                break;
            }
    // The credit is returned whole even when it exceeds the tax: a tax of 3000 with a credit of
    // 5000 gives an ITS of 0 and a credit of 5000.
    return {arrondirCentimes(std::max(0.0, somme - credit)), arrondirCentimes(credit)};
}

ResultatCotisations BaremesPaie::calculerCotisations(qint64 enfants, double brut, double brutImposable) const
{
    ResultatCotisations r;
    for (const CotisationPaie& c : cotisations) {
        double base = std::max(0.0, c.baseBrut ? brut : brutImposable);
        if (c.plafond && base >= *c.plafond)
            base = *c.plafond;
        // The ceiling applies before the percentage, which is the share of the base kept: a gross
        // of 500000 capped at 400000 with 50 gives 200000, and 100 keeps the whole base.
        base = base * c.abattementPourcentage / 100;
        // Beyond the children the employer shares, the employee pays the employer's per-child amount too.
        const qint64 partages = c.enfantsMaxEmployeur ? std::min(enfants, *c.enfantsMaxEmployeur) : enfants;
        // With 5 children and a limit of 3, partages is 3 and seuls is 2: at 1000 per child for
        // the employer and 500 for the employee, the employer pays 3000 and the employee 2500 +
        // 2000 = 4500.
        const qint64 seuls = std::max<qint64>(0, enfants - partages);
        const double employeur = arrondirCentimes((c.tauxEmployeur ? *c.tauxEmployeur * base / 100 : 0) + c.fixeEmployeur
                                                  + c.fixeParEnfantEmployeur * double(partages));
        const double employe = arrondirCentimes((c.tauxEmploye ? base * *c.tauxEmploye / 100 : 0) + c.fixeEmploye
                                                + c.fixeParEnfantEmploye * double(enfants)
                                                + c.fixeParEnfantEmployeur * double(seuls));
        r.lignes.append({c.code, c.libelle, arrondirCentimes(base), employe, employeur, c.compteCharge, c.compteOrganisme});
        r.totalEmploye += employe;
        r.totalEmployeur += employeur;
    }
    r.totalEmploye = arrondirCentimes(r.totalEmploye);
    r.totalEmployeur = arrondirCentimes(r.totalEmployeur);
    return r;
}

// Looks for the exact number of children, then the nearest lower number, then falls back to 1.
// With rows for 0, 2 and 3 children, 5 children take the row for 3. quotients is not sorted on
// loading, hence the sorts here.
double BaremesPaie::nombreParts(const QString& situation, qint64 enfants) const
{
    Lignes exacts, inferieurs;
    for (const Ligne& l : quotients) {
        if (l.texte(u"situation_matrimoniale") != situation)
            continue;
        const qint64 n = lireEntier(l.texte(u"nombre_enfants"));
        if (n == enfants)
            exacts.append(l);
        else if (n < enfants)
            inferieurs.append(l);
    }
    if (!exacts.isEmpty()) {
        std::stable_sort(exacts.begin(), exacts.end(), plusRecent);
        return lireDecimal(exacts.first().texte(u"nombre_parts"));
    }
    if (!inferieurs.isEmpty()) {
        std::stable_sort(inferieurs.begin(), inferieurs.end(), [](const Ligne& a, const Ligne& b) {
            const qint64 na = lireEntier(a.texte(u"nombre_enfants")), nb = lireEntier(b.texte(u"nombre_enfants"));
            if (na != nb)
                return na > nb;
            return plusRecent(a, b);
        });
        return lireDecimal(inferieurs.first().texte(u"nombre_parts"));
    }
    return 1;
}

// Bisection over the base salary, which relies on the net rising with it. The upper bound for a
// net of 200000 is 1000000 + 5000000, and 60 halvings shrink that far below a cent. Without
// baremes nothing is withheld: a net of 200000 with a sursalaire of 20000 and a transport of 30000
// gives 150000. When a base near 0 already reaches the target, the result is 0.
double salaireBrutDepuisNet(const BaremesPaie* baremes, const QString& situation, qint64 enfants, double netCible,
                            double sursalaire, double transport)
{
    double bas = 0;
    double haut = (3 * netCible > 1000000 ? 3 * netCible : 1000000) + 5000000;
    const double parts = baremes ? baremes->nombreParts(situation, enfants) : 1;
    for (int i = 0; i < 60; ++i) {
        const double candidat = (bas + haut) / 2;
        const double brut = candidat + sursalaire + transport;
        double net = brut;
        if (baremes) {
            // Transport counts in the gross but not in the taxable amount.
            const double imposable = candidat + sursalaire;
            net = brut - baremes->calculerIts(parts, imposable).its
                - baremes->calculerCotisations(enfants, brut, imposable).totalEmploye;
        }
        if (net >= netCible)
            haut = candidat;
        else
            bas = candidat;
    }
    return arrondirCentimes((bas + haut) / 2);
}
