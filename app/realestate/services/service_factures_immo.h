#pragma once

// Real-estate documents (invoices, receipts, rent receipts): numbering, VAT
// split, paid status, reading and the A4 print.

#include "core/donnees/base_donnees.h"
#include "kit/documents/entete_societe.h"

#include <QByteArray>
#include <optional>
#include <utility>

struct LigneFactureImmo {
    QString libelle;
    double montant = 0; // tax included
};

struct LiensFactureImmo {
    std::optional<qint64> locationId{};
    std::optional<qint64> echeanceId{};
    std::optional<qint64> reservationId{};
    std::optional<qint64> venteBienId{};
    std::optional<qint64> venteVehiculeId{};
};

inline const QString typeLocationImmo = QStringLiteral("App\\Models\\ImLocation");
inline const QString typeReservationImmo = QStringLiteral("App\\Models\\ImReservation");
inline const QString typePaiementImmo = QStringLiteral("App\\Models\\ImPaiement");

class ServiceFacturesImmo {
public:
    explicit ServiceFacturesImmo(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    // Inside the caller's transaction; returns the new document's id.
    static qint64 creerFacture(ConnexionTransaction& cx, std::optional<qint64> clientId, const QList<LigneFactureImmo>& lignes,
                               const QString& type, double ttc, const LiensFactureImmo& liens = {});
    // Next number of the type for the database's today, from the type's day
    // counter row, locked until the caller's transaction ends.
    static QString numeroFacture(ConnexionTransaction& cx, const QString& type);
    static double tauxTva(ConnexionTransaction& cx);
    static void actualiserStatut(ConnexionTransaction& cx, qint64 factureId);
    // The counter rows of today, written before a transaction draws numbers.
    void preparerCompteurs(const QStringList& types);

    // A reservation's payment or refund; (message, receipt id or 0).
    std::pair<QString, qint64> encaisserReservation(qint64 reservationId, const QString& mode, const std::optional<QString>& reference,
                                                    const QString& type, double montant);
    qint64 facturerReservation(qint64 reservationId);

    // The document with cnom, ctel, cmail and rnum, and its lines.
    std::pair<Ligne, Lignes> chargerFacture(qint64 id);
    Lignes listerFactures(const std::optional<QString>& statut, const std::optional<QString>& type);

private:
    BaseDonnees& base_;
};

// Recomputes the invoices ("facture", not cancelled) of a reservation
// (`nature` "reservation") or of a lease (anything else).
void actualiserStatutFacturesLiees(ConnexionTransaction& cx, const QString& nature, qint64 id);

QString libelleTypeFactureImmo(const QString& type);   // raw type when unknown
QString libelleStatutFactureImmo(const QString& statut);
QByteArray construirePdfFactureImmo(const Ligne& facture, const Lignes& lignes, const EnteteSociete& entete);
