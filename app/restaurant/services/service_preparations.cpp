/*
 * Takes kitchen batches of dishes and menus through the statuses encours, validee, cloturee and
 * annulee, and moves stock along with them. Creation stores the batch and its component lines
 * without touching stock. Validation takes the components out of quantitestock and adds the
 * portions to the dish's stock_prepare; closing records sold and unsold portions; cancellation
 * gives the components back. Each of these three changes locks the batch row, tests the status
 * read under that lock, then writes stock, movements and the new status in one transaction.
 */
#include "restaurant/services/service_preparations.h"

#include "catalogue/services/ecriture_mouvements_stock.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/nombre_saisi.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/session/verrou_session.h"
#include "stock/services/lots_peremption.h"

#include <QDateTime>
#include <cmath>

namespace {

const QString droitVoir = QStringLiteral("resto.preparation.view");
// Also required to delete a batch and to read the dishes, components and recipes used to compose
// one.
const QString droitCreer = QStringLiteral("resto.preparation.create");

// Shared by the list and the single record, which append their own WHERE, so it must select every
// column that Preparation::depuisLigne reads. The users are LEFT JOINed because a batch has no
// validator before its validation.
const QString requetePreparations = QStringLiteral(
    "SELECT p.id, p.designation, p.quantite_a_preparer, p.statut, p.created_at, p.quantite_vendue, p.quantite_non_vendue, "
    "p.cout_total, p.commentaire, p.temps_preparation_minutes, pr.libelle AS plat, uc.name AS createur_nom, "
    "uv.name AS validateur_nom FROM preparations p JOIN produits pr ON pr.id = p.produit_id LEFT JOIN users uc ON "
    "uc.id = p.createur LEFT JOIN users uv ON uv.id = p.validateur");

const QString introuvable = QStringLiteral("Préparation introuvable.");

std::optional<double> decimalColonne(const Ligne& l, QStringView c)
{
    // NULL stays distinct from 0: a batch that was not validated has no cost, which is not the
    // same as a cost of zero.
    if (l.estNul(c))
        return std::nullopt;
    return lireDecimal(l.texte(c));
}

// The batch row, locked; refused when missing.
Ligne verrouillerPreparation(ConnexionTransaction& cx, qint64 id)
{
    // The lock lasts until the transaction ends. When two users validate the same batch, the
    // second waits here, then reads the status left by the first and is refused by the caller's
    // status test.
    const Lignes l = cx.executer(QStringLiteral("SELECT id, produit_id, statut, quantite_a_preparer FROM preparations WHERE id = "
                                                ":id FOR UPDATE"),
                                 {{"id", id}})
                         .lignes;
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    return l.first();
}

// Unlike verrouillerPreparation, a missing product is no error here: callers get nothing and carry
// on without that product's stock update.
std::optional<Ligne> verrouillerProduit(ConnexionTransaction& cx, qint64 id)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id, libelle, quantitestock, stock_prepare, cmup FROM produits WHERE id = "
                                                ":id FOR UPDATE"),
                                 {{"id", id}})
                         .lignes;
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

// Writes an absolute value, not a difference. The caller must have read the old value under a row
// lock in the same transaction, otherwise a concurrent change would be overwritten.
void ecrirePrepare(ConnexionTransaction& cx, qint64 produitId, double valeur)
{
    cx.executer(QStringLiteral("UPDATE produits SET stock_prepare = :v, updated_at = NOW() WHERE id = :id"),
                {{"v", valeur}, {"id", produitId}});
}

// Same contract as ecrirePrepare, for the ordinary stock. validerPreparation takes the lock with
// its own grouped SELECT, annulerPreparation with verrouillerProduit.
void ecrireStock(ConnexionTransaction& cx, qint64 produitId, double valeur)
{
    cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :v, updated_at = NOW() WHERE id = :id"),
                {{"v", valeur}, {"id", produitId}});
}

} // namespace

