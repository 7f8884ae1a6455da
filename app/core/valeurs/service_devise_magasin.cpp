/*
 * Finds the currency code to write after amounts, from the loaded currency state or else from the
 * stores' table, and the decimals of the store currency.
 */
#include "core/valeurs/service_devise_magasin.h"

#include "core/donnees/base_donnees.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_valeurs.h"

#include <algorithm>

// ouvert: la devise dans laquelle chaque écran affiche les montants
QString lireDeviseMagasin(BaseDonnees& base)
{
    // The second query, without the active filter, runs when the first finds no row; in both the
    // lowest id wins.
    for (const char* sql : {"SELECT devise FROM magasins WHERE statut = 'ac' AND devise IS NOT NULL AND devise <> '' "
                            "ORDER BY id LIMIT 1",
                            "SELECT devise FROM magasins WHERE devise IS NOT NULL AND devise <> '' ORDER BY id LIMIT 1"}) {
        const Lignes l = base.requete(QString::fromLatin1(sql));
        if (!l.isEmpty())
            return l.first().texte(u"devise");
    }
    return QStringLiteral("FCFA");
}

int decimalesDeviseMagasin(BaseDonnees& base)
{
    const Lignes l = base.requete(QStringLiteral("SELECT decimales FROM devises WHERE symbole = :c AND decimales IS NOT NULL "
                                                 "ORDER BY id LIMIT 1"),
                                  {{"c", lireDeviseMagasin(base)}});
    return l.isEmpty() ? 0 : int(std::clamp<qint64>(lireEntier(l.first().texte(u"decimales")), 0, 6));
}

// ouvert: la devise dans laquelle chaque écran affiche les montants
QString ServiceDeviseMagasin::lireDeviseMagasin()
{
    ContexteDevises& c = ContexteDevises::instance();
    // This also holds after a failed load, so the query below serves the time before the first
    // load ends.
    if (c.charge())
        return c.deviseAffichee().code;
    // The `::` is needed: inside the class the method's name hides the free function.
    return ::lireDeviseMagasin(base_);
}
