#pragma once

#include "core/donnees/base_donnees.h"

#include <QByteArray>
#include <QList>
#include <optional>

struct ReglagesEtiquette {
    bool afficherCodeBarre = true;
    bool afficherPrixBarre = false;
    std::optional<double> prixBarre;
    std::optional<QString> texteComplementaire;
};

struct ProduitEtiquette {
    qint64 id = 0;
    QString libelle;
    QString codeBarre;
    double prixVenteTtc = 0;
    double reduction = 0;
    ReglagesEtiquette reglages;
};

struct PrixEtiquette {
    double prix = 0;
    std::optional<double> prixBarre;
};

// The price a label shows and the struck price, if any.
PrixEtiquette prixEtiquette(const ProduitEtiquette& p);

// Label settings per product and barcodes for the products without one.
class ServiceEtiquettes {
public:
    explicit ServiceEtiquettes(BaseDonnees& base) : base_(base) {}

    // The labels page's list (right etiquettes.view).
    QList<ProduitEtiquette> listerProduits(const QString& recherche);
    // The PDF of `produits`' labels: A4 sheets, or one label a page for a
    // thermal roll (right etiquettes.imprimer).
    QByteArray imprimer(const QList<ProduitEtiquette>& produits, bool rouleau, const QString& devise);
    void enregistrerReglages(qint64 produitId, const ReglagesEtiquette& reglages);
    QString genererCodeBarres(qint64 produitId);

private:
    BaseDonnees& base_;
};
