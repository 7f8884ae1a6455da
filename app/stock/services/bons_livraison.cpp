/*
 * Manages delivery notes (bonlivraisons) and their lines (achats), from creation to validation,
 * cancellation or deletion. A note starts 'encours', the only state in which its lines may change;
 * 'valide' means its quantities are in stock, 'annuler' that they were taken out again. The public
 * operations check a right first, and those that write then lock the note inside a transaction
 * before judging its status. Validation and cancellation move stock and average cost in one
 * transaction, and the accounting entries follow in a second one. The status of a linked order
 * follows that of its notes.
 */
#include "stock/services/bons_livraison.h"

#include "catalogue/services/ecriture_mouvements_stock.h"
#include "catalogue/services/tva_ligne.h"
#include "accounting/services/contexte_comptable.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/garde.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/session/verrou_session.h"
#include "stock/services/compteurs_achats.h"

#include <QDateTime>
#include <QRegularExpression>
#include <functional>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Shared by the line edits and the deletion of a line, so a cancelled note gives the same answer
// in both.
const QString messageAnnule = QStringLiteral("Ce bon de livraison est annulé.");

// "2024-03-05 10:20:00" gives "2024-03-05"; a text without a space is returned whole, and null
// becomes an empty text.
QString partieDate(const std::optional<QString>& v)
{
    const QString t = v.value_or(QString());
    const qsizetype i = t.indexOf(u' ');
    return i < 0 ? t : t.left(i);
}

// Plain decimal text: no decimals when whole.
QString nombre(double v)
{
    // Below 1e15 a whole double converts to qint64 exactly, so 12.0 prints as 12. The bound also
    // keeps huge values out of the conversion.
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'f', 3).remove(QRegularExpression(QStringLiteral("0+$")));
}

// The note row locked; refuses a missing one.
Ligne verrouillerBon(ConnexionTransaction& cx, qint64 id)
{
    // Its guard too, written by every edit and by the validation: on a cluster they conflict instead of passing each other.
    ecrireGarde(cx, QStringLiteral("bonlivraisons"), id);
    // The status is read under the row lock, so what the caller decides from it holds until its
    // transaction ends.
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM bonlivraisons WHERE id = :id FOR UPDATE"), {{"id", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Bon de livraison introuvable."));
    return l.first();
}

// A note whose lines may still change: neither validated nor cancelled.
Ligne verrouillerBonEnCours(ConnexionTransaction& cx, qint64 id)
{
    // The checks come after the lock: before it, another workstation could validate the note
    // between the check and the edit.
    Ligne b = verrouillerBon(cx, id);
    if (b.texte(u"statut") == u"valide")
        throw ErreurMetier(QStringLiteral("Ce BL est déjà validé."));
    if (b.texte(u"statut") == u"annuler")
        throw ErreurMetier(messageAnnule);
    return b;
}

// The working copy of a locked product. valider() and annuler() update it line by line, so a
// second line of the same product starts from the result of the first.
struct EtatProduit {
    QString libelle;
    double stock = 0;
    double cmup = 0;
};

// The products locked in ascending id order (as every stock writer does);
// refuses the first one missing.
QMap<qint64, EtatProduit> verrouillerProduits(ConnexionTransaction& cx, const QList<qint64>& ids)
{
    QMap<qint64, EtatProduit> r;
    // The set removes the ids repeated by several lines, and the sort is needed because a set has
    // no order. Two transactions that take their locks in the same order do not block each other
    // in a circle.
    QList<qint64> tries = QSet<qint64>(ids.begin(), ids.end()).values();
    std::sort(tries.begin(), tries.end());
    // An empty list would produce "IN ()", which MySQL rejects.
    if (tries.isEmpty())
        return r;
    QStringList liste;
    for (qint64 id : tries)
        liste << QString::number(id);
    const Lignes l = cx.executer(QStringLiteral("SELECT id, libelle, quantitestock, cmup FROM produits WHERE id IN (%1) "
                                                "ORDER BY id FOR UPDATE")
                                     .arg(liste.join(u',')))
                         .lignes;
    for (const Ligne& p : l)
        r.insert(lireEntier(p.valeur(u"id")),
                 {p.texte(u"libelle"), lireDecimal(p.valeur(u"quantitestock")), lireDecimal(p.valeur(u"cmup"))});
    // The query leaves out a missing product without an error, so the ids asked for are compared
    // with those found.
    for (qint64 id : tries)
        if (!r.contains(id))
            throw ErreurMetier(QStringLiteral("Produit introuvable (n° %1).").arg(id));
    return r;
}

qint64 prochainNumeroBL(ConnexionTransaction& cx)
{
    // The counter row is the first lock of a creation; seeded once from the
    // highest numeric code, so a number is never given twice.
    qint64 n = verrouillerCompteurAchats(cx, QStringLiteral("bonlivraison"));
    // A counter at 0 has not been used yet. The pattern keeps only codes made of BL and digits,
    // and SUBSTRING from position 3 drops the prefix: if the highest is BL0042, n is 42 and the
    // new note gets 43. With no such code the first number is 1.
    if (n == 0)
        n = lireEntier(cx.executer(QStringLiteral("SELECT COALESCE(MAX(CAST(SUBSTRING(codeBL, 3) AS UNSIGNED)), 0) AS m FROM "
                                                  "bonlivraisons WHERE codeBL REGEXP '^BL[0-9]+$'"))
                           .lignes.first()
                           .valeur(u"m"));
    ++n;
    // Written in the creation's own transaction, so if the creation fails the counter goes back
    // with it.
    cx.executer(QStringLiteral("UPDATE compteurs_achats SET valeur = :v WHERE cle = 'bonlivraison'"), {{"v", n}});
    return n;
}

