/*
 * Gathers the figures, alerts and chart series of the dashboard, and the stock alert lists.
 * chargerDonnees fixes one reference day, reads the heavier counters and the daily sales totals in
 * parallel, then adds those days up in memory for every period and chart point. Daily totals
 * travel as decimal text and are summed as integers, so no rounding error builds up. Alerts and
 * health signals are worked out from the real figures first, and only then are amounts blanked for
 * users without the matching right; that order has to stay.
 */
#include "dashboards/services/service_tableau_bord.h"

#include "stock/services/stock_critique.h"

#include <algorithm>

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "accounting/services/cumuls_ventes.h"
#include "dashboards/services/formats_tableau_bord.h"

#include <QHash>
#include <future>
#include <vector>

namespace {

// Used by both totalVentes and ventesParJour, so that they count the same sales.
const QString conditionVente = QStringLiteral("statut = 'valide' AND deleted_at IS NULL");
// Over `produits p`: a dish or menu through its portions and components.
const QString conditionCritique = conditionStockCritique(QStringLiteral("p"));
// The types under which a month's sales objective or budget is stored.
const QString typeVentes = QStringLiteral("type IN ('ventes', 'vente')");

QDate jourDuMois(int annee, int mois, int jour)
{
    // Month 0 or 13 and day 0 roll into the neighbouring month.
    const QDate premier = QDate(annee, 1, 1).addMonths(mois - 1);
    // Day 0 of a month is the last day of the one before: month 3, day 0 is the end of February,
    // leap year or not.
    return premier.addDays(jour - 1);
}

// Both ends belong to the span, so queries using it must compare with >= on d and <= on f.
QVariantMap bornes(const QDate& debut, const QDate& fin)
{
    return {{"d", formaterDateIso(debut) + QStringLiteral(" 00:00:00")}, {"f", formaterDateIso(fin) + QStringLiteral(" 23:59:59")}};
}

// Exact sum of the DECIMAL texts the database hands back, read back as
// lireDecimal reads the database's own SUM: the same double to the last bit.
class SommeExacte {
public:
    // Adds one amount as a whole number of millionths: 12.5 is split into 12 and 5, padded to
    // 12500000 and added. Text that does not fit the form raises an error instead of being skipped
    // or rounded, as a wrong total would go unnoticed.
    void ajouter(const QString& texte)
    {
        const QString t = texte.trimmed();
        const bool negatif = t.startsWith(QLatin1Char('-'));
        const QString chiffres = negatif ? t.mid(1) : t;
        const qsizetype point = chiffres.indexOf(QLatin1Char('.'));
        const QString entier = point < 0 ? chiffres : chiffres.left(point);
        QString fraction = point < 0 ? QString() : chiffres.mid(point + 1);
        // Further decimals would have to be cut off, which would break the exactness promised
        // above.
        if (fraction.size() > echelle)
            throw ErreurMetier(QStringLiteral("Montant illisible : ") + texte);
        // Padding on the right brings every amount to the same scale before the digits are joined;
        // without it 12.5 and 12.05 would not line up.
        fraction = fraction.leftJustified(echelle, QLatin1Char('0'));
        __int128 v = 0;
        for (const QChar c : entier + fraction) {
            // The sign was removed earlier, so anything else that is not a digit, such as an
            // exponent or a separator, is refused.
            if (!c.isDigit())
                throw ErreurMetier(QStringLiteral("Montant illisible : ") + texte);
            v = v * 10 + c.digitValue();
        }
        unites_ += negatif ? -v : v;
    }
    // Writes the sum back as decimal text and converts to double once, at the end. 12500000
    // becomes 12.500000.
    double valeur() const
    {
        // Digits are taken from the magnitude, because the remainder of a negative number is
        // negative in C++.
        __int128 v = unites_ < 0 ? -unites_ : unites_;
        QString chiffres;
        // The test comes last so that a sum of zero still yields one digit.
        do {
            chiffres.prepend(QChar(u'0' + int(v % 10)));
            v /= 10;
        } while (v > 0);
        // At least seven characters are needed so that a digit stands before the point: 5 units
        // become 0000005, then 0.000005.
        chiffres = chiffres.rightJustified(echelle + 1, QLatin1Char('0'));
        chiffres.insert(chiffres.size() - echelle, QLatin1Char('.'));
        return lireDecimal((unites_ < 0 ? QStringLiteral("-") : QString()) + chiffres);
    }

private:
    // Number of decimals kept. Raising it lowers the largest sum the 128-bit integer can hold,
    // about 1.7e32 at six decimals.
    static constexpr int echelle = 6;
    __int128 unites_ = 0;
};

} // namespace

