#include "stock/services/compteurs_achats.h"

#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"

qint64 verrouillerCompteurAchats(ConnexionTransaction& cx, const QString& cle)
{
    // A node does not see another's row lock: on a cluster the counter's guard serialises its holders.
    ecrireGarde(cx, QStringLiteral("compteurs_achats"), cle);
    const QString lire = QStringLiteral("SELECT valeur FROM compteurs_achats WHERE cle = :c FOR UPDATE");
    Lignes l = cx.executer(lire, {{"c", cle}}).lignes;
    if (l.isEmpty()) {
        // Only on first use: an INSERT IGNORE on an existing row would take a
        // shared lock that two workstations could not both upgrade.
        cx.executer(QStringLiteral("INSERT IGNORE INTO compteurs_achats (cle, valeur) VALUES (:c, 0)"), {{"c", cle}});
        l = cx.executer(lire, {{"c", cle}}).lignes;
    }
    return l.isEmpty() ? 0 : lireEntier(l.first().valeur(u"valeur"));
}
