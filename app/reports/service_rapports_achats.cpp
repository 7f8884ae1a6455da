// Purchase and expense reports: by supplier, by product, orders, active suppliers, expenses.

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

// Reads supplier deliveries, purchase lines, orders, suppliers and expenses, and turns them into a
// title, summary figures and a table. The listing builders stop at 2000 rows, so their summary
// comes from a second aggregate statement; a change to one statement's condition must be made in
// the other too, or the figures stop matching the list. The report by category has no row limit
// and adds up its own rows, and the one by day hands its grouped rows to rapportParJour. The
// builders share no state between calls, so their order is free.
ResultatRapport ServiceRapports::produireAchatsFournisseur(const QDate& du, const QDate& au)
{
    // One set of bounds serves both statements below, which keeps the list and the summary on the
    // same period.
    const QVariantMap p = joursIso(du, au);
    // The LEFT JOIN keeps a note whose supplier is missing. Ordering by id after the date settles
    // ties, so the 2000 rows kept do not vary between two notes of one day.
    const Lignes lignes = requete(QStringLiteral(
                                      "SELECT b.numbl, b.codeBL, b.dateBL, b.statut, b.montantTTC, b.montant_paye, f.nom FROM bonlivraisons b "
                                      "LEFT JOIN fournisseurs f ON f.idFour = b.fournisseur_id WHERE b.dateBL BETWEEN :d AND :f "
                                      "ORDER BY b.dateBL DESC, b.id DESC LIMIT 2000"),
                                  p);
    // Every note of the period, not only the 2000 listed.
    const NombreEtTotal bons = lireNombreEtTotal(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(IF(statut = 'valide', montantTTC, 0)), 0) AS t "
                                                                "FROM bonlivraisons WHERE dateBL BETWEEN :d AND :f"),
                                                 p);
    // The last list gives the zero-based positions of the amount columns: 5 is "Montant TTC", 6 is
    // "Déjà payé". Adding a column before them means shifting these numbers.
    TableauRapport t{{}, {"BL", "N° fournisseur", "Fournisseur", "Date", "Statut", "Montant TTC", "Déjà payé"}, {}, {5, 6}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"codeBL"), l.texte(u"numbl"), l.texte(u"nom"), partieDate(l.texte(u"dateBL")), l.texte(u"statut"),
                         montant(l, u"montantTTC"), montant(l, u"montant_paye")});
    // The two figures have different scopes: the count takes notes of every status, the total only
    // those marked 'valide'. With notes of 100 and 50 validated and one of 80 in another status,
    // the summary reads 3 notes and 150.
    return {QStringLiteral("Achats par fournisseur : ") + periodeTitre(du, au),
            {{"Bons de livraison", QString::number(bons.nombre)}, {"Total validé (TTC)", formaterMontant(bons.total)}},
            {t},
            std::nullopt};
}

// Works at the level of the purchase line, chosen by its created_at and not by the date of its
// delivery note. A note whose lines were created on different days can therefore be split between
// two periods.
ResultatRapport ServiceRapports::produireDetailAchats(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    // The supplier is reached through the delivery note, so the order of the joins matters. A line
    // without a note is still listed, with no note number and no supplier.
    const Lignes lignes = requete(QStringLiteral(
                                      "SELECT a.created_at, a.quantiteLivree, a.puAchatHT, a.totalTTC, a.statut, pr.libelle, b.numbl, f.nom "
                                      "FROM achats a LEFT JOIN produits pr ON pr.id = a.produit_id LEFT JOIN bonlivraisons b ON b.id = a.bonlivraison_id "
                                      "LEFT JOIN fournisseurs f ON f.idFour = b.fournisseur_id WHERE a.created_at BETWEEN :d AND :f "
                                      "ORDER BY a.created_at DESC, a.id DESC LIMIT 2000"),
                                  p);
    // COALESCE turns the NULL that SUM gives over no rows into 0. Lines are added up whatever
    // their status.
    const NombreEtTotal achats =
        lireNombreEtTotal(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(totalTTC), 0) AS t FROM achats WHERE created_at BETWEEN :d AND :f"), p);
    TableauRapport t{{}, {"Date", "Produit", "BL", "Fournisseur", "Quantité", "PU HT", "Total TTC", "Statut"}, {}, {4, 5, 6}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"created_at"), l.texte(u"libelle"), l.texte(u"numbl"), l.texte(u"nom"), quantite(l, u"quantiteLivree"),
                         montant(l, u"puAchatHT"), montant(l, u"totalTTC"), l.texte(u"statut")});
    return {QStringLiteral("Détail des achats : ") + periodeTitre(du, au),
            {{"Lignes", QString::number(achats.nombre)}, {"Total TTC", formaterMontant(achats.total)}},
            {t},
            std::nullopt};
}