QString libelleStatutPreparation(const QString& statut)
{
    if (statut == u"encours")
        return QStringLiteral("En cours");
    if (statut == u"validee")
        return QStringLiteral("Validée");
    if (statut == u"cloturee")
        return QStringLiteral("Clôturée");
    if (statut == u"annulee")
        return QStringLiteral("Annulée");
    // An unknown code is displayed as it is stored.
    return statut;
}

QString decimalCourt(double v)
{
    // The shortest form that reads back as the same double, with ".0" added to whole numbers: 2
    // gives "2.0" and 0.25 stays "0.25". A result in exponent form is left alone, since a suffix
    // after the exponent would break it.
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (!s.contains(u'.') && !s.contains(u'e'))
        s += QStringLiteral(".0");
    return s;
}

Preparation Preparation::depuisLigne(const Ligne& l)
{
    Preparation p;
    p.id = lireEntier(l.texte(u"id"));
    p.plat = l.texte(u"plat");
    p.designation = l.texte(u"designation");
    p.quantiteAPreparer = lireEntier(l.texte(u"quantite_a_preparer"));
    // A NULL status is presented as a batch in progress.
    p.statut = l.estNul(u"statut") ? QStringLiteral("encours") : l.texte(u"statut");
    // Sixteen characters hold a "yyyy-MM-dd HH:mm" text, so the seconds are dropped.
    p.date = l.texte(u"created_at").left(16);
    p.createurNom = l.texte(u"createur_nom");
    p.quantiteVendue = entierColonne(l, u"quantite_vendue");
    p.quantiteNonVendue = entierColonne(l, u"quantite_non_vendue");
    p.coutTotal = decimalColonne(l, u"cout_total");
    p.commentaire = l.valeur(u"commentaire");
    p.tempsPreparationMinutes = entierColonne(l, u"temps_preparation_minutes");
    p.validateurNom = l.valeur(u"validateur_nom");
    return p;
}

// Fills three independent results: the filtered batches, the number of batches per status, and the
// products to filter on. The filters apply to the first only.
ListePreparations ServicePreparations::listerPreparations(std::optional<qint64> produitId, const std::optional<QString>& statut)
{
    exigerDroit(droitVoir);
    QStringList conditions;
    QVariantMap p;
    // An empty status means no filter, just like an absent one.
    if (statut && !statut->isEmpty()) {
        conditions << QStringLiteral("p.statut = :s");
        p.insert(QStringLiteral("s"), *statut);
    }
    if (produitId) {
        conditions << QStringLiteral("p.produit_id = :pr");
        p.insert(QStringLiteral("pr"), *produitId);
    }
    QString sql = requetePreparations;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The id settles the order of batches created in the same second. The limit is applied after
    // the sort, so the oldest batches are the ones left out.
    sql += QStringLiteral(" ORDER BY p.created_at DESC, p.id DESC LIMIT 2000");
    ListePreparations r;
    for (const Ligne& l : base_.requete(sql, p))
        r.preparations.append(Preparation::depuisLigne(l));
    // Counted over the whole table, so the figures do not change with the chosen filter and are
    // not capped by the limit above.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT statut, COUNT(*) AS n FROM preparations GROUP BY statut")))
        r.comptesParStatut[l.texte(u"statut")] += lireEntier(l.texte(u"n"));
    // Only products that have at least one batch are offered.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM produits WHERE id IN (SELECT produit_id FROM "
                                                       "preparations) ORDER BY libelle")))
        r.produits.append({lireEntier(l.texte(u"id")), l.texte(u"libelle")});
    return r;
}

QList<PlatPreparable> ServicePreparations::listerPlatsEtMenus()
{
    exigerDroit(droitCreer);
    QList<PlatPreparable> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle, temps_preparation_minutes, type_produit FROM produits "
                                                       "WHERE type_produit IN ('Plat', 'Menu') AND statut = 'ac' ORDER BY libelle")))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"libelle"), entierColonne(l, u"temps_preparation_minutes"),
                  l.texte(u"type_produit")});
    return r;
}