// The product's rate as every sale reads it: 0 is exempt, no rate takes the default rate.
double tauxTva(ConnexionTransaction& cx, const Ligne& produit)
{
    // The default rate is read from the database only when the product has no rate or a negative
    // one; otherwise 0 is passed in its place.
    const std::optional<double> taux = tauxTvaDuProduit(produit);
    return tauxTvaLigne(taux, taux && *taux >= 0 ? 0 : lireTauxTvaDefaut(cx));
}

// Accepts a day alone, or a day followed by a space or T and a readable time: "2025-01-31",
// "2025-01-31 10:20" and "2025-01-31T10:20:00" pass, "31/01/2025" does not. The callers store only
// the first ten characters, so the time is checked but not kept.
bool estDatePeremptionValide(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.size() < 10 || !estDateIsoValide(t.left(10)))
        return false;
    if (t.size() == 10)
        return true;
    const QString reste = t.mid(10);
    if (reste.front() != u' ' && reste.front() != u'T')
        return false;
    return QTime::fromString(reste.mid(1), Qt::ISODate).isValid() ||
           QTime::fromString(reste.mid(1), QStringLiteral("HH:mm")).isValid();
}

// Runs a follow-up step once the main transaction is committed. An error here must not look like a
// failure of the whole operation, so it is returned beside the `partiel` message instead of being
// thrown.
ResultatBonLivraison apresTransaction(const QString& succes, const QString& partiel, const std::function<void()>& f)
{
    try {
        f();
        return {succes, std::nullopt};
    } catch (const ErreurMetier& e) {
        return {partiel, e.message()};
    } catch (const std::exception& e) {
        return {partiel, QString::fromUtf8(e.what())};
    }
}

} // namespace

// The supplier's name is no column of the note: the query must supply it under the alias
// `fournisseur`, as lister() does. The note's date is cut to the day, while the validation date
// keeps its time and stays empty for a note not yet validated.
BonLivraison BonLivraison::depuisLigne(const Ligne& l)
{
    BonLivraison b;
    b.id = lireEntier(l.valeur(u"id"));
    b.numbl = l.texte(u"numbl");
    b.codeBL = l.texte(u"codeBL");
    b.fournisseur = l.valeur(u"fournisseur");
    b.date = partieDate(l.valeur(u"dateBL"));
    b.statut = l.texte(u"statut");
    b.montantHT = lireDecimal(l.valeur(u"montantHT"));
    b.montantTTC = lireDecimal(l.valeur(u"montantTTC"));
    b.dateValidation = l.valeur(u"dateValidation");
    return b;
}

// Quantities are rounded to whole numbers, halves away from zero, so a stored 2.5 is shown as 3.
// The label comes from the join with the products in listerLignes().
LigneBonLivraison LigneBonLivraison::depuisLigne(const Ligne& l)
{
    LigneBonLivraison r;
    r.id = lireEntier(l.valeur(u"id"));
    r.produitId = lireEntier(l.valeur(u"produit_id"));
    r.libelle = l.texte(u"libelle");
    r.quantiteCommandee = qint64(std::llround(lireDecimal(l.valeur(u"quantiteCommandee"))));
    r.quantiteLivree = qint64(std::llround(lireDecimal(l.valeur(u"quantiteLivree"))));
    r.puAchatHT = lireDecimal(l.valeur(u"puAchatHT"));
    r.totalTTC = lireDecimal(l.valeur(u"totalTTC"));
    r.datePeremption = partieDate(l.valeur(u"datePeremption"));
    r.arsi = entierColonne(l, u"arsi");
    return r;
}

// "2024-03-05 14:07:33" gives "05/03/2024 14:07". The database's form is tried first, then ISO; a
// text that fits neither is returned as it came, so a message built with it still shows something.
QString formaterDateHeureCourte(const QString& texte)
{
    QDateTime d = QDateTime::fromString(texte.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(texte.trimmed(), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : texte;
}

// ouvert: liste de choix des produits actifs (libellés)
QList<QPair<qint64, QString>> listerProduitsActifs(BaseDonnees& base)
{
    QList<QPair<qint64, QString>> r;
    // Sorting on the id after the label gives products of the same name a fixed order.
    for (const Ligne& l : base.requete(QStringLiteral("SELECT id, libelle FROM produits WHERE statut = 'ac' ORDER BY libelle, id")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle")});
    return r;
}

// Returns one page of the notes in a given status, with the total that the footer needs. The
// search looks in the note's number, the supplier's name and the order's number; an empty one adds
// no condition.
PageBonsLivraison ServiceBonsLivraison::lister(int page, const QString& recherche, const QString& statut)
{
    exigerDroit(QStringLiteral("livraisons.view"));
    const QString q = recherche.trimmed();
    QString where = QStringLiteral(" WHERE b.statut = :s");
    QVariantMap p{{"s", statut}};
    if (!q.isEmpty()) {
        where += QStringLiteral(" AND (b.numbl LIKE :q OR f.nom LIKE :q OR c.noCommande LIKE :q)");
        p.insert(QStringLiteral("q"), motifContient(q));
    }
    // Left joins keep the notes that have no order or whose supplier is gone. The page and the
    // count share these joins and the same condition, so the total matches the filter.
    const QString joins = QStringLiteral(" FROM bonlivraisons b LEFT JOIN fournisseurs f ON f.idFour = b.fournisseur_id "
                                         "LEFT JOIN commandes c ON c.id = b.commande_id");
    // Notes in progress have no validation date yet, so they are sorted on their own date. The id
    // settles equal dates: without it, a note could show on two pages or on none.
    const QString ordre = statut == u"encours" ? QStringLiteral(" ORDER BY b.dateBL DESC, b.id DESC")
                                                : QStringLiteral(" ORDER BY b.dateValidation DESC, b.id DESC");
    PageBonsLivraison r;
    // A negative page reads the first one. The conversion to qint64 comes before the
    // multiplication, so a large page number does not overflow an int.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT b.*, f.nom AS fournisseur") + joins + where + ordre +
                                            QStringLiteral(" LIMIT %1 OFFSET %2").arg(taillePage).arg(qint64(std::max(page, 0)) * taillePage),
                                        p))
        r.bons.append(BonLivraison::depuisLigne(l));
    r.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n") + joins + where, p).first().valeur(u"n"));
    return r;
}

// Lists the orders that creer() will accept. The list may be out of date by the time one is
// chosen, which is why creer() reads the status again under a lock.
QList<CommandeDisponible> ServiceBonsLivraison::listerCommandesValidees()
{
    exigerDroit(QStringLiteral("livraisons.view"));
    QList<CommandeDisponible> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT c.id, c.noCommande, f.nom FROM commandes c LEFT JOIN fournisseurs f "
                                                       "ON f.idFour = c.fournisseur_id WHERE c.statut = 'valide' "
                                                       "ORDER BY c.dateCommande DESC, c.id DESC")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"noCommande"), l.texte(u"nom")});
    return r;
}

