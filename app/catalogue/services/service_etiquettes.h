#pragma once

#include "core/donnees/base_donnees.h"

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

    QList<ProduitEtiquette> listerProduits(const QString& recherche);
    void enregistrerReglages(qint64 produitId, const ReglagesEtiquette& reglages);
    QString genererCodeBarres(qint64 produitId);

private:
    BaseDonnees& base_;
};