QList<ProduitComposant> ServicePreparations::listerComposantsDisponibles()
{
    exigerDroit(droitCreer);
    QList<ProduitComposant> r;
    // Without COALESCE, a product whose type is NULL would vanish from the list, because NULL NOT
    // IN (...) is not true in SQL.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle, quantitestock FROM produits WHERE statut = 'ac' AND "
                                                       "COALESCE(type_produit, '') NOT IN ('Plat', 'Menu') ORDER BY libelle")))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"libelle"), lireDecimal(l.texte(u"quantitestock"))});
    return r;
}

QList<ComposantPreparation> ServicePreparations::chargerComposition(qint64 produitId)
{
    exigerDroit(droitCreer);
    QList<ComposantPreparation> r;
    // The LEFT JOIN keeps a recipe line whose product row no longer exists; such a line gets a
    // label made from its id, for example "Produit #12".
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT c.enfant_id, c.quantite, p.libelle, p.quantitestock FROM "
                                                       "compositions c LEFT JOIN produits p ON p.id = c.enfant_id WHERE "
                                                       "c.parent_id = :p"),
                                        {{"p", produitId}})) {
        ComposantPreparation c;
        c.produitId = lireEntier(l.texte(u"enfant_id"));
        c.libelle = l.estNul(u"libelle") ? QStringLiteral("Produit #%1").arg(c.produitId) : l.texte(u"libelle");
        c.quantiteUnitaire = lireDecimal(l.texte(u"quantite"));
        c.stock = lireDecimal(l.texte(u"quantitestock"));
        r.append(c);
    }
    return r;
}