// Returns each period with the one it is compared to, both ends included. The positions are part
// of the contract: chargerDonnees reads entry 0 as today and entry 2 as the current month, and
// signauxSante also relies on entry 0. The current week, month, quarter, half-year and year run to
// their last day, even when that lies after j.
QList<BornesPeriode> bornesPeriodes(const QDate& j)
{
    const int y = j.year(), m = j.month();
    // Qt numbers Monday 1, so a Monday goes back zero days and a Sunday six.
    const QDate lundi = j.addDays(-(j.dayOfWeek() - 1));
    // First month of the quarter by integer division: August gives (7 / 3) * 3 + 1 = 7. In the
    // first quarter q - 3 is -2, which jourDuMois turns into October of the year before.
    const int q = ((m - 1) / 3) * 3 + 1;
    const bool second = m > 6;
    return {
        {QStringLiteral("Aujourd'hui"), j, j, j.addDays(-1), j.addDays(-1)},
        {QStringLiteral("Cette semaine"), lundi, lundi.addDays(6), lundi.addDays(-7), lundi.addDays(-1)},
        {QStringLiteral("Ce mois"), jourDuMois(y, m, 1), jourDuMois(y, m + 1, 0), jourDuMois(y, m - 1, 1), jourDuMois(y, m, 0)},
        {QStringLiteral("7 derniers jours"), j.addDays(-6), j, j.addDays(-13), j.addDays(-7)},
        {QStringLiteral("30 derniers jours"), j.addDays(-29), j, j.addDays(-59), j.addDays(-30)},
        {QStringLiteral("Ce trimestre"), jourDuMois(y, q, 1), jourDuMois(y, q + 3, 0), jourDuMois(y, q - 3, 1), jourDuMois(y, q, 0)},
        {QStringLiteral("Ce semestre"), second ? QDate(y, 7, 1) : QDate(y, 1, 1), second ? QDate(y, 12, 31) : QDate(y, 6, 30),
         second ? QDate(y, 1, 1) : QDate(y - 1, 7, 1), second ? QDate(y, 6, 30) : QDate(y - 1, 12, 31)},
        {QStringLiteral("Cette année"), QDate(y, 1, 1), QDate(y, 12, 31), QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)},
    };
}

QString libelleJour(const QDate& jour)
{
    // Both numbers are padded to two digits, so 3 June ends in 03/06. The markers are filled
    // before the day name is joined on.
    return nomJourCourt(jour.dayOfWeek()) + QStringLiteral(" %1/%2").arg(jour.day(), 2, 10, QLatin1Char('0')).arg(jour.month(), 2, 10, QLatin1Char('0'));
}

QString libelleMois(const QDate& premier)
{
    return nomMoisCourt(premier.month()) + QLatin1Char(' ') + QString::number(premier.year());
}

// Takes the day from the database server, so that the periods follow the same calendar as
// CURDATE() in the queries, whatever the clock of this machine says.
QDate ServiceTableauBord::dateServeur()
{
    const Lignes l = base_.requete(QStringLiteral("SELECT CURDATE() AS d"));
    return QDate::fromString(l.first().texte(u"d"), Qt::ISODate);
}

