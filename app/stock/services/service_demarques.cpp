/*
 * Removes written-off goods from stock and posts their cost in the accounts. A manual write-off
 * and the write-off of expired batches both lock the product, then hand over to
 * demarquerDansTransaction, which writes the record, the new stock, the movement and the batch
 * consumption in one transaction. The accounting entry follows in a second transaction, so a
 * posting failure leaves the write-off in place and is only reported to the user. The remaining
 * functions list write-offs, products and batches near their expiry date.
 */
#include "stock/services/service_demarques.h"

#include "catalogue/services/ecriture_mouvements_stock.h"
#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/session/verrou_session.h"
#include "stock/services/lots_peremption.h"
#include "stock/services/perte_stock.h"

#include <algorithm>

// The first text of each pair is what enregistrerDemarque accepts and stores, the second is only a
// label. Renaming a key would make existing rows differ from the list, and "Perime" is also
// written directly by demarquerLotsPerimes. The list is built once, so the returned reference
// stays valid between calls.
const QList<QPair<QString, QString>>& motifsDemarque()
{
    static const QList<QPair<QString, QString>> m{{"Defaillant", "Défaillant"},          {"Perime", "Périmé"},
                                                  {"Faible Rotation", "Faible Rotation"}, {"Transfert Stock", "Transfert Stock"},
                                                  {"Erreur BL", "Erreur BL"},             {"Casse", "Casse"},
                                                  {"Vol", "Vol"}};
    return m;
}

QList<LigneDemarque> ServiceDemarques::listerDemarques()
{
    exigerDroit(QStringLiteral("demarque.view"));
    QList<LigneDemarque> r;
    // The LEFT JOINs keep a write-off in the list even when its product or user no longer exists.
    // Among rows created in the same second, the higher id comes first. The date is cut to 16
    // characters: "2024-05-03 14:07:59" shows as "2024-05-03 14:07".
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT d.numero, d.quantiteDemarque, d.motif, d.created_at, p.codebarre, "
                                                       "p.libelle, u.name FROM demarques d LEFT JOIN produits p ON p.id = d.produit_id "
                                                       "LEFT JOIN users u ON u.id = d.user_id ORDER BY d.created_at DESC, d.id DESC")))
        r.append({l.valeur(u"numero"), l.texte(u"codebarre"), l.texte(u"libelle"), lireEntier(l.valeur(u"quantiteDemarque")),
                  l.texte(u"motif"), l.texte(u"name"), l.texte(u"created_at").left(16)});
    return r;
}

QList<ProduitDemarquable> ServiceDemarques::listerProduits()
{
    exigerDroit(QStringLiteral("demarque.view"));
    QList<ProduitDemarquable> r;
    for (const Ligne& l :
         base_.requete(QStringLiteral("SELECT id, codebarre, libelle, quantitestock FROM produits WHERE statut = 'ac' ORDER BY libelle, id")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"codebarre"), l.texte(u"libelle"), lireDecimal(l.valeur(u"quantitestock"))});
    return r;
}

// Checks the right, the quantity and the reason before opening a transaction, since
// demarquerDansTransaction checks neither the quantity nor the reason itself.
ResultatDemarque ServiceDemarques::enregistrerDemarque(const QString& motif, qint64 produitId, qint64 quantite)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("demarque.create"));
    if (quantite < 1)
        throw ErreurMetier(QStringLiteral("La quantité à retirer doit être au moins 1."));
    if (std::none_of(motifsDemarque().begin(), motifsDemarque().end(), [&](const auto& m) { return m.first == motif; }))
        throw ErreurMetier(QStringLiteral("Veuillez sélectionner un motif."));
    const qint64 id = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        // The row lock lasts until the transaction ends, so the stock tested here is the same
        // stock demarquerDansTransaction reads again and reduces.
        const Lignes p =
            cx.executer(QStringLiteral("SELECT id, quantitestock, cmup FROM produits WHERE id = :p FOR UPDATE"), {{"p", produitId}}).lignes;
        if (p.isEmpty())
            throw ErreurMetier(QStringLiteral("Produit introuvable."));
        // Refused only if the stock is short and lireGestionStockMagasin returns true. With 3 in
        // stock and 5 asked, the call then fails; otherwise the write-off goes through and the
        // stock stops at 0.
        if (lireDecimal(p.first().valeur(u"quantitestock")) < double(quantite) && lireGestionStockMagasin(cx))
            throw ErreurMetier(QStringLiteral("La quantité en stock ne peut être inférieure à la quantité à démarquer."));
        return demarquerDansTransaction(cx, motif, produitId, u, double(quantite));
    });
    // Runs once the write-off is committed. A posting error becomes the second field of the
    // result, next to the success message, and undoes nothing.
    return {QStringLiteral("Démarque enregistrée avec succès."), comptabiliserDemarque(id, u)};
}

