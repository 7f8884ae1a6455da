/*
 * Builds short advice records from SQL readings of sales, stock, stock counts and till sessions.
 * genererRecommandations checks the user's right, runs the six generators at the same time, then
 * joins and sorts their lists by priority. The sales generators ask cumuls() whether to read the
 * kept product-day tables or the raw sales, and both readings apply the same thresholds. That
 * answer, and the product bound stored with it, is shared by the threads and set once.
 */
#include "dashboards/services/service_recommandations.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/service_devise_magasin.h"
#include "core/langue/traduction.h"
#include "accounting/services/cumuls_ventes.h"
#include "dashboards/services/formats_tableau_bord.h"

#include <algorithm>
#include <functional>
#include <future>
#include <vector>
#include <optional>

namespace {

// Stability matters: advice of equal priority stays in the order it arrived, which is the query
// order inside one generator and the launch order between generators.
void trierParPriorite(QList<Recommandation>& l)
{
    std::stable_sort(l.begin(), l.end(), [](const Recommandation& a, const Recommandation& b) { return a.priorite > b.priorite; });
}

QList<Recommandation> premiers(QList<Recommandation> l, qsizetype n)
{
    // Without this test, resize would lengthen a short list with blank advice.
    if (l.size() > n)
        l.resize(n);
    return l;
}

// Gives nothing for a null or for text that is not wholly an integer. Callers need that apart from
// 0, because a null number of days means the product was never sold.
std::optional<qint64> entierOuRien(const std::optional<QString>& t)
{
    if (!t)
        return std::nullopt;
    bool ok = false;
    const qint64 v = t->trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

// The generators call this from several threads. call_once makes the others wait for the first
// one, so the answer and the product bound are both set before any caller goes on. If a query
// throws, the once flag stays unset and the next call tries again.
bool ServiceRecommandations::cumuls()
{
    std::call_once(cumulsLus_, [this] {
        const TenueCumulsVentes t = tenueCumulsVentes(base_);
        cumuls_ = t != TenueCumulsVentes::aucune;
        // The bound is set only when the services keep the tables. Its presence is what makes
        // recommanderProduitsInactifs look for newer products that have no row.
        if (t == TenueCumulsVentes::services)
            produitMaxSansLigne_ = lireEntier(base_.requete(QStringLiteral("SELECT MAX(produit_max) AS m FROM ventes_totaux_etat")).first().valeur(u"m"));
    });
    return cumuls_;
}

// The right is checked before any thread starts, so a refusal reaches the caller instead of being
// swallowed with the generators' failures.
QList<Recommandation> ServiceRecommandations::genererRecommandations()
{
    exigerDroit(QStringLiteral("dashboard.recommandations"));
    // The order of this list is visible to the user, since it decides between pieces of advice of
    // equal priority.
    const QList<std::function<QList<Recommandation>()>> generateurs{
        [this] { return recommanderReapprovisionnement(); }, [this] { return recommanderProduitsWeekend(); },
        [this] { return recommanderEcartsVendeurs(); },      [this] { return recommanderInventaireAncien(); },
        [this] { return recommanderProduitsInactifs(); },    [this] { return recommanderTopProduitsSemaine(); }};
    // Each generator reads on its own pooled connection; their lists join in the fixed order.
    std::vector<std::future<QList<Recommandation>>> lectures;
    // Each reading starts at once on its own thread and uses this object. A future from std::async
    // waits in its destructor, so no thread outlives this call, even if an exception leaves it.
    for (const auto& g : generateurs)
        lectures.push_back(std::async(std::launch::async, g));
    QList<Recommandation> toutes;
    // Waiting in launch order makes the result independent of which query ends first.
    for (auto& l : lectures) {
        try {
            toutes += l.get();
        } catch (...) {
            // A failing generator only leaves its own advice out.
        }
    }
    trierParPriorite(toutes);
    return toutes;
}

// Finds products that sold at least 3 units in seven days and whose stock is no greater than that
// quantity. In the kept tables' reading, if it is now the 10th at 15:00, the bound is the 3rd at
// 15:00: the product-day lines give the 4th onwards and the sales give the 3rd from 15:00 to
// midnight, with no gap or overlap. UNION ALL is needed because a plain UNION would merge rows
// with the same product and quantity and lower the sum.
QList<Recommandation> ServiceRecommandations::recommanderReapprovisionnement()
{
    // With the triggers' tables: whole days from the product-day lines, the part
    // of the first day after the bound from the sales; otherwise all from the sales.
    const Lignes lignes = base_.requete(cumuls()
        ? QStringLiteral(
        "SELECT x.produit_id, x.qte, p.libelle, p.quantitestock FROM (SELECT SQL_BIG_RESULT u.produit_id, SUM(u.q) AS qte FROM ("
        "SELECT b.produit_id, b.quantite AS q FROM ventes_produits_jours_noeuds b WHERE b.jour > DATE(NOW() - INTERVAL 7 DAY) UNION ALL "
        "SELECT d.produit_id, d.quantiteVendue FROM ventes v STRAIGHT_JOIN ventedetails d ON d.vente_id = v.id "
        "WHERE v.statut = 'valide' AND v.deleted_at IS NULL AND v.dateValidation >= NOW() - INTERVAL 7 DAY "
        "AND v.dateValidation < DATE(NOW() - INTERVAL 7 DAY) + INTERVAL 1 DAY AND d.produit_id IS NOT NULL) u "
        "GROUP BY u.produit_id HAVING SUM(u.q) >= 3) x STRAIGHT_JOIN produits p ON p.id = x.produit_id "
        "WHERE p.statut = 'ac' AND p.type_produit IN ('Simple', 'Plat', 'Menu') ORDER BY p.libelle, x.produit_id")
        : QStringLiteral(
        "SELECT x.produit_id, x.qte, p.libelle, p.quantitestock FROM (SELECT d.produit_id, SUM(d.quantiteVendue) AS qte "
        "FROM ventes v STRAIGHT_JOIN ventedetails d ON d.vente_id = v.id WHERE v.statut = 'valide' AND v.deleted_at IS NULL "
        "AND v.dateValidation >= DATE_SUB(NOW(), INTERVAL 7 DAY) AND d.produit_id IS NOT NULL GROUP BY d.produit_id "
        "HAVING SUM(d.quantiteVendue) >= 3) x JOIN produits p ON p.id = x.produit_id "
        "WHERE p.statut = 'ac' AND p.type_produit IN ('Simple', 'Plat', 'Menu') ORDER BY p.libelle, x.produit_id"));
    // Two lists let exhausted products come first while each group keeps the label order of the
    // query.
    QList<Recommandation> danger, warning;
    for (const Ligne& l : lignes) {
        const double stock = lireDecimal(l.valeur(u"quantitestock"));
        const double vendu = lireDecimal(l.valeur(u"qte"));
        // With 8 sold, a stock of 10 is passed over, while 8 or 5 gives a warning: the stock would
        // not outlast another such week.
        if (stock > vendu)
            continue;
        Recommandation r{QStringLiteral("reapprovisionnement"), {}, selonLangue("Pensez à réapprovisionner « %1 »", "Restock “%1”").arg(l.texte(u"libelle")), {}, 0};
        // Zero and negative stock both count as exhausted.
        if (stock > 0) {
            r.niveau = QStringLiteral("warning");
            r.priorite = 80;
            r.message = selonLangue("Vendu %1 unité(s) cette semaine, il ne reste que %2 en stock.", "%1 unit(s) sold this week, only %2 left in stock.")
                            .arg(formaterQuantiteMessage(vendu), formaterQuantiteMessage(stock));
            warning.append(r);
        } else {
            r.niveau = QStringLiteral("danger");
            r.priorite = 100;
            r.message = selonLangue("Vendu %1 unité(s) cette semaine et le stock est désormais épuisé.", "%1 unit(s) sold this week and the stock is now exhausted.")
                            .arg(formaterQuantiteMessage(vendu));
            danger.append(r);
        }
    }
    // The cut comes after the joining, so warnings only fill the places left: 4 exhausted and 3
    // low products give 4 and 1.
    return premiers(danger + warning, 5);
}

// Finds products with at least half of their sales on Saturday and Sunday. WEEKDAY counts from 0
// on Monday, hence the test on 5, and 28 days hold each weekday four times, so no day weighs more
// than another. The HAVING compares twice the weekend quantity with the total: 5 at the weekend
// and 4 in the week pass (10 against 9), 4 and 6 do not (8 against 10). The bound's day is split
// between the two sources as for restocking.
QList<Recommandation> ServiceRecommandations::recommanderProduitsWeekend()
{
    // Read as the restocking advice is.
    const Lignes lignes = base_.requete(cumuls()
        ? QStringLiteral(
        "SELECT x.produit_id, p.libelle, x.we, x.sem FROM (SELECT SQL_BIG_RESULT u.produit_id, "
        "SUM(IF(WEEKDAY(u.jour) >= 5, u.q, 0)) AS we, SUM(IF(WEEKDAY(u.jour) < 5, u.q, 0)) AS sem FROM ("
        "SELECT b.jour, b.produit_id, b.quantite AS q FROM ventes_produits_jours_noeuds b WHERE b.jour > DATE(NOW() - INTERVAL 28 DAY) UNION ALL "
        "SELECT DATE(v.dateValidation), d.produit_id, d.quantiteVendue FROM ventes v STRAIGHT_JOIN ventedetails d ON d.vente_id = v.id "
        "WHERE v.statut = 'valide' AND v.deleted_at IS NULL AND v.dateValidation >= NOW() - INTERVAL 28 DAY "
        "AND v.dateValidation < DATE(NOW() - INTERVAL 28 DAY) + INTERVAL 1 DAY AND d.produit_id IS NOT NULL) u "
        "GROUP BY u.produit_id HAVING we + sem >= 6 AND we * 2 >= we + sem) x STRAIGHT_JOIN produits p ON p.id = x.produit_id "
        "WHERE p.statut = 'ac' ORDER BY p.libelle, x.produit_id LIMIT 5")
        : QStringLiteral(
        "SELECT x.produit_id, p.libelle, x.we, x.sem FROM (SELECT d.produit_id, "
        "SUM(CASE WHEN WEEKDAY(v.dateValidation) >= 5 THEN d.quantiteVendue ELSE 0 END) AS we, "
        "SUM(CASE WHEN WEEKDAY(v.dateValidation) < 5 THEN d.quantiteVendue ELSE 0 END) AS sem "
        "FROM ventes v STRAIGHT_JOIN ventedetails d ON d.vente_id = v.id WHERE v.statut = 'valide' AND v.deleted_at IS NULL "
        "AND v.dateValidation >= DATE_SUB(NOW(), INTERVAL 28 DAY) AND d.produit_id IS NOT NULL GROUP BY d.produit_id "
        "HAVING we + sem >= 6 AND we * 2 >= we + sem) x JOIN produits p ON p.id = x.produit_id "
        "WHERE p.statut = 'ac' ORDER BY p.libelle, x.produit_id LIMIT 5"));
    QList<Recommandation> r;
    for (const Ligne& l : lignes) {
        const double we = lireDecimal(l.valeur(u"we"));
        const double total = we + lireDecimal(l.valeur(u"sem"));
        // These are the limits of the HAVING again, on the values as read back. Testing the total
        // first also keeps the division away from zero. Change both places together.
        if (total < 6 || we / total < 0.5)
            continue;
        // The share is rounded to a whole percent: 5 out of 9 shows as 56.
        r.append({QStringLiteral("weekend"), QStringLiteral("info"), selonLangue("« %1 » se vend surtout le week-end", "“%1” sells mostly at the weekend").arg(l.texte(u"libelle")),
                  QString::number(qint64(arrondir(we / total * 100, 0)))
                      + selonLangue("% des ventes des 4 dernières semaines ont eu lieu le week-end. Pensez à renforcer le stock avant le week-end.",
                                    "% of the last 4 weeks' sales took place at the weekend. Stock up before the weekend."),
                  55});
        if (r.size() == 5)
            break;
    }
    return r;
}

// Sums the cash gaps of each seller over the sessions closed in the last 30 days. A seller needs
// at least two such sessions with a recorded gap, so one bad closing alone gives no advice. The
// inner join leaves out sessions whose seller has no user row.
QList<Recommandation> ServiceRecommandations::recommanderEcartsVendeurs()
{
    const Lignes lignes = base_.requete(QStringLiteral(
        "SELECT s.vendeur, SUM(s.ecart) AS total_ecart, COUNT(*) AS nb_sessions, SUM(CASE WHEN s.ecart < 0 THEN 1 ELSE 0 END) AS nb_negatifs, "
        "COALESCE(NULLIF(u.username, ''), u.name) AS nom FROM sessionventes s JOIN users u ON u.id = s.vendeur "
        "WHERE s.statut IN ('Fermer', 'Ferme') AND s.vendeur IS NOT NULL AND s.ecart IS NOT NULL "
        "AND s.dateHeureFermeture >= DATE_SUB(NOW(), INTERVAL 30 DAY) "
        "GROUP BY s.vendeur, u.username, u.name HAVING COUNT(*) >= 2 ORDER BY s.vendeur"));
    // Leaving here saves the currency query when there is nothing to report.
    if (lignes.isEmpty())
        return {};
    // The cash gaps are not converted: the store's own code.
    const QString devise = lireDeviseMagasin(base_);
    QList<Recommandation> r;
    for (const Ligne& l : lignes) {
        const double total = lireDecimal(l.valeur(u"total_ecart"));
        const qint64 sessions = lireEntier(l.valeur(u"nb_sessions"));
        const qint64 negatifs = lireEntier(l.valeur(u"nb_negatifs"));
        // A user with no name at all is shown by number, such as “User #12”.
        const QString nom = l.estNul(u"nom") ? selonLangue("Utilisateur #", "User #") + l.texte(u"vendeur") : l.texte(u"nom");
        // The warning is tested first and needs a large total or repeated shortages: -6000 over
        // two sessions gives it, and so do three short sessions even when the total is positive.
        // Praise needs more than 2000, no short session and at least three sessions. Anything
        // between, such as 1500 with none short, gives nothing. In the messages, each arg call
        // fills the lowest markers left, so the order of the calls must follow the numbering of
        // the text.
        if (total < -5000 || negatifs >= 3)
            r.append({QStringLiteral("ecart_negatif"), QStringLiteral("danger"), selonLangue("Écarts de caisse à surveiller : ", "Cash gaps to watch: ") + nom,
                      selonLangue("Cumul d'écart de %1 %2 sur %3 session(s) fermée(s) ces 30 derniers jours (%4 en manque).", "Total gap of %1 %2 over %3 closed session(s) in the last 30 days (%4 short).")
                          .arg(formaterEntierMessage(total), devise)
                          .arg(sessions)
                          .arg(negatifs),
                      90});
        else if (total > 2000 && negatifs == 0 && sessions >= 3)
            r.append({QStringLiteral("ecart_positif"), QStringLiteral("success"), nom + selonLangue(" travaille bien", " is doing well"),
                      selonLangue("Aucun écart négatif sur %1 sessions clôturées ces 30 derniers jours (cumul de %2 %3). Pensez à le/la valoriser.", "No negative gap over %1 sessions closed in the last 30 days (total %2 %3). Consider recognising it.")
                          .arg(sessions)
                          .arg(formaterEntierMessage(total), devise),
                      35});
    }
    // The rows come in seller order, so they must be sorted before the cut; otherwise praise could
    // take a place from a warning.
    trierParPriorite(r);
    return premiers(r, 5);
}

// Looks only at the latest validated stock count and gives at most one piece of advice.
QList<Recommandation> ServiceRecommandations::recommanderInventaireAncien()
{
    const Lignes l = base_.requete(QStringLiteral("SELECT DATEDIFF(NOW(), dateValidation) AS jours FROM inventaires WHERE statut = 'valide' "
                                                  "AND dateValidation IS NOT NULL ORDER BY dateValidation DESC LIMIT 1"));
    // Having no count at all ranks at 70, just above an old count at 65.
    if (l.isEmpty())
        return {{QStringLiteral("inventaire"), QStringLiteral("warning"), selonLangue("Aucun inventaire enregistré", "No stock count recorded"),
                 selonLangue("Aucun inventaire validé n'a été trouvé. Il est recommandé d'en réaliser un régulièrement pour fiabiliser le stock.", "No validated stock count was found. Count regularly to keep the stock reliable."), 70}};
    const qint64 jours = lireEntier(l.first().valeur(u"jours"));
    // DATEDIFF counts calendar days: 44 days gives nothing, 45 gives the advice.
    if (jours < 45)
        return {};
    return {{QStringLiteral("inventaire"), QStringLiteral("warning"), selonLangue("Un inventaire est à prévoir", "A stock count is due"),
             selonLangue("Le dernier inventaire validé date de %1 jours. Pensez à en planifier un nouveau.", "The last validated stock count is %1 days old. Plan a new one.").arg(jours), 65}};
}

// Lists up to five active, stocked products without a sale for 30 days or more, the longest unsold
// first, except that a product never sold ranks with those unsold for 150 to 159 days. It should
// give the same order as produitsInactifsDepuisVentes, so the priority rule must change in both.
QList<Recommandation> ServiceRecommandations::recommanderProduitsInactifs()
{
    if (!cumuls())
        return produitsInactifsDepuisVentes();
    // The priority grows by ten days without a sale (30 + days / 10, at most 50;
    // 45 for a product never sold): the products are read band by band from
    // the highest, each band in label order, from the last sale day the sales
    // triggers keep (the greatest of the product's rows, one row per node that
    // wrote it: a row counts when no other row of the product comes after it,
    // the node breaking ties). A product sold since CURDATE() - 29 days is in no band.
    const QDate j = QDate::fromString(base_.requete(QStringLiteral("SELECT CURDATE() AS j")).first().texte(u"j"), Qt::ISODate);
    // Shared by every part of the queries below, which is why each of them must name the products
    // table p.
    const QString candidats = QStringLiteral("p.statut = 'ac' AND p.quantitestock > 0 AND p.type_produit IN ('Simple', 'Plat', 'Menu')");
    // Keeps a single row per product. If node 1 last sold it on the 3rd and node 2 on the 10th,
    // the row of node 2 stays; if both say the 10th, the lower node stays. The null-safe <=> lets
    // two rows without a date tie as well, and a row without a date gives way to a dated one. The
    // text ends in AND, so a condition has to follow it.
    const QString derniere = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM produits_dernieres_ventes_noeuds y WHERE y.produit_id = x.produit_id "
                                            "AND (y.jour > x.jour OR y.jour <=> x.jour AND y.noeud < x.noeud OR x.jour IS NULL AND y.jour IS NOT NULL)) AND ");
    // The day is passed in rather than read again, so every band counts from the same date even if
    // midnight falls between two queries.
    const QString bande = QStringLiteral("SELECT p.id, p.libelle, p.quantitestock, DATEDIFF(:j, x.jour) AS jours FROM produits_dernieres_ventes_noeuds x "
                                         "STRAIGHT_JOIN produits p ON p.id = x.produit_id WHERE x.jour BETWEEN :a AND :b")
        + derniere + candidats;
    // A row without a date that survives the filter belongs to a product no node has sold.
    QString bandeEtJamais = bande + QStringLiteral(" UNION ALL SELECT p.id, p.libelle, p.quantitestock, NULL FROM produits_dernieres_ventes_noeuds x "
                                                   "STRAIGHT_JOIN produits p ON p.id = x.produit_id WHERE x.jour IS NULL")
        + derniere + candidats;
    // Adds products above the bound that have no row whatever. A product holding a row is excluded
    // here, since the parts above already cover it.
    if (produitMaxSansLigne_)
        bandeEtJamais += QStringLiteral(" UNION ALL SELECT p.id, p.libelle, p.quantitestock, NULL FROM produits p WHERE p.id > %1 AND NOT EXISTS "
                                        "(SELECT 1 FROM produits_dernieres_ventes_noeuds y WHERE y.produit_id = p.id) AND ")
                             .arg(*produitMaxSansLigne_)
            + candidats;
    QList<Recommandation> r;
    // Priorities run from 50 down to 33, which is 200 days or more down to 30 to 39 days. The loop
    // stops as soon as five products are found, so the lower bands are often not queried.
    for (int priorite = 50; priorite > 32 && r.size() < 5; --priorite) {
        const int jours = (priorite - 30) * 10;
        // A band covers ten days: priority 45 gives 150, hence sales dated from 159 to 150 days
        // ago. Priority 50 has no lower limit in practice, so it starts at the year 1000.
        const QDate plusAncien = priorite == 50 ? QDate(1000, 1, 1) : j.addDays(-(jours + 9)), plusRecent = j.addDays(-jours);
        // The ordering and limit apply to the whole union, so products never sold mix by label
        // with those of the 45 band. Five rows are enough, because no more can be shown.
        const Lignes lignes = base_.requete((priorite == 45 ? bandeEtJamais : bande) + QStringLiteral(" ORDER BY libelle, id LIMIT 5"),
                                            {{"j", j.toString(Qt::ISODate)}, {"a", plusAncien.toString(Qt::ISODate)}, {"b", plusRecent.toString(Qt::ISODate)}});
        for (const Ligne& l : lignes) {
            // A band can return more than there is room for: with three already held, two of its
            // five rows are taken.
            if (r.size() == 5)
                break;
            // This hides the band's own number of days: it is the product's exact count, or
            // nothing if it was never sold.
            const std::optional<qint64> jours = entierOuRien(l.valeur(u"jours"));
            const QString stock = formaterQuantiteMessage(lireDecimal(l.valeur(u"quantitestock")));
            r.append({QStringLiteral("produit_inactif"), QStringLiteral("info"), selonLangue("« %1 » ne se vend plus", "“%1” no longer sells").arg(l.texte(u"libelle")),
                      jours ? selonLangue("Aucune vente depuis %1 jours, alors qu'il reste %2 en stock.", "No sale for %1 days, with %2 still in stock.").arg(*jours).arg(stock)
                            : selonLangue("Aucune vente enregistrée pour ce produit, alors qu'il reste %1 en stock.", "No sale recorded for this product, with %1 still in stock.").arg(stock),
                      priorite});
        }
    }
    // No sort is needed, as the bands were read from the highest priority down.
    return r;
}

// Gives the same advice from the sales alone. The join to ventes is nested inside the LEFT JOIN,
// so a product with only invalid or deleted sales still comes out, with null days, as never sold.
// The ORDER BY computes the priority in SQL because the limit of five must keep the highest ones.
QList<Recommandation> ServiceRecommandations::produitsInactifsDepuisVentes()
{
    const Lignes lignes = base_.requete(QStringLiteral(
        // The products sold since CURDATE() - 29 days (less than 30 days ago) come from one range of recent sales;
        // the last sale is read only for the others, aggregated before sorting, and only the five shown leave the server.
        "SELECT x.libelle, x.quantitestock, x.jours FROM (SELECT p.id, p.libelle, p.quantitestock, "
        "DATEDIFF(NOW(), MAX(v.dateValidation)) AS jours FROM produits p "
        "LEFT JOIN (SELECT DISTINCT d.produit_id FROM ventes v STRAIGHT_JOIN ventedetails d ON d.vente_id = v.id "
        "WHERE v.statut = 'valide' AND v.deleted_at IS NULL AND v.dateValidation >= CURDATE() - INTERVAL 29 DAY "
        "AND d.produit_id IS NOT NULL) r ON r.produit_id = p.id "
        "LEFT JOIN (ventedetails d JOIN ventes v ON v.id = d.vente_id AND v.statut = 'valide' AND v.deleted_at IS NULL) "
        "ON d.produit_id = p.id "
        "WHERE p.statut = 'ac' AND p.quantitestock > 0 AND p.type_produit IN ('Simple', 'Plat', 'Menu') AND r.produit_id IS NULL "
        "GROUP BY p.id, p.libelle, p.quantitestock) x "
        "ORDER BY CASE WHEN x.jours IS NULL THEN 45 ELSE LEAST(50, 30 + FLOOR(x.jours / 10)) END DESC, x.libelle, x.id LIMIT 5"));
    QList<Recommandation> r;
    for (const Ligne& l : lignes) {
        const std::optional<qint64> jours = entierOuRien(l.valeur(u"jours"));
        const QString stock = formaterQuantiteMessage(lireDecimal(l.valeur(u"quantitestock")));
        // The same rule as in the ORDER BY: 137 days gives 30 + 13 = 43, 250 days is held at 50,
        // and a product never sold gets 45.
        r.append({QStringLiteral("produit_inactif"), QStringLiteral("info"), selonLangue("« %1 » ne se vend plus", "“%1” no longer sells").arg(l.texte(u"libelle")),
                  jours ? selonLangue("Aucune vente depuis %1 jours, alors qu'il reste %2 en stock.", "No sale for %1 days, with %2 still in stock.").arg(*jours).arg(stock)
                        : selonLangue("Aucune vente enregistrée pour ce produit, alors qu'il reste %1 en stock.", "No sale recorded for this product, with %1 still in stock.").arg(stock),
                  jours ? int(std::min<qint64>(50, 30 + *jours / 10)) : 45});
    }
    trierParPriorite(r);
    return premiers(r, 5);
}

// Names the three best sellers of the calendar week, Monday to Sunday, not of the last seven days.
// On a Thursday WEEKDAY is 3, so the range begins three days back and ends before the next Monday.
// From the kept tables, the HAVING drops products whose rows add up to no sale line; in the raw
// sales these would form no group. Products are not filtered on their statut here.
QList<Recommandation> ServiceRecommandations::recommanderTopProduitsSemaine()
{
    const Lignes lignes = base_.requete(cumuls()
        ? QStringLiteral(
        "SELECT p.libelle, x.q FROM (SELECT SQL_BIG_RESULT b.produit_id, SUM(b.quantite) AS q FROM ventes_produits_jours_noeuds b "
        "WHERE b.jour >= CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY AND b.jour < CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 7 DAY "
        "GROUP BY b.produit_id HAVING SUM(b.lignes) > 0) x STRAIGHT_JOIN produits p ON p.id = x.produit_id ORDER BY x.q DESC, p.libelle, x.produit_id LIMIT 3")
        : QStringLiteral(
        "SELECT p.libelle, x.q FROM (SELECT d.produit_id, SUM(d.quantiteVendue) AS q FROM ventes v "
        "STRAIGHT_JOIN ventedetails d ON d.vente_id = v.id WHERE v.statut = 'valide' AND v.deleted_at IS NULL AND d.produit_id IS NOT NULL "
        "AND v.dateValidation >= DATE_SUB(CURDATE(), INTERVAL WEEKDAY(CURDATE()) DAY) "
        "AND v.dateValidation < DATE_ADD(DATE_SUB(CURDATE(), INTERVAL WEEKDAY(CURDATE()) DAY), INTERVAL 7 DAY) "
        "GROUP BY d.produit_id) x JOIN produits p ON p.id = x.produit_id ORDER BY x.q DESC, p.libelle, x.produit_id LIMIT 3"));
    if (lignes.isEmpty())
        return {};
    QStringList noms;
    for (const Ligne& l : lignes)
        noms.append(l.texte(u"libelle"));
    // One piece of advice carries all the names, best seller first, and its priority of 20 is the
    // lowest in this service.
    return {{QStringLiteral("top_produit"), QStringLiteral("success"), selonLangue("Top produit(s) cette semaine", "Top product(s) this week"), noms.join(QStringLiteral(", ")), 20}};
}