// Creates a note in progress, empty or filled with the lines of an order. The typed values are
// checked before the transaction, so a bad entry takes no lock. The note, its lines, its code and
// the order's new status are then written together or not at all.
QString ServiceBonsLivraison::creer(std::optional<qint64> commandeId, const QString& commentaire, const QString& dateBL,
                                    qint64 fournisseurId, const QString& numblSaisi)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("livraisons.create"));
    const QString numbl = numblSaisi.trimmed();
    if (numbl.isEmpty())
        throw ErreurMetier(QStringLiteral("Le numéro de BL est obligatoire."));
    verifierLongueur(numbl, 100, QStringLiteral("Le numéro de BL est trop long."));
    const QString date = dateBL.trimmed();
    if (date.isEmpty())
        throw ErreurMetier(QStringLiteral("La date du BL est obligatoire."));
    // The first ten characters must form a valid day, and anything after them must start with a
    // space. Only the day is stored, so "2024-03-05 10:20" is kept as 2024-03-05.
    if (!estDateIsoValide(date.left(10)) || (date.size() > 10 && date.at(10) != u' '))
        throw ErreurMetier(QStringLiteral("La date du BL n'est pas valide."));
    verifierLongueur(commentaire, 1000, QStringLiteral("Le commentaire est trop long."));
    // An order id of 0 means no order, as an absent one does.
    if (commandeId && *commandeId == 0)
        commandeId.reset();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        exigerReference(cx, QStringLiteral("fournisseurs"), fournisseurId, QStringLiteral("Fournisseur introuvable."));
        if (commandeId) {
            // The lock makes a second creation for the same order wait; it then reads the status
            // left by the first.
            const Lignes c = cx.executer(QStringLiteral("SELECT statut FROM commandes WHERE id = :id FOR UPDATE"),
                                         {{"id", *commandeId}})
                                 .lignes;
            if (c.isEmpty())
                throw ErreurMetier(QStringLiteral("Commande introuvable."));
            // One note per order: a second workstation finds it 'encoursbl'.
            if (c.first().texte(u"statut") != u"valide")
                throw ErreurMetier(QStringLiteral("Cette commande n'est pas disponible pour un bon de livraison."));
        }
        // The number is padded to four digits and grows beyond them when needed: 7 gives BL0007
        // and 12345 gives BL12345.
        const QString code = QStringLiteral("BL") + QStringLiteral("%1").arg(prochainNumeroBL(cx), 4, 10, QLatin1Char('0'));
        // A cancelled note does not count here, so its number can be entered again for the same
        // supplier.
        if (!cx.executer(QStringLiteral("SELECT id FROM bonlivraisons WHERE numbl = :n AND fournisseur_id = :f AND YEAR(dateBL) = :a "
                                        "AND statut <> 'annuler' LIMIT 1 FOR UPDATE"),
                         {{"n", numbl}, {"f", fournisseurId}, {"a", QDate::currentDate().year()}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce numéro de BL existe déjà pour ce fournisseur."));
        const qint64 id =
            cx.executer(QStringLiteral("INSERT INTO bonlivraisons (numbl, fournisseur_id, commentaire, commande_id, dateBL, createur, "
                                       "statut, codeBL, created_at, updated_at) VALUES (:n, :f, :c, :o, :d, :u, 'encours', :code, "
                                       "NOW(), NOW())"),
                        {{"n", numbl},
                         {"f", fournisseurId},
                         {"c", texteOuNul(commentaire)},
                         {"o", parametre(commandeId)},
                         {"d", date.left(10)},
                         {"u", u.id},
                         {"code", code}})
                .dernierIdInsere;
        if (commandeId) {
            // The lines are copied inside the database with the order's prices and quantities, and
            // the tax is the difference of the two totals, a null counting as 0. quantiteLivree is
            // not set: the quantity received is entered later through enregistrerLignes(), and
            // valider() reads only that one.
            cx.executer(QStringLiteral("INSERT INTO achats (bonlivraison_id, produit_id, puAchatHT, puAchatTTC, quantiteCommandee, "
                                       "commande_id, totalHT, totalTTC, valeurTVA, codeBL, createur, statut, created_at, updated_at) "
                                       "SELECT :b, produit_id, puAchatHT, puAchatTTC, quantiteCommandee, commande_id, totalHT, "
                                       "totalTTC, COALESCE(totalTTC, 0) - COALESCE(totalHT, 0), :code, :u, 'encours', NOW(), NOW() "
                                       "FROM commande_details WHERE commande_id = :o ORDER BY id"),
                        {{"b", id}, {"code", code}, {"u", QString::number(u.id)}, {"o", *commandeId}});
            // The order leaves the 'valide' status, so listerCommandesValidees() stops offering it
            // until its notes are cancelled or deleted.
            cx.executer(QStringLiteral("UPDATE commandes SET statut = 'encoursbl', updated_at = NOW() WHERE id = :o"),
                        {{"o", *commandeId}});
        }
    });
    return QStringLiteral("Facture (BL) créée.");
}

