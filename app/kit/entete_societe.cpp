/*
 * Fills the header from two single-row queries, one on societes and one on magasins, giving each
 * field the first value that is not null.
 */
#include "kit/entete_societe.h"

#include "core/lecture_valeurs.h"

EnteteSociete chargerEnteteSociete(BaseDonnees& base)
{
    const Lignes s = base.requete(QStringLiteral("SELECT nom, telephone, email FROM societes ORDER BY id LIMIT 1"));
    // The comparison is 1 for a store whose statut is 'ac' and 0 for another, so DESC puts the
    // former first.
    const Lignes m = base.requete(QStringLiteral("SELECT NomMagasin, adresse, telephone FROM magasins ORDER BY statut = 'ac' DESC, "
                                                 "id LIMIT 1"));
    const Ligne societe = s.value(0);
    const Ligne magasin = m.value(0);
    EnteteSociete e;
    e.nom = texteOuNull(societe.valeur(u"nom")).value_or(texteOuNull(magasin.valeur(u"NomMagasin")).value_or(QStringLiteral("Société")));
    e.adresse = texteOuNull(magasin.valeur(u"adresse"));
    e.telephone = texteOuNull(societe.valeur(u"telephone"));
    if (!e.telephone)
        e.telephone = texteOuNull(magasin.valeur(u"telephone"));
    e.email = texteOuNull(societe.valeur(u"email"));
    return e;
}
