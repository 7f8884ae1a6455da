/*
 * Blocks an action when the user's account or till session is locked. It offers two routes with
 * the same conditions and the same message: a check that runs its own reads, and a pair of columns
 * that a caller adds to its own statement and then has tested on the row. A change to the
 * conditions of one route must be made in the other.
 */
#include "core/session/verrou_session.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "core/session/utilisateur_connecte.h"

namespace {
const QString refus = QStringLiteral("Session verrouillée : action bloquée. Déverrouillez-la d'abord.");
} // namespace

QString colonnesSessionVerrouillee()
{
    // The aliases are the names that refuserSiSessionVerrouillee reads. A till session counts only
    // when it is open, its amount is 'confirmer' and it is locked, all three together.
    return QStringLiteral("(SELECT verrouillage_actif FROM users WHERE id = :vs_u) AS vs_compte, EXISTS (SELECT 1 FROM "
                          "sessionventes WHERE vendeur = :vs_u AND type_caisse = 'caisse' AND statut = 'Ouvert' AND "
                          "statutMontantTrouveCaisse = 'confirmer' AND statut_verrouillage = 'verrouille') AS vs_session");
}

void refuserSiSessionVerrouillee(const Ligne& l)
{
    if (l.texte(u"vs_compte") == QStringLiteral("1") || l.texte(u"vs_session") == QStringLiteral("1"))
        throw ErreurMetier(refus);
}

// The account is read first, and a locked one is refused without looking at the till sessions. An
// id with no row in `users` is not refused by this first read.
void verifierSessionNonVerrouillee(ConnexionTransaction& cx, const UtilisateurActuel& acteur)
{
    const qint64 idUtilisateur = acteur.id;
    const Lignes u = cx.executer(QStringLiteral("SELECT verrouillage_actif FROM users WHERE id = :u"),
                                 {{"u", idUtilisateur}})
                         .lignes;
    if (!u.isEmpty() && u.first().texte(u"verrouillage_actif") == QStringLiteral("1"))
        throw ErreurMetier(refus);
    // The till sessions belong to a later module: no table, no locked session.
    const bool verrouillee = siTableAbsente(false, [&] {
        return !cx.executer(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = :u AND type_caisse = 'caisse' "
                                           "AND statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' "
                                           "AND statut_verrouillage = 'verrouille' LIMIT 1"),
                                   {{"u", idUtilisateur}})
                    .lignes.isEmpty();
    });
    if (verrouillee)
        throw ErreurMetier(refus);
}
