#pragma once

// The price of a stay from the tariff rows, day by day (or by the hour and
// the day for a vehicle), then its promo code. Reads only.

#include "core/donnees/base_donnees.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>

struct PorteeTarif {
    qint64 bienId = 0;
    std::optional<qint64> categorieId{};
    std::optional<qint64> chambreId{};
    std::optional<qint64> clientId{};
};

class ServiceTarificationImmo {
public:
    explicit ServiceTarificationImmo(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    // Arrival and departure in the company's zone (no daylight saving).
    double prixSejour(const QDateTime& arrivee, const QDateTime& depart, const PorteeTarif& portee,
                      std::optional<double> prixNuitDefaut, bool horaire);
    Lignes chercherTarifs(const QString& type, const PorteeTarif& portee, const QDate& jour);
    // The tariffs of `types` valid on any day from `debut` to `fin`: those of the first type in the
    // order chercherTarifs gives, then those of the next one.
    Lignes chercherTarifsPeriode(const QStringList& types, const PorteeTarif& portee, const QDate& debut, const QDate& fin);
    // The rows of `tarifs` valid on `jour`, in their order.
    static Lignes tarifsDuJour(const Lignes& tarifs, const QDate& jour);
    static double decomposerForfaits(const Lignes& tarifs, double unites, double prixUnitaire);
    double prixParUnites(const QString& type, const PorteeTarif& portee, double unites, const QDate& jour);
    double appliquerCodePromo(const std::optional<Ligne>& code, double montant);
    bool codePromoValide(const Ligne& code);

    // Today in the company's zone; the database's clock unless a test sets another.
    QDate aujourdhui();
    void definirHorloge(std::function<QDate()> horloge) { horloge_ = std::move(horloge); }

private:
    std::optional<QString> categorieClient(const std::optional<qint64>& clientId);

    BaseDonnees& base_;
    std::function<QDate()> horloge_;
};
