/*
 * Carries a stock count from its creation to its accounting entries. Creation copies the stock and
 * cost of a category's products into detail lines, and counts are then saved on those lines with
 * their valued variances. Validation freezes the totals, writes the counts into the product stock
 * with matching movements and lot consumption, and in a second transaction posts the net variance.
 * Saving counts, validating and posting lock the inventory row before working on it, so the state
 * they test holds until they finish. Once validated, an inventory refuses further counts, a second
 * validation and deletion.
 */
#include "stock/services/service_inventaires.h"

#include "catalogue/services/ecriture_mouvements_stock.h"
#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/session/verrou_session.h"
#include "stock/services/lots_peremption.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
const QString messageValide = QStringLiteral("Cet inventaire est déjà validé.");
}

Inventaire Inventaire::depuisLigne(const Ligne& l)
{
    Inventaire i;
    i.id = lireEntier(l.valeur(u"id"));
    i.numero = l.valeur(u"numero");
    i.designation = l.texte(u"designation");
    // Keeps what precedes the first space, so "2024-03-05 00:00:00" becomes "2024-03-05".
    i.dateInventaire = l.texte(u"dateInventaire").section(u' ', 0, 0);
    i.statut = l.texte(u"statut");
    i.libelleCategorie = l.valeur(u"libelleCategorie");
    i.valeurStock = lireDecimal(l.valeur(u"valeurStock"));
    i.valeurEcartPositif = lireDecimal(l.valeur(u"valeurEcartPositif"));
    i.valeurEcartNegatif = lireDecimal(l.valeur(u"valeurEcartNegatif"));
    i.dateValidation = l.valeur(u"dateValidation");
    return i;
}

LigneInventaire LigneInventaire::depuisLigne(const Ligne& l)
{
    LigneInventaire r;
    r.id = lireEntier(l.valeur(u"id"));
    r.libelle = l.texte(u"libelle");
    r.codebarre = l.valeur(u"codebarre");
    r.quantiteStock = lireDecimal(l.valeur(u"quantiteStock"));
    // Null means not counted yet, which differs from a count of zero; validation refuses the first
    // and accepts the second.
    r.quantiteInventaire = decimalOuNull(l.valeur(u"quantiteInventaire"));
    r.commentaire = l.valeur(u"commentaire");
    return r;
}

QList<Inventaire> ServiceInventaires::listerInventaires(bool valides)
{
    exigerDroit(QStringLiteral("inventaire.view"));
    QList<Inventaire> r;
    // The sort column is one of two fixed names chosen here, since a column cannot be a bound
    // parameter. Open inventories sort by creation and validated ones by validation date, with the
    // id settling equal dates. Past the twentieth row nothing is returned, so this is a recent
    // list and not a full one.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT i.*, c.libelleCategorie FROM inventaires i LEFT JOIN categories c ON c.id = "
                                                       "i.categorie_id WHERE i.statut = :s ORDER BY %1 DESC, i.id DESC LIMIT 20")
                                            .arg(valides ? QStringLiteral("i.dateValidation") : QStringLiteral("i.created_at")),
                                        {{"s", valides ? QStringLiteral("valide") : QStringLiteral("encours")}}))
        r.append(Inventaire::depuisLigne(l));
    return r;
}