// The left join keeps a line whose product no longer exists, then without a label. Lines come in
// the order they were added.
QList<LigneBonLivraison> ServiceBonsLivraison::listerLignes(qint64 bonLivraisonId)
{
    exigerDroit(QStringLiteral("livraisons.view"));
    QList<LigneBonLivraison> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT a.*, p.libelle FROM achats a LEFT JOIN produits p ON p.id = a.produit_id "
                                                       "WHERE a.bonlivraison_id = :b ORDER BY a.id"),
                                        {{"b", bonLivraisonId}}))
        r.append(LigneBonLivraison::depuisLigne(l));
    return r;
}

// Adds a product to a note in progress, or raises the quantity of the line it already has there.
// Stock does not move yet; valider() does that.
QString ServiceBonsLivraison::ajouterLigne(qint64 bonLivraisonId, const QString& datePeremption, qint64 produitId, qint64 quantite)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("livraisons.create"));
    if (quantite < 1)
        throw ErreurMetier(QStringLiteral("La quantité livrée doit être au moins 1."));
    // The quantity is checked against the column that will hold it, before a transaction is
    // opened.
    verifierNombre(double(quantite), QStringLiteral("La quantité livrée"), QStringLiteral("achats.quantiteLivree"));
    if (datePeremption.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("La date de péremption est obligatoire."));
    if (!estDatePeremptionValide(datePeremption))
        throw ErreurMetier(QStringLiteral("Date de péremption invalide."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        // The note's lock also orders two additions of the same product: the second one waits,
        // then finds the line inserted by the first.
        const Ligne b = verrouillerBonEnCours(cx, bonLivraisonId);
        const Ligne produit = exigerReference(cx, QStringLiteral("produits"), produitId, QStringLiteral("Produit non trouvé."));
        const double t = tauxTva(cx, produit);
        const double ht = lireDecimal(produit.valeur(u"prixachatht"));
        // With 1000 before tax, no price with tax and a rate of 18, ttc becomes 1180. A price with
        // tax already set on the product is kept, even if the rate would give another.
        double ttc = lireDecimal(produit.valeur(u"prixachatttc"));
        // A product priced without tax only gets its TTC from the rate.
        if (ttc <= 0 && ht > 0)
            ttc = ht * (1 + t / 100);
        const Lignes existante = cx.executer(QStringLiteral("SELECT * FROM achats WHERE produit_id = :p AND bonlivraison_id = :b "
                                                            "ORDER BY id LIMIT 1 FOR UPDATE"),
                                             {{"p", produitId}, {"b", bonLivraisonId}})
                                     .lignes;
        // The existing line keeps its own purchase prices and expiry date, and only the quantity
        // and totals change. With 5 delivered and 3 added at 100 before tax, n is 8 and totalHT is
        // 800.
        if (!existante.isEmpty()) {
            const Ligne& l = existante.first();
            const double n = lireDecimal(l.valeur(u"quantiteLivree")) + double(quantite);
            const double totalHT = lireDecimal(l.valeur(u"puAchatHT")) * n;
            const double totalTTC = lireDecimal(l.valeur(u"puAchatTTC")) * n;
            cx.executer(QStringLiteral("UPDATE achats SET quantiteLivree = :n, totalHT = :h, totalTTC = :t, valeurTVA = :v, "
                                       "updated_at = NOW() WHERE id = :id"),
                        {{"n", n}, {"h", totalHT}, {"t", totalTTC}, {"v", totalTTC - totalHT}, {"id", l.valeur(u"id").value()}});
            return QStringLiteral("Quantité mise à jour pour ce produit.");
        }
        const double q = double(quantite);
        // The prices, the average cost and the note's code are copied into the line, so a later
        // change to the product leaves them as they were. The tax is the unit difference times the
        // quantity, which equals totalTTC - totalHT.
        cx.executer(QStringLiteral("INSERT INTO achats (bonlivraison_id, produit_id, quantiteLivree, codeBL, puAchatHT, puAchatTTC, "
                                   "valeurTVA, cmup, datePeremption, statut, totalHT, totalTTC, created_at, updated_at) VALUES "
                                   "(:b, :p, :q, :code, :ht, :ttc, :v, :cmup, :d, 'encours', :th, :tt, NOW(), NOW())"),
                    {{"b", bonLivraisonId},
                     {"p", produitId},
                     {"q", q},
                     {"code", b.valeur(u"codeBL").value_or(QString())},
                     {"ht", ht},
                     {"ttc", ttc},
                     {"v", (ttc - ht) * q},
                     {"cmup", lireDecimal(produit.valeur(u"cmup"))},
                     {"d", datePeremption.trimmed().left(10)},
                     {"th", ht * q},
                     {"tt", ttc * q}});
        return QStringLiteral("Article ajouté au BL.");
    });
}