// A span without sales gives 0 rather than null, thanks to the COALESCE.
double ServiceTableauBord::totalVentes(const QDate& debut, const QDate& fin)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT COALESCE(SUM(totalVente), 0) AS t FROM ventes WHERE ") + conditionVente
                                       + QStringLiteral(" AND dateValidation >= :d AND dateValidation <= :f"),
                                   bornes(debut, fin));
    return lireDecimal(l.first().valeur(u"t"));
}

// Runs two queries for a single period. chargerDonnees gets the same figures for all periods from
// one set of daily totals.
ChiffresPeriode ServiceTableauBord::chiffresPeriode(const BornesPeriode& p)
{
    ChiffresPeriode c;
    c.libelle = p.libelle;
    c.montant = totalVentes(p.debut, p.fin);
    c.montantPrecedent = totalVentes(p.debutPrecedent, p.finPrecedent);
    c.evolution = evolutionPourcent(c.montant, c.montantPrecedent);
    return c;
}

// Returns the sales total of each day as the database's own decimal text, which SommeExacte needs
// to stay exact. A day without a row has no key, so callers must treat a missing day as zero.
QHash<QDate, QString> ServiceTableauBord::ventesParJour(const QDate& debut, const QDate& fin)
{
    QHash<QDate, QString> r;
    if (cumulsVentesTenus(base_)) {
        // The day totals kept for the dashboards, summed over slices and nodes: each the exact sum of that day's valid sales.
        for (const Ligne& x : base_.requete(QStringLiteral("SELECT jour AS j, SUM(montant) AS t FROM ventes_totaux_jours_noeuds "
                                                           "WHERE jour BETWEEN :d AND :f GROUP BY jour"),
                                            {{"d", formaterDateIso(debut)}, {"f", formaterDateIso(fin)}}))
            r.insert(QDate::fromString(x.texte(u"j"), Qt::ISODate), x.texte(u"t"));
        return r;
    }
    // From the sales, in slices on their own pooled connections; sales are dated by the second, so a day ends at 23:59:59.
    constexpr int tranches = 4;
    // Both end days count, hence the added one.
    const qint64 jours = debut.daysTo(fin) + 1;
    std::vector<std::future<Lignes>> lectures;
    for (int i = 0; i < tranches; ++i) {
        // Slices meet without overlap: 10 days are cut into days 0-1, 2-4, 5-6 and 7-9. Cutting
        // between whole days matters, since a day present in two slices would have its first part
        // overwritten on insertion.
        const QDate a = debut.addDays(jours * i / tranches), b = debut.addDays(jours * (i + 1) / tranches - 1);
        // With fewer days than slices some are empty: for 2 days the first slice would end before
        // it starts.
        if (a > b)
            continue;
        lectures.push_back(std::async(std::launch::async, [this, a, b] {
            return base_.requete(QStringLiteral("SELECT DATE(dateValidation) AS j, SUM(totalVente) AS t FROM ventes WHERE ") + conditionVente
                                     + QStringLiteral(" AND dateValidation >= :d AND dateValidation <= :f GROUP BY DATE(dateValidation)"),
                                 bornes(a, b));
        }));
    }
    // A failed reading is thrown again here, so the caller gets an error instead of totals with
    // days missing.
    for (auto& l : lectures)
        for (const Ligne& x : l.get())
            r.insert(QDate::fromString(x.texte(u"j"), Qt::ISODate), x.texte(u"t"));
    return r;
}

namespace {

// Adds the days from debut to fin, both included. Missing days add nothing, and an empty span
// gives 0.
double sommeJours(const QHash<QDate, QString>& jours, const QDate& debut, const QDate& fin)
{
    SommeExacte s;
    for (QDate d = debut; d <= fin; d = d.addDays(1))
        if (const auto it = jours.constFind(d); it != jours.constEnd())
            s.ajouter(*it);
    return s.valeur();
}

} // namespace

