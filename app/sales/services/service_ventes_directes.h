#pragma once

// Sales entered at a desk ('directe'): built line by line, validated with
// stock, lots, points and posting, cancelled with their stock given back.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"
#include "till/services/validation_vente_caisse.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <utility>

struct ChoixClient {
    qint64 id = 0;
    QString nom;
};

// Status values of a direct sale with their labels, in display order.
const QList<std::pair<QString, QString>>& statutsVenteDirecte();

struct ResumeVenteDirecte {
    qint64 id = 0;
    QString numvente;
    std::optional<QString> client;
    std::optional<QString> vendeur;
    QString date;
    double total = 0;
    QString statut;
    std::optional<QString> modePaiement;
    std::optional<QString> codePrecommande;
};

struct PageVentesDirectes {
    QList<ResumeVenteDirecte> lignes;
    qint64 total = 0;
};

struct LigneVenteDirecte {
    qint64 id = 0;
    std::optional<qint64> produitId;
    QString libelle;
    double quantite = 0;
    double prixUnitaire = 0;
    double remise = 0;
    double totalTtc = 0;
};

struct VenteDirecte {
    qint64 id = 0;
    QString numvente;
    std::optional<QString> client;
    QString vendeur;
    QString date;
    QString statut;
    double totalVente = 0;
    double montantHT = 0;
    double tva = 0;
    std::optional<QString> modePaiement;
    std::optional<QString> codePrecommande;
    QList<LigneVenteDirecte> lignes;
};

struct ProduitVenteDirecte {
    qint64 id = 0;
    QString libelle;
    double prixTtc = 0;
    double stock = 0;
};

struct ModificationLigneVente {
    qint64 quantite = 0;
    qint64 prix = 0;
    qint64 remise = 0;
};

struct ResultatAjoutProduit {
    QString message;
    std::optional<QString> avertissement;
};

struct ContexteVenteDirecte {
    qint64 journeeId = 0;
    std::optional<qint64> magasinId;
    std::optional<qint64> sessionId;
};

struct MontantsLigne {
    double totalHt = 0;
    double totalTtc = 0;
    double tva = 0;
    double marge = 0;
    double tauxMarge = 0;
};

struct ResultatValidationDirecte {
    QStringList avertissements;
    std::optional<QString> erreurComptable;
    // The sale as validated, read with the COMMIT.
    VenteDirecte vente;
};

class ServiceVentesDirectes {
public:
    explicit ServiceVentesDirectes(BaseDonnees& base) : base_(base) {}

    PageVentesDirectes listerVentesDirectes(int page, const QString& recherche, const QString& statut);
    QList<ChoixClient> listerClientsActifs();
    qint64 creerVenteDirecte(std::optional<qint64> clientId, const QString& nouveauClient, const QString& commentaire,
                             const QString& date);
    VenteDirecte chargerVenteDirecte(qint64 venteId);
    QList<ProduitVenteDirecte> rechercherProduits(const QString& texte);
    ResultatAjoutProduit ajouterProduit(qint64 venteId, qint64 produitId);
    // Lines in the order given (line id, new values).
    void modifierLignes(qint64 venteId, const QList<std::pair<qint64, ModificationLigneVente>>& lignes);
    QString retirerLigne(qint64 ligneId);
    QString attribuerCodePrecommande(qint64 venteId);
    VenteDirecte trouverParCodePrecommande(const QString& code);
    qint64 recupererPrecommande(const QString& code);
    void supprimerVenteDirecte(qint64 venteId);

    ResultatValidationDirecte validerVenteDirecte(qint64 venteId, bool credit, const QString& modePaiement,
                                                  const QList<LignePaiement>& paiementsElectroniques, double especeRecue);
    QString annulerVenteDirecte(qint64 venteId);
    // The active payment means' names (ordre, then name), for the payment dialog.
    QStringList listerMoyensPaiement();

    // Whole-number amounts of a line: cost c, unit prices h (excl.) and t (incl.), quantity q, discount r %.
    static MontantsLigne calculerLigne(double c, double h, double t, double q, double r);
    static void verifierQuantiteRemise(double quantite, double remise);
    // The open day, the seller's store and his open till session.
    static ContexteVenteDirecte lireContexteVente(ConnexionTransaction& cx, const UtilisateurActuel& vendeur);
    static Ligne verrouillerVenteEnAttente(ConnexionTransaction& cx, qint64 venteId, const QString& message);
    static void recalculerTotaux(ConnexionTransaction& cx, qint64 venteId);

private:
    // validerVenteDirecte's transaction, its lost COMMIT not yet resolved.
    void validerVenteDirecteUneFois(ResultatValidationDirecte& resultat, qint64 venteId, const UtilisateurActuel& acteur, bool credit,
                                    const QString& modePaiement, const QList<LignePaiement>& paiementsElectroniques, double recu,
                                    double electronique);
    VenteDirecte charger(const Ligne& vente);
    BaseDonnees& base_;
};