// Saves the edited lines of a note as one batch. The entries are all checked before the
// transaction, and an error inside it cancels the whole batch, so the note is not left half
// updated.
QString ServiceBonsLivraison::enregistrerLignes(qint64 bonLivraisonId, const QList<SaisieLigneBonLivraison>& lignes)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("livraisons.create"));
    if (lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune donnée valide à mettre à jour."));
    for (const SaisieLigneBonLivraison& s : lignes) {
        // Zero is accepted, unlike in ajouterLigne(): it marks a line of which nothing was
        // received, and valider() closes it without moving stock.
        if (s.quantite < 0)
            throw ErreurMetier(QStringLiteral("La quantité ne peut pas être négative."));
        verifierNombre(double(s.quantite), QStringLiteral("La quantité"), QStringLiteral("achats.quantiteLivree"));
        verifierNombre(s.puAchatHT, QStringLiteral("Le prix d'achat"), QStringLiteral("achats.puAchatHT"));
        if (s.puAchatHT < 0)
            throw ErreurMetier(QStringLiteral("Le prix d'achat ne peut pas être négatif."));
        if (!estDatePeremptionValide(s.datePeremption))
            throw ErreurMetier(QStringLiteral("Date de péremption invalide."));
    }
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        verrouillerBonEnCours(cx, bonLivraisonId);
        for (const SaisieLigneBonLivraison& s : lignes) {
            const Lignes a =
                cx.executer(QStringLiteral("SELECT bonlivraison_id, produit_id FROM achats WHERE id = :id"), {{"id", s.id}}).lignes;
            // A line deleted since the screen read it is skipped, and the others are still saved.
            if (a.isEmpty())
                continue;
            // The lock covers this note only. A line of another note could belong to one already
            // validated, so it stops the batch.
            if (lireEntier(a.first().valeur(u"bonlivraison_id")) != bonLivraisonId)
                throw ErreurMetier(QStringLiteral("L'article %1 n'appartient pas à ce BL.").arg(s.id));
            const Lignes pr = cx.executer(QStringLiteral("SELECT tva FROM produits WHERE id = :p"),
                                          {{"p", a.first().valeur(u"produit_id").value_or(QStringLiteral("0"))}})
                                  .lignes;
            // Without its product the line has no tax rate to compute with, so it is left
            // unchanged.
            if (pr.isEmpty())
                continue;
            const double t = tauxTva(cx, pr.first());
            const double p = s.puAchatHT;
            const double q = double(s.quantite);
            // The totals are rounded once, from the exact product, and not built from the rounded
            // unit price. For 100 units at 10.33 and a rate of 18, totalTTC is 1218.94, while 100
            // times the rounded 12.19 would give 1219.00.
            const double totalHT = arrondirCentimes(p * q);
            const double totalTTC = arrondirCentimes(q * p * (1 + t / 100));
            // The tax is stored as the difference of the two rounded totals, so that the three
            // amounts of the line agree.
            cx.executer(QStringLiteral("UPDATE achats SET quantiteLivree = :q, arsi = :arsi, puAchatHT = :p, puAchatTTC = :pt, "
                                       "totalHT = :th, totalTTC = :tt, valeurTVA = :v, datePeremption = :d, updated_at = NOW() "
                                       "WHERE id = :id"),
                        {{"q", q},
                         {"arsi", parametre(s.arsi)},
                         {"p", p},
                         {"pt", arrondirCentimes(p * (1 + t / 100))},
                         {"th", totalHT},
                         {"tt", totalTTC},
                         {"v", totalTTC - totalHT},
                         {"d", s.datePeremption.trimmed().left(10)},
                         {"id", s.id}});
        }
    });
    return QStringLiteral("Modifications appliquées.");
}

// Only the line's id is given, so the note is found through the line and then locked, as its
// status decides whether the deletion is allowed.
QString ServiceBonsLivraison::supprimerLigne(qint64 ligneId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("livraisons.create"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        const Lignes a =
            cx.executer(QStringLiteral("SELECT bonlivraison_id FROM achats WHERE id = :id"), {{"id", ligneId}}).lignes;
        if (a.isEmpty())
            throw ErreurMetier(QStringLiteral("Produit non trouvé."));
        // verrouillerBon() is used rather than verrouillerBonEnCours() so that a validated note
        // gets a message about deleting, not about validating.
        const Ligne b = verrouillerBon(cx, lireEntier(a.first().valeur(u"bonlivraison_id")));
        if (b.texte(u"statut") == u"valide")
            throw ErreurMetier(QStringLiteral("Impossible de supprimer un article d'un BL validé."));
        if (b.texte(u"statut") == u"annuler")
            throw ErreurMetier(messageAnnule);
        // The line was read before the note was locked and may be gone by now, so the message for
        // a missing line is given here too. The empty function adds no condition on dependent
        // rows.
        supprimerReference(cx, QStringLiteral("achats"), ligneId, QStringLiteral("Produit non trouvé."), [](const Ligne&, const Dependances&) {});
    });
    return QStringLiteral("Produit supprimé.");
}

