/*
 * Computes management figures by summing the commercial tables: sales, delivery notes, purchases,
 * payments and stock. Single sums go through somme, whose SQL must name its result t, while
 * chiffresMois and caEtAchats gather several sums in one statement and fall back to one query per
 * sum when a table is absent. Results travel as Chiffres, a list of key and value pairs that
 * chiffre searches. The flag totauxJoursVentes_ moves ventesPeriode and the first VAT read of
 * tvaPeriode to the day totals. syntheseExerciceCourant finds the current year and hands its row
 * to indicateursExercice, which joins the year's sums with the present stock, receivables and
 * debts.
 */
#include "accounting/services/service_indicateurs_comptables.h"

#include "accounting/services/service_exercices.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QDate>
#include <functional>

namespace {

// The sales validated from day :d to day :f included, on the raw column so that its index serves.
const QString joursValidation = QStringLiteral("dateValidation >= :d AND dateValidation < DATE(:f) + INTERVAL 1 DAY");

} // namespace

double chiffre(const Chiffres& c, const QString& cle)
{
    // The first matching key wins. A key that is not in the list gives 0.0 without any error, so a
    // misspelt key reads as a zero figure.
    for (const auto& [k, v] : c)
        if (k == cle)
            return v;
    return 0.0;
}

double ServiceIndicateursComptables::somme(const QString& sql, const QVariantMap& parametres)
{
    const Lignes l = lignesSiTableExiste(base_, sql, parametres);
    // A SUM over no rows still returns one row, with a null; the test for an empty list covers the
    // case where no row comes back at all, before first() is called.
    return l.isEmpty() ? 0.0 : lireDecimal(l.first().valeur(u"t"));
}

double ServiceIndicateursComptables::valeurStock()
{
    // There is no date here: this is the stock at the time of the call, whatever period the caller
    // is working on. A product whose quantity or cost is null adds nothing, since SUM skips nulls.
    return somme(QStringLiteral("SELECT SUM(quantitestock * cmup) AS t FROM produits WHERE statut = 'ac'"));
}

double ServiceIndicateursComptables::creances()
{
    // What is left to pay on credit sales. A sale of 100 with 30 paid adds 70; one with 120 paid
    // is left out by the last condition, so it does not take 20 off the others. The IS NULL test
    // is needed because a comparison with null would drop the sales with nothing paid yet.
    return somme(QStringLiteral("SELECT SUM(totalVente - COALESCE(montant_paye, 0)) AS t FROM ventes WHERE statut = 'valide' "
                                "AND deleted_at IS NULL AND modePaiement IN ('Credit', 'Crédit', 'credit') AND (montant_paye IS "
                                "NULL OR montant_paye < totalVente)"));
}

double ServiceIndicateursComptables::dettes()
{
    // The same rule as creances, applied to delivery notes and without a filter on the payment
    // mode.
    return somme(QStringLiteral("SELECT SUM(montantTTC - COALESCE(montant_paye, 0)) AS t FROM bonlivraisons WHERE statut = "
                                "'valide' AND (montant_paye IS NULL OR montant_paye < montantTTC)"));
}

double ServiceIndicateursComptables::ventesPeriode(const QString& d, const QString& f)
{
    if (totauxJoursVentes_)
        return somme(QStringLiteral("SELECT SUM(montant) AS t FROM ventes_totaux_jours_noeuds WHERE jour BETWEEN :d AND :f"), {{"d", d}, {"f", f}});
    return somme(QStringLiteral("SELECT SUM(totalVente) AS t FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND ")
                     + joursValidation,
                 {{"d", d}, {"f", f}});
}

double ServiceIndicateursComptables::achatsPeriode(const QString& d, const QString& f)
{
    // DATE() drops the time, so a note validated late on day :f still counts. The amount includes
    // tax, unlike the purchases of indicateursExercice.
    return somme(QStringLiteral("SELECT SUM(montantTTC) AS t FROM bonlivraisons WHERE statut = 'valide' AND DATE(dateValidation) "
                                "BETWEEN :d AND :f"),
                 {{"d", d}, {"f", f}});
}

double ServiceIndicateursComptables::marge(double ca, double resultat)
{
    // Scaling by 1000, rounding to a whole number and dividing by 10 keeps one decimal: 1 of
    // result on 3 of revenue gives 333.3, then 333, then 33.3. A loss gives a negative margin.
    return ca > 0 ? arrondir(resultat / ca * 1000.0, 0) / 10.0 : 0.0;
}

