#include "till/journees/services/verrous_nommes.h"

#include "core/donnees/base_donnees.h"

QString nomVerrouSession(qint64 idUtilisateur, const QString& typeCaisse)
{
    return QStringLiteral("corvelle_session_") + QString::number(idUtilisateur) + u'_' + typeCaisse;
}

bool prendreVerrouNomme(ConnexionTransaction& connexion, const QString& nom)
{
    const Lignes l = connexion.executer(QStringLiteral("SELECT GET_LOCK(:n, :s) AS ok"), {{"n", nom}, {"s", 5}}).lignes;
    return !l.isEmpty() && l.first().valeur(u"ok") == QStringLiteral("1");
}

void libererVerrouNomme(ConnexionTransaction& connexion, const QString& nom)
{
    connexion.executer(QStringLiteral("SELECT RELEASE_LOCK(:n)"), {{"n", nom}});
}
