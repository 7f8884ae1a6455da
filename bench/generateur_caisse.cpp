/*
 * Empties the till and catalogue tables, then refills them with rows computed from their sequence
 * number, so that no random source is involved. Most of the work happens on the server, through
 * INSERT ... SELECT over the sequence tables seq_a_to_b, and the large tables are written slice by
 * slice. The order matters: sale units, price rules and promotion entries select from the products
 * already written, and sale lines select from the sales of their own slice. Dates count back from
 * NOW(), and table statistics are refreshed last.
 */
#include "generateur_caisse.h"

#include <QStringList>

namespace {

// Statements with "%%" for a literal percent sign, so that arg() leaves it alone.
QString sql(QString s) { return s.replace(QStringLiteral("%%"), QStringLiteral("%")); }

// A range of the sequence engine in slices of at most 100,000 rows.
template <class F> void parTranches(int total, F&& f)
{
    // Slices include both bounds and do not overlap: a total of 250,000 gives 1 to 100,000,
    // 100,001 to 200,000 and 200,001 to 250,000. A total of 0 calls f not at all.
    for (int debut = 1; debut <= total; debut += 100000)
        f(debut, std::min(total, debut + 99999));
}

} // namespace

// A 2 followed by n padded to 12 digits: 42 gives 2000000000042. The product INSERT below builds
// codebarre with the same rule in SQL, so the two must change together or lookups by generated
// barcode will find nothing.
QString codeBarreGenere(int n) { return QStringLiteral("2%1").arg(n, 12, 10, QChar(u'0')); }

