#pragma once

// Property and vehicle sales: validated at once below the kind's threshold,
// else decided level by level through the kit's approval circuit; posted to
// accounting after the sale's own transaction.

#include "core/donnees/base_donnees.h"
#include "core/ecrans/formulaire.h"
#include "core/donnees/option_choix.h"
#include "core/session/utilisateur_connecte.h"
#include "kit/circuit_approbation.h"

#include <optional>

// The kind of a sale: one constant per tab of the sales page.
struct NatureVente {
    QString nature;          // "bien" or "vehicule"
    QString libelle;         // "bien" or "véhicule", in titles and messages
    QString table;           // the sales table
    QString colonneObjet;    // the sold object's column
    QString typeModele;      // model type of steps, audit rows and postings
    QString modeleCourt;     // "ImVenteBien" or "ImVenteVehicule"
    QString typeWorkflow;
    QString cleSeuil;
    double seuilParDefaut = 0;
    QString droitGestion;    // creation
    QString droitAnnulation; // cancellation
    DescriptionCircuit circuit; // the kind's approval circuit and its rights prefix
};

const NatureVente& natureVenteBien();
const NatureVente& natureVenteVehicule();

struct EtapeVenteADecider {
    qint64 id = 0;
    int niveau = 0;
    std::optional<QString> roleAttendu;
    QString objet;
    double prixVente = 0;
};

struct DetailVente {
    Ligne vente;    // every column, with cnom and onom
    Lignes factures;
    Lignes etapes;  // niveau, role_attendu, statut, commentaire
};

struct ResultatCreationVente {
    QString message;
    std::optional<qint64> factureId;
    qint64 venteId = 0;
};

inline const QStringList modesPaiementVente{"especes", "carte", "mobile_money", "virement", "cheque", "credit"};

class ServiceVentesImmo {
public:
    explicit ServiceVentesImmo(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    // The 300 newest of the kind, of one status when given.
    Lignes listerVentes(const NatureVente& n, const std::optional<QString>& statut);
    DetailVente chargerVente(const NatureVente& n, qint64 venteId);
    // The pending steps of the kind that the logged-in user may decide now.
    QList<EtapeVenteADecider> etapesADecider(const NatureVente& n);

    double lireSeuilApprobation(const NatureVente& n);
    QStringList rolesApprobation(const NatureVente& n);

    QList<PaireIdLibelle> optionsObjetsVendables(const NatureVente& n);
    QList<PaireIdLibelle> optionsClients();
    QList<PaireIdLibelle> optionsChauffeursDisponibles();

    // The new-sale form (keys objet, client, chauffeur, prix, date, mode, notes).
    static void controlerSaisie(const NatureVente& n, const ValeursFormulaire& valeurs);
    ResultatCreationVente creerVente(const NatureVente& n, const ValeursFormulaire& valeurs);
    // For the logged-in user, who must hold the step's right.
    QString deciderEtape(const NatureVente& n, qint64 etapeId, bool valider, const QString& commentaire);
    // Cancels a validated sale and reverses its posting.
    QString annulerVente(const NatureVente& n, qint64 venteId, const QString& motif);
    // type "facture" or "recu"; the new document's id.
    qint64 facturerVente(const NatureVente& n, qint64 venteId, const QString& type);
    // Posts a validated sale in a transaction of its own: empty, or the warning to append.
    QString tenterComptabilisation(const NatureVente& n, qint64 venteId, const UtilisateurActuel& auteur);

private:
    static std::optional<qint64> idBienVendu(ConnexionTransaction& cx, const NatureVente& n, const Ligne& vente);
    static qint64 creerFactureVente(ConnexionTransaction& cx, const NatureVente& n, const Ligne& vente, const QString& type);

    BaseDonnees& base_;
};

QString libelleStatutVente(const QString& statut); // the stored value when unknown
