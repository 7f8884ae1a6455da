#include "restaurant/services/regles_caisse_resto.h"

#include "core/erreur_metier.h"
#include "core/lecture_valeurs.h"
#include "settings/formater_quantite.h"
#include "till/services/stock_caisse.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

bool estPlatOuMenu(const Ligne& produit)
{
    const QString t = produit.texte(u"type_produit");
    return t == QLatin1String("Plat") || t == QLatin1String("Menu");
}

QList<ComplementChoisi> validerChoixComplements(ConnexionTransaction& cx, qint64 produitId, const QList<qint64>& ids)
{
    QList<qint64> choix = ids;
    std::sort(choix.begin(), choix.end());
    choix.erase(std::unique(choix.begin(), choix.end()), choix.end());
    const QSet<qint64> voulus(choix.begin(), choix.end());

    const Lignes groupes = cx.executer(QStringLiteral("SELECT id, libelle, min_selection, max_selection, obligatoire, choix_unique "
                                                      "FROM groupes_complements WHERE produit_id = :p AND actif = 1 "
                                                      "ORDER BY ordre, id"),
                                       {{"p", produitId}})
                               .lignes;
    const Lignes actifs = cx.executer(QStringLiteral("SELECT c.id, c.libelle, c.prix_supplement, c.groupe_complement_id FROM "
                                                     "complements c JOIN groupes_complements g ON g.id = c.groupe_complement_id "
                                                     "WHERE g.produit_id = :p AND g.actif = 1 AND c.actif = 1 ORDER BY g.ordre, "
                                                     "g.id, c.ordre, c.id"),
                                      {{"p", produitId}})
                              .lignes;
    QHash<qint64, int> actifsParGroupe;
    QHash<qint64, int> choisisParGroupe;
    QList<ComplementChoisi> retenus;
    for (const Ligne& c : actifs) {
        const qint64 g = lireEntier(c.texte(u"groupe_complement_id"));
        ++actifsParGroupe[g];
        const qint64 id = lireEntier(c.texte(u"id"));
        if (voulus.contains(id)) {
            ++choisisParGroupe[g];
            retenus.append({id, c.texte(u"libelle"), lireDecimal(c.texte(u"prix_supplement"))});
        }
    }
    for (const Ligne& g : groupes) {
        const qint64 id = lireEntier(g.texte(u"id"));
        if (actifsParGroupe.value(id) == 0)
            continue;
        const QString nom = g.texte(u"libelle");
        const int n = choisisParGroupe.value(id);
        const qint64 min = lireEntier(g.texte(u"min_selection"));
        const auto max = entierOuNull(g.valeur(u"max_selection"));
        if (g.texte(u"obligatoire") == QLatin1String("1") && n == 0)
            throw ErreurMetier(QStringLiteral("Le groupe « %1 » est obligatoire : choisissez au moins un complément.").arg(nom));
        if (min > 0 && n < min)
            throw ErreurMetier(QStringLiteral("Le groupe « %1 » demande au moins %2 choix.").arg(nom).arg(min));
        if (max && *max > 0 && n > *max)
            throw ErreurMetier(QStringLiteral("Le groupe « %1 » accepte au plus %2 choix.").arg(nom).arg(*max));
        if (g.texte(u"choix_unique") == QLatin1String("1") && n > 1)
            throw ErreurMetier(QStringLiteral("Le groupe « %1 » n'accepte qu'un seul choix.").arg(nom));
    }
    return retenus;
}

DisponibiliteComposition verifierDisponibiliteComposition(ConnexionTransaction& cx, const Ligne& produit,
                                                          bool gestionMagasin, double quantite)
{
    if (!gestionStockEffective(produit, gestionMagasin))
        return {};
    if (!produit.estNul(u"stock_prepare") && lireDecimal(produit.texte(u"stock_prepare")) >= quantite)
        return {};
    const Lignes composants = cx.executer(QStringLiteral("SELECT c.quantite, p.libelle, p.quantitestock, p.gestion_stock FROM "
                                                         "compositions c JOIN produits p ON p.id = c.enfant_id WHERE "
                                                         "c.parent_id = :p ORDER BY c.id"),
                                          {{"p", lireEntier(produit.texte(u"id"))}})
                                  .lignes;
    if (composants.isEmpty())
        return {false, QStringLiteral("Le %1 '%2' n'a pas de composition définie !")
                           .arg(produit.texte(u"type_produit"), produit.texte(u"libelle"))};
    QStringList manques;
    for (const Ligne& c : composants) {
        if (!gestionStockEffective(c, gestionMagasin))
            continue;
        const double requis = lireDecimal(c.texte(u"quantite")) * quantite;
        const double stock = lireDecimal(c.texte(u"quantitestock"));
        if (stock < requis)
            manques << QStringLiteral("%1 : disponible %2, requis %3")
                           .arg(c.texte(u"libelle"), formaterQuantite(stock), formaterQuantite(requis));
    }
    if (manques.isEmpty())
        return {};
    return {false, manques.join(QStringLiteral(" | "))};
}

double calculerPrixComposition(ConnexionTransaction& cx, const Ligne& produit)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT COALESCE(SUM(p.prixdeventettc * c.quantite), 0) AS s FROM compositions c "
                                                "JOIN produits p ON p.id = c.enfant_id WHERE c.parent_id = :p"),
                                 {{"p", lireEntier(produit.texte(u"id"))}})
                         .lignes;
    return l.isEmpty() ? 0 : lireDecimal(l.first().texte(u"s"));
}