// Checks the input first, then the references inside the transaction, and writes the batch
// followed by its lines. The components' stock is not compared here: that is left to
// validerPreparation, since stock may change in between.
qint64 ServicePreparations::creerPreparation(qint64 produitId, qint64 quantite, std::optional<qint64> tempsMinutes,
                                             const QString& commentaire, const QList<QuantiteComposant>& composants)
{
    const UtilisateurActuel acteur = exigerDroit(droitCreer);
    if (quantite < 1)
        throw ErreurMetier(QStringLiteral("La quantité à préparer doit être au moins 1."));
    verifierNombre(static_cast<double>(quantite), QStringLiteral("La quantité à préparer"),
                   QStringLiteral("preparations.quantite_a_preparer"));
    if (tempsMinutes && *tempsMinutes < 1)
        throw ErreurMetier(QStringLiteral("Le temps de préparation doit être au moins 1 minute."));
    if (tempsMinutes)
        verifierNombre(static_cast<double>(*tempsMinutes), QStringLiteral("Le temps de préparation"),
                       QStringLiteral("preparations.temps_preparation_minutes"));
    verifierLongueur(commentaire, 1000, QStringLiteral("Le commentaire est trop long (1000 caractères maximum)."));
    if (composants.isEmpty())
        throw ErreurMetier(QStringLiteral("Ajoutez au moins un composant."));
    for (const QuantiteComposant& c : composants) {
        verifierNombre(c.quantiteUnitaire, QStringLiteral("La quantité unitaire"), QStringLiteral("preparation_details.quantite_unitaire"));
        // The small tolerance accepts a typed 0.001 despite binary rounding. The negated test also
        // refuses NaN, for which every ordering comparison is false.
        if (!(c.quantiteUnitaire >= 0.001 - 1e-9))
            throw ErreurMetier(QStringLiteral("La quantité unitaire de chaque composant doit être au moins 0,001."));
        // The validation writes the batch's total of each component.
        verifierNombre(c.quantiteUnitaire * static_cast<double>(quantite), QStringLiteral("La quantité totale d'un composant"),
                       QStringLiteral("preparation_details.quantite_totale"));
    }
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        const Ligne produit = exigerReference(cx, QStringLiteral("produits"), produitId, QStringLiteral("Produit introuvable."));
        const QString type = produit.texte(u"type_produit");
        // Only these two types can be prepared, the same ones that listerPlatsEtMenus offers. The
        // test is repeated on the row read in the transaction because the id comes from the
        // caller.
        if (type != u"Plat" && type != u"Menu")
            throw ErreurMetier(QStringLiteral("Seul un Plat ou un Menu peut faire l'objet d'une préparation."));
        // All components are verified before the first INSERT.
        for (const QuantiteComposant& c : composants)
            exigerReference(cx, QStringLiteral("produits"), c.produitId, QStringLiteral("Composant introuvable."));
        // The product's label is copied together with the creation time, so renaming the product
        // later leaves the batch's designation unchanged.
        const QString designation = produit.texte(u"libelle") + QStringLiteral(" - ")
                                    + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        const qint64 id = static_cast<qint64>(
            cx.executer(QStringLiteral("INSERT INTO preparations (produit_id, designation, quantite_a_preparer, "
                                       "temps_preparation_minutes, statut, commentaire, createur, created_at, updated_at) VALUES "
                                       "(:p, :d, :q, :t, 'encours', :c, :u, NOW(), NOW())"),
                        {{"p", produitId}, {"d", designation}, {"q", quantite}, {"t", parametre(tempsMinutes)},
                         {"c", texteOuNul(commentaire)}, {"u", acteur.id}})
                .dernierIdInsere);
        // Only the quantity for one portion is stored. quantite_totale, stock_avant, stock_apres
        // and cmup stay unset until validerPreparation fills them, and annulerPreparation relies
        // on them. A product passed twice gets two lines, which the validation allows for.
        for (const QuantiteComposant& c : composants)
            cx.executer(QStringLiteral("INSERT INTO preparation_details (preparation_id, produit_id, quantite_unitaire, created_at, "
                                       "updated_at) VALUES (:p, :pr, :q, NOW(), NOW())"),
                        {{"p", id}, {"pr", c.produitId}, {"q", c.quantiteUnitaire}});
        return id;
    });
}

FichePreparation ServicePreparations::chargerPreparation(qint64 id)
{
    exigerDroit(droitVoir);
    const Lignes l = base_.requete(requetePreparations + QStringLiteral(" WHERE p.id = :id"), {{"id", id}});
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    FichePreparation f;
    f.preparation = Preparation::depuisLigne(l.first());
    // Ordered by line id, the order in which creerPreparation inserted the components. The total
    // and the two stock values are empty until the batch is validated.
    for (const Ligne& d : base_.requete(QStringLiteral("SELECT d.produit_id, d.quantite_unitaire, d.quantite_totale, d.stock_avant, "
                                                       "d.stock_apres, p.libelle FROM preparation_details d LEFT JOIN produits p ON "
                                                       "p.id = d.produit_id WHERE d.preparation_id = :id ORDER BY d.id"),
                                        {{"id", id}})) {
        ComposantPreparation c;
        c.produitId = lireEntier(d.texte(u"produit_id"));
        c.libelle = d.estNul(u"libelle") ? QStringLiteral("Produit #%1").arg(c.produitId) : d.texte(u"libelle");
        c.quantiteUnitaire = lireDecimal(d.texte(u"quantite_unitaire"));
        c.quantiteTotale = decimalColonne(d, u"quantite_totale");
        c.stockAvant = decimalColonne(d, u"stock_avant");
        c.stockApres = decimalColonne(d, u"stock_apres");
        f.composants.append(c);
    }
    return f;
}

