#include "till/services/service_verrouillage_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/outils_service.h"

namespace {
const QString sqlSessionOuverte = QStringLiteral(
    "SELECT id, statut_verrouillage FROM sessionventes WHERE vendeur = :u AND type_caisse = :t "
    "AND statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' LIMIT 1");
// Locked open sessions of either till: each till shows the other's lock.
const QString sqlSessionsVerrouillees = QStringLiteral(
    "SELECT id FROM sessionventes WHERE vendeur = :u AND statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' "
    "AND statut_verrouillage = 'verrouille'");
}

std::optional<Ligne> ServiceVerrouillageCaisse::sessionOuverte(qint64 userId)
{
    const Lignes l = base_.requete(sqlSessionOuverte, {{"u", QString::number(userId)}, {"t", typeCaisse_}});
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

bool ServiceVerrouillageCaisse::estVerrouillee(qint64 userId)
{
    const Lignes u = base_.requete(QStringLiteral("SELECT verrouillage_actif FROM users WHERE id = :u"), {{"u", userId}});
    if (!u.isEmpty() && u.first().texte(u"verrouillage_actif") == u"1")
        return true;
    return !base_.requete(sqlSessionsVerrouillees, {{"u", QString::number(userId)}}).isEmpty();
}

void ServiceVerrouillageCaisse::verifierMotDePasse(qint64 userId, const QString& motDePasse)
{
    // The login's count and lock-out: the lock dialog is no way round them.
    verifierMotDePasseCompte(base_, userId, motDePasse, QStringLiteral("Mot de passe incorrect"));
}

void ServiceVerrouillageCaisse::verrouiller(qint64 userId, const std::optional<QString>& motDePasse, bool automatique)
{
    const auto s = sessionOuverte(userId);
    if (!s)
        throw ErreurMetier(QStringLiteral("Aucune session active"));
    if (!automatique) {
        if (!motDePasse)
            throw ErreurMetier(QStringLiteral("Mot de passe incorrect"));
        verifierMotDePasse(userId, *motDePasse);
    }
    base_.executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'verrouille', updated_at = NOW() WHERE id = :id"),
                   {{"id", s->texte(u"id")}});
}

void ServiceVerrouillageCaisse::deverrouiller(qint64 userId, const QString& motDePasse)
{
    const Lignes u = base_.requete(QStringLiteral("SELECT verrouillage_actif FROM users WHERE id = :u"), {{"u", userId}});
    const bool verrouUtilisateur = !u.isEmpty() && u.first().texte(u"verrouillage_actif") == u"1";
    const Lignes ouvertes = base_.requete(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = :u AND statut = 'Ouvert' "
                                                         "AND statutMontantTrouveCaisse = 'confirmer' LIMIT 1"),
                                          {{"u", QString::number(userId)}});
    if (ouvertes.isEmpty() && !verrouUtilisateur)
        throw ErreurMetier(QStringLiteral("Aucune session active"));
    const Lignes verrouillees = base_.requete(sqlSessionsVerrouillees, {{"u", QString::number(userId)}});
    if (verrouillees.isEmpty() && !verrouUtilisateur)
        throw ErreurMetier(QStringLiteral("La session n'est pas verrouillée"));
    verifierMotDePasse(userId, motDePasse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'deverrouille', updated_at = NOW() WHERE vendeur = "
                                   ":u AND statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' AND statut_verrouillage = "
                                   "'verrouille'"),
                    {{"u", QString::number(userId)}});
        if (verrouUtilisateur)
            cx.executer(QStringLiteral("UPDATE users SET verrouillage_actif = 0, updated_at = NOW() WHERE id = :u"),
                        {{"u", userId}});
    });
}

// ouvert: le délai d'inactivité qui verrouille le poste, lu avant toute connexion
int ServiceVerrouillageCaisse::lireDelaiInactivite()
{
    const Lignes l =
        base_.requete(QStringLiteral("SELECT delai_inactivite_caisse_minutes AS d FROM societes ORDER BY id LIMIT 1"));
    if (l.isEmpty())
        return 30;
    bool ok = false;
    const int d = l.first().texte(u"d").toInt(&ok);
    return ok && d >= 1 ? d : 30;
}
