/*
 * Declares the quote service and the plain structures it exchanges with its callers. EnteteDevis
 * travels both ways, filled by chargerDevis and given back to creerDevis or modifierEntete, while
 * the other structures only carry results out. The service keeps no state but a reference to the
 * database, so each call reads afresh.
 */
#pragma once

// Quotes "DEV-000001": priced offers to a customer or a walk-in, lines with
// tax-included prices. They touch no stock, entry or sale.

#include "core/donnees/base_donnees.h"
#include "kit/documents/entete_societe.h"
#include "sales/services/service_ventes_directes.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

struct EnteteDevis {
    // Empty for a creation, required by modifierEntete.
    std::optional<qint64> id;
    // When set, the four customer texts below are stored as NULL.
    std::optional<qint64> clientId;
    std::optional<QString> clientNom;
    std::optional<QString> clientTelephone;
    std::optional<QString> clientEmail;
    std::optional<QString> clientAdresse;
    QString dateDevis;
    std::optional<QString> commentaire;
    // Used at creation only; empty, it lets creerDevis choose the store's currency.
    std::optional<qint64> deviseId;
};

struct ResumeDevis {
    qint64 id = 0;
    QString numero;
    QString date;
    QString client;
    double montantTtc = 0;
    QString devise;
    QString statut;
    std::optional<QString> createur;
};

struct PageDevis {
    QList<ResumeDevis> lignes;
    // Counts every match, not just the rows of this page.
    qint64 total = 0;
};

struct LigneDevis {
    qint64 id = 0;
    QString libelle;
    double quantite = 0;
    double prixUnitaire = 0;
    double tva = 0;
    // Quantity × unit price rounded to cents, tax included.
    double totalLigne = 0;
};

struct DetailDevis {
    EnteteDevis entete;
    QString numero;
    QString statut;
    // Display values: from the customer file if he is registered, else from the quote.
    QString client;
    std::optional<QString> telephone;
    std::optional<QString> email;
    std::optional<QString> adresse;
    double montantHt = 0;
    double valeurTva = 0;
    double montantTtc = 0;
    QString devise;
    std::optional<QString> createur;
    QList<LigneDevis> lignes;
};

struct ChoixDevise {
    qint64 id = 0;
    QString symbole;
};

struct ProduitDevis {
    qint64 id = 0;
    QString libelle;
    double prixTtc = 0;
    // Empty when the product has no rate of its own; ajouterProduit then applies tauxTvaParDefaut.
    std::optional<double> tva;
};

class ServiceDevis {
public:
    explicit ServiceDevis(BaseDonnees& base) : base_(base) {}

    EnteteSociete chargerEnteteSociete() { return ::chargerEnteteSociete(base_); }

    PageDevis listerDevis(int page, const QString& recherche);
    QList<ChoixClient> listerClientsActifs();
    QList<ChoixDevise> listerDevisesDisponibles();
    qint64 creerDevis(const EnteteDevis& entete);
    DetailDevis chargerDevis(qint64 id);
    // Line id → (quantity, unit price), in the order given.
    void enregistrerLignes(qint64 devisId, const QList<std::pair<qint64, std::pair<double, double>>>& lignes);
    QString ajouterProduit(qint64 devisId, qint64 produitId, double prixUnitaire);
    void retirerLigne(qint64 ligneId);
    void modifierEntete(const EnteteDevis& entete);
    void supprimerDevis(qint64 devisId);
    QList<ProduitDevis> rechercherProduits(const QString& texte);
    double tauxTvaParDefaut();

    static void validerEntete(const EnteteDevis& entete);
    // The customer read behind his guard, in the write's transaction: refused when missing or soft-deleted.
    static void verifierClient(ConnexionTransaction& cx, std::optional<qint64> clientId);
    // To be called after each change of the lines, before the transaction ends.
    static void recalculerTotaux(ConnexionTransaction& cx, qint64 devisId);

private:
    // Held by reference: the database object must outlive the service.
    BaseDonnees& base_;
};
