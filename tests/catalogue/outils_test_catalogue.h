/*
 * Builds the starting state the catalogue tests share: emptied tables, then a category and a
 * product created through ServiceProduits as the application would do it. The order is
 * viderCatalogue first, then creerCategorieTest, whose returned code feeds creerProduitTest. The
 * fixtures log in with droitsCatalogue between the emptying and the first creation. Both creation
 * helpers find their row again by its label, so a label should serve once per test.
 */
#pragma once

// Helpers of the catalogue tests: a clean catalogue, a category and a product.

#include "catalogue/services/service_produits.h"
#include "core/donnees/lecture_valeurs.h"
#include "settings/outils_test_reglages.h"

#include <QStringList>

inline const QStringList droitsCatalogue{
    QStringLiteral("products.view"),          QStringLiteral("products.create"),
    QStringLiteral("products.edit"),          QStringLiteral("products.delete"),
    QStringLiteral("products.categories"),    QStringLiteral("products.categorie_edit"),
    QStringLiteral("products.categorie_delete"), QStringLiteral("products.complements"),
    QStringLiteral("products.complements_edit"), QStringLiteral("products.complements_delete"),
    QStringLiteral("products.familles"),      QStringLiteral("products.famille_edit"),
    QStringLiteral("products.famille_delete"), QStringLiteral("products.unites_mesure"),
    QStringLiteral("products.unites_mesure_edit"), QStringLiteral("products.unites_mesure_delete"),
    QStringLiteral("resto.motifs_annulation.manage"), QStringLiteral("promotions.view"),
    QStringLiteral("promotions.create"),      QStringLiteral("promotions.edit"),
    QStringLiteral("promotions.delete"),      QStringLiteral("etiquettes.view"),
    QStringLiteral("etiquettes.configurer"),  QStringLiteral("etiquettes.imprimer")};

// Empties every catalogue table and its counters.
inline void viderCatalogue(BaseDonnees& base)
{
    // The names are pasted into the SQL because a table name cannot be a bound parameter. DELETE
    // does not restart AUTO_INCREMENT, so tests must read ids back instead of expecting 1.
    for (const char* t : {"produits", "categories", "familles", "types_mesure", "unites_mesure", "motifs_annulation",
                          "mouvements", "groupes_complements", "complements", "etiquettes_produits", "contextes_vente",
                          "surcharges_contexte_vente", "surcharge_contexte_vente_produit", "regles_prix", "promotions",
                          "promotion_produits", "promotion_conditions", "audit_logs"})
        base.executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    // These counter rows are set to zero and kept, while those of compteurs_documents are removed.
    base.executer(QStringLiteral("UPDATE compteurs_catalogue SET valeur = 0"));
    base.executer(QStringLiteral("DELETE FROM compteurs_documents"));
}

// A category "Boissons" (or `libelle`); its code.
inline QString creerCategorieTest(BaseDonnees& base, const QString& libelle = QStringLiteral("Boissons"))
{
    // The return value comes from a second query; deleted_at IS NULL keeps out a deleted category
    // of the same label.
    ServiceProduits(base).ajouterCategorie(libelle, std::nullopt);
    return base.requete(QStringLiteral("SELECT codeCategorie FROM categories WHERE libelleCategorie = :l AND deleted_at IS NULL"),
                        {{"l", libelle}})
        .first()
        .texte(u"codeCategorie");
}

// An unsaved product entry with fixed prices: 300 to 354 and 400 to 472 both apply a factor of
// 1.18, so the four amounts agree with each other.
inline SaisieProduit saisieTest(const QString& libelle, const QString& codeCategorie)
{
    SaisieProduit s;
    s.libelle = libelle;
    s.codeCategorie = codeCategorie;
    s.prixAchatHt = 300;
    s.prixAchatTtc = 354;
    s.prixVenteHt = 400;
    s.prixVenteTtc = 472;
    return s;
}

// Creates a product and returns its id.
inline qint64 creerProduitTest(BaseDonnees& base, const QString& libelle, const QString& codeCategorie,
                               const std::optional<QString>& codeBarre = std::nullopt)
{
    SaisieProduit s = saisieTest(libelle, codeCategorie);
    s.codeBarre = codeBarre;
    ServiceProduits(base).creerProduit(s);
    // Looked up by label alone: with two products of the same label, the id returned could be the
    // other one's.
    return lireEntier(base.requete(QStringLiteral("SELECT id FROM produits WHERE libelle = :l"), {{"l", libelle}})
                          .first()
                          .valeur(u"id"));
}
