#pragma once

// Stays: the booking of a whole property, a room or a vehicle (with a
// driver), priced by the pricing engine; availability and numbering.

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"
#include "kit/documents/tableau_export.h"

#include "realestate/services/statuts_immo.h"

#include <QDateTime>
#include <optional>
#include <tuple>

struct SaisieReservationImmo {
    std::optional<qint64> clientId{};
    std::optional<qint64> bienId{};
    QString arrivee{};
    QString depart{};
    std::optional<qint64> chambreId{};
    std::optional<qint64> chauffeurId{};
    std::optional<qint64> codePromoId{};
    QString canal{};
    qint64 personnes = 0;
    double depot = 0;
    std::optional<QString> notes{};
};

// A reservation with its joined names (cnom, bnom, chnum, dnom, code_promo),
// payments, services (with `libelle`) and the collected amount.
struct DetailReservationImmo {
    Ligne reservation;
    Lignes paiements;
    Lignes services;
    double encaisse = 0;
};

// "AAAA-MM-JJ", "AAAA-MM-JJ HH:MM" or with a "T": a wall-clock date-time of the company's zone, else nothing.
std::optional<QDateTime> lireDateHeureSaisie(const QString& texte);
QString formaterDateHeureSql(const QDateTime& moment);

class ServiceReservationsImmo {
public:
    explicit ServiceReservationsImmo(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    // Needs immobilier.reservations.manage; returns the number.
    QString creer(const SaisieReservationImmo& s);
    // No blocking stay of `colonne` (bien_id, chambre_id or chauffeur_id) overlaps the period.
    static bool estLibreSurPeriode(ConnexionTransaction& cx, const QString& colonne, qint64 id, const QDateTime& arrivee,
                                   const QDateTime& depart, bool bienEntierSeulement = false);
    // The day's counter row, locked until the caller's transaction ends.
    static QString prochainNumero(ConnexionTransaction& cx);

    // Life cycle; each locks the reservation row first.
    static Ligne verrouiller(ConnexionTransaction& cx, qint64 id);
    QString confirmer(qint64 id);
    QString faireCheckin(qint64 id);
    QString faireCheckout(qint64 id, std::optional<double> depotRestitue);
    // (id, label, default price) of the offered services.
    QList<std::tuple<qint64, QString, double>> listerServicesAdditionnels();
    QString ajouterService(qint64 id, std::optional<qint64> serviceId, double quantite);
    QString annuler(qint64 id, const std::optional<QString>& motif, double penalite);

    // Newest first, with cnom, bnom, chnum and dnom; an empty status lists all.
    Lignes lister(const std::optional<QString>& statut, int limite = 300);
    DetailReservationImmo chargerDetail(qint64 id);
    static TableauExport construireClasseur(const Lignes& lignes);
    // Every reservation of the status, written to the Downloads folder; the path.
    QString exporter(const std::optional<QString>& statut);

    QList<PaireIdLibelle> optionsClients();
    QList<PaireIdLibelle> optionsBiens();
    QList<PaireIdLibelle> optionsChambresLibres();
    QList<PaireIdLibelle> optionsChauffeursDisponibles();
    QList<PaireIdLibelle> optionsCodesPromo();

private:
    BaseDonnees& base_;
};
