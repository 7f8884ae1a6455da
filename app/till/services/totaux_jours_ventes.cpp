/*
 * Keeps daily sales figures by slice, seller and product in step with the sales a transaction
 * changes, by adding differences instead of recounting. Sales are noted during the transaction; a
 * callback given to avantValidation then compares each sale's present state, read under lock, with
 * the part it was last counted for. The old part is subtracted and the new one added, and the
 * writes are queued in a fixed order, then sent together, with the COMMIT or without it. The parts
 * tables are the memory of the whole: what they hold for a counted sale is what the next pass
 * takes back.
 */
#include "till/services/totaux_jours_ventes.h"

#include "core/donnees/outils_service.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

// An SQL expression, worked out by the server that runs the statement, so the same text gives each
// node rows of its own to add to. A day's figure is the sum over the nodes: 30.00 added on one and
// cancelled on another leaves 30.00 and -30.00.
const QString noeud = QStringLiteral("CRC32(CONCAT(@@hostname, ':', @@port))");

// A signed sum of exact amounts, written as SQL terms bound by name.
struct Somme {
    // Amounts stay decimal text from read to write, so no floating-point step rounds them; a
    // leading minus marks a term to subtract.
    QStringList termes;
    // A minus in front of an amount already negative doubles: "-5" withdrawn becomes "--5", from
    // which sql() makes minus CAST of "-5", that is +5.
    void ajouter(const QString& valeur, bool negatif) { termes << (negatif ? QStringLiteral("-") : QString()) + valeur; }
    // Terms 12.50 and -4.00 with the prefix m0 give a CAST of :m0_0 plus a negated CAST of :m0_1,
    // bound to 12.50 and 4.00. The prefix must be unique within the statement, and the sum needs
    // at least one term, or the text is empty.
    QString sql(const QString& prefixe, const char* type, QVariantMap& p) const
    {
        QStringList r;
        for (int i = 0; i < termes.size(); ++i) {
            const QString nom = prefixe + u'_' + QString::number(i);
            const bool negatif = termes[i].startsWith(u'-');
            r << QStringLiteral("%1CAST(:%2 AS %3)").arg(negatif ? QStringLiteral("-") : QString(), nom, QString::fromLatin1(type));
            p.insert(nom, negatif ? termes[i].mid(1) : termes[i]);
        }
        return r.join(QStringLiteral(" + "));
    }
};

// Amounts are compared as the text the database returned, so an equal number written with another
// scale counts as a change; it is then taken out and put back, which nets to zero.
struct PartProduit {
    QString quantite;
    int lignes = 0;
    QString marge, montant, taux;
    int lignesTaux = 0;
    bool operator==(const PartProduit&) const = default;
};
using PartsProduits = std::map<qint64, PartProduit>; // by product, 0 for the lines without one


// What a product-day row takes; each sale's part counts one sale.
struct Ecart {
    Somme quantite, montant, marge, taux;
    int lignes = 0, lignesTaux = 0, ventes = 0;
    bool retrait = false;
    // A product going from 2 lines to 3 within one sale gives lignes -2 + 3 = 1 and ventes -1 + 1
    // = 0. `retrait` stays set whatever the net result, because the last sale day may then have to
    // be worked out again.
    void ajouter(const PartProduit& x, bool negatif)
    {
        const int signe = negatif ? -1 : 1;
        quantite.ajouter(x.quantite, negatif);
        montant.ajouter(x.montant, negatif);
        marge.ajouter(x.marge, negatif);
        taux.ajouter(x.taux, negatif);
        lignes += signe * x.lignes;
        lignesTaux += signe * x.lignesTaux;
        ventes += signe;
        retrait = retrait || negatif;
    }
};

} // namespace

