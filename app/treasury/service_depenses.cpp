/*
 * Reads the safes and counters that can handle cash and returns both kinds as one record type. The
 * `coffre` flag travels with the id, since the two tables may use the same id.
 */
#include "treasury/service_depenses.h"

#include "core/lecture_valeurs.h"

namespace {

QList<CaisseDisponible> caisses(const Lignes& lignes, bool coffre)
{
    QList<CaisseDisponible> r;
    for (const Ligne& l : lignes)
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"nom"), lireDecimal(l.valeur(u"solde_actuel")), coffre});
    return r;
}

} // namespace

QList<CaisseDisponible> ServiceDepenses::listerCoffresActifs()
{
    return caisses(base_.requete(QStringLiteral("SELECT id, nom, solde_actuel FROM coffres_forts WHERE statut = 'actif' ORDER BY nom")),
                   true);
}

QList<CaisseDisponible> ServiceDepenses::listerGuichetsOuverts()
{
    return caisses(base_.requete(QStringLiteral("SELECT id, nom, solde_actuel FROM guichets WHERE statut = 'ouvert' ORDER BY nom")),
                   false);
}

std::optional<CaisseDisponible> ServiceDepenses::caissePayeuseUtilisateur(qint64 userId)
{
    // `parent_id IS NULL` sorts as 0 for a counter under a parent and 1 for a main one. With open
    // counters 3 (main) and 7 (under 3), the user gets 7.
    const QList<CaisseDisponible> guichet = caisses(base_.requete(QStringLiteral(
        "SELECT id, nom, solde_actuel FROM guichets WHERE responsable_id = :u AND statut = 'ouvert' "
        "ORDER BY parent_id IS NULL, id LIMIT 1"), {{"u", userId}}), false);
    if (!guichet.isEmpty())
        return guichet.first();
    // Reached when the user has no open counter, so a safe never hides one.
    const QList<CaisseDisponible> coffre = caisses(base_.requete(QStringLiteral(
        "SELECT id, nom, solde_actuel FROM coffres_forts WHERE responsable_id = :u AND statut = 'actif' "
        "ORDER BY parent_id IS NULL, id LIMIT 1"), {{"u", userId}}), true);
    if (!coffre.isEmpty())
        return coffre.first();
    return std::nullopt;
}
