#include "till/services/complements_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

ComplementsProduit trouverComplementsParCodeBarre(BaseDonnees& base, const QString& code)
{
    ComplementsProduit r;
    const Lignes p = base.requete(QStringLiteral("SELECT id, libelle FROM produits WHERE codebarre = :c LIMIT 1"),
                                  {{"c", code.trimmed()}});
    if (p.isEmpty())
        return r;
    r.produitId = lireEntier(p.first().texte(u"id"));
    r.libelle = p.first().texte(u"libelle");
    for (const GroupeComplements& g : ServiceComplements(base).listerGroupes(*r.produitId, true))
        if (!g.complements.isEmpty())
            r.groupes << g;
    return r;
}

QString messageReglesComplements(const QList<GroupeComplements>& groupes, const QList<qint64>& selection)
{
    QString message;
    for (const GroupeComplements& g : groupes) {
        qint64 n = 0;
        for (const Complement& c : g.complements)
            if (selection.contains(c.id))
                ++n;
        const QString nom = QStringLiteral("Le groupe « ") + g.libelle + QStringLiteral(" »");
        if (g.obligatoire && n == 0)
            message = nom + QStringLiteral(" est obligatoire.");
        if (n < g.minSelection)
            message = nom + QStringLiteral(" demande au moins %1 choix.").arg(g.minSelection);
        if (g.maxSelection && *g.maxSelection > 0 && *g.maxSelection < n)
            message = nom + QStringLiteral(" accepte au plus %1 choix.").arg(*g.maxSelection);
    }
    return message;
}

QList<ComplementChoisi> validerChoixComplements(ConnexionTransaction& cx, qint64 produitId, const QList<qint64>& ids)
{
    QList<qint64> uniques = ids;
    std::sort(uniques.begin(), uniques.end());
    uniques.erase(std::unique(uniques.begin(), uniques.end()), uniques.end());
    // Groups in the order the dialog shows them, so the first failing one is the one the seller sees first.
    const Lignes groupes = cx.executer(QStringLiteral("SELECT * FROM groupes_complements WHERE produit_id = :p AND actif = 1 "
                                                      "ORDER BY ordre, id"),
                                       {{"p", produitId}})
                               .lignes;
    QList<ComplementChoisi> choisis;
    QHash<qint64, qint64> parGroupe;
    if (!uniques.isEmpty()) {
        QStringList noms;
        QVariantMap p{{"p", produitId}};
        for (int i = 0; i < uniques.size(); ++i) {
            noms << QStringLiteral(":c%1").arg(i);
            p.insert(QStringLiteral("c%1").arg(i), uniques[i]);
        }
        for (const Ligne& c : cx.executer(QStringLiteral("SELECT c.id, c.libelle, c.prix_supplement, c.groupe_complement_id FROM "
                                                         "complements c JOIN groupes_complements g ON g.id = c.groupe_complement_id "
                                                         "WHERE c.id IN (%1) AND c.actif = 1 AND g.actif = 1 AND g.produit_id = :p "
                                                         "ORDER BY c.id")
                                              .arg(noms.join(u',')),
                                          p)
                                  .lignes) {
            choisis.append({lireEntier(c.texte(u"id")), c.texte(u"libelle"), lireDecimal(c.texte(u"prix_supplement"))});
            ++parGroupe[lireEntier(c.texte(u"groupe_complement_id"))];
        }
    }
    for (const Ligne& g : groupes) {
        const qint64 id = lireEntier(g.texte(u"id"));
        const Lignes actifs = cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM complements WHERE groupe_complement_id = :g "
                                                         "AND actif = 1"),
                                          {{"g", id}})
                                  .lignes;
        if (lireEntier(actifs.first().texte(u"n")) == 0)
            continue;
        const qint64 n = parGroupe.value(id);
        const QString nom = QStringLiteral("Le groupe « ") + g.texte(u"libelle") + QStringLiteral(" »");
        const qint64 min = lireEntier(g.texte(u"min_selection"));
        const auto max = entierOuNull(g.valeur(u"max_selection"));
        if (g.texte(u"obligatoire") == QLatin1String("1") && n == 0)
            throw ErreurMetier(nom + QStringLiteral(" est obligatoire : choisissez au moins un complément."));
        if (n < min)
            throw ErreurMetier(nom + QStringLiteral(" demande au moins %1 choix.").arg(min));
        if (max && *max > 0 && *max < n)
            throw ErreurMetier(nom + QStringLiteral(" accepte au plus %1 choix.").arg(*max));
        if (g.texte(u"choix_unique") == QLatin1String("1") && n > 1)
            throw ErreurMetier(nom + QStringLiteral(" n'accepte qu'un seul choix."));
    }
    return choisis;
}
