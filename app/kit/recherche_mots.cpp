/*
 * Scores how well a text answers a search. noterTexteRecherche cuts both into words, has
 * noterMotRecherche rate each query word against the words of the text, and adds the ratings.
 * Synonyms come from a table built on first use and then shared.
 */
#include "kit/recherche_mots.h"

#include "kit/composants/filtre_lignes.h"

namespace {

// Each string is one group of equivalent words. They are compared whole and exactly with words
// that went through replierTexte, so entries must be spelled as it leaves them.
const QList<QStringList>& groupes()
{
    static const QList<QStringList> g = [] {
        const char* const lignes[] = {
            "ca chiffre affaires recette recettes",
            "impaye impayes credit credits creance creances dette dettes",
            "stock inventaire rupture alerte quantite",
            "marge benefice benefices profit rentabilite",
            "achat achats approvisionnement fournisseur fournisseurs bl livraison livraisons",
            "depense depenses charge charges frais",
            "vendeur vendeurs caissier caissiers serveur serveurs",
            "paiement paiements reglement reglements encaissement encaissements",
            "annulation annulations annule annules suppression",
            "versement versements depot",
            "client clients fidele fideles fidelite",
            "jour journalier quotidien journee journees",
            "mois mensuel mensuels",
            "annee annuel annuels",
            "semaine hebdomadaire hebdo",
            "tva taxe taxes",
            "top meilleur meilleurs palmares",
        };
        QList<QStringList> resultat;
        for (const char* l : lignes)
            resultat.append(QString::fromLatin1(l).split(QLatin1Char(' ')));
        return resultat;
    }();
    return g;
}

} // namespace

QStringList decouperMotsRecherche(const QString& texte)
{
    return replierTexte(texte).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QSet<QString> groupeSynonymes(const QString& mot)
{
    QSet<QString> resultat{mot};
    for (const QStringList& groupe : groupes()) {
        if (groupe.contains(mot)) {
            for (const QString& m : groupe)
                resultat.insert(m);
        }
    }
    return resultat;
}

int noterMotRecherche(const QString& mot, const QStringList& mots)
{
    const QSet<QString> synonymes = groupeSynonymes(mot);
    const qsizetype n = mot.size();
    // Edits allowed for a near spelling: 1 for words of 5 to 7 letters, 2 from 8; shorter words
    // get no such test below.
    const int tolerance = n < 8 ? 1 : 2;
    int score = 0;
    for (const QString& w : mots) {
        if (w == mot)
            return 3;
        // A part inside the word counts from 3 letters on, a start at any length. The best rating
        // is kept: for ca, cadeau gives 2 and the synonym chiffre 1.
        if (w.startsWith(mot) || (n >= 3 && w.contains(mot))) {
            score = std::max(score, 2);
        } else {
            if (synonymes.contains(w))
                score = std::max(score, 1);
            if (n >= 5 && distanceEdition(mot, w, tolerance) <= tolerance)
                score = std::max(score, 1);
        }
    }
    return score;
}

int noterTexteRecherche(const QString& requete, const QString& texte)
{
    const QStringList q = decouperMotsRecherche(requete);
    // An empty query accepts every text, with the same score.
    if (q.isEmpty())
        return 1;
    const QStringList t = decouperMotsRecherche(texte);
    int total = 0;
    for (const QString& mot : q) {
        const int s = noterMotRecherche(mot, t);
        // Every query word must match: "stock mois" against "stock mensuel" gives 3 + 1 = 4, but
        // "stock livraison" gives 0.
        if (s == 0)
            return 0;
        total += s;
    }
    return total;
}
