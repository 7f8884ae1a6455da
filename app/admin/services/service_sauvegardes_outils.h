#pragma once

// What the backup service's sources share: rights, outcomes, paths, fingerprints, the programs' exit and this
// workstation's tools.

#include "admin/services/service_sauvegardes.h"

#include <QFileDevice>
#include <QString>
#include <QVariant>
#include <optional>

class QProcess;

using Etape = ProgressionSauvegarde::Etape;

inline const QString droitLectureSauvegardes = QStringLiteral("settings.view|system.sync");
inline const QString droitGestionSauvegardes = QStringLiteral("system.sync");
// The refusal when the logged-in user lacks `droit` as the database has him
// now, for the calls that answer with a ResultatSauvegarde instead of throwing.
std::optional<QString> refusSansDroit(const QString& droit);
ResultatSauvegarde echecSauvegarde(const QString& message);
void signalerProgression(const SuiviSauvegarde& suivi, Etape etape, qint64 octets, qint64 total);
QVariant texteVariant(const std::optional<QString>& t);

QString cheminNatif(const QString& chemin);
// The folder without its trailing separators, "/" and the name.
QString cheminDansDossier(const QString& dossier, const QString& nom);
inline constexpr auto droitsProprietaire = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// "<sha256>  <nom>\n" beside the dump, owner-only, written once the dump is complete.
void ecrireEmpreinte(const QString& cheminDump);
// The fingerprint recorded with the dump, or empty without a readable one.
QString lireEmpreinte(const QString& cheminDump);

QString lancerEchec(const QProcess& p);
int codeSortie(const QProcess& p);

// The program and folder of this workstation, or the refusal of the settings read from the database.
struct OutilsPoste {
    QString programme;
    QString dossier;
    QString refus;
};
OutilsPoste outilsDuPoste(const std::optional<ParametresSauvegarde>& p);
// This workstation's folder; `refus` set when the database names another one.
QString dossierDuPoste(const std::optional<ParametresSauvegarde>& p, QString& refus);
