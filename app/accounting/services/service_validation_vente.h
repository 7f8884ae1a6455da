#pragma once

#include "core/donnees/base_donnees.h"

#include <QString>
#include <optional>

struct DeviseActive {
    qint64 id = 0;
    QString symbole;
    double tauxConversion = 1.0;
};

// The posting of validated sales to the sales journal. The till's validation
// calls comptabiliserDansTransaction inside its own transaction; the sales
// desk and the re-posting of sales in error call comptabiliser.
class ServiceValidationVente {
public:
    explicit ServiceValidationVente(BaseDonnees& base) : base_(base) {}

    // Locks the sale, then posts it when compta_auto_vente is on and it is not posted yet;
    // deviseId is the posting currency as lireDeviseActive found it (null: none).
    static void comptabiliserDansTransaction(ConnexionTransaction& cx, qint64 venteId, qint64 userId,
                                             std::optional<qint64> deviseId);
    // The same in a transaction of its own.
    void comptabiliser(qint64 venteId, qint64 userId);
    std::optional<DeviseActive> lireDeviseActive();
    // The read of lireDeviseActive as a one-row derived table (columns t, id, tauxConversion), for a caller's own read;
    // deviseDepuis reads its row back.
    static QString requeteDeviseActive();
    static std::optional<DeviseActive> deviseDepuis(const Ligne& l, QStringView symbole = u"t", QStringView id = u"id",
                                                    QStringView taux = u"tauxConversion");

private:
    BaseDonnees& base_;
};

// Writes the summary row of a posted document when transactions_comptables exists.
void enregistrerTransactionComptable(ConnexionTransaction& cx, const QString& type, const QString& numeroPiece,
                                     const QString& referenceSource, qint64 sourceId, double montant,
                                     const std::optional<QString>& date, qint64 userId);
