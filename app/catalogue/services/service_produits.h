#pragma once

#include "core/donnees/base_donnees.h"
#include "core/donnees/numero_document.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <QString>
#include <optional>

// One product as the screens read it.
struct Produit {
    qint64 id = 0;
    std::optional<QString> numProduit;
    std::optional<QString> codeBarre;
    QString libelle;
    std::optional<QString> typeProduit;
    std::optional<QString> universVente;
    std::optional<QString> codeCategorie;
    std::optional<QString> libelleCategorie;
    std::optional<qint64> fournisseurId;
    std::optional<QString> fournisseurNom;
    double prixAchatHt = 0;
    double prixAchatTtc = 0;
    std::optional<double> tva;
    double prixVenteHt = 0;
    double prixVenteTtc = 0;
    std::optional<double> prixSurplus;
    std::optional<double> reduction;
    std::optional<double> quantiteSeuil;
    std::optional<double> quantiteAlerte;
    double quantiteStock = 0;
    bool gestionStock = true;
    std::optional<qint64> tempsPreparationMinutes;
    std::optional<QString> statut;
    std::optional<QString> image;
    std::optional<QString> familleUnite;
    std::optional<QString> unite;

    static Produit depuisLigne(const Ligne& l);
    bool estActif() const;
};

struct PageProduits {
    QList<Produit> produits;
    qint64 total = 0;
    qint64 actifs = 0;
    qint64 inactifs = 0;
};

// What the product dialog hands back.
struct SaisieProduit {
    std::optional<QString> codeBarre;
    QString libelle;
    QString typeProduit = QStringLiteral("Simple");
    QString codeCategorie;
    std::optional<qint64> fournisseurId;
    QString universVente = QStringLiteral("supermarche");
    std::optional<double> prixAchatHt;
    std::optional<double> prixAchatTtc;
    std::optional<double> tva;
    double prixVenteHt = 0;
    double prixVenteTtc = 0;
    std::optional<double> prixSurplus;
    std::optional<double> reduction;
    std::optional<double> quantiteSeuil;
    std::optional<double> quantiteAlerte;
    std::optional<double> quantiteInitiale;
    bool gestionStock = true;
    std::optional<qint64> tempsPreparation;
    std::optional<QString> imageSource;
    std::optional<QString> familleUnite;
    std::optional<QString> unite;
};

struct ChoixFournisseur {
    qint64 idFour = 0;
    QString nom;
};

// One undeleted category as listed.
struct Categorie {
    qint64 id = 0;
    QString codeCategorie;
    QString libelleCategorie;
    std::optional<qint64> familleId;
    std::optional<QString> familleLibelle;
};

struct ChoixFamille {
    qint64 id = 0;
    QString libelle;
};

// "2" + n on 11 digits (last 12 characters kept) + the EAN-13 check digit.
QString genererEan13(qint64 n);

// Writes on product `produitId`, which has no barcode, one drawn from its id (a code another product carries is
// refused by the unique index and the next is drawn); the code, or nullopt when the product has one or is gone.
std::optional<QString> ecrireCodeBarreGenere(ConnexionTransaction& cx, qint64 produitId);

// Copies a jpg/png picture (2 Mo at most) under uploads/produits of the files
// folder; returns "uploads/produits/<name>". Never replaces an existing file.
QString enregistrerImageProduit(const QString& cheminSource, const QString& libelle);

// The 'stock initial' movement of a new product by `acteur`, numbered "MVT" for the store.
void insererStockInitial(ConnexionTransaction& cx, qint64 idProduit, double quantite, double prixAchatHt,
                         const UtilisateurActuel& acteur);
// The same with the counter value of a number the caller drew for the store of `codes`.
void insererStockInitial(ConnexionTransaction& cx, qint64 idProduit, double quantite, double prixAchatHt,
                         const UtilisateurActuel& acteur, qint64 numero, const CodesSocieteMagasin& codes);

class ServiceProduits {
public:
    explicit ServiceProduits(BaseDonnees& base) : base_(base) {}

    PageProduits pageProduits(const std::optional<QString>& categorie, int pageIndex, const QString& recherche,
                              const QString& statut, int taillePage);
    // A free barcode (no product carries it); ErreurMetier when none is found.
    QString genererCodeBarre();
    QList<ChoixFournisseur> listerNomsFournisseurs();
    QString creerProduit(const SaisieProduit& saisie);
    QString modifierProduit(qint64 id, const SaisieProduit& saisie);
    QString basculerStatut(qint64 id);
    QString supprimerProduit(qint64 id);
    static void validerSaisie(const SaisieProduit& saisie);
    void verifierMesures(const SaisieProduit& saisie);

    // Categories.
    QList<Categorie> listerCategories();
    QList<ChoixFamille> listerFamillesChoix();
    QString ajouterCategorie(const QString& libelle, std::optional<qint64> familleId);
    QString modifierCategorie(qint64 id, const QString& libelle, std::optional<qint64> familleId);
    QString supprimerCategorie(qint64 id);

private:
    BaseDonnees& base_;
};