// An empty status lists the orders of every status; otherwise it must equal the stored value. No
// period applies.
ResultatRapport ServiceRapports::produireCommandesFournisseur(const QString& statut)
{
    // A condition that is always true keeps the WHERE valid when there is no filter, so both
    // statements can append cond without testing for it.
    QString cond = QStringLiteral("1 = 1");
    QVariantMap p;
    if (!statut.isEmpty()) {
        cond = QStringLiteral("c.statut = :s");
        // The status goes in as a bound value and never as SQL text. Without a filter p stays
        // empty, matching a condition that has no placeholder.
        p.insert("s", statut);
    }
    // The creator's name expression goes with the join built by jointureUtilisateur; keep the two
    // together when changing either.
    const Lignes lignes = requete(QStringLiteral("SELECT c.noCommande, c.dateCommande, c.statut, c.totaCommandeTTC, f.nom, ") + expressionNomUtilisateur
                                      + QStringLiteral(" AS createur FROM commandes c LEFT JOIN fournisseurs f ON f.idFour = c.fournisseur_id")
                                      + jointureUtilisateur("c.user_id") + QStringLiteral(" WHERE ") + cond
                                      + QStringLiteral(" ORDER BY c.dateCommande DESC, c.id DESC LIMIT 2000"),
                                  p);
    // This statement has no join, so cond may refer to the alias c only. A filter on the supplier
    // would need the join added here as well.
    const NombreEtTotal commandes =
        lireNombreEtTotal(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(c.totaCommandeTTC), 0) AS t FROM commandes c WHERE ") + cond, p);
    TableauRapport t{{}, {"N°", "Date", "Fournisseur", "Statut", "Total TTC", "Créée par"}, {}, {4}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"noCommande"), partieDate(l.texte(u"dateCommande")), l.texte(u"nom"), l.texte(u"statut"),
                         montant(l, u"totaCommandeTTC"), l.texte(u"createur")});
    return {QStringLiteral("Commandes fournisseur"),
            {{"Commandes", QString::number(commandes.nombre)}, {"Total TTC", formaterMontant(commandes.total)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireFournisseursActifs()
{
    // Only suppliers with status 'ac' are read, and the count below repeats that condition; change
    // both together.
    const Lignes lignes = requete(QStringLiteral(
        "SELECT nom, codeFour, contact, email, commune FROM fournisseurs WHERE statut = 'ac' ORDER BY nom LIMIT 2000"));
    // Counted apart from the list because the list is cut at 2000: with 2300 active suppliers the
    // summary says 2300. lireTotal returns a double, hence the conversion to an integer before
    // display.
    const double actifs = lireTotal(QStringLiteral("SELECT COUNT(*) AS t FROM fournisseurs WHERE statut = 'ac'"));
    TableauRapport t{{}, {"Fournisseur", "Code", "Contact", "E-mail", "Commune"}, {}, {}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"nom"), l.texte(u"codeFour"), l.texte(u"contact"), l.texte(u"email"), l.texte(u"commune")});
    return {QStringLiteral("Fournisseurs actifs"), {{"Fournisseurs", QString::number(qint64(actifs))}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireListeDepenses(const QDate& du, const QDate& au)
{
    const QVariantMap p = joursIso(du, au);
    // Both joins are outer ones, so an expense without a category or a known user keeps its row
    // and the list agrees with the count below.
    const Lignes lignes = requete(QStringLiteral("SELECT d.numero, d.dateDepense, d.montant, d.mode_paiement, t.libelle, ") + expressionNomUtilisateur
                                      + QStringLiteral(" AS saisie FROM depenses d LEFT JOIN type_depenses t ON t.id = d.type_depense_id")
                                      + jointureUtilisateur("d.user_id")
                                      + QStringLiteral(" WHERE d.dateDepense BETWEEN :d AND :f ORDER BY d.dateDepense DESC, d.id DESC LIMIT 2000"),
                                  p);
    // Same dates as the list but no row limit, so the total covers every expense of the period.
    const NombreEtTotal depenses =
        lireNombreEtTotal(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(montant), 0) AS t FROM depenses WHERE dateDepense BETWEEN :d AND :f"), p);
    TableauRapport t{{}, {"N°", "Date", "Catégorie", "Mode", "Montant", "Saisie par"}, {}, {4}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numero"), partieDate(l.texte(u"dateDepense")), l.texte(u"libelle"), l.texte(u"mode_paiement"),
                         montant(l, u"montant"), l.texte(u"saisie")});
    return {QStringLiteral("Dépenses : ") + periodeTitre(du, au),
            {{"Total", formaterMontant(depenses.total)}, {"Dépenses", QString::number(depenses.nombre)}},
            {t},
            std::nullopt};
}

// Groups a year's expenses under their category, the largest total first.
ResultatRapport ServiceRapports::produireDepensesCategorie(int annee)
{
    // The year is taken from created_at, while the other expense reports here go by dateDepense.
    // An expense dated 31 December with a created_at of 2 January counts in the new year here and
    // in the old one there.
    const auto [cond, p] = conditionAnnee(QStringLiteral("d.created_at"), annee);
    // The inner join leaves out categories with no expense that year as well as expenses with no
    // category. HAVING then drops categories whose total is not above 0.
    const Lignes lignes = requete(QStringLiteral("SELECT t.libelle, COUNT(d.id) AS n, SUM(d.montant) AS total FROM type_depenses t "
                                                 "JOIN depenses d ON d.type_depense_id = t.id WHERE ")
                                      + cond + QStringLiteral(" GROUP BY t.id, t.libelle HAVING total > 0 ORDER BY total DESC"),
                                  p);
    double total = 0.0;
    TableauRapport t{{}, {"Catégorie", "Dépenses", "Total"}, {}, {1, 2}};
    for (const Ligne& l : lignes) {
        // Adding up the rows is enough because the statement has no LIMIT. The total is thus that
        // of the categories shown, without those the join or HAVING left out.
        total += lireDecimal(l.texte(u"total"));
        t.lignes.append({l.texte(u"libelle"), entier(l, u"n"), montant(l, u"total")});
    }
    return {QStringLiteral("Dépenses par catégorie ") + QString::number(annee), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireDepensesParJour(const QDate& du, const QDate& au)
{
    // rapportParJour receives the columns j (day), t (sum) and n (count), so these aliases must
    // stay. A day without expenses yields no row from this statement.
    return rapportParJour(requete(QStringLiteral("SELECT DATE(dateDepense) AS j, SUM(montant) AS t, COUNT(*) AS n FROM depenses "
                                                 "WHERE dateDepense BETWEEN :d AND :f GROUP BY DATE(dateDepense) ORDER BY j DESC"),
                                  joursIso(du, au)),
                          QStringLiteral("Dépenses"), QStringLiteral("Dépenses par jour : ") + periodeTitre(du, au));
}
