#pragma once

// Leases: creation with the rent schedule and the contract, list and export.

#include "core/base_donnees.h"
#include "core/option_choix.h"
#include "kit/tableau_export.h"

#include <QDate>
#include <QString>
#include <optional>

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
    // The next number of the day ("LOC-AAAAMMJJ-NNNN", the database's date),
    // drawn from the day's counter row, which stays locked until the caller's
    // transaction ends.
    static QString genererNumeroLocation(ConnexionTransaction& cx);
    static bool estChauffeurLibre(ConnexionTransaction& cx, qint64 chauffeurId, const QDate& debut,
                                  const std::optional<QDate>& fin);
    static QString redigerContrat(const Ligne& location, const QString& nomClient, const Ligne& bien);

    Lignes listerLocations(const std::optional<QString>& statut, int limite = 300);
    static TableauExport construireClasseurLocations(const Lignes& lignes);
    // The leases of the status, written to the Downloads folder; returns the path.
    QString exporterLocations(const std::optional<QString>& statut);

private:
    BaseDonnees& base_;
};
