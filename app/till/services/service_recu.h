#pragma once

// What a till receipt prints: read only, from the sale or its open cart.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct LigneRecu {
    QString libelle;
    double quantite = 0;
    double prixUnitaire = 0;
    double total = 0;
    bool offert = false;
    bool reduction = false;
};

struct PaiementRecu {
    QString moyen;
    double montant = 0;
};

struct DonneesRecu {
    QString nomSociete;
    QString nomMagasin;
    QString entete;
    QString caissier;
    QString date;
    QString heure;
    QString numTicket;
    QList<LigneRecu> lignes;
    double nombreArticles = 0;
    double totalVente = 0;
    std::optional<QString> modePaiement;
    QList<PaiementRecu> paiements;
    double espece = 0;
    double monnaie = 0;
    QString adresse;
    QString telephone;
    QString information;
    QString piedPage;
    bool apercu = false;
    bool duplicata = false;
    std::optional<QString> jetonFne;
    std::optional<QString> referenceFne;
};

struct VenteRecente {
    qint64 id = 0;
    QString numeroTicket;
    double total = 0;
    QString dateValidation;
    std::optional<QString> modePaiement;
};

class ServiceRecu {
public:
    explicit ServiceRecu(BaseDonnees& base) : base_(base) {}
    // The seller's own sale; any other with reports.ventes or annuler.vente.
    DonneesRecu chargerDonnees(qint64 venteId, const QString& caissier, bool original);
    // The seller's five newest validated sales of the open sessions of that till type ("caisse", "resto").
    // Right ventes.derniers_tickets: the logged-in seller's last five sales of his open session.
    QList<VenteRecente> listerDernieresVentes(const QString& typeCaisse = QStringLiteral("caisse"));

private:
    BaseDonnees& base_;
};
