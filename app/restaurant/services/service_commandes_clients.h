/*
 * Declares the value types handed to the screens and the service that fills them from the
 * database. The service keeps nothing but a reference to that database, so each call reads afresh
 * and a returned order does not follow later changes. After accepting, cancelling or adding to the
 * cart, a caller must read the order again to see its new status.
 */
#pragma once

// The back office of the orders customers place from their phones at the tables.

#include "restaurant/services/service_avoirs_resto.h"
#include "restaurant/services/service_caisse_resto.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

struct LigneCommandeClient {
    qint64 produitId = 0;
    QString libelle;
    qint64 quantite = 0;
    // Used for the totals shown here. ajouterAuPanier hands the till the product, quantity and
    // table, not this price.
    double prixUnitaireIndicatif = 0;
    double totalLigne() const;
};

struct CommandeClient {
    qint64 id = 0;
    // 0 means no table; the cart and the kitchen ticket both test it that way.
    qint64 tableId = 0;
    std::optional<QString> libelleTable;
    std::optional<QString> nomClient;
    std::optional<QString> notes;
    QString statut;
    QString creeLe;
    std::optional<qint64> tempsEstimeMinutes;
    // Meaningful only on orders from listerCommandes, as lireCommande leaves it false.
    bool enRetard = false;
    std::optional<QString> traiteePar;
    std::optional<QString> traiteeLe;
    std::optional<QString> motifAnnulation;
    QList<LigneCommandeClient> lignes;
    double totalCommande() const;
};

struct ChangementStatutCommande {
    QString date;
    std::optional<QString> ancienStatut;
    QString nouveauStatut;
    std::optional<QString> utilisateur;
};

struct PageCommandesClients {
    QList<CommandeClient> commandes;
    // Number of orders matching the filters over all pages, whereas `commandes` holds at most 30.
    qint64 total = 0;
};

// (status, label) in display order.
const QList<QPair<QString, QString>>& statutsCommandeClient();
QString libelleStatutCommandeClient(const QString& statut);
// Under `auteur`, the user the service's door returned.
void journaliserStatutCommande(ConnexionTransaction& cx, qint64 commandeId, const std::optional<QString>& ancien,
                               const QString& nouveau, const UtilisateurActuel& auteur);

class ServiceCommandesClients {
public:
    explicit ServiceCommandesClients(BaseDonnees& base) : base_(base) {}

    QList<QPair<qint64, QString>> listerTables();
    QMap<QString, qint64> compterParStatut();
    // periode: "aujourd_hui", "7_jours" or "tout".
    PageCommandesClients listerCommandes(bool enRetardSeulement, int page, const QString& periode, const QString& recherche,
                                         const QString& statut, std::optional<qint64> tableId);
    CommandeClient lireCommande(qint64 id);
    QList<ChangementStatutCommande> lireHistoriqueStatuts(qint64 id);
    QList<MotifAnnulationResto> listerMotifsAnnulation();
    // The logged-in user accepts, adds to his order, cancels or deletes.
    void accepter(qint64 id);
    QString ajouterAuPanier(qint64 id, ServiceCaisseResto& caisse);
    void annuler(qint64 id, const QString& texteLibre, qint64 motifId);
    void supprimer(qint64 id);
    qint64 viderHistorique(const QString& statut);
    TicketCuisine preparerTicketCuisine(qint64 id);

private:
    CommandeClient construireCommande(const Ligne& r);
    // Not owned: the database object must outlive the service.
    BaseDonnees& base_;
};
