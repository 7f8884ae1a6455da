/*
 * Builds the names of server-side locks and takes, tests and releases them. The connection's
 * database is added to each name, so two databases on one server do not block each other. The name
 * is built once in C++ and once in SQL, and both forms must agree.
 */
#include "till/journees/services/verrous_nommes.h"

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QCryptographicHash>

QString nomVerrouSession(const UtilisateurActuel& vendeur, const QString& typeCaisse)
{
    return QStringLiteral("corvelle_session_") + QString::number(vendeur.id) + u'_' + typeCaisse;
}

QString nomVerrouDeLaBase(ConnexionTransaction& connexion, const QString& nom)
{
    constexpr qsizetype longueurMax = 64;
    const Lignes l = connexion.executer(QStringLiteral("SELECT DATABASE() AS b")).lignes;
    const QString complet = nom + u'@' + (l.isEmpty() ? QString() : l.first().texte(u"b"));
    if (complet.size() <= longueurMax)
        return complet;
    const QString empreinte = QString::fromLatin1(
        QCryptographicHash::hash(complet.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    // A long name keeps 47 characters, then "#" and 16 hex digits: 47 + 1 + 16 = 64.
    return complet.left(longueurMax - empreinte.size() - 1) + u'#' + empreinte;
}

namespace {

// nomVerrouDeLaBase computed by the server inside the lock statement itself, saving a round trip.
QString nomVerrouSql()
{
    const QString complet = QStringLiteral("CONCAT(:n, '@', COALESCE(DATABASE(), ''))");
    return QStringLiteral("IF(CHAR_LENGTH(%1) <= 64, %1, CONCAT(LEFT(%1, 47), '#', LEFT(SHA2(%1, 256), 16)))").arg(complet);
}

} // namespace

bool prendreVerrouNomme(ConnexionTransaction& connexion, const QString& nom, int secondes)
{
    const Lignes l = connexion.executer(QStringLiteral("SELECT GET_LOCK(%1, :s) AS ok").arg(nomVerrouSql()), {{"n", nom}, {"s", secondes}})
                         .lignes;
    // GET_LOCK gives 0 on timeout and NULL on error; both count as not obtained.
    return !l.isEmpty() && l.first().valeur(u"ok") == QStringLiteral("1");
}

QString colonneVerrouNomme()
{
    return QStringLiteral("GET_LOCK(%1, :s)").arg(nomVerrouSql());
}

QString conditionVerrouNommeTenu()
{
    // IS_USED_LOCK is NULL for a free lock, and <=> then gives 0 where = would give NULL.
    return QStringLiteral("IS_USED_LOCK(%1) <=> CONNECTION_ID()").arg(nomVerrouSql());
}

void libererVerrouNomme(ConnexionTransaction& connexion, const QString& nom)
{
    connexion.executer(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(nomVerrouSql()), {{"n", nom}});
}
