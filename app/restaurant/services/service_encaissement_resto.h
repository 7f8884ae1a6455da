#pragma once

// Payment of the waiter's open restaurant order through the till's sale validation.

#include "core/donnees/base_donnees.h"
#include "till/services/validation_vente_caisse.h"

#include <QList>
#include <QString>
#include <optional>

// What the payment dialog collects.
struct SaisieEncaissementResto {
    double total = 0;
    QString mode = QStringLiteral("Espece"); // "Espece", "Electronique" or "Credit"
    QString remiseSaisie = QStringLiteral("0");
    QString especesSaisies;
    QList<LignePaiement> paiementsElectroniques;
    std::optional<qint64> clientId;
    QString nomClient;

    // Display values of the dialog.
    double remiseAffichee() const;
    double net() const;
    double sommeElectronique() const;
    double monnaie() const;
    // What the validation receives.
    QList<LignePaiement> paiements() const;
};

// A typed amount: "," read as ".", 0 when it is not a number.
double lireMontantSaisi(const QString& texte);

// The warning after a failed certification, or nothing when it must stay silent.
std::optional<QString> avertissementCertification(const QString& statut, const QString& message, const QString& code);

class ServiceEncaissementResto {
public:
    explicit ServiceEncaissementResto(BaseDonnees& base) : base_(base) {}

    // The logged-in user's order.
    ResultatValidation encaisser(const SaisieEncaissementResto& saisie);

private:
    BaseDonnees& base_;
};