namespace {

struct VentesNotees {
    QSet<qint64> ventes;
    // The sales whose reads were made earlier, and their answers.
    QSet<qint64> lues;
    std::function<QList<ResultatRequete>()> lus;
};

void tenirCumulsVentesLus(ConnexionTransaction& cx, const QList<qint64>& ventes, const QList<ResultatRequete>& lus,
                          bool avecValidation);

// Locks are taken in this order, so it must be the same for each transaction. std::unique drops
// neighbours alone and needs the sort before it: 8, 3, 8, 0 becomes 3, 8.
QList<qint64> ventesTriees(QList<qint64> ventes)
{
    ventes.removeIf([](qint64 v) { return v <= 0; });
    std::sort(ventes.begin(), ventes.end());
    ventes.erase(std::unique(ventes.begin(), ventes.end()), ventes.end());
    return ventes;
}

// The address of `cle` identifies this state on the connection; its value is not read.
VentesNotees& ventesNotees(ConnexionTransaction& cx)
{
    static const char cle = 0;
    return cx.avantValidation<VentesNotees>(&cle, [](ConnexionTransaction& c, VentesNotees& n) {
        const QList<qint64> ventes = ventesTriees(QList<qint64>(n.ventes.cbegin(), n.ventes.cend()));
        // Reads made earlier are used when the two sets are equal; a sale noted as modified and
        // absent from `lues` makes them differ, and the sales are read again.
        const QList<ResultatRequete> lus = n.lus && n.lues == n.ventes ? n.lus() : QList<ResultatRequete>();
        if (lus.size() == 4 && !ventes.isEmpty())
            tenirCumulsVentesLus(c, ventes, lus, true);
        else
            tenirCumulsVentes(c, ventes, true);
    });
}

} // namespace

// Leaving before ventesNotees means that a connection without a Galera node, or an empty list,
// registers no callback.
void noterVentesModifiees(ConnexionTransaction& cx, const QList<qint64>& ventes)
{
    if (!cx.noeudGalera() || ventes.isEmpty())
        return;
    VentesNotees& n = ventesNotees(cx);
    for (qint64 v : ventes)
        n.ventes.insert(v);
}

void noterVentesLues(ConnexionTransaction& cx, const QList<qint64>& ventes, std::function<QList<ResultatRequete>()> lus)
{
    if (!cx.noeudGalera() || ventes.isEmpty())
        return;
    VentesNotees& n = ventesNotees(cx);
    const bool seules = n.ventes.isEmpty();
    for (qint64 v : ventes) {
        n.ventes.insert(v);
        n.lues.insert(v);
    }
    if (seules)
        n.lus = std::move(lus);
}

// The order of the four requests is a contract with tenirCumulsVentesLus, which reads lus[0] to
// lus[3]: the sales, the parts counted so far, their product parts, their present lines. The
// column `c` is 1 for a sale that counts.
QList<std::pair<QString, QVariantMap>> requetesCumulsVentes(QList<qint64> ventes)
{
    ventes = ventesTriees(ventes);
    if (ventes.isEmpty())
        return {};
    const QString ids = listeIds(ventes);
    // The sales locked first, then what their parts were and their lines. Their lines and product parts are written
    // only under that lock, so plain reads give them as committed. No locking read of a range: it would wait on the
    // next sale's uncommitted rows, and two tills noting interleaved sales would deadlock.
    return {{QStringLiteral("SELECT id, statut = 'valide' AND deleted_at IS NULL AND dateValidation IS NOT NULL AS c, DATE(dateValidation) AS j, "
                            "totalVente AS m, COALESCE(tva, 0) AS t, COALESCE(user_id, 0) AS u, modePaiement AS mp, CURDATE() AS aujourdhui "
                            "FROM ventes WHERE id IN (")
                 + ids + QStringLiteral(") ORDER BY id FOR UPDATE"),
             {}},
            {QStringLiteral("SELECT vente_id, jour, montant, tva, vendeur, mode FROM ventes_totaux_parts WHERE compte = 1 AND vente_id IN (") + ids
                 + QStringLiteral(") ORDER BY vente_id FOR UPDATE"),
             {}},
            {QStringLiteral("SELECT vente_id, produit_id, quantite, lignes, marge, montant, taux, lignes_taux FROM ventes_produits_parts WHERE vente_id IN (") + ids
                 + QStringLiteral(")"),
             {}},
            {QStringLiteral("SELECT vente_id, COALESCE(produit_id, 0) AS produit_id, SUM(quantiteVendue) AS quantite, COUNT(*) AS lignes, "
                            "COALESCE(SUM(marge), 0) AS marge, SUM(totalGeneral) AS montant, COALESCE(SUM(tauxMarge), 0) AS taux, "
                            "COUNT(tauxMarge) AS lignes_taux FROM ventedetails WHERE vente_id IN (")
                 + ids + QStringLiteral(") GROUP BY vente_id, COALESCE(produit_id, 0)"),
             {}}};
}