// Loads the whole dashboard for one user. Passing a day fixes the reference date of the periods,
// series and expiry limit; otherwise the server's date is used.
DonneesTableauBord ServiceTableauBord::chargerDonnees(std::optional<QDate> aujourdhui)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("dashboard.view"));
    // A tile's own figures are read for the holders of its key only; the
    // header, the health banner and the alerts (dashboard.view) use the rest.
    const bool produitsActifs = aLeDroit(u, QStringLiteral("dashboard.prod_actif"));
    // The stock value also shows in the summary's financial analysis to stocks.view.
    const bool valeurStock = aLeDroit(u, QStringLiteral("dashboard.val_stock|stocks.view"));
    const bool reservations = aLeDroit(u, QStringLiteral("dashboard.nbre_reservation"));
    const bool courbes = aLeDroit(u, QStringLiteral("dashboard.evolution_ca"));
    const QDate j = aujourdhui.value_or(dateServeur());
    DonneesTableauBord d;
    const QDate moisCourant(j.year(), j.month(), 1);
    // Twelve months back plus the current one makes the 13 points of the monthly series.
    const QDate premierMois = moisCourant.addMonths(-12);

    // The days behind every period and series and the heavier counters, each
    // on its own pooled connection.
    const QList<BornesPeriode> periodes = bornesPeriodes(j);
    // The span must cover whatever is summed later, because a day outside it would silently count
    // as zero. The daily curve compares with the week before and so reaches 14 days back; the
    // monthly curve compares with the year before and so reaches 24 months back. The loop then
    // widens it for the periods.
    QDate debut = std::min(j.addDays(-14), premierMois.addMonths(-12)), fin = std::max(j, moisCourant.addMonths(1).addDays(-1));
    for (const BornesPeriode& p : periodes) {
        debut = std::min({debut, p.debut, p.debutPrecedent});
        fin = std::max({fin, p.fin, p.finPrecedent});
    }
    auto lectureJours = std::async(std::launch::async, [this, debut, fin] { return ventesParJour(debut, fin); });
    // The text and parameters are copied into the thread's closure, since the caller's temporaries
    // may be gone when it runs. Taking the first row requires a query that returns one; the ones
    // passed here are aggregates without GROUP BY, which always do.
    const auto lancer = [this](const QString& sql, const QVariantMap& parametres = {}) {
        return std::async(std::launch::async, [this, sql, parametres] { return base_.requete(sql, parametres).first(); });
    };
    std::future<Ligne> actifs;
    // Both tiles share this query, so it runs when either right is held. Without them the future
    // stays invalid, which is tested before reading it.
    if (produitsActifs || valeurStock)
        actifs = lancer(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(COALESCE(quantitestock, 0) * COALESCE(cmup, 0)), 0) AS v "
                                       "FROM produits WHERE statut = 'ac'"));
    // The sales behind the treasury's receivables.
    auto credit = lancer(QStringLiteral("SELECT COUNT(*) AS n FROM ventes WHERE deleted_at IS NULL AND statut = 'valide' AND "
                                        "modePaiement IN ('Credit', 'Crédit', 'credit') AND (montant_paye IS NULL OR montant_paye < totalVente)"));
    // Counts the sales of the sessions open now, whatever day they were made.
    auto sessions = lancer(QStringLiteral("SELECT COALESCE(SUM(totalVente), 0) AS t FROM ventes WHERE deleted_at IS NULL AND statut = 'valide' "
                                          "AND session_id IN (SELECT id FROM sessionventes WHERE statut = 'Ouvert')"));
    auto critiques = lancer(QStringLiteral("SELECT COUNT(*) AS n FROM produits p WHERE ") + conditionCritique);
    // There is no lower limit on the date, so lots already expired are counted too. A product with
    // several such lots counts once.
    auto peremption = lancer(QStringLiteral("SELECT COUNT(DISTINCT produit_id) AS n FROM achats WHERE statut = 'valide' AND datePeremption IS NOT NULL "
                                            "AND datePeremption <= :l AND quantiteReste IS NOT NULL AND quantiteReste > 0"),
                             {{"l", formaterDateIso(j.addDays(30))}});

    if (reservations)
        d.reservationsEnAttente =
            lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM reservations WHERE statut = 'en_attente'")).first().valeur(u"n"));
    {
        const Lignes l = base_.requete(QStringLiteral("SELECT dateJournee FROM journees WHERE statut = 'Ouvert' ORDER BY id LIMIT 1"));
        // Keeps the part before the first space, so a date with a time is reduced to its date. If
        // no day is open, or it has no date, the field keeps its default.
        if (!l.isEmpty() && !l.first().estNul(u"dateJournee"))
            d.journeeOuverte = l.first().texte(u"dateJournee").section(QLatin1Char(' '), 0, 0);
    }
    if (actifs.valid()) {
        const Ligne l = actifs.get();
        if (produitsActifs)
            d.nombreProduitsActifs = lireEntier(l.valeur(u"n"));
        if (valeurStock)
            d.valeurStock = lireDecimal(l.valeur(u"v"));
    }
    d.ventesCreditNonSoldees = lireEntier(credit.get().valeur(u"n"));
    d.caSessionsOuvertes = lireDecimal(sessions.get().valeur(u"t"));
    d.produitsStockCritique = lireEntier(critiques.get().valeur(u"n"));
    d.produitsPeremptionProche = lireEntier(peremption.get().valeur(u"n"));

    // Each period and point is the exact total of its days, as totalVentes of its span gives it.
    const QHash<QDate, QString> jours = lectureJours.get();
    for (const BornesPeriode& p : periodes) {
        ChiffresPeriode c{p.libelle, sommeJours(jours, p.debut, p.fin), sommeJours(jours, p.debutPrecedent, p.finPrecedent), 0};
        c.evolution = evolutionPourcent(c.montant, c.montantPrecedent);
        d.periodes.append(c);
    }

    // Objective and budget of each of the 13 months (the current one last); first row by id.
    QHash<QString, Ligne> objectifs;
    // Year times 12 plus month numbers the months in sequence, so one BETWEEN works across a new
    // year: December 2025 is 24312 and January 2026 is 24313.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT annee, mois, montant_objectif, seuil_alerte FROM objectifs WHERE statut = 'actif' "
                                                       "AND type = 'vente' AND periode = 'mensuel' AND (annee * 12 + mois) BETWEEN :a AND :b "
                                                       "ORDER BY id"),
                                        {{"a", premierMois.year() * 12 + premierMois.month()}, {"b", j.year() * 12 + j.month()}})) {
        const QString cle = l.texte(u"annee") + QLatin1Char('-') + l.texte(u"mois");
        // Rows come by id, so this test keeps the lowest one when a month has several.
        if (!objectifs.contains(cle))
            objectifs.insert(cle, l);
    }
    QHash<QString, double> budgets;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT annee, mois, montant_prevu FROM budgets WHERE ") + typeVentes
                                            + QStringLiteral(" AND deleted_at IS NULL AND (annee * 12 + mois) BETWEEN :a AND :b ORDER BY id"),
                                        {{"a", premierMois.year() * 12 + premierMois.month()}, {"b", j.year() * 12 + j.month()}})) {
        const QString cle = l.texte(u"annee") + QLatin1Char('-') + l.texte(u"mois");
        if (!budgets.contains(cle))
            budgets.insert(cle, lireDecimal(l.valeur(u"montant_prevu")));
    }
    // Must build the same text as the keys above, with no leading zero: June 2025 is 2025-6.
    const auto cleMois = [](const QDate& m) { return QString::number(m.year()) + QLatin1Char('-') + QString::number(m.month()); };

    const double ventesMoisCourant = d.periodes.at(2).montant;
    if (const auto it = objectifs.constFind(cleMois(moisCourant)); it != objectifs.constEnd()) {
        d.objectifMensuel = lireDecimal(it->valeur(u"montant_objectif"));
        bool ok = false;
        const double s = it->texte(u"seuil_alerte").trimmed().toDouble(&ok);
        // A threshold that is missing or not a number falls back to 80 percent.
        d.seuilAlerteObjectif = ok ? s : 80;
    }
    d.budgetMensuel = budgets.value(cleMois(moisCourant), 0);
    // A month without an objective gives 0 instead of a division by zero. Sales of 750 against
    // 1000 give 75.
    d.tauxObjectif = d.objectifMensuel > 0 ? arrondir(ventesMoisCourant / d.objectifMensuel * 100, 2) : 0;
    d.tauxBudget = d.budgetMensuel > 0 ? arrondir(ventesMoisCourant / d.budgetMensuel * 100, 2) : 0;

    if (d.produitsStockCritique > 0)
        d.alertes.append({QStringLiteral("danger"), QStringLiteral("Stock critique"),
                          QString::number(d.produitsStockCritique) + QStringLiteral(" produit(s) ont atteint le seuil d'alerte.")});
    // Without an objective the rate is 0, so the first test is what prevents a false alert.
    if (d.objectifMensuel > 0 && d.tauxObjectif < d.seuilAlerteObjectif)
        d.alertes.append({QStringLiteral("warning"), QStringLiteral("Objectif mensuel en retard"),
                          QStringLiteral("Le CA mensuel est à ") + texteDecimalPoint(d.tauxObjectif) + QStringLiteral("% de l'objectif.")});
    // Sets today's total so far against the whole of yesterday.
    if (d.periodes.at(0).montant < d.periodes.at(0).montantPrecedent)
        d.alertes.append({QStringLiteral("warning"), QStringLiteral("Baisse du CA journalier"), QStringLiteral("Le CA du jour est inférieur à celui d'hier.")});
    if (d.ventesCreditNonSoldees > 0)
        d.alertes.append({QStringLiteral("info"), QStringLiteral("Ventes à crédit"),
                          QString::number(d.ventesCreditNonSoldees) + QStringLiteral(" vente(s) à crédit nécessitent un suivi.")});

    const QDate moisCourantAnneePrecedente = moisCourant.addYears(-1);
    // The current month so far is compared with the complete same month of last year.
    d.evolutionAnneePrecedente = evolutionPourcent(
        ventesMoisCourant, sommeJours(jours, moisCourantAnneePrecedente, moisCourantAnneePrecedente.addMonths(1).addDays(-1)));
    if (courbes) {
        // Eight points, from the same weekday last week up to today, each paired with the day
        // seven days earlier.
        for (int i = 7; i >= 0; --i) {
            const QDate jour = j.addDays(-i);
            d.libellesJours.append(libelleJour(jour));
            d.ventesJours.append(sommeJours(jours, jour, jour));
            d.ventesJoursSemainePrecedente.append(sommeJours(jours, jour.addDays(-7), jour.addDays(-7)));
        }
        // The labels and the four lists gain one entry per turn, so index i means the same month
        // in all of them.
        for (int i = 0; i <= 12; ++i) {
            const QDate m = premierMois.addMonths(i), avant = m.addYears(-1);
            d.libellesMois.append(libelleMois(m));
            d.ventesMois.append(sommeJours(jours, m, m.addMonths(1).addDays(-1)));
            d.ventesMoisAnneePrecedente.append(sommeJours(jours, avant, avant.addMonths(1).addDays(-1)));
            const auto it = objectifs.constFind(cleMois(m));
            // A month without an objective is given 0 rather than left out, which would shift the
            // later points.
            d.objectifsMois.append(it == objectifs.constEnd() ? 0 : lireDecimal(it->valeur(u"montant_objectif")));
            d.budgetsMois.append(budgets.value(cleMois(m), 0));
        }
    }
    // Needs the periods and objective filled in, and must run before the blanking below: on zeroed
    // amounts it would report no sales and no objective.
    d.signaux = signauxSante(d);
    // Revenue shows in the revenue tiles, the sales banner and the objective's card; the objective's
    // figures also in its own tile. Neither leaves the service for another user.
    if (!aLeDroit(u, QStringLiteral("dashboard.stats|dashboard.commerciale|dashboard.objectifs"))) {
        for (ChiffresPeriode& p : d.periodes)
            p.montant = p.montantPrecedent = p.evolution = 0;
        d.caSessionsOuvertes = 0;
        d.evolutionAnneePrecedente = 0;
    }
    if (!aLeDroit(u, QStringLiteral("objectifs.view|dashboard.stats|dashboard.commerciale|dashboard.objectifs")))
        d.objectifMensuel = d.tauxObjectif = d.budgetMensuel = d.tauxBudget = 0;
    return d;
}