// Common path for the stock movements of a batch. The movement carries the batch id as its text
// reference, and its quantity is made positive, so the direction has to be read from the type and
// from the before and after values. The unit cost is rounded to a whole number: "1234.6" is
// recorded as 1235.
void ServicePreparations::enregistrerMouvementPreparation(ConnexionTransaction& cx, const QString& codeMagasin,
                                                          const QString& codeSociete, const QString& cmup, qint64 preparationId,
                                                          qint64 produitId, double apres, double avant, double mouv,
                                                          const QString& type, const UtilisateurActuel& auteur)
{
    enregistrerMouvementStock(cx, type, produitId,
                              {codeSociete, codeMagasin, QString::number(preparationId), auteur.id, double(std::llround(lireDecimal(cmup))),
                               std::nullopt, std::nullopt, QString()},
                              avant, apres, std::abs(mouv));
}

// Locks the batch, then its component products, and checks every shortage before the first write.
// It then deducts line by line while adding up the cost, credits the dish, and changes the status
// last.
QString ServicePreparations::validerPreparation(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("resto.preparation.valider"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        const Ligne prep = verrouillerPreparation(cx, id);
        // Keeps a batch from deducting its components twice.
        if (prep.texte(u"statut") != u"encours")
            throw ErreurMetier(QStringLiteral("Cette préparation a déjà été validée ou traitée."));
        const qint64 n = lireEntier(prep.texte(u"quantite_a_preparer"));
        const qint64 platId = lireEntier(prep.texte(u"produit_id"));
        const Lignes details = cx.executer(QStringLiteral("SELECT id, produit_id, quantite_unitaire FROM preparation_details WHERE "
                                                          "preparation_id = :id ORDER BY id"),
                                           {{"id", id}})
                                   .lignes;
        QMap<qint64, Ligne> produits;
        // A batch without lines skips the query, as an empty IN () list is not valid SQL in common
        // databases.
        if (!details.isEmpty()) {
            QList<qint64> ids;
            for (const Ligne& d : details) {
                const qint64 p = lireEntier(d.texte(u"produit_id"));
                // A product used on several lines is bound once; the lines find its row again
                // through the map.
                if (!ids.contains(p))
                    ids.append(p);
            }
            QStringList noms;
            QVariantMap par;
            for (int i = 0; i < ids.size(); ++i) {
                // Only the generated names :p0, :p1 and so on enter the SQL text; the ids
                // themselves are bound as parameters.
                noms << QStringLiteral(":p%1").arg(i);
                par.insert(QStringLiteral("p%1").arg(i), ids[i]);
            }
            for (const Ligne& l : cx.executer(QStringLiteral("SELECT id, libelle, quantitestock, cmup FROM produits WHERE id IN (")
                                                  + noms.join(QStringLiteral(", ")) + QStringLiteral(") FOR UPDATE"),
                                              par)
                                      .lignes)
                produits.insert(lireEntier(l.texte(u"id")), l);
        }
        // The shortage check applies only when the shop manages stock. Otherwise the batch is
        // validated anyway and the deduction below stops at zero.
        if (lireGestionStockMagasin(cx)) {
            // A component listed on several lines is checked on its summed quantity.
            QList<qint64> ordre;
            QMap<qint64, double> requisParProduit;
            for (const Ligne& d : details) {
                const qint64 pid = lireEntier(d.texte(u"produit_id"));
                // A component whose product row is gone is neither checked nor deducted; the loop
                // that writes the stock skips it too.
                if (!produits.contains(pid))
                    continue;
                // QMap iterates by product id, so this list remembers the order of the lines for
                // the error message.
                if (!requisParProduit.contains(pid))
                    ordre.append(pid);
                requisParProduit[pid] += lireDecimal(d.texte(u"quantite_unitaire")) * static_cast<double>(n);
            }
            QStringList manques;
            for (const qint64 pid : ordre) {
                const auto it = produits.constFind(pid);
                const double requis = requisParProduit.value(pid);
                // The tolerance absorbs rounding: 0.1 × 3 is slightly more than 0.3 in binary and
                // would otherwise be refused against a stock of 0.3. Shortages are collected
                // rather than thrown one by one, so the user sees them all at once.
                if (requis > lireDecimal(it->texte(u"quantitestock")) + 1e-9)
                    manques << QStringLiteral("Stock insuffisant : %1 (disponible : %2, requis : %3)")
                                   .arg(it->texte(u"libelle"), it->texte(u"quantitestock"), decimalCourt(requis));
            }
            if (!manques.isEmpty())
                throw ErreurMetier(QStringLiteral("Stock insuffisant pour valider la préparation.\n") + manques.join(u'\n'));
        }
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        double cout = 0;
        QMap<qint64, double> stocks; // a product listed twice starts from its stock after the first line
        for (auto it = produits.cbegin(); it != produits.cend(); ++it)
            stocks.insert(it.key(), lireDecimal(it->texte(u"quantitestock")));
        for (const Ligne& d : details) {
            const qint64 pid = lireEntier(d.texte(u"produit_id"));
            const auto it = produits.find(pid);
            if (it == produits.end())
                continue;
            // Quantity for one portion times the number of portions: 0.25 for a batch of 8 takes 2
            // from the stock.
            const double total = lireDecimal(d.texte(u"quantite_unitaire")) * static_cast<double>(n);
            const double avant = stocks.value(pid);
            // Stock never goes below zero here: with 3 in stock and 5 needed, avant is 3, apres is
            // 0 and the movement records 3, while quantite_totale still says 5.
            const double apres = std::max(0.0, avant - total);
            ecrireStock(cx, pid, apres);
            // The rows in the map keep the values read at the start, so the running stock must be
            // updated here. Two lines of 2 and 3 on a stock of 10 give 10 to 8, then 8 to 5.
            stocks[pid] = apres;
            // Freezes the figures of this validation on the line. Cancellation uses the two stock
            // values to know what to give back, even if the product has moved since.
            cx.executer(QStringLiteral("UPDATE preparation_details SET quantite_totale = :t, stock_avant = :av, stock_apres = :ap, "
                                       "cmup = :c, updated_at = NOW() WHERE id = :id"),
                        {{"t", total}, {"av", avant}, {"ap", apres}, {"c", texteOuNul(it->texte(u"cmup"))},
                         {"id", lireEntier(d.texte(u"id"))}});
            enregistrerMouvementPreparation(cx, codes.codeMagasin, codes.codeSociete, it->texte(u"cmup"), id, pid, apres, avant,
                                            avant - apres, QStringLiteral("preparation_composant"), acteur);
            // The cost counts the full quantity needed, even when less was left in stock: 2 units
            // at a cmup of 200 add 400.
            cout += lireDecimal(it->texte(u"cmup")) * total;
        }
        // Read only after the component loop, under its own lock. If the dish no longer exists,
        // the batch is still validated, without a credit to prepared stock.
        const std::optional<Ligne> plat = verrouillerProduit(cx, platId);
        if (plat) {
            const double p = lireDecimal(plat->texte(u"stock_prepare"));
            ecrirePrepare(cx, platId, p + static_cast<double>(n));
            enregistrerMouvementPreparation(cx, codes.codeMagasin, codes.codeSociete, plat->texte(u"cmup"), id, platId,
                                            p + static_cast<double>(n), p, static_cast<double>(n),
                                            QStringLiteral("preparation_plat"), acteur);
        }
        // The cost is known only once all lines are added up, so its range is checked here, just
        // before it is written.
        verifierNombre(cout, QStringLiteral("Le coût de la préparation"), QStringLiteral("preparations.cout_total"));
        cx.executer(QStringLiteral("UPDATE preparations SET statut = 'validee', validateur = :u, date_validation = NOW(), cout_total "
                                   "= :c, updated_at = NOW() WHERE id = :id"),
                    {{"u", acteur.id}, {"c", cout}, {"id", id}});
        return QStringLiteral("Préparation validée : stock des composants déduit, plat crédité.");
    });
}

