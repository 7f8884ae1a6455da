#include "core/ecrans/formulaire.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/lecture_valeurs.h"

// ouvert: liste de choix (identifiant et libellé) des formulaires
QList<PaireIdLibelle> chargerOptions(BaseDonnees& base, const QString& requete)
{
    QList<PaireIdLibelle> paires;
    for (const Ligne& l : base.requete(requete))
        paires.append(PaireIdLibelle{lireEntier(l.valeur(u"id")), l.texte(u"l")});
    return paires;
}