// Takes the delivered quantities into stock, recomputes each product's average cost and closes the
// note. The accounting entry comes after the commit, so a failure there leaves the note validated
// and is reported in the result.
ResultatBonLivraison ServiceBonsLivraison::valider(qint64 bonLivraisonId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("livraisons.valider"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        const Ligne b = verrouillerBonEnCours(cx, bonLivraisonId);
        // Read once the note is locked: the edits made through this service take the same lock, so
        // the lines stay as read until the commit.
        const Lignes lignes =
            cx.executer(QStringLiteral("SELECT * FROM achats WHERE bonlivraison_id = :b ORDER BY id"), {{"b", bonLivraisonId}}).lignes;
        if (lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucun article dans ce BL."));
        QList<qint64> ids;
        for (const Ligne& l : lignes)
            ids.append(lireEntier(l.valeur(u"produit_id")));
        // The products are locked together before the first update, since locking them one by one
        // in line order could leave two validations each waiting for the other.
        QMap<qint64, EtatProduit> produits = verrouillerProduits(cx, ids);
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        const Lignes jour = cx.executer(QStringLiteral("SELECT id FROM journees WHERE statut = 'Ouvert' LIMIT 1")).lignes;
        // With no open day the movements carry no day, and the validation still goes through.
        const std::optional<qint64> journee = jour.isEmpty() ? std::nullopt : std::optional(lireEntier(jour.first().valeur(u"id")));
        for (const Ligne& l : lignes) {
            const qint64 idLigne = lireEntier(l.valeur(u"id"));
            const qint64 idProduit = lireEntier(l.valeur(u"produit_id"));
            const double q = lireDecimal(l.valeur(u"quantiteLivree"));
            // A line with nothing received is closed with nothing remaining; it changes neither
            // stock nor cost and writes no movement.
            if (q <= 0) {
                cx.executer(QStringLiteral("UPDATE achats SET statut = 'valide', quantiteReste = 0, updated_at = NOW() WHERE id = :id"),
                            {{"id", idLigne}});
                continue;
            }
            // A reference into the map, not a copy: the new stock and cost must be there for the
            // next line of the same product.
            EtatProduit& p = produits[idProduit];
            const double s = p.stock;
            const double prix = lireDecimal(l.valeur(u"puAchatHT"));
            const double n = s + q;
            // The average is weighted by quantity: 10 in stock at 100 plus 5 received at 130 give
            // (1000 + 650) / 15 = 110. When stock was so negative that n is still 0 or less, the
            // old cost is kept, which also avoids a division by zero.
            if (n > 0)
                p.cmup = (p.cmup * s + prix * q) / n;
            p.stock = n;
            cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :n, cmup = :c, updated_at = NOW() WHERE id = :id"),
                        {{"n", n}, {"c", p.cmup}, {"id", idProduit}});
            // quantiteReste starts as the quantity received, rounded to a whole number.
            cx.executer(QStringLiteral("UPDATE achats SET statut = 'valide', quantiteReste = :r, updated_at = NOW() WHERE id = :id"),
                        {{"r", arrondir(q, 0)}, {"id", idLigne}});
            // The movement keeps the stock before, the stock after and the quantity, with the
            // note's number as its reference. It shares the transaction of the stock update, so
            // neither is stored without the other.
            enregistrerMouvementStock(cx, QStringLiteral("ES_bl/facture"), idProduit,
                                      {codes.codeSociete, codes.codeMagasin, b.texte(u"numbl"), u.id, arrondir(p.cmup, 0), journee,
                                       std::nullopt, QString()},
                                      s, n, q);
        }
        // The note's amounts are summed from the stored lines and rounded to whole units; COALESCE
        // gives 0 when the lines hold no total.
        const Ligne t = cx.executer(QStringLiteral("SELECT COALESCE(SUM(totalHT), 0) AS ht, COALESCE(SUM(totalTTC), 0) AS ttc "
                                                   "FROM achats WHERE bonlivraison_id = :b"),
                                    {{"b", bonLivraisonId}})
                            .lignes.first();
        cx.executer(QStringLiteral("UPDATE bonlivraisons SET statut = 'valide', montantHT = :ht, montantTTC = :ttc, dateValidation = "
                                   "NOW(), modificateur = :u, updated_at = NOW() WHERE id = :b"),
                    {{"ht", arrondir(lireDecimal(t.valeur(u"ht")), 0)},
                     {"ttc", arrondir(lireDecimal(t.valeur(u"ttc")), 0)},
                     {"u", u.id},
                     {"b", bonLivraisonId}});
        if (!b.estNul(u"commande_id"))
            cx.executer(QStringLiteral("UPDATE commandes SET statut = 'livree', updated_at = NOW() WHERE id = :o"),
                        {{"o", b.valeur(u"commande_id").value()}});
    });
    // The stock part is committed at this point. A failed entry changes the message to "BL
    // validé." and adds the error, and calling valider() again would be refused because the note
    // is already validated.
    return apresTransaction(QStringLiteral("BL validé avec succès."), QStringLiteral("BL validé."), [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) { comptabiliserAchatDansTransaction(cx, bonLivraisonId, u); });
    });
}