// Either quantity may be left out and is then deduced from the size of the batch. Component stock
// is not touched, since the validation has already deducted it.
QString ServicePreparations::cloturerPreparation(qint64 id, std::optional<qint64> vendue, std::optional<qint64> nonVendue)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("resto.preparation.cloturer"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        const Ligne prep = verrouillerPreparation(cx, id);
        if (prep.texte(u"statut") != u"validee")
            throw ErreurMetier(QStringLiteral("Seule une préparation validée peut être clôturée."));
        const qint64 n = lireEntier(prep.texte(u"quantite_a_preparer"));
        // Each quantity is checked only if it was given; an absent one is not read as 0.
        for (const auto& q : {vendue, nonVendue})
            if (q && (*q < 0 || *q > n))
                throw ErreurMetier(QStringLiteral("Les quantités doivent être comprises entre 0 et %1.").arg(n));
        if (!vendue && !nonVendue)
            throw ErreurMetier(QStringLiteral("Saisissez la quantité vendue ou non vendue."));
        // With a batch of 10, vendue = 7 gives 3 unsold, and nonVendue = 4 alone gives 6 sold.
        // When both are given, vendue wins and the unsold quantity is recomputed from it, so the
        // two stored values always add up to n.
        const qint64 v = vendue ? *vendue : std::max<qint64>(0, n - *nonVendue);
        const qint64 nv = vendue ? std::max<qint64>(0, n - *vendue) : *nonVendue;
        const qint64 platId = lireEntier(prep.texte(u"produit_id"));
        if (const std::optional<Ligne> plat = verrouillerProduit(cx, platId)) {
            const double p = lireDecimal(plat->texte(u"stock_prepare"));
            // With nothing left in prepared stock, no movement is recorded.
            if (p > 0) {
                ecrirePrepare(cx, platId, 0);
                const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
                enregistrerMouvementPreparation(cx, codes.codeMagasin, codes.codeSociete, plat->texte(u"cmup"), id, platId, 0, p, p,
                                                QStringLiteral("preparation_cloture"), acteur);
            }
        }
        cx.executer(QStringLiteral("UPDATE preparations SET quantite_vendue = :v, quantite_non_vendue = :nv, statut = 'cloturee', "
                                   "date_cloture = NOW(), updated_at = NOW() WHERE id = :id"),
                    {{"v", v}, {"nv", nv}, {"id", id}});
        return QStringLiteral("Préparation clôturée.");
    });
}

