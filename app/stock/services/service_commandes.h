/*
 * Declares the purchase order service together with the plain structures its calls exchange: an
 * order, its lines, the products that can be put on it and one page of a list. An order is created
 * first and comes back as its id plus a text; products are then added to it by that id, while
 * changing or removing a line takes the LigneCommande itself. Orders can also be listed by page,
 * validated or deleted.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Optional texts can stay absent, which differs from an empty text; amounts are whole numbers that
// start at 0.
struct Commande {
    qint64 id = 0;
    QString noCommande;
    std::optional<QString> dateCommande;
    std::optional<QString> fournisseur;
    std::optional<QString> utilisateur;
    qint64 totalHT = 0;
    qint64 totalTTC = 0;
    QString statut;
    static Commande depuisLigne(const Ligne& l);
};

struct LigneCommande {
    qint64 id = 0;
    QString libelle;
    qint64 quantite = 0;
    qint64 puHT = 0;
    qint64 puTTC = 0;
    qint64 totalHT = 0;
    qint64 totalTTC = 0;
};

struct ProduitCommandable {
    qint64 id = 0;
    QString libelle;
    // Fractional, unlike puHT and puTTC of LigneCommande, so a price has to become a whole number
    // before a line can hold it.
    double prixAchatHT = 0;
    double prixAchatTTC = 0;
    double quantiteStock = 0;
    double quantiteAlerte = 0;
};

struct PageCommandes {
    QList<Commande> commandes;
    qint64 total = 0;
};

// Quantity to order for a product in critical stock: threshold − stock, rounded up, at least 1.
qint64 quantiteACommander(const std::optional<QString>& stock, const std::optional<QString>& seuil);

// Supplier purchase orders; they move no stock.
class ServiceCommandes {
public:
    explicit ServiceCommandes(BaseDonnees& base) : base_(base) {}

    static constexpr int taillePage = 50;
    PageCommandes listerCommandes(bool enPreparation, int page, const QString& recherche);
    std::optional<Commande> chargerCommande(qint64 id);
    QList<LigneCommande> listerLignes(qint64 commandeId);
    QList<ProduitCommandable> listerProduitsCommandables(bool critiqueSeulement = false);
    std::pair<qint64, QString> creerCommande(const QString& commentaire, const QString& date, std::optional<qint64> fournisseurId);
    std::pair<qint64, QString> creerCommandeStockCritique(std::optional<qint64> fournisseurId, const QList<qint64>& produits);
    QString ajouterProduit(qint64 commandeId, qint64 produitId, qint64 quantite);
    QString changerQuantiteLigne(const LigneCommande& ligne, qint64 quantite);
    QString retirerLigne(const LigneCommande& ligne);
    QString validerCommande(qint64 commandeId);
    QString supprimerCommande(qint64 commandeId);
    // Locks an order whose content may still change ('encours').
    static void verrouillerCommandeModifiable(ConnexionTransaction& cx, qint64 commandeId);

private:
    // Held by reference: the database object must outlive the service.
    BaseDonnees& base_;
};