QString ServiceInventaires::creerInventaire(qint64 categorieId, const QString& date, const QString& designation)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("inventaire.create"));
    const QString d = designation.trimmed();
    if (d.isEmpty())
        throw ErreurMetier(QStringLiteral("La désignation est obligatoire."));
    verifierLongueur(d, 255, QStringLiteral("La désignation est trop longue."));
    if (!estDateIsoValide(date.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de l'inventaire n'est pas valide."));
    // Header and lines are written in one transaction, so a failure while copying the products
    // does not leave an inventory without its lines.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        const qint64 id =
            cx.executer(QStringLiteral("INSERT INTO inventaires (code_societe, code_magasin, numero, designation, createur, statut, "
                                       "dateInventaire, categorie_id, created_at, updated_at) VALUES (:cs, :cm, :n, :d, :u, 'encours', "
                                       ":date, :c, NOW(), NOW())"),
                        {{"cs", codes.codeSociete},
                         {"cm", codes.codeMagasin},
                         {"n", numeroDocument(cx, codes.codeMagasin, QStringLiteral("INV"), QStringLiteral("inventaires"))},
                         {"d", d},
                         {"u", u.id},
                         {"date", date.trimmed()},
                         {"c", categorieId}})
                .dernierIdInsere;
        // Snapshot of stock and cost at this moment. The variance values are later computed
        // against these copies, while the stock movements written at validation start from the
        // product's stock at that time. A category without products gives an inventory with no
        // lines.
        cx.executer(QStringLiteral("INSERT INTO inventaire_details (inventaire_id, produit_id, quantiteStock, cmup, createur, statut, "
                                   "created_at, updated_at) SELECT :i, id, quantitestock, cmup, :u, 'encours', NOW(), NOW() FROM produits "
                                   "WHERE categorie_id = :c ORDER BY id"),
                    {{"i", id}, {"u", u.id}, {"c", categorieId}});
    });
    return QStringLiteral("Inventaire créé.");
}

QList<LigneInventaire> ServiceInventaires::listerLignes(qint64 inventaireId)
{
    exigerDroit(QStringLiteral("inventaire.view"));
    QList<LigneInventaire> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT d.*, p.libelle, p.codebarre FROM inventaire_details d LEFT JOIN produits p "
                                                       "ON p.id = d.produit_id WHERE d.inventaire_id = :i ORDER BY p.libelle, d.id"),
                                        {{"i", inventaireId}}))
        r.append(LigneInventaire::depuisLigne(l));
    return r;
}

QString ServiceInventaires::enregistrerComptages(const QList<ComptageLigne>& comptages)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("inventaire.ajuster"));
    // The whole list is checked before the transaction opens, so one bad quantity refuses the save
    // with nothing written. Zero is a valid count; an empty quantity skips both checks.
    for (const ComptageLigne& c : comptages)
        if (c.quantite) {
            verifierNombre(*c.quantite, QStringLiteral("La quantité comptée"), QStringLiteral("inventaire_details.quantiteInventaire"));
            if (*c.quantite < 0)
                throw ErreurMetier(QStringLiteral("La quantité comptée ne peut pas être négative."));
        }
    // Must return here: with no ids the query below would contain "IN ()", which is a syntax error
    // in MySQL.
    if (comptages.isEmpty())
        return QStringLiteral("Modifications appliquées.");
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        // The inventories first, locked: no count lands on a validated one.
        QStringList ids;
        for (const ComptageLigne& c : comptages)
            ids << QString::number(c.ligneId);
        // Finds the inventories behind the submitted lines, which may belong to several. They are
        // locked in ascending id order, so two saves touching the same inventories wait for each
        // other instead of deadlocking. The ids are integers, so they can go straight into the
        // text.
        const Lignes inv = cx.executer(QStringLiteral("SELECT i.id, i.statut FROM inventaires i WHERE i.id IN (SELECT inventaire_id FROM "
                                                      "inventaire_details WHERE id IN (%1)) ORDER BY i.id FOR UPDATE")
                                           .arg(ids.join(u',')))
                               .lignes;
        for (const Ligne& i : inv) {
            // One validated inventory refuses the whole save, including the lines that belong to
            // open ones.
            if (i.texte(u"statut") == u"valide")
                throw ErreurMetier(messageValide);
            // Written by the validation too: a count made on another node conflicts with it.
            ecrireGarde(cx, QStringLiteral("inventaires"), lireEntier(i.valeur(u"id")));
        }
        // Counts sent in batches: one UPDATE … JOIN per 1000 lines; an empty count stays NULL.
        for (qsizetype debut = 0; debut < comptages.size(); debut += 1000) {
            QStringList valeurs;
            QVariantMap p;
            for (qsizetype k = debut; k < std::min<qsizetype>(comptages.size(), debut + 1000); ++k) {
                const ComptageLigne& c = comptages[k];
                // Builds one row of a derived table per count. Values and comments are bound under
                // names carrying k, the index in the whole list and not in the batch: the second
                // batch starts at :q1000 and :c1000. The line id is an integer written into the
                // text.
                valeurs << QStringLiteral("SELECT %1 AS id, :q%2 AS q, :c%2 AS c").arg(c.ligneId).arg(k);
                // An empty quantity is bound as NULL, and the COALESCE in the UPDATE then keeps
                // the count already stored: a line at 7 saved again with an empty field stays at
                // 7. The comment has no such fallback and is replaced each time.
                p.insert(QStringLiteral("q%1").arg(k), c.quantite ? QVariant(*c.quantite) : QVariant());
                p.insert(QStringLiteral("c%1").arg(k), c.commentaire);
            }
            cx.executer(QStringLiteral("UPDATE inventaire_details d JOIN (%1) s ON s.id = d.id SET d.quantiteInventaire = COALESCE(s.q, "
                                       "d.quantiteInventaire), d.commentaire = s.c, d.updated_at = NOW()")
                            .arg(valeurs.join(QStringLiteral(" UNION ALL "))),
                        p);
            // A second statement, because it needs the counts just stored and a joined UPDATE does
            // not promise the order of its assignments. With a snapshot stock of 10, a count of 7
            // and a cost of 500, EcartPositif is 0, EcartNegatif is -1500 and valeurStock is 3500.
            // Losses keep their minus sign, which the validation relies on when it adds both sums.
            // Lines still uncounted are left alone. The same derived table is reused, hence the
            // same parameters.
            cx.executer(QStringLiteral("UPDATE inventaire_details d JOIN (%1) s ON s.id = d.id SET d.EcartPositif = "
                                       "IF(d.quantiteInventaire - COALESCE(d.quantiteStock, 0) > 0, (d.quantiteInventaire - "
                                       "COALESCE(d.quantiteStock, 0)) * COALESCE(d.cmup, 0), 0), d.EcartNegatif = "
                                       "IF(d.quantiteInventaire - COALESCE(d.quantiteStock, 0) < 0, (d.quantiteInventaire - "
                                       "COALESCE(d.quantiteStock, 0)) * COALESCE(d.cmup, 0), 0), d.montant = d.quantiteInventaire * "
                                       "COALESCE(d.cmup, 0), d.valeurStock = d.quantiteInventaire * COALESCE(d.cmup, 0) WHERE "
                                       "d.quantiteInventaire IS NOT NULL")
                            .arg(valeurs.join(QStringLiteral(" UNION ALL "))),
                        p);
        }
    });
    return QStringLiteral("Modifications appliquées.");
}