// Undoes a validation, before or after closing. Components return to stock in both cases; the
// dish's prepared stock is reduced only for a batch that is still validee.
QString ServicePreparations::annulerPreparation(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("resto.preparation.annuler|resto.preparation.annuler_cloturee"));
    // Both rights are read up front, because the one that matters depends on the status, known
    // only once the row is locked.
    const bool peutAnnulerCloturee = aLeDroit(acteur, QStringLiteral("resto.preparation.annuler_cloturee"));
    const bool peutAnnulerValidee = aLeDroit(acteur, QStringLiteral("resto.preparation.annuler"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, acteur);
        const Ligne prep = verrouillerPreparation(cx, id);
        const QString statut = prep.texte(u"statut");
        if (statut != u"validee" && statut != u"cloturee")
            throw ErreurMetier(QStringLiteral("Seule une préparation validée ou clôturée peut être annulée."));
        if (statut == u"cloturee" && !peutAnnulerCloturee)
            throw ErreurMetier(QStringLiteral("Vous n'êtes pas autorisé à annuler une préparation déjà clôturée."));
        if (statut == u"validee" && !peutAnnulerValidee)
            refuserDroit();
        const qint64 n = lireEntier(prep.texte(u"quantite_a_preparer"));
        const qint64 platId = lireEntier(prep.texte(u"produit_id"));
        const std::optional<Ligne> plat = verrouillerProduit(cx, platId);
        const double p = plat ? lireDecimal(plat->texte(u"stock_prepare")) : 0;
        // With 10 portions prepared and only 7 left, the batch is refused. A closed batch is not
        // tested, since closing has already emptied the prepared stock.
        if (statut == u"validee" && p + 1e-9 < static_cast<double>(n))
            throw ErreurMetier(QStringLiteral("Annulation impossible : une partie de ce lot a déjà été vendue. Clôturez la "
                                              "préparation à la place."));
        // The recorded stocks come first: 3 before and 0 after give back 3, even if
        // quantite_totale is 5. If either stock is NULL, the recorded total is used, and without a
        // total, the unit quantity times n.
        const Lignes details = cx.executer(QStringLiteral("SELECT produit_id, quantite_unitaire, quantite_totale, stock_avant, "
                                                          "stock_apres FROM preparation_details WHERE preparation_id = :id ORDER BY id"),
                                           {{"id", id}})
                                   .lignes;
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        for (const Ligne& d : details) {
            const qint64 pid = lireEntier(d.texte(u"produit_id"));
            // The product is read again for each line, so a component listed twice starts from the
            // stock that the previous line has just written.
            const std::optional<Ligne> c = verrouillerProduit(cx, pid);
            if (!c)
                continue;
            // What the validation took from the stock (less than the total when the stock ran short).
            const double rendu = !d.estNul(u"stock_avant") && !d.estNul(u"stock_apres")
                                     ? lireDecimal(d.texte(u"stock_avant")) - lireDecimal(d.texte(u"stock_apres"))
                                 : d.estNul(u"quantite_totale")
                                     ? lireDecimal(d.texte(u"quantite_unitaire")) * static_cast<double>(n)
                                     : lireDecimal(d.texte(u"quantite_totale"));
            const double avant = lireDecimal(c->texte(u"quantitestock"));
            // Added to the current stock rather than restoring stock_avant, which keeps the sales
            // and deliveries made since the validation.
            ecrireStock(cx, pid, avant + rendu);
            enregistrerMouvementPreparation(cx, codes.codeMagasin, codes.codeSociete, c->texte(u"cmup"), id, pid, avant + rendu,
                                            avant, rendu, QStringLiteral("preparation_annulation_composant"), acteur);
        }
        if (statut == u"validee" && plat) {
            // The test above tolerates a prepared stock a hair below n, so the result is held at
            // zero instead of turning slightly negative.
            const double apres = std::max(0.0, p - static_cast<double>(n));
            ecrirePrepare(cx, platId, apres);
            enregistrerMouvementPreparation(cx, codes.codeMagasin, codes.codeSociete, plat->texte(u"cmup"), id, platId, apres, p,
                                            static_cast<double>(n), QStringLiteral("preparation_annulation_plat"), acteur);
        }
        cx.executer(QStringLiteral("UPDATE preparations SET statut = 'annulee', annulateur = :u, date_annulation = NOW(), updated_at "
                                   "= NOW() WHERE id = :id"),
                    {{"u", acteur.id}, {"id", id}});
        return QStringLiteral("Préparation annulée : stock des composants restitué.");
    });
}

// Removes a batch that has not moved any stock yet.
QString ServicePreparations::supprimerPreparation(qint64 id)
{
    exigerDroit(droitCreer);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its lines go with it (their foreign key).
        supprimerReference(cx, QStringLiteral("preparations"), id, introuvable, [](const Ligne& p, const Dependances&) {
            // Once validated, a batch has changed stocks that a deletion would not give back.
            // Throwing from this callback refuses the deletion, with the status taken from the row
            // it receives.
            if (p.texte(u"statut") != u"encours")
                throw ErreurMetier(QStringLiteral("Seule une préparation en cours peut être supprimée."));
        });
        return QStringLiteral("Préparation supprimée.");
    });
}
