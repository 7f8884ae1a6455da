#pragma once

// The report catalogue, the presets of its parameters, the resolution of the
// values a report receives, and the small date and text helpers the report
// builders and the report centre share.

#include "kit/documents/resultat_rapport.h"
#include "till/journees/services/filtre_periode.h" // formaterDateCourte

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

using ValeursRapport = QMap<QString, QString>;

// The 38 reports of ServiceRapports, then the four accounting reports, then the statements.
const QList<DefinitionEtat>& catalogueRapports();
const QList<DefinitionEtat>& catalogueComplet();
std::optional<DefinitionEtat> trouverDefinitionEtat(const QString& code);
bool estEtatFinancier(const QString& code);
bool estEtatComptable(const QString& code);

// The preset of a parameter against `aujourdhui` (the workstation's date).
QString valeurParDefautParametre(const ParametreEtat& parametre, const QDate& aujourdhui = QDate::currentDate());
int numeroSemaineIso(const QDate& date);
QDate lundiSemaineIso(int annee, int semaine);
// One entry per parameter, in order: the value itself when it is not blank (or
// for a text or a choice that is given), else the preset.
ValeursRapport resoudreValeursParametres(const DefinitionEtat& definition, const ValeursRapport& valeurs,
                                         const QDate& aujourdhui = QDate::currentDate());

int lireEntierParametre(const std::optional<QString>& texte, int defaut);
QDate lireDateParametre(const std::optional<QString>& texte, const QDate& defaut);

QString debutJournee(const QDate& date);
QString finJournee(const QDate& date);
// x rounded to one decimal, then " %": 12.25 → "12.3 %", 12 → "12 %".
QString formaterPourcentage(double x);

// Rows ordered on one column: cells that read as numbers first, by value,
// then the other cells by folded text; stable, so equal keys keep their order.
void trierLignes(QList<QStringList>& lignes, int colonne, bool croissant);