// Derives the health signals from loaded figures alone, without any query.
SignauxSante signauxSante(const DonneesTableauBord& d)
{
    SignauxSante s;
    // The limit here is a fixed 80 percent; the objective's own threshold is used for the alert in
    // chargerDonnees.
    s.objectifEnRetard = d.objectifMensuel > 0 && d.tauxObjectif < 80;
    s.sansObjectif = d.objectifMensuel <= 0;
    s.baisseDuJour = !d.periodes.isEmpty() && d.periodes.at(0).montant < d.periodes.at(0).montantPrecedent;
    // True only when every period and its comparison are zero, and also for an empty list.
    s.sansVentes = std::all_of(d.periodes.cbegin(), d.periodes.cend(),
                               [](const ChiffresPeriode& p) { return p.montant == 0 && p.montantPrecedent == 0; });
    return s;
}

// Has its own right, separate from the one for the dashboard. It returns the critical products,
// their full number and the lots expired or expiring within 30 days.
AlertesStock ServiceTableauBord::chargerAlertesStock(std::optional<QDate> aujourdhui)
{
    exigerDroit(QStringLiteral("dashboard.produits_reappro"));
    const QDate j = aujourdhui.value_or(dateServeur());
    AlertesStock a;
    // The inner query computes the available stock once under a name, so the outer one can
    // multiply it and sort by it. Both markers are filled in a single arg call, so a percent sign
    // inside the inserted SQL is not taken for a marker.
    a.produitsCritiques = base_.requete(
        QStringLiteral("SELECT libelle, quantitestock, quantitealerte, quantitestock * cmup AS valeur FROM (SELECT p.id, p.libelle, %1 "
                       "AS quantitestock, COALESCE(p.quantitealerte, 0) AS quantitealerte, COALESCE(p.cmup, 0) AS cmup FROM produits "
                       "p WHERE %2) x ORDER BY quantitestock, libelle, id LIMIT 100")
            .arg(stockCritiqueDisponible(QStringLiteral("p")), conditionCritique));
    // Counted apart because the list above stops at 100 products.
    a.nombreCritiques =
        lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM produits p WHERE ") + conditionCritique).first().valeur(u"n"));
    // One row per lot, soonest expiry first, where the dashboard counter counts products. The days
    // are negative once expired: -3 means three days ago. The LEFT JOIN keeps lots without a
    // delivery note.
    a.lotsPeremption = base_.requete(
        QStringLiteral("SELECT p.libelle AS produit, b.codeBL, a.quantiteReste, a.datePeremption, DATEDIFF(a.datePeremption, :j) AS jours "
                       "FROM achats a JOIN produits p ON p.id = a.produit_id LEFT JOIN bonlivraisons b ON b.id = a.bonlivraison_id "
                       "WHERE a.statut = 'valide' AND a.datePeremption IS NOT NULL AND a.datePeremption <= :l "
                       "AND a.quantiteReste IS NOT NULL AND a.quantiteReste > 0 ORDER BY a.datePeremption, a.id LIMIT 200"),
        {{"j", formaterDateIso(j)}, {"l", formaterDateIso(j.addDays(30))}});
    return a;
}