// For a caller that holds no earlier reads. The list is sorted here because tenirCumulsVentesLus
// relies on ascending ids without duplicates; an empty one sends nothing, whatever
// `avecValidation` says.
void tenirCumulsVentes(ConnexionTransaction& cx, QList<qint64> ventes, bool avecValidation)
{
    ventes = ventesTriees(ventes);
    if (ventes.isEmpty())
        return;
    // The reads in one message; the writes in the next, or with the COMMIT.
    tenirCumulsVentesLus(cx, ventes, cx.executerEnSuite(requetesCumulsVentes(ventes)), avecValidation);
}

namespace {

// Compares each sale's kept state with its present one, sums the differences per target row, then
// queues the writes. A second pass over unchanged sales finds no difference and just rewrites
// their part rows.
void tenirCumulsVentesLus(ConnexionTransaction& cx, const QList<qint64>& ventes, const QList<ResultatRequete>& lus,
                          bool avecValidation)
{
    struct Etat {
        QString jour, montant, tva, vendeur;
        std::optional<QString> mode;
        bool operator==(const Etat&) const = default;
    };
    QHash<qint64, Etat> apres; // the sales that count, and those that counted (`avant`)
    for (const Ligne& l : lus[0].lignes)
        if (l.texte(u"c") == QLatin1String("1"))
            apres.insert(l.texte(u"id").toLongLong(), {l.texte(u"j"), l.texte(u"m"), l.texte(u"t"), l.texte(u"u"), l.valeur(u"mp")});

    // The writes decide nothing more: one message, in the order below.
    QList<std::pair<QString, QVariantMap>> ecritures;
    const auto ecrire = [&](const QString& sql, const QVariantMap& p = {}) { ecritures.append({sql, p}); };
    // Each sale's part, the previous one kept beside it; a sale gone counts nothing.
    {
        QStringList valeurs;
        QVariantMap p;
        for (qint64 v : ventes) {
            const auto e = apres.constFind(v);
            // compte = 0 takes the sale out of the second read of requetesCumulsVentes next time,
            // so its amounts are not withdrawn twice.
            if (e == apres.constEnd()) {
                valeurs << QStringLiteral("(%1, 0, NULL, 0, 0, 0, NULL)").arg(v);
                continue;
            }
            valeurs << QStringLiteral("(%1, 1, :j%1, :m%1, :t%1, :u%1, :mp%1)").arg(v);
            p.insert(QStringLiteral("j%1").arg(v), e->jour);
            p.insert(QStringLiteral("m%1").arg(v), e->montant);
            p.insert(QStringLiteral("t%1").arg(v), e->tva);
            p.insert(QStringLiteral("u%1").arg(v), e->vendeur);
            p.insert(QStringLiteral("mp%1").arg(v), e->mode ? QVariant(*e->mode) : QVariant());
        }
        // MySQL applies these assignments from left to right: the `_avant` columns must come
        // first, or they would receive the new values instead of the previous ones.
        ecrire(QStringLiteral("INSERT INTO ventes_totaux_parts (vente_id, compte, jour, montant, tva, vendeur, mode) VALUES ") + valeurs.join(u',')
                   + QStringLiteral(" ON DUPLICATE KEY UPDATE compte_avant = compte, jour_avant = jour, montant_avant = montant, "
                                    "tva_avant = tva, vendeur_avant = vendeur, mode_avant = mode, compte = VALUES(compte), jour = VALUES(jour), "
                                    "montant = VALUES(montant), tva = VALUES(tva), vendeur = VALUES(vendeur), mode = VALUES(mode)"),
               p);
    }

    // Comes from reads made before the part rows are rewritten, so it still holds the former
    // state; those reads kept just the rows with compte = 1.
    QHash<qint64, Etat> avant;
    for (const Ligne& l : lus[1].lignes)
        avant.insert(l.texte(u"vente_id").toLongLong(),
                     {l.texte(u"jour"), l.texte(u"montant"), l.texte(u"tva"), l.texte(u"vendeur"), l.valeur(u"mode")});

    // The lines by product: as kept for the sales that counted, as they stand for those that count.
    QHash<qint64, PartsProduits> produitsAvant, produitsApres;
    const auto lirePart = [](const Ligne& l) {
        return PartProduit{l.texte(u"quantite"), l.texte(u"lignes").toInt(), l.texte(u"marge"), l.texte(u"montant"), l.texte(u"taux"),
                           l.texte(u"lignes_taux").toInt()};
    };
    // Rows of a sale that did not count are ignored, as are, in the next loop, the lines of one
    // that does not count now. A cancelled sale thus has an old part and no new one.
    for (const Ligne& l : lus[2].lignes) {
        const qint64 v = l.texte(u"vente_id").toLongLong();
        if (avant.contains(v))
            produitsAvant[v][l.texte(u"produit_id").toLongLong()] = lirePart(l);
    }
    for (const Ligne& l : lus[3].lignes) {
        const qint64 v = l.texte(u"vente_id").toLongLong();
        if (apres.contains(v))
            produitsApres[v][l.texte(u"produit_id").toLongLong()] = lirePart(l);
    }

    struct Total {
        Somme montant, tva;
        int nombre = 0;
    };
    // Sorted containers, so rows are written in key order and two transactions on the same days
    // lock them in the same sequence.
    std::map<std::pair<QString, int>, Total> totaux; // (day, slice)
    // The last key field tells a sale without payment mode from one whose mode is empty text,
    // since the third field is equal for both.
    std::map<std::tuple<QString, QString, QString, bool>, Total> vendeurs;
    std::map<std::pair<QString, qint64>, Ecart> jours;               // (day, product)
    std::map<std::pair<QString, int>, Somme> marges;                 // (day, slice)
    std::set<std::pair<QString, int>> versions;                      // (day, slice) of the product-day rows written
    QList<qint64> partsRetirees, partsPosees;
    for (qint64 v : ventes) {
        const auto a = avant.constFind(v), b = apres.constFind(v);
        const bool compteeAvant = a != avant.constEnd(), compteeApres = b != apres.constEnd();
        // Sixteen rows per day and node share the totals, so sales made together seldom wait on
        // the same one. The slice depends on the id alone (sale 35 goes to 3), so a withdrawal
        // reaches the slice the addition went to.
        const int tranche = int(v % 16);
        // Former state out, present state in. A sale corrected from 20.00 to 25.00 adds -20.00 and
        // 25.00 to its day, with a count of -1 + 1 = 0; a new sale has the second half alone, a
        // cancelled one the first.
        if (compteeAvant != compteeApres || (compteeAvant && !(*a == *b))) {
            const auto compter = [&](const Etat& e, bool retrait) {
                Total& t = totaux[{e.jour, tranche}];
                t.montant.ajouter(e.montant, retrait);
                t.tva.ajouter(e.tva, retrait);
                t.nombre += retrait ? -1 : 1;
                Total& x = vendeurs[{e.jour, e.vendeur, e.mode.value_or(QString()), !e.mode}];
                x.montant.ajouter(e.montant, retrait);
                x.nombre += retrait ? -1 : 1;
            };
            if (compteeAvant)
                compter(*a, true);
            if (compteeApres)
                compter(*b, false);
        }
        const PartsProduits& pa = produitsAvant.value(v);
        const PartsProduits& pb = produitsApres.value(v);
        // Skips the product rows when the sale counted neither before nor now, or when day and
        // lines are unchanged. The same lines moved to another day must still leave one and enter
        // the other.
        if (compteeAvant == compteeApres && (!compteeAvant || (a->jour == b->jour && pa == pb)))
            continue;
        // `versions` and `jours` are filled together here and below, which is why the code further
        // down may take the first element of `versions` once `jours` is known not to be empty.
        if (compteeAvant && !pa.empty()) {
            partsRetirees << v;
            versions.insert({a->jour, tranche});
            for (const auto& [produit, x] : pa) {
                marges[{a->jour, tranche}].ajouter(x.marge, true);
                jours[{a->jour, produit}].ajouter(x, true);
            }
        }
        if (compteeApres && !pb.empty()) {
            partsPosees << v;
            versions.insert({b->jour, tranche});
            for (const auto& [produit, x] : pb) {
                marges[{b->jour, tranche}].ajouter(x.marge, false);
                jours[{b->jour, produit}].ajouter(x, false);
            }
        }
    }

    // Each way out of the function calls this once, as its last act; a write queued afterwards
    // would not be sent.
    const auto envoyerEcritures = [&] {
        if (ecritures.isEmpty())
            return;
        if (avecValidation)
            cx.envoyerAvecValidation(ecritures);
        else
            cx.executerEnSuite(ecritures);
    };
    // Must come before the insert below: old and new parts of a sale may hold the same product,
    // and that insert has no duplicate clause.
    if (!partsRetirees.isEmpty()) {
        QStringList cles;
        for (qint64 v : partsRetirees)
            for (const auto& [produit, x] : produitsAvant.value(v))
                cles << QStringLiteral("(vente_id = %1 AND produit_id = %2)").arg(v).arg(produit);
        ecrire(QStringLiteral("DELETE FROM ventes_produits_parts WHERE ") + cles.join(QStringLiteral(" OR ")));
    }
    if (!partsPosees.isEmpty()) {
        QStringList valeurs;
        QVariantMap p;
        for (qint64 v : partsPosees)
            for (const auto& [produit, x] : produitsApres.value(v)) {
                // The underscore keeps names apart: sale 1 with product 23 and sale 12 with
                // product 3 would otherwise both give 123.
                const QString nom = QStringLiteral("%1_%2").arg(v).arg(produit);
                valeurs << QStringLiteral("(%1, %2, CAST(:q%3 AS DECIMAL(18,3)), %4, CAST(:mg%3 AS DECIMAL(19,4)), CAST(:m%3 AS DECIMAL(19,2)), "
                                          "CAST(:tx%3 AS DECIMAL(19,4)), %5)")
                               .arg(v)
                               .arg(produit)
                               .arg(nom)
                               .arg(x.lignes)
                               .arg(x.lignesTaux);
                p.insert(QStringLiteral("q") + nom, x.quantite);
                p.insert(QStringLiteral("mg") + nom, x.marge);
                p.insert(QStringLiteral("m") + nom, x.montant);
                p.insert(QStringLiteral("tx") + nom, x.taux);
            }
        ecrire(QStringLiteral("INSERT INTO ventes_produits_parts (vente_id, produit_id, quantite, lignes, marge, montant, taux, lignes_taux) VALUES ")
                   + valeurs.join(u','),
               p);
    }

    // The duplicate clause adds to the row instead of replacing it, so transactions that follow
    // one another on the same slice each leave their difference.
    if (!totaux.empty()) {
        QStringList valeurs;
        QVariantMap p;
        int i = 0;
        for (const auto& [cle, t] : totaux) {
            valeurs << QStringLiteral("(:j%1, %2, %3, %4, %5, %6)")
                           .arg(i)
                           .arg(noeud)
                           .arg(cle.second)
                           .arg(t.montant.sql(QStringLiteral("m%1").arg(i), "DECIMAL(17,2)", p), t.tva.sql(QStringLiteral("t%1").arg(i), "DECIMAL(17,2)", p))
                           .arg(t.nombre);
            p.insert(QStringLiteral("j%1").arg(i), cle.first);
            ++i;
        }
        ecrire(QStringLiteral("INSERT INTO ventes_totaux_jours_noeuds (jour, noeud, tranche, montant, tva, nombre) VALUES ") + valeurs.join(u',')
                   + QStringLiteral(" ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), tva = tva + VALUES(tva), "
                                    "nombre = nombre + VALUES(nombre)"),
               p);
    }
    if (!vendeurs.empty()) {
        QStringList valeurs;
        QVariantMap p;
        int i = 0;
        for (const auto& [cle, t] : vendeurs) {
            valeurs << QStringLiteral("(:j%1, %2, :u%1, :mp%1, %3, %4, %5)")
                           .arg(i)
                           .arg(noeud, std::get<3>(cle) ? QStringLiteral("1") : QStringLiteral("0"),
                                t.montant.sql(QStringLiteral("m%1").arg(i), "DECIMAL(17,2)", p))
                           .arg(t.nombre);
            p.insert(QStringLiteral("j%1").arg(i), std::get<0>(cle));
            p.insert(QStringLiteral("u%1").arg(i), std::get<1>(cle).toLongLong());
            p.insert(QStringLiteral("mp%1").arg(i), std::get<2>(cle));
            ++i;
        }
        ecrire(QStringLiteral("INSERT INTO ventes_totaux_vendeurs_noeuds (jour, noeud, vendeur, mode, sans_mode, montant, nombre) VALUES ")
                   + valeurs.join(u',')
                   + QStringLiteral(" ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), nombre = nombre + VALUES(nombre)"),
               p);
    }
    // Margins follow the product parts and not the sale's total, so a change of lines reaches them
    // even when the sale amount stays the same.
    if (!marges.empty()) {
        QStringList valeurs;
        QVariantMap p;
        int i = 0;
        for (const auto& [cle, m] : marges) {
            valeurs << QStringLiteral("(:j%1, %2, %3, %4)").arg(i).arg(noeud).arg(cle.second).arg(m.sql(QStringLiteral("mg%1").arg(i), "DECIMAL(19,4)", p));
            p.insert(QStringLiteral("j%1").arg(i), cle.first);
            ++i;
        }
        ecrire(QStringLiteral("INSERT INTO ventes_marges_jours_noeuds (jour, noeud, tranche, marge) VALUES ") + valeurs.join(u',')
                   + QStringLiteral(" ON DUPLICATE KEY UPDATE marge = marge + VALUES(marge)"),
               p);
    }
    // No product row changed, so `versions` is empty as well and the steps below have nothing to
    // work on.
    if (jours.empty()) {
        envoyerEcritures();
        return;
    }
    std::set<qint64> ajoutes, retires;
    std::map<qint64, QString> dernierJour;
    {
        QStringList valeurs, zeros;
        QVariantMap p;
        int i = 0;
        for (const auto& [cle, e] : jours) {
            const QString j = QStringLiteral("j%1").arg(i);
            valeurs << QStringLiteral("(:%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                           .arg(j, noeud)
                           .arg(cle.second)
                           .arg(e.quantite.sql(QStringLiteral("q%1").arg(i), "DECIMAL(18,3)", p))
                           .arg(e.lignes)
                           .arg(e.montant.sql(QStringLiteral("m%1").arg(i), "DECIMAL(19,2)", p),
                                e.marge.sql(QStringLiteral("mg%1").arg(i), "DECIMAL(19,4)", p),
                                e.taux.sql(QStringLiteral("tx%1").arg(i), "DECIMAL(19,4)", p))
                           .arg(e.lignesTaux)
                           .arg(e.ventes);
            p.insert(j, cle.first);
            // A node's row may be below zero (lines it removed were counted on another node): an addition may
            // bring it back to zero as well.
            zeros << QStringLiteral("(jour = :%1 AND produit_id = %2)").arg(j).arg(cle.second);
            // The lines without a product have no last sale day.
            if (cle.second != 0 && e.retrait)
                retires.insert(cle.second);
            // A pure addition raises the last day, and so does a mixed change that leaves more
            // lines than before. Going from 2 lines to 3 qualifies with +1; from 3 to 2 gives -1
            // and leaves the product to the recomputation.
            if (cle.second != 0 && (e.lignes > 0 || !e.retrait)) {
                ajoutes.insert(cle.second);
                QString& d = dernierJour[cle.second];
                d = std::max(d, cle.first);
            }
            ++i;
        }
        ecrire(QStringLiteral("INSERT INTO ventes_produits_jours_noeuds (jour, noeud, produit_id, quantite, lignes, montant, marge, taux, "
                              "lignes_taux, ventes) VALUES ")
                   + valeurs.join(u',')
                   + QStringLiteral(" ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), "
                                    "montant = montant + VALUES(montant), marge = marge + VALUES(marge), taux = taux + VALUES(taux), "
                                    "lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes)"),
               p);
        QVariantMap z;
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            if (it.key().startsWith(u'j'))
                z.insert(it.key(), it.value());
        // The deletion of a row back at zero follows the write that brought it there, which counted for its day.
        ecrire(QStringLiteral("DELETE FROM ventes_produits_jours_noeuds WHERE noeud = ") + noeud
                   + QStringLiteral(" AND lignes = 0 AND quantite = 0 AND montant = 0 AND marge = 0 AND taux = 0 AND lignes_taux = 0 "
                                    "AND ventes = 0 AND (")
                   + zeros.join(QStringLiteral(" OR ")) + u')',
               z);
    }
    {
        // One more write per day and slice, however many sales or products it covers, so a reader
        // can see that rows changed even if their sums came back to the same values.
        QStringList valeurs;
        QVariantMap p;
        int i = 0;
        for (const auto& [jour, tranche] : versions) {
            valeurs << QStringLiteral("(:j%1, %2, %3, 1)").arg(i).arg(noeud).arg(tranche);
            p.insert(QStringLiteral("j%1").arg(i), jour);
            ++i;
        }
        ecrire(QStringLiteral("INSERT INTO ventes_produits_versions (jour, noeud, tranche, ecritures) VALUES ") + valeurs.join(u',')
                   + QStringLiteral(" ON DUPLICATE KEY UPDATE ecritures = ecritures + 1"),
               p);
    }
    // The cached product totals count days up to the one they were built on (every day before a Monday, or those
    // between two): a write into an earlier day than today adds its difference to those that count it, and its
    // writes to their state, so that they stay exact.
    const QString aujourdhui = lus[0].lignes.isEmpty() ? QString() : lus[0].lignes.first().texte(u"aujourdhui");
    const auto passe = [&](const QString& jour) { return aujourdhui.isEmpty() || jour < aujourdhui; };
    if (passe(versions.cbegin()->first)) {
        QStringList comptes, comptesFenetres;
        QVariantMap p{{"c", versions.cbegin()->first}};
        int i = 0;
        // Each comparison is worth 1 or 0 in SQL, so their sum counts the writes that fall inside
        // a state row. With writes on the 5th and the 12th and a limit on the 10th, `ecritures`
        // grows by 1 + 0.
        for (const auto& v : versions) {
            if (!passe(v.first))
                continue;
            comptes << QStringLiteral("(jour_limite > :c%1)").arg(i);
            comptesFenetres << QStringLiteral("(jour_debut <= :c%1 AND jour_limite > :c%1)").arg(i);
            p.insert(QStringLiteral("c%1").arg(i), v.first);
            ++i;
        }
        ecrire(QStringLiteral("UPDATE ventes_produits_cumuls_etat SET ecritures = ecritures + ") + comptes.join(QStringLiteral(" + "))
                   + QStringLiteral(" WHERE jour_limite > :c"),
               p);
        ecrire(QStringLiteral("UPDATE ventes_produits_fenetres_etat SET ecritures = ecritures + ") + comptesFenetres.join(QStringLiteral(" + "))
                   + QStringLiteral(" WHERE jour_limite > :c"),
               p);
    }
    {
        QStringList ecarts;
        QVariantMap p;
        int i = 0;
        // Builds a small table of differences, one SELECT per past day and product, for the joins
        // below.
        for (const auto& [cle, e] : jours) {
            if (!passe(cle.first))
                continue;
            ecarts << QStringLiteral("SELECT CAST(:c%1 AS DATE) AS c_jour, %2 AS c_produit, %3 AS c_quantite, %4 AS c_lignes, %5 AS c_montant, "
                                     "%6 AS c_marge, %7 AS c_taux, %8 AS c_lignes_taux, %9 AS c_ventes")
                          .arg(i)
                          .arg(cle.second)
                          .arg(e.quantite.sql(QStringLiteral("cq%1").arg(i), "DECIMAL(18,3)", p))
                          .arg(e.lignes)
                          .arg(e.montant.sql(QStringLiteral("cm%1").arg(i), "DECIMAL(19,2)", p),
                               e.marge.sql(QStringLiteral("cmg%1").arg(i), "DECIMAL(19,4)", p),
                               e.taux.sql(QStringLiteral("ctx%1").arg(i), "DECIMAL(19,4)", p))
                          .arg(e.lignesTaux)
                          .arg(e.ventes);
            p.insert(QStringLiteral("c%1").arg(i), cle.first);
            ++i;
        }
        const QString ajouts = QStringLiteral(" ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), "
                                              "montant = montant + VALUES(montant), marge = marge + VALUES(marge), taux = taux + VALUES(taux), "
                                              "lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes)");
        const QString sommes = QStringLiteral("d.c_produit, SUM(d.c_quantite), SUM(d.c_lignes), SUM(d.c_montant), SUM(d.c_marge), SUM(d.c_taux), "
                                              "SUM(d.c_lignes_taux), SUM(d.c_ventes)");
        if (!ecarts.isEmpty()) {
            // Each state row receives the differences of the days before its limit. For one
            // product with +2 on the 5th and -1 on the 12th, the limit of the 10th gets +2 and
            // that of the 17th gets +1.
            ecrire(QStringLiteral("INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, "
                                  "ventes) SELECT e.jour_limite, ")
                       + sommes + QStringLiteral(" FROM ventes_produits_cumuls_etat e JOIN (") + ecarts.join(QStringLiteral(" UNION ALL "))
                       + QStringLiteral(") d ON d.c_jour < e.jour_limite GROUP BY e.jour_limite, d.c_produit") + ajouts,
                   p);
            ecrire(QStringLiteral("INSERT INTO ventes_produits_fenetres (jour_debut, jour_limite, produit_id, quantite, lignes, montant, marge, taux, "
                                  "lignes_taux, ventes) SELECT e.jour_debut, e.jour_limite, ")
                       + sommes + QStringLiteral(" FROM ventes_produits_fenetres_etat e JOIN (") + ecarts.join(QStringLiteral(" UNION ALL "))
                       + QStringLiteral(") d ON d.c_jour >= e.jour_debut AND d.c_jour < e.jour_limite GROUP BY e.jour_debut, e.jour_limite, d.c_produit")
                       + ajouts,
                   p);
        }
    }
    // Each product's last sale day: raised by a sale, recomputed over every
    // node's rows when lines went. The rows are taken in (product, node)
    // order, as every transaction takes them, or two would deadlock.
    const QString recalcul = QStringLiteral(
        "UPDATE produits_dernieres_ventes_noeuds x SET x.jour = (SELECT MAX(b.jour) FROM ventes_produits_jours_noeuds b "
        "WHERE b.produit_id = x.produit_id AND (SELECT SUM(c.lignes) FROM ventes_produits_jours_noeuds c "
        "WHERE c.produit_id = b.produit_id AND c.jour = b.jour) > 0), x.ecritures = (x.ecritures + 1) % 256 "
        "WHERE x.produit_id = %1 ORDER BY x.noeud");
    // Expects products from `ajoutes`, as dernierJour.at throws on others. COALESCE lets a day
    // emptied by the recomputation take the new one, and GREATEST keeps a sale dated earlier from
    // lowering it.
    const auto relever = [&](const QList<qint64>& produits) {
        QStringList valeurs;
        QVariantMap p;
        for (qint64 produit : produits) {
            valeurs << QStringLiteral("(%1, %2, :d%1)").arg(produit).arg(noeud);
            p.insert(QStringLiteral("d%1").arg(produit), dernierJour.at(produit));
        }
        ecrire(QStringLiteral("INSERT INTO produits_dernieres_ventes_noeuds (produit_id, noeud, jour) VALUES ") + valeurs.join(u',')
                   + QStringLiteral(" ON DUPLICATE KEY UPDATE jour = GREATEST(COALESCE(jour, VALUES(jour)), VALUES(jour)), "
                                    "ecritures = (ecritures + 1) % 256"),
               p);
    };
    // Without withdrawals no day can go down, so one insert in ascending product order covers them
    // all.
    if (retires.empty()) {
        if (!ajoutes.empty())
            relever(QList<qint64>(ajoutes.cbegin(), ajoutes.cend()));
        envoyerEcritures();
        return;
    }
    std::set<qint64> tous = ajoutes;
    tous.insert(retires.cbegin(), retires.cend());
    // Product by product, to keep the lock order stated above; one grouped insert after the
    // recomputations would go back to lower ids. The recomputation updates existing rows alone, so
    // the raise comes after it and creates this node's row if needed.
    for (qint64 produit : tous) {
        // A day counts in the recomputation when its lines over the nodes exceed zero: +2 on one
        // node and -2 on another make 0, and the latest other day with lines is kept.
        if (retires.count(produit))
            ecrire(recalcul.arg(produit));
        if (ajoutes.count(produit))
            relever({produit});
    }
    envoyerEcritures();
}

} // namespace