ResultatValidationInventaire ServiceInventaires::validerInventaire(qint64 inventaireId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("inventaire.valider"));
    // The transaction returns the net variance for the posting that follows. Losses are stored as
    // negative amounts, so it is a plain sum: gains of 2000 and losses of -1500 give 500.
    const double net = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        // The lock makes a second validation of the same inventory wait here; it then reads
        // 'valide' and is refused, so the stock is not set twice.
        const Lignes i =
            cx.executer(QStringLiteral("SELECT statut FROM inventaires WHERE id = :i FOR UPDATE"), {{"i", inventaireId}}).lignes;
        if (i.isEmpty())
            throw ErreurMetier(QStringLiteral("Inventaire introuvable."));
        if (i.first().texte(u"statut") == u"valide")
            throw ErreurMetier(messageValide);
        ecrireGarde(cx, QStringLiteral("inventaires"), inventaireId);
        // The test quantiteInventaire IS NULL yields 1 or 0, so its sum is the number of uncounted
        // lines. An aggregate without GROUP BY returns one row even when nothing matches, which is
        // why first() can be taken. The COALESCEs turn the sums of an inventory without lines into
        // zeros, and such an inventory can be validated.
        const Ligne s = cx.executer(QStringLiteral("SELECT COALESCE(SUM(quantiteInventaire IS NULL), 0) AS manquants, "
                                                   "COALESCE(SUM(valeurStock), 0) AS vs, COALESCE(SUM(EcartNegatif), 0) AS en, "
                                                   "COALESCE(SUM(EcartPositif), 0) AS ep FROM inventaire_details WHERE inventaire_id = :i"),
                                    {{"i", inventaireId}})
                            .lignes.first();
        if (lireEntier(s.valeur(u"manquants")) > 0)
            throw ErreurMetier(QStringLiteral("Toutes les lignes doivent être comptées avant de valider l'inventaire."));
        // The status changes in the same transaction as the stock below: if a later step throws,
        // the inventory is still open and can be validated again.
        cx.executer(QStringLiteral("UPDATE inventaires SET validateur = :u, valeurStock = :vs, valeurEcartPositif = :ep, valeurEcartNegatif "
                                   "= :en, dateValidation = NOW(), statut = 'valide', updated_at = NOW() WHERE id = :i"),
                    {{"u", u.id}, {"vs", s.valeur(u"vs").value()}, {"ep", s.valeur(u"ep").value()}, {"en", s.valeur(u"en").value()},
                     {"i", inventaireId}});
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        // Products locked in ascending id order, as every stock writer does.
        const QVariantMap pi{{"i", inventaireId}};
        // Gives one row per detail line whose product exists, so a product on two lines comes back
        // twice. The size n therefore counts lines, not products.
        const Lignes verrous = cx.executer(QStringLiteral("SELECT p.id FROM produits p JOIN inventaire_details d ON d.produit_id = p.id "
                                                          "WHERE d.inventaire_id = :i ORDER BY p.id FOR UPDATE"),
                                           pi)
                                   .lignes;
        const qint64 n = verrous.size();
        QSet<QString> distincts;
        for (const Ligne& v : verrous)
            distincts.insert(v.texte(u"id"));
        // No line leads to an existing product, so there is no stock to change; the totals are
        // stored all the same and their net is still handed to the posting.
        if (n == 0)
            return lireDecimal(s.valeur(u"ep")) + lireDecimal(s.valeur(u"en"));
        // Equal sizes prove that no product is repeated, which the grouped statements need. Lines
        // for products 4, 4 and 9 give n = 3 but two distinct ids, and go to the loop further
        // down.
        if (distincts.size() == n) {
            // One line per product: one range of numbers, one INSERT … SELECT (with the writer's count of it), one UPDATE … JOIN.
            const qint64 premier = reserverNumerosDocument(cx, codes.codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"), n);
            // Must run before the stock UPDATE, since quantiteAvant is read from the product's
            // current stock. ROW_NUMBER follows the product id: with premier = 41 and three
            // products, the movements are MVT00000041 to MVT00000043. GREATEST is there because
            // LPAD cuts a text longer than its target, so a nine-digit number would lose its last
            // digit. The rank is text, so "+ 0" makes the final sort numeric; as text, 10 would
            // come before 9.
            cx.executerEnSuite(QList<std::pair<QString, QVariantMap>>{{QStringLiteral("INSERT INTO mouvements (code_societe, code_magasin, numero, typeMouvement, produit_id, identifiantObjet, "
                                       "user_id, quantiteAvant, quantiteMouv, quantiteApres, cmup, magasin_id, created_at, updated_at) SELECT :cs, :cm, "
                                       "CONCAT('MVT', LPAD(x.rang, GREATEST(8, LENGTH(x.rang)), '0')), 'Inventaire', x.pid, :o, :u, x.avant, "
                                       "x.compte - x.avant, x.compte, x.cmup, (SELECT id FROM magasins WHERE codeMagasin = :cm), NOW(), NOW() FROM (SELECT p.id AS pid, COALESCE(p.quantitestock, 0) "
                                       "AS avant, COALESCE(d.quantiteInventaire, 0) AS compte, ROUND(COALESCE(p.cmup, 0)) AS cmup, "
                                       "CAST(:premier + ROW_NUMBER() OVER (ORDER BY p.id) - 1 AS CHAR) AS rang FROM inventaire_details d "
                                       "JOIN produits p ON p.id = d.produit_id WHERE d.inventaire_id = :i) x ORDER BY x.rang + 0"),
                        {{"cs", codes.codeSociete},
                         {"cm", codes.codeMagasin},
                         {"o", QString::number(inventaireId)},
                         {"u", u.id},
                         {"premier", premier},
                         {"i", inventaireId}}}}
                               + instructionsCompteMouvements(cx, codes.codeMagasin, premier, n));
            // Sets the stock to the count instead of adding a difference. Done before the INSERT
            // above, it would make quantiteAvant equal to the count, and all the movements would
            // show zero.
            cx.executer(QStringLiteral("UPDATE produits p JOIN inventaire_details d ON d.produit_id = p.id SET p.quantitestock = "
                                       "COALESCE(d.quantiteInventaire, 0), p.updated_at = NOW() WHERE d.inventaire_id = :i"),
                        pi);
            // The batches of the decreased products, all in one go (a product
            // without batches takes nothing; an EXISTS here would read them all).
            QList<BaisseStock> baisses;
            // Reads back the movements just inserted, since the lot consumption needs their ids.
            // The bounds are padded to eight digits like the stored numbers because the comparison
            // is on text. Only decreases are taken: 10 to 7 is listed, 5 to 8 is not.
            for (const Ligne& m : cx.executer(QStringLiteral("SELECT m.id, m.produit_id, m.quantiteAvant, m.quantiteApres FROM mouvements m "
                                                             "WHERE m.code_magasin = :cm AND m.numero >= :de AND m.numero <= :a AND "
                                                             "m.typeMouvement = 'Inventaire' AND m.quantiteApres < m.quantiteAvant "
                                                             "ORDER BY m.produit_id"),
                                             {{"cm", codes.codeMagasin},
                                              {"de", QStringLiteral("MVT") + QString::number(premier).rightJustified(8, u'0')},
                                              {"a", QStringLiteral("MVT") + QString::number(premier + n - 1).rightJustified(8, u'0')}})
                                     .lignes)
                baisses.append({lireEntier(m.valeur(u"id")), lireEntier(m.valeur(u"produit_id")), lireDecimal(m.valeur(u"quantiteAvant")),
                                lireDecimal(m.valeur(u"quantiteApres"))});
            consommerLotsAjustements(cx, QStringLiteral("Inventaire"), baisses);
            return lireDecimal(s.valeur(u"ep")) + lireDecimal(s.valeur(u"en"));
        }
        // A product on several lines (an older import): line by line, each setting the stock to its count.
        const Lignes lignes = cx.executer(QStringLiteral("SELECT d.produit_id, d.quantiteInventaire, p.quantitestock, p.cmup FROM "
                                                         "inventaire_details d JOIN produits p ON p.id = d.produit_id WHERE "
                                                         "d.inventaire_id = :i ORDER BY d.produit_id, d.id"),
                                          pi)
                                  .lignes;
        // Running stock per product. The rows were read before the loop, so their quantitestock no
        // longer holds once a first line has been applied. With a stock of 10 and two lines
        // counting 4 then 6, the movements are 10 to 4 (-6) and 4 to 6 (+2), and the stock ends at
        // 6. Without this map the second movement would also start from 10.
        QHash<qint64, double> stocks;
        for (const Ligne& l : lignes) {
            const qint64 p = lireEntier(l.valeur(u"produit_id"));
            const double avant = stocks.contains(p) ? stocks.value(p) : lireDecimal(l.valeur(u"quantitestock"));
            const double compte = lireDecimal(l.valeur(u"quantiteInventaire"));
            stocks.insert(p, compte);
            // The movement comes first because its id is passed to the lot consumption below. The
            // cost is rounded to a whole number, like the ROUND in the grouped INSERT.
            const qint64 mouvement = enregistrerMouvementStock(cx, QStringLiteral("Inventaire"), p,
                                                               {codes.codeSociete, codes.codeMagasin, QString::number(inventaireId), u.id,
                                                                arrondir(lireDecimal(l.valeur(u"cmup")), 0), std::nullopt, std::nullopt, QString()},
                                                               avant, compte, compte - avant);
            cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :q, updated_at = NOW() WHERE id = :p"), {{"q", compte}, {"p", p}});
            consommerLotsAjustement(cx, mouvement, p, QStringLiteral("Inventaire"), compte, avant);
        }
        return lireDecimal(s.valeur(u"ep")) + lireDecimal(s.valeur(u"en"));
    });
    // Outside the first transaction, so a failed posting leaves the validation and the stock in
    // place. The error text comes back as the warning beside a success message, and the caller has
    // to show both.
    try {
        comptabiliserEcartInventaire(inventaireId, u, net);
        return {QStringLiteral("Inventaire validé avec succès."), std::nullopt};
    } catch (const ErreurMetier& e) {
        return {QStringLiteral("Inventaire validé."), e.message()};
    } catch (const std::exception& e) {
        return {QStringLiteral("Inventaire validé."), QString::fromUtf8(e.what())};
    }
}