// Derives the order's status from the notes that remain, instead of undoing the last change. It
// runs in the caller's transaction, after the note was cancelled or deleted, or that note would
// still be counted.
void ServiceBonsLivraison::recalculerStatutCommande(ConnexionTransaction& cx, qint64 commandeId)
{
    // The order is locked before its notes are counted; if it no longer exists there is nothing to
    // update.
    if (cx.executer(QStringLiteral("SELECT id FROM commandes WHERE id = :o FOR UPDATE"), {{"o", commandeId}}).lignes.isEmpty())
        return;
    // In MySQL a comparison is worth 1 or 0, so the sum counts the validated notes. Over no rows
    // the sum is null, hence the COALESCE.
    const Ligne c = cx.executer(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(statut = 'valide'), 0) AS v FROM bonlivraisons "
                                               "WHERE commande_id = :o AND statut <> 'annuler'"),
                                {{"o", commandeId}})
                        .lignes.first();
    const qint64 n = lireEntier(c.valeur(u"n"));
    const qint64 v = lireEntier(c.valeur(u"v"));
    // No note left puts the order back to 'valide', ready for a new one. One note in progress
    // gives 'encoursbl', and at least one validated note gives 'livree', even beside another in
    // progress.
    const QString statut = n == 0 ? QStringLiteral("valide") : v == 0 ? QStringLiteral("encoursbl") : QStringLiteral("livree");
    cx.executer(QStringLiteral("UPDATE commandes SET statut = :s, updated_at = NOW() WHERE id = :o"), {{"s", statut}, {"o", commandeId}});
}

// Takes a validated note back out of stock. It is refused when the note is paid, when one of its
// products was sold since, when stock is too low, or when the stock would have gone below zero at
// some point. These checks finish before the first update, and the accounting reversal follows in
// its own transaction.
ResultatBonLivraison ServiceBonsLivraison::annuler(qint64 bonLivraisonId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("livraisons.annuler"));
    // Kept outside the transaction because the final message and the reversal need the number
    // after the commit.
    QString numbl;
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        const Ligne b = verrouillerBon(cx, bonLivraisonId);
        numbl = b.texte(u"numbl");
        if (b.texte(u"statut") == u"annuler")
            throw ErreurMetier(QStringLiteral("Ce bon de livraison est déjà annulé"));
        if (b.texte(u"statut") != u"valide")
            throw ErreurMetier(
                QStringLiteral("Seul un bon de livraison validé peut être annulé : supprimez celui-ci tant qu'il est en cours."));
        // A payment would remain attached to a note that owes nothing, so the payments must be
        // cancelled first.
        if (lireDecimal(b.valeur(u"montant_paye")) > 0)
            throw ErreurMetier(QStringLiteral("Impossible d'annuler un BL déjà réglé : annulez d'abord ses règlements."));
        const Lignes lignes = cx.executer(QStringLiteral("SELECT * FROM achats WHERE bonlivraison_id = :b AND statut <> 'annuler' "
                                                         "ORDER BY id"),
                                          {{"b", bonLivraisonId}})
                                  .lignes;
        // Shared by the two ways out, with or without lines. The note changes status first, since
        // recalculerStatutCommande() leaves cancelled notes out of its count.
        auto finir = [&] {
            cx.executer(QStringLiteral("UPDATE bonlivraisons SET statut = 'annuler', updated_at = NOW() WHERE id = :b"),
                        {{"b", bonLivraisonId}});
            if (!b.estNul(u"commande_id"))
                recalculerStatutCommande(cx, lireEntier(b.valeur(u"commande_id")));
        };
        if (lignes.isEmpty()) {
            finir();
            return;
        }
        // The date after which movements count as later than the delivery: the validation, or the
        // creation when no validation date was stored. Without either, the checks below cannot be
        // made, so the cancellation is refused.
        const QString reference = b.estNul(u"dateValidation") ? b.texte(u"created_at") : b.texte(u"dateValidation");
        if (reference.isEmpty())
            throw ErreurMetier(QStringLiteral("Impossible d'annuler le bon de livraison %1 : date de référence manquante. Veuillez "
                                              "contacter l'administrateur.")
                                   .arg(numbl));
        QList<qint64> ids;
        for (const Ligne& l : lignes)
            ids.append(lireEntier(l.valeur(u"produit_id")));
        // Locked before the checks, so no sale slips in between them and the stock out.
        QMap<qint64, EtatProduit> produits = verrouillerProduits(cx, ids);
        QStringList vendus;
        QSet<qint64> vus;
        // A product on several lines is checked once, so the message names it once.
        for (qint64 id : ids) {
            if (vus.contains(id))
                continue;
            vus.insert(id);
            // Only sale types count here, and deleted movements are ignored. Other later
            // movements, such as a loss or a stock count, do not block by themselves; the replay
            // further down judges them.
            if (!cx.executer(QStringLiteral("SELECT id FROM mouvements WHERE produit_id = :p AND typeMouvement IN ('vente', "
                                            "'vente_plat_prepare', 'vente_composant', 'vente_menu', 'vente_plat', 'vente_complement', "
                                            "'Vente directe') AND created_at > :r AND deleted_at IS NULL LIMIT 1"),
                             {{"p", id}, {"r", reference}})
                     .lignes.isEmpty())
                vendus << (produits[id].libelle.isEmpty() ? QStringLiteral("Produit #%1").arg(id) : produits[id].libelle);
        }
        if (!vendus.isEmpty())
            throw ErreurMetier(QStringLiteral("Impossible d'annuler le bon de livraison %1. Les produits suivants ont été vendus après "
                                              "la date du BL : %2")
                                   .arg(numbl, vendus.join(QStringLiteral(", "))));
        // The shortages are gathered before refusing, so the message lists them together with the
        // stock and the quantity to remove.
        QString manque;
        for (const Ligne& l : lignes) {
            const EtatProduit& p = produits[lireEntier(l.valeur(u"produit_id"))];
            const double q = lireDecimal(l.valeur(u"quantiteLivree"));
            if (p.stock < q)
                manque += QStringLiteral("%1 (stock: %2, à retirer: %3); ").arg(p.libelle, nombre(p.stock), nombre(q));
        }
        if (!manque.isEmpty())
            throw ErreurMetier(QStringLiteral("Stock insuffisant pour annuler : ") + manque);
        // Replays the stock since the reference date as if this line had not been received. Enough
        // stock today is not sufficient: with 12 now, later movements of -3 then +5, and 10
        // received, the replay starts at 12 - 2 - 10 = 0 and falls to -3 at the first movement, so
        // the cancellation is refused.
        for (const Ligne& l : lignes) {
            const qint64 id = lireEntier(l.valeur(u"produit_id"));
            const Lignes apres = cx.executer(QStringLiteral("SELECT quantiteMouv, created_at FROM mouvements WHERE produit_id = :p AND "
                                                            "created_at > :r AND deleted_at IS NULL ORDER BY created_at, id"),
                                             {{"p", id}, {"r", reference}})
                                     .lignes;
            // With no later movement, the comparison with today's stock has already answered.
            if (apres.isEmpty())
                continue;
            double courant = produits[id].stock;
            // Removing the later movements from today's stock gives the stock at the reference
            // date, and removing the delivery then gives the starting point.
            for (const Ligne& m : apres)
                courant -= lireDecimal(m.valeur(u"quantiteMouv"));
            courant -= lireDecimal(l.valeur(u"quantiteLivree"));
            for (const Ligne& m : apres) {
                courant += lireDecimal(m.valeur(u"quantiteMouv"));
                // The message gives the moment when the stock would first have gone negative,
                // because the movements are read in date order.
                if (courant < 0)
                    throw ErreurMetier(QStringLiteral("Impossible d'annuler le BL : le stock du produit \"%1\" serait devenu négatif le %2")
                                           .arg(produits[id].libelle, formaterDateHeureCourte(m.texte(u"created_at"))));
            }
        }
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        for (const Ligne& l : lignes) {
            const qint64 id = lireEntier(l.valeur(u"produit_id"));
            // As in valider(), the reference carries the result to the next line of the same
            // product.
            EtatProduit& p = produits[id];
            const double q = lireDecimal(l.valeur(u"quantiteLivree"));
            const double s = p.stock;
            const double prix = lireDecimal(l.valeur(u"puAchatHT"));
            const double n = std::max(0.0, s - q);
            // Undoes the weighted average: 15 at 110 less 5 bought at 130 give (1650 - 650) / 10 =
            // 100. With nothing left there is no average and the cost becomes 0; a result below
            // zero, possible when the cost changed in between, is raised to 0.
            p.cmup = n > 0 && s > 0 ? std::max(0.0, (p.cmup * s - prix * q) / n) : 0.0;
            p.stock = n;
            cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :n, cmup = :c, updated_at = NOW() WHERE id = :id"),
                        {{"n", n}, {"c", p.cmup}, {"id", id}});
            // Writes a movement of the opposite sign and leaves the one of the delivery in place,
            // so the journal shows both.
            enregistrerMouvementStock(cx, QStringLiteral("Annulation BL"), id,
                                      {codes.codeSociete, codes.codeMagasin, numbl, u.id, arrondir(p.cmup, 0), qint64(0), std::nullopt, QString()},
                                      s, n, -q);
            cx.executer(QStringLiteral("UPDATE achats SET statut = 'annuler', updated_at = NOW() WHERE id = :id"),
                        {{"id", l.valeur(u"id").value()}});
        }
        // Called after the loop, once the lines are out of stock, and in the same transaction, so
        // note, lines, products and order change together.
        finir();
    });
    const QString succes = QStringLiteral("Bon de livraison %1 annulé avec succès").arg(numbl);
    // Both outcomes carry the same text because the cancellation is done either way; a failed
    // reversal shows only in the error part of the result.
    return apresTransaction(succes, succes, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            contrePasserEcritures(cx, QStringLiteral("Annulation BL ") + numbl, bonLivraisonId, QStringLiteral("Achat"), u);
        });
    });
}

