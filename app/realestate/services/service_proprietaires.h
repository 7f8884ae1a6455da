/*
 * Declares the owner-side operations, where a payout must first be generated as a draft and can
 * then be carried out once. Refused input is thrown as an error, and the returned strings are
 * messages for the user.
 */
#pragma once

// Owners: their commissions, default rate and payouts.

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <optional>

struct DetailProprietaire {
    Lignes commissions; // with numero_contrat, bnom and date_paiement
    double totalLoyers = 0;
    double totalCommissions = 0;
    double totalNets = 0;
    Lignes reversements;
    // Empty when the owner has no profile or no rate in it; 0 is a real rate.
    std::optional<double> taux;
};

class ServiceProprietaires {
public:
    explicit ServiceProprietaires(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    QList<PaireIdLibelle> listerProprietaires();
    DetailProprietaire chargerDetail(qint64 proprietaireId, const QString& du, const QString& au);
    QString definirTauxCommission(qint64 proprietaireId, std::optional<double> taux);
    QString genererReversement(qint64 proprietaireId, const QString& debut, const QString& fin, double frais);
    QString effectuerReversement(qint64 reversementId, const QString& mode, const std::optional<QString>& reference);

private:
    BaseDonnees& base_;
};
