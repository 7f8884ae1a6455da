#pragma once

// Arrears: the overdue sweep, the aged balance, the unpaid list, reminders,
// promises and payment plans.

#include "core/donnees/base_donnees.h"
#include "kit/documents/tableau_export.h"

#include <QMap>
#include <optional>

class ServiceRecouvrement {
public:
    explicit ServiceRecouvrement(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    // Marks the instalments past due 'en_retard', scores their clients and
    // closes the promises whose day has passed; returns how many turned late.
    int balayerRetards();
    static int clorePromessesEchues(ConnexionTransaction& cx);
    // "0_30", "31_60", "61_90", "plus_90" to the remaining amounts.
    QMap<QString, double> balanceAgee();
    // Open instalments, oldest due first, with numero_contrat, cnom, bnom,
    // solde (remaining amount) and promesses (one text).
    Lignes listerImpayes(int limite = 300);
    static TableauExport construireClasseurImpayes(const Lignes& lignes);
    // The whole list in the Downloads folder; returns the path.
    QString exporterImpayes();

    QString enregistrerRelance(qint64 echeanceId, const QString& canal, const std::optional<QString>& contenu);
    QString enregistrerPromesse(qint64 echeanceId, const std::optional<QString>& commentaire, const QString& date, double montant);

    QString creerPlanPaiement(qint64 echeanceId, const QString& premiereDate, const std::optional<QString>& motif, int lignes);
    Lignes lignesPlans(qint64 echeanceId);
    QString encaisserLignePlan(qint64 ligneId, const QString& mode, const std::optional<QString>& reference, double montant);

private:
    BaseDonnees& base_;
};