// Deletes a note in progress or already cancelled, together with its lines. Stock is not touched,
// because neither state has quantities in stock.
QString ServiceBonsLivraison::supprimer(qint64 bonLivraisonId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("livraisons.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        const Ligne b = verrouillerBon(cx, bonLivraisonId);
        // A validated note has moved stock, so it has to go through annuler(), which takes the
        // quantities out again.
        if (b.texte(u"statut") == u"valide")
            throw ErreurMetier(QStringLiteral("Impossible de supprimer un BL validé."));
        // Its lines go with it; a supplier payment keeps it.
        supprimerReference(
            cx, QStringLiteral("bonlivraisons"), bonLivraisonId, QStringLiteral("Bon de livraison introuvable."),
            [](const Ligne&, const Dependances& n) {
                if (n.n(QStringLiteral("paiements_fournisseurs.bonlivraison_id")) > 0)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer ce BL : des paiements fournisseurs y sont rattachés."));
            },
            Suppression::Definitive, {QStringLiteral("achats.bonlivraison_id")});
        // The order's id comes from the row read before the deletion. The count runs after it, so
        // an order whose only note is deleted returns to 'valide' and can be delivered again.
        if (!b.estNul(u"commande_id"))
            recalculerStatutCommande(cx, lireEntier(b.valeur(u"commande_id")));
    });
    return QStringLiteral("Facture supprimée.");
}
