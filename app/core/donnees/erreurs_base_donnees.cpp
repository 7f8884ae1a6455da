#include "core/donnees/erreurs_base_donnees.h"

#include "core/donnees/base_donnees.h"

#include <QRegularExpression>
#include <errmsg.h>

bool ErreurBaseDonnees::transactionTerminee() const noexcept
{
    // Deadlock, lock-wait time-out (rolled back by the server or not, the
    // caller's transaction can no longer be trusted) and lost connections.
    return code_ == 1213 || code_ == 1205 || connexionPerdue();
}

bool ErreurBaseDonnees::connexionPerdue() const noexcept
{
    // Every client-side failure (gone, lost, timed out, out of sync, TLS) leaves
    // the connection unusable; so do the server's shutdown, kill and network errors.
    if (code_ >= CR_MIN_ERROR && code_ <= CR_MAX_ERROR)
        return true;
    switch (code_) {
    case 1053: // server shutdown in progress
    case 1152: // aborted connection
    case 1153: // packet bigger than max_allowed_packet: the server closes the connection
    case 1154: case 1155: case 1156: case 1157: case 1158: case 1159: case 1160: case 1161:
    case 1184: // aborted new connection
    case 1927: // connection killed
    case 4031: // disconnected by the server for inactivity
        return true;
    default:
        return false;
    }
}

namespace {

// The first quoted name after `avant` in a server message ("… for column 'nom' …").
QString nomCite(const QString& brut, QLatin1String avant)
{
    const qsizetype i = brut.indexOf(avant);
    if (i < 0)
        return QString();
    const qsizetype debut = i + avant.size();
    const qsizetype fin = brut.indexOf(u'\'', debut);
    return fin < 0 ? QString() : brut.mid(debut, fin - debut);
}

} // namespace

// The server's errors that reach a user, in French; the others as the server wrote them.
QString messageServeur(unsigned code, const QString& brut)
{
    switch (code) {
    case 1213: // deadlock, or a cluster's certification conflict
        return QStringLiteral("Un autre poste modifiait les mêmes données au même moment : l'opération n'a pas été "
                              "enregistrée, réessayez.");
    case 1205:
        return QStringLiteral("Les données sont retenues par une opération d'un autre poste depuis trop longtemps : "
                              "l'opération n'a pas été enregistrée, réessayez.");
    case 1264: {
        const QString champ = nomCite(brut, QLatin1String("for column '"));
        return champ.isEmpty() ? QStringLiteral("Valeur hors des limites permises : l'opération n'a pas été enregistrée.")
                               : QStringLiteral("Valeur hors des limites permises pour le champ « %1 ».").arg(champ);
    }
    case 1690:
        return QStringLiteral("Un calcul dépasse les limites permises : l'opération n'a pas été enregistrée.");
    case 1406: {
        const QString champ = nomCite(brut, QLatin1String("for column '"));
        return champ.isEmpty() ? QStringLiteral("Texte trop long : l'opération n'a pas été enregistrée.")
                               : QStringLiteral("Texte trop long pour le champ « %1 ».").arg(champ);
    }
    case 1062: {
        // "Duplicate entry '…' for key 'nom'" (MySQL 8 writes 'table.nom'); the
        // entry may hold any text, so only the end of the message is read.
        static const QRegularExpression cle(QStringLiteral("for key '(?:[^'.]*\\.)?([^'.]*)'\\s*$"));
        const QString index = cle.match(brut).captured(1);
        return index.isEmpty() ? QStringLiteral("Cette valeur existe déjà : l'enregistrement est refusé.")
                               : QStringLiteral("Cette valeur existe déjà (index « %1 ») : l'enregistrement est refusé.")
                                     .arg(index);
    }
    case 1047: // a Galera node that cannot serve: joining, or cut off from the other nodes
        return QStringLiteral("Le nœud du cluster n'est pas prêt (coupé des autres nœuds, ou il rejoint encore le "
                              "cluster) : l'opération n'a pas été enregistrée. Choisissez un autre nœud dans les "
                              "paramètres de connexion, ou attendez son retour dans le cluster.");
    default:
        // A node that lost the primary component while a transaction was open.
        if (brut.contains(QLatin1String("Primary Component"), Qt::CaseInsensitive))
            return QStringLiteral("Le nœud du cluster a perdu le contact avec les autres nœuds : l'opération n'a pas été "
                                  "enregistrée. Choisissez un autre nœud dans les paramètres de connexion, ou attendez le "
                                  "retour du lien.");
        return brut;
    }
}
