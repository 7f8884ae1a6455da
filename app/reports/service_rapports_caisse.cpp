// Till reports: sellers' performance, till sessions, days, payments and cancellations.

#include "reports/service_rapports.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "accounting/services/cumuls_ventes.h"
#include "kit/libelles_paiement.h"

#include <QHash>
#include <algorithm>
#include "reports/outils_rapports.h"

using namespace rapports;

// Reports on what goes through the tills: sales by seller and by payment mode, sessions, days,
// payments and cancellations. This method is the common source of three of the reports: it reads
// the kept totals when cumulsVentesTenus says they are there, and the sales themselves otherwise,
// with the same columns and the same order, so callers need not know which. An invalid or reversed
// period gives no rows, which callers show as an empty table with a zero total. The other builders
// query their tables directly or use the shared sales helpers.
Lignes ServiceRapports::totauxVendeursOuModes(bool parVendeur, const QDate& du, const QDate& au)
{
    if (!du.isValid() || !au.isValid() || du > au)
        return {};
    // Ties in the seller's or the mode's order, so that both reads give one order.
    if (cumulsVentesTenus(base_))
        return parVendeur
            ? requete(QStringLiteral("SELECT u.name, x.n, x.t FROM (SELECT vendeur, SUM(nombre) AS n, SUM(montant) AS t "
                                     "FROM ventes_totaux_vendeurs_noeuds WHERE jour BETWEEN :d AND :f GROUP BY vendeur "
                                     "HAVING SUM(nombre) <> 0) x JOIN users u ON u.id = x.vendeur ORDER BY x.t DESC, u.id"),
                      joursIso(du, au))
            : requete(QStringLiteral("SELECT IF(sans_mode, NULL, MIN(mode)) AS modePaiement, SUM(nombre) AS n, SUM(montant) AS t "
                                     "FROM ventes_totaux_vendeurs_noeuds WHERE jour BETWEEN :d AND :f GROUP BY mode, sans_mode "
                                     "HAVING SUM(nombre) <> 0 ORDER BY t DESC, modePaiement"),
                      joursIso(du, au));
    // Reads the sales directly. The columns must match those of the kept totals: a NULL mode forms
    // one group here, as sans_mode does there. The HAVING used there drops groups whose counts
    // cancel out, which a GROUP BY over real sales never produces. By seller, both reads use an
    // inner join, so sales without a known user are left out.
    return parVendeur ? requete(QStringLiteral("SELECT u.name, COUNT(*) AS n, SUM(v.totalVente) AS t FROM ventes v JOIN users u ON u.id = v.user_id WHERE ")
                                    + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                    + QStringLiteral(" GROUP BY u.id, u.name ORDER BY t DESC, u.id"),
                                bornes(du, au))
                      : requete(QStringLiteral("SELECT v.modePaiement, COUNT(*) AS n, SUM(v.totalVente) AS t FROM ventes v WHERE ")
                                    + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                    + QStringLiteral(" GROUP BY v.modePaiement ORDER BY t DESC, v.modePaiement"),
                                bornes(du, au));
}

