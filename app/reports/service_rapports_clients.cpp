// Customer and deposit reports: customers, credit sales, loyal customers, sellers' deposits.

#include "reports/service_rapports.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QHash>
#include <algorithm>
#include "reports/outils_rapports.h"

using namespace rapports;

// Reports on customers, their credit sales and purchases, and the money sellers hand in. The rows
// shown and the summary figures often come from different statements: a search or a payment filter
// narrows only the table, while the summary keeps describing the whole set. Reports on deposits
// take a period and bind the same bounds in each of their statements. Grouped reports without a
// row limit take their total from their own rows.
ResultatRapport ServiceRapports::produireListeClients(const QString& recherche, const QDate& aujourdhui)
{
    // Trimmed first, so that a search made only of spaces lists every customer instead of looking
    // for spaces.
    const QString mot = recherche.trimmed();
    QString cond = QStringLiteral("1 = 1");
    QVariantMap p;
    if (!mot.isEmpty()) {
        // The parentheses keep the three alternatives together should another condition be joined
        // with AND. One value, :q, serves all three columns.
        cond = QStringLiteral("(c.nom LIKE :q OR c.codeClient LIKE :q OR c.telephone LIKE :q)");
        p.insert("q", motifContient(mot));
    }
    // The customer table holds no e-mail nor type yet: those cells stay empty.
    const Lignes lignes = requete(QStringLiteral("SELECT c.nom, c.codeClient, c.telephone, c.statut FROM clients c WHERE ") + cond
                                      + QStringLiteral(" ORDER BY c.nom LIMIT 2000"),
                                  p);
    // The month is that of the date received, not of the clock, so a fixed date gives a repeatable
    // result.
    const QDate premier(aujourdhui.year(), aujourdhui.month(), 1);
    // The last day is the first plus the length of the month less one: in February 2024, 1 + 28
    // gives the 29th. The search word plays no part in this count or the two below.
    const double nouveaux = lireTotal(QStringLiteral("SELECT COUNT(*) AS t FROM clients WHERE created_at BETWEEN :d AND :f"),
                                      bornes(premier, premier.addDays(premier.daysInMonth() - 1)));
    const double tous = lireTotal(QStringLiteral("SELECT COUNT(*) AS t FROM clients"));
    // Two spellings of the active status are accepted; leaving one out would lower the rate. With
    // 150 active customers out of 200, the summary shows 75 %.
    const double actifs = lireTotal(QStringLiteral("SELECT COUNT(*) AS t FROM clients WHERE statut IN ('ac', 'actif')"));
    TableauRapport t{{}, {"Client", "Code", "Téléphone", "E-mail", "Type", "Statut"}, {}, {}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"nom"), l.texte(u"codeClient"), l.texte(u"telephone"), QString(), QString(), l.texte(u"statut")});
    return {QStringLiteral("Liste des clients"),
            {{"Clients", QString::number(qint64(tous))},
             {"Nouveaux ce mois", QString::number(qint64(nouveaux))},
             {"Taux de fidélisation", formaterPourcentage(taux(actifs, tous))}},
            {t},
            std::nullopt};
}

