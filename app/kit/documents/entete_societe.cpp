/*
 * Reads the printed company header from two tables, taking each field from the company or the
 * store by its own fallback rule. formaterEntierGroupeSigne stands apart: it refuses an infinite
 * or NaN amount before handing it to the shared formatter.
 */
#include "kit/documents/entete_societe.h"

#include "core/donnees/base_donnees.h"

#include <cmath>
#include <stdexcept>

// ouvert: l'en-tête de la société (nom, adresse) que chaque document imprime
EnteteSociete chargerEnteteSociete(BaseDonnees& base)
{
    const Lignes societes = base.requete(QStringLiteral(
        "SELECT nom, telephone, email FROM societes ORDER BY id LIMIT 1"));
    // The comparison sorts as true before false, so a store with status 'ac' comes first and the
    // lowest id decides between equals.
    const Lignes magasins = base.requete(QStringLiteral(
        "SELECT NomMagasin, adresse, telephone FROM magasins "
        "ORDER BY (statut = 'ac') DESC, id LIMIT 1"));
    const Ligne societe = societes.isEmpty() ? Ligne() : societes.first();
    const Ligne magasin = magasins.isEmpty() ? Ligne() : magasins.first();

    EnteteSociete e;
    e.nom = societe.valeur(u"nom").value_or(magasin.valeur(u"NomMagasin").value_or(QStringLiteral("Société")));
    e.adresse = magasin.valeur(u"adresse");
    e.telephone = societe.valeur(u"telephone");
    if (!e.telephone)
        e.telephone = magasin.valeur(u"telephone");
    e.email = societe.valeur(u"email");
    return e;
}

QString formaterEntierGroupeSigne(double valeur)
{
    if (!std::isfinite(valeur))
        throw std::invalid_argument("montant non fini");
    return formaterEntierGroupe(valeur);
}