// Locks and reads the product itself, so it doesn't depend on a caller's earlier read. The caller
// must have opened the transaction and checked the right, the reason and a quantity above zero; an
// exception from here must reach that transaction so that no partial write-off is kept.
qint64 ServiceDemarques::demarquerDansTransaction(ConnexionTransaction& cx, const QString& motif, qint64 produitId,
                                                  const UtilisateurActuel& auteur, double quantite)
{
    const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
    const Lignes p =
        cx.executer(QStringLiteral("SELECT quantitestock, cmup FROM produits WHERE id = :p FOR UPDATE"), {{"p", produitId}}).lignes;
    if (p.isEmpty())
        throw ErreurMetier(QStringLiteral("Produit introuvable."));
    const double avant = lireDecimal(p.first().valeur(u"quantitestock"));
    const double cmup = lireDecimal(p.first().valeur(u"cmup"));
    // The id of this row is needed further down: the stock movement carries it as its reference,
    // and the caller uses it for the posting.
    const qint64 id =
        cx.executer(QStringLiteral("INSERT INTO demarques (code_societe, code_magasin, numero, produit_id, quantiteDemarque, motif, "
                                   "user_id, created_at, updated_at) VALUES (:cs, :cm, :n, :p, :q, :m, :u, NOW(), NOW())"),
                    {{"cs", codes.codeSociete},
                     {"cm", codes.codeMagasin},
                     {"n", numeroDocument(cx, codes.codeMagasin, QStringLiteral("DEM"), QStringLiteral("demarques"))},
                     {"p", produitId},
                     {"q", qint64(arrondir(quantite, 0))},
                     {"m", motif},
                     {"u", auteur.id}})
            .dernierIdInsere;
    // Stock never ends below zero: 10 minus 4 leaves 6, while 3 minus 5 leaves 0.
    const double apres = std::max(0.0, avant - quantite);
    cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :q, updated_at = NOW() WHERE id = :p"), {{"q", apres}, {"p", produitId}});
    // The movement comes before the batches because their consumption is tied to its id. The two
    // levels passed to that consumption are the stock after and before: 6 and 10 for 4 taken from
    // 10, 0 and 3 for 5 taken from 3.
    const qint64 mouvement = enregistrerMouvementStock(
        cx, QStringLiteral("Demarque"), produitId,
        {codes.codeSociete, codes.codeMagasin, QString::number(id), auteur.id, arrondir(cmup, 0), std::nullopt, std::nullopt, QString()}, avant,
        apres, -quantite);
    // Batches give at most what the stock held.
    consommerLotsAjustement(cx, mouvement, produitId, QStringLiteral("Demarque"), avant - std::min(quantite, std::max(avant, 0.0)),
                            avant);
    return id;
}

