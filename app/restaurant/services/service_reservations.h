#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Reservation statuses and their labels, in the order of every list.
const QList<QPair<QString, QString>>& libellesStatutsReservation();
QString libelleStatutReservation(const QString& statut);
// The French label of a deposit's fixed payment mode (espece, cheque, virement, remboursement); another code as stored.
QString libelleModeAcompte(const QString& code);

struct Reservation {
    qint64 id = 0;
    QString numero;
    QString qui;
    std::optional<QString> telephone;
    std::optional<QString> numeroTable;
    QString date;
    QString heure;
    qint64 dureeMinutes = 90;
    qint64 nombrePersonnes = 0;
    QString statut;
    double montantTotal = 0;
    double montantPaye = 0;
    QString statutPaiement = QStringLiteral("non_paye");
    double reste() const { return std::max(0.0, montantTotal - montantPaye); }
    static Reservation depuisLigne(const Ligne& l);
};

struct SaisieReservation {
    std::optional<qint64> id;
    std::optional<qint64> clientId;
    std::optional<QString> nomClient;
    std::optional<QString> telephone;
    std::optional<QString> email;
    std::optional<qint64> tableId;
    QString date;
    QString heure = QStringLiteral("19:00");
    qint64 dureeMinutes = 90;
    qint64 nombrePersonnes = 2;
    double montantEstime = 0;
    std::optional<QString> notes;
    // A new input: today's date, 19:00, 90 minutes, 2 persons.
    static SaisieReservation nouvelle();
};

struct CompteursReservations {
    qint64 enAttente = 0;
    qint64 confirmees = 0;
    qint64 aujourdHui = 0;
    double caAttendu = 0;
};

struct PaiementReservation {
    double montant = 0;
    QString mode;
    std::optional<QString> reference;
    QString datePaiement;
    std::optional<QString> utilisateur;
    // The name of the company's own payment means when `mode` is one.
    std::optional<QString> nomMode;
};

struct ModePaiementReservation {
    QString code;
    QString nom;
};

struct TableReservable {
    qint64 id = 0;
    QString numeroTable;
    qint64 capacite = 0;
};

struct ClientReservable {
    qint64 id = 0;
    QString nom;
};

struct PageReservations {
    QList<Reservation> reservations;
    qint64 total = 0;
};

// Bookings of restaurant tables with their deposits and refunds.
class ServiceReservations {
public:
    static constexpr int taillePage = 20;
    explicit ServiceReservations(BaseDonnees& base) : base_(base) {}

    CompteursReservations compterReservations();
    PageReservations listerReservations(const QString& date, int page, const QString& recherche, const QString& statut);
    Reservation chargerReservation(qint64 id);
    QList<PaiementReservation> listerPaiementsReservation(qint64 id);
    SaisieReservation chargerSaisieReservation(qint64 id);
    QList<TableReservable> listerTablesReservables();
    QList<ClientReservable> listerClientsReservables();
    // Recorded under the logged-in user, as are the deposits and refunds.
    QString creerReservation(const SaisieReservation& saisie);
    void modifierReservation(const SaisieReservation& saisie);
    QString verifierDisponibiliteTable(qint64 tableId, const QString& date, const QString& heure, qint64 duree,
                                       std::optional<qint64> exclure);
    QList<ModePaiementReservation> listerModesAcompte();
    void encaisserAcompte(qint64 id, double montant, const QString& mode, const QString& reference);
    void rembourserAcompte(qint64 id, double montant, const QString& mode, const QString& reference);
    void changerStatutReservation(qint64 id, const QString& statut);
    void supprimerReservation(qint64 id);

private:
    BaseDonnees& base_;
};