// Gives each seller's turnover and average basket. The rows arrive with the largest turnover
// first, and that order is kept.
ResultatRapport ServiceRapports::produirePerformanceVendeurs(const QDate& du, const QDate& au)
{
    const Lignes lignes = totauxVendeursOuModes(true, du, au);
    // Summed from the rows, so it covers only sales attached to a known user and can be lower than
    // the turnover of the period.
    double total = 0.0;
    TableauRapport t{{}, {"Vendeur", "Ventes", "CA", "Panier moyen"}, {}, {1, 2, 3}};
    for (const Ligne& l : lignes) {
        const double s = lireDecimal(l.texte(u"t"));
        const qint64 n = lireEntier(l.texte(u"n"));
        total += s;
        // The average is turnover over number of sales: 150 000 over 3 sales gives 50 000. The
        // test on n prevents a division by zero.
        t.lignes.append({l.texte(u"name"), QString::number(n), formaterMontant(s), formaterMontant(n >= 1 ? s / n : 0.0)});
    }
    return {QStringLiteral("Performance des vendeurs : ") + periodeTitre(du, au), {{"CA total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireSessionsCaisse()
{
    // The seller's value is cast to a number to be compared with users.id. Sessions with no seller
    // are excluded, but one whose seller matches no user is still listed, with no name.
    const Lignes lignes = requete(QStringLiteral(
        "SELECT s.numero, s.statut, s.type_caisse, s.created_at, s.dateHeureFermeture, s.chiffreAffaire, s.montantDeclare, s.ecart, u.name "
        "FROM sessionventes s LEFT JOIN users u ON u.id = CAST(s.vendeur AS UNSIGNED) WHERE s.vendeur IS NOT NULL "
        "ORDER BY s.created_at DESC, s.id DESC LIMIT 2000"));
    TableauRapport t{{}, {"Session", "Vendeur", "Caisse", "Statut", "Ouverture", "Fermeture", "CA", "Déclaré", "Écart"}, {}, {6, 7, 8}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numero"), l.texte(u"name"), l.texte(u"type_caisse"), l.texte(u"statut"), l.texte(u"created_at"),
                         l.texte(u"dateHeureFermeture"), montant(l, u"chiffreAffaire"), montant(l, u"montantDeclare"), montant(l, u"ecart")});
    // This count is the size of the list, so it stops at 2000; it is not the number of sessions in
    // the table.
    return {QStringLiteral("Sessions de caisse"), {{"Sessions affichées", QString::number(lignes.size())}}, {t}, std::nullopt};
}

// Lists the till days of a period with their sessions, valid sales and turnover.
ResultatRapport ServiceRapports::produireJournees(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    // Sessions and sales are counted in separate subqueries because joining both would multiply
    // them: a day with 2 sessions and 5 sales would give 10 rows, doubling its turnover. The
    // validity condition refers to the alias v, which each subquery must keep for ventes.
    const Lignes lignes = requete(
        QStringLiteral("SELECT j.numero, j.dateJournee, j.statut, j.heureOuverture, j.heureFermeture, "
                       "(SELECT COUNT(*) FROM sessionventes s WHERE s.journee_id = j.id) AS sessions, "
                       "(SELECT COUNT(*) FROM ventes v WHERE v.journee_id = j.id AND ")
            + conditionVenteValide + QStringLiteral(") AS ventes, (SELECT COALESCE(SUM(v.totalVente), 0) FROM ventes v WHERE v.journee_id = j.id AND ")
            + conditionVenteValide
            + QStringLiteral(") AS ca FROM journees j WHERE j.dateJournee BETWEEN :d AND :f ORDER BY j.dateJournee DESC, j.id DESC LIMIT 2000"),
        p);
    // Every day of the period, not only the 2000 listed.
    const NombreEtTotal journees = lireNombreEtTotal(
        QStringLiteral("SELECT COUNT(DISTINCT j.id) AS n, COALESCE(SUM(v.totalVente), 0) AS t FROM journees j LEFT JOIN ventes v "
                       "ON v.journee_id = j.id AND ")
            + conditionVenteValide + QStringLiteral(" WHERE j.dateJournee BETWEEN :d AND :f"),
        p);
    TableauRapport t{{}, {"Journée", "Date", "Statut", "Ouverture", "Fermeture", "Sessions", "Ventes", "CA"}, {}, {5, 6, 7}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numero"), partieDate(l.texte(u"dateJournee")), l.texte(u"statut"), l.texte(u"heureOuverture"),
                         l.texte(u"heureFermeture"), entier(l, u"sessions"), entier(l, u"ventes"), montant(l, u"ca")});
    // The join behind these figures repeats a day once per sale, hence its COUNT(DISTINCT). Its
    // validity condition stands in the ON clause, so a day without valid sales still counts: one
    // day with 3 sales and one with none make 2 days. In the WHERE it would remove the second.
    return {QStringLiteral("Journées : ") + periodeTitre(du, au),
            {{"Journées", QString::number(journees.nombre)}, {"CA", formaterMontant(journees.total)}},
            {t},
            std::nullopt};
}

// Shows how the sales of a period divide between payment modes.
ResultatRapport ServiceRapports::produireRepartitionPaiements(const QDate& du, const QDate& au)
{
    const Lignes lignes = totauxVendeursOuModes(false, du, au);
    // The total needs a pass of its own, since each row's share is worked out against the full
    // sum.
    double total = 0.0;
    for (const Ligne& l : lignes)
        total += lireDecimal(l.texte(u"t"));
    TableauRapport t{{}, {"Mode de paiement", "Ventes", "Montant", "Part"}, {}, {1, 2, 3}};
    // Sales with no recorded mode form one group, shown as a dash and counted in the total like
    // the rest. A mode with 30 000 out of 120 000 gets a share of 25 %.
    for (const Ligne& l : lignes)
        t.lignes.append({l.estNul(u"modePaiement") ? QStringLiteral("—") : libelleModePaiement(l.texte(u"modePaiement")), entier(l, u"n"), montant(l, u"t"),
                         formaterPourcentage(taux(lireDecimal(l.texte(u"t")), total))});
    return {QStringLiteral("Répartition des paiements : ") + periodeTitre(du, au), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireHistoriquePaiements(const QDate& du, const QDate& au)
{
    // The parameters give the :d and :f that periodeVentes expects. Summary and table receive the
    // same condition and values, so they must be changed together.
    const QVariantMap p = bornes(du, au);
    const TotauxVentes t = calculerTotauxVentes(periodeVentes, p);
    return {QStringLiteral("Historique des paiements : ") + periodeTitre(du, au),
            {{"Total", formaterMontant(t.chiffreAffaires)}, {"Ventes", QString::number(t.nombre)}},
            {construireTableauVentes(periodeVentes, p, QStringLiteral("Paiements"))},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireModesReglement(int annee)
{
    // The bounds must be tested here because totauxVendeursOuModes rejects only invalid or
    // reversed dates, and QDate accepts years such as 999 or 10000 that a MySQL DATETIME does not
    // support. Such a year gives an empty table and a zero total.
    const Lignes lignes = annee < 1000 || annee > 9999 ? Lignes() // as in conditionAnnee
                                                       : totauxVendeursOuModes(false, QDate(annee, 1, 1), QDate(annee, 12, 31));
    double total = 0.0;
    TableauRapport t{{}, {"Mode de paiement", "Ventes", "Montant"}, {}, {1, 2}};
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"t"));
        // As in produireRepartitionPaiements, a NULL mode is shown as a dash instead of being
        // passed to libelleModePaiement.
        t.lignes.append({l.estNul(u"modePaiement") ? QStringLiteral("—") : libelleModePaiement(l.texte(u"modePaiement")), entier(l, u"n"), montant(l, u"t")});
    }
    return {QStringLiteral("Modes de règlement ") + QString::number(annee), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireAnnulations(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    // Shared by the list and the summary so that both select the same sales. It begins with WHERE,
    // so it must come after the joins, and both statements must name the table v.
    const QString annulees = QStringLiteral(" WHERE v.statut = 'vente annulée' AND v.deleted_at IS NULL AND ") + periodeVentes;
    const Lignes lignes = requete(QStringLiteral("SELECT v.numvente, v.dateValidation, v.totalVente, c.nom, ") + expressionNomUtilisateur
                                      + QStringLiteral(" AS vendeur FROM ventes v LEFT JOIN clients c ON c.id = v.client_id")
                                      + jointureUtilisateur("v.user_id") + annulees
                                      + QStringLiteral(" ORDER BY v.dateValidation DESC LIMIT 2000"),
                                  p);
    // No LIMIT here: with 2500 cancelled sales the summary says 2500 while the table shows 2000.
    const NombreEtTotal total =
        lireNombreEtTotal(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(v.totalVente), 0) AS t FROM ventes v") + annulees, p);
    TableauRapport t{{}, {"N° vente", "Date", "Vendeur", "Client", "Total"}, {}, {4}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numvente"), l.texte(u"dateValidation"), l.texte(u"vendeur"), l.texte(u"nom"), montant(l, u"totalVente")});
    return {QStringLiteral("Annulations : ") + periodeTitre(du, au),
            {{"Ventes annulées", QString::number(total.nombre)}, {"Montant annulé", formaterMontant(total.total)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireStatistiquesAnnulations(int annee)
{
    const auto [cond, p] = conditionAnnee(QStringLiteral("v.dateValidation"), annee);
    // Holds the months by number until the table is built, since the statement returns only months
    // that have cancellations, in no set order.
    QHash<int, std::pair<qint64, double>> parMois;
    qint64 n = 0;
    double total = 0.0;
    for (const Ligne& l : requete(QStringLiteral("SELECT MONTH(v.dateValidation) AS m, COUNT(*) AS n, COALESCE(SUM(v.totalVente), 0) AS t "
                                                 "FROM ventes v WHERE v.statut = 'vente annulée' AND v.deleted_at IS NULL AND ")
                                      + cond + QStringLiteral(" GROUP BY MONTH(v.dateValidation)"),
                                  p)) {
        parMois.insert(int(lireEntier(l.texte(u"m"))), {lireEntier(l.texte(u"n")), lireDecimal(l.texte(u"t"))});
        // The year's figures add up the same rows as the table, so the two always agree.
        n += lireEntier(l.texte(u"n"));
        total += lireDecimal(l.texte(u"t"));
    }
    TableauRapport t{"Par mois", {"Mois", "Annulations", "Montant"}, {}, {1, 2}};
    // Writes twelve rows whatever was read; a missing month takes the default of 0 cancellations
    // and a zero amount. Months run from 1 while the list of names starts at 0, hence m - 1:
    // March, 3, is at index 2.
    for (int m = 1; m <= 12; ++m) {
        const auto v = parMois.value(m, {0, 0.0});
        t.lignes.append({nomsMois().at(m - 1), QString::number(v.first), formaterMontant(v.second)});
    }
    return {QStringLiteral("Statistiques des annulations ") + QString::number(annee),
            {{"Annulations", QString::number(n)}, {"Montant annulé", formaterMontant(total)}},
            {t},
            std::nullopt};
}
