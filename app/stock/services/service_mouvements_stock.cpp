/*
 * Reads one page of the stock movement journal together with the size of the whole selection. One
 * WHERE clause and one set of bound values are built first, from the period and the optional
 * product, and the page query uses them. The total comes either from the same clause or from
 * per-day counts, so both paths must select the same movements.
 */
#include "stock/services/service_mouvements_stock.h"

#include "catalogue/services/ecriture_mouvements_stock.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <algorithm>
#include <cmath>

QString formaterQuantiteMouvement(double quantite)
{
    // The bound keeps the cast within qint64 and sends infinities to the other branch, as NaN is
    // by the equality. 12.0 gives "12", 2.5 gives "2.500".
    if (quantite == std::floor(quantite) && std::abs(quantite) < 1e15)
        return QString::number(qint64(quantite));
    return QString::number(quantite, 'f', 3);
}

PageMouvements ServiceMouvementsStock::listerMouvements(const QDate& debut, const QDate& fin, int page,
                                                        std::optional<qint64> produitId, int taillePage)
{
    exigerDroit(QStringLiteral("stocks.mouvements"));
    QString where = QStringLiteral(" WHERE m.deleted_at IS NULL AND m.created_at >= :debut AND m.created_at <= :fin");
    // Both ends are included, to the second: passing the same day twice covers that whole day.
    QVariantMap p{{"debut", formaterDateIso(debut) + QStringLiteral(" 00:00:00")},
                  {"fin", formaterDateIso(fin) + QStringLiteral(" 23:59:59")}};
    // Added before either query runs, so that the page and its COUNT(*) are narrowed alike.
    if (produitId) {
        where += QStringLiteral(" AND m.produit_id = :pid");
        p.insert(QStringLiteral("pid"), *produitId);
    }
    // At least one row per page, even when 0 or a negative size is asked.
    const qint64 taille = std::max(taillePage, 1);
    PageMouvements r;
    // Pages count from 0: page 2 of 50 rows skips 100, and a negative page reads the first. The id
    // breaks ties between equal created_at values, without which a row could repeat or vanish from
    // one page to the next. LEFT JOIN keeps movements whose product or user no longer has a row.
    for (const Ligne& l : base_.requete(
             QStringLiteral("SELECT m.id, m.created_at, m.typeMouvement, m.quantiteAvant, m.quantiteMouv, m.quantiteApres, "
                            "m.reference, m.identifiantObjet, p.libelle AS produit, TRIM(CONCAT(COALESCE(u.prenom, ''), ' ', "
                            "COALESCE(u.name, ''))) AS utilisateur FROM mouvements m LEFT JOIN produits p ON p.id = m.produit_id "
                            "LEFT JOIN users u ON u.id = m.user_id") +
                 where + QStringLiteral(" ORDER BY m.created_at DESC, m.id DESC LIMIT %1 OFFSET %2").arg(taille).arg(qint64(std::max(page, 0)) * taille),
             p))
        r.mouvements.append({l.texte(u"created_at"), l.texte(u"produit"), l.texte(u"typeMouvement"),
                             lireDecimal(l.valeur(u"quantiteAvant")), lireDecimal(l.valeur(u"quantiteMouv")),
                             lireDecimal(l.valeur(u"quantiteApres")), l.texte(u"utilisateur"), l.texte(u"reference"),
                             l.texte(u"identifiantObjet")});
    // The period is whole days: their kept counts, read for every node, unless a product narrows it (its index counts).
    if (!produitId && comptesMouvementsTenus(base_))
        r.total = lireEntier(base_.requete(QStringLiteral("SELECT COALESCE(SUM(nombre), 0) AS n FROM mouvements_jours_noeuds "
                                                          "WHERE jour >= :debut AND jour <= :fin"),
                                           {{"debut", formaterDateIso(debut)}, {"fin", formaterDateIso(fin)}})
                                 .first()
                                 .valeur(u"n"));
    else
        r.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM mouvements m") + where, p).first().valeur(u"n"));
    return r;
}
