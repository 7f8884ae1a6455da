#pragma once

#include "core/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Named figures in a fixed order.
using Chiffres = QList<std::pair<QString, double>>;
double chiffre(const Chiffres& c, const QString& cle);

// Management figures computed from the commercial tables (sales, delivery
// notes, purchases, payments, products), not from entry lines. A table of a
// module not installed yet counts as no rows.
class ServiceIndicateursComptables {
public:
    explicit ServiceIndicateursComptables(BaseDonnees& base) : base_(base) {}

    // Column t of the first row, 0 when null or not a number.
    double somme(const QString& sql, const QVariantMap& parametres = {});
    // The 15 figures of a month, keyed by the columns of clotures_mensuelles.
    Chiffres chiffresMois(int mois, int annee);
    // (collected VAT, deductible VAT) of the days d to f.
    std::pair<double, double> tvaPeriode(const QString& d, const QString& f);
    // "ca", "achats", "resultat", "tresorerie", "stock", "tvaC", "tvaD", "creances", "dettes", "marge".
    Chiffres indicateursExercice(const Ligne& exercice);
    std::optional<std::pair<QString, Chiffres>> syntheseExerciceCourant();

    double valeurStock();
    double creances();
    double dettes();
    double ventesPeriode(const QString& d, const QString& f);
    double achatsPeriode(const QString& d, const QString& f);
    // Margin in percent with one decimal, 0 when there is no revenue.
    static double marge(double ca, double resultat);

private:
    BaseDonnees& base_;
};