// Lists credit sales with what was paid and what is left. A status other than the three tested, or
// an empty one, applies no filter.
ResultatRapport ServiceRapports::produireVentesCredit(const QString& statutPaiement)
{
    QString filtre;
    // The filter uses HAVING because paye is an alias computed in the SELECT, which a WHERE cannot
    // refer to. For a sale of 10 000, payments of 10 000 or more fall under "solde", 4 000 under
    // "partiel" and 0 under "impaye".
    if (statutPaiement == u"solde")
        filtre = QStringLiteral(" HAVING paye >= v.totalVente");
    else if (statutPaiement == u"partiel")
        filtre = QStringLiteral(" HAVING paye > 0 AND paye < v.totalVente");
    else if (statutPaiement == u"impaye")
        filtre = QStringLiteral(" HAVING paye = 0");
    // The mode is matched under each of these spellings. The fragment is reused by the list and
    // both totals, so they all work on one set of credit sales.
    const QString credit = conditionVenteValide + QStringLiteral(" AND v.modePaiement IN ('Credit', 'Crédit', 'credit')");
    // Only payments marked 'valide' and not deleted count. COALESCE matters for the filter too: a
    // sale without payments would otherwise give NULL, and NULL = 0 is not true, so "impaye" would
    // miss it.
    const QString paye = QStringLiteral("(SELECT COALESCE(SUM(pc.montant), 0) FROM paiements_clients pc WHERE pc.vente_id = v.id "
                                        "AND pc.statut = 'valide' AND pc.deleted_at IS NULL)");
    const Lignes lignes = requete(QStringLiteral("SELECT v.numvente, v.dateValidation, v.totalVente, c.nom, ") + paye
                                  + QStringLiteral(" AS paye FROM ventes v LEFT JOIN clients c ON c.id = v.client_id WHERE ") + credit + filtre
                                  + QStringLiteral(" ORDER BY v.dateValidation DESC LIMIT 2000"));
    // Leaves the payment filter out on purpose of scope: the summary covers all valid credit
    // sales, even when the table shows only the unpaid ones.
    const double credits = lireTotal(QStringLiteral("SELECT COALESCE(SUM(v.totalVente), 0) AS t FROM ventes v WHERE ") + credit);
    // Repeats the payment conditions of the paye subquery; if one changes, the other must follow,
    // or the sum paid no longer matches the rows.
    const double regle = lireTotal(QStringLiteral("SELECT COALESCE(SUM(pc.montant), 0) AS t FROM paiements_clients pc WHERE pc.statut = 'valide' "
                                                  "AND pc.deleted_at IS NULL AND pc.vente_id IN (SELECT v.id FROM ventes v WHERE ")
                                   + credit + u')');
    TableauRapport t{{}, {"N° vente", "Date", "Client", "Total", "Réglé", "Reste"}, {}, {3, 4, 5}};
    for (const Ligne& l : lignes) {
        // What is left is computed per row: 10 000 less 4 000 paid leaves 6 000. It goes below
        // zero when payments exceed the sale, which "solde" also accepts.
        const double total = lireDecimal(l.texte(u"totalVente")), p = lireDecimal(l.texte(u"paye"));
        t.lignes.append({l.texte(u"numvente"), l.texte(u"dateValidation"), l.estNul(u"nom") ? QStringLiteral("Client anonyme") : l.texte(u"nom"),
                         formaterMontant(total), formaterMontant(p), formaterMontant(total - p)});
    }
    return {QStringLiteral("Ventes à crédit"),
            {{"Total des crédits", formaterMontant(credits)}, {"Total réglé", formaterMontant(regle)}, {"Reste dû", formaterMontant(credits - regle)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireClientsFideles()
{
    // Ranks by amount spent over all dates, not by number of purchases: 2 purchases worth 90 000
    // come before 10 worth 50 000. The inner join leaves out sales with no customer, and grouping
    // by client_id keeps two customers of the same name apart.
    const Lignes lignes = requete(QStringLiteral("SELECT c.nom, COUNT(*) AS n, SUM(v.totalVente) AS t FROM ventes v JOIN clients c ON c.id = v.client_id WHERE ")
                                  + conditionVenteValide + QStringLiteral(" GROUP BY v.client_id, c.nom ORDER BY t DESC LIMIT 20"));
    TableauRapport t{{}, {"Client", "Achats", "Total"}, {}, {1, 2}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"nom"), entier(l, u"n"), montant(l, u"t")});
    return {QStringLiteral("Clients les plus fidèles"), {}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireListeVersements(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    // The users table is joined twice, as u for the seller and as c for the person who entered the
    // deposit. Outer joins keep the row when either is missing.
    const Lignes lignes = requete(QStringLiteral("SELECT v.numero, v.dateVersement, v.montant, u.name AS vendeur, c.name AS createur FROM versements v "
                                                 "LEFT JOIN users u ON u.id = v.vendeur LEFT JOIN users c ON c.id = v.createur "
                                                 "WHERE v.dateVersement BETWEEN :d AND :f ORDER BY v.dateVersement DESC, v.id DESC LIMIT 2000"),
                                  p);
    const NombreEtTotal versements = lireNombreEtTotal(
        QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(montant), 0) AS t FROM versements WHERE dateVersement BETWEEN :d AND :f"), p);
    // The best seller is the one with the highest sum over the period, not the largest single
    // deposit. Deposits without a known seller cannot win, though they count in the total above.
    const Lignes meilleur = requete(QStringLiteral("SELECT u.name, SUM(v.montant) AS t FROM versements v JOIN users u ON u.id = v.vendeur "
                                                   "WHERE v.dateVersement BETWEEN :d AND :f GROUP BY v.vendeur, u.name ORDER BY t DESC LIMIT 1"),
                                    p);
    TableauRapport t{{}, {"N°", "Date", "Vendeur", "Saisi par", "Montant"}, {}, {4}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numero"), l.texte(u"dateVersement"), l.texte(u"vendeur"), l.texte(u"createur"), montant(l, u"montant")});
    // The list is empty when no deposit of the period has a known seller; the test must come
    // before first(), which needs at least one element.
    const QString texteMeilleur = meilleur.isEmpty() ? QStringLiteral("—")
                                                     : meilleur.first().texte(u"name") + QStringLiteral(" (") + montant(meilleur.first(), u"t") + u')';
    return {QStringLiteral("Versements : ") + periodeTitre(du, au),
            {{"Total", formaterMontant(versements.total)}, {"Versements", QString::number(versements.nombre)}, {"Meilleur vendeur", texteMeilleur}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireVersementsVendeurs(const QDate& du, const QDate& au)
{
    // Each name part goes through COALESCE because CONCAT returns NULL as soon as one argument is
    // NULL, which would blank the whole name.
    const Lignes lignes = requete(QStringLiteral(
                                      "SELECT CONCAT(COALESCE(u.prenom, ''), ' ', COALESCE(u.name, '')) AS vendeur, u.email, u.telephone, "
                                      "COUNT(*) AS n, SUM(v.montant) AS t FROM versements v JOIN users u ON u.id = v.vendeur "
                                      "WHERE v.dateVersement BETWEEN :d AND :f GROUP BY v.vendeur, u.prenom, u.name, u.email, u.telephone ORDER BY t DESC"),
                                  bornes(du, au));
    double total = 0.0;
    TableauRapport t{{}, {"Vendeur", "E-mail", "Téléphone", "Versements", "Total"}, {}, {3, 4}};
    for (const Ligne& l : lignes) {
        // Sums the rows shown, so deposits whose seller matches no user are not included, unlike
        // in produireListeVersements.
        total += lireDecimal(l.texte(u"t"));
        // The SQL puts a space between first name and name even when one is missing; trimming
        // removes what is left at the edge.
        t.lignes.append({l.texte(u"vendeur").trimmed(), l.texte(u"email"), l.texte(u"telephone"), entier(l, u"n"), montant(l, u"t")});
    }
    return {QStringLiteral("Versements par vendeur : ") + periodeTitre(du, au), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireVersementsParJour(const QDate& du, const QDate& au)
{
    // Same shape as the daily expense report: the aliases j, t and n are what rapportParJour is
    // given. Grouping on DATE() brings the deposits of one day together whatever their time.
    return rapportParJour(requete(QStringLiteral("SELECT DATE(dateVersement) AS j, SUM(montant) AS t, COUNT(*) AS n FROM versements "
                                                 "WHERE dateVersement BETWEEN :d AND :f GROUP BY DATE(dateVersement) ORDER BY j DESC"),
                                  bornes(du, au)),
                          QStringLiteral("Versements"), QStringLiteral("Versements par jour : ") + periodeTitre(du, au));
}
