#pragma once

// Fixed value tables of the real-estate registers: stored value and label.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

using TableValeurs = QList<QPair<QString, QString>>;

const TableValeurs& statutsBien();       // the five of the property form
const TableValeurs& statutsChambre();
const TableValeurs& typesTarif();
const TableValeurs& statutsChauffeur();
const TableValeurs& statutsMaintenance();
const TableValeurs& prioritesMaintenance();
const TableValeurs& statutsVisite();
const TableValeurs& statutsLocation();
const TableValeurs& statutsReservation();
const QStringList& categoriesDepense();
const TableValeurs& libellesCategoriesDepense(); // the labels of categoriesDepense()
const TableValeurs& typesPaiementImmo();
const TableValeurs& modesPaiementImmoLibelles(); // the payment modes of rents, stays and expenses
const TableValeurs& typesEtatDesLieux();
const TableValeurs& statutsEtatDesLieux();
const TableValeurs& statutsPlanPaiement();      // a plan's own status
const TableValeurs& statutsIncidentVehicule();
const TableValeurs& libellesCarburant();
const TableValeurs& libellesTransmission();
const TableValeurs& resultatsEssaiVehicule();
const TableValeurs& resultatsVisiteVehicule();
const TableValeurs& libellesTypesDocument(); // the labels of ServiceDocumentsImmo::typesDocument()
const TableValeurs& statutsSignatureContrat();
const TableValeurs& canauxReservation();

QStringList valeurs(const TableValeurs& table);
bool contientValeur(const TableValeurs& table, const QString& valeur);
// The label of a value, or the value itself when it is not in the table.
QString libelleValeur(const TableValeurs& table, const QString& valeur);

#include <QVariant>
#include <optional>
// The trimmed text as a parameter, NULL when it is empty.
QVariant texteNettoyeOuNul(const QString& texte);
QVariant texteNettoyeOuNul(const std::optional<QString>& texte);

const TableValeurs& statutsEcheance();
const TableValeurs& typesFactureImmo();
const TableValeurs& statutsFactureImmo();