namespace {

using LectureMois = std::function<Lignes(const QString&, const QVariantMap&)>;

// Both chiffresMois overloads end here; the reader they pass decides on which connection the SQL
// runs, so the figures have one definition.
Chiffres chiffresMoisLus(const LectureMois& lire, int mois, int annee)
{
    const QDate debut(annee, mois, 1);
    // The last day is the first of the next month less one day, which handles month lengths and
    // leap years: for February 2024, 2024-03-01 gives 2024-02-29.
    const QVariantMap p{{"d", debut.toString(Qt::ISODate)}, {"f", debut.addMonths(1).addDays(-1).toString(Qt::ISODate)}};
    const QString ventes = QStringLiteral(" FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND DATE(dateValidation) "
                                          "BETWEEN :d AND :f");
    const QString bons = QStringLiteral(" FROM bonlivraisons WHERE statut = 'valide' AND DATE(dateValidation) BETWEEN :d AND :f");
    // The order counts: position i becomes column s0 to s4 below, and the results are unpacked by
    // the same positions.
    const QStringList sommes{QStringLiteral("SELECT SUM(montantHT)") + ventes, QStringLiteral("SELECT SUM(tva)") + ventes,
                             QStringLiteral("SELECT SUM(montantHT)") + bons,
                             QStringLiteral("SELECT SUM(valeurTVA) FROM achats WHERE statut = 'valide' AND created_at BETWEEN "
                                            "CONCAT(:d, ' 00:00:00') AND CONCAT(:f, ' 23:59:59')"),
                             QStringLiteral("SELECT SUM(quantitestock * cmup) FROM produits WHERE statut = 'ac'")};
    QList<double> s;
    try {
        // One statement: the five sums see one state of the tables.
        QStringList colonnes;
        // Each sum becomes a scalar subquery. The outer SELECT has no FROM, so it returns exactly
        // one row even when the tables are empty.
        for (int i = 0; i < sommes.size(); ++i)
            colonnes << QStringLiteral("(%1) AS s%2").arg(sommes.at(i)).arg(i);
        const Ligne l = lire(QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", ")), p).first();
        for (int i = 0; i < sommes.size(); ++i)
            s << lireDecimal(l.valeur(QStringLiteral("s%1").arg(i)));
    } catch (const ErreurBaseDonnees& e) {
        // Any other database error goes up to the caller. The list s is still empty here because
        // it is filled after the statement has succeeded, so the separate reads start again at
        // position 0.
        if (!estTableAbsente(e))
            throw;
        // A module not installed yet: its table counts as no rows.
        for (const QString& sql : sommes)
            s << siTableAbsente(0.0, [&] {
                const Lignes l = lire(sql, p);
                return l.isEmpty() ? 0.0 : lireDecimal(l.first().valeurA(0));
            });
    }
    const double sHt = s[0], sTva = s[1], bHt = s[2], aTva = s[3], v = s[4];
    // The stock has one reading, so its opening and closing values are equal and its variation is
    // 0. The VAT to pay goes negative when more is deductible than collected: 200 less 250 gives
    // -50.
    return {{"chiffre_affaires", sHt}, {"total_achats", bHt},  {"valeur_stock_debut", v},     {"valeur_stock_fin", v},
            {"variation_stock", 0},     {"autres_charges", 0},   {"autres_produits", 0},        {"resultat_mensuel", sHt - bHt},
            {"tva_collectee", sTva},    {"tva_deductible", aTva}, {"tva_a_payer", sTva - aTva}, {"solde_caisse", 0},
            {"solde_banque", 0},        {"total_actif", v},      {"total_passif", sHt - bHt}};
}

} // namespace

Chiffres ServiceIndicateursComptables::chiffresMois(int mois, int annee)
{
    return chiffresMoisLus([&](const QString& sql, const QVariantMap& p) { return base_.requete(sql, p); }, mois, annee);
}

Chiffres ServiceIndicateursComptables::chiffresMois(ConnexionTransaction& cx, int mois, int annee)
{
    return chiffresMoisLus([&](const QString& sql, const QVariantMap& p) { return cx.executer(sql, p).lignes; }, mois, annee);
}

std::pair<double, double> ServiceIndicateursComptables::caEtAchats(ConnexionTransaction& cx, const QString& d, const QString& f)
{
    const QVariantMap p{{"d", d}, {"f", f}};
    const QString ca = QStringLiteral("SELECT SUM(montantHT) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND "
                                      "DATE(dateValidation) BETWEEN :d AND :f");
    const QString achats = QStringLiteral("SELECT SUM(montantHT) FROM bonlivraisons WHERE statut = 'valide' AND DATE(dateValidation) "
                                          "BETWEEN :d AND :f");
    // Used when the joint statement failed on an absent table: each figure is then read alone, so
    // the absent table zeroes its own figure and the other one keeps its value.
    const auto lire = [&](const QString& sql) {
        return siTableAbsente(0.0, [&] { return lireDecimal(cx.executer(sql, p).lignes.first().valeurA(0)); });
    };
    try {
        const Ligne l = cx.executer(QStringLiteral("SELECT (%1) AS ca, (%2) AS achats").arg(ca, achats), p).lignes.first();
        return {lireDecimal(l.valeur(u"ca")), lireDecimal(l.valeur(u"achats"))};
    } catch (const ErreurBaseDonnees& e) {
        if (!estTableAbsente(e))
            throw;
        return {lire(ca), lire(achats)};
    }
}

