// Sales and margin reports: by day, week, month, year and period, best products, turnover, profits.

#include "reports/service_rapports.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "accounting/services/cumuls_ventes.h"

#include <QHash>
#include <algorithm>
#include "reports/classement_produits.h"
#include "reports/outils_rapports.h"

using namespace rapports;

// The same date serves as both bounds, so the totals, the product ranking and the sales list all
// describe that single day.
ResultatRapport ServiceRapports::produireVentesJour(const QDate& date)
{
    const QVariantMap p = bornes(date, date);
    const TotauxVentes t = calculerTotauxVentes(periodeVentes, p);
    return {QStringLiteral("Ventes du ") + formaterDateCourte(date),
            {{"Chiffre d'affaires", formaterMontant(t.chiffreAffaires)}, {"Nombre de ventes", QString::number(t.nombre)}, {"Panier moyen", panier(t)}},
            {construireTableauMeilleursProduits(date, date), construireTableauVentes(periodeVentes, p)},
            std::nullopt};
}

// Revenue and sale count are added up from the daily rows, so the headline figures always agree
// with the seven lines of the table.
ResultatRapport ServiceRapports::produireVentesSemaine(int annee, int semaine)
{
    // ISO weeks start on Monday and may cross a year boundary: week 1 of 2025 runs from 30
    // December 2024 to 5 January 2025. Year and week must therefore be read as an ISO pair, not as
    // a calendar year.
    const QDate lundi = lundiSemaineIso(annee, semaine);
    const QDate dimanche = lundi.addDays(6);
    const QVariantMap p = bornes(lundi, dimanche);
    QHash<QString, std::pair<qint64, double>> parJour;
    qint64 nombre = 0;
    double ca = 0.0;
    // The query returns only days that have sales. Rows are stored under the date part of j, in
    // the same ISO form the loop below uses for its lookups; if the two forms differed, every day
    // would show zero.
    for (const Ligne& l : requete(QStringLiteral("SELECT DATE(v.dateValidation) AS j, SUM(v.totalVente) AS t, COUNT(*) AS n FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                      + QStringLiteral(" GROUP BY DATE(v.dateValidation)"),
                                  p)) {
        parJour.insert(partieDate(l.texte(u"j")), {lireEntier(l.texte(u"n")), lireDecimal(l.texte(u"t"))});
        nombre += lireEntier(l.texte(u"n"));
        ca += lireDecimal(l.texte(u"t"));
    }
    TableauRapport jours{"Par jour", {"Jour", "Date", "Ventes", "Total"}, {}, {2, 3}};
    // Walking the seven dates, not the query result, gives a row to days without sales, with 0
    // sales and a zero amount.
    for (int i = 0; i < 7; ++i) {
        const QDate d = lundi.addDays(i);
        const auto v = parJour.value(formaterDateIso(d), {0, 0.0});
        jours.lignes.append({nomsJours().at(i), formaterDateCourte(d), QString::number(v.first), formaterMontant(v.second)});
    }
    return {QStringLiteral("Ventes de la semaine %1 (%2) : %3").arg(semaine).arg(annee).arg(periodeTitre(lundi, dimanche)),
            {{"Chiffre d'affaires", formaterMontant(ca)}, {"Nombre de ventes", QString::number(nombre)}},
            {jours, construireTableauVentes(periodeVentes, p)},
            std::nullopt};
}

// mois must lie between 1 and 12, because the title looks up the month name at mois - 1 whether or
// not the date is valid.
ResultatRapport ServiceRapports::produireVentesMois(int annee, int mois)
{
    // QDate has no year 0, so that year gives an invalid date. In that case no totals, daily rows
    // or sales list are read, and the report comes out with zero figures and empty tables.
    const QDate premier(annee, mois, 1);
    // February 2024 has 29 days, so adding 28 to the 1st gives the 29th.
    const QDate dernier = premier.isValid() ? premier.addDays(premier.daysInMonth() - 1) : premier;
    const QVariantMap p = bornes(premier, dernier);
    const TotauxVentes t = premier.isValid() ? calculerTotauxVentes(periodeVentes, p) : TotauxVentes{};
    // The day number alone is enough as a key because the period never leaves one month. The
    // weekly report needs the full date, since a week can span two months.
    QHash<int, std::pair<qint64, double>> parJour;
    if (premier.isValid())
        for (const Ligne& l : requete(QStringLiteral("SELECT DAY(v.dateValidation) AS j, SUM(v.totalVente) AS t, COUNT(*) AS n FROM ventes v WHERE ")
                                          + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                          + QStringLiteral(" GROUP BY DAY(v.dateValidation)"),
                                      p))
            parJour.insert(int(lireEntier(l.texte(u"j"))), {lireEntier(l.texte(u"n")), lireDecimal(l.texte(u"t"))});
    TableauRapport jours{"Par jour", {"Jour", "Date", "Ventes", "Total"}, {}, {2, 3}};
    // An invalid first day ends the loop at once and leaves the table with its headers only.
    // Otherwise every day of the month gets a row, with zeros where the query returned nothing.
    for (QDate d = premier; d.isValid() && d <= dernier; d = d.addDays(1)) {
        const auto v = parJour.value(d.day(), {0, 0.0});
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the shift by one to index the
        // day names.
        jours.lignes.append({nomsJours().at(d.dayOfWeek() - 1), formaterDateCourte(d), QString::number(v.first), formaterMontant(v.second)});
    }
    // Without a valid month, an empty table with its headers takes the place of the sales list, so
    // the report still holds two tables.
    TableauRapport liste = premier.isValid() ? construireTableauVentes(periodeVentes, p)
                                             : TableauRapport{"Ventes", {"N° vente", "Date", "Vendeur", "Client", "Mode", "Total"}, {}, {5}};
    return {QStringLiteral("Ventes de ") + nomsMois().at(mois - 1) + u' ' + QString::number(annee),
            {{"Chiffre d'affaires", formaterMontant(t.chiffreAffaires)}, {"Nombre de ventes", QString::number(t.nombre)}, {"Panier moyen", panier(t)}},
            {jours, liste},
            std::nullopt};
}

// The yearly totals are the sum of the monthly ones, so the key figures and the table come from
// the same read. The sales list has its own condition and bindings, supplied together by
// conditionAnnee; they must be passed on together.
ResultatRapport ServiceRapports::produireVentesAnnee(int annee)
{
    const auto [cond, p] = conditionAnnee(QStringLiteral("v.dateValidation"), annee);
    const QMap<int, TotauxVentes> parMois = totauxParMois(annee);
    TotauxVentes t;
    for (const TotauxVentes& m : parMois) {
        t.chiffreAffaires += m.chiffreAffaires;
        t.nombre += m.nombre;
    }
    const ComparaisonAnnuelle c = comparerAnneePrecedente(annee);
    TableauRapport mois{"Par mois", {"Mois", "Ventes", "Total"}, {}, {1, 2}};
    // All twelve months are listed. A month missing from the map yields a default TotauxVentes.
    for (int m = 1; m <= 12; ++m) {
        const TotauxVentes v = parMois.value(m);
        mois.lignes.append({nomsMois().at(m - 1), QString::number(v.nombre), formaterMontant(v.chiffreAffaires)});
    }
    const QString precedente = QString::number(annee - 1);
    return {QStringLiteral("Ventes de l'année ") + QString::number(annee),
            {{"Chiffre d'affaires", formaterMontant(t.chiffreAffaires)},
             {"Nombre de ventes", QString::number(t.nombre)},
             {QStringLiteral("Évolution vs ") + precedente, texteEvolution(c.evolution)},
             {QStringLiteral("CA ") + precedente, formaterMontant(c.precedent)}},
            {mois, construireTableauVentes(cond, p)},
            std::nullopt};
}

// Both ends of the period are included. daysTo counts the gap between the dates, so 1 March to 31
// March gives 30, plus one for 31 days, and a single day gives 1.
ResultatRapport ServiceRapports::produireVentesPeriode(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    const TotauxVentes t = totauxPeriode(du, au);
    return {QStringLiteral("Ventes du ") + formaterDateCourte(du) + QStringLiteral(" au ") + formaterDateCourte(au),
            {{"Chiffre d'affaires", formaterMontant(t.chiffreAffaires)},
             {"Nombre de ventes", QString::number(t.nombre)},
             {"Panier moyen", panier(t)},
             {"Nombre de jours", QString::number(du.daysTo(au) + 1)}},
            {construireTableauMeilleursProduits(du, au), construireTableauVentes(periodeVentes, p)},
            std::nullopt};
}

// Only "jour", "semaine" and "annee" change the dates. Any other value keeps the calendar month of
// aujourdhui, set up front as the default.
ResultatRapport ServiceRapports::produireMeilleursProduits(const QString& periode, const QDate& aujourdhui)
{
    QDate debut(aujourdhui.year(), aujourdhui.month(), 1), fin = debut.addDays(debut.daysInMonth() - 1);
    if (periode == u"jour") {
        debut = fin = aujourdhui;
    } else if (periode == u"semaine") {
        // Goes back to Monday: a Thursday has dayOfWeek 4, so three days are taken off. The week
        // then runs through Sunday, even when that lies after aujourdhui.
        debut = aujourdhui.addDays(-(aujourdhui.dayOfWeek() - 1));
        fin = debut.addDays(6);
    } else if (periode == u"annee") {
        debut = QDate(aujourdhui.year(), 1, 1);
        fin = QDate(aujourdhui.year(), 12, 31);
    }
    return {QStringLiteral("Meilleurs produits : ") + periodeTitre(debut, fin),
            {},
            {construireTableauMeilleursProduits(debut, fin, true, 20)},
            std::nullopt};
}

// These sales are selected by their open status, not by a period, and are dated by creation. The
// query has no limit, so the count and the amount taken from its rows cover every open sale.
ResultatRapport ServiceRapports::produireVentesEnCours()
{
    const Lignes lignes = requete(QStringLiteral("SELECT v.numvente, v.created_at, v.totalVente, ") + expressionNomUtilisateur
                                  + QStringLiteral(" AS vendeur FROM ventes v") + jointureUtilisateur("v.user_id")
                                  + QStringLiteral(" WHERE v.statut = 'encours' AND v.deleted_at IS NULL ORDER BY v.created_at DESC"));
    TableauRapport t{{}, {"N° vente", "Créée le", "Vendeur", "Total"}, {}, {3}};
    double total = 0.0;
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"totalVente"));
        t.lignes.append({l.texte(u"numvente"), l.texte(u"created_at"), l.texte(u"vendeur"), montant(l, u"totalVente")});
    }
    return {QStringLiteral("Ventes en cours"), {{"Nombre", QString::number(lignes.size())}, {"Montant", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireChiffreAffairesAnnuel(int annee)
{
    QHash<int, double> parMois;
    // toStdMap gives key and value pairs that can be unpacked here, whereas iterating a QMap
    // directly gives only the values.
    for (const auto& [mois, t] : totauxParMois(annee).toStdMap())
        parMois.insert(mois, t.chiffreAffaires);
    double total = 0.0;
    int meilleur = 0, faible = 0;
    TableauRapport t{"Par mois", {"Mois", "CA"}, {}, {1}};
    for (int m = 1; m <= 12; ++m) {
        const double v = parMois.value(m, 0.0);
        total += v;
        // Months without revenue are ignored on both sides, so the weakest month is the lowest one
        // that sold something. With January at 500, February at 0 and March at 300, the best is
        // January and the weakest March. The strict comparisons leave a tie with the earlier
        // month, and 0 means none found yet.
        if (v > 0 && (meilleur == 0 || v > parMois.value(meilleur)))
            meilleur = m;
        if (v > 0 && (faible == 0 || v < parMois.value(faible)))
            faible = m;
        t.lignes.append({nomsMois().at(m - 1), formaterMontant(v)});
    }
    // Month 0 stands for a year with no positive month and is shown as a dash; testing it first
    // also avoids looking up a name at index -1.
    auto texteMois = [&](int m) {
        return m == 0 ? QStringLiteral("—") : nomsMois().at(m - 1) + QStringLiteral(" (") + formaterMontant(parMois.value(m)) + u')';
    };
    double precedent = 0.0;
    for (const TotauxVentes& m : totauxParMois(annee - 1))
        precedent += m.chiffreAffaires;
    // Growth from 8 000 to 10 000 gives 2 000 / 8 000 * 100 = 25. With no revenue the year before
    // there is nothing to divide by, so the figure is set to 0.
    const double evolution = precedent > 0 ? arrondir((total - precedent) / precedent * 100.0, 2) : 0.0;
    const QString prec = QString::number(annee - 1);
    // The monthly average always divides by 12, so months without sales, including those still to
    // come in the current year, pull it down.
    return {QStringLiteral("Chiffre d'affaires ") + QString::number(annee),
            {{"CA total", formaterMontant(total)},
             {"Moyenne mensuelle", formaterMontant(total / 12.0)},
             {"Meilleur mois", texteMois(meilleur)},
             {"Mois le plus faible", texteMois(faible)},
             {QStringLiteral("Évolution vs ") + prec, texteEvolution(evolution)},
             {QStringLiteral("CA ") + prec, formaterMontant(precedent)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireMargeParVente(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    // Totals over every sale; the list stops at 2000 rows.
    const double ca = totauxPeriode(du, au).chiffreAffaires;
    const double marge = margePeriode(du, au);
    // The inner query first picks the 2000 latest sale ids, so the margin subquery runs only for
    // those sales. The order is repeated outside because a join does not have to keep the order of
    // a derived table. COALESCE gives a sale without detail lines a margin of 0.
    const Lignes lignes = requete(QStringLiteral("SELECT v.numvente, v.dateValidation, v.totalVente, "
                                                 "(SELECT COALESCE(SUM(d.marge), 0) FROM ventedetails d WHERE d.vente_id = v.id) AS marge "
                                                 "FROM (SELECT v.id FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                      + QStringLiteral(" ORDER BY v.dateValidation DESC, v.id DESC LIMIT 2000) k JOIN ventes v ON v.id = k.id "
                                                       "ORDER BY v.dateValidation DESC, v.id DESC"),
                                  p);
    TableauRapport t{{}, {"N° vente", "Date", "CA", "Marge", "Taux"}, {}, {2, 3, 4}};
    for (const Ligne& l : lignes) {
        // The rate of each row is that sale's margin over its own revenue. The global rate in the
        // key figures is total margin over total revenue, not the average of these rows.
        const double v = lireDecimal(l.texte(u"totalVente")), m = lireDecimal(l.texte(u"marge"));
        t.lignes.append({l.texte(u"numvente"), l.texte(u"dateValidation"), formaterMontant(v), formaterMontant(m), formaterPourcentage(taux(m, v))});
    }
    return {QStringLiteral("Marge par vente : ") + periodeTitre(du, au),
            {{"CA", formaterMontant(ca)}, {"Marge totale", formaterMontant(marge)}, {"Taux de marge global", formaterPourcentage(taux(marge, ca))}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireMargeParProduit(const QDate& du, const QDate& au)
{
    // The permission check must stay first, ahead of any reading of margins.
    exigerDroit(QStringLiteral("reports.ventes"));
    const Lignes lignes = classer(du, au, OrdreClassement::marge, 2000);
    TableauRapport t{{}, {"Produit", "Quantité", "CA", "Marge", "Taux moyen"}, {}, {1, 2, 3, 4}};
    // The list stops at 2000 products; the total counts every one.
    const double total = margePeriode(du, au);
    for (const Ligne& l : lignes) {
        // A ranked row whose product label is NULL is kept and shown with a dash, so its quantity
        // and margin remain visible. The rate comes ready-made from the ranking row and is not
        // recalculated here.
        t.lignes.append({l.estNul(u"libelle") ? QStringLiteral("—") : l.texte(u"libelle"), quantite(l, u"qte"), montant(l, u"ca"),
                         montant(l, u"marge"), formaterPourcentage(lireDecimal(l.texte(u"taux")))});
    }
    return {QStringLiteral("Marge par produit : ") + periodeTitre(du, au), {{"Marge totale", formaterMontantAvecCode(total)}}, {t}, std::nullopt};
}

// One load of monthly aggregates feeds everything: the table, the yearly sums and the two best
// months. The global rate is worked out from the yearly sums, so large months weigh more than
// small ones.
ResultatRapport ServiceRapports::produireBenefices(int annee)
{
    const QMap<int, AgregatMois> m = chargerAgregatsMois(annee);
    double ca = 0.0, marge = 0.0;
    int meilleur = 0, meilleurTaux = 0;
    TableauRapport t{"Par mois", {"Mois", "CA", "Marge", "Taux"}, {}, {1, 2, 3}};
    for (int i = 1; i <= 12; ++i) {
        // On a const QMap, the index operator returns a default value for a missing key and
        // inserts nothing, so all twelve months can be read without checking.
        const AgregatMois& a = m[i];
        ca += a.chiffreAffaires;
        marge += a.marge;
        // Only a positive margin qualifies, so a year of losses has no best month and shows a
        // dash. On a tie the earlier month stays.
        if (a.marge > 0 && (meilleur == 0 || a.marge > m[meilleur].marge))
            meilleur = i;
        const double r = taux(a.marge, a.chiffreAffaires);
        // The revenue floor keeps a tiny month from winning on rate alone: a margin of 90 on 100
        // is ignored, while 5 000 on 20 000 can win. The floor is repeated in the label of the key
        // figure below, so both must change together.
        if (a.chiffreAffaires >= 10000 && r > 0
            && (meilleurTaux == 0 || r > taux(m[meilleurTaux].marge, m[meilleurTaux].chiffreAffaires)))
            meilleurTaux = i;
        t.lignes.append({nomsMois().at(i - 1), formaterMontant(a.chiffreAffaires), formaterMontant(a.marge), formaterPourcentage(r)});
    }
    const QString texteMeilleur = meilleur == 0 ? QStringLiteral("—")
                                                : nomsMois().at(meilleur - 1) + QStringLiteral(" (") + formaterMontant(m[meilleur].marge) + u')';
    const QString texteTaux = meilleurTaux == 0 ? QStringLiteral("—")
                                                : nomsMois().at(meilleurTaux - 1) + QStringLiteral(" (")
                                                      + formaterPourcentage(taux(m[meilleurTaux].marge, m[meilleurTaux].chiffreAffaires)) + u')';
    return {QStringLiteral("Bénéfices ") + QString::number(annee),
            {{"Bénéfice total (marge)", formaterMontant(marge)},
             {"CA total", formaterMontant(ca)},
             {"Taux de marge global", formaterPourcentage(taux(marge, ca))},
             {"Bénéfice moyen mensuel", formaterMontant(marge / 12.0)},
             {"Meilleur mois", texteMeilleur},
             {"Meilleur taux (CA ≥ 10 000)", texteTaux}},
            {t},
            std::nullopt};
}

// Ranks the months of the current year and the two before it by revenue, keeps twelve, and only
// then fills in their margins. The margin therefore plays no part in the ranking.
ResultatRapport ServiceRapports::produireMeilleursMois(const QDate& aujourdhui)
{
    struct MoisClasse {
        int annee, mois;
        AgregatMois a;
    };
    QList<MoisClasse> tous;
    // Three years of twelve months give 36 entries. Months without sales, or still to come, are
    // included with whatever the aggregate map yields for them.
    for (int a = aujourdhui.year() - 2; a <= aujourdhui.year(); ++a) {
        const QMap<int, AgregatMois> m = chargerAgregatsMois(a, false);
        for (int i = 1; i <= 12; ++i)
            tous.append({a, i, m[i]});
    }
    // Entries were added in date order and the sort is stable, so months with equal revenue stay
    // oldest first.
    std::stable_sort(tous.begin(), tous.end(), [](const MoisClasse& x, const MoisClasse& y) { return x.a.chiffreAffaires > y.a.chiffreAffaires; });
    // When fewer than twelve months have sales, months at zero fill the remaining places.
    tous = tous.mid(0, 12);
    // The margins of the kept months only: the other months' lines are never read.
    QStringList plages;
    QVariantMap p;
    for (const MoisClasse& m : tous) {
        if (m.annee < 1000 || m.annee > 9999)
            continue; // no DATETIME holds it, as in conditionAnnee
        const QDate premier(m.annee, m.mois, 1);
        // The number of ranges added so far makes each pair of placeholders unique: :d0 and :f0,
        // then :d1 and :f1. A skipped month uses no number, so the bindings always match the
        // ranges in the query.
        const QString i = QString::number(plages.size());
        plages << QStringLiteral("v.dateValidation BETWEEN :d%1 AND :f%1").arg(i);
        p.insert(QStringLiteral("d") + i, debutJournee(premier));
        p.insert(QStringLiteral("f") + i, finJournee(premier.addDays(premier.daysInMonth() - 1)));
    }
    // When cumulative totals are kept, the margins come from them in one call; otherwise they are
    // summed from the detail lines of the selected ranges. That second path requires at least one
    // range, since an empty list would leave invalid SQL between the parentheses. Those
    // parentheses matter too: without them the valid-sale condition would apply only to the first
    // month.
    if (cumulsVentesTenus(base_)) {
        const QMap<std::pair<int, int>, double> marges = margesParMois(QDate(aujourdhui.year() - 2, 1, 1), QDate(aujourdhui.year(), 12, 31));
        // The loop takes references because it writes the margin into the list itself. A month
        // absent from the cumulative totals gets 0.
        for (MoisClasse& m : tous)
            m.a.marge = marges.value({m.annee, m.mois}, 0.0);
    } else if (!plages.isEmpty())
        for (const Ligne& l : requete(QStringLiteral("SELECT YEAR(v.dateValidation) AS a, MONTH(v.dateValidation) AS m, SUM(d.marge) AS mg "
                                                     "FROM ventedetails d JOIN ventes v ON v.id = d.vente_id WHERE ")
                                          + conditionVenteValide + QStringLiteral(" AND (") + plages.join(QStringLiteral(" OR "))
                                          + QStringLiteral(") GROUP BY YEAR(v.dateValidation), MONTH(v.dateValidation)"),
                                      p)) {
            const int annee = int(lireEntier(l.texte(u"a"))), mois = int(lireEntier(l.texte(u"m")));
            // Each result row is matched on both year and month, as the same month can appear for
            // up to three years. With at most twelve entries a plain scan is enough.
            for (MoisClasse& m : tous)
                if (m.annee == annee && m.mois == mois)
                    m.a.marge = lireDecimal(l.texte(u"mg"));
        }
    // These sums cover the twelve months kept, not the three years examined.
    double ca = 0.0, marge = 0.0;
    qint64 n = 0;
    TableauRapport t{{}, {"Mois", "CA", "Ventes", "Marge", "Taux"}, {}, {1, 2, 3, 4}};
    for (const MoisClasse& m : tous) {
        ca += m.a.chiffreAffaires;
        marge += m.a.marge;
        n += m.a.nombre;
        t.lignes.append({nomsMois().at(m.mois - 1) + u' ' + QString::number(m.annee), formaterMontant(m.a.chiffreAffaires),
                         QString::number(m.a.nombre), formaterMontant(m.a.marge), formaterPourcentage(taux(m.a.marge, m.a.chiffreAffaires))});
    }
    return {QStringLiteral("Meilleurs mois"),
            {{"CA cumulé", formaterMontant(ca)}, {"Marge cumulée", formaterMontant(marge)}, {"Ventes", QString::number(n)}},
            {t},
            std::nullopt};
}