// Call it after the write-off is committed, as it reads the row in a transaction of its own. It
// can be repeated: once entries exist for this id, it returns without writing. Null therefore also
// covers automatic posting switched off, a missing row and a zero amount.
std::optional<QString> ServiceDemarques::comptabiliserDemarque(qint64 demarqueId, const UtilisateurActuel& auteur)
{
    try {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Locked before the posted test, so two postings of one markdown wait for each other.
            cx.executer(QStringLiteral("SELECT id FROM demarques WHERE id = :d FOR UPDATE"), {{"d", demarqueId}});
            const ContexteComptable ctx = chargerContexteComptable(cx);
            if (!ctx.estActive(QStringLiteral("compta_auto_stock")))
                return;
            // The inner join means a write-off whose product is gone yields no row and isn't
            // posted. The average cost is the product's cost at the time of posting, as the
            // write-off row keeps none.
            const Lignes l = cx.executer(QStringLiteral("SELECT d.quantiteDemarque, d.motif, d.created_at, p.cmup, p.libelle, p.id AS pid "
                                                        "FROM demarques d JOIN produits p ON p.id = d.produit_id WHERE d.id = :d"),
                                         {{"d", demarqueId}})
                                 .lignes;
            if (l.isEmpty())
                return;
            const Ligne& d = l.first();
            // Quantity times average cost: 3 units at 1250 give 3750. A product without a cost
            // gives 0, and no entry is written.
            const double valeur = arrondirCentimes(double(lireEntier(d.valeur(u"quantiteDemarque"))) * lireDecimal(d.valeur(u"cmup")));
            if (valeur <= 0)
                return;
            const QString journal = ctx.valeurOu(QStringLiteral("compta_journal_stock"), QStringLiteral("STK"));
            // The journal's counter before the "already posted" read: every posting writes it, so on a cluster too.
            ctx.verrouillerNumerotation(cx, journal);
            // Searches by the same type and id that the entries below are written with; changing
            // one without the other would let a write-off be posted twice.
            if (ctx.ecrituresExistent(cx, QStringLiteral("Demarque"), demarqueId))
                return;
            const QString stock = ctx.valeurOu(QStringLiteral("compte_stock"), QStringLiteral("310000"));
            // The entry bears the day of the write-off, the first ten characters of created_at,
            // even if the posting happens later.
            const QString date = d.texte(u"created_at").left(10);
            // Goods bought on a delivery note went to the purchases: as a count's loss, only the stock the books hold.
            const double montant = pertePlafonneeAuStockTenu(cx, ctx, stock, date, valeur);
            if (montant <= 0)
                return;
            // The number is taken only now, after every early return, so a write-off with nothing
            // to post uses none. Both lines share it.
            const QString piece = ctx.numeroPiece(cx, journal);
            // Gives for example "Démarque Lait (Casse)", or "Démarque Produit #12 (Casse)" when
            // the product has no label.
            QString libelle = QStringLiteral("Démarque ") +
                              (d.estNul(u"libelle") ? QStringLiteral("Produit #") + d.texte(u"pid") : d.texte(u"libelle"));
            if (!d.texte(u"motif").isEmpty())
                libelle += QStringLiteral(" (") + d.texte(u"motif") + u')';
            const OptionsLigne ref{.referenceType = QStringLiteral("Demarque"), .referenceId = demarqueId};
            // The variation account is debited and the stock account credited with the same capped
            // amount, which keeps the entry balanced.
            ctx.ecrireLigne(cx, ctx.valeurOu(QStringLiteral("compte_variation_stock"), QStringLiteral("603000")), date, journal, libelle,
                            montant, piece, QStringLiteral("debit"), auteur, ref);
            ctx.ecrireLigne(cx, stock, date, journal, libelle, montant, piece, QStringLiteral("credit"), auteur, ref);
        });
        return std::nullopt;
    } catch (const ErreurMetier& e) {
        // Errors are turned into text because the write-off is already committed: letting them out
        // would make the caller report a failure for stock that has in fact been removed.
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// Takes the days left until expiry, negative once the date has passed: -3 gives "Périmé depuis 3
// j", 0 means the goods expire today and 5 gives "Dans 5 j".
QString texteEcheance(qint64 jours)
{
    if (jours < 0)
        return QStringLiteral("Périmé depuis %1 j").arg(-jours);
    if (jours == 0)
        return QStringLiteral("Périme aujourd'hui");
    return QStringLiteral("Dans %1 j").arg(jours);
}

QList<LotPerime> ServiceDemarques::listerLotsPerimes(const QString& filtre)
{
    // The expiries tab of the markdowns page is shown to the holders of livraisons.view.
    exigerDroit(QStringLiteral("livraisons.view"));
    // Keeps valid batches with goods left and a known expiry date no later than 30 days from
    // today, with no limit in the past. Batches without a delivery note or supplier stay in the
    // list through the LEFT JOINs.
    QString sql = QStringLiteral("SELECT a.id, p.libelle, b.codeBL, f.nom, a.quantiteReste, a.datePeremption, DATEDIFF(a.datePeremption, "
                                 "CURDATE()) AS jours FROM achats a JOIN produits p ON p.id = a.produit_id LEFT JOIN bonlivraisons b ON "
                                 "b.id = a.bonlivraison_id LEFT JOIN fournisseurs f ON f.idFour = b.fournisseur_id WHERE a.statut = "
                                 "'valide' AND a.datePeremption IS NOT NULL AND a.quantiteReste > 0 AND a.datePeremption <= "
                                 "DATE_ADD(CURDATE(), INTERVAL 30 DAY)");
    // The filter only selects a fixed condition and never enters the SQL text; any other value,
    // such as "tous", adds nothing. A batch expiring today belongs to "bientot", in line with
    // texteEcheance, which calls it expired only from the next day.
    if (filtre == u"expire")
        sql += QStringLiteral(" AND a.datePeremption < CURDATE()");
    else if (filtre == u"bientot")
        sql += QStringLiteral(" AND a.datePeremption >= CURDATE()");
    sql += QStringLiteral(" ORDER BY a.datePeremption");
    QList<LotPerime> r;
    for (const Ligne& l : base_.requete(sql))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle"), l.texte(u"codeBL"), l.texte(u"nom"),
                  qint64(arrondir(lireDecimal(l.valeur(u"quantiteReste")), 0)), l.texte(u"datePeremption").left(10),
                  lireEntier(l.valeur(u"jours"))});
    return r;
}