// The sign of valeurNette gives the direction and its absolute value the amount. Nothing is posted
// when automatic stock accounting is off, the amount rounds to zero, entries already exist for
// this inventory, or the inventory is gone. Calling it again after a successful posting therefore
// adds nothing.
void ServiceInventaires::comptabiliserEcartInventaire(qint64 inventaireId, const UtilisateurActuel& auteur, double valeurNette)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locked before the posted test, so two postings of one count wait for each other.
        cx.executer(QStringLiteral("SELECT id FROM inventaires WHERE id = :i FOR UPDATE"), {{"i", inventaireId}});
        const ContexteComptable ctx = chargerContexteComptable(cx);
        if (!ctx.estActive(QStringLiteral("compta_auto_stock")))
            return;
        // Rounded before the zero test, so a residue of 0.004 left by adding decimals does not
        // produce an entry of zero.
        const double montant = arrondirCentimes(std::abs(valeurNette));
        if (montant == 0)
            return;
        const QString journal = ctx.valeurOu(QStringLiteral("compta_journal_stock"), QStringLiteral("STK"));
        // The journal's counter before the "already posted" read: every posting writes it, so on a cluster too.
        ctx.verrouillerNumerotation(cx, journal);
        if (ctx.ecrituresExistent(cx, QStringLiteral("Inventaire"), inventaireId))
            return;
        const Lignes i = cx.executer(QStringLiteral("SELECT designation, dateValidation FROM inventaires WHERE id = :i"), {{"i", inventaireId}})
                             .lignes;
        if (i.isEmpty())
            return;
        const QString variation = ctx.valeurOu(QStringLiteral("compte_variation_stock"), QStringLiteral("603000"));
        const QString stock = ctx.valeurOu(QStringLiteral("compte_stock"), QStringLiteral("310000"));
        // The entries carry the day of the validation, not the day of posting or of the count:
        // "2024-03-05 14:20:00" gives "2024-03-05".
        const QString date = i.first().texte(u"dateValidation").left(10);
        const bool gain = valeurNette > 0;
        double poste = montant;
        if (!gain) {
            // A loss may be posted for less than its amount, or not at all when the result is zero
            // or below. Gains do not go through this limit.
            poste = pertePlafonneeAuStockTenu(cx, ctx, stock, date, montant);
            if (poste <= 0)
                return;
        }
        // Requested after the last early return, so a posting that is skipped does not ask for a
        // piece number.
        const QString piece = ctx.numeroPiece(cx, journal);
        const QString libelle = QStringLiteral("Écart inventaire ") + i.first().texte(u"designation");
        // Both lines carry the type and id that ecrituresExistent looks for above; without them a
        // later call would not see this posting and would write it twice.
        const OptionsLigne ref{.referenceType = QStringLiteral("Inventaire"), .referenceId = inventaireId};
        // Two lines of equal amount under one piece number, so the entry balances. With the
        // default accounts, a gain of 500 debits 310000 and credits 603000; a loss swaps the two.
        ctx.ecrireLigne(cx, gain ? stock : variation, date, journal, libelle, poste, piece, QStringLiteral("debit"), auteur, ref);
        ctx.ecrireLigne(cx, gain ? variation : stock, date, journal, libelle, poste, piece, QStringLiteral("credit"), auteur, ref);
    });
}

QString ServiceInventaires::supprimerInventaire(qint64 inventaireId)
{
    exigerDroit(QStringLiteral("inventaire.supprimer"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its lines go with it; a validated one keeps its movements and entries from being orphaned.
        supprimerReference(
            cx, QStringLiteral("inventaires"), inventaireId, QStringLiteral("Inventaire introuvable."),
            [](const Ligne& i, const Dependances&) {
                // Thrown inside the transaction, so a refusal leaves the inventory and its lines
                // as they were.
                if (i.texte(u"statut") == u"valide")
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer un inventaire validé."));
            },
            Suppression::Definitive, {QStringLiteral("inventaire_details.inventaire_id")});
    });
    return QStringLiteral("Inventaire supprimé.");
}
