/*
 * Gives out catalogue numbers from a counter row locked in the caller's transaction, and holds the
 * queries that go with it.
 */
#include "catalogue/services/numerotation_catalogue.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <algorithm>

qint64 prochainNumeroCatalogue(ConnexionTransaction& cx, const QString& cle, const QString& sqlMaximum)
{
    const QString lire = QStringLiteral("SELECT valeur FROM compteurs_catalogue WHERE cle = :c FOR UPDATE");
    Lignes l = cx.executer(lire, {{"c", cle}}).lignes;
    if (l.isEmpty()) {
        // A first use has no row to lock. IGNORE lets a second workstation creating it at the same
        // time go on, and the new read then locks the row.
        cx.executer(QStringLiteral("INSERT IGNORE INTO compteurs_catalogue (cle, valeur) VALUES (:c, 0)"), {{"c", cle}});
        l = cx.executer(lire, {{"c", cle}}).lignes;
    }
    const qint64 compteur = l.isEmpty() ? 0 : lireEntier(l.first().valeur(u"valeur"));
    const Lignes m = cx.executer(sqlMaximum).lignes;
    const qint64 stocke = m.isEmpty() ? 0 : lireEntier(m.first().valeur(u"m"));
    // With the counter at 41 and 57 stored, 58 is given and saved.
    const qint64 n = std::max(compteur, stocke) + 1;
    cx.executer(QStringLiteral("UPDATE compteurs_catalogue SET valeur = :v WHERE cle = :c"), {{"v", n}, {"c", cle}});
    return n;
}

std::optional<QString> codeSocieteCatalogue(ConnexionTransaction& cx, const std::optional<QString>& defaut)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1")).lignes;
    if (l.isEmpty() || l.first().estNul(u"code"))
        return defaut;
    return l.first().texte(u"code");
}

QString sqlNumeroProduitMax()
{
    // SUBSTRING drops the letter: L0012 counts as 12, while L12A is left out by the pattern. No
    // match gives 0.
    return QStringLiteral("SELECT COALESCE(MAX(CAST(SUBSTRING(numproduit, 2) AS UNSIGNED)), 0) AS m FROM produits "
                          "WHERE numproduit REGEXP '^[A-Za-z][0-9]+$'");
}
