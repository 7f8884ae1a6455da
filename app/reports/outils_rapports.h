#pragma once

// What the report builders of ServiceRapports share: periods as statement
// parameters, the sellers' names, and cells and figures as the reports show them.

#include "core/donnees/base_donnees.h"
#include "kit/documents/resultat_rapport.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <utility>

struct TotauxVentes;

namespace rapports {
// "Janvier" … "Décembre"; "Lundi" … "Dimanche".
const QStringList& nomsMois();
const QStringList& nomsJours();
// Joins of the recording user and his group, for expressionNomUtilisateur.
QString jointureUtilisateur(const QString& colonne);
// The sales validated between :d and :f, which bornes() gives as whole days.
inline const QString periodeVentes = QStringLiteral("v.dateValidation BETWEEN :d AND :f");
QVariantMap bornes(const QDate& du, const QDate& au);
QVariantMap joursIso(const QDate& du, const QDate& au);
// A year as a range on the raw column (same rows as YEAR(col) = a, so an index
// serves); a year no DATETIME can hold matches nothing.
std::pair<QString, QVariantMap> conditionAnnee(const QString& colonne, int annee);
QString periodeTitre(const QDate& du, const QDate& au);
// A column of the row as an amount, a quantity, a whole number, a date alone.
QString montant(const Ligne& l, QStringView c);
QString quantite(const Ligne& l, QStringView c);
QString entier(const Ligne& l, QStringView c);
QString partieDate(const QString& t);
// The part in percent of the base, 0 without a base.
double taux(double part, double base);
// The average sale.
QString panier(const TotauxVentes& t);
// "+12.5 %", "-3 %", "0 %".
QString texteEvolution(double e);
// The days read (columns j, n and t, in their order) with their count under
// `nombre`, their total and the whole total, under `titre`.
ResultatRapport rapportParJour(const Lignes& lignes, const QString& nombre, const QString& titre);
} // namespace rapports
