#pragma once

// The till's open sale and its cart lines, kept in the database.

#include "core/base_donnees.h"
#include "till/services/moteur_prix.h"

#include <QList>
#include <QString>
#include <optional>

struct LignePanier {
    bool estNegocie = false;
    bool enPromotion = false;
    std::optional<double> prixOriginal;
    qint64 id = 0;
    QString codeBarre;
    QString libelle;
    double quantite = 0;
    double prixUnitaire = 0;
    double total = 0;
};

struct VenteOuverte {
    qint64 id = 0;
    double total = 0;
    QList<LignePanier> lignes; // newest first
};

inline const VenteOuverte venteOuverteVide{};

class ServicePanierCaisse {
public:
    explicit ServicePanierCaisse(BaseDonnees& base) : base_(base) {}

    VenteOuverte chargerVenteOuverte(qint64 userId);
    // Adds one unit of the product with that barcode to the seller's open sale, creating it when needed.
    QString ajouterProduit(std::optional<qint64> clientId, const QString& code, const QList<qint64>& complements,
                           std::optional<qint64> contexteVenteId, std::optional<qint64> serveurId,
                           std::optional<qint64> uniteVenteId, qint64 userId);
    QString modifierQuantite(qint64 ligneId, double quantite, qint64 userId);
    // True when the removed line was the last one and the sale went with it.
    bool supprimerLigne(qint64 ligneId, qint64 userId);
    QString mettreEnAttente(qint64 userId);
    QString reprendreVente(qint64 venteId, qint64 userId);
    QString supprimerVenteEnAttente(qint64 venteId, qint64 userId);
    // The promotion of that code becomes the only one of the open sale; the success message.
    QString appliquerCodePromo(const QString& code, qint64 userId);

    static void recalculerTotauxVente(ConnexionTransaction& cx, qint64 venteId);
    static double supplementComplements(ConnexionTransaction& cx, qint64 ligneId);
    static double tauxTvaProduit(ConnexionTransaction& cx, const Ligne& produit);
    static std::optional<qint64> lireMagasinParDefaut(ConnexionTransaction& cx);
    static std::optional<qint64> lireCategorieTarifaireClient(ConnexionTransaction& cx, std::optional<qint64> clientId);
    static void enregistrerResolutionLigne(ConnexionTransaction& cx, qint64 ligneId, const ResolutionPrix& r,
                                           const QString& tableLignes = QStringLiteral("ventedetailtemps"));
    // Next sale number of the prefix ("VC", "VR", "VD"): a counter row locked until the caller commits.
    static QString numeroVente(ConnexionTransaction& cx, const QString& prefixe);
    // Serialises the creation of a seller's open sale of one till type.
    static void verrouillerVenteUtilisateur(ConnexionTransaction& cx, qint64 userId, const QString& typeCaisse);

private:
    QString ajouterParCodeBarre(ConnexionTransaction& cx, std::optional<qint64> clientId, const QString& code,
                                const QList<qint64>& complements, std::optional<qint64> contexteVenteId,
                                std::optional<qint64> serveurId, std::optional<qint64> uniteVenteId, qint64 userId);
    BaseDonnees& base_;
};