QString ServiceDemarques::demarquerLotsPerimes(const QList<qint64>& lots)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("demarque.create"));
    // An empty selection has to stop here, since the query below would otherwise contain an empty
    // IN list.
    if (lots.isEmpty())
        throw ErreurMetier(QStringLiteral("Sélectionnez au moins un produit."));
    QStringList noms;
    QVariantMap p;
    // Builds one placeholder per batch, so three ids give ":a0,:a1,:a2" with the values bound
    // under a0, a1 and a2.
    for (int i = 0; i < lots.size(); ++i) {
        noms << QStringLiteral(":a%1").arg(i);
        p.insert(QStringLiteral("a%1").arg(i), lots[i]);
    }
    // A first selection without locks. Each batch is read again inside its own transaction, and
    // ids dropped here don't enter the count of ignored batches.
    const Lignes lignes = base_.requete(QStringLiteral("SELECT id, produit_id FROM achats WHERE id IN (%1) AND statut = 'valide' AND "
                                                       "quantiteReste > 0")
                                            .arg(noms.join(u',')),
                                        p);
    if (lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucun des lots sélectionnés n'est plus démarquable (déjà traité entre-temps)."));
    QList<qint64> faites;
    int ignores = 0;
    for (const Ligne& l : lignes) {
        const qint64 produit = lireEntier(l.valeur(u"produit_id"));
        try {
            // One transaction per batch, so a failure cancels that batch alone. An empty result
            // means there was nothing left to write off.
            const std::optional<qint64> id = transactionRejouable(base_, [&](ConnexionTransaction& cx) -> std::optional<qint64> {
                verifierSessionNonVerrouillee(cx, u);
                // The product is locked before the batch; keep this order, because opposite orders
                // in two transactions could deadlock. When two batches share a product, the second
                // sees the stock already reduced by the first.
                const Lignes pr = cx.executer(QStringLiteral("SELECT quantitestock FROM produits WHERE id = :p FOR UPDATE"),
                                              {{"p", produit}})
                                      .lignes;
                if (pr.isEmpty())
                    return std::nullopt;
                // The batch re-read under lock: another workstation may have taken it meanwhile.
                const Lignes lot = cx.executer(QStringLiteral("SELECT quantiteReste FROM achats WHERE id = :a AND statut = 'valide' "
                                                              "FOR UPDATE"),
                                               {{"a", l.valeur(u"id").value()}})
                                       .lignes;
                if (lot.isEmpty())
                    return std::nullopt;
                // Takes no more than either the batch or the stock holds: a batch of 8 with 5 in
                // stock writes off 5, and with 0 in stock it is ignored.
                const double q =
                    std::min(lireDecimal(lot.first().valeur(u"quantiteReste")), lireDecimal(pr.first().valeur(u"quantitestock")));
                if (q <= 0)
                    return std::nullopt;
                return demarquerDansTransaction(cx, QStringLiteral("Perime"), produit, u, q);
            });
            if (id)
                faites.append(*id);
            else
                ++ignores;
        } catch (const std::exception&) {
            // A batch that fails is counted like one already handled, and the loop goes on to the
            // next.
            ++ignores;
        }
    }
    if (faites.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune démarque n'a pu être enregistrée."));
    int nonPostees = 0;
    // Posting waits until all the write-offs are committed. A returned text means that the entry
    // wasn't written, hence the count on a non-empty result.
    for (qint64 id : faites)
        if (comptabiliserDemarque(id, u))
            ++nonPostees;
    QString texte = faites.size() == 1
        ? QStringLiteral("1 produit a été démarqué et retiré du stock (motif : Périmé).")
        : QStringLiteral("%1 produits ont été démarqués et retirés du stock (motif : Périmé).").arg(faites.size());
    if (ignores > 0)
        texte += QStringLiteral(" %1 lot(s) ignoré(s) (déjà traité ou stock à 0).").arg(ignores);
    // Nothing posts them later: the user is told.
    if (nonPostees > 0)
        texte += QStringLiteral(" Écriture comptable non générée pour %1 démarque(s).").arg(nonPostees);
    return texte;
}
