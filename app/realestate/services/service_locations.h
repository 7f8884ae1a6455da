#pragma once

// Leases: creation with the rent schedule and the contract, list and export.

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"
#include "kit/documents/tableau_export.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

class UtilisateurActuel;

struct DetailLocation {
    Ligne location;
    Lignes paiements; // each with `utilise`, the sum drawn on it
    Lignes echeances;
    Lignes etatsDesLieux;
    std::optional<Ligne> contrat;
    std::optional<Ligne> profilClient;
    double cautionEncaissee = 0;
};

// The commission written for one rent payment.
struct CommissionCalculee {
    qint64 id = 0;
    double commission = 0;
    double loyer = 0;
    double net = 0;
};

inline const QStringList modesPaiementImmo{"especes", "carte", "mobile_money", "virement", "cheque"};

struct NouvelleLocation {
    std::optional<qint64> clientId{};
    std::optional<qint64> bienId{};
    std::optional<qint64> chauffeurId{};
    QString dateDebut{};
    std::optional<QString> dateFin{};
    double loyer = 0;
    double charges = 0;
    double depot = 0;
    qint64 jourEcheance = 0;
    bool renouvellementAuto = false;
};

// A valid "AAAA-MM-JJ" (trimmed), else nothing.
std::optional<QDate> lireDateIsoStricte(const QString& texte);

// Due dates of a lease: the due day of the start month, then monthly up to
// the end (or twelve months after the first for an open-ended lease).
QList<QDate> datesEcheances(const QDate& debut, const std::optional<QDate>& fin, int jour);

class ServiceLocations {
public:
    explicit ServiceLocations(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    QList<PaireIdLibelle> choixClients();
    QList<PaireIdLibelle> choixBiensDisponibles();
    QList<PaireIdLibelle> choixChauffeursDisponibles();
    // Needs immobilier.locations.manage; returns the lease number.
    QString creerLocation(const NouvelleLocation& n);
    // The day's counter row ("dernier", and "j": the database's date as
    // AAAAMMJJ), locked until the caller's transaction ends.
    static Ligne verrouillerCompteurJour(ConnexionTransaction& cx);
    // Its locking read, as one statement of a batch (no row: verrouillerCompteurJour).
    static QString texteLectureCompteurJour();
    static bool estChauffeurLibre(ConnexionTransaction& cx, qint64 chauffeurId, const QDate& debut,
                                  const std::optional<QDate>& fin);
    // The contract of the lease `location` as stored, under the number `numero`.
    static QString redigerContrat(const Ligne& location, const QString& numero, const QString& nomClient, const Ligne& bien);

    Lignes listerLocations(const std::optional<QString>& statut, int limite = 300);
    static TableauExport construireClasseurLocations(const Lignes& lignes);
    // The leases of the status, written to the Downloads folder; returns the path.
    QString exporterLocations(const std::optional<QString>& statut);

    // Detail, termination and tariff category.
    DetailLocation chargerDetail(qint64 id);
    QString resilierLocation(qint64 id, const QString& motif, std::optional<double> restitue,
                             const std::optional<QString>& motifRetenue);
    QString changerCategorieTarifaire(qint64 id, const std::optional<QString>& categorie);

    // Contract status and inventories of fixtures.
    QString changerStatutSignature(qint64 id, const QString& statut);
    qint64 creerEtatDesLieux(qint64 locationId, const QString& type, const std::optional<QString>& date,
                             const std::optional<QString>& notes);
    std::pair<Ligne, Lignes> chargerEtatDesLieux(qint64 id);
    QString ajouterLigneEtatDesLieux(qint64 id, const QString& element, const QString& etat,
                                     const std::optional<QString>& observations, const QString& piece);
    QString supprimerLigneEtatDesLieux(qint64 ligneId);
    QString validerEtatDesLieux(qint64 id);

    // Payments. Amounts are rounded to cents once checked.
    static void verifierPaiement(const QString& mode, const std::optional<QString>& reference, double montant);
    // (payment date AAAA-MM-JJ, payment id).
    static std::pair<QString, qint64> enregistrerPaiement(ConnexionTransaction& cx, qint64 locationId, const QString& type,
                                                          const QString& mode, const std::optional<QString>& reference,
                                                          double montant, const UtilisateurActuel& auteur,
                                                          std::optional<qint64> echeanceId = std::nullopt);
    static Ligne verrouillerLocation(ConnexionTransaction& cx, qint64 id);
    QString encaisserCaution(qint64 id, const QString& mode, const std::optional<QString>& reference, double montant);
    QString verserAvance(qint64 id, const QString& mode, const std::optional<QString>& reference, double montant);
    // (message, receipt id).
    std::pair<QString, qint64> encaisserEcheance(qint64 id, std::optional<qint64> echeanceId, const QString& mode,
                                                 const std::optional<QString>& reference, double montant);
    // Posts the payment in a transaction of its own; the note of a failure, else empty.
    QString tenterComptabilisation(qint64 paiementId, const QString& nature, const QString& mode, const QString& date,
                                   const UtilisateurActuel& auteur, double montant);
    QString affecterAvance(qint64 locationId, qint64 avanceId, std::optional<qint64> echeanceId,
                           const std::optional<QString>& notes, double montant);
    qint64 facturerLocation(qint64 id, const QString& type, std::optional<qint64> echeanceId, std::optional<double> montant);

    // Stores and returns the client's solvency score.
    static int calculerScoreSolvabilite(ConnexionTransaction& cx, qint64 clientId);
    // The owner's commission on a rent payment of the property, when he has a rate.
    static std::optional<CommissionCalculee> enregistrerCommission(ConnexionTransaction& cx, qint64 locationId, qint64 bienId,
                                                                  qint64 paiementId, double montant);
    // Posts a commission in a transaction of its own; the note of a failure, else empty.
    static QString posterCommission(BaseDonnees& base, const CommissionCalculee& c, const QString& date, qint64 paiementId,
                                    const UtilisateurActuel& auteur, const QString& prefixeNote);

private:
    BaseDonnees& base_;
    // The day ("AAAAMMJJ", the database's) whose counter row this service has seen.
    QString jourCompteurVu_;
};
