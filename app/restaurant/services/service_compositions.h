#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <optional>

struct ComposantComposition {
    qint64 enfantId = 0;
    double quantiteStock = 0;
    QString libelle;
    std::optional<QString> uniteMesure;
    double quantite = 0;
    double prixAchatHt = 0;
};

struct FicheComposition {
    double quantiteStock = 0;
    qint64 produitId = 0;
    QString libelle;
    double prixVenteTtc = 0;
    double prixAchatHt = 0;
    QList<ComposantComposition> composants;
};

struct ProduitCompose {
    qint64 id = 0;
    QString libelle;
    qint64 nombreComposants = 0;
    double prixAchatHt = 0;
    double prixVenteTtc = 0;
    QString misAJourLe;
};

struct PageProduitsComposes {
    QList<ProduitCompose> lignes;
    qint64 total = 0;
};

struct ProduitAComposer {
    qint64 id = 0;
    QString libelle;
    qint64 nombreComposants = 0;
};

struct ComposantDisponible {
    qint64 id = 0;
    QString libelle;
    double prixAchatHt = 0;
    std::optional<QString> unite;
};

struct ResultatImportCompositions {
    qint64 liaisons = 0;
    qint64 creees = 0;
    qint64 misesAJour = 0;
    qint64 ignorees = 0;
    qint64 coutsRecalcules = 0;
    QStringList parentsIntrouvables;
    QStringList composantsIntrouvables;
    QStringList anomalies; // the first 50
    // Names linked by a partial match, so that a wrong link is seen.
    QStringList rapprochements;
    // The lines of the result dialog.
    QStringList lignesResultat() const;
};

// The matching key of a product name: lower case, common accents folded, only a-z and 0-9.
QString normaliserCle(const std::optional<QString>& texte);

// Compositions of dishes ("Plat") and menus ("Menu"), and their purchase cost.
class ServiceCompositions {
public:
    explicit ServiceCompositions(BaseDonnees& base) : base_(base) {}

    PageProduitsComposes listerProduitsComposes(const QString& type, int page, const QString& recherche);
    QList<ProduitAComposer> listerProduitsAComposer(const QString& type);
    FicheComposition chargerFiche(qint64 produitId);
    QList<ComposantDisponible> listerComposantsDisponibles(const QString& type, const QString& recherche, qint64 parentId);
    void ajouterComposant(qint64 enfantId, qint64 parentId, const QString& type, double quantite);
    void retirerComposant(qint64 enfantId, qint64 parentId);
    void viderComposition(qint64 parentId);
    double validerComposition(qint64 parentId);
    void definirPrixVente(qint64 produitId, double prix);

    ResultatImportCompositions importerCompositions(const QString& texteCsv);
    // The CSV template, with a byte-order mark; pre-filled with the active dishes and menus.
    QString genererModeleImport(bool preRempli);

    static bool estDansVenteEnCours(ConnexionTransaction& cx, qint64 produitId);
    static void verifierHorsVenteEnCours(ConnexionTransaction& cx, qint64 produitId);
    // True when the link was created, false when its quantity was replaced.
    static bool enregistrerLiaison(ConnexionTransaction& cx, qint64 parentId, qint64 enfantId, const std::optional<QString>& unite,
                                   double quantite);
    static double recalculerCoutAchat(ConnexionTransaction& cx, qint64 parentId);

private:
    BaseDonnees& base_;
};
