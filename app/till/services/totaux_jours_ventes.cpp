#include "till/services/totaux_jours_ventes.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {

QString listeIds(const QList<qint64>& ids)
{
    QStringList r;
    for (qint64 v : ids)
        r << QString::number(v);
    return r.join(u',');
}

} // namespace

void noterVentesModifiees(ConnexionTransaction& cx, const QList<qint64>& ventes)
{
    if (!cx.noeudGalera() || ventes.isEmpty())
        return;
    static const char cle = 0;
    QSet<qint64>& notees = cx.avantValidation<QSet<qint64>>(&cle, [](ConnexionTransaction& c, QSet<qint64>& v) {
        tenirTotauxJoursVentes(c, QList<qint64>(v.cbegin(), v.cend()));
    });
    for (qint64 v : ventes)
        notees.insert(v);
}

void tenirTotauxJoursVentes(ConnexionTransaction& cx, QList<qint64> ventes)
{
    ventes.removeIf([](qint64 v) { return v <= 0; });
    std::sort(ventes.begin(), ventes.end());
    ventes.erase(std::unique(ventes.begin(), ventes.end()), ventes.end());
    if (ventes.isEmpty())
        return;
    // No locking read of a part that may not exist: its gap lock would make
    // two tills adding parts deadlock.
    QList<qint64> presentes;
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT id FROM ventes WHERE id IN (") + listeIds(ventes) + QStringLiteral(") ORDER BY id")).lignes)
        presentes << l.texte(u"id").toLongLong();
    QList<qint64> lues = presentes;
    if (presentes.size() < ventes.size()) {
        // Deleted in this transaction: it counts no more.
        QList<qint64> supprimees;
        std::set_difference(ventes.cbegin(), ventes.cend(), presentes.cbegin(), presentes.cend(), std::back_inserter(supprimees));
        if (cx.executer(QStringLiteral("UPDATE ventes_totaux_parts SET compte_avant = compte, jour_avant = jour, montant_avant = montant, "
                                       "compte = 0, jour = NULL, montant = 0 WHERE vente_id IN (")
                        + listeIds(supprimees) + QStringLiteral(") ORDER BY vente_id"))
                .lignesAffectees
            > 0)
            lues = ventes;
    }
    // What each sale counts now, read with a lock (the newest rows), the
    // previous part kept beside it.
    if (!presentes.isEmpty()) {
        const QString c = QStringLiteral("(statut = 'valide' AND deleted_at IS NULL AND dateValidation IS NOT NULL)");
        cx.executer(QStringLiteral("INSERT INTO ventes_totaux_parts (vente_id, compte, jour, montant) SELECT id, %1, IF(%1, DATE(dateValidation), NULL), "
                                   "IF(%1, totalVente, 0) FROM ventes WHERE id IN (")
                        .arg(c)
                    + listeIds(presentes)
                    + QStringLiteral(") ORDER BY id ON DUPLICATE KEY UPDATE compte_avant = compte, jour_avant = jour, montant_avant = montant, "
                                     "compte = VALUES(compte), jour = VALUES(jour), montant = VALUES(montant)"));
    }
    // The node's rows take the difference, each (day, slice) once, in key order.
    const QString changee = QStringLiteral(" AND NOT (compte = compte_avant AND (compte = 0 OR (jour = jour_avant AND montant = montant_avant)))");
    cx.executer(QStringLiteral("INSERT INTO ventes_totaux_jours_noeuds (jour, noeud, tranche, montant, nombre) "
                               "SELECT j, CRC32(CONCAT(@@hostname, ':', @@port)), t, SUM(m), SUM(n) FROM ("
                               "SELECT jour_avant AS j, vente_id % 16 AS t, -montant_avant AS m, -1 AS n FROM ventes_totaux_parts "
                               "WHERE compte_avant = 1 AND vente_id IN (")
                + listeIds(lues) + u')' + changee
                + QStringLiteral(" UNION ALL SELECT jour, vente_id % 16, montant, 1 FROM ventes_totaux_parts WHERE compte = 1 AND vente_id IN (")
                + listeIds(lues) + u')' + changee
                + QStringLiteral(") x GROUP BY j, t ORDER BY j, t "
                                 "ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), nombre = nombre + VALUES(nombre)"));
}
