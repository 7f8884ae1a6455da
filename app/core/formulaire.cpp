/*
 * Turns a query's rows into id and label pairs, one per row; no rows give an empty list.
 */
#include "core/formulaire.h"

#include "core/base_donnees.h"
#include "core/lecture_valeurs.h"

QList<PaireIdLibelle> chargerOptions(BaseDonnees& base, const QString& requete)
{
    QList<PaireIdLibelle> paires;
    for (const Ligne& l : base.requete(requete))
        paires.append(PaireIdLibelle{lireEntier(l.valeur(u"id")), l.texte(u"l")});
    return paires;
}
