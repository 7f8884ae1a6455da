#pragma once

#include "accounting/services/service_indicateurs_comptables.h"
#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QDate>
#include <optional>

struct IndicateursComptables {
    double ca = 0;
    double achats = 0;
    double resultat = 0;
    double tresorerie = 0;
    double stock = 0;
    double tvaCollectee = 0;
    double tvaDeductible = 0;
    double creances = 0;
    double dettes = 0;
    double marge = 0;
};

struct DonneesTableauBordComptable {
    std::optional<QString> libelle;
    std::optional<QString> debut;
    std::optional<QString> fin;
    bool estCloture = false;
    IndicateursComptables indicateurs;
    QStringList libellesMois;
    QList<double> ventesMois;
    double totalCharges = 0;
    double totalProduits = 0;
    Lignes dernieresEcritures;
};

// Everything the accounting dashboard shows, in one read.
class ServiceTableauBordComptable {
public:
    explicit ServiceTableauBordComptable(BaseDonnees& base) : base_(base) {}

    double somme(const QString& sql, const QVariantMap& parametres = {});
    DonneesTableauBordComptable chargerTableauBordComptable();
    // Right comptabilite.view; the same with "today" given (the six-month series depends on it).
    DonneesTableauBordComptable chargerTableauBordComptable(const QDate& aujourdhui);
    // The current fiscal year's figures alone (zero without a fiscal year).
    IndicateursComptables chargerIndicateurs();
    // The sales' figures from the till's day totals (see ServiceIndicateursComptables)
    // or from the sales; unset, from the day totals whenever they are kept.
    void lireTotauxJoursVentes(bool oui) { totauxJoursVentes_ = oui; }

private:
    std::optional<Ligne> exerciceCourant();
    IndicateursComptables indicateursExercice(ServiceIndicateursComptables& indicateurs, const Ligne& exercice);
    ServiceIndicateursComptables indicateurs();
    BaseDonnees& base_;
    std::optional<bool> totauxJoursVentes_;
};