std::pair<double, double> ServiceIndicateursComptables::tvaPeriode(const QString& d, const QString& f)
{
    const QVariantMap p{{"d", d}, {"f", f}};
    double collectee = totauxJoursVentes_
        ? somme(QStringLiteral("SELECT SUM(tva) AS t FROM ventes_totaux_jours_noeuds WHERE jour BETWEEN :d AND :f"), p)
        : somme(QStringLiteral("SELECT SUM(tva) AS t FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND ") + joursValidation, p);
    // A zero total sends the read to the sale lines, filtered on their own status and validation
    // date. This also happens for a period without sales, and with the day totals switched on.
    if (collectee == 0.0)
        collectee = somme(QStringLiteral("SELECT SUM(vd.valeurTVA) AS t FROM ventedetails vd JOIN ventes v ON v.id = vd.vente_id "
                                         "AND v.deleted_at IS NULL WHERE vd.statut = 'valide' AND DATE(vd.dateValidation) "
                                         "BETWEEN :d AND :f"),
                          p);
    // Purchases are dated by their creation, not by a validation, and the bounds are spelled out
    // to the second to take in the whole last day.
    double deductible = somme(QStringLiteral("SELECT SUM(valeurTVA) AS t FROM achats WHERE statut = 'valide' AND created_at "
                                             "BETWEEN CONCAT(:d, ' 00:00:00') AND CONCAT(:f, ' 23:59:59')"),
                              p);
    // With no VAT on purchases, it is derived from the delivery notes as the gap between the two
    // amounts: 120 with tax and 100 without give 20.
    if (deductible == 0.0)
        deductible = somme(QStringLiteral("SELECT SUM(montantTTC - montantHT) AS t FROM bonlivraisons WHERE statut = 'valide' "
                                          "AND DATE(dateValidation) BETWEEN :d AND :f"),
                           p);
    return {collectee, deductible};
}

Chiffres ServiceIndicateursComptables::indicateursExercice(const Ligne& exercice)
{
    // Keeps what stands before the first space, so "2024-01-01 00:00:00" becomes "2024-01-01" and
    // can be compared with DATE() values.
    const QString d = exercice.texte(u"date_debut").section(u' ', 0, 0);
    const QString f = exercice.texte(u"date_fin").section(u' ', 0, 0);
    const QVariantMap p{{"d", d}, {"f", f}};
    // Revenue and purchases before tax: their tax sits in tvaC and tvaD.
    const double ca = somme(QStringLiteral("SELECT SUM(montantHT) AS t FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL "
                                           "AND DATE(dateValidation) BETWEEN :d AND :f"),
                            p);
    const double achats = somme(QStringLiteral("SELECT SUM(montantHT) AS t FROM bonlivraisons WHERE statut = 'valide' AND "
                                               "DATE(dateValidation) BETWEEN :d AND :f"),
                                p);
    const auto [tvaC, tvaD] = tvaPeriode(d, f);
    const double stock = valeurStock();
    const double entrees = somme(QStringLiteral("SELECT SUM(montant) AS t FROM paiements_clients WHERE statut = 'valide' AND "
                                                "deleted_at IS NULL AND DATE(date_paiement) BETWEEN :d AND :f"),
                                 p);
    const double sorties = somme(QStringLiteral("SELECT SUM(montant) AS t FROM paiements_fournisseurs WHERE statut = 'valide' "
                                                "AND deleted_at IS NULL AND DATE(date_paiement) BETWEEN :d AND :f"),
                                 p);
    // The result is sales less purchases, with no stock variation. The cash figure is separate: it
    // follows payments received and made, whenever the goods were invoiced.
    const double resultat = ca - achats;
    return {{"ca", ca},           {"achats", achats}, {"resultat", resultat},   {"tresorerie", entrees - sorties},
            {"stock", stock},     {"tvaC", tvaC},     {"tvaD", tvaD},           {"creances", creances()},
            {"dettes", dettes()}, {"marge", marge(ca, resultat)}};
}

std::optional<std::pair<QString, Chiffres>> ServiceIndicateursComptables::syntheseExerciceCourant()
{
    const std::optional<qint64> id = ServiceExercices(base_).idExerciceCourant();
    if (!id)
        return std::nullopt;
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM exercices_comptables WHERE id = :i"), {{"i", *id}});
    // The year is looked up in two reads, so an id whose row is not found gives the same empty
    // answer as no current year.
    if (l.isEmpty())
        return std::nullopt;
    return std::make_pair(l.first().texte(u"libelle"), indicateursExercice(l.first()));
}
