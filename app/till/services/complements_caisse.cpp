/*
 * Finds the complements offered with a product and checks the ones chosen. Each job is split into
 * a function that builds the SQL statements and one that interprets their rows, so a caller can
 * send the statements along with its own; the wrappers run both halves. Results are matched to
 * statements by position, so the order of the lists must not change.
 */
#include "till/services/complements_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

ComplementsProduit trouverComplementsParCodeBarre(BaseDonnees& base, const QString& code)
{
    const QList<ResultatRequete> lus =
        base.transaction([&](ConnexionTransaction& cx) { return cx.executerEnSuiteEtValider(requetesComplementsParCodeBarre(code)); });
    return lireComplementsParCodeBarre(lus[0].lignes, lus[1].lignes, lus[2].lignes);
}

QList<std::pair<QString, QVariantMap>> requetesComplementsParCodeBarre(const QString& code)
{
    const QVariantMap p{{"c", code.trimmed()}};
    // The server finds the product again in each statement, so the group and complement queries
    // need not wait for the first result and can be sent with it.
    const QString produit = QStringLiteral("(SELECT id FROM produits WHERE codebarre = :c LIMIT 1)");
    return {{QStringLiteral("SELECT id, libelle FROM produits WHERE codebarre = :c LIMIT 1"), p},
            {QStringLiteral("SELECT * FROM groupes_complements WHERE produit_id = %1 AND actif = 1 ORDER BY ordre, id").arg(produit), p},
            {QStringLiteral("SELECT c.*, p.libelle AS libelle_produit FROM complements c JOIN groupes_complements g ON g.id = "
                            "c.groupe_complement_id LEFT JOIN produits p ON p.id = c.produit_lie_id WHERE g.produit_id = %1 AND "
                            "g.actif = 1 AND c.actif = 1 ORDER BY c.ordre, c.id")
                 .arg(produit),
             p}};
}

ComplementsProduit lireComplementsParCodeBarre(const Lignes& produit, const Lignes& groupes, const Lignes& complements)
{
    ComplementsProduit r;
    // An unknown barcode leaves produitId unset, with no groups.
    if (produit.isEmpty())
        return r;
    r.produitId = lireEntier(produit.first().texte(u"id"));
    r.libelle = produit.first().texte(u"libelle");
    QHash<qint64, QList<Complement>> parGroupe;
    for (const Ligne& c : complements) {
        const Complement x = ServiceComplements::complementDepuisLigne(c);
        parGroupe[x.groupeId] << x;
    }
    for (const Ligne& l : groupes) {
        GroupeComplements g = ServiceComplements::groupeDepuisLigne(l);
        // The complements were read in display order and appended in turn, so each group keeps
        // that order.
        g.complements = parGroupe.value(g.id);
        if (!g.complements.isEmpty())
            r.groupes << g;
    }
    return r;
}

QString messageReglesComplements(const QList<GroupeComplements>& groupes, const QList<qint64>& selection)
{
    // A later failure overwrites an earlier one. For a mandatory group with a minimum of 2 and
    // nothing chosen, the "est obligatoire" text is replaced by "demande au moins 2 choix".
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
        // A maximum that is absent or zero means no limit.
        if (g.maxSelection && *g.maxSelection > 0 && *g.maxSelection < n)
            message = nom + QStringLiteral(" accepte au plus %1 choix.").arg(*g.maxSelection);
    }
    return message;
}

QList<ComplementChoisi> validerChoixComplements(ConnexionTransaction& cx, qint64 produitId, const QList<qint64>& ids)
{
    // The middle result belongs to the guard statement and is not passed on: the check needs only
    // the groups and the complements read.
    const QList<ResultatRequete> lus = cx.executerEnSuite(requetesChoixComplements(QStringLiteral(":p"), {{"p", produitId}}, ids));
    return verifierChoixComplements(lus[0].lignes, lus[2].lignes);
}

