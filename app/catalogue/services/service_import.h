#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/documents/tableau_export.h"

#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

struct BilanImportProduits {
    int importes = 0;
    int ignores = 0;
    int mouvementsCrees = 0;
    int lignesSansLibelle = 0;
    QStringList erreurs;
    QStringList categoriesInconnues;
    QStringList fournisseursInconnus;
    QStringList codesExistants;
    std::chrono::milliseconds duree{0};

    QString message() const;
    QStringList details() const;
};

struct ResultatImportInventaire {
    std::optional<qint64> inventaireId;
    int lignesAjoutees = 0;
    int lignesIgnorees = 0;
    QStringList codesInconnus; // the first 20
    QStringList erreurs;       // refused counts, the first 20
};

// The template "modele_produits" with its example row.
TableauExport modeleImportProduits();

double lireNombreImport(const QString& cellule);
QString normaliserCodeBarreImport(const QString& cellule);
QString cleReferenceImport(const QString& nom);

class ServiceImport {
public:
    explicit ServiceImport(BaseDonnees& base) : base_(base) {}

    // One product per new barcode, with its 'stock initial' movement, in one
    // transaction; a row that fails leaves nothing of itself behind.
    // Right products.create; the logged-in user is the author.
    BilanImportProduits importerProduits(const QByteArray& octets, const QString& nomFichier);
    // An inventory in progress from a file of counts (matched by barcode, then
    // by unambiguous product number); defined by the stock module
    // (stock/services/import_inventaire.cpp).
    ResultatImportInventaire importerInventaire(const QByteArray& octets, const QString& nomFichier);

private:
    BaseDonnees& base_;
};