qint64 genererDonneesCaisse(BaseDonnees& base, const ParametresGenerateurCaisse& p)
{
    // Tables that refer to others come first: ventedetails holds a vente_id and goes before
    // ventes, promotion_produits before promotions and produits. DELETE does not restart
    // auto-increment counters, which is why rows that later statements name by id are inserted
    // with explicit ids.
    for (const char* t : {"ventedetailtemp_complements", "ventedetailtemps", "vente_detail_complements", "ventedetails", "ventes",
                          "promotion_applications", "promotion_conditions", "promotion_produits", "promotions", "regles_prix",
                          "surcharge_contexte_vente_produit", "surcharges_contexte_vente", "contextes_vente", "unites_vente",
                          "mouvements", "produits", "categories", "compteurs_documents"})
        base.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    base.executer(QStringLiteral("DELETE FROM magasins"));
    // The generated sales carry this same code, MAG001, in code_magasin.
    base.executer(QStringLiteral("INSERT INTO magasins (id, codeMagasin, NomMagasin, statut, gestionStock) VALUES (1, 'MAG001', "
                                 "'Principal', 'ac', 1)"));
    // Ids run from 1 without gaps because products choose theirs as 1 + seq % categories. The
    // surcharge and promotions below name categories 3, 7 and 8, so at least 8 are needed for them
    // to exist.
    base.executer(QStringLiteral("INSERT INTO categories (id, codeCategorie, libelleCategorie) SELECT seq, CONCAT('CAT', seq), "
                                 "CONCAT('Catégorie ', seq) FROM seq_1_to_%1")
                      .arg(p.categories));
    // Prices from 250 to 10,000 by steps of 250; every 7th product has no VAT rate of its own.
    // Products and sales numbered from 1 on a cluster node too, whose ids step by the node count.
    parTranches(p.produits, [&](int a, int b) {
        // sql() must run before arg(): it turns "%%" into the modulo sign, and the space after
        // that sign keeps arg() from taking it for a placeholder. Product 1 is bought at 300 and
        // sold at 500, product 39 reaches 10,000 and product 40 starts again at 250.
        base.executer(sql(QStringLiteral("INSERT INTO produits (id, numproduit, codebarre, libelle, categorie_id, statut, prixachatttc, "
                                         "prixdeventettc, cmup, quantitestock, tva, gestion_stock, created_at, updated_at) SELECT "
                                         "seq, CONCAT('P', LPAD(seq, 6, '0')), CONCAT('2', LPAD(seq, 12, '0')), CONCAT('Article ', seq), "
                                         "1 + seq %% %1, 'ac', 150 * (1 + seq %% 40), 250 * (1 + seq %% 40), 150 * (1 + seq %% 40), "
                                         "1000000, IF(seq %% 7 = 0, NULL, 18), 1, NOW(), NOW() FROM seq_%2_to_%3"))
                          .arg(p.categories)
                          .arg(a)
                          .arg(b));
    });
    // A carton of 6 on every 10th product, a rule 5 % below the catalogue price on every 20th.
    base.executer(sql(QStringLiteral("INSERT INTO unites_vente (produit_id, libelle, coefficient_vers_stock, est_defaut, actif) "
                                     "SELECT id, 'Carton', 6, 0, 1 FROM produits WHERE id %% 10 = 0")));
    // Multiples of 20 have a catalogue price of either 250 or 5,250, so the rule prices are 237.50
    // or 4,987.50. These products also have a carton, being multiples of 10.
    base.executer(sql(QStringLiteral("INSERT INTO regles_prix (produit_id, prix, priorite, actif) SELECT id, ROUND(prixdeventettc * "
                                     "0.95, 2), 1, 1 FROM produits WHERE id %% 20 = 0")));
    // Fixed ids, because the surcharges that follow refer to contexts 2 and 3 by number.
    base.executer(QStringLiteral("INSERT INTO contextes_vente (id, code, libelle, ordre) VALUES (1, 'SUR_PLACE', 'Sur place', 1), "
                                 "(2, 'EMPORTER', 'À emporter', 2), (3, 'LIVRAISON', 'Livraison', 3)"));
    base.executer(QStringLiteral("INSERT INTO surcharges_contexte_vente (contexte_vente_id, type_cible, type_valeur, valeur) VALUES "
                                 "(3, 'tous', 'pourcentage', 10), (2, 'categorie', 'fixe', 100)"));
    // The INSERT above leaves categorie_id unset on both rows; only the one aimed at a category
    // receives it here. With 50 categories, category 3 holds products 2, 52, 102 and so on.
    base.executer(QStringLiteral("UPDATE surcharges_contexte_vente SET categorie_id = 3 WHERE type_cible = 'categorie'"));

    // Every kind of promotion once, active; and 200 that expired, as a catalogue keeps them.
    const auto promotion = [&](const QString& type, const QString& colonnes, const QString& valeurs) {
        // Returns the new promotion's id, which its entries and conditions need. colonnes and
        // valeurs are spliced in as SQL and must match one to one; they cannot be empty, since a
        // comma precedes each. The type also forms numpromotion, so each call uses a different
        // type.
        return base.transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, statut, est_permanente, "
                                              "created_at, updated_at, %1) VALUES (CONCAT('PRM-', :t), :t, :t, 'actif', 1, NOW(), NOW(), "
                                              "%2)")
                                   .arg(colonnes, valeurs),
                               {{"t", type}})
                .dernierIdInsere;
        });
    };
    const auto entrees = [&](qint64 promo, const QString& filtre, int requise, const QString& prix, const QString& role) {
        // Writes one row per product matching filtre, and none if no product matches. prix is SQL
        // text rather than a number, so that NULL can be passed. The last three texts go through a
        // single arg() call, which does not search the inserted text for placeholders.
        base.executer(QStringLiteral("INSERT INTO promotion_produits (promotion_id, produit_id, quantite_requise, prix_special, "
                                     "type_produit) SELECT %1, id, %2, %3, '%4' FROM produits WHERE %5")
                          .arg(promo)
                          .arg(requise)
                          .arg(prix, role, filtre));
    };
    promotion(QStringLiteral("categorie_pourcentage"), QStringLiteral("categorie_id, valeur_reduction"), QStringLiteral("7, 10"));
    promotion(QStringLiteral("categorie_montant"), QStringLiteral("categorie_id, valeur_reduction"), QStringLiteral("8, 50"));
    promotion(QStringLiteral("seuil_montant_reduction"), QStringLiteral("seuil_montant, type_reduction, valeur_reduction, valeur_reduction_max"),
              QStringLiteral("50000, 'pourcentage', 5, 2000"));
    // The amount that triggers this reduction is not in the promotions row: 100,000 goes into
    // promotion_conditions, linked by the id kept here.
    const qint64 atteint = promotion(QStringLiteral("montant_atteint_reduction"), QStringLiteral("valeur_reduction"), QStringLiteral("1000"));
    base.executer(QStringLiteral("INSERT INTO promotion_conditions (promotion_id, condition_type, condition_value) VALUES (%1, "
                                 "'seuil_montant', 100000)")
                      .arg(atteint));
    promotion(QStringLiteral("seuil_quantite_reduction"), QStringLiteral("seuil_quantite, type_reduction, valeur_reduction"),
              QStringLiteral("20, 'pourcentage', 3"));
    // The inner call runs first and supplies the id for the entries. The reduction of 0 only fills
    // the mandatory extra column; the terms are in the entries: 3 units and a price of 500 on
    // products 101 to 110.
    entrees(promotion(QStringLiteral("quantite_prix_fixe"), QStringLiteral("valeur_reduction"), QStringLiteral("0")),
            QStringLiteral("id BETWEEN 101 AND 110"), 3, QStringLiteral("500"), QStringLiteral("principal"));
    entrees(promotion(QStringLiteral("lot_prix_fixe"), QStringLiteral("valeur_reduction"), QStringLiteral("0")),
            QStringLiteral("id BETWEEN 111 AND 120"), 2, QStringLiteral("400"), QStringLiteral("principal"));
    promotion(QStringLiteral("quantite_prix_special"), QStringLiteral("quantite_cible, prix_special_cible"), QStringLiteral("12, 100"));
    // The values read 3 required, 1 offered, product 5 as the gift; the entries then attach
    // products 1001 to 1010 as the ones to buy.
    const qint64 xy = promotion(QStringLiteral("achat_x_offert_y"), QStringLiteral("quantite_requise, quantite_offerte, produit_offert_id"),
                                QStringLiteral("3, 1, 5"));
    entrees(xy, QStringLiteral("id BETWEEN 1001 AND 1010"), 1, QStringLiteral("NULL"), QStringLiteral("principal"));
    // Two entries share this promotion and differ by role: two units of product 2000 as principal,
    // one of product 2001 as offert. With fewer than 2001 products the second entry would not be
    // written, and no error would show it.
    const qint64 offert = promotion(QStringLiteral("produit_achete_offert"), QStringLiteral("valeur_reduction"), QStringLiteral("0"));
    entrees(offert, QStringLiteral("id = 2000"), 2, QStringLiteral("NULL"), QStringLiteral("principal"));
    entrees(offert, QStringLiteral("id = 2001"), 1, QStringLiteral("NULL"), QStringLiteral("offert"));
    promotion(QStringLiteral("client_fidele"), QStringLiteral("type_reduction, valeur_reduction"), QStringLiteral("'pourcentage', 2"));
    promotion(QStringLiteral("client_atteint_reduction"),
              QStringLiteral("client_fidele_achats_min, mode_fidelite, periode_fidelite, type_reduction, valeur_reduction"),
              QStringLiteral("5, 'palier', 'mois', 'fixe', 500"));
    const qint64 combi = promotion(QStringLiteral("combinaison_articles"), QStringLiteral("type_reduction, valeur_reduction"),
                                   QStringLiteral("'fixe', 300"));
    // arg() replaces both occurrences of %1, so the two conditions, one unit each of products 11
    // and 12, belong to the same promotion.
    base.executer(QStringLiteral("INSERT INTO promotion_conditions (promotion_id, condition_type, produit_id, quantite) VALUES (%1, "
                                 "'combinaison', 11, 1), (%1, 'combinaison', 12, 1)")
                      .arg(combi));
    // Odd numbers keep the status 'actif' although their date_fin is 30 days past, so a query has
    // to look at the dates as well as the status to leave them out. The PRM-OLD- prefix keeps
    // their numbers apart from those above.
    base.executer(sql(QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, statut, est_permanente, date_debut, "
                                     "date_fin, categorie_id, valeur_reduction, created_at, updated_at) SELECT CONCAT('PRM-OLD-', seq), "
                                     "CONCAT('Ancienne ', seq), 'categorie_pourcentage', IF(seq %% 2, 'actif', 'expire'), 0, "
                                     "NOW() - INTERVAL 400 DAY, NOW() - INTERVAL 30 DAY, 1 + seq %% %1, 15, NOW(), NOW() FROM seq_1_to_200"))
                      .arg(p.categories));

    // The history: validated sales over the last year, one line each.
    parTranches(p.ventesHistoriques, [&](int a, int b) {
        // Sales are 30 seconds apart and the last one falls at NOW(); a million of them reach back
        // about 347 days. The VAT is the total minus the rounded net amount, so the two add up
        // exactly: sale 1 totals 500, that is 423.73 plus 76.27.
        base.executer(sql(QStringLiteral("INSERT INTO ventes (id, numvente, numTicket, user_id, type_caisse, statut, totalVente, montantHT, "
                                         "tva, modePaiement, code_magasin, dateValidation, created_at, updated_at) SELECT "
                                         "seq, CONCAT('VC', LPAD(seq, 8, '0')), CONCAT('TK', LPAD(seq, 9, '0')), 1 + seq %% %1, 'caisse', "
                                         "'valide', 250 * (1 + seq %% 40), ROUND(250 * (1 + seq %% 40) / 1.18, 2), "
                                         "250 * (1 + seq %% 40) - ROUND(250 * (1 + seq %% 40) / 1.18, 2), IF(seq %% 5 = 0, 'Carte', "
                                         "'Espece'), 'MAG001', NOW() - INTERVAL (%2 - seq) * 30 SECOND, NOW() - INTERVAL (%2 - seq) * 30 "
                                         "SECOND, NOW() FROM seq_%3_to_%4"))
                          .arg(p.vendeurs)
                          .arg(p.ventesHistoriques)
                          .arg(a)
                          .arg(b));
        // Reads back the sales just inserted for this slice, so it must follow them. Comparing
        // numvente as text works because the numbers are zero-padded to 8 digits, which makes text
        // order match numeric order. The line takes its price from the sale, so it agrees with the
        // sale's total.
        base.executer(sql(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, prixUnitaire, totalGeneral, "
                                         "statut, created_at, updated_at) SELECT v.id, 1 + v.id %% %1, 1, v.totalVente, v.totalVente, "
                                         "'valide', v.created_at, v.created_at FROM ventes v WHERE v.numvente BETWEEN CONCAT('VC', "
                                         "LPAD(%2, 8, '0')) AND CONCAT('VC', LPAD(%3, 8, '0'))"))
                          .arg(p.produits)
                          .arg(a)
                          .arg(b));
    });
    // After such bulk inserts, fresh statistics let the optimizer plan the measured queries for
    // the real table sizes.
    for (const char* t : {"produits", "ventes", "ventedetails", "promotions", "promotion_produits", "regles_prix"})
        base.requete(QStringLiteral("ANALYZE TABLE ") + QString::fromLatin1(t));
    // The requested number, not a count read from the table.
    return p.ventesHistoriques;
}