QList<std::pair<QString, QVariantMap>> requetesChoixComplements(const QString& produit, const QVariantMap& parametres,
                                                                const QList<qint64>& ids)
{
    // Sorted and without duplicates, so an id sent twice takes one placeholder: 7, 3, 7 becomes
    // :x_c0 = 3 and :x_c1 = 7.
    QList<qint64> uniques = ids;
    std::sort(uniques.begin(), uniques.end());
    uniques.erase(std::unique(uniques.begin(), uniques.end()), uniques.end());
    // Groups in the order the dialog shows them, so the first failing one is the one the seller sees first.
    QList<std::pair<QString, QVariantMap>> r{
        {QStringLiteral("SELECT g.*, (SELECT COUNT(*) FROM complements k WHERE k.groupe_complement_id = g.id AND k.actif = 1) AS "
                        "x_actifs FROM groupes_complements g WHERE g.produit_id = %1 AND g.actif = 1 ORDER BY g.ordre, g.id")
             .arg(produit),
         parametres}};
    // Keeps the list valid when nothing is chosen: IN (NULL) matches no row, whereas IN () is a
    // syntax error.
    QStringList noms{QStringLiteral("NULL")};
    QVariantMap choisis;
    for (int i = 0; i < uniques.size(); ++i) {
        noms << QStringLiteral(":x_c%1").arg(i);
        choisis.insert(QStringLiteral("x_c%1").arg(i), uniques[i]);
    }
    // The chosen complements read behind their guards, which their deletion writes too: one deleted meanwhile is
    // dropped as an inactive one is.
    r.append(instructionGardeDe(QStringLiteral("complements"),
                                QStringLiteral("SELECT id FROM complements WHERE id IN (%1)").arg(noms.join(u',')), choisis));
    // The last statement needs the caller's parameters as well as the ids, while the guard takes
    // the ids alone. The caller's own names must not begin with x_c, or they could be overwritten
    // here.
    QVariantMap p = parametres;
    p.insert(choisis);
    // An id that is inactive, in an inactive group or tied to another product is dropped without
    // an error. It then counts for nothing in the group rules, so a mandatory group whose only
    // choice was dropped is refused.
    r.append({QStringLiteral("SELECT c.id, c.libelle, c.prix_supplement, c.groupe_complement_id FROM complements c JOIN "
                             "groupes_complements g ON g.id = c.groupe_complement_id WHERE c.id IN (%1) AND c.actif = 1 AND g.actif "
                             "= 1 AND g.produit_id = %2 ORDER BY c.id")
                  .arg(noms.join(u','), produit),
              p});
    return r;
}

QList<ComplementChoisi> verifierChoixComplements(const Lignes& groupes, const Lignes& lus)
{
    QList<ComplementChoisi> choisis;
    QHash<qint64, qint64> parGroupe;
    for (const Ligne& c : lus) {
        choisis.append({lireEntier(c.texte(u"id")), c.texte(u"libelle"), lireDecimal(c.texte(u"prix_supplement"))});
        ++parGroupe[lireEntier(c.texte(u"groupe_complement_id"))];
    }
    for (const Ligne& g : groupes) {
        const qint64 id = lireEntier(g.texte(u"id"));
        // A group with no active complement is skipped; if it were mandatory, no choice could
        // satisfy it and the product could not be added.
        if (lireEntier(g.texte(u"x_actifs")) == 0)
            continue;
        const qint64 n = parGroupe.value(id);
        const QString nom = QStringLiteral("Le groupe « ") + g.texte(u"libelle") + QStringLiteral(" »");
        const qint64 min = lireEntier(g.texte(u"min_selection"));
        const auto max = entierOuNull(g.valeur(u"max_selection"));
        // The order of the tests decides which message is seen: a mandatory group with a minimum
        // of 2 and no choice reports that it is mandatory, not that two are needed.
        if (g.texte(u"obligatoire") == QLatin1String("1") && n == 0)
            throw ErreurMetier(nom + QStringLiteral(" est obligatoire : choisissez au moins un complément."));
        if (n < min)
            throw ErreurMetier(nom + QStringLiteral(" demande au moins %1 choix.").arg(min));
        if (max && *max > 0 && *max < n)
            throw ErreurMetier(nom + QStringLiteral(" accepte au plus %1 choix.").arg(*max));
        // Independent of the maximum: with choix_unique set and a maximum of 3, two choices pass
        // the test above and are refused here.
        if (g.texte(u"choix_unique") == QLatin1String("1") && n > 1)
            throw ErreurMetier(nom + QStringLiteral(" n'accepte qu'un seul choix."));
    }
    return choisis;
}
