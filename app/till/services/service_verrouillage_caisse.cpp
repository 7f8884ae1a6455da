/*
 * Locks and unlocks a seller's till through two separate marks: a status on his open sales
 * sessions and a flag on his account. Locking touches one session of this object's till type,
 * while checking and unlocking cover both marks and the sessions of either till. The state is read
 * from the database on demand, so nothing is cached between calls. Unlocking checks the password
 * first and then clears both marks in one transaction.
 */
#include "till/services/service_verrouillage_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/outils_service.h"

namespace {
// A session counts as open here once its status is 'Ouvert' and its cash amount is marked
// 'confirmer'; the other session queries repeat both conditions and must stay in step.
const QString sqlSessionOuverte = QStringLiteral(
    "SELECT id, statut_verrouillage FROM sessionventes WHERE vendeur = :u AND type_caisse = :t "
    "AND statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' LIMIT 1");
// Locked open sessions of either till: each till shows the other's lock.
const QString sqlSessionsVerrouillees = QStringLiteral(
    "SELECT id FROM sessionventes WHERE vendeur = :u AND statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' "
    "AND statut_verrouillage = 'verrouille'");

// The user's own lock (set by an administrator or the inactivity delay).
bool verrouDuCompte(BaseDonnees& base, qint64 utilisateur)
{
    const Lignes u = base.requete(QStringLiteral("SELECT verrouillage_actif FROM users WHERE id = :u"), {{"u", utilisateur}});
    // An account row that is not found reads as not locked.
    return !u.isEmpty() && u.first().texte(u"verrouillage_actif") == u"1";
}
}

std::optional<Ligne> ServiceVerrouillageCaisse::sessionOuverte(const UtilisateurActuel& utilisateur)
{
    const Lignes l = base_.requete(sqlSessionOuverte, {{"u", QString::number(utilisateur.id)}, {"t", typeCaisse_}});
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

// The account flag is tested first and is enough alone, so a user without an open session can
// still be locked.
bool ServiceVerrouillageCaisse::estVerrouillee()
{
    const UtilisateurActuel utilisateur = utilisateurActuel();
    if (verrouDuCompte(base_, utilisateur.id))
        return true;
    return !base_.requete(sqlSessionsVerrouillees, {{"u", QString::number(utilisateur.id)}}).isEmpty();
}

void ServiceVerrouillageCaisse::verifierMotDePasse(const UtilisateurActuel& utilisateur, const QString& motDePasse)
{
    // The login's count and lock-out: the lock dialog is no way round them.
    verifierMotDePasseCompte(base_, utilisateur.id, motDePasse, QStringLiteral("Mot de passe incorrect"));
}

void ServiceVerrouillageCaisse::verrouiller(const std::optional<QString>& motDePasse, bool automatique)
{
    const UtilisateurActuel utilisateur = utilisateurActuel();
    // Looks at this object's till type alone: a seller with just a 'resto' session open gets
    // "Aucune session active" from a 'caisse' object.
    const auto s = sessionOuverte(utilisateur);
    if (!s)
        throw ErreurMetier(QStringLiteral("Aucune session active"));
    // The automatic lock skips the password. In the manual case a missing password is refused here
    // and does not reach the account check.
    if (!automatique) {
        if (!motDePasse)
            throw ErreurMetier(QStringLiteral("Mot de passe incorrect"));
        verifierMotDePasse(utilisateur, *motDePasse);
    }
    // Locking a session that is already locked succeeds and merely renews updated_at.
    base_.executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'verrouille', updated_at = NOW() WHERE id = :id"),
                   {{"id", s->texte(u"id")}});
}

void ServiceVerrouillageCaisse::deverrouiller(const QString& motDePasse)
{
    const UtilisateurActuel utilisateur = utilisateurActuel();
    // Refused before the password is counted; the write reads the lock again behind the account's row.
    const bool verrouUtilisateur = verrouDuCompte(base_, utilisateur.id);
    const Lignes ouvertes = base_.requete(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = :u AND statut = 'Ouvert' "
                                                         "AND statutMontantTrouveCaisse = 'confirmer' LIMIT 1"),
                                          {{"u", QString::number(utilisateur.id)}});
    // Either mark is enough to go on: an account lock with no open session passes this test and
    // the next one.
    if (ouvertes.isEmpty() && !verrouUtilisateur)
        throw ErreurMetier(QStringLiteral("Aucune session active"));
    const Lignes verrouillees = base_.requete(sqlSessionsVerrouillees, {{"u", QString::number(utilisateur.id)}});
    if (verrouillees.isEmpty() && !verrouUtilisateur)
        throw ErreurMetier(QStringLiteral("La session n'est pas verrouillée"));
    // Done outside the transaction, so if the block below is replayed the password is not checked
    // and counted again.
    verifierMotDePasse(utilisateur, motDePasse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // FOR UPDATE holds the account row until the commit, so another writer cannot change the
        // flag between this read and the update below. The decision uses this fresh value, not
        // verrouUtilisateur, which may be out of date by now.
        const Lignes compte = cx.executer(QStringLiteral("SELECT verrouillage_actif FROM users WHERE id = :u FOR UPDATE"), {{"u", utilisateur.id}}).lignes;
        // The conditions are evaluated again at the write, so a session closed or unlocked
        // meanwhile is left alone, and one locked since the earlier read is released too.
        cx.executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'deverrouille', updated_at = NOW() WHERE vendeur = "
                                   ":u AND statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' AND statut_verrouillage = "
                                   "'verrouille'"),
                    {{"u", QString::number(utilisateur.id)}});
        if (!compte.isEmpty() && compte.first().texte(u"verrouillage_actif") == u"1")
            cx.executer(QStringLiteral("UPDATE users SET verrouillage_actif = 0, updated_at = NOW() WHERE id = :u"),
                        {{"u", utilisateur.id}});
    });
}

// ouvert: le délai d'inactivité qui verrouille le poste, lu avant toute connexion
int ServiceVerrouillageCaisse::lireDelaiInactivite()
{
    // The first company by id supplies the delay, whichever user is at the till.
    const Lignes l =
        base_.requete(QStringLiteral("SELECT delai_inactivite_caisse_minutes AS d FROM societes ORDER BY id LIMIT 1"));
    if (l.isEmpty())
        return 30;
    bool ok = false;
    const int d = l.first().texte(u"d").toInt(&ok);
    // Text that is not a whole number, an empty value, 0 and negatives fall back to 30; 1 is the
    // smallest delay accepted.
    return ok && d >= 1 ? d : 30;
}
